/*
 * Pins down the identifier rules with tables of inputs and literal expected results, so that a
 * changed enum number, chain id text or list order shows up as a failure. Features are overridden
 * through scoped lists and error logs are captured by a scoped counter, both of which last for one
 * case or one test. Several loops also run past the known enum values, because stored data can
 * carry numbers that no enumerator names.
 */
#include "components/talvex_wallet/common/wallet_identifiers.h"

#include <cstdint>
#include <string>
#include <vector>

#include "base/logging.h"
#include "base/test/scoped_feature_list.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_wallet/common/features.h"
#include "components/talvex_wallet/common/pref_names.h"
#include "components/talvex_wallet/common/zelko_wallet_types.mojom.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

using zelko_wallet::mojom::AccountId;
using zelko_wallet::mojom::AccountKind;
using zelko_wallet::mojom::CoinType;
using zelko_wallet::mojom::KeyringId;

// Counts the error lines written while it lives, so that the internal-error
// reports can be seen without letting them reach standard error.
class ScopedErrorCounter {
 public:
  // The count is shared by all instances, so it is cleared here, before the handler is installed;
  // each counter then starts from zero whatever an earlier case left behind.
  ScopedErrorCounter() {
    count_ = 0;
    logging::SetLogMessageHandler(&Handle);
  }
  // Removes the handler instead of restoring an earlier one, so two counters must not be alive at
  // the same time.
  ~ScopedErrorCounter() { logging::SetLogMessageHandler(nullptr); }
  int count() const { return count_; }

 private:
  // The logging library takes a plain function pointer, so the handler has to be static, and so
  // does the count it changes.
  static bool Handle(logging::LogSeverity severity, const char*, int,
                     const std::string&) {
    if (severity == logging::LOGGING_ERROR) {
      ++count_;
    }
    // True tells the logging library that the message is dealt with, so lines of other severities
    // are also kept off standard error, though they are not counted.
    return true;
  }
  static inline int count_ = 0;
};

TEST(WalletIdentifiersTest, PolicyAloneCanDisableTheWallet) {
  TestingPrefServiceSimple unregistered;
  // The preference was never registered in this service, so the lookup finds nothing and the
  // wallet stays allowed.
  EXPECT_TRUE(IsZelkoWalletAllowedByPolicy(&unregistered));
  EXPECT_TRUE(IsZelkoWalletAllowedByPolicy(nullptr));

  TestingPrefServiceSimple prefs;
  prefs.registry()->RegisterBooleanPref(prefs::kZelkoWalletDisabledByPolicy,
                                        false);
  EXPECT_TRUE(IsZelkoWalletAllowedByPolicy(&prefs));
  // This user value stays in place for the rest of the test, so the later checks show the managed
  // value winning over it.
  prefs.SetUserPref(prefs::kZelkoWalletDisabledByPolicy, base::Value(true));
  EXPECT_TRUE(IsZelkoWalletAllowedByPolicy(&prefs));
  prefs.SetManagedPref(prefs::kZelkoWalletDisabledByPolicy, base::Value(true));
  EXPECT_FALSE(IsZelkoWalletAllowedByPolicy(&prefs));
  // The managed false hides the user's true beneath it: being managed does not disable the wallet
  // by itself, the value has to be true as well.
  prefs.SetManagedPref(prefs::kZelkoWalletDisabledByPolicy, base::Value(false));
  EXPECT_TRUE(IsZelkoWalletAllowedByPolicy(&prefs));
}

TEST(WalletIdentifiersTest, NetworksAreMatchedExactly) {
  EXPECT_TRUE(IsBitcoinNetwork("bitcoin_mainnet"));
  EXPECT_TRUE(IsBitcoinNetwork("bitcoin_testnet"));
  // One capital letter or one trailing space is enough to miss, since nothing is trimmed or folded
  // before the comparison.
  EXPECT_FALSE(IsBitcoinNetwork("Bitcoin_mainnet"));
  EXPECT_FALSE(IsBitcoinNetwork("bitcoin_mainnet "));
  EXPECT_FALSE(IsBitcoinNetwork("zcash_mainnet"));
  EXPECT_TRUE(IsZCashNetwork("zcash_mainnet"));
  EXPECT_TRUE(IsZCashNetwork("zcash_testnet"));
  EXPECT_FALSE(IsZCashNetwork("zcash"));
}

