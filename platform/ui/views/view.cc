/*
 * Implements the tree of views: who owns whom, how a view gets its size and place, how it paints,
 * and which view a point belongs to. A parent owns its children in one list and mirrors them as
 * raw pointers in a second list of the same order, which most walks use. Changes mark views as
 * needing layout up to the root, and a later pass from the top lays out the marked ones. Painting
 * runs through the children first to last, and hit testing last to first, so the view drawn on top
 * is asked first. Backgrounds and borders are small objects a view holds and calls while painting.
 */
#include "ui/views/view.h"

#include <algorithm>
#include <cmath>

#include "base/logging.h"
#include "ui/color/color_provider.h"
#include "ui/accessibility/ax_node_data.h"
#include "ui/views/accessibility/view_accessibility.h"
#include "ui/views/animation/ink_drop.h"
#include "ui/views/focus/focus_manager.h"
#include "ui/views/layout/layout_manager.h"
#include "ui/views/widget/widget.h"

namespace views {
namespace {

// The colour is fixed when the background is made, so it does not follow a theme change;
// ThemedBackground does.
class SolidBackground : public Background {
 public:
  explicit SolidBackground(SkColor color) : color_(color) {}
  void Paint(gfx::Canvas* canvas, const View* view) const override {
    canvas->FillRect(view->GetLocalBounds(), color_);
  }

 private:
  SkColor color_;
};

// Keeps a colour id rather than a colour and looks it up at each paint, so after a theme change a
// repaint is enough to show the new colour.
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

// The insets given to Border equal the thickness, which keeps the view's contents bounds clear of
// the painted strips.
class ThemedSolidBorder : public Border {
 public:
  ThemedSolidBorder(int thickness, ui::ColorId color_id)
      : Border(gfx::Insets(thickness)), thickness_(thickness), color_id_(color_id) {}
  void Paint(gfx::Canvas* canvas, const View* view) const override {
    const SkColor color = view->GetColor(color_id_);
    const gfx::Rect bounds = view->GetLocalBounds();
    // Four strips along the edges: top, bottom, left, right. With thickness 2 in a 100 by 30 view,
    // the bottom strip starts at y 28 and the right one at x 98.
    canvas->FillRect({0, 0, bounds.width(), thickness_}, color);
    canvas->FillRect({0, bounds.height() - thickness_, bounds.width(), thickness_}, color);
    canvas->FillRect({0, 0, thickness_, bounds.height()}, color);
    canvas->FillRect({bounds.width() - thickness_, 0, thickness_, bounds.height()}, color);
  }

 private:
  int thickness_;
  ui::ColorId color_id_;
};

class RoundedRectBackground : public Background {
 public:
  // Half the border's thickness, rounded down: a border of 2 or 3 pulls the fill in by 1, while a
  // border of 1 or 0 leaves it at the view's full bounds.
  RoundedRectBackground(SkColor color, int radius, int for_border_thickness)
      : color_(color), radius_(radius), inset_(for_border_thickness / 2) {}
  void Paint(gfx::Canvas* canvas, const View* view) const override {
    gfx::Rect bounds = view->GetLocalBounds();
    bounds.Inset(gfx::Insets(inset_));
    canvas->FillRoundRect(bounds, radius_, color_);
  }

 private:
  SkColor color_;
  int radius_;
  int inset_;
};

class RoundedRectBorder : public Border {
 public:
  RoundedRectBorder(int thickness, int radius, SkColor color)
      : Border(gfx::Insets(thickness)), thickness_(thickness), radius_(radius), color_(color) {}
  void Paint(gfx::Canvas* canvas, const View* view) const override {
    canvas->DrawRoundRect(view->GetLocalBounds(), radius_, thickness_, color_);
  }

 private:
  int thickness_;
  int radius_;
  SkColor color_;
};

// Wraps another border: the inner one paints as before, against the whole view, and only the
// insets grow by the padding.
class PaddedBorder : public Border {
 public:
  // The base class is initialised before border_, so the insets are read while `border` still
  // holds the object; it must not be null.
  PaddedBorder(std::unique_ptr<Border> border, const gfx::Insets& padding)
      : Border(border->GetInsets() + padding), border_(std::move(border)) {}
  void Paint(gfx::Canvas* canvas, const View* view) const override {
    border_->Paint(canvas, view);
  }

