/*
 * Gives verdicts their printed names and severity ranks, and passes the user's decision back to
 * whoever waits on a resource. The lookups are plain switches that keep no state. Their tables
 * differ in coverage: a type may have a rank but no name of its own, or the reverse. A decision
 * travels as a task posted to the resource's own sequence, so the callback never runs inside the
 * dispatching call.
 */
#include "components/talvex_safe_browsing/core/browser/unsafe_resource.h"

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"

namespace talvex_safe_browsing {

std::string ThreatTypeName(SBThreatType threat_type) {
  switch (threat_type) {
    case SB_THREAT_TYPE_URL_PHISHING:
      return "SB_THREAT_TYPE_URL_PHISHING";
    case SB_THREAT_TYPE_URL_MALWARE:
      return "SB_THREAT_TYPE_URL_MALWARE";
    case SB_THREAT_TYPE_URL_UNWANTED:
      return "SB_THREAT_TYPE_URL_UNWANTED";
    case SB_THREAT_TYPE_URL_BINARY_MALWARE:
      return "SB_THREAT_TYPE_URL_BINARY_MALWARE";
    case SB_THREAT_TYPE_URL_SCAM_WEB3:
      return "SB_THREAT_TYPE_URL_SCAM_WEB3";
    case SB_THREAT_TYPE_SAFE:
      return "SB_THREAT_TYPE_SAFE";
    case SB_THREAT_TYPE_BILLING:
      return "SB_THREAT_TYPE_BILLING";
    case SB_THREAT_TYPE_SUSPICIOUS_SITE:
      return "SB_THREAT_TYPE_SUSPICIOUS_SITE";
    case SB_THREAT_TYPE_MANAGED_POLICY_WARN:
      return "SB_THREAT_TYPE_MANAGED_POLICY_WARN";
    case SB_THREAT_TYPE_MANAGED_POLICY_BLOCK:
      return "SB_THREAT_TYPE_MANAGED_POLICY_BLOCK";
    // SB_THREAT_TYPE_API_ABUSE ends here although ThreatSeverity ranks it. The number follows the
    // prefix, so a value of 7 would print as SB_THREAT_TYPE_7.
    default:
      return "SB_THREAT_TYPE_" + std::to_string(static_cast<int>(threat_type));
  }
}

std::string ThreatSourceName(ThreatSource source) {
  switch (source) {
    case ThreatSource::UNKNOWN:
      return "UNKNOWN";
    case ThreatSource::LOCAL_PVER4:
      return "LOCAL_PVER4";
    case ThreatSource::REMOTE:
      return "REMOTE";
    case ThreatSource::CLIENT_SIDE_DETECTION:
      return "CLIENT_SIDE_DETECTION";
    case ThreatSource::URL_REAL_TIME_CHECK:
      return "URL_REAL_TIME_CHECK";
    case ThreatSource::NATIVE_PVER5_REAL_TIME:
      return "NATIVE_PVER5_REAL_TIME";
    case ThreatSource::ANDROID_SAFEBROWSING_REAL_TIME:
      return "ANDROID_SAFEBROWSING_REAL_TIME";
  }
  // The switch has no default, so the compiler can warn about an enumerator without a case; a
  // value outside the enum falls through to here.
  return std::string();
}

uint32_t ThreatSeverity(SBThreatType threat_type) {
  switch (threat_type) {
    case SB_THREAT_TYPE_URL_PHISHING:
    case SB_THREAT_TYPE_URL_MALWARE:
    case SB_THREAT_TYPE_URL_BINARY_MALWARE:
    case SB_THREAT_TYPE_MANAGED_POLICY_WARN:
    case SB_THREAT_TYPE_MANAGED_POLICY_BLOCK:
    case SB_THREAT_TYPE_URL_SCAM_WEB3:
      return 0;
    case SB_THREAT_TYPE_URL_UNWANTED:
      return 1;
    case SB_THREAT_TYPE_URL_CLIENT_SIDE_PHISHING:
    case SB_THREAT_TYPE_URL_CLIENT_SIDE_MALWARE:
    case SB_THREAT_TYPE_API_ABUSE:
    case SB_THREAT_TYPE_SUBRESOURCE_FILTER:
      return 2;
    case SB_THREAT_TYPE_CSD_ALLOWLIST:
    case SB_THREAT_TYPE_HIGH_CONFIDENCE_ALLOWLIST:
      return 3;
    case SB_THREAT_TYPE_SUSPICIOUS_SITE:
      return 4;
    case SB_THREAT_TYPE_BILLING:
      return 15;
    // SB_THREAT_TYPE_SAFE lands here too: ranking it logs an error and yields a value that loses
    // to every ranked type, even billing at 15.
    default:
      LOG(ERROR) << "No severity for threat type " << static_cast<int>(threat_type);
      return kLeastSevere;
  }
}

UnsafeResource::UnsafeResource() = default;
UnsafeResource::UnsafeResource(const UnsafeResource&) = default;
UnsafeResource& UnsafeResource::operator=(const UnsafeResource&) = default;
UnsafeResource::~UnsafeResource() = default;

void UnsafeResource::DispatchCallback(bool proceed, bool showed_interstitial) const {
  if (!callback || !callback_sequence) {
    return;
  }
  // Binding copies the callback, so the resource may be gone before the task runs; each further
  // call posts another decision.
  callback_sequence->PostTask(FROM_HERE, base::BindOnce(callback, proceed, showed_interstitial));
}

}  // namespace talvex_safe_browsing
