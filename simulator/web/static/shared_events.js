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
