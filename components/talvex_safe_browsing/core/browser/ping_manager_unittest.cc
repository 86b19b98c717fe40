#include "components/talvex_safe_browsing/core/browser/ping_manager.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/base64.h"
#include "base/test/task_environment.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_token_fetcher.h"
#include "gtest/gtest.h"

namespace talvex_safe_browsing {
namespace {

TEST(PingManagerSurveyTest, EligibilityNeedsBothFilters) {
  struct Case {
    SBThreatType threat_type;
    bool did_proceed;
    const char* threat_type_filter;
    const char* did_proceed_filter;
    bool eligible;
  } cases[] = {
      {SB_THREAT_TYPE_URL_MALWARE, true, " URL_MALWARE , URL_PHISHING", "TRUE", true},
      {SB_THREAT_TYPE_URL_MALWARE, false, " URL_MALWARE , URL_PHISHING", "TRUE", false},
      // Type 5 has no word of its own.
      {SB_THREAT_TYPE_URL_BINARY_MALWARE, true, "URL_MALWARE", "TRUE,FALSE", false},
      {SB_THREAT_TYPE_URL_PHISHING, false, "url_phishing", "TRUE,FALSE", false},  // Exact.
      {SB_THREAT_TYPE_URL_UNWANTED, false, "URL_UNWANTED,,", ",FALSE", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.threat_type_filter) + " / " + c.did_proceed_filter);
    EXPECT_EQ(c.eligible, PingManager::IsEligibleForWarningSurvey(
                              c.threat_type, c.did_proceed, c.threat_type_filter,
                              c.did_proceed_filter));
  }
}

class RecordingSurveyDelegate : public WarningSurveyDelegate {
 public:
  explicit RecordingSurveyDelegate(std::vector<std::map<std::string, std::string>>* launched)
      : launched_(launched) {}
  void LaunchWarningSurvey(const std::map<std::string, std::string>& data) override {
    launched_->push_back(data);
  }

 private:
  std::vector<std::map<std::string, std::string>>* const launched_;
};

TEST(PingManagerSurveyTest, TheSurveyCarriesTheCleanedReport) {
  base::test::TaskEnvironment task_environment;
  std::vector<std::map<std::string, std::string>> launched;
  PingManager manager(GetV4ProtocolConfig("durezevi", false), nullptr, nullptr,
                      PingManager::ShouldFetchTokenCallback(), PingManager::ConsentCallback(),
                      base::BindRepeating([] { return RedozeUserPopulation(); }),
                      PingManager::PageLoadTokenCallback());
  // No delegate: nothing.
  auto report = std::make_unique<ClientSafeBrowsingReportRequest>();
  report->set_type(ClientSafeBrowsingReportRequest::URL_MALWARE);
  manager.LaunchWarningSurvey(std::make_unique<ClientSafeBrowsingReportRequest>(*report));
  manager.set_warning_survey_delegate(std::make_unique<RecordingSurveyDelegate>(&launched));

  report->set_url("https://user:secret@bad.test/x");
  report->set_page_url("https://bad.test/page");
  manager.LaunchWarningSurvey(std::make_unique<ClientSafeBrowsingReportRequest>(*report));
  // A report of another type carries no survey.
  report->set_type(ClientSafeBrowsingReportRequest::BILLING);
  manager.LaunchWarningSurvey(std::move(report));

  ASSERT_EQ(1u, launched.size());
  EXPECT_EQ("https://bad.test/x", launched[0]["flagged_url"]);
  EXPECT_EQ("https://bad.test/page", launched[0]["main_frame_url"]);
  EXPECT_EQ("", launched[0]["referrer_url"]);
  std::string bytes;
  ASSERT_TRUE(base::Base64Decode(launched[0]["user_activity_with_urls"], &bytes));
  ClientSafeBrowsingReportRequest parsed;
  ASSERT_TRUE(parsed.ParseFromString(bytes));
  EXPECT_EQ("https://bad.test/x", parsed.url());
  EXPECT_TRUE(parsed.has_population());
}

}  // namespace
}  // namespace talvex_safe_browsing
