// Asks before a window with several tabs closes: how many tabs will close,
// close or keep the window, and a don't-ask-again box whose state goes to
// "zelko.enable_window_closing_confirm" of the regular profile however the
// dialog closes. The answer goes to a one-shot callback (true: close).
//
// Lives on the UI thread; owned by its widget.
#ifndef BROWSER_UI_VIEWS_WINDOW_CLOSING_CONFIRM_DIALOG_VIEW_H_
#define BROWSER_UI_VIEWS_WINDOW_CLOSING_CONFIRM_DIALOG_VIEW_H_

#include "base/functional/callback.h"
#include "ui/views/controls/button/checkbox.h"
#include "ui/views/window/dialog_delegate.h"

class Browser;
class PrefService;
class StyledLabelWithLinks;

// The dialog's own box (the permission prompt has a class of the same
// name), kept apart in its own namespace.
namespace window_closing_confirm {

class DontAskAgainCheckbox : public views::Checkbox {
  METADATA_HEADER(DontAskAgainCheckbox, views::Checkbox)

 public:
  using views::Checkbox::Checkbox;
};

}  // namespace window_closing_confirm

class WindowClosingConfirmDialogView : public views::DialogDelegateView {
  METADATA_HEADER(WindowClosingConfirmDialogView, views::DialogDelegateView)

 public:
  // Shows the dialog over `browser`'s window; returns it (owned by its
  // widget, which the window keeps).
  static WindowClosingConfirmDialogView* Show(Browser* browser,
                                              base::OnceCallback<void(bool)> response_callback);

  WindowClosingConfirmDialogView(Browser* browser, base::OnceCallback<void(bool)> response_callback);
  ~WindowClosingConfirmDialogView() override;

  Browser* browser() const { return browser_; }
  window_closing_confirm::DontAskAgainCheckbox* dont_ask_again_checkbox() const {
    return dont_ask_again_checkbox_;
  }
  // The sentence with the bold tab count.
  StyledLabelWithLinks* message() const { return message_; }

 private:
  void OnWindowClosing();

  bool close_window_ = true;
  Browser* browser_;
  base::OnceCallback<void(bool)> response_callback_;
  PrefService* prefs_;
  StyledLabelWithLinks* message_ = nullptr;
  window_closing_confirm::DontAskAgainCheckbox* dont_ask_again_checkbox_ = nullptr;
};

#endif  // BROWSER_UI_VIEWS_WINDOW_CLOSING_CONFIRM_DIALOG_VIEW_H_
