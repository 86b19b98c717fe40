/*
 * Puts an Ethereum provider object on a document's window and carries its calls to the browser
 * process over mojo. Install defines native functions, runs the provider script with them and
 * publishes the page object that the script returns. A native that needs the browser connects if
 * necessary, keeps a promise or callback under an id and sends the request; the reply takes the
 * entry back by that id and completes it. Browser events run the other way and end in emit on the
 * page object. Chain id, connected flag and selected address are cached here, so reading them
 * needs no round trip.
 */
#include "renderer/js_ethereum_provider.h"

#include <cinttypes>
#include <cstring>
#include <utility>

#include "base/functional/bind.h"
#include "base/rand_util.h"
#include "base/strings/stringprintf.h"
#include "base/strings/utf_string_conversions.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "renderer/bindings/script_context.h"
#include "renderer/frame/render_frame.h"
#include "renderer/resources/wallet_provider_scripts.h"
#include "renderer/resources/wallet_renderer_resources.h"
#include "renderer/wallet_script_helpers.h"
#include "ui/base/resource/resource_bundle.h"

namespace {

namespace mojom = zelko_wallet::mojom;
namespace provider_scripts = wallet_renderer::provider_scripts;

constexpr char kDocumentDataKey[] = "wallet::JSEthereumProvider";

// A random version-4 UUID.
std::string NewUuid() {
  // Sixteen random bytes are split into two words, and two groups then get fixed bits. The third
  // group keeps 12 random bits under the version digit 4: 0xabcd becomes 0x0bcd | 0x4000 = 0x4bcd.
  // The fourth keeps 14 bits under the variant bits 10: 0x1234 becomes 0x9234, so its first digit
  // is 8, 9, a or b. Byte order does not matter, as the input is random.
  uint8_t bytes[16];
  base::RandBytes(bytes, sizeof(bytes));
  uint64_t hi = 0;
  uint64_t lo = 0;
  std::memcpy(&hi, bytes, 8);
  std::memcpy(&lo, bytes + 8, 8);
  return base::StringPrintf("%08x-%04x-%04x-%04x-%012" PRIx64,
                            static_cast<unsigned>(hi >> 32),
                            static_cast<unsigned>((hi >> 16) & 0xffff),
                            static_cast<unsigned>((hi & 0x0fff) | 0x4000),
                            static_cast<unsigned>(((lo >> 48) & 0x3fff) | 0x8000),
                            static_cast<uint64_t>(lo & 0xffffffffffffULL));
}

}  // namespace

