// Times 20 000 seeded battles of the example in the web page (headless Chromium, one
// worker and one per core) against native skirma-cli on one thread and on every core,
// side by side in one run, the median of five of each. A page fights twice: its
// first Fight runs while the browser is still optimising the module.
//
// node bench/web_timing.mjs SITE SKIRMA_CLI EXAMPLE NODE_MODULES_PARENT

import { execFileSync } from 'node:child_process';
import os from 'node:os';

import { launchChromium, serveSite } from '../tests/pagesite.mjs';

const [site, cli, example, modules] = process.argv.slice(2);
const battles = 20000;
const rounds = 5;

const served = await serveSite(site);
const url = served.url;
const browser = await launchChromium(modules);

// Seconds from Fight to the figures shown, the first time and again.
async function page(cores) {
  const context = await browser.newContext();
  await context.addInitScript((n) => Object.defineProperty(navigator, 'hardwareConcurrency', { get: () => n }), cores);
  const tab = await context.newPage();
  await tab.goto(url);
  await tab.click('#example');
  await tab.waitForSelector('#forces tr:nth-child(2)');
  await tab.fill('#battles', String(battles));
  await tab.fill('#seed', '5');
  // Timed in the page, from the click on Fight to the tables and charts drawn.
  const fight = () =>
    tab.evaluate(
      (n) =>
        new Promise((resolve) => {
          const start = performance.now();
          delete document.body.dataset.fought;
          new MutationObserver((_, observer) => {
            if (document.body.dataset.fought !== String(n)) return;
            observer.disconnect();
            resolve((performance.now() - start) / 1000);
          }).observe(document.body, { attributes: true });
          document.getElementById('fight').click();
        }),
      battles);
  const first = await fight();
  const again = await fight();
  await context.close();
  return { first, again };
}

function native(threads) {
  const start = performance.now();
  execFileSync(cli, [example, '--seed', '5', '--threads', String(threads), '--fight', String(battles), '--report', '/dev/null']);
  return (performance.now() - start) / 1000;
}

const cores = os.availableParallelism ? os.availableParallelism() : os.cpus().length;
const times = { page1: [], pageAll: [], again1: [], againAll: [], native1: [], nativeAll: [] };
for (let round = 0; round < rounds; ++round) {
  const one = await page(1);
  const all = await page(cores);
  times.page1.push(one.first);
  times.pageAll.push(all.first);
  times.again1.push(one.again);
  times.againAll.push(all.again);
  times.native1.push(native(1));
  times.nativeAll.push(native(0));
}
const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];
const m = Object.fromEntries(Object.entries(times).map(([key, values]) => [key, median(values)]));
console.log(`${battles} battles of the example, seed 5, ${cores} cores, median of ${rounds}`);
console.log(`| | one core | ${cores} cores |`);
console.log('|---|---|---|');
console.log(`| native skirma-cli (whole run, s) | ${m.native1.toFixed(3)} | ${m.nativeAll.toFixed(3)} |`);
console.log(`| web page, first Fight to figures (s) | ${m.page1.toFixed(3)} | ${m.pageAll.toFixed(3)} |`);
console.log(`| web page, the same Fight again (s) | ${m.again1.toFixed(3)} | ${m.againAll.toFixed(3)} |`);
console.log(`| first Fight / native | ${(m.page1 / m.native1).toFixed(2)} | ${(m.pageAll / m.nativeAll).toFixed(2)} |`);
console.log(`| Fight again / native | ${(m.again1 / m.native1).toFixed(2)} | ${(m.againAll / m.nativeAll).toFixed(2)} |`);
await browser.close();
served.close();
