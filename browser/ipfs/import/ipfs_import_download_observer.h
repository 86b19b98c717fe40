// Watches the profile's download manager for the save of one page and
// tells its owner once that save ends (complete or cancelled; an
// interrupted save keeps waiting). The save's item is kept out of the
// browser's download list. Lives on the UI thread.
#ifndef BROWSER_IPFS_IMPORT_IPFS_IMPORT_DOWNLOAD_OBSERVER_H_
#define BROWSER_IPFS_IMPORT_IPFS_IMPORT_DOWNLOAD_OBSERVER_H_

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/sequence_checker.h"
#include "components/download/public/common/download_item.h"
#include "content/public/browser/download_manager.h"

namespace ipfs {

class IpfsImportDownloadObserver : public content::DownloadManager::Observer,
                                   public download::DownloadItem::Observer {
 public:
  using DownloadFinishedCallback = base::OnceCallback<void(download::DownloadItem*)>;

  IpfsImportDownloadObserver(content::DownloadManager* manager, const base::FilePath& main_file,
                             DownloadFinishedCallback callback);
  IpfsImportDownloadObserver(const IpfsImportDownloadObserver&) = delete;
  IpfsImportDownloadObserver& operator=(const IpfsImportDownloadObserver&) = delete;
  ~IpfsImportDownloadObserver() override;

  // content::DownloadManager::Observer:
  void OnDownloadCreated(content::DownloadManager* manager, download::DownloadItem* item) override;
  void ManagerGoingDown(content::DownloadManager* manager) override;

  // download::DownloadItem::Observer:
  void OnDownloadUpdated(download::DownloadItem* item) override;
  void OnDownloadDestroyed(download::DownloadItem* item) override;

 private:
  content::DownloadManager* manager_;
  download::DownloadItem* item_ = nullptr;
  const base::FilePath main_file_;
  DownloadFinishedCallback callback_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace ipfs

#endif  // BROWSER_IPFS_IMPORT_IPFS_IMPORT_DOWNLOAD_OBSERVER_H_
