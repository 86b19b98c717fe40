/*
 * Puts a Solana provider object on a document's window and carries its calls to the browser
 * process. Install defines the natives, runs the wallet's library and provider script, publishes
 * the page object and keeps the script's makeKey function for events. A native that asks the
 * browser converts its arguments, keeps a promise with an optional shaping function and sends the
 * request; Settle later rejects the promise or resolves it with the shaped answer. Connection
 * state, public key and signature checks are answered synchronously. Browser events end in emit on
 * the page object, and Wallet Standard registration has its own entry point.
 */
#include "renderer/js_solana_provider.h"

#include <utility>

#include <js/Array.h>
#include <js/CallAndConstruct.h>

#include <openssl/evp.h>

#include "base/functional/bind.h"
#include "components/talvex_wallet/common/base58.h"
#include "renderer/bindings/script_context.h"
#include "renderer/frame/render_frame.h"
#include "renderer/resources/wallet_provider_scripts.h"
#include "renderer/resources/wallet_renderer_resources.h"
#include "renderer/wallet_script_helpers.h"
#include "renderer/wallet_standard_script.h"

namespace {

namespace mojom = zelko_wallet::mojom;
namespace provider_scripts = wallet_renderer::provider_scripts;

constexpr char kDocumentDataKey[] = "wallet::JSSolanaProvider";
// The provider script's maker of the library's PublicKey, for account events.
constexpr char kMakeKeyKey[] = "wallet.solana.makeKey";
constexpr char kInvalidParameters[] = "Invalid method parameters.";

// Builds the browser's parameter from a serialized message and a list of [signature, public key]
// pairs. The message travels as base58 text, the signatures as raw bytes, and the pairs keep their
// order. One malformed pair makes the whole result nullopt, so a transaction is never sent with
// part of its signatures missing.
std::optional<mojom::SolanaSignTransactionParamPtr> ParamFrom(const base::Value& bytes_value,
                                                              const base::Value& pairs_value) {
  std::optional<std::vector<uint8_t>> message = wallet_renderer::BytesFromValue(bytes_value);
  if (!message || !pairs_value.is_list()) {
    return std::nullopt;
  }
  auto param = mojom::SolanaSignTransactionParam::New();
  param->encoded_serialized_msg = talvex_wallet::EncodeBase58(*message);
  for (const base::Value& pair : pairs_value.GetList()) {
    if (!pair.is_list() || pair.GetList().size() != 2 || !pair.GetList()[1].is_string()) {
      return std::nullopt;
    }
    auto signature = mojom::SolanaSignature::New();
    // A null first element means that this key has not signed yet. [null, "K"] still adds an entry
    // that names "K", with its signature field left at the default; a value that is present but
    // not bytes fails the call.
    if (!pair.GetList()[0].is_none()) {
      std::optional<std::vector<uint8_t>> bytes =
          wallet_renderer::BytesFromValue(pair.GetList()[0]);
      if (!bytes) {
        return std::nullopt;
      }
      signature->signature = std::move(*bytes);
    }
    signature->public_key = pair.GetList()[1].GetString();
    param->signatures.push_back(std::move(signature));
  }
  return param;
}

// Gives script the raw signed bytes with the message version as a number, so that it can choose
// how to rebuild the transaction object.
base::Value SignedValue(const std::vector<uint8_t>& bytes, mojom::SolanaMessageVersion version) {
  base::Value::Dict signed_tx;
  signed_tx.Set("bytes", wallet_renderer::BytesToValue(bytes));
  signed_tx.Set("version", static_cast<int>(version));
  return base::Value(std::move(signed_tx));
}

// Whether `signature` is `key`'s Ed25519 signature of `message`.
bool Ed25519SignatureVerifies(const std::vector<uint8_t>& key, const std::vector<uint8_t>& message,
                              const std::vector<uint8_t>& signature) {
  // Ed25519 public keys are 32 bytes and signatures 64. Any other size is answered as not valid
  // before OpenSSL is called.
  if (key.size() != 32 || signature.size() != 64) {
    return false;
  }
  EVP_PKEY* public_key =
      EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key.data(), key.size());
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  // Ed25519 hashes internally, so no digest is named in the init call and the whole message is
  // verified in one step. The && chain also covers failed allocations, and both free functions
  // accept null, so a single clean-up path serves all outcomes.
  const bool valid = public_key && context &&
                     EVP_DigestVerifyInit(context, nullptr, nullptr, nullptr, public_key) == 1 &&
                     EVP_DigestVerify(context, signature.data(), signature.size(), message.data(),
                                      message.size()) == 1;
  EVP_MD_CTX_free(context);
  EVP_PKEY_free(public_key);
  return valid;
}

