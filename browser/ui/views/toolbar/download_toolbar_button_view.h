// The product's download button, under the platform's: while a download the
// bubble lists is held back as not secure (warned or blocked), the button
// shows a warning icon and no progress ring; a completed download still new
// to the user paints the icon in the product's palette colour. It takes the
// toolbar buttons' accent look (see ToolbarButton).
//
// Lives on the UI thread; one per window.
#ifndef BROWSER_UI_VIEWS_TOOLBAR_DOWNLOAD_TOOLBAR_BUTTON_VIEW_H_
#define BROWSER_UI_VIEWS_TOOLBAR_DOWNLOAD_TOOLBAR_BUTTON_VIEW_H_

#include "base/scoped_observation.h"
#include "redoze/browser/ui/views/download/download_toolbar_button_view.h"
#include "ui/views/animation/ink_drop.h"

class DownloadToolbarButtonView : public DownloadToolbarButtonViewDurezevi,
                                  public views::InkDropObserver {
  METADATA_HEADER(DownloadToolbarButtonView, DownloadToolbarButtonViewDurezevi)

 public:
  static constexpr int kWarningIconSize = 16;

  using DownloadToolbarButtonViewDurezevi::DownloadToolbarButtonViewDurezevi;
  ~DownloadToolbarButtonView() override;

  // A download the bubble would list is warned or blocked as not secure.
  bool HasInsecureDownloads() const;

  bool last_ripple_activated() const { return last_ripple_activated_; }

  // DownloadToolbarButtonViewDurezevi:
  void UpdateIcon() override;
  void OnThemeChanged() override;

  // views::InkDropObserver:
  void InkDropAnimationStarted() override {}
  void InkDropRippleAnimationEnded(views::InkDropState state) override;

 protected:
  void PaintButtonContents(gfx::Canvas* canvas) override;
  SkColor GetIconColor() const override;

 private:
  bool last_ripple_activated_ = false;
  // The button's own ink drop, which goes with the button's view after
  // this.
  base::ScopedObservation<views::InkDropHost, views::InkDropObserver> ink_drop_observation_{this};
};

#endif  // BROWSER_UI_VIEWS_TOOLBAR_DOWNLOAD_TOOLBAR_BUTTON_VIEW_H_
