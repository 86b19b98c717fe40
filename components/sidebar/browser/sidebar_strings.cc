#include "components/sidebar/browser/sidebar_strings.h"

#include "base/strings/utf_string_conversions.h"
#include "ui/base/resource/resource_bundle.h"

namespace sidebar {

namespace {

const char* EnglishText(int message_id) {
  static constexpr struct {
    int id;
    const char* text;
  } kTexts[] = {
      {kSettingsSearchTermMessage, "sidebar"},
      {kShowOptionsHeadingMessage, "Show sidebar"},
      {kPositionHeadingMessage, "Sidebar position"},
      {kMoveToRightMessage, "Move sidebar to right"},
      {kMoveToLeftMessage, "Move sidebar to left"},
      {kShowAlwaysMessage, "Always"},
      {kShowOnMouseOverMessage, "On mouse over"},
      {kNeverShowMessage, "Never"},
      {kSettingsButtonMessage, "Sidebar settings"},
      {kAddItemButtonMessage, "Add item to sidebar"},
      {kChatTitleMessage, "Talvex Talk"},
      {kWalletTitleMessage, "Wallet"},
      {kBookmarksTitleMessage, "Bookmarks"},
      {kReadingListTitleMessage, "Reading list"},
      {kPlaylistTitleMessage, "Playlist"},
      {kAddBubbleHeadingMessage, "Add to sidebar"},
      {kEditBubbleHeadingMessage, "Edit sidebar item"},
      {kEditTitleCaptionMessage, "Title"},
      {kEditURLCaptionMessage, "URL"},
      {kEditTitleFieldMessage, "Sidebar item title"},
      {kEditURLFieldMessage, "Sidebar item URL"},
      {kEditURLRefusedMessage, "Only web pages can be added to the sidebar"},
      {kItemEditMessage, "Edit"},
      {kItemRemoveMessage, "Remove"},
      {kItemAddedTitleMessage, "Added to sidebar"},
      {kItemAddedDescriptionMessage, "Open it from the sidebar at any time"},
      {kScrollUpMessage, "Scroll up"},
      {kScrollDownMessage, "Scroll down"},
  };
  for (const auto& entry : kTexts) {
    if (entry.id == message_id) {
      return entry.text;
    }
  }
  return "";
}

}  // namespace

std::u16string SidebarString(int message_id) {
  if (ui::ResourceBundle::HasSharedInstance()) {
    std::u16string text = ui::ResourceBundle::GetSharedInstance().GetLocalizedString(message_id);
    if (!text.empty()) {
      return text;
    }
  }
  return base::UTF8ToUTF16(EnglishText(message_id));
}

}  // namespace sidebar
