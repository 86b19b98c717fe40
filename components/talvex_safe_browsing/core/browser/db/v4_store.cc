/*
 * Keeps a list of hash prefixes in memory and on disk and moves it from one version to the next.
 * Loading parses the record file, migrates it if needed and fills the map, leaving the checksum
 * for VerifyChecksum to test later. An update leaves the live list alone: a second store is filled
 * by merging old prefixes, less the removals, with the additions, then written out and handed to a
 * callback. Both paths run through ProcessUpdate, whose last argument picks between them. Merge,
 * checksum and removal indices all rely on the same byte order across prefix sizes.
 */
#include "components/talvex_safe_browsing/core/browser/db/v4_store.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <google/protobuf/io/zero_copy_stream_impl.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "base/feature_list.h"
#include "base/files/file_enumerator.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/metrics/histogram_functions.h"
#include "base/time/time.h"
#include "components/talvex_safe_browsing/core/browser/db/mmap_hash_prefix_map.h"
#include "components/talvex_safe_browsing/core/browser/db/v4_features.h"
#include "components/talvex_safe_browsing/core/browser/db/v4_rice.h"

namespace talvex_safe_browsing {

namespace {

constexpr int kStreamBlockSize = 8192;
constexpr char kReadFromDisk[] = "SafeBrowsing.V4ReadFromDisk";
// ProcessUpdate also compares its metric argument with this name to choose a histogram, so it is
// more than a label.
constexpr char kProcessFullUpdate[] = "SafeBrowsing.V4ProcessFullUpdate";
constexpr char kProcessPartialUpdate[] = "SafeBrowsing.V4ProcessPartialUpdate";

// The temporary file sits in the store's own directory, so replacing the store is a rename within
// one directory.
base::FilePath TempPath(const base::FilePath& store_path) {
  return base::FilePath(store_path.value() + "_new");
}

// Order of the merge and of the checksum: byte order, and a prefix that
// begins a longer one comes before it.
bool ComesBefore(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  // memcmp compares bytes as unsigned, so 0x80 sorts after 0x7f even where char is signed.
  const int order = std::memcmp(a.data(), b.data(), n);
  if (order != 0) return order < 0;
  return a.size() < b.size();
}

// The size of a list's checksum: a SHA-256 digest.
constexpr size_t kChecksumSize = 32;

// SHA-256 over a stream of byte runs (the prefixes in merged order), on
// OpenSSL's digest interface. OpenSSL may fail (out of memory): the digest
// is then none, and the checksum it stands for does not match.
class ChecksumStream {
 public:
  ChecksumStream()
      : context_(EVP_MD_CTX_new()),
        ok_(context_ && EVP_DigestInit_ex(context_.get(), EVP_sha256(), nullptr) == 1) {}
  ChecksumStream(const ChecksumStream&) = delete;
  ChecksumStream& operator=(const ChecksumStream&) = delete;

  void Update(std::string_view bytes) {
    // Once a step has failed, ok_ stays false and the digest is not touched again, so callers may
    // keep updating and learn of the failure from Matches.
    ok_ = ok_ && EVP_DigestUpdate(context_.get(), bytes.data(), bytes.size()) == 1;
  }
  // True when the digest of everything updated is `expected` (its raw
  // bytes); false on a failure. Ends the stream.
  [[nodiscard]] bool Matches(std::string_view expected) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    ok_ = ok_ && EVP_DigestFinal_ex(context_.get(), digest.data(), &size) == 1 &&
          size == kChecksumSize;
    if (!ok_) {
      LOG(ERROR) << "V4Store: the list's checksum could not be computed";
      return false;
    }
    // The length test comes first because memcmp reads kChecksumSize bytes from expected, which
    // may be shorter.
    return expected.size() == kChecksumSize &&
           std::memcmp(expected.data(), digest.data(), kChecksumSize) == 0;
  }

