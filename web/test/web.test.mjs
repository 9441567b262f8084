// The web build in Debian's headless Chromium (software WebGL on SwiftShader)
// against the Linux build's pictures, with the spin's clock pinned: the scene, keys
// typed as characters, the clock moving on, a hidden page, a clean console.
// Needs QUARNELLE_WEB_PAGE (the built page's folder), QUARNELLE_SOURCE_DIR and
// QUARNELLE_COMPARE_PICTURES (the tests' picture judge).
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { serve, launch, canvasPixels, countFrames } from './browser.mjs';
import { references, matchesReference } from './pictures.mjs';

const cases = references(process.env.QUARNELLE_SOURCE_DIR).filter((c) => !c.desktopOnly);
const start = Date.parse('2026-01-01T00:00:00Z');
let server, browser;
const consoleErrors = [];

before(async () => {
  server = await serve(process.env.QUARNELLE_WEB_PAGE);
  browser = await launch();
});
after(async () => {
  await browser?.close();
  server?.close();
});

// A fresh page with GLUT's clock at 0: the credits start red, the state at its
// defaults. Frames are counted at each clear of the canvas.
async function openPage() {
  const page = await browser.context.newPage();
  page.on('console', (m) => m.type() === 'error' && consoleErrors.push(m.text()));
  page.on('pageerror', (e) => consoleErrors.push(e.message));
  await countFrames(page);
  await page.clock.setFixedTime(start);
  await page.goto(server.url);
  await page.waitForFunction(() => window.framesDrawn > 0, null, { timeout: 30000 });
  return page;
}

const frames = (page) => page.evaluate(() => window.framesDrawn);

// The picture once frames drawn after everything asked of the page show the same
// thing twice over.
async function settledPicture(page) {
  let last = null;
  for (const deadline = Date.now() + 30000; Date.now() < deadline;) {
    const seen = await frames(page);
    await page.waitForFunction((n) => window.framesDrawn > n + 1, seen, { timeout: 30000 });
    const now = await canvasPixels(page);
    if (last && now.rgb.equals(last.rgb)) return now;
    last = now;
  }
  return last;
}

// Keys as a user types them: characters through the keyboard, special keys by name.
async function typeKeys(page, keys) {
  for (const k of keys) {
    if (k.text) await page.keyboard.type(k.text);
    else await page.keyboard.press(k.special);
  }
}

async function matchesLinux(page, reference) {
  const result = await matchesReference(reference, (await settledPicture(page)).png, 'renderer', `web-${reference}`);
  console.log(result.report);
  assert.ok(result.ok, result.report);
}

test('a 640 by 480 canvas under the title Quarnelle', async () => {
  const page = await openPage();
  assert.equal(await page.title(), 'Quarnelle');
  assert.equal(await page.locator('h1').textContent(), 'Quarnelle');
  assert.deepEqual(await page.locator('canvas').evaluate((c) => [c.width, c.height]), [640, 480]);
  await page.close();
});

// Each case: its keys typed, then the clock set to the picture's time.
for (const c of cases) {
  test(`draws the Linux build's picture: ${c.name}`, async () => {
    const page = await openPage();
    await typeKeys(page, c.keys);
    await page.clock.setFixedTime(start + c.ms);
    await matchesLinux(page, c.name);
    await page.close();
  });
}

// On a keyboard where Shift+2 types a double quote, the key code still says 2: the
// character typed counts, so the lattice grows (to 7, and "!!" takes it to 3).
test('keys act by the character typed, whatever the layout', async () => {
  const page = await openPage();
  await page.evaluate(() => {
    for (const type of ['keydown', 'keypress', 'keyup'])
      window.dispatchEvent(new KeyboardEvent(type, {
        key: '"', code: 'Digit2', keyCode: type === 'keypress' ? 34 : 50,
        charCode: type === 'keypress' ? 34 : 0, shiftKey: true, bubbles: true, cancelable: true,
      }));
  });
  const keys = cases.find((c) => c.name === 'keys');
  await typeKeys(page, [{ text: '!' }, ...keys.keys]);
  await page.clock.setFixedTime(start + keys.ms);
  await matchesLinux(page, 'keys');
  await page.close();
});

// Headless Chromium keeps every page visible, so the page is told it is hidden the
// way a browser tells it: document.hidden and a visibilitychange event.
test('a hidden page draws no frames, and draws again once shown', async () => {
  const page = await openPage();
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await page.waitForFunction(() => window.framesDrawn > 3);
  await setHidden(true);
  await page.waitForTimeout(500); // a frame already asked for may still come
  const hiddenAt = await frames(page);
  await page.waitForTimeout(2000);
  assert.equal(await frames(page), hiddenAt, 'frames drawn while hidden');
  await setHidden(false);
  await page.waitForFunction((n) => window.framesDrawn > n + 2, hiddenAt, { timeout: 10000 });
  await page.close();
});

test('no console errors on any page', () => {
  assert.deepEqual(consoleErrors, []);
});
