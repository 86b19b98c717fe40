// The page-visible classes, over the natives below. It runs once per main
// world before any page script, with its own references to what it uses.
const setTimeoutOf = global.setTimeout, clearTimeoutOf = global.clearTimeout;
const NumberOf = Number;
const JSONOf = JSON;
function bytesToArrayBuffer(bytes) {
  const view = new Uint8ArrayOf(bytes.length);
  for (let i = 0; i < bytes.length; ++i) { view[i] = bytes.charCodeAt(i); }
  return view.buffer;
}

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
    resolved = resolved.replace(/^http(s?):/, 'ws$1:');
    if (!/^wss?:/.test(resolved)) {
      throw domError('SyntaxError', "Failed to construct 'WebSocket': The URL's scheme must be " +
                     "either 'http', 'https', 'ws', or 'wss'.");
    }
    if (resolved.includes('#')) {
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
    if (data instanceof ArrayBufferOf || ArrayBufferOf.isView(data)) {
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
      this.dispatchEvent(makeEvent('open', this));
    } else if (kind === 'message') {
      if (this.#state !== 1) { return; }
      const data = a ? bytesToArrayBuffer(b) : b;
      this.dispatchEvent(makeEvent('message', this, {data, origin: this.#url.replace(/^(wss?:\/\/[^/]*).*$/, '$1'), lastEventId: ''}));
    } else if (kind === 'error') {
      this.#state = 3;
      this.dispatchEvent(makeEvent('error', this));
      this.dispatchEvent(makeEvent('close', this, {wasClean: false, code: 1006, reason: ''}));
    } else if (kind === 'close') {
      this.#state = 3;
      this.dispatchEvent(makeEvent('close', this, {wasClean: a, code: b, reason: c}));
    }
  }
}
for (const [name, value] of [['CONNECTING', 0], ['OPEN', 1], ['CLOSING', 2], ['CLOSED', 3]]) {
  defineProperty(WebSocket, name, {value, enumerable: true});
  defineProperty(WebSocket.prototype, name, {value, enumerable: true});
}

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
    if (!resolved || !/^https?:/.test(resolved)) {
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
      setTimeoutOf(() => this.dispatchEvent(makeEvent('error', this)), 0);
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
    this.#fetch = natives.fetch(this.#url, 'GET', '', 'text/event-stream', true,
                                (kind, a, b) => this.#on(kind, a, b));
  }
  #fail() {
    this.#fetch = 0;
    this.close();
    this.dispatchEvent(makeEvent('error', this));
  }
  #reconnect() {
    this.#fetch = 0;
    if (this.#state === 2) { return; }
    this.#state = 0;
    this.dispatchEvent(makeEvent('error', this));
    if (this.#state === 2) { return; }
    this.#timer = setTimeoutOf(() => this.#connect(), this.#retry);
  }
  #on(kind, a, b) {
    if (this.#state === 2) { return; }
    if (kind === 'response') {
      if (a !== 200 || b.split(';')[0].trim().toLowerCase() !== 'text/event-stream') {
        natives.cancelFetch(this.#fetch);
        this.#fail();
        return;
      }
      this.#state = 1;
      this.dispatchEvent(makeEvent('open', this));
    } else if (kind === 'data') {
      this.#parse(a);
    } else if (kind === 'complete') {
      natives.cancelFetch(this.#fetch);
      if (this.#state === 1 && a === 0) { this.#reconnect(); } else { this.#fail(); }
    }
  }
  #parse(text) {
    this.#buffer += text;
    if (!this.#seenFirstField && this.#buffer.charCodeAt(0) === 0xFEFF) {
      this.#buffer = this.#buffer.slice(1);
    }
    for (;;) {
      const match = /\r\n|\r|\n/.exec(this.#buffer);
      // A lone CR at the end may be the first half of a CRLF.
      if (!match || (match[0] === '\r' && match.index === this.#buffer.length - 1)) { break; }
      const line = this.#buffer.slice(0, match.index);
      this.#buffer = this.#buffer.slice(match.index + match[0].length);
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
      this.dispatchEvent(makeEvent(type, this, {data: data.endsWith('\n') ? data.slice(0, -1) : data,
                                                origin: this.#url.replace(/^(https?:\/\/[^/]*).*$/, '$1'),
                                                lastEventId: this.#lastEventId}));
      return;
    }
    if (line.startsWith(':')) { return; }
    const colon = line.indexOf(':');
    const field = colon < 0 ? line : line.slice(0, colon);
    let value = colon < 0 ? '' : line.slice(colon + 1);
    if (value.startsWith(' ')) { value = value.slice(1); }
    if (field === 'data') { this.#data += value + '\n'; }
    else if (field === 'event') { this.#type = value; }
    else if (field === 'id') { if (!value.includes('\0')) { this.#lastEventId = value; } }
    else if (field === 'retry') { if (/^[0-9]+$/.test(value)) { this.#retry = NumberOf(value); } }
  }
}
for (const [name, value] of [['CONNECTING', 0], ['OPEN', 1], ['CLOSED', 2]]) {
  defineProperty(EventSource, name, {value, enumerable: true});
  defineProperty(EventSource.prototype, name, {value, enumerable: true});
}

class Headers {
  #map;
  constructor(entries) { this.#map = new MapOf(entries ? objectEntries(entries) : []); }
  get(name) { const value = mapGet(this.#map, StringOf(name).toLowerCase()); return value === undefined ? null : value; }
  has(name) { return mapHas(this.#map, StringOf(name).toLowerCase()); }
  forEach(callback) { this.#map.forEach((value, key) => callback(value, key, this)); }
}
class Response {
  #body;
  #used = false;
  constructor(url, status, headers, body) {
    this.#body = body;
    defineProperty(this, 'url', {value: url, enumerable: true});
    defineProperty(this, 'status', {value: status, enumerable: true});
    defineProperty(this, 'ok', {value: status >= 200 && status < 300, enumerable: true});
    defineProperty(this, 'statusText', {value: '', enumerable: true});
    defineProperty(this, 'headers', {value: new Headers(headers), enumerable: true});
  }
  get bodyUsed() { return this.#used; }
  #take() {
    if (this.#used) { return promiseReject(new TypeErrorOf("Failed to execute 'text' on 'Response': body stream already read")); }
    this.#used = true;
    return promiseResolve(this.#body);
  }
  text() { return this.#take(); }
  json() { return this.#take().then(text => JSONOf.parse(text)); }
}
function fetch(input, init) {
  return new PromiseOf((resolve, reject) => {
    const url = natives.resolve(StringOf(input));
    if (!url) {
      reject(new TypeErrorOf("Failed to execute 'fetch' on 'Window': Failed to parse URL from " + StringOf(input)));
      return;
    }
    const scheme = url.slice(0, url.indexOf(':'));
    if (!natives.isFetchScheme(scheme)) {
      reject(new TypeErrorOf("Failed to fetch: Fetch API cannot load " + url + '. URL scheme "' + scheme +
                           '" is not supported.'));
      return;
    }
    const method = init && init.method ? StringOf(init.method).toUpperCase() : 'GET';
    if (method !== 'GET' && method !== 'POST') {
      reject(new TypeErrorOf("Failed to execute 'fetch' on 'Window': '" + method + "' is not a supported method."));
      return;
    }
    const body = init && init.body !== undefined && init.body !== null ? StringOf(init.body) : '';
    let status = 0, headers = null;
    const id = natives.fetch(url, method, body, '', false, (kind, a, b, c) => {
      if (kind === 'response') { status = a; headers = c; }
      else if (kind === 'complete') {
        natives.cancelFetch(id);
        if (a !== 0 || !headers) { reject(new TypeErrorOf('Failed to fetch')); }
        else { resolve(new Response(url, status, headers, b)); }
      }
    });
  });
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
    const fetchId = natives.fetch(resolved, 'GET', '', '', false, (kind, a, b) => {
      if (kind === 'response') { status = a; return; }
      if (kind !== 'complete') { return; }
      natives.cancelFetch(fetchId);
      if (this.#terminated) { return; }
      if (a !== 0 || status < 200 || status >= 300) {
        this.dispatchEvent(makeEvent('error', this, {message: 'The worker script could not be loaded.'}));
        return;
      }
      this.#id = natives.startWorker(resolved, b, (error, data) => this.dispatchEvent(
          error ? makeEvent('error', this, {message: data})
                : makeEvent('message', this, {data})));
      for (const message of this.#pending) { natives.postToWorker(this.#id, message); }
      this.#pending = [];
    });
  }
  postMessage(message) {
    if (this.#terminated) { return; }
    if (this.#id) { natives.postToWorker(this.#id, message); } else { this.#pending.push(message); }
  }
  terminate() {
    this.#terminated = true;
    if (this.#id) { natives.terminateWorker(this.#id); }
  }
}

// The renderer runs "javascript:" URLs itself; other navigations a page
// starts are the browser's (replace() takes the place of the current entry).
const location = global.location;
if (location) {
  const href = location.href;
  const navigate = replace => url => { natives.navigate(StringOf(url), replace); };
  defineProperty(location, 'assign', {value: navigate(0), enumerable: true});
  defineProperty(location, 'replace', {value: navigate(1), enumerable: true});
  defineProperty(location, 'href', {get() { return href; }, set: navigate(0),
                                            enumerable: true});
}

for (const [name, value] of [['WebSocket', WebSocket], ['EventSource', EventSource],
                             ['Worker', Worker],
                             ['Headers', Headers], ['Response', Response], ['fetch', fetch]]) {
  defineProperty(global, name, {value, writable: true, configurable: true});
}