 private:
  struct ContextDeleter {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
  };
  // Declared ahead of ok_, whose initializer uses it: members are initialized in declaration
  // order.
  std::unique_ptr<EVP_MD_CTX, ContextDeleter> context_;
  bool ok_;
};

// Read positions over the groups of one map, yielding prefixes in merged
// order.
class MergedCursor {
 public:
  // Groups hold views, so the bytes behind the map must stay in place while the cursor is in use.
  // Size 0 is left out because such a group would never run out.
  explicit MergedCursor(const HashPrefixMapView& view) {
    for (const auto& [size, group] : view) {
      if (size > 0 && !group.empty()) groups_.push_back({size, group, 0});
    }
    FindHead();
  }
  bool has_head() const { return head_ != kNone; }
  // Needs has_head(): with head_ at kNone the index is out of range.
  std::string_view head() const {
    const Group& g = groups_[head_];
    return g.bytes.substr(g.position, g.size);
  }
  PrefixSize head_size() const { return groups_[head_].size; }
  void Advance() {
    groups_[head_].position += groups_[head_].size;
    FindHead();
  }

 private:
  static constexpr size_t kNone = static_cast<size_t>(-1);
  struct Group {
    PrefixSize size;
    std::string_view bytes;
    size_t position;
  };
  // Picks the smallest unread prefix by scanning the next one of each group. With aaaa and cccc in
  // one group and aaaab in another, the heads come out as aaaa, aaaab, cccc. This gives a full
  // ordering only if each group is itself sorted.
  void FindHead() {
    head_ = kNone;
    for (size_t i = 0; i < groups_.size(); ++i) {
      const Group& g = groups_[i];
      // Fewer than g.size bytes left means that the group is used up.
      if (g.position + g.size > g.bytes.size()) continue;
      if (head_ == kNone ||
          ComesBefore(g.bytes.substr(g.position, g.size),
                      groups_[head_].bytes.substr(groups_[head_].position, groups_[head_].size))) {
        head_ = i;
      }
    }
  }
  std::vector<Group> groups_;
  size_t head_ = kNone;
};

// The memory-mapped map keeps the prefixes in side files, out of the heap.
std::unique_ptr<HashPrefixMap> CreateHashPrefixMap(
    const base::FilePath& store_path,
    const scoped_refptr<base::SequencedTaskRunner>& task_runner) {
  if (base::FeatureList::IsEnabled(kTalvexMmapSafeBrowsingDatabase)) {
    return std::make_unique<MmapHashPrefixMap>(store_path, task_runner,
                                               MmapHashPrefixMap::kDefaultBufferSize);
  }
  return std::make_unique<InMemoryHashPrefixMap>();
}

}  // namespace

// static
V4StorePtr V4Store::Create(const scoped_refptr<base::SequencedTaskRunner>& task_runner,
                           const base::FilePath& store_path) {
  // The deleter destroys the store on task_runner, whichever thread lets go of the pointer.
  V4StorePtr store(new V4Store(task_runner, store_path), base::OnTaskRunnerDeleter(task_runner));
  const StoreReadResult result = store->ReadFromDisk();
  // A failed read still yields a store; callers tell the difference through IsStoreValid.
  store->has_valid_data_ = result == READ_SUCCESS;
  base::UmaHistogramExactLinear("SafeBrowsing.V4StoreRead.Result", result, STORE_READ_RESULT_MAX);
  return store;
}

// Loading is left to Create. ApplyUpdate passes the current size as old_file_size, so that a
// failed write leaves the last known figure in place.
V4Store::V4Store(const scoped_refptr<base::SequencedTaskRunner>& task_runner,
                 const base::FilePath& store_path,
                 int64_t old_file_size)
    : hash_prefix_map_(CreateHashPrefixMap(store_path, task_runner)),
      file_size_(old_file_size),
      store_path_(store_path),
      task_runner_(task_runner) {}

V4Store::~V4Store() = default;

