/*
 * Gives error pages script objects whose functions turn a button click into a numbered command to
 * the browser. Install() keeps a C++ owner in the document's user data and puts a script object on
 * the main world's global; the two are joined only by a weak pointer held in each function. A call
 * checks its receiver's class, then goes through Send() to the sender callback, which opens a
 * connection and calls the matching method. The position of a name in the installed list is the
 * command number, so names and senders must agree on order.
 */
#include "renderer/frame/error_page_controllers.h"

#include <jsapi.h>
#include <js/Object.h>

#include <memory>
#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "content/common/interstitial_commands.mojom.h"
#include "content/common/net_error_page.mojom.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "renderer/bindings/script_context.h"
#include "renderer/frame/render_frame.h"

namespace content {
namespace {

// Classes of their own, with no interface object on the global: a function
// called on another object (the embedder's controller included) is refused.
constexpr JSClass kCertificateControllerClass = {"CertificateErrorPageController", 0};
constexpr JSClass kNetErrorControllerClass = {"NetErrorPageController", 0};

// Only the addresses of these two serve, as user data keys; being distinct, they keep one
// controller's installation from replacing the other's.
const char kCertificateControllerKey = 0;
const char kNetErrorControllerKey = 0;

// Index 0 here is the command 0 that SendNetErrorCommand() tests for; a new name needs a branch
// there too, or its click sends nothing.
constexpr const char* kNetErrorFunctionNames[] = {"reloadButtonClick"};

void SendPlatformInterstitialCommand(RenderFrame* frame, int command) {
  // A fresh connection per command: nothing is kept, nothing answers.
  mojo::Remote<security_interstitials::mojom::InterstitialCommands> commands;
  frame->GetBrowserInterface(commands.BindNewPipeAndPassReceiver());
  SendInterstitialCommand(commands.get(), command);
}

void SendNetErrorCommand(RenderFrame* frame, int command) {
  mojo::Remote<mojom::NetErrorPageCommands> commands;
  frame->GetBrowserInterface(commands.BindNewPipeAndPassReceiver());
  if (command == 0) {
    commands->ReloadButtonClick();
  }
}

}  // namespace

ErrorPageCommandObject::ErrorPageCommandObject(RenderFrame* frame, Sender sender)
    : frame_(frame), sender_(std::move(sender)) {}

ErrorPageCommandObject::~ErrorPageCommandObject() = default;

// static
bool ErrorPageCommandObject::Install(RenderFrame* frame, const void* key, const JSClass* js_class,
                                     const char* global_name,
                                     std::span<const char* const> function_names, Sender sender) {
  script::ScriptContext* context = frame->MainWorldContext();
  if (!context || !frame->document()) {
    return false;
  }
  // A new object: the one it replaces (and its functions) goes quiet.
  std::unique_ptr<ErrorPageCommandObject> owned(new ErrorPageCommandObject(frame, std::move(sender)));
  // Taken before the move below, which leaves `owned` null.
  base::WeakPtr<ErrorPageCommandObject> weak = owned->weak_factory_.GetWeakPtr();
  frame->document_user_data().SetUserData(key, std::move(owned));

  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  // Rooted, since defining functions can allocate and a collection may move or free an unrooted
  // object.
  JS::RootedObject object(cx, JS_NewObject(cx, js_class));
  if (!object) {
    JS_ClearPendingException(cx);
    return false;
  }
  for (size_t command = 0; command < function_names.size(); ++command) {
    const bool defined = context->DefineFunction(
        object, function_names[command], 0,
        base::BindRepeating(
            [](base::WeakPtr<ErrorPageCommandObject> owner, const JSClass* js_class, int command,
               script::ScriptArguments& args) {
              JSObject* receiver = args.Receiver();
              // Classes are compared by address, so an object of a same-named class is still
              // refused.
              if (!receiver || JS::GetClass(receiver) != js_class) {
                return args.ThrowTypeError("Illegal invocation");
              }
              // Null once the document's data has dropped the owner; the call then just returns
              // undefined.
              if (owner) {
                owner->Send(command);
              }
              args.args().rval().setUndefined();
              return true;
            },
            weak, js_class, static_cast<int>(command)));
    // The exception is cleared so that it does not surface in whatever script runs next in this
    // context.
    if (!defined) {
      JS_ClearPendingException(cx);
      return false;
    }
  }
  JS::RootedObject global(cx, context->global());
  JS::RootedValue value(cx, JS::ObjectValue(*object));
  // Done last, so the page finds the object only with all its functions on it.
  if (!JS_DefineProperty(cx, global, global_name, value, JSPROP_ENUMERATE)) {
    JS_ClearPendingException(cx);
    LOG(ERROR) << "ErrorPageCommandObject: " << global_name << " not installed";
    return false;
  }
  return true;
}

void ErrorPageCommandObject::Send(int command) {
  sender_.Run(frame_, command);
}

void InstallCertificateErrorPageController(RenderFrame* frame) {
  ErrorPageCommandObject::Install(frame, &kCertificateControllerKey, &kCertificateControllerClass,
                                  kCertificateErrorPageControllerName, kInterstitialCommandNames,
                                  base::BindRepeating(&SendPlatformInterstitialCommand));
}

void InstallNetErrorPageController(RenderFrame* frame) {
  ErrorPageCommandObject::Install(frame, &kNetErrorControllerKey, &kNetErrorControllerClass,
                                  kNetErrorPageControllerName, kNetErrorFunctionNames,
                                  base::BindRepeating(&SendNetErrorCommand));
}

}  // namespace content
