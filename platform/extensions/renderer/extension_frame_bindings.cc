/*
 * Joins the script side of the `redoze` object to the browser. When a suitable document's script
 * context is created, three native functions are defined and handed to the bindings script. They
 * convert script values to base::Values and go through the document's DocumentBindings, which owns
 * the dispatcher connection and the event receivers. Answers and events come back to that object,
 * are converted to script values, and run the kept function inside the context it came from. The
 * functions themselves live in the context's privates; the C++ maps only record which context
 * holds them.
 */
#include "extensions/renderer/extension_frame_bindings.h"

#include <jsapi.h>
#include <js/Array.h>
#include <js/ArrayBuffer.h>
#include <js/experimental/TypedData.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/supports_user_data.h"
#include "base/values.h"
#include "extensions/common/mojom/extension_function_dispatcher.mojom.h"
#include "mojo/public/cpp/bindings/receiver_set.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "renderer/bindings/script_context.h"
#include "extensions/renderer/extension_bindings_script.h"
#include "renderer/frame/platform_script.h"
#include "renderer/frame/render_frame.h"

namespace extensions {
namespace {

constexpr char kBindingsKey[] = "extensions::DocumentBindings";
// Prefixes of the private names that hold script functions: the callback of call 7 is kept as
// "extensions.reply.7". Distinct prefixes stop an event named "7" from colliding with it.
constexpr char kReplyPrefix[] = "extensions.reply.";
constexpr char kEventPrefix[] = "extensions.event.";
constexpr char kDisconnectedError[] = "The browser is not reachable.";


// Binary data (an ArrayBuffer or a view of one) as bytes; none otherwise.
std::optional<base::Value> BinaryToValue(JS::HandleValue value) {
  if (!value.isObject()) {
    return std::nullopt;
  }
  JSObject* object = &value.toObject();
  bool shared = false;
  // The data pointers taken below lead into memory that a garbage collection may move, so none may
  // happen until the bytes are copied.
  JS::AutoCheckCannotGC no_gc;
  const uint8_t* data = nullptr;
  size_t size = 0;
  if (JS::IsArrayBufferObject(object)) {
    data = JS::GetArrayBufferData(object, &shared, no_gc);
    size = JS::GetArrayBufferByteLength(object);
  } else if (JS_IsArrayBufferViewObject(object)) {
    data = static_cast<const uint8_t*>(JS_GetArrayBufferViewData(object, &shared, no_gc));
    // The view's own range, not its whole buffer: a Uint8Array over 4 bytes of a 16-byte buffer
    // gives 4 bytes.
    size = JS_GetArrayBufferViewByteLength(object);
  } else {
    return std::nullopt;
  }
  // Copies the bytes, so later writes by the script don't change the call. With a null data
  // pointer the size counts as 0, which gives an empty blob rather than none.
  return base::Value(base::Value::BlobStorage(data, data + (data ? size : 0)));
}

// A call's arguments (a script array): binary ones as bytes, the others as
// JSON-like data. None when `array` is no array.
std::optional<base::Value::List> ArgumentsToList(JSContext* cx, JS::HandleValue array) {
  bool is_array = false;
  // The engine can fail here as well as answer "no array". Both end as none with the exception
  // cleared, so that the caller can throw its own TypeError.
  if (!array.isObject() || !JS::IsArrayObject(cx, array, &is_array) || !is_array) {
    JS_ClearPendingException(cx);
    return std::nullopt;
  }
  JS::RootedObject object(cx, &array.toObject());
  uint32_t length = 0;
  if (!JS::GetArrayLength(cx, object, &length)) {
    JS_ClearPendingException(cx);
    return std::nullopt;
  }
  base::Value::List list;
  JS::RootedValue item(cx);
  for (uint32_t i = 0; i < length; ++i) {
    // Reading an element may run a getter, which can throw or change the array. The length was
    // read once, so elements added meanwhile are not visited.
    if (!JS_GetElement(cx, object, i, &item)) {
      JS_ClearPendingException(cx);
      return std::nullopt;
    }
    // Binary is tried first, because an ArrayBuffer is an object too and would otherwise go
    // through the JSON-like conversion.
    std::optional<base::Value> binary = BinaryToValue(item);
    list.Append(binary ? std::move(*binary) : script::ToBaseValue(cx, item));
  }
  return list;
}

// An answer's values as a script array; binary ones as ArrayBuffers.
bool ResultsToArray(JSContext* cx, const base::Value::List& results, JS::MutableHandleValue out) {
  JS::RootedObject array(cx, JS::NewArrayObject(cx, results.size()));
  if (!array) {
    return false;
  }
  JS::RootedValue item(cx);
  for (size_t i = 0; i < results.size(); ++i) {
    const base::Value& result = results[i];
    if (result.is_blob()) {
      // `buffer` is a bare pointer the collector doesn't know of, so nothing that allocates script
      // memory may come between its creation and item.setObject(), which roots it.
      JSObject* buffer = JS::NewArrayBuffer(cx, result.GetBlob().size());
      if (!buffer) {
        return false;
      }
      {
        bool shared = false;
        JS::AutoCheckCannotGC no_gc;
        uint8_t* data = JS::GetArrayBufferData(buffer, &shared, no_gc);
        std::copy(result.GetBlob().begin(), result.GetBlob().end(), data);
      }
      item.setObject(*buffer);
    } else if (!script::FromBaseValue(cx, result, &item)) {
      return false;
    }
    // Defined, not set: a setter a page put on Array.prototype never sees
    // the answer.
    if (!JS_DefineElement(cx, array, static_cast<uint32_t>(i), item, JSPROP_ENUMERATE)) {
      return false;
    }
  }
  out.setObject(*array);
  return true;
}

// The connections of one document and the callbacks still waiting.
class DocumentBindings : public base::SupportsUserData::Data, public mojom::EventListener {
 public:
  mojom::ExtensionFunctionDispatcher* Dispatcher(content::RenderFrame* frame) {
    if (!dispatcher_) {
      // Connects on first use; later calls of the document share the connection.
      frame->GetBrowserInterface(dispatcher_.BindNewPipeAndPassReceiver());
      // Unretained holds because `dispatcher_` is a member: once it is destroyed with this object,
      // its handler can no longer run.
      dispatcher_.set_disconnect_handler(
          base::BindOnce(&DocumentBindings::OnDisconnected, base::Unretained(this)));
    }
    return dispatcher_.get();
  }

