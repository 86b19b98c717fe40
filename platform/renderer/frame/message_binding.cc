#include "renderer/frame/message_binding.h"

#include <jsapi.h>
#include <js/Array.h>
#include <js/ArrayBuffer.h>
#include <js/Object.h>
#include <js/Symbol.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/functional/bind.h"
#include "base/task/single_thread_task_runner.h"
#include "base/values.h"
#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/generated_glue.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/platform_events.h"
#include "renderer/bindings/script_context.h"
#include "renderer/dom/document.h"
#include "renderer/dom/element.h"
#include "renderer/dom/node.h"
#include "renderer/frame/frame_window.h"
#include "renderer/frame/message_port_pipe.h"
#include "renderer/frame/platform_script.h"
#include "renderer/frame/platform_scripts.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/render_thread.h"
#include "renderer/frame/structured_clone_binding.h"
#include "renderer/frame/web_api_dictionaries.h"
#include "url/gurl.h"
#include "url/origin.h"
#include "url/url_constants.h"

namespace content {
namespace {

constexpr char kDispatcherKey[] = "messageDispatcher";
constexpr char kContentWindowKey[] = "contentWindow";
constexpr char kPostMessagePrefix[] = "Failed to execute 'postMessage' on 'Window': ";

// Another frame's window in this world; slot 0: its routing id.
constexpr JSClass kRemoteWindowClass = {"Window", JSCLASS_HAS_RESERVED_SLOTS(1)};

// The script behind the frames' windows, a window's messages and the
// ports (js/message.js, then js/message_port.js over it): run when a page
// first reads one of the windows or makes a channel, or when C++ is about
// to call what it keeps.
const LazyPlatformScript& MessageScript() {
  static const std::string* const body = new std::string(
      std::string(platform_scripts::kMessageScript) + "\n" +
      std::string(platform_scripts::kMessagePortScript));
  static const LazyPlatformScript* const script = new LazyPlatformScript{
      .body = *body,
      .name = "message",
      .implements = {"Window.parent", "Window.top", "HTMLIFrameElement.contentWindow", "HTMLIFrameElement.contentDocument",
                     "HTMLFrameElement.contentWindow", "HTMLFrameElement.contentDocument",
                     "MessageChannel", "MessagePort"},
      .originals = {"setTimeout", "postMessage", "EventTarget", "MessagePort.prototype",
                    "MessageChannel.prototype"}};
  return *script;
}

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
             std::string source_origin, int32_t source_id, mojo::RawMessage message) {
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
  if (!RunLazyPlatformScript(context, MessageScript()) ||
      !context->GetPrivate(kDispatcherKey, &dispatch) || !dispatch.isObject()) {
    JS_ClearPendingException(cx);
    return;
  }
  JS::RootedValueArray<5> argv(cx);
  JS::RootedString origin(cx, script::NewString(cx, source_origin));
  if (!origin) {
    JS_ClearPendingException(cx);
    return;
  }
  // A message this document cannot read is its messageerror.
  if (!ReadMessage(cx, std::move(message), argv[0], argv[4], argv[3])) {
    return;
  }
  argv[1].setString(origin);
  argv[2].setInt32(source_id);
  JS::RootedValue ignored(cx);
  JS::RootedValue receiver(cx, JS::UndefinedValue());
  (void)context->Call(dispatch, receiver, argv, &ignored);
}

// The containers of `frame`'s child frames, in tree order: the iframes and
// frames of its document (not those taken out of it) that have a frame.
// One walk of the document; none for a frame without children.
std::vector<dom::Element*> ChildFrameContainers(RenderFrame* frame) {
  std::vector<dom::Element*> containers;
  dom::Document* document = frame->document();
  const std::vector<RenderFrame*> children = frame->render_thread()->ChildFramesOf(frame);
  if (!document || children.empty()) {
    return containers;
  }
  for (dom::Node* node = document->FirstChild(); node; node = node->NextInTree(document)) {
    dom::Element* element = node->AsElement();
    if (!element || !element->IsHtml() || (!element->HasTag("iframe") && !element->HasTag("frame"))) {
      continue;
    }
    if (std::any_of(children.begin(), children.end(), [element](const RenderFrame* child) {
          return child->owner_element_id() == element->dom_node_id();
        })) {
      containers.push_back(element);
    }
  }
  return containers;
}

// The window of the child frame `key` names (DomWorld::ChildWindow), as
// the messaging script's contentWindow gives it.
bool FindChildWindow(RenderFrame* frame, script::ScriptContext* context, JSContext* cx,
                     const script::DomWorld::ChildWindowKey& key, JS::MutableHandleValue window) {
  window.setUndefined();
  const std::vector<dom::Element*> containers = ChildFrameContainers(frame);
  dom::Element* container = nullptr;
  if (const uint32_t* index = std::get_if<uint32_t>(&key)) {
    container = *index < containers.size() ? containers[*index] : nullptr;
  } else {
    const std::string& name = std::get<std::string>(key);
    for (dom::Element* candidate : containers) {
      const std::string* own = candidate->GetAttribute("name");
      if (!name.empty() && own && *own == name) {
        container = candidate;
        break;
      }
    }
  }
  script::DomWorld* world = script::DomWorld::FromContext(context);
  if (!container || !world) {
    return true;
  }
  JS::RootedValue content_window(cx);
  JSObject* wrapper = world->Wrap(container);
  if (!wrapper) {
    return false;
  }
  JS::RootedValue argument(cx, JS::ObjectValue(*wrapper));
  if (!RunLazyPlatformScript(context, MessageScript()) ||
      !context->GetPrivate(kContentWindowKey, &content_window) || !content_window.isObject()) {
    JS_ClearPendingException(cx);
    return true;
  }
  JS::RootedValue receiver(cx, JS::UndefinedValue());
  // A failure is reported by the call; the child is then no window.
  if (context->Call(content_window, receiver, JS::HandleValueArray(argument), window)) {
    window.setUndefined();
  }
  return true;
}

}  // namespace

