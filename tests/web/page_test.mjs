// The page end to end in Debian's chromium, as a user works it: files set on
// the file input or dropped, options changed, downloads clicked. Every
// download must be byte for byte what the command-line programs write from
// the same inputs, every table and error what they print, every drawn sheet
// the pixels of zendrel-view's PNG. Writes the README's screenshot.
//   node tests/web/page_test.mjs [--one-thread] <page folder> <native build folder> [<screenshot.png>]
// The page isolates itself through its service worker and runs its module
// with threads; --one-thread blocks service workers, as a browser may, and
// checks the module without threads the same way.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, renameSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { deflateSync } from 'node:zlib';
import { launchChromium, servePage } from './browser.mjs';

const oneThread = process.argv[2] === '--one-thread';
const [pageDir, nativeDir, screenshot] = process.argv.slice(oneThread ? 3 : 2).map((p) => resolve(p));
const source = resolve(new URL('../..', import.meta.url).pathname);
const work = mkdtempSync(join(tmpdir(), 'zendrel-web-'));
let failures = 0;

function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures += 1;
}

// The native program's run in the fixtures' folder: status, out, err.
function native(program, args) {
  const run = spawnSync(join(nativeDir, program), args, { cwd: work, encoding: 'latin1' });
  return { status: run.status, out: run.stdout, err: run.stderr };
}

// --- Fixtures -------------------------------------------------------------

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k += 1) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
  const out = Buffer.alloc(8 + data.length + 4);
  out.writeUInt32BE(data.length, 0);
  body.copy(out, 4);
  out.writeUInt32BE(crc32(body), 8 + data.length);
  return out;
}
// An 8-bit RGB (channels 3) or RGBA (4) PNG of `pixel(x, y)`'s values.
function png(width, height, channels, pixel, claimed = [width, height]) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(claimed[0], 0);
  header.writeUInt32BE(claimed[1], 4);
  header[8] = 8;
  header[9] = channels === 4 ? 6 : 2;
  const raw = Buffer.alloc(height * (1 + width * channels));
  for (let y = 0, i = 0; y < height; y += 1) {
    raw[i++] = 0;
    for (let x = 0; x < width; x += 1) for (const v of pixel(x, y)) raw[i++] = v;
  }
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
    chunk('IDAT', deflateSync(raw, { level: 1 })), chunk('IEND', Buffer.alloc(0))]);
}

const fixture = (name, bytes) => writeFileSync(join(work, name), bytes);
fixture('demo.spr', readFileSync(join(source, 'examples/demo.spr')));
fixture('gradient.png', readFileSync(join(source, 'examples/gradient.png')));
native('zendrel', ['demo.spr', 'demo565.s16', '565']);
native('zendrel', ['demo.spr', 'demo555.s16', '555']);
fixture('none.spr', Buffer.from([0, 0]));
fixture('empty.txt', 'empty 3x0\nempty 0x5\n');
native('zendrel-pack', ['-q', '-o', 'zero-pixels.spr', '@empty.txt']);
fixture('cut.spr', readFileSync(join(source, 'examples/demo.spr')).subarray(0, 100));
fixture('unknown.bin', readFileSync(join(source, 'examples/demo.spr')));
fixture('sprite.bin', readFileSync(join(source, 'examples/demo.spr')));
fixture('swapped.s16', readFileSync(join(work, 'demo555.s16')));
fixture('image.bin', readFileSync(join(work, 'demo565.s16')));
fixture('cut.s16', readFileSync(join(work, 'demo565.s16')).subarray(0, 300));
fixture('broken.png', readFileSync(join(source, 'examples/gradient.png')).subarray(0, 200));
fixture('picture.s16', readFileSync(join(source, 'examples/gradient.png')));
fixture('huge.png', png(1, 1, 3, () => [1, 2, 3], [100000, 100000]));
fixture('alpha.png', png(48, 32, 4, (x, y) => [x * 5, y * 7, (x * y) & 255, (x + y) % 3 === 0 ? 40 : 255]));
fixture('large.png', png(4096, 4096, 3, (x, y) => [(x * 7 + y) & 255, (x ^ y) & 255, (y * 3 + (x >> 4)) & 255]));
fixture('tiles.txt', 'gradient.png\nalpha.png\n');

