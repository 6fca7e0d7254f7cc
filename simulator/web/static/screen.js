// Shows one machine's screen as the machine draws it: its frames on a canvas, the whole screen
// first and then the areas that change, fetched as screen events say a new frame exists. Every
// tap and key on it goes to `act` as one operator action ({action: 'tap', x, y}, ...), one after
// the other in the order they happened, so none is lost or overtakes another. Nothing here
// knows a window or a control: what the page lays over the picture (the mark where a finger
// went down) is only a hint.
'use strict';

class ScreenView {
  // `element` is the screen's box; `act(action)` sends one operator action and resolves when
  // the simulator took it; `fetchFrame(since)` asks for the frame after version `since`;
  // `shown(frame)` hears of every frame drawn.
  constructor(machine, element, act, fetchFrame, shown) {
    this.machine = machine;
    this.element = element;
    this.fetchFrame = fetchFrame;
    this.shown = shown;
    this.canvas = document.createElement('canvas');
    this.canvas.className = 'frame';
    this.context = this.canvas.getContext('2d');
    element.append(this.canvas);
    this.version = 0;   // the frame on the canvas
    this.wanted = 0;    // the newest frame the simulator told of
    this.loading = false;
    this.inputs = Promise.resolve();
    this.sent = 0;      // taps and keys handed to the simulator
    this.taken = 0;     // of those, the ones it answered
    this.act = (action) => {
      this.sent += 1;
      this.element.dataset.sent = String(this.sent);
      this.inputs = this.inputs.then(() => act(action)).catch(() => {}).then(() => {
        this.taken += 1;
        this.element.dataset.taken = String(this.taken);
      });
      return this.inputs;
    };
    this.canvas.addEventListener('pointerdown', (event) => this.tap(event));
  }

  // A screen event: frame `version` exists.
  changed(version) {
    this.wanted = Math.max(this.wanted, version);
    this.load();
  }

  // Fetches frames until the canvas shows the newest one told of; one request at a time. A
  // request that fails is tried again a moment later, so a busy simulator costs a frame's delay,
  // never a screen left behind.
  async load() {
    if (this.loading) return;
    this.loading = true;
    let failed = false;
    try {
      do {
        const frame = await this.fetchFrame(this.version);
        await this.draw(frame);
      } while (this.wanted > this.version);
    } catch (error) {
      failed = true;
    } finally {
      this.loading = false;
    }
    if (failed) setTimeout(() => this.load(), 250);
  }

  async draw(frame) {
    if (frame.screenWidth !== this.canvas.width || frame.screenHeight !== this.canvas.height) {
      this.canvas.width = frame.screenWidth;
      this.canvas.height = frame.screenHeight;
      this.element.style.width = frame.screenWidth + 'px';
      this.element.style.height = frame.screenHeight + 'px';
    }
    if (frame.png) {
      const picture = new Image();
      picture.src = 'data:image/png;base64,' + frame.png;
      await picture.decode();
      this.context.drawImage(picture, frame.x, frame.y);
    }
    this.version = frame.version;
    this.wanted = Math.max(this.wanted, frame.version);
    this.element.dataset.version = String(frame.version);
    this.shown(frame);
  }

  // A finger or the mouse went down: a tap at that point of the screen.
  tap(event) {
    event.preventDefault();
    this.element.focus();
    const box = this.canvas.getBoundingClientRect();
    const x = Math.floor((event.clientX - box.left) * this.canvas.width / box.width);
    const y = Math.floor((event.clientY - box.top) * this.canvas.height / box.height);
    if (x < 0 || y < 0 || x >= this.canvas.width || y >= this.canvas.height) return;
    this.hint(x, y);
    this.act({ action: 'tap', x, y });
  }

  hint(x, y) {
    const mark = document.createElement('span');
    mark.className = 'tap-hint';
    mark.style.left = (x / this.canvas.width * 100) + '%';
    mark.style.top = (y / this.canvas.height * 100) + '%';
    this.element.append(mark);
    mark.addEventListener('animationend', () => mark.remove());
  }
}

// The web page's keys as the machine's virtual keys, for keys that type no character.
const kVirtualKeys = {
  Backspace: 0x08, Tab: 0x09, Enter: 0x0D, Escape: 0x1B,
  ArrowLeft: 0x25, ArrowUp: 0x26, ArrowRight: 0x27, ArrowDown: 0x28, Delete: 0x2E,
};
