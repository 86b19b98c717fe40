// After a crash, asks the user whether to turn usage and crash reporting
// on, with a checkbox to stop asking. Whichever way it closes, the choice
// of the checkbox is stored, and the platform's session-crashed bubble
// (restore the previous pages) follows in the last active window.
//
// Owned by its widget, which the browser window's widget keeps. Lives on
// the UI thread.
#ifndef BROWSER_UI_VIEWS_CRASH_REPORT_PERMISSION_ASK_DIALOG_VIEW_H_
#define BROWSER_UI_VIEWS_CRASH_REPORT_PERMISSION_ASK_DIALOG_VIEW_H_

#include "ui/views/window/dialog_delegate.h"

class Browser;

namespace views {
class Checkbox;
}

class CrashReportPermissionAskDialogView : public views::DialogDelegateView {
  METADATA_HEADER(CrashReportPermissionAskDialogView, views::DialogDelegateView)

 public:
  static constexpr int kIconSize = 24;
  static constexpr SkColor kDefaultIconColor = 0xFF495057;

  // Shows the dialog over `browser`'s window; false when the window has no
  // widget to show it over.
  static bool Show(Browser* browser);
  // The dialog open over `browser`'s window, or null.
  static CrashReportPermissionAskDialogView* GetOpenDialog(Browser* browser);

  explicit CrashReportPermissionAskDialogView(Browser* browser);
  ~CrashReportPermissionAskDialogView() override;

  views::Checkbox* dont_ask_again_checkbox() const { return dont_ask_again_checkbox_; }
  views::View* footnote() const { return footnote_; }

 private:
  void OnCrashReportDialogAccepted();
  void OnWindowClosing();
  static void OpenPrivacySettingsFromFootnote();

  views::Checkbox* dont_ask_again_checkbox_ = nullptr;
  views::View* footnote_ = nullptr;
};

// Where the platform shows its session-crashed bubble after a crash: asks
// for crash reporting first, unless the user said not to ask again, policy
// holds the reporting setting, or reporting is already on.
void ShowSessionCrashedBubbleOrCrashReportAsk(Browser* browser, bool skip_tab_checking);

#endif  // BROWSER_UI_VIEWS_CRASH_REPORT_PERMISSION_ASK_DIALOG_VIEW_H_
