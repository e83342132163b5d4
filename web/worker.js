// One of the page's workers: the WebAssembly core with the battle, fighting the shares of
// a run that the page hands out in slices of time (telling the page how far it has come
// and hearing a stop between them), or adding up their reports as they come, and writing
// the tables of the sum with the core's formatting.
'use strict';
importScripts('skirma-web.js');

// A slice is short enough that a stop is heard soon, long enough that the calls cost
// nothing beside the battles.
const sliceMs = 200;
// Within a slice, the page hears of the battles at most this often.
const toldEveryMs = 250;

let core = null;
let given = null;
// The core, once the page has given the module: the page's jobs wait for it.
const ready = new Promise((resolve) => {
  given = resolve;
}).then(start);
let forces = [];
let share = null; // the share being fought: first, count, seed, stopping
let lastTold = 0;
let addError = ''; // why a share of the batch was not added to its sum

// The core from the module the page compiled once for all its workers (so that the
// browser optimises it once), or compiled here when the page has none to give.
function start(compiled) {
  const settings = compiled ? {
    instantiateWasm: (imports, receive) => {
      WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance, compiled));
      return {};
    },
  } : {};
  return SkirmaModule(settings).then((module) => {
    // A long battle tells its round and shots fired in it every few thousand shots.
    module.onPace = (fought, round, shots) => {
      const now = performance.now();
      if (share === null || now - lastTold < toldEveryMs) return;
      lastTold = now;
      self.postMessage({ kind: 'pace', first: share.first, fought, round, shots });
    };
    core = {
      // The battle file's bytes pass through a file of the module named as the user's,
      // byte for byte, so that the messages name the user's file.
      load: (bytes, name) => {
        module.FS.mkdirTree('/in');
        module.FS.chdir('/in');
        const file = /^\.{0,2}$/.test(name) ? 'battle.txt' : name.replace(/[/\0]/g, '_');
        module.FS.writeFile(file, bytes);
        const messages = module.cwrap('SkirmaLoad', 'string', ['string'])(file);
        module.FS.unlink(file);
        return messages;
      },
      battleFile: () => (module.cwrap('SkirmaSaveBattleFile', 'number', [])() ? module.FS.readFile('/saved.txt') : new Uint8Array()),
      warmUp: async (ms) => {
        const response = await fetch('skirmish.txt');
        module.FS.writeFile('/warm-up.txt', new Uint8Array(await response.arrayBuffer()));
        module.cwrap('SkirmaWarmUp', null, ['string', 'number'])('/warm-up.txt', ms);
      },
      shareStart: module.cwrap('SkirmaShareStart', 'number', ['number', 'number', 'number']),
      shareFightFor: module.cwrap('SkirmaShareFightFor', 'number', ['number']),
      report: module.cwrap('SkirmaReport', 'string', ['number', 'number']),
      // The report of a share of a large battle is too long for the stack: a file of the
      // module holds it.
      addShare: (report) => {
        module.FS.writeFile('/report.txt', report);
        const error = module.cwrap('SkirmaAddShare', 'string', [])();
        module.FS.unlink('/report.txt');
        return error;
      },
      fixed: module.cwrap('SkirmaFixed', 'string', ['number', 'number']),
      forces: module.cwrap('SkirmaForcesTable', 'string', []),
      sweepValues: module.cwrap('SkirmaSweepValues', 'string', ['string', 'number', 'number', 'number']),
      sweepPoint: module.cwrap('SkirmaSweepPoint', 'string', ['number', 'number', 'string', 'number', 'number', 'number']),
      goalStart: module.cwrap('SkirmaGoalStart', 'string', ['number', 'number', 'string', 'number', 'number', 'number',
        'number', 'string', 'number', 'number', 'number', 'number', 'number']),
      goalRun: module.cwrap('SkirmaGoalRun', 'number', ['number']),
      goalStop: module.cwrap('SkirmaGoalStop', null, []),
      goalReport: module.cwrap('SkirmaGoalReport', 'string', []),
    };
  });
}

const rows = (text) => text.split('\n').filter((line) => line.length > 0).map((line) => line.split('\t'));

