// The 142-person default run in WebAssembly (under Node) against the native
// CLI with the software extended type, both on the core this process is
// bound to; prints both medians, their ratio and the wasm run's steps.
//   scripts/bench-web.sh [repetitions]
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { performance } from 'node:perf_hooks';

import { kernLaden, netz, oben, wasmLauf } from '../tests/faelle.mjs';

const wiederholungen = Number(process.argv[2] ?? 5);
const weich = process.env.QUARVELIN_CLI_WEICH ?? join(oben, 'build-soft/quarvelin-cli');
const eingabe = netz(142, 0.025, 1142);
const median = (werte) => [...werte].sort((a, b) => a - b)[Math.floor(werte.length / 2)];

function nativ() {
  const ordner = mkdtempSync(join(tmpdir(), 'quarvelin-messung-'));
  try {
    writeFileSync(join(ordner, 'in.txt'), eingabe);
    const start = performance.now();
    const r = spawnSync(weich, ['-C', ordner]);
    const dauer = performance.now() - start;
    if (r.status !== 0)
      throw new Error(`${weich}: ${r.stderr}`);
    return dauer;
  } finally {
    rmSync(ordner, { recursive: true, force: true });
  }
}

// The time of each step: from its first report to the next step's.
function schritte(meldungen) {
  const dauer = new Map();
  for (let k = 0; k + 1 < meldungen.length; ++k)
    dauer.set(meldungen[k].schritt, (dauer.get(meldungen[k].schritt) ?? 0) + meldungen[k + 1].zeit - meldungen[k].zeit);
  return dauer;
}

const kern = await kernLaden();
const meldungen = kern.fortschritt;
const zeiten = { wasm: [], nativ: [] };
let letzte = [];
for (let k = 0; k < wiederholungen; ++k) {
  zeiten.nativ.push(nativ());
  meldungen.length = 0;
  const start = performance.now();
  const r = wasmLauf(kern, eingabe);
  const ende = performance.now();
  if (r.meldung !== null)
    throw new Error(r.meldung);
  zeiten.wasm.push(ende - start);
  letzte = [{ schritt: 'Einlesen', zeit: start }, ...meldungen, { schritt: 'Ende', zeit: ende }];
}
const w = median(zeiten.wasm);
const n = median(zeiten.nativ);
console.log(`142 persons, default run: native software type ${n.toFixed(1)} ms, wasm ${w.toFixed(1)} ms, ratio ${(w / n).toFixed(2)}`);
for (const [schritt, ms] of schritte(letzte))
  console.log(`  ${schritt.padEnd(40)} ${ms.toFixed(1).padStart(8)} ms`);
