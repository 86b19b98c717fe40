// Runs first in every platform script, before any page script exists.
//
// Builtins captured now: the code below and the files after it call these,
// never what a page may since have put in the builtins' place (a page that
// replaced Function.prototype.call would otherwise be handed the natives;
// one that replaced WeakMap.prototype.get, the platform's own records).
// Loops over arrays count their index: for-of and spreading run the array
// iterator, which a page can replace too.
const ReflectApply = Reflect.apply;
// f called with `self` and the rest as its arguments (rest parameters make
// a plain array without the iterator).
const callFunction = (f, self, ...args) => ReflectApply(f, self, args);
const uncurry = f => (self, ...args) => ReflectApply(f, self, args);
const ObjectOf = Object, StringOf = String, ErrorOf = Error, TypeErrorOf = TypeError;
const MapOf = Map, WeakMapOf = WeakMap, SetOf = Set, ArrayBufferOf = ArrayBuffer;
const Uint8ArrayOf = Uint8Array, Float32ArrayOf = Float32Array, PromiseOf = Promise;
const defineProperty = Object.defineProperty, freeze = Object.freeze, assign = Object.assign;
const objectKeys = Object.keys, objectEntries = Object.entries, objectCreate = Object.create;
const getPrototypeOf = Object.getPrototypeOf, arrayFrom = Array.from;
const fromCharCode = String.fromCharCode;
const PromiseResolveOf = Promise.resolve, PromiseRejectOf = Promise.reject;
const promiseResolve = value => callFunction(PromiseResolveOf, PromiseOf, value);
const promiseReject = reason => callFunction(PromiseRejectOf, PromiseOf, reason);
const mapGet = uncurry(Map.prototype.get), mapSet = uncurry(Map.prototype.set);
const mapHas = uncurry(Map.prototype.has), mapDelete = uncurry(Map.prototype.delete);
const weakMapGet = uncurry(WeakMap.prototype.get), weakMapSet = uncurry(WeakMap.prototype.set);
const weakMapHas = uncurry(WeakMap.prototype.has);
const setHas = uncurry(Set.prototype.has), setAdd = uncurry(Set.prototype.add);
const setDelete = uncurry(Set.prototype.delete);
const arrayPush = uncurry(Array.prototype.push), arrayIndexOf = uncurry(Array.prototype.indexOf);
const arrayIncludes = uncurry(Array.prototype.includes);
const arraySplice = uncurry(Array.prototype.splice), arraySlice = uncurry(Array.prototype.slice);
const arraySome = uncurry(Array.prototype.some), arrayFind = uncurry(Array.prototype.find);
const setForEach = uncurry(Set.prototype.forEach), mapForEach = uncurry(Map.prototype.forEach);
const promiseThen = uncurry(Promise.prototype.then);
const stringToLowerCase = uncurry(String.prototype.toLowerCase);
const stringToUpperCase = uncurry(String.prototype.toUpperCase);
const arraySort = uncurry(Array.prototype.sort);
const typedArraySubarray = uncurry(getPrototypeOf(Uint8Array.prototype).subarray);
const consoleError = global.console.error;

function domError(name, message) {
  const error = new ErrorOf(message);
  error.name = name;
  return error;
}
// The bytes of an ArrayBuffer or a view, as a string of byte-valued
// characters.
function bufferToBytes(data) {
  const view = data instanceof ArrayBufferOf ? new Uint8ArrayOf(data)
               : new Uint8ArrayOf(data.buffer, data.byteOffset, data.byteLength);
  let bytes = '';
  for (let i = 0; i < view.length; i += 4096) {
    bytes += ReflectApply(fromCharCode, null, typedArraySubarray(view, i, i + 4096));
  }
  return bytes;
}
function makeEvent(type, target, fields) {
  const event = {type, target, currentTarget: target, bubbles: false, cancelable: false,
                 defaultPrevented: false, timeStamp: 0};
  if (fields) {
    const keys = objectKeys(fields);
    for (let i = 0; i < keys.length; ++i) { event[keys[i]] = fields[keys[i]]; }
  }
  return event;
}
class PlatformEventTarget {
  #listeners = new MapOf();
  addEventListener(type, callback) {
    if (typeof callback !== 'function' &&
        !(callback && typeof callback.handleEvent === 'function')) {
      return;
    }
    type = StringOf(type);
    let list = mapGet(this.#listeners, type);
    if (!list) { list = []; mapSet(this.#listeners, type, list); }
    if (!arrayIncludes(list, callback)) { arrayPush(list, callback); }
  }
  removeEventListener(type, callback) {
    const list = mapGet(this.#listeners, StringOf(type));
    if (!list) { return; }
    const index = arrayIndexOf(list, callback);
    if (index >= 0) { arraySplice(list, index, 1); }
  }
  dispatchEvent(event) {
    const handler = this['on' + event.type];
    const listeners = [];
    if (typeof handler === 'function') { arrayPush(listeners, handler); }
    const registered = mapGet(this.#listeners, event.type) || [];
    for (let i = 0; i < registered.length; ++i) { arrayPush(listeners, registered[i]); }
    for (let i = 0; i < listeners.length; ++i) {
      const listener = listeners[i];
      try {
        if (typeof listener === 'function') { callFunction(listener, this, event); }
        else { listener.handleEvent(event); }
      } catch (e) {
        callFunction(consoleError, null, 'Uncaught ' + StringOf(e));
      }
    }
    return true;
  }
}
