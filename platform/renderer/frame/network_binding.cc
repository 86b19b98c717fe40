/*
 * Backs the window's network script with native functions for sockets, fetches, event source slots
 * and workers, and installs both in a script context. A native that starts a socket, fetch or
 * worker draws an id from the document's NetworkClients, keeps the script's callback in the
 * context under a key made from that id, and returns the id. Replies come later, over mojo pipes
 * or worker callbacks, and turn into calls of that callback. Argument conversion and callbacks can
 * both run script, so natives that take an id convert it first and look the client up afterwards.
 */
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
#include "base/strings/strcat.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "base/task/single_thread_task_runner.h"
#include "content/common/frame_network.mojom.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/generated_glue.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/script_context.h"
#include "renderer/frame/compression_natives.h"
#include "renderer/frame/message_binding.h"
#include "renderer/frame/message_port_pipe.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/platform_script.h"
#include "renderer/frame/platform_scripts.h"
#include "renderer/frame/render_thread.h"
#include "renderer/frame/resource_fetcher.h"
#include "renderer/frame/text_decoding.h"
#include "renderer/frame/web_api_hooks.h"
#include "renderer/frame/web_security_policy.h"
#include "renderer/frame/worker_binding.h"
#include "services/network/public/cpp/is_potentially_trustworthy.h"
#include "url/gurl.h"

namespace content {
namespace {

// `text` as the script string in `slot`; false (nothing pending) when the
// engine is out of memory.
bool SetText(JSContext* cx, JS::MutableHandleValue slot, std::string_view text) {
  JSString* string = script::NewString(cx, text);
  if (!string) {
    // The callers are event handlers with no script above them to receive an exception, so it is
    // cleared here and they drop the event.
    JS_ClearPendingException(cx);
    return false;
  }
  slot.setString(string);
  return true;
}

// Names the slot in the document's data where ClientsOf finds or makes its NetworkClients.
constexpr char kNetworkClientsKey[] = "content::NetworkClients";
// The client's id follows the prefix, so client 7 keeps its callback under "network.callback.7".
constexpr char kCallbackKeyPrefix[] = "network.callback.";


// Calls the page's callback kept under `key` with `argv`.
void CallBack(script::ScriptContext* context, const std::string& key,
              const JS::HandleValueArray& argv) {
  JSContext* cx = context->cx();
  JS::RootedValue callback(cx);
  // A forgotten callback is stored as undefined, not removed, so an event that comes after the
  // last one fails the isObject test and goes no further.
  if (!context->GetPrivate(key, &callback) || !callback.isObject()) {
    return;
  }
  JS::RootedValue ignored(cx);
  JS::RootedValue receiver(cx, JS::UndefinedValue());
  context->Call(callback, receiver, argv, &ignored);
}

// Each byte becomes one character of the same value, so 0xE9 is U+00E9 whatever the bytes encode.
// Returns null with an exception pending when the engine is out of memory. Latin1Bytes is the way
// back.
JSString* Latin1String(JSContext* cx, std::string_view bytes) {
  return JS_NewStringCopyN(cx, bytes.data(), bytes.size());
}

// One WebSocket of the document.
class SocketClient : public mojom::WebSocketChannelClient {
 public:
  // The callback must already be kept under `key`. The slot is null for a refused connection, and
  // may be null for an admitted one.
  SocketClient(script::ScriptContext* context, std::string key,
               std::unique_ptr<ConnectionSlot> slot)
      : context_(context), key_(std::move(key)), slot_(std::move(slot)) {}
  ~SocketClient() override {
    // Clears the kept value so that the context no longer holds the page's function. This uses the
    // context, which therefore has to outlive the client.
    ForgetCallback();
  }

  // Sets up two pipes: channel_ carries what the page sends, receiver_ what the network reports.
  void Connect(mojom::FrameNetwork* network, const std::string& url) {
    network->OpenWebSocket(url, channel_.BindNewPipeAndPassReceiver(),
                           receiver_.BindNewPipeAndPassRemote());
    // The handler can be set only once the receiver is bound. If the other end goes away without
    // OnFailed or OnClosed, the page still gets its error. Unretained holds because receiver_ is a
    // member and runs no handler after it is reset or destroyed.
    receiver_.set_disconnect_handler(
        base::BindOnce(&SocketClient::OnFailed, base::Unretained(this), std::string()));
  }
  // The connection was refused before it started.
  void Refuse() {
    // Posted rather than called, because openWebSocket has not returned the id yet and the script
    // could not match the error to its socket. The weak pointer drops the task if the client is
    // destroyed first.
    base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE,
        base::BindOnce(&SocketClient::OnFailed, weak_factory_.GetWeakPtr(), std::string()));
  }
  void Send(bool binary, const std::string& data) {
    // Unbound after a refusal or once the connection has ended; the data is then dropped without
    // an error.
    if (channel_) {
      channel_->Send(binary, data);
    }
  }
  // Closing before the handshake ended fails the connection.
  void Close(bool connecting, uint16_t code, const std::string& reason) {
    // An unbound channel means the connection was refused or is already over, and takes the same
    // path as one still connecting. Resetting the receiver also drops its disconnect handler, so
    // the posted task is what reports the failure. The page hears "error" here, not "close". A
    // second call posts a second OnFailed, which finds the callback gone and reports nothing.
    if (connecting || !channel_) {
      channel_.reset();
      receiver_.reset();
      Refuse();
      return;
    }
    // The client stays bound and keeps its slot until the other side answers with OnClosed or the
    // pipe breaks.
    channel_->Close(code, reason);
  }

  // mojom::WebSocketChannelClient:
  void OnOpened(const std::string& protocol, const std::string& extensions) override {
    JSContext* cx = context_->cx();
    script::ContextScope scope(context_);
    // The callback gets ("open", protocol, extensions). The array roots the strings, since making
    // the second or third may collect garbage.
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
    // Ends the connection before the page hears of it, so the slot is already back if the page's
    // handler opens another socket.
    Finish();
    JSContext* cx = context_->cx();
    script::ContextScope scope(context_);
    JS::RootedValueArray<1> argv(cx);
    if (!SetText(cx, argv[0], "error")) {
      return;
    }
    CallBack(context_, key_, argv);
    // An error is the last event of a socket, so the callback is let go. It must come after
    // CallBack, which reads the callback by the same key.
    ForgetCallback();
  }
  void OnMessage(bool binary, const std::string& data, OnMessageCallback taken) override {
    // Taken as it is dispatched: the page's listeners run before the next
    // message is read from the pipe.
    std::move(taken).Run();
    JSContext* cx = context_->cx();
    script::ContextScope scope(context_);
    // The callback gets ("message", binary, data).
    JS::RootedValueArray<3> argv(cx);
    JSString* kind = script::NewString(cx, "message");
    if (!kind) {
      JS_ClearPendingException(cx);
      return;
    }
    argv[0].setString(kind);
    argv[1].setBoolean(binary);
    // Binary data travels as a string of byte-valued characters: the bytes 00 FF become U+0000
    // U+00FF, two characters the script can read back one by one. Text is decoded as UTF-8. If no
    // string can be made, this message is dropped and the socket stays open.
    JSString* text = binary ? Latin1String(cx, data) : script::NewString(cx, data);
    if (!text) {
      JS_ClearPendingException(cx);
      return;
    }
    argv[2].setString(text);
    CallBack(context_, key_, argv);
  }
  void OnClosed(bool was_clean, uint16_t code, const std::string& reason) override {
    // As in OnFailed, slot and pipes go before script runs, and the callback is forgotten only
    // after it was called.
    Finish();
    JSContext* cx = context_->cx();
    script::ContextScope scope(context_);
    // The callback gets ("close", was_clean, code, reason); a 16-bit code always fits the int32
    // value.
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
    // The slot is released here rather than with the client, which can outlive its connection in
    // the map.
    slot_.reset();
    channel_.reset();
    // Takes the disconnect handler along, so closing the pipes does not lead to a second report
    // through OnFailed.
    receiver_.reset();
  }
  // Can be called again without harm, as it only stores undefined under the key; the destructor
  // repeats it after OnFailed or OnClosed.
  void ForgetCallback() {
    JSContext* cx = context_->cx();
    script::ContextScope scope(context_);
    JS::RootedValue none(cx, JS::UndefinedValue());
    context_->SetPrivate(key_, none);
  }

