/*
 * Keeps a window's second page view in step with the tile of the active tab. Tile notifications
 * and the browser view's calls end in Refresh, which looks the active tab's handle up in the
 * shared tile data, frames both page views, puts the partner's page in the second one and asks the
 * container for a new layout. Around a tab switch the order matters: WillChangeActiveTab empties
 * the second view first, the main view takes its new page, and only then may Refresh run.
 */
#include "browser/ui/views/frame/split_view_controller.h"

#include <memory>
#include <optional>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "browser/ui/color/zelko_color_id.h"
#include "browser/ui/views/frame/zelko_browser_view.h"
#include "browser/ui/views/frame/zelko_contents_layout_manager.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "ui/views/view.h"

namespace {

// A tile's page border: square or rounded, two pixels.
class TileBorder : public views::Border {
 public:
  // The insets equal the two-pixel stroke, so the page is laid out inside the frame and not under
  // it. The colour is fixed here; a new one needs a new border.
  TileBorder(SkColor color, bool rounded)
      : views::Border(gfx::Insets(2)), color_(color), rounded_(rounded) {}
  void Paint(gfx::Canvas* canvas, const views::View* view) const override {
    if (rounded_) {
      canvas->DrawRoundRect(view->GetLocalBounds(), 7, 2, color_);
      return;
    }
    // Four strips along the edges. For a 100 by 50 view the bottom strip starts at y 48 and the
    // right one at x 98.
    const gfx::Rect b = view->GetLocalBounds();
    canvas->FillRect(gfx::Rect(0, 0, b.width(), 2), color_);
    canvas->FillRect(gfx::Rect(0, b.height() - 2, b.width(), 2), color_);
    canvas->FillRect(gfx::Rect(0, 0, 2, b.height()), color_);
    canvas->FillRect(gfx::Rect(b.width() - 2, 0, 2, b.height()), color_);
  }

 private:
  SkColor color_;
  bool rounded_;
};

}  // namespace

SplitViewController::SplitViewController(ZelkoBrowserView* browser_view, SplitViewBrowserData* data)
    : browser_view_(browser_view), data_(data) {
  CHECK(data_);
  views::View* container = browser_view_->contents_container();
  // The container owns both views and the members only point at them. They stay hidden until the
  // active tab is in a tile.
  secondary_devtools_web_view_ = container->AddChildView(std::make_unique<ContentsWebView>());
  secondary_devtools_web_view_->SetVisible(false);
  secondary_contents_web_view_ = container->AddChildView(
      std::make_unique<ActivatableContentsWebView>(browser_view_->browser()));
  secondary_contents_web_view_->SetVisible(false);
  layout()->SetSecondaryContentsView(secondary_contents_web_view_);
  layout()->SetSecondaryDevToolsView(secondary_devtools_web_view_);
  layout()->set_split_view_data(data_);
  // Last, so that a notification finds the views and the layout already set up.
  data_observation_.Observe(data_);
}

SplitViewController::~SplitViewController() {
  // The layout outlives this: it must not reach the views through it.
  layout()->SetSecondaryContentsView(nullptr);
  layout()->SetSecondaryDevToolsView(nullptr);
  layout()->set_split_view_data(nullptr);
}

ZelkoContentsLayoutManager* SplitViewController::layout() const {
  // The cast is unchecked: the browser view's contents layout must be of this type.
  return static_cast<ZelkoContentsLayoutManager*>(browser_view_->contents_layout_manager());
}

bool SplitViewController::IsActiveTabInTile(const TabTile& tile) const {
  TabStripModel* model = browser_view_->browser()->tab_strip_model();
  if (model->active_index() < 0) {
    return false;
  }
  // Tiles hold tab handles, not indices, so the active index is turned into a handle before
  // comparing.
  const int active = model->GetTabHandleAt(model->active_index());
  return tile.first == active || tile.second == active;
}

void SplitViewController::UpdateTileBorders() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  Browser* browser = browser_view_->browser();
  TabStripModel* model = browser->tab_strip_model();
  if (model->empty() || browser->is_closing()) {
    return;
  }
  const std::optional<TabTile> tile = data_->FindTile(model->GetTabHandleAt(model->active_index()));
  if (!tile) {
    // Both views lose the frame, or the main page would keep it after its tile is gone.
    browser_view_->contents_web_view()->SetBorder(nullptr);
    secondary_contents_web_view_->SetBorder(nullptr);
    return;
  }
  const bool rounded = browser_view_->UsesRoundedContents();
  // The main view shows the active tab, so it gets the accent colour whichever half of the tile it
  // fills.
  browser_view_->contents_web_view()->SetBorder(
      std::make_unique<TileBorder>(ZelkoBrowserView::kActiveTileBorderColor, rounded));
  secondary_contents_web_view_->SetBorder(std::make_unique<TileBorder>(
      browser_view_->GetColor(kColorZelkoSplitViewInactiveWebViewBorder, 0xFFC2C4CF), rounded));
}

