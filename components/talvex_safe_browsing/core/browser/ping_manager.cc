/*
 * Turns threat details and blocklist hits into network requests and keeps each loader alive until
 * it finishes. A threat report passes the consent check, URL cleaning, optional population data
 * and serialisation, then may wait for an access token before it is posted. A hit report is packed
 * into the query of a single request. Both end in the same sending routine, which owns the loader
 * through a map, and whose completion handler records the network result and drops the loader. The
 * survey path prepares a report in a similar way but hands it to a delegate instead of the
 * network. Entry points and callbacks must run on one sequence.
 */
#include "components/talvex_safe_browsing/core/browser/ping_manager.h"

#include <utility>

#include "base/functional/bind.h"
#include "components/talvex_safe_browsing/core/browser/diagnostics_recorder.h"
#include "base/logging.h"
#include "base/metrics/histogram_functions.h"
#include "base/base64.h"
#include "base/strings/string_split.h"
#include "base/strings/stringprintf.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_token_fetcher.h"
#include "components/talvex_safe_browsing/core/browser/utils/network_result.h"
#include "net/base/load_flags.h"
#include "net/base/net_errors.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/simple_url_loader.h"

namespace talvex_safe_browsing {
namespace {

constexpr net::NetworkTrafficAnnotationTag kReportAnnotation =
    net::DefineNetworkTrafficAnnotation("safe_browsing_report", R"(
      semantics { sender: "Safe Browsing" description: "Reports a warning the user saw." }
      policy { cookies_allowed: NO })");

std::string Sanitized(const std::string& spec) {
  return WithoutCredentials(GURL(spec)).spec();
}

// These words are part of the request the server reads, so changing one changes the wire format. A
// type outside the list is logged and reported as "none"; the hit is still sent. That includes
// SB_THREAT_TYPE_SAFE, the default of a HitReport whose type was not filled in.
const char* HitEventName(SBThreatType threat_type) {
  switch (threat_type) {
    case SB_THREAT_TYPE_URL_PHISHING: return "phishblhit";
    case SB_THREAT_TYPE_URL_MALWARE: return "malblhit";
    case SB_THREAT_TYPE_URL_UNWANTED: return "uwsblhit";
    case SB_THREAT_TYPE_URL_BINARY_MALWARE: return "binurlhit";
    case SB_THREAT_TYPE_URL_CLIENT_SIDE_PHISHING: return "phishcsdhit";
    case SB_THREAT_TYPE_URL_CLIENT_SIDE_MALWARE: return "malcsdhit";
    case SB_THREAT_TYPE_URL_SCAM_WEB3: return "scw3blhit";
    default:
      LOG(ERROR) << "A hit report for threat type " << static_cast<int>(threat_type);
      return "none";
  }
}

// There is no default case, so the compiler can warn when an enumerator is added without a name.
// The return after the switch covers values outside the enumeration.
const char* HitSourceName(ThreatSource source) {
  switch (source) {
    case ThreatSource::LOCAL_PVER4: return "l4";
    case ThreatSource::REMOTE: return "rem";
    case ThreatSource::CLIENT_SIDE_DETECTION: return "csd";
    case ThreatSource::URL_REAL_TIME_CHECK: return "rt";
    case ThreatSource::NATIVE_PVER5_REAL_TIME: return "n5rt";
    case ThreatSource::ANDROID_SAFEBROWSING_REAL_TIME: return "asbrt";
    case ThreatSource::UNKNOWN:
      LOG(ERROR) << "A hit report without a source";
      return "none";
  }
  return "none";
}

// GURL::spec() must not be called on an invalid non-empty URL, hence the check. An invalid or
// absent URL, such as a missing referrer, gives an empty parameter value.
std::string Escaped(const GURL& url) {
  std::string text = EscapeQueryValue(url.is_valid() ? url.spec() : std::string());
  return text;
}

}  // namespace

// The callbacks and the token fetcher may be null. Without a consent callback no report is sent;
// without the others, reports go out lacking the population, page load token or access token they
// would supply.
PingManager::PingManager(const V4ProtocolConfig& config,
                         scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
                         std::unique_ptr<SafeBrowsingAccessTokenFetcher> token_fetcher,
                         ShouldFetchTokenCallback should_fetch_token, ConsentCallback consent,
                         UserPopulationCallback user_population,
                         PageLoadTokenCallback page_load_token)
    : config_(config),
      url_loader_factory_(std::move(url_loader_factory)),
      token_fetcher_(std::move(token_fetcher)),
      should_fetch_token_(std::move(should_fetch_token)),
      consent_(std::move(consent)),
      user_population_(std::move(user_population)),
      page_load_token_(std::move(page_load_token)) {}

PingManager::~PingManager() = default;

// static
void PingManager::SanitizeReportUrls(ClientSafeBrowsingReportRequest* report) {
  // The has_ checks keep absent fields absent. Setting them regardless would mark them present,
  // and a report with no content would no longer serialise to nothing.
  if (report->has_url()) report->set_url(Sanitized(report->url()));
  if (report->has_page_url()) report->set_page_url(Sanitized(report->page_url()));
  if (report->has_referrer_url()) report->set_referrer_url(Sanitized(report->referrer_url()));
  for (auto& resource : *report->mutable_resources()) {
    if (resource.has_url()) resource.set_url(Sanitized(resource.url()));
  }
}

// Consent is asked anew for each report, before anything else happens. kSent means that the report
// was handed on, not that it arrived: the token or the network may still fail afterwards, and that
// shows only in the histograms.
PingManager::ThreatReportResult PingManager::ReportThreatDetails(
    std::unique_ptr<ClientSafeBrowsingReportRequest> report, bool attach_default_data) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!consent_ || !consent_.Run()) {
    return ThreatReportResult::kNotAllowed;
  }
  // Cleaning comes before the page load token is looked up, so that callback gets the page URL
  // without credentials too.
  SanitizeReportUrls(report.get());
  if (attach_default_data) {
    // The assignment replaces the whole population message, so it has to come before the page load
    // token is added to it; the other way round, the token would be lost.
    if (user_population_) {
      *report->mutable_population() = user_population_.Run();
    }
    if (page_load_token_) {
      RedozeUserPopulation::PageLoadToken token = page_load_token_.Run(GURL(report->page_url()));
      base::UmaHistogramBoolean("SafeBrowsing.ClientSafeBrowsingReport.IsPageLoadTokenNull",
                                !token.has_token_value());
      *report->mutable_population()->add_page_load_tokens() = token;
    }
  }
  std::string serialized;
  if (!report->SerializeToString(&serialized)) {
    return ThreatReportResult::kSerializationError;
  }
  // A message with no fields set serialises to zero bytes. Attached population data makes the
  // report non-empty, so this result is for reports sent without it.
  if (serialized.empty()) {
    return ThreatReportResult::kEmpty;
  }
  // The bytes are copied into the callback, so the report object is not needed once the token
  // arrives. The weak pointer means that a report still waiting for its token is dropped if the
  // manager is destroyed first.
  if (attach_default_data && token_fetcher_ && should_fetch_token_ && should_fetch_token_.Run()) {
    // A failed or slow fetch answers an empty token: the report then goes
    // without one.
    token_fetcher_->FetchToken(base::BindOnce(&PingManager::SendThreatReport,
                                              weak_factory_.GetWeakPtr(), serialized));
  } else {
    SendThreatReport(serialized, std::string());
  }
  base::UmaHistogramExactLinear("SafeBrowsing.ClientSafeBrowsingReport.ReportType",
                                report->type(), 23);
  // The report is moved away here, so this stays after the last read of it, the type in the
  // histogram above.
  if (diagnostics_) diagnostics_->AddReportSent(std::move(report));
  return ThreatReportResult::kSent;
}

