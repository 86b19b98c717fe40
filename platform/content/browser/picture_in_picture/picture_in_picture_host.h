// The browser's end of a frame's media elements (content.mojom
// .MediaPlayerHost): opens the picture-in-picture window the embedder
// makes for the element a page asks for, keeps it in step with the
// element's reports, and sends the window's play, pause and seek back to
// the element. A page's request without the user's activation opens
// nothing, whatever the renderer says.
//
// One per frame host, bound on the renderer's first request; UI thread.
#ifndef CONTENT_BROWSER_PICTURE_IN_PICTURE_PICTURE_IN_PICTURE_HOST_H_
#define CONTENT_BROWSER_PICTURE_IN_PICTURE_PICTURE_IN_PICTURE_HOST_H_

#include <memory>

#include "base/memory/weak_ptr.h"
#include "content/common/media_player.mojom.h"
#include "content/public/browser/picture_in_picture_window_controller.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/receiver_set.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace content {

class RenderFrameHost;

class PictureInPictureHost : public mojom::MediaPlayerHost, public PictureInPictureMediaPlayer {
 public:
  explicit PictureInPictureHost(RenderFrameHost* frame);
  PictureInPictureHost(const PictureInPictureHost&) = delete;
  PictureInPictureHost& operator=(const PictureInPictureHost&) = delete;
  ~PictureInPictureHost() override;

  void Bind(mojo::PendingReceiver<mojom::MediaPlayerHost> receiver);
  // The window's controller; its window is null while none is open.
  PictureInPictureWindowController* controller() const { return controller_.get(); }

  // mojom::MediaPlayerHost:
  void EnterPictureInPicture(mojo::PendingRemote<mojom::MediaPlayer> player,
                             mojom::MediaPlaybackStatePtr state,
                             EnterPictureInPictureCallback callback) override;
  void OnPlaybackStateChanged(mojom::MediaPlaybackStatePtr state) override;
  void OnMediaSessionChanged(const std::vector<mojom::MediaSessionAction>& actions,
                             bool microphone_active, bool camera_active) override;
  void ExitPictureInPicture() override;

  // PictureInPictureMediaPlayer:
  void Play() override;
  void Pause() override;
  void SeekTo(base::TimeDelta time) override;
  // The window's full-screen button, the user's act: the video leaves the
  // window for full screen in its page.
  void RequestFullscreen() override;
  void FocusTab() override;
  // Only what the page offered reaches it (the controller checks).
  void PerformMediaSessionAction(media_session::MediaSessionAction action) override;

 private:
  // A state the renderer sent, checked: false for one no element can have.
  static bool IsValid(const mojom::MediaPlaybackState& state);
  void Apply(const mojom::MediaPlaybackState& state);
  // The window closed (its close button, or the page left): the element
  // hears of it when its pipe closes.
  void OnWindowClosed();

  RenderFrameHost* const frame_;
  // One per document the frame has had.
  mojo::ReceiverSet<mojom::MediaPlayerHost> receivers_;
  mojo::Remote<mojom::MediaPlayer> player_;
  std::unique_ptr<PictureInPictureWindowController> controller_;
  base::WeakPtrFactory<PictureInPictureHost> weak_factory_{this};
};

}  // namespace content

#endif  // CONTENT_BROWSER_PICTURE_IN_PICTURE_PICTURE_IN_PICTURE_HOST_H_