size_t ChildFrameCount(RenderFrame* frame) {
  return ChildFrameContainers(frame).size();
}

namespace {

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
         // (window id, prototype): another frame's window as this world
         // holds it, whose postMessage is the window's own glue.
         context->DefineFunction(
             natives, "remoteWindow", 2,
             base::BindRepeating([](script::ScriptArguments& args) {
               std::optional<int32_t> id = args.IntegerAt<int32_t>(
                   0, script::idl::IntegerConversion::kWrap, "remoteWindow");
               if (!id) {
                 return false;
               }
               JS::HandleValue prototype_value = args.args().get(1);
               JS::RootedObject prototype(
                   args.cx(), prototype_value.isObject() ? &prototype_value.toObject() : nullptr);
               JS::RootedObject remote(
                   args.cx(), JS_NewObjectWithGivenProto(args.cx(), &kRemoteWindowClass, prototype));
               if (!remote) {
                 return false;
               }
               JS::SetReservedSlot(remote, 0, JS::Int32Value(*id));
               args.ReturnObject(remote);
               return true;
             })) &&
         // (contentWindow): a frame container's window, for the window's
         // indices and frame names.
         context->DefineFunction(natives, "keepContentWindow", 1,
                                 base::BindRepeating([](script::ScriptArguments& args) {
                                   return args.size() > 0 &&
                                          args.context()->SetPrivate(kContentWindowKey,
                                                                     args.args()[0]);
                                 })) &&
         // (dispatch): the message event's dispatch, (data, origin,
         // source id, failed).
         context->DefineFunction(natives, "keep", 1,
                                 base::BindRepeating([](script::ScriptArguments& args) {
                                   return args.size() > 0 &&
                                          args.context()->SetPrivate(kDispatcherKey,
                                                                     args.args()[0]);
                                 }));
}

}  // namespace

std::optional<mojo::RawMessage> SerializeMessage(JSContext* cx, JS::HandleValue data,
                                                 JS::HandleValue transfer,
                                                 std::string_view interface_name,
                                                 PortTransfer ports) {
  const SerializeRequest request{
      .value = data,
      .transfer = transfer,
      .ports = ports,
      .limits = kMessageLimits,
      .error_prefix = "Failed to execute 'postMessage' on '" + std::string(interface_name) + "': "};
  return StructuredSerialize(cx, request);
}

