/*
 * Exercises the mapped hash-prefix map in two ways: directly, by appending sorted prefixes, saving
 * a record and looking prefixes up, and through V4Store, where updates are applied, written beside
 * the store file and read back by a fresh store. The fixture supplies a temporary directory and a
 * feature override that selects the kind of map and its parameters. The override must be in place
 * before the map or store it is meant to affect is built. The store tests move the mock clock
 * between updates so that side files get distinct names.
 */
#include "components/talvex_safe_browsing/core/browser/db/mmap_hash_prefix_map.h"

#include <map>
#include <string>
#include <vector>

#include "base/files/file_enumerator.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/task/sequenced_task_runner.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "components/talvex_safe_browsing/core/browser/db/v4_features.h"
#include "components/talvex_safe_browsing/core/browser/db/v4_store.h"
#include "gtest/gtest.h"

namespace talvex_safe_browsing {
namespace {

// Most significant byte first, so that comparing the bytes gives the same order as comparing the
// numbers: P4(258) is 00 00 01 02.
std::string P4(uint32_t value) {
  return std::string{static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                     static_cast<char>(value >> 8), static_cast<char>(value)};
}

// The result is sorted, as a group must be, provided first + (count - 1) * step stays within 32
// bits. Prefixes(10, 5, 10) holds 10, 20, 30, 40 and 50 in 20 bytes.
std::string Prefixes(uint32_t first, uint32_t count, uint32_t step) {
  std::string bytes;
  for (uint32_t i = 0; i < count; ++i) bytes += P4(first + i * step);
  return bytes;
}

// Pads with zero bytes to the 32 bytes of a SHA-256 hash, so the result begins with `prefix`; a
// 32-byte prefix comes back unchanged.
std::string Full(std::string_view prefix) {
  std::string hash(prefix);
  hash.resize(32, '\0');
  return hash;
}

std::vector<std::string> SideFiles(const base::FilePath& dir) {
  std::vector<std::string> names;
  base::FileEnumerator files(dir, false, base::FileEnumerator::FILES);
  for (base::FilePath path = files.Next(); !path.empty(); path = files.Next()) {
    const std::string name = path.BaseName().value();
    // The second dot matters: "TalvexUrlMalware.store" itself does not match, only names that go
    // on after ".store.".
    if (name.find(".store.") != std::string::npos) names.push_back(name);
  }
  return names;
}

class MmapHashPrefixMapTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    store_path_ = dir_.GetPath().Append("TalvexUrlMalware.store");
  }

  // A ScopedFeatureList can be initialised only once, and overrides must end in reverse order.
  // emplace() destroys the previous override before making the new one, so a test may switch
  // settings midway. Parameters left out of `params` keep their defaults.
  void UseMmap(std::map<std::string, std::string> params = {}) {
    features_.emplace();
    features_->InitAndEnableFeatureWithParameters(kTalvexMmapSafeBrowsingDatabase, params);
  }
  void UseInMemory() {
    // Disabled explicitly, so the result does not depend on the feature's default state.
    features_.emplace();
    features_->InitAndDisableFeature(kTalvexMmapSafeBrowsingDatabase);
  }

  // Saves `map` as a store record would be, and returns the record.
  V4StoreFileFormat Save(MmapHashPrefixMap& map) {
    V4StoreFileFormat record;
    // The returned guard is a temporary that is gone once this statement ends; nothing holds it
    // while the caller uses the record.
    EXPECT_TRUE(map.WriteToDisk(&record));
    return record;
  }

  // Turns the asynchronous update into a plain call: Take() runs the loop until the callback
  // delivers the new store. A null store is passed through for the caller to assert on.
  V4StorePtr Apply(V4Store& store, std::unique_ptr<ListUpdateResponse> response) {
    base::test::TestFuture<V4StorePtr> future;
    store.ApplyUpdate(std::move(response), base::SequencedTaskRunner::GetCurrentDefault(),
                      future.GetCallback());
    return future.Take();
  }

  // Empty `prefixes` or `removals` leave that section out altogether, so a removal-only update is
  // Raw(PARTIAL_UPDATE, "", {0, 1}, "s2"). No checksum is set; a test that wants one adds it
  // afterwards.
  std::unique_ptr<ListUpdateResponse> Raw(ResponseType type,
                                          const std::string& prefixes,
                                          std::vector<int32_t> removals,
                                          const std::string& state) {
    auto response = std::make_unique<ListUpdateResponse>();
    response->set_response_type(type);
    if (!prefixes.empty()) {
      auto* addition = response->add_additions();
      addition->set_compression_type(RAW);
      addition->mutable_raw_hashes()->set_prefix_size(4);
      addition->mutable_raw_hashes()->set_raw_hashes(prefixes);
    }
    if (!removals.empty()) {
      auto* removal = response->add_removals();
      removal->set_compression_type(RAW);
      for (int32_t index : removals) removal->mutable_raw_indices()->add_indices(index);
    }
    response->set_new_client_state(state);
    return response;
  }

