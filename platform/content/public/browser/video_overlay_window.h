// A picture-in-picture window of a video as its controller drives it: the
// media state comes in, the user's actions go back through the
// controller.
#ifndef CONTENT_PUBLIC_BROWSER_VIDEO_OVERLAY_WINDOW_H_
#define CONTENT_PUBLIC_BROWSER_VIDEO_OVERLAY_WINDOW_H_

#include <optional>
#include <set>

#include "base/time/time.h"

namespace media_session {

// Where a media element's playback stands: the position at the last
// update and how fast it moves from there.
struct MediaPosition {
  MediaPosition() = default;
  MediaPosition(double playback_rate, base::TimeDelta duration, base::TimeDelta position,
                bool end_of_media);

  // The position at `now`, moved on from the last update by the rate and
  // kept within [0, duration].
  base::TimeDelta GetPositionAtTime(base::TimeTicks now) const;
  base::TimeDelta GetPosition() const { return GetPositionAtTime(base::TimeTicks::Now()); }
  base::TimeDelta duration() const { return duration_; }
  double playback_rate() const { return playback_rate_; }
  bool end_of_media() const { return end_of_media_; }

  double playback_rate_ = 0;
  base::TimeDelta duration_;
  base::TimeDelta position_;
  base::TimeTicks last_updated_time_;
  bool end_of_media_ = false;
};

// The page's media-session actions the window offers a button for (in the
// order of content.mojom.MediaSessionAction).
enum class MediaSessionAction {
  kPreviousTrack,
  kNextTrack,
  kSkipAd,
  kToggleMicrophone,
  kToggleCamera,
  kHangUp,
  kPreviousSlide,
  kNextSlide,
};

}  // namespace media_session

namespace content {

class VideoOverlayWindow {
 public:
  enum PlaybackState { kPlaying = 0, kPaused = 1, kEndOfVideo = 2 };

  virtual ~VideoOverlayWindow() = default;

  virtual void ShowInactive() = 0;
  virtual void Hide() = 0;
  virtual void Close() = 0;
  virtual bool IsVisible() const = 0;
  virtual void SetPlaybackState(PlaybackState state) = 0;
  virtual void SetMediaPosition(const std::optional<media_session::MediaPosition>& position) = 0;
  virtual void SetSeekerEnabled(bool enabled) = 0;
  // The actions the page handles: each has its button, the others none.
  virtual void SetMediaSessionActions(const std::set<media_session::MediaSessionAction>& actions) {}
  // What the microphone and camera buttons show.
  virtual void SetMicrophoneMuted(bool muted) {}
  virtual void SetCameraState(bool turned_on) {}
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_VIDEO_OVERLAY_WINDOW_H_
