// The runs list: the live runs and the best finished ones, each with the opponent it faces (the
// server lists each opponent's best apart), refreshed every few seconds and updated in place, so
// that a button under the keyboard stays where it is.
import { api, countOf, textOf } from "/api.js";

const $ = (id) => document.getElementById(id);
const ENDINGS = { exit: "ended by Exit", abandoned: "abandoned", "cut-short": "cut short" };

export function ago(seconds) {
  if (seconds < 60) return seconds + " s ago";
  if (seconds < 3600) return Math.floor(seconds / 60) + " min ago";
  return Math.floor(seconds / 3600) + " h ago";
}

// "20261216T031043Z" as "2026-12-16 03:10 UTC"; anything else as it came.
export function dateOf(stamp) {
  const parts = /^(\d{4})(\d{2})(\d{2})T(\d{2})(\d{2})\d{2}Z$/.exec(stamp);
  return parts ? `${parts[1]}-${parts[2]}-${parts[3]} ${parts[4]}:${parts[5]} UTC` : stamp;
}

function setCells(row, texts) {
  texts.forEach((text, i) => {
    const cell = row.cells[i] || row.insertCell();
    if (cell.textContent !== String(text)) cell.textContent = text;
  });
}

// The action cell's button, made once per row; `label` is its full name for assistive technology.
function setButton(row, column, label, onClick) {
  const cell = row.cells[column] || row.insertCell();
  let button = cell.querySelector("button");
  if (!onClick) return button && button.remove();
  if (!button) {
    button = document.createElement("button");
    button.type = "button";
    button.textContent = "Watch";
    cell.append(button);
  }
  button.setAttribute("aria-label", label);
  button.onclick = onClick;
}

// Brings the rows of `body` to `items` by key: rows kept where they are, new ones added in order,
// rows of items gone removed.
function syncRows(body, items, keyOf, fill) {
  const existing = new Map([...body.rows].map((row) => [row.dataset.key, row]));
  items.forEach((item, index) => {
    const key = keyOf(item);
    let row = existing.get(key);
    existing.delete(key);
    if (!row) {
      row = document.createElement("tr");
      row.dataset.key = key;
    }
    if (body.rows[index] !== row) body.insertBefore(row, body.rows[index] || null);
    fill(row, item);
  });
  for (const row of existing.values()) row.remove();
}

function showLive(games, me, watch) {
  const valid = games.filter((game) => textOf(game.name));
  syncRows($("games"), valid, (game) => game.name, (row, game) => {
    const mine = game.name === me;
    setCells(row, [mine ? game.name + " (you)" : game.name, textOf(game.opponent),
                   countOf(game.tournamentsWon), countOf(game.tournamentWins),
                   countOf(game.enemyLevel), countOf(game.watchers), ago(countOf(game.idleSeconds))]);
    setButton(row, 7, "Watch " + game.name, mine ? null : () => watch(game.name));
  });
  $("games-empty").hidden = valid.length > 0;
}

function showBest(records, replay) {
  const valid = records.filter((record) => textOf(record.name) && textOf(record.run));
  syncRows($("records"), valid, (record) => record.name + "/" + record.run, (row, record) => {
    const date = dateOf(textOf(record.start));
    setCells(row, [record.name, textOf(record.opponent), date,
                   ENDINGS[record.ending] || textOf(record.ending), countOf(record.tournaments),
                   countOf(record.won), countOf(record.streak)]);
    setButton(row, 7, `Watch ${record.name}'s run of ${date}`, () => replay(record.name, record.run));
  });
  $("records-empty").hidden = valid.length > 0;
}

// Reads both lists once; `me` is the signed-in player (no Watch button on their own live run).
export async function refreshRuns({ me, watch, replay }) {
  const [games, records] = await Promise.all([api("/api/games"), api("/api/records")]);
  showLive(Array.isArray(games) ? games : [], me, watch);
  showBest(Array.isArray(records) ? records : [], replay);
}

// The live run of `name`, if the server lists one.
export async function isLive(name) {
  const games = await api("/api/games");
  return Array.isArray(games) && games.some((game) => game.name === name);
}
