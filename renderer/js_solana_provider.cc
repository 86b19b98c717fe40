#include "renderer/js_solana_provider.h"

#include <utility>

#include "base/functional/bind.h"
#include "components/talvex_wallet/common/base58.h"
#include "renderer/bindings/script_context.h"
#include "renderer/frame/render_frame.h"
#include "renderer/resources/wallet_renderer_resources.h"
#include "renderer/wallet_script_helpers.h"
#include "renderer/wallet_standard_script.h"

namespace {

namespace mojom = zelko_wallet::mojom;

constexpr char kDocumentDataKey[] = "wallet::JSSolanaProvider";
constexpr char kInvalidParameters[] = "Invalid method parameters.";

// The page object. Byte strings cross to the natives as lists of numbers;
// the natives answer lists the script turns back into Uint8Arrays.
constexpr char kProviderScript[] = R"JS((natives, global, config) => {
  const define = $Object.defineProperty, freeze = $Object.freeze;
  const TypeErrorOf = TypeError, consoleError = global.console.error;
  const Uint8ArrayOf = Uint8Array, ArrayBufferOf = ArrayBuffer;
  const isView = ArrayBuffer.isView, then = Promise.prototype.then;
  const addWindowListener = global.addEventListener;
  const listeners = $Object.create(null);
  const invalid = () => new TypeErrorOf(config.invalidParameters);
  const after = (promise, f) => promise === undefined ? undefined : $Function.call(then, promise, f);

  // The bytes a page value holds, as a list; null when it holds none.
  const byteList = value => {
    let view;
    if (value instanceof ArrayBufferOf) { view = new Uint8ArrayOf(value); }
    else if (isView(value)) { view = new Uint8ArrayOf(value.buffer, value.byteOffset, value.byteLength); }
    else { return null; }
    return $Array.from(view);
  };
  const isDictionary = value => value !== null && typeof value === 'object' &&
      !$Array.isArray(value) && !(value instanceof ArrayBufferOf) && !isView(value);
  const keyText = value => {
    if (value === null || value === undefined || typeof value.toString !== 'function') { return null; }
    const text = value.toString();
    return typeof text === 'string' ? text : null;
  };
  // The public key of an account, as pages use one.
  const makeKey = text => {
    const key = {};
    const get = () => text;
    for (const name of ['toBase58', 'toString', 'toJSON']) {
      define(key, name, {value: get, enumerable: false});
    }
    define(key, 'toBytes', {value: () => new Uint8ArrayOf(natives.base58Decode(text)), enumerable: false});
    define(key, 'toBuffer', {value: () => new Uint8ArrayOf(natives.base58Decode(text)), enumerable: false});
    define(key, 'equals', {value: other => keyText(other) === text, enumerable: false});
    return freeze(key);
  };
  // [message bytes, [[signature bytes or null, public key], ...]], or null:
  // also for a member that throws when read or is not the function it
  // should be (the page then gets the provider's own TypeError).
  const readTransaction = tx => {
    try { return readTransactionMembers(tx); } catch (e) { return null; }
  };
  const readTransactionMembers = tx => {
    if (tx === null || typeof tx !== 'object') { return null; }
    const message = tx.message;
    const versioned = message !== null && typeof message === 'object';
    const serialized = versioned ? message.serialize() : tx.serializeMessage();
    const bytes = byteList(serialized);
    const signatures = tx.signatures;
    if (bytes === null || !$Array.isArray(signatures)) { return null; }
    const pairs = [];
    if (versioned) {
      const keys = message.staticAccountKeys;
      if (!$Array.isArray(keys) || keys.length < signatures.length) { return null; }
      for (let i = 0; i < signatures.length; ++i) {
        const signature = byteList(signatures[i]);
        const key = keyText(keys[i]);
        if (signature === null || key === null) { return null; }
        $Array.push(pairs, [signature, key]);
      }
    } else {
      for (let i = 0; i < signatures.length; ++i) {
        const entry = signatures[i];
        if (entry === null || typeof entry !== 'object') { return null; }
        let signature = null;
        if (entry.signature !== null && entry.signature !== undefined) {
          signature = byteList(entry.signature);
          if (signature === null) { return null; }
        }
        const key = keyText(entry.publicKey);
        if (key === null) { return null; }
        $Array.push(pairs, [signature, key]);
      }
    }
    return {versioned, bytes, pairs, kind: tx.constructor};
  };
  const rebuild = (read, signed) => {
    const bytes = new Uint8ArrayOf(signed.bytes);
    const kind = read.kind;
    if (signed.version === 1) { return kind && typeof kind.deserialize === 'function' ? kind.deserialize(bytes) : undefined; }
    return kind && typeof kind.from === 'function' ? kind.from(bytes) : undefined;
  };

