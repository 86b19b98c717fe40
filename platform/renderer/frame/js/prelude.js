// Runs once in every world, before any page script exists. What it
// declares at its top level (a line that starts with const, let, function
// or class) it lends every platform script of the world
// (embed_platform_scripts.cmake lists the names).
//
// Builtins captured now: the code below and the files after it call these,
// never what a page may since have put in the builtins' place (a page that
// replaced Function.prototype.call would otherwise be handed the natives;
// one that replaced WeakMap.prototype.get, the platform's own records).
// Loops over arrays count their index: for-of, spreading and array
// destructuring run the array iterator, which a page can replace too.
// (Statements at a file's top level run while it installs, before any page
// script, and may use anything; what the APIs run later may not. The page's
// own sequences are taken through their iterators, as Web IDL says.)
const ReflectApply = Reflect.apply, ReflectDefineProperty = Reflect.defineProperty;
const ReflectGet = Reflect.get, ReflectConstruct = Reflect.construct;
// The traps of the platform's proxies (observable arrays) forward the rest
// to their targets with these.
const ReflectSet = Reflect.set, ReflectHas = Reflect.has, ReflectOwnKeys = Reflect.ownKeys;
const ReflectDeleteProperty = Reflect.deleteProperty;
const ReflectGetOwnPropertyDescriptor = Reflect.getOwnPropertyDescriptor;
// f called with `self` and the rest as its arguments (rest parameters make
// a plain array without the iterator).
const callFunction = (f, self, ...args) => ReflectApply(f, self, args);
const uncurry = f => (self, ...args) => ReflectApply(f, self, args);
const ObjectOf = Object, NumberOf = Number, ErrorOf = Error;
// A page's value as a DOMString: ToString, which throws for a symbol (String()
// would write one out) and asks an object's toString before its valueOf.
const StringOf = value => `${value}`;
const TypeErrorOf = TypeError, RangeErrorOf = RangeError, ProxyOf = Proxy;
const MapOf = Map, WeakMapOf = WeakMap, SetOf = Set, ArrayBufferOf = ArrayBuffer;
const Uint8ArrayOf = Uint8Array, Float32ArrayOf = Float32Array, PromiseOf = Promise;
const defineProperty = Object.defineProperty, freeze = Object.freeze, assign = Object.assign;
const objectKeys = Object.keys, objectEntries = Object.entries, objectCreate = Object.create;
const getPrototypeOf = Object.getPrototypeOf, arrayFrom = Array.from, isArray = Array.isArray;
const getOwnPropertyDescriptor = Object.getOwnPropertyDescriptor;
const fromCharCode = String.fromCharCode, jsonParse = JSON.parse, iteratorSymbol = Symbol.iterator;
const unescapeOf = global.unescape, encodeURIComponentOf = global.encodeURIComponent;
const escapeOf = global.escape, decodeURIComponentOf = global.decodeURIComponent;
const PromiseResolveOf = Promise.resolve, PromiseRejectOf = Promise.reject;
const promiseResolve = value => callFunction(PromiseResolveOf, PromiseOf, value);
const promiseReject = reason => callFunction(PromiseRejectOf, PromiseOf, reason);
const mapGet = uncurry(Map.prototype.get), mapSet = uncurry(Map.prototype.set);
const mapHas = uncurry(Map.prototype.has), mapDelete = uncurry(Map.prototype.delete);
const weakMapGet = uncurry(WeakMap.prototype.get), weakMapSet = uncurry(WeakMap.prototype.set);
const weakMapHas = uncurry(WeakMap.prototype.has), weakMapDelete = uncurry(WeakMap.prototype.delete);
const setHas = uncurry(Set.prototype.has), setAdd = uncurry(Set.prototype.add);
const setDelete = uncurry(Set.prototype.delete);
const setSize = uncurry(getOwnPropertyDescriptor(Set.prototype, 'size').get);
const arrayIndexOf = uncurry(Array.prototype.indexOf);
const arrayIncludes = uncurry(Array.prototype.includes);
const arraySome = uncurry(Array.prototype.some), arrayFind = uncurry(Array.prototype.find);
const arrayFindIndex = uncurry(Array.prototype.findIndex);
const setForEach = uncurry(Set.prototype.forEach), mapForEach = uncurry(Map.prototype.forEach);
const promiseThen = uncurry(Promise.prototype.then);
const functionBind = uncurry(Function.prototype.bind);
const stringToLowerCase = uncurry(String.prototype.toLowerCase);
const stringToUpperCase = uncurry(String.prototype.toUpperCase);
const stringSlice = uncurry(String.prototype.slice), stringIndexOf = uncurry(String.prototype.indexOf);
const stringStartsWith = uncurry(String.prototype.startsWith);
const stringEndsWith = uncurry(String.prototype.endsWith);
const stringIncludes = uncurry(String.prototype.includes);
const stringTrim = uncurry(String.prototype.trim);
const stringCharCodeAt = uncurry(String.prototype.charCodeAt);
const arraySort = uncurry(Array.prototype.sort);
const arrayBufferIsView = ArrayBuffer.isView;
const arrayBufferByteLength = uncurry(getOwnPropertyDescriptor(ArrayBuffer.prototype, 'byteLength').get);
const TypedArrayPrototype = getPrototypeOf(Uint8Array.prototype);
const typedArrayGetter = name => uncurry(getOwnPropertyDescriptor(TypedArrayPrototype, name).get);
const typedArrayBuffer = typedArrayGetter('buffer'), typedArrayByteOffset = typedArrayGetter('byteOffset');
const typedArrayByteLength = typedArrayGetter('byteLength'), typedArrayLength = typedArrayGetter('length');
const dataViewGetter = name => uncurry(getOwnPropertyDescriptor(DataView.prototype, name).get);
const dataViewBuffer = dataViewGetter('buffer'), dataViewByteOffset = dataViewGetter('byteOffset');
const dataViewByteLength = dataViewGetter('byteLength');
// The streams' views: a view of the same kind over a new buffer, bytes
// copied between buffers, and a buffer's contents moved to a new one
// (transferArrayBufferOf, the natives': the old one left detached).
const typedArrayConstructors = {__proto__: null, Int8Array, Uint8Array, Uint8ClampedArray, Int16Array,
                                Uint16Array, Int32Array, Uint32Array, Float32Array, Float64Array,
                                BigInt64Array, BigUint64Array};
