/*
 * Runs the update cycle for the threat lists: a timer fires, the client states are packed into one
 * request, and the parsed lists go to the update callback. After a 200 response nothing more is
 * scheduled here; the owner has to call ScheduleNextUpdate() with the new states to keep the cycle
 * going. After an error the callback is not run and the manager schedules its own retry with a
 * growing wait. The pending request doubles as the busy flag, so each path that ends a request
 * must reset it. Everything runs on one sequence.
 */
#include "components/talvex_safe_browsing/core/browser/db/v4_update_protocol_manager.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/metrics/histogram_functions.h"
#include "base/rand_util.h"
#include "net/base/load_flags.h"
#include "net/base/net_errors.h"
#include "net/http/http_response_headers.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "services/network/public/cpp/simple_url_loader.h"
#include "services/network/public/cpp/url_response_head.h"

namespace talvex_safe_browsing {

namespace {

// The values are recorded in a histogram, so existing ones must keep their numbers. A new one goes
// before PARSE_RESULT_TYPE_MAX, which is the exclusive bound.
enum ParseResultType {
  PARSE_FROM_STRING_ERROR = 0,
  NO_PLATFORM_TYPE_ERROR = 1,
  NO_THREAT_ENTRY_TYPE_ERROR = 2,
  NO_THREAT_TYPE_ERROR = 3,
  NO_STATE_ERROR = 4,
  PARSE_RESULT_TYPE_MAX = 5,
};

void RecordUpdateResult(V4OperationResult result) {
  base::UmaHistogramExactLinear("SafeBrowsing.V4Update.Result", result, OPERATION_RESULT_MAX);
}

// Only failures are recorded: one sample for an unreadable body, or one for each list that is
// skipped.
void RecordParseResult(ParseResultType result) {
  base::UmaHistogramExactLinear("SafeBrowsing.V4Update.Parse.Result", result,
                                PARSE_RESULT_TYPE_MAX);
}

// 60 to 300 seconds, every whole second equally likely.
base::TimeDelta InitialUpdateInterval() {
  // RandGenerator(241) returns 0 to 240, since its bound is exclusive.
  return base::Seconds(60 + static_cast<int64_t>(base::RandGenerator(241)));
}

constexpr net::NetworkTrafficAnnotationTag kUpdateAnnotation =
    net::DefineNetworkTrafficAnnotation("safe_browsing_v4_update", R"(
        semantics {
          sender: "Safe Browsing"
          description: "Asks the product's safe-browsing server for updates of the local threat lists."
          trigger: "On a timer."
          data: "The state of the local database: the lists kept and their client states. No user data."
          destination: GOOGLE_OWNED_SERVICE
        }
        policy {
          cookies_allowed: YES
          cookies_store: "Safe Browsing cookie store"
          setting: "Safe browsing can be turned off in settings."
          policy_exception_justification: "Controlled by the SafeBrowsingEnabled policy."
        })");

}  // namespace

// The first error waits 15 to 30 minutes with a multiplier of 1. Errors two to eight double it, so
// the second waits 30 to 60 minutes and the fifth, at 16, four to eight hours. By the eighth the
// multiplier is 128, at least 32 hours, so the cap of 24 hours applies; after that it stops
// growing. Both counters belong to the caller, which must start them at 0 and 1.
base::TimeDelta GetNextBackOffInterval(uint64_t* error_count, uint64_t* multiplier) {
  ++*error_count;
  if (*error_count > 1 && *error_count < 9) *multiplier *= 2;
  // Dropping 11 of 64 bits leaves 53, which a double holds exactly, so r is at least 0 and
  // strictly below 1.
  const double r = static_cast<double>(base::RandUint64() >> 11) / static_cast<double>(1ull << 53);
  const double minutes = static_cast<double>(*multiplier) * (1.0 + r) * 15.0;
  const base::TimeDelta wait = base::TimeDelta::FromSecondsD(minutes * 60.0);
  return std::min(wait, base::Hours(24));
}

// static
std::unique_ptr<V4UpdateProtocolManager> V4UpdateProtocolManager::Create(
    scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
    const V4ProtocolConfig& config,
    V4UpdateCallback update_callback,
    ExtendedReportingLevelCallback extended_reporting_level_callback) {
  return std::unique_ptr<V4UpdateProtocolManager>(new V4UpdateProtocolManager(
      std::move(url_loader_factory), config, std::move(update_callback),
      std::move(extended_reporting_level_callback)));
}

// Starts no timer; the first request waits for ScheduleNextUpdate(). The random first interval
// keeps clients that start together from asking at the same moment.
V4UpdateProtocolManager::V4UpdateProtocolManager(
    scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
    const V4ProtocolConfig& config,
    V4UpdateCallback update_callback,
    ExtendedReportingLevelCallback extended_reporting_level_callback)
    : next_update_interval_(InitialUpdateInterval()),
      config_(config),
      url_loader_factory_(std::move(url_loader_factory)),
      update_callback_(std::move(update_callback)),
      extended_reporting_level_callback_(std::move(extended_reporting_level_callback)) {}

V4UpdateProtocolManager::~V4UpdateProtocolManager() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
}

