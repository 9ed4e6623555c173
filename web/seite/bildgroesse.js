// The picture's size in the page: fitted to the page's width at first, then
// smaller or larger in steps with the picture scrolling in its frame, so that
// the names of a large class can be read; or whole in a tab of its own.

const $ = (id) => document.getElementById(id);
const STUFEN = [0.25, 0.33, 0.5, 0.67, 0.8, 1, 1.25, 1.5, 2, 3, 4];

let svg = null;
// The scale shown, of the picture's own size; null: the page's width.
let massstab = null;

function eigeneBreite() {
  return svg.width.baseVal.value;
}

function zeigen() {
  const rahmen = $('bild');
  rahmen.classList.toggle('gezoomt', massstab !== null);
  svg.style.width = massstab === null ? '' : `${eigeneBreite() * massstab}px`;
  const gezeigt = massstab ?? svg.getBoundingClientRect().width / eigeneBreite();
  $('zoom-wert').textContent = `${Math.round(gezeigt * 100)} %`;
  $('zoom-kleiner').disabled = gezeigt <= STUFEN[0];
  $('zoom-groesser').disabled = gezeigt >= STUFEN.at(-1);
}

// The next step above (richtung 1) or below (-1) the scale shown now.
function stufe(richtung) {
  const jetzt = massstab ?? svg.getBoundingClientRect().width / eigeneBreite();
  const weiter = richtung > 0 ? STUFEN.find((s) => s > jetzt + 1e-6) : STUFEN.findLast((s) => s < jetzt - 1e-6);
  massstab = weiter ?? (richtung > 0 ? STUFEN.at(-1) : STUFEN[0]);
  zeigen();
}

// A new picture starts at the page's width; url opens it in a tab of its own.
export function bildgroesseEinrichten(neu, url) {
  svg = neu;
  massstab = null;
  $('bild-tab').href = url;
  zeigen();
}

$('zoom-kleiner').addEventListener('click', () => stufe(-1));
$('zoom-groesser').addEventListener('click', () => stufe(1));
$('zoom-normal').addEventListener('click', () => {
  massstab = 1;
  zeigen();
});
$('zoom-breite').addEventListener('click', () => {
  massstab = null;
  zeigen();
});
