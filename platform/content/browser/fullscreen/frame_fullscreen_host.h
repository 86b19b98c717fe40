// The browser's end of a frame's Fullscreen API (content.mojom
// .FullscreenHost): a page's request goes to the tab's delegate (the
// window), which decides; without the user's activation as the browser
// saw it, nothing goes full screen whatever the renderer says. When the
// tab leaves full screen, the page's document hears of it.
//
// One per frame host, bound on the renderer's first request; UI thread.
#ifndef CONTENT_BROWSER_FULLSCREEN_FRAME_FULLSCREEN_HOST_H_
#define CONTENT_BROWSER_FULLSCREEN_FRAME_FULLSCREEN_HOST_H_

#include "content/common/fullscreen.mojom.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/receiver_set.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace content {

class RenderFrameHost;

class FrameFullscreenHost : public mojom::FullscreenHost {
 public:
  explicit FrameFullscreenHost(RenderFrameHost* frame);
  FrameFullscreenHost(const FrameFullscreenHost&) = delete;
  FrameFullscreenHost& operator=(const FrameFullscreenHost&) = delete;
  ~FrameFullscreenHost() override;

  void Bind(mojo::PendingReceiver<mojom::FullscreenHost> receiver);
  // Whether this frame's page holds the tab's full screen.
  bool has_fullscreen() const { return client_.is_bound(); }
  // The tab left full screen (the user, the window, or the page).
  void OnTabExitedFullscreen();

  // mojom::FullscreenHost:
  void EnterFullscreen(mojo::PendingRemote<mojom::FullscreenClient> client,
                       EnterFullscreenCallback callback) override;
  void ExitFullscreen() override;

 private:
  RenderFrameHost* const frame_;
  mojo::ReceiverSet<mojom::FullscreenHost> receivers_;
  mojo::Remote<mojom::FullscreenClient> client_;
};

}  // namespace content

#endif  // CONTENT_BROWSER_FULLSCREEN_FRAME_FULLSCREEN_HOST_H_
