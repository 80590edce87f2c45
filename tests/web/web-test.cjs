// The browser build in a real headless Chromium: the page shows the play screen, a
// click on "Spin Button" spins, the result is paid, and a reload keeps it.
// Usage: node web-test.cjs WEB_DIR OUT_DIR PROBE_DIR (OUT_DIR gets the screenshots;
// PROBE_DIR holds the culture probe for the browser and icu.txt, its desktop output).
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [webDir, outDir, probeDir] = process.argv.slice(2);
const kSpinButton = 'GameView/BG/Button Box/Spin Button';
const kTypes = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream'};

// Only the build's own files, by plain name; nothing outside the folder is served.
function serve(folder) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(folder, name);
    if (!/^[A-Za-z0-9_.-]+$/.test(name) || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {'Content-Type': kTypes[path.extname(name)] || 'application/octet-stream',
                             'Cache-Control': 'no-store'});
    fs.createReadStream(file).pipe(response);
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
// screen the game measured (WIN_SIZE), onto the canvas as the page shows it.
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
  return {x: canvas.left + (found.here.x / winW + 0.5) * canvas.width,
          y: canvas.top + (0.5 - found.here.y / winH) * canvas.height};
}

const dumpOf = page => page.evaluate(() => window.vornixDump());
const check = (condition, what) => {
  if (!condition) throw new Error(what);
  console.log(`ok: ${what}`);
};

async function waitForGame(page) {
  await page.waitForFunction(() => window.vornixFrames && window.vornixFrames() > 30, {timeout: 60000});
}

// Where Chromium's CLDR data (newer than Debian's ICU) words a symbol differently.
const kDataDifferences = [
  // ar_EG "not a number": one word longer in Chromium's data.
  {icu: '\u0644\u064a\u0633\u00a0\u0631\u0642\u0645', intl: '\u0644\u064a\u0633\u00a0\u0631\u0642\u0645\u064b\u0627'},
];
const sameButForData = (icu, intl) =>
  kDataDifferences.some(d => icu.includes(d.icu) && intl === icu.split(d.icu).join(d.intl));

// The culture probe's lines in the browser against the same program built with ICU.
async function compareCultures(browser, probeDir) {
  const server = await serve(probeDir);
  try {
    const page = await browser.newPage();
    await page.goto(`http://127.0.0.1:${server.address().port}/culture-probe.html`, {waitUntil: 'load'});
    await page.waitForFunction(() => window.probeDone, {timeout: 30000});
    const browserLines = await page.evaluate(() => window.probeLines);
    const icuLines = fs.readFileSync(path.join(probeDir, 'icu.txt'), 'utf8').split('\n').filter(line => line);
    const differences = [];
    for (let i = 0; i < Math.max(icuLines.length, browserLines.length); ++i) {
      const icu = icuLines[i] ?? '(none)', intl = browserLines[i] ?? '(none)';
      if (icu === intl) continue;
      const line = `  ICU:  ${icu}\n  Intl: ${intl}`;
      if (sameButForData(icu, intl))
        console.log(`known data difference:\n${line}`);
      else
        differences.push(line);
    }
    if (differences.length) console.log(differences.join('\n'));
    check(differences.length === 0, `the browser's culture gives ICU's results (${icuLines.length} lines, ` +
                                    `${differences.length} differ)`);
    await page.close();
  } finally {
    server.close();
  }
}

async function main() {
  const server = await serve(webDir);
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  // A fresh profile: the game's IndexedDB starts empty, and lives across the reload.
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vornix-web-test-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--headless=new', '--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox',
           '--window-size=540,960', '--autoplay-policy=no-user-gesture-required'],
  });
  const errors = [];
  try {
    const page = await browser.newPage();
    page.on('pageerror', error => errors.push(error.message));
    page.on('console', message => { if (message.type() === 'error') console.log(`page: ${message.text()}`); });
    await page.setViewport({width: 540, height: 960, deviceScaleFactor: 1});
    await page.goto(url, {waitUntil: 'load'});
    await waitForGame(page);

    const before = await dumpOf(page);
    check(findNode(before.tree.roots, kSpinButton)?.node.active, 'the play screen shows "Spin Button"');
    check(before.state.isSpinning === false, 'the reels stand still before the click');
    const credit = before.state._credit, spins = before.state._spinCount, bet = before.state._bet;

    const point = await pagePointOf(page, before, kSpinButton);
    await page.mouse.click(point.x, point.y);
    await page.waitForFunction(() => window.vornixDump().state.isSpinning === true, {timeout: 10000, polling: 16});
    console.log('ok: the click spins');
    const start = await page.evaluate(() => ({frames: window.vornixFrames(), at: performance.now()}));
    await page.waitForFunction(() => window.vornixDump().state.isSpinning === false, {timeout: 30000, polling: 250});
    const end = await page.evaluate(() => ({frames: window.vornixFrames(), at: performance.now()}));
    const fps = (end.frames - start.frames) / ((end.at - start.at) / 1000);
    console.log(`measured: ${end.frames - start.frames} frames in ${((end.at - start.at) / 1000).toFixed(2)} s ` +
                `of spinning, ${fps.toFixed(1)} frames per second`);

    const after = await dumpOf(page);
    const stake = bet * 6;
    check(after.state._spinCount === spins + 1, `the spin is counted (${spins} -> ${after.state._spinCount})`);
    check(after.statistics.allTime.spins === before.statistics.allTime.spins + 1, 'the statistics count the spin');
    const won = after.statistics.allTime.won - before.statistics.allTime.won;
    check(after.state._credit === credit - stake + won,
          `the result is paid: ${credit} - ${stake} + ${won} = ${after.state._credit}`);
    await page.screenshot({path: path.join(outDir, 'after-spin.png')});

    // Every commit is copied to IndexedDB before the page goes.
    await page.waitForFunction(() => window.vornixStorageIdle(), {timeout: 10000});
    await page.reload({waitUntil: 'load'});
    await waitForGame(page);
    const reloaded = await dumpOf(page);
    check(reloaded.state._spinCount === after.state._spinCount,
          `the reload keeps the spin count (${reloaded.state._spinCount})`);
    check(reloaded.state._credit === after.state._credit, `the reload keeps the credits (${reloaded.state._credit})`);
    check(reloaded.store.persistent === true, 'the store writes to its file');
    await page.screenshot({path: path.join(outDir, 'after-reload.png')});
    check(errors.length === 0, `no page errors${errors.length ? ': ' + errors.join('; ') : ''}`);
    await compareCultures(browser, probeDir);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

main().then(() => console.log('web test: passed'), error => {
  console.error(`web test: FAILED: ${error.message}`);
  process.exit(1);
});
