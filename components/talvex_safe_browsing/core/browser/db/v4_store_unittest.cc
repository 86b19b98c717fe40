/*
 * Exercises the store end to end through real files in a temporary directory. Small helpers build
 * prefixes and update responses, and the fixture sends each response through ApplyUpdate and waits
 * for the resulting store. Most tests then create another store on the same path, so what was
 * written is checked by reading it back. Results come in two forms: a failed update yields a null
 * store and leaves its reason on the old one, while a failed read yields an empty, invalid store.
 */
#include "components/talvex_safe_browsing/core/browser/db/v4_store.h"

#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/task/sequenced_task_runner.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "gtest/gtest.h"

namespace talvex_safe_browsing {
namespace {

// Big-endian, so numeric order and byte order agree: P4(1) is 00 00 00 01 and sorts before P4(2).
// The tests rely on this when they concatenate values in ascending order to get a sorted group.
// The braces build the string from four chars, so zero bytes are kept.
std::string P4(uint32_t value) {
  return std::string{static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                     static_cast<char>(value >> 8), static_cast<char>(value)};
}

// Checks nothing, so a test can build sets the store has to refuse, such as a prefix size of -1 or
// 10 bytes of 4-byte prefixes.
ThreatEntrySet RawAddition(int32_t prefix_size, const std::string& bytes) {
  ThreatEntrySet set;
  set.set_compression_type(RAW);
  set.mutable_raw_hashes()->set_prefix_size(prefix_size);
  set.mutable_raw_hashes()->set_raw_hashes(bytes);
  return set;
}

// Keeps the indices in the given order with any repeats, which the failure cases need.
ThreatEntrySet RawRemoval(const std::vector<int32_t>& indices) {
  ThreatEntrySet set;
  set.set_compression_type(RAW);
  for (int32_t index : indices) set.mutable_raw_indices()->add_indices(index);
  return set;
}

class V4StoreTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    store_path_ = dir_.GetPath().Append("TalvexUrlMalware.store");
    runner_ = base::SequencedTaskRunner::GetCurrentDefault();
  }

  // ApplyUpdate posts its result to the current sequence, so Take() has to run the loop until the
  // callback arrives. Returns null when the update failed; the reason is then in
  // old_store.last_apply_update_result().
  V4StorePtr Apply(V4Store& old_store, std::unique_ptr<ListUpdateResponse> response) {
    base::test::TestFuture<V4StorePtr> future;
    old_store.ApplyUpdate(std::move(response), runner_, future.GetCallback());
    return future.Take();
  }

  // Sets no checksum. A test that wants one verified adds it to the returned response; without it
  // an otherwise good update is accepted.
  std::unique_ptr<ListUpdateResponse> Update(ResponseType type,
                                             std::vector<ThreatEntrySet> additions,
                                             std::vector<ThreatEntrySet> removals,
                                             const std::string& state) {
    auto response = std::make_unique<ListUpdateResponse>();
    response->set_response_type(type);
    for (auto& a : additions) *response->add_additions() = a;
    for (auto& r : removals) *response->add_removals() = r;
    response->set_new_client_state(state);
    return response;
  }

  // Declared first so that it outlives the other members; SetUp() can only ask for the current
  // default runner because this environment already exists.
  base::test::TaskEnvironment task_environment_;
  base::ScopedTempDir dir_;
  base::FilePath store_path_;
  scoped_refptr<base::SequencedTaskRunner> runner_;
};

