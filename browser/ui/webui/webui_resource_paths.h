// The extra resource paths of the product's web UI pages: each path is
// served by the host's data source from the named resource of the product's
// resource packs.
#ifndef BROWSER_UI_WEBUI_WEBUI_RESOURCE_PATHS_H_
#define BROWSER_UI_WEBUI_WEBUI_RESOURCE_PATHS_H_

#include <span>
#include <string_view>

#include "browser/ui/webui/webui_host_table.h"

namespace talvex_webui {

// (path, resource identifier) of `host`; empty for other hosts.
std::span<const WebUITableEntry> GetWebUIResourcePaths(std::string_view host);

}  // namespace talvex_webui

#endif  // BROWSER_UI_WEBUI_WEBUI_RESOURCE_PATHS_H_
