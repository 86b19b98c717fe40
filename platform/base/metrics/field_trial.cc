/*
 * Holds the process-wide list of trials and their parameters, guarded by one mutex. The public
 * static functions take the lock and then reach the list through its slot; the slot accessors and
 * Clone() do no locking, so their callers must hold it. Parameters are stored apart from trials
 * under trial and group name, so they can be associated before the trial exists.
 */
#include "base/metrics/field_trial.h"

#include <utility>

namespace base {
namespace {

std::mutex& ListLock() {
  static std::mutex lock;
  return lock;
}

// Created on first use and never left null: each replacement below stores a real list, which is
// why Instance() can dereference it unchecked.
std::unique_ptr<FieldTrialList>& InstanceSlot() {
  static std::unique_ptr<FieldTrialList> instance =
      std::make_unique<FieldTrialList>();
  return instance;
}

}  // namespace

FieldTrial::FieldTrial(std::string_view trial_name, std::string_view group_name)
    : trial_name_(trial_name), group_name_(group_name) {}

FieldTrial::~FieldTrial() = default;

FieldTrialList::FieldTrialList() = default;
FieldTrialList::~FieldTrialList() = default;

FieldTrialList& FieldTrialList::Instance() { return *InstanceSlot(); }

FieldTrial* FieldTrialList::CreateFieldTrial(std::string_view trial_name,
                                             std::string_view group_name) {
  if (trial_name.empty() || group_name.empty()) return nullptr;
  std::lock_guard<std::mutex> hold(ListLock());
  auto& trials = Instance().trials_;
  auto it = trials.find(trial_name);
  if (it != trials.end()) {
    // A trial cannot change groups: with "T" in "A", asking for "A" again returns the same object
    // and asking for "B" returns null.
    return it->second->group_name() == group_name ? it->second.get() : nullptr;
  }
  auto trial = std::make_unique<FieldTrial>(trial_name, group_name);
  FieldTrial* result = trial.get();
  trials.emplace(std::string(trial_name), std::move(trial));
  return result;
}

FieldTrial* FieldTrialList::Find(std::string_view trial_name) {
  std::lock_guard<std::mutex> hold(ListLock());
  auto& trials = Instance().trials_;
  auto it = trials.find(trial_name);
  return it == trials.end() ? nullptr : it->second.get();
}

// Locking is left to Find(), because the mutex is not recursive and holding it here would
// deadlock.
std::string FieldTrialList::FindFullName(std::string_view trial_name) {
  FieldTrial* trial = Find(trial_name);
  return trial ? trial->group_name() : std::string();
}

bool FieldTrialList::TrialExists(std::string_view trial_name) {
  return Find(trial_name) != nullptr;
}

bool FieldTrialList::AssociateParams(std::string_view trial_name,
                                     std::string_view group_name,
                                     const FieldTrialParams& params) {
  std::lock_guard<std::mutex> hold(ListLock());
  auto key = std::make_pair(std::string(trial_name), std::string(group_name));
  // Emplace leaves an existing entry untouched, so the first parameters for a pair win and a
  // second call returns false.
  return Instance().params_.emplace(std::move(key), params).second;
}

bool FieldTrialList::GetParams(std::string_view trial_name,
                               FieldTrialParams* params) {
  std::lock_guard<std::mutex> hold(ListLock());
  FieldTrialList& list = Instance();
  auto trial = list.trials_.find(trial_name);
  if (trial == list.trials_.end()) return false;
  // Only the group the trial is in counts; parameters stored for its other groups are not found.
  auto it = list.params_.find(
      std::make_pair(std::string(trial_name), trial->second->group_name()));
  if (it == list.params_.end()) return false;
  *params = it->second;
  return true;
}

std::unique_ptr<FieldTrialList> FieldTrialList::Clone() const {
  auto copy = std::make_unique<FieldTrialList>();
  for (const auto& [name, trial] : trials_) {
    auto new_trial =
        std::make_unique<FieldTrial>(trial->trial_name(), trial->group_name());
    // The copy gets its own trial objects, so the active state must be carried over; later
    // activations affect one list only.
    if (trial->is_active()) new_trial->Activate();
    copy->trials_.emplace(name, std::move(new_trial));
  }
  copy->params_ = params_;
  return copy;
}

std::unique_ptr<FieldTrialList> FieldTrialList::BackupInstanceForTesting() {
  std::lock_guard<std::mutex> hold(ListLock());
  std::unique_ptr<FieldTrialList> copy = InstanceSlot()->Clone();
  // The caller receives the original list, so trial pointers taken earlier stay valid while it is
  // kept, and the clone serves the process meanwhile.
  return std::exchange(InstanceSlot(), std::move(copy));
}

void FieldTrialList::RestoreInstanceForTesting(
    std::unique_ptr<FieldTrialList> list) {
  std::lock_guard<std::mutex> hold(ListLock());
  // A null list installs an empty one. The list being replaced is destroyed here, along with the
  // trials it owns.
  InstanceSlot() = list ? std::move(list) : std::make_unique<FieldTrialList>();
}

std::unique_ptr<FieldTrialList> FieldTrialList::ResetInstanceForTesting() {
  std::lock_guard<std::mutex> hold(ListLock());
  return std::exchange(InstanceSlot(), std::make_unique<FieldTrialList>());
}

}  // namespace base
