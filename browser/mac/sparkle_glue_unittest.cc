// The update glue with the update framework's updater against a loopback
// feed server: statuses as the About page sees them, the archive's
// signature check, the feed address, and the glue's guards.
#include "browser/mac/sparkle_glue.h"

#include <sodium.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/base64.h"
#include "base/command_line.h"
#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "base/test/run_until.h"
#include "browser/mac/test/scoped_update_bundle.h"
#include "mac/application_termination.h"
#include "mac/notification_center.h"
#include "mac/process_translation.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "redoze/browser/common/channel_info.h"

namespace zelko_update {
namespace {

// Ed25519 keys of the test's own, as the release tooling would make them.
struct SigningKey {
  SigningKey() {
    // sodium_init() returns 0 the first time, 1 if the library is already initialized and -1 on
    // failure. Several keys are made in one process, so 1 must pass too.
    EXPECT_GE(sodium_init(), 0);
    crypto_sign_keypair(public_key, secret_key);
  }
  std::string PublicBase64() const {
    return base::Base64Encode(std::string(reinterpret_cast<const char*>(public_key),
                                          crypto_sign_PUBLICKEYBYTES));
  }
  // Makes a detached signature, which holds the signature bytes without the data, in the base64
  // form that Feed() puts into its edSignature attribute. The length output may be null because
  // the size is fixed at crypto_sign_BYTES.
  std::string Sign(const std::string& data) const {
    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(data.data()),
                         data.size(), secret_key);
    return base::Base64Encode(
        std::string(reinterpret_cast<const char*>(signature), crypto_sign_BYTES));
  }
  unsigned char public_key[crypto_sign_PUBLICKEYBYTES];
  unsigned char secret_key[crypto_sign_SECRETKEYBYTES];
};

// Serves fixed answers by path and counts what was asked.
class FeedServer {
 public:
  FeedServer() {
    // Registered before Start(), since the server takes no new handlers once it is running.
    server_.RegisterRequestHandler(base::BindRepeating(&FeedServer::Handle, base::Unretained(this)));
    EXPECT_TRUE(server_.Start());
  }
  // Handle() runs on the server's thread through an unretained pointer. server_ is declared first
  // and so destroyed last, after the maps; without this stop a late request could reach maps that
  // are already gone.
  ~FeedServer() { server_.ShutdownAndWaitUntilComplete(); }

  // Replaces an earlier answer for the same path, so a loop over cases can reuse its paths. The
  // hit counts carry on.
  void Serve(const std::string& path, int code, const std::string& body) {
    std::lock_guard<std::mutex> hold(lock_);
    answers_[path] = {code, body};
  }
  int Hits(const std::string& path) {
    std::lock_guard<std::mutex> hold(lock_);
    // A path that was not requested reads as 0, because operator[] inserts a zero entry.
    return hits_[path];
  }
  GURL GetURL(const std::string& path) const { return server_.GetURL(path); }

 private:
  std::unique_ptr<net::test_server::HttpResponse> Handle(
      const net::test_server::HttpRequest& request) {
    std::lock_guard<std::mutex> hold(lock_);
    const std::string path = request.GetURL().path();
    // Counted before the lookup, so requests that end in a 404 are counted too.
    ++hits_[path];
    auto response = std::make_unique<net::test_server::BasicHttpResponse>();
    auto it = answers_.find(path);
    if (it == answers_.end()) {
      response->set_code(404);
      return response;
    }
    response->set_code(it->second.first);
    response->set_content(it->second.second);
    return response;
  }

  net::test_server::EmbeddedTestServer server_;
  // Guards answers_ and hits_, which the test thread fills and reads while Handle() uses them on
  // the server's thread.
  std::mutex lock_;
  std::map<std::string, std::pair<int, std::string>> answers_;
  std::map<std::string, int> hits_;
};

// One notification reduced to plain values, so that a whole sequence can be compared at once.
// OnStatus() turns a missing status into -1 and missing strings into "".
struct Status {
  int status;
  std::string version;
  std::string error;
  bool operator==(const Status&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Status& s) {
  return out << "{" << s.status << ", '" << s.version << "', '" << s.error << "'}";
}

// Builds a feed with a single item, using the version for the title and both version attributes.
// Length and signature are written as given and not checked against the archive, so a case can
// announce false ones.
std::string Feed(const std::string& version, const std::string& archive_url, size_t length,
                 const std::string& signature) {
  return R"(<rss version="2.0" xmlns:u="urn:test:updates"><channel><item><title>)" + version +
         R"(</title><pubDate>Tue, 15 Dec 2026 09:00:00 +0000</pubDate><enclosure url=")" +
         archive_url + R"(" u:version=")" + version + R"(" u:shortVersionString=")" + version +
         R"(" length=")" + std::to_string(length) + R"(" u:edSignature=")" + signature +
         R"("/></item></channel></rss>)";
}

