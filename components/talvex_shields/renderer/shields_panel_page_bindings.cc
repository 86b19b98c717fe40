/*
 * Puts an object on the panel page's main world whose functions forward to browser-side handlers
 * over mojo, and calls the page's own functions back with the answers. MaybeInstall() ties the
 * bindings to the document and defines the functions; a shared wrapper checks the receiver, then
 * runs a body that checks any arguments before it looks for a handler. Handlers exist only once
 * connect() has run, so an earlier call with good arguments sends nothing. Answers cross as JSON
 * text: the On...() methods serialize them, and CallListener() parses the text and calls the
 * function kept under a private key.
 */
#include "components/talvex_shields/renderer/shields_panel_page_bindings.h"

#include <jsapi.h>
#include <js/Array.h>
#include <js/JSON.h>
#include <js/Object.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/json/json_writer.h"
#include "base/logging.h"
#include "base/strings/utf_string_conversions.h"
#include "base/values.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/script_context.h"
#include "renderer/frame/render_frame.h"

namespace talvex_shields {
namespace {

// Compared by address in the wrapper around every function: only an object made with this very
// class is accepted as the receiver, whatever another object calls itself.
constexpr JSClass kPanelClass = {"ShieldsPanel", 0};
constexpr char kBindingsKey[] = "talvex_shields.ShieldsPanelPageBindings";
constexpr char kListenerKey[] = "talvex_shields.ShieldsPanel.listener";
constexpr char kSettingsListenerKey[] = "talvex_shields.ShieldsPanel.settingsListener";
constexpr char kWindowOriginListenerKey[] = "talvex_shields.ShieldsPanel.windowOriginListener";
constexpr char kAdvancedViewListenerKey[] = "talvex_shields.ShieldsPanel.advancedViewListener";
// More origins than any page holds: a longer list is refused, not cut.
constexpr uint32_t kMaxOrigins = 1000;

using Bindings = ShieldsPanelPageBindings;
using Body = base::RepeatingCallback<bool(Bindings*, script::ScriptArguments&)>;

base::Value::List UrlList(const std::vector<GURL>& urls) {
  base::Value::List list;
  for (const GURL& url : urls) {
    list.Append(url.spec());
  }
  return list;
}

// Builds the text that CallListener() parses back, so these key strings are the property names the
// page's listener reads. Renaming one changes what the page sees without any compile error.
std::string InfoJson(const zelko_shields::mojom::SiteShieldsInfo& info) {
  base::Value::Dict dict;
  dict.Set("host", info.host);
  dict.Set("totalBlockedResources", info.total_blocked_resources);
  dict.Set("isShieldsEnabled", info.is_shields_enabled);
  dict.Set("isShieldsManaged", info.is_shields_managed);
  dict.Set("faviconUrl", info.favicon_url.spec());
  dict.Set("adsList", UrlList(info.ads_list));
  dict.Set("httpUpgradesList", UrlList(info.http_upgrades_list));
  dict.Set("blockedScriptsList", UrlList(info.blocked_scripts_list));
  dict.Set("allowedScriptsList", UrlList(info.allowed_scripts_list));
  dict.Set("fingerprintingList", UrlList(info.fingerprinting_list));
  return base::WriteJson(dict).value_or("{}");
}

// An array of strings, as the page hands it; none (with a TypeError
// thrown) for anything else.
std::optional<std::vector<std::string>> StringArrayAt(script::ScriptArguments& args, size_t index) {
  JSContext* cx = args.cx();
  JS::RootedValue value(cx, args.args().get(index));
  bool is_array = false;
  if (!value.isObject() || !JS::IsArrayObject(cx, value, &is_array) || !is_array) {
    args.ThrowTypeError("The origins must be an array of strings");
    return std::nullopt;
  }
  JS::RootedObject array(cx, &value.toObject());
  uint32_t length = 0;
  // When an engine call returns false its own exception is already pending, so these paths return
  // none without throwing a second error.
  if (!JS::GetArrayLength(cx, array, &length)) {
    return std::nullopt;
  }
  // Checked before any element is read, which bounds the loop: 1000 origins pass, 1001 throw. An
  // empty array passes too and gives an empty vector, not none.
  if (length > kMaxOrigins) {
    args.ThrowTypeError("Too many origins");
    return std::nullopt;
  }
  std::vector<std::string> strings;
  for (uint32_t i = 0; i < length; ++i) {
    JS::RootedValue element(cx);
    // Reading an element can run page script (a getter or a proxy trap), so the array may change
    // during the loop. The length read earlier still counts: a slot that has vanished, like a
    // hole, normally reads as undefined and fails the string test.
    if (!JS_GetElement(cx, array, i, &element)) {
      return std::nullopt;
    }
    if (!element.isString()) {
      args.ThrowTypeError("The origins must be an array of strings");
      return std::nullopt;
    }
    std::optional<std::string> text = script::idl::ToDomString(cx, element);
    if (!text) {
      return std::nullopt;
    }
    strings.push_back(std::move(*text));
  }
  return strings;
}

bool RequireBoolean(script::ScriptArguments& args, bool* out) {
  // No truthiness: 1, "true" and a missing argument all throw, and `*out` is written on success
  // alone. The value needs no rooting, as nothing that could collect runs between reading and
  // using it.
  const JS::Value value = args.args().get(0);
  if (!value.isBoolean()) {
    return args.ThrowTypeError("A boolean is required");
  }
  *out = value.toBoolean();
  return true;
}

// One of a level enumeration's values (0, 1 or 2, as the interfaces number
// them): a number with that exact value, else a TypeError.
bool RequireLevel(script::ScriptArguments& args, int32_t* out) {
  const JS::Value value = args.args().get(0);
  // Anything but a number becomes -1, which matches no level. Asking for equality also refuses NaN
  // and fractions: 1 and 1.0 pass, while 1.5, 3 and the string "1" throw.
  const double number = value.isNumber() ? value.toNumber() : -1;
  if (!(number == 0 || number == 1 || number == 2)) {
    return args.ThrowTypeError("The level must be 0, 1 or 2");
  }
  *out = static_cast<int32_t>(number);
  return true;
}

// Keeps the function argument 0 under `key` for the answer to come; a
// TypeError for anything not callable.
bool KeepListener(script::ScriptArguments& args, const char* key) {
  JS::RootedValue listener(args.cx(), args.args().get(0));
  if (!listener.isObject() || !JS::IsCallable(&listener.toObject())) {
    return args.ThrowTypeError("The listener must be a function");
  }
  // The slot holds one function and the answers carry no request id. After getSiteSettings(a) and
  // getSiteSettings(b) with no answer in between, both answers go to b.
  return args.context()->SetPrivate(key, listener);
}

// The body of a function that hands one level (0, 1 or 2, checked) to a
// setter of the data handler.
template <typename Level>
Body LevelSetter(void (zelko_shields::mojom::DataHandler::*set)(Level)) {
  // base::BindRepeating takes only captureless lambdas, so the member pointer is bound as the
  // first argument, which leaves the two parameters Body expects. Level is deduced from the
  // setter, so the cast below goes to that setter's own enumeration.
  return base::BindRepeating(
      [](void (zelko_shields::mojom::DataHandler::*set)(Level), Bindings* self,
         script::ScriptArguments& args) {
        int32_t level = 0;
        if (!RequireLevel(args, &level)) {
          return false;
        }
        if (auto* handler = self->data_handler()) {
          (handler->*set)(static_cast<Level>(level));
        }
        return true;
      },
      set);
}

// Levels go out as the integer values of their enumerations, the same numbering the setters take,
// so a page can hand a received value straight back: cookiesLevel 2 fits setCookiesLevel(2).
std::string SettingsJson(const zelko_shields::mojom::SiteShieldsSettings& settings) {
  base::Value::Dict dict;
  dict.Set("trackersAndAdsLevel", static_cast<int>(settings.trackers_and_ads_level));
  dict.Set("fingerprintingLevel", static_cast<int>(settings.fingerprinting_level));
  dict.Set("cookiesLevel", static_cast<int>(settings.cookies_level));
  dict.Set("httpsUpgradeMode", static_cast<int>(settings.https_upgrade_mode));
  dict.Set("isScriptsBlocked", settings.is_scripts_blocked);
  dict.Set("isForgetFirstPartyStorageEnabled", settings.is_forget_first_party_storage_enabled);
  return base::WriteJson(dict).value_or("{}");
}

}  // namespace

// static
bool ShieldsPanelPageBindings::IsPanelPage(const GURL& url) {
  return url.SchemeIs("redoze") && url.host() == kPanelHost;
}

ShieldsPanelPageBindings::ShieldsPanelPageBindings(content::RenderFrame* frame) : frame_(frame) {}

ShieldsPanelPageBindings::~ShieldsPanelPageBindings() = default;

// static
void ShieldsPanelPageBindings::MaybeInstall(content::RenderFrame* frame) {
  script::ScriptContext* context = frame->MainWorldContext();
  // The URL is read only once a document is known to exist. A subframe showing the panel's address
  // gets no object, and neither does an error page.
  if (!context || !frame->document() || !frame->IsMainFrame() || frame->IsErrorPage() ||
      !IsPanelPage(frame->document_url())) {
    return;
  }
  std::unique_ptr<Bindings> owned(new Bindings(frame));
  Bindings* bindings = owned.get();
  // Ownership passes to the document before anything below can fail, and `bindings` stays as a raw
  // view of it. After an early return the bindings live on with the document, but the page has no
  // global through which to reach them.
  frame->document_user_data().SetUserData(kBindingsKey, std::move(owned));

  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  JS::RootedObject object(cx, JS_NewObject(cx, &kPanelClass));
  if (!object) {
    JS_ClearPendingException(cx);
    return;
  }
  struct Function {
    const char* name;
    unsigned nargs;
    Body body;
  };
  // A body returns false only with an exception pending. True means normal completion, even when
  // no handler was bound and nothing was sent.
  const Function functions[] = {
      {"connect", 1, base::BindRepeating([](Bindings* self, script::ScriptArguments& args) {
         JS::RootedValue listener(args.cx(), args.args().get(0));
         if (!listener.isObject() || !JS::IsCallable(&listener.toObject())) {
           return args.ThrowTypeError("The listener must be a function");
         }
         // Stored before Connect(), so the slot is filled by the time the first record can arrive.
         // A listener that is not a function throws earlier and leaves an existing connection as
         // it was.
         if (!args.context()->SetPrivate(kListenerKey, listener)) {
           return false;
         }
         self->Connect();
         return true;
       })},
      {"setShieldsEnabled", 1, base::BindRepeating([](Bindings* self, script::ScriptArguments& args) {
         bool enabled = false;
         if (!RequireBoolean(args, &enabled)) {
           return false;
         }
         if (auto* handler = self->data_handler()) {
           handler->SetShieldsEnabled(enabled);
         }
         return true;
       })},
      {"setScriptsBlocked", 1, base::BindRepeating([](Bindings* self, script::ScriptArguments& args) {
         bool blocked = false;
         if (!RequireBoolean(args, &blocked)) {
           return false;
         }
         if (auto* handler = self->data_handler()) {
           handler->SetScriptsBlockedEnabled(blocked);
         }
         return true;
       })},
      {"allowScriptsOnce", 1, base::BindRepeating([](Bindings* self, script::ScriptArguments& args) {
         std::optional<std::vector<std::string>> origins = StringArrayAt(args, 0);
         if (!origins) {
           return false;
         }
         if (auto* handler = self->data_handler()) {
           handler->AllowScriptsOnce(std::move(*origins));
         }
         return true;
       })},
      {"revokeAllowedScripts", 1,
       base::BindRepeating([](Bindings* self, script::ScriptArguments& args) {
         std::optional<std::vector<std::string>> origins = StringArrayAt(args, 0);
         if (!origins) {
           return false;
         }
         if (auto* handler = self->data_handler()) {
           handler->RevokeAllowedScripts(std::move(*origins));
         }
         return true;
       })},
      {"setCookiesLevel", 1, LevelSetter(&zelko_shields::mojom::DataHandler::SetCookiesLevel)},
      {"setHttpsUpgradeMode", 1, LevelSetter(&zelko_shields::mojom::DataHandler::SetHttpsUpgradeMode)},
      {"setForgetFirstPartyStorage", 1,
       base::BindRepeating([](Bindings* self, script::ScriptArguments& args) {
         bool enabled = false;
         if (!RequireBoolean(args, &enabled)) {
           return false;
         }
         if (auto* handler = self->data_handler()) {
           handler->SetForgetFirstPartyStorageEnabled(enabled);
         }
         return true;
       })},
      {"setTrackersAndAdsLevel", 1, LevelSetter(&zelko_shields::mojom::DataHandler::SetTrackersAndAdsLevel)},
      {"setFingerprintingLevel", 1, LevelSetter(&zelko_shields::mojom::DataHandler::SetFingerprintingLevel)},
      {"refreshFavicon", 0, base::BindRepeating([](Bindings* self, script::ScriptArguments& args) {
         if (auto* handler = self->data_handler()) {
           handler->RefreshFavicon();
         }
         return true;
       })},
      {"showPanel", 0, base::BindRepeating([](Bindings* self, script::ScriptArguments& args) {
         if (auto* handler = self->panel_handler()) {
           handler->ShowPanel();
         }
         return true;
       })},
      {"getWindowOrigin", 1, base::BindRepeating([](Bindings* self, script::ScriptArguments& args) {
         if (!KeepListener(args, kWindowOriginListenerKey)) {
           return false;
         }
         // The reply is bound to a weak pointer, so an answer that comes after the document's data
         // is gone is dropped instead of running on a dead object. With no handler bound, the
         // listener stays in its slot but this request gets no answer.
         if (auto* handler = self->panel_handler()) {
           handler->GetWindowOrigin(
               base::BindOnce(&Bindings::OnWindowOrigin, self->weak_factory_.GetWeakPtr()));
         }
         return true;
       })},
      {"setAdvancedViewEnabled", 1,
       base::BindRepeating([](Bindings* self, script::ScriptArguments& args) {
         bool enabled = false;
         if (!RequireBoolean(args, &enabled)) {
           return false;
         }
         if (auto* handler = self->panel_handler()) {
           handler->SetAdvancedViewEnabled(enabled);
         }
         return true;
       })},
      {"getAdvancedViewEnabled", 1,
       base::BindRepeating([](Bindings* self, script::ScriptArguments& args) {
         if (!KeepListener(args, kAdvancedViewListenerKey)) {
           return false;
         }
         if (auto* handler = self->panel_handler()) {
           handler->GetAdvancedViewEnabled(
               base::BindOnce(&Bindings::OnAdvancedViewEnabled, self->weak_factory_.GetWeakPtr()));
         }
         return true;
       })},
      {"getSiteSettings", 1, base::BindRepeating([](Bindings* self, script::ScriptArguments& args) {
         if (!KeepListener(args, kSettingsListenerKey)) {
           return false;
         }
         if (auto* handler = self->data_handler()) {
           handler->GetSiteShieldsSettings(base::BindOnce(
               &Bindings::OnSiteShieldsSettings, self->weak_factory_.GetWeakPtr()));
         }
         return true;
       })},
      {"reportSite", 0, base::BindRepeating([](Bindings* self, script::ScriptArguments& args) {
         if (auto* handler = self->data_handler()) {
           handler->ReportSite();
         }
         return true;
       })},
      {"closePanel", 0, base::BindRepeating([](Bindings* self, script::ScriptArguments& args) {
         if (auto* handler = self->panel_handler()) {
           handler->ClosePanel();
         }
         return true;
       })},
  };
  for (const Function& function : functions) {
    const bool defined = context->DefineFunction(
        object, function.name, function.nargs,
        base::BindRepeating(
            [](base::WeakPtr<Bindings> bindings, Body body, script::ScriptArguments& args) {
              // A function taken off the object fails here: `const f = shieldsPanel.showPanel;
              // f()` has no panel as its receiver and throws. This test precedes the one on
              // `bindings`, so it also holds once the document is gone.
              JSObject* receiver = args.Receiver();
              if (!receiver || JS::GetClass(receiver) != &kPanelClass) {
                return args.ThrowTypeError("Illegal invocation");
              }
              // Set before the body runs and not changed by any of them: data reaches the page
              // through listeners, not return values.
              args.args().rval().setUndefined();
              // A page that is gone speaks to nobody.
              if (!bindings) {
                return true;
              }
              return body.Run(bindings.get(), args);
            },
            bindings->weak_factory_.GetWeakPtr(), function.body));
    // One failed definition abandons the object. The global is defined after the whole table has
    // succeeded, so the page sees either all the functions or no shieldsPanel.
    if (!defined) {
      JS_ClearPendingException(cx);
      return;
    }
  }
  JS::RootedObject global(cx, context->global());
  JS::RootedValue value(cx, JS::ObjectValue(*object));
  // Read-only means a plain assignment does not replace the object; without JSPROP_PERMANENT the
  // property stays configurable.
  if (!JS_DefineProperty(cx, global, kGlobalName, value, JSPROP_ENUMERATE | JSPROP_READONLY)) {
    JS_ClearPendingException(cx);
    LOG(ERROR) << "ShieldsPanelPageBindings: not installed";
  }
}

void ShieldsPanelPageBindings::Connect() {
  // A second connect starts over with new handlers, as a reloaded page would.
  factory_.reset();
  // A mojo remote or receiver must be unbound before it is bound again, hence the four resets.
  // They also drop replies still owed on the old pipes: a getSiteSettings() asked just before a
  // second connect() goes unanswered.
  panel_handler_.reset();
  data_handler_.reset();
  ui_handler_.reset();
  // These calls need not wait for one another, since mojo queues messages on a pipe until the far
  // end is bound. AttachUIHandler() has to come last because it travels over data_handler_, which
  // is bound only while CreatePanelHandler()'s arguments are made. From then on the browser can
  // push records.
  frame_->GetBrowserInterface(factory_.BindNewPipeAndPassReceiver());
  factory_->CreatePanelHandler(panel_handler_.BindNewPipeAndPassReceiver(),
                               data_handler_.BindNewPipeAndPassReceiver());
  data_handler_->AttachUIHandler(ui_handler_.BindNewPipeAndPassRemote());
}

void ShieldsPanelPageBindings::OnSiteShieldsInfoChanged(
    zelko_shields::mojom::SiteShieldsInfoPtr info) {
  // A null record is skipped, so the listener is not called and never has to deal with null.
  if (info) {
    CallListener(kListenerKey, InfoJson(*info));
  }
}

void ShieldsPanelPageBindings::OnSiteShieldsSettings(
    zelko_shields::mojom::SiteShieldsSettingsPtr settings) {
  if (settings) {
    CallListener(kSettingsListenerKey, SettingsJson(*settings));
  }
}

void ShieldsPanelPageBindings::OnWindowOrigin(gfx::mojom::PointPtr origin) {
  if (origin) {
    base::Value::Dict dict;
    dict.Set("x", origin->x);
    dict.Set("y", origin->y);
    CallListener(kWindowOriginListenerKey, base::WriteJson(dict).value_or("{}"));
  }
}

void ShieldsPanelPageBindings::OnAdvancedViewEnabled(bool enabled) {
  // Both words are complete JSON texts, so this listener receives a real boolean, not an object.
  CallListener(kAdvancedViewListenerKey, enabled ? "true" : "false");
}

void ShieldsPanelPageBindings::CallListener(const char* key, const std::string& record_json) {
  script::ScriptContext* context = frame_->MainWorldContext();
  if (!context) {
    return;
  }
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  JS::RootedValue listener(cx);
  // Looked up anew for each record, so the function kept last is the one called. With none kept,
  // the record is dropped.
  if (!context->GetPrivate(key, &listener) || !listener.isObject()) {
    JS_ClearPendingException(cx);
    return;
  }
  const std::u16string json = base::UTF8ToUTF16(record_json);
  JS::RootedValue record(cx);
  // Parsing makes a new value for each call, so a listener that alters its record cannot affect a
  // later one.
  if (!JS_ParseJSON(cx, json.data(), json.size(), &record)) {
    JS_ClearPendingException(cx);
    return;
  }
  JS::RootedValue result(cx);
  JS::RootedValue receiver(cx);
  JS::RootedValueArray<1> argv(cx);
  argv[0].set(record);
  // Runs page code, which may call back into these functions, even connect(), so nothing of this
  // object is touched afterwards.
  context->Call(listener, receiver, argv, &result);
}

}  // namespace talvex_shields
