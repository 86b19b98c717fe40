// The page-visible classes, over the natives below. It runs in a main
// world when its page first uses one of them (LazyPlatformScript): what it
// takes of the global comes from natives.originals, as it was before any
// page script.
const originals = natives.originals;
const setTimeoutOf = originals.setTimeout, clearTimeoutOf = originals.clearTimeout;
// An event the browser fires (isTrusted) of the interface `name`, with
// the members of `fields` as its dictionary (read from an object of no
// prototype).
const trustedEvent = (name, type, fields = undefined) => {
  const init = objectCreate(null);
  if (fields) {
    const keys = objectKeys(fields);
    for (let i = 0; i < keys.length; ++i) { init[keys[i]] = fields[keys[i]]; }
  }
  return platformShared.trustedEvent(name, type, init);
};
// A MessageEvent the browser fires (isTrusted) with the message's data,
// origin and last event id; no source, no ports.
const messageEvent = (type, data, origin = '', lastEventId = '') =>
    natives.messageEvent(type, data, origin, lastEventId, null, undefined);
// The load types the browser's filters know (content::ResourceType).
const kScriptLoad = 3, kOtherLoad = 6, kXhrLoad = 13;
const kMethods = ['GET', 'HEAD', 'POST', 'PUT', 'DELETE', 'PATCH', 'OPTIONS'];
// A request body as text (strings, numbers, URLSearchParams as their string
// form; the bytes of buffers, which must be UTF-8 text).
function bodyText(body) {
  if (isBufferSource(body)) {
    return decodeUtf8Bytes(bufferToBytes(body));
  }
  return StringOf(body);
}
// What a body sends: {body, type, bytes}, `body` a string of bytes when
// `bytes`, else text the network sends as UTF-8; `type` the content type it
// brings ('' for none). A FormData goes as multipart/form-data, through the
// encoder form submission uses; a URLSearchParams urlencoded; a Blob as its
// bytes. The result is a promise of that when a picked file has to be read
// first.
function extractBody(body) {
  const shared = platformShared;
  const searchText = shared.searchParamsText ? shared.searchParamsText(body) : null;
  if (searchText !== null) {
    return {__proto__: null, body: searchText, type: 'application/x-www-form-urlencoded;charset=UTF-8',
            bytes: false};
  }
  const blobBytes = shared.blobBytes && body !== null && typeof body === 'object' ? shared.blobBytes(body) : null;
  if (blobBytes !== null) {
    return {__proto__: null, body: blobBytes, type: shared.blobType(body), bytes: true};
  }
  // Buffers go as their bytes, whatever they hold.
  if (isBufferSource(body)) { return {__proto__: null, body: bufferToBytes(body), type: '', bytes: true}; }
  const picked = [];
  const entries = shared.formDataEntries ? shared.formDataEntries(body, picked) : null;
  if (entries === null) { return {__proto__: null, body: bodyText(body), type: '', bytes: false}; }
  const encode = () => {
    const encoded = shared.encodeFormBody(entries, shared.multipart, true);
    return {__proto__: null, body: encoded[1], type: encoded[0], bytes: true};
  };
  if (!picked.length) { return encode(); }
  // One picked file after the other (Promise.all would run the page's
  // iterator; a promise handed back from a reaction, the page's `then`).
  return new PromiseOf((resolve, reject) => {
    let next = 0;
    const readNext = () => {
      if (next === picked.length) { resolve(encode()); return; }
      const file = picked[next][0], read = picked[next][1];
      ++next;
      promiseThen(read, bytes => { file.bytes = bytes; readNext(); }, reject);
    };
    readNext();
  });
}
// `headers` (a record) gets the body's type unless the page gave one.
function addContentType(headers, type) {
  if (!type) { return; }
  const names = objectKeys(headers);
  for (let i = 0; i < names.length; ++i) {
    if (stringToLowerCase(names[i]) === 'content-type') { return; }
  }
  headers['Content-Type'] = type;
}
function utf8Buffer(text) {
  return bytesToArrayBuffer(unescapeOf(encodeURIComponentOf(text)));
}
const schemeOf = url => stringSlice(url, 0, stringIndexOf(url, ':'));

