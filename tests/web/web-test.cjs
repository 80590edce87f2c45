// The browser build in a real headless Chromium: the page shows the play screen, a
// click on "Spin Button" spins, the result is paid, and a reload keeps it.
// Usage: node web-test.cjs WEB_DIR OUT_DIR PROBE_DIR (OUT_DIR gets the screenshots;
// PROBE_DIR holds the culture probe for the browser and icu.txt, its desktop output).
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const {serve, findNode, pagePointOf, kChromiumArgs} = require('./page.cjs');
const {checkPageShell} = require('./page-shell.cjs');
const {checkDownload, checkLaterFiles} = require('./download.cjs');
const {capPng, measurePictureDecode, pictureFigures} = require('./picture.cjs');

const [webDir, outDir, probeDir] = process.argv.slice(2);
const kSpinButton = 'GameView/BG/Button Box/Spin Button';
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
  // Ranges of days (the leaderboard's weeks): ja_JP written in figures, ar_EG without
  // the comma before the year, ko_KR's spaces around the tilde the other way round.
  {icu: '2026\u5e7412\u670821\u65e5\uff5e27\u65e5', intl: '2026/12/21\uff5e2026/12/27'},
  {icu: '2026\u5e7411\u670830\u65e5\uff5e12\u67086\u65e5', intl: '2026/11/30\uff5e2026/12/06'},
  {icu: '2026\u5e7412\u670828\u65e5\uff5e2027\u5e741\u67083\u65e5', intl: '2026/12/28\uff5e2027/01/03'},
  {icu: '\u060c 2026', intl: ' 2026'},
  {icu: '\u060c 2027', intl: ' 2027'},
  {icu: '21\uc77c~27\uc77c', intl: '21\uc77c ~ 27\uc77c'},
  {icu: '30\uc77c ~ 12\uc6d4', intl: '30\uc77c~12\uc6d4'},
  {icu: '28\uc77c ~ 2027', intl: '28\uc77c~2027'},
];
// A line may hold more than one of them (both years of a range).
const sameButForData = (icu, intl) => {
  const found = kDataDifferences.filter(d => icu.includes(d.icu));
  return found.length > 0 && intl === found.reduce((text, d) => text.split(d.icu).join(d.intl), icu);
};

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
    // The holiday greetings' lunar new year: Intl's Chinese calendar against ICU's.
    const lunar = lines => lines.filter(line => line.includes(' | lunar new year | '));
    const lunarIcu = lunar(icuLines), lunarIntl = lunar(browserLines);
    check(lunarIcu.length === 17 && lunarIntl.join('\n') === lunarIcu.join('\n'),
          `the browser's lunar new year 2024-2040 falls on ICU's days (${lunarIntl.length} of ${lunarIcu.length} ` +
          `years, ${lunarIntl.map(line => line.split('=> ')[1]).join(' ')})`);
    check(differences.length === 0, `the browser's culture gives ICU's results (${icuLines.length} lines, ` +
                                    `${differences.length} differ)`);
    await page.close();
  } finally {
    server.close();
  }
}

