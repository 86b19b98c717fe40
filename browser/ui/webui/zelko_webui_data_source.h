// The common set-up of the product's page data sources: what the per-host
// tables hold for the page's host (extra resource paths of the resource
// packs, load-time strings bound to messages of the string pack), then the
// page's own resources and its default document.
#ifndef BROWSER_UI_WEBUI_ZELKO_WEBUI_DATA_SOURCE_H_
#define BROWSER_UI_WEBUI_ZELKO_WEBUI_DATA_SOURCE_H_

#include <span>
#include <string>
#include <string_view>

namespace content {
class WebUIDataSource;
}

namespace talvex_webui {

// A resource the page serves from bytes it was built with.
struct WebUIPageResource {
  std::string_view path;
  std::string content;
};

// Adds the tables' entries of `table_host` to `source`: each resource path,
// then each load-time string. A host in neither table adds nothing.
void AddWebUITableEntries(content::WebUIDataSource* source, std::string_view table_host);

// The tables' entries of `table_host`, then `resources` and
// `default_content` (what an empty or unknown path serves).
void SetupZelkoWebUIDataSource(content::WebUIDataSource* source, std::string_view table_host,
                               std::span<const WebUIPageResource> resources,
                               std::string default_content);

}  // namespace talvex_webui

#endif  // BROWSER_UI_WEBUI_ZELKO_WEBUI_DATA_SOURCE_H_
