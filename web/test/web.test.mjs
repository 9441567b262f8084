// The web build in the browser set-ups of setups.json: Debian's Chromium (headless),
// Firefox ESR and WebKitGTK (each in a window on Xvfb), all drawing WebGL on Mesa's
// llvmpipe, and Chromium on SwiftShader. Each is held to the Linux build's pictures,
// with the spin's clock pinned: the scene, keys typed as characters, the clock moving
// on, a hidden page, a lost and restored context, and the screen's pixel density. Each
// engine is also started without WebGL, where the page must say why it cannot draw.
// Every test checks its own page's console.
// QUARNELLE_WEB_SETUP names the one set-up to run (its id; ctest runs each as
// Web.<id>); without it, all run.
// Needs QUARNELLE_WEB_PAGE (the built page's folder), QUARNELLE_SOURCE_DIR,
// QUARNELLE_COMPARE_PICTURES (the tests' picture judge), QUARNELLE_XKEYS (keys through
// the X server) and an X display for Firefox and WebKit.
import { after, afterEach, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { mkdir, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { setups, launchSetup, phone, openPage, closeLeftPages, canvasPixels, callsPerFrame,
  framesDrawn, framesAfter, pinClock, serve, until, deadline } from './browser.mjs';
import { narrowestViewport } from './webkit.mjs';
import { PNG } from 'pngjs';
import { fromPng, references, matchesReference } from './pictures.mjs';

const allCases = references(process.env.QUARNELLE_SOURCE_DIR);
const cases = allCases.filter((c) => !c.desktopOnly && c.scale === 1);
// The cases drawn at two device pixels to a CSS pixel, each against the Linux build's
// picture on a screen of scale 2.
const twiceCases = allCases.filter((c) => !c.desktopOnly && c.scale === 2)
  .map((twice) => ({ twice, c: cases.find((c) => `${c.name}-2x` === twice.name) }));
const keysCase = cases.find((c) => c.name === 'keys');
const [screenshotCase, laterCase] = ['screenshot', 'later'].map((name) => cases.find((c) => c.name === name));
const start = Date.parse('2026-01-01T00:00:00Z');
// A key the viewer takes and that changes nothing, so it draws a frame, also while
// paused (the space bar would press a focused button).
const keyThatChangesNothing = 'q';
const source = (path) => readFileSync(join(process.env.QUARNELLE_SOURCE_DIR, path), 'utf8');
// freeglut's upstream version, whose notice the page carries, as its source script names it.
const freeglutUpstream = source('scripts/freeglut-source').match(/^upstream=(\S+)$/m)[1];
// The page's key buttons, one for each of key_buttons.h's keys.
const keyButtonCount = source('web/key_buttons.h').match(/\{(?:'.'|0), (?:0|GLUT_KEY_\w+), "/g).length;
// The special keys the viewer takes, as a browser names them.
const viewerSpecialKeys = [...source('src/key_names.h').matchAll(/\{GLUT_KEY_\w+, "(\w+)"/g)].map((m) => m[1]);
const chosen = process.env.QUARNELLE_WEB_SETUP;
if (chosen && !setups.some((s) => s.id === chosen)) throw new Error(`no set-up ${chosen} in setups.json`);

// Closes the page and requires a console with nothing on it, but for the notes the
// browser itself gives of what the test did on purpose (allowed, as patterns), and for
// the traps of an engine known to break the page's wasm now and then (setups.json's
// knownFault), once the page is seen to have recovered from them.
async function closeClean(page, allowed = []) {
  const traps = page.knownFault ? page.messages.filter((m) => engineTrap.test(m)) : [];
  if (traps.length) await recovered(page, traps);
  const messages = page.messages.filter((m) => !traps.includes(m) &&
    ![...allowed, readPixelsStalled].some((pattern) => pattern.test(m)));
  await page.close();
  assert.deepEqual(messages, [], 'the console');
}

// Chromium's note, now and then, that the tests' own reading of the canvas waited for
// the GPU.
const readPixelsStalled = /^warning: .*GPU stall due to ReadPixels/;

// What the page logs when the engine's compiled wasm traps (JavaScriptCore's words for
// a bad load or indirect call, which a miscompiled one makes), and the traps let by in
// this run, printed at the end of each set-up.
const engineTrap = new RegExp('^error: Quarnelle: [\\w ]+ failed, and the page goes on: RuntimeError: ' +
  '(Out of bounds memory access|Out of bounds call_indirect|call_indirect to a null table entry|' +
  'call_indirect to a signature that does not match|Unreachable code should not be executed)');
let trapsLetBy = 0;

// The page goes on after the engine's traps: it has not stopped, and, paused, a frame
// drawn once the marker's geometry is built afresh (the style switched away and back)
// is the frame drawn before, byte for byte, whatever a trap left behind.
async function recovered(page, traps) {
  assert.equal(await page.locator('#status').isVisible(), false, `the page stopped after ${traps.join('; ')}`);
  const call = (name, type, arg) => page.evaluate(([n, t, a]) => Module.callViewer(n, null, [t], [a]), [name, type, arg]);
  if (!(await page.evaluate(() => Module.viewerState.paused))) await call('wasmSetPaused', 'number', 1);
  const before = await canvasPixels(page, () => call('wasmPressKey', 'string', keyThatChangesNothing));
  // Paused, each press draws one frame: the style's away, then the one back.
  const wire = await page.evaluate(() => Module.viewerState.style === 1);
  const drawn = await framesDrawn(page);
  await call('wasmPressKey', 'string', wire ? 'PageDown' : 'PageUp');
  await framesAfter(page, drawn);
  const rebuilt = await canvasPixels(page, () => call('wasmPressKey', 'string', wire ? 'PageUp' : 'PageDown'));
  if (!rebuilt.rgb.equals(before.rgb)) {
    const dir = join(dirname(process.env.QUARNELLE_COMPARE_PICTURES), 'pictures');
    await mkdir(dir, { recursive: true });
    for (const [name, picture] of [['before', before], ['rebuilt', rebuilt]])
      await writeFile(join(dir, `web-recovered-${name}.png`), picture.png);
    assert.fail(`the picture after ${traps.join('; ')} is not the one built afresh (${dir}/web-recovered-*.png)`);
  }
  trapsLetBy += traps.length;
  console.log(`the engine's known fault, recovered from: ${traps.join('; ')}`);
}

// The picture once two frames drawn after everything asked of the page show the
// same thing.
async function settledPicture(page) {
  let last = await canvasPixels(page);
  for (const end = Date.now() + deadline; Date.now() < end;) {
    const now = await canvasPixels(page);
    if (now.rgb.equals(last.rgb)) return now;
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

async function judged(picture, reference, tolerance, label) {
  const result = await matchesReference(reference, picture.png, tolerance, label);
  console.log(result.report);
  assert.ok(result.ok, result.report);
}

// The keys of a case as a user taps them: each on the button of its key, a shifted
// twin on its plain key's button.
const plainKey = { '!': '1', '"': '2', '_': '-', '=': '+' };
const buttonOf = (k) => `button[data-key="${k.special ?? plainKey[k.text] ?? k.text.toLowerCase()}"]`;

// The frame a key draws.
const keyFrame = (page, key) => canvasPixels(page, () => page.keyboard.type(key));

const stateText = (page) => page.locator('#state').textContent();

// The box of what a selector names, in CSS pixels of the viewport.
const boxOf = (page, selector) => page.evaluate((s) => {
  const r = document.querySelector(s).getBoundingClientRect();
  return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
}, selector);

// A drag over the canvas, its points in CSS pixels from the canvas's top left corner:
// by the mouse's main button, or by one finger through Chromium's touch emulation over
// DevTools. A path of one point is a click or a tap.
async function mouseDrag(page, path) {
  const canvas = await boxOf(page, 'canvas');
  await page.mouse.move(canvas.left + path[0][0], canvas.top + path[0][1]);
  await page.mouse.down();
  for (const [x, y] of path.slice(1)) await page.mouse.move(canvas.left + x, canvas.top + y);
  await page.mouse.up();
}
async function touchDrag(page, path) {
  const canvas = await boxOf(page, 'canvas');
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });
  const touch = (type, [x, y]) => cdp.send('Input.dispatchTouchEvent',
    { type, touchPoints: type === 'touchEnd' ? [] : [{ x: canvas.left + x, y: canvas.top + y }] });
  await touch('touchStart', path[0]);
  for (const p of path.slice(1)) await touch('touchMove', p);
  await touch('touchEnd', path.at(-1));
  await cdp.detach();
}

// The turn of a run of keys: the tilt (Up less Down) and the turn (Left less Right).
const turnOf = (keys) => keys.reduce(([tilt, turn], k) => [
  tilt + (k.special === 'ArrowUp') - (k.special === 'ArrowDown'),
  turn + (k.special === 'ArrowLeft') - (k.special === 'ArrowRight')], [0, 0]);
// Presses of the arrows that turn the lattice by this much more.
async function pressTurn(page, [tilt, turn]) {
  for (let i = 0; i < Math.abs(tilt); i++) await page.keyboard.press(tilt > 0 ? 'ArrowUp' : 'ArrowDown');
  for (let i = 0; i < Math.abs(turn); i++) await page.keyboard.press(turn > 0 ? 'ArrowLeft' : 'ArrowRight');
}

// Nothing changes for a stretch of time: no event marks that, so the test watches a
// fixed time, long enough for dozens of frames or repeats.
const watchFor = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
// The viewer state alone, without the credits colour and the clock, which move by
// themselves.
const viewerState = (page) => page.evaluate(() => {
  const { amount, radius, spacing, overhang, xRot, yRot, style } = Module.viewerState;
  return { amount, radius, spacing, overhang, xRot, yRot, style };
});

// The buffer a canvas should have for its CSS box on this screen, and the one it has:
// the box times the density, never less than the window the viewer asked for (its CSS
// size, as the page has it) and never more than four times that.
const buffers = (page) => page.evaluate(() => {
  const c = document.querySelector('canvas');
  const style = getComputedStyle(document.documentElement);
  const window = parseFloat(style.getPropertyValue('--window-width'));
  const [w, h] = style.getPropertyValue('--window-aspect').split('/').map(Number);
  const width = Math.min(Math.max(window, Math.round(c.getBoundingClientRect().width * devicePixelRatio)), 4 * window);
  return { expected: [width, Math.round(width * h / w)], actual: [c.width, c.height] };
});

// axe-core's violations of WCAG 2.0 to 2.2, A and AA, and of its best practices.
const axeScript = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
async function accessibilityViolations(page) {
  // As automation runs a script, which the page's policy does not refuse; a script
  // added to the page would be.
  const source = readFileSync(axeScript, 'utf8');
  await (page.runScript ? page.runScript(source) : page.evaluate(source));
  return page.evaluate(async () => {
    const tags = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'];
    const { violations } = await axe.run(document, { runOnly: { type: 'tag', values: tags } });
    return violations.map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target.join(' ')).join(', ')})`);
  });
}

// No frame comes while the page cannot draw. No event marks the absence of frames,
// so the test watches for a fixed time, long enough for dozens of them.
async function drawsNoFrames(page, why) {
  const before = await framesDrawn(page);
  await watchFor(2000);
  assert.equal(await framesDrawn(page), before, `frames drawn while ${why}`);
}

// Keys typed through the X server in the named layout, into the browser's window.
// Firefox takes a new layout a moment after the server does, and reads keys in the
// old one until then: "ü", on the key that gives "[" in the US layout and that the
// viewer ignores either way, is typed until the page gets it as "ü".
async function typeInLayout(page, layout, keys) {
  const xkeys = (typed) => execFileSync(process.env.QUARNELLE_XKEYS, ['Quarnelle', typed]);
  await page.evaluate(() => {
    window.charactersTyped = [];
    window.addEventListener('keypress', (e) => window.charactersTyped.push(e.key), true);
  });
  execFileSync('setxkbmap', [layout]);
  try {
    const taken = await until(async () => {
      xkeys('<udiaeresis>');
      return page.evaluate(() => window.charactersTyped.includes('ü'));
    });
    assert.ok(taken, `the browser never took the ${layout} layout`);
    xkeys(keys);
  } finally {
    execFileSync('setxkbmap', ['us']);
  }
}

// A suite with a browser of its own, started before its tests and closed after them.
function inBrowser(setup, tests) {
  describe(setup.name, () => {
    const browser = {};
    before(async () => Object.assign(browser, await launchSetup(setup)));
    afterEach(closeLeftPages);
    after(async () => {
      await browser.close?.();
      if (setup.knownFault) console.log(`${setup.name}: the engine's known fault recovered from ${trapsLetBy} times`);
    });
    tests(browser);
  });
}