 private:
  std::unique_ptr<Border> border_;
};

}  // namespace

std::unique_ptr<Background> CreateRoundedRectBackground(SkColor color, int radius,
                                                        int for_border_thickness) {
  return std::make_unique<RoundedRectBackground>(color, radius, for_border_thickness);
}

std::unique_ptr<Border> CreateRoundedRectBorder(int thickness, int radius, SkColor color) {
  return std::make_unique<RoundedRectBorder>(thickness, radius, color);
}

std::unique_ptr<Border> CreatePaddedBorder(std::unique_ptr<Border> border,
                                           const gfx::Insets& padding) {
  return std::make_unique<PaddedBorder>(std::move(border), padding);
}

std::unique_ptr<Background> CreateSolidBackground(SkColor color) {
  return std::make_unique<SolidBackground>(color);
}

std::unique_ptr<Background> CreateThemedSolidBackground(ui::ColorId color_id) {
  // Radius 0 makes ThemedBackground fill a plain rectangle.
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

// AfterPropertyChange marks the parent for layout only when kMarginsKey changes; for the other
// keys it just calls the view's hook and its observers.
DEFINE_UI_CLASS_PROPERTY_KEY(gfx::Insets, kMarginsKey, gfx::Insets())
DEFINE_UI_CLASS_PROPERTY_KEY(int, kHitTestComponentKey, 0)
DEFINE_UI_CLASS_PROPERTY_KEY(ui::ElementIdentifier, kElementIdentifierKey, ui::ElementIdentifier())
DEFINE_UI_CLASS_PROPERTY_KEY(bool, kViewIgnoredByLayoutKey, false)

bool ViewTargeterDelegate::DoesIntersectRect(const View* target, const gfx::Rect& rect) const {
  return target->GetLocalBounds().Intersects(rect);
}

View::View() = default;

// Finds out who sizes the view by comparing heights: if the layout manager reports 20 but an
// overridden CalculatePreferredSize says 77, the answer is 77 at any width. When the two agree and
// no size was set by hand, the layout works out the height at `width`.
int View::GetHeightForWidth(int width) const {
  const int preferred = GetPreferredSize().height();
  // The layout answers only where it is what sizes the view: a view that
  // sets or computes its own size keeps it.
  if (layout_manager_ && !preferred_size_ &&
      layout_manager_->GetPreferredSize(this).height() == preferred) {
    return layout_manager_->GetPreferredHeightForWidth(this, width);
  }
  return preferred;
}

// Made on first use, so a view nobody asks about carries none. It can be created from a const
// call, which is why the constness of `this` is cast away.
ViewAccessibility& View::GetViewAccessibility() const {
  if (!view_accessibility_) {
    view_accessibility_ = std::make_unique<ViewAccessibility>(const_cast<View*>(this));
  }
  return *view_accessibility_;
}

void View::GetAccessibleNodeData(ui::AXNodeData* node_data) {
  node_data->role = ax::mojom::Role::kGenericContainer;
}

void View::SetAccessibleName(const std::u16string& name) {
  GetViewAccessibility().SetName(name);
}

void View::SetAccessibleRole(ax::mojom::Role role) {
  GetViewAccessibility().SetRole(role);
}

// Reads the role out of freshly gathered node data, so it returns what that gathering reports, not
// just a value set through SetAccessibleRole.
ax::mojom::Role View::GetAccessibleRole() const {
  ui::AXNodeData data;
  GetViewAccessibility().GetAccessibleNodeData(&data);
  return data.role;
}

std::u16string View::GetAccessibleName() const {
  ui::AXNodeData data;
  GetViewAccessibility().GetAccessibleNodeData(&data);
  return data.name;
}

// By the time this runs the subclass parts are already destroyed, so observers must treat the
// pointer as a plain View. They are told first, while the children are still in place.
View::~View() {
  for (ViewObserver& observer : observers_) {
    observer.OnViewIsDeleting(this);
  }
  // Children go first, each still able to reach its parent; a child its
  // client owns is only let go.
  while (!children_.empty()) {
    // The child leaves both lists before it is destroyed, so code run by its destructor never
    // finds it among the children, while its parent_ still points here.
    std::unique_ptr<View> child = std::move(children_.back());
    children_.pop_back();
    child_pointers_.pop_back();
    if (child->owned_by_client_) {
      child->parent_ = nullptr;
      // Gives up ownership without deleting; parent_ was cleared first because the child outlives
      // this view.
      child.release();
    }
  }
}

const ui::metadata::ClassMetaData* View::MetaData() {
  // Built once on the first call and never deleted, so the pointer stays valid until the process
  // ends.
  static const ui::metadata::ClassMetaData* data =
      new ui::metadata::ClassMetaData("View", nullptr, "ui/views/view");
  return data;
}

const ui::metadata::ClassMetaData* View::GetClassMetaData() const {
  return MetaData();
}

void View::AddObserver(ViewObserver* observer) {
  observers_.AddObserver(observer);
}

void View::RemoveObserver(ViewObserver* observer) {
  observers_.RemoveObserver(observer);
}

bool View::HasObserver(const ViewObserver* observer) const {
  return observers_.HasObserver(observer);
}

// Takes ownership and puts the child at `index`; an index past the end appends. The child must
// have no parent. Observers hear of it before the child learns of its widget, and layout is only
// marked here, not run.
void View::AddChildViewImpl(std::unique_ptr<View> child, size_t index) {
  CHECK(child);
  CHECK(!child->parent_) << "remove the view from its parent first";
  index = std::min(index, children_.size());
  child->parent_ = this;
  View* raw = child.get();
  children_.insert(children_.begin() + index, std::move(child));
  // Both lists must get the child at the same index, since ReorderChildView uses a position found
  // in one to edit the other.
  child_pointers_.insert(child_pointers_.begin() + index, raw);
  for (ViewObserver& observer : observers_) {
    observer.OnChildViewAdded(this, raw);
  }
  // In a tree without a widget these notices wait until the tree itself is added to one.
  if (GetWidget()) {
    raw->PropagateAddedToWidget();
    raw->PropagateThemeChanged();
  }
  InvalidateLayout();
}

void View::PropagateAddedToWidget() {
  AddedToWidget();
  for (ViewObserver& observer : observers_) {
    observer.OnViewAddedToWidget(this);
  }
  // A copy: AddedToWidget may add children, which are told on their own.
  const std::vector<View*> children = child_pointers_;
  for (View* child : children) {
    // An earlier child's notice may have taken this one out of the view; it is then skipped.
    if (child->parent_ == this) {
      child->PropagateAddedToWidget();
    }
  }
}

// Works from the leaves up, the reverse of PropagateAddedToWidget, so a view's own
// RemovedFromWidget runs after those of its descendants.
void View::PropagateRemovedFromWidget() {
  for (View* child : child_pointers_) {
    child->PropagateRemovedFromWidget();
  }
  if (ink_drop_) {
    ink_drop_->HostRemovedFromWidget();
  }
  RemovedFromWidget();
  for (ViewObserver& observer : observers_) {
    observer.OnViewRemovedFromWidget(this);
  }
}

// Children handle the new theme before their parent, so a parent's OnThemeChanged runs last and
// can override what its children chose.
void View::PropagateThemeChanged() {
  const std::vector<View*> children = child_pointers_;
  for (View* child : children) {
    child->PropagateThemeChanged();
  }
  OnThemeChanged();
  for (ViewObserver& observer : observers_) {
    observer.OnViewThemeChanged(this);
  }
  SchedulePaint();
}

// Common path of both removal methods. Returns null, changing nothing, when `child` is null or not
// a child of this view; otherwise the caller receives ownership.
std::unique_ptr<View> View::DetachChild(View* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const auto& owned) { return owned.get() == child; });
  if (it == children_.end()) {
    return nullptr;
  }
  if (Widget* widget = GetWidget()) {
    // One notice for everything that leaves: whoever holds a pointer into
    // the subtree (the widget's pressed, hovered and capturing views, the
    // focus, bubble anchors, shortcut targets) lets go while it is alive.
    child->PropagateRemovedFromWidget();
    widget->ViewRemovedFromWidget(child);
  }
  // The removal above may have changed the list (a view's RemovedFromWidget
  // removing siblings); find the child again.
  it = std::find_if(children_.begin(), children_.end(),
                    [child](const auto& owned) { return owned.get() == child; });
  CHECK(it != children_.end());
  // Held here until the return, so `child` stays valid for the observers below even though it is
  // in neither list any more.
  std::unique_ptr<View> owned = std::move(*it);
  children_.erase(it);
  std::erase(child_pointers_, child);
  owned->parent_ = nullptr;
  for (ViewObserver& observer : observers_) {
    observer.OnChildViewRemoved(this, child);
  }
  InvalidateLayout();
  return owned;
}

