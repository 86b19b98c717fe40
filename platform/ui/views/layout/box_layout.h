// Lays children out in a row or a column: inside an inner border, with a
// fixed spacing between them, aligned along the main axis when there is room
// left, and placed across it (stretched, or at the start, centre or end).
// Children with a flex weight share the room left over by weight, and give
// up room (down to nothing) by weight when there is too little. Hidden
// children take no room.
#ifndef UI_VIEWS_LAYOUT_BOX_LAYOUT_H_
#define UI_VIEWS_LAYOUT_BOX_LAYOUT_H_

#include <map>

#include "ui/views/layout/layout_manager.h"

namespace views {

enum class LayoutOrientation { kHorizontal, kVertical };
enum class LayoutAlignment { kStart, kCenter, kEnd, kStretch };

class BoxLayout : public LayoutManager {
 public:
  using Orientation = LayoutOrientation;
  using MainAxisAlignment = LayoutAlignment;
  using CrossAxisAlignment = LayoutAlignment;

  explicit BoxLayout(Orientation orientation, const gfx::Insets& inside_border_insets = {},
                     int between_child_spacing = 0);

  void set_main_axis_alignment(MainAxisAlignment alignment) { main_alignment_ = alignment; }
  void set_cross_axis_alignment(CrossAxisAlignment alignment) { cross_alignment_ = alignment; }
  void SetFlexForView(const View* view, int flex) { flex_[view] = flex; }

  // LayoutManager:
  void Layout(View* host) override;
  gfx::Size GetPreferredSize(const View* host) const override;

 private:
  Orientation orientation_;
  gfx::Insets inside_border_insets_;
  int between_child_spacing_;
  MainAxisAlignment main_alignment_ = MainAxisAlignment::kStart;
  CrossAxisAlignment cross_alignment_ = CrossAxisAlignment::kStretch;
  std::map<const View*, int> flex_;
};

// The same placement as BoxLayout, configured with chained setters and an
// interior margin, as flexible rows are usually written.
class FlexLayout : public LayoutManager {
 public:
  FlexLayout();

  FlexLayout& SetOrientation(LayoutOrientation orientation);
  FlexLayout& SetMainAxisAlignment(LayoutAlignment alignment);
  FlexLayout& SetCrossAxisAlignment(LayoutAlignment alignment);
  FlexLayout& SetInteriorMargin(const gfx::Insets& margin);
  FlexLayout& SetBetweenChildSpacing(int spacing);
  FlexLayout& SetFlexForView(const View* view, int weight);

  // LayoutManager:
  void Layout(View* host) override;
  gfx::Size GetPreferredSize(const View* host) const override;

 private:
  LayoutOrientation orientation_ = LayoutOrientation::kHorizontal;
  LayoutAlignment main_alignment_ = LayoutAlignment::kStart;
  LayoutAlignment cross_alignment_ = LayoutAlignment::kStretch;
  gfx::Insets interior_margin_;
  int spacing_ = 0;
  std::map<const View*, int> flex_;
};

// Gives every child the host's contents bounds.
class FillLayout : public LayoutManager {
 public:
  void Layout(View* host) override;
  gfx::Size GetPreferredSize(const View* host) const override;
};

}  // namespace views

#endif  // UI_VIEWS_LAYOUT_BOX_LAYOUT_H_
