// The server's JSON interface, read defensively: an answer that is not the JSON asked for becomes
// an error with a sentence a player can read, never an exception from deep inside the page.

export class ApiError extends Error {
  constructor(message, status) {
    super(message);
    this.status = status;  // the HTTP status, 0 when the server could not be reached
  }
}

// The value of a JSON text, or undefined when it is not JSON.
export function parseJson(text) {
  try {
    return JSON.parse(text);
  } catch (_) {
    return undefined;
  }
}

function requestOptions(body) {
  if (body === undefined) return { cache: "no-store" };
  return {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify(body),
  };
}

// GET `path`, or POST `body` as JSON to it; the answer's value, or an ApiError.
export async function api(path, body) {
  let response;
  try {
    response = await fetch(path, requestOptions(body));
  } catch (_) {
    throw new ApiError("the server cannot be reached", 0);
  }
  const data = parseJson(await response.text().catch(() => ""));
  if (!response.ok) {
    const said = data && typeof data.error === "string" ? data.error : "";
    throw new ApiError(said || `the server answered ${response.status}`, response.status);
  }
  if (data === undefined) throw new ApiError("the server's answer cannot be read", response.status);
  return data;
}

// A field read from the server as text or as a whole number, whatever arrived.
export function textOf(value) {
  return typeof value === "string" ? value : "";
}

export function countOf(value) {
  return Number.isInteger(value) && value >= 0 ? value : 0;
}
