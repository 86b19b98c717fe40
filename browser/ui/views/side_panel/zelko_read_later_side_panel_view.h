// The side panel's contents: a base that gives product panels their
// background, their header (title and close button over a separator) and
// reports the content unavailable until its page is visible
// (ZelkoSidePanelViewBase; the availability is the content proxy's,
// kSidePanelContentProxyKey), and the reading-list panel: a header with
// the list's icon, its title and a close button, a separator, and the
// reading-list page itself ("redoze://read-later.top-redoze/" in a
// ReadLaterSidePanelWebView), which fills the rest.
//
// Lives on the UI thread; owned by the side panel's view tree.
#ifndef BROWSER_UI_VIEWS_SIDE_PANEL_ZELKO_READ_LATER_SIDE_PANEL_VIEW_H_
#define BROWSER_UI_VIEWS_SIDE_PANEL_ZELKO_READ_LATER_SIDE_PANEL_VIEW_H_

#include <memory>
#include <string>

#include "base/functional/callback.h"
#include "base/scoped_observation.h"
#include "ui/views/controls/button/button.h"
#include "ui/views/view.h"

class Browser;
class ReadLaterSidePanelWebView;

// The panels' close button: the close icon at 20 px, in the header's
// button colour, another when hovered.
class SidePanelCloseButton : public views::Button {
  METADATA_HEADER(SidePanelCloseButton, views::Button)

 public:
  static constexpr int kIconSize = 20;
  explicit SidePanelCloseButton(PressedCallback callback);
  ~SidePanelCloseButton() override;

 protected:
  gfx::Size CalculatePreferredSize() const override;
  void OnPaint(gfx::Canvas* canvas) override;
};

class ZelkoSidePanelViewBase : public views::View, public views::ViewObserver {
  METADATA_HEADER(ZelkoSidePanelViewBase, views::View)

 public:
  ZelkoSidePanelViewBase();
  ~ZelkoSidePanelViewBase() override;

  // The content proxy's availability (kSidePanelContentProxyKey).
  bool content_available() const;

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
  base::ScopedObservation<views::View, views::ViewObserver> web_view_observation_{this};
};

// The reading-list panel's header row; nothing but its layout.
class ReadLaterSidePanelHeaderView : public views::View {
  METADATA_HEADER(ReadLaterSidePanelHeaderView, views::View)

 public:
  ReadLaterSidePanelHeaderView();
  ~ReadLaterSidePanelHeaderView() override;
};

class ZelkoReadLaterSidePanelView : public ZelkoSidePanelViewBase {
  METADATA_HEADER(ZelkoReadLaterSidePanelView, ZelkoSidePanelViewBase)

 public:
  // The close button closes the side panel of `browser`'s window;
  // `close_callback` goes to the page's view.
  ZelkoReadLaterSidePanelView(Browser* browser, base::RepeatingClosure close_callback);
  ~ZelkoReadLaterSidePanelView() override;

  ReadLaterSidePanelHeaderView* header() const { return header_; }
  views::View* header_icon() const { return header_icon_; }
  views::View* close_button() const { return close_button_; }
  ReadLaterSidePanelWebView* web_view() const { return web_view_; }

 private:
  void OnClosePressed();

  Browser* const browser_;
  ReadLaterSidePanelHeaderView* header_ = nullptr;
  views::View* header_icon_ = nullptr;
  views::View* close_button_ = nullptr;
  ReadLaterSidePanelWebView* web_view_ = nullptr;
};

#endif  // BROWSER_UI_VIEWS_SIDE_PANEL_ZELKO_READ_LATER_SIDE_PANEL_VIEW_H_
