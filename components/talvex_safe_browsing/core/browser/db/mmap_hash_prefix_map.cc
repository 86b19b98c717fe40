/*
 * Stores each prefix-size group in a side file next to the store file and looks prefixes up in a
 * read-only memory mapping of it. A group is first written through a buffered writer, which also
 * builds an offset table; WriteToDisk closes the writer, lists the file in the record and maps it.
 * Until then a new group's bytes are invisible to lookups and views. After a restart ReadFromDisk
 * maps the files that the record names, and MigrateRecord can first rebuild outdated offset tables
 * or take over RAW additions.
 */
#include "components/talvex_safe_browsing/core/browser/db/mmap_hash_prefix_map.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/metrics/field_trial_params.h"
#include "base/strings/string_number_conversions.h"
#include "base/time/time.h"
#include "components/talvex_safe_browsing/core/browser/db/v4_features.h"

namespace talvex_safe_browsing {

namespace {

// Marks a bucket that no prefix has fallen into yet. Zero cannot serve, because it is the index of
// the first prefix.
constexpr uint32_t kUnset = 0xFFFFFFFF;
constexpr size_t kMaxOffsetTableSize = 65535;

// With the default of 0 no offset table is built, and FindPrefix searches the whole group.
int BytesPerOffset() {
  return base::GetFieldTrialParamByFeatureAsInt(kTalvexMmapSafeBrowsingDatabase,
                                                "store-bytes-per-offset", 0);
}

// FindPrefix relies on byte order for its binary search, so loading verifies the order unless this
// is switched off.
bool CheckSorted() {
  return base::GetFieldTrialParamByFeatureAsBool(kTalvexMmapSafeBrowsingDatabase,
                                                 "check-sb-map-sorted", true);
}

bool ClearAsync() {
  return base::GetFieldTrialParamByFeatureAsBool(kTalvexMmapSafeBrowsingDatabase,
                                                 "TalvexMmapSafeBrowsingDatabaseAsync", false);
}

base::FilePath SideFilePath(const base::FilePath& store_path, const std::string& extension) {
  return base::FilePath(store_path.value() + "." + extension);
}

}  // namespace

// The number of table entries for a group of this many bytes. With 1000 bytes per offset, 4000000
// bytes give 4000 entries. The test for zero or less prevents a division by zero and a negative
// value turning into a huge unsigned one.
size_t OffsetTableSize(size_t bytes) {
  const int64_t per_offset = BytesPerOffset();
  if (per_offset <= 0) return 0;
  return std::min<uint64_t>(bytes / static_cast<uint64_t>(per_offset), kMaxOffsetTableSize);
}

// Scales the first two bytes to a table position, so the prefix needs at least two bytes. With 256
// entries, "ab" is 0x6162 = 24930, and 24930 * 256 / 65536 gives bucket 97. The result is below
// table_size and never falls as prefixes ascend, which keeps each bucket one contiguous run of a
// sorted group.
size_t OffsetBucket(std::string_view prefix, size_t table_size) {
  const size_t first_two = (size_t{static_cast<uint8_t>(prefix[0])} << 8) |
                           static_cast<uint8_t>(prefix[1]);
  return first_two * table_size / 65536;
}

OffsetTableBuilder::OffsetTableBuilder(PrefixSize prefix_size) : prefix_size_(prefix_size) {}

// Takes the expected size in bytes, not prefixes. It has to precede the first Append: bucket
// numbers depend on the table length, so resizing a filled table would leave its entries in the
// wrong places.
void OffsetTableBuilder::Reserve(size_t capacity) {
  table_.resize(OffsetTableSize(capacity), kUnset);
}

void OffsetTableBuilder::Append(std::string_view data) {
  if (table_.empty()) {
    if (prefix_size_ >= data.size()) {
      prefix_count_ += data.size() / prefix_size_;
      return;
    }
    table_.assign(OffsetTableSize(data.size()), kUnset);
    if (table_.empty()) {
      prefix_count_ += data.size() / prefix_size_;
      return;
    }
  }
  for (size_t i = 0; i + prefix_size_ <= data.size(); i += prefix_size_) {
    uint32_t& entry = table_[OffsetBucket(data.substr(i), table_.size())];
    // Only the first prefix of a bucket sets its entry, which is the start of the bucket's run
    // because prefixes arrive in ascending order, across calls too.
    if (entry == kUnset) entry = static_cast<uint32_t>(prefix_count_);
    ++prefix_count_;
  }
}

// Gives each empty bucket the start of the next filled one, or the prefix count if none follows,
// so that its run has length zero. With five prefixes, entries {unset, 0, unset, 3} become {0, 0,
// 3, 3}: bucket 2 spans 3 to 3 and is empty, while bucket 3 spans 3 to the count, 5.
std::vector<uint32_t> OffsetTableBuilder::Finish() const {
  std::vector<uint32_t> table = table_;
  uint32_t carry = static_cast<uint32_t>(prefix_count_);
  for (size_t i = table.size(); i-- > 0;) {
    if (table[i] == kUnset) {
      table[i] = carry;
    } else {
      carry = table[i];
    }
  }
  return table;
}

// Writes one group's side file through a buffer. A writer destroyed before
// it finished, or after a failed write, deletes its file.
class MmapHashPrefixMap::SideFileWriter {
 public:
  // The time stamp in the name lets a new version of a group be written beside an older side file
  // that may still be mapped. The file is created here, before any prefix arrives.
  SideFileWriter(const base::FilePath& store_path, PrefixSize prefix_size, size_t buffer_size)
      : extension_(base::NumberToString(prefix_size) + "_" +
                   base::NumberToString(
                       base::Time::Now().ToDeltaSinceWindowsEpoch().InMicroseconds())),
        path_(SideFilePath(store_path, extension_)),
        buffer_size_(buffer_size),
        builder_(prefix_size) {
    file_ = std::fopen(path_.value().c_str(), "wbe");
    has_error_ = file_ == nullptr;
    buffer_.reserve(buffer_size_);
  }
  ~SideFileWriter() {
    if (file_) std::fclose(file_);
    if (!finished_ || has_error_) (void)base::DeleteFile(path_);
  }

