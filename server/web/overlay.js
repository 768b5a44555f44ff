// What the page says it is doing: the sentence and single action over the dimmed terminal, the
// bar over a watched run, the line of passing news and the window's title.
const $ = (id) => document.getElementById(id);

let overlayAction = null;

// Dims the terminal under `sentence`; `action` ({label, run}) is its one button, if any.
export function showOverlay(sentence, action) {
  $("screen").classList.add("dimmed");
  $("overlay").hidden = false;
  $("overlay-text").textContent = sentence;
  const button = $("overlay-action");
  overlayAction = action ? action.run : null;
  button.hidden = !action;
  button.textContent = action ? action.label : "";
}

export function hideOverlay() {
  $("screen").classList.remove("dimmed");
  $("overlay").hidden = true;
  overlayAction = null;
}

export function overlayShown() {
  return !$("overlay").hidden;
}

// Moves the keyboard to the overlay's button when there is one.
export function focusOverlayAction() {
  const button = $("overlay-action");
  if (!$("overlay").hidden && !button.hidden) button.focus();
}

$("overlay-action").addEventListener("click", () => { if (overlayAction) overlayAction(); });

// The bar over the terminal while watching `name` ("live" or "finished run"); hidden for null.
export function showWatchBar(name, kind) {
  $("watch-bar").hidden = !name;
  $("watch-name").textContent = name || "";
  $("watch-kind").textContent = kind || "";
}

// A passing sentence in the status line (read out politely), errors in their own colour.
export function say(text, isError = false) {
  const status = $("status");
  status.textContent = text;
  status.classList.toggle("error", isError);
}

export function setTitle(doing) {
  document.title = doing ? "pinfall: " + doing : "pinfall";
}

export function showWatchers(count) {
  $("watchers").textContent = count ? (count === 1 ? "1 watching" : count + " watching") : "";
}
