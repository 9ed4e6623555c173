// The status of each person in the page against the CLI's status table, its
// sorting by a heading, the picture's zoom and tab, and the class overview
// printed from the page: what the print shows and hides, and Chromium's PDF
// of it, two A4 pages with the table at 8 pt or more.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { chromiumStarten } from './chromium.mjs';
import { cliLauf, netz, oben, seiteDatei } from './faelle.mjs';

const klasse30 = {
  eingabe: readFileSync(join(oben, 'examples/klasse30/in.txt')),
  namen: readFileSync(join(oben, 'examples/klasse30/namen.txt')),
};
// The CLI's columns in the order of the page's: Person, Name, the five
// counts, Untergruppe and the two status groups.
const CSV_SPALTEN = [0, 1, 2, 3, 4, 5, 6, 16, 11, 15];

let browser;
let seite;
let ordner;

before(async () => {
  ordner = mkdtempSync(join(tmpdir(), 'quarvelin-status-'));
  browser = await chromiumStarten({ sprache: 'de-DE' });
  seite = await browser.kontext.newPage();
  await seite.setViewportSize({ width: 1100, height: 900 });
});

after(async () => {
  await browser?.schliessen();
  rmSync(ordner, { recursive: true, force: true });
});

async function rechnen({ eingabe, namen = null }, { soziogramm = false, ansicht = 'netz' } = {}) {
  await seite.goto(pathToFileURL(seiteDatei).href);
  await seite.getByLabel('in.txt').setInputFiles({ name: 'in.txt', mimeType: 'text/plain', buffer: eingabe });
  if (namen)
    await seite.getByLabel('namen.txt').setInputFiles({ name: 'namen.txt', mimeType: 'text/plain', buffer: namen });
  await seite.getByLabel('Soziogramm', { exact: false }).first().setChecked(soziogramm);
  await seite.getByLabel(ansicht === 'netz' ? 'Netz' : 'Zielscheibe', { exact: true }).check();
  await seite.getByRole('button', { name: 'o.k.' }).click();
  await seite.waitForFunction(() => !document.getElementById('ok').disabled, null, { timeout: 60000 });
}

// The rows of a table as the page shows them, cell by cell; hidden cells are left out.
function zeilen(tabelle) {
  return seite.$$eval(`#${tabelle} tbody tr`, (trs) => trs.map((tr) => [...tr.cells].filter((z) => !z.hidden)
    .map((z) => z.textContent)));
}

// The CLI's status table in the page's columns; without names, no name column.
function erwartet(fall) {
  const r = cliLauf(fall.eingabe, {}, { namen: fall.namen, statustabelle: true });
  assert.equal(r.status, 0, r.stderr);
  const reihen = r.statustabelle.toString('utf8').replace(/^\uFEFF/, '').split('\r\n').filter(Boolean).slice(1)
    .map((zeile) => zeile.split(';'));
  const spalten = fall.namen ? CSV_SPALTEN : CSV_SPALTEN.filter((s) => s !== 1);
  return { zeilen: reihen.map((reihe) => spalten.map((s) => reihe[s])), stderr: r.stderr };
}

const FAELLE = [
  ['the class of 30 with its names', klasse30],
  ['a class of 30 with rejections of all sizes, without names', { eingabe: netz(30, 0.2, 7, -3, 3) }],
  ['a class without rejections', { eingabe: netz(14, 0.3, 3, 1, 3) }],
];

for (const [name, fall] of FAELLE) {
  test(`the status table of ${name} is the CLI's`, async () => {
    const cli = erwartet(fall);
    await rechnen(fall);
    assert.deepEqual(await zeilen('status-tabelle'), cli.zeilen);
    // The CLI says on standard error why the class has no status; the page above its table.
    const zeile = /status\.csv: (.+)\.$/m.exec(cli.stderr);
    const ohne = seite.locator('#status-ohne');
    assert.equal(await ohne.isVisible(), zeile !== null);
    if (zeile)
      assert.equal(await ohne.textContent(), `${zeile[1][0].toUpperCase()}${zeile[1].slice(1)}.`);
  });
}

test('the class without rejections has its line and no status groups', async () => {
  await rechnen(FAELLE[2][1]);
  assert.equal(await seite.locator('#status-ohne').textContent(), 'Ohne Ablehnungen keine Statusgruppen.');
  for (const zeile of await zeilen('status-tabelle'))
    assert.deepEqual(zeile.slice(-2), ['', '']);
});

