// The page: a card per file opened, each running the programs in the worker
// (worker.js) with the options its controls give, and offering what they
// write as downloads. Nothing is sent anywhere.
import { zipSync } from './fflate.js';

// A job that the user cancelled, as its promise's rejection.
class Cancelled extends Error {}

// The worker, one job at a time in the order asked; cancelling the job that
// runs ends the worker and starts a fresh one for the rest.
class Programs {
  constructor() {
    this.queue = [];
    this.running = null;
    this.nextId = 1;
    this.fileIds = new WeakMap();  // a number for each opened file a job names
    this.nextFileId = 1;
    this.start();
  }

  start() {
    this.worker = new Worker('worker.js', { type: 'module' });
    this.worker.onmessage = ({ data }) => this.message(data);
    this.sent = new Set();  // the numbers of the files this worker was sent
  }

  // Runs `program` with `args` over `files` ({name: File or Uint8Array}) and
  // resolves to {status, out, err, files, sheetDrawn, sheet, then} with the
  // `outputs` it wrote; `onProgress` gets each progress line. With
  // `showSheet`, zendrel-view draws the sheet its arguments name for showing
  // instead of writing it; `then` ({program, args, showSheet}) runs next,
  // over the files the first left, when it succeeds (see worker.js). An
  // opened file (a File) goes to the worker once, which reads and keeps it
  // for the jobs after; one it cannot read fails the job with status 1 and
  // the reason in err. `spare` files, which the page gives up, lend their
  // memory to the files the job writes.
  run(program, args, files, outputs, { onProgress = () => {}, showSheet = false, then, spare = [] } = {}) {
    const job = { id: this.nextId++, request: { program, args, files, outputs, showSheet, then }, onProgress, spare };
    job.done = new Promise((resolve, reject) => Object.assign(job, { resolve, reject }));
    this.queue.push(job);
    this.pump();
    return job;
  }

  pump() {
    if (this.running !== null || this.queue.length === 0) return;
    this.running = this.queue.shift();
    const { id, request, spare } = this.running;
    this.worker.postMessage({ id, ...request, files: this.toSend(request.files), spare }, spare.map((file) => file.buffer));
  }

  // `files` as a job sends them: an opened file as {id}, with the file itself
  // the first time.
  toSend(files) {
    const sending = {};
    for (const [name, file] of Object.entries(files)) {
      if (!(file instanceof Blob)) {
        sending[name] = file;
        continue;
      }
      if (!this.fileIds.has(file)) this.fileIds.set(file, this.nextFileId++);
      const fileId = this.fileIds.get(file);
      sending[name] = this.sent.has(fileId) ? { id: fileId } : { id: fileId, file };
      this.sent.add(fileId);
    }
    return sending;
  }

  message(data) {
    const job = this.running;
    if (job === null || data.id !== job.id) return;
    if ('progress' in data) {
      job.onProgress(data.progress);
      return;
    }
    this.running = null;
    if ('result' in data) {
      job.resolve(data.result);
    } else {
      this.sent.clear();  // a file it did not read goes again
      // An opened file it could not read fails the job as a program fails.
      if ('unreadable' in data) job.resolve({ status: 1, out: '', err: data.unreadable, files: {} });
      else job.reject(new Error(data.error));
    }
    this.pump();
  }

  cancel(job) {
    if (this.running === job) {
      this.worker.terminate();
      this.running = null;
      this.start();
    } else {
      this.queue = this.queue.filter((queued) => queued !== job);
    }
    job.reject(new Cancelled('Cancelled.'));
    this.pump();
  }
}

// Whether the page is isolated from other origins, which the module with
// threads needs (see worker.js). The service worker isolation.js gives the
// page's files the headers for it, from the page's next load on: so once it
// is in charge, the page reloads, once a session. Where there can be no
// service worker (a page served neither from this machine nor over https),
// the programs run on one thread, giving the same bytes.
async function isolated() {
  if (self.crossOriginIsolated) return true;
  try {
    if (!('serviceWorker' in navigator) || sessionStorage.getItem('zendrel-reloaded')) return false;
    await navigator.serviceWorker.register('isolation.js');
    const waited = new Promise((done) => { setTimeout(done, 5000, false); });
    if (!(await Promise.race([navigator.serviceWorker.ready.then(() => true), waited]))) return false;
    sessionStorage.setItem('zendrel-reloaded', 'yes');
  } catch {
    return false;
  }
  window.location.reload();
  return new Promise(() => {});  // never: the page goes
}
document.body.dataset.threads = (await isolated()) ? 'yes' : 'no';

