// The product's start-up infobars, added to the first window of a start
// after the platform's: in dev-channel builds, a notice that points to the
// article on moving the dev channel's data to another channel. Shown once
// per process, never in kiosk, test or automated runs.
//
// UI thread.
#ifndef BROWSER_UI_BROWSER_STARTUP_INFOBARS_H_
#define BROWSER_UI_BROWSER_STARTUP_INFOBARS_H_

#include "browser/infobars/zelko_confirm_infobar_delegate.h"

class Browser;
class Profile;

namespace base {
class CommandLine;
}

namespace infobars {
class InfoBarManager;
}

namespace zelko {

inline constexpr int kDevChannelMigrationInfoBarIdentifier = 510;
inline constexpr char kDevChannelMigrationArticleURL[] =
    "https://support.talvex.app/hc/en-us/articles/"
    "17924707453581-How-do-I-migrate-my-Zelko-Dev-data-to-another-channel-Nightly-Beta-Release-";

// A notice with a link and no buttons; stays over later pages.
class DevChannelMigrationInfoBarDelegate : public ZelkoConfirmInfoBarDelegate {
 public:
  DevChannelMigrationInfoBarDelegate();
  ~DevChannelMigrationInfoBarDelegate() override;

  // infobars::ConfirmInfoBarDelegate:
  int GetIdentifier() const override { return kDevChannelMigrationInfoBarIdentifier; }
  std::u16string GetMessageText() const override;
  std::u16string GetLinkText() const override;
  GURL GetLinkURL() const override;
  int GetButtons() const override { return BUTTON_NONE; }
  std::u16string GetButtonLabel(InfoBarButton button) const override;
};

// Adds the notice to `infobars` when the running build is on the dev
// channel.
void ShowDevChannelMigrationInfoBar(infobars::InfoBarManager* infobars);

// The product's start-up step for `browser`, the first window of a start;
// `startup_command_line` is the one the start was asked with.
void AddZelkoStartupInfoBars(Browser* browser, Profile* profile,
                             const base::CommandLine& startup_command_line);

// Lets the step run again (tests).
void ResetStartupInfoBarsShownForTesting();

}  // namespace zelko

#endif  // BROWSER_UI_BROWSER_STARTUP_INFOBARS_H_
