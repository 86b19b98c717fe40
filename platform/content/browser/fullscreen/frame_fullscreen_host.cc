/*
 * A granted request leaves client_ bound, and that binding is the only record here that the page
 * holds the screen. It ends in one of two ways: the tab's exit takes the client and tells it, or
 * the client's pipe closes and the handler exits the tab.
 */
#include "content/browser/fullscreen/frame_fullscreen_host.h"

#include <utility>

#include "base/logging.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_delegate.h"

namespace content {

FrameFullscreenHost::FrameFullscreenHost(RenderFrameHost* frame) : frame_(frame) {}

FrameFullscreenHost::~FrameFullscreenHost() = default;

void FrameFullscreenHost::Bind(mojo::PendingReceiver<mojom::FullscreenHost> receiver) {
  receivers_.Add(this, std::move(receiver));
}

void FrameFullscreenHost::EnterFullscreen(mojo::PendingRemote<mojom::FullscreenClient> client,
                                          EnterFullscreenCallback callback) {
  WebContents* contents = frame_->GetWebContents();
  WebContentsDelegate* delegate = contents ? contents->GetDelegate() : nullptr;
  // The renderer's word for the user's act is not enough; only the main
  // frame's page may take the tab's screen.
  if (!frame_->HasTransientUserActivation() || !frame_->IsInPrimaryMainFrame() || !delegate) {
    VLOG(1) << "FrameFullscreenHost refused a request without activation or outside the main frame";
    std::move(callback).Run(false);
    return;
  }
  // Spent before the delegate decides, so one act can't back two requests, and a refusal costs it
  // too.
  frame_->ConsumeTransientUserActivation();
  if (!delegate->EnterFullscreenModeForTab(frame_)) {
    std::move(callback).Run(false);
    return;
  }
  // Bind needs an unbound remote, and a page may ask again while it holds the screen. Resetting
  // only after the grant keeps the earlier client through a refusal.
  client_.reset();
  client_.Bind(std::move(client));
  // The document gone (its pipe closed) ends the tab's full screen.
  client_.set_disconnect_handler(base::BindOnce(
      [](FrameFullscreenHost* host) {
        // Unbound first, so has_fullscreen() is already false and OnTabExitedFullscreen returns
        // early if the exit leads there.
        host->client_.reset();
        host->ExitFullscreen();
      },
      base::Unretained(this)));
  std::move(callback).Run(true);
}

void FrameFullscreenHost::ExitFullscreen() {
  WebContents* contents = frame_->GetWebContents();
  WebContentsDelegate* delegate = contents ? contents->GetDelegate() : nullptr;
  if (delegate && contents->IsFullscreen()) {
    delegate->ExitFullscreenModeForTab(contents);
  } else if (contents) {
    contents->ExitFullscreen(/*will_cause_resize=*/true);
  }
}

void FrameFullscreenHost::OnTabExitedFullscreen() {
  if (!client_.is_bound()) {
    return;
  }
  // Moving the client out clears has_fullscreen() before the message goes; the local then closes
  // the pipe without running the disconnect handler.
  mojo::Remote<mojom::FullscreenClient> client = std::move(client_);
  client->ExitedByBrowser();
}

}  // namespace content
