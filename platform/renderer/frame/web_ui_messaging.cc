/*
 * Lets an internal page's script and its browser side call each other for the life of one
 * document. InstallWebUIMessaging gives the document's user data an object that owns both pipe
 * ends, and passes the platform script a native `send` bound to it. Send checks the name and
 * converts the values before it opens the pipes, so the connection starts with the first message
 * that passes. From then on the browser can call back through CallJavascriptFunction, which finds
 * the function by its dotted path from the global object. The native function holds a weak
 * pointer, so a call made after the document's data is gone throws.
 */
#include "renderer/frame/web_ui_messaging.h"

#include <jsapi.h>
#include <js/Array.h>

#include <memory>
#include <string>
#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/memory/weak_ptr.h"
#include "base/strings/string_split.h"
#include "base/supports_user_data.h"
#include "base/values.h"
#include "content/common/web_ui.mojom.h"
#include "content/public/common/web_ui_message_limits.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "renderer/bindings/script_context.h"
#include "renderer/frame/platform_script.h"
#include "renderer/frame/platform_scripts.h"
#include "renderer/frame/render_frame.h"

namespace content {
namespace {

constexpr char kMessagingKey[] = "content.WebUIMessaging";

// One document's connection: its messages out, the browser's calls in.
class WebUIMessaging : public base::SupportsUserData::Data, public mojom::WebUIPage {
 public:
  WebUIMessaging(RenderFrame* frame, script::ScriptContext* context)
      : frame_(frame), context_(context) {}

  base::WeakPtr<WebUIMessaging> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }

  // redoze.send(message, args): false with an exception pending.
  bool Send(script::ScriptArguments& args) {
    JSContext* cx = args.cx();
    if (!args.args().get(0).isString()) {
      return args.ThrowTypeError("The message name must be a string");
    }
    std::optional<std::string> converted = args.DomStringAt(0);
    if (!converted) {
      return false;
    }
    const std::string& message = *converted;
    if (!IsValidWebUIMessageName(message)) {
      return args.ThrowTypeError("The message name must be 1 to " +
                                 std::to_string(kMaxWebUIMessageNameLength) +
                                 " characters of letters, digits and _ . : -");
    }
    base::Value::List arguments;
    JS::RootedValue values(cx, args.args().get(1));
    if (!values.isUndefined()) {
      bool is_array = false;
      if (!values.isObject() || !JS::IsArrayObject(cx, values, &is_array) || !is_array) {
        // The array test can itself fail with an exception pending. It is cleared here so that the
        // page gets the TypeError below and not two errors at once.
        JS_ClearPendingException(cx);
        return args.ThrowTypeError("The message's values must be an array");
      }
      // Reading the values may run the page's getters. A value past a
      // limit is refused whole: the handler never sees a value cut short.
      // (The list itself is one level: its items may nest as deep as the
      // browser takes.)
      script::ValueConversionLimits limits;
      limits.max_depth = static_cast<int>(kMaxWebUIMessageDepth) + 1;
      limits.max_bytes = kMaxWebUIMessageArgumentsBytes;
      base::expected<base::Value, script::ValueConversionError> converted =
          script::ToBaseValueWithin(cx, values, limits);
      if (!converted.has_value()) {
        if (converted.error() == script::ValueConversionError::kException) {
          // A getter of the page's threw during the conversion. Its own exception is still pending
          // and goes to the caller unchanged.
          return false;
        }
        return args.ThrowTypeError(
            "The message's values cannot be sent: they are " +
            std::string(script::ValueConversionErrorText(converted.error())));
      }
      if (!converted->is_list()) {
        return args.ThrowTypeError("The message's values cannot be sent");
      }
      arguments = std::move(converted->GetList());
    }
    if (!WebUIMessageArgumentsFit(arguments)) {
      return args.ThrowTypeError("The message's values are too large or too deeply nested");
    }
    // Comes after the checks, so a refused message neither opens the connection nor reaches the
    // browser.
    EnsureConnected();
    host_->Send(message, std::move(arguments));
    args.args().rval().setUndefined();
    return true;
  }

