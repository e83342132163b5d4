// The page: reads a battle, shows its forces, fights it in Web Workers (one per core,
// each fighting shares of the seeded run, their reports added up exactly), shows the
// results and charts, saves the battle file and shares the battle by link.
'use strict';

const $ = (id) => document.getElementById(id);
// The core compiled once for every worker, so that the browser optimises its code once
// and every worker fights with the optimised code as soon as there is any.
const compiled = (async () => {
  try {
    return await WebAssembly.compileStreaming(fetch('skirma-web.wasm'));
  } catch {
    // A host that serves the module with another type than application/wasm.
  }
  try {
    return await WebAssembly.compile(await (await fetch('skirma-web.wasm')).arrayBuffer());
  } catch {
    return null; // each worker then compiles the module alone
  }
})();
// The workers that fight the shares of a batch, and one that does not: it shows the
// battle read, adds up the shares, holds their sum for the battle file and searches
// goals, so that it is free the moment a batch ends or is stopped.
const workers = [];
let holder = null;
const ended = []; // the places of the workers ended by a stop
let battleFile = null; // the bytes of the battle file read, without results
let battleHasGroups = false;
let loaded = null; // the bytes and name of the battle read, for a worker started anew
let run = null; // the batch being fought: its battles, seed, next share and every share handed out
let fought = { battles: 0, seed: 1 }; // what the results shown describe
let sweep = null; // the sweep being fought: its group, field, values, next value and points
let sweepChart = null;
let goal = null; // the goal search being fought
let goalChart = null;
let battleName = 'battle.txt';
// After a stop, a worker still in a battle is ended after this long, so that the page is
// idle at once however long a battle lasts.
const stopGraceMs = 150;
const shareMs = 1000;
const warmUpMs = 1500;
let report = null;
let reportText = '';
let survivalChart = null;
let groupChart = null;
let fightAfterLoad = null;

// A table as rows of cells: heading rows start with "Race", "Turns" or "Value"; a column of
// words is aligned left, a column of figures right.
function showTable(table, rows) {
  table.replaceChildren();
  const heading = (cells) => ['Race', 'Turns', 'Value'].includes(cells[0]);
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
  battleHasGroups = Boolean(report && report.races.some((race) => race.groups.length > 0));
  $('save').disabled = $('share').disabled = !battleFile;
  $('save-report').disabled = !reportText;
  $('fight-charts').hidden = !(report && report.battles > 0);
  busy(false);
  drawCharts();
  chooseGroups($('sweep-group'));
  chooseGroups($('goal-group'));
  const races = $('goal-race');
  const chosen = races.value;
  races.replaceChildren(...(report ? report.races : []).map((race, index) => new Option(race.name, String(index))));
  if ([...races.options].some((option) => option.value === chosen)) races.value = chosen;
}

// The groups of the battle as choices, RACE/INDEX, keeping the one chosen.
function chooseGroups(choice) {
  const chosen = choice.value;
  choice.replaceChildren();
  for (const race of report ? report.races : [])
    race.groups.forEach((group, index) => choice.add(new Option(`${race.name} ${group.number}: ${group.design}`, `${race.name}/${index}`)));
  if ([...choice.options].some((option) => option.value === chosen)) choice.value = chosen;
}