HashPrefixStr V4Store::FindPrefix(std::string_view full_hash) {
  // Counts lookups whether or not they find anything. ApplyUpdate copies the count to the next
  // store, so it runs on across updates.
  ++checks_attempted_;
  return hash_prefix_map_->FindPrefix(full_hash);
}

bool V4Store::IsStoreValid() {
  // Only a call that finds the counter at zero reports, so frequent callers do not flood the
  // histograms.
  if (validity_report_counter_++ == 0) {
    base::UmaHistogramBoolean("SafeBrowsing.V4Store.IsStoreValid", has_valid_data_);
    base::UmaHistogramBoolean(
        "SafeBrowsing.V4Store.IsStoreValid" + GetStoreHistogramSuffix(store_path_),
        has_valid_data_);
  }
  return has_valid_data_;
}

// Empties the list together with its state and checksum, since either one left behind would
// describe prefixes that are no longer held.
void V4Store::Reset() {
  expected_checksum_.clear();
  state_.clear();
  hash_prefix_map_->Clear();
}

// Records each value twice: under the plain name for all stores together, and with a suffix taken
// from the store's path.
void V4Store::RecordEnum(const std::string& name, int value, int exclusive_max) {
  base::UmaHistogramExactLinear(name + ".Result", value, exclusive_max);
  base::UmaHistogramExactLinear(name + ".Result" + GetStoreHistogramSuffix(store_path_), value,
                                exclusive_max);
}

void V4Store::RecordCount(const std::string& name, int count, int max) {
  base::UmaHistogramCustomCounts(name, count, 1, max, 50);
  base::UmaHistogramCustomCounts(name + GetStoreHistogramSuffix(store_path_), count, 1, max, 50);
}

void V4Store::RecordTime(const std::string& name, base::TimeDelta duration) {
  base::UmaHistogramCustomTimes(name, duration, base::Milliseconds(1), base::Seconds(10), 50);
  base::UmaHistogramCustomTimes(name + GetStoreHistogramSuffix(store_path_), duration,
                                base::Milliseconds(1), base::Seconds(10), 50);
}

// Fills this store from its file, with a separate result for each way to fail. Success does not
// mean that the checksum matched: it is only remembered here, and VerifyChecksum compares it.
StoreReadResult V4Store::ReadFromDisk() {
  V4StoreFileFormat record;
  {
    const int fd = open(store_path_.value().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return FILE_UNREADABLE_FAILURE;
    struct stat info;
    // fstat looks at the open descriptor, not at the path again, so the checks apply to the very
    // file that is read. Directories and other non-regular files are refused.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxStoreFileSize) {
      close(fd);
      return FILE_UNREADABLE_FAILURE;
    }
    google::protobuf::io::FileInputStream stream(fd, kStreamBlockSize);
    // From here on the stream owns fd and closes it on every way out of this block.
    stream.SetCloseOnDelete(true);
    const bool parsed = record.ParseFromZeroCopyStream(&stream);
    // A read error can also make parsing fail, so it is tested first and reported as unreadable,
    // not as malformed.
    if (stream.GetErrno() != 0) return FILE_UNREADABLE_FAILURE;
    if (!parsed) return PROTO_PARSING_FAILURE;
    // Zero bytes can parse as a message with no fields set, so an empty file needs its own test.
    if (stream.ByteCount() == 0) return FILE_EMPTY_FAILURE;
    file_size_ = stream.ByteCount();
  }
  if (record.magic_number() != kFileMagic) return UNEXPECTED_MAGIC_NUMBER_FAILURE;
  if (record.version_number() != kFileVersion) return FILE_VERSION_INCOMPATIBLE_FAILURE;
  if (!record.has_list_update_response()) return HASH_PREFIX_INFO_MISSING_FAILURE;

  // After a successful migration the changed record is written back before the map reads from it,
  // so that the file and the loaded list agree on the layout. If that write fails, the load stops.
  switch (hash_prefix_map_->MigrateRecord(store_path_, &record)) {
    case MigrateResult::kSuccess:
      if (WriteRecordToDisk(&record) != WRITE_SUCCESS) {
        migrate_result_ = MigrateResult::kFailure;
        return MIGRATION_FAILURE;
      }
      migrate_result_ = MigrateResult::kSuccess;
      break;
    case MigrateResult::kFailure:
      migrate_result_ = MigrateResult::kFailure;
      return MIGRATION_FAILURE;
    case MigrateResult::kNotNeeded:
    case MigrateResult::kUnknown:
      migrate_result_ = MigrateResult::kNotNeeded;
      break;
  }

  ApplyUpdateResult result = hash_prefix_map_->ReadFromDisk(record);
  if (result == APPLY_UPDATE_SUCCESS) {
    auto response = std::make_unique<ListUpdateResponse>();
    // Swap takes the response out without copying its prefixes. The record keeps its hash_files,
    // which are still needed for the size below.
    response->Swap(record.mutable_list_update_response());
    result = ProcessFullUpdate(this, kReadFromDisk, std::move(response));
  }
  RecordEnum(std::string(kReadFromDisk) + ".ApplyUpdate", result, APPLY_UPDATE_RESULT_MAX);
  last_apply_update_result_ = result;
  if (result != APPLY_UPDATE_SUCCESS) {
    // The map's own read may have loaded prefixes before ProcessFullUpdate failed, so everything
    // is emptied again.
    hash_prefix_map_->Clear();
    state_.clear();
    expected_checksum_.clear();
    return HASH_PREFIX_MAP_GENERATION_FAILURE;
  }
  // After a migration WriteRecordToDisk has already counted the side files; adding them again
  // would count them twice.
  if (migrate_result_ != MigrateResult::kSuccess) {
    for (const HashFile& hash_file : record.hash_files()) {
      file_size_ += static_cast<int64_t>(hash_file.file_size());
    }
  }
  return READ_SUCCESS;
}

