// The page shows the texts of the table that the window is built from: each
// place read in Chromium against the table as the native build writes it;
// and neither the page's nor the window's sources hold such a text again.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { chromiumStarten } from './chromium.mjs';
import { oben, seiteDatei } from './faelle.mjs';

const ausgabe = process.env.QUARVELIN_TEXTE ?? join(oben, 'build/shell/oberflaechentexte');
const tabelle = existsSync(ausgabe) ? JSON.parse(execFileSync(ausgabe, { encoding: 'utf8' })) : null;
const ohneTabelle = !tabelle && `no ${ausgabe}`;

// Where the page shows a text of the table: the element, and whether its
// text, the beginning of its text, its tooltip or its value.
const ORTE = [
  ['title', 'text', 'titel'],
  ['p.einleitung', 'anfang', 'einleitung'],
  ['h1', 'text', 'titel'],
  ['label[for="namen"]', 'tipp', 'namen.tipp'],
  ['#text-potenzen', 'text', 'potenzen.hilfe'],
  ['label:has(> input[name="gewicht"])', 'text', 'gewicht.marke'],
  ['input[name="gewicht"]', 'tipp', 'gewicht.tipp'],
  ['label:has(> input[name="potenzen"])', 'text', 'potenzen.marke'],
  ['input[name="potenzen"]', 'tipp', 'potenzen.tipp'],
  ['#text-indgewicht', 'text', 'indgewicht.hilfe'],
  ['input[name="indgewicht"]', 'tipp', 'indgewicht.tipp'],
  ['label:has(> input[name="trennzeichen"])', 'text', 'trennzeichen.marke'],
  ['input[name="trennzeichen"]', 'tipp', 'trennzeichen.tipp'],
  ['label:has(> input[name="arbeitsmappe"])', 'text', 'arbeitsmappe.marke'],
  ['label:has(> input[name="arbeitsmappe"])', 'tipp', 'arbeitsmappe.tipp'],
  ['label:has(> input[name="soziogramm"])', 'text', 'soziogramm.marke'],
  ['label:has(> input[name="soziogramm"])', 'tipp', 'soziogramm.tipp'],
  ['fieldset.ansicht', 'tipp', 'ansicht.tipp'],
  ['fieldset.ansicht > legend', 'text', 'ansicht.marke'],
  ['label:has(> input[value="netz"])', 'text', 'ansicht.netz'],
  ['label:has(> input[value="zielscheibe"])', 'text', 'ansicht.zielscheibe'],
  ['#ok', 'text', 'ok'],
  ['#status-titel', 'text', 'status.titel'],
  ...['nr', 'name', 'gewaehlt', 'abgelehnt', 'gegenseitig', 'wahlen', 'ablehnungen', 'untergruppe', 'coiedodge',
    'newcombbukowski'].map((spalte) => [`#status-tabelle th[data-spalte="${spalte}"]`, 'text', `spalte.${spalte}`]),
  ...['nr', 'name', 'gewaehlt', 'abgelehnt', 'gegenseitig', 'untergruppe', 'coiedodge', 'newcombbukowski']
    .map((spalte, i) => [`#uebersicht-tabelle th:nth-child(${i + 1})`, 'text', `spalte.${spalte}`]),
  ['#titel', 'wert', 'uebersicht.titel'],
  ['#uebersicht-seite2 > h2', 'text', 'uebersicht.tabelle'],
  ...['zahlen', 'untergruppe', 'status', 'bild', 'momentaufnahme']
    .map((zeile, i) => [`#uebersicht-seite2 > p:nth-of-type(${i + 2})`, 'text', `lesehilfe.${zeile}`]),
];
// The window's own: its help names the files of its folder, the page has
// files chosen instead; the overview is the window's alone so far.
const NUR_IM_FENSTER = ['beschreibung', 'kontakt', 'zusatz.hilfe', 'soziogramm.dateien',
  'uebersicht.datei', 'uebersicht.tipp', 'uebersicht.titel.marke', 'uebersicht.titel.tipp'];

test('the page shows the texts of the table the window is built from', { skip: ohneTabelle }, async () => {
  assert.deepEqual([...new Set([...ORTE.map(([, , name]) => name), ...NUR_IM_FENSTER])].sort(),
    Object.keys(tabelle).sort(), 'every text of the table has its place in the page or in the window alone');
  const browser = await chromiumStarten({ sprache: 'de-DE' });
  try {
    const seite = await browser.kontext.newPage();
    await seite.goto(pathToFileURL(seiteDatei).href);
    for (const [ort, art, name] of ORTE) {
      const gezeigt = await seite.$eval(ort, (element, wie) => ({ tipp: element.title, wert: element.value })[wie]
        ?? element.textContent.trim(), art);
      assert.equal(art === 'anfang' ? gezeigt.slice(0, tabelle[name].length) : gezeigt, tabelle[name], `${ort} (${name})`);
    }
  } finally {
    await browser.schliessen();
  }
});

test('no source of the page or the window holds a text of the table a second time', { skip: ohneTabelle }, () => {
  const quellen = ['web/seite/seite.html', 'web/seite/seite.js', 'web/seite/arbeiter.js', 'web/seite/status.js',
    'web/seite/bildgroesse.js', 'shell/Unit1.cpp'];
  const inHtml = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
  for (const datei of quellen) {
    const quelle = readFileSync(join(oben, datei), 'utf8');
    // A beginning long enough to be the text, short enough to sit on one line of a source.
    for (const [name, text] of Object.entries(tabelle).filter(([, t]) => t.length >= 16)) {
      const anfang = text.slice(0, 32);
      assert.ok(!quelle.includes(anfang) && !quelle.includes(inHtml(anfang)), `${datei} holds ${name} again`);
    }
  }
});
