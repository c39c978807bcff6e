// Serves this folder to a browser context at a made-up origin, from the disk, through
// Playwright's request routing: no server, no port.
//
//   import { serveFolder, ORIGIN } from "./serve_folder.mjs";
//   await serveFolder(context);
//   await page.goto(`${ORIGIN}/lexical.html`);
//
// Pages are opened from an http origin rather than from file://, where Chromium loads no module
// script, and Lexical comes only as ES modules whose imports name packages. A page maps a
// package's name to its folder in an import map ("lexical": "./node_modules/lexical"); a URL
// under node_modules/ that names a package or one of its subpaths rather than a file is answered
// with a module that re-exports the file the package's "exports" give for it, with the
// conditions a bundler uses for a browser's production build. The re-export, not the file's text
// at the asked URL and not a redirect (Playwright routes no request that a redirect makes), so
// that a file loads once under its own URL whatever name it was imported by, and its own relative
// imports resolve. Any request to another origin is refused: nothing comes from the network.

import { readFile, stat } from "node:fs/promises";
import { dirname, extname, join, relative, sep } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));

export const ORIGIN = "http://editors.test";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".json": "application/json; charset=utf-8",
  ".svg": "image/svg+xml",
  ".png": "image/png",
  ".gif": "image/gif",
  ".woff": "font/woff",
  ".woff2": "font/woff2",
  ".ttf": "font/ttf",
};

// In the order of preference; the first key of an "exports" entry that is one of them wins.
const CONDITIONS = new Set(["browser", "production", "import", "default"]);

function pickCondition(target) {
  if (typeof target === "string" || target === null) {
    return target;
  }
  if (Array.isArray(target)) {
    for (const each of target) {
      const picked = pickCondition(each);
      if (picked) {
        return picked;
      }
    }
    return null;
  }
  for (const [condition, value] of Object.entries(target)) {
    if (CONDITIONS.has(condition)) {
      const picked = pickCondition(value);
      if (picked) {
        return picked;
      }
    }
  }
  return null;
}

// The file, relative to the package's folder, that the package's "exports" give for `subpath`
// ("." or "./name"), with "*" patterns; the package's "module" or "main" where it has no exports.
function exportedFile(manifest, subpath) {
  let { exports } = manifest;
  if (exports === undefined) {
    return subpath === "." ? (manifest.module ?? manifest.main ?? "index.js") : null;
  }
  if (typeof exports === "string" || Array.isArray(exports) ||
      !Object.keys(exports).some((key) => key.startsWith("."))) {
    exports = { ".": exports };
  }
  if (subpath in exports) {
    return pickCondition(exports[subpath]);
  }
  for (const [pattern, target] of Object.entries(exports)) {
    const star = pattern.indexOf("*");
    if (star >= 0 && subpath.startsWith(pattern.slice(0, star)) &&
        subpath.endsWith(pattern.slice(star + 1)) &&
        subpath.length >= pattern.length - 1) {
      const matched = subpath.slice(star, subpath.length - (pattern.length - star - 1));
      return pickCondition(target)?.replaceAll("*", matched) ?? null;
    }
  }
  return null;
}

async function isFile(path) {
  try {
    return (await stat(path)).isFile();
  } catch {
    return false;
  }
}

// The URL path that node_modules/NAME[/SUBPATH] resolves to, or null.
async function resolvePackagePath(path) {
  const parts = path.split("/");
  const at = parts.indexOf("node_modules");
  if (at < 0) {
    return null;
  }
  const nameLength = parts[at + 1]?.startsWith("@") ? 2 : 1;
  const root = parts.slice(0, at + 1 + nameLength);
  const subpath = [".", ...parts.slice(at + 1 + nameLength)].join("/");
  let manifest;
  try {
    manifest = JSON.parse(await readFile(join(here, ...root, "package.json"), "utf8"));
  } catch {
    return null;
  }
  const file = exportedFile(manifest, subpath);
  return file ? [...root, ...file.replace(/^\.\//, "").split("/")].join("/") : null;
}

async function answer(route) {
  const url = new URL(route.request().url());
  if (url.origin !== ORIGIN) {
    await route.abort("blockedbyclient");
    return;
  }
  const path = decodeURIComponent(url.pathname).replace(/^\/+/, "");
  const file = join(here, path);
  if (relative(here, file).split(sep).includes("..")) {
    await route.fulfill({ status: 403 });
    return;
  }
  if (await isFile(file)) {
    await route.fulfill({
      status: 200,
      contentType: TYPES[extname(file)] ?? "application/octet-stream",
      body: await readFile(file),
    });
    return;
  }
  const resolved = await resolvePackagePath(path);
  if (resolved !== null && /\.m?js$/.test(resolved) && await isFile(join(here, resolved))) {
    const source = await readFile(join(here, resolved), "utf8");
    const target = JSON.stringify(`/${resolved}`);
    // `export *` leaves the default export out.
    const hasDefault = /\bexport\s+default\b|\bas\s+default\b/.test(source);
    await route.fulfill({
      status: 200,
      contentType: TYPES[".js"],
      body: `export * from ${target};\n${hasDefault ? `export { default } from ${target};\n` : ""}`,
    });
    return;
  }
  await route.fulfill({ status: 404, contentType: "text/plain", body: `no ${path} here` });
}

// Answers every request of the pages in `context`: those to ORIGIN from this folder, the others
// refused.
export async function serveFolder(context) {
  await context.route("**/*", answer);
}
