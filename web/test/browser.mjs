// The web build in the browsers, for the tests, the phone's screenshot and the web
// benchmark: a static server for build/web on a free port of this machine, each
// browser set-up of setups.json (Debian's headless Chromium here, Firefox ESR through
// firefox.mjs, WebKitGTK through webkit.mjs), a page opened once it has drawn, the
// one wrapper of its WebGL context that counts frames and calls, and the canvas read
// back as pixels.
import { readFileSync } from 'node:fs';
import { mkdtemp, rm } from 'node:fs/promises';
import { join } from 'node:path';
import { tmpdir } from 'node:os';
import { chromium } from 'playwright-core';
import { launchFirefox } from './firefox.mjs';
import { launchWebKit, narrowestViewport } from './webkit.mjs';
import { fromPng, toPng } from './pictures.mjs';
import { serve } from './server.mjs';
import { deadline } from './wait.mjs';

export { serve } from './server.mjs';
export { deadline, until } from './wait.mjs';

// The browser set-ups, each a ctest entry of its own (Web.<id>) and a row of the
// web benchmark.
export const setups = JSON.parse(readFileSync(new URL('./setups.json', import.meta.url), 'utf8'));

// A set-up's browser: its pages in a window of the given CSS size (Chromium's
// viewport), at the given density of device pixels to CSS pixels, asking pages for
// reduced motion, as a visitor whom motion makes ill sets the system to, when told.
// Its pages know the engine's known fault, if it has one (setups.json).
export async function launchSetup(setup, { width = 800, height = 700, density = 1, reducedMotion = false } = {}) {
  const webgl = setup.webgl !== false;
  const browser = setup.firefox ? await launchFirefox({ webgl, width: width + 100, height: height + 100, density, reducedMotion })
    : setup.webkit ? await launchWebKit({ webgl, width, height, density, reducedMotion })
      : await launch(setup.chromium, { viewport: { width, height }, deviceScaleFactor: density,
        ...(reducedMotion ? { reducedMotion: 'reduce' } : {}) });
  return { ...browser, knownFault: setup.knownFault };
}

// A phone's viewport, in CSS pixels, and its density.
const phoneViewport = { width: 390, height: 844 };
const phoneDensity = 3;

// A page in a phone's viewport. Chromium starts anew to emulate the phone, its density
// and its touch screen (Playwright has DevTools' Emulation domain do it), and taps;
// Firefox's and WebKit's drivers have no such emulation, so a page of the browser at
// hand gets a viewport of that size, or WebKit's narrowest, and clicks. Gives back a
// browser to open pages in, how to press a button, the viewport, and whether it has
// touch. Upright, or on its side (landscape).
export async function phone(setup, browser, { landscape = false } = {}) {
  const { width, height } = phoneViewport;
  const held = landscape ? { width: height, height: width } : { width, height };
  if (setup.chromium === undefined) {
    const viewport = { ...held, width: Math.max(held.width, setup.webkit ? narrowestViewport : 0) };
    return {
      context: {
        newPage: async () => {
          const page = await browser.context.newPage();
          await page.setViewportSize(viewport);
          return page;
        },
      },
      press: (page, selector) => page.click(selector),
      close: async () => {},
      viewport,
      knownFault: browser.knownFault,
    };
  }
  const phoneBrowser = await launch(setup.chromium,
    { viewport: held, deviceScaleFactor: phoneDensity, isMobile: true, hasTouch: true });
  return { ...phoneBrowser, press: (page, selector) => page.tap(selector), viewport: held, touch: true };
}

// How Debian's Chromium draws WebGL in each set-up: on SwiftShader, its own software
// rasterizer; on Mesa's llvmpipe through ANGLE's GL back end, as on a Linux desktop
// (no X needed); or not at all, as on a machine without a GPU driver it trusts.
export const chromiumSetups = {
  swiftshader: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  mesa: ['--use-gl=angle', '--use-angle=gl-egl', '--ignore-gpu-blocklist'],
  'no WebGL': ['--disable-webgl', '--disable-3d-apis'],
};