  // Mock time: side-file names carry the time, and each write needs its own.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  std::optional<base::test::ScopedFeatureList> features_;
  base::ScopedTempDir dir_;
  base::FilePath store_path_;
};

TEST_F(MmapHashPrefixMapTest, OffsetTablesNarrowTheSearch) {
  // `table` is the expected entry count. 100 prefixes take 400 bytes, which at 4 bytes per offset
  // gives 100 entries; 1000000 prefixes at 1 byte per offset would give 4000000, but the table
  // stops at 65535. A setting of 0 turns tables off.
  struct Case {
    const char* bytes_per_offset;
    uint32_t prefixes;
    bool reserve;
    size_t table;
  } kCases[] = {
      {"0", 100, true, 0},
      {"4", 100, true, 100},
      {"4", 100, false, 100},  // sized by the first append holding more than one
      {"1", 1000000, true, 65535},
  };
  for (const Case& c : kCases) {
    UseMmap({{"store-bytes-per-offset", c.bytes_per_offset}});
    MmapHashPrefixMap map(store_path_);
    // Spread over the whole range, so every bucket has a few.
    const uint32_t step = 0xFFFFFFFFu / c.prefixes;
    // The rounded-down step keeps the products within 32 bits: for 100 prefixes it is 42949672,
    // and the last value is 4252017528.
    const std::string bytes = Prefixes(0, c.prefixes, step);
    if (c.reserve) map.Reserve(4, bytes.size());
    map.Append(4, bytes);
    V4StoreFileFormat record = Save(map);
    ASSERT_EQ(record.hash_files_size(), 1);
    EXPECT_EQ(static_cast<size_t>(record.hash_files(0).offsets_size()), c.table)
        << c.bytes_per_offset << "/" << c.prefixes;
    EXPECT_EQ(record.hash_files(0).file_size(), bytes.size());
    // Every prefix is found, its neighbours are not, the last bucket too.
    for (uint32_t i : {0u, 1u, c.prefixes / 2, c.prefixes - 1}) {
      EXPECT_EQ(map.FindPrefix(Full(P4(i * step))), P4(i * step));
      // Even the smallest step is 4294, so a value one above a member is never a member itself.
      EXPECT_EQ(map.FindPrefix(Full(P4(i * step + 1))), "");
    }
  }
  // One prefix at a time, unreserved: no table.
  UseMmap({{"store-bytes-per-offset", "4"}});
  MmapHashPrefixMap single(store_path_);
  for (uint32_t i = 0; i < 10; ++i) single.Append(4, P4(i * 1000));
  EXPECT_EQ(Save(single).hash_files(0).offsets_size(), 0);
  // The last of the ten, 9 * 1000, is still found although the record carries no offsets.
  EXPECT_EQ(single.FindPrefix(Full(P4(9000))), P4(9000));
}

