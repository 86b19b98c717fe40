/*
 * Relays between a video's floating window and the player behind it. Media session changes are
 * passed on to the window if there is one, and commands such as seek or play go to the player if
 * one is set. Actions, microphone and camera state are also kept here, so a window given to
 * SetWindow later starts from the latest values. MediaPosition works out where playback stands
 * between two updates.
 */
#include "content/public/browser/picture_in_picture_window_controller.h"

#include <algorithm>
#include <utility>

#include "base/location.h"
#include "base/task/sequenced_task_runner.h"

namespace media_session {

MediaPosition::MediaPosition(double playback_rate, base::TimeDelta duration,
                             base::TimeDelta position, bool end_of_media)
    : playback_rate_(playback_rate),
      duration_(duration),
      position_(position),
      last_updated_time_(base::TimeTicks::Now()),
      end_of_media_(end_of_media) {}

// Extrapolates from the last update: position 10 s at rate 2, asked 3 s later, gives 16 s, or 15 s
// if that is the duration. A time before the update, or rate 0, gives the stored position
// unchanged.
base::TimeDelta MediaPosition::GetPositionAtTime(base::TimeTicks now) const {
  if (now < last_updated_time_ || playback_rate_ == 0) {
    return position_;
  }
  const base::TimeDelta moved = (now - last_updated_time_) * playback_rate_;
  base::TimeDelta at = position_ + moved;
  // An infinite duration sets no upper bound. The lower bound below matters for a negative rate: 2
  // s at rate -1 would reach -3 s after 5 s, and becomes 0.
  if (!duration_.is_inf() && at > duration_) {
    at = duration_;
  }
  return std::max(at, base::TimeDelta());
}

}  // namespace media_session

namespace content {

PictureInPictureWindowController::PictureInPictureWindowController() = default;

PictureInPictureWindowController::~PictureInPictureWindowController() {
  // Whoever would hear of the close is going too.
  on_window_closed_.Reset();
  Close();
}

void PictureInPictureWindowController::SetWindow(std::unique_ptr<VideoOverlayWindow> window) {
  window_ = std::move(window);
  if (window_) {
    window_->SetMediaSessionActions(actions_);
    window_->SetMicrophoneMuted(microphone_muted_);
    window_->SetCameraState(camera_on_);
  }
}

void PictureInPictureWindowController::MediaSessionActionsChanged(
    const std::set<media_session::MediaSessionAction>& actions) {
  actions_ = actions;
  if (window_) {
    window_->SetMediaSessionActions(actions_);
  }
}

void PictureInPictureWindowController::MediaSessionMicrophoneChanged(bool muted) {
  microphone_muted_ = muted;
  if (window_) {
    window_->SetMicrophoneMuted(muted);
  }
}

void PictureInPictureWindowController::MediaSessionCameraChanged(bool turned_on) {
  camera_on_ = turned_on;
  if (window_) {
    window_->SetCameraState(turned_on);
  }
}

void PictureInPictureWindowController::PerformMediaSessionAction(
    media_session::MediaSessionAction action) {
  // A button the page offers no handler for has nothing to run.
  if (player_ && actions_.contains(action)) {
    player_->PerformMediaSessionAction(action);
  }
}

void PictureInPictureWindowController::MediaSessionPositionChanged(
    const std::optional<media_session::MediaPosition>& position) {
  if (window_) {
    window_->SetMediaPosition(position);
  }
}

void PictureInPictureWindowController::SetPlaybackState(VideoOverlayWindow::PlaybackState state) {
  state_ = state;
  if (window_) {
    window_->SetPlaybackState(state);
  }
}

void PictureInPictureWindowController::SeekTo(base::TimeDelta time) {
  if (player_) {
    player_->SeekTo(time);
  }
}

// Returns whether the video is now taken to be playing. The state is set at once, without waiting
// for the player to confirm, so a second call straight after takes the other branch.
bool PictureInPictureWindowController::TogglePlayPause() {
  if (!player_) {
    return false;
  }
  if (state_ == VideoOverlayWindow::kPlaying) {
    player_->Pause();
    SetPlaybackState(VideoOverlayWindow::kPaused);
    return false;
  }
  player_->Play();
  SetPlaybackState(VideoOverlayWindow::kPlaying);
  return true;
}

void PictureInPictureWindowController::RequestFullscreen() {
  if (player_) {
    player_->FocusTab();
    player_->RequestFullscreen();
  }
}

void PictureInPictureWindowController::FocusInitiator() {
  if (player_) {
    player_->FocusTab();
  }
}

void PictureInPictureWindowController::CloseAndFocusInitiator() {
  FocusInitiator();
  Close();
}

void PictureInPictureWindowController::Close() {
  if (window_) {
    window_->Close();
    // Deleted once the current task is done: a button of the window itself
    // (close, back to the tab) may be what closes it.
    base::SequencedTaskRunner::GetCurrentDefault()->DeleteSoon(FROM_HERE, std::move(window_));
    // window_ is already null here, so a Close made from within the callback does nothing.
    if (on_window_closed_) {
      std::move(on_window_closed_).Run();
    }
  }
}

}  // namespace content