// While battles are fought, nothing else starts and the battle file waits for their sum.
function busy(running) {
  $('fight').disabled = $('sweep-run').disabled = $('goal-run').disabled = running || !battleFile || !battleHasGroups;
  $('save').disabled = running || !battleFile;
  $('stop').disabled = !running;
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
          // Many battles make the interval narrow: it is drawn at least a few pixels high,
          // darker than the bar beside it.
          label: '95 % interval',
          data: races.map((race) => [100 * race.survival.low, 100 * race.survival.high]),
          backgroundColor: '#1f4f94',
          minBarLength: 4,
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

  chooseGroups($('group-choice'));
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

// Reads the bytes of a battle file (or of pasted tables) in every worker, under the name
// of the user's file so that the messages name it.
function load(bytes, name) {
  battleName = name || 'battle.txt';
  $('battle-name').textContent = battleName;
  battleFile = null;
  busy(false);
  loaded = { bytes, name: battleName };
  holder.postMessage({ kind: 'load', bytes, name: battleName });
  for (const worker of workers) worker.postMessage({ kind: 'load', bytes, name: battleName, quiet: true });
}

function fight() {
  const battles = Math.floor(Number($('battles').value));
  const seed = Math.floor(Number($('seed').value));
  if (!(battles >= 1 && battles <= 100000000) || !(seed >= 0 && seed <= Number.MAX_SAFE_INTEGER)) {
    showMessages('The number of battles must be from 1 to 100000000 and the seed a whole number from 0.');
    return;
  }
  showMessages('');
  // Shares small enough that every worker gets several; they are fought in slices, so a
  // share of long battles is seen to go on and stops at once.
  const share = Math.max(1, Math.min(20000, Math.ceil(battles / (4 * workers.length))));
  for (const worker of workers) worker.rate = null;
  run = { battles, seed, share, next: 0, shares: [], added: 0, stopping: false, workers: new Set(), pace: null };
  holder.postMessage({ kind: 'run', seed });
  $('progress').max = battles;
  $('progress').value = 0;
  $('progress-text').textContent = `0 of ${battles}`;
  busy(true);
  delete document.body.dataset.fought;
  for (const worker of workers) handOut(worker);
}

// The next share of the run to a worker that is free. Shares go out in order, and the
// battles kept are those of the shares from the first on up to the first share that is
// not finished (with the battles it fought, when a stop cut it short), so that they are
// always 0 .. n-1.
function handOut(worker) {
  if (run.stopping || run.next >= run.battles) {
    if (run.shares.every((share) => share.report !== undefined || share.lost)) finishRun();
    return;
  }
  // A worker's first share is one battle; the next last about a second at the pace of its
  // last, so that the battles of long ones kept after a stop run on without a gap.
  const size = worker.rate === null ? 1 : Math.max(1, Math.min(run.share, Math.round(worker.rate * shareMs)));
  const count = Math.min(size, run.battles - run.next);
  run.shares.push({ first: run.next, count, fought: 0, worker, started: performance.now() });
  worker.postMessage({ kind: 'share', first: run.next, count, seed: run.seed });
  run.workers.add(worker);
  run.next += count;
}

function showRunProgress() {
  const fought = run.shares.reduce((sum, share) => sum + share.fought, 0);
  $('progress').value = fought;
  let text = `${fought} of ${run.battles}${run.stopping ? ', stopping' : ''}`;
  // A battle that lasts: its round and shots, while it goes on.
  const pace = run.pace;
  if (pace && pace.share.first + pace.share.fought + 1 === pace.battle && performance.now() - pace.at < 1000)
    text += `, battle ${pace.battle} at round ${pace.round}, shot ${pace.shots}`;
  $('progress-text').textContent = text;
}

// The shares that follow the battles added up so far go to the holder as soon as they are
// in, so that a batch's results are added up when it ends or is stopped. A share cut
// short by a stop is the last one added.
function addShares() {
  run.shares.sort((a, b) => a.first - b.first);
  for (const share of run.shares) {
    if (share.first !== run.added || share.report === undefined || share.added) continue;
    if (share.fought < share.count && !run.stopping) break;
    share.added = true;
    holder.postMessage({ kind: 'add', report: share.report });
    run.added += share.fought;
    if (share.fought < share.count) break;
  }
}

function finishRun() {
  addShares();
  fought = { battles: run.added, seed: run.seed, stopped: run.stopping, workers: run.workers.size };
  clearTimeout(run.stopTimer);
  run = null;
  holder.postMessage({ kind: 'sum', seed: fought.seed });
}

// Stops what is fought: the workers stop between slices and hand in what they fought;
// one still in a battle after a moment is ended and started anew with the battle.
function stop() {
  $('stop').disabled = true;
  if (goal) holder.postMessage({ kind: 'stop' });
  const fighting = run || (sweep && !sweep.finished ? sweep : null);
  if (!fighting || fighting.stopping) return;
  fighting.stopping = true;
  if (run) showRunProgress();
  for (const worker of workers) worker.postMessage({ kind: 'stop' });
  fighting.stopTimer = setTimeout(() => {
    if (run === fighting) {
      for (const share of run.shares.filter((each) => each.report === undefined)) {
        share.lost = true;
        restart(share.worker);
      }
      finishRun();
    } else if (sweep === fighting) {
      for (const worker of new Set(sweep.busy.values())) restart(worker);
      sweep.busy.clear();
      handOutValue(null);
    }
  }, stopGraceMs);
}

// Ends a worker; another takes its place once the results are shown (reviveWorkers), so
// that starting it does not slow them down.
function restart(worker) {
  worker.terminate();
  ended.push(workers.indexOf(worker));
}

// Workers in the place of those ended, which read the battle again.
function reviveWorkers() {
  for (const index of ended.splice(0)) {
    startWorker(index);
    if (loaded) workers[index].postMessage({ kind: 'load', bytes: loaded.bytes, name: loaded.name, quiet: true });
  }
}

function startWorker(index) {
  const worker = new Worker('worker.js');
  workers[index] = worker;
  compiled.then((module) => worker.postMessage({ kind: 'module', module }));
  listen(worker);
  return worker;
}

function listen(worker) {
  // A worker that fails (out of memory, say) ends the batch with a message, not a page
  // that waits for it for ever.
  worker.onerror = (event) => {
    run = sweep = null;
    busy(false);
    showMessages(`The battle could not be fought: ${event.message || 'the page ran out of memory'}.`);
  };
  worker.onmessage = (event) => {
    const answer = event.data;
    if (answer.kind === 'loaded' && !answer.quiet) {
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
    } else if (['share', 'progress', 'pace'].includes(answer.kind)) {
      const share = run && run.shares.find((each) => each.first === answer.first && each.worker === worker);
      if (!share) return;
      share.fought = answer.fought;
      // The pace shown is that of the battle with the lowest number under way.
      if (answer.kind === 'pace') {
        const battle = share.first + answer.fought + 1;
        if (!run.pace || performance.now() - run.pace.at >= 1000 || battle <= run.pace.battle)
          run.pace = { share, battle, round: answer.round, shots: answer.shots, at: performance.now() };
      }
      if (answer.kind === 'share') {
        share.report = answer.report;
        worker.rate = answer.fought / Math.max(1, performance.now() - share.started);
        addShares();
      }
      showRunProgress();
      if (answer.kind === 'share') handOut(worker);
    } else if (answer.kind === 'merged') {
      busy(false);
      if (answer.error) {
        showMessages(`The workers' results do not add up: ${answer.error}`);
        return;
      }
      $('progress').value = fought.battles;
      const cores = fought.workers === 1 ? 'one core' : `${fought.workers} cores`;
      $('progress-text').textContent = `${fought.battles} battles fought on ${cores}${fought.stopped ? ' (stopped)' : ''}`;
      showState(answer);
      document.body.dataset.fought = String(fought.battles);
      reviveWorkers();
    } else if (answer.kind === 'sweep-values') {
      if (answer.error) {
        showMessages(`The sweep's values: ${answer.error}.`);
        sweep = null;
        busy(false);
        return;
      }
      sweep.values = answer.values;
      $('progress').max = sweep.values.length * sweep.battles;
      for (const each of workers) handOutValue(each);
    } else if (answer.kind === 'sweep-point') {
      if (!sweep || !sweep.busy.delete(answer.index)) return;
      if (answer.error) {
        showMessages(`The sweep stopped: ${answer.error}.`);
        sweep.stopping = true;
      } else {
        sweep.points[answer.index] = answer.point;
        sweep.fought += sweep.battles;
        $('progress').value = sweep.fought;
        $('progress-text').textContent = `${sweep.fought} of ${$('progress').max}`;
        drawSweep();
      }
      handOutValue(worker);
    } else if (answer.kind === 'goal-progress') {
      $('progress-text').textContent = `${answer.fought} battles fought`;
    } else if (answer.kind === 'goal') {
      goal = null;
      busy(false);
      if (answer.error) {
        showMessages(`The goal search: ${answer.error}.`);
        return;
      }
      showGoal(answer.report);
    } else if (answer.kind === 'battle-file') {
      download(answer.bytes);
    }
  };
}

for (let index = 0; index < Math.max(1, Math.min(navigator.hardwareConcurrency || 1, 32)); ++index) startWorker(index);
holder = workers.pop();
startWorker(workers.length);
// A worker of its own fights the example for a moment and ends, so that the code the
// workers share is optimised before the player's first batch.
compiled.then((module) => {
  if (!module) return;
  const warm = new Worker('worker.js');
  warm.onmessage = () => warm.terminate();
  warm.postMessage({ kind: 'module', module });
  warm.postMessage({ kind: 'warm-up', ms: warmUpMs });
});

// Downloads are named after the battle: its file, or the name its share link gave.
function download(content, name = battleName.endsWith('.txt') ? battleName : `${battleName}.txt`) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([content], { type: 'text/plain' }));
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 0);
}

