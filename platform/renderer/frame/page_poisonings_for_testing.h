// Test helper: what a hostile page may replace before the browser's own
// scripts run in it (builtins' methods, accessors on the prototypes, the
// iterators, promises, the global constructors), each poisoning a script
// that notes in `poisoned` every replacement called and then throws or
// answers wrongly. A page that uses an API under each poisoning must get
// what it gets under none, with nothing noted. kPoisonHelpers (a <script>
// element) goes first: it saves what the poisonings and the page's own
// probes use.
#ifndef RENDERER_FRAME_PAGE_POISONINGS_FOR_TESTING_H_
#define RENDERER_FRAME_PAGE_POISONINGS_FOR_TESTING_H_

namespace content::test {

// What each poisoning replaces, before the page's probes run. Every
// replacement notes its name in `poisoned` when the browser's scripts call
// it (the probes never do), then throws or answers wrongly.
struct Poisoning {
  // A free-form label that tells the table's entries apart. The scripts don't read it: what ends
  // up in `poisoned` is built from the replaced key by label(), with 'get ' or 'set ' in front for
  // an accessor. After a read of a trapped `length`, for example, the text is 'get length; ',
  // which doesn't say which entry was active. Symbols are noted by their description, such as
  // 'Symbol.iterator', and an index by its number as text. An entry can therefore be renamed
  // without changing what gets noted.
  const char* name;
  // Plain JavaScript with no <script> element of its own, unlike kPoisonHelpers, so it has to be
  // wrapped before it goes into a page. It relies on the helpers' top-level names (`poison`,
  // `trap`, `note`, `savedDefine`, `U8`), which classic scripts of one page share, and fails with
  // a ReferenceError if it runs before them. Some entries declare top-level constants such as
  // `typedArray`, so the same entry can't run twice in one page as a classic script. The raw
  // strings use the delimiter JS because the scripts contain quotes and brackets.
  const char* script;
};
// Order inside a script matters, since it breaks what it stands on. The Reflect loop calls
// Object.getOwnPropertyNames and so precedes the loop that poisons Object's functions. A for-of
// fetches its iterator and `next` once, so a loop may replace Symbol.iterator while running, but
// the array iterator's `next` goes last. 'length' is skipped on Array.prototype and
// String.prototype because it can't be redefined as a method. A trap given 1e9 answers a plausible
// but wrong size; without an answer it yields undefined. New descriptors need `__proto__: null`,
// or they would inherit the poisoned 'get' and 'value'.
inline constexpr Poisoning kPoisonings[] = {
    {"every Array.prototype method", R"JS(
for (const key of Object.getOwnPropertyNames(Array.prototype)) {
  if (key !== 'constructor' && key !== 'length') { poison(Array.prototype, key); }
})JS"},
    {"every String.prototype method", R"JS(
for (const key of Object.getOwnPropertyNames(String.prototype)) {
  if (key !== 'constructor' && key !== 'length') { poison(String.prototype, key); }
})JS"},
    {"RegExp exec, test and the symbol methods", R"JS(
for (const key of ['exec', 'test', 'toString']) { poison(RegExp.prototype, key); }
for (const symbol of [Symbol.replace, Symbol.split, Symbol.match, Symbol.matchAll, Symbol.search]) {
  poison(RegExp.prototype, symbol);
  poison(String.prototype, symbol);
  poison(Object.prototype, symbol);
})JS"},
    {"the iterators", R"JS(
const arrayIterator = Object.getPrototypeOf([][Symbol.iterator]());
for (const target of [Array.prototype, String.prototype, Map.prototype, Set.prototype,
                      Object.getPrototypeOf(Uint8Array.prototype)]) {
  poison(target, Symbol.iterator);
}
poison(arrayIterator, 'next');)JS"},
    {"index setters and getters on Array.prototype and Object.prototype", R"JS(
for (let i = 0; i < 8; ++i) { trap(Array.prototype, i); trap(Object.prototype, i); }
for (const key of ['source', 'compiled', 'log', 'declared', 'shaders', 'linked', 'attributes',
                   'uniforms', 'deleted', 'size', 'usage', 'width', 'height', 'format',
                   'parameters', 'context', 'kind', 'entry', 'program', 'name', 'type', 'data',
                   'origin', 'lastEventId', 'Accept', 'content-type', 'X-A', 'x-a', '1028',
                   '34962', '10240', 'float', 'vec4', 'mat4', 'message']) {
  trap(Object.prototype, key);
})JS"},
    {"descriptor fields on Object.prototype", R"JS(
for (const key of ['value', 'writable', 'enumerable', 'configurable']) { trap(Object.prototype, key); }
// A descriptor that inherits a getter and a value is no descriptor.
poison(Object.prototype, 'get');
poison(Object.prototype, 'set');)JS"},
    {"promises", R"JS(
for (const key of ['then', 'catch', 'finally']) { poison(Promise.prototype, key); }
for (const key of ['resolve', 'reject', 'all', 'allSettled', 'race', 'any']) { poison(Promise, key); }
// then() asks a promise for its constructor: the platform's own promises
// are never chained.
trap(Promise.prototype, 'constructor');
trap(Promise, Symbol.species);)JS"},
    {"Function, Reflect, Object, JSON and the other namespaces", R"JS(
for (const key of ['call', 'apply', 'bind', 'toString']) { poison(Function.prototype, key); }
for (const key of Object.getOwnPropertyNames(Reflect)) { poison(Reflect, key); }
for (const key of Object.getOwnPropertyNames(Object)) {
  if (typeof Object[key] === 'function') { poison(Object, key); }
}
for (const key of ['parse', 'stringify']) { poison(JSON, key); }
for (const key of ['from', 'of', 'isArray']) { poison(Array, key); }
for (const key of ['fromCharCode', 'fromCodePoint', 'raw']) { poison(String, key); }
for (const key of ['isFinite', 'isInteger', 'parseFloat', 'parseInt']) { poison(Number, key); }
for (const key of ['trunc', 'floor', 'round', 'min', 'max']) { poison(Math, key); }
poison(ArrayBuffer, 'isView');)JS"},
    {"the global constructors and functions", R"JS(
for (const target of [savedArrayBuffer, U8, Blob, FontFace]) {
  savedDefine(target, Symbol.hasInstance, {__proto__: null, value: () => { note('hasInstance'); return true; }});
}
for (const key of ['Number', 'String', 'Proxy', 'Map', 'WeakMap', 'Set', 'Uint8Array',
                   'Float32Array', 'ArrayBuffer', 'DataView', 'Error', 'TypeError', 'RangeError',
                   'Promise', 'unescape', 'escape', 'encodeURIComponent', 'decodeURIComponent',
                   'DOMException',
                   'JSON', 'Reflect', 'Object', 'Array', 'Symbol', 'setTimeout', 'clearTimeout']) {
  poison(window, key);
})JS"},
    {"buffer getters and species", R"JS(
const typedArray = Object.getPrototypeOf(Uint8Array.prototype);
for (const key of ['length', 'buffer', 'byteOffset', 'byteLength']) { trap(typedArray, key, 1e9); }
for (const key of ['buffer', 'byteOffset', 'byteLength']) { trap(DataView.prototype, key, 1e9); }
trap(ArrayBuffer.prototype, 'byteLength', 1e9);
for (const key of ['subarray', 'slice', 'set', 'map', 'join', 'fill']) { poison(typedArray, key); }
for (const target of [Array.prototype, Uint8Array.prototype, ArrayBuffer.prototype]) {
  trap(target, 'constructor');
}
for (const target of [Array, Uint8Array, ArrayBuffer, Map, Set]) { trap(target, Symbol.species); })JS"},
    {"collections", R"JS(
for (const target of [Map.prototype, Set.prototype, WeakMap.prototype, WeakSet.prototype]) {
  for (const key of Object.getOwnPropertyNames(target)) {
    if (key !== 'constructor' && key !== 'size') { poison(target, key); }
  }
}
trap(Map.prototype, 'size', 1e9);
trap(Set.prototype, 'size', 1e9);)JS"},
    {"the platform classes' own members", R"JS(
for (const target of [XMLHttpRequest.prototype, WebSocket.prototype, EventSource.prototype,
                      URLSearchParams.prototype]) {
  for (const key of ['dispatchEvent', 'entries']) {
    if (key in target) { poison(target, key); }
  }
}
// A port starts when its handler is set, not through this.
poison(MessagePort.prototype, 'start');
// The DOM exceptions keep their own names and words.
trap(Error.prototype, 'name');
trap(Error.prototype, 'message');
poison(Error.prototype, 'toString');)JS"},
};

// The helpers the poisonings use, with what the page saves beforehand.
inline constexpr char kPoisonHelpers[] = R"JS(<script>
var poisoned = '', asking = false;
const note = what => { if (!asking) { poisoned += what + '; '; } };
const label = key => typeof key === 'symbol' ? key.description : '' + key;
const savedApply = Reflect.apply, savedThen = Promise.prototype.then;
const savedCharCodeAt = String.prototype.charCodeAt, savedError = Error;
const savedArrayBuffer = ArrayBuffer, U8 = Uint8Array, F32 = Float32Array, DV = DataView;
const iteratorSymbol = Symbol.iterator;
const savedByteLengthGetter = Object.getOwnPropertyDescriptor(ArrayBuffer.prototype, 'byteLength').get;
const savedByteLength = buffer => savedApply(savedByteLengthGetter, buffer, []);
const savedIsBuffer = value => { try { savedByteLength(value); return true; } catch (e) { return false; } };
const savedDefine = Object.defineProperty;
const savedGetPrototypeOf = Object.getPrototypeOf, savedDomExceptionPrototype = DOMException.prototype;
// The language's newer builtins (not called: what they make on first use
// is made after the poisoning).
const savedBuiltins = {
  union: Set.prototype.union, difference: Set.prototype.difference, setForEach: Set.prototype.forEach,
  sets: [new Set([1, 2, 3]), new Set([3, 4])], iteratorPrototype: Iterator.prototype,
  map: Iterator.prototype.map, take: Iterator.prototype.take, toArray: Iterator.prototype.toArray,
  fromAsync: Array.fromAsync, transfer: ArrayBuffer.prototype.transfer,
  detached: Object.getOwnPropertyDescriptor(ArrayBuffer.prototype, 'detached').get,
};
// A method that notes its use and throws.
const poison = (target, key) => {
  savedDefine(target, key, {__proto__: null, writable: true, configurable: true, value: function() {
    note(label(key));
    throw new savedError('poisoned ' + label(key));
  }});
};
// An accessor that notes its use and answers `answer`, setting nothing.
const trap = (target, key, answer) => {
  savedDefine(target, key, {__proto__: null, configurable: true,
                            get() { note('get ' + label(key)); return answer; },
                            set(value) { note('set ' + label(key)); }});
};
</script>)JS";

}  // namespace content::test

#endif  // RENDERER_FRAME_PAGE_POISONINGS_FOR_TESTING_H_
