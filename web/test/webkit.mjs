// Debian's WebKitGTK: its MiniBrowser, driven by WebKitWebDriver over classic W3C
// WebDriver (plain HTTP and JSON; this driver has no BiDi), with pages that answer the
// few calls the tests make as Playwright's do, so that one set of tests serves every
// engine. WebKit draws WebGL only with a display: it runs in a window on the test's
// Xvfb, where WebGL draws on Mesa's llvmpipe.
// Classic WebDriver runs no script before the page's own and gives no console log: the
// tests' server puts the page's scripts at the top of the page it serves (its
// prelude, browser.mjs) with one more that sends the page's errors, warnings and
// uncaught exceptions back to that server. WebKit's own notes (WebGL's warnings among
// them) reach no one under automation.
import { spawn } from 'node:child_process';
import { createServer } from 'node:net';
import { mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serverOf } from './server.mjs';
import { deadline, until } from './wait.mjs';

const miniBrowser = process.env.MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

const freePort = () => new Promise((resolve) => {
  const probe = createServer().listen(0, '127.0.0.1', () => {
    const { port } = probe.address();
    probe.close(() => resolve(port));
  });
});

// MiniBrowser's toolbar keeps its window's viewport at least this wide.
export const narrowestViewport = 447;

// WebDriver's own codes for the keys the tests press by name.
const keyCodes = {
  Tab: '\uE004', Enter: '\uE007', Shift: '\uE008', PageUp: '\uE00E', PageDown: '\uE00F', End: '\uE010',
  Home: '\uE011', ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015',
};

// Sends what the page writes to its console to the server it came from, as Playwright
// reports it: errors, warnings and uncaught exceptions (but those the page handles).
function reportConsole() {
  const send = (type, text) => fetch('/console', { method: 'POST', body: JSON.stringify({ type, text }), keepalive: true });
  for (const [method, type] of [['error', 'error'], ['warn', 'warning']]) {
    const real = console[method];
    console[method] = function (...args) {
      send(type, args.map(String).join(' '));
      return real.apply(this, args);
    };
  }
  // The page's own handlers run after these: they may yet take the error as handled.
  window.addEventListener('error', (e) => setTimeout(() => e.defaultPrevented || send('exception', e.message)));
  window.addEventListener('unhandledrejection', (e) => setTimeout(() => e.defaultPrevented ||
    send('exception', String(e.reason))));
}

// A session of WebKitWebDriver's, and its commands.
async function startDriver(args, env) {
  for (;;) {
    const port = await freePort();
    const driver = spawn('WebKitWebDriver', [`--port=${port}`], { env, stdio: 'ignore' });
    const base = `http://127.0.0.1:${port}`;
    const ended = new Promise((resolve) => driver.once('exit', () => resolve(true)));
    const up = await until(async () => (await Promise.race([ended, fetch(`${base}/status`).then(() => true, () => false)])), deadline);
    if (driver.exitCode !== null) continue; // the port was taken meanwhile
    if (!up) throw new Error('WebKitWebDriver did not start');
    const command = async (method, path, body) => {
      const response = await fetch(`${base}${path}`, {
        method, headers: { 'Content-Type': 'application/json' }, body: body && JSON.stringify(body),
      });
      const { value } = await response.json();
      if (value && value.error) throw new Error(`WebDriver ${path}: ${value.error}: ${value.message}`);
      return value;
    };
    const session = await command('POST', '/session', {
      capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation', ...args] } } },
    });
    const inSession = (method, path, body) => command(method, `/session/${session.sessionId}${path}`, body);
    return {
      inSession,
      close: async () => {
        await command('DELETE', `/session/${session.sessionId}`).catch(() => {});
        driver.kill();
        await ended;
      },
    };
  }
}