// Tells "no options" from "empty options": undefined, a primitive or an object that converts to
// something other than a dictionary gives nullopt, while {} gives an empty dictionary.
std::optional<base::Value::Dict> OptionalDict(JSContext* cx, JS::HandleValue value) {
  if (!value.isObject()) {
    return std::nullopt;
  }
  base::Value converted = script::ToBaseValue(cx, value);
  if (!converted.is_dict()) {
    return std::nullopt;
  }
  return std::move(converted.GetDict());
}

}  // namespace

// static
void JSSolanaProvider::Install(content::RenderFrame* frame, script::ScriptContext* context,
                               bool allow_overwrite_solana) {
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  JS::RootedObject global(cx, context->global());
  JS::RootedValue existing(cx);
  // Stops a repeated install before SetUserData could replace the provider behind the existing
  // page object. A throwing getter stops it too, with the exception cleared.
  if (!JS_GetProperty(cx, global, "talvexSolana", &existing) || !existing.isUndefined()) {
    JS_ClearPendingException(cx);
    return;
  }
  auto owned = std::make_unique<JSSolanaProvider>(frame, context);
  JSSolanaProvider* provider = owned.get();
  // The document data becomes the owner. The natives and the browser replies reach the provider
  // through weak pointers only, so they do nothing once the data is dropped.
  frame->document_user_data().SetUserData(kDocumentDataKey, std::move(owned));
  JS::RootedObject natives(cx, JS_NewPlainObject(cx));
  if (!natives || !provider->DefineNatives(natives)) {
    return;
  }
  base::Value::Dict config;
  config.Set("invalidParameters", kInvalidParameters);
  JS::RootedValue made(cx);
  JS::RootedValue page_object(cx);
  // The wallet's Solana library goes first: compiled with the provider, run
  // when a reply first needs one of its objects.
  const std::string body = std::string(provider_scripts::kSolanaLibraryScript) + "\n" +
                           std::string(provider_scripts::kSolanaProviderScript);
  if (!wallet_renderer::RunProviderScript(frame, context, natives, base::Value(std::move(config)),
                                          body, "solana_provider", &made)) {
    return;
  }
  JS::RootedObject parts(cx, &made.toObject());
  JS::RootedValue make_key(cx);
  // The script has to return both the page object and makeKey, and makeKey has to be stored,
  // before anything is published. FireEvent depends on the stored function for events that carry a
  // key, so a provider without it is not put on the window.
  if (!JS_GetProperty(cx, parts, "provider", &page_object) || !page_object.isObject() ||
      !JS_GetProperty(cx, parts, "makeKey", &make_key) || !make_key.isObject() ||
      !context->SetPrivate(kMakeKeyKey, make_key)) {
    JS_ClearPendingException(cx);
    return;
  }
  wallet_renderer::DefineLockedWindowProperty(context, global, page_object, "talvexSolana",
                                              /*enumerable_unspecified=*/true);
  // Here `solana` is set without first looking for an existing value. When overwriting is allowed
  // it is a plain assignment that later scripts can replace; otherwise it is locked in the same
  // way as `talvexSolana`. Both names refer to the same page object.
  if (allow_overwrite_solana) {
    // Another wallet's script may replace it later.
    if (!JS_SetProperty(cx, global, "solana", page_object)) {
      context->TakeError();
    }
  } else {
    wallet_renderer::DefineLockedWindowProperty(context, global, page_object, "solana",
                                                /*enumerable_unspecified=*/true);
  }
  // Comes after the window properties are defined, so page code reached through start can find the
  // provider. The call may fail with no exception pending, so that is checked before the error is
  // taken.
  JS::RootedValue ignored(cx);
  if (!wallet_renderer::InvokeObjectMethod(frame, parts, "start", JS::HandleValueArray::empty(),
                                           &ignored) &&
      JS_IsExceptionPending(cx)) {
    context->TakeError();
  }
  // Connects without waiting for a page call. IsConnected and PublicKey do not connect by
  // themselves, so they rely on this or on an earlier call having done it.
  provider->EnsureConnected();
}

