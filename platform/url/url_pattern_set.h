// A set of URLPattern: the host permissions and content-script matches of
// the extension system.
//
// Value type (move-only; Clone() copies); thread-compatible.
#ifndef URL_URL_PATTERN_SET_H_
#define URL_URL_PATTERN_SET_H_

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "base/values.h"
#include "url/url_pattern.h"

class GURL;
namespace url {
class Origin;
}

namespace extensions {

class URLPatternSet {
 public:
  using const_iterator = std::set<URLPattern>::const_iterator;

  URLPatternSet();
  explicit URLPatternSet(std::set<URLPattern> patterns);
  URLPatternSet(URLPatternSet&&) noexcept;
  URLPatternSet& operator=(URLPatternSet&&) noexcept;
  URLPatternSet(const URLPatternSet&) = delete;
  URLPatternSet& operator=(const URLPatternSet&) = delete;
  ~URLPatternSet();

  URLPatternSet Clone() const;

  // Set operations over the patterns themselves (not the URLs they match).
  static URLPatternSet CreateDifference(const URLPatternSet& a, const URLPatternSet& b);
  static URLPatternSet CreateIntersection(const URLPatternSet& a, const URLPatternSet& b);
  static URLPatternSet CreateUnion(const URLPatternSet& a, const URLPatternSet& b);
  static URLPatternSet CreateUnion(const std::vector<URLPatternSet>& sets);

  bool is_empty() const { return patterns_.empty(); }
  size_t size() const { return patterns_.size(); }
  const std::set<URLPattern>& patterns() const { return patterns_; }
  const_iterator begin() const { return patterns_.begin(); }
  const_iterator end() const { return patterns_.end(); }

  // Returns true when the pattern was not in the set yet.
  bool AddPattern(const URLPattern& pattern);
  void AddPatterns(const URLPatternSet& set);
  void ClearPatterns();
  // Adds "<scheme>://<host>[:port]/*" for a tuple origin.
  bool AddOrigin(int valid_schemes, const GURL& origin);
  bool AddOrigin(int valid_schemes, const url::Origin& origin);

  // True when every pattern of `set` is contained in some pattern here.
  bool Contains(const URLPatternSet& set) const;
  bool ContainsPattern(const URLPattern& pattern) const;

  bool MatchesURL(const GURL& url) const;
  bool MatchesAllURLs() const;
  bool MatchesSecurityOrigin(const GURL& origin) const;
  bool OverlapsWith(const URLPatternSet& other) const;

  std::vector<std::string> ToStringVector() const;

  // Parses every pattern of `patterns` with `valid_schemes` and adds it.
  // Without `allow_file_access`, file URLs are taken out of each pattern's
  // schemes. Returns false at the first pattern that does not parse, with
  // the reason in `error` when given.
  [[nodiscard]] bool Populate(const std::vector<std::string>& patterns,
                              int valid_schemes, bool allow_file_access,
                              std::string* error);
  // The same for a list value of a rule file: false as well when `value` is
  // not a list or holds anything but strings.
  [[nodiscard]] bool PopulateFromValue(const base::Value& value, int valid_schemes,
                                       bool allow_file_access, std::string* error);

  friend bool operator==(const URLPatternSet& a, const URLPatternSet& b) {
    return a.patterns_ == b.patterns_;
  }

 private:
  std::set<URLPattern> patterns_;
};

}  // namespace extensions

#endif  // URL_URL_PATTERN_SET_H_
