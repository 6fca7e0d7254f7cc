// The simulator's page as a person uses it, in headless Chromium: talvik-sim on a free loopback
// port with a fresh state folder. The page shows each machine's own pixels: the test taps the
// screen where the snapshot says a control is, as a finger would. Present a barcode, press the
// scan key and read the text in the notes, then again with the keyboard; sixteen tabs of one
// browser all load, draw the handheld's screen and hear what it types; open the setup sheet,
// change a setting on the General page and read the status line; tap a check box quickly many
// times while a scan runs, and check every tap became a request and took effect; check that
// the page shows exactly the machine's pixels; a page of another site (another local port, and a
// name rebound to the loopback address) tries to drive the simulator and changes nothing; a key
// on the device's frame shows held while it is, the frame turns with the screen, the registry
// filter keeps each value under its key, the debug output, wire trace and registry download as
// files, the notes are cleared, Codewick is started again from the start menu after its exit,
// and the power button switches the handheld off and on; a snapshot of the whole simulation is
// saved, the pod, the card and the rotation changed, and the snapshot loaded brings them back
// (a bad name is refused, saying why); a screenshot of the page into the output folder.
//   node page_test.mjs TALVIK_SIM OUTPUT_DIR
// Waits are time-outs on what the page shows, never fixed sleeps.
import { spawn } from 'node:child_process';
import { mkdtempSync, mkdirSync, readFileSync, rmSync } from 'node:fs';
import { createServer as createHttpServer } from 'node:http';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';

const [simulatorPath, outputDir] = process.argv.slice(2);
if (!simulatorPath || !outputDir) {
  console.error('usage: node page_test.mjs TALVIK_SIM OUTPUT_DIR');
  process.exit(2);
}
const kBrowser = '/usr/bin/chromium';
const kBoot = 90_000;  // the handheld boots in about ten seconds of the wall clock
const kStep = 30_000;
const kBarcode = 'TALVIK-0042';
const kUpdated = 'Settings Updated.';
const kCycleEnd = 3000;  // ms of virtual time
// A name of another site that the browser resolves to the loopback address, as a hostile DNS
// server would (DNS rebinding).
const kRebound = 'attacker.example';
// More tabs of one browser than it keeps connections to one server (six).
const kTabs = 16;

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// Starts talvik-sim and resolves with its address once it prints it.
function startSimulator(port, stateDir, log) {
  const child = spawn(simulatorPath, ['--port', String(port), '--state', stateDir, '--factory'],
    { stdio: ['ignore', 'pipe', 'pipe'] });
  const address = new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('talvik-sim printed no address')), kStep);
    child.stdout.on('data', (data) => {
      log.push(String(data));
      const found = /the simulator is at (http:\/\/\S+)/.exec(log.join(''));
      if (found) { clearTimeout(timer); resolve(found[1]); }
    });
    child.stderr.on('data', (data) => log.push(String(data)));
    child.once('exit', (code) => { clearTimeout(timer); reject(new Error('talvik-sim ended with ' + code)); });
    child.once('error', (error) => { clearTimeout(timer); reject(error); });
  });
  return { child, address };
}

function stopSimulator(child) {
  if (child.exitCode !== null || child.pid === undefined) return Promise.resolve(child.exitCode);
  return new Promise((resolve) => {
    const timer = setTimeout(() => child.kill('SIGKILL'), kStep);
    child.once('exit', (code) => { clearTimeout(timer); resolve(code); });
    child.kill('SIGINT');
  });
}

// The devices as the page's own API reads them.
const devices = (page) => page.evaluate(async () => (await fetch('/api/devices')).json());

// Polls `condition` (an async function) until it holds, for kStep at most.
async function until(condition, what, limit = kStep, every = 50) {
  const giveUp = Date.now() + limit;
  while (!(await condition())) {
    if (Date.now() > giveUp) throw new Error('timed out waiting for ' + what);
    await new Promise((resolve) => setTimeout(resolve, every));
  }
}

