// The browser build in headless Chromium:
// - the opening reaches the title, keys start a NORMAL play, the play's picture is not blank, its
//   best score is kept by the browser and read again after a reload, and the replay it saved
//   gives the same checksum in the native runner; the first picture's time and the bytes fetched
//   before it, and the music fetched only after it;
// - the picture fills the canvas at device pixel ratios 1, 1.25, 2 and 3 on both renderers;
// - the page at 1024 x 768, 1366 x 768 and 1920 x 970 and in full screen at 1280 x 800;
// - missing, blocked, hanging and failing storage: the game plays and says records are not kept;
// - stored entries that are not records stay out; two tabs at once: one writes, one says it
//   does not;
// - the touch controls at 844 x 390, driven by touch events;
// - on a plain host the page asks nothing of the network beyond its own files and offers no
//   upload; served by zentrigon-board (BOARD), a finished play is uploaded from the score screen
//   and again from REPLAY LIST, and the board's verdict is shown.
//
//   node web/test/browser_test.js [--pace | --pace-only] [--only=PARTS] [--board=BOARD] SITE_DIR OUT_DIR [RUNNER]
//
// --only runs some parts, named by comma: play, density, layout, storage, entries, tabs, touch,
// board (run only with --board, the board's program, beside its verifier).
// SITE_DIR is the built page (build/web/site), OUT_DIR receives the screenshots, the replay and
// the frame statistics; RUNNER (zentrigon-run) enables the checksum comparison; --pace adds a
// minute of stage 1 on EASY and reports its frame pacing (--pace-only: just that). playwright-core
// must be on NODE_PATH (scripts/web.sh --test installs it). Exit status 0 when every check passes.
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');
const net = require('net');
const {execFileSync, spawn} = require('child_process');
const {chromium} = require('playwright-core');

const measurePace = process.argv.includes('--pace');
const paceOnly = process.argv.includes('--pace-only');
const onlyArg = process.argv.find((a) => a.startsWith('--only='));
const boardArg = process.argv.find((a) => a.startsWith('--board='));
const boardProgram = boardArg ? boardArg.slice(8) : null;
const only = onlyArg ? onlyArg.slice(7).split(',') : null;
const [siteDir, outDir, runner] = process.argv.slice(2).filter((a) => !a.startsWith('--'));
if (!siteDir || !outDir) {
  console.error('usage: node browser_test.js SITE_DIR OUT_DIR [RUNNER]');
  process.exit(2);
}
fs.mkdirSync(outDir, {recursive: true});

const kTypes = {'.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream'};

function serve(site) {
  const dir = path.resolve(site);
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(dir, name === '/' ? 'index.html' : name);
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, {'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream'});
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// ---- A small PNG reader (8-bit RGB or RGBA, not interlaced: what Chromium writes).
function readPng(buffer) {
  let pos = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < buffer.length) {
    const length = buffer.readUInt32BE(pos);
    const type = buffer.toString('ascii', pos + 4, pos + 8);
    const body = buffer.subarray(pos + 8, pos + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error('unexpected PNG kind');
      channels = {2: 3, 6: 4}[body[9]];
      if (!channels) throw new Error('unexpected PNG colour type ' + body[9]);
    } else if (type === 'IDAT') {
      idat.push(body);
    }
    pos += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; x++) {
      const v = raw[y * (stride + 1) + 1 + x];
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let p;
      switch (filter) {
        case 0: p = 0; break;
        case 1: p = a; break;
        case 2: p = b; break;
        case 3: p = (a + b) >> 1; break;
        case 4: {
          const e = a + b - c, pa = Math.abs(e - a), pb = Math.abs(e - b), pc = Math.abs(e - c);
          p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
          break;
        }
        default: throw new Error('bad PNG filter');
      }
      pixels[y * stride + x] = (v + p) & 255;
    }
  }
  return {width, height, channels, pixels};
}

// How much of the picture is lit and how many colours it has.
function pictureContent(png) {
  const colours = new Set();
  let lit = 0;
  const n = png.width * png.height;
  for (let i = 0; i < n; i++) {
    const o = i * png.channels;
    const r = png.pixels[o], g = png.pixels[o + 1], b = png.pixels[o + 2];
    if (r + g + b > 48) lit++;
    colours.add((r << 16) | (g << 8) | b);
  }
  return {lit: lit / n, colours: colours.size};
}

// The share of pixels that differ between two pictures of the same size.
function pictureDifference(a, b) {
  let differ = 0;
  const n = a.width * a.height;
  for (let i = 0; i < n; i++) {
    const oa = i * a.channels, ob = i * b.channels;
    if (Math.abs(a.pixels[oa] - b.pixels[ob]) + Math.abs(a.pixels[oa + 1] - b.pixels[ob + 1]) +
        Math.abs(a.pixels[oa + 2] - b.pixels[ob + 2]) > 24) differ++;
  }
  return differ / n;
}

let failures = 0, passes = 0;
function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (ok) passes++; else failures++;
  return ok;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function state(page) {
  return JSON.parse(await page.evaluate(() => Module.UTF8ToString(Module._zentrigon_state())));
}

// Polls the game's state until `test` holds; null after the time-out.
async function waitForState(page, test, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    try {
      const s = await state(page);
      if (test(s)) return s;
    } catch (e) { /* the game is not running yet */ }
    await sleep(200);
  }
  return null;
}

async function tap(page, key) {
  await page.keyboard.down(key);
  await sleep(150);
  await page.keyboard.up(key);
  await sleep(150);
}

async function canvasShot(page, name) {
  const file = path.join(outDir, name);
  await page.locator('#canvas').screenshot({path: file});
  return readPng(fs.readFileSync(file));
}

function listen(page, log) {
  page.on('console', (m) => {
    if (log) log.push(m.text());
    if (/ZENTRIGON|[Ee]rror|abort/.test(m.text())) console.log('  [page] ' + m.text());
  });
  page.on('pageerror', (e) => console.log('  [page error] ' + e.message));
}

