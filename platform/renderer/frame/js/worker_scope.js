// A worker's global: the interfaces of worker.idl, implemented here over
// the natives below (and base64.js's functions, run before this file in
// its scope). The generated glue (installed before this runs) has
// checked `this` (an object branded here as one of the interface) and
// converted the arguments before any of these is called.
const setPrototypeOf = Object.setPrototypeOf;
const DateNowOf = Date.now;
const kTimeOrigin = callFunction(DateNowOf, undefined);
const kind = natives.kind;
const implementNow = natives.implement, implementOnUse = natives.implementOnUse;
const brandAs = natives.brand;
// An interface's table is handed over when one of its members is first
// called: a worker pays at its start only for what its script uses.
const implement = (name, table) => callFunction(
    implementOnUse, natives, [name], () => callFunction(implementNow, natives, name, table));
const brand = (name, object) => { callFunction(brandAs, natives, name, object); return object; };
// The interfaces' own prototypes, before any page script could replace
// the interface objects.
const prototypes = objectCreate(null);
const kInterfaces = ['EventTarget', 'Event', 'MessageEvent', 'ErrorEvent', 'ProgressEvent', 'Headers', 'Request',
                     'Response', 'ReadableStream', 'ReadableStreamDefaultReader', 'ReadableStreamBYOBReader',
                     'ReadableStreamDefaultController', 'ReadableByteStreamController',
                     'ReadableStreamBYOBRequest', 'WritableStream', 'WritableStreamDefaultWriter',
                     'WritableStreamDefaultController', 'TransformStream', 'TransformStreamDefaultController',
                     'CountQueuingStrategy', 'ByteLengthQueuingStrategy',
                     'WorkerNavigator', 'WorkerLocation', 'MessagePort', 'MessageChannel',
                     'ServiceWorkerRegistration'];
for (let i = 0; i < kInterfaces.length; ++i) {
  const I = global[kInterfaces[i]];
  if (I !== undefined) { prototypes[kInterfaces[i]] = I.prototype; }
}
// A new object of the interface `name` (of `newTarget`'s prototype when a
// page's subclass constructs it).
function platformObject(name, newTarget = undefined) {
  let proto = newTarget === undefined ? undefined : newTarget.prototype;
  if (proto === null || (typeof proto !== 'object' && typeof proto !== 'function')) {
    proto = prototypes[name];
  }
  return brand(name, objectCreate(proto));
}
brand(kind === 'shared' ? 'SharedWorkerGlobalScope'
      : kind === 'service' ? 'ServiceWorkerGlobalScope' : 'DedicatedWorkerGlobalScope', global);

// A signal is abort.js's, made when a script first uses one: none exists
// before, and the first request that asks for one runs it.
platformShared.isAbortSignal = value => false;
platformShared.signalState = value => 0;
platformShared.signalFollowing = source => {
  natives.runAbort();
  return platformShared.signalFollowing(source);
};
platformShared.newAbortController = () => {
  natives.runAbort();
  return platformShared.newAbortController();
};

// The platform scripts' own event targets (the prelude's; performance is
// one) are EventTargets to the worker's script.
setPrototypeOf(PlatformEventTarget.prototype, global.EventTarget.prototype);
setPrototypeOf(PlatformEventTarget, global.EventTarget);