TEST(WalletIdentifiersTest, SupportedKeyringsFollowTheFeatures) {
  // The vectors are compared element by element, so these lists fix the order of the keyrings as
  // well as their presence.
  const std::vector<KeyringId> base = {KeyringId::kDefault, KeyringId::kFilecoin,
                                       KeyringId::kFilecoinTestnet,
                                       KeyringId::kSolana};
  const std::vector<KeyringId> bitcoin = {KeyringId::kBitcoin84,
                                          KeyringId::kBitcoin84Testnet};
  const std::vector<KeyringId> zcash = {KeyringId::kZCashMainnet,
                                        KeyringId::kZCashTestnet};
  struct Case {
    bool bitcoin;
    bool zcash;
  };
  for (const Case& c : {Case{true, true}, Case{false, true}, Case{true, false},
                        Case{false, false}}) {
    SCOPED_TRACE(testing::Message() << "bitcoin " << c.bitcoin << " zcash "
                                    << c.zcash);
    // Declared inside the loop so that the overrides of one case are undone before the next case
    // sets its own.
    base::test::ScopedFeatureList features;
    std::vector<base::FeatureRef> on, off;
    (c.bitcoin ? on : off).push_back(features::kZelkoWalletBitcoinFeature);
    (c.zcash ? on : off).push_back(features::kZelkoWalletZCashFeature);
    // Each feature is put in one of the two lists in every case, so the result does not depend on
    // its default state.
    features.InitWithFeatures(on, off);
    std::vector<KeyringId> expected = base;
    if (c.bitcoin) expected.insert(expected.end(), bitcoin.begin(), bitcoin.end());
    if (c.zcash) expected.insert(expected.end(), zcash.begin(), zcash.end());
    EXPECT_EQ(GetSupportedKeyrings(), expected);
  }
}

TEST(WalletIdentifiersTest, BothChainFeaturesAreOnByDefault) {
  base::test::ScopedFeatureList features;
  // Clears any overrides from the test run's command line, so what is read below is the default
  // built into each feature.
  features.InitWithEmptyFeatureAndFieldTrialLists();
  EXPECT_EQ(GetSupportedKeyrings(),
            (std::vector<KeyringId>{
                KeyringId::kDefault, KeyringId::kFilecoin,
                KeyringId::kFilecoinTestnet, KeyringId::kSolana,
                KeyringId::kBitcoin84, KeyringId::kBitcoin84Testnet,
                KeyringId::kZCashMainnet, KeyringId::kZCashTestnet}));
}

