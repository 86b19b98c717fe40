// The language's builtins that the engine (SpiderMonkey 102) lacks and that
// libraries compiled for current browsers call, as ECMA-262 and ECMA-402
// define them: the arrays' findLast/findLastIndex and change-by-copy
// methods (their typed arrays' too), well-formed strings, Object.groupBy,
// Map.groupBy, Promise.withResolvers, the Set methods over set-like
// records, the iterator helpers and the Iterator global, Array.fromAsync,
// ArrayBuffer's transfer and detached, and Intl.Segmenter. Each only where
// the engine has none of its own; methods, not constructors, and not
// enumerable, like the engine's.
//
// Runs inside the prelude (after it, in a block of its own), so it sees
// what the prelude captured and lends nothing; what the methods call later
// is captured here, before any page script. Its natives:
//   segmentText(text, granularity, locale)  the boundaries ICU's break
//       iterator finds (0 grapheme, 1 word, 2 sentence), each as
//       2 * index + 1 when the segment it ends is word-like;
//   transferArrayBufferTo(buffer, length)   a new buffer of `length` bytes
//       holding the old one's, which it detaches;
//   arrayBufferDetached(buffer)             whether it is detached.
// (The RegExp `v` flag is the parser's and stays missing.)
const MathMin = Math.min, MathMax = Math.max, MathTrunc = Math.trunc;
const arraySort = Array.prototype.sort;
const typedArraySort = getPrototypeOf(Uint8Array.prototype).sort;
const TypedArrayPrototype = getPrototypeOf(Uint8Array.prototype);
const typedArrayLength = uncurry(getOwnPropertyDescriptor(TypedArrayPrototype, 'length').get);
const typedArrayName =
    uncurry(getOwnPropertyDescriptor(TypedArrayPrototype, Symbol.toStringTag).get);
const typedArrayKinds = objectCreate(null);
for (const name of ['Int8Array', 'Uint8Array', 'Uint8ClampedArray', 'Int16Array', 'Uint16Array',
                    'Int32Array', 'Uint32Array', 'Float32Array', 'Float64Array', 'BigInt64Array',
                    'BigUint64Array']) {
  if (typeof global[name] === 'function') { typedArrayKinds[name] = global[name]; }
}
const BigIntOf = global.BigInt;
const install = (target, methods) => {
  const names = objectKeys(methods);
  for (let i = 0; i < names.length; ++i) {
    if (!(names[i] in target)) {
      const descriptor = getOwnPropertyDescriptor(methods, names[i]);
      ReflectDefineProperty(target, names[i], {value: descriptor.value, writable: true,
                                               enumerable: false, configurable: true});
    }
  }
};
// ToNumber (a BigInt or a symbol throws), then the integer towards zero.
const toIntegerOrInfinity = value => {
  const number = +value;
  return number !== number ? 0 : MathTrunc(number) || 0;
};
const lengthOfArrayLike = object => {
  const length = toIntegerOrInfinity(object.length);
  return length <= 0 ? 0 : MathMin(length, 2 ** 53 - 1);
};
const toObject = (value, method) => {
  if (value === null || value === undefined) {
    throw new TypeErrorOf('Array.prototype.' + method + ' called on null or undefined');
  }
  return ObjectOf(value);
};
// The message names a primitive by its text; an object is not asked for
// its own (its toString would run, and might throw something else).
const requireCallable = (f, method) => {
  if (typeof f !== 'function') {
    const what = typeof f === 'symbol' ? 'a symbol'
               : f !== null && typeof f === 'object' ? 'an object' : StringOf(f);
    throw new TypeErrorOf(method + ': ' + what + ' is not a function');
  }
};
// An own array of `length` elements (data properties, whatever the
// page put on Array.prototype).
const newArray = length => {
  if (length > 2 ** 32 - 1) { throw new RangeErrorOf('Invalid array length'); }
  const array = [];
  array.length = length;
  return array;
};
const put = (array, index, value) => {
  ReflectDefineProperty(array, index, {__proto__: null, value, writable: true, enumerable: true, configurable: true});
};
// The typed array `this` is (its length), else a TypeError.
const typedLength = (self, method) => {
  if (typeof self !== 'object' || self === null || typedArrayName(self) === undefined) {
    throw new TypeErrorOf('%TypedArray%.prototype.' + method + ': this is not a typed array');
  }
  return typedArrayLength(self);
};
const sameKind = (self, length) => new typedArrayKinds[typedArrayName(self)](length);

