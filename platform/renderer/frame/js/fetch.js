// Headers, Request and Response (idl/fetch.idl), one implementation for a
// window (network.js runs after it, in one script) and a worker
// (worker_scope.js runs after it). What differs between the two scopes
// comes from fetchImplementations' `scope`, which the script after this
// one hands over before any of the classes is used.
const kStatusTexts = {__proto__: null, 200: 'OK', 201: 'Created', 202: 'Accepted', 204: 'No Content',
                      301: 'Moved Permanently', 302: 'Found', 304: 'Not Modified',
                      400: 'Bad Request', 401: 'Unauthorized', 403: 'Forbidden',
                      404: 'Not Found', 405: 'Method Not Allowed', 500: 'Internal Server Error',
                      502: 'Bad Gateway', 503: 'Service Unavailable'};
function normalizeMethod(method) {
  const upper = stringToUpperCase(method);
  return arrayIncludes(['DELETE', 'GET', 'HEAD', 'OPTIONS', 'POST', 'PUT'], upper) ? upper : method;
}
// A body's record (see network.js's extractBody) has no prototype; a
// promise of one, while a picked file is read, has one.
const isPending = extracted => getPrototypeOf(extracted) !== null;
// scheme://host of a URL that has a path.
function originOf(url) {
  const slashes = stringIndexOf(url, '//');
  const path = slashes < 0 ? -1 : stringIndexOf(url, '/', slashes + 2);
  return path < 0 ? url : stringSlice(url, 0, path);
}
// A request body's record for the network, from a Request's body state: a
// promise of it while a picked file is read.
function stateBody(state) {
  if (state.fromStream) { return readAllOf(state.stream); }
  if (state.pending) { return state.pending; }
  return {__proto__: null, body: state.text, type: '', bytes: state.bytes};
}
const kNoBody = freeze({__proto__: null, body: '', type: '', bytes: false});
// fetch()'s request: a new Request of `input` and `init` (the glue
// converted both), as the Fetch standard makes it; its parts, or null once
// `reject` has the refusal.
function fetchRequest(input, init, reject) {
  try {
    return requestParts(new RequestImpl(input, init));
  } catch (e) {
    reject(e);
    return null;
  }
}

