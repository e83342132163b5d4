// One of the page's workers: the WebAssembly core with the battle, fighting the shares of
// a run that the page hands out, adding up their reports, and writing the tables of the
// sum with the core's formatting.
'use strict';
importScripts('skirma-web.js');

let core = null;
let forces = [];
const ready = SkirmaModule().then((module) => {
  core = {
    // The battle file's bytes pass through files of the module, byte for byte.
    load: (bytes) => {
      module.FS.writeFile('/battle.txt', bytes);
      return module.cwrap('SkirmaLoad', 'string', [])();
    },
    battleFile: () => (module.cwrap('SkirmaSaveBattleFile', 'number', [])() ? module.FS.readFile('/saved.txt') : new Uint8Array()),
    fightRange: module.cwrap('SkirmaFightRange', 'number', ['number', 'number', 'number']),
    report: module.cwrap('SkirmaReport', 'string', ['number', 'number']),
    merge: module.cwrap('SkirmaMerge', 'string', ['string']),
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

self.onmessage = async (event) => {
  await ready;
  const job = event.data;
  if (job.kind === 'load') {
    const messages = core.load(job.bytes);
    forces = rows(core.forces());
    const report = JSON.parse(core.report(0, 1));
    self.postMessage({ kind: 'loaded', messages, battleFile: core.battleFile(), report, ...tables(report) });
  } else if (job.kind === 'share') {
    const fought = core.fightRange(job.first, job.count, job.seed);
    self.postMessage({ kind: 'share', first: job.first, fought, report: core.report(job.first, job.seed) });
  } else if (job.kind === 'merge') {
    const text = core.merge(job.reports.map((report) => `${report}\x1e`).join(''));
    if (text.startsWith('error: ')) {
      self.postMessage({ kind: 'merged', error: text.slice(7) });
      return;
    }
    const report = JSON.parse(text);
    self.postMessage({ kind: 'merged', text, report, ...tables(report) });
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
  } else if (job.kind === 'goal-stop') {
    core.goalStop();
  } else if (job.kind === 'battle-file') {
    if (job.battles > 0) core.fightRange(0, job.battles, job.seed);
    self.postMessage({ kind: 'battle-file', bytes: core.battleFile() });
  }
};