const findLastOf = (o, length, predicate, thisArg, method, index) => {
  requireCallable(predicate, method);
  for (let k = length - 1; k >= 0; --k) {
    const value = o[k];
    if (callFunction(predicate, thisArg, value, k, o)) { return index ? k : value; }
  }
  return index ? -1 : undefined;
};
const withOf = (length, index) => {
  const relative = toIntegerOrInfinity(index);
  const actual = relative >= 0 ? relative : length + relative;
  if (actual >= length || actual < 0) { throw new RangeErrorOf('Invalid index: ' + relative); }
  return actual;
};
const ArrayPrototype = Array.prototype;
install(ArrayPrototype, {
  findLast(predicate, thisArg = undefined) {
    const o = toObject(this, 'findLast');
    return findLastOf(o, lengthOfArrayLike(o), predicate, thisArg, 'Array.prototype.findLast', false);
  },
  findLastIndex(predicate, thisArg = undefined) {
    const o = toObject(this, 'findLastIndex');
    return findLastOf(o, lengthOfArrayLike(o), predicate, thisArg, 'Array.prototype.findLastIndex', true);
  },
  toReversed() {
    const o = toObject(this, 'toReversed');
    const length = lengthOfArrayLike(o);
    const array = newArray(length);
    for (let k = 0; k < length; ++k) { put(array, k, o[length - k - 1]); }
    return array;
  },
  toSorted(comparefn) {
    if (comparefn !== undefined) { requireCallable(comparefn, 'Array.prototype.toSorted'); }
    const o = toObject(this, 'toSorted');
    const length = lengthOfArrayLike(o);
    const array = newArray(length);
    for (let k = 0; k < length; ++k) { put(array, k, o[k]); }
    return callFunction(arraySort, array, comparefn);
  },
  toSpliced(start, skipCount, ...items) {
    const o = toObject(this, 'toSpliced');
    const length = lengthOfArrayLike(o);
    const relativeStart = toIntegerOrInfinity(start);
    const actualStart = relativeStart < 0 ? MathMax(length + relativeStart, 0)
                                          : MathMin(relativeStart, length);
    const skip = arguments.length === 0 ? 0
               : arguments.length === 1 ? length - actualStart
               : MathMin(MathMax(toIntegerOrInfinity(skipCount), 0), length - actualStart);
    const newLength = length + items.length - skip;
    if (newLength > 2 ** 53 - 1) { throw new TypeErrorOf('Invalid array length'); }
    const array = newArray(newLength);
    let i = 0;
    for (; i < actualStart; ++i) { put(array, i, o[i]); }
    for (let j = 0; j < items.length; ++j) { put(array, i++, items[j]); }
    for (let r = actualStart + skip; i < newLength; ++i, ++r) { put(array, i, o[r]); }
    return array;
  },
  with(index, value) {
    const o = toObject(this, 'with');
    const length = lengthOfArrayLike(o);
    const actual = withOf(length, index);
    const array = newArray(length);
    for (let k = 0; k < length; ++k) { put(array, k, k === actual ? value : o[k]); }
    return array;
  },
});
const unscopables = ArrayPrototype[Symbol.unscopables];
if (unscopables) {
  for (const name of ['findLast', 'findLastIndex', 'toReversed', 'toSorted', 'toSpliced']) {
    if (!(name in unscopables)) {
      ReflectDefineProperty(unscopables, name, {value: true, writable: true, enumerable: true,
                                                configurable: true});
    }
  }
}
install(TypedArrayPrototype, {
  findLast(predicate, thisArg = undefined) {
    return findLastOf(this, typedLength(this, 'findLast'), predicate, thisArg,
                      '%TypedArray%.prototype.findLast', false);
  },
  findLastIndex(predicate, thisArg = undefined) {
    return findLastOf(this, typedLength(this, 'findLastIndex'), predicate, thisArg,
                      '%TypedArray%.prototype.findLastIndex', true);
  },
  toReversed() {
    const length = typedLength(this, 'toReversed');
    const array = sameKind(this, length);
    for (let k = 0; k < length; ++k) { array[k] = this[length - k - 1]; }
    return array;
  },
  toSorted(comparefn) {
    if (comparefn !== undefined) { requireCallable(comparefn, '%TypedArray%.prototype.toSorted'); }
    const length = typedLength(this, 'toSorted');
    const array = sameKind(this, length);
    for (let k = 0; k < length; ++k) { array[k] = this[k]; }
    return callFunction(typedArraySort, array, comparefn);
  },
  with(index, value) {
    const length = typedLength(this, 'with');
    const relative = toIntegerOrInfinity(index);
    const actual = relative >= 0 ? relative : length + relative;
    const kind = typedArrayName(this);
    const converted = kind === 'BigInt64Array' || kind === 'BigUint64Array' ? BigIntOf(value)
                                                                           : +value;
    if (actual >= typedArrayLength(this) || actual < 0) {
      throw new RangeErrorOf('Invalid typed array index');
    }
    const array = sameKind(this, length);
    for (let k = 0; k < length; ++k) { array[k] = k === actual ? converted : this[k]; }
    return array;
  },
});

