// The page around the game in Chromium: loading and what it says when the game cannot
// start, the canvas following the window, full screen, touch, the live region, and
// the offline copy kept by the service worker.
'use strict';
const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');
const {serve, findNode, pagePointOf, kChromiumArgs} = require('./page.cjs');

const kSpinButton = 'GameView/BG/Button Box/Spin Button';
const kFreeCreditsButton = 'GameView/BG/Button Box/Free Credits  Button';
const kFreeViewClose = 'CoverView/FreeView/Close';
const dumpOf = page => page.evaluate(() => window.vornixDump());
const check = (condition, what) => {
  if (!condition) throw new Error(what);
  console.log(`ok: ${what}`);
};
const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));
const grouped = value => new Intl.NumberFormat('en').format(value);

async function waitForGame(page) {
  await page.waitForFunction(() => window.vornixFrames && window.vornixFrames() > 30, {timeout: 60000});
}

async function waitForSpinToEnd(page) {
  await page.waitForFunction(() => window.vornixDump().state.isSpinning === false, {timeout: 60000, polling: 250});
}

function launch(profile, extra = []) {
  return puppeteer.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
                           userDataDir: profile, args: [...kChromiumArgs, ...extra]});
}

// The bar counted the program's bytes up to its total, and the text said so.
async function checkProgress(page) {
  const reports = await page.evaluate(() => window.vornixLoadReports);
  const list = await page.evaluate(() => fetch('vornix-files.json').then(r => r.json()));
  const total = list.files.filter(f => f.name === 'vornix.wasm' || f.name === 'vornix.data')
                    .reduce((sum, f) => sum + f.size, 0);
  const last = reports[reports.length - 1];
  const rising = reports.every((r, i) => i === 0 || r.loaded >= reports[i - 1].loaded);
  check(reports.length > 2 && rising && last.loaded === total && last.total === total,
        `the progress bar counts ${reports.length} steps up to ${total} bytes`);
}

// What the page says when the game cannot start, each case in a fresh page: the text
// names the trouble and what to do.
async function checkLoadingProblems(browser, url, webDir, outDir) {
  const cases = [
    {what: 'opened from a file', shot: 'problem-file.png', address: 'file://' + path.join(webDir, 'index.html'),
     says: /^Vornix must be opened from a web server\. .*python3 -m http\.server/},
    {what: 'a missing file', missing: 'vornix.data',
     says: /^Vornix could not be loaded\. The server has no vornix\.data \(HTTP 404\)\. Reload the page/},
    {what: 'no WebAssembly', before: () => { delete window.WebAssembly; },
     says: /^This browser cannot run Vornix\. It has no WebAssembly.*current Chrome/},
    {what: 'a browser too old', before: () => { delete Intl.ListFormat; },
     says: /^This browser is too old for Vornix\. It lacks Intl\.ListFormat and Intl\.Locale\. Update it/},
  ];
  for (const c of cases) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    if (c.before) await page.evaluateOnNewDocument(c.before);
    if (c.missing) {
      await page.setRequestInterception(true);
      page.on('request', request => {
        if (new URL(request.url()).pathname.endsWith('/' + c.missing))
          request.respond({status: 404, body: ''});
        else
          request.continue();
      });
    }
    await page.goto(c.address || url, {waitUntil: 'load'});
    await page.waitForFunction(() => !document.getElementById('problem').hidden, {timeout: 20000});
    const said = await page.evaluate(() => document.getElementById('problem').innerText.replace(/\s+/g, ' ').trim());
    const loadingHidden = await page.evaluate(() => document.getElementById('loading').hidden);
    if (c.shot) await page.screenshot({path: path.join(outDir, c.shot)});
    check(c.says.test(said) && loadingHidden, `${c.what}: the page says "${said}"`);
    await context.close();
  }
}

// Whether the page shows the game (not a bar) at a point of the canvas, in CSS pixels.
async function isDrawnAt(page, x, y) {
  const shot = await page.screenshot({clip: {x, y, width: 1, height: 1}, encoding: 'base64'});
  // A 1x1 PNG: decode through the page, which has the codec at hand.
  const rgb = await page.evaluate(async data => {
    const image = await createImageBitmap(await (await fetch(`data:image/png;base64,${data}`)).blob());
    const canvas = new OffscreenCanvas(1, 1);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    return Array.from(context.getImageData(0, 0, 1, 1).data.slice(0, 3));
  }, shot);
  return rgb.some(channel => channel > 24);
}