  // Not owned. Events and the destructor both use it.
  script::ScriptContext* const context_;
  const std::string key_;
  // Held for as long as the connection counts against its limit; null once Finish has run.
  std::unique_ptr<ConnectionSlot> slot_;
  mojo::Remote<mojom::WebSocketChannel> channel_;
  mojo::Receiver<mojom::WebSocketChannelClient> receiver_{this};
  // Declared last so that it is destroyed first, and a task posted by Refuse finds no
  // half-destroyed client.
  base::WeakPtrFactory<SocketClient> weak_factory_{this};
};

// How a fetch's body reaches the script.
enum class BodyDelivery {
  kWhole,  // all of it at the end
  kText,   // as UTF-8 text as it arrives (an event stream)
  kBytes,  // each chunk's bytes as it arrives (fetch's body stream)
};

// One fetch of the document: its body as `delivery` says.
class FetchClient : public mojom::FetchClient {
 public:
  // stream_ is derived once from `delivery`: false for kWhole, true for kText and kBytes.
  FetchClient(script::ScriptContext* context, std::string key, BodyDelivery delivery)
      : context_(context), key_(std::move(key)), delivery_(delivery),
        stream_(delivery != BodyDelivery::kWhole) {}
  // OnComplete leaves the callback in place, so it is released here, when cancelFetch has dropped
  // the client or the document's data goes.
  ~FetchClient() override {
    JSContext* cx = context_->cx();
    script::ContextScope scope(context_);
    JS::RootedValue none(cx, JS::UndefinedValue());
    context_->SetPrivate(key_, none);
  }

  // Call once per client: the receiver can be bound only while it is unbound.
  mojo::PendingRemote<mojom::FetchClient> BindNewPipeAndPassRemote() {
    auto remote = receiver_.BindNewPipeAndPassRemote();
    // A pipe that closes before OnComplete arrives ends the fetch with -2 as its error, so the
    // script is not left waiting for an end. Unretained holds because the member receiver stops
    // calling once it is reset or destroyed.
    receiver_.set_disconnect_handler(
        base::BindOnce(&FetchClient::OnComplete, base::Unretained(this), -2));
    return remote;
  }
  // After this neither data, completion nor a disconnect reaches the callback, and the script is
  // not told of the cancellation. The object itself stays alive until it is dropped.
  void Cancel() { receiver_.reset(); }

  // mojom::FetchClient:
  // The page's script hears of the response, with the URL the last
  // redirect went to (none without one).
  void OnRedirect(const std::string& new_url, int32_t, const std::string&,
                  const std::map<std::string, std::string>&) override {
    // Overwritten by each redirect, so after two of them OnResponse passes on the second URL.
    redirected_to_ = new_url;
  }
  void OnResponse(int32_t status, const std::string& mime_type,
                  const std::map<std::string, std::string>& headers, bool, bool) override {
    JSContext* cx = context_->cx();
    script::ContextScope scope(context_);
    base::Value::Dict dict;
    for (const auto& [name, value] : headers) {
      dict.Set(name, value);
    }
    // The callback gets ("response", status, MIME type, headers, redirected URL), the headers as
    // an object with one string for each name.
    JS::RootedValueArray<5> argv(cx);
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
    if (!SetText(cx, argv[4], redirected_to_)) {
      return;
    }
    CallBack(context_, key_, argv);
  }
  void OnData(const std::string& chunk) override {
    // Bytes need no decoding, so a chunk goes out whole and nothing is kept in bytes_.
    if (delivery_ == BodyDelivery::kBytes) {
      DeliverData(chunk);
      return;
    }
    // Both other modes collect first: kWhole keeps everything for OnComplete, kText just what
    // cannot be decoded yet.
    bytes_ += chunk;
    if (!stream_) {
      return;
    }
    // A chunk may end inside a character. With bytes_ holding 61 E2 82 the prefix is 1, so "a" is
    // delivered while E2 82 wait; when AC arrives, the three bytes decode to U+20AC.
    const size_t complete = CompleteUtf8Prefix(bytes_);
    // Only the start of one character has arrived, so there is nothing to tell the script yet.
    if (complete == 0) {
      return;
    }
    // A complete prefix can still contain bad sequences, hence the repair before a string is made
    // of it.
    const std::string text = AsValidUtf8(bytes_.substr(0, complete));
    // The delivered bytes are removed before script runs, so that they cannot be delivered a
    // second time.
    bytes_.erase(0, complete);
    DeliverData(text);
  }
  // Bytes as UTF-8 decodes them: U+FFFD for each bad sequence (as bytes
  // alone they would make no string, and a chunk or body would be lost).
  static std::string AsValidUtf8(std::string bytes) {
    // The common case returns the bytes unchanged. Noncharacters such as U+FFFF are valid UTF-8
    // and must not be replaced.
    if (base::IsStringUTF8AllowingNoncharacters(bytes)) {
      return bytes;
    }
    std::string text;
    // A fresh decoder with a flush treats the input as complete: a sequence cut off at the end
    // becomes U+FFFD instead of being held back. A byte order mark is kept as a character.
    TextStreamDecoder(TextEncoding::kUtf8, TextStreamDecoder::BomHandling::kKeep)
        .Decode(bytes, DecodeEnd::kFlush, &text);
    return text;
  }
  // A piece of the body as it arrives: its bytes as a string of
  // byte-valued characters, or (for an event stream) its text.
  void DeliverData(const std::string& data) {
    JSContext* cx = context_->cx();
    script::ContextScope scope(context_);
    // The callback gets ("data", piece).
    JS::RootedValueArray<2> argv(cx);
    if (!SetText(cx, argv[0], "data")) {
      return;
    }
    // The same choice as in SocketClient::OnMessage. The text passed in for an event stream has
    // been through AsValidUtf8, so NewString gets valid UTF-8.
    JSString* piece = delivery_ == BodyDelivery::kBytes ? Latin1String(cx, data)
                                                        : script::NewString(cx, data);
    if (!piece) {
      JS_ClearPendingException(cx);
      return;
    }
    argv[1].setString(piece);
    CallBack(context_, key_, argv);
  }
  void OnComplete(int32_t net_error) override {
    // Closed first, so that the other end going away afterwards cannot run the disconnect handler
    // and report a second completion.
    receiver_.reset();
    JSContext* cx = context_->cx();
    script::ContextScope scope(context_);
    // The callback gets ("complete", net_error, body, raw bytes). The last stays undefined when
    // the body was valid UTF-8 or was streamed, and that is how the script tells the cases apart.
    JS::RootedValueArray<4> argv(cx);
    JSString* kind = script::NewString(cx, "complete");
    if (!kind) {
      JS_ClearPendingException(cx);
      return;
    }
    argv[0].setString(kind);
    argv[1].setInt32(net_error);
    // A body that is not UTF-8 (an image, any binary) is its text with
    // U+FFFD for each bad sequence, and its bytes beside it (a byte
    // string): as UTF-8 alone it would make no string, and the load would
    // never end.
    const bool utf8 = stream_ || base::IsStringUTF8AllowingNoncharacters(bytes_);
    const std::string text = utf8 ? std::string() : AsValidUtf8(bytes_);
    // For the bytes FF 41 the body is U+FFFD followed by "A", and raw is U+00FF followed by "A".
    // For a valid body bytes_ is read directly, without a copy. For a stream the string is empty.
    JSString* body = script::NewString(cx, stream_ ? std::string_view() : utf8 ? bytes_ : text);
    JSString* raw = utf8 ? nullptr : Latin1String(cx, bytes_);
    // raw is null by design for a valid body, so it counts as a failure only when the body was not
    // UTF-8.
    if (!body || (!utf8 && !raw)) {
      JS_ClearPendingException(cx);
      return;
    }
    argv[2].setString(body);
    if (raw) {
      argv[3].setString(raw);
    }
    // The strings made above are copies, so the buffer can be emptied before the callback runs.
    bytes_.clear();
    CallBack(context_, key_, argv);
  }

