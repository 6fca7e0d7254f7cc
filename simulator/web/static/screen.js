// Draws one machine's screen from its snapshot: every window and control at its pixel
// rectangle with its text, font and state, the GDI surfaces and pictures as images, the title
// bars with Done or X, the message boxes. Nothing here knows a program's windows: what is drawn
// follows from the snapshot's kinds, styles and states alone. Every click or key is handed to
// `act` as an operator action ({action: 'click', id}, ...), the one road into the simulation.
'use strict';

// Window and control styles the drawing reads.
const Style = {
  disabled: 0x08000000,
  caption: 0x00C00000,
  border: 0x00800000,
  buttonType: 0x0F,
  defaultButton: 0x01,
  staticAlign: 0x03,  // left 0, centre 1, right 2
  staticNotify: 0x100,
  staticCentreImage: 0x200,
  editAlign: 0x03,
  editMultiLine: 0x04,
  editPassword: 0x20,
  upDownHorizontal: 0x40,
};

// Message box buttons by the ids the platform gives them, as the operator answers them.
const kAnswers = { 1: 'ok', 2: 'cancel', 6: 'yes', 7: 'no' };
const kFallbackFonts = 'Tahoma, "DejaVu Sans Condensed", "DejaVu Sans", sans-serif';
const kListItemPadding = 6;
// The handheld's task bar across the top of the screen.
const kTaskBarHeight = 40;

// "&File" shows as "File" with the F underlined on the device; here the ampersand just goes.
function shownText(text) {
  return (text || '').replace(/&(&?)/g, (match, second) => (second ? '&' : ''));
}

function place(element, rect) {
  Object.assign(element.style, {
    left: rect.left + 'px', top: rect.top + 'px',
    width: Math.max(0, rect.right - rect.left) + 'px', height: Math.max(0, rect.bottom - rect.top) + 'px',
  });
  return element;
}

function make(tag, className, text) {
  const element = document.createElement(tag);
  if (className) element.className = className;
  if (text !== undefined) element.textContent = text;
  return element;
}

// A drop-down list's rectangle holds its open list too; the box a person sees closed is the
// top of it, one line of its font high.
function closedBox(control) {
  const height = Math.min(control.rect.bottom - control.rect.top, fontPixels(control.font) + 10);
  return { left: control.rect.left, top: control.rect.top, right: control.rect.right, bottom: control.rect.top + height };
}

function fontPixels(font) {
  if (!font) return 13;
  // A negative height is the characters' height; a positive one the cell's, a little more.
  return font.height < 0 ? -font.height : Math.round(font.height * 0.8) || 13;
}

function applyFont(element, font) {
  if (!font) return;
  Object.assign(element.style, {
    fontFamily: '"' + font.face + '", ' + kFallbackFonts,
    fontSize: fontPixels(font) + 'px',
    fontWeight: String(Math.min(900, Math.max(100, Math.round(font.weight / 100) * 100 || 400))),
    fontStyle: font.italic ? 'italic' : 'normal',
  });
}

// Statics hear taps only when they ask to (a notifying style); the others let taps through.
function tappable(element, click) {
  element.classList.add('tappable');
  element.onclick = click;
}

function image(png, className) {
  const element = make('img', className);
  element.src = 'data:image/png;base64,' + png;
  element.draggable = false;
  element.alt = '';
  return element;
}

class ScreenView {
  // `element` is the screen's box; `act(action)` sends one operator action.
  constructor(machine, element, act) {
    this.machine = machine;
    this.element = element;
    this.act = act;
    this.openList = null;  // the id of the drop-down list the person opened here
    this.tabScroll = {};  // by tab control id: the first tab shown
    this.tabSeen = {};  // by tab control id: the chosen tab when last drawn
    this.snapshot = null;
  }

  draw(snapshot) {
    this.snapshot = snapshot;
    const screen = snapshot.screen;
    const parts = [];
    this.element.style.width = screen.width + 'px';
    this.element.style.height = screen.height + 'px';
    this.element.dataset.orientation = screen.orientation;
    if (screen.taskBarVisible && this.machine === 'handheld') parts.push(this.taskBar(screen, snapshot.time));
    const windows = (snapshot.windows || []).filter((w) => w.onScreen);
    // The list runs front to back; paint from the back so the front window ends on top.
    for (const window of windows.slice().reverse()) this.drawTopLevel(window, parts);
    if (!windows.some((w) => w.kind === 'messagebox')) this.drawLooseMessageBox(snapshot, parts);
    this.element.replaceChildren(...parts);
  }

