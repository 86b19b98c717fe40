// The top strip of a window: the horizontal tab strip in its container (one
// Tab per tab of the window's tab strip model, sharing the width down to a
// minimum), the new-tab button after the last tab and the tab search button
// at the end. The container's kMarginsKey sets its room within the region.
//
// Lives on the UI thread.
#ifndef REDOZE_BROWSER_UI_VIEWS_TABS_TAB_STRIP_REGION_VIEW_H_
#define REDOZE_BROWSER_UI_VIEWS_TABS_TAB_STRIP_REGION_VIEW_H_

#include "base/scoped_observation.h"
#include "redoze/browser/ui/tab_strip_model_observer.h"
#include "ui/views/controls/button/button.h"
#include "ui/views/view.h"

class Browser;
class TabStripModel;

namespace content {
class WebContents;
}

// One tab: its title, a favicon dot and a close box.
class Tab : public views::Button {
  METADATA_HEADER(Tab, views::Button)

 public:
  static constexpr int kMinimumWidth = 44;
  static constexpr int kStandardWidth = 236;
  static constexpr int kHeight = 34;

  Tab(TabStripModel* model, int index);
  ~Tab() override;

  // What a tab shows for its page: the page's title, else its host; "New
  // Tab" for the new tab page.
  static std::u16string TitleFor(content::WebContents* contents);

  void Update(int index);
  bool IsActive() const;
  const std::u16string& title() const { return title_; }

 protected:
  void OnPaint(gfx::Canvas* canvas) override;

 private:
  TabStripModel* const model_;
  int index_;
  std::u16string title_;
};

class TabStrip : public views::View, public TabStripModelObserver {
  METADATA_HEADER(TabStrip, views::View)

 public:
  explicit TabStrip(Browser* browser);
  ~TabStrip() override;

  int tab_count() const { return static_cast<int>(children().size()); }
  Tab* tab_at(int index) const;
  // The width the tabs take at `available` room.
  int GetTabsWidth(int available) const;

  // TabStripModelObserver:
  void OnTabStripModelChanged(TabStripModel* tab_strip_model, const TabStripModelChange& change,
                              const TabStripSelectionChange& selection) override;

  // views::View:
  void Layout() override;
  // The next or the previous tab becomes the active one.
  void SwitchTabByWheel(const ui::MouseWheelEvent& event);

 protected:
  gfx::Size CalculatePreferredSize() const override;

 private:
  void Rebuild();

  Browser* const browser_;
  base::ScopedObservation<TabStripModel, TabStripModelObserver> observation_{this};
};

// A round toolbar-style button that paints a glyph.
class TabStripControlButton : public views::Button {
  METADATA_HEADER(TabStripControlButton, views::Button)

 public:
  enum class Glyph { kPlus, kSearch };
  TabStripControlButton(PressedCallback callback, Glyph glyph);
  ~TabStripControlButton() override;

 protected:
  void OnPaint(gfx::Canvas* canvas) override;
  gfx::Size CalculatePreferredSize() const override { return {28, 28}; }

 private:
  Glyph glyph_;
};

class TabStripRegionView : public views::View {
  METADATA_HEADER(TabStripRegionView, views::View)

 public:
  static constexpr int kHeight = 40;

  explicit TabStripRegionView(Browser* browser);
  ~TabStripRegionView() override;

  Browser* browser() const { return browser_; }
  views::View* tab_strip_container() const { return tab_strip_container_; }
  TabStrip* tab_strip() const { return tab_strip_; }
  TabStripControlButton* new_tab_button() const { return new_tab_button_; }
  views::View* tab_search_container() const { return tab_search_container_; }
  TabStripControlButton* tab_search_button() const { return tab_search_button_; }
  // Room kept at the leading edge for the window controls.
  void set_leading_inset(int inset) { leading_inset_ = inset; }

  // Sets the container's kMarginsKey by the platform's rules.
  virtual void UpdateContainerMargins();

  // views::View:
  void Layout() override;

 protected:
  gfx::Size CalculatePreferredSize() const override;

 private:
  Browser* const browser_;
  views::View* tab_strip_container_;
  TabStrip* tab_strip_;
  TabStripControlButton* new_tab_button_;
  views::View* tab_search_container_;
  TabStripControlButton* tab_search_button_;
  int leading_inset_ = 0;
};

#endif  // REDOZE_BROWSER_UI_VIEWS_TABS_TAB_STRIP_REGION_VIEW_H_
