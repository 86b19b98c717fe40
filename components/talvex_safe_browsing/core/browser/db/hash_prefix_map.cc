/*
 * Keeps hash prefixes in memory as one string per prefix size, packed end to end, and finds the
 * prefix that a full hash starts with. Lookups are binary searches, so each group must be sorted
 * bytewise. PrepareForLookups builds an index by the first two bytes for large groups and a flat
 * list of raw pointers; changes to a group drop that list, and FindPrefix then walks the groups
 * themselves. Saving lends the bytes to the record, and a guard returns them on destruction.
 */
#include "components/talvex_safe_browsing/core/browser/db/hash_prefix_map.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/files/file_util.h"
#include "base/strings/string_util.h"

namespace talvex_safe_browsing {

namespace {

// Binary search for `prefix` among the `size`-byte prefixes of `group`
// numbered `low` to `high` - 1.
bool GroupContains(std::string_view group,
                   PrefixSize size,
                   const char* prefix,
                   size_t low,
                   size_t high) {
  // The range is half-open, so low == high means nothing to search. Both branches use the same
  // unsigned byte order, the one IsGroupSorted tests.
  const char* data = group.data();
  if (size == 4) {
    // The common size: compare as big-endian words.
    const uint32_t key = (uint32_t{static_cast<uint8_t>(prefix[0])} << 24) |
                         (uint32_t{static_cast<uint8_t>(prefix[1])} << 16) |
                         (uint32_t{static_cast<uint8_t>(prefix[2])} << 8) |
                         uint32_t{static_cast<uint8_t>(prefix[3])};
    while (low < high) {
      const size_t mid = low + (high - low) / 2;
      uint32_t word;
      std::memcpy(&word, data + mid * 4, 4);
      // On a little-endian machine the first byte loads as the lowest. Bytes 12 34 56 78 (hex)
      // load as 0x78563412 and swap to 0x12345678, so comparing integers matches comparing bytes.
      word = __builtin_bswap32(word);
      if (word < key) {
        low = mid + 1;
      } else if (word > key) {
        high = mid;
      } else {
        return true;
      }
    }
    return false;
  }
  while (low < high) {
    const size_t mid = low + (high - low) / 2;
    const int order = std::memcmp(data + mid * size, prefix, size);
    if (order < 0) {
      low = mid + 1;
    } else if (order > 0) {
      high = mid;
    } else {
      return true;
    }
  }
  return false;
}

}  // namespace

const char* MigrateResultName(MigrateResult result) {
  switch (result) {
    case MigrateResult::kUnknown:
      return "Unknown";
    case MigrateResult::kSuccess:
      return "Success";
    case MigrateResult::kFailure:
      return "Failure";
    case MigrateResult::kNotNeeded:
      return "NotNeeded";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "Unknown";
}

// Accepts digits, one underscore, digits: "4_123" passes, while "_1", "4_" and "4_1_2" fail. As
// the extension becomes part of a file path, this also keeps separators and dots out of it.
bool IsValidSideFileExtension(std::string_view extension) {
  const size_t underscore = extension.find('_');
  if (underscore == std::string_view::npos || underscore == 0 ||
      underscore + 1 == extension.size()) {
    return false;
  }
  for (size_t i = 0; i < extension.size(); ++i) {
    if (i != underscore && !base::IsAsciiDigit(extension[i])) return false;
  }
  return true;
}

// Equal neighbours are allowed, and an empty group counts as sorted. Ten bytes of size 4 fail,
// because the last prefix would be cut short.
bool IsGroupSorted(std::string_view group, PrefixSize size) {
  if (size == 0 || group.size() % size != 0) return false;
  for (size_t i = size; i < group.size(); i += size) {
    if (std::memcmp(group.data() + i - size, group.data() + i, size) > 0) return false;
  }
  return true;
}

// Lives as long as the record needs the lent bytes. It holds plain pointers, so both the map and
// the response must outlive it, and the additions must keep their order, since sizes_[i] names the
// group that addition i came from.
class InMemoryHashPrefixMap::InMemorySaveGuard : public HashPrefixMap::SaveGuard {
 public:
  InMemorySaveGuard(InMemoryHashPrefixMap* map,
                    FetchThreatListUpdatesResponse::ListUpdateResponse* response,
                    std::vector<PrefixSize> sizes)
      : map_(map), response_(response), sizes_(std::move(sizes)) {}
  ~InMemorySaveGuard() override {
    // Give the bytes back to the groups they were lent from.
    for (size_t i = 0; i < sizes_.size(); ++i) {
      RawHashes* raw = response_->mutable_additions(static_cast<int>(i))->mutable_raw_hashes();
      map_->groups_[sizes_[i]] = std::move(*raw->mutable_raw_hashes());
      raw->clear_raw_hashes();
    }
    // The bytes are back, perhaps in other buffers: lookups may resume.
    if (map_->prepared_) map_->RefreshLookupGroups();
  }

 private:
  InMemoryHashPrefixMap* const map_;
  FetchThreatListUpdatesResponse::ListUpdateResponse* const response_;
  const std::vector<PrefixSize> sizes_;
};

InMemoryHashPrefixMap::InMemoryHashPrefixMap() {
  groups_.max_load_factor(1.0f);
}

InMemoryHashPrefixMap::~InMemoryHashPrefixMap() = default;

void InMemoryHashPrefixMap::Clear() {
  groups_.clear();
  indexes_.clear();
  lookup_groups_.clear();
  prepared_ = false;
}

// The view is built over the live groups; take it again after a change or a save.
HashPrefixMapView InMemoryHashPrefixMap::GetView() const {
  HashPrefixMapView view;
  for (const auto& [size, group] : groups_) view.emplace(size, group);
  return view;
}

std::string_view InMemoryHashPrefixMap::GetPrefixes(PrefixSize size) const {
  auto it = groups_.find(size);
  return it == groups_.end() ? std::string_view() : std::string_view(it->second);
}

void InMemoryHashPrefixMap::Append(PrefixSize size, std::string_view prefixes) {
  groups_[size].append(prefixes);
  // New bytes shift positions and may move the buffer, so this size's index and all the raw
  // pointers go. Indexes of other sizes stay correct.
  indexes_.erase(size);
  lookup_groups_.clear();
  prepared_ = false;
}

void InMemoryHashPrefixMap::RefreshLookupGroups() {
  lookup_groups_.clear();
  for (const auto& [size, group] : groups_) {
    // Skips size 0, which would divide by zero below, and groups without one whole prefix.
    if (size == 0 || group.size() < size) continue;
    auto index = indexes_.find(size);
    lookup_groups_.push_back({size, group.data(), group.size() / size,
                              index == indexes_.end() ? nullptr : index->second.data()});
  }
}

void InMemoryHashPrefixMap::PrepareForLookups() {
  indexes_.clear();
  for (const auto& [size, group] : groups_) {
    const size_t count = size ? group.size() / size : 0;
    // An index needs two bytes per prefix to pick a bucket, and its 32-bit entries must be able to
    // hold the count.
    if (size < 2 || count < kMinIndexedPrefixes || count > UINT32_MAX) continue;
    BucketIndex& index = indexes_[size];
    // One entry for each of the 65536 two-byte values plus an end mark, so that bucket + 1 is a
    // valid position even for 0xFFFF.
    index.assign(65537, 0);
    size_t next_bucket = 0;
    for (size_t i = 0; i < count; ++i) {
      // Entry b becomes the position of the first prefix whose bucket is b or higher, which relies
      // on sorted input. With prefixes in buckets 0, 0 and 2, entries 0 to 3 become 0, 2, 2 and 3:
      // bucket 0 spans [0, 2), bucket 1 is empty and bucket 2 spans [2, 3).
      const size_t bucket = (size_t{static_cast<uint8_t>(group[i * size])} << 8) |
                            static_cast<uint8_t>(group[i * size + 1]);
      while (next_bucket <= bucket) index[next_bucket++] = static_cast<uint32_t>(i);
    }
    while (next_bucket <= 65536) index[next_bucket++] = static_cast<uint32_t>(count);
  }
  RefreshLookupGroups();
  prepared_ = true;
}

void InMemoryHashPrefixMap::Reserve(PrefixSize size, size_t capacity) {
  groups_[size].reserve(capacity);
  // Reserving can move the buffer the raw pointers refer to. The indexes hold positions, not
  // addresses, and survive.
  lookup_groups_.clear();
  prepared_ = false;
}

ApplyUpdateResult InMemoryHashPrefixMap::ReadFromDisk(const V4StoreFileFormat& record) {
  // The prefixes come back through the store's replay of the additions.
  return APPLY_UPDATE_SUCCESS;
}

std::unique_ptr<HashPrefixMap::SaveGuard> InMemoryHashPrefixMap::WriteToDisk(
    V4StoreFileFormat* record) {
  auto* response = record->mutable_list_update_response();
  // The guard pairs addition i with the i-th lent group, so additions already present would shift
  // that pairing.
  if (response->additions_size() != 0 && !groups_.empty()) {
    return nullptr;
  }
  // The bytes leave the groups until the guard gives them back.
  lookup_groups_.clear();
  std::vector<PrefixSize> sizes;
  sizes.reserve(groups_.size());
  for (auto& [size, group] : groups_) {
    ThreatEntrySet* addition = response->add_additions();
    addition->set_compression_type(RAW);
    RawHashes* raw = addition->mutable_raw_hashes();
    raw->set_prefix_size(static_cast<int32_t>(size));
    *raw->mutable_raw_hashes() = std::move(group);
    // A moved-from string has unspecified contents; clearing makes the lent group definitely
    // empty.
    group.clear();
    sizes.push_back(size);
  }
  return std::make_unique<InMemorySaveGuard>(this, response, std::move(sizes));
}

ApplyUpdateResult InMemoryHashPrefixMap::CheckUsable() const {
  return APPLY_UPDATE_SUCCESS;
}

// Returns the part of `full_hash` that matched, from the first group that has it, or an empty
// string when none does.
HashPrefixStr InMemoryHashPrefixMap::FindPrefix(std::string_view full_hash) const {
  if (prepared_) {
    for (const LookupGroup& group : lookup_groups_) {
      if (group.size > full_hash.size()) continue;
      size_t low = 0;
      size_t high = group.count;
      if (group.index) {
        // Reading two bytes is in bounds: indexed groups have a size of at least 2, and longer
        // sizes than the hash were skipped. A hash starting 12 34 (hex) gives bucket 0x1234, and
        // the search covers only entries 0x1234 to 0x1235.
        const size_t bucket = (size_t{static_cast<uint8_t>(full_hash[0])} << 8) |
                              static_cast<uint8_t>(full_hash[1]);
        low = group.index[bucket];
        high = group.index[bucket + 1];
      }
      if (GroupContains(std::string_view(group.data, group.count * group.size), group.size,
                        full_hash.data(), low, high)) {
        return std::string(full_hash.substr(0, group.size));
      }
    }
    return std::string();
  }
  for (const auto& [size, group] : groups_) {
    if (size == 0 || size > full_hash.size() || group.empty()) continue;
    size_t low = 0;
    size_t high = group.size() / size;
    auto index = indexes_.find(size);
    if (index != indexes_.end()) {
      const size_t bucket = (size_t{static_cast<uint8_t>(full_hash[0])} << 8) |
                            static_cast<uint8_t>(full_hash[1]);
      // Clamped: a lent-out group (while its store is saved) is empty.
      high = std::min<size_t>(index->second[bucket + 1], high);
      low = std::min<size_t>(index->second[bucket], high);
    }
    if (GroupContains(group, size, full_hash.data(), low, high)) {
      return std::string(full_hash.substr(0, size));
    }
  }
  return std::string();
}

MigrateResult InMemoryHashPrefixMap::MigrateRecord(const base::FilePath& store_path,
                                                   V4StoreFileFormat* record) {
  // Turns side files into raw additions inside the record. For a store at "x.store", extension
  // "4_123" names "x.store.4_123".
  if (record->hash_files_size() == 0) return MigrateResult::kNotNeeded;
  auto* response = record->mutable_list_update_response();
  for (const HashFile& hash_file : record->hash_files()) {
    if (!IsValidSideFileExtension(hash_file.extension())) return MigrateResult::kFailure;
    const base::FilePath side_path(store_path.value() + "." + hash_file.extension());
    std::string contents;
    // This also fails when the file is larger than the limit, not just when it cannot be read.
    if (!base::ReadFileToStringWithMaxSize(side_path, &contents, kMaxSideFileSize)) {
      return MigrateResult::kFailure;
    }
    ThreatEntrySet* addition = response->add_additions();
    addition->set_compression_type(RAW);
    addition->mutable_raw_hashes()->set_prefix_size(hash_file.prefix_size());
    *addition->mutable_raw_hashes()->mutable_raw_hashes() = std::move(contents);
  }
  // Cleared only after every file was read, so a failed migration still lists its side files.
  record->clear_hash_files();
  return MigrateResult::kSuccess;
}

void InMemoryHashPrefixMap::FillPrefixSets(std::vector<PrefixSet>* prefix_sets) const {
  for (const auto& [size, group] : groups_) {
    PrefixSet set;
    set.set_size(static_cast<int64_t>(size));
    // Counts whole prefixes: 12 bytes of size 4 give 3. Size 0 reports 0 instead of dividing by
    // it.
    set.set_count(size ? static_cast<int64_t>(group.size() / size) : 0);
    prefix_sets->push_back(std::move(set));
  }
}

}  // namespace talvex_safe_browsing
