// Lighthouse on the web build as served locally, in its mobile (its default) and its
// desktop settings, in Debian's Chromium drawing WebGL on Mesa's llvmpipe, as in the
// tests. Prints each category's score and every audit short of full marks. Run by
// scripts/lighthouse.
// usage: node run.mjs WEB_PAGE_DIR
import lighthouse, { desktopConfig } from 'lighthouse';
import * as chromeLauncher from 'chrome-launcher';
import { serve, chromiumSetups } from '../test/browser.mjs';

const server = await serve(process.argv[2]);
const flags = [...chromiumSetups.mesa, '--headless=new', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'];
if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
const chrome = await chromeLauncher.launch({ chromePath: process.env.CHROMIUM || '/usr/bin/chromium', chromeFlags: flags });
try {
  for (const [settings, config] of [['mobile', undefined], ['desktop', desktopConfig]]) {
    const { lhr } = await lighthouse(server.url, { port: chrome.port, logLevel: 'error' }, config);
    const scores = Object.values(lhr.categories).map((c) => `${c.title} ${Math.round(c.score * 100)}`);
    console.log(`${settings}: ${scores.join(', ')}`);
    for (const category of Object.values(lhr.categories))
      for (const ref of category.auditRefs) {
        const audit = lhr.audits[ref.id];
        if (ref.weight > 0 && audit.score !== null && audit.score < 1)
          console.log(`  ${category.title}: ${audit.title} (${Math.round(audit.score * 100)}${audit.displayValue ? `, ${audit.displayValue}` : ''})`);
      }
  }
} finally {
  await chrome.kill();
  server.close();
}
