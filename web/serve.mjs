// Serves the web build's folder: node web/serve.mjs FOLDER [HOST] [PORT].
// Compresses what it sends when the browser takes gzip, as a real host would.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import os from 'node:os';
import zlib from 'node:zlib';

const root = path.resolve(process.argv[2] || 'build/web');
const host = process.argv[3] || '127.0.0.1';
const port = Number(process.argv[4] || 8080);
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png', '.json': 'application/json',
};
const cache = new Map();  // path -> {mtime, gz}

export function startServer(folder, bindHost, bindPort) {
  const server = http.createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(folder, path.normalize(name));
    if (!file.startsWith(folder + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) {
        res.writeHead(404, {'Content-Type': 'text/plain'}).end('not found');
        return;
      }
      const headers = {'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache'};
      const gzip = /\bgzip\b/.test(req.headers['accept-encoding'] || '');
      if (!gzip) {
        res.writeHead(200, {...headers, 'Content-Length': st.size});
        fs.createReadStream(file).pipe(res);
        return;
      }
      let hit = cache.get(file);
      if (!hit || hit.mtime !== st.mtimeMs) {
        hit = {mtime: st.mtimeMs, gz: zlib.gzipSync(fs.readFileSync(file), {level: 9})};
        cache.set(file, hit);
      }
      res.writeHead(200, {...headers, 'Content-Encoding': 'gzip', 'Content-Length': hit.gz.length, Vary: 'Accept-Encoding'});
      res.end(hit.gz);
    });
  });
  return new Promise((resolve) => server.listen(bindPort, bindHost, () => resolve(server)));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const server = await startServer(root, host, port);
  const actual = server.address().port;
  console.log(`web: serving ${root} at http://${host === '0.0.0.0' ? '127.0.0.1' : host}:${actual}/`);
  if (host === '0.0.0.0') {
    for (const list of Object.values(os.networkInterfaces()))
      for (const a of list || []) if (a.family === 'IPv4' && !a.internal) console.log(`web: on the network: http://${a.address}:${actual}/`);
  }
}