JSSolanaProvider::JSSolanaProvider(content::RenderFrame* frame, script::ScriptContext* context)
    : frame_(frame), context_(context) {}

JSSolanaProvider::~JSSolanaProvider() = default;

bool JSSolanaProvider::DefineNatives(JS::HandleObject natives) {
  struct Entry {
    const char* name;
    unsigned nargs;
    bool (JSSolanaProvider::*method)(script::ScriptArguments&);
  };
  static constexpr Entry kEntries[] = {
      {"connect", 1, &JSSolanaProvider::Connect},
      {"disconnect", 0, &JSSolanaProvider::Disconnect},
      {"isConnected", 0, &JSSolanaProvider::IsConnected},
      {"publicKey", 0, &JSSolanaProvider::PublicKey},
      {"signMessage", 2, &JSSolanaProvider::SignMessage},
      {"signTransaction", 2, &JSSolanaProvider::SignTransaction},
      {"signAllTransactions", 1, &JSSolanaProvider::SignAllTransactions},
      {"signAndSendTransaction", 3, &JSSolanaProvider::SignAndSendTransaction},
      {"request", 1, &JSSolanaProvider::Request},
      {"walletStandardInit", 0, &JSSolanaProvider::InitWalletStandard},
      {"verifyEd25519", 3, &JSSolanaProvider::VerifyEd25519},
  };
  // Each native gets the same wrapper, which sets the return value to undefined before the method
  // runs. The methods below depend on that: a bare "return true" on bad input gives script
  // undefined. When the provider is gone the wrapper does the same without calling anything.
  for (const Entry& entry : kEntries) {
    auto function = base::BindRepeating(
        [](base::WeakPtr<JSSolanaProvider> self,
           bool (JSSolanaProvider::*method)(script::ScriptArguments&),
           script::ScriptArguments& args) {
          args.args().rval().setUndefined();
          return self ? (self.get()->*method)(args) : true;
        },
        weak_factory_.GetWeakPtr(), entry.method);
    if (!context_->DefineFunction(natives, entry.name, entry.nargs, std::move(function))) {
      return false;
    }
  }
  return true;
}

// Makes one attempt in the provider's life. A bound remote returns true at once; an attempt that
// left it unbound makes later calls return false. Methods that return a promise call this first,
// so a promise is not created when there is no browser end to answer it.
bool JSSolanaProvider::EnsureConnected() {
  if (provider_.is_bound()) {
    return true;
  }
  if (connect_attempted_) {
    return false;
  }
  connect_attempted_ = true;
  frame_->GetBrowserInterface(provider_.BindNewPipeAndPassReceiver());
  provider_->Init(events_.BindNewPipeAndPassRemote());
  return provider_.is_bound();
}

std::optional<int> JSSolanaProvider::ReturnPromise(script::ScriptArguments& args,
                                                   std::optional<size_t> shape_index) {
  JSContext* cx = args.cx();
  JS::RootedObject promise(cx, context_->NewPromise());
  if (!promise) {
    return std::nullopt;
  }
  // The promise and the provider script's function that makes the page's
  // value of the browser's answer, kept together: the answer is shaped
  // before the promise settles, not in a then() that a page could reach.
  JS::RootedValueArray<2> pair(cx);
  pair[0].setObject(*promise);
  // The shaping function is optional. Connect passes index 1 because its arguments are (options,
  // shape); if that argument is absent or not callable, the second slot stays undefined and Settle
  // resolves with the unshaped answer.
  if (shape_index && *shape_index < args.size() && args.args()[*shape_index].isObject() &&
      JS::IsCallable(&args.args()[*shape_index].toObject())) {
    pair[1].set(args.args()[*shape_index]);
  }
  JS::RootedObject both(cx, JS::NewArrayObject(cx, pair));
  if (!both) {
    JS_ClearPendingException(cx);
    return std::nullopt;
  }
  JS::RootedValue kept(cx, JS::ObjectValue(*both));
  // Script gets the promise only if the pair was kept. Without an id the caller must not send the
  // request, as its reply could settle nothing.
  std::optional<int> id = pending_.Keep(context_, kept);
  if (id) {
    args.ReturnObject(promise);
  }
  return id;
}

