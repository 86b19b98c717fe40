/*
 * Gives a page's script a `mojoBridge` object with which it calls, and serves, interfaces known
 * from registered descriptors. Script objects carry just an integer id; the pipes and clients
 * behind them live in the maps of a BridgeDocument owned by the frame's document user data, while
 * promises and implementations sit in a private script object. Calls are written to messages by
 * WriteMojomParams, and replies and incoming calls are read back by ReadMojomParams. Functions
 * given to script hold the BridgeDocument weakly, because script may keep them longer than it
 * lives.
 */
#include "renderer/frame/web_ui_bridge.h"

#include <jsapi.h>
#include <js/Object.h>
#include <js/Promise.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/memory/weak_ptr.h"
#include "base/strings/string_number_conversions.h"
#include "base/supports_user_data.h"
#include "base/task/sequenced_task_runner.h"
#include "content/public/common/web_ui_bridge_names.h"
#include "mojo/public/cpp/bindings/lib/binding_core.h"
#include "mojo/public/cpp/bindings/lib/interface_endpoint_client.h"
#include "mojo/public/cpp/bindings/message.h"
#include "mojo/public/cpp/bindings/message_receiver.h"
#include "mojo/public/cpp/system/message_pipe.h"
#include "renderer/bindings/script_context.h"
#include "renderer/frame/mojom_script_codec.h"
#include "renderer/frame/render_frame.h"

namespace content {
namespace {

constexpr char kDocumentKey[] = "content.WebUIBridgeDocument";
// Where the document's open promises and receivers' implementations are
// kept, out of the page's reach.
constexpr char kHeldKey[] = "content.WebUIBridge.held";

constexpr JSClass kBridgeClass = {"MojoBridge", 0};
// Slot 0 of an endpoint or a remote holds its id. The address of the JSClass serves as the type
// tag that IdOf compares, so a remote cannot be passed where a pending endpoint is wanted.
constexpr JSClass kEndpointClass = {"MojoEndpoint", JSCLASS_HAS_RESERVED_SLOTS(1)};
constexpr JSClass kRemoteClass = {"MojoRemote", JSCLASS_HAS_RESERVED_SLOTS(1)};

using Interface = MojomDescriptors::Interface;
using Method = MojomDescriptors::Method;

class BridgeDocument;

// A reply's way back to its promise.
class ReplyForwarder : public mojo::MessageReceiver {
 public:
  ReplyForwarder(base::WeakPtr<BridgeDocument> document, uint32_t promise_id,
                 const base::Value::Dict* response)
      : document_(std::move(document)), promise_id_(promise_id), response_(response) {}
  ~ReplyForwarder() override;
  bool Accept(mojo::Message* message) override;

 private:
  base::WeakPtr<BridgeDocument> document_;
  const uint32_t promise_id_;
  // Borrowed from the method's descriptor, not copied, so the descriptor has to outlive every
  // reply still awaited.
  const base::Value::Dict* const response_;
  // Tells the destructor whether the promise has been dealt with; if it is still false there, the
  // promise is rejected.
  bool answered_ = false;
};

// The serving end of an interface the page implements.
class BridgeReceiver : public mojo::MessageReceiverWithResponderStatus {
 public:
  BridgeReceiver(BridgeDocument* document, uint32_t id, const Interface* interface,
                 mojo::ScopedMessagePipeHandle pipe);
  bool Accept(mojo::Message* message) override { return Dispatch(message, nullptr); }
  bool AcceptWithResponder(mojo::Message* message,
                           std::unique_ptr<mojo::MessageReceiverWithStatus> responder) override {
    return Dispatch(message, std::move(responder));
  }

 private:
  bool Dispatch(mojo::Message* message, std::unique_ptr<mojo::MessageReceiverWithStatus> responder);

  // A plain pointer is enough because the document owns this receiver through receivers_, so the
  // receiver goes no later than the document does.
  BridgeDocument* const document_;
  const uint32_t id_;
  const Interface* const interface_;
  std::unique_ptr<mojo::internal::InterfaceEndpointClient> client_;
};

// Everything the bridge keeps for one document.
class BridgeDocument : public base::SupportsUserData::Data, public MojomEndpointTable {
 public:
  BridgeDocument(RenderFrame* frame, script::ScriptContext* context)
      : frame_(frame), context_(context) {}

