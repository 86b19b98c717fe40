// The ring a focused view shows along its highlight path. It is a child
// view of its host that fills the host, paints on top of the host's other
// children, takes no events and is left alone by layouts (it keeps itself
// the size of its host). It paints while its host has the focus, or while
// a predicate the host installs says so (a location bar whose text field
// has it).
//
//   views::FocusRing::Install(button);
//   views::FocusRing::Get(button)->SetColorId(kMyRingColor);
//
// Owned by the host's view tree; lives on the UI thread.
#ifndef UI_VIEWS_CONTROLS_FOCUS_RING_H_
#define UI_VIEWS_CONTROLS_FOCUS_RING_H_

#include <optional>

#include "base/functional/callback.h"
#include "base/scoped_observation.h"
#include "ui/views/view.h"

namespace views {

class FocusRing : public View, public ViewObserver {
  METADATA_HEADER(FocusRing, View)

 public:
  static constexpr int kDefaultThickness = 2;
  using HasFocusPredicate = base::RepeatingCallback<bool(const View* host)>;

  // The host's ring, made on the first call.
  static FocusRing* Install(View* host);
  // The host's ring, or null.
  static FocusRing* Get(View* host);
  // Takes the host's ring away (nothing when it has none).
  static void Remove(View* host);

  ~FocusRing() override;

  View* host() const { return host_; }
  void SetColorId(std::optional<ui::ColorId> color_id);
  void SetThickness(int thickness);
  int thickness() const { return thickness_; }
  void SetHasFocusPredicate(HasFocusPredicate predicate);
  // Whether the ring shows now.
  bool ShouldPaint() const;
  SkColor GetRingColor() const;

  // ViewObserver (the host):
  void OnViewFocused(View* observed_view) override;
  void OnViewBlurred(View* observed_view) override;
  void OnViewBoundsChanged(View* observed_view) override;
  void OnChildViewAdded(View* observed_view, View* child) override;
  void OnViewPropertyChanged(View* observed_view, const void* key) override;
  void OnViewIsDeleting(View* observed_view) override;

 protected:
  void OnPaint(gfx::Canvas* canvas) override;

 private:
  explicit FocusRing(View* host);

  View* host_;
  std::optional<ui::ColorId> color_id_;
  int thickness_ = kDefaultThickness;
  HasFocusPredicate has_focus_predicate_;
  base::ScopedObservation<View, ViewObserver> host_observation_{this};
};

}  // namespace views

#endif  // UI_VIEWS_CONTROLS_FOCUS_RING_H_
