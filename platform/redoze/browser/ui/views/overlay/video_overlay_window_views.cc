/*
 * Builds the picture-in-picture window and keeps its controls in step with the media state. Init
 * makes the widget and its root view, then SetUpViews stacks the layers and creates the buttons,
 * whose presses call the controller. The controller's state comes back through the setters, which
 * change a button's look, tooltip or visibility. A layout of the root view stretches the layers
 * over the window and then places the controls, so a change of visibility has to be followed by a
 * new layout. Init must run before the window is laid out, hit-tested or told that playback has
 * started.
 */
#include "redoze/browser/ui/views/overlay/video_overlay_window_views.h"

#include <utility>

#include "base/functional/bind.h"
#include "content/public/browser/picture_in_picture_window_controller.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "ui/events/event.h"
#include "ui/gfx/canvas.h"
#include "ui/gfx/vector_icon.h"
#include "ui/views/controls/label.h"
#include "ui/views/widget/widget.h"

OverlayWindowImageButton::OverlayWindowImageButton(PressedCallback callback, Glyph glyph)
    : views::Button(std::move(callback)), glyph_(glyph) {}

OverlayWindowImageButton::~OverlayWindowImageButton() = default;

// Paints from back to front: the hover highlight, then either the vector image or the built-in
// glyph. The glyphs are drawn from a centre point and one radius, so they scale with the button.
void OverlayWindowImageButton::OnPaint(gfx::Canvas* canvas) {
  const SkColor color = SK_ColorWHITE;
  if (GetState() == ButtonState::kHovered) {
    canvas->FillRoundRect(GetLocalBounds(), 6, 0x33FFFFFF);
  }
  const gfx::Rect b = GetContentsBounds();
  if (image_.IsVectorIcon()) {
    const int size = image_.size();
    // Halving the spare width and height centres the icon. White is the fallback passed along with
    // the image's colour id.
    gfx::PaintVectorIcon(canvas, *image_.vector_icon(),
                         gfx::Point(b.x() + (b.width() - size) / 2, b.y() + (b.height() - size) / 2),
                         size, GetColor(image_.color_id(), color));
    return;
  }
  const gfx::Point c(b.x() + b.width() / 2, b.y() + b.height() / 2);
  // A quarter of the shorter side: contents of 48 by 48 px give r = 12, so a glyph spans about 24
  // px and keeps a margin around it.
  const int r = std::min(b.width(), b.height()) / 4;
  switch (glyph_) {
    case Glyph::kPlayPause:
      if (playing_) {
        // With r = 12 the bars are 8 px wide, from -12 to -4 and from 4 to 12 around the centre,
        // which leaves an 8 px gap.
        canvas->FillRect(gfx::Rect(c.x - r, c.y - r, r * 2 / 3, 2 * r), color);
        canvas->FillRect(gfx::Rect(c.x + r / 3, c.y - r, r * 2 / 3, 2 * r), color);
      } else {
        canvas->FillPolygon({{c.x - r, c.y - r}, {c.x + r, c.y}, {c.x - r, c.y + r}}, color);
      }
      break;
    case Glyph::kPreviousTrack:
      // The triangle's tip stops at half the radius, which leaves room for the 2 px bar at the
      // outer edge. The next-track glyph mirrors this.
      canvas->FillPolygon({{c.x + r, c.y - r}, {c.x - r / 2, c.y}, {c.x + r, c.y + r}}, color);
      canvas->FillRect(gfx::Rect(c.x - r, c.y - r, 2, 2 * r), color);
      break;
    case Glyph::kNextTrack:
      canvas->FillPolygon({{c.x - r, c.y - r}, {c.x + r / 2, c.y}, {c.x - r, c.y + r}}, color);
      canvas->FillRect(gfx::Rect(c.x + r - 2, c.y - r, 2, 2 * r), color);
      break;
    case Glyph::kFullscreen: {
      // The length of a corner's legs: 7 px for r = 12. The signs sx and sy choose the corner, and
      // subtracting them times k turns both legs back towards the centre.
      const int k = r / 2 + 1;
      for (int sx : {-1, 1}) {
        for (int sy : {-1, 1}) {
          const gfx::Point corner(c.x + sx * r, c.y + sy * r);
          canvas->StrokePolyline(
              {{corner.x, corner.y - sy * k}, corner, {corner.x - sx * k, corner.y}}, 2, color);
        }
      }
      break;
    }
    case Glyph::kMicrophone:
      // The capsule's width is exactly twice its left offset, so it stays centred however r / 3
      // rounds: r = 12 gives 5 px to each side, r = 7 gives 3.
      canvas->FillRoundRect(gfx::Rect(c.x - r / 3 - 1, c.y - r, 2 * (r / 3) + 2, r + r / 3), r / 3,
                            color);
      // The holder under the capsule, open at the top; the stem below starts where its base line
      // runs.
      canvas->StrokePolyline({{c.x - r / 2 - 2, c.y}, {c.x - r / 2, c.y + r / 2},
                              {c.x + r / 2, c.y + r / 2}, {c.x + r / 2 + 2, c.y}},
                             2, color);
      canvas->FillRect(gfx::Rect(c.x - 1, c.y + r / 2, 2, r / 2), color);
      break;
    case Glyph::kCamera:
      // For r = 12 the body runs from -12 to 6 and the lens triangle starts at 7, so a thin gap
      // separates them.
      canvas->FillRoundRect(gfx::Rect(c.x - r, c.y - r / 2 - 1, r + r / 2, r + 2), 2, color);
      canvas->FillPolygon({{c.x + r / 2 + 1, c.y}, {c.x + r, c.y - r / 2}, {c.x + r, c.y + r / 2}},
                          color);
      break;
    case Glyph::kHangUp:
      // The disc is half as large again as the other glyphs (radius 18 for r = 12) and has its own
      // red in place of the shared white; the bar is drawn over it.
      canvas->FillCircle(c, r + r / 2, 0xFFE03A3A);
      canvas->FillRoundRect(gfx::Rect(c.x - r, c.y - 2, 2 * r, 5), 2, color);
      break;
    case Glyph::kPreviousSlide:
      canvas->StrokePolyline({{c.x + r / 2, c.y - r}, {c.x - r / 2, c.y}, {c.x + r / 2, c.y + r}},
                             2, color);
      break;
    case Glyph::kNextSlide:
      canvas->StrokePolyline({{c.x - r / 2, c.y - r}, {c.x + r / 2, c.y}, {c.x - r / 2, c.y + r}},
                             2, color);
      break;
    default:
      // The cross. kClose has no case of its own and is drawn here.
      canvas->StrokePolyline({{c.x - r, c.y - r}, {c.x + r, c.y + r}}, 2, color);
      canvas->StrokePolyline({{c.x + r, c.y - r}, {c.x - r, c.y + r}}, 2, color);
      break;
  }
  // Comes after the switch so that the line lies over the finished glyph; it reaches 2 px past the
  // glyph's box at both ends.
  if (struck_) {
    canvas->StrokePolyline({{c.x - r - 2, c.y - r - 2}, {c.x + r + 2, c.y + r + 2}}, 2, color);
  }
}

