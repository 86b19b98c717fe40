/*
 * Connects the content layer to safe browsing by building the throttles that check loads and
 * navigations, and by registering the interfaces that renderers and warning pages call. Each entry
 * point starts from a browser context, process id or frame and finds the profile's services from
 * it. Preferences are read and the URL-checker delegate is fetched up front, then packed into a
 * one-shot getter, so the checking thread never touches the profile. Missing services are
 * tolerated: a null one leads to a throttle without lookups, a closed pipe or a tab without an
 * observer.
 */
#include "browser/safe_browsing/safe_browsing_content_client_parts.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/task/single_thread_task_runner.h"
#include "browser/safe_browsing/enterprise_real_time_url_lookup_service.h"
#include "browser/safe_browsing/real_time_url_lookup_service.h"
#include "components/enterprise/connectors/connectors_service.h"
#include "browser/safe_browsing/safe_browsing_keyed_services.h"
#include "components/talvex_safe_browsing/content/browser/interstitial_commands_host.h"
#include "browser/safe_browsing/talvex_safe_browsing_service.h"
#include "browser/safe_browsing/url_checker_delegate_impl.h"
#include "components/talvex_safe_browsing/core/browser/ping_manager.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_lookup_mechanism_experimenter.h"
#include "browser/zelko_browser_process.h"
#include "components/prefs/pref_service.h"
#include "base/feature_list.h"
#include "components/talvex_safe_browsing/content/browser/renderer_safe_browsing_binder.h"
#include "components/talvex_safe_browsing/content/browser/safe_browsing_browser_throttle.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_features.h"
#include "content/public/browser/browser_thread.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/render_process_host.h"
#include "content/public/common/interface_registry.h"
#include "components/talvex_safe_browsing/content/browser/safe_browsing_navigation_observer.h"
#include "components/talvex_safe_browsing/content/browser/safe_browsing_navigation_throttle.h"
#include "content/public/browser/web_contents.h"
#include "components/talvex_safe_browsing/content/browser/ui_manager.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_prefs.h"
#include "content/public/browser/navigation_throttle.h"
#include "content/public/common/url_loader_throttle.h"
#include "redoze/browser/extensions/extension_registry.h"
#include "redoze/browser/extensions/extension_registry_factory.h"
#include "redoze/browser/profiles/profile.h"

