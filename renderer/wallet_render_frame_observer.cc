#include "renderer/wallet_render_frame_observer.h"

#include <jsapi.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/strings/string_number_conversions.h"
#include "base/supports_user_data.h"
#include "base/values.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "renderer/bindings/script_context.h"
#include "renderer/frame/render_frame.h"
#include "renderer/safe_builtins.h"

namespace {

constexpr char kProvidersKey[] = "zelko::WalletProviders";
constexpr char kCallbackPrefix[] = "wallet.callback.";
// EIP-1193: the provider is not connected to any chain.
constexpr int kDisconnected = 4900;
constexpr char kDisconnectedMessage[] = "The provider is disconnected from all chains.";

// The providers, given the natives and the configuration's fields. Run
// with the safe builtins: the page's changes to Object and Function do not
// reach it.
constexpr char kProvidersScript[] = R"JS((natives, config, global) => {
  const make = fields => $Object.freeze($Object.assign($Object.create(null), fields));
  const events = () => {
    const listeners = {};
    return {
      on(name, listener) { (listeners[name] = listeners[name] || []).push(listener); return this; },
      removeListener(name, listener) {
        const list = listeners[name] || [];
        const index = list.indexOf(listener);
        if (index >= 0) { list.splice(index, 1); }
        return this;
      },
    };
  };
  const install = (name, value, overwritable) => $Object.defineProperty(global, name, {
      value, enumerable: true, writable: overwritable, configurable: overwritable});
  if (config.installEthereum) {
    const request = args => new Promise((resolve, reject) => {
      if (!args || typeof args !== 'object' || typeof args.method !== 'string') {
        reject(make({code: -32600, message: 'Invalid request'}));
        return;
      }
      const params = args.params === undefined ? [] : args.params;
      natives.ethereumRequest({jsonrpc: '2.0', id: '1', method: args.method, params},
                              (ok, value) => ok ? resolve(value) : reject(make(value)));
    });
    const ethereum = make($Object.assign(events(), {
      isTalvexWallet: true, request,
      enable: () => request({method: 'eth_requestAccounts'}),
      isConnected: () => false,
    }));
    install('talvexEthereum', ethereum, false);
    if (config.installWindowEthereum) { install('ethereum', ethereum, config.allowEthereumOverwrite); }
  }
  if (config.installSolana) {
    const solana = make($Object.assign(events(), {
      isTalvexWallet: true,
      get isConnected() { return natives.solanaIsConnected(); },
      get publicKey() { return null; },
      connect: () => new Promise((resolve, reject) =>
          natives.solanaConnect((ok, value) => ok ? resolve(make({publicKey: value}))
                                                   : reject(make(value)))),
    }));
    install('talvexSolana', solana, false);
    install('solana', solana, config.allowSolanaOverwrite);
  }
})JS";

// The providers' connections of one document, and their pending replies.
class WalletProviders : public base::SupportsUserData::Data {
 public:
  zelko_wallet::mojom::EthereumProvider* Ethereum(content::RenderFrame* frame) {
    if (!ethereum_) {
      frame->GetBrowserInterface(ethereum_.BindNewPipeAndPassReceiver());
      ethereum_.set_disconnect_handler(
          base::BindOnce(&WalletProviders::OnDisconnected, base::Unretained(this)));
    }
    return ethereum_.get();
  }
  zelko_wallet::mojom::SolanaProvider* Solana(content::RenderFrame* frame) {
    if (!solana_) {
      frame->GetBrowserInterface(solana_.BindNewPipeAndPassReceiver());
      solana_.set_disconnect_handler(
          base::BindOnce(&WalletProviders::OnDisconnected, base::Unretained(this)));
    }
    return solana_.get();
  }

  // Keeps the page's reply callback; the id names it.
  int32_t Keep(script::ScriptContext* context, JS::HandleValue callback) {
    const int32_t id = next_id_++;
    context->SetPrivate(kCallbackPrefix + base::NumberToString(id), callback);
    pending_[id] = context;
    return id;
  }
  // Runs (and drops) the callback `id` with (ok, value).
  void Reply(int32_t id, bool ok, const base::Value& value) {
    auto it = pending_.find(id);
    if (it == pending_.end()) {
      return;
    }
    script::ScriptContext* context = it->second;
    pending_.erase(it);
    JSContext* cx = context->cx();
    script::ContextScope scope(context);
    const std::string key = kCallbackPrefix + base::NumberToString(id);
    JS::RootedValue callback(cx);
    if (!context->GetPrivate(key, &callback) || !callback.isObject()) {
      return;
    }
    JS::RootedValue none(cx, JS::UndefinedValue());
    context->SetPrivate(key, none);
    JS::RootedValueArray<2> argv(cx);
    argv[0].setBoolean(ok);
    if (!script::FromBaseValue(cx, value, argv[1])) {
      return;
    }
    JS::RootedValue ignored(cx);
    context->Call(callback, none, argv, &ignored);
    context->isolate()->PerformMicrotaskCheckpoint();
  }

  static base::Value DisconnectedError() {
    base::Value::Dict error;
    error.Set("code", kDisconnected);
    error.Set("message", kDisconnectedMessage);
    return base::Value(std::move(error));
  }

 private:
  void OnDisconnected() {
    // Every call still waiting gets the disconnected error.
    std::vector<int32_t> waiting;
    for (const auto& [id, context] : pending_) {
      waiting.push_back(id);
    }
    for (int32_t id : waiting) {
      Reply(id, false, DisconnectedError());
    }
  }

