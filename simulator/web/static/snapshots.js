// The side panel's snapshots: the whole simulation saved under a name and loaded again later
// (both machines' registries and files, the card, the switches). A load puts the snapshot in
// place of the running simulation, which then boots; the page reads the devices, the notes and
// the panel again, and the screens come as new frames. Uses app.js's api(), loadDevices() and
// loadPanel().
'use strict';

let snapshotNames = [];

function snapshotSaid(text) { $('snapshotSaid').textContent = text || ''; }

async function loadSnapshots() {
  const listed = await api('snapshots');
  snapshotNames = listed.snapshots.map((s) => s.name);
  const list = $('snapshotList');
  const chosen = list.value;
  list.replaceChildren(...listed.snapshots.map((s) =>
    new Option(s.name + (s.saved ? '  (' + new Date(s.saved).toLocaleString() + ')' : '  (no whole state)'), s.name)));
  if (snapshotNames.includes(chosen)) list.value = chosen;
  // Without a state folder there is nowhere to keep one.
  for (const id of ['snapshotSave', 'snapshotLoad', 'snapshotDelete']) $(id).disabled = Boolean(listed.unavailable);
  if (listed.unavailable) snapshotSaid(listed.unavailable);
}

// The control's requests, one at a time; each says how it went beside the buttons.
async function snapshotAction(action, body, done) {
  snapshotSaid(action + '…');
  try {
    const reply = await api('snapshots/' + action, body);
    snapshotSaid(done(reply));
  } catch (error) {
    snapshotSaid(error.message);
  }
  await loadSnapshots().catch(() => {});
}

$('snapshotList').onchange = () => { $('snapshotName').value = $('snapshotList').value; };

$('snapshotSave').onclick = () => {
  const name = $('snapshotName').value;
  const overwrite = snapshotNames.includes(name);
  if (overwrite && !confirm('Replace the snapshot "' + name + '"?')) return;
  snapshotAction('save', { name, overwrite }, () => 'saved "' + name + '"');
};

$('snapshotLoad').onclick = () => {
  const name = $('snapshotName').value;
  snapshotAction('load', { name }, (reply) => {
    loadDevices().catch(() => {});
    api('handheld/notes').then((notes) => { $('notes').value = notes.text; }).catch(() => {});
    loadPanel().catch(() => {});
    return ['loaded "' + name + '"', ...reply.notes].join('; ');
  });
};

$('snapshotDelete').onclick = () => {
  const name = $('snapshotName').value;
  if (!confirm('Delete the snapshot "' + name + '"?')) return;
  snapshotAction('delete', { name }, () => 'deleted "' + name + '"');
};

loadSnapshots().catch(() => {});
