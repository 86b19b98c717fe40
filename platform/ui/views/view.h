// A rectangle in a tree of views: its bounds in its parent's coordinates,
// its children (which it owns), how it lays them out, how it paints itself
// (background, border, its own content, then its children) and which events
// it takes. Every view class carries class metadata (METADATA_HEADER).
//
// Lives on the UI thread; owned by its parent, the root view by its widget.
#ifndef UI_VIEWS_VIEW_H_
#define UI_VIEWS_VIEW_H_

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/observer_list.h"
#include "ui/accessibility/ax_enums.h"
#include "ui/base/class_property.h"
#include "ui/base/dragdrop/drop_target_event.h"
#include "ui/base/dragdrop/os_exchange_data.h"
#include "ui/base/interaction/element_identifier.h"
#include "ui/base/metadata/metadata.h"
#include "ui/color/color_id.h"
#include "ui/compositor/layer.h"
#include "ui/events/event.h"
#include "ui/gfx/canvas.h"
#include "ui/gfx/geometry/rect.h"

namespace ui {
class ColorProvider;
struct AXNodeData;
}

namespace views {

class FocusManager;
class InkDrop;
class InkDropHost;
class LayoutManager;
class View;
class ViewAccessibility;
class Widget;

// Told of one view's changes. An observer removes itself before it goes
// (base::ScopedObservation<View, ViewObserver>).
class ViewObserver {
 public:
  virtual ~ViewObserver() = default;

  virtual void OnChildViewAdded(View* observed_view, View* child) {}
  virtual void OnChildViewRemoved(View* observed_view, View* child) {}
  virtual void OnViewBoundsChanged(View* observed_view) {}
  // `starting_view` is the view whose visibility was set: the observed view
  // or one of its ancestors.
  virtual void OnViewVisibilityChanged(View* observed_view, View* starting_view) {}
  virtual void OnViewPropertyChanged(View* observed_view, const void* key) {}
  virtual void OnViewAddedToWidget(View* observed_view) {}
  virtual void OnViewRemovedFromWidget(View* observed_view) {}
  virtual void OnViewThemeChanged(View* observed_view) {}
  virtual void OnViewFocused(View* observed_view) {}
  virtual void OnViewBlurred(View* observed_view) {}
  // The view's destructor has started; its children are still there.
  virtual void OnViewIsDeleting(View* observed_view) {}
};

// Decides which part of a view takes events at a point: a view whose shape
// is not its rectangle (a round button, a window edge) answers here.
class ViewTargeterDelegate {
 public:
  virtual ~ViewTargeterDelegate() = default;
  // `rect` in the target's coordinates. The rectangle test by default.
  virtual bool DoesIntersectRect(const View* target, const gfx::Rect& rect) const;
  // The view under `rect` (`root`'s coordinates) that takes events, searched
  // from `root` down: by default the last drawn child that `rect` hits, asked
  // in turn, else `root`. A view that paints its children out of order (a
  // tab strip: the active tab over its neighbours) answers in paint order.
  virtual View* TargetForRect(View* root, const gfx::Rect& rect) const;
};

// Says for a view whether and what it lets the user drag (a bookmark
// button's owner, a tab strip). Not owned by the view; it clears itself
// from the view before it goes.
class DragController {
 public:
  virtual ~DragController() = default;
  virtual void WriteDragDataForView(View* sender, const gfx::Point& press_pt,
                                    ui::OSExchangeData* data) = 0;
  // DragDropTypes::DragOperation bits; none for no drag.
  virtual int GetDragOperationsForView(View* sender, const gfx::Point& press_pt) = 0;
  // Whether the pointer, pressed at `press_pt` and now at `p` (both in the
  // sender's coordinates), has gone far enough to start the drag; asked
  // once the toolkit's own threshold is passed.
  virtual bool CanStartDragForView(View* sender, const gfx::Point& press_pt, const gfx::Point& p) {
    return true;
  }
};

// Bounds a view may be asked to fit in; an axis without a bound is
// unbounded.
struct SizeBounds {
  std::optional<int> width;
  std::optional<int> height;
};

// Fills a view's bounds before it paints: a fixed colour or one of its
// colour provider's, optionally with rounded corners.
class Background {
 public:
  virtual ~Background() = default;
  virtual void Paint(gfx::Canvas* canvas, const class View* view) const = 0;
};
std::unique_ptr<Background> CreateSolidBackground(SkColor color);
std::unique_ptr<Background> CreateThemedSolidBackground(ui::ColorId color_id);
std::unique_ptr<Background> CreateThemedRoundedRectBackground(ui::ColorId color_id, int radius);
// A filled rounded rectangle inset by half of `for_border_thickness`, so
// that it meets the middle of a border of that thickness drawn over it.
std::unique_ptr<Background> CreateRoundedRectBackground(SkColor color, int radius,
                                                        int for_border_thickness = 0);

// Takes room inside a view's bounds and may paint there.
class Border {
 public:
  explicit Border(const gfx::Insets& insets) : insets_(insets) {}
  virtual ~Border() = default;
  const gfx::Insets& GetInsets() const { return insets_; }
  virtual void Paint(gfx::Canvas* canvas, const class View* view) const {}

