/*
 * Tests the header reader from the smallest piece up: the expiry value, then single key lines fed
 * into one shared metadata object, then whole header blocks. The cases pin the accepted spellings,
 * which line of a key wins and where reading stops.
 */
#include "components/talvex_shields/engine/list_metadata.h"

#include <string>

#include <gtest/gtest.h>

namespace adblock {
namespace {

TEST(ListMetadataTest, ParseExpires) {
  using U = ExpiresInterval::Unit;
  EXPECT_EQ(parse_expires("4 days"), (ExpiresInterval{U::kDays, 4}));
  EXPECT_EQ(parse_expires("4 days (update frequency)"), (ExpiresInterval{U::kDays, 4}));
  EXPECT_EQ(parse_expires("1 day"), (ExpiresInterval{U::kDays, 1}));
  EXPECT_EQ(parse_expires("12 hours"), (ExpiresInterval{U::kHours, 12}));
  EXPECT_EQ(parse_expires("336 hour"), (ExpiresInterval{U::kHours, 336}));
  EXPECT_EQ(parse_expires("4 days")->hours(), 96u);
  // 15 days and 337 hours are one past the maximum; the rest break the exact form by sign, missing
  // or unknown unit, capital letter or doubled space.
  for (const char* invalid : {"15 days", "0 days", "337 hours", "+4 days", "4", "4 Days",
                              "4  days", "-1 days", "256 days", "x days", "", "4 weeks"}) {
    EXPECT_FALSE(parse_expires(invalid)) << invalid;
  }
}

TEST(ListMetadataTest, MetadataLines) {
  ListMetadata metadata;
  // Each of these breaks one part of the line form: the space after "!", the space after the
  // colon, the case of the key.
  read_metadata_line("!Title: no space", &metadata);
  read_metadata_line("! Title:no space", &metadata);
  read_metadata_line("! title: lower case key", &metadata);
  EXPECT_FALSE(metadata.title);
  read_metadata_line("! Title: a: b", &metadata);
  read_metadata_line("! Title: second", &metadata);
  EXPECT_EQ(metadata.title, std::string("a: b"));
  read_metadata_line("! Homepage: ", &metadata);
  EXPECT_EQ(metadata.homepage, std::string());
  // An invalid expiry does not block a later valid one.
  read_metadata_line("! Expires: soon", &metadata);
  read_metadata_line("! Expires: 2 days", &metadata);
  read_metadata_line("! Expires: 3 days", &metadata);
  EXPECT_EQ(metadata.expires->amount, 2);
  read_metadata_line("! Redirect: https://x/list.txt", &metadata);
  EXPECT_EQ(metadata.redirect, std::string("https://x/list.txt"));
}

TEST(ListMetadataTest, HeaderBlock) {
  ListMetadata metadata = read_list_metadata(
      "[Adblock Plus 2.0]\r\n! Title: EasyList\r\n! Version: 1\n! Expires: 6 days\n"
      "||ads.example^\n! Homepage: https://late.example/\n");
  EXPECT_EQ(metadata.title, std::string("EasyList"));
  EXPECT_EQ(metadata.expires->amount, 6);
  EXPECT_FALSE(metadata.homepage);  // after the first filter line

  metadata = read_list_metadata("! Title: A\n\n! Homepage: https://x/\n");
  EXPECT_FALSE(metadata.homepage);  // an empty line ends the block

  // Only the first 1024 bytes are read.
  std::string text;
  while (text.size() < 1020) text += "! Comment\n";
  // The loop stops at exactly 1020 bytes (102 lines of 10), so four "!" reach the limit and the
  // home page line begins past it.
  const std::string late = text + std::string(1024 - text.size(), '!') + "\n! Homepage: h\n";
  EXPECT_FALSE(read_list_metadata(late).homepage);
  // A character that straddles byte 1024 is dropped whole.
  std::string straddle = "! Title: " + std::string(1014, 'x') + "\xC3\xA9";
  // 9 + 1014 bytes put the character's first byte at offset 1023 and its second at 1024, just past
  // the limit.
  ASSERT_EQ(straddle.size(), 1025u);
  EXPECT_EQ(read_list_metadata(straddle).title, std::string(1014, 'x'));
}

}  // namespace
}  // namespace adblock