  // Keeps the callback of a call; the id names it.
  int32_t Keep(script::ScriptContext* context, JS::HandleValue callback) {
    // Identifiers count up from 1 within a document, so answers may arrive in any order and still
    // find their own callback.
    const int32_t id = next_id_++;
    context->SetPrivate(kReplyPrefix + base::NumberToString(id), callback);
    pending_[id] = context;
    return id;
  }

  // Runs (and drops) the callback `id` with (ok, results, error).
  void Reply(int32_t id, bool ok, const base::Value::List& results, const std::string& error) {
    // An identifier no longer waiting is ignored, so a callback runs at most once.
    auto it = pending_.find(id);
    if (it == pending_.end()) {
      return;
    }
    script::ScriptContext* context = it->second;
    // Removed before the callback runs, because the callback may make new calls that add to
    // `pending_`. The context is read out first, as erasing invalidates `it`.
    pending_.erase(it);
    JSContext* cx = context->cx();
    script::ContextScope scope(context);
    const std::string key = kReplyPrefix + base::NumberToString(id);
    JS::RootedValue callback(cx);
    if (!context->GetPrivate(key, &callback) || !callback.isObject()) {
      return;
    }
    JS::RootedValue none(cx, JS::UndefinedValue());
    // Clears the private slot so the context doesn't hold the function after its one use; the
    // rooted local `callback` keeps it alive for the call.
    context->SetPrivate(key, none);
    JS::RootedValueArray<3> argv(cx);
    // The script's callback receives three values: for a call that gave "dark" they are true,
    // ["dark"] and the error text.
    argv[0].setBoolean(ok);
    if (!ResultsToArray(cx, results, argv[1]) ||
        !script::FromBaseValue(cx, base::Value(error), argv[2])) {
      return;
    }
    JS::RootedValue ignored(cx);
    context->Call(callback, none, argv, &ignored);
  }

