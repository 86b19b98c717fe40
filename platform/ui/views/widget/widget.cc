#include "ui/views/widget/widget.h"

#include "base/logging.h"
#include "ui/views/focus/focus_manager.h"
#include "ui/views/layout/box_layout.h"
#include "ui/views/view.h"

namespace views {
namespace {

Widget::ColorMixerHook g_color_mixer_hook = nullptr;

// The top of a widget's view tree: knows its widget, fills it, and holds
// the contents view.
class RootView : public View {
 public:
  explicit RootView(Widget* widget) : widget_(widget) {
    SetLayoutManager(std::make_unique<FillLayout>());
  }
  Widget* GetWidget() override { return widget_; }

 private:
  Widget* const widget_;
};

}  // namespace

Widget::InitParams::InitParams() = default;
Widget::InitParams::InitParams(Type type) : type(type) {}
Widget::InitParams::InitParams(InitParams&&) = default;
Widget::InitParams::~InitParams() = default;

Widget::Widget() = default;

Widget::~Widget() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Dialogs and bubbles over this widget go first.
  owned_children_.clear();
  if (!closed_ && delegate_) {
    delegate_->WindowClosing();
  }
  // The views may reach the focus manager while they go.
  root_view_.reset();
  focus_manager_.reset();
}

void Widget::SetColorMixerHook(ColorMixerHook hook) {
  g_color_mixer_hook = hook;
}

void Widget::Init(InitParams params) {
  type_ = params.type;
  name_ = params.name;
  delegate_ = std::move(params.delegate);
  parent_ = params.parent;
  focus_manager_ = std::make_unique<FocusManager>(this);
  ui::AddUiColorMixers(&color_provider_, params.color_mode);
  if (g_color_mixer_hook) {
    g_color_mixer_hook(&color_provider_, params.color_mode);
  }
  custom_theme_ = std::move(params.custom_theme);
  if (custom_theme_) {
    custom_theme_->AddColorMixers(&color_provider_, params.color_mode);
  }
  root_view_ = std::make_unique<RootView>(this);
  SetBounds(params.bounds);
}

void Widget::SetContentsViewImpl(std::unique_ptr<View> view) {
  CHECK(root_view_) << "Init the widget first";
  if (contents_view_) {
    root_view_->RemoveChildViewT(contents_view_);
  }
  contents_view_ = root_view_->AddChildView(std::move(view));
  root_view_->Layout();
}

void Widget::SetNativeWindowProperty(const std::string& name, void* value) {
  if (value) {
    properties_[name] = value;
  } else {
    properties_.erase(name);
  }
}

void* Widget::GetNativeWindowProperty(const std::string& name) const {
  auto it = properties_.find(name);
  return it == properties_.end() ? nullptr : it->second;
}

void Widget::SetBounds(const gfx::Rect& bounds) {
  bounds_ = bounds;
  if (root_view_) {
    root_view_->SetBoundsRect(gfx::Rect(bounds.size()));
  }
}

void Widget::SizeToContents() {
  if (contents_view_) {
    SetSize(contents_view_->GetPreferredSize());
  }
}

void Widget::Show() {
  visible_ = true;
}

void Widget::Hide() {
  visible_ = false;
}

Widget* Widget::AddOwnedChildWidget(std::unique_ptr<Widget> child) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::erase_if(owned_children_, [](const std::unique_ptr<Widget>& owned) { return owned->IsClosed(); });
  owned_children_.push_back(std::move(child));
  return owned_children_.back().get();
}

std::vector<Widget*> Widget::GetOpenChildWidgets() const {
  std::vector<Widget*> open;
  for (const std::unique_ptr<Widget>& child : owned_children_) {
    if (!child->IsClosed()) {
      open.push_back(child.get());
    }
  }
  return open;
}

void Widget::Close() {
  if (closed_) {
    return;
  }
  if (delegate_ && !delegate_->OnCloseRequested()) {
    return;
  }
  closed_ = true;
  visible_ = false;
  if (delegate_) {
    delegate_->WindowClosing();
  }
}

void Widget::LayoutRootViewIfNecessary() {
  if (root_view_) {
    root_view_->Layout();
  }
}

void Widget::OnMouseEvent(ui::MouseEvent* event) {
  if (!root_view_) {
    return;
  }
  LayoutRootViewIfNecessary();
  const auto to_local = [](View* view, const gfx::Point& point) {
    const gfx::Rect bounds = view->GetBoundsInRootView();
    return gfx::Point{point.x - bounds.x(), point.y - bounds.y()};
  };
  switch (event->type()) {
    case ui::EventType::kMousePressed: {
      // The press goes up the tree from the deepest view until one takes it.
      for (View* view = root_view_->GetEventHandlerForPoint(event->location()); view;
           view = view->parent()) {
        if (!view->GetEnabled()) {
          continue;
        }
        ui::MouseEvent local(event->type(), to_local(view, event->location()), event->flags());
        if (view->OnMousePressed(local)) {
          pressed_view_ = view;
          event->SetHandled();
          break;
        }
      }
      break;
    }
    case ui::EventType::kMouseReleased:
      if (pressed_view_) {
        View* view = pressed_view_;
        pressed_view_ = nullptr;
        ui::MouseEvent local(event->type(), to_local(view, event->location()), event->flags());
        view->OnMouseReleased(local);
        event->SetHandled();
      }
      break;
    case ui::EventType::kMouseMoved: {
      View* view = root_view_->GetEventHandlerForPoint(event->location());
      if (view != hovered_view_) {
        if (hovered_view_ && root_view_->Contains(hovered_view_)) {
          hovered_view_->OnMouseExited(
              ui::MouseEvent(ui::EventType::kMouseExited, to_local(hovered_view_, event->location()),
                             event->flags()));
        }
        hovered_view_ = view;
        view->OnMouseEntered(ui::MouseEvent(ui::EventType::kMouseEntered,
                                            to_local(view, event->location()), event->flags()));
      }
      break;
    }
    default:
      break;
  }
}

void Widget::OnKeyEvent(ui::KeyEvent* event) {
  if (!focus_manager_->OnKeyEvent(*event)) {
    event->SetHandled();
  }
}

void Widget::OnGestureEvent(ui::GestureEvent* event) {
  if (!root_view_) {
    return;
  }
  LayoutRootViewIfNecessary();
  for (View* view = root_view_->GetEventHandlerForPoint(event->location());
       view && !event->handled(); view = view->parent()) {
    const gfx::Rect bounds = view->GetBoundsInRootView();
    ui::GestureEvent local(event->type(),
                           {event->location().x - bounds.x(), event->location().y - bounds.y()},
                           event->flags(), event->scroll_y());
    view->OnGestureEvent(&local);
    if (local.handled()) {
      event->SetHandled();
    }
  }
}

std::unique_ptr<gfx::Canvas> Widget::Paint() {
  auto canvas = std::make_unique<gfx::Canvas>(bounds_.size());
  if (root_view_) {
    LayoutRootViewIfNecessary();
    root_view_->Paint(canvas.get());
  }
  return canvas;
}

}  // namespace views
