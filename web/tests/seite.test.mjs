// The page end to end in headless Chromium, opened from disk as a user would:
// in.txt chosen, fields typed, "o.k." pressed, out.txt saved and compared
// with the native CLI's bytes; the workbook, the sociogram, a failure, runs
// one after the other, a stopped run, and not one request beyond the file
// itself.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { chromiumStarten } from './chromium.mjs';
import { cliLauf, netz, oben, seiteDatei, webBau } from './faelle.mjs';

let browser;
let seite;
const anfragen = [];

before(async () => {
  browser = await chromiumStarten({ sprache: 'de-DE' });
  browser.kontext.on('request', (anfrage) => anfragen.push(anfrage.url()));
  seite = await browser.kontext.newPage();
  await seite.goto(pathToFileURL(seiteDatei).href);
});

after(async () => {
  await browser?.schliessen();
});

const FELDER = ['gewicht', 'potenzen', 'trennzeichen', 'indgewicht'];

// The inputs of a run: the fields of texte typed (the others left untouched,
// as in the window), the boxes ticked as asked; on a fresh page unless the
// run is to follow the one before.
async function eingeben(eingabe, texte = {}, { arbeitsmappe = false, soziogramm = false, ansicht = 'netz', namen = null,
  neu = true } = {}) {
  if (neu)
    await seite.reload();
  await seite.getByLabel('in.txt').setInputFiles({ name: 'in.txt', mimeType: 'text/plain', buffer: eingabe });
  if (namen)
    await seite.getByLabel('namen.txt').setInputFiles({ name: 'namen.txt', mimeType: 'text/plain', buffer: namen });
  for (const name of FELDER)
    if (name in texte)
      await seite.fill(`input[name="${name}"]`, texte[name]);
  await seite.getByLabel('out.xlsx').setChecked(arbeitsmappe);
  await seite.getByLabel('Soziogramm', { exact: false }).first().setChecked(soziogramm);
  await seite.getByLabel(ansicht === 'netz' ? 'Netz' : 'Zielscheibe', { exact: true }).check();
}

// One run through the page, to its end.
async function rechnen(eingabe, texte = {}, wahl = {}) {
  await eingeben(eingabe, texte, wahl);
  await seite.getByRole('button', { name: 'o.k.' }).click();
  await seite.waitForFunction(() => !document.getElementById('ok').disabled, null, { timeout: 60000 });
}

// What the page offers now: the links shown, and what the picture area holds.
async function angebot() {
  return seite.evaluate(() => ({
    links: [...document.querySelectorAll('#ergebnis .speichern a')].filter((a) => a.checkVisibility()).map((a) => a.id),
    bild: document.getElementById('bild').innerHTML,
    status: document.getElementById('schritt').textContent,
  }));
}

async function speichern(id) {
  const [datei] = await Promise.all([seite.waitForEvent('download'), seite.click(`#${id}`)]);
  return readFileSync(await datei.path());
}

async function meldung() {
  const alarm = seite.getByRole('alert');
  return (await alarm.isVisible()) ? alarm.textContent() : null;
}

// Class-like networks: some twenty to thirty pupils, a few choices each.
function klassen() {
  const texte = [
    {}, { gewicht: '2' }, { gewicht: '0,5', indgewicht: '1,5' }, { trennzeichen: '\t' }, { potenzen: '3' },
    { indgewicht: '0,25', trennzeichen: '\t' }, { gewicht: '-1,5', potenzen: '4' }, { trennzeichen: ' | ' },
    { gewicht: '1', potenzen: '', trennzeichen: ';', indgewicht: '1' }, { potenzen: '12', indgewicht: '2' },
    { gewicht: '3,75', potenzen: '6' }, { potenzen: '2', trennzeichen: '\t', gewicht: '0,1' },
  ];
  return texte.map((t, k) => ({
    eingabe: netz(18 + ((5 * k) % 15), 0.08 + 0.01 * k, 4711 + k, k % 4 === 3 ? -2 : 1, 3), texte: t,
  }));
}

