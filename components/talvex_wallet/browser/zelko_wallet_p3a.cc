/*
 * Turns wallet events into histogram samples and keeps the dates, flags and steps they are worked
 * out from in preferences. The constructor moves earlier values into local state, subscribes to
 * keyring and transaction events, starts the daily timer and sends a first report. After that,
 * samples come from the timer, from observed events and preference changes, and from direct calls.
 * An unlock writes its usage day before the values derived from it are computed, so a report sees
 * the state it has just updated. Without a usable local state the constructor stops before any of
 * this.
 */
#include "components/talvex_wallet/browser/zelko_wallet_p3a.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "base/command_line.h"
#include "base/logging.h"
#include "base/metrics/histogram_functions.h"
#include "base/strings/string_number_conversions.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/scoped_user_pref_update.h"
#include "components/talvex_wallet/browser/keyring_service.h"
#include "components/talvex_wallet/browser/tx_service.h"
#include "components/talvex_wallet/browser/wallet_prefs.h"
#include "components/talvex_wallet/common/pref_names.h"

namespace talvex_wallet {

namespace mojom = zelko_wallet::mojom;

namespace {

// The first three names are used in local state and in the profile alike.
// MigrateUsageStatsToLocalState copies by name, so renaming one would lose its stored value.
constexpr char kFirstUsageDay[] = "zelko.wallet.p3a_first_unlock_time";
constexpr char kLastUsageDay[] = "zelko.wallet.p3a_last_unlock_time";
constexpr char kUsedSecondDay[] = "zelko.wallet.p3a_used_second_day";
constexpr char kNewUserBalanceReported[] = "zelko.wallet.p3a_new_user_balance_reported";
constexpr char kLastOnboardingStep[] = "zelko.wallet.p3a_last_onboarding_step";
constexpr char kNftGalleryUsed[] = "zelko.wallet.wallet_p3a_nft_gallery_used";
constexpr char kFirstReportTime[] = "zelko.wallet.wallet_p3a_first_report_time";
constexpr char kLastReportTime[] = "zelko.wallet.wallet_p3a_last_report_time";
constexpr char kWeeklyStorage[] = "zelko.wallet.wallet_p3a_weekly_storage";

// Further onboarding steps restart this wait, so it measures the quiet time after the latest step,
// not the time since the first.
constexpr base::TimeDelta kOnboardingDelay = base::Seconds(120);
constexpr base::TimeDelta kDailyReportInterval = base::Hours(24);

// The histogram word of a coin; none for a coin the statistics do not know.
const char* CoinWord(mojom::CoinType coin) {
  switch (coin) {
    case mojom::CoinType::kBtc:
      return "Btc";
    case mojom::CoinType::kEth:
      return "Eth";
    case mojom::CoinType::kZec:
      return "Zec";
    case mojom::CoinType::kFil:
      return "Fil";
    case mojom::CoinType::kSol:
      return "Sol";
  }
  // A value outside the listed coins ends here, so callers have to test for null before they build
  // a histogram name.
  return nullptr;
}

// Truncated toward zero.
int WholeDays(base::TimeDelta delta) {
  // 36 hours give 1 and minus 12 hours give 0, so two moments less than a day apart count as zero
  // days in either direction.
  return static_cast<int>(delta.InMicroseconds() / base::Days(1).InMicroseconds());
}

// The coin is part of the key because chain ids repeat between coins: "0x539" is listed for
// Ethereum, Solana and Filecoin. The text is compared exactly, letter case included.
bool IsTestChain(mojom::CoinType coin, const std::string& chain_id) {
  // Built on first use and kept until the process ends, so no destructor runs at exit.
  static const std::set<std::pair<mojom::CoinType, std::string>>* const test_chains =
      new std::set<std::pair<mojom::CoinType, std::string>>{
          {mojom::CoinType::kEth, "0x5"},       {mojom::CoinType::kEth, "0xaa36a7"},
          {mojom::CoinType::kEth, "0x539"},     {mojom::CoinType::kEth, "0x4cb2f"},
          {mojom::CoinType::kBtc, "bitcoin_testnet"}, {mojom::CoinType::kZec, "zcash_testnet"},
          {mojom::CoinType::kSol, "0x66"},      {mojom::CoinType::kSol, "0x67"},
          {mojom::CoinType::kSol, "0x539"},     {mojom::CoinType::kFil, "0x539"},
          {mojom::CoinType::kFil, "t"}};
  return test_chains->contains({coin, chain_id});
}

// The first of the bounds not below `count`; past the last, one more.
int Bucket(int count, std::initializer_list<int> bounds) {
  // The bounds have to rise for the first match to be the right one. With 0, 1, 2, 3, 7 a count of
  // 5 passes four bounds and gives 4, while 8 passes all five and gives 5, so a histogram needs
  // one value more than there are bounds.
  int index = 0;
  for (int bound : bounds) {
    if (count <= bound) {
      return index;
    }
    ++index;
  }
  return index;
}

}  // namespace

// Registering the first usage day also switches the class on, since the constructor looks for that
// key. The last unlock time is read from the same store but not registered here, so it has to be
// registered as well before an instance is made.
void RegisterZelkoWalletP3ALocalStatePrefs(PrefRegistrySimple* registry) {
  registry->RegisterTimePref(kFirstUsageDay, base::Time());
  registry->RegisterTimePref(kLastUsageDay, base::Time());
  registry->RegisterBooleanPref(kUsedSecondDay, false);
  registry->RegisterBooleanPref(kNewUserBalanceReported, false);
  registry->RegisterIntegerPref(kLastOnboardingStep, 0);
  registry->RegisterBooleanPref(kNftGalleryUsed, false);
}

// These keys are registered so that they can be found and cleared; their values are not read here.
void RegisterZelkoWalletP3ALocalStatePrefsForMigration(PrefRegistrySimple* registry) {
  registry->RegisterTimePref(kLastReportTime, base::Time());
  registry->RegisterTimePref(kFirstReportTime, base::Time());
  registry->RegisterListPref(kWeeklyStorage);
}

// MigrateUsageStatsToLocalState looks each profile key up before reading it, so a profile without
// this registration is left as it is.
void RegisterZelkoWalletP3AProfilePrefsForMigration(PrefRegistrySimple* registry) {
  registry->RegisterTimePref(kFirstUsageDay, base::Time());
  registry->RegisterTimePref(kLastUsageDay, base::Time());
  registry->RegisterBooleanPref(kUsedSecondDay, false);
  registry->RegisterTimePref(prefs::kZelkoWalletLastUnlockTime, base::Time());
  RegisterZelkoWalletP3ALocalStatePrefsForMigration(registry);
}

ZelkoWalletP3A::ZelkoWalletP3A(KeyringService* keyring_service,
                               TxService* tx_service,
                               PrefService* profile_prefs,
                               PrefService* local_state)
    : keyring_service_(keyring_service),
      tx_service_(tx_service),
      profile_prefs_(profile_prefs),
      // Statistics need their local-state keys; a store without them (a
      // process that registered none) records nothing.
      local_state_(local_state && local_state->FindPreference(kFirstUsageDay) ? local_state
                                                                              : nullptr) {
  if (!local_state_) {
    return;
  }
  // Has to run before the registrar below watches the last unlock time; otherwise moving an old
  // unlock time would be reported as a new unlock.
  MigrateUsageStatsToLocalState();
  RecordKeyringCreated();
  if (keyring_service_) {
    keyring_service_->AddObserver(keyring_observer_.BindNewPipeAndPassRemote());
  }
  if (tx_service_) {
    tx_service_->AddObserver(tx_observer_.BindNewPipeAndPassRemote());
  }
  // A repeating timer first fires after a full interval, so the report at start is the direct call
  // below. The timer is a member and stops with this object, which keeps the unretained pointer
  // from being used later.
  daily_timer_.Start(FROM_HERE, kDailyReportInterval,
                     base::BindRepeating(&ZelkoWalletP3A::OnDailyReport, base::Unretained(this)));
  OnDailyReport();
  local_state_registrar_.Init(local_state_);
  // The bound true makes a change of the stored unlock time count as an unlock.
  local_state_registrar_.Add(prefs::kZelkoWalletLastUnlockTime,
                             base::BindRepeating(&ZelkoWalletP3A::ReportUsage,
                                                 base::Unretained(this), true));
  profile_registrar_.Init(profile_prefs_);
  profile_registrar_.Add(kNftDiscoveryEnabled,
                         base::BindRepeating(&ZelkoWalletP3A::ReportNftDiscoverySetting,
                                             base::Unretained(this)));
  // A step can still be stored from a run that ended before the onboarding timer fired; it is
  // recorded now.
  RecordOnboardingConversion();
  ReportNftDiscoverySetting();
}

ZelkoWalletP3A::~ZelkoWalletP3A() = default;

void ZelkoWalletP3A::Bind(mojo::PendingReceiver<mojom::ZelkoWalletP3A> receiver) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  receivers_.Add(this, std::move(receiver));
}