async function spalte(name) {
  const index = await seite.$eval(`#status-tabelle th[data-spalte="${name}"]`, (th) => th.cellIndex);
  return seite.$$eval('#status-tabelle tbody tr', (trs, i) => trs.map((tr) => Number(tr.cells[i].textContent)), index);
}

test('a heading sorts by its column, most rejected first, then the other way; by keyboard too', async () => {
  const fall = FAELLE[1][1];
  const cli = erwartet(fall);
  await rechnen(fall);
  const kopf = seite.locator('#status-tabelle th[data-spalte="abgelehnt"]');
  const knopf = seite.getByRole('button', { name: 'abgelehnt', exact: true });
  const abgelehnt = cli.zeilen.map((z) => Number(z[2]));
  const absteigend = [...abgelehnt].sort((a, b) => b - a);
  assert.ok(absteigend[0] > absteigend.at(-1) + 1, 'the case has rejections of different counts');
  assert.equal(await seite.locator('#status-tabelle th[data-spalte="nr"]').getAttribute('aria-sort'), 'ascending');

  await knopf.click();
  assert.deepEqual(await spalte('abgelehnt'), absteigend);
  assert.equal(await kopf.getAttribute('aria-sort'), 'descending');
  assert.equal(await seite.locator('#status-tabelle th[aria-sort]').count(), 1);
  // Equal counts keep the order of the numbers; every row is still one of the CLI's.
  const gezeigt = await zeilen('status-tabelle');
  for (let i = 1; i < gezeigt.length; ++i)
    if (gezeigt[i][2] === gezeigt[i - 1][2])
      assert.ok(Number(gezeigt[i][0]) > Number(gezeigt[i - 1][0]));
  assert.deepEqual([...gezeigt].sort(), [...cli.zeilen].sort());

  await knopf.focus();
  await seite.keyboard.press('Enter');
  assert.deepEqual(await spalte('abgelehnt'), [...abgelehnt].sort((a, b) => a - b));
  assert.equal(await kopf.getAttribute('aria-sort'), 'ascending');

  await seite.getByRole('button', { name: 'Nr.', exact: true }).click();
  assert.deepEqual(await zeilen('status-tabelle'), cli.zeilen);
});

test('sorted by name, the class of 30 is in the order of a class list', async () => {
  await rechnen(klasse30);
  await seite.getByRole('button', { name: 'Name', exact: true }).click();
  const namen = (await zeilen('status-tabelle')).map((z) => z[1]);
  const liste = new Intl.Collator('de', { sensitivity: 'base' });
  assert.deepEqual(namen, [...namen].sort(liste.compare));
  assert.deepEqual(namen.slice(0, 4), ['Anna', 'Änne', 'Ben', 'Björn']);
});

const breite = (selektor) => seite.$eval(selektor, (e) => e.getBoundingClientRect().width);

test('the zoom makes the picture of the class of 30 larger than the page, and a tab shows it whole', async () => {
  await rechnen(klasse30, { soziogramm: true, ansicht: 'zielscheibe' });
  const seitenbreite = await seite.evaluate(() => document.documentElement.clientWidth);
  assert.ok(await breite('#bild svg') <= seitenbreite);
  const groesser = seite.getByRole('button', { name: 'Größer' });
  while (await groesser.isEnabled())
    await groesser.click();
  assert.ok(await breite('#bild svg') > seitenbreite, 'the largest step is wider than the page');
  assert.ok(await seite.$eval('#bild', (b) => b.scrollWidth > b.clientWidth), 'the frame scrolls');
  assert.equal(await seite.locator('#zoom-wert').textContent(), '400 %');

  await seite.getByRole('button', { name: '100 %' }).click();
  const eigene = await seite.$eval('#bild svg', (svg) => svg.width.baseVal.value);
  assert.ok(Math.abs(await breite('#bild svg') - eigene) < 1);
  await seite.getByRole('button', { name: 'Ganze Breite' }).click();
  assert.ok(await breite('#bild svg') <= await breite('#bild'));

  const [tab] = await Promise.all([browser.kontext.waitForEvent('page'), seite.click('#bild-tab')]);
  await tab.waitForLoadState();
  assert.match(tab.url(), /^blob:/);
  assert.equal(await tab.evaluate(() => document.documentElement.localName), 'svg');
  await tab.close();
});

