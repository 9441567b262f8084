// Pictures read from PNG, the reference cases of tests/golden/references.txt, and
// the browser's pictures judged against the references by the GL tests' own rules
// (tests/compare_pictures: the tolerance, the credits line exact, and the evidence
// left in the build tree on a failure).
import { execFile } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { PNG } from 'pngjs';

export function fromPng(data) {
  const png = PNG.sync.read(data);
  const rgb = Buffer.alloc(png.width * png.height * 3);
  for (let i = 0, j = 0; i < png.data.length; i += 4, j += 3) png.data.copy(rgb, j, i, i + 3);
  return { width: png.width, height: png.height, rgb };
}

// A PNG of RGBA rows as WebGL reads them: bottom to top.
export function toPng(width, height, rgba) {
  const png = new PNG({ width, height });
  const row = width * 4;
  for (let y = 0; y < height; y++) rgba.copy(png.data, (height - 1 - y) * row, y * row, (y + 1) * row);
  return PNG.sync.write(png);
}

// Each picture case: its name, size, the spin's clock, and its keys in order, each
// { text } (a character) or { special } (a key by the name a browser gives it, as the
// file writes it), with the key as the file writes it; the screen's scale, and whether
// only the desktop draws it.
export function references(sourceDir) {
  const text = readFileSync(join(sourceDir, 'tests/golden/references.txt'), 'utf8');
  const cases = [];
  for (const line of text.split('\n')) {
    const [kind, name, , width, height, ms, keys, ...marks] = line.trim().split(/\s+/);
    if (kind !== 'picture') continue;
    const parsed = keys === '-' ? [] : [...keys.matchAll(/<(\w+)>|(.)/g)].map(([written, special, ch]) =>
      (special ? { special, written } : { text: ch, written }));
    const scale = marks.map((m) => /^([\d.]+)x$/.exec(m)).find(Boolean);
    cases.push({ name, width: +width, height: +height, ms: +ms, keys: parsed, desktopOnly: marks.includes('desktop'),
      scale: scale ? Number(scale[1]) : 1 });
  }
  return cases;
}

// Whether a PNG matches the named reference within the named tolerance; the verdict
// says how far off it is, and where the pictures are when it fails.
export async function matchesReference(reference, png, tolerance, label) {
  const dir = await mkdtemp(join(tmpdir(), 'quarnelle-picture-'));
  const actual = join(dir, 'actual.png');
  try {
    await writeFile(actual, png);
    const { stdout } = await promisify(execFile)(process.env.QUARNELLE_COMPARE_PICTURES,
      [reference, actual, tolerance, label]);
    return { ok: true, report: stdout.trim() };
  } catch (e) {
    if (e.code !== 1) throw e;
    return { ok: false, report: e.stdout.trim() };
  } finally {
    await rm(dir, { recursive: true, force: true });
  }
}