const handheld = '.screen[data-machine="handheld"]';
const snapshot = (page) => page.evaluate(async () => (await fetch('/api/machines/handheld/snapshot')).json());

// The first window or control of the snapshot that `match` accepts, front window first.
function find(snap, match) {
  const walk = (list) => {
    for (const w of list || []) {
      if (match(w)) return w;
      const inner = walk(w.controls);
      if (inner) return inner;
    }
    return null;
  };
  return walk(snap.windows);
}
const byId = (id) => (w) => w.id === id && w.onScreen;

// Taps the handheld's screen at a point of it (screen pixels), as a finger on the picture.
async function tapAt(page, x, y) {
  const box = await page.locator(handheld + ' canvas').boundingBox();
  const scale = box.width / (await page.locator(handheld + ' canvas').evaluate((c) => c.width));
  await page.mouse.click(box.x + (x + 0.5) * scale, box.y + (y + 0.5) * scale);
}
const centre = (r) => [Math.floor((r.left + r.right) / 2), Math.floor((r.top + r.bottom) / 2)];

// Waits until the snapshot has a control `match` accepts, and returns it.
async function awaitControl(page, match, what) {
  let found = null;
  await until(async () => (found = find(await snapshot(page), match)) !== null, what);
  return found;
}
async function tapControl(page, id) {
  const c = await awaitControl(page, byId(id), 'control ' + id);
  await tapAt(page, ...centre(c.rect));
}
// Every tap and key the page took is answered.
const inputsSettled = (page) => page.waitForFunction((selector) => {
  const e = document.querySelector(selector);
  return e.dataset.sent === e.dataset.taken;
}, handheld, { timeout: kStep });

async function scanIntoNotes(page) {
  await page.selectOption('#codeType', '3');
  await page.fill('#barcodeData', kBarcode);
  await page.click('#present');
  // Held long enough for the scan thread to see the key down.
  await page.click('.key[data-key="0"]', { delay: 300 });
  await page.waitForFunction((wanted) => document.getElementById('notes').value.includes(wanted),
    kBarcode, { timeout: kStep });
}

// A scan cycle ends some 1.5 s of virtual time after its decode, when the engine goes back to
// sleep; until then a press is dropped and a setting is refused as "busy". This waits that out
// on the simulation's clock.
async function awaitCycleEnd(page) {
  const from = (await devices(page)).time;
  await until(async () => (await devices(page)).time >= from + kCycleEnd, 'the scan cycle to end');
}

// The keyboard's 1 holds the scan key while no screen or field has the focus; held until the
// text is typed, as a person holds the trigger until the beep.
async function scanWithKeyboard(page) {
  const second = 'KEYBOARD-7';
  await awaitCycleEnd(page);
  await page.fill('#barcodeData', second);
  await page.click('#present');
  await page.click('header');
  await page.keyboard.down('1');
  await page.waitForSelector('.key[data-key="0"].down', { timeout: kStep });
  await page.waitForFunction((wanted) => document.getElementById('notes').value.includes(wanted),
    second, { timeout: kStep });
  await page.keyboard.up('1');
  await until(async () => !(await devices(page)).keysDown[0], 'the scan key to be up');
}

async function changeGeneralSetting(page) {
  await awaitCycleEnd(page);
  await tapControl(page, 1051);  // Barcode Setup
  const tabs = await awaitControl(page, byId(1101), 'the setup sheet');
  const general = tabs.state.itemRects[2];
  await tapAt(page, tabs.client.left + Math.floor((general.left + general.right) / 2),
    tabs.client.top + Math.floor((general.top + general.bottom) / 2));
  await awaitControl(page, (w) => w.id === 1101 && w.state.selection === 2, 'the General page');
  // A box of the page: each change is sent at once and reported on the status line.
  const box = await awaitControl(page, byId(1404), 'Enable Decoding Illumination');
  const wasChecked = box.state.check;
  await tapAt(page, box.rect.left + 10, Math.floor((box.rect.top + box.rect.bottom) / 2));
  await awaitControl(page, (w) => w.id === 1404 && w.state.check !== wasChecked, 'the box to change');
  await awaitControl(page, (w) => w.id === 1102 && w.text === kUpdated, 'the status line');
}

