// The application's controller: the delegate of the shared application,
// which owns the main menu's behaviour, the dock menu and the commands
// that menu items send. An embedder may make its own subclass the shared
// controller.
//
// One per process, made on first use; main thread only.
#ifndef REDOZE_BROWSER_UI_COCOA_APP_CONTROLLER_MAC_H_
#define REDOZE_BROWSER_UI_COCOA_APP_CONTROLLER_MAC_H_

#include <memory>

#include "mac/menu.h"

class Browser;
class Profile;

class AppController : public mac::NSMenuDelegate {
 public:
  using Factory = std::unique_ptr<AppController> (*)();

  // Which class SharedController() makes; set before its first call.
  static void SetFactory(Factory factory);
  static AppController* SharedController();
  static void ResetSharedControllerForTesting();

  AppController(const AppController&) = delete;
  AppController& operator=(const AppController&) = delete;
  ~AppController() override;

  // The browser has built the main menu.
  virtual void MainMenuCreated();
  virtual void ApplicationWillTerminate();
  // The dock's menu: a new window.
  virtual mac::NSMenu* ApplicationDockMenu();
  // mac::NSMenuDelegate: every item of `menu` is validated.
  void MenuNeedsUpdate(mac::NSMenu* menu) override;
  // Whether a menu item is enabled: its command is, in the last active
  // window.
  virtual bool ValidateUserInterfaceItem(const mac::NSMenuItem& item);
  // What the system does before it shows `item`: the key (last active)
  // window answers for it when it can, else the application does; its
  // enabled state and check mark follow.
  void ValidateMenuItem(mac::NSMenuItem* item);
  // Runs the command of `sender` for `profile`: in its last active window,
  // or a new window's commands in none.
  virtual void ExecuteCommand(const mac::NSMenuItem& sender, Profile* profile);

  // What a menu item with action "commandDispatch:" calls.
  void CommandDispatch(const mac::NSMenuItem& sender);

  // The profile of the last active window, if any window is open.
  Profile* LastProfileIfLoaded() const;
  // The most recently active window of `profile`, or null.
  static Browser* FindLastActiveWithProfile(Profile* profile);

 protected:
  AppController();

 private:
  std::unique_ptr<mac::NSMenu> dock_menu_;
};

#endif  // REDOZE_BROWSER_UI_COCOA_APP_CONTROLLER_MAC_H_
