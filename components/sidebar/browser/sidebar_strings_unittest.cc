// The sidebar's texts come from the locale pack the browser ships: every
// message id the sidebar shows is in the pack's listing, the pack's text
// wins over the built-in English, and another language's pack is used as
// it stands.
#include "components/sidebar/browser/sidebar_strings.h"

#include <charconv>
#include <map>
#include <sstream>
#include <string>

#include "base/apple/bundle_locations.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/test_data_util.h"
#include "gtest/gtest.h"
#include "ui/base/resource/data_pack.h"
#include "ui/base/resource/resource_bundle.h"

namespace sidebar {
namespace {

constexpr int kMessages[] = {
    kSettingsSearchTermMessage, kShowOptionsHeadingMessage,  kPositionHeadingMessage,
    kMoveToRightMessage,        kMoveToLeftMessage,          kShowAlwaysMessage,
    kShowOnMouseOverMessage,    kNeverShowMessage,           kSettingsButtonMessage,
    kAddItemButtonMessage,      kChatTitleMessage,           kWalletTitleMessage,
    kBookmarksTitleMessage,     kReadingListTitleMessage,    kPlaylistTitleMessage,
    kAddBubbleHeadingMessage,   kEditBubbleHeadingMessage,   kEditTitleCaptionMessage,
    kEditURLCaptionMessage,     kEditTitleFieldMessage,      kEditURLFieldMessage,
    kEditURLRefusedMessage,     kItemEditMessage,            kItemRemoveMessage,
    kItemAddedTitleMessage,     kItemAddedDescriptionMessage, kScrollUpMessage,
    kScrollDownMessage,
};

// The shipped listing of the English locale pack: "<id> <text>" lines.
std::map<uint16_t, std::string> ShippedEnglishListing() {
  std::string text;
  const base::FilePath path = base::FilePath(base::test::SourceRoot())
                                  .Append("framework/resources/en-US.txt");
  EXPECT_TRUE(base::ReadFileToString(path, &text)) << path.value();
  std::map<uint16_t, std::string> resources;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') {
      continue;
    }
    const size_t space = line.find(' ');
    uint16_t id = 0;
    if (space == std::string::npos ||
        std::from_chars(line.data(), line.data() + space, id).ec != std::errc()) {
      ADD_FAILURE() << "not a listing line: " << line;
      continue;
    }
    EXPECT_TRUE(resources.emplace(id, line.substr(space + 1)).second) << "id twice: " << id;
  }
  return resources;
}

class SidebarStringsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    old_framework_ = base::apple::FrameworkBundlePath();
    base::apple::SetOverrideFrameworkBundlePath(dir_.GetPath());
    ASSERT_TRUE(base::CreateDirectory(ui::ResourceBundle::GetResourcesDirectory().Append("locales")));
  }
  void TearDown() override {
    ui::ResourceBundle::CleanupSharedInstance();
    base::apple::SetOverrideFrameworkBundlePath(old_framework_);
  }

  base::ScopedTempDir dir_;
  base::FilePath old_framework_;
};

TEST_F(SidebarStringsTest, EveryTextIsInTheLocalePackAndThePackWins) {
  const std::map<uint16_t, std::string> english = ShippedEnglishListing();
  // Without a bundle the built-in English is used; it says what the pack
  // says.
  for (int id : kMessages) {
    SCOPED_TRACE(id);
    const auto line = english.find(static_cast<uint16_t>(id));
    ASSERT_NE(line, english.end()) << "missing from the English locale pack";
    EXPECT_EQ(SidebarString(id), base::UTF8ToUTF16(line->second));
  }

  // A German pack is used where it has the text, English where it has not.
  ASSERT_TRUE(ui::DataPack::WritePack(ui::ResourceBundle::GetLocaleFilePath("de"),
                                      {{kReadingListTitleMessage, "Leseliste"},
                                       {kScrollUpMessage, "Nach oben bl\xC3\xA4ttern"}}));
  ASSERT_EQ(ui::ResourceBundle::InitSharedInstanceWithLocale(
                "de", ui::ResourceBundle::LOAD_COMMON_RESOURCES),
            "de");
  EXPECT_EQ(SidebarString(kReadingListTitleMessage), u"Leseliste");
  EXPECT_EQ(SidebarString(kScrollUpMessage), u"Nach oben bl\u00e4ttern");
  EXPECT_EQ(SidebarString(kScrollDownMessage), u"Scroll down");
  EXPECT_EQ(SidebarString(1), u"") << "an id the sidebar does not have";
}

}  // namespace
}  // namespace sidebar
