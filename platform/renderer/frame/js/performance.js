// The window's `performance`: the document's clock (natives.now and
// natives.timeOrigin, coarsened in the world's native) and the marks and
// measures a page records against it. Its interface is declared in
// idl/performance.idl: the generated glue checks `this` and converts the
// arguments, then calls the implementation registered below.
// Run on first use (LazyPlatformScript): what it takes of the global comes
// from natives.originals, as it was before any page script.
const originals = natives.originals;
// The entries `keep` answers true for, as a new list (by index: filter()
// would make it through the species constructor a page may have set).
const filtered = (list, keep) => {
  const out = [];
  for (let i = 0; i < list.length; ++i) {
    if (keep(list[i])) { append(out, list[i]); }
  }
  return out;
};
const entries = [];
// The timeline keeps the latest kMaxEntries entries: a page that marks
// without clearing loses its oldest, a quarter at a time (so that each
// entry costs the same).
const kMaxEntries = 10000;
const record = entry => {
  if (entries.length >= kMaxEntries) {
    const dropped = kMaxEntries / 4;
    for (let i = dropped; i < entries.length; ++i) {
      entries[i - dropped] = entries[i];
    }
    entries.length -= dropped;
  }
  append(entries, entry);
  return entry;
};
const structuredCloneOf = originals.structuredClone;
// The glue's dictionaries have only the members given (their own data
// properties): each is asked of the object itself, never of its prototype.
const hasOwnOf = uncurry(originals['Object.prototype.hasOwnProperty']);
const given = (options, name) => options !== null && hasOwnOf(options, name);
let nameOf, entryTypeOf, startTimeOf;