function drawingTests(setup, browser) {
  const label = setup.name.toLowerCase().replace(/ on /, '-').replace(/ /g, '-');
  // The one way a picture is drawn and judged: a page of `within` (this set-up's
  // browser unless given), a case's keys typed (as the keyboard types them, unless
  // `type` types them), the clock set to the case's time, and the settled picture
  // judged against the case's reference (or `reference`) with the set-up's tolerance
  // (or `tolerance`), of the `size` given if any; the page closed with a clean console.
  async function drawsCase(c, { within = browser, type = (page) => typeKeys(page, c.keys), reference = c.name,
    tolerance = setup.tolerance, name = c.name, size } = {}) {
    const page = await openPage(within, { clock: start });
    await type(page);
    await pinClock(page, start + c.ms);
    const picture = await settledPicture(page);
    if (size) assert.deepEqual([picture.width, picture.height], size, 'the drawing buffer');
    await judged(picture, reference, tolerance, `web-${label}-${name}`);
    await closeClean(page);
  }

  test('a 640 by 480 canvas under the title Quarnelle', async () => {
    const page = await openPage(browser, { clock: start });
    assert.equal(await page.title(), 'Quarnelle');
    assert.equal(await page.locator('h1').textContent(), 'Quarnelle');
    assert.deepEqual(await page.locator('canvas').evaluate((c) => [c.width, c.height]), [640, 480]);
    assert.equal(await page.locator('#status').isVisible(), false);
    await closeClean(page);
  });

  // The licences of what the page holds, Quarnelle's and freeglut's, linked at its foot
  // and served beside it.
  test('the page links the licences it carries', async () => {
    const page = await openPage(browser, { clock: start });
    const licences = await page.evaluate(() => Promise.all([...document.querySelectorAll('footer a')].map(
      async (a) => ({ words: a.textContent, text: await (await fetch(a.href)).text() }))));
    assert.deepEqual(licences.map((l) => l.words), ['Quarnelle\'s (MIT)', 'freeglut\'s']);
    assert.match(licences[0].text, /Copyright \(c\) 2026 Quarnelle developers/);
    const version = freeglutUpstream.replace(/\./g, '\\.');
    assert.match(licences[1].text,
      new RegExp(`^freeglut ${version}, from Debian's source package freeglut ${version}-.*Pawel W\\. Olszta`, 's'));
    for (const l of licences) assert.match(l.text, /Permission is hereby granted/);
    await closeClean(page);
  });

  // Each case: its keys typed, then the clock set to the picture's time.
  for (const c of cases) {
    test(`draws the Linux build's picture: ${c.name}`, () => drawsCase(c));
  }

  // Markers are drawn by instancing: a frame takes the same few calls whatever the
  // lattice's size, where drawing each marker at once takes dozens a marker.
  test('a handful of WebGL calls a frame, whatever the lattice', async () => {
    const handful = 30;
    const lattices = [{ name: '1x1x1', keys: '11' }, { name: '5x5x5', keys: '' }, { name: '11x11x11', keys: '222' }];
    for (const lattice of lattices) {
      for (const style of ['PageDown', 'PageUp']) {
        const page = await openPage(browser, { clock: start });
        await page.keyboard.type(lattice.keys);
        await page.keyboard.press(style);
        await framesAfter(page, await framesDrawn(page), 4);
        const calls = await callsPerFrame(page);
        console.log(`${lattice.name}, ${style === 'PageUp' ? 'wire' : 'solid'}: ${calls} WebGL calls a frame`);
        assert.ok(calls <= handful, `${calls} WebGL calls a frame at ${lattice.name}`);
        await closeClean(page);
      }
    }
  });

  test('axe finds no accessibility fault, at the start and with the buttons in use', async () => {
    const page = await openPage(browser, { clock: start });
    assert.deepEqual(await accessibilityViolations(page), [], 'at the start');
    for (const k of keysCase.keys) await page.click(buttonOf(k));
    await page.click('#pause');
    assert.deepEqual(await accessibilityViolations(page), [], 'with the buttons in use');
    await closeClean(page);
  });

  // The live region says the state after each key, the keys case's here.
  test('after the keys, the page says the state in words', async () => {
    const page = await openPage(browser, { clock: start });
    await typeKeys(page, keysCase.keys);
    assert.equal(await stateText(page), '3 spheres along each edge, radius 0.6, spacing 3.4, arrows reaching 0.2 ' +
      'beyond the spheres, solid spheres, turned 4° and tilted 2°.');
    await closeClean(page);
  });

  // What a screen reader announces as a button's shortcut is the key that button
  // types: pressed from the start, and from a state where Page Down and Home act too,
  // the button and its shortcut on the keyboard leave the same state.
  test('each key button types the key its shortcut names', async () => {
    const page = await openPage(browser, { clock: start });
    const buttons = await page.evaluate(() => [...document.querySelectorAll('#keys button')]
      .map((b) => ({ key: b.dataset.key, shortcut: b.getAttribute('aria-keyshortcuts') })));
    assert.equal(buttons.length, keyButtonCount, 'buttons for the viewer\'s keys');
    const onKeyboard = { Plus: '+' };
    const from = async (prepare, press) => {
      await page.keyboard.press('Home');
      for (const k of prepare) await page.keyboard.press(k);
      await press();
      return viewerState(page);
    };
    for (const { key, shortcut } of buttons) {
      for (const prepare of [[], ['PageUp', 'ArrowLeft']]) {
        const tapped = await from(prepare, () => page.click(`button[data-key="${key}"]`));
        const typed = await from(prepare, () => page.keyboard.press(onKeyboard[shortcut] ?? shortcut));
        assert.deepEqual(tapped, typed, `the button ${key}, whose shortcut is ${shortcut}`);
      }
    }
    await closeClean(page);
  });

  test('on a phone: the keys tapped on the buttons draw the same picture, and nothing scrolls sideways', async () => {
    const handheld = await phone(setup, browser);
    try {
      const page = await openPage(handheld, { clock: start });
      const layout = await page.evaluate(() => [innerWidth, document.documentElement.scrollWidth]);
      assert.deepEqual(layout, [handheld.viewport.width, handheld.viewport.width], 'the viewport and the width of the page');
      const small = await page.evaluate(() => [...document.querySelectorAll('button')]
        .map((b) => b.getBoundingClientRect()).filter((r) => r.width < 44 || r.height < 44).length);
      assert.equal(small, 0, 'buttons smaller than 44 by 44 CSS pixels');
      const { expected, actual } = await buffers(page);
      assert.deepEqual(actual, expected, 'the canvas\'s buffer for its CSS box on this screen');
      for (const k of keysCase.keys) await handheld.press(page, buttonOf(k));
      await pinClock(page, start + keysCase.ms);
      // Where the phone has more device pixels than the program's 640 by 480 (three to
      // each of the canvas's CSS pixels, of which a program's pixel has 0.56), the
      // picture drawn at that scale is judged reduced, its credits line at that scale.
      const tolerance = actual[0] === 640 ? setup.tolerance : 'density';
      await judged(await settledPicture(page), 'keys', tolerance, `web-${label}-phone-keys`);
      await closeClean(page);
    } finally {
      await handheld.close();
    }
  });

  // At two device pixels to a CSS pixel the buffer is twice the canvas, and it draws
  // what the Linux build draws on a screen of scale 2, within the set-up's tolerance
  // there, its credits line exactly, each pixel of the font a square of 2 by 2. The wire
  // frame too: its lines are one device pixel wide in both.
  test('at density 2, a buffer twice the window\'s size that draws the Linux build\'s pictures at scale 2', async () => {
    const dense = await launchSetup(setup, { density: 2 });
    try {
      for (const { twice, c } of twiceCases) {
        await drawsCase(c, { within: dense, reference: twice.name, tolerance: setup.toleranceAt2x,
          name: `density-2-${c.name}`, size: [twice.width, twice.height] });
      }
    } finally {
      await dense.close();
    }
  });

  // A page zoomed, or its window moved to a denser screen; a phone turned from portrait
  // to landscape, or a window made narrower, with the density as it was; a screen
  // denser than the buffer's cap: the buffer follows, and the next frame is drawn at
  // its size. Only Chromium's driver changes a running page's density and width
  // (DevTools' Emulation domain); headless, it reports a change of density to the
  // page's resize event and media queries only with the window's width changed too.
  if (setup.chromium) {
    test('the buffer follows the canvas\'s box and the density while the page runs', async () => {
      const page = await openPage(browser, { clock: start });
      const cdp = await page.context().newCDPSession(page);
      const changes = [
        { width: 790, deviceScaleFactor: 2, buffer: [1280, 960] }, // denser
        { width: 500, deviceScaleFactor: 2, buffer: [906, 680] }, // narrower, as dense: a box of 453
        { width: 780, deviceScaleFactor: 5, buffer: [2560, 1920] }, // denser than the cap
      ];
      for (const { width, deviceScaleFactor, buffer } of changes) {
        await cdp.send('Emulation.setDeviceMetricsOverride', { width, height: 700, deviceScaleFactor, mobile: false });
        await page.waitForFunction((w) => document.querySelector('canvas').width === w, buffer[0]);
        const { expected, actual } = await buffers(page);
        assert.deepEqual(actual, buffer, `the buffer, ${width} CSS pixels wide at density ${deviceScaleFactor}`);
        assert.deepEqual(actual, expected);
        const next = await canvasPixels(page);
        assert.deepEqual([next.width, next.height], buffer, 'the frame after the change');
      }
      await cdp.send('Emulation.clearDeviceMetricsOverride');
      await closeClean(page);
    });
  }

  // From the keyboard alone: Tab reaches every button, with a focus that shows, and
  // Enter or the space bar presses it.
  test('every button is reached with Tab and pressed from the keyboard', async () => {
    const page = await openPage(browser, { clock: start });
    const buttons = await page.evaluate(() => document.querySelectorAll('button').length);
    const reached = new Set();
    for (let i = 0; i < buttons; i++) {
      await page.keyboard.press('Tab');
      const focused = await page.evaluate(() => {
        const e = document.activeElement;
        return { id: e.dataset.key ?? e.id, outline: getComputedStyle(e).outlineStyle };
      });
      assert.notEqual(focused.outline, 'none', `no focus shows on ${focused.id}`);
      reached.add(focused.id);
    }
    assert.equal(reached.size, buttons, `reached ${[...reached].join(' ')}`);
    await page.locator('button[data-key="2"]').evaluate((e) => e.focus());
    await page.keyboard.press('Enter');
    await page.locator('button[data-key="x"]').evaluate((e) => e.focus());
    await page.keyboard.press(' ');
    assert.match(await stateText(page), /^7 spheres along each edge, radius 0.7, spacing 3.8,/);
    await closeClean(page);
  });

  // Pause holds the spin's clock and the credits colour: a frame a key draws while
  // paused shows the same picture however far the clock has moved on, and keys still
  // act. Play goes on from where the spin stopped, not from where the clock has got to:
  // paused at the start picture's time, five seconds pass, and after Play the start
  // picture again, then the later picture once the clock moves on by their difference.
  test('pause holds what moves by itself, keys still act, and play goes on from where it stopped', async () => {
    const pausedAt = start + screenshotCase.ms;
    const page = await openPage(browser, { clock: start });
    await pinClock(page, pausedAt);
    await page.click('#pause');
    assert.equal(await page.locator('#pause').textContent(), 'Play');
    const held = await keyFrame(page, keyThatChangesNothing);
    await pinClock(page, pausedAt + 5000);
    assert.ok((await keyFrame(page, keyThatChangesNothing)).rgb.equals(held.rgb), 'the picture moved while paused');
    const wider = await keyFrame(page, 'x');
    assert.ok(!wider.rgb.equals(held.rgb), 'a key changed nothing while paused');
    assert.match(await stateText(page), /spacing 3.8,/);
    await canvasPixels(page, () => page.keyboard.press('Home'));
    const played = await canvasPixels(page, () => page.click('#pause'));
    assert.equal(await page.locator('#pause').textContent(), 'Pause');
    await judged(played, screenshotCase.name, setup.tolerance, `web-${label}-played`);
    await pinClock(page, pausedAt + 5000 + laterCase.ms - screenshotCase.ms);
    await judged(await settledPicture(page), laterCase.name, setup.tolerance, `web-${label}-played-later`);
    await closeClean(page);
  });

  // Keys act by the character typed, whatever the layout: on a keyboard where Shift+2
  // types a double quote, the key code still says 2, and the lattice grows (to 7, and
  // "!" takes it back); in Firefox, real key presses through the X server in a German
  // layout, where " is Shift+2, Z and Y trade places and = is Shift+0.
  const layouts = [
    ['whatever the layout', async (page) => {
      await page.evaluate(() => {
        for (const type of ['keydown', 'keypress', 'keyup'])
          window.dispatchEvent(new KeyboardEvent(type, {
            key: '"', code: 'Digit2', keyCode: type === 'keypress' ? 34 : 50,
            charCode: type === 'keypress' ? 34 : 0, shiftKey: true, bubbles: true, cancelable: true,
          }));
      });
      await typeKeys(page, [{ text: '!' }, ...keysCase.keys]);
    }],
    ...(setup.firefox ? [['on a German X keyboard',
      (page) => typeInLayout(page, 'de', '"!' + keysCase.keys.map((k) => k.written).join(''))]] : []),
  ];
  for (const [layout, type] of layouts)
    test(`keys act by the character typed, ${layout}`, () => drawsCase(keysCase, { type }));

  test('a hidden page draws no frames, and draws again once shown', async () => {
    const page = await openPage(browser, { clock: start });
    await framesAfter(page, 0, 4);
    const show = await browser.hide(page);
    await page.waitForFunction(() => document.visibilityState === 'hidden');
    // A key asks for a frame, which the browser may still run: it draws nothing.
    await page.evaluate(() => window.dispatchEvent(new KeyboardEvent('keypress', { key: ' ', charCode: 32 })));
    await drawsNoFrames(page, 'hidden');
    const hiddenAt = await framesDrawn(page);
    await show();
    await framesAfter(page, hiddenAt, 3);
    await closeClean(page);
  });

  // A GPU reset or a driver update loses the context; WEBGL_lose_context does the
  // same on purpose. While it is lost the page draws nothing and says so; once it is
  // restored the page draws the picture again by itself, paused or not, and goes on in
  // place, without loading again: every key so far, the same clock, and the pause as
  // it was, however far the clock moved on meanwhile.
  for (const paused of [false, true]) {
    test(`a lost context stops the frames and says so; restored in place, the same scene${paused ? ', paused' : ''}`, async () => {
      const page = await openPage(browser, { clock: start });
      await typeKeys(page, keysCase.keys);
      await pinClock(page, start + keysCase.ms);
      await settledPicture(page);
      if (paused) await page.click('#pause');
      await page.evaluate(() => {
        window.loadedOnce = true;
        window.loseContext = document.querySelector('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
        window.loseContext.loseContext();
      });
      await page.locator('#status').waitFor({ state: 'visible' });
      assert.match(await page.locator('#status').textContent(), /lost/);
      await drawsNoFrames(page, 'the context was lost');
      if (paused) await pinClock(page, start + keysCase.ms + 1000);
      const restored = await canvasPixels(page, () => page.evaluate(() => window.loseContext.restoreContext()));
      assert.equal(await page.evaluate(() => window.loadedOnce), true, 'the page loaded again');
      assert.equal(await page.locator('#status').isVisible(), false);
      assert.equal(await page.locator('#pause').textContent(), paused ? 'Play' : 'Pause');
      await judged(restored, keysCase.name, setup.tolerance, `web-${label}-restored${paused ? '-paused' : ''}`);
      await closeClean(page, [lostOnPurpose]);
    });
  }

  // A call into the page's code that throws part way, as WebKitGTK's wasm compiler makes
  // one now and then (docs/web.md): put in on purpose by a function the page's code
  // calls, made to throw once (a wasm trap, or a JavaScript error): Date.now, which
  // GLUT's clock reads at each marker; WebGL's drawArrays, which draws the credits
  // line's squares as its projection is popped; vertexAttribDivisor, which the marker's
  // rebuild calls; the page's hook for the state in words, which each key and the end
  // of a drag call; the canvas's box, which a change of the window reads. The page logs
  // one error naming the call, and the next frames draw the case's picture.
  const putFaults = [
    { where: 'inside a frame, among the markers', on: 'Date', method: 'now', after: 10, trap: true,
      call: 'a frame', c: screenshotCase },
    { where: 'inside the credits line, between its push and its pop', on: 'WebGL', method: 'drawArrays',
      call: 'a frame', c: screenshotCase },
    { where: 'inside the marker\'s rebuild', on: 'WebGL', method: 'vertexAttribDivisor', trap: true,
      call: 'a frame', c: keysCase },
    { where: 'in a key\'s handler', on: 'Module', method: 'onStateChanged', call: 'a key', c: keysCase },
    { where: 'in the pointer\'s handler', on: 'Module', method: 'onStateChanged', call: 'the pointer', c: keysCase,
      type: async (page) => {
        await typeKeys(page, keysCase.keys.filter((k) => k.text));
        const [tilt, turn] = turnOf(keysCase.keys);
        await putFault(page, { on: 'Module', method: 'onStateChanged' });
        await mouseDrag(page, [[300, 200], [332, 200]]); // 9 degrees to the left
        await pressTurn(page, [tilt, turn - 9]);
      } },
    { where: 'in the window\'s handler', on: 'canvas', method: 'getBoundingClientRect', call: 'a change of the window',
      c: screenshotCase, type: (page) => page.evaluate(() => dispatchEvent(new Event('resize'))) },
    // Paused, no frame comes by itself: the one after the fault is the page's own doing.
    { where: 'inside a paused page\'s frame', on: 'WebGL', method: 'drawArrays', call: 'a frame', c: screenshotCase,
      paused: true },
  ];
  for (const f of putFaults) {
    test(`a fault put in ${f.where}: one error, and the next frames draw the picture`, async () => {
      const page = await openPage(browser, { clock: start });
      // Where the wasm stack stands between calls; a fault leaves it deeper unless put back.
      const stackAtRest = () => page.evaluate(() => Module.stackSave());
      const rest = await stackAtRest();
      let picture;
      if (f.paused) {
        await pinClock(page, start + f.c.ms);
        await settledPicture(page);
        await page.click('#pause');
        await page.waitForFunction(() => window.framesPending === 0); // the pause's own frame drawn
        await putFault(page, f);
        // The frame after the one that fails.
        picture = await canvasPixels(page, () => page.keyboard.type(keyThatChangesNothing), 1);
      } else {
        if (f.type) {
          if (f.on !== 'Module') await putFault(page, f);
          await f.type(page);
        } else {
          await putFault(page, f);
          await typeKeys(page, f.c.keys);
        }
        await pinClock(page, start + f.c.ms);
        picture = await settledPicture(page);
      }
      await judged(picture, f.c.name, setup.tolerance, `web-${label}-fault-${f.paused ? 'paused' : f.method}`);
      assert.equal(await page.evaluate(() => window.faultsPut), 1, 'faults put in');
      assert.equal(await stackAtRest(), rest, 'the wasm stack pointer between calls');
      const error = `${f.trap ? 'RuntimeError' : 'Error'}: ${faultPutIn}`;
      await heard(page, 1);
      assert.deepEqual(page.messages, [`error: Quarnelle: ${f.call} failed, and the page goes on: ${error}`]);
      await page.close();
    });
  }

  // Where the engine is known to trap now and then, its trap is let by once the page is
  // seen to have recovered, and not where the page stopped.
  if (setup.knownFault) {
    test('the engine\'s known trap is let by once the page recovers, and not where it stopped', async () => {
      const engines = (message) => ({ on: 'Date', method: 'now', after: 10, trap: true, words: message });
      const page = await openPage(browser, { clock: start });
      await putFault(page, engines('Out of bounds memory access'));
      await page.waitForFunction(() => window.faultsPut === 1);
      await heard(page, 1); // WebKit's console comes back through the tests' server
      const letBy = trapsLetBy;
      await closeClean(page);
      assert.equal(trapsLetBy, letBy + 1, 'traps let by');
      const stopped = await openPage(browser, { clock: start });
      await putFault(stopped, { ...engines('Out of bounds memory access'), times: 1e9 });
      await stopped.locator('#status').waitFor({ state: 'visible' });
      await heard(stopped, 3);
      await assert.rejects(closeClean(stopped), /the page stopped/);
    });
  }

  // Past a few in a row, the page stops, and says so once, with the error: the canvas and
  // its buttons give way to the words, and no frame is asked for after them.
  test('a fault in every frame: after a few the page stops, and says so once', async () => {
    const page = await openPage(browser, { clock: start });
    await putFault(page, { on: 'Date', method: 'now', times: 1e9, trap: true });
    await page.locator('#status').waitFor({ state: 'visible' });
    assert.match(await page.locator('#status').textContent(),
      new RegExp(`stopped: this browser could not run it \\(RuntimeError: ${faultPutIn}\\)\\. Try another browser`));
    assert.equal(await page.locator('canvas').isVisible(), false, 'the canvas shows');
    assert.equal(await page.locator('#controls').isVisible(), false, 'the buttons show');
    const asked = await page.evaluate(() => window.framesAsked);
    await watchFor(2000);
    assert.equal(await page.evaluate(() => window.framesAsked), asked, 'frames asked for after the page stopped');
    await heard(page, 3);
    const goesOn = `error: Quarnelle: a frame failed, and the page goes on: RuntimeError: ${faultPutIn}`;
    assert.deepEqual(page.messages, [goesOn, goesOn,
      `error: Quarnelle: a frame failed again, and the page stops: RuntimeError: ${faultPutIn}`]);
    await page.close();
  });

  // The special keys the viewer takes, with Ctrl, Alt or Meta, are the browser's (the
  // next and previous tab, back and forward): the viewer leaves them be, and leaves the
  // browser its default. Dispatched in the page, so that no browser acts on them.
  test('the viewer\'s special keys with Ctrl, Alt or Meta are left to the browser', async () => {
    const page = await openPage(browser, { clock: start });
    const pressed = (key, modifier) => page.evaluate(([k, m]) => {
      const e = new KeyboardEvent('keydown', { key: k, [`${m}Key`]: true, bubbles: true, cancelable: true });
      window.dispatchEvent(e);
      return e.defaultPrevented;
    }, [key, modifier]);
    const before = await viewerState(page);
    for (const key of viewerSpecialKeys) {
      for (const modifier of ['ctrl', 'alt', 'meta'])
        assert.equal(await pressed(key, modifier), false, `${modifier}+${key} was taken from the browser`);
    }
    assert.deepEqual(await viewerState(page), before, 'a key with a modifier changed the viewer');
    assert.equal(await pressed('ArrowLeft', 'shift'), true, 'Shift+ArrowLeft is not the viewer\'s');
    assert.notDeepEqual(await viewerState(page), before, 'Shift+ArrowLeft did not turn the lattice');
    await closeClean(page);
  });

  // On a page taller than its window, the keys the viewer takes act and scroll
  // nothing: on a phone or a small window the picture would slide away at each key.
  test('the viewer\'s keys scroll nothing, on a page that can scroll', async () => {
    const page = await openPage(browser, { clock: start,
      prepare: (p) => p.setViewportSize({ width: Math.max(800, setup.webkit ? narrowestViewport : 0), height: 400 }) });
    await page.locator('canvas').evaluate((c) => c.focus());
    const scroll = () => page.evaluate(() => [scrollX, scrollY]);
    await page.evaluate(() => scrollTo(0, 120));
    await page.waitForFunction(() => scrollY === 120);
    const before = await viewerState(page);
    for (const key of [...viewerSpecialKeys, 'PageUp']) {
      await page.keyboard.press(key);
      assert.deepEqual(await scroll(), [0, 120], `${key} scrolled the page`);
    }
    await page.keyboard.type('zx');
    assert.deepEqual(await scroll(), [0, 120], 'a character key scrolled the page');
    assert.notDeepEqual(await viewerState(page), before, 'the keys did not act');
    await closeClean(page);
  });

  // The canvas has its box from the first paint, so that nothing below it moves as the
  // viewer starts: at a phone's width and a desktop's, its box as the document is
  // parsed, and the heading below it, are where they are once a frame is drawn.
  test('the canvas and what follows it stand still as the viewer starts', async () => {
    for (const width of [390, 1000]) {
      const viewport = { width: Math.max(width, setup.webkit ? narrowestViewport : 0), height: 800 };
      const page = await openPage(browser, { clock: start, prepare: async (p) => {
        await p.setViewportSize(viewport);
        await p.addInitScript(() => document.addEventListener('DOMContentLoaded', () => {
          window.boxesAtParse = ['canvas', 'h2'].map((s) => document.querySelector(s).getBoundingClientRect().toJSON());
        }));
      } });
      const boxes = await page.evaluate(() => ({ parsed: window.boxesAtParse,
        drawn: ['canvas', 'h2'].map((s) => document.querySelector(s).getBoundingClientRect().toJSON()) }));
      assert.deepEqual(boxes.drawn, boxes.parsed, `the boxes of the canvas and the heading, ${viewport.width} wide`);
      assert.ok(boxes.parsed[0].width > 0, `the canvas had no box as the document was parsed, ${viewport.width} wide`);
      await closeClean(page);
    }
  });

  // A drag turns the lattice, its near side after the pointer: 9 degrees for 32 of the
  // viewer's pixels, which are CSS pixels here (the canvas has the window's 640 by 480);
  // a click or a tap turns nothing. Each case types the keys case's characters, drags,
  // then presses the arrows that bring the turn to the keys case's, and must draw its
  // picture. The drag leaves the canvas and ends outside: it goes on until it ends. The
  // state is said once, as a drag that turned the lattice ends.
  // Out past the canvas's right edge, and let go there: 384 pixels right and 32 down.
  const outOfTheCanvas = [[300, 200], [360, 200], [684, 232]];
  const dragCases = [
    { name: 'a mouse drag', drag: mouseDrag, path: outOfTheCanvas, turn: [9, 108] },
    { name: 'a click', drag: mouseDrag, path: [[300, 200]], turn: [0, 0] },
    ...(setup.chromium ? [
      { name: 'a touch drag', drag: touchDrag, path: outOfTheCanvas, turn: [9, 108] },
      { name: 'a tap', drag: touchDrag, path: [[300, 200]], turn: [0, 0] },
    ] : []),
  ];
  for (const { name, drag, path, turn } of dragCases) {
    test(`${name}, then the arrows: the picture of the keys that turn as far`, () => drawsCase(keysCase, {
      name: `drag-${name.replace(/ /g, '-')}`,
      type: async (page) => {
        await typeKeys(page, keysCase.keys.filter((k) => k.text));
        // Each time the words are said: each text the live region is given.
        await page.evaluate(() => {
          window.stateSaid = [];
          new MutationObserver((records) => {
            for (const r of records) for (const n of r.addedNodes) window.stateSaid.push(n.textContent);
          }).observe(document.querySelector('#state'), { childList: true });
        });
        await drag(page, path);
        const [tilt, around] = turnOf(keysCase.keys);
        // Keys act in order after the pointer's events: once the state says the arrows'
        // last press, it has said the drag's.
        await pressTurn(page, [tilt - turn[0], around - turn[1]]);
        await page.waitForFunction((words) => window.stateSaid.at(-1)?.includes(words),
          `turned ${around}° and tilted ${tilt}°`);
        const said = await page.evaluate(() => window.stateSaid);
        const arrows = Math.abs(tilt - turn[0]) + Math.abs(around - turn[1]);
        assert.equal(said.length, arrows + (turn[0] || turn[1] ? 1 : 0), said.join('\n'));
        if (turn[0] || turn[1]) assert.match(said[0], new RegExp(`turned ${turn[1]}° and tilted ${turn[0]}°`));
      },
    }));
  }

  // A held button acts again and again, as a held key does, until it is let go or left;
  // a click acts once.
  test('a held button repeats until it is let go or left, and a click acts once', async () => {
    const page = await openPage(browser, { clock: start });
    const turned = () => page.evaluate(() => Module.viewerState.yRot);
    const left = 'button[data-key="ArrowLeft"]';
    await page.locator(left).evaluate((b) => b.scrollIntoView({ block: 'center' }));
    const button = await boxOf(page, left);
    await page.mouse.move(button.left + button.width / 2, button.top + button.height / 2);
    await page.mouse.down();
    await page.waitForFunction(() => Module.viewerState.yRot >= 5);
    await page.mouse.up();
    const letGo = await turned();
    await watchFor(1000);
    assert.equal(await turned(), letGo, 'it went on after it was let go');
    await page.mouse.move(button.left + button.width / 2, button.top + button.height / 2);
    await page.mouse.down();
    await page.waitForFunction((from) => Module.viewerState.yRot >= from + 5, letGo);
    await page.mouse.move(button.left - 4, button.top - 4);
    const leftAt = await turned();
    await watchFor(1000);
    assert.equal(await turned(), leftAt, 'it went on after the pointer left it');
    await page.mouse.up();
    await page.click(left);
    assert.equal(await turned(), leftAt + 1, 'a click');
    console.log(`held: ${letGo} presses, then ${leftAt - letGo} more`);
    await closeClean(page);
  });

  // A canvas scrolled out of view draws nothing and asks for no frames, as a hidden page;
  // scrolled back, it draws at once.
  test('a canvas out of view asks for no frames, and draws again in view', async () => {
    // Upright, so that the page scrolls past the picture rather than keeping it beside.
    const page = await openPage(browser, { clock: start,
      prepare: (p) => p.setViewportSize({ width: narrowestViewport, height: 500 }) });
    // The page's observer was made before the test's, and hears the change first.
    const scrolled = (to) => page.evaluate(([y, ms]) => new Promise((resolve, reject) => {
      const observer = new IntersectionObserver((entries) => {
        if (entries.at(-1).isIntersecting === (y === 0)) {
          observer.disconnect();
          resolve();
        }
      });
      observer.observe(document.querySelector('canvas'));
      scrollTo(0, y);
      setTimeout(() => reject(new Error(`the canvas never went ${y ? 'out of' : 'into'} view`)), ms);
    }), [to, deadline]);
    const canvas = await boxOf(page, 'canvas');
    await scrolled(Math.ceil(canvas.bottom) + 10);
    const asked = await page.evaluate(() => window.framesAsked);
    const drawn = await framesDrawn(page);
    await page.keyboard.type('x');
    await drawsNoFrames(page, 'out of view');
    const askedOut = await page.evaluate(() => window.framesAsked) - asked;
    console.log(`frames asked for out of view, over 2 s: ${askedOut}`);
    assert.equal(askedOut, 0, 'frames asked for out of view');
    assert.equal(await framesDrawn(page), drawn, 'frames drawn out of view, the key\'s among them');
    await scrolled(0);
    await framesAfter(page, drawn, 3);
    await closeClean(page);
  });

  // For a visitor whom motion makes ill (prefers-reduced-motion: reduce, as the system's
  // setting gives it), the page starts paused and says so; Play starts the spin.
  test('asked for reduced motion, the page starts paused and says so, and Play starts it', async () => {
    const calm = await launchSetup(setup, { reducedMotion: true });
    try {
      const page = await openPage(calm, { clock: start });
      assert.equal(await page.locator('#pause').textContent(), 'Play');
      assert.match(await stateText(page), /Paused, since this device asks for less motion/);
      const held = await keyFrame(page, keyThatChangesNothing);
      await pinClock(page, start + screenshotCase.ms);
      assert.ok((await keyFrame(page, keyThatChangesNothing)).rgb.equals(held.rgb), 'it spun');
      await page.click('#pause');
      assert.equal(await page.locator('#pause').textContent(), 'Pause');
      await pinClock(page, start + 2 * screenshotCase.ms);
      await judged(await settledPicture(page), screenshotCase.name, setup.tolerance, `web-${label}-reduced-motion`);
      await closeClean(page);
    } finally {
      await calm.close();
    }
  });

  // On a phone held upright the picture and the state in words are both in the first
  // screen; on its side the whole picture is in view, the controls beside it. With touch,
  // no button's words name a key the phone lacks.
  test('on a phone, upright and on its side, the picture is whole in view with the state', async () => {
    for (const landscape of [false, true]) {
      const handheld = await phone(setup, browser, { landscape });
      try {
        const page = await openPage(handheld, { clock: start });
        const [width, height] = await page.evaluate(() => [innerWidth, innerHeight]);
        const [canvas, state, controls] = [await boxOf(page, 'canvas'), await boxOf(page, '#state'), await boxOf(page, '#controls')];
        const where = `${landscape ? 'on its side' : 'upright'}, ${width} by ${height}`;
        console.log(`${where}: canvas ${JSON.stringify(canvas)}, state ${JSON.stringify(state)}`);
        assert.ok(canvas.left >= 0 && canvas.top >= 0 && canvas.right <= width && canvas.bottom <= height, `the canvas, ${where}`);
        assert.ok(state.bottom <= height, `the state in words, ${where}`);
        if (landscape) assert.ok(controls.left >= canvas.right, `the controls beside the picture, ${where}`);
        if (handheld.touch) {
          const words = await page.evaluate(() => [...document.querySelectorAll('button')].map((b) => b.innerText).join(' | '));
          assert.doesNotMatch(words, /Page Up|Page Down|Home/, 'a key the phone lacks');
        }
        await closeClean(page);
      } finally {
        await handheld.close();
      }
    }
  });

  // Full screen where the browser offers it, and no button where it does not (an iPhone).
  test('a full-screen button where the browser has full screen, and none where it has not', async () => {
    const page = await openPage(browser, { clock: start });
    const offered = await page.evaluate(() => document.fullscreenEnabled);
    assert.equal(await page.locator('#fullscreen').isVisible(), offered);
    if (offered) {
      // The button's words follow once the browser says it has gone in or out.
      const inFullScreen = (full) => page.waitForFunction((f) => (document.fullscreenElement !== null) === f &&
        document.querySelector('#fullscreen').textContent === (f ? 'Leave full screen' : 'Full screen'), full);
      await page.click('#fullscreen');
      await inFullScreen(true);
      await page.click('#fullscreen');
      await inFullScreen(false);
    }
    console.log(`full screen offered: ${offered}`);
    await closeClean(page);
    const without = await openPage(browser, { clock: start, prepare: (p) => p.addInitScript(() => {
      Object.defineProperty(Document.prototype, 'fullscreenEnabled', { configurable: true, get: () => undefined });
    }) });
    assert.equal(await without.locator('#fullscreen').isVisible(), false, 'a button without full screen');
    await closeClean(without);
  });
}

// Until the page's console has said as many things: what WebKit's page writes comes back
// a moment later, through the tests' server.
async function heard(page, messages) {
  assert.ok(await until(() => page.messages.length >= messages), `the console: ${page.messages.join('; ')}`);
}

// Makes a function that the page's code calls throw, from its call `after` on, `times`
// times: a method of Date, of WebGL 2's contexts, of the page's Module or of the canvas.
// A trap is thrown as the engine throws one, a WebAssembly.RuntimeError; else an Error.
// The page counts them in window.faultsPut.
const faultPutIn = 'a fault put in on purpose';
const putFault = (page, { on, method, after = 0, times = 1, trap = false, words = faultPutIn }) => page.evaluate(([o, m, a, t, trapped, words]) => {
  const target = { Date, WebGL: WebGL2RenderingContext.prototype, Module, canvas: document.querySelector('canvas') }[o];
  const real = target[m];
  let calls = 0;
  window.faultsPut = 0;
  target[m] = function (...args) {
    if (calls++ >= a && window.faultsPut < t) {
      window.faultsPut++;
      throw trapped ? new WebAssembly.RuntimeError(words) : new Error(words);
    }
    return real.apply(this, args);
  };
}, [on, method, after, times, trap, words]);

// The browser's own note that the test lost the context on purpose.
const lostOnPurpose = /^warning: .*WebGL context was lost\.$/;

// Where the page cannot draw, it says why in place of the canvas and its buttons, with
// one error on the console, and draws nothing: a browser without WebGL (as it has it
// turned off, or without even its interfaces) or with WebGL 1 alone, a WebGL call that
// fails as the viewer starts, and a shader the driver rejects, as the viewer starts or
// once a lost context is restored. Each row: what, whether the set-up has WebGL, a
// script before the page's own, what to do once the page has drawn (giving back the
// frames drawn until then), the words, the error, and the other messages allowed.
const turnItOn = /needs WebGL 2.*hardware acceleration/s;
const couldNotDraw = /could not start drawing with WebGL.*hardware acceleration/s;
const noWebGL2 = /^error: Quarnelle: no WebGL 2 in this browser; the page says how to turn it on\.$/;
// Firefox notes once that its WebGL is off.
const firefoxWebGLOff = /Failed to create WebGL context: WebGL is currently disabled/;
const rejectShaders = () => {
  const shaderSource = WebGL2RenderingContext.prototype.shaderSource;
  WebGL2RenderingContext.prototype.shaderSource = function (shader, source) {
    shaderSource.call(this, shader, `${source}\nnot GLSL at all;\n`);
  };
};
const rejected = /^error: Quarnelle: the graphics driver rejected a shader: \S.*$/s;
// Firefox notes that it cannot link a program whose shader did not compile.
const firefoxLinkFailed = /WebGL warning: linkProgram: Must have a compiled vertex shader attached/;
const cannotDraw = [
  { what: 'without WebGL, as the browser has it', webgl: false, words: turnItOn, error: noWebGL2, allowed: [firefoxWebGLOff] },
  { what: 'without even WebGL\'s interfaces', webgl: false, prepare: () => {
    delete window.WebGLRenderingContext;
    delete window.WebGL2RenderingContext;
  }, words: turnItOn, error: noWebGL2, allowed: [firefoxWebGLOff] },
  { what: 'a browser with WebGL 1 alone', webgl: true, prepare: () => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
      return type === 'webgl2' ? null : getContext.call(this, type, ...rest);
    };
  }, words: turnItOn, error: noWebGL2 },
  { what: 'a WebGL call that fails as the viewer starts', webgl: true, prepare: () => {
    WebGL2RenderingContext.prototype.getExtension = () => {
      throw new Error('the graphics driver failed');
    };
  }, words: couldNotDraw, error: /^error: Quarnelle: WebGL failed as the viewer started: .*the graphics driver failed$/ },
  { what: 'a shader the driver rejects as the viewer starts', webgl: true, prepare: rejectShaders, words: couldNotDraw,
    error: rejected, allowed: [firefoxLinkFailed] },
  { what: 'a shader the driver rejects once a lost context is restored', webgl: true, frames: 1,
    then: async (page) => {
      await page.evaluate(rejectShaders);
      await page.evaluate(() => {
        window.loseContext = document.querySelector('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
        window.loseContext.loseContext();
      });
      await page.locator('#status').waitFor({ state: 'visible' });
      const drawn = await framesDrawn(page);
      await page.evaluate(() => window.loseContext.restoreContext());
      return drawn;
    }, words: couldNotDraw, error: rejected, allowed: [lostOnPurpose, firefoxLinkFailed] },
];

