// The page: reads a battle, shows its forces, fights it in a Web Worker, shows the
// results and charts, saves the battle file and shares the battle by link.
'use strict';

const $ = (id) => document.getElementById(id);
const worker = new Worker('worker.js');
let battleFile = '';
let battleName = 'battle.txt';
let report = null;
let survivalChart = null;
let groupChart = null;
let fightAfterLoad = null;

// A tab-separated table as the core writes it: heading rows start with "Race" or
// "Turns"; a column of words is aligned left, a column of figures right.
function showTable(table, text) {
  table.replaceChildren();
  const rows = text.split('\n').filter((line) => line.length > 0).map((line) => line.split('\t'));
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
  battleFile = state.battleFile;
  showTable($('forces'), state.forces);
  showTable($('results'), state.results);
  report = state.report ? JSON.parse(state.report) : null;
  $('save').disabled = $('share').disabled = $('fight').disabled = !battleFile;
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
  worker.postMessage({ kind: 'load', text });
}

function fight() {
  const battles = Math.floor(Number($('battles').value));
  const seed = Math.floor(Number($('seed').value));
  if (!(battles >= 1) || !(seed >= 0)) {
    showMessages('The number of battles must be 1 or more and the seed 0 or more.');
    return;
  }
  $('progress').max = battles;
  $('progress').value = 0;
  $('progress-text').textContent = '';
  $('fight').disabled = true;
  $('stop').disabled = false;
  worker.postMessage({ kind: 'fight', battles, seed, chunk: 200 });
}

worker.onmessage = (event) => {
  const answer = event.data;
  if (answer.kind === 'loaded') {
    showMessages(answer.messages);
    showState(answer);
    if (fightAfterLoad) {
      $('battles').value = fightAfterLoad.battles;
      $('seed').value = fightAfterLoad.seed;
      fightAfterLoad = null;
      fight();
    }
  } else if (answer.kind === 'progress') {
    $('progress').value = answer.fought;
    $('progress-text').textContent = `${answer.fought} of ${$('progress').max}`;
  } else if (answer.kind === 'fought') {
    $('stop').disabled = true;
    $('fight').disabled = false;
    $('progress').value = answer.fought;
    $('progress-text').textContent = `${answer.fought} battles fought${answer.stopped ? ' (stopped)' : ''}`;
    document.body.dataset.fought = String(answer.fought);
    showState(answer);
  }
};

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
$('stop').addEventListener('click', () => worker.postMessage({ kind: 'stop' }));
$('group-choice').addEventListener('change', drawGroupChart);
$('save').addEventListener('click', () => {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([battleFile], { type: 'text/plain' }));
  link.download = battleName.endsWith('.txt') ? battleName : 'battle.txt';
  link.click();
  URL.revokeObjectURL(link.href);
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
drawCharts();
