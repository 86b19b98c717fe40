// Lays children out in a row or a column: inside an inner border, with a
// fixed spacing between them and each child's kMarginsKey around it, aligned
// along the main axis when there is room left, and placed across it
// (stretched, or at the start, centre or end). Hidden children take no room.
//
// BoxLayout: children with a flex weight share the room left over by
// weight, and give up room (down to nothing) by weight when there is too
// little.
//
// FlexLayout: each child's FlexSpecification (kFlexBehaviorKey) says how
// far it may shrink (to its preferred size, its minimum size or zero, or
// all at once from its preferred size to nothing, margins included) and
// grow (to its preferred size or without bound), its weight among the
// children that flex, and its order: when room is short, the children of
// the highest order give theirs up first; when room is left, the lowest
// order gets it first. A child without a specification keeps its preferred
// size.
#ifndef UI_VIEWS_LAYOUT_BOX_LAYOUT_H_
#define UI_VIEWS_LAYOUT_BOX_LAYOUT_H_

#include <optional>

#include "ui/base/class_property.h"
#include "ui/views/layout/layout_manager.h"

namespace views {

enum class LayoutOrientation { kHorizontal, kVertical };
enum class LayoutAlignment { kStart, kCenter, kEnd, kStretch };

enum class MinimumFlexSizeRule {
  kPreferred,
  kScaleToMinimum,
  kScaleToZero,
  // Its preferred size, or nothing when that does not fit: never cut off.
  kPreferredSnapToZero,
};
enum class MaximumFlexSizeRule { kPreferred, kUnbounded };

class FlexSpecification {
 public:
  // No flex: the child keeps its preferred size.
  FlexSpecification() = default;
  FlexSpecification(MinimumFlexSizeRule minimum, MaximumFlexSizeRule maximum)
      : minimum_(minimum), maximum_(maximum), weight_(1) {}

  FlexSpecification WithWeight(int weight) const {
    FlexSpecification copy = *this;
    copy.weight_ = std::max(weight, 0);
    return copy;
  }
  FlexSpecification WithOrder(int order) const {
    FlexSpecification copy = *this;
    copy.order_ = order;
    return copy;
  }
  // Across the main axis, in place of the layout's alignment.
  FlexSpecification WithAlignment(LayoutAlignment alignment) const {
    FlexSpecification copy = *this;
    copy.alignment_ = alignment;
    return copy;
  }

  MinimumFlexSizeRule minimum() const { return minimum_; }
  MaximumFlexSizeRule maximum() const { return maximum_; }
  int weight() const { return weight_; }
  int order() const { return order_; }
  std::optional<LayoutAlignment> alignment() const { return alignment_; }
  friend bool operator==(const FlexSpecification&, const FlexSpecification&) = default;

 private:
  MinimumFlexSizeRule minimum_ = MinimumFlexSizeRule::kPreferred;
  MaximumFlexSizeRule maximum_ = MaximumFlexSizeRule::kPreferred;
  int weight_ = 0;
  int order_ = 1;
  std::optional<LayoutAlignment> alignment_;
};

DECLARE_UI_CLASS_PROPERTY_KEY(FlexSpecification, kFlexBehaviorKey)
// A BoxLayout child's flex weight (0: fixed).
DECLARE_UI_CLASS_PROPERTY_KEY(int, kBoxLayoutFlexKey)

class BoxLayout : public LayoutManager {
 public:
  using Orientation = LayoutOrientation;
  using MainAxisAlignment = LayoutAlignment;
  using CrossAxisAlignment = LayoutAlignment;

  explicit BoxLayout(Orientation orientation, const gfx::Insets& inside_border_insets = {},
                     int between_child_spacing = 0);

  void set_main_axis_alignment(MainAxisAlignment alignment) { main_alignment_ = alignment; }
  void set_cross_axis_alignment(CrossAxisAlignment alignment) { cross_alignment_ = alignment; }
  // Kept on the child (kBoxLayoutFlexKey), so it goes with the child.
  void SetFlexForView(View* view, int flex);

  // LayoutManager:
  void Layout(View* host) override;
  gfx::Size GetPreferredSize(const View* host) const override;
  int GetPreferredHeightForWidth(const View* host, int width) const override;

 private:
  Orientation orientation_;
  gfx::Insets inside_border_insets_;
  int between_child_spacing_;
  MainAxisAlignment main_alignment_ = MainAxisAlignment::kStart;
  CrossAxisAlignment cross_alignment_ = CrossAxisAlignment::kStretch;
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
  // Shrinks to nothing and grows without bound, with `weight`.
  FlexLayout& SetFlexForView(View* view, int weight);

  // LayoutManager:
  void Layout(View* host) override;
  gfx::Size GetPreferredSize(const View* host) const override;
  gfx::Size GetMinimumSize(const View* host) const override;
  int GetPreferredHeightForWidth(const View* host, int width) const override;

 private:
  LayoutOrientation orientation_ = LayoutOrientation::kHorizontal;
  LayoutAlignment main_alignment_ = LayoutAlignment::kStart;
  LayoutAlignment cross_alignment_ = LayoutAlignment::kStretch;
  gfx::Insets interior_margin_;
  int spacing_ = 0;
};

// Gives every child the host's contents bounds.
class FillLayout : public LayoutManager {
 public:
  void Layout(View* host) override;
  gfx::Size GetPreferredSize(const View* host) const override;
};

}  // namespace views

#endif  // UI_VIEWS_LAYOUT_BOX_LAYOUT_H_
