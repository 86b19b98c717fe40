#include "components/talvex_safe_browsing/content/renderer/interstitial_page_controller.h"

#include <jsapi.h>

#include "base/functional/bind.h"
#include "components/talvex_safe_browsing/core/common/mojom/interstitial_commands.mojom.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "renderer/frame/error_page_controllers.h"
#include "renderer/frame/render_frame.h"

namespace talvex_safe_browsing {
namespace {

using talvex_security_interstitials::mojom::InterstitialCommands;

// The controller objects: no interface object on the global, and a class
// of their own, so that a function called on another object (the
// platform's controller included) is refused.
constexpr JSClass kControllerClass = {"InterstitialPageController", 0};

const char kControllerKey = 0;

}  // namespace

// static
void InterstitialPageController::Install(content::RenderFrame* frame) {
  content::ErrorPageCommandObject::Install(
      frame, &kControllerKey, &kControllerClass, kGlobalName, content::kInterstitialCommandNames,
      base::BindRepeating([](content::RenderFrame* frame, int command) {
        // A fresh connection per command: nothing is kept, nothing answers.
        mojo::Remote<InterstitialCommands> commands;
        frame->GetBrowserInterface(commands.BindNewPipeAndPassReceiver());
        content::SendInterstitialCommand(commands.get(), command);
      }));
}

}  // namespace talvex_safe_browsing
