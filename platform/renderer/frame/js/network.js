// The page-visible classes, over the natives below. It runs once per main
// world before any page script, with its own references to what it uses.
const setTimeoutOf = global.setTimeout, clearTimeoutOf = global.clearTimeout;
// The load types the browser's filters know (content::ResourceType).
const kScriptLoad = 3, kOtherLoad = 6, kXhrLoad = 13;
const kMethods = ['GET', 'HEAD', 'POST', 'PUT', 'DELETE', 'PATCH', 'OPTIONS'];
const kStatusTexts = {__proto__: null, 200: 'OK', 201: 'Created', 202: 'Accepted', 204: 'No Content',
                      301: 'Moved Permanently', 302: 'Found', 304: 'Not Modified',
                      400: 'Bad Request', 401: 'Unauthorized', 403: 'Forbidden',
                      404: 'Not Found', 405: 'Method Not Allowed', 500: 'Internal Server Error',
                      502: 'Bad Gateway', 503: 'Service Unavailable'};
function normalizeMethod(method) {
  const upper = stringToUpperCase(method);
  return arrayIncludes(['DELETE', 'GET', 'HEAD', 'OPTIONS', 'POST', 'PUT'], upper) ? upper : method;
}
// A request body as text (strings, numbers, URLSearchParams as their string
// form; the bytes of buffers, which must be UTF-8 text).
function bodyText(body) {
  if (isBufferSource(body)) {
    try { return decodeURIComponentOf(escapeOf(bufferToBytes(body))); } catch (e) { return ''; }
  }
  return StringOf(body);
}
function utf8Buffer(text) {
  return bytesToArrayBuffer(unescapeOf(encodeURIComponentOf(text)));
}
// Request headers from a plain object, a Headers object or a list of pairs
// (a list by index).
function headerRecord(init) {
  const record = objectCreate(null);
  if (!init) { return record; }
  if (typeof init.forEach === 'function' && !isArray(init)) {
    init.forEach((value, name) => { record[StringOf(name)] = StringOf(value); });
  } else if (isArray(init)) {
    for (let i = 0; i < init.length; ++i) {
      const pair = init[i];
      record[StringOf(pair[0])] = StringOf(pair[1]);
    }
  } else {
    const names = objectKeys(init);
    for (let i = 0; i < names.length; ++i) { record[names[i]] = StringOf(init[names[i]]); }
  }
  return record;
}
// scheme://host of a URL that has a path.
function originOf(url) {
  const slashes = stringIndexOf(url, '//');
  const path = slashes < 0 ? -1 : stringIndexOf(url, '/', slashes + 2);
  return path < 0 ? url : stringSlice(url, 0, path);
}
const schemeOf = url => stringSlice(url, 0, stringIndexOf(url, ':'));