const programs = new Programs();
const status = document.getElementById('status');
const cards = document.getElementById('cards');

function baseName(name) {
  const dot = name.lastIndexOf('.');
  return dot > 0 ? name.slice(0, dot) : name;
}

function extension(name) {
  const dot = name.lastIndexOf('.');
  return dot > 0 ? name.slice(dot + 1).toLowerCase() : '';
}

// A name the programs take as a file, never as an option.
function asArgument(name) {
  return name.startsWith('-') ? `./${name}` : name;
}

function download(name, bytes, type = 'application/octet-stream') {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
  status.textContent = `Saved ${name}.`;
}

// Shows the sheet the worker drew in `holder`, a canvas for each of its
// strips (ImageBitmaps of its pixels as they are, untouched by any colour
// management), without a copy.
function drawSheet(holder, strips) {
  holder.replaceChildren(...strips.map((bitmap) => {
    const canvas = Object.assign(document.createElement('canvas'), { width: bitmap.width, height: bitmap.height });
    canvas.getContext('bitmaprenderer').transferFromImageBitmap(bitmap);
    return canvas;
  }));
}

// Lines of a table in one block; a longer table is shown in such blocks.
const tableBlockLines = 200;

// Puts a program's table in `pre`. A long one goes in blocks of lines that
// the browser lays out only as they scroll into view (content-visibility in
// style.css): all of it stays in the page, to read, find and copy, but the
// first lines show at once.
function showTable(pre, text) {
  const lines = text.split(/(?<=\n)/);
  if (lines.length <= tableBlockLines) {
    pre.textContent = text;
    return;
  }
  const blocks = [];
  for (let i = 0; i < lines.length; i += tableBlockLines) {
    const block = document.createElement('span');
    block.className = 'lines';
    block.textContent = lines.slice(i, i + tableBlockLines).join('');
    blocks.push(block);
  }
  pre.replaceChildren(...blocks);
}

// What a card shares: its element, its work with a progress bar and a
// cancel button, and its error line.
class Card {
  constructor(template, title) {
    this.element = document.getElementById(template).content.firstElementChild.cloneNode(true);
    this.element.querySelector('.name').textContent = title;
    this.element.setAttribute('aria-label', title);
    this.work = this.element.querySelector('.work');
    this.error = this.element.querySelector('.error');
    this.element.querySelector('.cancel').addEventListener('click', () => {
      if (this.job) programs.cancel(this.job);
    });
    cards.append(this.element);
  }

  // Runs `work`, marking the card as working (data-state) until all its
  // work has ended and drawn.
  async task(work) {
    this.tasks = (this.tasks ?? 0) + 1;
    this.element.dataset.state = 'working';
    try {
      await work();
    } finally {
      this.tasks -= 1;
      if (this.tasks === 0) this.element.dataset.state = 'ready';
    }
  }

  control(name) {
    return this.element.querySelector(`[name="${name}"]`);
  }

  // Runs a program for this card, showing its progress, and resolves to its
  // result (see Programs.run, whose options it takes), or to null when it was
  // cancelled or the worker failed. Its error lines go on the card, in the
  // program's words.
  async run(program, args, files, outputs, options = {}) {
    const progress = this.work.querySelector('progress');
    const what = this.work.querySelector('.what');
    progress.removeAttribute('value');
    what.textContent = 'Working…';
    this.work.hidden = false;
    this.element.setAttribute('aria-busy', 'true');
    const onProgress = (line) => {
      const percent = /(\d+)%$/.exec(line);
      if (percent) {
        progress.value = Number(percent[1]);
        what.textContent = `Working: ${percent[1]}%`;
      }
    };
    this.job = programs.run(program, args, files, outputs, { ...options, onProgress });
    const job = this.job;
    try {
      const result = await job.done;
      // A damaged file's table says what is damaged; the error line says the
      // rest. A usage error's synopsis and --help hint are for a shell.
      const lines = (result.err + (result.then ? result.then.err : '')).trim();
      if (lines) this.error.textContent = result.status === 2 ? lines.split('\n')[0] : lines;
      return result;
    } catch (error) {
      if (this.job === job) {
        this.error.textContent = error instanceof Cancelled ? 'Cancelled.' : `The page failed: ${error.message}`;
      }
      return null;
    } finally {
      if (this.job === job) {
        this.work.hidden = true;
        this.element.removeAttribute('aria-busy');
        this.job = null;
      }
    }
  }
}

