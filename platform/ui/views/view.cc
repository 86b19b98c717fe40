#include "ui/views/view.h"

#include <algorithm>

#include "base/logging.h"
#include "ui/color/color_provider.h"
#include "ui/views/focus/focus_manager.h"
#include "ui/views/layout/layout_manager.h"
#include "ui/views/widget/widget.h"

namespace views {
namespace {

class SolidBackground : public Background {
 public:
  explicit SolidBackground(SkColor color) : color_(color) {}
  void Paint(gfx::Canvas* canvas, const View* view) const override {
    canvas->FillRect(view->GetLocalBounds(), color_);
  }

 private:
  SkColor color_;
};

class ThemedBackground : public Background {
 public:
  ThemedBackground(ui::ColorId color_id, int radius) : color_id_(color_id), radius_(radius) {}
  void Paint(gfx::Canvas* canvas, const View* view) const override {
    const SkColor color = view->GetColor(color_id_);
    if (radius_ > 0) {
      canvas->FillRoundRect(view->GetLocalBounds(), radius_, color);
    } else {
      canvas->FillRect(view->GetLocalBounds(), color);
    }
  }

 private:
  ui::ColorId color_id_;
  int radius_;
};

class ThemedSolidBorder : public Border {
 public:
  ThemedSolidBorder(int thickness, ui::ColorId color_id)
      : Border(gfx::Insets(thickness)), thickness_(thickness), color_id_(color_id) {}
  void Paint(gfx::Canvas* canvas, const View* view) const override {
    const SkColor color = view->GetColor(color_id_);
    const gfx::Rect bounds = view->GetLocalBounds();
    canvas->FillRect({0, 0, bounds.width(), thickness_}, color);
    canvas->FillRect({0, bounds.height() - thickness_, bounds.width(), thickness_}, color);
    canvas->FillRect({0, 0, thickness_, bounds.height()}, color);
    canvas->FillRect({bounds.width() - thickness_, 0, thickness_, bounds.height()}, color);
  }

 private:
  int thickness_;
  ui::ColorId color_id_;
};

}  // namespace

std::unique_ptr<Background> CreateSolidBackground(SkColor color) {
  return std::make_unique<SolidBackground>(color);
}

std::unique_ptr<Background> CreateThemedSolidBackground(ui::ColorId color_id) {
  return std::make_unique<ThemedBackground>(color_id, 0);
}

std::unique_ptr<Background> CreateThemedRoundedRectBackground(ui::ColorId color_id, int radius) {
  return std::make_unique<ThemedBackground>(color_id, radius);
}

std::unique_ptr<Border> CreateEmptyBorder(const gfx::Insets& insets) {
  return std::make_unique<Border>(insets);
}

std::unique_ptr<Border> CreateThemedSolidBorder(int thickness, ui::ColorId color_id) {
  return std::make_unique<ThemedSolidBorder>(thickness, color_id);
}

View::View() = default;

View::~View() {
  // Children go first, each still able to reach its parent.
  while (!children_.empty()) {
    children_.pop_back();
  }
}

const ui::metadata::ClassMetaData* View::MetaData() {
  static const ui::metadata::ClassMetaData* data =
      new ui::metadata::ClassMetaData("View", nullptr, "ui/views/view");
  return data;
}

const ui::metadata::ClassMetaData* View::GetClassMetaData() const {
  return MetaData();
}

void View::AddChildViewImpl(std::unique_ptr<View> child, size_t index) {
  CHECK(child);
  CHECK(!child->parent_);
  index = std::min(index, children_.size());
  child->parent_ = this;
  View* raw = child.get();
  children_.insert(children_.begin() + index, std::move(child));
  child_pointers_.insert(child_pointers_.begin() + index, raw);
  if (GetWidget()) {
    raw->PropagateAddedToWidget();
  }
  InvalidateLayout();
}

void View::PropagateAddedToWidget() {
  AddedToWidget();
  for (View* child : child_pointers_) {
    child->PropagateAddedToWidget();
  }
}

std::unique_ptr<View> View::RemoveChildViewT(View* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const auto& owned) { return owned.get() == child; });
  if (it == children_.end()) {
    return nullptr;
  }
  if (FocusManager* focus_manager = GetFocusManager()) {
    focus_manager->ViewRemoved(child);
  }
  std::unique_ptr<View> owned = std::move(*it);
  children_.erase(it);
  std::erase(child_pointers_, child);
  owned->parent_ = nullptr;
  InvalidateLayout();
  return owned;
}

void View::RemoveAllChildViews() {
  while (!child_pointers_.empty()) {
    RemoveChildViewT(child_pointers_.back());
  }
}

bool View::Contains(const View* view) const {
  for (const View* v = view; v; v = v->parent_) {
    if (v == this) {
      return true;
    }
  }
  return false;
}

View* View::GetViewByID(int id) {
  if (id_ == id) {
    return this;
  }
  for (View* child : child_pointers_) {
    if (View* found = child->GetViewByID(id)) {
      return found;
    }
  }
  return nullptr;
}

Widget* View::GetWidget() {
  return parent_ ? parent_->GetWidget() : nullptr;
}

const Widget* View::GetWidget() const {
  return const_cast<View*>(this)->GetWidget();
}

