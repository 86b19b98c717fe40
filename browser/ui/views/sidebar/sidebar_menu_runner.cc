/*
 * Shows one context menu at a time in a widget owned by the parent widget. The runner only
 * observes that widget and forgets it as soon as it starts to close, then runs the closed
 * callback, which works once.
 */
#include "browser/ui/views/sidebar/sidebar_menu_runner.h"

#include <memory>
#include <utility>

#include "ui/views/controls/menu/menu_view.h"

SidebarMenuRunner::SidebarMenuRunner(ui::MenuModel* model, base::OnceClosure on_closed)
    : model_(model), on_closed_(std::move(on_closed)) {}

SidebarMenuRunner::~SidebarMenuRunner() {
  // Closing reports back to this object, so the callback is dropped first to keep it from running
  // during destruction.
  on_closed_.Reset();
  Cancel();
}

void SidebarMenuRunner::RunMenuAt(views::Widget* parent, const gfx::Point& point) {
  if (!parent || menu_widget_) {
    return;
  }
  auto widget = std::make_unique<views::Widget>();
  views::Widget::InitParams params(views::Widget::InitParams::Type::kMenu);
  params.name = "SidebarContextMenu";
  params.parent = parent;
  widget->Init(std::move(params));
  widget->SetContentsView(std::make_unique<views::MenuView>(model_));
  menu_widget_ = parent->AddOwnedChildWidget(std::move(widget));
  observation_.Observe(menu_widget_);
  // Sized before SetBounds(), which reuses the resulting size.
  menu_widget_->SizeToContents();
  menu_widget_->SetBounds(gfx::Rect(point, menu_widget_->GetWindowBoundsInScreen().size()));
  menu_widget_->ShowInactive();
}

void SidebarMenuRunner::Cancel() {
  if (menu_widget_ && !menu_widget_->IsClosed()) {
    menu_widget_->Close();
  }
}

// A closed widget stays until its window goes; it is gone for us.
void SidebarMenuRunner::OnWidgetClosing(views::Widget* widget) {
  OnWidgetDestroying(widget);
}

void SidebarMenuRunner::OnWidgetDestroying(views::Widget* widget) {
  // Cleared before the callback runs, so that it finds no open menu.
  observation_.Reset();
  menu_widget_ = nullptr;
  if (on_closed_) {
    std::move(on_closed_).Run();
  }
}