TEST_F(V4StoreTest, ReadFailuresLeaveAnEmptyInvalidStore) {
  // Calls ReadFromDisk() directly because Create() returns only the store, not the read result.
  EXPECT_EQ(V4Store(runner_, store_path_).ReadFromDisk(), FILE_UNREADABLE_FAILURE);
  V4StorePtr missing = V4Store::Create(runner_, store_path_);
  EXPECT_FALSE(missing->has_valid_data());
  EXPECT_EQ(missing->last_apply_update_result(), APPLY_UPDATE_RESULT_NONE);

  V4StoreFileFormat wrong_version;
  wrong_version.set_magic_number(V4Store::kFileMagic);
  wrong_version.set_version_number(8);
  wrong_version.mutable_list_update_response();
  // Copied from the wrong-version record and then given version 9, so that the magic number is the
  // only thing wrong with it.
  V4StoreFileFormat wrong_magic = wrong_version;
  wrong_magic.set_magic_number(1);
  wrong_magic.set_version_number(9);
  V4StoreFileFormat no_response;
  no_response.set_magic_number(V4Store::kFileMagic);
  no_response.set_version_number(9);
  // Magic number, version and response are all in order here; only the prefix size of 3 is
  // unacceptable, so the failure comes from building the map.
  V4StoreFileFormat bad_addition = no_response;
  *bad_addition.mutable_list_update_response()->add_additions() = RawAddition(3, "abc");
  struct Case {
    std::string bytes;
    StoreReadResult result;
  } kCases[] = {
      {"", FILE_EMPTY_FAILURE},
      {"\xff\xff\xff\xff", PROTO_PARSING_FAILURE},
      {wrong_magic.SerializeAsString(), UNEXPECTED_MAGIC_NUMBER_FAILURE},
      {wrong_version.SerializeAsString(), FILE_VERSION_INCOMPATIBLE_FAILURE},
      {no_response.SerializeAsString(), HASH_PREFIX_INFO_MISSING_FAILURE},
      {bad_addition.SerializeAsString(), HASH_PREFIX_MAP_GENERATION_FAILURE},
  };
  // A fresh store for each case, so that nothing read in one case can hide a failure in the next.
  for (const Case& c : kCases) {
    ASSERT_TRUE(base::WriteFile(store_path_, c.bytes));
    V4Store store(runner_, store_path_);
    EXPECT_EQ(store.ReadFromDisk(), c.result) << c.result;
    // Either form of empty will do: no groups at all, or no prefixes in the 4-byte group.
    EXPECT_TRUE(store.hash_prefix_map().GetView().empty() ||
                store.hash_prefix_map().GetPrefixes(4).empty());
  }
}

// The full update holds four prefixes in two groups. In merged order they are P4(1), P4(2), P4(3)
// and "hijkl", with indices 0 to 3. Removing 0 and 2 and adding P4(5) must leave P4(2), P4(5) and
// "hijkl".
TEST_F(V4StoreTest, FullThenPartialUpdateIsWrittenAndReadBack) {
  V4StorePtr empty = V4Store::Create(runner_, store_path_);
  auto full = Update(FULL_UPDATE, {RawAddition(4, P4(1) + P4(2) + P4(3)), RawAddition(5, "hijkl")},
                     {}, "state-1");
  V4StorePtr first = Apply(*empty, std::move(full));
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->has_valid_data());
  EXPECT_EQ(first->state(), "state-1");

  // Removals [0, 2] name the first and third old prefixes in merged order.
  const std::string kept = P4(2) + P4(5);
  auto partial = Update(PARTIAL_UPDATE, {RawAddition(4, P4(5))}, {RawRemoval({0, 2})}, "state-2");
  // The digest runs over the prefixes of all sizes in merged byte order, not group by group.
  // "hijkl" comes last because its first byte is greater than the leading zero of the 4-byte
  // prefixes.
  partial->mutable_checksum()->set_sha256(Sha256(kept + "hijkl"));
  V4StorePtr second = Apply(*first, std::move(partial));
  ASSERT_TRUE(second);
  EXPECT_EQ(second->hash_prefix_map().GetPrefixes(4), kept);
  EXPECT_EQ(second->hash_prefix_map().GetPrefixes(5), "hijkl");
  // The old store is left as it was.
  EXPECT_EQ(first->hash_prefix_map().GetPrefixes(4), P4(1) + P4(2) + P4(3));

  std::string file;
  ASSERT_TRUE(base::ReadFileToString(store_path_, &file));
  // Pins the first eight bytes of the file, so a change in how the head of the record is
  // serialized fails here.
  EXPECT_EQ(file.substr(0, 8), std::string("\x08\xfe\xe3\xb5\x80\x06\x10\x09", 8));
  // The temporary file must be gone once the update has been written.
  EXPECT_FALSE(base::PathExists(base::FilePath(store_path_.value() + "_new")));

  V4StorePtr reread = V4Store::Create(runner_, store_path_);
  EXPECT_TRUE(reread->has_valid_data());
  EXPECT_EQ(reread->state(), "state-2");
  EXPECT_EQ(reread->hash_prefix_map().GetPrefixes(4), kept);
  EXPECT_TRUE(reread->VerifyChecksum());
  EXPECT_EQ(reread->file_size(), static_cast<int64_t>(file.size()));
}

