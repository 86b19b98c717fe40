// A browsing context: the state one set of windows shares (preferences,
// storage, keyed services). The browser layer's Profile is the one kind the
// product uses; off-the-record contexts belong to a regular one.
//
// Lives on the UI thread.
#ifndef CONTENT_PUBLIC_BROWSER_BROWSER_CONTEXT_H_
#define CONTENT_PUBLIC_BROWSER_BROWSER_CONTEXT_H_

#include <map>
#include <vector>
#include <memory>

#include "base/files/file_path.h"
#include "base/supports_user_data.h"
#include "content/public/browser/storage_partition_config.h"

namespace content {

class BrowsingDataRemover;
class BrowsingDataRemoverDelegate;
class BrowsingDataRemoverImpl;
class DownloadManager;
class PermissionController;
class PermissionControllerDelegate;
class StoragePartition;

class BrowserContext : public base::SupportsUserData {
 public:
  BrowserContext();
  BrowserContext(const BrowserContext&) = delete;
  BrowserContext& operator=(const BrowserContext&) = delete;
  ~BrowserContext() override;

  virtual base::FilePath GetPath() const = 0;
  virtual bool IsOffTheRecord() const = 0;

  // Runs the keyed services' shutdown and destruction for this context; the
  // owner calls it before the context's own state goes away.
  void ShutdownStoragePartitions() {}

  // The context's remover of browsing data, made on first use.
  BrowsingDataRemover* GetBrowsingDataRemover();

  // The embedder's part of browsing-data removal; null when it has none.
  // Asked once, when the remover is made.
  virtual BrowsingDataRemoverDelegate* GetBrowsingDataRemoverDelegate();

  // The context's permissions, made on first use.
  PermissionController* GetPermissionController();
  // The context's downloads; made on first use, gone with the context.
  DownloadManager* GetDownloadManager();
  // Stops the downloads under way, if a manager was made; the first step
  // of a context's end, before its services go.
  void ShutdownDownloadManager();
  // The embedder's keeper of permission answers; null: none are granted.
  virtual PermissionControllerDelegate* GetPermissionControllerDelegate() { return nullptr; }

  // The context's network share, made on first use.
  StoragePartition* GetDefaultStoragePartition();
  // The partition of `config` (the default one for the default config),
  // made when missing and `can_create`; else null when missing. Its host
  // resolver rules are the default partition's.
  StoragePartition* GetStoragePartition(const StoragePartitionConfig& config,
                                        bool can_create = true);
  // Every partition made so far, the default one first when it exists.
  std::vector<StoragePartition*> GetLoadedStoragePartitions();

 private:
  std::unique_ptr<StoragePartition> storage_partition_;
  std::map<StoragePartitionConfig, std::unique_ptr<StoragePartition>> other_partitions_;
  std::unique_ptr<BrowsingDataRemoverImpl> browsing_data_remover_;
  std::unique_ptr<PermissionController> permission_controller_;
  std::unique_ptr<DownloadManager> download_manager_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_BROWSER_CONTEXT_H_