test('out.txt of the example and of class networks, byte for byte as the CLI writes it', async () => {
  const faelle = [{ eingabe: readFileSync(join(oben, 'examples/schulklasse/in.txt')), texte: {} }, ...klassen()];
  for (const [k, { eingabe, texte }] of faelle.entries()) {
    const nativ = cliLauf(eingabe, texte, { sprache: 'de' });
    assert.equal(nativ.status, 0, nativ.stderr);
    await rechnen(eingabe, texte);
    assert.equal(await meldung(), null, `case ${k}`);
    assert.ok((await speichern('out-txt')).equals(nativ.bericht), `case ${k} ${JSON.stringify(texte)}`);
  }
});

// Every cell of every sheet, read by openpyxl, and the number of its pictures.
function zellen(datei) {
  const lesen = 'import json, sys, openpyxl\n'
    + 'm = openpyxl.load_workbook(sys.argv[1])\n'
    + 'print(json.dumps({b.title: [len(b._images), [list(z) for z in b.iter_rows(values_only=True)]] for b in m.worksheets}))';
  const r = spawnSync('/usr/bin/python3', ['-c', lesen, datei], { encoding: 'utf8' });
  assert.equal(r.status, 0, r.stderr);
  return JSON.parse(r.stdout);
}

test('the workbook holds the cells of the CLI\'s, with the sociogram on its last sheet when both are asked for', async () => {
  const eingabe = netz(9, 0.3, 99);
  const texte = { gewicht: '1,5' };
  for (const soziogramm of [false, true]) {
    const nativ = cliLauf(eingabe, texte, { sprache: 'de', arbeitsmappe: true, ansicht: soziogramm ? 'netz' : null });
    await rechnen(eingabe, texte, { arbeitsmappe: true, soziogramm });
    assert.equal(await meldung(), null);
    assert.ok((await speichern('out-txt')).equals(nativ.bericht));
    const web = join(webBau, 'seite-test.xlsx');
    const cli = join(webBau, 'seite-test-cli.xlsx');
    writeFileSync(web, await speichern('out-xlsx'));
    writeFileSync(cli, nativ.arbeitsmappe);
    const blaetter = zellen(web);
    assert.equal('Soziogramm' in blaetter, soziogramm, Object.keys(blaetter).join());
    assert.deepEqual(blaetter, zellen(cli));
  }
});

test('the sociogram in the page: a node for every person, in either view, and its pictures to save', async () => {
  const n = 14;
  const namen = Array.from({ length: n }, (_, p) => `Kind ${String.fromCharCode(65 + p)}ö`);
  for (const ansicht of ['netz', 'zielscheibe']) {
    await rechnen(netz(n, 0.2, 5), {}, { soziogramm: true, ansicht, namen: Buffer.from(namen.join('\n')) });
    assert.equal(await meldung(), null);
    const knoten = await seite.locator('#bild svg g.node > title').allTextContents();
    for (let p = 1; p <= n; ++p)
      assert.ok(knoten.includes(String(p)), `${ansicht}: person ${p} not among ${knoten}`);
    const texte = (await seite.locator('#bild svg text').allTextContents()).join('|');
    assert.ok(texte.includes(namen[7]), `${ansicht}: ${namen[7]} not in ${texte}`);
    await seite.locator('#bild-png').waitFor();
    assert.match((await speichern('bild-svg')).toString('utf8'), /<svg[\s>]/);
    assert.ok((await speichern('bild-png')).subarray(1, 4).equals(Buffer.from('PNG')));
  }
  await seite.screenshot({ path: join(webBau, 'seite-test.png'), fullPage: true });
  // Printed (the way to a PDF), the page is the picture alone.
  await seite.emulateMedia({ media: 'print' });
  assert.ok(await seite.locator('#bild svg').isVisible());
  for (const anderes of ['#formular', '#out-txt', 'h1'])
    assert.equal(await seite.locator(anderes).isVisible(), false, anderes);
  await seite.emulateMedia({ media: 'screen' });
});