// An https server of the test's own (a certificate made for the run) with one path
// per case; `seen` says what became of the requests that never finish by themselves.
function httpsServer(folder) {
  const {execFileSync} = require('child_process');
  const https = require('https');
  execFileSync('openssl', ['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-days', '1', '-subj', '/CN=127.0.0.1',
                           '-addext', 'subjectAltName=IP:127.0.0.1', '-keyout', path.join(folder, 'key.pem'),
                           '-out', path.join(folder, 'cert.pem')], {stdio: 'ignore'});
  const seen = {streamStopped: false, droppedClosed: false};
  const open = new Set();
  const server = https.createServer({key: fs.readFileSync(path.join(folder, 'key.pem')),
                                     cert: fs.readFileSync(path.join(folder, 'cert.pem'))}, (request, response) => {
    const cors = {'Access-Control-Allow-Origin': '*', 'Cache-Control': 'no-store'};
    const name = new URL(request.url, 'https://x').pathname;
    if (name === '/ok') {
      response.writeHead(200, {...cors, 'Content-Type': 'text/plain'}).end('hello');
    } else if (name === '/big') {
      response.writeHead(200, {...cors, 'Content-Length': 100000}).end('x'.repeat(100000));
    } else if (name === '/stream') {
      // No announced length: 100 kB in pieces, for five seconds unless the client stops.
      response.writeHead(200, {...cors, 'Content-Type': 'application/octet-stream'});
      let sent = 0;
      const timer = setInterval(() => {
        if (sent >= 100) { clearInterval(timer); response.end(); return; }
        response.write(Buffer.alloc(1000, 0x78));
        ++sent;
      }, 50);
      response.on('close', () => { clearInterval(timer); if (sent < 100) seen.streamStopped = true; });
    } else if (name === '/silent' || name === '/dropped') {
      open.add(response);
      response.on('close', () => { if (name === '/dropped') seen.droppedClosed = true; });
    } else {
      response.writeHead(404, cors).end();
    }
  });
  server.closeAll = () => { for (const response of open) response.destroy(); server.close(); };
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve({server, seen})));
}

// The browser's HTTP client on its own (vornix-http-probe) against that server.
async function checkHttp(probeDir, profile) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'vornix-web-https-'));
  const {server: secure, seen} = await httpsServer(folder);
  const pages = await serve(probeDir);
  // A throwaway browser that takes the run's own certificate.
  const browser = await puppeteer.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                          headless: true, userDataDir: path.join(profile, 'https'),
                                          args: [...kChromiumArgs, '--ignore-certificate-errors']});
  try {
    const page = await browser.newPage();
    const port = secure.address().port;
    const query = `https=${encodeURIComponent(`https://127.0.0.1:${port}`)}&http=` +
                  encodeURIComponent(`http://127.0.0.1:${port}`);
    await page.goto(`http://127.0.0.1:${pages.address().port}/http-probe.html?${query}`, {waitUntil: 'load'});
    await page.waitForFunction(() => window.probeDone, {timeout: 30000});
    const lines = await page.evaluate(() => window.probeLines);
    // The server sees the dropped request's connection close a moment after the page
    // let go of it.
    for (let waited = 0; !seen.droppedClosed && waited < 5000; waited += 100)
      await new Promise(resolve => setTimeout(resolve, 100));
    console.log(lines.map(line => `  ${line}`).join('\n'));
    const line = name => lines.find(l => l.startsWith(`${name} => `)) || '';
    check(line('answer') === 'answer => ok 200 5 ', 'an https answer arrives whole');
    check(/failed .*larger than 1000 bytes$/.test(line('announced too long')), 'an announced body over the cap fails');
    check(/failed .*larger than 1000 bytes$/.test(line('arrives too long')) && seen.streamStopped,
          'a body that grows over the cap fails and its request is stopped');
    check(/failed .*larger than 3 bytes$/.test(line('own cap')), "a request's own cap holds");
    check(/^never answers => failed 0 0 no answer: /.test(line('never answers')), 'a silent server times out');
    check(line('plain http') === 'plain http => failed 0 0 only https addresses are fetched', 'http is refused');
    check(/^missing => failed 404 0 HTTP status 404$/.test(line('missing')), 'a 404 is a failure');
    check(/failed .*refused$/.test(line('refused while arriving')), 'a body the caller refuses fails');
    check(lines.includes('running after the drop: 0') && seen.droppedClosed,
          'a request nobody waits for is stopped');
  } finally {
    await browser.close();
    pages.close();
    secure.closeAll();
    fs.rmSync(folder, {recursive: true, force: true});
  }
}