// Runs either straight from ReportThreatDetails with an empty token or later as the token
// fetcher's callback. An empty token means no authorisation header, and it also picks the
// histogram, so results with and without a token are counted apart.
void PingManager::SendThreatReport(const std::string& serialized,
                                   const std::string& access_token) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto request = std::make_unique<network::ResourceRequest>();
  request->url = GURL(GetReportUrl(config_, "clientreport/malware", std::nullopt, false));
  request->method = "POST";
  request->load_flags = net::LOAD_DISABLE_CACHE;
  if (!access_token.empty()) {
    SetBearerAccessToken(request.get(), access_token);
  }
  base::UmaHistogramBoolean("SafeBrowsing.ClientSafeBrowsingReport.RequestHasToken",
                            !access_token.empty());
  Send(std::move(request), serialized,
       access_token.empty() ? "SafeBrowsing.ClientSafeBrowsingReport.NetworkResult.NoAccessToken"
                            : "SafeBrowsing.ClientSafeBrowsingReport.NetworkResult.YesAccessToken");
}

// Takes ownership of the report and drops it silently when there is no delegate, the type is out
// of range or nothing can be serialised.
void PingManager::LaunchWarningSurvey(std::unique_ptr<ClientSafeBrowsingReportRequest> report) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!survey_delegate_ || !report) {
    return;
  }
  // Only the four URL-warning report types carry a survey.
  if (report->type() < ClientSafeBrowsingReportRequest::URL_PHISHING ||
      report->type() > ClientSafeBrowsingReportRequest::URL_CLIENT_SIDE_PHISHING) {
    return;
  }
  // The URLs are copied into the survey data and serialised below, so they must be cleaned before
  // either happens.
  SanitizeReportUrls(report.get());
  if (user_population_) {
    *report->mutable_population() = user_population_.Run();
  }
  if (page_load_token_) {
    *report->mutable_population()->add_page_load_tokens() =
        page_load_token_.Run(GURL(report->page_url()));
  }
  std::string serialized;
  if (!report->SerializeToString(&serialized) || serialized.empty()) {
    return;
  }
  // The three URLs are given as plain text. The full report is binary, so it is base64-encoded to
  // fit in a map of strings.
  std::map<std::string, std::string> data;
  data["flagged_url"] = report->url();
  data["main_frame_url"] = report->page_url();
  data["referrer_url"] = report->referrer_url();
  data["user_activity_with_urls"] = base::Base64Encode(serialized);
  survey_delegate_->LaunchWarningSurvey(data);
}

