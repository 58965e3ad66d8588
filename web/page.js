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
    this.start();
  }

  start() {
    this.worker = new Worker('worker.js', { type: 'module' });
    this.worker.onmessage = ({ data }) => this.message(data);
  }

  // Runs `program` with `args` over `files` ({name: Uint8Array}) and
  // resolves to {status, out, err, files} with the `outputs` it wrote;
  // `onProgress` gets each progress line.
  run(program, args, files, outputs, onProgress = () => {}) {
    const job = { id: this.nextId++, program, args, files, outputs, onProgress };
    job.done = new Promise((resolve, reject) => Object.assign(job, { resolve, reject }));
    this.queue.push(job);
    this.pump();
    return job;
  }

  pump() {
    if (this.running !== null || this.queue.length === 0) return;
    this.running = this.queue.shift();
    const { id, program, args, files, outputs } = this.running;
    this.worker.postMessage({ id, program, args, files, outputs });
  }

  message(data) {
    const job = this.running;
    if (job === null || data.id !== job.id) return;
    if ('progress' in data) {
      job.onProgress(data.progress);
      return;
    }
    this.running = null;
    if ('error' in data) job.reject(new Error(data.error));
    else job.resolve(data.result);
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

// Draws the PNG `bytes` on `canvas` with its stored values, untouched by any
// colour management.
async function drawPng(canvas, bytes) {
  const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }), {
    colorSpaceConversion: 'none',
    premultiplyAlpha: 'none',
  });
  canvas.width = bitmap.width;
  canvas.height = bitmap.height;
  canvas.getContext('2d').drawImage(bitmap, 0, 0);
  bitmap.close();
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
  // result (status, lines, files), or to null when it was cancelled or the
  // worker failed. Its error lines go on the card, in the program's words.
  async run(program, args, files, outputs) {
    const progress = this.work.querySelector('progress');
    const what = this.work.querySelector('.what');
    progress.removeAttribute('value');
    what.textContent = 'Working…';
    this.work.hidden = false;
    this.element.setAttribute('aria-busy', 'true');
    this.job = programs.run(program, args, files, outputs, (line) => {
      const percent = /(\d+)%$/.exec(line);
      if (percent) {
        progress.value = Number(percent[1]);
        what.textContent = `Working: ${percent[1]}%`;
      }
    });
    const job = this.job;
    try {
      const result = await job.done;
      // A damaged file's table says what is damaged; the error line says the
      // rest. A usage error's synopsis and --help hint are for a shell.
      const lines = result.err.trim();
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
  constructor(file, bytes) {
    super('view-card', file.name);
    this.name = file.name;
    this.bytes = bytes;
    // A name that does not tell the kind gets a choice of it (--kind).
    this.element.querySelector('.kind').hidden = ['spr', 's16'].includes(extension(file.name));
    this.control('kind').addEventListener('change', () => this.showConvert());
    this.showConvert();
    for (const name of ['scale', 'labels', 'as', 'kind']) this.control(name).addEventListener('change', () => this.show());
    this.element.querySelector('.download-s16').addEventListener('click', () => this.convert());
    this.element.querySelector('.download-split').addEventListener('click', () => this.split());
    this.element.querySelector('.download-sheet').addEventListener('click', () => {
      if (this.sheet) download(`${baseName(this.name)}-sheet.png`, this.sheet, 'image/png');
    });
    this.show();
  }

  // Conversion is for sprite files.
  showConvert() {
    const kind = this.control('kind').value || extension(this.name);
    this.element.querySelector('.convert').hidden = kind !== 'spr';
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
      this.error.textContent = '';
      const result = await this.run('zendrel-view', args, { [this.name]: this.bytes }, ['sheet.png']);
      if (result === null) return;
      this.element.querySelector('.table').textContent = result.out;
      const canvas = this.element.querySelector('.sheet-canvas');
      canvas.setAttribute('aria-label', `Contact sheet of ${this.name}`);
      this.sheet = result.files['sheet.png'];
      if (this.sheet) await drawPng(canvas, this.sheet);
      canvas.hidden = !this.sheet;
      this.element.querySelector('.download-sheet').disabled = !this.sheet;
    });
  }

  convert() {
    return this.task(async () => {
      const target = `${baseName(this.name)}.s16`;
      const format = this.control('format').value;
      this.error.textContent = '';
      const result = await this.run('zendrel', [asArgument(this.name), target, format], { [this.name]: this.bytes }, [target]);
      if (result && result.status === 0) download(target, result.files[target]);
    });
  }

  split() {
    return this.task(async () => {
      const folder = baseName(this.name);
      this.error.textContent = '';
      const result = await this.run('zendrel-view', [...this.input(), '--split', folder],
        { [this.name]: this.bytes }, [folder]);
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
      original.querySelector('img').src = URL.createObjectURL(new Blob([picture], { type: 'image/png' }));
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
      this.packed = null;
      this.offerDownloads(false);
      if (this.job) programs.cancel(this.job);
      const result = await this.run('zendrel-pack', args, this.files, [`${base}.spr`, `${base}.s16`]);
      if (result === null) return;
      this.element.querySelector('.table').textContent = result.out;
      if (result.status !== 0) return;
      this.packed = result.files;
      this.offerDownloads(true);
      const sheet = await this.run('zendrel-view', [`${base}.spr`, 'sheet.png'], { [`${base}.spr`]: result.files[`${base}.spr`] },
        ['sheet.png']);
      if (sheet && sheet.files['sheet.png']) {
        await drawPng(this.element.querySelector('.sheet-canvas'), sheet.files['sheet.png']);
      }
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

async function open(fileList) {
  const files = [...fileList];
  status.textContent = `Opening ${files.length} file${files.length === 1 ? '' : 's'}.`;
  const contents = await Promise.all(files.map(async (file) => new Uint8Array(await file.arrayBuffer())));
  files.forEach((file, i) => {
    if (extension(file.name) === 'png') pictures[file.name] = contents[i];
  });
  files.forEach((file, i) => {
    const kind = extension(file.name);
    if (kind === 'png') new PackCard(file.name, { [file.name]: contents[i] }, contents[i]);
    else if (kind === 'txt') new PackCard(file.name, { ...pictures, [file.name]: contents[i] }, null);
    else new ViewCard(file, contents[i]);
  });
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
