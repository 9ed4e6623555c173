// The pictures of the status table for the README: the class of 30 with its
// names analysed in the target view, the table under the picture sorted by
// "abgelehnt", and page 2 of the overview that "Übersicht drucken" prints.
//   node web/werkzeuge/statusbilder.mjs [ZIELORDNER, default docs]
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

import { chromiumStarten } from '../tests/chromium.mjs';
import { oben, seiteDatei } from '../tests/faelle.mjs';

const ziel = process.argv[2] ?? join(oben, 'docs');
const arbeit = mkdtempSync(join(tmpdir(), 'quarvelin-statusbilder-'));
const { kontext, schliessen } = await chromiumStarten({ sprache: 'de-DE' });
try {
  const seite = await kontext.newPage();
  await seite.setViewportSize({ width: 1100, height: 900 });
  await seite.goto(pathToFileURL(seiteDatei).href);
  await seite.getByLabel('in.txt').setInputFiles(join(oben, 'examples/klasse30/in.txt'));
  await seite.getByLabel('namen.txt').setInputFiles(join(oben, 'examples/klasse30/namen.txt'));
  await seite.getByLabel('Zusätzlich das Soziogramm zeichnen').check();
  await seite.getByLabel('Zielscheibe', { exact: true }).check();
  await seite.getByRole('button', { name: 'o.k.' }).click();
  await seite.locator('#bild-png').waitFor();
  await seite.getByRole('button', { name: 'abgelehnt', exact: true }).click();
  // The foot of the picture, then the table and what follows it.
  const [bildUnten, statusUnten] = await seite.evaluate(() => ['bild', 'status']
    .map((id) => document.getElementById(id).getBoundingClientRect().bottom + window.scrollY));
  const oberkante = bildUnten - 160;
  await seite.screenshot({ path: join(ziel, 'status-seite.png'), fullPage: true,
    clip: { x: 0, y: oberkante, width: 1100, height: statusUnten - oberkante + 10 } });

  await seite.evaluate(() => { window.print = () => {}; });
  await seite.getByRole('button', { name: 'Übersicht drucken' }).click();
  await seite.emulateMedia({ media: 'print' });
  const pdf = join(arbeit, 'uebersicht.pdf');
  writeFileSync(pdf, await seite.pdf({ preferCSSPageSize: true, printBackground: true }));
  execFileSync('pdftoppm', ['-f', '2', '-l', '2', '-r', '80', '-png', '-singlefile', pdf,
    join(ziel, 'status-uebersicht-seite2')]);
  console.log(`== ${join(ziel, 'status-seite.png')}, ${join(ziel, 'status-uebersicht-seite2.png')}`);
} finally {
  await schliessen();
  rmSync(arbeit, { recursive: true, force: true });
}
