// TextEncoderStream, TextDecoderStream (idl/encoding_streams.idl) and
// CompressionStream, DecompressionStream (idl/compression.idl): transform
// streams of streams.js (run before this, in this script) over the
// window's UTF-8 encoder and decoders (dom.js's, through platformShared)
// and zlib (the natives of compression_natives.h). A decompressor's output
// goes a piece of at most 64 KiB at a time, the next piece made only once
// the reader has taken the last: however far a small input inflates (a
// zip bomb), the stream holds one piece and zlib's state.
const newCompressor = natives.newCompressor, compressorWrite = natives.compressorWrite;
const compressorRead = natives.compressorRead;
let textStreamObject;
class TextStreamImpl {
  #q;
  constructor(q) { this.#q = q; }
  static {
    textStreamObject = (q, name, newTarget) => streamObjectOf(q, TextStreamImpl, name, newTarget);
  }
  get encoding() { return this.#q.encoding; }
  get fatal() { return this.#q.fatal; }
  get ignoreBOM() { return this.#q.ignoreBOM; }
  get readable() { return readableStreamObject(this.#q.transform.readable); }
  get writable() { return writableStreamObject(this.#q.transform.writable); }
}
const textStreamRecord = (transform, encoding, fatal, ignoreBOM) =>
  ({__proto__: null, transform, encoding, fatal, ignoreBOM, object: null});
// A chunk that must be bytes, as a Uint8Array over them.
function chunkBytes(chunk, owner) {
  const view = isBufferSource(chunk) ? byteView(chunk) : null;
  if (view === null) {
    throw new TypeErrorOf("Failed to execute 'transform' on '" + owner +
                          "': The provided value is not of type '(ArrayBuffer or ArrayBufferView)'.");
  }
  return view;
}

// Each chunk's text (as a string converts) encoded; a chunk that ends in
// half a surrogate pair keeps it for the next chunk (U+FFFD if none
// completes it).
function textEncoderTransform() {
  let pending = '';
  return createTransformStream((chunk, enqueue) => {
    let input = pending + StringOf(chunk);
    pending = '';
    const last = stringCharCodeAt(input, input.length - 1);
    if (last >= 0xd800 && last <= 0xdbff) {
      pending = stringSlice(input, input.length - 1);
      input = stringSlice(input, 0, input.length - 1);
    }
    if (input.length > 0) { enqueue(platformShared.textCoding.utf8Bytes(input)); }
    return promiseResolve(undefined);
  }, enqueue => {
    if (pending !== '') { enqueue(platformShared.textCoding.utf8Bytes(pending)); }
    return promiseResolve(undefined);
  });
}
// One decoder's stream over the chunks; its text enqueued as it comes.
function textDecoderTransform(encoding, fatal, ignoreBOM) {
  const coding = platformShared.textCoding;
  const decoder = coding.newDecoder(encoding, ignoreBOM);
  let fresh = true;
  const decode = (view, stream, enqueue) => {
    const decoded = coding.decodeBytes(decoder, view, stream, fresh);
    fresh = false;
    if (decoded[1] && fatal) {
      throw new TypeErrorOf("Failed to execute 'decode' on 'TextDecoderStream': The encoded data was not valid.");
    }
    if (decoded[0] !== '') { enqueue(decoded[0]); }
  };
  return createTransformStream((chunk, enqueue) => {
    decode(chunkBytes(chunk, 'TextDecoderStream'), true, enqueue);
    return promiseResolve(undefined);
  }, enqueue => {
    decode(new Uint8ArrayOf(0), false, enqueue);
    return promiseResolve(undefined);
  });
}
// zlib over the chunks, its output read out a piece at a time.
function compressionTransform(format, decompress, owner) {
  const compressor = newCompressor(format, decompress);
  const pump = (finish, enqueue, ready) => {
    for (;;) {
      const piece = compressorRead(compressor, finish);
      if (piece === null) { return promiseResolve(undefined); }
      enqueue(piece);
      const wait = ready();
      if (wait !== null) { return transformPromise(wait, () => pump(finish, enqueue, ready)); }
    }
  };
  return createTransformStream((chunk, enqueue, ready) => {
    compressorWrite(compressor, chunkBytes(chunk, owner));
    return pump(false, enqueue, ready);
  }, (enqueue, ready) => pump(true, enqueue, ready));
}

const kTextStreamInterfaces = ['TextEncoderStream', 'TextDecoderStream', 'CompressionStream',
                               'DecompressionStream'];
function textStreamImplementations() {
  const tables = objectCreate(null);
  const members = (extra, names) => {
    const table = objectCreate(null);
    for (let i = 0; i < names.length; ++i) {
      defineProperty(table, names[i], ownDescriptor(TextStreamImpl.prototype, names[i]));
    }
    defineProperty(table, 'constructor', ownDescriptor(extra, 'constructor'));
    return table;
  };
  tables.TextEncoderStream = members({
    constructor(newTarget) {
      return textStreamObject(textStreamRecord(textEncoderTransform(), 'utf-8', false, false), 'TextEncoderStream',
                              newTarget);
    },
  }, ['encoding', 'readable', 'writable']);
  tables.TextDecoderStream = members({
    constructor(newTarget, label, options) {
      const name = platformShared.textCoding.encodingForLabel(label);
      // (The replacement encoding has labels, but no decoder of it is made.)
      if (name === null || name === 'replacement') {
        throw new RangeErrorOf("Failed to construct 'TextDecoderStream': The encoding label provided ('" + label +
                               "') is not supported.");
      }
      const encoding = stringToLowerCase(name), fatal = own(options, 'fatal'), ignoreBOM = own(options, 'ignoreBOM');
      return textStreamObject(textStreamRecord(textDecoderTransform(encoding, fatal, ignoreBOM), encoding, fatal,
                                               ignoreBOM), 'TextDecoderStream', newTarget);
    },
  }, ['encoding', 'fatal', 'ignoreBOM', 'readable', 'writable']);
  tables.CompressionStream = members({
    constructor(newTarget, format) {
      return textStreamObject(textStreamRecord(compressionTransform(format, false, 'CompressionStream')),
                              'CompressionStream', newTarget);
    },
  }, ['readable', 'writable']);
  tables.DecompressionStream = members({
    constructor(newTarget, format) {
      return textStreamObject(textStreamRecord(compressionTransform(format, true, 'DecompressionStream')),
                              'DecompressionStream', newTarget);
    },
  }, ['readable', 'writable']);
  return tables;
}
