// Debian's Chromium through playwright-core: headless, quiet, with a fresh
// profile; no browser of playwright's own.
import { chromium } from 'playwright-core';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export async function chromiumStarten({ sprache = 'de-DE' } = {}) {
  const profil = mkdtempSync(join(tmpdir(), 'quarvelin-chromium-'));
  const flaggen = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--lang=${sprache}`];
  if (process.getuid?.() === 0)
    flaggen.push('--no-sandbox');
  const kontext = await chromium.launchPersistentContext(profil, {
    executablePath: '/usr/bin/chromium', args: flaggen, acceptDownloads: true, locale: sprache,
    headless: true,
  });
  const schliessen = async () => {
    await kontext.close();
    rmSync(profil, { recursive: true, force: true });
  };
  return { kontext, schliessen };
}
