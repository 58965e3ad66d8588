// The page's worker: runs the programs, compiled to WebAssembly, over a
// memory file system of the files the page sends, and sends back what they
// printed, the files they wrote, the contact sheet drawn for showing and their
// progress. One job at a time; the page ends the worker to cancel a job.

let current = null;  // the job running, to which progress belongs
// The contents of the files opened on the page that jobs have brought, by
// the page's number for each: a card's picture is read once, here, however
// many times it is packed.
const held = new Map();
// The contact sheet being drawn for showing, in strips of at most stripRows
// rows, each on a canvas of the worker's own: {width, strips, whole, band},
// strips the canvases' 2D contexts, top to bottom, or null when the browser
// cannot make canvases that large. The page shows each strip on a canvas of
// its own, and the browser paints only those in view: one canvas of a sheet
// of 65535 images took half a second to paint, whatever part of it was in
// view.
let shown = null;
const stripRows = 1024;
// Files the page no longer needs, which it sends back with a job for the
// memory of the files that job writes: memory in use before is written many
// times faster than new memory (32 MB in some 2 ms, against 0.12 to 0.18 s).
let spare = [];

// An array of at least `size` bytes, all 0: the memory of the smallest spare
// file that has room, its bytes zeroed (the rest is as new), or new memory.
function newContents(size) {
  let best = -1;
  spare.forEach((file, i) => {
    const room = file.buffer.byteLength;
    if (room >= size && (best < 0 || room < spare[best].buffer.byteLength)) best = i;
  });
  if (best < 0) return new Uint8Array(size);
  const [file] = spare.splice(best, 1);
  return new Uint8Array(file.buffer).fill(0, 0, file.byteOffset + file.length);
}

// The memory file system grows a file of more than 1 MiB by an eighth each
// time it runs out of room, copying what it holds into the larger array: a
// 16 MiB sprite file is copied some 24 times as it is written. Growing by
// doubling copies it four times.
function growByDoubling(m) {
  const memfs = m.FS.filesystems.MEMFS;
  memfs.expandFileStorage = (node, wanted) => {
    const room = node.contents ? node.contents.length : 0;
    if (room >= wanted) return;
    const contents = newContents(Math.max(wanted, 2 * room, 256));
    if (node.usedBytes > 0) contents.set(node.contents.subarray(0, node.usedBytes));
    node.contents = contents;
  };
  return m;
}

// The hooks the programs call as they run, for a new module.
const hooks = () => ({
  onProgress: (line) => {
    if (current !== null) postMessage({ id: current, progress: line });
  },
  onSheetStart: (width, height) => {
    shown = { width, strips: [], whole: false, band: null };
    try {
      for (let top = 0; top < height; top += stripRows) {
        const canvas = new OffscreenCanvas(width, Math.min(stripRows, height - top));
        shown.strips.push(canvas.getContext('2d'));
      }
    } catch {
      shown.strips = null;  // too wide to show; the sheet is still drawn, for its download
    }
  },
  onSheetRows: (top, rows, rgba) => {
    if (!shown.strips) return;
    let pixels = new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length);
    if (!(rgba.buffer instanceof ArrayBuffer)) {
      // ImageData takes no view of shared memory (the module's with threads):
      // the band copied by set (a shared array's slice goes value by value),
      // into one array kept for the sheet's bands.
      if (!shown.band || shown.band.length < rgba.length) shown.band = new Uint8ClampedArray(rgba.length);
      shown.band.set(pixels);
      pixels = shown.band.subarray(0, rgba.length);
    }
    const band = new ImageData(pixels, shown.width, rows);
    const last = Math.floor((top + rows - 1) / stripRows);
    for (let strip = Math.floor(top / stripRows); strip <= last; strip += 1) {
      shown.strips[strip].putImageData(band, 0, top - strip * stripRows);
    }
  },
  onSheetEnd: () => {
    shown.whole = true;
  },
});

// The module with threads where the page is isolated from other origins,
// which shared memory needs (see isolation.js): zendrel-pack then decodes a
// picture on one thread while it maps it on two. Otherwise, or when that
// module cannot start (a browser that cannot reserve its shared memory), the
// module without threads, which gives the same bytes.
async function load() {
  if (self.crossOriginIsolated) {
    try {
      const { default: create } = await import('./zendrel-threads.js');
      return growByDoubling(await create(hooks()));
    } catch {
      // The module without threads, below.
    }
  }
  const { default: create } = await import('./zendrel.js');
  return growByDoubling(await create(hooks()));
}
const module = load();

