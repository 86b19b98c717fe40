// The hash prefixes of one threat list, one group per prefix size: every
// prefix of a size concatenated, in ascending byte order. Answers which
// prefix of a full hash is in the list, and saves itself into and loads
// itself from the store-file record.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_DB_HASH_PREFIX_MAP_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_DB_HASH_PREFIX_MAP_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/files/file_path.h"
#include "components/talvex_safe_browsing/core/browser/db/v4_protocol_manager_util.h"
#include "components/talvex_safe_browsing/core/common/proto/v4_store.pb.h"
#include "components/talvex_safe_browsing/core/common/proto/webui.pb.h"

namespace talvex_safe_browsing {

// The outcome of applying a list update to a store or of loading a store's
// prefixes.
enum ApplyUpdateResult : int32_t {
  APPLY_UPDATE_SUCCESS = 0,
  UNEXPECTED_APPLY_UPDATE_FAILURE = 1,
  PREFIX_SIZE_TOO_SMALL_FAILURE = 2,
  PREFIX_SIZE_TOO_LARGE_FAILURE = 3,
  ADDITIONS_SIZE_UNEXPECTED_FAILURE = 4,
  ADDITIONS_HAS_EXISTING_PREFIX_FAILURE = 5,
  UNEXPECTED_RESPONSE_TYPE_FAILURE = 6,
  REMOVALS_INDEX_TOO_LARGE_FAILURE = 7,
  RICE_DECODING_FAILURE = 8,
  UNEXPECTED_COMPRESSION_TYPE_ADDITIONS_FAILURE = 9,
  UNEXPECTED_COMPRESSION_TYPE_REMOVALS_FAILURE = 10,
  CHECKSUM_MISMATCH_FAILURE = 11,
  MMAP_FAILURE = 12,
  APPLY_UPDATE_RESULT_NONE = 13,
  // The bytes of one prefix size were not in ascending order.
  ADDITIONS_NOT_SORTED_FAILURE = 14,
  APPLY_UPDATE_RESULT_MAX = 15,
};

// The outcome of converting a store record written by the other map kind.
enum class MigrateResult : int32_t {
  kUnknown = 0,
  kSuccess = 1,
  kFailure = 2,
  kNotNeeded = 3,
};
const char* MigrateResultName(MigrateResult result);

using PrefixSize = size_t;
using HashPrefixMapView = std::unordered_map<PrefixSize, std::string_view>;
using PrefixSet = DatabaseManagerInfo::DatabaseInfo::StoreInfo::PrefixSet;

// Side-file extensions are "<prefix size>_<time stamp>", both decimal; any
// other text named by a store file is refused, so that a store file cannot
// point reads or deletions anywhere else.
bool IsValidSideFileExtension(std::string_view extension);

class HashPrefixMap {
 public:
  // Held while a record that borrowed the map's bytes is serialised.
  class SaveGuard {
   public:
    virtual ~SaveGuard() = default;
  };

  virtual ~HashPrefixMap() = default;

  virtual void Clear() = 0;
  virtual HashPrefixMapView GetView() const = 0;
  virtual std::string_view GetPrefixes(PrefixSize size) const = 0;
  // Appends `prefixes` (a multiple of `size` bytes, sorted, all greater than
  // what the group holds) to the group of `size`.
  virtual void Append(PrefixSize size, std::string_view prefixes) = 0;
  virtual void Reserve(PrefixSize size, size_t capacity) = 0;
  virtual ApplyUpdateResult ReadFromDisk(const V4StoreFileFormat& record) = 0;
  // Null on failure.
  virtual std::unique_ptr<SaveGuard> WriteToDisk(V4StoreFileFormat* record) = 0;
  virtual ApplyUpdateResult CheckUsable() const = 0;
  // The prefix of `full_hash` held in the map, or empty.
  virtual HashPrefixStr FindPrefix(std::string_view full_hash) const = 0;
  virtual MigrateResult MigrateRecord(const base::FilePath& store_path,
                                      V4StoreFileFormat* record) = 0;
  virtual void FillPrefixSets(std::vector<PrefixSet>* prefix_sets) const = 0;
  // Called once the prefixes are complete (after an update or a read), on
  // the map's sequence, before the first lookup.
  virtual void PrepareForLookups() {}
};

// Keeps every group in an owned byte string. Its prefixes travel in the
// store file as RAW additions.
class InMemoryHashPrefixMap : public HashPrefixMap {
 public:
  // Side files read while converting a memory-mapped store are at most this
  // long.
  static constexpr int64_t kMaxSideFileSize = 50000000;

  InMemoryHashPrefixMap();
  InMemoryHashPrefixMap(const InMemoryHashPrefixMap&) = delete;
  InMemoryHashPrefixMap& operator=(const InMemoryHashPrefixMap&) = delete;
  ~InMemoryHashPrefixMap() override;

  void Clear() override;
  HashPrefixMapView GetView() const override;
  std::string_view GetPrefixes(PrefixSize size) const override;
  void Append(PrefixSize size, std::string_view prefixes) override;
  void Reserve(PrefixSize size, size_t capacity) override;
  ApplyUpdateResult ReadFromDisk(const V4StoreFileFormat& record) override;
  std::unique_ptr<SaveGuard> WriteToDisk(V4StoreFileFormat* record) override;
  ApplyUpdateResult CheckUsable() const override;
  HashPrefixStr FindPrefix(std::string_view full_hash) const override;
  MigrateResult MigrateRecord(const base::FilePath& store_path,
                              V4StoreFileFormat* record) override;
  void FillPrefixSets(std::vector<PrefixSet>* prefix_sets) const override;
  // Indexes large groups by their first two bytes, so that a lookup
  // searches only the prefixes that share them.
  void PrepareForLookups() override;

 private:
  class InMemorySaveGuard;
  // Groups smaller than this are searched whole.
  static constexpr size_t kMinIndexedPrefixes = 4096;
  // For each value of the first two bytes, the index of the first prefix
  // that starts with it or a greater value; one more entry holds the count.
  using BucketIndex = std::vector<uint32_t>;

  // What a lookup walks: each group's bytes and index, side by side. Valid
  // from PrepareForLookups until the groups change.
  struct LookupGroup {
    PrefixSize size;
    const char* data;
    size_t count;
    const uint32_t* index;  // null for a group searched whole
  };
  void RefreshLookupGroups();

  std::unordered_map<PrefixSize, std::string> groups_;
  std::unordered_map<PrefixSize, BucketIndex> indexes_;
  std::vector<LookupGroup> lookup_groups_;
  bool prepared_ = false;
};

// Whether every prefix of `group` is at least its predecessor (byte order).
bool IsGroupSorted(std::string_view group, PrefixSize size);

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_DB_HASH_PREFIX_MAP_H_
