/*
 * Checks appcast parsing and version choice on a small feed, then on documents that must yield no
 * items. The feed mixes usable items with ones the parser has to drop, and the dropped ones carry
 * the highest versions, so letting one through would change the chosen update as well as the item
 * count.
 */
#include "sparkle/su_appcast.h"

#include <string>

#include "gtest/gtest.h"

namespace sparkle {
namespace {

// The prefix is "su", so the attributes are found only if the lookup goes by local name. The items
// are not in version order: the newest usable one stands between others.
constexpr char kFeed[] = R"xml(<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:su="urn:test:updates">
  <channel>
    <title>Talvex Browser</title>
    <item>
      <title>126.2.0.40</title>
      <pubDate>Mon, 14 Dec 2026 10:00:00 +0000</pubDate>
      <enclosure url="https://updates.test/126.2.0.40.dmg" su:version="126.2.0.40"
                 su:shortVersionString="126.2.0 (40)" length="1234" su:edSignature="c2ln"/>
    </item>
    <item>
      <title>newest, no archive address</title>
      <enclosure su:version="999.0"/>
    </item>
    <item>
      <title>script address</title>
      <enclosure url="javascript:alert(1)" su:version="998.0"/>
    </item>
    <item>
      <title>126.3.1.1</title>
      <enclosure url="https://updates.test/126.3.1.1.dmg" su:version="126.3.1.1"/>
    </item>
    <item>
      <title>old</title>
      <enclosure url="https://updates.test/old.dmg" su:version="125.0"/>
    </item>
  </channel>
</rss>)xml";

TEST(SUAppcastTest, ItemsAreReadAndTheNewestAboveTheHostWins) {
  std::optional<SUAppcast> appcast = SUAppcast::Parse(kFeed);
  ASSERT_TRUE(appcast);
  // Of five items, the one with no address and the one with a script address are dropped.
  ASSERT_EQ(appcast->items().size(), 3u);
  const SUAppcastItem& first = appcast->items()[0];
  EXPECT_EQ(first.date_string, "Mon, 14 Dec 2026 10:00:00 +0000");
  EXPECT_EQ(first.version_string, "126.2.0.40");
  EXPECT_EQ(first.display_version_string, "126.2.0 (40)");
  EXPECT_EQ(first.content_length, 1234);
  EXPECT_EQ(first.ed_signature, "c2ln");
  // Without a display version the build version stands in.
  EXPECT_EQ(appcast->items()[1].display_version_string, "126.3.1.1");

  // The hosts lie below, just below, at and above the newest usable version; equality must give no
  // update.
  struct Case {
    const char* host;
    const char* expected;  // "" for none.
  } cases[] = {
      {"126.2.0.37", "126.3.1.1"},
      {"126.3.1.0", "126.3.1.1"},
      {"126.3.1.1", ""},
      {"127.0", ""},
      {"", "126.3.1.1"},  // A host without a version takes the newest.
  };
  for (const Case& c : cases) {
    std::optional<SUAppcastItem> best = appcast->BestItemNewerThan(c.host);
    EXPECT_EQ(best ? best->version_string : "", c.expected) << c.host;
  }
}

TEST(SUAppcastTest, DocumentsThatAreNotFeedsAreRefused) {
  // One byte over the limit, so the size check alone refuses it.
  const std::string too_big(SUAppcast::kMaxDocumentSize + 1, ' ');
  // The inputs fail at different steps: empty, not XML, wrong root, no channel, too large. The
  // last one has an item without an enclosure, so it yields no items even if the document parses.
  for (const std::string& text :
       {std::string(), std::string("not xml"), std::string("<html><channel/></html>"),
        std::string("<rss version=\"2.0\"></rss>"), too_big,
        std::string("<!DOCTYPE rss [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                    "<rss><channel><item><title>&x;</title></item></channel></rss>")}) {
    std::optional<SUAppcast> appcast = SUAppcast::Parse(text);
    // The message is cut to 40 characters because one input is over a mebibyte long.
    EXPECT_TRUE(!appcast || appcast->items().empty()) << text.substr(0, 40);
  }
  // An empty channel is a feed with no update in it.
  std::optional<SUAppcast> empty = SUAppcast::Parse("<rss><channel></channel></rss>");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->items().empty());
}

}  // namespace
}  // namespace sparkle
