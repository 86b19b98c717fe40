#include "components/ipfs/ipfs_onboarding_page.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/sequenced_task_runner.h"
#include "components/ipfs/ipfs_utils.h"
#include "components/prefs/pref_service.h"
#include "components/script_injector/common/mojom/script_injector.mojom.h"
#include "components/zelko_component_updater/zelko_component.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "ui/native_theme/native_theme.h"

namespace ipfs {
namespace {

int kTypeTag = 0;

// The page's messages run in this isolated world of its frame.
constexpr int32_t kPageMessageWorld = 2;
constexpr int kPeersSearchSeconds = 120;
constexpr int kQuietSearchSeconds = 10;
constexpr base::TimeDelta kPeersPollInterval = base::Seconds(1);
constexpr char kLearnMoreUrl[] = "https://talvex.app/help/ipfs-and-privacy";
constexpr char kSettingsUrl[] = "zelko://settings/ipfs";

}  // namespace

const security_interstitials::SecurityInterstitialPage::TypeID
    IpfsOnboardingPage::kTypeForTesting = &kTypeTag;

IpfsOnboardingPage::IpfsOnboardingPage(
    IpfsService* ipfs_service, content::WebContents* web_contents, const GURL& request_url,
    std::unique_ptr<IpfsInterstitialControllerClient> controller)
    : security_interstitials::SecurityInterstitialPage(web_contents, request_url,
                                                       std::move(controller)),
      ipfs_service_(ipfs_service) {
  observation_.Observe(ipfs_service_);
}

IpfsOnboardingPage::~IpfsOnboardingPage() = default;

IpfsInterstitialControllerClient* IpfsOnboardingPage::client() const {
  return static_cast<IpfsInterstitialControllerClient*>(controller());
}

bool IpfsOnboardingPage::LocalNodeChosen() const {
  const PrefService* prefs = client()->GetPrefService();
  return prefs && prefs->FindPreference(kIpfsResolveMethodPref) &&
         prefs->GetInteger(kIpfsResolveMethodPref) == static_cast<int>(IpfsResolveMethod::kLocal);
}

void IpfsOnboardingPage::CommandReceived(const std::string& command) {
  if (command == "\"pageLoadComplete\"") {
    return;
  }
  int number = -1;
  if (!base::StringToInt(command, &number)) {
    LOG(ERROR) << "IpfsOnboardingPage: unexpected command " << command;
    return;
  }
  PrefService* prefs = client()->GetPrefService();
  switch (static_cast<OnboardingCommand>(number)) {
    case OnboardingCommand::kUseLocalNode:
      UseLocalNode();
      return;
    case OnboardingCommand::kUsePublicGateway:
      if (prefs) {
        prefs->SetInteger(kIpfsResolveMethodPref, static_cast<int>(IpfsResolveMethod::kGateway));
      }
      ProceedToRequestUrl();
      return;
    case OnboardingCommand::kLearnMore:
      client()->OpenUrlInNewForegroundTab(GURL(kLearnMoreUrl));
      return;
    case OnboardingCommand::kOpenSettings:
      client()->OpenUrlInNewForegroundTab(GURL(kSettingsUrl));
      return;
  }
  LOG(ERROR) << "IpfsOnboardingPage: unexpected command " << command;
}

void IpfsOnboardingPage::UseLocalNode() {
  if (PrefService* prefs = client()->GetPrefService()) {
    prefs->SetInteger(kIpfsResolveMethodPref, static_cast<int>(IpfsResolveMethod::kLocal));
  }
  waiting_start_ = base::TimeTicks::Now();
  if (!ipfs_service_->IsDaemonLaunched()) {
    // The outcome comes back through OnIpfsLaunched.
    ipfs_service_->LaunchDaemon(IpfsService::BoolCallback());
    return;
  }
  SendEventToPage(OnboardingResponse::kLocalNodeLaunched);
  ipfs_service_->GetConnectedPeers(IpfsService::GetConnectedPeersCallback());
}

void IpfsOnboardingPage::ProceedToRequestUrl() {
  observation_.Reset();
  client()->OpenUrlInCurrentTab(request_url());
}

void IpfsOnboardingPage::OnIpfsLaunched(bool launched, int64_t) {
  if (!launched) {
    SendEventToPage(OnboardingResponse::kLocalNodeError);
    return;
  }
  if (LocalNodeChosen()) {
    SendEventToPage(OnboardingResponse::kLocalNodeLaunched);
    ipfs_service_->GetConnectedPeers(IpfsService::GetConnectedPeersCallback());
  }
}

void IpfsOnboardingPage::OnIpfsShutdown() {
  SendEventToPage(OnboardingResponse::kLocalNodeError);
}

void IpfsOnboardingPage::OnInstallationEvent(int event) {
  if (event == static_cast<int>(
                   zelko_component_updater::ZelkoComponent::ComponentObserver::Events::
                       COMPONENT_UPDATE_ERROR)) {
    SendEventToPage(OnboardingResponse::kInstallationError);
  }
}

void IpfsOnboardingPage::OnGetConnectedPeers(bool success, const std::vector<std::string>& peers) {
  if (success && !peers.empty()) {
    if (LocalNodeChosen()) {
      ProceedToRequestUrl();
    }
    return;
  }
  const int64_t elapsed = (base::TimeTicks::Now() - waiting_start_).InSeconds();
  if (elapsed >= kPeersSearchSeconds) {
    SendEventToPage(OnboardingResponse::kNoPeersLimit);
    return;
  }
  if (elapsed > kQuietSearchSeconds) {
    SendEventToPage(OnboardingResponse::kNoPeersAvailable,
                    base::NumberToString(kPeersSearchSeconds - elapsed));
  }
  base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(
      FROM_HERE,
      base::BindOnce(
          [](base::WeakPtr<IpfsOnboardingPage> self) {
            if (self) {
              self->ipfs_service_->GetConnectedPeers(IpfsService::GetConnectedPeersCallback());
            }
          },
          weak_factory_.GetWeakPtr()),
      kPeersPollInterval);
}

void IpfsOnboardingPage::OnNativeThemeUpdated(bool dark) {
  SendEventToPage(dark ? OnboardingResponse::kThemeChangedDark
                       : OnboardingResponse::kThemeChangedLight);
}

void IpfsOnboardingPage::SendEventToPage(OnboardingResponse response, const std::string& value) {
  if (messenger_) {
    messenger_.Run(response, value);
    return;
  }
  content::RenderFrameHost* frame =
      web_contents() ? web_contents()->GetPrimaryMainFrame() : nullptr;
  if (!frame) {
    return;
  }
  // The value is a number of seconds or empty: nothing to escape.
  std::string script =
      "if (window.location.href === 'redoze-error://redozewebdata/') { "
      "window.postMessage({command: 'ipfs', code: $1, value: '$2'}, '*') }";
  base::ReplaceSubstringsAfterOffset(&script, 0, "$1",
                                     base::NumberToString(static_cast<int>(response)));
  base::ReplaceSubstringsAfterOffset(&script, 0, "$2", value);
  mojo::Remote<script_injector::mojom::ScriptInjector> injector;
  frame->GetRemoteAssociatedInterface(injector.BindNewPipeAndPassReceiver());
  injector->RequestAsyncExecuteScript(kPageMessageWorld, base::UTF8ToUTF16(script),
                                      /*user_activation=*/0, /*promise_option=*/1,
                                      base::DoNothing());
}

void IpfsOnboardingPage::PopulateInterstitialStrings(base::Value::Dict& strings) {
  strings.Set("tabTitle", "Open IPFS content");
  strings.Set("heading", "How should IPFS content be opened?");
  strings.Set("primaryParagraph",
              "This address points to content on IPFS, a peer-to-peer network. Choose how the "
              "browser reaches it.");
  strings.Set("localNodeButton", "Use a local node");
  strings.Set("publicGatewayButton", "Use a public gateway");
  strings.Set("learnMore", "Learn more about IPFS and privacy");
  strings.Set("localNodeText",
              "Runs an IPFS node on this computer: content comes from peers directly, and your "
              "node shares what you load.");
  strings.Set("publicGatewayText",
              "A gateway loads the content for you; its operator can see what you open.");
  strings.Set("footerText", "You can change this choice in settings at any time.");
  strings.Set("settings", "Settings");
  strings.Set("retryText", "Starting the local node...");
  strings.Set("installationText", "Installing the IPFS node...");
  strings.Set("watingPeersText", "Looking for peers...");
  strings.Set("retryLimitPeersText", "No peers were found.");
  strings.Set("tryAgainText", "Try again");
  strings.Set("localNodeError", "The local node could not be started.");
  strings.Set("installationError", "The IPFS node could not be installed.");
  strings.Set("peersError", "No peers yet; trying for {value} more seconds.");
  strings.Set("zelkoTheme",
              ui::NativeTheme::GetInstanceForNativeUi()->ShouldUseDarkColors() ? "dark" : "light");
  strings.Set("os", "");
}

std::string IpfsOnboardingPage::GetHTMLTemplate() const {
  return "<!doctype html><html><head><title>$i18n{tabTitle}</title></head><body>"
         "<h1>$i18n{heading}</h1><p>$i18n{primaryParagraph}</p>"
         "<button data-command=\"0\">$i18n{localNodeButton}</button>"
         "<p>$i18n{localNodeText}</p>"
         "<button data-command=\"1\">$i18n{publicGatewayButton}</button>"
         "<p>$i18n{publicGatewayText}</p><p id=\"status\"></p>"
         "<a data-command=\"2\">$i18n{learnMore}</a> <a data-command=\"3\">$i18n{settings}</a>"
         "<script>loadTimeData.data = $LOAD_TIME_DATA;"
         "window.addEventListener('message', (event) => {"
         "if (!event.data || event.data.command !== 'ipfs') return;"
         "const texts = ['localNodeError', 'retryText', 'peersError', 'retryLimitPeersText',"
         "'installationError'];"
         "const key = texts[event.data.code];"
         "if (key) document.getElementById('status').textContent ="
         "loadTimeData.data[key].replace('{value}', event.data.value);"
         "});</script></body></html>";
}

}  // namespace ipfs
