// The page-visible Solana provider of one document: the window's
// `talvexSolana` and `solana`, with connect(), disconnect(), signMessage(),
// signTransaction(), signAllTransactions(), signAndSendTransaction() and
// request(), the flags isPhantom and isTalvexWallet, isConnected and
// publicKey, and the events "connect", "disconnect" and "accountChanged".
// The page's own transaction objects (the Solana web3 library's Transaction
// and VersionedTransaction) are read for their message and signatures;
// keys and signed transactions come back as objects of the wallet's own
// Solana library (resources/solana_library.js), which a page's copy of the
// web3 library takes.
//
// Made like the Ethereum provider: a product script run with the safe
// builtins builds the page object before any page script; the natives, the
// connection and the pending replies stay here and in that closure.
//
// Document data of its frame; renderer main thread; replies and events are
// bound to a weak pointer.
#ifndef RENDERER_JS_SOLANA_PROVIDER_H_
#define RENDERER_JS_SOLANA_PROVIDER_H_

#include <optional>
#include <string>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "base/supports_user_data.h"
#include "base/values.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "renderer/wallet_script_helpers.h"

namespace content {
class RenderFrame;
}
namespace script {
class ScriptContext;
class ScriptArguments;
}

class JSSolanaProvider : public base::SupportsUserData::Data,
                         public zelko_wallet::mojom::SolanaEventsListener {
 public:
  static void Install(content::RenderFrame* frame, script::ScriptContext* context,
                      bool allow_overwrite_solana);

  JSSolanaProvider(content::RenderFrame* frame, script::ScriptContext* context);
  JSSolanaProvider(const JSSolanaProvider&) = delete;
  JSSolanaProvider& operator=(const JSSolanaProvider&) = delete;
  ~JSSolanaProvider() override;

  // zelko_wallet::mojom::SolanaEventsListener:
  void AccountChangedEvent(const std::optional<std::string>& account) override;
  void DisconnectEvent() override;

 private:
  using Error = zelko_wallet::mojom::SolanaProviderError;

  bool DefineNatives(JS::HandleObject natives);
  bool EnsureConnected();
  // A new promise returned to the script; the argument at `shape_index`,
  // when it is a function, makes the page's value of a successful answer.
  std::optional<int> ReturnPromise(script::ScriptArguments& args,
                                   std::optional<size_t> shape_index = std::nullopt);
  // Settles promise `id`: rejected with {code, message} on an error.
  void Settle(int id, Error error, const std::string& message, base::Value result);
  void FireEvent(const char* name, const std::optional<std::string>& key);

  bool Connect(script::ScriptArguments& args);
  bool Disconnect(script::ScriptArguments& args);
  bool IsConnected(script::ScriptArguments& args);
  bool PublicKey(script::ScriptArguments& args);
  bool SignMessage(script::ScriptArguments& args);
  bool SignTransaction(script::ScriptArguments& args);
  bool SignAllTransactions(script::ScriptArguments& args);
  bool SignAndSendTransaction(script::ScriptArguments& args);
  bool Request(script::ScriptArguments& args);
  // verifyEd25519(key, message, signature), byte lists: the library's
  // signature check.
  bool VerifyEd25519(script::ScriptArguments& args);
  // Registers the wallet with Wallet Standard pages, once per document.
  bool InitWalletStandard(script::ScriptArguments& args);

  content::RenderFrame* const frame_;
  script::ScriptContext* const context_;
  mojo::Remote<zelko_wallet::mojom::SolanaProvider> provider_;
  mojo::Receiver<zelko_wallet::mojom::SolanaEventsListener> events_{this};
  bool connect_attempted_ = false;
  bool wallet_standard_loaded_ = false;
  wallet_renderer::PendingReplies pending_{"wallet.solana."};
  base::WeakPtrFactory<JSSolanaProvider> weak_factory_{this};
};

#endif  // RENDERER_JS_SOLANA_PROVIDER_H_
