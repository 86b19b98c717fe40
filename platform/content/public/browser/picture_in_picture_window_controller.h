// Ties a page's video to its picture-in-picture window: the media
// element's state (playing, position, duration) goes to the window, the
// window's actions (seek, play and pause, fullscreen, back to the tab) go to
// the media element.
//
// Lives on the UI thread; owned by whoever opened the window.
#ifndef CONTENT_PUBLIC_BROWSER_PICTURE_IN_PICTURE_WINDOW_CONTROLLER_H_
#define CONTENT_PUBLIC_BROWSER_PICTURE_IN_PICTURE_WINDOW_CONTROLLER_H_

#include <memory>
#include <optional>
#include <set>

#include "base/functional/callback.h"
#include "base/time/time.h"
#include "content/public/browser/video_overlay_window.h"

namespace content {

// The media element's side: what the window asks of the video.
class PictureInPictureMediaPlayer {
 public:
  virtual ~PictureInPictureMediaPlayer() = default;
  virtual void Play() = 0;
  virtual void Pause() = 0;
  virtual void SeekTo(base::TimeDelta time) = 0;
  virtual void RequestFullscreen() = 0;
  virtual void FocusTab() = 0;
  // A media-session button of the window: the page's handler runs.
  virtual void PerformMediaSessionAction(media_session::MediaSessionAction action) {}
};

class PictureInPictureWindowController {
 public:
  PictureInPictureWindowController();
  PictureInPictureWindowController(const PictureInPictureWindowController&) = delete;
  PictureInPictureWindowController& operator=(const PictureInPictureWindowController&) = delete;
  ~PictureInPictureWindowController();

  void SetWindow(std::unique_ptr<VideoOverlayWindow> window);
  VideoOverlayWindow* window() const { return window_.get(); }
  // The video; null once it is gone (seeks and toggles are then ignored).
  void SetMediaPlayer(PictureInPictureMediaPlayer* player) { player_ = player; }
  // Runs once when the open window closes (its close button or Close()).
  void SetOnWindowClosed(base::OnceClosure closed) { on_window_closed_ = std::move(closed); }

  // From the media element.
  void MediaSessionPositionChanged(const std::optional<media_session::MediaPosition>& position);
  void SetPlaybackState(VideoOverlayWindow::PlaybackState state);
  VideoOverlayWindow::PlaybackState playback_state() const { return state_; }
  // The page's media-session actions, and its microphone and camera.
  void MediaSessionActionsChanged(const std::set<media_session::MediaSessionAction>& actions);
  void MediaSessionMicrophoneChanged(bool muted);
  void MediaSessionCameraChanged(bool turned_on);
  const std::set<media_session::MediaSessionAction>& media_session_actions() const {
    return actions_;
  }

  // From the window.
  void SeekTo(base::TimeDelta time);
  // Plays a paused video, pauses a playing one; whether it now plays.
  bool TogglePlayPause();
  void RequestFullscreen();
  // The window's track, slide, skip-ad, microphone, camera and hang-up
  // buttons: only an action the page handles reaches it.
  void PerformMediaSessionAction(media_session::MediaSessionAction action);
  void FocusInitiator();
  // The back-to-tab button: the video's tab to the front, and the window
  // closes (the page leaves picture-in-picture).
  void CloseAndFocusInitiator();
  void Close();

 private:
  std::unique_ptr<VideoOverlayWindow> window_;
  PictureInPictureMediaPlayer* player_ = nullptr;
  base::OnceClosure on_window_closed_;
  VideoOverlayWindow::PlaybackState state_ = VideoOverlayWindow::kEndOfVideo;
  std::set<media_session::MediaSessionAction> actions_;
  bool microphone_muted_ = false;
  bool camera_on_ = false;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_PICTURE_IN_PICTURE_WINDOW_CONTROLLER_H_
