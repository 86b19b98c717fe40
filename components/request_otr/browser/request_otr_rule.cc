/*
 * Turns the JSON rule list into pattern sets and a set of registrable domains, which callers can
 * look up before trying patterns. ParseList fills each rule through PatternsFrom and derives the
 * domains through RequestOTRDomain, so a lookup has to reduce its host in the same way.
 */
#include "components/request_otr/browser/request_otr_rule.h"

#include "base/json/json_reader.h"
#include "components/debounce/core/browser/debounce_rule.h"
#include "url/url_pattern.h"

namespace request_otr {
namespace {

constexpr int kValidSchemes = URLPattern::SCHEME_HTTP | URLPattern::SCHEME_HTTPS;

bool PatternsFrom(const base::Value& value, extensions::URLPatternSet& out) {
  return out.PopulateFromValue(value, kValidSchemes, /*allow_file_access=*/false, nullptr);
}

}  // namespace

RequestOTRRule::RequestOTRRule() = default;
RequestOTRRule::~RequestOTRRule() = default;

// static
std::string RequestOTRRule::RequestOTRDomain(std::string_view host) {
  // The same domain rule as debouncing's.
  return debounce::DebounceRule::DebounceDomain(host);
}

// static
base::expected<RequestOTRRules, std::string> RequestOTRRule::ParseList(std::string_view text) {
  if (text.empty()) {
    return base::unexpected(std::string("Could not obtain request_otr configuration"));
  }
  std::optional<base::Value> root = base::JSONReader::Read(text);
  if (!root) {
    return base::unexpected(std::string("Failed to parse request_otr configuration"));
  }
  RequestOTRRules result;
  if (!root->is_list()) {
    return result;
  }
  for (const base::Value& item : root->GetList()) {
    if (!item.is_dict()) continue;
    auto rule = std::make_unique<RequestOTRRule>();
    const base::Value* include = item.GetDict().Find("include");
    const base::Value* exclude = item.GetDict().Find("exclude");
    // Either list failing drops the whole rule before its domains are added; an `ftp:` include is
    // such a case. A rule without "include" is kept but matches nothing.
    if ((include && !PatternsFrom(*include, rule->include_)) ||
        (exclude && !PatternsFrom(*exclude, rule->exclude_))) {
      continue;
    }
    for (const URLPattern& pattern : rule->include_) {
      if (pattern.host().empty()) continue;
      std::string domain = RequestOTRDomain(pattern.host());
      if (!domain.empty()) result.second.insert(std::move(domain));
    }
    result.first.push_back(std::move(rule));
  }
  return result;
}

}  // namespace request_otr
