// Times the page in Debian's chromium: the time from setting a file on the
// page's input to its drawn contact sheet, and the runs of zendrel-view and
// zendrel-pack in the page's worker, as the cards make them (median of RUNS
// runs each); each with the page's module with threads (the page isolated by
// its service worker) and with its module without (service workers blocked).
//   node bench/web.mjs <page folder> <sprite file> <picture.png>...
import { basename, resolve } from 'node:path';
import { launchChromium, servePage } from '../tests/web/browser.mjs';

const [pageDir, sprite, picture] = process.argv.slice(2).map((p) => resolve(p));
const runs = Number(process.env.RUNS ?? 3);

const { server, url } = await servePage(pageDir);
const median = (values) => values.sort((a, b) => a - b)[Math.floor((values.length - 1) / 2)];

// A new tab of the page, once it has said whether it runs with threads.
async function opened(context) {
  const page = await context.newPage();
  await page.goto(url);
  await page.locator('body[data-threads]').waitFor();
  return page;
}

// From choosing the sprite file to its sheet on the card's canvas.
async function firstSheet(context) {
  const page = await opened(context);
  // The worker's module is compiled once the page has loaded; wait for it.
  await page.evaluate(() => new Promise((done) => setTimeout(done, 500)));
  const start = Date.now();
  await page.setInputFiles('#files', sprite);
  await page.locator('article[data-state="ready"]').waitFor({ timeout: 600000 });
  const seconds = (Date.now() - start) / 1000;
  await page.close();
  return seconds;
}

// A program's runs in the page's worker as a card makes them on `file`,
// opened: its first, in which the worker reads the file, and the next (as an
// option changes), in which the worker holds it. A run of the same program on
// another opening of the file comes first, for the module compiled and warm.
async function inWorker(context, program, args, file, outputs) {
  const page = await opened(context);
  await page.evaluate(() => {
    const input = Object.assign(document.createElement('input'), { type: 'file', id: 'bench-file' });
    document.body.append(input);
  });
  const opening = async () => {
    await page.setInputFiles('#bench-file', file);
    return page.evaluateHandle(() => document.getElementById('bench-file').files[0]);
  };
  const [warming, timed] = [await opening(), await opening()];
  const seconds = await page.evaluate(async ([warming, timed, { name, program, args, outputs }]) => {
    const worker = new Worker('worker.js', { type: 'module' });
    const run = async (id, files) => {
      const start = performance.now();
      const message = await new Promise((done) => {
        worker.onmessage = ({ data }) => { if ('result' in data || 'error' in data) done(data); };
        worker.postMessage({ id, program, args, files: { [name]: files }, outputs });
      });
      if (!message.result || message.result.status !== 0) throw new Error(JSON.stringify(message));
      return (performance.now() - start) / 1000;
    };
    await run(0, { id: 1, file: warming });
    const first = await run(1, { id: 2, file: timed });
    const next = await run(2, { id: 2 });
    worker.terminate();
    return [first, next];
  }, [warming, timed, { name: basename(file), program, args, outputs }]);
  await page.close();
  return seconds;
}

// Medians of RUNS runs of `work`, which gives one figure or several.
const times = async (work, context) => {
  const all = [];
  for (let i = 0; i < runs; i += 1) all.push([await work(context)].flat());
  return all[0].map((_, figure) => median(all.map((run) => run[figure])).toFixed(3));
};
for (const threads of ['threads', 'one thread']) {
  const context = await launchChromium({ serviceWorkers: threads === 'threads' ? 'allow' : 'block' });
  const say = (what, seconds) => console.log(`(${threads}) ${what}: ${seconds} s`);
  const sayRuns = (what, [first, next]) => {
    say(`${what}, first run`, first);
    say(`${what}, next run`, next);
  };
  say(`first sheet of ${basename(sprite)}`, await times(firstSheet, context));
  const view = (c) => inWorker(c, 'zendrel-view', [basename(sprite), 'sheet.png'], sprite, ['sheet.png']);
  sayRuns(`zendrel-view writing the sheet of ${basename(sprite)} in the worker`, await times(view, context));
  for (const dither of ['none', 'floyd-steinberg']) {
    const args = ['-q', '-o', 'out.spr', '--dither', dither, basename(picture)];
    const pack = (c) => inWorker(c, 'zendrel-pack', args, picture, ['out.spr']);
    sayRuns(`pack ${basename(picture)} --dither ${dither}`, await times(pack, context));
  }
  await context.close();
}
server.close();
