// <input type=file>'s files and showPicker(), FileList's members and the
// picked files' reads (blob.js's File asks for them), over the natives of
// file_input_binding.cc: files(input) (null for any element but a file
// input, else [generation, [[id, name, size,
// type, lastModified], ...]]), assign(input, firstName) (the input's
// value follows a FileList a script set), showPicker(input) ('' or the
// error's name) and read(id) (a promise of an ArrayBuffer or the error's
// name).
// Run on first use (LazyPlatformScript): when a page first reads an
// input's files or a FileList, or when the user picks files; what it takes
// of the global comes from natives.originals, as it was before any page
// script.
const originals = natives.originals;

// Picked files: their id with the browser and their size.
const pickedIds = new WeakMapOf();
const pickedSizes = new WeakMapOf();
const readPicked = file => promiseThen(natives.read(weakMapGet(pickedIds, file)), result => {
  if (typeof result === 'string') {
    throw domError(result, 'The requested file could not be read.');
  }
  return result;
});

// A picked file's bytes, as a promise of a byte string, and its size; null
// for a blob made by script, whose bytes are at hand (blob.js).
platformShared.readPicked = file => weakMapHas(pickedIds, file)
    ? promiseThen(readPicked(file), buffer => bufferToBytes(buffer)) : null;
platformShared.pickedSize = file => weakMapHas(pickedIds, file) ? weakMapGet(pickedSizes, file) : null;
platformShared.pickedId = file => weakMapHas(pickedIds, file) ? weakMapGet(pickedIds, file) : null;
function pickedFile(entry) {
  const options = objectCreate(null);
  defineData(options, 'type', entry[3]);
  defineData(options, 'lastModified', entry[4]);
  const file = platformShared.makeFile('', entry[1], options);
  weakMapSet(pickedIds, file, entry[0]);
  weakMapSet(pickedSizes, file, entry[2]);
  return file;
}

// FileList (file_input.idl): made only here, its files as read-only
// indexed properties, branded for the glue (its iterator is the arrays'
// values(), given by InstallFileInput).
const fileLists = new WeakMapOf();
const FileListOf = originals.FileList;
function newFileList(files) {
  const list = objectCreate(FileListOf.prototype);
  weakMapSet(fileLists, list, files);
  for (let i = 0; i < files.length; ++i) {
    defineProperty(list, i, {__proto__: null, value: files[i], enumerable: true});
  }
  natives.brand('FileList', list);
  return list;
}
// The glue has checked `this` and converted the index. The serialiser
// makes copies through the last two: a picked file by its id (readable
// where the chooser lets this document read it) and a list of files.
natives.implement('FileList', {
  get length() { return weakMapGet(fileLists, this).length; },
  item(index) {
    const files = weakMapGet(fileLists, this);
    return index < files.length ? files[index] : null;
  },
  pickedFile(id, name, size, type, lastModified) { return pickedFile([id, name, size, type, lastModified]); },
  fromFiles(files) { return newFileList(copyList(files)); },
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

