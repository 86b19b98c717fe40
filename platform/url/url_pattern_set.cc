/*
 * Holds an ordered std::set of URL patterns and answers questions about the whole set by asking
 * its patterns one at a time. Text enters through PopulateFromValue, which unpacks a list value
 * and hands the strings to Populate, where each one is parsed and inserted. Origins enter through
 * AddOrigin, which writes them as pattern text and parses that. The set algebra compares patterns
 * as elements under their operator<, while the matching queries delegate to URLPattern and stop at
 * the first hit. An empty set therefore matches, contains and overlaps nothing.
 */
#include "url/url_pattern_set.h"

#include <algorithm>
#include <iterator>

#include "url/gurl.h"
#include "url/origin.h"
#include "url/url_constants.h"

namespace extensions {

URLPatternSet::URLPatternSet() = default;
URLPatternSet::URLPatternSet(std::set<URLPattern> patterns)
    : patterns_(std::move(patterns)) {}
URLPatternSet::URLPatternSet(URLPatternSet&&) noexcept = default;
URLPatternSet& URLPatternSet::operator=(URLPatternSet&&) noexcept = default;
URLPatternSet::~URLPatternSet() = default;

// The by-value constructor parameter takes the one copy made here and then moves it into place.
// The copy constructor is deleted, so duplicating a set has to be spelled out.
URLPatternSet URLPatternSet::Clone() const { return URLPatternSet(patterns_); }

// std::set_difference needs both ranges sorted by the same order, which std::set guarantees
// through operator< of URLPattern. A pattern of `a` is dropped when `b` holds an equivalent
// element, not when a broader pattern in `b` covers it.
URLPatternSet URLPatternSet::CreateDifference(const URLPatternSet& a,
                                              const URLPatternSet& b) {
  std::set<URLPattern> result;
  std::set_difference(a.patterns_.begin(), a.patterns_.end(), b.patterns_.begin(),
                      b.patterns_.end(), std::inserter(result, result.begin()));
  return URLPatternSet(std::move(result));
}

// Keeps the elements present in both sets. Two different patterns that overlap contribute nothing
// here; URLPattern::CreateIntersection works on a pair of patterns instead.
URLPatternSet URLPatternSet::CreateIntersection(const URLPatternSet& a,
                                                const URLPatternSet& b) {
  std::set<URLPattern> result;
  std::set_intersection(a.patterns_.begin(), a.patterns_.end(),
                        b.patterns_.begin(), b.patterns_.end(),
                        std::inserter(result, result.begin()));
  return URLPatternSet(std::move(result));
}

URLPatternSet URLPatternSet::CreateUnion(const URLPatternSet& a,
                                         const URLPatternSet& b) {
  std::set<URLPattern> result = a.patterns_;
  result.insert(b.patterns_.begin(), b.patterns_.end());
  return URLPatternSet(std::move(result));
}

// An empty vector gives an empty set, and patterns that occur in several sets are kept once.
URLPatternSet URLPatternSet::CreateUnion(const std::vector<URLPatternSet>& sets) {
  std::set<URLPattern> result;
  for (const URLPatternSet& set : sets) {
    result.insert(set.patterns_.begin(), set.patterns_.end());
  }
  return URLPatternSet(std::move(result));
}

bool URLPatternSet::AddPattern(const URLPattern& pattern) {
  return patterns_.insert(pattern).second;
}

void URLPatternSet::AddPatterns(const URLPatternSet& set) {
  patterns_.insert(set.patterns_.begin(), set.patterns_.end());
}

void URLPatternSet::ClearPatterns() { patterns_.clear(); }

bool URLPatternSet::AddOrigin(int valid_schemes, const GURL& origin) {
  if (!origin.is_valid() || !origin.IsStandard()) return false;
  return AddOrigin(valid_schemes, url::Origin::Create(origin));
}

// False has three causes: an opaque origin, a pattern that does not parse (for instance because
// its scheme is not in `valid_schemes`), or a pattern that was already in the set. A caller can't
// take false to mean that the origin is not covered.
bool URLPatternSet::AddOrigin(int valid_schemes, const url::Origin& origin) {
  if (origin.opaque()) return false;
  URLPattern pattern(valid_schemes);
  if (pattern.Parse(origin.Serialize() + "/*") != URLPattern::ParseResult::kSuccess) {
    return false;
  }
  return AddPattern(pattern);
}

bool URLPatternSet::Contains(const URLPatternSet& set) const {
  return std::all_of(set.begin(), set.end(), [this](const URLPattern& pattern) {
    return ContainsPattern(pattern);
  });
}

bool URLPatternSet::ContainsPattern(const URLPattern& pattern) const {
  return std::any_of(begin(), end(), [&](const URLPattern& mine) {
    return mine.Contains(pattern);
  });
}

bool URLPatternSet::MatchesURL(const GURL& url) const {
  return std::any_of(begin(), end(), [&](const URLPattern& pattern) {
    return pattern.MatchesURL(url);
  });
}

// Looks at the flag alone, not at the scheme mask, so true does not mean that URLs of every scheme
// match.
bool URLPatternSet::MatchesAllURLs() const {
  return std::any_of(begin(), end(), [](const URLPattern& pattern) {
    return pattern.match_all_urls();
  });
}

bool URLPatternSet::MatchesSecurityOrigin(const GURL& origin) const {
  return std::any_of(begin(), end(), [&](const URLPattern& pattern) {
    return pattern.MatchesSecurityOrigin(origin);
  });
}

// Compares every pair until one overlaps, so the cost grows with the product of both sizes.
bool URLPatternSet::OverlapsWith(const URLPatternSet& other) const {
  for (const URLPattern& mine : patterns_) {
    for (const URLPattern& theirs : other.patterns_) {
      if (mine.OverlapsWith(theirs)) return true;
    }
  }
  return false;
}

std::vector<std::string> URLPatternSet::ToStringVector() const {
  std::vector<std::string> result;
  for (const URLPattern& pattern : patterns_) result.push_back(pattern.GetAsString());
  return result;
}

// Adds to what the set already holds. When a pattern fails to parse, those before it stay in the
// set, so a caller that needs all or nothing should fill a fresh set. Duplicates are not an error.
bool URLPatternSet::Populate(const std::vector<std::string>& patterns,
                             int valid_schemes, bool allow_file_access,
                             std::string* error) {
  for (const std::string& text : patterns) {
    URLPattern pattern(valid_schemes);
    const URLPattern::ParseResult result = pattern.Parse(text);
    if (result != URLPattern::ParseResult::kSuccess) {
      if (error) {
        *error = "Invalid url pattern '" + text + "': " +
                 URLPattern::GetParseResultString(result);
      }
      return false;
    }
    // The mask is narrowed before insertion because elements of a std::set are const. With HTTP,
    // HTTPS and FILE the mask goes from 7 to 3, so "<all_urls>" keeps its web schemes and loses
    // file URLs.
    if (!allow_file_access && pattern.MatchesScheme(url::kFileScheme)) {
      pattern.SetValidSchemes(pattern.valid_schemes() & ~URLPattern::SCHEME_FILE);
    }
    AddPattern(pattern);
  }
  return true;
}

bool URLPatternSet::PopulateFromValue(const base::Value& value, int valid_schemes,
                                      bool allow_file_access, std::string* error) {
  if (!value.is_list()) {
    if (error) {
      *error = "URL patterns are not a list";
    }
    return false;
  }
  // All items are type-checked before any is parsed, so a non-string item leaves the set
  // untouched.
  std::vector<std::string> patterns;
  for (const base::Value& item : value.GetList()) {
    if (!item.is_string()) {
      if (error) {
        *error = "A URL pattern is not a string";
      }
      return false;
    }
    patterns.push_back(item.GetString());
  }
  return Populate(patterns, valid_schemes, allow_file_access, error);
}

}  // namespace extensions
