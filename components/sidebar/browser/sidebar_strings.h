// The sidebar's texts by message id: the resource bundle's, or the English
// text where the process has no bundle (views built by tests).
#ifndef COMPONENTS_SIDEBAR_BROWSER_SIDEBAR_STRINGS_H_
#define COMPONENTS_SIDEBAR_BROWSER_SIDEBAR_STRINGS_H_

#include <string>

#include "framework/resources/locale_message_ids.h"

namespace sidebar {

inline constexpr int kSettingsSearchTermMessage = IDS_SIDEBAR_SETTINGS_SEARCH_TERM;
inline constexpr int kShowOptionsHeadingMessage = IDS_SIDEBAR_SHOW_OPTIONS_HEADING;
inline constexpr int kPositionHeadingMessage = IDS_SIDEBAR_POSITION_HEADING;
inline constexpr int kMoveToRightMessage = IDS_SIDEBAR_MOVE_TO_RIGHT;
inline constexpr int kMoveToLeftMessage = IDS_SIDEBAR_MOVE_TO_LEFT;
inline constexpr int kShowAlwaysMessage = IDS_SIDEBAR_SHOW_ALWAYS;
inline constexpr int kShowOnMouseOverMessage = IDS_SIDEBAR_SHOW_ON_MOUSE_OVER;
inline constexpr int kNeverShowMessage = IDS_SIDEBAR_NEVER_SHOW;
inline constexpr int kSettingsButtonMessage = IDS_SIDEBAR_SETTINGS_BUTTON;
inline constexpr int kAddItemButtonMessage = IDS_SIDEBAR_ADD_ITEM_BUTTON;
inline constexpr int kChatTitleMessage = IDS_SIDEBAR_CHAT_TITLE;
inline constexpr int kWalletTitleMessage = IDS_ZELKO_UI_WALLET_TITLE;
inline constexpr int kBookmarksTitleMessage = 20002;
inline constexpr int kReadingListTitleMessage = IDS_SIDEBAR_READING_LIST_TITLE;
inline constexpr int kPlaylistTitleMessage = IDS_SIDEBAR_PLAYLIST_TITLE;
inline constexpr int kAddBubbleHeadingMessage = IDS_SIDEBAR_ADD_BUBBLE_HEADING;
inline constexpr int kEditBubbleHeadingMessage = IDS_SIDEBAR_EDIT_BUBBLE_HEADING;
inline constexpr int kEditTitleCaptionMessage = IDS_SIDEBAR_EDIT_TITLE_CAPTION;
inline constexpr int kEditURLCaptionMessage = IDS_SIDEBAR_EDIT_URL_CAPTION;
inline constexpr int kEditTitleFieldMessage = IDS_SIDEBAR_EDIT_TITLE_FIELD;
inline constexpr int kEditURLFieldMessage = IDS_SIDEBAR_EDIT_URL_FIELD;
inline constexpr int kEditURLRefusedMessage = IDS_SIDEBAR_EDIT_URL_REFUSED;
inline constexpr int kItemEditMessage = IDS_SIDEBAR_ITEM_EDIT;
inline constexpr int kItemRemoveMessage = IDS_SIDEBAR_ITEM_REMOVE;
inline constexpr int kItemAddedTitleMessage = IDS_SIDEBAR_ITEM_ADDED_TITLE;
inline constexpr int kItemAddedDescriptionMessage = IDS_SIDEBAR_ITEM_ADDED_DESCRIPTION;
inline constexpr int kScrollUpMessage = IDS_SIDEBAR_SCROLL_UP;
inline constexpr int kScrollDownMessage = IDS_SIDEBAR_SCROLL_DOWN;

std::u16string SidebarString(int message_id);

}  // namespace sidebar

#endif  // COMPONENTS_SIDEBAR_BROWSER_SIDEBAR_STRINGS_H_
