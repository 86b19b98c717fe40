// The restore of a profile's tabs at start. Nothing of an earlier session
// is read back here: the start-up's opening of the profile's first tabs
// stands for it. A profile is restoring from the moment the start-up
// begins opening its tabs until every tab it opened has stopped loading
// (or has gone); then the session-restored callbacks run, with the profile
// and the number of tabs opened.
//
// UI thread; process-wide.
#ifndef REDOZE_BROWSER_SESSIONS_SESSION_RESTORE_H_
#define REDOZE_BROWSER_SESSIONS_SESSION_RESTORE_H_

#include <vector>

#include "base/callback_list.h"
#include "base/functional/callback.h"

class Profile;

namespace content {
class WebContents;
}

class SessionRestore {
 public:
  using CallbackList = base::RepeatingCallbackList<void(Profile*, int)>;

  SessionRestore() = delete;

  // Whether `profile` (null: any profile) is being restored now.
  static bool IsRestoring(const Profile* profile);
  // Runs after each restore that ends, for as long as the subscription is
  // kept.
  [[nodiscard]] static base::CallbackListSubscription RegisterOnSessionRestoredCallback(
      const base::RepeatingCallback<void(Profile*, int)>& callback);

  // The start-up: `profile` starts being restored, before its tabs open.
  static void OnWillRestoreTabs(Profile* profile);
  // The start-up opened `tabs` for `profile`: the restore ends once each
  // has stopped loading (at once when none still loads).
  static void OnTabsRestored(Profile* profile, const std::vector<content::WebContents*>& tabs);
  // Ends every restore under way without telling anyone (a profile that
  // goes, the end of a test).
  static void CancelForProfile(const Profile* profile);
};

#endif  // REDOZE_BROWSER_SESSIONS_SESSION_RESTORE_H_
