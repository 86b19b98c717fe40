/*
 * Registers the opt-in page's texts, images and script with the profile and carries out what the
 * page asks for. While the feature is on, the controller's constructor also offers a factory
 * interface: the page's request arrives in BindFactory, its next call in CreatePageHandler builds
 * the handler, and from then on the page talks to that handler directly. The controller holds one
 * factory pipe and one handler at a time, so a new request drops the earlier one. The handler
 * reaches the bubble through a weak pointer and the list through the browser process's ad-block
 * service.
 */
#include "browser/ui/webui/shields/cookie_list_opt_in_ui.h"

#include <memory>
#include <string>
#include <utility>

#include "base/feature_list.h"
#include "base/functional/bind.h"
#include "base/metrics/histogram_functions.h"
#include "browser/resources/shields/cookie_list_opt_in_resources.h"
#include "browser/resources/shields/shields_resource_ids.h"
#include "browser/ui/webui/zelko_webui_data_source.h"
#include "browser/zelko_browser_process.h"
#include "components/talvex_shields/browser/ad_block_component_service_manager.h"
#include "components/talvex_shields/browser/ad_block_service.h"
#include "components/talvex_shields/browser/features.h"
#include "content/public/browser/url_data_source.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_data_source.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/webui/favicon_source.h"

namespace {

// Samples 0 to 3: eligible, shown, and the page's two answers.
constexpr int kPromptExclusiveMax = 4;

// Pairs the key a text is stored under with its message id. The controller's constructor walks the
// whole table, so a new text needs just a new row here.
constexpr struct {
  const char* key;
  int message_id;
} kStrings[] = {
    {"cookieListTitle", talvex_shields_resources::IDS_ZELKO_SHIELDS_COOKIE_LIST_TITLE},
    {"cookieListHeader", talvex_shields_resources::IDS_ZELKO_SHIELDS_COOKIE_LIST_HEADER},
    {"cookieListText", talvex_shields_resources::IDS_ZELKO_SHIELDS_COOKIE_LIST_TEXT},
    {"cookieListButtonText", talvex_shields_resources::IDS_ZELKO_SHIELDS_COOKIE_LIST_BUTTON_TEXT},
    {"cookieListNoThanks", talvex_shields_resources::IDS_ZELKO_SHIELDS_COOKIE_LIST_NO_THANKS},
};

}  // namespace

CookieListOptInPageHandlerImpl::CookieListOptInPageHandlerImpl(
    mojo::PendingReceiver<zelko_shields::mojom::CookieListOptInPageHandler> receiver,
    base::WeakPtr<TopRedozeWebUIController::Embedder> embedder, Profile* profile)
    : receiver_(this, std::move(receiver)), embedder_(std::move(embedder)), profile_(profile) {}

CookieListOptInPageHandlerImpl::~CookieListOptInPageHandlerImpl() = default;

void CookieListOptInPageHandlerImpl::ShowBubble() {
  // Sample 1 is recorded before the embedder is looked at, so it counts the page's request even
  // when no bubble is left to show. With an exclusive maximum of 4, the samples 1, 2 and 3 sent by
  // this class each get a bucket of their own.
  base::UmaHistogramExactLinear(kHistogram, 1, kPromptExclusiveMax);
  if (embedder_) {
    embedder_->ShowUI();
  }
}

void CookieListOptInPageHandlerImpl::CloseBubble() {
  if (embedder_) {
    embedder_->CloseUI();
  }
}

void CookieListOptInPageHandlerImpl::EnableCookieList() {
  // The process object, its service and the service's manager may each be null; the request then
  // ends without effect and without telling the page. The list is switched on through the
  // process-wide service, not through the profile.
  talvex_shields::AdBlockService* service =
      g_zelko_browser_process ? g_zelko_browser_process->GetAdBlockService() : nullptr;
  if (service && service->component_service_manager()) {
    service->component_service_manager()->EnableFilterList(talvex_shields::kCookieListUuid, true);
  }
}

void CookieListOptInPageHandlerImpl::RecordPromptBucket2() {
  base::UmaHistogramExactLinear(kHistogram, 2, kPromptExclusiveMax);
}

void CookieListOptInPageHandlerImpl::RecordPromptBucket3() {
  base::UmaHistogramExactLinear(kHistogram, 3, kPromptExclusiveMax);
}

CookieListOptInWebUI::CookieListOptInWebUI(content::WebUI* web_ui)
    : TopRedozeWebUIController(web_ui, /*enable_page_messages=*/true) {
  Profile* profile =
      Profile::FromBrowserContext(web_ui->GetWebContents()->GetBrowserContext());
  content::WebUIDataSource* source = content::WebUIDataSource::CreateAndAdd(profile, kHost);
  // The source is already registered at this point, so these calls fill it in place; the pointer
  // is borrowed and must not be deleted here.
  for (const auto& string : kStrings) {
    source->AddLocalizedString(string.key, string.message_id);
  }
  for (const auto& image : talvex_shields_resources::kCookieListOptInImages) {
    source->AddResourcePath(image.path, image.resource_id);
  }
  const talvex_webui::WebUIPageResource resources[] = {
      {talvex_shields_resources::kCookieListOptInScriptPath,
       talvex_shields_resources::CookieListOptInScript()},
      {talvex_shields_resources::kCookieListOptInScriptLicensePath,
       talvex_shields_resources::CookieListOptInScriptLicense()},
  };
  talvex_webui::SetupZelkoWebUIDataSource(source, kHost, resources,
                                          talvex_shields_resources::CookieListOptInHtml());
  content::URLDataSource::Add(
      profile, std::make_unique<FaviconSource>(profile, FaviconSource::UrlFormat::kFavicon2));
  // The page reaches its handlers only while the offer exists at all.
  if (base::FeatureList::IsEnabled(zelko_shields::features::kZelkoAdblockCookieListOptIn)) {
    // The binder holds a weak pointer because it is a repeating callback that may be asked for
    // again: once the controller is gone, a late request is dropped instead of reaching a dead
    // object.
    web_ui->interfaces().AddInterface<zelko_shields::mojom::CookieListOptInPageHandlerFactory>(
        base::BindRepeating(&CookieListOptInWebUI::BindFactory, weak_factory_.GetWeakPtr()));
  }
}

CookieListOptInWebUI::~CookieListOptInWebUI() {
  // The factory pipe closes first, so no CreatePageHandler call can arrive while the handler is
  // being taken down.
  factory_receiver_.reset();
  page_handler_.reset();
}

void CookieListOptInWebUI::BindFactory(
    mojo::PendingReceiver<zelko_shields::mojom::CookieListOptInPageHandlerFactory> receiver) {
  // A bound receiver can't be bound again, so the old pipe is closed first. An invalid request
  // therefore leaves the factory unbound.
  factory_receiver_.reset();
  if (receiver.is_valid()) {
    factory_receiver_.Bind(std::move(receiver));
  }
}

void CookieListOptInWebUI::CreatePageHandler(
    mojo::PendingReceiver<zelko_shields::mojom::CookieListOptInPageHandler> handler) {
  // Destroys the old handler, and with it its pipe, before the new one is built, so that two
  // handlers never exist side by side.
  page_handler_.reset();
  page_handler_ = std::make_unique<CookieListOptInPageHandlerImpl>(
      std::move(handler), embedder(),
      Profile::FromBrowserContext(web_ui()->GetWebContents()->GetBrowserContext()));
}
