#include "renderer/frame/message_binding.h"

#include <jsapi.h>

#include <string>
#include <utility>

#include "base/functional/bind.h"
#include "base/json/json_writer.h"
#include "base/task/single_thread_task_runner.h"
#include "base/values.h"
#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/generated_glue.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/script_context.h"
#include "renderer/dom/node.h"
#include "renderer/frame/platform_script.h"
#include "renderer/frame/platform_scripts.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/render_thread.h"
#include "url/gurl.h"
#include "url/origin.h"
#include "url/url_constants.h"

namespace content {
namespace {

constexpr char kDispatcherKey[] = "messageDispatcher";

// Which window the page asks for.
enum class WindowKind { kSelf = 0, kParent = 1, kTop = 2, kChild = 3, kContentWindow = 4 };

RenderFrame* TopOf(RenderFrame* frame) {
  while (frame->parent()) {
    frame = frame->parent();
  }
  return frame;
}

// The window asked for, or null (none, or not a frame of this page).
RenderFrame* WindowOf(RenderFrame* frame, WindowKind kind, script::ScriptArguments& args) {
  switch (kind) {
    case WindowKind::kSelf:
      return frame;
    case WindowKind::kParent:
      return frame->parent() ? frame->parent() : frame;
    case WindowKind::kTop:
      return TopOf(frame);
    case WindowKind::kChild: {
      // The script hands a number: it converts without running script.
      const double index = args.UnrestrictedDoubleAt(1).value_or(-1);
      std::vector<RenderFrame*> children = frame->render_thread()->ChildFramesOf(frame);
      return index >= 0 && index < children.size() ? children[static_cast<size_t>(index)]
                                                   : nullptr;
    }
    case WindowKind::kContentWindow: {
      if (args.size() < 2 || !args.args()[1].isObject()) {
        return nullptr;
      }
      dom::Node* node = script::DomWorld::UnwrapNode(&args.args()[1].toObject());
      if (!node || !frame->document() || node->document() != frame->document()) {
        return nullptr;
      }
      for (RenderFrame* child : frame->render_thread()->ChildFramesOf(frame)) {
        if (child->owner_element_id() == node->dom_node_id()) {
          return child;
        }
      }
      return nullptr;
    }
  }
  return nullptr;
}

// Hands the message to the target's page, if the document it was sent to
// is still there and has the origin the sender named.
void Deliver(base::WeakPtr<RenderFrame> target, std::optional<url::Origin> target_origin,
             std::string source_origin, int32_t source_id, base::Value data) {
  script::ScriptContext* context = target ? target->MainWorldContext() : nullptr;
  if (!context) {
    return;
  }
  if (target_origin && !target_origin->IsSameOriginWith(target->security_origin())) {
    target->render_thread()->AddConsoleError(
        "Failed to execute 'postMessage' on 'DOMWindow': The target origin provided ('" +
        target_origin->Serialize() + "') does not match the recipient window's origin ('" +
        target->security_origin().Serialize() + "').");
    return;
  }
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  JS::RootedValue dispatch(cx);
  if (!context->GetPrivate(kDispatcherKey, &dispatch) || !dispatch.isObject()) {
    return;
  }
  JS::RootedValueArray<3> argv(cx);
  JS::RootedString origin(cx, script::NewString(cx, source_origin));
  if (!origin || !script::FromBaseValue(cx, data, argv[0])) {
    JS_ClearPendingException(cx);
    return;
  }
  argv[1].setString(origin);
  argv[2].setInt32(source_id);
  JS::RootedValue ignored(cx);
  JS::RootedValue receiver(cx, JS::UndefinedValue());
  (void)context->Call(dispatch, receiver, argv, &ignored);
}

bool InstallNatives(RenderFrame* frame, script::ScriptContext* context,
                    JS::HandleObject natives) {
  return context->DefineFunction(
             natives, "windowId", 2,
             base::BindRepeating(
                 [](RenderFrame* frame, script::ScriptArguments& args) {
                   std::optional<double> kind_number = args.UnrestrictedDoubleAt(0);
                   if (!kind_number) {
                     return false;
                   }
                   const double kind = *kind_number;
                   RenderFrame* window =
                       kind >= 0 && kind <= 4
                           ? WindowOf(frame, static_cast<WindowKind>(static_cast<int>(kind)), args)
                           : nullptr;
                   // Only the frames of this page.
                   if (window && TopOf(window) != TopOf(frame)) {
                     window = nullptr;
                   }
                   args.Return(window ? window->routing_id() : -1);
                   return true;
                 },
                 frame)) &&
         // (window id): the window itself when it is a child of this frame
         // whose document the page made (about:blank or srcdoc, of the
         // page's own origin) and the caller is the page's own world; else
         // null (the caller keeps its messaging stand-in). Messages such a
         // window's script sends still go through its own window.
         context->DefineFunction(
             natives, "madeFrameWindow", 1,
             base::BindRepeating(
                 [](RenderFrame* frame, script::ScriptArguments& args) {
                   std::optional<int32_t> id = args.IntegerAt<int32_t>(
                       0, script::idl::IntegerConversion::kWrap, "madeFrameWindow");
                   if (!id) {
                     return false;
                   }
                   RenderFrame* target = frame->render_thread()->FindFrame(*id);
                   script::ScriptContext* target_context =
                       target ? target->MainWorldContext() : nullptr;
                   args.args().rval().setNull();
                   const GURL& url = target ? target->document_url() : GURL::EmptyGURL();
                   if (!target_context || !args.context()->is_main_world() ||
                       target->parent() != frame ||
                       (url.spec() != url::kAboutBlankURL && url.spec() != url::kAboutSrcdocURL) ||
                       target->security_origin().opaque() ||
                       !target->security_origin().IsSameOriginWith(frame->security_origin())) {
                     return true;
                   }
                   // The other document's global, seen from this world through
                   // the engine's cross-compartment wrapper: its natives
                   // refuse once that document is gone.
                   JS::RootedObject global(args.cx(), target_context->global());
                   if (!JS_WrapObject(args.cx(), &global)) {
                     return false;
                   }
                   args.ReturnObject(global);
                   return true;
                 },
                 frame)) &&
         context->DefineFunction(
             natives, "frameCount", 0,
             base::BindRepeating(
                 [](RenderFrame* frame, script::ScriptArguments& args) {
                   args.Return(static_cast<int32_t>(
                       frame->render_thread()->ChildFramesOf(frame).size()));
                   return true;
                 },
                 frame)) &&
         // (target id, data, target origin): "" when sent, else the name of
         // the error to throw.
         context->DefineFunction(
             natives, "post", 3,
             base::BindRepeating(
                 [](RenderFrame* frame, script::ScriptArguments& args) {
                   std::optional<int32_t> target_id = args.IntegerAt<int32_t>(
                       0, script::idl::IntegerConversion::kWrap, "postMessage");
                   std::optional<std::string> target_converted =
                       target_id ? args.UsvStringAt(2) : std::nullopt;
                   if (!target_converted) {
                     return false;
                   }
                   // Looked up after the conversions, which may run script.
                   RenderFrame* target = frame->render_thread()->FindFrame(*target_id);
                   const std::string& target_text = *target_converted;
                   std::optional<url::Origin> target_origin;
                   if (target_text == "/") {
                     target_origin = frame->security_origin();
                   } else if (target_text != "*") {
                     const GURL url(target_text);
                     if (!url.is_valid()) {
                       args.Return(std::string_view("SyntaxError"));
                       return true;
                     }
                     target_origin = url::Origin::Create(url);
                   }
                   std::optional<base::Value> data =
                       MessageDataOf(args.cx(), args.args().get(1), "Window");
                   if (!data) {
                     return false;
                   }
                   if (target && TopOf(target) == TopOf(frame)) {
                     RenderThread* thread = frame->render_thread();
                     thread->task_runner()->PostTask(
                         FROM_HERE,
                         base::BindOnce(&Deliver, target->GetDocumentWeakPtr(),
                                        std::move(target_origin),
                                        frame->security_origin().Serialize(),
                                        frame->routing_id(), std::move(*data)));
                   }
                   args.Return(std::string_view(""));
                   return true;
                 },
                 frame)) &&
         context->DefineFunction(natives, "keep", 1,
                                 base::BindRepeating([](script::ScriptArguments& args) {
                                   return args.size() > 0 &&
                                          args.context()->SetPrivate(kDispatcherKey,
                                                                     args.args()[0]);
                                 }));
}

}  // namespace

std::optional<base::Value> MessageDataOf(JSContext* cx, JS::HandleValue data,
                                         std::string_view interface_name) {
  // The walk's byte count is a floor of the encoded length (no quotes,
  // escapes or punctuation): what passes it is measured again encoded.
  script::ValueConversionLimits limits;
  limits.max_depth = kMaxMessageDepth + 1;
  limits.max_bytes = kMaxMessageBytes;
  base::expected<base::Value, script::ValueConversionError> converted =
      script::ToBaseValueWithin(cx, data, limits);
  const std::string prefix =
      "Failed to execute 'postMessage' on '" + std::string(interface_name) + "': ";
  if (!converted.has_value()) {
    if (converted.error() == script::ValueConversionError::kException) {
      return std::nullopt;
    }
    script::idl::ThrowDomException(
        cx, script::idl::DomExceptionName::kDataCloneError,
        prefix + "The message is " +
            std::string(script::ValueConversionErrorText(converted.error())) +
            " to be cloned.");
    return std::nullopt;
  }
  std::string encoded;
  if (!base::JSONWriter::Write(*converted, &encoded) || encoded.size() > kMaxMessageBytes) {
    script::idl::ThrowDomException(cx, script::idl::DomExceptionName::kDataCloneError,
                                   prefix + "The message is too large to be cloned.");
    return std::nullopt;
  }
  return std::move(*converted);
}

bool InstallMessaging(RenderFrame* frame, script::ScriptContext* context) {
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  JS::RootedObject natives(cx, JS_NewPlainObject(cx));
  return natives && InstallNatives(frame, context, natives) &&
         script::DefineScriptImplementationNatives(context, natives) &&
         RunPlatformScript(context, platform_scripts::kMessageScript, "message", natives);
}

}  // namespace content