 protected:
  void set_insets(const gfx::Insets& insets) { insets_ = insets; }

 private:
  gfx::Insets insets_;
};
std::unique_ptr<Border> CreateEmptyBorder(const gfx::Insets& insets);
std::unique_ptr<Border> CreateThemedSolidBorder(int thickness, ui::ColorId color_id);
// An outline of `thickness` with corners of `radius` along the bounds.
std::unique_ptr<Border> CreateRoundedRectBorder(int thickness, int radius, SkColor color);
// `border` with `padding` more room inside it; `border` paints as before.
std::unique_ptr<Border> CreatePaddedBorder(std::unique_ptr<Border> border,
                                           const gfx::Insets& padding);

class View : public ui::PropertyHandler, public ViewTargeterDelegate {
 public:
  View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;
  virtual ~View();

  static const ui::metadata::ClassMetaData* MetaData();
  virtual const ui::metadata::ClassMetaData* GetClassMetaData() const;
  const std::string& GetClassName() const { return GetClassMetaData()->type_name(); }
  // Metadata walks: whether this view's class is `T` or derives from it.
  template <typename T>
  bool IsViewClass() const {
    return GetClassMetaData()->IsSubclassOf(T::MetaData());
  }
  // Observers.
  void AddObserver(ViewObserver* observer);
  void RemoveObserver(ViewObserver* observer);
  bool HasObserver(const ViewObserver* observer) const;

