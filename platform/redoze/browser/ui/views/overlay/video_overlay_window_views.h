// The picture-in-picture window of a video: a small always-on-top widget
// showing, each on a named layer of its own and in this order, the window
// background, the video, the controls' scrim and the controls container
// with its controls (close, back to the tab, previous and next track, play
// and pause, skip ad, microphone, camera, hang up, previous and next
// slide). Play and pause, close and back to the tab are always there; the
// others show only while the page handles their media-session action.
// Media state comes from its controller; the buttons act through it. The
// body of the window drags it; the controls take their clicks.
//
// Lives on the UI thread; owned by its controller.
#ifndef REDOZE_BROWSER_UI_VIEWS_OVERLAY_VIDEO_OVERLAY_WINDOW_VIEWS_H_
#define REDOZE_BROWSER_UI_VIEWS_OVERLAY_VIDEO_OVERLAY_WINDOW_VIEWS_H_

#include <memory>
#include <set>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "content/public/browser/video_overlay_window.h"
#include "ui/views/controls/button/label_button.h"
#include "ui/views/view.h"
#include "ui/views/widget/widget.h"

namespace content {
class PictureInPictureWindowController;
}

// A round-cornered control button of the window, drawing its glyph.
class OverlayWindowImageButton : public views::Button {
  METADATA_HEADER(OverlayWindowImageButton, views::Button)

 public:
  enum class Glyph {
    kClose,
    kPlayPause,
    kPreviousTrack,
    kNextTrack,
    kFullscreen,
    kBackToTab,
    kMicrophone,
    kCamera,
    kHangUp,
    kPreviousSlide,
    kNextSlide,
  };
  OverlayWindowImageButton(PressedCallback callback, Glyph glyph);
  ~OverlayWindowImageButton() override;

  Glyph glyph() const { return glyph_; }
  // The image in place of the glyph (the product's icons).
  void SetImageModel(const ui::ImageModel& image) { image_ = image; }
  const ui::ImageModel& image_model() const { return image_; }
  void set_playing(bool playing) { playing_ = playing; }
  // The microphone or camera is off: the glyph is struck through.
  void set_struck(bool struck) {
    struck_ = struck;
    SchedulePaint();
  }
  bool struck() const { return struck_; }

 protected:
  void OnPaint(gfx::Canvas* canvas) override;

 private:
  Glyph glyph_;
  ui::ImageModel image_;
  bool playing_ = false;
  bool struck_ = false;
};

// The button back to the video's tab.
class BackToTabLabelButton : public views::LabelButton {
  METADATA_HEADER(BackToTabLabelButton, views::LabelButton)

 public:
  explicit BackToTabLabelButton(PressedCallback callback);
  ~BackToTabLabelButton() override;
};

class VideoOverlayWindowViews : public content::VideoOverlayWindow {
  friend class ContentsView;
 public:
  static constexpr int kDefaultWidth = 400;
  static constexpr int kDefaultHeight = 225;

  explicit VideoOverlayWindowViews(content::PictureInPictureWindowController* controller);
  ~VideoOverlayWindowViews() override;

  // Makes the window's widget over `parent` (may be null) and its views.
  void Init(views::Widget* parent);
  views::Widget* GetWidget() const { return widget_; }
  // The window's root view (the video with the controls over it).
  views::View* contents_view() const { return contents_view_; }
  int width() const;
  int height() const;

  // content::VideoOverlayWindow:
  void ShowInactive() override;
  void Hide() override;
  void Close() override;
  bool IsVisible() const override;
  void SetPlaybackState(PlaybackState state) override;
  void SetMediaPosition(const std::optional<media_session::MediaPosition>& position) override {}
  void SetSeekerEnabled(bool enabled) override {}

  void SetMediaSessionActions(const std::set<media_session::MediaSessionAction>& actions) override;
  void SetMicrophoneMuted(bool muted) override;
  void SetCameraState(bool turned_on) override;

