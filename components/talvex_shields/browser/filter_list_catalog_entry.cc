/*
 * Turns the JSON catalog of filter lists into FilterListCatalogEntry records and looks them up by
 * uuid or by language. Parsing is lenient per element: a faulty one yields a partly filled or
 * blank entry instead of dropping the catalog, and only a root that does not parse or is no list
 * gives an empty result. The lookups work on a catalog the caller owns and keep no state.
 */
#include "components/talvex_shields/browser/filter_list_catalog_entry.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "base/json/json_reader.h"
#include "base/logging.h"
#include "base/strings/string_util.h"
#include "base/values.h"

namespace talvex_shields {
namespace {

// Nesting deeper than this makes the JSON reader fail, and with it the whole catalog.
constexpr size_t kMaxCatalogDepth = 200;

// False when `key` is present with a type other than text.
bool ReadText(const base::Value::Dict& dict, std::string_view key, std::string* out) {
  const base::Value* value = dict.Find(key);
  // A missing key is no error: *out keeps its value and the caller goes on to the next field.
  if (!value) {
    return true;
  }
  if (!value->is_string()) {
    return false;
  }
  *out = value->GetString();
  return true;
}

bool ReadLangs(const base::Value::Dict& dict, std::vector<std::string>* out) {
  const base::Value* value = dict.Find("langs");
  if (!value) {
    return true;
  }
  if (!value->is_list()) {
    return false;
  }
  // Collected aside so that *out changes only when the whole list is valid: ["en", 5] returns
  // false and leaves the languages empty.
  std::vector<std::string> langs;
  for (const base::Value& lang : value->GetList()) {
    if (!lang.is_string()) {
      return false;
    }
    langs.push_back(lang.GetString());
  }
  *out = std::move(langs);
  return true;
}

// A field of "list_text_component".
bool ReadComponentText(const base::Value::Dict& dict, std::string_view key, std::string* out) {
  const base::Value* component = dict.Find("list_text_component");
  if (!component) {
    return true;
  }
  if (!component->is_dict()) {
    return false;
  }
  const std::string* text = component->GetDict().FindString(key);
  // Stricter than ReadText: once the component is there, a missing key counts as a failure too. A
  // component with only "component_id" fills that field but stops before "base64_public_key", so
  // "desc" is not read either.
  if (!text) {
    return false;
  }
  *out = *text;
  return true;
}

// Returns whatever was read before the first failure. {"uuid": "A", "url": 5, "title": "T"} gives
// an entry with uuid "A" and an empty title, because reading ends at the url.
FilterListCatalogEntry ConvertEntry(const base::Value& element) {
  FilterListCatalogEntry entry;
  if (!element.is_dict()) {
    return entry;
  }
  const base::Value::Dict& dict = element.GetDict();
  // In the record's field order; the first wrong type stops.
  (void)(ReadText(dict, "uuid", &entry.uuid) && ReadText(dict, "url", &entry.url) &&
         ReadText(dict, "title", &entry.title) && ReadLangs(dict, &entry.langs) &&
         ReadText(dict, "support_url", &entry.support_url) &&
         ReadComponentText(dict, "component_id", &entry.component_id) &&
         ReadComponentText(dict, "base64_public_key", &entry.base64_public_key) &&
         ReadText(dict, "desc", &entry.desc));
  return entry;
}

}  // namespace

FilterListCatalogEntry::FilterListCatalogEntry() = default;
FilterListCatalogEntry::FilterListCatalogEntry(std::string uuid, std::string url,
                                               std::string title,
                                               std::vector<std::string> langs,
                                               std::string support_url,
                                               std::string component_id,
                                               std::string base64_public_key, std::string desc)
    : uuid(std::move(uuid)),
      url(std::move(url)),
      title(std::move(title)),
      langs(std::move(langs)),
      support_url(std::move(support_url)),
      component_id(std::move(component_id)),
      base64_public_key(std::move(base64_public_key)),
      desc(std::move(desc)) {}
FilterListCatalogEntry::FilterListCatalogEntry(const FilterListCatalogEntry&) = default;
FilterListCatalogEntry& FilterListCatalogEntry::operator=(const FilterListCatalogEntry&) =
    default;
FilterListCatalogEntry::FilterListCatalogEntry(FilterListCatalogEntry&&) = default;
FilterListCatalogEntry& FilterListCatalogEntry::operator=(FilterListCatalogEntry&&) = default;
FilterListCatalogEntry::~FilterListCatalogEntry() = default;

FilterListCatalog ParseFilterListCatalog(std::string_view catalog_json) {
  std::optional<base::Value> root =
      base::JSONReader::Read(catalog_json, base::JSON_PARSE_RFC, kMaxCatalogDepth);
  if (!root || !root->is_list()) {
    LOG(ERROR) << "Could not load regional adblock catalog";
    return {};
  }
  FilterListCatalog catalog;
  // One entry per element, in the same order, even for elements that are no objects: [7, {"uuid":
  // "A"}] gives a blank entry followed by A.
  for (const base::Value& element : root->GetList()) {
    catalog.push_back(ConvertEntry(element));
  }
  return catalog;
}

// Returns an iterator into `catalog`, or its end() when nothing matches, so the caller must
// compare with end() and keep the catalog alive and unchanged while using the result.
FilterListCatalog::const_iterator FindAdBlockFilterListByUUID(const FilterListCatalog& catalog,
                                                              std::string_view uuid) {
  // Only the argument is converted; catalog uuids are compared as stored and are expected in upper
  // case.
  const std::string wanted = base::ToUpperASCII(uuid);
  return std::find_if(catalog.begin(), catalog.end(),
                      [&](const FilterListCatalogEntry& entry) { return entry.uuid == wanted; });
}

FilterListCatalog FindAdBlockFilterListsForLanguage(const FilterListCatalog& catalog,
                                                    std::string_view locale) {
  // Keeps the part before the first hyphen, so "pt-BR" becomes "pt". Without a hyphen find()
  // returns npos and the whole locale is used.
  const std::string language = base::ToLowerASCII(locale.substr(0, locale.find('-')));
  FilterListCatalog found;
  for (const FilterListCatalogEntry& entry : catalog) {
    // The entry's languages are compared as stored, in lower case. Matches are copied in catalog
    // order, and an entry is added once even if it names the language twice.
    if (std::find(entry.langs.begin(), entry.langs.end(), language) != entry.langs.end()) {
      found.push_back(entry);
    }
  }
  return found;
}

}  // namespace talvex_shields
