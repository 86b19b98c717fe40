// The language builtins builtins.js puts in place as small functions, made
// the first time a page calls one of them: the Set methods over set-like
// records, the iterator helpers and Iterator.from, Array.fromAsync,
// ArrayBuffer's transfers and detached, and Intl.Segmenter, as ECMA-262
// and ECMA-402 define them. Answers them by key ("Set.prototype.union").
// This runs while a page runs: it calls only what the prelude captured and
// what `natives` (captured by builtins.js) hands it.
const {segmentText, transferArrayBufferTo, arrayBufferDetached, toIntegerOrInfinity, lengthOfArrayLike,
       newArray, put, isObject, IteratorPrototype, ReflectSet, ownKeys, MathFloor,
       Iterator} = natives;
const implementations = objectCreate(null);
const implement = (prefix, members) => {
  const keys = objectKeys(members);
  for (let i = 0; i < keys.length; ++i) { implementations[prefix + keys[i]] = members[keys[i]]; }
};

// --- Shared by the iterators and sets ----------------------------------------
// What an iterator's next() gives: the value, or `done` when it is done.
const done = objectCreate(null);
// IteratorStepValue over a record {iterator, next}.
const stepValue = record => {
  const result = callFunction(record.next, record.iterator);
  if (!isObject(result)) { throw new TypeErrorOf('The iterator result is not an object'); }
  return result.done ? done : result.value;
};
// IteratorClose as a normal completion would: what return() throws, or a
// result that is not an object, is thrown.
const closeIterator = iterator => {
  const method = iterator.return;
  if (method === undefined || method === null) { return; }
  if (!isObject(callFunction(method, iterator))) {
    throw new TypeErrorOf('The iterator\'s return() gave no object');
  }
};
// IteratorClose for a throw completion: `error` is thrown whatever return()
// does.
const closeAndThrow = (iterator, error) => {
  try {
    const method = iterator.return;
    if (method !== undefined && method !== null) { callFunction(method, iterator); }
  } catch (ignored) { /* the first error wins */ }
  throw error;
};
// The members of an object of the implementation's own (a prototype) as
// the language puts them: not enumerable, methods writable, symbol keys
// too.
const installMembers = (target, members) => {
  const keys = ownKeys(members);
  for (let i = 0; i < keys.length; ++i) {
    const descriptor = getOwnPropertyDescriptor(members, keys[i]);
    ReflectDefineProperty(target, keys[i], {__proto__: null, value: descriptor.value, writable: true,
                                            enumerable: false, configurable: true});
  }
};
const defineTag = (target, tag) => {
  ReflectDefineProperty(target, toStringTagSymbol,
                        {__proto__: null, value: tag, writable: false, enumerable: false, configurable: true});
};
// --- Set methods --------------------------------------------------------------
{
  // The elements of a set as they are when each is reached (those added
  // on the way are reached too), through the engine's own forEach.
  // (`visit` answering false stops it: nothing more is visited.)
  const eachOf = (set, visit) => {
    let stopped = false;
    setForEach(set, value => { if (!stopped && visit(value) === false) { stopped = true; } });
    return !stopped;
  };
  const copyOf = set => {
    const copy = new SetOf();
    eachOf(set, value => { setAdd(copy, value); });
    return copy;
  };
  // GetSetRecord: the other argument's size, has and keys, checked.
  const setRecord = (other, method) => {
    if (!isObject(other)) { throw new TypeErrorOf(method + ': the argument is not an object'); }
    const size = +other.size;
    if (size !== size) { throw new TypeErrorOf(method + ': the argument\'s size is not a number'); }
    const integer = toIntegerOrInfinity(size);
    if (integer < 0) { throw new RangeErrorOf(method + ': the argument\'s size is negative'); }
    const has = other.has;
    if (typeof has !== 'function') { throw new TypeErrorOf(method + ': the argument\'s has is not a function'); }
    const keys = other.keys;
    if (typeof keys !== 'function') { throw new TypeErrorOf(method + ': the argument\'s keys is not a function'); }
    return {__proto__: null, set: other, size: integer, has, keys};
  };
  // GetKeysIterator.
  const keysOf = (record, method) => {
    const iterator = callFunction(record.keys, record.set);
    if (!isObject(iterator)) { throw new TypeErrorOf(method + ': keys() gave no object'); }
    const next = iterator.next;
    if (typeof next !== 'function') { throw new TypeErrorOf(method + ': keys() gave no iterator'); }
    return {__proto__: null, iterator, next};
  };
  // Each key of the other set (-0 as +0); `visit` answering false stops,
  // closing the iterator.
  const eachKey = (record, method, visit) => {
    const keys = keysOf(record, method);
    for (;;) {
      const value = stepValue(keys);
      if (value === done) { return true; }
      if (visit(value === 0 ? 0 : value) === false) {
        closeIterator(keys.iterator);
        return false;
      }
    }
  };
  const inOther = (record, value) => !!callFunction(record.has, record.set, value);
  // `this` as a set (its size), else the engine's TypeError.
  const thisSize = self => setSize(self);
  implement('Set.prototype.', {
    union(other) {
      thisSize(this);
      const record = setRecord(other, 'Set.prototype.union');
      const result = copyOf(this);
      eachKey(record, 'Set.prototype.union', value => { setAdd(result, value); });
      return result;
    },
    intersection(other) {
      thisSize(this);
      const record = setRecord(other, 'Set.prototype.intersection');
      const result = new SetOf();
      if (thisSize(this) <= record.size) {
        eachOf(this, value => { if (inOther(record, value)) { setAdd(result, value); } });
      } else {
        eachKey(record, 'Set.prototype.intersection', value => {
          if (setHas(this, value)) { setAdd(result, value); }
        });
      }
      return result;
    },
    difference(other) {
      thisSize(this);
      const record = setRecord(other, 'Set.prototype.difference');
      const result = copyOf(this);
      if (thisSize(this) <= record.size) {
        eachOf(result, value => { if (inOther(record, value)) { setDelete(result, value); } });
      } else {
        eachKey(record, 'Set.prototype.difference', value => { setDelete(result, value); });
      }
      return result;
    },
    symmetricDifference(other) {
      thisSize(this);
      const record = setRecord(other, 'Set.prototype.symmetricDifference');
      const result = copyOf(this);
      eachKey(record, 'Set.prototype.symmetricDifference', value => {
        const inResult = setHas(result, value);
        if (setHas(this, value)) {
          if (inResult) { setDelete(result, value); }
        } else if (!inResult) {
          setAdd(result, value);
        }
      });
      return result;
    },
    isSubsetOf(other) {
      thisSize(this);
      const record = setRecord(other, 'Set.prototype.isSubsetOf');
      if (thisSize(this) > record.size) { return false; }
      return eachOf(this, value => inOther(record, value));
    },
    isSupersetOf(other) {
      thisSize(this);
      const record = setRecord(other, 'Set.prototype.isSupersetOf');
      if (thisSize(this) < record.size) { return false; }
      return eachKey(record, 'Set.prototype.isSupersetOf', value => setHas(this, value));
    },
    isDisjointFrom(other) {
      thisSize(this);
      const record = setRecord(other, 'Set.prototype.isDisjointFrom');
      if (thisSize(this) <= record.size) {
        return eachOf(this, value => !inOther(record, value));
      }
      return eachKey(record, 'Set.prototype.isDisjointFrom', value => !setHas(this, value));
    },
  });
}

