// The web build's figures, measured in Debian's Chromium (headless, software
// WebGL), on a local server that compresses as a static host does:
//   node bench/web_figures.mjs            (after ./test.sh, or scripts/web/build.sh)
// A benchmark, not a test: it prints the figures and their targets.
//  - transferred: the bytes that crossed the wire for a cold start (gzip)
//  - first frame cold: from the navigation to the first finished frame, empty cache and storage
//  - longest frame after the first: the longest gap between two frames in the first 8 s
//  - frame work while everything fires: the work of each frame over 10 s of a long-played
//    game (the bot's save after an hour: a full board, every socket firing), p50/p95/max
//  - tab memory: resident memory of the page's renderer process and of the GPU process
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, readdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { firstFrame, newProfile, openBrowser, painted, serve, until } from "../tests/web/harness.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const binary = process.env.BREACHLINE_BINARY || path.join(root, "build/test/breachline");

const quantile = (values, q) => {
  const s = [...values].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.floor(q * s.length))];
};

function rssOf(match) {
  let total = 0;
  for (const pid of readdirSync("/proc").filter((p) => /^\d+$/.test(p))) {
    try {
      const cmd = readFileSync(`/proc/${pid}/cmdline`, "utf8");
      if (!cmd.includes("chromium") || !match(cmd)) continue;
      const rss = /VmRSS:\s+(\d+) kB/.exec(readFileSync(`/proc/${pid}/status`, "utf8"));
      if (rss) total += Number(rss[1]);
    } catch { /* gone */ }
  }
  return total / 1024;
}

// A long-played save, made by the bot playing an hour of game time.
function playedSave() {
  const dir = mkdtempSync(path.join(tmpdir(), "breachline-bench-"));
  execFileSync(binary, ["--bot", "--play", "1h", "--seed", "1", "--out", path.join(dir, "out"),
                        "--data-dir", path.join(dir, "data")], { stdio: "ignore" });
  const bytes = readFileSync(path.join(dir, "data", "prefs.sqlite3"));
  rmSync(dir, { recursive: true, force: true });
  return bytes.toString("base64");
}

const server = await serve();
const figures = {};

// Cold: a new profile, nothing cached, nothing stored.
{
  const profile = newProfile();
  const browser = await openBrowser(profile.dir);
  const page = browser.pages()[0];
  const cdp = await browser.newCDPSession(page);
  await cdp.send("Network.enable");
  let bytes = 0;
  cdp.on("Network.loadingFinished", (e) => { bytes += e.encodedDataLength; });
  await page.goto(server.url);
  // Nothing but the page's own figures is read before the 8 s are over: a
  // state dump is a frame's work of its own.
  await painted(page);
  await page.waitForTimeout(8000);
  const f = await page.evaluate(() => window.breachlineFigures);
  const shown = await page.evaluate(() => window.breachline.dump().scene);
  if (shown.name !== "home" || shown.loading) throw new Error("no home scene 8 s after the first frame");
  figures.transferredMB = bytes / 1e6;
  figures.firstFrameMs = f.firstFrame;
  const gaps = f.frames.slice(1).map((fr, i) => fr[0] - f.frames[i][0]);
  figures.longestFrameMs = Math.max(...gaps);
  // Where the longest ones were: when (after the first frame), how long, and how much of it the game's own work.
  figures.longestFrames = f.frames.slice(1).map((fr, i) => ({ at: fr[0] - f.frames[0][0], gap: gaps[i], work: fr[1] }))
    .sort((a, b) => b.gap - a.gap).slice(0, 5);
  figures.longestWorkMs = Math.max(...f.frames.slice(1).map((fr) => fr[1]));
  await browser.close();
  profile.remove();
}

// Busy: the played save put in storage before the game reads it.
{
  const seed = playedSave();
  const profile = newProfile();
  const browser = await openBrowser(profile.dir);
  const page = browser.pages()[0];
  await page.addInitScript((base64) => {
    let module;
    Object.defineProperty(window, "Module", { configurable: true, get: () => module, set(m) {
      module = m;
      // Emscripten runs the preRun functions last first: this one runs before the page mounts.
      m.preRun.push(() => {
        const real = FS.syncfs;
        FS.syncfs = (populate, done) => {
          FS.syncfs = real;
          real(populate, (error) => {
            FS.writeFile("/data/prefs.sqlite3", Uint8Array.from(atob(base64), (c) => c.charCodeAt(0)));
            done(error);
          });
        };
      });
    } });
  }, seed);
  page.on("console", (m) => { if (process.env.BENCH_VERBOSE) console.log("page:", m.text()); });
  await page.goto(server.url);
  await firstFrame(page);
  await until(page, (d) => d.sockets.filter((s) => s.weapon && s.weapon.shooting).length >= 4,
              "every socket firing", 30000);
  const state = await page.evaluate(() => window.breachline.dump());
  const from = await page.evaluate(() => window.breachlineFigures.frames.length);
  await page.waitForTimeout(10000);
  const frames = (await page.evaluate(() => window.breachlineFigures.frames)).slice(from);
  const work = frames.map((f) => f[1]);
  figures.busy = { frames: frames.length, seconds: (frames.at(-1)[0] - frames[0][0]) / 1000,
                   pieces: state.cells.filter((c) => c.piece).length,
                   firing: state.sockets.filter((s) => s.weapon && s.weapon.shooting).length,
                   p50: quantile(work, 0.5), p95: quantile(work, 0.95), max: Math.max(...work) };
  figures.rendererMB = rssOf((c) => c.includes("--type=renderer") && !c.includes("--extension-process"));
  figures.gpuMB = rssOf((c) => c.includes("--type=gpu-process"));
  await browser.close();
  profile.remove();
}
server.stop();

const f = figures;
console.log(`transferred, compressed (cold start)   ${f.transferredMB.toFixed(2)} MB    target <= 3 MB`);
console.log(`first frame, cold                      ${f.firstFrameMs.toFixed(0)} ms      target <= 1000 ms`);
console.log(`longest frame after the first (8 s)    ${f.longestFrameMs.toFixed(1)} ms  (its work: longest ${f.longestWorkMs.toFixed(1)} ms)   target <= 50 ms`);
console.log(`  the longest: ${f.longestFrames.map((l) => `${l.gap.toFixed(0)} ms at ${(l.at / 1000).toFixed(2)} s (work ${l.work.toFixed(0)} ms)`).join(", ")}`);
console.log(`frame work while everything fires      p50 ${f.busy.p50.toFixed(2)} / p95 ${f.busy.p95.toFixed(2)} / max ${f.busy.max.toFixed(2)} ms over ${f.busy.frames} frames in ${f.busy.seconds.toFixed(1)} s (${f.busy.pieces} pieces, ${f.busy.firing} sockets firing)   target p95 <= 4 ms`);
console.log(`tab memory (resident)                  renderer ${f.rendererMB.toFixed(0)} MB, GPU process ${f.gpuMB.toFixed(0)} MB`);
