// The browser build in headless Chromium: the first frame of a first visit (the bytes
// on the wire before it, and its time as it is and at 10 Mbit/s with 40 ms latency),
// then frames per second of the play screen at rest and during several spins, each
// measured over a window inside the spin (nothing polls the page meanwhile).
// Usage: node spin-fps.cjs WEB_DIR [SPINS]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const {serve, pagePointOf, kChromiumArgs} = require('../../tests/web/page.cjs');
const {firstVisit} = require('../../tests/web/download.cjs');

const [webDir, spinsArgument] = process.argv.slice(2);
const kSpins = Number(spinsArgument || 5);
const kWindowMs = 2500;  // a spin of the six machines runs a little over three seconds
const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));
const sample = page => page.evaluate(() => ({frames: window.vornixFrames(), at: performance.now()}));
const rate = (a, b) => (b.frames - a.frames) / ((b.at - a.at) / 1000);

async function main() {
  const server = await serve(webDir);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vornix-web-bench-'));
  const browser = await puppeteer.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                          headless: true, userDataDir: profile, args: kChromiumArgs});
  try {
    const url = `http://127.0.0.1:${server.address().port}/index.html?ads=none`;
    const first = await firstVisit(browser, url);
    console.log(`first frame: ${(first.firstFrameMs / 1000).toFixed(2)} s, ${first.bytes} bytes on the wire before it`);
    const slow = await firstVisit(browser, url, {mbits: 10, latencyMs: 40});
    console.log(`first frame at 10 Mbit/s and 40 ms latency: ${(slow.firstFrameMs / 1000).toFixed(2)} s`);
    const page = await browser.newPage();
    await page.setViewport({width: 540, height: 960, deviceScaleFactor: 1});
    await page.goto(`http://127.0.0.1:${server.address().port}/index.html?ads=none`, {waitUntil: 'load'});
    await page.waitForFunction(() => window.vornixFrames() > 60, {timeout: 60000});
    const restStart = await sample(page);
    await sleep(kWindowMs);
    console.log(`at rest: ${rate(restStart, await sample(page)).toFixed(1)} frames per second`);

    const rates = [];
    for (let i = 0; i < kSpins; ++i) {
      const dump = await page.evaluate(() => window.vornixDump());
      const point = await pagePointOf(page, dump, 'GameView/BG/Button Box/Spin Button');
      await page.mouse.click(point.x, point.y);
      await sleep(100);
      const start = await sample(page);
      await sleep(kWindowMs);
      const end = await sample(page);
      const spinning = await page.evaluate(() => window.vornixDump().state.isSpinning);
      const fps = rate(start, end);
      console.log(`spin ${i + 1}: ${fps.toFixed(1)} frames per second${spinning ? '' : ' (ended inside the window)'}`);
      if (spinning) rates.push(fps);
      await page.waitForFunction(() => !window.vornixDump().state.isSpinning, {timeout: 30000, polling: 500});
      await sleep(500);
    }
    rates.sort((a, b) => a - b);
    if (rates.length) console.log(`median of ${rates.length} spins: ${rates[Math.floor(rates.length / 2)].toFixed(1)} ` +
                                  `frames per second (min ${rates[0].toFixed(1)}, max ${rates[rates.length - 1].toFixed(1)})`);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

main().catch(error => {
  console.error(`web bench: ${error.message}`);
  process.exit(1);
});
