// Keeps a profile's extensions up to date: each installed extension that
// carries its own key (no component) is checked with the update service of
// the profile's update client configuration (ExtensionUpdateClientConfig),
// and a newer version the service offers, signed by that key, is installed
// in the profile's "Extensions" directory and loaded in place of the old.
//
// Checks run when asked (CheckNow) or on the schedule StartScheduledChecks
// sets: a first check a while after start-up, then one every period; a
// check still running when the next one is due is not doubled.
//
// Owned by its caller; UI thread (installs run on a blocking sequence).
#ifndef REDOZE_BROWSER_EXTENSIONS_UPDATER_EXTENSION_UPDATER_H_
#define REDOZE_BROWSER_EXTENSIONS_UPDATER_EXTENSION_UPDATER_H_

#include <optional>
#include <string>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "components/update_client/update_client.h"
#include "extensions/common/extension.h"
#include "url/gurl.h"

class Profile;

namespace extensions {

class ExtensionUpdateClientConfig;

class ExtensionUpdater {
 public:
  ExtensionUpdater(Profile* profile, std::optional<GURL> update_url_override);
  ExtensionUpdater(const ExtensionUpdater&) = delete;
  ExtensionUpdater& operator=(const ExtensionUpdater&) = delete;
  ~ExtensionUpdater();

  // Checks every extension that can be updated now; `done` runs once with
  // the update client's answer (no extension to check: at once, NONE).
  void CheckNow(base::OnceCallback<void(update_client::Error)> done);

  // The browser's schedule: the first check five minutes after start-up,
  // then every five hours.
  static constexpr base::TimeDelta kFirstScheduledCheckDelay = base::Minutes(5);
  static constexpr base::TimeDelta kScheduledCheckPeriod = base::Hours(5);
  // Checks after `first_delay`, then every `period`, for as long as the
  // updater lives.
  void StartScheduledChecks(base::TimeDelta first_delay = kFirstScheduledCheckDelay,
                            base::TimeDelta period = kScheduledCheckPeriod);
  // The update checks the schedule has started.
  int scheduled_checks_started() const { return scheduled_checks_started_; }

  ExtensionUpdateClientConfig* config() const { return config_.get(); }

  // A new version of `id` is in `dir` (manifest text `manifest`): it
  // replaces the loaded one, keeping its location.
  void OnVersionInstalled(const ExtensionId& id, Extension::Location location,
                          const base::FilePath& dir, const std::string& manifest);

 private:
  void OnScheduledCheckDue();
  void OnScheduledCheckDone(update_client::Error error);

  Profile* const profile_;
  base::TimeDelta period_;
  base::OneShotTimer schedule_;
  bool scheduled_check_running_ = false;
  int scheduled_checks_started_ = 0;
  scoped_refptr<ExtensionUpdateClientConfig> config_;
  scoped_refptr<update_client::UpdateClient> update_client_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<ExtensionUpdater> weak_factory_{this};
};

}  // namespace extensions

#endif  // REDOZE_BROWSER_EXTENSIONS_UPDATER_EXTENSION_UPDATER_H_
