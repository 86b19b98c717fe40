// Field trials: named experiments, each in one group in this process. The
// feature list associates features with trials, and trials carry the
// parameters that features read (see field_trial_params.h).
//
// The trial list is process-wide and thread-safe. Trials live until the
// list that made them is replaced (only tests do that).
#ifndef BASE_METRICS_FIELD_TRIAL_H_
#define BASE_METRICS_FIELD_TRIAL_H_

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace base {

using FieldTrialParams = std::map<std::string, std::string>;

class FieldTrial {
 public:
  FieldTrial(std::string_view trial_name, std::string_view group_name);
  FieldTrial(const FieldTrial&) = delete;
  FieldTrial& operator=(const FieldTrial&) = delete;
  ~FieldTrial();

  const std::string& trial_name() const { return trial_name_; }
  const std::string& group_name() const { return group_name_; }

  // Marks the trial as in use by this process. Thread-safe.
  void Activate() { active_.store(true, std::memory_order_relaxed); }
  bool is_active() const { return active_.load(std::memory_order_relaxed); }

 private:
  const std::string trial_name_;
  const std::string group_name_;
  std::atomic<bool> active_{false};
};

class FieldTrialList {
 public:
  FieldTrialList();
  FieldTrialList(const FieldTrialList&) = delete;
  FieldTrialList& operator=(const FieldTrialList&) = delete;
  ~FieldTrialList();

  // Creates the trial in |group_name|. Returns the existing trial when it
  // is already in that group, nullptr when it is in another group or a
  // name is empty.
  static FieldTrial* CreateFieldTrial(std::string_view trial_name,
                                      std::string_view group_name);
  static FieldTrial* Find(std::string_view trial_name);
  // The trial's group name, or "" when there is no such trial.
  static std::string FindFullName(std::string_view trial_name);
  static bool TrialExists(std::string_view trial_name);

  // Parameters of (trial, group). Fails when that pair already has some.
  static bool AssociateParams(std::string_view trial_name,
                              std::string_view group_name,
                              const FieldTrialParams& params);
  // The parameters of the trial's current group; false when there are
  // none.
  static bool GetParams(std::string_view trial_name, FieldTrialParams* params);

  // Test support: replaces the process's list with a copy of itself (so a
  // test scope can add trials) and returns the one it replaced, which
  // RestoreInstanceForTesting() puts back.
  static std::unique_ptr<FieldTrialList> BackupInstanceForTesting();
  static void RestoreInstanceForTesting(std::unique_ptr<FieldTrialList> list);
  // Test support: replaces the list with an empty one.
  static std::unique_ptr<FieldTrialList> ResetInstanceForTesting();

 private:
  static FieldTrialList& Instance();
  std::unique_ptr<FieldTrialList> Clone() const;

  std::map<std::string, std::unique_ptr<FieldTrial>, std::less<>> trials_;
  // Keyed by (trial name, group name).
  std::map<std::pair<std::string, std::string>, FieldTrialParams> params_;
};

}  // namespace base

#endif  // BASE_METRICS_FIELD_TRIAL_H_
