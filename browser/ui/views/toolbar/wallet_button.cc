#include "browser/ui/views/toolbar/wallet_button.h"

#include <algorithm>

#include "base/functional/bind.h"
#include "base/strings/string_number_conversions.h"
#include "browser/ui/color/zelko_color_id.h"
#include "browser/ui/tabs/tab_colors.h"
#include "components/l10n/common/locale_util.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "browser/ui/views/sidebar/sidebar_icons.h"
#include "browser/ui/views/talvex_wallet/badged_toolbar_icon_image_source.h"
#include "browser/ui/views/talvex_wallet/wallet_badge_state_source.h"
#include "browser/ui/views/talvex_wallet/wallet_button_context_menu.h"
#include "browser/ui/views/talvex_wallet/wallet_button_highlight_path.h"
#include "browser/talvex_wallet/wallet_tab_helper.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "ui/base/pointer/touch_ui_controller.h"
#include "ui/base/resource/resource_bundle.h"
#include "ui/views/controls/button/button_controller.h"
#include "ui/views/controls/menu/menu_runner.h"

namespace {

constexpr SkColor kBadgeTextColor = 0xFFFFFFFF;
constexpr SkColor kBadgeBackgroundColor = 0xFFFB542B;
// The badged image is wider and taller than the icon by these.
constexpr int kBadgeCanvasExtraWidth = 16;
constexpr int kBadgeCanvasExtraHeight = 6;
constexpr int kBadgeIconOffset = -3;

}  // namespace

WalletButton::WalletButton(views::View* fallback_anchor, Profile* profile)
    : ToolbarButton(PressedCallback(), Icon::kWallet),
      fallback_anchor_(fallback_anchor),
      profile_(profile),
      context_menu_model_(std::make_unique<WalletButtonContextMenu>(profile->GetPrefs())) {
  // Views made without the product's resources (some tests) keep no text.
  if (ui::ResourceBundle::HasSharedInstance()) {
    SetTooltipText(zelko_l10n::GetLocalizedStringUTF16(kTooltipMessageId));
  }
  const PressedCallback pressed =
      base::BindRepeating(&WalletButton::OnButtonPressed, base::Unretained(this));
  SetCallback(pressed);
  // The panel opens as the pointer goes down, as a menu does.
  auto menu_button_controller = std::make_unique<views::MenuButtonController>(
      this, pressed, std::make_unique<views::ButtonControllerDelegate>(this));
  menu_button_controller_ = menu_button_controller.get();
  SetButtonController(std::move(menu_button_controller));
  badge_state_source_ = std::make_unique<WalletBadgeStateSource>(
      profile, base::BindRepeating(&WalletButton::OnBadgeStateChanged, weak_factory_.GetWeakPtr()));
}

WalletButton::~WalletButton() {
  weak_factory_.InvalidateWeakPtrs();
  badge_state_source_.reset();
  menu_runner_.reset();
}

// static
std::string WalletButton::BadgeTextFor(uint32_t count) {
  if (count == 0) {
    return std::string();
  }
  return count > 99 ? "99+" : base::NumberToString(count);
}

void WalletButton::AddedToWidget() {
  // Keyring first: its report carries the suggestion, the next the count.
  badge_state_source_->ConnectKeyringService();
  badge_state_source_->ConnectTxService();
}

void WalletButton::OnBadgeStateChanged(bool show_suggestion, uint32_t pending_count) {
  show_suggestion_badge_ = show_suggestion;
  pending_count_ = pending_count;
  RefreshIcon(/*activated=*/false);
}

void WalletButton::OnButtonPressed() {
  // The panel is the one of the active tab of the last active window,
  // whichever window this button is in.
  Browser* browser = BrowserList::GetInstance()->GetLastActive();
  content::WebContents* tab = browser ? browser->tab_strip_model()->GetActiveWebContents() : nullptr;
  zelko::WalletTabHelper* helper = tab ? zelko::WalletTabHelper::FromWebContents(tab) : nullptr;
  if (!helper) {
    return;
  }
  // The activated look comes from the ink drop (the bubble holds it
  // activated while it shows), not from here.
  if (helper->IsShowingBubble()) {
    helper->CloseWalletPanelBubble();
    return;
  }
  helper->ShowWalletPanelBubble();
  badge_state_source_->ClearSuggestion();
}

void WalletButton::InkDropRippleAnimationEnded(views::InkDropState state) {
  RefreshIcon(/*activated=*/state == views::InkDropState::kActivated);
}

void WalletButton::InstallHighlightPath() {
  views::HighlightPathGenerator::Install(
      this, std::make_unique<WalletButtonHighlightPath>(/*badge_shown=*/pending_count_ != 0));
}

void WalletButton::RefreshIcon(bool activated) {
  activated_ = activated;
  ++image_updates_;
  InstallHighlightPath();
  const bool touch = ui::TouchUiController::Get()->touch_ui();
  const int extent = touch ? kTouchIconSize : kIconSize;
  const SkColor color = activated ? GetColor(kColorActivatedToolbarIcon, kBrandAccentFallback)
                                  : GetColor(kColorToolbarButtonIcon, SK_ColorDKGRAY);
  if (pending_count_ == 0 && !show_suggestion_badge_) {
    badge_image_.reset();
    SetImage(ButtonState::kNormal, IconImage{Icon::kWallet, touch, color, extent});
    SchedulePaint();
    return;
  }
  // The product's count badge, through the badge image source every
  // badged toolbar button shares.
  badge_image_ = std::make_unique<BadgedToolbarIconImageSource>(
      gfx::Size(extent + kBadgeCanvasExtraWidth, extent + kBadgeCanvasExtraHeight), extent,
      kBadgeIconOffset, show_suggestion_badge_);
  badge_image_->SetIcon(
      ui::ImageModel::FromVectorIcon(sidebar_icons::kMirvelProductZelkoWalletIcon, 0, extent),
      color);
  badge_image_->SetBadge(gfx::IconWithBadgeImageSource::Badge{
      BadgeTextFor(pending_count_), kBadgeTextColor, kBadgeBackgroundColor});
  SchedulePaint();
}

void WalletButton::OnThemeChanged() {
  ToolbarButton::OnThemeChanged();
  // The toolbar's step put back its own shape.
  InstallHighlightPath();
}

void WalletButton::OnPaint(gfx::Canvas* canvas) {
  if (!badge_image_) {
    ToolbarButton::OnPaint(canvas);
    return;
  }
  const gfx::Size size = badge_image_->size();
  canvas->Save();
  canvas->Translate(gfx::Vector2d((width() - size.width()) / 2, (height() - size.height()) / 2));
  badge_image_->Draw(canvas);
  canvas->Restore();
}

bool WalletButton::OnMousePressed(const ui::MouseEvent& event) {
  if (event.flags() & ui::EF_RIGHT_MOUSE_BUTTON) {
    ShowContextMenu();
    return true;
  }
  return ToolbarButton::OnMousePressed(event);
}

void WalletButton::ShowContextMenu() {
  if (!GetWidget() || (menu_runner_ && menu_runner_->IsRunning())) {
    return;
  }
  menu_runner_ =
      std::make_unique<views::MenuRunner>(context_menu_model_.get(), views::MenuRunner::CONTEXT_MENU);
  // Under the button, right edges aligned: the button sits at the
  // toolbar's end, where a menu at the click would run off the window.
  menu_runner_->RunMenuAt(GetWidget(), GetBoundsInScreen(), views::MenuAnchorPosition::kTopRight);
}

BEGIN_METADATA(WalletButton, "browser/ui/views/toolbar/wallet_button")
