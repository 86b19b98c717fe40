// What a tab asks of the window that holds it. The window (the browser
// layer's Browser) sets itself as the delegate of the tabs in its tab strip;
// a tab without a delegate opens nothing on its own.
//
// Lives on the UI thread, as its tabs do.
#ifndef CONTENT_PUBLIC_BROWSER_WEB_CONTENTS_DELEGATE_H_
#define CONTENT_PUBLIC_BROWSER_WEB_CONTENTS_DELEGATE_H_

#include <memory>

#include "base/memory/scoped_refptr.h"
#include "base/functional/callback.h"
#include "content/common/file_chooser.mojom.h"
#include "content/common/renderer.mojom.h"
#include "content/public/browser/open_url_params.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace content {

class FileSelectListener;
class PictureInPictureWindowController;
class RenderFrameHost;
class VideoOverlayWindow;
class WebContents;
struct ContextMenuParams;
struct NewWindowRequest;

class WebContentsDelegate {
 public:
  virtual ~WebContentsDelegate() = default;

  // A page of `source` opened a window that the content browser client
  // allowed: `new_contents` is the new tab, not yet navigated (its first
  // navigation starts once this returns). The delegate takes it (into a
  // tab strip, a pop-up window) or lets it go; `*was_blocked` set means
  // the window was not shown. By default the new tab is dropped.
  virtual void AddNewContents(WebContents* source, std::unique_ptr<WebContents> new_contents,
                              const GURL& target_url, WindowOpenDisposition disposition,
                              const NewWindowRequest& request, bool* was_blocked);

  // The user right-clicked in `render_frame_host`'s document: true when
  // the delegate showed its menu. By default no menu is shown.
  virtual bool HandleContextMenu(RenderFrameHost& render_frame_host,
                                 const ContextMenuParams& params);

  // The picture-in-picture window for a video of `source`, driven by
  // `controller`, over the window that holds the tab; null when there is
  // none (the page's request then fails). None by default.
  virtual std::unique_ptr<VideoOverlayWindow> CreatePictureInPictureWindow(
      WebContents* source, PictureInPictureWindowController* controller);

  // Brings `contents` to the front: its tab selected, its window shown.
  // Nothing by default.
  virtual void ActivateContents(WebContents* contents) {}
  // The page closed itself (its unload has run): the delegate closes the
  // tab.
  virtual void CloseContents(WebContents* source) {}
  // A reload would post a form again: the user is asked first, and the
  // answer goes to the tab's NavigationController::ContinuePendingReload()
  // or CancelPendingReload(). Without a delegate that asks, nothing is
  // posted again.
  virtual void ShowRepostFormWarningDialog(WebContents* source) {}

  // A page of `requesting_frame` asks for the screen: true when its tab is
  // now full screen. Refused by default.
  virtual bool EnterFullscreenModeForTab(RenderFrameHost* requesting_frame) { return false; }
  // The page leaves full screen. Its tab simply leaves it by default.
  virtual void ExitFullscreenModeForTab(WebContents* contents);
  virtual bool IsFullscreenForTabOrPending(const WebContents* contents) { return false; }

  // A page of `render_frame_host` asks the user for files (its file input
  // was clicked): the window runs its file chooser and tells `listener`
  // what the user picked. `params` are checked already. Without a window
  // that runs one, nothing is picked.
  virtual void RunFileChooser(RenderFrameHost* render_frame_host,
                              scoped_refptr<FileSelectListener> listener,
                              const mojom::FileChooserParams& params);

  // A page's alert(), confirm() or prompt() from a document of `origin`
  // (checked already): `done` hears whether the user accepted it and what
  // they typed into a prompt. The page's script waits meanwhile. By
  // default it is dismissed at once, unshown.
  using JavaScriptDialogCallback =
      base::OnceCallback<void(bool success, const std::u16string& user_input)>;
  virtual void RunJavaScriptDialog(WebContents* source, const url::Origin& origin,
                                   mojom::JavaScriptDialogType type,
                                   const std::u16string& message,
                                   const std::u16string& default_prompt,
                                   JavaScriptDialogCallback done) {
    std::move(done).Run(false, std::u16string());
  }

  // What of the tab changed for its window to show again.
  enum InvalidateTypes : unsigned { kInvalidateTypeUrl = 1 << 0, kInvalidateTypeTitle = 1 << 3 };
  // A navigation of the main frame started or ended: the address the tab
  // shows (and perhaps its title) changed. Nothing by default.
  virtual void NavigationStateChanged(WebContents* source, unsigned changed_flags) {}
  // The user's pointer entered a link of a page of `source` (`url`) or left
  // it (an empty URL): what the window's status bubble shows.
  virtual void UpdateTargetURL(WebContents* source, const GURL& url) {}

 protected:
  WebContentsDelegate() = default;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_WEB_CONTENTS_DELEGATE_H_