// static
void JSEthereumProvider::Install(content::RenderFrame* frame, script::ScriptContext* context,
                                 bool install_ethereum, bool allow_overwrite_ethereum) {
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  JS::RootedObject global(cx, context->global());
  JS::RootedValue existing(cx);
  // A second call for the same window stops here, before SetUserData could replace the provider
  // that the existing page object talks to. A getter that throws also stops the install, and its
  // exception is cleared so that it does not surface in unrelated script.
  if (!JS_GetProperty(cx, global, "talvexEthereum", &existing) || !existing.isUndefined()) {
    JS_ClearPendingException(cx);
    return;
  }
  auto owned = std::make_unique<JSEthereumProvider>(frame, context);
  JSEthereumProvider* provider = owned.get();
  // The document data owns the provider from here on. The early returns below leave it there
  // without a page object, which is harmless to the page: nothing on the window refers to it.
  frame->document_user_data().SetUserData(kDocumentDataKey, std::move(owned));

  JS::RootedObject natives(cx, JS_NewPlainObject(cx));
  if (!natives || !provider->DefineNatives(natives)) {
    return;
  }
  base::Value::Dict config;
  // A missing icon becomes an empty string; it does not stop the install.
  config.Set("icon", wallet_renderer::ReadImageResourceDataUrl(wallet_renderer::IDR_WALLET_ICON_PNG)
                         .value_or(std::string()));
  config.Set("rdns", kRdns);
  // The UUID is new for each install, so two documents of the same site see different values.
  config.Set("uuid", NewUuid());
  JS::RootedValue made(cx);
  JS::RootedValue page_object(cx);
  if (!wallet_renderer::RunProviderScript(frame, context, natives, base::Value(std::move(config)),
                                          provider_scripts::kEthereumProviderScript,
                                          "ethereum_provider", &made)) {
    return;
  }
  // The result is used as an object without a check, so success from RunProviderScript has to mean
  // that the script returned one.
  JS::RootedObject parts(cx, &made.toObject());
  if (!JS_GetProperty(cx, parts, "provider", &page_object) || !page_object.isObject()) {
    JS_ClearPendingException(cx);
    return;
  }
  // The calls a page relies on cannot be swapped out under it; isMetaMask
  // stays writable for pages that pretend to be another wallet.
  JS::RootedObject page_provider(cx, &page_object.toObject());
  for (const char* name : {"request", "isConnected", "enable", "sendAsync"}) {
    wallet_renderer::SetPropertyWritability(context, page_provider, name, false);
  }
  wallet_renderer::SetPropertyWritability(context, page_provider, "isMetaMask", true);
  wallet_renderer::DefineLockedWindowProperty(context, global, page_object, "talvexEthereum",
                                              /*enumerable_unspecified=*/true);
  // There are three cases for `ethereum`. If it is undefined and overwriting is allowed, it
  // becomes an ordinary assigned property. If it is undefined and overwriting is not allowed, it
  // is locked like `talvexEthereum`. If something is already there, it is left alone. Both names
  // refer to the same page object.
  if (install_ethereum) {
    JS::RootedValue current(cx);
    if (!JS_GetProperty(cx, global, "ethereum", &current)) {
      JS_ClearPendingException(cx);
    } else if (current.isUndefined() && allow_overwrite_ethereum) {
      // Another wallet's script may replace it later.
      if (!JS_SetProperty(cx, global, "ethereum", page_object)) {
        context->TakeError();
      }
    } else if (current.isUndefined()) {
      wallet_renderer::DefineLockedWindowProperty(context, global, page_object, "ethereum",
                                                  /*enumerable_unspecified=*/true);
    }
  }
  // Runs after the window properties are set, so that page code reached through start can already
  // find the provider. The call can fail without an exception, hence the separate pending check
  // before the error is taken.
  JS::RootedValue ignored(cx);
  if (!wallet_renderer::InvokeObjectMethod(frame, parts, "start", JS::HandleValueArray::empty(),
                                           &ignored) &&
      JS_IsExceptionPending(cx)) {
    context->TakeError();
  }
  // Connecting now, not at the first page call, hands the browser the event listener early, so
  // chain and account events can reach a page that has not called anything yet.
  provider->EnsureConnected();
}

JSEthereumProvider::JSEthereumProvider(content::RenderFrame* frame,
                                       script::ScriptContext* context)
    : content::RenderFrameObserver(frame), frame_(frame), context_(context) {}

JSEthereumProvider::~JSEthereumProvider() = default;

