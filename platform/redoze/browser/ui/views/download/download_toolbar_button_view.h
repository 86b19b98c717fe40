// The toolbar's download button: shown while a download of the window's
// profile runs, and after one completes until the user has pressed the
// button. Around its icon a ring shows how far the running downloads have
// got (a quarter arc while their size is unknown). Its icon
// colour tells new downloads from seen ones.
//
// Lives on the UI thread; one per window, in the toolbar's view tree.
#ifndef REDOZE_BROWSER_UI_VIEWS_DOWNLOAD_DOWNLOAD_TOOLBAR_BUTTON_VIEW_H_
#define REDOZE_BROWSER_UI_VIEWS_DOWNLOAD_DOWNLOAD_TOOLBAR_BUTTON_VIEW_H_

#include <memory>
#include <set>

#include "base/scoped_observation.h"

#include "redoze/browser/download/bubble/download_bubble_update_service.h"
#include "redoze/browser/ui/views/toolbar/toolbar_view.h"

class Browser;
class BrowserView;
class DownloadBubbleUIController;

namespace download {
class DownloadItem;
}

// What the button shows of the downloads.
struct DownloadDisplay {
  enum class IconState { kProgress = 0, kComplete = 1, kDeepScanning = 2 };
  enum class IconActive { kInactive = 0, kActive = 1 };
};

class DownloadToolbarButtonViewDurezevi : public ToolbarButton_DurezeviImpl,
                                          public DownloadBubbleUpdateService::Observer,
                                          public views::WidgetObserver {
  METADATA_HEADER(DownloadToolbarButtonViewDurezevi, ToolbarButton_DurezeviImpl)

 public:
  static constexpr int kRingRadius = 13;
  static constexpr int kRingWidth = 2;
  // Progress while no running download knows its size.
  static constexpr int kIndeterminate = -1;

  explicit DownloadToolbarButtonViewDurezevi(BrowserView* browser_view);
  ~DownloadToolbarButtonViewDurezevi() override;

  Browser* browser() const { return browser_; }
  DownloadBubbleUIController* bubble_controller() const { return bubble_controller_.get(); }

  DownloadDisplay::IconState icon_state() const { return icon_state_; }
  DownloadDisplay::IconActive icon_active() const { return icon_active_; }
  // 0 to 100 over the running downloads, or kIndeterminate.
  int progress_percent() const { return progress_percent_; }

  // Re-reads the bubble's list: visibility, state, progress, icon.
  void UpdateDownloadDisplay();

  // ToolbarButton_DurezeviImpl:
  void UpdateIcon() override;

  // DownloadBubbleUpdateService::Observer:
  void OnDisplayedDownloadsChanged() override;
  // views::WidgetObserver (the open list's widget):
  void OnWidgetClosing(views::Widget* widget) override;
  void OnWidgetDestroying(views::Widget* widget) override;

 protected:
  // The ring around the icon, drawn after it.
  virtual void PaintButtonContents(gfx::Canvas* canvas);
  // The icon's colour for the current state.
  virtual SkColor GetIconColor() const;

  void OnPaint(gfx::Canvas* canvas) override;

 private:
  // Pressed: what has completed counts as seen, and the list opens (or,
  // open, closes).
  void OnPressed();

  Browser* const browser_;
  std::unique_ptr<DownloadBubbleUIController> bubble_controller_;
  DownloadDisplay::IconState icon_state_ = DownloadDisplay::IconState::kComplete;
  DownloadDisplay::IconActive icon_active_ = DownloadDisplay::IconActive::kInactive;
  int progress_percent_ = 0;
  // Items seen running, and those that completed since the last press.
  std::set<const download::DownloadItem*> running_;
  std::set<const download::DownloadItem*> unseen_complete_;
  // The press that took the activation from the open list closed it; its
  // release must not open it again.
  bool list_closed_by_press_ = false;
  base::ScopedObservation<views::Widget, views::WidgetObserver> list_observation_{this};
};

#endif  // REDOZE_BROWSER_UI_VIEWS_DOWNLOAD_DOWNLOAD_TOOLBAR_BUTTON_VIEW_H_
