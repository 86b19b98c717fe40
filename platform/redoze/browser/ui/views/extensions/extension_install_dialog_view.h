// The dialogs of a store install, over the window that asked: the question
// ("Add “Name”?", who made it, its version and description, "Add
// extension" / "Cancel") and, once added, the note that it was. Closing the
// question any other way than "Add extension" is a cancel.
//
// Owned by its widget (the window keeps it); UI thread.
#ifndef REDOZE_BROWSER_UI_VIEWS_EXTENSIONS_EXTENSION_INSTALL_DIALOG_VIEW_H_
#define REDOZE_BROWSER_UI_VIEWS_EXTENSIONS_EXTENSION_INSTALL_DIALOG_VIEW_H_

#include "redoze/browser/extensions/extension_install_prompt.h"
#include "ui/views/window/dialog_delegate.h"

namespace views {
class Label;
}

class ExtensionInstallDialogView : public views::DialogDelegateView {
  METADATA_HEADER(ExtensionInstallDialogView, views::DialogDelegateView)

 public:
  static constexpr char16_t kAcceptLabel[] = u"Add extension";
  static constexpr int kWidth = 360;
  static constexpr int kInset = 20;
  static constexpr int kSpacing = 8;

  // Installs the dialogs the install prompts show (the browser windows do
  // this once).
  static void InstallAsExtensionInstallPrompt();

  // The question, answering `done` once.
  ExtensionInstallDialogView(const ExtensionInstallPrompt::Item& item,
                             ExtensionInstallPrompt::DoneCallback done);
  // The note after the install (one "OK" button).
  explicit ExtensionInstallDialogView(const ExtensionInstallPrompt::Item& item);
  ~ExtensionInstallDialogView() override;

  bool is_installed_note() const { return installed_note_; }
  views::Label* details_label() const { return details_label_; }

  // views::View: the texts wrap at the dialog's width.
  int GetHeightForWidth(int width) const override;

 private:
  void Answer(ExtensionInstallPrompt::Result result);

  const bool installed_note_;
  ExtensionInstallPrompt::DoneCallback done_;
  views::Label* details_label_ = nullptr;
};

#endif  // REDOZE_BROWSER_UI_VIEWS_EXTENSIONS_EXTENSION_INSTALL_DIALOG_VIEW_H_
