/*
 * Passes the page's file input on to FileSelectHelper.
 */
#include "browser/ui/views/talvex_wallet/wallet_webui_bubble_dialog_view.h"

#include <utility>

#include "redoze/browser/file_select_helper.h"

WalletWebUIBubbleDialogView::~WalletWebUIBubbleDialogView() = default;

void WalletWebUIBubbleDialogView::RunFileChooser(
    content::RenderFrameHost* render_frame_host,
    scoped_refptr<content::FileSelectListener> listener,
    const content::mojom::FileChooserParams& params) {
  // The listener's reference moves to the helper; this view keeps none and takes no part in the
  // outcome.
  FileSelectHelper::RunFileChooser(render_frame_host, std::move(listener), params);
}

BEGIN_METADATA(WalletWebUIBubbleDialogView,
               "browser/ui/views/talvex_wallet/wallet_webui_bubble_dialog_view")
