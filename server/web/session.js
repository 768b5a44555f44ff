// The account: one form with two modes (sign in, create an account), the signed-in bar, and
// sign-out, which every other tab of the page hears of at once.
import { api, textOf } from "/api.js";

const $ = (id) => document.getElementById(id);
const channel = "BroadcastChannel" in window ? new BroadcastChannel("pinfall-session") : null;

let mode = "signin";

// Shows the form in `wanted` mode: its button, the password's autocomplete and the mode buttons.
export function setMode(wanted) {
  mode = wanted;
  const signUp = mode === "signup";
  $("submit").textContent = signUp ? "Create account" : "Sign in";
  $("password").autocomplete = signUp ? "new-password" : "current-password";
  $("password").minLength = signUp ? 8 : 0;
  $("password-hint").hidden = !signUp;
  $("mode-signin").setAttribute("aria-pressed", String(!signUp));
  $("mode-signup").setAttribute("aria-pressed", String(signUp));
}

// The signed-in player's name, or null; shows the form or the bar accordingly.
export async function whoAmI() {
  let name = null;
  try {
    name = textOf((await api("/api/me")).name) || null;
  } catch (error) {
    if (error.status !== 401) throw error;
  }
  showSignedIn(name);
  return name;
}

export function showSignedIn(name) {
  $("account").hidden = !!name;
  $("me").hidden = !name;
  $("me-name").textContent = name || "";
}

// Signs in or up with the form's fields in the current mode; the player's name.
export async function submitForm() {
  const answer = await api("/api/" + mode, { name: $("name").value, password: $("password").value });
  $("password").value = "";
  const name = textOf(answer.name);
  showSignedIn(name);
  if (channel) channel.postMessage({ signedIn: name });
  return name;
}

export async function signOut() {
  await api("/api/signout", {}).catch(() => {});
  showSignedIn(null);
  if (channel) channel.postMessage({ signedOut: true });
}

// Calls `signedOut` when another tab signs out, `signedIn(name)` when another tab signs in.
export function onOtherTabs({ signedOut, signedIn }) {
  if (!channel) return;
  channel.onmessage = (event) => {
    const message = event.data || {};
    if (message.signedOut) signedOut();
    if (typeof message.signedIn === "string") signedIn(message.signedIn);
  };
}

$("mode-signin").addEventListener("click", () => setMode("signin"));
$("mode-signup").addEventListener("click", () => setMode("signup"));