// Loads the page (in the context's first tab, or a new one) and waits until the game has run a
// few frames; null when it does not within the time given.
async function openPage(context, url, {newTab = false, seconds = 180, log = null} = {}) {
  const page = (!newTab && context.pages()[0]) || await context.newPage();
  if (!page.zentrigonListened) {
    listen(page, log);
    page.zentrigonListened = true;
  }
  await page.goto(url);
  const running = await page.waitForFunction(() => window.Module && Module.zentrigonFrames &&
                                             Module.zentrigonFrames.count > 10, null, {timeout: seconds * 1000})
    .then(() => true, () => false);
  return running ? page : null;
}

const kChromiumArgs = ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
                       '--disable-background-networking', '--disable-component-update', '--disable-sync',
                       '--autoplay-policy=no-user-gesture-required'];
const kChromium = process.env.CHROMIUM || '/usr/bin/chromium';

// A record written as the game writes one: a temporary file renamed over it (the rename marks the
// folder for the store at the frame's end).
async function saveRecord(page, name, text) {
  await page.evaluate(([n, t]) => {
    FS.writeFile('/records/' + n + '.tmp-test', t);
    FS.rename('/records/' + n + '.tmp-test', '/records/' + n);
  }, [name, text]);
}

// What the store holds under a key, read with IndexedDB itself (null when nothing).
async function storedText(page, key) {
  return page.evaluate((k) => new Promise((resolve) => {
    const open = indexedDB.open('/records', 21);
    open.onsuccess = () => {
      const get = open.result.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').get(k);
      get.onsuccess = () => {
        open.result.close();
        resolve(get.result && get.result.contents ? new TextDecoder().decode(get.result.contents) : null);
      };
      get.onerror = () => resolve(null);
    };
    open.onerror = () => resolve(null);
  }), key);
}

// Waits until the page's store has finished a write after `before` writes.
async function waitForSaves(page, before, seconds = 20) {
  return page.waitForFunction((b) => Module.zentrigonRecords.saves > b && !Module.zentrigonRecords.busy, before,
                              {timeout: seconds * 1000}).then(() => true, () => false);
}

// After the difficulty is chosen: the play starts, or the first play of a browser first offers
// the how-to-play pages, whose first choice (fire again) plays on.
async function waitForPlay(page, pressFire, seconds = 60) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const play = await waitForState(page, (s) => s.loaded_stage === 1 && s.stage_frame > 60, 4);
    if (play) return play;
    await pressFire();
  }
  return null;
}

// A minute of stage 1 on EASY (fire held; the ship lasts over two minutes there) paced in the
// page: the frame interval's mean and 99th percentile.
async function measureMinute(page) {
  await tap(page, 'z');   // past the opening
  await waitForState(page, (s) => s.stage_frame === 0 && s.sub_screen === 0, 60);
  await sleep(4000);
  for (let i = 0; i < 20 && (await state(page)).sub_screen !== 1; i++) await tap(page, 'z');
  await tap(page, 'ArrowUp');
  const easy = await state(page);
  await tap(page, 'z');
  const started = await waitForPlay(page, () => tap(page, 'z'));
  check(easy.difficulty === 0 && started !== null && started.difficulty === 0, 'an EASY play starts');
  await page.keyboard.down('z');
  const from = await page.evaluate(() => Module.zentrigonFrames.count);
  await sleep(61000);
  const minute = await page.evaluate((f) => Module.frameStats(f, f + 3600), from);
  const during = await state(page);
  await page.keyboard.up('z');
  fs.writeFileSync(path.join(outDir, 'pace.json'), JSON.stringify(minute));
  check(during.loaded_stage === 1 && during.result === 0 && minute.frames === 3600,
        `a stage-1 minute: ${minute.frames} frames, mean ${minute.mean_ms.toFixed(2)} ms, ` +
        `p99 ${minute.p99_ms.toFixed(2)} ms, longest ${minute.max_ms.toFixed(1)} ms, ${minute.late} over 25 ms, ` +
        `game work ${minute.work_ms.toFixed(2)} ms a frame (longest ${minute.work_max_ms.toFixed(1)} ms)`);
}

// ---- The picture at every density --------------------------------------------------------

// The lit share of each quarter of a picture (every second pixel of every second row).
function quartersLit(png) {
  const lit = [];
  for (const [qx, qy] of [[0, 0], [1, 0], [0, 1], [1, 1]]) {
    let on = 0, n = 0;
    for (let y = Math.floor(qy * png.height / 2); y < Math.floor((qy + 1) * png.height / 2); y += 2) {
      for (let x = Math.floor(qx * png.width / 2); x < Math.floor((qx + 1) * png.width / 2); x += 2) {
        const o = (y * png.width + x) * png.channels;
        if (png.pixels[o] + png.pixels[o + 1] + png.pixels[o + 2] > 48) on++;
        n++;
      }
    }
    lit.push(on / n);
  }
  return lit;
}

// Both renderers at ratios 1, 1.25, 2 and 3: the opening's picture reaches every quarter of the
// canvas, which shows as many device pixels as its CSS size asks.
async function testDensities(browser, url) {
  for (const renderer of ['software', 'gpu']) {
    for (const ratio of [1, 1.25, 2, 3]) {
      const what = `${renderer} renderer at devicePixelRatio ${ratio}`;
      const context = await browser.newContext({viewport: {width: 1024, height: 768}, deviceScaleFactor: ratio});
      try {
        const log = [];
        let page = await openPage(context, url, {log, seconds: 60});
        if (page && renderer === 'gpu') {
          const before = await page.evaluate(() => Module.zentrigonRecords.saves);
          await saveRecord(page, 'options.txt', 'renderer = gpu\n');
          await waitForSaves(page, before);
          log.length = 0;
          page = await openPage(context, url, {log, seconds: 60});
        }
        if (!check(page !== null, `the page runs (${what})`)) continue;
        await sleep(1500);
        const drew = log.find((l) => l.startsWith('zentrigon: drawing with')) || '';
        const file = `density-${renderer}-${ratio}.png`;
        const shot = await canvasShot(page, file);
        const css = await page.evaluate(() => [canvas.getBoundingClientRect().width, canvas.getBoundingClientRect().height]);
        const lit = quartersLit(shot);
        check(drew.includes(renderer === 'gpu' ? 'GPU renderer' : 'software renderer') &&
              lit.every((l) => l > 0.2) && Math.abs(shot.width - css[0] * ratio) <= 2,
              `the picture fills the canvas, ${what} (${shot.width} x ${shot.height} device pixels for ` +
              `${css[0].toFixed(1)} x ${css[1].toFixed(1)} CSS; quarters lit ` +
              `${lit.map((l) => (l * 100).toFixed(0) + '%').join(' ')}; ${file})`);
      } finally {
        await context.close();
      }
    }
  }
}

