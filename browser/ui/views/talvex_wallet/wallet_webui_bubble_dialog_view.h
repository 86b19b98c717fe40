// The wallet panel's bubble: the platform's page bubble, whose page may
// also open files (an account's keystore file): its file input runs the
// desktop's file chooser, where the standard bubble picks nothing.
//
// Owned by its widget; UI thread.
#ifndef BROWSER_UI_VIEWS_TALVEX_WALLET_WALLET_WEBUI_BUBBLE_DIALOG_VIEW_H_
#define BROWSER_UI_VIEWS_TALVEX_WALLET_WALLET_WEBUI_BUBBLE_DIALOG_VIEW_H_

#include "redoze/browser/ui/views/bubble/webui_bubble_dialog_view.h"

class WalletWebUIBubbleDialogView : public WebUIBubbleDialogView {
  METADATA_HEADER(WalletWebUIBubbleDialogView, WebUIBubbleDialogView)

 public:
  using WebUIBubbleDialogView::WebUIBubbleDialogView;
  ~WalletWebUIBubbleDialogView() override;

  // WebUIContentsWrapper::Host:
  void RunFileChooser(content::RenderFrameHost* render_frame_host,
                      scoped_refptr<content::FileSelectListener> listener,
                      const content::mojom::FileChooserParams& params) override;
};

#endif  // BROWSER_UI_VIEWS_TALVEX_WALLET_WALLET_WEBUI_BUBBLE_DIALOG_VIEW_H_