 private:
  // Not owned; the destructor still needs it to release the callback.
  script::ScriptContext* const context_;
  const std::string key_;
  const BodyDelivery delivery_;
  // Whether the body goes as it arrives (the end brings none).
  const bool stream_;
  // The whole body for kWhole, the tail of an unfinished character for kText, and always empty for
  // kBytes.
  std::string bytes_;
  std::string redirected_to_;
  mojo::Receiver<mojom::FetchClient> receiver_{this};
};

// The connections of one document's main world.
class NetworkClients : public base::SupportsUserData::Data {
 public:
  NetworkClients() = default;

  mojom::FrameNetwork* Network(RenderFrame* frame) {
    return frame->resource_fetcher()->network();
  }
  int32_t NextId() { return next_id_++; }
  // Drops `fetch` from a task (or with the document, if that goes first).
  void DropSoon(std::unique_ptr<FetchClient> fetch) {
    // Moving the client here keeps it alive while one of its own methods may still be on the
    // stack. Two cancellations in one turn post two tasks: the first clears both clients and the
    // second finds the list empty.
    finished_.push_back(std::move(fetch));
    base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(&NetworkClients::DropFinished, weak_factory_.GetWeakPtr()));
  }

  std::map<int32_t, std::unique_ptr<SocketClient>> sockets;
  std::map<int32_t, std::unique_ptr<FetchClient>> fetches;
  // Event source slots alone; a socket's slot lives in its SocketClient.
  std::map<int32_t, std::unique_ptr<ConnectionSlot>> slots;
  // Dedicated workers and connections to shared and service ones.
  std::map<int32_t, std::unique_ptr<WorkerConnection>> workers;
  // Each of them is a thread with an engine of its own: a document gets
  // this many at once, and a page that keeps asking for more is refused.
  static constexpr size_t kMaxWorkers = 16;
  // With 15 entries another may start, with 16 none. The natives that start workers ask this
  // before they keep a callback or insert anything. terminateWorker frees a place by erasing its
  // entry.
  bool CanStartWorker() const { return workers.size() < kMaxWorkers; }

 private:
  // Destroying the clients runs ~FetchClient, which releases their callbacks in the script
  // context.
  void DropFinished() { finished_.clear(); }

  // Starts at 1 because 0 has meanings of its own: no slot to release for acquireEventSourceSlot,
  // and a worker still loading for postToWorker.
  int32_t next_id_ = 1;
  std::vector<std::unique_ptr<FetchClient>> finished_;
  // Last member, so a pending DropFinished task is cancelled before the maps and lists are
  // destroyed.
  base::WeakPtrFactory<NetworkClients> weak_factory_{this};
};

// A worker's message or error, for its Worker object's callback.
void DeliverWorkerEvent(script::ScriptContext* context, const std::string& key,
                        WorkerEvent event) {
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  // (error, data, where, failed, ports): an error's place, {filename,
  // lineno, colno}; a message this document could not read is failed, of
  // no data; the ports a dedicated worker's message transferred.
  JS::RootedValueArray<5> argv(cx);
  argv[0].setBoolean(event.error);
  // Built for messages as well, so the script can always read its fields without testing whether
  // the object exists.
  base::Value::Dict where;
  where.Set("filename", event.filename);
  where.Set("lineno", event.lineno);
  where.Set("colno", event.colno);
  if (!script::FromBaseValue(cx, base::Value(std::move(where)), argv[2])) {
    return;
  }
  // Errors and plain values convert directly and leave `failed` and `ports` undefined. A blob is a
  // serialised message: it is joined with the ports that came along, and ReadMessage fills data,
  // ports and failed.
  if (event.error || !event.data.is_blob()) {
    if (!script::FromBaseValue(cx, event.data, argv[1])) {
      return;
    }
  } else if (!ReadMessage(cx, mojo::RawMessage(std::move(event.data).TakeBlob(), std::move(event.ports)),
                          argv[1], argv[4], argv[3])) {
    return;
  }
  CallBack(context, key, argv);
}

// Tells the page graph that the page's script used a network Web API.
void ReportNetworkWebApi(RenderFrame* frame, const char* name,
                         const ResourceFetcher::Request& request) {
  // Returns before building anything when there is no agent to tell. A call that happens while
  // another report is in progress is not reported on top of it.
  if (!probe::PageGraphAgentsExist() || probe::ScopedWebApiReport::InProgress()) {
    return;
  }
  probe::ScopedWebApiReport reporting;
  // Only the URL and the method are passed on, not the headers or the body.
  base::Value::List arguments;
  arguments.Append(request.url.spec());
  arguments.Append(request.method);
  probe::Dispatch(frame->probe_sink(), [&](probe::PageGraphAgent* agent) {
    agent->WebApiUsed(frame->document(), name, base::Value::Dict(), arguments, std::nullopt);
  });
}

// Declared ahead because PostToWorker and WorkerTakesPorts use it before its definition.
NetworkClients& ClientsOf(RenderFrame* frame);

