/*
 * Draws a toolbar button whose shield icon follows the active tab's blocking state, and opens or
 * closes a panel when pressed. Tab switches move the single helper observation to the new tab, and
 * helper notifications lead to a rebuild of the icon, badge and tooltip from the active tab's
 * current state. The rebuild stores an image source that painting later draws over the plain
 * button. Once the tab strip model is destroyed its pointer is null, and both state lookups and
 * presses check for that.
 */
#include "browser/ui/views/shields/zelko_shields_action_view.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/strings/utf_string_conversions.h"
#include "browser/resources/shields/shields_resource_ids.h"
#include "browser/ui/views/shields/shields_badge_image_source.h"
#include "components/l10n/common/locale_util.h"
#include "ui/base/l10n/l10n_util.h"
#include "ui/base/resource/resource_bundle.h"
#include "browser/ui/views/shields/shields_panel_bubble.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "ui/color/color_provider.h"
#include "ui/gfx/vector_icon.h"
#include "ui/views/animation/ink_drop.h"
#include "ui/views/controls/button/button_controller.h"
#include "ui/views/widget/widget.h"

namespace {

// The feature's name and the tooltip with the count come from the locale
// pack; these stand in when no pack is loaded.
constexpr char16_t kFallbackFeatureName[] = u"Talvex Shields";
constexpr char16_t kFallbackCountTooltip[] = u"Talvex Shields: $1 blocked";

// Falls back in two cases: no resource bundle exists yet, or the lookup gives an empty string. The
// bundle is checked first so that no lookup is made without one.
std::u16string LocalizedOr(int message_id, const char16_t* fallback) {
  std::u16string text = ui::ResourceBundle::HasSharedInstance()
                            ? zelko_l10n::GetLocalizedStringUTF16(message_id)
                            : std::u16string();
  return text.empty() ? std::u16string(fallback) : text;
}

std::u16string FeatureName() {
  return LocalizedOr(talvex_shields_resources::IDS_ZELKO_SHIELDS_PANEL_TITLE, kFallbackFeatureName);
}

// The tooltip message with its one placeholder ("$1") filled by the count as
// the locale writes it.
std::u16string CountTooltip(const std::u16string& count) {
  const std::u16string text = LocalizedOr(
      talvex_shields_resources::IDS_ZELKO_SHIELDS_TOOLTIP_BLOCKED_COUNT, kFallbackCountTooltip);
  // The count arrives as text already grouped for the locale, so 1234 in US English turns the
  // fallback into "Talvex Shields: 1,234 blocked".
  return l10n_util::ReplaceStringPlaceholders(text, {count});
}
constexpr SkColor kBadgeBackground = 0xFF636472;
constexpr float kInkDropVisibleOpacity = 0.06f;
// The ink drop's colour while the button is in no window with colours.
constexpr SkColor kMissingColorProvider = 0xFFFF0000;

// Corners are fractions of the size in integer arithmetic, so they round down. At size 20 the
// outline runs (2,2), (18,2), (17,11), (10,19), (3,11), and the inner mark is the triangle (7,6),
// (13,6), (10,13).
void PaintShield(gfx::Canvas* canvas, int size, SkColor color, bool inner_mark) {
  const int s = size;
  canvas->FillPolygon({{s / 10, s / 10}, {s - s / 10, s / 10}, {s - s / 6, s * 11 / 20},
                       {s / 2, s - s / 20}, {s / 6, s * 11 / 20}},
                      color);
  if (inner_mark) {
    canvas->FillPolygon({{s * 7 / 20, s * 3 / 10}, {s * 13 / 20, s * 3 / 10}, {s / 2, s * 13 / 20}},
                        SK_ColorWHITE);
  }
}

// The colour argument is unnamed because the shield's colour is fixed here; a colour chosen by the
// caller has no effect on this painter or the two below.
void PaintShieldsUp(gfx::Canvas* canvas, int size, SkColor) {
  PaintShield(canvas, size, 0xFFFB542B, true);
}
void PaintShieldsDown(gfx::Canvas* canvas, int size, SkColor) {
  PaintShield(canvas, size, 0xFF9E9FAB, true);
}
// The shield without its mark: the count sits in its middle.
void PaintShieldsUpBadge(gfx::Canvas* canvas, int size, SkColor) {
  PaintShield(canvas, size, 0xFFFB542B, false);
}

const gfx::VectorIcon kShieldsUpIcon{"shields_up", &PaintShieldsUp};
const gfx::VectorIcon kShieldsDownIcon{"shields_down", &PaintShieldsDown};
const gfx::VectorIcon kShieldsUpBadgeIcon{"shields_up_badge", &PaintShieldsUpBadge};

// Pages of these schemes have no site whose shields could change.
bool IsShieldsFreeScheme(const GURL& url) {
  // Schemes are compared whole, so "about:blank" matches while an "https" address or an empty URL
  // does not.
  for (const char* scheme : {"about", "blob", "data", "filesystem", "magnet", "talvex", "redoze"}) {
    if (url.scheme() == scheme) {
      return true;
    }
  }
  return false;
}

constexpr ui::ElementIdentifierImpl kShieldsActionIconImpl{"ZelkoShieldsActionView::kShieldsActionIcon"};

}  // namespace

