#include "components/talvex_safe_browsing/content/browser/interstitial_commands_host.h"

#include <string>

#include "base/strings/string_number_conversions.h"
#include "components/security_interstitials/content/security_interstitial_tab_helper.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"

namespace talvex_safe_browsing {

InterstitialCommandsHost::InterstitialCommandsHost(content::WebContents* web_contents)
    : content::WebContentsUserData<InterstitialCommandsHost>(*web_contents) {}

InterstitialCommandsHost::~InterstitialCommandsHost() = default;

// static
void InterstitialCommandsHost::BindInterstitialCommands(
    mojo::PendingReceiver<talvex_security_interstitials::mojom::InterstitialCommands> receiver,
    content::RenderFrameHost* frame) {
  content::WebContents* web_contents =
      frame ? content::WebContents::FromRenderFrameHost(frame) : nullptr;
  if (!web_contents ||
      !security_interstitials::SecurityInterstitialTabHelper::FromWebContents(web_contents)) {
    return;  // The pipe closes: this tab shows no warning pages.
  }
  CreateForWebContents(web_contents);
  InterstitialCommandsHost* host = FromWebContents(web_contents);
  host->receivers_.Add(host, std::move(receiver),
                       FrameId(frame->GetProcessId(), frame->GetFrameTreeNodeId()));
}

void InterstitialCommandsHost::Forward(int command) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const FrameId frame_id = receivers_.current_context();
  content::RenderFrameHost* frame = content::RenderFrameHost::FromID(frame_id.first,
                                                                     frame_id.second);
  if (!frame || content::WebContents::FromRenderFrameHost(frame) != &GetWebContents()) {
    receivers_.Remove(receivers_.current_receiver());
    return;
  }
  auto* helper =
      security_interstitials::SecurityInterstitialTabHelper::FromWebContents(&GetWebContents());
  // The helper takes it only from the frame that shows the page.
  if (helper) {
    helper->HandleCommand(frame, base::NumberToString(command));
  }
}

WEB_CONTENTS_USER_DATA_KEY_IMPL(InterstitialCommandsHost);

}  // namespace talvex_safe_browsing
