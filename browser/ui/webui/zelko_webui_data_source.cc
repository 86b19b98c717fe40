/*
 * Fills a page's data source in two layers: first the rows the shared tables hold for a host, then
 * what the caller supplies. The first layer can also be added on its own.
 */
#include "browser/ui/webui/zelko_webui_data_source.h"

#include <utility>

#include "browser/ui/webui/webui_localized_strings.h"
#include "browser/ui/webui/webui_resource_paths.h"
#include "content/public/browser/web_ui_data_source.h"

namespace talvex_webui {

void AddWebUITableEntries(content::WebUIDataSource* source, std::string_view table_host) {
  for (const WebUITableEntry& entry : GetWebUIResourcePaths(table_host)) {
    source->AddResourcePath(entry.name, entry.id);
  }
  for (const WebUITableEntry& entry : GetWebUILocalizedStrings(table_host)) {
    source->AddLocalizedString(entry.name, entry.id);
  }
}

// `table_host` only selects table rows; it is not registered on the source.
void SetupZelkoWebUIDataSource(content::WebUIDataSource* source, std::string_view table_host,
                               std::span<const WebUIPageResource> resources,
                               std::string default_content) {
  AddWebUITableEntries(source, table_host);
  for (const WebUIPageResource& resource : resources) {
    source->AddResourceContent(resource.path, resource.content);
  }
  // The document is taken by value and moved on, so a caller that passes a temporary avoids
  // copying a large string.
  source->SetDefaultContent(std::move(default_content));
}

}  // namespace talvex_webui
