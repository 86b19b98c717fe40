// Message identifiers of the titles of the platform's internal pages.
#ifndef REDOZE_BROWSER_UI_WEBUI_WEBUI_PAGE_TITLES_H_
#define REDOZE_BROWSER_UI_WEBUI_WEBUI_PAGE_TITLES_H_

inline constexpr int IDS_SETTINGS_TITLE = 20001;
inline constexpr int IDS_BOOKMARK_MANAGER_TITLE = 20002;
inline constexpr int IDS_HISTORY_TITLE = 20003;
inline constexpr int IDS_SIGNIN_TITLE = 20004;

#endif  // REDOZE_BROWSER_UI_WEBUI_WEBUI_PAGE_TITLES_H_
