// Recommends restarting the browser to finish an update that has been
// downloaded: a title, a message, "Relaunch" and "Not now". Relaunching
// takes the platform's restart path; an embedder whose updater installs
// and relaunches by itself takes its place (BrowserView::
// CreateUpdateRecommendedDialog).
//
// Owned by its widget, which the window's widget keeps; UI thread.
#ifndef REDOZE_BROWSER_UI_VIEWS_UPDATE_RECOMMENDED_MESSAGE_BOX_H_
#define REDOZE_BROWSER_UI_VIEWS_UPDATE_RECOMMENDED_MESSAGE_BOX_H_

#include "ui/views/window/dialog_delegate.h"

// The dialog's texts in the locale pack.
inline constexpr int IDS_UPDATE_RECOMMENDED_TITLE = 20170;
inline constexpr int IDS_UPDATE_RECOMMENDED_RELAUNCH = 20171;
inline constexpr int IDS_UPDATE_RECOMMENDED_NOT_NOW = 20172;
inline constexpr int IDS_UPDATE_RECOMMENDED_MESSAGE = 20173;

class UpdateRecommendedMessageBox : public views::DialogDelegateView {
  METADATA_HEADER(UpdateRecommendedMessageBox, views::DialogDelegateView)

 public:
  static constexpr int kMessageWidth = 360;

  UpdateRecommendedMessageBox();
  ~UpdateRecommendedMessageBox() override;

 protected:
  // The accept button's restart (Accept runs it, then the dialog
  // closes); true when the restart was asked for.
  virtual bool AcceptRestart();
};

#endif  // REDOZE_BROWSER_UI_VIEWS_UPDATE_RECOMMENDED_MESSAGE_BOX_H_