// --- Events -----------------------------------------------------------------
const kAtTarget = 2;
const eventStates = new WeakMapOf();
const stateOf = event => weakMapGet(eventStates, event);
function newEvent(name, newTarget, type, init, extra) {
  const event = platformObject(name, newTarget);
  weakMapSet(eventStates, event, {
    __proto__: null, type, bubbles: !!init.bubbles, cancelable: !!init.cancelable,
    composed: !!init.composed, target: null, currentTarget: null, phase: 0, stop: false,
    stopImmediate: false, canceled: false, inPassive: false, dispatching: false,
    initialized: true, trusted: false,
    timeStamp: callFunction(DateNowOf, undefined) - kTimeOrigin, extra,
  });
  return event;
}
const cancel = state => { if (state.cancelable && !state.inPassive) { state.canceled = true; } };
implement('Event', {
  constructor(newTarget, type, init) { return newEvent('Event', newTarget, type, init, null); },
  get type() { return stateOf(this).type; },
  get target() { return stateOf(this).target; },
  get srcElement() { return stateOf(this).target; },
  get currentTarget() { return stateOf(this).currentTarget; },
  get eventPhase() { return stateOf(this).phase; },
  get bubbles() { return stateOf(this).bubbles; },
  get cancelable() { return stateOf(this).cancelable; },
  get composed() { return stateOf(this).composed; },
  get defaultPrevented() { return stateOf(this).canceled; },
  get returnValue() { return !stateOf(this).canceled; },
  set returnValue(value) { if (!value) { cancel(stateOf(this)); } },
  get cancelBubble() { return stateOf(this).stop; },
  set cancelBubble(value) { if (value) { stateOf(this).stop = true; } },
  get isTrusted() { return stateOf(this).trusted; },
  get timeStamp() { return stateOf(this).timeStamp; },
  composedPath() {
    const state = stateOf(this);
    return state.currentTarget === null ? [] : [state.currentTarget];
  },
  stopPropagation() { stateOf(this).stop = true; },
  stopImmediatePropagation() { const state = stateOf(this); state.stop = state.stopImmediate = true; },
  preventDefault() { cancel(stateOf(this)); },
  initEvent(type, bubbles, cancelable) {
    const state = stateOf(this);
    if (state.dispatching) { return; }
    state.initialized = true;
    state.stop = state.stopImmediate = state.canceled = false;
    state.target = null;
    state.type = type; state.bubbles = bubbles; state.cancelable = cancelable;
  },
});
// A dictionary member the glue left out when not given: its own value, or
// `fallback` (never one inherited from a page's Object.prototype).
function ownValue(init, name, fallback) {
  const descriptor = getOwnPropertyDescriptor(init, name);
  return descriptor === undefined || descriptor.value === undefined ? fallback : descriptor.value;
}
const messageFields = (init, source, ports) => ({
  __proto__: null, data: init.data === undefined ? null : init.data,
  origin: init.origin === undefined ? '' : init.origin,
  lastEventId: init.lastEventId === undefined ? '' : init.lastEventId,
  source: source === undefined ? null : source, ports: freeze(ports === undefined ? [] : ports),
});
implement('MessageEvent', {
  constructor(newTarget, type, init) {
    return newEvent('MessageEvent', newTarget, type, init, messageFields(init));
  },
  get data() { return stateOf(this).extra.data; },
  get origin() { return stateOf(this).extra.origin; },
  get lastEventId() { return stateOf(this).extra.lastEventId; },
  get source() { return stateOf(this).extra.source; },
  get ports() { return stateOf(this).extra.ports; },
});
const errorFields = init => ({
  __proto__: null, message: init.message === undefined ? '' : init.message,
  filename: init.filename === undefined ? '' : init.filename,
  lineno: init.lineno === undefined ? 0 : init.lineno, colno: init.colno === undefined ? 0 : init.colno,
  error: ownValue(init, 'error', null),
});
implement('ErrorEvent', {
  constructor(newTarget, type, init) {
    return newEvent('ErrorEvent', newTarget, type, init, errorFields(init));
  },
  get message() { return stateOf(this).extra.message; },
  get filename() { return stateOf(this).extra.filename; },
  get lineno() { return stateOf(this).extra.lineno; },
  get colno() { return stateOf(this).extra.colno; },
  get error() { return stateOf(this).extra.error; },
});
const progressFields = init => ({
  __proto__: null, lengthComputable: init.lengthComputable === undefined ? false : init.lengthComputable,
  loaded: init.loaded === undefined ? 0 : init.loaded, total: init.total === undefined ? 0 : init.total,
});
implement('ProgressEvent', {
  constructor(newTarget, type, init) {
    return newEvent('ProgressEvent', newTarget, type, init, progressFields(init));
  },
  get lengthComputable() { return stateOf(this).extra.lengthComputable; },
  get loaded() { return stateOf(this).extra.loaded; },
  get total() { return stateOf(this).extra.total; },
});
// The events the worker itself fires (isTrusted); their inits, as the
// glue's dictionaries for a page's events, are read from own members only
// (a page's Object.prototype getters are not run).
const kNoInit = {__proto__: null};
function trustedEvent(name, type, init, extra) {
  const event = newEvent(name, undefined, type, init, extra);
  stateOf(event).trusted = true;
  return event;
}

