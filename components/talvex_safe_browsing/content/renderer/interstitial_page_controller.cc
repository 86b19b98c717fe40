#include "components/talvex_safe_browsing/content/renderer/interstitial_page_controller.h"

#include <jsapi.h>
#include <js/Object.h>

#include <memory>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "components/talvex_safe_browsing/core/common/mojom/interstitial_commands.mojom.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "renderer/bindings/script_context.h"
#include "renderer/frame/render_frame.h"

namespace talvex_safe_browsing {
namespace {

using talvex_security_interstitials::mojom::InterstitialCommands;

// The controller objects: no interface object on the global, and a class
// of their own, so that a function called on another object is refused.
constexpr JSClass kControllerClass = {"InterstitialPageController", 0};

constexpr char kControllerKey[] = "talvex_safe_browsing.InterstitialPageController";

// In command-number order: the function at index n sends command n.
constexpr const char* kFunctionNames[] = {
    "dontProceed",    "proceed",         "showMoreSection",      "openHelpCenter",
    "openDiagnostic", "reload",          "openDateSettings",     "openLogin",
    "doReport",       "dontReport",      "openReportingPrivacy", "openWhitepaper",
    "reportPhishingError", "openEnhancedProtectionSettings"};
static_assert(std::size(kFunctionNames) == 14);

void Send(InterstitialCommands* commands, int command) {
  switch (command) {
    case 0: commands->DontProceed(); return;
    case 1: commands->Proceed(); return;
    case 2: commands->ShowMoreSection(); return;
    case 3: commands->OpenHelpCenter(); return;
    case 4: commands->OpenDiagnostic(); return;
    case 5: commands->Reload(); return;
    case 6: commands->OpenDateSettings(); return;
    case 7: commands->OpenLogin(); return;
    case 8: commands->DoReport(); return;
    case 9: commands->DontReport(); return;
    case 10: commands->OpenReportingPrivacy(); return;
    case 11: commands->OpenWhitepaper(); return;
    case 12: commands->ReportPhishingError(); return;
    case 13: commands->OpenEnhancedProtectionSettings(); return;
  }
}

}  // namespace

InterstitialPageController::InterstitialPageController(content::RenderFrame* frame)
    : frame_(frame) {}

InterstitialPageController::~InterstitialPageController() = default;

// static
void InterstitialPageController::Install(content::RenderFrame* frame) {
  script::ScriptContext* context = frame->MainWorldContext();
  if (!context || !frame->document()) {
    return;
  }
  // A new controller: the one it replaces (and its functions) goes quiet.
  std::unique_ptr<InterstitialPageController> owned(new InterstitialPageController(frame));
  InterstitialPageController* controller = owned.get();
  frame->document_user_data().SetUserData(kControllerKey, std::move(owned));

  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  JS::RootedObject object(cx, JS_NewObject(cx, &kControllerClass));
  if (!object) {
    JS_ClearPendingException(cx);
    return;
  }
  for (int command = 0; command < static_cast<int>(std::size(kFunctionNames)); ++command) {
    const bool defined = context->DefineFunction(
        object, kFunctionNames[command], 0,
        base::BindRepeating(
            [](base::WeakPtr<InterstitialPageController> controller, int command,
               script::ScriptArguments& args) {
              JSObject* receiver = args.Receiver();
              if (!receiver || JS::GetClass(receiver) != &kControllerClass) {
                return args.ThrowTypeError("Illegal invocation");
              }
              if (controller) {
                controller->SendCommand(command);
              }
              args.args().rval().setUndefined();
              return true;
            },
            controller->weak_factory_.GetWeakPtr(), command));
    if (!defined) {
      JS_ClearPendingException(cx);
      return;
    }
  }
  JS::RootedObject global(cx, context->global());
  JS::RootedValue value(cx, JS::ObjectValue(*object));
  if (!JS_DefineProperty(cx, global, kGlobalName, value, JSPROP_ENUMERATE)) {
    JS_ClearPendingException(cx);
    LOG(ERROR) << "InterstitialPageController: not installed";
  }
}

void InterstitialPageController::SendCommand(int command) {
  // A fresh connection per command: nothing is kept, nothing answers.
  mojo::Remote<InterstitialCommands> commands;
  frame_->GetBrowserInterface(commands.BindNewPipeAndPassReceiver());
  Send(commands.get(), command);
}

}  // namespace talvex_safe_browsing