// The implementations behind the generated PerformanceEntry, PerformanceMark
// and PerformanceMeasure: an entry a page holds is one of these given its
// interface's prototype and brand (made below).
class EntryImpl {
  #name; #entryType; #startTime; #duration;
  constructor(name, entryType, startTime, duration) {
    this.#name = name;
    this.#entryType = entryType;
    this.#startTime = startTime;
    this.#duration = duration;
  }
  static {
    nameOf = entry => entry.#name;
    entryTypeOf = entry => entry.#entryType;
    startTimeOf = entry => entry.#startTime;
  }
  get name() { return this.#name; }
  get entryType() { return this.#entryType; }
  get startTime() { return this.#startTime; }
  get duration() { return this.#duration; }
}
class DetailedEntryImpl extends EntryImpl {
  #detail;
  constructor(name, entryType, startTime, duration, detail) {
    super(name, entryType, startTime, duration);
    this.#detail = detail;
  }
  get detail() { return this.#detail; }
}
const made = (entry, prototype, name) => {
  setPrototypeOf(entry, prototype);
  natives.brand(name, entry);
  return entry;
};
// A page's detail as the entry keeps it: a structured copy (null when none
// was given), so a later change to the page's object is not the entry's.
const detailOf = value => value === undefined || value === null
    ? null : callFunction(structuredCloneOf, global, value);

// The navigation-timing attributes' names: a mark of one would shadow the
// moment it names, so mark() refuses them. Of those moments only the
// navigation's start (the time origin) is kept here.
const kTimingNames = ['navigationStart', 'unloadEventStart', 'unloadEventEnd', 'redirectStart',
                      'redirectEnd', 'fetchStart', 'domainLookupStart', 'domainLookupEnd',
                      'connectStart', 'connectEnd', 'secureConnectionStart', 'requestStart',
                      'responseStart', 'responseEnd', 'domLoading', 'domInteractive',
                      'domContentLoadedEventStart', 'domContentLoadedEventEnd', 'domComplete',
                      'loadEventStart', 'loadEventEnd'];

const markPrototype = originals.PerformanceMark.prototype;
const measurePrototype = originals.PerformanceMeasure.prototype;
// A new mark (the constructor's steps; mark() records it too).
const newMark = (markName, options, prototype, what) => {
  if (arrayIncludes(kTimingNames, markName)) {
    throw domError('SyntaxError', what + ": '" + markName +
                                  "' is part of the PerformanceTiming interface, and cannot be " +
                                  'used as a mark name.');
  }
  let startTime = natives.now();
  if (given(options, 'startTime')) {
    if (options.startTime < 0) {
      throw new TypeErrorOf(what + ": '" + markName + "' cannot have a negative start time.");
    }
    startTime = options.startTime;
  }
  return made(new DetailedEntryImpl(markName, 'mark', startTime, 0,
                                   detailOf(given(options, 'detail') ? options.detail : null)),
              prototype, 'PerformanceMark');
};

// A mark's name, or a time stamp, as measure() takes its ends.
const timeOf = (value, what) => {
  if (typeof value === 'number') {
    if (value < 0) {
      throw new TypeErrorOf("Failed to execute 'measure' on 'Performance': '" + what +
                            "' cannot be negative.");
    }
    return value;
  }
  const name = StringOf(value);
  for (let i = entries.length - 1; i >= 0; --i) {
    if (entryTypeOf(entries[i]) === 'mark' && nameOf(entries[i]) === name) {
      return startTimeOf(entries[i]);
    }
  }
  if (name === 'navigationStart') { return 0; }
  if (arrayIncludes(kTimingNames, name)) {
    throw domError('InvalidAccessError', "Failed to execute 'measure' on 'Performance': '" +
                                         name + "' is empty: either the event hasn't happened " +
                                         'yet, or it would provide cross-origin timing ' +
                                         'information.');
  }
  throw domError('SyntaxError', "Failed to execute 'measure' on 'Performance': The mark '" +
                                name + "' does not exist.");
};
// A measure's ends and detail from measure()'s arguments (the options
// converted by the glue: only the members given are there).
const measured = (startOrOptions, endMark) => {
  const options = typeof startOrOptions === 'object' ? startOrOptions : null;
  const has = name => given(options, name);
  const what = "Failed to execute 'measure' on 'Performance': ";
  if (has('start') || has('duration') || has('end')) {
    if (endMark !== undefined) {
      throw new TypeErrorOf(what + 'If a non-empty PerformanceMeasureOptions object was ' +
                            'passed, |end_mark| must not be passed.');
    }
    if (!has('start') && !has('end')) {
      throw new TypeErrorOf(what + 'If a non-empty PerformanceMeasureOptions object was ' +
                            'passed, at least one of its \'start\' or \'end\' properties ' +
                            'must be present.');
    }
    if (has('start') && has('duration') && has('end')) {
      throw new TypeErrorOf(what + "If a non-empty PerformanceMeasureOptions object was " +
                            "passed, it must not have all of its 'start', 'duration', and " +
                            "'end' properties defined");
    }
  }
  // Each end is a name or a time stamp: a number is a time stamp.
  const end = endMark !== undefined ? timeOf(endMark, 'end')
      : has('end') ? timeOf(options.end, 'end')
      : has('start') && has('duration') ? timeOf(options.start, 'start') + options.duration
      : natives.now();
  const start = has('start') ? timeOf(options.start, 'start')
      : has('duration') && has('end') ? end - options.duration
      : options === null ? timeOf(startOrOptions, 'start')
      : 0;
  return {__proto__: null, start, end, detail: detailOf(has('detail') ? options.detail : null)};
};

natives.implement('PerformanceEntry', platformShared.implementationOf(EntryImpl, {}));
natives.implement('PerformanceMark', platformShared.implementationOf(DetailedEntryImpl, {
  constructor(newTarget, markName, options) {
    const prototype = newTarget.prototype;
    return newMark(markName, options,
                   prototype !== null && typeof prototype === 'object' ? prototype : markPrototype,
                   "Failed to construct 'PerformanceMark'");
  },
}));
natives.implement('PerformanceMeasure', platformShared.implementationOf(DetailedEntryImpl, {}));

// The one Performance of the world: an event target of the platform's
// scripts (its listeners its own) that takes the interface's prototype
// (made a PlatformEventTarget's as the world was).
const thePerformance = new PlatformEventTarget();
setPrototypeOf(thePerformance, originals.Performance.prototype);
natives.brand('Performance', thePerformance);

// The timeline is kept in the order entries were recorded (a measure's
// ends are the latest marks of their names); its queries answer in the
// order of the entries' start times, ties as recorded.
const chronological = list => arraySort(list, (a, b) => startTimeOf(a) - startTimeOf(b));
const clear = (type, wanted) => {
  const kept = filtered(entries, entry => entryTypeOf(entry) !== type ||
                                             (wanted !== undefined && nameOf(entry) !== wanted));
  entries.length = 0;
  for (let i = 0; i < kept.length; ++i) {
    append(entries, kept[i]);
  }
};
// The glue has converted the arguments (the options are its dictionaries).
natives.implement('Performance', {
  now() { return natives.now(); },
  get timeOrigin() { return natives.timeOrigin(); },
  mark(markName, options) {
    return record(newMark(markName, options, markPrototype,
                          "Failed to execute 'mark' on 'Performance'"));
  },
  measure(measureName, startOrOptions, endMark) {
    const {start, end, detail} = measured(startOrOptions, endMark);
    return record(made(new DetailedEntryImpl(measureName, 'measure', start, end - start, detail),
                       measurePrototype, 'PerformanceMeasure'));
  },
  getEntries() { return chronological(filtered(entries, () => true)); },
  getEntriesByType(type) { return chronological(filtered(entries, entry => entryTypeOf(entry) === type)); },
  getEntriesByName(name, type) {
    return chronological(filtered(entries, entry => nameOf(entry) === name &&
                                                       (type === undefined || entryTypeOf(entry) === type)));
  },
  clearMarks(name) { clear('mark', name); },
  clearMeasures(name) { clear('measure', name); },
});

// The window's `performance` is there from the start (InstallPerformance)
// and reads this.
natives.implement('WindowOrWorkerGlobalScope', {get performance() { return thePerformance; }});