// Common end of the promise-returning natives. It takes the pair kept under the id, rejects on any
// error, and otherwise resolves with the result, passed through the shaping function if there is
// one. An id with no entry is ignored.
void JSSolanaProvider::Settle(int id, Error error, const std::string& message,
                              base::Value result) {
  script::ContextScope scope(context_);
  JSContext* cx = context_->cx();
  JS::RootedValue kept(cx);
  if (!pending_.Take(context_, id, &kept) || !kept.isObject()) {
    return;
  }
  JS::RootedObject both(cx, &kept.toObject());
  JS::RootedValue promise(cx);
  JS::RootedValue shape(cx);
  if (!JS_GetElement(cx, both, 0, &promise) || !JS_GetElement(cx, both, 1, &shape)) {
    JS_ClearPendingException(cx);
    return;
  }
  // A failure rejects with {code, message}, the code being the numeric error value. The result
  // argument and the shaping function are not used on this path, so callers may pass a partly
  // filled or empty result along with an error.
  if (error != Error::kSuccess) {
    base::Value::Dict failure;
    failure.Set("code", static_cast<int>(error));
    failure.Set("message", message);
    wallet_renderer::SettlePromise(context_, promise, true, base::Value(std::move(failure)));
    return;
  }
  if (!shape.isObject()) {
    wallet_renderer::SettlePromise(context_, promise, false, result);
    return;
  }
  JS::RootedValueArray<1> argv(cx);
  JS::RootedValue shaped(cx);
  if (!script::FromBaseValue(cx, result, argv[0])) {
    JS_ClearPendingException(cx);
    return;
  }
  JS::RootedValue receiver(cx, JS::UndefinedValue());
  // What the shaping threw is reported; the page's value is then undefined.
  if (context_->Call(shape, receiver, argv, &shaped)) {
    shaped.setUndefined();
  }
  wallet_renderer::SettlePromise(context_, promise, false, shaped);
}

bool JSSolanaProvider::Connect(script::ScriptArguments& args) {
  if (!EnsureConnected()) {
    return true;
  }
  // The options are converted before the promise is made; anything that is not a dictionary counts
  // as no options, not as an error.
  std::optional<base::Value::Dict> options =
      args.size() > 0 ? OptionalDict(args.cx(), args.args()[0]) : std::nullopt;
  std::optional<int> id = ReturnPromise(args, 1);
  if (!id) {
    return true;
  }
  provider_->Connect(std::move(options),
                     base::BindOnce(
                         [](base::WeakPtr<JSSolanaProvider> self, int id, Error error,
                            const std::string& message, const std::string& public_key) {
                           if (self) {
                             self->Settle(id, error, message, base::Value(public_key));
                           }
                         },
                         weak_factory_.GetWeakPtr(), *id));
  return true;
}

bool JSSolanaProvider::Disconnect(script::ScriptArguments& args) {
  if (!EnsureConnected()) {
    return true;
  }
  std::optional<int> id = ReturnPromise(args);
  // Disconnect has no reply, so the promise is resolved right after the message is sent, without
  // waiting for the browser to act on it. The message goes out even when no promise could be made.
  provider_->Disconnect();
  if (id) {
    Settle(*id, Error::kSuccess, "", base::Value());
  }
  return true;
}

bool JSSolanaProvider::IsConnected(script::ScriptArguments& args) {
  bool connected = false;
  // A synchronous mojo call: the renderer's main thread waits for the browser's answer. An unbound
  // remote or a failed call reads as not connected, and this query does not open a connection
  // itself.
  if (!provider_.is_bound() || !provider_->IsConnected(&connected)) {
    connected = false;
  }
  args.Return(connected);
  return true;
}

bool JSSolanaProvider::PublicKey(script::ScriptArguments& args) {
  std::string public_key;
  // Also a synchronous call. Failure gives an empty string, and clearing it drops whatever a
  // failed call may have left in the output.
  if (!provider_.is_bound() || !provider_->GetPublicKey(&public_key)) {
    public_key.clear();
  }
  args.Return(std::string_view(public_key));
  return true;
}

