// The status of each person under the picture, sortable by any column, and
// the class overview printed from the page: the title and the picture on
// page 1, the persons by name and how to read them on page 2. The numbers,
// the groups and the order of the names are the module's.

const $ = (id) => document.getElementById(id);

// The table's columns in the order of its headings: the person's field, and
// whether its first sort puts the largest first.
const SPALTEN = [
  ['nr', false], ['name', false], ['gewaehlt', true], ['abgelehnt', true], ['gegenseitig', true], ['wahlen', true],
  ['ablehnungen', true], ['untergruppe', false], ['coiedodge', false], ['newcombbukowski', false],
];
// The overview's columns; "–" where a person has no subgroup or the class no status.
const UEBERSICHT = ['nr', 'name', 'gewaehlt', 'abgelehnt', 'gegenseitig', 'untergruppe', 'coiedodge', 'newcombbukowski'];

let status = null;
// Each person's place in the order of the names.
let namensrang = [];
let sortierung = { spalte: 'nr', absteigend: false };

function zelle(zeile, text, art = 'td') {
  const z = document.createElement(art);
  z.textContent = text;
  zeile.append(z);
  return z;
}

function anzeige(person, feld, leer) {
  const wert = person[feld];
  if (feld === 'untergruppe')
    return wert > 0 ? String(wert) : leer;
  if (feld === 'coiedodge' || feld === 'newcombbukowski')
    return wert || leer;
  return String(wert);
}

function vergleich(spalte) {
  if (spalte === 'name')
    return (a, b) => namensrang[a.nr - 1] - namensrang[b.nr - 1];
  if (spalte === 'coiedodge' || spalte === 'newcombbukowski')
    return (a, b) => a[spalte].localeCompare(b[spalte], 'de');
  return (a, b) => a[spalte] - b[spalte];
}

// The rows in the chosen order, equal ones by number.
function tabelleFuellen() {
  const { spalte, absteigend } = sortierung;
  const gleich = vergleich(spalte);
  const folge = [...status.personen].sort((a, b) => (absteigend ? -gleich(a, b) : gleich(a, b)) || a.nr - b.nr);
  const zeilen = folge.map((person) => {
    const zeile = document.createElement('tr');
    for (const [feld] of SPALTEN) {
      const z = zelle(zeile, anzeige(person, feld, ''), feld === 'nr' ? 'th' : 'td');
      if (feld === 'nr')
        z.scope = 'row';
      z.hidden = feld === 'name' && !status.namen;
    }
    return zeile;
  });
  $('status-tabelle').tBodies[0].replaceChildren(...zeilen);
  for (const kopf of $('status-tabelle').tHead.rows[0].cells) {
    if (kopf.dataset.spalte === spalte)
      kopf.setAttribute('aria-sort', absteigend ? 'descending' : 'ascending');
    else
      kopf.removeAttribute('aria-sort');
  }
}

function sortieren(spalte) {
  const erstesMal = SPALTEN.find(([feld]) => feld === spalte)[1];
  sortierung = { spalte, absteigend: sortierung.spalte === spalte ? !sortierung.absteigend : erstesMal };
  tabelleFuellen();
}

// Page 2 of the overview: every person by name.
function uebersichtFuellen() {
  const zeilen = status.nachnamen.map((i) => {
    const zeile = document.createElement('tr');
    for (const feld of UEBERSICHT)
      zelle(zeile, anzeige(status.personen[i], feld, '–')).hidden = feld === 'name' && !status.namen;
    return zeile;
  });
  $('uebersicht-tabelle').tBodies[0].replaceChildren(...zeilen);
}

// The line why the class has no status, as a sentence.
function ohneStatus(zeile) {
  return zeile ? `${zeile[0].toUpperCase()}${zeile.slice(1)}.` : '';
}

// The status of the last run (the module's JSON), or nothing to show.
export function statusZeigen(json) {
  status = json ? JSON.parse(json) : null;
  $('status').hidden = !status;
  if (!status)
    return;
  namensrang = [];
  status.nachnamen.forEach((person, rang) => { namensrang[person] = rang; });
  for (const kopf of document.querySelectorAll('#status-tabelle th[data-spalte="name"], #uebersicht-tabelle th.name'))
    kopf.hidden = !status.namen;
  for (const id of ['status-ohne', 'uebersicht-ohne']) {
    $(id).textContent = ohneStatus(status.ohnestatus);
    $(id).hidden = !status.ohnestatus;
  }
  sortierung = { spalte: 'nr', absteigend: false };
  tabelleFuellen();
  uebersichtFuellen();
}

// The overview needs the picture for its first page.
export function uebersichtAnbieten(angeboten) {
  $('uebersicht-drucken').parentElement.hidden = !angeboten;
}

function uebersichtDrucken() {
  $('uebersicht-titel').textContent = $('titel').value.trim() || $('titel').defaultValue;
  document.documentElement.classList.add('druck-uebersicht');
  window.addEventListener('afterprint', () => document.documentElement.classList.remove('druck-uebersicht'),
    { once: true });
  window.print();
}

for (const kopf of $('status-tabelle').tHead.rows[0].cells)
  kopf.querySelector('button').addEventListener('click', () => sortieren(kopf.dataset.spalte));
$('uebersicht-drucken').addEventListener('click', uebersichtDrucken);
