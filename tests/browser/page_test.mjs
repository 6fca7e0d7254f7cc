// The simulator's page as a person uses it, in headless Chromium: talvik-sim on a free loopback
// port with a fresh state folder; present a barcode, press the scan key and read the text in the
// notes, then again with the keyboard; open the setup sheet, change a setting on the General page
// and read the status line; a screenshot of the page into the output folder.
//   node page_test.mjs TALVIK_SIM OUTPUT_DIR
// Waits are time-outs on what the page shows, never fixed sleeps.
import { spawn } from 'node:child_process';
import { mkdtempSync, mkdirSync, rmSync } from 'node:fs';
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
async function until(condition, what) {
  const giveUp = Date.now() + kStep;
  while (!(await condition())) {
    if (Date.now() > giveUp) throw new Error('timed out waiting for ' + what);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

const handheld = '.screen[data-machine="handheld"]';
const control = (kind, text) => `${handheld} .control[data-kind="${kind}"]:has-text("${text}")`;

// Waits until some control on the handheld's screen shows `text`.
async function awaitScreenText(page, text, timeout = kStep) {
  await page.waitForFunction(([selector, wanted]) =>
    [...document.querySelectorAll(selector + ' .control')].some((c) => c.textContent.includes(wanted)),
  [handheld, text], { timeout });
}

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
  await page.click(control('button', 'Barcode Setup'));
  const general = `${handheld} .tab-item:has-text("General")`;
  await page.waitForSelector(general, { timeout: kStep });
  await page.click(general);
  await page.waitForSelector(`${handheld} .tab-item.selected:has-text("General")`, { timeout: kStep });
  // Any box of the page will do: each change is sent at once and reported on the status line.
  const box = page.locator(`${handheld} .control[data-kind="checkbox"]:not(.disabled)`).first();
  await box.waitFor({ timeout: kStep });
  const wasChecked = await box.locator('.mark.on').count();
  await box.click();
  await page.waitForFunction(([selector, before]) => {
    const first = document.querySelector(selector);
    return first && (first.querySelector('.mark.on') ? 1 : 0) !== before;
  }, [`${handheld} .control[data-kind="checkbox"]:not(.disabled)`, wasChecked], { timeout: kStep });
  await awaitScreenText(page, kUpdated);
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
    browser = await chromium.launch({ executablePath: kBrowser, args: root ? ['--no-sandbox'] : [] });
    page = await browser.newPage({ viewport: { width: 1600, height: 1100 } });
    const pageErrors = [];
    page.on('pageerror', (error) => pageErrors.push(error.message));
    await page.goto(url);
    await page.waitForSelector(control('button', 'Barcode Setup'), { timeout: kBoot });
    for (const [name, step] of [['scan into the notes', scanIntoNotes],
      ['scan with the keyboard', scanWithKeyboard],
      ['change a setting on the General page', changeGeneralSetting]]) {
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