// The sockets, event streams and workers (idl/network.idl): event targets
// of the DOM's, made as `new EventTarget()` makes one, whose handlers the
// glue keeps among their listeners; their events are the browser's
// (isTrusted), dispatched as the DOM dispatches.
const EventTargetOf = originals.EventTarget;
const dispatchTrusted = (target, event) => platformShared.dispatchTrusted(target, event);
// The implementation of the interface `name` whose objects are `Class`'s:
// a page's `new` makes one (its two arguments converted by the glue; no
// spread, which would run the page's array iterator), of the prototype
// `new` was called with (a page's subclass keeps its own).
function implementAs(name, Class) {
  natives.implement(name, platformShared.implementationOf(Class, {
    constructor(newTarget, first, second) {
      const object = new Class(first, second);
      const prototype = newTarget.prototype;
      setPrototypeOf(object, prototype !== null && typeof prototype === 'object'
                                 ? prototype : platformShared.interfaceObject(name).prototype);
      natives.brand(name, object);
      return object;
    },
  }));
}

class WebSocket extends EventTargetOf {
  #id = 0;
  #state = 0;
  #url = '';
  #protocol = '';
  #extensions = '';
  #binaryType = 'blob';
  // `protocols`: a string or an array of them.
  constructor(url, protocols) {
    super();
    let resolved = natives.resolve(url);
    if (!resolved) {
      throw domError('SyntaxError', "Failed to construct 'WebSocket': The URL '" + url +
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
    // Each subprotocol a token (kToken, a method's too), none twice.
    const list = typeof protocols === 'string' ? [protocols] : protocols;
    for (let i = 0; i < list.length; ++i) {
      if (!regExpTest(kToken, list[i])) {
        throw domError('SyntaxError', "Failed to construct 'WebSocket': The subprotocol '" +
                       list[i] + "' is invalid.");
      }
      if (arrayIndexOf(list, list[i]) !== i) {
        throw domError('SyntaxError', "Failed to construct 'WebSocket': The subprotocol '" +
                       list[i] + "' is duplicated.");
      }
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
  // `data`: a Blob, a buffer or its view, or text.
  send(data) {
    if (this.#state === 0) {
      throw domError('InvalidStateError', "Failed to execute 'send' on 'WebSocket': Still in " +
                     'CONNECTING state.');
    }
    if (this.#state !== 1) { return; }
    // A blob goes as its bytes, in a binary message.
    const blobBytes = platformShared.blobBytes ? platformShared.blobBytes(data) : null;
    if (blobBytes !== null) {
      natives.sendWebSocket(this.#id, true, blobBytes);
    } else if (isBufferSource(data)) {
      natives.sendWebSocket(this.#id, true, bufferToBytes(data));
    } else {
      natives.sendWebSocket(this.#id, false, data);
    }
  }
  // `code`: clamped to an unsigned short; both optional.
  close(code, reason) {
    if (code !== undefined) {
      if (code !== 1000 && (code < 3000 || code > 4999)) {
        throw domError('InvalidAccessError', "Failed to execute 'close' on 'WebSocket': The " +
                       'close code must be either 1000, or between 3000 and 4999. ' + code +
                       ' is neither.');
      }
    }
    if (reason === undefined) { reason = ''; }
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
      dispatchTrusted(this, trustedEvent('Event', 'open'));
    } else if (kind === 'message') {
      if (this.#state !== 1) { return; }
      const data = a ? bytesToArrayBuffer(b) : b;
      dispatchTrusted(this, messageEvent('message', data, originOf(this.#url)));
    } else if (kind === 'error') {
      this.#state = 3;
      dispatchTrusted(this, trustedEvent('Event', 'error'));
      dispatchTrusted(this, trustedEvent('CloseEvent', 'close', {wasClean: false, code: 1006, reason: ''}));
    } else if (kind === 'close') {
      this.#state = 3;
      dispatchTrusted(this, trustedEvent('CloseEvent', 'close', {wasClean: a, code: b, reason: c}));
    }
  }
}
implementAs('WebSocket', WebSocket);

// Global, so that a search starts where the last one stopped (lastIndex).
const kLineBreak = /\r\n|\r|\n/g, kDigits = /^[0-9]+$/;
class EventSource extends EventTargetOf {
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
  // `init`: the EventSourceInit dictionary's members.
  constructor(url, init) {
    super();
    const resolved = natives.resolve(url);
    if (!resolved || !(stringStartsWith(resolved, 'http:') || stringStartsWith(resolved, 'https:'))) {
      throw domError('SyntaxError', "Failed to construct 'EventSource': Cannot open an " +
                     "EventSource to '" + url + "'. The URL is invalid.");
    }
    this.#url = resolved;
    this.#withCredentials = init.withCredentials;
    // The first connection: asked of the connection gate once.
    this.#slot = natives.acquireEventSourceSlot();
    if (this.#slot < 0) {
      this.#slot = 0;
      this.#state = 2;
      setTimeoutOf(() => dispatchTrusted(this, trustedEvent('Event', 'error')), 0);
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
    dispatchTrusted(this, trustedEvent('Event', 'error'));
  }
  #reconnect() {
    this.#fetch = 0;
    if (this.#state === 2) { return; }
    this.#state = 0;
    dispatchTrusted(this, trustedEvent('Event', 'error'));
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
      dispatchTrusted(this, trustedEvent('Event', 'open'));
    } else if (kind === 'data') {
      this.#parse(a);
    } else if (kind === 'complete') {
      natives.cancelFetch(this.#fetch);
      if (this.#state === 1 && a === 0) { this.#reconnect(); } else { this.#fail(); }
    }
  }
  #parse(text) {
    // What was kept holds no line break but maybe a last CR: only the new
    // text is searched (a line that never ends costs its length once).
    let from = this.#buffer.length > 0 ? this.#buffer.length - 1 : 0;
    this.#buffer += text;
    if (!this.#seenFirstField && stringCharCodeAt(this.#buffer, 0) === 0xFEFF) {
      this.#buffer = stringSlice(this.#buffer, 1);
      from = 0;
    }
    for (;;) {
      kLineBreak.lastIndex = from;
      from = 0;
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
      dispatchTrusted(this, messageEvent(type, stringEndsWith(data, '\n') ? stringSlice(data, 0, -1) : data,
                                          originOf(this.#url), this.#lastEventId));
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
implementAs('EventSource', EventSource);

// A body's formData() makes its FormData as form_data.js does.
const makeFormData = entries => platformShared.makeFormData(entries);
// Headers, Request and Response are fetch.js's (run before this, in this
// script), over the window's URLs, bodies, signals and blobs.
const fetchTables = fetchImplementations({
  __proto__: null,
  prototypeOf: name => originals[name].prototype,
  brand: (name, object) => natives.brand(name, object),
  resolve: url => natives.resolve(url),
  origin: () => natives.origin(),
  extractBody,
  isAbortSignal: value => platformShared.isAbortSignal(value),
  signalFollowing: signal => platformShared.signalFollowing(signal),
  signalAborted: signal => platformShared.signalState(signal) === 1,
  signalReason: signal => platformShared.signalReason(signal),
  followAbort: (signal, follower) => platformShared.followAbort(signal, follower),
  newAbortController: () => platformShared.newAbortController(),
  makeBlob: (bytes, type) => platformShared.makeBlob(bytes, type),
  makeFormData,
  jsonStringify: originals['JSON.stringify'],
});
natives.implement('Headers', fetchTables.Headers);
natives.implement('Request', fetchTables.Request);
natives.implement('Response', fetchTables.Response);
for (let i = 0; i < kStreamInterfaces.length; ++i) {
  natives.implement(kStreamInterfaces[i], fetchTables[kStreamInterfaces[i]]);
}
const textStreamTables = textStreamImplementations();
for (let i = 0; i < kTextStreamInterfaces.length; ++i) {
  natives.implement(kTextStreamInterfaces[i], textStreamTables[kTextStreamInterfaces[i]]);
}

// fetch(input, init): the request is fetch.js's fetchRequest.
function fetch(input, init) {
  return new PromiseOf((resolve, reject) => {
    const request = fetchRequest(input, init, reject);
    if (!request) { return; }
    const url = request.url, method = request.method;
    const scheme = schemeOf(url);
    if (!natives.isFetchScheme(scheme)) {
      reject(new TypeErrorOf("Failed to fetch: Fetch API cannot load " + url + '. URL scheme "' + scheme +
                           '" is not supported.'));
      return;
    }
    if (!arrayIncludes(kMethods, method)) {
      reject(new TypeErrorOf("Failed to execute 'fetch' on 'Window': '" + method + "' is not a supported method."));
      return;
    }
    const headers = headersRecordOf(request.headers);
    // An AbortSignal stops the load: at once when it is already aborted,
    // else when it aborts, the promise rejected with its reason.
    // (Read through the platform's own members: a page may have replaced
    // AbortSignal's and EventTarget's.)
    const signal = request.signal;
    if (signal && platformShared.signalState(signal) === 1) {
      platformShared.removeOnAbort(signal, reject);
      return;
    }
    // The response comes with its headers; its body's chunks go into its
    // stream as they arrive (`body` that stream's sink), within the
    // network's bound on a body.
    let settled = false, id = 0, body = null;
    const stop = () => { if (id) { natives.cancelFetch(id); id = 0; } };
    const start = extracted => {
      if (settled) { return; }
      addContentType(headers, extracted.type);
      id = natives.fetch(url, method, extracted.body, headers, 'bytes', kXhrLoad, (kind, a, b, c, d) => {
        if (kind === 'response') {
          if (settled) { return; }
          settled = true;
          const outcome = redirectOutcome(request.redirect, a, url);
          if (outcome !== null) {
            stop();
            if (outcome.error) { reject(outcome.error); } else { resolve(outcome.response); }
            return;
          }
          // (`d` the URL a redirect led to, '' without one.)
          const made = networkStreamResponse(d || url, a, c, stop, d !== '');
          body = made.sink;
          resolve(made.response);
        } else if (kind === 'data') {
          if (body !== null) { body.push(a); }
        } else if (kind === 'complete') {
          stop();
          if (body !== null) {
            if (a === 0) { body.close(); } else { body.error(new TypeErrorOf('network error')); }
          } else if (!settled) {
            settled = true;
            reject(new TypeErrorOf('Failed to fetch'));
          }
        }
      }, 'fetch', extracted.bytes, request.redirect);
    };
    if (signal) {
      platformShared.removeOnAbort(signal, reason => {
        // After the response, its body errors with the reason.
        if (body !== null) { body.error(reason); stop(); return; }
        if (settled) { return; }
        settled = true;
        stop();
        reject(reason);
      });
    }
    const extracted = request.body.none ? kNoBody : stateBody(request.body);
    request.body.used = !request.body.none;
    if (isPending(extracted)) {
      promiseThen(extracted, start, error => { if (!settled) { settled = true; reject(error); } });
    } else {
      start(extracted);
    }
  });
}
// navigator.sendBeacon: a POST the page does not wait for, of at most
// 64 KiB (a larger one is refused with false, as browsers do).
const kMaxBeaconBytes = 64 * 1024;
// Behind Navigator's glue (navigator.idl): `url` is a string, `data` null
// or a BodyInit's member, its body taken as a fetch's is.
function sendBeacon(url, data) {
  const resolved = natives.resolve(url);
  if (!resolved) {
    throw new TypeErrorOf("Failed to execute 'sendBeacon' on 'Navigator': The URL argument is ill-formed or unsupported.");
  }
  const scheme = schemeOf(resolved);
  if (scheme !== 'http' && scheme !== 'https') {
    throw new TypeErrorOf("Failed to execute 'sendBeacon' on 'Navigator': Beacons are only supported over HTTP(S).");
  }
  // A stream has no length to hold to the limit before it goes, and the
  // request outlives the page.
  if (data !== null && readableRecordOf(data) !== null) {
    throw new TypeErrorOf("Failed to execute 'sendBeacon' on 'Navigator': A beacon's body cannot be a ReadableStream.");
  }
  const extracted = data === null ? {__proto__: null, body: '', type: '', bytes: false}
                                  : extractBody(data);
  const send = ready => {
    const headers = objectCreate(null);
    addContentType(headers, typeof data === 'string' ? 'text/plain;charset=UTF-8' : ready.type);
    const id = natives.fetch(resolved, 'POST', ready.body, headers, false, kXhrLoad, kind => {
      if (kind === 'complete') { natives.cancelFetch(id); }
    }, 'beacon', ready.bytes);
  };
  // A form's picked files are read first; the size is known only then
  // (counted as what goes: UTF-8 text, or the bytes).
  if (isPending(extracted)) {
    promiseThen(extracted, ready => { if (beaconBytes(ready) <= kMaxBeaconBytes) { send(ready); } },
                () => {});
    return true;
  }
  if (beaconBytes(extracted) > kMaxBeaconBytes) { return false; }
  send(extracted);
  return true;
}
const beaconBytes = extracted => extracted.bytes ? extracted.body.length
                                                 : natives.utf8Length(extracted.body);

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
  #responseUrl = '';
  #headers = objectCreate(null);
  #sent = false;
  #id = 0;
  #status = 0;
  #responseHeaders = objectCreate(null);
  #text = '';
  // The bytes of a body that is not UTF-8 (else null: its text's UTF-8).
  #bytes = null;
  // The response's length in bytes, once it came; and as its
  // Content-Length tells (null when it does not).
  #loaded = 0;
  #total = null;
  #responseType = '';
  #timeout = 0;
  #timer = 0;
  #withCredentials = false;
  #upload = new XMLHttpRequestUpload();
  #generation = 0;
  get readyState() { return this.#state; }
  get status() { return this.#status; }
  get statusText() { return this.#status ? (kStatusTexts[this.#status] || '') : ''; }
  get responseURL() { return this.#state >= kHeadersReceived ? this.#responseUrl : ''; }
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
    if (this.#responseType === 'arraybuffer') {
      return this.#bytes !== null ? bytesToArrayBuffer(this.#bytes) : utf8Buffer(this.#text);
    }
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
    if (!async) {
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
    this.#bytes = null;
    this.#loaded = 0;
    this.#total = null;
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
    const extracted = body === undefined || body === null || this.#method === 'GET' || this.#method === 'HEAD'
        ? {__proto__: null, body: '', type: '', bytes: false} : extractBody(body);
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
    if (!isPending(extracted)) {
      this.#start(extracted);
      return;
    }
    // Started once the picked files are read, unless the request was
    // aborted or opened again meanwhile.
    const generation = ++this.#generation;
    promiseThen(extracted, ready => {
      if (generation === this.#generation && this.#sent && !this.#id) { this.#start(ready); }
    }, () => {
      if (generation === this.#generation && this.#sent) { this.#abortLoad(); this.#fail('error'); }
    });
  }
  #start(extracted) {
    addContentType(this.#headers, extracted.type);
    this.#id = natives.fetch(this.#url, this.#method, extracted.body, this.#headers, false, kXhrLoad,
                             (kind, a, b, c, d) => this.#on(kind, a, b, c, d), 'xmlhttprequest',
                             extracted.bytes);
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
    ++this.#generation;
    if (this.#id) { natives.cancelFetch(this.#id); this.#id = 0; }
    if (this.#timer) { clearTimeoutOf(this.#timer); this.#timer = 0; }
  }
  #on(kind, a, b, c, d) {
    if (kind === 'response') {
      this.#status = a;
      this.#responseUrl = d || this.#url;
      this.#responseHeaders = ownRecord(c);
      const length = this.#responseHeaders['content-length'];
      this.#total = length !== undefined && regExpTest(kDigits, length) ? NumberOf(length) : null;
      this.#state = kHeadersReceived;
      this.#fire('readystatechange');
    } else if (kind === 'complete') {
      const id = this.#id;
      this.#id = 0;
      natives.cancelFetch(id);
      if (this.#timer) { clearTimeoutOf(this.#timer); this.#timer = 0; }
      if (a !== 0 || this.#state !== kHeadersReceived) { this.#fail('error'); return; }
      this.#text = b;
      this.#bytes = c === undefined ? null : c;
      this.#loaded = c === undefined ? unescapeOf(encodeURIComponentOf(b)).length : c.length;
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
    this.#bytes = null;
    this.#loaded = 0;
    this.#total = null;
    this.#responseHeaders = objectCreate(null);
    this.#fire('readystatechange');
    this.#fire(type);
    this.#fire('loadend');
  }
  // readystatechange is an Event; the others are ProgressEvents of the
  // response's bytes.
  #fire(type) {
    platformDispatch(this, type === 'readystatechange' ? trustedEvent('Event', type)
        : trustedEvent('ProgressEvent', type, {loaded: this.#loaded, total: this.#total === null ? 0 : this.#total,
                                               lengthComputable: this.#total !== null}));
  }
}
// The interfaces (idl/xhr.idl) are the generated glue's; the classes above
// are their implementation: an object a page gets is one of the classes'
// (its state in their private fields), branded and given the interface's
// prototype, whose members call the classes' (the arguments converted).
// XMLHttpRequestEventTarget inherits from PlatformEventTarget from the
// start (InstallNetwork).
const XhrUploadInterface = originals.XMLHttpRequestUpload;
const XhrInterface = originals.XMLHttpRequest;
const xhrHandlers = new WeakMapOf();
const handlerAccessors = types => {
  const table = objectCreate(null);
  for (let i = 0; i < types.length; ++i) {
    const type = types[i];
    defineProperty(table, 'on' + type, {
      __proto__: null,
      get() {
        const own = weakMapGet(xhrHandlers, this);
        return own && own[type] !== undefined ? own[type] : null;
      },
      set(value) {
        let own = weakMapGet(xhrHandlers, this);
        if (!own) { own = objectCreate(null); weakMapSet(xhrHandlers, this, own); }
        own[type] = value;
      },
      enumerable: true});
  }
  return table;
};
natives.implement('XMLHttpRequestEventTarget',
                  handlerAccessors(['loadstart', 'progress', 'abort', 'error', 'load', 'timeout',
                                    'loadend']));
const xhrTable = handlerAccessors(['readystatechange']);
const xhrNames = getOwnPropertyNames(XMLHttpRequest.prototype);
for (let i = 0; i < xhrNames.length; ++i) {
  if (xhrNames[i] !== 'constructor') {
    defineProperty(xhrTable, xhrNames[i], ownDescriptor(XMLHttpRequest.prototype, xhrNames[i]));
  }
}
xhrTable.constructor = newTarget => {
  const request = new XMLHttpRequest();
  const proto = newTarget.prototype;
  setPrototypeOf(request, proto !== null && typeof proto === 'object' ? proto : XhrInterface.prototype);
  natives.brand('XMLHttpRequest', request);
  const upload = request.upload;
  setPrototypeOf(upload, XhrUploadInterface.prototype);
  natives.brand('XMLHttpRequestUpload', upload);
  return request;
};
natives.implement('XMLHttpRequest', xhrTable);

// A worker's error as its Worker hears it: the message, and where the
// worker's script failed (an uncaught exception's place; none for a
// script that never ran).
const workerError = (message, where = undefined) => trustedEvent('ErrorEvent', 'error', {
  message, filename: where ? where.filename : '', lineno: where ? where.lineno : 0,
  colno: where ? where.colno : 0, error: null, cancelable: true});

// A dedicated worker's message, with the ports it transferred.
const workerMessage = (failed, data, ports) => natives.messageEvent(
    failed ? 'messageerror' : 'message', data, '', '', null, ports);

// Dedicated workers: the script is loaded through the frame's network.
// Its options' credentials are taken and not used; a module worker's
// script is its module graph's root (what it imports the worker fetches
// through the document), with no importScripts.
class Worker extends EventTargetOf {
  #id = 0;
  #pending = [];
  #terminated = false;
  constructor(url, options) {
    super();
    const module = options.type === 'module';
    // A script of the document's own, behind an object URL: its blob's
    // bytes as UTF-8, the worker of the document's origin.
    const objectBlob = platformShared.objectUrlBlob ? platformShared.objectUrlBlob(url) : null;
    if (objectBlob !== null) {
      const bytes = platformShared.blobBytes(objectBlob);
      const source = decodeUtf8Bytes(bytes);
      this.#id = natives.startWorker(url, source, (error, data, where, failed, ports) => dispatchTrusted(this,
          error ? workerError(data, where) : workerMessage(failed, data, ports)), module);
      return;
    }
    const resolved = natives.resolve(url);
    if (!resolved) {
      throw domError('SyntaxError', "Failed to construct 'Worker': The URL '" + url +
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
        dispatchTrusted(this, workerError('The worker script could not be loaded.'));
        return;
      }
      try {
        this.#id = natives.startWorker(resolved, b, (error, data, where, failed, ports) => dispatchTrusted(this,
            error ? workerError(data, where) : workerMessage(failed, data, ports)), module);
      } catch (e) {
        // Refused (too many workers): the page hears it as the worker's error.
        dispatchTrusted(this, workerError(StringOf(e.message)));
        return;
      }
      const pending = this.#pending;
      for (let i = 0; i < pending.length; ++i) { natives.postHeldToWorker(this.#id, pending[i]); }
      this.#pending = [];
    });
  }
  // (message, transfer) or (message, options): the native converts the
  // second argument.
  postMessage(message) {
    if (this.#terminated) { return; }
    const second = arguments.length > 1 ? arguments[1] : undefined;
    if (this.#id) {
      natives.postToWorker(this.#id, message, second, arguments.length);
    } else {
      // Serialised now (what cannot be sent throws now), sent once it runs.
      append(this.#pending, natives.postToWorker(0, message, second, arguments.length));
    }
  }
  terminate() {
    this.#terminated = true;
    if (this.#id) { natives.terminateWorker(this.#id); }
  }
}
implementAs('Worker', Worker);

// Shared workers: the renderer's one worker of the document's origin,
// script URL and name; this document talks to it through `port`. The
// script is loaded through the frame's network (a running worker keeps
// its own).
// The port is a MessagePort (message.js's, made with the first channel, so
// one is made here when none was yet) whose other end is the worker.
function newWorkerPort(connection) {
  if (!platformShared.workerPort) { new (platformShared.interfaceObject('MessageChannel'))(); }
  return platformShared.workerPort({
    __proto__: null,
    // What the port's glue serialised (held for the natives), sent once
    // the worker runs.
    post(message) {
      if (connection.id) {
        natives.postHeldToWorker(connection.id, message);
      } else {
        append(connection.pending, message);
      }
    },
    close() {
      connection.closed = true;
      if (connection.id) { natives.terminateWorker(connection.id); }
    },
  });
}
class SharedWorker extends EventTargetOf {
  #connection = {__proto__: null, id: 0, pending: [], closed: false};
  #port = newWorkerPort(this.#connection);
  // `options`: the worker's name, or the WorkerOptions dictionary's members.
  constructor(url, options) {
    super();
    const name = typeof options === 'string' ? options : options.name;
    const resolved = natives.resolve(url);
    if (!resolved) {
      throw domError('SyntaxError', "Failed to construct 'SharedWorker': The URL '" +
                     url + "' is invalid.");
    }
    if (!natives.isSameOrigin(resolved)) {
      throw domError('SecurityError', "Failed to construct 'SharedWorker': Script at '" +
                     resolved + "' cannot be accessed from origin '" + natives.origin() + "'.");
    }
    const receive = this.#port.receive;
    const state = this.#connection;
    let status = 0;
    const fetchId = natives.fetch(resolved, 'GET', '', {}, false, kScriptLoad, (kind, a, b) => {
      if (kind === 'response') { status = a; return; }
      if (kind !== 'complete') { return; }
      natives.cancelFetch(fetchId);
      if (state.closed) { return; }
      if (a !== 0 || status < 200 || status >= 300) {
        dispatchTrusted(this, workerError('The worker script could not be loaded.'));
        return;
      }
      try {
        state.id = natives.connectSharedWorker(resolved, name, b, (error, data, where, failed) => error
            ? dispatchTrusted(this, workerError(data, where))
            : failed ? undefined : receive(data));
      } catch (e) {
        dispatchTrusted(this, workerError(StringOf(e.message)));
        return;
      }
      const pending = state.pending;
      for (let i = 0; i < pending.length; ++i) { natives.postHeldToWorker(state.id, pending[i]); }
      state.pending = [];
    });
  }
  get port() { return this.#port.port; }
}
implementAs('SharedWorker', SharedWorker);

// Service workers, on secure pages only (their interfaces, and the
// navigator's serviceWorker, are there only there): register() starts the
// renderer's one worker of the document's origin and the scope, from a
// script of that origin. The worker controls no document and intercepts no
// fetch (controller stays null); what it posts comes as a MessageEvent on
// navigator.serviceWorker, from the worker itself. Made when a page first
// asks for its container.
natives.implementOnUse(['Navigator.serviceWorker', 'ServiceWorker', 'ServiceWorkerRegistration',
                        'ServiceWorkerContainer'], () => {
  // Their objects are the platform's alone: branded, of their interface's
  // prototype.
  const make = (name, object) => {
    setPrototypeOf(object, platformShared.interfaceObject(name).prototype);
    natives.brand(name, object);
    return object;
  };
  // The worker of `scriptURL` for `scope`, started from `source`, posting
  // to `container`; the renderer may refuse it (too many workers).
  class ServiceWorker extends EventTargetOf {
    #id = 0;
    #scriptURL = '';
    constructor(scriptURL, scope, source, container) {
      super();
      this.#scriptURL = scriptURL;
      this.#id = natives.connectServiceWorker(scriptURL, scope, source, (error, data, where, failed) => error
          ? dispatchTrusted(this, workerError(data))
          : dispatchTrusted(container, natives.messageEvent(failed ? 'messageerror' : 'message',
                                                            data, natives.origin(), '', this,
                                                            undefined)));
    }
    get scriptURL() { return this.#scriptURL; }
    get state() { return 'activated'; }
    postMessage(message) {
      natives.postToWorker(this.#id, message, arguments.length > 1 ? arguments[1] : undefined,
                           arguments.length);
    }
  }
  class ServiceWorkerRegistration extends EventTargetOf {
    #scope = '';
    #active = null;
    constructor(scope, active) {
      super();
      this.#scope = scope;
      this.#active = active;
    }
    get scope() { return this.#scope; }
    get active() { return this.#active; }
    get installing() { return null; }
    get waiting() { return null; }
  }
  // The directory of `url` (its path up to the last "/", without query or
  // fragment): a script's default, and widest, scope.
  const directoryOf = url => {
    let slash = -1;
    for (let i = 0; i < url.length && url[i] !== '?' && url[i] !== '#'; ++i) {
      if (url[i] === '/') { slash = i; }
    }
    return stringSlice(url, 0, slash + 1);
  };
  const isHttpUrl = url => stringStartsWith(url, 'http:') || stringStartsWith(url, 'https:');
  class ServiceWorkerContainer extends EventTargetOf {
    // Scope to the promise of its registration, for this document.
    #registrations = new MapOf();
    #ready;
    #resolveReady;
    constructor() {
      super();
      this.#ready = new PromiseOf(resolve => { this.#resolveReady = resolve; });
    }
    get controller() { return null; }
    get ready() { return this.#ready; }
    // `options`: RegistrationOptions' members (its own: a scope not given
    // is none, whatever Object.prototype has).
    register(script, options) {
      const scopeText = ownRecord(options).scope;
      const fail = (name, message) => promiseReject(
          name === 'TypeError' ? new TypeErrorOf("Failed to register a ServiceWorker: " + message)
                               : domError(name, "Failed to register a ServiceWorker: " + message));
      const resolved = natives.resolve(script);
      if (!resolved || !isHttpUrl(resolved)) {
        return fail('TypeError', "The script URL '" + script + "' is not an http(s) URL.");
      }
      if (!natives.isSecureContext()) {
        return fail('SecurityError', 'The document is not a secure context.');
      }
      if (!natives.isSameOrigin(resolved)) {
        return fail('SecurityError', "The script at '" + resolved +
                    "' is not of the origin '" + natives.origin() + "'.");
      }
      const widest = directoryOf(resolved);
      const scope = scopeText === undefined ? widest : natives.resolve(scopeText);
      if (!scope || !isHttpUrl(scope)) {
        return fail('TypeError', "The scope URL '" + scopeText + "' is not an http(s) URL.");
      }
      if (!natives.isSameOrigin(scope)) {
        return fail('SecurityError', "The scope '" + scope + "' is not of the origin '" +
                    natives.origin() + "'.");
      }
      if (!stringStartsWith(scope, widest)) {
        return fail('SecurityError', "The scope '" + scope + "' is outside the script's path '" +
                    widest + "'.");
      }
      const known = mapGet(this.#registrations, scope);
      if (known) { return known; }
      const made = new PromiseOf((resolve, reject) => {
        let status = 0;
        const fetchId = natives.fetch(resolved, 'GET', '', {}, false, kScriptLoad, (kind, a, b) => {
          if (kind === 'response') { status = a; return; }
          if (kind !== 'complete') { return; }
          natives.cancelFetch(fetchId);
          if (a !== 0 || status < 200 || status >= 300) {
            mapDelete(this.#registrations, scope);
            reject(new TypeErrorOf("Failed to register a ServiceWorker: the script at '" +
                                   resolved + "' could not be loaded."));
            return;
          }
          let worker;
          try {
            worker = make('ServiceWorker', new ServiceWorker(resolved, scope, b, this));
          } catch (e) {
            mapDelete(this.#registrations, scope);
            reject(e);
            return;
          }
          const registration = make('ServiceWorkerRegistration',
                                    new ServiceWorkerRegistration(scope, worker));
          resolve(registration);
          this.#resolveReady(registration);
        });
      });
      mapSet(this.#registrations, scope, made);
      return made;
    }
  }
  const classes = [['ServiceWorker', ServiceWorker], ['ServiceWorkerRegistration', ServiceWorkerRegistration],
                   ['ServiceWorkerContainer', ServiceWorkerContainer]];
  for (let i = 0; i < classes.length; ++i) {
    natives.implement(classes[i][0], platformShared.implementationOf(classes[i][1], objectCreate(null)));
  }
  const container = make('ServiceWorkerContainer', new ServiceWorkerContainer());
  natives.implement('Navigator', {get serviceWorker() { return container; }});
});
// The window's fetch and the navigator's sendBeacon are there from the
// start (InstallNetwork), and call these.
natives.implement('Window', {fetch});
natives.implement('Navigator', {sendBeacon});