// Hands the child to the caller, who destroys it by dropping the result.
std::unique_ptr<View> View::RemoveChildViewT(View* child) {
  DCHECK(!child || !child->owned_by_client_) << "use RemoveChildView for client-owned views";
  return DetachChild(child);
}

// Destroys the child when `owned` goes out of scope, unless its client owns it: then the pointer
// is released and the view lives on without a parent.
void View::RemoveChildView(View* child) {
  std::unique_ptr<View> owned = DetachChild(child);
  if (owned && owned->owned_by_client_) {
    owned.release();
  }
}

void View::RemoveAllChildViews() {
  // Takes the last child each time and reads the list afresh, so removals made by a child's own
  // callbacks do no harm to the loop.
  while (!child_pointers_.empty()) {
    RemoveChildView(child_pointers_.back());
  }
}

// `index` is the position after the move: with children A, B, C, moving A to 2 gives B, C, A. A
// larger index means last. No added or removed notices go out, as the child never leaves the tree.
void View::ReorderChildView(View* child, size_t index) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const auto& owned) { return owned.get() == child; });
  CHECK(it != children_.end()) << "not a child";
  index = std::min(index, children_.size() - 1);
  const size_t from = it - children_.begin();
  if (from == index) {
    return;
  }
  std::unique_ptr<View> owned = std::move(*it);
  children_.erase(it);
  child_pointers_.erase(child_pointers_.begin() + from);
  children_.insert(children_.begin() + index, std::move(owned));
  child_pointers_.insert(child_pointers_.begin() + index, child);
  InvalidateLayout();
  // Paint order follows child order, so a move can change what covers what even where no bounds
  // change.
  SchedulePaint();
}

