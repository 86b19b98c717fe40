// Where a navigation or command opens its page.
#ifndef UI_BASE_WINDOW_OPEN_DISPOSITION_H_
#define UI_BASE_WINDOW_OPEN_DISPOSITION_H_

enum class WindowOpenDisposition {
  UNKNOWN,
  CURRENT_TAB,
  SINGLETON_TAB,
  NEW_FOREGROUND_TAB,
  NEW_BACKGROUND_TAB,
  NEW_POPUP,
  NEW_WINDOW,
  OFF_THE_RECORD,
  // The tab that already shows the page, else the current tab.
  SWITCH_TO_TAB,
};

#endif  // UI_BASE_WINDOW_OPEN_DISPOSITION_H_
