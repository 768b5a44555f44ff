// The page: the account, one terminal that plays or watches, the runs list, and at every moment
// a sentence saying what is happening. Each part lives in its own module; this one joins them.
import { createConnection } from "/connection.js";
import * as overlay from "/overlay.js";
import { isLive, refreshRuns } from "/runs.js";
import * as session from "/session.js";
import { createTerminal, LEAVE_KEY_NAME, refit } from "/terminal.js";

const $ = (id) => document.getElementById(id);
const NEEDS_ROOM = "Playing needs a window of at least 80 columns by 24 rows: turn the phone to " +
                   "landscape, or use a larger screen. Watching works at any size.";

const state = {
  me: null,        // the signed-in player
  doing: "idle",   // "idle", "playing" or "watching"
  watched: null,   // { name, run } while watching
  layout: "",      // the terminal's layout: "classic", "compact" or "too small"
  roomNotice: false,  // the overlay says the window is too small to play
};

const widget = createTerminal($("terminal"), {
  onLeave: () => $("page-controls").focus(),
  onCopy: (text) => overlay.say(`Copied ${text.length} characters.`),
});
// The widget, for reading its screen from outside the page (the browser tests do).
globalThis.pinfall = { term: widget.term };
const connection = createConnection({ open: opened, bytes, control, ended, retrying });

function bytes(data) { widget.term.write(data); }

function control(message) {
  if ("watchers" in message) overlay.showWatchers(Number(message.watchers) || 0);
}

function fitTerminal() {
  state.layout = refit(widget, state.doing === "watching");
  connection.sendSize(widget.term.cols, widget.term.rows);
  const tooSmall = state.doing === "playing" && state.layout === "too small";
  if (tooSmall && !overlay.overlayShown()) overlay.showOverlay(NEEDS_ROOM);
  if (!tooSmall && state.roomNotice) overlay.hideOverlay();
  state.roomNotice = tooSmall || (state.roomNotice && overlay.overlayShown());
}

function opened() {
  overlay.hideOverlay();
  state.roomNotice = false;
  widget.term.reset();
  $("play").hidden = state.doing === "playing";  // playing already
  fitTerminal();
  widget.term.focus();
  const lost = connection.takeLostKeys();
  overlay.say(lost ? `${lost} key${lost === 1 ? " was" : "s were"} typed while disconnected and not sent.` : "");
  overlay.setTitle(state.doing === "playing" ? "playing" : "watching " + watchedLabel());
}

function watchedLabel() {
  return state.watched.run ? state.watched.name + "'s run" : state.watched.name;
}

function play() {
  if (!state.me) return askToSignIn("Sign in to play.");
  state.doing = "playing";
  state.watched = null;
  overlay.showWatchBar(null);
  fitTerminal();
  if (state.layout === "too small") return overlay.showOverlay(NEEDS_ROOM);
  overlay.showOverlay("Connecting to your game…");
  overlay.setTitle("connecting");
  // The opponent of a new run; an unfinished run goes on against its own.
  connection.open("/ws/play?opponent=" + $("opponent").value);
}

function watch(name, run) {
  state.doing = "watching";
  state.watched = { name, run };
  overlay.showWatchBar(name, run ? "finished run" : "live");
  overlay.showWatchers(0);
  fitTerminal();
  overlay.showOverlay(`Connecting to ${watchedLabel()}…`);
  connection.open("/ws/watch/" + encodeURIComponent(name) + (run ? "/" + encodeURIComponent(run) : ""));
}

function watchAgain() { watch(state.watched.name, state.watched.run); }

// The socket ended: say why, with the one thing to do next.
async function ended(why) {
  overlay.showWatchers(0);
  $("play").hidden = false;
  if (state.doing === "playing") await playEnded(why);
  else if (state.doing === "watching") await watchEnded(why);
  overlay.focusOverlayAction();
}

async function playEnded(why) {
  if (why === "taken over by another tab") {
    overlay.setTitle("taken over");
    return overlay.showOverlay("Your game was taken over by another tab.", { label: "Play here", run: play });
  }
  if (why === "the game ended") {
    overlay.setTitle("game ended");
    return overlay.showOverlay("The game ended.", { label: "Play again", run: play });
  }
  // The session was ended elsewhere (signed out in another browser): the server closed its game.
  if (why === "signed out") return signedOut("Your session has ended: sign in to play.");
  let name;
  try {
    name = await session.whoAmI();
  } catch (_) {
    name = state.me;  // the server cannot be reached: it is restarting or gone for a while
  }
  if (!name) return signedOut("Your session has ended: sign in to play.");
  if (why) return overlay.showOverlay(capitalised(why) + ".", { label: "Try again", run: play });
  connection.retry();  // dropped without a word: the server is away
}