// A sprite file or an image file (or any file the viewer is to judge): its
// table and contact sheet, conversion and split.
class ViewCard extends Card {
  constructor(file) {
    super('view-card', file.name);
    this.name = file.name;
    this.file = file;
    // A name that does not tell the kind gets a choice of it (--kind).
    this.element.querySelector('.kind').hidden = ['spr', 's16'].includes(extension(file.name));
    this.control('kind').addEventListener('change', () => this.showKindsWork());
    this.showKindsWork();
    for (const name of ['scale', 'labels', 'as', 'swap-bytes', 'kind']) {
      this.control(name).addEventListener('change', () => this.show());
    }
    this.element.querySelector('.download-s16').addEventListener('click', () => this.convert());
    this.element.querySelector('.download-h').addEventListener('click', () => this.saveHeader());
    this.element.querySelector('.download-split').addEventListener('click', () => this.split());
    this.element.querySelector('.download-sheet').addEventListener('click', () => this.saveSheet());
    this.show();
  }

  // Conversion is for sprite files; swapped bytes and C headers for image files.
  showKindsWork() {
    this.element.querySelector('.convert').hidden = this.kind() !== 'spr';
    for (const element of this.element.querySelectorAll('.for-image')) element.hidden = this.kind() !== 's16';
  }

  // What the file is read as: 'spr', 's16', or anything else for the viewer to judge.
  kind() {
    return this.control('kind').value || extension(this.name);
  }

  // The viewer's arguments that name the file, with its kind when chosen.
  input() {
    const kind = this.control('kind').value;
    return kind ? [asArgument(this.name), '--kind', kind] : [asArgument(this.name)];
  }

  show() {
    return this.task(async () => {
      const args = [...this.input(), 'sheet.png', '--scale', this.control('scale').value];
      if (this.control('labels').checked) args.push('--labels');
      if (this.control('as').value) args.push('--as', this.control('as').value);
      if (this.kind() === 's16' && this.control('swap-bytes').checked) args.push('--swap-bytes');
      this.error.textContent = '';
      const result = await this.run('zendrel-view', args, { [this.name]: this.file }, [], { showSheet: true });
      if (result === null) return;
      showTable(this.element.querySelector('.table'), result.out);
      const sheet = this.element.querySelector('.drawn-sheet');
      sheet.setAttribute('aria-label', `Contact sheet of ${this.name}`);
      // The PNG is made when it is asked for, with the same arguments.
      this.sheetArgs = result.sheetDrawn ? args : null;
      if (result.sheet) drawSheet(sheet, result.sheet);
      sheet.hidden = !result.sheet;
      this.element.querySelector('.download-sheet').disabled = !result.sheetDrawn;
    });
  }

  saveSheet() {
    if (!this.sheetArgs) return null;
    return this.saveOutput('zendrel-view', this.sheetArgs, 'sheet.png', `${baseName(this.name)}-sheet.png`, 'image/png');
  }

  saveHeader() {
    const header = `${baseName(this.name)}.h`;
    const args = [...this.input(), '--c-header', header];
    const name = this.control('c-name').value.trim();
    if (name) args.push('--name', name);
    return this.saveOutput('zendrel-view', args, header, header, 'text/x-c');
  }

  convert() {
    const target = `${baseName(this.name)}.s16`;
    return this.saveOutput('zendrel', [asArgument(this.name), target, this.control('format').value], target);
  }

  // Runs `program` with `args` over this card's file and offers the file
  // `output` it writes as a download named `name`.
  saveOutput(program, args, output, name = output, type = undefined) {
    return this.task(async () => {
      this.error.textContent = '';
      const result = await this.run(program, args, { [this.name]: this.file }, [output]);
      if (result && result.files[output]) download(name, result.files[output], type);
    });
  }

  split() {
    return this.task(async () => {
      const folder = baseName(this.name);
      this.error.textContent = '';
      const result = await this.run('zendrel-view', [...this.input(), '--split', folder],
        { [this.name]: this.file }, [folder]);
      if (result && result.status === 0) {
        download(`${folder}.zip`, zipSync(result.files, { level: 6 }), 'application/zip');
      }
    });
  }
}

