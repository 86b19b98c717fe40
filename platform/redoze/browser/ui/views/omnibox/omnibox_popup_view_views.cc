/*
 * Shows the omnibox's matches as rows in a popup widget below the location bar.
 * UpdatePopupAppearance drives it: it reads the model's result, makes the child rows agree with it
 * one for one, then has OpenWidget create the popup or move the open one. With nothing to show it
 * closes the widget and drops the rows. popup_ and frame_ are set together and cleared together,
 * whether this view closes the widget or the widget is destroyed from outside.
 */
#include "redoze/browser/ui/views/omnibox/omnibox_popup_view_views.h"

#include "components/omnibox/browser/omnibox_controller.h"
#include "components/omnibox/browser/omnibox_edit_model.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "redoze/browser/ui/views/location_bar/location_bar_view.h"
#include "redoze/browser/ui/views/omnibox/omnibox_result_view.h"
#include "redoze/browser/ui/views/omnibox/omnibox_view_views.h"
#include "redoze/browser/ui/views/omnibox/rounded_omnibox_results_frame.h"
#include "ui/views/widget/widget.h"

OmniboxPopupViewViews::OmniboxPopupViewViews(OmniboxViewViews* omnibox_view,
                                             OmniboxController* controller,
                                             LocationBarView* location_bar)
    : omnibox_view_(omnibox_view), controller_(controller), location_bar_(location_bar) {}

OmniboxPopupViewViews::~OmniboxPopupViewViews() {
  CloseWidget();
}

OmniboxEditModel* OmniboxPopupViewViews::model() const {
  return controller_ ? controller_->edit_model() : nullptr;
}

std::unique_ptr<OmniboxResultView> OmniboxPopupViewViews::CreateResultView(size_t line) {
  return std::make_unique<OmniboxResultView>(this, line);
}

std::unique_ptr<RoundedOmniboxResultsFrame> OmniboxPopupViewViews::CreateResultsFrame() {
  return std::make_unique<RoundedOmniboxResultsFrame>(this, location_bar_);
}

// A row's child index is its line, and the cast relies on CreateResultView being the source of
// every child.
OmniboxResultView* OmniboxPopupViewViews::result_view_at(size_t line) const {
  return line < children().size() ? static_cast<OmniboxResultView*>(children()[line]) : nullptr;
}

// A widget that is closed but not yet destroyed counts as not open.
bool OmniboxPopupViewViews::IsOpen() const {
  return popup_ && !popup_->IsClosed();
}

void OmniboxPopupViewViews::UpdatePopupAppearance() {
  OmniboxEditModel* edit = model();
  if (!edit || !edit->PopupIsOpen() || edit->result().empty()) {
    CloseWidget();
    RemoveAllChildViews();
    return;
  }
  const AutocompleteResult& result = edit->result();
  // Rows are kept and given their new match; extra rows go.
  while (children().size() > result.size()) {
    RemoveChildView(children().back());
  }
  for (size_t line = children().size(); line < result.size(); ++line) {
    AddChildView(CreateResultView(line));
  }
  for (size_t line = 0; line < result.size(); ++line) {
    result_view_at(line)->SetMatch(result.match_at(line));
  }
  // Comes after the rows have their matches, because the popup's height is summed from the rows'
  // preferred sizes.
  OpenWidget();
  InvalidateLayout();
}

void OmniboxPopupViewViews::OnSelectionChanged() {
  for (size_t line = 0; line < children().size(); ++line) {
    result_view_at(line)->OnSelectionStateChanged();
  }
}

gfx::Rect OmniboxPopupViewViews::GetTargetBounds() const {
  // Under the location bar, as wide as it, the shadow around it.
  const gfx::Rect bar = location_bar_->GetBoundsInScreen();
  const gfx::Insets shadow =
      BubbleBorder::GetBorderAndShadowInsets(RoundedOmniboxResultsFrame::kElevation);
  const int rows_height = CalculatePreferredSize().height();
  // The widget is larger than the bar by the shadow, so that the frame inside lines up with it.
  // For a bar at x 100, 600 wide, with its bottom at 80 and a shadow of 10 on each side, the
  // widget starts at 90, 72 and is 620 wide; the frame's edge then sits at 82, 2 below the bar.
  return gfx::Rect(bar.x() - shadow.left(), bar.bottom() + 2 - shadow.top(),
                   bar.width() + shadow.left() + shadow.right(),
                   rows_height + shadow.top() + shadow.bottom());
}

gfx::Size OmniboxPopupViewViews::CalculatePreferredSize() const {
  // 4 above the first row and 4 below the last, matching the y that Layout starts from. Three rows
  // of 40 give 128.
  int height = 8;
  for (views::View* row : children()) {
    height += row->GetPreferredSize().height();
  }
  return {location_bar_->width(), height};
}

void OmniboxPopupViewViews::Layout() {
  int y = 4;
  for (views::View* row : children()) {
    const int h = row->GetPreferredSize().height();
    row->SetBounds(0, y, width(), h);
    y += h;
  }
  View::Layout();
}

void OmniboxPopupViewViews::OpenWidget() {
  views::Widget* parent = location_bar_->GetWidget();
  if (!parent) {
    return;
  }
  if (!IsOpen()) {
    auto widget = std::make_unique<views::Widget>();
    views::Widget::InitParams params(views::Widget::InitParams::Type::kPopup);
    params.name = kWidgetName;
    params.parent = parent;
    // Together with ShowInactive this leaves activation with the browser window, so the user can
    // go on typing while the popup is open.
    params.activatable = false;
    params.bounds = GetTargetBounds();
    // The window's colours and theme.
    params.kind_color_mixers.push_back(&AddRedozeColorMixers);
    params.custom_theme =
        scoped_refptr<ui::ThemeSupplier>(const_cast<ui::ThemeSupplier*>(parent->GetCustomTheme()));
    widget->Init(std::move(params));
    std::unique_ptr<RoundedOmniboxResultsFrame> frame = CreateResultsFrame();
    frame_ = frame.get();
    widget->SetContentsView(std::move(frame));
    popup_ = parent->AddOwnedChildWidget(std::move(widget));
    popup_->AddObserver(this);
    popup_->ShowInactive();
  }
  // Runs for a new and for an already open popup, since the number of rows or the bar's place may
  // have changed.
  popup_->SetBounds(GetTargetBounds());
  popup_->LayoutRootViewIfNecessary();
}

void OmniboxPopupViewViews::CloseWidget() {
  if (!popup_) {
    return;
  }
  // This view leaves the frame before the widget closes, so that tearing down the widget's views
  // does not reach it.
  if (frame_ && parent() == frame_) {
    frame_->RemoveChildView(this);
  }
  // Removed before Close, so this view's own closing does not come back through
  // OnWidgetDestroying.
  popup_->RemoveObserver(this);
  if (!popup_->IsClosed()) {
    popup_->Close();
  }
  popup_ = nullptr;
  frame_ = nullptr;
}

// The popup is going without CloseWidget, for instance with its parent window. The view is
// detached in the same way, but the widget is not closed again, and the cleared pointers make a
// later CloseWidget return at once.
void OmniboxPopupViewViews::OnWidgetDestroying(views::Widget* widget) {
  if (widget != popup_) {
    return;
  }
  if (frame_ && parent() == frame_) {
    frame_->RemoveChildView(this);
  }
  popup_ = nullptr;
  frame_ = nullptr;
}

BEGIN_METADATA(OmniboxPopupViewViews, "redoze/browser/ui/views/omnibox/omnibox_popup_view_views")
