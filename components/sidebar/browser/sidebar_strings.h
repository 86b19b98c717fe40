// The sidebar's texts by message id: the resource bundle's, or the English
// text where the process has no bundle (views built by tests).
#ifndef COMPONENTS_SIDEBAR_BROWSER_SIDEBAR_STRINGS_H_
#define COMPONENTS_SIDEBAR_BROWSER_SIDEBAR_STRINGS_H_

#include <string>

namespace sidebar {

inline constexpr int kSettingsSearchTermMessage = 55701;
inline constexpr int kShowOptionsHeadingMessage = 56295;
inline constexpr int kPositionHeadingMessage = 56296;
inline constexpr int kMoveToRightMessage = 56297;
inline constexpr int kMoveToLeftMessage = 56298;
inline constexpr int kShowAlwaysMessage = 56300;
inline constexpr int kShowOnMouseOverMessage = 56301;
inline constexpr int kNeverShowMessage = 56302;
inline constexpr int kSettingsButtonMessage = 56303;
inline constexpr int kAddItemButtonMessage = 56310;
inline constexpr int kChatTitleMessage = 56330;
inline constexpr int kWalletTitleMessage = 41602;
inline constexpr int kBookmarksTitleMessage = 20002;
inline constexpr int kReadingListTitleMessage = 56331;
inline constexpr int kPlaylistTitleMessage = 56332;
inline constexpr int kAddBubbleHeadingMessage = 56333;
inline constexpr int kEditBubbleHeadingMessage = 56334;
inline constexpr int kEditTitleCaptionMessage = 56335;
inline constexpr int kEditURLCaptionMessage = 56336;
inline constexpr int kEditTitleFieldMessage = 56337;
inline constexpr int kEditURLFieldMessage = 56338;
inline constexpr int kEditURLRefusedMessage = 56339;
inline constexpr int kItemEditMessage = 56340;
inline constexpr int kItemRemoveMessage = 56341;
inline constexpr int kItemAddedTitleMessage = 56342;
inline constexpr int kItemAddedDescriptionMessage = 56343;
inline constexpr int kScrollUpMessage = 56344;
inline constexpr int kScrollDownMessage = 56345;

std::u16string SidebarString(int message_id);

}  // namespace sidebar

#endif  // COMPONENTS_SIDEBAR_BROWSER_SIDEBAR_STRINGS_H_