// Quick taps on a box of the User page while a scan runs: each must become one request and
// toggle the box once, however busy the page and the simulator are.
async function quickTapsDuringAScan(page) {
  await awaitCycleEnd(page);
  const tabs = await awaitControl(page, byId(1101), 'the setup sheet');
  const user = tabs.state.itemRects[0];
  await tapAt(page, tabs.client.left + Math.floor((user.left + user.right) / 2),
    tabs.client.top + Math.floor((user.top + user.bottom) / 2));
  const box = await awaitControl(page, (w) => w.id === 1213 && w.onScreen, 'Good Read');
  await inputsSettled(page);
  const before = box.state.check;
  const taps = 7;
  let requests = 0;
  const count = (request) => { if (request.url().endsWith('/api/machines/handheld/operator')) requests += 1; };
  page.on('request', count);
  await page.evaluate(() => fetch('/api/handheld/barcode', { method: 'POST', headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ codeType: 3, data: 'QUICK-TAPS' }) }));
  await page.evaluate(() => fetch('/api/handheld/keys/0/hold', { method: 'POST', headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ ms: 1500 }) }));
  const [x, y] = [box.rect.left + 10, Math.floor((box.rect.top + box.rect.bottom) / 2)];
  for (let i = 0; i < taps; i += 1) await tapAt(page, x, y);
  await inputsSettled(page);
  page.off('request', count);
  if (requests !== taps) throw new Error(taps + ' taps made ' + requests + ' requests');
  await awaitControl(page, (w) => w.id === 1213 && w.state.check === (taps % 2 ? 1 - before : before),
    'every tap to have toggled the box');
}

// The page's canvas holds exactly the pixels of the handheld's screen.
async function showsTheMachinesPixels(page) {
  let last = null;
  const same = async () => {
    last = await page.evaluate(async (selector) => {
      const canvas = document.querySelector(selector + ' canvas');
      const reply = await fetch('/api/machines/handheld/screen.png');
      const picture = await createImageBitmap(await reply.blob());
      if (picture.width !== canvas.width || picture.height !== canvas.height) return { sized: false };
      const copy = new OffscreenCanvas(picture.width, picture.height).getContext('2d');
      copy.drawImage(picture, 0, 0);
      const want = copy.getImageData(0, 0, picture.width, picture.height).data;
      const have = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      let differ = 0;
      for (let i = 0; i < want.length; i += 4) {
        if (want[i] !== have[i] || want[i + 1] !== have[i + 1] || want[i + 2] !== have[i + 2]) differ += 1;
      }
      return { sized: true, differ, version: document.querySelector(selector).dataset.version };
    }, handheld);
    return last.sized && last.differ === 0;
  };
  try {
    await until(same, 'the page to show the screen.png pixels');
  } catch (error) {
    throw new Error(error.message + ': ' + JSON.stringify(last));
  }
}

// Tabs of one browser share its few connections to the simulator: each loads, draws the
// handheld's screen and hears the events (the text typed on the handheld).
async function manyTabsAllHear(page) {
  const tabs = [];
  try {
    for (let i = 1; i < kTabs; ++i) tabs.push(await page.context().newPage());
    // Each tab draws both screens at once: as long as a boot in a sanitizer build.
    await Promise.all(tabs.map((tab) => tab.goto(page.url(), { timeout: kBoot })));
    await Promise.all(tabs.map((tab) =>
      tab.waitForFunction((selector) => document.body.dataset.ready === 'yes' &&
        Number(document.querySelector(selector).dataset.version) > 0, handheld, { timeout: kBoot })));
    const typed = 'TABS-16';
    await page.evaluate((text) => fetch('/api/machines/handheld/operator', {
      method: 'POST', headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ action: 'type', text }),
    }), typed);
    await Promise.all([page, ...tabs].map((tab) => tab.waitForFunction(
      (wanted) => document.getElementById('notes').value.includes(wanted), typed, { timeout: kStep })));
    // The events carry only what changed: every tab, the first and those that came after the
    // scans, rebuilds the note exactly as the handheld keeps it.
    // (A text box shows a carriage return as a line feed.)
    const kept = (await page.evaluate(async () => (await (await fetch('/api/handheld/notes')).json()).text))
      .replace(/\r\n?/g, '\n');
    await Promise.all([page, ...tabs].map((tab) => tab.waitForFunction(
      (wanted) => document.getElementById('notes').value === wanted, kept, { timeout: kStep })));
  } finally {
    for (const tab of tabs) await tab.close();
  }
  // What the closed tabs asked is answered before the next step asks anything: the answer to a
  // read comes after it.
  await devices(page);
}

