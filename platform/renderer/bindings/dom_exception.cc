#include "renderer/bindings/dom_exception.h"

#include <jsfriendapi.h>
#include <js/Object.h>
#include <js/PropertySpec.h>
#include <js/SavedFrameAPI.h>
#include <js/Stack.h>
#include <js/Wrapper.h>

#include <iterator>

#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/generated_glue.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/script_context.h"
#include "renderer/bindings/script_isolate.h"

namespace script {
namespace {

namespace idl = script::idl;

enum Slot : uint32_t {
  kNameSlot,
  kMessageSlot,
  kCodeSlot,  // its name's legacy code, read once
  // Where a page's script made it: its source's name (a string, or
  // undefined when only the platform's scripts were running), line and
  // column.
  kSourceSlot,
  kLineSlot,
  kColumnSlot,
  kSlotCount
};

// Its slots hold strings and numbers alone: nothing to trace or finalize.
constexpr JSClass kDomExceptionClass = {"DOMException", JSCLASS_HAS_RESERVED_SLOTS(kSlotCount)};

// Longer than any name the platform's own scripts run under.
constexpr size_t kMaxInternalNameLength = 64;

// Where the world keeps DOMException.prototype when it is no DOM world's
// (a worker's global makes its interfaces at once).
constexpr char kPrototypeKey[] = "DOMException.prototype";

// The names with a legacy code, as Web IDL lists them.
constexpr struct {
  std::string_view name;
  uint16_t code;
} kLegacyCodes[] = {
    {"IndexSizeError", 1},         {"HierarchyRequestError", 3},
    {"WrongDocumentError", 4},     {"InvalidCharacterError", 5},
    {"NoModificationAllowedError", 7}, {"NotFoundError", 8},
    {"NotSupportedError", 9},      {"InUseAttributeError", 10},
    {"InvalidStateError", 11},     {"SyntaxError", 12},
    {"InvalidModificationError", 13}, {"NamespaceError", 14},
    {"InvalidAccessError", 15},    {"TypeMismatchError", 17},
    {"SecurityError", 18},         {"NetworkError", 19},
    {"AbortError", 20},            {"URLMismatchError", 21},
    {"QuotaExceededError", 22},    {"TimeoutError", 23},
    {"InvalidNodeTypeError", 24},  {"DataCloneError", 25},
};

// The object itself when it is one, or what a same-origin wrapper (another
// frame's exception) stands for; else null.
JSObject* Unwrapped(JSObject* object) {
  if (!object) {
    return nullptr;
  }
  JSObject* unwrapped = js::CheckedUnwrapStatic(object);
  return unwrapped && JS::GetClass(unwrapped) == &kDomExceptionClass ? unwrapped : nullptr;
}

// The world's DOMException.prototype: the DOM world's record (made on
// first use), or the one a worker's install kept; null (no exception
// pending) where the world has neither.
JSObject* PrototypeInCurrentRealm(JSContext* cx) {
  if (DomWorld* world = DomWorld::FromCurrentRealm(cx)) {
    if (JSObject* proto = world->InterfacePrototype("DOMException")) {
      return proto;
    }
    if (JS_IsExceptionPending(cx)) {
      return nullptr;
    }
  } else if (ScriptContext* context = ScriptContext::FromCurrentRealm(cx)) {
    JS::RootedValue proto(cx);
    if (!context->GetPrivate(kPrototypeKey, &proto)) {
      return nullptr;
    }
    if (proto.isObject()) {
      return &proto.toObject();
    }
  }
  return nullptr;
}

// Where no DOMException.prototype reads them (a bare context, a test's),
// its name, message and code are its own, as an Error's would be.
bool DefineOwnFields(JSContext* cx, JS::HandleObject object, JS::HandleString name,
                     JS::HandleString message, int32_t code) {
  JS::RootedValue name_value(cx, JS::StringValue(name));
  JS::RootedValue message_value(cx, JS::StringValue(message));
  JS::RootedValue code_value(cx, JS::Int32Value(code));
  return JS_DefineProperty(cx, object, "name", name_value, 0) &&
         JS_DefineProperty(cx, object, "message", message_value, 0) &&
         JS_DefineProperty(cx, object, "code", code_value, 0);
}

// One frame of `stack` as the engine writes an Error's stack:
// "name@source:line:column\n", appended to `text` when it stays within
// kMaxDomExceptionStackBytes; false when it would not (the stack ends).
bool AppendFrame(JSContext* cx, JS::HandleObject frame, JS::HandleString source,
                 uint32_t line, uint32_t column, std::string* text) {
  // (A string's UTF-8 is at least as long as its UTF-16: a long address
  // is measured before it is copied.)
  if (text->size() + JS_GetStringLength(source) > kMaxDomExceptionStackBytes) {
    return false;
  }
  JS::RootedString function(cx);
  std::string entry;
  if (JS::GetSavedFrameFunctionDisplayName(cx, nullptr, frame, &function,
                                           JS::SavedFrameSelfHosted::Exclude) ==
          JS::SavedFrameResult::Ok &&
      function) {
    entry = ToUtf8(cx, function);
  }
  entry += '@' + ToUtf8(cx, source) + ':' + std::to_string(line) + ':' + std::to_string(column) +
           '\n';
  if (text->size() + entry.size() > kMaxDomExceptionStackBytes) {
    return false;
  }
  *text += entry;
  return true;
}

// Gives `object` its own `stack` (the page's frames it was made under,
// the platform's scripts' passed over, as a native's frames are) and the
// place of the innermost of them. False when out of memory.
bool TakeStack(JSContext* cx, JS::HandleObject object) {
  JS::RootedObject frame(cx);
  if (!JS::CaptureCurrentStack(cx, &frame,
                               JS::StackCapture(JS::MaxFrames(kMaxDomExceptionStackFrames)))) {
    return false;
  }
  ScriptContext* context = ScriptContext::FromCurrentRealm(cx);
  ScriptIsolate* isolate = context ? context->isolate() : nullptr;
  std::string text;
  bool placed = false;
  JS::RootedString source(cx);
  JS::RootedObject parent(cx);
  while (frame) {
    uint32_t line = 0, column = 0;
    if (JS::GetSavedFrameSource(cx, nullptr, frame, &source, JS::SavedFrameSelfHosted::Exclude) !=
            JS::SavedFrameResult::Ok ||
        !source) {
      break;
    }
    JS::GetSavedFrameLine(cx, nullptr, frame, &line, JS::SavedFrameSelfHosted::Exclude);
    JS::GetSavedFrameColumn(cx, nullptr, frame, &column, JS::SavedFrameSelfHosted::Exclude);
    // The platform's scripts have short names of their own; a page's
    // address may be long, and is not copied to be told apart.
    const bool internal = isolate && JS_GetStringLength(source) <= kMaxInternalNameLength &&
                          isolate->IsInternalScriptName(ToUtf8(cx, source));
    if (!internal) {
      if (!placed) {
        JS::SetReservedSlot(object, kSourceSlot, JS::StringValue(source));
        JS::SetReservedSlot(object, kLineSlot, JS::Int32Value(static_cast<int32_t>(line)));
        JS::SetReservedSlot(object, kColumnSlot, JS::Int32Value(static_cast<int32_t>(column)));
        placed = true;
      }
      if (!AppendFrame(cx, frame, source, line, column, &text)) {
        break;
      }
    }
    if (JS::GetSavedFrameParent(cx, nullptr, frame, &parent, JS::SavedFrameSelfHosted::Exclude) !=
        JS::SavedFrameResult::Ok) {
      break;
    }
    frame = parent;
  }
  JS::RootedString stack(cx, NewString(cx, text));
  if (!stack) {
    return false;
  }
  // Writable and configurable, not enumerable: as an Error's own would be.
  JS::RootedValue stack_value(cx, JS::StringValue(stack));
  return JS_DefineProperty(cx, object, "stack", stack_value, 0);
}

// The legacy code of `name` (the names with one are short and ASCII);
// nullopt when out of memory.
std::optional<int32_t> CodeOf(JSContext* cx, JS::HandleString name) {
  char buffer[32];
  const size_t length = JS_GetStringLength(name);
  if (length >= sizeof(buffer)) {
    return 0;
  }
  JSLinearString* linear = JS_EnsureLinearString(cx, name);
  if (!linear) {
    return std::nullopt;
  }
  for (size_t i = 0; i < length; ++i) {
    const char16_t c = JS::GetLinearStringCharAt(linear, i);
    if (c > 0x7f) {
      return 0;
    }
    buffer[i] = static_cast<char>(c);
  }
  return DomExceptionCodeOfName(std::string_view(buffer, length));
}

// The string in `slot` of a DOMException, in the current compartment.
bool ReturnSlot(JSContext* cx, JS::CallArgs& args, JSObject* self, Slot slot) {
  args.rval().set(JS::GetReservedSlot(self, slot));
  return JS_WrapValue(cx, args.rval());
}

#include "renderer/bindings/dom_exception_interfaces.inc"

}  // namespace

uint16_t DomExceptionCodeOfName(std::string_view name) {
  for (const auto& entry : kLegacyCodes) {
    if (entry.name == name) {
      return entry.code;
    }
  }
  return 0;
}

JSObject* NewDomException(JSContext* cx, JS::HandleString name, JS::HandleString message) {
  JS::RootedObject proto(cx, PrototypeInCurrentRealm(cx));
  const bool bare = !proto;
  if (bare && (JS_IsExceptionPending(cx) || !(proto = JS::GetRealmErrorPrototype(cx)))) {
    return nullptr;
  }
  JS::RootedObject object(cx, JS_NewObjectWithGivenProto(cx, &kDomExceptionClass, proto));
  if (!object) {
    return nullptr;
  }
  JS::SetReservedSlot(object, kNameSlot, JS::StringValue(name));
  JS::SetReservedSlot(object, kMessageSlot, JS::StringValue(message));
  const std::optional<int32_t> code = CodeOf(cx, name);
  if (!code) {
    return nullptr;
  }
  JS::SetReservedSlot(object, kCodeSlot, JS::Int32Value(*code));
  if (bare && !DefineOwnFields(cx, object, name, message, *code)) {
    return nullptr;
  }
  return TakeStack(cx, object) ? object.get() : nullptr;
}

JSObject* NewDomException(JSContext* cx, std::string_view name, std::string_view message) {
  JS::RootedString name_text(cx, NewString(cx, name));
  JS::RootedString message_text(cx, name_text ? NewString(cx, message) : nullptr);
  return message_text ? NewDomException(cx, name_text, message_text) : nullptr;
}

bool IsDomException(JSObject* object) {
  return Unwrapped(object) != nullptr;
}

std::optional<DomExceptionFields> DomExceptionFieldsOf(JSContext* cx, JSObject* object) {
  JSObject* exception = Unwrapped(object);
  if (!exception) {
    return std::nullopt;
  }
  return DomExceptionFields{ToUtf8(cx, JS::GetReservedSlot(exception, kNameSlot).toString()),
                            ToUtf8(cx, JS::GetReservedSlot(exception, kMessageSlot).toString())};
}

std::optional<DomExceptionLocation> DomExceptionLocationOf(JSContext* cx, JSObject* object) {
  JSObject* exception = Unwrapped(object);
  if (!exception) {
    return std::nullopt;
  }
  DomExceptionLocation location;
  const JS::Value source = JS::GetReservedSlot(exception, kSourceSlot);
  if (source.isString()) {
    location.source = ToUtf8(cx, source.toString());
    location.line = JS::GetReservedSlot(exception, kLineSlot).toInt32();
    location.column = JS::GetReservedSlot(exception, kColumnSlot).toInt32();
  }
  return location;
}

bool WriteDomException(JSContext* cx, JSStructuredCloneWriter* writer, JS::HandleObject object) {
  JSObject* exception = Unwrapped(object);
  if (!exception) {
    return false;
  }
  JS::RootedString name(cx, JS::GetReservedSlot(exception, kNameSlot).toString());
  JS::RootedString message(cx, JS::GetReservedSlot(exception, kMessageSlot).toString());
  return JS_WriteUint32Pair(writer, kDomExceptionCloneTag, 0) && JS_WriteString(writer, name) &&
         JS_WriteString(writer, message);
}

bool ReadDomException(JSContext* cx, JSStructuredCloneReader* reader,
                      JS::MutableHandleObject result) {
  JS::RootedString name(cx), message(cx);
  if (!JS_ReadString(reader, &name) || !JS_ReadString(reader, &message)) {
    return false;
  }
  result.set(NewDomException(cx, name, message));
  return result != nullptr;
}

bool InstallDomExceptionInterface(DomWorld* world) {
  return world->InstallModuleInterfaces(kModuleInterfaces, std::size(kModuleInterfaces));
}

bool InstallDomExceptionInterface(ScriptContext* context, unsigned exposure) {
  if (!InstallGlobalScopeInterfaces(context, kModuleInterfaces, std::size(kModuleInterfaces),
                                    exposure)) {
    return false;
  }
  // Kept before any page script: what the natives throw takes it, whatever
  // a page later puts on the global.
  JSContext* cx = context->cx();
  ContextScope scope(context);
  JS::RootedObject global(cx, context->global());
  JS::RootedValue constructor(cx), proto(cx);
  if (!JS_GetProperty(cx, global, "DOMException", &constructor) || !constructor.isObject()) {
    return false;
  }
  JS::RootedObject constructor_object(cx, &constructor.toObject());
  return JS_GetProperty(cx, constructor_object, "prototype", &proto) && proto.isObject() &&
         context->SetPrivate(kPrototypeKey, proto);
}

JSObject* ThisDomException(JSContext* cx, const JS::CallArgs& args) {
  JSObject* self = args.thisv().isObject() ? Unwrapped(&args.thisv().toObject()) : nullptr;
  if (!self) {
    idl::ThrowTypeError(cx, "Illegal invocation");
  }
  return self;
}

bool ConstructDomException(JSContext* cx, JS::CallArgs& args, const std::string& message,
                           const std::string& name) {
  JS::RootedObject object(cx, NewDomException(cx, name, message));
  if (!object || !AdoptNewTargetPrototype(cx, args, object)) {
    return false;
  }
  args.rval().setObject(*object);
  return true;
}

bool DomExceptionName(JSContext* cx, JS::CallArgs& args, JSObject* self) {
  return ReturnSlot(cx, args, self, kNameSlot);
}

bool DomExceptionMessage(JSContext* cx, JS::CallArgs& args, JSObject* self) {
  return ReturnSlot(cx, args, self, kMessageSlot);
}

uint16_t DomExceptionCode(JSObject* self) {
  return static_cast<uint16_t>(JS::GetReservedSlot(self, kCodeSlot).toInt32());
}

}  // namespace script
