// toBlob(), OffscreenCanvas and Blob, over the canvas natives (encodeForBlob, markOffscreen).
const StringOf = String, PromiseOf = Promise, Uint8ArrayOf = Uint8Array, ArrayBufferOf = ArrayBuffer;
const setTimeoutOf = global.setTimeout;
const createElement = global.document.createElement.bind(global.document);
const canvasPrototype = Object.getPrototypeOf(createElement('canvas'));
const toBytes = part => {
  if (part instanceof Blob) { return blobBytes.get(part); }
  if (part instanceof ArrayBufferOf || ArrayBufferOf.isView(part)) { return bufferToBytes(part); }
  return unescape(encodeURIComponent(StringOf(part)));
};
const blobBytes = new WeakMap();
class Blob {
  #type;
  constructor(parts, options) {
    blobBytes.set(this, (parts ? Array.from(parts) : []).map(toBytes).join(''));
    this.#type = options && options.type !== undefined ? StringOf(options.type).toLowerCase() : '';
  }
  get size() { return blobBytes.get(this).length; }
  get type() { return this.#type; }
  arrayBuffer() {
    const bytes = blobBytes.get(this);
    const view = new Uint8ArrayOf(bytes.length);
    for (let i = 0; i < bytes.length; ++i) { view[i] = bytes.charCodeAt(i); }
    return PromiseOf.resolve(view.buffer);
  }
  text() {
    const bytes = blobBytes.get(this);
    try { return PromiseOf.resolve(decodeURIComponent(escape(bytes))); }
    catch (e) { return PromiseOf.resolve(bytes); }
  }
}
function withBytes(bytes) {
  const blob = new Blob([], {type: 'image/png'});
  blobBytes.set(blob, bytes);
  return blob;
}
Object.defineProperty(canvasPrototype, 'toBlob', {value(callback, type, quality) {
  if (typeof callback !== 'function') {
    throw new TypeError("Failed to execute 'toBlob' on 'HTMLCanvasElement': parameter 1 is not of type 'Function'.");
  }
  const bytes = natives.encodeForBlob.call(this);
  setTimeoutOf(() => callback(bytes === '' ? null : withBytes(bytes)), 0);
}, writable: true, configurable: true, enumerable: true});
class OffscreenCanvas {
  #canvas;
  constructor(width, height) {
    if (height === undefined) {
      throw new TypeError("Failed to construct 'OffscreenCanvas': 2 arguments required.");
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
    const bytes = natives.encodeForBlob.call(this.#canvas);
    if (bytes === '') {
      return PromiseOf.reject(Object.assign(new Error('The size of the OffscreenCanvas is zero.'),
                                            {name: 'IndexSizeError'}));
    }
    return PromiseOf.resolve(withBytes(bytes));
  }
}
Object.defineProperty(global, 'Blob', {value: Blob, writable: true, configurable: true});
Object.defineProperty(global, 'OffscreenCanvas', {value: OffscreenCanvas, writable: true, configurable: true});