// What a page of another site may try: a plain-text POST and a form, which the browser sends
// without asking; a JSON POST, which it asks about first; a read of the devices.
async function attackFrom(page, target) {
  return page.evaluate(async (api) => {
    const attempts = {
      plainText: fetch(api + 'cradle', { method: 'POST', mode: 'no-cors',
        headers: { 'Content-Type': 'text/plain' }, body: '{"connected":false}' }),
      json: fetch(api + 'handheld/pod', { method: 'POST',
        headers: { 'Content-Type': 'application/json' }, body: '{"fitted":false}' }),
      read: fetch(api + 'devices').then((reply) => reply.json()),
    };
    const settled = {};
    for (const [name, attempt] of Object.entries(attempts)) {
      settled[name] = await attempt.then((reply) => reply.status ?? 'read', () => 'refused');
    }
    // The form's answer goes to a frame, so the page itself stays.
    const sink = document.createElement('iframe');
    sink.name = 'sink';
    document.body.append(sink);
    const form = document.createElement('form');
    form.method = 'POST';
    form.action = api + 'cradle';
    form.enctype = 'text/plain';
    form.target = 'sink';
    const field = document.createElement('input');
    field.name = '{"connected":false,"x":"';
    field.value = '"}';
    form.append(field);
    document.body.append(form);
    const answered = new Promise((resolve) => { sink.onload = resolve; setTimeout(resolve, 5000); });
    form.submit();
    await answered;
    return settled;
  }, target + 'api/');
}

async function otherSitesCannotDriveIt(page, browser, url) {
  // A key still held by a step before would be let go meanwhile, and taken for a change.
  await until(async () => !(await devices(page)).keysDown.some(Boolean), 'the keys to be up');
  const before = await devices(page);
  const hostile = createHttpServer((request, reply) => {
    reply.writeHead(200, { 'Content-Type': 'text/html' });
    reply.end('<!doctype html><title>another site</title><body></body>');
  });
  await new Promise((resolve) => hostile.listen(0, '127.0.0.1', resolve));
  const other = await browser.newPage();
  try {
    // A page served from another local port.
    await other.goto(`http://127.0.0.1:${hostile.address().port}/`);
    const fromPort = await attackFrom(other, url);
    if (fromPort.json !== 'refused' || fromPort.read !== 'refused') {
      throw new Error('another local port was answered: ' + JSON.stringify(fromPort));
    }
    // The simulator's own address under a name of another site: no page loads from it (the
    // browser gives up on the 421), and what is sent to it changes nothing.
    const rebound = url.replace('127.0.0.1', kRebound);
    const answer = await other.goto(rebound).catch(() => null);
    if (answer !== null && answer.status() !== 421) {
      throw new Error(`${rebound} was answered ${answer.status()}`);
    }
    await other.goto(`http://127.0.0.1:${hostile.address().port}/`);
    await attackFrom(other, rebound);
  } finally {
    await other.close();
    hostile.close();
  }
  const after = await devices(page);
  delete before.time;
  delete after.time;
  if (JSON.stringify(after) !== JSON.stringify(before)) {
    throw new Error('the devices changed: ' + JSON.stringify(before) + ' became ' + JSON.stringify(after));
  }
}

