// PageCosmeticResources: everything a page's renderer needs for the
// cosmetic filtering that depends on the page's host, and its JSON text.
#ifndef COMPONENTS_TALVEX_SHIELDS_ENGINE_COSMETIC_PAGE_COSMETIC_RESOURCES_H_
#define COMPONENTS_TALVEX_SHIELDS_ENGINE_COSMETIC_PAGE_COSMETIC_RESOURCES_H_

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace adblock {

struct PageCosmeticResources {
  using StringSet = std::unordered_set<std::string>;
  using StringListMap = std::unordered_map<std::string, std::vector<std::string>>;

  StringSet hide_selectors;
  StringListMap style_selectors;  // selector -> declarations
  StringSet remove_selectors;
  StringListMap remove_attrs;    // selector -> attribute names
  StringListMap remove_classes;  // selector -> class names
  StringSet exceptions;          // selectors excepted from hiding
  std::string injected_script;
  bool generichide = false;

  bool operator==(const PageCosmeticResources&) const = default;
};

// One JSON object, keys in field order, no white space outside strings.
// The selectors of `extra_hide_selectors` (when given) are written among
// the hide selectors too, each once: they are the generic selectors, which
// need no copy into the answer's set.
std::string page_cosmetic_resources_json(
    const PageCosmeticResources& resources,
    const PageCosmeticResources::StringSet* extra_hide_selectors = nullptr);

// The same, with the generic hide selectors already written: `written` is
// a comma-separated run of JSON string literals, none of them one of the
// resources' own hide selectors. Writes what the form above writes for the
// same selectors in the same order.
std::string page_cosmetic_resources_json_with_written(
    const PageCosmeticResources& resources, std::string_view written_hide_selectors);

// Appends `text` with JSON escapes (backslash, double quote, controls) and
// no surrounding quotes.
void json_write_escaped(std::string_view text, std::string& out);
// Appends `text` as a JSON string literal.
void json_write_quoted(std::string_view text, std::string& out);

}  // namespace adblock

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_COSMETIC_PAGE_COSMETIC_RESOURCES_H_
