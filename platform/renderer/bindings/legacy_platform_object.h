// Objects of a script-implemented interface with a named property getter
// (and a setter and deleter), as Web IDL's legacy platform objects: each
// name the interface supports is an own data property of the object,
// enumerable and configurable, unless the object (a page's expando) or its
// prototype chain has a property of that name. Setting a string-named
// property on the object itself calls the setter, even for a name its
// prototype has; defining one with a data descriptor does too where the
// object has no own property of that name; deleting a visible name calls
// the deleter. The object cannot be made non-extensible.
//
// The interface's IDL names the operations (NamedPropertySpec, generated);
// the handler calls their glue, which converts the name and the value and
// reports the use, as a page's call would. The supported names come from a
// function the object's script gives (an array of strings).
//
// The handler is built without run-time type information, as the engine
// is (see the bindings' CMakeLists). Lives on the thread of its realm.
#ifndef RENDERER_BINDINGS_LEGACY_PLATFORM_OBJECT_H_
#define RENDERER_BINDINGS_LEGACY_PLATFORM_OBJECT_H_

#include <jsapi.h>

namespace script {

struct NamedPropertySpec;

// A new object of `prototype`, whose named properties `spec`'s operations
// answer and whose supported names `names` (a function of no arguments)
// lists. Null, with the engine's error pending, when out of memory.
[[nodiscard]] JSObject* NewLegacyPlatformObject(JSContext* cx, JS::HandleObject prototype,
                                                const NamedPropertySpec& spec,
                                                JS::HandleObject names);

}  // namespace script

#endif  // RENDERER_BINDINGS_LEGACY_PLATFORM_OBJECT_H_