FocusManager* View::GetFocusManager() {
  Widget* widget = GetWidget();
  return widget ? widget->GetFocusManager() : nullptr;
}

const ui::ColorProvider* View::GetColorProvider() const {
  const Widget* widget = GetWidget();
  return widget ? widget->GetColorProvider() : nullptr;
}

SkColor View::GetColor(ui::ColorId id, SkColor fallback) const {
  const ui::ColorProvider* provider = GetColorProvider();
  return provider ? provider->GetColor(id) : fallback;
}

void View::SetBoundsRect(const gfx::Rect& bounds) {
  if (bounds == bounds_) {
    if (needs_layout_) {
      Layout();
    }
    return;
  }
  const gfx::Rect previous = bounds_;
  bounds_ = bounds;
  OnBoundsChanged(previous);
  Layout();
}

gfx::Insets View::GetInsets() const {
  return border_ ? border_->GetInsets() : gfx::Insets();
}

gfx::Rect View::GetContentsBounds() const {
  gfx::Rect contents = GetLocalBounds();
  contents.Inset(GetInsets());
  return contents;
}

gfx::Rect View::GetBoundsInRootView() const {
  gfx::Rect rect = GetLocalBounds();
  for (const View* v = this; v && v->parent_; v = v->parent_) {
    rect.Offset(v->x(), v->y());
  }
  return rect;
}

gfx::Point View::ConvertPointToTarget(const View* source, const View* target,
                                      const gfx::Point& point) {
  const gfx::Rect from = source->GetBoundsInRootView();
  const gfx::Rect to = target->GetBoundsInRootView();
  return {point.x + from.x() - to.x(), point.y + from.y() - to.y()};
}

gfx::Size View::GetPreferredSize() const {
  return preferred_size_ ? *preferred_size_ : CalculatePreferredSize();
}

gfx::Size View::CalculatePreferredSize() const {
  if (layout_manager_) {
    return layout_manager_->GetPreferredSize(this);
  }
  gfx::Size size;
  for (const View* child : child_pointers_) {
    if (child->GetVisible()) {
      size.SetToMax(gfx::Size(child->bounds().right(), child->bounds().bottom()));
    }
  }
  size.Enlarge(GetInsets().width(), GetInsets().height());
  return size;
}

void View::SetLayoutManagerImpl(std::unique_ptr<LayoutManager> layout) {
  layout_manager_ = std::move(layout);
  if (layout_manager_) {
    layout_manager_->Installed(this);
  }
  InvalidateLayout();
}

void View::Layout() {
  needs_layout_ = false;
  if (layout_manager_) {
    layout_manager_->Layout(this);
  }
  for (View* child : child_pointers_) {
    if (child->needs_layout_) {
      child->Layout();
    }
  }
}

void View::InvalidateLayout() {
  needs_layout_ = true;
  if (parent_) {
    parent_->InvalidateLayout();
  }
}

void View::PreferredSizeChanged() {
  InvalidateLayout();
  if (parent_) {
    parent_->ChildPreferredSizeChanged(this);
  }
}

void View::SetVisible(bool visible) {
  if (visible_ == visible) {
    return;
  }
  visible_ = visible;
  if (!visible) {
    if (FocusManager* focus_manager = GetFocusManager()) {
      focus_manager->ViewRemoved(this);
    }
  }
  PreferredSizeChanged();
}

void View::SetEnabled(bool enabled) {
  enabled_ = enabled;
}

bool View::IsDrawn() const {
  for (const View* v = this; v; v = v->parent_) {
    if (!v->visible_) {
      return false;
    }
  }
  return true;
}

bool View::HasFocus() const {
  const Widget* widget = GetWidget();
  return widget && const_cast<Widget*>(widget)->GetFocusManager()->GetFocusedView() == this;
}

void View::RequestFocus() {
  if (FocusManager* focus_manager = GetFocusManager(); focus_manager && IsFocusable()) {
    focus_manager->SetFocusedView(this);
  }
}

void View::SetBackground(std::unique_ptr<Background> background) {
  background_ = std::move(background);
}

void View::SetBorder(std::unique_ptr<Border> border) {
  border_ = std::move(border);
  PreferredSizeChanged();
}

void View::Paint(gfx::Canvas* canvas) {
  if (!visible_) {
    return;
  }
  canvas->Save();
  canvas->ClipRect(GetLocalBounds());
  if (background_) {
    background_->Paint(canvas, this);
  }
  if (border_) {
    border_->Paint(canvas, this);
  }
  OnPaint(canvas);
  for (View* child : child_pointers_) {
    canvas->Save();
    canvas->Translate({child->x(), child->y()});
    child->Paint(canvas);
    canvas->Restore();
  }
  canvas->Restore();
}

void View::OnPaint(gfx::Canvas* canvas) {}

View* View::GetEventHandlerForPoint(const gfx::Point& point) {
  if (!CanProcessEventsWithinSubtree()) {
    return this;
  }
  // The last child paints on top: it is asked first.
  for (auto it = child_pointers_.rbegin(); it != child_pointers_.rend(); ++it) {
    View* child = *it;
    if (!child->GetVisible() || !child->bounds().Contains(point)) {
      continue;
    }
    return child->GetEventHandlerForPoint({point.x - child->x(), point.y - child->y()});
  }
  return this;
}

}  // namespace views
