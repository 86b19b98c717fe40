/*
 * Puts an explanation and a checkbox at the end of a permission bubble. AddWidevineControls builds
 * both, limiting the explanation's width through ExplanationWidth. Each press of the box hands its
 * current state to the request, so unticking it takes the choice back.
 */
#include "browser/ui/views/permission_bubble/dont_ask_again_checkbox.h"

#include "base/functional/bind.h"
#include "components/permissions/permission_messages.h"
#include "components/permissions/permission_request.h"
#include "redoze/browser/ui/views/permissions/permission_prompt_bubble_base_view.h"
#include "ui/views/controls/label.h"

DontAskAgainCheckbox::DontAskAgainCheckbox(permissions::PermissionRequest* request)
    : views::Checkbox(
          permissions::GetPermissionMessage(permissions::IDS_WIDEVINE_DONT_ASK_AGAIN_CHECKBOX),
          base::BindRepeating(&DontAskAgainCheckbox::ButtonPressed, base::Unretained(this))),
      request_(request) {}

DontAskAgainCheckbox::~DontAskAgainCheckbox() = default;

void DontAskAgainCheckbox::ButtonPressed() {
  request_->set_dont_ask_again(GetChecked());
}

// static
int DontAskAgainCheckbox::ExplanationWidth(int preferred, int margins) {
  // A width equal to a step stays there and one between steps goes up to the next: 320 gives 320,
  // 330 gives 448. Past 512 it rounds up to a multiple of 16, so 513 gives 528. With margins of
  // 40, 330 ends as 448 - 40 = 408.
  int snapped = preferred;
  if (preferred <= 320) {
    snapped = 320;
  } else if (preferred <= 448) {
    snapped = 448;
  } else if (preferred <= 512) {
    snapped = 512;
  } else {
    snapped = (preferred + 15) / 16 * 16;
  }
  return snapped - margins;
}

// static
void DontAskAgainCheckbox::AddWidevineControls(PermissionPromptBubbleBaseView* bubble,
                                               permissions::PermissionRequest* request) {
  // 1. The explanation, laid out at the width the bubble will have.
  auto label = std::make_unique<views::Label>(
      permissions::GetPermissionMessage(permissions::IDS_WIDEVINE_PERMISSIONS_BUBBLE_EXPLANATION));
  label->SetEnabledColorId(ui::kColorLabelForegroundSecondary);
  label->SetMultiLine(true);
  label->SetHorizontalAlignment(gfx::Canvas::TEXT_ALIGN_LEFT);
  // Measured before the label joins the bubble, so the long text cannot widen its own limit.
  label->SetMaximumWidth(ExplanationWidth(bubble->GetPreferredSize().width(),
                                          bubble->margins().left() + bubble->margins().right()));
  bubble->AddChildView(std::move(label));
  // 2.
  bubble->AddChildView(std::make_unique<DontAskAgainCheckbox>(request));
}

BEGIN_METADATA(DontAskAgainCheckbox, "browser/ui/views/permission_bubble/dont_ask_again_checkbox")
