// The page's first frame, in each browser set-up that draws (web/test/setups.json):
// the time from the navigation's start to the first clear of the canvas, the median
// of several loads, one page at a time. Also the WebGL calls a frame at 5x5x5 and
// 11x11x11. Run by scripts/web-bench after the benchmark proper.
// usage: node first_frame.mjs WEB_PAGE_DIR [LOADS]
import { setups, launchSetup, openPage, callsPerFrame, framesDrawn, framesAfter } from '../web/test/browser.mjs';

const [webDir, loads = '5'] = process.argv.slice(2);
const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];

function markFirstFrame() {
  window.beforeWebGLCall = (name) => {
    if (name === 'clear' && window.firstFrameAt === undefined) window.firstFrameAt = performance.now();
  };
}

console.log('| engine | back end | first frame, ms after navigation (median) | calls a frame, 5x5x5 | 11x11x11 |');
console.log('|---|---|---:|---:|---:|');
for (const setup of setups.filter((s) => s.webgl !== false && !s.sanitizer)) {
  const browser = await launchSetup(setup);
  try {
    const times = [];
    for (let i = 0; i < Number(loads); i++) {
      const page = await openPage(browser, { dir: webDir, prepare: (p) => p.addInitScript(markFirstFrame) });
      times.push(await page.evaluate(() => window.firstFrameAt));
      await page.close();
    }
    const calls = [];
    for (const keys of ['', '222']) {
      const page = await openPage(browser, { dir: webDir });
      await page.keyboard.type(keys);
      await framesAfter(page, await framesDrawn(page), 4);
      calls.push(await callsPerFrame(page));
      await page.close();
    }
    console.log(`| ${setup.engine} | ${setup.backEnd} | ${Math.round(median(times))} | ${calls[0]} | ${calls[1]} |`);
  } finally {
    await browser.close();
  }
}
