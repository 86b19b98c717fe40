// What generated glue calls besides the functions its IDL declarations
// name: results made from C++ values, promise rejections, and the tables
// a Web API module's include hands DomWorld::InstallModuleInterfaces (or,
// for a worker's global, InstallGlobalScopeInterfaces).
//
// The thread of the context the glue runs in (the renderer's main thread,
// or a worker's).
#ifndef RENDERER_BINDINGS_GENERATED_GLUE_H_
#define RENDERER_BINDINGS_GENERATED_GLUE_H_

#include <jsapi.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dom {
class Element;
class Node;
}

namespace script {

// A constant of an interface (on its interface object and its prototype).
struct InterfaceConstant {
  const char* name;
  double value;  // an unsigned long or a long long one may be past int32
};

class ScriptContext;

// How an interface's prototype iterates, as Web IDL has it (its table's
// `iteration`, defined with its members by DefineIteration).
enum class Iteration : uint8_t {
  kNone,
  // An indexed list (an indexed property getter): @@iterator is
  // %Array.prototype.values%.
  kArrayValues,
  // iterable<V> on an indexed list: entries, keys, values and forEach are
  // %Array.prototype%'s own functions too, @@iterator values.
  kArrayMethods,
  // iterable<K, V> (or an [Iterator] operation): @@iterator is the very
  // function of the table's operation (`iterator_operation`, "entries").
  kOwnOperation,
  // async iterable<V> (an [AsyncIterator] operation): @@asyncIterator is
  // the very function of the table's operation ("values").
  kOwnAsyncOperation,
};

// Keeps %Array.prototype%'s entries, keys, values and forEach as the
// context's global has them now, for the prototypes DefineIteration makes
// later: called before any page script (a page may replace them). False
// when out of memory.
[[nodiscard]] bool CaptureArrayIteration(ScriptContext* context);
// Defines `proto`'s iteration (its operations already defined): the
// captured functions of Array.prototype, or @@iterator as the operation
// `iterator_operation` of `proto`. False when out of memory, or (with a
// TypeError) when the functions were never captured.
[[nodiscard]] bool DefineIteration(JSContext* cx, JS::HandleObject proto, Iteration iteration,
                                   const char* iterator_operation);

// Pair iterators (iterable<K, V>): the generated entries, keys, values and
// forEach of an interface, and the next of its iterator prototype ("X
// Iterator", whose prototype is %IteratorPrototype%, made once per
// context), call these with the interface's spec. An iterator reads its
// object's list at each step, so a pair added while iterating is reached.
enum class PairLookup { kFound, kPastEnd, kFailed };
enum class PairIterationKind { kEntries, kKeys, kValues };
struct PairIterableSpec {
  const char* iterator_name;  // the iterator prototype's tag
  JSNative next;              // its next(): PairIteratorNext with this spec
  // The pair at `index` of `target`'s list as it is now: kFound with `key`
  // and `value` set, kPastEnd past its end, kFailed with an exception
  // pending.
  PairLookup (*pair_at)(JSContext* cx, JS::HandleObject target, uint32_t index,
                        JS::MutableHandleValue key, JS::MutableHandleValue value);
};
// A new iterator of `kind` over args' `this` (checked by the caller).
bool ReturnPairIterator(JSContext* cx, JS::CallArgs& args, const PairIterableSpec& spec,
                        PairIterationKind kind);
// next(): `this` must be an iterator of `spec`'s (else a TypeError); its
// next pair as Web IDL's iterator result, or done past the end.
bool PairIteratorNext(JSContext* cx, JS::CallArgs& args, const PairIterableSpec& spec);
// forEach(callback, thisArg): callback(value, key, object) for each pair
// of args' `this`, the list read anew at each step.
bool ForEachPair(JSContext* cx, JS::CallArgs& args, const PairIterableSpec& spec,
                 JS::HandleObject callback, JS::HandleValue this_arg);
// The pair source of a [ScriptImpl] interface: its script's `key`
// implementation ("FormData.iterable") called on `target` with the index
// answers [key, value], or undefined past the end.
PairLookup ScriptImplementedPair(JSContext* cx, JS::HandleObject target, const char* key,
                                 uint32_t index, JS::MutableHandleValue pair_key,
                                 JS::MutableHandleValue pair_value);

// An operation of a module's interface that exists only while a runtime
// feature is on ([RuntimeEnabled=feature]).
struct ModuleRuntimeMethod {
  const char* feature;  // null: the table's end
  const char* name;
  JSNative native;
  unsigned length;
};

// The globals a module's interface is there on ([Exposed]), as bits.
enum ModuleInterfaceExposure : unsigned {
  kExposedWindow = 1u << 0,
  kExposedDedicatedWorker = 1u << 1,
  kExposedSharedWorker = 1u << 2,
  kExposedServiceWorker = 1u << 3,
};

// The glue of a script-implemented interface's named property getter,
// setter and deleter (null: none), which its legacy platform objects
// (legacy_platform_object.h) call.
struct NamedPropertySpec {
  JSNative getter;
  JSNative setter;
  JSNative deleter;
};

// An interface of a Web API module, generated from the module's IDL file.
struct ModuleInterfaceSpec {
  const char* name;
  // The interface it inherits from (the DOM's, or a module's installed
  // before it), or null.
  const char* parent;
  const JSPropertySpec* properties;
  const JSFunctionSpec* methods;
  // [LegacyUnforgeable] members: each object's own, permanent.
  const JSPropertySpec* unforgeable_properties;
  const JSFunctionSpec* unforgeable_methods;
  const InterfaceConstant* constants;
  JSNative constructor;  // null: the interface object cannot be called
  unsigned constructor_length;
  bool has_interface_object;
  // A partial interface: its members join the prototype of the interface
  // named (the DOM's, or a module's installed before it).
  bool partial;
  const ModuleRuntimeMethod* runtime_methods;
  // Its static operations, on the interface object (null: none).
  const JSFunctionSpec* static_methods = nullptr;
  // Its static attributes, on the interface object (null: none).
  const JSPropertySpec* static_properties = nullptr;
  // The runtime feature it is installed behind (null: always).
  const char* runtime_feature = nullptr;
  // Where it is there ([Exposed]); an installer passes over the others.
  unsigned exposure = kExposedWindow;
  // A worker's global scope ([Global]): its members are the global's own.
  bool global_scope = false;
  // [ErrorPrototype]: the prototype inherits from Error.prototype.
  bool error_prototype = false;
  // How its prototype iterates.
  Iteration iteration = Iteration::kNone;
  const char* iterator_operation = nullptr;
  // A callback interface with constants (NodeFilter): its interface object
  // holds them and cannot be called or constructed; it has no prototype.
  bool callback_interface = false;
  // Its named properties, when it has a named getter (natives'
  // legacyPlatformObject makes its objects).
  const NamedPropertySpec* named_properties = nullptr;
};

// A namespace of a Web API module (CSS): an object on the window whose
// members are its functions and attributes.
struct NamespaceSpec {
  const char* name;  // null: the table's end
  const JSFunctionSpec* methods;
  const JSPropertySpec* properties;
};
// Defines each namespace of `specs` (up to its null entry) on `global`, as
// Web IDL has it: an ordinary object (its prototype Object.prototype)
// tagged with its name, a writable, configurable, non-enumerable property
// of the global. False when the engine ran out of memory.
[[nodiscard]] bool InstallNamespaces(JSContext* cx, JS::HandleObject global,
                                     const NamespaceSpec* specs);

// args.rval() set to `text` (a string) or `texts` (a new array of
// strings); false when the engine ran out of memory.
bool ReturnString(JSContext* cx, JS::CallArgs& args, std::string_view text);
bool ReturnStringArray(JSContext* cx, JS::CallArgs& args, const std::vector<std::string>& texts);

// Gives `object`, made by a constructor, the prototype of the call's new
// target, so that a page's subclass makes objects of the subclass. Leaves
// it as made when the target's prototype is not an object.
bool AdoptNewTargetPrototype(JSContext* cx, const JS::CallArgs& args, JS::HandleObject object);

// The result of a promise-returning operation whose glue returned `ok`:
// a failure with an exception becomes a promise rejected with it. An
// uncatchable end (the script budget's) stays one.
bool ReturnRejectionOnFailure(JSContext* cx, JS::CallArgs& args, bool ok);

// [ScriptImpl] interfaces: their members are functions of the world's
// platform script, which the glue calls after its checks and conversions.

// Whether the world's script branded `object` as an object of
// `interface_name` or of an interface inheriting from it: the type check
// of an argument of a [ScriptImpl] interface.
bool IsScriptImplementedAs(JSContext* cx, JSObject* object, const char* interface_name);
// The interface the world's script branded `object` as (natives.brand),
// or nullopt for an object it did not brand.
std::optional<std::string> ScriptImplementationBrand(JSContext* cx, JSObject* object);
// Web IDL's sequence conversion of `value` for a script implementation:
// a new array of its items (at most idl::kMaxSequenceLength), each
// converted by `convert` (false: an exception is pending).
using ScriptValueConversion = bool (*)(JSContext* cx, JS::HandleValue item,
                                       JS::MutableHandleValue out);
bool ToScriptValueSequence(JSContext* cx, JS::HandleValue value, std::string_view what,
                           ScriptValueConversion convert, JS::MutableHandleValue out);
// A string for a script implementation, converted as its IDL type says:
// DOMString as ToString gives it, USVString with each lone surrogate made
// U+FFFD, ByteString refused (a TypeError naming `what`) when a code unit
// is past U+00FF.
enum class ScriptString : uint8_t { kDomString, kUsvString, kByteString };
[[nodiscard]] bool ToScriptString(JSContext* cx, JS::HandleValue value, ScriptString kind,
                                  std::string_view what, JS::MutableHandleValue out);
// sequence<sequence<S>> for a script implementation: a new array of new
// arrays of strings. `method` is the value's @@iterator when the caller has
// read it (a union's conversion), else undefined to read it here. Each
// inner value must be an iterable object (a TypeError otherwise); at most
// idl::kMaxSequenceLength strings in all (a RangeError past that).
[[nodiscard]] bool ToScriptStringLists(JSContext* cx, JS::HandleValue value,
                                       JS::HandleValue method, ScriptString kind,
                                       std::string_view what, JS::MutableHandleValue out);
// record<K, S> for a script implementation (K DOMString or ByteString,
// which convert each key to itself, so no two collide): a new array of
// [key, value] arrays, in the order of the object's own enumerable keys
// (a symbol key is a TypeError); at most idl::kMaxSequenceLength of them.
[[nodiscard]] bool ToScriptStringRecord(JSContext* cx, JS::HandleValue value,
                                        ScriptString key_kind, ScriptString value_kind,
                                        std::string_view what, JS::MutableHandleValue out);
// The value's @@iterator (GetMethod: undefined and null are none, another
// value that is not callable a TypeError), for a union that holds a
// sequence.
[[nodiscard]] bool GetIteratorMethod(JSContext* cx, JS::HandleObject object,
                                     JS::MutableHandleValue method);
// `list` (an array the glue made of a sequence's objects) holds only
// objects the script branded as `interface_name`'s, else false with a
// TypeError naming `what` thrown: a sequence<I> argument of a [ScriptImpl]
// interface I.
bool CheckScriptImplementedItems(JSContext* cx, JS::HandleValue list, const char* interface_name,
                                 std::string_view what);
// `this` when the world's script branded it as an object of
// `interface_name` or of an interface inheriting from it (natives.brand),
// else null with a TypeError thrown. An undefined or null `this` is the
// current global, as Web IDL has it (args' `this` becomes the global).
JSObject* ThisScriptImplemented(JSContext* cx, const JS::CallArgs& args,
                                const char* interface_name);
// Calls the current world's implementation of `key` ("Performance.now",
// "Performance.timeOrigin.get") with args' `this` and `values`, into
// args.rval(), first running the builds that wait on its interface when
// it has none yet. A key no script implemented is a TypeError.
bool CallScriptImplementation(JSContext* cx, JS::CallArgs& args, const char* key,
                              const JS::HandleValueArray& values);
// The same with `receiver` as `this`, into `result`.
bool CallScriptImplementationOn(JSContext* cx, JS::HandleValue receiver, const char* key,
                                const JS::HandleValueArray& values,
                                JS::MutableHandleValue result);

// Whether the current world's script implemented `key`, or waits to build
// its interface's implementations on first use (the glue of a
// [ScriptImpl, Impl=fn] member calls fn where it did neither).
bool HasScriptImplementation(JSContext* cx, const char* key);

// `this` as an element of the DOM's element interface `interface_name`
// (or of one derived from it), else null with a TypeError thrown: the
// brand check of a module's partial interface of an element interface.
dom::Element* ThisElementOfInterface(JSContext* cx, const JS::CallArgs& args,
                                     const char* interface_name);
// The same for a node of the DOM's node interface `interface_name` (the
// document's).
dom::Node* ThisNodeOfInterface(JSContext* cx, const JS::CallArgs& args,
                               const char* interface_name);

// Whether `node` (null or not) is a node of the DOM's node interface
// `interface_name` or of one derived from it: an argument's type check.
bool NodeIsOfInterface(const dom::Node* node, const char* interface_name);

class ScriptContext;
// Defines on `natives` (a platform script's) the functions it registers
// its implementations with: implement(interfaceName, table), whose
// methods and accessors implement the interface's operations and
// attributes; implementOnUse(interfaceNames, build), whose build calls
// implement when a member of one of the interfaces is first called (a
// world that never uses them never runs it); brand(interfaceName,
// object); afterMembers(prototype, build) (DomWorld::AfterPrototypeMembers)
// and generatedMember(prototype, name, 'get' | 'set' | 'value')
// (DomWorld::GeneratedMember). False when out of memory.
bool DefineScriptImplementationNatives(ScriptContext* context, JS::HandleObject natives);

// A new object of `cls` (whose slots the caller fills) with the prototype
// of the interface `name` of the current global, a DOM world's
// (DomWorld::NewPlatformObject) or a worker's (InstallGlobalScopeInterfaces):
// what a C++ interface that both expose makes its objects with. Null with
// a TypeError thrown when the global has no such interface; null when out
// of memory.
JSObject* NewPlatformObjectOfGlobal(JSContext* cx, std::string_view name, const JSClass* cls);

// Installs the interfaces of a module of a global that is no DOM world's
// (a worker's) on `context`'s global: of `specs` (in order), those whose
// exposure has a bit of `exposure`, each an interface object on the global
// and a prototype inheriting from its parent's (declared before it) with
// its members; a [Global] one's members are the global's own, and the
// global inherits from the last such prototype. The brand checks of the
// module's [ScriptImpl] interfaces know them after. `specs` outlive the
// context (a generated table). False when out of memory or a parent is
// unknown; the context is then not to be used.
[[nodiscard]] bool InstallGlobalScopeInterfaces(ScriptContext* context,
                                                const ModuleInterfaceSpec* specs, size_t count,
                                                unsigned exposure);

}  // namespace script

#endif  // RENDERER_BINDINGS_GENERATED_GLUE_H_
