// The page: reads a battle, shows its forces, fights it in Web Workers (one per core,
// each fighting shares of the seeded run, their reports added up exactly), shows the
// results and charts, saves the battle file and shares the battle by link.
'use strict';

const $ = (id) => document.getElementById(id);
const workers = Array.from({ length: Math.max(1, Math.min(navigator.hardwareConcurrency || 1, 32)) },
  () => new Worker('worker.js'));
let battleFile = '';
let run = null; // the batch being fought: its battles, seed, next share and the shares' reports
let fought = { battles: 0, seed: 1 }; // what the results shown describe
let battleName = 'battle.txt';
let report = null;
let reportText = '';
let survivalChart = null;
let groupChart = null;
let fightAfterLoad = null;

// A table as rows of cells: heading rows start with "Race" or "Turns"; a column of
// words is aligned left, a column of figures right.
function showTable(table, rows) {
  table.replaceChildren();
  const heading = (cells) => cells[0] === 'Race' || cells[0] === 'Turns';
  const words = new Set();
  for (const cells of rows.filter((cells) => !heading(cells)))
    cells.forEach((cell, column) => {
      if (column === 0 || (Number.isNaN(Number(cell)) && cell !== 'n/a')) words.add(column);
    });
  for (const cells of rows) {
    const row = table.insertRow();
    cells.forEach((text, column) => {
      const cell = document.createElement(heading(cells) ? 'th' : 'td');
      cell.textContent = text;
      if (words.has(column)) cell.className = 'text';
      if (heading(cells)) cell.scope = 'col';
      row.appendChild(cell);
    });
  }
}

function showMessages(text) {
  $('messages').textContent = text;
}

function showState(state) {
  showTable($('forces'), state.forces);
  showTable($('results'), state.results);
  report = state.report;
  reportText = state.text || '';
  $('save').disabled = $('share').disabled = $('fight').disabled = !battleFile;
  $('save-report').disabled = !reportText;
  document.querySelector('.charts').hidden = !(report && report.battles > 0);
  drawCharts();
}

function drawCharts() {
  const races = report && report.battles > 0 ? report.races : [];
  const survival = {
    type: 'bar',
    data: {
      labels: races.map((race) => race.name),
      datasets: [
        { label: 'Survival', data: races.map((race) => 100 * race.survival.probability), backgroundColor: '#3b7dd8' },
        {
          label: '95 % interval',
          data: races.map((race) => [100 * race.survival.low, 100 * race.survival.high]),
          backgroundColor: '#9bbce8',
        },
      ],
    },
    options: {
      animation: false,
      plugins: { title: { display: true, text: 'Survival of each race' } },
      scales: { x: { title: { display: true, text: 'Race' } }, y: { min: 0, max: 100, title: { display: true, text: 'Battles with ships left (%)' } } },
    },
  };
  if (survivalChart) survivalChart.destroy();
  survivalChart = new Chart($('survival-chart'), survival);

  const choice = $('group-choice');
  const chosen = choice.value;
  choice.replaceChildren();
  for (const race of races)
    race.groups.forEach((group, index) => {
      const option = new Option(`${race.name} ${group.number}: ${group.ships} ${group.design}`, `${race.name}/${index}`);
      choice.add(option);
    });
  if ([...choice.options].some((option) => option.value === chosen)) choice.value = chosen;
  drawGroupChart();
}

function drawGroupChart() {
  const [raceName, index] = $('group-choice').value.split('/');
  const race = report && report.races.find((r) => r.name === raceName);
  const group = race && race.groups[Number(index)];
  const counts = new Map((group ? group.distribution : []).map((entry) => [entry.value, entry.count]));
  const ships = group ? group.ships : 0;
  const labels = Array.from({ length: ships + 1 }, (_, value) => value);
  const config = {
    type: 'bar',
    data: { labels, datasets: [{ label: 'Battles', data: labels.map((value) => counts.get(value) || 0), backgroundColor: '#d8813b' }] },
    options: {
      animation: false,
      plugins: { title: { display: true, text: group ? `Ships left of ${raceName} ${group.design}` : 'Ships left of a group' } },
      scales: { x: { title: { display: true, text: 'Ships left' } }, y: { beginAtZero: true, title: { display: true, text: 'Battles' } } },
    },
  };
  if (groupChart) groupChart.destroy();
  groupChart = new Chart($('group-chart'), config);
}