void ZelkoWalletP3A::MigrateUsageStatsToLocalState() {
  // A value moves only while local state has none, so with several profiles the first one that has
  // it supplies it, and later profiles keep their copies. The write comes before the clearing, so
  // the value is not missing from both stores in between.
  for (const char* key : {prefs::kZelkoWalletLastUnlockTime, kFirstUsageDay, kLastUsageDay}) {
    if (local_state_->GetTime(key).is_null() && profile_prefs_->FindPreference(key) &&
        !profile_prefs_->GetTime(key).is_null()) {
      local_state_->SetTime(key, profile_prefs_->GetTime(key));
      profile_prefs_->ClearPref(key);
    }
  }
  for (const char* key : {kFirstReportTime, kLastReportTime, kWeeklyStorage}) {
    if (local_state_->FindPreference(key)) {
      local_state_->ClearPref(key);
    }
    if (profile_prefs_->FindPreference(key)) {
      profile_prefs_->ClearPref(key);
    }
  }
  // Only true is worth moving, since false is the registered default in both stores.
  if (profile_prefs_->FindPreference(kUsedSecondDay) && !local_state_->GetBoolean(kUsedSecondDay) &&
      profile_prefs_->GetBoolean(kUsedSecondDay)) {
    local_state_->SetBoolean(kUsedSecondDay, true);
    profile_prefs_->ClearPref(kUsedSecondDay);
  }
}

