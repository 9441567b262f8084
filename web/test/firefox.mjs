// Debian's Firefox ESR, driven by puppeteer-core over WebDriver BiDi, with pages that
// answer the few calls the tests make as Playwright's do, so that one set of tests
// serves every engine. Firefox has WebGL only with a display: it runs in a window
// on the test's Xvfb, where WebGL draws on Mesa's llvmpipe.
import puppeteer from 'puppeteer-core';
import { deadline } from './wait.mjs';

// Firefox's own warnings about a page (WebGL's among them) reach WebDriver BiDi's
// log only when the page itself logs them; on its standard streams they all come, as
// "JavaScript warning: ..." lines. Each goes to the console watchers of the open
// pages from the origin it names (the tests give every page a server of its own), or
// of every open page when it names none, as WebGL's do. So a script that Firefox
// stops as the test closes its page ("Script terminated by timeout"), which it
// reports a moment later, is no other page's.
function watchOutput(child, watchers) {
  for (const stream of [child.stdout, child.stderr]) {
    let rest = '';
    stream.on('data', (chunk) => {
      const lines = (rest + chunk).split('\n');
      rest = lines.pop();
      for (const line of lines) {
        // The page's own (from its server, or from WebGL, which names no source), not
        // Firefox's about itself (resource:, chrome:).
        const m = /^JavaScript (warning|error): ((.*?), line \d+: .*)$/.exec(line);
        if (!m || !(m[3] === '' || m[3].startsWith('http'))) continue;
        const origin = m[3] && new URL(m[3]).origin;
        for (const [handler, pageOrigin] of watchers)
          if (!origin || origin === pageOrigin()) handler({ type: () => m[1], text: () => m[2] });
      }
    });
  }
}

function adapt(page, watchers) {
  const locator = (selector) => ({
    evaluate: (fn) => page.$eval(selector, fn),
    textContent: () => page.$eval(selector, (e) => e.textContent),
    isVisible: () => page.$eval(selector, (e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden'),
    waitFor: () => page.waitForSelector(selector, { visible: true, timeout: deadline }),
  });
  let origin = null;
  return {
    raw: page,
    on: (event, handler) => {
      if (event !== 'console') return page.on(event, handler);
      page.on('console', (m) => handler({ type: () => (m.type() === 'warn' ? 'warning' : m.type()), text: () => m.text() }));
      watchers.set(handler, () => origin);
      page.once('close', () => watchers.delete(handler));
    },
    addInitScript: (fn, arg) => page.evaluateOnNewDocument(fn, arg),
    goto: (url) => {
      origin = new URL(url).origin;
      return page.goto(url, { timeout: deadline });
    },
    waitForFunction: (fn, arg, options = {}) => page.waitForFunction(fn, { timeout: options.timeout ?? deadline }, arg),
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    keyboard: page.keyboard,
    mouse: page.mouse,
    locator,
    title: () => page.title(),
    click: (selector) => page.click(selector),
    // fn run in the document of the frame the selector names.
    frameEvaluate: async (selector, fn, arg) => (await (await page.$(selector)).contentFrame()).evaluate(fn, arg),
    // A script's text, run in the page as automation runs it, past the page's policy.
    runScript: (source) => page.evaluate(source),
    setViewportSize: (size) => page.setViewport(size),
    bringToFront: () => page.bringToFront(),
    close: () => page.close(),
  };
}

// Without WebGL, as the pref that users (and some administrators) set has it. A
// window of the given size, at the screen's top left corner, at the given density of
// device pixels to CSS pixels (as a high-density screen has it), asking for reduced
// motion as the system's setting would.
export async function launchFirefox({ webgl = true, width = 900, height = 800, density = 1, reducedMotion = false } = {}) {
  const browser = await puppeteer.launch({
    browser: 'firefox', protocol: 'webDriverBiDi', headless: false,
    executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr',
    args: [`--width=${width}`, `--height=${height}`],
    // No first-run pages, updates or telemetry: the machine has no network.
    extraPrefsFirefox: {
      'browser.shell.checkDefaultBrowser': false, 'app.update.enabled': false,
      'datareporting.policy.dataSubmissionEnabled': false, 'toolkit.telemetry.enabled': false,
      'webgl.disabled': !webgl, 'devtools.console.stdout.content': true,
      ...(density === 1 ? {} : { 'layout.css.devPixelsPerPx': String(density) }),
      ...(reducedMotion ? { 'ui.prefersReducedMotion': 1 } : {}),
    },
  });
  const watchers = new Map();
  watchOutput(browser.process(), watchers);
  const newPage = async () => {
    const page = await browser.newPage();
    page.setDefaultTimeout(deadline);
    return adapt(page, watchers);
  };
  return {
    context: { newPage },
    // A window of its own, opened by a page as a popup with the given features
    // (left, top, width, height), blank until the caller loads it: a tab behind
    // another draws nothing.
    // Firefox in a window hides a page for real when another tab comes to the front.
    // Gives back a function that shows it again.
    hide: async (page) => {
      const other = await newPage();
      await other.bringToFront();
      return async () => {
        await page.bringToFront();
        await other.close();
      };
    },
    openWindow: async (opener, features) => {
      const known = new Set(browser.targets());
      const opened = browser.waitForTarget((t) => t.type() === 'page' && !known.has(t));
      await opener.raw.evaluate((f) => { window.open('about:blank', '_blank', `popup,${f}`); }, features);
      return adapt(await (await opened).page(), watchers);
    },
    close: () => browser.close(),
  };
}
