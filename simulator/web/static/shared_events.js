// The simulator's event stream as a tab sees it: the events of the one stream the shared worker
// (events_worker.js) holds for every tab, with the interface of an EventSource
// (addEventListener, onopen, onerror). Where the browser has no shared workers, a stream of the
// tab's own.
'use strict';

function openEvents() {
  if (typeof SharedWorker === 'undefined') return new EventSource('/api/events');
  const worker = new SharedWorker('/events_worker.js');
  const target = new EventTarget();
  const events = {
    addEventListener: (type, listener) => target.addEventListener(type, listener),
    onopen: null,
    onerror: null,
  };
  worker.port.onmessage = ({ data }) => {
    if (data.type === 'open') {
      if (events.onopen) events.onopen();
    } else if (data.type === 'error') {
      if (events.onerror) events.onerror();
    } else {
      target.dispatchEvent(new MessageEvent(data.type, { data: data.data, lastEventId: data.id }));
    }
  };
  worker.port.start();
  addEventListener('pagehide', () => worker.port.postMessage('closing'));
  return events;
}

// The handheld's note as the "typed" events tell it (typed_note.h): each names the first byte it
// replaces (`from`, counted over the whole note), the note's bytes from there (`text`, one
// character a byte) and where the kept text now begins (`left`). `note` is the kept text and
// where it begins; a change that does not join it (the note whole, sent when a stream opens)
// replaces it. Shared by the tabs and the events worker.
function applyTyped(note, change) {
  const at = change.from - note.start;
  const joins = at >= 0 && at <= note.text.length;
  const text = joins ? note.text.slice(0, at) + change.text : change.text;
  const start = joins ? note.start : change.from;
  return change.left > start ? { start: change.left, text: text.slice(change.left - start) } : { start, text };
}