bool JSSolanaProvider::SignMessage(script::ScriptArguments& args) {
  // Arguments are (message, display, shape). A message that is not bytes leaves the return value
  // undefined and asks the browser nothing.
  std::optional<std::vector<uint8_t>> message =
      args.size() > 0 ? wallet_renderer::BytesFromValue(script::ToBaseValue(args.cx(), args.args()[0]))
                      : std::nullopt;
  if (!message || !EnsureConnected()) {
    return true;
  }
  // optional DOMString display: converted as Web IDL says; a throwing
  // conversion rejects the promise.
  std::optional<std::string> display;
  // An absent or undefined display is sent as no value. The conversion comes before ReturnPromise,
  // so when it throws the page gets a promise rejected with that exception and no entry is left
  // behind in pending_.
  if (!args.args().get(1).isUndefined()) {
    display = args.DomStringAt(1);
    if (!display) {
      return script::idl::RejectWithPendingException(args.cx(), args.args().rval());
    }
  }
  std::optional<int> id = ReturnPromise(args, 2);
  if (!id) {
    return true;
  }
  provider_->SignMessage(
      *message, display,
      base::BindOnce(
          [](base::WeakPtr<JSSolanaProvider> self, int id, Error error,
             const std::string& error_message, base::Value::Dict result) {
            if (!self) {
              return;
            }
            // The browser sends the signature as base58 text and script expects bytes, so it is
            // swapped in place, decoded with a size of 64. A missing or undecodable signature
            // becomes an empty byte value. On an error the dictionary is left alone, because
            // Settle does not read it.
            if (error == Error::kSuccess) {
              const std::string* signature = result.FindString("signature");
              std::optional<std::vector<uint8_t>> bytes =
                  signature ? talvex_wallet::DecodeBase58(*signature, 64) : std::nullopt;
              result.Set("signature", wallet_renderer::BytesToValue(
                                          bytes.value_or(std::vector<uint8_t>())));
            }
            self->Settle(id, error, error_message, base::Value(std::move(result)));
          },
          weak_factory_.GetWeakPtr(), *id));
  return true;
}

bool JSSolanaProvider::SignTransaction(script::ScriptArguments& args) {
  if (args.size() < 2 || !EnsureConnected()) {
    return true;
  }
  // Arguments are (message bytes, signature pairs, shape). They are checked completely before a
  // promise exists, so bad input returns undefined to the provider script, not a promise that
  // stays open.
  std::optional<mojom::SolanaSignTransactionParamPtr> param =
      ParamFrom(script::ToBaseValue(args.cx(), args.args()[0]),
                script::ToBaseValue(args.cx(), args.args()[1]));
  if (!param) {
    return true;
  }
  std::optional<int> id = ReturnPromise(args, 2);
  if (!id) {
    return true;
  }
  provider_->SignTransaction(
      std::move(*param),
      base::BindOnce(
          [](base::WeakPtr<JSSolanaProvider> self, int id, Error error,
             const std::string& message, const std::vector<uint8_t>& bytes,
             mojom::SolanaMessageVersion version) {
            if (self) {
              self->Settle(id, error, message, SignedValue(bytes, version));
            }
          },
          weak_factory_.GetWeakPtr(), *id));
  return true;
}

bool JSSolanaProvider::SignAllTransactions(script::ScriptArguments& args) {
  if (args.size() < 1 || !EnsureConnected()) {
    return true;
  }
  base::Value list = script::ToBaseValue(args.cx(), args.args()[0]);
  if (!list.is_list()) {
    return true;
  }
  std::vector<mojom::SolanaSignTransactionParamPtr> params;
  // Each entry is a [message bytes, signature pairs] list. One bad entry ends the call before the
  // browser is asked, so the user is never shown a batch with some of its transactions left out.
  for (const base::Value& entry : list.GetList()) {
    std::optional<mojom::SolanaSignTransactionParamPtr> param =
        entry.is_list() && entry.GetList().size() == 2
            ? ParamFrom(entry.GetList()[0], entry.GetList()[1])
            : std::nullopt;
    if (!param) {
      return true;
    }
    params.push_back(std::move(*param));
  }
  std::optional<int> id = ReturnPromise(args, 1);
  if (!id) {
    return true;
  }
  provider_->SignAllTransactions(
      std::move(params),
      base::BindOnce(
          [](base::WeakPtr<JSSolanaProvider> self, int id, Error error,
             const std::string& message, const std::vector<std::vector<uint8_t>>& txs,
             const std::vector<mojom::SolanaMessageVersion>& versions) {
            if (!self) {
              return;
            }
            base::Value::List signed_txs;
            // Transactions and versions are matched by index, so the order of the request carries
            // through to the page if the browser keeps it. The loop stops at the shorter list:
            // three transactions with two versions give two results.
            for (size_t i = 0; i < txs.size() && i < versions.size(); ++i) {
              signed_txs.Append(SignedValue(txs[i], versions[i]));
            }
            self->Settle(id, error, message, base::Value(std::move(signed_txs)));
          },
          weak_factory_.GetWeakPtr(), *id));
  return true;
}

