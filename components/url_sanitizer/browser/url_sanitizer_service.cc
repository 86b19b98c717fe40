/*
 * Rule text becomes a list of matchers, and URLs are run through that list. A delivery enters by
 * `OnRulesReady`, is parsed in the thread pool by the static `ParseMatchers`, which touches no
 * member, and comes back to `UpdateMatchers` on the service's sequence. `SanitizeURL` reads
 * `matchers_` on that same sequence, so no lock is needed. Until the first successful parse the
 * list is empty and URLs pass unchanged.
 */
#include "components/url_sanitizer/browser/url_sanitizer_service.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/logging.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "base/task/thread_pool.h"
#include "url/url_pattern.h"

namespace url_sanitizer {
namespace {

// With this mask a `*` scheme covers http and https, and a pattern naming another scheme, such as
// ftp, does not parse.
constexpr int kValidSchemes = URLPattern::SCHEME_HTTP | URLPattern::SCHEME_HTTPS;

// The strings of `list`, in order, up to the first that is not one.
std::vector<std::string> LeadingStrings(const base::Value::List& list, bool* all_strings) {
  std::vector<std::string> strings;
  *all_strings = true;
  for (const base::Value& item : list) {
    if (!item.is_string()) {
      *all_strings = false;
      break;
    }
    strings.push_back(item.GetString());
  }
  return strings;
}

// The query without the pieces whose name is one of `params`; the query
// itself when nothing was removed.
std::string StripQuery(const std::string& query, const std::set<std::string>& params) {
  // Pieces are split at "&" keeping empty ones, so "utm_source=x&&id=5" without utm_source gives
  // "", "id=5" and joins to "&id=5".
  std::vector<std::string> kept;
  bool removed = false;
  for (const std::string& piece :
       base::SplitString(query, "&", base::KEEP_WHITESPACE, base::SPLIT_WANT_ALL)) {
    std::vector<std::string> parts =
        base::SplitString(piece, "=", base::KEEP_WHITESPACE, base::SPLIT_WANT_NONEMPTY);
    // Empty parts are dropped by the split, so two parts mean a name and a value: "fbclid=1" gives
    // two and can go, while "fbclid" and "fbclid=" give one and stay. The name is compared without
    // unescaping and with its case.
    if (parts.size() >= 2 && params.contains(parts[0])) {
      removed = true;
      continue;
    }
    kept.push_back(piece);
  }
  return removed ? base::JoinString(kept, "&") : query;
}

}  // namespace

URLSanitizerMatcher::URLSanitizerMatcher() = default;
URLSanitizerMatcher::URLSanitizerMatcher(URLSanitizerMatcher&&) = default;
URLSanitizerMatcher& URLSanitizerMatcher::operator=(URLSanitizerMatcher&&) = default;
URLSanitizerMatcher::~URLSanitizerMatcher() = default;

URLSanitizerService::URLSanitizerService(local_data_rules::LocalDataFileConsumer* component) {
  if (component) {
    // Held weakly because the consumer may be destroyed first; the destructor then has nothing to
    // unregister from.
    component_ = component->AsWeakPtr();
    component->AddObserver(this);
  }
}

URLSanitizerService::~URLSanitizerService() {
  if (component_) {
    component_->RemoveObserver(this);
  }
}

// static
std::optional<URLSanitizerMatchers> URLSanitizerService::ParseMatchers(const std::string& text) {
  // 1.-2.
  auto parsed = base::JSONReader::ReadAndReturnValueWithError(text);
  if (!parsed.has_value()) {
    VLOG(1) << "Error parsing feature JSON: " << parsed.error().message;
    return std::nullopt;
  }
  if (!parsed->is_list()) {
    return std::nullopt;
  }
  URLSanitizerMatchers matchers;
  for (const base::Value& item : parsed->GetList()) {
    // 3.
    if (!item.is_dict()) continue;
    const base::Value::Dict& entry = item.GetDict();
    const base::Value::List* include = entry.FindList("include");
    if (!include) continue;
    URLSanitizerMatcher matcher;
    bool all_strings = false;
    std::string error;
    std::vector<std::string> include_patterns = LeadingStrings(*include, &all_strings);
    // One bad include element rejects the whole entry. `error` is empty in the log when the cause
    // was an element that is not a string.
    if (!all_strings ||
        !matcher.include.Populate(include_patterns, kValidSchemes, false, &error)) {
      VLOG(1) << "Unable to create url pattern:" << error;
      continue;
    }
    const base::Value::List* params = entry.FindList("params");
    if (!params) continue;
    // 4. Elements that are not strings are ignored.
    for (const base::Value& param : *params) {
      if (param.is_string()) matcher.params.insert(param.GetString());
    }
    // 5. A bad exclude pattern keeps the ones before it.
    if (const base::Value::List* exclude = entry.FindList("exclude")) {
      std::vector<std::string> exclude_patterns = LeadingStrings(*exclude, &all_strings);
      for (const std::string& pattern : exclude_patterns) {
        std::vector<std::string> one{pattern};
        if (!matcher.exclude.Populate(one, kValidSchemes, false, &error)) {
          VLOG(1) << "Unable to create url pattern:" << error;
          break;
        }
      }
    }
    // 6.
    matchers.push_back(std::move(matcher));
  }
  // An empty array gives an empty list, not nullopt, and so clears the rules in force.
  return matchers;
}

void URLSanitizerService::OnRulesReady(const std::string& text) {
  Initialize(text);
}

void URLSanitizerService::Initialize(const std::string& text) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // `text` is copied into the task, so the caller's string need not outlive this call. The reply
  // is bound to a weak pointer and is dropped if the service is gone by then.
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock()}, base::BindOnce(&URLSanitizerService::ParseMatchers, text),
      base::BindOnce(&URLSanitizerService::UpdateMatchers, weak_factory_.GetWeakPtr()));
}