  void Reserve(size_t capacity) { builder_.Reserve(capacity); }

  void Write(std::string_view data) {
    if (has_error_) return;
    builder_.Append(data);
    // Flushing before the new data is handled keeps the bytes in order and the buffer within its
    // limit. With a limit of 10 and 6 bytes held, 4 more flush the 6 and are then buffered; 12
    // more flush the 6 and go straight to the file.
    if (buffer_.size() + data.size() >= buffer_size_) {
      if (!buffer_.empty()) WriteToFile(buffer_);
      buffer_.clear();
    }
    if (data.size() > buffer_size_) {
      WriteToFile(data);
    } else {
      buffer_.append(data);
    }
  }

  // Flushes and closes the file; false after any failed write.
  bool Finish() {
    if (!buffer_.empty()) WriteToFile(buffer_);
    buffer_.clear();
    // Closing can be the first point at which a failed write shows, as stdio buffers too, so its
    // result counts. The pointer is cleared even on failure so that the destructor does not close
    // the file twice.
    if (file_ && std::fclose(file_) != 0) has_error_ = true;
    file_ = nullptr;
    finished_ = true;
    return !has_error_;
  }

  const std::string& extension() const { return extension_; }
  const OffsetTableBuilder& builder() const { return builder_; }

 private:
  void WriteToFile(std::string_view data) {
    if (has_error_ || !file_) return;
    if (std::fwrite(data.data(), 1, data.size(), file_) != data.size()) has_error_ = true;
  }

