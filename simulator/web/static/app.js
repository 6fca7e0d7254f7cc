// The simulator page: each machine's screen as the machine draws it (its frames, see
// screen.js), taps and keys on it handed to the operator. Updates come as server-sent events;
// every input is one request to the JSON API.
'use strict';

const $ = (id) => document.getElementById(id);
const panelText = { wire: '', 'debug-handheld': '', 'debug-pc': '' };

function status(text) { $('status').textContent = text || ''; }

async function api(path, body) {
  const options = body === undefined ? {} :
    { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(body) };
  const reply = await fetch('/api/' + path, options);
  const type = reply.headers.get('Content-Type') || '';
  const data = type.startsWith('application/json') ? await reply.json() : await reply.text();
  if (!reply.ok) {
    status(data.error || ('request failed: ' + reply.status));
    throw new Error(data.error);
  }
  status('');
  return data;
}

const act = (machine, action) => api('machines/' + machine + '/operator', action).catch(() => {});

// --- Screens ---

// A frame drawn: the clock, and how the rotation switch stands (orientations 0, 1, 2 and 4).
function frameShown(machine, frame) {
  const rotation = document.querySelector('.rotate[data-machine="' + machine + '"]');
  const degrees = { 0: '0', 1: '90', 2: '180', 4: '270' }[frame.orientation];
  if (rotation && degrees !== undefined && document.activeElement !== rotation) rotation.value = degrees;
  // The handheld's frame turns with its screen, its keys with it.
  const bezel = document.querySelector('.screen[data-machine="' + machine + '"]').closest('.bezel');
  if (degrees !== undefined) bezel.dataset.rotation = degrees;
  $('clock').textContent = 'virtual time ' + (frame.time / 1000).toFixed(1) + ' s';
  if (machine === 'handheld') loadDevicesSoon();
}

const views = {};
for (const element of document.querySelectorAll('.screen')) {
  const machine = element.dataset.machine;
  views[machine] = new ScreenView(machine, element, (action) => act(machine, action),
    (since) => api('machines/' + machine + '/frame/' + since), (frame) => frameShown(machine, frame));
  // A screen that has the page's focus takes the keyboard: characters are typed on the
  // machine's US layout, the keys that type none are sent by their virtual keys.
  element.addEventListener('keydown', (event) => {
    if (event.ctrlKey || event.altKey || event.metaKey) return;
    if (event.key.length === 1) views[machine].act({ action: 'type', text: event.key });
    else if (kVirtualKeys[event.key]) views[machine].act({ action: 'key', virtualKey: kVirtualKeys[event.key] });
    else return;
    event.preventDefault();
    event.stopPropagation();
  });
}

// --- Hardware ---

// The keys this page holds down; the release is sent only for those. Presses and releases go
// one after the other, so a quick tap cannot reach the simulator release first, and a release
// waits until the key has been down in the simulator as long as the person held it, however
// long the press took to arrive.
const held = new Map();  // key: when the person pressed it (performance.now())
let keyRequests = Promise.resolve();
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, Math.max(0, ms)));

function keyDown(key) {
  if (held.has(key)) return;
  const pressed = { at: performance.now(), taken: null };
  held.set(key, pressed);
  document.querySelector('.key[data-key="' + key + '"]').classList.add('down');
  keyRequests = keyRequests.then(() => api('handheld/keys/' + key + '/down', {}))
    .catch(() => {}).then(() => { pressed.taken = performance.now(); });
}
function keyUp(key) {
  const pressed = held.get(key);
  if (!pressed) return;
  held.delete(key);
  const heldFor = performance.now() - pressed.at;
  document.querySelector('.key[data-key="' + key + '"]').classList.remove('down');
  keyRequests = keyRequests.then(() => pause(pressed.taken + heldFor - performance.now()))
    .then(() => api('handheld/keys/' + key + '/up', {})).catch(() => {});
}
// A page that loses the keyboard lets go of what it holds.
window.addEventListener('blur', () => { for (const key of [...held.keys()]) keyUp(key); });

for (const button of document.querySelectorAll('.key')) {
  const key = Number(button.dataset.key);
  // Pointer events, so a finger on a touch screen holds a key as the mouse does.
  button.onpointerdown = (event) => { button.setPointerCapture(event.pointerId); keyDown(key); };
  button.onpointerup = () => keyUp(key);
  button.onpointercancel = () => keyUp(key);
}
document.addEventListener('keydown', (event) => {
  if (['INPUT', 'SELECT', 'TEXTAREA'].includes(event.target.tagName) || event.repeat) return;
  if (event.key >= '1' && event.key <= '4') keyDown(Number(event.key) - 1);
});
document.addEventListener('keyup', (event) => {
  if (event.key >= '1' && event.key <= '4') keyUp(Number(event.key) - 1);
});

