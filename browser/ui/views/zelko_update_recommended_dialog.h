// The window's update dialog on the product: its restart installs the
// downloaded update through the updater glue, which relaunches the browser
// by itself, instead of the platform's restart.
//
// Owned by its widget; UI thread.
#ifndef BROWSER_UI_VIEWS_ZELKO_UPDATE_RECOMMENDED_DIALOG_H_
#define BROWSER_UI_VIEWS_ZELKO_UPDATE_RECOMMENDED_DIALOG_H_

#include "redoze/browser/ui/views/update_recommended_message_box.h"

class ZelkoUpdateRecommendedDialog : public UpdateRecommendedMessageBox {
  METADATA_HEADER(ZelkoUpdateRecommendedDialog, UpdateRecommendedMessageBox)

 public:
  ZelkoUpdateRecommendedDialog();
  ~ZelkoUpdateRecommendedDialog() override;

 protected:
  // UpdateRecommendedMessageBox:
  bool AcceptRestart() override;
};

#endif  // BROWSER_UI_VIEWS_ZELKO_UPDATE_RECOMMENDED_DIALOG_H_