// --- Iterator helpers and the Iterator global --------------------------------
// A helper's state is a record behind its object: `advance` gives its next
// value (or `done`), as the generator the standard describes would run to
// its next yield; what was started and is returned from closes what it
// iterates (`close`).
{
  const helpers = new WeakMapOf(), wrappers = new WeakMapOf();
  const requireThis = (self, method) => {
    if (!isObject(self)) { throw new TypeErrorOf('Iterator.prototype.' + method + ': this is not an object'); }
  };
  // GetIteratorDirect.
  const direct = iterator => ({__proto__: null, iterator, next: iterator.next});
  // A callback argument, checked before the iterator is touched: a wrong
  // one closes it.
  const callbackOf = (self, f, method) => {
    requireThis(self, method);
    if (typeof f !== 'function') {
      closeAndThrow(self, new TypeErrorOf('Iterator.prototype.' + method + ': the callback is not a function'));
    }
    return direct(self);
  };
  // take's and drop's limit: a number that is not NaN and not negative.
  const limitOf = (self, limit, method) => {
    requireThis(self, method);
    let number;
    try { number = +limit; } catch (error) { closeAndThrow(self, error); }
    if (number !== number) { closeAndThrow(self, new RangeErrorOf(method + ': the limit is not a number')); }
    const integer = toIntegerOrInfinity(number);
    if (integer < 0) { closeAndThrow(self, new RangeErrorOf(method + ': the limit is negative')); }
    return integer;
  };
  const call = (record, f, ...args) => {
    try { return ReflectApply(f, undefined, args); } catch (error) { closeAndThrow(record.iterator, error); }
  };
  // GetIteratorFlattenable: an iterable's iterator, an iterator itself, or
  // (when `strings`) a string's.
  const flattenable = (value, strings) => {
    if (!isObject(value) && !(strings && typeof value === 'string')) {
      throw new TypeErrorOf('The value is not an iterator or iterable');
    }
    const method = value[iteratorSymbol];
    let iterator = value;
    if (method !== undefined && method !== null) {
      if (typeof method !== 'function') { throw new TypeErrorOf('Its Symbol.iterator is not a function'); }
      iterator = callFunction(method, value);
    }
    if (!isObject(iterator)) { throw new TypeErrorOf('The iterator is not an object'); }
    return direct(iterator);
  };
  const IteratorHelperPrototype = objectCreate(IteratorPrototype);
  const helperOf = (record, advance, close = () => { closeIterator(record.iterator); }) => {
    const helper = objectCreate(IteratorHelperPrototype);
    weakMapSet(helpers, helper, {__proto__: null, record, advance, close, state: 'start'});
    return helper;
  };
  const stateOf = (self, method) => {
    const state = isObject(self) ? weakMapGet(helpers, self) : undefined;
    if (state === undefined) { throw new TypeErrorOf('Iterator Helper.' + method + ': this is not an iterator helper'); }
    if (state.state === 'running') { throw new TypeErrorOf('Iterator Helper.' + method + ': it is running'); }
    return state;
  };
  installMembers(IteratorHelperPrototype, {
    next() {
      const state = stateOf(this, 'next');
      if (state.state === 'done') { return {value: undefined, done: true}; }
      state.state = 'running';
      let value;
      try { value = state.advance(); } catch (error) { state.state = 'done'; throw error; }
      if (value === done) {
        state.state = 'done';
        return {value: undefined, done: true};
      }
      state.state = 'yielded';
      return {value, done: false};
    },
    return() {
      const state = stateOf(this, 'return');
      const before = state.state;
      if (before === 'done') { return {value: undefined, done: true}; }
      if (before === 'start') {
        // Not started: finished now, and what it iterates closed.
        state.state = 'done';
        closeIterator(state.record.iterator);
      } else {
        state.state = 'running';
        try { state.close(); } finally { state.state = 'done'; }
      }
      return {value: undefined, done: true};
    },
  });
  defineTag(IteratorHelperPrototype, 'Iterator Helper');

  // The first value the predicate answers `wanted` for (what it iterates
  // closed then), or `done`.
  const firstWhere = (self, predicate, method, wanted) => {
    const record = callbackOf(self, predicate, method);
    for (let counter = 0; ; ++counter) {
      const value = stepValue(record);
      if (value === done) { return done; }
      if (!!call(record, predicate, value, counter) === wanted) {
        closeIterator(record.iterator);
        return value;
      }
    }
  };
  implement('Iterator.prototype.', {
    map(mapper) {
      const record = callbackOf(this, mapper, 'map');
      let counter = 0;
      return helperOf(record, () => {
        const value = stepValue(record);
        return value === done ? done : call(record, mapper, value, counter++);
      });
    },
    filter(predicate) {
      const record = callbackOf(this, predicate, 'filter');
      let counter = 0;
      return helperOf(record, () => {
        for (;;) {
          const value = stepValue(record);
          if (value === done || call(record, predicate, value, counter++)) { return value; }
        }
      });
    },
    take(limit) {
      const integer = limitOf(this, limit, 'take');
      const record = direct(this);
      let remaining = integer;
      return helperOf(record, () => {
        if (remaining === 0) {
          closeIterator(record.iterator);
          return done;
        }
        if (remaining !== Infinity) { --remaining; }
        return stepValue(record);
      });
    },
    drop(limit) {
      const integer = limitOf(this, limit, 'drop');
      const record = direct(this);
      let remaining = integer;
      return helperOf(record, () => {
        for (; remaining > 0; ) {
          if (remaining !== Infinity) { --remaining; }
          if (stepValue(record) === done) { return done; }
        }
        return stepValue(record);
      });
    },
    flatMap(mapper) {
      const record = callbackOf(this, mapper, 'flatMap');
      let counter = 0, inner = null;
      return helperOf(record, () => {
        for (;;) {
          if (inner !== null) {
            let value;
            try { value = stepValue(inner); } catch (error) { closeAndThrow(record.iterator, error); }
            if (value !== done) { return value; }
            inner = null;
          }
          const value = stepValue(record);
          if (value === done) { return done; }
          const mapped = call(record, mapper, value, counter++);
          try { inner = flattenable(mapped, false); } catch (error) { closeAndThrow(record.iterator, error); }
        }
      }, () => {
        // The inner iterator first; what it throws closes the outer.
        try { closeIterator(inner.iterator); } catch (error) { closeAndThrow(record.iterator, error); }
        closeIterator(record.iterator);
      });
    },
    reduce(reducer) {
      const record = callbackOf(this, reducer, 'reduce');
      let accumulator, counter = 0;
      if (arguments.length < 2) {
        accumulator = stepValue(record);
        if (accumulator === done) { throw new TypeErrorOf('Iterator.prototype.reduce of no values and no initial value'); }
        counter = 1;
      } else {
        accumulator = arguments[1];
      }
      for (; ; ++counter) {
        const value = stepValue(record);
        if (value === done) { return accumulator; }
        accumulator = call(record, reducer, accumulator, value, counter);
      }
    },
    toArray() {
      requireThis(this, 'toArray');
      const record = direct(this);
      const items = [];
      for (;;) {
        const value = stepValue(record);
        if (value === done) { return items; }
        put(items, items.length, value);
      }
    },
    forEach(fn) {
      const record = callbackOf(this, fn, 'forEach');
      for (let counter = 0; ; ++counter) {
        const value = stepValue(record);
        if (value === done) { return undefined; }
        call(record, fn, value, counter);
      }
    },
    some(predicate) { return firstWhere(this, predicate, 'some', true) !== done; },
    every(predicate) { return firstWhere(this, predicate, 'every', false) === done; },
    find(predicate) {
      const value = firstWhere(this, predicate, 'find', true);
      return value === done ? undefined : value;
    },
  });

  // The setter of Iterator.prototype's constructor and @@toStringTag.
  const setOwn = (self, key, value) => {
    if (!isObject(self)) { throw new TypeErrorOf('Iterator.prototype setter: this is not an object'); }
    if (self === IteratorPrototype) { throw new TypeErrorOf('Iterator.prototype\'s own property cannot be set'); }
    if (getOwnPropertyDescriptor(self, key) === undefined) {
      if (!ReflectDefineProperty(self, key, dataDescriptor(value))) {
        throw new TypeErrorOf('Cannot define the property');
      }
    } else if (!callFunction(ReflectSet, undefined, self, key, value, self)) {
      throw new TypeErrorOf('Cannot set the property');
    }
  };
  implement('Iterator.prototype.', {
    'get @@toStringTag'() { return 'Iterator'; },
    'set @@toStringTag'(value) { setOwn(this, toStringTagSymbol, value); },
    'get constructor'() { return Iterator; },
    'set constructor'(value) { setOwn(this, 'constructor', value); },
  });

  const WrapForValidIteratorPrototype = objectCreate(IteratorPrototype);
  const wrappedOf = (self, method) => {
    const record = isObject(self) ? weakMapGet(wrappers, self) : undefined;
    if (record === undefined) { throw new TypeErrorOf(method + ': this is not a wrapped iterator'); }
    return record;
  };
  installMembers(WrapForValidIteratorPrototype, {
    next() {
      const record = wrappedOf(this, 'next');
      return callFunction(record.next, record.iterator);
    },
    return() {
      const iterator = wrappedOf(this, 'return').iterator;
      const method = iterator.return;
      if (method === undefined || method === null) { return {value: undefined, done: true}; }
      return callFunction(method, iterator);
    },
  });
  const inheritsIterator = object => {
    for (let p = getPrototypeOf(object); p !== null; p = getPrototypeOf(p)) {
      if (p === IteratorPrototype) { return true; }
    }
    return false;
  };
  implement('Iterator.', {
    from(value) {
      const record = flattenable(value, true);
      if (inheritsIterator(record.iterator)) { return record.iterator; }
      const wrapper = objectCreate(WrapForValidIteratorPrototype);
      weakMapSet(wrappers, wrapper, record);
      return wrapper;
    },
  });
}

