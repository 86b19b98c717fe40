// <input type=file>'s files, value and showPicker(), File and FileList,
// over the natives of file_input_binding.cc: files(input) (null for any
// element but a file input, else [generation, [[id, name, size, type,
// lastModified], ...]]), clear(input), showPicker(input) ('' or the
// error's name) and read(id) (a promise of an ArrayBuffer or the error's
// name).
const BlobBase = typeof global.Blob === 'function' ? global.Blob : class {};
const dateNow = Date.now, mathTrunc = Math.trunc, numberIsFinite = Number.isFinite;
const arrayValues = Array.prototype.values;
const weakMapDelete = uncurry(WeakMap.prototype.delete);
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

// FileList: made only here, its files as read-only indexed properties.
const fileLists = new WeakMapOf();
let makingList = false;
const filesOfList = list => {
  if (!weakMapHas(fileLists, list)) { throw new TypeErrorOf('Illegal invocation'); }
  return weakMapGet(fileLists, list);
};
class FileList {
  constructor() {
    if (!makingList) { throw new TypeErrorOf('Illegal constructor'); }
  }
  get length() { return filesOfList(this).length; }
  item(index) {
    const files = filesOfList(this);
    const at = NumberOf(index) >>> 0;
    return at < files.length ? files[at] : null;
  }
}
defineProperty(FileList.prototype, iteratorSymbol,
               {value: arrayValues, writable: true, configurable: true});
function newFileList(files) {
  makingList = true;
  let list;
  try { list = new FileList(); } finally { makingList = false; }
  weakMapSet(fileLists, list, files);
  for (let i = 0; i < files.length; ++i) {
    defineProperty(list, i, {__proto__: null, value: files[i], enumerable: true});
  }
  return list;
}

const inputInterface = global.HTMLInputElement;
if (inputInterface) {
  const inputPrototype = inputInterface.prototype;
  const typeOf = uncurry(getOwnPropertyDescriptor(inputPrototype, 'type').get);
  const valueDescriptor = getOwnPropertyDescriptor(inputPrototype, 'value');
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
  defineProperty(inputPrototype, 'files', {
    get() {
      typeOf(this);
      return filesOf(this);
    },
    set(value) {
      typeOf(this);
      const record = natives.files(this);
      // Only a FileList takes; anything else (null too) is ignored.
      if (record !== null && value !== null && typeof value === 'object' &&
          weakMapHas(fileLists, value)) {
        weakMapSet(assignedLists, this, [record[0], value]);
      }
    },
    enumerable: true, configurable: true});
  defineProperty(inputPrototype, 'value', {
    get() {
      if (natives.files(this) === null) { return callFunction(valueDescriptor.get, this); }
      const list = filesOf(this);
      const first = list.length ? list[0] : null;
      return first === null ? '' : 'C:\\fakepath\\' + first.name;
    },
    set(value) {
      if (natives.files(this) === null) { return callFunction(valueDescriptor.set, this, value); }
      if (value !== null && StringOf(value) !== '') {
        throw domError('InvalidStateError', "Failed to set the 'value' property on " +
                       "'HTMLInputElement': This input element accepts a filename, which may " +
                       'only be programmatically set to the empty string.');
      }
      weakMapDelete(assignedLists, this);
      natives.clear(this);
    },
    enumerable: true, configurable: true});
  defineProperty(inputPrototype, 'showPicker', {
    value: function showPicker() {
      typeOf(this);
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
    writable: true, enumerable: true, configurable: true});
}

defineProperty(global, 'File', {value: File, writable: true, configurable: true});
defineProperty(global, 'FileList', {value: FileList, writable: true, configurable: true});
