// The page's behaviour: accounts through the JSON interface, one terminal that plays or watches
// over a WebSocket (binary frames are terminal bytes, text frames JSON control), and the lobby.
"use strict";

const $ = (id) => document.getElementById(id);
const term = new Terminal({ fontFamily: "monospace", fontSize: 14, cursorBlink: false });
const fit = new FitAddon.FitAddon();
term.loadAddon(fit);
term.open($("terminal"));
fit.fit();

let socket = null;   // the open WebSocket, if any
let target = null;   // "/ws/play" or "/ws/watch/NAME": what to reconnect to
let retries = 0;
const encoder = new TextEncoder();

function say(text) { $("status").textContent = text; }

async function api(path, body) {
  const response = await fetch(path, body === undefined ? {} : {
    method: "POST", headers: { "Content-Type": "application/json" }, body: JSON.stringify(body),
  });
  const data = await response.json().catch(() => ({}));
  if (!response.ok) throw new Error(data.error || response.statusText);
  return data;
}

async function showMe() {
  let name = null;
  try { name = (await api("/api/me")).name; } catch (_) { /* not signed in */ }
  $("signin").hidden = !!name;
  $("me").hidden = !name;
  $("me-name").textContent = name || "";
  return name;
}

async function signIn(kind) {
  try {
    await api("/api/" + kind, { name: $("name").value, password: $("password").value });
    $("password").value = "";
    say("");
    if (await showMe()) connect("/ws/play");
  } catch (error) { say(error.message); }
}

function sendSize() {
  if (socket && socket.readyState === WebSocket.OPEN)
    socket.send(JSON.stringify({ resize: [term.cols, term.rows] }));
}

function onControl(message) {
  if ("watchers" in message)
    $("watchers").textContent = message.watchers ? message.watchers + " watching" : "";
  if (message.notice || message.error) {
    say(message.notice || message.error);
    target = null;  // the server ended this connection on purpose: no reconnecting
  }
}

// Opens the terminal's connection; after a drop it tries again, and the game offers to continue.
function connect(path) {
  if (socket) { target = null; socket.close(); }
  target = path;
  const ws = new WebSocket((location.protocol === "https:" ? "wss://" : "ws://") + location.host + path);
  ws.binaryType = "arraybuffer";
  socket = ws;
  ws.onopen = () => { retries = 0; term.reset(); sendSize(); term.focus(); say(""); };
  ws.onmessage = (event) => {
    if (typeof event.data === "string") onControl(JSON.parse(event.data));
    else term.write(new Uint8Array(event.data));
  };
  ws.onclose = () => {
    if (socket !== ws) return;
    socket = null;
    $("watchers").textContent = "";
    if (!target) return;
    const wait = Math.min(10000, 500 * 2 ** retries++);
    say("connection lost: trying again");
    setTimeout(() => { if (target === path && !socket) connect(path); }, wait);
  };
}

term.onData((data) => {
  if (socket && socket.readyState === WebSocket.OPEN) socket.send(encoder.encode(data));
});
term.onBinary((data) => {
  if (socket && socket.readyState === WebSocket.OPEN)
    socket.send(Uint8Array.from(data, (c) => c.charCodeAt(0)));
});

let resizeTimer = 0;
window.addEventListener("resize", () => {
  clearTimeout(resizeTimer);
  resizeTimer = setTimeout(() => { fit.fit(); sendSize(); }, 100);
});

function cell(row, text) { row.insertCell().textContent = text; }

function ago(seconds) {
  if (seconds < 60) return seconds + " s ago";
  if (seconds < 3600) return Math.floor(seconds / 60) + " min ago";
  return Math.floor(seconds / 3600) + " h ago";
}

async function refreshLobby() {
  try {
    const games = await api("/api/games");
    const rows = $("games");
    rows.replaceChildren();
    for (const game of games) {
      const row = rows.insertRow();
      cell(row, game.name); cell(row, game.tournamentWins); cell(row, game.enemyLevel);
      cell(row, game.watchers); cell(row, ago(game.idleSeconds));
      const button = document.createElement("button");
      button.textContent = "Watch";
      button.onclick = () => connect("/ws/watch/" + encodeURIComponent(game.name));
      row.insertCell().append(button);
    }
    const records = await api("/api/records");
    $("records").replaceChildren();
    for (const record of records) {
      const row = $("records").insertRow();
      cell(row, record.name); cell(row, record.tournaments); cell(row, record.won); cell(row, record.streak);
      const button = document.createElement("button");
      button.textContent = "Watch";
      button.onclick = () => connect("/ws/watch/" + encodeURIComponent(record.name) + "/" + encodeURIComponent(record.run));
      row.insertCell().append(button);
    }
  } catch (_) { /* the next refresh tries again */ }
}

$("signin").addEventListener("submit", (event) => { event.preventDefault(); signIn("signin"); });
$("signup-button").addEventListener("click", () => signIn("signup"));
$("play").addEventListener("click", () => connect("/ws/play"));
$("signout").addEventListener("click", async () => {
  target = null;
  if (socket) socket.close();
  await api("/api/signout", {}).catch(() => {});
  showMe();
});

showMe();
refreshLobby();
setInterval(refreshLobby, 5000);
term.focus();
