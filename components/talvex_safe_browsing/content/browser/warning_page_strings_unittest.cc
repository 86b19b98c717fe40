/*
 * Checks the two sources of warning texts: the built-in English when no resource bundle exists,
 * and a small German pack written to a temporary directory. The bundle and the framework path are
 * state of the whole process, so the first test needs them untouched and the second puts them back
 * at its end.
 */
#include "components/talvex_safe_browsing/content/browser/warning_page_strings.h"

#include <map>

#include "base/apple/bundle_locations.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "gtest/gtest.h"
#include "ui/base/resource/data_pack.h"
#include "ui/base/resource/resource_bundle.h"

namespace talvex_safe_browsing {
namespace {

TEST(WarningPageStringsTest, WithoutALocalePackTheTextsAreTheBuiltInEnglish) {
  // A bundle left over from another test could answer in place of the built-in texts, and the
  // cases below would then prove nothing.
  ASSERT_FALSE(ui::ResourceBundle::HasSharedInstance());
  struct Case {
    WarningPageMessage message;
    std::vector<std::string> replacements;
    std::string text;
  } cases[] = {
      {IDS_SAFEBROWSING_HEADING, {}, "Dangerous site"},
      {IDS_MALWARE_PRIMARY_PARAGRAPH,
       {"bad.test"},
       "Attackers on bad.test might attempt to install dangerous programs on your computer."},
      {IDS_MALWARE_EXPLANATION_SUBRESOURCE,
       {"page.test", "bad.test"},
       "This page on page.test contains content from bad.test, a site known to distribute "
       "malware."},
      // A replacement is not read for placeholders of its own.
      {IDS_MALWARE_EXPLANATION_SUBRESOURCE,
       {"$2", "bad.test"},
       "This page on $2 contains content from bad.test, a site known to distribute malware."},
      // A missing replacement leaves nothing in its place.
      {IDS_PHISHING_EXPLANATION_MAIN_FRAME, {}, "Talvex safe browsing recently found phishing on ."},
      {IDS_BILLING_PROCEED_BUTTON, {}, "Proceed"},
  };
  for (const Case& c : cases) {
    // The message number is printed on failure, to tell which case of the table went wrong.
    EXPECT_EQ(c.text, WarningPageText(c.message, c.replacements)) << c.message;
  }
}

// The locale pack's messages win; one the pack lacks falls back to English.
TEST(WarningPageStringsTest, TheLocalePacksMessagesAreUsedWithTheirPlaceholders) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  // Kept so that the override can be undone at the end of the test.
  const base::FilePath old_framework = base::apple::FrameworkBundlePath();
  // Has to come before the paths below are asked for, so that the pack is written and looked up
  // under the temporary directory.
  base::apple::SetOverrideFrameworkBundlePath(dir.GetPath());
  ASSERT_TRUE(
      base::CreateDirectory(ui::ResourceBundle::GetResourcesDirectory().Append("locales")));
  // The texts are UTF-8 bytes. The letter after each "\xA4" is not a hex digit, so the escape ends
  // there; a following "a" to "f" would be taken into it. The message numbers fit the pack's
  // 16-bit keys.
  const std::map<uint16_t, std::string> german = {
      {IDS_SAFEBROWSING_HEADING, "Gef\xC3\xA4hrliche Website"},
      {IDS_MALWARE_EXPLANATION_SUBRESOURCE, "Diese Seite auf $1 enth\xC3\xA4lt Inhalte von $2."},
  };
  ASSERT_TRUE(ui::DataPack::WritePack(ui::ResourceBundle::GetLocaleFilePath("de"), german));
  ASSERT_EQ("de", ui::ResourceBundle::InitSharedInstanceWithLocale(
                      "de", ui::ResourceBundle::LOAD_COMMON_RESOURCES));
  EXPECT_EQ("Gef\xC3\xA4hrliche Website", WarningPageText(IDS_SAFEBROWSING_HEADING));
  EXPECT_EQ("Diese Seite auf page.test enth\xC3\xA4lt Inhalte von bad.test.",
            WarningPageText(IDS_MALWARE_EXPLANATION_SUBRESOURCE, {"page.test", "bad.test"}));
  // This message is not among the two written to the pack, so the English text is expected
  // although a German bundle is loaded.
  EXPECT_EQ("Back to safety", WarningPageText(IDS_SAFEBROWSING_PRIMARY_BUTTON));
  // Removes the process-wide bundle, without which the other test's first assertion would fail if
  // it ran later in the same process.
  ui::ResourceBundle::CleanupSharedInstance();
  base::apple::SetOverrideFrameworkBundlePath(old_framework);
}

}  // namespace
}  // namespace talvex_safe_browsing
