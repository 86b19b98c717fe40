// The scope's message listeners, over the natives below.
const listeners = [];
defineProperty(global, 'self', {value: global, enumerable: true});
defineProperty(global, 'addEventListener', {value(type, callback) {
  if (type === 'message' && typeof callback === 'function' && !arrayIncludes(listeners, callback)) {
    append(listeners, callback);
  }
}, writable: true, configurable: true});
defineProperty(global, 'removeEventListener', {value(type, callback) {
  const index = arrayIndexOf(listeners, callback);
  if (index >= 0) { removeAt(listeners, index); }
}, writable: true, configurable: true});
natives.keep(data => {
  const event = makeEvent('message', global, {data});
  // A copy, by index: a listener may remove itself or others.
  const all = typeof global.onmessage === 'function' ? [global.onmessage] : [];
  for (let i = 0; i < listeners.length; ++i) { append(all, listeners[i]); }
  for (let i = 0; i < all.length; ++i) {
    try { callFunction(all[i], global, event); } catch (e) { natives.reportError(StringOf(e)); }
  }
});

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