// Fills the object that the provider script calls into. The chain of && stops at the first
// function that cannot be defined, and Install then gives up before running the script.
bool JSEthereumProvider::DefineNatives(JS::HandleObject natives) {
  // Wraps a member function so that it holds the provider weakly. Script functions can outlive the
  // document data that owns the provider; a call after that returns undefined and true, meaning no
  // exception is pending.
  auto bind = [this](bool (JSEthereumProvider::*method)(script::ScriptArguments&)) {
    return base::BindRepeating(
        [](base::WeakPtr<JSEthereumProvider> self,
           bool (JSEthereumProvider::*method)(script::ScriptArguments&),
           script::ScriptArguments& args) {
          if (!self) {
            args.args().rval().setUndefined();
            return true;
          }
          return (self.get()->*method)(args);
        },
        weak_factory_.GetWeakPtr(), method);
  };
  // The same weak wrapping for small readers of cached fields. They neither connect nor ask the
  // browser, and they answer with whatever the last reply or event stored.
  auto value = [this](auto read) {
    return base::BindRepeating(
        [](base::WeakPtr<JSEthereumProvider> self, decltype(read) read,
           script::ScriptArguments& args) {
          if (self) {
            return read(*self, args);
          }
          args.args().rval().setUndefined();
          return true;
        },
        weak_factory_.GetWeakPtr(), read);
  };
  return context_->DefineFunction(natives, "request", 1, bind(&JSEthereumProvider::Request)) &&
         context_->DefineFunction(natives, "enable", 0, bind(&JSEthereumProvider::Enable)) &&
         context_->DefineFunction(natives, "send", 2, bind(&JSEthereumProvider::Send)) &&
         context_->DefineFunction(natives, "sendAsync", 2, bind(&JSEthereumProvider::SendAsync)) &&
         context_->DefineFunction(natives, "isUnlocked", 0,
                                  bind(&JSEthereumProvider::IsUnlocked)) &&
         context_->DefineFunction(natives, "walletName", 0,
                                  bind(&JSEthereumProvider::WalletName)) &&
         context_->DefineFunction(natives, "isConnected", 0,
                                  value([](JSEthereumProvider& self, script::ScriptArguments& args) {
                                    args.Return(self.is_connected_);
                                    return true;
                                  })) &&
         context_->DefineFunction(natives, "chainId", 0,
                                  value([](JSEthereumProvider& self, script::ScriptArguments& args) {
                                    args.Return(std::string_view(self.chain_id_));
                                    return true;
                                  })) &&
         context_->DefineFunction(
             natives, "networkVersion", 0,
             value([](JSEthereumProvider& self, script::ScriptArguments& args) {
               // The network version is the chain id in decimal: "0x1" reads as "1" and "0x89" as
               // "137". An id that does not parse, or needs more than 64 bits, reads as undefined.
               std::optional<talvex_wallet::Uint256> value =
                   talvex_wallet::HexValueToUint256(self.chain_id_);
               if (!value || !value->FitsUint64()) {
                 args.args().rval().setUndefined();
                 return true;
               }
               // The temporary string lives until the end of this full expression, so the view is
               // valid for the whole call. Storing the view in a variable first would leave it
               // dangling.
               args.Return(std::string_view(value->ToDecimalString()));
               return true;
             })) &&
         context_->DefineFunction(natives, "selectedAddress", 0,
                                  value([](JSEthereumProvider& self, script::ScriptArguments& args) {
                                    // No selected account reads as undefined, not as an empty
                                    // string.
                                    if (self.selected_address_.empty()) {
                                      args.args().rval().setUndefined();
                                    } else {
                                      args.Return(std::string_view(self.selected_address_));
                                    }
                                    return true;
                                  }));
}

// Tries to connect at most once in the provider's life. A bound remote returns true straight away;
// if the one attempt left it unbound, later calls return false without asking the frame again.
// Callers check this before making a promise, so that no promise is handed out with nobody to
// answer it.
bool JSEthereumProvider::EnsureConnected() {
  if (provider_.is_bound()) {
    return true;
  }
  if (connect_attempted_) {
    return false;
  }
  connect_attempted_ = true;
  frame_->GetBrowserInterface(provider_.BindNewPipeAndPassReceiver());
  // Hands the browser the other end of events_, over which the EventsListener methods are called.
  provider_->Init(events_.BindNewPipeAndPassRemote());
  return provider_.is_bound();
}

