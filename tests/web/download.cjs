// What a new player downloads before the first frame, from the browser's own record
// of its downloads (Resource Timing: the bytes on the wire, headers included, of the
// page and of every file it asked for before that frame) and, under Chromium's
// network emulation, the time to the first frame drawn.
'use strict';

// A first visit: nothing cached. `network` emulates a connection: {mbits, latencyMs}.
async function firstVisit(browser, url, network) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  try {
    const cdp = await page.target().createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', {cacheDisabled: true});
    if (network) {
      const bytesPerSecond = network.mbits * 1e6 / 8;
      await cdp.send('Network.emulateNetworkConditions', {offline: false, latency: network.latencyMs,
                                                           downloadThroughput: bytesPerSecond,
                                                           uploadThroughput: bytesPerSecond});
    }
    // The first frame as the page sees it, looked for on every animation frame.
    await page.evaluateOnNewDocument(() => {
      const look = () => {
        if (window.vornixFrames && window.vornixFrames() > 0)
          window.vornixFirstFrameAt = performance.now();
        else
          requestAnimationFrame(look);
      };
      requestAnimationFrame(look);
    });
    await page.setViewport({width: 540, height: 960, deviceScaleFactor: 1});
    await page.goto(url, {waitUntil: 'load', timeout: 120000});
    await page.waitForFunction(() => window.vornixFirstFrameAt !== undefined, {timeout: 120000, polling: 50});
    // Then the files the first frame did not need, in a package of their own.
    await page.waitForFunction(() => window.vornixLaterFiles > 0, {timeout: 120000, polling: 100});
    const {firstFrameMs, files, later} = await page.evaluate(() => {
      const at = window.vornixFirstFrameAt;
      const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')];
      const file = entry => ({name: new URL(entry.name).pathname.replace(/^\//, ''), bytes: entry.transferSize,
                              compressed: entry.encodedBodySize < entry.decodedBodySize, startMs: entry.startTime});
      return {firstFrameMs: at, files: entries.filter(entry => entry.startTime <= at).map(file),
              later: entries.filter(entry => entry.startTime > at).map(file)};
    });
    return {files, bytes: files.reduce((sum, file) => sum + file.bytes, 0), firstFrameMs, later};
  } finally {
    await context.close();
  }
}

// The first visit as it is, then on a 10 Mbit/s line with 40 ms latency. Run while no
// other page of the game is open: its frames would share the machine's cores.
async function checkDownload(browser, url, check) {
  const plain = await firstVisit(browser, url);
  for (const file of plain.files)
    console.log(`  ${file.name}: ${file.bytes} bytes on the wire${file.compressed ? ' (compressed)' : ''}`);
  const binaries = plain.files.filter(file => /\.(wasm|data)$/.test(file.name));
  check(binaries.length === 2 && binaries.every(file => file.compressed),
        'the program and its resources arrive compressed');
  const later = plain.later.filter(file => file.name === 'vornix-later.data');
  check(later.length === 1 && later[0].compressed && !plain.files.some(file => file.name === later[0].name),
        `the resources the first frame does not draw come after it (${later.length ? later[0].bytes : 0} ` +
        `bytes on the wire, asked for ${later.length ? (later[0].startMs - plain.firstFrameMs).toFixed(0) : '-'} ` +
        'ms after the first frame)');
  const megabytes = plain.bytes / 1e6;
  console.log(`measured: ${megabytes.toFixed(2)} MB (${plain.bytes} bytes) on the wire before the first frame ` +
              `(goal at most 2.5 MB: ${megabytes <= 2.5 ? 'met' : 'not met'})`);
  // Three throttled visits, as the machine's load moves each.
  const slow = [];
  for (let i = 0; i < 3; ++i) slow.push(await firstVisit(browser, url, {mbits: 10, latencyMs: 40}));
  const times = slow.map(visit => visit.firstFrameMs / 1000).sort((a, b) => a - b);
  const seconds = times[1];
  console.log(`measured: first frame after ${seconds.toFixed(2)} s at 10 Mbit/s and 40 ms latency, median of ` +
              `${times.map(t => t.toFixed(2)).join(', ')} (goal at most 3 s: ${seconds <= 3 ? 'met' : 'not met'}), ` +
              `${slow[0].bytes} bytes on the wire; unthrottled ${(plain.firstFrameMs / 1000).toFixed(2)} s`);
}

// The pixels of a part of the page (CSS pixels), as RGB triples.
async function pixelsOf(page, clip) {
  const shot = await page.screenshot({clip, encoding: 'base64'});
  return page.evaluate(async ({data, width, height}) => {
    const image = await createImageBitmap(await (await fetch(`data:image/png;base64,${data}`)).blob());
    const canvas = new OffscreenCanvas(width, height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0, width, height);
    return Array.from(context.getImageData(0, 0, width, height).data).filter((_, i) => i % 4 !== 3);
  }, {data: shot, width: clip.width, height: clip.height});
}