BEGIN_METADATA(OverlayWindowImageButton, "redoze/browser/ui/views/overlay/video_overlay_window_views")

BackToTabLabelButton::BackToTabLabelButton(PressedCallback callback)
    : views::LabelButton(std::move(callback), u"Back to tab") {}

BackToTabLabelButton::~BackToTabLabelButton() = default;

BEGIN_METADATA(BackToTabLabelButton, "redoze/browser/ui/views/overlay/video_overlay_window_views")

// The window's root: its layers fill it, and its layout places the
// controls.
class VideoOverlayWindowViews::ContentsView : public views::View {
 public:
  explicit ContentsView(VideoOverlayWindowViews* window) : window_(window) {}
  void Layout() override {
    // Every layer starts at the origin, so positions inside the controls container equal window
    // positions. ControlsHitTestContainsPoint relies on this when it compares a window point with
    // the controls' bounds.
    for (views::View* child : children()) {
      child->SetBounds(0, 0, width(), height());
    }
    // The container is null until SetUpViews has made it and again once the window's destructor
    // has cleared it; the controls are not placed at those times.
    if (window_->controls_container_) {
      window_->OnUpdateControlsBounds();
    }
  }

 private:
  VideoOverlayWindowViews* const window_;
};

// A frame of the video: headless there is no decoder, so a dusk gradient
// stands for the picture.
class VideoOverlayWindowViews::VideoView : public views::View {
 public:
  void OnPaint(gfx::Canvas* canvas) override {
    const int h = height();
    for (int y = 0; y < h; y += 4) {
      // The shade grows from 48 at the top towards 128 at the bottom, in bands of 4 px. Blue takes
      // all of it, green half and red a third, so the first band is (16, 24, 48).
      const int shade = 0x30 + (0x50 * y) / std::max(1, h);
      canvas->FillRect(gfx::Rect(0, y, width(), 4),
                       0xFF000000 | (shade / 3) << 16 | (shade / 2) << 8 | shade);
    }
  }
};

