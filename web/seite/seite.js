// The page: chooses the files, takes the parameter texts as typed, hands the
// run to a worker and offers what it wrote. It computes nothing itself.
import { ANTWORT, ARTEN } from './kern.js';
import { statusZeigen, uebersichtAnbieten } from './status.js';
import { bildgroesseEinrichten } from './bildgroesse.js';
import { fragebogenAuftrag, fragebogenDesLaufs, fragebogenEinrichten, fragebogenGewaehlt } from './fragebogen.js';

const $ = (id) => document.getElementById(id);
const formular = $('formular');
const dateien = { eingabe: null, namen: null };
// Like the window's edits: a field's text counts only once it was edited;
// the texts shown at the start are hints of the defaults.
const bearbeitet = new Set();
const adressen = [];
let arbeiter = null;
// The request the worker is answering: the run it belongs to, the kind of
// answer it waits for, and its promise's ends.
let offen = null;
// The run going on (its AbortController), and the number of the last run.
let laufend = null;
let laufNummer = 0;

// The decimal symbol of the browser's language, as the CLI takes LC_NUMERIC's.
function dezimalzeichen() {
  const teile = new Intl.NumberFormat(navigator.language).formatToParts(1.5);
  const teil = teile.find((t) => t.type === 'decimal');
  return teil ? teil.value : '.';
}

function arbeiterStarten() {
  const quelle = ['quelle-kern', 'quelle-viz', 'quelle-arbeiter'].map((id) => $(id).textContent);
  const url = URL.createObjectURL(new Blob([quelle.join('\n;\n')], { type: 'text/javascript' }));
  const w = new Worker(url);
  URL.revokeObjectURL(url);
  w.onmessage = (n) => empfangen(n.data);
  w.onerror = (e) => {
    e.preventDefault();
    arbeiterVerwerfen(new Error(`Die Berechnung im Browser ist abgebrochen: ${e.message}`));
  };
  return w;
}

// A module that broke off (out of memory, say) or was stopped may hold a
// half-done state: the next request goes to a fresh worker. The request it
// was answering fails with grund.
function arbeiterVerwerfen(grund) {
  arbeiter?.terminate();
  arbeiter = null;
  const wartend = offen;
  offen = null;
  wartend?.ablehnen(grund);
}

function empfangen(n) {
  if (!offen || n.lauf !== offen.lauf)
    return;
  if (n.art === ARTEN.fortschritt)
    return fortschrittZeigen(n);
  const { erwartet, loesen } = offen;
  if (n.art === erwartet) {
    offen = null;
    loesen(n);
  } else {
    const grund = n.art === ARTEN.fehler ? n.text : `Antwort ${n.art} statt ${erwartet}`;
    arbeiterVerwerfen(new Error(`Die Berechnung im Browser ist abgebrochen: ${grund}`));
  }
}

// One request of run lauf to the worker, answered with the kind ANTWORT names.
// A request still waiting (a check of the questionnaire) is replaced.
function anfragen(lauf, art, daten, bytes = []) {
  arbeiter ??= arbeiterStarten();
  offen?.ablehnen(new Error('Eine neuere Anfrage ersetzt diese.'));
  return new Promise((loesen, ablehnen) => {
    offen = { lauf, erwartet: ANTWORT[art], loesen, ablehnen };
    arbeiter.postMessage({ art, lauf, ...daten }, bytes.filter(Boolean));
  });
}

function dateiNehmen(feld, datei) {
  dateien[feld] = datei;
  $(`${feld}-name`).textContent = datei ? datei.name : (feld === 'eingabe' ? 'noch keine Datei gewählt' : 'keine Namen');
}

// nehmen(datei) takes the file chosen or dropped, null when none is chosen.
function ablageEinrichten(ablage, nehmen) {
  ablage.querySelector('input[type="file"]').addEventListener('change', (e) => nehmen(e.target.files[0] || null));
  ablage.addEventListener('dragover', (e) => {
    e.preventDefault();
    ablage.classList.add('ziel');
  });
  ablage.addEventListener('dragleave', () => ablage.classList.remove('ziel'));
  ablage.addEventListener('drop', (e) => {
    e.preventDefault();
    ablage.classList.remove('ziel');
    if (e.dataTransfer.files.length > 0)
      nehmen(e.dataTransfer.files[0]);
  });
}

function text(name) {
  return bearbeitet.has(name) ? formular.elements[name].value : '';
}

function adresse(daten, typ) {
  const url = URL.createObjectURL(new Blob([daten], { type: typ }));
  adressen.push(url);
  return url;
}

function anbieten(id, url) {
  const a = $(id);
  a.href = url;
  a.parentElement.hidden = false;
}

function zuruecksetzen() {
  for (const url of adressen.splice(0))
    URL.revokeObjectURL(url);
  $('fehler').hidden = true;
  $('fehler').textContent = '';
  $('ergebnis').hidden = true;
  $('soziogramm').hidden = true;
  $('bild').replaceChildren();
  statusZeigen('');
  uebersichtAnbieten(false);
  for (const id of ['out-xlsx', 'bild-svg', 'bild-png', 'bild-drucken', 'fb-in-txt', 'fb-namen-txt', 'fb-csv', 'kuerzen'])
    $(id).parentElement.hidden = true;
}

