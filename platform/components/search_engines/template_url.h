// A search engine: its name, keyword and results-page pattern, in which
// "{searchTerms}" stands for the escaped query. Engines of the built-in
// list carry their prepopulated id (0 for engines the user added).
#ifndef COMPONENTS_SEARCH_ENGINES_TEMPLATE_URL_H_
#define COMPONENTS_SEARCH_ENGINES_TEMPLATE_URL_H_

#include <string>

#include "url/gurl.h"

// What the engines' patterns may name besides the query; nothing in this
// build, kept so that callers pass what the service has.
struct SearchTermsData {};

struct TemplateURLData {
  std::u16string short_name;
  std::u16string keyword;
  std::string url;
  int prepopulate_id = 0;
};

class TemplateURL {
 public:
  static constexpr char kSearchTermsPlaceholder[] = "{searchTerms}";

  explicit TemplateURL(TemplateURLData data);
  TemplateURL(const TemplateURL&) = delete;
  TemplateURL& operator=(const TemplateURL&) = delete;
  ~TemplateURL();

  const TemplateURLData& data() const { return data_; }
  const std::u16string& short_name() const { return data_.short_name; }
  const std::u16string& keyword() const { return data_.keyword; }
  const std::string& url() const { return data_.url; }
  int prepopulate_id() const { return data_.prepopulate_id; }

  // The results page for `terms`, the terms escaped as one query value (so
  // "&", "#", "+" and spaces stay inside it); empty when the pattern has
  // no placeholder or the address is not http(s).
  GURL ReplaceSearchTerms(const std::u16string& terms, const SearchTermsData& data) const;
  // Whether `url` is this engine's results page; the terms it searched
  // for go to `terms` when given.
  bool IsSearchURL(const GURL& url, std::u16string* terms) const;

 private:
  const TemplateURLData data_;
};

#endif  // COMPONENTS_SEARCH_ENGINES_TEMPLATE_URL_H_