// Reading does not compare prefixes with the checksum. A store can therefore report valid data and
// still fail VerifyChecksum(), which callers have to run separately.
TEST_F(V4StoreTest, ChecksumOfAReadStoreIsVerifiedLater) {
  V4StorePtr empty = V4Store::Create(runner_, store_path_);
  auto full = Update(FULL_UPDATE, {RawAddition(4, P4(7) + P4(9))}, {}, "s");
  full->mutable_checksum()->set_sha256(Sha256(P4(7) + P4(9)));
  ASSERT_TRUE(Apply(*empty, std::move(full)));

  // Flip one prefix byte inside the file: it still parses, but the
  // prefixes no longer match the checksum it carries.
  std::string file;
  ASSERT_TRUE(base::ReadFileToString(store_path_, &file));
  const size_t at = file.find(P4(9));
  ASSERT_NE(at, std::string::npos);
  // Changes the last byte of P4(9), turning 9 into 10. The group is then 7, 10: still sorted and
  // of the right length, so only the checksum can reveal the change.
  file[at + 3] = '\x0a';
  ASSERT_TRUE(base::WriteFile(store_path_, file));
  V4StorePtr tampered = V4Store::Create(runner_, store_path_);
  EXPECT_TRUE(tampered->has_valid_data());
  EXPECT_FALSE(tampered->VerifyChecksum());
  tampered->Reset();
  EXPECT_TRUE(tampered->state().empty());
  EXPECT_TRUE(tampered->hash_prefix_map().GetView().empty());
}

