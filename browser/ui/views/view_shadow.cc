/*
 * Draws a soft shadow in a separate view that sits directly under the shadowed view among its
 * siblings. The constructor finds or creates the cached description, starts observing the view and
 * tries to attach; without a parent, the attempt is repeated when the view joins a widget. Bounds
 * and visibility changes go through UpdateShadowBounds, which grows the shadow's view by
 * GetShadowMargin, and OnPaint takes the same margin off to find the shape again. ViewShadow and
 * ShadowView point at each other, so each clears the other's pointer when it goes.
 */
#include "browser/ui/views/view_shadow.h"

#include <cmath>
#include <map>

namespace {

using Cache = std::map<ViewShadow::ShadowParameters, std::vector<ViewShadow::ShadowValue>>;

// Allocated once and never deleted; map entries also stay put when others are added, so the
// shadows_ pointers into it remain valid.
Cache& ShadowCache() {
  static Cache* cache = new Cache();
  return *cache;
}

}  // namespace

class ViewShadow::ShadowView : public views::View {
 public:
  // Events are refused so that clicks in the margin, which can overlap neighbouring views, reach
  // what lies there.
  explicit ShadowView(ViewShadow* owner) : owner_(owner) { SetCanProcessEventsWithinSubtree(false); }
  // Taken down with its parent: its owner must not reach it again.
  ~ShadowView() override {
    if (owner_) {
      owner_->shadow_view_ = nullptr;
    }
  }
  void Forget() { owner_ = nullptr; }

 protected:
  void OnPaint(gfx::Canvas* canvas) override {
    if (!owner_) {
      return;
    }
    gfx::Rect shape = GetLocalBounds();
    shape.Inset(owner_->GetShadowMargin());
    for (const ShadowValue& value : *owner_->shadows()) {
      // The cached blur is twice the radius, so halving gives the radius back: 8 becomes 4.
      canvas->DrawShadow(shape, owner_->corner_radius_, static_cast<int>(value.blur / 2),
                         {value.offset_x, value.offset_y}, value.color);
    }
  }

 private:
  ViewShadow* owner_;
};

ViewShadow::ViewShadow(views::View* view, int corner_radius, const ShadowParameters& params)
    : view_(view), corner_radius_(corner_radius) {
  Cache& cache = ShadowCache();
  auto it = cache.find(params);
  if (it == cache.end()) {
    it = cache.emplace(params, std::vector<ShadowValue>{{params.offset_x, params.offset_y,
                                                         2.0 * params.blur_radius, params.color}})
             .first;
  }
  shadows_ = &it->second;
  observation_.Observe(view_);
  AttachShadowView();
}

void ViewShadow::AttachShadowView() {
  views::View* parent = view_ ? view_->parent() : nullptr;
  if (shadow_view_ || !parent) {
    return;
  }
  // Just below the view.
  shadow_view_ = parent->AddChildViewAt(std::make_unique<ShadowView>(this),
                                        *parent->GetIndexOf(view_));
  UpdateShadowBounds();
}

void ViewShadow::OnViewAddedToWidget(views::View* observed_view) {
  AttachShadowView();
}

ViewShadow::~ViewShadow() {
  observation_.Reset();
  if (shadow_view_) {
    static_cast<ShadowView*>(shadow_view_)->Forget();
    if (views::View* parent = shadow_view_->parent()) {
      parent->RemoveChildViewT(shadow_view_);
    }
  }
}

// Offset (0, 1) with blur radius 4 has a cached blur of 8, which gives 8 left and right, 7 on top
// and 9 below. Each side stops at 0, since an offset larger than the blur would make it negative.
gfx::Insets ViewShadow::GetShadowMargin() const {
  int left = 0, right = 0, top = 0, bottom = 0;
  for (const ShadowValue& value : *shadows_) {
    const int b = static_cast<int>(std::lround(value.blur));
    left = std::max(left, std::max(0, b - value.offset_x));
    right = std::max(right, std::max(0, b + value.offset_x));
    top = std::max(top, std::max(0, b - value.offset_y));
    bottom = std::max(bottom, std::max(0, b + value.offset_y));
  }
  return gfx::Insets::TLBR(top, left, bottom, right);
}

void ViewShadow::UpdateShadowBounds() {
  if (!view_ || !shadow_view_) {
    return;
  }
  const gfx::Insets margin = GetShadowMargin();
  const gfx::Rect b = view_->bounds();
  // A view at (10, 20) sized 100x50 with those margins of 8, 8, 7 and 9 gets a shadow view at (2,
  // 13) sized 116x66.
  shadow_view_->SetBounds(b.x() - margin.left(), b.y() - margin.top(), b.width() + margin.width(),
                          b.height() + margin.height());
  shadow_view_->SetVisible(view_->GetVisible());
}

void ViewShadow::OnViewBoundsChanged(views::View* observed_view) {
  UpdateShadowBounds();
}

void ViewShadow::OnViewVisibilityChanged(views::View* observed_view, views::View* starting_view) {
  UpdateShadowBounds();
}

std::unique_ptr<ViewShadow> CreateContentsShadow(views::View* view) {
  return std::make_unique<ViewShadow>(view, 6, ViewShadow::ShadowParameters{0, 1, 4, 0x11000000});
}

void ViewShadow::OnViewIsDeleting(views::View* observed_view) {
  // With view_ null, later calls to AttachShadowView and UpdateShadowBounds return early.
  observation_.Reset();
  view_ = nullptr;
  // The shadow's view goes with the view (also while their parent takes
  // its children down: it pops each before deleting it).
  if (shadow_view_) {
    views::View* shadow = shadow_view_;
    static_cast<ShadowView*>(shadow)->Forget();
    shadow_view_ = nullptr;
    if (views::View* parent = shadow->parent()) {
      parent->RemoveChildViewT(shadow);
    }
  }
}
