/*
 * Tests the keyring service through the profile's factory: sharing with private windows, use from
 * a page on another sequence, ownership by a signed-in account, the signal to the renderer
 * updater, and rejection of malformed messages. Calls mostly travel over mojo pipes, while results
 * are checked in the profile's preferences or on the service itself. Since pipes and observers
 * deliver asynchronously, the tests wait on futures or run the loop until idle before they check.
 */
#include "browser/keyed_services/keyring_service_factory.h"

#include <memory>
#include <string>

#include "base/functional/bind.h"
#include "base/test/bind.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "base/threading/thread.h"
#include "browser/keyed_services/profile_services_test.h"
#include "browser/keyed_services/wallet_auth_service_factory.h"
#include "browser/zelko_renderer_updater.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/scoped_user_pref_update.h"
#include "components/talvex_wallet/browser/keyring_service.h"
#include "components/talvex_wallet/browser/wallet_auth_service.h"
#include "components/talvex_wallet/common/pref_names.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/message.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "mojo/public/cpp/system/message_pipe.h"
#include "mojo/public/cpp/test_support/bad_message_observer.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/signin/identity_manager.h"
#include "redoze/browser/signin/identity_manager_factory.h"
#include "redoze/browser/test/base/testing_profile.h"

namespace zelko {
namespace {

using zelko_wallet::mojom::KeyringService;

using KeyringServiceFactoryTest = ProfileServicesTest;

TEST_F(KeyringServiceFactoryTest, RegularAndPrivateWindowsShareOneService) {
  talvex_wallet::KeyringService* regular = GetKeyringServiceForContext(profile_.get());
  ASSERT_TRUE(regular);
  // The private profile is created on demand here, and asking for its service must return the
  // regular profile's pointer, not a second keyring with a lock state of its own.
  EXPECT_EQ(GetKeyringServiceForContext(profile_->GetPrimaryOTRProfile(true)), regular);
}

// A page handler's end lives on another sequence; the service answers on
// the UI sequence and its events come back over the observer pipe.
TEST_F(KeyringServiceFactoryTest, APageOnAnotherSequenceCreatesAndLocksTheWallet) {
  base::Thread page("page");
  ASSERT_TRUE(page.Start());
  base::test::TestFuture<std::string> mnemonic;
  base::test::TestFuture<bool> locked_after;
  // The browser binds the service's end on the UI sequence; the page's end
  // moves to the page's sequence and is used only there.
  mojo::PendingRemote<KeyringService> pending;
  BindKeyringServiceForContext(profile_.get(), pending.InitWithNewPipeAndPassReceiver());
  // A mojo remote may be used and destroyed only on the sequence where it was bound. Holding it by
  // pointer lets the test create it unbound here, bind it on the page's sequence and destroy it
  // there too.
  auto page_remote = std::make_unique<mojo::Remote<KeyringService>>();
  // The sequence-bound callbacks post the replies back to the test's sequence, where the futures
  // live. CreateWallet, Lock and IsLocked go down one pipe and so arrive in that order, which
  // means the lock answer describes the state after Lock. The small lambda around the first reply
  // adapts the const reference that CreateWallet delivers to the by-value string of the future.
  page.task_runner()->PostTask(
      FROM_HERE,
      base::BindLambdaForTesting([&, pending = std::move(pending),
                                  reply = mnemonic.GetSequenceBoundCallback(),
                                  locked_reply = locked_after.GetSequenceBoundCallback()]() mutable {
        page_remote->Bind(std::move(pending));
        (*page_remote)->CreateWallet(
            "a page's password",
            base::BindOnce([](decltype(reply) reply,
                              const std::string& m) { std::move(reply).Run(m); },
                           std::move(reply)));
        (*page_remote)->Lock();
        (*page_remote)->IsLocked(std::move(locked_reply));
      }));
  // Waiting here also runs the UI sequence's loop, without which the service could not handle the
  // page's calls.
  EXPECT_FALSE(mnemonic.Get().empty());
  EXPECT_TRUE(locked_after.Get());
  // The wallet the page made is the profile's.
  EXPECT_TRUE(profile_->GetPrefs()
                  ->GetDict(talvex_wallet::prefs::kZelkoWalletKeyrings)
                  .FindDict("default"));
  // The remote is reset on its own sequence, and Stop then lets that task finish before joining
  // the thread. The posted lambdas refer to locals of this test, so the thread must end before
  // they go out of scope. The last idle run lets the service's end notice the closed pipe.
  page.task_runner()->PostTask(FROM_HERE,
                               base::BindLambdaForTesting([&] { page_remote.reset(); }));
  page.Stop();
  task_environment_.RunUntilIdle();
}

// Signing in through the profile's identity manager hands the wallet to the
// account: a page's recovery secret lands in the account's own entry.
TEST_F(KeyringServiceFactoryTest, ASignedInAccountOwnsTheWalletAPageSetsUp) {
  talvex_wallet::KeyringService* service = GetKeyringServiceForContext(profile_.get());
  ASSERT_TRUE(service);
  // With nobody signed in and no wallet made, the service counts as unlocked. This is the baseline
  // for the checks after sign-in and sign-out.
  EXPECT_FALSE(service->IsLockedSync());
  IdentityManagerFactory::GetForBrowserContext(profile_.get())
      ->SetPrimaryAccount({"account-1", "rozido-1", "alice@example.test"});
  // Signed in, and no account key held yet.
  EXPECT_TRUE(service->IsLockedSync());
  ASSERT_TRUE(GetTalvexWalletAuthServiceForContext(profile_.get())->GetSignedInAccount());

  mojo::Remote<KeyringService> page;
  BindKeyringServiceForContext(profile_.get(), page.BindNewPipeAndPassReceiver());
  base::test::TestFuture<const std::string&> secret;
  page->UnlockAuthInfo("a page's password", secret.GetCallback());
  EXPECT_FALSE(secret.Get().empty());
  // Account entries are keyed by the last string given to SetPrimaryAccount. The dictionary is
  // fetched only after the secret has arrived, because the unlock is what writes the entry.
  const base::Value::Dict* account = profile_->GetPrefs()
                                         ->GetDict(talvex_wallet::prefs::kTalvexWalletKeyrings)
                                         .FindDict("alice@example.test");
  ASSERT_TRUE(account && account->FindDict("auth_info"));
  EXPECT_TRUE(account->FindDict("auth_info")->FindString("encrypted_auth_mnemonic"));

  // An empty account signs the user out. The account's lock then no longer counts, and the service
  // is back at the unlocked baseline although the account's entry was written.
  IdentityManagerFactory::GetForBrowserContext(profile_.get())->SetPrimaryAccount({});
  EXPECT_FALSE(service->IsLockedSync());
}

// The account's synced marker is written only under the account's keyrings:
// the renderer updater hears it there, so pages get the wallet's window
// provider as soon as an account's wallet is synced.
TEST_F(KeyringServiceFactoryTest, TheRendererUpdaterHearsTheAccountsSyncedMarker) {
  talvex_wallet::KeyringService* service = GetKeyringServiceForContext(profile_.get());
  ASSERT_TRUE(service);
  // The updater is created before sign-in, so it has to pick up the new account from a change and
  // not from its starting state.
  ZelkoRendererUpdater updater(profile_.get(), service, /*local_state=*/nullptr);
  IdentityManagerFactory::GetForBrowserContext(profile_.get())
      ->SetPrimaryAccount({"account-1", "rozido-1", "alice@example.test"});
  // Pending sign-in work is finished first, so the false below shows that signing in alone does
  // not set the marker.
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(updater.auth_info_synced_for_testing());
  {
    // The update object announces the preference change when it is destroyed. The inner braces
    // make that happen before the loop runs and the marker is checked.
    ScopedDictPrefUpdate accounts(profile_->GetPrefs(),
                                  talvex_wallet::prefs::kTalvexWalletKeyrings);
    accounts->EnsureDict("alice@example.test")->EnsureDict("auth_info")->Set("is_synced", true);
  }
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(updater.auth_info_synced_for_testing());
}

// Writes raw messages with a header but no payload straight into the pipe, since the generated
// proxy would only send well-formed ones. Each case must close the pipe and produce a report
// naming the interface and the reason. For example, Unlock sent with kAsks passes the flag check
// and fails on its absent parameters, while Unlock sent with flags 0 is refused for its flags.
TEST_F(KeyringServiceFactoryTest, AMalformedMessageClosesThePipe) {
  const uint32_t kAsks = mojo::Message::kFlagExpectsResponse;
  struct Case {
    const char* name;
    uint32_t ordinal;
    uint32_t flags;
    const char* reason;
  } cases[] = {
      {"unlock without its password", KeyringService::kUnlock_Ordinal, kAsks,
       "ILLEGAL_MEMORY_RANGE"},
      {"restore without its phrase", KeyringService::kRestoreWallet_Ordinal, kAsks,
       "ILLEGAL_MEMORY_RANGE"},
      {"a question that wants no answer", KeyringService::kUnlock_Ordinal, 0,
       "INVALID_FLAGS"},
      {"an ordinal the interface does not have", 4242, 0, "UNKNOWN_METHOD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Observer and pipe are new for each case, because a bad message closes its pipe and an
    // earlier report must not satisfy a later case.
    mojo::test::BadMessageObserver bad_messages;
    mojo::MessagePipe pipe;
    BindKeyringServiceForContext(
        profile_.get(), mojo::PendingReceiver<KeyringService>(std::move(pipe.handle1)));
    task_environment_.RunUntilIdle();
    mojo::Message message(c.ordinal, c.flags);
    // Only a message that expects a response carries a request id, so the two cases with flags 0
    // go out without one.
    if (c.flags & kAsks) {
      message.set_request_id(1);
    }
    ASSERT_TRUE(pipe.handle0.WriteMessage(message.TakeRaw()));
    task_environment_.RunUntilIdle();
    EXPECT_TRUE(pipe.handle0.IsPeerClosed());
    // This has to be an ASSERT, as the lines below read the last report and need at least one to
    // exist.
    ASSERT_FALSE(bad_messages.reports().empty());
    EXPECT_NE(bad_messages.last_report().find("zelko_wallet.mojom.KeyringService"),
              std::string::npos)
        << bad_messages.last_report();
    EXPECT_NE(bad_messages.last_report().find(c.reason), std::string::npos)
        << bad_messages.last_report();
  }
  // Nothing reached the service.
  EXPECT_TRUE(profile_->GetPrefs()->GetDict(talvex_wallet::prefs::kZelkoWalletKeyrings).empty());
}

}  // namespace
}  // namespace zelko