$('present').onclick = () => api('handheld/barcode',
  { codeType: Number($('codeType').value), data: $('barcodeData').value }).then(loadDevices).catch(() => {});
$('presentNothing').onclick = () => api('handheld/barcode', { nothing: true }).then(loadDevices).catch(() => {});
for (const select of document.querySelectorAll('.rotate')) {
  select.onchange = () => api('machines/' + select.dataset.machine + '/rotate', { degrees: Number(select.value) }).catch(() => {});
}
// A switch the person moved shows the new state until its request is answered; only then may
// a reading of the devices set it again.
const switching = new Set();
function switchDevice(id, path, body) {
  switching.add(id);
  api(path, body).catch(() => {}).finally(() => { switching.delete(id); loadDevices().catch(() => {}); });
}
$('pod').onchange = () => switchDevice('pod', 'handheld/pod', { fitted: $('pod').checked });
$('cradle').onchange = () => switchDevice('cradle', 'cradle', { connected: $('cradle').checked });
$('cardApply').onclick = () => {
  const body = { present: $('cardPresent').checked, readOnly: $('cardReadOnly').checked };
  if ($('cardSize').value) body.sizeBytes = Number($('cardSize').value);
  if ($('cardFree').value) body.freeBytes = Number($('cardFree').value);
  api('handheld/card', body).then(loadDevices).catch(() => {});
};
// The power button: off when on, on (a boot) when off; the devices say which it is.
let poweredOn = true;
$('power').onclick = () => switchDevice('power', 'handheld/power', { state: poweredOn ? 'off' : 'on' });
$('reboot').onclick = () => switchDevice('power', 'handheld/power', { state: 'reboot' });
$('clearNotes').onclick = () => api('handheld/notes/clear', {}).catch(() => {});
$('startDesktop').onclick = () => api('pc/desktop', { language: $('language').value }).catch(() => {});

// The switches show the devices as they are; fields being edited are left alone.
async function loadDevices() {
  const devices = await api('devices');
  if (!switching.has('cradle')) $('cradle').checked = devices.cradled;
  if (devices.pod && !switching.has('pod')) $('pod').checked = devices.pod.fitted;
  if (!switching.has('power')) {
    poweredOn = devices.poweredOn;
    $('power').textContent = poweredOn ? 'Power off' : 'Power on';
    $('power').classList.toggle('off', !poweredOn);
    $('powerState').textContent = poweredOn ? '' : 'the handheld is off';
  }
  $('presented').textContent = devices.barcodePresented ? 'a barcode is presented' : 'nothing presented';
  // A key held through the API, or still down when the page opened, shows as held; its
  // release is looked for again shortly, as no screen change may tell of it.
  let heldElsewhere = false;
  (devices.keysDown || []).forEach((down, key) => {
    const button = document.querySelector('.key[data-key="' + key + '"]');
    if (button) button.classList.toggle('down', down || held.has(key));
    heldElsewhere = heldElsewhere || (down && !held.has(key));
  });
  if (heldElsewhere) loadDevicesSoon();
  const editing = ['cardSize', 'cardFree'].includes(document.activeElement && document.activeElement.id);
  if (devices.card && !editing) {
    $('cardPresent').checked = devices.card.present;
    $('cardReadOnly').checked = devices.card.readOnly;
    $('cardSize').value = devices.card.sizeBytes;
    $('cardFree').value = devices.card.freeBytes;
  }
}

// Frames come in bursts; the devices are read once per burst at most.
let devicesDue = null;
function loadDevicesSoon() {
  if (devicesDue) return;
  devicesDue = setTimeout(() => { devicesDue = null; loadDevices().catch(() => {}); }, 250);
}

async function loadCodeTypes() {
  const table = await api('code-types');
  for (const type of table.codeTypes) {
    const option = new Option('0x' + type.code.toString(16).padStart(2, '0').toUpperCase() + ' ' + type.name, type.code);
    $('codeType').add(option);
  }
  $('codeType').value = '3';
}

// --- Beeps ---

// Browsers let a page sound only after a person has touched it: the sound starts with the
// first click or key on the page.
let audio = null;
function wakeAudio() {
  try {
    audio = audio || new AudioContext();
    if (audio.state === 'suspended') audio.resume();
  } catch (error) { /* no sound on this browser */ }
}
document.addEventListener('pointerdown', wakeAudio, { capture: true });
document.addEventListener('keydown', wakeAudio, { capture: true });

// The message beep types as tones: the default and OK beeps high and short, the question a
// middle one, the exclamation and the error (hand) low and longer.
const kBeepTones = { 0: [1200, 0.1], 0x20: [800, 0.15], 0x30: [500, 0.25], 0x10: [300, 0.35], 0x40: [900, 0.15] };