async function watchEnded(why) {
  const label = watchedLabel();
  if (!why) return connection.retry();
  let sentence = capitalised(why) + ".";
  if (state.watched.run) sentence = `The replay of ${label} ended.`;
  else if (why === "the run ended")
    sentence = (await isLive(state.watched.name).catch(() => false))
      ? `You stopped watching ${label}.` : `${label} is no longer playing.`;
  overlay.setTitle("stopped watching");
  overlay.showOverlay(sentence, { label: "Watch again", run: watchAgain });
}

function retrying(seconds, attempt, notice) {
  const why = notice ? capitalised(notice) : "The connection to the server was lost (it may be restarting)";
  overlay.setTitle("reconnecting");
  overlay.showOverlay(`${why}: trying again in ${seconds} s, attempt ${attempt}. ` +
                      "Keys typed now are not sent.");
}

function stopWatching() {
  const label = watchedLabel();
  connection.stop();
  overlay.showWatchers(0);
  overlay.setTitle("stopped watching");
  overlay.showOverlay(`You stopped watching ${label}.`, { label: "Watch again", run: watchAgain });
  overlay.focusOverlayAction();
}

function capitalised(text) { return text.charAt(0).toUpperCase() + text.slice(1); }

function askToSignIn(sentence) {
  overlay.showOverlay(sentence);
  $("name").focus();
}

function signedOut(sentence) {
  connection.stop();
  state.me = null;
  state.doing = "idle";
  session.showSignedIn(null);
  overlay.showWatchBar(null);
  overlay.setTitle("");
  askToSignIn(sentence);
}

async function submitAccount(event) {
  event.preventDefault();
  try {
    state.me = await session.submitForm();
    overlay.say("");
    play();
  } catch (error) {
    overlay.say(error.message, true);
  }
}

async function signOut() {
  connection.stop();
  await session.signOut();
  signedOut("You signed out. Sign in to play, or watch a run from the list.");
  refreshList();
}

async function refreshList() {
  try {
    await refreshRuns({ me: state.me, watch, replay: watch });
  } catch (_) { /* shown again at the next refresh */ }
}

function keysTyped(data) {
  if (!connection.sendKeys(data) && state.doing !== "idle")
    overlay.say("Not connected: keys typed now are not sent.", true);
}

function toggleDrawer() {
  const open = $("runs").classList.toggle("open");
  $("runs-toggle").setAttribute("aria-expanded", String(open));
  if (open) $("runs-heading").focus();
}

function wire() {
  widget.term.onData(keysTyped);
  widget.term.onBinary((data) => keysTyped(Uint8Array.from(data, (c) => c.charCodeAt(0))));
  new ResizeObserver(() => requestAnimationFrame(fitTerminal)).observe($("screen"));
  $("account").addEventListener("submit", submitAccount);
  $("play").addEventListener("click", play);
  $("signout").addEventListener("click", signOut);
  $("watch-stop").addEventListener("click", stopWatching);
  $("runs-toggle").addEventListener("click", toggleDrawer);
  $("leave-key").textContent = LEAVE_KEY_NAME;
  $("screen-reader").addEventListener("change", (event) => {
    widget.term.options.screenReaderMode = event.target.checked;
  });
  session.onOtherTabs({
    signedOut: () => signedOut("You signed out in another tab: sign in to play."),
    signedIn: (name) => {
      state.me = name;
      session.showSignedIn(name);
      if (state.doing === "idle")
        overlay.showOverlay(`You signed in as ${name} in another tab.`, { label: "Play here", run: play });
    },
  });
}

async function start() {
  wire();
  session.setMode("signin");
  refreshList();
  setInterval(refreshList, 5000);
  try {
    state.me = await session.whoAmI();
  } catch (error) {
    return overlay.showOverlay(`The server cannot be reached (${error.message}).`,
                               { label: "Try again", run: () => location.reload() });
  }
  if (state.me) return play();  // a signed-in visit continues the run
  askToSignIn("Welcome to pinfall, a turn-based wrestling game. Sign in or create an account " +
              "to play here; anyone can watch the runs in the list.");
}

start();
