// Blob, File, FileReader and FileReaderSync of blob.idl (the glue has
// checked `this` and converted the arguments before any member here runs),
// toBlob() and convertToBlob() over the canvas natives (encodeForBlob), and
// the object URLs that name blobs. A window's worlds and a worker's global
// run it: a worker has Blob, File, FileReader and FileReaderSync, and none
// of the window's parts after them. The interfaces' implementations are built
// when a page first uses one of them (or the platform makes a blob): after
// the page's scripts, so they use only builtins taken before them.
const setTimeoutOf = global.setTimeout;
const setPrototypeOfOf = Object.setPrototypeOf;
const hasOwnOf = uncurry(Object.prototype.hasOwnProperty);
const dateNow = Date.now, mathTrunc = Math.trunc, numberIsFinite = Number.isFinite;
const EventTargetOf = global.EventTarget;
const base64Of = global.btoa;
const BlobPrototype = global.Blob.prototype;
const FilePrototype = global.File.prototype;
const FileReaderPrototype = global.FileReader.prototype;
const later = f => callFunction(setTimeoutOf, global, f, 0);
// A blob's stream is a ReadableStream the platform fills (through the
// controller's members as they were before any page script).
const ReadableStreamOf = global.ReadableStream;
const controllerEnqueue = ReadableStreamOf ? uncurry(global.ReadableStreamDefaultController.prototype.enqueue) : null;
const controllerClose = ReadableStreamOf ? uncurry(global.ReadableStreamDefaultController.prototype.close) : null;
// `build` run once, when first called.
const once = build => {
  let built = false;
  return () => {
    if (!built) { built = true; build(); }
  };
};

// Each blob's bytes, as a byte string (a picked file's are the chooser's,
// read when asked: file_input.js's readPicked).
const blobBytes = new WeakMapOf();
const bytesOf = blob => weakMapGet(blobBytes, blob);
const pickedRead = blob => platformShared.readPicked ? platformShared.readPicked(blob) : null;
const pickedSize = blob => platformShared.pickedSize ? platformShared.pickedSize(blob) : null;
// A type outside printable ASCII is no type; others are lower-cased.
function blobType(type) {
  for (let i = 0; i < type.length; ++i) {
    const c = stringCharCodeAt(type, i);
    if (c < 0x20 || c > 0x7e) { return ''; }
  }
  return stringToLowerCase(type);
}
// A string part's line endings as the platform writes them ("native").
function nativeEndings(text) {
  let out = '';
  for (let i = 0; i < text.length; ++i) {
    const c = text[i];
    if (c === '\r') {
      out += '\n';
      if (text[i + 1] === '\n') { ++i; }
    } else {
      out += c;
    }
  }
  return out;
}
// The glue's parts (blobs, buffers and well-formed strings) as one byte
// string, a string's as UTF-8.
function partsBytes(parts, endings) {
  let bytes = '';
  if (parts === undefined) { return bytes; }
  for (let i = 0; i < parts.length; ++i) {
    const part = parts[i];
    if (typeof part === 'string') {
      bytes += unescapeOf(encodeURIComponentOf(endings === 'native' ? nativeEndings(part) : part));
    } else if (weakMapHas(blobBytes, part)) {
      bytes += bytesOf(part);
    } else {
      bytes += bufferToBytes(part);
    }
  }
  return bytes;
}
// readAsText's text: decoded as a byte order mark says, else as the
// encoding the page named, else as the blob type's charset, else as
// UTF-8 (a label that names no encoding passed over); the BOM dropped.
const TextDecoderOf = global.TextDecoder;
const textDecode = TextDecoderOf ? uncurry(TextDecoderOf.prototype.decode) : null;
const decoderEncoding = TextDecoderOf ? uncurry(getOwnPropertyDescriptor(TextDecoderOf.prototype, 'encoding').get) : null;
function decoderFor(label) {
  if (label === null || label === undefined || textDecode === null) { return null; }
  try { return new TextDecoderOf(label); } catch (e) { return null; }
}
function readText(bytes, label, type) {
  const first = stringCharCodeAt(bytes, 0), second = stringCharCodeAt(bytes, 1);
  if (first === 0xef && second === 0xbb && stringCharCodeAt(bytes, 2) === 0xbf) { return decodeUtf8Bytes(bytes); }
  const bom = first === 0xfe && second === 0xff ? 'utf-16be' : first === 0xff && second === 0xfe ? 'utf-16le' : null;
  const decoder = bom !== null ? decoderFor(bom) : decoderFor(label) || decoderFor(parameterOf(type, 'charset'));
  return decoder === null || decoderEncoding(decoder) === 'utf-8'
      ? decodeUtf8Bytes(bytes) : textDecode(decoder, bytesToArrayBuffer(bytes));
}