  // mojom::WebUIPage:
  void CallJavascriptFunction(const std::string& function_path,
                              base::Value::List arguments) override {
    // ReportBadMessage also resets the receiver, so a malformed path ends the browser's calls into
    // this document. It is checked before the context is entered, and no page code runs.
    if (!IsValidWebUIFunctionPath(function_path)) {
      page_receiver_.ReportBadMessage("Not a page function path");
      return;
    }
    JSContext* cx = context_->cx();
    // The call comes from a message pipe and not from script, so it needs its own entry into the
    // context. Finish is told whether Call left an exception pending.
    script::EntryScope entry(context_);
    bool ok = Call(cx, function_path, arguments);
    (void)entry.Finish(ok);
  }

 private:
  // Looks the function up name by name from the global object and calls
  // it with its holder as `this`; a path that leads to no function is
  // written to the console.
  bool Call(JSContext* cx, const std::string& function_path, const base::Value::List& arguments) {
    JS::RootedValue holder(cx, JS::ObjectValue(*context_->global()));
    JS::RootedValue current(cx, holder);
    // For `a.b.f` the rounds read `a` off the global, `b` off `a` and `f` off `b`. The holder
    // trails one step behind, so it ends as `b`, the `this` of the call. A step through a
    // non-object ends the walk with undefined, which the callable test then refuses. Each read may
    // run a getter and throw.
    for (const std::string& name : base::SplitString(function_path, ".", base::KEEP_WHITESPACE,
                                                     base::SPLIT_WANT_ALL)) {
      if (!current.isObject()) {
        current.setUndefined();
        break;
      }
      holder.set(current);
      JS::RootedObject object(cx, &holder.toObject());
      if (!JS_GetProperty(cx, object, name.c_str(), &current)) {
        return false;
      }
    }
    if (!current.isObject() || !JS::IsCallable(&current.toObject())) {
      return script::ThrowError(cx, JSEXN_TYPEERR,
                                "The browser called " + function_path + ", which is no function");
    }
    JS::RootedValueVector values(cx);
    JS::RootedValue value(cx);
    for (const base::Value& argument : arguments) {
      if (!script::FromBaseValue(cx, argument, &value) || !values.append(value)) {
        return false;
      }
    }
    JS::RootedObject receiver(cx, &holder.toObject());
    JS::RootedValue result(cx);
    return JS_CallFunctionValue(cx, receiver, current, values, &result);
  }

  void EnsureConnected() {
    // The remote stays bound after a disconnect and nothing here resets it, so a document connects
    // once at most.
    if (host_.is_bound()) {
      return;
    }
    // SetPage is the first message on the new pipe. Messages on one pipe keep their order, so the
    // browser has the page's remote before it reads what Send posts next.
    frame_->GetBrowserInterface(host_.BindNewPipeAndPassReceiver());
    host_->SetPage(page_receiver_.BindNewPipeAndPassRemote());
  }

  // Both pointers are borrowed. The object sits in the frame's document user data and has to go
  // before either of them does.
  RenderFrame* const frame_;
  script::ScriptContext* const context_;
  mojo::Remote<mojom::WebUIHost> host_;
  mojo::Receiver<mojom::WebUIPage> page_receiver_{this};
  // Declared last so that it is destroyed first: the weak pointers turn null before the other
  // members go.
  base::WeakPtrFactory<WebUIMessaging> weak_factory_{this};
};

}  // namespace

bool InstallWebUIMessaging(RenderFrame* frame, script::ScriptContext* context) {
  auto owned = std::make_unique<WebUIMessaging>(frame, context);
  // Taken before ownership moves to the document. Storing under the same key replaces, and so
  // destroys, the object of an earlier installation.
  base::WeakPtr<WebUIMessaging> messaging = owned->GetWeakPtr();
  frame->document_user_data().SetUserData(kMessagingKey, std::move(owned));

  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  JS::RootedObject natives(cx, JS_NewPlainObject(cx));
  if (!natives ||
      !context->DefineFunction(natives, "send", 2,
                               base::BindRepeating(
                                   [](base::WeakPtr<WebUIMessaging> messaging,
                                      script::ScriptArguments& args) {
                                     if (!messaging) {
                                       return args.ThrowTypeError("The document is gone");
                                     }
                                     return messaging->Send(args);
                                   },
                                   messaging))) {
    // Failure is told by the return value alone, so no exception may stay pending on the engine's
    // context.
    JS_ClearPendingException(cx);
    return false;
  }
  return RunPlatformScript(context, platform_scripts::kWebUIScript, "web_ui", natives);
}

}  // namespace content
