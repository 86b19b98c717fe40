// toBlob(), OffscreenCanvas and Blob, over the canvas natives (encodeForBlob, markOffscreen).
const setTimeoutOf = global.setTimeout;
const createElement = global.document.createElement.bind(global.document);
const canvasPrototype = getPrototypeOf(createElement('canvas'));
const toBytes = part => {
  if (part instanceof Blob) { return weakMapGet(blobBytes, part); }
  if (part instanceof ArrayBufferOf || ArrayBufferOf.isView(part)) { return bufferToBytes(part); }
  return unescape(encodeURIComponent(StringOf(part)));
};
const blobBytes = new WeakMapOf();
class Blob {
  #type;
  constructor(parts, options) {
    weakMapSet(blobBytes, this, (parts ? arrayFrom(parts) : []).map(toBytes).join(''));
    this.#type = options && options.type !== undefined ? StringOf(options.type).toLowerCase() : '';
  }
  get size() { return weakMapGet(blobBytes, this).length; }
  get type() { return this.#type; }
  arrayBuffer() {
    const bytes = weakMapGet(blobBytes, this);
    const view = new Uint8ArrayOf(bytes.length);
    for (let i = 0; i < bytes.length; ++i) { view[i] = bytes.charCodeAt(i); }
    return promiseResolve(view.buffer);
  }
  text() {
    const bytes = weakMapGet(blobBytes, this);
    try { return promiseResolve(decodeURIComponent(escape(bytes))); }
    catch (e) { return promiseResolve(bytes); }
  }
}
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
      return promiseReject(assign(new ErrorOf('The size of the OffscreenCanvas is zero.'),
                                            {name: 'IndexSizeError'}));
    }
    return promiseResolve(withBytes(bytes));
  }
}
defineProperty(global, 'Blob', {value: Blob, writable: true, configurable: true});
defineProperty(global, 'OffscreenCanvas', {value: OffscreenCanvas, writable: true, configurable: true});
