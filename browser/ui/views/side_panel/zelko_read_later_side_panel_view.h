// The side panel's contents: a base that gives product panels their
// background, their header (title and close button over a separator) and
// reports the content unavailable until its page is visible
// (ZelkoSidePanelViewBase), and the reading-list panel with its header, a
// separator and the list itself (ZelkoReadLaterSidePanelView).
//
// Lives on the UI thread; owned by the side panel's view tree.
#ifndef BROWSER_UI_VIEWS_SIDE_PANEL_ZELKO_READ_LATER_SIDE_PANEL_VIEW_H_
#define BROWSER_UI_VIEWS_SIDE_PANEL_ZELKO_READ_LATER_SIDE_PANEL_VIEW_H_

#include <string>

#include "base/functional/callback.h"
#include "base/scoped_observation.h"
#include "components/reading_list/core/reading_list_model.h"
#include "ui/views/view.h"

class Browser;

class ZelkoSidePanelViewBase : public views::View, public views::ViewObserver {
  METADATA_HEADER(ZelkoSidePanelViewBase, views::View)

 public:
  ZelkoSidePanelViewBase();
  ~ZelkoSidePanelViewBase() override;

  bool content_available() const { return available_; }
  // Runs once, when the content becomes available (at once if it is).
  void SetAvailableCallback(base::OnceClosure callback);

  // views::ViewObserver:
  void OnViewVisibilityChanged(views::View* observed_view, views::View* starting_view) override;

 protected:
  void StartObservingWebViewVisibilityChange(views::View* web_view);

  // The panel's header: `title` and a close button that runs
  // `close_callback`, over a separator line.
  void AddPanelHeader(const std::u16string& title, base::RepeatingClosure close_callback);
  // Lays the header out across the top; returns where the content starts.
  int LayoutPanelHeader();
  views::View* panel_header() const { return header_; }
  views::View* panel_close_button() const { return close_button_; }

 private:
  views::View* header_ = nullptr;
  views::View* close_button_ = nullptr;
  views::View* separator_ = nullptr;
  bool available_ = false;
  base::OnceClosure available_callback_;
  base::ScopedObservation<views::View, views::ViewObserver> web_view_observation_{this};
};

class ZelkoReadLaterSidePanelView : public ZelkoSidePanelViewBase,
                                    public ReadingListModelObserver {
  METADATA_HEADER(ZelkoReadLaterSidePanelView, ZelkoSidePanelViewBase)

 public:
  ZelkoReadLaterSidePanelView(Browser* browser, base::RepeatingClosure close_callback);
  ~ZelkoReadLaterSidePanelView() override;

  views::View* header() const { return panel_header(); }
  views::View* close_button() const { return panel_close_button(); }
  views::View* web_view() const { return web_view_; }

  // ReadingListModelObserver:
  void ReadingListDidApplyChanges(ReadingListModel* model) override;

 protected:
  void Layout() override;

 private:
  Browser* const browser_;
  views::View* web_view_ = nullptr;
  base::ScopedObservation<ReadingListModel, ReadingListModelObserver> model_observation_{this};
};

#endif  // BROWSER_UI_VIEWS_SIDE_PANEL_ZELKO_READ_LATER_SIDE_PANEL_VIEW_H_