  const provider = {};
  const getter = (name, get) => define(provider, name, {get, enumerable: true, configurable: true});
  const method = (name, value, writable) =>
      define(provider, name, {value, writable, enumerable: true, configurable: true});
  getter('isPhantom', () => true);
  getter('isTalvexWallet', () => true);
  getter('isConnected', () => natives.isConnected());
  getter('publicKey', () => {
    const text = natives.publicKey();
    return text ? makeKey(text) : null;
  });
  method('connect', function connect(options) {
    let sent = null;
    if (arguments.length > 0 && options !== null && options !== undefined) {
      if (!isDictionary(options)) { throw invalid(); }
      sent = options;
    }
    return after(natives.connect(sent), text => {
      const key = makeKey(text);
      provider.emit('connect', key);
      return {publicKey: key};
    });
  }, false);
  method('disconnect', () => natives.disconnect(), false);
  method('signMessage', function signMessage(message, display) {
    if (arguments.length < 1) { throw invalid(); }
    const bytes = byteList(message);
    if (bytes === null) { throw invalid(); }
    return after(natives.signMessage(bytes, typeof display === 'string' ? display : null),
                 result => ({publicKey: makeKey(result.publicKey),
                             signature: new Uint8ArrayOf(result.signature)}));
  }, false);
  method('signTransaction', function signTransaction(tx) {
    const read = arguments.length < 1 ? null : readTransaction(tx);
    if (read === null) { throw invalid(); }
    return after(natives.signTransaction(read.bytes, read.pairs), signed => rebuild(read, signed));
  }, false);
  method('signAllTransactions', function signAllTransactions(txs) {
    if (!$Array.isArray(txs)) { throw invalid(); }
    const reads = [];
    for (let i = 0; i < txs.length; ++i) {
      const read = readTransaction(txs[i]);
      if (read === null) { throw invalid(); }
      $Array.push(reads, read);
    }
    return after(natives.signAllTransactions($Array.map(reads, read => [read.bytes, read.pairs])),
                 signed => $Array.map(signed, (one, i) => rebuild(reads[i], one)));
  }, false);
  method('signAndSendTransaction', function signAndSendTransaction(tx, options) {
    const read = arguments.length < 1 ? null : readTransaction(tx);
    if (read === null) { throw invalid(); }
    let sent = null;
    if (options !== null && options !== undefined) {
      if (!isDictionary(options)) { throw invalid(); }
      sent = options;
    }
    return natives.signAndSendTransaction(read.bytes, read.pairs, sent);
  }, false);
  method('request', function request(args) {
    if (arguments.length < 1 || !isDictionary(args) || typeof args.method !== 'string') {
      throw invalid();
    }
    let sent = args;
    const params = args.params;
    if (args.method === 'signMessage' && isDictionary(params)) {
      const bytes = byteList(params.message);
      sent = $Object.assign({}, args, {params: $Object.assign({}, params,
          bytes === null ? {} : {message: {bytes}})});
    }
    return after(natives.request(sent), result =>
        args.method === 'connect' ? {publicKey: makeKey(result.publicKey)} : result);
  }, false);
  method('walletStandardInit', function walletStandardInit() { natives.walletStandardInit(); },
         false);

  const on = (name, listener) => {
    if (typeof listener === 'function') { (listeners[name] || (listeners[name] = [])).push(listener); }
    return provider;
  };
  const off = (name, listener) => {
    const list = listeners[name];
    const index = list ? $Array.indexOf(list, listener) : -1;
    if (index >= 0) { $Array.splice(list, index, 1); }
    return provider;
  };
  method('on', on, true);
  method('addListener', on, true);
  method('removeListener', off, true);
  method('off', off, true);
  method('emit', function emit(name) {
    const list = listeners[name];
    if (!list || list.length === 0) { return false; }
    const rest = $Array.slice(arguments, 1);
    for (const listener of $Array.slice(list)) {
      try { $Function.apply(listener, provider, rest); }
      catch (e) { consoleError('Uncaught ' + String(e)); }
    }
    return true;
  }, false);
  define(provider, '_makeKey', {value: makeKey, enumerable: false});

