// The wasm module under Node writes the bytes of the native program: the
// golden reports, random runs against the native CLI, failures with the
// CLI's message.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { readFileSync } from 'node:fs';
import { join } from 'node:path';

import {
  cliLauf, cliVorhanden, goldeneFaelle, kernLaden, netz, oben, wasmDot, wasmLauf, wasmMappeMitBild, zufallsfaelle,
} from './faelle.mjs';

const kern = await kernLaden();

// The first differing line, for a readable failure.
function unterschied(a, b) {
  const za = a.toString('latin1').split('\n');
  const zb = b.toString('latin1').split('\n');
  const i = za.findIndex((zeile, k) => zeile !== zb[k]);
  return `Zeile ${i + 1}: ${JSON.stringify(za[i])} statt ${JSON.stringify(zb[i])}`;
}

test('the golden reports, byte for byte', () => {
  const faelle = goldeneFaelle();
  assert.ok(faelle.length >= 10, `only ${faelle.length} golden reports found`);
  for (const fall of faelle) {
    const r = wasmLauf(kern, fall.eingabe, fall.texte);
    assert.equal(r.meldung, null, fall.name);
    assert.ok(r.bericht.equals(fall.erwartet), `${fall.name}: ${unterschied(r.bericht, fall.erwartet)}`);
  }
});

const ohneNativ = !cliVorhanden() && 'no native build (build/quarvelin-cli, build/tests/quarvelin-zufallsfaelle)';

// What the CLI writes to standard error for the module's run: its failure,
// or the hint beside a report that says in.txt is not square.
const fehlerausgabe = (web) => [web.meldung, web.hinweis].filter(Boolean).map((text) => `${text}\n`).join('');

test('random runs and failures as the native CLI writes them', { skip: ohneNativ }, () => {
  const anzahl = Number(process.env.QUARVELIN_ABGLEICH_FAELLE ?? 300);
  let fehlschlaege = 0;
  for (const [fall, { eingabe, texte }] of zufallsfaelle(anzahl).entries()) {
    const nativ = cliLauf(eingabe, texte);
    const web = wasmLauf(kern, eingabe, texte);
    const name = `case ${fall} ${JSON.stringify(texte)}`;
    assert.equal(fehlerausgabe(web), nativ.stderr, name);
    assert.equal(nativ.status, web.meldung === null ? 0 : 1, name);
    assert.ok(web.bericht.equals(nativ.bericht), `${name}: ${unterschied(web.bericht, nativ.bericht)}`);
    fehlschlaege += web.meldung === null ? 0 : 1;
  }
  // The cases must reach both ends of a run, the whole report and a failure.
  assert.ok(fehlschlaege > anzahl / 10 && fehlschlaege < anzahl * 0.9, `${fehlschlaege} failures in ${anzahl} runs`);
});

test('a German decimal symbol and a large network', { skip: ohneNativ }, () => {
  const faelle = [
    { eingabe: netz(12, 0.3, 1), texte: { gewicht: '1,5', indgewicht: '0,5' } },
    { eingabe: netz(12, 0.3, 2), texte: { gewicht: '1.5' } },
    { eingabe: netz(142, 0.025, 1142), texte: {} },
  ];
  for (const { eingabe, texte } of faelle) {
    const nativ = cliLauf(eingabe, texte, { sprache: 'de' });
    const web = wasmLauf(kern, eingabe, texte, { dezimalzeichen: ',' });
    assert.equal(fehlerausgabe(web), nativ.stderr, JSON.stringify(texte));
    assert.ok(web.bericht.equals(nativ.bericht), unterschied(web.bericht, nativ.bericht));
  }
});

// Made-up names of differing lengths for n persons, some beyond what the picture shows.
const namenFuer = (n) => Buffer.from(Array.from({ length: n },
  (_, i) => `${i % 5 === 0 ? 'Ärzt' : 'Ka'}${'e'.repeat(i % 13)}${i + 1}`).join('\n') + '\n');

