// The frame of the omnibox popup: its contents (the popup's rows) inside a
// rounded, shadowed border that fills the popup widget.
//
// Lives on the UI thread; the contents view of the popup widget.
#ifndef REDOZE_BROWSER_UI_VIEWS_OMNIBOX_ROUNDED_OMNIBOX_RESULTS_FRAME_H_
#define REDOZE_BROWSER_UI_VIEWS_OMNIBOX_ROUNDED_OMNIBOX_RESULTS_FRAME_H_

#include <memory>
#include <optional>

#include "ui/views/view.h"

class LocationBarView;

// A bubble's border: a rounded outline with the shadow around it.
class BubbleBorder : public views::Border {
 public:
  static constexpr int kNoArrow = 0;

  BubbleBorder(int elevation, int corner_radius, SkColor color);
  ~BubbleBorder() override;

  // The space the shadow takes on each side for `elevation`.
  static gfx::Insets GetBorderAndShadowInsets(int elevation);
  // Replaces the insets the border reserves (the shadow is drawn anyway).
  void SetInsetsOverride(const gfx::Insets& insets) { set_insets(insets); }
  int corner_radius() const { return corner_radius_; }
  int elevation() const { return elevation_; }

  void Paint(gfx::Canvas* canvas, const views::View* view) const override;

 private:
  const int elevation_;
  const int corner_radius_;
  const SkColor color_;
};

class RoundedOmniboxResultsFrame : public views::View {
  METADATA_HEADER(RoundedOmniboxResultsFrame, views::View)

 public:
  static constexpr int kElevation = 16;
  // The platform's corner radius.
  static constexpr int kCornerRadius = 8;

  // `contents` is client-owned (its popup view keeps it).
  RoundedOmniboxResultsFrame(views::View* contents, LocationBarView* location_bar);
  ~RoundedOmniboxResultsFrame() override;

  views::View* contents() const { return contents_; }
  LocationBarView* location_bar() const { return location_bar_; }
  const BubbleBorder* bubble_border() const {
    return static_cast<const BubbleBorder*>(border());
  }

  // views::View:
  void Layout() override;

 protected:
  void OnPaint(gfx::Canvas* canvas) override;

 private:
  views::View* contents_;
  LocationBarView* const location_bar_;
};

#endif  // REDOZE_BROWSER_UI_VIEWS_OMNIBOX_ROUNDED_OMNIBOX_RESULTS_FRAME_H_
