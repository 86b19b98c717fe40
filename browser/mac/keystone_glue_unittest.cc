// The update service's glue: whether it exists, activity marking in the
// ticket store, the promotion predicates over a fake machine (Library
// folders in a temporary directory), the service's notifications as
// statuses, and starting a promotion.
#include "browser/mac/keystone_glue.h"

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "base/apple/library_directories.h"
#include "base/files/file_util.h"
#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "base/test/run_until.h"
#include "browser/mac/test/scoped_update_bundle.h"
#include "keystone/ks_registration.h"
#include "mac/authorization.h"
#include "mac/notification_center.h"

namespace zelko_update {
namespace {

using base::apple::LibraryDomain;

// Every status the glue publishes lands in statuses_ in order, so a test can compare whole
// sequences as well as the newest entry. Tests build a glue with MakeGlue(), put files into the
// fake Library folders to change what its predicates see, then play the service's part with
// Post().
class KeystoneGlueTest : public testing::Test {
 protected:
  // The observer is added before any glue exists, so even a status published while the glue is
  // being made would be recorded.
  KeystoneGlueTest() {
    observer_ = mac::NotificationCenter::GetDefault()->AddObserver(
        kAutoupdateStatusNotification, nullptr,
        base::BindRepeating(
            [](std::vector<int>* statuses, const mac::Notification& n) {
              // A notification without a status becomes -1 instead of being dropped, so it shows
              // up as a mismatch in the expected sequence.
              statuses->push_back(n.user_info.FindInt(kAutoupdateStatusStatus).value_or(-1));
            },
            &statuses_));
  }
  // The observer holds a raw pointer to statuses_, so it must be gone before the members are
  // destroyed. The folder overrides and the authorization answer are global and are put back here,
  // so that the next test does not inherit them.
  ~KeystoneGlueTest() override {
    mac::NotificationCenter::GetDefault()->RemoveObserver(observer_);
    base::apple::SetLibraryDirectoryForTesting(LibraryDomain::kSystem, base::FilePath());
    base::apple::SetLibraryDirectoryForTesting(LibraryDomain::kUser, base::FilePath());
    mac::SetAuthorizationAnswerForTesting(false);
  }

  KeystoneGlue* MakeGlue(ScopedUpdateBundle::Options options) {
    // The old bundle goes before the new one is built. A plain assignment would construct the new
    // one while the old still existed, and run the old one's destructor last.
    bundle_.reset();
    bundle_ = std::make_unique<ScopedUpdateBundle>(options);
    // Neither folder is created here, so the fake machine starts with no ticket and no
    // machine-wide service until a test adds them.
    system_ = bundle_->root().Append("system-library");
    user_ = bundle_->root().Append("user-library");
    base::apple::SetLibraryDirectoryForTesting(LibraryDomain::kSystem, system_);
    base::apple::SetLibraryDirectoryForTesting(LibraryDomain::kUser, user_);
    return KeystoneGlue::DefaultKeystoneGlue();
  }
  KeystoneGlue* MakeGlue() {
    return MakeGlue(
        {.keystone_keys = true, .keystone_framework = true, .keystone_framework_version = "1.2"});
  }