const DataViewOf = DataView, typedArraySet = uncurry(TypedArrayPrototype.set);
const typedArrayTagOf = uncurry(getOwnPropertyDescriptor(TypedArrayPrototype, Symbol.toStringTag).get);
const asyncIteratorSymbol = Symbol.asyncIterator;
const transferArrayBuffer = buffer => transferArrayBufferOf(buffer);
// Reactions to the platform's own promises: then() would ask the promise
// for its constructor, which a page may have replaced. False for a value
// that is no promise.
const uponPromise = (promise, onFulfilled, onRejected) => addPromiseReactionsOf(promise, onFulfilled, onRejected);
const consoleError = global.console.error;
// For the scripts a world runs on first use (LazyPlatformScript), whose top
// level runs while a page runs.
const setPrototypeOf = Object.setPrototypeOf, getOwnPropertyNames = Object.getOwnPropertyNames;
const arrayValues = uncurry(Array.prototype.values), toStringTagSymbol = Symbol.toStringTag;

// Regular expressions run through the builtin exec alone: test(), replace(),
// split() and match() look up exec and Symbol.replace/split/match, which a
// page can replace. The first match of `pattern` in `text` from its
// lastIndex (a global or sticky pattern moves it on), or null.
const RegExpExecOf = RegExp.prototype.exec;
const regExpExec = (pattern, text) => callFunction(RegExpExecOf, pattern, text);
const regExpTest = (pattern, text) => regExpExec(pattern, text) !== null;

