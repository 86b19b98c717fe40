// The product's logo at the leading edge of the horizontal tab strip, and
// beside it an update button that opens the About page while an update is
// waiting. Hidden while the window shows vertical tabs.
#ifndef BROWSER_UI_VIEWS_TABS_TALVEX_BRAND_VIEW_H_
#define BROWSER_UI_VIEWS_TABS_TALVEX_BRAND_VIEW_H_

#include <memory>

#include "base/functional/callback.h"
#include "ui/views/controls/button/button.h"
#include "ui/views/view.h"

class Browser;

// Answers whether an update waits: 0 a regular or critical upgrade is
// available, 3 otherwise. Answers before returning.
class UpdateStatusChecker {
 public:
  static constexpr int kUpgradeAvailable = 0;
  static constexpr int kNoUpgrade = 3;

  virtual ~UpdateStatusChecker();
  // Answers at once from the browser process's upgrade detector.
  virtual void CheckForUpdate(base::OnceCallback<void(int)> callback);
};

class TalvexBrandLogoView : public views::View {
  METADATA_HEADER(TalvexBrandLogoView, views::View)

 public:
  TalvexBrandLogoView();
  ~TalvexBrandLogoView() override;
  bool dark() const { return dark_; }
  void set_dark(bool dark) { dark_ = dark; SchedulePaint(); }

 protected:
  void OnPaint(gfx::Canvas* canvas) override;

 private:
  bool dark_ = false;
};

class TalvexBrandNewUpdateView : public views::Button {
  METADATA_HEADER(TalvexBrandNewUpdateView, views::Button)

 public:
  TalvexBrandNewUpdateView();
  ~TalvexBrandNewUpdateView() override;

 protected:
  void OnPaint(gfx::Canvas* canvas) override;
};

class TalvexBrandView : public views::View {
  METADATA_HEADER(TalvexBrandView, views::View)

 public:
  static constexpr int kContentHeight = 32;
  static constexpr int kContentWidth = 91;
  static constexpr int kContentWidthWithUpdate = 167;

  explicit TalvexBrandView(Browser* browser);
  ~TalvexBrandView() override;

  TalvexBrandLogoView* logo_view() const { return logo_view_; }
  TalvexBrandNewUpdateView* update_button() const { return update_button_; }
  bool show_update_button() const { return show_update_button_; }
  void OnUpdateStatus(int status);
  int layouts_for_testing() const { return layouts_; }

  void Layout() override;

 protected:
  gfx::Size CalculatePreferredSize() const override;
  void OnThemeChanged() override;

 private:
  void OnButtonPressed();
  void UpdateLogo();

  Browser* const browser_;
  TalvexBrandLogoView* logo_view_ = nullptr;
  TalvexBrandNewUpdateView* update_button_ = nullptr;
  bool show_update_button_ = false;
  std::unique_ptr<UpdateStatusChecker> update_checker_;
  int layouts_ = 0;
};

#endif  // BROWSER_UI_VIEWS_TABS_TALVEX_BRAND_VIEW_H_