TEST(WalletIdentifiersTest, EachNetworkHasOneKeyring) {
  // The coin is decided before the chain id: "f" under Ethereum still gives the default keyring.
  // For Filecoin, Bitcoin and Zcash the empty text and wrongly cased ids land on the test keyring,
  // so a misspelt main network never reaches the main one.
  struct Case {
    CoinType coin;
    const char* chain_id;
    KeyringId keyring;
  } const cases[] = {
      {CoinType::kEth, "0x1", KeyringId::kDefault},
      {CoinType::kEth, "", KeyringId::kDefault},
      {CoinType::kEth, "f", KeyringId::kDefault},
      {CoinType::kSol, "0x65", KeyringId::kSolana},
      {CoinType::kSol, "", KeyringId::kSolana},
      {CoinType::kFil, "f", KeyringId::kFilecoin},
      {CoinType::kFil, "F", KeyringId::kFilecoinTestnet},
      {CoinType::kFil, "t", KeyringId::kFilecoinTestnet},
      {CoinType::kFil, "0x539", KeyringId::kFilecoinTestnet},
      {CoinType::kFil, "", KeyringId::kFilecoinTestnet},
      {CoinType::kBtc, "bitcoin_mainnet", KeyringId::kBitcoin84},
      {CoinType::kBtc, "bitcoin_testnet", KeyringId::kBitcoin84Testnet},
      {CoinType::kBtc, "", KeyringId::kBitcoin84Testnet},
      {CoinType::kBtc, "Bitcoin_mainnet", KeyringId::kBitcoin84Testnet},
      {CoinType::kZec, "zcash_mainnet", KeyringId::kZCashMainnet},
      {CoinType::kZec, "zcash_testnet", KeyringId::kZCashTestnet},
      {CoinType::kZec, "", KeyringId::kZCashTestnet},
  };
  // The features only decide which keyrings exist, not which one serves.
  base::test::ScopedFeatureList features;
  // With both features off, the Bitcoin and Zcash rows must still find their keyrings.
  features.InitWithFeatures({}, {features::kZelkoWalletBitcoinFeature,
                                 features::kZelkoWalletZCashFeature});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.coin << " '" << c.chain_id << "'");
    EXPECT_EQ(GetSupportedKeyringsForNetwork(c.coin, c.chain_id),
              std::vector<KeyringId>{c.keyring});
  }
}

TEST(WalletIdentifiersTest, UnknownCoinHasNoKeyring) {
  // 59, 61, 500 and 502 sit right beside the real numbers 60 and 501, and the last two values try
  // a negative number and the largest one. Zero is left out because it is Bitcoin's number. The
  // enum has a fixed int32_t base, so casting these values is well defined.
  for (int32_t coin : {1, 2, 59, 61, 500, 502, -1, 0x7fffffff}) {
    EXPECT_TRUE(
        GetSupportedKeyringsForNetwork(static_cast<CoinType>(coin), "0x1")
            .empty())
        << coin;
  }
}

TEST(WalletIdentifiersTest, FilecoinKeyringsAndChainIds) {
  // The flag marks ids that are logged as an internal error. It is needed because "f" and "F" give
  // the same keyring and differ only in the report.
  struct Case {
    const char* chain_id;
    KeyringId keyring;
    bool reported;
  } const cases[] = {
      {"f", KeyringId::kFilecoin, false},
      {"t", KeyringId::kFilecoinTestnet, false},
      {"0x539", KeyringId::kFilecoinTestnet, false},
      {"F", KeyringId::kFilecoin, true},
      {"T", KeyringId::kFilecoin, true},
      {"", KeyringId::kFilecoin, true},
      {"0x1", KeyringId::kFilecoin, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chain_id);
    // Must exist before the call it watches; a new one for each case keeps the counts from adding
    // up.
    ScopedErrorCounter errors;
    EXPECT_EQ(GetFilecoinKeyringId(c.chain_id), c.keyring);
    EXPECT_EQ(errors.count(), c.reported ? 1 : 0);
  }

  // The known keyrings are numbered 0 to 7, so this range covers them all plus one unknown number
  // on either side.
  for (int32_t id = -1; id <= 8; ++id) {
    const auto keyring = static_cast<KeyringId>(id);
    SCOPED_TRACE(id);
    ScopedErrorCounter errors;
    const std::string chain_id = GetFilecoinChainId(keyring);
    if (keyring == KeyringId::kFilecoin) {
      EXPECT_EQ(chain_id, "f");
    } else if (keyring == KeyringId::kFilecoinTestnet) {
      EXPECT_EQ(chain_id, "t");
    } else {
      EXPECT_EQ(chain_id, "");
      EXPECT_EQ(errors.count(), 1);
      // Skips the round trip below, because the empty text is no chain id and would be reported as
      // an error in its turn.
      continue;
    }
    EXPECT_EQ(errors.count(), 0);
    // The two directions agree.
    EXPECT_EQ(GetFilecoinKeyringId(chain_id), keyring);
  }
}