  taskBar(screen, time) {
    const bar = make('div', 'taskbar');
    place(bar, { left: 0, top: 0, right: screen.width, bottom: kTaskBarHeight });
    bar.append(make('span', 'start', 'Start'), make('span', 'clock', formatClock(time)));
    return bar;
  }

  drawTopLevel(window, parts) {
    const frame = place(make('div', 'window kind-' + window.kind), window.rect);
    frame.dataset.handle = window.handle;
    if (!window.enabled) frame.classList.add('disabled');
    if (window.foreground) frame.classList.add('foreground');
    if (window.kind === 'menubar') frame.classList.add('menubar');
    parts.push(frame);
    const captioned = (window.style & Style.caption) === Style.caption && window.client.top > window.rect.top;
    if (captioned) parts.push(this.titleBar(window));
    // Done or X belongs to the window in front; one without a caption of its own has it at the
    // right of the task bar, where the device shows it.
    if (window.foreground && window.titleButton && window.titleButton !== 'none') {
      const bar = captioned ? window.rect : { left: 0, top: 0, right: this.snapshot.screen.width };
      const top = captioned ? window.rect.top : 0;
      const height = captioned ? window.client.top - window.rect.top : kTaskBarHeight;
      parts.push(this.titleButton(window, { right: bar.right, top, height }));
    }
    this.drawContents(window, parts, window.kind === 'messagebox');
  }

  titleBar(window) {
    const bar = place(make('div', 'titlebar' + (window.foreground ? ' active' : '')),
      { left: window.rect.left, top: window.rect.top, right: window.rect.right, bottom: window.client.top });
    bar.append(make('span', 'caption', shownText(window.text)));
    return bar;
  }

  titleButton(window, where) {
    const done = window.titleButton === 'done';
    const button = make('button', 'title-button ' + window.titleButton, done ? 'Done' : '✕');
    button.title = done ? 'Done' : 'Close';
    button.disabled = !window.enabled;
    const width = done ? 64 : 34;
    const inset = 4;
    place(button, {
      left: where.right - width - inset, top: where.top + inset,
      right: where.right - inset, bottom: where.top + Math.max(inset * 2 + 10, where.height - inset),
    });
    button.onclick = (event) => { event.stopPropagation(); this.act({ action: 'done' }); };
    return button;
  }

  // The window's surface and then, in creation order, what it contains.
  drawContents(window, parts, inMessageBox) {
    if (window.surface && window.surface.png) {
      const surface = image(window.surface.png, 'surface');
      place(surface, {
        left: window.client.left, top: window.client.top,
        right: window.client.left + window.surface.width, bottom: window.client.top + window.surface.height,
      });
      parts.push(surface);
    }
    for (const child of window.controls || []) {
      if (!child.visible) continue;
      const element = this.control(child, inMessageBox);
      if (element) parts.push(element);
      if (child.kind === 'combobox' && (child.state.dropped || this.openList === child.id)) {
        parts.push(this.dropList(child));
      }
      this.drawContents(child, parts, inMessageBox);
    }
  }