  RenderFrame* frame() const { return frame_; }
  script::ScriptContext* context() const { return context_; }
  base::WeakPtr<BridgeDocument> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }
  // One counter numbers endpoints, remotes, receivers and promises alike, so an id used in one map
  // is not reused in another until the 32-bit counter wraps.
  uint32_t NextId() { return next_id_++; }

  // MojomEndpointTable:
  std::optional<MojomEndpoint> Take(JSContext* cx, JS::HandleValue value,
                                    const std::string& interface_name, bool is_receiver,
                                    std::string* error) override {
    std::optional<uint32_t> id = IdOf(value, &kEndpointClass);
    auto it = id ? endpoints_.find(*id) : endpoints_.end();
    if (it == endpoints_.end()) {
      *error = std::string("must be a pending ") + (is_receiver ? "receiver" : "remote") +
               " of " + interface_name + " not yet handed over";
      return std::nullopt;
    }
    // A mismatch returns before anything is moved, so the endpoint stays in the table and script
    // can still hand it over where it fits.
    if (it->second.interface_name != interface_name || it->second.is_receiver != is_receiver) {
      *error = std::string("is a pending ") + (it->second.is_receiver ? "receiver" : "remote") +
               " of " + it->second.interface_name + ", not a pending " +
               (is_receiver ? "receiver" : "remote") + " of " + interface_name;
      return std::nullopt;
    }
    // Taking the endpoint out makes the handover a one-time act. The script object lives on, but
    // its id no longer finds anything, and a second use gets the "not yet handed over" error.
    MojomEndpoint endpoint = std::move(it->second);
    endpoints_.erase(it);
    return endpoint;
  }
  JSObject* Wrap(JSContext* cx, MojomEndpoint endpoint) override {
    const uint32_t id = NextId();
    JSObject* object = JS_NewObject(cx, &kEndpointClass);
    // The endpoint was passed by value, so on this path it is destroyed with its pipe handle, and
    // the other end sees a disconnect.
    if (!object) {
      return nullptr;
    }
    // The id goes through int32 because that is what the slot stores, and IdOf casts it back
    // without loss: 3000000000 is kept as -1294967296 and read as 3000000000 again.
    JS::SetReservedSlot(object, 0, JS::Int32Value(static_cast<int32_t>(id)));
    endpoints_.emplace(id, std::move(endpoint));
    return object;
  }

  // An endpoint of either interface, of the kind asked for.
  std::optional<MojomEndpoint> TakeAny(JS::HandleValue value, bool is_receiver) {
    std::optional<uint32_t> id = IdOf(value, &kEndpointClass);
    auto it = id ? endpoints_.find(*id) : endpoints_.end();
    // Unlike Take, this does not compare interface names: the caller has none to expect and learns
    // it from the endpoint. An endpoint of the wrong kind stays in the table.
    if (it == endpoints_.end() || it->second.is_receiver != is_receiver) {
      return std::nullopt;
    }
    MojomEndpoint endpoint = std::move(it->second);
    endpoints_.erase(it);
    return endpoint;
  }

  // The id kept in a bridge object's slot; none for other values.
  static std::optional<uint32_t> IdOf(JS::HandleValue value, const JSClass* clasp) {
    if (!value.isObject() || JS::GetClass(&value.toObject()) != clasp) {
      return std::nullopt;
    }
    const JS::Value slot = JS::GetReservedSlot(&value.toObject(), 0);
    // A slot that was never filled holds undefined and gives no id.
    return slot.isInt32() ? std::optional<uint32_t>(static_cast<uint32_t>(slot.toInt32()))
                          : std::nullopt;
  }

  // Remotes.
  JSObject* MakeRemote(JSContext* cx, const Interface* interface,
                       mojo::ScopedMessagePipeHandle pipe);
  bool Call(script::ScriptArguments& args, uint32_t remote_id, const Method* method);
  // Destroying the client also drops the reply forwarders it still owns, and their destructors
  // reject the promises that were waiting. An id already erased is ignored.
  void CloseRemote(uint32_t remote_id) { remotes_.erase(remote_id); }

