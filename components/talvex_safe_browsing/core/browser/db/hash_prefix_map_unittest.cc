#include "components/talvex_safe_browsing/core/browser/db/hash_prefix_map.h"

#include <algorithm>
#include <set>
#include <vector>
#include <string>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "gtest/gtest.h"

namespace talvex_safe_browsing {
namespace {

std::string FullHashStartingWith(std::string_view start) {
  std::string hash(start);
  hash.resize(32, '\x7f');
  return hash;
}

TEST(InMemoryHashPrefixMapTest, FindsThePrefixOfAFullHashInAnyGroup) {
  InMemoryHashPrefixMap map;
  map.Append(4, std::string("\x00\x00\x00\x01" "abcd" "zzzz", 12));
  map.Append(5, "bcdef" "bcdeg");
  map.Append(32, FullHashStartingWith("full"));
  map.Append(8, "");  // an empty group is listed, never matched
  struct Case {
    std::string full_hash;
    std::string prefix;
  } kCases[] = {
      {FullHashStartingWith(std::string("\x00\x00\x00\x01", 4)), std::string("\x00\x00\x00\x01", 4)},
      {FullHashStartingWith("abcd"), "abcd"},
      {FullHashStartingWith("zzzz"), "zzzz"},
      {FullHashStartingWith("bcdeg"), "bcdeg"},
      {FullHashStartingWith("full"), FullHashStartingWith("full")},
      {FullHashStartingWith("abce"), ""},
      {FullHashStartingWith("bcdeh"), ""},
      {FullHashStartingWith(""), ""},
      {"ab", ""},  // shorter than every prefix
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(map.FindPrefix(c.full_hash), c.prefix);
  }
  EXPECT_EQ(map.GetView().size(), 4u);
  EXPECT_EQ(map.GetView().at(8).size(), 0u);

  std::vector<PrefixSet> sets;
  map.FillPrefixSets(&sets);
  int64_t total = 0;
  for (const PrefixSet& set : sets) total += set.count();
  EXPECT_EQ(sets.size(), 4u);
  EXPECT_EQ(total, 3 + 2 + 1 + 0);
}

// A large group is indexed by its first two bytes; lookups must agree with a
// plain search everywhere, the first and last buckets included.
TEST(InMemoryHashPrefixMapTest, IndexedLookupsAgreeWithASearchOfTheWholeGroup) {
  std::set<std::string> prefixes = {std::string("\x00\x00\x00\x00", 4), "\xff\xff\xff\xff",
                                    std::string("\x00\x00\x00\x07", 4), std::string("\xff\xff\x00\x01", 4)};
  uint32_t x = 12345;
  while (prefixes.size() < 6000) {
    x = x * 1103515245u + 12345u;
    prefixes.insert(std::string(reinterpret_cast<const char*>(&x), 4));
  }
  std::string bytes;
  for (const std::string& p : prefixes) bytes += p;
  InMemoryHashPrefixMap map;
  map.Append(4, bytes);
  map.PrepareForLookups();
  std::vector<std::string> probes(prefixes.begin(), prefixes.end());
  for (uint32_t i = 0; i < 3000; ++i) {
    x = x * 1103515245u + 12345u;
    probes.push_back(std::string(reinterpret_cast<const char*>(&x), 4));
  }
  probes.push_back(std::string("\x00\x00\x00\x01", 4));
  probes.push_back("\xff\xff\xff\xfe");
  for (const std::string& probe : probes) {
    const bool listed = prefixes.count(probe) > 0;
    EXPECT_EQ(map.FindPrefix(FullHashStartingWith(probe)), listed ? probe : "");
  }
  // Saving lends the bytes out and back; the indexed lookups still hold.
  {
    V4StoreFileFormat record;
    auto guard = map.WriteToDisk(&record);
    ASSERT_TRUE(guard);
  }
  for (size_t i = 0; i < probes.size(); i += 97) {
    EXPECT_EQ(map.FindPrefix(FullHashStartingWith(probes[i])),
              prefixes.count(probes[i]) ? probes[i] : "");
  }
  // Appending drops the index; the lookups stay right.
  map.Append(4, "\xff\xff\xff\xff");
  EXPECT_EQ(map.FindPrefix(FullHashStartingWith(std::string("\x00\x00\x00\x07", 4))),
            std::string("\x00\x00\x00\x07", 4));
}

TEST(InMemoryHashPrefixMapTest, SavingLendsTheBytesAndTakesThemBack) {
  InMemoryHashPrefixMap map;
  map.Append(4, "aaaabbbb");
  map.Append(6, "cccccc");
  V4StoreFileFormat record;
  {
    std::unique_ptr<HashPrefixMap::SaveGuard> guard = map.WriteToDisk(&record);
    ASSERT_TRUE(guard);
    const auto& additions = record.list_update_response().additions();
    ASSERT_EQ(additions.size(), 2);
    std::string serialised = record.SerializeAsString();
    V4StoreFileFormat parsed;
    ASSERT_TRUE(parsed.ParseFromString(serialised));
    size_t bytes = 0;
    for (const ThreatEntrySet& addition : parsed.list_update_response().additions()) {
      EXPECT_EQ(addition.compression_type(), RAW);
      bytes += addition.raw_hashes().raw_hashes().size();
    }
    EXPECT_EQ(bytes, 14u);
    EXPECT_TRUE(map.GetPrefixes(4).empty());  // lent out
  }
  EXPECT_EQ(map.GetPrefixes(4), "aaaabbbb");
  EXPECT_EQ(map.GetPrefixes(6), "cccccc");
  // A record that already carries additions cannot take the map's as well.
  V4StoreFileFormat full;
  full.mutable_list_update_response()->add_additions();
  EXPECT_FALSE(map.WriteToDisk(&full));
}

TEST(InMemoryHashPrefixMapTest, MigrationReadsOnlySideFilesNamedLikeSideFiles) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const base::FilePath store = dir.GetPath().Append("TalvexUrlMalware.store");
  ASSERT_TRUE(base::WriteFile(base::FilePath(store.value() + ".4_13351234567890123"), "aaaabbbb"));
  ASSERT_TRUE(base::WriteFile(dir.GetPath().Append("secret"), "ssssssss"));