  mojo::Remote<zelko_wallet::mojom::EthereumProvider> ethereum_;
  mojo::Remote<zelko_wallet::mojom::SolanaProvider> solana_;
  std::map<int32_t, script::ScriptContext*> pending_;
  int32_t next_id_ = 1;
};

WalletProviders& ProvidersOf(content::RenderFrame* frame) {
  return frame->GetOrCreateDocumentData<WalletProviders>(kProvidersKey);
}

bool DefineNatives(content::RenderFrame* frame, script::ScriptContext* context,
                   JS::HandleObject natives) {
  return context->DefineFunction(
             natives, "ethereumRequest", 2,
             base::BindRepeating(
                 [](content::RenderFrame* frame, script::ScriptArguments& args) {
                   if (args.size() < 2 || !args.args()[1].isObject()) {
                     return args.ThrowTypeError("A callback is needed.");
                   }
                   base::Value payload = script::ToBaseValue(args.cx(), args.args()[0]);
                   WalletProviders& providers = ProvidersOf(frame);
                   const int32_t id = providers.Keep(args.context(), args.args()[1]);
                   providers.Ethereum(frame)->Request(
                       std::move(payload),
                       base::BindOnce(
                           [](base::WeakPtr<content::RenderFrame> frame, int32_t id,
                              base::Value, base::Value response, bool reject,
                              const std::string&) {
                             if (frame) {
                               ProvidersOf(frame.get()).Reply(id, !reject, response);
                             }
                           },
                           frame->GetDocumentWeakPtr(), id));
                   return true;
                 },
                 frame)) &&
         context->DefineFunction(
             natives, "solanaConnect", 1,
             base::BindRepeating(
                 [](content::RenderFrame* frame, script::ScriptArguments& args) {
                   if (args.size() < 1 || !args.args()[0].isObject()) {
                     return args.ThrowTypeError("A callback is needed.");
                   }
                   WalletProviders& providers = ProvidersOf(frame);
                   const int32_t id = providers.Keep(args.context(), args.args()[0]);
                   providers.Solana(frame)->Connect(
                       std::nullopt,
                       base::BindOnce(
                           [](base::WeakPtr<content::RenderFrame> frame, int32_t id,
                              zelko_wallet::mojom::SolanaProviderError error,
                              const std::string& message, const std::string& public_key) {
                             if (!frame) {
                               return;
                             }
                             if (error == zelko_wallet::mojom::SolanaProviderError::kSuccess) {
                               ProvidersOf(frame.get()).Reply(id, true, base::Value(public_key));
                               return;
                             }
                             base::Value::Dict failure;
                             failure.Set("code", static_cast<int>(error));
                             failure.Set("message", message);
                             ProvidersOf(frame.get()).Reply(id, false,
                                                            base::Value(std::move(failure)));
                           },
                           frame->GetDocumentWeakPtr(), id));
                   return true;
                 },
                 frame)) &&
         context->DefineFunction(
             natives, "solanaIsConnected", 0,
             base::BindRepeating(
                 [](content::RenderFrame* frame, script::ScriptArguments& args) {
                   bool connected = false;
                   if (!ProvidersOf(frame).Solana(frame)->IsConnected(&connected)) {
                     connected = false;
                   }
                   args.Return(connected);
                   return true;
                 },
                 frame));
}

}  // namespace

WalletRenderFrameObserver::WalletRenderFrameObserver(content::RenderFrame* render_frame,
                                                     GetDynamicConfigCallback get_dynamic_config)
    : content::RenderFrameObserver(render_frame),
      get_dynamic_config_(std::move(get_dynamic_config)) {}

WalletRenderFrameObserver::~WalletRenderFrameObserver() = default;

void WalletRenderFrameObserver::OnDestruct() {
  delete this;
}

void WalletRenderFrameObserver::DidCreateScriptContext(script::ScriptContext* context,
                                                       int32_t world_id) {
  if (world_id != 0) {
    return;
  }
  // Fields 0 to 4 of the configuration, as they are now.
  const zelko::mojom::RendererConfigurationFlags& config = get_dynamic_config_.Run();
  if (!config.install_wallet_ethereum_provider && !config.install_wallet_solana_provider) {
    return;
  }
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  JS::RootedValue install(cx);
  if (!LoadScriptWithSafeBuiltins(context, kProvidersScript, &install) || !install.isObject()) {
    return;
  }
  JS::RootedObject natives(cx, JS_NewPlainObject(cx));
  base::Value::Dict fields;
  fields.Set("installEthereum", config.install_wallet_ethereum_provider);
  fields.Set("installWindowEthereum", config.install_window_ethereum);
  fields.Set("allowEthereumOverwrite", config.allow_ethereum_overwrite);
  fields.Set("installSolana", config.install_wallet_solana_provider);
  fields.Set("allowSolanaOverwrite", config.allow_solana_overwrite);
  JS::RootedValueArray<3> argv(cx);
  if (!natives || !DefineNatives(render_frame(), context, natives) ||
      !script::FromBaseValue(cx, base::Value(std::move(fields)), argv[1])) {
    return;
  }
  argv[0].setObject(*natives);
  argv[2].setObject(*context->global());
  JS::RootedValue ignored(cx);
  JS::RootedValue receiver(cx, JS::UndefinedValue());
  context->Call(install, receiver, argv, &ignored);
}