class SparkleGlueTest : public testing::Test {
 protected:
  SparkleGlueTest() {
    if (!base::CommandLine::InitializedForCurrentProcess()) {
      base::CommandLine::Init(0, nullptr);
    }
    // Members are constructed before this body runs, so server_ has already started and its port
    // is known.
    base::CommandLine::ForCurrentProcess()->AppendSwitchASCII(
        kUpdateFeedUrlSwitch, server_.GetURL("/appcast.xml").spec());
    observer_ = mac::NotificationCenter::GetDefault()->AddObserver(
        kAutoupdateStatusNotification, nullptr,
        base::BindRepeating(&SparkleGlueTest::OnStatus, base::Unretained(this)));
    // Counts requests to end the application instead of letting them end the test process.
    mac::SetApplicationTerminateHandler(
        base::BindRepeating([](int* count) { ++*count; }, &terminations_));
  }
  ~SparkleGlueTest() override {
    // The notification centre, the terminate handler and the command line are shared by the whole
    // process. What is left behind would reach the next test, and the observer and handler would
    // point into a destroyed fixture.
    mac::NotificationCenter::GetDefault()->RemoveObserver(observer_);
    mac::SetApplicationTerminateHandler(base::RepeatingClosure());
    base::CommandLine::ForCurrentProcess()->RemoveSwitch(kUpdateFeedUrlSwitch);
    base::CommandLine::ForCurrentProcess()->RemoveSwitch(kDisableTalvexUpdateSwitch);
  }

  void OnStatus(const mac::Notification& notification) {
    const std::string* version = notification.user_info.FindString(kAutoupdateStatusVersion);
    const std::string* error = notification.user_info.FindString(kAutoupdateStatusErrorMessages);
    statuses_.push_back({notification.user_info.FindInt(kAutoupdateStatusStatus).value_or(-1),
                         version ? *version : "", error ? *error : ""});
  }

  // Runs until a status `status` arrives (or a few seconds pass).
  void WaitForStatus(int status) {
    // Searches all statuses recorded so far, so one that came earlier ends the wait at once. Tests
    // that loop over cases clear statuses_ first for this reason.
    EXPECT_TRUE(base::test::RunUntil([&] {
      return std::any_of(statuses_.begin(), statuses_.end(),
                         [&](const Status& seen) { return seen.status == status; });
    })) << "no status " << status;
  }

  SparkleGlue* MakeGlue(const ScopedUpdateBundle::Options& options) {
    // Without this reset, make_unique would build the new bundle while the old one still exists,
    // and the old one's teardown would come after the new one's setup.
    bundle_.reset();
    bundle_ = std::make_unique<ScopedUpdateBundle>(options);
    return SparkleGlue::SharedSparkleGlue();
  }

  // Members are destroyed in reverse order, so the task environment outlasts the server and the
  // bundle.
  base::test::TaskEnvironment task_environment_;
  FeedServer server_;
  SigningKey key_;
  std::unique_ptr<ScopedUpdateBundle> bundle_;
  std::vector<Status> statuses_;
  mac::NotificationCenter::ObserverId observer_ = 0;
  int terminations_ = 0;
};