// A sweep: each value a batch of its own, on a fresh copy of the battle with the seed,
// handed out to the workers in order.
function startSweep() {
  const [raceName, group] = $('sweep-group').value.split('/');
  const race = report.races.findIndex((r) => r.name === raceName);
  const battles = Math.floor(Number($('sweep-battles').value));
  const seed = Math.floor(Number($('seed').value));
  if (race < 0 || !(battles >= 1 && battles <= 100000000) || !(seed >= 0 && seed <= Number.MAX_SAFE_INTEGER)) {
    showMessages('Choose a group; the battles a value must be from 1 to 100000000 and the seed a whole number from 0.');
    return;
  }
  showMessages('');
  const field = $('sweep-field').value;
  sweep = { race, group: Number(group), field, battles, seed, values: [], next: 0, busy: new Map(), fought: 0, points: [], stopping: false,
    label: `${$('sweep-group').selectedOptions[0].textContent}, ${$('sweep-field').selectedOptions[0].textContent}` };
  $('progress').value = 0;
  $('progress-text').textContent = '';
  busy(true);
  delete document.body.dataset.swept;
  holder.postMessage({ kind: 'sweep-values', field, from: Number($('sweep-from').value), to: Number($('sweep-to').value),
    step: Number($('sweep-step').value) });
}

