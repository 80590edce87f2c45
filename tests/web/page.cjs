// What the browser test and the browser benchmark share: a server for one folder,
// Chromium's flags, and where a node of the dump is on the page.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');

const kChromiumArgs = ['--headless=new', '--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox',
                       '--window-size=540,960', '--autoplay-policy=no-user-gesture-required'];
const kTypes = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.json': 'application/json', '.png': 'image/png',
                '.webmanifest': 'application/manifest+json'};

// A compressed copy beside the file, as a server set up as the README says sends it:
// Brotli, else gzip, where the browser takes it. A copy older than its file (the file
// changed since the build) is not sent.
function compressedCopy(file, acceptEncoding) {
  const accepted = (acceptEncoding || '').split(',').map(part => part.trim().split(';')[0]);
  const changed = fs.statSync(file).mtimeMs;
  for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
    if (accepted.includes(encoding) && fs.existsSync(file + suffix) && fs.statSync(file + suffix).mtimeMs >= changed)
      return {encoding, file: file + suffix};
  }
  return null;
}

// Only the build's own files, by plain name; nothing outside the folder is served.
function serve(folder) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(folder, name);
    if (!/^[A-Za-z0-9_.-]+$/.test(name) || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    const headers = {'Content-Type': kTypes[path.extname(name)] || 'application/octet-stream',
                     'Cache-Control': 'no-store', 'Vary': 'Accept-Encoding'};
    const compressed = compressedCopy(file, request.headers['accept-encoding']);
    if (compressed) headers['Content-Encoding'] = compressed.encoding;
    response.writeHead(200, headers);
    fs.createReadStream(compressed ? compressed.file : file).pipe(response);
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function findNode(nodes, wanted, parent = {x: 0, y: 0, sx: 1, sy: 1}) {
  for (const node of nodes) {
    // World position: the parent's, plus the local position in the parent's scale.
    const here = {x: parent.x + node.position[0] * parent.sx, y: parent.y + node.position[1] * parent.sy,
                  sx: parent.sx * node.scale[0], sy: parent.sy * node.scale[1]};
    if (node.path === wanted) return {node, here};
    const found = findNode(node.children || [], wanted, here);
    if (found) return found;
  }
  return null;
}

// The node's centre in page pixels: design units (centre origin, y up) over the
// screen the game measured (WIN_SIZE), onto the canvas as the page shows it: the
// game's screen fitted whole into the canvas and centred, bars beside it.
async function pagePointOf(page, dump, nodePath) {
  const found = findNode(dump.tree.roots, nodePath);
  if (!found) throw new Error(`no node ${nodePath} in the dump`);
  if (!found.node.active) throw new Error(`${nodePath} is not active`);
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return {left: r.left, top: r.top, width: r.width, height: r.height};
  });
  const [winW, winH] = dump.state.WIN_SIZE;
  const scale = Math.min(canvas.width / winW, canvas.height / winH);
  return {x: canvas.left + canvas.width / 2 + found.here.x * scale,
          y: canvas.top + canvas.height / 2 - found.here.y * scale};
}

module.exports = {serve, findNode, pagePointOf, kChromiumArgs};
