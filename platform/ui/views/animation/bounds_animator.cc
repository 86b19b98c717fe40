/*
 * Slides child views to target rectangles, with one animation per view in a map keyed by view.
 * AnimateViewTo adds or restarts an entry, AnimationProgressed sets the bounds in between, and
 * finishing, completing and cancelling all go through Forget. A view is observed for as long as it
 * has an entry, so its removal or deletion drops the entry in time.
 */
#include "ui/views/animation/bounds_animator.h"

#include "base/location.h"
#include "base/task/sequenced_task_runner.h"

namespace views {

BoundsAnimator::BoundsAnimator(View* parent) : parent_(parent) {}

BoundsAnimator::~BoundsAnimator() {
  while (!moves_.empty()) {
    Forget(const_cast<View*>(moves_.begin()->first));
  }
}

void BoundsAnimator::AnimateViewTo(View* view, const gfx::Rect& target) {
  DCHECK_EQ(view->parent(), parent_);
  auto it = moves_.find(view);
  // Only a new entry registers the observer; a restarted move is registered already, and Forget
  // unregisters once.
  if (it == moves_.end()) {
    view->AddObserver(this);
    it = moves_.emplace(view, Move()).first;
  }
  Move& move = it->second;
  // A move restarted half-way sets out from where the view stands, so it does not jump.
  move.start = view->bounds();
  move.target = target;
  move.animation = std::make_unique<gfx::LinearAnimation>(duration_, this, tween_);
  move.animation->Start();
}

void BoundsAnimator::Complete() {
  while (!moves_.empty()) {
    View* view = const_cast<View*>(moves_.begin()->first);
    // Copied because Forget erases the entry. Forgetting comes before the bounds change, so code
    // which that change sets off sees the view as no longer moving.
    const gfx::Rect target = moves_.begin()->second.target;
    Forget(view);
    view->SetBoundsRect(target);
  }
}

void BoundsAnimator::Cancel() {
  while (!moves_.empty()) {
    Forget(const_cast<View*>(moves_.begin()->first));
  }
}

gfx::Rect BoundsAnimator::GetTargetBounds(const View* view) const {
  auto it = moves_.find(view);
  return it == moves_.end() ? view->bounds() : it->second.target;
}

View* BoundsAnimator::FindView(const gfx::Animation* animation) const {
  for (const auto& [view, move] : moves_) {
    if (move.animation.get() == animation) {
      return const_cast<View*>(view);
    }
  }
  return nullptr;
}

void BoundsAnimator::Forget(View* view) {
  auto it = moves_.find(view);
  if (it == moves_.end()) {
    return;
  }
  view->RemoveObserver(this);
  // The animation may be the one calling us: it goes after its call.
  std::unique_ptr<gfx::LinearAnimation> animation = std::move(it->second.animation);
  moves_.erase(it);
  if (animation) {
    // An animation kept for DeleteSoon must not call back into an animator that may be gone by
    // then.
    animation->set_delegate(nullptr);
    if (animation.get() == running_) {
      // It is calling us: it goes once its call has returned.
      base::SequencedTaskRunner::GetCurrentDefault()->DeleteSoon(FROM_HERE, std::move(animation));
    }
  }
}

void BoundsAnimator::AnimationProgressed(const gfx::Animation* animation) {
  // Lets a Forget reached through SetBoundsRect see that this animation is mid-call and put off
  // deleting it.
  running_ = animation;
  View* view = FindView(animation);
  if (!view) {
    return;
  }
  const Move& move = moves_.at(view);
  // With start x 0, target x 100 and a current value of 0.25, the view is placed at x 25.
  view->SetBoundsRect(
      gfx::Tween::RectValueBetween(animation->GetCurrentValue(), move.start, move.target));
  running_ = nullptr;
}

void BoundsAnimator::AnimationEnded(const gfx::Animation* animation) {
  running_ = animation;
  if (View* view = FindView(animation)) {
    const gfx::Rect target = moves_.at(view).target;
    Forget(view);
    view->SetBoundsRect(target);
  }
  running_ = nullptr;
}

void BoundsAnimator::OnViewRemovedFromWidget(View* observed_view) {
  Forget(observed_view);
}

void BoundsAnimator::OnViewIsDeleting(View* observed_view) {
  Forget(observed_view);
}

}  // namespace views