TEST_F(MmapHashPrefixMapTest, SideFilesAreCheckedWhenRead) {
  UseMmap();
  V4StoreFileFormat record;
  {
    // The scope ends this map before the file is read or overwritten below, so later maps can get
    // their data only from disk.
    MmapHashPrefixMap map(store_path_);
    map.Append(4, Prefixes(10, 5, 10));
    record = Save(map);
  }
  const std::string extension = record.hash_files(0).extension();
  const base::FilePath side(store_path_.value() + "." + extension);
  ASSERT_TRUE(base::PathExists(side));
  EXPECT_TRUE(IsValidSideFileExtension(extension));
  {
    MmapHashPrefixMap map(store_path_);
    EXPECT_EQ(map.ReadFromDisk(record), APPLY_UPDATE_SUCCESS);
    EXPECT_EQ(map.GetPrefixes(4), Prefixes(10, 5, 10));
  }
  // A changed size, a path out of the directory, an unsorted file.
  V4StoreFileFormat climbing = record;
  // Appended to the store path, this climbs two levels from "TalvexUrlMalware.store.4_1" and so
  // names a file in the parent of the temporary directory.
  climbing.mutable_hash_files(0)->set_extension("4_1/../../" + extension);
  V4StoreFileFormat wrong_size = record;
  // The file holds 5 * 4 = 20 bytes. 24 is still a multiple of the prefix size, so only the
  // comparison with the real length can reject it.
  wrong_size.mutable_hash_files(0)->set_file_size(24);
  for (const V4StoreFileFormat* bad : {&climbing, &wrong_size}) {
    MmapHashPrefixMap map(store_path_);
    EXPECT_EQ(map.ReadFromDisk(*bad), MMAP_FAILURE);
  }
  // Still 20 bytes, so the size check passes and the order of 30 and 20 alone causes the failure.
  ASSERT_TRUE(base::WriteFile(side, P4(30) + P4(20) + P4(40) + P4(50) + P4(60)));
  {
    MmapHashPrefixMap map(store_path_);
    EXPECT_EQ(map.ReadFromDisk(record), MMAP_FAILURE);
  }
  // The same unsorted file is accepted once the order check is switched off, which shows that this
  // check was what refused it.
  UseMmap({{"check-sb-map-sorted", "false"}});
  {
    MmapHashPrefixMap map(store_path_);
    EXPECT_EQ(map.ReadFromDisk(record), APPLY_UPDATE_SUCCESS);
  }
  // Equal neighbours are sorted.
  UseMmap();
  ASSERT_TRUE(base::WriteFile(side, P4(30) + P4(30) + P4(40) + P4(50) + P4(60)));
  MmapHashPrefixMap map(store_path_);
  EXPECT_EQ(map.ReadFromDisk(record), APPLY_UPDATE_SUCCESS);
  // Clearing from this sequence (no asynchronous parameter) is at once.
  map.Clear();
  EXPECT_TRUE(map.GetView().empty());
}

TEST_F(MmapHashPrefixMapTest, StoresUpdateThroughSideFilesAndConvertBothWays) {
  UseMmap();
  V4StorePtr empty = V4Store::Create(base::SequencedTaskRunner::GetCurrentDefault(), store_path_);
  auto full = Raw(FULL_UPDATE, Prefixes(1, 3, 1), {}, "s1");
  // The checksum covers the whole list after the update, here the twelve bytes of 1, 2 and 3.
  full->mutable_checksum()->set_sha256(Sha256(Prefixes(1, 3, 1)));
  V4StorePtr first = Apply(*empty, std::move(full));
  ASSERT_TRUE(first);
  const std::vector<std::string> first_files = SideFiles(dir_.GetPath());
  ASSERT_EQ(first_files.size(), 1u);

  task_environment_.AdvanceClock(base::Milliseconds(1));
  // Index 0 counts in the old sorted list, so it removes 1; adding 9 then leaves 2, 3 and 9.
  V4StorePtr second = Apply(*first, Raw(PARTIAL_UPDATE, P4(9), {0}, "s2"));
  ASSERT_TRUE(second);
  // The new store's side file replaced the old one.
  const std::vector<std::string> second_files = SideFiles(dir_.GetPath());
  ASSERT_EQ(second_files.size(), 1u);
  // `first` is still alive here, so its side file goes when the update is written and not when the
  // old store is destroyed.
  EXPECT_NE(second_files[0], first_files[0]);

  task_environment_.AdvanceClock(base::Milliseconds(1));
  V4StorePtr reread = V4Store::Create(base::SequencedTaskRunner::GetCurrentDefault(), store_path_);
  EXPECT_TRUE(reread->has_valid_data());
  EXPECT_EQ(reread->hash_prefix_map().GetPrefixes(4), P4(2) + P4(3) + P4(9));
  // Written and read under the same feature setting, so there is nothing to convert.
  EXPECT_EQ(reread->migrate_result(), MigrateResult::kNotNeeded);

  // Read without the feature: the side file comes back as additions, the
  // store file is rewritten in that form and the side file goes.
  UseInMemory();
  V4StorePtr in_memory =
      V4Store::Create(base::SequencedTaskRunner::GetCurrentDefault(), store_path_);
  EXPECT_TRUE(in_memory->has_valid_data());
  EXPECT_EQ(in_memory->migrate_result(), MigrateResult::kSuccess);
  EXPECT_EQ(in_memory->hash_prefix_map().GetPrefixes(4), P4(2) + P4(3) + P4(9));
  EXPECT_TRUE(SideFiles(dir_.GetPath()).empty());

  // And back: the additions become a side file again.
  task_environment_.AdvanceClock(base::Milliseconds(1));
  UseMmap();
  V4StorePtr mapped = V4Store::Create(base::SequencedTaskRunner::GetCurrentDefault(), store_path_);
  EXPECT_TRUE(mapped->has_valid_data());
  EXPECT_EQ(mapped->migrate_result(), MigrateResult::kSuccess);
  EXPECT_EQ(mapped->hash_prefix_map().GetPrefixes(4), P4(2) + P4(3) + P4(9));
  EXPECT_EQ(SideFiles(dir_.GetPath()).size(), 1u);
  EXPECT_EQ(mapped->FindPrefix(Full(P4(9))), P4(9));
}

