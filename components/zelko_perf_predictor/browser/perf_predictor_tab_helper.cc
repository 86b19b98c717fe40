/*
 * Gathers what a tab loads and blocks into a predictor and turns it into saved bytes when the page
 * ends. A commit resets the predictor, timings, loads and blocked URLs then feed it, and the next
 * main-frame navigation or the closing of the tab calls RecordPredictedSavings. That call reads
 * the prediction, resets the predictor and adds the result to the profile's total. The resets on
 * both sides keep one page's data from being counted for another.
 */
#include "components/zelko_perf_predictor/browser/perf_predictor_tab_helper.h"

#include "base/logging.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/pref_service.h"
#include "components/zelko_perf_predictor/browser/bandwidth_savings_predictor.h"
#include "components/zelko_perf_predictor/browser/bandwidth_savings_statistics.h"
#include "components/zelko_perf_predictor/browser/named_third_party_registry_factory.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/navigation_handle.h"
#include "redoze/browser/profiles/profile.h"

namespace zelko_perf_predictor {
namespace {

PrefService* PrefsOf(content::BrowserContext* context) {
  return context ? Profile::FromBrowserContext(context)->GetPrefs() : nullptr;
}

// Subframe and same-document navigations, such as a jump to a fragment, leave the page in place
// and so must not end its count.
bool IsMainFrameCrossDocument(content::NavigationHandle* handle) {
  return handle->IsInPrimaryMainFrame() && !handle->IsSameDocument();
}

}  // namespace

WEB_CONTENTS_USER_DATA_KEY_IMPL(PerfPredictorTabHelper);

PerfPredictorTabHelper::PerfPredictorTabHelper(content::WebContents* web_contents)
    : content::WebContentsObserver(web_contents),
      content::WebContentsUserData<PerfPredictorTabHelper>(*web_contents) {
  content::BrowserContext* context = web_contents->GetBrowserContext();
  // A private tab passes a null registry here, so the predictor has to work without one.
  predictor_ = std::make_unique<BandwidthSavingsPredictor>(
      NamedThirdPartyRegistryFactory::GetForBrowserContext(context));
  if (!context->IsOffTheRecord()) {
    statistics_ = std::make_unique<BandwidthSavingsStatistics>(PrefsOf(context));
  }
}

PerfPredictorTabHelper::~PerfPredictorTabHelper() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
}

// static
void PerfPredictorTabHelper::RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry) {
  registry->RegisterUint64Pref(kBandwidthSavedBytesPref, 0);
}

void PerfPredictorTabHelper::OnTimingUpdated(
    const page_load_metrics::mojom::PageLoadTiming& timing) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  predictor_->OnTimingUpdated(timing);
}

void PerfPredictorTabHelper::OnSubresourceBlocked(std::string_view url) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  predictor_->OnSubresourceBlocked(url);
}

void PerfPredictorTabHelper::DidStartNavigation(content::NavigationHandle* navigation_handle) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!IsMainFrameCrossDocument(navigation_handle)) {
    return;
  }
  // The id is positive once a page has committed, so the first navigation of a tab records
  // nothing.
  if (navigation_id_ > 0 && navigation_id_ != navigation_handle->GetNavigationId()) {
    RecordPredictedSavings();
  }
}

void PerfPredictorTabHelper::DidFinishNavigation(content::NavigationHandle* navigation_handle) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A navigation that ends without committing, such as a download, leaves the old page showing, so
  // its id stays.
  if (!IsMainFrameCrossDocument(navigation_handle) || !navigation_handle->HasCommitted()) {
    return;
  }
  // Drops what was counted between the start of this navigation and its commit, when the old page
  // had already been recorded.
  predictor_->Reset();
  navigation_id_ = navigation_handle->GetNavigationId();
}

void PerfPredictorTabHelper::ResourceLoadComplete(content::RenderFrameHost* frame,
                                                  const content::ResourceLoadInfo& info) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!frame) {
    return;
  }
  content::NavigationEntry* entry = web_contents()->GetController().GetLastCommittedEntry();
  GURL committed;
  if (entry) {
    // The virtual URL is the one shown to the user and is preferred when set. Before the first
    // commit there may be no entry, and the predictor then gets an empty URL.
    committed = entry->GetVirtualURL().is_empty() ? entry->GetURL() : entry->GetVirtualURL();
  }
  predictor_->OnResourceLoaded(committed, info);
}

void PerfPredictorTabHelper::WebContentsDestroyed() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Must happen here and not in the destructor: web_contents() is still set during this callback,
  // and without it RecordPredictedSavings returns at once.
  RecordPredictedSavings();
  VLOG(3) << "Web contents destroyed, savings recorded";
}

void PerfPredictorTabHelper::RecordPredictedSavings() {
  // 1.
  if (!web_contents()) {
    return;
  }
  // 2-4.
  const double prediction = predictor_->PredictSavedBytes();
  // Drops the fraction, so 1234.7 gives 1234 and 0.9 gives 0. The comparison is false for NaN and
  // negative values, which makes them 0 as well; converting NaN or -5 to an unsigned type would be
  // undefined.
  const uint64_t saving = prediction >= 1 ? static_cast<uint64_t>(prediction) : 0;
  // Comes before the early return below, so a page is used up even when it saved nothing, and a
  // second call cannot add it again.
  predictor_->Reset();
  VLOG(3) << "Saving computed bw saving = " << saving;
  // 5.
  content::BrowserContext* context = web_contents()->GetBrowserContext();
  if (saving == 0 || !context) {
    return;
  }
  // 6.
  if (PrefService* prefs = PrefsOf(context)) {
    // Adds to the stored total: 500 with a saving of 1234 becomes 1734. In a private tab these are
    // the prefs of the private profile.
    prefs->SetUint64(kBandwidthSavedBytesPref, prefs->GetUint64(kBandwidthSavedBytesPref) + saving);
  }
  // 7.
  if (statistics_) {
    statistics_->AddSavedBytes(saving);
  }
}

}  // namespace zelko_perf_predictor