function handOutValue(worker) {
  if (sweep.stopping || sweep.next >= sweep.values.length) {
    if (sweep.busy.size === 0) {
      clearTimeout(sweep.stopTimer);
      const done = sweep.points.filter(Boolean).length;
      $('progress-text').textContent = `${done} of ${sweep.values.length} values swept${sweep.stopping ? ' (stopped)' : ''}`;
      document.body.dataset.swept = String(done);
      reviveWorkers();
      sweep.finished = true;
      busy(false);
    }
    return;
  }
  const index = sweep.next++;
  worker.postMessage({ kind: 'sweep-point', index, race: sweep.race, group: sweep.group, field: sweep.field,
    value: sweep.values[index], battles: sweep.battles, seed: sweep.seed });
  sweep.busy.set(index, worker);
}

function drawSweep() {
  const points = sweep.points.filter(Boolean);
  $('sweep-charts').hidden = points.length === 0;
  const races = points.length > 0 ? points[0].races.map((race) => race.name) : [];
  const colours = ['#3b7dd8', '#d8813b', '#3ba55c', '#b03bd8', '#d83b5a', '#6b6b6b'];
  // Races whose lines coincide (all survive, say) stay apart by their markers and dashes.
  const markers = ['circle', 'triangle', 'rect', 'rectRot', 'star', 'crossRot'];
  const dashes = [[], [8, 4], [2, 3], [10, 3, 2, 3]];
  const datasets = races.flatMap((name, r) => {
    const colour = colours[r % colours.length];
    const line = (label, pick, interval) => ({
      // Later races drawn over earlier ones, with smaller markers, so that both show.
      label, order: races.length - r, borderColor: colour, backgroundColor: colour, pointStyle: markers[r % markers.length],
      borderDash: interval ? [4, 4] : dashes[r % dashes.length], pointRadius: interval ? 0 : 4 + (races.length - 1 - r),
      borderWidth: interval ? 1 : 2, data: points.map((point) => ({ x: point.value, y: 100 * pick(point.races[r].survival) })),
    });
    return [line(name, (s) => s.probability, false), line(`${name} 95 % interval`, (s) => s.low, true),
      line(`${name} 95 % interval (high)`, (s) => s.high, true)];
  });
  const config = {
    type: 'line',
    data: { datasets },
    options: {
      animation: false,
      plugins: {
        title: { display: true, text: `Survival against ${sweep.label}` },
        legend: { labels: { filter: (item) => !item.text.endsWith('(high)') } },
      },
      scales: {
        x: { type: 'linear', title: { display: true, text: sweep.label } },
        y: { min: 0, max: 100, title: { display: true, text: 'Battles with ships left (%)' } },
      },
    },
  };
  if (sweepChart) sweepChart.destroy();
  sweepChart = new Chart($('sweep-chart'), config);
  const percent = (value) => (100 * value).toFixed(1);
  showTable($('sweep-table'), [['Race', ...points.map((point) => String(point.value))],
    ...races.map((name, r) => [name, ...points.map((point) => {
      const s = point.races[r].survival;
      return `${percent(s.probability)} (${percent(s.low)}–${percent(s.high)})`;
    })])]);
}

