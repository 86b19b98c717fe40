// What a window's download bubble lists: the downloads of one profile that
// the download list shows, newest first, as UI models. It follows the
// profile's download manager and each of its items, and tells its
// observers whenever what it would display changes.
//
// Lives on the UI thread; owned by the window's bubble controller.
#ifndef REDOZE_BROWSER_DOWNLOAD_BUBBLE_DOWNLOAD_BUBBLE_UPDATE_SERVICE_H_
#define REDOZE_BROWSER_DOWNLOAD_BUBBLE_DOWNLOAD_BUBBLE_UPDATE_SERVICE_H_

#include <memory>
#include <vector>

#include "base/observer_list.h"
#include "components/download/public/common/download_item.h"
#include "content/public/browser/download_manager.h"

namespace download {
class DownloadUIModel;
}

class DownloadBubbleUpdateService : public content::DownloadManager::Observer,
                                    public download::DownloadItem::Observer {
 public:
  class Observer {
   public:
    virtual void OnDisplayedDownloadsChanged() = 0;

   protected:
    virtual ~Observer() = default;
  };

  // The most the bubble lists.
  static constexpr size_t kMaxDisplayed = 100;

  explicit DownloadBubbleUpdateService(content::DownloadManager* manager);
  DownloadBubbleUpdateService(const DownloadBubbleUpdateService&) = delete;
  DownloadBubbleUpdateService& operator=(const DownloadBubbleUpdateService&) = delete;
  ~DownloadBubbleUpdateService() override;

  void AddObserver(Observer* observer) { observers_.AddObserver(observer); }
  void RemoveObserver(Observer* observer) { observers_.RemoveObserver(observer); }

  // It has its manager and has taken the items the manager already had.
  bool IsInitialized() const { return manager_ != nullptr; }
  // The models of the items the bubble would display, newest first; false
  // (and nothing) while not initialised. `force_backfill_download_items`
  // takes in items the manager made without this service hearing of them.
  bool GetAllModelsToDisplay(std::vector<std::unique_ptr<download::DownloadUIModel>>* models,
                             bool force_backfill_download_items);

  // content::DownloadManager::Observer:
  void OnDownloadCreated(content::DownloadManager* manager, download::DownloadItem* item) override;
  void ManagerGoingDown(content::DownloadManager* manager) override;
  // download::DownloadItem::Observer:
  void OnDownloadUpdated(download::DownloadItem* item) override;
  void OnDownloadDestroyed(download::DownloadItem* item) override;

 private:
  void Track(download::DownloadItem* item);
  void Backfill();
  void NotifyChanged();

  content::DownloadManager* manager_;
  // Oldest first, as the manager made them.
  std::vector<download::DownloadItem*> items_;
  base::ObserverList<Observer>::Unchecked observers_;
};

#endif  // REDOZE_BROWSER_DOWNLOAD_BUBBLE_DOWNLOAD_BUBBLE_UPDATE_SERVICE_H_
