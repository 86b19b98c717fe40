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
#include <string>
#include <vector>

#include "ui/base/metadata/metadata.h"
#include "ui/color/color_id.h"
#include "ui/events/event.h"
#include "ui/gfx/canvas.h"
#include "ui/gfx/geometry/rect.h"

namespace ui {
class ColorProvider;
}

namespace views {

class FocusManager;
class LayoutManager;
class Widget;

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

// Takes room inside a view's bounds and may paint there.
class Border {
 public:
  explicit Border(const gfx::Insets& insets) : insets_(insets) {}
  virtual ~Border() = default;
  const gfx::Insets& GetInsets() const { return insets_; }
  virtual void Paint(gfx::Canvas* canvas, const class View* view) const {}

 private:
  gfx::Insets insets_;
};
std::unique_ptr<Border> CreateEmptyBorder(const gfx::Insets& insets);
std::unique_ptr<Border> CreateThemedSolidBorder(int thickness, ui::ColorId color_id);

class View {
 public:
  View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;
  virtual ~View();

  static const ui::metadata::ClassMetaData* MetaData();
  virtual const ui::metadata::ClassMetaData* GetClassMetaData() const;
  const std::string& GetClassName() const { return GetClassMetaData()->type_name(); }

  // Tree.
  template <typename T>
  T* AddChildView(std::unique_ptr<T> child) {
    T* raw = child.get();
    AddChildViewImpl(std::move(child), children_.size());
    return raw;
  }
  template <typename T>
  T* AddChildViewAt(std::unique_ptr<T> child, size_t index) {
    T* raw = child.get();
    AddChildViewImpl(std::move(child), index);
    return raw;
  }
  std::unique_ptr<View> RemoveChildViewT(View* child);
  void RemoveAllChildViews();
  const std::vector<View*>& children() const { return child_pointers_; }
  View* parent() const { return parent_; }
  bool Contains(const View* view) const;
  // The first view of this subtree (this one included) with `id`.
  View* GetViewByID(int id);
  int GetID() const { return id_; }
  void SetID(int id) { id_ = id; }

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
  // Bounds in the widget's root coordinates.
  gfx::Rect GetBoundsInRootView() const;
  static gfx::Point ConvertPointToTarget(const View* source, const View* target,
                                         const gfx::Point& point);

  // Layout.
  gfx::Size GetPreferredSize() const;
  void SetPreferredSize(std::optional<gfx::Size> size) { preferred_size_ = size; }
  virtual int GetHeightForWidth(int width) const { return GetPreferredSize().height(); }
  template <typename T>
  T* SetLayoutManager(std::unique_ptr<T> layout) {
    T* raw = layout.get();
    SetLayoutManagerImpl(std::move(layout));
    return raw;
  }
  LayoutManager* GetLayoutManager() const { return layout_manager_.get(); }
  // Lays the children out (through the layout manager, if any).
  virtual void Layout();
  void InvalidateLayout();

  // State.
  bool GetVisible() const { return visible_; }
  void SetVisible(bool visible);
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

  // Painting.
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
  virtual void OnMouseEntered(const ui::MouseEvent& event) {}
  virtual void OnMouseExited(const ui::MouseEvent& event) {}
  virtual bool OnKeyPressed(const ui::KeyEvent& event) { return false; }
  virtual void OnGestureEvent(ui::GestureEvent* event) {}
  virtual void OnFocus() {}
  virtual void OnBlur() {}
  // The deepest drawn, enabled view under `point` (this view's
  // coordinates) that takes events; this view when no child does.
  View* GetEventHandlerForPoint(const gfx::Point& point);
  virtual bool CanProcessEventsWithinSubtree() const { return true; }

 protected:
  virtual gfx::Size CalculatePreferredSize() const;
  // The view's own content, inside its bounds, after background and border.
  virtual void OnPaint(gfx::Canvas* canvas);
  virtual void OnBoundsChanged(const gfx::Rect& previous_bounds) {}
  virtual void ChildPreferredSizeChanged(View* child) { InvalidateLayout(); }
  virtual void AddedToWidget() {}
  void PreferredSizeChanged();

 private:
  friend class Widget;
  void AddChildViewImpl(std::unique_ptr<View> child, size_t index);
  void SetLayoutManagerImpl(std::unique_ptr<LayoutManager> layout);
  void PropagateAddedToWidget();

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
  bool enabled_ = true;
  bool focusable_ = false;
  bool needs_layout_ = true;
};

}  // namespace views

#endif  // UI_VIEWS_VIEW_H_