test('a failing run shows the CLI\'s message; a matrix that is not square gives its report', async () => {
  const quadrat = Buffer.from('0 1 2\r\n1 0 0\r\n2 1 0');
  const faelle = [
    { eingabe: quadrat, texte: { gewicht: 'abc' }, scheitert: true },
    { eingabe: quadrat, texte: { indgewicht: '1e300' }, scheitert: true },
    { eingabe: quadrat, texte: { potenzen: '0' }, scheitert: true },
    { eingabe: Buffer.from('0 1 x\r\n1 0 0\r\n2 1 0'), texte: {}, scheitert: true },
    { eingabe: quadrat, texte: {}, namen: Buffer.from('Anna\nBen\n'), scheitert: true },
    { eingabe: Buffer.from('0 1 2\r\n1 0 0'), texte: {}, scheitert: false },
  ];
  for (const { eingabe, texte, namen, scheitert } of faelle) {
    const nativ = cliLauf(eingabe, texte, { sprache: 'de', namen });
    assert.equal(nativ.status, scheitert ? 1 : 0, nativ.stderr);
    await rechnen(eingabe, texte, { namen });
    const name = `${JSON.stringify(eingabe.toString())} ${JSON.stringify(texte)}`;
    // The CLI's standard error: the failure, or the hint beside a report that is not square.
    assert.equal(await meldung(), nativ.stderr === '' ? null : nativ.stderr.replace(/\n$/, ''), name);
    // An out.txt that the failure left empty is not offered.
    assert.equal((await angebot()).links.includes('out-txt'), nativ.bericht?.length > 0, name);
    if (nativ.bericht?.length)
      assert.ok((await speichern('out-txt')).equals(nativ.bericht), name);
  }
});

test('an in.txt that is not square for its trailing line break is announced, and the offer runs without it', async () => {
  const faelle = [
    { eingabe: '0 1 2\r\n1 0 0\r\n2 1 0\r\n', angebot: true },
    { eingabe: '0 1\r\n1 0\r\n\r\n  \r\n', angebot: true },
    { eingabe: '0 1 2\r\n1 0 0', angebot: false },
  ];
  for (const { eingabe, angebot } of faelle) {
    const nativ = cliLauf(Buffer.from(eingabe), {}, { sprache: 'de' });
    assert.equal(nativ.status, 0, nativ.stderr);
    await rechnen(Buffer.from(eingabe));
    // The CLI says the same below its report.
    assert.equal(await meldung(), nativ.stderr.trim().split('\n').at(-1), eingabe);
    assert.ok((await speichern('out-txt')).equals(nativ.bericht), eingabe);
    const angeboten = seite.getByRole('button', { name: 'Ohne den letzten Zeilenumbruch rechnen' });
    assert.equal(await angeboten.isVisible(), angebot, eingabe);
    if (!angebot)
      continue;
    if (eingabe.endsWith('0\r\n'))
      assert.equal(await meldung(), 'in.txt endet mit einem Zeilenumbruch; ohne ihn wäre die Matrix quadratisch.');
    await angeboten.click();
    await seite.locator('#schritt', { hasText: 'Fertig.' }).waitFor({ timeout: 60000 });
    assert.equal(await meldung(), null);
    assert.equal(await angeboten.isVisible(), false);
    const ohne = cliLauf(Buffer.from(eingabe.replace(/\s+$/, '')), {}, { sprache: 'de' });
    assert.match(ohne.bericht.toString('latin1'), /\S/);
    assert.ok((await speichern('out-txt')).equals(ohne.bericht), eingabe);
  }
});

test('a run offers only its own files: no workbook or picture of the run before', async () => {
  const beispiel = readFileSync(join(oben, 'examples/schulklasse/in.txt'));
  await rechnen(beispiel, {}, { arbeitsmappe: true, soziogramm: true });
  await seite.locator('#bild-png').waitFor();
  assert.deepEqual((await angebot()).links, ['out-txt', 'out-xlsx', 'bild-svg', 'bild-png']);
  const eingabe = Buffer.from('1 2 3');
  await rechnen(eingabe, {}, { neu: false });
  assert.deepEqual(await angebot(), { links: ['out-txt'], bild: '', status: 'Fertig.' });
  assert.ok((await speichern('out-txt')).equals(cliLauf(eingabe, {}, { sprache: 'de' }).bericht));
});

