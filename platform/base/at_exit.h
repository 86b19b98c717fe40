// Runs clean-up callbacks when the process's main function ends. The main
// function keeps one AtExitManager on its stack; objects made once per
// process register how they are torn down, and the manager runs those steps
// last registered first when it goes away. A manager made while another
// lives shadows it until it is destroyed (tests run several "processes" in
// one).
#ifndef BASE_AT_EXIT_H_
#define BASE_AT_EXIT_H_

#include <mutex>
#include <vector>

#include "base/functional/callback.h"

namespace base {

class AtExitManager {
 public:
  AtExitManager();
  AtExitManager(const AtExitManager&) = delete;
  AtExitManager& operator=(const AtExitManager&) = delete;
  // Runs every registered callback, newest first.
  ~AtExitManager();

  // Adds `callback` to the innermost manager. Returns false, dropping the
  // callback, when no manager exists.
  static bool RegisterCallback(OnceClosure callback);
  // Runs the innermost manager's callbacks now, newest first; callbacks they
  // register run in the same pass.
  static void ProcessCallbacksNow();

 private:
  std::mutex lock_;
  std::vector<OnceClosure> callbacks_;
  AtExitManager* const next_;
};

}  // namespace base

#endif  // BASE_AT_EXIT_H_