bool ReadMessage(JSContext* cx, mojo::RawMessage message, JS::MutableHandleValue data,
                 JS::MutableHandleValue ports, JS::MutableHandleValue failed) {
  failed.setBoolean(false);
  // Every pipe that came becomes a port here, even of a message refused
  // below (the port then goes with it, closing its pipe).
  if (!AdoptPortPipes(cx, std::move(message.handles), ports)) {
    JS_ClearPendingException(cx);
    return false;
  }
  switch (StructuredDeserialize(cx, message.bytes, ports, kMessageLimits, data)) {
    case DeserializeResult::kOk:
      return true;
    case DeserializeResult::kMalformed:
      data.setNull();
      failed.setBoolean(true);
      return true;
    case DeserializeResult::kException:
      JS_ClearPendingException(cx);
      return false;
  }
  return false;
}

namespace {

// SerializeMessage of the window's postMessage, in the realm of the script
// that called it; what it throws comes back to this realm.
std::optional<mojo::RawMessage> SerializeInCallersWorld(JSContext* cx, JS::HandleValue message,
                                                        JS::HandleValue transfer) {
  JS::RootedObject caller(cx, JS::GetScriptedCallerGlobal(cx));
  if (!caller || caller == JS::CurrentGlobalOrNull(cx)) {
    return SerializeMessage(cx, message, transfer, "Window");
  }
  JS::RootedValue exception(cx);
  std::optional<mojo::RawMessage> data;
  {
    JSAutoRealm in_caller(cx, caller);
    JS::RootedValue message_there(cx, message), transfer_there(cx, transfer);
    if (JS_WrapValue(cx, &message_there) && JS_WrapValue(cx, &transfer_there)) {
      data = SerializeMessage(cx, message_there, transfer_there, "Window");
    }
    if (!data && JS_IsExceptionPending(cx) && !JS_GetPendingException(cx, &exception)) {
      return std::nullopt;
    }
    JS_ClearPendingException(cx);
  }
  if (!data) {
    if (!exception.isUndefined() && JS_WrapValue(cx, &exception)) {
      JS_SetPendingException(cx, exception);
    }
    return std::nullopt;
  }
  return data;
}

}  // namespace

PostMessageTarget ThisPostMessageWindow(JSContext* cx, const JS::CallArgs& args) {
  if (args.thisv().isObject() && JS::GetClass(&args.thisv().toObject()) == &kRemoteWindowClass) {
    RenderFrame* sender = FrameOfCurrentWorld(cx);
    if (!sender) {
      return {};
    }
    return {sender, JS::GetReservedSlot(&args.thisv().toObject(), 0).toInt32()};
  }
  RenderFrame* target = ThisFrameWindow(cx, args);
  if (!target) {
    return {};
  }
  // The sender is the caller's window: a page's script posting to a frame
  // it made reaches that frame's own postMessage through the engine's
  // wrapper, and the frame must hear the page, not itself.
  RenderFrame* sender = FrameOfCallingWorld(cx);
  if (!sender || TopOf(sender) != TopOf(target)) {
    sender = target;
  }
  return {sender, target->routing_id()};
}

