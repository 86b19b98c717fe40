/*
 * Keeps a list of a download manager's items and turns it into models for the bubble. Construction
 * observes the manager and takes in its existing items; later ones arrive through
 * OnDownloadCreated(). Item and manager events adjust the list and then notify the observers.
 */
#include "redoze/browser/download/bubble/download_bubble_update_service.h"

#include <algorithm>

#include "components/download/ui/download_ui_model.h"

DownloadBubbleUpdateService::DownloadBubbleUpdateService(content::DownloadManager* manager)
    : manager_(manager) {
  if (!manager_) {
    return;
  }
  manager_->AddObserver(this);
  Backfill();
}

DownloadBubbleUpdateService::~DownloadBubbleUpdateService() {
  for (download::DownloadItem* item : items_) {
    // After ManagerGoingDown() the list is empty and the manager null, so neither is touched
    // again.
    item->RemoveObserver(this);
  }
  if (manager_) {
    manager_->RemoveObserver(this);
  }
}

bool DownloadBubbleUpdateService::GetAllModelsToDisplay(
    std::vector<std::unique_ptr<download::DownloadUIModel>>* models,
    bool force_backfill_download_items) {
  models->clear();
  if (!IsInitialized()) {
    return false;
  }
  // Items taken in here do not notify the observers; they simply appear in this result.
  if (force_backfill_download_items) {
    Backfill();
  }
  // Walks from the newest end, and hidden items do not use up the limit: with 150 items of which
  // 120 are shown, the newest 100 shown ones are returned.
  for (auto it = items_.rbegin(); it != items_.rend() && models->size() < kMaxDisplayed; ++it) {
    if ((*it)->ShouldShowInUi()) {
      models->push_back(std::make_unique<download::DownloadUIModel>(*it));
    }
  }
  return true;
}

void DownloadBubbleUpdateService::Track(download::DownloadItem* item) {
  // Backfilling offers known items again; skipping them keeps each item listed and observed once.
  if (std::find(items_.begin(), items_.end(), item) != items_.end()) {
    return;
  }
  items_.push_back(item);
  item->AddObserver(this);
}

void DownloadBubbleUpdateService::Backfill() {
  for (download::DownloadItem* item : manager_->GetAllDownloads()) {
    Track(item);
  }
}

void DownloadBubbleUpdateService::OnDownloadCreated(content::DownloadManager* manager,
                                                    download::DownloadItem* item) {
  Track(item);
  NotifyChanged();
}

void DownloadBubbleUpdateService::ManagerGoingDown(content::DownloadManager* manager) {
  // The items go with the manager: nothing of them may be touched later.
  for (download::DownloadItem* item : items_) {
    item->RemoveObserver(this);
  }
  items_.clear();
  manager_->RemoveObserver(this);
  manager_ = nullptr;
  NotifyChanged();
}

void DownloadBubbleUpdateService::OnDownloadUpdated(download::DownloadItem* item) {
  NotifyChanged();
}

void DownloadBubbleUpdateService::OnDownloadDestroyed(download::DownloadItem* item) {
  item->RemoveObserver(this);
  // The pointer must leave the list before observers are told, since they may ask for the models
  // at once.
  std::erase(items_, item);
  NotifyChanged();
}

void DownloadBubbleUpdateService::NotifyChanged() {
  for (Observer& observer : observers_) {
    observer.OnDisplayedDownloadsChanged();
  }
}
