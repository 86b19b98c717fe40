// Where a warning page's script sends its commands: the receivers of
// "talvex_security_interstitials.mojom.InterstitialCommands" of one tab,
// each remembering the frame it was bound for. A command goes to the tab's
// interstitial helper as that frame's, so only the frame that shows the
// warning page commands it; messages of a frame that went are ignored and
// its receiver dropped.
//
// Per-tab user data, made by the first binding; UI thread.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_INTERSTITIAL_COMMANDS_HOST_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_INTERSTITIAL_COMMANDS_HOST_H_

#include <utility>

#include "components/security_interstitials/content/security_interstitial_commands_host.h"
#include "components/talvex_safe_browsing/core/common/mojom/interstitial_commands.mojom.h"
#include "content/public/browser/web_contents_user_data.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"

namespace content {
class RenderFrameHost;
}

namespace talvex_safe_browsing {

class InterstitialCommandsHost
    : public security_interstitials::InterstitialCommandsHostBase<
          talvex_security_interstitials::mojom::InterstitialCommands>,
      public content::WebContentsUserData<InterstitialCommandsHost> {
 public:
  ~InterstitialCommandsHost() override;

  // Binds `receiver` for `frame`: dropped (its pipe closes) when the
  // frame's tab has no interstitial helper.
  static void BindInterstitialCommands(
      mojo::PendingReceiver<talvex_security_interstitials::mojom::InterstitialCommands> receiver,
      content::RenderFrameHost* frame) {
    Bind<InterstitialCommandsHost>(std::move(receiver), frame);
  }

  WEB_CONTENTS_USER_DATA_KEY_DECL();

 private:
  friend class content::WebContentsUserData<InterstitialCommandsHost>;
  explicit InterstitialCommandsHost(content::WebContents* web_contents);
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_INTERSTITIAL_COMMANDS_HOST_H_
