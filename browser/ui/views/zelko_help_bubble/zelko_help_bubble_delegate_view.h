// The bubble of the product's help tip: blue, white text, an arrow on top
// pointing up at the pulsing marker (ZelkoHelpBubbleHostView) it hangs
// below. A title and one fixed explanatory line; no buttons.
//
// Lives on the UI thread; owned by its widget.
#ifndef BROWSER_UI_VIEWS_ZELKO_HELP_BUBBLE_ZELKO_HELP_BUBBLE_DELEGATE_VIEW_H_
#define BROWSER_UI_VIEWS_ZELKO_HELP_BUBBLE_ZELKO_HELP_BUBBLE_DELEGATE_VIEW_H_

#include <string>
#include <vector>

#include "ui/views/window/dialog_delegate.h"

namespace views {
class Label;
}

// Paints only the arrow (the body is the frame's background): an outline
// of the bubble's large shadow colour under a fill of the bubble's colour.
class HelpBubbleArrowBorder : public views::BubbleBorder {
 public:
  enum class Part { kOutline, kFill };
  using views::BubbleBorder::BubbleBorder;

  // The arrow's polygon in `rect` for the arrow's side (open for the
  // outline, closed for the fill).
  static std::vector<gfx::Point> BuildArrowPath(int arrow, const gfx::Rect& rect, Part part);

  // views::BubbleBorder:
  void PaintArrow(gfx::Canvas* canvas, const views::View* view) const override;
};

class ZelkoHelpBubbleDelegateView : public views::BubbleDialogDelegateView {
  METADATA_HEADER(ZelkoHelpBubbleDelegateView, views::BubbleDialogDelegateView)

 public:
  static constexpr SkColor kBackgroundColor = 0xFF204AE3;
  static constexpr int kMaxLabelWidth = 390;

  ZelkoHelpBubbleDelegateView(views::View* anchor_view, const std::string& title);
  ~ZelkoHelpBubbleDelegateView() override;

  static void ConfigureBubbleLabel(views::Label* label, const std::u16string& text, int size,
                                   gfx::FontList::Weight weight);

  // views::BubbleDialogDelegateView:
  std::unique_ptr<views::BubbleBorder> CreateBubbleBorder() const override;
};

#endif  // BROWSER_UI_VIEWS_ZELKO_HELP_BUBBLE_ZELKO_HELP_BUBBLE_DELEGATE_VIEW_H_
