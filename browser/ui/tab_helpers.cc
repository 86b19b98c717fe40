/*
 * Attaches the per-tab helpers to a WebContents by walking one ordered table of steps. Each step
 * gets the tab and returns whether to go on, and the first kStop ends the walk. Steps that depend
 * on a feature or a service check it themselves and still return kGoOn, so a helper left out does
 * not hold back the later ones. TabHelperSteps() hands out the same table that
 * AttachZelkoTabHelpers() runs.
 */
#include "browser/ui/tab_helpers.h"

#include <iterator>

#include "base/feature_list.h"
#include "browser/ipfs/ipfs_service_factory.h"
#include "browser/ipfs/ipfs_tab_helper.h"
#include "browser/keyed_services/product_service_factory.h"
#include "browser/misc_metrics/page_metrics_tab_helper.h"
#include "browser/onboarding/onboarding_tab_helper.h"
#include "browser/renderer_host/page_request_tab_helpers.h"
#include "browser/request_otr/request_otr_tab_helper.h"
#include "browser/shields/shields_tab_observer.h"
#include "browser/shields/zelko_shields_tab_helper.h"
#include "browser/talvex_wallet/wallet_tab_helper.h"
#include "browser/ui/bookmark/zelko_bookmark_tab_helper.h"
#include "browser/ui/sidebar/one_shot_mirvel_panel_tab_helper.h"
#include "browser/ui/views/side_panel/mirvel_chat_side_panel.h"
#include "browser/zelko_browser_process.h"
#include "components/ephemeral_storage/ephemeral_storage_features.h"
#include "components/ephemeral_storage/ephemeral_storage_service.h"
#include "components/ephemeral_storage/ephemeral_storage_tab_helper.h"
#include "components/psst/browser/content/psst_tab_helper.h"
#include "components/request_otr/browser/request_otr_features.h"
#include "components/zelko_perf_predictor/browser/perf_predictor_tab_helper.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/browser_process.h"
#include "redoze/browser/ui/thumbnails/thumbnail_tab_helper.h"
#include "redoze/browser/ui/views/side_panel/side_panel_registry.h"

