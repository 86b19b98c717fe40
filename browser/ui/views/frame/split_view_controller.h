// Split view in one window: while the active tab is in a tile, its partner's
// page shows in a second page view beside it (with its own docked developer
// tools view), each page framed by the tile border, the active one in the
// accent colour. Follows the window's SplitViewBrowserData and the browser
// view's tab switches; the contents layout places the two halves.
//
// Owned by the window's ZelkoBrowserView (normal windows with the feature
// on); the two page views it adds are the contents container's children.
// Lives on the UI sequence.
#ifndef BROWSER_UI_VIEWS_FRAME_SPLIT_VIEW_CONTROLLER_H_
#define BROWSER_UI_VIEWS_FRAME_SPLIT_VIEW_CONTROLLER_H_

#include <array>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "base/scoped_observation.h"
#include "base/sequence_checker.h"
#include "browser/ui/tabs/split_view_browser_data.h"

class ActivatableContentsWebView;
class ContentsWebView;
class ZelkoBrowserView;
class ZelkoContentsLayoutManager;

namespace content {
class WebContents;
}

namespace views {
class View;
}

class SplitViewController : public SplitViewBrowserDataObserver {
 public:
  // Adds the second page and developer-tools views to `browser_view`'s
  // contents container and follows `data`; both must outlive it.
  SplitViewController(ZelkoBrowserView* browser_view, SplitViewBrowserData* data);
  SplitViewController(const SplitViewController&) = delete;
  SplitViewController& operator=(const SplitViewController&) = delete;
  ~SplitViewController() override;

  ActivatableContentsWebView* secondary_contents_web_view() const {
    return secondary_contents_web_view_;
  }
  ContentsWebView* secondary_devtools_web_view() const { return secondary_devtools_web_view_; }

  // The active tab is about to change: no page may show in two views.
  void WillChangeActiveTab();
  // The tiles or the active tab changed: the borders and the second page
  // follow.
  void Refresh();
  void UpdateTileBorders();
  void UpdateSecondaryContentsView();
  // The main page's developer tools are about to change, then did.
  void WillUpdateDevTools();
  void DidUpdateDevTools();
  void SetCornerRadii(const std::array<float, 4>& radii);
  // The second page's views, when they show.
  void AppendAccessiblePanes(std::vector<views::View*>& panes) const;

  // SplitViewBrowserDataObserver:
  void OnTileTabs(const TabTile& tile) override;
  void OnWillBreakTile(const TabTile& tile) override;

 private:
  bool IsActiveTabInTile(const TabTile& tile) const;
  void UpdateSecondaryDevTools();
  ZelkoContentsLayoutManager* layout() const;

  SEQUENCE_CHECKER(sequence_checker_);
  ZelkoBrowserView* const browser_view_;
  SplitViewBrowserData* const data_;
  ContentsWebView* secondary_devtools_web_view_ = nullptr;
  ActivatableContentsWebView* secondary_contents_web_view_ = nullptr;
  base::ScopedObservation<SplitViewBrowserData, SplitViewBrowserDataObserver> data_observation_{
      this};
  base::WeakPtrFactory<SplitViewController> weak_factory_{this};
};

#endif  // BROWSER_UI_VIEWS_FRAME_SPLIT_VIEW_CONTROLLER_H_
