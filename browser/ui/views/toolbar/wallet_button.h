// The toolbar's wallet button: the wallet icon, with a badge counting the
// transactions that wait for approval (or a suggestion mark while the
// wallet's recovery data is not synced), drawn in the activated colour
// after its ink drop's ripple ends activated (the panel's bubble holds it
// so while it shows). A press, as the pointer goes down (a menu button),
// opens the wallet panel bubble for the active tab of the last active
// window, or closes it when open, through that tab's WalletTabHelper; its
// context menu takes the button off the toolbar.
#ifndef BROWSER_UI_VIEWS_TOOLBAR_WALLET_BUTTON_H_
#define BROWSER_UI_VIEWS_TOOLBAR_WALLET_BUTTON_H_

#include <cstdint>
#include <memory>
#include <string>

#include "base/memory/weak_ptr.h"
#include "browser/ui/views/toolbar/toolbar_button.h"
#include "framework/resources/locale_message_ids.h"
#include "url/gurl.h"

class BadgedToolbarIconImageSource;
class Profile;
class WalletBadgeStateSource;
class WalletButtonContextMenu;

namespace views {
class MenuButtonController;
class MenuRunner;
}

namespace content {
class WebContents;
}

class WalletButton : public ToolbarButton {
  METADATA_HEADER(WalletButton, ToolbarButton)

 public:
  // The tooltip's text in the locale packs.
  static constexpr int kTooltipMessageId = IDS_WALLET_BUTTON_TOOLTIP;

  // `fallback_anchor`: where the wallet panel hangs without this button.
  WalletButton(views::View* fallback_anchor, Profile* profile);
  ~WalletButton() override;

  // The badge's text for `count` waiting transactions: none at 0, the
  // digits up to 99, then "99+".
  static std::string BadgeTextFor(uint32_t count);

  // Redraws the icon and its badge, in the activated colour or the normal
  // one (the toolbar calls it once, after making the button).
  void RefreshIcon(bool activated);
  void OnBadgeStateChanged(bool show_suggestion, uint32_t pending_count);
  // Where the wallet panel hangs when this button is off the toolbar.
  views::View* fallback_anchor() const { return fallback_anchor_; }
  Profile* profile() const { return profile_; }
  bool activated() const { return activated_; }
  int image_updates() const { return image_updates_; }
  uint32_t pending_count() const { return pending_count_; }
  bool show_suggestion_badge() const { return show_suggestion_badge_; }
  // The badged image painted now; none while the plain icon is.
  BadgedToolbarIconImageSource* badge_image() const { return badge_image_.get(); }
  WalletBadgeStateSource* badge_state_source() const { return badge_state_source_.get(); }
  WalletButtonContextMenu* context_menu_model() const { return context_menu_model_.get(); }
  views::MenuRunner* context_menu_runner() const { return menu_runner_.get(); }
  views::MenuButtonController* menu_button_controller() const { return menu_button_controller_; }
  void ShowContextMenu();

  // views::View:
  void AddedToWidget() override;
  void OnThemeChanged() override;
  bool OnMousePressed(const ui::MouseEvent& event) override;

  // views::InkDropObserver, in place of ToolbarButton's accent: the
  // activated look is this button's own icon and badge.
  void InkDropRippleAnimationEnded(views::InkDropState state) override;

 protected:
  void OnPaint(gfx::Canvas* canvas) override;

 private:
  void OnButtonPressed();
  void InstallHighlightPath();

  views::View* fallback_anchor_;
  Profile* profile_;
  views::MenuButtonController* menu_button_controller_ = nullptr;
  bool activated_ = false;
  int image_updates_ = 0;
  uint32_t pending_count_ = 0;
  bool show_suggestion_badge_ = false;
  std::unique_ptr<BadgedToolbarIconImageSource> badge_image_;
  std::unique_ptr<WalletButtonContextMenu> context_menu_model_;
  std::unique_ptr<views::MenuRunner> menu_runner_;
  std::unique_ptr<WalletBadgeStateSource> badge_state_source_;
  base::WeakPtrFactory<WalletButton> weak_factory_{this};
};

#endif  // BROWSER_UI_VIEWS_TOOLBAR_WALLET_BUTTON_H_
