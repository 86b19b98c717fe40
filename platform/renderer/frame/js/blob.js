// toBlob(), OffscreenCanvas's convertToBlob() and Blob, over the canvas natives (encodeForBlob).
const setTimeoutOf = global.setTimeout;
// Blobs are known by their bytes' entry (an instanceof would ask the
// page's Symbol.hasInstance).
const toBytes = part => {
  if (weakMapHas(blobBytes, part)) { return weakMapGet(blobBytes, part); }
  if (isBufferSource(part)) { return bufferToBytes(part); }
  return unescapeOf(encodeURIComponentOf(StringOf(part)));
};
const blobBytes = new WeakMapOf();
// A type outside printable ASCII is no type; others are lower-cased.
function blobType(type) {
  for (let i = 0; i < type.length; ++i) {
    const c = stringCharCodeAt(type, i);
    if (c < 0x20 || c > 0x7e) { return ''; }
  }
  return stringToLowerCase(type);
}
class Blob {
  #type;
  constructor(parts = undefined, options = undefined) {
    // The parts are a sequence: taken through their iterator, as Web IDL
    // converts one.
    const list = parts === undefined || parts === null ? [] : arrayFrom(parts);
    let bytes = '';
    for (let i = 0; i < list.length; ++i) { bytes += toBytes(list[i]); }
    weakMapSet(blobBytes, this, bytes);
    this.#type = options && options.type !== undefined ? blobType(StringOf(options.type)) : '';
  }
  static {
    platformShared.blobBytes = value => weakMapHas(blobBytes, value) ? weakMapGet(blobBytes, value) : null;
    platformShared.blobType = blob => blob.#type;
  }
  get size() { return weakMapGet(blobBytes, this).length; }
  get type() { return this.#type; }
  arrayBuffer() {
    return promiseResolve(bytesToArrayBuffer(weakMapGet(blobBytes, this)));
  }
  text() {
    const bytes = weakMapGet(blobBytes, this);
    try { return promiseResolve(decodeURIComponentOf(escapeOf(bytes))); }
    catch (e) { return promiseResolve(bytes); }
  }
  // The bytes from `start` to `end` (negative ones count from the end),
  // as a new blob of `contentType`.
  slice(start = undefined, end = undefined, contentType = undefined) {
    const bytes = weakMapGet(blobBytes, this);
    const size = bytes.length;
    const relative = (value, fallback) => {
      if (value === undefined) { return fallback; }
      let number = NumberOf(value);
      number = number !== number ? 0 : number < 0 ? Math.ceil(number) : Math.floor(number);
      return number < 0 ? (size + number > 0 ? size + number : 0) : (number < size ? number : size);
    };
    const from = relative(start, 0);
    const to = relative(end, size);
    const type = contentType === undefined ? '' : blobType(StringOf(contentType));
    const part = new Blob(undefined, {__proto__: null, type});
    weakMapSet(blobBytes, part, to > from ? stringSlice(bytes, from, to) : '');
    return part;
  }
}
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
if (global.URL) {
  defineProperty(global.URL, 'createObjectURL', {value: function createObjectURL(blob) {
    if (!weakMapHas(blobBytes, blob)) {
      throw new TypeErrorOf("Failed to execute 'createObjectURL' on 'URL': parameter 1 is not of type 'Blob'.");
    }
    const url = 'blob:' + global.location.origin + '/' + objectUrlId();
    mapSet(objectUrls, url, blob);
    return url;
  }, writable: true, enumerable: true, configurable: true});
  defineProperty(global.URL, 'revokeObjectURL', {value: function revokeObjectURL(url) {
    mapDelete(objectUrls, StringOf(url));
  }, writable: true, enumerable: true, configurable: true});
}
platformShared.objectUrlBlob = url => mapHas(objectUrls, url) ? mapGet(objectUrls, url) : null;
// The natives' reader of a Blob's bytes (createImageBitmap's), or of the
// Blob an object URL names (an <img>'s): null for anything else.
natives.keepBlobReader(value => {
  const blob = typeof value === 'string' ? platformShared.objectUrlBlob(value) : value;
  return blob !== null && weakMapHas(blobBytes, blob) ? weakMapGet(blobBytes, blob) : null;
});

// A blob of a byte string, for a body read as one.
platformShared.setBlobBytes = (blob, bytes) => { weakMapSet(blobBytes, blob, bytes); };
platformShared.makeBlob = (bytes, type) => {
  const blob = new Blob(undefined, {__proto__: null, type});
  weakMapSet(blobBytes, blob, bytes);
  return blob;
};
function withBytes(bytes) {
  const blob = new Blob([], {type: 'image/png'});
  weakMapSet(blobBytes, blob, bytes);
  return blob;
}
// HTMLCanvasElement.toBlob behind its glue, which checks `this` and that
// the callback is a function.
natives.implement('HTMLCanvasElement', {toBlob(callback, type, quality) {
  const bytes = natives.encodeForBlob(this);
  setTimeoutOf(() => callback(bytes === '' ? null : withBytes(bytes)), 0);
}});
// OffscreenCanvas.convertToBlob behind its glue, which checks `this`; a
// refusal (a tainted canvas) rejects the promise.
natives.implement('OffscreenCanvas', {convertToBlob(options) {
  const bytes = natives.encodeForBlob(this);
  if (bytes === '') {
    return promiseReject(domError('IndexSizeError', 'The size of the OffscreenCanvas is zero.'));
  }
  return promiseResolve(withBytes(bytes));
}});
defineProperty(global, 'Blob', {value: Blob, writable: true, configurable: true});
