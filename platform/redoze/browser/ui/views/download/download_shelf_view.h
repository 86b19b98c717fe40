// The window's download shelf, along its bottom edge: one item view per
// download its profile starts while the window is open, the newest first,
// at most kMaxItems (the oldest goes). Hidden while it holds none. An
// embedder makes its own item views through CreateItemView.
//
// Lives on the UI thread; owned by the window's view tree. It stops
// observing the download manager when the manager goes down first.
#ifndef REDOZE_BROWSER_UI_VIEWS_DOWNLOAD_DOWNLOAD_SHELF_VIEW_H_
#define REDOZE_BROWSER_UI_VIEWS_DOWNLOAD_DOWNLOAD_SHELF_VIEW_H_

#include <memory>
#include <optional>
#include <vector>

#include "base/scoped_observation.h"
#include "components/download/public/common/download_item.h"
#include "content/public/browser/download_manager.h"
#include "ui/views/view.h"

class Browser;
class DownloadItemView;

namespace download {
class DownloadUIModel;
}

class DownloadShelfView : public views::View,
                          public content::DownloadManager::Observer,
                          public download::DownloadItem::Observer {
  METADATA_HEADER(DownloadShelfView, views::View)

 public:
  static constexpr size_t kMaxItems = 15;
  static constexpr int kHeight = 48;
  static constexpr int kItemWidth = 220;

  explicit DownloadShelfView(Browser* browser);
  DownloadShelfView(const DownloadShelfView&) = delete;
  DownloadShelfView& operator=(const DownloadShelfView&) = delete;
  ~DownloadShelfView() override;

  // Shows `item` first on the shelf.
  void AddDownload(download::DownloadItem* item);
  // Newest first.
  const std::vector<DownloadItemView*>& item_views() const { return item_views_; }

  // content::DownloadManager::Observer:
  void OnDownloadCreated(content::DownloadManager* manager, download::DownloadItem* item) override;
  void ManagerGoingDown(content::DownloadManager* manager) override;
  // download::DownloadItem::Observer: an item's view follows it, and goes
  // with it.
  void OnDownloadUpdated(download::DownloadItem* item) override;
  void OnDownloadDestroyed(download::DownloadItem* item) override;

  // views::View:
  void Layout() override;

 protected:
  // The view of one download; the platform's by default.
  virtual std::unique_ptr<DownloadItemView> CreateItemView(
      std::unique_ptr<download::DownloadUIModel> model);
  gfx::Size CalculatePreferredSize() const override;

 private:
  // The index of `item`'s view in item_views_, or none.
  std::optional<size_t> IndexOf(const download::DownloadItem* item) const;
  void RemoveAt(size_t index);

  Browser* const browser_;
  // Side by side: each view and the item it shows (observed while shown).
  std::vector<DownloadItemView*> item_views_;
  std::vector<download::DownloadItem*> items_;
  base::ScopedObservation<content::DownloadManager, content::DownloadManager::Observer>
      manager_observation_{this};
};

#endif  // REDOZE_BROWSER_UI_VIEWS_DOWNLOAD_DOWNLOAD_SHELF_VIEW_H_
