// Pastes the clipboard into the web's rich-text editors, as a user does, and reads what each one
// shows and saves:
//
//   node paste_into_editors.mjs TEXT_FILE MARKUP_FILE
//
// TEXT_FILE holds the text that was faded, MARKUP_FILE the plain markup that Copy handed over;
// the clipboard holds what Copy put there. Debian's Chromium runs with a window on the X server
// of $DISPLAY; each editor's page opens in it, served from this folder at a made-up http origin
// (serve_folder.mjs), the editor gets the focus, and xdotool presses Ctrl+V, so that Chromium
// takes the clipboard's HTML as it would from a person. Then, for each editor, three things are
// checked:
//   - every character shows in the colour that a browser shows it in with the plain markup;
//   - the editor's saved HTML, shown in a plain page, keeps every colour;
//   - the lines are lines: each line of the text stands on a row of its own, in order, and the
//     editor holds as many line breaks as the text has;
//   - every character and every space of the text is there, and nothing ran as a script.
// A table says what held in each editor; the status is 1 when anything did not.

import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";

import { chromium } from "playwright-core";

import { ORIGIN, serveFolder } from "./serve_folder.mjs";

const [textFile, markupFile] = process.argv.slice(2);
const text = readFileSync(textFile, "utf8");
const markup = readFileSync(markupFile, "utf8");

const EDITORS = [
  { name: "TinyMCE", page: "tinymce.html", saves: "getContent" },
  { name: "CKEditor 5", page: "ckeditor.html", saves: "getData", countsEveryBreak: true },
  { name: "Quill", page: "quill.html", saves: "getSemanticHTML" },
  {
    name: "Lexical", page: "lexical.html", saves: "$generateHtmlFromNodes", countsEveryBreak: true,
  },
];

// Every character under `root` that a reader sees, with its colour and the top of its row.
// White space shows no colour and is left out; so is what the page does not render, and the
// word joiners (U+2060) that CKEditor puts where the caret may stand, which are no content.
function shownCharacters(root) {
  const shown = [];
  const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
  const range = document.createRange();
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const parent = node.parentElement;
    if (parent.closest("script, style")) {
      continue;
    }
    const color = getComputedStyle(parent).color;
    let at = 0;
    for (const character of node.data) {
      range.setStart(node, at);
      range.setEnd(node, at + character.length);
      at += character.length;
      const rect = range.getBoundingClientRect();
      if (/\s/u.test(character) || character === "\u2060" || rect.height === 0) {
        continue;
      }
      shown.push({ character, color, top: Math.round(rect.top) });
    }
  }
  return shown;
}

const LINE_BREAK = /\r\n|[\r\n\u2028\u2029]/u;

// The visible characters of each line of the text: a line ends at CR LF, CR, LF, U+2028 or
// U+2029. Lines without any are rows of their own too, but show nothing to compare.
function linesOf(source) {
  return source
    .split(LINE_BREAK)
    .map((line) => [...line].filter((character) => !/\s/u.test(character)).join(""))
    .filter((line) => line.length > 0);
}

// A text as a reader compares it: every space and every other character, a no-break space as a
// space, a NUL gone and a lone surrogate as U+FFFD (as UTF-8 carries them), and the lines
// joined by one line feed, empty ones left out (editors count those in lineBreaks()).
function comparable(source) {
  return source
    .replace(/\0/gu, "")
    .replace(/\p{Surrogate}/gu, "\uFFFD")
    .replaceAll("\u00A0", " ")
    .split(LINE_BREAK)
    .filter((line) => line.length > 0)
    .join("\n");
}

function lineBreaksIn(source) {
  return source.split(LINE_BREAK).length - 1;
}

// The shown characters, grouped by the rows they stand on, top to bottom.
function rowsOf(shown) {
  const rows = new Map();
  for (const { character, top } of shown) {
    rows.set(top, (rows.get(top) ?? "") + character);
  }
  return [...rows.entries()].sort((a, b) => a[0] - b[0]).map(([, row]) => row);
}

// How `got` differs from `expected`, element by element, in a line; nothing when they agree.
function difference(expected, got) {
  if (got.length !== expected.length) {
    return `${got.length} characters instead of ${expected.length}: ` +
      JSON.stringify(got.slice(0, 12).map((c) => [c.character, c.color]));
  }
  const wrong = expected
    .map((want, i) => ({ want, had: got[i] }))
    .filter(({ want, had }) => want.character !== had.character || want.color !== had.color);
  if (wrong.length === 0) {
    return "";
  }
  return `${wrong.length} of ${expected.length} wrong, such as ` +
    wrong.slice(0, 4).map(({ want, had }) =>
      `'${had.character}' in ${had.color} for '${want.character}' in ${want.color}`).join("; ");
}

// What a plain page shows of `html`.
async function render(page, html) {
  await page.setContent(`<!DOCTYPE html><meta charset="utf-8"><body>${html}</body>`);
  return page.evaluate(`(${shownCharacters})(document.body)`);
}