// Headless Chromium keeps every page visible: a page is told it is hidden the way a
// browser tells it, by document.hidden and a visibilitychange event. Gives back a
// function that shows it again.
async function toldHidden(page) {
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  return () => setHidden(false);
}

// Without the background networking flags Chromium tries, and fails, to reach
// Google's servers.
export async function launch(setup = 'swiftshader', device = { viewport: { width: 800, height: 700 }, deviceScaleFactor: 1 }) {
  const profile = await mkdtemp(join(tmpdir(), 'quarnelle-chromium-'));
  const args = [...chromiumSetups[setup], '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args, ...device,
  });
  context.setDefaultTimeout(deadline);
  context.setDefaultNavigationTimeout(deadline);
  return {
    context, hide: toldHidden,
    close: async () => { await context.close(); await rm(profile, { recursive: true, force: true }); },
  };
}

// The one wrapper of a page's WebGL, run before the page's own script: every method
// of the context, and of each extension it hands out. It counts the frames drawn, at
// each clear of the canvas, in window.framesDrawn, and the calls of each frame, from
// one clear to the next, in window.callsPerFrame (the last ten, newest last), but for
// what the page asks at each animation frame while it waits (whether the context is
// lost, whether the GPU has finished the last frame), which are no calls of a frame's
// own and as many as the GPU is slow; hands
// each call to window.beforeWebGLCall, when set (the benchmark records the page's
// draws); runs window.afterNextFrame, when set, with the context once a frame is
// drawn and before the browser shows it; notes when the first frame was drawn, in
// window.firstFrameAt (performance.now()); and counts the frames the page asks the
// browser for in window.framesAsked, and those asked and not yet run in
// window.framesPending.
function instrumentWebGL() {
  const perAnimationFrame = new Set(['isContextLost', 'getSyncParameter']);
  window.framesDrawn = 0;
  window.callsPerFrame = [];
  let calls = 0;
  let context = null;
  const wrapped = new Set();
  const wrap = (proto) => {
    if (wrapped.has(proto)) return;
    wrapped.add(proto);
    for (const name of Object.getOwnPropertyNames(proto)) {
      const real = Object.getOwnPropertyDescriptor(proto, name).value;
      if (typeof real !== 'function' || name === 'constructor') continue;
      proto[name] = function (...args) {
        if (name === 'clear') {
          window.callsPerFrame = [...window.callsPerFrame.slice(-9), calls];
          calls = 0;
          window.framesDrawn++;
          window.firstFrameAt ??= performance.now();
          context = this;
        }
        if (!perAnimationFrame.has(name)) calls++;
        window.beforeWebGLCall?.(name, args);
        const result = real.apply(this, args);
        if (name === 'getExtension' && result) wrap(Object.getPrototypeOf(result));
        return result;
      };
    }
  };
  for (const name of ['WebGLRenderingContext', 'WebGL2RenderingContext'])
    if (window[name]) wrap(window[name].prototype);
  window.framesAsked = 0;
  window.framesPending = 0;
  const request = window.requestAnimationFrame;
  window.requestAnimationFrame = (callback) => (window.framesAsked++, window.framesPending++, request.call(window, (time) => {
    window.framesPending--;
    const drawn = window.framesDrawn;
    callback(time);
    const after = window.afterNextFrame;
    if (after && window.framesDrawn > drawn) {
      window.afterNextFrame = null;
      after(context);
    }
  }));
}

// GLUT's clock reads Date.now: pinned to the time last set, on this document and on
// every one loaded after it. Only Date.now: the
// browser's own frames keep their pace, so that a page cannot ask for frames faster
// than the browser draws them (Playwright's clock would run animation frames on its
// own timer). null lets the clock run.
function pin(time) {
  window.pinnedNow = time;
  if (!Date.realNow) {
    Date.realNow = Date.now;
    Date.now = () => window.pinnedNow ?? Date.realNow();
  }
}
export async function pinClock(page, time) {
  await page.addInitScript(pin, time);
  await page.evaluate(pin, time);
}