// Internal lists and records: an assignment or push to an index a list
// does not have yet runs a setter the page put on Array.prototype (or
// Object.prototype) with the list as `this`. Own data properties are
// defined instead; descriptors have no prototype, where a page's `get` or
// `value` would be read too.
// A member or interface object put in place as Web IDL's are: writable and
// configurable; enumerable for the members that are (operations on a
// prototype), not for an interface object on the global.
const define = (target, name, value, enumerable = false) =>
    defineProperty(target, name, {__proto__: null, value, writable: true, configurable: true, enumerable});
const dataDescriptor = (value, enumerable = true) =>
    ({__proto__: null, value, writable: true, enumerable, configurable: true});
const defineData = (object, key, value, enumerable = true) =>
    ReflectDefineProperty(object, key, dataDescriptor(value, enumerable));
// push(): `list` gets `value` at its end.
const append = (list, value) => { defineData(list, list.length, value); };
// splice(index, 1) without the species constructor a page may have set.
function removeAt(list, index) {
  for (let i = index; i + 1 < list.length; ++i) { list[i] = list[i + 1]; }
  list.length = list.length - 1;
}
// slice(): a copy, by index.
function copyList(list) {
  const copy = [];
  for (let i = 0; i < list.length; ++i) { append(copy, list[i]); }
  return copy;
}
// split(separator) for a string separator, by indexOf.
function splitOn(text, separator) {
  const parts = [];
  let from = 0;
  for (;;) {
    const at = stringIndexOf(text, separator, from);
    if (at < 0) { break; }
    append(parts, stringSlice(text, from, at));
    from = at + separator.length;
  }
  append(parts, stringSlice(text, from));
  return parts;
}
// Calls the operation `name` of a page's callback interface object as Web
// IDL does: a function is called itself, any other object's `name` on it;
// one without a callable `name` is a TypeError of the message `refusal`.
function callUserObject(object, name, refusal, ...args) {
  if (typeof object === 'function') { return ReflectApply(object, undefined, args); }
  const operation = object[name];
  if (typeof operation !== 'function') { throw new TypeErrorOf(refusal); }
  return ReflectApply(operation, object, args);
}

// A record of the natives' (or the page's) own enumerable string keys, in
// an object without a prototype (so `record[name]` finds nothing the page
// put on Object.prototype).
function ownRecord(source) {
  const record = objectCreate(null);
  if (source === null || typeof source !== 'object') { return record; }
  const keys = objectKeys(source);
  for (let i = 0; i < keys.length; ++i) { record[keys[i]] = source[keys[i]]; }
  return record;
}

// lazyGlobal(names, build): build() defines the global's `names` (as
// `define` does) and answers what the platform's own code wants of them,
// when a script first uses one of the names (a lookup, an assignment, a
// deletion, its descriptor), or when the platform's code first calls the
// function answered; so a window pays only for the interfaces its page
// uses. build() runs while a page runs: it calls only what was captured
// before any page script, as an API's body does.
const lazyGlobal = (names, build) => {
  let state = 0, value;
  const made = () => {
    if (state === 0) {
      state = 1;
      value = build();
      state = 2;
    }
    return value;
  };
  let eager = false;
  for (let i = 0; i < names.length; ++i) {
    if (!registerLazyGlobal(made, names[i])) { eager = true; }
  }
  // A name the global has already is replaced at once, as eagerly.
  if (eager) { made(); }
  return made;
};

// An own property's descriptor as an object without a prototype (where a
// page's Object.prototype.get or value would be read too), or undefined.
function ownDescriptor(object, key) {
  const descriptor = getOwnPropertyDescriptor(object, key);
  if (descriptor !== undefined) { setPrototypeOf(descriptor, null); }
  return descriptor;
}
// The own members of a class's prototype but its constructor, as a table
// for natives.implement (an object without a prototype).
function membersOf(prototype) {
  const table = objectCreate(null);
  const names = getOwnPropertyNames(prototype);
  for (let i = 0; i < names.length; ++i) {
    if (names[i] !== 'constructor') { defineProperty(table, names[i], ownDescriptor(prototype, names[i])); }
  }
  return table;
}

// What one platform script lends the others of its world (the form
// encoder, a blob's bytes, a file's name): each sets its entries as it
// installs, the others read them when they run, so the order in which the
// scripts install does not matter.
const platformShared = objectCreate(null);

