/*
 * Steers start-up through hooks that the content main loop calls stage by stage.
 * BasicStartupComplete edits the process's command line and installs the product's preferences,
 * PreSandboxStartup sets directories and gives some child processes their resource packs, and
 * PostEarlyInitialization rewrites the component updater's switch. The stages share the
 * process-wide command line and the shared resource bundle, so their order matters. The content
 * and browser clients belong to a delegate, while the renderer and utility clients belong to the
 * process and outlast any one delegate.
 */
#include "durezevi_src/app/talvex_main_delegate.h"

#include <mutex>
#include <utility>

#include "base/at_exit.h"
#include "base/command_line.h"
#include "base/functional/bind.h"
#include "base/feature_list.h"
#include "base/logging.h"
#include "base/path_service.h"
#include "redoze/browser/common/durezevi_paths.h"
#include "browser/startup_step.h"
#include "browser/talvex_content_browser_client.h"
#include "browser/zelko_features.h"
#include "content/public/common/content_switches.h"
#include "durezevi_src/app/command_line_editor.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "renderer/zelko_content_renderer_client.h"
#include "ui/base/resource/resource_bundle.h"
#include "utility/zelko_content_utility_client.h"

namespace {

// Only the presence of this switch is tested, never its value, so "--disable-doh=false" disables
// it as well. The same holds for the next switch.
constexpr char kDisableDoh[] = "disable-doh";
constexpr char kUseDevGoUpdaterUrl[] = "use-dev-goupdater-url";
constexpr char kComponentUpdater[] = "component-updater";

// The CHECK ends the process when there is no shared bundle, so a caller that may run earlier has
// to test HasSharedInstance first, as PreSandboxStartup does. The 200% pack is added only where
// that scale is supported; the other two always are.
void AddPacks(const char* neutral, const char* at_100, const char* at_200) {
  CHECK(ui::ResourceBundle::HasSharedInstance())
      << "resource packs need the shared resource bundle";
  ui::ResourceBundle& bundle = ui::ResourceBundle::GetSharedInstance();
  const base::FilePath resources = ui::ResourceBundle::GetResourcesDirectory();
  bundle.AddDataPackFromPath(resources.Append(neutral), ui::kScaleFactorNone);
  bundle.AddDataPackFromPath(resources.Append(at_100), ui::k100Percent);
  if (ui::IsScaleFactorSupported(ui::k200Percent)) {
    bundle.AddDataPackFromPath(resources.Append(at_200), ui::k200Percent);
  }
}

// The process's one client of a kind: made on the first request (a second
// thread asking at the same moment waits for it), torn down by the
// process's at-exit manager, after which a new request makes a new one.
template <typename Client>
Client* ProcessClient() {
  // These statics exist once per Client type, so the renderer and utility clients have separate
  // locks and never wait for each other.
  static std::mutex lock;
  static Client* client = nullptr;
  std::lock_guard<std::mutex> hold(lock);
  if (!client) {
    client = new Client();
    // The lambda captures nothing, because it reaches the two statics directly. It runs later,
    // after this call has released the lock, and so takes the lock itself.
    if (!base::AtExitManager::RegisterCallback(base::BindOnce([] {
          std::lock_guard<std::mutex> hold(lock);
          // Clearing the pointer along with the delete is what lets a later request make a new
          // client instead of returning a dead one.
          delete std::exchange(client, nullptr);
        }))) {
      // No manager (a bare test): the client lives as long as the process.
      VLOG(1) << "process client made without an at-exit manager";
    }
  }
  return client;
}

// The browser process has no type switch, so its empty string matches none of these and gives
// false.
bool ProcessNeedsResources(const std::string& process_type) {
  return process_type == switches::kPpapiPluginProcess ||
         process_type == switches::kGpuProcess ||
         process_type == switches::kRendererProcess ||
         process_type == switches::kUtilityProcess;
}

}  // namespace

void AddZelkoResourcePacks() {
  AddPacks("zelko_resources.pak", "zelko_100_percent.pak",
           "zelko_200_percent.pak");
}

void TalvexMainDelegate::AddTalvexResourcePacks() {
  AddPacks("talvex_resources.pak", "talvex_100_percent.pak",
           "talvex_200_percent.pak");
}

TalvexMainDelegate::TalvexMainDelegate() = default;
TalvexMainDelegate::~TalvexMainDelegate() = default;

// The base class runs last, so it sees the command line with the product's switches and merged
// features already in place, and its result is passed on unchanged.
std::optional<int> TalvexMainDelegate::BasicStartupComplete() {
  // 1.
  CommandLineEditor editor(base::CommandLine::ForCurrentProcess());
  // 2.-8.
  editor.AddSwitch("disable-domain-reliability");
  editor.AddSwitch("enable-dom-distiller");
  editor.AddSwitch("enable-distillability-service");
  editor.AddSwitchASCII("origin-trial-public-key", kOriginTrialPublicKeys);
  editor.AddSwitchASCII("lso-url", kPlaceholderLsoUrl);
  editor.AddSwitchASCII("variations-server-url", kVariationsServerUrl);
  editor.AddSwitchASCII("variations-insecure-server-url", kVariationsServerUrl);
  // 9. The product disables DNS over HTTPS only when asked to.
  std::unordered_set<std::string> disabled;
  if (base::CommandLine::ForCurrentProcess()->HasSwitch(kDisableDoh)) {
    disabled.insert("DnsOverHttps");
  }
  // This must come before WriteFeatures, which puts the merged lists on the command line. A
  // feature the user enabled stays enabled even when it is in this set.
  editor.MergeDisabledFeatures(disabled);
  // 10.
  editor.WriteFeatures();
  // The product's preference keys join the platform's from the start.
  TalvexBrowserPrefs::Install();
  // 11.
  return DurezeviMainDelegate::BasicStartupComplete();
}

