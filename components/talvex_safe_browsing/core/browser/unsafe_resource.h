// One load that a URL check found unsafe, as the warning machinery sees it:
// the URL and its redirect chain, what kind of load it was, the verdict and
// where it came from, who waits for the user's decision (a callback that
// always runs on its own sequence) and the frame it belongs to.
//
// Value type; copies share the callback and its sequence.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_UNSAFE_RESOURCE_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_UNSAFE_RESOURCE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/task/sequenced_task_runner.h"
#include "base/unguessable_token.h"
#include "components/talvex_safe_browsing/core/browser/db/database_manager.h"
#include "components/talvex_safe_browsing/core/browser/db/v4_database.h"
#include "components/talvex_safe_browsing/core/browser/db/v4_protocol_manager_util.h"
#include "components/talvex_safe_browsing/core/common/proto/csd.pb.h"
#include "url/gurl.h"

namespace talvex_safe_browsing {

// The platform's request destinations that safe browsing tells apart.
inline constexpr int32_t kDestinationDocument = 3;
inline constexpr int32_t kDestinationEmbed = 4;
inline constexpr int32_t kDestinationFrame = 6;
inline constexpr int32_t kDestinationIFrame = 7;
inline constexpr int32_t kDestinationObject = 10;
inline constexpr int32_t kDestinationFencedFrame = 22;

// The printed name of a threat type ("SB_THREAT_TYPE_URL_MALWARE"); the
// identifier for kinds without one of their own.
std::string ThreatTypeName(SBThreatType threat_type);
// "LOCAL_PVER4", ...; empty for an unknown value.
std::string ThreatSourceName(ThreatSource source);

// How severe a threat is when several compete: lower wins; kLeastSevere
// for kinds outside the table.
inline constexpr uint32_t kLeastSevere = 0xFFFFFFFFu;
uint32_t ThreatSeverity(SBThreatType threat_type);

struct UnsafeResource {
  // The user's decision: go on with the load, and whether a warning showed.
  using UrlCheckCallback = base::RepeatingCallback<void(bool proceed, bool showed_interstitial)>;

  UnsafeResource();
  UnsafeResource(const UnsafeResource&);
  UnsafeResource& operator=(const UnsafeResource&);
  ~UnsafeResource();

  // Posts the decision to `callback_sequence`; nothing without a callback.
  void DispatchCallback(bool proceed, bool showed_interstitial) const;

  GURL url;
  GURL original_url;
  GURL navigation_url;
  GURL referrer_url;
  std::vector<GURL> redirect_urls;
  bool is_subresource = false;
  bool is_subframe = false;
  SBThreatType threat_type = SB_THREAT_TYPE_SAFE;
  ThreatMetadata threat_metadata;
  RTLookupResponse rt_lookup_response;
  int32_t request_destination = kDestinationDocument;
  UrlCheckCallback callback;
  scoped_refptr<base::SequencedTaskRunner> callback_sequence;
  int32_t render_process_id = -1;
  std::optional<base::UnguessableToken> render_frame_token;
  int32_t frame_tree_node_id = -1;
  ThreatSource threat_source = ThreatSource::UNKNOWN;
  bool is_delayed_warning = false;
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_UNSAFE_RESOURCE_H_