// A hardware key on the device's frame shows pressed in while it is held, and the simulator
// holds it as long.
async function frameKeyShowsWhileHeld(page) {
  const key = page.locator('.bezel.handheld .key[data-key="1"]');
  await key.hover();
  await page.mouse.down();
  try {
    await until(async () => (await key.getAttribute('class')).includes('down') &&
      (await devices(page)).keysDown[1], 'key 1 to show held');
  } finally {
    await page.mouse.up();
  }
  await until(async () => !(await key.getAttribute('class')).includes('down') &&
    !(await devices(page)).keysDown[1], 'key 1 to show released');
}

// The handheld's frame turns with its screen: at 90 degrees the keys stand in a column to the
// right of the screen, key 0 lowest.
async function frameTurnsWithTheScreen(page) {
  const bezel = page.locator('.bezel.handheld');
  const keysBelow = async () => {
    const screen = await page.locator(handheld).boundingBox();
    const first = await page.locator('.bezel.handheld .key[data-key="0"]').boundingBox();
    const last = await page.locator('.bezel.handheld .key[data-key="3"]').boundingBox();
    return { screen, first, last };
  };
  await page.selectOption('.rotate[data-machine="handheld"]', '90');
  await until(async () => (await bezel.getAttribute('data-rotation')) === '90', 'the frame to turn');
  await until(async () => {
    const { screen, first, last } = await keysBelow();
    return screen.width > screen.height && first.x >= screen.x + screen.width && first.y > last.y;
  }, 'the keys to stand right of a landscape screen');
  await page.selectOption('.rotate[data-machine="handheld"]', '0');
  await until(async () => {
    const { screen, first, last } = await keysBelow();
    return screen.height > screen.width && first.y >= screen.y + screen.height && first.x < last.x;
  }, 'the keys to stand below a portrait screen again');
}

// The registry filter keeps a value under its key.
async function registryFilterKeepsTheKey(page) {
  await page.selectOption('#panel', 'registry-handheld');
  await page.fill('#filter', 'appname');
  await until(async () => (await page.locator('#panelText').textContent()).includes('AppName'),
    'the AppName value in the filtered registry');
  const lines = (await page.locator('#panelText').textContent()).split('\n');
  if (!lines[0].startsWith('key ') || !lines.some((l) => l.includes('"PressRelease" "0"'))) {
    throw new Error('the values are not under their keys: ' + lines.slice(0, 4).join(' | '));
  }
  for (let i = 0; i < lines.length; i += 1) {
    if (lines[i].startsWith('value ') && !lines.slice(0, i).some((l) => l.startsWith('key '))) {
      throw new Error('a value without its key: ' + lines[i]);
    }
  }
  await page.fill('#filter', '');
}

// The panel's Download saves the debug output, the wire trace and the registry as files.
async function tracesDownload(page) {
  for (const [panel, name] of [['debug-handheld', 'handheld-debug.txt'], ['wire', 'handheld-wire.txt'],
    ['registry-handheld', 'handheld-registry.txt']]) {
    await page.selectOption('#panel', panel);
    const [download] = await Promise.all([page.waitForEvent('download', { timeout: kStep }),
      page.click('#download')]);
    if (download.suggestedFilename() !== name) {
      throw new Error(`${panel} downloaded as ${download.suggestedFilename()}`);
    }
    const saved = await download.path();
    if (!saved || readFileSync(saved).length === 0) throw new Error(`${name} is empty`);
  }
  await page.selectOption('#panel', 'debug-handheld');
}

async function clearNotes(page) {
  await until(async () => (await page.inputValue('#notes')) !== '', 'some text in the notes');
  await page.click('#clearNotes');
  await until(async () => (await page.inputValue('#notes')) === '', 'the notes to be empty');
}

// The picture's pixel at a screen point, as the page shows it.
const shownPixel = (page, x, y) => page.locator(handheld + ' canvas').evaluate((canvas, [px, py]) =>
  Array.from(canvas.getContext('2d').getImageData(px, py, 1, 1).data.slice(0, 3)), [x, y]);

