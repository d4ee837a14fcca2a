// The browser build in headless Chromium: the opening reaches the title, keys start a NORMAL
// play, the play's picture is not blank, its best score is kept by the browser and read again
// after a reload, and the replay it saved gives the same checksum in the native runner.
//
//   node web/test/browser_test.js [--pace | --pace-only] SITE_DIR OUT_DIR [RUNNER]
//
// SITE_DIR is the built page (build/web/site), OUT_DIR receives the screenshots, the replay and
// the frame statistics; RUNNER (zentrigon-run) enables the checksum comparison; --pace adds a
// minute of stage 1 on EASY and reports its frame pacing (--pace-only: just that). playwright-core
// must be on NODE_PATH (scripts/web.sh --test installs it). Exit status 0 when every check passes.
'use strict';

const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const {execFileSync} = require('child_process');
const {chromium} = require('playwright-core');

const measurePace = process.argv.includes('--pace');
const paceOnly = process.argv.includes('--pace-only');
const [siteDir, outDir, runner] = process.argv.slice(2).filter((a) => !a.startsWith('--pace'));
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

let failures = 0;
function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) failures++;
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

async function openPage(context, url) {
  const page = context.pages()[0] || await context.newPage();
  page.on('console', (m) => { if (/ZENTRIGON|error|abort/i.test(m.text())) console.log('  [page] ' + m.text()); });
  page.on('pageerror', (e) => console.log('  [page error] ' + e.message));
  await page.goto(url);
  const running = await page.waitForFunction(() => window.Module && Module.zentrigonFrames &&
                                             Module.zentrigonFrames.count > 10, null, {timeout: 180000})
    .then(() => true, () => false);
  return running ? page : null;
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
  const started = await waitForState(page, (s) => s.loaded_stage === 1 && s.stage_frame > 120, 60);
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

async function main() {
  const server = await serve(siteDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zentrigon-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    viewport: {width: 1000, height: 560},
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required'],
  });
  try {
    // 1. The opening runs through to the title.
    let page = await openPage(context, url);
    if (!check(page !== null, 'the page loads and the game runs')) return;
    if (paceOnly) {
      await measureMinute(page);
      return;
    }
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
    const play = await waitForState(page, (s) => s.loaded_stage === 1 && s.stage_frame > 60, 60);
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
    // browser's store.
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
    server.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

main().then(() => {
  console.log(failures === 0 ? 'browser test passed' : `browser test FAILED (${failures})`);
  process.exit(failures === 0 ? 0 : 1);
}, (e) => {
  console.error(e);
  process.exit(1);
});
