// Message identifiers of the About page's texts (the locale pack holds
// them).
#ifndef REDOZE_BROWSER_UI_WEBUI_HELP_HELP_STRINGS_H_
#define REDOZE_BROWSER_UI_WEBUI_HELP_HELP_STRINGS_H_

inline constexpr int IDS_ABOUT_TITLE = 20030;
inline constexpr int IDS_ABOUT_PRODUCT_NAME = 20031;
// "Version $1".
inline constexpr int IDS_ABOUT_VERSION = 20032;
inline constexpr int IDS_UPGRADE_CHECK_STARTED = 20033;
inline constexpr int IDS_UPGRADE_UPDATING = 20034;
inline constexpr int IDS_UPGRADE_SUCCESSFUL_RELAUNCH = 20035;
inline constexpr int IDS_UPGRADE_UP_TO_DATE = 20036;
inline constexpr int IDS_UPGRADE_DISABLED = 20037;
inline constexpr int IDS_UPGRADE_DISABLED_BY_ADMIN = 20038;
// Shown over the updater's message when it gave one.
inline constexpr int IDS_UPGRADE_ERROR = 20039;

#endif  // REDOZE_BROWSER_UI_WEBUI_HELP_HELP_STRINGS_H_