// A goal search, fought by one worker in slices.
function startGoal() {
  const [raceName, group] = $('sweep-group').value.split('/');
  const race = report.races.findIndex((r) => r.name === raceName);
  const kind = $('goal-kind').value;
  const [goalRaceName, goalGroup] = $('goal-group').value.split('/');
  const goalRace = kind === 'keeps' ? report.races.findIndex((r) => r.name === goalRaceName) : Number($('goal-race').value);
  const threshold = Number($('goal-threshold').value);
  const cap = Math.floor(Number($('goal-cap').value));
  const seed = Math.floor(Number($('seed').value));
  if (race < 0 || goalRace < 0 || !Number.isFinite(threshold) || !(cap >= 1 && cap <= 100000000) ||
      !(seed >= 0 && seed <= Number.MAX_SAFE_INTEGER)) {
    showMessages('Choose the groups; the threshold must be a number, the battles a value from 1 to 100000000.');
    return;
  }
  showMessages('');
  $('goal-answer').textContent = '';
  goal = {};
  busy(true);
  delete document.body.dataset.goal;
  $('progress').removeAttribute('value');
  $('progress-text').textContent = '';
  holder.postMessage({
    kind: 'goal', race, group: Number(group), field: $('sweep-field').value, from: Number($('sweep-from').value),
    to: Number($('sweep-to').value), step: Number($('sweep-step').value), ranged: $('goal-ranged').checked, goal: kind,
    goalRace, goalGroup: Number(goalGroup), threshold: kind === 'keeps' ? threshold : threshold / 100, cap, seed,
  });
}

function showGoal(found) {
  $('goal-answer').textContent = found.answer.text;
  $('goal-charts').hidden = false;
  $('progress').max = 1;
  $('progress').value = 1;
  $('progress-text').textContent = `${found.points.reduce((sum, point) => sum + point.battles, 0)} battles fought`;
  const points = [...found.points].sort((a, b) => a.value - b.value);
  const keeps = found.goal.kind === 'keeps';
  const scale = keeps ? 1 : 100;
  const figure = keeps ? 'Ships kept on average' : found.goal.kind === 'destroyed' ? 'Destroyed in (%)' : 'Survives in (%)';
  const line = (label, pick, dashed) => ({
    label, borderColor: '#3b7dd8', backgroundColor: '#3b7dd8', borderDash: dashed ? [4, 4] : [], pointRadius: dashed ? 0 : 3,
    borderWidth: dashed ? 1 : 2, data: points.map((point) => ({ x: point.value, y: scale * pick(point.goal) })),
  });
  const field = `${found.search.race} ${found.search.group}: ${found.search.design}, ${found.search.field}`;
  const config = {
    type: 'line',
    data: {
      datasets: [line(figure, (g) => g.estimate, false), line('95 % interval', (g) => g.low, true),
        line('95 % interval (high)', (g) => g.high, true),
        { label: 'Goal', borderColor: '#d83b5a', pointRadius: 0, borderWidth: 1,
          data: points.map((point) => ({ x: point.value, y: scale * found.goal.threshold })) }],
    },
    options: {
      animation: false,
      plugins: { title: { display: true, text: `Goal search: ${found.answer.kind}` }, legend: { labels: { filter: (item) => !item.text.endsWith('(high)') } } },
      scales: { x: { type: 'linear', title: { display: true, text: field } }, y: { title: { display: true, text: figure } } },
    },
  };
  if (goalChart) goalChart.destroy();
  goalChart = new Chart($('goal-chart'), config);
  const shown = (value) => (scale * value).toFixed(keeps ? 3 : 1);
  showTable($('goal-table'), [['Value', 'Battles', figure, '95 % interval', 'Goal'],
    ...points.map((point) => [String(point.value), String(point.battles), shown(point.goal.estimate),
      `${shown(point.goal.low)}–${shown(point.goal.high)}`, point.goal.outcome])]);
  document.body.dataset.goal = found.answer.kind;
}