function pdfTexte(datei, seitenzahl) {
  return execFileSync('pdftotext', ['-layout', '-f', String(seitenzahl), '-l', String(seitenzahl), datei, '-'],
    { encoding: 'utf8' });
}

test('"Übersicht drucken" prints the title with the picture, then the persons by name, on two A4 pages', async () => {
  await rechnen(klasse30, { soziogramm: true, ansicht: 'zielscheibe' });
  await seite.getByLabel('Titel').fill('Klasse 7b – Juni');
  await seite.evaluate(() => { window.print = () => {}; });
  await seite.getByRole('button', { name: 'Übersicht drucken' }).click();
  await seite.emulateMedia({ media: 'print' });
  try {
    const sichtbar = (selektor) => seite.$$eval(selektor, (es) => es.map((e) => e.checkVisibility()));
    assert.equal(await seite.locator('#uebersicht-titel').textContent(), 'Klasse 7b – Juni');
    for (const selektor of ['#uebersicht-titel', '#bild svg', '#uebersicht-tabelle', '#uebersicht-seite2 > p:not([hidden])'])
      assert.ok((await sichtbar(selektor)).every(Boolean), `${selektor} is printed`);
    for (const selektor of ['h1', '#formular', '.speichern', '#soziogramm > figcaption', '.zoom', '#status-tabelle',
      '#status-titel', '.uebersicht-wahl'])
      assert.ok(!(await sichtbar(selektor)).some(Boolean), `${selektor} is not printed`);
    assert.equal(await seite.locator('#uebersicht-seite2 > p:not([hidden])').count(), 5);
    const gedruckt = await zeilen('uebersicht-tabelle');
    const liste = new Intl.Collator('de', { sensitivity: 'base' });
    assert.deepEqual(gedruckt.map((z) => z[1]), gedruckt.map((z) => z[1]).sort(liste.compare));
    const cli = erwartet(klasse30);
    // Number, name, the three counts, the subgroup ("–" for none) and the two groups.
    assert.deepEqual([...gedruckt].sort(), cli.zeilen.map((z) => [...z.slice(0, 5), z[7] || '–', z[8], z[9]]).sort());

    const datei = join(ordner, 'uebersicht.pdf');
    writeFileSync(datei, await seite.pdf({ preferCSSPageSize: true, printBackground: true }));
    const info = execFileSync('pdfinfo', [datei], { encoding: 'utf8' });
    assert.match(info, /^Pages:\s+2$/m);
    const [, b, h] = /^Page size:\s+([\d.]+) x ([\d.]+) pts/m.exec(info).map(Number);
    assert.ok(Math.abs(b - 595.3) < 1 && Math.abs(h - 841.9) < 1, info);
    assert.match(pdfTexte(datei, 1), /Klasse 7b – Juni[\s\S]*Soziogramm: 30 Personen/);
    const seite2 = pdfTexte(datei, 2);
    for (const [, name] of gedruckt)
      assert.ok(seite2.includes(name), name);
    assert.match(seite2, /Momentaufnahme/);
    // pdftotext's box of a word is its font's ascent and descent: 1.164 em for
    // DejaVu Sans, the print's font, so 8 pt give at least 9.3 pt.
    assert.match(execFileSync('pdffonts', ['-f', '2', '-l', '2', datei], { encoding: 'utf8' }), /DejaVuSans\b/);
    const boxen = execFileSync('pdftotext', ['-bbox', '-f', '2', '-l', '2', datei, '-'], { encoding: 'utf8' });
    const hoehen = [...boxen.matchAll(/yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)"/g)].map(([, o, u]) => u - o);
    assert.ok(hoehen.length > 30 * 8);
    assert.ok(Math.min(...hoehen) >= 8 * 1.164 - 0.01, `smallest box ${Math.min(...hoehen)} pt`);

    // After the print dialog, printing is the picture alone again.
    await seite.evaluate(() => window.dispatchEvent(new Event('afterprint')));
    assert.ok((await sichtbar('#bild svg')).every(Boolean));
    assert.ok(!(await sichtbar('#uebersicht-tabelle, #uebersicht-titel')).some(Boolean));
  } finally {
    await seite.emulateMedia({ media: 'screen' });
  }
});
