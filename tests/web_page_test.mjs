// The web page in headless Chromium: the example opened, 1000 seeded battles fought,
// the figures shown and the battle file saved against skirma-cli's for the same
// battles; a share link opened in a fresh page gives the same figures and names; pasted
// tables, a dropped file, messages and Stop; a battle of 500 groups whose long battles
// show their progress and stop at once; the page offline after one visit. Screenshots go
// to the folder given.
//
// node web_page_test.mjs SITE SKIRMA_CLI EXAMPLES CORPUS SCREENSHOTS NODE_MODULES_PARENT

import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { launchChromium, serveSite } from './pagesite.mjs';

const [site, cli, examples, corpus, screenshots, modules] = process.argv.slice(2);

const served = await serveSite(site);
const url = served.url;
const browser = await launchChromium(modules);
const failures = [];
const check = async (name, body) => {
  try {
    await body();
    console.log(`ok: ${name}`);
  } catch (error) {
    console.log(`FAILED: ${name}\n${error.stack}`);
    failures.push(name);
  }
};

async function newPage(address = url) {
  const page = await browser.newPage({ viewport: { width: 1400, height: 1000 }, acceptDownloads: true });
  page.on('pageerror', (error) => failures.push(`page error: ${error.message}`));
  await page.goto(address);
  return page;
}

const table = (page, id) => page.$eval(id, (t) => [...t.rows].map((row) => [...row.cells].map((cell) => cell.textContent)));

async function fight(page, battles, seed) {
  await page.fill('#battles', String(battles));
  await page.fill('#seed', String(seed));
  await page.click('#fight');
  await page.waitForSelector(`body[data-fought="${battles}"]`, { timeout: 120000 });
}

async function downloaded(page, button, name) {
  const download = page.waitForEvent('download');
  await page.click(button);
  if (name !== undefined) assert.equal((await download).suggestedFilename(), name);
  return fs.readFileSync(await (await download).path());
}

// A file dropped on the page, as a player drops it.
async function drop(page, bytes, name) {
  await page.evaluate(([content, fileName]) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array(content)], fileName, { type: 'text/plain' }));
    document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, [[...bytes], name]);
  await page.waitForFunction((fileName) => document.getElementById('battle-name').textContent === fileName, name);
}

const cliBytes = (...args) => execFileSync(cli, args, { maxBuffer: 1 << 26, stdio: ['ignore', 'pipe', 'ignore'] });
const cliText = (...args) => cliBytes(...args).toString('utf8');

