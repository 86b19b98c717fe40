// The page-visible Ethereum provider of one document: the window's
// `talvexEthereum` (and, as the renderer configuration asks, `ethereum`)
// with EIP-1193's request() and the legacy enable(), send() and
// sendAsync(), the events "connect", "chainChanged", "accountsChanged" and
// "message", and the EIP-6963 announcement. Every call goes to the
// browser's provider for the frame; the browser decides for which origin.
//
// The page object is made by a product script run with the safe builtins
// when the document's main world is created, before any page script; the
// natives it calls, the connection and the replies still on their way live
// here and in that script's closure, where no page script reaches them.
//
// Document data of its frame (replaced with each new document); renderer
// main thread. Replies and events are bound to a weak pointer.
#ifndef RENDERER_JS_ETHEREUM_PROVIDER_H_
#define RENDERER_JS_ETHEREUM_PROVIDER_H_

#include <string>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "base/supports_user_data.h"
#include "base/values.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "renderer/frame/render_frame_observer.h"
#include "renderer/wallet_script_helpers.h"

namespace content {
class RenderFrame;
}
namespace script {
class ScriptContext;
class ScriptArguments;
}

class JSEthereumProvider : public base::SupportsUserData::Data,
                           public content::RenderFrameObserver,
                           public zelko_wallet::mojom::EventsListener {
 public:
  // The wallet's EIP-6963 reverse domain name.
  static constexpr char kRdns[] = "com.zelko.wallet";
  // The wallet's display name in the locale pack, and the name shown when
  // no pack has it.
  static constexpr int kWalletNameMessageId = 41651;
  static constexpr char kDefaultWalletName[] = "Talvex Wallet";

  // Installs the provider in `context` (the frame's new main world) unless
  // the window already has a `talvexEthereum`.
  static void Install(content::RenderFrame* frame, script::ScriptContext* context,
                      bool install_ethereum, bool allow_overwrite_ethereum);

  JSEthereumProvider(content::RenderFrame* frame, script::ScriptContext* context);
  JSEthereumProvider(const JSEthereumProvider&) = delete;
  JSEthereumProvider& operator=(const JSEthereumProvider&) = delete;
  ~JSEthereumProvider() override;

  // zelko_wallet::mojom::EventsListener:
  void ChainChangedEvent(const std::string& chain_id) override;
  void AccountsChangedEvent(const std::vector<std::string>& accounts) override;
  void MessageEvent(const std::string& subscription_id, base::Value result) override;

  // content::RenderFrameObserver: the document's own DOMContentLoaded (not
  // one a page script dispatches) asks the browser for the chain, whose
  // answer is the page's one "connect".
  void OnDestruct() override {}
  void DidDispatchDOMContentLoadedEvent() override;

 private:
  bool DefineNatives(JS::HandleObject natives);
  bool EnsureConnected();

  bool Request(script::ScriptArguments& args);
  bool Enable(script::ScriptArguments& args);
  bool Send(script::ScriptArguments& args);
  bool SendAsync(script::ScriptArguments& args);
  bool IsUnlocked(script::ScriptArguments& args);
  bool WalletName(script::ScriptArguments& args);

  // Keeps a new promise for the reply and returns it to the page.
  std::optional<int> ReturnPromise(script::ScriptArguments& args);
  void OnReply(int id, bool is_callback, base::Value request_id, base::Value response,
               bool reject, const std::string& allowed_account,
               bool refresh_selected_address);
  void OnGetChainId(const std::string& chain_id);
  void FireEvent(const char* name, const base::Value& payload);

  content::RenderFrame* const frame_;
  script::ScriptContext* const context_;
  mojo::Remote<zelko_wallet::mojom::EthereumProvider> provider_;
  mojo::Receiver<zelko_wallet::mojom::EventsListener> events_{this};
  bool connect_attempted_ = false;
  bool chain_asked_ = false;
  bool is_connected_ = false;
  std::string chain_id_;
  std::string selected_address_;
  wallet_renderer::PendingReplies pending_{"wallet.ethereum."};
  base::WeakPtrFactory<JSEthereumProvider> weak_factory_{this};
};

#endif  // RENDERER_JS_ETHEREUM_PROVIDER_H_
