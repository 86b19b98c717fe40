// The toolbar's app menu button. While an update is staged for the next
// relaunch the button widens: beside its icon a label ("Update", from the
// locale pack) on a rounded highlight whose colour says how urgent the
// relaunch is (the upgrade detector's severity). With the window refresh
// on, the platform draws the expanded button in its primary colours
// instead; an embedder may choose otherwise through the two colour queries.
//
// Follows the browser process's upgrade detector while it lives (none in a
// browser without one: the button stays collapsed). UI thread; owned by the
// toolbar's view tree.
#ifndef REDOZE_BROWSER_UI_VIEWS_TOOLBAR_BROWSER_APP_MENU_BUTTON_H_
#define REDOZE_BROWSER_UI_VIEWS_TOOLBAR_BROWSER_APP_MENU_BUTTON_H_

#include <optional>
#include <string>

#include "base/feature_list.h"
#include "base/scoped_observation.h"
#include "redoze/browser/ui/views/toolbar/toolbar_view.h"
#include "redoze/browser/upgrade_detector/upgrade_detector.h"
#include "ui/color/color_provider.h"

// The window refresh's look (on by default).
BASE_DECLARE_FEATURE(kRedozeRefresh2023);
BASE_DECLARE_FEATURE(kRedozeRefreshSecondary2023);

// The expanded label's text.
inline constexpr int IDS_APP_MENU_BUTTON_UPDATE = 20020;

class BrowserAppMenuButton : public ToolbarButton_DurezeviImpl,
                             public UpgradeDetector::Observer {
  METADATA_HEADER(BrowserAppMenuButton, ToolbarButton_DurezeviImpl)

 public:
  using Severity = UpgradeDetector::Severity;

  static constexpr int kCollapsedWidth = 32;
  static constexpr int kLabelPadding = 10;
  static constexpr int kHighlightRadius = 16;

  explicit BrowserAppMenuButton(PressedCallback callback);
  ~BrowserAppMenuButton() override;

  Severity severity() const { return severity_; }
  // Shown exactly while an update is staged.
  bool IsLabelExpanded() const { return severity_ != Severity::kNone; }
  const std::u16string& label_text() const { return label_text_; }

  // The highlight under the icon and the label; none draws none.
  virtual std::optional<ui::ColorId> GetHighlightColorId() const;
  // The expanded label's colour; none leaves it to the toolbar's button
  // colour.
  virtual std::optional<ui::ColorId> GetForegroundColorIdForExpandedLabel() const;

  // UpgradeDetector::Observer:
  void OnUpgradeStatusChanged() override;
  void OnUpgradeDetectorDestroying() override;

 protected:
  gfx::Size CalculatePreferredSize() const override;
  void OnPaint(gfx::Canvas* canvas) override;
  // The highlight colour by severity alone (none without one).
  std::optional<ui::ColorId> GetSeverityHighlightColorId() const;

 private:
  void UpdateSeverity();

  Severity severity_ = Severity::kNone;
  std::u16string label_text_;
  base::ScopedObservation<UpgradeDetector, UpgradeDetector::Observer> detector_observation_{this};
};

#endif  // REDOZE_BROWSER_UI_VIEWS_TOOLBAR_BROWSER_APP_MENU_BUTTON_H_