void ZelkoWalletP3A::RecordKeyringCreated() {
  // A missing keyring service is recorded as no wallet. The sample is taken at start and again
  // when a wallet is created, so one run can give both false and true.
  base::UmaHistogramBoolean("Zelko.Wallet.KeyringCreated",
                            keyring_service_ && keyring_service_->IsWalletCreatedSync());
}

void ZelkoWalletP3A::WalletCreated() {
  RecordKeyringCreated();
}

void ZelkoWalletP3A::OnDailyReport() {
  ReportUsage(false);
  for (mojom::CoinType coin : {mojom::CoinType::kEth, mojom::CoinType::kFil, mojom::CoinType::kSol,
                               mojom::CoinType::kBtc, mojom::CoinType::kZec}) {
    // Coins without a stored send time record nothing here, so it does no harm to ask for each of
    // them.
    ReportTransactionSent(coin, false);
  }
}

void ZelkoWalletP3A::ReportUsage(bool unlocked) {
  if (!local_state_) {
    return;
  }
  VLOG(1) << "Wallet P3A: starting report";
  const base::Time now = base::Time::Now();
  // Only an unlock writes today's usage day and the three usage samples; the daily report at most
  // fills in missing days. Either way this comes before the derived values: a first unlock gives
  // the returning value 2, where an unwritten first day would give 0.
  if (unlocked) {
    RecordUsageDay(now);
    VLOG(1) << "Wallet P3A: Recording usage";
    base::UmaHistogramBoolean("Zelko.Wallet.UsageMonthly", true);
    base::UmaHistogramBoolean("Zelko.Wallet.UsageWeekly", true);
    base::UmaHistogramBoolean("Zelko.Wallet.UsageDaily", true);
  } else {
    SeedUsageDaysFromLastUnlock(local_state_->GetTime(prefs::kZelkoWalletLastUnlockTime));
  }
  RecordNewUserReturning(now);
  RecordLastUsageTime(now);
  ReportNftDiscoverySetting();
}

