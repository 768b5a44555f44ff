// The terminal widget: made once, fitted to the box the page gives it with a font chosen so the
// game's classic screen (120x30) fits at a readable size, or else its compact one (80x24); keys
// that belong to the page (leaving the terminal, copying a selection) are kept from the game.
import { Terminal } from "/xterm.mjs";
import { FitAddon } from "/addon-fit.mjs";

export const CLASSIC = { cols: 120, rows: 30 };
export const COMPACT = { cols: 80, rows: 24 };
const READABLE_FONT = 11;  // px: the smallest size a player reads for long
const LARGEST_FONT = 22;
const SMALLEST_FONT = 4;   // only for watching, which works at any size

export const LEAVE_KEY_NAME = "Ctrl+Shift+L";

function isLeaveKey(event) {
  return event.ctrlKey && event.shiftKey && !event.altKey && event.code === "KeyL";
}

function isCopyKey(event) {
  return event.ctrlKey && !event.altKey && !event.metaKey && event.code === "KeyC";
}

// The widget in `element`; `onLeave` is called on the leave key, `onCopy` after a copy.
export function createTerminal(element, { onLeave, onCopy }) {
  const term = new Terminal({
    fontFamily: "monospace", fontSize: 14, cursorBlink: false, scrollback: 0,
  });
  const fit = new FitAddon();
  term.loadAddon(fit);
  term.open(element);
  term.attachCustomKeyEventHandler((event) => {
    if (event.type !== "keydown") return true;
    if (isLeaveKey(event)) {
      event.preventDefault();
      onLeave();
      return false;
    }
    // With text selected, Ctrl-C is the browser's copy (the widget puts its selection on the
    // clipboard); without, it reaches the game.
    if (isCopyKey(event) && term.hasSelection()) {
      onCopy(term.getSelection());
      return false;
    }
    return true;
  });
  return { term, fit };
}

// Whether the box holds `size` at `font` px.
function holds(widget, size, font) {
  widget.term.options.fontSize = font;
  const proposed = widget.fit.proposeDimensions();
  return !!proposed && proposed.cols >= size.cols && proposed.rows >= size.rows;
}

// The largest font in [low, high] at which the box holds `size`, or 0 when even `low` is too big.
function largestFont(widget, size, low, high) {
  if (!holds(widget, size, low)) return 0;
  while (low < high) {
    const middle = Math.ceil((low + high) / 2);
    if (holds(widget, size, middle)) low = middle;
    else high = middle - 1;
  }
  return low;
}

// The layout and font for the box: "classic" or "compact" at a readable font, else for a
// watcher the classic screen at whatever font fits, for a player "too small".
export function chooseFit(widget, watching) {
  let font = largestFont(widget, CLASSIC, READABLE_FONT, LARGEST_FONT);
  if (font) return { layout: "classic", font };
  font = largestFont(widget, COMPACT, READABLE_FONT, LARGEST_FONT);
  if (font) return { layout: "compact", font };
  if (watching)
    return { layout: "classic", font: largestFont(widget, CLASSIC, SMALLEST_FONT, READABLE_FONT) || SMALLEST_FONT };
  return { layout: "too small", font: READABLE_FONT };
}

// Fits the widget to its box; the layout chosen.
export function refit(widget, watching) {
  const chosen = chooseFit(widget, watching);
  widget.term.options.fontSize = chosen.font;
  widget.fit.fit();
  return chosen.layout;
}
