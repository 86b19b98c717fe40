/*
 * Hands the tab's WebContents to both bases, as a pointer and as a reference, so it must not be
 * null, and defines the key its user data is stored under.
 */
#include "components/talvex_safe_browsing/content/browser/interstitial_commands_host.h"

namespace talvex_safe_browsing {

InterstitialCommandsHost::InterstitialCommandsHost(content::WebContents* web_contents)
    : security_interstitials::InterstitialCommandsHostBase<
          talvex_security_interstitials::mojom::InterstitialCommands>(web_contents),
      content::WebContentsUserData<InterstitialCommandsHost>(*web_contents) {}

InterstitialCommandsHost::~InterstitialCommandsHost() = default;

WEB_CONTENTS_USER_DATA_KEY_IMPL(InterstitialCommandsHost);

}  // namespace talvex_safe_browsing