// PNG pictures (one, or those an image list names) packed into a sprite
// file with the options given, the result beside the original.
class PackCard extends Card {
  constructor(name, files, picture, title = name) {
    super('pack-card', title);
    this.name = name;
    this.files = files;
    const original = this.element.querySelector('.original');
    if (picture) {
      original.querySelector('img').src = URL.createObjectURL(picture);
    } else {
      original.hidden = true;
    }
    for (const name of ['dither', 'transparent-on', 'transparent', 'tile', 'format']) {
      this.control(name).addEventListener('change', () => this.pack());
    }
    this.element.querySelector('.download-spr').addEventListener('click', () => this.save('.spr'));
    this.element.querySelector('.download-s16').addEventListener('click', () => this.save('.s16'));
    this.pack();
  }

  pack() {
    return this.task(async () => {
      const base = baseName(this.name);
      const args = ['-o', `${base}.spr`, '--image-file', `${base}.s16`, '--format', this.control('format').value,
        '--dither', this.control('dither').value];
      if (this.control('transparent-on').checked) args.push('--transparent', this.control('transparent').value);
      const tile = this.control('tile').value.replace(/\s+/g, '').replace('×', 'x');
      if (tile) args.push('--tile', tile);
      args.push('--', extension(this.name) === 'txt' ? `@${this.name}` : this.name);
      this.error.textContent = '';
      // The files packed before are given up: their memory goes to the new ones.
      const spare = Object.values(this.packed ?? {});
      this.packed = null;
      this.offerDownloads(false);
      if (this.job) programs.cancel(this.job);
      // The sheet is drawn in the same job, from the sprite file where it was written.
      const then = { program: 'zendrel-view', args: [`${base}.spr`, 'sheet.png'], showSheet: true };
      const result = await this.run('zendrel-pack', args, this.files, [`${base}.spr`, `${base}.s16`], { then, spare });
      if (result === null) return;
      showTable(this.element.querySelector('.table'), result.out);
      if (result.status !== 0) return;
      this.packed = result.files;
      this.offerDownloads(true);
      if (result.then && result.then.sheet) drawSheet(this.element.querySelector('.drawn-sheet'), result.then.sheet);
    });
  }

  offerDownloads(offered) {
    for (const button of this.element.querySelectorAll('.actions button')) button.disabled = !offered;
  }

  save(suffix) {
    const name = `${baseName(this.name)}${suffix}`;
    if (this.packed && this.packed[name]) download(name, this.packed[name]);
  }
}

// Every PNG picture opened so far, by name, for the image lists that name them.
const pictures = {};

// A card for each file (a File, which the worker reads when a job first needs it).
function open(fileList) {
  const files = [...fileList];
  for (const file of files) {
    if (extension(file.name) === 'png') pictures[file.name] = file;
  }
  for (const file of files) {
    const kind = extension(file.name);
    if (kind === 'png') new PackCard(file.name, { [file.name]: file }, file);
    else if (kind === 'txt') new PackCard(file.name, { ...pictures, [file.name]: file }, null);
    else new ViewCard(file);
  }
  // Pictures opened together are packed together too, in their order, as
  // the image list pictures.txt names them.
  const together = files.filter((file) => extension(file.name) === 'png').map((file) => file.name);
  if (together.length > 1 && !files.some((file) => extension(file.name) === 'txt')) {
    const list = new TextEncoder().encode(together.map((name) => `${name}\n`).join(''));
    new PackCard('pictures.txt', { ...pictures, 'pictures.txt': list }, null,
      `The ${together.length} pictures together (pictures.txt)`);
  }
  status.textContent = `Opened ${files.length} file${files.length === 1 ? '' : 's'}.`;
}

async function savePalette(kind) {
  const name = `palette.${kind}`;
  const result = await programs.run('zendrel-view', ['--palette', name], {}, [name]).done;
  if (result.status === 0) download(name, result.files[name]);
  else status.textContent = result.err.trim();
}

const input = document.getElementById('files');
input.addEventListener('change', () => {
  open(input.files);
  input.value = '';
});
const drop = document.getElementById('drop');
document.addEventListener('dragover', (event) => {
  event.preventDefault();
  drop.classList.add('over');
});
document.addEventListener('dragleave', () => drop.classList.remove('over'));
document.addEventListener('drop', (event) => {
  event.preventDefault();
  drop.classList.remove('over');
  if (event.dataTransfer.files.length > 0) open(event.dataTransfer.files);
});
for (const button of document.querySelectorAll('[data-palette]')) {
  button.addEventListener('click', () => savePalette(button.dataset.palette));
}
