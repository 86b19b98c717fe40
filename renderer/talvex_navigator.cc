/*
 * Adds two getters to the navigator object of each script context its frame reports. Install()
 * finds or makes the navigator and defines the getters from one table; their values are worked out
 * only when a page reads them. The talvex getter keeps its object as a private value of the
 * context, so later reads find the first one again. Both getters also report each read to the page
 * graph, with the result already in args.
 */
#include "renderer/talvex_navigator.h"

#include <jsapi.h>
#include <jsfriendapi.h>
#include <js/Object.h>
#include <js/Promise.h>

#include "base/logging.h"
#include "renderer/bindings/page_graph_hooks.h"
#include "renderer/bindings/script_context.h"

BASE_FEATURE(kZelkoGlobalPrivacyControl, "ZelkoGlobalPrivacyControl",
             base::FEATURE_ENABLED_BY_DEFAULT);

namespace {

// `Talvex` objects: no interface object on the global; pages reach them
// only through navigator.talvex.
constexpr JSClass kTalvexClass = {"Talvex", 0};

constexpr char kTalvexObjectKey[] = "Talvex";

bool GlobalPrivacyControlGetter(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  args.rval().setBoolean(base::FeatureList::IsEnabled(kZelkoGlobalPrivacyControl));
  // The page graph records the read (nothing while none is recorded).
  script::ReportGeneratedWebApiUse(cx, "Navigator.globalPrivacyControl.get",
                                   script::WebApiUse::kGetter, args, true);
  return true;
}

bool IsTalvex(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  // 1.
  if (!args.thisv().isObject() || JS::GetClass(&args.thisv().toObject()) != &kTalvexClass) {
    // A detached call, as in const f = navigator.talvex.isTalvex; f(), ends here with an undefined
    // receiver. So does a call on Object.create(navigator.talvex): the class is compared by
    // address, and an inheriting object does not share it.
    return script::ThrowError(cx, JSEXN_TYPEERR,
                              "Failed to execute 'isTalvex' on 'Talvex': Illegal invocation");
  }
  // 2.-3.
  JS::RootedObject promise(cx, JS::NewPromiseObject(cx, nullptr));
  if (!promise) {
    return false;
  }
  // The promise was made without an executor, so nothing else settles it; it is already fulfilled
  // when the page receives it.
  JS::RootedValue yes(cx, JS::TrueValue());
  if (!JS::ResolvePromise(cx, promise, yes)) {
    return false;
  }
  // 4.
  args.rval().setObject(*promise);
  return true;
}

bool TalvexObject(JSContext* cx, JS::CallArgs& args) {
  script::ScriptContext* context = script::ScriptContext::FromCurrentRealm(cx);
  if (!context) {
    return false;
  }
  // One object per navigator, made on first read.
  JS::RootedValue existing(cx);
  if (!context->GetPrivate(kTalvexObjectKey, &existing)) {
    return false;
  }
  if (existing.isObject()) {
    args.rval().set(existing);
    return true;
  }
  JS::RootedObject talvex(cx, JS_NewObject(cx, &kTalvexClass));
  if (!talvex || !JS_DefineFunction(cx, talvex, "isTalvex", IsTalvex, 0, JSPROP_ENUMERATE)) {
    return false;
  }
  JS::RootedValue value(cx, JS::ObjectValue(*talvex));
  // Saved before it is returned: if saving fails the read fails too, so no page holds an object
  // that a later read would not give back.
  if (!context->SetPrivate(kTalvexObjectKey, value)) {
    return false;
  }
  args.rval().set(value);
  return true;
}

bool TalvexGetter(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  const bool ok = TalvexObject(cx, args);
  // Reported on failure as well, with ok telling the two apart.
  script::ReportGeneratedWebApiUse(cx, "Navigator.talvex.get", script::WebApiUse::kGetter, args,
                                   ok);
  return ok;
}

// Getters without setters: an assignment is ignored in sloppy code and throws a TypeError in
// strict code. JS_PS_END must stay last, since it is what ends the table for
// JS_DefineProperties().
const JSPropertySpec kNavigatorAdditions[] = {
    JS_PSG("globalPrivacyControl", GlobalPrivacyControlGetter, JSPROP_ENUMERATE),
    JS_PSG("talvex", TalvexGetter, JSPROP_ENUMERATE), JS_PS_END};

}  // namespace

TalvexNavigator::TalvexNavigator(content::RenderFrame* render_frame)
    : content::RenderFrameObserver(render_frame) {}

TalvexNavigator::~TalvexNavigator() = default;

void TalvexNavigator::OnDestruct() {
  delete this;
}

// world_id is not looked at, so every context reported here gets the additions. A failure is only
// logged, and the page runs on without them.
void TalvexNavigator::DidCreateScriptContext(script::ScriptContext* context, int32_t world_id) {
  if (!Install(context)) {
    LOG(ERROR) << "TalvexNavigator: the navigator additions could not be installed";
  }
}

// static
bool TalvexNavigator::Install(script::ScriptContext* context) {
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  JS::RootedObject global(cx, context->global());
  JS::RootedValue navigator_value(cx);
  if (!JS_GetProperty(cx, global, "navigator", &navigator_value)) {
    // No script called this code, so nobody would catch the exception; left pending, it would
    // disturb later work on the same JSContext.
    JS_ClearPendingException(cx);
    return false;
  }
  JS::RootedObject navigator(cx);
  if (navigator_value.isObject()) {
    navigator = &navigator_value.toObject();
  } else {
    navigator = JS_NewPlainObject(cx);
    JS::RootedValue value(cx, JS::ObjectValue(*navigator));
    if (!navigator || !JS_DefineProperty(cx, global, "navigator", value,
                                         JSPROP_ENUMERATE | JSPROP_READONLY)) {
      JS_ClearPendingException(cx);
      return false;
    }
  }
  if (!JS_DefineProperties(cx, navigator, kNavigatorAdditions)) {
    JS_ClearPendingException(cx);
    return false;
  }
  return true;
}