// --- The page, served on 127.0.0.1 ---------------------------------------

const requests = [];
const { server, url } = await servePage(pageDir, (address) => requests.push(address));
const context = await launchChromium({
  acceptDownloads: true,
  viewport: { width: 1200, height: 900 },
  serviceWorkers: oneThread ? 'block' : 'allow',
});
const page = await context.newPage();
const outside = [];
page.on('request', (request) => {
  if (!request.url().startsWith(url) && !request.url().startsWith('blob:')) outside.push(request.url());
});
page.on('pageerror', (error) => check(false, `no error in the page: ${error.message}`));
// The page says whether it runs with threads once it knows (after the one
// reload that isolates it).
async function openPage(tab) {
  await tab.goto(url);
  await tab.locator('body[data-threads]').waitFor();
}
await openPage(page);
const threads = await page.evaluate(() => [document.body.dataset.threads, self.crossOriginIsolated]);
check(threads[0] === (oneThread ? 'no' : 'yes') && threads[1] === !oneThread,
  `the page ${oneThread ? 'without a service worker is not isolated' : 'isolates itself'} (threads: ${threads})`);

const files = (...names) => names.map((name) => join(work, name));
const card = (name) => page.locator(`article[aria-label="${name}"]`);
async function open(...names) {
  await page.setInputFiles('#files', files(...names));
}
async function ready(name) {
  await card(name).and(page.locator('[data-state="ready"]')).waitFor({ timeout: 120000 });
}
async function downloaded(name, button) {
  const [download] = await Promise.all([page.waitForEvent('download'), card(name).locator(button).click()]);
  const path = await download.path();
  return { name: download.suggestedFilename(), path, bytes: readFileSync(path) };
}
const same = (a, b) => Buffer.compare(Buffer.from(a), Buffer.from(b)) === 0;
const errorText = (name) => card(name).locator('.error').textContent();

// The sheet drawn on a card, its strips' canvases one under the other,
// against a PNG file, both as the browser decodes them (each canvas read
// through a 2D canvas, whatever its own context).
async function canvasMatches(name, pngFile) {
  const base64 = readFileSync(join(work, pngFile)).toString('base64');
  return card(name).locator('.drawn-sheet').evaluate(async (sheet, data) => {
    const bytes = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes]), { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    const expected = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
    expected.drawImage(bitmap, 0, 0);
    const strips = [...sheet.querySelectorAll('canvas')];
    const height = strips.reduce((sum, strip) => sum + strip.height, 0);
    if (strips.some((strip) => strip.width !== bitmap.width) || height !== bitmap.height) return false;
    const drawn = new OffscreenCanvas(bitmap.width, height).getContext('2d');
    strips.reduce((top, strip) => {
      drawn.drawImage(strip, 0, top);
      return top + strip.height;
    }, 0);
    const a = drawn.getImageData(0, 0, bitmap.width, height).data;
    const b = expected.getImageData(0, 0, bitmap.width, bitmap.height).data;
    return a.every((v, i) => v === b[i]);
  }, base64);
}

// --- Viewing: table, sheet and errors, in the viewer's words -------------