// The identifier is the address of the constant above, so that constant needs static storage and
// must stay a single object.
const ui::ElementIdentifier ZelkoShieldsActionView::kShieldsActionIcon(&kShieldsActionIconImpl);

// The callbacks hold this view unretained, which does not keep it alive, so they must not run
// after it is gone. ButtonPressed is handed to both the base button and the menu controller.
ZelkoShieldsActionView::ZelkoShieldsActionView(Profile* profile, TabStripModel* tab_strip_model)
    : LabelButton(base::BindRepeating(&ZelkoShieldsActionView::ButtonPressed,
                                      base::Unretained(this)),
                  std::u16string()),
      profile_(profile),
      tab_strip_model_(tab_strip_model) {
  // The tab that is already active brings no selection change, so its helper is observed here;
  // later ones are picked up in OnTabStripModelChanged.
  if (ZelkoShieldsTabHelper* helper = ActiveHelper()) {
    helper_observation_.Observe(helper);
  }
  SetTooltipText(FeatureName());
  // Hover and press look like the other toolbar buttons': their ink-drop
  // colour from the button's window, faint.
  views::InkDropHost* ink_drop = views::InkDrop::Install(this);
  ink_drop->SetMode(views::InkDropHost::InkDropMode::kOn);
  ink_drop->SetBaseColorCallback(base::BindRepeating(
      [](const views::View* host) {
        const views::Widget* widget = host->GetWidget();
        const ui::ColorProvider* provider = widget ? widget->GetColorProvider() : nullptr;
        return provider ? provider->GetColor(kColorToolbarButtonIcon) : kMissingColorProvider;
      },
      base::Unretained(this)));
  SetAccessibleName(FeatureName());
  SetHasInkDropActionOnClick(true);
  SetHorizontalAlignment(gfx::ALIGN_CENTER);
  SetProperty(views::kElementIdentifierKey, kShieldsActionIcon);
  ink_drop->SetVisibleOpacity(kInkDropVisibleOpacity);
  tab_strip_observation_.Observe(tab_strip_model_);
  SetBorder(CreateDefaultBorder());
  // The panel opens as the pointer goes down, as a menu does.
  auto menu_button_controller = std::make_unique<views::MenuButtonController>(
      this,
      base::BindRepeating(&ZelkoShieldsActionView::ButtonPressed, base::Unretained(this)),
      std::make_unique<views::ButtonControllerDelegate>(this));
  // The raw pointer is taken before the move below, which leaves the local unique_ptr null.
  menu_button_controller_ = menu_button_controller.get();
  SetButtonController(std::move(menu_button_controller));
}

std::unique_ptr<views::Border> ZelkoShieldsActionView::CreateDefaultBorder() const {
  return views::CreateEmptyBorder(gfx::Insets());
}

// Observation ends first, so no helper notification can arrive during teardown. The bubble manager
// was created with a pointer to this view and is destroyed while the view's members still exist.
ZelkoShieldsActionView::~ZelkoShieldsActionView() {
  helper_observation_.Reset();
  bubble_manager_.reset();
}

// Null has three causes: no model, no active tab, or a tab without a helper. Callers treat them
// alike.
ZelkoShieldsTabHelper* ZelkoShieldsActionView::ActiveHelper() const {
  content::WebContents* contents =
      tab_strip_model_ ? tab_strip_model_->GetActiveWebContents() : nullptr;
  return contents ? ZelkoShieldsTabHelper::FromWebContents(contents) : nullptr;
}

