// The About page's update statuses on macOS, from the update glue's own
// notifications: with the glue over a test bundle and a loopback feed, a
// check runs and reports; each glue status maps to its page status; a
// failure carries the glue's messages escaped; without the glue updates
// read as disabled.
#include "browser/mac/version_updater_mac.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/functional/bind.h"
#include "base/test/run_until.h"
#include "base/test/task_environment.h"
#include "browser/mac/sparkle_glue.h"
#include "browser/mac/test/scoped_update_bundle.h"
#include "browser/test/product_resources_for_testing.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"

namespace zelko_update {
namespace {

struct Report {
  VersionUpdater::Status status;
  std::u16string message;
};

class VersionUpdaterMacTest : public testing::Test {
 protected:
  VersionUpdaterMacTest() {
    if (!base::CommandLine::InitializedForCurrentProcess()) {
      base::CommandLine::Init(0, nullptr);
    }
    // A feed that offers nothing newer than the running version.
    server_.RegisterRequestHandler(base::BindRepeating(
        [](const net::test_server::HttpRequest&)
            -> std::unique_ptr<net::test_server::HttpResponse> {
          auto response = std::make_unique<net::test_server::BasicHttpResponse>();
          response->set_content(
              R"(<rss version="2.0" xmlns:u="urn:test:updates"><channel></channel></rss>)");
          return response;
        }));
    EXPECT_TRUE(server_.Start());
    base::CommandLine::ForCurrentProcess()->AppendSwitchASCII(
        kUpdateFeedUrlSwitch, server_.GetURL("/appcast.xml").spec());
  }
  ~VersionUpdaterMacTest() override {
    updater_.reset();
    bundle_.reset();
    base::CommandLine::ForCurrentProcess()->RemoveSwitch(kUpdateFeedUrlSwitch);
    server_.ShutdownAndWaitUntilComplete();
  }

  SparkleGlue* MakeGlue() {
    bundle_ = std::make_unique<ScopedUpdateBundle>(ScopedUpdateBundle::Options{});
    return SparkleGlue::SharedSparkleGlue();
  }

  void Check() {
    updater_->CheckForUpdate(
        base::BindRepeating(
            [](std::vector<Report>* reports, VersionUpdater::Status status, int progress,
               bool rollback, bool powerwash, const std::string& version, int64_t size,
               const std::u16string& message) { reports->push_back({status, message}); },
            &reports_),
        VersionUpdater::PromoteCallback());
  }

  base::test::TaskEnvironment task_environment_;
  // The failure texts are the locale pack's. A bundle made for them goes
  // with the test: later tests of the binary start without one.
  ScopedProductResourcesForTesting texts_;
  net::test_server::EmbeddedTestServer server_;
  std::unique_ptr<ScopedUpdateBundle> bundle_;
  std::unique_ptr<VersionUpdaterMac> updater_ = std::make_unique<VersionUpdaterMac>();
  std::vector<Report> reports_;
};

TEST_F(VersionUpdaterMacTest, ACheckReportsCheckingThenUpToDate) {
  SparkleGlue* glue = MakeGlue();
  ASSERT_TRUE(glue);
  glue->RegisterWithSparkle();
  Check();
  ASSERT_TRUE(base::test::RunUntil([&] {
    return !reports_.empty() && reports_.back().status == VersionUpdater::UPDATED;
  }));
  EXPECT_EQ(VersionUpdater::CHECKING, reports_.front().status);
}

TEST_F(VersionUpdaterMacTest, EachGlueStatusBecomesItsPageStatus) {
  SparkleGlue* glue = MakeGlue();
  ASSERT_TRUE(glue);
  Check();
  const struct {
    AutoupdateStatus status;
    std::string errors;
    std::optional<VersionUpdater::Status> page;
    std::u16string message;
  } cases[] = {
      {kAutoupdateRegistering, "", VersionUpdater::CHECKING, u""},
      {kAutoupdateChecking, "", VersionUpdater::CHECKING, u""},
      {kAutoupdateCurrent, "", VersionUpdater::UPDATED, u""},
      {kAutoupdateAvailable, "", std::nullopt, u""},
      {kAutoupdateInstalling, "", VersionUpdater::UPDATING, u""},
      {kAutoupdateInstalled, "", VersionUpdater::NEARLY_UPDATED, u""},
      // Messages go with failures only.
      {kAutoupdateCurrent, "ignored", VersionUpdater::UPDATED, u""},
      {kAutoupdateCheckFailed, "", VersionUpdater::FAILED, u"Updating failed (error 11)."},
      {kAutoupdateInstallFailed, "<b>disk & \"full\"</b> isn't", VersionUpdater::FAILED,
       u"Updating failed (error 12).<br/><br/>Error details<br/><pre>&lt;b&gt;disk &amp; "
       u"&quot;full&quot;&lt;/b&gt; isn&#39;t</pre>"},
      {kAutoupdateRegisterFailed, "x", VersionUpdater::FAILED,
       u"Updating failed (error 10).<br/><br/>Error details<br/><pre>x</pre>"},
      // Not this updater's: nothing reported.
      {kAutoupdatePromoting, "", std::nullopt, u""},
      {kAutoupdatePromoted, "", std::nullopt, u""},
      {kAutoupdatePromoteFailed, "", std::nullopt, u""},
      {kAutoupdateNone, "", std::nullopt, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.status));
    reports_.clear();
    glue->UpdateStatus(c.status, std::string(), c.errors);
    if (!c.page) {
      EXPECT_TRUE(reports_.empty());
      continue;
    }
    ASSERT_EQ(1u, reports_.size());
    EXPECT_EQ(*c.page, reports_[0].status);
    EXPECT_EQ(c.message, reports_[0].message);
  }
  // A notification without a status is dropped.
  reports_.clear();
  updater_->UpdateStatus(base::Value::Dict());
  EXPECT_TRUE(reports_.empty());

  // Once installed, a new check reports the installed state again rather
  // than asking the feed.
  glue->UpdateStatus(kAutoupdateInstalled, std::string(), std::string());
  reports_.clear();
  Check();
  ASSERT_EQ(1u, reports_.size());
  EXPECT_EQ(VersionUpdater::NEARLY_UPDATED, reports_[0].status);

  // A gone updater hears nothing more.
  updater_.reset();
  glue->UpdateStatus(kAutoupdateCurrent, std::string(), std::string());
}

TEST_F(VersionUpdaterMacTest, WithoutTheGlueUpdatesAreDisabled) {
  base::CommandLine::ForCurrentProcess()->AppendSwitch(kDisableTalvexUpdateSwitch);
  SparkleGlue::ResetForTesting();
  Check();
  base::CommandLine::ForCurrentProcess()->RemoveSwitch(kDisableTalvexUpdateSwitch);
  SparkleGlue::ResetForTesting();
  ASSERT_EQ(1u, reports_.size());
  EXPECT_EQ(VersionUpdater::DISABLED, reports_[0].status);
}

}  // namespace
}  // namespace zelko_update