// The promise is kept in pending_ first and returned to script only when that gave an id. Without
// an id no reply could find it, so the caller must send nothing and script gets undefined.
std::optional<int> JSEthereumProvider::ReturnPromise(script::ScriptArguments& args) {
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

// Takes one request object. The return value starts as undefined and stays so on each early exit;
// otherwise ReturnPromise replaces it. The input is converted before the promise is made, and the
// browser receives that converted copy, not the page's live object.
bool JSEthereumProvider::Request(script::ScriptArguments& args) {
  args.args().rval().setUndefined();
  if (args.size() < 1 || !args.args()[0].isObject() || !EnsureConnected()) {
    return true;
  }
  base::Value input = script::ToBaseValue(args.cx(), args.args()[0]);
  std::optional<int> id = ReturnPromise(args);
  if (!id) {
    return true;
  }
  provider_->Request(std::move(input),
                     base::BindOnce(&JSEthereumProvider::OnReply, weak_factory_.GetWeakPtr(), *id,
                                    /*is_callback=*/false));
  return true;
}

bool JSEthereumProvider::Enable(script::ScriptArguments& args) {
  args.args().rval().setUndefined();
  if (!EnsureConnected()) {
    return true;
  }
  std::optional<int> id = ReturnPromise(args);
  if (id) {
    provider_->Enable(base::BindOnce(&JSEthereumProvider::OnReply, weak_factory_.GetWeakPtr(),
                                     *id, /*is_callback=*/false));
  }
  return true;
}

bool JSEthereumProvider::Send(script::ScriptArguments& args) {
  args.args().rval().setUndefined();
  if (args.size() < 2) {
    return true;
  }
  // Converting the method name to a string can run page code and throw. Returning false then tells
  // the engine that an exception is pending, unlike the other early exits, which return true with
  // undefined.
  std::optional<std::string> method = args.DomStringAt(0);
  if (!method) {
    return false;
  }
  if (!EnsureConnected()) {
    return true;
  }
  base::Value params = script::ToBaseValue(args.cx(), args.args()[1]);
  std::optional<int> id = ReturnPromise(args);
  if (id) {
    provider_->Send(*method, std::move(params),
                    base::BindOnce(&JSEthereumProvider::OnReply, weak_factory_.GetWeakPtr(), *id,
                                   /*is_callback=*/false));
  }
  return true;
}

// The callback form: the page's callback object takes the promise's place in pending_, and script
// gets undefined back. The is_callback flag passed along with the id tells OnReply which kind of
// entry it will find.
bool JSEthereumProvider::SendAsync(script::ScriptArguments& args) {
  args.args().rval().setUndefined();
  if (args.size() < 2 || !args.args()[1].isObject() || !EnsureConnected()) {
    return true;
  }
  base::Value payload = script::ToBaseValue(args.cx(), args.args()[0]);
  JS::RootedValue callback(args.cx(), args.args()[1]);
  std::optional<int> id = pending_.Keep(context_, callback);
  if (id) {
    provider_->SendAsync(std::move(payload),
                         base::BindOnce(&JSEthereumProvider::OnReply, weak_factory_.GetWeakPtr(),
                                        *id, /*is_callback=*/true));
  }
  return true;
}

// The browser is asked whether the wallet is locked and the page is told the opposite, so locked =
// true resolves the promise with false. This reply has no error path and does not go through
// OnReply.
bool JSEthereumProvider::IsUnlocked(script::ScriptArguments& args) {
  args.args().rval().setUndefined();
  if (!EnsureConnected()) {
    return true;
  }
  std::optional<int> id = ReturnPromise(args);
  if (!id) {
    return true;
  }
  provider_->IsLocked(base::BindOnce(
      [](base::WeakPtr<JSEthereumProvider> self, int id, bool locked) {
        if (!self) {
          return;
        }
        // Replies arrive from the message loop with no script running, so the context has to be
        // entered before values are created or the promise is settled.
        script::ContextScope scope(self->context_);
        JS::RootedValue promise(self->context_->cx());
        if (self->pending_.Take(self->context_, id, &promise)) {
          JS::RootedValue unlocked(self->context_->cx(), JS::BooleanValue(!locked));
          wallet_renderer::SettlePromise(self->context_, promise, false, unlocked);
        }
      },
      weak_factory_.GetWeakPtr(), *id));
  return true;
}

// Needs no connection. An absent resource bundle and an empty localized string both lead to the
// default name.
bool JSEthereumProvider::WalletName(script::ScriptArguments& args) {
  std::string name;
  if (ui::ResourceBundle::HasSharedInstance()) {
    name = base::UTF16ToUTF8(
        ui::ResourceBundle::GetSharedInstance().GetLocalizedString(kWalletNameMessageId));
  }
  args.Return(std::string_view(name.empty() ? std::string(kDefaultWalletName) : name));
  return true;
}

void JSEthereumProvider::DidDispatchDOMContentLoadedEvent() {
  // One "connect" per document.
  if (chain_asked_ || !EnsureConnected()) {
    return;
  }
  chain_asked_ = true;
  provider_->GetChainId(
      base::BindOnce(&JSEthereumProvider::OnGetChainId, weak_factory_.GetWeakPtr()));
}

// The single place that sets is_connected_. Until this answer arrives isConnected reads false,
// even though the mojo pipe may have been bound since Install.
void JSEthereumProvider::OnGetChainId(const std::string& chain_id) {
  base::Value::Dict payload;
  payload.Set("chainId", chain_id);
  FireEvent("connect", base::Value(std::move(payload)));
  is_connected_ = true;
  chain_id_ = chain_id;
}

// Common end of Request, Enable, Send and SendAsync. The selected address is updated before the
// pending entry is looked up, so it changes even when there is nothing left to settle.
void JSEthereumProvider::OnReply(int id, bool is_callback, base::Value request_id,
                                 base::Value response, bool reject,
                                 const std::string& allowed_account,
                                 bool refresh_selected_address) {
  // Only account answers move the selected address; a refusal clears it.
  if (refresh_selected_address) {
    selected_address_ = allowed_account;
  }
  JSContext* cx = context_->cx();
  script::ContextScope scope(context_);
  JS::RootedValue kept(cx);
  if (!pending_.Take(context_, id, &kept) || !kept.isObject()) {
    return;
  }
  JS::RootedValue value(cx);
  if (!script::FromBaseValue(cx, response, &value)) {
    JS_ClearPendingException(cx);
    return;
  }
  if (!is_callback) {
    wallet_renderer::SettlePromise(context_, kept, reject, value);
    return;
  }
  // Callbacks take (error, result). With reject set, argv is {value, null}; otherwise it is {null,
  // value}.
  JS::RootedValueArray<2> argv(cx);
  argv[reject ? 0 : 1].set(value);
  argv[reject ? 1 : 0].setNull();
  // The callback runs with a fresh empty object as its receiver, or undefined if that object
  // cannot be made.
  JS::RootedObject receiver_object(cx, JS_NewPlainObject(cx));
  JS::RootedValue receiver(cx, receiver_object ? JS::ObjectValue(*receiver_object)
                                               : JS::UndefinedValue());
  JS::RootedValue ignored(cx);
  context_->Call(kept, receiver, argv, &ignored);
}

// Calls emit(name, payload) on the window's `talvexEthereum`. If either argument cannot be built,
// the exception is cleared and the event is dropped, because no script caller is waiting to
// receive the error.
void JSEthereumProvider::FireEvent(const char* name, const base::Value& payload) {
  JSContext* cx = context_->cx();
  script::ContextScope scope(context_);
  JS::RootedValueArray<2> argv(cx);
  JSString* event_name = script::NewString(cx, name);
  if (!event_name || !script::FromBaseValue(cx, payload, argv[1])) {
    JS_ClearPendingException(cx);
    return;
  }
  argv[0].setString(event_name);
  wallet_renderer::InvokeWindowObjectMethod(frame_, "talvexEthereum", "emit", argv);
}

void JSEthereumProvider::ChainChangedEvent(const std::string& chain_id) {
  // An id equal to the cached one raises no event, so a repeated notice from the browser does not
  // reach the page.
  if (chain_id == chain_id_) {
    return;
  }
  FireEvent("chainChanged", base::Value(chain_id));
  chain_id_ = chain_id;
}

void JSEthereumProvider::AccountsChangedEvent(const std::vector<std::string>& accounts) {
  // The first account is the selected one, and an empty list clears it. It is stored before the
  // event goes out, so the selectedAddress native already gives the new account to the handlers.
  selected_address_ = accounts.empty() ? std::string() : accounts.front();
  base::Value::List list;
  for (const std::string& account : accounts) {
    list.Append(account);
  }
  FireEvent("accountsChanged", base::Value(std::move(list)));
}

void JSEthereumProvider::MessageEvent(const std::string& subscription_id,
                                               base::Value result) {
  // The page receives {type: "eth_subscription", data: {subscription, result}}. The subscription
  // id lets a page with several subscriptions tell their messages apart.
  base::Value::Dict data;
  data.Set("subscription", subscription_id);
  data.Set("result", std::move(result));
  base::Value::Dict payload;
  payload.Set("type", "eth_subscription");
  payload.Set("data", std::move(data));
  FireEvent("message", base::Value(std::move(payload)));
}
