// The product's picture-in-picture window: the platform's window with a
// fullscreen button, a timestamp (position / duration, refreshed every
// 350 ms while playing) and a seek bar. The arrow keys seek 10 s; dragging
// the seek bar pauses a playing video until the drag ends.
//
// Lives on the UI thread; owned by its controller.
#ifndef BROWSER_UI_VIEWS_PICTURE_IN_PICTURE_ZELKO_VIDEO_OVERLAY_WINDOW_VIEWS_H_
#define BROWSER_UI_VIEWS_PICTURE_IN_PICTURE_ZELKO_VIDEO_OVERLAY_WINDOW_VIEWS_H_

#include <optional>
#include <string>

#include "base/timer/timer.h"
#include "browser/ui/views/picture_in_picture/seeker.h"
#include "redoze/browser/ui/views/overlay/video_overlay_window_views.h"

namespace views {
class Label;
}

// The back-to-tab button of the product: an icon, its text as tooltip.
class ZelkoBackToTabLabelButton : public BackToTabLabelButton {
  METADATA_HEADER(ZelkoBackToTabLabelButton, BackToTabLabelButton)

 public:
  explicit ZelkoBackToTabLabelButton(PressedCallback callback);
  ~ZelkoBackToTabLabelButton() override;

 protected:
  // The hover, under the button's icon.
  void OnPaint(gfx::Canvas* canvas) override;
};

class ZelkoVideoOverlayWindowViews : public VideoOverlayWindowViews, public Seeker::Listener {
 public:
  static constexpr base::TimeDelta kTimestampInterval = base::Milliseconds(350);
  static constexpr base::TimeDelta kSeekStep = base::Seconds(10);

  explicit ZelkoVideoOverlayWindowViews(content::PictureInPictureWindowController* controller);
  ~ZelkoVideoOverlayWindowViews() override;

  // "mm:ss", or "hh:mm:ss" from one hour on.
  static std::u16string GetTimeText(base::TimeDelta time);

  // VideoOverlayWindowViews:
  void Close() override;
  void ShowInactive() override;
  void Hide() override;
  void SetMediaPosition(const std::optional<media_session::MediaPosition>& position) override;
  void SetSeekerEnabled(bool enabled) override;
  void SetPlaybackState(PlaybackState state) override;
  bool OnKeyEvent(const ui::KeyEvent& event) override;
  bool ControlsHitTestContainsPoint(const gfx::Point& point) override;
  int GetNonClientComponent(const gfx::Point& point) override;

  // Seeker::Listener:
  void SliderValueChanged(Seeker* seeker, double value, double old_value,
                          Seeker::ChangeReason reason) override;
  void SliderDragStarted(Seeker* seeker) override;
  void SliderDragEnded(Seeker* seeker) override;

  OverlayWindowImageButton* fullscreen_button() const { return fullscreen_button_; }
  views::Label* timestamp() const { return timestamp_; }
  Seeker* seeker() const { return seeker_; }
  bool timestamp_timer_running() const { return timestamp_timer_.IsRunning(); }

 protected:
  void SetUpViews() override;
  void OnUpdateControlsBounds() override;
  std::unique_ptr<views::LabelButton> CreateBackToTabButton(
      views::Button::PressedCallback callback) override;

 private:
  void UpdateTimestampPeriodically();
  void PlaceTimestamp();

  std::optional<media_session::MediaPosition> position_;
  base::RepeatingTimer timestamp_timer_;
  PlaybackState state_ = kEndOfVideo;
  OverlayWindowImageButton* fullscreen_button_ = nullptr;
  views::Label* timestamp_ = nullptr;
  Seeker* seeker_ = nullptr;
  bool seeker_dragging_ = false;
  bool was_playing_before_drag_ = false;
};

#endif  // BROWSER_UI_VIEWS_PICTURE_IN_PICTURE_ZELKO_VIDEO_OVERLAY_WINDOW_VIEWS_H_
