// The scope's listeners, over the natives below: a dedicated worker's
// messages, a shared worker's connections.
const listeners = {__proto__: null, message: [], connect: []};
defineProperty(global, 'self', {value: global, enumerable: true});
defineProperty(global, 'addEventListener', {value(type, callback) {
  const list = listeners[StringOf(type)];
  if (list && typeof callback === 'function' && !arrayIncludes(list, callback)) {
    append(list, callback);
  }
}, writable: true, configurable: true});
defineProperty(global, 'removeEventListener', {value(type, callback) {
  const list = listeners[StringOf(type)];
  const index = list ? arrayIndexOf(list, callback) : -1;
  if (index >= 0) { removeAt(list, index); }
}, writable: true, configurable: true});
// `handler` (the on<type> property) first, then the listeners, each on a
// copy: a listener may remove itself or others.
function fire(target, handler, list, event) {
  const all = typeof handler === 'function' ? [handler] : [];
  for (let i = 0; i < list.length; ++i) { append(all, list[i]); }
  for (let i = 0; i < all.length; ++i) {
    try { callFunction(all[i], target, event); } catch (e) { natives.reportError(StringOf(e)); }
  }
}
// The scope's event handler property, there from the start (so a strict
// script can set it).
defineProperty(global, natives.sharedWorker ? 'onconnect' : 'onmessage',
               {value: null, writable: true, enumerable: true, configurable: true});
