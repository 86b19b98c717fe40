/*
 * Extends the platform's picture-in-picture window with its own controls and keeps them in step
 * with the media. SetUpViews has to run before the layout and the media updates, which use the
 * views it makes without a check. SetMediaPosition stores the position, and
 * UpdateTimestampPeriodically turns it into text and a bar value and decides whether the repeating
 * timer runs. In the other direction, the seek bar reports to this class as its listener, and the
 * user's changes become SeekTo calls on the controller. A drag holds back both the timer and the
 * bar's updates until it ends.
 */
#include "browser/ui/views/picture_in_picture/zelko_video_overlay_window_views.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "base/functional/bind.h"
#include "base/strings/utf_string_conversions.h"
#include "browser/ui/views/sidebar/sidebar_icons.h"
#include "content/public/browser/picture_in_picture_window_controller.h"
#include "framework/resources/locale_message_ids.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "ui/base/l10n/l10n_util.h"
#include "ui/base/models/image_model.h"
#include "ui/events/event.h"
#include "ui/gfx/canvas.h"
#include "ui/views/controls/label.h"

namespace {

constexpr int kIconArea = 20;
constexpr int kMargin = 16;
constexpr int kCenterButton = 48;
constexpr int kCenterSpacing = 8;

// A sum that stops at the int range.
int Add(int a, int b) {
  // The sum is formed in 64 bits, because signed overflow of int is undefined; the lowest int plus
  // -16 stays the lowest int.
  const int64_t sum = static_cast<int64_t>(a) + b;
  return static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(),
                                              std::numeric_limits<int>::max()));
}

base::TimeDelta SaturatedAdd(base::TimeDelta a, base::TimeDelta b) {
  const int64_t x = a.InMicroseconds(), y = b.InMicroseconds();
  int64_t out;
  if (__builtin_add_overflow(x, y, &out)) {
    // A sum of two numbers can overflow only when both have the same sign, so the sign of y alone
    // tells which end was passed.
    return y > 0 ? base::TimeDelta::Max() : base::TimeDelta::Min();
  }
  return base::Microseconds(out);
}

}  // namespace

ZelkoBackToTabLabelButton::ZelkoBackToTabLabelButton(PressedCallback callback)
    : BackToTabLabelButton(std::move(callback)) {
  // The icon fills the button: no padding around it.
  SetBorder(views::CreateEmptyBorder(gfx::Insets()));
}

ZelkoBackToTabLabelButton::~ZelkoBackToTabLabelButton() = default;

void ZelkoBackToTabLabelButton::OnPaint(gfx::Canvas* canvas) {
  // The icon is the button's image; the hover shows under it.
  if (GetState() == ButtonState::kHovered) {
    // White at one fifth opacity (0x33 of 0xFF), with corners of radius 6.
    canvas->FillRoundRect(GetLocalBounds(), 6, 0x33FFFFFF);
  }
}

BEGIN_METADATA(ZelkoBackToTabLabelButton,
               "browser/ui/views/picture_in_picture/zelko_video_overlay_window_views")

ZelkoVideoOverlayWindowViews::ZelkoVideoOverlayWindowViews(
    content::PictureInPictureWindowController* controller)
    : VideoOverlayWindowViews(controller) {}

ZelkoVideoOverlayWindowViews::~ZelkoVideoOverlayWindowViews() {
  // The timer's callback holds a bare pointer to this window, so it must not fire once destruction
  // has begun.
  timestamp_timer_.Stop();
}

// static
std::u16string ZelkoVideoOverlayWindowViews::GetTimeText(base::TimeDelta time) {
  // Division drops fractions, so 59.9 s shows as "00:59". 754 s gives "12:34"; 3725 s gives 1
  // hour, 125 / 60 = 2 minutes and 5 seconds, "01:02:05". Hours are not wrapped into days.
  const int64_t seconds = time.InMicroseconds() / base::kMicrosecondsPerSecond;
  const int64_t minutes = (seconds % 3600) / 60;
  const int64_t rest = seconds % 60;
  char text[48];
  if (seconds >= 3600 || seconds <= -3600) {
    std::snprintf(text, sizeof(text), "%02lld:%02lld:%02lld",
                  static_cast<long long>(seconds / 3600), static_cast<long long>(minutes),
                  static_cast<long long>(rest));
  } else {
    std::snprintf(text, sizeof(text), "%02lld:%02lld", static_cast<long long>(minutes),
                  static_cast<long long>(rest));
  }
  return base::ASCIIToUTF16(text);
}

std::unique_ptr<views::LabelButton> ZelkoVideoOverlayWindowViews::CreateBackToTabButton(
    views::Button::PressedCallback callback) {
  return std::make_unique<ZelkoBackToTabLabelButton>(std::move(callback));
}

