// The first-run dialog's offer to pin the browser's shortcut. On this
// platform the first-run dialog is the system's own, so nothing shows the
// checkbox; the class keeps its place in the views class tree.
#ifndef BROWSER_UI_VIEWS_ZELKO_FIRST_RUN_DIALOG_H_
#define BROWSER_UI_VIEWS_ZELKO_FIRST_RUN_DIALOG_H_

#include "ui/views/controls/button/checkbox.h"

class PinShortcutCheckbox : public views::Checkbox {
  METADATA_HEADER(PinShortcutCheckbox, views::Checkbox)

 public:
  using views::Checkbox::Checkbox;
};

#endif  // BROWSER_UI_VIEWS_ZELKO_FIRST_RUN_DIALOG_H_
