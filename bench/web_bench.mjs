// The web page in each browser set-up (web/test/setups.json), at 5x5x5 and 11x11x11:
// beside the Linux build on Xvfb, then beside a minimal WebGL page of the
// benchmark's own (minimal.html) that draws the same triangle stream, one draw per
// batch per marker: two programs at a time, so that both share the machine alike.
// For each it reports the page's WebGL calls a frame, the main thread's milliseconds
// a frame (the time inside each frame's callback: script, wasm and WebGL calls, not
// the GPU process's work) for the page and the minimal page, and frames a second
// with their ratios. The minimal page is what the browser itself can do with that
// stream; the page against it is what the page costs above that. Then, at 5x5x5, the
// page at two device pixels to a CSS pixel beside the page at one, in two browsers of
// the set-up: what the density costs. Run by scripts/web-bench, which provides the
// display and builds what it needs.
// usage: node web_bench.mjs WEB_PAGE_DIR LINUX_BUILD_DIR XKEYS [SECONDS]
import { execFileSync, spawn } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { setups, launchSetup, openPage, callsPerFrame, framesDrawn, until } from '../web/test/browser.mjs';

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

// Records, in the page, the instanced draws of the last whole frame (each
// drawElementsInstanced by its count and offset, with its instances), and the
// indices, vertex buffer and layout of each such draw, from the WebGL calls the page's
// wrapper hands over (browser.mjs): each vertex array's attributes as it was made.
function recordBatches() {
  const data = new Map();
  const bound = {};
  const arrays = new Map();
  let array = null;
  const [ARRAY, ELEMENTS, UNSIGNED_SHORT] = [34962, 34963, 5123];
  const attribs = () => {
    if (!arrays.has(array)) arrays.set(array, { attribs: {}, divisors: {}, elements: null });
    return arrays.get(array);
  };
  window.batchDetails = new Map();
  let frame = [];
  const before = {
    bindVertexArray: (a) => { array = a; },
    bindBuffer: (target, buffer) => {
      bound[target] = buffer;
      if (target === ELEMENTS) attribs().elements = buffer;
    },
    bufferData: (target, source) => {
      if (ArrayBuffer.isView(source)) data.set(bound[target], source.slice().buffer);
    },
    vertexAttribPointer: (index, size, type, normalized, stride, offset) => {
      attribs().attribs[index] = { buffer: bound[ARRAY], size, stride, offset };
    },
    vertexAttribDivisor: (index, divisor) => { attribs().divisors[index] = divisor; },
    clear: () => {
      if (frame.length) window.lastFrame = frame;
      frame = [];
    },
    drawElementsInstanced: (mode, count, type, offset, instances) => {
      const { attribs: a, divisors, elements } = attribs();
      const perVertex = Object.entries(a).filter(([i, v]) => !divisors[i] && v.size === 3 && data.has(v.buffer));
      if (type !== UNSIGNED_SHORT || perVertex.length < 2 || !data.has(elements)) return;
      const key = `${mode}:${count}@${offset}`;
      frame.push({ key, instances });
      if (window.batchDetails.has(key)) return;
      const [position, normal] = perVertex.map(([, v]) => v).sort((x, y) => x.offset - y.offset);
      window.batchDetails.set(key, {
        mode, indices: Array.from(new Uint16Array(data.get(elements), offset, count)),
        vertices: Array.from(new Float32Array(data.get(position.buffer))),
        stride: position.stride, positionAt: position.offset, normalAt: normal.offset,
      });
    },
  };
  window.beforeWebGLCall = (name, args) => before[name]?.(...args);
}

// The marker's stream: the batches the page draws for every marker of its default
// lattice, each once a marker.
async function markerBatches(browser) {
  const page = await openPage(browser, { dir: webDir, prepare: (p) => p.addInitScript(recordBatches) });
  // Read in one call, once a whole frame is recorded (Firefox has been seen to load the
  // page a second time, recording afresh).
  let batches = null;
  await until(async () => (batches = await page.evaluate((markers) => window.lastFrame?.filter(
    (draw) => draw.instances >= markers).map((draw) => window.batchDetails.get(draw.key)) ?? null, 5 ** 3)));
  const colours = [[0.8, 0.8, 0.8, 1], [1, 0, 0, 1], [0, 1, 0, 1], [0, 0, 1, 1]];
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
    frames: () => framesDrawn(page),
    toFront: () => page.bringToFront(),
    frameMs: async () => median(await page.evaluate(() => window.frameMs)),
    calls: () => callsPerFrame(page, 3),
  };
}