function cannotDrawTests(setup, browser) {
  for (const { what, webgl, prepare, frames = 0, then, words, error, allowed = [] } of cannotDraw) {
    if (webgl !== (setup.webgl !== false)) continue;
    test(`${what}: the page says why it cannot draw, once`, async () => {
      const page = await openPage(browser, { frames, prepare: (p) => prepare && p.addInitScript(prepare) });
      const drawn = then ? await then(page) : 0;
      await saysWhy(page, words);
      const errors = page.messages.filter((m) => m.startsWith('error: '));
      assert.equal(errors.length, 1, page.messages.join('\n'));
      assert.match(errors[0], error);
      const others = page.messages.filter((m) => !m.startsWith('error: '));
      assert.ok(others.every((m) => allowed.some((pattern) => pattern.test(m))), others.join('\n'));
      assert.equal(await framesDrawn(page), drawn, 'frames drawn');
      await page.close();
    });
  }
}

// The page's words in place of the canvas and its buttons; and, as sixty of the
// browser's frames go by, nothing more on the console: had the page tried to draw, it
// would.
async function saysWhy(page, words) {
  const status = page.locator('#status');
  await status.waitFor({ state: 'visible' });
  assert.match(await status.textContent(), words);
  assert.equal(await page.locator('canvas').isVisible(), false, 'the canvas shows');
  assert.equal(await page.locator('#controls').isVisible(), false, 'the buttons show');
  const seen = page.messages.length;
  await page.evaluate(() => new Promise((resolve) => {
    let n = 0;
    const tick = () => (++n === 60 ? resolve() : requestAnimationFrame(tick));
    requestAnimationFrame(tick);
  }));
  assert.equal(page.messages.length, seen, `messages as frames went by:\n${page.messages.join('\n')}`);
}

