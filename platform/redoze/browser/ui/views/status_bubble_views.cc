/*
 * Shows a hovered link's address in a small box and hides it again. The area last given to
 * Reposition is remembered, so SetURL can size the box for a new text by itself; an invalid or
 * empty URL hides the box instead.
 */
#include "redoze/browser/ui/views/status_bubble_views.h"

#include <algorithm>

#include "base/strings/utf_string_conversions.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "ui/gfx/canvas.h"
#include "ui/gfx/font_list.h"

namespace {

constexpr int kTextPadding = 8;

}  // namespace

StatusBubbleViews::StatusBubbleViews() {
  SetVisible(false);
  SetCanProcessEventsWithinSubtree(false);
}

StatusBubbleViews::~StatusBubbleViews() = default;

void StatusBubbleViews::Reposition(const gfx::Rect& area) {
  area_ = area;
  // With no text only the area is stored. SetURL sets the text before it calls Reposition, so the
  // box gets its size then.
  if (text_.empty()) {
    return;
  }
  const int wanted = gfx::GetStringWidth(text_, gfx::FontList()) + 2 * kTextPadding;
  // A text 400 wide wants 416, but an area 900 wide allows only 300.
  const int width = std::max(0, std::min(wanted, area.width() / 3));
  SetBounds(area.x(), area.bottom() - kHeight, width, std::min(kHeight, area.height()));
}

void StatusBubbleViews::SetURL(const GURL& url) {
  if (!url.is_valid() || url.is_empty()) {
    Hide();
    return;
  }
  text_ = base::UTF8ToUTF16(url.spec());
  Reposition(area_);
  SetVisible(true);
  SchedulePaint();
}

void StatusBubbleViews::Hide() {
  text_.clear();
  SetVisible(false);
}

void StatusBubbleViews::OnPaint(gfx::Canvas* canvas) {
  const gfx::Rect box = GetLocalBounds();
  canvas->FillRoundRect(box, 4, GetColor(kColorToolbar, 0xFFF1F3F4));
  canvas->DrawRoundRect(box, 4, 1, GetColor(kColorToolbarContentAreaSeparator, 0xFFDADCE0));
  canvas->DrawStringRect(text_, gfx::FontList(), GetColor(kColorLocationBarForeground, SK_ColorDKGRAY),
                         gfx::Rect(kTextPadding, 0, std::max(0, width() - 2 * kTextPadding),
                                   height()));
}

BEGIN_METADATA(StatusBubbleViews, "redoze/browser/ui/views/status_bubble_views")