// ---- The page's layout ---------------------------------------------------------------------

// At each size the picture is whole on the screen and at least full size, every control can be
// reached (scrolled to if need be), and each row of the controls table is one line.
async function testLayouts(browser, url) {
  for (const [width, height] of [[1024, 768], [1366, 768], [1920, 970]]) {
    const context = await browser.newContext({viewport: {width, height}});
    try {
      const page = await openPage(context, url, {seconds: 60});
      if (!check(page !== null, `the page runs at ${width} x ${height}`)) continue;
      await sleep(1000);
      const file = `page-${width}x${height}.png`;
      await page.screenshot({path: path.join(outDir, file)});
      const layout = await page.evaluate(() => {
        const inside = (r) => r.left >= 0 && r.top >= 0 && r.right <= innerWidth + 0.5 && r.bottom <= innerHeight + 0.5;
        const picture = canvas.getBoundingClientRect();
        const unreachable = [];
        for (const id of ['fullscreen', 'whole-steps', 'records-note', 'controls']) {
          const el = document.getElementById(id);
          el.scrollIntoView({block: 'nearest'});
          if (!inside(el.getBoundingClientRect())) unreachable.push(id);
        }
        window.scrollTo(0, 0);
        const rows = Array.from(document.querySelectorAll('#controls tr')).map((r) => r.getBoundingClientRect().height);
        return {picture: [picture.width, picture.height], whole: inside(picture), unreachable, tallest: Math.max(...rows)};
      });
      check(layout.whole && layout.picture[0] >= 640 && layout.unreachable.length === 0 && layout.tallest < 30,
            `the page lays out at ${width} x ${height}: picture ${layout.picture.map((v) => v.toFixed(0)).join(' x ')}, ` +
            `controls ${layout.unreachable.length ? 'out of reach: ' + layout.unreachable.join(', ') : 'all reachable'}, ` +
            `tallest table row ${layout.tallest.toFixed(0)} px (${file})`);
      if (width === 1024) {
        // Whole steps: one game pixel to a whole number of screen pixels.
        await page.click('#whole-steps');
        const stepped = await page.evaluate(() => [canvas.getBoundingClientRect().width, canvas.className]);
        check(stepped[0] === 640 && stepped[1] === 'whole', `whole-pixel scaling at ${width} x ${height}: ${stepped[0]} px wide`);
        await page.click('#whole-steps');
      }
    } finally {
      await context.close();
    }
  }
  // Full screen at 1280 x 800 through the page's button: the picture fills the height.
  const context = await browser.newContext({viewport: {width: 1280, height: 800}});
  try {
    const page = await openPage(context, url, {seconds: 60});
    if (!check(page !== null, 'the page runs at 1280 x 800')) return;
    await page.click('#fullscreen');
    const full = await page.waitForFunction(() => document.fullscreenElement !== null, null, {timeout: 5000})
      .then(() => true, () => false);
    await sleep(1000);
    await page.screenshot({path: path.join(outDir, 'fullscreen-1280x800.png')});
    const size = await page.evaluate(() => [canvas.getBoundingClientRect().width, canvas.getBoundingClientRect().height,
                                            innerWidth, innerHeight]);
    check(full && Math.abs(size[1] - size[3]) < 1 && Math.abs(size[0] - size[1] * 4 / 3) < 1,
          `full screen at ${size[2]} x ${size[3]}: the picture is ${size[0].toFixed(1)} x ${size[1].toFixed(1)} (fullscreen-1280x800.png)`);
    const option = await page.evaluate(() => Module.UTF8ToString(Module._zentrigon_state()));
    check(JSON.parse(option).stage !== undefined, 'the game runs on in full screen');
  } finally {
    await context.close();
  }
}

// ---- Storage that is missing, blocked, hanging or failing ----------------------------------