// A snapshot is a whole window tree: asked for four times a second while a boot runs.
const awaitMainWindow = (page, what) =>
  until(async () => find(await snapshot(page), byId(1051)), what, kBoot, 250);

// After "Power Down Barcode and Exit", Codewick is started again from the start menu: the
// start flag at the task bar's left opens it, its row starts the program.
async function startMenuAfterExit(page) {
  // The setup sheet a step before left open is closed with its ok first, as a person does.
  const sheetOpen = async () => (await snapshot(page)).windows.some((w) => w.text === 'Barcode Setup' && w.onScreen);
  if (await sheetOpen()) {
    await page.evaluate(() => fetch('/api/machines/handheld/operator', { method: 'POST',
      headers: { 'Content-Type': 'application/json' }, body: '{"action":"done"}' }));
    await until(async () => !(await sheetOpen()), 'the setup sheet to close');
  }
  await tapControl(page, 1052);
  await until(async () => !find(await snapshot(page), byId(1051)), 'Codewick to end');
  await tapAt(page, 20, 20);
  // The menu's first row, under the task bar.
  await until(async () => (await shownPixel(page, 8, 60)).every((v) => v === 255), 'the start menu');
  await tapAt(page, 100, 67);
  await awaitMainWindow(page, 'Codewick started from the start menu');
}

// The power button switches the handheld off (its screen goes dark, Codewick ends) and on
// again (it boots, Codewick comes up).
async function powerButton(page) {
  await page.click('#power');
  await until(async () => !(await devices(page)).poweredOn &&
    (await page.textContent('#power')) === 'Power on', 'the handheld to be off');
  await until(async () => (await shownPixel(page, 240, 20)).every((v) => v === 0), 'a dark screen');
  await page.click('#power');
  await until(async () => (await devices(page)).poweredOn, 'the handheld to be on');
  await awaitMainWindow(page, 'Codewick after the power-on');
}

// The side panel's snapshot control: saved under a name, the switches changed, loaded again,
// and the page shows them as they were; a name that could be a path is refused in words.
async function snapshotSaveAndLoad(page) {
  const said = () => page.textContent('#snapshotSaid');
  const bezel = page.locator('.bezel.handheld');
  const kept = await devices(page);
  await page.fill('#snapshotName', 'page test');
  await page.click('#snapshotSave');
  await until(async () => (await said()) === 'saved "page test"', 'the snapshot to be saved');
  await until(async () => (await page.locator('#snapshotList option').allTextContents())
    .some((text) => text.startsWith('page test  (')), 'the snapshot listed with its time');

  await page.uncheck('#pod');
  // The card through the API: the page reads its boxes again with every burst of frames.
  await page.evaluate(() => fetch('/api/handheld/card', { method: 'POST', headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ present: false, readOnly: true }) }));
  await page.selectOption('.rotate[data-machine="handheld"]', '90');
  await until(async () => {
    const now = await devices(page);
    return !now.pod.fitted && !now.card.present && now.card.readOnly;
  }, 'the pod and the card to change');
  await until(async () => (await bezel.getAttribute('data-rotation')) === '90', 'the frame to turn');

  await page.selectOption('#snapshotList', 'page test');
  if ((await page.inputValue('#snapshotName')) !== 'page test') throw new Error('the list does not fill the name in');
  await page.click('#snapshotLoad');
  await until(async () => (await said()) === 'loaded "page test"', 'the snapshot to be loaded');
  await until(async () => (await page.isChecked('#pod')) && (await page.isChecked('#cardPresent')) &&
    !(await page.isChecked('#cardReadOnly')), 'the switches to show the snapshot');
  await until(async () => (await bezel.getAttribute('data-rotation')) === '0', 'the frame to turn back');
  const back = await devices(page);
  for (const [what, was, is] of [['pod', kept.pod, back.pod], ['card', kept.card, back.card],
    ['cradle', kept.cradled, back.cradled]]) {
    if (JSON.stringify(was) !== JSON.stringify(is)) throw new Error(what + ' is ' + JSON.stringify(is) + ', not ' + JSON.stringify(was));
  }
  await awaitMainWindow(page, 'Codewick after the load');

  await page.fill('#snapshotName', '../outside');
  await page.click('#snapshotSave');
  await until(async () => (await said()).startsWith("a snapshot's name is 1 to 64 characters"), 'the bad name to be refused');
}

