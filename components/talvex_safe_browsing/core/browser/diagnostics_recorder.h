// The process-wide record of the traffic safe browsing sends, for a
// diagnostics page: threat reports and hit reports, full-URL real-time
// lookups and hash-prefix real-time lookups with their answers. Each page
// attached as a listener hears of every item as pretty-printed JSON; the
// items are kept while any page listens. With no listener every call
// returns at once and keeps nothing (the lookups get no token).
//
// UI thread, except GetInstance.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_DIAGNOSTICS_RECORDER_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_DIAGNOSTICS_RECORDER_H_

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/sequence_checker.h"
#include "base/values.h"
#include "components/talvex_safe_browsing/core/browser/ping_manager.h"
#include "components/talvex_safe_browsing/core/common/proto/csd.pb.h"
#include "components/talvex_safe_browsing/core/common/proto/safebrowsing_v5.pb.h"

namespace talvex_safe_browsing {

class UrlLookupDiagnostics {
 public:
  virtual ~UrlLookupDiagnostics() = default;
  // The ping's token (its index), or -1 while nobody listens.
  virtual int32_t AddUrlLookupPing(const RTLookupRequest& request,
                                   const std::string& access_token) = 0;
  virtual void AddUrlLookupResponse(int32_t token, const RTLookupResponse& response) = 0;
};

class PingDiagnostics {
 public:
  virtual ~PingDiagnostics() = default;
  virtual void AddReportSent(std::unique_ptr<ClientSafeBrowsingReportRequest> report) = 0;
  virtual void AddHitReportSent(std::unique_ptr<HitReport> hit_report) = 0;
};

class HashLookupDiagnostics {
 public:
  virtual ~HashLookupDiagnostics() = default;
  virtual std::optional<int32_t> AddHashLookupPing(const V5::SearchHashesRequest& request,
                                                   const std::string& relay_url,
                                                   const std::string& ohttp_key) = 0;
  virtual void AddHashLookupResponse(int32_t token, const V5::SearchHashesResponse& response) = 0;
};

// A diagnostics page's end: it hears each item as an event.
class DiagnosticsListener {
 public:
  virtual ~DiagnosticsListener() = default;
  virtual void AllowScriptCalls() = 0;
  // The page's "cr.webUIListenerCallback"(event, value).
  virtual void FireListenerEvent(const std::string& event, const base::Value& value) = 0;
};

class DiagnosticsRecorder : public UrlLookupDiagnostics,
                            public PingDiagnostics,
                            public HashLookupDiagnostics {
 public:
  static DiagnosticsRecorder* GetInstance();

  DiagnosticsRecorder(const DiagnosticsRecorder&) = delete;
  DiagnosticsRecorder& operator=(const DiagnosticsRecorder&) = delete;

  // The safe-browsing service, for the page's use (not owned; null clears).
  void SetSafeBrowsingService(void* service) { service_ = service; }
  void* safe_browsing_service() const { return service_; }

  void AddListener(DiagnosticsListener* listener);
  void RemoveListener(DiagnosticsListener* listener);
  bool HasListener() const { return !listeners_.empty(); }

  // UrlLookupDiagnostics:
  int32_t AddUrlLookupPing(const RTLookupRequest& request,
                           const std::string& access_token) override;
  void AddUrlLookupResponse(int32_t token, const RTLookupResponse& response) override;
  // PingDiagnostics:
  void AddReportSent(std::unique_ptr<ClientSafeBrowsingReportRequest> report) override;
  void AddHitReportSent(std::unique_ptr<HitReport> hit_report) override;
  // HashLookupDiagnostics:
  std::optional<int32_t> AddHashLookupPing(const V5::SearchHashesRequest& request,
                                           const std::string& relay_url,
                                           const std::string& ohttp_key) override;
  void AddHashLookupResponse(int32_t token, const V5::SearchHashesResponse& response) override;

  size_t sent_reports_for_tests() const { return sent_reports_.size(); }
  size_t url_lookup_responses_for_tests() const { return url_lookup_responses_.size(); }
  // Drops every kept item and listener.
  void ResetForTesting();

  // The JSON texts the page is sent.
  static std::string SerializeReport(const ClientSafeBrowsingReportRequest& report);
  static std::string SerializeHitReport(const HitReport& hit_report);
  static std::string SerializeUrlLookupPing(const RTLookupRequest& request,
                                            const std::string& access_token);
  static std::string SerializeUrlLookupResponse(const RTLookupResponse& response);
  static std::string SerializeHashLookupPing(const V5::SearchHashesRequest& request,
                                             const std::string& relay_url,
                                             const std::string& ohttp_key);
  static std::string SerializeHashLookupResponse(const V5::SearchHashesResponse& response);

 private:
  DiagnosticsRecorder();
  ~DiagnosticsRecorder() override;

  void Fire(const std::string& event, const base::Value& value);
  void FireTokenAndText(const std::string& event, int32_t token, const std::string& text);

  struct UrlLookupPing {
    RTLookupRequest request;
    std::string access_token;
  };
  struct HashLookupPing {
    V5::SearchHashesRequest request;
    std::string relay_url;
    std::string ohttp_key;
  };
  std::vector<std::unique_ptr<ClientSafeBrowsingReportRequest>> sent_reports_;
  std::vector<std::unique_ptr<HitReport>> sent_hit_reports_;
  std::vector<UrlLookupPing> url_lookup_pings_;
  std::map<int32_t, RTLookupResponse> url_lookup_responses_;
  std::vector<HashLookupPing> hash_lookup_pings_;
  std::map<int32_t, V5::SearchHashesResponse> hash_lookup_responses_;
  void* service_ = nullptr;
  std::vector<DiagnosticsListener*> listeners_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_DIAGNOSTICS_RECORDER_H_
