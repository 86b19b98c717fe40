// The Widevine prompt's "don't ask again" box. It only copies its state into
// the request; the request, when the user blocks it, stops the question for
// the profile.
#ifndef BROWSER_UI_VIEWS_PERMISSION_BUBBLE_DONT_ASK_AGAIN_CHECKBOX_H_
#define BROWSER_UI_VIEWS_PERMISSION_BUBBLE_DONT_ASK_AGAIN_CHECKBOX_H_

#include "ui/views/controls/button/checkbox.h"

namespace permissions {
class PermissionRequest;
}

class PermissionPromptBubbleBaseView;

class DontAskAgainCheckbox : public views::Checkbox {
  METADATA_HEADER(DontAskAgainCheckbox, views::Checkbox)

 public:
  // `request` stays alive while its prompt is shown.
  explicit DontAskAgainCheckbox(permissions::PermissionRequest* request);
  ~DontAskAgainCheckbox() override;

  // The explanation and the box, at the end of `bubble`'s contents.
  static void AddWidevineControls(PermissionPromptBubbleBaseView* bubble,
                                  permissions::PermissionRequest* request);
  // The width the explanation is laid out at for a bubble of `preferred`
  // width with `margins` of left and right together: the standard width
  // the bubble snaps to, less the margins.
  static int ExplanationWidth(int preferred, int margins);

 private:
  void ButtonPressed();

  permissions::PermissionRequest* request_;
};

#endif  // BROWSER_UI_VIEWS_PERMISSION_BUBBLE_DONT_ASK_AGAIN_CHECKBOX_H_
