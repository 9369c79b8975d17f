// What the browser tests share: the web build served as a static host would
// serve it, Debian's Chromium headless, and the page's test interface
// (window.breachline) with real pointer and touch input at the canvas
// places of named objects.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
export const site = process.env.BREACHLINE_WEB_SITE || path.join(root, "build/web/site");
const browserPath = process.env.BREACHLINE_CHROMIUM || "/usr/bin/chromium";

// Serves the site on a free port; resolves to { url, stop }.
export function serve() {
  return new Promise((resolve, reject) => {
    const server = spawn("python3", [path.join(root, "scripts/web/serve.py"), site, "--port", "0"],
                         { stdio: ["ignore", "pipe", "inherit"] });
    server.on("error", reject);
    process.on("exit", () => server.kill());  // also when a run ends on an error
    server.stdout.on("data", (chunk) => {
      const m = /http:\/\/\S+/.exec(String(chunk));
      if (m) resolve({ url: m[0], stop: () => server.kill() });
    });
    server.on("exit", (code) => reject(new Error("the server stopped: " + code)));
  });
}

// A browser with a profile folder of its own, which outlives close() so a
// "restart" finds its storage. options: playwright context options.
export async function openBrowser(profile, options = {}) {
  return chromium.launchPersistentContext(profile, {
    executablePath: browserPath,
    headless: true,
    args: ["--no-sandbox", "--autoplay-policy=no-user-gesture-required"],
    viewport: { width: 540, height: 960 },
    ...options,
  });
}

export function newProfile() {
  const dir = mkdtempSync(path.join(tmpdir(), "breachline-web-"));
  return { dir, remove: () => rmSync(dir, { recursive: true, force: true }) };
}

// Opens the game and waits for its first frame.
export async function openGame(page, url) {
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  await page.goto(url);
  await firstFrame(page);
  page.gameErrors = errors;
}

// The first frame, then the home scene (a player's start opens with the intro).
// The page has painted its first frame (read from its own figures, no state dump).
export async function painted(page) {
  await page.waitForFunction(() => window.breachlineFigures && window.breachlineFigures.firstFrame !== null,
                             null, { timeout: 60000 });
}

export async function firstFrame(page) {
  await painted(page);
  await until(page, (d) => d.scene.name === "home" && !d.scene.loading, "the home scene");
}

export const dump = (page) => page.evaluate(() => window.breachline.dump());

// Waits (in real frames: the page runs at its own pace) until `test(dump)` holds.
export async function until(page, test, what, timeout = 20000) {
  const end = Date.now() + timeout;
  let last;
  while (Date.now() < end) {
    last = await dump(page);
    if (test(last)) return last;
    await page.waitForTimeout(100);
  }
  throw new Error("timed out waiting for " + what + "; the state: " +
                  JSON.stringify({ cells: last.cells, sockets: last.sockets, guide: last.guide,
                                   panels: last.panels, balances: last.balances }));
}

export async function where(page, name) {
  const at = await page.evaluate((n) => window.breachline.where(n), name);
  if (!at) throw new Error("no object named " + name);
  return at;
}

// The real mouse: a click, or a drag in steps, as a player moves it.
export async function click(page, name) {
  const at = await where(page, name);
  await page.mouse.click(at.x, at.y);
}

export async function drag(page, from, to) {
  const a = await where(page, from);
  const b = await where(page, to);
  await page.mouse.move(a.x, a.y);
  await page.mouse.down();
  await page.mouse.move(b.x, b.y, { steps: 12 });
  await page.mouse.up();
}

// Real touches through the browser's input pipeline (a phone's fingers).
export async function touchSession(page) {
  const cdp = await page.context().newCDPSession(page);
  const send = (type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
  return {
    async tap(name) {
      const at = await where(page, name);
      await send("touchStart", [{ x: at.x, y: at.y, id: 1 }]);
      await send("touchEnd", []);
    },
    // secondFinger: a named object where a second finger lands halfway
    // through and stays; the first finger owns the drag.
    async drag(from, to, { secondFinger } = {}) {
      const a = await where(page, from);
      const b = await where(page, to);
      const other = secondFinger ? { ...(await where(page, secondFinger)), id: 2 } : null;
      await send("touchStart", [{ x: a.x, y: a.y, id: 1 }]);
      for (let i = 1; i <= 12; ++i) {
        const points = [{ x: a.x + (b.x - a.x) * i / 12, y: a.y + (b.y - a.y) * i / 12, id: 1 }];
        if (other && i >= 6) points.push(other);
        await send(other && i === 6 ? "touchStart" : "touchMove", points);
      }
      await send("touchEnd", []);
    },
  };
}

export const pieces = (d) => d.cells.filter((c) => c.piece).map((c) => c.piece);
