// Moves child views of one parent to new bounds over time (tabs sliding
// into place). Each view has its own animation; a view that leaves the tree
// while it moves is let go of at once.
//
// Lives on the UI thread; owned by the parent's owner, which outlives it.
#ifndef UI_VIEWS_ANIMATION_BOUNDS_ANIMATOR_H_
#define UI_VIEWS_ANIMATION_BOUNDS_ANIMATOR_H_

#include <map>
#include <memory>

#include "ui/gfx/animation/animation.h"
#include "ui/views/view.h"

namespace views {

class BoundsAnimator : public gfx::AnimationDelegate, public ViewObserver {
 public:
  explicit BoundsAnimator(View* parent);
  BoundsAnimator(const BoundsAnimator&) = delete;
  BoundsAnimator& operator=(const BoundsAnimator&) = delete;
  ~BoundsAnimator() override;

  void SetAnimationDuration(base::TimeDelta duration) { duration_ = duration; }
  void set_tween_type(gfx::Tween::Type type) { tween_ = type; }
  // Starts moving `view` (a child of the parent) from where it is to
  // `target`; a move under way is replaced.
  void AnimateViewTo(View* view, const gfx::Rect& target);
  bool IsAnimating(const View* view) const { return moves_.contains(view); }
  bool IsAnimating() const { return !moves_.empty(); }
  // Puts every moving view at its target now.
  void Complete();
  // Leaves every moving view where it is now.
  void Cancel();
  gfx::Rect GetTargetBounds(const View* view) const;

  // gfx::AnimationDelegate:
  void AnimationProgressed(const gfx::Animation* animation) override;
  void AnimationEnded(const gfx::Animation* animation) override;
  // ViewObserver:
  void OnViewRemovedFromWidget(View* observed_view) override;
  void OnViewIsDeleting(View* observed_view) override;

 private:
  struct Move {
    gfx::Rect start;
    gfx::Rect target;
    std::unique_ptr<gfx::LinearAnimation> animation;
  };

  View* FindView(const gfx::Animation* animation) const;
  void Forget(View* view);

  View* const parent_;
  base::TimeDelta duration_ = base::Milliseconds(200);
  gfx::Tween::Type tween_ = gfx::Tween::EASE_OUT;
  std::map<const View*, Move> moves_;
  // The animation whose delegate call is under way, if any.
  const gfx::Animation* running_ = nullptr;
};

}  // namespace views

#endif  // UI_VIEWS_ANIMATION_BOUNDS_ANIMATOR_H_