// Each case breaks the browser's storage before the page's scripts run. The game must start
// within the store's time limit (5 s) and a margin, say on the page and in the game that records
// are not kept, and play.
const kStorageCases = [
  {name: 'no IndexedDB', notice: /not kept in this browser \(this browser has no IndexedDB\)/,
   init: () => { Object.defineProperty(window, 'indexedDB', {get: () => undefined}); }},
  {name: 'site data blocked', notice: /not kept in this browser \(the browser blocks site data here\)/, title: true,
   init: () => {
     IDBFactory.prototype.open = function () {
       throw new DOMException('The user denied permission to access the database.', 'SecurityError');
     };
   }},
  {name: 'opening never answers', notice: /did not open its storage within 5 s/,
   init: () => { IDBFactory.prototype.open = function () { return {}; }; }},
  {name: 'opening fails', notice: /not kept in this browser \(Internal error opening backing store\)/,
   init: () => {
     IDBFactory.prototype.open = function () {
       const request = {};
       setTimeout(() => {
         request.error = new DOMException('Internal error opening backing store', 'UnknownError');
         if (request.onerror) request.onerror({preventDefault() {}});
       }, 50);
       return request;
     };
   }},
  {name: 'writing fails', notice: /could not be saved in this browser \(the browser's storage is full\)/, save: true,
   init: () => {
     const transaction = IDBDatabase.prototype.transaction;
     IDBDatabase.prototype.transaction = function (names, mode) {
       if (mode === 'readwrite') throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
       return transaction.apply(this, arguments);
     };
   }},
];

async function testStorageFailures(browser, url) {
  for (const c of kStorageCases) {
    const context = await browser.newContext({viewport: {width: 1024, height: 768}});
    try {
      await context.addInitScript(c.init);
      const page = await openPage(context, url, {seconds: 30});
      if (!check(page !== null, `the game starts when ${c.name}`)) continue;
      if (c.save) await saveRecord(page, 'score0.dat', '100');
      const said = await page.waitForFunction(() => Module.zentrigonRecords.notice !== '', null, {timeout: 10000})
        .then(() => true, () => false);
      const seen = await page.evaluate(() => ({
        first: Module.firstFrameMs, page: document.getElementById('records-note').textContent,
        game: Module.zentrigonRecords.gameNotice, frames: Module.zentrigonFrames.count}));
      await sleep(1000);
      const later = await page.evaluate(() => Module.zentrigonFrames.count);
      check(said && c.notice.test(seen.page) && /^RECORDS (ARE NOT KEPT|COULD NOT BE SAVED)/.test(seen.game) &&
            later > seen.frames + 30,
            `${c.name}: the game plays (first picture at ${(seen.first / 1000).toFixed(1)} s) and says ` +
            `"${seen.game}" / "${seen.page.slice(0, 90)}..."`);
      if (c.title) {
        await page.screenshot({path: path.join(outDir, 'storage-blocked-page.png')});
        await tap(page, 'z');
        const title = await waitForState(page, (s) => s.stage_frame === 0 && s.sub_screen === 0, 60);
        await sleep(4000);
        await canvasShot(page, 'storage-blocked-title.png');
        for (let i = 0; i < 20 && (await state(page)).sub_screen !== 1; i++) await tap(page, 'z');
        await tap(page, 'z');
        const play = await waitForPlay(page, () => tap(page, 'z'));
        check(title !== null && play !== null,
              `${c.name}: the title shows the notice and a play starts (storage-blocked-title.png, storage-blocked-page.png)`);
      }
    } finally {
      await context.close();
    }
  }
}

// ---- What the store may hand back ------------------------------------------------------------

// Entries planted in the store as another page, an older build or a damaged profile could leave
// them; only those without a reason are records the folder may take.
const kStoredEntries = [
  {key: '/data/jiki2.dat', text: 'not a picture', reason: 'outside the records folder'},
  {key: '/records/../data/jiki2.dat', text: 'not a picture', reason: 'not a record name'},
  {key: '/records/evil.html', text: '<script>', reason: 'not a record name'},
  {key: '/records/score1.dat', text: '99999', timestamp: 'yesterday', reason: 'no valid time stamp'},
  {key: '/records/score3.dat', text: '99999', timestamp: new Date(NaN), reason: 'no valid time stamp'},
  {key: '/records/replay_hard.dat', size: 300 << 10, reason: 'larger than a record can be'},
  {key: '/records/start1.dat', text: '6', mode: 0o40777, reason: 'not a file'},
  {key: '/records/score0.dat', text: null, reason: 'no contents'},
  {key: '/records/replays/.hidden.dat', text: 'x', reason: 'not a record name'},
  {key: '/records/replays/a/b.dat', text: 'x', reason: 'not a record name'},
  {key: '/records/replays/big.dat.sum', size: (1 << 20) + 1, reason: 'larger than a record can be'},
  {key: '/records/replays/20260101-120000-normal-stage2-4000.dat', size: 216000},
  {key: '/records/score2.dat', text: '12345'},
];

async function testStoredEntries(browser, url) {
  const context = await browser.newContext({viewport: {width: 1024, height: 768}});
  try {
    let page = await openPage(context, url, {seconds: 60});
    if (!check(page !== null, 'the page runs (stored entries)')) return;
    const picture = await page.evaluate(() => FS.stat('/data/jiki2.dat').size);
    await page.evaluate((entries) => new Promise((resolve, reject) => {
      const open = indexedDB.open('/records', 21);
      open.onsuccess = () => {
        const tx = open.result.transaction(['FILE_DATA'], 'readwrite');
        const store = tx.objectStore('FILE_DATA');
        for (const e of entries) {
          const contents = e.size ? new Uint8Array(e.size) : e.text === null ? undefined : new TextEncoder().encode(e.text);
          const timestamp = e.timestamp === undefined ? new Date() : e.timestamp;
          store.put({timestamp, mode: e.mode || 0o100644, contents}, e.key);
        }
        tx.oncomplete = () => { open.result.close(); resolve(); };
        tx.onerror = () => reject(tx.error);
      };
      open.onerror = () => reject(open.error);
    }), kStoredEntries.map((e) => ({...e, timestamp: e.timestamp instanceof Date ? e.timestamp.getTime() : e.timestamp})));
    page = await openPage(context, url, {seconds: 60});
    if (!check(page !== null, 'the page runs with the planted entries')) return;
    const seen = await page.evaluate(() => ({
      skipped: Module.zentrigonRecords.skipped, kept: Module.zentrigonRecords.kept,
      picture: FS.stat('/data/jiki2.dat').size, outside: FS.analyzePath('/records/evil.html').exists,
      kept: FS.analyzePath('/records/replays/20260101-120000-normal-stage2-4000.dat').exists,
      state: JSON.parse(Module.UTF8ToString(Module._zentrigon_state()))}));
    for (const e of kStoredEntries) {
      const skip = seen.skipped.find((k) => k.key === e.key);
      if (e.reason) check(skip && skip.reason === e.reason, `stored ${e.key} stays out: ${skip ? skip.reason : 'taken in'}`);
      else check(!skip, `stored ${e.key} is taken in`);
    }
    check(seen.picture === picture && !seen.outside && seen.kept && seen.state.hiscore[2] === 12345 &&
          seen.state.hiscore[1] !== 99999,
          `the data stays whole (jiki2.dat ${seen.picture} bytes) and the good records are read (HARD best ` +
          `${seen.state.hiscore[2]}, the kept play)`);
    const before = await page.evaluate(() => Module.zentrigonRecords.saves);
    await saveRecord(page, 'score3.dat', '4321');
    check(seen.kept && await waitForSaves(page, before) && await storedText(page, '/records/score3.dat') === '4321',
          'records are saved afterwards');
  } finally {
    await context.close();
  }
}

// ---- Two tabs at once ----------------------------------------------------------------------------

async function testTwoTabs(browser, url) {
  const context = await browser.newContext({viewport: {width: 1024, height: 768}});
  try {
    const [a, b] = await Promise.all([openPage(context, url, {newTab: true, seconds: 60}),
                                      openPage(context, url, {newTab: true, seconds: 60})]);
    if (!check(a !== null && b !== null, 'two tabs of the game run at once')) return;
    const records = async (p) => p.evaluate(() => ({...Module.zentrigonRecords,
                                                    note: document.getElementById('records-note').textContent}));
    const [ra, rb] = [await records(a), await records(b)];
    const [writer, reader, rr] = ra.writer ? [a, b, rb] : [b, a, ra];
    check(ra.writer !== rb.writer, `one tab writes the records (first: ${ra.writer ? 'writes' : 'reads'}, ` +
                                   `second: ${rb.writer ? 'writes' : 'reads'})`);
    check(/open in another tab/.test(rr.note) && rr.gameNotice === 'RECORDS ARE SAVED BY ANOTHER TAB',
          `the other says so: "${rr.gameNotice}" / "${rr.note.slice(0, 80)}..."`);
    await reader.bringToFront();
    await reader.screenshot({path: path.join(outDir, 'two-tabs-reader.png')});
    const before = await writer.evaluate(() => Module.zentrigonRecords.saves);
    await saveRecord(writer, 'score3.dat', '777');
    const written = await waitForSaves(writer, before) && await storedText(writer, '/records/score3.dat') === '777';
    await saveRecord(reader, 'score3.dat', '111');
    await sleep(1000);
    check(written && await storedText(writer, '/records/score3.dat') === '777' &&
          await reader.evaluate(() => Module.zentrigonRecords.saves) === 0,
          'the writer\'s save reaches the store; the reader\'s does not overwrite it');
    // Once the writer's tab closes, the next page load writes.
    await writer.close();
    const c = await openPage(context, url, {newTab: true, seconds: 60});
    const rc = c && await records(c);
    const rs = c && await state(c);
    check(rc && rc.writer && rc.kept && rs.hiscore[3] === 777,
          `after the writer closes, a new tab writes and reads its best (${rs ? rs.hiscore[3] : '-'})`);
  } finally {
    await context.close();
  }
}

// ---- Touch -------------------------------------------------------------------------------------

async function testTouch(browser, url) {
  const context = await browser.newContext({viewport: {width: 844, height: 390}, deviceScaleFactor: 3,
                                            hasTouch: true, isMobile: true});
  try {
    const page = await openPage(context, url, {seconds: 60});
    if (!check(page !== null, 'the page runs on an 844 x 390 touch screen')) return;
    const cdp = await context.newCDPSession(page);
    const centre = async (id) => page.evaluate((i) => {
      const r = document.getElementById(i).getBoundingClientRect();
      return {x: r.left + r.width / 2, y: r.top + r.height / 2, r: r.width / 2};
    }, id);
    const touches = async (type, points) => cdp.send('Input.dispatchTouchEvent', {type, touchPoints: points});
    const press = async (id) => {
      const c = await centre(id);
      await touches('touchStart', [{x: c.x, y: c.y, id: 9}]);
      await sleep(150);
      await touches('touchEnd', []);
      await sleep(150);
    };
    const shown = await page.evaluate(() => {
      const inside = (r) => r.left >= 0 && r.top >= 0 && r.right <= innerWidth && r.bottom <= innerHeight;
      return document.body.classList.contains('touch') &&
             ['stick', 'touch-fire', 'touch-special', 'touch-pause', 'canvas'].every((id) =>
               inside(document.getElementById(id).getBoundingClientRect()));
    });
    check(shown, 'the stick and the buttons show over the picture, all on the screen');
    await press('touch-fire');   // past the opening
    const title = await waitForState(page, (s) => s.stage_frame === 0 && s.sub_screen === 0, 60);
    await sleep(4000);
    for (let i = 0; i < 20 && (await state(page)).sub_screen !== 1; i++) await press('touch-fire');
    await press('touch-fire');
    const play = await waitForPlay(page, () => press('touch-fire'));
    check(title !== null && play !== null && play.difficulty === 1, 'the fire button skips the opening and starts a NORMAL play');
    await waitForState(page, (s) => s.stage_frame > 200, 30);   // the ship takes input after the stage's title
    // The stick held up and right with fire held by a second finger, then swung left.
    const stick = await centre('stick');
    const fire = await centre('touch-fire');
    await touches('touchStart', [{x: stick.x + stick.r * 0.7, y: stick.y - stick.r * 0.7, id: 1}]);
    await touches('touchStart', [{x: stick.x + stick.r * 0.7, y: stick.y - stick.r * 0.7, id: 1}, {x: fire.x, y: fire.y, id: 2}]);
    await sleep(400);
    const held = await state(page);
    await page.screenshot({path: path.join(outDir, 'touch-844x390.png')});
    await touches('touchMove', [{x: stick.x - stick.r, y: stick.y + 3, id: 1}, {x: fire.x, y: fire.y, id: 2}]);
    await sleep(400);
    const swung = await state(page);
    await touches('touchEnd', []);
    await sleep(400);
    const let_go = await state(page);
    check((held.input & 31) === (8 | 4 | 16) && (swung.input & 31) === (2 | 16) && (let_go.input & 63) === 0,
          `the stick and fire reach the play: up-right + fire ${held.input}, left + fire ${swung.input}, ` +
          `let go ${let_go.input} (touch-844x390.png)`);
    // Paused, the stage's clock stands still; pressed again, it runs on.
    const clock = async () => { const a = (await state(page)).stage_frame; await sleep(500); return [a, (await state(page)).stage_frame]; };
    await press('touch-pause');
    const paused = await clock();
    await press('touch-pause');
    const resumed = await clock();
    check(paused[0] === paused[1] && resumed[1] > resumed[0], `the pause button pauses (stage frame ${paused.join(' -> ')}) ` +
          `and resumes (${resumed.join(' -> ')})`);
    await page.keyboard.press('Shift');
    check(!await page.evaluate(() => document.body.classList.contains('touch')), 'a key press hides the touch controls');
  } finally {
    await context.close();
  }
}

// ---- Served by the score board ---------------------------------------------------------------

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.on('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const port = probe.address().port;
      probe.close(() => resolve(port));
    });
  });
}