  V4StoreFileFormat record;
  HashFile* side = record.add_hash_files();
  side->set_prefix_size(4);
  side->set_extension("4_13351234567890123");
  side->set_file_size(8);
  InMemoryHashPrefixMap map;
  ASSERT_EQ(map.MigrateRecord(store, &record), MigrateResult::kSuccess);
  EXPECT_EQ(record.hash_files_size(), 0);
  ASSERT_EQ(record.list_update_response().additions_size(), 1);
  EXPECT_EQ(record.list_update_response().additions(0).raw_hashes().raw_hashes(), "aaaabbbb");

  V4StoreFileFormat nothing_to_do;
  EXPECT_EQ(map.MigrateRecord(store, &nothing_to_do), MigrateResult::kNotNeeded);

  for (const char* extension : {"/../secret", "4_1/../../secret", "x_1", "4_", "_1", "4-1", "",
                                "4_13351234567890124"}) {
    V4StoreFileFormat hostile;
    HashFile* entry = hostile.add_hash_files();
    entry->set_prefix_size(4);
    entry->set_extension(extension);
    EXPECT_EQ(map.MigrateRecord(store, &hostile), MigrateResult::kFailure) << extension;
  }
}

TEST(InMemoryHashPrefixMapTest, SavingEdges) {
  // An empty map writes nothing, still gives a guard, and also saves into a
  // record that already holds additions.
  InMemoryHashPrefixMap empty;
  V4StoreFileFormat record;
  EXPECT_TRUE(empty.WriteToDisk(&record));
  EXPECT_EQ(record.list_update_response().additions_size(), 0);
  V4StoreFileFormat holding;
  holding.mutable_list_update_response()->add_additions();
  EXPECT_TRUE(empty.WriteToDisk(&holding));
  EXPECT_EQ(holding.list_update_response().additions_size(), 1);
  EXPECT_EQ(empty.FindPrefix(std::string(32, 'a')), "");

  // While the guard lives the groups are empty; afterwards they are back
  // and the record's additions keep their sizes but not the bytes.
  InMemoryHashPrefixMap map;
  const std::string four = "abcd";
  const std::string long_prefix(32, 'z');
  map.Append(4, four);
  map.Append(32, long_prefix);
  V4StoreFileFormat saved;
  {
    auto guard = map.WriteToDisk(&saved);
    ASSERT_TRUE(guard);
    ASSERT_EQ(saved.list_update_response().additions_size(), 2);
    for (const auto& [size, group] : map.GetView()) EXPECT_TRUE(group.empty()) << size;
  }
  EXPECT_EQ(map.GetPrefixes(4), four);
  EXPECT_EQ(map.GetPrefixes(32), long_prefix);
  std::set<int32_t> sizes;
  for (const ThreatEntrySet& addition : saved.list_update_response().additions()) {
    sizes.insert(addition.raw_hashes().prefix_size());
    EXPECT_TRUE(addition.raw_hashes().raw_hashes().empty());
  }
  EXPECT_EQ(sizes, (std::set<int32_t>{4, 32}));
  // A full hash shorter than a prefix size never matches that size.
  EXPECT_EQ(map.FindPrefix(std::string(31, 'z')), "");
  EXPECT_EQ(map.FindPrefix("abcd"), "abcd");

  InMemoryHashPrefixMap forty;
  forty.Append(4, std::string(40, 'q'));
  std::vector<PrefixSet> sets;
  forty.FillPrefixSets(&sets);
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0].size(), 4);
  EXPECT_EQ(sets[0].count(), 10);
}

