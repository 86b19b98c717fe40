// What a tab's wallet helper holds to show the wallet panel bubble for the
// tab: made for one panel URL and replaced each time the panel is opened
// anew, so that every opening starts with a fresh panel page. Destroying
// it closes its bubble.
//
// Owned by the tab's WalletTabHelper; UI thread.
#ifndef BROWSER_TALVEX_WALLET_WALLET_BUBBLE_MANAGER_DELEGATE_H_
#define BROWSER_TALVEX_WALLET_WALLET_BUBBLE_MANAGER_DELEGATE_H_

#include <memory>
#include <vector>

#include "url/gurl.h"

namespace content {
class WebContents;
}

namespace zelko {

class WalletBubbleManagerDelegate {
 public:
  // The window's panel for `web_contents` at `panel_url`.
  static std::unique_ptr<WalletBubbleManagerDelegate> Create(content::WebContents* web_contents,
                                                             const GURL& panel_url);

  virtual ~WalletBubbleManagerDelegate() = default;
  // Shows the bubble, only while the tab is the active tab of the last
  // active window; nothing while it shows already.
  virtual void ShowBubble() = 0;
  virtual void CloseBubble() = 0;
  virtual bool IsShowingBubble() = 0;
  // True when no bubble was made or its widget closed.
  virtual bool IsBubbleClosed() = 0;
  // The panel page's contents in the last bubble; null before one showed.
  virtual content::WebContents* GetBubbleWebContents() = 0;
  // The windows the panel page opened while it showed, still open.
  virtual std::vector<content::WebContents*> GetPopups() = 0;
  virtual void SetCloseOnDeactivate(bool close) = 0;
};

}  // namespace zelko

#endif  // BROWSER_TALVEX_WALLET_WALLET_BUBBLE_MANAGER_DELEGATE_H_
