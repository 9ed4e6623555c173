// The page's second way of input, "Fragebogen eingeben": the class list, one
// row of choices and rejections per person, and the questionnaire CSV of that
// table, which the run takes as the CLI's --fragebogen does. The module reads
// every CSV, the table's own too; here the answers are only laid out.

const $ = (id) => document.getElementById(id);
// The name under which the table's CSV is saved, read and named in messages.
const DATEI = 'fragebogen.csv';
// The reader in the page's worker: (auftrag) => its answer (kern.js,
// fragebogenLesen); null while a run is going on.
let lesen = null;
// The CSV last saved, or taken from a file: leaving the page loses nothing then.
let gespeichert = '';
// The CSV of the last run, which its results offer.
let lauftext = '';
// The number of the last check of the table, so that an older answer is dropped.
let pruefungen = 0;

export function fragebogenGewaehlt() {
  return $('formular').elements.weg.value === 'fragebogen';
}

function klasse() {
  return $('klassenliste').value.split(/\r\n|\n|\r/).map((zeile) => zeile.trim()).filter(Boolean);
}

function anzahl(name) {
  const feld = $('formular').elements[name];
  const zahl = Math.trunc(Number(feld.value));
  return Number.isFinite(zahl) ? Math.min(Math.max(zahl, Number(feld.min)), Number(feld.max)) : Number(feld.defaultValue);
}

function spalten() {
  const kopf = (art, n) => Array.from({ length: n }, (_, k) => `${art} ${k + 1}`);
  return [...kopf('Wahl', anzahl('wahlen')), ...kopf('Ablehnung', anzahl('ablehnungen'))];
}

function zeilen() {
  return [...$('antworten').tBodies[0].rows].filter((zeile) => !zeile.classList.contains('problem'));
}

// What the table holds: for each person the value of each column, by header.
function eintraege() {
  return new Map(zeilen().map((zeile) => [zeile.dataset.name,
    Object.fromEntries([...zeile.querySelectorAll('select')].map((wahl) => [wahl.dataset.spalte, wahl.value]))]));
}

// A control offers the empty choice, its own value and the names of the
// class that are neither the person nor another control's value in the row.
function optionenSetzen(zeile) {
  const namen = klasse();
  const wahlen = [...zeile.querySelectorAll('select')];
  // A new control has no options yet; its value waits in data-wert.
  const werte = wahlen.map((wahl) => wahl.value || wahl.dataset.wert || '');
  for (const [k, wahl] of wahlen.entries()) {
    const wert = werte[k];
    const belegt = new Set(werte.filter((_, j) => j !== k));
    const frei = namen.filter((name) => name !== zeile.dataset.name && !belegt.has(name));
    const angebot = ['', ...(wert && !frei.includes(wert) ? [wert] : []), ...frei];
    wahl.replaceChildren(...angebot.map((name) => new Option(name || '–', name, false, name === wert)));
    delete wahl.dataset.wert;
  }
}

function tabelleAufbauen(werte) {
  const koepfe = spalten();
  const kopf = document.createElement('tr');
  kopf.append(...['Name', ...koepfe].map((text) => Object.assign(document.createElement('th'), { scope: 'col', textContent: text })));
  $('antworten').tHead.replaceChildren(kopf);
  const koerper = $('antworten').tBodies[0];
  koerper.replaceChildren(...klasse().map((name) => {
    const zeile = document.createElement('tr');
    zeile.dataset.name = name;
    zeile.append(Object.assign(document.createElement('th'), { scope: 'row', textContent: name }));
    for (const spalte of koepfe) {
      const wahl = document.createElement('select');
      wahl.dataset.spalte = spalte;
      wahl.dataset.wert = werte.get(name)?.[spalte] ?? '';
      wahl.setAttribute('aria-label', `${name}: ${spalte}`);
      zeile.append(document.createElement('td'));
      zeile.lastChild.append(wahl);
    }
    optionenSetzen(zeile);
    return zeile;
  }));
  $('antworten').hidden = koerper.rows.length === 0;
}

