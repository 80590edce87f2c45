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
    const {firstFrameMs, files} = await page.evaluate(() => {
      const at = window.vornixFirstFrameAt;
      const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')];
      return {firstFrameMs: at,
              files: entries.filter(entry => entry.startTime <= at).map(entry => ({
                name: new URL(entry.name).pathname.replace(/^\//, ''), bytes: entry.transferSize,
                compressed: entry.encodedBodySize < entry.decodedBodySize}))};
    });
    return {files, bytes: files.reduce((sum, file) => sum + file.bytes, 0), firstFrameMs};
  } finally {
    await context.close();
  }
}

// The first visit as it is, then on a 10 Mbit/s line with 40 ms latency.
async function checkDownload(browser, url, check) {
  const plain = await firstVisit(browser, url);
  for (const file of plain.files)
    console.log(`  ${file.name}: ${file.bytes} bytes on the wire${file.compressed ? ' (compressed)' : ''}`);
  const binaries = plain.files.filter(file => /\.(wasm|data)$/.test(file.name));
  check(binaries.length === 2 && binaries.every(file => file.compressed),
        'the program and its resources arrive compressed');
  const megabytes = plain.bytes / 1e6;
  console.log(`measured: ${megabytes.toFixed(2)} MB (${plain.bytes} bytes) on the wire before the first frame ` +
              `(goal at most 2.5 MB: ${megabytes <= 2.5 ? 'met' : 'not met'})`);
  const slow = await firstVisit(browser, url, {mbits: 10, latencyMs: 40});
  const seconds = slow.firstFrameMs / 1000;
  console.log(`measured: first frame after ${seconds.toFixed(2)} s at 10 Mbit/s and 40 ms latency ` +
              `(goal at most 3 s: ${seconds <= 3 ? 'met' : 'not met'}), ${slow.bytes} bytes on the wire`);
}

module.exports = {firstVisit, checkDownload};
