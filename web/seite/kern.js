// The calls into the wasm module (QuarvelinKern, web/einstieg.cpp), for the
// page's worker and for the Node tests alike, and the kinds of message
// between the page and its worker.

// Every message names its kind and the run it belongs to, so that the page
// can tell a reply of a stopped run from one of the run going on.
export const ARTEN = Object.freeze({
  lauf: 'lauf', // page -> worker: in.txt and namen.txt or a questionnaire, the texts; answered by ergebnis
  fortschritt: 'fortschritt', // worker -> page while a run computes
  ergebnis: 'ergebnis', // the run's message, out.txt, out.xlsx, the status of each person (and a questionnaire's in.txt and namen.txt)
  lesen: 'lesen', // page -> worker: a questionnaire's or a class list's bytes and file name; answered by gelesen
  gelesen: 'gelesen', // the questionnaire's class, rows and problems
  zeichnen: 'zeichnen', // page -> worker: lay the run's sociogram out; answered by bild
  bild: 'bild', // the sociogram as SVG, empty when there is no network to draw
  mappe: 'mappe', // page -> worker: the picture as PNG; answered by arbeitsmappe
  arbeitsmappe: 'arbeitsmappe', // the workbook with the picture on its last sheet
  fehler: 'fehler', // the answer to any request whose handling threw
});

// The answer to each request, when its handling did not throw.
export const ANTWORT = Object.freeze({
  [ARTEN.lauf]: ARTEN.ergebnis,
  [ARTEN.lesen]: ARTEN.gelesen,
  [ARTEN.zeichnen]: ARTEN.bild,
  [ARTEN.mappe]: ARTEN.arbeitsmappe,
});

const LAEUFE = '/laeufe';
let laeufe = 0;

// The module calls onFortschritt(schritt, erledigt, gesamt) while it computes.
export function kernStarten(QuarvelinKern, onFortschritt) {
  return QuarvelinKern({ onFortschritt });
}

function eintraege(kern, ordner) {
  return kern.FS.readdir(ordner).filter((name) => name !== '.' && name !== '..');
}

// Each run works in a new, empty folder. Emptying one folder is not enough:
// the in-memory file system keeps a file that a rename replaced findable by
// its name, so an earlier run's out.xlsx would turn up again. The folders of
// earlier runs are empty by now (see abholen); one that is not is emptied.
// The working directory, the last run's folder, cannot be removed.
function neuerOrdner(kern) {
  if (!kern.FS.analyzePath(LAEUFE).exists)
    kern.FS.mkdir(LAEUFE);
  kern.FS.chdir('/');
  for (const alt of eintraege(kern, LAEUFE)) {
    for (const name of eintraege(kern, `${LAEUFE}/${alt}`))
      kern.FS.unlink(`${LAEUFE}/${alt}/${name}`);
    kern.FS.rmdir(`${LAEUFE}/${alt}`);
  }
  laeufe += 1;
  const ordner = `${LAEUFE}/${laeufe}`;
  kern.FS.mkdir(ordner);
  return ordner;
}

// The files gesucht that a call left in ordner, read; everything in it is
// removed, so no rename replaces a file when the workbook is written again.
function abholen(kern, ordner, ...gesucht) {
  const dateien = new Map();
  for (const name of eintraege(kern, ordner)) {
    if (gesucht.includes(name))
      dateien.set(name, kern.FS.readFile(`${ordner}/${name}`));
    kern.FS.unlink(`${ordner}/${name}`);
  }
  return dateien;
}

function meldung(kern) {
  return kern.UTF8ToString(kern._quarvelin_meldung());
}

const TEXTARTEN = ['string', 'string', 'string', 'string', 'string', 'number'];

