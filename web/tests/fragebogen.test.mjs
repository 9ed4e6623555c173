// "Fragebogen eingeben" in headless Chromium, as a teacher uses it: the class
// typed, each choice picked by keyboard in its labelled control, "o.k.", and
// the report and the saved fragebogen.csv against the native CLI's
// --fragebogen on that file; a questionnaire with a problem, loaded; leaving
// the page with entries not saved.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { chromiumStarten } from './chromium.mjs';
import { cliLauf, oben, seiteDatei, webBau } from './faelle.mjs';

let browser;
let seite;
let cdp;
// The dialogs the page opened, by type; each is accepted.
const dialoge = [];

before(async () => {
  browser = await chromiumStarten({ sprache: 'de-DE' });
  seite = await browser.kontext.newPage();
  seite.on('dialog', (dialog) => {
    dialoge.push(dialog.type());
    dialog.accept();
  });
  cdp = await browser.kontext.newCDPSession(seite);
  await seite.goto(pathToFileURL(seiteDatei).href);
});

after(async () => {
  await browser?.schliessen();
});

const klasse30 = readFileSync(join(oben, 'examples/klasse30/namen.txt'), 'utf8').split(/\r?\n/).filter(Boolean);

async function frisch() {
  await seite.reload();
  await seite.getByRole('radio', { name: 'Fragebogen eingeben' }).check();
}

async function speichern(id) {
  const [datei] = await Promise.all([seite.waitForEvent('download'), seite.click(`#${id}`)]);
  return readFileSync(await datei.path());
}

async function rechnen() {
  await seite.getByRole('button', { name: 'o.k.' }).click();
  await seite.waitForFunction(() => !document.getElementById('ok').disabled, null, { timeout: 60000 });
}

async function meldung() {
  const alarm = seite.getByRole('alert');
  return (await alarm.isVisible()) ? alarm.textContent() : null;
}

// Letters as keys pressed, each with its character, as a German keyboard
// sends "Ö"; playwright's keyboard.type would insert such a letter as text,
// which a select's type-ahead never sees.
async function tippen(text) {
  for (const zeichen of text) {
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key: zeichen, text: zeichen });
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: zeichen });
  }
}

const aktiv = () => seite.evaluate(() => document.activeElement.getAttribute('aria-label') ?? document.activeElement.id);
const steuerung = (name) => seite.getByRole('combobox', { name, exact: true });

// Who person p chooses (offsets 1, 4, 9 in the class) and rejects (2, 13);
// every third leaves the second rejection empty, every seventh all but the
// first choice.
function plan(namen) {
  const n = namen.length;
  return namen.map((_, p) => {
    const wer = (versatz) => namen[(p + versatz) % n];
    const wahlen = p % 7 === 6 ? [wer(1), '', ''] : [wer(1), wer(4), wer(9)];
    const ablehnungen = p % 7 === 6 ? ['', ''] : [wer(2), p % 3 === 2 ? '' : wer(13)];
    return [...wahlen.map((name, k) => [`Wahl ${k + 1}`, name]), ...ablehnungen.map((name, k) => [`Ablehnung ${k + 1}`, name])];
  });
}

test('a class typed and its choices picked by keyboard give the CLI\'s report on the page\'s own fragebogen.csv', async () => {
  await frisch();
  await seite.getByLabel('Klassenliste (ein Name je Zeile)').fill(klasse30.join('\n'));
  await seite.keyboard.press('Tab');
  const antworten = plan(klasse30);
  await steuerung(`${klasse30[0]}: Wahl 1`).focus();
  // The focus moves on by itself: each control in turn is the focused one.
  for (const [p, name] of klasse30.entries()) {
    for (const [spalte, gewaehlt] of antworten[p]) {
      assert.equal(await aktiv(), `${name}: ${spalte}`);
      await tippen(gewaehlt);
      await seite.keyboard.press('Enter');
    }
  }
  assert.equal(await aktiv(), 'ok');
  for (const [p, name] of klasse30.entries())
    for (const [spalte, gewaehlt] of antworten[p])
      assert.equal(await steuerung(`${name}: ${spalte}`).inputValue(), gewaehlt, `${name}: ${spalte}`);
  // A control offers neither the person nor a name used elsewhere in the row.
  const angebot = await steuerung(`${klasse30[0]}: Wahl 2`).locator('option').allTextContents();
  assert.ok(angebot.includes(antworten[0][1][1]));
  for (const fehlt of [klasse30[0], antworten[0][0][1], antworten[0][2][1], antworten[0][3][1]])
    assert.ok(!angebot.includes(fehlt), `${fehlt} offered`);
  await seite.locator('#fragebogen').screenshot({ path: join(webBau, 'fragebogen-test.png') });

  for (const wahlgewichte of ['gleich', 'rang']) {
    await seite.getByRole('radio', { name: wahlgewichte === 'rang' ? /^nach Rang/ : /^gleich/ }).check();
    await rechnen();
    assert.equal(await meldung(), null, wahlgewichte);
    const csv = await speichern('fb-csv');
    const nativ = cliLauf(null, {}, { sprache: 'de', fragebogen: csv, wahlgewichte });
    assert.equal(nativ.status, 0, nativ.stderr);
    assert.ok((await speichern('out-txt')).equals(nativ.bericht), wahlgewichte);
    const umgewandelt = cliLauf(null, {}, { fragebogen: csv, wahlgewichte, nurUmwandeln: true });
    assert.ok((await speichern('fb-in-txt')).equals(umgewandelt.matrix), wahlgewichte);
    assert.ok((await speichern('fb-namen-txt')).equals(umgewandelt.namen), wahlgewichte);
    if (wahlgewichte === 'gleich') {
      // The saved answers are the ones picked: each choice 1, each rejection -1.
      const matrix = klasse30.map((_, p) => klasse30.map((name) => {
        const spalte = antworten[p].find(([, gewaehlt]) => gewaehlt === name)?.[0] ?? '';
        return spalte.startsWith('Wahl') ? 1 : spalte ? -1 : 0;
      }).join(' ')).join('\r\n');
      assert.equal(umgewandelt.matrix.toString('utf8'), matrix);
    }
  }
});

