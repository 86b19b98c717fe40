// TextEncoder and TextDecoder (idl/encoding.idl), for a window's worlds
// and a worker's global alike: UTF-8 encoded here, every encoding decoded
// through natives.decodeBytes (text_decoder_natives.h). Their
// implementations are built when a script first uses them; the encoder and
// decoders also serve the other scripts of the global
// (platformShared.textCoding: form submission, the text streams).
// The UTF-8 bytes of `text`, a lone surrogate as U+FFFD's: counted in a
// first pass, written in the second.
function utf8Bytes(text) {
  let bytes = null, length = 0;
  const put = (...values) => {
    for (let i = 0; i < values.length; ++i) {
      if (bytes) { bytes[length] = values[i]; }
      ++length;
    }
  };
  for (let pass = 0; pass < 2; ++pass) {
    if (pass === 1) { bytes = new Uint8ArrayOf(length); length = 0; }
    encodeUtf8(text, put);
  }
  return bytes;
}
function encodeUtf8(text, put) {
  for (let i = 0; i < text.length; ++i) {
    let c = stringCharCodeAt(text, i);
    if (c >= 0xd800 && c <= 0xdbff && i + 1 < text.length) {
      const next = stringCharCodeAt(text, i + 1);
      if (next >= 0xdc00 && next <= 0xdfff) {
        c = 0x10000 + ((c - 0xd800) << 10) + (next - 0xdc00);
        ++i;
      }
    }
    if (c >= 0xd800 && c <= 0xdfff) { c = 0xfffd; }
    if (c < 0x80) {
      put(c);
    } else if (c < 0x800) {
      put(0xc0 | (c >> 6), 0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
      put(0xe0 | (c >> 12), 0x80 | ((c >> 6) & 0x3f), 0x80 | (c & 0x3f));
    } else {
      put(0xf0 | (c >> 18), 0x80 | ((c >> 12) & 0x3f), 0x80 | ((c >> 6) & 0x3f), 0x80 | (c & 0x3f));
    }
  }
}
// TextEncoder and TextDecoder (idl/encoding.idl): the glue has checked
// `this` and converted the arguments (a USVString has no lone surrogates,
// a buffer left out is null). Built when a page first uses them.
// The encoding a label names ("UTF-8", "windows-1252"), or null; a
// native decoder of an encoding (its BOM dropped at a stream's start
// unless told to keep it), which keeps a stream's state between calls;
// and the bytes of a Uint8Array through it, as [text, whether any had no
// character].
const encodingForLabel = natives.encodingForLabel;
const newDecoder = natives.newDecoder;
const decodeBytes = natives.decodeBytes;
const prototypeOf = name => global[name] ? global[name].prototype : null;
const encodingPrototypes = {__proto__: null, TextEncoder: prototypeOf('TextEncoder'),
                            TextDecoder: prototypeOf('TextDecoder')};
// `object`, made for `new` of `name`, with the new target's prototype.
const constructedAs = (object, newTarget, name) => {
  const prototype = newTarget.prototype;
  setPrototypeOf(object, prototype !== null && typeof prototype === 'object' ? prototype : encodingPrototypes[name]);
  natives.brand(name, object);
  return object;
};
// (The tables are written out, not copied from descriptors: a descriptor
// reads what it lacks from Object.prototype, which is the page's.)
natives.implementOnUse(['TextEncoder', 'TextDecoder'], () => {
  natives.implement('TextEncoder', {
    __proto__: null,
    constructor(newTarget) { return constructedAs({}, newTarget, 'TextEncoder'); },
    get encoding() { return 'utf-8'; },
    encode(input) { return utf8Bytes(input); },
    encodeInto(source, destination) {
      const space = typedArrayLength(destination);
      let read = 0, written = 0;
      for (let i = 0; i < source.length; ++i) {
        const c = stringCharCodeAt(source, i);
        const pair = c >= 0xd800 && c <= 0xdbff;
        const bytes = pair ? 4 : c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        if (written + bytes > space) { break; }
        encodeUtf8(pair ? stringSlice(source, i, i + 2) : source[i], (...values) => {
          for (let j = 0; j < values.length; ++j) { destination[written++] = values[j]; }
        });
        if (pair) { ++i; ++read; }
        ++read;
      }
      return {read, written};
    },
  });
  class Decoder {
    #encoding; #fatal; #ignoreBOM;
    // Whether the last call left a stream open; the native decoder, which
    // keeps the stream's state (a cut character, whether its start is
    // behind), made on first use.
    #streaming = false; #native = null;
    constructor(encoding, fatal, ignoreBOM) {
      this.#encoding = encoding; this.#fatal = fatal; this.#ignoreBOM = ignoreBOM;
    }
    static {
      natives.implement('TextDecoder', {
        __proto__: null,
        constructor(newTarget, label, options) {
          const name = encodingForLabel(label);
          // (The replacement encoding has labels, but no decoder of it is made.)
          if (name === null || name === 'replacement') {
            throw new RangeErrorOf("Failed to construct 'TextDecoder': The encoding label provided ('" +
                                   label + "') is not supported.");
          }
          return constructedAs(new Decoder(stringToLowerCase(name), options.fatal, options.ignoreBOM), newTarget,
                               'TextDecoder');
        },
        get encoding() { return this.#encoding; },
        get fatal() { return this.#fatal; },
        get ignoreBOM() { return this.#ignoreBOM; },
        decode(input, options) {
          const fresh = !this.#streaming;
          const stream = options.stream;
          this.#streaming = stream;
          const view = input === null ? new Uint8ArrayOf(0) : byteView(input) || new Uint8ArrayOf(input);
          if (this.#native === null) { this.#native = newDecoder(this.#encoding, this.#ignoreBOM); }
          const decoded = decodeBytes(this.#native, view, stream, fresh);
          if (decoded[1] && this.#fatal) {
            // The next call starts a new stream.
            this.#streaming = false;
            throw new TypeErrorOf("Failed to execute 'decode' on 'TextDecoder': The encoded data was not valid.");
          }
          return decoded[0];
        },
      });
    }
  }
});

// The same encoder and decoders for the text streams (text_streams.js).
platformShared.textCoding = {__proto__: null, encodingForLabel, newDecoder, decodeBytes, utf8Bytes};