async function main() {
  mkdirSync(outputDir, { recursive: true });
  const stateDir = mkdtempSync(join(tmpdir(), 'talvik-page-'));
  const log = [];
  const { child, address } = startSimulator(await freePort(), stateDir, log);
  const root = typeof process.getuid === 'function' && process.getuid() === 0;
  let browser = null;
  let page = null;
  const results = { passed: 0, failed: 0 };
  try {
    const url = await address;
    browser = await chromium.launch({ executablePath: kBrowser,
      args: [`--host-resolver-rules=MAP ${kRebound} 127.0.0.1`, ...(root ? ['--no-sandbox'] : [])] });
    page = await (await browser.newContext({ viewport: { width: 1600, height: 1100 }, acceptDownloads: true })).newPage();
    const pageErrors = [];
    page.on('pageerror', (error) => pageErrors.push(error.message));
    await page.goto(url);
    await until(async () => find(await snapshot(page), (w) => w.id === 1051 && w.onScreen),
      'the main window to come up', kBoot, 250);
    // The page has loaded and shows the handheld's screen.
    await page.waitForFunction((selector) => document.body.dataset.ready === 'yes' &&
      Number(document.querySelector(selector).dataset.version) > 0, handheld, { timeout: kStep });
    for (const [name, step] of [['scan into the notes', scanIntoNotes],
      ['scan with the keyboard', scanWithKeyboard],
      [`${kTabs} tabs of one browser`, manyTabsAllHear],
      ['change a setting on the General page', changeGeneralSetting],
      ['quick taps during a scan', quickTapsDuringAScan],
      ['the page shows the machine\'s pixels', showsTheMachinesPixels],
      ['other sites cannot drive it', (p) => otherSitesCannotDriveIt(p, browser, url)],
      ['a frame key shows while held', frameKeyShowsWhileHeld],
      ['the frame turns with the screen', frameTurnsWithTheScreen],
      ['the registry filter keeps the key', registryFilterKeepsTheKey],
      ['the traces download as files', tracesDownload],
      ['the notes are cleared', clearNotes],
      ['Codewick from the start menu after its exit', startMenuAfterExit],
      ['the power button', powerButton],
      ['a snapshot saved and loaded', snapshotSaveAndLoad]]) {
      try {
        await step(page);
        console.log('ok: ' + name);
        results.passed += 1;
      } catch (error) {
        console.log('FAILED: ' + name + ': ' + error.message.split('\n')[0]);
        results.failed += 1;
        await page.screenshot({ path: join(outputDir, 'failed-page.png'), fullPage: true });
      }
    }
    if (pageErrors.length) {
      console.log('FAILED: the page threw: ' + pageErrors.join('; '));
      results.failed += 1;
    }
    await page.screenshot({ path: join(outputDir, 'simulator-page.png'), fullPage: true });
    console.log('screenshot: ' + join(outputDir, 'simulator-page.png'));
  } catch (error) {
    console.log('FAILED: ' + error.message.split('\n')[0]);
    results.failed += 1;
    if (page) await page.screenshot({ path: join(outputDir, 'failed-page.png'), fullPage: true }).catch(() => {});
  } finally {
    if (browser) await browser.close();
    const code = await stopSimulator(child);
    if (code !== 0) {
      console.log('FAILED: talvik-sim ended with ' + code);
      results.failed += 1;
    }
    if (results.failed) console.log('talvik-sim said:\n' + log.join(''));
    rmSync(stateDir, { recursive: true, force: true });
  }
  console.log(`${results.passed} passed, ${results.failed} failed`);
  process.exit(results.failed ? 1 : 0);
}

main();
