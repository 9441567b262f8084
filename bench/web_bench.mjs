// The web page in each browser set-up (web/test/setups.json), at 5x5x5 and 11x11x11:
// beside the Linux build on Xvfb, then beside a minimal WebGL page of the
// benchmark's own (minimal.html) that draws the same triangle stream, one draw per
// batch per marker: two programs at a time, so that both share the machine alike.
// For each it reports the page's WebGL calls a frame, the main thread's milliseconds
// a frame (the time inside each frame's callback: script, wasm and WebGL calls, not
// the GPU process's work) for the page and the minimal page, and frames a second
// with their ratios. The minimal page is what the browser itself can do with that
// stream; the page against it is what the page costs above that. Run by
// scripts/web-bench, which provides the display and builds what it needs.
// usage: node web_bench.mjs WEB_PAGE_DIR LINUX_BUILD_DIR XKEYS [SECONDS]
import { execFileSync, spawn } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve, setups, launchSetup, countCalls, countFrames, withoutInstancing } from '../web/test/browser.mjs';

const [webDir, build, xkeys, seconds = '10'] = process.argv.slice(2);
const lattices = [{ edge: 5, keys: '' }, { edge: 11, keys: '222' }];
// A measurement takes what happens in this stretch; no state says a rate has settled.
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const work = await mkdtemp(join(tmpdir(), 'quarnelle-bench-'));
const frameFile = join(work, 'frames');

// The Linux viewer to the right of the browsers' windows, so that none covers it,
// with the lattice's keys typed into it before any browser window opens.
function startLinux(keys) {
  const linux = spawn(join(build, 'quarnelle'), ['-geometry', '640x480+1400+40'], {
    env: { ...process.env, LD_PRELOAD: join(build, 'tools/libframe_counter.so'), QUARNELLE_FRAME_FILE: frameFile },
    stdio: 'inherit',
  });
  execFileSync(xkeys, ['Quarnelle', keys || ' ']);
  return linux;
}
const linuxFrames = async () => parseInt(await readFile(frameFile, 'utf8').catch(() => '0'), 10) || 0;

// Times, in the page, each frame's callback.
function timeFrames() {
  window.frameMs = [];
  const request = window.requestAnimationFrame;
  window.requestAnimationFrame = (callback) => request.call(window, (t) => {
    const start = performance.now();
    callback(t);
    window.frameMs.push(performance.now() - start);
  });
}
const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1] ?? NaN;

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

// The marker's stream: the batches a page without instancing draws once for every
// marker of its default lattice.
async function markerBatches(browser, url) {
  const page = await browser.context.newPage();
  await withoutInstancing(page);
  await page.addInitScript(recordBatches);
  await page.goto(url);
  await page.waitForFunction(() => window.lastFrame, null, { timeout: 60000 });
  const frame = await page.evaluate(() => window.lastFrame);
  const counts = new Map();
  for (const key of frame) counts.set(key, (counts.get(key) ?? 0) + 1);
  const keys = [...counts.keys()].filter((key) => counts.get(key) >= 5 ** 3);
  const colours = [[0.8, 0.8, 0.8, 1], [1, 0, 0, 1], [0, 1, 0, 1], [0, 0, 1, 1]];
  const batches = await page.evaluate((k) => k.map((key) => window.batchDetails.get(key)), keys);
  await page.close();
  return batches.map((b, i) => ({ ...b, colour: colours[i % colours.length] }));
}

// Frames a second, and the median frame callback, of two programs over the same
// stretch, once both have run a while. Two pages of one browser take turns in
// front, half the time each: Chromium's GPU process favours the page in front,
// which drew two to three times the frames of the page behind.
async function sideBySide(one, other) {
  const rates = [0, 0];
  const halves = one.toFront && other.toFront ? [one, other] : [null];
  for (const front of halves) {
    await front?.toFront();
    await pause(3000);
    const sample = async () => [await one.frames(), await other.frames(), Date.now()];
    const before = await sample();
    await pause(Number(seconds) * 1000 / halves.length);
    const after = await sample();
    for (const i of [0, 1]) rates[i] += (after[i] - before[i]) * 1000 / (after[2] - before[2]) / halves.length;
  }
  return { rates, ms: [await one.frameMs?.(), await other.frameMs?.()] };
}

