// The profile's NFT pin and automatic pinning services as the profile
// start and the wallet pages reach them.
#include "browser/keyed_services/wallet_pin_service_factories.h"

#include <memory>

#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_wallet/browser/wallet_auto_pin_service.h"
#include "components/talvex_wallet/browser/wallet_pin_service.h"
#include "components/talvex_wallet/common/features.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/test/base/testing_profile.h"

namespace zelko {
namespace {

namespace mojom = zelko_wallet::mojom;
using base::test::TestFuture;

// Keeps the reported value for the test to wait on. The receiver is declared last and so destroyed
// first: no notification can arrive once the future is gone.
class EnabledRecorder : public mojom::WalletAutoPinServiceObserver {
 public:
  void OnAutoPinEnabledChanged(bool enabled) override { changes.SetValue(enabled); }
  TestFuture<bool> changes;
  mojo::Receiver<mojom::WalletAutoPinServiceObserver> receiver{this};
};

TEST(WalletPinServiceFactoriesTest, ARegularProfilePinsAndPrivateWindowsGetNothing) {
  // Declared first so that it is destroyed last, after the profile and the pipes whose work needs
  // it.
  base::test::TaskEnvironment task_environment;
  // The product's profile preferences.
  ScopedBrowserPrefsEmbedder embedder(TalvexBrowserPrefs::GetInstance());
  // Both sets of factories are built before the profile, because keyed service factories have to
  // be registered by the time a context is created.
  EnsureZelkoKeyedServiceFactoriesBuilt();
  EnsureTalvexKeyedServiceFactoriesBuilt();
  std::unique_ptr<TestingProfile> profile = TestingProfile::Builder().Build();

  talvex_wallet::WalletPinService* pins = GetWalletPinServiceForContext(profile.get());
  ASSERT_TRUE(pins);
  talvex_wallet::WalletAutoPinService* auto_pins = GetWalletAutoPinServiceForContext(profile.get());
  // The automatic service's builder gives null without a wallet hub, so this also shows that the
  // profile has one.
  ASSERT_TRUE(auto_pins);
  // A private window has no IPFS, so no pinning.
  EXPECT_FALSE(GetWalletPinServiceForContext(profile->GetPrimaryOTRProfile(true)));
  EXPECT_FALSE(GetWalletAutoPinServiceForContext(profile->GetPrimaryOTRProfile(true)));

  // A wallet page switches automatic pinning on and hears of it.
  mojo::Remote<mojom::WalletAutoPinService> auto_remote;
  BindWalletAutoPinServiceForContext(profile.get(), auto_remote.BindNewPipeAndPassReceiver());
  EnabledRecorder recorder;
  auto_remote->AddObserver(recorder.receiver.BindNewPipeAndPassRemote());
  // Messages on one pipe arrive in the order sent, so the observer is added before the switch is
  // made and cannot miss it.
  auto_remote->SetAutoPinEnabled(true);
  EXPECT_TRUE(recorder.changes.Get());
  TestFuture<bool> enabled;
  auto_remote->IsAutoPinEnabled(enabled.GetCallback());
  EXPECT_TRUE(enabled.Get());
  // Read from the preferences rather than the service, to show that the choice is stored with the
  // profile.
  EXPECT_TRUE(profile->GetPrefs()->GetBoolean(talvex_wallet::kAutoPinEnabledPref));

  // The pin service answers over its pipe from the profile's records.
  mojo::Remote<mojom::WalletPinService> pin_remote;
  BindWalletPinServiceForContext(profile.get(), pin_remote.BindNewPipeAndPassReceiver());
  // Describes an ERC-721 token with id 0x1 on Ethereum mainnet (chain id 0x1). The pointer is
  // move-only and the token is needed for three calls, so the calls over the pipe get clones.
  auto token = mojom::BlockchainToken::New();
  token->contract_address = "0x06012c8cf97BEaD5deAe237070F9587f8E7A266d";
  token->token_id = "0x1";
  token->chain_id = "0x1";
  token->is_erc721 = true;
  token->is_nft = true;
  TestFuture<bool> supported;
  pin_remote->IsTokenSupported(token.Clone(), supported.GetCallback());
  EXPECT_TRUE(supported.Get());
  // Marked on the service directly and read back over the pipe, so both routes must lead to the
  // same records. Passing std::nullopt names no remote service: the mark shows up in the
  // overview's local part, and remotes stays empty.
  pins->MarkPendingPin(token, std::nullopt);
  TestFuture<mojom::TokenPinOverviewPtr, mojom::PinErrorPtr> overview;
  pin_remote->GetTokenStatus(token.Clone(), overview.GetCallback());
  ASSERT_TRUE(overview.Get<0>() && overview.Get<0>()->local);
  EXPECT_EQ(overview.Get<0>()->local->code, mojom::TokenPinStatusCode::kStatusPinningPending);
  EXPECT_TRUE(overview.Get<0>()->remotes.empty());
}

TEST(WalletPinServiceFactoriesTest, NoPinningWithTheFeatureOff) {
  base::test::TaskEnvironment task_environment;
  base::test::ScopedFeatureList features;
  // Switched off before the profile is made, so no service can have come up under the default
  // state. The set-up otherwise matches the test above, which leaves the feature as the difference
  // behind the null results.
  features.InitAndDisableFeature(talvex_wallet::features::kZelkoWalletNftPinningFeature);
  ScopedBrowserPrefsEmbedder embedder(TalvexBrowserPrefs::GetInstance());
  EnsureZelkoKeyedServiceFactoriesBuilt();
  EnsureTalvexKeyedServiceFactoriesBuilt();
  std::unique_ptr<TestingProfile> profile = TestingProfile::Builder().Build();
  EXPECT_FALSE(GetWalletPinServiceForContext(profile.get()));
  EXPECT_FALSE(GetWalletAutoPinServiceForContext(profile.get()));
}

}  // namespace
}  // namespace zelko
