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

#include "base/sequence_checker.h"
#include "components/talvex_safe_browsing/core/common/mojom/interstitial_commands.mojom.h"
#include "content/public/browser/web_contents_user_data.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/receiver_set.h"

namespace content {
class RenderFrameHost;
}

namespace talvex_safe_browsing {

class InterstitialCommandsHost
    : public talvex_security_interstitials::mojom::InterstitialCommands,
      public content::WebContentsUserData<InterstitialCommandsHost> {
 public:
  ~InterstitialCommandsHost() override;

  // Binds `receiver` for `frame`: dropped (its pipe closes) when the
  // frame's tab has no interstitial helper.
  static void BindInterstitialCommands(
      mojo::PendingReceiver<talvex_security_interstitials::mojom::InterstitialCommands> receiver,
      content::RenderFrameHost* frame);

  size_t receiver_count_for_testing() const { return receivers_.size(); }

  // talvex_security_interstitials::mojom::InterstitialCommands:
  void DontProceed() override { Forward(0); }
  void Proceed() override { Forward(1); }
  void ShowMoreSection() override { Forward(2); }
  void OpenHelpCenter() override { Forward(3); }
  void OpenDiagnostic() override { Forward(4); }
  void Reload() override { Forward(5); }
  void OpenDateSettings() override { Forward(6); }
  void OpenLogin() override { Forward(7); }
  void DoReport() override { Forward(8); }
  void DontReport() override { Forward(9); }
  void OpenReportingPrivacy() override { Forward(10); }
  void OpenWhitepaper() override { Forward(11); }
  void ReportPhishingError() override { Forward(12); }
  void OpenEnhancedProtectionSettings() override { Forward(13); }

  WEB_CONTENTS_USER_DATA_KEY_DECL();

 private:
  friend class content::WebContentsUserData<InterstitialCommandsHost>;
  explicit InterstitialCommandsHost(content::WebContents* web_contents);

  // The frame a receiver was bound for, by (process id, routing id): found
  // again at each message, never kept as a pointer.
  using FrameId = std::pair<int, int>;

  void Forward(int command);

  mojo::ReceiverSet<talvex_security_interstitials::mojom::InterstitialCommands, FrameId>
      receivers_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_INTERSTITIAL_COMMANDS_HOST_H_
