/*
 * Checks the pack format from both sides: maps written to disk or memory must read back unchanged,
 * and damaged bytes must be refused. The damage is done by patching single bytes of a serialized
 * pack, so the positions used depend on the 12-byte header and 6-byte entries. The listing parser
 * is tested on its own, with the line number it reports.
 */
#include "ui/base/resource/data_pack.h"

#include <map>
#include <string>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "gtest/gtest.h"

namespace ui {
namespace {

TEST(DataPackTest, WrittenPackReadsBack) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const base::FilePath path = dir.GetPath().Append("test.pak");
  // The explicit length 7 keeps the bytes after the embedded NUL, and id 7 covers an empty
  // resource.
  ASSERT_TRUE(DataPack::WritePack(
      path, {{1, "one"}, {7, ""}, {300, std::string("bin\0ary", 7)}}));
  std::unique_ptr<DataPack> pack = DataPack::LoadFromPath(path, k100Percent);
  ASSERT_TRUE(pack);
  EXPECT_EQ(3u, pack->size());
  EXPECT_EQ("one", pack->GetStringPiece(1).value());
  EXPECT_EQ("", pack->GetStringPiece(7).value());
  EXPECT_EQ(std::string("bin\0ary", 7), pack->GetStringPiece(300).value());
  EXPECT_FALSE(pack->GetStringPiece(2).has_value());
  EXPECT_EQ(k100Percent, pack->scale_factor());
}

TEST(DataPackTest, MalformedPacksAreRefusedWhole) {
  const std::string good = DataPack::Serialize({{1, "a"}, {2, "bc"}});
  // The unpatched pack must load, or the refusals below would prove nothing.
  ASSERT_TRUE(DataPack::LoadFromBuffer(good, kScaleFactorNone));

  std::string bad_magic = good;
  bad_magic[0] = 'X';
  std::string bad_version = good;
  bad_version[4] = 2;
  std::string huge_count = good;
  // Byte 11 is the highest of the count, so the table would need far more bytes than there are.
  huge_count[11] = '\x7f';
  std::string offset_past_end = good;
  // Position 26 is the low byte of that offset. It turns 33, the file size, into 127.
  offset_past_end[12 + 2 * 6 + 2] = '\x7f';  // the end marker's offset
  std::string unsorted = DataPack::Serialize({{1, "a"}, {2, "bc"}});
  unsorted[12] = 5;  // first id 5 > second id 2
  // Eleven bytes is one short of a header; dropping the last byte leaves the end marker pointing
  // one past the data.
  const std::string cases[] = {
      "",        good.substr(0, 11), bad_magic,       bad_version,
      huge_count, offset_past_end,   good.substr(0, good.size() - 1), unsorted,
  };
  for (const std::string& data : cases) {
    EXPECT_FALSE(DataPack::LoadFromBuffer(data, kScaleFactorNone))
        << data.size();
  }
}

TEST(DataPackTest, MissingFileIsUnreadable) {
  DataPack::LoadError error = DataPack::LoadError::kNone;
  EXPECT_FALSE(DataPack::LoadFromPath(base::FilePath("/nonexistent/x.pak"),
                                      kScaleFactorNone, &error));
  EXPECT_EQ(DataPack::LoadError::kUnreadable, error);
}

// The text listings packs are built from: comments and empty lines skipped,
// escapes undone, and the first bad line named.
TEST(DataPackTest, ListingsParseOrNameTheirFirstBadLine) {
  // Ids needn't be in order in a listing, and "12 " with nothing after the space is an empty text.
  std::map<uint16_t, std::string> read;
  EXPECT_EQ(0, DataPack::ParseListing(
                   "# a comment\n\n7 Seven days\n65535 last\n9 a\\nb \\\\ c\n12 \n", &read));
  EXPECT_EQ((std::map<uint16_t, std::string>{
                {7, "Seven days"}, {9, "a\nb \\ c"}, {12, ""}, {65535, "last"}}),
            read);
  const struct {
    const char* listing;
    int bad_line;
  } kBad[] = {
      {"0 zero\n", 1},         {"65536 big\n", 1}, {"1 one\n1 again\n", 2},
      {"# c\n2two\n", 2},      {"x text\n", 1},    {"3\n", 1},
      {"-4 negative\n", 1},    {"5a five\n", 1},   {"1 ok\n\n 6 leading space\n", 3},
  };
  for (const auto& bad : kBad) {
    // A fresh map per case, so ids from one listing can't count as repeats in the next.
    std::map<uint16_t, std::string> resources;
    EXPECT_EQ(bad.bad_line, DataPack::ParseListing(bad.listing, &resources)) << bad.listing;
  }
}

}  // namespace
}  // namespace ui