// The canvas follows the window: at each size its pixels are the window's, the game
// stands in the middle at full height or width with bars beside it, and a click on
// the spin button at the new size spins.
async function checkResize(page, outDir) {
  for (const [width, height] of [[960, 540], [540, 960]]) {
    await page.setViewport({width, height, deviceScaleFactor: 1});
    await page.waitForFunction((w, h) => {
      const c = document.getElementById('canvas');
      return c.width === w && c.height === h;
    }, {timeout: 10000}, width, height);
    await page.waitForFunction(frames => window.vornixFrames() > frames + 10, {timeout: 10000},
                               await page.evaluate(() => window.vornixFrames()));
    const dump = await dumpOf(page);
    const [winW, winH] = dump.state.WIN_SIZE;
    const shown = Math.min(width / winW, height / winH) * winW;  // the game's width on the page
    const bars = width > shown + 2;
    const middle = await isDrawnAt(page, Math.floor(width / 2), Math.floor(height / 2));
    const edge = bars ? await isDrawnAt(page, Math.floor((width - shown) / 4), Math.floor(height / 2)) : false;
    await page.screenshot({path: path.join(outDir, `resized-${width}x${height}.png`)});
    const spins = dump.state._spinCount;
    const point = await pagePointOf(page, dump, kSpinButton);
    await page.mouse.click(point.x, point.y);
    await page.waitForFunction(n => window.vornixDump().state._spinCount > n || window.vornixDump().state.isSpinning,
                               {timeout: 20000, polling: 250}, spins);
    await waitForSpinToEnd(page);
    const after = await dumpOf(page);
    check(middle && !edge && after.state._spinCount === spins + 1,
          `at ${width}x${height} the canvas has ${width}x${height} pixels, the game is drawn ` +
          `${Math.round(shown)} wide${bars ? ' between bars' : ''}, and its spin button spins`);
  }
}

// The page's full-screen button and F11 enter and leave full screen through the API.
async function checkFullscreen(page) {
  const state = () => page.evaluate(() => ({on: !!document.fullscreenElement,
                                            label: document.getElementById('fullscreen-button').getAttribute('aria-label')}));
  check(!(await state()).on && (await state()).label === 'Full screen', 'the full-screen button is labelled "Full screen"');
  await page.click('#fullscreen-button');
  await page.waitForFunction(() => !!document.fullscreenElement, {timeout: 5000});
  // The label follows the browser's change event.
  await page.waitForFunction(() => document.getElementById('fullscreen-button').getAttribute('aria-pressed') === 'true',
                             {timeout: 5000});
  check((await state()).label === 'Leave full screen', 'the button enters full screen and is then labelled "Leave full screen"');
  await page.keyboard.press('F11');
  await page.waitForFunction(() => !document.fullscreenElement, {timeout: 5000});
  await page.keyboard.press('F11');
  await page.waitForFunction(() => !!document.fullscreenElement, {timeout: 5000});
  await page.keyboard.down('Alt');
  await page.keyboard.press('Enter');
  await page.keyboard.up('Alt');
  await page.waitForFunction(() => !document.fullscreenElement, {timeout: 5000});
  await page.click('#fullscreen-button');
  await page.waitForFunction(() => !!document.fullscreenElement, {timeout: 5000});
  await page.click('#fullscreen-button');
  await page.waitForFunction(() => !document.fullscreenElement, {timeout: 5000});
  console.log('ok: F11 leaves and enters full screen, Alt+Return and the button leave it');
}