// Each number of the state as its 64 bits, so that a state is compared bit for bit.
const stateBits = (page) => page.evaluate(() => {
  const bits = (x) => [...new Uint8Array(new Float64Array([x]).buffer)].map((b) => b.toString(16).padStart(2, '0')).join('');
  const s = Module.viewerState;
  return Object.fromEntries(['amount', 'radius', 'spacing', 'overhang', 'xRot', 'yRot', 'style', 'paused']
    .map((k) => [k, bits(s[k])]));
});

// The link the page's address shows, once it shows the state's: the page writes it a
// moment after the state changes.
async function linkShown(page) {
  await page.waitForFunction(() => location.hash === (Module.viewerState.link ? `#${Module.viewerState.link}` : ''));
  return page.evaluate(() => Module.viewerState.link);
}

// The page's history, as it is changed: every replaceState, when, and whether it threw.
function watchHistory() {
  window.historyCalls = [];
  const replace = history.replaceState;
  history.replaceState = function (...args) {
    const call = { at: performance.now(), threw: null };
    window.historyCalls.push(call);
    try {
      return replace.apply(this, args);
    } catch (e) {
      call.threw = e.name;
      throw e;
    }
  };
}

// The most history calls in any 10 seconds, and the errors they threw.
const historyCalls = (page) => page.evaluate(() => {
  const calls = window.historyCalls;
  let most = 0;
  for (let i = 0, j = 0; i < calls.length; i++) {
    while (calls[i].at - calls[j].at > 10000) j++;
    most = Math.max(most, i - j + 1);
  }
  return { most, threw: calls.map((c) => c.threw).filter(Boolean) };
});