// --- Event targets ------------------------------------------------------------
// By target, by type: its listeners in the order added, each
// {callback, capture, once, passive, removed}.
const listenerTables = new WeakMapOf();
function listenersOf(target, type, create) {
  let table = weakMapGet(listenerTables, target);
  if (!table) {
    if (!create) { return null; }
    table = new MapOf();
    weakMapSet(listenerTables, target, table);
  }
  let list = mapGet(table, type);
  if (!list && create) { list = []; mapSet(table, type, list); }
  return list || null;
}
// The options' capture (a boolean, or the dictionary's member).
const isObject = value => value !== null && (typeof value === 'object' || typeof value === 'function');
const captureOf = options => isObject(options) ? !!options.capture : !!options;
function addListener(target, type, callback, capture, once, passive) {
  const list = listenersOf(target, type, true);
  for (let i = 0; i < list.length; ++i) {
    if (list[i].callback === callback && list[i].capture === capture) { return; }
  }
  append(list, {__proto__: null, callback, capture, once, passive, removed: false});
}
function removeListener(target, type, callback, capture) {
  const list = listenersOf(target, type, false);
  for (let i = 0; list && i < list.length; ++i) {
    if (list[i].callback === callback && list[i].capture === capture) {
      list[i].removed = true;
      removeAt(list, i);
      return;
    }
  }
}
function callListener(callback, target, event) {
  if (typeof callback === 'function') { callFunction(callback, target, event); return; }
  const handleEvent = callback.handleEvent;
  if (typeof handleEvent !== 'function') {
    throw new TypeErrorOf("Failed to execute 'handleEvent': the listener is not callable.");
  }
  callFunction(handleEvent, callback, event);
}
// The listeners of one pass at the target (capturing, then the others),
// on a copy: a listener may add or remove others. A listener's exception
// is reported, and the next one runs.
function invoke(target, event, state, capturing) {
  const list = listenersOf(target, state.type, false);
  if (!list) { return; }
  const listeners = copyList(list);
  for (let i = 0; i < listeners.length; ++i) {
    const listener = listeners[i];
    if (listener.removed || listener.capture !== capturing) { continue; }
    if (listener.once) { removeListener(target, state.type, listener.callback, listener.capture); }
    state.inPassive = listener.passive;
    try { callListener(listener.callback, target, event); } catch (e) { natives.reportException(e); }
    state.inPassive = false;
    if (state.stopImmediate) { return; }
  }
}
// A worker's targets have no parents: an event is at its target only.
// True unless its default was prevented.
function dispatch(target, event) {
  const state = stateOf(event);
  state.dispatching = true;
  state.target = state.currentTarget = target;
  state.phase = kAtTarget;
  if (!state.stop) { invoke(target, event, state, true); }
  if (!state.stop) { invoke(target, event, state, false); }
  state.phase = 0;
  state.currentTarget = null;
  state.dispatching = false;
  state.stop = state.stopImmediate = false;
  return !state.canceled;
}
implement('EventTarget', {
  constructor(newTarget) { return platformObject('EventTarget', newTarget); },
  addEventListener(type, callback, options) {
    let capture = false, once = false, passive = false, signal;
    if (isObject(options)) {
      // The dictionary's members, in their order.
      capture = !!options.capture;
      once = !!options.once;
      passive = !!options.passive;
      signal = options.signal;
    } else {
      capture = !!options;
    }
    // A signal that has aborted adds nothing; a live one removes the
    // listener as it aborts.
    const signalState = signal === undefined ? 2 : platformShared.signalState(signal);
    if (signalState === 0) {
      throw new TypeErrorOf("Failed to execute 'addEventListener' on 'EventTarget': member signal is not of type 'AbortSignal'.");
    }
    if (callback !== null && signalState === 2) {
      addListener(this, type, callback, capture, once, passive);
      if (signal !== undefined) {
        platformShared.removeOnAbort(signal, () => { removeListener(this, type, callback, capture); });
      }
    }
  },
  removeEventListener(type, callback, options) {
    if (callback !== null) { removeListener(this, type, callback, captureOf(options)); }
  },
  dispatchEvent(event) {
    const state = stateOf(event);
    if (state.dispatching || !state.initialized) {
      throw domError('InvalidStateError', "Failed to execute 'dispatchEvent' on 'EventTarget': The event is already being dispatched.");
    }
    state.trusted = false;
    return dispatch(this, event);
  },
});