// The tables of the forces and results panes, filled from a report of the battles.
function tables(report) {
  const fixed = (value, decimals) => (value === null ? 'n/a' : core.fixed(value, decimals));
  const groups = report.races.flatMap((race) => race.groups);
  const fought = report.battles > 0;
  const forcesRows = forces.map((row, i) => {
    if (i === 0 || !fought) return row;
    const group = groups[i - 1];
    return [...row.slice(0, 8), String(group.left), fixed(group.average, 3), String(group.minimum), String(group.maximum),
      fixed(group.deviation, 3), fixed(group.hitPercent, 1), fixed(group.shieldPercent, 1),
      fixed(group.shotsPerBattle, 3), fixed(group.killsPerBattle, 3)];
  });
  const lengths = fought
    ? ['Results', fixed(report.lengths.average, 2), String(report.lengths.shortest), String(report.lengths.longest)]
    : ['Results'];
  const raceRows = report.races.map((race) => {
    const when = (text) => (fought ? text : '');
    return [race.name, String(race.survivedBattles), when(fixed(race.survivalPercent, 3)), String(race.initialShips),
      fixed(race.initialMass, 2), when(fixed(race.shipsLeft, 2)), when(fixed(race.shipsLeftPercent, 2)),
      when(fixed(race.massLeft, 2)), when(fixed(race.massLeftPercent, 2))];
  });
  const results = [['Turns', 'Average', 'Shortest', 'Longest'], lengths,
    ['Race', 'Survived', 'Surv%', 'Ships', 'Mass', 'Left', 'Left%', 'Mass left', 'Mass%'], ...raceRows];
  return { forces: forcesRows, results };
}

// The next slice of the share; a task of its own, so that a stop from the page comes in
// between two slices.
const nextSlice = new MessageChannel();
nextSlice.port1.onmessage = () => {
  const fought = share.stopping ? null : core.shareFightFor(sliceMs);
  const done = fought === null || fought >= share.count;
  if (!done) {
    lastTold = performance.now();
    self.postMessage({ kind: 'progress', first: share.first, fought });
    nextSlice.port2.postMessage(null);
    return;
  }
  const { first, seed } = share;
  share = null;
  const report = core.report(first, seed);
  self.postMessage({ kind: 'share', first, fought: JSON.parse(report).battles, report });
};

self.onmessage = async (event) => {
  const job = event.data;
  if (job.kind === 'module') {
    given(job.module);
    return;
  }
  if (job.kind === 'stop') {
    if (share !== null) share.stopping = true;
    if (core !== null) core.goalStop();
    return;
  }
  await ready;
  if (job.kind === 'warm-up') {
    await core.warmUp(job.ms);
    self.postMessage({ kind: 'warmed' });
  } else if (job.kind === 'load') {
    const messages = core.load(job.bytes, job.name);
    forces = rows(core.forces());
    const report = JSON.parse(core.report(0, 1));
    self.postMessage({ kind: 'loaded', quiet: job.quiet, messages, battleFile: core.battleFile(), report, ...tables(report) });
  } else if (job.kind === 'share') {
    core.shareStart(job.first, job.count, job.seed);
    share = { first: job.first, count: job.count, seed: job.seed, stopping: false };
    lastTold = performance.now();
    nextSlice.port2.postMessage(null);
  } else if (job.kind === 'run') {
    // The sum of a batch starts from a battle without results.
    core.shareStart(0, 1, job.seed);
    addError = '';
  } else if (job.kind === 'add') {
    if (!addError) addError = core.addShare(job.report);
  } else if (job.kind === 'sum') {
    if (addError) {
      self.postMessage({ kind: 'merged', error: addError.slice(7) });
      return;
    }
    const text = core.report(0, job.seed);
    const report = JSON.parse(text);
    self.postMessage({ kind: 'merged', text: report.battles > 0 ? text : '', report, ...tables(report) });
  } else if (job.kind === 'sweep-values') {
    const text = core.sweepValues(job.field, job.from, job.to, job.step);
    self.postMessage(text.startsWith('error: ') ? { kind: 'sweep-values', error: text.slice(7) }
      : { kind: 'sweep-values', values: JSON.parse(text) });
  } else if (job.kind === 'sweep-point') {
    const text = core.sweepPoint(job.race, job.group, job.field, job.value, job.battles, job.seed);
    self.postMessage(text.startsWith('error: ') ? { kind: 'sweep-point', index: job.index, error: text.slice(7) }
      : { kind: 'sweep-point', index: job.index, point: JSON.parse(text).points[0] });
  } else if (job.kind === 'goal') {
    const error = core.goalStart(job.race, job.group, job.field, job.from, job.to, job.step, job.ranged ? 1 : 0,
      job.goal, job.goalRace, job.goalGroup, job.threshold, job.cap, job.seed);
    if (error) {
      self.postMessage({ kind: 'goal', error: error.slice(7) });
      return;
    }
    // Slices of a tenth of a second, so that a stop comes between them.
    const slice = () => {
      const fought = core.goalRun(100);
      if (fought >= 0) {
        self.postMessage({ kind: 'goal-progress', fought });
        setTimeout(slice, 0);
      } else {
        self.postMessage({ kind: 'goal', report: JSON.parse(core.goalReport()) });
      }
    };
    slice();
  } else if (job.kind === 'battle-file') {
    // The battle holds the results of the last batch, added up from its shares.
    self.postMessage({ kind: 'battle-file', bytes: core.battleFile() });
  }
};