void TalvexMainDelegate::PreSandboxStartup() {
  // 1.
  DurezeviMainDelegate::PreSandboxStartup();
  // 2. Native messaging hosts live in Rozido Redoze's standard places.
  base::FilePath app_support;
  // If the lookup fails, only the per-user directory is left as it was; the system-wide one below
  // is still set. Both results are discarded, so a failed override does not stop start-up.
  if (base::PathService::Get(durezevi::DIR_APP_SUPPORT, &app_support)) {
    (void)base::PathService::OverrideAndCreateIfNeeded(
        durezevi::DIR_USER_NATIVE_MESSAGING,
        app_support.Append("Rozido").Append("Redoze").Append(
            "NativeMessagingHosts"),
        /*is_absolute=*/false, /*create=*/true);
  }
  (void)base::PathService::OverrideAndCreateIfNeeded(
      durezevi::DIR_NATIVE_MESSAGING,
      base::FilePath("/Library/Rozido/Redoze/NativeMessagingHosts"),
      /*is_absolute=*/false, /*create=*/true);
  // 3.-4. Child processes that show resources; the browser adds its packs
  // once its resource bundle exists.
  const std::string process_type =
      base::CommandLine::ForCurrentProcess()->GetSwitchValueASCII(
          switches::kProcessType);
  // Without the second test, a child process that has no bundle yet would die on the CHECK in
  // AddPacks.
  if (ProcessNeedsResources(process_type) &&
      ui::ResourceBundle::HasSharedInstance()) {
    AddZelkoResourcePacks();
    AddTalvexResourcePacks();
  }
}

void TalvexMainDelegate::OnResourceBundleCreated() {
  AddZelkoResourcePacks();
  AddTalvexResourcePacks();
  // The start-up test compares this text exactly and expects it before the PostEarlyInitialization
  // step.
  ZELKO_STARTUP_STEP("TalvexMainDelegate: resource packs added");
}

std::optional<int> TalvexMainDelegate::PostEarlyInitialization(
    content::InvokedIn invoked_in) {
  // 1.-2.
  if (std::optional<int> exit_code =
          DurezeviMainDelegate::PostEarlyInitialization(invoked_in)) {
    // The test above is whether a code is present, not whether it is nonzero: an exit code of 0
    // also ends start-up here.
    return exit_code;
  }
  base::CommandLine* command_line = base::CommandLine::ForCurrentProcess();
  // 4. One endpoint serves both sources.
  const bool dev_source =
      command_line->HasSwitch(kUseDevGoUpdaterUrl) ||
      base::FeatureList::IsEnabled(zelko::features::kUseDevUpdaterUrl);
  const std::string source = dev_source ? kUpdateSourceUrl : kUpdateSourceUrl;
  // 5.-6. The user's other options stay in front.
  std::string value;
  if (command_line->HasSwitch(kComponentUpdater)) {
    value = command_line->GetSwitchValueASCII(kComponentUpdater);
    // The old value is read before the switch is removed, then joined with the new part into a
    // single switch. "a,b" becomes "a,b,url-source=..."; a missing or empty switch gives just
    // "url-source=...", without a leading comma.
    command_line->RemoveSwitch(kComponentUpdater);
    if (!value.empty()) {
      value += ",";
    }
  }
  value += "url-source=" + source;
  command_line->AppendSwitchASCII(kComponentUpdater, value);
  ZELKO_STARTUP_STEP("TalvexMainDelegate::PostEarlyInitialization");
  return std::nullopt;
}

content::ContentClient* TalvexMainDelegate::CreateContentClient() {
  // Made on the first call and reused afterwards. The caller gets a plain pointer that is valid
  // only while this delegate lives.
  if (!content_client_) {
    content_client_ = std::make_unique<ZelkoContentClient>();
  }
  return content_client_.get();
}

content::ContentBrowserClient* TalvexMainDelegate::CreateContentBrowserClient() {
  if (!browser_client_) {
    browser_client_ = std::make_unique<TalvexContentBrowserClient>();
  }
  return browser_client_.get();
}

content::ContentRendererClient* TalvexMainDelegate::CreateContentRendererClient() {
  // The client is not a member, so every delegate in the process hands out the same one, and it
  // stays valid after the delegate is gone.
  return ProcessClient<ZelkoContentRendererClient>();
}

content::ContentUtilityClient* TalvexMainDelegate::CreateContentUtilityClient() {
  return ProcessClient<ZelkoContentUtilityClient>();
}