let shared = '';
let shownResults = null;
await check('1000 battles of the example show and save what skirma-cli --seed gives', async () => {
  const page = await newPage();
  await page.click('#example');
  await page.waitForSelector('#forces tr:nth-child(2)');
  await page.screenshot({ path: path.join(screenshots, 'web-forces.png'), fullPage: true });
  await fight(page, 1000, 7);
  const example = path.join(examples, 'skirmish.txt');
  const report = JSON.parse(cliText(example, '--seed', '7', '--fight', '1000', '--report', '-'));
  const forces = await table(page, '#forces');
  const groups = report.races.flatMap((race) => race.groups.map((group) => ({ race: race.name, ...group })));
  assert.equal(forces.length, 1 + groups.length);
  groups.forEach((group, i) => {
    const [race, ships, design, , , , , , left, average, minimum, maximum, deviation] = forces[1 + i];
    assert.deepEqual(
      [race, Number(ships), design, Number(left), Number(minimum), Number(maximum)],
      [group.race, group.ships, group.design, group.left, group.minimum, group.maximum]);
    // Shown to three decimals.
    for (const [shown, value] of [[average, group.average], [deviation, group.deviation]])
      assert.ok(/^\d+\.\d{3}$/.test(shown) && Math.abs(Number(shown) - value) <= 0.0005, `${shown} against ${value}`);
  });
  shownResults = await table(page, '#results');
  const races = shownResults.filter((row) => report.races.some((race) => race.name === row[0]));
  assert.deepEqual(races.map((row) => [row[0], Number(row[1])]), report.races.map((race) => [race.name, race.survivedBattles]));
  assert.equal(shownResults[1][2], String(report.lengths.shortest));
  assert.equal(shownResults[1][3], String(report.lengths.longest));

  // The workers' shares add up to the bytes of one run.
  const cores = await page.evaluate(() => navigator.hardwareConcurrency);
  assert.match(await page.textContent('#progress-text'), cores > 1 ? /on \d+ cores/ : /on one core/);
  assert.deepEqual(await downloaded(page, '#save-report'), cliBytes(example, '--seed', '7', '--fight', '1000', '--report', '-'));
  assert.deepEqual(await downloaded(page, '#save'), cliBytes(example, '--seed', '7', '--fight', '1000', '--save', '-'));
  await page.screenshot({ path: path.join(screenshots, 'web-results.png'), fullPage: true });

  await page.click('#share');
  await page.waitForURL(/#name=.*&battle=/);
  shared = page.url();
  assert.match(shared, /#name=skirmish\.txt&battle=.*&seed=7&battles=1000$/);
  await page.close();
});

// The example with Zorg's Fighters from 0 to 40 ships by the step chosen, and seed 3.
async function exampleSweptByFighters(step) {
  const page = await newPage();
  await page.click('#example');
  await page.waitForSelector('#forces tr:nth-child(2)');
  await page.click('#sweep-section summary');
  await page.selectOption('#sweep-group', 'Zorg/0');
  await page.selectOption('#sweep-field', 'ships');
  await page.fill('#sweep-from', '0');
  await page.fill('#sweep-to', '40');
  await page.fill('#sweep-step', String(step));
  await page.fill('#seed', '3');
  return page;
}

await check('a sweep shows the survival that skirma-cli --sweep gives for each value', async () => {
  const page = await exampleSweptByFighters(10);
  await page.fill('#sweep-battles', '100');
  await page.click('#sweep-run');
  await page.waitForSelector('body[data-swept="5"]', { timeout: 120000 });
  const example = path.join(examples, 'skirmish.txt');
  const report = JSON.parse(cliText(example, '--seed', '3', '--sweep', 'Zorg/1/ships=0..40:10', '--fight', '100', '--report', '-'));
  const percent = (value) => (100 * value).toFixed(1);
  const expected = [['Race', ...report.points.map((point) => String(point.value))],
    ...report.points[0].races.map((race, r) => [race.name, ...report.points.map((point) => {
      const s = point.races[r].survival;
      return `${percent(s.probability)} (${percent(s.low)}–${percent(s.high)})`;
    })])];
  assert.deepEqual(await table(page, '#sweep-table'), expected);
  await page.screenshot({ path: path.join(screenshots, 'web-sweep.png'), fullPage: true });
  await page.close();
});

await check('a goal search gives the answer of skirma-cli --find', async () => {
  const page = await exampleSweptByFighters(1);
  await page.click('#goal-section summary');
  await page.selectOption('#goal-race', '1');
  await page.selectOption('#goal-kind', 'destroyed');
  await page.fill('#goal-threshold', '95');
  await page.fill('#goal-cap', '20000');
  await page.click('#goal-run');
  await page.waitForSelector('body[data-goal]', { timeout: 120000 });
  const answer = cliText(path.join(examples, 'skirmish.txt'), '--seed', '3', '--find', 'Zorg/1/ships=0..40', '--goal',
    'Xan destroyed >= 95%', '--fight', '20000');
  assert.equal(await page.textContent('#goal-answer'), answer.trim());
  await page.screenshot({ path: path.join(screenshots, 'web-goal.png'), fullPage: true });
  await page.close();
});

await check('a share link shows the same battle and figures, its downloads named after the battle', async () => {
  const page = await newPage(shared);
  await page.waitForSelector('body[data-fought="1000"]', { timeout: 120000 });
  assert.deepEqual(await table(page, '#results'), shownResults);
  await downloaded(page, '#save', 'skirmish.txt');
  await downloaded(page, '#save-report', 'skirmish-report.json');
  await page.close();

  // A link cut short when it was copied.
  const cut = await newPage(shared.slice(0, shared.indexOf('&seed=') - 40));
  await cut.waitForFunction(() => document.getElementById('messages').textContent !== '');
  assert.match(await cut.textContent('#messages'), /^The link is incomplete/);
  await cut.close();
});

await check('pasted tables of a turn report and a dropped file are read', async () => {
  const page = await newPage();
  await page.click('#paste-toggle');
  await page.fill('#paste-text', fs.readFileSync(path.join(corpus, 'pasted-report.txt'), 'utf8'));
  await page.click('#paste-load');
  await page.waitForSelector('#forces tr:nth-child(2)');
  const pasted = cliBytes(path.join(corpus, 'pasted-report.txt'), '--save', '-');
  assert.deepEqual(await downloaded(page, '#save'), pasted);

  // Dropped files are read byte for byte: names with NUL and bytes that are not UTF-8.
  for (const name of ['many-races.txt', 'names-with-nul.txt']) {
    await drop(page, fs.readFileSync(path.join(corpus, name)), name);
    await page.waitForFunction((count) => document.querySelectorAll('#forces tr').length === count,
      cliText(path.join(corpus, name), '--report-csv', '-').trim().split('\n').length);
    assert.deepEqual(await downloaded(page, '#save'), cliBytes(path.join(corpus, name), '--save', '-'), name);
  }
  await page.close();
});

await check('Stop ends a long batch between battles', async () => {
  const page = await newPage();
  await page.click('#example');
  await page.waitForSelector('#forces tr:nth-child(2)');
  await page.fill('#battles', '100000000');
  await page.click('#fight');
  await page.waitForFunction(() => Number(document.getElementById('progress').value) > 0);
  await page.click('#stop');
  await page.waitForSelector('body[data-fought]', { timeout: 60000 });
  const fought = Number(await page.getAttribute('body', 'data-fought'));
  assert.ok(fought > 0 && fought < 100000000, `${fought} battles`);
  assert.match(await page.textContent('#progress-text'), /stopped/);
  await page.close();
});

await check('messages name the file read; an empty battle cannot be fought; a blank page shows no charts', async () => {
  const page = await newPage();
  assert.equal(await page.isVisible('#group-choice'), false);
  // A group of a design that the file does not hold, in a file of the player's.
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'skirma-web-'));
  const fleet = fs.readFileSync(path.join(examples, 'skirmish.txt'), 'utf8').replace('  20  Fighter ', '  20  Fightr  ');
  fs.writeFileSync(path.join(folder, 'my-fleet.txt'), fleet);
  const said = spawnSync(path.resolve(cli), ['my-fleet.txt', '--report-csv', os.devNull], { cwd: folder, encoding: 'utf8' }).stderr;
  fs.rmSync(folder, { recursive: true });
  await drop(page, Buffer.from(fleet), 'my-fleet.txt');
  await page.waitForFunction(() => document.getElementById('messages').textContent !== '');
  assert.match(said, /^skirma-cli: my-fleet\.txt: File my-fleet\.txt, line \d+: /);
  // The page shows the lines of a message as lines.
  const words = (text) => text.trim().replace(/\s+/g, ' ');
  assert.equal(words(await page.textContent('#messages')), words(said.replace('skirma-cli: my-fleet.txt: ', '')));

  await drop(page, Buffer.from('\t\tAt War\n\nZorg War Xan\nXan War Zorg\n'), 'no-groups.txt');
  await page.waitForFunction(() => !document.getElementById('save').disabled);
  assert.equal(await page.$$eval('#forces tr', (rows) => rows.length), 1);
  for (const button of ['#fight', '#sweep-run', '#goal-run']) assert.equal(await page.isDisabled(button), true, button);
  await page.close();
});

