/*
 * Draws the seek bar and turns mouse positions into a value from 0 to 1, which it reports to its
 * listener. Changes by the program enter through SetValue and those by the mouse through
 * SetValueByUser, and the reason passed along tells the listener which it was. A press opens a
 * drag and the release closes it, with the user's changes in between. Hover, press and the
 * animation together decide whether the thumb is painted.
 */
#include "browser/ui/views/picture_in_picture/seeker.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ui/events/event.h"
#include "ui/gfx/canvas.h"

Seeker::Seeker(Listener* listener) : listener_(listener) {
  thumb_animation_.SetSlideDuration(base::Milliseconds(150));
  SetPaintToLayer();
  layer()->SetName("Seeker");
  layer()->SetFillsBoundsOpaquely(false);
}

Seeker::~Seeker() = default;

void Seeker::SetValue(double value) {
  const double old = value_;
  value_ = std::clamp(value, 0.0, 1.0);
  // The comparison follows the clamping, so SetValue(1.2) on a bar that is already at 1 neither
  // repaints nor notifies.
  if (old != value_) {
    SchedulePaint();
    listener_->SliderValueChanged(this, value_, old, ChangeReason::kByApi);
  }
}

bool Seeker::HitTestPoint(const gfx::Point& point) const {
  if (!GetEnabled() || !IsDrawn()) {
    return false;
  }
  gfx::Rect area = GetLocalBounds();
  // On a bar of 200 x 12 this accepts x from 8 to 191 and y from 0 to 7.
  area.Inset(gfx::Insets::TLBR(0, 8, 4, 8));
  return area.Contains(point);
}

void Seeker::SetValueByUser(const gfx::Point& point) {
  const double old = value_;
  // At a width of 200, x = 50 gives 0.25. A drag may leave the view, so x = -10 gives 0; a width
  // of 0 must not be divided by. Unlike SetValue, this notifies even when the value stays the
  // same.
  value_ = width() > 0 ? std::clamp(static_cast<double>(point.x) / width(), 0.0, 1.0) : 0;
  SchedulePaint();
  listener_->SliderValueChanged(this, value_, old, ChangeReason::kByUser);
}

bool Seeker::OnMousePressed(const ui::MouseEvent& event) {
  if (!HitTestPoint(event.location())) {
    return false;
  }
  pressed_ = true;
  // The start is announced before the first value, so the listener can prepare, for example pause,
  // before it is asked to seek.
  listener_->SliderDragStarted(this);
  SetValueByUser(event.location());
  return true;
}

bool Seeker::OnMouseDragged(const ui::MouseEvent& event) {
  if (pressed_) {
    SetValueByUser(event.location());
  }
  return true;
}

void Seeker::OnMouseReleased(const ui::MouseEvent& event) {
  if (!pressed_) {
    return;
  }
  pressed_ = false;
  if (!GetEnabled() || !hovered_) {
    thumb_animation_.Hide();
  }
  listener_->SliderDragEnded(this);
}

void Seeker::OnMouseEntered(const ui::MouseEvent& event) {
  hovered_ = true;
  thumb_animation_.Show();
}

void Seeker::OnMouseExited(const ui::MouseEvent& event) {
  hovered_ = false;
  // While pressed, the thumb outlives the pointer's exit; OnMouseReleased hides it then, as
  // hovered_ is already false.
  if (!GetEnabled() || !pressed_) {
    thumb_animation_.Hide();
  }
}

void Seeker::AnimationProgressed(const gfx::Animation* animation) {
  SchedulePaint();
}

void Seeker::OnPaint(gfx::Canvas* canvas) {
  gfx::Rect track = GetLocalBounds();
  track.Inset(gfx::Insets::TLBR(4, 0, 4, 0));
  canvas->FillRect(track, kTrackColor);
  double progress = track.width() * value_;
  if (progress <= std::ldexp(1.0, -20)) {
    progress = 0;
  }
  canvas->FillRect(gfx::Rect(track.x(), track.y(), static_cast<int>(progress), track.height()),
                   kProgressColor);
  if ((GetEnabled() && (pressed_ || hovered_)) || thumb_animation_.is_animating()) {
    const gfx::Point center(static_cast<int>(track.x() + progress),
                            static_cast<int>(track.y() + track.height() * 0.5 - 1));
    // The factor lies just below 5, so the cast yields at most 4 and the radius grows from 2 to 6,
    // the size of the resting thumb. A plain 5 would reach 7 at the end of the animation.
    const int radius =
        thumb_animation_.is_animating()
            ? 2 + static_cast<int>(thumb_animation_.GetCurrentValue() *
                                   std::nextafter(5.0, 0.0))
            : 6;
    canvas->FillCircle(center, std::min(radius, 6), kProgressColor);
  }
}

BEGIN_METADATA(Seeker, "browser/ui/views/picture_in_picture/seeker")