// Event handler attributes (on<type>): a handler is a listener of its
// own, added where it was first set and removed when set to null. The
// global's onerror gets an error event's five fields; its true return,
// or another handler's false one, prevents the default.
const handlerTables = new WeakMapOf();
function handlerOf(target, type) {
  const table = weakMapGet(handlerTables, target);
  const record = table ? mapGet(table, type) : undefined;
  return record ? record.value : null;
}
function setHandler(target, type, value) {
  let table = weakMapGet(handlerTables, target);
  if (!table) { table = new MapOf(); weakMapSet(handlerTables, target, table); }
  let record = mapGet(table, type);
  if (value === null) {
    if (record && record.value !== null) {
      removeListener(target, type, record.listener, false);
      record.value = null;
    }
    return;
  }
  if (!record) {
    record = {__proto__: null, value: null, listener: null};
    record.listener = function(event) { runHandler(this, type, record, event); };
    mapSet(table, type, record);
  }
  if (record.value === null) { addListener(target, type, record.listener, false, false, false); }
  record.value = value;
}
function runHandler(target, type, record, event) {
  const handler = record.value;
  if (handler === null) { return; }
  const state = stateOf(event);
  if (type === 'error' && target === global && state.extra && 'lineno' in state.extra) {
    const fields = state.extra;
    const result = callFunction(handler, target, fields.message, fields.filename, fields.lineno,
                                fields.colno, fields.error);
    if (result === true) { cancel(state); }
    return;
  }
  if (typeof handler !== 'function') {
    throw new TypeErrorOf("The event handler is not a function.");
  }
  if (callFunction(handler, target, event) === false) { cancel(state); }
}
// The other platform scripts' targets keep their handlers here too
// (abort.js's signals, blob.js's readers), and fire their events through
// this dispatch (a read's progress).
platformShared.eventHandlerOf = handlerOf;
platformShared.setEventHandler = setHandler;
platformShared.trustedEvent = (name, type, init) => trustedEvent(
    name, type, init, name === 'ProgressEvent' ? progressFields(init) : null);
platformShared.dispatchTrusted = (target, event) => dispatch(target, event);
// An implementation table of on<type> accessors and `members` (copied as
// they are: accessors stay accessors).
const withHandlers = (names, members) => {
  const table = {};
  for (let i = 0; i < names.length; ++i) {
    const type = names[i];
    defineProperty(table, 'on' + type, {
      get() { return handlerOf(this, type); },
      set(value) { setHandler(this, type, value); },
      enumerable: true, configurable: true,
    });
  }
  const keys = objectKeys(members);
  for (let i = 0; i < keys.length; ++i) {
    defineProperty(table, keys[i], getOwnPropertyDescriptor(members, keys[i]));
  }
  return table;
};

// "Report the exception": an ErrorEvent at the global; true when the
// scope handled it (its default prevented), else its Worker hears it.
natives.setExceptionReporter((error, message, filename, lineno, colno) => {
  const fields = errorFields({__proto__: null, message, filename, lineno, colno, error});
  return !dispatch(global, trustedEvent('ErrorEvent', 'error', {__proto__: null, cancelable: true}, fields));
});

// --- The scope's navigator and location -----------------------------------------
const navigatorObject = platformObject('WorkerNavigator');
let languages;
implement('WorkerNavigator', {
  get userAgent() { return natives.userAgent(); },
  get language() { const list = natives.languages(); return list.length ? list[0] : ''; },
  get languages() {
    if (languages === undefined) { languages = freeze(natives.languages()); }
    return languages;
  },
  get hardwareConcurrency() { return natives.hardwareConcurrency(); },
  get deviceMemory() { return natives.deviceMemory(); },
});
const locationObject = platformObject('WorkerLocation');
const parts = natives.locationParts;
const locationTable = {};
const kLocationParts = ['href', 'origin', 'protocol', 'host', 'hostname', 'port', 'pathname',
                        'search', 'hash'];