  // Run once the installer has put the provider on the window.
  const start = () => {
    if (typeof addWindowListener === 'function') {
      $Function.call(addWindowListener, global, 'wallet-standard:app-ready',
                     () => provider.walletStandardInit());
    }
  };
  return {provider, start};
})JS";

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

base::Value SignedValue(const std::vector<uint8_t>& bytes, mojom::SolanaMessageVersion version) {
  base::Value::Dict signed_tx;
  signed_tx.Set("bytes", wallet_renderer::BytesToValue(bytes));
  signed_tx.Set("version", static_cast<int>(version));
  return base::Value(std::move(signed_tx));
}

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
  if (!JS_GetProperty(cx, global, "talvexSolana", &existing) || !existing.isUndefined()) {
    JS_ClearPendingException(cx);
    return;
  }
  auto owned = std::make_unique<JSSolanaProvider>(frame, context);
  JSSolanaProvider* provider = owned.get();
  frame->document_user_data().SetUserData(kDocumentDataKey, std::move(owned));
  JS::RootedValue install(cx);
  JS::RootedObject natives(cx, JS_NewPlainObject(cx));
  if (!natives || !provider->DefineNatives(natives) ||
      !wallet_renderer::RunMainWorldScript(frame, kProviderScript, &install) ||
      !install.isObject()) {
    return;
  }
  base::Value::Dict config;
  config.Set("invalidParameters", kInvalidParameters);
  JS::RootedValueArray<3> argv(cx);
  argv[0].setObject(*natives);
  argv[1].setObject(*global);
  if (!script::FromBaseValue(cx, base::Value(std::move(config)), argv[2])) {
    return;
  }
  JS::RootedValue receiver(cx, JS::UndefinedValue());
  JS::RootedValue made(cx);
  JS::RootedValue page_object(cx);
  if (context->Call(install, receiver, argv, &made) || !made.isObject()) {
    return;
  }
  JS::RootedObject parts(cx, &made.toObject());
  if (!JS_GetProperty(cx, parts, "provider", &page_object) || !page_object.isObject()) {
    JS_ClearPendingException(cx);
    return;
  }
  wallet_renderer::DefineLockedWindowProperty(context, global, page_object, "talvexSolana",
                                              /*enumerable_unspecified=*/true);
  if (allow_overwrite_solana) {
    // Another wallet's script may replace it later.
    if (!JS_SetProperty(cx, global, "solana", page_object)) {
      context->TakeError();
    }
  } else {
    wallet_renderer::DefineLockedWindowProperty(context, global, page_object, "solana",
                                                /*enumerable_unspecified=*/true);
  }
  JS::RootedValue ignored(cx);
  if (!wallet_renderer::InvokeObjectMethod(frame, parts, "start", JS::HandleValueArray::empty(),
                                           &ignored) &&
      JS_IsExceptionPending(cx)) {
    context->TakeError();
  }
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
      {"base58Decode", 1, &JSSolanaProvider::Base58Decode},
      {"walletStandardInit", 0, &JSSolanaProvider::InitWalletStandard},
  };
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

std::optional<int> JSSolanaProvider::ReturnPromise(script::ScriptArguments& args) {
  JSContext* cx = args.cx();
  JS::RootedObject promise(cx, context_->NewPromise());
  if (!promise) {
    return std::nullopt;
  }
  JS::RootedValue kept(cx, JS::ObjectValue(*promise));
  std::optional<int> id = pending_.Keep(context_, kept);
  if (id) {
    args.ReturnObject(promise);
  }
  return id;
}

void JSSolanaProvider::Settle(int id, Error error, const std::string& message,
                              base::Value result) {
  script::ContextScope scope(context_);
  JS::RootedValue promise(context_->cx());
  if (!pending_.Take(context_, id, &promise)) {
    return;
  }
  if (error != Error::kSuccess) {
    base::Value::Dict failure;
    failure.Set("code", static_cast<int>(error));
    failure.Set("message", message);
    wallet_renderer::SettlePromise(context_, promise, true, base::Value(std::move(failure)));
    return;
  }
  wallet_renderer::SettlePromise(context_, promise, false, result);
}