// A browser whose pages open beside the first page's window, where a window manager
// would put them. Headless Chromium draws every page it has; Firefox draws the front
// tab of each window, so a page opens as a window of its own, opened by a page of
// that browser; WebKit's windows are moved apart.
function beside(setup, browser, opener) {
  return {
    context: {
      newPage: async () => {
        if (setup.firefox) return browser.openWindow(opener, 'left=700,top=0,width=680,height=600');
        const page = await browser.context.newPage();
        await page.moveTo?.(700, 0);
        return page;
      },
    },
  };
}

// The page of a set-up, timed, with the lattice's keys typed.
async function thePage(browser, keys) {
  const page = await openPage(browser, { dir: webDir, prepare: (p) => p.addInitScript(timeFrames) });
  await page.keyboard.type(keys);
  return page;
}

const rows = [];
const drawing = setups.filter((s) => s.webgl !== false && !s.sanitizer);
// The stream is the page's own, the same in every engine: recorded once, in headless
// Chromium (Firefox's content process has been seen to fail under the recording).
const recorder = await launchSetup(drawing.find((s) => s.chromium));
const batches = await markerBatches(recorder);
await recorder.close();
const benchDir = dirname(fileURLToPath(import.meta.url));
for (const lattice of lattices) {
  const linux = startLinux(lattice.keys);
  for (const setup of drawing) {
    console.error(`web-bench: ${setup.name}, ${lattice.edge}x${lattice.edge}x${lattice.edge}`);
    // Headless Chromium draws every page it has; Firefox draws the front tab of each
    const browser = await launchSetup(setup, { width: 580, height: 500 });
    const page = await thePage(browser, lattice.keys);
    const measuredPage = measured(page);

    // Two at a time: the page beside the Linux build, then beside the minimal page
    // while the Linux build is stopped.
    const besideLinux = await sideBySide(measuredPage, { frames: linuxFrames });
    linux.kill('SIGSTOP');
    const minimal = await openPage(beside(setup, browser, page), { dir: benchDir, file: 'minimal.html', frames: 0,
      prepare: (p) => p.addInitScript(timeFrames) });
    await minimal.evaluate(([b, e]) => window.start(b, e), [batches, lattice.edge]);
    const theMinimal = measured(minimal);
    const besideMinimal = await sideBySide(measuredPage, theMinimal);
    linux.kill('SIGCONT');

    const [pageMs, minimalMs] = besideMinimal.ms;
    const [pageRate, minimalRate] = besideMinimal.rates;
    const [pageBesideLinux, linuxRate] = besideLinux.rates;
    const edge = lattice.edge;
    rows.push([setup.engine, setup.backEnd, `${edge}x${edge}x${edge}`, await measuredPage.calls(), await theMinimal.calls(),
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

// The density's cost: the page at two device pixels to a CSS pixel beside the page at
// one, each in a browser of its own, at the default lattice. The page at one opens
// last, over the dense browser's first window: Firefox draws a covered window about
// once in ten seconds.
const densityRows = [];
for (const setup of drawing) {
  console.error(`web-bench: ${setup.name}, density 2 beside density 1`);
  const dense = await launchSetup(setup, { width: 580, height: 500, density: 2 });
  const seed = setup.firefox && await dense.context.newPage();
  const two = measured(await thePage(beside(setup, dense, seed), ''));
  const sparse = await launchSetup(setup, { width: 580, height: 500 });
  const one = measured(await thePage(sparse, ''));
  const { rates, ms } = await sideBySide({ ...one, toFront: null }, { ...two, toFront: null });
  densityRows.push([setup.engine, setup.backEnd, '5x5x5', rates[0].toFixed(1), rates[1].toFixed(1),
    (rates[1] / rates[0]).toFixed(2), ms[0].toFixed(2), ms[1].toFixed(2), (ms[1] / ms[0]).toFixed(2)]);
  await sparse.close();
  await dense.close();
}

await rm(work, { recursive: true, force: true });

console.log(`${seconds} s a pair, after 3 s to settle:\n`);
console.log('| engine | back end | lattice | WebGL calls a frame: page | minimal page | main thread ms a frame: page | minimal page | page / minimal | frames/s: page | minimal page beside it | page / minimal | page | Linux beside it | page / Linux |');
console.log('|---|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|');
for (const r of rows) console.log(`| ${r.join(' | ')} |`);
console.log('\nThe density, the page at 2 beside the page at 1:\n');
console.log('| engine | back end | lattice | frames/s: density 1 | density 2 | 2 / 1 | main thread ms a frame: density 1 | density 2 | 2 / 1 |');
console.log('|---|---|---|---:|---:|---:|---:|---:|---:|');
for (const r of densityRows) console.log(`| ${r.join(' | ')} |`);
