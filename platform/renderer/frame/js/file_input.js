// <input type=file>'s files and showPicker(), File and FileList's
// members, over the natives of file_input_binding.cc: files(input) (null
// for any element but a file input, else [generation, [[id, name, size,
// type, lastModified], ...]]), assign(input, firstName) (the input's
// value follows a FileList a script set), showPicker(input) ('' or the
// error's name) and read(id) (a promise of an ArrayBuffer or the error's
// name).
const BlobBase = typeof global.Blob === 'function' ? global.Blob : class {};
const dateNow = Date.now, mathTrunc = Math.trunc, numberIsFinite = Number.isFinite;
const arrayValues = Array.prototype.values;
const DecoderOf = global.TextDecoder;
const decode = DecoderOf && uncurry(DecoderOf.prototype.decode);
const utf8Decoder = DecoderOf && new DecoderOf();

// Picked files: their id with the browser and their size.
const pickedIds = new WeakMapOf();
const pickedSizes = new WeakMapOf();
const readPicked = file => promiseThen(natives.read(weakMapGet(pickedIds, file)), result => {
  if (typeof result === 'string') {
    throw domError(result, 'The requested file could not be read.');
  }
  return result;
});

class File extends BlobBase {
  #name;
  #lastModified;
  constructor(bits, name, options = undefined) {
    if (arguments.length < 2) {
      throw new TypeErrorOf("Failed to construct 'File': 2 arguments required, but only " +
                            arguments.length + ' present.');
    }
    super(bits, options);
    this.#name = StringOf(name);
    const modified = options !== undefined && options !== null &&
                     options.lastModified !== undefined ? NumberOf(options.lastModified) : dateNow();
    this.#lastModified = numberIsFinite(modified) ? mathTrunc(modified) : 0;
  }
  static {
    // null for a blob that is not a file.
    platformShared.fileName = value => #name in value ? value.#name : null;
    platformShared.fileModified = file => file.#lastModified;
  }
  get name() { return this.#name; }
  get lastModified() { return this.#lastModified; }
  get webkitRelativePath() { this.#name; return ''; }
  get size() {
    this.#name;
    return weakMapHas(pickedIds, this) ? weakMapGet(pickedSizes, this) : super.size;
  }
  arrayBuffer() {
    this.#name;
    return weakMapHas(pickedIds, this) ? readPicked(this) : super.arrayBuffer();
  }
  text() {
    this.#name;
    if (!weakMapHas(pickedIds, this)) { return super.text(); }
    return promiseThen(readPicked(this), buffer => decode(utf8Decoder, buffer));
  }
}
// A file of a byte string (made without running any iterator).
platformShared.makeFile = (bytes, name, options) => {
  const file = new File(undefined, name, options);
  platformShared.setBlobBytes(file, bytes);
  return file;
};
// A picked file's bytes, as a promise of a byte string; null for a file
// made by script, whose bytes are at hand.
platformShared.readPicked = file => weakMapHas(pickedIds, file)
    ? promiseThen(readPicked(file), buffer => bufferToBytes(buffer)) : null;
function pickedFile(entry) {
  const options = objectCreate(null);
  defineData(options, 'type', entry[3]);
  defineData(options, 'lastModified', entry[4]);
  const file = new File([], entry[1], options);
  weakMapSet(pickedIds, file, entry[0]);
  weakMapSet(pickedSizes, file, entry[2]);
  return file;
}

// FileList (file_input.idl): made only here, its files as read-only
// indexed properties, branded for the glue.
const fileLists = new WeakMapOf();
const FileListOf = global.FileList;
defineProperty(FileListOf.prototype, iteratorSymbol,
               {value: arrayValues, writable: true, configurable: true});
function newFileList(files) {
  const list = objectCreate(FileListOf.prototype);
  weakMapSet(fileLists, list, files);
  for (let i = 0; i < files.length; ++i) {
    defineProperty(list, i, {__proto__: null, value: files[i], enumerable: true});
  }
  natives.brand('FileList', list);
  return list;
}
// The glue has checked `this` and converted the index.
natives.implement('FileList', {
  get length() { return weakMapGet(fileLists, this).length; },
  item(index) {
    const files = weakMapGet(fileLists, this);
    return index < files.length ? files[index] : null;
  },
});

// Per input: the FileList of its last pick, and one a script assigned
// (until the next pick), each with the pick's generation.
const pickedLists = new WeakMapOf();
const assignedLists = new WeakMapOf();
function filesOf(input) {
  const record = natives.files(input);
  if (record === null) { return null; }
  const generation = record[0];
  const assigned = weakMapGet(assignedLists, input);
  if (assigned !== undefined && assigned[0] === generation) { return assigned[1]; }
  const cached = weakMapGet(pickedLists, input);
  if (cached !== undefined && cached[0] === generation) { return cached[1]; }
  const files = [];
  const entries = record[1];
  for (let i = 0; i < entries.length; ++i) { append(files, pickedFile(entries[i])); }
  const list = newFileList(files);
  weakMapSet(pickedLists, input, [generation, list]);
  return list;
}
platformShared.inputFiles = filesOf;
// The glue has checked that `this` is an input and that a set value is a
// FileList or null.
natives.implement('HTMLInputElement', {
  get files() { return filesOf(this); },
  set files(value) {
    const record = natives.files(this);
    if (record === null || value === null) { return; }
    weakMapSet(assignedLists, this, [record[0], value]);
    // The input's value shows the list's first file.
    const files = weakMapGet(fileLists, value);
    natives.assign(this, files.length ? platformShared.fileName(files[0]) : null);
  },
  showPicker() {
    if (natives.files(this) === null) {
      throw domError('NotSupportedError', "Failed to execute 'showPicker' on " +
                     "'HTMLInputElement': This input type does not have a picker.");
    }
    const error = natives.showPicker(this);
    if (error === 'NotAllowedError') {
      throw domError(error, "Failed to execute 'showPicker' on 'HTMLInputElement': " +
                     'HTMLInputElement::showPicker() requires a user gesture.');
    }
    if (error !== '') {
      throw domError(error, "Failed to execute 'showPicker' on 'HTMLInputElement': " +
                     'HTMLInputElement::showPicker() cannot be used on immutable controls.');
    }
  },
});

defineProperty(global, 'File', {value: File, writable: true, configurable: true});
