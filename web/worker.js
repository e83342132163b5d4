// Fights the battle in the WebAssembly core, in chunks so that a stop can come between them.
importScripts('skirma-web.js');

let core = null;
let stopped = false;
const ready = SkirmaModule().then((module) => {
  core = {
    load: module.cwrap('SkirmaLoad', 'string', ['string']),
    fight: module.cwrap('SkirmaFight', 'number', ['number', 'number']),
    clear: module.cwrap('SkirmaClear', null, []),
    battleFile: module.cwrap('SkirmaBattleFile', 'string', []),
    report: module.cwrap('SkirmaReport', 'string', []),
    forces: module.cwrap('SkirmaForcesTable', 'string', []),
    results: module.cwrap('SkirmaResultsTable', 'string', []),
  };
});

function state() {
  return { battleFile: core.battleFile(), report: core.report(), forces: core.forces(), results: core.results() };
}

self.onmessage = async (event) => {
  await ready;
  const job = event.data;
  if (job.kind === 'stop') {
    stopped = true;
    return;
  }
  if (job.kind === 'load') {
    const messages = core.load(job.text);
    self.postMessage({ kind: 'loaded', messages, ...state() });
    return;
  }
  if (job.kind === 'fight') {
    stopped = false;
    core.clear();
    let fought = 0;
    const chunk = () => {
      if (stopped || fought >= job.battles) {
        self.postMessage({ kind: 'fought', fought, stopped, ...state() });
        return;
      }
      fought += core.fight(Math.min(job.chunk, job.battles - fought), job.seed);
      self.postMessage({ kind: 'progress', fought });
      setTimeout(chunk, 0);
    };
    chunk();
  }
};