const stringCodeUnit = uncurry(String.prototype.charCodeAt);
// The index of the string's first lone surrogate, or -1.
const loneSurrogate = (text, from) => {
  for (let i = from; i < text.length; ++i) {
    const unit = stringCodeUnit(text, i);
    if (unit >= 0xd800 && unit <= 0xdbff) {
      const next = i + 1 < text.length ? stringCodeUnit(text, i + 1) : 0;
      if (next >= 0xdc00 && next <= 0xdfff) { ++i; continue; }
      return i;
    }
    if (unit >= 0xdc00 && unit <= 0xdfff) { return i; }
  }
  return -1;
};
const thisString = (self, method) => {
  if (self === null || self === undefined) {
    throw new TypeErrorOf('String.prototype.' + method + ' called on null or undefined');
  }
  return StringOf(self);
};
const stringSliceOf = uncurry(String.prototype.slice);
install(String.prototype, {
  isWellFormed() { return loneSurrogate(thisString(this, 'isWellFormed'), 0) < 0; },
  toWellFormed() {
    const text = thisString(this, 'toWellFormed');
    let out = '';
    let from = 0;
    for (let at = loneSurrogate(text, 0); at >= 0; at = loneSurrogate(text, from)) {
      out += stringSliceOf(text, from, at) + '\uFFFD';
      from = at + 1;
    }
    return out + stringSliceOf(text, from);
  },
});

// Each item of `items` (through its iterator) under the key the callback
// gives it, in the order first seen.
const groups = (items, callback, method, toKey) => {
  if (items === null || items === undefined) {
    throw new TypeErrorOf(method + ': items is null or undefined');
  }
  requireCallable(callback, method);
  const keys = [];
  const lists = new MapOf();
  let k = 0;
  for (const value of items) {
    const key = toKey(callFunction(callback, undefined, value, k++));
    let list = mapGetOf(lists, key);
    if (!list) { list = []; mapSetOf(lists, key, list); put(keys, keys.length, key); }
    put(list, list.length, value);
  }
  return {keys, lists};
};
const mapGetOf = uncurry(MapOf.prototype.get), mapSetOf = uncurry(MapOf.prototype.set);
const toPropertyKey = value => typeof value === 'symbol' ? value : StringOf(value);
install(ObjectOf, {
  groupBy(items, callback) {
    const {keys, lists} = groups(items, callback, 'Object.groupBy', toPropertyKey);
    const result = objectCreate(null);
    for (let i = 0; i < keys.length; ++i) { put(result, keys[i], mapGetOf(lists, keys[i])); }
    return result;
  },
});
install(MapOf, {
  groupBy(items, callback) {
    const {keys, lists} = groups(items, callback, 'Map.groupBy', key => key === 0 ? 0 : key);
    const result = new MapOf();
    for (let i = 0; i < keys.length; ++i) { mapSetOf(result, keys[i], mapGetOf(lists, keys[i])); }
    return result;
  },
});
install(PromiseOf, {
  withResolvers() {
    let resolve, reject;
    if (typeof this !== 'function') { throw new TypeErrorOf('Promise.withResolvers: this is not a constructor'); }
    const promise = ReflectConstruct(this, [(yes, no) => { resolve = yes; reject = no; }]);
    return {promise, resolve, reject};
  },
});


