// The window's toolbar: back, forward and reload, the location bar (the
// page's address in a rounded field, with room at its end for the
// embedder's actions), and the app menu button at the end.
//
// Lives on the UI thread.
#ifndef REDOZE_BROWSER_UI_VIEWS_TOOLBAR_TOOLBAR_VIEW_H_
#define REDOZE_BROWSER_UI_VIEWS_TOOLBAR_TOOLBAR_VIEW_H_

#include "ui/views/controls/button/button.h"
#include "ui/views/view.h"

class Browser;

class ToolbarButton : public views::Button {
  METADATA_HEADER(ToolbarButton, views::Button)

 public:
  enum class Icon { kBack, kForward, kReload, kMenu, kShields, kWallet, kSidebar };
  ToolbarButton(PressedCallback callback, Icon icon);
  ~ToolbarButton() override;

 protected:
  void OnPaint(gfx::Canvas* canvas) override;
  gfx::Size CalculatePreferredSize() const override { return {32, 32}; }

 private:
  Icon icon_;
};

// The address field.
class LocationBarView : public views::View {
  METADATA_HEADER(LocationBarView, views::View)

 public:
  explicit LocationBarView(Browser* browser);
  ~LocationBarView() override;

  // What the field shows: the user's text, else the active page's address.
  std::u16string GetText() const;
  // Holds the embedder's buttons at the field's end.
  views::View* trailing_container() const { return trailing_container_; }

  // views::View:
  void Layout() override;

 protected:
  void OnPaint(gfx::Canvas* canvas) override;
  gfx::Size CalculatePreferredSize() const override { return {400, 32}; }

 private:
  Browser* const browser_;
  views::View* trailing_container_;
};

class ToolbarView : public views::View {
  METADATA_HEADER(ToolbarView, views::View)

 public:
  static constexpr int kHeight = 44;

  explicit ToolbarView(Browser* browser);
  ~ToolbarView() override;

  Browser* browser() const { return browser_; }
  LocationBarView* location_bar() const { return location_bar_; }
  ToolbarButton* app_menu_button() const { return app_menu_button_; }
  ToolbarButton* back_button() const { return back_; }

 protected:
  gfx::Size CalculatePreferredSize() const override { return {800, kHeight}; }

 private:
  Browser* const browser_;
  ToolbarButton* back_;
  ToolbarButton* forward_;
  ToolbarButton* reload_;
  LocationBarView* location_bar_;
  ToolbarButton* app_menu_button_;
};

#endif  // REDOZE_BROWSER_UI_VIEWS_TOOLBAR_TOOLBAR_VIEW_H_
