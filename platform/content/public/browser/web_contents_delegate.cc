/*
 * Supplies the answers a tab gets from a delegate that overrides nothing: the new tab is dropped,
 * no page menu or picture-in-picture window appears, and a request for files is cancelled. Leaving
 * full screen is the one default that acts on the tab, by calling back into it.
 */
#include "content/public/browser/web_contents_delegate.h"

#include "content/public/browser/file_select_listener.h"
#include "content/public/browser/video_overlay_window.h"
#include "content/public/browser/web_contents.h"

namespace content {

// `new_contents` is owned by this call, so the new tab is destroyed as it returns; `*was_blocked`
// is how the caller learns that, and may be null.
void WebContentsDelegate::AddNewContents(WebContents* source,
                                         std::unique_ptr<WebContents> new_contents,
                                         const GURL& target_url,
                                         WindowOpenDisposition disposition,
                                         const NewWindowRequest& request, bool* was_blocked) {
  // No window to show it in.
  if (was_blocked) {
    *was_blocked = true;
  }
}

bool WebContentsDelegate::HandleContextMenu(RenderFrameHost& render_frame_host,
                                            const ContextMenuParams& params) {
  return false;
}

std::unique_ptr<VideoOverlayWindow> WebContentsDelegate::CreatePictureInPictureWindow(
    WebContents* source, PictureInPictureWindowController* controller) {
  return nullptr;
}

void WebContentsDelegate::ExitFullscreenModeForTab(WebContents* contents) {
  contents->ExitFullscreen(/*will_cause_resize=*/true);
}

// The listener hears the cancellation before this returns, so a caller must be ready for its
// answer inside its own call.
void WebContentsDelegate::RunFileChooser(RenderFrameHost* render_frame_host,
                                         scoped_refptr<FileSelectListener> listener,
                                         const mojom::FileChooserParams& params) {
  listener->FileSelectionCanceled();
}

}  // namespace content