  // Tree.
  template <typename T>
  T* AddChildView(std::unique_ptr<T> child) {
    T* raw = child.get();
    AddChildViewImpl(std::move(child), children_.size());
    return raw;
  }
  // A child its client owns (set_owned_by_client): the tree never
  // destroys it.
  template <typename T>
  T* AddChildView(T* client_owned) {
    CHECK(client_owned->owned_by_client());
    AddChildViewImpl(std::unique_ptr<View>(client_owned), children_.size());
    return client_owned;
  }
  template <typename T>
  T* AddChildViewAt(std::unique_ptr<T> child, size_t index) {
    T* raw = child.get();
    AddChildViewImpl(std::move(child), index);
    return raw;
  }
  // Takes `child` out of this view without destroying it (the caller gets
  // it). Every holder of a pointer into the child's subtree in the widget
  // (pressed, hovered and capturing views, focus, bubble anchors) is
  // cleared first. Null when `child` is not a child of this view.
  std::unique_ptr<View> RemoveChildViewT(View* child);
  // The same for a child whose owner is not its parent (see
  // set_owned_by_client): it leaves the tree and lives on.
  void RemoveChildView(View* child);
  // Destroys every child (client-owned ones only leave).
  void RemoveAllChildViews();
  // Moves `child` to `index` among its siblings (the end when past it).
  void ReorderChildView(View* child, size_t index);
  std::optional<size_t> GetIndexOf(const View* child) const;
  // A view owned by someone other than its parent: the parent never
  // destroys it, it only lets go of it.
  void set_owned_by_client() { owned_by_client_ = true; }
  bool owned_by_client() const { return owned_by_client_; }
  const std::vector<View*>& children() const { return child_pointers_; }
  View* parent() const { return parent_; }
  bool Contains(const View* view) const;
  // The first view of this subtree (this one included) with `id`.
  View* GetViewByID(int id);
  int GetID() const { return id_; }
  void SetID(int id) { id_ = id; }
  // The nearest ancestor (this view included) of class `T`, or null.
  template <typename T>
  T* GetAncestorOfClass() {
    for (View* v = this; v; v = v->parent_) {
      if (v->IsViewClass<T>()) {
        return static_cast<T*>(v);
      }
    }
    return nullptr;
  }
  // Every view of class `T` in this subtree, in tree order.
  template <typename T>
  std::vector<T*> GetViewsOfClass() {
    std::vector<T*> found;
    CollectViewsOfClass(T::MetaData(), reinterpret_cast<std::vector<View*>*>(&found));
    return found;
  }

  // The widget the tree is in; null while it is in none.
  virtual Widget* GetWidget();
  const Widget* GetWidget() const;
  FocusManager* GetFocusManager();
  // The widget's colours; null outside a widget.
  const ui::ColorProvider* GetColorProvider() const;
  // The colour of `id` in the widget's provider, or `fallback` outside one.
  SkColor GetColor(ui::ColorId id, SkColor fallback = gfx::kPlaceholder) const;

  // Geometry.
  const gfx::Rect& bounds() const { return bounds_; }
  void SetBoundsRect(const gfx::Rect& bounds);
  void SetBounds(int x, int y, int width, int height) { SetBoundsRect({x, y, width, height}); }
  void SetSize(const gfx::Size& size) { SetBoundsRect(gfx::Rect(bounds_.origin(), size)); }
  int x() const { return bounds_.x(); }
  int y() const { return bounds_.y(); }
  int width() const { return bounds_.width(); }
  int height() const { return bounds_.height(); }
  gfx::Rect GetLocalBounds() const { return gfx::Rect(bounds_.size()); }
  // Local bounds less the border and the view's insets.
  gfx::Rect GetContentsBounds() const;
  gfx::Insets GetInsets() const;
  // Bounds in the widget's root coordinates (mirrored where the layout
  // is right-to-left).
  gfx::Rect GetBoundsInRootView() const;
  gfx::Rect GetBoundsInScreen() const;
  static gfx::Point ConvertPointToTarget(const View* source, const View* target,
                                         const gfx::Point& point);
  static gfx::Point ConvertPointToWidget(const View* source, const gfx::Point& point);
  static gfx::Point ConvertPointFromWidget(const View* target, const gfx::Point& point);
  static gfx::Point ConvertPointToScreen(const View* source, const gfx::Point& point);
  static gfx::Point ConvertPointFromScreen(const View* target, const gfx::Point& point);

  // Right-to-left: layouts place children in logical (left-to-right)
  // coordinates; a mirrored view's children are drawn, hit and converted at
  // the mirrored x. A view follows its widget's direction.
  bool GetMirrored() const;
  // `rect` (logical, in this view's coordinates) as it stands on screen.
  gfx::Rect GetMirroredRect(const gfx::Rect& rect) const;
  int GetMirroredXInView(int x) const { return GetMirrored() ? width() - x : x; }
  // This view's bounds in its parent, as drawn.
  gfx::Rect GetMirroredBounds() const;
  int GetMirroredX() const { return GetMirroredBounds().x(); }

