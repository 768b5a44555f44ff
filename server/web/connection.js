// The terminal's one WebSocket, to play or to watch: binary frames are terminal bytes both ways,
// text frames JSON control messages. A socket the server ends on purpose says why first (a
// notice or an error); one that drops without a word, or whose notice asks for it (the server
// restarting), is tried again, ever more slowly.
import { parseJson } from "/api.js";

const encoder = new TextEncoder();

function socketUrl(path) {
  return (location.protocol === "https:" ? "wss://" : "ws://") + location.host + path;
}

// `handlers`: open(), bytes(Uint8Array), control(object), ended(why) where `why` is the server's
// notice or error (empty when the socket dropped), retrying(seconds, attempt, notice) where
// `notice` is what the server said before it went, if anything.
export function createConnection(handlers) {
  let socket = null;
  let path = null;   // what to reconnect to, null when nothing is wanted
  let retries = 0;
  let timer = 0;
  let lostKeys = 0;  // typed while no socket was open
  let parting = "";  // the notice of a server that asked to be tried again

  function open(wanted) {
    stop();
    path = wanted;
    const ws = new WebSocket(socketUrl(wanted));
    ws.binaryType = "arraybuffer";
    socket = ws;
    let why = "";
    ws.onopen = () => {
      retries = 0;
      parting = "";
      handlers.open();
    };
    ws.onmessage = (event) => {
      if (typeof event.data !== "string") return handlers.bytes(new Uint8Array(event.data));
      const message = parseJson(event.data);
      if (!message || typeof message !== "object") return;
      if (typeof message.notice === "string") why = message.notice;
      if (typeof message.error === "string") why = message.error;
      if (message.reconnect === true) [parting, why] = [why, ""];
      handlers.control(message);
    };
    ws.onclose = () => {
      if (socket !== ws) return;  // replaced or stopped on purpose
      socket = null;
      handlers.ended(why);
    };
  }

  // Closes the socket and forgets it, without a word to the handlers.
  function stop() {
    clearTimeout(timer);
    path = null;
    if (!socket) return;
    const ws = socket;
    socket = null;
    ws.close();
  }

  // Opens the same socket again after a pause that grows with each attempt.
  function retry() {
    const again = path;
    const wait = Math.min(10, 2 ** retries);
    retries += 1;
    handlers.retrying(wait, retries, parting);
    timer = setTimeout(() => { if (again && !socket) open(again); }, wait * 1000);
  }

  function isOpen() {
    return !!socket && socket.readyState === WebSocket.OPEN;
  }

  // Sends keys (a string or bytes); false, and counted as lost, when no socket is open.
  function sendKeys(data) {
    if (!isOpen()) {
      lostKeys += 1;
      return false;
    }
    socket.send(typeof data === "string" ? encoder.encode(data) : data);
    return true;
  }

  function sendSize(cols, rows) {
    if (isOpen()) socket.send(JSON.stringify({ resize: [cols, rows] }));
  }

  function takeLostKeys() {
    const lost = lostKeys;
    lostKeys = 0;
    return lost;
  }

  return { open, stop, retry, isOpen, sendKeys, sendSize, takeLostKeys, path: () => path };
}