std::optional<size_t> View::GetIndexOf(const View* child) const {
  auto it = std::find(child_pointers_.begin(), child_pointers_.end(), child);
  if (it == child_pointers_.end()) {
    return std::nullopt;
  }
  return it - child_pointers_.begin();
}

// A view contains itself; null is contained by nothing.
bool View::Contains(const View* view) const {
  for (const View* v = view; v; v = v->parent_) {
    if (v == this) {
      return true;
    }
  }
  return false;
}

// Checks the view itself, then each child's whole subtree in order, so among duplicate ids the
// first in that order wins.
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

// Appends to `out` without clearing it, parents before their children; subclasses of `meta` count
// too.
void View::CollectViewsOfClass(const ui::metadata::ClassMetaData* meta, std::vector<View*>* out) {
  if (GetClassMetaData()->IsSubclassOf(meta)) {
    out->push_back(this);
  }
  for (View* child : child_pointers_) {
    child->CollectViewsOfClass(meta, out);
  }
}

// Climbs to the top of the tree for the answer; here a view without a parent has none.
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

// Outside a widget there is no colour provider, and the caller's fallback is returned.
SkColor View::GetColor(ui::ColorId id, SkColor fallback) const {
  const ui::ColorProvider* provider = GetColorProvider();
  return provider ? provider->GetColor(id) : fallback;
}

// Setting the same bounds still runs a pending layout, so a parent can reposition its children and
// rely on marked ones being laid out.
void View::SetBoundsRect(const gfx::Rect& bounds) {
  if (bounds == bounds_) {
    if (needs_layout_) {
      RunLayout();
    }
    return;
  }
  const gfx::Rect previous = bounds_;
  bounds_ = bounds;
  OnBoundsChanged(previous);
  for (ViewObserver& observer : observers_) {
    observer.OnViewBoundsChanged(this);
  }
  // A move keeps the children where they are; a new size lays them out.
  if (needs_layout_ || previous.size() != bounds.size()) {
    // needs_layout_ is read after the callbacks above, so a layout they asked for runs now too.
    RunLayout();
  }
}

gfx::Insets View::GetInsets() const {
  return border_ ? border_->GetInsets() : gfx::Insets();
}

gfx::Rect View::GetContentsBounds() const {
  gfx::Rect contents = GetLocalBounds();
  contents.Inset(GetInsets());
  return contents;
}

bool View::GetMirrored() const {
  const Widget* widget = GetWidget();
  return widget && widget->IsRTL();
}