// What a page writes to its console: errors, warnings and uncaught exceptions, in
// page.messages.
function watchConsole(page) {
  page.messages = [];
  page.on('console', (m) => ['error', 'warning'].includes(m.type()) && page.messages.push(`${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => page.messages.push(`exception: ${e.message}`));
}

export const framesDrawn = (page) => page.evaluate(() => window.framesDrawn);

// Until the page has drawn more than `after` frames.
export async function framesAfter(page, after, more = 1) {
  await page.waitForFunction((n) => window.framesDrawn >= n, after + more, { timeout: deadline });
}

// A fresh page of the browser, served from a server of its own (so that what a
// browser reports of a page names its origin, see firefox.mjs), with its WebGL
// wrapped and its console watched, given back once it has drawn a frame. Options:
// clock, GLUT's clock pinned there (a time in ms, or null to let it run);
// prepare(page), the caller's own set-up before the page loads (scripts to run before
// the page's, a viewport); frames, how many to wait for (0: none, for a page that
// cannot draw or waits to be told); dir and file, the page's folder and file; at, what
// follows the page's address (a query, a link: "?embed#size=3"); and served, a server
// of the caller's (serve()) to open it from, which the caller closes.
export async function openPage(browser, { clock = null, prepare = async () => {}, frames = 1,
  dir = process.env.QUARNELLE_WEB_PAGE, file = 'quarnelle.html', at = '', served = null } = {}) {
  const server = served ?? await serve(dir, file);
  const page = await browser.context.newPage();
  const close = page.close.bind(page);
  page.close = async () => {
    openPages.delete(page);
    try {
      await close();
    } finally {
      if (!served) server.close();
    }
  };
  openPages.add(page);
  page.knownFault = browser.knownFault;
  watchConsole(page);
  await page.addInitScript(instrumentWebGL);
  await prepare(page);
  if (clock !== null) await pinClock(page, clock);
  await page.goto(server.url + at);
  if (frames) await framesAfter(page, 0, frames);
  return page;
}

// The pages opened and not yet closed. A test that fails leaves its page open, and in
// WebKit an open page keeps drawing, in a process of its own, until the browser ends:
// a run with many failures slowed every test after them several times over.
const openPages = new Set();
export async function closeLeftPages() {
  for (const page of openPages) await page.close().catch(() => {});
}

// The most WebGL calls of the page's last frames.
export async function callsPerFrame(page, frames = 2) {
  return Math.max(...(await page.evaluate((n) => window.callsPerFrame.slice(-n), frames)));
}

// The canvas's drawing buffer, read as the next frame the page draws after during()
// begins (or the one after `skipped` more): the PNG, and its RGB rows, top to bottom.
// The buffer is what the page draws, whatever size the page shows it at.
export async function canvasPixels(page, during = async () => {}, skipped = 0) {
  await page.evaluate((skip) => {
    window.nextFramePixels = new Promise((resolve) => {
      window.afterNextFrame = function read(gl) {
        if (skip-- > 0) {
          window.afterNextFrame = read;
          return;
        }
        const { drawingBufferWidth: width, drawingBufferHeight: height } = gl;
        const rgba = new Uint8Array(width * height * 4);
        gl.readPixels(0, 0, width, height, gl.RGBA, gl.UNSIGNED_BYTE, rgba);
        let text = '';
        for (let i = 0; i < rgba.length; i += 0x8000) text += String.fromCharCode(...rgba.subarray(i, i + 0x8000));
        resolve({ width, height, base64: btoa(text) });
      };
    });
  }, skipped);
  await during();
  const { width, height, base64 } = await page.evaluate((ms) => Promise.race([window.nextFramePixels,
    new Promise((resolve, reject) => setTimeout(() => reject(new Error('no frame drawn')), ms))]), deadline);
  const png = toPng(width, height, Buffer.from(base64, 'base64'));
  return { png, ...fromPng(png) };
}
