// The web build in the browsers: a static server for build/web on a free port of
// this machine, each browser set-up of setups.json (Debian's headless Chromium here,
// Firefox ESR through firefox.mjs), and the page's canvas read back as pixels.
import { createServer } from 'node:http';
import { gzipSync } from 'node:zlib';
import { readFileSync } from 'node:fs';
import { readFile, mkdtemp, rm } from 'node:fs/promises';
import { join, extname } from 'node:path';
import { tmpdir } from 'node:os';
import { chromium } from 'playwright-core';
import { launchFirefox } from './firefox.mjs';
import { fromPng, toPng } from './pictures.mjs';

// The browser set-ups, each a ctest entry of its own (Web.<id>) and a row of the
// web benchmark.
export const setups = JSON.parse(readFileSync(new URL('./setups.json', import.meta.url), 'utf8'));

// A set-up's browser; Firefox in a window of the given size.
export function launchSetup(setup, window = {}) {
  if (setup.firefox) return launchFirefox({ webgl: setup.webgl !== false, ...window });
  return launch(setup.chromium);
}

// A phone's viewport, in CSS pixels.
export const phoneViewport = { width: 390, height: 844 };

// A page in a phone's viewport. Chromium starts anew to emulate the
// phone, three device pixels to a CSS pixel, and its touch screen (Playwright has
// DevTools' Emulation domain do it), and taps; Firefox's driver has no such
// emulation, so a page of the browser at hand gets a viewport of that size, and
// clicks. Gives back a browser to open pages in, and how to press a button.
export async function phone(setup, browser) {
  if (setup.firefox) {
    return {
      context: {
        newPage: async () => {
          const page = await browser.context.newPage();
          await page.setViewportSize(phoneViewport);
          return page;
        },
      },
      press: (page, selector) => page.click(selector),
      close: async () => {},
    };
  }
  const phoneBrowser = await launch(setup.chromium,
    { viewport: phoneViewport, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  return { ...phoneBrowser, press: (page, selector) => page.tap(selector) };
}

// Polls a condition, which may be asynchronous, until it holds or the time is up;
// says whether it held.
export async function until(holds, timeoutMs = 30000, pollMs = 100) {
  for (const deadline = Date.now() + timeoutMs; Date.now() < deadline;) {
    if (await holds()) return true;
    await new Promise((resolve) => setTimeout(resolve, pollMs));
  }
  return holds();
}

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };

// Compressed, as a web host serves it, for a browser that asks for it.
export async function serve(dir) {
  const server = createServer(async (req, res) => {
    const name = new URL(req.url, 'http://x').pathname.replace(/^\/+/, '') || 'quarnelle.html';
    try {
      let body = await readFile(join(dir, name.replace(/\.\./g, '')));
      const headers = { 'Content-Type': types[extname(name)] || 'application/octet-stream' };
      if (/\bgzip\b/.test(req.headers['accept-encoding'] ?? '')) {
        body = gzipSync(body);
        headers['Content-Encoding'] = 'gzip';
      }
      res.writeHead(200, headers);
      res.end(body);
    } catch {
      res.writeHead(404);
      res.end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}/quarnelle.html`, close: () => server.close() };
}

// How Debian's Chromium draws WebGL in each set-up: on SwiftShader, its own software
// rasterizer; on Mesa's llvmpipe through ANGLE's GL back end, as on a Linux desktop
// (no X needed); or not at all, as on a machine without a GPU driver it trusts.
export const chromiumSetups = {
  swiftshader: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  mesa: ['--use-gl=angle', '--use-angle=gl-egl', '--ignore-gpu-blocklist'],
  'no WebGL': ['--disable-webgl', '--disable-3d-apis'],
};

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
  return { context, close: async () => { await context.close(); await rm(profile, { recursive: true, force: true }); } };
}

// The canvas's drawing buffer, read as the next frame the page draws after during()
// ends: the PNG, and its RGB rows, top to bottom. The buffer is what the page draws,
// whatever size the page shows it at.
export async function canvasPixels(page, during = async () => {}) {
  await page.evaluate(() => {
    window.nextFramePixels = new Promise((resolve) => {
      window.afterNextFrame = (gl) => {
        const { drawingBufferWidth: width, drawingBufferHeight: height } = gl;
        const rgba = new Uint8Array(width * height * 4);
        gl.readPixels(0, 0, width, height, gl.RGBA, gl.UNSIGNED_BYTE, rgba);
        let text = '';
        for (let i = 0; i < rgba.length; i += 0x8000) text += String.fromCharCode(...rgba.subarray(i, i + 0x8000));
        resolve({ width, height, base64: btoa(text) });
      };
    });
  });
  await during();
  const { width, height, base64 } = await page.evaluate(() => window.nextFramePixels);
  const png = toPng(width, height, Buffer.from(base64, 'base64'));
  return { png, ...fromPng(png) };
}

// GLUT's clock reads Date.now: pinned to the time last set, on this document and on
// every one loaded after it (a reload keeps the pinned time). Only Date.now: the
// browser's own frames keep their pace, so that a page cannot ask for frames faster
// than the browser draws them (Playwright's clock would run animation frames on its
// own timer).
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

// The page as a browser without instancing has it: WebGL 1 without
// ANGLE_instanced_arrays, so that each marker is drawn at once.
export async function withoutInstancing(page) {
  await page.addInitScript(() => {
    const getExtension = WebGLRenderingContext.prototype.getExtension;
    WebGLRenderingContext.prototype.getExtension = function (name) {
      return name === 'ANGLE_instanced_arrays' ? null : getExtension.call(this, name);
    };
  });
}

// Counts the WebGL calls of each frame, from one clear of the canvas to the next, in
// window.callsPerFrame (the last frames, newest last): every method of the context,
// and of each extension it hands out.
export async function countCalls(page) {
  await page.addInitScript(() => {
    window.callsPerFrame = [];
    let calls = 0;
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
          }
          calls++;
          const result = real.apply(this, args);
          if (name === 'getExtension' && result) wrap(Object.getPrototypeOf(result));
          return result;
        };
      }
    };
    wrap(WebGLRenderingContext.prototype);
    wrap(WebGL2RenderingContext.prototype);
  });
}

// Counts the frames a page draws, at each clear of its canvas, in window.framesDrawn;
// and runs window.afterNextFrame, when set, with the context once a frame is drawn
// and before the browser shows it.
export async function countFrames(page) {
  await page.addInitScript(() => {
    window.framesDrawn = 0;
    let context = null;
    for (const P of [WebGLRenderingContext.prototype, WebGL2RenderingContext.prototype]) {
      const clear = P.clear;
      P.clear = function (...args) {
        window.framesDrawn++;
        context = this;
        return clear.apply(this, args);
      };
    }
    const request = window.requestAnimationFrame;
    window.requestAnimationFrame = (callback) => request.call(window, (time) => {
      const drawn = window.framesDrawn;
      callback(time);
      const after = window.afterNextFrame;
      if (after && window.framesDrawn > drawn) {
        window.afterNextFrame = null;
        after(context);
      }
    });
  });
}
