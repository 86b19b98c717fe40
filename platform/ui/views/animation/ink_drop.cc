/*
 * Paints a view's highlight and its ripple, both clipped to the view's highlight path. One
 * animation moves the ripple's radius and opacity between stored from and to values; the other
 * fades the highlight. AnimateToState sets the target state and starts the ripple, AnimationEnded
 * follows a triggered fill with its fade and tells observers of the end, and UpdateHighlight
 * decides afresh whether the highlight shows when state, hover or focus changes. Radii are stored
 * as fractions and become pixels only when read.
 */
#include "ui/views/animation/ink_drop.h"

#include <algorithm>
#include <cmath>

#include "ui/views/controls/highlight_path_generator.h"
#include "ui/views/view.h"

namespace views {
namespace {

// Scales the colour's own alpha instead of replacing it: alpha 128 at opacity 0.5 gives 64. The
// clamp keeps the result within a byte for the cast.
SkColor WithOpacity(SkColor color, double opacity) {
  const double alpha = std::clamp(opacity, 0.0, 1.0) * SkColorGetA(color);
  return SkColorSetA(color, static_cast<uint8_t>(std::lround(alpha)));
}

}  // namespace

InkDropHost::InkDropHost(View* host)
    : host_(host), ripple_(kPendingDuration, this, gfx::Tween::EASE_IN_OUT), highlight_(this) {
  highlight_.SetSlideDuration(kHighlightDuration);
}

InkDropHost::~InkDropHost() {
  // The animations go with this object; no step may reach the host after.
  ripple_.set_delegate(nullptr);
  highlight_.set_delegate(nullptr);
}

void InkDropHost::SetMode(InkDropMode mode) {
  if (mode_ == mode) {
    return;
  }
  mode_ = mode;
  if (mode_ == InkDropMode::kOff) {
    SnapToHidden();
    // With `mode_` already kOff, SnapToHidden makes a showing highlight start its fade-out; this
    // cuts that fade short.
    highlight_.Reset(0);
  }
  host_->SchedulePaint();
}

void InkDropHost::SetBaseColor(SkColor color) {
  base_color_ = color;
  // A fixed colour and a colour id replace each other. A callback is left in place and wins over
  // both.
  base_color_id_.reset();
  host_->SchedulePaint();
}

void InkDropHost::SetBaseColorId(ui::ColorId color_id) {
  base_color_id_ = color_id;
  base_color_.reset();
  host_->SchedulePaint();
}

void InkDropHost::SetBaseColorCallback(base::RepeatingCallback<SkColor()> callback) {
  base_color_callback_ = std::move(callback);
  host_->SchedulePaint();
}

// The order is callback, colour id, fixed colour, then the host's kColorPrimaryForeground.
// Callback and id are resolved at each call, not stored as a colour.
SkColor InkDropHost::GetBaseColor() const {
  if (base_color_callback_) {
    return base_color_callback_.Run();
  }
  if (base_color_id_) {
    return host_->GetColor(*base_color_id_, SK_ColorBLACK);
  }
  return base_color_.value_or(host_->GetColor(ui::kColorPrimaryForeground, SK_ColorBLACK));
}

void InkDropHost::SetVisibleOpacity(float opacity) {
  visible_opacity_ = std::clamp(opacity, 0.0f, 1.0f);
  host_->SchedulePaint();
}

void InkDropHost::SetHighlightOpacity(std::optional<float> opacity) {
  if (opacity) {
    opacity = std::clamp(*opacity, 0.0f, 1.0f);
  }
  highlight_opacity_ = opacity;
  host_->SchedulePaint();
}

void InkDropHost::SetShowHighlightOnHover(bool show) {
  highlight_on_hover_ = show;
  UpdateHighlight();
}

void InkDropHost::SetShowHighlightOnFocus(bool show) {
  highlight_on_focus_ = show;
  UpdateHighlight();
}

// From 0.2 to 1 at an animation value of 0.5, this gives 0.6.
double InkDropHost::Lerp(double from, double to) const {
  return from + (to - from) * ripple_.GetCurrentValue();
}

// At rest the to value alone counts, which is why the Snap methods can stop the ripple and simply
// set the fields.
double InkDropHost::GetRippleOpacity() const {
  return ripple_.is_animating() ? Lerp(from_opacity_, to_opacity_) : to_opacity_;
}

int InkDropHost::GetRippleRadius() const {
  const double fraction = ripple_.is_animating() ? Lerp(from_radius_, to_radius_) : to_radius_;
  return static_cast<int>(std::lround(fraction * CoverRadius()));
}

// Measures from the ripple's centre to the farthest corner, rounded up so that a full ripple
// reaches them all. With 30 by 40 bounds and the centre on one corner, the opposite corner is 50
// away.
int InkDropHost::CoverRadius() const {
  const gfx::Rect bounds = HighlightPathGenerator::GetHighlightPath(host_).bounds;
  int farthest = 0;
  for (const gfx::Point& corner : {bounds.origin(), gfx::Point(bounds.right(), bounds.y()),
                                   gfx::Point(bounds.x(), bounds.bottom()),
                                   gfx::Point(bounds.right(), bounds.bottom())}) {
    const double dx = corner.x - ripple_center_.x;
    const double dy = corner.y - ripple_center_.y;
    farthest = std::max(farthest, static_cast<int>(std::ceil(std::sqrt(dx * dx + dy * dy))));
  }
  return farthest;
}

void InkDropHost::RunRipple(double to_radius, double to_opacity, base::TimeDelta duration) {
  // From where the ripple stands now, so a turn mid-way has no jump.
  const double radius_now = ripple_.is_animating() ? Lerp(from_radius_, to_radius_) : to_radius_;
  const double opacity_now = GetRippleOpacity();
  // Both current values have to be read before this: once stopped, the ripple would report its old
  // target instead of its place on the way.
  ripple_.Stop();
  from_radius_ = radius_now;
  from_opacity_ = opacity_now;
  to_radius_ = to_radius;
  to_opacity_ = to_opacity;
  ripple_.SetDuration(duration);
  ripple_.Start();
  // Jumps to the end instead of skipping the run, so AnimationEnded still takes a triggered ripple
  // through its fade to hidden.
  if (mode_ == InkDropMode::kOnNoAnimate && ripple_.is_animating()) {
    ripple_.End();
  }
  host_->SchedulePaint();
}

void InkDropHost::AnimateToState(InkDropState state, const ui::LocatedEvent* event) {
  if (mode_ == InkDropMode::kOff) {
    return;
  }
  const HighlightPath path = HighlightPathGenerator::GetHighlightPath(host_);
  // A pending state begins a new ripple from nothing. A trigger or activation does so only when no
  // ripple is visible; after a press it carries on from the ripple already there.
  const bool starts_anew = state == InkDropState::kActionPending ||
                           state == InkDropState::kAlternateActionPending ||
                           ((state == InkDropState::kActionTriggered ||
                             state == InkDropState::kActivated) &&
                            !IsRippleVisible());
  if (starts_anew) {
    gfx::Point center = event ? event->location() : path.bounds.CenterPoint();
    // A point outside the highlight path is treated like a missing event: the ripple starts from
    // the middle of the path.
    if (!path.bounds.Contains(center)) {
      center = path.bounds.CenterPoint();
    }
    ripple_center_ = center;
    ripple_.Stop();
    from_radius_ = to_radius_ = 0;
    from_opacity_ = to_opacity_ = 0;
  }
  // Set before RunRipple, because in kOnNoAnimate mode AnimationEnded can run inside that call and
  // reads it.
  target_state_ = state;
  for (InkDropObserver* observer : std::vector<InkDropObserver*>(observers_)) {
    observer->InkDropAnimationStarted();
  }
  switch (state) {
    case InkDropState::kActionPending:
    case InkDropState::kAlternateActionPending:
      RunRipple(1, 1, kPendingDuration);
      break;
    case InkDropState::kActionTriggered:
    case InkDropState::kAlternateActionTriggered:
      // Fills, then fades: the fade starts when the fill ends.
      RunRipple(1, 1, kTriggeredDuration / 2);
      break;
    case InkDropState::kActivated:
      RunRipple(1, 1, kActivatedDuration);
      break;
    case InkDropState::kDeactivated:
    case InkDropState::kHidden:
      // Only the opacity heads for zero. A ripple still growing goes on towards its target radius
      // while it fades.
      RunRipple(to_radius_, 0, kHideDuration);
      break;
  }
  UpdateHighlight();
}

void InkDropHost::SnapToActivated() {
  if (mode_ == InkDropMode::kOff) {
    return;
  }
  ripple_.Stop();
  ripple_center_ = HighlightPathGenerator::GetHighlightPath(host_).bounds.CenterPoint();
  target_state_ = InkDropState::kActivated;
  from_radius_ = to_radius_ = 1;
  from_opacity_ = to_opacity_ = 1;
  UpdateHighlight();
  host_->SchedulePaint();
}

void InkDropHost::SnapToHidden() {
  ripple_.Stop();
  target_state_ = InkDropState::kHidden;
  from_radius_ = to_radius_ = 0;
  from_opacity_ = to_opacity_ = 0;
  UpdateHighlight();
  host_->SchedulePaint();
}

void InkDropHost::SetHovered(bool hovered) {
  hovered_ = hovered;
  UpdateHighlight();
}

void InkDropHost::SetFocused(bool focused) {
  focused_ = focused;
  UpdateHighlight();
}

bool InkDropHost::IsHighlightFadingInOrVisible() const {
  return highlight_.IsShowing();
}

// For a hovered view with highlight on hover, the highlight shows, gives way at kActionPending,
// and returns at kActionTriggered while the ripple is still running.
void InkDropHost::UpdateHighlight() {
  // The highlight makes way for a ripple that covers the view.
  const bool ripple_holds = target_state_ == InkDropState::kActionPending ||
                            target_state_ == InkDropState::kAlternateActionPending ||
                            target_state_ == InkDropState::kActivated;
  const bool show = mode_ != InkDropMode::kOff && !ripple_holds &&
                    ((hovered_ && highlight_on_hover_) || (focused_ && highlight_on_focus_));
  // IsShowing gives the direction of the fade, not its progress, so repeated calls leave a running
  // fade alone.
  if (show == highlight_.IsShowing()) {
    return;
  }
  if (show) {
    highlight_.Show();
  } else {
    highlight_.Hide();
  }
  if (mode_ == InkDropMode::kOnNoAnimate && highlight_.is_animating()) {
    highlight_.Reset(show ? 1 : 0);
  }
  host_->SchedulePaint();
}

void InkDropHost::Paint(gfx::Canvas* canvas) const {
  if (mode_ == InkDropMode::kOff) {
    return;
  }
  const double highlight = GetHighlightValue() * GetHighlightOpacity();
  // A ripple opacity of 0.5 with a visible opacity of 0.2 paints at 0.1, before the base colour's
  // own alpha is applied.
  const double ripple = GetRippleOpacity() * visible_opacity_;
  if (highlight <= 0 && ripple <= 0) {
    return;
  }
  const HighlightPath path = HighlightPathGenerator::GetHighlightPath(host_);
  const SkColor base = GetBaseColor();
  // Save and Restore confine the clip to this method. Without the clip, the circle would spill
  // over the edges, as its radius reaches to the farthest corner.
  canvas->Save();
  canvas->ClipRoundRect(path.bounds, path.corner_radius);
  if (highlight > 0) {
    canvas->FillRoundRect(path.bounds, path.corner_radius, WithOpacity(base, highlight));
  }
  if (ripple > 0) {
    canvas->FillCircle(ripple_center_, GetRippleRadius(), WithOpacity(base, ripple));
  }
  canvas->Restore();
}

void InkDropHost::HostRemovedFromWidget() {
  // Hover and focus are cleared first; otherwise the UpdateHighlight inside SnapToHidden could
  // bring the highlight back.
  hovered_ = false;
  focused_ = false;
  SnapToHidden();
  highlight_.Reset(0);
}

void InkDropHost::AnimationProgressed(const gfx::Animation* animation) {
  host_->SchedulePaint();
}

void InkDropHost::AnimationEnded(const gfx::Animation* animation) {
  host_->SchedulePaint();
  if (animation != &ripple_) {
    return;
  }
  const bool triggered = target_state_ == InkDropState::kActionTriggered ||
                         target_state_ == InkDropState::kAlternateActionTriggered;
  // The target opacity tells the two halves of a triggered ripple apart: 1 during the fill, 0
  // during the fade.
  if (triggered && to_opacity_ > 0) {
    // The fill ended; now the fade, after which the ripple is hidden.
    RunRipple(1, 0, kTriggeredDuration / 2);
    return;
  }
  // Kept before the state may turn to kHidden, so observers hear which state ended, such as
  // kActionTriggered.
  const InkDropState ended_in = target_state_;
  if (to_opacity_ == 0 && (triggered || target_state_ == InkDropState::kDeactivated)) {
    target_state_ = InkDropState::kHidden;
    UpdateHighlight();
  }
  NotifyRippleEnded(ended_in);
}

void InkDropHost::AddObserver(InkDropObserver* observer) {
  // An observer added twice is stored once, so it hears each event once and a single removal is
  // enough.
  if (!HasObserver(observer)) {
    observers_.push_back(observer);
  }
}

void InkDropHost::RemoveObserver(InkDropObserver* observer) {
  std::erase(observers_, observer);
}

bool InkDropHost::HasObserver(const InkDropObserver* observer) const {
  return std::find(observers_.begin(), observers_.end(), observer) != observers_.end();
}

void InkDropHost::NotifyRippleEnded(InkDropState state) {
  // An observer may remove itself (or another) while it hears this.
  for (InkDropObserver* observer : std::vector<InkDropObserver*>(observers_)) {
    // The loop runs over a copy, which still holds observers removed during it; this check skips
    // them.
    if (HasObserver(observer)) {
      observer->InkDropRippleAnimationEnded(state);
    }
  }
}

// Calling this again returns the existing object with its settings intact.
InkDropHost* InkDrop::Install(View* host) {
  if (!host->ink_drop_) {
    host->ink_drop_ = std::make_unique<InkDropHost>(host);
  }
  return host->ink_drop_.get();
}

// Null until Install has run, and again after Remove.
InkDropHost* InkDrop::Get(View* host) {
  return host->ink_drop_.get();
}

const InkDropHost* InkDrop::Get(const View* host) {
  return host->ink_drop_.get();
}

// Destroys the object, so pointers obtained earlier from Install or Get must not be used
// afterwards.
void InkDrop::Remove(View* host) {
  host->ink_drop_.reset();
}

}  // namespace views
