/*
 * Chooses between two looks by asking HasInsecureDownloads(), which reads the bubble's list afresh
 * at each icon update and each paint, so no cached answer can go stale. When it is true,
 * UpdateIcon() lays warning images over the base class's and PaintButtonContents() draws nothing;
 * otherwise both leave the base class's result as it is. Theme changes and ripple ends are handed
 * to toolbar_button_accent, which may call back into UpdateIcon().
 */
#include "browser/ui/views/toolbar/download_toolbar_button_view.h"

#include <memory>
#include <vector>

#include "browser/ui/color/zelko_color_id.h"
#include "browser/ui/views/toolbar/toolbar_button.h"
#include "components/download/public/common/download_item.h"
#include "components/download/ui/download_ui_model.h"
#include "redoze/browser/download/bubble/download_bubble_ui_controller.h"
#include "redoze/browser/download/bubble/download_bubble_update_service.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "ui/views/widget/widget.h"

DownloadToolbarButtonView::~DownloadToolbarButtonView() = default;

bool DownloadToolbarButtonView::HasInsecureDownloads() const {
  DownloadBubbleUpdateService* service =
      bubble_controller() ? bubble_controller()->update_service() : nullptr;
  // Without a controller, or before the service is initialized, the answer is no, so the button
  // keeps its ordinary look.
  if (!service || !service->IsInitialized()) {
    return false;
  }
  std::vector<std::unique_ptr<download::DownloadUIModel>> models;
  if (!service->GetAllModelsToDisplay(&models, /*force_backfill_download_items=*/true)) {
    return false;
  }
  using Status = download::DownloadItem::InsecureDownloadStatus;
  for (const auto& model : models) {
    const Status status = model->GetDownloadItem()->GetInsecureDownloadStatus();
    if (status == Status::WARN || status == Status::BLOCK) {
      return true;
    }
  }
  return false;
}

void DownloadToolbarButtonView::PaintButtonContents(gfx::Canvas* canvas) {
  // The ring is part of the base class's painting, so returning here drops it; the warning icon is
  // an image set by UpdateIcon() and stays.
  if (HasInsecureDownloads()) {
    return;
  }
  DownloadToolbarButtonViewDurezevi::PaintButtonContents(canvas);
}

void DownloadToolbarButtonView::UpdateIcon() {
  if (!GetWidget()) {
    return;
  }
  // Must come first: it sets the plain images, which would otherwise overwrite the warning. Once
  // no insecure download is left, this call alone restores the plain icon.
  DownloadToolbarButtonViewDurezevi::UpdateIcon();
  if (!HasInsecureDownloads()) {
    return;
  }
  const IconImage warning{Icon::kNotSecureWarning, false,
                          GetColor(kColorAlertMediumSeverityIcon, 0xFFE37400), kWarningIconSize};
  for (ButtonState state : {ButtonState::kNormal, ButtonState::kHovered, ButtonState::kPressed}) {
    SetImage(state, warning);
  }
  SetImage(ButtonState::kDisabled,
           IconImage{Icon::kNotSecureWarning, false,
                     GetColor(kColorToolbarButtonIconInactive, SK_ColorLTGRAY), kWarningIconSize});
}

SkColor DownloadToolbarButtonView::GetIconColor() const {
  // Both tests are needed: a running download is active but not complete, and a completed one
  // already seen is complete but inactive. Both take the inactive colour.
  if (icon_state() == DownloadDisplay::IconState::kComplete &&
      icon_active() == DownloadDisplay::IconActive::kActive) {
    return GetColor(kColorBasePalette6, SK_ColorDKGRAY);
  }
  return GetColor(kColorDownloadToolbarButtonInactive, SK_ColorDKGRAY);
}

void DownloadToolbarButtonView::OnThemeChanged() {
  DownloadToolbarButtonViewDurezevi::OnThemeChanged();
  toolbar_button_accent::OnThemeChanged(this, ink_drop_observation_, last_ripple_activated_);
}

void DownloadToolbarButtonView::InkDropRippleAnimationEnded(views::InkDropState state) {
  toolbar_button_accent::OnRippleEnded(this, state, last_ripple_activated_);
}

BEGIN_METADATA(DownloadToolbarButtonView, "browser/ui/views/toolbar/download_toolbar_button_view")