// --- Array.fromAsync -----------------------------------------------------------
{
  // IsConstructor without running anything of C's: a derived class's
  // constructor that returns an object reads nothing of its new.target.
  const ConstructorProbe = class extends ObjectOf { constructor() { return objectCreate(null); } };
  const isConstructor = C => {
    if (typeof C !== 'function') { return false; }
    try { ReflectConstruct(ConstructorProbe, [], C); return true; } catch (e) { return false; }
  };
  const defineElement = (array, index, value) => {
    if (!ReflectDefineProperty(array, index, dataDescriptor(value))) {
      throw new TypeErrorOf('Array.fromAsync: cannot define element ' + index);
    }
  };
  const setLength = (array, length) => {
    if (!callFunction(ReflectSet, undefined, array, 'length', length, array)) {
      throw new TypeErrorOf('Array.fromAsync: cannot set the length');
    }
  };
  // AsyncIteratorClose for a throw completion: return() is awaited and
  // `error` thrown whatever it does.
  const closeAsyncAndThrow = async (iterator, error) => {
    try {
      const method = iterator.return;
      if (method !== undefined && method !== null) { await callFunction(method, iterator); }
    } catch (ignored) { /* the first error wins */ }
    throw error;
  };
  const methodOf = (value, key) => {
    const method = value[key];
    if (method === undefined || method === null) { return undefined; }
    if (typeof method !== 'function') { throw new TypeErrorOf('Array.fromAsync: an iterator method is not a function'); }
    return method;
  };
  implement('Array.', {
    async fromAsync(items, mapfn = undefined, thisArg = undefined) {
      const C = this;
      if (mapfn !== undefined && typeof mapfn !== 'function') {
        throw new TypeErrorOf('Array.fromAsync: the map function is not a function');
      }
      if (items === null || items === undefined) { throw new TypeErrorOf('Array.fromAsync: items is null or undefined'); }
      const asyncMethod = methodOf(items, asyncIteratorSymbol);
      const syncMethod = asyncMethod === undefined ? methodOf(items, iteratorSymbol) : undefined;
      if (asyncMethod !== undefined || syncMethod !== undefined) {
        const sync = asyncMethod === undefined;
        const iterator = callFunction(sync ? syncMethod : asyncMethod, items);
        if (!isObject(iterator)) { throw new TypeErrorOf('Array.fromAsync: the iterator is not an object'); }
        const next = iterator.next;
        const array = isConstructor(C) ? ReflectConstruct(C, []) : [];
        for (let k = 0; ; ++k) {
          let result = callFunction(next, iterator);
          if (!sync) { result = await result; }
          if (!isObject(result)) { throw new TypeErrorOf('Array.fromAsync: the iterator result is not an object'); }
          // (A sync iterator's value is read even at its end, as the
          // async wrapper the language puts around it does.)
          const finished = !!result.done;
          let value = sync || !finished ? result.value : undefined;
          if (finished) { setLength(array, k); return array; }
          // A sync iterator's values are awaited; a rejected one closes it.
          if (sync) {
            try { value = await value; } catch (error) { closeAndThrow(iterator, error); }
          }
          if (mapfn !== undefined) {
            try { value = await callFunction(mapfn, thisArg, value, k); } catch (error) {
              await (sync ? closeAndThrow(iterator, error) : closeAsyncAndThrow(iterator, error));
            }
          }
          try { defineElement(array, k, value); } catch (error) {
            await (sync ? closeAndThrow(iterator, error) : closeAsyncAndThrow(iterator, error));
          }
        }
      }
      // An array-like: each element awaited, in order.
      const arrayLike = ObjectOf(items);
      const length = lengthOfArrayLike(arrayLike);
      const array = isConstructor(C) ? ReflectConstruct(C, [length]) : newArray(length);
      for (let k = 0; k < length; ++k) {
        let value = await arrayLike[k];
        if (mapfn !== undefined) { value = await callFunction(mapfn, thisArg, value, k); }
        defineElement(array, k, value);
      }
      setLength(array, length);
      return array;
    },
  });
}