// A header list as the Fetch standard keeps it: names are tokens, compared
// without case; values are byte strings (the glue converted them) without
// NUL or line breaks, their surrounding white space trimmed; a name given
// twice combines its values with ", ". Read back sorted by name.
const kHeaderName = /^[!#$%&'*+\-.^_`|~0-9A-Za-z]+$/, kHeaderValueBad = /[\0\r\n]/;
// A header list's guard: what its owner may change of it.
const kGuardNone = 0, kGuardRequest = 1, kGuardNoCors = 2, kGuardResponse = 3, kGuardImmutable = 4;
// The request headers a page never sets (the browser's own), and the
// response headers a page's Response never holds.
const kForbiddenRequestHeaders = [
  'accept-charset', 'accept-encoding', 'access-control-request-headers',
  'access-control-request-method', 'connection', 'content-length', 'cookie', 'cookie2', 'date',
  'dnt', 'expect', 'host', 'keep-alive', 'origin', 'referer', 'set-cookie', 'te', 'trailer',
  'transfer-encoding', 'upgrade', 'via'];
const kMethodOverrideHeaders = ['x-http-method', 'x-http-method-override', 'x-method-override'];
const kForbiddenMethods = ['CONNECT', 'TRACE', 'TRACK'];
const kForbiddenResponseHeaders = ['set-cookie', 'set-cookie2'];
// The headers a no-cors request may carry (with the values CORS allows).
const kNoCorsSafeHeaders = ['accept', 'accept-language', 'content-language', 'content-type'];
const kSimpleContentTypes = ['application/x-www-form-urlencoded', 'multipart/form-data', 'text/plain'];
const kMaxSafelistedValue = 128;
function headerName(name, method) {
  if (!regExpTest(kHeaderName, name)) {
    throw new TypeErrorOf("Failed to execute '" + method + "' on 'Headers': Invalid name");
  }
  return stringToLowerCase(name);
}
function headerValue(value, method) {
  value = trimHeaderWhitespace(value);
  if (regExpTest(kHeaderValueBad, value)) {
    throw new TypeErrorOf("Failed to execute '" + method + "' on 'Headers': Invalid value");
  }
  return value;
}
function isForbiddenRequestHeader(name, value) {
  if (arrayIncludes(kForbiddenRequestHeaders, name) || stringStartsWith(name, 'proxy-') ||
      stringStartsWith(name, 'sec-')) {
    return true;
  }
  if (!arrayIncludes(kMethodOverrideHeaders, name)) { return false; }
  // One of its comma-separated methods is forbidden.
  let from = 0;
  while (from <= value.length) {
    let to = stringIndexOf(value, ',', from);
    if (to < 0) { to = value.length; }
    if (arrayIncludes(kForbiddenMethods, stringToUpperCase(trimHeaderWhitespace(stringSlice(value, from, to))))) {
      return true;
    }
    from = to + 1;
  }
  return false;
}
function isNoCorsSafe(name, value) {
  if (!arrayIncludes(kNoCorsSafeHeaders, name) || value.length > kMaxSafelistedValue) { return false; }
  if (name !== 'content-type') { return true; }
  const semicolon = stringIndexOf(value, ';');
  const essence = stringToLowerCase(trimHeaderWhitespace(semicolon < 0 ? value : stringSlice(value, 0, semicolon)));
  return arrayIncludes(kSimpleContentTypes, essence);
}
let copyHeaders, headerOf, setHeader, headersRecordOf, guardHeaders, newHeaders, fillHeaders, appendHeader,
    refillHeaders;
class HeadersImpl {
  #map = new MapOf();
  // Set-Cookie's values one by one (the map holds them combined).
  #setCookies = [];
  #guard = kGuardNone;
  // The sorted and combined pairs until the list next changes: an
  // iteration reads one at each step.
  #sorted = null;
  // `pairs`: the glue's array of [name, value] arrays (from pairs or a
  // record), each checked to be a pair.
  #fill(pairs) {
    for (let i = 0; i < pairs.length; ++i) {
      if (pairs[i].length !== 2) {
        throw new TypeErrorOf("Failed to construct 'Headers': Invalid value");
      }
      this.#append(pairs[i][0], pairs[i][1], 'constructor');
    }
  }
  #append(name, value, method) {
    name = headerName(name, method);
    value = headerValue(value, method);
    const old = mapGet(this.#map, name);
    const combined = old === undefined ? value : old + ', ' + value;
    if (!this.#allows(name, value, method) ||
        (this.#guard === kGuardNoCors && !isNoCorsSafe(name, combined))) {
      return;
    }
    mapSet(this.#map, name, combined);
    if (name === 'set-cookie') { append(this.#setCookies, value); }
    this.#sorted = null;
  }
  // Whether the guard lets `name` be changed: a list that is the
  // browser's own is a TypeError; a name its owner may not hold is passed
  // over.
  #allows(name, value, method) {
    if (this.#guard === kGuardImmutable) {
      throw new TypeErrorOf("Failed to execute '" + method + "' on 'Headers': Headers are immutable");
    }
    if ((this.#guard === kGuardRequest || this.#guard === kGuardNoCors) &&
        isForbiddenRequestHeader(name, value)) {
      return false;
    }
    return this.#guard !== kGuardResponse || !arrayIncludes(kForbiddenResponseHeaders, name);
  }
  static {
    // The platform's own reads and writes of a header list (the page may
    // replace the methods on the prototype).
    newHeaders = guard => { const headers = new HeadersImpl(); headers.#guard = guard; return headers; };
    copyHeaders = (from, guard = from.#guard) => {
      const copy = newHeaders(guard);
      mapForEach(from.#map, (value, name) => { mapSet(copy.#map, name, value); });
      for (let i = 0; i < from.#setCookies.length; ++i) { append(copy.#setCookies, from.#setCookies[i]); }
      return copy;
    };
    headerOf = (headers, name) => { const value = mapGet(headers.#map, name); return value === undefined ? null : value; };
    // A value the platform sets (a body's type), past the guard.
    setHeader = (headers, name, value) => { mapSet(headers.#map, name, value); headers.#sorted = null; };
    headersRecordOf = headers => {
      const record = objectCreate(null);
      mapForEach(headers.#map, (value, name) => { record[name] = value; });
      return record;
    };
    guardHeaders = (headers, guard) => { headers.#guard = guard; };
    fillHeaders = (headers, pairs) => { headers.#fill(pairs); };
    // Through the list's guard, as the page's append() goes.
    appendHeader = (headers, name, value) => { headers.#append(name, value, 'append'); };
    // Each of `from`'s headers appended to `to` through `to`'s guard.
    refillHeaders = (to, from) => {
      mapForEach(from.#map, (value, name) => { if (name !== 'set-cookie') { to.#append(name, value, 'append'); } });
      for (let i = 0; i < from.#setCookies.length; ++i) { to.#append('set-cookie', from.#setCookies[i], 'append'); }
    };
  }
  append(name, value) { this.#append(name, value, 'append'); }
  set(name, value) {
    name = headerName(name, 'set');
    value = headerValue(value, 'set');
    if (!this.#allows(name, value, 'set') ||
        (this.#guard === kGuardNoCors && !isNoCorsSafe(name, value))) {
      return;
    }
    mapSet(this.#map, name, value);
    if (name === 'set-cookie') { this.#setCookies = [value]; }
    this.#sorted = null;
  }
  delete(name) {
    name = headerName(name, 'delete');
    if (!this.#allows(name, '', 'delete') ||
        (this.#guard === kGuardNoCors && !isNoCorsSafe(name, 'text/plain'))) {
      return;
    }
    if (!mapHas(this.#map, name)) { return; }
    mapDelete(this.#map, name);
    if (name === 'set-cookie') { this.#setCookies = []; }
    this.#sorted = null;
  }
  getSetCookie() { return copyList(this.#setCookies); }
  get(name) { const value = mapGet(this.#map, headerName(name, 'get')); return value === undefined ? null : value; }
  has(name) { return mapHas(this.#map, headerName(name, 'has')); }
  // The pair iterator's (and forEach's) pair at `index` of the list as it
  // is now, sorted and combined; undefined past the end.
  iterable(index) {
    if (this.#sorted === null) { this.#sorted = this.#sortAndCombine(); }
    return index < this.#sorted.length ? this.#sorted[index] : undefined;
  }
  #sortAndCombine() {
    const names = [];
    mapForEach(this.#map, (value, name) => { append(names, name); });
    arraySort(names);
    const pairs = [];
    for (let i = 0; i < names.length; ++i) {
      // Set-Cookie's values are not combined: each is a pair of its own.
      if (names[i] === 'set-cookie') {
        for (let j = 0; j < this.#setCookies.length; ++j) { append(pairs, [names[i], this.#setCookies[j]]); }
      } else {
        append(pairs, [names[i], mapGet(this.#map, names[i])]);
      }
    }
    return pairs;
  }
}
// An object a page gets: one of the classes' (its state in their private
// fields), branded and given the interface's prototype (`newTarget`'s for
// a page's subclass), whose members call the classes' (the arguments
// converted by the glue).
function asPlatformObject(object, name, newTarget = undefined) {
  const proto = newTarget === undefined ? undefined : newTarget.prototype;
  setPrototypeOf(object, proto !== null && typeof proto === 'object' ? proto : fetchScope.prototypeOf(name));
  fetchScope.brand(name, object);
  return object;
}
const headersObject = headers => asPlatformObject(headers, 'Headers');
// A member of a dictionary the glue made: its own value (never one a page
// put on Object.prototype), undefined when it was not given.
const own = (init, name) => {
  const descriptor = getOwnPropertyDescriptor(init, name);
  return descriptor === undefined ? undefined : descriptor.value;
};

// The body of a Request or a Response: read once, as text, JSON, bytes or
// a Blob, or through its stream. `state`: {text, bytes, type, used,
// pending, stream, fromStream}: `text` a string of bytes when `bytes`,
// else text; `pending` a promise of the state's fields while a picked file
// is read; `stream` the record of its stream once the page has it, or of
// the page's own stream the body is (`fromStream`).
function bodyState(extracted) {
  const state = {__proto__: null, text: '', bytes: false, type: '', used: false, pending: null, none: true,
                 stream: null, fromStream: false, network: false};
  if (extracted === null) { return state; }
  state.none = false;
  if (isPending(extracted)) {
    state.pending = extracted;
    return state;
  }
  if (extracted.stream !== undefined) {
    state.stream = extracted.stream;
    state.fromStream = true;
    return state;
  }
  state.text = extracted.body;
  state.bytes = extracted.bytes;
  state.type = extracted.type;
  return state;
}
// (Text is read as its UTF-8 would decode: a leading BOM dropped.)
const asText = state => state.bytes ? decodeUtf8Bytes(state.text)
    : stringCharCodeAt(state.text, 0) === 0xfeff ? stringSlice(state.text, 1) : state.text;
const asBytes = state => state.bytes ? state.text : unescapeOf(encodeURIComponentOf(state.text));
// The state's content, read as `how`, once.
function consumeBody(state, how, owner, typeOf) {
  if (bodyUnusable(state)) {
    return promiseReject(new TypeErrorOf("Failed to execute '" + how + "' on '" + owner + "': body stream already read"));
  }
  if (state.fromStream) {
    state.pending = readAllOf(state.stream);
    state.used = true;
  } else if (!state.none) {
    takeStream(state);
  }
  const read = () => {
    if (how === 'text') { return asText(state); }
    if (how === 'json') { return jsonParse(asText(state)); }
    if (how === 'arrayBuffer') { return bytesToArrayBuffer(asBytes(state)); }
    if (how === 'bytes') { return new Uint8ArrayOf(bytesToArrayBuffer(asBytes(state))); }
    const type = typeOf();
    if (how === 'formData') { return formDataOf(asBytes(state), type === null ? '' : type); }
    return fetchScope.makeBlob(asBytes(state), type === null ? '' : stringToLowerCase(type));
  };
  return new PromiseOf((resolve, reject) => {
    const finish = () => { try { resolve(read()); } catch (e) { reject(e); } };
    if (!state.pending) { finish(); return; }
    uponPromise(state.pending, ready => {
      state.pending = null;
      state.text = ready.body;
      state.bytes = ready.bytes;
      finish();
    }, reject);
  });
}
// The Body members, one set for Request and Response, over what
// `bodyOf` and `headersOf` read of the object (the glue has checked it is
// one of `Class`'s).
function includeBody(Class, owner, bodyOf, headersOf) {
  const kReads = ['arrayBuffer', 'blob', 'bytes', 'formData', 'json', 'text'];
  for (let i = 0; i < kReads.length; ++i) {
    const how = kReads[i];
    defineProperty(Class.prototype, how, {__proto__: null, writable: true, configurable: true, value() {
      return consumeBody(bodyOf(this), how, owner, () => headerOf(headersOf(this), 'content-type'));
    }});
  }
  defineProperty(Class.prototype, 'bodyUsed', {__proto__: null, configurable: true, get() {
    const state = bodyOf(this);
    return state.used || (state.stream !== null && state.stream.disturbed);
  }});
  defineProperty(Class.prototype, 'body', {__proto__: null, configurable: true, get() {
    const state = bodyOf(this);
    return state.none ? null : readableStreamObject(bodyStream(state));
  }});
}
// A clone's body: the same bytes, or one branch of the stream each.
const copyState = state => {
  const copy = bodyState(null);
  copy.text = state.text; copy.bytes = state.bytes; copy.type = state.type;
  copy.pending = state.pending; copy.none = state.none; copy.network = state.network;
  if (state.fromStream) {
    const branches = readableTee(state.stream);
    state.stream = branches[0];
    copy.stream = branches[1];
    copy.fromStream = true;
  }
  return copy;
};
// The body moved to a new request: the input's is used from now on.
const moveState = state => {
  const moved = bodyState(null);
  moved.text = state.text; moved.bytes = state.bytes; moved.type = state.type;
  moved.pending = state.pending; moved.none = state.none;
  if (state.fromStream) {
    moved.stream = state.stream;
    moved.fromStream = true;
    state.stream = null;
    state.fromStream = false;
    state.used = true;
  } else {
    takeStream(state);
  }
  return moved;
};
// A status text is a reason phrase: tabs, spaces and visible bytes.
const kReasonPhrase = /^[\t !-~\x80-\xff]*$/;
const kNullBodyStatus = [101, 103, 204, 205, 304];
// The type a body brings, unless the page's headers name one; text is
// text/plain.
// It goes through the list's guard: a no-cors request keeps only a
// safelisted type.
function defaultContentType(headers, type, body) {
  if (headerOf(headers, 'content-type') !== null) { return; }
  if (type) { appendHeader(headers, 'content-type', type); }
  else if (typeof body === 'string') { appendHeader(headers, 'content-type', 'text/plain;charset=UTF-8'); }
}
const kRedirectStatus = [301, 302, 303, 307, 308];
let redirectOutcome;
let newResponse, initializeResponse, networkResponse, networkStreamResponse, errorResponse, redirectResponse,
    jsonResponse, opaqueRedirectResponse;
class ResponseImpl {
  #body = bodyState(null);
  #url = '';
  #status = 200;
  #statusText = '';
  #headers = newHeaders(kGuardResponse);
  #type = 'default';
  #redirected = false;
  static {
    includeBody(ResponseImpl, 'Response', response => response.#body, response => response.#headers);
    newResponse = () => new ResponseImpl();
    // "Initialize a response" from the glue's ResponseInit and a body's
    // extracted record (or null).
    initializeResponse = (response, init, extracted, body, method) => {
      const status = own(init, 'status'), statusText = own(init, 'statusText');
      if (status < 200 || status > 599) {
        throw new RangeErrorOf("Failed to execute '" + method + "' on 'Response': The status provided (" + status +
                               ') is outside the range [200, 599].');
      }
      if (!regExpTest(kReasonPhrase, statusText)) {
        throw new TypeErrorOf("Failed to execute '" + method + "' on 'Response': Invalid statusText");
      }
      response.#status = status;
      response.#statusText = statusText;
      const headers = own(init, 'headers');
      if (headers !== undefined) { fillHeaders(response.#headers, headers); }
      if (extracted !== null) {
        if (arrayIncludes(kNullBodyStatus, status)) {
          throw new TypeErrorOf("Failed to execute '" + method + "' on 'Response': Response with null body status cannot have body");
        }
        response.#body = bodyState(extracted);
        defaultContentType(response.#headers, response.#body.type, body);
      }
      return response;
    };
    // A network answer of `extracted` (a body's record).
    const answered = (url, status, headers, extracted, redirected) => {
      const response = new ResponseImpl();
      response.#url = url;
      response.#redirected = redirected === true;
      response.#status = status;
      response.#statusText = kStatusTexts[status] || '';
      const names = objectKeys(headers);
      for (let i = 0; i < names.length; ++i) { setHeader(response.#headers, names[i], headers[names[i]]); }
      guardHeaders(response.#headers, kGuardImmutable);
      response.#body = bodyState(extracted);
      response.#body.network = true;
      response.#type = 'basic';
      return responseObject(response);
    };
    networkResponse = (url, status, headers, body, bytes = false, redirected = false) =>
      answered(url, status, headers, {__proto__: null, body, type: '', bytes}, redirected);
    // A network answer whose body comes as it arrives: {response, sink},
    // the sink's push(bytes) (a string of byte-valued characters),
    // close() and error(reason) feed its byte stream; `stop()` ends the
    // load when the page cancels the stream.
    networkStreamResponse = (url, status, headers, stop, redirected = false) => {
      const s = createReadableByteStream(kNoStart, kResolvedAlgorithm, () => { stop(); return promiseResolve(undefined); });
      const response = answered(url, status, headers, {__proto__: null, stream: s}, redirected);
      const open = () => s.state === 'readable' && !s.controller.closeRequested;
      const sink = {__proto__: null,
        push(bytes) { if (open() && bytes.length > 0) { byteControllerEnqueue(s.controller, new Uint8ArrayOf(bytesToArrayBuffer(bytes))); } },
        close() { if (open()) { byteControllerClose(s.controller); } },
        error(reason) { byteControllerError(s.controller, reason); },
      };
      return {__proto__: null, response, sink};
    };
    errorResponse = () => {
      const response = new ResponseImpl();
      response.#status = 0;
      response.#type = 'error';
      guardHeaders(response.#headers, kGuardImmutable);
      return responseObject(response);
    };
    // What a fetch whose `redirect` is "manual" gets for a redirect: its
    // status, headers and body are kept from the page.
    opaqueRedirectResponse = url => {
      const response = new ResponseImpl();
      response.#url = url;
      response.#status = 0;
      response.#type = 'opaqueredirect';
      guardHeaders(response.#headers, kGuardImmutable);
      return responseObject(response);
    };
    // A fetch's answer when the browser stopped at a redirect, as its
    // `redirect` asks: null to take `status` as an answer of its own ("follow",
    // or no redirect status), an opaque redirect for "manual", a TypeError
    // for "error".
    redirectOutcome = (redirect, status, url) => {
      if (redirect === 'follow' || !arrayIncludes(kRedirectStatus, status)) { return null; }
      if (redirect === 'manual') { return {__proto__: null, response: opaqueRedirectResponse(url)}; }
      return {__proto__: null, error: new TypeErrorOf("Failed to fetch: " + url +
                                                      " redirected, and the request's redirect mode is \"error\"")};
    };
    redirectResponse = (url, status) => {
      const response = new ResponseImpl();
      response.#status = status;
      setHeader(response.#headers, 'location', url);
      guardHeaders(response.#headers, kGuardImmutable);
      return responseObject(response);
    };
    jsonResponse = (text, init) => {
      const response = initializeResponse(new ResponseImpl(), init,
          {__proto__: null, body: text, type: 'application/json', bytes: false}, text, 'json');
      return responseObject(response);
    };
  }
  get type() { return this.#type; }
  get url() { return this.#url; }
  get redirected() { return this.#redirected; }
  get status() { return this.#status; }
  get ok() { return this.#status >= 200 && this.#status < 300; }
  get statusText() { return this.#statusText; }
  get headers() { return this.#headers; }
  clone() {
    if (bodyUnusable(this.#body)) {
      throw new TypeErrorOf("Failed to execute 'clone' on 'Response': Response body is already used");
    }
    const copy = new ResponseImpl();
    copy.#url = this.#url; copy.#status = this.#status; copy.#statusText = this.#statusText;
    copy.#type = this.#type; copy.#redirected = this.#redirected;
    copy.#headers = copyHeaders(this.#headers);
    copy.#body = copyState(this.#body);
    return responseObject(copy);
  }
}
// A response's headers are an object of the page's from the start.
function responseObject(response) {
  headersObject(response.headers);
  return asPlatformObject(response, 'Response');
}

const kToken = /^[!#$%&'*+\-.^_`|~0-9A-Za-z]+$/;
const kCorsSafeMethods = ['GET', 'HEAD', 'POST'];
let requestParts;
class RequestImpl {
  #url;
  #method = 'GET';
  #headers;
  #body;
  // The signal it follows (or null), and its own signal, made when first
  // read (an AbortSignal runs web_apis.js).
  #signalSource = null;
  #signal = null;
  #credentials = 'same-origin';
  #mode = 'cors';
  #cache = 'default';
  #redirect = 'follow';
  #referrer = 'about:client';
  #referrerPolicy = '';
  #integrity = '';
  #keepalive = false;
  // `input`: a Request, or the URL string the glue converted; `init` the
  // glue's RequestInit (the members given, its own).
  constructor(input, init) {
    const from = requestParts(input) ? input : null;
    if (from) {
      this.#url = from.#url;
      this.#method = from.#method;
      this.#credentials = from.#credentials;
      this.#mode = from.#mode;
      this.#cache = from.#cache;
      this.#redirect = from.#redirect;
      this.#referrer = from.#referrer;
      this.#referrerPolicy = from.#referrerPolicy;
      this.#integrity = from.#integrity;
      this.#keepalive = from.#keepalive;
    } else {
      const url = fetchScope.resolve(input);
      if (!url) { throw new TypeErrorOf("Failed to construct 'Request': Failed to parse URL from " + input); }
      if (stringIncludes(stringSlice(url, 0, stringIndexOf(url, '/', stringIndexOf(url, '//') + 2)), '@')) {
        throw new TypeErrorOf("Failed to construct 'Request': Request cannot be constructed from a URL that includes credentials: " + input);
      }
      this.#url = url;
    }
    if (own(init, 'window') !== undefined && own(init, 'window') !== null) {
      throw new TypeErrorOf("Failed to construct 'Request': The 'window' member of RequestInit can only be null.");
    }
    // An init of any member makes a new request of the input's: its
    // referrer the client again.
    const initGiven = objectKeys(init).length > 0;
    if (initGiven) {
      if (this.#mode === 'navigate') { this.#mode = 'same-origin'; }
      this.#referrer = 'about:client';
      this.#referrerPolicy = '';
    }
    const referrer = own(init, 'referrer');
    if (referrer !== undefined) {
      if (referrer === '') {
        this.#referrer = '';
      } else {
        const resolved = fetchScope.resolve(referrer);
        if (!resolved) { throw new TypeErrorOf("Failed to construct 'Request': Referrer '" + referrer + "' is not a valid URL."); }
        // Another origin's referrer is the client's.
        this.#referrer = resolved === 'about:client' || originOf(resolved) !== fetchScope.origin() ? 'about:client' : resolved;
      }
    }
    if (own(init, 'referrerPolicy') !== undefined) { this.#referrerPolicy = own(init, 'referrerPolicy'); }
    const mode = own(init, 'mode');
    if (mode === 'navigate') {
      throw new TypeErrorOf("Failed to construct 'Request': Cannot construct a Request with a RequestInit whose mode member is set as 'navigate'.");
    }
    if (mode !== undefined) { this.#mode = mode; }
    if (own(init, 'credentials') !== undefined) { this.#credentials = own(init, 'credentials'); }
    if (own(init, 'cache') !== undefined) { this.#cache = own(init, 'cache'); }
    if (this.#cache === 'only-if-cached' && this.#mode !== 'same-origin') {
      throw new TypeErrorOf("Failed to construct 'Request': 'only-if-cached' can be set only with 'same-origin' mode");
    }
    if (own(init, 'redirect') !== undefined) { this.#redirect = own(init, 'redirect'); }
    if (own(init, 'integrity') !== undefined) { this.#integrity = own(init, 'integrity'); }
    if (own(init, 'keepalive') !== undefined) { this.#keepalive = own(init, 'keepalive'); }
    const method = own(init, 'method');
    if (method !== undefined) {
      if (!regExpTest(kToken, method)) {
        throw new TypeErrorOf("Failed to construct 'Request': '" + method + "' is not a valid HTTP method.");
      }
      if (arrayIncludes(kForbiddenMethods, stringToUpperCase(method))) {
        throw new TypeErrorOf("Failed to construct 'Request': '" + method + "' HTTP method is unsupported.");
      }
      this.#method = normalizeMethod(method);
    }
    const signal = own(init, 'signal');
    if (signal !== undefined && signal !== null && !fetchScope.isAbortSignal(signal)) {
      throw new TypeErrorOf("Failed to construct 'Request': Failed to read the 'signal' property from 'RequestInit': Failed to convert value to 'AbortSignal'.");
    }
    this.#signalSource = signal !== undefined ? signal : from ? from.#ownSignal() : null;
    if (this.#mode === 'no-cors' && !arrayIncludes(kCorsSafeMethods, this.#method)) {
      throw new TypeErrorOf("Failed to construct 'Request': '" + this.#method + "' is unsupported in no-cors mode.");
    }
    const guard = this.#mode === 'no-cors' ? kGuardNoCors : kGuardRequest;
    const headers = own(init, 'headers');
    if (headers !== undefined) {
      this.#headers = newHeaders(guard);
      fillHeaders(this.#headers, headers);
    } else if (from && initGiven) {
      // The input's headers, through this request's guard (its mode may
      // be no-cors where the input's was not).
      this.#headers = newHeaders(guard);
      refillHeaders(this.#headers, from.#headers);
    } else if (from) {
      this.#headers = copyHeaders(from.#headers, guard);
    } else {
      this.#headers = newHeaders(guard);
    }
    headersObject(this.#headers);
    // A null body in the init is no body given: the input's is kept.
    const body = own(init, 'body');
    const hasBody = body !== undefined && body !== null;
    const inputBody = from && !from.#body.none ? from.#body : null;
    if ((hasBody || inputBody) && (this.#method === 'GET' || this.#method === 'HEAD')) {
      throw new TypeErrorOf("Failed to construct 'Request': Request with GET/HEAD method cannot have body.");
    }
    if (hasBody) {
      if (readableRecordOf(body) !== null && own(init, 'duplex') !== 'half') {
        throw new TypeErrorOf("Failed to construct 'Request': The duplex member must be specified for a request with a streaming body");
      }
      this.#body = bodyState(extractOf(body, 'Request'));
      defaultContentType(this.#headers, this.#body.type, body);
    } else if (inputBody) {
      if (bodyUnusable(inputBody)) {
        throw new TypeErrorOf("Failed to construct 'Request': Cannot construct a Request with a Request object that has already been used.");
      }
      // The body moves to the new request: the input's is used.
      this.#body = moveState(inputBody);
    } else {
      this.#body = bodyState(null);
    }
  }
  static {
    includeBody(RequestImpl, 'Request', request => request.#body, request => request.#headers);
    // What fetch sends for a request: null for anything but a Request.
    requestParts = value => value !== null && typeof value === 'object' && #url in value
        ? {__proto__: null, url: value.#url, method: value.#method, headers: value.#headers,
           body: value.#body, signal: value.#signalSource, redirect: value.#redirect}
        : null;
  }
  get url() { return this.#url; }
  get method() { return this.#method; }
  get headers() { return this.#headers; }
  get signal() { return this.#ownSignal(); }
  #ownSignal() {
    if (this.#signal === null) { this.#signal = fetchScope.signalFollowing(this.#signalSource); }
    return this.#signal;
  }
  get credentials() { return this.#credentials; }
  get mode() { return this.#mode; }
  get cache() { return this.#cache; }
  get redirect() { return this.#redirect; }
  get referrer() { return this.#referrer; }
  get referrerPolicy() { return this.#referrerPolicy; }
  get integrity() { return this.#integrity; }
  get keepalive() { return this.#keepalive; }
  get destination() { this.#url; return ''; }
  get isReloadNavigation() { this.#url; return false; }
  get isHistoryNavigation() { this.#url; return false; }
  get duplex() { this.#url; return 'half'; }
  clone() {
    if (bodyUnusable(this.#body)) {
      throw new TypeErrorOf("Failed to execute 'clone' on 'Request': Request body is already used");
    }
    const copy = new RequestImpl(this.#url, {__proto__: null});
    copy.#method = this.#method; copy.#credentials = this.#credentials; copy.#mode = this.#mode;
    copy.#cache = this.#cache; copy.#redirect = this.#redirect; copy.#referrer = this.#referrer;
    copy.#referrerPolicy = this.#referrerPolicy; copy.#integrity = this.#integrity;
    copy.#keepalive = this.#keepalive;
    copy.#headers = headersObject(copyHeaders(this.#headers));
    copy.#body = copyState(this.#body);
    copy.#signalSource = this.#ownSignal();
    return asPlatformObject(copy, 'Request');
  }
}
// A body's FormData, as its type says: application/x-www-form-urlencoded
// pairs or multipart/form-data parts (a part with a filename a File);
// another type is a TypeError.
function formDataOf(bytes, type) {
  const semicolon = stringIndexOf(type, ';');
  const essence = stringToLowerCase(trimHeaderWhitespace(semicolon < 0 ? type : stringSlice(type, 0, semicolon)));
  const entries = [];
  if (essence === 'application/x-www-form-urlencoded') {
    const pairs = splitOn(bytes, '&');
    for (let i = 0; i < pairs.length; ++i) {
      if (pairs[i] === '') { continue; }
      const equals = stringIndexOf(pairs[i], '=');
      const name = equals < 0 ? pairs[i] : stringSlice(pairs[i], 0, equals);
      const value = equals < 0 ? '' : stringSlice(pairs[i], equals + 1);
      append(entries, [percentDecoded(name), percentDecoded(value), null, '']);
    }
  } else if (essence === 'multipart/form-data') {
    const boundary = boundaryOf(type);
    if (boundary === null) { throw new TypeErrorOf("Failed to execute 'formData': the multipart body has no boundary."); }
    multipartEntries(bytes, boundary, entries);
  } else {
    throw new TypeErrorOf("Failed to execute 'formData': the body is not form data (" + type + ').');
  }
  return fetchScope.makeFormData(entries);
}
function splitOn(text, separator) {
  const parts = [];
  let from = 0;
  while (true) {
    const at = stringIndexOf(text, separator, from);
    if (at < 0) { append(parts, stringSlice(text, from)); return parts; }
    append(parts, stringSlice(text, from, at));
    from = at + separator.length;
  }
}
// A urlencoded name or value (its bytes): "+" a space, %XX a byte, the
// bytes UTF-8 text.
function percentDecoded(bytes) {
  let out = '';
  for (let i = 0; i < bytes.length; ++i) {
    const c = bytes[i];
    if (c === '+') { out += ' '; continue; }
    if (c === '%' && i + 2 < bytes.length && regExpTest(kHexPair, stringSlice(bytes, i + 1, i + 3))) {
      out += fromCharCode(NumberOf('0x' + stringSlice(bytes, i + 1, i + 3)));
      i += 2;
      continue;
    }
    out += c;
  }
  return decodeUtf8Bytes(out);
}
const kHexPair = /^[0-9A-Fa-f]{2}$/;
// The boundary parameter of a multipart type (quoted or not), or null.
function boundaryOf(type) {
  const value = parameterOf(type, 'boundary');
  return value === '' ? null : value;
}
// The parts of a multipart body, each [name, value, filename or null,
// type]: a value is UTF-8 text, a file's its bytes. A body that does not
// end with its closing boundary is a TypeError.
function multipartEntries(bytes, boundary, entries) {
  const delimiter = '--' + boundary;
  let at = stringIndexOf(bytes, delimiter);
  if (at < 0) { throw new TypeErrorOf("Failed to execute 'formData': the multipart body has no parts."); }
  while (true) {
    at += delimiter.length;
    if (stringSlice(bytes, at, at + 2) === '--') { return; }
    if (stringSlice(bytes, at, at + 2) !== '\r\n') { break; }
    const headersEnd = stringIndexOf(bytes, '\r\n\r\n', at + 2);
    if (headersEnd < 0) { break; }
    const next = stringIndexOf(bytes, '\r\n' + delimiter, headersEnd + 4);
    if (next < 0) { break; }
    const lines = splitOn(stringSlice(bytes, at + 2, headersEnd), '\r\n');
    let name = null, filename = null, type = '';
    for (let i = 0; i < lines.length; ++i) {
      const colon = stringIndexOf(lines[i], ':');
      if (colon < 0) { continue; }
      const field = stringToLowerCase(trimHeaderWhitespace(stringSlice(lines[i], 0, colon)));
      const value = trimHeaderWhitespace(stringSlice(lines[i], colon + 1));
      if (field === 'content-type') { type = value; }
      if (field !== 'content-disposition') { continue; }
      name = dispositionParameter(value, 'name');
      filename = dispositionParameter(value, 'filename');
    }
    if (name === null) { break; }
    const content = stringSlice(bytes, headersEnd + 4, next);
    append(entries, filename === null
        ? [decodeUtf8Bytes(name), decodeUtf8Bytes(content), null, '']
        : [decodeUtf8Bytes(name), content, decodeUtf8Bytes(filename), type]);
    at = next + 2;
  }
  throw new TypeErrorOf("Failed to execute 'formData': the multipart body is malformed.");
}
// A Content-Disposition's parameter `key`, or null; a form writes a
// quote and a line break in a name as %22, %0D and %0A.
function dispositionParameter(value, key) {
  const text = parameterOf(value, key);
  if (text === null || stringIndexOf(text, '%') < 0) { return text; }
  let out = '';
  for (let i = 0; i < text.length; ++i) {
    const escape = stringToUpperCase(stringSlice(text, i, i + 3));
    const c = escape === '%22' ? '"' : escape === '%0D' ? '\r' : escape === '%0A' ? '\n' : null;
    if (c === null) { out += text[i]; } else { out += c; i += 2; }
  }
  return out;
}
// --- Bodies as streams ---------------------------------------------------------
// Over streams.js (run before this, in this script).
const kChunkBytes = 65536;
// A body's record (network.js's extractBody), or for a stream a promise of
// its record once the stream is read to its end (locked to the body from
// now on): its chunks' bytes, each chunk a Uint8Array.
const isUint8Array = value => arrayBufferIsView(value) && typedArrayTagOf(value) === 'Uint8Array';
function extractOf(body, owner) {
  const s = readableRecordOf(body);
  if (s === null) { return fetchScope.extractBody(body); }
  if (s.disturbed || s.reader !== null) {
    throw new TypeErrorOf("Failed to construct '" + owner + "': The body stream is locked or has been read.");
  }
  return {__proto__: null, stream: s};
}
// A promise of a body record of all `s` gives, read to its end.
function readAllOf(s) {
  const r = acquireDefaultReader(s);
  return new PromiseOf((resolve, reject) => {
    let bytes = '';
    // Chunks already queued are given at once: read them in a loop.
    const drain = () => {
      for (let again = true; again;) {
        let inLoop = true;
        again = false;
        defaultReaderRead(r, {__proto__: null,
          chunk(chunk) {
            if (!isUint8Array(chunk)) {
              const e = new TypeErrorOf('The body stream gave a chunk that is not a Uint8Array.');
              markPromiseHandled(readableCancel(s, e));
              reject(e);
              return;
            }
            bytes += bufferToBytes(chunk);
            if (inLoop) { again = true; } else { drain(); }
          },
          close() { resolve({__proto__: null, body: bytes, type: '', bytes: true}); },
          error: reject,
        });
        inLoop = false;
      }
    };
    drain();
  });
}
// A body's stream, made when the page first asks for it: its bytes in
// one chunk, or a network answer's in chunks of at most kChunkBytes, as
// they would come. A body already read is a stream read and locked.
function bodyStream(state) {
  if (state.stream !== null) { return state.stream; }
  let bytes = null, at = 0;
  const push = () => {
    if (bytes === null) { bytes = asBytes(state); }
    if (at < bytes.length) {
      const size = state.network ? kChunkBytes : bytes.length;
      byteControllerEnqueue(s.controller, new Uint8ArrayOf(bytesToArrayBuffer(stringSlice(bytes, at, at + size))));
      at += size;
    }
    if (at >= bytes.length) { byteControllerClose(s.controller); }
  };
  const s = createReadableByteStream(kNoStart, () => {
    if (!state.pending) { push(); return promiseResolve(undefined); }
    return transformPromise(state.pending, ready => {
      state.pending = null;
      state.text = ready.body;
      state.bytes = ready.bytes;
      push();
    });
  }, () => { bytes = ''; return promiseResolve(undefined); });
  state.stream = s;
  if (state.used) { takeStream(state); }
  return s;
}
// Whether a body can no longer be read: read, or its stream read or locked.
const bodyUnusable = state => state.used || (state.stream !== null && (state.stream.disturbed || state.stream.reader !== null));
// The body taken whole (read, or moved to a new request): its stream, if
// the page has it, locked and read.
function takeStream(state) {
  state.used = true;
  const s = state.stream;
  if (s === null) { return; }
  if (s.reader === null) { acquireDefaultReader(s); }
  markPromiseHandled(readableCancel(s, undefined));
}

// The implementations of the interfaces over `scope`: {prototypeOf(name)
// (the interface's prototype as it was before any page script),
// brand(name, object), resolve(url) (a URL against the scope's base, ""
// when it does not parse), origin(), extractBody(body) (a body's record,
// as network.js's extractBody makes it), isAbortSignal(value),
// signalFollowing(signal or null), makeBlob(bytes, type),
// makeFormData(entries of [name, value, filename or null, type]),
// jsonStringify}.
let fetchScope = null;
function fetchImplementations(scope) {
  fetchScope = scope;
  const tables = objectCreate(null);
  tables.Headers = fetchImplementationOf(HeadersImpl, {
    constructor(newTarget, init) {
      const headers = newHeaders(kGuardNone);
      if (init !== undefined) { fillHeaders(headers, init); }
      return asPlatformObject(headers, 'Headers', newTarget);
    },
  });
  tables.Response = fetchImplementationOf(ResponseImpl, {
    constructor(newTarget, body, init) {
      const extracted = body === null ? null : extractOf(body, 'Response');
      const response = initializeResponse(newResponse(), init, extracted, body, 'constructor');
      headersObject(response.headers);
      return asPlatformObject(response, 'Response', newTarget);
    },
    'static error'() { return errorResponse(); },
    'static redirect'(url, status) {
      const resolved = fetchScope.resolve(url);
      if (!resolved) { throw new TypeErrorOf("Failed to execute 'redirect' on 'Response': Failed to parse URL from " + url); }
      if (!arrayIncludes(kRedirectStatus, status)) {
        throw new RangeErrorOf("Failed to execute 'redirect' on 'Response': Invalid status code");
      }
      return redirectResponse(resolved, status);
    },
    'static json'(data, init) {
      const text = fetchScope.jsonStringify(data);
      if (text === undefined) {
        throw new TypeErrorOf("Failed to execute 'json' on 'Response': The data provided cannot be serialized as JSON.");
      }
      return jsonResponse(text, init);
    },
  });
  tables.Request = fetchImplementationOf(RequestImpl, {
    constructor(newTarget, input, init) {
      return asPlatformObject(new RequestImpl(input, init), 'Request', newTarget);
    },
  });
  const streams = streamImplementations(scope);
  for (let i = 0; i < kStreamInterfaces.length; ++i) { tables[kStreamInterfaces[i]] = streams[kStreamInterfaces[i]]; }
  return tables;
}
// A class's members and `extra` as a table for natives.implement.
function fetchImplementationOf(Class, extra) {
  const table = membersOf(Class.prototype);
  const names = getOwnPropertyNames(extra);
  for (let i = 0; i < names.length; ++i) { defineProperty(table, names[i], ownDescriptor(extra, names[i])); }
  return table;
}