bool WindowPostMessage(JSContext* cx, JS::CallArgs& args, const PostMessageTarget& self,
                       JS::HandleValue message,
                       const script::WindowPostMessageOptionsOrUSVString& options,
                       JS::HandleValue transfer) {
  using Kind = script::WindowPostMessageOptionsOrUSVString::Kind;
  const bool by_options = options.kind == Kind::kWindowPostMessageOptions;
  const std::string& target_text = by_options
                                       ? options.window_post_message_options_value.targetOrigin
                                       : options.usvstring_value;
  JS::HandleValue transfer_list =
      by_options ? JS::HandleValue(options.window_post_message_options_value.transfer) : transfer;
  // 1. The target origin: "*", "/" (the sender's own) or a URL's.
  std::optional<url::Origin> target_origin;
  if (target_text == "/") {
    target_origin = self.sender->security_origin();
  } else if (target_text != "*") {
    const GURL url(target_text);
    if (!url.is_valid()) {
      return script::idl::ThrowDomException(
          cx, script::idl::DomExceptionName::kSyntaxError,
          std::string(kPostMessagePrefix) + "Invalid target origin '" + target_text +
              "' in a call to 'postMessage'.");
    }
    target_origin = url::Origin::Create(url);
  }
  // 2. The data, serialised with its transfer list: it is read in the
  // target's document. Serialised in the caller's world (a page's script
  // calling a frame's postMessage through the engine's wrapper), whose
  // ports and objects they are.
  std::optional<mojo::RawMessage> data = SerializeInCallersWorld(cx, message, transfer_list);
  if (!data) {
    return false;
  }
  // Looked up after the conversions, which may have run the page's script.
  RenderFrame* frame = self.sender;
  RenderFrame* target = frame->render_thread()->FindFrame(self.target_id);
  if (target && TopOf(target) == TopOf(frame)) {
    frame->render_thread()->task_runner()->PostTask(
        FROM_HERE, base::BindOnce(&Deliver, target->GetDocumentWeakPtr(), std::move(target_origin),
                                  frame->security_origin().Serialize(), frame->routing_id(),
                                  std::move(*data)));
  }
  args.rval().setUndefined();
  return true;
}

bool PostMessageTransferList(JSContext* cx, JS::HandleValue transfer_or_options,
                             const std::string& prefix, JS::MutableHandleValue transfer) {
  bool iterable = false;
  if (transfer_or_options.isObject()) {
    JS::RootedObject object(cx, &transfer_or_options.toObject());
    JS::RootedValue iterator(cx);
    JS::RootedId key(cx, JS::GetWellKnownSymbolKey(cx, JS::SymbolCode::iterator));
    if (!JS_GetPropertyById(cx, object, key, &iterator)) {
      return false;
    }
    iterable = !iterator.isNullOrUndefined();
  }
  if (iterable) {
    return script::idl::ToObjectSequence(cx, transfer_or_options, prefix, transfer);
  }
  script::StructuredSerializeOptions options(cx);
  if (!script::ConvertStructuredSerializeOptions(cx, transfer_or_options, prefix, &options)) {
    return false;
  }
  transfer.set(options.transfer);
  return true;
}

JSObject* ThisMessagePort(JSContext* cx, const JS::CallArgs& args) {
  return script::ThisScriptImplemented(cx, args, "MessagePort");
}

