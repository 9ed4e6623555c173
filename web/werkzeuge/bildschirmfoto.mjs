// A picture of the page for the README: the example analysed, the sociogram
// shown, the view of a window 1100 pixels wide.
//   node web/werkzeuge/bildschirmfoto.mjs [ZIEL.png, default docs/browser.png]
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

import { chromiumStarten } from '../tests/chromium.mjs';
import { oben, seiteDatei } from '../tests/faelle.mjs';

const ziel = process.argv[2] ?? join(oben, 'docs/browser.png');
const { kontext, schliessen } = await chromiumStarten({ sprache: 'de-DE' });
try {
  const seite = await kontext.newPage();
  await seite.setViewportSize({ width: 1100, height: 900 });
  await seite.goto(pathToFileURL(seiteDatei).href);
  await seite.getByLabel('in.txt').setInputFiles(join(oben, 'examples/schulklasse/in.txt'));
  await seite.getByLabel('Zusätzlich das Soziogramm zeichnen').check();
  await seite.getByRole('button', { name: 'o.k.' }).click();
  await seite.locator('#bild-png').waitFor();
  await seite.screenshot({ path: ziel, fullPage: true });
  console.log(`== ${ziel}`);
} finally {
  await schliessen();
}