// Gives the keyboard to the browser's window titled `title` and presses Ctrl+V there.
function pasteInto(title) {
  execFileSync("xdotool", ["search", "--sync", "--onlyvisible", "--name", `^${title} - Chromium$`,
    "windowfocus", "--sync", "key", "ctrl+v"]);
}

const browser = await chromium.launch({
  executablePath: "/usr/bin/chromium",
  headless: false,
  args: ["--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync"],
});
const context = await browser.newContext({ viewport: { width: 1000, height: 600 } });
await serveFolder(context);
const scratch = await context.newPage();
const expected = await render(scratch, markup);
const lines = linesOf(text);
let failed = false;
const table = [];
for (const editor of EDITORS) {
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  // What the browser said while the page loaded, to tell why an editor never got ready.
  const said = [];
  page.on("console", (message) => message.type() === "error" && said.push(message.text()));
  page.on("requestfailed", (request) =>
    said.push(`${request.url()}: ${request.failure()?.errorText}`));
  page.on("response", (response) =>
    response.status() >= 400 && said.push(`${response.url()}: ${response.status()}`));
  await page.goto(`${ORIGIN}/${editor.page}`);
  try {
    await page.waitForFunction(() => window.editorReady === true);
  } catch (error) {
    console.error(`${editor.name}: its page did not get ready: ${[...errors, ...said].join("; ")}`);
    throw error;
  }
  const title = await page.title();
  await page.evaluate(() => window.editable().focus());
  await page.bringToFront();
  const empty = await page.evaluate(() => window.editable().innerHTML);
  pasteInto(title);
  // The paste has landed once the editor's content has changed and stays as it is.
  let before = empty;
  for (let tries = 0; tries < 100; tries++) {
    await page.waitForTimeout(100);
    const now = await page.evaluate(() => window.editable().innerHTML);
    if (now !== empty && now === before) {
      break;
    }
    before = now;
  }
  const shown = await page.evaluate(`(${shownCharacters})(window.editable())`);
  const saved = await page.evaluate(() => window.saved());
  const savedShown = await render(scratch, saved);
  const executed = await page.evaluate(() => window.pwned === true);
  const kept = comparable(
    (await page.evaluate(() => window.editable().innerText)).replaceAll("\u2060", ""));
  const breaks = await page.evaluate(() => window.lineBreaks());
  // CKEditor 5 reads every <br> as a line break, the one that ends a block too, where HTML, the
  // browser, TinyMCE and Quill see none: a text that ends with a line break gets one more empty
  // line in it. So does Lexical, which drops a last <br> only where it ends a block element, and
  // the pasted <br>s stand in no such element.
  const extra = editor.countsEveryBreak && LINE_BREAK.test(text.slice(-1)) ? 1 : 0;

  const result = {
    editor: editor.name,
    shown: difference(expected, shown),
    saved: difference(expected, savedShown),
    lines: JSON.stringify(rowsOf(shown)) === JSON.stringify(lines) ? "" :
      `rows ${JSON.stringify(rowsOf(shown))}, not ${JSON.stringify(lines)}`,
    savedLines: JSON.stringify(rowsOf(savedShown)) === JSON.stringify(lines) ? "" :
      `rows ${JSON.stringify(rowsOf(savedShown))}, not ${JSON.stringify(lines)}`,
    text: kept === comparable(text) ? "" :
      `the text reads ${JSON.stringify(kept)}, not ${JSON.stringify(comparable(text))}`,
    lineBreaks: breaks === lineBreaksIn(text) + extra ? "" :
      `${breaks} line breaks, not ${lineBreaksIn(text) + extra}`,
    executed: executed ? "the pasted text ran as a script" : "",
    errors: errors.join("; "),
  };
  table.push(result);
  for (const [what, problem] of Object.entries(result)) {
    if (what !== "editor" && problem) {
      failed = true;
      console.error(`${editor.name}: ${what}: ${problem}`);
      if (what === "shown" || what === "saved") {
        console.error(`${editor.name}: its ${what === "saved" ? `saved HTML (${editor.saves})` :
          "editable HTML"}: ${(what === "saved" ? saved :
          await page.evaluate(() => window.editable().innerHTML)).slice(0, 600)}`);
      }
    }
  }
  await page.close();
}
await browser.close();

const mark = (problem) => (problem ? "no" : "yes");
console.log("| editor | colours shown | colours saved | lines shown | lines saved | " +
  "every character and space | line breaks |");
console.log("|---|---|---|---|---|---|---|");
for (const r of table) {
  console.log(`| ${r.editor} | ${mark(r.shown)} | ${mark(r.saved)} | ${mark(r.lines)} | ` +
    `${mark(r.savedLines)} | ${mark(r.text)} | ${mark(r.lineBreaks)} |`);
}
process.exit(failed ? 1 : 0);