function load(text, name) {
  battleName = name || 'battle.txt';
  $('battle-name').textContent = battleName;
  battleFile = '';
  for (const worker of workers) worker.postMessage({ kind: 'load', text });
}

function fight() {
  const battles = Math.floor(Number($('battles').value));
  const seed = Math.floor(Number($('seed').value));
  if (!(battles >= 1 && battles <= 100000000) || !(seed >= 0 && seed <= Number.MAX_SAFE_INTEGER)) {
    showMessages('The number of battles must be from 1 to 100000000 and the seed a whole number from 0.');
    return;
  }
  showMessages('');
  // Shares small enough that a stop comes soon and every worker gets several.
  const share = Math.max(50, Math.min(20000, Math.ceil(battles / (4 * workers.length))));
  run = { battles, seed, share, next: 0, busy: 0, fought: 0, stopping: false, reports: [], workers: 0 };
  $('progress').max = battles;
  $('progress').value = 0;
  $('progress-text').textContent = '';
  $('fight').disabled = true;
  $('stop').disabled = false;
  delete document.body.dataset.fought;
  for (const worker of workers) handOut(worker);
}

// The next share of the run to a worker that is free. Shares go out in order and every
// share handed out is finished, so the battles fought are always 0 .. n-1.
function handOut(worker) {
  if (run.stopping || run.next >= run.battles) {
    if (run.busy === 0) finishRun();
    return;
  }
  const count = Math.min(run.share, run.battles - run.next);
  worker.postMessage({ kind: 'share', first: run.next, count, seed: run.seed });
  if (!worker.fighting) ++run.workers;
  worker.fighting = true;
  run.next += count;
  ++run.busy;
}

function finishRun() {
  const reports = run.reports.sort((a, b) => a.first - b.first).map((share) => share.report);
  fought = { battles: run.fought, seed: run.seed, stopped: run.stopping, workers: run.workers };
  for (const worker of workers) worker.fighting = false;
  run = null;
  workers[0].postMessage({ kind: 'merge', reports });
}

workers.forEach((worker, index) => {
  // A worker that fails (out of memory, say) ends the batch with a message, not a page
  // that waits for it for ever.
  worker.onerror = (event) => {
    run = null;
    $('stop').disabled = true;
    $('fight').disabled = !battleFile;
    showMessages(`The battle could not be fought: ${event.message || 'the page ran out of memory'}.`);
  };
  worker.onmessage = (event) => {
    const answer = event.data;
    if (answer.kind === 'loaded' && index === 0) {
      showMessages(answer.messages);
      battleFile = answer.battleFile;
      fought = { battles: 0, seed: 1 };
      showState(answer);
      if (fightAfterLoad) {
        $('battles').value = fightAfterLoad.battles;
        $('seed').value = fightAfterLoad.seed;
        fightAfterLoad = null;
        fight();
      }
    } else if (answer.kind === 'share') {
      --run.busy;
      run.fought += answer.fought;
      run.reports.push({ first: answer.first, report: answer.report });
      $('progress').value = run.fought;
      $('progress-text').textContent = `${run.fought} of ${run.battles}`;
      handOut(worker);
    } else if (answer.kind === 'merged') {
      $('stop').disabled = true;
      $('fight').disabled = false;
      if (answer.error) {
        showMessages(`The workers' results do not add up: ${answer.error}`);
        return;
      }
      $('progress').value = fought.battles;
      const cores = fought.workers === 1 ? 'one core' : `${fought.workers} cores`;
      $('progress-text').textContent = `${fought.battles} battles fought on ${cores}${fought.stopped ? ' (stopped)' : ''}`;
      showState(answer);
      document.body.dataset.fought = String(fought.battles);
    } else if (answer.kind === 'battle-file') {
      showMessages('');
      download(answer.text);
    }
  };
});

