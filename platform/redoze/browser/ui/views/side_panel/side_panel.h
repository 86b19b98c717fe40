// The side panel beside the page: a header with the open entry's title over
// the entry's content. Which side it opens on is set by its owner.
//
// Lives on the UI thread.
#ifndef REDOZE_BROWSER_UI_VIEWS_SIDE_PANEL_SIDE_PANEL_H_
#define REDOZE_BROWSER_UI_VIEWS_SIDE_PANEL_SIDE_PANEL_H_

#include <string>

#include "ui/views/view.h"

class SidePanel : public views::View {
  METADATA_HEADER(SidePanel, views::View)

 public:
  static constexpr int kDefaultWidth = 320;

  SidePanel();
  ~SidePanel() override;

  // The entry shown (its title); empty: none, the panel is closed.
  void Open(const std::u16string& entry_title);
  void Close();
  bool HasCurrentEntry() const { return !entry_title_.empty(); }
  const std::u16string& entry_title() const { return entry_title_; }
  void SetPanelOnLeft(bool on_left);
  bool IsRightAligned() const { return !on_left_; }

 protected:
  void OnPaint(gfx::Canvas* canvas) override;
  gfx::Size CalculatePreferredSize() const override;

 private:
  std::u16string entry_title_;
  bool on_left_ = false;
};

#endif  // REDOZE_BROWSER_UI_VIEWS_SIDE_PANEL_SIDE_PANEL_H_
