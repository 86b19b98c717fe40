// The omnibox's suggestion popup: one row per line of the model's result,
// in a rounded frame with a shadow inside its own popup widget
// ("RoundedOmniboxResultsFrameWindow") below the location bar, open while
// the model says the popup is open. An embedder's subclass makes its own
// rows, frame and placement.
//
// Lives on the UI thread; owned by its omnibox view.
#ifndef REDOZE_BROWSER_UI_VIEWS_OMNIBOX_OMNIBOX_POPUP_VIEW_VIEWS_H_
#define REDOZE_BROWSER_UI_VIEWS_OMNIBOX_OMNIBOX_POPUP_VIEW_VIEWS_H_

#include <memory>

#include "ui/views/view.h"
#include "ui/views/widget/widget.h"

class LocationBarView;
class OmniboxController;
class OmniboxEditModel;
class OmniboxResultView;
class OmniboxViewViews;
class RoundedOmniboxResultsFrame;

namespace views {
class Widget;
}

class OmniboxPopupViewViews : public views::View, public views::WidgetObserver {
  METADATA_HEADER(OmniboxPopupViewViews, views::View)

 public:
  static constexpr char kWidgetName[] = "RoundedOmniboxResultsFrameWindow";

  OmniboxPopupViewViews(OmniboxViewViews* omnibox_view, OmniboxController* controller,
                        LocationBarView* location_bar);
  ~OmniboxPopupViewViews() override;

  // Rebuilds the rows from the model and opens or closes the widget.
  void UpdatePopupAppearance();
  void OnSelectionChanged();
  bool IsOpen() const;
  // Where the popup's contents go, in the window's coordinates.
  virtual gfx::Rect GetTargetBounds() const;

  OmniboxViewViews* omnibox_view() const { return omnibox_view_; }
  OmniboxController* controller() const { return controller_; }
  LocationBarView* location_bar() const { return location_bar_; }
  OmniboxEditModel* model() const;
  views::Widget* popup_widget() const { return popup_; }
  RoundedOmniboxResultsFrame* frame() const { return frame_; }
  OmniboxResultView* result_view_at(size_t line) const;
  size_t row_count() const { return children().size(); }

  // views::View:
  gfx::Size CalculatePreferredSize() const override;
  void Layout() override;

  // views::WidgetObserver: the popup widget goes with its window, which may
  // be before this view goes.
  void OnWidgetDestroying(views::Widget* widget) override;

 protected:
  // The row of line `line`; the platform's row by default.
  virtual std::unique_ptr<OmniboxResultView> CreateResultView(size_t line);
  // The frame around the rows; the platform's by default.
  virtual std::unique_ptr<RoundedOmniboxResultsFrame> CreateResultsFrame();

 private:
  void OpenWidget();
  void CloseWidget();

  OmniboxViewViews* const omnibox_view_;
  OmniboxController* const controller_;
  LocationBarView* const location_bar_;
  views::Widget* popup_ = nullptr;
  RoundedOmniboxResultsFrame* frame_ = nullptr;
};

#endif  // REDOZE_BROWSER_UI_VIEWS_OMNIBOX_OMNIBOX_POPUP_VIEW_VIEWS_H_
