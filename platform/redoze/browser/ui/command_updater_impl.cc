/*
 * Keeps two maps keyed by command id, one of enabled flags and one of observers, and hands enabled
 * commands to the delegate. UpdateCommandEnabled writes a flag and then tells that id's observers;
 * running a command reads the flag first, so an id without one is refused just like a disabled
 * one. Observers are held as raw pointers, so each must be removed before it is destroyed.
 */
#include "redoze/browser/ui/command_updater_impl.h"

#include <algorithm>

#include "redoze/browser/ui/command_observer.h"
#include "redoze/browser/ui/command_updater_delegate.h"

CommandUpdaterImpl::CommandUpdaterImpl(CommandUpdaterDelegate* delegate)
    : delegate_(delegate) {}

CommandUpdaterImpl::~CommandUpdaterImpl() = default;

bool CommandUpdaterImpl::SupportsCommand(int id) const {
  return enabled_.contains(id);
}

bool CommandUpdaterImpl::IsCommandEnabled(int id) const {
  auto it = enabled_.find(id);
  return it != enabled_.end() && it->second;
}

bool CommandUpdaterImpl::ExecuteCommand(int id, base::TimeTicks time_stamp) {
  return ExecuteCommandWithDisposition(id, WindowOpenDisposition::CURRENT_TAB, time_stamp);
}

bool CommandUpdaterImpl::ExecuteCommandWithDisposition(int id,
                                                       WindowOpenDisposition disposition,
                                                       base::TimeTicks time_stamp) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!delegate_ || !IsCommandEnabled(id)) {
    return false;
  }
  delegate_->ExecuteCommandWithDisposition(id, disposition);
  // True means the command was handed over; the delegate reports no result.
  return true;
}

void CommandUpdaterImpl::AddCommandObserver(int id, CommandObserver* observer) {
  // Duplicates are kept: an observer added twice for an id is told twice, and one removal drops
  // both entries.
  observers_[id].push_back(observer);
}

void CommandUpdaterImpl::RemoveCommandObserver(int id, CommandObserver* observer) {
  auto it = observers_.find(id);
  if (it != observers_.end()) {
    std::erase(it->second, observer);
  }
}

void CommandUpdaterImpl::RemoveCommandObserver(CommandObserver* observer) {
  for (auto& [id, observers] : observers_) {
    std::erase(observers, observer);
  }
}

bool CommandUpdaterImpl::UpdateCommandEnabled(int id, bool enabled) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The first call for an id notifies even when `enabled` is false, because the id becomes known;
  // repeating a stored value tells nobody.
  auto [it, inserted] = enabled_.try_emplace(id, enabled);
  if (!inserted && it->second == enabled) {
    return true;
  }
  // Stored before the observers run, so one that asks IsCommandEnabled already gets the new value.
  it->second = enabled;
  auto observed = observers_.find(id);
  if (observed == observers_.end()) {
    return true;
  }
  // A copy: an observer may remove itself while it is told.
  const std::vector<CommandObserver*> observers = observed->second;
  for (CommandObserver* observer : observers) {
    observer->EnabledStateChangedForCommand(id, enabled);
  }
  return true;
}

std::vector<int> CommandUpdaterImpl::GetAllIds() const {
  std::vector<int> ids;
  for (const auto& [id, enabled] : enabled_) {
    ids.push_back(id);
  }
  return ids;
}