// A serialised message to the document's worker `id`, if it still runs.
void PostToWorker(RenderFrame* frame, int32_t id, mojo::RawMessage message) {
  NetworkClients& clients = ClientsOf(frame);
  auto it = clients.workers.find(id);
  // An id whose worker was terminated or did not start is not in the map; the message is then
  // dropped without an error.
  if (it != clients.workers.end()) {
    it->second->PostMessage(std::move(message));
  }
}

// Whether the document's worker `id` takes ports (a dedicated worker's,
// and one still loading, which only a Worker is).
bool WorkerTakesPorts(RenderFrame* frame, int32_t id) {
  // An id of 0 has no map entry to ask, so it is answered before the lookup.
  if (id == 0) {
    return true;
  }
  NetworkClients& clients = ClientsOf(frame);
  auto it = clients.workers.find(id);
  // An unknown id takes no ports, the same answer as for a connection that refuses them.
  return it != clients.workers.end() && it->second->TakesPorts();
}

NetworkClients& ClientsOf(RenderFrame* frame) {
  // Made on the first call for a document and found again on later ones; the reference stays valid
  // only as long as the document's data.
  return frame->GetOrCreateDocumentData<NetworkClients>(kNetworkClientsKey);
}

std::string CallbackKey(int32_t id) {
  return kCallbackKeyPrefix + base::NumberToString(id);
}

// On false the native must return false at once, before it starts anything. The same key has to go
// to the client, which finds its callback through it.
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
  // Anything but a string gives no bytes and throws nothing.
  if (!value.isString()) {
    return bytes;
  }
  // Rooted: reading a character may flatten the string, which allocates.
  JS::RootedString string(cx, value.toString());
  const size_t length = JS_GetStringLength(string);
  bytes.reserve(length);
  for (size_t i = 0; i < length; ++i) {
    char16_t c = 0;
    // A failed read discards what was gathered, so the result is the whole string or nothing.
    if (!JS_GetStringCharAt(cx, string, i, &c)) {
      return std::string();
    }
    // Larger characters would lose their high byte here: U+0141 would come out as 41. Callers
    // therefore pass strings made one character per byte, as Latin1String makes them.
    bytes.push_back(static_cast<char>(c & 0xff));
  }
  return bytes;
}

// A navigation a page's `location` asked for: javascript: URLs run in the
// page (where its scheme allows them), others go to the browser.
void NavigateFrame(base::WeakPtr<RenderFrame> weak_frame, const GURL& url, bool replace) {
  RenderFrame* frame = weak_frame.get();
  // The document that asked may be gone by the time its location handler runs.
  if (!frame) {
    return;
  }
  if (!url.SchemeIs("javascript")) {
    frame->RequestNavigation(url, replace);
    return;
  }
  // Tests the scheme of the document the code would run in, since the URL's own scheme is already
  // known here.
  if (!WebSecurityPolicy::AllowsJavascriptURLs(frame->document_url().scheme())) {
    LOG(WARNING) << "Not allowed to run a javascript: URL in " << frame->document_url().spec();
    return;
  }
  // The page graph learns which script asked for it.
  probe::Dispatch(frame->probe_sink(), [&](probe::PageGraphAgent* agent) {
    agent->WillRunJavaScriptUrl(frame->document(), url.spec());
  });
  // Runs from a task, as a navigation would.
  std::string source = base::UnescapeURLComponent(
      url.spec().substr(std::string_view("javascript:").size()),
      base::UnescapeRule::SPACES | base::UnescapeRule::PATH_SEPARATORS |
          base::UnescapeRule::URL_SPECIAL_CHARS_EXCEPT_PATH_SEPARATORS);
  // The 11 characters of "javascript:" are cut off and the escapes listed above undone, so
  // "javascript:f(1,%202)" runs as "f(1, 2)". The task holds its own copy of the source and a weak
  // pointer to this document.
  base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](base::WeakPtr<RenderFrame> frame, const std::string& source) {
                       // Only into the document that asked.
                       if (frame) {
                         frame->ExecuteScriptInMainWorld(
                             source, "javascript:",
                             {.location = probe::ScriptLocation::kJavaScriptUrl});
                       }
                     },
                     frame->GetDocumentWeakPtr(), source));
}

// A client id the script hands back (a long); nothing when the
// conversion threw.
std::optional<int32_t> IdAt(script::ScriptArguments& args, size_t index) {
  // Wraps modulo 2^32 as a long does, so 4294967297 names client 1. On nothing the caller must
  // return false, which leaves the conversion's exception to the script.
  return args.IntegerAt<int32_t>(index, script::idl::IntegerConversion::kWrap, "network");
}

