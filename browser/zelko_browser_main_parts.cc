#include "browser/zelko_browser_main_parts.h"

#include "browser/autocomplete/zelko_autocomplete_controller_embedder.h"

#include "browser/browsing_data/zelko_clear_browsing_data.h"
#include "browser/extensions/zelko_component_loader.h"
#include "browser/mac/default_browser_mac.h"
#include "browser/mac/keystone_glue.h"
#include "browser/mac/keystone_infobar_delegate.h"
#include "browser/mac/sparkle_glue.h"
#include "browser/mac/updater_periodic_tasks.h"
#include "browser/mac/zelko_app_controller.h"
#include "browser/metrics/p3a_notice_infobar_delegate.h"
#include "components/infobars/content/content_infobar_manager.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "redoze/browser/ui/cocoa/main_menu_builder.h"
#include "base/command_line.h"
#include "base/feature_list.h"
#include "base/functional/bind.h"
#include "base/metrics/histogram_functions.h"
#include "redoze/browser/first_run/first_run.h"
#include "browser/startup_step.h"
#include "browser/zelko_features.h"
#include "browser/zelko_browser_process_impl.h"
#include "browser/ui/actions/browser_action_id_names.h"
#include "browser/themes/zelko_theme_type.h"
#include "browser/ui/color/zelko_color_mixer.h"
#include "browser/ui/whats_new/whats_new_util.h"
#include "browser/ui/zelko_browser_embedder.h"
#include "content/public/browser/web_ui_controller_factory.h"
#include "browser/ui/webui/shields/zelko_web_ui_controller_factory.h"
#include "redoze/browser/browser_process.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/profiles/profile_manager.h"
#include "redoze/browser/ui/browser_command_controller.h"
#include "redoze/browser/ui/browser_embedder.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/startup/startup_browser_creator.h"
#include "browser/ui/browser_startup_infobars.h"
#include "ui/views/widget/widget.h"
#include "components/component_updater/component_updater_service.h"
#include "components/zelko_component_updater/zelko_on_demand_updater.h"

namespace {

// The platform's record of the answer: 0 not the default, 1 the default.
void OnDefaultBrowserChecked(bool is_default) {
  base::UmaHistogramExactLinear("DefaultBrowser.State", is_default ? 1 : 0, 4);
  ZELKO_STARTUP_STEP(is_default ? "default-browser check: the default browser"
                                : "default-browser check: not the default browser");
}

}  // namespace

ZelkoBrowserMainParts::~ZelkoBrowserMainParts() = default;

std::unique_ptr<BrowserProcessImpl> ZelkoBrowserMainParts::CreateBrowserProcess(
    StartupData* startup_data) {
  return std::make_unique<ZelkoBrowserProcessImpl>(startup_data);
}

void ZelkoBrowserMainParts::PreCreateMainMessageLoop() {
  DurezeviBrowserMainParts::PreCreateMainMessageLoop();
  zelko_app::ZelkoAppController::Install();
  if (zelko_update::SparkleGlue* glue = zelko_update::SparkleGlue::SharedSparkleGlue()) {
    glue->RegisterWithSparkle();
    ZELKO_STARTUP_STEP("registered with the update framework");
  }
  zelko_update::InstallPeriodicTasks();
}

int ZelkoBrowserMainParts::PreMainMessageLoopRun() {
  // 1. The product components' on-demand updater.
  ZELKO_STARTUP_STEP("ZelkoBrowserMainParts::PreMainMessageLoopRun");
  zelko_component_updater::SetGlobalComponentUpdateService(
      &g_zelko_browser_process->component_updater()->GetOnDemandUpdater());
  // 2. The windows' update surfaces follow the update glue; a source made
  // after the glue's first statuses starts from its latest one.
  upgrade_status_source_ =
      std::make_unique<zelko_update::UpgradeStatusSource>(g_browser_process->upgrade_detector());
  if (zelko_update::SparkleGlue* glue = zelko_update::SparkleGlue::SharedSparkleGlue();
      glue && glue->recent_notification()) {
    upgrade_status_source_->OnStatusNotification(*glue->recent_notification());
  }
  return DurezeviBrowserMainParts::PreMainMessageLoopRun();
}

void ZelkoBrowserMainParts::PreProfileInit() {
  // 1. Builds every keyed-service factory.
  DurezeviBrowserMainParts::PreProfileInit();
  ApplySyncFeatureToCommandLine(base::CommandLine::ForCurrentProcess());
}

