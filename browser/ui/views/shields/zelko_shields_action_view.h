// The shields button in the window's toolbar: its icon says whether the
// shields are up or down for the site in the active tab and, while they are
// up, carries the number of resources they blocked on the page; its tooltip
// gives the same number. A press opens the shields panel in a bubble under
// the button, and a second press closes it.
//
// Owned by the window's actions container; UI thread.
#ifndef BROWSER_UI_VIEWS_SHIELDS_ZELKO_SHIELDS_ACTION_VIEW_H_
#define BROWSER_UI_VIEWS_SHIELDS_ZELKO_SHIELDS_ACTION_VIEW_H_

#include <memory>
#include <string>

#include "base/memory/raw_ptr.h"
#include "base/scoped_observation.h"
#include "browser/shields/shields_update_throttle.h"
#include "browser/shields/zelko_shields_tab_helper.h"
#include "redoze/browser/ui/tab_strip_model_observer.h"
#include "ui/base/interaction/element_identifier.h"
#include "ui/views/controls/button/label_button.h"

class Profile;
class ShieldsBadgeImageSource;
class ShieldsPanelBubbleManager;
class TabStripModel;

namespace views {
class MenuButtonController;
}

inline constexpr char kShieldsStatsBadgeVisiblePref[] = "zelko.shields.stats_badge_visible";

class ZelkoShieldsActionView : public views::LabelButton,
                               public ZelkoShieldsTabHelper::Observer,
                               public TabStripModelObserver {
  METADATA_HEADER(ZelkoShieldsActionView, views::LabelButton)

 public:
  static constexpr char kShieldsPanelUrl[] = "redoze://zelko-shields.top-redoze/";
  // Names the button for features that look for it in the window.
  static const ui::ElementIdentifier kShieldsActionIcon;
  // The bitmap-independent size the toolbar lays the button out at.
  static constexpr int kWidth = 34;
  static constexpr int kHeight = 28;

  ZelkoShieldsActionView(Profile* profile, TabStripModel* tab_strip_model);
  ZelkoShieldsActionView(const ZelkoShieldsActionView&) = delete;
  ZelkoShieldsActionView& operator=(const ZelkoShieldsActionView&) = delete;
  ~ZelkoShieldsActionView() override;

  // Rebuilds the icon and the tooltip from the active tab.
  void UpdateIconState();
  // Each blocked resource of the active tab asks for a redraw: at most one
  // per frame interval happens (the last state always shows).

  // ZelkoShieldsTabHelper::Observer:
  void OnBlockedResourcesChanged() override;
  void OnShieldsStatusChanged() override;

  // TabStripModelObserver:
  void OnTabStripModelChanged(TabStripModel* tab_strip_model, const TabStripModelChange& change,
                              const TabStripSelectionChange& selection) override;
  void OnTabStripModelDestroyed(TabStripModel* tab_strip_model) override;

  // What the icon shows (tests).
  enum class IconKind { kShieldsDown, kShieldsUp, kShieldsUpBadge };
  IconKind icon_kind() const { return icon_kind_; }
  const std::string& badge_text() const { return badge_text_; }
  const ShieldsBadgeImageSource* image_source() const { return image_source_.get(); }
  views::MenuButtonController* menu_button_controller() const { return menu_button_controller_; }
  // Null until the first press.
  ShieldsPanelBubbleManager* bubble_manager() const { return bubble_manager_.get(); }

  // views::LabelButton: the icon fills the button, without padding.
  std::unique_ptr<views::Border> CreateDefaultBorder() const override;

 protected:
  void OnPaint(gfx::Canvas* canvas) override;
  gfx::Size CalculatePreferredSize() const override { return {kWidth, kHeight}; }

 private:
  void ButtonPressed();
  ZelkoShieldsTabHelper* ActiveHelper() const;

  // Owned by the button (its controller).
  raw_ptr<views::MenuButtonController> menu_button_controller_ = nullptr;
  raw_ptr<Profile> profile_;
  // Null once the model has gone (the window's end).
  raw_ptr<TabStripModel> tab_strip_model_;
  base::ScopedObservation<TabStripModel, TabStripModelObserver> tab_strip_observation_{this};
  // The active tab's helper.
  base::ScopedObservation<ZelkoShieldsTabHelper, ZelkoShieldsTabHelper::Observer>
      helper_observation_{this};
  std::unique_ptr<ShieldsBadgeImageSource> image_source_;
  IconKind icon_kind_ = IconKind::kShieldsDown;
  std::string badge_text_;
  std::unique_ptr<ShieldsPanelBubbleManager> bubble_manager_;
  ShieldsUpdateThrottle icon_update_throttle_{
      base::BindRepeating(&ZelkoShieldsActionView::UpdateIconState, base::Unretained(this))};
};

#endif  // BROWSER_UI_VIEWS_SHIELDS_ZELKO_SHIELDS_ACTION_VIEW_H_