// A CSV field, quoted where the reader would otherwise split it.
function feld(text) {
  return /[;"\r\n]/.test(text) ? `"${text.replace(/"/g, '""')}"` : text;
}

// The table as the reader's format: a header, one row per person, CR LF.
// The BOM lets a spreadsheet take the file for UTF-8.
export function fragebogenText() {
  const koepfe = spalten();
  const werte = eintraege();
  const reihen = [['Name', ...koepfe], ...klasse().map((name) => [name, ...koepfe.map((s) => werte.get(name)?.[s] ?? '')])];
  return `\uFEFF${reihen.map((reihe) => reihe.map(feld).join(';')).join('\r\n')}\r\n`;
}

function problemeLeeren() {
  for (const zeile of $('antworten').querySelectorAll('tr.problem'))
    zeile.remove();
  for (const wahl of $('antworten').querySelectorAll('select')) {
    wahl.removeAttribute('aria-invalid');
    wahl.removeAttribute('aria-describedby');
  }
  $('fragebogen-probleme').replaceChildren();
}

// Each problem under the row of its person (personDerZeile: the row of the
// file to the table's row, or undefined), the others above the table.
function problemeZeigen(probleme, personDerZeile) {
  problemeLeeren();
  const reihen = zeilen();
  for (const [k, { zeile, meldung }] of probleme.entries()) {
    const reihe = reihen[personDerZeile(zeile)];
    if (!reihe) {
      $('fragebogen-probleme').append(Object.assign(document.createElement('li'), { textContent: meldung }));
      continue;
    }
    const problem = document.createElement('tr');
    problem.className = 'problem';
    const zelle = Object.assign(document.createElement('td'), { id: `problem-${k}`, textContent: meldung, colSpan: reihe.cells.length });
    problem.append(zelle);
    let letzte = reihe;
    while (letzte.nextElementSibling?.classList.contains('problem'))
      letzte = letzte.nextElementSibling;
    letzte.after(problem);
    for (const wahl of reihe.querySelectorAll('select')) {
      wahl.setAttribute('aria-invalid', 'true');
      wahl.setAttribute('aria-describedby', [wahl.getAttribute('aria-describedby'), zelle.id].filter(Boolean).join(' '));
    }
  }
}

const bytes = (text) => new TextEncoder().encode(text).buffer;

// The reader's problems with the table; true when there is none. Null when
// the check could not be made (a run is going on) or a later one replaced it.
async function pruefen(leser = lesen) {
  const nummer = ++pruefungen;
  const antwort = await leser({ bytes: bytes(fragebogenText()), datei: DATEI })?.catch(() => null);
  if (!antwort || nummer !== pruefungen)
    return null;
  // The table's CSV has the header in row 1 and person p in row p + 2.
  problemeZeigen(antwort.probleme, (zeile) => zeile - 2);
  return antwort.probleme.length === 0;
}

// The run's input: the table's CSV and the coding, or null when the reader
// finds a problem, which the table then shows, or when the class is empty.
// imLauf: the reader, as a request of the run.
export async function fragebogenAuftrag(imLauf) {
  if (klasse().length === 0) {
    $('klassenliste').focus();
    return { meldung: 'Bitte zuerst die Klassenliste eingeben, ein Name je Zeile.' };
  }
  const text = fragebogenText();
  const ohneProbleme = await pruefen(imLauf);
  if (ohneProbleme === null)
    return { meldung: 'Der Fragebogen wurde nicht fertig geprüft; bitte noch einmal „o.k.“ drücken.' };
  if (!ohneProbleme) {
    $('antworten').querySelector('select[aria-invalid]')?.focus();
    return { meldung: 'Der Fragebogen hat Probleme; sie stehen in der Tabelle bei ihrer Zeile.' };
  }
  lauftext = text;
  return { fragebogen: bytes(text), wahlgewichte: $('formular').elements.wahlgewichte.value };
}

// A chosen file: a questionnaire (.csv) fills the class, the counts and the
// table, a class list (namen.txt) the class alone; the reader's problems are
// shown at their rows.
async function dateiLaden(datei) {
  const was = /\.csv$/i.test(datei.name) ? 'fragebogen' : 'namen';
  const antwort = await lesen({ bytes: await datei.arrayBuffer(), datei: datei.name, was })
    ?.catch((fehler) => ({ fehler })) ?? { fehler: new Error('bitte warten, bis die Berechnung fertig ist') };
  if (antwort.fehler) {
    problemeZeigen([{ zeile: 0, meldung: `${datei.name}: ${antwort.fehler.message}` }], () => -1);
    return;
  }
  $('fragebogen-datei-name').textContent = datei.name;
  if (antwort.namen.length > 0 || antwort.probleme.length === 0) {
    const werte = eintraege();
    if (was === 'fragebogen') {
      const meiste = (was) => Math.max(0, ...antwort.zeilen.map((zeile) => zeile[was].length));
      // A file may give more than the fields offer; its counts widen them.
      for (const [name, n] of [['wahlen', Math.max(1, meiste('wahlen'))], ['ablehnungen', meiste('ablehnungen')]])
        Object.assign($('formular').elements[name], { max: Math.max(10, n), value: n });
      werte.clear();
      for (const [p, zeile] of antwort.zeilen.entries())
        werte.set(antwort.namen[p], Object.fromEntries([
          ...zeile.wahlen.map((name, k) => [`Wahl ${k + 1}`, name]),
          ...zeile.ablehnungen.map((name, k) => [`Ablehnung ${k + 1}`, name])]));
    }
    $('klassenliste').value = antwort.namen.join('\n');
    tabelleAufbauen(werte);
    gespeichert = was === 'fragebogen' ? fragebogenText() : gespeichert;
  }
  const personen = new Map(antwort.zeilen.map((zeile, p) => [zeile.zeile, p]));
  problemeZeigen(antwort.probleme, (zeile) => personen.get(zeile));
  if (antwort.uebergangen.length > 0)
    $('fragebogen-probleme').append(Object.assign(document.createElement('li'), { className: 'uebergangen',
      textContent: `${datei.name}: nicht ausgewertete Spalten ${antwort.uebergangen.map((k) => `„${k}“`).join(', ')}` }));
}

// The next control of the table after wahl, or "o.k." after the last.
function weiter(wahl) {
  const alle = [...$('antworten').querySelectorAll('select')];
  (alle[alle.indexOf(wahl) + 1] ?? $('ok')).focus();
}

// Typing letters or arrows in a closed control changes its value at once;
// the focus moves on only after a pick: the Enter key, or a choice made in
// the opened list.
function tastaturEinrichten(tabelle) {
  let getippt = false;
  tabelle.addEventListener('keydown', (e) => {
    if (e.target.localName !== 'select')
      return;
    getippt = e.key !== 'Enter';
    if (e.key === 'Enter') {
      e.preventDefault();
      weiter(e.target);
    }
  });
  tabelle.addEventListener('pointerdown', () => { getippt = false; });
  tabelle.addEventListener('change', (e) => {
    optionenSetzen(e.target.closest('tr'));
    if (!getippt)
      weiter(e.target);
    pruefen();
  });
}

export function fragebogenDesLaufs() {
  return lauftext;
}

function speichern() {
  const text = fragebogenText();
  const url = URL.createObjectURL(new Blob([text], { type: 'text/csv' }));
  Object.assign(document.createElement('a'), { href: url, download: DATEI }).click();
  setTimeout(() => URL.revokeObjectURL(url), 0);
  gespeichert = text;
}

// leser: the reader in the worker, or null while a run goes on; ablage(element,
// nehmen): the page's drop zone for a file.
export function fragebogenEinrichten({ leser, ablage }) {
  lesen = (auftrag) => leser()?.(auftrag) ?? null;
  $('fb-csv').addEventListener('click', () => { gespeichert = lauftext; });
  const formular = $('formular');
  const wegZeigen = () => {
    $('weg-datei').hidden = fragebogenGewaehlt();
    $('fragebogen').hidden = !fragebogenGewaehlt();
  };
  for (const weg of formular.elements.weg)
    weg.addEventListener('change', wegZeigen);
  wegZeigen();
  const neu = () => {
    tabelleAufbauen(eintraege());
    pruefen();
  };
  $('klassenliste').addEventListener('change', neu);
  formular.elements.wahlen.addEventListener('change', neu);
  formular.elements.ablehnungen.addEventListener('change', neu);
  tastaturEinrichten($('antworten'));
  ablage($('fragebogen-ablage'), (datei) => datei && dateiLaden(datei));
  $('fragebogen-speichern').addEventListener('click', speichern);
  window.addEventListener('beforeunload', (e) => {
    if (klasse().length > 0 && fragebogenText() !== gespeichert) {
      e.preventDefault();
      e.returnValue = '';
    }
  });
}