// Sets all but the prefixes, which the map contributes in WriteRecordToDisk. The type is
// FULL_UPDATE even after a partial update, because the file describes the whole merged list and is
// loaded without an older one.
StoreWriteResult V4Store::WriteToDisk(const Checksum& checksum) {
  V4StoreFileFormat record;
  ListUpdateResponse* response = record.mutable_list_update_response();
  *response->mutable_checksum() = checksum;
  response->set_new_client_state(state_);
  response->set_response_type(FULL_UPDATE);
  return WriteRecordToDisk(&record);
}

// Writes to a temporary file and renames it over the store, so that store_path_ names either the
// old record or the finished new one. ReadFromDisk also uses it, to save a migrated record.
StoreWriteResult V4Store::WriteRecordToDisk(V4StoreFileFormat* record) {
  const base::FilePath temp_path = TempPath(store_path_);
  bool done = false;
  // Unless the write succeeds, the temporary file and the side files this
  // record names go.
  auto clean_up = [&] {
    if (done) return;
    (void)base::DeleteFile(temp_path);
    for (const HashFile& hash_file : record->hash_files()) {
      if (IsValidSideFileExtension(hash_file.extension())) {
        (void)base::DeleteFile(base::FilePath(store_path_.value() + "." + hash_file.extension()));
      }
    }
  };
  // The guard must live until the record has been serialized, because the record may be holding
  // the map's prefixes until then.
  std::unique_ptr<HashPrefixMap::SaveGuard> guard = hash_prefix_map_->WriteToDisk(record);
  if (!guard) {
    clean_up();
    return UNABLE_TO_WRITE_HASH_PREFIX_MAP_FAILURE;
  }
  record->set_magic_number(kFileMagic);
  record->set_version_number(kFileVersion);
  int64_t written = 0;
  bool stream_ok = false;
  {
    const int fd = open(temp_path.value().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
      google::protobuf::io::FileOutputStream stream(fd, kStreamBlockSize);
      stream_ok = record->SerializeToZeroCopyStream(&stream) && stream.Flush();
      written = stream.ByteCount();
      // Close comes first in the condition so that it runs even after a failed write; it can also
      // report an error of its own.
      stream_ok = stream.Close() && stream_ok && stream.GetErrno() == 0;
    }
  }
  // This happens before the outcome is looked at, so the map is whole again after a failure too.
  guard.reset();  // The in-memory map takes its prefixes back.
  if (!stream_ok) {
    clean_up();
    return UNEXPECTED_BYTES_WRITTEN_FAILURE;
  }
  if (store_path_.ReferencesParent() || !base::ReplaceFile(temp_path, store_path_)) {
    clean_up();
    return UNABLE_TO_RENAME_FAILURE;
  }
  done = true;
  // Set only once the new file is in place, so a failure keeps the old figure. A record of 2,000
  // bytes with one side file of 40,000 gives 42,000.
  file_size_ = written;
  for (const HashFile& hash_file : record->hash_files()) {
    file_size_ += static_cast<int64_t>(hash_file.file_size());
  }
  // Older side files may go only now: until the rename, the record on disk could still name them.
  DeleteStaleFiles(*record);
  return WRITE_SUCCESS;
}