// --- Newer still: made on first use ---------------------------------------
// The Set methods, the iterator helpers and Iterator.from, Array.fromAsync,
// ArrayBuffer's transfers and detached, and Intl.Segmenter's members are
// written in builtins_lazy.js, which a world compiles and runs the first
// time one of them is called (most pages call none). Until then each is a
// native of the right name and length in its place
// (defineLazyBuiltins), as the language puts them, that asks for the
// implementation; the Iterator and Intl.Segmenter constructors are
// themselves here, their behaviour there. What the implementation calls is
// captured here, before any page script, and handed to it.
const isObject = value => (typeof value === 'object' && value !== null) || typeof value === 'function';
const IteratorPrototype = getPrototypeOf(getPrototypeOf([][iteratorSymbol]()));
const lazyNatives = {
  __proto__: null,
  segmentText, transferArrayBufferTo, arrayBufferDetached,
  toIntegerOrInfinity, lengthOfArrayLike, newArray, put, isObject, IteratorPrototype,
  ReflectSet: Reflect.set, ownKeys: Reflect.ownKeys, MathFloor: Math.floor,
  // Intl's, when the global's Intl is first made (below).
  getCanonicalLocales: undefined, PluralRules: undefined, pluralRulesOptions: undefined,
  supportedLocalesOf: undefined,
};
let lazyBuiltins;
// The implementation of `key` ("Set.prototype.union"), made on first use.
const lazyImplementation = key => {
  if (lazyBuiltins === undefined) { lazyBuiltins = runLazyBuiltins(lazyNatives); }
  return lazyBuiltins[key];
};
const hasOwn = (object, key) => getOwnPropertyDescriptor(object, key) !== undefined;
if (!hasOwn(IteratorPrototype, 'map')) {
  // Abstract: only a subclass constructs.
  function Iterator() {
    if (new.target === undefined || new.target === Iterator) {
      throw new TypeErrorOf('Iterator cannot be constructed directly');
    }
  }
  ReflectDefineProperty(Iterator, 'prototype', {__proto__: null, value: IteratorPrototype, writable: false});
  lazyNatives.Iterator = Iterator;
  define(global, 'Iterator', Iterator);
}
defineLazyBuiltins(lazyImplementation, {
  __proto__: null, 'Set.prototype': SetOf.prototype, Array, 'ArrayBuffer.prototype': ArrayBufferOf.prototype,
  'Iterator.prototype': lazyNatives.Iterator && IteratorPrototype, Iterator: lazyNatives.Iterator,
});
// Intl is made when a script first names it (most pages never do): the
// segmenter joins it then.
registerLazyGlobal(() => {
  const IntlOf = global.Intl;
  if (IntlOf === undefined || hasOwn(IntlOf, 'Segmenter')) { return; }
  lazyNatives.getCanonicalLocales = IntlOf.getCanonicalLocales;
  lazyNatives.PluralRules = IntlOf.PluralRules;
  lazyNatives.pluralRulesOptions = uncurry(IntlOf.PluralRules.prototype.resolvedOptions);
  lazyNatives.supportedLocalesOf = IntlOf.PluralRules.supportedLocalesOf;
  class Segmenter {
    constructor(locales = undefined, options = undefined) {
      lazyImplementation('Intl.Segmenter')(this, locales, options);
    }
  }
  ReflectDefineProperty(Segmenter.prototype, toStringTagSymbol,
                        {__proto__: null, value: 'Intl.Segmenter', writable: false, enumerable: false,
                         configurable: true});
  defineLazyBuiltins(lazyImplementation, {__proto__: null, 'Intl.Segmenter.prototype': Segmenter.prototype,
                                          'Intl.Segmenter': Segmenter});
  define(IntlOf, 'Segmenter', Segmenter);
}, 'Intl');
