/*
 * Backs window.history for a world: the session's entries stay with the frame, while the world
 * keeps the history object, the deserialised state and the scroll setting as private values.
 * InstallHistory() has to run first, since it creates the object whose reserved slot leads
 * ThisHistory() and DispatchPopState() back to the frame. pushState() and replaceState() go
 * through ChangeState(), which serialises and checks before it hands the result to the frame.
 * Reads go through ReadState(), which caches by version so that script and popstate see one
 * object.
 */
#include "renderer/frame/history_binding.h"

#include <jsapi.h>
#include <js/Object.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "content/common/session_history_rules.h"
#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/event_target.h"
#include "renderer/bindings/generated_glue.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/location_bindings.h"
#include "renderer/bindings/platform_events.h"
#include "renderer/bindings/script_context.h"
#include "renderer/dom/document.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/structured_clone_binding.h"
#include "url/gurl.h"

namespace content {
namespace {

// The world's history object, which the window's `history` returns.
constexpr char kHistoryObjectKey[] = "historyObject";
// The world's copy of the entry's state and the frame's state version it
// was read at.
constexpr char kStateKey[] = "historyState";
constexpr char kStateVersionKey[] = "historyStateVersion";
// Kept per world: the setter stores it and the getter reads it back, without telling the frame.
constexpr char kScrollRestorationKey[] = "historyScrollRestoration";
// A world's history object; slot 0: its frame (which owns the world).
constexpr JSClass kHistoryClass = {"History", JSCLASS_HAS_RESERVED_SLOTS(1)};

// The window's `history` (whatever `this` is: every window's getter
// answers its own world's object).
bool WindowHistory(script::ScriptArguments& args) {
  return args.context()->GetPrivate(kHistoryObjectKey, args.args().rval());
}

// pushState() and replaceState(): the document's URL changed within its
// origin, with `data` serialised onto the entry.
bool ChangeState(JSContext* cx, RenderFrame* frame, JS::HandleValue data,
                 const std::optional<std::string>& url, bool replace) {
  dom::Document* document = frame->document();
  // A frame without a document changes nothing and reports success.
  if (!document) {
    return true;
  }
  const std::string what = replace ? "replaceState" : "pushState";
  std::vector<uint8_t> state;
  // Serialising and both checks come before the frame is touched, so data that cannot be cloned, a
  // state too large or a refused URL leaves the entry as it was.
  if (!SerializeForStorage(cx, data, &state)) {
    return false;
  }
  // The limit itself is allowed: a state of exactly kMaxHistoryStateBytes passes, and one byte
  // more is a DataCloneError.
  if (state.size() > kMaxHistoryStateBytes) {
    return script::idl::ThrowDomException(
        cx, script::idl::DomExceptionName::kDataCloneError,
        "Failed to execute '" + what + "' on 'History': The serialized state object is larger "
        "than the limit of " + std::to_string(kMaxHistoryStateBytes) + " bytes.");
  }
  const GURL current(document->url());
  // Without a URL the entry keeps the document's current one. A given URL is resolved against the
  // document's base URL before it is compared with the current one.
  GURL target = current;
  if (url) {
    target = script::DocumentBaseUrl(document).Resolve(*url);
    if (!content::CanDocumentRewriteURL(current, target)) {
      return script::idl::ThrowDomException(
          cx, script::idl::DomExceptionName::kSecurityError,
          "Failed to execute '" + what + "' on 'History': A history state object with URL '" +
              *url + "' cannot be created in a document with URL '" + current.spec() + "'.");
    }
  }
  frame->DidNavigateSameDocument(target, replace, std::move(state));
  return true;
}

// The entry's state in `context`, deserialised once per state the frame
// holds (so history.state === history.state, and popstate's is the same).
bool ReadState(JSContext* cx, script::ScriptContext* context, RenderFrame* frame,
               JS::MutableHandleValue out) {
  const double version = static_cast<double>(frame->history_state_version());
  JS::RootedValue cached_version(cx);
  if (!context->GetPrivate(kStateVersionKey, &cached_version)) {
    return false;
  }
  // Say the frame is at version 7. A world that cached at 7 returns its stored object; one that
  // cached at 6, or whose cached version is no number yet, deserialises anew.
  if (cached_version.isNumber() && cached_version.toNumber() == version) {
    return context->GetPrivate(kStateKey, out);
  }
  JS::RootedValue value(cx, JS::NullValue());
  if (const std::optional<std::vector<uint8_t>>& state = frame->history_state();
      state && !DeserializeFromStorage(cx, *state, &value)) {
    // Bytes this engine cannot read (another build's) read as no state.
    JS_ClearPendingException(cx);
    value.setNull();
  }
  cached_version.setNumber(version);
  // The state is stored before its version. If the second store fails, the old version remains and
  // the next read deserialises again instead of returning a state under the wrong version.
  if (!context->SetPrivate(kStateKey, value) ||
      !context->SetPrivate(kStateVersionKey, cached_version)) {
    return false;
  }
  out.set(value);
  return true;
}

}  // namespace

RenderFrame* ThisHistory(JSContext* cx, const JS::CallArgs& args) {
  // The class is checked before the slot is read: `this` can be any value script chose, and slot 0
  // of another class's object would not hold a frame.
  if (!args.thisv().isObject() || JS::GetClass(&args.thisv().toObject()) != &kHistoryClass) {
    script::ThrowError(cx, JSEXN_TYPEERR, "Illegal invocation");
    return nullptr;
  }
  return JS::GetMaybePtrFromReservedSlot<RenderFrame>(&args.thisv().toObject(), 0);
}

uint32_t HistoryLength(RenderFrame* frame) {
  // A negative length is clamped to 0; cast directly, -1 would read as 4294967295.
  return static_cast<uint32_t>(std::max(frame->history_length(), 0));
}

bool HistoryScrollRestoration(JSContext* cx, JS::CallArgs& args, RenderFrame*) {
  script::ScriptContext* context = script::ScriptContext::FromCurrentRealm(cx);
  if (!context || !context->GetPrivate(kScrollRestorationKey, args.rval())) {
    return false;
  }
  // Until script has set a value, the private value is not a string and the answer is the default.
  return args.rval().isString() || script::ReturnString(cx, args, "auto");
}

bool SetHistoryScrollRestoration(JSContext* cx, JS::CallArgs& args, RenderFrame* frame,
                                 const std::string& value) {
  // An enumeration: another value is ignored.
  if (value != "auto" && value != "manual") {
    return true;
  }
  script::ScriptContext* context = script::ScriptContext::FromCurrentRealm(cx);
  JSString* text = context ? script::NewString(cx, value) : nullptr;
  if (!text) {
    return false;
  }
  JS::RootedValue stored(cx, JS::StringValue(text));
  return context->SetPrivate(kScrollRestorationKey, stored);
}

bool HistoryState(JSContext* cx, JS::CallArgs& args, RenderFrame* frame) {
  script::ScriptContext* context = script::ScriptContext::FromCurrentRealm(cx);
  return context && ReadState(cx, context, frame, args.rval());
}

bool HistoryGo(JSContext*, JS::CallArgs&, RenderFrame* frame, int32_t delta) {
  // The offset goes to the frame unchanged, so 0, or one past either end of the history, is for
  // the frame to handle.
  frame->GoToHistoryOffset(delta);
  return true;
}

bool HistoryBack(JSContext*, JS::CallArgs&, RenderFrame* frame) {
  frame->GoToHistoryOffset(-1);
  return true;
}

bool HistoryForward(JSContext*, JS::CallArgs&, RenderFrame* frame) {
  frame->GoToHistoryOffset(1);
  return true;
}

bool HistoryPushState(JSContext* cx, JS::CallArgs&, RenderFrame* frame, JS::HandleValue data,
                      const std::string&, const std::optional<std::string>& url) {
  return ChangeState(cx, frame, data, url, /*replace=*/false);
}

bool HistoryReplaceState(JSContext* cx, JS::CallArgs&, RenderFrame* frame, JS::HandleValue data,
                         const std::string&, const std::optional<std::string>& url) {
  return ChangeState(cx, frame, data, url, /*replace=*/true);
}

bool InstallHistory(RenderFrame* frame, script::ScriptContext* context) {
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  script::DomWorld* world = script::DomWorld::FromContext(context);
  if (!world) {
    return false;
  }
  // The handler holds a weak pointer tied to the document, so a fragment navigation reported after
  // the document is gone does nothing.
  world->set_same_document_handler(base::BindRepeating(
      [](base::WeakPtr<RenderFrame> frame, const GURL& url, bool replace) {
        if (frame) {
          frame->DidNavigateToFragment(url, replace);
        }
      },
      frame->GetDocumentWeakPtr()));
  JS::RootedObject history(cx, world->NewPlatformObject("History", &kHistoryClass));
  if (!history) {
    JS_ClearPendingException(cx);
    return false;
  }
  // A raw pointer, which relies on the frame owning the world that holds this object. It is set
  // before the object can be reached from script, so ThisHistory() finds the frame in it.
  JS::SetReservedSlot(history, 0, JS::PrivateValue(frame));
  JS::RootedValue history_value(cx, JS::ObjectValue(*history));
  JS::RootedObject global(cx, context->global());
  return context->SetPrivate(kHistoryObjectKey, history_value) &&
         context->DefineAccessor(global, "history", base::BindRepeating(&WindowHistory));
}

void DispatchPopState(script::ScriptContext* context) {
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  script::DomWorld* world = script::DomWorld::FromContext(context);
  JS::RootedValue history(cx);
  // No script waits for an answer here, so a failure clears the pending exception and the event is
  // not sent. A world where InstallHistory() did not run has no history object and also ends here.
  if (!world || !context->GetPrivate(kHistoryObjectKey, &history) || !history.isObject()) {
    JS_ClearPendingException(cx);
    return;
  }
  // Made as the browser's own, so a page's PopStateEvent or dispatchEvent
  // never sees it first; its state is the one history.state reads.
  RenderFrame* frame = JS::GetMaybePtrFromReservedSlot<RenderFrame>(&history.toObject(), 0);
  JS::RootedValue state(cx);
  JS::RootedObject event(cx);
  if (!frame || !ReadState(cx, context, frame, &state) ||
      !(event = script::NewTrustedPopStateEvent(cx, state))) {
    JS_ClearPendingException(cx);
    return;
  }
  script::DispatchEventAt(world, nullptr, event);
}

}  // namespace content