// One tab at a time: a second tab of the same profile waits with a message and a
// button; pressing it moves the game there with the last spin of the first tab, which
// then shows the message and stops.
async function checkOneTab(browser, url, first) {
  await first.bringToFront();  // a hidden page runs no frames
  const before = await dumpOf(first);
  const point = await pagePointOf(first, before, kSpinButton);
  await first.mouse.click(point.x, point.y);
  await first.waitForFunction(() => window.vornixDump().state.isSpinning === true, {timeout: 10000, polling: 16});
  await first.waitForFunction(() => window.vornixDump().state.isSpinning === false, {timeout: 30000, polling: 50});
  const played = (await dumpOf(first)).state;
  check(played._spinCount === before.state._spinCount + 1, `the first tab spins (${played._spinCount} spins)`);

  // Opened at once, before the first tab's last save may have reached IndexedDB.
  const second = await browser.newPage();
  await second.setViewport({width: 540, height: 960, deviceScaleFactor: 1});
  await second.goto(url, {waitUntil: 'load'});
  await second.waitForSelector('#other-tab:not([hidden])', {timeout: 30000});
  const shown = await second.$eval('#other-tab', cover => cover.textContent);
  check(shown.includes('Vornix is open in another tab.'), 'a second tab shows "Vornix is open in another tab."');
  await new Promise(resolve => setTimeout(resolve, 500));
  check(await second.evaluate(() => window.vornixFrames()) === 0, 'the second tab does not start the game');
  await second.screenshot({path: path.join(outDir, 'other-tab.png')});

  await Promise.all([second.waitForNavigation({waitUntil: 'load'}), second.click('#play-here')]);
  await waitForGame(second);
  const moved = (await dumpOf(second)).state;
  check(moved._spinCount === played._spinCount && moved._credit === played._credit,
        `taking over moves the game with its last spin (${moved._spinCount} spins, ${moved._credit} credits)`);
  const firstCover = await first.$eval('#other-tab', cover => !cover.hidden && cover.textContent);
  const framesThen = await first.evaluate(() => window.vornixFrames());
  await new Promise(resolve => setTimeout(resolve, 500));
  check(firstCover && firstCover.includes('Vornix is open in another tab.') &&
        await first.evaluate(() => window.vornixFrames()) === framesThen &&
        await first.evaluate(() => window.vornixTab.state) === 'elsewhere' &&
        await first.evaluate(() => window.vornixDump()) === null,
        'the first tab then shows the message and has stopped');
  await first.close();
  return second;
}

// The save as one file: exported from one profile and loaded into a fresh one, which
// then plays on with the same credits; a damaged file is refused and changes nothing.
async function checkSaveFile(page, url, profile) {
  const downloads = fs.mkdtempSync(path.join(profile, 'downloads-'));
  const cdp = await page.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
  const saved = (await dumpOf(page)).state;
  await page.click('#save-file');
  const file = path.join(downloads, 'vornix-save.sqlite');
  for (let i = 0; i < 100 && !(fs.existsSync(file) && fs.statSync(file).size > 0); ++i)
    await new Promise(resolve => setTimeout(resolve, 100));
  check(fs.existsSync(file) && fs.statSync(file).size > 0,
        `"Save file" downloads the save (${fs.existsSync(file) ? fs.statSync(file).size : 0} bytes)`);

  const fresh = await puppeteer.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
                                        userDataDir: path.join(profile, 'fresh'), args: kChromiumArgs});
  try {
    const other = await fresh.newPage();
    await other.setViewport({width: 540, height: 960, deviceScaleFactor: 1});
    await other.goto(url, {waitUntil: 'load'});
    await waitForGame(other);
    const load = async (name) => {
      const [chooser] = await Promise.all([other.waitForFileChooser(), other.click('#load-save')]);
      await chooser.accept([name]);
    };
    const started = (await dumpOf(other)).state;
    await Promise.all([other.waitForNavigation({waitUntil: 'load', timeout: 30000}), load(file)]);
    await waitForGame(other);
    const loaded = (await dumpOf(other)).state;
    check(loaded._credit === saved._credit && loaded._spinCount === saved._spinCount,
          `the save loads into a fresh profile (${started._credit} credits, ${started._spinCount} spins -> ` +
          `${loaded._credit} credits, ${loaded._spinCount} spins)`);

    const damaged = path.join(downloads, 'damaged.sqlite');
    const bytes = fs.readFileSync(file);
    fs.writeFileSync(damaged, bytes.subarray(0, Math.floor(bytes.length / 3)));
    await load(damaged);
    await other.waitForSelector('#save-message:not([hidden])', {timeout: 10000});
    const message = await other.$eval('#save-message', note => note.textContent);
    check(message === 'Save not loaded: it is damaged, or not a Vornix save. Your game is as it was.',
          `a damaged save file is refused ("${message}")`);
    await other.screenshot({path: path.join(outDir, 'save-refused.png')});
    await other.waitForFunction(() => window.vornixStorageIdle(), {timeout: 10000});
    await other.reload({waitUntil: 'load'});
    await waitForGame(other);
    const kept = (await dumpOf(other)).state;
    check(kept._credit === saved._credit && kept._spinCount === saved._spinCount,
          `the old save is intact after the refusal (${kept._credit} credits, ${kept._spinCount} spins)`);
  } finally {
    await fresh.close();
  }
}

