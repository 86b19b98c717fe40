/*
 * Arranges a host's children in a row, in a column or on top of one another, and works out the
 * sizes the host needs for that. BoxLayout and FlexLayout pack their settings into a Params and
 * share the same helpers: Items reads each child's size range, Flex fits the sizes to the room,
 * and DoLayout sets the bounds. SizeOf and HeightForWidth answer size queries from the same items.
 * Nothing is kept between calls but the settings, so each call reads the children again.
 * FillLayout uses none of these helpers.
 */
#include "ui/views/layout/box_layout.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "ui/views/view.h"

namespace views {

// The last argument is the value a view has until one is set. The box weight of 0 means that a
// child keeps its preferred size.
DEFINE_UI_CLASS_PROPERTY_KEY(FlexSpecification, kFlexBehaviorKey, FlexSpecification())
DEFINE_UI_CLASS_PROPERTY_KEY(int, kBoxLayoutFlexKey, 0)

namespace {

// Serves only as an upper bound for clamping. Nothing is added to it, so it cannot overflow.
constexpr int kUnbounded = std::numeric_limits<int>::max();

// Maps main (the direction in which children follow one another) and cross to x and y, so one
// algorithm serves rows and columns. For insets, the main leading side is the left in a row and
// the top in a column.
struct Axis {
  bool horizontal;
  int Main(const gfx::Size& size) const { return horizontal ? size.width() : size.height(); }
  int Cross(const gfx::Size& size) const { return horizontal ? size.height() : size.width(); }
  int MainLeading(const gfx::Insets& i) const { return horizontal ? i.left() : i.top(); }
  int MainTrailing(const gfx::Insets& i) const { return horizontal ? i.right() : i.bottom(); }
  int CrossLeading(const gfx::Insets& i) const { return horizontal ? i.top() : i.left(); }
  int CrossTrailing(const gfx::Insets& i) const { return horizontal ? i.bottom() : i.right(); }
  gfx::Rect MakeRect(int main_pos, int cross_pos, int main_size, int cross_size) const {
    return horizontal ? gfx::Rect(main_pos, cross_pos, main_size, cross_size)
                      : gfx::Rect(cross_pos, main_pos, cross_size, main_size);
  }
  gfx::Size MakeSize(int main, int cross) const {
    return horizontal ? gfx::Size(main, cross) : gfx::Size(cross, main);
  }
};

// One child as the algorithm sees it.
struct Item {
  View* view;
  gfx::Insets margins;
  int preferred;
  // The bounds for `size` while room is shared out. Items keeps minimum <= preferred <= maximum,
  // which std::clamp in Distribute needs.
  int minimum;
  int maximum;
  int weight;
  // Items with the same order share room in one step; Flex goes through the orders one after
  // another.
  int order;
  // The current size along the main axis. It starts at the preferred size and only Flex changes
  // it, to a value within the bounds or to 0 for a snapped item.
  int size;
  // When empty, the layout's cross alignment applies.
  std::optional<LayoutAlignment> alignment;
  // Either its preferred size with its margins, or nothing at all.
  bool snaps_to_zero = false;
  // Set by Flex when the item is dropped. It keeps the room from being given back twice and tells
  // DoLayout to leave out the main margins.
  bool snapped = false;
  // Its margins along the main axis.
  int main_margins = 0;
};

struct Params {
  LayoutOrientation orientation;
  // The layout's own padding, which comes on top of the host's insets.
  gfx::Insets insets;
  int spacing;
  LayoutAlignment main_alignment;
  LayoutAlignment cross_alignment;
  // BoxLayout's rule: weights from kBoxLayoutFlexKey, shrinking to zero and
  // growing without bound. Otherwise each child's FlexSpecification.
  bool box_rules;
};

// `cross_room`: in a column laid out at a known width, a stretched child's
// height is the height it needs at that width (wrapped text).
std::vector<Item> Items(const View* host, const Params& params,
                        std::optional<int> cross_room = std::nullopt) {
  const Axis axis{params.orientation == LayoutOrientation::kHorizontal};
  std::vector<Item> items;
  for (View* child : host->children()) {
    // Children skipped here take no spacing either, because FixedSpace counts the items and not
    // the children.
    if (!child->GetVisible() || *child->GetProperty(kViewIgnoredByLayoutKey)) {
      continue;
    }
    const gfx::Insets& margins = *child->GetProperty(kMarginsKey);
    int preferred = axis.Main(child->GetPreferredSize());
    if (!axis.horizontal && cross_room && params.cross_alignment == LayoutAlignment::kStretch) {
      // The child is asked for its height at the width left after its own side margins, never
      // below 0.
      preferred = child->GetHeightForWidth(std::max(0, *cross_room - margins.width()));
    }
    Item item{child, margins, preferred};
    if (params.box_rules) {
      item.weight = *child->GetProperty(kBoxLayoutFlexKey);
      item.minimum = item.weight ? 0 : item.preferred;
      item.maximum = item.weight ? kUnbounded : item.preferred;
      // One common order puts all the weighted children in a single group.
      item.order = 1;
    } else {
      const FlexSpecification& spec = *child->GetProperty(kFlexBehaviorKey);
      item.weight = spec.weight();
      item.order = spec.order();
      item.alignment = spec.alignment();
      // A snapping child snaps whatever its weight: the weight only shares
      // out room past the preferred sizes.
      item.snaps_to_zero = spec.minimum() == MinimumFlexSizeRule::kPreferredSnapToZero;
      // Equal bounds pin the size. A snapping child without weight can then only keep its
      // preferred size or be dropped.
      if (item.weight == 0) {
        item.minimum = item.maximum = item.preferred;
      } else {
        switch (spec.minimum()) {
          case MinimumFlexSizeRule::kPreferred:
            item.minimum = item.preferred;
            break;
          case MinimumFlexSizeRule::kScaleToMinimum:
            // A minimum size above the preferred one would put the lower bound over the starting
            // size, so the smaller of the two is taken.
            item.minimum = std::min(item.preferred, axis.Main(child->GetMinimumSize()));
            break;
          case MinimumFlexSizeRule::kScaleToZero:
            item.minimum = 0;
            break;
          case MinimumFlexSizeRule::kPreferredSnapToZero:
            // Distribute must not shrink a snapping child part of the way; Flex drops it whole
            // afterwards if room is still short.
            item.minimum = item.preferred;
            break;
        }
        item.maximum =
            spec.maximum() == MaximumFlexSizeRule::kUnbounded ? kUnbounded : item.preferred;
      }
    }
    item.size = item.preferred;
    item.main_margins = axis.MainLeading(margins) + axis.MainTrailing(margins);
    items.push_back(item);
  }
  return items;
}

// The main-axis room that the children's sizes cannot use. Three items with spacing 8 and margins
// of 4 on either side take 2 * 8 + 3 * 8 = 40. Without the check for an empty list, the count
// would be -1 and the result minus one spacing.
int FixedSpace(const std::vector<Item>& items, const Params& params, const Axis& axis) {
  int space = items.empty() ? 0 : params.spacing * static_cast<int>(items.size() - 1);
  for (const Item& item : items) {
    space += axis.MainLeading(item.margins) + axis.MainTrailing(item.margins);
  }
  return space;
}

// Moves `amount` (positive: grow, negative: shrink) between the items of
// `group`, by weight, each within its minimum and maximum. Returns what
// could not be placed.
int Distribute(std::vector<Item*> group, int amount) {
  // Each pass shares the amount by weight; items stopped by a bound drop out and the rest share
  // what is left. Take -60 over sizes 20 and 100 with equal weights and minimum 0: each is asked
  // for 30, the first gives only 20, the second goes to 70, and the remaining -10 brings it to 60
  // in the next pass.
  while (amount != 0 && !group.empty()) {
    int total_weight = 0;
    for (const Item* item : group) {
      total_weight += item->weight;
    }
    // Happens when only snapping items without weight are in the group. Stopping here avoids a
    // division by zero.
    if (total_weight == 0) {
      break;
    }
    const int pass_amount = amount;
    int given = 0;
    int weight_seen = 0;
    std::vector<Item*> still_open;
    for (Item* item : group) {
      weight_seen += item->weight;
      // Cumulative rounding so that the shares add up to the pass's amount.
      const int share =
          static_cast<int>(static_cast<long long>(pass_amount) * weight_seen / total_weight) -
          given;
      given += share;
      const int wanted = item->size + share;
      const int clamped = std::clamp(wanted, item->minimum, item->maximum);
      amount -= clamped - item->size;
      item->size = clamped;
      if (clamped == wanted) {
        still_open.push_back(item);
      }
    }
    // No item was stopped by a bound, so the whole amount was placed. Any other pass removes at
    // least one item, which makes the loop end.
    if (still_open.size() == group.size()) {
      break;
    }
    group = std::move(still_open);
  }
  return amount;
}

// Fits the sizes to `available`, the main-axis room without spacing and margins. Items start at
// their preferred sizes, so nothing changes when those fit exactly. If every order has had its
// turn and room is still short, the sizes stay too large and the children run past the area's end.
void Flex(std::vector<Item>& items, int available) {
  int total = 0;
  for (const Item& item : items) {
    total += item.size;
  }
  int free = available - total;
  if (free == 0) {
    return;
  }
  std::vector<int> orders;
  for (const Item& item : items) {
    // Items with neither a weight nor the snapping rule have a fixed size and take no part.
    if (item.weight > 0 || item.snaps_to_zero) {
      orders.push_back(item.order);
    }
  }
  std::sort(orders.begin(), orders.end());
  // std::unique drops only neighbouring duplicates, so the sort has to come first.
  orders.erase(std::unique(orders.begin(), orders.end()), orders.end());
  // Short of room: the highest order gives its room up first. Room left:
  // the lowest order takes it first.
  if (free < 0) {
    std::reverse(orders.begin(), orders.end());
  }
  for (int order : orders) {
    std::vector<Item*> group;
    for (Item& item : items) {
      if ((item.weight > 0 || item.snaps_to_zero) && item.order == order) {
        group.push_back(&item);
      }
    }
    // What this group could not place is carried on to the next order.
    free = Distribute(group, free);
    // Still short: the group's snapping items give up all they take.
    for (Item* item : group) {
      if (free < 0 && item->snaps_to_zero && !item->snapped) {
        // The margins were taken off `available` beforehand, so they are given back along with the
        // size. This can overshoot: 10 short, dropping an item of 50 with margins of 8 leaves 48
        // free, which the following orders may grow into.
        free += item->size + item->main_margins;
        item->size = 0;
        item->snapped = true;
      }
    }
    if (free == 0) {
      return;
    }
  }
}

gfx::Size SizeOf(const View* host, const Params& params, bool minimum) {
  const Axis axis{params.orientation == LayoutOrientation::kHorizontal};
  const std::vector<Item> items = Items(host, params);
  int main = FixedSpace(items, params, axis);
  int cross = 0;
  for (const Item& item : items) {
    // At the minimum a snapping item counts as gone: FixedSpace has already added its margins, so
    // they are subtracted again. Its spacing still counts.
    main += minimum ? (item.snaps_to_zero ? -item.main_margins : item.minimum) : item.preferred;
    // The cross size comes from the preferred sizes even when the minimum is asked for.
    cross = std::max(cross, axis.Cross(item.view->GetPreferredSize()) +
                                axis.CrossLeading(item.margins) +
                                axis.CrossTrailing(item.margins));
  }
  const gfx::Insets insets = host->GetInsets();
  const int extra_w = params.insets.width() + insets.width();
  const int extra_h = params.insets.height() + insets.height();
  gfx::Size size = axis.MakeSize(main, cross);
  size.Enlarge(extra_w, extra_h);
  return size;
}

int HeightForWidth(const View* host, const Params& params, int width) {
  const Axis axis{params.orientation == LayoutOrientation::kHorizontal};
  const gfx::Insets insets = host->GetInsets();
  const int extra_h = params.insets.height() + insets.height();
  const int inner = std::max(0, width - insets.width() - params.insets.width());
  if (!axis.horizontal) {
    // A column: each child at the column's width, one under the other.
    const std::vector<Item> items = Items(host, params, inner);
    int height = FixedSpace(items, params, axis);
    for (const Item& item : items) {
      height += item.preferred;
    }
    return height + extra_h;
  }
  // A row: the widths the layout would give, then the tallest child at its.
  std::vector<Item> items = Items(host, params);
  // Runs the same fitting as DoLayout, so each child is asked for its height at the width it would
  // really get.
  Flex(items, inner - FixedSpace(items, params, axis));
  int height = 0;
  for (const Item& item : items) {
    height = std::max(height, item.view->GetHeightForWidth(item.size) + item.margins.height());
  }
  return height + extra_h;
}

void DoLayout(View* host, const Params& params) {
  const Axis axis{params.orientation == LayoutOrientation::kHorizontal};
  gfx::Rect area = host->GetContentsBounds();
  area.Inset(params.insets);
  // The cross room matters only in a column; Items ignores it for a row.
  std::vector<Item> items = Items(host, params, axis.Cross(area.size()));
  if (items.empty()) {
    return;
  }
  // May be negative when spacing and margins alone exceed the area; Flex then shrinks what it can.
  const int available = axis.Main(area.size()) - FixedSpace(items, params, axis);
  Flex(items, available);
  int used = 0;
  for (const Item& item : items) {
    // A snapped item gave its margins up with its size.
    used += item.size - (item.snapped ? item.main_margins : 0);
  }
  // Room left because no item could grow into it. The main alignment puts it before the children,
  // half of it when centred; with other alignments it stays behind them.
  const int free = std::max(0, available - used);
  int position = axis.horizontal ? area.x() : area.y();
  if (params.main_alignment == LayoutAlignment::kCenter) {
    position += free / 2;
  } else if (params.main_alignment == LayoutAlignment::kEnd) {
    position += free;
  }
  const int cross_start = axis.horizontal ? area.y() : area.x();
  const int cross_room = axis.Cross(area.size());
  for (const Item& item : items) {
    const int leading = item.snapped ? 0 : axis.MainLeading(item.margins);
    const int trailing = item.snapped ? 0 : axis.MainTrailing(item.margins);
    position += leading;
    const int cross_available =
        std::max(0, cross_room - axis.CrossLeading(item.margins) - axis.CrossTrailing(item.margins));
    const int wanted = item.view->GetHeightForWidth(item.size);
    const int cross_wanted =
        axis.horizontal ? wanted : axis.Cross(item.view->GetPreferredSize());
    // Outside stretch a child keeps the cross size it wants, but never more than the room between
    // its margins.
    int cross_size = std::min(cross_wanted, cross_available);
    int cross_pos = cross_start + axis.CrossLeading(item.margins);
    // A child's own alignment wins over the layout's. Under the box rules none is read, so the
    // layout's applies.
    switch (item.alignment.value_or(params.cross_alignment)) {
      case LayoutAlignment::kStretch:
        cross_size = cross_available;
        break;
      case LayoutAlignment::kStart:
        break;
      case LayoutAlignment::kCenter:
        // With 50 available and a size of 20, the child moves 15 from the leading margin.
        cross_pos += (cross_available - cross_size) / 2;
        break;
      case LayoutAlignment::kEnd:
        cross_pos += cross_available - cross_size;
        break;
    }
    item.view->SetBoundsRect(axis.MakeRect(position, cross_pos, item.size, cross_size));
    // The spacing is added after a snapped item as well, in line with FixedSpace, which counts it
    // for every item.
    position += item.size + trailing + params.spacing;
  }
}

}  // namespace

BoxLayout::BoxLayout(Orientation orientation, const gfx::Insets& inside_border_insets,
                     int between_child_spacing)
    : orientation_(orientation),
      inside_border_insets_(inside_border_insets),
      between_child_spacing_(between_child_spacing) {}

void BoxLayout::SetFlexForView(View* view, int flex) {
  // Negative weights become 0, because the shares in Distribute assume weights that add up.
  view->SetProperty(kBoxLayoutFlexKey, std::max(flex, 0));
}

void BoxLayout::Layout(View* host) {
  // The braces fill Params by position, so this list and the ones below must follow the order of
  // its fields.
  DoLayout(host, {orientation_, inside_border_insets_, between_child_spacing_, main_alignment_,
                  cross_alignment_, /*box_rules=*/true});
}

int BoxLayout::GetPreferredHeightForWidth(const View* host, int width) const {
  return HeightForWidth(host,
                        {orientation_, inside_border_insets_, between_child_spacing_,
                         main_alignment_, cross_alignment_, true},
                        width);
}

gfx::Size BoxLayout::GetPreferredSize(const View* host) const {
  return SizeOf(host,
                {orientation_, inside_border_insets_, between_child_spacing_, main_alignment_,
                 cross_alignment_, true},
                /*minimum=*/false);
}

FlexLayout::FlexLayout() = default;

// Each setter returns the layout so that calls can be chained; the values are read when the host
// is next laid out or measured.
FlexLayout& FlexLayout::SetOrientation(LayoutOrientation orientation) {
  orientation_ = orientation;
  return *this;
}

FlexLayout& FlexLayout::SetMainAxisAlignment(LayoutAlignment alignment) {
  main_alignment_ = alignment;
  return *this;
}

FlexLayout& FlexLayout::SetCrossAxisAlignment(LayoutAlignment alignment) {
  cross_alignment_ = alignment;
  return *this;
}

FlexLayout& FlexLayout::SetInteriorMargin(const gfx::Insets& margin) {
  interior_margin_ = margin;
  return *this;
}

FlexLayout& FlexLayout::SetBetweenChildSpacing(int spacing) {
  spacing_ = spacing;
  return *this;
}

FlexLayout& FlexLayout::SetFlexForView(View* view, int weight) {
  // Replaces the child's whole flex specification, including an order or alignment set earlier. A
  // weight of 0 pins the child at its preferred size despite the scaling rules given here.
  view->SetProperty(kFlexBehaviorKey,
                    FlexSpecification(MinimumFlexSizeRule::kScaleToZero,
                                      MaximumFlexSizeRule::kUnbounded)
                        .WithWeight(weight));
  return *this;
}

void FlexLayout::Layout(View* host) {
  DoLayout(host, {orientation_, interior_margin_, spacing_, main_alignment_, cross_alignment_,
                  /*box_rules=*/false});
}

gfx::Size FlexLayout::GetPreferredSize(const View* host) const {
  return SizeOf(host,
                {orientation_, interior_margin_, spacing_, main_alignment_, cross_alignment_, false},
                /*minimum=*/false);
}

int FlexLayout::GetPreferredHeightForWidth(const View* host, int width) const {
  return HeightForWidth(
      host, {orientation_, interior_margin_, spacing_, main_alignment_, cross_alignment_, false},
      width);
}

gfx::Size FlexLayout::GetMinimumSize(const View* host) const {
  return SizeOf(host,
                {orientation_, interior_margin_, spacing_, main_alignment_, cross_alignment_, false},
                /*minimum=*/true);
}

void FillLayout::Layout(View* host) {
  // Hidden children get the bounds too, although GetPreferredSize leaves them out.
  for (View* child : host->children()) {
    if (*child->GetProperty(kViewIgnoredByLayoutKey)) {
      continue;
    }
    child->SetBoundsRect(host->GetContentsBounds());
  }
}

gfx::Size FillLayout::GetPreferredSize(const View* host) const {
  gfx::Size size;
  for (const View* child : host->children()) {
    if (child->GetVisible() && !*child->GetProperty(kViewIgnoredByLayoutKey)) {
      // Takes the larger width and the larger height separately: 100x20 and 40x60 give 100x60.
      size.SetToMax(child->GetPreferredSize());
    }
  }
  size.Enlarge(host->GetInsets().width(), host->GetInsets().height());
  return size;
}

}  // namespace views
