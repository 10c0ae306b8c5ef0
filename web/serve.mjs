// Serves the browser build: node web/serve.mjs FOLDER [--host ADDRESS] [--port N].
// Files are sent gzipped to browsers that take it (they are compressed once, at start), and the
// total is printed, which is the page's download size.
import { createServer } from 'node:http';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { extname, join } from 'node:path';
import { gzipSync } from 'node:zlib';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const root = args[0];
const host = option('--host', '127.0.0.1');
const port = Number(option('--port', '8080'));
if (!root || !statSync(root, { throwIfNoEntry: false })?.isDirectory()) {
  console.error('usage: node web/serve.mjs FOLDER [--host ADDRESS] [--port N]');
  process.exit(2);
}

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.json': 'application/json',
};
// The page's files by URL path, read and compressed once.
const files = new Map();
let plain = 0, packed = 0;
for (const name of readdirSync(root)) {
  const path = join(root, name);
  if (!statSync(path).isFile() || !(extname(name) in types)) continue;
  const body = readFileSync(path);
  const gzip = gzipSync(body, { level: 9 });
  files.set('/' + name, { body, gzip, type: types[extname(name)] });
  plain += body.length;
  packed += gzip.length;
}
if (files.has('/index.html')) files.set('/', files.get('/index.html'));

const server = createServer((request, response) => {
  const path = decodeURIComponent(new URL(request.url, 'http://page').pathname);
  const file = files.get(path);
  if (!file || (request.method !== 'GET' && request.method !== 'HEAD')) {
    response.writeHead(file ? 405 : 404, { 'Content-Type': 'text/plain' });
    response.end(file ? 'method not allowed\n' : 'not found\n');
    return;
  }
  const gzip = /\bgzip\b/.test(request.headers['accept-encoding'] || '');
  const body = gzip ? file.gzip : file.body;
  const headers = { 'Content-Type': file.type, 'Content-Length': body.length, 'Cache-Control': 'no-cache' };
  if (gzip) headers['Content-Encoding'] = 'gzip';
  response.writeHead(200, headers);
  response.end(request.method === 'HEAD' ? undefined : body);
});
server.on('error', (e) => {
  console.error(`serve: cannot listen on ${host}:${port}: ${e.message}`);
  process.exit(1);
});
server.listen(port, host, () => {
  const mb = (n) => (n / 1e6).toFixed(2);
  console.log(`serve: page ${mb(plain)} MB, ${mb(packed)} MB gzipped`);
  const shown = host === '0.0.0.0' || host === '::' ? '<this machine\'s address>' : host;
  console.log(`serve: open http://${shown}:${server.address().port}/ in a browser (Ctrl-C stops)`);
});