void V4Store::DeleteStaleFiles(const V4StoreFileFormat& record) {
  // The trailing dot keeps both the store file and its temporary file, which ends in _new, out of
  // the match.
  const std::string prefix = store_path_.BaseName().value() + ".";
  base::FileEnumerator files(store_path_.DirName(), /*recursive=*/false,
                             base::FileEnumerator::FILES);
  for (base::FilePath path = files.Next(); !path.empty(); path = files.Next()) {
    const std::string name = path.BaseName().value();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    // Only side-file names are ours to delete.
    const std::string extension = name.substr(prefix.size());
    if (!IsValidSideFileExtension(extension)) continue;
    bool current = false;
    for (const HashFile& hash_file : record.hash_files()) {
      if (hash_file.extension() == extension) current = true;
    }
    if (!current) (void)base::DeleteFile(path);
  }
}

// Makes the check that loading put off, hashing prefixes in the order MergeUpdate uses so that
// equal lists give equal digests. It walks the whole list, so its cost grows with the list. With
// no expected checksum it returns true; that is also the case for a store built by ApplyUpdate,
// where the merge has already compared the digest.
bool V4Store::VerifyChecksum() {
  if (expected_checksum_.empty()) return true;
  const base::TimeTicks start = base::TimeTicks::Now();
  ChecksumStream checksum;
  for (MergedCursor cursor(hash_prefix_map_->GetView()); cursor.has_head(); cursor.Advance()) {
    checksum.Update(cursor.head());
  }
  const bool match = checksum.Matches(expected_checksum_);
  if (!match) {
    RecordEnum(std::string(kReadFromDisk) + ".ApplyUpdate", CHECKSUM_MISMATCH_FAILURE,
               APPLY_UPDATE_RESULT_MAX);
  }
  RecordTime(std::string(kReadFromDisk) + ".VerifyChecksumDuration",
             base::TimeTicks::Now() - start);
  return match;
}

// The histogram gets whole KiB while the caller gets bytes: 5,242,880 is recorded as 5120 and
// returned unchanged.
int64_t V4Store::RecordFileSize(const std::string& base_metric) {
  base::UmaHistogramCustomCounts(base_metric + GetStoreHistogramSuffix(store_path_),
                                 static_cast<int>(file_size_ / 1024), 1, 1000000, 50);
  return file_size_;
}

