// One list of the filter-list catalogue ("regional_catalog.json"): regional
// and optional lists, each delivered as a component of its own.
#ifndef COMPONENTS_TALVEX_SHIELDS_BROWSER_FILTER_LIST_CATALOG_ENTRY_H_
#define COMPONENTS_TALVEX_SHIELDS_BROWSER_FILTER_LIST_CATALOG_ENTRY_H_

#include <string>
#include <string_view>
#include <vector>

namespace talvex_shields {

struct FilterListCatalogEntry {
  FilterListCatalogEntry();
  FilterListCatalogEntry(std::string uuid, std::string url, std::string title,
                         std::vector<std::string> langs, std::string support_url,
                         std::string component_id, std::string base64_public_key,
                         std::string desc);
  FilterListCatalogEntry(const FilterListCatalogEntry&);
  FilterListCatalogEntry& operator=(const FilterListCatalogEntry&);
  FilterListCatalogEntry(FilterListCatalogEntry&&);
  FilterListCatalogEntry& operator=(FilterListCatalogEntry&&);
  ~FilterListCatalogEntry();

  std::string uuid;
  std::string url;
  std::string title;
  std::vector<std::string> langs;
  std::string support_url;
  std::string component_id;
  std::string base64_public_key;
  std::string desc;
};

using FilterListCatalog = std::vector<FilterListCatalogEntry>;

// Every element of the top-level JSON list becomes an entry, in order; a
// field of the wrong type ends that element's conversion. Text that is not
// a JSON list gives an empty catalogue.
FilterListCatalog ParseFilterListCatalog(std::string_view catalog_json);

// The first entry whose uuid equals the upper-cased `uuid`, or end().
FilterListCatalog::const_iterator FindAdBlockFilterListByUUID(const FilterListCatalog& catalog,
                                                              std::string_view uuid);

// The entries whose langs hold the locale's language (the part before the
// first '-', lower-cased), in catalogue order.
FilterListCatalog FindAdBlockFilterListsForLanguage(const FilterListCatalog& catalog,
                                                    std::string_view locale);

}  // namespace talvex_shields

#endif  // COMPONENTS_TALVEX_SHIELDS_BROWSER_FILTER_LIST_CATALOG_ENTRY_H_
