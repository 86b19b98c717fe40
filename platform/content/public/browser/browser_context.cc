/*
 * Owns the per-context services and makes each on first use, so a context that never downloads or
 * asks for permissions carries no object for it. Getters return raw pointers to objects the
 * context keeps until its destruction. Storage is split between one default partition and a map
 * keyed by config, and a new map entry takes its host rules from the default partition.
 */
#include "content/public/browser/browser_context.h"

#include "content/browser/browsing_data/browsing_data_remover_impl.h"
#include "content/public/browser/download_manager.h"
#include "content/public/browser/permission_controller.h"
#include "content/public/browser/storage_partition.h"

namespace content {

BrowserContext::BrowserContext() = default;
// The base class destructor would run only after this class's members are gone, so the body clears
// the user data while the partitions still exist.
BrowserContext::~BrowserContext() {
  ShutdownDownloadManager();
  // What others attached (request proxies, for one) may still use the
  // network share: it goes first.
  ClearAllUserData();
}

DownloadManager* BrowserContext::GetDownloadManager() {
  // A context at /p saves to /p/Downloads; one with an empty path gets an empty folder path.
  if (!download_manager_) {
    // Until the embedder names another folder.
    download_manager_ = std::make_unique<DownloadManager>(GetPath().empty()
                                                              ? base::FilePath()
                                                              : GetPath().Append("Downloads"));
  }
  return download_manager_.get();
}

void BrowserContext::ShutdownDownloadManager() {
  // Reads the member, since GetDownloadManager() would make a manager just to stop it and would
  // call the pure virtual GetPath() during destruction.
  if (download_manager_) {
    download_manager_->Shutdown();
  }
}

PermissionController* BrowserContext::GetPermissionController() {
  if (!permission_controller_) {
    permission_controller_ = std::make_unique<PermissionController>(this);
  }
  return permission_controller_.get();
}

StoragePartition* BrowserContext::GetDefaultStoragePartition() {
  if (!storage_partition_) {
    storage_partition_ = std::make_unique<StoragePartition>();
    storage_partition_->set_browser_context(this);
  }
  return storage_partition_.get();
}

StoragePartition* BrowserContext::GetStoragePartition(const StoragePartitionConfig& config,
                                                      bool can_create) {
  if (config.is_default()) {
    return GetDefaultStoragePartition();
  }
  auto it = other_partitions_.find(config);
  if (it != other_partitions_.end()) {
    return it->second.get();
  }
  if (!can_create) {
    return nullptr;
  }
  auto partition = std::make_unique<StoragePartition>(config);
  partition->set_browser_context(this);
  // Copies the rules as they stand now, making the default partition first if it does not exist
  // yet.
  for (const auto& [host, ip] : GetDefaultStoragePartition()->host_resolver_rules()) {
    partition->AddHostResolverRule(host, ip);
  }
  for (const auto& [host, canonical_name] :
       GetDefaultStoragePartition()->host_resolver().canonical_name_rules()) {
    partition->AddHostCanonicalNameRule(host, canonical_name);
  }
  // The map owns the partition and nothing here erases entries, so the returned pointer holds for
  // the context's life.
  return other_partitions_.emplace(config, std::move(partition)).first->second.get();
}

BrowsingDataRemover* BrowserContext::GetBrowsingDataRemover() {
  if (!browsing_data_remover_) {
    browsing_data_remover_ = std::make_unique<BrowsingDataRemoverImpl>(this);
    browsing_data_remover_->SetEmbedderDelegate(
        GetBrowsingDataRemoverDelegate());
  }
  return browsing_data_remover_.get();
}

BrowsingDataRemoverDelegate* BrowserContext::GetBrowsingDataRemoverDelegate() {
  return nullptr;
}


std::vector<StoragePartition*> BrowserContext::GetLoadedStoragePartitions() {
  std::vector<StoragePartition*> partitions;
  // Looks at the members directly so that listing partitions does not make one.
  if (storage_partition_) {
    partitions.push_back(storage_partition_.get());
  }
  // These follow the map's order of configs, not the order in which they were made.
  for (const auto& [config, partition] : other_partitions_) {
    partitions.push_back(partition.get());
  }
  return partitions;
}

}  // namespace content
