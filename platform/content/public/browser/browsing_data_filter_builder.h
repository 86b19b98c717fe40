// Which sites a browsing-data removal touches: in delete mode the listed
// origins and registrable domains (nothing when none is listed); in preserve
// mode everything except them (everything when none is listed). A removal
// without a builder touches everything, as an empty preserve-mode builder.
//
// A value type; copy it with Copy(). Any sequence.
#ifndef CONTENT_PUBLIC_BROWSER_BROWSING_DATA_FILTER_BUILDER_H_
#define CONTENT_PUBLIC_BROWSER_BROWSING_DATA_FILTER_BUILDER_H_

#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "url/gurl.h"
#include "url/origin.h"

namespace content {

class BrowsingDataFilterBuilder {
 public:
  enum class Mode {
    // Remove only the data of the listed origins and domains.
    kDelete,
    // Remove the data of everything but the listed origins and domains.
    kPreserve,
  };

  static std::unique_ptr<BrowsingDataFilterBuilder> Create(Mode mode);

  BrowsingDataFilterBuilder(const BrowsingDataFilterBuilder&) = delete;
  BrowsingDataFilterBuilder& operator=(const BrowsingDataFilterBuilder&) = delete;
  ~BrowsingDataFilterBuilder();

  // Opaque origins are ignored: no data is kept under one.
  void AddOrigin(const url::Origin& origin);
  // A registrable domain ("example.co.uk"): every host whose registrable
  // domain it is belongs to it. A host without one (an IP address,
  // "localhost") stands for itself. Other text (a host below a registrable
  // domain, a public suffix) matches no host but its own key, so it never
  // widens the filter; text that is not a host is ignored.
  void AddRegisterableDomain(std::string_view domain);

  Mode GetMode() const { return mode_; }
  bool IsEmpty() const { return origins_.empty() && domains_.empty(); }
  // An empty preserve-mode builder: the removal is not restricted by site.
  bool MatchesAllOriginsAndDomains() const;
  // An empty delete-mode builder: nothing is removed.
  bool MatchesNothing() const;

  // Whether the data of `url`'s origin is to be removed.
  bool MatchesURL(const GURL& url) const;
  // Whether data kept under `host` (a cookie's domain without its leading
  // dot, a site-settings rule's host) is to be removed. An origin entry
  // names the host of the origin itself; a domain entry every host whose
  // registrable domain it is.
  bool MatchesHost(std::string_view host) const;

  std::unique_ptr<BrowsingDataFilterBuilder> Copy() const;

 private:
  explicit BrowsingDataFilterBuilder(Mode mode);
  // Whether `host` (or, when given, `origin` itself) is listed.
  bool IsListed(std::string_view host, const url::Origin* origin) const;

  const Mode mode_;
  std::set<url::Origin> origins_;
  std::set<std::string> domains_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_BROWSING_DATA_FILTER_BUILDER_H_