  // Receivers.
  bool AddReceiver(JSContext* cx, const Interface* interface, mojo::ScopedMessagePipeHandle pipe,
                   JS::HandleValue impl);
  void DropReceiver(uint32_t id) {
    // The client and its pipe go first; after that no call can arrive that would look for the
    // implementation, which Forget then releases to the garbage collector.
    receivers_.erase(id);
    Forget("r", id);
  }

  // Promises and implementations held for script.
  bool Hold(const char* kind, uint32_t id, JS::HandleValue value);
  bool Held(const char* kind, uint32_t id, JS::MutableHandleValue value);
  void Forget(const char* kind, uint32_t id);
  void Settle(uint32_t promise_id, const base::Value::Dict* response, mojo::Message* message);

 private:
  struct Remote {
    const Interface* interface;
    std::unique_ptr<mojo::internal::InterfaceEndpointClient> client;
  };

  JSObject* Holder(JSContext* cx);

  RenderFrame* const frame_;
  script::ScriptContext* const context_;
  uint32_t next_id_ = 1;
  std::map<uint32_t, MojomEndpoint> endpoints_;
  std::map<uint32_t, Remote> remotes_;
  std::map<uint32_t, std::unique_ptr<BridgeReceiver>> receivers_;
  // Must stay the last member. Members are destroyed in reverse order, so the weak pointers turn
  // null before remotes_ is torn down, and forwarders dropped with it do not call Settle on a
  // half-destroyed document.
  base::WeakPtrFactory<BridgeDocument> weak_factory_{this};
};

std::string PropertyName(const char* kind, uint32_t id) {
  // The kind keeps the two uses of the holder apart: "p7" is the promise with id 7, "r7" the
  // implementation behind receiver 7.
  return std::string(kind) + base::NumberToString(id);
}

JSObject* BridgeDocument::Holder(JSContext* cx) {
  JS::RootedValue holder(cx);
  if (!context_->GetPrivate(kHeldKey, &holder)) {
    return nullptr;
  }
  // The holder is made on first use and found again through the context's private value. It is
  // what keeps the held promises and implementations alive, as the C++ side stores only their ids.
  if (holder.isObject()) {
    return &holder.toObject();
  }
  JS::RootedObject created(cx, JS_NewPlainObject(cx));
  JS::RootedValue value(cx, JS::ObjectOrNullValue(created));
  if (!created || !context_->SetPrivate(kHeldKey, value)) {
    return nullptr;
  }
  return created;
}

bool BridgeDocument::Hold(const char* kind, uint32_t id, JS::HandleValue value) {
  JSContext* cx = context_->cx();
  JS::RootedObject holder(cx, Holder(cx));
  return holder && JS_SetProperty(cx, holder, PropertyName(kind, id).c_str(), value);
}

bool BridgeDocument::Held(const char* kind, uint32_t id, JS::MutableHandleValue value) {
  JSContext* cx = context_->cx();
  JS::RootedObject holder(cx, Holder(cx));
  // True says only that the lookup ran. An id already forgotten reads as undefined, so the callers
  // also test for an object.
  return holder && JS_GetProperty(cx, holder, PropertyName(kind, id).c_str(), value);
}

void BridgeDocument::Forget(const char* kind, uint32_t id) {
  JSContext* cx = context_->cx();
  // Forget enters the context itself because DropReceiver reaches it from a posted task, where no
  // script of this context need be running.
  script::ContextScope scope(context_);
  JS::RootedObject holder(cx, Holder(cx));
  if (holder) {
    JS_DeleteProperty(cx, holder, PropertyName(kind, id).c_str());
  }
  // Cleanup reports no failure. This also wipes an exception that was pending before the call, so
  // Forget has to run before a caller raises an error of its own.
  JS_ClearPendingException(cx);
}

JSObject* BridgeDocument::MakeRemote(JSContext* cx, const Interface* interface,
                                     mojo::ScopedMessagePipeHandle pipe) {
  const uint32_t id = NextId();
  JS::RootedObject object(cx, JS_NewObject(cx, &kRemoteClass));
  if (!object) {
    return nullptr;
  }
  JS::SetReservedSlot(object, 0, JS::Int32Value(static_cast<int32_t>(id)));
  for (const Method& method : interface->methods) {
    // The functions keep this pointer, not a copy, so the interface's method list must not move or
    // go away while the page can still call the remote.
    const Method* described = &method;
    const std::string name = MojomScriptName(method.name);
    if (!context_->DefineFunction(
            object, name.c_str(), 0,
            base::BindRepeating(
                [](base::WeakPtr<BridgeDocument> document, uint32_t remote_id,
                   const Method* method, script::ScriptArguments& args) {
                  JS::RootedValue receiver(args.cx(), JS::ObjectOrNullValue(args.Receiver()));
                  // `this` must be the very remote the function was made for. A method taken from
                  // the remote with id 3 and called on the one with id 5, or called with no
                  // receiver, throws.
                  if (!document || BridgeDocument::IdOf(receiver, &kRemoteClass) != remote_id) {
                    return args.ThrowTypeError("Illegal invocation");
                  }
                  return document->Call(args, remote_id, method);
                },
                GetWeakPtr(), id, described))) {
      return nullptr;
    }
  }
  if (!context_->DefineFunction(
          object, "$close", 0,
          base::BindRepeating(
              [](base::WeakPtr<BridgeDocument> document, uint32_t remote_id,
                 script::ScriptArguments& args) {
                if (document) {
                  // The id is bound into the function, so `this` is not consulted. Closing twice
                  // is harmless, and later calls on the remote throw that the connection is
                  // closed.
                  document->CloseRemote(remote_id);
                }
                args.args().rval().setUndefined();
                return true;
              },
              GetWeakPtr(), id))) {
    return nullptr;
  }
  scoped_refptr<base::SequencedTaskRunner> runner = base::SequencedTaskRunner::GetCurrentDefault();
  Remote remote;
  remote.interface = interface;
  // The client is built only after the functions are defined, so a failure above leaves no entry
  // in remotes_ and the pipe closes with the argument. The null after the endpoint is where
  // BridgeReceiver passes itself: this side serves no calls and gets only replies.
  remote.client = std::make_unique<mojo::internal::InterfaceEndpointClient>(
      mojo::internal::PrimaryEndpointOf(std::move(pipe), /*calling_side=*/true, runner), nullptr,
      nullptr, nullptr, interface->name.c_str(), runner);
  remotes_.emplace(id, std::move(remote));
  return object;
}

bool BridgeDocument::Call(script::ScriptArguments& args, uint32_t remote_id, const Method* method) {
  JSContext* cx = args.cx();
  auto it = remotes_.find(remote_id);
  // The entry is missing after "$close", and the client has an error once the other end has gone.
  // Both throw at the call itself, even for a method that would return a promise.
  if (it == remotes_.end() || it->second.client->encountered_error()) {
    return args.ThrowTypeError("The interface connection is closed");
  }
  // The ordinal travels as the message name, and Dispatch finds the method by it at the other end.
  // The flag is set just for methods whose descriptor has a response.
  mojo::Message message(method->ordinal,
                        method->response ? mojo::Message::kFlagExpectsResponse : 0);
  JS::HandleValueArray values(args.args());
  // Arguments are converted before a promise exists, so a bad one throws at once. The endpoint
  // table is passed along because an argument may be a pending remote or receiver, which Take then
  // removes from the table.
  if (!WriteMojomParams(cx, *method->params, values, /*from_object=*/false, *this, &message)) {
    return false;
  }
  if (!method->response) {
    it->second.client->SendMessage(std::move(message));
    args.args().rval().setUndefined();
    return true;
  }
  JS::RootedObject promise(cx, context_->NewPromise());
  if (!promise) {
    return false;
  }
  const uint32_t promise_id = NextId();
  JS::RootedValue promise_value(cx, JS::ObjectValue(*promise));
  // The promise is stored before the message leaves. The forwarder knows only the id, so a reply
  // to a promise not yet held would find nothing to settle; if holding fails, nothing is sent.
  if (!Hold("p", promise_id, promise_value)) {
    return false;
  }
  it->second.client->SendMessageWithResponder(
      std::move(message),
      std::make_unique<ReplyForwarder>(GetWeakPtr(), promise_id, method->response));
  args.ReturnObject(promise);
  return true;
}

void BridgeDocument::Settle(uint32_t promise_id, const base::Value::Dict* response,
                            mojo::Message* message) {
  JSContext* cx = context_->cx();
  script::ContextScope scope(context_);
  JS::RootedValue held(cx);
  // No object under this id means there is no promise left to settle, and the call ends quietly.
  if (!Held("p", promise_id, &held) || !held.isObject()) {
    JS_ClearPendingException(cx);
    return;
  }
  // Forgotten before the reply is read, so a promise is settled at most once. The rooted local
  // below keeps it alive from here on.
  Forget("p", promise_id);
  JS::RootedObject promise(cx, &held.toObject());
  JS::RootedObject reply(cx);
  std::string error;
  // There are three outcomes: a readable message resolves the promise with an object of the
  // reply's fields, an unreadable one rejects it with the reader's error, and a null message, sent
  // by the forwarder's destructor, rejects it as a closed connection.
  if (message && response && ReadMojomParams(cx, *response, message, *this, &reply, &error)) {
    JS::RootedValue value(cx, JS::ObjectValue(*reply));
    (void)context_->SettlePromise(promise, script::ScriptContext::Settlement::kResolve, value);
  } else {
    // Throwing and then taking the pending exception back yields a real Error object to use as the
    // rejection reason.
    script::ThrowError(cx, JSEXN_ERR,
                       message ? "The reply could not be read: " + error
                               : std::string("The interface connection closed before the reply"));
    JS::RootedValue reason(cx);
    if (JS_GetPendingException(cx, &reason)) {
      JS_ClearPendingException(cx);
      (void)context_->SettlePromise(promise, script::ScriptContext::Settlement::kReject, reason);
    }
  }
  // Settle is reached from pipe notifications and destructors, with no script caller to receive an
  // exception, so none may stay behind.
  JS_ClearPendingException(cx);
}

bool BridgeDocument::AddReceiver(JSContext* cx, const Interface* interface,
                                 mojo::ScopedMessagePipeHandle pipe, JS::HandleValue impl) {
  const uint32_t id = NextId();
  // The implementation has to be in the holder before the receiver exists, because Dispatch looks
  // it up for each call. If this fails, the pipe closes on return.
  if (!Hold("r", id, impl)) {
    return false;
  }
  receivers_.emplace(id, std::make_unique<BridgeReceiver>(this, id, interface, std::move(pipe)));
  return true;
}

ReplyForwarder::~ReplyForwarder() {
  // Dropped unanswered: the connection closed.
  if (!answered_ && document_) {
    document_->Settle(promise_id_, nullptr, nullptr);
  }
}

bool ReplyForwarder::Accept(mojo::Message* message) {
  // Set before settling and even when the document is gone, so that the destructor does not report
  // a lost connection for a reply that did come.
  answered_ = true;
  if (document_) {
    document_->Settle(promise_id_, response_, message);
  }
  // True even for a reply that could not be read: that error goes to the promise, and the
  // connection stays open for other calls.
  return true;
}

BridgeReceiver::BridgeReceiver(BridgeDocument* document, uint32_t id, const Interface* interface,
                               mojo::ScopedMessagePipeHandle pipe)
    : document_(document), id_(id), interface_(interface) {
  scoped_refptr<base::SequencedTaskRunner> runner = base::SequencedTaskRunner::GetCurrentDefault();
  client_ = std::make_unique<mojo::internal::InterfaceEndpointClient>(
      mojo::internal::PrimaryEndpointOf(std::move(pipe), /*calling_side=*/false, runner), this,
      nullptr, nullptr, interface->name.c_str(), runner);
  // DropReceiver destroys the client that runs this handler, hence the posted task. The document
  // may go before the task runs, so both steps carry a weak pointer.
  client_->set_disconnect_handler(base::BindOnce(
      [](base::WeakPtr<BridgeDocument> document, uint32_t id) {
        // Not from inside the client's own notification.
        base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
            FROM_HERE, base::BindOnce(
                           [](base::WeakPtr<BridgeDocument> document, uint32_t id) {
                             if (document) {
                               document->DropReceiver(id);
                             }
                           },
                           document, id));
      },
      document->GetWeakPtr(), id));
}