// Every case is applied to the same base store of three prefixes, with indices 0 to 2, so index 3
// is the first one out of range. Indices must strictly ascend, which is why {1, 1} and {2, 0}
// fail. An added prefix that already exists is refused even when the same update removes it, and a
// full update has no old prefixes, so even index 0 is too large.
TEST_F(V4StoreTest, UpdateFailures) {
  V4StorePtr empty = V4Store::Create(runner_, store_path_);
  V4StorePtr base = Apply(*empty, Update(FULL_UPDATE, {RawAddition(4, P4(1) + P4(2) + P4(3))},
                                         {}, "s0"));
  ASSERT_TRUE(base);
  struct Case {
    const char* what;
    ResponseType type;
    std::vector<ThreatEntrySet> additions;
    std::vector<ThreatEntrySet> removals;
    std::string checksum;
    ApplyUpdateResult result;
  } kCases[] = {
      {"size 3", PARTIAL_UPDATE, {RawAddition(3, "abc")}, {}, "", PREFIX_SIZE_TOO_SMALL_FAILURE},
      {"size 33", PARTIAL_UPDATE, {RawAddition(33, "")}, {}, "", PREFIX_SIZE_TOO_LARGE_FAILURE},
      {"size -1", PARTIAL_UPDATE, {RawAddition(-1, "")}, {}, "", PREFIX_SIZE_TOO_LARGE_FAILURE},
      {"10 bytes", PARTIAL_UPDATE, {RawAddition(4, "0123456789")}, {}, "",
       ADDITIONS_SIZE_UNEXPECTED_FAILURE},
      {"existing", PARTIAL_UPDATE, {RawAddition(4, P4(2))}, {}, "",
       ADDITIONS_HAS_EXISTING_PREFIX_FAILURE},
      {"existing, removed", PARTIAL_UPDATE, {RawAddition(4, P4(2))}, {RawRemoval({1})}, "",
       ADDITIONS_HAS_EXISTING_PREFIX_FAILURE},
      {"repeated index", PARTIAL_UPDATE, {}, {RawRemoval({1, 1})}, "",
       REMOVALS_INDEX_TOO_LARGE_FAILURE},
      {"descending", PARTIAL_UPDATE, {}, {RawRemoval({2, 0})}, "",
       REMOVALS_INDEX_TOO_LARGE_FAILURE},
      {"out of range", PARTIAL_UPDATE, {}, {RawRemoval({3})}, "",
       REMOVALS_INDEX_TOO_LARGE_FAILURE},
      {"removal in full", FULL_UPDATE, {}, {RawRemoval({0})}, "",
       REMOVALS_INDEX_TOO_LARGE_FAILURE},
      {"unsorted", PARTIAL_UPDATE, {RawAddition(4, P4(9) + P4(8))}, {}, "",
       ADDITIONS_NOT_SORTED_FAILURE},
      {"short checksum", PARTIAL_UPDATE, {}, {}, std::string(20, 'x'), CHECKSUM_MISMATCH_FAILURE},
      {"wrong checksum", PARTIAL_UPDATE, {}, {}, std::string(32, 'x'), CHECKSUM_MISMATCH_FAILURE},
      {"no type", RESPONSE_TYPE_UNSPECIFIED, {}, {}, "", UNEXPECTED_RESPONSE_TYPE_FAILURE},
  };
  for (const Case& c : kCases) {
    auto response = Update(c.type, c.additions, c.removals, "s1");
    // An empty string in the table means that the response carries no checksum, not an empty one.
    if (!c.checksum.empty()) response->mutable_checksum()->set_sha256(c.checksum);
    EXPECT_FALSE(Apply(*base, std::move(response))) << c.what;
    // The returned store is null, so the reason can only be read from the old store.
    EXPECT_EQ(base->last_apply_update_result(), c.result) << c.what;
  }
  // The same unusable set is sent once as an addition and once as a removal, because each side has
  // its own result code.
  ThreatEntrySet odd;
  odd.set_compression_type(COMPRESSION_TYPE_UNSPECIFIED);
  EXPECT_FALSE(Apply(*base, Update(PARTIAL_UPDATE, {odd}, {}, "s1")));
  EXPECT_EQ(base->last_apply_update_result(), UNEXPECTED_COMPRESSION_TYPE_ADDITIONS_FAILURE);
  EXPECT_FALSE(Apply(*base, Update(PARTIAL_UPDATE, {}, {odd}, "s1")));
  EXPECT_EQ(base->last_apply_update_result(), UNEXPECTED_COMPRESSION_TYPE_REMOVALS_FAILURE);
  // Two removal sets are both ignored.
  V4StorePtr same = Apply(*base, Update(PARTIAL_UPDATE, {}, {RawRemoval({0}), RawRemoval({1})},
                                        "s2"));
  ASSERT_TRUE(same);
  EXPECT_EQ(same->hash_prefix_map().GetPrefixes(4), P4(1) + P4(2) + P4(3));
}

// "abcd" is also the start of the 32-byte prefix, so the two tie on their first four bytes and
// length decides. Removal indices depend on this tie-break; the other order would remove the wrong
// entry.
TEST_F(V4StoreTest, MergedOrderPutsAShorterPrefixFirst) {
  V4StorePtr empty = V4Store::Create(runner_, store_path_);
  const std::string longer = std::string("abcd") + std::string(28, 'z');
  // The longer prefix is listed first on purpose: the merged order has to come from the bytes, not
  // from the order of the additions.
  auto full = Update(FULL_UPDATE, {RawAddition(32, longer), RawAddition(4, "abcd")}, {}, "s");
  full->mutable_checksum()->set_sha256(Sha256("abcd" + longer));
  V4StorePtr store = Apply(*empty, std::move(full));
  ASSERT_TRUE(store);
  // Index 0 is the 4-byte prefix.
  V4StorePtr removed = Apply(*store, Update(PARTIAL_UPDATE, {}, {RawRemoval({0})}, "t"));
  ASSERT_TRUE(removed);
  EXPECT_TRUE(removed->hash_prefix_map().GetPrefixes(4).empty());
  EXPECT_EQ(removed->hash_prefix_map().GetPrefixes(32), longer);
}

