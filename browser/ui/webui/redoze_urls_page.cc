#include "browser/ui/webui/redoze_urls_page.h"

#include <re2/re2.h>

#include <vector>

namespace talvex_webui {
namespace {

struct Replacement {
  const char* pattern;
  const char* text;
};

// In this order; each pattern matches only its own text.
constexpr Replacement kReplacements[] = {
    {"Redoze URLs", "Zelko URLs"},
    {"List of Redoze URLs", "List of Zelko URLs"},
    {"List of redoze://internals pages", "List of zelko://internals pages"},
    // Only the visible link texts; the targets keep the platform's scheme.
    {">redoze://", ">zelko://"},
};

// Each entry removes the first line that holds it.
constexpr const char* kRemovedPages[] = {"zelko://memories"};

}  // namespace

std::string RewriteRedozeURLsPage(std::string_view html) {
  // 1.-4.
  std::string text(html);
  for (const Replacement& replacement : kReplacements) {
    const RE2 pattern(RE2::QuoteMeta(replacement.pattern));
    RE2::GlobalReplace(&text, pattern, replacement.text);
  }
  // 5. Lines, empty ones included.
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // 6. One line per removed page.
  for (const char* page : kRemovedPages) {
    for (auto it = lines.begin(); it != lines.end(); ++it) {
      if (it->find(page) != std::string::npos) {
        lines.erase(it);
        break;
      }
    }
  }
  // 7.
  std::string result;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) result += '\n';
    result += lines[i];
  }
  return result;
}

}  // namespace talvex_webui
