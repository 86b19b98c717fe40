// Runs the commands of a CommandUpdaterImpl.
#ifndef REDOZE_BROWSER_UI_COMMAND_UPDATER_DELEGATE_H_
#define REDOZE_BROWSER_UI_COMMAND_UPDATER_DELEGATE_H_

#include "base/time/time.h"
#include "ui/base/window_open_disposition.h"

// The updater calls this only for an id that is enabled at that moment, and learns nothing back
// about how the command went.
class CommandUpdaterDelegate {
 public:
  virtual void ExecuteCommandWithDisposition(int id, WindowOpenDisposition disposition) = 0;

 protected:
  virtual ~CommandUpdaterDelegate() = default;
};

#endif  // REDOZE_BROWSER_UI_COMMAND_UPDATER_DELEGATE_H_
