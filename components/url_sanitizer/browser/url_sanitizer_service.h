// A profile's URL sanitizer: removes the tracking query parameters that
// "clean-urls.json" names for a site from URLs the user copies. It follows
// the browser-wide rule file (through the local-data component's consumer)
// and parses each delivery on the thread pool. A delivery that does not
// parse (not JSON, or not an array) keeps the matchers in force.
//
// One per regular profile (off-the-record profiles use their regular
// profile's); lives on the UI thread.
#ifndef COMPONENTS_URL_SANITIZER_BROWSER_URL_SANITIZER_SERVICE_H_
#define COMPONENTS_URL_SANITIZER_BROWSER_URL_SANITIZER_SERVICE_H_

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "components/keyed_service/core/keyed_service.h"
#include "components/local_data_rules/local_data_file_consumer.h"
#include "url/gurl.h"
#include "url/url_pattern_set.h"

namespace url_sanitizer {

struct URLSanitizerMatcher {
  URLSanitizerMatcher();
  URLSanitizerMatcher(URLSanitizerMatcher&&);
  URLSanitizerMatcher& operator=(URLSanitizerMatcher&&);
  ~URLSanitizerMatcher();

  extensions::URLPatternSet include;
  extensions::URLPatternSet exclude;
  std::set<std::string> params;
};

using URLSanitizerMatchers = std::vector<URLSanitizerMatcher>;

class URLSanitizerService : public KeyedService,
                            public local_data_rules::LocalDataFileConsumer::Observer {
 public:
  // Follows `component` (may be null: no rules ever).
  explicit URLSanitizerService(local_data_rules::LocalDataFileConsumer* component);
  URLSanitizerService(const URLSanitizerService&) = delete;
  URLSanitizerService& operator=(const URLSanitizerService&) = delete;
  ~URLSanitizerService() override;

  // The matchers of `text`; none when it is not a JSON array (the caller
  // keeps what it had). Entries without "include" or "params", or with an
  // include pattern that does not parse, are skipped.
  static std::optional<URLSanitizerMatchers> ParseMatchers(const std::string& text);

  // Starts parsing `text`; the matchers change when the parse is done.
  void Initialize(const std::string& text);
  // `url` without the parameters its matchers name (the input itself when
  // nothing applies or its scheme is not http(s)).
  GURL SanitizeURL(const GURL& url) const;
  // The text form: the cleaned URL's text, to `callback`.
  void SanitizeURL(const std::string& url, base::OnceCallback<void(const std::string&)> callback);

  // Runs once after the next replacement of the matchers (tests).
  void SetInitializationCallbackForTesting(base::OnceClosure callback) {
    initialization_callback_ = std::move(callback);
  }
  size_t matcher_count() const { return matchers_.size(); }

  // local_data_rules::LocalDataFileConsumer::Observer:
  void OnRulesReady(const std::string& text) override;

 private:
  void UpdateMatchers(std::optional<URLSanitizerMatchers> matchers);

  base::WeakPtr<local_data_rules::LocalDataFileConsumer> component_;
  URLSanitizerMatchers matchers_;
  base::OnceClosure initialization_callback_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<URLSanitizerService> weak_factory_{this};
};

}  // namespace url_sanitizer

#endif  // COMPONENTS_URL_SANITIZER_BROWSER_URL_SANITIZER_SERVICE_H_