// Puts the functions on `natives`, not on the global object. The chain stops at the first one that
// cannot be defined. Each of them returns false to let a pending exception through, and true
// otherwise. They hold the frame as a bare pointer, so they must not be called once it is gone.
bool InstallNatives(RenderFrame* frame, script::ScriptContext* context,
                    JS::HandleObject natives) {
  // The second argument is the function's declared argument count; it enforces nothing, so the
  // natives check the arguments they index.
  auto define = [&](const char* name, unsigned nargs, script::NativeFunction function) {
    return context->DefineFunction(natives, name, nargs, std::move(function));
  };
  return define("resolve", 1,
                base::BindRepeating(
                    [](RenderFrame* frame, script::ScriptArguments& args) {
                      std::optional<std::string> text = args.UsvStringAt(0);
                      if (!text) {
                        return false;
                      }
                      // Relative text is resolved against the document's own URL: from a document
                      // at /dir/page, "../a" gives the path /a. Text that does not resolve is
                      // returned as an empty string, not thrown, and the script has to test for
                      // that.
                      const GURL url = frame->document_url().Resolve(*text);
                      args.Return(std::string_view(url.is_valid() ? url.spec() : ""));
                      return true;
                    },
                    frame)) &&
         define("utf8Length", 1,
                base::BindRepeating([](script::ScriptArguments& args) {
                  std::optional<std::string> text = args.UsvStringAt(0);
                  if (!text) {
                    return false;
                  }
                  // Counts UTF-8 bytes, not characters: U+00E9 counts 2 and U+20AC counts 3. A
                  // lone surrogate became U+FFFD in the conversion and counts 3 as well. A double
                  // also holds sizes past the int32 range.
                  args.Return(static_cast<double>(text->size()));
                  return true;
                })) &&
         define("isFetchScheme", 1,
                base::BindRepeating([](script::ScriptArguments& args) {
                  std::optional<std::string> scheme = args.DomStringAt(0);
                  if (!scheme) {
                    return false;
                  }
                  args.Return(WebSecurityPolicy::SupportsFetchAPI(*scheme));
                  return true;
                })) &&
         define("openWebSocket", 2,
                base::BindRepeating(
                    [](RenderFrame* frame, script::ScriptArguments& args) {
                      // Converted before an id is drawn, because the conversion can run the page's
                      // script or throw.
                      std::optional<std::string> url_text = args.UsvStringAt(0);
                      if (!url_text) {
                        return false;
                      }
                      const std::string& url = *url_text;
                      NetworkClients& clients = ClientsOf(frame);
                      const int32_t id = clients.NextId();
                      const std::string key = CallbackKey(id);
                      // Kept before the connection is tried, since a refusal is reported through
                      // the same callback.
                      if (!KeepCallback(args, 1, key)) {
                        return false;
                      }
                      // Starts out refused. If the content security policy forbids the URL, the
                      // hooks are not asked and no slot is taken.
                      ConnectionAdmission admission{false, nullptr};
                      if (frame->PolicyAllowsLoad(ContentSecurityPolicy::LoadKind::kConnect,
                                                  GURL(url))) {
                        admission = ConnectionHooks::For(frame).AdmitConnection(
                            frame, ConnectionKind::kWebSocket);
                      }
                      const bool allowed = admission.allowed;
                      // A client is made for a refused connection too, so the script gets an
                      // ordinary id and hears of the failure later, as it would of a network
                      // error.
                      auto socket = std::make_unique<SocketClient>(
                          args.context(), key, allowed ? std::move(admission.slot) : nullptr);
                      if (allowed) {
                        socket->Connect(clients.Network(frame), url);
                      } else {
                        socket->Refuse();
                      }
                      // Stored before control returns to the message loop, which is where replies
                      // and the task from Refuse are run.
                      clients.sockets[id] = std::move(socket);
                      args.Return(id);
                      return true;
                    },
                    frame)) &&
         define("sendWebSocket", 3,
                base::BindRepeating(
                    [](RenderFrame* frame, script::ScriptArguments& args) {
                      std::optional<int32_t> id = IdAt(args, 0);
                      if (!id) {
                        return false;
                      }
                      const bool binary = args.size() > 1 && JS::ToBoolean(args.args()[1]);
                      JS::RootedValue data(args.cx(), args.args().get(2));
                      // Binary data arrives as a string of byte-valued characters, text as a
                      // USVString that becomes UTF-8. A missing argument reads as undefined, which
                      // gives no bytes when binary.
                      std::optional<std::string> bytes =
                          binary ? std::optional<std::string>(Latin1Bytes(args.cx(), data))
                                 : args.UsvStringAt(2);
                      if (!bytes) {
                        return false;
                      }
                      NetworkClients& clients = ClientsOf(frame);
                      auto it = clients.sockets.find(*id);
                      // Sending on an id that is not known is ignored, and comes before the size
                      // test so that it does not throw either.
                      if (it == clients.sockets.end()) {
                        return true;
                      }
                      // Measured in bytes after conversion: 10 characters of U+20AC count as 30. A
                      // message of exactly the limit still goes out.
                      if (bytes->size() > kMaxWebSocketMessageSize) {
                        return args.ThrowTypeError("The message is too large.");
                      }
                      it->second->Send(binary, *bytes);
                      return true;
                    },
                    frame)) &&
         define("closeWebSocket", 4,
                base::BindRepeating(
                    [](RenderFrame* frame, script::ScriptArguments& args) {
                      // (id, connecting, unsigned short code, USVString reason).
                      std::optional<int32_t> id = IdAt(args, 0);
                      // Each conversion runs only if the one before it worked, so the first
                      // exception is not followed by more script, and the single test of `reason`
                      // covers all three. Clamping turns 70000 into 65535 and -5 into 0.
                      std::optional<uint16_t> code =
                          id ? args.IntegerAt<uint16_t>(
                                   2, script::idl::IntegerConversion::kClamp, "WebSocket.close")
                             : std::nullopt;
                      std::optional<std::string> reason =
                          code ? args.OptionalDomStringAt(3, "") : std::nullopt;
                      if (!reason) {
                        return false;
                      }
                      NetworkClients& clients = ClientsOf(frame);
                      auto it = clients.sockets.find(*id);
                      // Closing an id that is not in the map does nothing.
                      if (it != clients.sockets.end()) {
                        it->second->Close(args.size() > 1 && JS::ToBoolean(args.args()[1]),
                                          *code, *reason);
                      }
                      return true;
                    },
                    frame)) &&
         define("fetch", 9,
                base::BindRepeating(
                    [](RenderFrame* frame, script::ScriptArguments& args) {
                      // (url, method, body, headers, stream, type, callback,
                      // initiator, body is bytes, redirect mode): the texts
                      // converted first,
                      // as they may run script. `stream` is "bytes" for a
                      // body given chunk by chunk as it arrives, else true
                      // for its text as it arrives (an event stream, which
                      // the document's load does not wait for).
                      ResourceFetcher::Request request;
                      std::optional<std::string> url = args.UsvStringAt(0);
                      // Chained so that a failed URL conversion leaves `method` empty and one test
                      // catches both.
                      std::optional<std::string> method =
                          url ? args.OptionalDomStringAt(1, "GET") : std::nullopt;
                      if (!method) {
                        return false;
                      }
                      request.url = GURL(*url);
                      request.method = std::move(*method);
                      // A body of bytes (a form's files, a blob) comes as
                      // a string of byte-valued characters; text as UTF-8.
                      if (args.size() > 8 && JS::ToBoolean(args.args()[8])) {
                        // Index 2 exists here, since at least nine arguments were passed. The
                        // value is rooted because reading its characters can allocate.
                        JS::RootedValue body(args.cx(), args.args()[2]);
                        request.body = Latin1Bytes(args.cx(), body);
                      } else {
                        std::optional<std::string> body = args.OptionalDomStringAt(2, "");
                        if (!body) {
                          return false;
                        }
                        request.body = std::move(*body);
                      }
                      // These conversions are chained like the first two, so the test of
                      // `redirect` stands for the type and the initiator as well.
                      std::optional<double> type_number = args.UnrestrictedDoubleAt(5);
                      std::optional<std::string> initiator =
                          type_number ? args.OptionalDomStringAt(7, "") : std::nullopt;
                      std::optional<std::string> redirect =
                          initiator ? args.OptionalDomStringAt(9, "follow") : std::nullopt;
                      if (!redirect) {
                        return false;
                      }
                      std::optional<mojom::FetchRedirectMode> redirect_mode =
                          ResourceFetcher::RedirectModeNamed(*redirect);
                      // A name the fetcher does not know throws here, before an id is drawn or a
                      // callback kept.
                      if (!redirect_mode) {
                        return args.ThrowTypeError("Failed to fetch: unknown redirect mode.");
                      }
                      request.redirect_mode = *redirect_mode;
                      NetworkClients& clients = ClientsOf(frame);
                      const int32_t id = clients.NextId();
                      const std::string key = CallbackKey(id);
                      if (!KeepCallback(args, 6, key) || !frame->resource_fetcher()) {
                        return false;
                      }
                      const JS::HandleValue stream_value = args.args().get(4);
                      // The string test comes first, so any string selects kBytes and only other
                      // truthy values select kText. A missing argument reads as undefined and
                      // gives kWhole.
                      const BodyDelivery delivery =
                          stream_value.isString() ? BodyDelivery::kBytes
                          : JS::ToBoolean(stream_value) ? BodyDelivery::kText
                                                        : BodyDelivery::kWhole;
                      // Only the types the platform script names.
                      const double type = *type_number;
                      request.type = type == static_cast<int>(ResourceType::kScript)
                                         ? ResourceType::kScript
                                     : type == static_cast<int>(ResourceType::kSubResource)
                                         ? ResourceType::kSubResource
                                         : ResourceType::kXhr;
                      // Everything but a worker's script is the page's
                      // connection (an event stream among them).
                      if (request.type != ResourceType::kScript) {
                        request.policy_kind = ContentSecurityPolicy::LoadKind::kConnect;
                      }
                      if (args.size() > 3 && args.args()[3].isObject()) {
                        base::Value headers = script::ToBaseValue(args.cx(), args.args()[3]);
                        if (headers.is_dict()) {
                          // Only string values become headers; a number or a nested object is
                          // passed over without an error.
                          for (const auto [name, value] : headers.GetDict()) {
                            if (value.is_string()) {
                              request.headers[name] = value.GetString();
                            }
                          }
                        }
                      }
                      // The page graph's initiator: what the platform script
                      // says it is, from a short list.
                      if (*initiator == "fetch" || *initiator == "xmlhttprequest") {
                        request.initiator_type = *initiator;
                        // Must come before Start, which takes the request by move and leaves no
                        // URL or method to report.
                        ReportNetworkWebApi(frame, *initiator == "fetch" ? "Window.fetch"
                                                                         : "XMLHttpRequest.send",
                                            request);
                      }
                      // Takes the key under which the callback was kept above; its destructor
                      // clears that key again.
                      auto client = std::make_unique<FetchClient>(args.context(), key, delivery);
                      // The client is bound and its remote end passed on in the same call, before
                      // the map owns it. Its events wait in the pipe until this native has
                      // returned to the message loop.
                      frame->resource_fetcher()->Start(std::move(request),
                                                       client->BindNewPipeAndPassRemote(),
                                                       delivery == BodyDelivery::kText
                                                           ? ResourceFetcher::Awaited::kNo
                                                           : ResourceFetcher::Awaited::kYes);
                      clients.fetches[id] = std::move(client);
                      args.Return(id);
                      return true;
                    },
                    frame)) &&
         define("cancelFetch", 1,
                base::BindRepeating(
                    [](RenderFrame* frame, script::ScriptArguments& args) {
                      std::optional<int32_t> id = IdAt(args, 0);
                      if (!id) {
                        return false;
                      }
                      NetworkClients& clients = ClientsOf(frame);
                      auto it = clients.fetches.find(*id);
                      if (it != clients.fetches.end()) {
                        // Maybe from inside its own callback: it goes from a task.
                        it->second->Cancel();
                        // The pipe is closed already, so no event reaches the client while it
                        // waits for its task. The map entry goes at once, and a second cancelFetch
                        // with the same id finds nothing.
                        clients.DropSoon(std::move(it->second));
                        clients.fetches.erase(it);
                      }
                      return true;
                    },
                    frame)) &&
         define("acquireEventSourceSlot", 0,
                base::BindRepeating(
                    [](RenderFrame* frame, script::ScriptArguments& args) {
                      // Gives one of three results: -1 when refused, 0 when allowed with no slot
                      // to hold, otherwise an id that releaseSlot takes. Ids start at 1, so the
                      // three cannot be confused.
                      ConnectionAdmission admission = ConnectionHooks::For(frame).AdmitConnection(
                          frame, ConnectionKind::kEventSource);
                      std::unique_ptr<ConnectionSlot>& slot = admission.slot;
                      if (!admission.allowed) {
                        args.Return(-1);
                        return true;
                      }
                      if (!slot) {
                        args.Return(0);
                        return true;
                      }
                      NetworkClients& clients = ClientsOf(frame);
                      const int32_t id = clients.NextId();
                      // The map keeps the slot taken until the script releases it or the
                      // document's data goes.
                      clients.slots[id] = std::move(slot);
                      args.Return(id);
                      return true;
                    },
                    frame)) &&
         define("isSameOrigin", 1,
                base::BindRepeating(
                    [](RenderFrame* frame, script::ScriptArguments& args) {
                      std::optional<std::string> url = args.UsvStringAt(0);
                      if (!url) {
                        return false;
                      }
                      // A URL that does not parse gets an opaque origin, which equals no other, so
                      // the answer is false.
                      args.Return(url::Origin::Create(GURL(*url))
                                      .IsSameOriginWith(frame->security_origin()));
                      return true;
                    },
                    frame)) &&
         define("origin", 0,
                base::BindRepeating(
                    [](RenderFrame* frame, script::ScriptArguments& args) {
                      // An opaque origin serialises as "null".
                      args.Return(frame->security_origin().Serialize());
                      return true;
                    },
                    frame)) &&
         define("startWorker", 4,
                base::BindRepeating(
                    [](RenderFrame* frame, script::ScriptArguments& args) {
                      std::optional<std::string> url = args.UsvStringAt(0);
                      // The source is converted only if the URL was, so its test covers both.
                      std::optional<std::string> source =
                          url ? args.DomStringAt(1) : std::nullopt;
                      if (!source) {
                        return false;
                      }
                      NetworkClients& clients = ClientsOf(frame);
                      // Tested before an id is drawn or a callback kept, so a refused start leaves
                      // nothing behind.
                      if (!clients.CanStartWorker()) {
                        return args.ThrowTypeError(
                            "Failed to construct 'Worker': the document has too many workers.");
                      }
                      const int32_t id = clients.NextId();
                      const std::string key = CallbackKey(id);
                      if (!KeepCallback(args, 2, key)) {
                        return false;
                      }
                      // (url, source, callback, module)
                      const WorkerScriptType script_type = args.args().get(3).isTrue()
                                                               ? WorkerScriptType::kModule
                                                               : WorkerScriptType::kClassic;
                      std::unique_ptr<DedicatedWorker> worker = StartDedicatedWorker(
                          frame, *url, *source, script_type,
                          base::BindRepeating(&DeliverWorkerEvent, args.context(), key));
                      // A null worker is not stored, yet the script still gets the id. Posting to
                      // that id finds no entry and the message is dropped.
                      if (worker) {
                        clients.workers[id] = std::move(worker);
                      }
                      args.Return(id);
                      return true;
                    },
                    frame)) &&
         define("connectSharedWorker", 4,
                base::BindRepeating(
                    [](RenderFrame* frame, script::ScriptArguments& args) {
                      std::optional<std::string> url = args.UsvStringAt(0);
                      // Converted in argument order, each only after the one before it succeeded.
                      std::optional<std::string> name = url ? args.DomStringAt(1) : std::nullopt;
                      std::optional<std::string> source =
                          name ? args.DomStringAt(2) : std::nullopt;
                      if (!source) {
                        return false;
                      }
                      // Only a worker of the document's own origin.
                      const GURL script_url(*url);
                      // The scheme test rejects other kinds of URL before origins are compared. An
                      // unparsable URL fails it too.
                      if (!script_url.SchemeIsHTTPOrHTTPS() ||
                          !url::Origin::Create(script_url).IsSameOriginWith(
                              frame->security_origin())) {
                        return args.ThrowTypeError(
                            "Failed to construct 'SharedWorker': the script is not of the "
                            "document's origin.");
                      }
                      NetworkClients& clients = ClientsOf(frame);
                      // Connections to shared workers count against the same limit as dedicated
                      // ones: 10 dedicated and 6 shared leave no room.
                      if (!clients.CanStartWorker()) {
                        return args.ThrowTypeError(
                            "Failed to construct 'SharedWorker': the document has too many "
                            "workers.");
                      }
                      const int32_t id = clients.NextId();
                      const std::string key = CallbackKey(id);
                      if (!KeepCallback(args, 3, key)) {
                        return false;
                      }
                      // Passes on the parsed URL's spec, the form the origin test was made on,
                      // rather than the page's text.
                      std::unique_ptr<WorkerConnection> connection = ConnectSharedWorker(
                          frame, script_url.spec(), *name, *source,
                          base::BindRepeating(&DeliverWorkerEvent, args.context(), key));
                      // As with startWorker, the id is returned even when there is no connection
                      // to store.
                      if (connection) {
                        clients.workers[id] = std::move(connection);
                      }
                      args.Return(id);
                      return true;
                    },
                    frame)) &&
         define("isSecureContext", 0,
                base::BindRepeating(
                    [](RenderFrame* frame, script::ScriptArguments& args) {
                      // Decided from the document's origin alone, by the same function that admits
                      // service workers.
                      args.Return(IsSecureOrigin(frame->security_origin()));
                      return true;
                    },
                    frame)) &&
         define("connectServiceWorker", 4,
                base::BindRepeating(
                    [](RenderFrame* frame, script::ScriptArguments& args) {
                      std::optional<std::string> url = args.UsvStringAt(0);
                      // Unlike a shared worker's name, the scope is a URL, so it is converted as a
                      // USVString.
                      std::optional<std::string> scope = url ? args.UsvStringAt(1) : std::nullopt;
                      std::optional<std::string> source =
                          scope ? args.DomStringAt(2) : std::nullopt;
                      if (!source) {
                        return false;
                      }
                      // Only a worker of a secure document's own origin, for
                      // a scope of that origin.
                      const GURL script_url(*url);
                      const GURL scope_url(*scope);
                      // The scope needs no scheme test of its own: an origin includes its scheme,
                      // so a scope of the document's origin has the script's scheme too.
                      if (!IsSecureOrigin(frame->security_origin()) ||
                          !script_url.SchemeIsHTTPOrHTTPS() ||
                          !url::Origin::Create(script_url).IsSameOriginWith(
                              frame->security_origin()) ||
                          !url::Origin::Create(scope_url).IsSameOriginWith(
                              frame->security_origin())) {
                        return args.ThrowTypeError(
                            "Failed to register a ServiceWorker: the script is not of the "
                            "document's secure origin.");
                      }
                      NetworkClients& clients = ClientsOf(frame);
                      // Counted with the other kinds in `workers`, so a page full of dedicated
                      // workers cannot register either.
                      if (!clients.CanStartWorker()) {
                        return args.ThrowTypeError(
                            "Failed to register a ServiceWorker: the document has too many "
                            "workers.");
                      }
                      const int32_t id = clients.NextId();
                      const std::string key = CallbackKey(id);
                      if (!KeepCallback(args, 3, key)) {
                        return false;
                      }
                      std::unique_ptr<WorkerConnection> connection = ConnectServiceWorker(
                          frame, script_url.spec(), scope_url.spec(), *source,
                          base::BindRepeating(&DeliverWorkerEvent, args.context(), key));
                      // Stored beside the other workers, so postToWorker and terminateWorker reach
                      // it by its id in the same way.
                      if (connection) {
                        clients.workers[id] = std::move(connection);
                      }
                      args.Return(id);
                      return true;
                    },
                    frame)) &&
         define("postToWorker", 2,
                base::BindRepeating(
                    [](RenderFrame* frame, script::ScriptArguments& args) {
                      // (id, message, transfer or options, the page's
                      // argument count): id 0 is a worker still loading, for
                      // which the message's bytes are returned, to be sent
                      // once it runs (postBytesToWorker).
                      std::optional<int32_t> id = IdAt(args, 0);
                      if (!id) {
                        return false;
                      }
                      constexpr char kPrefix[] = "Failed to execute 'postMessage' on 'Worker': ";
                      // The script forwards its own fixed arguments, so args.size() does not show
                      // how many the page gave. The count comes as a fourth argument, and 0 throws
                      // here instead of posting undefined.
                      if (args.size() > 3 && args.args()[3].isNumber() &&
                          args.args()[3].toNumber() < 1) {
                        return args.ThrowTypeError(std::string(kPrefix) +
                                                   "1 argument required, but only 0 present.");
                      }
                      JS::RootedValue transfer(args.cx());
                      // Read before the message is serialised, because the ports to be moved must
                      // be known by then.
                      if (!PostMessageTransferList(args.cx(), args.args().get(2),
                                                   std::string(kPrefix) + "parameter 2",
                                                   &transfer)) {
                        return false;
                      }
                      // A worker that takes ports gets them moved with the message. For one that
                      // does not, or an id no longer in the map, serialising is told to refuse
                      // them.
                      std::optional<mojo::RawMessage> data = SerializeMessage(
                          args.cx(), args.args().get(1), transfer, "Worker",
                          WorkerTakesPorts(frame, *id) ? PortTransfer::kMove
                                                       : PortTransfer::kRefuse);
                      if (!data) {
                        return false;
                      }
                      if (*id == 0) {
                        // Wraps the serialised message in an object the script can keep. The value
                        // was serialised already, so changes the page makes to it before the
                        // worker runs do not alter the message.
                        JSObject* held = NewMessageHolder(args.cx(), std::move(*data));
                        if (!held) {
                          return false;
                        }
                        args.args().rval().setObject(*held);
                        return true;
                      }
                      // Looked up after the message's conversion, which may
                      // run script (and end the worker).
                      PostToWorker(frame, *id, std::move(*data));
                      return true;
                    },
                    frame)) &&
         // (id, message): a message serialised before (postToWorker's, or a
         // port's to a shared worker), held by the script.
         define("postHeldToWorker", 2,
                base::BindRepeating(
                    [](RenderFrame* frame, script::ScriptArguments& args) {
                      std::optional<int32_t> id = IdAt(args, 0);
                      if (!id) {
                        return false;
                      }
                      std::optional<mojo::RawMessage> data = TakeHeldMessage(args.args().get(1));
                      // An argument that holds no message is a mistake of the calling script, so
                      // it throws, unlike an unknown worker id.
                      if (!data) {
                        return args.ThrowTypeError("postHeldToWorker(id, message)");
                      }
                      PostToWorker(frame, *id, std::move(*data));
                      return true;
                    },
                    frame)) &&
         define("terminateWorker", 1,
                base::BindRepeating(
                    [](RenderFrame* frame, script::ScriptArguments& args) {
                      std::optional<int32_t> id = IdAt(args, 0);
                      if (!id) {
                        return false;
                      }
                      // Destroys the connection and frees its place under kMaxWorkers. An id that
                      // is not there is ignored.
                      ClientsOf(frame).workers.erase(*id);
                      return true;
                    },
                    frame)) &&
         define("releaseSlot", 1,
                base::BindRepeating(
                    [](RenderFrame* frame, script::ScriptArguments& args) {
                      std::optional<int32_t> id = IdAt(args, 0);
                      if (!id) {
                        return false;
                      }
                      // Destroys the slot. The 0 and -1 that acquireEventSourceSlot may return are
                      // never keys of the map, so passing them back does nothing.
                      ClientsOf(frame).slots.erase(*id);
                      return true;
                    },
                    frame));
}

}  // namespace

