/*
 * Holds the fixed catalogue of metric names: one list per reporting cadence, plus one of names
 * whose answers are forgotten once sent. The cadence lists share no name, while each transient
 * name also stands in one of them, so being transient is a second property of a metric and not a
 * fourth cadence. The membership tests compare exact text, and the list functions hand out views
 * of the same arrays for callers that walk them. The typical and transient lists are searched by
 * bisection and checked for order at compile time; the other two are scanned.
 */
#include "components/p3a/metric_names.h"

#include <algorithm>
#include <array>

namespace p3a {
namespace {

constexpr std::array<std::string_view, 147> kTypicalMetrics = {
    "Zelko.Core.BookmarksCountOnProfileLoad.2",
    "Zelko.Core.CrashReportsEnabled",
    "Zelko.Core.DomainsLoaded",
    "Zelko.Core.IsDefault",
    "Zelko.Core.LastTimeIncognitoUsed",
    "Zelko.Core.NumberOfExtensions",
    "Zelko.Core.PagesLoaded",
    "Zelko.Core.TabCount",
    "Zelko.Core.TorEverUsed",
    "Zelko.Core.WeeklyUsage",
    "Zelko.Core.WindowCount.2",
    "Zelko.DizovUvizuv.Enabled",
    "Zelko.DizovUvizuv.ToggleCount",
    "Zelko.IPFS.DaemonRunTime",
    "Zelko.IPFS.DetectionPromptCount",
    "Zelko.IPFS.GatewaySetting",
    "Zelko.IPFS.IPFSCompanionInstalled",
    "Zelko.IPFS.LocalNodeRetention",
    "Zelko.Importer.ImporterSource.2",
    "Zelko.NTP.CustomizeUsageStatus",
    "Zelko.NTP.NewTabsCreated",
    "Zelko.NTP.SponsoredImagesEnabled",
    "Zelko.NTP.SponsoredNewTabsCreated",
    "Zelko.Omnibox.SearchCount",
    "Zelko.P2A.AdImpressionsPerSegment.architecture",
    "Zelko.P2A.AdImpressionsPerSegment.artsentertainment",
    "Zelko.P2A.AdImpressionsPerSegment.automotive",
    "Zelko.P2A.AdImpressionsPerSegment.business",
    "Zelko.P2A.AdImpressionsPerSegment.careers",
    "Zelko.P2A.AdImpressionsPerSegment.cellphones",
    "Zelko.P2A.AdImpressionsPerSegment.crypto",
    "Zelko.P2A.AdImpressionsPerSegment.education",
    "Zelko.P2A.AdImpressionsPerSegment.familyparenting",
    "Zelko.P2A.AdImpressionsPerSegment.fashion",
    "Zelko.P2A.AdImpressionsPerSegment.folklore",
    "Zelko.P2A.AdImpressionsPerSegment.fooddrink",
    "Zelko.P2A.AdImpressionsPerSegment.gaming",
    "Zelko.P2A.AdImpressionsPerSegment.healthfitness",
    "Zelko.P2A.AdImpressionsPerSegment.history",
    "Zelko.P2A.AdImpressionsPerSegment.hobbiesinterests",
    "Zelko.P2A.AdImpressionsPerSegment.home",
    "Zelko.P2A.AdImpressionsPerSegment.law",
    "Zelko.P2A.AdImpressionsPerSegment.military",
    "Zelko.P2A.AdImpressionsPerSegment.other",
    "Zelko.P2A.AdImpressionsPerSegment.personalfinance",
    "Zelko.P2A.AdImpressionsPerSegment.pets",
    "Zelko.P2A.AdImpressionsPerSegment.realestate",
    "Zelko.P2A.AdImpressionsPerSegment.science",
    "Zelko.P2A.AdImpressionsPerSegment.sports",
    "Zelko.P2A.AdImpressionsPerSegment.technologycomputing",
    "Zelko.P2A.AdImpressionsPerSegment.travel",
    "Zelko.P2A.AdImpressionsPerSegment.untargeted",
    "Zelko.P2A.AdImpressionsPerSegment.weather",
    "Zelko.P2A.AdOpportunitiesPerSegment.architecture",
    "Zelko.P2A.AdOpportunitiesPerSegment.artsentertainment",
    "Zelko.P2A.AdOpportunitiesPerSegment.automotive",
    "Zelko.P2A.AdOpportunitiesPerSegment.business",
    "Zelko.P2A.AdOpportunitiesPerSegment.careers",
    "Zelko.P2A.AdOpportunitiesPerSegment.cellphones",
    "Zelko.P2A.AdOpportunitiesPerSegment.crypto",
    "Zelko.P2A.AdOpportunitiesPerSegment.education",
    "Zelko.P2A.AdOpportunitiesPerSegment.familyparenting",
    "Zelko.P2A.AdOpportunitiesPerSegment.fashion",
    "Zelko.P2A.AdOpportunitiesPerSegment.folklore",
    "Zelko.P2A.AdOpportunitiesPerSegment.fooddrink",
    "Zelko.P2A.AdOpportunitiesPerSegment.gaming",
    "Zelko.P2A.AdOpportunitiesPerSegment.healthfitness",
    "Zelko.P2A.AdOpportunitiesPerSegment.history",
    "Zelko.P2A.AdOpportunitiesPerSegment.hobbiesinterests",
    "Zelko.P2A.AdOpportunitiesPerSegment.home",
    "Zelko.P2A.AdOpportunitiesPerSegment.law",
    "Zelko.P2A.AdOpportunitiesPerSegment.military",
    "Zelko.P2A.AdOpportunitiesPerSegment.other",
    "Zelko.P2A.AdOpportunitiesPerSegment.personalfinance",
    "Zelko.P2A.AdOpportunitiesPerSegment.pets",
    "Zelko.P2A.AdOpportunitiesPerSegment.realestate",
    "Zelko.P2A.AdOpportunitiesPerSegment.science",
    "Zelko.P2A.AdOpportunitiesPerSegment.sports",
    "Zelko.P2A.AdOpportunitiesPerSegment.technologycomputing",
    "Zelko.P2A.AdOpportunitiesPerSegment.travel",
    "Zelko.P2A.AdOpportunitiesPerSegment.untargeted",
    "Zelko.P2A.AdOpportunitiesPerSegment.weather",
    "Zelko.P2A.TotalAdImpressions",
    "Zelko.P2A.TotalAdOpportunities",
    "Zelko.P3A.SentAnswersCount",
    "Zelko.Playlist.FirstTimeOffset",
    "Zelko.Playlist.NewUserReturning",
    "Zelko.Playlist.UsageDaysInWeek",
    "Zelko.Rewards.AdsEnabledDuration",
    "Zelko.Rewards.AutoContributionsState.3",
    "Zelko.Rewards.EnabledSource",
    "Zelko.Rewards.InlineTipTrigger",
    "Zelko.Rewards.TipsState.2",
    "Zelko.Rewards.ToolbarButtonTrigger",
    "Zelko.Rewards.WalletBalance.3",
    "Zelko.Rewards.WalletState",
    "Zelko.Savings.BandwidthSavingsMB",
    "Zelko.Search.DefaultEngine.4",
    "Zelko.Search.Promo.Banner",
    "Zelko.Search.Promo.Button",
    "Zelko.Search.Promo.NewTabPage",
    "Zelko.Search.SwitchEngine",
    "Zelko.Search.WebDiscoveryEnabled",
    "Zelko.Shields.AdBlockSetting",
    "Zelko.Shields.CookieListEnabled",
    "Zelko.Shields.CookieListPrompt",
    "Zelko.Shields.DomainAdsSettingsAboveGlobal",
    "Zelko.Shields.DomainAdsSettingsBelowGlobal",
    "Zelko.Shields.DomainFingerprintSettingsAboveGlobal",
    "Zelko.Shields.DomainFingerprintSettingsBelowGlobal",
    "Zelko.Shields.FingerprintBlockSetting",
    "Zelko.Shields.UsageStatus",
    "Zelko.Sync.ProgressTokenEverReset",
    "Zelko.Sync.Status.2",
    "Zelko.Today.DirectFeedsTotal",
    "Zelko.Today.LastUsageTime",
    "Zelko.Today.NewUserReturning",
    "Zelko.Today.WeeklyAddedDirectFeedsCount",
    "Zelko.Today.WeeklyDisplayAdsViewedCount",
    "Zelko.Today.WeeklyMaxCardViewsCount",
    "Zelko.Today.WeeklyMaxCardVisitsCount",
    "Zelko.Today.WeeklySessionCount",
    "Zelko.Today.WeeklyTotalCardViews",
    "Zelko.Toolbar.FrequentMenuGroup",
    "Zelko.Toolbar.MenuDismissRate",
    "Zelko.Toolbar.MenuOpens",
    "Zelko.Uptime.BrowserOpenMinutes",
    "Zelko.VPN.DaysInMonthUsed",
    "Zelko.VPN.LastUsageTime",
    "Zelko.VPN.NewUserReturning",
    "Zelko.VerticalTabs.GroupTabs",
    "Zelko.VerticalTabs.OpenTabs",
    "Zelko.VerticalTabs.PinnedTabs",
    "Zelko.Wallet.ActiveEthAccounts",
    "Zelko.Wallet.ActiveFilAccounts",
    "Zelko.Wallet.ActiveSolAccounts",
    "Zelko.Wallet.EthProvider.4",
    "Zelko.Wallet.EthTransactionSent",
    "Zelko.Wallet.FilTransactionSent",
    "Zelko.Wallet.KeyringCreated",
    "Zelko.Wallet.LastUsageTime",
    "Zelko.Wallet.NewUserReturning",
    "Zelko.Wallet.OnboardingConversion.2",
    "Zelko.Wallet.SolProvider.2",
    "Zelko.Wallet.SolTransactionSent",
    "Zelko.Wallet.UsageWeekly",
    "Zelko.Welcome.InteractionStatus",
};

// This list is scanned, so lookup does not depend on its order. No order check guards the count
// either: one too high would still compile and leave an empty name at the end, which
// IsExpressMetric would then accept.
constexpr std::array<std::string_view, 5> kExpressMetrics = {
    "Zelko.Core.UsageDaily",
    "Zelko.Rewards.EnabledInstallationTime",
    "Zelko.Today.IsEnabled",
    "Zelko.Today.UsageDaily",
    "Zelko.Wallet.UsageDaily",
};

// Scanned like the express list, so its count needs the same care. Moving a name such as
// Zelko.Core.UsageMonthly to another cadence means deleting it here as well, or two of the
// membership tests would answer true for it.
constexpr std::array<std::string_view, 13> kSlowMetrics = {
    "Zelko.Accessibility.DisplayZoomEnabled",
    "Zelko.Core.DocumentsDirectorySizeMB",
    "Zelko.Core.ProfileCount",
    "Zelko.Core.UsageMonthly",
    "Zelko.General.BottomBarLocation",
    "Zelko.P3A.TestSlowMetric",
    "Zelko.Playlist.LastUsageTime",
    "Zelko.ReaderMode.NumberReaderModeActivated",
    "Zelko.Rewards.TipsSent",
    "Zelko.Sync.EnabledTypes",
    "Zelko.Sync.SyncedObjectsCount",
    "Zelko.Today.UsageMonthly",
    "Zelko.Wallet.UsageMonthly",
};

// Cuts across the cadences: Zelko.Wallet.UsageDaily is express, Zelko.Wallet.UsageWeekly typical
// and Zelko.Wallet.UsageMonthly slow. A name added here must also be in its cadence list, and
// nothing in this code checks that. For an answer its delegate calls transient,
// MetricLogStore::BeginNewPeriod drops the sent value instead of making it unsent again, so a
// period without a new value has nothing to send for it.
constexpr std::array<std::string_view, 16> kTransientMetrics = {
    "Zelko.Playlist.FirstTimeOffset",
    "Zelko.Playlist.UsageDaysInWeek",
    "Zelko.Rewards.EnabledInstallationTime",
    "Zelko.Rewards.EnabledSource",
    "Zelko.Rewards.InlineTipTrigger",
    "Zelko.Rewards.TipsSent",
    "Zelko.Rewards.ToolbarButtonTrigger",
    "Zelko.Today.IsEnabled",
    "Zelko.Today.UsageDaily",
    "Zelko.Today.UsageMonthly",
    "Zelko.VerticalTabs.GroupTabs",
    "Zelko.VerticalTabs.OpenTabs",
    "Zelko.VerticalTabs.PinnedTabs",
    "Zelko.Wallet.UsageDaily",
    "Zelko.Wallet.UsageMonthly",
    "Zelko.Wallet.UsageWeekly",
};

// Binary search needs strictly ascending lists.
template <size_t N>
constexpr bool IsStrictlySorted(const std::array<std::string_view, N>& names) {
  // Starts at 1 so that names[i - 1] exists; a list of one name, or none, counts as sorted.
  for (size_t i = 1; i < N; ++i) {
    // Equal neighbours fail this test too, so a name entered twice stops the build just as a
    // misplaced one does.
    if (!(names[i - 1] < names[i])) {
      return false;
    }
  }
  return true;
}
// Evaluated by the compiler, which turns a misplaced name into a build error; otherwise
// binary_search could miss listed names at run time without any sign.
static_assert(IsStrictlySorted(kTypicalMetrics));
static_assert(IsStrictlySorted(kTransientMetrics));

}  // namespace

// The span points into an array with static storage, so it stays valid for the whole run, and
// copying it copies no names.
std::span<const std::string_view> TypicalMetricNames() {
  return kTypicalMetrics;
}
std::span<const std::string_view> ExpressMetricNames() {
  return kExpressMetrics;
}
std::span<const std::string_view> SlowMetricNames() {
  return kSlowMetrics;
}
// Mixes names of all three cadences. Code that walks the whole catalogue should join only the
// three lists above, or these names would come up twice.
std::span<const std::string_view> TransientMetricNames() {
  return kTransientMetrics;
}

// The whole name must match, numeric suffix included: Zelko.Core.WindowCount.2 is found,
// Zelko.Core.WindowCount is not. Halving 147 names takes about eight comparisons.
bool IsTypicalMetric(std::string_view name) {
  return std::binary_search(kTypicalMetrics.begin(), kTypicalMetrics.end(), name);
}
// Compares with at most five names. A prefix such as Zelko.Today is not enough, and a name outside
// the list simply gives false.
bool IsExpressMetric(std::string_view name) {
  return std::find(kExpressMetrics.begin(), kExpressMetrics.end(), name) !=
         kExpressMetrics.end();
}
// At most thirteen comparisons. Zelko.P3A.TestSlowMetric is an ordinary entry here and gives true
// like the rest.
bool IsSlowMetric(std::string_view name) {
  return std::find(kSlowMetrics.begin(), kSlowMetrics.end(), name) != kSlowMetrics.end();
}
// Says nothing about cadence: for a name that gives true here, one of the three tests above still
// has to tell which list it belongs to.
bool IsTransientMetricName(std::string_view name) {
  return std::binary_search(kTransientMetrics.begin(), kTransientMetrics.end(), name);
}

}  // namespace p3a