// static
bool PingManager::IsEligibleForWarningSurvey(SBThreatType threat_type, bool did_proceed,
                                             const std::string& threat_type_filter,
                                             const std::string& did_proceed_filter) {
  // A type without a word of its own keeps this one, so it matches only a filter that lists this
  // very word.
  const char* word = "UNSUPPORTED_THREAT_TYPE";
  switch (threat_type) {
    case SB_THREAT_TYPE_URL_PHISHING: word = "URL_PHISHING"; break;
    case SB_THREAT_TYPE_URL_MALWARE: word = "URL_MALWARE"; break;
    case SB_THREAT_TYPE_URL_UNWANTED: word = "URL_UNWANTED"; break;
    case SB_THREAT_TYPE_URL_CLIENT_SIDE_PHISHING: word = "URL_CLIENT_SIDE_PHISHING"; break;
    case SB_THREAT_TYPE_URL_SCAM_WEB3: word = "URL_SCAM_WEB3"; break;
    default: break;
  }
  // Compares whole pieces, case-sensitively, after trimming spaces. With the filters
  // "URL_PHISHING, URL_MALWARE" and "FALSE", a phishing warning the user turned back from
  // qualifies, and one they proceeded through does not. An empty filter has no pieces and so
  // rejects everything.
  auto contains = [](const std::string& filter, const std::string& element) {
    for (const std::string& piece : base::SplitString(filter, ",", base::TRIM_WHITESPACE,
                                                      base::SPLIT_WANT_NONEMPTY)) {
      if (piece == element) {
        return true;
      }
    }
    return false;
  };
  return contains(threat_type_filter, word) &&
         contains(did_proceed_filter, did_proceed ? "TRUE" : "FALSE");
}