// Taps and a hold on a touch screen play as clicks, once each: Chromium's touch
// emulation, with the mouse events a browser makes up after a touch counted.
async function checkTouch(browser, url, outDir) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({width: 540, height: 960, deviceScaleFactor: 1, hasTouch: true, isMobile: true});
  await page.evaluateOnNewDocument(() => {
    window.vornixMouseEvents = 0;
    for (const type of ['mousedown', 'mouseup', 'click'])
      window.addEventListener(type, () => { ++window.vornixMouseEvents; }, true);
  });
  await page.goto(url, {waitUntil: 'load'});
  await waitForGame(page);
  const at = async name => pagePointOf(page, await dumpOf(page), name);

  const before = await dumpOf(page);
  const spin = await at(kSpinButton);
  await page.touchscreen.tap(spin.x, spin.y);
  await page.waitForFunction(() => window.vornixDump().state.isSpinning, {timeout: 20000, polling: 250});
  await waitForSpinToEnd(page);
  // A hold: down, a second and a half, up, as a press held on the button.
  await page.touchscreen.touchStart(spin.x, spin.y);
  await sleep(1500);
  const heldSpinning = (await dumpOf(page)).state.isSpinning;
  await page.touchscreen.touchEnd();
  await page.waitForFunction(() => window.vornixDump().state.isSpinning, {timeout: 20000, polling: 250});
  await waitForSpinToEnd(page);
  await sleep(500);
  const spun = await dumpOf(page);
  check(spun.state._spinCount === before.state._spinCount + 2 && !heldSpinning,
        `a tap and a hold (spinning only on release) on the spin button spin once each ` +
        `(${before.state._spinCount} -> ${spun.state._spinCount})`);

  const free = await at(kFreeCreditsButton);
  await page.touchscreen.tap(free.x, free.y);
  await page.waitForFunction(() => window.vornixDump().state.isFreeView, {timeout: 20000, polling: 250});
  await sleep(1000);  // the panel's opening settles
  await page.screenshot({path: path.join(outDir, 'touch-free-credits.png')});
  const close = await at(kFreeViewClose);
  await page.touchscreen.tap(close.x, close.y);
  await page.waitForFunction(() => !window.vornixDump().state.isFreeView, {timeout: 20000, polling: 250});
  // A hold on the free-credits button hides its glow while held (the panel decided
  // above that a bonus is ready, so the glow runs), and opens the panel on release.
  const glow = async () => findNode((await dumpOf(page)).tree.roots, kFreeCreditsButton)
                               .node.components.find(c => c.type === 'Blink').state;
  await sleep(500);
  const glowBefore = await glow();
  await page.touchscreen.touchStart(free.x, free.y);
  await sleep(800);
  const glowHeld = await glow(), openHeld = (await dumpOf(page)).state.isFreeView;
  await page.touchscreen.touchEnd();
  await page.waitForFunction(() => window.vornixDump().state.isFreeView, {timeout: 20000, polling: 250});
  await sleep(1000);
  await page.touchscreen.tap(close.x, close.y);
  await page.waitForFunction(() => !window.vornixDump().state.isFreeView, {timeout: 20000, polling: 250});
  check(glowBefore.isBlinking && !glowBefore.isPaused && glowHeld.isPaused && !openHeld,
        'a hold on the free-credits button hides its glow while held and opens the panel on release');
  const mouse = await page.evaluate(() => window.vornixMouseEvents);
  check(mouse === 0, 'a tap opens the free-credits panel and a tap on its Close closes it, with no mouse events ' +
                     `made up from the touches (${mouse})`);
  await context.close();
}

// The live region says each spin's result, a panel that opens, and the countdowns
// when its button is pressed.
async function checkLiveRegion(page) {
  const region = () => page.evaluate(() => document.getElementById('announcer').textContent);
  const said = async pattern => {
    await page.waitForFunction(p => new RegExp(p).test(document.getElementById('announcer').textContent),
                               {timeout: 20000, polling: 250}, pattern.source);
    return region();
  };
  const live = await page.evaluate(() => {
    const a = document.getElementById('announcer');
    return a.getAttribute('aria-live') === 'polite' && !a.closest('canvas');
  });
  const dump = await dumpOf(page);
  const point = await pagePointOf(page, dump, kSpinButton);
  await page.mouse.click(point.x, point.y);
  await page.waitForFunction(n => window.vornixDump().state._spinCount > n, {timeout: 60000, polling: 250},
                             dump.state._spinCount);
  const after = (await dumpOf(page)).state;
  const expected = (after._win > 0 ? `Won ${grouped(after._win)}. ` : 'No win. ') + `Credits ${grouped(after._credit)}.`;
  const result = await said(/^(Won|No win)/);
  check(live && result === expected, `after a spin the live region says "${result}"`);
  await waitForSpinToEnd(page);

  const free = await pagePointOf(page, await dumpOf(page), kFreeCreditsButton);
  await page.mouse.click(free.x, free.y);
  const opened = await said(/open\.$/);
  await page.waitForFunction(() => window.vornixDump().state.isFreeView, {timeout: 20000, polling: 250});
  await sleep(1000);
  const close = await pagePointOf(page, await dumpOf(page), kFreeViewClose);
  await page.mouse.click(close.x, close.y);
  await page.waitForFunction(() => !window.vornixDump().state.isFreeView, {timeout: 20000, polling: 250});
  check(opened === 'Free credits open.', `opening the free-credits panel says "${opened}"`);

  await page.focus('#countdowns-button');
  await page.keyboard.press('Enter');
  const countdowns = await said(/^Hourly bonus/);
  const bonus = '(ready|in \\d+ (minute|minutes|hour|hours)(, \\d+ (minute|minutes))?)';
  const form = new RegExp(`^Hourly bonus ${bonus}\\. Daily bonus ${bonus}\\. Video bonus ${bonus}\\.$`);
  const spins = (await dumpOf(page)).state._spinCount;
  check(form.test(countdowns) && spins === after._spinCount,
        `the countdowns button says "${countdowns}", and its Enter did not reach the game`);
  const labels = await page.evaluate(() => Array.from(document.querySelectorAll('button'))
                                               .map(b => b.getAttribute('aria-label') || b.textContent.trim()));
  check(labels.every(label => label), `every page button has a label (${labels.join(', ')})`);
}

