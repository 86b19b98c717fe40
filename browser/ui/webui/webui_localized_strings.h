// The load-time strings of the product's web UI pages: the string keys each
// page's scripts read, each bound to a message of the product's string
// resources. The common data-source set-up of a page adds every entry of
// its host as a localized string.
#ifndef BROWSER_UI_WEBUI_WEBUI_LOCALIZED_STRINGS_H_
#define BROWSER_UI_WEBUI_WEBUI_LOCALIZED_STRINGS_H_

#include <span>
#include <string_view>

#include "browser/ui/webui/webui_host_table.h"

namespace talvex_webui {

// (string key, message identifier) of `host`; empty for other hosts.
std::span<const WebUITableEntry> GetWebUILocalizedStrings(std::string_view host);

}  // namespace talvex_webui

#endif  // BROWSER_UI_WEBUI_WEBUI_LOCALIZED_STRINGS_H_