if (natives.sharedWorker) {
  // A shared worker: a port per connected document, heard from "connect".
  const ports = new MapOf();
  class MessagePort {
    #connection;
    #listeners = [];
    #onmessage = null;
    constructor(key, connection) {
      if (key !== ports) { throw new TypeErrorOf('Illegal constructor'); }
      this.#connection = connection;
    }
    get onmessage() { return this.#onmessage; }
    set onmessage(value) { this.#onmessage = typeof value === 'function' ? value : null; }
    postMessage(message) { natives.postToPort(this.#connection, message); }
    start() {}
    close() { mapDelete(ports, this.#connection); }
    addEventListener(type, callback) {
      if (StringOf(type) === 'message' && typeof callback === 'function' &&
          !arrayIncludes(this.#listeners, callback)) {
        append(this.#listeners, callback);
      }
    }
    removeEventListener(type, callback) {
      const index = arrayIndexOf(this.#listeners, callback);
      if (index >= 0) { removeAt(this.#listeners, index); }
    }
    deliver(data) {
      fire(this, this.#onmessage, this.#listeners, makeEvent('message', this, {data}));
    }
  }
  const deliver = MessagePort.prototype.deliver;
  delete MessagePort.prototype.deliver;
  defineProperty(global, 'MessagePort', {value: MessagePort, writable: true, configurable: true});
  defineProperty(global, 'name', {value: natives.workerName, writable: true, enumerable: true,
                                  configurable: true});
  natives.keepConnect(connection => {
    const port = new MessagePort(ports, connection);
    mapSet(ports, connection, port);
    fire(global, global.onconnect, listeners.connect,
         makeEvent('connect', global, {data: '', ports: freeze([port]), source: port}));
  });
  natives.keep((data, connection) => {
    const port = mapGet(ports, connection);
    if (port) { callFunction(deliver, port, data); }
  });
} else {
  natives.keep(data => {
    fire(global, global.onmessage, listeners.message, makeEvent('message', global, {data}));
  });
}
if (natives.serviceWorker) {
  // A service worker's registration: its scope (it has no clients; its
  // postMessage reaches every document of the registration).
  const registrationScope = natives.workerName;
  let registrationMade = false;
  class ServiceWorkerRegistration {
    constructor() {
      if (registrationMade) { throw new TypeErrorOf('Illegal constructor'); }
      registrationMade = true;
    }
    get scope() { return registrationScope; }
  }
  const registration = new ServiceWorkerRegistration();
  defineProperty(global, 'ServiceWorkerRegistration',
                 {value: ServiceWorkerRegistration, writable: true, configurable: true});
  defineProperty(global, 'registration', {value: registration, enumerable: true, configurable: true});
}

// fetch(): the worker's requests go out through its document's frame, as
// the document's own loads do; the answer is read whole, into a Response
// whose body reads once. (A worker has no Request, FormData or Blob of its
// own: a body is text.)
const kNullBodyStatus = [101, 103, 204, 205, 304];
const responseState = new WeakMapOf();
const headersState = new WeakMapOf();
function headersOf(self) {
  const list = self !== null && typeof self === 'object' ? weakMapGet(headersState, self) : undefined;
  if (list === undefined) { throw new TypeErrorOf('Illegal invocation'); }
  return list;
}
class Headers {
  constructor() { throw new TypeErrorOf('Illegal constructor'); }
  get(name) {
    const list = headersOf(this);
    name = stringToLowerCase(StringOf(name));
    let found = null;
    for (let i = 0; i + 1 < list.length; i += 2) {
      if (list[i] === name) { found = found === null ? list[i + 1] : found + ', ' + list[i + 1]; }
    }
    return found;
  }
  has(name) { return this.get(name) !== null; }
  forEach(callback, self = undefined) {
    const list = headersOf(this);
    for (let i = 0; i + 1 < list.length; i += 2) { callFunction(callback, self, list[i + 1], list[i], this); }
  }
}
function newHeaders(list) {
  const headers = objectCreate(Headers.prototype);
  weakMapSet(headersState, headers, list);
  return headers;
}
function stateOfResponse(self) {
  const state = self !== null && typeof self === 'object' ? weakMapGet(responseState, self) : undefined;
  if (state === undefined) { throw new TypeErrorOf('Illegal invocation'); }
  return state;
}
function consume(self) {
  const state = stateOfResponse(self);
  if (state.used) { return promiseReject(new TypeErrorOf('The body has already been read.')); }
  state.used = true;
  return promiseResolve(state);
}
class Response {
  constructor() { throw new TypeErrorOf('Illegal constructor'); }
  get status() { return stateOfResponse(this).status; }
  get ok() { const status = stateOfResponse(this).status; return status >= 200 && status < 300; }
  get url() { return stateOfResponse(this).url; }
  get type() { return stateOfResponse(this).type; }
  get headers() { return stateOfResponse(this).headers; }
  get bodyUsed() { return stateOfResponse(this).used; }
  text() { return promiseThen(consume(this), state => state.text); }
  json() { return promiseThen(consume(this), state => jsonParse(state.text)); }
  arrayBuffer() {
    return promiseThen(consume(this), state => {
      const bytes = new Uint8ArrayOf(state.bytes.length);
      for (let i = 0; i < state.bytes.length; ++i) { bytes[i] = stringCharCodeAt(state.bytes, i); }
      return typedArrayBuffer(bytes);
    });
  }
}
// A body is sent as UTF-8 text; a buffer is refused rather than sent
// as something else.
function bodyTextOf(body) {
  if (body === undefined || body === null) { return ''; }
  if (body instanceof ArrayBufferOf || arrayBufferIsView(body)) {
    throw new TypeErrorOf("Failed to execute 'fetch': a worker's request body is text.");
  }
  return StringOf(body);
}
function headerList(init) {
  const list = [];
  if (init === undefined || init === null) { return list; }
  if (weakMapHas(headersState, init)) {
    const own = headersOf(init);
    for (let i = 0; i < own.length; ++i) { append(list, own[i]); }
    return list;
  }
  if (isArray(init)) {
    for (let i = 0; i < init.length; ++i) {
      const pair = init[i];
      if (!isArray(pair) || pair.length !== 2) { throw new TypeErrorOf("Failed to execute 'fetch': a header is a pair of a name and a value."); }
      append(list, StringOf(pair[0])); append(list, StringOf(pair[1]));
    }
    return list;
  }
  const names = objectKeys(init);
  for (let i = 0; i < names.length; ++i) { append(list, names[i]); append(list, StringOf(init[names[i]])); }
  return list;
}
defineProperty(global, 'Headers', {value: Headers, writable: true, configurable: true});
defineProperty(global, 'Response', {value: Response, writable: true, configurable: true});
defineProperty(global, 'fetch', {value: function fetch(input, init = undefined) {
  try {
    const options = init === undefined || init === null ? {} : init;
    const method = options.method === undefined ? 'GET' : StringOf(options.method);
    const body = bodyTextOf(options.body);
    const headers = headerList(options.headers);
    const url = StringOf(input);
    return new PromiseOf((resolve, reject) => {
      natives.fetch(url, method, headers, body, (status, finalUrl, list, text, bytes, error) => {
        if (error !== null) { reject(new TypeErrorOf(error)); return; }
        const response = objectCreate(Response.prototype);
        const nullBody = arrayIncludes(kNullBodyStatus, status) || stringToUpperCase(method) === 'HEAD';
        weakMapSet(responseState, response, {
          __proto__: null, status, url: finalUrl, headers: newHeaders(list), used: false,
          text: nullBody ? '' : text, bytes: nullBody ? '' : bytes, type: 'basic',
        });
        resolve(response);
      });
    });
  } catch (e) {
    return promiseReject(e);
  }
}, writable: true, configurable: true});

// Timers: setTimeout and setInterval (a function, or a string compiled in
// the scope's global), cleared by id. The thread runs each when its delay
// has passed; nested ones wait at least 4 ms, as in a window.
const timers = new MapOf();
let timerCount = 0;
let nextTimerId = 1;
const globalEval = global.eval;
let timerNesting = 0;
const kMaxTimers = 10000;
function startTimer(handler, delay, args, repeat) {
  if (timerCount >= kMaxTimers) {
    throw new DOMExceptionOf('A worker keeps at most ' + kMaxTimers + ' timers.', 'QuotaExceededError');
  }
  const id = nextTimerId++;
  let ms = NumberOf(delay);
  ms = ms === ms && ms > 0 ? (ms > 2147483647 ? 0 : ms) : 0;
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
    natives.reportError(StringOf(e));
  } finally {
    timerNesting = saved;
  }
  if (timer.repeat && mapHas(timers, id)) {
    if (timer.nesting >= 5 && timer.ms < 4) { timer.ms = 4; }
    ++timer.nesting;
    natives.startTimer(id, timer.ms);
  }
});
const clearTimer = id => { if (mapDelete(timers, NumberOf(id))) { --timerCount; } };
defineProperty(global, 'setTimeout', {value: function setTimeout(handler, delay = 0, ...args) {
  return startTimer(handler, delay, args, false);
}, writable: true, configurable: true, enumerable: true});
defineProperty(global, 'setInterval', {value: function setInterval(handler, delay = 0, ...args) {
  return startTimer(handler, delay, args, true);
}, writable: true, configurable: true, enumerable: true});
defineProperty(global, 'clearTimeout', {value: function clearTimeout(id) { clearTimer(id); },
                                        writable: true, configurable: true, enumerable: true});
defineProperty(global, 'clearInterval', {value: function clearInterval(id) { clearTimer(id); },
                                         writable: true, configurable: true, enumerable: true});
