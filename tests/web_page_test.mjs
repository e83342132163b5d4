// The web page in headless Chromium: the example opened, 1000 seeded battles fought,
// the figures shown and the battle file saved against skirma-cli's for the same
// battles; a share link opened in a fresh page gives the same figures; pasted tables,
// a dropped file and Stop. Screenshots go to the folder given.
//
// node web_page_test.mjs SITE SKIRMA_CLI EXAMPLES CORPUS SCREENSHOTS NODE_MODULES_PARENT

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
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

async function downloaded(page, button) {
  const download = page.waitForEvent('download');
  await page.click(button);
  return fs.readFileSync(await (await download).path());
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
  await page.waitForURL(/#battle=/);
  shared = page.url();
  assert.match(shared, /#battle=.*&seed=7&battles=1000$/);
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

await check('a share link shows the same battle and figures', async () => {
  const page = await newPage(shared);
  await page.waitForSelector('body[data-fought="1000"]', { timeout: 120000 });
  assert.deepEqual(await table(page, '#results'), shownResults);
  await page.close();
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
    const bytes = [...fs.readFileSync(path.join(corpus, name))];
    await page.evaluate(([content, fileName]) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([new Uint8Array(content)], fileName, { type: 'text/plain' }));
      document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }, [bytes, name]);
    await page.waitForFunction((fileName) => document.getElementById('battle-name').textContent === fileName, name);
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

await browser.close();
served.close();
if (failures.length > 0) {
  console.log(`${failures.length} failed: ${failures.join('; ')}`);
  process.exit(1);
}