// The share of pixels that differ between two takes of the same part of the page.
const changed = (a, b) => {
  let count = 0;
  for (let i = 0; i < a.length; i += 3)
    if (Math.abs(a[i] - b[i]) + Math.abs(a[i + 1] - b[i + 1]) + Math.abs(a[i + 2] - b[i + 2]) > 48) ++count;
  return count / (a.length / 3);
};

// The reels' loop sound during a spin: whether each audio source of the dump that
// holds it was playing while the reels turned.
async function reelSoundInSpin(page, pagePointOf) {
  const spin = await pagePointOf(page, await page.evaluate(() => window.vornixDump()),
                                 'GameView/BG/Button Box/Spin Button');
  await page.mouse.click(spin.x, spin.y);
  await page.waitForFunction(() => window.vornixDump().state.isSpinning === true, {timeout: 10000, polling: 16});
  const playing = await page.evaluate(() => {
    const found = [];
    const walk = nodes => nodes.forEach(node => {
      for (const source of node.audioSources || [])
        if (source.clip && source.clip.startsWith('Sounds/reel')) found.push(source.playing);
      walk(node.children || []);
    });
    walk(window.vornixDump().tree.roots);
    return found;
  });
  await page.waitForFunction(() => window.vornixDump().state.isSpinning === false, {timeout: 30000, polling: 100});
  return playing;
}

// Pictures and sounds of the later package asked for before the package is there: a
// spin's reel sound is silent; the pay table, opened while the download is held back,
// draws nothing and breaks nothing. Once the package has come the pay table shows and
// the next spin sounds.
async function checkLaterFiles(browser, url, check, pagePointOf) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', error => errors.push(error.message));
  try {
    await page.setViewport({width: 540, height: 960, deviceScaleFactor: 1});
    let release;
    const held = new Promise(resolve => { release = resolve; });
    await page.setRequestInterception(true);
    page.on('request', request => {
      if (new URL(request.url()).pathname.endsWith('/vornix-later.data'))
        held.then(() => request.continue());
      else
        request.continue();
    });
    await page.goto(url, {waitUntil: 'load'});
    await page.waitForFunction(() => window.vornixFrames && window.vornixFrames() > 30, {timeout: 60000});
    const framesLater = async n => page.waitForFunction(at => window.vornixFrames() > at, {timeout: 10000},
                                                        await page.evaluate(() => window.vornixFrames()) + n);
    // The pay table first, on the screen at rest (a spin's win would still blink).
    const dump = await page.evaluate(() => window.vornixDump());
    const table = await pagePointOf(page, dump, 'GameView/BG/Pay Table');
    const clip = {x: Math.round(table.x) - 40, y: Math.round(table.y) - 40, width: 80, height: 80};
    const toggle = await pagePointOf(page, dump, 'GameView/BG/UpDown');
    // The table's part of the screen closed, opened and closed again: a try counts
    // when the two closed takes agree, so whatever else moved there meanwhile is not
    // taken for the table (the house banner, shown some 10 frames after the 30th,
    // makes room for itself: the reels' box moves up 7.75 units, 45 % of the part).
    let hidden, waiting, closedAgain;
    for (let tries = 0; tries < 4; ++tries) {
      hidden = await pixelsOf(page, clip);
      await page.mouse.click(toggle.x, toggle.y);
      await framesLater(10);
      waiting = await pixelsOf(page, clip);
      await page.mouse.click(toggle.x, toggle.y);  // closed again, for the spin
      await framesLater(10);
      closedAgain = await pixelsOf(page, clip);
      if (changed(hidden, closedAgain) < 0.05) break;
      console.log(`the screen under the pay table changed by itself (${(changed(hidden, closedAgain) * 100)
                      .toFixed(1)} %), roots: ${(await page.evaluate(() => window.vornixDump())).tree.roots
                      .filter(root => root.active !== false).map(root => root.name).join(', ')}; again`);
    }
    const silent = await reelSoundInSpin(page, pagePointOf);
    const notYet = await page.evaluate(() => window.vornixLaterFiles === undefined);
    check(notYet && silent.length > 0 && silent.every(playing => !playing) && changed(hidden, closedAgain) < 0.05 &&
          changed(hidden, waiting) < 0.05 &&
          errors.length === 0,
          'before the later files have come a spin is silent, the pay table opened draws nothing, and the game ' +
          `runs on (${(changed(hidden, waiting) * 100).toFixed(1)} % of its pixels changed)`);
    release();
    await page.waitForFunction(() => window.vornixLaterFiles > 0, {timeout: 60000, polling: 50});
    await page.mouse.click(toggle.x, toggle.y);
    await framesLater(10);
    const shown = await pixelsOf(page, clip);
    await page.mouse.click(toggle.x, toggle.y);
    const sounding = await reelSoundInSpin(page, pagePointOf);
    check(changed(hidden, shown) > 0.5 && sounding.length > 0 && sounding.every(playing => playing) &&
          errors.length === 0,
          `once the later files have come the pay table shows (${(changed(hidden, shown) * 100).toFixed(0)} % ` +
          'of its pixels changed) and a spin plays the reels\' sound');
  } finally {
    await context.close();
  }
}

module.exports = {firstVisit, checkDownload, checkLaterFiles};