void ZelkoVideoOverlayWindowViews::SetUpViews() {
  // The platform's part goes first: the container and the close, back-to-tab and track buttons
  // used below come from it.
  VideoOverlayWindowViews::SetUpViews();
  views::View* controls = controls_container_view();
  // The container owns the three added views; the fields only point to them. The unretained
  // controller in the callback relies on the controller owning this window and so outliving the
  // button.
  fullscreen_button_ = controls->AddChildView(std::make_unique<OverlayWindowImageButton>(
      base::BindRepeating(&content::PictureInPictureWindowController::RequestFullscreen,
                          base::Unretained(controller())),
      OverlayWindowImageButton::Glyph::kFullscreen));
  fullscreen_button_->SetTooltipText(l10n_util::GetStringUTF16(IDS_PICTURE_IN_PICTURE_FULL_SCREEN));
  fullscreen_button_->SetPaintToLayer();
  fullscreen_button_->layer()->SetName("FullscreenButton");
  fullscreen_button_->layer()->SetFillsBoundsOpaquely(false);
  timestamp_ = controls->AddChildView(std::make_unique<views::Label>());
  timestamp_->SetEnabledColorId(kColorPipWindowForeground);
  // Otherwise the label would adjust the given colour to the background it assumes, while what
  // lies behind it here is video.
  timestamp_->SetAutoColorReadabilityEnabled(false);
  timestamp_->SetPaintToLayer();
  timestamp_->layer()->SetName("Timestamp");
  timestamp_->layer()->SetFillsBoundsOpaquely(false);
  seeker_ = controls->AddChildView(std::make_unique<Seeker>(this));
  // Both stay hidden until there is something to show: the timestamp waits for a position, the bar
  // for a position with a usable duration.
  timestamp_->SetVisible(false);
  seeker_->SetVisible(false);
  // The product's icons, in the window's foreground colour at 20 px.
  auto icon = [](const gfx::VectorIcon& vector_icon) {
    return ui::ImageModel::FromVectorIcon(vector_icon, kColorPipWindowForeground, kIconArea);
  };
  close_button()->SetImageModel(icon(sidebar_icons::kMirvelCloseIcon));
  fullscreen_button_->SetImageModel(icon(sidebar_icons::kMirvelFullscreenOnIcon));
  // The back-to-tab button shows its icon; its text becomes the tooltip.
  if (views::LabelButton* back = back_to_tab_button()) {
    back->SetImageModel(icon(sidebar_icons::kMirvelPictureInPictureReturnIcon));
    // The text has to be read before it is cleared, since it lives on only as the tooltip.
    const std::u16string text = back->GetText();
    back->SetText(std::u16string());
    back->label()->SetVisible(false);
    back->SetTooltipText(text);
  }
  previous_track_button()->SetImageModel(icon(sidebar_icons::kMirvelPreviousOutlineIcon));
  next_track_button()->SetImageModel(icon(sidebar_icons::kMirvelNextOutlineIcon));
}

// The null check covers a call that comes before SetUpViews has made the bar, and the widget check
// makes sure that the point can be converted between two views of one window.
int ZelkoVideoOverlayWindowViews::GetNonClientComponent(const gfx::Point& point) {
  // The seek bar takes the mouse instead of the window being dragged.
  if (seeker_ && seeker_->GetWidget() == GetWidget() &&
      seeker_->HitTestPoint(views::View::ConvertPointToTarget(contents_view(), seeker_, point))) {
    return HTCLIENT;
  }
  return VideoOverlayWindowViews::GetNonClientComponent(point);
}