const views = [
  { file: 'demo.spr', options: [] },
  { file: 'demo565.s16', options: ['--labels'] },
  { file: 'demo555.s16', options: ['--as', '565', '--scale', '2'] },
  { file: 'none.spr', options: [] },
  { file: 'zero-pixels.spr', options: [] },
  { file: 'cut.spr', options: [] },
  { file: 'cut.s16', options: ['--scale', '3'] },
  { file: 'picture.s16', options: [] },
  { file: 'unknown.bin', options: [] },
  { file: 'sprite.bin', options: ['--kind', 'spr'] },
  { file: 'swapped.s16', options: ['--swap-bytes', '--scale', '2'] },
  { file: 'image.bin', options: ['--kind', 's16', '--swap-bytes', '--labels'] },
];
await open(...views.map((v) => v.file));
for (const { file, options } of views) {
  await ready(file);
  const c = card(file);
  if (options.includes('--labels')) await c.locator('[name=labels]').check();
  const as = options.indexOf('--as');
  if (as >= 0) await c.locator('[name=as]').selectOption(options[as + 1]);
  const scale = options.indexOf('--scale');
  if (scale >= 0) await c.locator('[name=scale]').selectOption(options[scale + 1]);
  const kind = options.indexOf('--kind');
  if (kind >= 0) await c.locator('[name=kind]').selectOption(options[kind + 1]);
  if (options.includes('--swap-bytes')) await c.locator('[name=swap-bytes]').check();
  await ready(file);
  const sheet = `${file}-sheet.png`;
  rmSync(join(work, 'sheet.png'), { force: true });
  const expected = native('zendrel-view', [file, 'sheet.png', ...options]);
  try { renameSync(join(work, 'sheet.png'), join(work, sheet)); } catch { /* none written */ }
  const what = `${file} ${options.join(' ')}`;
  check((await c.locator('.table').textContent()) === expected.out, `${what}: the table as zendrel-view prints it`);
  // A usage error shows its first line: the synopsis and --help hint are for a shell.
  const said = expected.status === 2 ? expected.err.split('\n')[0] : expected.err.trim();
  check((await errorText(file)) === said, `${what}: the error as zendrel-view says it (${JSON.stringify(said)})`);
  const drawn = await c.locator('.download-sheet').isEnabled();
  let hasSheet = false;
  try { readFileSync(join(work, sheet)); hasSheet = true; } catch { /* no sheet */ }
  check(drawn === hasSheet, `${what}: a sheet exactly when zendrel-view writes one`);
  if (hasSheet) {
    const got = await downloaded(file, '.download-sheet');
    check(same(got.bytes, readFileSync(join(work, sheet))), `${what}: the sheet's bytes`);
    check(await canvasMatches(file, sheet), `${what}: the canvas's pixels`);
  }
}

// Swapped bytes and C headers are offered for image files only.
for (const [file, offered] of [['demo.spr', false], ['sprite.bin', false], ['demo565.s16', true], ['image.bin', true]]) {
  const shown = await card(file).locator('[name=swap-bytes]').isVisible() && await card(file).locator('.download-h').isVisible();
  check(shown === offered, `${file}: swapped bytes and a C header ${offered ? '' : 'not '}offered`);
}

// C headers: the array named from the file, or by --name, or a name refused
// in zendrel-view's words.
const headers = [
  { file: 'demo565.s16', name: '' },
  { file: 'demo555.s16', name: 'pets_555' },
  { file: 'image.bin', name: '' },
];
for (const { file, name } of headers) {
  await card(file).locator('[name=c-name]').fill(name);
  const got = await downloaded(file, '.download-h');
  const header = `${file.replace(/\.[^.]*$/, '')}.h`;
  rmSync(join(work, header), { force: true });
  const kind = file.endsWith('.bin') ? ['--kind', 's16'] : [];
  native('zendrel-view', [file, ...kind, '--c-header', header, ...(name ? ['--name', name] : [])]);
  check(got.name === header && same(got.bytes, readFileSync(join(work, header))), `${file} --name '${name}': the C header's bytes`);
}
await card('demo565.s16').locator('[name=c-name]').fill('9lives');
await card('demo565.s16').locator('.download-h').click();
await ready('demo565.s16');
check((await errorText('demo565.s16')) === native('zendrel-view', ['demo565.s16', '--c-header', 'x.h', '--name', '9lives']).err.split('\n')[0],
  'a C name refused in zendrel-view\'s words');