// The implementation table of a class's members (for natives.implement;
// none without a class), with `extra`'s too, for the scripts of every
// global (a window's, a worker's). Built when first used, after the page's
// scripts: only builtins taken before them, and descriptors of no
// prototype (a page's getters on Object.prototype are not read as their
// fields).
{
  const hasOwnOf = uncurry(Object.prototype.hasOwnProperty);
  const copyMember = (table, source, name) => {
    const found = getOwnPropertyDescriptor(source, name);
    const copy = objectCreate(null);
    if (hasOwnOf(found, 'get')) {
      copy.get = found.get;
      copy.set = found.set;
    } else {
      copy.value = found.value;
      copy.writable = found.writable;
    }
    copy.enumerable = found.enumerable;
    copy.configurable = found.configurable;
    defineProperty(table, name, copy);
  };
  platformShared.implementationOf = (Class, extra) => {
    const table = objectCreate(null);
    const names = Class ? getOwnPropertyNames(Class.prototype) : [];
    for (let i = 0; i < names.length; ++i) {
      if (names[i] !== 'constructor') { copyMember(table, Class.prototype, names[i]); }
    }
    const more = getOwnPropertyNames(extra);
    for (let i = 0; i < more.length; ++i) { copyMember(table, extra, more[i]); }
    return table;
  };
}