// The opaque test comes first: such an origin has no URL of its own that could be judged.
bool IsSecureOrigin(const url::Origin& origin) {
  return !origin.opaque() && network::IsUrlPotentiallyTrustworthy(origin.GetURL());
}

// Returns how many leading bytes can be decoded without cutting off a last character that is still
// arriving. It looks only at the end and does not validate: bad bytes further in are left for the
// decoder.
size_t CompleteUtf8Prefix(std::string_view bytes) {
  // Look back over at most three continuation bytes for the sequence's lead.
  const size_t size = bytes.size();
  // Bounded by the size as well, so empty input skips the loop and returns 0.
  for (size_t back = 1; back <= 4 && back <= size; ++back) {
    const auto byte = static_cast<unsigned char>(bytes[size - back]);
    if ((byte & 0xC0) == 0x80) {
      continue;  // a continuation byte
    }
    // Stays 1 for ASCII and for bytes that cannot lead a sequence, such as FF; they end the search
    // and are not waited on.
    size_t length = 1;
    if ((byte & 0xE0) == 0xC0) {
      length = 2;
    } else if ((byte & 0xF0) == 0xE0) {
      length = 3;
    } else if ((byte & 0xF8) == 0xF0) {
      length = 4;
    }
    // `back` is how many bytes of the last sequence are present. For E2 82 the lead is at back 2
    // and needs 3, so both bytes are held back. For E2 82 AC it is at back 3, nothing is missing,
    // and the full size is returned.
    return length > back ? size - back : size;
  }
  // No lead among the last four bytes, as in 80 80: waiting could not complete them, so they are
  // handed on for the decoder to replace.
  return size;
}

