/*
 * Finds frames and tabs for the receiver template in the header, which itself sees the content
 * types just as forward declarations. For a message, ForwardInterstitialCommand looks the frame up
 * again from its two ids, checks that it still belongs to the tab and passes the number on as
 * decimal text. For a binding, TabShowingInterstitialsOf has to run first, because the two id
 * getters dereference the frame without a null check.
 */
#include "components/security_interstitials/content/security_interstitial_commands_host.h"

#include <string>

#include "base/strings/string_number_conversions.h"
#include "components/security_interstitials/content/security_interstitial_tab_helper.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"

namespace security_interstitials {

bool ForwardInterstitialCommand(content::WebContents* tab, int process_id, int frame_tree_node_id,
                                int command) {
  content::RenderFrameHost* frame = content::RenderFrameHost::FromID(process_id, frame_tree_node_id);
  if (!frame || content::WebContents::FromRenderFrameHost(frame) != tab) {
    return false;
  }
  // The helper takes it only from the frame that shows the page.
  if (auto* helper = SecurityInterstitialTabHelper::FromWebContents(tab)) {
    // Command 5 goes out as "5". The helper's answer is not used: a refused command still returns
    // true, so its receiver stays bound.
    helper->HandleCommand(frame, base::NumberToString(command));
  }
  return true;
}

content::WebContents* TabShowingInterstitialsOf(content::RenderFrameHost* frame) {
  content::WebContents* tab = frame ? content::WebContents::FromRenderFrameHost(frame) : nullptr;
  return tab && SecurityInterstitialTabHelper::FromWebContents(tab) ? tab : nullptr;
}

int ProcessIdOf(content::RenderFrameHost* frame) {
  return frame->GetProcessId();
}

int FrameTreeNodeIdOf(content::RenderFrameHost* frame) {
  return frame->GetFrameTreeNodeId();
}

SecurityInterstitialCommandsHost::SecurityInterstitialCommandsHost(
    content::WebContents* web_contents)
    : InterstitialCommandsHostBase<mojom::InterstitialCommands>(web_contents),
      content::WebContentsUserData<SecurityInterstitialCommandsHost>(*web_contents) {}

SecurityInterstitialCommandsHost::~SecurityInterstitialCommandsHost() = default;

WEB_CONTENTS_USER_DATA_KEY_IMPL(SecurityInterstitialCommandsHost);

}  // namespace security_interstitials