function download(text, name = battleName.endsWith('.txt') ? battleName : 'battle.txt') {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 0);
}

// Sharing: the battle file deflated into the fragment, with the seed and the number of
// battles, so that the link shows the same battle and fights the same battles.
async function deflated(text) {
  const stream = new Blob([text]).stream().pipeThrough(new CompressionStream('deflate-raw'));
  const bytes = new Uint8Array(await new Response(stream).arrayBuffer());
  let binary = '';
  for (const byte of bytes) binary += String.fromCharCode(byte);
  return btoa(binary).replaceAll('+', '-').replaceAll('/', '_').replace(/=+$/, '');
}

async function inflated(base64) {
  const binary = atob(base64.replaceAll('-', '+').replaceAll('_', '/'));
  const bytes = Uint8Array.from(binary, (c) => c.charCodeAt(0));
  const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
  return new Response(stream).text();
}

async function shareLink() {
  const fragment = new URLSearchParams({ battle: await deflated(battleFile), seed: $('seed').value, battles: $('battles').value });
  return `${location.origin}${location.pathname}#${fragment}`;
}

async function openFragment() {
  const fragment = new URLSearchParams(location.hash.slice(1));
  if (!fragment.has('battle')) return false;
  try {
    const text = await inflated(fragment.get('battle'));
    if (fragment.has('battles')) fightAfterLoad = { battles: fragment.get('battles'), seed: fragment.get('seed') || '1' };
    load(text, 'shared battle');
  } catch (error) {
    showMessages(`The link holds no battle that can be read (${error.message}).`);
  }
  return true;
}

function readFile(file) {
  const reader = new FileReader();
  reader.onload = () => load(reader.result, file.name);
  reader.onerror = () => showMessages(`${file.name} could not be read.`);
  reader.readAsText(file);
}

$('open').addEventListener('change', (event) => {
  if (event.target.files.length > 0) readFile(event.target.files[0]);
  event.target.value = '';
});
$('example').addEventListener('click', async () => {
  const response = await fetch('skirmish.txt');
  load(await response.text(), 'skirmish.txt');
});
$('paste-toggle').addEventListener('click', () => {
  const section = $('paste');
  section.hidden = !section.hidden;
  $('paste-toggle').setAttribute('aria-expanded', String(!section.hidden));
  if (!section.hidden) $('paste-text').focus();
});
$('paste-load').addEventListener('click', () => load($('paste-text').value, 'pasted tables'));
$('fight').addEventListener('click', fight);
$('stop').addEventListener('click', () => {
  if (run) run.stopping = true;
});
$('group-choice').addEventListener('change', drawGroupChart);
$('save-report').addEventListener('click', () => download(reportText, battleName.replace(/\.txt$/, '') + '-report.json'));
// The battle file with the results shown: one worker fights the same battles alone,
// since the results of a battle file are not made of shares.
$('save').addEventListener('click', () => {
  if (fought.battles > 0) showMessages(`Writing the results of ${fought.battles} battles…`);
  workers[0].postMessage({ kind: 'battle-file', battles: fought.battles, seed: fought.seed });
});
$('share').addEventListener('click', async () => {
  const link = await shareLink();
  history.replaceState(null, '', link);
  try {
    await navigator.clipboard.writeText(link);
    showMessages('The link to this battle is copied, and in the address bar.');
  } catch {
    showMessages('The link to this battle is in the address bar.');
  }
});
const drop = document.body;
drop.addEventListener('dragover', (event) => {
  event.preventDefault();
  $('drop').classList.add('dragging');
});
drop.addEventListener('dragleave', () => $('drop').classList.remove('dragging'));
drop.addEventListener('drop', (event) => {
  event.preventDefault();
  $('drop').classList.remove('dragging');
  if (event.dataTransfer.files.length > 0) readFile(event.dataTransfer.files[0]);
});

openFragment();