// Flips the rectangle within this view's width for right-to-left: in a view 100 wide, x 10 with
// width 20 becomes x 70. Stored bounds stay unflipped; painting, hit testing and coordinate
// conversion apply the flip.
gfx::Rect View::GetMirroredRect(const gfx::Rect& rect) const {
  if (!GetMirrored()) {
    return rect;
  }
  return gfx::Rect(width() - rect.x() - rect.width(), rect.y(), rect.width(), rect.height());
}

gfx::Rect View::GetMirroredBounds() const {
  return parent_ ? parent_->GetMirroredRect(bounds_) : bounds_;
}

gfx::Rect View::GetBoundsInRootView() const {
  gfx::Rect rect = GetLocalBounds();
  // Adds up the mirrored origins of the view and its ancestors, stopping before the root, whose
  // own origin is not counted.
  for (const View* v = this; v && v->parent_; v = v->parent_) {
    const gfx::Rect mirrored = v->GetMirroredBounds();
    rect.Offset(mirrored.x(), mirrored.y());
  }
  return rect;
}

gfx::Rect View::GetBoundsInScreen() const {
  gfx::Rect rect = GetBoundsInRootView();
  if (const Widget* widget = GetWidget()) {
    rect.Offset(widget->GetWindowBoundsInScreen().x(), widget->GetWindowBoundsInScreen().y());
  }
  return rect;
}

// Goes through screen coordinates, so the two views may be in different widgets.
gfx::Point View::ConvertPointToTarget(const View* source, const View* target,
                                      const gfx::Point& point) {
  const gfx::Point in_screen = ConvertPointToScreen(source, point);
  return ConvertPointFromScreen(target, in_screen);
}

gfx::Point View::ConvertPointToWidget(const View* source, const gfx::Point& point) {
  const gfx::Rect from = source->GetBoundsInRootView();
  return {point.x + from.x(), point.y + from.y()};
}

gfx::Point View::ConvertPointFromWidget(const View* target, const gfx::Point& point) {
  const gfx::Rect to = target->GetBoundsInRootView();
  return {point.x - to.x(), point.y - to.y()};
}

gfx::Point View::ConvertPointToScreen(const View* source, const gfx::Point& point) {
  const gfx::Rect from = source->GetBoundsInScreen();
  return {point.x + from.x(), point.y + from.y()};
}

gfx::Point View::ConvertPointFromScreen(const View* target, const gfx::Point& point) {
  const gfx::Rect to = target->GetBoundsInScreen();
  return {point.x - to.x(), point.y - to.y()};
}

void View::SetPreferredSize(std::optional<gfx::Size> size) {
  if (preferred_size_ == size) {
    return;
  }
  preferred_size_ = size;
  PreferredSizeChanged();
}

// A size set by hand wins over the computed one; SetPreferredSize with nullopt goes back to
// computing.
gfx::Size View::GetPreferredSize() const {
  return preferred_size_ ? *preferred_size_ : CalculatePreferredSize();
}

// Fits the preferred size to the limits given. A view preferring 200 by 20 with a width limit of
// 100 becomes 100 wide and as tall as GetHeightForWidth(100) says, so text can wrap; a height
// limit then cuts that. A size set by hand keeps its height when narrowed. Negative limits count
// as 0.
gfx::Size View::GetPreferredSize(const SizeBounds& bounds) const {
  gfx::Size size = GetPreferredSize();
  if (bounds.width && *bounds.width < size.width()) {
    const int width = std::max(*bounds.width, 0);
    size = gfx::Size(width, preferred_size_ ? size.height() : GetHeightForWidth(width));
  }
  if (bounds.height) {
    size.set_height(std::min(size.height(), std::max(*bounds.height, 0)));
  }
  return size;
}

gfx::Size View::GetMinimumSize() const {
  if (layout_manager_) {
    return layout_manager_->GetMinimumSize(this);
  }
  return GetPreferredSize();
}

