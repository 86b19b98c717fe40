// The message ids of the main menu's labels (the app menu, its bookmarks
// and history submenus); their texts are in the locale pack.
#ifndef REDOZE_BROWSER_UI_TOOLBAR_APP_MENU_STRINGS_H_
#define REDOZE_BROWSER_UI_TOOLBAR_APP_MENU_STRINGS_H_

// Labels are looked up by number, so each id must be unique and must match its text in the locale
// pack; changing a number here alone would show another text or none. The main menu's own labels
// run without a gap from 20100 to 20130.
inline constexpr int IDS_APP_MENU_NEW_TAB = 20100;
inline constexpr int IDS_APP_MENU_NEW_WINDOW = 20101;
inline constexpr int IDS_APP_MENU_NEW_INCOGNITO_WINDOW = 20102;
// The profile submenu's title, followed by the labels of its two rows.
inline constexpr int IDS_APP_MENU_PROFILE = 20103;
inline constexpr int IDS_APP_MENU_ADD_NEW_PROFILE = 20104;
inline constexpr int IDS_APP_MENU_OPEN_GUEST_WINDOW = 20105;
inline constexpr int IDS_APP_MENU_HISTORY = 20106;
inline constexpr int IDS_APP_MENU_DOWNLOADS = 20107;
inline constexpr int IDS_APP_MENU_BOOKMARKS_AND_LISTS = 20108;
inline constexpr int IDS_APP_MENU_EXTENSIONS = 20109;
inline constexpr int IDS_APP_MENU_MANAGE_EXTENSIONS = 20110;
inline constexpr int IDS_APP_MENU_PASSWORDS = 20111;
inline constexpr int IDS_APP_MENU_ZOOM = 20112;
inline constexpr int IDS_APP_MENU_PRINT = 20113;
inline constexpr int IDS_APP_MENU_TRANSLATE = 20114;
inline constexpr int IDS_APP_MENU_FIND = 20115;
// The title of the save and share submenu; the next three ids label its rows in the order they are
// added.
inline constexpr int IDS_APP_MENU_SAVE_AND_SHARE = 20116;
inline constexpr int IDS_APP_MENU_SAVE_PAGE = 20117;
inline constexpr int IDS_APP_MENU_CREATE_SHORTCUT = 20118;
inline constexpr int IDS_APP_MENU_CAST = 20119;
// Also a submenu title, with the labels of its four rows after it.
inline constexpr int IDS_APP_MENU_MORE_TOOLS = 20120;
inline constexpr int IDS_APP_MENU_NAME_WINDOW = 20121;
inline constexpr int IDS_APP_MENU_PERFORMANCE = 20122;
inline constexpr int IDS_APP_MENU_DEVELOPER_TOOLS = 20123;
inline constexpr int IDS_APP_MENU_TASK_MANAGER = 20124;
inline constexpr int IDS_APP_MENU_EDIT = 20125;
inline constexpr int IDS_APP_MENU_SETTINGS = 20126;
inline constexpr int IDS_APP_MENU_ABOUT = 20127;
inline constexpr int IDS_APP_MENU_EXIT = 20128;
inline constexpr int IDS_APP_MENU_HELP = 20129;
inline constexpr int IDS_APP_MENU_HELP_CENTER = 20130;

// The bookmarks labels start a run of their own at 20140, leaving 20131 to 20139 free for the main
// menu. Up to 20147 they follow the order in which BookmarkSubMenuModel adds its rows, with the
// reading list's title before its two entries.
inline constexpr int IDS_BOOKMARK_THIS_TAB = 20140;
inline constexpr int IDS_BOOKMARK_ALL_TABS = 20141;
inline constexpr int IDS_SHOW_BOOKMARK_BAR = 20142;
inline constexpr int IDS_BOOKMARK_MANAGER = 20143;
inline constexpr int IDS_IMPORT_SETTINGS = 20144;
inline constexpr int IDS_READING_LIST_MENU = 20145;
inline constexpr int IDS_READING_LIST_ADD_TAB = 20146;
inline constexpr int IDS_READING_LIST_SHOW_ALL = 20147;
// The bookmarks bar's own name, where a menu offers its modes.
inline constexpr int IDS_BOOKMARK_BAR_MENU = 20148;

// The history labels start at 20160, so 20149 to 20159 remain free for bookmarks.
inline constexpr int IDS_HISTORY_SHOW_HISTORY = 20160;
inline constexpr int IDS_HISTORY_CLEAR_BROWSING_DATA = 20161;
inline constexpr int IDS_HISTORY_RESTORE_WINDOW = 20162;
inline constexpr int IDS_HISTORY_NO_DEVICE_TABS = 20163;
// A closed window's row: its tab count (a plural pattern).
inline constexpr int IDS_HISTORY_WINDOW_TAB_COUNT = 20164;

#endif  // REDOZE_BROWSER_UI_TOOLBAR_APP_MENU_STRINGS_H_