// A C header named as the file it is made from: refused in zendrel-view's
// words, nothing downloaded, and the file as it was for the card's next work.
fixture('art.h', readFileSync(join(work, 'demo565.s16')));
await open('art.h');
await ready('art.h');
await card('art.h').locator('[name=kind]').selectOption('s16');
await ready('art.h');
const artDownloads = [];
const countDownload = (download) => artDownloads.push(download.suggestedFilename());
page.on('download', countDownload);
await card('art.h').locator('.download-h').click();
await ready('art.h');
check((await errorText('art.h')) === native('zendrel-view', ['art.h', '--kind', 's16', '--c-header', 'art.h']).err.trim() &&
  artDownloads.length === 0, `a C header that would replace its own file: refused, nothing downloaded (${artDownloads})`);
await card('art.h').locator('[name=scale]').selectOption('2');
await ready('art.h');
rmSync(join(work, 'sheet.png'), { force: true });
check((await card('art.h').locator('.table').textContent()) === native('zendrel-view', ['art.h', '--kind', 's16', 'sheet.png', '--scale', '2']).out,
  'the file a refused C header was to replace, viewed again as it was');
page.off('download', countDownload);
await card('cut.s16').locator('.download-h').click();
await ready('cut.s16');
check((await errorText('cut.s16')) === native('zendrel-view', ['cut.s16', '--c-header', 'cut.h']).err.trim(),
  'a damaged image file\'s C header refused in zendrel-view\'s words');

// Converting and splitting.
for (const format of ['565', '555']) {
  await card('demo.spr').locator('[name=format]').selectOption(format);
  const got = await downloaded('demo.spr', '.download-s16');
  native('zendrel', ['demo.spr', `native${format}.s16`, format]);
  check(got.name === 'demo.s16' && same(got.bytes, readFileSync(join(work, `native${format}.s16`))), `demo.spr to ${format}: the image file's bytes`);
}
for (const file of ['demo.spr', 'demo565.s16']) {
  const got = await downloaded(file, '.download-split');
  const folder = `native-${file.replace('.', '-')}`;
  native('zendrel-view', [file, '--split', folder]);
  const listed = spawnSync('unzip', ['-o', '-q', '-d', join(work, `zip-${folder}`), got.path]);
  const zipped = spawnSync('diff', ['-r', join(work, folder), join(work, `zip-${folder}`, file.replace(/\.[^.]*$/, ''))], { encoding: 'utf8' });
  if (zipped.status !== 0) console.log(listed.stderr.toString(), zipped.stdout, zipped.stderr);
  check(listed.status === 0 && zipped.status === 0, `${file}: the split's .zip holds zendrel-view's pictures and list`);
}
await card('cut.spr').locator('.download-split').click();
await ready('cut.spr');
check((await errorText('cut.spr')) === native('zendrel-view', ['cut.spr', '--split', 'cut']).err.trim(), 'cut.spr: the refused split in zendrel-view\'s words');

for (const kind of ['gpl', 'act', 'png']) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click(`[data-palette=${kind}]`)]);
  native('zendrel-view', ['--palette', `native.${kind}`]);
  check(same(readFileSync(await download.path()), readFileSync(join(work, `native.${kind}`))), `the palette as .${kind}`);
}

// --- Packing: every dither, tiles, transparency, both encodings ----------

