// Links from content-setting bubbles, prompts and page information to the
// settings page of one content-settings type. The page's path is built from
// the type's group name; the embedder may name its own types (and rename
// the platform's), the fixed exceptions paths below stay the platform's.
//
// UI thread.
#ifndef REDOZE_BROWSER_UI_CONTENT_SETTINGS_CONTENT_SETTINGS_PAGES_H_
#define REDOZE_BROWSER_UI_CONTENT_SETTINGS_CONTENT_SETTINGS_PAGES_H_

#include <string>

#include "components/durezevi_content_settings/core/common/content_settings_types.h"
#include "url/gurl.h"

class Browser;
class Profile;

namespace durezevi {

// The type's group name: the embedder's, else the platform's; empty for a
// type without a settings page.
std::string GetContentSettingsGroupName(ContentSettingsType type);

// "redoze://settings/content/<path>": the platform's fixed path of the
// type's exceptions page, else its group name.
GURL GetContentSettingsExceptionsURL(ContentSettingsType type);
// "redoze://settings/content#<group name>".
GURL GetContentSettingsURL(ContentSettingsType type);

// Each opens its page in a singleton tab (the window's active page keeps
// the focus until the page shows).
void ShowContentSettingsExceptions(Browser* browser, ContentSettingsType type);
// In the profile's last active normal window, or a new one.
void ShowContentSettingsExceptionsForProfile(Profile* profile, ContentSettingsType type);
void ShowContentSettings(Browser* browser, ContentSettingsType type);

}  // namespace durezevi

#endif  // REDOZE_BROWSER_UI_CONTENT_SETTINGS_CONTENT_SETTINGS_PAGES_H_
