/*
 * Fills the dialog with its texts and ties the accept button to the browser's restart, by way of a
 * virtual method so that a subclass can relaunch differently.
 */
#include "redoze/browser/ui/views/update_recommended_message_box.h"

#include "base/functional/bind.h"
#include "redoze/browser/lifetime/application_lifetime.h"
#include "ui/base/l10n/l10n_util.h"
#include "ui/views/controls/label.h"
#include "ui/views/layout/box_layout.h"

UpdateRecommendedMessageBox::UpdateRecommendedMessageBox() {
  SetTitle(l10n_util::GetStringUTF16(IDS_UPDATE_RECOMMENDED_TITLE));
  SetButtonLabel(kOk, l10n_util::GetStringUTF16(IDS_UPDATE_RECOMMENDED_RELAUNCH));
  SetButtonLabel(kCancel, l10n_util::GetStringUTF16(IDS_UPDATE_RECOMMENDED_NOT_NOW));
  SetLayoutManager(std::make_unique<views::BoxLayout>(views::BoxLayout::Orientation::kVertical,
                                                      gfx::Insets::VH(12, 20)));
  auto* message = AddChildView(
      std::make_unique<views::Label>(l10n_util::GetStringUTF16(IDS_UPDATE_RECOMMENDED_MESSAGE)));
  message->SetMultiLine(true);
  message->SetMaximumWidth(kMessageWidth);
  // The call is virtual and happens at the press, so a subclass's AcceptRestart runs although the
  // callback is bound in this constructor. The lambda drops the bool result, which the callback
  // has no use for.
  SetAcceptCallback(base::BindOnce(
      [](UpdateRecommendedMessageBox* box) { box->AcceptRestart(); }, base::Unretained(this)));
}

UpdateRecommendedMessageBox::~UpdateRecommendedMessageBox() = default;

// True says only that the restart was requested, not that it has happened.
bool UpdateRecommendedMessageBox::AcceptRestart() {
  durezevi::AttemptRestart();
  return true;
}

BEGIN_METADATA(UpdateRecommendedMessageBox, "redoze/browser/ui/views/update_recommended_message_box")
