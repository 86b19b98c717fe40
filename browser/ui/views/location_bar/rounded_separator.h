// A thin vertical line with rounded ends, in the theme's separator colour
// unless a colour is set.
#ifndef BROWSER_UI_VIEWS_LOCATION_BAR_ROUNDED_SEPARATOR_H_
#define BROWSER_UI_VIEWS_LOCATION_BAR_ROUNDED_SEPARATOR_H_

#include <optional>

#include "ui/views/view.h"

class RoundedSeparator : public views::View {
  METADATA_HEADER(RoundedSeparator, views::View)

 public:
  RoundedSeparator();
  ~RoundedSeparator() override;

  void SetPreferredLength(int length);
  void SetColor(SkColor color) { color_override_ = color; }
  // The line's rectangle in the view (at least 1 x 1) and its corner
  // radius, as painted.
  gfx::Rect GetLineBounds() const;
  int GetLineCornerRadius() const;

  // views::View:
  gfx::Size CalculatePreferredSize() const override;

 protected:
  void OnPaint(gfx::Canvas* canvas) override;

 private:
  int preferred_length_ = 1;
  std::optional<SkColor> color_override_;
};

#endif  // BROWSER_UI_VIEWS_LOCATION_BAR_ROUNDED_SEPARATOR_H_
