// toBlob(), OffscreenCanvas and Blob, over the canvas natives (encodeForBlob, markOffscreen).
const setTimeoutOf = global.setTimeout;
const createElement = global.document.createElement.bind(global.document);
const canvasPrototype = getPrototypeOf(createElement('canvas'));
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
  constructor(parts, options) {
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
}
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
defineProperty(canvasPrototype, 'toBlob', {value(callback, type, quality) {
  if (typeof callback !== 'function') {
    throw new TypeErrorOf("Failed to execute 'toBlob' on 'HTMLCanvasElement': parameter 1 is not of type 'Function'.");
  }
  const bytes = callFunction(natives.encodeForBlob, this);
  setTimeoutOf(() => callback(bytes === '' ? null : withBytes(bytes)), 0);
}, writable: true, configurable: true, enumerable: true});
class OffscreenCanvas {
  #canvas;
  constructor(width, height) {
    if (height === undefined) {
      throw new TypeErrorOf("Failed to construct 'OffscreenCanvas': 2 arguments required.");
    }
    this.#canvas = createElement('canvas');
    this.#canvas.width = width;
    this.#canvas.height = height;
    natives.markOffscreen(this.#canvas);
  }
  get width() { return this.#canvas.width; }
  set width(value) { this.#canvas.width = value; }
  get height() { return this.#canvas.height; }
  set height(value) { this.#canvas.height = value; }
  getContext(type) { return this.#canvas.getContext(type); }
  convertToBlob(options) {
    const bytes = callFunction(natives.encodeForBlob, this.#canvas);
    if (bytes === '') {
      return promiseReject(domError('IndexSizeError', 'The size of the OffscreenCanvas is zero.'));
    }
    return promiseResolve(withBytes(bytes));
  }
}
defineProperty(global, 'Blob', {value: Blob, writable: true, configurable: true});
defineProperty(global, 'OffscreenCanvas', {value: OffscreenCanvas, writable: true, configurable: true});
