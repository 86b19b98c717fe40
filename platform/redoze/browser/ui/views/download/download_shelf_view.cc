/*
 * Turns the profile's new downloads into a row of item views. The download manager reports a
 * created item, AddDownload puts its view at the front and observes the item, and later updates or
 * the item's destruction are matched back to the view by index. item_views_ and items_ run in
 * parallel, so they are always changed together. The shelf shows itself with the first item and
 * hides when the last one is destroyed.
 */
#include "redoze/browser/ui/views/download/download_shelf_view.h"

#include "components/download/ui/download_ui_model.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "redoze/browser/ui/views/download/download_item_view.h"

DownloadShelfView::DownloadShelfView(Browser* browser) : browser_(browser) {
  SetBackground(views::CreateThemedSolidBackground(kColorDownloadShelfBackground));
  SetVisible(false);
  // Private windows list their own profile's downloads.
  if (content::DownloadManager* manager = browser_->profile()->GetDownloadManager()) {
    manager_observation_.Observe(manager);
  }
}

DownloadShelfView::~DownloadShelfView() {
  // Destroyed items have already left the list through OnDownloadDestroyed, so the pointers still
  // here are live.
  for (download::DownloadItem* item : items_) {
    item->RemoveObserver(this);
  }
}

std::unique_ptr<DownloadItemView> DownloadShelfView::CreateItemView(
    std::unique_ptr<download::DownloadUIModel> model) {
  return std::make_unique<DownloadItemView>(std::move(model));
}

void DownloadShelfView::AddDownload(download::DownloadItem* item) {
  DownloadItemView* view =
      AddChildViewAt(CreateItemView(std::make_unique<download::DownloadUIModel>(item)), 0);
  // Child order, item_views_ and items_ all take the newcomer at index 0, which keeps one index
  // valid for both vectors.
  item_views_.insert(item_views_.begin(), view);
  items_.insert(items_.begin(), item);
  item->AddObserver(this);
  // Trimmed after the insert: a sixteenth download makes the size 16, and index 15, the oldest,
  // goes.
  if (item_views_.size() > kMaxItems) {
    RemoveAt(item_views_.size() - 1);
  }
  const bool was_visible = GetVisible();
  SetVisible(true);
  InvalidateLayout();
  // An empty shelf that shows makes the window lay out again.
  if (!was_visible && parent()) {
    parent()->InvalidateLayout();
  }
}

void DownloadShelfView::OnDownloadCreated(content::DownloadManager* manager,
                                          download::DownloadItem* item) {
  AddDownload(item);
}

void DownloadShelfView::ManagerGoingDown(content::DownloadManager* manager) {
  // Lets go now, as the observation would otherwise reach for a dead manager when the shelf is
  // destroyed.
  manager_observation_.Reset();
}

std::optional<size_t> DownloadShelfView::IndexOf(const download::DownloadItem* item) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i] == item) {
      return i;
    }
  }
  return std::nullopt;
}

void DownloadShelfView::RemoveAt(size_t index) {
  // Stops the item's notices first, since IndexOf could not find it afterwards. The view pointer
  // is read before the erase, and the view is removed from the tree last.
  items_[index]->RemoveObserver(this);
  DownloadItemView* view = item_views_[index];
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
  item_views_.erase(item_views_.begin() + static_cast<std::ptrdiff_t>(index));
  RemoveChildViewT(view);
}

void DownloadShelfView::OnDownloadUpdated(download::DownloadItem* item) {
  if (std::optional<size_t> index = IndexOf(item)) {
    DownloadItemView* view = item_views_[*index];
    // Called directly because the item's own OnDownloadUpdated skips the labels when its mode is
    // not kNormal.
    view->UpdateLabels();
    view->OnDownloadUpdated();
    view->SchedulePaint();
  }
}

void DownloadShelfView::OnDownloadDestroyed(download::DownloadItem* item) {
  if (std::optional<size_t> index = IndexOf(item)) {
    RemoveAt(*index);
    if (item_views_.empty()) {
      SetVisible(false);
      if (parent()) {
        parent()->InvalidateLayout();
      }
    }
  }
}

gfx::Size DownloadShelfView::CalculatePreferredSize() const {
  // The width of 0 makes no demand on the parent; an empty shelf asks for no height either.
  return gfx::Size(0, item_views_.empty() ? 0 : kHeight);
}

void DownloadShelfView::Layout() {
  // Items start at x 8, 232, 456 and so on, 224 apart; a shelf 48 high gives them a height of 40.
  int x = 8;
  for (DownloadItemView* view : item_views_) {
    view->SetBounds(x, 4, kItemWidth, height() - 8);
    view->Layout();
    x += kItemWidth + 4;
  }
}

BEGIN_METADATA(DownloadShelfView, "redoze/browser/ui/views/download/download_shelf_view")