  // Keys and hit tests of the window.
  virtual bool OnKeyEvent(const ui::KeyEvent& event);
  virtual bool ControlsHitTestContainsPoint(const gfx::Point& point);
  // The window part at `point` (window coordinates): the client area over
  // a control, else the caption, so that the body drags the window
  // (nothing at all while moving is disabled).
  virtual int GetNonClientComponent(const gfx::Point& point);
  void SetWindowMovementEnabled(bool enabled) { window_movement_enabled_ = enabled; }

  content::PictureInPictureWindowController* controller() const { return controller_; }
  views::View* window_background_view() const { return window_background_view_; }
  views::View* video_view() const { return video_view_; }
  views::View* controls_scrim_view() const { return controls_scrim_view_; }
  views::View* controls_container_view() const { return controls_container_; }
  OverlayWindowImageButton* close_button() const { return close_button_; }
  views::LabelButton* back_to_tab_button() const { return back_to_tab_button_; }
  OverlayWindowImageButton* previous_track_button() const { return previous_track_button_; }
  OverlayWindowImageButton* play_pause_button() const { return play_pause_button_; }
  OverlayWindowImageButton* next_track_button() const { return next_track_button_; }
  views::LabelButton* skip_ad_button() const { return skip_ad_button_; }
  OverlayWindowImageButton* toggle_microphone_button() const { return toggle_microphone_button_; }
  OverlayWindowImageButton* toggle_camera_button() const { return toggle_camera_button_; }
  OverlayWindowImageButton* hang_up_button() const { return hang_up_button_; }
  OverlayWindowImageButton* previous_slide_button() const { return previous_slide_button_; }
  OverlayWindowImageButton* next_slide_button() const { return next_slide_button_; }
  PlaybackState playback_state() const { return playback_state_; }

 protected:
  // The window's views; subclasses add theirs after this step.
  virtual void SetUpViews();
  // Places the controls for the window's size.
  virtual void OnUpdateControlsBounds();
  // The row across the middle, in its order: previous and next track
  // around play and pause, the slides, microphone, camera, hang up.
  std::vector<views::View*> CentreControls() const;
  // The platform's back-to-tab button (subclasses make their own).
  virtual std::unique_ptr<views::LabelButton> CreateBackToTabButton(
      views::Button::PressedCallback callback);

 private:
  class ContentsView;
  class VideoView;
  class WindowDelegate;

  // A control of the window whose press performs `action` on the page.
  OverlayWindowImageButton* AddActionButton(media_session::MediaSessionAction action,
                                            OverlayWindowImageButton::Glyph glyph,
                                            const char* layer_name);

  content::PictureInPictureWindowController* const controller_;
  std::unique_ptr<views::Widget> widget_owner_;
  views::Widget* widget_ = nullptr;
  views::View* contents_view_ = nullptr;
  views::View* window_background_view_ = nullptr;
  views::View* video_view_ = nullptr;
  views::View* controls_scrim_view_ = nullptr;
  views::View* controls_container_ = nullptr;
  OverlayWindowImageButton* close_button_ = nullptr;
  views::LabelButton* back_to_tab_button_ = nullptr;
  OverlayWindowImageButton* previous_track_button_ = nullptr;
  OverlayWindowImageButton* play_pause_button_ = nullptr;
  OverlayWindowImageButton* next_track_button_ = nullptr;
  views::LabelButton* skip_ad_button_ = nullptr;
  OverlayWindowImageButton* toggle_microphone_button_ = nullptr;
  OverlayWindowImageButton* toggle_camera_button_ = nullptr;
  OverlayWindowImageButton* hang_up_button_ = nullptr;
  OverlayWindowImageButton* previous_slide_button_ = nullptr;
  OverlayWindowImageButton* next_slide_button_ = nullptr;
  PlaybackState playback_state_ = kEndOfVideo;
  bool window_movement_enabled_ = true;
  base::WeakPtrFactory<VideoOverlayWindowViews> weak_factory_{this};
};

#endif  // REDOZE_BROWSER_UI_VIEWS_OVERLAY_VIDEO_OVERLAY_WINDOW_VIEWS_H_