TEST(WalletIdentifiersTest, BitcoinAndZCashNetworksOfKeyrings) {
  for (int32_t id = -1; id <= 8; ++id) {
    SCOPED_TRACE(id);
    const auto keyring = static_cast<KeyringId>(id);
    // Keyrings of other coins, and the numbers -1 and 8, expect the empty text, which also keeps
    // them out of the round trip checks further down.
    const char* bitcoin = keyring == KeyringId::kBitcoin84 ? "bitcoin_mainnet"
                          : keyring == KeyringId::kBitcoin84Testnet
                              ? "bitcoin_testnet"
                              : "";
    const char* zcash = keyring == KeyringId::kZCashMainnet ? "zcash_mainnet"
                        : keyring == KeyringId::kZCashTestnet ? "zcash_testnet"
                                                               : "";
    // No error counter is needed here: unlike the Filecoin lookup, these two return the empty text
    // for a foreign keyring without logging.
    EXPECT_EQ(GetNetworkForBitcoinKeyring(keyring), bitcoin);
    EXPECT_EQ(GetNetworkForZCashKeyring(keyring), zcash);
    // Every network named here is served by the keyring it came from.
    if (*bitcoin) {
      EXPECT_TRUE(IsBitcoinNetwork(bitcoin));
      EXPECT_EQ(GetSupportedKeyringsForNetwork(CoinType::kBtc, bitcoin),
                std::vector<KeyringId>{keyring});
    }
    if (*zcash) {
      EXPECT_TRUE(IsZCashNetwork(zcash));
      EXPECT_EQ(GetSupportedKeyringsForNetwork(CoinType::kZec, zcash),
                std::vector<KeyringId>{keyring});
    }
  }
}

TEST(WalletIdentifiersTest, NetworkOfBitcoinAccount) {
  // The index plays no part in the answer; 3 and 0 are arbitrary, and the keyring alone picks main
  // or test.
  EXPECT_EQ(GetNetworkForBitcoinAccount(*MakeIndexBasedAccountId(
                CoinType::kBtc, KeyringId::kBitcoin84, AccountKind::kDerived, 3)),
            "bitcoin_mainnet");
  EXPECT_EQ(GetNetworkForBitcoinAccount(*MakeIndexBasedAccountId(
                CoinType::kBtc, KeyringId::kBitcoin84Testnet,
                AccountKind::kDerived, 0)),
            "bitcoin_testnet");
  // Accounts the Bitcoin services never hand in get no network.
  EXPECT_EQ(GetNetworkForBitcoinAccount(*MakeIndexBasedAccountId(
                CoinType::kBtc, KeyringId::kBitcoin84, AccountKind::kHardware, 0)),
            "");
  // This account and the Ethereum one below fail on the coin. The hardware account above has the
  // right coin and keyring, so it is the case that proves the check on the kind.
  EXPECT_EQ(GetNetworkForBitcoinAccount(*MakeIndexBasedAccountId(
                CoinType::kZec, KeyringId::kZCashMainnet, AccountKind::kDerived, 0)),
            "");
  EXPECT_EQ(GetNetworkForBitcoinAccount(*MakeAccountId(
                CoinType::kEth, KeyringId::kDefault, AccountKind::kDerived,
                "0xAbC1")),
            "");
}