bool BridgeReceiver::Dispatch(mojo::Message* message,
                              std::unique_ptr<mojo::MessageReceiverWithStatus> responder) {
  const Method* method = interface_->FindByOrdinal(message->name());
  // The message must agree with the descriptor: a method with a response needs a responder and one
  // without must have none. Returning false here and below refuses the message, which ends the
  // connection.
  if (!method || (method->response != nullptr) != (responder != nullptr)) {
    return false;
  }
  script::ScriptContext* context = document_->context();
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  JS::RootedObject params(cx);
  std::string error;
  // The payload is checked against the descriptor before any page code runs; on success `params`
  // is an object with one property for each field.
  if (!ReadMojomParams(cx, *method->params, message, *document_, &params, &error)) {
    LOG(ERROR) << "WebUIBridge: a call of " << interface_->name << "." << method->name
               << " does not validate: " << error;
    return false;
  }
  JS::RootedValue impl(cx);
  JS::RootedValue function(cx);
  const std::string name = MojomScriptName(method->name);
  if (!document_->Held("r", id_, &impl) || !impl.isObject()) {
    JS_ClearPendingException(cx);
    return false;
  }
  JS::RootedObject impl_object(cx, &impl.toObject());
  // Reading the property can run a getter of the page, and that getter may throw. The error is
  // taken off the context, and the outcome is the same as for a missing method.
  if (!JS_GetProperty(cx, impl_object, name.c_str(), &function)) {
    context->TakeError();
    return !responder;
  }
  if (!function.isObject() || !JS::IsCallable(&function.toObject())) {
    // Nothing to run: a call without a reply is ignored, one with a reply
    // ends the connection (its caller would wait forever).
    return !responder;
  }
  JS::RootedValueVector values(cx);
  JS::RootedValue field(cx);
  // The fields are laid out in descriptor order as positional arguments, so params of {a: 1, b: 2}
  // become a call with (1, 2). This mirrors Call, which takes its values by position.
  for (const std::string& field_name : MojomFieldNames(*method->params)) {
    if (!JS_GetProperty(cx, params, field_name.c_str(), &field) || !values.append(field)) {
      JS_ClearPendingException(cx);
      return false;
    }
  }
  JS::RootedValue result(cx);
  const std::optional<script::ScriptError> failed = context->Call(function, impl, values, &result);
  // A one-way call counts as delivered even if the implementation threw, so an error in the page
  // does not cut the connection.
  if (!responder) {
    return true;
  }
  // There is no error reply to send, so a throw refuses the message, and the caller learns of it
  // through the closed connection.
  if (failed) {
    return false;
  }
  mojo::Message reply(method->ordinal, mojo::Message::kFlagIsResponse);
  JS::RootedValueArray<1> reply_args(cx);
  reply_args[0].set(result);
  // The implementation returns one object whose properties are the response's fields, the same
  // shape Settle resolves a promise with. It is converted as soon as the call returns, so the
  // answer has to be ready by then.
  if (!WriteMojomParams(cx, *method->response, reply_args, /*from_object=*/true, *document_,
                        &reply)) {
    context->TakeError();
    return false;
  }
  responder->Accept(&reply);
  return true;
}