  // Layout.
  gfx::Size GetPreferredSize() const;
  // The preferred size within `bounds`: a bounded width is met by the
  // height the view needs at that width (GetHeightForWidth).
  gfx::Size GetPreferredSize(const SizeBounds& bounds) const;
  void SetPreferredSize(std::optional<gfx::Size> size);
  bool HasPreferredSizeSet() const { return preferred_size_.has_value(); }
  // The smallest size the view can be laid out at; the preferred size
  // unless the view (or its layout) says less.
  virtual gfx::Size GetMinimumSize() const;
  // The largest; unbounded (0) by default.
  virtual gfx::Size GetMaximumSize() const { return {}; }
  // The height the view needs at `width`: its layout's answer where it has
  // a layout, else its preferred height.
  virtual int GetHeightForWidth(int width) const;
  template <typename T>
  T* SetLayoutManager(std::unique_ptr<T> layout) {
    T* raw = layout.get();
    SetLayoutManagerImpl(std::move(layout));
    return raw;
  }
  LayoutManager* GetLayoutManager() const { return layout_manager_.get(); }
  // Lays the children out (through the layout manager, if any).
  virtual void Layout();
  // Marks this view and its ancestors as needing layout; the widget's next
  // flush (LayoutRootViewIfNecessary, a paint or an event) lays them out.
  void InvalidateLayout();
  bool needs_layout() const { return needs_layout_; }
  // Lays out now the views below this one that are marked.
  void LayoutImmediatelyIfNeeded();

  // State.
  bool GetVisible() const { return visible_; }
  void SetVisible(bool visible);
  // How opaque the view and its children are drawn, from 0 (not at all)
  // to 1 (as painted, the default): the whole subtree as one picture.
  void SetOpacity(float opacity);
  float GetOpacity() const { return opacity_; }
  // Gives the view a layer of its own (kept when it has one already);
  // painting is unchanged headless (see ui::Layer).
  void SetPaintToLayer(ui::LayerType type = ui::LayerType::kTextured);
  void DestroyLayer() { layer_.reset(); }
  // Null while the view has no layer.
  ui::Layer* layer() { return layer_.get(); }
  const ui::Layer* layer() const { return layer_.get(); }
  bool GetEnabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Visible and in a visible parent chain.
  bool IsDrawn() const;
  void SetFocusBehavior(bool focusable) { focusable_ = focusable; }
  bool IsFocusable() const { return focusable_ && visible_ && enabled_; }
  bool HasFocus() const;
  void RequestFocus();
  const std::u16string& GetTooltipText() const { return tooltip_; }
  void SetTooltipText(const std::u16string& tooltip) { tooltip_ = tooltip; }

  // Accessibility. Every view has a role and a name: what its class says
  // (GetAccessibleNodeData) unless its owner sets them.
  ViewAccessibility& GetViewAccessibility() const;
  // What the view's class says of itself; a plain view is a generic
  // container without a name. Called by ViewAccessibility, which adds what
  // the owner set.
  virtual void GetAccessibleNodeData(ui::AXNodeData* node_data);
  void SetAccessibleName(const std::u16string& name);
  void SetAccessibleRole(ax::mojom::Role role);
  // The role and name as read now (the owner's over the class's).
  ax::mojom::Role GetAccessibleRole() const;
  std::u16string GetAccessibleName() const;

  // Theme: called when the view joins a widget and whenever the widget's
  // colours change, children before their parent.
  void PropagateThemeChanged();

  // Painting.
  void SchedulePaint() { ++paint_requests_; }
  int paint_requests_for_testing() const { return paint_requests_; }
  void SetBackground(std::unique_ptr<Background> background);
  const Background* background() const { return background_.get(); }
  void SetBorder(std::unique_ptr<Border> border);
  const Border* border() const { return border_.get(); }
  // Paints this view and its subtree with `canvas` in this view's
  // coordinates.
  void Paint(gfx::Canvas* canvas);

