// Which storage partition of a browser context: the default one (empty
// domain and name), or a named one, possibly kept in memory only.
//
// Value type; ordered by domain, name, in-memory flag, then fallback mode.
#ifndef CONTENT_PUBLIC_BROWSER_STORAGE_PARTITION_CONFIG_H_
#define CONTENT_PUBLIC_BROWSER_STORAGE_PARTITION_CONFIG_H_

#include <compare>
#include <string>

namespace content {

struct StoragePartitionConfig {
  enum class FallbackMode { kNone, kFallbackPartitionOnDisk, kFallbackPartitionInMemory };

  static StoragePartitionConfig CreateDefault() { return StoragePartitionConfig(); }
  static StoragePartitionConfig Create(std::string partition_domain, std::string partition_name,
                                       bool in_memory) {
    StoragePartitionConfig config;
    config.partition_domain = std::move(partition_domain);
    config.partition_name = std::move(partition_name);
    config.in_memory = in_memory;
    return config;
  }

  bool is_default() const { return partition_domain.empty() && partition_name.empty(); }

  friend auto operator<=>(const StoragePartitionConfig&, const StoragePartitionConfig&) = default;
  friend bool operator==(const StoragePartitionConfig&, const StoragePartitionConfig&) = default;

  std::string partition_domain;
  std::string partition_name;
  bool in_memory = false;
  FallbackMode fallback_mode = FallbackMode::kNone;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_STORAGE_PARTITION_CONFIG_H_