function beep(type) {
  if (!audio || audio.state !== 'running') return;
  const [frequency, seconds] = kBeepTones[type] || [1000, 0.12];
  const tone = audio.createOscillator();
  const gain = audio.createGain();
  tone.frequency.value = frequency;
  gain.gain.value = 0.1;
  tone.connect(gain).connect(audio.destination);
  tone.start();
  tone.stop(audio.currentTime + seconds);
}

// --- Side panel ---

// The lines the filter keeps. In the registry a value is shown under its key, and a key that
// matches shows with all its values, so every line kept says where it belongs.
function filtered(name, text, filter) {
  const lines = text.split('\n');
  if (!name.startsWith('registry-')) return lines.filter((line) => line.toLowerCase().includes(filter));
  const kept = [];
  let key = null, keyShown = false, keyMatches = false;
  for (const line of lines) {
    if (line.startsWith('key ')) {
      key = line;
      keyMatches = line.toLowerCase().includes(filter);
      keyShown = keyMatches;
      if (keyMatches) kept.push(line);
    } else if (line.startsWith('value ') && key !== null) {
      if (keyMatches || line.toLowerCase().includes(filter)) {
        if (!keyShown) { kept.push(key); keyShown = true; }
        kept.push(line);
      }
    } else if (line.toLowerCase().includes(filter)) {
      kept.push(line);
    }
  }
  return kept;
}

function showPanel() {
  const name = $('panel').value;
  const filter = $('filter').value.toLowerCase();
  const text = panelText[name] || '';
  $('panelText').textContent = filter ? filtered(name, text, filter).join('\n') : text;
}

// What the panel shows, whole, as a file to save; the files list has none.
const kDownloads = {
  'debug-handheld': 'machines/handheld/debug.txt', 'debug-pc': 'machines/pc/debug.txt',
  wire: 'handheld/wire.txt',
  'registry-handheld': 'machines/handheld/registry.txt', 'registry-pc': 'machines/pc/registry.txt',
};
function showDownload() {
  const path = kDownloads[$('panel').value];
  if (path) $('download').href = '/api/' + path;
  else $('download').removeAttribute('href');
}

async function loadPanel() {
  const name = $('panel').value;
  const [what, machine] = name.split('-');
  if (what === 'wire') panelText[name] = await api('handheld/wire');
  else if (what === 'debug') panelText[name] = await api('machines/' + machine + '/debug');
  else if (what === 'registry') panelText[name] = await api('machines/' + machine + '/registry');
  else {
    const list = await api('machines/' + machine + '/files');
    panelText[name] = list.files.map((f) => f.path + (f.directory ? '\\' : '  ' + f.size + ' bytes')).join('\n');
  }
  showPanel();
}
$('panel').onchange = () => { showDownload(); loadPanel().catch(() => {}); };
$('refresh').onclick = () => loadPanel().catch(() => {});
$('filter').oninput = showPanel;
// Lines come in bursts (a scan is a dozen packets): the panel is drawn once per frame at most.
let panelDue = false;
function showPanelSoon() {
  if (panelDue) return;
  panelDue = true;
  requestAnimationFrame(() => { panelDue = false; showPanel(); });
}

// --- Events ---

function listen() {
  const events = openEvents();
  events.addEventListener('screen', (event) => {
    const data = JSON.parse(event.data);
    if (views[data.machine]) views[data.machine].changed(data.version);
  });
  // The stream opens with the note whole; each event after it carries what changed.
  let note = { start: 0, text: '' };
  events.addEventListener('typed', (event) => {
    note = applyTyped(note, JSON.parse(event.data));
    $('notes').value = note.text;
  });
  events.addEventListener('beep', (event) => beep(JSON.parse(event.data).beepType));
  events.addEventListener('debug', (event) => {
    const data = JSON.parse(event.data);
    panelText['debug-' + data.machine] += data.line + '\n';
    if ($('panel').value === 'debug-' + data.machine) showPanelSoon();
  });
  events.addEventListener('wire', (event) => {
    panelText.wire += JSON.parse(event.data).line + '\n';
    if ($('panel').value === 'wire') showPanelSoon();
  });
  events.onerror = () => status('connection to the simulator lost; retrying');
  events.onopen = () => status('');
}

// The events first, so that nothing said while the rest loads is missed; every reading after
// them is at least as new as what they said before it.
async function start() {
  listen();
  views.handheld.load();
  views.pc.load();
  await loadCodeTypes();
  await loadDevices();
  showDownload();
  await loadPanel();
  document.body.dataset.ready = 'yes';
}
start().catch((error) => status(String(error)));