// The window's part at a point comes from the window (which may be gone
// while its widget is still closing).
class VideoOverlayWindowViews::WindowDelegate : public views::WidgetDelegate {
 public:
  explicit WindowDelegate(base::WeakPtr<VideoOverlayWindowViews> window)
      : window_(std::move(window)) {}
  int GetNonClientComponent(const gfx::Point& point) override {
    return window_ ? window_->GetNonClientComponent(point) : HTNOWHERE;
  }

 private:
  base::WeakPtr<VideoOverlayWindowViews> window_;
};

VideoOverlayWindowViews::VideoOverlayWindowViews(
    content::PictureInPictureWindowController* controller)
    : controller_(controller) {}

// Clears the plain pointers before the widget goes, so that width() and height() answer 0 from
// here on. The reset destroys the widget only when this window owns it; a widget handed to a
// parent stays with that parent.
VideoOverlayWindowViews::~VideoOverlayWindowViews() {
  contents_view_ = nullptr;
  controls_container_ = nullptr;
  widget_ = nullptr;
  widget_owner_.reset();
}

// The size of the root view, which the controls are placed against; 0 before Init.
int VideoOverlayWindowViews::width() const {
  return contents_view_ ? contents_view_->width() : 0;
}

int VideoOverlayWindowViews::height() const {
  return contents_view_ ? contents_view_->height() : 0;
}

// Creates the widget, its root view and the controls, in that order, since SetUpViews adds its
// layers to the root view. Call it once.
void VideoOverlayWindowViews::Init(views::Widget* parent) {
  auto widget = std::make_unique<views::Widget>();
  views::Widget::InitParams params(views::Widget::InitParams::Type::kWindow);
  params.name = "PictureInPictureWindow";
  params.parent = parent;
  params.bounds = gfx::Rect(0, 0, kDefaultWidth, kDefaultHeight);
  // The delegate gets a weak pointer because a parent that owns the widget can keep it beyond this
  // object's life.
  params.delegate = std::make_unique<WindowDelegate>(weak_factory_.GetWeakPtr());
  // Its icons and texts are the window's foreground over the video.
  params.kind_color_mixers.push_back(&AddRedozeColorMixers);
  widget->Init(std::move(params));
  contents_view_ = widget->SetContentsView(std::make_unique<ContentsView>(this));
  // Taken before the widget is moved to its owner, as the unique_ptr is empty afterwards. The
  // plain pointer serves both kinds of ownership.
  widget_ = widget.get();
  if (parent) {
    parent->AddOwnedChildWidget(std::move(widget));
  } else {
    widget_owner_ = std::move(widget);
  }
  // A virtual call, made here and not in the constructor so that a subclass's override runs.
  SetUpViews();
  contents_view_->InvalidateLayout();
}

