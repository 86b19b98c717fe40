#include "renderer/frame/network_binding.h"

#include <jsapi.h>
#include <js/CallAndConstruct.h>
#include <js/Conversions.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/memory/weak_ptr.h"
#include "base/strings/escape.h"
#include "base/strings/string_number_conversions.h"
#include "base/task/single_thread_task_runner.h"
#include "content/common/frame_network.mojom.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "renderer/bindings/script_context.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/platform_script.h"
#include "renderer/frame/render_thread.h"
#include "renderer/frame/web_api_hooks.h"
#include "renderer/frame/web_security_policy.h"
#include "renderer/frame/worker_binding.h"
#include "url/gurl.h"

namespace content {
namespace {

// `text` as the script string in `slot`; false (nothing pending) when the
// engine is out of memory.
bool SetText(JSContext* cx, JS::MutableHandleValue slot, std::string_view text) {
  JSString* string = script::NewString(cx, text);
  if (!string) {
    JS_ClearPendingException(cx);
    return false;
  }
  slot.setString(string);
  return true;
}

constexpr char kNetworkClientsKey[] = "content::NetworkClients";
constexpr char kCallbackKeyPrefix[] = "network.callback.";

// The page-visible classes, over the natives below. It runs once per main
// world before any page script, with its own references to what it uses.
constexpr char kNetworkScript[] = R"JS(
const setTimeoutOf = global.setTimeout, clearTimeoutOf = global.clearTimeout;
const MapOf = Map, StringOf = String, NumberOf = Number, PromiseOf = Promise;
const Uint8ArrayOf = Uint8Array, ArrayBufferOf = ArrayBuffer, JSONOf = JSON;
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
  Object.defineProperty(WebSocket, name, {value, enumerable: true});
  Object.defineProperty(WebSocket.prototype, name, {value, enumerable: true});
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
  Object.defineProperty(EventSource, name, {value, enumerable: true});
  Object.defineProperty(EventSource.prototype, name, {value, enumerable: true});
}

class Headers {
  #map;
  constructor(entries) { this.#map = new MapOf(entries ? Object.entries(entries) : []); }
  get(name) { const value = this.#map.get(StringOf(name).toLowerCase()); return value === undefined ? null : value; }
  has(name) { return this.#map.has(StringOf(name).toLowerCase()); }
  forEach(callback) { this.#map.forEach((value, key) => callback(value, key, this)); }
}
class Response {
  #body;
  #used = false;
  constructor(url, status, headers, body) {
    this.#body = body;
    Object.defineProperty(this, 'url', {value: url, enumerable: true});
    Object.defineProperty(this, 'status', {value: status, enumerable: true});
    Object.defineProperty(this, 'ok', {value: status >= 200 && status < 300, enumerable: true});
    Object.defineProperty(this, 'statusText', {value: '', enumerable: true});
    Object.defineProperty(this, 'headers', {value: new Headers(headers), enumerable: true});
  }
  get bodyUsed() { return this.#used; }
  #take() {
    if (this.#used) { return PromiseOf.reject(new TypeError("Failed to execute 'text' on 'Response': body stream already read")); }
    this.#used = true;
    return PromiseOf.resolve(this.#body);
  }
  text() { return this.#take(); }
  json() { return this.#take().then(text => JSONOf.parse(text)); }
}
function fetch(input, init) {
  return new PromiseOf((resolve, reject) => {
    const url = natives.resolve(StringOf(input));
    if (!url) {
      reject(new TypeError("Failed to execute 'fetch' on 'Window': Failed to parse URL from " + StringOf(input)));
      return;
    }
    const scheme = url.slice(0, url.indexOf(':'));
    if (!natives.isFetchScheme(scheme)) {
      reject(new TypeError("Failed to fetch: Fetch API cannot load " + url + '. URL scheme "' + scheme +
                           '" is not supported.'));
      return;
    }
    const method = init && init.method ? StringOf(init.method).toUpperCase() : 'GET';
    if (method !== 'GET' && method !== 'POST') {
      reject(new TypeError("Failed to execute 'fetch' on 'Window': '" + method + "' is not a supported method."));
      return;
    }
    const body = init && init.body !== undefined && init.body !== null ? StringOf(init.body) : '';
    let status = 0, headers = null;
    const id = natives.fetch(url, method, body, '', false, (kind, a, b, c) => {
      if (kind === 'response') { status = a; headers = c; }
      else if (kind === 'complete') {
        natives.cancelFetch(id);
        if (a !== 0 || !headers) { reject(new TypeError('Failed to fetch')); }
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
  Object.defineProperty(location, 'assign', {value: navigate(0), enumerable: true});
  Object.defineProperty(location, 'replace', {value: navigate(1), enumerable: true});
  Object.defineProperty(location, 'href', {get() { return href; }, set: navigate(0),
                                            enumerable: true});
}

for (const [name, value] of [['WebSocket', WebSocket], ['EventSource', EventSource],
                             ['Worker', Worker],
                             ['Headers', Headers], ['Response', Response], ['fetch', fetch]]) {
  Object.defineProperty(global, name, {value, writable: true, configurable: true});
}
)JS";

// Calls the page's callback kept under `key` with `argv`.
void CallBack(script::ScriptContext* context, const std::string& key,
              const JS::HandleValueArray& argv) {
  JSContext* cx = context->cx();
  JS::RootedValue callback(cx);
  if (!context->GetPrivate(key, &callback) || !callback.isObject()) {
    return;
  }
  JS::RootedValue ignored(cx);
  JS::RootedValue receiver(cx, JS::UndefinedValue());
  context->Call(callback, receiver, argv, &ignored);
  context->isolate()->PerformMicrotaskCheckpoint();
}

JSString* Latin1String(JSContext* cx, std::string_view bytes) {
  return JS_NewStringCopyN(cx, bytes.data(), bytes.size());
}

// One WebSocket of the document.
class SocketClient : public mojom::WebSocketChannelClient {
 public:
  SocketClient(script::ScriptContext* context, std::string key,
               std::unique_ptr<ConnectionSlot> slot)
      : context_(context), key_(std::move(key)), slot_(std::move(slot)) {}
  ~SocketClient() override {
    ForgetCallback();
  }

  void Connect(mojom::FrameNetwork* network, const std::string& url) {
    network->OpenWebSocket(url, channel_.BindNewPipeAndPassReceiver(),
                           receiver_.BindNewPipeAndPassRemote());
    receiver_.set_disconnect_handler(
        base::BindOnce(&SocketClient::OnFailed, base::Unretained(this), std::string()));
  }
  // The connection was refused before it started.
  void Refuse() {
    base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE,
        base::BindOnce(&SocketClient::OnFailed, weak_factory_.GetWeakPtr(), std::string()));
  }
  void Send(bool binary, const std::string& data) {
    if (channel_) {
      channel_->Send(binary, data);
    }
  }
  // Closing before the handshake ended fails the connection.
  void Close(bool connecting, uint16_t code, const std::string& reason) {
    if (connecting || !channel_) {
      channel_.reset();
      receiver_.reset();
      Refuse();
      return;
    }
    channel_->Close(code, reason);
  }

  // mojom::WebSocketChannelClient:
  void OnOpened(const std::string& protocol, const std::string& extensions) override {
    JSContext* cx = context_->cx();
    script::ContextScope scope(context_);
    JS::RootedValueArray<3> argv(cx);
    if (!SetText(cx, argv[0], "open")) {
      return;
    }
    if (!SetText(cx, argv[1], protocol)) {
      return;
    }
    if (!SetText(cx, argv[2], extensions)) {
      return;
    }
    CallBack(context_, key_, argv);
  }
  void OnFailed(const std::string& message) override {
    if (!message.empty()) {
      LOG(WARNING) << "WebSocket failed: " << message;
    }
    Finish();
    JSContext* cx = context_->cx();
    script::ContextScope scope(context_);
    JS::RootedValueArray<1> argv(cx);
    if (!SetText(cx, argv[0], "error")) {
      return;
    }
    CallBack(context_, key_, argv);
    ForgetCallback();
  }
  void OnMessage(bool binary, const std::string& data) override {
    JSContext* cx = context_->cx();
    script::ContextScope scope(context_);
    JS::RootedValueArray<3> argv(cx);
    JSString* kind = script::NewString(cx, "message");
    if (!kind) {
      JS_ClearPendingException(cx);
      return;
    }
    argv[0].setString(kind);
    argv[1].setBoolean(binary);
    JSString* text = binary ? Latin1String(cx, data) : script::NewString(cx, data);
    if (!text) {
      JS_ClearPendingException(cx);
      return;
    }
    argv[2].setString(text);
    CallBack(context_, key_, argv);
  }
  void OnClosed(bool was_clean, uint16_t code, const std::string& reason) override {
    Finish();
    JSContext* cx = context_->cx();
    script::ContextScope scope(context_);
    JS::RootedValueArray<4> argv(cx);
    if (!SetText(cx, argv[0], "close")) {
      return;
    }
    argv[1].setBoolean(was_clean);
    argv[2].setInt32(code);
    if (!SetText(cx, argv[3], reason)) {
      return;
    }
    CallBack(context_, key_, argv);
    ForgetCallback();
  }

 private:
  // The connection is over: its slot goes back, its pipes close.
  void Finish() {
    slot_.reset();
    channel_.reset();
    receiver_.reset();
  }
  void ForgetCallback() {
    JSContext* cx = context_->cx();
    script::ContextScope scope(context_);
    JS::RootedValue none(cx, JS::UndefinedValue());
    context_->SetPrivate(key_, none);
  }

  script::ScriptContext* const context_;
  const std::string key_;
  std::unique_ptr<ConnectionSlot> slot_;
  mojo::Remote<mojom::WebSocketChannel> channel_;
  mojo::Receiver<mojom::WebSocketChannelClient> receiver_{this};
  base::WeakPtrFactory<SocketClient> weak_factory_{this};
};

// One fetch of the document: the whole body at the end, or (for event
// streams) the text as it arrives.
class FetchClient : public mojom::FetchClient {
 public:
  FetchClient(script::ScriptContext* context, std::string key, bool stream)
      : context_(context), key_(std::move(key)), stream_(stream) {}
  ~FetchClient() override {
    JSContext* cx = context_->cx();
    script::ContextScope scope(context_);
    JS::RootedValue none(cx, JS::UndefinedValue());
    context_->SetPrivate(key_, none);
  }

  mojo::PendingRemote<mojom::FetchClient> BindNewPipeAndPassRemote() {
    auto remote = receiver_.BindNewPipeAndPassRemote();
    receiver_.set_disconnect_handler(
        base::BindOnce(&FetchClient::OnComplete, base::Unretained(this), -2));
    return remote;
  }
  void Cancel() { receiver_.reset(); }

  // mojom::FetchClient:
  void OnResponse(int32_t status, const std::string& mime_type,
                  const std::map<std::string, std::string>& headers) override {
    JSContext* cx = context_->cx();
    script::ContextScope scope(context_);
    base::Value::Dict dict;
    for (const auto& [name, value] : headers) {
      dict.Set(name, value);
    }
    JS::RootedValueArray<4> argv(cx);
    if (!SetText(cx, argv[0], "response")) {
      return;
    }
    argv[1].setInt32(status);
    if (!SetText(cx, argv[2], mime_type)) {
      return;
    }
    if (!script::FromBaseValue(cx, base::Value(std::move(dict)), argv[3])) {
      return;
    }
    CallBack(context_, key_, argv);
  }
  void OnData(const std::string& chunk) override {
    bytes_ += chunk;
    if (!stream_) {
      return;
    }
    const size_t complete = CompleteUtf8Prefix(bytes_);
    if (complete == 0) {
      return;
    }
    const std::string text = bytes_.substr(0, complete);
    bytes_.erase(0, complete);
    JSContext* cx = context_->cx();
    script::ContextScope scope(context_);
    JS::RootedValueArray<2> argv(cx);
    if (!SetText(cx, argv[0], "data")) {
      return;
    }
    if (!SetText(cx, argv[1], text)) {
      return;
    }
    CallBack(context_, key_, argv);
  }
  void OnComplete(int32_t net_error) override {
    receiver_.reset();
    JSContext* cx = context_->cx();
    script::ContextScope scope(context_);
    JS::RootedValueArray<3> argv(cx);
    JSString* kind = script::NewString(cx, "complete");
    if (!kind) {
      JS_ClearPendingException(cx);
      return;
    }
    argv[0].setString(kind);
    argv[1].setInt32(net_error);
    JSString* body = script::NewString(cx, stream_ ? std::string() : bytes_);
    if (!body) {
      JS_ClearPendingException(cx);
      return;
    }
    argv[2].setString(body);
    bytes_.clear();
    CallBack(context_, key_, argv);
  }

 private:
  script::ScriptContext* const context_;
  const std::string key_;
  const bool stream_;
  std::string bytes_;
  mojo::Receiver<mojom::FetchClient> receiver_{this};
};

// The connections of one document's main world.
class NetworkClients : public base::SupportsUserData::Data {
 public:
  NetworkClients() = default;

  mojom::FrameNetwork* Network(RenderFrame* frame) {
    if (!network_) {
      frame->GetBrowserInterface(network_.BindNewPipeAndPassReceiver());
    }
    return network_.get();
  }
  int32_t NextId() { return next_id_++; }
  // Drops `fetch` from a task (or with the document, if that goes first).
  void DropSoon(std::unique_ptr<FetchClient> fetch) {
    finished_.push_back(std::move(fetch));
    base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(&NetworkClients::DropFinished, weak_factory_.GetWeakPtr()));
  }

  std::map<int32_t, std::unique_ptr<SocketClient>> sockets;
  std::map<int32_t, std::unique_ptr<FetchClient>> fetches;
  std::map<int32_t, std::unique_ptr<ConnectionSlot>> slots;
  std::map<int32_t, std::unique_ptr<DedicatedWorker>> workers;

 private:
  void DropFinished() { finished_.clear(); }

  mojo::Remote<mojom::FrameNetwork> network_;
  int32_t next_id_ = 1;
  std::vector<std::unique_ptr<FetchClient>> finished_;
  base::WeakPtrFactory<NetworkClients> weak_factory_{this};
};

// A worker's message or error, for its Worker object's callback.
void DeliverWorkerEvent(script::ScriptContext* context, const std::string& key,
                        WorkerEvent event) {
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  JS::RootedValueArray<2> argv(cx);
  argv[0].setBoolean(event.error);
  if (!script::FromBaseValue(cx, event.data, argv[1])) {
    return;
  }
  CallBack(context, key, argv);
}

NetworkClients& ClientsOf(RenderFrame* frame) {
  return frame->GetOrCreateDocumentData<NetworkClients>(kNetworkClientsKey);
}

std::string CallbackKey(int32_t id) {
  return kCallbackKeyPrefix + base::NumberToString(id);
}

bool KeepCallback(script::ScriptArguments& args, size_t index, const std::string& key) {
  if (index >= args.size() || !args.args()[index].isObject() ||
      !JS::IsCallable(&args.args()[index].toObject())) {
    return args.ThrowTypeError("The callback is not a function.");
  }
  return args.context()->SetPrivate(key, args.args()[index]);
}

// The bytes of a string whose characters are all below 256.
std::string Latin1Bytes(JSContext* cx, JS::HandleValue value) {
  std::string bytes;
  if (!value.isString()) {
    return bytes;
  }
  // Rooted: reading a character may flatten the string, which allocates.
  JS::RootedString string(cx, value.toString());
  const size_t length = JS_GetStringLength(string);
  bytes.reserve(length);
  for (size_t i = 0; i < length; ++i) {
    char16_t c = 0;
    if (!JS_GetStringCharAt(cx, string, i, &c)) {
      return std::string();
    }
    bytes.push_back(static_cast<char>(c & 0xff));
  }
  return bytes;
}

bool InstallNatives(RenderFrame* frame, script::ScriptContext* context,
                    JS::HandleObject natives) {
  auto define = [&](const char* name, unsigned nargs, script::NativeFunction function) {
    return context->DefineFunction(natives, name, nargs, std::move(function));
  };
  return define("resolve", 1,
                base::BindRepeating(
                    [](RenderFrame* frame, script::ScriptArguments& args) {
                      const GURL url =
                          frame->document_url().Resolve(args.StringAt(0).value_or(""));
                      args.Return(std::string_view(url.is_valid() ? url.spec() : ""));
                      return true;
                    },
                    frame)) &&
         define("utf8Length", 1,
                base::BindRepeating([](script::ScriptArguments& args) {
                  args.Return(static_cast<double>(args.StringAt(0).value_or("").size()));
                  return true;
                })) &&
         define("isFetchScheme", 1,
                base::BindRepeating([](script::ScriptArguments& args) {
                  args.Return(WebSecurityPolicy::SupportsFetchAPI(args.StringAt(0).value_or("")));
                  return true;
                })) &&
         define("openWebSocket", 2,
                base::BindRepeating(
                    [](RenderFrame* frame, script::ScriptArguments& args) {
                      NetworkClients& clients = ClientsOf(frame);
                      const int32_t id = clients.NextId();
                      const std::string key = CallbackKey(id);
                      if (!KeepCallback(args, 1, key)) {
                        return false;
                      }
                      std::unique_ptr<ConnectionSlot> slot;
                      const bool allowed = WebApiHooks::Get().AcquireConnectionSlot(
                          frame, ConnectionKind::kWebSocket, &slot);
                      auto socket = std::make_unique<SocketClient>(args.context(), key,
                                                                   allowed ? std::move(slot)
                                                                           : nullptr);
                      if (allowed) {
                        socket->Connect(clients.Network(frame), args.StringAt(0).value_or(""));
                      } else {
                        socket->Refuse();
                      }
                      clients.sockets[id] = std::move(socket);
                      args.Return(id);
                      return true;
                    },
                    frame)) &&
         define("sendWebSocket", 3,
                base::BindRepeating(
                    [](RenderFrame* frame, script::ScriptArguments& args) {
                      NetworkClients& clients = ClientsOf(frame);
                      auto it = clients.sockets.find(
                          static_cast<int32_t>(args.NumberAt(0).value_or(0)));
                      if (it == clients.sockets.end()) {
                        return true;
                      }
                      const bool binary = args.size() > 1 && JS::ToBoolean(args.args()[1]);
                      JS::RootedValue data(args.cx(), args.size() > 2 ? args.args()[2]
                                                                      : JS::UndefinedValue());
                      std::string bytes = binary ? Latin1Bytes(args.cx(), data)
                                                 : args.StringAt(2).value_or("");
                      if (bytes.size() > kMaxWebSocketMessageSize) {
                        return args.ThrowTypeError("The message is too large.");
                      }
                      it->second->Send(binary, bytes);
                      return true;
                    },
                    frame)) &&
         define("closeWebSocket", 4,
                base::BindRepeating(
                    [](RenderFrame* frame, script::ScriptArguments& args) {
                      NetworkClients& clients = ClientsOf(frame);
                      auto it = clients.sockets.find(
                          static_cast<int32_t>(args.NumberAt(0).value_or(0)));
                      if (it != clients.sockets.end()) {
                        it->second->Close(args.size() > 1 && JS::ToBoolean(args.args()[1]),
                                          static_cast<uint16_t>(args.NumberAt(2).value_or(1005)),
                                          args.StringAt(3).value_or(""));
                      }
                      return true;
                    },
                    frame)) &&
         define("fetch", 6,
                base::BindRepeating(
                    [](RenderFrame* frame, script::ScriptArguments& args) {
                      NetworkClients& clients = ClientsOf(frame);
                      const int32_t id = clients.NextId();
                      const std::string key = CallbackKey(id);
                      if (!KeepCallback(args, 5, key)) {
                        return false;
                      }
                      const bool stream = args.size() > 4 && JS::ToBoolean(args.args()[4]);
                      auto client = std::make_unique<FetchClient>(args.context(), key, stream);
                      clients.Network(frame)->Fetch(
                          args.StringAt(0).value_or(""), args.StringAt(1).value_or("GET"),
                          args.StringAt(2).value_or(""), args.StringAt(3).value_or(""),
                          client->BindNewPipeAndPassRemote());
                      clients.fetches[id] = std::move(client);
                      args.Return(id);
                      return true;
                    },
                    frame)) &&
         define("cancelFetch", 1,
                base::BindRepeating(
                    [](RenderFrame* frame, script::ScriptArguments& args) {
                      NetworkClients& clients = ClientsOf(frame);
                      auto it = clients.fetches.find(
                          static_cast<int32_t>(args.NumberAt(0).value_or(0)));
                      if (it != clients.fetches.end()) {
                        // Maybe from inside its own callback: it goes from a task.
                        it->second->Cancel();
                        clients.DropSoon(std::move(it->second));
                        clients.fetches.erase(it);
                      }
                      return true;
                    },
                    frame)) &&
         define("acquireEventSourceSlot", 0,
                base::BindRepeating(
                    [](RenderFrame* frame, script::ScriptArguments& args) {
                      std::unique_ptr<ConnectionSlot> slot;
                      if (!WebApiHooks::Get().AcquireConnectionSlot(
                              frame, ConnectionKind::kEventSource, &slot)) {
                        args.Return(-1);
                        return true;
                      }
                      if (!slot) {
                        args.Return(0);
                        return true;
                      }
                      NetworkClients& clients = ClientsOf(frame);
                      const int32_t id = clients.NextId();
                      clients.slots[id] = std::move(slot);
                      args.Return(id);
                      return true;
                    },
                    frame)) &&
         define("navigate", 2,
                base::BindRepeating(
                    [](RenderFrame* frame, script::ScriptArguments& args) {
                      const GURL url =
                          frame->document_url().Resolve(args.StringAt(0).value_or(""));
                      if (!url.is_valid()) {
                        return args.ThrowTypeError("Failed to execute 'assign' on 'Location': '" +
                                                   args.StringAt(0).value_or("") +
                                                   "' is not a valid URL.");
                      }
                      if (!url.SchemeIs("javascript")) {
                        frame->RequestNavigation(url, args.NumberAt(1).value_or(0) != 0);
                        return true;
                      }
                      if (!WebSecurityPolicy::AllowsJavascriptURLs(frame->document_url().scheme())) {
                        LOG(WARNING) << "Not allowed to run a javascript: URL in "
                                     << frame->document_url().spec();
                        return true;
                      }
                      // Runs from a task, as a navigation would.
                      std::string source = base::UnescapeURLComponent(
                          url.spec().substr(std::string_view("javascript:").size()),
                          base::UnescapeRule::SPACES | base::UnescapeRule::PATH_SEPARATORS |
                              base::UnescapeRule::URL_SPECIAL_CHARS_EXCEPT_PATH_SEPARATORS);
                      base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(
                          FROM_HERE, base::BindOnce(
                                         [](base::WeakPtr<RenderFrame> frame,
                                            const std::string& source) {
                                           // Only into the document that asked.
                                           if (frame) {
                                             frame->ExecuteScriptInMainWorld(source,
                                                                             "javascript:");
                                           }
                                         },
                                         frame->GetDocumentWeakPtr(), source));
                      return true;
                    },
                    frame)) &&
         define("isSameOrigin", 1,
                base::BindRepeating(
                    [](RenderFrame* frame, script::ScriptArguments& args) {
                      args.Return(url::Origin::Create(GURL(args.StringAt(0).value_or("")))
                                      .IsSameOriginWith(frame->security_origin()));
                      return true;
                    },
                    frame)) &&
         define("origin", 0,
                base::BindRepeating(
                    [](RenderFrame* frame, script::ScriptArguments& args) {
                      args.Return(frame->security_origin().Serialize());
                      return true;
                    },
                    frame)) &&
         define("startWorker", 3,
                base::BindRepeating(
                    [](RenderFrame* frame, script::ScriptArguments& args) {
                      NetworkClients& clients = ClientsOf(frame);
                      const int32_t id = clients.NextId();
                      const std::string key = CallbackKey(id);
                      if (!KeepCallback(args, 2, key)) {
                        return false;
                      }
                      std::unique_ptr<DedicatedWorker> worker = StartDedicatedWorker(
                          frame, args.StringAt(0).value_or(""), args.StringAt(1).value_or(""),
                          base::BindRepeating(&DeliverWorkerEvent, args.context(), key));
                      if (worker) {
                        clients.workers[id] = std::move(worker);
                      }
                      args.Return(id);
                      return true;
                    },
                    frame)) &&
         define("postToWorker", 2,
                base::BindRepeating(
                    [](RenderFrame* frame, script::ScriptArguments& args) {
                      NetworkClients& clients = ClientsOf(frame);
                      auto it = clients.workers.find(
                          static_cast<int32_t>(args.NumberAt(0).value_or(0)));
                      if (it != clients.workers.end() && args.size() > 1) {
                        it->second->PostMessage(script::ToBaseValue(args.cx(), args.args()[1]));
                      }
                      return true;
                    },
                    frame)) &&
         define("terminateWorker", 1,
                base::BindRepeating(
                    [](RenderFrame* frame, script::ScriptArguments& args) {
                      ClientsOf(frame).workers.erase(
                          static_cast<int32_t>(args.NumberAt(0).value_or(0)));
                      return true;
                    },
                    frame)) &&
         define("releaseSlot", 1,
                base::BindRepeating(
                    [](RenderFrame* frame, script::ScriptArguments& args) {
                      ClientsOf(frame).slots.erase(
                          static_cast<int32_t>(args.NumberAt(0).value_or(0)));
                      return true;
                    },
                    frame));
}

}  // namespace

size_t CompleteUtf8Prefix(std::string_view bytes) {
  // Look back over at most three continuation bytes for the sequence's lead.
  const size_t size = bytes.size();
  for (size_t back = 1; back <= 4 && back <= size; ++back) {
    const auto byte = static_cast<unsigned char>(bytes[size - back]);
    if ((byte & 0xC0) == 0x80) {
      continue;  // a continuation byte
    }
    size_t length = 1;
    if ((byte & 0xE0) == 0xC0) {
      length = 2;
    } else if ((byte & 0xF0) == 0xE0) {
      length = 3;
    } else if ((byte & 0xF8) == 0xF0) {
      length = 4;
    }
    return length > back ? size - back : size;
  }
  return size;
}

bool InstallNetwork(RenderFrame* frame, script::ScriptContext* context) {
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  JS::RootedObject natives(cx, JS_NewPlainObject(cx));
  if (!natives || !InstallNatives(frame, context, natives)) {
    return false;
  }
  return RunPlatformScript(context, kNetworkScript, "network", natives);
}

}  // namespace content