// --- ArrayBuffer.prototype.transfer, transferToFixedLength, detached ----------
// Over the engine's own detach (no buffer here is resizable, so the two
// transfers are one).
{
  const transfer = (self, newLength, method) => {
    // `this` is an ArrayBuffer (a SharedArrayBuffer is refused too).
    const byteLength = arrayBufferByteLength(self);
    let length = byteLength;
    if (newLength !== undefined) {
      length = toIntegerOrInfinity(newLength);
      if (length < 0 || length > 2 ** 53 - 1) { throw new RangeErrorOf(method + ': the length is out of range'); }
    }
    return transferArrayBufferTo(self, length);
  };
  implement('ArrayBuffer.prototype.', {
    transfer(newLength = undefined) { return transfer(this, newLength, 'ArrayBuffer.prototype.transfer'); },
    transferToFixedLength(newLength = undefined) {
      return transfer(this, newLength, 'ArrayBuffer.prototype.transferToFixedLength');
    },
    'get detached'() { return arrayBufferDetached(this); },
  });
}

// --- Intl.Segmenter --------------------------------------------------------------
// Locales resolve as PluralRules' do (an Intl service with no locale
// extension keys of its own, as the segmenter has none); the boundaries
// are ICU's, found once per segmented string, when first asked.
{
  const granularities = ['grapheme', 'word', 'sentence'];
  const segmenters = new WeakMapOf(), segmentsStates = new WeakMapOf(), iteratorStates = new WeakMapOf();
  const optionOf = (options, name, allowed, fallback) => {
    const value = options[name];
    if (value === undefined) { return fallback; }
    const text = StringOf(value);
    if (!arrayIncludes(allowed, text)) { throw new RangeErrorOf('Intl.Segmenter: ' + name + ' "' + text + '" is not allowed'); }
    return text;
  };
  const slotOf = (map, self, what) => {
    const state = isObject(self) ? weakMapGet(map, self) : undefined;
    if (state === undefined) { throw new TypeErrorOf(what + ': this is of the wrong kind'); }
    return state;
  };
  const boundariesOf = state => {
    if (state.boundaries === undefined) {
      const segmenter = state.segmenter;
      state.boundaries = segmentText(state.text, arrayIndexOf(granularities, segmenter.granularity), segmenter.locale);
    }
    return state.boundaries;
  };
  // CreateSegmentDataObject for the segment that boundary `i` ends.
  const segmentData = (state, i) => {
    const boundaries = state.boundaries;
    const start = MathFloor(boundaries[i - 1] / 2), end = MathFloor(boundaries[i] / 2);
    const data = {segment: stringSlice(state.text, start, end), index: start, input: state.text};
    if (state.segmenter.granularity === 'word') { defineData(data, 'isWordLike', (boundaries[i] & 1) === 1); }
    return data;
  };
  const SegmentsPrototype = {};
  const SegmentIteratorPrototype = objectCreate(IteratorPrototype);
  // The constructor's steps, on the object `new` made.
  implementations['Intl.Segmenter'] = (self, locales, options) => {
    const requested = callFunction(natives.getCanonicalLocales, undefined, locales);
    if (options === undefined) {
      options = objectCreate(null);
    } else if (!isObject(options)) {
      throw new TypeErrorOf('Intl.Segmenter: the options are not an object');
    }
    const localeMatcher = optionOf(options, 'localeMatcher', ['lookup', 'best fit'], 'best fit');
    const locale = natives.pluralRulesOptions(new natives.PluralRules(requested,
                                                                      {__proto__: null, localeMatcher})).locale;
    const granularity = optionOf(options, 'granularity', granularities, 'grapheme');
    weakMapSet(segmenters, self, {__proto__: null, locale, granularity});
  };
  implement('Intl.Segmenter.prototype.', {
    segment(string) {
      const segmenter = slotOf(segmenters, this, 'Intl.Segmenter.prototype.segment');
      const segments = objectCreate(SegmentsPrototype);
      weakMapSet(segmentsStates, segments,
                 {__proto__: null, segmenter, text: StringOf(string), boundaries: undefined});
      return segments;
    },
    resolvedOptions() {
      const {locale, granularity} = slotOf(segmenters, this, 'Intl.Segmenter.prototype.resolvedOptions');
      return {locale, granularity};
    },
  });
  implement('Intl.Segmenter.', {
    supportedLocalesOf(locales, options = undefined) {
      return callFunction(natives.supportedLocalesOf, natives.PluralRules, locales, options);
    },
  });
  installMembers(SegmentsPrototype, {
    containing(index) {
      const state = slotOf(segmentsStates, this, '%Segments.prototype%.containing');
      const n = toIntegerOrInfinity(index);
      if (n < 0 || n >= state.text.length) { return undefined; }
      const boundaries = boundariesOf(state);
      // The first boundary past n ends its segment.
      let low = 1, high = boundaries.length - 1;
      while (low < high) {
        const middle = (low + high) >> 1;
        if (MathFloor(boundaries[middle] / 2) > n) { high = middle; } else { low = middle + 1; }
      }
      return segmentData(state, low);
    },
    [iteratorSymbol]() {
      const segments = slotOf(segmentsStates, this, '%Segments.prototype%[@@iterator]');
      const iterator = objectCreate(SegmentIteratorPrototype);
      weakMapSet(iteratorStates, iterator, {__proto__: null, segments, position: 1});
      return iterator;
    },
  });
  installMembers(SegmentIteratorPrototype, {
    next() {
      const state = slotOf(iteratorStates, this, '%SegmentIterator.prototype%.next');
      const segments = state.segments;
      if (segments.text.length === 0 || state.position >= boundariesOf(segments).length) {
        return {value: undefined, done: true};
      }
      return {value: segmentData(segments, state.position++), done: false};
    },
  });
  defineTag(SegmentIteratorPrototype, 'Segmenter String Iterator');
}

return implementations;
