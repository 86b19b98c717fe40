/*
 * Sets up the process-wide state of the browser: paths, the feature list, in-process renderers and
 * the resource bundle with its locale. The start-up hooks build it in that order, and a flag
 * records each piece that ProcessExiting must undo. A feature list or bundle that already existed
 * is left alone at both ends. The chosen locale lives outside the delegate, in a function-local
 * static.
 */
#include "redoze/browser/app/durezevi_main_delegate.h"

#include <cstdio>

#include "base/command_line.h"
#include "content/public/browser/render_process_host.h"
#include "renderer/frame/render_thread.h"
#include "base/feature_list.h"
#include "base/logging.h"
#include "redoze/browser/common/channel_info.h"
#include "redoze/browser/common/durezevi_paths.h"
#include "redoze/browser/common/durezevi_switches.h"
#include "redoze/browser/durezevi_content_browser_client.h"
#include "content/public/common/content_switches.h"
#include "ui/base/resource/resource_bundle.h"

namespace {

constexpr char kDefaultLocale[] = "en-US";

std::string& ApplicationLocale() {
  // Allocated once and never deleted, so the reference stays usable during static destruction.
  // ProcessExiting does not reset it.
  static auto* locale = new std::string(kDefaultLocale);
  return *locale;
}

}  // namespace

DurezeviMainDelegate::DurezeviMainDelegate() = default;
DurezeviMainDelegate::~DurezeviMainDelegate() = default;

std::string DurezeviMainDelegate::GetVersionLine() {
  std::string channel = durezevi::GetChannelName();
  char line[256];
  // snprintf cuts the line at 255 characters plus the terminator, and a cut line would lose its
  // newline.
  std::snprintf(line, sizeof(line), "%s %s %s\n", kProductName, TALVEX_VERSION,
                channel.c_str());
  return line;
}

std::optional<int> DurezeviMainDelegate::BasicStartupComplete() {
  durezevi::RegisterPathProvider();
  const base::CommandLine& command_line = *base::CommandLine::ForCurrentProcess();
  if (command_line.HasSwitch(switches::kVersion)) {
    std::fputs(GetVersionLine().c_str(), stdout);
    std::fflush(stdout);
    // A value ends start-up with that exit code; std::nullopt lets it go on.
    return 0;
  }
  return std::nullopt;
}

void DurezeviMainDelegate::PreSandboxStartup() {}

std::optional<int> DurezeviMainDelegate::PostEarlyInitialization(
    content::InvokedIn invoked_in) {
  const base::CommandLine& command_line = *base::CommandLine::ForCurrentProcess();
  // 1. Features, from the switches as start-up left them.
  if (!base::FeatureList::GetInstance()) {
    // Keeps the result of InitInstance, so that ProcessExiting clears the list only if this call
    // installed it.
    installed_feature_list_ = base::FeatureList::InitInstance(
        command_line.GetSwitchValueASCII(switches::kEnableFeatures),
        command_line.GetSwitchValueASCII(switches::kDisableFeatures));
  }
  // Other process types need only the features; renderers, bundle and locale are set up for the
  // browser process alone.
  if (invoked_in != content::InvokedIn::kBrowserProcess) {
    return std::nullopt;
  }
  // Renderers run in this process, each on a thread of its own, with the
  // embedder's renderer client and the default page budgets.
  content::RegisterInProcessRenderers(CreateContentRendererClient(), script::ScriptBudget());
  registered_renderers_ = true;
  // 2. The shared resource bundle with the user-interface locale.
  if (!ui::ResourceBundle::HasSharedInstance()) {
    // With a bundle already present this whole block is skipped: "--lang" is not read and
    // OnResourceBundleCreated is not called.
    std::string wanted = command_line.GetSwitchValueASCII(switches::kLang);
    if (wanted.empty()) {
      wanted = kDefaultLocale;
    }
    std::string loaded = ui::ResourceBundle::InitSharedInstanceWithLocale(
        wanted, ui::ResourceBundle::LOAD_COMMON_RESOURCES);
    created_resource_bundle_ = true;
    // Stores what was actually loaded, which may differ from what was asked for.
    ApplicationLocale() = loaded.empty() ? kDefaultLocale : loaded;
    VLOG(1) << "DurezeviMainDelegate: locale " << ApplicationLocale();
    // The common pack goes in before the hook below, so an embedder's override finds it in place.
    ui::ResourceBundle::GetSharedInstance().AddDataPackFromPath(
        ui::ResourceBundle::GetResourcesDirectory().Append("resources.pak"),
        ui::kScaleFactorNone);
    OnResourceBundleCreated();
  }
  return std::nullopt;
}

void DurezeviMainDelegate::ProcessExiting(const std::string& process_type) {
  // What this delegate set up for the process goes with it, so that a test
  // can run another process in the same binary.
  if (created_resource_bundle_) {
    ui::ResourceBundle::CleanupSharedInstance();
    created_resource_bundle_ = false;
  }
  if (registered_renderers_) {
    // An empty factory takes the place of the in-process one.
    content::RenderProcessHost::RegisterRendererFactory({});
    registered_renderers_ = false;
  }
  if (installed_feature_list_) {
    base::FeatureList::ClearInstanceForTesting();
    installed_feature_list_ = false;
  }
}

content::ContentBrowserClient* DurezeviMainDelegate::CreateContentBrowserClient() {
  // The member is protected, so a derived class may fill it first, and its client is then returned
  // here. The caller gets a plain pointer; the delegate keeps ownership.
  if (!browser_client_) {
    browser_client_ = std::make_unique<DurezeviContentBrowserClient>();
  }
  return browser_client_.get();
}

const std::string& DurezeviMainDelegate::GetApplicationLocale() {
  return ApplicationLocale();
}
