// The one event stream of every tab of the page: a browser keeps at most six connections to one
// server, so a stream held by each tab would take them all after a few tabs and leave the next
// tab nothing to load with. This shared worker holds the stream and hands each event to every
// tab (shared_events.js is the tabs' side).
'use strict';

// The types of the events the simulator publishes (sim_driver.cpp).
const kTypes = ['screen', 'typed', 'beep', 'debug', 'wire'];
const tabs = new Set();
let stream = null;
// The note as the stream has told it so far, for a tab that comes later: the typed events
// carry only what changed.
importScripts('/shared_events.js');
let note = null;

function toEveryTab(message) {
  for (const tab of tabs) tab.postMessage(message);
}

function openStream() {
  stream = new EventSource('/api/events');
  for (const type of kTypes) {
    stream.addEventListener(type, (event) => {
      if (type === 'typed') note = applyTyped(note || { start: 0, text: '' }, JSON.parse(event.data));
      toEveryTab({ type, data: event.data, id: event.lastEventId });
    });
  }
  stream.onopen = () => toEveryTab({ type: 'open' });
  stream.onerror = () => toEveryTab({ type: 'error' });
}

onconnect = (connection) => {
  const tab = connection.ports[0];
  tabs.add(tab);
  tab.onmessage = (message) => {
    if (message.data === 'closing') tabs.delete(tab);
  };
  tab.start();
  if (stream === null) {
    openStream();
  } else if (stream.readyState === EventSource.OPEN) {
    tab.postMessage({ type: 'open' });
  }
  // The note whole, as a change that replaces what the tab holds.
  if (note !== null) {
    tab.postMessage({ type: 'typed', data: JSON.stringify({ from: note.start, text: note.text, left: note.start }) });
  }
};