// The PNG the page hands over for download: each object URL it makes is of a blob,
// kept as base64 in window.savedPictures.
function keepSavedPictures() {
  window.savedPictures = [];
  const make = URL.createObjectURL;
  URL.createObjectURL = function (blob) {
    blob.arrayBuffer().then((data) => {
      let text = '';
      const bytes = new Uint8Array(data);
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      window.savedPictures.push(btoa(text));
    });
    return make.call(this, blob);
  };
}

// Runs fn in the first frame of the page, its document's.
async function inFrame(page, fn, arg) {
  if (page.frameEvaluate) return page.frameEvaluate('iframe', fn, arg);
  const frame = await (await page.$('iframe')).contentFrame();
  return frame.evaluate(fn, arg);
}

// The page a visitor shares, saves and embeds: its link, its Share and Save picture
// buttons, the page framed by another site, its icon and its policy.
function sharingTests(setup, browser) {
  const label = setup.name.toLowerCase().replace(/ on /, '-').replace(/ /g, '-');

  // The keys case's keys and a drag, then the page's address: a page opened with it
  // reaches the same state, bit for bit, and draws the same picture, 0 pixels off; so
  // does a paused page's link, paused; and so does a page whose address changes to it.
  test('the link holds the view: a new page, a paused one and a changed address draw it again', async () => {
    const page = await openPage(browser, { clock: start });
    await typeKeys(page, keysCase.keys);
    await mouseDrag(page, [[300, 200], [331, 196], [377, 241]]);
    await pinClock(page, start + keysCase.ms);
    const link = await linkShown(page);
    console.log(`the link: #${link}`);
    const state = await stateBits(page);
    const picture = await settledPicture(page);
    await closeClean(page);

    const opened = await openPage(browser, { clock: start, at: `#${link}` });
    await pinClock(opened, start + keysCase.ms);
    assert.deepEqual(await stateBits(opened), state, 'the state a new page reached');
    assert.ok((await settledPicture(opened)).rgb.equals(picture.rgb), 'the picture a new page drew');
    await opened.click('#pause');
    const paused = await linkShown(opened);
    assert.match(paused, new RegExp(`^${link.replace(/[.+]/g, '\\$&')}&paused=${keysCase.ms}`));
    const pausedPicture = await keyFrame(opened, keyThatChangesNothing);
    await closeClean(opened);

    const reopened = await openPage(browser, { clock: start, at: `#${paused}` });
    assert.equal(await reopened.locator('#pause').textContent(), 'Play');
    const withoutPause = ({ paused: _, ...rest }) => rest;
    assert.deepEqual(withoutPause(await stateBits(reopened)), withoutPause(state), 'the state a paused link reached');
    assert.ok((await keyFrame(reopened, keyThatChangesNothing)).rgb.equals(pausedPicture.rgb), 'the paused picture');
    await closeClean(reopened);

    const changed = await openPage(browser, { clock: start });
    await pinClock(changed, start + keysCase.ms);
    await changed.evaluate((l) => { location.hash = l; }, link);
    await changed.waitForFunction((l) => Module.viewerState.link === l, link);
    assert.deepEqual(await stateBits(changed), state, 'the state after the address changed');
    assert.ok((await settledPicture(changed)).rgb.equals(picture.rgb), 'the picture after the address changed');
    await closeClean(changed);
  });

  // Links from anyone: each opens the page at the nearest state the keys reach, within
  // the link's bounds (docs/web.md), says once in its words what it set aside or took
  // otherwise, logs nothing, and puts nothing of the link into the page as HTML. Each
  // row: the link, the state's link it reaches, and the words. The time to the first
  // frame is printed beside a plain load's.
  // (Firefox opens no address longer than 1 MiB.)
  const megabyte = 'x'.repeat(1000000);
  const badLinks = [
    { what: 'unknown names', link: 'colour=red&size=3&speed=9', reaches: 'size=3', words: /From the link: colour=red set aside; speed=9 set aside\.$/ },
    { what: 'malformed numbers, NaN and Infinity', link: 'radius=abc&spacing=NaN&arrows=Infinity&turn=1e99999&tilt=0x10',
      reaches: '', words: /From the link: radius=abc set aside; spacing=NaN set aside; arrows=Infinity set aside; turn=1e99999 set aside; tilt=0x10 set aside\.$/ },
    { what: 'values no key reaches', link: 'size=4&radius=0.45&arrows=-5', reaches: 'size=3&radius=0.4&arrows=-0.4',
      words: /From the link: size=4 taken as 3; radius=0\.45 taken as 0\.4; arrows=-5 taken as -0\.4\.$/ },
    { what: 'enormous values', link: 'radius=1e308&turn=1e300&paused=99999999999', reaches: 'radius=100&turn=1e+06',
      words: /From the link: radius=1e308 taken as 100; turn=1e300 taken as 1e\+06; paused=99999999999 set aside\.$/ },
    { what: 'thousands of parameters', link: `${'size=3&'.repeat(5000)}wire`, reaches: 'size=3',
      words: /From the link: the rest of the link set aside\.$/ },
    { what: 'a fragment of a megabyte', link: `size=3&${megabyte}`, reaches: 'size=3',
      words: /From the link: x{40}\.\.\. set aside; the rest of the link set aside\.$/ },
    { what: 'script and HTML', link: 'size=3&<img src=x onerror="window.ranFromLink=1">&<script>window.ranFromLink=2</script>',
      reaches: 'size=3', words: /From the link: <img src=x onerror="window\.ranFromLink=1\.\.\. set aside; <script>window\.ranFromLink=2<\/script> set aside\.$/ },
  ];
  test('a link from anyone: the nearest state the keys reach, what was set aside said once, nothing run', async () => {
    // From the page's response, past the browser's own work on a long address.
    const firstFrame = (page) => page.evaluate(() => window.firstFrameAt - performance.getEntriesByType('navigation')[0].responseEnd);
    const plain = await openPage(browser, { clock: start });
    const plainFirst = await firstFrame(plain);
    await closeClean(plain);
    for (const { what, link, reaches, words } of badLinks) {
      const page = await openPage(browser, { clock: start, at: `#${link}` });
      const first = await firstFrame(page);
      console.log(`${what}: the first frame ${first.toFixed(0)} ms after the page came, a plain page's ${plainFirst.toFixed(0)} ms`);
      assert.equal(await linkShown(page), reaches, what);
      const said = await stateText(page);
      assert.match(said, words, what);
      const put = await page.evaluate(() => ({ ran: window.ranFromLink ?? null, images: document.querySelectorAll('img').length,
        elements: document.querySelector('#state').children.length }));
      assert.deepEqual(put, { ran: null, images: 0, elements: 0 }, `${what}: the link put into the page`);
      await page.keyboard.type(keyThatChangesNothing);
      assert.doesNotMatch(await stateText(page), /From the link/, `${what}: said again`);
      await closeClean(page);
    }
  });

  // WebKit refuses more than 100 history calls in 10 seconds: a button held for ten
  // seconds, and a drag of ten, keep well below, and the address is the state's as they
  // end.
  test('a button held and a drag, ten seconds each: the address keeps up within the browser\'s bounds', async () => {
    const page = await openPage(browser, { clock: start, prepare: (p) => p.addInitScript(watchHistory) });
    const left = 'button[data-key="ArrowLeft"]';
    await page.locator(left).evaluate((b) => b.scrollIntoView({ block: 'center' }));
    const button = await boxOf(page, left);
    await page.mouse.move(button.left + button.width / 2, button.top + button.height / 2);
    await page.mouse.down();
    await watchFor(10000);
    await page.mouse.up();
    await page.locator('canvas').evaluate((c) => c.scrollIntoView({ block: 'center' }));
    const canvas = await boxOf(page, 'canvas');
    await page.mouse.move(canvas.left + 100, canvas.top + 100);
    await page.mouse.down();
    for (let i = 0; i < 100; i++) {
      await page.mouse.move(canvas.left + 100 + (i % 20) * 20, canvas.top + 100 + (i % 7) * 10);
      await watchFor(100);
    }
    await page.mouse.up();
    const link = await linkShown(page);
    const { most, threw } = await historyCalls(page);
    console.log(`held and dragged: the link ${link}, at most ${most} history calls in 10 s`);
    assert.deepEqual(threw, [], 'history calls that threw');
    assert.ok(most <= 40, `${most} history calls in 10 s`);
    assert.match(link, /turn=/);
    await closeClean(page);
  });

  // Save picture: the PNG handed over is the frame drawn, at the drawing buffer's
  // pixels, credits line and all, named for what it shows; paused, the frame shown.
  for (const density of [1, 2]) {
    test(`Save picture at density ${density}: the PNG is the frame, pixel for pixel`, async () => {
      const dense = density === 1 ? browser : await launchSetup(setup, { density });
      try {
        const page = await openPage(dense, { clock: start, prepare: (p) => p.addInitScript(keepSavedPictures) });
        await page.keyboard.type('1');
        await page.keyboard.press('PageUp');
        const shown = await canvasPixels(page, () => page.click('#save'));
        await page.waitForFunction(() => window.savedPictures.length === 1);
        const saved = fromPng(Buffer.from(await page.evaluate(() => window.savedPictures[0]), 'base64'));
        assert.deepEqual([saved.width, saved.height], [640 * density, 480 * density], 'the PNG\'s size');
        assert.ok(saved.rgb.equals(shown.rgb), 'the PNG is not the frame drawn');
        await page.click('#pause');
        const held = await keyFrame(page, keyThatChangesNothing);
        await page.click('#save');
        await page.waitForFunction(() => window.savedPictures.length === 2);
        const savedPaused = fromPng(Buffer.from(await page.evaluate(() => window.savedPictures[1]), 'base64'));
        assert.ok(savedPaused.rgb.equals(held.rgb), 'the paused PNG is not the frame shown');
        if (setup.chromium) {
          const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save')]);
          assert.equal(download.suggestedFilename(), 'quarnelle-3x3x3-wire.png');
          const file = fromPng(readFileSync(await download.path()));
          assert.ok(file.rgb.equals(held.rgb), 'the downloaded file');
        }
        await closeClean(page);
      } finally {
        if (dense !== browser) await dense.close();
      }
    });
  }

  // The page framed by a page of another origin: the picture alone, filling the frame,
  // no other control, the drag and the keys acting, and "Open in Quarnelle" on the view.
  test('framed by another site with ?embed: the picture alone, a drag turns it, and it opens whole', async () => {
    const framed = await serve(process.env.QUARNELLE_WEB_PAGE);
    const host = await mkdtemp(join(tmpdir(), 'quarnelle-host-'));
    try {
      await writeFile(join(host, 'host.html'), '<!doctype html><html lang="en"><title>Host</title>' +
        `<iframe src="${framed.url}?embed#size=3" width="480" height="360" title="Quarnelle"></iframe>`);
      const page = await openPage(browser, { dir: host, file: 'host.html', frames: 0 });
      await page.waitForFunction(() => document.querySelector('iframe') !== null);
      await until(() => inFrame(page, () => !!(window.Module && Module.viewerState)).catch(() => false));
      const inside = await inFrame(page, () => {
        const shown = (e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden';
        const r = document.querySelector('canvas').getBoundingClientRect();
        return { canvas: [r.left, r.top, r.width, r.height], controls: [...document.querySelectorAll('button, h1, footer')].filter(shown).length,
          open: document.querySelector('#open').href, openShown: shown(document.querySelector('#open')), size: Module.viewerState.amount };
      });
      // (Firefox lays the box out to a 60th of a pixel.)
      assert.ok(inside.canvas.every((v, i) => Math.abs(v - [0, 0, 480, 360][i]) < 0.1), `the canvas in the frame: ${inside.canvas}`);
      assert.equal(inside.controls, 0, 'controls shown in the frame');
      assert.equal(inside.size, 3);
      assert.ok(inside.openShown);
      assert.equal(inside.open, `${framed.url}#size=3`, 'Open in Quarnelle');
      const frame = await boxOf(page, 'iframe');
      await page.mouse.move(frame.left + 200, frame.top + 150);
      await page.mouse.down();
      await page.mouse.move(frame.left + 232, frame.top + 150);
      await page.mouse.move(frame.left + 264, frame.top + 150);
      await page.mouse.up();
      await until(() => inFrame(page, () => Module.viewerState.yRot !== 0));
      const turned = await inFrame(page, () => [Module.viewerState.yRot, document.querySelector('#open').href]);
      assert.ok(turned[0] > 0, 'the drag turned nothing');
      assert.match(turned[1], new RegExp(`^${framed.url.replace(/[.]/g, '\\.')}#size=3&turn=`), 'Open in Quarnelle after the drag');
      await page.close();
    } finally {
      framed.close();
      await rm(host, { recursive: true, force: true });
    }
  });

  // The tab's icon is the project's, served beside the page.
  test('the tab\'s icon is the project\'s', async () => {
    const page = await openPage(browser, { clock: start });
    const icons = await page.evaluate(() => Promise.all([...document.querySelectorAll('link[rel="icon"]')].map(async (l) => {
      const response = await fetch(l.href);
      const data = new Uint8Array(await response.arrayBuffer());
      return { type: l.type, sizes: l.getAttribute('sizes'), ok: response.ok, bytes: [...data.subarray(0, 24)], length: data.length,
        text: l.type === 'image/svg+xml' ? new TextDecoder().decode(data) : '' };
    })));
    assert.equal(icons.length, 2);
    assert.equal(icons[0].text, source('data/quarnelle.svg'));
    const png = Buffer.from(icons[1].bytes);
    assert.ok(icons[1].ok && png.subarray(1, 4).toString() === 'PNG', 'the PNG icon');
    assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [32, 32]);
    await closeClean(page);
  });

  // The page's policy runs its own scripts and no other: an inline script added through
  // the DOM, as an injection through the link would be, is refused.
  test('the page\'s policy refuses an inline script added to it', async () => {
    const page = await openPage(browser, { clock: start });
    const result = await page.evaluate(() => new Promise((resolve) => {
      document.addEventListener('securitypolicyviolation', (e) => resolve({ directive: e.effectiveDirective, ran: window.ranInline === true }),
        { once: true });
      const script = document.createElement('script');
      script.textContent = 'window.ranInline = true;';
      document.head.append(script);
    }));
    assert.deepEqual(result, { directive: 'script-src-elem', ran: false });
    await closeClean(page, [/Content.Security.Policy|inline script/i]);
  });

  // Share: where the system has no share sheet, the link copied and said; the clipboard
  // refused, the link in a field, selected; and where there is one, the link handed
  // to it. Only Chromium's driver grants and denies the clipboard.
  if (setup.chromium) {
    test('Share copies the link and says so; refused the clipboard, it shows the link to copy', async () => {
      for (const granted of [true, false]) {
        const page = await openPage(browser, { clock: start, prepare: (p) => p.addInitScript(() => { delete Navigator.prototype.share; }) });
        const origin = new URL(await page.evaluate(() => location.href)).origin;
        const cdp = await page.context().newCDPSession(page);
        for (const name of ['clipboard-read', 'clipboard-write'])
          await cdp.send('Browser.setPermission', { permission: { name }, setting: granted ? 'granted' : 'denied', origin });
        await page.keyboard.type('1');
        const link = await linkShown(page);
        await page.click('#share');
        const address = `${origin}/quarnelle.html#${link}`;
        if (granted) {
          await page.waitForFunction(() => document.querySelector('#shareStatus').textContent === 'Link copied');
          assert.equal(await page.evaluate(() => navigator.clipboard.readText()), address);
        } else {
          await page.locator('#shared').waitFor({ state: 'visible' });
          assert.deepEqual(await page.evaluate(() => {
            const f = document.querySelector('#shared');
            return [f.value, document.activeElement === f, f.selectionStart, f.selectionEnd];
          }), [address, true, 0, address.length]);
        }
        await cdp.detach();
        await closeClean(page);
      }
    });
  }
  test('Share hands the link to the system\'s share sheet where there is one', async () => {
    const page = await openPage(browser, { clock: start, prepare: (p) => p.addInitScript(() => {
      window.sharedWith = [];
      Navigator.prototype.share = function (data) { window.sharedWith.push(data); return Promise.resolve(); };
    }) });
    await page.keyboard.type('1');
    const link = await linkShown(page);
    await page.click('#share');
    await page.waitForFunction(() => window.sharedWith.length === 1);
    const [shared] = await page.evaluate(() => window.sharedWith);
    assert.equal(shared.url, `${new URL(shared.url).origin}/quarnelle.html#${link}`);
    assert.equal(shared.title, 'Quarnelle');
    await closeClean(page);
  });
}

// The page as an app: its worker's caches, by name, and whether a worker controls it.
const worker = (page) => page.evaluate(async () => ({
  controlled: !!navigator.serviceWorker?.controller,
  caches: self.caches ? await caches.keys() : [],
}));
// Until what fn says in the page (an async function's answer too) holds.
async function untilInPage(page, fn, arg) {
  assert.ok(await until(() => page.evaluate(fn, arg)), `in the page, never so: ${fn}`);
}
// Until a worker controls the page, with its release's cache whole (every file in it).
async function kept(page) {
  await untilInPage(page, async () => {
    if (!navigator.serviceWorker?.controller) return false;
    const names = await caches.keys();
    return names.length === 1 && (await (await caches.open(names[0])).keys()).length > 0;
  });
  return page.evaluate(async () => (await (await caches.open((await caches.keys())[0])).keys()).map((r) => r.url));
}
const versionSaid = (page) => page.evaluate(() => /Quarnelle (\S+)\./.exec(document.querySelector('footer').textContent)[1]);
const projectVersion = /project\(quarnelle VERSION (\S+)/.exec(source('CMakeLists.txt'))[1];
// The page one patch version on (scripts/web --next), beside the page.
const nextPage = join(dirname(process.env.QUARNELLE_WEB_PAGE ?? '.'), 'web-next');

// The page as an app: installable, working offline once loaded, and taking a new
// release at the next visit after it.
function appTests(setup, browser) {
  const label = setup.name.toLowerCase().replace(/ on /, '-').replace(/ /g, '-');

  // Chromium's installability check finds nothing missing; the manifest parses; its
  // icons and the home screen's are at their sizes, the maskable one's drawing within
  // the circle of 40% of its side, and iOS's opaque.
  if (setup.chromium) {
    test('installable: the manifest parses, its icons are at their sizes, the maskable one within its safe circle', async () => {
      const page = await openPage(browser, { clock: start });
      await kept(page);
      const cdp = await page.context().newCDPSession(page);
      const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, [], 'installability errors');
      const { errors, data } = await cdp.send('Page.getAppManifest');
      assert.deepEqual(errors, [], 'the manifest\'s errors');
      await cdp.detach();
      const manifest = JSON.parse(data);
      assert.equal(manifest.display, 'standalone');
      assert.equal(manifest.start_url, 'quarnelle.html');
      const decoded = async (href) => PNG.sync.read(Buffer.from(await page.evaluate(async (h) => {
        const bytes = new Uint8Array(await (await fetch(h)).arrayBuffer());
        let text = '';
        for (const b of bytes) text += String.fromCharCode(b);
        return btoa(text);
      }, href), 'base64'));
      const icons = [...manifest.icons.filter((i) => i.type === 'image/png'),
        { src: await page.evaluate(() => document.querySelector('link[rel="apple-touch-icon"]').getAttribute('href')),
          sizes: '180x180', purpose: 'apple' }];
      for (const icon of icons) {
        const png = await decoded(icon.src);
        assert.equal(`${png.width}x${png.height}`, icon.sizes, icon.src);
        const outside = [];
        let transparent = 0;
        for (let y = 0; y < png.height; y++)
          for (let x = 0; x < png.width; x++) {
            const i = (y * png.width + x) * 4;
            const [r, g, b, a] = png.data.subarray(i, i + 4);
            transparent += a < 255;
            const r0 = png.width * 0.4, dx = x + 0.5 - png.width / 2, dy = y + 0.5 - png.height / 2;
            if (icon.purpose === 'maskable' && dx * dx + dy * dy > r0 * r0 && (r & g & b & a) !== 255) outside.push([x, y]);
          }
        assert.deepEqual(outside.slice(0, 5), [], `${icon.src}: drawn outside the safe circle`);
        if (icon.purpose !== 'any') assert.equal(transparent, 0, `${icon.src}: not opaque`);
        console.log(`${icon.src}: ${png.width}x${png.height}, ${icon.purpose}`);
      }
      await closeClean(page);
    });
  }

  // Loaded once, the page comes again with no network (its server refusing every file),
  // draws as it does online, and its keys and a drag act; its link's view too.
  test('offline: loaded once, the page comes again without the network, draws, and takes keys, a drag and a link', async () => {
    const served = await serve(process.env.QUARNELLE_WEB_PAGE);
    try {
      const page = await openPage(browser, { clock: start, served });
      const files = await kept(page);
      console.log(`kept for offline: ${files.map((f) => f.replace(/.*\//, '')).join(' ')}`);
      const firstVisit = await page.evaluate(() => window.firstFrameAt);
      served.setOffline(true);
      await page.goto(`${served.url}?again#size=3`); // a new document, not a new fragment
      await framesAfter(page, 0);
      console.log(`the first frame: ${firstVisit.toFixed(0)} ms on the first visit, ${(await page.evaluate(() => window.firstFrameAt)).toFixed(0)} ms offline from the cache`);
      assert.equal((await worker(page)).controlled, true, 'a worker served the page');
      assert.equal(await linkShown(page), 'size=3');
      await page.evaluate(() => { location.hash = ''; });
      await page.waitForFunction(() => Module.viewerState.amount === 5);
      await pinClock(page, start + screenshotCase.ms);
      await judged(await settledPicture(page), screenshotCase.name, setup.tolerance, `web-${label}-offline`);
      await typeKeys(page, keysCase.keys.filter((k) => k.text));
      await mouseDrag(page, [[300, 200], [332, 200]]);
      await page.waitForFunction(() => Module.viewerState.yRot === 9 && Module.viewerState.amount === 3);
      await closeClean(page);
    } finally {
      served.close();
    }
  });

  // A release served where the page was: the visit after it runs it (the worker finds
  // itself changed as that visit loads, keeps the new release and takes the page over),
  // and the old release's cache is gone.
  test('a new release: the visit after it runs it, and the old cache goes', async () => {
    const served = await serve(process.env.QUARNELLE_WEB_PAGE);
    try {
      const page = await openPage(browser, { clock: start, served });
      await kept(page);
      assert.equal(await versionSaid(page), projectVersion);
      assert.deepEqual((await worker(page)).caches, [`quarnelle-${projectVersion}`]);
      served.serveFrom(nextPage);
      const next = /quarnelle-(\S+)'/.exec(await readFile(join(nextPage, 'service-worker.js'), 'utf8'))[1];
      const visits = [];
      for (let visit = 1; visit <= 3 && visits.at(-1) !== next; visit++) {
        await page.goto(`${served.url}?visit=${visit}`);
        await framesAfter(page, 0);
        visits.push(await versionSaid(page));
        await untilInPage(page, (n) => caches.keys().then((names) => names.length === 1 && names[0] === n),
          `quarnelle-${next}`);
      }
      console.log(`the releases the visits ran: ${visits.join(', ')}`);
      assert.deepEqual(visits, [projectVersion, next], 'the release each visit ran');
      assert.deepEqual((await worker(page)).caches, [`quarnelle-${next}`], 'the caches');
      await closeClean(page);
    } finally {
      served.close();
    }
  });

  // Opened as a file, where no worker can run, the page tries for none.
  if (setup.chromium) {
    test('opened as a file, the page asks for no worker', async () => {
      const page = await browser.context.newPage();
      const messages = [];
      page.on('console', (m) => messages.push(m.text()));
      await page.addInitScript(() => {
        window.workersAsked = [];
        const container = self.ServiceWorkerContainer?.prototype;
        if (container) container.register = function (url) {
          window.workersAsked.push(String(url));
          return Promise.reject(new Error('not here'));
        };
      });
      await page.goto(`file://${process.env.QUARNELLE_WEB_PAGE}/quarnelle.html`);
      await page.waitForFunction(() => document.readyState === 'complete');
      const asked = await page.evaluate(() => [location.protocol, 'serviceWorker' in navigator, window.workersAsked]);
      console.log(`as a file: ${asked[1] ? 'the browser has' : 'the browser has no'} service workers`);
      assert.deepEqual([asked[0], asked[2]], ['file:', []], 'workers asked for');
      assert.deepEqual(messages.filter((m) => /service.?worker/i.test(m)), [], 'the console');
      await page.close();
    });
  }

  // The worker keeps nothing but the page's own files: not another origin's, fetched
  // by the page, nor another file of the page's origin.
  test('the worker keeps no other origin\'s request, nor any file but the page\'s', async () => {
    const other = await serve(process.env.QUARNELLE_WEB_PAGE);
    const served = await serve(process.env.QUARNELLE_WEB_PAGE);
    try {
      const page = await openPage(browser, { clock: start, served });
      const files = await kept(page);
      await page.evaluate(async ([there, here]) => {
        await fetch(there, { mode: 'no-cors' });
        await fetch(here);
      }, [`${new URL(other.url).origin}/LICENSE.txt`, `${new URL(served.url).origin}/service-worker.js`]);
      assert.deepEqual(await kept(page), files, 'what the worker keeps');
      other.setOffline(true);
      const reached = await page.evaluate((there) => fetch(there, { mode: 'no-cors' }).then(() => true, () => false),
        `${new URL(other.url).origin}/LICENSE.txt`);
      assert.equal(reached, false, 'another origin\'s file came from the worker');
      await closeClean(page, [/Failed to load resource/]);
    } finally {
      other.close();
      served.close();
    }
  });
}

for (const setup of setups.filter((s) => !chosen || s.id === chosen)) {
  inBrowser(setup, (browser) => {
    if (setup.webgl !== false) drawingTests(setup, browser);
    if (setup.webgl !== false) sharingTests(setup, browser);
    if (setup.webgl !== false) appTests(setup, browser);
    cannotDrawTests(setup, browser);
  });
}
