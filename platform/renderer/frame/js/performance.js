// The window's `performance`: the document's clock (natives.now and
// natives.timeOrigin, coarsened in the world's native) and the marks and
// measures a page records against it. Its interface is declared in
// idl/performance.idl: the generated glue checks `this` and converts the
// arguments, then calls the implementation registered below.
// Run on first use (LazyPlatformScript): what it takes of the global comes
// from natives.originals, as it was before any page script.
const originals = natives.originals;
const numberIsFiniteOf = originals['Number.isFinite'];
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
const performanceToken = {};

class PerformanceEntry {
  #name; #entryType; #startTime; #duration; #detail;
  constructor(token, name, entryType, startTime, duration, detail) {
    if (token !== performanceToken) {
      throw new TypeErrorOf('Illegal constructor');
    }
    this.#name = name;
    this.#entryType = entryType;
    this.#startTime = startTime;
    this.#duration = duration;
    this.#detail = detail;
  }
  get name() { return this.#name; }
  get entryType() { return this.#entryType; }
  get startTime() { return this.#startTime; }
  get duration() { return this.#duration; }
  get detail() { return this.#detail; }
  toJSON() {
    return {name: this.#name, entryType: this.#entryType, startTime: this.#startTime,
            duration: this.#duration};
  }
}
class PerformanceMark extends PerformanceEntry {}
class PerformanceMeasure extends PerformanceEntry {}

// A mark's name, or a time stamp, as measure() takes its ends.
const timeOf = (value, what) => {
  if (typeof value === 'number') {
    if (!numberIsFiniteOf(value) || value < 0) {
      throw new TypeErrorOf("Failed to execute 'measure' on 'Performance': '" + what +
                            "' cannot be negative.");
    }
    return value;
  }
  const name = StringOf(value);
  for (let i = entries.length - 1; i >= 0; --i) {
    if (entries[i].entryType === 'mark' && entries[i].name === name) {
      return entries[i].startTime;
    }
  }
  throw domError('SyntaxError', "Failed to execute 'measure' on 'Performance': The mark '" +
                                name + "' does not exist.");
};

// The one Performance of the world: an event target of the platform's
// scripts (its listeners its own) that takes the interface's prototype
// (made a PlatformEventTarget's as the world was).
const thePerformance = new PlatformEventTarget();
setPrototypeOf(thePerformance, originals.Performance.prototype);
natives.brand('Performance', thePerformance);

const clear = (type, wanted) => {
  const kept = filtered(entries, entry => entry.entryType !== type ||
                                             (wanted !== undefined && entry.name !== wanted));
  entries.length = 0;
  for (let i = 0; i < kept.length; ++i) {
    append(entries, kept[i]);
  }
};
// The names and types come converted (DOMStrings); the options as given.
natives.implement('Performance', {
  now() { return natives.now(); },
  get timeOrigin() { return natives.timeOrigin(); },
  toJSON() { return {timeOrigin: natives.timeOrigin()}; },
  mark(markName, options) {
    let startTime = natives.now(), detail = null;
    if (options !== undefined && options !== null) {
      if (typeof options !== 'object' && typeof options !== 'function') {
        throw new TypeErrorOf("Failed to execute 'mark' on 'Performance': The provided value " +
                              "is not of type 'PerformanceMarkOptions'.");
      }
      if (options.startTime !== undefined) {
        startTime = timeOf(NumberOf(options.startTime), 'startTime');
      }
      if (options.detail !== undefined) {
        detail = options.detail;
      }
    }
    const mark = new PerformanceMark(performanceToken, markName, 'mark', startTime, 0, detail);
    append(entries, mark);
    return mark;
  },
  measure(measureName, startOrOptions, endMark) {
    let start = 0, end = natives.now(), detail = null;
    if (startOrOptions !== null && typeof startOrOptions === 'object') {
      if (startOrOptions.start !== undefined) start = timeOf(startOrOptions.start, 'start');
      if (startOrOptions.end !== undefined) end = timeOf(startOrOptions.end, 'end');
      if (startOrOptions.duration !== undefined) {
        const duration = NumberOf(startOrOptions.duration);
        if (startOrOptions.end !== undefined) {
          start = end - duration;
        } else {
          end = start + duration;
        }
      }
      if (startOrOptions.detail !== undefined) detail = startOrOptions.detail;
    } else {
      if (startOrOptions !== undefined) start = timeOf(startOrOptions, 'start');
      if (endMark !== undefined) end = timeOf(endMark, 'end');
    }
    const measure = new PerformanceMeasure(performanceToken, measureName, 'measure', start,
                                           end - start, detail);
    append(entries, measure);
    return measure;
  },
  getEntries() { return filtered(entries, () => true); },
  getEntriesByType(type) { return filtered(entries, entry => entry.entryType === type); },
  getEntriesByName(name, type) {
    return filtered(entries, entry => entry.name === name &&
                                         (type === undefined || entry.entryType === type));
  },
  clearMarks(name) { clear('mark', name); },
  clearMeasures(name) { clear('measure', name); },
});

define(global, 'PerformanceEntry', PerformanceEntry);
define(global, 'PerformanceMark', PerformanceMark);
define(global, 'PerformanceMeasure', PerformanceMeasure);
// The window's `performance` is there from the start (InstallPerformance)
// and reads this.
natives.implement('WindowOrWorkerGlobalScope', {get performance() { return thePerformance; }});