// The service worker: a first visit keeps the build, a second one with the server gone
// loads from it and plays a spin; a new build's worker replaces the cache whole,
// downloading only the files that changed.
async function checkOffline(webDir, profileRoot) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vornix-web-offline-'));
  for (const name of fs.readdirSync(webDir)) fs.copyFileSync(path.join(webDir, name), path.join(dir, name));
  const requests = [];
  let server = await serve(dir);
  server.on('request', request => requests.push(new URL(request.url, 'http://x').pathname));
  const port = server.address().port;
  const url = `http://127.0.0.1:${port}/index.html`;
  const browser = await launch(path.join(profileRoot, 'offline'));
  const cacheState = page => page.evaluate(async () => {
    const names = (await caches.keys()).filter(name => name.startsWith('vornix-'));
    const cache = names.length === 1 ? await caches.open(names[0]) : null;
    const page = cache ? await (await cache.match('index.html')).text() : '';
    return {names, controlled: !!navigator.serviceWorker.controller, newBuild: page.includes('<!-- a new build -->')};
  });
  try {
    let page = await browser.newPage();
    await page.setViewport({width: 540, height: 960, deviceScaleFactor: 1});
    await page.goto(url, {waitUntil: 'load'});
    await waitForGame(page);
    const version = JSON.parse(fs.readFileSync(path.join(dir, 'vornix-files.json'), 'utf8')).version;
    await page.waitForFunction(async v => (await caches.keys()).includes(`vornix-${v}`) &&
                                          navigator.serviceWorker.controller !== null,
                               {timeout: 60000, polling: 250}, version);
    console.log(`ok: the first visit keeps build ${version} in the cache`);
    // The server says no-store, so the worker cannot find the page's downloads in the
    // browser's HTTP cache: it takes them from the page instead.
    const asked = name => requests.filter(request => request === `/${name}`).length;
    const large = ['vornix.wasm', 'vornix.data', 'vornix-later.data'];
    check(large.every(name => asked(name) === 1),
          `the first visit downloads each large file once (${large.map(n => `${n} ${asked(n)}`).join(', ')})`);
    // What Chromium asks of a web app before it offers to install it: the manifest's
    // name, start address, display and icons, and a worker that answers offline.
    const devtools = await page.createCDPSession();
    const {installabilityErrors: errors} = await devtools.send('Page.getInstallabilityErrors');
    const manifest = (await devtools.send('Page.getAppManifest')).data || '';
    check(errors.length === 0 && JSON.parse(manifest).orientation === 'portrait',
          `Chromium finds the page installable (${errors.map(e => e.errorId).join(', ') || 'no errors'}), portrait`);

    // A new build: one file changed, the list and the worker written again.
    fs.appendFileSync(path.join(dir, 'index.html'), '<!-- a new build -->\n');
    execFileSync('cmake', [`-DDIR=${dir}`, `-DWORKER=${path.join(__dirname, '../../app/web/service-worker.js')}`,
                           '-P', path.join(__dirname, '../../app/web/BuildFiles.cmake')]);
    // Their compressed copies too, as the build makes them.
    for (const name of ['index.html', 'vornix-files.json', 'sw.js']) {
      const bytes = fs.readFileSync(path.join(dir, name));
      if (fs.existsSync(path.join(dir, `${name}.br`))) fs.writeFileSync(path.join(dir, `${name}.br`), zlib.brotliCompressSync(bytes));
      if (fs.existsSync(path.join(dir, `${name}.gz`))) fs.writeFileSync(path.join(dir, `${name}.gz`), zlib.gzipSync(bytes));
    }
    const next = JSON.parse(fs.readFileSync(path.join(dir, 'vornix-files.json'), 'utf8')).version;
    requests.length = 0;
    const reloaded = Date.now();
    await page.reload({waitUntil: 'load'});
    await waitForGame(page);
    // The page asks for a look at sw.js (loader.js). Chromium answers once the page's
    // thread has time to spare, which the game at rest leaves it (a frame that stood
    // still is not drawn), else at its own limit, about 60 s after the visit began.
    await page.waitForFunction(async v => {
      const names = (await caches.keys()).filter(name => name.startsWith('vornix-'));
      return names.length === 1 && names[0] === `vornix-${v}`;
    }, {timeout: 180000, polling: 250}, next).catch(error => {
      throw new Error(`build ${next} did not replace the cache of ${version} within 180 s of the visit: ${error.message}`);
    });
    const replaced = await cacheState(page);
    const downloaded = requests.filter(name => name !== '/sw.js');
    check(replaced.newBuild && downloaded.length === 1 && downloaded[0] === '/index.html',
          `build ${next} replaces the cache of ${version} whole, ${((Date.now() - reloaded) / 1000).toFixed(0)} s ` +
          `after the visit, downloading only what changed (${downloaded.join(', ')})`);

    // No network at all: the server is gone.
    await new Promise(resolve => { server.close(resolve); server.closeAllConnections(); });
    server = null;
    await page.close();
    page = await browser.newPage();
    await page.setViewport({width: 540, height: 960, deviceScaleFactor: 1});
    await page.goto(url, {waitUntil: 'load'});
    await waitForGame(page);
    const before = await dumpOf(page);
    const point = await pagePointOf(page, before, kSpinButton);
    await page.mouse.click(point.x, point.y);
    await page.waitForFunction(n => window.vornixDump().state._spinCount > n, {timeout: 60000, polling: 250},
                               before.state._spinCount);
    const offline = await cacheState(page);
    check(offline.controlled && offline.newBuild, `with the server gone the new build loads from the cache and ` +
                                                  `plays a spin (${before.state._spinCount} -> ` +
                                                  `${(await dumpOf(page)).state._spinCount})`);
    await page.waitForFunction(() => window.vornixLaterFiles > 0, {timeout: 30000, polling: 100});
    const sounds = await page.evaluate(() => Module.FS.readdir('/resources/Sounds').filter(n => !n.startsWith('.')));
    check(sounds.length > 0, `offline the later files come from the cache too (${sounds.length} sounds)`);
  } finally {
    await browser.close();
    if (server) server.close();
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

// Every case above: `url` is the page on the test's server, `webDir` the build,
// `outDir` where screenshots go, `profileRoot` a folder for browser profiles.
async function checkPageShell(browser, {url, webDir, outDir, profileRoot}) {
  // Without ads, so that nothing the ads put up covers the buttons tapped here.
  const quiet = `${url}?ads=none`;
  // A context of its own: the earlier tabs' service worker would otherwise answer the
  // loader from its cache, in one piece, and the bar would have nothing to count.
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({width: 540, height: 960, deviceScaleFactor: 1});
  await page.goto(quiet, {waitUntil: 'load'});
  await waitForGame(page);
  try {
    await checkProgress(page);
    await checkLiveRegion(page);
    await checkResize(page, outDir);
    await checkFullscreen(page);
  } catch (error) {
    await page.screenshot({path: path.join(outDir, 'page-shell-failed.png')});
    throw error;
  }
  await context.close();
  await checkTouch(browser, quiet, outDir);
  await checkLoadingProblems(browser, quiet, webDir, outDir);
  await checkOffline(webDir, profileRoot);
}

module.exports = {checkPageShell};
