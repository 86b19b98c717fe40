/*
 * Builds script-visible interfaces from generated tables and routes calls on their members to
 * functions that script has registered. Registered functions live in context privates under keys
 * such as "Foo.bar.get"; a call looks its key up, runs waiting builds while the key is missing,
 * then calls what it found. A weak map of brands says which interface an object has, and receiver
 * checks follow the parent chain from that brand. Conversion helpers turn script values into
 * fresh, size-limited arrays, and iterator helpers read pairs live by index. In a table for a
 * worker's global, an interface has to come before its children and its partials.
 */
#include "renderer/bindings/generated_glue.h"

#include <jsfriendapi.h>
#include <js/Symbol.h>
#include <js/Array.h>
#include <js/CallAndConstruct.h>
#include <js/Conversions.h>
#include <js/ForOfIterator.h>
#include <js/Promise.h>
#include <js/WeakMap.h>

#include <algorithm>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/legacy_platform_object.h"
#include "renderer/bindings/script_context.h"

namespace script {
namespace {

// Where a world keeps the objects its script branded (a weak map of
// object to interface name) and its implementations (by key).
constexpr char kBrandsKey[] = "script implementation brands";
// What follows is "Interface.member", with ".get" or ".set" added for an accessor, so Implement
// and the callers' keys have to be spelled alike. Keys made by Implement contain a dot and
// therefore cannot collide with kBrandsKey, which begins with the same words.
constexpr std::string_view kImplementationPrefix = "script implementation ";
// A worker's global: the generated table its interfaces came from.
constexpr char kGlobalScopeSpecsKey[] = "global scope interfaces";
// Written together with the pointer at the end of InstallGlobalScopeInterfaces; GlobalScopeSpecs
// needs both to give an answer.
constexpr char kGlobalScopeCountKey[] = "global scope interface count";
// A worker's global: the prototype of each of its interfaces, by name.
constexpr std::string_view kGlobalScopePrototypePrefix = "global scope prototype ";

// Returns false, with no error thrown here, when no table has been kept. A private pointer is
// encoded as a double value, hence the isDouble test before toPrivate. The table is kept by
// address and not copied, so it has to outlive the context.
bool GlobalScopeSpecs(ScriptContext* context, const ModuleInterfaceSpec** specs, size_t* count) {
  JSContext* cx = context->cx();
  JS::RootedValue pointer(cx);
  JS::RootedValue size(cx);
  if (!context->GetPrivate(kGlobalScopeSpecsKey, &pointer) ||
      !context->GetPrivate(kGlobalScopeCountKey, &size) || !pointer.isDouble() ||
      !size.isInt32()) {
    return false;
  }
  *specs = static_cast<const ModuleInterfaceSpec*>(pointer.toPrivate());
  *count = static_cast<size_t>(size.toInt32());
  return true;
}

// Whether the global scope's interface `name` is `ancestor` or inherits
// from it.
bool GlobalScopeInterfaceDerivesFrom(ScriptContext* context, std::string_view name,
                                     std::string_view ancestor) {
  const ModuleInterfaceSpec* specs = nullptr;
  size_t count = 0;
  if (!GlobalScopeSpecs(context, &specs, &count)) {
    return false;
  }
  // Parents come before their children: at most `count` steps.
  for (size_t steps = 0; steps <= count && !name.empty(); ++steps) {
    // With B inheriting from A, the question (B, A) misses on the first step, moves to B's parent
    // and matches on the second; (A, B) ends with false because A has no parent. Equal names match
    // at once, before the table is searched.
    if (name == ancestor) {
      return true;
    }
    // A partial bears the name of its interface, so it has to be passed over here: the parent is
    // taken from the interface's main entry.
    const ModuleInterfaceSpec* spec = std::find_if(
        specs, specs + count,
        [&](const ModuleInterfaceSpec& each) { return !each.partial && name == each.name; });
    if (spec == specs + count || !spec->parent) {
      return false;
    }
    name = spec->parent;
  }
  return false;
}

// Used for an interface whose spec gives no constructor. The interface object still exists and can
// carry constants and static members, but both calling it and using `new` on it throw.
bool IllegalGlobalScopeConstructor(JSContext* cx, unsigned, JS::Value*) {
  return ThrowError(cx, JSEXN_TYPEERR, "Illegal constructor");
}

bool DefineInterfaceConstants(JSContext* cx, JS::HandleObject target,
                              const InterfaceConstant* constants) {
  // The list ends at an entry with a null name, and a null list counts as empty, so a spec without
  // constants can be passed straight in.
  for (const InterfaceConstant* constant = constants; constant && constant->name; ++constant) {
    JS::RootedValue value(cx, JS::NumberValue(constant->value));
    // Read-only and permanent: script can list a constant but can neither assign to it, delete it
    // nor redefine it.
    if (!JS_DefineProperty(cx, target, constant->name, value,
                           JSPROP_ENUMERATE | JSPROP_READONLY | JSPROP_PERMANENT)) {
      return false;
    }
  }
  return true;
}

// Success with a null `brands` means that no map exists yet and `create` was false, so a caller
// that only looks has to test the handle as well as the result.
bool Brands(ScriptContext* context, bool create, JS::MutableHandleObject brands) {
  JSContext* cx = context->cx();
  JS::RootedValue value(cx);
  if (!context->GetPrivate(kBrandsKey, &value)) {
    return false;
  }
  if (value.isObject() || !create) {
    brands.set(value.isObject() ? &value.toObject() : nullptr);
    return true;
  }
  // The map is weak so that branding an object does not keep it alive: the entry goes when the
  // object is collected.
  brands.set(JS::NewWeakMapObject(cx));
  if (!brands) {
    return false;
  }
  value.setObject(*brands);
  // The map has to be kept before anyone uses it; otherwise the next call would make a second map
  // and the brands in the first would be lost.
  return context->SetPrivate(kBrandsKey, value);
}

// implement(interfaceName, table): the table's own methods and accessors.
bool Implement(ScriptArguments& args) {
  JSContext* cx = args.cx();
  if (args.size() < 2 || !args.args()[0].isString() || !args.args()[1].isObject()) {
    return args.ThrowTypeError("implement(interfaceName, table)");
  }
  const std::string interface_name = ToUtf8(cx, args.args()[0].toString());
  JS::RootedObject table(cx, &args.args()[1].toObject());
  JS::RootedIdVector keys(cx);
  // JSITER_HIDDEN brings in non-enumerable members, such as the methods of a class prototype.
  // JSITER_OWNONLY leaves out inherited ones, and symbol keys are not asked for.
  if (!js::GetPropertyKeys(cx, table, JSITER_OWNONLY | JSITER_HIDDEN, &keys)) {
    return false;
  }
  for (size_t i = 0; i < keys.length(); ++i) {
    JS::RootedId id(cx, keys[i]);
    // A name that is an array index, such as "0", is an integer id and not a string id, so it is
    // passed over.
    if (!id.isString()) {
      continue;
    }
    // For the interface "Foo", a method `bar` is kept under "Foo.bar", and an accessor `baz` under
    // "Foo.baz.get" and "Foo.baz.set".
    const std::string member = interface_name + "." + ToUtf8(cx, id.toString());
    JS::Rooted<mozilla::Maybe<JS::PropertyDescriptor>> found(cx);
    // The descriptor is read instead of the property so that an accessor in the table is stored as
    // a function and not run during registration.
    if (!JS_GetOwnPropertyDescriptorById(cx, table, id, &found)) {
      return false;
    }
    if (found.isNothing()) {
      continue;
    }
    const auto keep = [&](const std::string& key, JSObject* function) {
      JS::RootedValue value(cx, JS::ObjectValue(*function));
      return args.context()->SetPrivate(std::string(kImplementationPrefix) + key, value);
    };
    // A data property is kept when it holds an object; a primitive is passed over without an
    // error. Whether the object can be called is left to JS::Call at the time of use.
    if (found->hasValue() && found->value().isObject() && !keep(member, &found->value().toObject())) {
      return false;
    }
    if (found->hasGetter() && found->getter() && !keep(member + ".get", found->getter())) {
      return false;
    }
    if (found->hasSetter() && found->setter() && !keep(member + ".set", found->setter())) {
      return false;
    }
  }
  args.args().rval().setUndefined();
  return true;
}

// brand(interfaceName, object).
bool Brand(ScriptArguments& args) {
  JSContext* cx = args.cx();
  if (args.size() < 2 || !args.args()[0].isString() || !args.args()[1].isObject()) {
    return args.ThrowTypeError("brand(interfaceName, object)");
  }
  JS::RootedObject brands(cx);
  if (!Brands(args.context(), /*create=*/true, &brands)) {
    return false;
  }
  JS::RootedObject object(cx, &args.args()[1].toObject());
  JS::RootedValue name(cx, args.args()[0]);
  args.args().rval().setUndefined();
  // The brand is the name as a string value, which IsScriptImplementedAs later reads back and
  // looks up. The map holds one entry per object, so branding an object again replaces its earlier
  // brand.
  return JS::SetWeakMapEntry(cx, brands, object, name);
}

// legacyPlatformObject(interfaceName, names): a new object of the
// interface, branded, whose named properties its IDL's named getter,
// setter and deleter answer and whose supported names `names()` lists
// (legacy_platform_object.h). A TypeError for an interface of no named
// getter.
bool LegacyPlatformObject(ScriptArguments& args) {
  JSContext* cx = args.cx();
  if (args.size() < 2 || !args.args()[0].isString() || !args.args()[1].isObject() ||
      !JS::IsCallable(&args.args()[1].toObject())) {
    return args.ThrowTypeError("legacyPlatformObject(interfaceName, names)");
  }
  const std::string name = ToUtf8(cx, args.args()[0].toString());
  DomWorld* world = DomWorld::FromContext(args.context());
  // A context without a DomWorld, such as a worker's, has no spec to give and so ends in the
  // TypeError below.
  const NamedPropertySpec* spec = world ? world->NamedPropertiesOf(name) : nullptr;
  if (!spec) {
    return args.ThrowTypeError("legacyPlatformObject: " + name + " has no named getter here");
  }
  JS::RootedObject prototype(cx, world->InterfacePrototype(name));
  JS::RootedObject names(cx, &args.args()[1].toObject());
  // Creation is skipped when there is no prototype; the null object then makes the next test
  // return false before any brand is written.
  JS::RootedObject object(cx, prototype ? NewLegacyPlatformObject(cx, prototype, *spec, names)
                                        : nullptr);
  JS::RootedObject brands(cx);
  if (!object || !Brands(args.context(), /*create=*/true, &brands)) {
    return false;
  }
  JS::RootedValue brand(cx, args.args()[0]);
  // Branding comes before the object is handed out: members that check their receiver with
  // ThisScriptImplemented go by the brand and would answer "Illegal invocation" without it.
  if (!JS::SetWeakMapEntry(cx, brands, object, brand)) {
    return false;
  }
  args.args().rval().setObject(*object);
  return true;
}

// implementOnUse(interfaceNames, build): `build` (which calls implement)
// runs when a member of one of the interfaces is first called, so a page
// that never uses them never pays for their implementations. Several
// builds may wait on one interface (the window's members): they run in
// turn until one has implemented the member called, as the platform
// scripts run on first use do (ScriptContext::AddLazyImplementation).
bool ImplementOnUse(ScriptArguments& args) {
  JSContext* cx = args.cx();
  if (args.size() < 2 || !args.args()[0].isObject() || !args.args()[1].isObject() ||
      !JS::IsCallable(&args.args()[1].toObject())) {
    return args.ThrowTypeError("implementOnUse(interfaceNames, build)");
  }
  JS::RootedObject names(cx, &args.args()[0].toObject());
  JS::RootedObject build(cx, &args.args()[1].toObject());
  uint32_t length = 0;
  if (!JS::GetArrayLength(cx, names, &length)) {
    return false;
  }
  JS::RootedValue name(cx);
  for (uint32_t i = 0; i < length; ++i) {
    if (!JS_GetElement(cx, names, i, &name) || !name.isString()) {
      return args.ThrowTypeError("implementOnUse: an interface name is a string");
    }
    // The one build is added under every name in turn. Names are handled as they are read, so a
    // bad entry throws after the earlier ones took effect: ['A', 7] leaves the build waiting on A.
    if (!args.context()->AddLazyImplementation(ToUtf8(cx, name.toString()), build)) {
      return false;
    }
  }
  args.args().rval().setUndefined();
  return true;
}

// afterMembers(prototype, build): DomWorld::AfterPrototypeMembers.
bool AfterMembers(ScriptArguments& args) {
  JSContext* cx = args.cx();
  if (args.size() < 2 || !args.args()[0].isObject() || !args.args()[1].isObject() ||
      !JS::IsCallable(&args.args()[1].toObject())) {
    return args.ThrowTypeError("afterMembers(prototype, build)");
  }
  JS::RootedObject proto(cx, &args.args()[0].toObject());
  JS::RootedObject build(cx, &args.args()[1].toObject());
  args.args().rval().setUndefined();
  return DomWorld::AfterPrototypeMembers(cx, proto, build);
}

// generatedMember(prototype, name, part): DomWorld::GeneratedMember, with
// `part` 'get', 'set' or 'value'; undefined when the tables have none.
bool GeneratedMemberNative(ScriptArguments& args) {
  JSContext* cx = args.cx();
  if (args.size() < 3 || !args.args()[0].isObject() || !args.args()[1].isString() ||
      !args.args()[2].isString()) {
    return args.ThrowTypeError("generatedMember(prototype, name, part)");
  }
  JS::RootedObject proto(cx, &args.args()[0].toObject());
  const std::string name = ToUtf8(cx, args.args()[1].toString());
  const std::string part_name = ToUtf8(cx, args.args()[2].toString());
  // Any text other than "get" or "set" selects the operation, not just "value".
  const DomWorld::MemberPart part = part_name == "get"   ? DomWorld::MemberPart::kGetter
                                    : part_name == "set" ? DomWorld::MemberPart::kSetter
                                                         : DomWorld::MemberPart::kOperation;
  JSObject* member = DomWorld::GeneratedMember(cx, proto, name, part);
  if (!member) {
    // A null member has two meanings, told apart by the pending exception: with one the lookup
    // failed, without one the tables hold no such member.
    if (JS_IsExceptionPending(cx)) {
      return false;
    }
    args.args().rval().setUndefined();
    return true;
  }
  args.args().rval().setObject(*member);
  return true;
}

}  // namespace

// Gives subclass instances their own prototype. In `new Sub()`, where Sub extends a platform
// interface, the native constructor has made `object` with the interface's prototype while
// new.target is Sub, so Sub.prototype is put in its place. A plain call leaves the object alone.
bool AdoptNewTargetPrototype(JSContext* cx, const JS::CallArgs& args, JS::HandleObject object) {
  if (!args.isConstructing() || !args.newTarget().isObject()) {
    return true;
  }
  JS::RootedObject new_target(cx, &args.newTarget().toObject());
  JS::RootedValue proto(cx);
  // This is an ordinary property read, so it can run a getter or proxy trap in script, and what
  // that throws ends the construction.
  if (!JS_GetProperty(cx, new_target, "prototype", &proto)) {
    return false;
  }
  // Script can set a function's `prototype` to a primitive. The object then keeps the prototype it
  // was created with, and construction succeeds.
  if (!proto.isObject()) {
    return true;
  }
  JS::RootedObject proto_object(cx, &proto.toObject());
  return JS_SetPrototype(cx, object, proto_object);
}

bool InstallNamespaces(JSContext* cx, JS::HandleObject global, const NamespaceSpec* specs) {
  // The table ends at an entry with a null name. `specs` itself is read at once, so it must not be
  // null.
  for (const NamespaceSpec* spec = specs; spec->name; ++spec) {
    JS::RootedObject object(cx, JS_NewPlainObject(cx));
    JS::RootedString tag(cx, JS_NewStringCopyZ(cx, spec->name));
    JS::RootedId tag_id(
        cx, JS::PropertyKey::Symbol(JS::GetWellKnownSymbol(cx, JS::SymbolCode::toStringTag)));
    // The order matters: the object gets its functions, properties and tag first and goes on the
    // global last, so a failure on the way leaves no half-built namespace visible. Attributes of 0
    // make the global's property writable and configurable but not enumerable.
    if (!object || !tag || !JS_DefineFunctions(cx, object, spec->methods) ||
        !JS_DefineProperties(cx, object, spec->properties) ||
        !JS_DefinePropertyById(cx, object, tag_id, tag, JSPROP_READONLY) ||
        !JS_DefineProperty(cx, global, spec->name, object, 0)) {
      return false;
    }
  }
  return true;
}

bool ReturnString(JSContext* cx, JS::CallArgs& args, std::string_view text) {
  JSString* string = NewString(cx, text);
  if (!string) {
    return false;
  }
  args.rval().setString(string);
  return true;
}

bool ReturnStringArray(JSContext* cx, JS::CallArgs& args, const std::vector<std::string>& texts) {
  // The strings are collected in a rooted vector because each new allocation can start a garbage
  // collection, which would otherwise free or move the strings made before it.
  JS::RootedValueVector values(cx);
  for (const std::string& text : texts) {
    JSString* string = NewString(cx, text);
    if (!string || !values.append(JS::StringValue(string))) {
      return false;
    }
  }
  JSObject* array = JS::NewArrayObject(cx, values);
  if (!array) {
    return false;
  }
  args.rval().setObject(*array);
  return true;
}

// For operations that return a promise: a failed step becomes a rejected promise as the return
// value, so the caller's script sees a rejection and not a synchronous throw. With `ok` true the
// result already in `args` is left as it is.
bool ReturnRejectionOnFailure(JSContext* cx, JS::CallArgs& args, bool ok) {
  if (ok) {
    return true;
  }
  JS::RootedValue error(cx);
  // A failure without a pending exception, as when script is being terminated, has no reason to
  // reject with and is passed on as a plain failure.
  if (!JS_IsExceptionPending(cx) || !JS_GetPendingException(cx, &error)) {
    return false;
  }
  // The exception has to be cleared because this native is about to report success; `error` keeps
  // the reason rooted until the promise holds it.
  JS_ClearPendingException(cx);
  // This uses the engine's original Promise.reject, so a page that replaced the global Promise or
  // its methods does not affect the result.
  JSObject* promise = JS::CallOriginalPromiseReject(cx, error);
  if (!promise) {
    return false;
  }
  args.rval().setObject(*promise);
  return true;
}

// Looks in the map of the current realm's context, so an object branded in another context has no
// brand here. The map is not created for a mere question: with none, nothing has been branded.
std::optional<std::string> ScriptImplementationBrand(JSContext* cx, JSObject* object) {
  ScriptContext* context = ScriptContext::FromCurrentRealm(cx);
  JS::RootedObject brands(cx);
  JS::RootedValue brand(cx);
  if (!context || !Brands(context, /*create=*/false, &brands) || !brands) {
    return std::nullopt;
  }
  JS::RootedObject rooted(cx, object);
  if (!JS::GetWeakMapEntry(cx, brands, rooted, &brand)) {
    // A failed lookup is answered as "no brand". The exception is cleared because nullopt does not
    // tell the caller that one would be pending.
    JS_ClearPendingException(cx);
    return std::nullopt;
  }
  // An object that was not branded reads as undefined, which ends here.
  if (!brand.isString()) {
    return std::nullopt;
  }
  return ToUtf8(cx, brand.toString());
}

// The brand may name a descendant: an object branded "B" also counts as "A" when B inherits from
// A, but not the other way round. A failed map lookup counts as a no, with its exception cleared.
bool IsScriptImplementedAs(JSContext* cx, JSObject* object, const char* interface_name) {
  ScriptContext* context = ScriptContext::FromCurrentRealm(cx);
  JS::RootedObject brands(cx);
  JS::RootedValue brand(cx);
  if (!context || !Brands(context, /*create=*/false, &brands) || !brands) {
    return false;
  }
  JS::RootedObject rooted(cx, object);
  if (!JS::GetWeakMapEntry(cx, brands, rooted, &brand)) {
    JS_ClearPendingException(cx);
    return false;
  }
  if (!brand.isString()) {
    return false;
  }
  // A window's world knows its modules' interfaces; a worker's global its
  // own table.
  if (DomWorld* world = DomWorld::FromContext(context)) {
    return world->ModuleInterfaceDerivesFrom(ToUtf8(cx, brand.toString()), interface_name);
  }
  return GlobalScopeInterfaceDerivesFrom(context, ToUtf8(cx, brand.toString()), interface_name);
}

// Copies an iterable into a new array, passing each item through `convert`. Later code can read
// the array without running the source's iterator again. `out` is written only after the whole
// copy succeeded.
bool ToScriptValueSequence(JSContext* cx, JS::HandleValue value, std::string_view what,
                           ScriptValueConversion convert, JS::MutableHandleValue out) {
  if (!value.isObject()) {
    return ThrowError(cx, JSEXN_TYPEERR, std::string(what) + " is not an iterable object.");
  }
  JS::ForOfIterator iterator(cx);
  if (!iterator.init(value, JS::ForOfIterator::ThrowOnNonIterable)) {
    return false;
  }
  JS::RootedValueVector items(cx);
  JS::RootedValue item(cx);
  JS::RootedValue converted(cx);
  while (true) {
    bool done = false;
    if (!iterator.next(&item, &done)) {
      return false;
    }
    if (done) {
      break;
    }
    // Tested once another item is in hand, so exactly kMaxSequenceLength items pass and the next
    // one throws. An iterator written in script need not ever finish, and without this bound the
    // loop would run until memory is exhausted.
    if (items.length() >= idl::kMaxSequenceLength) {
      ThrowError(cx, JSEXN_RANGEERR, std::string(what) + " has too many items.");
      // Closing calls the iterator's `return` with the RangeError still pending, so an abandoned
      // generator gets to run its finally blocks. The error therefore has to be thrown first.
      iterator.closeThrow();
      return false;
    }
    if (!convert(cx, item, &converted)) {
      return false;
    }
    if (!items.append(converted)) {
      JS_ReportOutOfMemory(cx);
      return false;
    }
  }
  JSObject* array = JS::NewArrayObject(cx, items);
  if (!array) {
    return false;
  }
  out.setObject(*array);
  return true;
}

bool ToScriptString(JSContext* cx, JS::HandleValue value, ScriptString kind,
                    std::string_view what, JS::MutableHandleValue out) {
  if (kind == ScriptString::kUsvString) {
    // This kind yields a new string made from the converted text. The other kinds keep the string
    // that ToString gave, lone surrogates included.
    std::optional<std::string> text = idl::ToUsvString(cx, value);
    JSString* string = text ? NewString(cx, *text) : nullptr;
    if (!string) {
      return false;
    }
    out.setString(string);
    return true;
  }
  // A string is taken as it is. Other values go through ToString, which can run script for an
  // object and throws for a symbol.
  JS::RootedString string(cx, value.isString() ? value.toString() : JS::ToString(cx, value));
  if (!string) {
    return false;
  }
  // A string stored as Latin-1 cannot hold a unit above 0xFF, so the scan is needed only for
  // two-byte storage. Such a string may still pass: 0xFF is accepted, 0x100 is not.
  if (kind == ScriptString::kByteString && !JS::StringHasLatin1Chars(string)) {
    // A string built by concatenation may have no flat characters to index, so it is flattened
    // before the scan.
    JSLinearString* linear = JS_EnsureLinearString(cx, string);
    if (!linear) {
      return false;
    }
    for (size_t i = 0; i < JS::GetLinearStringLength(linear); ++i) {
      if (JS::GetLinearStringCharAt(linear, i) > 0xFF) {
        return ThrowError(cx, JSEXN_TYPEERR, std::string(what) + " is not a valid ByteString.");
      }
    }
  }
  out.setString(string);
  return true;
}

// Success with undefined in `method` means that the object is not iterable, which is no error
// here. A caller that accepts either a sequence or something else can decide on that, then pass
// the method on to ToScriptStringLists so that it is not read twice.
bool GetIteratorMethod(JSContext* cx, JS::HandleObject object, JS::MutableHandleValue method) {
  JS::RootedId id(cx,
                  JS::PropertyKey::Symbol(JS::GetWellKnownSymbol(cx, JS::SymbolCode::iterator)));
  if (!JS_GetPropertyById(cx, object, id, method)) {
    return false;
  }
  // Null counts as absent, as in the language's GetMethod, so callers have one value to test for.
  if (method.isNull()) {
    method.setUndefined();
  }
  if (!method.isUndefined() && !(method.isObject() && JS::IsCallable(&method.toObject()))) {
    return ThrowError(cx, JSEXN_TYPEERR, "The value's @@iterator is not callable.");
  }
  return true;
}

namespace {

// Web IDL's sequence of an iterable object: the iterator `method` (read
// here when undefined) makes of `iterable`, stepped until it is done, each
// value handed to `each` (false: an exception is pending).
template <typename Each>
bool IterateSequence(JSContext* cx, JS::HandleValue iterable, JS::HandleValue given_method,
                     std::string_view what, Each each) {
  if (!iterable.isObject()) {
    return ThrowError(cx, JSEXN_TYPEERR, std::string(what) + " is not an iterable object.");
  }
  JS::RootedObject object(cx, &iterable.toObject());
  JS::RootedValue method(cx, given_method);
  // A method given by the caller is used as it is. Reading @@iterator again could be seen by
  // script through a getter and could return a different function.
  if (method.isUndefined() && !GetIteratorMethod(cx, object, &method)) {
    return false;
  }
  if (method.isUndefined()) {
    return ThrowError(cx, JSEXN_TYPEERR, std::string(what) + " is not an iterable object.");
  }
  JS::RootedValue iterator(cx);
  if (!JS::Call(cx, iterable, method, JS::HandleValueArray::empty(), &iterator)) {
    return false;
  }
  if (!iterator.isObject()) {
    return ThrowError(cx, JSEXN_TYPEERR, std::string(what) + ": the iterator is not an object.");
  }
  JS::RootedObject iterator_object(cx, &iterator.toObject());
  JS::RootedValue next(cx);
  // `next` is read once, before the loop, as the iteration protocol does, so replacing it on the
  // iterator midway has no effect.
  if (!JS_GetProperty(cx, iterator_object, "next", &next)) {
    return false;
  }
  JS::RootedValue result(cx);
  JS::RootedValue done(cx);
  JS::RootedValue item(cx);
  while (true) {
    if (!JS::Call(cx, iterator, next, JS::HandleValueArray::empty(), &result)) {
      return false;
    }
    if (!result.isObject()) {
      return ThrowError(cx, JSEXN_TYPEERR,
                        std::string(what) + ": the iterator's result is not an object.");
    }
    JS::RootedObject result_object(cx, &result.toObject());
    if (!JS_GetProperty(cx, result_object, "done", &done)) {
      return false;
    }
    // `done` is tested before `value` is touched, so the value of the final result is never read.
    // A result without `done` reads as undefined and counts as not finished.
    if (JS::ToBoolean(done)) {
      return true;
    }
    if (!JS_GetProperty(cx, result_object, "value", &item) || !each(item)) {
      return false;
    }
  }
}

}  // namespace

// Turns a sequence of string sequences, such as [["a", "1"], ["b", "2"]], into new arrays of new
// arrays. Inner lists may have any length within the limit, including zero, so a caller that needs
// pairs has to check for two items itself.
bool ToScriptStringLists(JSContext* cx, JS::HandleValue value, JS::HandleValue method,
                         ScriptString kind, std::string_view what, JS::MutableHandleValue out) {
  JS::RootedValueVector lists(cx);
  // Counts over all inner lists together, so that many lists, each within the limit, cannot add up
  // to more than kMaxSequenceLength strings.
  size_t strings = 0;
  auto too_many = [&]() {
    return ThrowError(cx, JSEXN_RANGEERR, std::string(what) + " has too many items.");
  };
  // Left undefined on purpose: `method` belongs to the outer value, and each inner value has to
  // have its own @@iterator read.
  JS::RootedValue no_method(cx);
  bool ok = IterateSequence(cx, value, method, what, [&](JS::HandleValue inner) {
    if (lists.length() >= idl::kMaxSequenceLength) {
      return too_many();
    }
    JS::RootedValueVector items(cx);
    JS::RootedValue converted(cx);
    if (!IterateSequence(cx, inner, no_method, what, [&](JS::HandleValue item) {
          // The string is counted first and then compared with `>`, while the outer test compares
          // the lists already stored with `>=`. Both let exactly kMaxSequenceLength through.
          if (++strings > idl::kMaxSequenceLength) {
            return too_many();
          }
          if (!ToScriptString(cx, item, kind, what, &converted) || !items.append(converted)) {
            return false;
          }
          return true;
        })) {
      return false;
    }
    JSObject* list = JS::NewArrayObject(cx, items);
    return list && lists.append(JS::ObjectValue(*list));
  });
  if (!ok) {
    return false;
  }
  JSObject* array = JS::NewArrayObject(cx, lists);
  if (!array) {
    return false;
  }
  out.setObject(*array);
  return true;
}

// Turns an object's own enumerable properties into an array of [key, value] arrays, in the order
// of its keys. Pairs are not merged: two keys that convert to the same string both appear.
bool ToScriptStringRecord(JSContext* cx, JS::HandleValue value, ScriptString key_kind,
                          ScriptString value_kind, std::string_view what,
                          JS::MutableHandleValue out) {
  if (!value.isObject()) {
    return ThrowError(cx, JSEXN_TYPEERR, std::string(what) + " is not an object.");
  }
  JS::RootedObject record(cx, &value.toObject());
  JS::RootedIdVector keys(cx);
  // Symbols are listed here, unlike in Implement, so that an enumerable symbol key reaches the
  // string conversion and fails there instead of being dropped in silence.
  if (!js::GetPropertyKeys(cx, record, JSITER_OWNONLY | JSITER_HIDDEN | JSITER_SYMBOLS, &keys)) {
    return false;
  }
  JS::RootedValueVector pairs(cx);
  JS::Rooted<mozilla::Maybe<JS::PropertyDescriptor>> descriptor(cx);
  JS::RootedValueArray<2> pair(cx);
  JS::RootedValue key(cx);
  JS::RootedValue member(cx);
  for (size_t i = 0; i < keys.length(); ++i) {
    // Each descriptor is read when its turn comes. Converting an earlier entry can run script that
    // deletes a later key or makes it non-enumerable, and such a key is then skipped.
    if (!JS_GetOwnPropertyDescriptorById(cx, record, keys[i], &descriptor)) {
      return false;
    }
    if (descriptor.isNothing() || !descriptor->enumerable()) {
      continue;
    }
    // Skipped keys do not count towards the limit, since `pairs` holds just those already
    // converted.
    if (pairs.length() >= idl::kMaxSequenceLength) {
      return ThrowError(cx, JSEXN_RANGEERR, std::string(what) + " has too many keys.");
    }
    // Index keys are integer ids, so the id is made a value before it becomes a string: {1: "x"}
    // gives ["1", "x"].
    key = js::IdToValue(keys[i]);
    // The order can be observed by script: the key is converted first, so a bad key throws before
    // the property's getter runs. `pair` is reused for each key, and the new array gets its own
    // copy of the two elements.
    if (!ToScriptString(cx, key, key_kind, what, pair[0]) ||
        !JS_GetPropertyById(cx, record, keys[i], &member) ||
        !ToScriptString(cx, member, value_kind, what, pair[1])) {
      return false;
    }
    JSObject* array = JS::NewArrayObject(cx, pair);
    if (!array || !pairs.append(JS::ObjectValue(*array))) {
      return false;
    }
  }
  JSObject* array = JS::NewArrayObject(cx, pairs);
  if (!array) {
    return false;
  }
  out.setObject(*array);
  return true;
}

// Expects a list that has already been made an array, as ToScriptValueSequence does. An empty one
// passes; otherwise the first item that is a primitive or lacks a fitting brand throws.
bool CheckScriptImplementedItems(JSContext* cx, JS::HandleValue list, const char* interface_name,
                                 std::string_view what) {
  JS::RootedObject array(cx, list.isObject() ? &list.toObject() : nullptr);
  uint32_t length = 0;
  if (!array || !JS::GetArrayLength(cx, array, &length)) {
    return false;
  }
  JS::RootedValue item(cx);
  for (uint32_t i = 0; i < length; ++i) {
    if (!JS_GetElement(cx, array, i, &item)) {
      return false;
    }
    if (!item.isObject() || !IsScriptImplementedAs(cx, &item.toObject(), interface_name)) {
      return ThrowError(cx, JSEXN_TYPEERR, std::string(what) + " has an item that is not of type '" +
                                               interface_name + "'.");
    }
  }
  return true;
}

JSObject* ThisScriptImplemented(JSContext* cx, const JS::CallArgs& args,
                                const char* interface_name) {
  // Undefined or null is the global (a strict script's bare call of a
  // worker global's member), which then has to be of the interface.
  if (args.thisv().isNullOrUndefined()) {
    if (JSObject* global = JS::CurrentGlobalOrNull(cx)) {
      // The global is written back into `args`, not just used for the check, because
      // CallScriptImplementation takes its receiver from there.
      args.setThis(JS::ObjectValue(*global));
    }
  }
  if (!args.thisv().isObject() ||
      !IsScriptImplementedAs(cx, &args.thisv().toObject(), interface_name)) {
    ThrowError(cx, JSEXN_TYPEERR, "Illegal invocation");
    return nullptr;
  }
  // The pointer is returned unrooted, so a caller has to root it before doing anything that can
  // collect garbage.
  return &args.thisv().toObject();
}

bool CallScriptImplementation(JSContext* cx, JS::CallArgs& args, const char* key,
                              const JS::HandleValueArray& values) {
  JS::RootedValue receiver(cx, args.thisv());
  return CallScriptImplementationOn(cx, receiver, key, values, args.rval());
}

// Calls the function registered under `key` with an explicit receiver, for callers such as
// ScriptImplementedPair that have no call arguments to take one from. The key is resolved in the
// current realm's context, not in the receiver's.
bool CallScriptImplementationOn(JSContext* cx, JS::HandleValue receiver, const char* key,
                                const JS::HandleValueArray& values,
                                JS::MutableHandleValue result) {
  ScriptContext* context = ScriptContext::FromCurrentRealm(cx);
  JS::RootedValue function(cx);
  const std::string private_key = std::string(kImplementationPrefix) + key;
  if (!context || !context->GetPrivate(private_key, &function)) {
    return false;
  }
  // The script that implements the interface may not have run yet: the
  // ones waiting for it run, in turn, until one implemented the member.
  while (!function.isObject()) {
    // A run says that a build was executed, not that it supplied this member, so the lookup is
    // repeated after each one. If builds X and Y wait and only Y implements the member, X runs,
    // the lookup misses, Y runs and the lookup hits.
    const ScriptContext::LazyImplementationRun run = context->RunLazyImplementation(key);
    if (run == ScriptContext::LazyImplementationRun::kFailed) {
      return false;
    }
    if (run == ScriptContext::LazyImplementationRun::kNoneWaiting) {
      break;
    }
    if (!context->GetPrivate(private_key, &function)) {
      return false;
    }
  }
  if (!function.isObject()) {
    // The key doubles as the message, as in "Foo.bar is not implemented here."
    return ThrowError(cx, JSEXN_TYPEERR, std::string(key) + " is not implemented here.");
  }
  return JS::Call(cx, receiver, function, values, result);
}

// A waiting build counts as a yes even though it may turn out not to supply this member, so a call
// after a true answer can still end in the "is not implemented here" TypeError.
bool HasScriptImplementation(JSContext* cx, const char* key) {
  ScriptContext* context = ScriptContext::FromCurrentRealm(cx);
  JS::RootedValue function(cx);
  // Given, or waiting for the first use of its interface.
  if (!context || !context->GetPrivate(std::string(kImplementationPrefix) + key, &function)) {
    // The caller gets a plain no, so an exception left by the lookup must not stay pending.
    JS_ClearPendingException(cx);
    return false;
  }
  return function.isObject() || context->HasLazyImplementation(key);
}

// The functions go on the `natives` object and not on the global, so script needs that object to
// register anything. The numbers become each function's `length` and match the argument counts the
// natives test for. The chain stops at the first failure.
bool DefineScriptImplementationNatives(ScriptContext* context, JS::HandleObject natives) {
  return context->DefineFunction(natives, "implement", 2, base::BindRepeating(&Implement)) &&
         context->DefineFunction(natives, "implementOnUse", 2,
                                 base::BindRepeating(&ImplementOnUse)) &&
         context->DefineFunction(natives, "brand", 2, base::BindRepeating(&Brand)) &&
         context->DefineFunction(natives, "legacyPlatformObject", 2,
                                 base::BindRepeating(&LegacyPlatformObject)) &&
         context->DefineFunction(natives, "afterMembers", 2, base::BindRepeating(&AfterMembers)) &&
         context->DefineFunction(natives, "generatedMember", 3,
                                 base::BindRepeating(&GeneratedMemberNative));
}

// Creates an object of class `cls` whose prototype comes from the window's world, or else from the
// privates that InstallGlobalScopeInterfaces filled. No brand is set here.
JSObject* NewPlatformObjectOfGlobal(JSContext* cx, std::string_view name, const JSClass* cls) {
  ScriptContext* context = ScriptContext::FromCurrentRealm(cx);
  if (!context) {
    ThrowError(cx, JSEXN_TYPEERR, std::string(name) + " has no global here.");
    return nullptr;
  }
  if (DomWorld* world = DomWorld::FromContext(context)) {
    return world->NewPlatformObject(name, cls);
  }
  JS::RootedValue prototype(cx);
  if (!context->GetPrivate(std::string(kGlobalScopePrototypePrefix) + std::string(name),
                           &prototype)) {
    return nullptr;
  }
  // No prototype is kept for a name that the table lacks, for an interface not exposed to this
  // kind of global, or before the interfaces were installed.
  if (!prototype.isObject()) {
    ThrowError(cx, JSEXN_TYPEERR, std::string(name) + " is not an interface of this global.");
    return nullptr;
  }
  JS::RootedObject proto(cx, &prototype.toObject());
  return JS_NewObjectWithGivenProto(cx, cls, proto);
}

// Makes one pass over the table, building a constructor and prototype for each exposed interface
// and adding partials to those already built. A failure returns at once and leaves what was
// defined before it in place.
bool InstallGlobalScopeInterfaces(ScriptContext* context, const ModuleInterfaceSpec* specs,
                                  size_t count, unsigned exposure) {
  JSContext* cx = context->cx();
  ContextScope scope(context);
  JS::RootedObject global(cx, context->global());
  // An indexed list's prototype takes Array.prototype's functions.
  const bool indexed = std::any_of(specs, specs + count, [](const ModuleInterfaceSpec& spec) {
    return spec.iteration == Iteration::kArrayValues || spec.iteration == Iteration::kArrayMethods;
  });
  // DefineIteration throws for an indexed interface when these functions have not been captured,
  // so this has to precede the loop.
  if (indexed && !CaptureArrayIteration(context)) {
    return false;
  }
  // The prototypes made so far, by the index of their spec.
  JS::RootedValueVector prototypes(cx);
  // Entries start as undefined and stay so for partials and for interfaces that are not exposed,
  // which prototype_of reads as "not made".
  if (!prototypes.resize(count)) {
    return false;
  }
  const auto prototype_of = [&](std::string_view name) -> JSObject* {
    for (size_t i = 0; i < count; ++i) {
      if (!specs[i].partial && name == specs[i].name && prototypes[i].isObject()) {
        return &prototypes[i].toObject();
      }
    }
    return nullptr;
  };
  JS::RootedObject global_prototype(cx);
  for (size_t i = 0; i < count; ++i) {
    const ModuleInterfaceSpec& spec = specs[i];
    // Exposure is a bit mask and one shared bit is enough: 0b011 is defined in a global of 0b010,
    // while 0b100 is skipped. A skipped interface has no prototype, so an exposed child or partial
    // of it makes the installation fail.
    if (!(spec.exposure & exposure)) {
      continue;
    }
    if (spec.partial) {
      // A partial's members join its interface's prototype.
      JS::RootedObject target(cx, prototype_of(spec.name));
      if (!target) {
        LOG(ERROR) << "global scope: partial interface " << spec.name << " of no interface";
        return false;
      }
      // Its static members are the interface object's.
      JS::RootedValue constructor(cx);
      // The interface object is not recorded in `prototypes`; it is found again through the
      // `constructor` property that linking gave the prototype.
      if (!JS_DefineProperties(cx, target, spec.properties) ||
          !JS_DefineFunctions(cx, target, spec.methods) ||
          !DefineInterfaceConstants(cx, target, spec.constants) ||
          !JS_GetProperty(cx, target, "constructor", &constructor) || !constructor.isObject()) {
        return false;
      }
      JS::RootedObject constructor_object(cx, &constructor.toObject());
      if ((spec.static_methods && !JS_DefineFunctions(cx, constructor_object, spec.static_methods)) ||
          (spec.static_properties &&
           !JS_DefineProperties(cx, constructor_object, spec.static_properties))) {
        return false;
      }
      continue;
    }
    JS::RootedObject parent(cx);
    JS::RootedObject parent_constructor(cx);
    if (spec.parent) {
      parent = prototype_of(spec.parent);
      JS::RootedValue constructor(cx);
      if (!parent) {
        LOG(ERROR) << "global scope: " << spec.name << " inherits from no interface";
        return false;
      }
      if (!JS_GetProperty(cx, parent, "constructor", &constructor) || !constructor.isObject()) {
        return false;
      }
      // The child's interface object will inherit from the parent's, so static members of the
      // parent can be reached through the child as well.
      parent_constructor = &constructor.toObject();
    } else {
      // An interface without a parent starts at Object.prototype, or at Error.prototype when its
      // spec asks for that, which makes its objects pass `instanceof Error`.
      parent = spec.error_prototype ? JS::GetRealmErrorPrototype(cx)
                                    : JS::GetRealmObjectPrototype(cx);
      if (!parent) {
        return false;
      }
    }
    // JSFUN_CONSTRUCTOR is needed even for the native that just throws: without it, `new` would be
    // refused by the engine before reaching "Illegal constructor".
    JSFunction* function =
        JS_NewFunction(cx, spec.constructor ? spec.constructor : IllegalGlobalScopeConstructor,
                       spec.constructor_length, JSFUN_CONSTRUCTOR, spec.name);
    JS::RootedObject constructor(cx, function ? JS_GetFunctionObject(function) : nullptr);
    JS::RootedObject prototype(cx, JS_NewObjectWithGivenProto(cx, nullptr, parent));
    JS::RootedString tag(cx, JS_NewStringCopyZ(cx, spec.name));
    // Linking sets `prototype` on the constructor and `constructor` on the prototype. The parent
    // and partial branches rely on the latter when a later entry refers to this interface.
    if (!constructor || !prototype || !tag ||
        (parent_constructor && !JS_SetPrototype(cx, constructor, parent_constructor)) ||
        !JS_LinkConstructorAndPrototype(cx, constructor, prototype)) {
      return false;
    }
    JS::RootedId tag_id(cx, JS::GetWellKnownSymbolKey(cx, JS::SymbolCode::toStringTag));
    JS::RootedValue tag_value(cx, JS::StringValue(tag));
    // A [Global] interface's members are the global's own; its prototype
    // holds its constructor and tag.
    JS::RootedObject members(cx, spec.global_scope ? global.get() : prototype.get());
    // DefineIteration has to follow JS_DefineFunctions on the same object, because it may look up
    // an operation defined there. Constants go on both the constructor and the prototype, so they
    // can be read from the interface object and from an instance.
    if (!JS_DefinePropertyById(cx, prototype, tag_id, tag_value, JSPROP_READONLY) ||
        !JS_DefineProperties(cx, members, spec.properties) ||
        !JS_DefineFunctions(cx, members, spec.methods) ||
        !DefineIteration(cx, members, spec.iteration, spec.iterator_operation) ||
        (spec.global_scope && (!JS_DefineProperties(cx, global, spec.unforgeable_properties) ||
                               !JS_DefineFunctions(cx, global, spec.unforgeable_methods))) ||
        !DefineInterfaceConstants(cx, constructor, spec.constants) ||
        !DefineInterfaceConstants(cx, prototype, spec.constants) ||
        (spec.static_methods && !JS_DefineFunctions(cx, constructor, spec.static_methods)) ||
        (spec.static_properties &&
         !JS_DefineProperties(cx, constructor, spec.static_properties))) {
      return false;
    }
    JS::RootedValue constructor_value(cx, JS::ObjectValue(*constructor));
    // An interface without an interface object still gets a constructor linked to its prototype;
    // just the name on the global is left out.
    if (spec.has_interface_object &&
        !JS_DefineProperty(cx, global, spec.name, constructor_value, 0)) {
      return false;
    }
    prototypes[i].setObject(*prototype);
    JS::RootedValue prototype_value(cx, JS::ObjectValue(*prototype));
    // Kept by name so that NewPlatformObjectOfGlobal can create instances later, when `prototypes`
    // is gone.
    if (!context->SetPrivate(std::string(kGlobalScopePrototypePrefix) + spec.name,
                             prototype_value)) {
      return false;
    }
    if (spec.global_scope) {
      // With a base and a derived [Global] interface in one table the later one wins, and since
      // parents come first that is the derived one.
      global_prototype = prototype;
    }
  }
  // The cast is there because a private value takes a non-const pointer; GlobalScopeSpecs hands it
  // back as const.
  JS::RootedValue pointer(cx, JS::PrivateValue(const_cast<ModuleInterfaceSpec*>(specs)));
  JS::RootedValue size(cx, JS::Int32Value(static_cast<int32_t>(count)));
  return (!global_prototype || JS_SetPrototype(cx, global, global_prototype)) &&
         context->SetPrivate(kGlobalScopeSpecsKey, pointer) &&
         context->SetPrivate(kGlobalScopeCountKey, size);
}


// --- Iteration -------------------------------------------------------------

namespace {

// Where a context keeps %Array.prototype%'s iteration functions (an array:
// entries, keys, values, forEach) and its pair iterator prototypes.
constexpr char kArrayIterationKey[] = "Array.prototype iteration";
// The order fixes the element indexes in the kept array: entries 0, keys 1, values 2, forEach 3.
// kArrayValuesIndex has to move with "values".
constexpr const char* kArrayIterationNames[] = {"entries", "keys", "values", "forEach"};
constexpr size_t kArrayValuesIndex = 2;

// A pair iterator. Slot 0: its object; 1: its PairIterationKind; 2: the
// next index; 3: its interface's PairIterableSpec.
constexpr size_t kIteratorTargetSlot = 0;
constexpr size_t kIteratorKindSlot = 1;
constexpr size_t kIteratorIndexSlot = 2;
constexpr size_t kIteratorSpecSlot = 3;
// The four reserved slots have to cover the highest slot index, 3. Iterators of different
// interfaces share this class and are told apart by their spec slot.
constexpr JSClass kPairIteratorClass = {"Object", JSCLASS_HAS_RESERVED_SLOTS(4)};

bool NewIteratorResult(JSContext* cx, JS::HandleValue value, bool done,
                       JS::MutableHandleValue out) {
  JS::RootedObject result(cx, JS_NewPlainObject(cx));
  if (!result || !JS_DefineProperty(cx, result, "value", value, JSPROP_ENUMERATE) ||
      !JS_DefineProperty(cx, result, "done", done ? JS::TrueHandleValue : JS::FalseHandleValue,
                         JSPROP_ENUMERATE)) {
    return false;
  }
  out.setObject(*result);
  return true;
}

// The context's "X Iterator" prototype of `spec`, made on first use.
JSObject* PairIteratorPrototype(JSContext* cx, const PairIterableSpec& spec) {
  ScriptContext* context = ScriptContext::FromCurrentRealm(cx);
  if (!context) {
    ThrowError(cx, JSEXN_TYPEERR, "The document is gone");
    return nullptr;
  }
  JS::RootedValue kept(cx);
  // The private is keyed by the iterator name alone, so two specs in one context need different
  // names; otherwise the second would get a prototype with the first one's `next`.
  if (!context->GetPrivate(spec.iterator_name, &kept)) {
    return nullptr;
  }
  if (kept.isObject()) {
    return &kept.toObject();
  }
  // Inheriting from %IteratorPrototype% supplies an @@iterator that returns the iterator itself,
  // which is what lets it be used in for-of.
  JS::RootedObject base(cx, JS::GetRealmIteratorPrototype(cx));
  JS::RootedObject proto(cx, base ? JS_NewObjectWithGivenProto(cx, nullptr, base) : nullptr);
  JS::RootedString tag(cx, JS_NewStringCopyZ(cx, spec.iterator_name));
  JS::RootedId tag_id(cx, JS::GetWellKnownSymbolKey(cx, JS::SymbolCode::toStringTag));
  if (!proto || !tag || !JS_DefineFunction(cx, proto, "next", spec.next, 0, JSPROP_ENUMERATE) ||
      !JS_DefinePropertyById(cx, proto, tag_id, tag, JSPROP_READONLY)) {
    return nullptr;
  }
  kept.setObject(*proto);
  // Handed out only once it is kept, so iterators of one interface share a single prototype within
  // the context.
  return context->SetPrivate(spec.iterator_name, kept) ? proto.get() : nullptr;
}

}  // namespace

bool CaptureArrayIteration(ScriptContext* context) {
  JSContext* cx = context->cx();
  // Enters the global's realm so that the array prototype, and the array made below, belong to
  // this context and not to whichever realm the caller was in.
  JSAutoRealm realm(cx, context->global());
  JS::RootedObject array_proto(cx, JS::GetRealmArrayPrototype(cx));
  JS::RootedValueArray<std::size(kArrayIterationNames)> functions(cx);
  for (size_t i = 0; i < std::size(kArrayIterationNames); ++i) {
    // Takes whatever Array.prototype holds at this moment, so it has to run before page script can
    // replace these functions. Replacements made later do not reach interfaces defined from the
    // kept copies.
    if (!array_proto ||
        !JS_GetProperty(cx, array_proto, kArrayIterationNames[i], functions[i])) {
      return false;
    }
  }
  JS::RootedObject kept(cx, JS::NewArrayObject(cx, functions));
  if (!kept) {
    return false;
  }
  JS::RootedValue value(cx, JS::ObjectValue(*kept));
  return context->SetPrivate(kArrayIterationKey, value);
}

// Gives `proto` its @@iterator or @@asyncIterator. The own-operation kinds alias a function
// already on `proto`; the remaining ones borrow the functions that CaptureArrayIteration kept.
bool DefineIteration(JSContext* cx, JS::HandleObject proto, Iteration iteration,
                     const char* iterator_operation) {
  if (iteration == Iteration::kNone) {
    return true;
  }
  JS::RootedId iterator_id(cx, JS::GetWellKnownSymbolKey(
                                   cx, iteration == Iteration::kOwnAsyncOperation
                                           ? JS::SymbolCode::asyncIterator
                                           : JS::SymbolCode::iterator));
  JS::RootedValue iterator(cx);
  if (iteration == Iteration::kOwnOperation || iteration == Iteration::kOwnAsyncOperation) {
    // The operation just defined, itself (entries === @@iterator).
    JS::Rooted<mozilla::Maybe<JS::PropertyDescriptor>> own(cx);
    // Looks at own properties only, so the operation has to be defined on this very object; an
    // inherited one is not found.
    if (!JS_GetOwnPropertyDescriptor(cx, proto, iterator_operation, &own)) {
      return false;
    }
    if (own.isNothing() || !own->hasValue()) {
      return ThrowError(cx, JSEXN_TYPEERR,
                        std::string("No operation ") + iterator_operation + " to iterate by");
    }
    iterator.set(own->value());
    // The symbol property is not enumerable but stays writable and configurable.
    return JS_DefinePropertyById(cx, proto, iterator_id, iterator, 0);
  }
  ScriptContext* context = ScriptContext::FromCurrentRealm(cx);
  JS::RootedValue kept(cx);
  if (!context || !context->GetPrivate(kArrayIterationKey, &kept)) {
    return false;
  }
  if (!kept.isObject()) {
    return ThrowError(cx, JSEXN_TYPEERR, "Array.prototype's iteration was never captured");
  }
  JS::RootedObject functions(cx, &kept.toObject());
  // This kind also gets the four named methods, as enumerable properties. Since @@iterator below
  // is taken from the same kept array, it is the identical function as the `values` defined here.
  if (iteration == Iteration::kArrayMethods) {
    JS::RootedValue function(cx);
    for (size_t i = 0; i < std::size(kArrayIterationNames); ++i) {
      if (!JS_GetElement(cx, functions, i, &function) ||
          !JS_DefineProperty(cx, proto, kArrayIterationNames[i], function, JSPROP_ENUMERATE)) {
        return false;
      }
    }
  }
  return JS_GetElement(cx, functions, kArrayValuesIndex, &iterator) &&
         JS_DefinePropertyById(cx, proto, iterator_id, iterator, 0);
}

// The caller has to have checked that `this` is an object of the interface: it is stored
// unchecked, and PairIteratorNext takes it to be an object.
bool ReturnPairIterator(JSContext* cx, JS::CallArgs& args, const PairIterableSpec& spec,
                        PairIterationKind kind) {
  JS::RootedObject proto(cx, PairIteratorPrototype(cx, spec));
  JS::RootedObject iterator(
      cx, proto ? JS_NewObjectWithGivenProto(cx, &kPairIteratorClass, proto) : nullptr);
  if (!iterator) {
    return false;
  }
  // The slot holds the object itself and no snapshot of its pairs, which keeps it alive and makes
  // iteration follow later changes.
  JS::SetReservedSlot(iterator, kIteratorTargetSlot, args.thisv());
  JS::SetReservedSlot(iterator, kIteratorKindSlot, JS::Int32Value(static_cast<int32_t>(kind)));
  JS::SetReservedSlot(iterator, kIteratorIndexSlot, JS::NumberValue(0));
  // The spec is stored by address, so it has to outlive the iterator. The address also serves as
  // the interface's identity in PairIteratorNext.
  JS::SetReservedSlot(iterator, kIteratorSpecSlot,
                      JS::PrivateValue(const_cast<PairIterableSpec*>(&spec)));
  args.rval().setObject(*iterator);
  return true;
}

bool PairIteratorNext(JSContext* cx, JS::CallArgs& args, const PairIterableSpec& spec) {
  // 5. An iterator of this interface's, else a TypeError.
  JSObject* object = args.thisv().isObject() ? &args.thisv().toObject() : nullptr;
  // The class is tested before the slot is read, because an object of another class need not have
  // that slot. Comparing the spec's address then rejects an iterator that belongs to a different
  // interface.
  if (!object || JS::GetClass(object) != &kPairIteratorClass ||
      JS::GetMaybePtrFromReservedSlot<PairIterableSpec>(object, kIteratorSpecSlot) != &spec) {
    return ThrowError(cx, JSEXN_TYPEERR,
                      std::string("next() called on an object that is not a ") +
                          spec.iterator_name);
  }
  JS::RootedObject iterator(cx, object);
  JS::RootedObject target(cx, &JS::GetReservedSlot(iterator, kIteratorTargetSlot).toObject());
  const auto kind =
      static_cast<PairIterationKind>(JS::GetReservedSlot(iterator, kIteratorKindSlot).toInt32());
  // The index is a position and not a link to a pair. With pairs a, b, c and a already returned,
  // the index is 1; if a is then removed, c sits at 1 and comes next, and b is passed over.
  const double index = JS::GetReservedSlot(iterator, kIteratorIndexSlot).toNumber();
  // 6.-8. The pair at the index of the list as it is now; done past its
  // end (a pair added later is still reached).
  JS::RootedValue key(cx);
  JS::RootedValue value(cx);
  const PairLookup found = spec.pair_at(cx, target, static_cast<uint32_t>(index), &key, &value);
  if (found == PairLookup::kFailed) {
    return false;
  }
  // The index stays put at the end. After two pairs it is 2 and the result is done; if a third
  // pair is then added, another next() returns it.
  if (found == PairLookup::kPastEnd) {
    return NewIteratorResult(cx, JS::UndefinedHandleValue, true, args.rval());
  }
  // 9. The index moves on.
  JS::SetReservedSlot(iterator, kIteratorIndexSlot, JS::NumberValue(index + 1));
  // 10. The result for the kind.
  JS::RootedValue result(cx);
  if (kind == PairIterationKind::kKeys) {
    result.set(key);
  } else if (kind == PairIterationKind::kValues) {
    result.set(value);
  } else {
    // Entries are new [key, value] arrays on each step, so script that changes one does not touch
    // the underlying list.
    JS::RootedValueArray<2> pair(cx);
    pair[0].set(key);
    pair[1].set(value);
    JSObject* array = JS::NewArrayObject(cx, pair);
    if (!array) {
      return false;
    }
    result.setObject(*array);
  }
  return NewIteratorResult(cx, result, false, args.rval());
}

// `this` must already be known to be an object of the interface and `callback` to be callable;
// neither is checked before use. An exception from the callback stops the walk and is passed on.
bool ForEachPair(JSContext* cx, JS::CallArgs& args, const PairIterableSpec& spec,
                 JS::HandleObject callback, JS::HandleValue this_arg) {
  JS::RootedObject target(cx, &args.thisv().toObject());
  JS::RootedValue function(cx, JS::ObjectValue(*callback));
  JS::RootedValue key(cx);
  JS::RootedValue ignored(cx);
  JS::RootedValueArray<3> argv(cx);
  // The callback may change the list: each step reads it as it is then.
  for (uint32_t i = 0;; ++i) {
    // The value is written straight into argv[0] and the key is copied to argv[1], since the
    // callback takes (value, key, object) as Array's forEach does. A callback that adds a pair on
    // every call keeps the loop going.
    const PairLookup found = spec.pair_at(cx, target, i, &key, argv[0]);
    if (found == PairLookup::kFailed) {
      return false;
    }
    if (found == PairLookup::kPastEnd) {
      break;
    }
    argv[1].set(key);
    argv[2].setObject(*target);
    if (!JS::Call(cx, this_arg, function, argv, &ignored)) {
      return false;
    }
  }
  args.rval().setUndefined();
  return true;
}

// Reads one pair of an interface implemented in script. The implementation under `key` is called
// on `target` with the index and has to return a [key, value] array, or undefined past the end.
// Other results become a TypeError.
PairLookup ScriptImplementedPair(JSContext* cx, JS::HandleObject target, const char* key,
                                 uint32_t index, JS::MutableHandleValue pair_key,
                                 JS::MutableHandleValue pair_value) {
  JS::RootedValueArray<1> values(cx);
  values[0].setNumber(index);
  JS::RootedValue receiver(cx, JS::ObjectValue(*target));
  JS::RootedValue pair(cx);
  if (!CallScriptImplementationOn(cx, receiver, key, values, &pair)) {
    return PairLookup::kFailed;
  }
  if (pair.isUndefined()) {
    return PairLookup::kPastEnd;
  }
  // The script's own array: its elements are its own data.
  JS::RootedObject array(cx, pair.isObject() ? &pair.toObject() : nullptr);
  bool is_array = false;
  if (array && !JS::IsArrayObject(cx, array, &is_array)) {
    return PairLookup::kFailed;
  }
  if (!is_array) {
    ThrowError(cx, JSEXN_TYPEERR, std::string(key) + " gave no pair");
    return PairLookup::kFailed;
  }
  // The array's length is not tested: an array with one element gives that key and an undefined
  // value.
  return JS_GetElement(cx, array, 0, pair_key) && JS_GetElement(cx, array, 1, pair_value)
             ? PairLookup::kFound
             : PairLookup::kFailed;
}

}  // namespace script
