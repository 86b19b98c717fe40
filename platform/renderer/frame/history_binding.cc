#include "renderer/frame/history_binding.h"

#include <jsapi.h>

#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "content/common/session_history_rules.h"
#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/location_bindings.h"
#include "renderer/bindings/script_context.h"
#include "renderer/dom/document.h"
#include "renderer/frame/platform_script.h"
#include "renderer/frame/platform_scripts.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/structured_clone_binding.h"
#include "url/gurl.h"

namespace content {
namespace {

constexpr char kPopStateDispatcherKey[] = "popStateDispatcher";

// change(data, url or null, replace): pushState() and replaceState().
bool ChangeState(RenderFrame* frame, script::ScriptArguments& args) {
  JSContext* cx = args.cx();
  dom::Document* document = frame->document();
  if (!document) {
    return true;
  }
  const bool replace = args.args().get(2).isTrue();
  const std::string what = replace ? "replaceState" : "pushState";
  std::vector<uint8_t> state;
  if (!SerializeForStorage(cx, args.args().get(0), &state)) {
    return false;
  }
  if (state.size() > kMaxHistoryStateBytes) {
    return script::idl::ThrowDomException(
        cx, script::idl::DomExceptionName::kDataCloneError,
        "Failed to execute '" + what + "' on 'History': The serialized state object is larger "
        "than the limit of " + std::to_string(kMaxHistoryStateBytes) + " bytes.");
  }
  const GURL current(document->url());
  GURL target = current;
  if (!args.args().get(1).isNullOrUndefined()) {
    std::optional<std::string> url = args.UsvStringAt(1);
    if (!url) {
      return false;
    }
    const std::string& text = *url;
    target = script::DocumentBaseUrl(document).Resolve(text);
    if (!content::CanDocumentRewriteURL(current, target)) {
      return script::idl::ThrowDomException(
          cx, script::idl::DomExceptionName::kSecurityError,
          "Failed to execute '" + what + "' on 'History': A history state object with URL '" +
              text + "' cannot be created in a document with URL '" + current.spec() + "'.");
    }
  }
  frame->DidNavigateSameDocument(target, replace, std::move(state));
  return true;
}

bool ReadState(RenderFrame* frame, script::ScriptArguments& args) {
  const std::optional<std::vector<uint8_t>>& state = frame->history_state();
  if (!state) {
    args.args().rval().setNull();
    return true;
  }
  JS::RootedValue value(args.cx());
  if (!DeserializeFromStorage(args.cx(), *state, &value)) {
    // Bytes this engine cannot read (another build's) read as no state.
    JS_ClearPendingException(args.cx());
    value.setNull();
  }
  args.args().rval().set(value);
  return true;
}

}  // namespace

bool InstallHistory(RenderFrame* frame, script::ScriptContext* context) {
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  if (script::DomWorld* world = script::DomWorld::FromContext(context)) {
    world->set_same_document_handler(base::BindRepeating(
        [](base::WeakPtr<RenderFrame> frame, const GURL& url, bool replace) {
          // A new fragment's entry holds no state.
          if (frame) {
            frame->DidNavigateSameDocument(url, replace, std::nullopt);
          }
        },
        frame->GetDocumentWeakPtr()));
  }
  JS::RootedObject natives(cx, JS_NewPlainObject(cx));
  return natives &&
         context->DefineFunction(natives, "length", 0,
                                 base::BindRepeating(
                                     [](RenderFrame* frame, script::ScriptArguments& args) {
                                       args.Return(static_cast<int32_t>(frame->history_length()));
                                       return true;
                                     },
                                     frame)) &&
         context->DefineFunction(natives, "stateVersion", 0,
                                 base::BindRepeating(
                                     [](RenderFrame* frame, script::ScriptArguments& args) {
                                       args.Return(
                                           static_cast<double>(frame->history_state_version()));
                                       return true;
                                     },
                                     frame)) &&
         context->DefineFunction(natives, "readState", 0, base::BindRepeating(&ReadState, frame)) &&
         context->DefineFunction(natives, "change", 3, base::BindRepeating(&ChangeState, frame)) &&
         context->DefineFunction(natives, "go", 1,
                                 base::BindRepeating(
                                     [](RenderFrame* frame, script::ScriptArguments& args) {
                                       // long delta.
                                       const std::optional<int32_t> offset =
                                           args.IntegerAt<int32_t>(
                                               0, script::idl::IntegerConversion::kWrap,
                                               "Failed to execute 'go' on 'History'");
                                       if (!offset) {
                                         return false;
                                       }
                                       frame->GoToHistoryOffset(*offset);
                                       return true;
                                     },
                                     frame)) &&
         context->DefineFunction(natives, "keep", 1,
                                 base::BindRepeating([](script::ScriptArguments& args) {
                                   return args.size() > 0 &&
                                          args.context()->SetPrivate(kPopStateDispatcherKey,
                                                                     args.args()[0]);
                                 })) &&
         RunPlatformScript(context, platform_scripts::kHistoryScript, "history", natives);
}

void DispatchPopState(script::ScriptContext* context) {
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  JS::RootedValue dispatch(cx);
  if (!context->GetPrivate(kPopStateDispatcherKey, &dispatch) || !dispatch.isObject()) {
    return;
  }
  JS::RootedValue receiver(cx, JS::UndefinedValue());
  JS::RootedValue ignored(cx);
  (void)context->Call(dispatch, receiver, JS::HandleValueArray::empty(), &ignored);
}

}  // namespace content