void URLSanitizerService::UpdateMatchers(std::optional<URLSanitizerMatchers> matchers) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (matchers) {
    matchers_ = std::move(*matchers);
  } else {
    // A file that does not parse is not a file without rules.
    LOG(WARNING) << "URLSanitizerService: clean-urls.json does not parse; rules kept";
  }
  // Runs whether or not the rules changed, so a waiter is also released by text that does not
  // parse.
  if (initialization_callback_) {
    std::move(initialization_callback_).Run();
  }
}

GURL URLSanitizerService::SanitizeURL(const GURL& url) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // 1.
  if (matchers_.empty() || !url.SchemeIsHTTPOrHTTPS()) {
    return url;
  }
  // 2.
  GURL current = url;
  // Matchers apply in file order, each to the result of the ones before. If one removes `a` and
  // the next `b`, "?a=1&b=2&c=3" becomes "?b=2&c=3" and then "?c=3".
  for (const URLSanitizerMatcher& matcher : matchers_) {
    if (!matcher.include.MatchesURL(current) || matcher.exclude.MatchesURL(current)) {
      continue;
    }
    if (!current.has_query()) {
      continue;
    }
    const std::string query = StripQuery(current.query(), matcher.params);
    GURL::Replacements replacements;
    // Clearing also removes the "?", which setting an empty query would leave behind. A URL that
    // ends in a bare "?" comes here too and loses it.
    if (query.empty()) {
      replacements.ClearQuery();
    } else {
      // The replacements only point into `query`, which must therefore live until
      // `ReplaceComponents` has run.
      replacements.SetQueryStr(query);
    }
    current = current.ReplaceComponents(replacements);
  }
  return current;
}

void URLSanitizerService::SanitizeURL(const std::string& url,
                                      base::OnceCallback<void(const std::string&)> callback) {
  std::move(callback).Run(SanitizeURL(GURL(url)).spec());
}

}  // namespace url_sanitizer