TEST(InMemoryHashPrefixMapTest, MigrationFromSideFilesEdges) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const base::FilePath store = dir.GetPath().Append("TalvexUrlUws.store");
  InMemoryHashPrefixMap map;

  // Nothing to convert: nothing changes, not even an added response.
  V4StoreFileFormat plain;
  EXPECT_EQ(map.MigrateRecord(store, &plain), MigrateResult::kNotNeeded);
  EXPECT_FALSE(plain.has_list_update_response());

  // The second side file is missing: failure, the first addition stays and
  // both side-file records stay.
  ASSERT_TRUE(base::WriteFile(base::FilePath(store.value() + ".4_1"), "aaaa"));
  V4StoreFileFormat half;
  for (const char* extension : {"4_1", "5_1"}) {
    HashFile* entry = half.add_hash_files();
    entry->set_prefix_size(extension[0] - '0');
    entry->set_extension(extension);
  }
  EXPECT_EQ(map.MigrateRecord(store, &half), MigrateResult::kFailure);
  EXPECT_EQ(half.list_update_response().additions_size(), 1);
  EXPECT_EQ(half.hash_files_size(), 2);

  // A side file of exactly the limit is read; one byte more is refused.
  struct Case {
    int64_t size;
    MigrateResult result;
  } kCases[] = {{InMemoryHashPrefixMap::kMaxSideFileSize, MigrateResult::kSuccess},
                {InMemoryHashPrefixMap::kMaxSideFileSize + 1, MigrateResult::kFailure}};
  for (const Case& c : kCases) {
    ASSERT_TRUE(base::WriteFile(base::FilePath(store.value() + ".4_2"),
                                std::string(static_cast<size_t>(c.size), 'x')));
    V4StoreFileFormat big;
    HashFile* entry = big.add_hash_files();
    entry->set_prefix_size(4);
    entry->set_extension("4_2");
    EXPECT_EQ(map.MigrateRecord(store, &big), c.result) << c.size;
  }
}

TEST(HashPrefixMapTest, SideFileExtensionsAndSortOrder) {
  EXPECT_TRUE(IsValidSideFileExtension("4_1"));
  EXPECT_TRUE(IsValidSideFileExtension("32_13351234567890123"));
  EXPECT_FALSE(IsValidSideFileExtension("4_1_2"));
  EXPECT_FALSE(IsValidSideFileExtension("4_1.tmp"));
  EXPECT_TRUE(IsGroupSorted("aaaaaaaabbbb", 4));  // equal neighbours pass
  EXPECT_FALSE(IsGroupSorted("bbbbaaaa", 4));
  EXPECT_FALSE(IsGroupSorted("aaaaa", 4));
  EXPECT_TRUE(IsGroupSorted("", 4));
}

// A sorted group of `count` distinct prefixes of `size` bytes, spread over
// the whole range and sharing their leading bytes in runs, so that the
// search must compare past the first bytes; consecutive ones differ by two
// in their last byte, leaving a gap between them.
std::vector<std::string> SpreadPrefixes(PrefixSize size, size_t count) {
  std::vector<std::string> prefixes;
  for (size_t i = 0; i < count; ++i) {
    std::string prefix(size, '\x5a');
    prefix[0] = static_cast<char>(i * 256 / count);
    prefix[size - 2] = static_cast<char>(i / 100);
    prefix[size - 1] = static_cast<char>((i % 100) * 2 + 1);
    prefixes.push_back(prefix);
  }
  std::sort(prefixes.begin(), prefixes.end());
  prefixes.erase(std::unique(prefixes.begin(), prefixes.end()), prefixes.end());
  return prefixes;
}

// Every size from 5 to 32 bytes, in groups small and large (the large ones
// indexed), looked up at the first, the middle and the last prefix, and
// between two neighbours, before the first and after the last: a search
// whose comparison runs the wrong way finds at most the middle one.
TEST(InMemoryHashPrefixMapTest, LongPrefixesAreFoundAnywhereInTheirGroup) {
  // 4196: past the size from which a group is indexed.
  for (size_t count : {size_t{3}, size_t{64}, size_t{4196}}) {
    for (bool prepared : {false, true}) {
      for (PrefixSize size = 5; size <= 32; ++size) {
        SCOPED_TRACE(testing::Message() << size << "-byte prefixes, " << count
                                        << (prepared ? ", prepared" : ""));
        const std::vector<std::string> prefixes = SpreadPrefixes(size, count);
        std::string bytes;
        for (const std::string& p : prefixes) bytes += p;
        InMemoryHashPrefixMap map;
        map.Append(size, bytes);
        if (prepared) map.PrepareForLookups();
        const size_t last = prefixes.size() - 1;
        for (size_t i : {size_t{0}, size_t{1}, last / 3, last / 2, last * 2 / 3, last - 1, last}) {
          EXPECT_EQ(prefixes[i], map.FindPrefix(FullHashStartingWith(prefixes[i]))) << i;
          // One more in the last byte: between this prefix and the next.
          std::string between = prefixes[i];
          ++between[size - 1];
          EXPECT_EQ("", map.FindPrefix(FullHashStartingWith(between))) << i;
        }
        std::string before = prefixes[0];
        --before[size - 1];
        EXPECT_EQ("", map.FindPrefix(FullHashStartingWith(before)));
        EXPECT_EQ("", map.FindPrefix(std::string(32, '\xff')));
      }
    }
  }
}

}  // namespace
}  // namespace talvex_safe_browsing
