// The platform's browser command ids: what menus, shortcuts and the command
// controller pass around. The product's own ids lie in 56000-57000.
#ifndef REDOZE_BROWSER_APP_DUREZEVI_COMMAND_IDS_H_
#define REDOZE_BROWSER_APP_DUREZEVI_COMMAND_IDS_H_

// Window and tab management.
inline constexpr int IDC_NEW_WINDOW = 34000;
// Being constexpr, the ids can serve as case labels; being inline, they can be included from many
// source files without duplicate definitions.
inline constexpr int IDC_NEW_INCOGNITO_WINDOW = 34001;
inline constexpr int IDC_CLOSE_WINDOW = 34012;
inline constexpr int IDC_NEW_TAB = 34014;
inline constexpr int IDC_CLOSE_TAB = 34015;
inline constexpr int IDC_SELECT_NEXT_TAB = 34016;
inline constexpr int IDC_SELECT_PREVIOUS_TAB = 34017;
// First of a run of eight consecutive ids, 34018 to 34025, of which only the two ends are named.
// The position is the id minus IDC_SELECT_TAB_0, so 34020 stands for position 2.
inline constexpr int IDC_SELECT_TAB_0 = 34018;
// End of the run, inclusive: a range check has to use <= here, or position 7 is missed.
inline constexpr int IDC_SELECT_TAB_7 = 34025;
// Takes the number right after the run, so the run cannot grow past eight without colliding with
// this id.
inline constexpr int IDC_SELECT_LAST_TAB = 34026;
inline constexpr int IDC_DUPLICATE_TAB = 34027;
inline constexpr int IDC_RESTORE_TAB = 34028;
inline constexpr int IDC_FULLSCREEN = 34030;
inline constexpr int IDC_EXIT = 34031;
inline constexpr int IDC_MOVE_TAB_NEXT = 34032;
inline constexpr int IDC_MOVE_TAB_PREVIOUS = 34033;
inline constexpr int IDC_NAME_WINDOW = 34049;
inline constexpr int IDC_WINDOW_PIN_TAB = 34054;

// Page.
inline constexpr int IDC_BOOKMARK_THIS_TAB = 35000;
inline constexpr int IDC_BOOKMARK_ALL_TABS = 35001;
inline constexpr int IDC_PRINT = 35003;
inline constexpr int IDC_SAVE_PAGE = 35004;
inline constexpr int IDC_SHOW_TRANSLATE = 35009;
inline constexpr int IDC_ROUTE_MEDIA = 35011;
inline constexpr int IDC_PROFILE_MENU_IN_APP_MENU = 35039;
inline constexpr int IDC_OPEN_GUEST_PROFILE = 35356;
inline constexpr int IDC_ADD_NEW_PROFILE = 35357;
inline constexpr int IDC_EDIT_MENU = 36004;
// The Edit menu's items.
inline constexpr int IDC_CUT = 50140;
// Has the same value as IDC_CONTENT_CONTEXT_COPY, so a handler cannot tell the two apart by id,
// and a switch that lists both does not compile.
inline constexpr int IDC_COPY = 50150;
// Cut, copy and paste (50140, 50150, 50160) lie between the lowest and highest page context menu
// ids below, 50100 and 50162. A range test for context menu commands would therefore catch them
// too, but not IDC_SELECT_ALL at 50180.
inline constexpr int IDC_PASTE = 50160;
inline constexpr int IDC_SELECT_ALL = 50180;
inline constexpr int IDC_FIND = 37000;
inline constexpr int IDC_SAVE_AND_SHARE_MENU = 37300;
inline constexpr int IDC_ZOOM_MENU = 38000;

// The page context menu.
inline constexpr int IDC_CONTENT_CONTEXT_OPENLINKNEWTAB = 50100;
inline constexpr int IDC_CONTENT_CONTEXT_COPYLINKLOCATION = 50104;
inline constexpr int IDC_CONTENT_CONTEXT_COPYIMAGELOCATION = 50121;
inline constexpr int IDC_CONTENT_CONTEXT_COPY = 50150;
// Unlike copy, the context menu's cut, paste and select-all have values different from their Edit
// menu counterparts, so a handler serving both menus has to accept both ids.
inline constexpr int IDC_CONTENT_CONTEXT_CUT = 50151;
inline constexpr int IDC_CONTENT_CONTEXT_PASTE = 50152;
inline constexpr int IDC_CONTENT_CONTEXT_SEARCHWEBFOR = 50154;
inline constexpr int IDC_CONTENT_CONTEXT_GOTOURL = 50155;
inline constexpr int IDC_CONTENT_CONTEXT_SELECTALL = 50156;
inline constexpr int IDC_CONTENT_CONTEXT_PASTE_AND_MATCH_STYLE = 50157;
inline constexpr int IDC_CONTENT_CONTEXT_INSPECTELEMENT = 50162;

// Browser pages and tools.
inline constexpr int IDC_CREATE_SHORTCUT = 40002;
inline constexpr int IDC_DEV_TOOLS = 40004;
inline constexpr int IDC_TASK_MANAGER = 40006;
inline constexpr int IDC_SHOW_BOOKMARK_BAR = 40009;
inline constexpr int IDC_SHOW_HISTORY = 40010;
inline constexpr int IDC_SHOW_BOOKMARK_MANAGER = 40011;
inline constexpr int IDC_SHOW_DOWNLOADS = 40012;
inline constexpr int IDC_CLEAR_BROWSING_DATA = 40013;
inline constexpr int IDC_IMPORT_SETTINGS = 40014;
inline constexpr int IDC_OPTIONS = 40015;
inline constexpr int IDC_SHOW_PASSWORD_MANAGER = 40017;
inline constexpr int IDC_ABOUT = 40018;
inline constexpr int IDC_HELP_PAGE_VIA_MENU = 40020;
inline constexpr int IDC_MANAGE_EXTENSIONS = 40022;
// Opens the relaunch dialog for a staged update.
inline constexpr int IDC_UPGRADE_DIALOG = 40024;
inline constexpr int IDC_BOOKMARKS_MENU = 40029;
// The numbers here do not follow the listing order: this id is one above IDC_RECENT_TABS_MENU.
// Look through the whole list, not just the neighbouring lines, before choosing a new number.
inline constexpr int IDC_RECENT_TABS_NO_DEVICE_TABS = 40240;
inline constexpr int IDC_RECENT_TABS_MENU = 40239;
inline constexpr int IDC_HELP_MENU = 40244;
inline constexpr int IDC_MORE_TOOLS_MENU = 40249;
inline constexpr int IDC_PERFORMANCE = 40266;
inline constexpr int IDC_EXTENSIONS_SUBMENU = 40267;
inline constexpr int IDC_EXTENSIONS_SUBMENU_MANAGE_EXTENSIONS = 40268;
inline constexpr int IDC_READING_LIST_MENU = 40270;
inline constexpr int IDC_READING_LIST_MENU_ADD_TAB = 40271;
inline constexpr int IDC_READING_LIST_MENU_SHOW_UI = 40272;

#endif  // REDOZE_BROWSER_APP_DUREZEVI_COMMAND_IDS_H_
