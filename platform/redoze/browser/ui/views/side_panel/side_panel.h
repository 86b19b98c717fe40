// The side panel beside the page: a header with the open entry's title over
// the entry's content. Which side it opens on is set by its owner.
//
// Lives on the UI thread.
#ifndef REDOZE_BROWSER_UI_VIEWS_SIDE_PANEL_SIDE_PANEL_H_
#define REDOZE_BROWSER_UI_VIEWS_SIDE_PANEL_SIDE_PANEL_H_

#include <memory>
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

  // The entry's content, first among the children (null: none; the panel
  // draws its placeholder list).
  virtual void SetContentView(std::unique_ptr<views::View> content);
  views::View* content_view() const { return content_view_; }
  // The coordinator's header: shown over the content.
  virtual void AddHeaderView(std::unique_ptr<views::View> header);

  // Whether Open() and Close() show and hide the panel, or its owner does
  // (animated).
  void set_owner_controls_visibility(bool value) { owner_controls_visibility_ = value; }

 protected:
  void OnPaint(gfx::Canvas* canvas) override;
  gfx::Size CalculatePreferredSize() const override;
  void Layout() override;

  views::View* content_view_ = nullptr;

 private:
  views::View* header_view_ = nullptr;
  bool owner_controls_visibility_ = false;
  std::u16string entry_title_;
  bool on_left_ = false;
};

#endif  // REDOZE_BROWSER_UI_VIEWS_SIDE_PANEL_SIDE_PANEL_H_
