/*
 * Feeds the parser a typical helper plist, a set of broken ones, an external entity and a missing
 * file. The lookups show which entries are kept, and the broken inputs show that a parse gives
 * either a whole plist or none.
 */
#include "mac/info_plist.h"

#include <string>

#include "gtest/gtest.h"

namespace mac {
namespace {

// The comment and line breaks between elements must be skipped, and the array must be passed over
// as one value for the pairs after it to stay in step.
constexpr char kHelperPlist[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <!-- a comment -->
  <key>CFBundleIdentifier</key>
  <string>org.talvex.browser.helper</string>
  <key>LSUIElement</key>
  <true/>
  <key>CFBundleDocumentTypes</key>
  <array><dict><key>Nested</key><string>skipped</string></dict></array>
  <key>LSMinimumSystemVersion</key>
  <string>10.15</string>
  <key>AsString</key>
  <string>1</string>
</dict>
</plist>
)";

TEST(InfoPlistTest, ReadsTopLevelStringsAndBooleans) {
  std::optional<InfoPlist> plist = InfoPlist::Parse(kHelperPlist);
  ASSERT_TRUE(plist);
  EXPECT_EQ("org.talvex.browser.helper", plist->GetString("CFBundleIdentifier"));
  EXPECT_EQ("10.15", plist->GetString("LSMinimumSystemVersion"));
  EXPECT_EQ(true, plist->GetBool("LSUIElement"));
  // "1" is stored as a string and converted on lookup; the identifier below is a string with no
  // boolean reading, hence nullopt rather than false.
  EXPECT_EQ(true, plist->GetBool("AsString"));
  EXPECT_EQ(std::nullopt, plist->GetBool("CFBundleIdentifier"));
  // This key exists only inside the array's dictionary.
  EXPECT_EQ(std::nullopt, plist->GetString("Nested"));
  EXPECT_EQ(std::nullopt, plist->GetString("Missing"));
}

TEST(InfoPlistTest, MalformedInputIsNoPlist) {
  const char* cases[] = {
      "",
      "not xml",
      "<plist><dict><key>A</key>",                      // cut short
      "<plist><array/></plist>",                        // no dictionary
      "<other><dict/></other>",                         // not a plist
      "<plist><dict><key>A</key></dict></plist>",       // key without value
      "<plist><dict><string>x</string></dict></plist>", // value without key
  };
  for (const char* xml : cases) {
    EXPECT_FALSE(InfoPlist::Parse(xml)) << xml;
  }
  // An empty dictionary is still a plist, just one without entries.
  EXPECT_TRUE(InfoPlist::Parse("<plist><dict/></plist>"));
}

TEST(InfoPlistTest, EntitiesAreNotExpandedFromOutside) {
  // An external entity must not pull a local file into a value.
  std::optional<InfoPlist> plist = InfoPlist::Parse(
      R"(<?xml version="1.0"?><!DOCTYPE plist [<!ENTITY x SYSTEM "file:///etc/hostname">]>)"
      R"(<plist><dict><key>K</key><string>&x;</string></dict></plist>)");
  // Both outcomes are accepted: refusing the document, or parsing it with nothing in place of the
  // reference.
  if (plist) {
    EXPECT_EQ("", plist->GetString("K").value_or(""));
  }
}

TEST(InfoPlistTest, MissingFileIsNoPlist) {
  EXPECT_FALSE(InfoPlist::Read("/nonexistent/Info.plist"));
}

}  // namespace
}  // namespace mac