void ZelkoWalletP3A::RecordUsageDay(base::Time now) {
  // Days are kept as local midnights, so an unlock at 23:00 and one at 01:00 the next morning are
  // a day apart, though only two hours lie between them.
  const base::Time day = now.LocalMidnight();
  local_state_->SetTime(kLastUsageDay, day);
  if (local_state_->GetTime(kFirstUsageDay).is_null()) {
    local_state_->SetTime(kFirstUsageDay, day);
  }
}

void ZelkoWalletP3A::SeedUsageDaysFromLastUnlock(base::Time last_unlock) {
  if (!local_state_->GetTime(kFirstUsageDay).is_null() || last_unlock.is_null()) {
    return;
  }
  // The real first day is unknown, so a date 90 days before the last unlock is used. That is
  // beyond the week checked in RecordNewUserReturning and RecordActiveWalletCount, so the user is
  // not taken for a new one.
  local_state_->SetTime(kFirstUsageDay, last_unlock - base::Days(90));
  local_state_->SetTime(kLastUsageDay, last_unlock);
}

void ZelkoWalletP3A::RecordNewUserReturning(base::Time now) {
  const base::Time first = local_state_->GetTime(kFirstUsageDay);
  // 0 means no use yet, 1 first use seven or more days ago, 2 use on the first day only, 3 use on
  // the day after it, 4 a later use without that day. With a first day on Monday, a last day of
  // Wednesday gives 4, or 3 if the flag remembers Tuesday.
  int value = 0;
  if (!first.is_null()) {
    const int since_first = WholeDays(now - first);
    const int first_to_last = WholeDays(local_state_->GetTime(kLastUsageDay) - first);
    if (since_first > 6) {
      value = 1;
    } else if (first_to_last == 0) {
      value = 2;
    } else if (first_to_last == 1 || local_state_->GetBoolean(kUsedSecondDay)) {
      value = 3;
      // The next unlock moves the last day on, so the second day has to be remembered while it can
      // still be seen.
      if (first_to_last == 1) {
        local_state_->SetBoolean(kUsedSecondDay, true);
      }
    } else {
      value = 4;
    }
  }
  base::UmaHistogramExactLinear("Zelko.Wallet.NewUserReturning", value, 5);
}

void ZelkoWalletP3A::RecordLastUsageTime(base::Time now) {
  const base::Time last = local_state_->GetTime(kLastUsageDay);
  if (last.is_null()) {
    return;
  }
  const int days = WholeDays(now - last);
  // Days 0 to 27 give 1 to 4 by week (27 / 7 + 1 is 4), days 28 to 59 give 5 and later ones 6. A
  // clock set back makes the days negative, which max turns into 0 and so into value 1.
  const int value = days < 28 ? std::max(days, 0) / 7 + 1 : (days < 60 ? 5 : 6);
  base::UmaHistogramExactLinear("Zelko.Wallet.LastUsageTime", value, 7);
}

void ZelkoWalletP3A::ReportNftDiscoverySetting() {
  // The setting is counted only after an unlock is on record, which keeps profiles without wallet
  // use on this device out of the histogram.
  if (!local_state_ || local_state_->GetTime(prefs::kZelkoWalletLastUnlockTime).is_null()) {
    return;
  }
  base::UmaHistogramBoolean("Zelko.Wallet.NFTDiscoveryEnabled",
                            profile_prefs_->GetBoolean(kNftDiscoveryEnabled));
}

void ZelkoWalletP3A::ReportTransactionSent(mojom::CoinType coin, bool new_send) {
  const char* word = CoinWord(coin);
  if (!word) {
    LOG(ERROR) << "Wallet P3A: transaction of an unknown coin";
    return;
  }
  const std::string histogram = std::string("Zelko.Wallet.") + word + "TransactionSent";
  // The key is the enum number of the coin, so renumbering CoinType would attach stored send times
  // to other coins.
  const std::string key = base::NumberToString(static_cast<int>(coin));
  if (!new_send) {
    std::optional<double> sent =
        profile_prefs_->GetDict(kLastTransactionSentTimeDict).FindDouble(key);
    // A coin without a send is left out rather than recorded as 0, because 0 stands for a send
    // seven or more days ago.
    if (!sent || *sent == 0) {
      return;
    }
    const bool recent = base::Time::Now() - base::Time::FromSecondsSinceUnixEpoch(*sent) <
                        base::Days(7);
    base::UmaHistogramExactLinear(histogram, recent ? 1 : 0, 2);
    return;
  }
  ScopedDictPrefUpdate(profile_prefs_, kLastTransactionSentTimeDict)
      ->Set(key, base::Time::Now().InSecondsFSinceUnixEpoch());
  base::UmaHistogramExactLinear(histogram, 1, 2);
}