void ZelkoVideoOverlayWindowViews::OnUpdateControlsBounds() {
  VideoOverlayWindowViews::OnUpdateControlsBounds();
  const int w = width();
  const int h = height();
  // Close: its 20 px icon ends 16 px from the right, starts 16 px down.
  const gfx::Insets close_insets = close_button()->GetInsets();
  // The button is larger than its icon by its insets, and the sums below place the icon, not the
  // button. With insets of 8 and a window 400 wide, the button is 36 wide and close_x is 384 - 28
  // = 356, so the icon covers 364 to 384. Likewise y is 16 - 8 = 8.
  const gfx::Size button(kIconArea + close_insets.width(), kIconArea + close_insets.height());
  const int close_x = Add(Add(w, -kMargin), Add(-button.width(), close_insets.right()));
  const int y = kMargin - close_insets.top();
  close_button()->SetBounds(close_x, y, button.width(), button.height());
  const gfx::Insets own = fullscreen_button_->GetInsets();
  // Measured from the left edge of the close icon, again to leave 16 px between the icons.
  // Continuing the example: 364 - 16 - 28 = 320, which puts this icon at 328 to 348. The
  // back-to-tab button then steps left from here in the same way.
  const int fullscreen_x =
      Add(Add(close_x, close_insets.left()), Add(-kMargin, Add(-button.width(), own.right())));
  fullscreen_button_->SetBounds(fullscreen_x, y, button.width(), button.height());
  if (views::LabelButton* back = back_to_tab_button()) {
    const int back_x = Add(Add(fullscreen_x, close_insets.left()),
                           Add(-kMargin, Add(-button.width(), back->GetInsets().right())));
    back->SetBounds(back_x, y, button.width(), button.height());
  }
  // The centre row: the visible ones of the tracks, play/pause, the
  // slides, microphone, camera and hang up.
  std::vector<views::View*> row;
  for (views::View* control : CentreControls()) {
    // Entries may be null. Hidden controls are left out before counting, so the visible ones stay
    // centred without gaps.
    if (control && control->GetVisible()) {
      row.push_back(control);
    }
  }
  const int count = static_cast<int>(row.size());
  // Each button counts with a gap, and the last gap is given back. Three buttons in a width of 400
  // need 168 - 8 = 160, so they start at 120, 176 and 232 and end at 280, with 120 left on either
  // side.
  int x = (w - (kCenterButton + kCenterSpacing) * count + kCenterSpacing) / 2;
  const int row_y = (h - kCenterButton) / 2;
  for (views::View* control : row) {
    control->SetBounds(x, row_y, kCenterButton, kCenterButton);
    x += kCenterButton + kCenterSpacing;
  }
  const int seeker_height = seeker_->GetPreferredSize().height();
  seeker_->SetBounds(0, h - seeker_height, w, seeker_height);
  // The bar's bounds and the label's visibility must both be settled before PlaceTimestamp, which
  // reads the bar's height and does nothing for a hidden label.
  timestamp_->SetVisible(position_.has_value());
  PlaceTimestamp();
}

// Puts the label 8 px from the left, directly above the bar: in a window 225 high, a label of 15
// over a bar of 12 starts at y = 198. Call it again whenever the text may have changed size.
void ZelkoVideoOverlayWindowViews::PlaceTimestamp() {
  if (!timestamp_->GetVisible()) {
    return;
  }
  const gfx::Size size = timestamp_->GetPreferredSize();
  timestamp_->SetBounds(8, height() - size.height() - seeker_->height(), size.width(),
                        size.height());
}

void ZelkoVideoOverlayWindowViews::Close() {
  timestamp_timer_.Stop();
  VideoOverlayWindowViews::Close();
}

void ZelkoVideoOverlayWindowViews::ShowInactive() {
  VideoOverlayWindowViews::ShowInactive();
  // Comes after the window is shown, because the update stops the timer for a widget that is not
  // visible.
  UpdateTimestampPeriodically();
}

void ZelkoVideoOverlayWindowViews::Hide() {
  timestamp_timer_.Stop();
  VideoOverlayWindowViews::Hide();
}

void ZelkoVideoOverlayWindowViews::SetMediaPosition(
    const std::optional<media_session::MediaPosition>& position) {
  position_ = position;
  // The update starts the timer only when it is not running, so stopping it here begins a fresh
  // interval with the new position. Placing the label comes last, as it needs the size of the new
  // text.
  timestamp_timer_.Stop();
  UpdateTimestampPeriodically();
  timestamp_->SetVisible(position_.has_value());
  PlaceTimestamp();
}

void ZelkoVideoOverlayWindowViews::SetSeekerEnabled(bool enabled) {
  seeker_->SetEnabled(enabled);
}

void ZelkoVideoOverlayWindowViews::SetPlaybackState(PlaybackState state) {
  VideoOverlayWindowViews::SetPlaybackState(state);
  state_ = state;
  // Only stopping happens here. For kPlaying the timer starts with the next
  // UpdateTimestampPeriodically, which reads state_.
  if (state != kPlaying) {
    timestamp_timer_.Stop();
  }
}

