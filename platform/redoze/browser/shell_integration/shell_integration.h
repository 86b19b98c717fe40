// The browser's place in the system: whether it is the default web
// browser (the system's handler of the http and https schemes) or the
// default client of another scheme, and making it so. Off macOS the
// system's launch services are stood in for by a record in the user's
// Library folder ("Preferences/com.apple.LaunchServices.json": scheme ->
// bundle id).
#ifndef REDOZE_BROWSER_SHELL_INTEGRATION_SHELL_INTEGRATION_H_
#define REDOZE_BROWSER_SHELL_INTEGRATION_SHELL_INTEGRATION_H_

#include <string>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/ref_counted.h"

namespace shell_integration {

enum DefaultWebClientState {
  NOT_DEFAULT,
  IS_DEFAULT,
  UNKNOWN_DEFAULT,
  OTHER_MODE_IS_DEFAULT,
};

// Whether the application `bundle_id` handles both web schemes.
DefaultWebClientState GetDefaultBrowserForBundle(const std::string& bundle_id);
// The same for this browser (its outer bundle's identifier).
DefaultWebClientState GetDefaultBrowser();
// Makes `bundle_id` the handler of both web schemes.
bool SetAsDefaultBrowserForBundle(const std::string& bundle_id);

// Whether this browser is the system's default client of `scheme`
// ("ipfs"), and making it so. Blocking (file work).
DefaultWebClientState IsDefaultClientForScheme(const std::string& scheme);
bool SetAsDefaultClientForScheme(const std::string& scheme);

// Asks the system about one scheme away from the UI thread: each step runs
// on a blocking thread-pool sequence and answers `callback` (may be empty)
// on the sequence that started it, with the state after the step. The
// worker lives until its last answer.
class DefaultSchemeClientWorker : public base::RefCountedThreadSafe<DefaultSchemeClientWorker> {
 public:
  using DefaultWebClientWorkerCallback = base::OnceCallback<void(DefaultWebClientState state)>;

  explicit DefaultSchemeClientWorker(std::string scheme);
  DefaultSchemeClientWorker(const DefaultSchemeClientWorker&) = delete;
  DefaultSchemeClientWorker& operator=(const DefaultSchemeClientWorker&) = delete;

  const std::string& scheme() const { return scheme_; }

  void StartCheckIsDefault(DefaultWebClientWorkerCallback callback);
  void StartSetAsDefault(DefaultWebClientWorkerCallback callback);

 private:
  friend class base::RefCountedThreadSafe<DefaultSchemeClientWorker>;
  ~DefaultSchemeClientWorker();

  const std::string scheme_;
};

}  // namespace shell_integration

namespace dock {

enum class AddIconStatus { kIconAlreadyPresent, kIconAddSuccess, kIconAddFailure };

// Adds the application at `installed_path` to the Dock's persistent
// applications ("persistent-apps" of "com.apple.dock", stood in for by
// "Preferences/com.apple.dock.json" in the user's Library folder) unless it
// is there. `dmg_app_path`, when given, is an earlier place of the same
// application whose entry is replaced.
AddIconStatus AddIcon(const base::FilePath& installed_path, const base::FilePath& dmg_app_path);

}  // namespace dock

#endif  // REDOZE_BROWSER_SHELL_INTEGRATION_SHELL_INTEGRATION_H_