for (let i = 0; i < kLocationParts.length; ++i) {
  const value = parts[kLocationParts[i]];
  defineProperty(locationTable, kLocationParts[i], {get() { return value; }, configurable: true});
}
implement('WorkerLocation', locationTable);

// --- fetch() ----------------------------------------------------------------------
// Headers, Request and Response are fetch.js's (run before this, in this
// script), over the worker's URLs; a body is text, a buffer or a
// URLSearchParams, urlencoded, or a Blob (blob.js's, run after this); its
// signals are abort.js's. A FormData (form_data.js's) is read from a body,
// but a worker sends none (a TypeError, not its text).
const jsonStringifyOf = JSON.stringify;
// The list's text, or null for an object that is none (its glue's brand
// check refuses it).
const searchParamsToString = uncurry(global.URLSearchParams.prototype.toString);
function searchParamsText(value) {
  if (!isObject(value)) { return null; }
  try { return searchParamsToString(value); } catch (e) { return null; }
}
// form_data.js's (run after this script, so looked up at the call).
const makeFormData = entries => platformShared.makeFormData(entries);
const fetchTables = fetchImplementations({
  __proto__: null,
  makeFormData,
  prototypeOf: name => prototypes[name],
  brand,
  resolve: url => natives.resolve(url),
  origin: () => natives.origin,
  extractBody: body => {
    const blobBytes = platformShared.blobBytes(body);
    if (blobBytes !== null) {
      return {__proto__: null, body: blobBytes, type: platformShared.blobType(body), bytes: true};
    }
    if (platformShared.formDataList && platformShared.formDataList(body) !== null) {
      throw new TypeErrorOf("Failed to execute 'fetch': a worker's request body cannot be a FormData.");
    }
    const searchText = searchParamsText(body);
    if (searchText !== null) {
      return {__proto__: null, body: searchText, type: 'application/x-www-form-urlencoded;charset=UTF-8',
              bytes: false};
    }
    return body instanceof ArrayBufferOf || arrayBufferIsView(body)
        ? {__proto__: null, body: bufferToBytes(body), type: '', bytes: true}
        : {__proto__: null, body: StringOf(body), type: '', bytes: false};
  },
  isAbortSignal: value => platformShared.isAbortSignal(value),
  signalFollowing: signal => platformShared.signalFollowing(signal),
  signalAborted: signal => platformShared.signalState(signal) === 1,
  signalReason: signal => platformShared.signalReason(signal),
  followAbort: (signal, follower) => platformShared.followAbort(signal, follower),
  newAbortController: () => platformShared.newAbortController(),
  makeBlob: (bytes, type) => platformShared.makeBlob(bytes, type),
  jsonStringify: value => callFunction(jsonStringifyOf, undefined, value),
});
implement('Headers', fetchTables.Headers);
implement('Request', fetchTables.Request);
implement('Response', fetchTables.Response);
for (let i = 0; i < kStreamInterfaces.length; ++i) {
  implement(kStreamInterfaces[i], fetchTables[kStreamInterfaces[i]]);
}
// The worker's requests go out through its document's frame, as the
// document's own loads do; the answer's body streams in as it arrives.
function fetch(input, init) {
  return new PromiseOf((resolve, reject) => {
    const request = fetchRequest(input, init, reject);
    if (!request) { return; }
    if (request.body.bytes || request.body.fromStream) {
      reject(new TypeErrorOf("Failed to execute 'fetch': a worker's request body is text."));
      return;
    }
    const record = headersRecordOf(request.headers);
    const names = objectKeys(record);
    const list = [];
    for (let i = 0; i < names.length; ++i) { append(list, names[i]); append(list, record[names[i]]); }
    const method = request.method;
    const body = request.body.none ? '' : request.body.text;
    // Its signal's abort rejects it with the signal's reason; the answer
    // that comes after is dropped.
    const signal = request.signal;
    if (signal !== null && platformShared.signalState(signal) === 1) {
      reject(platformShared.signalReason(signal));
      return;
    }
    // After the answer, its body errors with the signal's reason; the
    // script's cancel of the body, or the abort, ends the load.
    let settled = false, sink = null, id = 0;
    const stop = () => { sink = null; if (id) { natives.cancelFetch(id); id = 0; } };
    const unfollow = signal === null ? null : platformShared.followAbort(signal, reason => {
      if (sink !== null) { sink.error(reason); stop(); return; }
      if (!settled) { settled = true; stop(); reject(reason); }
    });
    request.body.used = !request.body.none;
    // The answer comes with its headers; its body's chunks go into its
    // stream as they arrive (`sink`), within the network's bound on a body.
    try {
      id = natives.fetch(request.url, method, list, body, (kind, a, b, c) => {
        if (kind === 'response') {
          if (settled) { return; }
          settled = true;
          const outcome = redirectOutcome(request.redirect, a, request.url);
          if (outcome !== null) {
            if (unfollow !== null) { unfollow(); }
            stop();
            if (outcome.error) { reject(outcome.error); } else { resolve(outcome.response); }
            return;
          }
          // A name the answer gives twice has its values combined.
          const answer = objectCreate(null);
          for (let i = 0; i + 1 < c.length; i += 2) {
            const name = stringToLowerCase(c[i]);
            answer[name] = answer[name] === undefined ? c[i + 1] : answer[name] + ', ' + c[i + 1];
          }
          if (arrayIncludes(kNullBodyStatus, a) || method === 'HEAD') {
            if (unfollow !== null) { unfollow(); }
            resolve(networkResponse(b, a, answer, '', true, b !== request.url));
            return;
          }
          const made = networkStreamResponse(b, a, answer, stop, b !== request.url);
          sink = made.sink;
          resolve(made.response);
        } else if (kind === 'data') {
          if (sink !== null) { sink.push(a); }
        } else if (kind === 'complete') {
          id = 0;
          if (unfollow !== null) { unfollow(); }
          if (sink !== null) {
            if (a === null) { sink.close(); } else { sink.error(new TypeErrorOf(a)); }
            sink = null;
          } else if (!settled) {
            settled = true;
            reject(new TypeErrorOf(a === null ? 'Failed to fetch' : a));
          }
        }
      }, request.redirect);
    } catch (e) {
      reject(e);
    }
  });
}