function measured(page) {
  return {
    frames: () => page.evaluate(() => window.framesDrawn),
    toFront: () => page.bringToFront(),
    frameMs: async () => median(await page.evaluate(() => window.frameMs)),
    calls: async () => Math.max(...(await page.evaluate(() => window.callsPerFrame.slice(-3)))),
  };
}

const server = await serve(webDir);
const yardstick = await serve(dirname(fileURLToPath(import.meta.url)));
const minimalUrl = yardstick.url.replace('quarnelle.html', 'minimal.html');
const rows = [];
for (const lattice of lattices) {
  const linux = startLinux(lattice.keys);
  for (const setup of setups.filter((s) => s.webgl !== false)) {
    console.error(`web-bench: ${setup.name}, ${lattice.edge}x${lattice.edge}x${lattice.edge}`);
    // Headless Chromium draws every page it has; Firefox draws the front tab of each
    // window, so the minimal page gets a window of its own beside the page's.
    const browser = await launchSetup(setup, { width: 680, height: 600 });
    const second = (page) => (setup.firefox
      ? browser.openWindow(page, 'left=700,top=0,width=680,height=600')
      : browser.context.newPage());
    const batches = await markerBatches(browser, server.url);

    const page = await browser.context.newPage();
    await page.addInitScript(timeFrames);
    await countCalls(page);
    await countFrames(page);
    await page.goto(server.url);
    await page.waitForFunction(() => window.framesDrawn > 0, null, { timeout: 60000 });
    await page.keyboard.type(lattice.keys);
    const thePage = measured(page);

    // Two at a time: the page beside the Linux build, then beside the minimal page
    // while the Linux build is stopped.
    const besideLinux = await sideBySide(thePage, { frames: linuxFrames });
    linux.kill('SIGSTOP');
    const minimal = await second(page);
    await minimal.addInitScript(timeFrames);
    await countCalls(minimal);
    await countFrames(minimal);
    await minimal.goto(minimalUrl);
    await minimal.evaluate(([b, e]) => window.start(b, e), [batches, lattice.edge]);
    const theMinimal = measured(minimal);
    const besideMinimal = await sideBySide(thePage, theMinimal);
    linux.kill('SIGCONT');

    const [pageMs, minimalMs] = besideMinimal.ms;
    const [pageRate, minimalRate] = besideMinimal.rates;
    const [pageBesideLinux, linuxRate] = besideLinux.rates;
    const edge = lattice.edge;
    rows.push([setup.engine, setup.backEnd, `${edge}x${edge}x${edge}`, await thePage.calls(), await theMinimal.calls(),
      pageMs.toFixed(2), minimalMs.toFixed(2), (pageMs / minimalMs).toFixed(2),
      pageRate.toFixed(1), minimalRate.toFixed(1), (pageRate / minimalRate).toFixed(2),
      pageBesideLinux.toFixed(1), linuxRate.toFixed(1), (pageBesideLinux / linuxRate).toFixed(2)]);
    await browser.close();
  }
  if (linux.exitCode === null && linux.signalCode === null) {
    const ended = new Promise((resolve) => linux.once('exit', resolve));
    linux.kill();
    await ended;
  }
}

server.close();
yardstick.close();
await rm(work, { recursive: true, force: true });

console.log(`${seconds} s a pair, after 3 s to settle:\n`);
console.log('| engine | back end | lattice | WebGL calls a frame: page | minimal page | main thread ms a frame: page | minimal page | page / minimal | frames/s: page | minimal page beside it | page / minimal | page | Linux beside it | page / Linux |');
console.log('|---|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|');
for (const r of rows) console.log(`| ${r.join(' | ')} |`);