TEST_F(SparkleGlueTest, AnUpdateIsFoundDownloadedCheckedAndStagedForRelaunch) {
  SparkleGlue* glue = MakeGlue({.public_key = key_.PublicBase64()});
  ASSERT_TRUE(glue);
  // The bytes are no real zip, so reaching status 7 shows that staging does not depend on
  // unpacking them.
  const std::string archive(4096, 'z');
  server_.Serve("/archive.zip", 200, archive);
  server_.Serve("/appcast.xml", 200,
                Feed("126.3.0.1", server_.GetURL("/archive.zip").spec(), archive.size(),
                     key_.Sign(archive)));

  glue->RegisterWithSparkle();
  glue->RegisterWithSparkle();  // Once only.
  ASSERT_TRUE(glue->updater());
  EXPECT_EQ(glue->updater()->update_check_interval(), base::Hours(3));
  EXPECT_TRUE(glue->updater()->AutomaticallyDownloadsUpdates());
  EXPECT_TRUE(glue->updater()->automatically_checks_for_updates());
  // A second registration that did anything would show up here as another 1 and 2.
  EXPECT_EQ(statuses_, (std::vector<Status>{{1, "", ""}, {2, "", ""}}));

  glue->CheckForUpdates();
  glue->CheckForUpdates();  // A check is pending: nothing more.
  WaitForStatus(kAutoupdateInstalled);
  EXPECT_EQ(server_.Hits("/appcast.xml"), 1);
  // Status 3 appears twice, once from CheckForUpdates() and once when the appcast has loaded. 5
  // brings the feed's version, 6 marks the download without one, and 7 repeats the version
  // remembered from 5.
  EXPECT_EQ(statuses_, (std::vector<Status>{{1, "", ""},
                                            {2, "", ""},
                                            {3, "", ""},
                                            {3, "", ""},
                                            {5, "126.3.0.1", ""},
                                            {6, "", ""},
                                            {7, "126.3.0.1", ""}}));
  // The bundle on disk is still the old one; the glue reports the new.
  EXPECT_EQ(SparkleInstalledVersion(), u"126.3.0.1");

  // Relaunching hands the staged archive to the installer, which needs the
  // application to end first.
  ASSERT_TRUE(glue->updater()->driver());
  std::string staged;
  ASSERT_TRUE(base::ReadFileToString(glue->updater()->driver()->staged_archive(), &staged));
  EXPECT_EQ(staged, archive);
  // Two calls, yet the count below stays at 1: a repeated request must not end the application
  // twice.
  glue->Relaunch();
  glue->Relaunch();
  EXPECT_TRUE(glue->updater()->driver()->install_requested());
  EXPECT_EQ(terminations_, 1);
}

