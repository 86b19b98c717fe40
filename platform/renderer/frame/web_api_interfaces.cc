/*
 * Sets up the Web API interfaces and namespaces on the global of one script context. The generated
 * text in the .inc file is pasted into the unnamed namespace after the using declarations and the
 * two helpers, so it can name them unqualified; moving the include above them would take those
 * names away. InstallWebApiInterfaces first has the context's DomWorld make the interfaces, asking
 * a per-frame callback about each gating feature, and then adds the namespaces to the global. A
 * failure in either step is reported as a plain false with no script exception left pending.
 */
#include "renderer/frame/web_api_interfaces.h"

#include <jsapi.h>
#include <js/PropertySpec.h>
#include <js/experimental/TypedData.h>

#include "base/functional/bind.h"

#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/event_bindings.h"
#include "renderer/bindings/event_target.h"
#include "renderer/bindings/generated_glue.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/page_graph_hooks.h"
#include "renderer/bindings/script_context.h"
#include "renderer/dom/document.h"
#include "renderer/frame/cookie_binding.h"
#include "renderer/frame/crypto_binding.h"
#include "renderer/frame/css_namespace.h"
#include "renderer/frame/dialog_binding.h"
#include "renderer/frame/dialog_element.h"
#include "renderer/frame/document_scroll.h"
#include "renderer/frame/element_focus.h"
#include "renderer/frame/element_geometry.h"
#include "renderer/frame/external_binding.h"
#include "renderer/frame/frame_window.h"
#include "renderer/frame/fullscreen_binding.h"
#include "renderer/frame/history_binding.h"
#include "renderer/frame/hyperlink_element_utils.h"
#include "renderer/frame/message_binding.h"
#include "renderer/frame/performance_binding.h"
#include "renderer/frame/navigator.h"
#include "renderer/frame/network_binding.h"
#include "renderer/frame/permissions_binding.h"
#include "renderer/frame/pointer_capture.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/render_thread.h"
#include "renderer/frame/screen_binding.h"
#include "renderer/frame/structured_clone_binding.h"
#include "renderer/frame/url_binding.h"
#include "renderer/frame/web_api_dictionaries.h"
#include "renderer/frame/window_members.h"

namespace content {
namespace {

namespace idl = script::idl;
using script::CallScriptImplementation;
using script::CallScriptImplementationOn;
using script::CheckScriptImplementedItems;
using script::DomWorld;
using script::ToScriptValueSequence;
using script::InterfaceConstant;
using script::IsScriptImplementedAs;
using script::NodeIsOfInterface;
using script::ModuleInterfaceSpec;
using script::NewString;
using script::ReportGeneratedWebApiUse;
using script::ReturnRejectionOnFailure;
using script::ReturnString;
using script::ReturnStringArray;
using script::ThisElementOfInterface;
using script::ThisNodeOfInterface;
using script::ThisScriptImplemented;
using script::ThisMouseEvent;
using script::ThisTouchEvent;
using script::WebApiUse;

// document.currentScript: the document's classic script element running
// now.
bool DocumentCurrentScript(JSContext* cx, JS::CallArgs& args, dom::Node* self) {
  dom::Element* script = static_cast<dom::Document*>(self)->current_script();
  JSObject* wrapper = script ? DomWorld::FromCurrentRealm(cx)->Wrap(script) : nullptr;
  // A null wrapper has two meanings. With no running script it is the answer, and the page reads
  // null; with a script it means that wrapping failed, so the getter fails instead of reporting
  // null.
  if (script && !wrapper) {
    return false;
  }
  args.rval().setObjectOrNull(wrapper);
  return true;
}

// `this` as a shadow root: a fragment a host owns as its shadow root
// (not merely one of ShadowRoot's prototype).
dom::Node* ThisShadowRoot(JSContext* cx, const JS::CallArgs& args) {
  dom::Node* node = ThisNodeOfInterface(cx, args, "DocumentFragment");
  // A null node is passed on without a throw here; only a fragment that is no shadow root gets
  // this TypeError. A fragment from document.createDocumentFragment() passes the interface check
  // above and is turned away here.
  if (node && !node->IsShadowRoot()) {
    script::ThrowError(cx, JSEXN_TYPEERR, "Illegal invocation");
    return nullptr;
  }
  return node;
}

#include "renderer/frame/web_api_interfaces.inc"

}  // namespace

bool InstallWebApiInterfaces(RenderFrame* frame, script::ScriptContext* context) {
  script::DomWorld* world = script::DomWorld::FromContext(context);
  // The features are the renderer's, read as the interfaces are made;
  // "SecureContext" is whether the document is one.
  const script::DomWorld::RuntimeFeatureCheck enabled = base::BindRepeating(
      [](RenderFrame* frame, std::string_view feature) {
        // This name is answered from the frame's own origin and never reaches the feature set, so
        // two frames of one renderer may get different interfaces.
        if (feature == "SecureContext") {
          return IsSecureOrigin(frame->security_origin());
        }
        // A name that the renderer's set does not hold reads as disabled, so a misspelt feature
        // hides its API without an error.
        return frame->render_thread()->runtime_features().IsEnabled(feature);
      },
      frame);
  if (!world || !world->InstallModuleInterfaces(kModuleInterfaces, std::size(kModuleInterfaces),
                                                enabled)) {
    // The caller learns of the failure from the bool alone; an exception left pending would
    // surface in whatever used this JSContext next.
    JS_ClearPendingException(context->cx());
    return false;
  }
  // The context is entered for the namespaces, which are defined directly on its global. The
  // global is rooted because defining them can allocate and so start a garbage collection.
  script::ContextScope scope(context);
  JS::RootedObject global(context->cx(), context->global());
  // If this step fails, the interfaces installed above stay on the global; nothing is rolled back.
  if (!script::InstallNamespaces(context->cx(), global, kModuleNamespaces)) {
    JS_ClearPendingException(context->cx());
    return false;
  }
  return true;
}

}  // namespace content