  // Registers the document's one listener of `event_name` with the
  // browser; `dispatch` hears every event.
  void Listen(content::RenderFrame* frame, script::ScriptContext* context,
              const std::string& event_name, JS::HandleValue dispatch) {
    // The first `dispatch` for a name stays; a repeated request opens no second connection, so an
    // event isn't delivered twice.
    if (listening_.contains(event_name)) {
      return;
    }
    listening_[event_name] = context;
    context->SetPrivate(kEventPrefix + event_name, dispatch);
    mojo::PendingRemote<mojom::EventListener> remote;
    // The event name is stored beside the receiver as its context, which is how OnEvent knows on
    // which connection a message came.
    receivers_.Add(this, remote.InitWithNewPipeAndPassReceiver(), event_name);
    Dispatcher(frame)->AddEventListener(event_name, std::move(remote));
  }

  // mojom::EventListener:
  void OnEvent(const std::string& event_name, base::Value::List arguments) override {
    // The name in the message must equal the one its connection was opened for; an event sent
    // under another name is dropped.
    auto it = listening_.find(receivers_.current_context());
    if (it == listening_.end() || it->first != event_name) {
      return;
    }
    script::ScriptContext* context = it->second;
    JSContext* cx = context->cx();
    script::ContextScope scope(context);
    JS::RootedValue dispatch(cx);
    if (!context->GetPrivate(kEventPrefix + event_name, &dispatch) || !dispatch.isObject()) {
      return;
    }
    // The whole list is passed as one argument: an event with values 1 and 2 calls dispatch([1,
    // 2]), and spreading them is left to the script.
    JS::RootedValueArray<1> argv(cx);
    if (!script::FromBaseValue(cx, base::Value(std::move(arguments)), argv[0])) {
      return;
    }
    JS::RootedValue none(cx, JS::UndefinedValue());
    JS::RootedValue ignored(cx);
    context->Call(dispatch, none, argv, &ignored);
  }

 private:
  void OnDisconnected() {
    // Calls still waiting will get no answer from a closed connection, so they are failed here.
    // The identifiers are copied first because Reply() erases from `pending_` and its callbacks
    // may add to it, which would upset a loop over the map itself.
    std::vector<int32_t> waiting;
    for (const auto& [id, context] : pending_) {
      waiting.push_back(id);
    }
    for (int32_t id : waiting) {
      Reply(id, false, base::Value::List(), kDisconnectedError);
    }
  }