TEST(WalletIdentifiersTest, AddressBasedAccountIds) {
  // The keys are written out in full instead of being built from the enums, so renumbering an enum
  // fails here. In "60_0_1_0xAbC1", 60 is the coin, 0 the default keyring, 1 an imported account,
  // and the rest is the address. An empty address leaves the final underscore in place, as in
  // "60_0_0_".
  struct Case {
    CoinType coin;
    KeyringId keyring;
    AccountKind kind;
    const char* address;
    const char* unique_key;
  } const cases[] = {
      {CoinType::kEth, KeyringId::kDefault, AccountKind::kImported, "0xAbC1",
       "60_0_1_0xAbC1"},
      {CoinType::kEth, KeyringId::kDefault, AccountKind::kHardware, "0xabc1",
       "60_0_2_0xabc1"},
      {CoinType::kSol, KeyringId::kSolana, AccountKind::kDerived,
       "BrG44HdsEhzapvs8bEqzvkq4egwevS3fRE6ze2ENo6S8",
       "501_1_0_BrG44HdsEhzapvs8bEqzvkq4egwevS3fRE6ze2ENo6S8"},
      {CoinType::kFil, KeyringId::kFilecoinTestnet, AccountKind::kImported,
       "t1abc", "461_3_1_t1abc"},
      {CoinType::kEth, KeyringId::kDefault, AccountKind::kDerived, "",
       "60_0_0_"},
      // Text with the separator in it is kept as it is.
      {CoinType::kFil, KeyringId::kFilecoin, AccountKind::kDerived, "f1_x",
       "461_2_0_f1_x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unique_key);
    auto id = MakeAccountId(c.coin, c.keyring, c.kind, c.address);
    ASSERT_TRUE(id);
    EXPECT_EQ(id->coin, c.coin);
    EXPECT_EQ(id->keyring_id, c.keyring);
    EXPECT_EQ(id->kind, c.kind);
    EXPECT_EQ(id->address, c.address);
    // Always 0 for an account named by its address, and not part of the key, so it must not be
    // used to tell such accounts apart.
    EXPECT_EQ(id->account_index, 0u);
    EXPECT_EQ(id->unique_key, c.unique_key);
  }
}

TEST(WalletIdentifiersTest, IndexBasedAccountIds) {
  // In "0_5_0_12", 0 is Bitcoin, 5 its test keyring, 0 a derived account and 12 the index. The two
  // large indexes guard against a signed conversion: 0x80000000 has to read 2147483648, where a
  // signed 32-bit value would come out negative.
  struct Case {
    CoinType coin;
    KeyringId keyring;
    AccountKind kind;
    uint32_t index;
    const char* unique_key;
  } const cases[] = {
      {CoinType::kBtc, KeyringId::kBitcoin84Testnet, AccountKind::kDerived, 12,
       "0_5_0_12"},
      {CoinType::kZec, KeyringId::kZCashMainnet, AccountKind::kDerived, 0,
       "133_6_0_0"},
      {CoinType::kBtc, KeyringId::kBitcoin84, AccountKind::kHardware, 7,
       "0_4_2_7"},
      // The index is written unsigned, all 32 bits of it.
      {CoinType::kBtc, KeyringId::kBitcoin84, AccountKind::kDerived,
       0xffffffffu, "0_4_0_4294967295"},
      {CoinType::kZec, KeyringId::kZCashTestnet, AccountKind::kDerived,
       0x80000000u, "133_7_0_2147483648"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unique_key);
    auto id = MakeIndexBasedAccountId(c.coin, c.keyring, c.kind, c.index);
    ASSERT_TRUE(id);
    EXPECT_EQ(id->coin, c.coin);
    EXPECT_EQ(id->keyring_id, c.keyring);
    EXPECT_EQ(id->kind, c.kind);
    // The address stays empty because the index identifies the account, so code that handles these
    // ids has to go by the index or the key.
    EXPECT_EQ(id->address, "");
    EXPECT_EQ(id->account_index, c.index);
    EXPECT_EQ(id->unique_key, c.unique_key);
  }
  // Two accounts of one keyring differ by their keys only where they differ.
  EXPECT_NE(MakeIndexBasedAccountId(CoinType::kBtc, KeyringId::kBitcoin84,
                                    AccountKind::kDerived, 1)
                ->unique_key,
            MakeIndexBasedAccountId(CoinType::kBtc, KeyringId::kBitcoin84,
                                    AccountKind::kDerived, 11)
                ->unique_key);
}

}  // namespace
}  // namespace talvex_wallet
