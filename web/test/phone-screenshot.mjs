// The page in a phone's viewport (see phone in browser.mjs), in Chromium on Mesa, with
// the spin's clock pinned as in the README's picture of the desktop program: the
// README's picture of the page on a phone, in the phone's device pixels (three to a
// CSS pixel). Run by scripts/phone-screenshot.
// usage: node phone-screenshot.mjs WEB_PAGE_DIR OUT.png
import { fileURLToPath } from 'node:url';
import { setups, phone, openPage, pinClock, framesDrawn, framesAfter } from './browser.mjs';
import { references } from './pictures.mjs';

const [dir, out] = process.argv.slice(2);
const shown = references(fileURLToPath(new URL('../..', import.meta.url))).find((c) => c.name === 'screenshot');
const start = Date.parse('2026-01-01T00:00:00Z');
const browser = await phone(setups.find((s) => s.id === 'ChromiumMesa'));
try {
  const page = await openPage(browser, { clock: start, dir });
  await pinClock(page, start + shown.ms);
  await framesAfter(page, await framesDrawn(page), 3);
  await page.screenshot({ path: out, scale: 'device' });
  await page.close();
} finally {
  await browser.close();
}
