// The web build in headless Chromium and the Linux build on Xvfb, side by side and at
// the same time, so both share the machine alike: frames a second at 1, 5 and 11
// spheres per edge, and their ratio. Run by scripts/web-bench, which provides the
// display and builds what it needs.
// usage: node web_bench.mjs WEB_PAGE_DIR LINUX_BUILD_DIR [SECONDS]
import { spawn, execFileSync } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serve, launch, countFrames } from '../web/test/browser.mjs';

const [webDir, build, seconds = '10'] = process.argv.slice(2);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const work = await mkdtemp(join(tmpdir(), 'quarnelle-bench-'));
const frameFile = join(work, 'frames');

const linux = spawn(join(build, 'quarnelle'), [], {
  env: { ...process.env, LD_PRELOAD: join(build, 'bench/libframe_counter.so'), QUARNELLE_FRAME_FILE: frameFile },
  stdio: 'inherit',
});
const linuxKeys = (keys) => execFileSync(join(build, 'tools/xkeys'), ['Quarnelle', keys]);
const linuxFrames = async () => parseInt(await readFile(frameFile, 'utf8').catch(() => '0'), 10) || 0;

const server = await serve(webDir);
const browser = await launch();
const page = await browser.context.newPage();
await countFrames(page);
await page.goto(server.url);
await page.waitForFunction(() => window.framesDrawn > 0, null, { timeout: 60000 });
const webFrames = () => page.evaluate(() => window.framesDrawn);

// From the default 5: "11" takes both to 1, "22" then to 5, "222" to 11.
const rows = [];
for (const [edge, keys] of [[1, '11'], [5, '22'], [11, '222']]) {
  linuxKeys(keys);
  await page.keyboard.type(keys);
  await sleep(3000); // both settle on the new size
  const [l0, w0, t0] = [await linuxFrames(), await webFrames(), Date.now()];
  await sleep(Number(seconds) * 1000);
  const [l1, w1, t1] = [await linuxFrames(), await webFrames(), Date.now()];
  const linuxRate = (l1 - l0) * 1000 / (t1 - t0);
  const webRate = (w1 - w0) * 1000 / (t1 - t0);
  rows.push([`${edge}x${edge}x${edge}`, linuxRate.toFixed(1), webRate.toFixed(1), (webRate / linuxRate).toFixed(2)]);
}

await browser.close();
server.close();
linux.kill();
await rm(work, { recursive: true, force: true });

console.log('| lattice | Linux frames/s | web frames/s | web / Linux |');
console.log('|---|---:|---:|---:|');
for (const r of rows) console.log(`| ${r.join(' | ')} |`);