// The order of the AddChildView calls is the stacking order: background, video, scrim, then
// controls on top. Moving one of them changes what covers what.
void VideoOverlayWindowViews::SetUpViews() {
  using media_session::MediaSessionAction;
  using Glyph = OverlayWindowImageButton::Glyph;
  // Gives a view a layer that is not opaque, so the video shows through wherever the view paints
  // nothing. The layer must exist before it can be named.
  auto name_layer = [](views::View* view, const char* name) {
    view->SetPaintToLayer();
    view->layer()->SetName(name);
    view->layer()->SetFillsBoundsOpaquely(false);
  };
  window_background_view_ = contents_view_->AddChildView(std::make_unique<views::View>());
  window_background_view_->SetBackground(views::CreateSolidBackground(SK_ColorBLACK));
  window_background_view_->SetPaintToLayer(ui::LayerType::kSolidColor);
  window_background_view_->layer()->SetName("WindowBackgroundView");
  video_view_ = contents_view_->AddChildView(std::make_unique<VideoView>());
  video_view_->SetPaintToLayer();
  video_view_->layer()->SetName("VideoView");
  // Darkens the video under the controls so that they read on any picture.
  controls_scrim_view_ = contents_view_->AddChildView(std::make_unique<views::View>());
  controls_scrim_view_->SetBackground(views::CreateSolidBackground(0x4D000000));
  name_layer(controls_scrim_view_, "ControlsScrimView");
  controls_container_ = contents_view_->AddChildView(std::make_unique<views::View>());
  name_layer(controls_container_, "ControlsContainerView");

  // Unretained does not keep the controller alive: it has to outlive any press of these buttons.
  close_button_ = controls_container_->AddChildView(std::make_unique<OverlayWindowImageButton>(
      base::BindRepeating(&content::PictureInPictureWindowController::Close,
                          base::Unretained(controller_)),
      Glyph::kClose));
  close_button_->SetTooltipText(u"Close");
  name_layer(close_button_, "CloseControlsView");
  back_to_tab_button_ = controls_container_->AddChildView(CreateBackToTabButton(base::BindRepeating(
      &content::PictureInPictureWindowController::CloseAndFocusInitiator,
      base::Unretained(controller_))));
  name_layer(back_to_tab_button_, "BackToTabControlsView");
  previous_track_button_ = AddActionButton(MediaSessionAction::kPreviousTrack,
                                           Glyph::kPreviousTrack, "PreviousTrackControlsView");
  // Made without AddActionButton because that hides its button until the page handles an action,
  // while this one is always shown.
  play_pause_button_ = controls_container_->AddChildView(std::make_unique<OverlayWindowImageButton>(
      base::BindRepeating(
          [](content::PictureInPictureWindowController* controller) {
            controller->TogglePlayPause();
          },
          base::Unretained(controller_)),
      Glyph::kPlayPause));
  // Matches the initial playback state, kEndOfVideo, in which a press starts playing.
  play_pause_button_->SetTooltipText(u"Play");
  name_layer(play_pause_button_, "PlayPauseControlsView");
  next_track_button_ =
      AddActionButton(MediaSessionAction::kNextTrack, Glyph::kNextTrack, "NextTrackControlsView");
  skip_ad_button_ = controls_container_->AddChildView(std::make_unique<views::LabelButton>(
      base::BindRepeating(&content::PictureInPictureWindowController::PerformMediaSessionAction,
                          base::Unretained(controller_), MediaSessionAction::kSkipAd),
      u"Skip Ad"));
  // A fixed white on the dark backing; with automatic readability on, the label could adjust the
  // colour it was given.
  skip_ad_button_->label()->SetEnabledColor(SK_ColorWHITE);
  skip_ad_button_->label()->SetAutoColorReadabilityEnabled(false);
  skip_ad_button_->SetBackground(views::CreateSolidBackground(0x99000000));
  // Hidden like the other action buttons. It is a text button, so the steps of AddActionButton are
  // repeated here.
  skip_ad_button_->SetVisible(false);
  name_layer(skip_ad_button_, "SkipAdControlsView");
  toggle_microphone_button_ = AddActionButton(MediaSessionAction::kToggleMicrophone,
                                              Glyph::kMicrophone, "ToggleMicrophoneButton");
  toggle_camera_button_ =
      AddActionButton(MediaSessionAction::kToggleCamera, Glyph::kCamera, "ToggleCameraButton");
  hang_up_button_ = AddActionButton(MediaSessionAction::kHangUp, Glyph::kHangUp, "HangUpButton");
  previous_slide_button_ = AddActionButton(MediaSessionAction::kPreviousSlide,
                                           Glyph::kPreviousSlide, "PreviousSlideButton");
  next_slide_button_ =
      AddActionButton(MediaSessionAction::kNextSlide, Glyph::kNextSlide, "NextSlideButton");
}

