// Plays the WebAssembly build in Debian's Chromium as a phone: 390 x 844 CSS pixels at device
// scale 3, touch only. Every touch goes through the browser's touch events into SDL and the
// game's input, as a finger's would.
//
//   JK_WEB_BUILD   folder with index.html (default: build-web/ of the repository)
//   CHROMIUM       the browser (default: chromium on PATH)
//   JK_WEB_SHOTS   folder for the screenshots taken on the way (default: build-web/shots)
//   JK_ADSERVER_URL, JK_ADSERVER_LOG  the local ad server in "normal" mode (its /adb address) and
//                  its request log; scripts/web/test.sh starts it
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = process.env.JK_WEB_BUILD || path.resolve(here, '../../build-web');
const shots = process.env.JK_WEB_SHOTS || path.join(root, 'shots');

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch { /* try the next name */ }
  }
  throw new Error('no chromium on PATH (apt-get install chromium, or set CHROMIUM)');
}

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png',
};

// A static server on loopback only: the page never leaves this machine.
async function serve(dir) {
  const server = http.createServer((req, res) => {
    const rel = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    const file = path.join(dir, rel === '/' ? 'index.html' : rel);
    if (!file.startsWith(dir + path.sep)) { res.writeHead(403).end(); return; }
    fs.readFile(file, (err, body) => {
      if (err) { res.writeHead(404).end(); return; }
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                           'Cache-Control': 'no-store' });
      res.end(body);
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return server;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Polls probe until it returns something truthy. On a timeout the message carries what
// the last look saw (the probe may set last.seen), so a failure says where the game was.
async function until(what, probe, timeoutMs) {
  const end = Date.now() + timeoutMs;
  const last = { seen: undefined };
  while (Date.now() < end) {
    const got = await probe(last);
    if (got) return got;
    await sleep(100);
  }
  const seen = last.seen === undefined ? '' : `; last seen: ${JSON.stringify(last.seen)}`;
  throw new Error(`timed out after ${timeoutMs / 1000} s waiting for ${what}${seen}`);
}

// Touches through Chromium's own touch input (the same events a phone's screen sends).
class Finger {
  constructor(cdp) { this.cdp = cdp; }
  async down(p) { await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: p.x, y: p.y, id: 1 }] }); }
  async move(p) { await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: p.x, y: p.y, id: 1 }] }); }
  async up() { await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] }); }
  async tap(p) { await this.down(p); await sleep(80); await this.up(); }
  // Slow enough that a page drawing few frames a second still sees the finger move.
  async swipe(from, to, ms = 500, steps = 10) {
    await this.down(from);
    for (let i = 1; i <= steps; i++) {
      await sleep(ms / steps);
      await this.move({ x: from.x + (to.x - from.x) * i / steps, y: from.y + (to.y - from.y) * i / steps });
    }
    await this.up();
  }
}

const dump = (page) => page.evaluate(() => window.junctionKeeperDump && window.junctionKeeperDump());
const locate = (page, name) => page.evaluate((n) => window.junctionKeeperLocate && window.junctionKeeperLocate(n), name);
const worldToPage = (page, x, y) => page.evaluate(([a, b]) => window.junctionKeeperWorldToPage(a, b), [x, y]);
const lessonCar = (d) => d && d.world && (d.world.vehicles || []).find((v) => v.tutorial);

// How many different colours a screenshot has: a blank or single-colour page has one or two.
async function colours(page, png) {
  return page.evaluate(async (b64) => {
    const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const c = new OffscreenCanvas(bitmap.width, bitmap.height);
    const g = c.getContext('2d');
    g.drawImage(bitmap, 0, 0);
    const data = g.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const seen = new Set();
    for (let i = 0; i < data.length; i += 4 * 7) seen.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
    return seen.size;
  }, png.toString('base64'));
}

