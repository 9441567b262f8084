// The page in a phone's viewport (see phone in browser.mjs), in Chromium on Mesa, with the spin's
// clock pinned as in the README's picture of the desktop program: the README's
// picture of the page on a phone. Run by scripts/phone-screenshot.
// usage: node phone-screenshot.mjs WEB_PAGE_DIR OUT.png
import { serve, setups, phone, countFrames, pinClock } from './browser.mjs';
import { references } from './pictures.mjs';
import { fileURLToPath } from 'node:url';

const [dir, out] = process.argv.slice(2);
const shown = references(fileURLToPath(new URL('../..', import.meta.url))).find((c) => c.name === 'screenshot');
const start = Date.parse('2026-01-01T00:00:00Z');
const server = await serve(dir);
const setup = setups.find((s) => s.id === 'ChromiumMesa');
const browser = await phone(setup);
try {
  const page = await browser.context.newPage();
  await countFrames(page);
  await pinClock(page, start);
  await page.goto(server.url);
  await page.waitForFunction(() => window.framesDrawn > 0, null, { timeout: 30000 });
  await pinClock(page, start + shown.ms);
  const drawn = await page.evaluate(() => window.framesDrawn);
  await page.waitForFunction((n) => window.framesDrawn > n + 2, drawn, { timeout: 30000 });
  await page.screenshot({ path: out, scale: 'css' });
} finally {
  await browser.close();
  server.close();
}
