/*
 * Draws the star and its tooltip from one flag, active_, which the owner sets before it asks for a
 * redraw; the platform's icon refresh leads to the same redraw.
 */
#include "browser/ui/views/toolbar/zelko_toolbar_bookmark_button.h"

#include "base/strings/utf_string_conversions.h"
#include "components/l10n/common/locale_util.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "ui/base/resource/resource_bundle.h"
#include "ui/views/widget/widget.h"

ZelkoToolbarBookmarkButton::ZelkoToolbarBookmarkButton(PressedCallback callback)
    : ToolbarButton(std::move(callback), Icon::kStar) {}

ZelkoToolbarBookmarkButton::~ZelkoToolbarBookmarkButton() = default;

void ZelkoToolbarBookmarkButton::UpdateImageAndText() {
  const SkColor color = GetColor(kColorToolbarButtonIcon, SK_ColorDKGRAY);
  SetImage(ButtonState::kNormal,
           IconImage{active_ ? Icon::kStarActive : Icon::kStar, false, color, kIconSize});
  // Views made without the product's resources (some tests) keep no text.
  if (ui::ResourceBundle::HasSharedInstance()) {
    SetTooltipText(base::UTF8ToUTF16(zelko_l10n::GetLocalizedStringUTF8(
        active_ ? kBookmarkedTooltipId : kNotBookmarkedTooltipId)));
  }
}

void ZelkoToolbarBookmarkButton::UpdateIcon() {
  ToolbarButton::UpdateIcon();
  // Before the button is in a widget this redraw is skipped; a direct call to UpdateImageAndText
  // is not held back by the check.
  if (GetWidget()) {
    UpdateImageAndText();
  }
}

BEGIN_METADATA(ZelkoToolbarBookmarkButton, "browser/ui/views/toolbar/zelko_toolbar_bookmark_button")
