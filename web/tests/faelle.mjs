// What the web tests share: the paths of the builds, the wasm module through
// the worker's own calls (web/seite/kern.js), the native CLI and the random
// cases of the native tests.
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { kernStarten, laufen, mappeMitBild, soziogrammDot } from '../seite/kern.js';

export const oben = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const webBau = process.env.QUARVELIN_WEB_BAU ?? join(oben, 'build-web');
export const cli = process.env.QUARVELIN_CLI ?? join(oben, 'build/quarvelin-cli');
export const seiteDatei = join(webBau, 'quarvelin.html');
const zufallsfaelleProgramm = process.env.QUARVELIN_ZUFALLSFAELLE ?? join(oben, 'build/tests/quarvelin-zufallsfaelle');

export async function kernLaden() {
  const require = createRequire(import.meta.url);
  const meldungen = [];
  const kern = await kernStarten(require(join(webBau, 'web/quarvelin-kern.js')),
    (schritt, erledigt, gesamt) => meldungen.push({ schritt, erledigt, gesamt, zeit: performance.now() }));
  kern.fortschritt = meldungen;
  return kern;
}

const puffer = (bytes) => (bytes ? Buffer.from(bytes.buffer, bytes.byteOffset, bytes.byteLength) : null);

// One run in the module, as the page's worker makes it; the files as Buffers.
export function wasmLauf(kern, eingabe, texte = {}, { dezimalzeichen = '.', arbeitsmappe = false, namen = null } = {}) {
  const r = laufen(kern, { eingabe, namen, texte, dezimalzeichen, arbeitsmappe });
  return { meldung: r.meldung, bericht: puffer(r.bericht), arbeitsmappe: puffer(r.arbeitsmappe), hinweis: r.hinweis,
    kuerzbar: r.kuerzbar };
}

// The last run's workbook with png on its last sheet, as the worker makes it.
export function wasmMappeMitBild(kern, png) {
  const r = mappeMitBild(kern, png);
  return { meldung: r.meldung, arbeitsmappe: puffer(r.arbeitsmappe) };
}

// The sociogram's description of the module's last run.
export function wasmDot(kern, ansicht) {
  return Buffer.from(soziogrammDot(kern, ansicht));
}

// A German locale for the CLI, built once: a fresh machine may have none.
let deutsch = null;
function deutscheUmgebung() {
  if (deutsch === null) {
    const ordner = mkdtempSync(join(tmpdir(), 'quarvelin-locale-'));
    execFileSync('localedef', ['-i', 'de_DE', '-f', 'UTF-8', join(ordner, 'de_DE.UTF-8')], { stdio: 'ignore' });
    process.on('exit', () => rmSync(ordner, { recursive: true, force: true }));
    deutsch = { LOCPATH: ordner };
  }
  return deutsch;
}

// The same run by the native CLI: its out.txt (and out.xlsx, the status
// table) and its message on standard error. sprache 'de' gives the decimal
// comma. With fragebogen
// (the bytes of fragebogen.csv) in place of eingabe, the run is --fragebogen
// (with --wahlgewichte and --nur-umwandeln as asked), and in.txt and namen.txt
// are what it left.
export function cliLauf(eingabe, texte = {}, { sprache = 'C', arbeitsmappe = false, namen = null, ansicht = null,
  statustabelle = false, fragebogen = null, wahlgewichte = 'gleich', nurUmwandeln = false } = {}) {
  const ordner = mkdtempSync(join(tmpdir(), 'quarvelin-cli-'));
  try {
    if (eingabe)
      writeFileSync(join(ordner, 'in.txt'), eingabe);
    if (namen)
      writeFileSync(join(ordner, 'namen.txt'), namen);
    const args = ['-C', ordner];
    if (fragebogen) {
      writeFileSync(join(ordner, 'fragebogen.csv'), fragebogen);
      args.push('--fragebogen', 'fragebogen.csv', '--wahlgewichte', wahlgewichte, ...(nurUmwandeln ? ['--nur-umwandeln'] : []));
    }
    for (const [name, text] of Object.entries(texte))
      args.push(`--${name}`, text);
    if (arbeitsmappe)
      args.push('--arbeitsmappe', 'out.xlsx');
    if (ansicht)
      args.push('--soziogramm', 'out.dot', '--soziogramm-art', ansicht);
    if (statustabelle)
      args.push('--status', 'status.csv');
    const umgebung = sprache === 'de' ? { ...deutscheUmgebung(), LC_ALL: 'de_DE.UTF-8' } : { LC_ALL: 'C.UTF-8' };
    const r = spawnSync(cli, args, { env: { ...process.env, ...umgebung }, encoding: 'buffer' });
    const datei = (name) => (existsSync(join(ordner, name)) ? readFileSync(join(ordner, name)) : null);
    return { status: r.status, stderr: r.stderr.toString('utf8'), bericht: datei('out.txt'),
      arbeitsmappe: datei('out.xlsx'), dot: datei('out.dot'), statustabelle: datei('status.csv'), matrix: datei('in.txt'),
      namen: datei('namen.txt') };
  } finally {
    rmSync(ordner, { recursive: true, force: true });
  }
}

// The golden reports: folders with in.txt, out.txt and the parameter texts.
export function goldeneFaelle() {
  const wurzel = join(oben, 'tests/data/bericht');
  const faelle = [];
  for (const name of readdirSync(wurzel, { withFileTypes: true }).filter((d) => d.isDirectory()).map((d) => d.name)) {
      const ordner = join(wurzel, name);
      const texte = {};
      if (existsSync(join(ordner, 'parameter')))
        for (const zeile of readFileSync(join(ordner, 'parameter'), 'utf8').split('\n').filter(Boolean)) {
          const gleich = zeile.indexOf('=');
          texte[zeile.slice(0, gleich)] = zeile.slice(gleich + 1);
        }
      faelle.push({ name, eingabe: readFileSync(join(ordner, 'in.txt')),
        texte, erwartet: readFileSync(join(ordner, 'out.txt')) });
    }
  return faelle;
}

// The native tests' random inputs, from their own generator.
function zufallsfaelleAufrufen(...args) {
  return execFileSync(zufallsfaelleProgramm, args, { maxBuffer: 1 << 28 });
}

// The differential test's random runs: networks of 1 to 18 persons, some not
// square, with parameter texts that include bad ones and ones that overflow.
export function zufallsfaelle(anzahl) {
  return JSON.parse(zufallsfaelleAufrufen('faelle', String(anzahl)).toString('utf8'))
    .map(({ eingabe, texte }) => ({ eingabe: Buffer.from(eingabe), texte }));
}

// A random network of n persons as in.txt: a share dichte of the pairs tied
// with strengths kleinster to groesster, the same for the same seed.
export function netz(n, dichte, seed, kleinster = 1, groesster = 3) {
  return zufallsfaelleAufrufen('netz', String(n), String(dichte), String(seed), String(kleinster), String(groesster));
}

// The CLI and the random cases' program, both of the native build.
export function cliVorhanden() {
  try {
    execFileSync(cli, ['--version']);
    zufallsfaelleAufrufen('faelle', '0');
    return true;
  } catch {
    return false;
  }
}
