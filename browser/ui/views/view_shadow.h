// A soft drop shadow beneath a view, without repainting the view: a view of
// its own placed just below the shadowed one (among its siblings), grown by
// the room the shadow needs and following the view's bounds. Equal shadow
// parameters share one cached shadow description for the process.
//
// A view without a parent yet gets its shadow when it joins a widget
// under one. Whichever goes first, the shadowed view, the shadow's own
// view (its parent taking its children down) or this object, the others
// let go of it.
//
// Lives on the UI thread; owned by whoever owns the shadowed view's owner.
#ifndef BROWSER_UI_VIEWS_VIEW_SHADOW_H_
#define BROWSER_UI_VIEWS_VIEW_SHADOW_H_

#include <memory>
#include <vector>

#include "base/scoped_observation.h"
#include "ui/views/view.h"

class ViewShadow : public views::ViewObserver {
 public:
  struct ShadowParameters {
    int offset_x = 0;
    int offset_y = 0;
    int blur_radius = 0;
    SkColor color = 0;
    friend auto operator<=>(const ShadowParameters&, const ShadowParameters&) = default;
  };
  struct ShadowValue {
    int offset_x;
    int offset_y;
    double blur;
    SkColor color;
  };

  ViewShadow(views::View* view, int corner_radius, const ShadowParameters& params);
  ViewShadow(const ViewShadow&) = delete;
  ViewShadow& operator=(const ViewShadow&) = delete;
  ~ViewShadow() override;

  // The room the shadow takes outside the view, per side.
  gfx::Insets GetShadowMargin() const;
  // The shadow's own view (its bounds are the view's grown by the margin).
  views::View* shadow_view() const { return shadow_view_; }
  const std::vector<ShadowValue>* shadows() const { return shadows_; }
  views::View* view() const { return view_; }

  void UpdateShadowBounds();

  // views::ViewObserver:
  void OnViewBoundsChanged(views::View* observed_view) override;
  void OnViewIsDeleting(views::View* observed_view) override;
  void OnViewAddedToWidget(views::View* observed_view) override;
  void OnViewVisibilityChanged(views::View* observed_view, views::View* starting_view) override;

 private:
  class ShadowView;

  // Puts the shadow's view just below the view, once it has a parent.
  void AttachShadowView();

  views::View* view_;
  const int corner_radius_;
  const std::vector<ShadowValue>* shadows_;
  views::View* shadow_view_ = nullptr;
  base::ScopedObservation<views::View, views::ViewObserver> observation_{this};
};

// The shadow under the page and the panels beside it: corner radius 6 and
// the product's soft look.
std::unique_ptr<ViewShadow> CreateContentsShadow(views::View* view);

#endif  // BROWSER_UI_VIEWS_VIEW_SHADOW_H_
