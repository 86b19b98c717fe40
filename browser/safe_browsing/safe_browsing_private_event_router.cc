/*
 * Turns a URL-filter warning, block or bypass into a dictionary event and hands it to the
 * organisation's reporting client. The interstitial handler first checks that both services are
 * present, that reporting settings exist and that they enable this event name; only then is the
 * event built. Shutdown clears both service pointers, so later calls return without reporting.
 * Handler and Shutdown must run on the same sequence.
 */
#include "browser/safe_browsing/safe_browsing_private_event_router.h"

#include <optional>
#include <utility>

#include "base/logging.h"
#include "base/time/time.h"
#include "components/enterprise/connectors/connectors_service.h"
#include "components/enterprise/connectors/realtime_reporting_client.h"

namespace safe_browsing {

namespace tsb = talvex_safe_browsing;

namespace {

// Any verdict other than WARN or DANGEROUS becomes "ACTION_UNKNOWN", so its rule is still listed
// in the event.
const char* RuleAction(tsb::RTLookupResponse::ThreatInfo::LookupVerdictType verdict) {
  switch (verdict) {
    case tsb::RTLookupResponse::ThreatInfo::WARN:
      return "WARN";
    case tsb::RTLookupResponse::ThreatInfo::DANGEROUS:
      return "BLOCK";
    default:
      return "ACTION_UNKNOWN";
  }
}

}  // namespace

SafeBrowsingPrivateEventRouter::SafeBrowsingPrivateEventRouter(
    enterprise_connectors::ConnectorsService* connectors,
    enterprise_connectors::RealtimeReportingClient* reporting)
    : connectors_(connectors), reporting_(reporting) {}

SafeBrowsingPrivateEventRouter::~SafeBrowsingPrivateEventRouter() = default;

// static
base::Value::Dict SafeBrowsingPrivateEventRouter::BuildUrlFilteringEvent(
    const GURL& page_url, const std::string& threat_type,
    const tsb::RTLookupResponse& response) {
  base::Value::List rules;
  // One entry per threat info, in response order; a response without any leaves an empty list in
  // the event.
  for (const tsb::RTLookupResponse::ThreatInfo& entry : response.threat_infos()) {
    const tsb::MatchedUrlNavigationRule& rule = entry.matched_url_navigation_rule();
    base::Value::Dict info;
    info.Set("ruleName", rule.rule_name());
    info.Set("ruleId", rule.rule_id());
    info.Set("urlCategory", rule.matched_url_category());
    info.Set("action", RuleAction(entry.verdict_type()));
    rules.Append(std::move(info));
  }
  const char* result = "EVENT_RESULT_UNKNOWN";
  bool clicked_through = false;
  // The outcome comes from the threat type, not from the rules' verdicts: bypassing a WARN rule
  // gives action "WARN", but "EVENT_RESULT_BYPASSED" and clickedThrough true.
  if (threat_type == "ENTERPRISE_WARNED_SEEN") {
    result = "EVENT_RESULT_WARNED";
  } else if (threat_type == "ENTERPRISE_BLOCKED_SEEN") {
    result = "EVENT_RESULT_BLOCKED";
  } else if (threat_type == "ENTERPRISE_WARNED_BYPASS") {
    result = "EVENT_RESULT_BYPASSED";
    clicked_through = true;
  } else {
    // An unrecognised type is only logged; the event is still returned, with the unknown result
    // and the type string as passed in.
    LOG(ERROR) << "SafeBrowsingPrivateEventRouter: unknown URL-filter event " << threat_type;
  }
  base::Value::Dict event;
  event.Set("url", page_url.spec());
  event.Set("clickedThrough", clicked_through);
  event.Set("threatType", threat_type);
  event.Set("triggeredRuleInfo", std::move(rules));
  event.Set("eventResult", result);
  return event;
}

void SafeBrowsingPrivateEventRouter::OnUrlFilteringInterstitial(
    const GURL& page_url, const std::string& threat_type, const tsb::RTLookupResponse& response) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!connectors_ || !reporting_) {
    return;
  }
  std::optional<enterprise_connectors::ReportingSettings> settings =
      connectors_->GetReportingSettings();
  // No settings means there is no reporting configuration to send with, so the event is dropped
  // silently.
  if (!settings) {
    return;
  }
  if (!settings->enabled_event_names.contains(kUrlFilteringInterstitialEvent)) {
    return;
  }
  // The timestamp is taken at this call, not when the lookup response arrived.
  reporting_->ReportRealtimeEvent(kUrlFilteringInterstitialEvent, *settings,
                                  BuildUrlFilteringEvent(page_url, threat_type, response),
                                  base::Time::Now());
}

void SafeBrowsingPrivateEventRouter::Shutdown() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  connectors_ = nullptr;
  reporting_ = nullptr;
}

}  // namespace safe_browsing
