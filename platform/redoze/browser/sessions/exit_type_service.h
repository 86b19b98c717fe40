// How a profile's last session ended. The profile preference
// "profile.exit_type" reads "Crashed" while the profile is in use and
// "Normal" once the browser has shut down cleanly, so a start that finds
// "Crashed" follows a session that never shut down: the browser crashed or
// was killed.
//
// Kept as user data of the profile, made when the browser first asks
// (at start-up, for the initial profile). Lives on the UI thread.
#ifndef REDOZE_BROWSER_SESSIONS_EXIT_TYPE_SERVICE_H_
#define REDOZE_BROWSER_SESSIONS_EXIT_TYPE_SERVICE_H_

#include "base/sequence_checker.h"
#include "base/supports_user_data.h"

class Profile;
class PrefService;

namespace user_prefs {
class PrefRegistrySyncable;
}

enum class ExitType { kClean, kCrashed };

class ExitTypeService : public base::SupportsUserData::Data {
 public:
  static constexpr char kExitTypePref[] = "profile.exit_type";

  // The service of an original profile, made on first request: it reads
  // the last session's exit and marks this session as running. Null for an
  // off-the-record profile (it keeps no state across sessions).
  static ExitTypeService* GetForProfile(Profile* profile);

  static void RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry);

  ExitTypeService(const ExitTypeService&) = delete;
  ExitTypeService& operator=(const ExitTypeService&) = delete;
  ~ExitTypeService() override;

  ExitType last_session_exit_type() const { return last_session_exit_type_; }
  // This session shut down cleanly: written to the profile at once.
  void SetCurrentSessionExitedCleanly();

 private:
  explicit ExitTypeService(PrefService* prefs);

  SEQUENCE_CHECKER(sequence_checker_);
  PrefService* const prefs_;
  const ExitType last_session_exit_type_;
};

#endif  // REDOZE_BROWSER_SESSIONS_EXIT_TYPE_SERVICE_H_
