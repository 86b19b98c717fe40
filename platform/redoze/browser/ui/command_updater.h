// The command interface of a window: which command ids it knows, which are
// enabled, running one, and observers of enabled-state changes. Menus,
// shortcuts and the command palette go through it.
#ifndef REDOZE_BROWSER_UI_COMMAND_UPDATER_H_
#define REDOZE_BROWSER_UI_COMMAND_UPDATER_H_

#include "base/time/time.h"
#include "ui/base/window_open_disposition.h"

class CommandObserver;

class CommandUpdater {
 public:
  virtual ~CommandUpdater() = default;

  // True when the id was ever given an enabled state.
  virtual bool SupportsCommand(int id) const = 0;
  virtual bool IsCommandEnabled(int id) const = 0;
  // Runs an enabled command; false when it was not run.
  virtual bool ExecuteCommand(int id, base::TimeTicks time_stamp = base::TimeTicks::Now()) = 0;
  virtual bool ExecuteCommandWithDisposition(
      int id, WindowOpenDisposition disposition,
      base::TimeTicks time_stamp = base::TimeTicks::Now()) = 0;
  virtual void AddCommandObserver(int id, CommandObserver* observer) = 0;
  virtual void RemoveCommandObserver(int id, CommandObserver* observer) = 0;
  virtual void RemoveCommandObserver(CommandObserver* observer) = 0;
  // Returns whether the state was stored.
  virtual bool UpdateCommandEnabled(int id, bool enabled) = 0;
};

#endif  // REDOZE_BROWSER_UI_COMMAND_UPDATER_H_