namespace safe_browsing {

namespace tsb = talvex_safe_browsing;

namespace {

// The profile's URL-checker delegate, asked of the client now and handed
// over for the thread that checks: none while safe browsing is off (a
// damaged value reads as the default, on) and no enterprise check is asked
// for.
base::OnceCallback<scoped_refptr<tsb::UrlCheckerDelegate>()> DelegateGetterFor(
    const PrefService& prefs, bool enterprise_lookups,
    const UrlCheckerDelegateGetter& delegate_getter) {
  // Run here and not inside the returned callback, because the preferences belong to the calling
  // thread. The getter therefore carries a snapshot: a preference changed afterwards affects the
  // next getter, not this one.
  scoped_refptr<UrlCheckerDelegateImpl> delegate = delegate_getter.Run(
      tsb::GetBooleanPref(prefs, tsb::prefs::kSafeBrowsingEnabled), enterprise_lookups,
      tsb::GetSafeBrowsingAllowlistDomainsPref(prefs));
  // The bound reference keeps the delegate alive until the getter runs or is dropped. The lambda
  // only converts the pointer to the interface type, so a null delegate comes out as null.
  return base::BindOnce(
      [](scoped_refptr<UrlCheckerDelegateImpl> delegate)
          -> scoped_refptr<tsb::UrlCheckerDelegate> { return delegate; },
      std::move(delegate));
}

}  // namespace

// Null covers three cases: no browser process object, no service in it, and a service of another
// class, which the dynamic_cast turns into null. Callers need just one check.
TalvexSafeBrowsingService* GetTalvexSafeBrowsingService() {
  if (!g_zelko_browser_process) {
    return nullptr;
  }
  return dynamic_cast<TalvexSafeBrowsingService*>(
      g_zelko_browser_process->GetSafeBrowsingService());
}

// Returns an empty list without a profile and otherwise exactly one throttle. What that throttle
// can do depends on the delegate getter, the lookup service and the experiment gathered below.
std::vector<std::unique_ptr<content::URLLoaderThrottle>> CreateSafeBrowsingURLLoaderThrottles(
    content::BrowserContext* browser_context,
    const base::RepeatingCallback<content::WebContents*()>& wc_getter, int frame_tree_node_id,
    const UrlCheckerDelegateGetter& delegate_getter) {
  std::vector<std::unique_ptr<content::URLLoaderThrottle>> throttles;
  Profile* profile = Profile::FromBrowserContext(browser_context);
  if (!profile) {
    return throttles;
  }
  // Without the browser's service the throttle still comes, with no lookup
  // services and a delegate getter that yields none: it checks nothing.
  const bool has_service = GetTalvexSafeBrowsingService() != nullptr;
  PrefService* prefs = profile->GetPrefs();
  const bool enabled = tsb::GetBooleanPref(*prefs, tsb::prefs::kSafeBrowsingEnabled);
  // With safe browsing off it yields no delegate, and the throttle checks
  // nothing.
  // The organisation's lookups, where policy turns them on for an enrolled
  // browser, come before the consumer's.
  enterprise_connectors::ConnectorsService* connectors = GetConnectorsService(browser_context);
  // A missing connectors service counts as not enrolled. The result is used twice: it makes the
  // client supply a delegate even while safe browsing is off, and it picks the lookup service
  // below.
  const bool enterprise_lookups =
      RedozeEnterpriseRealTimeUrlLookupService::CanPerformEnterpriseFullURLLookup(
          prefs, connectors && connectors->GetDMTokenForRealTimeUrlCheck().has_value(),
          profile->IsOffTheRecord());
  tsb::SafeBrowsingBrowserThrottle::DelegateGetter getter =
      DelegateGetterFor(*prefs, enterprise_lookups, delegate_getter);
  // The profile's lookup service; the throttle asks it whether full-URL
  // lookups are allowed (asking here too would count the policy check twice).
  base::WeakPtr<tsb::RealTimeUrlLookupServiceInterface> url_lookup_service;
  tsb::RealTimeUrlLookupServiceBase* lookup_service = nullptr;
  // With the service present, enterprise lookups win whatever the user's setting: enabled=false
  // with enterprise_lookups=true still takes the enterprise service, enabled=true alone takes the
  // consumer one, and with both false the pointer stays null.
  if (has_service && enterprise_lookups) {
    lookup_service = GetEnterpriseRealTimeUrlLookupService(browser_context);
  } else if (has_service && enabled) {
    lookup_service = GetRealTimeUrlLookupService(browser_context);
  }
  // Handed on as a weak pointer, so a throttle that outlives the profile's service sees it gone
  // instead of holding a dangling pointer.
  if (lookup_service) {
    url_lookup_service = lookup_service->GetWeakPtr();
  }
  // The lookup-mechanism experiment, for enhanced protection only.
  tsb::SafeBrowsingBrowserThrottle::Experiment experiment;
  // The conditions short-circuit, so the hash service is requested only when all of them hold. The
  // enhanced preference alone is not enough: with safe browsing off it is ignored.
  tsb::HashRealTimeService* hash_service =
      has_service &&
              base::FeatureList::IsEnabled(tsb::kTalvexSafeBrowsingLookupMechanismExperiment) &&
              enabled &&
              tsb::GetBooleanPref(*prefs, tsb::prefs::kSafeBrowsingEnhanced)
          ? GetHashRealTimeService(browser_context)
          : nullptr;
  // The experiment is allowed only together with a hash service. A missing ping manager does not
  // cancel it; that member then just stays empty.
  if (hash_service) {
    experiment.allowed = true;
    experiment.hash_real_time_service = hash_service->GetWeakPtr();
    if (tsb::PingManager* ping_manager = GetPingManager(browser_context)) {
      experiment.ping_manager = ping_manager->GetWeakPtr();
    }
  }
  throttles.push_back(tsb::SafeBrowsingBrowserThrottle::Create(
      std::move(getter), wc_getter, frame_tree_node_id, std::move(url_lookup_service),
      std::move(experiment)));
  return throttles;
}

std::unique_ptr<content::NavigationThrottle> MaybeCreateSafeBrowsingNavigationThrottle(
    content::NavigationHandle* handle) {
  TalvexSafeBrowsingService* service = GetTalvexSafeBrowsingService();
  // The service's UI manager is wrapped explicitly so that both branches of the conditional share
  // a type. Without the service a null manager is passed on, and MaybeCreate decides what to
  // return.
  return tsb::SafeBrowsingNavigationThrottle::MaybeCreate(
      handle, service ? scoped_refptr<tsb::UIManager>(service->ui_manager()) : nullptr);
}

namespace {

// Runs for each interface request. The process is looked up by id at that moment, since it may
// have gone since registration; the lookup then gives null and the early return destroys the pipe
// handle.
void MaybeCreateTalvexSafeBrowsingForRenderer(
    int render_process_id, const UrlCheckerDelegateGetter& delegate_getter,
    mojo::ScopedMessagePipeHandle pipe) {
  content::RenderProcessHost* process = content::RenderProcessHost::FromID(render_process_id);
  Profile* profile = process ? Profile::FromBrowserContext(process->GetBrowserContext()) : nullptr;
  TalvexSafeBrowsingService* service = GetTalvexSafeBrowsingService();
  if (!profile || !service) {
    return;  // The renderer's pipe closes: it checks nothing.
  }
  // Enterprise lookups are passed as false, so a renderer's own checks follow the safe-browsing
  // preference alone. The delegate is fetched before any thread hop, as the profile must not be
  // used on the IO thread.
  base::OnceCallback<scoped_refptr<tsb::UrlCheckerDelegate>()> getter =
      DelegateGetterFor(*profile->GetPrefs(), /*enterprise_lookups=*/false, delegate_getter);
  // The closure owns both the getter and the pipe, so if the posted task is destroyed without
  // running, the pipe closes with it.
  base::OnceClosure bind =
      base::BindOnce(&tsb::BindRendererSafeBrowsingHost, render_process_id, std::move(getter),
                     std::move(pipe));
  // This feature decides which thread the host is bound on: with it on, binding happens at once in
  // this call, otherwise later on the IO thread.
  if (base::FeatureList::IsEnabled(tsb::kTalvexSafeBrowsingOnUIThread)) {
    std::move(bind).Run();
  } else {
    content::GetIOThreadTaskRunner()->PostTask(FROM_HERE, std::move(bind));
  }
}

}  // namespace

// A context without an extension registry gives false, so reports naming its extensions do not
// pass this check.
bool IsEnabledExtension(content::BrowserContext* context, const std::string& extension_id) {
  extensions::ExtensionRegistry* registry =
      extensions::ExtensionRegistryFactory::GetForBrowserContext(context);
  return registry && registry->IsEnabled(extension_id);
}

void RegisterSafeBrowsingInterfaceBinders(int render_process_id, content::InterfaceRegistry* map,
                                          UrlCheckerDelegateGetter delegate_getter) {
  // The binder keeps the process id and the delegate getter, not a profile or a delegate. Every
  // new connection thus reads the preferences again, and switching safe browsing off takes effect
  // for the next one.
  map->AddInterface(tsb::kSafeBrowsingInterfaceName,
                    base::BindRepeating(&MaybeCreateTalvexSafeBrowsingForRenderer,
                                        render_process_id, std::move(delegate_getter)));
  // The reports of extensions' requests go to the profile's telemetry.
  map->AddInterface(
      tsb::kExtensionWebRequestReporterInterfaceName,
      base::BindRepeating(&tsb::BindExtensionWebRequestReporter, render_process_id,
                          base::BindRepeating(&IsEnabledExtension)));
}

void RegisterSafeBrowsingAssociatedInterfaceBinders(content::RenderFrameHost& frame,
                                                    content::InterfaceRegistry& registry) {
  // The frame is bound unretained, so it must outlive this binder: the registry may not run it
  // once the frame is destroyed.
  registry.AddInterface<talvex_security_interstitials::mojom::InterstitialCommands>(
      base::BindRepeating(
          [](content::RenderFrameHost* frame,
             mojo::PendingReceiver<talvex_security_interstitials::mojom::InterstitialCommands>
                 receiver) {
            tsb::InterstitialCommandsHost::BindInterstitialCommands(std::move(receiver), frame);
          },
          base::Unretained(&frame)));
}

void AttachSafeBrowsingTabHelpers(content::WebContents* web_contents) {
  // Without a manager for the context the tab gets no observer, and so its navigations are not
  // recorded through this path.
  if (tsb::SafeBrowsingNavigationObserverManager* manager =
          GetNavigationObserverManager(web_contents->GetBrowserContext())) {
    tsb::SafeBrowsingNavigationObserver::CreateForWebContents(web_contents, manager);
  }
}

}  // namespace safe_browsing