// An empty list is a legitimate state and differs from a store that could not be read: it has
// valid data and keeps its client state.
TEST_F(V4StoreTest, AStoreEmptiedByRemovalsIsWrittenAndLoaded) {
  V4StorePtr empty = V4Store::Create(runner_, store_path_);
  V4StorePtr full = Apply(*empty, Update(FULL_UPDATE, {RawAddition(4, P4(1) + P4(2))}, {}, "s1"));
  ASSERT_TRUE(full);
  auto remove_all = Update(PARTIAL_UPDATE, {}, {RawRemoval({0, 1})}, "s2");
  // With both prefixes removed, the digest covers no bytes at all, and the update must still pass
  // its checksum.
  remove_all->mutable_checksum()->set_sha256(Sha256(""));
  V4StorePtr emptied = Apply(*full, std::move(remove_all));
  ASSERT_TRUE(emptied);
  V4StorePtr reread = V4Store::Create(runner_, store_path_);
  EXPECT_TRUE(reread->has_valid_data());
  EXPECT_EQ(reread->state(), "s2");
  EXPECT_EQ(reread->FindPrefix(P4(1) + std::string(28, '\0')), "");
  EXPECT_TRUE(reread->VerifyChecksum());
}

// The cleanup has to be narrow. A side file named after this store goes, while an unrelated suffix
// and the side file of another store in the same directory stay.
TEST_F(V4StoreTest, AWriteRemovesStaleSideFilesOnly) {
  const base::FilePath stale(store_path_.value() + ".4_1");
  const base::FilePath temp(store_path_.value() + "_new");
  const base::FilePath other(store_path_.value() + ".keep");
  const base::FilePath neighbour = dir_.GetPath().Append("TalvexUrlUws.store.4_1");
  for (const base::FilePath& path : {stale, temp, other, neighbour}) {
    ASSERT_TRUE(base::WriteFile(path, "x"));
  }
  V4StorePtr empty = V4Store::Create(runner_, store_path_);
  ASSERT_TRUE(Apply(*empty, Update(FULL_UPDATE, {RawAddition(4, P4(1))}, {}, "s")));
  EXPECT_FALSE(base::PathExists(stale));
  EXPECT_TRUE(base::PathExists(other));
  EXPECT_TRUE(base::PathExists(neighbour));
}

TEST_F(V4StoreTest, ASideFileOutsideTheStoreIsNeverRead) {
  // A store record written by the memory-mapped map, naming a side file
  // that climbs out of the directory.
  ASSERT_TRUE(base::WriteFile(dir_.GetPath().Append("secret"), "ssss"));
  V4StoreFileFormat record;
  record.set_magic_number(V4Store::kFileMagic);
  record.set_version_number(9);
  record.mutable_list_update_response()->set_new_client_state("s");
  HashFile* side = record.add_hash_files();
  side->set_prefix_size(4);
  side->set_extension("4_1/../../secret");
  side->set_file_size(4);
  ASSERT_TRUE(base::WriteFile(store_path_, record.SerializeAsString()));
  V4StorePtr store = V4Store::Create(runner_, store_path_);
  // The refusal shows in two places: the store has no valid data and the migration counts as
  // failed.
  EXPECT_FALSE(store->has_valid_data());
  EXPECT_EQ(store->migrate_result(), MigrateResult::kFailure);
  EXPECT_TRUE(base::PathExists(dir_.GetPath().Append("secret")));
  // The refused store still takes a full update and is rebuilt.
  V4StorePtr rebuilt = Apply(*store, Update(FULL_UPDATE, {RawAddition(4, P4(4))}, {}, "s2"));
  ASSERT_TRUE(rebuilt);
  // Reads the file again, which shows that the update replaced the refused record on disk and not
  // just the store in memory.
  EXPECT_TRUE(V4Store::Create(runner_, store_path_)->has_valid_data());
}

}  // namespace
}  // namespace talvex_safe_browsing