function fehlerZeigen(meldung) {
  $('fehler').textContent = meldung;
  $('fehler').hidden = false;
}

function fortschrittZeigen({ schritt, erledigt, gesamt }) {
  const balken = $('fortschritt');
  if (gesamt > 0)
    balken.value = Math.round((1000 * erledigt) / gesamt);
  $('schritt').textContent = `${schritt}: ${erledigt} von ${gesamt}`;
}

function laufBeginnt() {
  $('ok').disabled = true;
  $('abbrechen').hidden = false;
  $('fortschritt').hidden = false;
  $('fortschritt').removeAttribute('value');
  $('schritt').textContent = 'Die Berechnung läuft …';
}

function laufBeendet() {
  laufend = null;
  $('ok').disabled = false;
  $('abbrechen').hidden = true;
  $('fortschritt').hidden = true;
}

// Graphviz writes the names as they are; a character that XML forbids makes
// a document the browser cannot read, and its error page must not enter this
// one. Returns the picture as a node of this page, or null.
function svgLesen(svgText) {
  const dokument = new DOMParser().parseFromString(svgText, 'image/svg+xml');
  const wurzel = dokument.documentElement;
  const gelesen = dokument.getElementsByTagNameNS('*', 'parsererror').length === 0
    && wurzel.namespaceURI === 'http://www.w3.org/2000/svg' && wurzel.localName === 'svg';
  return gelesen ? document.importNode(wurzel, true) : null;
}

// The picture drawn on a canvas, as PNG; null when the browser cannot draw it.
function pngMachen(svgText, svg) {
  return new Promise((fertig) => {
    const bild = new Image();
    bild.onload = () => {
      const masse = svg.viewBox.baseVal;
      const leinwand = document.createElement('canvas');
      const faktor = 2;
      leinwand.width = Math.ceil(masse.width * faktor);
      leinwand.height = Math.ceil(masse.height * faktor);
      const stift = leinwand.getContext('2d');
      stift.fillStyle = '#fff';
      stift.fillRect(0, 0, leinwand.width, leinwand.height);
      stift.drawImage(bild, 0, 0, leinwand.width, leinwand.height);
      leinwand.toBlob(fertig, 'image/png');
    };
    bild.onerror = () => fertig(null);
    bild.src = adresse(svgText, 'image/svg+xml');
  });
}

function bildEinsetzen(svgText, svg) {
  svg.setAttribute('role', 'img');
  svg.setAttribute('aria-label', 'Soziogramm des Netzes');
  $('bild').replaceChildren(svg);
  $('soziogramm').hidden = false;
  const url = adresse(svgText, 'image/svg+xml');
  anbieten('bild-svg', url);
  bildgroesseEinrichten(svg, url);
  $('bild-drucken').parentElement.hidden = false;
  uebersichtAnbieten(true);
}

// The run's sociogram shown and offered. Returns the workbook to offer, with
// the picture on its last sheet when both could be made, and whether the
// picture is missing.
async function soziogrammZeigen(lauf, signal, ansicht, mappe) {
  const { svg: svgText } = await anfragen(lauf, ARTEN.zeichnen, { ansicht });
  if (!svgText)
    return { mappe, fehlt: false };
  const svg = svgLesen(svgText);
  if (!svg) {
    fehlerZeigen('Das Soziogramm lässt sich nicht anzeigen: Der Browser kann das Bild, das Graphviz gezeichnet hat, '
      + 'nicht als SVG lesen.');
    return { mappe, fehlt: true };
  }
  bildEinsetzen(svgText, svg);
  const png = await pngMachen(svgText, svg);
  signal.throwIfAborted();
  if (!png)
    return { mappe, fehlt: false };
  anbieten('bild-png', adresse(png, 'image/png'));
  if (!mappe)
    return { mappe, fehlt: false };
  const bytes = await png.arrayBuffer();
  signal.throwIfAborted();
  const antwort = await anfragen(lauf, ARTEN.mappe, { png: bytes }, [bytes]);
  if (antwort.meldung !== null)
    fehlerZeigen(antwort.meldung);
  return { mappe: antwort.arbeitsmappe, fehlt: false };
}

// The run's input: in.txt and namen.txt as chosen, or the questionnaire's
// CSV; { meldung } when there is none to run on.
async function eingabenHolen(lauf) {
  if (fragebogenGewaehlt())
    return fragebogenAuftrag((auftrag) => anfragen(lauf, ARTEN.lesen, auftrag, [auftrag.bytes]));
  if (!dateien.eingabe) {
    $('eingabe').focus();
    return { meldung: 'Bitte zuerst die Datei in.txt wählen.' };
  }
  const [eingabe, namen] = await Promise.all([dateien.eingabe.arrayBuffer(), dateien.namen?.arrayBuffer()]);
  return { eingabe, namen };
}

