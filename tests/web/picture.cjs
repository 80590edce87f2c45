// The cross-promotion picture at the cap, downloaded and decoded while the game runs,
// and the page's animation frames meanwhile: what the browser test checks and the
// browser benchmark prints. The answer and the picture come from the test itself.
'use strict';
const path = require('path');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');
const {kChromiumArgs} = require('./page.cjs');

// How long any one step may take on two busy cores before the case gives up. Waiting
// long costs nothing on a quick machine, and nothing here is timed against it.
const kPatienceMs = 240000;

// A PNG of 2048 x 2048 (the pixel cap) of about 2 MB (under the download cap), with a
// pattern that does not compress away, so that decoding it is real work. Written here:
// the test needs no picture library.
function capPng() {
  const size = 2048;
  const rows = Buffer.alloc((size * 4 + 1) * size);
  for (let y = 0, at = 0; y < size; ++y) {
    rows[at++] = 0;  // no filter
    for (let x = 0; x < size; ++x) {
      rows[at++] = (x >> 1) & 255;
      rows[at++] = (y >> 1) & 255;
      rows[at++] = ((x >> 3) ^ (y >> 3)) & 255;
      rows[at++] = 255;
    }
  }
  const table = Array.from({length: 256}, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = bytes => {
    let c = 0xffffffff;
    for (const b of bytes) c = table[(c ^ b) & 255] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type, data) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(data.length, 0);
    head.write(type, 4, 'ascii');
    const tail = Buffer.alloc(4);
    tail.writeUInt32BE(crc(Buffer.concat([head.subarray(4), data])), 0);
    return Buffer.concat([head, data, tail]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8;  // bits per channel
  header[9] = 6;  // RGBA
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk('IHDR', header),
                        chunk('IDAT', zlib.deflateSync(rows)), chunk('IEND', Buffer.alloc(0))]);
}

// Runs in the page before the game: every animation frame's gap, and the moment the
// popup is first open. Asking the game that is one cheap call a frame; the dump (the
// whole scene as JSON) is never asked while frames are counted, since making it
// holds the page's thread longer than a frame.
function countFrames(withoutWorker) {
  if (withoutWorker) window.OffscreenCanvas = undefined;
  const gaps = window.frameGaps = [];
  let last;
  const tick = at => {
    if (last !== undefined) gaps.push([at, at - last]);
    last = at;
    if (window.bannerShownAt === undefined && window.vornixReady && Module._vornix_is_banner_view())
      window.bannerShownAt = at;
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

// One start of the game that downloads `picture` as its cross-promotion picture: the
// frames from the picture's request to half a second after the popup opened, beside
// two seconds of the game running with the popup open. `onPageThread` takes the
// browser's worker decoder away (a browser without OffscreenCanvas).
async function measurePictureDecode(url, profileDir, picture, onPageThread) {
  const promo = 'https://promo.vornix.test';
  const browser = await puppeteer.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
                                          userDataDir: profileDir, args: kChromiumArgs});
  try {
    const page = await browser.newPage();
    page.setDefaultTimeout(kPatienceMs);
    page.setDefaultNavigationTimeout(kPatienceMs);
    await page.setViewport({width: 540, height: 960, deviceScaleFactor: 1});
    let pictureAsked = false;
    page.on('console', message => { if (message.type() === 'error') console.log(`page: ${message.text()}`); });
    await page.setRequestInterception(true);
    page.on('request', request => {
      const cors = {'Access-Control-Allow-Origin': '*'};
      if (request.url().startsWith(`${promo}/cross/`))
        request.respond({status: 200, headers: cors, contentType: 'text/plain',
                         body: `${promo}/pics/cap.png|https://promo.example/game`});
      else if (request.url() === `${promo}/pics/cap.png`) {
        pictureAsked = true;
        page.evaluate(() => { window.pictureAskedAt = performance.now(); }).catch(() => {});
        request.respond({status: 200, headers: cors, contentType: 'image/png', body: picture});
      } else
        request.continue();
    });
    // The game fetches a banner from its second start on, from the player's settings.
    await page.goto(url, {waitUntil: 'load'});
    await page.waitForFunction(() => window.vornixFrames && window.vornixFrames() > 30);
    await page.evaluate(base => {
      Module.FS.writeFile('/persistent/vornix/settings.json', JSON.stringify({crossPromotion: {baseUrl: base}}));
      Module.vornixStorage.save();
    }, promo);
    await page.waitForFunction(() => window.vornixStorageIdle());
    // The next start is a player's second visit: the service worker holds the build.
    // Before it does, a start hands its downloads over to it (copying some megabytes on
    // the page's thread), which only a first visit does, and a first visit shows no
    // cross-promotion picture.
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {polling: 250});
    await page.evaluateOnNewDocument(countFrames, onPageThread);
    await page.reload({waitUntil: 'load'});
    // Only cheap questions while the frames are counted (see countFrames).
    await page.waitForFunction(() => window.bannerShownAt !== undefined, {polling: 100});
    await page.waitForFunction(() => performance.now() > window.bannerShownAt + 3000, {polling: 250});
    const result = await page.evaluate(() => {
      const find = (nodes, wanted) => {
        for (const node of nodes) {
          if (node.path === wanted) return node;
          const found = find(node.children || [], wanted);
          if (found) return found;
        }
        return null;
      };
      let cached = false;
      try { cached = Module.FS.stat('/persistent/vornix/cache/cap.png').size > 0; } catch (e) {}
      return {gaps: window.frameGaps, askedAt: window.pictureAskedAt, shownAt: window.bannerShownAt,
              sent: Module.vornixPicturesSent || 0, banner: find(window.vornixDump().tree.roots, 'CoverView/BG/Banner'),
              cached};
    });
    const framesBetween = (from, to) => {
      const gaps = result.gaps.filter(([at]) => at >= from && at <= to).map(([, gap]) => gap).sort((a, b) => a - b);
      return {frames: gaps.length, longest: gaps[gaps.length - 1] || 0, median: gaps[Math.floor(gaps.length / 2)] || 0};
    };
    return {pictureAsked, ...result, during: framesBetween(result.askedAt, result.shownAt + 500),
            steady: framesBetween(result.shownAt + 1000, result.shownAt + 3000),
            shownAfter: result.shownAt - result.askedAt};
  } finally {
    await browser.close();
  }
}

// One line of figures for a run of measurePictureDecode.
function pictureFigures(run) {
  return `${run.during.frames} frames from the request to 0.5 s after the popup (shown after ` +
         `${run.shownAfter.toFixed(0)} ms), median ${run.during.median.toFixed(1)} ms, longest ` +
         `${run.during.longest.toFixed(1)} ms; then ${run.steady.frames} frames of 2 s with the popup open, ` +
         `median ${run.steady.median.toFixed(1)} ms, longest ${run.steady.longest.toFixed(1)} ms`;
}

module.exports = {capPng, measurePictureDecode, pictureFigures};
