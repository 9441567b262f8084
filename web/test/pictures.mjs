// Pictures compared pixel by pixel, within the tolerance that another renderer
// needs; on a failure both pictures and a diff image go to the build tree.
import { mkdir, readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { PNG } from 'pngjs';

export function fromPng(data) {
  const png = PNG.sync.read(data);
  const rgb = Buffer.alloc(png.width * png.height * 3);
  for (let i = 0, j = 0; i < png.data.length; i += 4, j += 3) png.data.copy(rgb, j, i, i + 3);
  return { width: png.width, height: png.height, rgb };
}

export async function readPicture(path) {
  return fromPng(await readFile(path));
}

function toPng({ width, height, rgb }) {
  const png = new PNG({ width, height });
  for (let i = 0, j = 0; j < rgb.length; i += 4, j += 3) {
    rgb.copy(png.data, i, j, j + 3);
    png.data[i + 3] = 255;
  }
  return PNG.sync.write(png);
}

// Rows where the credits line can draw: baseline 17 pixels up, glyphs reaching 12
// rows above it and 3 below.
export const creditsRows = (height) => [height - 29, height - 13];

// The web build may differ from the Linux build's llvmpipe on edges and shading, in
// at most 3% of pixels and by more than 32 levels in at most 0.1%; the credits rows
// must match exactly.
export const webTolerance = { differing: 0.03, farOff: 0.001 };

export async function comparePictures(expected, actual, name, outDir, tolerance = webTolerance) {
  if (expected.width !== actual.width || expected.height !== actual.height)
    return { ok: false, report: `${name}: ${actual.width}x${actual.height}, not ${expected.width}x${expected.height}` };
  const pixels = expected.width * expected.height;
  const [top, bottom] = creditsRows(expected.height);
  let differing = 0, farOff = 0, inCredits = 0;
  const diff = Buffer.alloc(expected.rgb.length);
  for (let i = 0; i < pixels; i++) {
    let step = 0;
    for (let c = 0; c < 3; c++) step = Math.max(step, Math.abs(expected.rgb[i * 3 + c] - actual.rgb[i * 3 + c]));
    const y = Math.floor(i / expected.width);
    differing += step > 0;
    farOff += step > 32;
    inCredits += step > 0 && y >= top && y < bottom;
    // A pale copy of the expected picture; orange where a little off, magenta where
    // more than 32 levels off.
    const mark = step > 32 ? [255, 0, 255] : step > 0 ? [255, 140, 0] : null;
    for (let c = 0; c < 3; c++) diff[i * 3 + c] = mark ? mark[c] : 192 + (expected.rgb[i * 3 + c] >> 2);
  }
  const ok = differing <= tolerance.differing * pixels && farOff <= tolerance.farOff * pixels && inCredits === 0;
  let report = `${name}: ${differing} of ${pixels} pixels differ (${(100 * differing / pixels).toFixed(2)}%), ` +
    `${farOff} by more than 32 levels (${(100 * farOff / pixels).toFixed(3)}%), ${inCredits} in the credits rows`;
  if (!ok) {
    await mkdir(outDir, { recursive: true });
    const files = ['expected', 'actual', 'diff'].map((k) => join(outDir, `${name}-${k}.png`));
    await writeFile(files[0], toPng(expected));
    await writeFile(files[1], toPng(actual));
    await writeFile(files[2], toPng({ ...expected, rgb: diff }));
    report += `\n  expected: ${files[0]}\n  actual:   ${files[1]}\n  diff:     ${files[2]}`;
  }
  return { ok, report };
}
