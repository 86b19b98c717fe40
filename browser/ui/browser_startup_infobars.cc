/*
 * Decides whether a start's window gets the dev-channel notice and adds it to that window's active
 * tab. AddZelkoStartupInfoBars checks the window, the switches and the once-per-process flag, then
 * hands the tab's infobar manager to ShowDevChannelMigrationInfoBar, which checks the channel
 * itself. The manager takes over the delegate, whose overrides supply the text and the link.
 */
#include "browser/ui/browser_startup_infobars.h"

#include <memory>

#include "base/command_line.h"
#include "components/infobars/content/content_infobar_manager.h"
#include "components/infobars/core/infobar_manager.h"
#include "content/public/browser/web_contents.h"
#include "framework/resources/locale_message_ids.h"
#include "redoze/browser/common/channel_info.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "ui/base/l10n/l10n_util.h"

namespace zelko {

namespace {
// Separate from the platform's own once-only flag.
bool g_startup_infobars_shown = false;
}  // namespace

DevChannelMigrationInfoBarDelegate::DevChannelMigrationInfoBarDelegate() = default;
DevChannelMigrationInfoBarDelegate::~DevChannelMigrationInfoBarDelegate() = default;

std::u16string DevChannelMigrationInfoBarDelegate::GetMessageText() const {
  return l10n_util::GetStringUTF16(IDS_DEV_CHANNEL_MIGRATION_MESSAGE);
}

std::u16string DevChannelMigrationInfoBarDelegate::GetLinkText() const {
  return l10n_util::GetStringUTF16(IDS_DEV_CHANNEL_MIGRATION_LINK);
}

GURL DevChannelMigrationInfoBarDelegate::GetLinkURL() const {
  return GURL(kDevChannelMigrationArticleURL);
}

std::u16string DevChannelMigrationInfoBarDelegate::GetButtonLabel(InfoBarButton button) const {
  return std::u16string();
}

void ShowDevChannelMigrationInfoBar(infobars::InfoBarManager* infobars) {
  // The null test comes first, so a tab without an infobar manager ends here before the channel is
  // looked up.
  if (!infobars || durezevi::GetChannelByName(durezevi::GetChannelName()) !=
                       version_info::Channel::DEV) {
    return;
  }
  infobars->AddInfoBar(std::make_unique<DevChannelMigrationInfoBarDelegate>());
}

void AddZelkoStartupInfoBars(Browser* browser, Profile* profile,
                             const base::CommandLine& startup_command_line) {
  if (!browser || !profile || browser->tab_strip_model()->empty()) {
    return;
  }
  const base::CommandLine* process = base::CommandLine::InitializedForCurrentProcess()
                                         ? base::CommandLine::ForCurrentProcess()
                                         : nullptr;
  // test-type is looked for on the start's own command line, kiosk and enable-automation on the
  // process's.
  if ((process && process->HasSwitch("kiosk")) || startup_command_line.HasSwitch("test-type") ||
      (process && process->HasSwitch("enable-automation"))) {
    return;
  }
  if (g_startup_infobars_shown) {
    return;
  }
  // Set before the channel is checked, so a start on beta uses up its one run too. The returns
  // above leave it unset, so a later window can still get the notice.
  g_startup_infobars_shown = true;
  content::WebContents* active = browser->tab_strip_model()->GetActiveWebContents();
  ShowDevChannelMigrationInfoBar(infobars::ContentInfoBarManager::FromWebContents(active));
}

void ResetStartupInfoBarsShownForTesting() {
  g_startup_infobars_shown = false;
}

}  // namespace zelko
