// SPDX-License-Identifier: GPL-2.0-or-later
"use strict";
// The live view: follows the run's events, swaps in each new picture of
// the screen once it has been decoded, and sends the remote's keys.
const screen = document.getElementById("screen");
const statusLine = document.getElementById("status");
const texts = document.getElementById("texts");
const player = document.getElementById("player");
const portalSeen = document.getElementById("portal-seen");
const soundState = document.getElementById("sound-state");
const soundButton = document.getElementById("sound");
const audio = document.getElementById("audio");
const log = document.getElementById("log");

// What the run's first event tells: the keyboard's keys (a browser's key
// name -> the key's name) and how many lines the page keeps.
let keyboard = {};
let keepLines = 0;

let wanted = 0;           // the newest picture's version
let soundOn = false;
let soundOffered = false;
let sending = Promise.resolve();   // keys are sent one after the other, in order

function press(name) {
  sending = sending.then(() => fetch("key", {method: "POST", body: name}))
    .then(r => r.ok ? "" : r.text()).then(t => { if (t) statusLine.textContent = name + ": " + t; })
    .catch(() => { statusLine.textContent = "The key was not taken: the run does not answer."; });
  // a key is the user's gesture, which lets the sound start
  if (soundOffered && !soundOn) sound(true);
}

document.querySelectorAll("[data-key]").forEach(button =>
  button.addEventListener("click", () => press(button.dataset.key)));

document.addEventListener("keydown", e => {
  if (e.ctrlKey || e.altKey || e.metaKey) return;
  const name = keyboard[e.key];
  if (name) {
    e.preventDefault();
    press(name);
  }
});

function sound(on) {
  soundOn = on;
  soundButton.textContent = on ? "Sound off" : "Sound on";
  if (on) {
    audio.src = "audio?" + Date.now();   // a new stream starts at the live end
    audio.play().catch(e => { soundOn = false; soundState.textContent = "The browser did not play: " + e.message; });
  } else {
    audio.pause();
    audio.removeAttribute("src");
    audio.load();
  }
}
soundButton.addEventListener("click", () => sound(!soundOn));

function showPicture(version, jpeg) {
  if (version <= wanted) return;
  wanted = version;
  const next = new Image();
  next.onload = () => {
    if (version < Number(screen.dataset.version)) return;
    screen.src = next.src;
    screen.dataset.version = version;
  };
  next.src = "data:image/jpeg;base64," + jpeg;
}

// each line comes with its kind, which is its class ("" for most)
function addLines(lines) {
  for (const line of lines) {
    const item = document.createElement("li");
    item.textContent = line.text;
    item.className = line.kind;
    log.appendChild(item);
  }
  while (log.children.length > keepLines) log.removeChild(log.firstChild);
  if (lines.length) log.scrollTop = log.scrollHeight;
}

function level(audioState) {
  if (!audioState || !audioState.seconds) return "Nothing recorded yet.";
  const now = audioState.level === null ? "nothing new" : "peak " + audioState.level + " dB";
  return "Recorded: " + audioState.seconds.toFixed(1) + " s (" + now + ")";
}

const events = new EventSource("events");
events.onmessage = e => {
  const s = JSON.parse(e.data);
  if (s.keys) {
    keyboard = s.keys;
    keepLines = s.keep_lines;
  }
  if (s.picture) showPicture(s.version, s.picture);
  if (s.texts) texts.textContent = s.texts.join("\n");
  if (s.player !== undefined) player.textContent = s.player || "No channel audio started yet.";
  if (s.portal !== undefined) portalSeen.textContent = s.portal;
  addLines(s.lines);
  if (s.sound !== undefined) {
    soundOffered = s.sound;
    soundButton.hidden = !s.sound;
    soundState.textContent = s.sound ? level(s.audio) : s.sound_note;
  }
  statusLine.textContent = s.ended ? "The run has ended." : "";
  if (s.ended) {
    events.close();
    if (soundOn) sound(false);
  }
};
events.onerror = () => {
  if (events.readyState !== EventSource.CLOSED)
    statusLine.textContent = "The run does not answer: it has ended, or the connection was lost.";
};