  // Events, in this view's coordinates. True when the view took the event.
  virtual bool OnMousePressed(const ui::MouseEvent& event) { return false; }
  virtual void OnMouseReleased(const ui::MouseEvent& event) {}
  virtual bool OnMouseDragged(const ui::MouseEvent& event) { return false; }
  virtual void OnMouseMoved(const ui::MouseEvent& event) {}
  virtual void OnMouseEntered(const ui::MouseEvent& event) {}
  virtual void OnMouseExited(const ui::MouseEvent& event) {}
  // True when the view took the wheel event.
  virtual bool OnMouseWheel(const ui::MouseWheelEvent& event) { return false; }
  // The mouse capture the widget held for this view was taken away.
  virtual void OnMouseCaptureLost() {}
  virtual bool OnKeyPressed(const ui::KeyEvent& event) { return false; }
  // True for a key this view, when focused, handles itself although the
  // focus manager would otherwise take it (Tab's focus traversal).
  virtual bool SkipDefaultKeyEventProcessing(const ui::KeyEvent& event) { return false; }
  virtual void OnGestureEvent(ui::GestureEvent* event) {}
  virtual void OnFocus() {}
  virtual void OnBlur() {}
  // The deepest drawn, enabled view under `point` (this view's
  // coordinates) that takes events; this view when no child does.
  View* GetEventHandlerForPoint(const gfx::Point& point);
  virtual bool CanProcessEventsWithinSubtree() const { return can_process_events_within_subtree_; }
  void SetCanProcessEventsWithinSubtree(bool can) { can_process_events_within_subtree_ = can; }
  // Whether `point` (this view's coordinates) hits the view, asked through
  // its targeter delegate.
  bool HitTestPoint(const gfx::Point& point) const;
  void SetEventTargeterDelegate(const ViewTargeterDelegate* delegate) { targeter_delegate_ = delegate; }

  // Drag and drop. As a source: a press followed by a drag past the
  // threshold starts a drag when the view (or its drag controller) allows
  // operations at the press point; the view writes the data and hears
  // OnDragDone when the drag ends, whichever way. As a target: the deepest
  // enabled view under the pointer that can drop the data takes it. A view
  // that names its drop formats never sees data in none of them.
  void set_drag_controller(DragController* controller) { drag_controller_ = controller; }
  DragController* drag_controller() const { return drag_controller_; }
  virtual int GetDragOperations(const gfx::Point& press_pt);
  // The drag controller's say on starting a drag here (true without one).
  bool CanStartDragFrom(const gfx::Point& press_pt, const gfx::Point& p);
  virtual void WriteDragData(const gfx::Point& press_pt, ui::OSExchangeData* data);
  virtual void OnDragDone() {}
  // False for no formats of its own (CanDrop alone decides).
  virtual bool GetDropFormats(int* formats, std::set<ui::ClipboardFormatType>* format_types) {
    return false;
  }
  virtual bool CanDrop(const ui::OSExchangeData& data) { return false; }
  virtual void OnDragEntered(const ui::DropTargetEvent& event) {}
  // The operations the view would do here (DragOperation bits).
  virtual int OnDragUpdated(const ui::DropTargetEvent& event) { return ui::DragDropTypes::DRAG_NONE; }
  virtual void OnDragExited() {}
  // The drop; what it did.
  virtual ui::mojom::DragOperation OnPerformDrop(const ui::DropTargetEvent& event) {
    return ui::mojom::DragOperation::kNone;
  }
  // Whether this view takes a drop of `data`: enabled, the data in one of
  // its formats if it names any, and CanDrop.
  bool AcceptsDrop(const ui::OSExchangeData& data);
  // Pixels the pointer must move from a press before a drag starts.
  static constexpr int kDragThreshold = 8;
  static bool ExceededDragThreshold(const gfx::Vector2d& delta);

