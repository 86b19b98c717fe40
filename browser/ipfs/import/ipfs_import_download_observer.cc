/*
 * Registers with the download manager at construction, adopts the first page-save item announced,
 * and follows that item until it completes or is cancelled. The raw pointers double as
 * registration flags: each is nulled when its target announces its end, so the destructor
 * unregisters just from what is left. callback_ can run only once, since running it consumes it.
 */
#include "browser/ipfs/import/ipfs_import_download_observer.h"

#include <utility>

namespace ipfs {

IpfsImportDownloadObserver::IpfsImportDownloadObserver(content::DownloadManager* manager,
                                                       const base::FilePath& main_file,
                                                       DownloadFinishedCallback callback)
    : manager_(manager), main_file_(main_file), callback_(std::move(callback)) {
  if (manager_) {
    manager_->AddObserver(this);
  }
}

IpfsImportDownloadObserver::~IpfsImportDownloadObserver() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (item_) {
    item_->RemoveObserver(this);
  }
  if (manager_) {
    manager_->RemoveObserver(this);
  }
}

void IpfsImportDownloadObserver::OnDownloadCreated(content::DownloadManager* manager,
                                                   download::DownloadItem* item) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The first page save only (another download or a second save is not
  // this import's).
  if (item_ || !item->IsSavePackageDownload()) {
    return;
  }
  item->SetShouldShowInUi(false);
  item_ = item;
  item_->AddObserver(this);
}

void IpfsImportDownloadObserver::ManagerGoingDown(content::DownloadManager* manager) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The item is dropped together with the manager; with both pointers null, no later event can
  // reach callback_.
  if (item_) {
    item_->RemoveObserver(this);
    item_ = nullptr;
  }
  if (manager_) {
    manager_->RemoveObserver(this);
    manager_ = nullptr;
  }
}

void IpfsImportDownloadObserver::OnDownloadUpdated(download::DownloadItem* item) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // An empty callback_ means the end was already reported; the item stays observed, so its further
  // updates stop here.
  if (item != item_ || !callback_) {
    return;
  }
  if (item->GetState() == download::DownloadItem::COMPLETE ||
      item->GetState() == download::DownloadItem::CANCELLED) {
    // The callback may destroy this observer.
    std::move(callback_).Run(item);
  }
}

void IpfsImportDownloadObserver::OnDownloadDestroyed(download::DownloadItem* item) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (item != item_) {
    return;
  }
  item_->RemoveObserver(this);
  item_ = nullptr;
}

}  // namespace ipfs