void ZelkoShieldsActionView::UpdateIconState() {
  const gfx::Size size = GetPreferredSize();
  // A new source each time means a badge set for an earlier state cannot linger.
  image_source_ = std::make_unique<ShieldsBadgeImageSource>(size);
  badge_text_.clear();
  ZelkoShieldsTabHelper* helper = ActiveHelper();
  int count = 0;
  // Here the count stays 0, so the tooltip below falls back to the feature name.
  if (!helper || !helper->GetZelkoShieldsEnabled()) {
    icon_kind_ = IconKind::kShieldsDown;
  } else {
    count = helper->GetTotalBlockedCount();
    const bool badge_visible = profile_->GetPrefs()->GetBoolean(kShieldsStatsBadgeVisiblePref);
    // With 3 blocked and the preference on, the badge shield is chosen; with it off, the plain
    // shield is, though the tooltip still says 3. A count of 0 never gets a badge.
    icon_kind_ = count > 0 && badge_visible ? IconKind::kShieldsUpBadge : IconKind::kShieldsUp;
    if (icon_kind_ == IconKind::kShieldsUpBadge) {
      badge_text_ = ShieldsBadgeImageSource::BadgeTextFor(count);
      image_source_->SetBadge(gfx::IconWithBadgeImageSource::Badge{badge_text_, SK_ColorWHITE,
                                                                   kBadgeBackground});
    }
  }
  const gfx::VectorIcon& icon = icon_kind_ == IconKind::kShieldsDown ? kShieldsDownIcon
                                : icon_kind_ == IconKind::kShieldsUp ? kShieldsUpIcon
                                                                     : kShieldsUpBadgeIcon;
  image_source_->SetIcon(ui::ImageModel::FromVectorIcon(icon, 0, ShieldsBadgeImageSource::kGraphicSize),
                         SK_ColorBLACK);
  // The tooltip tells the count even when the badge is off.
  SetTooltipText(helper && count > 0 ? CountTooltip(l10n_util::FormatNumber(count)) : FeatureName());
  SchedulePaint();
}

// The image goes on after the button's own painting so that it lies on top. It is null until
// UpdateIconState has first run, and then only the button is drawn.
void ZelkoShieldsActionView::OnPaint(gfx::Canvas* canvas) {
  LabelButton::OnPaint(canvas);
  if (image_source_) {
    image_source_->Draw(canvas);
  }
}

// Counts can change in quick succession, so this only files a request with the throttle, whereas a
// status change redraws at once.
void ZelkoShieldsActionView::OnBlockedResourcesChanged() {
  icon_update_throttle_.Request();
}

void ZelkoShieldsActionView::OnShieldsStatusChanged() {
  UpdateIconState();
}

void ZelkoShieldsActionView::OnTabStripModelChanged(TabStripModel*, const TabStripModelChange&,
                                                    const TabStripSelectionChange& selection) {
  if (!selection.active_tab_changed()) {
    return;
  }
  ZelkoShieldsTabHelper* next = selection.new_contents
                                    ? ZelkoShieldsTabHelper::FromWebContents(selection.new_contents)
                                    : nullptr;
  // A scoped observation holds one source at a time, so the old helper is released before the next
  // is observed. With no new tab it stays empty and the icon becomes the shields-down one.
  helper_observation_.Reset();
  if (next) {
    helper_observation_.Observe(next);
  }
  // The new tab's state at once; a redraw the old one was waiting for
  // would show nothing new.
  icon_update_throttle_.Cancel();
  UpdateIconState();
}

void ZelkoShieldsActionView::OnTabStripModelDestroyed(TabStripModel* tab_strip_model) {
  // The tabs, and their helpers, go with the model.
  helper_observation_.Reset();
  tab_strip_observation_.Reset();
  // ActiveHelper and ButtonPressed test this pointer, so clearing it keeps them off the destroyed
  // model.
  tab_strip_model_ = nullptr;
}

void ZelkoShieldsActionView::ButtonPressed() {
  content::WebContents* contents =
      tab_strip_model_ ? tab_strip_model_->GetActiveWebContents() : nullptr;
  if (!tab_strip_model_) {
    return;
  }
  // The committed URL decides, so a navigation still under way does not count. Having no active
  // tab does not stop the press.
  if (contents && IsShieldsFreeScheme(contents->GetLastCommittedURL())) {
    return;
  }
  // Created on the first press that gets this far and kept for later ones.
  if (!bubble_manager_) {
    bubble_manager_ =
        std::make_unique<ShieldsPanelBubbleManager>(this, profile_, GURL(kShieldsPanelUrl));
  }
  // An open panel makes the press a close, so presses alternate between showing and hiding it.
  if (bubble_manager_->bubble_widget()) {
    bubble_manager_->CloseBubble();
    return;
  }
  bubble_manager_->ShowBubble();
}

BEGIN_METADATA(ZelkoShieldsActionView, "browser/ui/views/shields/zelko_shields_action_view")