// Builds the next version in a new store while this one keeps its list, then posts the outcome. Of
// this store's own fields only last_apply_update_result_ changes, so lookups here go on seeing the
// old prefixes.
void V4Store::ApplyUpdate(std::unique_ptr<ListUpdateResponse> response,
                          const scoped_refptr<base::SequencedTaskRunner>& callback_task_runner,
                          UpdatedStoreReadyCallback callback) {
  const base::TimeTicks start = base::TimeTicks::Now();
  V4StorePtr new_store(new V4Store(task_runner_, store_path_, file_size_),
                       base::OnTaskRunnerDeleter(task_runner_));
  std::string metric;
  ApplyUpdateResult result;
  Checksum checksum;
  // Copied now because the response is moved into ProcessUpdate, while WriteToDisk needs the
  // checksum afterwards.
  if (response->has_checksum()) checksum = response->checksum();
  if (response->response_type() == FULL_UPDATE) {
    metric = kProcessFullUpdate;
    // A full update replaces the list, so it is merged against an empty map. Any removal index in
    // it then fails as too large, since there is no old prefix to remove.
    InMemoryHashPrefixMap empty;
    result = ProcessUpdate(new_store.get(), metric, empty, std::move(response), false);
  } else if (response->response_type() == PARTIAL_UPDATE) {
    metric = kProcessPartialUpdate;
    result = ProcessUpdate(new_store.get(), metric, *hash_prefix_map_, std::move(response), false);
  } else {
    result = UNEXPECTED_RESPONSE_TYPE_FAILURE;
  }
  if (result == APPLY_UPDATE_SUCCESS) {
    // A failed write is recorded but does not by itself decide the result; the map's CheckUsable
    // does.
    const StoreWriteResult write = new_store->WriteToDisk(checksum);
    base::UmaHistogramExactLinear("SafeBrowsing.V4StoreWrite.Result", write,
                                  STORE_WRITE_RESULT_MAX);
    result = new_store->hash_prefix_map_->CheckUsable();
  }
  if (result != APPLY_UPDATE_SUCCESS) {
    new_store.reset();
  } else {
    new_store->has_valid_data_ = true;
    new_store->last_apply_update_result_ = APPLY_UPDATE_SUCCESS;
    new_store->last_apply_update_time_ = base::Time::Now();
    new_store->checks_attempted_ = checks_attempted_;
  }
  last_apply_update_result_ = result;
  RecordEnum(metric + ".ApplyUpdate", result, APPLY_UPDATE_RESULT_MAX);
  RecordTime(metric + ".ApplyUpdateDuration", base::TimeTicks::Now() - start);
  // The callback gets the new store on success and a null pointer after a failure, so it must test
  // which one it was given.
  callback_task_runner->PostTask(FROM_HERE,
                                 base::BindOnce(std::move(callback), std::move(new_store)));
}

// static
ApplyUpdateResult V4Store::ProcessFullUpdate(V4Store* store,
                                             const std::string& metric,
                                             std::unique_ptr<ListUpdateResponse> response) {
  // The final true puts off the checksum comparison. ReadFromDisk loads this way, while
  // ApplyUpdate passes false and compares during the merge.
  InMemoryHashPrefixMap empty;
  return ProcessUpdate(store, metric, empty, std::move(response), true);
}