  // Must stay declared before path_: members are initialised in declaration order, and path_ is
  // built from this one.
  const std::string extension_;
  const base::FilePath path_;
  const size_t buffer_size_;
  OffsetTableBuilder builder_;
  std::FILE* file_ = nullptr;
  std::string buffer_;
  bool has_error_ = false;
  bool finished_ = false;
};

MmapHashPrefixMap::SideFile::SideFile(PrefixSize prefix_size) : prefix_size(prefix_size) {}
MmapHashPrefixMap::SideFile::~SideFile() = default;

// Empty while the group is still being written. The view points into the mapping and is valid only
// as long as that lives, so not beyond Clear.
std::string_view MmapHashPrefixMap::SideFile::bytes() const {
  if (!mapping || !mapping->IsValid()) return std::string_view();
  return std::string_view(reinterpret_cast<const char*>(mapping->data()), mapping->length());
}

bool MmapHashPrefixMap::SideFile::Map(const base::FilePath& store_path,
                                      const HashFile& hash_file) {
  // A store file names its side files; only side-file names are followed.
  if (!IsValidSideFileExtension(hash_file.extension())) return false;
  const base::FilePath path = SideFilePath(store_path, hash_file.extension());
  const std::optional<int64_t> size = base::GetFileSize(path);
  // A length other than the recorded one means the file is not the one the record describes, for
  // instance because it was cut short.
  if (!size || static_cast<uint64_t>(*size) != hash_file.file_size()) return false;
  if (mapping && mapping->IsValid()) return true;
  auto mapped = std::make_unique<base::MemoryMappedFile>();
  // The length is compared again because the file could change between the size query and the
  // mapping. The members are set only after this, so a failure leaves the side file as it was.
  if (!mapped->Initialize(path) || mapped->length() != static_cast<size_t>(*size)) return false;
  mapping = std::move(mapped);
  offsets.assign(hash_file.offsets().begin(), hash_file.offsets().end());
  return true;
}

MmapHashPrefixMap::MmapHashPrefixMap(const base::FilePath& store_path,
                                     scoped_refptr<base::SequencedTaskRunner> task_runner,
                                     size_t buffer_size)
    : store_path_(store_path),
      task_runner_(task_runner ? std::move(task_runner)
                               : base::SequencedTaskRunner::GetCurrentDefault()),
      buffer_size_(buffer_size) {
  groups_.max_load_factor(1.0f);
}

MmapHashPrefixMap::~MmapHashPrefixMap() = default;

MmapHashPrefixMap::SideFile& MmapHashPrefixMap::GetOrCreate(PrefixSize size) {
  std::unique_ptr<SideFile>& side_file = groups_[size];
  if (!side_file) side_file = std::make_unique<SideFile>(size);
  // A mapped group gets no writer, so its file is not replaced while it is in use.
  if (!side_file->writer && !side_file->mapping) {
    side_file->writer = std::make_unique<SideFileWriter>(store_path_, size, buffer_size_);
  }
  return *side_file;
}

void MmapHashPrefixMap::Clear() {
  if (ClearAsync() && task_runner_ && !task_runner_->RunsTasksInCurrentSequence()) {
    // The map outlives the task: it is destroyed on this sequence after it.
    task_runner_->PostTask(FROM_HERE, base::BindOnce(&MmapHashPrefixMap::Clear,
                                                     base::Unretained(this)));
    return;
  }
  // Destroys each group: a mapping is released and its file stays on disk, while an unfinished
  // writer deletes its file.
  groups_.clear();
}

HashPrefixMapView MmapHashPrefixMap::GetView() const {
  HashPrefixMapView view;
  for (const auto& [size, side_file] : groups_) {
    const std::string_view bytes = side_file->bytes();
    if (!bytes.empty()) view.emplace(size, bytes);
  }
  return view;
}

std::string_view MmapHashPrefixMap::GetPrefixes(PrefixSize size) const {
  auto it = groups_.find(size);
  return it == groups_.end() ? std::string_view() : it->second->bytes();
}

void MmapHashPrefixMap::Append(PrefixSize size, std::string_view prefixes) {
  // Returning early avoids creating a file for a size that has no prefixes.
  if (prefixes.empty()) return;
  SideFile& side_file = GetOrCreate(size);
  if (side_file.writer) side_file.writer->Write(prefixes);
}

void MmapHashPrefixMap::Reserve(PrefixSize size, size_t capacity) {
  SideFile& side_file = GetOrCreate(size);
  if (side_file.writer) side_file.writer->Reserve(capacity);
}

ApplyUpdateResult MmapHashPrefixMap::ReadFromDisk(const V4StoreFileFormat& record) {
  for (const HashFile& hash_file : record.hash_files()) {
    const PrefixSize size = static_cast<PrefixSize>(static_cast<int64_t>(hash_file.prefix_size()));
    // The entry stays in the map when mapping fails, so CheckUsable reports the failure afterwards
    // as well.
    std::unique_ptr<SideFile>& side_file = groups_[size];
    if (!side_file) side_file = std::make_unique<SideFile>(size);
    if (size == 0 || !side_file->Map(store_path_, hash_file)) return MMAP_FAILURE;
    if (CheckSorted() && !IsGroupSorted(side_file->bytes(), size)) return MMAP_FAILURE;
  }
  return APPLY_UPDATE_SUCCESS;
}

std::unique_ptr<HashPrefixMap::SaveGuard> MmapHashPrefixMap::WriteToDisk(
    V4StoreFileFormat* record) {
  for (auto it = groups_.begin(); it != groups_.end();) {
    SideFile& side_file = *it->second;
    if (!side_file.writer) {
      ++it;
      continue;
    }
    if (side_file.writer->builder().prefix_count() == 0) {
      // A size left without prefixes (all removed, or only reserved) has no
      // side file: an empty file cannot be mapped, and the store must still
      // be written.
      it = groups_.erase(it);
      continue;
    }
    HashFile* hash_file = record->add_hash_files();
    // The file has to be closed before it is mapped below, so that all buffered bytes have reached
    // it. On failure the record may already hold entries and must not be used.
    if (!side_file.writer->Finish()) return nullptr;
    hash_file->set_prefix_size(static_cast<int32_t>(it->first));
    for (uint32_t offset : side_file.writer->builder().Finish()) hash_file->add_offsets(offset);
    hash_file->set_file_size(side_file.writer->builder().prefix_count() * it->first);
    hash_file->set_extension(side_file.writer->extension());
    // The record has copied the offsets, size and extension by now; all three come from the writer
    // and are gone after this.
    side_file.writer.reset();
    if (!side_file.Map(store_path_, *hash_file)) return nullptr;
    ++it;
  }
  // A plain guard is enough, since the record holds only file descriptions and borrows no prefix
  // bytes.
  return std::make_unique<SaveGuard>();
}

// A group still being written also counts as unusable, because nothing is mapped for it before
// WriteToDisk. A map without groups is usable.
ApplyUpdateResult MmapHashPrefixMap::CheckUsable() const {
  for (const auto& [size, side_file] : groups_) {
    if (side_file->bytes().empty()) return MMAP_FAILURE;
  }
  return APPLY_UPDATE_SUCCESS;
}

HashPrefixStr MmapHashPrefixMap::FindPrefix(std::string_view full_hash) const {
  for (const auto& [size, side_file] : groups_) {
    const std::string_view group = side_file->bytes();
    if (size == 0 || size > full_hash.size() || group.empty()) continue;
    const std::string_view wanted = full_hash.substr(0, size);
    size_t start = 0;
    size_t end = group.size() / size;
    const std::vector<uint32_t>& table = side_file->offsets;
    if (!table.empty()) {
      // Uses the length of the stored table, not the current parameter, so a table built under
      // another setting still gives the right bucket.
      const size_t bucket = OffsetBucket(wanted, table.size());
      // The offsets come from the record, so both bounds are clamped to the prefix count to keep
      // the search inside the mapping. The last bucket has no successor and runs to the end of the
      // group.
      start = std::min<size_t>(table[bucket], end);
      if (bucket + 1 < table.size()) end = std::min<size_t>(table[bucket + 1], end);
      if (start >= end) continue;
    }
    while (start < end) {
      const size_t mid = start + (end - start) / 2;
      const int order = std::memcmp(group.data() + mid * size, wanted.data(), size);
      if (order < 0) {
        start = mid + 1;
      } else if (order > 0) {
        end = mid;
      } else {
        return std::string(wanted);
      }
    }
  }
  return std::string();
}

MigrateResult MmapHashPrefixMap::MigrateRecord(const base::FilePath& store_path,
                                               V4StoreFileFormat* record) {
  if (record->hash_files_size() != 0) {
    bool rebuilt = false;
    for (HashFile& hash_file : *record->mutable_hash_files()) {
      // A table whose length fits the current parameter is kept. If the parameter goes from 1000
      // to 2000, a file of 4000000 bytes with 4000 offsets now calls for 2000, so its table is
      // rebuilt from the mapped bytes; the side file itself is not rewritten.
      if (static_cast<size_t>(hash_file.offsets_size()) ==
          OffsetTableSize(hash_file.file_size())) {
        continue;
      }
      const PrefixSize size = static_cast<PrefixSize>(hash_file.prefix_size());
      SideFile temporary(size);
      if (size == 0 || !temporary.Map(store_path, hash_file)) return MigrateResult::kFailure;
      OffsetTableBuilder builder(size);
      builder.Reserve(temporary.bytes().size());
      builder.Append(temporary.bytes());
      hash_file.clear_offsets();
      for (uint32_t offset : builder.Finish()) hash_file.add_offsets(offset);
      rebuilt = true;
    }
    if (rebuilt) return MigrateResult::kSuccess;
  }
  auto* response = record->mutable_list_update_response();
  if (response->additions_size() == 0) return MigrateResult::kNotNeeded;
  for (const ThreatEntrySet& addition : response->additions()) {
    if (!addition.has_raw_hashes()) continue;
    const int32_t size = addition.raw_hashes().prefix_size();
    if (size < 4 || size > 32) return MigrateResult::kFailure;
    // The prefixes go into this map's writers and enter the record as side files only with the
    // next WriteToDisk.
    Append(static_cast<PrefixSize>(size), addition.raw_hashes().raw_hashes());
  }
  response->clear_additions();
  return MigrateResult::kSuccess;
}

// A group still being written is listed with a count of 0, whereas GetView leaves it out.
void MmapHashPrefixMap::FillPrefixSets(std::vector<PrefixSet>* prefix_sets) const {
  for (const auto& [size, side_file] : groups_) {
    PrefixSet set;
    set.set_size(static_cast<int64_t>(size));
    set.set_count(static_cast<int64_t>(side_file->bytes().size() / size));
    prefix_sets->push_back(std::move(set));
  }
}

}  // namespace talvex_safe_browsing