const Interface* InterfaceAt(script::ScriptArguments& args, size_t index) {
  std::optional<std::string> name =
      args.args().get(index).isString() ? args.DomStringAt(index) : std::nullopt;
  // A null result comes with an exception pending in each case: the engine's own if the string
  // could not be read, otherwise a TypeError for an unknown name or a value that is not a string.
  // Callers just return false.
  const Interface* interface = name ? MojomDescriptors::Get().FindInterface(*name) : nullptr;
  if (!interface && args.args().get(index).isString() && !name) {
    return nullptr;  // out of memory: the engine's exception is pending
  }
  if (!interface) {
    args.ThrowTypeError(name ? "No interface named '" + *name + "' is described"
                             : std::string("The interface name must be a string"));
  }
  return interface;
}

using Body = base::RepeatingCallback<bool(BridgeDocument*, script::ScriptArguments&)>;

// {remote, receiver} or similar: an object of two named values.
bool ReturnPair(script::ScriptArguments& args, const char* first, JS::HandleObject first_value,
                const char* second, JS::HandleObject second_value) {
  JSContext* cx = args.cx();
  JS::RootedObject pair(cx, JS_NewPlainObject(cx));
  JS::RootedValue a(cx, JS::ObjectOrNullValue(first_value));
  JS::RootedValue b(cx, JS::ObjectOrNullValue(second_value));
  // Defining, unlike setting, does not consult the prototype chain, so a setter the page put on
  // Object.prototype is not run.
  if (!pair || !JS_DefineProperty(cx, pair, first, a, JSPROP_ENUMERATE) ||
      !JS_DefineProperty(cx, pair, second, b, JSPROP_ENUMERATE)) {
    return false;
  }
  args.ReturnObject(pair);
  return true;
}