// A run on the questionnaire offers its in.txt, namen.txt and CSV as well.
function fragebogenAnbieten(ergebnis) {
  anbieten('fb-in-txt', adresse(ergebnis.matrix, 'text/plain'));
  anbieten('fb-namen-txt', adresse(ergebnis.namen, 'text/plain'));
  anbieten('fb-csv', adresse(fragebogenDesLaufs(), 'text/csv'));
}

// One run: the report first, then the picture, then the workbook, which
// takes the picture for its last sheet. kuerzen: on in.txt without its
// trailing line breaks.
async function durchfuehren(lauf, signal, kuerzen) {
  const wahl = { arbeitsmappe: formular.elements.arbeitsmappe.checked, soziogramm: formular.elements.soziogramm.checked,
    ansicht: formular.elements.ansicht.value };
  const eingaben = await eingabenHolen(lauf);
  signal.throwIfAborted();
  if (eingaben.meldung) {
    fehlerZeigen(eingaben.meldung);
    $('schritt').textContent = '';
    return;
  }
  const ergebnis = await anfragen(lauf, ARTEN.lauf, {
    ...eingaben,
    kuerzen,
    texte: { gewicht: text('gewicht'), potenzen: text('potenzen'), trennzeichen: text('trennzeichen'),
      indgewicht: text('indgewicht') },
    dezimalzeichen: dezimalzeichen(),
    arbeitsmappe: wahl.arbeitsmappe,
  }, [eingaben.eingabe, eingaben.namen, eingaben.fragebogen]);
  if (ergebnis.meldung !== null)
    fehlerZeigen(ergebnis.meldung);
  // A run that failed reading in.txt leaves out.txt empty: nothing to save.
  const bericht = ergebnis.bericht?.byteLength ? ergebnis.bericht : null;
  if (bericht)
    anbieten('out-txt', adresse(bericht, 'text/plain'));
  if (ergebnis.matrix)
    fragebogenAnbieten(ergebnis);
  // The report then says only that in.txt is not square; the hint says why.
  if (ergebnis.hinweis)
    fehlerZeigen(ergebnis.hinweis);
  $('kuerzen').parentElement.hidden = !ergebnis.kuerzbar;
  $('ergebnis').hidden = !bericht;
  statusZeigen(ergebnis.status);
  if (ergebnis.meldung !== null) {
    $('schritt').textContent = 'Abgebrochen.';
    return;
  }
  $('ergebnis-titel').focus();
  let bild = { mappe: ergebnis.arbeitsmappe, fehlt: false };
  if (wahl.soziogramm) {
    $('schritt').textContent = 'Das Soziogramm wird gezeichnet …';
    bild = await soziogrammZeigen(lauf, signal, wahl.ansicht, bild.mappe);
  }
  if (bild.mappe)
    anbieten('out-xlsx', adresse(bild.mappe, 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet'));
  $('schritt').textContent = bild.fehlt ? 'Fertig, ohne Soziogramm.' : 'Fertig.';
}

async function starten(e, kuerzen = false) {
  e?.preventDefault();
  if (laufend)
    return;
  zuruecksetzen();
  const steuerung = new AbortController();
  laufend = steuerung;
  laufBeginnt();
  try {
    await durchfuehren(++laufNummer, steuerung.signal, kuerzen);
  } catch (fehler) {
    if (!steuerung.signal.aborted) {
      fehlerZeigen(fehler.message);
      $('schritt').textContent = 'Abgebrochen.';
    }
  } finally {
    if (laufend === steuerung)
      laufBeendet();
  }
}

// Stopping a run ends its worker, the only way to stop a computation in it;
// a fresh one starts at once for the next run. What the run offered so far
// is withdrawn; the files and fields stay as they are.
function abbrechen() {
  if (!laufend)
    return;
  laufend.abort();
  arbeiterVerwerfen(laufend.signal.reason);
  arbeiter = arbeiterStarten();
  zuruecksetzen();
  laufBeendet();
  $('schritt').textContent = 'Abgebrochen.';
  $('ok').focus();
}

for (const ablage of document.querySelectorAll('.ablage[data-fuer]'))
  ablageEinrichten(ablage, (datei) => dateiNehmen(ablage.dataset.fuer, datei));
fragebogenEinrichten({
  leser: () => (laufend ? null : (auftrag) => anfragen(++laufNummer, ARTEN.lesen, auftrag, [auftrag.bytes])),
  ablage: ablageEinrichten,
});
for (const name of ['gewicht', 'potenzen', 'trennzeichen', 'indgewicht'])
  formular.elements[name].addEventListener('input', () => bearbeitet.add(name));
formular.addEventListener('submit', starten);
$('kuerzen').addEventListener('click', () => starten(null, true));
$('abbrechen').addEventListener('click', abbrechen);
$('bild-drucken').addEventListener('click', () => window.print());
// Dropped files outside a drop zone must not replace the page.
for (const art of ['dragover', 'drop'])
  window.addEventListener(art, (e) => e.preventDefault());