// The cross-promotion picture at the cap, downloaded and decoded while the game runs:
// the frames it costs, through the browser's decoder in its worker and, for
// comparison, through the program's own decoder on the page's thread (a browser
// without OffscreenCanvas). `make web-bench` prints the same over several runs.
async function checkPictureDecode(url, profile) {
  const picture = capPng();
  const worker = await measurePictureDecode(url, path.join(profile, 'picture'), picture, false);
  const pageThread = await measurePictureDecode(url, path.join(profile, 'picture-page'), picture, true);
  check(worker.pictureAsked && worker.sent === 1 && worker.cached &&
        JSON.stringify(worker.banner && worker.banner.size) === '[2048,2048]',
        `a 2048 x 2048 cross-promotion picture (${picture.length} bytes) shows, decoded and cached by the ` +
        `browser's decoder in its worker`);
  console.log(`measured: browser's decoder in a worker: ${pictureFigures(worker)}`);
  check(pageThread.pictureAsked && pageThread.sent === 0 && pageThread.cached &&
        JSON.stringify(pageThread.banner && pageThread.banner.size) === '[2048,2048]',
        'without OffscreenCanvas the picture shows through the program\'s own decoder');
  console.log(`measured: the program's decoder on the page's thread: ${pictureFigures(pageThread)}`);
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
    args: kChromiumArgs,
  });
  const errors = [];
  try {
    await checkDownload(browser, url, check);
    await checkLaterFiles(browser, url, check, pagePointOf);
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
    await page.waitForFunction(() => typeof window.vornixTab.persisted === 'boolean', {timeout: 10000});
    console.log(`ok: after the first spin the page asks the browser to keep its storage ` +
                `(${await page.evaluate(() => window.vornixTab.persisted) ? 'granted' : 'not granted'})`);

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

    // The house banner's store link goes through the allow-list to window.open: a
    // store link becomes the store's web page, in a tab of its own.
    await page.waitForFunction(() => {
      const roots = window.vornixDump().tree.roots;
      return roots.some(root => root.path === 'BannerView' && (root.children || []).some(c => c.active));
    }, {timeout: 20000, polling: 250});
    const store = 'https://play.google.com/store/apps/details?id=com.quillmere.goldenwheel';
    const opened = browser.waitForTarget(target => target.url() === store, {timeout: 10000})
                       .then(target => target.url(), () => '');
    const banner = await pagePointOf(page, await dumpOf(page), 'BannerView/Banner');
    await page.mouse.click(banner.x, banner.y);
    const openedUrl = await opened;
    check(openedUrl === store,
          `the banner opens the store's web page in a new tab (${openedUrl || 'nothing opened'})`);
    check(errors.length === 0, `no page errors${errors.length ? ': ' + errors.join('; ') : ''}`);
    const playing = await checkOneTab(browser, url, page);
    await checkSaveFile(playing, url, profile);
    // The page shell's own tabs play next: this one lets the saved game go.
    await playing.close();
    await checkPageShell(browser, {url, webDir, outDir, profileRoot: profile});
    await checkPictureDecode(url, profile);
    await compareCultures(browser, probeDir);
    await checkHttp(probeDir, profile);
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