// Takes over the states that the next request will send. They are stored even when automatic
// updates are off, because IssueUpdateRequest() reads them from here. The interval is the random
// initial one until a response names a minimum wait.
void V4UpdateProtocolManager::ScheduleNextUpdate(std::unique_ptr<StoreStateMap> store_state_map) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  store_state_map_ = std::move(store_state_map);
  if (config_.disable_auto_update) return;
  ScheduleNextUpdateAfterInterval(WaitAfterLastResponse(next_update_interval_));
}

// Counts the wait from the last response, not from now. With a wait of 30 minutes and a response
// 10 minutes ago, 20 remain; after 40 minutes the result is zero and the request is due at once.
// Before any response the full wait applies.
base::TimeDelta V4UpdateProtocolManager::WaitAfterLastResponse(base::TimeDelta wait) const {
  if (last_response_time_.is_null()) return wait;
  const base::TimeDelta elapsed = base::Time::Now() - last_response_time_;
  // A clock that went back makes the wait longer.
  return elapsed < wait ? wait - elapsed : base::TimeDelta();
}

void V4UpdateProtocolManager::ScheduleNextUpdateAfterInterval(base::TimeDelta interval) {
  VLOG(1) << "#TSB: ScheduleNextUpdateAfterInterval";
  // Starting a running timer replaces its pending task, so at most one update is ever scheduled.
  update_timer_.Start(FROM_HERE, interval,
                      base::BindOnce(&V4UpdateProtocolManager::IssueUpdateRequest,
                                     weak_factory_.GetWeakPtr()));
}

// static
std::string V4UpdateProtocolManager::GetBase64SerializedUpdateRequestProto(
    const StoreStateMap& store_state_map,
    const V4ProtocolConfig& config) {
  FetchThreatListUpdatesRequest request;
  ClientInfo* client = request.mutable_client();
  client->set_client_id("durezevi");
  client->set_client_version(config.version.empty() ? kTalvexClientVersion : config.version);
  // A stable order, so that equal states give equal requests.
  std::vector<std::pair<ListIdentifier, std::string>> lists(store_state_map.begin(),
                                                            store_state_map.end());
  // Compares platform, then entry type, then threat type.
  std::sort(lists.begin(), lists.end(), [](const auto& a, const auto& b) {
    return std::tuple(a.first.platform_type(), a.first.threat_entry_type(),
                      a.first.threat_type()) < std::tuple(b.first.platform_type(),
                                                          b.first.threat_entry_type(),
                                                          b.first.threat_type());
  });
  for (const auto& [identifier, state] : lists) {
    auto* list = request.add_list_update_requests();
    list->set_threat_type(identifier.threat_type());
    list->set_platform_type(identifier.platform_type());
    list->set_threat_entry_type(identifier.threat_entry_type());
    // A list without a state yet is sent with the field absent, not empty.
    if (!state.empty()) list->set_state(state);
    list->mutable_constraints()->add_supported_compressions(RAW);
    list->mutable_constraints()->add_supported_compressions(RICE);
  }
  // For example, 4 serialized bytes encode to 8 characters, two of them padding, and 6 remain.
  std::string text = Base64UrlEncodeWithPadding(request.SerializeAsString());
  // The request goes in the query, where the padding is not needed.
  while (!text.empty() && text.back() == '=') text.pop_back();
  return text;
}

// Returns false only when the body as a whole does not parse. A list that lacks a required field
// is skipped and the others are kept, so a true result can come with no lists at all.
bool V4UpdateProtocolManager::ParseUpdateResponse(const std::string& data,
                                                  ListUpdateResponses* parsed) {
  FetchThreatListUpdatesResponse response;
  if (!response.ParseFromString(data)) {
    RecordParseResult(PARSE_FROM_STRING_ERROR);
    return false;
  }
  if (response.has_minimum_wait_duration()) {
    const int64_t seconds = response.minimum_wait_duration().seconds();
    // The server's wait is held between the two limits, so a zero or negative value becomes the
    // minimum. Without the field the previous interval stays in force.
    next_update_interval_ = std::clamp(base::Seconds(seconds), kMinUpdateInterval,
                                       kMaxUpdateInterval);
  }
  for (ListUpdateResponse& list : *response.mutable_list_update_responses()) {
    // Only the first missing field of a list is recorded.
    if (!list.has_platform_type()) {
      RecordParseResult(NO_PLATFORM_TYPE_ERROR);
    } else if (!list.has_threat_entry_type()) {
      RecordParseResult(NO_THREAT_ENTRY_TYPE_ERROR);
    } else if (!list.has_threat_type()) {
      RecordParseResult(NO_THREAT_TYPE_ERROR);
    } else if (!list.has_new_client_state()) {
      RecordParseResult(NO_STATE_ERROR);
    } else {
      auto entry = std::make_unique<ListUpdateResponse>();
      // Takes the content out of the response, which is destroyed when this function returns.
      entry->Swap(&list);
      parsed->push_back(std::move(entry));
    }
  }
  return true;
}

