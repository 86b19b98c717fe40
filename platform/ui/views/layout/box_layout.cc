#include "ui/views/layout/box_layout.h"

#include <algorithm>
#include <vector>

#include "ui/views/view.h"

namespace views {
namespace {

struct Axis {
  bool horizontal;
  int Main(const gfx::Size& size) const { return horizontal ? size.width() : size.height(); }
  int Cross(const gfx::Size& size) const { return horizontal ? size.height() : size.width(); }
  gfx::Rect MakeRect(int main_pos, int cross_pos, int main_size, int cross_size) const {
    return horizontal ? gfx::Rect(main_pos, cross_pos, main_size, cross_size)
                      : gfx::Rect(cross_pos, main_pos, cross_size, main_size);
  }
};

struct Params {
  LayoutOrientation orientation;
  gfx::Insets insets;
  int spacing;
  LayoutAlignment main_alignment;
  LayoutAlignment cross_alignment;
  const std::map<const View*, int>* flex;
  // Whether flexible children give up room when there is too little.
  bool shrink;
};

std::vector<View*> VisibleChildren(const View* host) {
  std::vector<View*> visible;
  for (View* child : host->children()) {
    if (child->GetVisible()) {
      visible.push_back(child);
    }
  }
  return visible;
}

int FlexOf(const Params& params, const View* view) {
  auto it = params.flex->find(view);
  return it == params.flex->end() ? 0 : it->second;
}

gfx::Size PreferredSize(const View* host, const Params& params) {
  const Axis axis{params.orientation == LayoutOrientation::kHorizontal};
  int main = 0;
  int cross = 0;
  const std::vector<View*> children = VisibleChildren(host);
  for (size_t i = 0; i < children.size(); ++i) {
    const gfx::Size size = children[i]->GetPreferredSize();
    main += axis.Main(size) + (i ? params.spacing : 0);
    cross = std::max(cross, axis.Cross(size));
  }
  const gfx::Insets insets = host->GetInsets();
  const int extra_w = params.insets.width() + insets.width();
  const int extra_h = params.insets.height() + insets.height();
  return axis.horizontal ? gfx::Size(main + extra_w, cross + extra_h)
                         : gfx::Size(cross + extra_w, main + extra_h);
}

void DoLayout(View* host, const Params& params) {
  const Axis axis{params.orientation == LayoutOrientation::kHorizontal};
  gfx::Rect area = host->GetContentsBounds();
  area.Inset(params.insets);
  const std::vector<View*> children = VisibleChildren(host);
  if (children.empty()) {
    return;
  }
  std::vector<int> sizes;
  int total = 0;
  int total_flex = 0;
  for (size_t i = 0; i < children.size(); ++i) {
    sizes.push_back(axis.Main(children[i]->GetPreferredSize()));
    total += sizes.back() + (i ? params.spacing : 0);
    total_flex += FlexOf(params, children[i]);
  }
  const int available = axis.horizontal ? area.width() : area.height();
  int free = available - total;
  // Room left (or, when shrinking, room missing) goes to flexible children.
  if (total_flex > 0 && (free > 0 || params.shrink)) {
    int given = 0;
    int flex_seen = 0;
    for (size_t i = 0; i < children.size(); ++i) {
      const int flex = FlexOf(params, children[i]);
      if (!flex) {
        continue;
      }
      flex_seen += flex;
      // Cumulative rounding so that the shares add up to `free` exactly.
      const int share = free * flex_seen / total_flex - given;
      given += share;
      sizes[i] = std::max(0, sizes[i] + share);
    }
    free = 0;
  }
  int position = axis.horizontal ? area.x() : area.y();
  if (free > 0) {
    if (params.main_alignment == LayoutAlignment::kCenter) {
      position += free / 2;
    } else if (params.main_alignment == LayoutAlignment::kEnd) {
      position += free;
    }
  }
  const int cross_start = axis.horizontal ? area.y() : area.x();
  const int cross_available = axis.horizontal ? area.height() : area.width();
  for (size_t i = 0; i < children.size(); ++i) {
    const int wanted = axis.Cross(children[i]->GetPreferredSize());
    int cross_size = std::min(wanted, cross_available);
    int cross_pos = cross_start;
    switch (params.cross_alignment) {
      case LayoutAlignment::kStretch:
        cross_size = cross_available;
        break;
      case LayoutAlignment::kStart:
        break;
      case LayoutAlignment::kCenter:
        cross_pos += (cross_available - cross_size) / 2;
        break;
      case LayoutAlignment::kEnd:
        cross_pos += cross_available - cross_size;
        break;
    }
    children[i]->SetBoundsRect(axis.MakeRect(position, cross_pos, sizes[i], cross_size));
    position += sizes[i] + params.spacing;
  }
}

}  // namespace

BoxLayout::BoxLayout(Orientation orientation, const gfx::Insets& inside_border_insets,
                     int between_child_spacing)
    : orientation_(orientation),
      inside_border_insets_(inside_border_insets),
      between_child_spacing_(between_child_spacing) {}

void BoxLayout::Layout(View* host) {
  DoLayout(host, {orientation_, inside_border_insets_, between_child_spacing_, main_alignment_,
                  cross_alignment_, &flex_, /*shrink=*/true});
}

gfx::Size BoxLayout::GetPreferredSize(const View* host) const {
  return PreferredSize(host, {orientation_, inside_border_insets_, between_child_spacing_,
                              main_alignment_, cross_alignment_, &flex_, false});
}

FlexLayout::FlexLayout() = default;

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

FlexLayout& FlexLayout::SetFlexForView(const View* view, int weight) {
  flex_[view] = weight;
  return *this;
}

void FlexLayout::Layout(View* host) {
  DoLayout(host, {orientation_, interior_margin_, spacing_, main_alignment_, cross_alignment_,
                  &flex_, /*shrink=*/true});
}

gfx::Size FlexLayout::GetPreferredSize(const View* host) const {
  return PreferredSize(host, {orientation_, interior_margin_, spacing_, main_alignment_,
                              cross_alignment_, &flex_, true});
}

void FillLayout::Layout(View* host) {
  for (View* child : host->children()) {
    child->SetBoundsRect(host->GetContentsBounds());
  }
}

gfx::Size FillLayout::GetPreferredSize(const View* host) const {
  gfx::Size size;
  for (const View* child : host->children()) {
    if (child->GetVisible()) {
      size.SetToMax(child->GetPreferredSize());
    }
  }
  size.Enlarge(host->GetInsets().width(), host->GetInsets().height());
  return size;
}

}  // namespace views
