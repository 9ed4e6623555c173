// Puts the page together as one file: styles, the core, Graphviz and the
// scripts inline, under a policy that lets it reach nothing outside itself.
// The texts it shares with the window come from the core's table.
//   node bauen.mjs ZIEL.html quarvelin-kern.js viz-global.js
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const [ziel, kernDatei, vizDatei] = process.argv.slice(2);
const hier = dirname(fileURLToPath(import.meta.url));
const lesen = (datei) => readFileSync(datei, 'utf8');

// Raw text inside <script> ends at the first "</script" and changes meaning
// after a "<!--"; neither may occur in what goes in there.
function roh(name, text) {
  if (/<\/script|<!--/i.test(text))
    throw new Error(`${name} enthält </script oder <!-- und kann nicht eingebettet werden`);
  return text;
}

// The table of texts, from the module itself, so the page says what the window says.
const instanz = await createRequire(import.meta.url)(resolve(kernDatei))();
const texte = JSON.parse(instanz.UTF8ToString(instanz._quarvelin_oberflaechentexte()));
// Fit for both element content and a quoted attribute.
const html = (text) => text.replace(/[&<>"]/g, (z) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[z]);

// The scripts are ES modules, kern.js shared with the Node tests. A page
// opened from disk loads no module by address, so a script's import of a
// module beside it becomes that module itself in a function of its own,
// which hands over what it exports; each script is strict in a function of
// its own as well.
function aufgeloest(name) {
  return lesen(join(hier, name)).replace(/^import (\{[^}]*\}) from '\.\/([\w-]+\.js)';$/gm, (_, namen, datei) => {
    const text = aufgeloest(datei);
    const exporte = [...text.matchAll(/^export (?:const|let|function|async function) (\w+)/gm)].map((t) => t[1]);
    return `const ${namen} = (() => {\n${text.replace(/^export /gm, '')}\nreturn { ${exporte.join(', ')} };\n})();`;
  });
}

function modul(name) {
  const skript = aufgeloest(name);
  if (/^(?:import|export)\b/m.test(skript))
    throw new Error(`${name}: ein import oder export, den bauen.mjs nicht auflöst`);
  return roh(name, `(() => {\n'use strict';\n${skript}\n})();\n`);
}

const seite = modul('seite.js');
const stil = lesen(join(hier, 'seite.css'));
const hash = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;
// The worker comes from a blob: of the page's own text and compiles
// WebAssembly; pictures and downloads are blob: and data: addresses.
const csp = [
  "default-src 'none'",
  `script-src ${hash(seite)} 'wasm-unsafe-eval' blob:`,
  'worker-src blob:',
  `style-src ${hash(stil)}`,
  'img-src blob: data:',
  "connect-src 'none'",
  "form-action 'none'",
  "base-uri 'none'",
].join('; ');

const ersetzungen = {
  '@CSP@': csp,
  '@STIL@': stil,
  '@KERN@': roh('quarvelin-kern.js', lesen(kernDatei)),
  '@VIZ@': roh('viz-global.js', lesen(vizDatei)),
  '@ARBEITER@': modul('arbeiter.js'),
  '@SEITE@': seite,
};
// @NAME@ is a piece of the page, @T:name@ a text of the table.
const ganz = lesen(join(hier, 'seite.html')).replace(/@(?:[A-Z]+|T:[a-z.]+)@/g, (platz) => {
  const name = platz.slice(3, -1);
  if (platz.startsWith('@T:') && Object.hasOwn(texte, name))
    return html(texte[name]);
  if (!(platz in ersetzungen))
    throw new Error(`unbekannter Platzhalter ${platz}`);
  return ersetzungen[platz];
});
writeFileSync(ziel, ganz);
