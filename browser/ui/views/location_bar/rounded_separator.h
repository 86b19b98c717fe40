// A thin vertical line with rounded ends, in the theme's separator colour
// unless a colour is set. It paints in physical pixels, so that the line is
// one whole pixel wide per device scale step, never a blurred half; it reads
// as a splitter to assistive technology.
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
  // The line's rectangle in physical pixels of the view at `scale` (at
  // least 1 x 1) and its corner radius, as painted.
  gfx::Rect GetLineBounds(float scale = 1.0f) const;
  int GetLineCornerRadius(float scale = 1.0f) const;

  // views::View:
  gfx::Size CalculatePreferredSize() const override;
  void GetAccessibleNodeData(ui::AXNodeData* node_data) override;

 protected:
  void OnPaint(gfx::Canvas* canvas) override;

 private:
  int preferred_length_ = 1;
  std::optional<SkColor> color_override_;
};

#endif  // BROWSER_UI_VIEWS_LOCATION_BAR_ROUNDED_SEPARATOR_H_
