/*
 * Collects the features of one page as it loads and turns them into an estimate of the bytes that
 * blocking saved. Finished loads, blocked requests and timing records write into features_,
 * counters with Add and flags or timings with Set. PredictSavedBytes reads that map, refuses pages
 * that lack the needed evidence, passes it to BandwidthLinregPredict and checks the result against
 * the bytes transferred. The counters run on until Reset, which has to be called between pages
 * because a new main-frame URL does not clear them. Calls must stay on one sequence.
 */
#include "components/zelko_perf_predictor/browser/bandwidth_savings_predictor.h"

#include <limits>
#include <optional>
#include <string>

#include "base/logging.h"
#include "components/zelko_perf_predictor/browser/bandwidth_linreg.h"
#include "components/zelko_perf_predictor/browser/bandwidth_linreg_tables.h"
#include "components/zelko_perf_predictor/browser/named_third_party_registry.h"
#include "content/public/browser/web_contents_observer.h"
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"

namespace zelko_perf_predictor {
namespace {

// Larger predictions must be backed by at least a sixth of their size in
// transferred bytes.
constexpr double kImplausibleSavingBytes = 20971520;  // 20 MiB.

// The default GURL that main_frame_url_ holds before the first accepted load, and again after
// Reset, fails this test too.
bool IsHttpPage(const GURL& url) {
  return url.is_valid() && !url.host_piece().empty() && url.SchemeIsHTTPOrHTTPS();
}

// The result is built into feature names such as resources.script.size, so the strings must match
// the names in the model's table. kFrame has no case of its own and counts as other, unlike
// kIframe.
std::string_view ResourceTypeName(network::mojom::RequestDestination destination) {
  using network::mojom::RequestDestination;
  switch (destination) {
    case RequestDestination::kAudio:
    case RequestDestination::kTrack:
    case RequestDestination::kVideo:
      return "media";
    case RequestDestination::kDocument:
    case RequestDestination::kIframe:
      return "document";
    case RequestDestination::kFont:
      return "font";
    case RequestDestination::kImage:
      return "image";
    case RequestDestination::kScript:
      return "script";
    case RequestDestination::kStyle:
      return "stylesheet";
    default:
      return "other";
  }
}

// Same host, or (neither an IP address) the same non-empty registrable
// domain.
bool IsFirstParty(const GURL& resource, const GURL& page) {
  const std::string_view resource_host = resource.host_piece();
  const std::string_view page_host = page.host_piece();
  // Settles IP addresses and single-label hosts such as localhost, which have no registrable
  // domain to compare.
  if (!resource_host.empty() && resource_host == page_host) {
    return true;
  }
  if (resource_host.empty() || resource.HostIsIPAddress() || page.HostIsIPAddress()) {
    return false;
  }
  using net::registry_controlled_domains::GetDomainAndRegistry;
  using net::registry_controlled_domains::INCLUDE_PRIVATE_REGISTRIES;
  // Private registries count as suffixes, so two sites under one shared hosting suffix are third
  // parties to each other.
  const std::string resource_root = GetDomainAndRegistry(resource, INCLUDE_PRIVATE_REGISTRIES);
  return !resource_root.empty() &&
         resource_root == GetDomainAndRegistry(page, INCLUDE_PRIVATE_REGISTRIES);
}

// Infinite deltas become floating-point infinities, which in a standard feature exceed the outlier
// limit and make the model return 0. Finite ones keep fractions of a millisecond: 2500500
// microseconds give 2500.5.
double Milliseconds(base::TimeDelta delta) {
  if (delta.is_max()) {
    return std::numeric_limits<double>::infinity();
  }
  if (delta.is_min()) {
    return -std::numeric_limits<double>::infinity();
  }
  return static_cast<double>(delta.InMicroseconds()) / 1000.0;
}

void SetTiming(FeatureMap& features, std::string_view name,
               const std::optional<base::TimeDelta>& timing) {
  if (timing) {
    features.Set(name, Milliseconds(*timing));
  }
}

}  // namespace

BandwidthSavingsPredictor::BandwidthSavingsPredictor(const NamedThirdPartyRegistry* registry)
    : registry_(registry) {}

BandwidthSavingsPredictor::~BandwidthSavingsPredictor() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
}