// static
ApplyUpdateResult V4Store::ProcessUpdate(V4Store* new_store,
                                         const std::string& metric,
                                         const HashPrefixMap& old_map,
                                         std::unique_ptr<ListUpdateResponse> response,
                                         bool delay_checksum_check) {
  std::vector<int32_t> rice_removals;
  // Null means that there are no removals to apply. Otherwise it points at one of the two local
  // vectors, which live until the merge is over.
  const std::vector<int32_t>* removals = nullptr;
  std::vector<int32_t> raw_removals;
  if (response->removals_size() == 1) {
    const ThreatEntrySet& removal = response->removals(0);
    if (removal.compression_type() == RAW) {
      raw_removals.assign(removal.raw_indices().indices().begin(),
                          removal.raw_indices().indices().end());
      removals = &raw_removals;
    } else if (removal.compression_type() == RICE) {
      const RiceDeltaEncoding& rice = removal.rice_indices();
      const V4DecodeResult decoded = V4RiceDecoder::DecodeIndices(
          rice.first_value(), rice.rice_parameter(), rice.num_entries(), rice.encoded_data(),
          &rice_removals);
      new_store->RecordEnum(metric + ".DecodeRemovals", decoded, DECODE_RESULT_MAX);
      if (decoded != DECODE_SUCCESS) return RICE_DECODING_FAILURE;
      removals = &rice_removals;
    } else {
      return UNEXPECTED_COMPRESSION_TYPE_REMOVALS_FAILURE;
    }
    new_store->RecordCount(metric + ".RemovalsHashesCount", static_cast<int>(removals->size()),
                           10000);
  }

  // All sets are gathered and checked here before any prefix reaches the new store's map. The
  // views taken below point into this map, so it has to outlive the merge.
  InMemoryHashPrefixMap additions;
  for (const ThreatEntrySet& addition : response->additions()) {
    if (addition.compression_type() == RICE) {
      const RiceDeltaEncoding& rice = addition.rice_hashes();
      std::string prefixes;
      const V4DecodeResult decoded = V4RiceDecoder::DecodePrefixes(
          rice.first_value(), rice.rice_parameter(), rice.num_entries(), rice.encoded_data(),
          &prefixes);
      new_store->RecordEnum(metric + ".DecodeAdditions", decoded, DECODE_RESULT_MAX);
      if (decoded != DECODE_SUCCESS) return RICE_DECODING_FAILURE;
      if (metric == kProcessFullUpdate) {
        new_store->RecordCount(metric + ".AdditionsHashesCount2",
                               static_cast<int>(prefixes.size()), 5000000);
      } else {
        new_store->RecordCount(metric + ".AdditionsHashesCount",
                               static_cast<int>(prefixes.size()), 10000);
      }
      if (prefixes.size() % 4 != 0) return ADDITIONS_SIZE_UNEXPECTED_FAILURE;
      additions.Append(4, prefixes);
    } else if (addition.compression_type() == RAW) {
      // A negative size reads as a huge unsigned one: too large.
      const uint32_t size = static_cast<uint32_t>(addition.raw_hashes().prefix_size());
      if (size < kMinHashPrefixLength) return PREFIX_SIZE_TOO_SMALL_FAILURE;
      if (size > kMaxHashPrefixLength) return PREFIX_SIZE_TOO_LARGE_FAILURE;
      // A remainder would mean a cut-off last prefix: 10 bytes at size 4 are refused, 12 are three
      // prefixes.
      if (addition.raw_hashes().raw_hashes().size() % size != 0) {
        return ADDITIONS_SIZE_UNEXPECTED_FAILURE;
      }
      additions.Append(size, addition.raw_hashes().raw_hashes());
    } else {
      return UNEXPECTED_COMPRESSION_TYPE_ADDITIONS_FAILURE;
    }
  }
  // The merge and the lookups rely on each size's bytes being sorted; an
  // unsorted list would silently miss prefixes.
  const HashPrefixMapView additions_view = additions.GetView();
  for (const auto& [size, group] : additions_view) {
    if (!IsGroupSorted(group, size)) return ADDITIONS_NOT_SORTED_FAILURE;
  }

  std::string expected_checksum;
  if (response->has_checksum() && response->checksum().has_sha256()) {
    expected_checksum = response->checksum().sha256();
  }

  // The map is not cleared here, unlike in the other branch, so whatever its own ReadFromDisk has
  // loaded stays. The checksum is kept for VerifyChecksum.
  if (delay_checksum_check) {
    for (const auto& [size, group] : additions_view) {
      new_store->hash_prefix_map_->Append(size, group);
    }
    new_store->expected_checksum_ = expected_checksum;
  } else {
    // A checksum of the wrong length can never match, so the update is refused before the work of
    // merging.
    if (!expected_checksum.empty() && expected_checksum.size() != kChecksumSize) {
      return CHECKSUM_MISMATCH_FAILURE;
    }
    new_store->hash_prefix_map_->Clear();
    const HashPrefixMapView old_view = old_map.GetView();
    const int64_t removed = removals ? static_cast<int64_t>(removals->size()) : 0;
    std::unordered_map<PrefixSize, int64_t> totals;
    for (const auto& [size, group] : old_view) totals[size] += static_cast<int64_t>(group.size());
    for (const auto& [size, group] : additions_view) {
      totals[size] += static_cast<int64_t>(group.size());
    }
    for (const auto& [size, total] : totals) {
      // Removal indices do not say which size they hit, so each size is reduced by the full count.
      // 400 bytes of 4-byte prefixes with 10 removals reserve 360. With several sizes this can
      // fall too low or below zero, hence the clamp.
      const int64_t capacity = total - removed * static_cast<int64_t>(size);
      new_store->hash_prefix_map_->Reserve(size, capacity > 0 ? static_cast<size_t>(capacity) : 0);
    }
    const ApplyUpdateResult merged =
        new_store->MergeUpdate(old_view, additions_view, removals, expected_checksum);
    if (merged != APPLY_UPDATE_SUCCESS) return merged;
  }
  // Set only once the prefixes are in place, so the state never runs ahead of the list it belongs
  // to.
  new_store->state_ = response->new_client_state();
  new_store->hash_prefix_map_->PrepareForLookups();
  return APPLY_UPDATE_SUCCESS;
}

