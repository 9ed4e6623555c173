// What the web tests share: the paths of the builds, the wasm module, the
// native CLI and the random cases.
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export const oben = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const webBau = process.env.QUARVELIN_WEB_BAU ?? join(oben, 'build-web');
export const cli = process.env.QUARVELIN_CLI ?? join(oben, 'build/quarvelin-cli');
export const seiteDatei = join(webBau, 'quarvelin.html');

export async function kernLaden() {
  const require = createRequire(import.meta.url);
  const QuarvelinKern = require(join(webBau, 'web/quarvelin-kern.js'));
  const meldungen = [];
  const kern = await QuarvelinKern({
    onFortschritt: (schritt, erledigt, gesamt) => meldungen.push({ schritt, erledigt, gesamt, zeit: performance.now() }),
  });
  kern.fortschritt = meldungen;
  return kern;
}

// One run in the module, as the page's worker makes it.
export function wasmLauf(kern, eingabe, texte = {}, { dezimalzeichen = '.', arbeitsmappe = false, namen = null } = {}) {
  const ordner = '/lauf';
  if (!kern.FS.analyzePath(ordner).exists)
    kern.FS.mkdir(ordner);
  for (const name of kern.FS.readdir(ordner))
    if (name !== '.' && name !== '..')
      kern.FS.unlink(`${ordner}/${name}`);
  kern.FS.writeFile(`${ordner}/in.txt`, eingabe);
  if (namen)
    kern.FS.writeFile(`${ordner}/namen.txt`, namen);
  const lauf = kern.cwrap('quarvelin_lauf', 'number', ['string', 'string', 'string', 'string', 'string', 'string', 'number']);
  const fehler = lauf(ordner, texte.gewicht ?? '', texte.potenzen ?? '', texte.trennzeichen ?? '', texte.indgewicht ?? '',
    dezimalzeichen, arbeitsmappe ? 1 : 0);
  const lesen = (name) => (kern.FS.analyzePath(`${ordner}/${name}`).exists ? Buffer.from(kern.FS.readFile(`${ordner}/${name}`)) : null);
  return { meldung: fehler ? kern.UTF8ToString(kern._quarvelin_meldung()) : null, bericht: lesen('out.txt'),
    arbeitsmappe: lesen('out.xlsx') };
}

// The sociogram's description of the module's last run.
export function wasmDot(kern, ansicht) {
  return Buffer.from(kern.UTF8ToString(kern._quarvelin_soziogramm_dot(ansicht === 'zielscheibe' ? 1 : 0)));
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

// The same run by the native CLI: its out.txt (and out.xlsx) and its message
// on standard error. sprache 'de' gives the decimal comma.
export function cliLauf(eingabe, texte = {}, { sprache = 'C', arbeitsmappe = false, namen = null, ansicht = null } = {}) {
  const ordner = mkdtempSync(join(tmpdir(), 'quarvelin-cli-'));
  try {
    writeFileSync(join(ordner, 'in.txt'), eingabe);
    if (namen)
      writeFileSync(join(ordner, 'namen.txt'), namen);
    const args = ['-C', ordner];
    for (const [name, text] of Object.entries(texte))
      args.push(`--${name}`, text);
    if (arbeitsmappe)
      args.push('--arbeitsmappe', 'out.xlsx');
    if (ansicht)
      args.push('--soziogramm', 'out.dot', '--soziogramm-art', ansicht);
    const umgebung = sprache === 'de' ? { ...deutscheUmgebung(), LC_ALL: 'de_DE.UTF-8' } : { LC_ALL: 'C.UTF-8' };
    const r = spawnSync(cli, args, { env: { ...process.env, ...umgebung }, encoding: 'buffer' });
    const datei = (name) => (existsSync(join(ordner, name)) ? readFileSync(join(ordner, name)) : null);
    return { status: r.status, stderr: r.stderr.toString('utf8'), bericht: datei('out.txt'),
      arbeitsmappe: datei('out.xlsx'), dot: datei('out.dot') };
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

// A small seeded generator, so that every run draws the same cases.
export function zufall(seed) {
  let s = seed >>> 0;
  const naechste = () => {
    s = (s + 0x6d2b79f5) >>> 0;
    let t = s;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const ganz = (a, b) => a + Math.floor(naechste() * (b - a + 1));
  return { naechste, ganz, eines: (liste) => liste[ganz(0, liste.length - 1)] };
}

// A network as in.txt: blanks between the values, CR LF between the rows.
export function netz(z, n, dichte, kleinster = 1, groesster = 3) {
  const m = Array.from({ length: n }, () => new Array(n).fill(0));
  for (let i = Math.floor(n / 20); i < n; ++i)
    for (let j = Math.floor(n / 20); j < n; ++j)
      if (i !== j && z.naechste() < dichte) {
        m[i][j] = z.ganz(kleinster, groesster);
        if (z.naechste() < 0.3)
          m[j][i] = z.ganz(kleinster, groesster);
      }
  return m.map((zeile) => zeile.join(' ')).join('\r\n');
}

// Networks of 1 to 18 persons of three kinds of values, some not square,
// with parameter texts that include bad ones and ones that overflow.
export function zufallsfall(z, fall) {
  const n = z.ganz(1, 18);
  const dichte = z.naechste() * 0.6;
  const art = fall % 10;
  let eingabe = art === 9 ? netz(z, n, dichte, 1000000, 2147483647) : art === 8 ? netz(z, n, dichte, -4, 4) : netz(z, n, dichte);
  if (art === 7)
    eingabe += '\r\n';
  const texte = {};
  const setzen = (name, liste) => {
    const text = z.eines(liste);
    if (text !== null)
      texte[name] = text;
  };
  setzen('gewicht', [null, '', '1', '2', '-0.5', '0', '1.5', 'abc', '1e300', '-3']);
  setzen('potenzen', [null, '', '', '2', '3', '5', 'n', '1', '12', '40', '300']);
  setzen('trennzeichen', [null, '', ';', '<|>', '\t', '§ ']);
  setzen('indgewicht', [null, '', '2', '0.5', '-1', 'x', '1e200', '0']);
  return { eingabe: Buffer.from(eingabe), texte };
}

export function cliVorhanden() {
  try {
    execFileSync(cli, ['--version']);
    return true;
  } catch {
    return false;
  }
}