test('the web build plays on a phone-sized touch screen and keeps its save across a reload', { timeout: 300_000 }, async (t) => {
  assert.ok(fs.existsSync(path.join(root, 'index.html')), `no ${root}/index.html: run make web first`);
  fs.mkdirSync(shots, { recursive: true });
  const server = await serve(root);
  const adserver = process.env.JK_ADSERVER_URL, adserverLog = process.env.JK_ADSERVER_LOG;
  assert.ok(adserver && adserverLog, 'no ad server given (JK_ADSERVER_URL, JK_ADSERVER_LOG): run make web-test');
  // The page's address carries the command line: the feed asks our ad server.
  const feed = `${adserver}?d={dataobject}&p=u&size=320x50&type=1`;
  const url = `http://127.0.0.1:${server.address().port}/index.html?` +
    new URLSearchParams({ set: `AdController._feedBaseURL=${feed}` });
  const isRoot = process.getuid?.() === 0;
  const browser = await chromium.launch({
    executablePath: findChromium(),
    // Chromium's sandbox can only work for an ordinary user; as root it will not start with it.
    chromiumSandbox: !isRoot,
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--no-first-run', '--disable-quic'],
  });
  t.after(async () => { await browser.close(); server.close(); });
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(e.message));
  const finger = new Finger(await context.newCDPSession(page));
  // Where a widget is once it has stopped moving (screens slide in), or null.
  const settled = (name) => until(`${name} to be on screen and still`, async () => {
    const a = await locate(page, name);
    await sleep(150);
    const b = await locate(page, name);
    return a && b && a.x === b.x && a.y === b.y && b;
  }, 15_000);
  // A widget pressed by one finger tap, which must do what done() checks.
  const press = async (name, done, timeoutMs = 10_000) => {
    const at = await settled(name);
    await finger.tap(at);
    await until(`${name} to answer a finger tap at ${Math.round(at.x)}, ${Math.round(at.y)}`, done, timeoutMs);
  };
  const shot = async (name) => {
    const png = await page.screenshot({ path: path.join(shots, name) });
    return png;
  };

  await page.goto(url);
  // Frames: the frame counter moves on by itself.
  const first = await until('the first frames', async () => { const d = await dump(page); return d && d.frame > 5 && d; }, 60_000);
  const later = await until('more frames', async () => { const d = await dump(page); return d && d.frame > first.frame + 10 && d; }, 30_000);
  assert.ok(later.realTime > first.realTime);
  const canvas = await page.evaluate(() => { const c = document.getElementById('canvas'); return [c.width, c.height]; });
  assert.deepEqual(canvas, [390 * 3, 844 * 3], 'the canvas draws at the device pixel ratio');
  await shot('1-logo.png');

  // The logo gives way to the game scene.
  await until('the game scene', async () => { const d = await dump(page); return d && d.scene === 'Game'; }, 30_000);

  // The age gate, when the build asks: an adult's birth date, then Submit.
  const gate = await until('the age gate or the game', async () => {
    const d = await dump(page);
    if (await locate(page, 'SubmitPrivacy') || await locate(page, 'PortraitYearInputField')) return 'gate';
    return d && d.ui && d.ui.active && d.ui.active !== 'Display' ? 'none' : null;
  }, 30_000);
  if (gate === 'gate') {
    await shot('2-age-gate.png');
    await press('PortraitMonthDropdown', () => locate(page, 'Item 2: March'));
    await press('Item 2: March', async () => !(await locate(page, 'Item 2: March')));
    for (const [field, text] of [['PortraitDayInputField', '15'], ['PortraitYearInputField', '1990']]) {
      await finger.tap(await settled(field));
      await sleep(200);
      await page.keyboard.type(text, { delay: 50 });  // the phone's keyboard
      await page.keyboard.press('Enter');
      await sleep(200);
    }
    await sleep(300);
    await shot('2b-age-gate-filled.png');
    await until('a usable Submit', () => locate(page, 'SubmitPrivacy'), 10_000);
    await press('SubmitPrivacy', async () => !(await locate(page, 'SubmitPrivacy')));
    await until('the age gate to close', async () => !(await locate(page, 'SubmitPrivacy')), 15_000);
  }
  const answered = await dump(page);

  // The menu's Play.
  await until('the main menu', async (last) => {
    const d = await dump(page);
    last.seen = d && d.ui;
    return locate(page, 'DisplayUIGame');
  }, 30_000);
  await shot('3-menu.png');
  await press('DisplayUIGame', async () => !(await locate(page, 'DisplayUIGame')));
  // A new player's first Play opens the pages on how to play: leaf through them, then PLAY.
  let pagesShot = false;
  await until('the pages on how to play to close', async (last) => {
    const d = await dump(page);
    last.seen = d && d.ui;
    if (!d || !d.ui) return false;
    if (d.ui.active !== 'Tutorial') return d.ui.active === 'Game';
    if (!pagesShot) pagesShot = !!(await shot('3b-how-to-play.png'));
    const play = await locate(page, 'UIHide');
    const next = await locate(page, 'NextTutorialPage');
    if (play) await finger.tap(play);
    else if (next) await finger.tap(next);
    await sleep(700);  // the page slides into place
    return false;
  }, 40_000);
  const playing = await until('the game screen', async (last) => {
    const d = await dump(page);
    last.seen = d && { ui: d.ui, state: d.world && d.world.state };
    return d && d.ui && d.ui.active === 'Game' && d.world && d.world.state === 'GamePlaying' && d;
  }, 30_000);
  assert.equal(playing.ui.active, 'Game');

  // The custom banner: the ad server's page in a frame over the canvas, on the banner's rectangle.
  const banner = await until('the custom banner over the canvas', async (last) => {
    const d = await dump(page);
    const frame = await page.evaluate(() => {
      const f = document.getElementById('jk-web-view');
      if (!f || getComputedStyle(f).display === 'none') return null;
      const r = f.getBoundingClientRect();
      return { x: r.x, y: r.y, width: r.width, height: r.height, srcdoc: f.srcdoc, sandbox: f.getAttribute('sandbox') };
    });
    const rect = await page.evaluate(() => window.junctionKeeperLocateRect('CustomBannerAdvertisementGameObject'));
    last.seen = { feed: d && d.feed, frame: frame && { ...frame, srcdoc: undefined }, rect };
    return d && d.feed && d.feed.customAdDisplaying && d.feed.webViewVisible && frame && rect && { frame, rect };
  }, 15_000);
  for (const k of ['x', 'y', 'width', 'height'])
    assert.ok(Math.abs(banner.frame[k] - banner.rect[k]) < 1, `the banner frame's ${k}: ${JSON.stringify(banner)}`);
  const view = await page.evaluate(() => [window.innerWidth, window.innerHeight]);
  assert.ok(banner.frame.x >= 0 && banner.frame.y >= 0 && banner.frame.x + banner.frame.width <= view[0] + 1 &&
            banner.frame.y + banner.frame.height <= view[1] + 1, `the banner is on the screen: ${JSON.stringify(banner.frame)}`);
  assert.ok(!/allow-scripts|allow-same-origin/.test(banner.frame.sandbox), 'the banner page runs no script');
  assert.match(banner.frame.srcdoc, /More games by Vestrel/, 'the frame holds the ad server\'s page');
  const inside = page.frames().find((f) => f !== page.mainFrame());
  assert.ok(inside, 'the banner frame is loaded');
  assert.match(await inside.locator('body').innerText(), /More games by Vestrel/);
  // Once asked, and the device description reached the server whole.
  const requests = fs.readFileSync(adserverLog, 'utf8').trim().split('\n').filter(Boolean).map((l) => JSON.parse(l));
  assert.equal(requests.length, 1, `one feed request: ${JSON.stringify(requests)}`);
  assert.ok(requests[0].fields && !requests[0].error, `the data object decrypts: ${JSON.stringify(requests[0])}`);
  assert.ok(requests[0].fields.deviceId && requests[0].fields.model, `a device description: ${JSON.stringify(requests[0])}`);
  await shot('3c-banner.png');

  // The lesson: tap the car to stop it.
  await until('the lesson car', async () => lessonCar(await dump(page)), 30_000);
  const stopped = await until('the lesson car to stop under a tap', async () => {
    const car = lessonCar(await dump(page));
    if (!car) return null;
    if (car.stopped) return car;
    // Once it is in sight: the car comes up from under the banner and the mission line at the
    // foot of a tall phone's screen, which take a touch themselves, as for a player.
    const at = await worldToPage(page, car.x, car.y);
    const height = await page.evaluate(() => window.innerHeight);
    if (!at || at.y > height * 0.78) return null;
    await finger.tap(at);
    await sleep(400);
    return null;
  }, 40_000);
  assert.ok(stopped.stopped);
  const lessonPng = await shot('4-lesson.png');
  assert.ok(await colours(page, lessonPng) > 50, 'the lesson screenshot is not blank');

  // Then swipe it on, and the lesson hands over to the round.
  let lastLesson = null;
  let tries = 0;
  await until('the lesson to end under a swipe', async () => {
    const d = await dump(page);
    lastLesson = d && d.world && { phase: d.world.tutorialPhase, state: d.world.state, car: lessonCar(d) };
    if (d.save && d.save.TutorialComplete) return true;
    const car = lessonCar(d);
    if (car && car.stopped) {
      // From a point along the car (the game takes a touch within 2.5 units of its centre),
      // a little ahead first, away from the foot of the screen.
      const ahead = [0.8, 0, 1.5][tries++ % 3];
      const from = await worldToPage(page, car.x, car.y + ahead);
      await finger.swipe(from, { x: from.x, y: from.y - 60 });
    }
    await sleep(700);
    return false;
  }, 60_000).catch((e) => { throw new Error(`${e.message}: ${JSON.stringify(lastLesson)}`); });
  await shot('5-round.png');

  // The round ends in a crash if nobody steers: the game-over screen.
  const over = await until('game over', async () => {
    const d = await dump(page);
    return d && d.world && d.world.state === 'GameOver' && d;
  }, 150_000);
  const overPng = await shot('6-game-over.png');
  assert.ok(await colours(page, overPng) > 50, 'the game-over screenshot is not blank');

  // What the game wrote reached IndexedDB: a reload reads the same files back, before the
  // game starts, and asks no age question again. (Which fields the game saves when is the
  // game's business; the files themselves must come back whole.)
  await sleep(2000);  // the game-over screen's own save
  await until('the saves to reach the browser storage', async () => {
    const s = await page.evaluate(() => window.junctionKeeperStorage());
    return s && !s.busy && s.flushes > 0;
  }, 15_000);
  const written = await page.evaluate(() => window.junctionKeeperDataFiles(false));
  assert.ok(Object.keys(written).some((n) => /GameData/.test(n)), `a save file: ${Object.keys(written)}`);
  // The page seals the save with a SHA-256 of its own: the seal must be the standard digest
  // (what the desktop computes), or a save carried between the two would read as tampered.
  const sealedFiles = Object.entries(written).filter(([n]) => /GameData/.test(n));
  for (const [name, text] of sealedFiles) {
    const marker = 'HashOfContents';
    const at = text.lastIndexOf(marker);
    assert.ok(at > 0, `${name} holds its seal`);
    const digest = createHash('sha256').update(text.slice(0, at + marker.length), 'utf8').digest('hex');
    assert.equal(JSON.parse(text).HashOfContents, digest, `${name} is sealed with the standard SHA-256`);
  }
  await page.reload();
  const again = await until('the reloaded game', async () => {
    const d = await dump(page);
    return d && d.save && d.frame > 5 && d;
  }, 60_000);
  const read = await page.evaluate(() => window.junctionKeeperDataFiles(true));
  assert.deepEqual(read, written, 'the data folder comes back as it was left');
  assert.equal(again.save.AgeRangeType, answered.save.AgeRangeType, 'the age answer is remembered');
  if (gate === 'gate') {
    await sleep(6000);  // past the logo, where the gate would be
    assert.equal(await locate(page, 'SubmitPrivacy'), null, 'the age gate is not asked again');
  }
  await shot('7-reloaded.png');
  assert.deepEqual(problems, [], 'no script errors on the page');
});