bool JSSolanaProvider::Connect(script::ScriptArguments& args) {
  if (!EnsureConnected()) {
    return true;
  }
  std::optional<base::Value::Dict> options =
      args.size() > 0 ? OptionalDict(args.cx(), args.args()[0]) : std::nullopt;
  std::optional<int> id = ReturnPromise(args);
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
  provider_->Disconnect();
  if (id) {
    Settle(*id, Error::kSuccess, "", base::Value());
  }
  return true;
}

bool JSSolanaProvider::IsConnected(script::ScriptArguments& args) {
  bool connected = false;
  if (!provider_.is_bound() || !provider_->IsConnected(&connected)) {
    connected = false;
  }
  args.Return(connected);
  return true;
}

bool JSSolanaProvider::PublicKey(script::ScriptArguments& args) {
  std::string public_key;
  if (!provider_.is_bound() || !provider_->GetPublicKey(&public_key)) {
    public_key.clear();
  }
  args.Return(std::string_view(public_key));
  return true;
}

bool JSSolanaProvider::SignMessage(script::ScriptArguments& args) {
  std::optional<std::vector<uint8_t>> message =
      args.size() > 0 ? wallet_renderer::BytesFromValue(script::ToBaseValue(args.cx(), args.args()[0]))
                      : std::nullopt;
  if (!message || !EnsureConnected()) {
    return true;
  }
  std::optional<std::string> display = args.StringAt(1);
  std::optional<int> id = ReturnPromise(args);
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
  std::optional<mojom::SolanaSignTransactionParamPtr> param =
      ParamFrom(script::ToBaseValue(args.cx(), args.args()[0]),
                script::ToBaseValue(args.cx(), args.args()[1]));
  if (!param) {
    return true;
  }
  std::optional<int> id = ReturnPromise(args);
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
  std::optional<int> id = ReturnPromise(args);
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
      if (const base::Value* list = message->Find("bytes")) {
        std::optional<std::vector<uint8_t>> bytes = wallet_renderer::BytesFromValue(*list);
        if (bytes) {
          params->Set("message", base::Value(std::move(*bytes)));
        }
      }
    }
  }
  std::optional<int> id = ReturnPromise(args);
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

bool JSSolanaProvider::Base58Decode(script::ScriptArguments& args) {
  std::optional<std::string> text = args.StringAt(0);
  std::optional<std::vector<uint8_t>> bytes =
      text ? talvex_wallet::DecodeBase58(*text, 64) : std::nullopt;
  return args.ReturnValue(wallet_renderer::BytesToValue(bytes.value_or(std::vector<uint8_t>())));
}

bool JSSolanaProvider::InitWalletStandard(script::ScriptArguments& args) {
  if (wallet_standard_loaded_) {
    script::ConsoleMessage warning;
    warning.level = script::ConsoleLevel::kWarning;
    warning.text = "Wallet Standard has already been loaded.";
    context_->isolate()->AddConsoleMessage(warning);
    return true;
  }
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
    return !JS_IsExceptionPending(cx);
  }
  return true;
}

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
    // The key object the page expects, made by the provider's own script.
    JS::RootedObject object(cx, &provider.toObject());
    JS::RootedValue make(cx);
    JSString* text = script::NewString(cx, *key);
    JS::RootedValueArray<1> key_args(cx);
    if (!text || !JS_GetProperty(cx, object, "_makeKey", &make) || !make.isObject()) {
      JS_ClearPendingException(cx);
      return;
    }
    key_args[0].setString(text);
    context_->Call(make, provider, key_args, argv[1]);
  } else {
    argv[1].setNull();
  }
  if (key || std::string_view(name) == "accountChanged") {
    wallet_renderer::InvokeWindowObjectMethod(frame_, "talvexSolana", "emit", argv);
  } else {
    JS::RootedValueArray<1> only_name(cx);
    only_name[0].setString(event_name);
    wallet_renderer::InvokeWindowObjectMethod(frame_, "talvexSolana", "emit", only_name);
  }
}

void JSSolanaProvider::AccountChangedEvent(const std::optional<std::string>& account) {
  FireEvent("accountChanged", account);
}

void JSSolanaProvider::DisconnectEvent() {
  FireEvent("disconnect", std::nullopt);
}
