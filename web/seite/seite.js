// The page: chooses the files, takes the parameter texts as typed, hands the
// run to a worker and offers what it wrote. It computes nothing itself.
'use strict';

const $ = (id) => document.getElementById(id);
const formular = $('formular');
const dateien = { eingabe: null, namen: null };
// Like the window's edits: a field's text counts only once it was edited;
// the texts shown at the start are hints of the defaults.
const bearbeitet = new Set();
const adressen = [];
let arbeiter = null;
let laeuft = false;
// A workbook that waits for the sociogram's picture for its last sheet,
// whether the worker has finished the run meanwhile, and whether it broke off.
const warten = { mappe: null, ende: false, verwerfen: false };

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
    fehlerZeigen(`Die Berechnung im Browser ist abgebrochen: ${e.message}`);
    arbeiterVerwerfen();
    laufBeendet();
  };
  return w;
}

// A module that broke off (out of memory, say) may hold a half-done state:
// the next run gets a fresh worker.
function arbeiterVerwerfen() {
  arbeiter?.terminate();
  arbeiter = null;
}

function dateiNehmen(feld, datei) {
  dateien[feld] = datei;
  $(`${feld}-name`).textContent = datei ? datei.name : (feld === 'eingabe' ? 'noch keine Datei gewählt' : 'keine Namen');
}

function ablageEinrichten(ablage) {
  const feld = ablage.dataset.fuer;
  $(feld).addEventListener('change', (e) => dateiNehmen(feld, e.target.files[0] || null));
  ablage.addEventListener('dragover', (e) => {
    e.preventDefault();
    ablage.classList.add('ziel');
  });
  ablage.addEventListener('dragleave', () => ablage.classList.remove('ziel'));
  ablage.addEventListener('drop', (e) => {
    e.preventDefault();
    ablage.classList.remove('ziel');
    if (e.dataTransfer.files.length > 0)
      dateiNehmen(feld, e.dataTransfer.files[0]);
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
  warten.mappe = null;
  warten.ende = false;
  warten.verwerfen = false;
  $('fehler').hidden = true;
  $('fehler').textContent = '';
  $('ergebnis').hidden = true;
  $('soziogramm').hidden = true;
  $('bild').replaceChildren();
  for (const id of ['out-xlsx', 'bild-svg', 'bild-png', 'bild-drucken'])
    $(id).parentElement.hidden = true;
}

function fehlerZeigen(meldung) {
  $('fehler').textContent = meldung;
  $('fehler').hidden = false;
}

async function starten(e) {
  e.preventDefault();
  if (laeuft)
    return;
  zuruecksetzen();
  if (!dateien.eingabe) {
    fehlerZeigen('Bitte zuerst die Datei in.txt wählen.');
    $('eingabe').focus();
    return;
  }
  laeuft = true;
  $('ok').disabled = true;
  $('fortschritt').hidden = false;
  $('fortschritt').removeAttribute('value');
  $('schritt').textContent = 'Die Berechnung läuft …';
  const [eingabe, namen] = await Promise.all([dateien.eingabe.arrayBuffer(), dateien.namen?.arrayBuffer()]);
  arbeiter ??= arbeiterStarten();
  arbeiter.postMessage({
    eingabe, namen,
    texte: { gewicht: text('gewicht'), potenzen: text('potenzen'), trennzeichen: text('trennzeichen'),
      indgewicht: text('indgewicht') },
    dezimalzeichen: dezimalzeichen(),
    arbeitsmappe: formular.elements.arbeitsmappe.checked,
    soziogramm: formular.elements.soziogramm.checked,
    ansicht: formular.elements.ansicht.value,
  }, [eingabe, namen].filter(Boolean));
}

function fortschrittZeigen({ schritt, erledigt, gesamt }) {
  const balken = $('fortschritt');
  if (gesamt > 0)
    balken.value = Math.round((1000 * erledigt) / gesamt);
  $('schritt').textContent = `${schritt}: ${erledigt} von ${gesamt}`;
}

function mappeAnbieten(arbeitsmappe) {
  anbieten('out-xlsx', adresse(arbeitsmappe, 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet'));
}

// The workbook is offered as it is (no picture could be made) or as the
// worker wrote it again with the picture.
function mappeFertig(arbeitsmappe) {
  if (arbeitsmappe)
    mappeAnbieten(arbeitsmappe);
  warten.mappe = null;
  if (warten.ende)
    laufBeendet();
}

function ergebnisZeigen({ meldung, bericht, arbeitsmappe, bildFolgt }) {
  if (meldung !== null)
    fehlerZeigen(meldung);
  if (bericht)
    anbieten('out-txt', adresse(bericht, 'text/plain'));
  if (arbeitsmappe && bildFolgt)
    warten.mappe = arbeitsmappe;
  else if (arbeitsmappe)
    mappeAnbieten(arbeitsmappe);
  $('ergebnis').hidden = !bericht;
  $('schritt').textContent = meldung === null ? 'Fertig.' : 'Abgebrochen.';
  if (bericht && meldung === null)
    $('ergebnis-titel').focus();
}

function pngAnbieten(svgText, svg) {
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
    leinwand.toBlob(async (png) => {
      if (!png)
        return mappeFertig(warten.mappe);
      anbieten('bild-png', adresse(png, 'image/png'));
      if (warten.mappe) {
        const bytes = await png.arrayBuffer();
        arbeiter.postMessage({ art: 'mappe', png: bytes }, [bytes]);
      }
    }, 'image/png');
  };
  bild.onerror = () => mappeFertig(warten.mappe);
  bild.src = adresse(svgText, 'image/svg+xml');
}

function bildZeigen(svgText) {
  const dokument = new DOMParser().parseFromString(svgText, 'image/svg+xml');
  const svg = document.importNode(dokument.documentElement, true);
  svg.setAttribute('role', 'img');
  svg.setAttribute('aria-label', 'Soziogramm des Netzes');
  $('bild').replaceChildren(svg);
  $('soziogramm').hidden = false;
  anbieten('bild-svg', adresse(svgText, 'image/svg+xml'));
  $('bild-drucken').parentElement.hidden = false;
  pngAnbieten(svgText, svg);
}

function laufBeendet() {
  laeuft = false;
  $('ok').disabled = false;
  $('fortschritt').hidden = true;
}

function empfangen(n) {
  switch (n.art) {
  case 'fortschritt': fortschrittZeigen(n); break;
  case 'fertig': ergebnisZeigen(n); break;
  case 'bild': bildZeigen(n.svg); break;
  case 'abbruch':
    fehlerZeigen(`Die Berechnung im Browser ist abgebrochen: ${n.text}`);
    warten.verwerfen = true;
    mappeFertig(warten.mappe);
    break;
  case 'mappe':
    if (n.meldung !== null)
      fehlerZeigen(n.meldung);
    mappeFertig(n.arbeitsmappe);
    break;
  case 'ende':
    if (warten.verwerfen)
      arbeiterVerwerfen();
    warten.ende = true;
    if (!warten.mappe)
      laufBeendet();
    break;
  }
}

for (const ablage of document.querySelectorAll('.ablage'))
  ablageEinrichten(ablage);
for (const name of ['gewicht', 'potenzen', 'trennzeichen', 'indgewicht'])
  formular.elements[name].addEventListener('input', () => bearbeitet.add(name));
formular.addEventListener('submit', starten);
$('bild-drucken').addEventListener('click', () => window.print());
// Dropped files outside a drop zone must not replace the page.
for (const art of ['dragover', 'drop'])
  window.addEventListener(art, (e) => e.preventDefault());