  // Valid only after MakeGlue(), which sets system_.
  base::FilePath SystemKeystone() const {
    return system_.Append("Rozido").Append("RozidoSoftwareUpdate").Append(
        "RozidoSoftwareUpdate.bundle");
  }
  // The machine-wide service with `version` ("" for no Info.plist).
  void InstallSystemKeystone(const std::string& version) {
    const base::FilePath helpers = SystemKeystone().Append("Contents").Append("Helpers");
    ASSERT_TRUE(base::CreateDirectory(helpers));
    ASSERT_TRUE(base::WriteFile(helpers.Append("ksadmin"), "#!/bin/sh\n"));
    // The helper stub gets its execute bits explicitly, whatever mode WriteFile created it with. A
    // failed ASSERT in this helper returns only from the helper; the calling test goes on.
    ASSERT_EQ(chmod(helpers.Append("ksadmin").value().c_str(), 0755), 0);
    // An empty version still leaves a bundle with its helper, only without an Info.plist. That is
    // a different state from no bundle at all, which a test gets by not calling this.
    if (!version.empty()) {
      ASSERT_TRUE(base::WriteFile(SystemKeystone().Append("Contents").Append("Info.plist"),
                                  "<plist><dict><key>CFBundleVersion</key><string>" + version +
                                      "</string></dict></plist>"));
    }
  }
  // The ticket is an empty file named after the product, so the glue must exist first to supply
  // the identifier. The glue's predicates look at the store when asked: a ticket added after the
  // glue was made changes their next answer.
  void GiveTheMachineTheTicket(const KeystoneGlue& glue) {
    const base::FilePath store = keystone::TicketStoreIn(system_);
    ASSERT_TRUE(base::CreateDirectory(store));
    ASSERT_TRUE(base::WriteFile(store.Append(glue.product_id() + ".ticket"), ""));
  }

  // Delivery happens inside this call, and the tests rely on it when they read statuses_ or
  // recent_notification() on the next line. Statuses that need the task queue are awaited with
  // WaitForStatusCount() instead.
  void Post(const char* name, base::Value::Dict details) {
    mac::NotificationCenter::GetDefault()->Post(mac::Notification(name, nullptr, std::move(details)));
  }
  // Waits for at least `count` statuses in total since the test began, then insists on exactly
  // that number, so a surplus status fails as well as a missing one.
  void WaitForStatusCount(size_t count) {
    ASSERT_TRUE(base::test::RunUntil([&] { return statuses_.size() >= count; }));
    ASSERT_EQ(statuses_.size(), count);
  }