const packs = [
  { file: 'gradient.png', dither: 'none', format: '565' },
  { file: 'gradient.png', dither: 'floyd-steinberg', format: '555' },
  { file: 'gradient.png', dither: 'ordered', format: '565', tile: '32x16' },
  { file: 'alpha.png', dither: 'floyd-steinberg', format: '565', transparent: '0' },
  { file: 'alpha.png', dither: 'ordered', format: '555', transparent: '200', tile: '16x16' },
  { file: 'tiles.txt', dither: 'none', format: '565', extra: ['gradient.png', 'alpha.png'] },
  { file: 'huge.png', dither: 'none', format: '565' },
  { file: 'broken.png', dither: 'ordered', format: '565' },
  { file: 'gradient.png', dither: 'none', format: '565', tile: '100x7' },
];
const opened = new Set();
for (const pack of packs) {
  const { file, dither, format, tile = '', transparent = null, extra = [] } = pack;
  if (!opened.has(file)) {
    await open(file, ...extra.filter((name) => !opened.has(name)));
    opened.add(file);
    extra.forEach((name) => opened.add(name));
  }
  const c = card(file);
  await ready(file);
  await c.locator('[name=dither]').selectOption(dither);
  await c.locator('[name=format]').selectOption(format);
  await c.locator('[name=transparent-on]').setChecked(transparent !== null);
  if (transparent !== null) {
    await c.locator('[name=transparent]').fill(transparent);
    await c.locator('[name=transparent]').press('Tab');
  }
  await c.locator('[name=tile]').fill(tile);
  await c.locator('[name=tile]').press('Tab');
  await ready(file);
  const base = file.replace(/\.[^.]*$/, '');
  const args = ['-o', `${base}.spr`, '--image-file', `${base}.s16`, '--format', format, '--dither', dither];
  if (transparent !== null) args.push('--transparent', transparent);
  if (tile) args.push('--tile', tile);
  args.push('--', file.endsWith('.txt') ? `@${file}` : file);
  rmSync(join(work, `${base}.spr`), { force: true });
  rmSync(join(work, `${base}.s16`), { force: true });
  const expected = native('zendrel-pack', args);
  const what = `${args.slice(4).join(' ')}`;
  const report = await c.locator('.table').textContent();
  check(report === expected.out, `pack ${what}: the report${report === expected.out ? '' : `: ${JSON.stringify(report)} not ${JSON.stringify(expected.out)}`}`);
  const error = await errorText(file);
  check(error === expected.err.trim(), `pack ${what}: the error (${JSON.stringify(expected.err.trim())})${error === expected.err.trim() ? '' : ` not ${JSON.stringify(error)}`}`);
  if (expected.status === 0) {
    for (const suffix of ['.spr', '.s16']) {
      const got = await downloaded(file, `.download-${suffix.slice(1)}`);
      check(same(got.bytes, readFileSync(join(work, `${base}${suffix}`))), `pack ${what}: the ${suffix} file's bytes`);
    }
    native('zendrel-view', [`${base}.spr`, `${base}-sheet.png`]);
    check(await canvasMatches(file, `${base}-sheet.png`), `pack ${what}: the packed sheet's pixels`);
  } else {
    check(await c.locator('.download-spr').isDisabled(), `pack ${what}: nothing to download`);
  }
}

// Pictures opened together, packed together as well.
fixture('sky.png', readFileSync(join(work, 'gradient.png')));
fixture('glass.png', readFileSync(join(work, 'alpha.png')));
fixture('pictures.txt', 'sky.png\nglass.png\n');
await open('sky.png', 'glass.png');
const together = 'The 2 pictures together (pictures.txt)';
await ready(together);
await card(together).locator('[name=transparent-on]').check();
await ready(together);
native('zendrel-pack', ['-o', 'pictures.spr', '--image-file', 'pictures.s16', '--format', '565', '--dither', 'none',
  '--transparent', '0', '--', '@pictures.txt']);
for (const suffix of ['.spr', '.s16']) {
  const got = await downloaded(together, `.download-${suffix.slice(1)}`);
  check(got.name === `pictures${suffix}` && same(got.bytes, readFileSync(join(work, `pictures${suffix}`))),
    `pictures opened together: the ${suffix} file's bytes`);
}

// --- Dropped on the page, as from a file manager -------------------------