gfx::Size View::CalculatePreferredSize() const {
  if (layout_manager_) {
    return layout_manager_->GetPreferredSize(this);
  }
  // Without a layout manager the size comes from where the visible children stand now: a child at
  // 10, 10 of 30 by 20 gives 40 by 30, plus the insets.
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

// An InvalidateLayout made during Layout sets the flag again and so is kept for the next pass;
// clearing it afterwards would lose it.
void View::RunLayout() {
  // Cleared before the view's own Layout runs, which subclasses override.
  needs_layout_ = false;
  Layout();
}

// Children given a new size were already laid out from SetBoundsRect, which cleared their flag.
// The last call reaches those whose size stayed the same but which are marked. An override that
// skips this method has to lay out such children itself.
void View::Layout() {
  if (layout_manager_) {
    layout_manager_->Layout(this);
  }
  LayoutImmediatelyIfNeeded();
}

void View::LayoutImmediatelyIfNeeded() {
  // A copy: a child's layout may add or remove views.
  const std::vector<View*> children = child_pointers_;
  for (View* child : children) {
    if (child->parent_ == this && child->needs_layout_) {
      child->RunLayout();
    }
  }
}

// Marks every ancestor as well, because LayoutImmediatelyIfNeeded goes down only into marked
// children: an unmarked view in between would hide this one from the pass.
void View::InvalidateLayout() {
  for (View* v = this; v; v = v->parent_) {
    v->needs_layout_ = true;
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
  // The widget is told while the view still counts as visible, before the flag and the notices
  // change.
  if (!visible) {
    if (Widget* widget = GetWidget()) {
      widget->ViewHidden(this);
    }
  }
  visible_ = visible;
  PropagateVisibilityNotifications(this, visible);
  PreferredSizeChanged();
  SchedulePaint();
}

// `start` is the view whose flag changed, passed down unchanged so that a descendant can tell an
// ancestor's change from its own. Descendants are told first, and their own flags stay as they
// were.
void View::PropagateVisibilityNotifications(View* start, bool is_visible) {
  for (View* child : child_pointers_) {
    child->PropagateVisibilityNotifications(start, is_visible);
  }
  VisibilityChanged(start, is_visible);
  for (ViewObserver& observer : observers_) {
    observer.OnViewVisibilityChanged(this, start);
  }
}

void View::SetEnabled(bool enabled) {
  if (enabled_ == enabled) {
    return;
  }
  enabled_ = enabled;
  SchedulePaint();
}

// True only if the view and all its ancestors are visible; being in a widget is not required.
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

// Does nothing outside a widget or when the view is not focusable.
void View::RequestFocus() {
  if (FocusManager* focus_manager = GetFocusManager(); focus_manager && IsFocusable()) {
    focus_manager->SetFocusedView(this);
  }
}

void View::NotifyFocused() {
  OnFocus();
  for (ViewObserver& observer : observers_) {
    observer.OnViewFocused(this);
  }
}

void View::NotifyBlurred() {
  OnBlur();
  for (ViewObserver& observer : observers_) {
    observer.OnViewBlurred(this);
  }
}

void View::AfterPropertyChange(const void* key) {
  OnPropertyChanged(key);
  for (ViewObserver& observer : observers_) {
    observer.OnViewPropertyChanged(this, key);
  }
  // The parent's layout reads a child's margins, so it is the parent that must be laid out again.
  if (key == kMarginsKey && parent_) {
    parent_->InvalidateLayout();
  }
}

void View::SetBackground(std::unique_ptr<Background> background) {
  background_ = std::move(background);
  SchedulePaint();
}

// A border's insets count towards the view's size, so a new one needs layout; a new background
// only needs a repaint.
void View::SetBorder(std::unique_ptr<Border> border) {
  border_ = std::move(border);
  PreferredSizeChanged();
}

// The first call fixes the layer's type; later calls keep the existing layer.
void View::SetPaintToLayer(ui::LayerType type) {
  if (!layer_) {
    layer_ = std::make_unique<ui::Layer>(type);
  }
}

void View::SetOpacity(float opacity) {
  // Clamped before the comparison, so setting 1.5 on a fully opaque view changes nothing.
  opacity = std::clamp(opacity, 0.0f, 1.0f);
  if (opacity == opacity_) {
    return;
  }
  opacity_ = opacity;
  SchedulePaint();
}

// Draws back to front: background, border, ink drop, the view's own content, then the children.
// The clip covers them all, so no child shows outside its parent. A hidden or fully transparent
// view leaves before the canvas is saved, which keeps saves and restores paired.
void View::Paint(gfx::Canvas* canvas) {
  if (!visible_ || opacity_ <= 0) {
    return;
  }
  if (opacity_ < 1) {
    // Fades the view and its children as one picture, so overlapping parts do not show through
    // each other. An opacity of 0.5 gives an alpha of 128.
    canvas->SaveLayerAlpha(static_cast<uint8_t>(std::lround(opacity_ * 255)));
  } else {
    canvas->Save();
  }
  canvas->ClipRect(GetLocalBounds());
  if (background_) {
    background_->Paint(canvas, this);
  }
  if (border_) {
    border_->Paint(canvas, this);
  }
  if (ink_drop_) {
    ink_drop_->Paint(canvas);
  }
  OnPaint(canvas);
  PaintChildren(canvas);
  canvas->Restore();
}

void View::OnPaint(gfx::Canvas* canvas) {}

void View::PaintChildren(gfx::Canvas* canvas) {
  for (View* child : child_pointers_) {
    PaintChild(child, canvas);
  }
}

// Moves the origin to the child's mirrored place, so the child paints from 0, 0 and need not know
// where it stands.
void View::PaintChild(View* child, gfx::Canvas* canvas) {
  const gfx::Rect bounds = child->GetMirroredBounds();
  canvas->Save();
  canvas->Translate({bounds.x(), bounds.y()});
  child->Paint(canvas);
  canvas->Restore();
}

// A view acts as its own targeter unless a delegate is set. The point is passed as a 1 by 1
// rectangle.
bool View::HitTestPoint(const gfx::Point& point) const {
  const ViewTargeterDelegate* delegate = targeter_delegate_ ? targeter_delegate_ : this;
  return delegate->DoesIntersectRect(this, gfx::Rect(point.x, point.y, 1, 1));
}

View* View::GetEventHandlerForPoint(const gfx::Point& point) {
  const ViewTargeterDelegate* delegate = targeter_delegate_ ? targeter_delegate_ : this;
  return delegate->TargetForRect(this, gfx::Rect(point.x, point.y, 1, 1));
}

// Only the rectangle's origin is used. Each level turns it into the child's coordinates and asks
// again: point 30, 10 in a child at 20, 5 becomes 10, 5. The first child that accepts settles the
// search, and `root` is the answer when none does.
View* ViewTargeterDelegate::TargetForRect(View* root, const gfx::Rect& rect) const {
  // The last child paints on top: it is asked first. A child that takes no
  // events in its subtree is looked through, to the views below it.
  const gfx::Point point = rect.origin();
  for (auto it = root->children().rbegin(); it != root->children().rend(); ++it) {
    View* child = *it;
    if (!child->GetVisible() || !child->CanProcessEventsWithinSubtree()) {
      continue;
    }
    const gfx::Rect bounds = child->GetMirroredBounds();
    const gfx::Point local{point.x - bounds.x(), point.y - bounds.y()};
    if (!bounds.Contains(point) || !child->HitTestPoint(local)) {
      continue;
    }
    return child->GetEventHandlerForPoint(local);
  }
  return root;
}

// Without a drag controller nothing can be dragged from the view, even though CanStartDragFrom
// then answers true.
int View::GetDragOperations(const gfx::Point& press_pt) {
  return drag_controller_ ? drag_controller_->GetDragOperationsForView(this, press_pt)
                          : ui::DragDropTypes::DRAG_NONE;
}

bool View::CanStartDragFrom(const gfx::Point& press_pt, const gfx::Point& p) {
  return !drag_controller_ || drag_controller_->CanStartDragForView(this, press_pt, p);
}

void View::WriteDragData(const gfx::Point& press_pt, ui::OSExchangeData* data) {
  if (drag_controller_) {
    drag_controller_->WriteDragDataForView(this, press_pt, data);
  }
}

bool View::AcceptsDrop(const ui::OSExchangeData& data) {
  if (!GetEnabled()) {
    return false;
  }
  int formats = 0;
  std::set<ui::ClipboardFormatType> format_types;
  // The formats are checked only when the view names some; otherwise CanDrop alone decides. A
  // disabled view refuses before either is asked.
  if (GetDropFormats(&formats, &format_types) && !data.HasAnyFormat(formats, format_types)) {
    return false;
  }
  return CanDrop(data);
}

// static
bool View::ExceededDragThreshold(const gfx::Vector2d& delta) {
  // Each axis is measured on its own, and a move of exactly kDragThreshold does not count yet.
  return std::abs(delta.x) > kDragThreshold || std::abs(delta.y) > kDragThreshold;
}

}  // namespace views
