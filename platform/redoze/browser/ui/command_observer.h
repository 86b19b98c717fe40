// Hears when a command's enabled state changes.
#ifndef REDOZE_BROWSER_UI_COMMAND_OBSERVER_H_
#define REDOZE_BROWSER_UI_COMMAND_OBSERVER_H_

class CommandObserver {
 public:
  virtual void EnabledStateChangedForCommand(int id, bool enabled) = 0;

 protected:
  virtual ~CommandObserver() = default;
};

#endif  // REDOZE_BROWSER_UI_COMMAND_OBSERVER_H_
