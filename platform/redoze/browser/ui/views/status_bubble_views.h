// The window's status bubble: a rounded box over the lower left corner of
// the page area with the hovered link's address, a third of the area wide
// at most (a longer address is cut at its end). It takes no input.
//
// Lives on the UI thread; a child of its window's view.
#ifndef REDOZE_BROWSER_UI_VIEWS_STATUS_BUBBLE_VIEWS_H_
#define REDOZE_BROWSER_UI_VIEWS_STATUS_BUBBLE_VIEWS_H_

#include "redoze/browser/ui/status_bubble.h"
#include "ui/views/view.h"

class StatusBubbleViews : public views::View, public StatusBubble {
  METADATA_HEADER(StatusBubbleViews, views::View)

 public:
  static constexpr int kHeight = 22;

  StatusBubbleViews();
  ~StatusBubbleViews() override;

  // Places it in the lower left corner of `area` (its parent's coordinates).
  void Reposition(const gfx::Rect& area);

  // StatusBubble:
  void SetURL(const GURL& url) override;
  void Hide() override;
  std::u16string GetText() const override { return text_; }

 protected:
  void OnPaint(gfx::Canvas* canvas) override;

 private:
  std::u16string text_;
  gfx::Rect area_;
};

#endif  // REDOZE_BROWSER_UI_VIEWS_STATUS_BUBBLE_VIEWS_H_
