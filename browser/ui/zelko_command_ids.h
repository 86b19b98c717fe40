// The product's command ids: 56000 to 57000 inclusive. Menus, shortcuts,
// the command palette and the command controller share them with the
// platform's ids.
#ifndef BROWSER_UI_ZELKO_COMMAND_IDS_H_
#define BROWSER_UI_ZELKO_COMMAND_IDS_H_

// This is the lower bound used by IsZelkoCommandId and also the value of the first command below,
// so moving it past 56000 would drop that command from the product's range.
inline constexpr int kZelkoCommandIdFirst = 56000;
// The upper bound is itself a product id, which is why the size computed below adds one: 57000 -
// 56000 + 1 = 1001. The highest id assigned below is 56350, so new commands fit without moving it.
inline constexpr int kZelkoCommandIdLast = 57000;

// Whether `id` is one of the product's: (id - 56000), taken as an unsigned
// 32-bit number, is below 1001 (so negative ids are not).
constexpr bool IsZelkoCommandId(int id) {
  // Both operands are cast before the subtraction, so an id below the range wraps to a huge value
  // instead of going negative, and one comparison covers both ends. For 55999 the difference is
  // 4294967295 and the test fails; 57000 gives 1000 and passes; 57001 gives 1001 and fails. A
  // signed subtraction could overflow for ids near the minimum int.
  return static_cast<unsigned>(id) - static_cast<unsigned>(kZelkoCommandIdFirst) <
         static_cast<unsigned>(kZelkoCommandIdLast - kZelkoCommandIdFirst + 1);
}