void SplitViewController::UpdateSecondaryContentsView() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  Browser* browser = browser_view_->browser();
  // 1.
  if (browser->is_closing()) {
    secondary_contents_web_view_->SetWebContents(nullptr);
    return;
  }
  TabStripModel* model = browser->tab_strip_model();
  // With no active tab there is no handle to look up, and the case is handled like a tab without a
  // tile.
  const std::optional<TabTile> tile =
      model->active_index() >= 0 ? data_->FindTile(model->GetTabHandleAt(model->active_index()))
                                 : std::nullopt;
  if (!tile) {
    // 3.
    secondary_contents_web_view_->SetWebContents(nullptr);
    secondary_devtools_web_view_->SetWebContents(nullptr);
    secondary_contents_web_view_->SetVisible(false);
    secondary_devtools_web_view_->SetVisible(false);
  } else {
    // 4. The partner's page in the second view.
    const int active = model->GetTabHandleAt(model->active_index());
    // For tile (7, 9) with 9 active the partner is 7; with 7 active it is 9.
    const int partner_handle = tile->first == active ? tile->second : tile->first;
    content::WebContents* partner = model->GetWebContentsAt(model->GetIndexOfTab(partner_handle));
    // A page may be in one view only. After a switch from 7 to 9 the main view must already hold 9
    // here, or this check ends the process.
    CHECK_NE(partner, browser_view_->contents_web_view()->web_contents());
    secondary_contents_web_view_->SetWebContents(partner);
    secondary_contents_web_view_->SetVisible(true);
    UpdateSecondaryDevTools();
    // In tile (7, 9) the active page is on the trailing side when 9 is active.
    layout()->set_active_on_trailing_side(tile->second == active);
  }
  // 5.
  browser_view_->contents_container()->InvalidateLayout();
}

void SplitViewController::UpdateSecondaryDevTools() {
  // Headless pages have no docked developer tools.
  secondary_devtools_web_view_->SetWebContents(nullptr);
  secondary_devtools_web_view_->SetVisible(false);
  // The strategy is reset only when it differs from the default, which spares a needless layout.
  if (layout()->secondary_devtools_strategy() != DevToolsContentsResizingStrategy()) {
    layout()->SetSecondaryDevToolsStrategy({});
    browser_view_->contents_container()->InvalidateLayout();
  }
}

void SplitViewController::Refresh() {
  UpdateTileBorders();
  UpdateSecondaryContentsView();
}

// Switching to the partner moves its page into the main view, so the second view has to let go of
// it first. It stays visible but empty until Refresh.
void SplitViewController::WillChangeActiveTab() {
  // No page is ever in two views while the main one switches.
  secondary_contents_web_view_->SetWebContents(nullptr);
}

void SplitViewController::WillUpdateDevTools() {
  secondary_devtools_web_view_->SetWebContents(nullptr);
}

void SplitViewController::DidUpdateDevTools() {
  if (secondary_contents_web_view_->GetVisible()) {
    UpdateSecondaryDevTools();
    // UpdateSecondaryDevTools asks for a layout only when the strategy changed, so this one covers
    // the other case.
    browser_view_->contents_container()->InvalidateLayout();
  }
}

void SplitViewController::SetCornerRadii(const std::array<float, 4>& radii) {
  secondary_contents_web_view_->SetCornerRadii(radii);
  secondary_devtools_web_view_->SetCornerRadii(radii);
}

void SplitViewController::AppendAccessiblePanes(std::vector<views::View*>& panes) const {
  if (secondary_contents_web_view_->GetVisible()) {
    panes.push_back(secondary_contents_web_view_);
  }
  if (secondary_devtools_web_view_->GetVisible()) {
    panes.push_back(secondary_devtools_web_view_);
  }
}

void SplitViewController::OnTileTabs(const TabTile& tile) {
  // A tile without the active tab changes nothing on screen; Refresh finds it when one of its tabs
  // is activated.
  if (IsActiveTabInTile(tile)) {
    Refresh();
  }
}

void SplitViewController::OnWillBreakTile(const TabTile& tile) {
  if (!IsActiveTabInTile(tile)) {
    return;
  }
  // Once the data has removed the tile.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&SplitViewController::Refresh, weak_factory_.GetWeakPtr()));
}
