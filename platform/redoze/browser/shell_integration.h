// The operating system's default handlers of URL schemes, as the browser
// asks about them: is this browser the default client of a scheme, and
// make it so. The machine's desktop registration is out of reach of the
// stand-in, so the system's table is kept for the life of the process;
// nothing outside the process is changed.
//
// DefaultSchemeClientWorker runs each question on a blocking thread-pool
// sequence (a system call in the real thing) and answers on the sequence
// that asked. UI thread.
#ifndef REDOZE_BROWSER_SHELL_INTEGRATION_H_
#define REDOZE_BROWSER_SHELL_INTEGRATION_H_

#include <string>

#include "base/functional/callback.h"
#include "base/memory/ref_counted.h"

namespace shell_integration {

enum DefaultWebClientState {
  UNKNOWN_DEFAULT = 0,
  NOT_DEFAULT = 1,
  IS_DEFAULT = 2,
  OTHER_MODE_IS_DEFAULT = 3,
};

// Whether this browser is the system's default client for `scheme`.
// Blocking.
DefaultWebClientState IsDefaultClientForScheme(const std::string& scheme);
// Makes it the default client; false when the system refused. Blocking.
bool SetAsDefaultClientForScheme(const std::string& scheme);
// Forgets every registration (tests).
void ResetDefaultClientsForTesting();

class DefaultSchemeClientWorker : public base::RefCountedThreadSafe<DefaultSchemeClientWorker> {
 public:
  using DefaultWebClientWorkerCallback = base::OnceCallback<void(DefaultWebClientState state)>;

  explicit DefaultSchemeClientWorker(std::string scheme);
  DefaultSchemeClientWorker(const DefaultSchemeClientWorker&) = delete;
  DefaultSchemeClientWorker& operator=(const DefaultSchemeClientWorker&) = delete;

  const std::string& scheme() const { return scheme_; }

  // Each answers `callback` (may be empty) with the state after the step.
  void StartCheckIsDefault(DefaultWebClientWorkerCallback callback);
  void StartSetAsDefault(DefaultWebClientWorkerCallback callback);

 private:
  friend class base::RefCountedThreadSafe<DefaultSchemeClientWorker>;
  ~DefaultSchemeClientWorker();

  const std::string scheme_;
};

}  // namespace shell_integration

#endif  // REDOZE_BROWSER_SHELL_INTEGRATION_H_