// An empty list is a valid state of its own: it must load as valid data under its new state, and
// not be taken for a store that failed to load.
TEST_F(MmapHashPrefixMapTest, AStoreEmptiedByRemovalsIsStillWrittenAndLoaded) {
  UseMmap();
  V4StorePtr empty = V4Store::Create(base::SequencedTaskRunner::GetCurrentDefault(), store_path_);
  V4StorePtr full = Apply(*empty, Raw(FULL_UPDATE, Prefixes(1, 2, 1), {}, "s1"));
  ASSERT_TRUE(full);
  task_environment_.AdvanceClock(base::Milliseconds(1));
  // Both indices refer to the list before the update. Were they applied one after the other, index
  // 1 would be out of range once 0 had gone.
  auto remove_all = Raw(PARTIAL_UPDATE, "", {0, 1}, "s2");
  remove_all->mutable_checksum()->set_sha256(Sha256(""));
  V4StorePtr emptied = Apply(*full, std::move(remove_all));
  ASSERT_TRUE(emptied);
  EXPECT_EQ(emptied->state(), "s2");
  V4StorePtr reread = V4Store::Create(base::SequencedTaskRunner::GetCurrentDefault(), store_path_);
  EXPECT_TRUE(reread->has_valid_data());
  EXPECT_EQ(reread->state(), "s2");
  EXPECT_EQ(reread->FindPrefix(Full(P4(1))), "");
  // An empty group leaves nothing to map: the state lives in the store file alone, and the earlier
  // side file is gone too.
  EXPECT_TRUE(SideFiles(dir_.GetPath()).empty());
}

// Long prefixes in mapped side files, with and without offset tables: the
// first, middle and last of a group are found, and nothing between two
// neighbours or outside the group.
TEST_F(MmapHashPrefixMapTest, LongPrefixesAreFoundAnywhereInTheirSideFile) {
  for (const char* bytes_per_offset : {"0", "4"}) {
    for (PrefixSize size : {5u, 6u, 8u, 16u, 31u, 32u}) {
      SCOPED_TRACE(testing::Message() << size << "-byte prefixes, " << bytes_per_offset
                                      << " bytes per offset");
      UseMmap({{"store-bytes-per-offset", bytes_per_offset}});
      std::vector<std::string> prefixes;
      for (uint32_t i = 0; i < 500; ++i) {
        std::string prefix(size, '\x33');
        // Neighbours 2k and 2k + 1 share every byte but the last, which is 1 or 101. For i = 333
        // the first byte is 166 and the last 101. Both fall in the same offset bucket, so a lookup
        // has to compare whole prefixes. First bytes run from 0 to 249, which also needs them
        // compared as unsigned.
        prefix[0] = static_cast<char>(i / 2);
        prefix[size - 1] = static_cast<char>((i % 2) * 100 + 1);
        prefixes.push_back(prefix);
      }
      std::string bytes;
      for (const std::string& p : prefixes) bytes += p;
      MmapHashPrefixMap map(store_path_);
      // Nothing is reserved: a single append of the whole group is enough to size the table.
      map.Append(size, bytes);
      V4StoreFileFormat record = Save(map);
      ASSERT_EQ(record.hash_files_size(), 1);
      for (size_t i : {size_t{0}, size_t{1}, size_t{170}, size_t{250}, size_t{333}, size_t{498},
                       size_t{499}}) {
        EXPECT_EQ(map.FindPrefix(Full(prefixes[i])), prefixes[i]) << i;
        std::string between = prefixes[i];
        // Last bytes become 2 or 102, values that no prefix in the group ends with.
        ++between[size - 1];
        EXPECT_EQ(map.FindPrefix(Full(between)), "") << i;
      }
      // All zeros sorts below the first prefix, whose second byte is 0x33, and all 0xff sorts
      // above the last, whose first byte is 249. These two probe both ends of the search.
      EXPECT_EQ(map.FindPrefix(Full(std::string(size, '\0'))), "");
      EXPECT_EQ(map.FindPrefix(std::string(32, '\xff')), "");
    }
  }
}

}  // namespace
}  // namespace talvex_safe_browsing