// DOMException: the bindings' objects (dom_exception.h), one shape for
// every thrower. domError makes one in this world through the prelude's
// native, never through the global's DOMException (a page's to replace);
// its name and message are strings (a message left out is "").
function domError(name, message) {
  return newDomException(StringOf(name), message === undefined ? '' : StringOf(message));
}
// The name of a DOMException as its own record has it (whatever a page
// put on the prototype), or undefined for any other value.
const domExceptionName = value => domExceptionNameOf(value);
const isArrayBuffer = value => {
  try { arrayBufferByteLength(value); return true; } catch (e) { return false; }
};
const isTypedArray = value => {
  try { typedArrayLength(value); return true; } catch (e) { return false; }
};
const isBufferSource = value => isArrayBuffer(value) || arrayBufferIsView(value);
// The bytes of an ArrayBuffer or a view as a Uint8Array over the same
// memory, read from their internal slots (the getters on the prototypes
// are the page's to replace); null for anything else.
function byteView(data) {
  if (isArrayBuffer(data)) { return new Uint8ArrayOf(data); }
  if (!arrayBufferIsView(data)) { return null; }
  if (isTypedArray(data)) {
    return new Uint8ArrayOf(typedArrayBuffer(data), typedArrayByteOffset(data), typedArrayByteLength(data));
  }
  return new Uint8ArrayOf(dataViewBuffer(data), dataViewByteOffset(data), dataViewByteLength(data));
}
// The bytes of an ArrayBuffer or a view, as a string of byte-valued
// characters (one by one: String.fromCharCode over a view would read its
// length through the page's getter).
// Made on first use: most worlds never convert a buffer.
let byteCharacters = null;
function bufferToBytes(data) {
  if (byteCharacters === null) {
    byteCharacters = [];
    for (let b = 0; b < 256; ++b) { append(byteCharacters, fromCharCode(b)); }
  }
  const view = byteView(data);
  const length = view ? typedArrayLength(view) : 0;
  let bytes = '';
  for (let i = 0; i < length; ++i) { bytes += byteCharacters[view[i]]; }
  return bytes;
}
// HTTP's white space, around a header value and its parameters.
const isHeaderWhitespace = c => c === '\t' || c === '\n' || c === '\r' || c === ' ';
// Trimmed by hand: a replace() with a pattern looks up the pattern's exec,
// which the page may have replaced.
function trimHeaderWhitespace(text) {
  let from = 0, to = text.length;
  while (from < to && isHeaderWhitespace(text[from])) { ++from; }
  while (to > from && isHeaderWhitespace(text[to - 1])) { --to; }
  return stringSlice(text, from, to);
}
// The parameter `key` of a header value ("type; a=1; b=\"x;y\""), or
// null: the parameters split at each ";" outside a quoted string, a
// quoted value's quotes and backslashes taken off.
function parameterOf(value, key) {
  const length = value.length;
  let at = stringIndexOf(value, ';');
  while (at >= 0) {
    const equals = stringIndexOf(value, '=', at + 1);
    const semicolon = stringIndexOf(value, ';', at + 1);
    if (equals < 0 || (semicolon >= 0 && semicolon < equals)) { at = semicolon; continue; }
    const name = stringToLowerCase(trimHeaderWhitespace(stringSlice(value, at + 1, equals)));
    let i = equals + 1;
    while (i < length && isHeaderWhitespace(value[i])) { ++i; }
    let text = '';
    if (value[i] === '"') {
      for (++i; i < length && value[i] !== '"'; ++i) {
        if (value[i] === '\\' && i + 1 < length) { ++i; }
        text += value[i];
      }
      at = stringIndexOf(value, ';', i);
    } else {
      at = stringIndexOf(value, ';', i);
      text = trimHeaderWhitespace(stringSlice(value, i, at < 0 ? length : at));
    }
    if (name === key) { return text; }
  }
  return null;
}
// Bytes (a string of one byte per character) as UTF-8 decodes them
// (the one decoder of bytes as UTF-8 text for every platform script): a
// leading BOM dropped, each ill-formed sequence (its maximal part) one
// U+FFFD. The well-formed case takes the engine's own decoder.
function decodeUtf8Bytes(bytes) {
  let at = stringCharCodeAt(bytes, 0) === 0xef && stringCharCodeAt(bytes, 1) === 0xbb &&
           stringCharCodeAt(bytes, 2) === 0xbf ? 3 : 0;
  try { return decodeURIComponentOf(escapeOf(at ? stringSlice(bytes, at) : bytes)); } catch (e) { /* ill-formed */ }
  let out = '', chunk = '';
  const flush = () => { out += chunk; chunk = ''; };
  for (const length = bytes.length; at < length;) {
    const first = stringCharCodeAt(bytes, at++);
    if (first < 0x80) { chunk += fromCharCode(first); continue; }
    const need = first >= 0xc2 && first <= 0xdf ? 1 : first >= 0xe0 && first <= 0xef ? 2 : first >= 0xf0 && first <= 0xf4 ? 3 : -1;
    let code = need === 1 ? first & 0x1f : need === 2 ? first & 0x0f : first & 0x07;
    let ok = need > 0;
    for (let i = 0; ok && i < need; ++i) {
      const next = at < length ? stringCharCodeAt(bytes, at) : -1;
      // The second byte's range narrows for E0, ED, F0 and F4.
      const low = i > 0 ? 0x80 : first === 0xe0 ? 0xa0 : first === 0xf0 ? 0x90 : 0x80;
      const high = i > 0 ? 0xbf : first === 0xed ? 0x9f : first === 0xf4 ? 0x8f : 0xbf;
      if (next < low || next > high) { ok = false; break; }
      code = code * 64 + (next & 0x3f);
      ++at;
    }
    if (!ok) { chunk += '\ufffd'; }
    else if (code < 0x10000) { chunk += fromCharCode(code); }
    else { code -= 0x10000; chunk += fromCharCode(0xd800 + (code >> 10), 0xdc00 + (code & 0x3ff)); }
    if (chunk.length > 4096) { flush(); }
  }
  flush();
  return out;
}
// A string of byte-valued characters as a new ArrayBuffer.
function bytesToArrayBuffer(bytes) {
  const buffer = new ArrayBufferOf(bytes.length);
  const view = new Uint8ArrayOf(buffer);
  for (let i = 0; i < bytes.length; ++i) { view[i] = stringCharCodeAt(bytes, i); }
  return buffer;
}
function makeEvent(type, target, fields) {
  const event = {type, target, currentTarget: target, bubbles: false, cancelable: false,
                 defaultPrevented: false, timeStamp: 0};
  if (fields) {
    const keys = objectKeys(fields);
    for (let i = 0; i < keys.length; ++i) { defineData(event, keys[i], fields[keys[i]]); }
  }
  return event;
}
// Dispatches `event` to `target`'s listeners; the platform's own events go
// through here, not through a dispatchEvent the page may have replaced.
let platformDispatch;
class PlatformEventTarget {
  // By type: the listeners, each {callback, capture, once, removed}; one
  // per callback and capture, as the DOM's targets keep them.
  #listeners = new MapOf();
  addEventListener(type, callback, options = undefined) {
    type = StringOf(type);
    // The options as the DOM's dictionary gives them: a boolean is capture;
    // the members read in their order. A signal that is no AbortSignal is
    // refused; an aborted one adds nothing.
    let capture = false, once = false, signal;
    if (options !== null && (typeof options === 'object' || typeof options === 'function')) {
      capture = !!options.capture;
      once = !!options.once;
      options.passive;
      signal = options.signal;
    } else {
      capture = !!options;
    }
    let signalState = 2;
    if (signal !== undefined) {
      signalState = platformShared.signalState === undefined ? 0 : platformShared.signalState(signal);
      if (signalState === 0) {
        throw new TypeErrorOf("Failed to execute 'addEventListener' on 'EventTarget': member signal is not of type 'AbortSignal'.");
      }
    }
    if ((typeof callback !== 'function' && (callback === null || typeof callback !== 'object')) || signalState === 1) {
      return;
    }
    let list = mapGet(this.#listeners, type);
    if (!list) { list = []; mapSet(this.#listeners, type, list); }
    for (let i = 0; i < list.length; ++i) {
      if (list[i].callback === callback && list[i].capture === capture) { return; }
    }
    const listener = {__proto__: null, callback, capture, once, removed: false};
    append(list, listener);
    if (signal !== undefined) {
      platformShared.removeOnAbort(signal, () => { this.#remove(type, listener); });
    }
  }
  removeEventListener(type, callback, options = undefined) {
    type = StringOf(type);
    const capture = options !== null && (typeof options === 'object' || typeof options === 'function')
        ? !!options.capture : !!options;
    const list = mapGet(this.#listeners, type);
    if (!list) { return; }
    for (let i = 0; i < list.length; ++i) {
      if (list[i].callback === callback && list[i].capture === capture) { this.#remove(type, list[i]); return; }
    }
  }
  #remove(type, listener) {
    const list = mapGet(this.#listeners, type);
    const index = list ? arrayIndexOf(list, listener) : -1;
    listener.removed = true;
    if (index >= 0) { removeAt(list, index); }
  }
  dispatchEvent(event) { return platformDispatch(this, event); }
  static {
    // An Event object (a ProgressEvent of a file read, an event a page
    // dispatches) has the target as its target and current target while
    // the listeners run, and may be canceled or stopped; what a listener
    // throws is reported as an uncaught exception.
    platformDispatch = (target, event) => {
      const eventAt = platformShared.eventAt;
      const isEvent = eventAt !== undefined && eventAt(event, target, 2) >= 0;
      const handler = target['on' + event.type];
      const listeners = [];
      if (typeof handler === 'function') { append(listeners, {__proto__: null, callback: handler, once: false, removed: false}); }
      const registered = (#listeners in target && mapGet(target.#listeners, event.type)) || [];
      for (let i = 0; i < registered.length; ++i) { append(listeners, registered[i]); }
      for (let i = 0; i < listeners.length; ++i) {
        const entry = listeners[i];
        // One a listener before it removed stays uncalled; a once listener
        // goes before it runs.
        if (entry.removed) { continue; }
        if (entry.once) { target.#remove(event.type, entry); }
        const listener = entry.callback;
        try {
          if (typeof listener === 'function') { callFunction(listener, target, event); }
          else { callFunction(listener.handleEvent, listener, event); }
        } catch (e) {
          const report = platformShared.reportException;
          if (report !== undefined) { report(e); }
          else { callFunction(consoleError, null, 'Uncaught ' + StringOf(e)); }
        }
        if (isEvent && (eventAt(event, target, 2) & 2)) { break; }
      }
      return !isEvent || !(eventAt(event, null, 0) & 1);
    };
  }
}