// A position of slice(): negative counts from the end, both held to the size.
const relative = (value, size, fallback) => {
  if (value === undefined) { return fallback; }
  return value < 0 ? (size + value > 0 ? size + value : 0) : (value < size ? value : size);
};
const prototypeOf = (newTarget, fallback) => {
  const prototype = newTarget.prototype;
  return prototype !== null && typeof prototype === 'object' ? prototype : fallback;
};

let newBlob, newFile, blobTypeOf = blob => '', fileNameOf = value => null, fileModifiedOf;
const buildBlobs = once(() => {
  const implementationOf = platformShared.implementationOf;
  class BlobImpl {
    #type;
    constructor(bytes, type) {
      weakMapSet(blobBytes, this, bytes);
      this.#type = type;
    }
    static {
      blobTypeOf = blob => blob.#type;
    }
    get size() {
      const picked = pickedSize(this);
      return picked !== null ? picked : bytesOf(this).length;
    }
    get type() { return this.#type; }
    arrayBuffer() {
      const picked = pickedRead(this);
      return picked !== null ? promiseThen(picked, bytes => bytesToArrayBuffer(bytes))
                             : promiseResolve(bytesToArrayBuffer(bytesOf(this)));
    }
    bytes() {
      const picked = pickedRead(this);
      return picked !== null ? promiseThen(picked, bytes => new Uint8ArrayOf(bytesToArrayBuffer(bytes)))
                             : promiseResolve(new Uint8ArrayOf(bytesToArrayBuffer(bytesOf(this))));
    }
    stream() {
      if (!ReadableStreamOf) { throw new TypeErrorOf("Failed to execute 'stream' on 'Blob': streams are not available here."); }
      const picked = pickedRead(this);
      const held = picked === null ? bytesOf(this) : null;
      return new ReadableStreamOf({__proto__: null, pull(controller) {
        const give = bytes => {
          if (bytes.length > 0) { controllerEnqueue(controller, new Uint8ArrayOf(bytesToArrayBuffer(bytes))); }
          controllerClose(controller);
        };
        if (picked === null) { give(held); return undefined; }
        return promiseThen(picked, give);
      }});
    }
    text() {
      const picked = pickedRead(this);
      return picked !== null ? promiseThen(picked, bytes => decodeUtf8Bytes(bytes))
                             : promiseResolve(decodeUtf8Bytes(bytesOf(this)));
    }
    slice(start, end, contentType) {
      const bytes = bytesOf(this);
      const size = bytes.length;
      const from = relative(start, size, 0);
      const to = relative(end, size, size);
      return newBlob(to > from ? stringSlice(bytes, from, to) : '',
                     contentType === undefined ? '' : blobType(contentType), BlobPrototype);
    }
  }
  class FileImpl extends BlobImpl {
    #name;
    #lastModified;
    constructor(bytes, type, name, lastModified) {
      super(bytes, type);
      this.#name = name;
      this.#lastModified = lastModified;
    }
    static {
      // null for a blob that is not a file.
      fileNameOf = value => #name in value ? value.#name : null;
      fileModifiedOf = file => file.#lastModified;
    }
    get name() { return this.#name; }
    get lastModified() { return this.#lastModified; }
    get webkitRelativePath() { return ''; }
  }
  newBlob = (bytes, type, prototype) => {
    const blob = new BlobImpl(bytes, type);
    setPrototypeOfOf(blob, prototype);
    natives.brand('Blob', blob);
    return blob;
  };
  newFile = (bytes, type, name, lastModified, prototype) => {
    const file = new FileImpl(bytes, type, name, lastModified);
    setPrototypeOfOf(file, prototype);
    natives.brand('File', file);
    return file;
  };
  natives.implement('Blob', implementationOf(BlobImpl, {
    // The options are the glue's dictionary (its members its own).
    constructor(newTarget, parts, options) {
      return newBlob(partsBytes(parts, options.endings), blobType(options.type),
                     prototypeOf(newTarget, BlobPrototype));
    },
  }));
  natives.implement('File', implementationOf(FileImpl, {
    constructor(newTarget, parts, name, options) {
      const modified = hasOwnOf(options, 'lastModified') ? options.lastModified : dateNow();
      return newFile(partsBytes(parts, options.endings), blobType(options.type), name,
                     numberIsFinite(modified) ? mathTrunc(modified) : 0,
                     prototypeOf(newTarget, FilePrototype));
    },
  }));
});
natives.implementOnUse(['Blob', 'File'], buildBlobs);

platformShared.blobBytes = value => value !== null && typeof value === 'object' && weakMapHas(blobBytes, value)
    ? bytesOf(value) : null;
platformShared.blobType = blob => blobTypeOf(blob);
platformShared.fileName = value => fileNameOf(value);
platformShared.fileModified = file => fileModifiedOf(file);
platformShared.setBlobBytes = (blob, bytes) => { weakMapSet(blobBytes, blob, bytes); };
// A blob of a byte string, for a body read as one.
platformShared.makeBlob = (bytes, type) => {
  buildBlobs();
  return newBlob(bytes, type, BlobPrototype);
};
// A file of a byte string; `options` (the platform's, of no prototype)
// may name its type and lastModified.
platformShared.makeFile = (bytes, name, options) => {
  buildBlobs();
  const type = options && options.type !== undefined ? blobType(StringOf(options.type)) : '';
  const modified = options && options.lastModified !== undefined ? NumberOf(options.lastModified) : dateNow();
  return newFile(bytes, type, StringOf(name), numberIsFinite(modified) ? mathTrunc(modified) : 0,
                 FilePrototype);
};

// How a Blob or a File crosses to another world (structured_serialization.h):
// [bytes, type, name, lastModified], a Blob that is no File without the
// last two; a picked file, whose bytes the chooser still holds, as [null,
// type, name, lastModified, its id with the chooser, size].
natives.keepBlobSerialization(blob => {
  const picked = platformShared.pickedId ? platformShared.pickedId(blob) : null;
  if (picked !== null) {
    return [null, blobTypeOf(blob), fileNameOf(blob), fileModifiedOf(blob), picked, pickedSize(blob)];
  }
  const name = fileNameOf(blob);
  return name === null ? [bytesOf(blob), blobTypeOf(blob)]
                       : [bytesOf(blob), blobTypeOf(blob), name, fileModifiedOf(blob)];
}, (bytes, type, name, lastModified) => name === undefined
    ? platformShared.makeBlob(bytes, blobType(type))
    : platformShared.makeFile(bytes, name, {__proto__: null, type, lastModified}));

// A data: URL of a blob's bytes, of its type.
function dataUrlOf(bytes, blob) {
  const type = blobTypeOf(blob);
  return 'data:' + (type || 'application/octet-stream') + ';base64,' + callFunction(base64Of, global, bytes);
}

// --- FileReaderSync -----------------------------------------------------------
// A worker's: the blob's bytes, read as asked before the call returns.
if (global.FileReaderSync) {
  const FileReaderSyncPrototype = global.FileReaderSync.prototype;
  natives.implementOnUse(['FileReaderSync'], () => {
    natives.implement('FileReaderSync', {
      __proto__: null,
      constructor(newTarget) {
        const reader = {};
        setPrototypeOfOf(reader, prototypeOf(newTarget, FileReaderSyncPrototype));
        natives.brand('FileReaderSync', reader);
        return reader;
      },
      readAsArrayBuffer(blob) { return bytesToArrayBuffer(bytesOf(blob)); },
      readAsBinaryString(blob) { return bytesOf(blob); },
      readAsText(blob, encoding) { return readText(bytesOf(blob), encoding, blobTypeOf(blob)); },
      readAsDataURL(blob) { return dataUrlOf(bytesOf(blob), blob); },
    });
  });
}

// --- FileReader ---------------------------------------------------------------
// Reads a blob's bytes as the page asks, in a task of its own after the
// call returns, with the events of a read (loadstart, progress, load or
// error, loadend) and their handlers. A reader is an event target of the
// DOM's.
const kReaderEvents = ['loadstart', 'progress', 'load', 'abort', 'error', 'loadend'];
const buildReader = once(() => {
  const implementationOf = platformShared.implementationOf;
  const trustedEvent = platformShared.trustedEvent;
  // A read's events are the browser's (isTrusted).
  const dispatchAt = platformShared.dispatchTrusted;
  const progress = (type, loaded, total) => {
    const init = objectCreate(null);
    init.loaded = loaded;
    init.total = total;
    init.lengthComputable = total !== null;
    return trustedEvent('ProgressEvent', type, init);
  };
  class ReaderImpl extends EventTargetOf {
    #state = 0; #result = null; #error = null; #generation = 0;
    #handlers = objectCreate(null);
    get readyState() { return this.#state; }
    get result() { return this.#result; }
    get error() { return this.#error; }
    #start(blob, produce) {
      if (this.#state === 1) {
        throw domError('InvalidStateError', 'The object is already busy reading Blobs.');
      }
      this.#state = 1;
      this.#result = null;
      this.#error = null;
      const generation = ++this.#generation;
      const finish = bytes => {
        if (generation !== this.#generation) { return; }
        dispatchAt(this, progress('loadstart', 0, bytes.length));
        if (generation !== this.#generation) { return; }
        dispatchAt(this, progress('progress', bytes.length, bytes.length));
        if (generation !== this.#generation) { return; }
        this.#result = produce(bytes, blob);
        this.#state = 2;
        dispatchAt(this, progress('load', bytes.length, bytes.length));
        if (this.#state !== 1) { dispatchAt(this, progress('loadend', bytes.length, bytes.length)); }
      };
      const fail = error => {
        if (generation !== this.#generation) { return; }
        this.#state = 2;
        this.#error = error;
        dispatchAt(this, progress('error', 0, null));
        if (this.#state !== 1) { dispatchAt(this, progress('loadend', 0, null)); }
      };
      const picked = pickedRead(blob);
      if (picked !== null) {
        promiseThen(picked, finish, fail);
      } else {
        const bytes = bytesOf(blob);
        later(() => finish(bytes));
      }
    }
    readAsArrayBuffer(blob) { this.#start(blob, bytes => bytesToArrayBuffer(bytes)); }
    readAsBinaryString(blob) { this.#start(blob, bytes => bytes); }
    readAsText(blob, encoding) { this.#start(blob, (bytes, source) => readText(bytes, encoding, blobTypeOf(source))); }
    readAsDataURL(blob) { this.#start(blob, dataUrlOf); }
    abort() {
      if (this.#state !== 1) { return; }
      ++this.#generation;
      this.#state = 2;
      this.#result = null;
      dispatchAt(this, progress('abort', 0, null));
      dispatchAt(this, progress('loadend', 0, null));
    }
    static {
      // The glue hands a handler as an object or null. A window's
      // standalone targets read the property as they dispatch; a worker's
      // keep their handlers in its tables.
      const handlerOf = platformShared.eventHandlerOf, setHandler = platformShared.setEventHandler;
      for (let i = 0; i < kReaderEvents.length; ++i) {
        const type = kReaderEvents[i];
        defineProperty(ReaderImpl.prototype, 'on' + type, {
          __proto__: null,
          get() {
            if (handlerOf) { return handlerOf(this, type); }
            const handler = this.#handlers[type];
            return handler === undefined ? null : handler;
          },
          set(handler) {
            if (setHandler) { setHandler(this, type, handler); } else { this.#handlers[type] = handler; }
          },
          configurable: true});
      }
    }
  }
  natives.implement('FileReader', implementationOf(ReaderImpl, {
    constructor(newTarget) {
      const reader = new ReaderImpl();
      setPrototypeOfOf(reader, prototypeOf(newTarget, FileReaderPrototype));
      natives.brand('FileReader', reader);
      return reader;
    },
  }));
});
natives.implementOnUse(['FileReader'], buildReader);

// The rest is a window's: its object URLs and its canvases.
if (!natives.keepBlobReader) { return; }

// Object URLs: "blob:<origin>/<id>" names one of the document's blobs
// until it is revoked; what the document loads from one (a worker's
// script) is that blob's bytes. The ids are unguessable, from the random
// source as it was before any page script.
const randomOf = Math.random;
const objectUrls = new MapOf();
const kHex = '0123456789abcdef';
function objectUrlId() {
  let id = '';
  for (let i = 0; i < 32; ++i) {
    if (i === 8 || i === 12 || i === 16 || i === 20) { id += '-'; }
    id += kHex[(callFunction(randomOf, null) * 16) >>> 0];
  }
  return id;
}
// Behind URL's glue (url.idl), which has checked the Blob and made the
// URL's text a string.
natives.implement('URL', {
  'static createObjectURL'(blob) {
    const url = 'blob:' + global.location.origin + '/' + objectUrlId();
    mapSet(objectUrls, url, blob);
    return url;
  },
  'static revokeObjectURL'(url) { mapDelete(objectUrls, url); },
});
platformShared.objectUrlBlob = url => mapHas(objectUrls, url) ? mapGet(objectUrls, url) : null;
// The natives' reader of a Blob's bytes (createImageBitmap's), or of the
// Blob an object URL names (an <img>'s): null for anything else.
natives.keepBlobReader(value => {
  const blob = typeof value === 'string' ? platformShared.objectUrlBlob(value) : value;
  return blob !== null && weakMapHas(blobBytes, blob) ? bytesOf(blob) : null;
});

// HTMLCanvasElement.toBlob behind its glue, which checks `this` and that
// the callback is a function.
natives.implement('HTMLCanvasElement', {toBlob(callback, type, quality) {
  const bytes = natives.encodeForBlob(this);
  later(() => callback(bytes === '' ? null : platformShared.makeBlob(bytes, 'image/png')));
}});
// OffscreenCanvas.convertToBlob behind its glue, which checks `this`; a
// refusal (a tainted canvas) rejects the promise.
natives.implement('OffscreenCanvas', {convertToBlob(options) {
  const bytes = natives.encodeForBlob(this);
  if (bytes === '') {
    return promiseReject(domError('IndexSizeError', 'The size of the OffscreenCanvas is zero.'));
  }
  return promiseResolve(platformShared.makeBlob(bytes, 'image/png'));
}});
