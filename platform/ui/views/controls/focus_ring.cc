/*
 * Draws a focus outline as a child view of the host and watches the host to stay in step with it.
 * Focus, blur and path changes only schedule a paint; whether to draw, and along which path, is
 * decided in OnPaint(). Bounds changes are copied at once, and newly added children are followed
 * by a reorder that keeps the ring last.
 */
#include "ui/views/controls/focus_ring.h"

#include "ui/views/accessibility/view_accessibility.h"
#include "ui/views/controls/highlight_path_generator.h"

namespace views {

FocusRing* FocusRing::Install(View* host) {
  if (FocusRing* ring = Get(host)) {
    return ring;
  }
  // The constructor is private, which std::make_unique can't call, hence the plain new.
  return host->AddChildView(std::unique_ptr<FocusRing>(new FocusRing(host)));
}

FocusRing* FocusRing::Get(View* host) {
  for (View* child : host->children()) {
    if (child->IsViewClass<FocusRing>()) {
      return static_cast<FocusRing*>(child);
    }
  }
  return nullptr;
}

void FocusRing::Remove(View* host) {
  if (FocusRing* ring = Get(host)) {
    host->RemoveChildViewT(ring);
  }
}

FocusRing::FocusRing(View* host) : host_(host) {
  SetProperty(kViewIgnoredByLayoutKey, true);
  // Drawing only: not a node of its own for assistive technology.
  GetViewAccessibility().SetIsIgnored(true);
  SetCanProcessEventsWithinSubtree(false);
  // Set by hand once, since the observer reports only later changes.
  SetBoundsRect(host->GetLocalBounds());
  host_observation_.Observe(host);
}

FocusRing::~FocusRing() = default;

void FocusRing::SetColorId(std::optional<ui::ColorId> color_id) {
  color_id_ = color_id;
  SchedulePaint();
}

void FocusRing::SetThickness(int thickness) {
  // At least 1, so 0 or a negative value still gives a visible line.
  thickness_ = std::max(1, thickness);
  SchedulePaint();
}

// The predicate is asked when the ring paints. Nothing here notices that its answer has changed,
// so whoever installs it must schedule a paint of the ring when it does.
void FocusRing::SetHasFocusPredicate(HasFocusPredicate predicate) {
  has_focus_predicate_ = std::move(predicate);
  SchedulePaint();
}

bool FocusRing::ShouldPaint() const {
  if (!host_ || !host_->IsDrawn()) {
    return false;
  }
  // A predicate replaces the focus test rather than adding to it; a host that isn't drawn shows no
  // ring either way.
  return has_focus_predicate_ ? has_focus_predicate_.Run(host_) : host_->HasFocus();
}

SkColor FocusRing::GetRingColor() const {
  return GetColor(color_id_.value_or(ui::kColorFocusableBorderFocused), 0xFF1A73E8);
}

void FocusRing::OnPaint(gfx::Canvas* canvas) {
  if (!ShouldPaint()) {
    return;
  }
  const HighlightPath path = HighlightPathGenerator::GetHighlightPath(host_);
  if (path.bounds.IsEmpty()) {
    return;
  }
  canvas->DrawRoundRect(path.bounds, path.corner_radius, thickness_, GetRingColor());
}

void FocusRing::OnViewFocused(View* observed_view) {
  SchedulePaint();
}

void FocusRing::OnViewBlurred(View* observed_view) {
  SchedulePaint();
}

void FocusRing::OnViewBoundsChanged(View* observed_view) {
  // Local bounds, because the ring is placed in its host's coordinates: it starts at the host's
  // origin wherever the host moves.
  SetBoundsRect(host_->GetLocalBounds());
}

void FocusRing::OnChildViewAdded(View* observed_view, View* child) {
  // The ring paints over every other child of its host.
  if (child != this && host_->children().back() != this) {
    // The ring observes the host before it is added, so it can be told of its own arrival; the
    // check above leaves that case out.
    host_->ReorderChildView(this, host_->children().size());
  }
}

void FocusRing::OnViewPropertyChanged(View* observed_view, const void* key) {
  if (key == kHighlightPathGeneratorKey) {
    SchedulePaint();
  }
}

void FocusRing::OnViewIsDeleting(View* observed_view) {
  // The ring may outlast this call, so it stops observing and drops the pointer; ShouldPaint()
  // then returns false on the null host.
  host_observation_.Reset();
  host_ = nullptr;
}

BEGIN_METADATA(FocusRing, "ui/views/controls/focus_ring")

}  // namespace views