void ZelkoWalletP3A::OnTransactionStatusChanged(mojom::TransactionInfoPtr tx_info) {
  if (!tx_info || tx_info->tx_status != mojom::TransactionStatus::kApproved ||
      !tx_info->tx_data_union) {
    return;
  }
  // Cases that can set counted also set the coin, so the return for an uncounted transaction comes
  // before any read of an unset coin.
  mojom::CoinType coin;
  bool counted = false;
  const mojom::TransactionType type = tx_info->tx_type;
  switch (tx_info->tx_data_union->which()) {
    case mojom::TxDataUnion::Tag::kEthTxData:
    case mojom::TxDataUnion::Tag::kEthTxData1559:
      coin = mojom::CoinType::kEth;
      counted = type == mojom::TransactionType::kEthSend ||
                type == mojom::TransactionType::kErc20Transfer;
      break;
    case mojom::TxDataUnion::Tag::kSolanaTxData:
      coin = mojom::CoinType::kSol;
      counted = type == mojom::TransactionType::kSolanaSystemTransfer ||
                type == mojom::TransactionType::kSolanaSplTokenTransfer ||
                type == mojom::TransactionType::kSolanaSplTokenTransferWithAccountCreation;
      break;
    case mojom::TxDataUnion::Tag::kFilTxData:
      coin = mojom::CoinType::kFil;
      counted = type == mojom::TransactionType::kOther;
      break;
    case mojom::TxDataUnion::Tag::kBtcTxData:
      coin = mojom::CoinType::kBtc;
      counted = type == mojom::TransactionType::kOther;
      break;
    case mojom::TxDataUnion::Tag::kZecTxData:
      coin = mojom::CoinType::kZec;
      counted = type == mojom::TransactionType::kOther;
      break;
  }
  if (!counted) {
    return;
  }
  // ForCurrentProcess needs an initialized command line, so that is asked first. Without one, test
  // networks are left out.
  const bool count_test_networks =
      base::CommandLine::InitializedForCurrentProcess() &&
      base::CommandLine::ForCurrentProcess()->HasSwitch(kP3ACountTestNetworksSwitch);
  if (!count_test_networks && IsTestChain(coin, tx_info->chain_id)) {
    return;
  }
  ReportTransactionSent(coin, true);
}

void ZelkoWalletP3A::ReportJSProvider(mojom::JSProviderType provider_type,
                                      mojom::CoinType coin_type,
                                      bool allow_provider_overwrite) {
  const char* histogram = coin_type == mojom::CoinType::kEth   ? "Zelko.Wallet.EthProvider.4"
                          : coin_type == mojom::CoinType::kSol ? "Zelko.Wallet.SolProvider.2"
                                                               : nullptr;
  if (!histogram || !keyring_service_) {
    // A page cannot make the browser count another coin's provider.
    LOG(ERROR) << "Wallet P3A: provider report of a coin without providers";
    return;
  }
  bool has_account = false;
  for (const auto& account : keyring_service_->GetAllAccountInfos()) {
    has_account |= account->account_id->coin == coin_type;
  }
  // With an account of the coin, no provider gives 1, the wallet's own gives 2 or 3 depending on
  // whether overwriting is allowed, and a foreign one gives 5 or 4. Without an account, a foreign
  // provider gives 4 and the other two give 0.
  int value = 0;
  switch (provider_type) {
    case mojom::JSProviderType::kNone:
      value = has_account ? 1 : 0;
      break;
    case mojom::JSProviderType::kThirdParty:
      value = has_account && allow_provider_overwrite ? 5 : 4;
      break;
    case mojom::JSProviderType::kNative:
      value = !has_account ? 0 : (allow_provider_overwrite ? 2 : 3);
      break;
  }
  base::UmaHistogramExactLinear(histogram, value, 6);
}