  // Declared first and therefore destroyed last, so the task environment outlives the bundle.
  base::test::TaskEnvironment task_environment_;
  std::unique_ptr<ScopedUpdateBundle> bundle_;
  base::FilePath system_;
  base::FilePath user_;
  std::vector<int> statuses_;
  mac::NotificationCenter::ObserverId observer_ = 0;
};

TEST_F(KeystoneGlueTest, OnlyABundleSetUpForTheServiceHasAGlue) {
  // Each half of the set-up alone is not enough: first the keys are missing, then the framework.
  EXPECT_FALSE(MakeGlue({.keystone_keys = false, .keystone_framework = true}));
  EXPECT_FALSE(MakeGlue({.keystone_keys = true, .keystone_framework = false}));
  KeystoneGlue* glue = MakeGlue();
  ASSERT_TRUE(glue);
  // Without "KSProductID" the bundle's identifier names the product.
  EXPECT_EQ(glue->product_id(), "org.talvex.browser.test");

  // Marking active records the product's use in the user's ticket store.
  EXPECT_FALSE(glue->IsRegisteredAndActive());
  glue->SetRegistrationActive();
  EXPECT_TRUE(glue->IsRegisteredAndActive());
  // The marker goes to the user's store, not the machine's, and is there as soon as
  // SetRegistrationActive() returns.
  EXPECT_TRUE(base::PathExists(
      keystone::TicketStoreIn(user_).Append("org.talvex.browser.test.active")));
}

TEST_F(KeystoneGlueTest, PromotionIsNeededWhereTheTicketOrTheServiceNeedsTheMachine) {
  // Each row combines a machine service, a ticket place and our own framework's version. A system
  // ticket needs promotion while no machine service exists, but not once a "1.2" service matches
  // our "1.2". A service at "1.1" needs it even with a user ticket, and one without a version
  // counts as older than "1.2". When ours has no version either, nothing is needed.
  struct Case {
    const char* name;
    const char* system_keystone;  // Version; nullptr for none, "" without Info.plist.
    bool system_ticket;
    const char* framework_version;
    bool needs;
  } cases[] = {
      {"user ticket, writable bundle, no machine service", nullptr, false, "1.2", false},
      {"system ticket, no machine service", nullptr, true, "1.2", true},
      {"system ticket, machine service up to date", "1.2", true, "1.2", false},
      {"machine service older than ours", "1.1", false, "1.2", true},
      {"machine service without a version", "", false, "1.2", true},
      {"ours without a version: nothing to compare", "", false, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new bundle for each row keeps one row's ticket and service from leaking into the next.
    KeystoneGlue* glue = MakeGlue({.keystone_keys = true,
                                   .keystone_framework = true,
                                   .keystone_framework_version = c.framework_version});
    ASSERT_TRUE(glue);
    // This tests the pointer, not the text: "" still installs a service, and only nullptr skips
    // it.
    if (c.system_keystone) {
      InstallSystemKeystone(c.system_keystone);
    }
    if (c.system_ticket) {
      GiveTheMachineTheTicket(*glue);
    }
    EXPECT_EQ(glue->NeedsPromotion(), c.needs);
    // Outside "/Applications/" only a needed promotion is wanted.
    EXPECT_EQ(glue->WantsPromotion(), c.needs);
  }

  // A bundle the user cannot write needs the machine's service.
  if (geteuid() != 0) {
    // Skipped for root, because permission bits do not stop root from writing and the bundle would
    // still count as writable.
    KeystoneGlue* glue = MakeGlue();
    ASSERT_EQ(chmod(glue->app_path().value().c_str(), 0555), 0);
    // An EXPECT, so the write permission is restored below even when this fails; without it the
    // files inside the bundle could not be deleted afterwards.
    EXPECT_TRUE(glue->NeedsPromotion());
    ASSERT_EQ(chmod(glue->app_path().value().c_str(), 0755), 0);
  }
}

TEST_F(KeystoneGlueTest, TheServicesNotificationsBecomeStatuses) {
  KeystoneGlue* glue = MakeGlue();
  ASSERT_TRUE(glue);
  using keystone::kKSRegistrationStatusKey;
  Post(keystone::kKSRegistrationDidCompleteNotification,
       base::Value::Dict().Set(kKSRegistrationStatusKey, true));
  Post(keystone::kKSRegistrationDidCompleteNotification,
       base::Value::Dict().Set(kKSRegistrationStatusKey, false).Set(
           keystone::kKSUpdateCheckRawErrorMessagesKey, "no ticket"));
  // The service's raw error text must travel through to the glue's own notification. The lookup is
  // checked before it is dereferenced, so a missing message fails the comparison instead of
  // crashing.
  EXPECT_EQ(glue->recent_notification()->user_info.FindString(kAutoupdateStatusErrorMessages)
                ? *glue->recent_notification()->user_info.FindString(
                      kAutoupdateStatusErrorMessages)
                : "",
            "no ticket");
  Post(keystone::kKSRegistrationCheckForUpdateNotification,
       base::Value::Dict().Set(keystone::kKSRegistrationUpdateCheckErrorKey, true));
  // A successful check that names a version means an update is available; the same notification
  // with empty details, further down, means there is none.
  Post(keystone::kKSRegistrationCheckForUpdateNotification,
       base::Value::Dict().Set(kKSRegistrationStatusKey, true).Set(
           keystone::kKSRegistrationVersionKey, "127.0.0.1"));
  Post(keystone::kKSRegistrationStartUpdateNotification,
       base::Value::Dict().Set(keystone::kKSUpdateCheckSuccessfullyInstalledKey, 0));
  // The five posts in order: registered (2), registration failed (10), check failed (11), update
  // available (5), and an install that reports 0 installed (12). All are published without running
  // the loop.
  EXPECT_EQ(statuses_, (std::vector<int>{2, 10, 11, 5, 12}));
  // No update: what is on disk decides (the running version: up to date).
  Post(keystone::kKSRegistrationCheckForUpdateNotification, base::Value::Dict());
  // This status arrives later than its post, so it has to be awaited: five statuses so far plus
  // this one make six.
  WaitForStatusCount(6);
  EXPECT_EQ(statuses_.back(), kAutoupdateCurrent);
  // Installed: a relaunch is needed.
  Post(keystone::kKSRegistrationStartUpdateNotification,
       base::Value::Dict().Set(keystone::kKSUpdateCheckSuccessfullyInstalledKey, 1));
  WaitForStatusCount(7);
  EXPECT_EQ(statuses_.back(), kAutoupdateInstalled);

  // With a system ticket and no machine service, a finished registration
  // says a promotion is needed; a failed promotion says so.
  GiveTheMachineTheTicket(*glue);
  Post(keystone::kKSRegistrationDidCompleteNotification,
       base::Value::Dict().Set(kKSRegistrationStatusKey, true));
  Post(keystone::kKSRegistrationPromotionDidCompleteNotification,
       base::Value::Dict().Set(kKSRegistrationStatusKey, false));
  EXPECT_EQ(statuses_.back(), kAutoupdatePromoteFailed);
  // Only the last two entries are compared, so the test does not fix whether the finished
  // registration published anything before asking for promotion.
  EXPECT_EQ(statuses_[statuses_.size() - 2], kAutoupdateNeedsPromotion);
}

TEST_F(KeystoneGlueTest, APromotionStartsOnlyWhenWantedAndWithTheUsersRights) {
  KeystoneGlue* glue = MakeGlue();
  ASSERT_TRUE(glue);
  // Rights would be granted here, so the empty status list below can only come from the promotion
  // not being wanted.
  mac::SetAuthorizationAnswerForTesting(true);
  // Not wanted: nobody is asked.
  glue->PromoteTicket();
  EXPECT_TRUE(statuses_.empty());

  GiveTheMachineTheTicket(*glue);
  ASSERT_TRUE(glue->WantsPromotion());
  // Refused rights: nothing starts.
  mac::SetAuthorizationAnswerForTesting(false);
  glue->PromoteTicket();
  EXPECT_TRUE(statuses_.empty());
  // The recorded prompt proves that the user was asked this time and that the refusal stopped the
  // promotion.
  EXPECT_NE(mac::LastAuthorizationPromptForTesting().find("Talvex Browser"), std::string::npos);

  mac::SetAuthorizationAnswerForTesting(true);
  glue->PromoteTicket();
  EXPECT_EQ(statuses_, (std::vector<int>{kAutoupdatePromoting}));
  EXPECT_TRUE(glue->AsyncOperationPending());
  glue->PromoteTicket();  // Pending: nothing more.
  EXPECT_EQ(statuses_.size(), 1u);

  // The service finishes it: promoted.
  Post(keystone::kKSRegistrationPromotionDidCompleteNotification,
       base::Value::Dict().Set(keystone::kKSRegistrationStatusKey, true));
  // A promotion started through PromoteTicket() reports its end later, so the second status is
  // awaited.
  WaitForStatusCount(2);
  EXPECT_EQ(statuses_.back(), kAutoupdatePromoted);

  // The copy step after installing from a disk image promotes at once,
  // wanted or not.
  glue->SetAppPath(bundle_->root().Append("Copied.app"));
  // The last argument makes the promotion synchronous. Its final status is therefore read right
  // after the post, without the wait that the promotion above needed.
  glue->PromoteTicketWithAuthorization(
      std::make_unique<mac::AuthorizationRef>(mac::kAuthorizationRightExecute), true);
  EXPECT_EQ(statuses_.back(), kAutoupdatePromoting);
  Post(keystone::kKSRegistrationPromotionDidCompleteNotification,
       base::Value::Dict().Set(keystone::kKSRegistrationStatusKey, true));
  EXPECT_EQ(statuses_.back(), kAutoupdatePromoted);
}

}  // namespace
}  // namespace zelko_update
