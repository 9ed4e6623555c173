// The worker: the page builds it from its own text, the core (QuarvelinKern)
// and Graphviz (Viz) before this part, so the page stays responsive while a
// run computes. One message per run in; progress, the result and the picture
// out.
'use strict';

const ORDNER = '/lauf';

const kernBereit = QuarvelinKern({
  onFortschritt: (schritt, erledigt, gesamt) => postMessage({ art: 'fortschritt', schritt, erledigt, gesamt }),
});
let vizBereit = null;

// A run finds only what this one put there: no out.xlsx of an earlier run.
function ordnerLeeren(kern) {
  if (!kern.FS.analyzePath(ORDNER).exists)
    kern.FS.mkdir(ORDNER);
  for (const name of kern.FS.readdir(ORDNER))
    if (name !== '.' && name !== '..')
      kern.FS.unlink(`${ORDNER}/${name}`);
}

function lesen(kern, name) {
  const pfad = `${ORDNER}/${name}`;
  return kern.FS.analyzePath(pfad).exists ? kern.FS.readFile(pfad) : null;
}

function rechnen(kern, auftrag) {
  ordnerLeeren(kern);
  kern.FS.writeFile(`${ORDNER}/in.txt`, new Uint8Array(auftrag.eingabe));
  if (auftrag.namen)
    kern.FS.writeFile(`${ORDNER}/namen.txt`, new Uint8Array(auftrag.namen));
  const t = auftrag.texte;
  const lauf = kern.cwrap('quarvelin_lauf', 'number',
    ['string', 'string', 'string', 'string', 'string', 'string', 'number']);
  const fehler = lauf(ORDNER, t.gewicht, t.potenzen, t.trennzeichen, t.indgewicht, auftrag.dezimalzeichen,
    auftrag.arbeitsmappe ? 1 : 0);
  return {
    art: 'fertig',
    meldung: fehler ? kern.UTF8ToString(kern._quarvelin_meldung()) : null,
    bericht: lesen(kern, 'out.txt'),
    arbeitsmappe: fehler ? null : lesen(kern, 'out.xlsx'),
  };
}

// The sociogram's description of the run just made; empty where the run
// failed or has no network to draw.
function beschreibung(kern, auftrag, ergebnis) {
  if (!auftrag.soziogramm || ergebnis.meldung)
    return '';
  return kern.UTF8ToString(kern._quarvelin_soziogramm_dot(auftrag.ansicht === 'zielscheibe' ? 1 : 0));
}

// The graph names its layout; fixed positions are laid out as given.
function verfahren(dot) {
  const treffer = /\blayout\s*=\s*"?([a-z0-9]+)"?/.exec(dot);
  return treffer ? treffer[1] : 'neato';
}

async function zeichnen(dot) {
  vizBereit ??= Viz.instance();
  const viz = await vizBereit;
  return viz.renderString(dot, { format: 'svg', engine: verfahren(dot) });
}

// The workbook once more, with the picture the page made of the sociogram.
function mappeMitBild(kern, png) {
  const zeiger = kern._malloc(png.byteLength);
  try {
    kern.HEAPU8.set(new Uint8Array(png), zeiger);
    const fehler = kern._quarvelin_arbeitsmappe_mit_bild(zeiger, png.byteLength);
    return { art: 'mappe', meldung: fehler ? kern.UTF8ToString(kern._quarvelin_meldung()) : null,
      arbeitsmappe: fehler ? null : lesen(kern, 'out.xlsx') };
  } finally {
    kern._free(zeiger);
  }
}

onmessage = async (nachricht) => {
  const auftrag = nachricht.data;
  if (auftrag.art === 'mappe') {
    const antwort = mappeMitBild(await kernBereit, auftrag.png);
    postMessage(antwort, antwort.arbeitsmappe ? [antwort.arbeitsmappe.buffer] : []);
    return;
  }
  try {
    const kern = await kernBereit;
    const ergebnis = rechnen(kern, auftrag);
    const dot = beschreibung(kern, auftrag, ergebnis);
    ergebnis.bildFolgt = Boolean(dot);
    const weiter = [ergebnis.bericht, ergebnis.arbeitsmappe].filter(Boolean).map((b) => b.buffer);
    postMessage(ergebnis, weiter);
    if (dot)
      postMessage({ art: 'bild', svg: await zeichnen(dot) });
  } catch (fehler) {
    postMessage({ art: 'abbruch', text: String(fehler && fehler.message ? fehler.message : fehler) });
  }
  postMessage({ art: 'ende' });
};
