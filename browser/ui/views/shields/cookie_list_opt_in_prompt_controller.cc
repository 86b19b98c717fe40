/*
 * Offers the cookie list in a bubble, at most once while the shown mark in local state stays set.
 * Load ends and tab changes arrive at TabChangedAt, which either calls MaybeShow at once or
 * subscribes to the end of a session restore and lets that call it. MaybeShow checks again whether
 * the offer is due and possible before it sets the mark and opens the bubble. Each controller
 * belongs to its Browser's user data, but the mark is shared, so an offer in one window ends it
 * for the others.
 */
#include "browser/ui/views/shields/cookie_list_opt_in_prompt_controller.h"

#include <utility>

#include "base/feature_list.h"
#include "base/metrics/histogram_functions.h"
#include "browser/resources/shields/shields_resource_ids.h"
#include "browser/ui/views/frame/zelko_browser_view.h"
#include "components/l10n/common/locale_util.h"
#include "ui/base/resource/resource_bundle.h"
#include "browser/ui/views/shields/shields_panel_bubble.h"
#include "browser/ui/webui/shields/cookie_list_opt_in_ui.h"
#include "browser/zelko_browser_process.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_shields/browser/ad_block_component_service_manager.h"
#include "components/talvex_shields/browser/ad_block_service.h"
#include "components/talvex_shields/browser/features.h"
#include "components/talvex_shields/browser/filter_list_catalog_entry.h"
#include "components/talvex_shields/common/pref_names.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/browser_process.h"
#include "redoze/browser/first_run/first_run.h"
#include "redoze/browser/sessions/session_restore.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "redoze/browser/ui/views/location_bar/location_bar_view.h"
#include "redoze/browser/ui/views/toolbar/toolbar_view.h"

namespace {

// User data is keyed by this array's address, not by its text, so storing, finding and removing
// the controller must all use this one constant.
constexpr char kControllerKey[] = "CookieListOptInPromptController";
constexpr char kBubbleWebUIName[] = "CookieListOptInBubblePanel";
// The prompt histogram's samples run 0 to 3 (the page records 1 to 3).
constexpr int kPromptExclusiveMax = 4;

talvex_shields::AdBlockComponentServiceManager* ComponentLists() {
  talvex_shields::AdBlockService* service =
      g_zelko_browser_process ? g_zelko_browser_process->GetAdBlockService() : nullptr;
  return service ? service->component_service_manager() : nullptr;
}

// Null without a browser process. MaybeShow uses the result unchecked when it sets the mark,
// relying on ShouldShowCookieListOptIn() having just returned true, which needs a non-null local
// state.
PrefService* LocalState() {
  return g_browser_process ? g_browser_process->local_state() : nullptr;
}

}  // namespace

// Calling this has a side effect: a window that stays inactive through three loads adds three 0
// samples through MaybeShow, so that bucket counts checks, not users.
bool ShouldShowCookieListOptIn() {
  if (!base::FeatureList::IsEnabled(zelko_shields::features::kZelkoAdblockCookieListOptIn) ||
      first_run::IsFirstRun()) {
    return false;
  }
  PrefService* local_state = LocalState();
  if (!local_state || local_state->GetBoolean(talvex_shields::prefs::kAdBlockCookieListOptInShown)) {
    return false;
  }
  base::UmaHistogramExactLinear(CookieListOptInPageHandlerImpl::kHistogram, 0, kPromptExclusiveMax);
  talvex_shields::AdBlockComponentServiceManager* lists = ComponentLists();
  // A missing manager counts as not due, and MaybeShow then removes the controller instead of
  // trying again.
  return lists && !lists->IsFilterListEnabled(talvex_shields::kCookieListUuid);
}

// static
CookieListOptInPromptController* CookieListOptInPromptController::FromBrowser(Browser* browser) {
  return browser ? static_cast<CookieListOptInPromptController*>(
                       browser->GetUserData(kControllerKey))
                 : nullptr;
}

// static
CookieListOptInPromptController* CookieListOptInPromptController::CreateForBrowser(
    Browser* browser) {
  // Storing a second controller under the key would destroy the first one along with its bubble.
  if (CookieListOptInPromptController* existing = FromBrowser(browser)) {
    return existing;
  }
  // The constructor is private, so std::make_unique cannot be used here.
  std::unique_ptr<CookieListOptInPromptController> controller(
      new CookieListOptInPromptController(browser));
  CookieListOptInPromptController* raw = controller.get();
  browser->SetUserData(kControllerKey, std::move(controller));
  return raw;
}

// A tab that has already finished loading triggers nothing here; the offer waits for its next load
// or full change.
CookieListOptInPromptController::CookieListOptInPromptController(Browser* browser)
    : browser_(browser) {
  tab_strip_observation_.Observe(browser_->tab_strip_model());
  Observe(browser_->tab_strip_model()->GetActiveWebContents());
}