const dropped = readFileSync(join(work, 'demo565.s16')).toString('base64');
await page.evaluate((data) => {
  const transfer = new DataTransfer();
  transfer.items.add(new File([Uint8Array.from(atob(data), (c) => c.charCodeAt(0))], 'dropped.s16'));
  document.getElementById('drop').dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true }));
}, dropped);
await ready('dropped.s16');
check((await card('dropped.s16').locator('.table').textContent()).includes('format  565'), 'a dropped file gets its card');

// --- A large picture: cancelled, then packed as the program packs it -----

// A file opened while the large pack runs waits for it; removed from disk
// meanwhile, it can no longer be read, which its card says.
fixture('changed.spr', readFileSync(join(work, 'demo.spr')));
await open('large.png');
await card('large.png').and(page.locator('[data-state="working"]')).waitFor();
await open('changed.spr');
rmSync(join(work, 'changed.spr'));
await page.waitForTimeout(300);
await card('large.png').locator('.cancel').click();
await ready('large.png');
check((await errorText('large.png')) === 'Cancelled.', 'cancel stops a large pack');
await ready('changed.spr');
const unread = await errorText('changed.spr');
check(unread.startsWith('Could not read changed.spr: '), `a file removed after it was opened: its card says so (${unread})`);
// The bar takes a value once the work has run for a second, which may be
// only near its end: every value it takes is recorded as it is set.
await card('large.png').locator('progress').evaluate((bar) => {
  window.progressValues = [];
  new MutationObserver(() => {
    if (bar.hasAttribute('value')) window.progressValues.push(bar.value);
  }).observe(bar, { attributes: true, attributeFilter: ['value'] });
});
await card('large.png').locator('[name=dither]').selectOption('floyd-steinberg');
await ready('large.png');
const progressValues = await page.evaluate(() => window.progressValues);
check(progressValues.length > 0, `a large pack shows its progress (${progressValues.join(', ')})`);
native('zendrel-pack', ['-o', 'large.spr', '--image-file', 'large.s16', '--format', '565', '--dither', 'floyd-steinberg', 'large.png']);
const largeSpr = await downloaded('large.png', '.download-spr');
check(same(largeSpr.bytes, readFileSync(join(work, 'large.spr'))), 'the 4096 x 4096 picture after a cancel: the .spr file\'s bytes');
native('zendrel-view', ['large.spr', 'large-sheet.png']);
check(await canvasMatches('large.png', 'large-sheet.png'), 'the 4096 x 4096 picture: its sheet\'s pixels, strip by strip');

check(outside.length === 0, `no request leaves 127.0.0.1 (${outside.join(', ')})`);
const modules = [...new Set(requests.filter((address) => address.endsWith('.wasm')))];
const expected = oneThread ? '/zendrel.wasm' : '/zendrel-threads.wasm';
check(modules.length === 1 && modules[0] === expected, `every job ran in ${expected} (${modules.join(', ')})`);

// --- The README's screenshot ---------------------------------------------

if (screenshot) {
  const shot = await context.newPage();
  await shot.setViewportSize({ width: 1100, height: 800 });
  await openPage(shot);
  await shot.setInputFiles('#files', files('demo.spr', 'gradient.png'));
  await shot.locator('article[aria-label="demo.spr"]').and(shot.locator('[data-state="ready"]')).waitFor();
  await shot.locator('article[aria-label="demo.spr"] [name=labels]').check();
  await shot.locator('article[aria-label="demo.spr"] [name=scale]').selectOption('2');
  await shot.locator('article[aria-label="gradient.png"] [name=dither]').selectOption('floyd-steinberg');
  for (const name of ['demo.spr', 'gradient.png']) {
    await shot.locator(`article[aria-label="${name}"]`).and(shot.locator('[data-state="ready"]')).waitFor();
  }
  await shot.screenshot({ path: screenshot });
}

await context.close();
server.close();
rmSync(work, { recursive: true, force: true });
console.log(failures === 0 ? 'every check passed' : `${failures} checks failed`);
process.exit(failures === 0 ? 0 : 1);