// Five races of 100 groups at war with each other, about 15 000 ships whose shields hold
// most shots: battles of thousands of rounds.
function fiveHundredGroups() {
  let state = 500;
  const pick = (low, high) => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return low + (state % (high - low + 1));
  };
  const races = ['R0', 'R1', 'R2', 'R3', 'R4'];
  const lines = ['\t\tFive hundred groups', '', '\t\tAt War', ''];
  for (const a of races) for (const b of races) if (a !== b) lines.push(`${a} War ${b}`);
  for (const race of races) {
    lines.push('', `${race} Ship Types`, 'N D A W S C');
    for (let d = 0; d < 6; ++d)
      lines.push(`D${d} ${pick(10, 100) / 10} ${d % 5} ${d % 5 === 0 ? 0 : pick(10, 40) / 10} ${pick(60, 140) / 10} 0`);
  }
  const levels = [1, 1.2, 1.5, 1.8, 2.1];
  for (const race of races) {
    lines.push('', `\t\t${race} Groups`, '# T D W S C T Q');
    for (let g = 0; g < 100; ++g) lines.push(`${pick(1, 60)} D${pick(0, 5)} 1 ${levels[pick(0, 4)]} ${levels[pick(0, 4)]} 1 - 0`);
  }
  return `${lines.join('\n')}\n`;
}

