// The commands of one window: which platform commands are enabled for the
// window's kind and state, and running them. Menus, shortcuts and the
// command palette reach the window's commands through it (CommandUpdater).
// Enabled states follow the tab strip.
//
// Lives on the UI thread; owned by its Browser.
#ifndef REDOZE_BROWSER_UI_BROWSER_COMMAND_CONTROLLER_H_
#define REDOZE_BROWSER_UI_BROWSER_COMMAND_CONTROLLER_H_

#include "base/sequence_checker.h"
#include "redoze/browser/ui/command_updater.h"
#include "redoze/browser/ui/command_updater_delegate.h"
#include "redoze/browser/ui/command_updater_impl.h"
#include "components/sessions/core/tab_restore_service_observer.h"
#include "redoze/browser/ui/tab_strip_model_observer.h"

class Browser;
class GURL;
class Profile;

class BrowserCommandController : public CommandUpdater,
                                 public CommandUpdaterDelegate,
                                 public TabStripModelObserver,
                                 public sessions::TabRestoreServiceObserver {
 public:
  explicit BrowserCommandController(Browser* browser);
  BrowserCommandController(const BrowserCommandController&) = delete;
  BrowserCommandController& operator=(const BrowserCommandController&) = delete;
  ~BrowserCommandController() override;

  // CommandUpdater:
  bool SupportsCommand(int id) const override;
  bool IsCommandEnabled(int id) const override;
  bool ExecuteCommand(int id, base::TimeTicks time_stamp = base::TimeTicks::Now()) override;
  bool ExecuteCommandWithDisposition(int id, WindowOpenDisposition disposition,
                                     base::TimeTicks time_stamp = base::TimeTicks::Now()) override;
  void AddCommandObserver(int id, CommandObserver* observer) override;
  void RemoveCommandObserver(int id, CommandObserver* observer) override;
  void RemoveCommandObserver(CommandObserver* observer) override;
  bool UpdateCommandEnabled(int id, bool enabled) override;

  // TabStripModelObserver:
  void OnTabStripModelChanged(TabStripModel* tab_strip_model, const TabStripModelChange& change,
                              const TabStripSelectionChange& selection) override;
  // sessions::TabRestoreServiceObserver: reopening a closed tab is enabled
  // while the profile's list holds one.
  void TabRestoreServiceChanged(sessions::TabRestoreService* service) override;
  void TabRestoreServiceDestroyed(sessions::TabRestoreService* service) override;

 protected:
  Browser* browser() const { return browser_; }
  CommandUpdaterImpl* platform_command_updater() { return &command_updater_; }
  // Set while the platform refuses command updates (a locked window).
  bool is_locked_for_updates() const { return locked_for_updates_; }
  // Runs a platform command (no enabled check).
  void ExecutePlatformCommand(int id, WindowOpenDisposition disposition);

 private:
  // CommandUpdaterDelegate:
  void ExecuteCommandWithDisposition(int id, WindowOpenDisposition disposition) override;

  void InitCommandState();
  void UpdateTabCommandStates();
  void UpdateTabRestoreCommandState();

  SEQUENCE_CHECKER(sequence_checker_);
  Browser* const browser_;
  CommandUpdaterImpl command_updater_{this};
  bool locked_for_updates_ = false;
  sessions::TabRestoreService* tab_restore_service_ = nullptr;
};

// The platform's commands that act on a window.
namespace durezevi {
void NewTab(Browser* browser);
void CloseTab(Browser* browser);
void SelectNextTab(Browser* browser);
void SelectPreviousTab(Browser* browser);
void SelectNumberedTab(Browser* browser, int index);
void SelectLastTab(Browser* browser);
void DuplicateTab(Browser* browser);
// Bookmarks the active tab's page (once).
void BookmarkCurrentTab(Browser* browser);
void MoveTabNext(Browser* browser);
void MoveTabPrevious(Browser* browser);
void TogglePinSelectedTabs(Browser* browser);
// A new tabbed window of `profile` with one new tab page, shown.
Browser* OpenEmptyWindow(Profile* profile);
void NewWindow(Browser* browser);
void NewIncognitoWindow(Profile* profile);
void CloseWindow(Browser* browser);
// Reopens the profile's most recently closed tab or window.
void RestoreTab(Browser* browser);
void CloseAllBrowsers();
// Opens `url` in a tab of `browser`: an existing tab showing it is
// activated, a new tab page in the active tab is reused, else a new
// foreground tab opens.
void ShowSingletonTab(Browser* browser, const GURL& url);
// Shows or hides the bookmark bar of the window's profile: the embedder's
// toggle when it has one, else "bookmark_bar.show_on_all_tabs" negated.
void ToggleBookmarkBar(Browser* browser);
}  // namespace durezevi

#endif  // REDOZE_BROWSER_UI_BROWSER_COMMAND_CONTROLLER_H_
