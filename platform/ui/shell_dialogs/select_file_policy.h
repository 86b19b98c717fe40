// Whether a file dialog may open for its caller (an administrator can turn
// file dialogs off).
#ifndef UI_SHELL_DIALOGS_SELECT_FILE_POLICY_H_
#define UI_SHELL_DIALOGS_SELECT_FILE_POLICY_H_

namespace ui {

class SelectFilePolicy {
 public:
  virtual ~SelectFilePolicy() = default;
  virtual bool CanOpenSelectFileDialog() = 0;
  // The dialog was refused; the caller may tell the user.
  virtual void SelectFileDenied() = 0;
};

}  // namespace ui

#endif  // UI_SHELL_DIALOGS_SELECT_FILE_POLICY_H_
