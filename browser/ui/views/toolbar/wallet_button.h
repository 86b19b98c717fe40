// The toolbar's wallet button: the wallet icon, in the activated colour
// while the wallet panel is open. A press opens the wallet panel bubble for
// the active tab of the last active window, or closes it when open.
#ifndef BROWSER_UI_VIEWS_TOOLBAR_WALLET_BUTTON_H_
#define BROWSER_UI_VIEWS_TOOLBAR_WALLET_BUTTON_H_

#include <memory>

#include "browser/ui/views/toolbar/toolbar_button.h"
#include "url/gurl.h"

class Profile;
class WalletPanelBubbleManager;

namespace content {
class WebContents;
}

class WalletButton : public ToolbarButton {
  METADATA_HEADER(WalletButton, ToolbarButton)

 public:
  static constexpr ui::ColorId kActivatedColorId = 1245;

  // `fallback_anchor`: where the wallet panel hangs without this button.
  WalletButton(views::View* fallback_anchor, Profile* profile);
  ~WalletButton() override;

  void UpdateImageAndText(bool activated);
  // Opens the panel at `url` (the plain panel page by default) for `tab`;
  // nothing while it is open.
  void ShowPanel(content::WebContents* tab, const GURL& url = GURL());
  void ClosePanel();
  bool IsPanelShowing() const;
  WalletPanelBubbleManager* bubble_manager() const { return bubble_manager_.get(); }
  // Where the wallet panel hangs when this button is hidden.
  views::View* fallback_anchor() const { return fallback_anchor_; }
  Profile* profile() const { return profile_; }
  bool activated() const { return activated_; }
  int image_updates() const { return image_updates_; }

 private:
  void OnButtonPressed();

  views::View* fallback_anchor_;
  Profile* profile_;
  bool activated_ = false;
  int image_updates_ = 0;
  std::unique_ptr<WalletPanelBubbleManager> bubble_manager_;
};

#endif  // BROWSER_UI_VIEWS_TOOLBAR_WALLET_BUTTON_H_
