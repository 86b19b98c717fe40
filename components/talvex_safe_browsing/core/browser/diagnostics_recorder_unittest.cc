/*
 * Checks the diagnostics recorder from a page's side: a fake listener stores each event the
 * recorder fires, and the tests parse the JSON in those events and look up keys in it. The
 * recorder is one process-wide object, so the fixture wipes it before and after each test to keep
 * items and listeners from leaking across. Two tests feed items through the recorder, first
 * without and then with a listener. The last one skips events and calls the static report
 * serializer directly. Enum values are often cast from plain numbers, which ties each number to
 * the name the page shows.
 */
#include "components/talvex_safe_browsing/core/browser/diagnostics_recorder.h"

#include <string>
#include <utility>
#include <vector>

#include "base/json/json_reader.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"

namespace talvex_safe_browsing {
namespace {

// Stands in for a page and keeps events in arrival order, so tests can pick one by index or take
// the latest with back().
class RecordingListener : public DiagnosticsListener {
 public:
  void AllowScriptCalls() override { ++allowed; }
  void FireListenerEvent(const std::string& event, const base::Value& value) override {
    // base::Value can't be copied implicitly, and the reference belongs to the caller, so a deep
    // clone is kept for checks made after the call returns.
    events.emplace_back(event, value.Clone());
  }
  int allowed = 0;
  std::vector<std::pair<std::string, base::Value>> events;
};

// Members are initialized before the constructor body runs, so recorder_ already points at the
// singleton when it is reset. The destructor body likewise runs while both members are still
// alive.
class DiagnosticsRecorderTest : public testing::Test {
 protected:
  DiagnosticsRecorderTest() { recorder_->ResetForTesting(); }
  ~DiagnosticsRecorderTest() override { recorder_->ResetForTesting(); }

  // The JSON text an event carried as [token, text].
  static base::Value::Dict TextOf(const base::Value& pair, int expected_token) {
    EXPECT_TRUE(pair.is_list());
    EXPECT_EQ(expected_token, pair.GetList()[0].GetInt());
    std::optional<base::Value> parsed = base::JSONReader::Read(pair.GetList()[1].GetString());
    // EXPECT rather than ASSERT, since gtest's fatal assertions can only be used in functions
    // returning void. Text that doesn't parse gives an empty dictionary.
    EXPECT_TRUE(parsed && parsed->is_dict());
    return parsed ? std::move(*parsed).TakeDict() : base::Value::Dict();
  }