  control(control, inMessageBox) {
    const kind = control.kind;
    const state = control.state || {};
    const element = place(make('div', 'control ' + kind), kind === 'combobox' ? closedBox(control) : control.rect);
    element.dataset.id = control.id;
    element.dataset.kind = kind;
    applyFont(element, control.font);
    // Greyed only when disabled itself: behind a modal box a control is out of reach but looks
    // as it did.
    if (control.style & Style.disabled) element.classList.add('disabled');
    else if (!control.enabled) element.classList.add('unreachable');
    if (control.focused) element.classList.add('focused');
    const text = shownText(control.text);
    const click = () => this.act({ action: 'click', id: control.id });
    switch (kind) {
      case 'button': {
        element.append(make('span', 'label', text));
        if ((control.style & Style.buttonType) === Style.defaultButton) element.classList.add('default');
        if (state.pushed) element.classList.add('pushed');
        const answer = inMessageBox ? kAnswers[control.id] : undefined;
        element.onclick = answer ? () => this.act({ action: 'answer', button: answer }) : click;
        break;
      }
      case 'checkbox':
      case 'radio':
        element.append(make('span', 'mark' + (state.check === 1 ? ' on' : '')), make('span', 'label', text));
        element.onclick = click;
        break;
      case 'groupbox':
        element.append(make('span', 'legend', text));
        break;
      case 'static':
        element.append(make('span', 'label', text));
        element.style.textAlign = ['left', 'center', 'right', 'left'][control.style & Style.staticAlign];
        if (control.style & Style.staticNotify) tappable(element, click);
        break;
      case 'bitmap':
      case 'icon':
        if (control.picture) element.append(image(control.picture, 'picture'));
        if (control.style & Style.staticNotify) tappable(element, click);
        break;
      case 'edit':
        this.edit(element, control, state);
        element.onclick = click;
        break;
      case 'combobox':
        this.comboBox(element, control, state);
        break;
      case 'updown':
        this.upDown(element, control);
        break;
      case 'tab':
        this.tabStrip(element, control, state);
        break;
      case 'progress': {
        const span = state.rangeMax - state.rangeMin;
        const done = span > 0 ? (state.position - state.rangeMin) / span : 0;
        const bar = make('div', 'fill');
        bar.style.width = Math.max(0, Math.min(100, done * 100)) + '%';
        element.append(bar);
        element.title = state.position + ' of ' + state.rangeMin + '–' + state.rangeMax;
        break;
      }
      default:
        // A window of a class the page does not know: its frame and text, and taps on it.
        if (text) element.append(make('span', 'label', text));
        element.onclick = click;
        break;
    }
    return element;
  }

  edit(element, control, state) {
    if (state.readOnly) element.classList.add('readonly');
    if (control.style & Style.editMultiLine) element.classList.add('multiline');
    const text = control.style & Style.editPassword ? '•'.repeat((control.text || '').length) : control.text;
    const content = make('span', 'label', text);
    element.style.textAlign = ['left', 'center', 'right', 'left'][control.style & Style.editAlign];
    element.append(content);
    if (control.focused && !state.readOnly) element.append(make('span', 'caret'));
  }

  comboBox(element, control, state) {
    const items = state.items || [];
    const chosen = state.selection >= 0 && state.selection < items.length ? items[state.selection] : '';
    element.append(make('span', 'label', chosen), make('span', 'arrow', '▾'));
    element.onclick = () => {
      if (!control.enabled) return;
      this.openList = this.openList === control.id ? null : control.id;
      this.draw(this.snapshot);
    };
  }

  // The open list under (or, where the screen ends, over) its box, as tall as the control's
  // rectangle leaves below the box, or its items need when fewer.
  dropList(control) {
    const state = control.state;
    const items = state.items || [];
    const box = closedBox(control);
    const itemHeight = fontPixels(control.font) + kListItemPadding;
    const room = Math.max(itemHeight * 3, control.rect.bottom - box.bottom);
    const height = Math.min(room, Math.max(1, items.length) * itemHeight + 2);
    const below = box.bottom + height <= this.snapshot.screen.height;
    const top = below ? box.bottom : Math.max(0, box.top - height);
    const list = place(make('div', 'droplist'),
      { left: control.rect.left, top, right: control.rect.right, bottom: top + height });
    list.dataset.id = control.id;
    applyFont(list, control.font);
    items.forEach((item, index) => {
      const row = make('div', 'item' + (index === state.selection ? ' selected' : ''), item);
      row.style.height = itemHeight + 'px';
      row.style.lineHeight = itemHeight + 'px';
      row.onclick = (event) => {
        event.stopPropagation();
        this.openList = null;
        this.act({ action: 'choose', id: control.id, index });
      };
      list.append(row);
    });
    return list;
  }

  upDown(element, control) {
    if (control.style & Style.upDownHorizontal) element.classList.add('horizontal');
    // The left arrow of a horizontal one is its "down" arrow, as on the device.
    const arrows = control.style & Style.upDownHorizontal ?
      [['down', '◀'], ['up', '▶']] : [['up', '▲'], ['down', '▼']];
    for (const [direction, label] of arrows) {
      const button = make('button', 'arrow-' + direction, label);
      button.disabled = !control.enabled;
      button.onclick = (event) => { event.stopPropagation(); this.act({ action: 'arrow', id: control.id, direction }); };
      element.append(button);
    }
  }

