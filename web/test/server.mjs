// The built page served on a free port of this machine, compressed, as a web host
// serves it, one server a page so that what a browser reports of a page names its
// origin. For a browser that cannot run a script before the page's own (webkit.mjs),
// the server puts such scripts, its prelude, at the top of the page's head, and hears
// what the page sends back of its console.
import { createServer } from 'node:http';
import { gzipSync } from 'node:zlib';
import { readFile } from 'node:fs/promises';
import { join, extname } from 'node:path';

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.svg': 'image/svg+xml', '.txt': 'text/plain' };
const servers = new Map();

// The server of a page's origin: its prelude, and who hears the page's console.
export const serverOf = (url) => servers.get(new URL(url).origin);

// The file named is the page's address. While offline, every request but the console's
// fails as a network without a server fails. Gives back the page's address, a way to
// serve another folder from then on, to go offline and back, and to close.
export async function serve(dir, file = 'quarnelle.html') {
  const served = { prelude: [], onConsole: () => {}, dir, offline: false };
  const server = createServer(async (req, res) => {
    const name = new URL(req.url, 'http://x').pathname.replace(/^\/+/, '') || 'quarnelle.html';
    if (served.offline && name !== 'console') {
      req.socket.destroy();
      return;
    }
    if (name === 'console' && req.method === 'POST') {
      let body = '';
      for await (const chunk of req) body += chunk;
      served.onConsole(JSON.parse(body));
      res.writeHead(204);
      res.end();
      return;
    }
    try {
      let body = await readFile(join(served.dir, name.replace(/\.\./g, '')));
      if (extname(name) === '.html' && served.prelude.length)
        body = Buffer.from(body.toString().replace('<head>', `<head>\n<script>\n${served.prelude.join('\n')}\n</script>`));
      const headers = { 'Content-Type': types[extname(name)] || 'application/octet-stream', 'Cache-Control': 'no-store' };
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
  // A page left open by a failed test keeps no process alive.
  server.unref();
  const origin = `http://127.0.0.1:${server.address().port}`;
  servers.set(origin, served);
  return {
    url: `${origin}/${file}`,
    serveFrom: (other) => { served.dir = other; },
    setOffline: (offline) => { served.offline = offline; },
    close: () => {
      servers.delete(origin);
      server.close();
      server.closeAllConnections();
    },
  };
}