namespace zelko {

namespace {

using Next = TabHelperStep::Next;

// Gives a helper that needs nothing but the tab the function signature a table row holds, so such
// a helper needs no function of its own.
template <typename Helper>
Next Attach(content::WebContents* web_contents) {
  Helper::CreateForWebContents(web_contents);
  return Next::kGoOn;
}

Next AttachPsst(content::WebContents* web_contents) {
  // Without a browser process object the call is still made, with a null rule registry.
  psst::PsstTabHelper::MaybeCreateForWebContents(
      web_contents,
      g_zelko_browser_process ? g_zelko_browser_process->GetPsstRuleRegistry() : nullptr,
      psst::PsstTabHelper::kPsstWorldId);
  return Next::kGoOn;
}

// Only where the profile has an IPFS service.
Next AttachIpfs(content::WebContents* web_contents) {
  ipfs::IpfsTabHelper::MaybeCreateForWebContents(web_contents);
  return Next::kGoOn;
}

Next AttachOnboarding(content::WebContents* web_contents) {
  // local_state() is reached only through a non-null g_browser_process; otherwise null is passed
  // on.
  onboarding::OnboardingTabHelper::MaybeCreateForWebContents(
      web_contents, g_browser_process ? g_browser_process->local_state() : nullptr);
  return Next::kGoOn;
}

Next AttachMirvelPanel(content::WebContents* web_contents) {
  sidebar::OneShotMirvelPanelTabHelper::MaybeCreateForWebContents(web_contents);
  return Next::kGoOn;
}

Next AttachEphemeralStorage(content::WebContents* web_contents) {
  // A tab that already has the helper is left as it is, before the service is looked up.
  if (!base::FeatureList::IsEnabled(ephemeral_storage::features::kEphemeralStorage) ||
      ephemeral_storage::EphemeralStorageTabHelper::FromWebContents(web_contents)) {
    return Next::kGoOn;
  }
  // The lookup is by name and the cast is unchecked, so the string and the type here must change
  // together.
  auto* service = static_cast<ephemeral_storage::EphemeralStorageService*>(
      ProductServiceFactory::GetServiceForContext("EphemeralStorageService",
                                                  web_contents->GetBrowserContext()));
  // The helper's other arguments are read from the service, so a context without one gets no
  // helper.
  if (service) {
    ephemeral_storage::EphemeralStorageTabHelper::CreateForWebContents(
        web_contents, service, service->content_settings_map(), service->cookie_settings());
  }
  return Next::kGoOn;
}

// Private and Tor windows' pages are neither counted nor offered to go off
// the record.
Next StopOffTheRecord(content::WebContents* web_contents) {
  return web_contents->GetBrowserContext()->IsOffTheRecord() ? Next::kStop : Next::kGoOn;
}

Next AttachRequestOTR(content::WebContents* web_contents) {
  // Needs no profile check of its own: StopOffTheRecord() comes earlier in kSteps, so the walk
  // gets here only for regular profiles.
  if (base::FeatureList::IsEnabled(request_otr::features::kZelkoRequestOTRTab)) {
    request_otr::RequestOTRTabHelper::CreateForWebContents(web_contents);
  }
  return Next::kGoOn;
}

// The platform's helpers make the tab's side-panel registry; a tab
// attached without them gets it here.
Next AttachSidePanelRegistry(content::WebContents* web_contents) {
  SidePanelRegistry::GetOrCreateContextualRegistry(web_contents);
  return Next::kGoOn;
}

// The assistant's panel is the tab's own, about its page.
Next AttachMirvelChatEntry(content::WebContents* web_contents) {
  RegisterMirvelChatEntryForTab(web_contents);
  return Next::kGoOn;
}

// The order is part of the behaviour. The registry row comes before the chat entry, so the tab has
// its registry when the entry is registered. An off-the-record tab runs the first 15 rows, the
// last of them being the stop, and misses the page counter and the request helper. A helper meant
// for every tab therefore goes above the stop row, and one for regular profiles only goes below
// it.
constexpr TabHelperStep kSteps[] = {
    {"side panel registry", &AttachSidePanelRegistry},
    {"mirvel chat entry", &AttachMirvelChatEntry},
    {"shields observer", &Attach<ShieldsTabObserver>},
    {"bookmark", &Attach<ZelkoBookmarkTabHelper>},
    {"shields", &Attach<ZelkoShieldsTabHelper>},
    // The platform attaches it only for hover-card images; every tab here.
    {"thumbnail", &Attach<ThumbnailTabHelper>},
    {"geolocation", &Attach<GeolocationAccuracyTabHelper>},
    {"performance", &Attach<zelko_perf_predictor::PerfPredictorTabHelper>},
    {"psst", &AttachPsst},
    {"ipfs", &AttachIpfs},
    {"onboarding", &AttachOnboarding},
    {"mirvel panel", &AttachMirvelPanel},
    {"ephemeral storage", &AttachEphemeralStorage},
    {"wallet", &Attach<WalletTabHelper>},
    {"off the record ends here", &StopOffTheRecord},
    {"page counter", &Attach<misc_metrics::PageMetricsTabHelper>},
    {"request off the record", &AttachRequestOTR},
};

}  // namespace

// The span refers to kSteps itself, which has static storage, so it stays valid for the life of
// the program.
std::span<const TabHelperStep> TabHelperSteps() {
  return kSteps;
}

// `web_contents` must not be null: StopOffTheRecord() dereferences it.
void AttachZelkoTabHelpers(content::WebContents* web_contents) {
  for (const TabHelperStep& step : kSteps) {
    // Stopping only skips the remaining rows; helpers attached by earlier steps stay on the tab.
    if (step.attach(web_contents) == Next::kStop) {
      return;
    }
  }
}

}  // namespace zelko