// The files under `path` (a file, or a folder read whole) that the program
// wrote, by their names relative to the job's folder: not those the job
// brought (`inputs`, their memory), which a program never writes into. A
// file's bytes are the memory file system's own, not a copy, as the job's
// folder goes once they are read.
function readOutputs(FS, folder, path, inputs, into) {
  const full = `${folder}/${path}`;
  const found = FS.analyzePath(full);
  if (!found.exists) return;
  if (FS.isDir(found.object.mode)) {
    for (const name of FS.readdir(full).sort()) {
      if (name !== '.' && name !== '..') readOutputs(FS, folder, `${path}/${name}`, inputs, into);
    }
    return;
  }
  // A file first written in one go holds a copy of the module's memory as it
  // is typed: signed bytes, which the page's zip writer takes for others.
  const contents = FS.filesystems.MEMFS.getFileDataAsTypedArray(found.object);
  if (!inputs.has(contents.buffer)) into[path] = new Uint8Array(contents.buffer, contents.byteOffset, contents.length);
}

function removeTree(FS, path) {
  if (FS.isDir(FS.stat(path).mode)) {
    for (const name of FS.readdir(path)) {
      if (name !== '.' && name !== '..') removeTree(FS, `${path}/${name}`);
    }
    FS.rmdir(path);
  } else {
    FS.unlink(path);
  }
}

// A copy of `text` as a C string in the module's memory, which the caller frees.
function cString(m, text) {
  const size = m.lengthBytesUTF8(text) + 1;
  const pointer = m._malloc(size);
  m.stringToUTF8(text, pointer, size);
  return pointer;
}

// Runs `program` with `args` in the current folder and returns its status
// and lines; with `showSheet`, zendrel-view draws the sheet its arguments
// name for showing instead of writing it: `sheetDrawn` tells whether it drew
// it whole, and `sheet` is then its strips' ImageBitmaps, top to bottom, or
// null when the browser cannot hold canvases that wide.
function runProgram(m, { program, args, showSheet = false }) {
  const pointers = args.map((arg) => cString(m, arg));
  const argv = m._malloc(4 * Math.max(pointers.length, 1));
  // setValue, not HEAPU32: memory that a thread grew leaves this thread's views short.
  pointers.forEach((pointer, i) => m.setValue(argv + 4 * i, pointer, 'i32'));
  const name = cString(m, program);
  shown = null;
  try {
    const status = m._zendrel_run(name, pointers.length, argv, showSheet ? 1 : 0);
    return {
      status,
      out: m.UTF8ToString(m._zendrel_out()),
      err: m.UTF8ToString(m._zendrel_err()),
      sheetDrawn: Boolean(shown && shown.whole),
      sheet: shown && shown.whole && shown.strips
        ? shown.strips.map((strip) => strip.canvas.transferToImageBitmap()) : null,
    };
  } finally {
    shown = null;
    [...pointers, argv, name].forEach((pointer) => m._free(pointer));
  }
}

// Runs a job in a folder of its own holding `files` ({name: bytes}): its
// program (see runProgram), and when that succeeds, `then`, another run in
// the same folder, whose result is the result's `then`. The result holds the
// `outputs` the first wrote.
function run(m, { files, outputs, then, ...first }) {
  const { FS } = m;
  const folder = `/job${current}`;
  FS.mkdir(folder);
  try {
    // A browser gives a file's name without folders. The file system keeps
    // the files' bytes as they are, not copies of them: a program only reads
    // its inputs (it writes a file anew, and renames it into place).
    for (const [name, bytes] of Object.entries(files)) {
      FS.writeFile(`${folder}/${name}`, bytes, { canOwn: true });
    }
    FS.chdir(folder);
    const result = runProgram(m, first);
    result.files = {};
    const inputs = new Set(Object.values(files).map((bytes) => bytes.buffer));
    for (const path of outputs) readOutputs(FS, folder, path, inputs, result.files);
    if (then && result.status === 0) result.then = runProgram(m, then);
    return result;
  } finally {
    FS.chdir('/');
    removeTree(FS, folder);
  }
}

// An opened file that could not be read (changed or removed on disk since).
class Unreadable extends Error {}

// A job's files as {name: bytes}: the bytes it brought, and the contents of
// the opened files it names ({id}, with the file itself the first time).
async function received(files) {
  const named = {};
  for (const [name, file] of Object.entries(files)) {
    if (file instanceof Uint8Array) {
      named[name] = file;
      continue;
    }
    if (file.file) {
      try {
        held.set(file.id, new Uint8Array(await file.file.arrayBuffer()));
      } catch (error) {
        throw new Unreadable(`Could not read ${name}: ${error.message}`);
      }
    }
    named[name] = held.get(file.id);
  }
  return named;
}

onmessage = async ({ data }) => {
  const m = await module;
  current = data.id;
  spare = data.spare ?? [];
  try {
    const result = run(m, { ...data, files: await received(data.files) });
    const buffers = Object.values(result.files).map((bytes) => bytes.buffer);
    for (const sheet of [result.sheet, result.then && result.then.sheet]) if (sheet) buffers.push(...sheet);
    postMessage({ id: data.id, result }, buffers);
  } catch (error) {
    if (error instanceof Unreadable) postMessage({ id: data.id, unreadable: error.message });
    else postMessage({ id: data.id, error: String(error) });
  } finally {
    current = null;
    spare = [];
  }
};