bool RequireImpl(script::ScriptArguments& args, size_t index) {
  // Functions count as objects and pass. Methods are not checked here but looked up at each call,
  // so they may be added later. After this test the argument is known to be present, and callers
  // index it directly.
  if (!args.args().get(index).isObject()) {
    return args.ThrowTypeError("The implementation must be an object");
  }
  return true;
}

}  // namespace

bool RegisterWebUIBridgeInterfaces(std::string_view descriptor) {
  // Descriptors go into the shared MojomDescriptors instance, so an interface has to be added
  // before script names it; until then InterfaceAt throws.
  return MojomDescriptors::Get().Add(descriptor);
}

bool IsWebUIBridgeDocument(const RenderFrame& frame) {
  // The last test is separate from the scheme because a sandboxed document keeps its URL but has
  // an opaque origin. InstallWebUIBridge does not ask any of this, so its caller has to.
  return frame.IsMainFrame() && !frame.IsErrorPage() && frame.document_url().SchemeIs("redoze") &&
         !frame.security_origin().opaque();
}

bool InstallWebUIBridge(RenderFrame* frame, script::ScriptContext* context) {
  auto owned = std::make_unique<BridgeDocument>(frame, context);
  BridgeDocument* document = owned.get();
  // Ownership passes to the frame's document data, and the plain pointer taken above stays usable.
  // An earlier entry under this key is destroyed, which closes its connections and makes its
  // functions throw.
  frame->document_user_data().SetUserData(kDocumentKey, std::move(owned));

  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  JS::RootedObject bridge(cx, JS_NewObject(cx, &kBridgeClass));
  if (!bridge) {
    return false;
  }
  struct Function {
    const char* name;
    unsigned nargs;
    Body body;
  };
  const Function functions[] = {
      {"getInterface", 1,
       base::BindRepeating([](BridgeDocument* self, script::ScriptArguments& args) {
         const Interface* interface = InterfaceAt(args, 0);
         if (!interface) {
           return false;
         }
         mojo::MessagePipe pipe;
         // The browser gets its end before the remote is built. Calls made before the browser
         // binds it wait in the pipe; if MakeRemote fails, the browser sees its end disconnect.
         self->frame()->GetBrowserInterface(kWebUIBridgeInterfacePrefix + interface->name,
                                            std::move(pipe.handle1));
         JSObject* remote = self->MakeRemote(args.cx(), interface, std::move(pipe.handle0));
         if (!remote) {
           return false;
         }
         args.ReturnObject(remote);
         return true;
       })},
      {"newPipe", 1,
       base::BindRepeating([](BridgeDocument* self, script::ScriptArguments& args) {
         const Interface* interface = InterfaceAt(args, 0);
         if (!interface) {
           return false;
         }
         mojo::MessagePipe pipe;
         JS::RootedObject remote(args.cx(),
                                 self->MakeRemote(args.cx(), interface, std::move(pipe.handle0)));
         // The remote can be called at once, while the receiver is only a pending endpoint, to be
         // given to bindReceiver or passed on in a call. Calls made before that wait in the pipe.
         JS::RootedObject receiver(
             args.cx(), remote ? self->Wrap(args.cx(), MojomEndpoint{interface->name, true,
                                                                      std::move(pipe.handle1)})
                               : nullptr);
         return receiver && ReturnPair(args, "remote", remote, "receiver", receiver);
       })},
      {"newReceiver", 2,
       base::BindRepeating([](BridgeDocument* self, script::ScriptArguments& args) {
         const Interface* interface = InterfaceAt(args, 0);
         if (!interface || !RequireImpl(args, 1)) {
           return false;
         }
         mojo::MessagePipe pipe;
         JS::RootedValue impl(args.cx(), args.args()[1]);
         // The mirror of newPipe: here the receiving end is bound to the implementation right
         // away, and script gets the pending remote to hand to someone else.
         if (!self->AddReceiver(args.cx(), interface, std::move(pipe.handle0), impl)) {
           return false;
         }
         JSObject* remote =
             self->Wrap(args.cx(), MojomEndpoint{interface->name, false, std::move(pipe.handle1)});
         // On failure the remote's handle has been closed with its endpoint, so the receiver just
         // added is dropped through its disconnect handler.
         if (!remote) {
           return false;
         }
         args.ReturnObject(remote);
         return true;
       })},
      {"bindRemote", 1,
       base::BindRepeating([](BridgeDocument* self, script::ScriptArguments& args) {
         JS::RootedValue value(args.cx(), args.args().get(0));
         std::optional<MojomEndpoint> endpoint = self->TakeAny(value, /*is_receiver=*/false);
         const Interface* interface =
             endpoint ? MojomDescriptors::Get().FindInterface(endpoint->interface_name) : nullptr;
         // Null both when no pending remote was found and when its interface is not described. In
         // the second case TakeAny has already removed the endpoint, so its pipe closes.
         if (!interface) {
           return args.ThrowTypeError("The value must be a pending remote not yet bound");
         }
         JSObject* remote = self->MakeRemote(args.cx(), interface, std::move(endpoint->pipe));
         if (!remote) {
           return false;
         }
         args.ReturnObject(remote);
         return true;
       })},
      {"bindReceiver", 2,
       base::BindRepeating([](BridgeDocument* self, script::ScriptArguments& args) {
         // Tested before the endpoint is taken: a call with a bad implementation leaves the
         // pending receiver in the table, and script can try again.
         if (!RequireImpl(args, 1)) {
           return false;
         }
         JS::RootedValue value(args.cx(), args.args().get(0));
         std::optional<MojomEndpoint> endpoint = self->TakeAny(value, /*is_receiver=*/true);
         const Interface* interface =
             endpoint ? MojomDescriptors::Get().FindInterface(endpoint->interface_name) : nullptr;
         if (!interface) {
           return args.ThrowTypeError("The value must be a pending receiver not yet bound");
         }
         JS::RootedValue impl(args.cx(), args.args()[1]);
         if (!self->AddReceiver(args.cx(), interface, std::move(endpoint->pipe), impl)) {
           return false;
         }
         args.args().rval().setUndefined();
         return true;
       })},
  };
  for (const Function& function : functions) {
    if (!context->DefineFunction(
            bridge, function.name, function.nargs,
            base::BindRepeating(
                [](base::WeakPtr<BridgeDocument> document, Body body,
                   script::ScriptArguments& args) {
                  JSObject* receiver = args.Receiver();
                  // A function pulled off the bridge and called alone, as in `const {newPipe} =
                  // mojoBridge; newPipe(name)`, throws here.
                  if (!receiver || JS::GetClass(receiver) != &kBridgeClass) {
                    return args.ThrowTypeError("Illegal invocation");
                  }
                  // Script from elsewhere may still hold the function after the document's data
                  // has gone. The bodies take a plain pointer, so this test has to come before
                  // Run.
                  if (!document) {
                    return args.ThrowTypeError("The document is gone");
                  }
                  return body.Run(document.get(), args);
                },
                document->GetWeakPtr(), function.body))) {
      return false;
    }
  }
  JS::RootedObject global(cx, context->global());
  JS::RootedValue value(cx, JS::ObjectValue(*bridge));
  // Defined last, so the page never sees a bridge with some functions missing. Script cannot
  // reassign or delete the property, and it is not enumerable.
  return JS_DefineProperty(cx, global, "mojoBridge", value, JSPROP_READONLY | JSPROP_PERMANENT);
}

}  // namespace content
