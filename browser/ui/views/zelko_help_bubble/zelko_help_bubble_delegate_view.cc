/*
 * Builds a blue help bubble from a title and a body label, and draws the small arrow that ties it
 * to its anchor. The constructor sets colour, corner radius and arrow, then stacks two labels
 * styled by one shared helper. CreateBubbleBorder reads the arrow and radius back to make the
 * border, whose PaintArrow strokes and then fills the polygon from BuildArrowPath.
 */
#include "browser/ui/views/zelko_help_bubble/zelko_help_bubble_delegate_view.h"

#include <algorithm>

#include "base/strings/utf_string_conversions.h"
#include "framework/resources/locale_message_ids.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "ui/base/l10n/l10n_util.h"
#include "ui/views/controls/label.h"
#include "ui/views/layout/box_layout.h"

namespace {

using Arrow = views::BubbleDialogDelegateView::Arrow;

enum class Side { kTop, kBottom, kLeft, kRight };

// The side of the bubble that carries the arrow. Positions not listed fall to the top, as the
// constructor's kTopCenter does, so a further left, right or bottom position needs its own case.
Side SideOf(int arrow) {
  switch (static_cast<Arrow>(arrow)) {
    case Arrow::kBottomLeft:
    case Arrow::kBottomRight:
    case Arrow::kBottomCenter:
      return Side::kBottom;
    case Arrow::kLeftTop:
      return Side::kLeft;
    case Arrow::kRightTop:
      return Side::kRight;
    default:
      return Side::kTop;
  }
}

}  // namespace

// static
std::vector<gfx::Point> HelpBubbleArrowBorder::BuildArrowPath(int arrow, const gfx::Rect& rect,
                                                             Part part) {
  // Negative sizes count as zero. The path runs from one end of the base over a flat, one pixel
  // tip to the other end, with the base towards the body. The tip's offsets don't scale: a top
  // arrow in an 18 x 9 rect at 0,0 gives (0,9), (8,0), (9,0), (17,9).
  const int x = rect.x();
  const int y = rect.y();
  const int r = x + std::max(0, rect.width());
  const int b = y + std::max(0, rect.height());
  std::vector<gfx::Point> points;
  switch (SideOf(arrow)) {
    case Side::kTop:
      points = {{x, b}, {x + 8, y}, {x + 9, y}, {r - 1, b}};
      break;
    case Side::kBottom:
      points = {{r - 1, y}, {x + 9, b}, {x + 8, b}, {x, y}};
      break;
    case Side::kLeft:
      points = {{r, b - 1}, {x, y + 9}, {x, y + 8}, {r, y}};
      break;
    case Side::kRight:
      points = {{x, y}, {r, y + 8}, {r, y + 9}, {x, b - 1}};
      break;
  }
  return points;
}

void HelpBubbleArrowBorder::PaintArrow(gfx::Canvas* canvas, const views::View* view) const {
  const gfx::Rect& arrow = visible_arrow_rect();
  if (arrow.IsEmpty()) {
    return;
  }
  // 2. Grown by 2 on every side but the one towards the body.
  gfx::Insets grow;
  // Negative insets enlarge the rect, which leaves room for the outer part of the stroke; the 0
  // keeps the outline off the body. A top arrow of 18 x 9 at 10,10 is clipped to 22 x 11 at 8,8.
  switch (SideOf(this->arrow())) {
    case Side::kTop:
      grow = gfx::Insets::TLBR(-2, -2, 0, -2);
      break;
    case Side::kBottom:
      grow = gfx::Insets::TLBR(0, -2, -2, -2);
      break;
    case Side::kLeft:
      grow = gfx::Insets::TLBR(-2, -2, -2, 0);
      break;
    case Side::kRight:
      grow = gfx::Insets::TLBR(-2, 0, -2, -2);
      break;
  }
  gfx::Rect clip = arrow;
  clip.Inset(grow);
  canvas->Save();
  canvas->ClipRect(clip);
  canvas->StrokePolyline(BuildArrowPath(this->arrow(), arrow, Part::kOutline), 1.2,
                         view->GetColor(kColorBubbleBorderShadowLarge, 0x40000000));
  // Painted second, so that the fill covers the part of the stroke inside the arrow.
  canvas->FillPolygon(BuildArrowPath(this->arrow(), arrow, Part::kFill), color());
  canvas->Restore();
}

ZelkoHelpBubbleDelegateView::ZelkoHelpBubbleDelegateView(views::View* anchor_view,
                                                         const std::string& title)
    : views::BubbleDialogDelegateView(anchor_view, Arrow::kTopCenter) {
  set_color(kBackgroundColor);
  set_corner_radius(10);
  set_visible_arrow(true);
  SetButtons(kNone);
  SetLayoutManager(std::make_unique<views::BoxLayout>(views::BoxLayout::Orientation::kVertical));
  auto* title_label = AddChildView(std::make_unique<views::Label>());
  title_label->SetBorder(views::CreateEmptyBorder(gfx::Insets::TLBR(10, 0, 8, 0)));
  ConfigureBubbleLabel(title_label, base::UTF8ToUTF16(title), 16, gfx::FontList::Weight::kSemibold);
  auto* body = AddChildView(std::make_unique<views::Label>());
  ConfigureBubbleLabel(body, l10n_util::GetStringUTF16(IDS_SHIELDS_HELP_BUBBLE_BODY), 14,
                       gfx::FontList::Weight::kNormal);
}

ZelkoHelpBubbleDelegateView::~ZelkoHelpBubbleDelegateView() = default;

// static
void ZelkoHelpBubbleDelegateView::ConfigureBubbleLabel(views::Label* label,
                                                      const std::u16string& text, int size,
                                                      gfx::FontList::Weight weight) {
  label->SetMultiLine(true);
  label->SetMaximumWidth(kMaxLabelWidth);
  label->SetText(text);
  // Otherwise the label may adjust the white set next for contrast with its background.
  label->SetAutoColorReadabilityEnabled(false);
  label->SetEnabledColor(SK_ColorWHITE);
  const gfx::FontList& font = label->font_list();
  // Derive takes a difference, not a size: from a 12 point font, 16 is asked for as +4.
  label->SetFontList(font.Derive(size - font.GetFontSize(), weight));
  label->SetHorizontalAlignment(gfx::Canvas::TEXT_ALIGN_LEFT);
}

std::unique_ptr<views::BubbleBorder> ZelkoHelpBubbleDelegateView::CreateBubbleBorder() const {
  return std::make_unique<HelpBubbleArrowBorder>(static_cast<int>(arrow()), /*visible_arrow=*/true,
                                                 corner_radius(), kBackgroundColor);
}

BEGIN_METADATA(ZelkoHelpBubbleDelegateView, "browser/ui/views/zelko_help_bubble/zelko_help_bubble_delegate_view")