  mojo::Remote<mojom::ExtensionFunctionDispatcher> dispatcher_;
  mojo::ReceiverSet<mojom::EventListener, std::string> receivers_;
  // Waiting calls by identifier, each with the context whose privates hold its callback.
  std::map<int32_t, script::ScriptContext*> pending_;
  std::map<std::string, script::ScriptContext*> listening_;
  int32_t next_id_ = 1;
};

DocumentBindings& BindingsOf(content::RenderFrame* frame) {
  return frame->GetOrCreateDocumentData<DocumentBindings>(kBindingsKey);
}

bool Describe(content::RenderFrame* frame, script::ScriptArguments& args) {
  std::optional<std::string> name = args.DomStringAt(0);
  if (!name) {
    return false;
  }
  bool exists = false;
  std::vector<std::string> functions;
  std::vector<std::string> events;
  // The call waits for the browser's answer, since its out-parameters are read at once. A failed
  // call and an unknown namespace look the same to the script: both give null.
  if (!BindingsOf(frame).Dispatcher(frame)->DescribeNamespace(*name, &exists, &functions,
                                                                &events) ||
      !exists) {
    args.Return(JS::HandleValue(JS::NullHandleValue));
    return true;
  }
  base::Value::List function_list;
  for (std::string& function : functions) {
    function_list.Append(std::move(function));
  }
  base::Value::List event_list;
  for (std::string& event : events) {
    event_list.Append(std::move(event));
  }
  base::Value::Dict description;
  description.Set("functions", std::move(function_list));
  description.Set("events", std::move(event_list));
  return args.ReturnValue(base::Value(std::move(description))) ||
         args.ThrowTypeError("Out of memory.");
}

bool Request(content::RenderFrame* frame, script::ScriptArguments& args) {
  // The callback must be an object, because Reply() skips anything else and the answer would be
  // lost.
  if (args.size() < 3 || !args.args()[2].isObject()) {
    return args.ThrowTypeError("A function name, its arguments and a callback are needed.");
  }
  std::optional<std::string> name = args.DomStringAt(0);
  if (!name) {
    return false;
  }
  // Converted before Keep(), so a bad argument list leaves no callback waiting for a request that
  // was never sent.
  std::optional<base::Value::List> arguments = ArgumentsToList(args.cx(), args.args()[1]);
  if (!arguments) {
    return args.ThrowTypeError("The arguments must be a list.");
  }
  DocumentBindings& bindings = BindingsOf(frame);
  const int32_t id = bindings.Keep(args.context(), args.args()[2]);
  auto params = mojom::RequestParams::New();
  params->name = *name;
  params->arguments = std::move(*arguments);
  params->request_id = id;
  // The answer may come after the document is gone. The weak pointer then is null and the answer
  // is dropped; otherwise the bindings are looked up afresh rather than captured.
  bindings.Dispatcher(frame)->Request(
      std::move(params),
      base::BindOnce(
          [](base::WeakPtr<content::RenderFrame> frame, int32_t id, bool success,
             base::Value::List response, const std::string& error) {
            if (frame) {
              BindingsOf(frame.get()).Reply(id, success, response, error);
            }
          },
          frame->GetDocumentWeakPtr(), id));
  return true;
}

bool Listen(content::RenderFrame* frame, script::ScriptArguments& args) {
  if (args.size() < 2 || !args.args()[1].isObject()) {
    return args.ThrowTypeError("An event name and a listener are needed.");
  }
  std::optional<std::string> name = args.DomStringAt(0);
  if (!name) {
    return false;
  }
  BindingsOf(frame).Listen(frame, args.context(), *name, args.args()[1]);
  return true;
}

}  // namespace

ExtensionFrameBindings::ExtensionFrameBindings(content::RenderFrame* render_frame)
    : content::RenderFrameObserver(render_frame) {}

ExtensionFrameBindings::~ExtensionFrameBindings() = default;

// static
bool ExtensionFrameBindings::HasBindings(const GURL& url) {
  // Compares the scheme alone, so a web page over https gets no bindings whatever its host or
  // path.
  return url.SchemeIs("redoze-extension") || url.SchemeIs("redoze");
}

void ExtensionFrameBindings::OnDestruct() {
  delete this;
}

void ExtensionFrameBindings::DidCreateScriptContext(script::ScriptContext* context,
                                                    int32_t world_id) {
  // World 0 is the page's own; contexts of other worlds in the same document get nothing.
  if (world_id != 0 || !HasBindings(render_frame()->document_url())) {
    return;
  }
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  // The natives are passed to the bindings script as an argument and not set on the global here.
  // Creation can fail and give null, which is tested before the first function is defined on it.
  JS::RootedObject natives(cx, JS_NewPlainObject(cx));
  content::RenderFrame* frame = render_frame();
  if (!natives ||
      !context->DefineFunction(natives, "describe", 1, base::BindRepeating(&Describe, frame)) ||
      !context->DefineFunction(natives, "request", 3, base::BindRepeating(&Request, frame)) ||
      !context->DefineFunction(natives, "listen", 2, base::BindRepeating(&Listen, frame))) {
    LOG(ERROR) << "ExtensionFrameBindings: the natives could not be made";
    return;
  }
  JS::RootedValue ignored(cx);
  if (!content::RunPlatformScript(context, kExtensionBindingsScript, "redoze-extension-bindings",
                                  natives, &ignored)) {
    LOG(ERROR) << "ExtensionFrameBindings: the bindings did not install";
  }
}

}  // namespace extensions