bool JSSolanaProvider::SignAndSendTransaction(script::ScriptArguments& args) {
  if (args.size() < 3 || !EnsureConnected()) {
    return true;
  }
  std::optional<mojom::SolanaSignTransactionParamPtr> param =
      ParamFrom(script::ToBaseValue(args.cx(), args.args()[0]),
                script::ToBaseValue(args.cx(), args.args()[1]));
  if (!param) {
    return true;
  }
  // The third argument is the options here, not a shaping function, so ReturnPromise gets no index
  // and the page receives the browser's dictionary as it is.
  std::optional<base::Value::Dict> options = OptionalDict(args.cx(), args.args()[2]);
  std::optional<int> id = ReturnPromise(args);
  if (!id) {
    return true;
  }
  provider_->SignAndSendTransaction(
      std::move(*param), std::move(options),
      base::BindOnce(
          [](base::WeakPtr<JSSolanaProvider> self, int id, Error error,
             const std::string& message, base::Value::Dict result) {
            if (self) {
              self->Settle(id, error, message, base::Value(std::move(result)));
            }
          },
          weak_factory_.GetWeakPtr(), *id));
  return true;
}

bool JSSolanaProvider::Request(script::ScriptArguments& args) {
  if (args.size() < 1 || !EnsureConnected()) {
    return true;
  }
  base::Value request = script::ToBaseValue(args.cx(), args.args()[0]);
  if (!request.is_dict()) {
    return true;
  }
  // A message to sign arrives as {bytes: [...]}: the browser takes bytes.
  if (base::Value::Dict* params = request.GetDict().FindDict("params")) {
    if (base::Value::Dict* message = params->FindDict("message")) {
      // Only this nested shape is rewritten: {params: {message: {bytes: [1, 2]}}} becomes {params:
      // {message: <two bytes>}}. The bytes are copied out before Set replaces the dictionary that
      // `list` points into, so `list` must not be used after that. A list that does not convert is
      // passed on unchanged.
      if (const base::Value* list = message->Find("bytes")) {
        std::optional<std::vector<uint8_t>> bytes = wallet_renderer::BytesFromValue(*list);
        if (bytes) {
          params->Set("message", base::Value(std::move(*bytes)));
        }
      }
    }
  }
  std::optional<int> id = ReturnPromise(args, 1);
  if (!id) {
    return true;
  }
  provider_->Request(std::move(request.GetDict()),
                     base::BindOnce(
                         [](base::WeakPtr<JSSolanaProvider> self, int id, Error error,
                            const std::string& message, base::Value::Dict result) {
                           if (self) {
                             self->Settle(id, error, message, base::Value(std::move(result)));
                           }
                         },
                         weak_factory_.GetWeakPtr(), *id));
  return true;
}

// Arguments are (key, message, signature). The check runs in the renderer with no browser call and
// gives a plain boolean; a missing argument or one that is not bytes counts as false, not as an
// exception.
bool JSSolanaProvider::VerifyEd25519(script::ScriptArguments& args) {
  std::optional<std::vector<uint8_t>> parts[3];
  for (size_t i = 0; i < 3 && i < args.size(); ++i) {
    parts[i] = wallet_renderer::BytesFromValue(script::ToBaseValue(args.cx(), args.args()[i]));
  }
  args.Return(parts[0] && parts[1] && parts[2] && Ed25519SignatureVerifies(*parts[0], *parts[1], *parts[2]));
  return true;
}

