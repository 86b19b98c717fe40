// Where a warning page's script object sends its commands: the receivers of
// an interface of the fourteen interstitial commands for one tab, each
// remembering the frame it was bound for. A command goes to the tab's
// SecurityInterstitialTabHelper as that frame's, so only the frame that
// shows the warning page commands it; messages of a frame that went are
// ignored and its receiver dropped.
//
// InterstitialCommandsHostBase serves any such interface (the platform's
// "security_interstitials.mojom.InterstitialCommands", an embedder's own);
// SecurityInterstitialCommandsHost is the platform's. Per-tab user data,
// made by the first binding; UI thread.
#ifndef COMPONENTS_SECURITY_INTERSTITIALS_CONTENT_SECURITY_INTERSTITIAL_COMMANDS_HOST_H_
#define COMPONENTS_SECURITY_INTERSTITIALS_CONTENT_SECURITY_INTERSTITIAL_COMMANDS_HOST_H_

#include <cstddef>
#include <utility>

#include "base/sequence_checker.h"
#include "content/common/interstitial_commands.mojom.h"
#include "content/public/browser/web_contents_user_data.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/receiver_set.h"

namespace content {
class RenderFrameHost;
class WebContents;
}  // namespace content

namespace security_interstitials {

// Hands command `command` from the frame (`process_id`, `frame_tree_node_id`)
// to `tab`'s interstitial helper; false when that frame is gone or is not
// `tab`'s (its receiver should go).
bool ForwardInterstitialCommand(content::WebContents* tab, int process_id, int frame_tree_node_id,
                                int command);
// Whether `frame`'s tab can show warning pages (it has the helper); that
// tab, or null.
content::WebContents* TabShowingInterstitialsOf(content::RenderFrameHost* frame);
int ProcessIdOf(content::RenderFrameHost* frame);
int FrameTreeNodeIdOf(content::RenderFrameHost* frame);

template <typename Interface>
class InterstitialCommandsHostBase : public Interface {
 public:
  size_t receiver_count_for_testing() const { return receivers_.size(); }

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

 protected:
  explicit InterstitialCommandsHostBase(content::WebContents* tab) : tab_(tab) {}
  ~InterstitialCommandsHostBase() override = default;

  // Binds `receiver` for `frame` into the host of `frame`'s tab, made by
  // `Host::CreateForWebContents` on first use; dropped (its pipe closes)
  // when the tab cannot show warning pages.
  template <typename Host>
  static void Bind(mojo::PendingReceiver<Interface> receiver, content::RenderFrameHost* frame) {
    content::WebContents* tab = TabShowingInterstitialsOf(frame);
    if (!tab) {
      return;
    }
    Host::CreateForWebContents(tab);
    Host* host = Host::FromWebContents(tab);
    host->receivers_.Add(host, std::move(receiver),
                         FrameId(ProcessIdOf(frame), FrameTreeNodeIdOf(frame)));
  }

 private:
  // The frame a receiver was bound for, by (process id, frame tree node
  // id): found again at each message, never kept as a pointer.
  using FrameId = std::pair<int, int>;

  void Forward(int command) {
    DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
    const FrameId frame = receivers_.current_context();
    if (!ForwardInterstitialCommand(tab_, frame.first, frame.second, command)) {
      receivers_.Remove(receivers_.current_receiver());
    }
  }

  content::WebContents* const tab_;
  mojo::ReceiverSet<Interface, FrameId> receivers_;
  SEQUENCE_CHECKER(sequence_checker_);
};

class SecurityInterstitialCommandsHost
    : public InterstitialCommandsHostBase<mojom::InterstitialCommands>,
      public content::WebContentsUserData<SecurityInterstitialCommandsHost> {
 public:
  ~SecurityInterstitialCommandsHost() override;

  static void BindInterstitialCommands(mojo::PendingReceiver<mojom::InterstitialCommands> receiver,
                                       content::RenderFrameHost* frame) {
    Bind<SecurityInterstitialCommandsHost>(std::move(receiver), frame);
  }

  WEB_CONTENTS_USER_DATA_KEY_DECL();

 private:
  friend class content::WebContentsUserData<SecurityInterstitialCommandsHost>;
  explicit SecurityInterstitialCommandsHost(content::WebContents* web_contents);
};

}  // namespace security_interstitials

#endif  // COMPONENTS_SECURITY_INTERSTITIALS_CONTENT_SECURITY_INTERSTITIAL_COMMANDS_HOST_H_