// Sharing: the battle file deflated into the fragment, with the seed and the number of
// battles, so that the link shows the same battle and fights the same battles.
async function deflated(bytes) {
  const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate-raw'));
  const packed = new Uint8Array(await new Response(stream).arrayBuffer());
  let binary = '';
  for (const byte of packed) binary += String.fromCharCode(byte);
  return btoa(binary).replaceAll('+', '-').replaceAll('/', '_').replace(/=+$/, '');
}

async function inflated(base64) {
  const binary = atob(base64.replaceAll('-', '+').replaceAll('_', '/'));
  const packed = Uint8Array.from(binary, (c) => c.charCodeAt(0));
  const stream = new Blob([packed]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

async function shareLink() {
  const fragment = new URLSearchParams({ name: battleName, battle: await deflated(battleFile), seed: $('seed').value,
    battles: $('battles').value });
  return `${location.origin}${location.pathname}#${fragment}`;
}

async function openFragment() {
  const fragment = new URLSearchParams(location.hash.slice(1));
  if (!fragment.has('battle')) return false;
  let bytes;
  try {
    bytes = await inflated(fragment.get('battle'));
  } catch {
    // What a link cut short when copied gives: its battle ends before its last byte.
    showMessages('The link is incomplete: its battle is cut short. Copy the whole link and open it again.');
    return true;
  }
  if (fragment.has('battles')) fightAfterLoad = { battles: fragment.get('battles'), seed: fragment.get('seed') || '1' };
  load(bytes, fragment.get('name') || 'shared battle.txt');
  return true;
}

function readFile(file) {
  const reader = new FileReader();
  reader.onload = () => load(new Uint8Array(reader.result), file.name);
  reader.onerror = () => showMessages(`${file.name} could not be read.`);
  reader.readAsArrayBuffer(file);
}

$('open').addEventListener('change', (event) => {
  if (event.target.files.length > 0) readFile(event.target.files[0]);
  event.target.value = '';
});
$('example').addEventListener('click', async () => {
  const response = await fetch('skirmish.txt');
  load(new Uint8Array(await response.arrayBuffer()), 'skirmish.txt');
});
$('paste-toggle').addEventListener('click', () => {
  const section = $('paste');
  section.hidden = !section.hidden;
  $('paste-toggle').setAttribute('aria-expanded', String(!section.hidden));
  if (!section.hidden) $('paste-text').focus();
});
$('paste-load').addEventListener('click', () => load(new TextEncoder().encode($('paste-text').value), 'pasted tables'));
$('fight').addEventListener('click', fight);
$('stop').addEventListener('click', stop);
$('goal-run').addEventListener('click', startGoal);
$('goal-kind').addEventListener('change', () => {
  const keeps = $('goal-kind').value === 'keeps';
  $('goal-group').hidden = !keeps;
  $('goal-race').hidden = keeps;
});
$('sweep-run').addEventListener('click', startSweep);
$('group-choice').addEventListener('change', drawGroupChart);
$('save-report').addEventListener('click', () => download(reportText, `${battleName.replace(/\.txt$/, '')}-report.json`));
// The battle file with the results shown, which the first worker holds, added up from
// the shares.
$('save').addEventListener('click', () => holder.postMessage({ kind: 'battle-file' }));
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
// Installed and offline: the service worker keeps the site on this machine.
if ('serviceWorker' in navigator) navigator.serviceWorker.register('serviceworker.js').catch(() => {});