void V4UpdateProtocolManager::IssueUpdateRequest() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  VLOG(1) << "#TSB: IssueUpdateRequest";
  // Only one request runs at a time. Starting another would replace the loader and lose the first
  // response; the running request schedules whatever comes next.
  if (request_) {
    RecordUpdateResult(ALREADY_PENDING_ERROR);
    return;
  }
  // Before any states have been handed over, the request names no lists.
  const StoreStateMap empty;
  const std::string request_text =
      GetBase64SerializedUpdateRequestProto(store_state_map_ ? *store_state_map_ : empty, config_);
  VLOG(1) << "#TSB: GetUpdateUrlAndHeaders";
  auto resource_request = std::make_unique<network::ResourceRequest>();
  GetRequestUrlAndHeaders(request_text, "threatListUpdates:fetch", &resource_request->url,
                          &resource_request->headers);
  resource_request->load_flags = net::LOAD_DISABLE_CACHE;
  resource_request->credentials_mode = network::mojom::CredentialsMode::kOmit;
  request_ = network::SimpleURLLoader::Create(std::move(resource_request), kUpdateAnnotation);
  // A body over the size limit makes the download fail, so it arrives in OnURLLoaderComplete() as
  // a network error without a body.
  request_->DownloadToString(url_loader_factory_.get(),
                             base::BindOnce(&V4UpdateProtocolManager::OnURLLoaderComplete,
                                            weak_factory_.GetWeakPtr()),
                             kMaxUpdateResponseSize);
  // Races with the download. Completion stops this timer, and the timeout destroys the loader,
  // which cancels its callback, so just one of the two handles the request.
  timeout_timer_.Start(FROM_HERE, kRequestTimeout,
                       base::BindOnce(&V4UpdateProtocolManager::HandleTimeout,
                                      weak_factory_.GetWeakPtr()));
}

void V4UpdateProtocolManager::OnURLLoaderComplete(std::optional<std::string> body) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Stays 0 when no headers arrived. The code and the network error must both be read before
  // request_ is reset.
  int response_code = 0;
  if (request_->ResponseInfo() && request_->ResponseInfo()->headers) {
    response_code = request_->ResponseInfo()->headers->response_code();
  }
  const int net_error = request_->NetError();
  const std::string data = body.value_or(std::string());
  timeout_timer_.Stop();
  VLOG(1) << "#TSB: " << net_error << ", " << response_code;
  last_response_code_ = response_code;
  // An HTTP failure has one generic network error for all statuses, so the status itself is
  // recorded: a 503 is counted as 503. Other failures record their negative network error, which
  // cannot collide with a status.
  base::UmaHistogramSparse(
      "SafeBrowsing.V4Update.Network.Result",
      net_error == net::OK || net_error == net::ERR_HTTP_RESPONSE_CODE_FAILURE ? response_code
                                                                              : net_error);
  // Set before the branches below, because the retry wait is measured from it.
  last_response_time_ = base::Time::Now();
  if (net_error != net::OK && net_error != net::ERR_HTTP_RESPONSE_CODE_FAILURE) {
    RecordUpdateResult(NETWORK_ERROR);
    request_.reset();
    HandleUpdateError();
    return;
  }
  // Only 200 counts as success; other 2xx statuses back off like an error.
  if (last_response_code_ != 200) {
    RecordUpdateResult(HTTP_ERROR);
    request_.reset();
    HandleUpdateError();
    return;
  }
  RecordUpdateResult(STATUS_200);
  // Any 200 response ends the back-off, even if its body turns out not to parse.
  update_error_count_ = 0;
  update_back_off_mult_ = 1;
  // The body itself is never logged: it is the whole database state.
  VLOG(1) << "#TSB: ---data--- (" << data.size() << " bytes)";
  auto parsed = std::make_unique<ListUpdateResponses>();
  if (!ParseUpdateResponse(data, parsed.get())) {
    // The callback still runs, with no lists, so that the owner can schedule the next update.
    parsed->clear();
    RecordUpdateResult(PARSE_ERROR);
  }
  // Must come before the callback: while request_ is set, a new request is refused as already
  // pending.
  request_.reset();
  // Whole kilobytes, rounded down, so a body of 1023 bytes counts as 0.
  base::UmaHistogramCustomCounts("SafeBrowsing.V4Update.ResponseSizeKB",
                                 static_cast<int>(data.size() / 1024), 1, 1000000, 50);
  update_callback_.Run(std::move(parsed));
}

// With automatic updates off, neither the back-off counters nor the timer are touched.
void V4UpdateProtocolManager::HandleUpdateError() {
  if (config_.disable_auto_update) return;
  const base::TimeDelta wait = GetNextBackOffInterval(&update_error_count_, &update_back_off_mult_);
  ScheduleNextUpdateAfterInterval(WaitAfterLastResponse(wait));
}

void V4UpdateProtocolManager::HandleTimeout() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Destroying the loader cancels the download and clears the way for the retry, which would
  // otherwise be refused as already pending.
  request_.reset();
  HandleUpdateError();
}

}  // namespace talvex_safe_browsing