CookieListOptInPromptController::~CookieListOptInPromptController() {
  // The restore's callback goes first, then the bubble (closing it if it
  // still shows), then the observations.
  session_restored_subscription_ = {};
  bubble_manager_.reset();
  Observe(nullptr);
}

// Also called by DidStopLoading, so both routes pass the same checks. With tab 0 active, a change
// at index 2 is ignored.
void CookieListOptInPromptController::TabChangedAt(content::WebContents* contents, int index,
                                                   TabChangeType change_type) {
  // 1.-2. Only a full change of the active tab, once it has loaded, and
  // not while already waiting for the restore.
  if (change_type != TabChangeType::kAll ||
      index != browser_->tab_strip_model()->active_index() || !contents ||
      contents->IsLoading() || session_restored_subscription_) {
    return;
  }
  // 3. While the profile's tabs are being restored, the offer waits for the
  // end of the restore.
  if (SessionRestore::IsRestoring(browser_->profile())) {
    session_restored_subscription_ = SessionRestore::RegisterOnSessionRestoredCallback(
        base::BindRepeating(
            [](base::WeakPtr<Browser> browser, Profile*, int) {
              // The controller is looked up again through the weak browser pointer, so a closed
              // window or a controller removed meanwhile makes this do nothing.
              if (CookieListOptInPromptController* controller = FromBrowser(browser.get())) {
                // May destroy the controller.
                controller->MaybeShow();
              }
            },
            browser_->AsWeakPtr()));
    return;
  }
  MaybeShow();
}

void CookieListOptInPromptController::OnTabStripModelChanged(
    TabStripModel* tab_strip_model, const TabStripModelChange& change,
    const TabStripSelectionChange& selection) {
  // Keeps the load observer on the active tab; with no new active tab, new_contents is null and
  // nothing is watched.
  if (selection.active_tab_changed()) {
    Observe(selection.new_contents);
  }
}

void CookieListOptInPromptController::DidStopLoading() {
  TabStripModel* tabs = browser_->tab_strip_model();
  if (web_contents() && web_contents() == tabs->GetActiveWebContents()) {
    // May destroy this object.
    TabChangedAt(web_contents(), tabs->active_index(), TabChangeType::kAll);
  }
}

// Clearing the subscription also lets TabChangedAt act again, since it returns early while one is
// held.
void CookieListOptInPromptController::MaybeShow() {
  // 1. No longer waiting.
  session_restored_subscription_ = {};
  // 2. Showing already.
  if (bubble_manager_ && bubble_manager_->bubble_widget()) {
    // This has to come before the due check: the open bubble has already set the mark, so that
    // check would fail and removing the controller would close the bubble.
    return;
  }
  // 3. No longer due (shown in another window, or the list switched on):
  // this controller has nothing more to do.
  if (!ShouldShowCookieListOptIn()) {
    // Destroys this object, so no member may be touched afterwards, here or in the callers.
    browser_->RemoveUserData(kControllerKey);
    return;
  }
  // 4. Only the active window offers it; a missing link tries again later.
  ZelkoBrowserView* view = browser_->window() ? ZelkoBrowserView::From(browser_->window()) : nullptr;
  if (!view || !view->frame() || !view->frame()->IsActive() || !view->toolbar() ||
      !view->toolbar()->location_bar()) {
    // The mark is still unset, so a later load can make the offer.
    return;
  }
  // 5. Nothing to offer before the catalogue names the list.
  talvex_shields::AdBlockComponentServiceManager* lists = ComponentLists();
  if (!lists || talvex_shields::FindAdBlockFilterListByUUID(lists->GetFilterListCatalog(),
                                                            talvex_shields::kCookieListUuid) ==
                    lists->GetFilterListCatalog().end()) {
    return;
  }
  // 6. Offered once per installation.
  LocalState()->SetBoolean(talvex_shields::prefs::kAdBlockCookieListOptInShown, true);
  // 7.-8.
  if (!bubble_manager_) {
    bubble_manager_ = std::make_unique<ShieldsPanelBubbleManager>(
        view->toolbar()->location_bar(), browser_->profile(),
        GURL(CookieListOptInWebUI::kPageUrl),
        ui::ResourceBundle::HasSharedInstance()
            ? zelko_l10n::GetLocalizedStringUTF16(
                  talvex_shields_resources::IDS_ZELKO_SHIELDS_COOKIE_LIST_TITLE)
            : std::u16string(),
        kBubbleWebUIName,
        gfx::Size(ShieldsPanelBubbleManager::kPanelWidth, ShieldsPanelBubbleManager::kPanelHeight));
  }
  // The controller stays to own the bubble, until a MaybeShow after the bubble has closed finds
  // the offer no longer due.
  bubble_manager_->ShowBubble();
}
