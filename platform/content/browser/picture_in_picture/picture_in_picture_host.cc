/*
 * Links a media element in the renderer to a picture-in-picture window through a window
 * controller. Entering checks the request, closes the former window, asks the tab's delegate for a
 * new one and wires up both directions. From then on the element's reports flow through Apply to
 * the controller, and the controller's commands flow back over player_. That remote doubles as the
 * sign that a session is live: while it is unbound, playback commands and media session reports
 * are dropped.
 */
#include "content/browser/picture_in_picture/picture_in_picture_host.h"

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/video_overlay_window.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_delegate.h"

namespace content {
namespace {

// Longer than any stored media's duration; a report past it is nonsense.
constexpr double kMaxDurationSeconds = 1e9;

// Keeps fractions down to a microsecond: 1.5 becomes 1,500,000. Callers pass values IsValid
// accepted, at most 1e9 seconds or 1e15 microseconds, which fits an int64_t; casting NaN or an
// infinity would be undefined.
base::TimeDelta SecondsOf(double seconds) {
  return base::Microseconds(static_cast<int64_t>(seconds * 1e6));
}

}  // namespace

PictureInPictureHost::PictureInPictureHost(RenderFrameHost* frame)
    : frame_(frame), controller_(std::make_unique<PictureInPictureWindowController>()) {}

PictureInPictureHost::~PictureInPictureHost() = default;

void PictureInPictureHost::Bind(mojo::PendingReceiver<mojom::MediaPlayerHost> receiver) {
  receivers_.Add(this, std::move(receiver));
}

// static
bool PictureInPictureHost::IsValid(const mojom::MediaPlaybackState& state) {
  // Position may equal duration, so 30 of 30 passes and 31 of 30 fails. An infinite duration is
  // refused as well.
  return std::isfinite(state.duration) && std::isfinite(state.position) && state.duration >= 0 &&
         state.duration <= kMaxDurationSeconds && state.position >= 0 &&
         state.position <= state.duration;
}

void PictureInPictureHost::EnterPictureInPicture(mojo::PendingRemote<mojom::MediaPlayer> player,
                                                 mojom::MediaPlaybackStatePtr state,
                                                 EnterPictureInPictureCallback callback) {
  // The renderer's word for the user's activation is not enough.
  if (!state || !IsValid(*state) || !frame_->HasTransientUserActivation()) {
    VLOG(1) << "PictureInPictureHost refused a request without activation or with a bad state";
    // A refusal here comes before anything is closed, so a window that is already open stays as it
    // was.
    std::move(callback).Run(false);
    return;
  }
  // One window per frame: another element's closes first.
  controller_->Close();
  // Unbinds the former element, since a Remote must be unbound before Bind is called on it again
  // below.
  player_.reset();
  WebContents* contents = frame_->GetWebContents();
  WebContentsDelegate* delegate = contents ? contents->GetDelegate() : nullptr;
  std::unique_ptr<VideoOverlayWindow> window =
      delegate ? delegate->CreatePictureInPictureWindow(contents, controller_.get()) : nullptr;
  // Reached without web contents, without a delegate, or when the delegate makes no window. The
  // former window is already closed by now, so a refusal here leaves the frame with none.
  if (!window) {
    std::move(callback).Run(false);
    return;
  }
  player_.Bind(std::move(player));
  // If the element's end of the pipe goes away, the window closes with it instead of showing a
  // video nobody controls.
  player_.set_disconnect_handler(
      base::BindOnce(&PictureInPictureHost::ExitPictureInPicture, weak_factory_.GetWeakPtr()));
  // The page tells its media session once the window is open.
  controller_->MediaSessionActionsChanged({});
  controller_->SetWindow(std::move(window));
  controller_->SetMediaPlayer(this);
  controller_->SetOnWindowClosed(
      base::BindOnce(&PictureInPictureHost::OnWindowClosed, weak_factory_.GetWeakPtr()));
  // Needs the window set above, and runs before ShowInactive so that the window already has its
  // playback state when it appears.
  Apply(*state);
  controller_->window()->ShowInactive();
  std::move(callback).Run(true);
}

void PictureInPictureHost::OnPlaybackStateChanged(mojom::MediaPlaybackStatePtr state) {
  if (!state || !IsValid(*state)) {
    // Unlike a bad state in EnterPictureInPicture, which is merely refused, one here is reported
    // against the sending pipe. This must happen while the message is being dispatched, as the
    // receiver set needs to know which pipe is current.
    receivers_.ReportBadMessage("MediaPlayerHost: a playback state out of range");
    return;
  }
  // A valid report with no window open is ignored, not treated as an error: it can cross with the
  // window's closing.
  if (player_ && controller_->window()) {
    Apply(*state);
  }
}

void PictureInPictureHost::OnMediaSessionChanged(
    const std::vector<mojom::MediaSessionAction>& actions, bool microphone_active,
    bool camera_active) {
  if (!player_ || !controller_->window()) {
    return;
  }
  // The two enumerations name the same actions in the same order.
  std::set<media_session::MediaSessionAction> offered;
  for (mojom::MediaSessionAction action : actions) {
    // The cast goes by number, here and in PerformMediaSessionAction, so an action added to one
    // enumeration must take the same place in the other.
    offered.insert(static_cast<media_session::MediaSessionAction>(action));
  }
  controller_->MediaSessionActionsChanged(offered);
  controller_->MediaSessionMicrophoneChanged(!microphone_active);
  controller_->MediaSessionCameraChanged(camera_active);
}

void PictureInPictureHost::PerformMediaSessionAction(media_session::MediaSessionAction action) {
  if (player_) {
    player_->PerformMediaSessionAction(static_cast<mojom::MediaSessionAction>(action));
  }
}

void PictureInPictureHost::ExitPictureInPicture() {
  // Cleared before Close so that closing from this side does not also run OnWindowClosed.
  controller_->SetOnWindowClosed(base::OnceClosure());
  controller_->SetMediaPlayer(nullptr);
  controller_->Close();
  player_.reset();
}

void PictureInPictureHost::Apply(const mojom::MediaPlaybackState& state) {
  // Ended is tested first, so a state marked both ended and playing shows the end of the video.
  controller_->SetPlaybackState(state.ended     ? VideoOverlayWindow::kEndOfVideo
                                : state.playing ? VideoOverlayWindow::kPlaying
                                                : VideoOverlayWindow::kPaused);
  // A playing state at 12 of 30 seconds is passed on with rate 1.0, and a paused one with rate
  // 0.0, so its position stands still.
  controller_->MediaSessionPositionChanged(media_session::MediaPosition(
      state.playing ? 1.0 : 0.0, SecondsOf(state.duration), SecondsOf(state.position),
      state.ended));
}

void PictureInPictureHost::OnWindowClosed() {
  controller_->SetMediaPlayer(nullptr);
  player_.reset();
}

void PictureInPictureHost::RequestFullscreen() {
  // Checked before the activation below, so a press with no element bound leaves the frame without
  // an activation.
  if (!player_) {
    return;
  }
  // The press on the browser's own button is the user's activation the
  // page's full-screen request needs.
  frame_->NotifyUserActivation();
  player_->RequestFullscreen();
}

void PictureInPictureHost::FocusTab() {
  WebContents* contents = frame_->GetWebContents();
  if (WebContentsDelegate* delegate = contents ? contents->GetDelegate() : nullptr) {
    delegate->ActivateContents(contents);
  }
}

void PictureInPictureHost::Play() {
  if (player_) {
    player_->Play();
  }
}

void PictureInPictureHost::Pause() {
  if (player_) {
    player_->Pause();
  }
}

void PictureInPictureHost::SeekTo(base::TimeDelta time) {
  if (player_) {
    // Goes back to fractional seconds, the unit the element's own reports use.
    player_->SeekTo(time.InSecondsF());
  }
}

}  // namespace content