TEST_F(SparkleGlueTest, ArchivesThatAreNotTheSignedOneAreNeverStaged) {
  const std::string archive(2048, 'a');
  SigningKey other;
  // Each case spoils one condition for staging. The announced length is 2048 throughout, so only
  // "truncated", which serves 100 bytes, differs from it; that case and "host without a key" carry
  // a correct signature of the full archive.
  struct Case {
    const char* name;
    std::string served;
    size_t announced_length;
    std::string signature;
    bool host_has_key;
  } cases[] = {
      {"signed by another key", archive, archive.size(), other.Sign(archive), true},
      {"no signature", archive, archive.size(), "", true},
      {"signature of other bytes", archive, archive.size(), key_.Sign("other"), true},
      {"truncated", archive.substr(0, 100), archive.size(), key_.Sign(archive), true},
      {"host without a key", archive, archive.size(), key_.Sign(archive), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, WaitForStatus() would find the failure of the case before and return at once.
    statuses_.clear();
    SparkleGlue* glue = MakeGlue({.public_key = c.host_has_key ? key_.PublicBase64() : ""});
    ASSERT_TRUE(glue);
    server_.Serve("/archive.zip", 200, c.served);
    server_.Serve("/appcast.xml", 200,
                  Feed("126.3.0.2", server_.GetURL("/archive.zip").spec(), c.announced_length,
                       c.signature));
    glue->RegisterWithSparkle();
    glue->CheckForUpdates();
    WaitForStatus(kAutoupdateInstallFailed);
    // The wait accepts a match anywhere in the list; this also requires that nothing followed the
    // failure.
    EXPECT_EQ(statuses_.back().status, kAutoupdateInstallFailed);
    EXPECT_FALSE(statuses_.back().error.empty());
    // With no driver left, Relaunch() has nothing to install.
    EXPECT_FALSE(glue->updater()->driver());
    EXPECT_EQ(SparkleInstalledVersion(), u"126.2.0.37");
    bundle_.reset();
  }
}

TEST_F(SparkleGlueTest, ChecksWithoutAnUpdateTellWhatIsOnDisk) {
  struct Case {
    const char* name;
    int code;
    std::string feed;
    std::string on_disk;
    Status last;
  } cases[] = {
      {"only older versions", 200, Feed("125.0.0.1", "https://updates.test/a.zip", 1, ""),
       "126.2.0.37", {4, "126.2.0.37", ""}},
      {"a newer copy on disk", 200, "<rss><channel></channel></rss>", "126.2.0.40",
       {7, "126.2.0.40", ""}},
      {"no version on disk", 200, "<rss><channel></channel></rss>", "", {4, "126.2.0.37", ""}},
      {"not a feed", 200, "<html>", "126.2.0.37",
       {11, "", "An error occurred while parsing the update feed."}},
      {"server error", 500, "", "126.2.0.37",
       {11, "", "An error occurred in retrieving update information."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    statuses_.clear();
    SparkleGlue* glue = MakeGlue({.short_version = c.on_disk});
    ASSERT_TRUE(glue);
    server_.Serve("/appcast.xml", c.code, c.feed);
    glue->RegisterWithSparkle();
    glue->CheckForUpdates();
    WaitForStatus(c.last.status);
    // Also fails if another status follows the awaited one, such as a failure posted after "no
    // update".
    EXPECT_EQ(statuses_.back(), c.last);
    bundle_.reset();
  }
}

TEST_F(SparkleGlueTest, TheFeedAddressFollowsTheChannelAndTranslation) {
  // An unset translation answer must act like false, and only the empty name and "release" are
  // renamed; even "unknown" passes through.
  struct Case {
    std::string channel;
    std::optional<bool> translated;
    std::string part;
  } cases[] = {
      {"", std::nullopt, "stable"},      {"release", false, "stable"},
      {"", true, "stable-arm64"},        {"beta", std::nullopt, "beta"},
      {"dev", false, "dev"},             {"nightly", true, "nightly-arm64"},
      {"unknown", std::nullopt, "unknown"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FeedChannelPart(c.channel, c.translated), c.part) << c.channel;
  }
  SparkleGlue* glue = MakeGlue({});
  ASSERT_TRUE(glue);
  // The switch is taken verbatim.
  EXPECT_EQ(glue->FeedURLStringForUpdater(nullptr), server_.GetURL("/appcast.xml").spec());
  // Once the switch is gone, the address is put together from host, channel and translation. Both
  // are overridden below, so the expected text does not depend on the machine running the test.
  base::CommandLine::ForCurrentProcess()->RemoveSwitch(kUpdateFeedUrlSwitch);
  const std::string beta = "beta";
  durezevi::SetChannelNameForTesting(&beta);
  mac::SetProcessIsTranslatedForTesting(std::optional<bool>(true));
  EXPECT_EQ(glue->FeedURLStringForUpdater(nullptr),
            "https://updates.talvex.com/sparkle/Talvex-Browser/beta-arm64/appcast.xml");
  // These overrides are not part of the fixture, so its destructor does not undo them; they are
  // taken back here for later tests.
  mac::SetProcessIsTranslatedForTesting(std::nullopt);
  durezevi::SetChannelNameForTesting(nullptr);
}

TEST_F(SparkleGlueTest, WithoutUpdatesOrTheirFrameworkThereIsNoGlueOrNothingToAsk) {
  base::CommandLine::ForCurrentProcess()->AppendSwitch(kDisableTalvexUpdateSwitch);
  EXPECT_FALSE(MakeGlue({}));
  EXPECT_FALSE(HasSparkleGlue());
  EXPECT_EQ(SparkleInstalledVersion(), u"");
  // The switch must go before the next part, or it would be the cause of the null glue there and
  // the framework would not be tested.
  base::CommandLine::ForCurrentProcess()->RemoveSwitch(kDisableTalvexUpdateSwitch);

  // No framework bundle: no glue, and none later either.
  EXPECT_FALSE(MakeGlue({.with_framework = false}));
  bundle_.reset();

  // A framework without the updater class: a glue that registers and
  // checks without effect.
  SparkleGlue* glue = MakeGlue({.principal_class = "SomethingElse"});
  ASSERT_TRUE(glue);
  EXPECT_FALSE(glue->updater());
  glue->RegisterWithSparkle();
  glue->CheckForUpdates();
  // Runs whatever the calls may have posted, so a late extra status would show in the comparison.
  base::RunLoop().RunUntilIdle();
  // Status 3 is posted even though there is no updater to ask. No callback follows it, so the
  // operation stays pending.
  EXPECT_EQ(statuses_, (std::vector<Status>{{1, "", ""}, {2, "", ""}, {3, "", ""}}));
  EXPECT_TRUE(glue->AsyncOperationPending());
  glue->Relaunch();
  EXPECT_EQ(terminations_, 0);

  // The framework's abort codes: no update says nothing; below 2000 the
  // check failed; from 2000 the installation did.
  statuses_.clear();
  // The callbacks are called directly with a null updater, which these two do not use. 1999 and
  // 2000 lie on either side of the limit between check and installation failures.
  glue->UpdaterDidAbortWithError(nullptr, {sparkle::kSUNoUpdateError, "up to date"});
  glue->UpdaterDidAbortWithError(nullptr, {1999, "check"});
  glue->UpdaterDidAbortWithError(nullptr, {2000, "install"});
  glue->UserDidCancelDownload(nullptr);
  // Four calls give three statuses: the "no update" code adds none, and the cancelled download is
  // the 12 without a message.
  EXPECT_EQ(statuses_, (std::vector<Status>{{11, "", "check"}, {12, "", "install"}, {12, "", ""}}));
}

}  // namespace
}  // namespace zelko_update
