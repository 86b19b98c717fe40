// The ink drop of a view: a ripple that spreads from the point the user
// pressed and a highlight shown while the pointer is over the view (or it
// has the focus), both filling the view's highlight path in its base
// colour, beneath the view's own content.
//
// The ripple's target states: hidden; action pending (pressed: it grows);
// action triggered (released: it fills, then fades to hidden); activated
// (a button that stays on: it stays filled); deactivated (it fades to
// hidden); the alternate pair for a long press. Every change runs on the
// sequence's clock, so tests step it on mock time; reduced motion and
// kOnNoAnimate jump to the end.
//
//   views::InkDrop::Get(button)->SetMode(views::InkDropHost::InkDropMode::kOn);
//   views::InkDrop::Get(button)->SetBaseColorId(kColorToolbarInkDrop);
//
// Owned by its view (one per view, made by InkDrop::Install); a view that
// leaves its widget hides its ink drop at once. Lives on the UI thread.
#ifndef UI_VIEWS_ANIMATION_INK_DROP_H_
#define UI_VIEWS_ANIMATION_INK_DROP_H_

#include <memory>
#include <optional>
#include <vector>

#include "base/functional/callback.h"
#include "ui/color/color_id.h"
#include "ui/events/event.h"
#include "ui/gfx/animation/animation.h"
#include "ui/gfx/canvas.h"
#include "ui/gfx/color.h"

namespace views {

class View;

enum class InkDropState {
  kHidden,
  kActionPending,
  kActionTriggered,
  kAlternateActionPending,
  kAlternateActionTriggered,
  kActivated,
  kDeactivated,
};

// Hears a view's ink drop: a ripple starting towards a state, and a ripple
// ending in one (a trigger ends after its fade, reported as triggered).
class InkDropObserver {
 public:
  virtual void InkDropAnimationStarted() = 0;
  virtual void InkDropRippleAnimationEnded(InkDropState state) = 0;

 protected:
  virtual ~InkDropObserver() = default;
};

class InkDropHost : public gfx::AnimationDelegate {
 public:
  enum class InkDropMode { kOff, kOn, kOnNoAnimate };

  static constexpr float kDefaultVisibleOpacity = 0.175f;
  static constexpr float kDefaultHighlightOpacity = 0.128f;
  static constexpr base::TimeDelta kPendingDuration = base::Milliseconds(240);
  static constexpr base::TimeDelta kTriggeredDuration = base::Milliseconds(200);
  static constexpr base::TimeDelta kActivatedDuration = base::Milliseconds(150);
  static constexpr base::TimeDelta kHideDuration = base::Milliseconds(150);
  static constexpr base::TimeDelta kHighlightDuration = base::Milliseconds(200);

  explicit InkDropHost(View* host);
  InkDropHost(const InkDropHost&) = delete;
  InkDropHost& operator=(const InkDropHost&) = delete;
  ~InkDropHost() override;

  void SetMode(InkDropMode mode);
  InkDropMode GetMode() const { return mode_; }
  // The colour both parts are drawn in, before their opacity.
  void SetBaseColor(SkColor color);
  void SetBaseColorId(ui::ColorId color_id);
  // The colour asked anew at each paint (a colour that follows the host's
  // widget); it wins over a fixed colour or id.
  void SetBaseColorCallback(base::RepeatingCallback<SkColor()> callback);
  SkColor GetBaseColor() const;
  void SetVisibleOpacity(float opacity);
  float GetVisibleOpacity() const { return visible_opacity_; }
  void SetHighlightOpacity(std::optional<float> opacity);
  float GetHighlightOpacity() const { return highlight_opacity_.value_or(kDefaultHighlightOpacity); }
  void SetShowHighlightOnHover(bool show);
  void SetShowHighlightOnFocus(bool show);

  // Moves the ripple towards `state`; `event` (the host's coordinates) is
  // where it starts from, the path's centre without one.
  void AnimateToState(InkDropState state, const ui::LocatedEvent* event);
  void SnapToActivated();
  void SnapToHidden();
  InkDropState GetTargetInkDropState() const { return target_state_; }
  bool IsRippleVisible() const { return GetRippleOpacity() > 0; }

  // An observer is added once however often it is passed; it must leave
  // before it goes.
  void AddObserver(InkDropObserver* observer);
  void RemoveObserver(InkDropObserver* observer);
  bool HasObserver(const InkDropObserver* observer) const;

  void SetHovered(bool hovered);
  void SetFocused(bool focused);
  bool IsHighlightFadingInOrVisible() const;

  // What Paint draws now: the ripple's opacity (0 to 1, before the visible
  // opacity), its radius in pixels and centre; the highlight's opacity
  // (0 to 1, before the highlight opacity).
  double GetRippleOpacity() const;
  int GetRippleRadius() const;
  const gfx::Point& ripple_center() const { return ripple_center_; }
  double GetHighlightValue() const { return highlight_.GetCurrentValue(); }
  bool IsAnimatingForTesting() const { return ripple_.is_animating() || highlight_.is_animating(); }

  // Draws both parts in the host's coordinates, clipped to its path.
  void Paint(gfx::Canvas* canvas) const;
  // The host left its widget: both parts go at once.
  void HostRemovedFromWidget();

  // gfx::AnimationDelegate:
  void AnimationProgressed(const gfx::Animation* animation) override;
  void AnimationEnded(const gfx::Animation* animation) override;

 private:
  // Runs the ripple from where it is to (radius fraction, opacity).
  void RunRipple(double to_radius, double to_opacity, base::TimeDelta duration);
  void UpdateHighlight();
  // The radius that covers the whole path from the ripple's centre.
  int CoverRadius() const;
  double Lerp(double from, double to) const;

  void NotifyRippleEnded(InkDropState state);

  View* const host_;
  std::vector<InkDropObserver*> observers_;
  InkDropMode mode_ = InkDropMode::kOff;
  std::optional<SkColor> base_color_;
  std::optional<ui::ColorId> base_color_id_;
  base::RepeatingCallback<SkColor()> base_color_callback_;
  float visible_opacity_ = kDefaultVisibleOpacity;
  std::optional<float> highlight_opacity_;
  bool highlight_on_hover_ = true;
  bool highlight_on_focus_ = false;
  bool hovered_ = false;
  bool focused_ = false;
  InkDropState target_state_ = InkDropState::kHidden;
  gfx::Point ripple_center_;
  // The ripple moves from (from_radius_, from_opacity_) to (to_...) as
  // ripple_ runs; radius as a fraction of the cover radius.
  double from_radius_ = 0;
  double to_radius_ = 0;
  double from_opacity_ = 0;
  double to_opacity_ = 0;
  gfx::LinearAnimation ripple_;
  gfx::SlideAnimation highlight_;
};

class InkDrop {
 public:
  // The view's ink drop, made (off) on the first call.
  static InkDropHost* Install(View* host);
  // The view's ink drop, or null.
  static InkDropHost* Get(View* host);
  static const InkDropHost* Get(const View* host);
  static void Remove(View* host);
};

}  // namespace views

#endif  // UI_VIEWS_ANIMATION_INK_DROP_H_
