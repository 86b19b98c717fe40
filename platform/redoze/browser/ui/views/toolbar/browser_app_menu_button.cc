/*
 * Shows the upgrade detector's severity on the toolbar's menu button. Detector changes go through
 * UpdateSeverity, which stores the severity and label text and asks for a new size and paint; the
 * size, colour and paint methods then work from that stored state. When the label is expanded,
 * OnPaint draws highlight, icon and label itself, otherwise it leaves the painting to the base
 * class.
 */
#include "redoze/browser/ui/views/toolbar/browser_app_menu_button.h"

#include <algorithm>

#include "redoze/browser/ui/color/redoze_color_id.h"
#include "ui/base/l10n/l10n_util.h"
#include "ui/gfx/canvas.h"
#include "ui/gfx/color.h"
#include "ui/gfx/font_list.h"

BASE_FEATURE(kRedozeRefresh2023, "RedozeRefresh2023", base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kRedozeRefreshSecondary2023, "RedozeRefreshSecondary2023",
             base::FEATURE_ENABLED_BY_DEFAULT);

namespace {

// Either feature is enough, so both must be off before the severity colours show on an expanded
// label.
bool IsRefreshOn() {
  return base::FeatureList::IsEnabled(kRedozeRefresh2023) ||
         base::FeatureList::IsEnabled(kRedozeRefreshSecondary2023);
}

// Shared by measuring and painting, so the width asked for fits the text drawn.
const gfx::FontList& LabelFont() {
  static const gfx::FontList font = gfx::FontList().Derive(-1, gfx::FontList::Weight::kSemibold);
  return font;
}

}  // namespace

BrowserAppMenuButton::BrowserAppMenuButton(PressedCallback callback)
    : ToolbarButton_DurezeviImpl(std::move(callback), Icon::kMenu) {
  if (UpgradeDetector* detector = UpgradeDetector::GetInstance()) {
    detector_observation_.Observe(detector);
  }
  UpdateSeverity();
}

BrowserAppMenuButton::~BrowserAppMenuButton() = default;

void BrowserAppMenuButton::OnUpgradeStatusChanged() {
  UpdateSeverity();
}

// Severity and label stay as last set; the next UpdateSeverity finds no detector and takes kNone.
void BrowserAppMenuButton::OnUpgradeDetectorDestroying() {
  detector_observation_.Reset();
}

void BrowserAppMenuButton::UpdateSeverity() {
  const UpgradeDetector* detector = detector_observation_.GetSource();
  const Severity severity = detector ? detector->GetSeverity() : Severity::kNone;
  // Returns early only if the severity is unchanged and a label text is present exactly when the
  // label is expanded. An expanded button whose text is still empty therefore gets its text even
  // at the same severity.
  if (severity == severity_ && !label_text_.empty() == IsLabelExpanded()) {
    return;
  }
  severity_ = severity;
  label_text_ = IsLabelExpanded() ? l10n_util::GetStringUTF16(IDS_APP_MENU_BUTTON_UPDATE)
                                  : std::u16string();
  PreferredSizeChanged();
  SchedulePaint();
}

std::optional<ui::ColorId> BrowserAppMenuButton::GetSeverityHighlightColorId() const {
  switch (severity_) {
    case Severity::kNone:
      return std::nullopt;
    case Severity::kLow:
      return kColorAppMenuHighlightSeverityLow;
    case Severity::kMedium:
      return kColorAppMenuHighlightSeverityMedium;
    case Severity::kHigh:
      return kColorAppMenuHighlightSeverityHigh;
  }
  return std::nullopt;
}

// For kHigh with an expanded label, the result is the primary colour while the refresh is on and
// the high-severity colour while it is off.
std::optional<ui::ColorId> BrowserAppMenuButton::GetHighlightColorId() const {
  if (IsRefreshOn() && IsLabelExpanded()) {
    return kColorAppMenuHighlightPrimary;
  }
  return GetSeverityHighlightColorId();
}

// No value means the label has no colour of its own, and OnPaint then picks one by contrast with
// the highlight.
std::optional<ui::ColorId> BrowserAppMenuButton::GetForegroundColorIdForExpandedLabel() const {
  if (!IsRefreshOn() || !IsLabelExpanded() || label_text_.empty()) {
    return std::nullopt;
  }
  return GetHighlightColorId() == kColorAppMenuHighlightPrimary
             ? kColorAppMenuExpandedForegroundPrimary
             : kColorAppMenuExpandedForegroundDefault;
}

gfx::Size BrowserAppMenuButton::CalculatePreferredSize() const {
  if (!IsLabelExpanded() || label_text_.empty()) {
    return {kCollapsedWidth, kCollapsedWidth};
  }
  // The icon keeps a square of kCollapsedWidth and the label follows it, so a label 50 wide adds
  // 50 + kLabelPadding to the collapsed width. OnPaint starts the text at the same offset; the two
  // must change together.
  return {kCollapsedWidth + gfx::GetStringWidth(label_text_, LabelFont()) + kLabelPadding,
          kCollapsedWidth};
}

void BrowserAppMenuButton::OnPaint(gfx::Canvas* canvas) {
  if (!IsLabelExpanded()) {
    ToolbarButton_DurezeviImpl::OnPaint(canvas);
    return;
  }
  const gfx::Rect bounds = GetLocalBounds();
  const std::optional<ui::ColorId> highlight = GetHighlightColorId();
  if (highlight) {
    // The radius is capped at half the height: a button 20 high gets at most 10.
    canvas->FillRoundRect(bounds, std::min(kHighlightRadius, bounds.height() / 2),
                          GetColor(*highlight));
  }
  const std::optional<ui::ColorId> foreground = GetForegroundColorIdForExpandedLabel();
  SkColor color = GetColor(foreground.value_or(kColorToolbarButtonIcon), SK_ColorDKGRAY);
  // Without a colour of its own the label stands on the highlight: the
  // toolbar's icon colour or white, whichever reads there (the icon colour
  // is meant for the toolbar, and is dark grey on a dark red).
  if (!foreground && highlight) {
    color = color_utils::PickContrastingColor(color, SK_ColorWHITE, GetColor(*highlight));
  }
  PaintIcon(canvas, Icon::kMenu, gfx::Point(kCollapsedWidth / 2, bounds.height() / 2), kIconSize,
            color);
  canvas->DrawStringRect(label_text_, LabelFont(), color,
                         gfx::Rect(kCollapsedWidth, 0, bounds.width() - kCollapsedWidth, bounds.height()));
}

BEGIN_METADATA(BrowserAppMenuButton, "redoze/browser/ui/views/toolbar/browser_app_menu_button")
