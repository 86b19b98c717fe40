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
  queueToObservers(entry);
  return entry;
};
const structuredCloneOf = originals.structuredClone;
const setTimeoutOf = originals.setTimeout, EventOf = originals.Event, mathFloor = originals['Math.floor'];
// The glue's dictionaries have only the members given (their own data
// properties): each is asked of the object itself, never of its prototype.
const hasOwnOf = uncurry(originals['Object.prototype.hasOwnProperty']);
const given = (options, name) => options !== null && hasOwnOf(options, name);
let nameOf, entryTypeOf, startTimeOf, durationOf;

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
    durationOf = entry => typeof entry.#duration === 'function' ? entry.#duration() : entry.#duration;
  }
  get name() { return this.#name; }
  get entryType() { return this.#entryType; }
  get startTime() { return this.#startTime; }
  // The navigation's entry lasts until its load event ends: its duration
  // is read as it is now.
  get duration() { return typeof this.#duration === 'function' ? this.#duration() : this.#duration; }
}
class DetailedEntryImpl extends EntryImpl {
  #detail;
  constructor(name, entryType, startTime, duration, detail) {
    super(name, entryType, startTime, duration);
    this.#detail = detail;
  }
  get detail() { return this.#detail; }
}
// A load's entry: the record the frame made of it (its moments relative to
// the time origin, what the response let the document see).
class ResourceEntryImpl extends EntryImpl {
  #record;
  constructor(record, entryType, duration) {
    super(record.name, entryType, record.startTime, duration);
    this.#record = record;
  }
  get initiatorType() { return this.#record.initiatorType; }
  // The protocol is not known here: "" as for one not told.
  get nextHopProtocol() { return ''; }
  get workerStart() { return 0; }
  get redirectStart() { return this.#record.redirectStart; }
  get redirectEnd() { return this.#record.redirectEnd; }
  get fetchStart() { return this.#record.fetchStart; }
  get domainLookupStart() { return this.#record.connectionStart; }
  get domainLookupEnd() { return this.#record.connectionStart; }
  get connectStart() { return this.#record.connectionStart; }
  get connectEnd() { return this.#record.connectionStart; }
  get secureConnectionStart() { return this.#record.secureConnectionStart; }
  get requestStart() { return this.#record.connectionStart; }
  get responseStart() { return this.#record.responseStart; }
  get responseEnd() { return this.#record.responseEnd; }
  get transferSize() { return this.#record.transferSize; }
  get encodedBodySize() { return this.#record.encodedBodySize; }
  get decodedBodySize() { return this.#record.encodedBodySize; }
  get responseStatus() { return this.#record.responseStatus; }
  toJSON() { return jsonOf(this, kResourceFields); }
}
// An entry's attributes as its own getters read them (a page's
// replacement on the prototype is not), PerformanceEntry's first.
const kResourceFields = ['initiatorType', 'nextHopProtocol', 'workerStart', 'redirectStart',
                         'redirectEnd', 'fetchStart', 'domainLookupStart', 'domainLookupEnd',
                         'connectStart', 'connectEnd', 'secureConnectionStart', 'requestStart',
                         'responseStart', 'responseEnd', 'transferSize', 'encodedBodySize',
                         'decodedBodySize', 'responseStatus'];
const getterIn = (Class, name) => {
  for (let prototype = Class.prototype; prototype !== null; prototype = getPrototypeOf(prototype)) {
    const found = getOwnPropertyDescriptor(prototype, name);
    if (found !== undefined) { return found.get; }
  }
  return undefined;
};
let jsonGetters = null;
const jsonOf = (entry, fields) => {
  const out = {};
  defineData(out, 'name', nameOf(entry));
  defineData(out, 'entryType', entryTypeOf(entry));
  defineData(out, 'startTime', startTimeOf(entry));
  defineData(out, 'duration', durationOf(entry));
  for (let i = 0; i < fields.length; ++i) {
    defineData(out, fields[i], callFunction(jsonGetters[fields[i]], entry));
  }
  return out;
};

// The document's moments as the frame has them now (-1: not reached), or
// null where there is no document (a worker).
const documentTiming = () => natives.documentTiming === undefined ? null : natives.documentTiming();
const firstTiming = documentTiming();
const kMoment = {__proto__: null, domLoading: 0, domInteractive: 1, domContentLoadedEventStart: 2,
                 domContentLoadedEventEnd: 3, domComplete: 4, loadEventStart: 5, loadEventEnd: 6};
const momentOf = (timing, name) => timing.moments[kMoment[name]];
const relativeMoment = name => {
  const at = momentOf(documentTiming(), name);
  return at < 0 ? 0 : at;
};
// The document's fetch, as the browser timed it (the clock starts with
// the navigation); a redirect shows only when all were of its origin.
const navigationRecord = timing => {
  const redirected = timing.redirectCount > 0;
  const fetchStart = redirected && timing.redirectEnd > timing.fetchStart ? timing.redirectEnd
                                                                          : timing.fetchStart;
  return {
    __proto__: null, name: timing.url, initiatorType: 'navigation', startTime: 0, fetchStart,
    redirectStart: redirected ? timing.fetchStart : 0, redirectEnd: redirected ? fetchStart : 0,
    connectionStart: fetchStart, secureConnectionStart: timing.secure ? fetchStart : 0,
    responseStart: timing.responseStart, responseEnd: timing.responseEnd,
    transferSize: timing.bodySize, encodedBodySize: timing.bodySize, responseStatus: 200,
  };
};
class NavigationEntryImpl extends ResourceEntryImpl {
  constructor(timing) {
    super(navigationRecord(timing), 'navigation', () => relativeMoment('loadEventEnd'));
  }
  get unloadEventStart() { return 0; }
  get unloadEventEnd() { return 0; }
  get domInteractive() { return relativeMoment('domInteractive'); }
  get domContentLoadedEventStart() { return relativeMoment('domContentLoadedEventStart'); }
  get domContentLoadedEventEnd() { return relativeMoment('domContentLoadedEventEnd'); }
  get domComplete() { return relativeMoment('domComplete'); }
  get loadEventStart() { return relativeMoment('loadEventStart'); }
  get loadEventEnd() { return relativeMoment('loadEventEnd'); }
  get type() { return documentTiming().type; }
  get redirectCount() { return documentTiming().redirectCount; }
  toJSON() { return jsonOf(this, kNavigationFields); }
}
// (Copied by index: a spread would run the page's array iterator.)
const kNavigationFields = filtered(kResourceFields, () => true);
{
  const more = ['unloadEventStart', 'unloadEventEnd', 'domInteractive', 'domContentLoadedEventStart',
                'domContentLoadedEventEnd', 'domComplete', 'loadEventStart', 'loadEventEnd', 'type',
                'redirectCount'];
  for (let i = 0; i < more.length; ++i) { append(kNavigationFields, more[i]); }
}
jsonGetters = objectCreate(null);
for (let i = 0; i < kNavigationFields.length; ++i) {
  jsonGetters[kNavigationFields[i]] = getterIn(NavigationEntryImpl, kNavigationFields[i]);
}

// performance.timing: the same moments in whole milliseconds since the
// epoch (0: not reached); the fetch's are those of the navigation's entry.
const absolute = at => mathFloor(natives.timeOrigin() + at);
const absoluteMoment = name => {
  const at = momentOf(documentTiming(), name);
  return at < 0 ? 0 : absolute(at);
};
const fetchMoment = name => absolute(navigationRecord(documentTiming())[name]);
class TimingImpl {
  get navigationStart() { return absolute(0); }
  get unloadEventStart() { return 0; }
  get unloadEventEnd() { return 0; }
  get redirectStart() { return documentTiming().redirectCount > 0 ? fetchMoment('redirectStart') : 0; }
  get redirectEnd() { return documentTiming().redirectCount > 0 ? fetchMoment('redirectEnd') : 0; }
  get fetchStart() { return fetchMoment('fetchStart'); }
  get domainLookupStart() { return fetchMoment('connectionStart'); }
  get domainLookupEnd() { return fetchMoment('connectionStart'); }
  get connectStart() { return fetchMoment('connectionStart'); }
  get connectEnd() { return fetchMoment('connectionStart'); }
  get secureConnectionStart() { return documentTiming().secure ? fetchMoment('connectionStart') : 0; }
  get requestStart() { return fetchMoment('connectionStart'); }
  get responseStart() { return fetchMoment('responseStart'); }
  get responseEnd() { return fetchMoment('responseEnd'); }
  get domLoading() { return absoluteMoment('domLoading'); }
  get domInteractive() { return absoluteMoment('domInteractive'); }
  get domContentLoadedEventStart() { return absoluteMoment('domContentLoadedEventStart'); }
  get domContentLoadedEventEnd() { return absoluteMoment('domContentLoadedEventEnd'); }
  get domComplete() { return absoluteMoment('domComplete'); }
  get loadEventStart() { return absoluteMoment('loadEventStart'); }
  get loadEventEnd() { return absoluteMoment('loadEventEnd'); }
}
const kNavigationTypes = {__proto__: null, navigate: 0, reload: 1, back_forward: 2};
class NavigationImpl {
  get type() { return kNavigationTypes[documentTiming().type]; }
  get redirectCount() { return documentTiming().redirectCount; }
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

// The timeline's observers, in the order they first observed: each gets
// the entries of its types as they are recorded, from one task after them.
const kSupportedTypes = firstTiming === null ? ['mark', 'measure']
                                             : ['mark', 'measure', 'navigation', 'resource'];
const registeredObservers = [];
let observerTaskQueued = false;
let queueToObservers, deliverToObservers;
class EntryListImpl {
  #list;
  constructor(list) { this.#list = list; }
  getEntries() { return chronological(filtered(this.#list, () => true)); }
  getEntriesByType(type) { return chronological(filtered(this.#list, entry => entryTypeOf(entry) === type)); }
  getEntriesByName(name, type) {
    return chronological(filtered(this.#list, entry => nameOf(entry) === name &&
                                                          (type === undefined || entryTypeOf(entry) === type)));
  }
}
class ObserverImpl {
  #callback;
  // "undefined" until the first observe(); then "multiple" (entryTypes)
  // or "single" (type), for good.
  #kind = 'undefined';
  #types = [];
  #buffer = [];
  constructor(callback) { this.#callback = callback; }
  observe(options) {
    const what = "Failed to execute 'observe' on 'PerformanceObserver': ";
    const hasEntryTypes = given(options, 'entryTypes'), hasType = given(options, 'type');
    // 1-2. One way to name the types, and buffered only with a type.
    if (!hasEntryTypes && !hasType) {
      throw new TypeErrorOf(what + "An observe() call must include either entryTypes or type arguments.");
    }
    if (hasEntryTypes && (hasType || given(options, 'buffered'))) {
      throw new TypeErrorOf(what + "An observe() call must not include both entryTypes and type arguments.");
    }
    // 3-4. The first call decides the kind.
    if (this.#kind === 'undefined') { this.#kind = hasEntryTypes ? 'multiple' : 'single'; }
    if (this.#kind === 'single' && hasEntryTypes) {
      throw domError('InvalidModificationError', what + 'You cannot call observe() with entryTypes once it was called with type.');
    }
    if (this.#kind === 'multiple' && hasType) {
      throw domError('InvalidModificationError', what + 'You cannot call observe() with type once it was called with entryTypes.');
    }
    // 5. The supported ones of entryTypes replace what it observed.
    if (this.#kind === 'multiple') {
      const types = filtered(options.entryTypes, type => arrayIncludes(kSupportedTypes, type));
      if (types.length === 0) { return; }
      this.#types = types;
      this.#register();
      return;
    }
    // 6. A supported type is added; buffered brings what is there already.
    if (!arrayIncludes(kSupportedTypes, options.type)) { return; }
    if (!arrayIncludes(this.#types, options.type)) { append(this.#types, options.type); }
    this.#register();
    if (given(options, 'buffered') && options.buffered) {
      const earlier = chronological(entriesByType(options.type));
      for (let i = 0; i < earlier.length; ++i) { this.#add(earlier[i]); }
      queueObserverTask();
    }
  }
  disconnect() {
    const index = arrayIndexOf(registeredObservers, this);
    if (index >= 0) { removeAt(registeredObservers, index); }
    this.#buffer = [];
    this.#types = [];
  }
  takeRecords() {
    const records = this.#buffer;
    this.#buffer = [];
    return records;
  }
  #register() {
    if (!arrayIncludes(registeredObservers, this)) { append(registeredObservers, this); }
  }
  // An observer the page never lets go of holds at most kMaxEntries
  // entries between two of its tasks; later ones are dropped.
  #add(entry) {
    if (this.#buffer.length < kMaxEntries) { append(this.#buffer, entry); }
  }
  static {
    queueToObservers = entry => {
      let any = false;
      for (let i = 0; i < registeredObservers.length; ++i) {
        const observer = registeredObservers[i];
        if (arrayIncludes(observer.#types, entryTypeOf(entry))) {
          observer.#add(entry);
          any = true;
        }
      }
      if (any) { queueObserverTask(); }
    };
    // The observers' task: each with entries waiting gets them (a list of
    // its own) and itself; what one throws is reported and the next runs.
    deliverToObservers = () => {
      observerTaskQueued = false;
      const observers = filtered(registeredObservers, () => true);
      for (let i = 0; i < observers.length; ++i) {
        const observer = observers[i];
        if (observer.#buffer.length === 0) { continue; }
        const list = made(new EntryListImpl(observer.#buffer), entryListPrototype,
                          'PerformanceObserverEntryList');
        observer.#buffer = [];
        try {
          callFunction(observer.#callback, observer, list, observer);
        } catch (e) {
          const report = platformShared.reportException;
          if (report !== undefined) { report(e); }
          else { callFunction(originals['console.error'], null, 'Uncaught ' + StringOf(e)); }
        }
      }
    };
  }
}
const entryListPrototype = originals.PerformanceObserverEntryList.prototype;
const observerPrototype = originals.PerformanceObserver.prototype;
const queueObserverTask = () => {
  if (observerTaskQueued) { return; }
  observerTaskQueued = true;
  callFunction(setTimeoutOf, global, deliverToObservers, 0);
};
natives.implement('PerformanceObserver', platformShared.implementationOf(ObserverImpl, {
  constructor(newTarget, callback) {
    const prototype = newTarget.prototype;
    return made(new ObserverImpl(callback),
                prototype !== null && typeof prototype === 'object' ? prototype : observerPrototype,
                'PerformanceObserver');
  },
}));
natives.implement('PerformanceObserverEntryList', platformShared.implementationOf(EntryListImpl, {}));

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

let bufferFullHandler = null;
// A window's performance.timing and performance.navigation: one each.
const theTiming = firstTiming === null ? null
    : made(new TimingImpl(), originals.PerformanceTiming.prototype, 'PerformanceTiming');
const theNavigation = firstTiming === null ? null
    : made(new NavigationImpl(), originals.PerformanceNavigation.prototype, 'PerformanceNavigation');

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

const resourcePrototype = originals.PerformanceResourceTiming.prototype;
// The document's navigation entry (none in a worker), there from the start;
// its observers hear of it once its load event has ended.
const navigationEntry = firstTiming === null ? null
    : made(new NavigationEntryImpl(firstTiming), originals.PerformanceNavigationTiming.prototype,
           'PerformanceNavigationTiming');
let navigationQueued = false;

// The resource buffer: the loads' entries, at most its size (250 unless
// the page sets another, never more than kMaxResourceEntries). Past it,
// entries wait in a second buffer while resourcetimingbufferfull's
// listeners make room (clear the buffer, enlarge it); what finds none is
// dropped.
const kMaxResourceEntries = 10000;
let resourceEntries = [];
let resourceBufferSize = 250;
let secondaryResources = [];
let bufferFullPending = false;
const hasRoom = () => resourceEntries.length < resourceBufferSize;
const fireBufferFull = () => {
  while (secondaryResources.length > 0) {
    const waiting = secondaryResources.length;
    platformDispatch(thePerformance, new EventOf('resourcetimingbufferfull'));
    let moved = 0;
    while (moved < secondaryResources.length && hasRoom()) {
      append(resourceEntries, secondaryResources[moved]);
      ++moved;
    }
    if (moved === 0) {
      // No room made: the rest are dropped.
      secondaryResources = [];
      break;
    }
    const rest = [];
    for (let i = moved; i < secondaryResources.length; ++i) { append(rest, secondaryResources[i]); }
    secondaryResources = rest;
    if (rest.length >= waiting) { break; }
  }
  secondaryResources = [];
  bufferFullPending = false;
};
const addResource = entry => {
  queueToObservers(entry);
  if (hasRoom() && !bufferFullPending) {
    append(resourceEntries, entry);
    return;
  }
  if (!bufferFullPending) {
    bufferFullPending = true;
    callFunction(setTimeoutOf, global, fireBufferFull, 0);
  }
  if (secondaryResources.length < resourceBufferSize) { append(secondaryResources, entry); }
};
// What the frame recorded since the timeline last looked: the loads that
// ended, the end of the document's load event.
const takeRecorded = () => {
  if (natives.takeResourceTimings !== undefined) {
    const records = natives.takeResourceTimings();
    for (let i = 0; i < records.length; ++i) {
      addResource(made(new ResourceEntryImpl(records[i], 'resource', records[i].responseEnd -
                                                                     records[i].startTime),
                       resourcePrototype, 'PerformanceResourceTiming'));
    }
  }
  if (navigationEntry !== null && !navigationQueued && momentOf(documentTiming(), 'loadEventEnd') >= 0) {
    navigationQueued = true;
    queueToObservers(navigationEntry);
  }
};

// Every entry of the timeline, in no order.
const allEntries = () => {
  const all = filtered(entries, () => true);
  if (navigationEntry !== null) { append(all, navigationEntry); }
  for (let i = 0; i < resourceEntries.length; ++i) { append(all, resourceEntries[i]); }
  return all;
};
const entriesByType = type => type === 'navigation' ? (navigationEntry === null ? [] : [navigationEntry])
    : type === 'resource' ? filtered(resourceEntries, () => true)
    : filtered(entries, entry => entryTypeOf(entry) === type);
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
  getEntries() { return chronological(allEntries()); },
  getEntriesByType(type) { return chronological(entriesByType(type)); },
  getEntriesByName(name, type) {
    return chronological(filtered(type === undefined ? allEntries() : entriesByType(type),
                                  entry => nameOf(entry) === name));
  },
  clearMarks(name) { clear('mark', name); },
  clearMeasures(name) { clear('measure', name); },
  clearResourceTimings() { resourceEntries = []; },
  setResourceTimingBufferSize(maxSize) {
    resourceBufferSize = maxSize < kMaxResourceEntries ? maxSize : kMaxResourceEntries;
  },
  get onresourcetimingbufferfull() { return bufferFullHandler; },
  set onresourcetimingbufferfull(handler) {
    bufferFullHandler = typeof handler === 'function' || (handler !== null && typeof handler === 'object')
        ? handler : null;
  },
  get timing() { return theTiming; },
  get navigation() { return theNavigation; },
});
natives.implement('PerformanceResourceTiming', platformShared.implementationOf(ResourceEntryImpl, {}));
natives.implement('PerformanceNavigationTiming', platformShared.implementationOf(NavigationEntryImpl, {}));
natives.implement('PerformanceTiming', platformShared.implementationOf(TimingImpl, {}));
natives.implement('PerformanceNavigation', platformShared.implementationOf(NavigationImpl, {}));

// What the frame recorded before this script ran waits for it; what it
// records later, it tells as it happens.
takeRecorded();
if (natives.setTimelineListener !== undefined) { natives.setTimelineListener(takeRecorded); }

// The window's `performance` is there from the start (InstallPerformance)
// and reads this.
natives.implement('WindowOrWorkerGlobalScope', {get performance() { return thePerformance; }});