  base::test::TaskEnvironment task_environment_;
  // Not owned: the pointer is to the shared instance, which outlives each test.
  DiagnosticsRecorder* recorder_ = DiagnosticsRecorder::GetInstance();
};

TEST_F(DiagnosticsRecorderTest, WithoutAListenerNothingIsKeptAndNoTokenIsGiven) {
  EXPECT_FALSE(recorder_->HasListener());
  RTLookupRequest request;
  request.set_url("https://a.test/");
  EXPECT_EQ(-1, recorder_->AddUrlLookupPing(request, "token"));
  // The optional itself is tested, not a number in it: a token of 0 would still count as true
  // here, so this passes only when no token was given.
  EXPECT_FALSE(recorder_->AddHashLookupPing(V5::SearchHashesRequest(), "", ""));
  // Token 0 was never handed out. With nobody listening the answer is dropped, so the count below
  // stays at 0.
  recorder_->AddUrlLookupResponse(0, RTLookupResponse());
  recorder_->AddReportSent(std::make_unique<ClientSafeBrowsingReportRequest>());
  EXPECT_EQ(0u, recorder_->url_lookup_responses_for_tests());
  EXPECT_EQ(0u, recorder_->sent_reports_for_tests());
}

// With a page listening: tokens count the pings, a response is sent under
// its token and replaces an earlier one, and every item goes out as JSON.
TEST_F(DiagnosticsRecorderTest, AListenerHearsEveryItemAsJsonUnderItsToken) {
  RecordingListener listener;
  recorder_->AddListener(&listener);
  RTLookupRequest request;
  request.set_url("https://a.test/");
  request.set_lookup_type(RTLookupRequest::NAVIGATION);
  request.set_os(RTLookupRequest::MAC);
  request.mutable_population()->set_user_population(RedozeUserPopulation::SAFE_BROWSING);
  ReferrerChainEntry* entry = request.add_referrer_chain();
  entry->set_url("https://a.test/");
  entry->set_type(ReferrerChainEntry::LANDING_PAGE);
  entry->set_navigation_initiation(ReferrerChainEntry::BROWSER_INITIATED);
  EXPECT_EQ(0, recorder_->AddUrlLookupPing(request, "oauth"));
  // The same request again gets a token of its own: pings are not merged, and the token is the
  // index, 0 and then 1.
  EXPECT_EQ(1, recorder_->AddUrlLookupPing(request, "oauth"));
  RTLookupResponse response;
  auto* info = response.add_threat_infos();
  info->set_threat_type(RTLookupResponse::ThreatInfo::WEB_MALWARE);
  info->set_verdict_type(RTLookupResponse::ThreatInfo::DANGEROUS);
  info->set_cache_duration_sec(300);
  recorder_->AddUrlLookupResponse(1, response);
  // info points into response, so this edits the same message before it is sent again. Only the
  // verdict differs between the two answers.
  info->set_verdict_type(RTLookupResponse::ThreatInfo::SAFE);
  recorder_->AddUrlLookupResponse(1, response);
  // Both answers used token 1, so the second overwrote the first in the map. The listener still
  // heard both, which is why four events are expected next: two pings and two responses.
  EXPECT_EQ(1u, recorder_->url_lookup_responses_for_tests());

  // Fatal on a mismatch, because the checks below index events 0 to 3.
  ASSERT_EQ(4u, listener.events.size());
  // Script calls are allowed once per event, not once per listener.
  EXPECT_EQ(4, listener.allowed);
  EXPECT_EQ("urt-lookup-pings-update", listener.events[0].first);
  const base::Value::Dict ping = TextOf(listener.events[1].second, 1);
  EXPECT_EQ("https://a.test/", *ping.FindString("url"));
  EXPECT_EQ("oauth", *ping.FindString("scoped_oauth_token"));
  EXPECT_EQ("NAVIGATION", *ping.FindString("lookup_type"));
  EXPECT_EQ("MAC", *ping.FindString("os"));
  EXPECT_EQ("SAFE_BROWSING", *ping.FindDict("population")->FindString("user_population"));
  const base::Value::Dict& chain_entry = ping.FindList("referrer_chain")->front().GetDict();
  EXPECT_EQ("LANDING_PAGE", *chain_entry.FindString("type"));
  EXPECT_EQ("BROWSER_INITIATED", *chain_entry.FindString("navigation_initiation"));
  EXPECT_EQ("urt-lookup-responses-update", listener.events[2].first);
  const base::Value::Dict answer = TextOf(listener.events[3].second, 1);
  const base::Value::Dict& threat = answer.FindList("threat_infos")->front().GetDict();
  EXPECT_EQ("WEB_MALWARE", *threat.FindString("threat_type"));
  EXPECT_EQ("SAFE", *threat.FindString("verdict_type"));
  // FindDouble also accepts a number that the JSON reader stored as an integer, as it does for
  // 300.
  EXPECT_EQ(300, threat.FindDouble("cache_duration_sec").value_or(0));

  // Hit reports name the threat types they know, "OTHER" for the rest.
  struct Case {
    SBThreatType type;
    const char* name;
  } kHits[] = {{SB_THREAT_TYPE_URL_SCAM_WEB3, "SB_THREAT_TYPE_URL_SCAM_WEB3"},
               {static_cast<SBThreatType>(6), "OTHER"}};
  for (const Case& c : kHits) {
    auto hit = std::make_unique<HitReport>();
    hit->threat_type = c.type;
    hit->extended_reporting_level = 2;
    recorder_->AddHitReportSent(std::move(hit));
    const std::optional<base::Value> parsed =
        base::JSONReader::Read(listener.events.back().second.GetString());
    ASSERT_TRUE(parsed);
    EXPECT_EQ(c.name, *parsed->GetDict().FindString("threat_type"));
    EXPECT_EQ("SBER_LEVEL_SCOUT", *parsed->GetDict().FindString("extended_reporting_level"));
  }

  // Hash lookups: prefixes and keys as Base64, unknown threat types "OTHER".
  V5::SearchHashesRequest search;
  search.add_hash_prefixes(std::string("\x01\x02\x03\x04", 4));
  // Hash lookups count their tokens apart from URL lookups: two URL pings were already added, yet
  // this one gets 0. The fallback of -1 keeps a missing token from passing as 0.
  EXPECT_EQ(0, recorder_->AddHashLookupPing(search, "https://relay.test/", "key").value_or(-1));
  const base::Value::Dict hash_ping = TextOf(listener.events.back().second, 0);
  // Four bytes make one full Base64 group, "AQID" for 1, 2, 3, and a padded one, "BA==" for the 4.
  EXPECT_EQ("AQIDBA==", hash_ping.FindDict("inner_request")
                            ->FindList("hash_prefixes (base64)")
                            ->front()
                            .GetString());
  V5::SearchHashesResponse hashes;
  hashes.add_full_hashes()->add_full_hash_details()->set_threat_type(
      static_cast<V5::ThreatType>(5));
  recorder_->AddHashLookupResponse(0, hashes);
  const base::Value::Dict hash_answer = TextOf(listener.events.back().second, 0);
  EXPECT_EQ("OTHER", *hash_answer.FindList("full_hashes")
                          ->front()
                          .GetDict()
                          .FindList("full_hash_details")
                          ->front()
                          .GetDict()
                          .FindString("threat_type"));

  // A threat report, with its wire form.
  auto report = std::make_unique<ClientSafeBrowsingReportRequest>();
  report->set_type(ClientSafeBrowsingReportRequest::URL_SUSPICIOUS);
  report->set_url("https://a.test/");
  recorder_->AddReportSent(std::move(report));
  EXPECT_EQ("sent-csbrr-update", listener.events.back().first);
  const std::optional<base::Value> sent =
      base::JSONReader::Read(listener.events.back().second.GetString());
  ASSERT_TRUE(sent);
  EXPECT_EQ("URL_SUSPICIOUS", *sent->GetDict().FindString("type"));
  // Only the key's presence is checked, through the non-null pointer; the encoded bytes are not
  // compared.
  EXPECT_TRUE(sent->GetDict().FindString("csbrr(base64)"));
  EXPECT_EQ(1u, recorder_->sent_reports_for_tests());
  // The recorder holds a raw pointer to this local listener, which is destroyed when the test body
  // ends, before the fixture's destructor resets the recorder.
  recorder_->RemoveListener(&listener);
  EXPECT_FALSE(recorder_->HasListener());
}

// The report's JSON as a diagnostics page reads it: the download warning's
// actions, the lookup experiment's verdicts and the request's destination
// under their names, and only the keys whose fields are set.
TEST_F(DiagnosticsRecorderTest, AReportsDownloadExperimentAndDestinationFieldsAreNamed) {
  using Report = ClientSafeBrowsingReportRequest;
  // The serializer is static, so no listener is needed and nothing is recorded.
  const auto json_of = [](const Report& report) {
    std::optional<base::Value> parsed =
        base::JSONReader::Read(DiagnosticsRecorder::SerializeReport(report));
    EXPECT_TRUE(parsed && parsed->is_dict());
    return parsed ? std::move(*parsed).TakeDict() : base::Value::Dict();
  };

  const base::Value::Dict bare = json_of(Report());
  for (const char* key : {"download_warning_actions", "hash_real_time_experiment_details",
                          "url_request_destination", "download_verdict",
                          "show_download_in_folder", "client_properties"}) {
    EXPECT_FALSE(bare.contains(key)) << key;
  }

  Report report;
  report.set_download_verdict(static_cast<ClientDownloadResponse::Verdict>(8));
  report.set_show_download_in_folder(true);
  report.mutable_client_properties()->set_url_api_type(
      static_cast<Report::SafeBrowsingClientProperties::SafeBrowsingUrlApiType>(1));
  report.mutable_client_properties()->set_client_version("126.2.0.37");
  auto* opened = report.add_download_warning_actions();
  opened->set_surface(static_cast<Report::DownloadWarningAction::Surface>(3));
  opened->set_action(static_cast<Report::DownloadWarningAction::Action>(8));
  opened->set_is_terminal_action(false);
  // Too large for 32 bits (the limit is 2147483647), so a narrowed value would show up. It is read
  // back below as a double, which holds it exactly.
  opened->set_interval_msec(6000000000);
  auto* kept = report.add_download_warning_actions();
  kept->set_surface(static_cast<Report::DownloadWarningAction::Surface>(2));
  kept->set_action(static_cast<Report::DownloadWarningAction::Action>(3));
  kept->set_is_terminal_action(true);
  auto* details = report.mutable_hash_real_time_experiment_details();
  using Threat = Report::HashRealTimeExperimentDetails::ExperimentThreatType;
  details->set_hash_database_threat_type(static_cast<Threat>(1));
  details->mutable_url_realtime_details()->set_threat_type(static_cast<Threat>(4));
  details->mutable_url_realtime_details()->set_matched_global_cache(true);
  // Creates the hash details message but leaves its own threat_type unset, so the output must test
  // each inner field and not just the message's presence.
  details->mutable_hash_realtime_details()->set_locally_cached_results_threat_type(
      static_cast<Threat>(2));
  report.set_url_request_destination(static_cast<Report::RequestDestination>(14));
  const base::Value::Dict full = json_of(report);

  EXPECT_EQ("DANGEROUS_ACCOUNT_COMPROMISE", *full.FindString("download_verdict"));
  EXPECT_EQ(true, full.FindBool("show_download_in_folder"));
  // Value 1 has no name of its own: it prints empty.
  EXPECT_EQ("", *full.FindDict("client_properties")->FindString("url_api_type"));
  EXPECT_EQ("126.2.0.37", *full.FindDict("client_properties")->FindString("client_version"));
  const base::Value::List& actions = *full.FindList("download_warning_actions");
  ASSERT_EQ(2u, actions.size());
  EXPECT_EQ("DOWNLOADS_PAGE", *actions[0].GetDict().FindString("surface"));
  EXPECT_EQ("OPEN_SUBPAGE", *actions[0].GetDict().FindString("action"));
  // An explicit false is still printed. FindBool returns an optional, so a missing key would not
  // equal false.
  EXPECT_EQ(false, actions[0].GetDict().FindBool("is_terminal_action"));
  EXPECT_EQ(6000000000.0, actions[0].GetDict().FindDouble("interval_msec").value_or(0));
  EXPECT_EQ("BUBBLE_SUBPAGE", *actions[1].GetDict().FindString("surface"));
  EXPECT_EQ("KEEP", *actions[1].GetDict().FindString("action"));
  EXPECT_FALSE(actions[1].GetDict().contains("interval_msec"));
  const base::Value::Dict& experiment = *full.FindDict("hash_real_time_experiment_details");
  EXPECT_EQ("MALWARE", *experiment.FindString("hash_database_threat_type"));
  // The nested details come out flat, with the message's name as a prefix to the key: threat_type
  // in the URL details becomes url_realtime_threat_type.
  EXPECT_EQ("BILLING", *experiment.FindString("url_realtime_threat_type"));
  EXPECT_EQ(true, experiment.FindBool("url_realtime_matched_global_cache"));
  EXPECT_EQ("PHISHING", *experiment.FindString("hash_realtime_locally_cached_results_threat_type"));
  EXPECT_FALSE(experiment.contains("hash_realtime_threat_type"));
  EXPECT_FALSE(experiment.contains("url_realtime_locally_cached_results_threat_type"));
  EXPECT_EQ("SCRIPT", *full.FindString("url_request_destination"));

  // Every destination by its number.
  const struct {
    int value;
    const char* name;
  } kDestinations[] = {{0, "REQUEST_DESTINATION_UNSPECIFIED"},
                       {1, "EMPTY"},
                       {4, "DOCUMENT"},
                       {8, "IFRAME"},
                       {23, "FENCED_FRAME"},
                       {26, "SPECULATION_RULES"},
                       {27, "JSON"}};
  // Setting 0 still counts as setting the field, so it prints its name, while the bare report
  // above, where it was never set, has no such key.
  for (const auto& destination : kDestinations) {
    // Adds the number to a failure's message, which would otherwise not tell which row failed.
    SCOPED_TRACE(destination.value);
    Report one;
    one.set_url_request_destination(static_cast<Report::RequestDestination>(destination.value));
    EXPECT_EQ(destination.name, *json_of(one).FindString("url_request_destination"));
  }
}

}  // namespace
}  // namespace talvex_safe_browsing
