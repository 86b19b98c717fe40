#include "redoze/browser/ui/views/update_recommended_message_box.h"

#include "base/functional/bind.h"
#include "redoze/browser/lifetime/application_lifetime.h"
#include "ui/views/controls/label.h"
#include "ui/views/layout/box_layout.h"

UpdateRecommendedMessageBox::UpdateRecommendedMessageBox() {
  SetTitle(u"Relaunch to update");
  SetButtonLabel(kOk, u"Relaunch");
  SetButtonLabel(kCancel, u"Not now");
  SetLayoutManager(std::make_unique<views::BoxLayout>(views::BoxLayout::Orientation::kVertical,
                                                      gfx::Insets::VH(12, 20)));
  auto* message = AddChildView(std::make_unique<views::Label>(
      u"A new version has been downloaded. Relaunch to finish updating; your tabs reopen."));
  message->SetMultiLine(true);
  message->SetMaximumWidth(kMessageWidth);
  SetAcceptCallback(base::BindOnce(
      [](UpdateRecommendedMessageBox* box) { box->AcceptRestart(); }, base::Unretained(this)));
}

UpdateRecommendedMessageBox::~UpdateRecommendedMessageBox() = default;

bool UpdateRecommendedMessageBox::AcceptRestart() {
  durezevi::AttemptRestart();
  return true;
}

BEGIN_METADATA(UpdateRecommendedMessageBox, "redoze/browser/ui/views/update_recommended_message_box")