// --- Timers -----------------------------------------------------------------------
// setTimeout and setInterval (a function, or a string compiled in the
// scope's global), cleared by id. The thread runs each when its delay has
// passed; nested ones wait at least 4 ms, as in a window.
const timers = new MapOf();
let timerCount = 0;
let nextTimerId = 1;
const globalEval = global.eval;
let timerNesting = 0;
const kMaxTimers = 10000;
function startTimer(handler, delay, args, repeat) {
  if (timerCount >= kMaxTimers) {
    throw domError('QuotaExceededError', 'A worker keeps at most ' + kMaxTimers + ' timers.');
  }
  const id = nextTimerId++;
  let ms = delay > 0 ? delay : 0;
  if (timerNesting >= 5 && ms < 4) { ms = 4; }
  const callback = typeof handler === 'function' ? handler : StringOf(handler);
  mapSet(timers, id, {__proto__: null, callback, args, repeat, ms, nesting: timerNesting + 1});
  ++timerCount;
  natives.startTimer(id, ms);
  return id;
}
natives.keepTimers(id => {
  const timer = mapGet(timers, id);
  if (!timer) { return; }
  if (!timer.repeat) { mapDelete(timers, id); --timerCount; }
  const saved = timerNesting;
  timerNesting = timer.nesting;
  try {
    if (typeof timer.callback === 'function') {
      ReflectApply(timer.callback, global, timer.args);
    } else {
      callFunction(globalEval, undefined, timer.callback);
    }
  } catch (e) {
    natives.reportException(e);
  } finally {
    timerNesting = saved;
  }
  if (timer.repeat && mapHas(timers, id)) {
    if (timer.nesting >= 5 && timer.ms < 4) { timer.ms = 4; }
    ++timer.nesting;
    natives.startTimer(id, timer.ms);
  }
});
const clearTimer = id => { if (mapDelete(timers, id)) { --timerCount; } };

