// The hash-prefix map that keeps each group in a side file next to the store
// file, mapped read-only: whole threat lists stay out of the heap. Each group
// can carry an offset table (by the first two bytes) that narrows a lookup.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_DB_MMAP_HASH_PREFIX_MAP_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_DB_MMAP_HASH_PREFIX_MAP_H_

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/memory_mapped_file.h"
#include "base/memory/scoped_refptr.h"
#include "base/task/sequenced_task_runner.h"
#include "components/talvex_safe_browsing/core/browser/db/hash_prefix_map.h"

namespace talvex_safe_browsing {

// Builds the offset table of one group as its prefixes are appended.
class OffsetTableBuilder {
 public:
  explicit OffsetTableBuilder(PrefixSize prefix_size);
  // Sizes the table for a group of `capacity` bytes.
  void Reserve(size_t capacity);
  void Append(std::string_view data);
  // The table with unset entries filled from their successors.
  std::vector<uint32_t> Finish() const;
  size_t prefix_count() const { return prefix_count_; }

 private:
  const PrefixSize prefix_size_;
  std::vector<uint32_t> table_;
  size_t prefix_count_ = 0;
};

// The number of offset-table entries for a group of `bytes` bytes.
size_t OffsetTableSize(size_t bytes);
// The bucket of a prefix (its first two bytes) in a table of `table_size`.
size_t OffsetBucket(std::string_view prefix, size_t table_size);

class MmapHashPrefixMap : public HashPrefixMap {
 public:
  static constexpr size_t kDefaultBufferSize = 524288;

  MmapHashPrefixMap(const base::FilePath& store_path,
                    scoped_refptr<base::SequencedTaskRunner> task_runner = nullptr,
                    size_t buffer_size = kDefaultBufferSize);
  MmapHashPrefixMap(const MmapHashPrefixMap&) = delete;
  MmapHashPrefixMap& operator=(const MmapHashPrefixMap&) = delete;
  ~MmapHashPrefixMap() override;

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

 private:
  class SideFileWriter;
  struct SideFile {
    explicit SideFile(PrefixSize prefix_size);
    ~SideFile();
    std::string_view bytes() const;
    bool Map(const base::FilePath& store_path, const HashFile& hash_file);

    PrefixSize prefix_size;
    std::unique_ptr<base::MemoryMappedFile> mapping;
    std::unique_ptr<SideFileWriter> writer;
    std::vector<uint32_t> offsets;
  };

  SideFile& GetOrCreate(PrefixSize size);

  const base::FilePath store_path_;
  const scoped_refptr<base::SequencedTaskRunner> task_runner_;
  std::unordered_map<PrefixSize, std::unique_ptr<SideFile>> groups_;
  const size_t buffer_size_;
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_DB_MMAP_HASH_PREFIX_MAP_H_
