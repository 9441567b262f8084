// The web page in each browser set-up beside the Linux build on Xvfb, then beside a
// minimal WebGL page of the benchmark's own (minimal.html) that draws the same
// triangle stream: two programs at a time, so that both share the machine alike.
// Frames a second at the default 5x5x5 lattice, and their ratios. The minimal page
// is what the browser itself can do with that stream; the page's rate against it is
// what the page costs above that. Run by scripts/web-bench, which provides the
// display and builds what it needs.
// usage: node web_bench.mjs WEB_PAGE_DIR LINUX_BUILD_DIR [SECONDS]
import { spawn } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve, launch, countFrames } from '../web/test/browser.mjs';
import { launchFirefox } from '../web/test/firefox.mjs';

const [webDir, build, seconds = '10'] = process.argv.slice(2);
const edge = 5;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const work = await mkdtemp(join(tmpdir(), 'quarnelle-bench-'));
const frameFile = join(work, 'frames');

// The Linux viewer to the right of the browsers' windows, so that none covers it.
const linux = spawn(join(build, 'quarnelle'), ['-geometry', '640x480+1400+40'], {
  env: { ...process.env, LD_PRELOAD: join(build, 'bench/libframe_counter.so'), QUARNELLE_FRAME_FILE: frameFile },
  stdio: 'inherit',
});
const linuxFrames = async () => parseInt(await readFile(frameFile, 'utf8').catch(() => '0'), 10) || 0;

// Records, in the page, the draws of the last whole frame (each drawElements by its
// count and offset), and the indices, vertex buffer and layout of each such draw.
function recordBatches() {
  const data = new Map();
  const bound = {};
  const attribs = {};
  const [ARRAY, ELEMENTS, UNSIGNED_SHORT] = [34962, 34963, 5123];
  window.batchDetails = new Map();
  let frame = [];
  const P = WebGLRenderingContext.prototype;
  const wrap = (name, before) => {
    const real = P[name];
    P[name] = function (...args) {
      before(...args);
      return real.apply(this, args);
    };
  };
  wrap('bindBuffer', (target, buffer) => { bound[target] = buffer; });
  wrap('bufferData', (target, source) => {
    if (ArrayBuffer.isView(source)) data.set(bound[target], source.slice().buffer);
  });
  wrap('vertexAttribPointer', (index, size, type, normalized, stride, offset) => {
    attribs[index] = { buffer: bound[ARRAY], size, stride, offset };
  });
  wrap('clear', () => {
    if (frame.length) window.lastFrame = frame;
    frame = [];
  });
  wrap('drawElements', (mode, count, type, offset) => {
    const threes = Object.values(attribs).filter((a) => a.size === 3 && data.has(a.buffer));
    if (type !== UNSIGNED_SHORT || threes.length < 2 || !data.has(bound[ELEMENTS])) return;
    const key = `${mode}:${count}@${offset}`;
    frame.push(key);
    if (window.batchDetails.has(key)) return;
    const [position, normal] = threes.sort((a, b) => a.offset - b.offset);
    window.batchDetails.set(key, {
      mode, indices: Array.from(new Uint16Array(data.get(bound[ELEMENTS]), offset, count)),
      vertices: Array.from(new Float32Array(data.get(position.buffer))),
      stride: position.stride, positionAt: position.offset, normalAt: normal.offset,
    });
  });
}

// The batches drawn once for every marker of the lattice: the marker's stream.
async function markerBatches(page) {
  await page.waitForFunction(() => window.lastFrame, null, { timeout: 60000 });
  const frame = await page.evaluate(() => window.lastFrame);
  const counts = new Map();
  for (const key of frame) counts.set(key, (counts.get(key) ?? 0) + 1);
  const keys = [...counts.keys()].filter((key) => counts.get(key) >= edge ** 3);
  const colours = [[0.8, 0.8, 0.8, 1], [1, 0, 0, 1], [0, 1, 0, 1], [0, 0, 1, 1]];
  const batches = await page.evaluate((k) => k.map((key) => window.batchDetails.get(key)), keys);
  return batches.map((b, i) => ({ ...b, colour: colours[i % colours.length] }));
}

// Headless Chromium draws every page it has; Firefox draws the front tab of each
// window, so the minimal page gets a window of its own beside the page's.
const anotherPage = (browser) => browser.context.newPage();
const setups = [
  { engine: 'Chromium', backEnd: 'Mesa (llvmpipe)', launch: () => launch('mesa'), second: anotherPage },
  {
    engine: 'Firefox ESR', backEnd: 'Mesa (llvmpipe)', launch: () => launchFirefox({ width: 680, height: 600 }),
    second: (browser, page) => browser.openWindow(page, 'left=700,top=0,width=680,height=600'),
  },
  { engine: 'Chromium', backEnd: 'SwiftShader', launch: () => launch('swiftshader'), second: anotherPage },
];

// Frames a second of two programs over the same stretch, once both have settled.
async function rates(framesOfOne, framesOfOther) {
  await sleep(3000);
  const count = async () => [await framesOfOne(), await framesOfOther(), Date.now()];
  const before = await count();
  await sleep(Number(seconds) * 1000);
  const after = await count();
  return [0, 1].map((i) => (after[i] - before[i]) * 1000 / (after[2] - before[2]));
}

const server = await serve(webDir);
const yardstick = await serve(join(dirname(fileURLToPath(import.meta.url))));
const rows = [];
for (const setup of setups) {
  const browser = await setup.launch();
  const page = await browser.context.newPage();
  await page.addInitScript(recordBatches);
  await countFrames(page);
  await page.goto(server.url);
  const batches = await markerBatches(page);
  const triangles = batches.reduce((n, b) => n + b.indices.length / 3, 0) * edge ** 3;
  const pageFrames = () => page.evaluate(() => window.framesDrawn);

  // Two at a time: the page beside the Linux build, then beside the minimal page
  // while the Linux build is stopped.
  const [pageBesideLinux, linuxRate] = await rates(pageFrames, linuxFrames);
  linux.kill('SIGSTOP');
  const minimal = await setup.second(browser, page);
  await countFrames(minimal);
  await minimal.goto(yardstick.url.replace('quarnelle.html', 'minimal.html'));
  await minimal.evaluate(([b, e]) => window.start(b, e), [batches, edge]);
  const [pageBesideMinimal, minimalRate] = await rates(pageFrames, () => minimal.evaluate(() => window.framesDrawn));
  linux.kill('SIGCONT');
  rows.push([setup.engine, setup.backEnd, `${batches.length * edge ** 3}, ${triangles}`,
    pageBesideLinux.toFixed(1), linuxRate.toFixed(1), (pageBesideLinux / linuxRate).toFixed(2),
    pageBesideMinimal.toFixed(1), minimalRate.toFixed(1), (pageBesideMinimal / minimalRate).toFixed(2)]);
  await browser.close();
}

server.close();
yardstick.close();
linux.kill();
await rm(work, { recursive: true, force: true });

console.log(`At ${edge}x${edge}x${edge}, ${seconds} s each:\n`);
console.log('| engine | back end | draws, triangles a frame | page frames/s | Linux frames/s beside it | page / Linux | page frames/s | minimal page frames/s beside it | page / minimal |');
console.log('|---|---|---:|---:|---:|---:|---:|---:|---:|');
for (const r of rows) console.log(`| ${r.join(' | ')} |`);
