// The toolbar's wallet button: the wallet icon, in the activated colour
// while the wallet panel is open.
#ifndef BROWSER_UI_VIEWS_TOOLBAR_WALLET_BUTTON_H_
#define BROWSER_UI_VIEWS_TOOLBAR_WALLET_BUTTON_H_

#include "redoze/browser/ui/views/toolbar/toolbar_view.h"

class Profile;

class WalletButton : public ToolbarButton {
  METADATA_HEADER(WalletButton, ToolbarButton)

 public:
  static constexpr ui::ColorId kActivatedColorId = 1245;

  // `fallback_anchor`: where the wallet panel hangs without this button.
  WalletButton(views::View* fallback_anchor, Profile* profile);
  ~WalletButton() override;

  void UpdateImageAndText(bool activated);
  // Where the wallet panel hangs when this button is hidden.
  views::View* fallback_anchor() const { return fallback_anchor_; }
  Profile* profile() const { return profile_; }
  bool activated() const { return activated_; }
  int image_updates() const { return image_updates_; }

 private:
  views::View* fallback_anchor_;
  Profile* profile_;
  bool activated_ = false;
  int image_updates_ = 0;
};

#endif  // BROWSER_UI_VIEWS_TOOLBAR_WALLET_BUTTON_H_