// The action is bound into the callback, so one controller method serves all these buttons. The
// container owns the button; the returned pointer only refers to it.
OverlayWindowImageButton* VideoOverlayWindowViews::AddActionButton(
    media_session::MediaSessionAction action, OverlayWindowImageButton::Glyph glyph,
    const char* layer_name) {
  auto* button = controls_container_->AddChildView(std::make_unique<OverlayWindowImageButton>(
      base::BindRepeating(&content::PictureInPictureWindowController::PerformMediaSessionAction,
                          base::Unretained(controller_), action),
      glyph));
  button->SetPaintToLayer();
  button->layer()->SetName(layer_name);
  button->layer()->SetFillsBoundsOpaquely(false);
  // Shown once the page handles the action.
  button->SetVisible(false);
  return button;
}

// The set replaces the previous one: a button whose action is missing from it is hidden again, and
// an empty set hides all eight.
void VideoOverlayWindowViews::SetMediaSessionActions(
    const std::set<media_session::MediaSessionAction>& actions) {
  using media_session::MediaSessionAction;
  const std::pair<views::View*, MediaSessionAction> buttons[] = {
      {previous_track_button_, MediaSessionAction::kPreviousTrack},
      {next_track_button_, MediaSessionAction::kNextTrack},
      {skip_ad_button_, MediaSessionAction::kSkipAd},
      {toggle_microphone_button_, MediaSessionAction::kToggleMicrophone},
      {toggle_camera_button_, MediaSessionAction::kToggleCamera},
      {hang_up_button_, MediaSessionAction::kHangUp},
      {previous_slide_button_, MediaSessionAction::kPreviousSlide},
      {next_slide_button_, MediaSessionAction::kNextSlide},
  };
  for (const auto& [button, action] : buttons) {
    // The buttons are null before Init; a call that early has no effect and is not remembered.
    if (button) {
      button->SetVisible(actions.contains(action));
    }
  }
  // The centre row is centred on the number of visible buttons, so showing or hiding one moves the
  // others.
  if (contents_view_) {
    contents_view_->InvalidateLayout();
  }
}

// The tooltip names what a press will do, not the present state: a muted microphone offers "Unmute
// microphone".
void VideoOverlayWindowViews::SetMicrophoneMuted(bool muted) {
  if (toggle_microphone_button_) {
    toggle_microphone_button_->set_struck(muted);
    toggle_microphone_button_->SetTooltipText(muted ? u"Unmute microphone" : u"Mute microphone");
  }
}

void VideoOverlayWindowViews::SetCameraState(bool turned_on) {
  if (toggle_camera_button_) {
    // The flag has the opposite sense to the microphone's: the strike marks a camera that is off.
    toggle_camera_button_->set_struck(!turned_on);
    toggle_camera_button_->SetTooltipText(turned_on ? u"Turn off camera" : u"Turn on camera");
  }
}

int VideoOverlayWindowViews::GetNonClientComponent(const gfx::Point& point) {
  // Controls are tested first, so they take clicks even while moving the window is disabled.
  if (ControlsHitTestContainsPoint(point)) {
    return HTCLIENT;
  }
  return window_movement_enabled_ ? HTCAPTION : HTNOWHERE;
}