// Values are written out one by one and have gaps (56001 and 56004, for example), so adding a
// constant never shifts another. The compiler accepts two constants with the same value, so check
// that a number is not taken before using it.
inline constexpr int IDC_SHOW_ZELKO_REWARDS = 56000;
inline constexpr int IDC_NEW_TOR_CONNECTION_FOR_SITE = 56002;
inline constexpr int IDC_NEW_OFFTHERECORD_WINDOW_TOR = 56003;
inline constexpr int IDC_SHOW_ZELKO_SYNC = 56005;
inline constexpr int IDC_SHOW_ZELKO_WALLET = 56006;
inline constexpr int IDC_SHOW_ZELKO_WEBCOMPAT_REPORTER = 56009;
inline constexpr int IDC_SHOW_ZELKO_VPN_PANEL = 56010;
// The sidebar options are not contiguous: 56014 is skipped between the mouseover and never
// options, so a loop over the range would meet an id with no constant here. The position and
// visibility toggles sit apart, at 56042 and 56044.
inline constexpr int IDC_SIDEBAR_SHOW_OPTION_MENU = 56011;
inline constexpr int IDC_SIDEBAR_SHOW_OPTION_ALWAYS = 56012;
inline constexpr int IDC_SIDEBAR_SHOW_OPTION_MOUSEOVER = 56013;
inline constexpr int IDC_SIDEBAR_SHOW_OPTION_NEVER = 56015;
// The page context menu's IPFS imports.
inline constexpr int IDC_CONTENT_CONTEXT_IMPORT_IPFS = 56016;
// The seven page import ids run without a gap from 56016 to 56022; the app menu's IPFS ids start
// right after them.
inline constexpr int IDC_CONTENT_CONTEXT_IMPORT_LINK_IPFS = 56017;
inline constexpr int IDC_CONTENT_CONTEXT_IMPORT_IPFS_PAGE = 56018;
inline constexpr int IDC_CONTENT_CONTEXT_IMPORT_IMAGE_IPFS = 56019;
inline constexpr int IDC_CONTENT_CONTEXT_IMPORT_AUDIO_IPFS = 56020;
inline constexpr int IDC_CONTENT_CONTEXT_IMPORT_VIDEO_IPFS = 56021;
inline constexpr int IDC_CONTENT_CONTEXT_IMPORT_SELECTED_TEXT_IPFS = 56022;
// The app menu's IPFS ids come in two blocks, 56023 to 56025 and 56035 to 56038. A range test
// across both would also catch the wallet panel, VPN and playlist ids between them.
inline constexpr int IDC_APP_MENU_IPFS = 56023;
inline constexpr int IDC_APP_MENU_IPFS_PUBLISH_LOCAL_FILE = 56024;
inline constexpr int IDC_APP_MENU_IPFS_PUBLISH_LOCAL_FOLDER = 56025;
inline constexpr int IDC_SHOW_ZELKO_WALLET_PANEL = 56026;
inline constexpr int IDC_CLOSE_ZELKO_WALLET_PANEL = 56027;
// The VPN ids from here to 56033 are contiguous, but the one that shows the VPN panel is 56010,
// outside this block.
inline constexpr int IDC_ZELKO_VPN_MENU = 56028;
inline constexpr int IDC_TOGGLE_ZELKO_VPN_TOOLBAR_BUTTON = 56029;
inline constexpr int IDC_SEND_ZELKO_VPN_FEEDBACK = 56030;
inline constexpr int IDC_ABOUT_ZELKO_VPN = 56031;
inline constexpr int IDC_MANAGE_ZELKO_VPN_PLAN = 56032;
inline constexpr int IDC_TOGGLE_ZELKO_VPN = 56033;
inline constexpr int IDC_SHOW_PLAYLIST_BUBBLE = 56034;
inline constexpr int IDC_APP_MENU_IPFS_IMPORT_LOCAL_FILE = 56035;
inline constexpr int IDC_APP_MENU_IPFS_IMPORT_LOCAL_FOLDER = 56036;
inline constexpr int IDC_APP_MENU_IPFS_OPEN_FILES = 56037;
inline constexpr int IDC_APP_MENU_IPFS_SHARE_LOCAL_FILE = 56038;
inline constexpr int IDC_CONTENT_CONTEXT_FORCE_PASTE = 56039;
inline constexpr int IDC_COPY_CLEAN_LINK = 56040;
inline constexpr int IDC_TOGGLE_TAB_MUTE = 56041;
inline constexpr int IDC_SIDEBAR_TOGGLE_POSITION = 56042;
inline constexpr int IDC_CONTENT_CONTEXT_COPY_TEXT_FROM_IMAGE = 56043;
inline constexpr int IDC_TOGGLE_SIDEBAR = 56044;
inline constexpr int IDC_TOGGLE_VERTICAL_TABS = 56045;
inline constexpr int IDC_TOGGLE_VERTICAL_TABS_WINDOW_TITLE = 56046;
inline constexpr int IDC_CONFIGURE_ZELKO_NEWS = 56047;
inline constexpr int IDC_CONFIGURE_SHORTCUTS = 56048;
// 56049 is skipped, and the next constant after this one starts the separate block at 56100.
inline constexpr int IDC_SHOW_ZELKO_TALK = 56050;
// The IPNS key items of the IPFS share submenus.
inline constexpr int IDC_ZELKO_COMMANDS_IPNS_KEYS_START = 56100;
// The block spans 56100 to 56199, which is 100 ids. It cannot grow upwards, because 56200 is
// already the bookmark bar submenu.
inline constexpr int IDC_ZELKO_COMMANDS_IPNS_KEYS_LAST = 56199;
inline constexpr int IDC_ZELKO_BOOKMARK_BAR_SUBMENU = 56200;
inline constexpr int IDC_ZELKO_BOOKMARK_BAR_ALWAYS = 56201;
inline constexpr int IDC_ZELKO_BOOKMARK_BAR_NTP = 56202;
inline constexpr int IDC_ZELKO_BOOKMARK_BAR_NEVER = 56203;
inline constexpr int IDC_TOGGLE_SHIELDS = 56204;
inline constexpr int IDC_TOGGLE_JAVASCRIPT = 56205;
inline constexpr int IDC_SHOW_SHIELDS_PANEL = 56206;
inline constexpr int IDC_GROUP_TABS_ON_CURRENT_ORIGIN = 56207;
inline constexpr int IDC_MOVE_GROUP_TO_NEW_WINDOW = 56208;
inline constexpr int IDC_CLOSE_DUPLICATE_TABS = 56209;
inline constexpr int IDC_WINDOW_CLOSE_TABS_TO_LEFT = 56210;
inline constexpr int IDC_WINDOW_CLOSE_UNPINNED_TABS = 56211;
inline constexpr int IDC_WINDOW_ADD_ALL_TABS_TO_NEW_GROUP = 56212;
inline constexpr int IDC_TOGGLE_VERTICAL_TABS_EXPANDED = 56215;
inline constexpr int IDC_WINDOW_MUTE_ALL_TABS = 56220;
inline constexpr int IDC_WINDOW_MUTE_OTHER_TABS = 56221;
inline constexpr int IDC_WINDOW_UNMUTE_ALL_TABS = 56222;
inline constexpr int IDC_SCROLL_TAB_TO_TOP = 56223;
inline constexpr int IDC_SCROLL_TAB_TO_BOTTOM = 56224;
inline constexpr int IDC_SEND_TAB_TO_SELF = 56225;
inline constexpr int IDC_TOGGLE_ALL_BOOKMARKS_BUTTON_VISIBILITY = 56300;
inline constexpr int IDC_COMMANDER = 56301;
inline constexpr int IDC_WINDOW_GROUP_UNGROUPED_TABS = 56302;
inline constexpr int IDC_WINDOW_UNGROUP_GROUP = 56303;
inline constexpr int IDC_WINDOW_REMOVE_TAB_FROM_GROUP = 56304;
inline constexpr int IDC_WINDOW_UNGROUP_ALL_TABS = 56305;
// This constant is out of numeric order: 56308 stands before 56306 and 56307. Look at the
// neighbours, not just the line above, when picking a number here.
inline constexpr int IDC_WINDOW_TOGGLE_GROUP_EXPANDED = 56308;
inline constexpr int IDC_WINDOW_NAME_GROUP = 56306;
inline constexpr int IDC_WINDOW_NEW_TAB_IN_GROUP = 56307;
inline constexpr int IDC_WINDOW_CLOSE_UNGROUPED_TABS = 56309;
inline constexpr int IDC_WINDOW_CLOSE_TABS_NOT_IN_CURRENT_GROUP = 56310;
inline constexpr int IDC_WINDOW_CLOSE_GROUP = 56311;
inline constexpr int IDC_WINDOW_BRING_ALL_TABS = 56320;
inline constexpr int IDC_NEW_SPLIT_VIEW = 56325;
inline constexpr int IDC_TILE_TABS = 56326;
inline constexpr int IDC_BREAK_TILE = 56327;
// This is the largest id in use.
inline constexpr int IDC_TOGGLE_AI_CHAT = 56350;

#endif  // BROWSER_UI_ZELKO_COMMAND_IDS_H_