  tabStrip(element, control, state) {
    const items = state.items || [];
    const rects = state.itemRects || [];
    // Item rectangles are in the control's client coordinates.
    const dx = control.client.left - control.rect.left;
    const dy = control.client.top - control.rect.top;
    const width = control.rect.right - control.rect.left;
    const stripEnd = rects.reduce((end, r) => Math.max(end, r.right + dx), 0);
    // Tabs past the control's edge scroll in with two arrows at the strip's end, as on the
    // device; the first tab shown is the page's own state, kept across redraws.
    const scrolls = stripEnd > width;
    let first = scrolls ? Math.min(this.tabScroll[control.id] || 0, rects.length - 1) : 0;
    // A tab chosen since the last look scrolls into view.
    const chosen = state.selection;
    if (scrolls && chosen >= 0 && chosen < rects.length && this.tabSeen[control.id] !== chosen) {
      const room = width - 2 * (rects[0].bottom - rects[0].top);
      if (chosen < first) first = chosen;
      while (first < chosen && rects[chosen].right - rects[first].left > room) first += 1;
      this.tabScroll[control.id] = first;
    }
    this.tabSeen[control.id] = chosen;
    const shift = rects.length ? rects[first].left : 0;
    rects.forEach((r, index) => {
      if (index < first) return;
      const tab = make('div', 'tab-item' + (index === state.selection ? ' selected' : ''), shownText(items[index] || ''));
      place(tab, { left: r.left - shift + dx, top: r.top + dy, right: r.right - shift + dx, bottom: r.bottom + dy });
      tab.dataset.index = index;
      tab.onclick = (event) => { event.stopPropagation(); this.act({ action: 'tab', id: control.id, index }); };
      element.append(tab);
    });
    if (!scrolls) return;
    const height = rects[0].bottom - rects[0].top;
    const arrows = make('div', 'tab-scroll');
    place(arrows, { left: width - 2 * height, top: rects[0].top + dy, right: width, bottom: rects[0].bottom + dy });
    for (const [step, label] of [[-1, '◀'], [1, '▶']]) {
      const button = make('button', step < 0 ? 'tab-back' : 'tab-on', label);
      button.disabled = step < 0 ? first === 0 : stripEnd - shift <= width;
      button.onclick = (event) => {
        event.stopPropagation();
        this.tabScroll[control.id] = Math.max(0, first + step);
        this.draw(this.snapshot);
      };
      arrows.append(button);
    }
    element.append(arrows);
  }

  // A message box the program asked for whose window is not on screen: its text and buttons
  // in the middle of the screen, so it can still be answered.
  drawLooseMessageBox(snapshot, parts) {
    const open = (snapshot.messageBoxes || []).filter((box) => !box.answered).pop();
    if (!open) return;
    const width = Math.min(360, snapshot.screen.width - 20);
    const left = (snapshot.screen.width - width) / 2;
    const box = place(make('div', 'window kind-messagebox loose'),
      { left, top: snapshot.screen.height / 3, right: left + width, bottom: snapshot.screen.height / 3 + 140 });
    box.append(make('div', 'caption', open.caption || ''), make('p', '', open.text));
    const buttons = make('div', 'buttons');
    for (const name of answersOf(open.type)) {
      const button = make('button', '', name.toUpperCase() === 'OK' ? 'OK' : name[0].toUpperCase() + name.slice(1));
      button.onclick = () => this.act({ action: 'answer', button: name });
      buttons.append(button);
    }
    box.append(buttons);
    parts.push(box);
  }
}

// The buttons of a message box of `type` (its low four bits).
function answersOf(type) {
  switch (type & 0x0F) {
    case 1: return ['ok', 'cancel'];
    case 3: return ['yes', 'no', 'cancel'];
    case 4: return ['yes', 'no'];
    default: return ['ok'];
  }
}

function formatClock(ms) {
  const seconds = Math.floor((ms || 0) / 1000);
  const two = (n) => String(n).padStart(2, '0');
  return two(Math.floor(seconds / 3600) % 24) + ':' + two(Math.floor(seconds / 60) % 60) + ':' + two(seconds % 60);
}

// The web page's keys as the machine's virtual keys, for keys that type no character.
const kVirtualKeys = {
  Backspace: 0x08, Tab: 0x09, Enter: 0x0D, Escape: 0x1B,
  ArrowLeft: 0x25, ArrowUp: 0x26, ArrowRight: 0x27, ArrowDown: 0x28, Delete: 0x2E,
};
