// The window the browser opens at start: a new tabbed window of the
// profile, and, when the profile's last session did not shut down cleanly,
// the session-crashed prompt over it (the embedder's, else the platform's
// bubble).
#ifndef REDOZE_BROWSER_UI_STARTUP_STARTUP_BROWSER_CREATOR_H_
#define REDOZE_BROWSER_UI_STARTUP_STARTUP_BROWSER_CREATOR_H_

class Browser;
class Profile;

namespace durezevi {

Browser* OpenStartupBrowser(Profile* profile);

}  // namespace durezevi

#endif  // REDOZE_BROWSER_UI_STARTUP_STARTUP_BROWSER_CREATOR_H_