class WebSocket extends PlatformEventTarget {
  #id = 0;
  #state = 0;
  #url = '';
  #protocol = '';
  #extensions = '';
  #binaryType = 'blob';
  constructor(url, protocols) {
    super();
    let resolved = natives.resolve(StringOf(url));
    if (!resolved) {
      throw domError('SyntaxError', "Failed to construct 'WebSocket': The URL '" + StringOf(url) +
                     "' is invalid.");
    }
    if (stringStartsWith(resolved, 'http:') || stringStartsWith(resolved, 'https:')) {
      resolved = 'ws' + stringSlice(resolved, 4);
    }
    if (!stringStartsWith(resolved, 'ws:') && !stringStartsWith(resolved, 'wss:')) {
      throw domError('SyntaxError', "Failed to construct 'WebSocket': The URL's scheme must be " +
                     "either 'http', 'https', 'ws', or 'wss'.");
    }
    if (stringIncludes(resolved, '#')) {
      throw domError('SyntaxError', "Failed to construct 'WebSocket': The URL contains a " +
                     "fragment identifier.");
    }
    this.#url = resolved;
    this.#id = natives.openWebSocket(resolved, (kind, a, b, c) => this.#on(kind, a, b, c));
  }
  get url() { return this.#url; }
  get readyState() { return this.#state; }
  get protocol() { return this.#protocol; }
  get extensions() { return this.#extensions; }
  get bufferedAmount() { return 0; }
  get binaryType() { return this.#binaryType; }
  set binaryType(value) {
    if (value === 'blob' || value === 'arraybuffer') { this.#binaryType = value; }
  }
  send(data) {
    if (this.#state === 0) {
      throw domError('InvalidStateError', "Failed to execute 'send' on 'WebSocket': Still in " +
                     'CONNECTING state.');
    }
    if (this.#state !== 1) { return; }
    if (isBufferSource(data)) {
      natives.sendWebSocket(this.#id, true, bufferToBytes(data));
    } else {
      natives.sendWebSocket(this.#id, false, StringOf(data));
    }
  }
  close(code, reason) {
    if (code !== undefined) {
      code = NumberOf(code) | 0;
      if (code !== 1000 && (code < 3000 || code > 4999)) {
        throw domError('InvalidAccessError', "Failed to execute 'close' on 'WebSocket': The " +
                       'close code must be either 1000, or between 3000 and 4999. ' + code +
                       ' is neither.');
      }
    }
    reason = reason === undefined ? '' : StringOf(reason);
    if (natives.utf8Length(reason) > 123) {
      throw domError('SyntaxError', "Failed to execute 'close' on 'WebSocket': The close " +
                     'reason must not be greater than 123 UTF-8 bytes.');
    }
    if (this.#state >= 2) { return; }
    const connecting = this.#state === 0;
    this.#state = 2;
    natives.closeWebSocket(this.#id, connecting, code === undefined ? 1005 : code, reason);
  }
  #on(kind, a, b, c) {
    if (kind === 'open') {
      this.#state = 1;
      this.#protocol = a;
      this.#extensions = b;
      platformDispatch(this, makeEvent('open', this));
    } else if (kind === 'message') {
      if (this.#state !== 1) { return; }
      const data = a ? bytesToArrayBuffer(b) : b;
      platformDispatch(this, makeEvent('message', this, {data, origin: originOf(this.#url), lastEventId: ''}));
    } else if (kind === 'error') {
      this.#state = 3;
      platformDispatch(this, makeEvent('error', this));
      platformDispatch(this, makeEvent('close', this, {wasClean: false, code: 1006, reason: ''}));
    } else if (kind === 'close') {
      this.#state = 3;
      platformDispatch(this, makeEvent('close', this, {wasClean: a, code: b, reason: c}));
    }
  }
}
for (const [name, value] of [['CONNECTING', 0], ['OPEN', 1], ['CLOSING', 2], ['CLOSED', 3]]) {
  defineProperty(WebSocket, name, {value, enumerable: true});
  defineProperty(WebSocket.prototype, name, {value, enumerable: true});
}

const kLineBreak = /\r\n|\r|\n/, kDigits = /^[0-9]+$/;
class EventSource extends PlatformEventTarget {
  #state = 0;
  #url = '';
  #withCredentials = false;
  #fetch = 0;
  #slot = 0;
  #timer = 0;
  #retry = 3000;
  #lastEventId = '';
  #buffer = '';
  #data = '';
  #type = '';
  #seenFirstField = false;
  constructor(url, init) {
    super();
    const resolved = natives.resolve(StringOf(url));
    if (!resolved || !(stringStartsWith(resolved, 'http:') || stringStartsWith(resolved, 'https:'))) {
      throw domError('SyntaxError', "Failed to construct 'EventSource': Cannot open an " +
                     "EventSource to '" + StringOf(url) + "'. The URL is invalid.");
    }
    this.#url = resolved;
    this.#withCredentials = !!(init && init.withCredentials);
    // The first connection: asked of the connection gate once.
    this.#slot = natives.acquireEventSourceSlot();
    if (this.#slot < 0) {
      this.#slot = 0;
      this.#state = 2;
      setTimeoutOf(() => platformDispatch(this, makeEvent('error', this)), 0);
      return;
    }
    this.#connect();
  }
  get url() { return this.#url; }
  get withCredentials() { return this.#withCredentials; }
  get readyState() { return this.#state; }
  close() {
    if (this.#state === 2) { return; }
    this.#state = 2;
    if (this.#fetch) { natives.cancelFetch(this.#fetch); this.#fetch = 0; }
    if (this.#timer) { clearTimeoutOf(this.#timer); this.#timer = 0; }
    if (this.#slot) { natives.releaseSlot(this.#slot); this.#slot = 0; }
  }
  #connect() {
    this.#timer = 0;
    this.#buffer = '';
    this.#fetch = natives.fetch(this.#url, 'GET', '', {__proto__: null, Accept: 'text/event-stream'}, true,
                                kOtherLoad, (kind, a, b) => this.#on(kind, a, b));
  }
  #fail() {
    this.#fetch = 0;
    this.close();
    platformDispatch(this, makeEvent('error', this));
  }
  #reconnect() {
    this.#fetch = 0;
    if (this.#state === 2) { return; }
    this.#state = 0;
    platformDispatch(this, makeEvent('error', this));
    if (this.#state === 2) { return; }
    this.#timer = setTimeoutOf(() => this.#connect(), this.#retry);
  }
  #on(kind, a, b) {
    if (this.#state === 2) { return; }
    if (kind === 'response') {
      const semicolon = stringIndexOf(b, ';');
      const type = stringToLowerCase(stringTrim(semicolon < 0 ? b : stringSlice(b, 0, semicolon)));
      if (a !== 200 || type !== 'text/event-stream') {
        natives.cancelFetch(this.#fetch);
        this.#fail();
        return;
      }
      this.#state = 1;
      platformDispatch(this, makeEvent('open', this));
    } else if (kind === 'data') {
      this.#parse(a);
    } else if (kind === 'complete') {
      natives.cancelFetch(this.#fetch);
      if (this.#state === 1 && a === 0) { this.#reconnect(); } else { this.#fail(); }
    }
  }
  #parse(text) {
    this.#buffer += text;
    if (!this.#seenFirstField && stringCharCodeAt(this.#buffer, 0) === 0xFEFF) {
      this.#buffer = stringSlice(this.#buffer, 1);
    }
    for (;;) {
      const match = regExpExec(kLineBreak, this.#buffer);
      // A lone CR at the end may be the first half of a CRLF.
      if (!match || (match[0] === '\r' && match.index === this.#buffer.length - 1)) { break; }
      const line = stringSlice(this.#buffer, 0, match.index);
      this.#buffer = stringSlice(this.#buffer, match.index + match[0].length);
      this.#line(line);
      if (this.#state === 2) { return; }
    }
  }
  #line(line) {
    this.#seenFirstField = true;
    if (line === '') {
      const data = this.#data, type = this.#type || 'message';
      this.#data = '';
      this.#type = '';
      if (data === '') { return; }
      platformDispatch(this, makeEvent(type, this, {
        data: stringEndsWith(data, '\n') ? stringSlice(data, 0, -1) : data,
        origin: originOf(this.#url), lastEventId: this.#lastEventId}));
      return;
    }
    if (stringStartsWith(line, ':')) { return; }
    const colon = stringIndexOf(line, ':');
    const field = colon < 0 ? line : stringSlice(line, 0, colon);
    let value = colon < 0 ? '' : stringSlice(line, colon + 1);
    if (stringStartsWith(value, ' ')) { value = stringSlice(value, 1); }
    if (field === 'data') { this.#data += value + '\n'; }
    else if (field === 'event') { this.#type = value; }
    else if (field === 'id') { if (!stringIncludes(value, '\0')) { this.#lastEventId = value; } }
    else if (field === 'retry') { if (regExpTest(kDigits, value)) { this.#retry = NumberOf(value); } }
  }
}
for (const [name, value] of [['CONNECTING', 0], ['OPEN', 1], ['CLOSED', 2]]) {
  defineProperty(EventSource, name, {value, enumerable: true});
  defineProperty(EventSource.prototype, name, {value, enumerable: true});
}

// A header list as the Fetch standard keeps it: names are tokens, compared
// without case; values are byte strings without NUL or line breaks, their
// surrounding white space trimmed; a name given twice combines its values
// with ", ". Read back sorted by name.
const kHeaderName = /^[!#$%&'*+\-.^_`|~0-9A-Za-z]+$/, kHeaderValueBad = /[\0\r\n]|[^\0-\xff]/;
const kHeaderWhitespace = /^[\t\n\r ]+|[\t\n\r ]+$/g;
const regExpReplaceOf = RegExp.prototype[Symbol.replace];
// Handed only by the platform's own responses: their headers came checked
// from the network service.
const kFromNetwork = freeze({__proto__: null});
function headerName(name, method) {
  name = StringOf(name);
  if (!regExpTest(kHeaderName, name)) {
    throw new TypeErrorOf("Failed to execute '" + method + "' on 'Headers': Invalid name");
  }
  return stringToLowerCase(name);
}
function headerValue(value, method) {
  value = callFunction(regExpReplaceOf, kHeaderWhitespace, StringOf(value), '');
  if (regExpTest(kHeaderValueBad, value)) {
    throw new TypeErrorOf("Failed to execute '" + method + "' on 'Headers': Invalid value");
  }
  return value;
}
class Headers {
  #map = new MapOf();
  // `init`: another Headers, pairs from any iterable, or a record; or, from
  // the network's side only, a response's record of lower-case names.
  constructor(init, source = undefined) {
    if (init === undefined) { return; }
    if (source === kFromNetwork) {
      const names = objectKeys(init);
      for (let i = 0; i < names.length; ++i) { mapSet(this.#map, names[i], init[names[i]]); }
      return;
    }
    if (init === null || (typeof init !== 'object' && typeof init !== 'function')) {
      throw new TypeErrorOf("Failed to construct 'Headers': The provided value is not of type '(record<ByteString, ByteString> or sequence<sequence<ByteString>>)'.");
    }
    if (init[iteratorSymbol] !== undefined) {
      // Web IDL takes a sequence through the page's own iterator.
      for (const pair of init) {
        if (pair === null || typeof pair !== 'object') {
          throw new TypeErrorOf("Failed to construct 'Headers': The provided value cannot be converted to a sequence.");
        }
        const items = [];
        for (const item of pair) { append(items, item); }
        if (items.length !== 2) {
          throw new TypeErrorOf("Failed to construct 'Headers': Invalid value");
        }
        this.#append(items[0], items[1], 'constructor');
      }
      return;
    }
    const names = objectKeys(init);
    for (let i = 0; i < names.length; ++i) { this.#append(names[i], init[names[i]], 'constructor'); }
  }
  #append(name, value, method) {
    name = headerName(name, method);
    value = headerValue(value, method);
    const old = mapGet(this.#map, name);
    mapSet(this.#map, name, old === undefined ? value : old + ', ' + value);
  }
  append(name, value) { this.#append(name, value, 'append'); }
  set(name, value) { mapSet(this.#map, headerName(name, 'set'), headerValue(value, 'set')); }
  delete(name) { mapDelete(this.#map, headerName(name, 'delete')); }
  get(name) { const value = mapGet(this.#map, headerName(name, 'get')); return value === undefined ? null : value; }
  has(name) { return mapHas(this.#map, headerName(name, 'has')); }
  #sorted() {
    const names = [];
    mapForEach(this.#map, (value, name) => { append(names, name); });
    arraySort(names);
    const pairs = [];
    for (let i = 0; i < names.length; ++i) { append(pairs, [names[i], mapGet(this.#map, names[i])]); }
    return pairs;
  }
  forEach(callback, thisArg = undefined) {
    if (typeof callback !== 'function') {
      throw new TypeErrorOf("Failed to execute 'forEach' on 'Headers': The callback provided as parameter 1 is not a function.");
    }
    const pairs = this.#sorted();
    for (let i = 0; i < pairs.length; ++i) { callFunction(callback, thisArg, pairs[i][1], pairs[i][0], this); }
  }
  *entries() { const pairs = this.#sorted(); for (let i = 0; i < pairs.length; ++i) { yield pairs[i]; } }
  *keys() { const pairs = this.#sorted(); for (let i = 0; i < pairs.length; ++i) { yield pairs[i][0]; } }
  *values() { const pairs = this.#sorted(); for (let i = 0; i < pairs.length; ++i) { yield pairs[i][1]; } }
  [iteratorSymbol]() { return this.entries(); }
}
class Response {
  #body;
  #used = false;
  constructor(url, status, headers, body) {
    this.#body = body;
    const fixed = value => ({__proto__: null, value, enumerable: true});
    defineProperty(this, 'url', fixed(url));
    defineProperty(this, 'status', fixed(status));
    defineProperty(this, 'ok', fixed(status >= 200 && status < 300));
    defineProperty(this, 'statusText', fixed(''));
    defineProperty(this, 'headers', fixed(new Headers(headers, kFromNetwork)));
  }
  get bodyUsed() { return this.#used; }
  #take() {
    if (this.#used) { return promiseReject(new TypeErrorOf("Failed to execute 'text' on 'Response': body stream already read")); }
    this.#used = true;
    return promiseResolve(this.#body);
  }
  text() { return this.#take(); }
  // Parsed at once: chaining on the body's promise would ask it for its
  // constructor, a getter the page may have put there.
  json() {
    if (this.#used) { return this.#take(); }
    this.#used = true;
    try { return promiseResolve(jsonParse(this.#body)); } catch (e) { return promiseReject(e); }
  }
}
function fetch(input, init) {
  return new PromiseOf((resolve, reject) => {
    const url = natives.resolve(StringOf(input));
    if (!url) {
      reject(new TypeErrorOf("Failed to execute 'fetch' on 'Window': Failed to parse URL from " + StringOf(input)));
      return;
    }
    const scheme = schemeOf(url);
    if (!natives.isFetchScheme(scheme)) {
      reject(new TypeErrorOf("Failed to fetch: Fetch API cannot load " + url + '. URL scheme "' + scheme +
                           '" is not supported.'));
      return;
    }
    const method = init && init.method ? normalizeMethod(StringOf(init.method)) : 'GET';
    if (!arrayIncludes(kMethods, method)) {
      reject(new TypeErrorOf("Failed to execute 'fetch' on 'Window': '" + method + "' is not a supported method."));
      return;
    }
    const body = init && init.body !== undefined && init.body !== null ? bodyText(init.body) : '';
    if (body && (method === 'GET' || method === 'HEAD')) {
      reject(new TypeErrorOf("Failed to execute 'fetch' on 'Window': Request with GET/HEAD method cannot have body."));
      return;
    }
    const headers = headerRecord(init && init.headers);
    // An AbortSignal stops the load: at once when it is already aborted,
    // else when it aborts, the promise rejected with its reason.
    const signal = init && init.signal !== undefined && init.signal !== null ? init.signal : null;
    if (signal !== null && (typeof signal !== 'object' || typeof signal.addEventListener !== 'function')) {
      reject(new TypeErrorOf("Failed to execute 'fetch' on 'Window': member signal is not of type AbortSignal."));
      return;
    }
    if (signal && signal.aborted) {
      reject(signal.reason);
      return;
    }
    let status = 0, responseHeaders = null, settled = false;
    const id = natives.fetch(url, method, body, headers, false, kXhrLoad, (kind, a, b, c) => {
      if (kind === 'response') { status = a; responseHeaders = c; }
      else if (kind === 'complete') {
        natives.cancelFetch(id);
        if (settled) { return; }
        settled = true;
        if (a !== 0 || !responseHeaders) { reject(new TypeErrorOf('Failed to fetch')); }
        else { resolve(new Response(url, status, responseHeaders, b)); }
      }
    }, 'fetch');
    if (signal) {
      signal.addEventListener('abort', () => {
        if (settled) { return; }
        settled = true;
        natives.cancelFetch(id);
        reject(signal.reason);
      });
    }
  });
}

// navigator.sendBeacon: a POST the page does not wait for, of at most
// 64 KiB (a larger one is refused with false, as browsers do).
const kMaxBeaconBytes = 64 * 1024;
function sendBeacon(url, data = null) {
  if (arguments.length < 1) {
    throw new TypeErrorOf("Failed to execute 'sendBeacon' on 'Navigator': 1 argument required, but only 0 present.");
  }
  const resolved = natives.resolve(StringOf(url));
  if (!resolved) {
    throw new TypeErrorOf("Failed to execute 'sendBeacon' on 'Navigator': The URL argument is ill-formed or unsupported.");
  }
  const scheme = schemeOf(resolved);
  if (scheme !== 'http' && scheme !== 'https') {
    throw new TypeErrorOf("Failed to execute 'sendBeacon' on 'Navigator': Beacons are only supported over HTTP(S).");
  }
  const body = data === undefined || data === null ? '' : bodyText(data);
  if (body.length > kMaxBeaconBytes) { return false; }
  const headers = objectCreate(null);
  if (typeof data === 'string') { headers['Content-Type'] = 'text/plain;charset=UTF-8'; }
  const id = natives.fetch(resolved, 'POST', body, headers, false, kXhrLoad, kind => {
    if (kind === 'complete') { natives.cancelFetch(id); }
  }, 'beacon');
  return true;
}

// XMLHttpRequest, asynchronous only (a synchronous one would hold the page's
// thread on the network): the load goes the way every load of the document
// goes.
const kUnsent = 0, kOpened = 1, kHeadersReceived = 2, kLoading = 3, kDone = 4;
class XMLHttpRequestEventTarget extends PlatformEventTarget {}
class XMLHttpRequestUpload extends XMLHttpRequestEventTarget {}
class XMLHttpRequest extends XMLHttpRequestEventTarget {
  #state = kUnsent;
  #method = 'GET';
  #url = '';
  #headers = objectCreate(null);
  #sent = false;
  #id = 0;
  #status = 0;
  #responseHeaders = objectCreate(null);
  #text = '';
  #responseType = '';
  #timeout = 0;
  #timer = 0;
  #withCredentials = false;
  #upload = new XMLHttpRequestUpload();
  get readyState() { return this.#state; }
  get status() { return this.#status; }
  get statusText() { return this.#status ? (kStatusTexts[this.#status] || '') : ''; }
  get responseURL() { return this.#state >= kHeadersReceived ? this.#url : ''; }
  get responseText() {
    if (this.#responseType !== '' && this.#responseType !== 'text') {
      throw domError('InvalidStateError', "Failed to read the 'responseText' property from 'XMLHttpRequest': The value is only accessible if the object's 'responseType' is '' or 'text' (was '" + this.#responseType + "').");
    }
    return this.#state >= kLoading ? this.#text : '';
  }
  get response() {
    if (this.#responseType === '' || this.#responseType === 'text') { return this.responseText; }
    if (this.#state !== kDone) { return null; }
    if (this.#responseType === 'json') {
      try { return jsonParse(this.#text); } catch (e) { return null; }
    }
    if (this.#responseType === 'arraybuffer') { return utf8Buffer(this.#text); }
    return null;
  }
  get responseXML() { return null; }
  get responseType() { return this.#responseType; }
  set responseType(value) {
    value = StringOf(value);
    if (arrayIncludes(['', 'text', 'json', 'arraybuffer', 'blob', 'document'], value)) { this.#responseType = value; }
  }
  get timeout() { return this.#timeout; }
  set timeout(value) { this.#timeout = NumberOf(value) >>> 0; }
  get withCredentials() { return this.#withCredentials; }
  set withCredentials(value) { this.#withCredentials = !!value; }
  get upload() { return this.#upload; }
  open(method, url, async) {
    if (arguments.length > 2 && !async) {
      throw domError('InvalidAccessError', "Failed to execute 'open' on 'XMLHttpRequest': Synchronous requests are not supported.");
    }
    const normalized = normalizeMethod(StringOf(method));
    if (!arrayIncludes(kMethods, normalized)) {
      throw domError('SyntaxError', "Failed to execute 'open' on 'XMLHttpRequest': '" + StringOf(method) + "' is not a valid HTTP method.");
    }
    const resolved = natives.resolve(StringOf(url));
    if (!resolved) {
      throw domError('SyntaxError', "Failed to execute 'open' on 'XMLHttpRequest': Invalid URL");
    }
    this.#abortLoad();
    this.#method = normalized;
    this.#url = resolved;
    this.#headers = objectCreate(null);
    this.#sent = false;
    this.#status = 0;
    this.#text = '';
    this.#responseHeaders = objectCreate(null);
    this.#state = kOpened;
    this.#fire('readystatechange');
  }
  setRequestHeader(name, value) {
    if (this.#state !== kOpened || this.#sent) {
      throw domError('InvalidStateError', "Failed to execute 'setRequestHeader' on 'XMLHttpRequest': The object's state must be OPENED.");
    }
    name = StringOf(name);
    value = StringOf(value);
    const lower = stringToLowerCase(name);
    const existing = arrayFind(objectKeys(this.#headers), key => stringToLowerCase(key) === lower);
    if (existing !== undefined) { this.#headers[existing] += ', ' + value; } else { this.#headers[name] = value; }
  }
  getResponseHeader(name) {
    if (this.#state < kHeadersReceived) { return null; }
    const value = this.#responseHeaders[stringToLowerCase(StringOf(name))];
    return value === undefined ? null : value;
  }
  getAllResponseHeaders() {
    if (this.#state < kHeadersReceived) { return ''; }
    const names = arraySort(objectKeys(this.#responseHeaders));
    let all = '';
    for (let i = 0; i < names.length; ++i) { all += names[i] + ': ' + this.#responseHeaders[names[i]] + '\r\n'; }
    return all;
  }
  overrideMimeType() {}
  send(body) {
    if (this.#state !== kOpened || this.#sent) {
      throw domError('InvalidStateError', "Failed to execute 'send' on 'XMLHttpRequest': The object's state must be OPENED.");
    }
    const text = body === undefined || body === null || this.#method === 'GET' || this.#method === 'HEAD'
        ? '' : bodyText(body);
    this.#sent = true;
    this.#fire('loadstart');
    const scheme = schemeOf(this.#url);
    if (!natives.isFetchScheme(scheme)) {
      setTimeoutOf(() => this.#fail('error'), 0);
      return;
    }
    if (this.#timeout) {
      this.#timer = setTimeoutOf(() => { this.#abortLoad(); this.#fail('timeout'); }, this.#timeout);
    }
    this.#id = natives.fetch(this.#url, this.#method, text, this.#headers, false, kXhrLoad,
                             (kind, a, b, c) => this.#on(kind, a, b, c), 'xmlhttprequest');
  }
  abort() {
    const wasActive = this.#sent && this.#state !== kDone;
    this.#abortLoad();
    if (wasActive) {
      this.#fail('abort');
    }
    if (this.#state === kDone) { this.#state = kUnsent; }
  }
  #abortLoad() {
    if (this.#id) { natives.cancelFetch(this.#id); this.#id = 0; }
    if (this.#timer) { clearTimeoutOf(this.#timer); this.#timer = 0; }
  }
  #on(kind, a, b, c) {
    if (kind === 'response') {
      this.#status = a;
      this.#responseHeaders = ownRecord(c);
      this.#state = kHeadersReceived;
      this.#fire('readystatechange');
    } else if (kind === 'complete') {
      const id = this.#id;
      this.#id = 0;
      natives.cancelFetch(id);
      if (this.#timer) { clearTimeoutOf(this.#timer); this.#timer = 0; }
      if (a !== 0 || this.#state !== kHeadersReceived) { this.#fail('error'); return; }
      this.#text = b;
      this.#state = kLoading;
      this.#fire('readystatechange');
      this.#fire('progress');
      this.#state = kDone;
      this.#sent = false;
      this.#fire('readystatechange');
      this.#fire('load');
      this.#fire('loadend');
    }
  }
  #fail(type) {
    this.#state = kDone;
    this.#sent = false;
    this.#status = 0;
    this.#text = '';
    this.#responseHeaders = objectCreate(null);
    this.#fire('readystatechange');
    this.#fire(type);
    this.#fire('loadend');
  }
  #fire(type) {
    platformDispatch(this, makeEvent(type, this));
  }
}
for (const [name, value] of [['UNSENT', kUnsent], ['OPENED', kOpened],
                             ['HEADERS_RECEIVED', kHeadersReceived], ['LOADING', kLoading],
                             ['DONE', kDone]]) {
  defineProperty(XMLHttpRequest, name, {value, enumerable: true});
  defineProperty(XMLHttpRequest.prototype, name, {value, enumerable: true});
}

// Dedicated workers: the script is loaded through the frame's network.
class Worker extends PlatformEventTarget {
  #id = 0;
  #pending = [];
  #terminated = false;
  constructor(url) {
    super();
    const resolved = natives.resolve(StringOf(url));
    if (!resolved) {
      throw domError('SyntaxError', "Failed to construct 'Worker': The URL '" + StringOf(url) +
                     "' is invalid.");
    }
    if (!natives.isSameOrigin(resolved)) {
      throw domError('SecurityError', "Failed to construct 'Worker': Script at '" + resolved +
                     "' cannot be accessed from origin '" + natives.origin() + "'.");
    }
    let status = 0;
    const fetchId = natives.fetch(resolved, 'GET', '', {}, false, kScriptLoad, (kind, a, b) => {
      if (kind === 'response') { status = a; return; }
      if (kind !== 'complete') { return; }
      natives.cancelFetch(fetchId);
      if (this.#terminated) { return; }
      if (a !== 0 || status < 200 || status >= 300) {
        platformDispatch(this, makeEvent('error', this, {message: 'The worker script could not be loaded.'}));
        return;
      }
      this.#id = natives.startWorker(resolved, b, (error, data) => platformDispatch(this,
          error ? makeEvent('error', this, {message: data})
                : makeEvent('message', this, {data})));
      const pending = this.#pending;
      for (let i = 0; i < pending.length; ++i) { natives.postToWorker(this.#id, pending[i]); }
      this.#pending = [];
    });
  }
  postMessage(message) {
    if (this.#terminated) { return; }
    if (this.#id) {
      natives.postToWorker(this.#id, message);
    } else {
      natives.postToWorker(0, message);  // what cannot be sent throws now
      append(this.#pending, message);
    }
  }
  terminate() {
    this.#terminated = true;
    if (this.#id) { natives.terminateWorker(this.#id); }
  }
}

for (const [name, value] of [['WebSocket', WebSocket], ['EventSource', EventSource],
                             ['Worker', Worker], ['XMLHttpRequest', XMLHttpRequest],
                             ['XMLHttpRequestEventTarget', XMLHttpRequestEventTarget],
                             ['XMLHttpRequestUpload', XMLHttpRequestUpload],
                             ['Headers', Headers], ['Response', Response], ['fetch', fetch]]) {
  defineProperty(global, name, {value, writable: true, configurable: true});
}
{
  // On the interface where there is one, else on the navigator itself (never
  // on a prototype it may share with plain objects).
  const navigatorHolder = global.Navigator ? global.Navigator.prototype : global.navigator;
  if (navigatorHolder && navigatorHolder.sendBeacon === undefined) {
    defineProperty(navigatorHolder, 'sendBeacon',
                   {value: sendBeacon, writable: true, enumerable: true, configurable: true});
  }
}
