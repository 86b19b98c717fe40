#include "browser/safe_browsing/safe_browsing_private_event_router.h"

#include <string>

#include "gtest/gtest.h"

namespace safe_browsing {
namespace {

namespace tsb = talvex_safe_browsing;

tsb::RTLookupResponse ResponseWith(
    std::initializer_list<tsb::RTLookupResponse::ThreatInfo::LookupVerdictType> verdicts) {
  tsb::RTLookupResponse response;
  int n = 0;
  for (auto verdict : verdicts) {
    tsb::RTLookupResponse::ThreatInfo* entry = response.add_threat_infos();
    entry->set_threat_type(tsb::RTLookupResponse::ThreatInfo::MANAGED_POLICY);
    entry->set_verdict_type(verdict);
    entry->mutable_matched_url_navigation_rule()->set_rule_id("r" + std::to_string(++n));
  }
  return response;
}

TEST(SafeBrowsingPrivateEventRouterTest, TheEventNamesItsResultAndEveryMatchedRuleInOrder) {
  const struct {
    const char* threat_type;
    const char* result;
    bool clicked_through;
  } kCases[] = {
      {"ENTERPRISE_WARNED_SEEN", "EVENT_RESULT_WARNED", false},
      {"ENTERPRISE_BLOCKED_SEEN", "EVENT_RESULT_BLOCKED", false},
      {"ENTERPRISE_WARNED_BYPASS", "EVENT_RESULT_BYPASSED", true},
      {"SOMETHING_ELSE", "EVENT_RESULT_UNKNOWN", false},
  };
  const tsb::RTLookupResponse response =
      ResponseWith({tsb::RTLookupResponse::ThreatInfo::DANGEROUS,
                    tsb::RTLookupResponse::ThreatInfo::WARN,
                    tsb::RTLookupResponse::ThreatInfo::SUSPICIOUS});
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.threat_type);
    const base::Value::Dict event = SafeBrowsingPrivateEventRouter::BuildUrlFilteringEvent(
        GURL("https://site.test/a"), c.threat_type, response);
    EXPECT_EQ("https://site.test/a", *event.FindString("url"));
    EXPECT_EQ(c.threat_type, *event.FindString("threatType"));
    EXPECT_EQ(c.result, *event.FindString("eventResult"));
    EXPECT_EQ(c.clicked_through, *event.FindBool("clickedThrough"));
    const base::Value::List& rules = *event.FindList("triggeredRuleInfo");
    ASSERT_EQ(3u, rules.size());
    EXPECT_EQ("BLOCK", *rules[0].GetDict().FindString("action"));
    EXPECT_EQ("r1", *rules[0].GetDict().FindString("ruleId"));
    EXPECT_EQ("WARN", *rules[1].GetDict().FindString("action"));
    EXPECT_EQ("ACTION_UNKNOWN", *rules[2].GetDict().FindString("action"));
    EXPECT_EQ("r3", *rules[2].GetDict().FindString("ruleId"));
  }
  // No entries: an empty rule list.
  const base::Value::Dict empty = SafeBrowsingPrivateEventRouter::BuildUrlFilteringEvent(
      GURL("https://site.test/"), "ENTERPRISE_BLOCKED_SEEN", tsb::RTLookupResponse());
  EXPECT_TRUE(empty.FindList("triggeredRuleInfo")->empty());
}

}  // namespace
}  // namespace safe_browsing
