// The lifetime row of a permission prompt: a label and a drop-down list of
// the lifetimes a decision may have (see permission_lifetime_options.h).
// The choice is not kept here: once when the list is made and at every
// change, the chosen lifetime is written into each request of the prompt,
// so that the decision the user then makes carries it.
//
// Owned by the row, which the bubble's contents own; UI thread.
#ifndef BROWSER_UI_VIEWS_PERMISSION_BUBBLE_PERMISSION_LIFETIME_COMBOBOX_H_
#define BROWSER_UI_VIEWS_PERMISSION_BUBBLE_PERMISSION_LIFETIME_COMBOBOX_H_

#include <vector>

#include "components/permissions/permission_lifetime_options.h"
#include "components/permissions/permission_prompt.h"
#include "ui/base/models/combobox_model.h"
#include "ui/views/controls/combobox/combobox.h"

class PermissionPromptBubbleBaseView;

class PermissionLifetimeCombobox : public views::Combobox, public ui::ComboboxModel {
  METADATA_HEADER(PermissionLifetimeCombobox, views::Combobox)

 public:
  // `bubble` and `delegate` must outlive the combobox (the bubble closes
  // before its prompt's delegate goes).
  PermissionLifetimeCombobox(PermissionPromptBubbleBaseView* bubble,
                             permissions::PermissionPrompt::Delegate* delegate);
  ~PermissionLifetimeCombobox() override;

  // Builds the row (label, then this combobox taking the rest of the
  // width) at the end of `bubble`'s contents and returns it.
  static views::View* AddLifetimeRow(PermissionPromptBubbleBaseView* bubble,
                                     permissions::PermissionPrompt::Delegate* delegate);

  const std::vector<permissions::PermissionLifetimeOption>& options() const { return options_; }

  // ui::ComboboxModel:
  size_t GetItemCount() const override;
  std::u16string GetItemAt(size_t index) const override;

 private:
  void OnItemChange();

  PermissionPromptBubbleBaseView* bubble_;
  permissions::PermissionPrompt::Delegate* delegate_;
  std::vector<permissions::PermissionLifetimeOption> options_;
};

#endif  // BROWSER_UI_VIEWS_PERMISSION_BUBBLE_PERMISSION_LIFETIME_COMBOBOX_H_
