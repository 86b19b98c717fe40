// The per-host tables of the product's web UI pages: for each host, a list
// of (name, identifier) entries. Made once, sorted by host in byte order and
// looked up by exact host name; constant afterwards and safe to read from
// any thread.
#ifndef BROWSER_UI_WEBUI_WEBUI_HOST_TABLE_H_
#define BROWSER_UI_WEBUI_WEBUI_HOST_TABLE_H_

#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace talvex_webui {

struct WebUITableEntry {
  const char* name;
  int id;
};

class WebUIHostTable {
 public:
  using Row = std::pair<std::string_view, std::span<const WebUITableEntry>>;

  explicit WebUIHostTable(std::vector<Row> rows);
  WebUIHostTable(const WebUIHostTable&) = delete;
  WebUIHostTable& operator=(const WebUIHostTable&) = delete;
  ~WebUIHostTable();

  // The entries of `host` (case-sensitive); empty for hosts not listed.
  std::span<const WebUITableEntry> Find(std::string_view host) const;

 private:
  std::vector<Row> rows_;
};

}  // namespace talvex_webui

#endif  // BROWSER_UI_WEBUI_WEBUI_HOST_TABLE_H_
