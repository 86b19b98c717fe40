// One threat list of the local database: its hash prefixes, the client state
// the server sent with its last update and the checksum the prefixes must
// still match. Reads its file when created; every applied update builds a
// new store and writes a complete new file. Lives on the database sequence.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_DB_V4_STORE_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_DB_V4_STORE_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/task/sequenced_task_runner.h"
#include "base/time/time.h"
#include "components/talvex_safe_browsing/core/browser/db/hash_prefix_map.h"

namespace talvex_safe_browsing {

class V4Store;
using V4StorePtr = std::unique_ptr<V4Store, base::OnTaskRunnerDeleter>;
using ListUpdateResponse = FetchThreatListUpdatesResponse::ListUpdateResponse;
using UpdatedStoreReadyCallback = base::OnceCallback<void(V4StorePtr new_store)>;

enum StoreReadResult : int32_t {
  READ_SUCCESS = 0,
  UNEXPECTED_READ_FAILURE = 1,
  FILE_UNREADABLE_FAILURE = 2,
  FILE_EMPTY_FAILURE = 3,
  PROTO_PARSING_FAILURE = 4,
  UNEXPECTED_MAGIC_NUMBER_FAILURE = 5,
  FILE_VERSION_INCOMPATIBLE_FAILURE = 6,
  HASH_PREFIX_INFO_MISSING_FAILURE = 7,
  HASH_PREFIX_MAP_GENERATION_FAILURE = 8,
  MIGRATION_FAILURE = 9,
  STORE_READ_RESULT_MAX = 10,
};

enum StoreWriteResult : int32_t {
  WRITE_SUCCESS = 0,
  UNABLE_TO_WRITE_HASH_PREFIX_MAP_FAILURE = 1,
  UNEXPECTED_WRITE_FAILURE = 2,
  UNEXPECTED_BYTES_WRITTEN_FAILURE = 3,
  UNABLE_TO_RENAME_FAILURE = 4,
  STORE_WRITE_RESULT_MAX = 5,
};

class V4Store {
 public:
  static constexpr uint32_t kFileMagic = 0x600D71FE;
  static constexpr uint32_t kFileVersion = 9;
  // A store file larger than this is refused as unreadable: no list comes
  // near it, and reading it would only hold the whole file in memory.
  static constexpr int64_t kMaxStoreFileSize = 256 * 1024 * 1024;

  // Creates the store and reads its file; never fails (a store that could
  // not be read is empty and invalid).
  static V4StorePtr Create(const scoped_refptr<base::SequencedTaskRunner>& task_runner,
                           const base::FilePath& store_path);

  V4Store(const scoped_refptr<base::SequencedTaskRunner>& task_runner,
          const base::FilePath& store_path,
          int64_t old_file_size = 0);
  V4Store(const V4Store&) = delete;
  V4Store& operator=(const V4Store&) = delete;
  virtual ~V4Store();

  // The matching prefix of `full_hash`, or empty.
  virtual HashPrefixStr FindPrefix(std::string_view full_hash);
  virtual bool IsStoreValid();
  // True when the prefixes match the checksum read from the file (or when
  // no checksum is pending verification).
  bool VerifyChecksum();
  int64_t RecordFileSize(const std::string& base_metric);

  // Builds a new store from this one and `response`, writes its file and
  // posts it (or null on failure) to `callback_task_runner`.
  void ApplyUpdate(std::unique_ptr<ListUpdateResponse> response,
                   const scoped_refptr<base::SequencedTaskRunner>& callback_task_runner,
                   UpdatedStoreReadyCallback callback);

  // Empties the prefixes and forgets the state and the pending checksum.
  void Reset();

  const std::string& state() const { return state_; }
  const base::FilePath& store_path() const { return store_path_; }
  bool has_valid_data() const { return has_valid_data_; }
  ApplyUpdateResult last_apply_update_result() const { return last_apply_update_result_; }
  base::Time last_apply_update_time() const { return last_apply_update_time_; }
  uint64_t checks_attempted() const { return checks_attempted_; }
  MigrateResult migrate_result() const { return migrate_result_; }
  int64_t file_size() const { return file_size_; }
  const HashPrefixMap& hash_prefix_map() const { return *hash_prefix_map_; }
  const scoped_refptr<base::SequencedTaskRunner>& task_runner() const { return task_runner_; }

  // Exposed for the reader fuzzer and tests.
  StoreReadResult ReadFromDisk();
  StoreWriteResult WriteToDisk(const Checksum& checksum);
  static ApplyUpdateResult ProcessFullUpdate(V4Store* store,
                                             const std::string& metric,
                                             std::unique_ptr<ListUpdateResponse> response);

 // Fills `new_store` from `old_map` and `response` (the update fuzzer drives
  // it directly).
  static ApplyUpdateResult ProcessUpdate(V4Store* new_store,
                                         const std::string& metric,
                                         const HashPrefixMap& old_map,
                                         std::unique_ptr<ListUpdateResponse> response,
                                         bool delay_checksum_check);

 private:
  ApplyUpdateResult MergeUpdate(const HashPrefixMapView& old_view,
                                const HashPrefixMapView& additions_view,
                                const std::vector<int32_t>* removals,
                                const std::string& expected_checksum);
  StoreWriteResult WriteRecordToDisk(V4StoreFileFormat* record);
  void DeleteStaleFiles(const V4StoreFileFormat& record);
  void RecordEnum(const std::string& name, int value, int exclusive_max);
  void RecordCount(const std::string& name, int count, int max);
  void RecordTime(const std::string& name, base::TimeDelta duration);

  std::unique_ptr<HashPrefixMap> hash_prefix_map_;
  ApplyUpdateResult last_apply_update_result_ = APPLY_UPDATE_RESULT_NONE;
  base::Time last_apply_update_time_;
  std::string expected_checksum_;
  int64_t file_size_ = 0;
  uint8_t validity_report_counter_ = 0;
  bool has_valid_data_ = false;
  uint64_t checks_attempted_ = 0;
  std::string state_;
  const base::FilePath store_path_;
  const scoped_refptr<base::SequencedTaskRunner> task_runner_;
  MigrateResult migrate_result_ = MigrateResult::kUnknown;
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_DB_V4_STORE_H_
