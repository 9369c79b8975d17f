// The web build in a real browser (Debian's Chromium, headless): the guide's
// first steps with the mouse and with touch, the save across a reload and a
// browser restart, a second tab refused, pause on a hidden page, offline
// start from the service worker, the phone-sized picture, sound after the
// first touch and a refused storage write.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { click, drag, dump, firstFrame, newProfile, openBrowser, openGame, pieces, serve, site, touchSession,
         until } from "./harness.mjs";

let server;
before(async () => { server = await serve(); });
after(() => server && server.stop());

// The guide's opening: two weapons bought, merged, and the result socketed.
async function playOpening(page, input) {
  const start = await dump(page);
  assert.equal(start.scene.name, "home");
  assert.equal(start.guide.step, "buy");
  await input.tap("@buy");
  await until(page, (d) => pieces(d).length === 1, "the first weapon");
  await input.tap("@buy");
  await until(page, (d) => pieces(d).length === 2 && d.balances.coin < start.balances.coin, "the second weapon");
  await input.drag("@cell:0", "@cell:1");
  await until(page, (d) => pieces(d).some((p) => p.level === 2), "the merge to level 2");
  await until(page, (d) => d.panels.includes("reveal"), "the new level's reveal");
  await page.waitForTimeout(500);  // the panel's entrance
  await input.tap("@reveal.close");
  await until(page, (d) => !d.panels.includes("reveal"), "the reveal closed");
  await input.drag("@cell:1", "@socket:0");
  return until(page, (d) => d.sockets[0].weapon && d.sockets[0].weapon.level === 2, "the weapon in socket 0");
}

const mouse = (page) => ({ tap: (n) => click(page, n), drag: (a, b) => drag(page, a, b) });