// One page: a window of the session's. Each command first brings the session to it.
function webkitPage(driver, handle, current) {
  const prelude = [reportConsole.toString(), 'reportConsole();'];
  const watchers = { console: [], pageerror: [] };
  const at = async () => {
    if (current.handle !== handle) {
      await driver.inSession('POST', '/window', { handle });
      current.handle = handle;
    }
  };
  const run = async (method, path, body) => {
    await at();
    return driver.inSession(method, path, body);
  };
  const evaluate = async (fn, arg) => {
    const script = `const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (${fn})(arguments[0])).then(
        (value) => done({ value: value === undefined ? null : value }),
        (e) => done({ error: String(e && e.stack || e) }));`;
    const result = await run('POST', '/execute/async', { script, args: [arg === undefined ? null : arg] });
    if (result.error) throw new Error(`in the page: ${result.error}`);
    return result.value;
  };
  // A WebDriver element reference, by W3C's own key.
  const element = async (selector) => (await run('POST', '/element', { using: 'css selector', value: selector }))[
    'element-6066-11e4-a52e-4f735466cecf'];
  const keys = async (values) => {
    const actions = [];
    for (const v of values) actions.push({ type: 'keyDown', value: v }, { type: 'keyUp', value: v });
    await run('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
    await run('DELETE', '/actions');
  };
  const pointer = (actions) => run('POST', '/actions',
    { actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions }] });
  const page = {
    on: (event, handler) => watchers[event]?.push(handler),
    addInitScript: async (fn, arg) => prelude.push(`(${fn})(${JSON.stringify(arg === undefined ? null : arg)});`),
    goto: async (url) => {
      const server = serverOf(url);
      server.prelude = prelude;
      server.onConsole = ({ type, text }) => {
        if (type === 'exception') watchers.pageerror.forEach((h) => h({ message: text }));
        else watchers.console.forEach((h) => h({ type: () => type, text: () => text }));
      };
      await run('POST', '/url', { url });
    },
    evaluate,
    waitForFunction: async (fn, arg, options = {}) => {
      const held = await until(() => evaluate(fn, arg).then(Boolean, () => false), options.timeout ?? deadline);
      if (!held) throw new Error(`in the page, never so: ${fn}`);
    },
    keyboard: {
      type: (text) => keys([...text]),
      press: (name) => keys([keyCodes[name] ?? name]),
    },
    // The mouse, as Playwright's: the driver keeps a button down from one call to the next.
    mouse: {
      move: (x, y) => pointer([{ type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport', duration: 0 }]),
      down: () => pointer([{ type: 'pointerDown', button: 0 }]),
      up: async () => {
        await pointer([{ type: 'pointerUp', button: 0 }]);
        await run('DELETE', '/actions');
      },
    },
    locator: (selector) => ({
      evaluate: (fn) => evaluate(`(s) => (${fn})(document.querySelector(s))`, selector),
      textContent: () => evaluate((s) => document.querySelector(s).textContent, selector),
      isVisible: () => evaluate((s) => {
        const e = document.querySelector(s);
        return !!e && e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden';
      }, selector),
      waitFor: () => page.waitForFunction((s) => {
        const e = document.querySelector(s);
        return !!e && e.getClientRects().length > 0;
      }, selector),
    }),
    click: async (selector) => run('POST', `/element/${await element(selector)}/click`, {}),
    title: () => run('GET', '/title'),
    // fn run in the document of the frame the selector names, then back to the page.
    frameEvaluate: async (selector, fn, arg) => {
      const frame = await element(selector);
      await run('POST', '/frame', { id: { 'element-6066-11e4-a52e-4f735466cecf': frame } });
      try {
        return await evaluate(fn, arg);
      } finally {
        await run('POST', '/frame/parent', {});
      }
    },
    // A script's text, run in the page as automation runs it, past the page's policy.
    runScript: (source) => run('POST', '/execute/sync', { script: source, args: [] }),
    // The window's size for the page's viewport to be of the given size: the window
    // takes a new size a moment after it is asked, so each try waits for the viewport
    // to change before it measures again.
    setViewportSize: async ({ width, height }) => {
      const viewport = () => evaluate(() => [innerWidth, innerHeight]);
      const sized = await until(async () => {
        const inner = await viewport();
        if (inner[0] === width && inner[1] === height) return true;
        const rect = await run('GET', '/window/rect');
        await run('POST', '/window/rect', { width: rect.width + width - inner[0], height: rect.height + height - inner[1] });
        await until(async () => String(await viewport()) !== String(inner), deadline / 10);
        return false;
      });
      if (!sized) throw new Error(`WebKit's viewport never became ${width} by ${height}: ${await viewport()}`);
    },
    bringToFront: () => at(),
    moveTo: (x, y) => run('POST', '/window/rect', { x, y }),
    // WebKit hides a page when its window is minimised. Gives back a function that
    // shows it again.
    hide: async () => {
      const rect = await run('GET', '/window/rect');
      await run('POST', '/window/minimize', {});
      return () => run('POST', '/window/rect', rect);
    },
    // Back to the session's first window: a session without a window of its own
    // opens no other.
    close: async () => {
      await run('DELETE', '/window');
      await driver.inSession('POST', '/window', { handle: current.home });
      current.handle = current.home;
    },
  };
  return page;
}

// WebKit with WebGL or without (as Safari's setting has it), its windows of the given
// CSS size, at the given density of device pixels to CSS pixels (GTK's own scale, as a
// high-density screen has it), asking for reduced motion when told (GTK's setting
// without animations, in a configuration folder of the browser's own).
export async function launchWebKit({ webgl = true, width = 800, height = 700, density = 1, reducedMotion = false } = {}) {
  const env = { ...process.env, GDK_SCALE: String(density) };
  let config = null;
  if (reducedMotion) {
    config = await mkdtemp(join(tmpdir(), 'quarnelle-gtk-'));
    await mkdir(join(config, 'gtk-3.0'));
    await writeFile(join(config, 'gtk-3.0', 'settings.ini'), '[Settings]\ngtk-enable-animations=false\n');
    env.XDG_CONFIG_HOME = config;
  }
  const driver = await startDriver([`--enable-webgl=${webgl}`], env);
  // The session's first window stays open, empty: the session ends with its last.
  const home = await driver.inSession('GET', '/window');
  const current = { handle: home, home };
  return {
    context: {
      newPage: async () => {
        const { handle } = await driver.inSession('POST', '/window/new', { type: 'window' });
        const page = webkitPage(driver, handle, current);
        await page.bringToFront();
        await driver.inSession('POST', '/window/rect', { x: 0, y: 0 });
        await page.setViewportSize({ width, height });
        return page;
      },
    },
    hide: (page) => page.hide(),
    close: async () => {
      await driver.close();
      if (config) await rm(config, { recursive: true, force: true });
    },
  };
}