bool JSSolanaProvider::InitWalletStandard(script::ScriptArguments& args) {
  // A repeated call warns on the console and returns undefined, so calling it twice does not break
  // a page.
  if (wallet_standard_loaded_) {
    script::ConsoleMessage warning;
    warning.level = script::ConsoleLevel::kWarning;
    warning.text = "Wallet Standard has already been loaded.";
    context_->isolate()->AddConsoleMessage(warning);
    return true;
  }
  // A provisional frame is left alone with the loaded flag unset, so a later call can still do the
  // registration.
  if (frame_->IsProvisional()) {
    return true;
  }
  JSContext* cx = args.cx();
  JS::RootedValue standard(cx);
  if (!wallet_renderer::RunMainWorldScript(
          frame_,
          wallet_renderer::PrepareWalletStandardScript(
              wallet_renderer::ReadResourceText(wallet_renderer::IDR_WALLET_STANDARD_JS),
              wallet_renderer::ReadImageResourceDataUrl(wallet_renderer::IDR_WALLET_ICON_PNG)),
          &standard) ||
      !standard.isObject()) {
    // Nothing registered: a later call tries again.
    return true;
  }
  JS::RootedObject global(cx, context_->global());
  JS::RootedValue provider(cx);
  // The object registered is the one Install put on the window, so Wallet Standard users and
  // direct users of `talvexSolana` share one provider and its connection.
  if (!JS_GetProperty(cx, global, "talvexSolana", &provider)) {
    JS_ClearPendingException(cx);
    return true;
  }
  // Registered from here on, whatever initialize does: a page gets one
  // wallet object.
  wallet_standard_loaded_ = true;
  JS::RootedObject standard_object(cx, &standard.toObject());
  JS::RootedValueArray<1> argv(cx);
  argv[0].set(provider);
  JS::RootedValue ignored(cx);
  // Called here, inside the page's own call, so that what initialize
  // throws reaches the page code that asked (or the app-ready listener's
  // report), as any callee's exception would.
  if (!wallet_renderer::InvokeObjectMethod(frame_, standard_object, "initialize", argv,
                                           &ignored)) {
    // Returns false only when an exception is pending, which is how the engine learns that the
    // native threw. A call that failed without one returns normally with undefined.
    return !JS_IsExceptionPending(cx);
  }
  return true;
}

// Calls emit on the window's `talvexSolana`. A failure while the arguments are prepared clears the
// exception and drops the event, as no script caller is waiting for it.
void JSSolanaProvider::FireEvent(const char* name, const std::optional<std::string>& key) {
  JSContext* cx = context_->cx();
  script::ContextScope scope(context_);
  JS::RootedObject global(cx, context_->global());
  JS::RootedValue provider(cx);
  JSString* event_name = script::NewString(cx, name);
  if (!event_name || !JS_GetProperty(cx, global, "talvexSolana", &provider) ||
      !provider.isObject()) {
    JS_ClearPendingException(cx);
    return;
  }
  JS::RootedValueArray<2> argv(cx);
  argv[0].setString(event_name);
  if (key) {
    // The library's key object, made by the provider's own script.
    JS::RootedValue make(cx);
    JSString* text = script::NewString(cx, *key);
    JS::RootedValueArray<1> key_args(cx);
    // makeKey was stored by Install in the context's private data, where it is looked up by the
    // same constant. If it cannot be read back, the event is dropped instead of being sent without
    // its key.
    if (!text || !context_->GetPrivate(kMakeKeyKey, &make) || !make.isObject()) {
      JS_ClearPendingException(cx);
      return;
    }
    key_args[0].setString(text);
    JS::RootedValue receiver(cx, JS::UndefinedValue());
    context_->Call(make, receiver, key_args, argv[1]);
  } else {
    argv[1].setNull();
  }
  // The argument count depends on the event. "accountChanged" always has a second argument, so
  // losing the account gives emit("accountChanged", null), while "disconnect" without a key gives
  // emit("disconnect") with nothing after it.
  if (key || std::string_view(name) == "accountChanged") {
    wallet_renderer::InvokeWindowObjectMethod(frame_, "talvexSolana", "emit", argv);
  } else {
    JS::RootedValueArray<1> only_name(cx);
    only_name[0].setString(event_name);
    wallet_renderer::InvokeWindowObjectMethod(frame_, "talvexSolana", "emit", only_name);
  }
}

// No account is a valid input and reaches page handlers as null; with an account they receive the
// library's key object, not the text.
void JSSolanaProvider::AccountChangedEvent(const std::optional<std::string>& account) {
  FireEvent("accountChanged", account);
}

void JSSolanaProvider::DisconnectEvent() {
  FireEvent("disconnect", std::nullopt);
}
