// The product's window when no native frame is made: a widget holding the
// window's views (where its focus manager lives), the platform's headless
// location bar, and the keyboard shortcuts of the profile's shortcut
// service installed in the focus manager, so that a key event reaching the
// widget runs its command through the window's command controller.
//
// Lives on the UI thread; owned by its Browser.
#ifndef BROWSER_UI_VIEWS_ZELKO_HEADLESS_BROWSER_WINDOW_H_
#define BROWSER_UI_VIEWS_ZELKO_HEADLESS_BROWSER_WINDOW_H_

#include <map>
#include <memory>
#include <string>

#include "base/scoped_observation.h"
#include "browser/ui/keyboard_shortcuts/accelerator_service.h"
#include "redoze/browser/ui/headless_browser_window.h"
#include "ui/base/accelerators/accelerator_target.h"
#include "ui/views/widget/widget.h"

class Browser;

class ZelkoHeadlessBrowserWindow : public HeadlessBrowserWindow,
                                   public ui::AcceleratorTarget,
                                   public commands::AcceleratorObserver {
 public:
  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 768;

  explicit ZelkoHeadlessBrowserWindow(Browser* browser);
  ZelkoHeadlessBrowserWindow(const ZelkoHeadlessBrowserWindow&) = delete;
  ZelkoHeadlessBrowserWindow& operator=(const ZelkoHeadlessBrowserWindow&) = delete;
  ~ZelkoHeadlessBrowserWindow() override;

  // BrowserWindow:
  void Show() override;
  void Close() override;
  views::Widget* GetWidget() override { return widget_.get(); }
  std::optional<ui::Accelerator> GetAcceleratorForCommandId(int command_id) const override;
  // The location bar holds a web address that can be copied (the page's,
  // or one the user typed).
  bool HasSelectedURL() const override;
  // Copies that address to the clipboard, cleaned of tracking parameters.
  void CleanAndCopySelectedURL() override;
  // Shown while the window is: the text is logged and kept.
  bool ShowZelkoHelpBubbleView(const std::string& text) override;
  const std::string& last_help_bubble_text() const { return last_help_bubble_text_; }

  // ui::AcceleratorTarget:
  bool AcceleratorPressed(const ui::Accelerator& accelerator) override;
  bool CanHandleAccelerators() const override { return true; }

  // commands::AcceleratorObserver:
  void OnShortcutsChanged(const commands::Accelerators& changed) override;

 private:
  std::unique_ptr<views::Widget> widget_;
  std::string last_help_bubble_text_;
  // The installed shortcuts, by command.
  commands::Accelerators accelerators_;
  std::map<ui::Accelerator, int> commands_by_accelerator_;
  base::ScopedObservation<commands::AcceleratorService, commands::AcceleratorObserver>
      shortcuts_observation_{this};
};

#endif  // BROWSER_UI_VIEWS_ZELKO_HEADLESS_BROWSER_WINDOW_H_