 protected:
  virtual gfx::Size CalculatePreferredSize() const;
  // The view's own content, inside its bounds, after background and border.
  virtual void OnPaint(gfx::Canvas* canvas);
  // The children after OnPaint, in child order by default; a view that
  // paints some of them over others calls PaintChild in its own order.
  virtual void PaintChildren(gfx::Canvas* canvas);
  // `child` and its subtree at its place in this view.
  void PaintChild(View* child, gfx::Canvas* canvas);
  virtual void OnBoundsChanged(const gfx::Rect& previous_bounds) {}
  virtual void ChildPreferredSizeChanged(View* child) { InvalidateLayout(); }
  virtual void AddedToWidget() {}
  // The view (or an ancestor) is leaving its widget; it still is in it.
  virtual void RemovedFromWidget() {}
  // The widget's colours are in place or changed.
  virtual void OnThemeChanged() {}
  virtual void OnPropertyChanged(const void* key) {}
  virtual void VisibilityChanged(View* starting_from, bool is_visible) {}
  void PreferredSizeChanged();
  void NotifyFocused();
  void NotifyBlurred();

  // ui::PropertyHandler:
  void AfterPropertyChange(const void* key) override;

 private:
  friend class Widget;
  friend class FocusManager;
  friend class InkDrop;
  void AddChildViewImpl(std::unique_ptr<View> child, size_t index);
  void SetLayoutManagerImpl(std::unique_ptr<LayoutManager> layout);
  void PropagateAddedToWidget();
  void PropagateRemovedFromWidget();
  // Clears the mark and runs Layout.
  void RunLayout();
  void PropagateVisibilityNotifications(View* start, bool is_visible);
  void CollectViewsOfClass(const ui::metadata::ClassMetaData* meta, std::vector<View*>* out);
  // Lets go of `child` (not destroying it): the shared first half of the
  // removals.
  std::unique_ptr<View> DetachChild(View* child);

  View* parent_ = nullptr;
  std::vector<std::unique_ptr<View>> children_;
  std::vector<View*> child_pointers_;
  gfx::Rect bounds_;
  std::optional<gfx::Size> preferred_size_;
  std::unique_ptr<LayoutManager> layout_manager_;
  std::unique_ptr<Background> background_;
  std::unique_ptr<Border> border_;
  std::u16string tooltip_;
  int id_ = 0;
  bool visible_ = true;
  float opacity_ = 1;
  std::unique_ptr<ui::Layer> layer_;
  bool enabled_ = true;
  bool focusable_ = false;
  bool needs_layout_ = true;
  bool owned_by_client_ = false;
  bool can_process_events_within_subtree_ = true;
  const ViewTargeterDelegate* targeter_delegate_ = nullptr;
  DragController* drag_controller_ = nullptr;
  int paint_requests_ = 0;
  // Made by InkDrop::Install; painted beneath the view's own content.
  std::unique_ptr<InkDropHost> ink_drop_;
  // Made on first use (GetViewAccessibility).
  mutable std::unique_ptr<ViewAccessibility> view_accessibility_;
  base::ObserverList<ViewObserver>::Unchecked observers_;
};

// Views' class properties (ui::PropertyHandler keys).
// Space kept around the view by layouts that honour it.
DECLARE_UI_CLASS_PROPERTY_KEY(gfx::Insets, kMarginsKey)
// The window part a point over the view stands for (HTNOWHERE, HTCAPTION,
// ...), asked by the frame's hit test; 0 (nowhere) unset.
DECLARE_UI_CLASS_PROPERTY_KEY(int, kHitTestComponentKey)
// The element the view is, for whoever follows it by name (help bubbles);
// a button with one tells its widget's element tracker when pressed.
DECLARE_UI_CLASS_PROPERTY_KEY(ui::ElementIdentifier, kElementIdentifierKey)
// A view layout managers leave alone (a focus ring sizes itself).
DECLARE_UI_CLASS_PROPERTY_KEY(bool, kViewIgnoredByLayoutKey)

}  // namespace views

#endif  // UI_VIEWS_VIEW_H_