// One run, as the CLI makes it in a folder holding in.txt (and namen.txt),
// or with --fragebogen on the bytes of a questionnaire (wahlgewichte 'gleich'
// or 'rang'). texte holds the four parameter texts as typed; an absent one is
// empty. meldung is null for a finished run; out.txt is there even when the
// run failed after opening it, out.xlsx only when it finished; matrix and
// namen are the questionnaire's in.txt and namen.txt once it was read.
// hinweis says why a report says in.txt is not square, kuerzbar whether its
// trailing line breaks are why; kuerzen runs on in.txt without them.
export function laufen(kern, { eingabe = null, namen = null, fragebogen = null, wahlgewichte = 'gleich', texte = {},
  dezimalzeichen = '.', arbeitsmappe = false, kuerzen = false }) {
  const ordner = neuerOrdner(kern);
  const textwerte = [texte.gewicht ?? '', texte.potenzen ?? '', texte.trennzeichen ?? '', texte.indgewicht ?? '',
    dezimalzeichen, arbeitsmappe ? 1 : 0];
  let fehler;
  if (fragebogen) {
    kern.FS.writeFile(`${ordner}/fragebogen.csv`, new Uint8Array(fragebogen));
    fehler = kern.ccall('quarvelin_fragebogenlauf', 'number', ['string', 'string', 'number', ...TEXTARTEN],
      [ordner, 'fragebogen.csv', wahlgewichte === 'rang' ? 1 : 0, ...textwerte]);
  } else {
    kern.FS.writeFile(`${ordner}/in.txt`, new Uint8Array(eingabe));
    if (namen)
      kern.FS.writeFile(`${ordner}/namen.txt`, new Uint8Array(namen));
    fehler = kern.ccall('quarvelin_lauf', 'number', ['string', ...TEXTARTEN, 'number'],
      [ordner, ...textwerte, kuerzen ? 1 : 0]);
  }
  const dateien = abholen(kern, ordner, 'out.txt', 'out.xlsx', ...(fragebogen ? ['in.txt', 'namen.txt'] : []));
  return {
    meldung: fehler ? meldung(kern) : null,
    bericht: dateien.get('out.txt') ?? null,
    arbeitsmappe: fehler ? null : dateien.get('out.xlsx') ?? null,
    matrix: dateien.get('in.txt') ?? null,
    namen: dateien.get('namen.txt') ?? null,
    hinweis: kern.UTF8ToString(kern._quarvelin_hinweis()),
    kuerzbar: kern._quarvelin_kuerzbar() === 1,
  };
}

// What the reader makes of a questionnaire's bytes (was 'fragebogen') or of
// a class list's, a names file (was 'namen'), datei naming it in the
// messages: { namen, zeilen: [{ zeile, wahlen, ablehnungen }], uebergangen,
// probleme: [{ zeile, meldung }] } (see textio/fragebogen.h); a class list
// has no rows.
export function fragebogenLesen(kern, { bytes, datei, was = 'fragebogen' }) {
  const zeiger = kern._malloc(Math.max(bytes.byteLength, 1));
  try {
    kern.HEAPU8.set(new Uint8Array(bytes), zeiger);
    return JSON.parse(kern.ccall(was === 'namen' ? 'quarvelin_namen' : 'quarvelin_fragebogen', 'string',
      ['number', 'number', 'string'], [zeiger, bytes.byteLength, datei]));
  } finally {
    kern._free(zeiger);
  }
}

// The last run's sociogram in the DOT language ('netz' or 'zielscheibe');
// empty when that run has no network to draw.
export function soziogrammDot(kern, ansicht) {
  return kern.UTF8ToString(kern._quarvelin_soziogramm_dot(ansicht === 'zielscheibe' ? 1 : 0));
}

// The last run's workbook again, with png on its last sheet. The module
// writes it into the run's folder, still its working directory.
export function mappeMitBild(kern, png) {
  const zeiger = kern._malloc(png.byteLength);
  try {
    kern.HEAPU8.set(new Uint8Array(png), zeiger);
    const fehler = kern._quarvelin_arbeitsmappe_mit_bild(zeiger, png.byteLength);
    const dateien = abholen(kern, kern.FS.cwd(), 'out.xlsx');
    return { meldung: fehler ? meldung(kern) : null, arbeitsmappe: fehler ? null : dateien.get('out.xlsx') ?? null };
  } finally {
    kern._free(zeiger);
  }
}

// The last run's status of each person as the module's JSON text (see
// quarvelin_status_json); empty when that run has no whole report.
export function statusJson(kern) {
  return kern.UTF8ToString(kern._quarvelin_status_json());
}
