// A picture of "Fragebogen eingeben" for the README: the class of 30 typed,
// the first rows picked by keyboard, the focus in the next row.
//   node web/werkzeuge/fragebogenfoto.mjs [ZIEL.png, default docs/fragebogen.png]
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

import { chromiumStarten } from '../tests/chromium.mjs';
import { oben, seiteDatei } from '../tests/faelle.mjs';

const ziel = process.argv[2] ?? join(oben, 'docs/fragebogen.png');
const namen = readFileSync(join(oben, 'examples/klasse30/namen.txt'), 'utf8').split(/\r?\n/).filter(Boolean);
const { kontext, schliessen } = await chromiumStarten({ sprache: 'de-DE' });
try {
  const seite = await kontext.newPage();
  await seite.setViewportSize({ width: 1000, height: 1000 });
  // Keys with their characters, so that the type-ahead sees an "Ö" too.
  const cdp = await kontext.newCDPSession(seite);
  const tippen = async (text) => {
    for (const zeichen of text) {
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key: zeichen, text: zeichen });
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: zeichen });
    }
  };
  await seite.goto(pathToFileURL(seiteDatei).href);
  await seite.getByRole('radio', { name: 'Fragebogen eingeben' }).check();
  await seite.getByLabel('Klassenliste (ein Name je Zeile)').fill(namen.join('\n'));
  await seite.keyboard.press('Tab');
  await seite.getByRole('combobox', { name: `${namen[0]}: Wahl 1`, exact: true }).focus();
  for (let p = 0; p < 6; ++p) {
    for (const versatz of [1, 4, 9, 2, p % 2 ? 13 : null]) {
      if (versatz)
        await tippen(namen[(p + versatz) % namen.length]);
      await seite.keyboard.press('Enter');
    }
  }
  await tippen('Ma');
  await seite.locator('#fragebogen').screenshot({ path: ziel });
} finally {
  await schliessen();
}
