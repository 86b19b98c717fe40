// A table of commands: per id its enabled flag and observers. An id that was
// never given a state is unknown (SupportsCommand false) and never runs.
// Lives on the UI thread; owned by a command controller.
#ifndef REDOZE_BROWSER_UI_COMMAND_UPDATER_IMPL_H_
#define REDOZE_BROWSER_UI_COMMAND_UPDATER_IMPL_H_

#include <map>
#include <vector>

#include "base/sequence_checker.h"
#include "redoze/browser/ui/command_updater.h"

class CommandUpdaterDelegate;

class CommandUpdaterImpl : public CommandUpdater {
 public:
  // `delegate` runs the commands; may be null (nothing runs).
  explicit CommandUpdaterImpl(CommandUpdaterDelegate* delegate);
  CommandUpdaterImpl(const CommandUpdaterImpl&) = delete;
  CommandUpdaterImpl& operator=(const CommandUpdaterImpl&) = delete;
  ~CommandUpdaterImpl() override;

  // CommandUpdater:
  bool SupportsCommand(int id) const override;
  bool IsCommandEnabled(int id) const override;
  bool ExecuteCommand(int id, base::TimeTicks time_stamp) override;
  bool ExecuteCommandWithDisposition(int id, WindowOpenDisposition disposition,
                                     base::TimeTicks time_stamp) override;
  void AddCommandObserver(int id, CommandObserver* observer) override;
  void RemoveCommandObserver(int id, CommandObserver* observer) override;
  void RemoveCommandObserver(CommandObserver* observer) override;
  bool UpdateCommandEnabled(int id, bool enabled) override;

  // Known ids, ascending.
  std::vector<int> GetAllIds() const;

 private:

  SEQUENCE_CHECKER(sequence_checker_);
  CommandUpdaterDelegate* const delegate_;
  std::map<int, bool> enabled_;
  // Kept apart: observing an id does not make it known.
  std::map<int, std::vector<CommandObserver*>> observers_;
};

#endif  // REDOZE_BROWSER_UI_COMMAND_UPDATER_IMPL_H_