test('a loaded questionnaire shows a problem at its row and refuses the run until it is mended', async () => {
  await frisch();
  const csv = Buffer.from('Zeit;Name;Wahl 1;Wahl 2;Ablehnung 1\r\n'
    + '1;Anna;Ben;;\r\n2;Ben;Lucas Weis;Anna;\r\n3;Carla;anna;;ben\r\n4;Lukas Weiß;;;\r\n');
  const nativ = cliLauf(null, {}, { fragebogen: csv });
  assert.equal(nativ.status, 1);
  await seite.getByLabel('Fragebogen (.csv)', { exact: false }).setInputFiles(
    { name: 'fragebogen.csv', mimeType: 'text/csv', buffer: csv });
  await seite.locator('#antworten tbody tr').first().waitFor();
  assert.equal(await seite.getByLabel('Klassenliste (ein Name je Zeile)').inputValue(), 'Anna\nBen\nCarla\nLukas Weiß');
  assert.equal(await steuerung('Ben: Wahl 1').inputValue(), 'Lucas Weis');
  assert.equal(await steuerung('Carla: Ablehnung 1').inputValue(), 'Ben');
  // The CLI's line (its last, after the note on the columns passed over) under Ben's row.
  const zeile = nativ.stderr.trim().split('\n').at(-1);
  assert.match(zeile, /Zeile 3, Spalte „Wahl 1“: „Lucas Weis“ ist nicht in der Klasse; meinten Sie „Lukas Weiß“\?$/);
  const unterBen = seite.locator('#antworten tbody tr:has(th:text-is("Ben")) + tr.problem');
  assert.equal(await unterBen.textContent(), zeile);
  assert.equal(await steuerung('Ben: Wahl 1').getAttribute('aria-invalid'), 'true');
  await rechnen();
  assert.match(await meldung(), /^Der Fragebogen hat Probleme/);
  assert.equal(await seite.locator('#out-txt').isVisible(), false);
  assert.equal(await aktiv(), 'Ben: Wahl 1');
  // Mended by keyboard, the problem goes and the run is the CLI's on the saved file.
  await tippen('Lukas');
  await seite.keyboard.press('Enter');
  await seite.locator('tr.problem').waitFor({ state: 'detached' });
  await rechnen();
  assert.equal(await meldung(), null);
  const gespeichert = await speichern('fb-csv');
  assert.ok((await speichern('out-txt')).equals(cliLauf(null, {}, { sprache: 'de', fragebogen: gespeichert }).bericht));
  // Read again, the page's own file fills the table as it was.
  await frisch();
  await seite.getByLabel('Fragebogen (.csv)', { exact: false }).setInputFiles(
    { name: 'fragebogen.csv', mimeType: 'text/csv', buffer: gespeichert });
  await seite.locator('#antworten tbody tr').first().waitFor();
  assert.equal(await steuerung('Ben: Wahl 1').inputValue(), 'Lukas Weiß');
  assert.equal(await steuerung('Carla: Ablehnung 1').inputValue(), 'Ben');
  assert.equal(await seite.locator('tr.problem').count(), 0);
});

test('leaving the page with entries not saved as fragebogen.csv asks first', async () => {
  await frisch();
  await seite.getByLabel('Klassenliste (ein Name je Zeile)').fill('Anna\nBen\nCem');
  await seite.keyboard.press('Tab');
  await steuerung('Anna: Wahl 1').focus();
  await tippen('Cem');
  dialoge.length = 0;
  await seite.reload();
  assert.deepEqual(dialoge, ['beforeunload']);
  await frisch();
  await seite.getByLabel('Klassenliste (ein Name je Zeile)').fill('Anna\nBen\nCem');
  await seite.keyboard.press('Tab');
  await steuerung('Anna: Wahl 1').focus();
  await tippen('Cem');
  const [datei] = await Promise.all([seite.waitForEvent('download'),
    seite.getByRole('button', { name: 'Antworten speichern (fragebogen.csv)' }).click()]);
  assert.match(readFileSync(await datei.path(), 'utf8'), /\r\nAnna;Cem;/);
  dialoge.length = 0;
  await seite.reload();
  assert.deepEqual(dialoge, []);
});