// Walks both lists in byte order, appending to this store's map and hashing as it goes. Old a, b,
// d with removal index 1 and addition c give a, c, d. Since heads arrive in order, each size's
// group is appended in sorted order too. On failure the map is left partly filled, and ApplyUpdate
// drops the whole store.
ApplyUpdateResult V4Store::MergeUpdate(const HashPrefixMapView& old_view,
                                       const HashPrefixMapView& additions_view,
                                       const std::vector<int32_t>* removals,
                                       const std::string& expected_checksum) {
  const bool calculate_checksum = !expected_checksum.empty();
  ChecksumStream checksum;
  MergedCursor old_cursor(old_view);
  MergedCursor additions_cursor(additions_view);
  size_t removal_cursor = 0;
  int64_t visited = 0;
  while (old_cursor.has_head() || additions_cursor.has_head()) {
    // Equality includes the length, so a 4-byte prefix and a longer one starting with it can both
    // stay. A prefix that is both old and added is an error even when the same update lists it for
    // removal, because this test comes first.
    if (old_cursor.has_head() && additions_cursor.has_head() &&
        old_cursor.head() == additions_cursor.head()) {
      return ADDITIONS_HAS_EXISTING_PREFIX_FAILURE;
    }
    if (old_cursor.has_head() &&
        (!additions_cursor.has_head() || ComesBefore(old_cursor.head(), additions_cursor.head()))) {
      const std::string_view prefix = old_cursor.head();
      const PrefixSize size = old_cursor.head_size();
      // Indices count old prefixes across all sizes, before any removal. They must rise strictly:
      // visited only grows, so a repeated or smaller index never matches and holds the cursor
      // there.
      if (removals && removal_cursor < removals->size() &&
          (*removals)[removal_cursor] == visited) {
        ++removal_cursor;
      } else {
        hash_prefix_map_->Append(size, prefix);
        if (calculate_checksum) checksum.Update(prefix);
      }
      // Removed prefixes count as well; otherwise every later index would be off by one.
      ++visited;
      old_cursor.Advance();
    } else {
      const std::string_view prefix = additions_cursor.head();
      hash_prefix_map_->Append(additions_cursor.head_size(), prefix);
      if (calculate_checksum) checksum.Update(prefix);
      additions_cursor.Advance();
    }
  }
  // An index left over was past the end, negative, repeated or out of order. With three old
  // prefixes the valid indices are 0 to 2, so 3 fails here.
  if (removals && removal_cursor != removals->size()) return REMOVALS_INDEX_TOO_LARGE_FAILURE;
  if (!calculate_checksum) return APPLY_UPDATE_SUCCESS;
  return checksum.Matches(expected_checksum) ? APPLY_UPDATE_SUCCESS : CHECKSUM_MISMATCH_FAILURE;
}

}  // namespace talvex_safe_browsing