std::unique_ptr<views::LabelButton> VideoOverlayWindowViews::CreateBackToTabButton(
    views::Button::PressedCallback callback) {
  return std::make_unique<BackToTabLabelButton>(std::move(callback));
}

void VideoOverlayWindowViews::OnUpdateControlsBounds() {
  // At a width of 400 this button covers 364 to 392, 8 px from the right edge; back-to-tab covers
  // 328 to 356, 8 px to its left.
  close_button_->SetBounds(width() - 36, 8, 28, 28);
  if (back_to_tab_button_) {
    back_to_tab_button_->SetBounds(width() - 72, 8, 28, 28);
  }
  // The centre row: the visible ones, 48 px each, 8 px apart.
  int count = 0;
  for (views::View* control : CentreControls()) {
    count += control->GetVisible();
  }
  // A row of n buttons is 56 * n - 8 px wide, as the last one has no gap after it. At a width of
  // 400, three buttons take 160 px and start at x = 120; a single one starts at 176.
  int x = (width() - 56 * count + 8) / 2;
  for (views::View* control : CentreControls()) {
    if (control->GetVisible()) {
      control->SetBounds(x, (height() - 48) / 2, 48, 48);
      x += 56;
    }
  }
  // Sized by its text and kept 16 px from the right and 24 px from the bottom. It is placed even
  // while hidden.
  const gfx::Size skip = skip_ad_button_->GetPreferredSize();
  skip_ad_button_->SetBounds(width() - skip.width() - 16, height() - skip.height() - 24,
                             skip.width(), skip.height());
}

// The order here is the order on screen from left to right. The layout uses the entries without a
// null check, so the buttons must exist by then.
std::vector<views::View*> VideoOverlayWindowViews::CentreControls() const {
  return {previous_track_button_, play_pause_button_,       next_track_button_,
          previous_slide_button_, next_slide_button_,       toggle_microphone_button_,
          toggle_camera_button_,  hang_up_button_};
}

void VideoOverlayWindowViews::ShowInactive() {
  if (widget_) {
    widget_->ShowInactive();
  }
}

void VideoOverlayWindowViews::Hide() {
  if (widget_) {
    widget_->Hide();
  }
}

void VideoOverlayWindowViews::Close() {
  // Repeated calls do nothing once the widget has begun to close.
  if (widget_ && !widget_->IsClosed()) {
    widget_->Close();
  }
}

bool VideoOverlayWindowViews::IsVisible() const {
  return widget_ && widget_->IsVisible();
}

void VideoOverlayWindowViews::SetPlaybackState(PlaybackState state) {
  // Repeating a state costs no repaint. The first state compared against is kEndOfVideo.
  if (state == playback_state_) {
    return;
  }
  playback_state_ = state;
  // Every state other than kPlaying shows the play triangle. set_playing only stores the flag,
  // unlike set_struck, hence the explicit SchedulePaint below.
  play_pause_button_->set_playing(state == kPlaying);
  play_pause_button_->SetTooltipText(state == kPlaying ? u"Pause" : u"Play");
  play_pause_button_->SchedulePaint();
}

bool VideoOverlayWindowViews::OnKeyEvent(const ui::KeyEvent& event) {
  // Only the press counts; acting on the release too would toggle twice for one stroke. True tells
  // the caller that the key was used.
  if (event.type() == ui::EventType::kKeyPressed && event.key_code() == ui::VKEY_SPACE) {
    controller_->TogglePlayPause();
    return true;
  }
  return false;
}

bool VideoOverlayWindowViews::ControlsHitTestContainsPoint(const gfx::Point& point) {
  // Goes through the container's children and not a fixed list, so a control that a subclass adds
  // there is covered as well. Hidden controls are passed over and leave their area to dragging.
  for (views::View* control : controls_container_->children()) {
    if (control->GetVisible() && control->bounds().Contains(point)) {
      return true;
    }
  }
  return false;
}