void ZelkoWalletP3A::ReportOnboardingAction(mojom::OnboardingAction action) {
  if (!local_state_) {
    return;
  }
  if (action == mojom::OnboardingAction::kCompleted) {
    // Finished onboarding leaves no sample: the stored step goes, and so does the timer that would
    // have recorded it.
    local_state_->ClearPref(kLastOnboardingStep);
    onboarding_timer_.Stop();
    return;
  }
  const PrefService::Preference* stored = local_state_->FindPreference(kLastOnboardingStep);
  // A stored 0 and an empty preference both read as 0, so the user setting tells them apart. Only
  // a higher step replaces the stored one: going back from 2 to 1 keeps 2.
  if (!stored->HasUserSetting() ||
      local_state_->GetInteger(kLastOnboardingStep) < static_cast<int>(action)) {
    local_state_->SetInteger(kLastOnboardingStep, static_cast<int>(action));
  }
  // The first step starts the wait and later ones restart it. A later step with no wait running is
  // recorded at once.
  if (action == mojom::OnboardingAction::kStep0 || onboarding_timer_.IsRunning()) {
    onboarding_timer_.Start(FROM_HERE, kOnboardingDelay,
                            base::BindOnce(&ZelkoWalletP3A::RecordOnboardingConversion,
                                           base::Unretained(this)));
    return;
  }
  RecordOnboardingConversion();
}

void ZelkoWalletP3A::RecordOnboardingConversion() {
  if (!local_state_->FindPreference(kLastOnboardingStep)->HasUserSetting()) {
    return;
  }
  const int step = local_state_->GetInteger(kLastOnboardingStep);
  // Clearing goes with recording, so a step is sent once, whichever caller gets here first.
  local_state_->ClearPref(kLastOnboardingStep);
  base::UmaHistogramExactLinear("Zelko.Wallet.OnboardingConversion.3", step, 6);
}

void ZelkoWalletP3A::RecordActiveWalletCount(int32_t count, mojom::CoinType coin_type) {
  const char* word = CoinWord(coin_type);
  if (!word || count < 0 || !local_state_) {
    LOG(ERROR) << "Wallet P3A: account report of an unknown coin or count";
    return;
  }
  const std::string key = base::NumberToString(static_cast<int>(coin_type));
  // A coin stays out of the histogram until it has had a count above 0 once; from then on 0 is
  // recorded too. Counts of 0, 0, 2, 0 give two samples, 2 and 0.
  if (!profile_prefs_->GetDict(kP3AActiveWallets).contains(key)) {
    if (count == 0) {
      return;
    }
    ScopedDictPrefUpdate(profile_prefs_, kP3AActiveWallets)->Set(key, true);
  }
  base::UmaHistogramExactLinear(std::string("Zelko.Wallet.Active") + word + "Accounts",
                                Bucket(count, {0, 1, 2, 3, 7}), 6);
  const base::Time first = local_state_->GetTime(kFirstUsageDay);
  // Needs a first usage day within the past week. The flag sits in local state, so the sample is
  // sent once and not once per coin or profile.
  if (count >= 1 && !first.is_null() && first >= base::Time::Now() - base::Days(7) &&
      !local_state_->GetBoolean(kNewUserBalanceReported)) {
    base::UmaHistogramBoolean("Zelko.Wallet.NewUserBalance", true);
    local_state_->SetBoolean(kNewUserBalanceReported, true);
  }
}

void ZelkoWalletP3A::RecordNFTGalleryView(int32_t nft_count) {
  if (!local_state_) {
    return;
  }
  if (!local_state_->GetBoolean(kNftGalleryUsed)) {
    local_state_->SetBoolean(kNftGalleryUsed, true);
    base::UmaHistogramBoolean("Zelko.Wallet.NFTNewUser", true);
  }
  // No NFT gives 0, 1 to 4 give 1, 5 to 20 give 2 and more give 3.
  base::UmaHistogramExactLinear("Zelko.Wallet.NFTCount", Bucket(nft_count, {0, 4, 20}), 4);
}

}  // namespace talvex_wallet