await check('a battle of 500 groups shows its progress every second and stops at once, keeping a prefix', async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'skirma-web-'));
  const file = path.join(folder, 'five-hundred.txt');
  fs.writeFileSync(file, fiveHundredGroups());
  const page = await newPage();
  await drop(page, fs.readFileSync(file), 'five-hundred.txt');
  await page.waitForSelector('#forces tr:nth-child(501)');

  // The first batch of a fresh page against the same batch again.
  const cores = await page.evaluate(() => navigator.hardwareConcurrency);
  const seconds = [];
  for (let batch = 0; batch < 2; ++batch) {
    const start = Date.now();
    await fight(page, 4 * cores, 5);
    seconds.push((Date.now() - start) / 1000);
  }
  console.log(`${4 * cores} battles of 500 groups on ${cores} cores: the first batch ${seconds[0]} s, the second ` +
    `${seconds[1]} s (${(seconds[0] / seconds[1]).toFixed(2)} times as long)`);

  await page.fill('#battles', '100000');
  await page.fill('#seed', '9');
  await page.click('#fight');
  const start = Date.now();
  const moved = [];
  let shown = await page.textContent('#progress-text');
  while (Date.now() - start < 3000) {
    await page.waitForTimeout(50);
    const now = await page.textContent('#progress-text');
    if (now !== shown) moved.push(Date.now() - start);
    shown = now;
  }
  const gaps = moved.map((at, i) => at - (i > 0 ? moved[i - 1] : 0)).concat(Date.now() - start - moved.at(-1));
  assert.ok(gaps.length > 1 && Math.max(...gaps) <= 1000, `the progress moved at ${moved.join(', ')} ms: ${shown}`);
  // Stopped when each worker has fought a few battles: the first is among them.
  await page.waitForFunction((battles) => Number(document.getElementById('progress').value) >= battles, 2 * cores,
    { timeout: 60000 });

  // Timed in the page, from the press to the results shown.
  await page.evaluate(() => {
    window.stopTimes = {};
    document.getElementById('stop').addEventListener('click', () => {
      window.stopTimes.pressed = performance.now();
    }, { capture: true });
    new MutationObserver(() => {
      window.stopTimes.shown ??= document.body.dataset.fought === undefined ? undefined : performance.now();
    }).observe(document.body, { attributes: true });
  });
  await page.click('#stop');
  assert.equal(await page.isDisabled('#stop'), true);
  assert.match(await page.textContent('#progress-text'), /stopping/);
  await page.waitForSelector('body[data-fought]', { timeout: 5000 });
  const times = await page.evaluate(() => window.stopTimes);
  const idle = times.shown - times.pressed;
  assert.ok(idle <= 1000, `idle after ${idle} ms`);
  console.log(`stopped: the results shown ${Math.round(idle)} ms after Stop was pressed`);
  assert.equal(await page.isDisabled('#fight'), false);
  const kept = Number(await page.getAttribute('body', 'data-fought'));
  assert.ok(kept > 0, `${kept} battles kept`);
  assert.match(await page.textContent('#progress-text'), new RegExp(`^${kept} battles fought .*\\(stopped\\)$`));
  // skirma-cli built for node (the same as the native one, WebAssembly.SameAsNative holds):
  // an optimised build, where the tests' native one may recount its tables every round.
  const report = path.join(folder, 'report.json');
  const saved = path.join(folder, 'saved.txt');
  execFileSync(process.execPath, [path.join(site, '..', 'cli', 'skirma-cli.js'), file, '--seed', '9', '--battles',
    `0..${kept}`, '--report', report, '--save', saved]);
  assert.deepEqual(await downloaded(page, '#save-report'), fs.readFileSync(report));
  assert.deepEqual(await downloaded(page, '#save'), fs.readFileSync(saved));
  await page.close();
  fs.rmSync(folder, { recursive: true });
});

await check('after one visit the page works offline: reloaded without a network, it fights the example', async () => {
  const host = await serveSite(site);
  const page = await newPage(host.url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  host.close();
  await page.context().setOffline(true);
  await page.reload();
  await page.click('#example');
  await page.waitForSelector('#forces tr:nth-child(2)');
  await fight(page, 500, 2);
  assert.deepEqual(await downloaded(page, '#save-report'),
    cliBytes(path.join(examples, 'skirmish.txt'), '--seed', '2', '--fight', '500', '--report', '-'));
  await page.setViewportSize({ width: 390, height: 844 });
  await page.screenshot({ path: path.join(screenshots, 'web-phone.png'), fullPage: true });
  await page.close();
});

await browser.close();
served.close();
if (failures.length > 0) {
  console.log(`${failures.length} failed: ${failures.join('; ')}`);
  process.exit(1);
}
