/*
 * Serves the two pages that share the new tab host. CreateNewTabPageController chooses a
 * controller by the context, and the controller's constructor registers that page's document and
 * script. The regular page reaches its handler in two steps, BindInterface and then
 * CreatePageHandler, while the private page's request goes straight to BindPageHandler. The
 * handlers work on a preference service they do not own, and a new request for a handler replaces
 * the former one.
 */
#include "browser/ui/webui/new_tab_page/new_tab_page_ui.h"

#include <utility>

#include "base/functional/bind.h"
#include "browser/resources/new_tab_page/new_tab_page_resources.h"
#include "browser/shields/shields_tab_observer.h"
#include "browser/ui/webui/zelko_webui_data_source.h"
#include "components/prefs/pref_service.h"
#include "components/zelko_perf_predictor/browser/perf_predictor_tab_helper.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_data_source.h"
#include "redoze/browser/profiles/profile.h"

namespace talvex_new_tab {
namespace {

// A preference the profile does not declare reads as none.
uint64_t StatOf(PrefService* prefs, const char* path) {
  // A null service gives 0 too. The lookup comes first so that GetUint64 is called only for a
  // declared path.
  return prefs && prefs->FindPreference(path) ? prefs->GetUint64(path) : 0;
}

Profile* ProfileOf(content::WebUI* web_ui) {
  return Profile::FromBrowserContext(web_ui->GetWebContents()->GetBrowserContext());
}

// The page's own document and script, after what the host's tables hold.
void SetUpSource(Profile* profile, std::string script_path, std::string script,
                 std::string html) {
  // Both pages register under the same host name, so it is the profile given here that keeps the
  // private document apart from the regular one.
  content::WebUIDataSource* source = content::WebUIDataSource::CreateAndAdd(profile, kNewTabHost);
  const talvex_webui::WebUIPageResource resources[] = {{script_path, std::move(script)}};
  talvex_webui::SetupZelkoWebUIDataSource(source, kNewTabHost, resources, std::move(html));
}

}  // namespace

// The pipe is bound for the handler's lifetime: destroying the handler closes it. `prefs` may be
// null but otherwise must outlive the handler.
NewTabPageHandler::NewTabPageHandler(
    mojo::PendingReceiver<talvex_new_tab_page::mojom::PageHandler> receiver, PrefService* prefs)
    : receiver_(this, std::move(receiver)), prefs_(prefs) {}

NewTabPageHandler::~NewTabPageHandler() = default;

void NewTabPageHandler::GetStats(GetStatsCallback callback) {
  // Undeclared totals become 0, so the page gets a full answer and the reply is run on the one
  // path there is. The saving is sent in bytes, which leaves the wording to the page.
  auto stats = talvex_new_tab_page::mojom::Stats::New();
  stats->ads_blocked = StatOf(prefs_, kAdsBlockedStatPref);
  stats->https_upgrades = StatOf(prefs_, kHttpsUpgradesStatPref);
  stats->bandwidth_saved_bytes = StatOf(prefs_, zelko_perf_predictor::kBandwidthSavedBytesPref);
  std::move(callback).Run(std::move(stats));
}

NewTabPageUI::NewTabPageUI(content::WebUI* web_ui) : content::WebUIController(web_ui) {
  SetUpSource(ProfileOf(web_ui), talvex_new_tab_resources::kNewTabPageScriptPath,
              talvex_new_tab_resources::NewTabPageScript(),
              talvex_new_tab_resources::NewTabPageHtml());
}

NewTabPageUI::~NewTabPageUI() {
  factory_receiver_.reset();
  page_handler_.reset();
}

void NewTabPageUI::BindInterface(
    mojo::PendingReceiver<talvex_new_tab_page::mojom::PageHandlerFactory> receiver) {
  // A receiver must be unbound before it is bound again. With an invalid request the factory
  // simply stays closed; a handler made earlier is left alone.
  factory_receiver_.reset();
  if (receiver.is_valid()) {
    factory_receiver_.Bind(std::move(receiver));
  }
}

void NewTabPageUI::CreatePageHandler(
    mojo::PendingReceiver<talvex_new_tab_page::mojom::PageHandler> handler) {
  // The old handler's pipe closes before the new handler exists, so two are never bound at once.
  page_handler_.reset();
  page_handler_ =
      std::make_unique<NewTabPageHandler>(std::move(handler), ProfileOf(web_ui())->GetPrefs());
}

PrivateNewTabPageHandler::PrivateNewTabPageHandler(
    mojo::PendingReceiver<talvex_private_new_tab::mojom::PageHandler> receiver,
    PrefService* prefs)
    : receiver_(this, std::move(receiver)), prefs_(prefs) {}

PrivateNewTabPageHandler::~PrivateNewTabPageHandler() = default;

void PrivateNewTabPageHandler::GetDisclaimerDismissed(GetDisclaimerDismissedCallback callback) {
  // Without a service or a declared preference the answer is false, so the notice counts as not
  // dismissed.
  std::move(callback).Run(prefs_ && prefs_->FindPreference(kPrivateDisclaimerDismissedPref) &&
                          prefs_->GetBoolean(kPrivateDisclaimerDismissedPref));
}

void PrivateNewTabPageHandler::SetDisclaimerDismissed(bool dismissed) {
  // The same guard as in the getter, but here the choice is dropped without word to the page, as
  // the call has no reply.
  if (prefs_ && prefs_->FindPreference(kPrivateDisclaimerDismissedPref)) {
    prefs_->SetBoolean(kPrivateDisclaimerDismissedPref, dismissed);
  }
}

PrivateNewTabUI::PrivateNewTabUI(content::WebUI* web_ui) : content::WebUIController(web_ui) {
  SetUpSource(ProfileOf(web_ui), talvex_new_tab_resources::kPrivateNewTabScriptPath,
              talvex_new_tab_resources::PrivateNewTabScript(),
              talvex_new_tab_resources::PrivateNewTabHtml());
  // The binder holds a weak pointer, so a request that comes after this controller is gone does
  // nothing.
  web_ui->interfaces().AddInterface<talvex_private_new_tab::mojom::PageHandler>(
      base::BindRepeating(&PrivateNewTabUI::BindPageHandler, weak_factory_.GetWeakPtr()));
}

PrivateNewTabUI::~PrivateNewTabUI() = default;

void PrivateNewTabUI::BindPageHandler(
    mojo::PendingReceiver<talvex_private_new_tab::mojom::PageHandler> receiver) {
  // Dropped before the validity check, so an invalid request also ends the former handler.
  page_handler_.reset();
  if (!receiver.is_valid()) {
    return;
  }
  // The original profile keeps the answer: it outlives this window.
  Profile* original = ProfileOf(web_ui())->GetOriginalProfile();
  page_handler_ = std::make_unique<PrivateNewTabPageHandler>(
      std::move(receiver), original ? original->GetPrefs() : nullptr);
}

std::unique_ptr<content::WebUIController> CreateNewTabPageController(
    content::WebUI* web_ui, content::BrowserContext* context) {
  // A null context counts as regular.
  if (context && context->IsOffTheRecord()) {
    return std::make_unique<PrivateNewTabUI>(web_ui);
  }
  return std::make_unique<NewTabPageUI>(web_ui);
}

}  // namespace talvex_new_tab
