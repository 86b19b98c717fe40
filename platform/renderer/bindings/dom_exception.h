// DOMException's objects (idl/dom_exception.idl), whoever throws them: the
// natives (idl::ThrowDomException), the platform's scripts (the prelude's
// domError) and a page's `new DOMException()` all make one here, of one
// shape. An object keeps its name and message in slots of its own (the
// prototype's getters read them; a page's own `name` on Error.prototype or
// a replaced window.DOMException changes nothing), its own `stack` (as an
// Error's is read), and the place in a page's script it was made from,
// which an uncaught one is reported at (the platform's own scripts' frames
// passed over, as a native's would be). Its prototype is the world's
// DOMException.prototype, found through the world's own record, never
// through the global; that prototype inherits from Error.prototype.
//
// On the thread of the world's isolate (a renderer's main thread, a
// worker's).
#ifndef RENDERER_BINDINGS_DOM_EXCEPTION_H_
#define RENDERER_BINDINGS_DOM_EXCEPTION_H_

#include <jsapi.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <js/StructuredClone.h>

namespace script {

class DomWorld;
class ScriptContext;

// At most this many frames of the stack a DOMException is made under are
// kept in its `stack` (an Error's own bound is the engine's, larger).
inline constexpr uint32_t kMaxDomExceptionStackFrames = 64;
// Its `stack` is at most this long: the frames that would take it past
// are left out (a page's address can be a long data: URL).
inline constexpr size_t kMaxDomExceptionStackBytes = 16 * 1024;
// The structured clone's tag of a DOMException (its name and message
// follow as two strings).
inline constexpr uint32_t kDomExceptionCloneTag = JS_SCTAG_USER_MIN + 2;

// The legacy code of a DOMException's name (1 for "IndexSizeError"...),
// 0 for a name that has none.
uint16_t DomExceptionCodeOfName(std::string_view name);

// A new DOMException of `name` and `message` in the current realm, made
// under the running script's stack; null with the engine's exception
// pending when out of memory. Outside any world that installed the
// interface (a bare context) its prototype is Error.prototype and its
// name, message and code are its own properties.
JSObject* NewDomException(JSContext* cx, JS::HandleString name, JS::HandleString message);
JSObject* NewDomException(JSContext* cx, std::string_view name, std::string_view message);

// Whether `object` is a DOMException (seen through a wrapper of the same
// origin too: another frame's).
bool IsDomException(JSObject* object);
// `object`'s name and message in the current compartment, or nullopt (no
// exception pending) when it is no DOMException.
struct DomExceptionFields {
  std::string name;
  std::string message;
};
std::optional<DomExceptionFields> DomExceptionFieldsOf(JSContext* cx, JSObject* object);

// What an uncaught DOMException is reported with: where a page's script
// made it (its source's name, line and column from 1). Nullopt when
// `object` is no DOMException; a location of its own otherwise (empty
// when only the platform made it).
struct DomExceptionLocation {
  std::string source;
  int line = 0;
  int column = 0;
};
std::optional<DomExceptionLocation> DomExceptionLocationOf(JSContext* cx, JSObject* object);

// The structured clone of one (DOMException is [Serializable]): its name
// and message after kDomExceptionCloneTag, and a new one read back in the
// current realm. False with the engine's exception pending.
[[nodiscard]] bool WriteDomException(JSContext* cx, JSStructuredCloneWriter* writer,
                                     JS::HandleObject object);
[[nodiscard]] bool ReadDomException(JSContext* cx, JSStructuredCloneReader* reader,
                                    JS::MutableHandleObject result);

// Installs the interface: on a window's world (made on first use, as the
// DOM's interfaces are), or on a worker's global (at once, for the
// exposure bits of script::kExposed*). False when out of memory.
[[nodiscard]] bool InstallDomExceptionInterface(DomWorld* world);
[[nodiscard]] bool InstallDomExceptionInterface(ScriptContext* context, unsigned exposure);

// The generated glue's functions (idl/dom_exception.idl).
// `this` as a DOMException (unwrapped), else null with a TypeError thrown.
JSObject* ThisDomException(JSContext* cx, const JS::CallArgs& args);
bool ConstructDomException(JSContext* cx, JS::CallArgs& args, const std::string& message,
                           const std::string& name);
bool DomExceptionName(JSContext* cx, JS::CallArgs& args, JSObject* self);
bool DomExceptionMessage(JSContext* cx, JS::CallArgs& args, JSObject* self);
uint16_t DomExceptionCode(JSObject* self);

}  // namespace script

#endif  // RENDERER_BINDINGS_DOM_EXCEPTION_H_
