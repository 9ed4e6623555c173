// The worker: the page builds it from its own text, the core (QuarvelinKern)
// and Graphviz (Viz) before this part, so the page stays responsive while a
// run computes. Each request (ARTEN) gets one answer of the same run.
import { ANTWORT, ARTEN, fragebogenLesen, kernStarten, laufen, mappeMitBild, soziogrammDot, statusJson } from './kern.js';

// The run whose request is being handled, for its progress reports.
let lauf = 0;
const kernBereit = kernStarten(QuarvelinKern,
  (schritt, erledigt, gesamt) => postMessage({ art: ARTEN.fortschritt, lauf, schritt, erledigt, gesamt }));
let vizBereit = null;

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

// Each request's handling: its answer and the files that move with it.
const bearbeitung = {
  [ARTEN.lauf]: async (auftrag) => {
    const kern = await kernBereit;
    const ergebnis = { ...laufen(kern, auftrag), status: statusJson(kern) };
    return [ergebnis, [ergebnis.bericht, ergebnis.arbeitsmappe, ergebnis.matrix, ergebnis.namen]];
  },
  [ARTEN.lesen]: async (auftrag) => [fragebogenLesen(await kernBereit, auftrag), []],
  [ARTEN.zeichnen]: async ({ ansicht }) => {
    const dot = soziogrammDot(await kernBereit, ansicht);
    return [{ svg: dot ? await zeichnen(dot) : '' }, []];
  },
  [ARTEN.mappe]: async ({ png }) => {
    const antwort = mappeMitBild(await kernBereit, png);
    return [antwort, [antwort.arbeitsmappe]];
  },
};

onmessage = async ({ data: auftrag }) => {
  lauf = auftrag.lauf;
  try {
    const [antwort, dateien] = await bearbeitung[auftrag.art](auftrag);
    postMessage({ art: ANTWORT[auftrag.art], lauf: auftrag.lauf, ...antwort },
      dateien.filter(Boolean).map((d) => d.buffer));
  } catch (fehler) {
    postMessage({ art: ARTEN.fehler, lauf: auftrag.lauf, text: String(fehler?.message ?? fehler) });
  }
};