// The window's network script: streams.js's, text_streams.js's and
// fetch.js's classes, then network.js over them (one script, one scope),
// made once.
std::string_view NetworkScript() {
  // Never deleted, so the returned view stays valid for the life of the process. The newlines keep
  // a line comment at the end of one script from swallowing the start of the next.
  static const std::string* const script = new std::string(base::StrCat(
      {platform_scripts::kStreamsScript, "\n", platform_scripts::kTextStreamsScript, "\n",
       platform_scripts::kFetchScript, "\n", platform_scripts::kNetworkScript}));
  return *script;
}

// False means that a step failed and the network interfaces are not fully installed. The natives
// object must be filled before the lazy script is registered with it at the end.
bool InstallNetwork(RenderFrame* frame, script::ScriptContext* context) {
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  JS::RootedObject natives(cx, JS_NewPlainObject(cx));
  if (!natives || !InstallNatives(frame, context, natives) ||
      !DefineCompressionNatives(context, natives) ||
      !DefineMessageEventNative(context, natives) ||
      !script::DefineScriptImplementationNatives(context, natives)) {
    return false;
  }
  // A context without a DOM world simply gets no navigation handler. The handler holds the
  // document weakly, since it may be called after the document has gone.
  if (script::DomWorld* world = script::DomWorld::FromContext(context)) {
    world->set_navigation_handler(base::BindRepeating(&NavigateFrame, frame->GetDocumentWeakPtr()));
  }
  // The navigator's members are there from the start, on the interface
  // where there is one, else on the navigator itself (never on a prototype
  // it may share with plain objects); service workers on secure pages only.
  JS::RootedObject global(cx, context->global());
  JS::RootedValue holder(cx);
  // One value is reused for the whole search: the global's Navigator, then that object's
  // prototype, and if neither step left an object, the global's navigator. A failed property read
  // has thrown and ends the install.
  if (!JS_GetProperty(cx, global, "Navigator", &holder) ||
      (holder.isObject() &&
       !JS_GetProperty(cx, JS::RootedObject(cx, &holder.toObject()), "prototype", &holder)) ||
      (!holder.isObject() && !JS_GetProperty(cx, global, "navigator", &holder))) {
    return false;
  }
  // Null when the global has neither; the serviceWorker steps are then skipped and the script is
  // still registered.
  JS::RootedObject navigator(cx, holder.isObject() ? &holder.toObject() : nullptr);
  // Starts as true so that serviceWorker is added only after the lookup has positively found it
  // absent. A property already there is left alone.
  bool has_service_worker = true;
  if (navigator && !JS_AlreadyHasOwnProperty(cx, navigator, "serviceWorker", &has_service_worker)) {
    return false;
  }
  // (The service worker interfaces are [SecureContext] ones.)
  const bool service_workers =
      navigator && !has_service_worker && IsSecureOrigin(frame->security_origin());
  // The last argument matches the "Navigator.serviceWorker" entry among the names the script
  // implements below; the two have to stay the same.
  if (service_workers &&
      !DefineImplementedGetter(context, navigator, "serviceWorker", "Navigator.serviceWorker")) {
    return false;
  }
  // The script is registered here, not run, and its body is a view of the string that
  // NetworkScript keeps for good. Names such as Headers and Request stand both among what the
  // script implements and among the originals, so a renamed class has to be changed in both lists.
  return AddLazyPlatformScript(
      context,
      {.body = NetworkScript(),
       .name = "network",
       .implements = {"XMLHttpRequestEventTarget", "XMLHttpRequest", "XMLHttpRequestUpload",
                      "Headers", "Request", "Response", "ReadableStream",
                      "ReadableStreamDefaultReader", "ReadableStreamBYOBReader",
                      "ReadableStreamDefaultController", "ReadableByteStreamController",
                      "ReadableStreamBYOBRequest", "WritableStream", "WritableStreamDefaultWriter",
                      "WritableStreamDefaultController", "TransformStream",
                      "TransformStreamDefaultController", "CountQueuingStrategy",
                      "ByteLengthQueuingStrategy", "TextEncoderStream", "TextDecoderStream",
                      "CompressionStream", "DecompressionStream", "WebSocket", "EventSource", "Worker",
                      "SharedWorker", "Window.fetch", "Navigator.serviceWorker",
                      "Navigator.sendBeacon"},
       .originals = {"setTimeout", "clearTimeout", "JSON.stringify", "XMLHttpRequestUpload",
                     "XMLHttpRequest", "Headers", "Request", "Response", "ReadableStream",
                     "ReadableStreamDefaultReader", "ReadableStreamBYOBReader",
                     "ReadableStreamDefaultController", "ReadableByteStreamController",
                     "ReadableStreamBYOBRequest", "WritableStream", "WritableStreamDefaultWriter",
                     "WritableStreamDefaultController", "TransformStream",
                     "TransformStreamDefaultController", "CountQueuingStrategy",
                     "ByteLengthQueuingStrategy", "EventTarget"},
       .platform_event_targets = {"XMLHttpRequestEventTarget"}},
      natives);
}

}  // namespace content