// Serves both as the direct refresh and as the timer's callback, so each run also decides whether
// there will be another.
void ZelkoVideoOverlayWindowViews::UpdateTimestampPeriodically() {
  const base::TimeDelta duration = position_ ? position_->duration() : base::TimeDelta();
  // An endless or very short duration gets neither text nor bar, which also keeps zero and
  // infinity out of the division below. At 30 s of 120 s the text is "00:30 / 02:00" and the bar
  // stands at 0.25.
  if (position_ && !duration.is_zero() && !duration.is_inf() && duration >= base::Seconds(1)) {
    const base::TimeDelta at = position_->GetPosition();
    const std::u16string text = GetTimeText(at) + u" / " + GetTimeText(duration);
    // The timer fires more often than the seconds change, so an unchanged text is not laid out
    // again.
    if (timestamp_->GetText() != text) {
      timestamp_->SetText(text);
      timestamp_->SetSize(timestamp_->GetPreferredSize());
    }
    // During a drag the bar belongs to the user; writing the played position would pull the thumb
    // away from the pointer.
    if (!seeker_dragging_) {
      seeker_->SetValue(at.InSecondsF() / duration.InSecondsF());
    }
    if (!seeker_->GetVisible()) {
      seeker_->SetVisible(true);
    }
  } else {
    timestamp_->SetText(std::u16string());
    seeker_->SetValue(0);
    seeker_->SetVisible(false);
  }
  const bool may_run = position_ && GetWidget() && GetWidget()->IsVisible() && !seeker_dragging_;
  if (!may_run) {
    timestamp_timer_.Stop();
    return;
  }
  // Inside a timer callback the repeating timer is still running, so it is left alone and not
  // restarted on every tick.
  if (state_ == kPlaying && !timestamp_timer_.IsRunning()) {
    timestamp_timer_.Start(FROM_HERE, kTimestampInterval,
                           base::BindRepeating(
                               &ZelkoVideoOverlayWindowViews::UpdateTimestampPeriodically,
                               base::Unretained(this)));
  } else if (state_ != kPlaying && timestamp_timer_.IsRunning()) {
    timestamp_timer_.Stop();
  }
}

bool ZelkoVideoOverlayWindowViews::OnKeyEvent(const ui::KeyEvent& event) {
  if (!position_ || event.type() != ui::EventType::kKeyPressed) {
    return VideoOverlayWindowViews::OnKeyEvent(event);
  }
  // From 1:00, the right key asks for 1:10 and the left key for 0:50.
  const base::TimeDelta at = position_->GetPosition();
  if (event.key_code() == ui::VKEY_RIGHT) {
    controller()->SeekTo(SaturatedAdd(at, kSeekStep));
  } else if (event.key_code() == ui::VKEY_LEFT) {
    controller()->SeekTo(SaturatedAdd(at, -kSeekStep));
  }
  // Every other key too: the platform's keys do not run with a position.
  return true;
}

bool ZelkoVideoOverlayWindowViews::ControlsHitTestContainsPoint(const gfx::Point& point) {
  // The point is relative to the window, so the bar's origin is taken off first: with the bar at y
  // = 213, a point at y = 216 becomes 3. A hidden or disabled bar never matches.
  if (seeker_->HitTestPoint(
          gfx::Point(point.x - seeker_->x(), point.y - seeker_->y()))) {
    return true;
  }
  if (fullscreen_button_->GetMirroredBounds().Contains(point)) {
    return true;
  }
  return VideoOverlayWindowViews::ControlsHitTestContainsPoint(point);
}

void ZelkoVideoOverlayWindowViews::SliderValueChanged(Seeker* seeker, double value,
                                                      double old_value,
                                                      Seeker::ChangeReason reason) {
  // The timer's own SetValue calls arrive here too, as kByApi. Acting on them would make every
  // refresh seek the video.
  if (reason == Seeker::ChangeReason::kByApi || !position_) {
    return;
  }
  // The value is a fraction of the duration: 0.25 of 120 s gives 30,000,000 microseconds.
  const double micros = position_->duration().InMicroseconds() * value;
  const double clamped = std::clamp(micros, static_cast<double>(std::numeric_limits<int64_t>::min()),
                                    static_cast<double>(std::numeric_limits<int64_t>::max()));
  controller()->SeekTo(base::Microseconds(static_cast<int64_t>(clamped)));
}

void ZelkoVideoOverlayWindowViews::SliderDragStarted(Seeker* seeker) {
  timestamp_timer_.Stop();
  seeker_dragging_ = true;
  // Noted before the toggle, which may change state_ through SetPlaybackState; the end of the drag
  // relies on the state from before.
  was_playing_before_drag_ = state_ == kPlaying;
  if (was_playing_before_drag_) {
    controller()->TogglePlayPause();
  }
}

void ZelkoVideoOverlayWindowViews::SliderDragEnded(Seeker* seeker) {
  // Cleared before the update, which would otherwise leave the bar alone and keep the timer
  // stopped.
  seeker_dragging_ = false;
  UpdateTimestampPeriodically();
  // The toggle could also pause, so it is used only if the video was playing before and is paused
  // now. One that reached its end during the drag, or already plays again, is left as it is.
  if (was_playing_before_drag_ && state_ == kPaused) {
    controller()->TogglePlayPause();
  }
}