async function getJson(address) {
  return new Promise((resolve) => {
    http.get(address, (res) => {
      let text = '';
      res.on('data', (d) => { text += d; });
      res.on('end', () => { try { resolve({status: res.statusCode, body: JSON.parse(text)}); } catch (e) { resolve(null); } });
    }).on('error', () => resolve(null));
  });
}

// The upload's state as the page keeps it, once `test` holds (null after the time-out).
async function waitForUpload(page, test, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const u = await page.evaluate(() => (window.Module && Module.zentrigonBoard ? Module.zentrigonBoard.status() : null));
    if (u && test(u)) return u;
    await sleep(100);
  }
  return null;
}

// From the opening to a NORMAL play (the first play of a browser answers its how-to-play offer).
async function startNormalPlay(page) {
  await tap(page, 'z');
  const title = await waitForState(page, (s) => s.stage_frame === 0 && s.sub_screen === 0, 60);
  await sleep(4000);
  for (let i = 0; i < 20 && (await state(page)).sub_screen !== 1; i++) await tap(page, 'z');
  await tap(page, 'z');
  return title && await waitForPlay(page, () => tap(page, 'z'));
}

// The board serves the page under /play/; a NORMAL play left alone ends in a game over, its score
// screen uploads it with fire and shows the verdict; REPLAY LIST uploads the kept play again (the
// board answers with the run it has) and shows that verdict.
async function testBoard(browser) {
  const port = await freePort();
  const scratch = path.join(outDir, 'board');
  fs.rmSync(scratch, {recursive: true, force: true});
  fs.mkdirSync(scratch, {recursive: true});
  const log = fs.openSync(path.join(scratch, 'board.log'), 'w');
  const board = spawn(boardProgram, ['--db', path.join(scratch, 'board.sqlite'), '--port', String(port), '--workers', '2',
                                     '--rate', '0', '--scratch', scratch, '--web', path.resolve(siteDir)],
                      {stdio: ['ignore', log, log]});
  const origin = `http://127.0.0.1:${port}`;
  const context = await browser.newContext({viewport: {width: 1000, height: 560}});
  try {
    let up = null;
    for (let i = 0; i < 100 && !up; i++) {
      up = await getJson(origin + '/api/stats');
      if (!up) await sleep(100);
    }
    if (!check(up !== null, `the board starts (${origin})`)) return;
    const requests = [];
    context.on('request', (r) => requests.push(r.url()));
    let page = await openPage(context, origin + '/play/');
    if (!check(page !== null, 'the board serves the page and the game runs')) return;
    const seen = await page.evaluate(() => ({board: ZentrigonBoard.address(),
                                            note: !document.getElementById('board-note').hidden}));
    check(seen.board === origin + '/' && seen.note, `the page knows its board (${seen.board}) and says so beside the game`);
    await page.screenshot({path: path.join(outDir, 'board-page.png')});
    const play = await startNormalPlay(page);
    if (!check(play !== null, 'a NORMAL play starts on the board\'s page')) return;
    check(!requests.some((r) => r.includes('/api/')), 'nothing is asked of the board before an upload');
    const over = await waitForState(page, (s) => s.result === 1, 180);   // left alone, the ship is lost
    if (!check(over !== null, 'the play ends in a game over')) return;
    // The stage end is told to the page a moment after the game over shows in the state.
    await page.waitForFunction(() => (Module.zentrigonStageEnds || []).some((e) => e.play_mode === 0), null,
                               {timeout: 10000}).catch(() => {});
    const ends = await page.evaluate(() => Module.zentrigonStageEnds || []);
    const last = ends.filter((e) => e.play_mode === 0).pop();
    await sleep(1500);
    await canvasShot(page, 'board-score-offer.png');
    await tap(page, 'z');
    const verdict = await waitForUpload(page, (u) => ['verified', 'rejected', 'failed'].includes(u.state), 90);
    await sleep(300);
    await canvasShot(page, 'board-score-verdict.png');
    const top = await getJson(origin + '/api/top?difficulty=1&limit=10');
    const run = top && top.body.runs[0];
    check(verdict && verdict.state === 'verified' && run && verdict.score === run.score && last &&
          run.score === last.score && verdict.rank === 1,
          `the score screen uploads the play: ${verdict ? verdict.state : 'no verdict'}, score ` +
          `${verdict ? verdict.score : '-'} rank ${verdict ? verdict.rank : '-'} (the play's ${last ? last.score : '-'}, ` +
          `the board's ${run ? run.score : '-'}) (board-score-offer.png, board-score-verdict.png)`);
    check(requests.every((r) => r.startsWith(origin + '/') || r.startsWith('blob:') || r.startsWith('data:')),
          `every request went to the page's own board (${requests.length})`);

    // The kept play from REPLAY LIST: the newest, its details, UPLOAD.
    const saved = await page.waitForFunction(() => {
      try { return FS.readdir('/records/replays').some((n) => n.endsWith('.dat.sum')); } catch (e) { return false; }
    }, null, {timeout: 30000}).then(() => true, () => false);
    page = saved && await openPage(context, origin + '/play/');
    if (!check(page !== null, 'the page loads again with the kept play')) return;
    await tap(page, 'z');
    await waitForState(page, (s) => s.stage_frame === 0 && s.sub_screen === 0, 60);
    await sleep(4000);
    for (let i = 0; i < 3; i++) await tap(page, 'ArrowDown');
    await tap(page, 'z');   // the list
    await sleep(500);
    await canvasShot(page, 'board-replay-list.png');
    await tap(page, 'z');   // the newest play's details
    for (let i = 0; i < 3; i++) await tap(page, 'ArrowRight');   // PLAY DELETE DOWNLOAD UPLOAD
    const before = await page.evaluate(() => Module.zentrigonBoard.status().token);
    await tap(page, 'z');
    const again = await waitForUpload(page, (u) => u.token > before && ['verified', 'rejected', 'failed'].includes(u.state), 60);
    await sleep(300);
    await canvasShot(page, 'board-replay-list-verdict.png');
    check(again && again.state === 'verified' && run && again.score === run.score,
          `REPLAY LIST uploads the kept play: ${again ? again.state + ' ' + again.score + ' rank ' + again.rank : 'no upload'} ` +
          '(board-replay-list.png, board-replay-list-verdict.png)');
    const stats = await getJson(origin + '/api/stats');
    check(stats && stats.body.verified === 1 && stats.body.rejected === 0,
          `the board holds the one run, verified once (${stats ? JSON.stringify(stats.body) : '-'})`);
    const boardPage = await context.newPage();
    await boardPage.goto(origin + '/');
    await boardPage.screenshot({path: path.join(outDir, 'board-tables.png'), fullPage: true});
    check(await boardPage.locator('a[href="play/"]').count() === 1, 'the board\'s page links the game (board-tables.png)');
  } finally {
    await context.close();
    board.kill('SIGTERM');
    fs.closeSync(log);
  }
}

