/*
 * Runs the headless shell as a content embedder. HeadlessShellMain reads the options from the
 * command line, then hands ContentMain a delegate that supplies the browser and renderer clients.
 * The delegate sets up process-wide state in PostEarlyInitialization and takes it down in
 * ProcessExiting. Flags record which pieces it set up itself, so state that already existed is
 * left alone.
 */
#include "headless/public/headless_shell.h"

#include <optional>
#include <string>

#include "base/command_line.h"
#include "base/feature_list.h"
#include "base/logging.h"
#include "content/public/app/content_main_delegate.h"
#include "content/public/browser/render_process_host.h"
#include "headless/lib/browser/headless_content_browser_client.h"
#include "headless/lib/browser/headless_shell_options.h"
#include "headless/lib/renderer/headless_content_renderer_client.h"
#include "renderer/frame/render_thread.h"
#include "ui/base/resource/resource_bundle.h"

namespace headless {
namespace {

constexpr char kLocale[] = "en-US";
constexpr char kEnableFeatures[] = "enable-features";
constexpr char kDisableFeatures[] = "disable-features";

// The shell's delegate: its own clients, in-process renderers with the
// default page budgets, and the platform's resources in its one locale.
class HeadlessContentMainDelegate : public content::ContentMainDelegate {
 public:
  explicit HeadlessContentMainDelegate(HeadlessShellOptions options)
      : browser_client_(std::move(options)) {}

  std::optional<int> PostEarlyInitialization(content::InvokedIn invoked_in) override {
    const base::CommandLine& command_line = *base::CommandLine::ForCurrentProcess();
    // Done before the process check below, so the feature switches apply in whichever process this
    // runs. A list that is already installed wins over the switches.
    if (!base::FeatureList::GetInstance()) {
      installed_feature_list_ = base::FeatureList::InitInstance(
          command_line.GetSwitchValueASCII(kEnableFeatures),
          command_line.GetSwitchValueASCII(kDisableFeatures));
    }
    // Renderers and resources are set up for the browser process only, whose process also hosts
    // the renderers.
    if (invoked_in != content::InvokedIn::kBrowserProcess) {
      return std::nullopt;
    }
    // Registers a pointer to a member, so the registration must be withdrawn before this delegate
    // is destroyed.
    content::RegisterInProcessRenderers(&renderer_client_, script::ScriptBudget());
    registered_renderers_ = true;
    // A bundle already present is used as it is, without adding the pack below.
    if (!ui::ResourceBundle::HasSharedInstance()) {
      ui::ResourceBundle::InitSharedInstanceWithLocale(kLocale,
                                                       ui::ResourceBundle::LOAD_COMMON_RESOURCES);
      created_resource_bundle_ = true;
      ui::ResourceBundle::GetSharedInstance().AddDataPackFromPath(
          ui::ResourceBundle::GetResourcesDirectory().Append("resources.pak"),
          ui::kScaleFactorNone);
    }
    return std::nullopt;
  }

  void ProcessExiting(const std::string& process_type) override {
    // Undoes the setup in reverse order: resources, then renderers, then features.
    if (created_resource_bundle_) {
      ui::ResourceBundle::CleanupSharedInstance();
    }
    if (registered_renderers_) {
      // An empty factory replaces the one that refers to `renderer_client_`.
      content::RenderProcessHost::RegisterRendererFactory({});
    }
    if (installed_feature_list_) {
      base::FeatureList::ClearInstanceForTesting();
    }
  }

  content::ContentBrowserClient* CreateContentBrowserClient() override {
    return &browser_client_;
  }
  content::ContentRendererClient* CreateContentRendererClient() override {
    return &renderer_client_;
  }

 private:
  HeadlessContentBrowserClient browser_client_;
  HeadlessContentRendererClient renderer_client_;
  bool installed_feature_list_ = false;
  bool registered_renderers_ = false;
  bool created_resource_bundle_ = false;
};

}  // namespace

int HeadlessShellMain(content::ContentMainParams params) {
  // A host that has already set up the command line keeps it, and `params` is then not parsed
  // again.
  if (!base::CommandLine::InitializedForCurrentProcess()) {
    (void)base::CommandLine::Init(params.argc, params.argv);
  }
  auto options = ReadHeadlessShellOptions(*base::CommandLine::ForCurrentProcess());
  // Unusable options end the run before any content code starts; the error carries its own exit
  // code.
  if (!options.has_value()) {
    LOG(ERROR) << options.error().message;
    return options.error().exit_code;
  }
  // Lives on this stack frame, and ContentMain uses it through a bare pointer until it returns.
  HeadlessContentMainDelegate delegate(std::move(options).value());
  params.delegate = &delegate;
  return content::ContentMain(params);
}

}  // namespace headless
