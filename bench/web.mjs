// Times the page in Debian's chromium: the time from setting a file on the
// page's input to its drawn contact sheet, and the runs of zendrel-view and
// zendrel-pack in the page's worker, as the cards make them (median of RUNS
// runs each).
//   node bench/web.mjs <page folder> <sprite file> <picture.png>...
import { readFileSync } from 'node:fs';
import { basename, resolve } from 'node:path';
import { launchChromium, servePage } from '../tests/web/browser.mjs';

const [pageDir, sprite, picture] = process.argv.slice(2).map((p) => resolve(p));
const runs = Number(process.env.RUNS ?? 3);

const { server, url } = await servePage(pageDir);
const context = await launchChromium();
const median = (values) => values.sort((a, b) => a - b)[Math.floor((values.length - 1) / 2)];

// From choosing the sprite file to its sheet on the card's canvas.
async function firstSheet() {
  const page = await context.newPage();
  await page.goto(url);
  // The worker's module is compiled once the page has loaded; wait for it.
  await page.evaluate(() => new Promise((done) => setTimeout(done, 500)));
  const start = Date.now();
  await page.setInputFiles('#files', sprite);
  await page.locator('article[data-state="ready"]').waitFor({ timeout: 600000 });
  const seconds = (Date.now() - start) / 1000;
  await page.close();
  return seconds;
}

// A program's run in the page's worker, as a card runs it, on `file`.
async function inWorker(program, args, file, outputs) {
  const page = await context.newPage();
  await page.goto(url);
  const bytes = readFileSync(file).toString('base64');
  const seconds = await page.evaluate(async ({ data, name, program, args, outputs }) => {
    const file = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
    const worker = new Worker('worker.js', { type: 'module' });
    const run = (id) => new Promise((done) => {
      worker.onmessage = ({ data: message }) => { if ('result' in message || 'error' in message) done(message); };
      worker.postMessage({ id, program, args, files: { [name]: file }, outputs });
    });
    await run(0);  // the module compiled and warm
    const start = performance.now();
    const message = await run(1);
    if (!message.result || message.result.status !== 0) throw new Error(JSON.stringify(message));
    worker.terminate();
    return (performance.now() - start) / 1000;
  }, { data: bytes, name: basename(file), program, args, outputs });
  await page.close();
  return seconds;
}

const times = async (work) => {
  const all = [];
  for (let i = 0; i < runs; i += 1) all.push(await work());
  return median(all).toFixed(3);
};
console.log(`first sheet of ${basename(sprite)}: ${await times(firstSheet)} s`);
const view = () => inWorker('zendrel-view', [basename(sprite), 'sheet.png'], sprite, ['sheet.png']);
console.log(`zendrel-view writing the sheet of ${basename(sprite)} in the worker: ${await times(view)} s`);
for (const dither of ['none', 'floyd-steinberg']) {
  const pack = () => inWorker('zendrel-pack', ['-q', '-o', 'out.spr', '--dither', dither, basename(picture)], picture, ['out.spr']);
  console.log(`pack ${basename(picture)} --dither ${dither}: ${await times(pack)} s`);
}
await context.close();
server.close();