// ---- The game from the opening to a saved play ----------------------------------------------

async function testPlay(browser, url) {
  const context = await browser.newContext({viewport: {width: 1000, height: 560}});
  try {
    // Every request the page makes, to check it asks only its own host.
    const requests = [];
    context.on('request', (r) => requests.push(r.url()));
    // 1. The opening runs through to the title; the first picture comes before the music.
    let page = await openPage(context, url);
    if (!check(page !== null, 'the page loads and the game runs')) return;
    if (paceOnly) {
      await measureMinute(page);
      return;
    }
    // Once the music is in (a loaded machine may take a while to ask for it), every fetch so far
    // is on the page's list.
    const musicIn = await page.waitForFunction(() => Module.musicInMs && FS.analyzePath('/data/title.ogg').exists, null,
                                               {timeout: 60000}).then(() => true, () => false);
    const timing = await page.evaluate(() => {
      const first = Module.firstFrameMs;
      const entries = performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'));
      const before = entries.filter((e) => e.responseEnd <= first).reduce((n, e) => n + e.transferSize, 0);
      const all = entries.reduce((n, e) => n + e.transferSize, 0);
      const music = entries.find((e) => e.name.endsWith('/music.data'));
      return {first, before, all, musicStart: music ? music.startTime : null};
    });
    const musicAt = await page.evaluate(() => Module.musicInMs);
    fs.writeFileSync(path.join(outDir, 'first-frame.json'), JSON.stringify({...timing, musicAt}));
    console.log(`     first picture at ${(timing.first / 1000).toFixed(2)} s after ${(timing.before / 1048576).toFixed(1)} MB ` +
                `fetched; music in at ${(musicAt / 1000).toFixed(2)} s`);
    check(musicIn && timing.musicStart !== null && timing.musicStart >= timing.first,
          `the music is fetched after the first picture (asked at ${(timing.musicStart / 1000).toFixed(2)} s)`);
    const opening = await waitForState(page, (s) => s.stage_frame > 1000, 120);
    check(opening !== null, 'the opening plays');
    const title = await waitForState(page, (s) => s.stage_frame === 0 && s.sub_screen === 0, 120);
    check(title !== null, 'the opening reaches the title');
    await sleep(4000);   // the logo builds before the menu takes keys
    const titleShot = await canvasShot(page, 'web-title.png');
    const titleContent = pictureContent(titleShot);
    check(titleContent.lit > 0.05 && titleContent.colours > 50,
          `the title is drawn (${(titleContent.lit * 100).toFixed(0)}% lit, ${titleContent.colours} colours)`);

    // 2. Z opens the difficulty menu at NORMAL, Z again starts the play.
    for (let i = 0; i < 20 && (await state(page)).sub_screen !== 1; i++) await tap(page, 'z');
    check((await state(page)).sub_screen === 1, 'Z opens the difficulty menu');
    await tap(page, 'z');
    const play = await waitForPlay(page, () => tap(page, 'z'));
    check(play !== null && play.play_mode === 0 && play.difficulty === 1, 'Z again starts a NORMAL play of stage 1');

    const playFrom = await page.evaluate(() => Module.zentrigonFrames.count);

    // 3. The play is drawn: fire held for seven seconds of play, then a picture that is neither
    // blank nor the title.
    await page.keyboard.down('z');
    await waitForState(page, (s) => s.stage_frame > 420, 120);   // past the stage's title card
    const playShot = await canvasShot(page, 'web-play.png');
    const playContent = pictureContent(playShot);
    const changed = pictureDifference(titleShot, playShot);
    check(playContent.lit > 0.05 && playContent.colours > 50 && changed > 0.2,
          `the play is drawn (${(playContent.lit * 100).toFixed(0)}% lit, ${playContent.colours} colours, ` +
          `${(changed * 100).toFixed(0)}% unlike the title)`);

    // 4. Fire held until the game is over: the score is a new best, saved and copied to the
    // browser's store, the replay and its sum in one write.
    const savesBefore = await page.evaluate(() => Module.zentrigonRecords.saves);
    const over = await waitForState(page, (s) => s.result === 1 || s.stage === 0, 900);
    await page.keyboard.up('z');
    if (!check(over !== null, 'the play ends in a game over')) return;
    // The pace of the play in this browser, for the record (its steadiness is reported, not
    // judged: a loaded machine slows a headless browser).
    const pace = await page.evaluate((from) => Module.frameStats(from + 60, Module.zentrigonFrames.count - 60), playFrom);
    fs.writeFileSync(path.join(outDir, 'frames.json'), JSON.stringify(pace));
    console.log(`     play pace: ${pace.frames} frames, mean ${pace.mean_ms.toFixed(2)} ms, ` +
                `p99 ${pace.p99_ms.toFixed(2)} ms, longest ${pace.max_ms.toFixed(1)} ms`);
    // A plain host has no board: the score screen offers no upload, and nothing asked for one.
    await sleep(1500);
    await canvasShot(page, 'web-score-plain-host.png');
    const board = await page.evaluate(() => ZentrigonBoard.address());
    const origin = new URL(url).origin;
    const elsewhere = requests.filter((r) => !r.startsWith(origin + '/') && !r.startsWith('blob:') && !r.startsWith('data:'));
    check(board === '' && elsewhere.length === 0 && !requests.some((r) => r.includes('/api/')),
          `a plain host: no board (${JSON.stringify(board)}), ${requests.length} requests, all to the page's own ` +
          `files${elsewhere.length ? '; elsewhere: ' + elsewhere.join(', ') : ''} (web-score-plain-host.png)`);
    const ends = await page.evaluate(() => Module.zentrigonStageEnds || []);
    const last = ends.filter((e) => e.play_mode === 0).pop();
    const score = last ? last.score : 0;
    check(score > 0, `the play scored (${score})`);
    // Start-up may have saved other records already: wait for the replay and the copy after it.
    const saved = await page.waitForFunction((before) => {
      const r = Module.zentrigonRecords;
      return FS.analyzePath('/records/replay_normal.dat').exists && FS.analyzePath('/records/score1.dat').exists &&
             r.saves > before && !r.busy && !r.again;
    }, savesBefore, {timeout: 60000}).then(() => true, () => false);
    check(saved, 'the records are copied to the browser');
    const writes = await page.evaluate(() => Module.zentrigonRecords.writes);
    check(writes.some((w) => w.includes('/records/replay_normal.dat') && w.includes('/records/replay_normal.dat.sum')),
          `the replay and its sum are written in one transaction (${JSON.stringify(writes)})`);
    const kept = await page.evaluate(() => FS.readdir('/records/replays').filter((n) => n.endsWith('.dat')));
    const replay = Buffer.from(await page.evaluate(() => Array.from(FS.readFile('/records/replay_normal.dat'))));
    fs.writeFileSync(path.join(outDir, 'replay_normal.dat'), replay);
    check(replay.length === 216000, `the replay is saved (${replay.length} bytes)`);
    const sum = await page.evaluate(() => {
      try { return Array.from(FS.readFile('/records/replay_normal.dat.sum')); } catch (e) { return null; }
    });
    if (sum) fs.writeFileSync(path.join(outDir, 'replay_normal.dat.sum'), Buffer.from(sum));
    fs.writeFileSync(path.join(outDir, 'stage_ends.json'), JSON.stringify(ends, null, 1));

    // 5. A new page load reads the best score back.
    page = await openPage(context, url);
    const reread = page && await waitForState(page, () => true, 30);
    check(reread !== null && reread.hiscore[1] === score,
          `the next page load reads the best score (${reread ? reread.hiscore[1] : 'nothing'})`);
    const keptAgain = page && await page.evaluate(() => {
      try { return FS.readdir('/records/replays').filter((n) => n.endsWith('.dat')); } catch (e) { return []; }
    });
    check(kept.length > 0 && kept.every((n) => keptAgain.includes(n)), `and the kept plays (${kept.join(', ')})`);

    // 6. The same replay in the native runner reaches the same state.
    if (runner && last) {
      const out = execFileSync(runner, ['--difficulty', '1', '--replay', path.join(outDir, 'replay_normal.dat')],
                               {encoding: 'utf8'});
      const native = out.trim().split('\n').map((l) => JSON.parse(l)).filter((e) => e.event === 'stage_end').pop();
      check(native && native.checksum === last.checksum && native.score === last.score,
            `the native runner replays it alike (browser ${last.checksum} score ${last.score}, ` +
            `native ${native ? native.checksum : '-'} score ${native ? native.score : '-'})`);
      // The ".sum" the browser saved beside the replay: the runner's own verdict on it.
      if (check(sum !== null, 'the replay\'s sum is saved beside it')) {
        let verdict = '', status = 0;
        try {
          verdict = execFileSync(runner, ['--verify', path.join(outDir, 'replay_normal.dat')], {encoding: 'utf8'});
        } catch (e) {
          verdict = String(e.stdout || '');
          status = e.status;
        }
        check(status === 0, `zentrigon-run --verify of the browser's replay: ${verdict.trim().split('\n').pop()}`);
      }
    }

    if (measurePace) await measureMinute(page);
  } finally {
    await context.close();
  }
}