// Builds the URL from the report as given and strips no credentials itself; ReportSafeBrowsingHit
// passes a cleaned copy, and other callers have to do the same.
GURL PingManager::SafeBrowsingHitUrl(const HitReport& hit_report) const {
  std::string population;
  if (!hit_report.population_id.empty()) {
    std::string escaped = EscapeQueryValue(hit_report.population_id);
    // The limit applies to the escaped text: 512 characters are sent as they are, 513 are replaced
    // by the marker. A cut could fall inside an escape sequence. An empty population leaves the
    // parameter out.
    population = "&up=" + (escaped.size() > 512 ? std::string("UP_STRING_TOO_LONG") : escaped);
  }
  const std::string base = GetReportUrl(config_, "report", hit_report.extended_reporting_level,
                                        hit_report.is_enhanced_protection);
  // The parameters start with '&', so the base URL must already have its query. A phishing hit on
  // a subresource from the local list, with metrics reporting off, gives "evts=phishblhit",
  // "evtb=1", "src=l4" and "m=0".
  return GURL(base::StringPrintf(
      "%s&evts=%s&evtd=%s&evtr=%s&evhr=%s&evtb=%d&src=%s&m=%d%s", base.c_str(),
      HitEventName(hit_report.threat_type), Escaped(hit_report.malicious_url).c_str(),
      Escaped(hit_report.page_url).c_str(), Escaped(hit_report.referrer_url).c_str(),
      hit_report.is_subresource ? 1 : 0, HitSourceName(hit_report.threat_source),
      hit_report.is_metrics_reporting_active ? 1 : 0, population.c_str()));
}

// Level 0 stops the report even when the consent callback agrees. True means that the request was
// started, not that it was delivered.
bool PingManager::ReportSafeBrowsingHit(const HitReport& hit_report) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!consent_ || !consent_.Run() || hit_report.extended_reporting_level == 0) {
    return false;
  }
  base::UmaHistogramBoolean("SafeBrowsing.HitReport.IsSubresource", hit_report.is_subresource);
  // The caller's report is const, so a copy is cleaned. Both the request and the diagnostics
  // record are made from this copy and therefore show the same URLs.
  HitReport sanitized = hit_report;
  for (GURL* url : {&sanitized.malicious_url, &sanitized.page_url, &sanitized.referrer_url}) {
    *url = WithoutCredentials(*url);
  }
  auto request = std::make_unique<network::ResourceRequest>();
  request->url = SafeBrowsingHitUrl(sanitized);
  request->load_flags = net::LOAD_DISABLE_CACHE;
  Send(std::move(request), std::string(), "SafeBrowsing.HitReport.NetworkResult");
  if (diagnostics_) diagnostics_->AddHitReportSent(std::make_unique<HitReport>(sanitized));
  return true;
}

// Shared by both kinds of report. A hit report passes an empty upload and keeps the default GET
// method; attaching a body needs a method such as POST, which SendThreatReport sets.
void PingManager::Send(std::unique_ptr<network::ResourceRequest> request,
                       const std::string& upload, const std::string& histogram_name) {
  // Cookies neither go nor stay.
  request->credentials_mode = network::mojom::CredentialsMode::kOmit;
  std::unique_ptr<network::SimpleURLLoader> loader =
      network::SimpleURLLoader::Create(std::move(request), kReportAnnotation);
  if (!upload.empty()) {
    loader->AttachStringForUpload(upload, "application/octet-stream");
  }
  // The raw pointer is taken before the move, then serves as the map key and the callback
  // argument. The map has to own the loader, because destroying a loader cancels its request; for
  // the same reason, requests in flight end when the manager is destroyed.
  network::SimpleURLLoader* key = loader.get();
  loaders_[key] = std::move(loader);
  key->DownloadToString(url_loader_factory_.get(),
                        base::BindOnce(&PingManager::OnReportSent, weak_factory_.GetWeakPtr(),
                                       key, histogram_name),
                        kMaxResponseBytes);
}

// The body is ignored; only the outcome counts. The result must be read before the erase, which
// destroys the loader and leaves the pointer dangling. SimpleURLLoader allows its own deletion
// from within this callback.
void PingManager::OnReportSent(network::SimpleURLLoader* loader, std::string histogram_name,
                               std::optional<std::string> body) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  base::UmaHistogramSparse(histogram_name, NetworkResultOf(*loader));
  loaders_.erase(loader);
}

}  // namespace talvex_safe_browsing