describe("on the desktop, with the mouse", () => {
  const profile = newProfile();
  let browser, page;
  before(async () => {
    browser = await openBrowser(profile.dir);
    page = browser.pages()[0] || await browser.newPage();
    await openGame(page, server.url);
  });
  after(async () => { await browser.close().catch(() => {}); profile.remove(); });

  test("plays the guide's first steps", async () => {
    const d = await playOpening(page, mouse(page));
    assert.ok(d.guide.stepNumber > 1, "the guide moved on");
    assert.deepEqual(page.gameErrors, []);
  });

  test("a reload and a browser restart bring the game back as it was", async () => {
    // Socketing is written with the weapon's first shot, which pays.
    await until(page, (d) => d.sockets[0].weapon.durability < d.sockets[0].weapon.maxDurability, "the first shot");
    await page.evaluate(() => window.breachline.saved());
    const before = await dump(page);
    await page.reload();
    await firstFrame(page);
    let d = await dump(page);
    assert.equal(d.sockets[0].weapon && d.sockets[0].weapon.level, 2);
    assert.deepEqual(d.prices, before.prices, "what was bought stays bought");
    assert.ok(d.totals.coin >= before.totals.coin);
    await browser.close();
    browser = await openBrowser(profile.dir);
    page = browser.pages()[0] || await browser.newPage();
    await openGame(page, server.url);
    d = await dump(page);
    assert.equal(d.sockets[0].weapon && d.sockets[0].weapon.level, 2);
    assert.deepEqual(d.prices, before.prices);
  });

  test("a second tab is refused with a message, and the first plays on", async () => {
    const second = await browser.newPage();
    await second.goto(server.url);
    await second.waitForFunction(() => /already open in another tab/.test(document.getElementById("status").textContent));
    assert.equal(await second.evaluate(() => window.breachlineFigures.firstFrame), null, "the second tab runs no game");
    await second.close();
    const d = await dump(page);
    const later = await until(page, (x) => x.time.game > d.time.game, "the first tab's game going on");
    assert.equal(later.scene.name, "home");
  });

  test("a hidden page is a pause and showing it again a resume", async () => {
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, "hidden", { value: h, configurable: true });
      Object.defineProperty(document, "visibilityState", { value: h ? "hidden" : "visible", configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
    await setHidden(true);
    const paused = await until(page, (d) => d.time.paused, "the pause");
    await page.waitForTimeout(300);
    assert.equal((await dump(page)).time.game, paused.time.game, "the game clock stands still");
    await setHidden(false);
    await until(page, (d) => !d.time.paused && d.time.game > paused.time.game, "the resume");
  });

  test("the script commands and the dump run in the page", async () => {
    await page.evaluate(() => window.breachline.run("wait 1\ntap @settings\nwait 0.5"));
    await until(page, (d) => d.dialogs.showing, "the settings dialog");
    await page.evaluate(() => window.breachline.run("key back\nwait 0.5"));
    await until(page, (d) => !d.dialogs.showing, "the dialog closed by the back key");
    await assert.rejects(page.evaluate(() => window.breachline.run("tap @no-such-thing")));
    await assert.rejects(page.evaluate(() => window.breachline.run("jump 3")), /line 1/);
  });

  test("the browser's back gesture is the back key", async () => {
    await page.evaluate(() => window.breachline.run("tap @settings\nwait 0.5"));
    await until(page, (d) => d.dialogs.showing, "the settings dialog");
    await page.goBack();
    await until(page, (d) => !d.dialogs.showing, "the dialog closed by going back");
    assert.equal(new URL(page.url()).origin, new URL(server.url).origin, "the page stays");
  });

  test("starts offline from the service worker's copy", async () => {
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.reload();  // the worker now controls the page and has the files
    await firstFrame(page);
    await browser.setOffline(true);
    try {
      await page.reload();
      await firstFrame(page);
      const d = await dump(page);
      assert.equal(d.sockets[0].weapon && d.sockets[0].weapon.level, 2);
    } finally {
      await browser.setOffline(false);
    }
  });
});

// The game open in a browser of its own for the tests of one describe: the
// page is `game.page` once they run.
function gameInBrowser(options) {
  const game = { profile: newProfile() };
  before(async () => {
    game.browser = await openBrowser(game.profile.dir, options);
    game.page = game.browser.pages()[0] || await game.browser.newPage();
    await openGame(game.page, server.url);
  });
  after(async () => { await game.browser.close().catch(() => {}); game.profile.remove(); });
  return game;
}

describe("on a phone, with touch", () => {
  const game = gameInBrowser({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true,
                               isMobile: true });
  let page;
  before(() => { page = game.page; });

  test("the canvas is sharp: its pixels are the screen's", async () => {
    const size = await page.evaluate(() => ({ w: Module.canvas.width, h: Module.canvas.height }));
    assert.deepEqual(size, { w: 390 * 3, h: 844 * 3 });
  });

  test("plays the guide's first steps with a finger; a second finger is ignored", async () => {
    const touch = await touchSession(page);
    await touch.tap("@buy");
    await until(page, (d) => pieces(d).length === 1, "the first weapon");
    await touch.tap("@buy");
    await until(page, (d) => pieces(d).length === 2, "the second weapon");
    await touch.drag("@cell:0", "@cell:1", { secondFinger: "@buy" });
    const d = await until(page, (x) => pieces(x).some((p) => p.level === 2), "the merge to level 2");
    assert.equal(pieces(d).length, 1, "the second finger bought nothing");
    await until(page, (x) => x.panels.includes("reveal"), "the new level's reveal");
    await page.waitForTimeout(500);
    await touch.tap("@reveal.close");
    await until(page, (x) => !x.panels.includes("reveal"), "the reveal closed");
    await touch.drag("@cell:1", "@socket:0");
    await until(page, (x) => x.sockets[0].weapon && x.sockets[0].weapon.level === 2, "the weapon in socket 0");
  });

  test("the phone-sized picture", async () => {
    const out = process.env.BREACHLINE_WEB_SHOTS || path.join(site, "..", "shots");
    mkdirSync(out, { recursive: true });
    await until(page, (d) => d.sockets[0].weapon.shooting && d.wall.health < d.wall.fullHealth, "the first shots");
    await page.screenshot({ path: path.join(out, "web-phone.png") });
  });
});

describe("sound and storage, as a browser's own rules have them", () => {
  const game = gameInBrowser();
  let page;
  before(() => { page = game.page; });

  const soundState = () => page.evaluate(() => Module.SDL2 && Module.SDL2.audio && Module.SDL2.audio.scriptProcessorNode
    ? Module.SDL2.audioContext.state : "no sound device");

  test("the sound starts with the first touch", async () => {
    // Headless Chromium lets any page play; a phone's browser holds the sound
    // back until the first gesture, as this does.
    await page.evaluate(() => Module.SDL2.audioContext.suspend());
    assert.equal(await soundState(), "suspended");
    await click(page, "@buy");
    await page.waitForFunction(() => Module.SDL2.audioContext.state === "running");
    await until(page, (d) => pieces(d).length === 1, "the weapon bought");
  });

  test("a refused write gives one message, the game plays on, and the save catches up", async () => {
    // Storage that refuses every write, as a full quota does.
    await page.evaluate(() => {
      window.realPut = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function () { throw new DOMException("The quota has been exceeded.", "QuotaExceededError"); };
    });
    const start = await dump(page);
    await click(page, "@buy");
    await page.waitForFunction(() => /refused to keep the latest progress/.test(document.getElementById("note").textContent)
                                     && getComputedStyle(document.getElementById("note")).display !== "none");
    const bought = await until(page, (d) => pieces(d).length === pieces(start).length + 1, "the weapon bought all the same");
    assert.equal(pieces(bought).length, 2);
    await page.evaluate(() => { IDBObjectStore.prototype.put = window.realPut; });
    await drag(page, "@cell:0", "@cell:1");
    await until(page, (d) => pieces(d).some((p) => p.level === 2), "the merge to level 2");
    await page.waitForFunction(() => getComputedStyle(document.getElementById("note")).display === "none");
    await page.evaluate(() => window.breachline.saved());
    await page.reload();
    await firstFrame(page);
    assert.deepEqual(pieces(await dump(page)).map((p) => p.level), [2], "what was bought and merged is kept");
  });
});