async function main() {
  const server = await serve(siteDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({executablePath: kChromium, headless: true, args: kChromiumArgs});
  const started = Date.now();
  const timed = async (part, name, f) => {
    if (only && !only.includes(part)) return;
    const t = Date.now();
    console.log(`-- ${name}`);
    await f(browser, url);
    console.log(`   (${((Date.now() - t) / 1000).toFixed(0)} s)`);
  };
  try {
    await timed('play', 'a play from the opening to its saved replay', testPlay);
    if (!paceOnly) {
      await timed('density', 'the picture at every density', testDensities);
      await timed('layout', 'the page at three sizes and in full screen', testLayouts);
      await timed('storage', 'missing, blocked, hanging and failing storage', testStorageFailures);
      await timed('entries', 'what the store hands back', testStoredEntries);
      await timed('tabs', 'two tabs at once', testTwoTabs);
      await timed('touch', 'touch controls', testTouch);
      if (boardProgram) await timed('board', 'served by the score board: uploads', testBoard);
    }
    console.log(`   browser test took ${((Date.now() - started) / 1000).toFixed(0)} s`);
  } finally {
    await browser.close();
    server.close();
  }
}

main().then(() => {
  console.log(failures === 0 ? 'browser test passed' : `browser test FAILED (${failures})`);
  console.log(`browser: ${passes} passed, ${failures} failed`);
  process.exit(failures === 0 ? 0 : 1);
}, (e) => {
  console.error(e);
  process.exit(1);
});
