#include "redoze/browser/ui/views/overlay/video_overlay_window_views.h"

#include <utility>

#include "base/functional/bind.h"
#include "content/public/browser/picture_in_picture_window_controller.h"
#include "ui/events/event.h"
#include "ui/gfx/canvas.h"
#include "ui/gfx/vector_icon.h"

OverlayWindowImageButton::OverlayWindowImageButton(PressedCallback callback, Glyph glyph)
    : views::Button(std::move(callback)), glyph_(glyph) {}

OverlayWindowImageButton::~OverlayWindowImageButton() = default;

void OverlayWindowImageButton::OnPaint(gfx::Canvas* canvas) {
  const SkColor color = SK_ColorWHITE;
  if (GetState() == ButtonState::kHovered) {
    canvas->FillRoundRect(GetLocalBounds(), 6, 0x33FFFFFF);
  }
  const gfx::Rect b = GetContentsBounds();
  if (!image_.IsEmpty()) {
    const int size = image_.size();
    gfx::PaintVectorIcon(canvas, *image_.vector_icon(),
                         gfx::Point(b.x() + (b.width() - size) / 2, b.y() + (b.height() - size) / 2),
                         size, GetColor(image_.color_id(), color));
    return;
  }
  const gfx::Point c(b.x() + b.width() / 2, b.y() + b.height() / 2);
  const int r = std::min(b.width(), b.height()) / 4;
  switch (glyph_) {
    case Glyph::kPlayPause:
      if (playing_) {
        canvas->FillRect(gfx::Rect(c.x - r, c.y - r, r * 2 / 3, 2 * r), color);
        canvas->FillRect(gfx::Rect(c.x + r / 3, c.y - r, r * 2 / 3, 2 * r), color);
      } else {
        canvas->FillPolygon({{c.x - r, c.y - r}, {c.x + r, c.y}, {c.x - r, c.y + r}}, color);
      }
      break;
    case Glyph::kPreviousTrack:
      canvas->FillPolygon({{c.x + r, c.y - r}, {c.x - r / 2, c.y}, {c.x + r, c.y + r}}, color);
      canvas->FillRect(gfx::Rect(c.x - r, c.y - r, 2, 2 * r), color);
      break;
    case Glyph::kNextTrack:
      canvas->FillPolygon({{c.x - r, c.y - r}, {c.x + r / 2, c.y}, {c.x - r, c.y + r}}, color);
      canvas->FillRect(gfx::Rect(c.x + r - 2, c.y - r, 2, 2 * r), color);
      break;
    case Glyph::kFullscreen: {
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
    default:
      canvas->StrokePolyline({{c.x - r, c.y - r}, {c.x + r, c.y + r}}, 2, color);
      canvas->StrokePolyline({{c.x + r, c.y - r}, {c.x - r, c.y + r}}, 2, color);
      break;
  }
}

BEGIN_METADATA(OverlayWindowImageButton, "redoze/browser/ui/views/overlay/video_overlay_window_views")

BackToTabLabelButton::BackToTabLabelButton(PressedCallback callback)
    : views::LabelButton(std::move(callback), u"Back to tab") {}

BackToTabLabelButton::~BackToTabLabelButton() = default;

BEGIN_METADATA(BackToTabLabelButton, "redoze/browser/ui/views/overlay/video_overlay_window_views")

// The video under the controls; its layout places them.
class VideoOverlayWindowViews::ContentsView : public views::View {
 public:
  explicit ContentsView(VideoOverlayWindowViews* window) : window_(window) {}
  void Layout() override {
    if (window_->controls_container_) {
      window_->controls_container_->SetBounds(0, 0, width(), height());
      window_->OnUpdateControlsBounds();
    }
  }
  void OnPaint(gfx::Canvas* canvas) override {
    // A frame of the video, under a scrim for the controls.
    canvas->FillRect(GetLocalBounds(), 0xFF101418);
    const int h = height();
    for (int y = 0; y < h; y += 4) {
      const int shade = 0x30 + (0x50 * y) / std::max(1, h);
      canvas->FillRect(gfx::Rect(0, y, width(), 4),
                       0xFF000000 | (shade / 3) << 16 | (shade / 2) << 8 | shade);
    }
    canvas->FillRect(GetLocalBounds(), 0x4D000000);
  }

 private:
  VideoOverlayWindowViews* const window_;
};

VideoOverlayWindowViews::VideoOverlayWindowViews(
    content::PictureInPictureWindowController* controller)
    : controller_(controller) {}

VideoOverlayWindowViews::~VideoOverlayWindowViews() {
  contents_view_ = nullptr;
  controls_container_ = nullptr;
  widget_ = nullptr;
  widget_owner_.reset();
}

int VideoOverlayWindowViews::width() const {
  return contents_view_ ? contents_view_->width() : 0;
}

int VideoOverlayWindowViews::height() const {
  return contents_view_ ? contents_view_->height() : 0;
}

void VideoOverlayWindowViews::Init(views::Widget* parent) {
  auto widget = std::make_unique<views::Widget>();
  views::Widget::InitParams params(views::Widget::InitParams::Type::kWindow);
  params.name = "PictureInPictureWindow";
  params.parent = parent;
  params.bounds = gfx::Rect(0, 0, kDefaultWidth, kDefaultHeight);
  widget->Init(std::move(params));
  contents_view_ = widget->SetContentsView(std::make_unique<ContentsView>(this));
  widget_ = widget.get();
  if (parent) {
    parent->AddOwnedChildWidget(std::move(widget));
  } else {
    widget_owner_ = std::move(widget);
  }
  SetUpViews();
  contents_view_->InvalidateLayout();
}

void VideoOverlayWindowViews::SetUpViews() {
  controls_container_ = contents_view_->AddChildView(std::make_unique<views::View>());
  close_button_ = controls_container_->AddChildView(std::make_unique<OverlayWindowImageButton>(
      base::BindRepeating(&content::PictureInPictureWindowController::Close,
                          base::Unretained(controller_)),
      OverlayWindowImageButton::Glyph::kClose));
  back_to_tab_button_ = controls_container_->AddChildView(CreateBackToTabButton(base::BindRepeating(
      &content::PictureInPictureWindowController::CloseAndFocusInitiator,
      base::Unretained(controller_))));
  previous_track_button_ =
      controls_container_->AddChildView(std::make_unique<OverlayWindowImageButton>(
          views::Button::PressedCallback(), OverlayWindowImageButton::Glyph::kPreviousTrack));
  play_pause_button_ = controls_container_->AddChildView(std::make_unique<OverlayWindowImageButton>(
      base::BindRepeating(
          [](content::PictureInPictureWindowController* controller) {
            controller->TogglePlayPause();
          },
          base::Unretained(controller_)),
      OverlayWindowImageButton::Glyph::kPlayPause));
  next_track_button_ = controls_container_->AddChildView(std::make_unique<OverlayWindowImageButton>(
      views::Button::PressedCallback(), OverlayWindowImageButton::Glyph::kNextTrack));
  // Tracks are offered only by pages that handle them.
  previous_track_button_->SetVisible(false);
  next_track_button_->SetVisible(false);
}

std::unique_ptr<views::LabelButton> VideoOverlayWindowViews::CreateBackToTabButton(
    views::Button::PressedCallback callback) {
  return std::make_unique<BackToTabLabelButton>(std::move(callback));
}

void VideoOverlayWindowViews::OnUpdateControlsBounds() {
  close_button_->SetBounds(width() - 36, 8, 28, 28);
  if (back_to_tab_button_) {
    back_to_tab_button_->SetBounds(width() - 72, 8, 28, 28);
  }
  play_pause_button_->SetBounds((width() - 48) / 2, (height() - 48) / 2, 48, 48);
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
  if (widget_ && !widget_->IsClosed()) {
    widget_->Close();
  }
}

bool VideoOverlayWindowViews::IsVisible() const {
  return widget_ && widget_->IsVisible();
}

void VideoOverlayWindowViews::SetPlaybackState(PlaybackState state) {
  if (state == playback_state_) {
    return;
  }
  playback_state_ = state;
  play_pause_button_->set_playing(state == kPlaying);
  play_pause_button_->SchedulePaint();
}

bool VideoOverlayWindowViews::OnKeyEvent(const ui::KeyEvent& event) {
  if (event.type() == ui::EventType::kKeyPressed && event.key_code() == ui::VKEY_SPACE) {
    controller_->TogglePlayPause();
    return true;
  }
  return false;
}

bool VideoOverlayWindowViews::ControlsHitTestContainsPoint(const gfx::Point& point) {
  for (views::View* control : controls_container_->children()) {
    if (control->GetVisible() && control->bounds().Contains(point)) {
      return true;
    }
  }
  return false;
}