void ZelkoBrowserMainParts::PostProfileInit(Profile* profile, bool is_initial_profile) {
  DurezeviBrowserMainParts::PostProfileInit(profile, is_initial_profile);
  // The macOS step: the update service learns the browser is in use.
  if (is_initial_profile) {
    zelko_update::KeystoneGlue* keystone = zelko_update::KeystoneGlue::DefaultKeystoneGlue();
    if (keystone && !keystone->IsRegisteredAndActive()) {
      keystone->SetRegistrationActive();
    }
  }
}

void ZelkoBrowserMainParts::ApplySyncFeatureToCommandLine(base::CommandLine* command_line) {
  if (base::FeatureList::IsEnabled(zelko::features::kZelkoSync)) {
    command_line->RemoveSwitch(kDisableSyncSwitch);
  } else if (!command_line->HasSwitch(kDisableSyncSwitch)) {
    command_line->AppendSwitch(kDisableSyncSwitch);
  }
}

void ZelkoBrowserMainParts::PostBrowserStart() {
  DurezeviBrowserMainParts::PostBrowserStart();
  // Every window from here on is the product's; the first opens on the last
  // used profile, headless, with a new tab page.
  RegisterBrowserActionIdNames();
  SetBrowserEmbedder(ZelkoBrowserEmbedder::GetInstance());
  SetAutocompleteControllerEmbedder(ZelkoAutocompleteControllerEmbedder::GetInstance());
  // Internal pages ("redoze://"): the product's own (the shields panel and
  // settings, the wallet page and panel), else the platform's controllers,
  // which ask the embedder for the product's parts. The platform's alone
  // would leave the product's pages unserved in the running browser.
  content::WebUIControllerFactory::RegisterFactory(ZelkoWebUIControllerFactory::GetInstance());
  views::Widget::SetColorMixerHook(&AddZelkoColorMixers);
  SetActiveThemeTypeSource(
      [] { return zelko_theme::GetActiveThemeType(g_browser_process->local_state()); });
  durezevi::InstallMainMenu();
  if (ProfileManager* profiles = g_browser_process->profile_manager()) {
    profile_extensions_ =
        std::make_unique<zelko_extensions::ZelkoComponentLoaderProfileWatcher>(profiles);
    if (Profile* profile = profiles->GetLastUsedProfile()) {
      // Its built-in extensions, and the legacy wallet when it uses it.
      zelko_extensions::ZelkoComponentLoader::InitForProfile(profile);
      // After a crash, the crash-report ask (or the session-crashed bubble)
      // opens over it.
      Browser* browser = durezevi::OpenStartupBrowser(profile);
      zelko::AddZelkoStartupInfoBars(browser, profile, *base::CommandLine::ForCurrentProcess());
      ZELKO_STARTUP_STEP("browser window opened");
      // A first run asks, as the first-run dialog would, whether the
      // product is the default browser (which also puts it into the Dock).
      if (first_run::IsFirstRun() && !base::CommandLine::ForCurrentProcess()->HasSwitch(
                                         zelko_update::kNoDefaultBrowserCheckSwitch)) {
        zelko::CheckIsDefaultBrowser(base::BindOnce(&OnDefaultBrowserChecked));
      }
      // With windows there, the update service may offer its promotion.
      zelko_update::ShowKeystonePromotionInfoBarIfNeeded();
      if (whats_new::ShouldShowZelkoWhatsNewForState(g_browser_process->local_state())) {
        whats_new::ShowWhatsNewPage(browser);
      }
    }
  }
  OfferUsageStatisticsNotice();
  ZELKO_STARTUP_STEP("ZelkoBrowserMainParts::PostBrowserStart");
}

void ZelkoBrowserMainParts::OfferUsageStatisticsNotice() {
  // Above the active tab of the most recently activated window that is not
  // on its way out.
  BrowserList* browsers = BrowserList::GetInstance();
  Browser* window = nullptr;
  for (Browser* candidate : browsers->GetBrowsersOrderedByActivation()) {
    if (!browsers->currently_closing_browsers().contains(candidate)) {
      window = candidate;
      break;
    }
  }
  if (!window) {
    return;
  }
  content::WebContents* tab = window->tab_strip_model()->GetActiveWebContents();
  if (!tab) {
    return;
  }
  infobars::ContentInfoBarManager* infobars = infobars::ContentInfoBarManager::FromWebContents(tab);
  if (!infobars) {
    return;
  }
  zelko_metrics::MaybeShowP3ANoticeInfoBar(infobars, g_browser_process->local_state());
}

void ZelkoBrowserMainParts::PreShutdown() {
  ZELKO_STARTUP_STEP("ZelkoBrowserMainParts::PreShutdown");
  profile_extensions_.reset();
  upgrade_status_source_.reset();
  // The windows' tabs go before their profiles.
  BrowserList::GetInstance()->CloseAllBrowsersNow();
  ZelkoClearBrowsingData::ClearOnExit();
}