bool MessagePortPostMessage(JSContext* cx, JS::CallArgs& args, JSObject* self,
                            JS::HandleValue message, JS::HandleValue transfer_or_options) {
  constexpr char kPrefix[] = "Failed to execute 'postMessage' on 'MessagePort': ";
  JS::RootedObject port(cx, self);
  JS::RootedValue transfer(cx);
  if (!PostMessageTransferList(cx, transfer_or_options, std::string(kPrefix) + "parameter 2",
                               &transfer)) {
    return false;
  }
  // 1. A port cannot send itself.
  if (transfer.isObject()) {
    JS::RootedObject list(cx, &transfer.toObject());
    uint32_t length = 0;
    if (!JS::GetArrayLength(cx, list, &length)) {
      return false;
    }
    JS::RootedValue item(cx);
    for (uint32_t i = 0; i < length; ++i) {
      if (!JS_GetElement(cx, list, i, &item)) {
        return false;
      }
      if (item.isObject() && &item.toObject() == port) {
        return script::idl::ThrowDomException(
            cx, script::idl::DomExceptionName::kDataCloneError,
            std::string(kPrefix) + "A port cannot be transferred through itself.");
      }
    }
  }
  script::ScriptContext* context = script::ScriptContext::FromCurrentRealm(cx);
  JS::RootedValue hooks(cx);
  if (!context || !context->GetPrivate(kMessagePortHooksKey, &hooks) || !hooks.isObject()) {
    return script::ThrowError(cx, JSEXN_TYPEERR, "Message ports are not available here.");
  }
  JS::RootedObject hook_object(cx, &hooks.toObject());
  // 2. Where the message goes: the port's pipe (null once it is closed or
  // moved: the message is still copied, then dropped), or a shared
  // worker, which takes no ports.
  JS::RootedValue pipe(cx);
  JS::RootedValueArray<1> of_port(cx);
  of_port[0].setObject(*port);
  if (!JS_GetProperty(cx, hook_object, "pipeOf", &pipe) ||
      !JS::Call(cx, JS::UndefinedHandleValue, pipe, of_port, &pipe)) {
    return false;
  }
  const bool to_worker = pipe.isUndefined();
  // 3. Refused while the other end holds its most, before anything moves.
  if (pipe.isObject()) {
    if (const mojo::ScopedMessagePipeHandle* end = PortPipeOf(&pipe.toObject());
        end && end->UnreadByPeer() >= kMaxQueuedPortMessages) {
      return script::idl::ThrowDomException(
          cx, script::idl::DomExceptionName::kQuotaExceededError,
          std::string(kPrefix) + "the other port holds " +
              std::to_string(kMaxQueuedPortMessages) + " messages it has not read.");
    }
  }
  std::optional<mojo::RawMessage> wire = SerializeMessage(
      cx, message, transfer, "MessagePort", to_worker ? PortTransfer::kRefuse : PortTransfer::kMove);
  if (!wire) {
    return false;
  }
  args.rval().setUndefined();
  if (to_worker) {
    JS::RootedValueArray<2> delivered(cx);
    delivered[0].setObject(*port);
    JSObject* held = NewMessageHolder(cx, std::move(*wire));
    if (!held) {
      return false;
    }
    delivered[1].setObject(*held);
    JS::RootedValue deliver(cx), ignored(cx);
    return JS_GetProperty(cx, hook_object, "deliver", &deliver) &&
           JS::Call(cx, JS::UndefinedHandleValue, deliver, delivered, &ignored);
  }
  // 4. Written to the pipe (a page's getter may have closed or moved the
  // port meanwhile: looked up again). A message that carries the port's
  // own other end is dropped by the pipe, and that end closed with it: the
  // channel is lost, as when a port is posted to itself.
  if (!pipe.isObject()) {
    return true;
  }
  if (const mojo::ScopedMessagePipeHandle* end = PortPipeOf(&pipe.toObject())) {
    (void)end->WriteMessage(std::move(*wire));
  }
  return true;
}

bool DefineMessageEventNative(script::ScriptContext* context, JS::HandleObject natives) {
  return context->DefineFunction(
      natives, "messageEvent", 6, base::BindRepeating([](script::ScriptArguments& args) {
        JSContext* cx = args.cx();
        JS::CallArgs& call = args.args();
        JS::RootedString type(cx, call.get(0).isString() ? call.get(0).toString() : nullptr);
        JS::RootedString origin(cx, call.get(2).isString() ? call.get(2).toString() : nullptr);
        JS::RootedString last_event_id(cx,
                                       call.get(3).isString() ? call.get(3).toString() : nullptr);
        if (!type || !origin || !last_event_id) {
          return args.ThrowTypeError("messageEvent(type, data, origin, lastEventId, source, ports)");
        }
        JS::RootedValue ports(cx, call.get(5).isObject() ? call.get(5) : JS::UndefinedValue());
        const script::TrustedMessageEventFields fields{
            .data = call.get(1),
            .origin = script::ToUtf8(cx, origin),
            .last_event_id = script::ToUtf8(cx, last_event_id),
            .source = call.get(4),
            .ports = ports};
        JS::RootedObject event(cx, script::NewTrustedMessageEvent(
                                       cx, script::ToUtf8(cx, type), fields));
        if (!event) {
          return false;
        }
        args.ReturnObject(event);
        return true;
      }));
}

bool InstallMessaging(RenderFrame* frame, script::ScriptContext* context) {
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  JS::RootedObject natives(cx, JS_NewPlainObject(cx));
  if (script::DomWorld* world = script::DomWorld::FromContext(context)) {
    world->set_child_window_finder(base::BindRepeating(&FindChildWindow, frame, context));
  }
  return natives && InstallNatives(frame, context, natives) &&
         DefineMessageEventNative(context, natives) && DefineMessagePortNatives(context, natives) &&
         script::DefineScriptImplementationNatives(context, natives) &&
         AddLazyPlatformScript(context, MessageScript(), natives);
}

}  // namespace content