// --- The global scopes --------------------------------------------------------------
// btoa and atob are base64.js's, which runs before this file in its scope.
const btoaOf = btoa, atobOf = atob, structuredCloneOf = natives.structuredClone;
implement('WorkerGlobalScope', withHandlers(['error'], {
  get self() { return global; },
  get location() { return locationObject; },
  get navigator() { return navigatorObject; },
  get crypto() { return natives.crypto(); },
  get origin() { return natives.origin; },
  get isSecureContext() { return natives.isSecureContext; },
  btoa(data) { return callFunction(btoaOf, global, data); },
  atob(data) { return callFunction(atobOf, global, data); },
  setTimeout(handler, timeout, ...args) { return startTimer(handler, timeout, args, false); },
  setInterval(handler, timeout, ...args) { return startTimer(handler, timeout, args, true); },
  clearTimeout(id) { clearTimer(id); },
  clearInterval(id) { clearTimer(id); },
  structuredClone(value, options) { return callFunction(structuredCloneOf, global, value, options); },
  fetch,
  importScripts(...urls) { natives.importScripts(urls); },
  queueMicrotask(callback) { natives.queueMicrotask(callback); },
  reportError(e) { natives.reportException(e); },
}));
const closeScope = () => { natives.close(); };
if (kind === 'shared') {
  // A shared worker: a port per connected document, heard from "connect".
  const ports = new MapOf();
  implement('SharedWorkerGlobalScope', withHandlers(['connect'], {
    get name() { return natives.workerName; },
    close: closeScope,
  }));
  // Each connection's port is message_port.js's, whose messages (held by
  // its glue) go to that connection's document.
  natives.keepConnect(connection => {
    const made = platformShared.workerPort({
      __proto__: null,
      post(message) { natives.postHeldToPort(connection, message); },
      close() { mapDelete(ports, connection); },
    });
    mapSet(ports, connection, made);
    dispatch(global, trustedEvent('MessageEvent', 'connect', kNoInit,
                                  messageFields({__proto__: null, data: ''}, made.port, [made.port])));
  });
  natives.keep((data, connection, failed) => {
    const made = mapGet(ports, connection);
    if (made) { made.receive(data, failed); }
  });
} else {
  const post = (message, transfer) => { natives.post(message, transfer); };
  if (kind === 'service') {
    // Its registration: its scope (it has no clients; its postMessage
    // reaches every document of the registration).
    const registration = platformObject('ServiceWorkerRegistration');
    const scope = natives.workerName;
    implement('ServiceWorkerRegistration', {get scope() { return scope; }});
    implement('ServiceWorkerGlobalScope', withHandlers(['message'], {
      get registration() { return registration; },
      postMessage: post,
      close: closeScope,
    }));
  } else {
    implement('DedicatedWorkerGlobalScope', withHandlers(['message', 'messageerror'], {
      postMessage: post,
      close: closeScope,
    }));
  }
  // A message the scope could not read is a messageerror, of no data.
  natives.keep((data, connection, failed, ports) => {
    dispatch(global, trustedEvent('MessageEvent', failed ? 'messageerror' : 'message', kNoInit,
                                  messageFields({__proto__: null, data}, null, ports)));
  });
}

// The host of message_port.js, which runs after this file: the worker's
// MessageChannel and MessagePort are the window's.
const portHost = freeze({
  __proto__: null,
  EventTarget: global.EventTarget,
  MessagePortPrototype: prototypes.MessagePort,
  MessageChannelPrototype: prototypes.MessageChannel,
  implementOnUse: (names, build) => callFunction(implementOnUse, natives, names, build),
  implement: (name, table) => callFunction(implementNow, natives, name, table),
  brand,
  messageEvent: (type, data, ports) => trustedEvent('MessageEvent', type, kNoInit,
                                                    messageFields({__proto__: null, data}, null, ports)),
  dispatch,
  later: f => { startTimer(f, 0, [], false); },
});
