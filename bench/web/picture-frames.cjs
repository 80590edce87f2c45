// The browser build in headless Chromium: the longest frames while a 2048 x 2048
// cross-promotion picture downloads and decodes, over several fresh starts (each with
// an empty profile, so each downloads it), through the browser's worker decoder and,
// with PAGE_THREAD=1, through the program's own decoder on the page's thread.
// Usage: node picture-frames.cjs WEB_DIR [RUNS]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const {serve} = require('../../tests/web/page.cjs');
const {capPng, measurePictureDecode, pictureFigures} = require('../../tests/web/picture.cjs');

const [webDir, runsArgument] = process.argv.slice(2);
const kRuns = Number(runsArgument || 5);
const onPageThread = process.env.PAGE_THREAD === '1';

async function main() {
  const server = await serve(webDir);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vornix-picture-bench-'));
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  const picture = capPng();
  const longest = [];
  try {
    for (let run = 1; run <= kRuns; ++run) {
      const result = await measurePictureDecode(url, path.join(profile, `run-${run}`), picture, onPageThread);
      longest.push(result.during.longest);
      console.log(`picture run ${run} (load ${os.loadavg()[0].toFixed(1)}): ${pictureFigures(result)}`);
    }
  } finally {
    server.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
  console.log(`picture: longest frame per run ${longest.map(ms => ms.toFixed(1)).join(', ')} ms ` +
              `(${onPageThread ? 'page thread' : 'worker'})`);
}

main().catch(error => {
  console.error(`picture bench: ${error.message}`);
  process.exit(1);
});