test('"Abbrechen" stops a run of 142 persons; the next run with the same texts works', async () => {
  const texte = { potenzen: '3', trennzeichen: '\t' };
  await eingeben(netz(142, 0.025, 1142), texte, { arbeitsmappe: true });
  await seite.getByRole('button', { name: 'o.k.' }).click();
  await seite.locator('#schritt', { hasText: ' von ' }).waitFor();
  await seite.getByRole('button', { name: 'Abbrechen' }).click();
  await seite.locator('#schritt', { hasText: 'Abgebrochen.' }).waitFor({ timeout: 10000 });
  assert.deepEqual(await angebot(), { links: [], bild: '', status: 'Abgebrochen.' });
  assert.equal(await meldung(), null);
  assert.equal(await seite.getByRole('button', { name: 'Abbrechen' }).isVisible(), false);
  assert.equal(await seite.getByRole('button', { name: 'o.k.' }).isEnabled(), true);
  // The typed texts and the ticked box stay for the next run, on the same page.
  const klein = netz(12, 0.2, 3);
  await seite.getByLabel('in.txt').setInputFiles({ name: 'in.txt', mimeType: 'text/plain', buffer: klein });
  await seite.getByRole('button', { name: 'o.k.' }).click();
  await seite.locator('#schritt', { hasText: 'Fertig.' }).waitFor({ timeout: 60000 });
  const nativ = cliLauf(klein, texte, { sprache: 'de', arbeitsmappe: true });
  assert.ok((await speichern('out-txt')).equals(nativ.bericht));
  assert.deepEqual((await angebot()).links, ['out-txt', 'out-xlsx']);
});

test('a picture the browser cannot read as SVG stays out of the page, and the page says so', async () => {
  // U+FFFE is a character that XML forbids.
  const namen = Buffer.from(['Anna', 'Ben\uFFFE', 'Cem', 'Dana'].join('\n'));
  await rechnen(Buffer.from('0 1 1 0\r\n1 0 0 1\r\n1 1 0 0\r\n0 1 1 0'), {}, { soziogramm: true, namen });
  const jetzt = await angebot();
  assert.equal(jetzt.bild, '');
  assert.equal(await seite.locator('parsererror, main html, main body, main style').count(), 0);
  assert.notEqual(jetzt.status, 'Fertig.');
  assert.ok(!jetzt.links.includes('bild-svg') && !jetzt.links.includes('bild-png'), jetzt.links.join());
  // Where the names pass the run, the page tells what failed.
  if (jetzt.links.includes('out-txt'))
    assert.match(await meldung(), /^Das Soziogramm lässt sich nicht anzeigen: /);
  else
    assert.ok(await meldung());
});

test('in an English browser the decimal symbol is a point, as the CLI writes it in the C locale', async () => {
  const englisch = await chromiumStarten({ sprache: 'en-US' });
  try {
    englisch.kontext.on('request', (anfrage) => anfragen.push(anfrage.url()));
    const fenster = await englisch.kontext.newPage();
    await fenster.goto(pathToFileURL(seiteDatei).href);
    const eingabe = netz(16, 0.15, 8);
    await fenster.getByLabel('in.txt').setInputFiles({ name: 'in.txt', mimeType: 'text/plain', buffer: eingabe });
    await fenster.fill('input[name="gewicht"]', '1.5');
    await fenster.getByRole('button', { name: 'o.k.' }).click();
    await fenster.locator('#out-txt').waitFor();
    const [datei] = await Promise.all([fenster.waitForEvent('download'), fenster.click('#out-txt')]);
    const nativ = cliLauf(eingabe, { gewicht: '1.5' });
    assert.equal(nativ.status, 0, nativ.stderr);
    assert.ok(readFileSync(await datei.path()).equals(nativ.bericht));
  } finally {
    await englisch.schliessen();
  }
});

test('nothing leaves the machine: every request is to the file itself, data: or blob:', () => {
  assert.ok(anfragen.length > 0, 'no request was seen at all');
  const fremd = anfragen.filter((url) => !/^(file|data|blob):/.test(url));
  assert.deepEqual(fremd, []);
});