void BandwidthSavingsPredictor::OnTimingUpdated(
    const page_load_metrics::mojom::PageLoadTiming& timing) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  SetTiming(features_, "metrics.firstMeaningfulPaint", timing.paint_timing.first_meaningful_paint);
  SetTiming(features_, "metrics.observedDomContentLoaded",
            timing.document_timing.dom_content_loaded_event_start);
  SetTiming(features_, "metrics.observedFirstVisualChange",
            timing.paint_timing.first_contentful_paint);
  SetTiming(features_, "metrics.observedLoad", timing.document_timing.load_event_start);
}

void BandwidthSavingsPredictor::OnResourceLoaded(const GURL& main_frame_url,
                                                 const content::ResourceLoadInfo& info) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // 1-2.
  if (!IsHttpPage(main_frame_url)) {
    return;
  }
  // PredictSavedBytes returns 0 until a load has got this far, however many requests were blocked
  // before.
  main_frame_url_ = main_frame_url;
  const double body = static_cast<double>(info.raw_body_bytes);
  // 3-4.
  if (!IsFirstParty(info.final_url, main_frame_url)) {
    features_.Add("resources.third-party.requestCount", 1);
    features_.Add("resources.third-party.size", body);
  }
  // 5.
  features_.Add("resources.total.requestCount", 1);
  features_.Add("resources.total.size", body);
  // Received bytes, not body bytes: PredictSavedBytes weighs the prediction against this sum.
  features_.Add("transfer.total.size", static_cast<double>(info.total_received_bytes));
  // 6.
  const std::string type(ResourceTypeName(info.request_destination));
  features_.Add("resources." + type + ".requestCount", 1);
  features_.Add("resources." + type + ".size", body);
}

void BandwidthSavingsPredictor::OnSubresourceBlocked(std::string_view url) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  features_.Add("adblockRequests", 1);
  if (!registry_) {
    return;
  }
  if (std::optional<std::string> entity = registry_->FindEntityForUrl(url)) {
    // Set keeps the flag at 1 however often the entity is blocked, while adblockRequests above
    // grows each time.
    features_.Set(std::string(kThirdPartyFeaturePrefix) + *entity +
                      std::string(kThirdPartyFeatureSuffix),
                  1);
  }
}

double BandwidthSavingsPredictor::PredictSavedBytes() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // 1-2.
  if (!IsHttpPage(main_frame_url_)) {
    return 0;
  }
  const double transferred = features_.Find("transfer.total.size").value_or(0);
  if (!(transferred > 0)) {
    return 0;
  }
  VLOG(2) << main_frame_url_.spec() << " total download size " << transferred << " bytes";
  // 4. Nothing blocked, nothing saved.
  if (features_.Find("adblockRequests").value_or(0) < 1) {
    return 0;
  }
  // 5.
  if (VLOG_IS_ON(3)) {
    VLOG(3) << "Predicting on feature map:";
    for (const FeatureMap::Entry& entry : features_) {
      VLOG(3) << entry.first << " :: " << entry.second;
    }
  }
  // 6-8.
  const double prediction = BandwidthLinregPredict(features_);
  VLOG(2) << main_frame_url_.spec() << " estimated saving " << prediction << " bytes";
  // A prediction of 60000000 bytes needs at least 10000000 transferred to stand; one of 20000000
  // is below the threshold and is returned without this comparison.
  if (prediction > kImplausibleSavingBytes && prediction / 6 > transferred) {
    return 0;
  }
  return prediction;
}

void BandwidthSavingsPredictor::Reset() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  features_.Clear();
  main_frame_url_ = GURL();
}

}  // namespace zelko_perf_predictor