test('the sociogram\'s description is the CLI\'s, in both views, with names and without', { skip: ohneNativ }, () => {
  const faelle = [
    { eingabe: readFileSync(join(oben, 'examples/schulklasse/in.txt')) },
    { eingabe: netz(6, 0.4, 31, -2, 3), namen: Buffer.from('Anna\nBen\nÇelik\nDörte\nEmil\nFrida Maria von Hohenstein\n') },
    { eingabe: netz(60, 0.06, 33) },
  ];
  // Random networks whose target once came out differently here: persons
  // swapped places on a ring where two of them lay in nearly the same
  // direction, as the C libraries' last bits had it.
  for (const [n, dichte, seed, namen] of [[12, 0.15, 11], [20, 0.03, 32], [30, 0.06, 32], [45, 0.03, 11],
    [60, 0.06, 11, true], [60, 0.06, 32], [60, 0.06, 32, true], [80, 0.03, 33], [2, 0.5, 3, true], [24, 0.2, 9, true]])
    faelle.push({ eingabe: netz(n, dichte, seed), namen: namen ? namenFuer(n) : null });
  for (const [k, { eingabe, namen }] of faelle.entries()) {
    assert.equal(wasmLauf(kern, eingabe, {}, { namen }).meldung, null);
    for (const ansicht of ['netz', 'zielscheibe']) {
      const nativ = cliLauf(eingabe, {}, { namen, ansicht });
      assert.equal(nativ.status, 0, nativ.stderr);
      const web = wasmDot(kern, ansicht);
      assert.ok(web.equals(nativ.dot), `case ${k}, ${ansicht}: ${unterschied(web, nativ.dot)}`);
    }
  }
});

test('a faulty names file fails with the CLI\'s message before out.txt is written', { skip: ohneNativ }, () => {
  const eingabe = Buffer.from('0 1\r\n1 0');
  for (const namen of [Buffer.from('Anna\n'), Buffer.from('Anna\nBen\nCem\n')]) {
    const nativ = cliLauf(eingabe, {}, { namen });
    const web = wasmLauf(kern, eingabe, {}, { namen });
    assert.equal(nativ.status, 1);
    assert.equal(`${web.meldung}\n`, nativ.stderr);
    assert.equal(web.bericht, null);
  }
});

test('the run reports each of its steps, within their bounds', { skip: ohneNativ }, () => {
  kern.fortschritt.length = 0;
  const r = wasmLauf(kern, netz(40, 0.1, 7));
  assert.equal(r.meldung, null);
  for (const { schritt, erledigt, gesamt } of kern.fortschritt)
    assert.ok(erledigt >= 0 && erledigt <= gesamt, `${schritt}: ${erledigt} von ${gesamt}`);
  const schritte = [...new Set(kern.fortschritt.map((m) => m.schritt))];
  for (const erwartet of ['Potenzen der Beziehungsmatrix', 'Gewichtete Potenzen', 'Korrelationen'])
    assert.ok(schritte.includes(erwartet), `${erwartet} not in ${schritte}`);
});

// The smallest PNG, one white pixel: enough for the workbook's picture sheet.
const PIXEL = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==', 'base64');

test('a run finds none of an earlier run\'s files, after the workbook was written again with the picture', () => {
  const beispiel = readFileSync(join(oben, 'examples/schulklasse/in.txt'));
  const danach = [
    { name: 'not square, no workbook', eingabe: Buffer.from('1 2 3'), bericht: true },
    { name: 'square, no workbook', eingabe: Buffer.from('0 1\r\n1 0'), bericht: true },
    { name: 'a failure before out.txt', eingabe: Buffer.from('0 1\r\n1 0'), namen: Buffer.from('Anna\n'), bericht: false },
    { name: 'a failure after out.txt', eingabe: Buffer.from('0 1\r\n1 0'), texte: { gewicht: 'abc' }, bericht: true },
  ];
  for (const { name, eingabe, texte, namen, bericht } of danach) {
    const erster = wasmLauf(kern, beispiel, {}, { arbeitsmappe: true });
    assert.equal(erster.meldung, null);
    const mitBild = wasmMappeMitBild(kern, PIXEL);
    assert.equal(mitBild.meldung, null);
    assert.ok(mitBild.arbeitsmappe.length > erster.arbeitsmappe.length, name);
    const r = wasmLauf(kern, eingabe, texte, { namen });
    assert.equal(r.arbeitsmappe, null, name);
    assert.equal(r.bericht !== null, bericht, name);
  }
});
