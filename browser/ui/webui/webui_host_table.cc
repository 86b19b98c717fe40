/*
 * Sorts the rows by host once, at construction, so that each lookup is a binary search returning a
 * view of the entries, not a copy.
 */
#include "browser/ui/webui/webui_host_table.h"

#include <algorithm>

namespace talvex_webui {

WebUIHostTable::WebUIHostTable(std::vector<Row> rows) : rows_(std::move(rows)) {
  std::sort(rows_.begin(), rows_.end(),
            [](const Row& a, const Row& b) { return a.first < b.first; });
}

WebUIHostTable::~WebUIHostTable() = default;

std::span<const WebUITableEntry> WebUIHostTable::Find(std::string_view host) const {
  auto it = std::lower_bound(rows_.begin(), rows_.end(), host,
                             [](const Row& row, std::string_view h) { return row.first < h; });
  // The search stops at the first host not less than the one asked for, which may be a different
  // host.
  if (it == rows_.end() || it->first != host) return {};
  return it->second;
}

}  // namespace talvex_webui
