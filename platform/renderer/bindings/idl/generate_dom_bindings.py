#!/usr/bin/env python3
"""Generates the DOM's script bindings from Web IDL declarations.

Reads a small subset of Web IDL (interfaces with single inheritance,
constants, attributes and operations, extended attributes) and writes a C++
include of property tables, one per interface, and the interface table the
DOM world builds its prototypes and interface objects from.

Every member's glue is generated: `this` is checked with the interface's
[This] function (for element interfaces without one, a brand check of the
interface), the arguments are counted and converted as Web IDL says (a
TypeError names the argument), then a C++ function runs.

Members:
  [Reflect] / [Reflect=name]  a content attribute reflected as the IDL type
                              says (DOMString, USVString, boolean, long)
                              (and unsigned long, T? for a string that is
                              null when absent and removed when set null)
  [ReflectDefault=n]          a number's value when absent or unparsable
  [ReflectPositive]           unsigned long limited to positive numbers
                              (0 reads as the default, setting 0 throws)
  [ReflectNonNegative]        long limited to non-negative numbers (default
                              -1; setting a negative number throws)
  [ReflectEnum=(a, "b-c")]    an enumerated attribute: the keyword the value
                              matches in any case, else [ReflectInvalid]
                              (when present) or [ReflectMissing] (when
                              absent; "" unless given, null when nullable)
  [ReflectURL]                a URL content attribute: read resolved
                              against the document's base URL (as written
                              when it does not parse, empty when absent)
  attribute EventHandler onX  an event handler attribute (the handler the
                              dispatch of X events calls before the
                              listeners); with [Impl=fn], fn(cx, args, self)
                              reads it and Setfn(cx, args, self, value)
                              keeps it (value: the object, else null), for
                              an object that holds its own handlers; on
                              a [ScriptImpl, StandaloneTarget] interface
                              (its objects made as `new EventTarget()`
                              makes one), the target keeps it among its
                              listeners
  [Get=fn]                    an attribute read by `T fn(self)`; the glue
                              converts T from the attribute's type (strings,
                              boolean, integers, double, node interfaces,
                              sequence<DOMString>); a node list's `fn`
                              answers a vector of nodes, and the attribute
                              is a live list over it, one per node
  [Get=fn, SetImpl=fn2]       writable: the value converted, then
                              fn2(cx, args, self, value)
  [Impl=fn]                   an attribute whose getter fn(cx, args, self)
                              sets the result itself (objects, the window),
                              its setter Set<fn>(cx, args, self, value); an
                              operation fn(cx, args, self, converted...)
  [Call] / [Call=Method]      an operation calling self->Method(converted...)
                              (the operation's name, capitalised, by
                              default) of `this`'s C++ class, its result
                              converted from the return type as [Get]'s is;
                              an [Unwrap] interface's argument is passed as
                              the unwrapper's result
  Promise<T> operations       a refusal (of `this` or an argument too)
                              becomes the returned promise's rejection
  stringifier attribute       also the interface's toString()
  [LegacyUnforgeable]         the member is each object's own (permanent),
                              not the prototype's
  [Iterator]                  (on an operation) its very function is also
                              the prototype's Symbol.iterator (values() of
                              a set)
  getter T item(unsigned long index)  an indexed property getter (the
                              object answers its indices itself): the
                              prototype's Symbol.iterator is
                              %Array.prototype.values%
  iterable<V>                 (on an indexed list) entries, keys, values,
                              forEach and Symbol.iterator are
                              %Array.prototype%'s own functions, as the
                              window had them before any page script
  [Impl=fn] iterable<K, V>    a pair iterator: entries (also
                              Symbol.iterator), keys, values and forEach;
                              its iterators inherit from the interface's
                              "I Iterator" prototype (whose next is
                              brand-checked) and read the list at each
                              step, through script::PairLookup
                              fn(cx, self, index, key, value) of the
                              [Unwrap]ped object, or (a [ScriptImpl]
                              interface, no [Impl]) its script's
                              iterable(index): [key, value], undefined
                              past the end
  [PutForwards=a]             a readonly attribute whose setting sets its
                              object's attribute a
  [Replaceable]               a readonly attribute whose setting gives
                              `this` (the global for undefined) an own data
                              property of that name, which shadows it
  [This=fn]                   (on a member) its own `this` check
  [RuntimeEnabled=F]          (an operation of a module's interface) defined
                              only while the renderer's runtime feature F
                              is on (kModuleInterfaces' runtime methods); on a
                              module's interface or partial interface, the
                              whole of it (its interface object too)
  [SecureContext]             (a module's interface) there only in a secure
                              context: the installer's check answers the
                              feature "SecureContext" as its document's
  constructor(...)            with [Impl=fn]: `new I(...)` converts its
                              arguments and calls fn(cx, args, converted...);
                              calling I without new is a TypeError
  [CSSProperties=("a-b", ..)] (on an interface) the CSS property attributes:
                              each under its CSS name and its camelCase
                              name, through CssPropertyGetter<name> and a
                              [LegacyNullToEmptyString] setter
  [CSSWebkitAliases=("a-b", ..)] (with CSSProperties) those of its
                              properties that have a -webkit- alias: each
                              also under "-webkit-a-b", "WebkitAB" and
                              "webkitAB", reading and writing "a-b"
Namespaces ("namespace N { ... };", in a module): an object N on the
window (writable, configurable, not enumerable; tagged N) whose members
are static ones': an operation's [Impl=fn] is fn(cx, args, converted...),
an attribute's [Impl=fn] fn(cx, args) or [Get=fn] `T fn(cx)`; the module's
kModuleNamespaces, which script::InstallNamespaces makes them from.
Interfaces (and "interface mixin M {...};" with "I includes M;"):
  [Tags=(a, b)]               the HTML elements whose wrappers take the
                              interface's prototype
  [Global]                    the window: its attributes and operations are
                              defined on the global object itself
                              (k<Name>Properties, k<Name>Methods), with no
                              interface object or prototype; its parent's
                              functions are defined there too
  [This=fn]                   Self fn(JSContext*, const JS::CallArgs&): the
                              object `this` is (a pointer, or a value that
                              tests false), with a TypeError thrown when not
  [LegacyNoInterfaceObject]   no interface object on the global
  [ErrorPrototype]            (a module's interface that inherits from
                              none) its prototype inherits from
                              Error.prototype, as DOMException's does
  [Exposed=G] / [Exposed=(G, ..)]  (a module's interface) the globals it is
                              there on: Window, Worker (every worker's),
                              DedicatedWorker, SharedWorker, ServiceWorker
                              or *; the window's alone without it (the
                              table's `exposure`, which each installer
                              reads)
  [Global=(..)]               (a module's [ScriptImpl] interface exposed
                              on no window) a worker's global scope: its
                              members are the global's own, `this` checked
                              as a [ScriptImpl] interface's (undefined is
                              the global, as for every such member); its
                              prototype holds its
                              constructor and tag, the global inherits from
                              it (InstallGlobalScopeInterfaces)
  partial interface I {...}   (in a module) `this` checked by its [This],
                              else as I's own members check it (for the
                              DOM's node interfaces, a node of I by name:
                              ThisElementOfInterface, ThisNodeOfInterface);
                              with [ScriptImpl], its members are the
                              script's, `this` checked so
  [ScriptImpl]                (in a module) the members are a platform
                              script's: the glue checks that `this` is an
                              object the script branded as one of the
                              interface, converts the arguments, then
                              calls the script's implementation with them
                              (DefineScriptImplementationNatives); the
                              script implementations take strings,
                              booleans, numbers, any and objects (a
                              buffer or typed array as its object, null
                              when left out); on a
                              member, that member alone (`this` checked
                              by the interface's [This])
  [ScriptImpl, Impl=fn]       (on a member of a DOM interface) the
                              script's implementation where the world's
                              script gave one (it keeps a view of the
                              objects the member hands out), else fn as
                              [Impl=fn] alone would call it
  getter/setter/deleter op    (of a [ScriptImpl] interface, of a string
                              name) the operation is also its named
                              property getter, setter or deleter: the
                              module's NamedPropertySpec names their glue,
                              and natives.legacyPlatformObject makes an
                              object whose names are its own properties
                              (legacy_platform_object.h), so a name and a
                              value are converted as the operation's
                              arguments are
  [LegacyFactoryFunction=N(args)]  a constructor N on the global (new
                              Image()) calling Construct<N>(cx, args,
                              converted...), whose prototype is the
                              interface's
Overloads: an operation declared more than once (each with its [Impl])
is one function that picks the overload as Web IDL resolves them: by the
argument count (the most any overload takes at most; a count no overload
takes is a TypeError naming the valid ones), then, among overloads of the
same count, by the first argument whose types differ (undefined for an
optional one, null or undefined for a nullable one or a dictionary, an
object of an interface, a callable for a callback, any object, a boolean
or a number as itself, else the string, number or boolean conversion).
Interfaces ([Unwrap=fn]): an argument of the interface's type is an
object fn(JSObject*) knows (its state, or null for another object),
passed on as the object; a node interface's argument is a node of it; a
[ScriptImpl] interface's argument is an object its script branded as one
(IsScriptImplementedAs), passed on as the object.
"typedef T Name;" names T for the rest of its file. "enum E { "a", "b" };"
declares an enumeration: a value is converted as a DOMString, and one that
is none of E's strings is a TypeError (as an argument, a dictionary member
or an attribute's value); the C++ side gets the string.
Static members ("static T op(...);", "static readonly attribute T a;") are
the interface object's: an operation's [Impl=fn] is fn(cx, args,
converted...) (a Promise<T> one's refusal its rejection), an attribute's
[Impl=fn] fn(cx, args) and its [Get=fn] `T fn(cx)`.
Dictionaries ("dictionary D : P { type member = default; };") become C++
structs with a converter; members are read in lexicographic order, as Web
IDL orders them. Argument types: DOMString (and USVString, CSSOMString),
boolean, the integer types ([EnforceRange], [Clamp]), double, float (and
unrestricted), any, object, sequence<DOMString>, sequence<object> (kept as a
new array of the objects, undefined when absent), the callback types declared
with "callback" (and "callback interface", any object), the node interfaces
(Node, Element), Event, ArrayBufferView, BufferSource and
AllowSharedBufferSource ([AllowShared] takes shared memory),
Uint8ClampedArray and Uint8Array (the typed array itself), Float32List and
Int32List (as vectors), dictionaries, unions of these ("(A or B)", converted
as Web IDL orders the members: null or undefined to a dictionary, objects
to the first object member they are, then booleans, numbers, strings; a
member that is a union stands for its members); T? for nullable (also a
union of no dictionary, whose null or undefined is its null: `is_null` in
its struct, null for a script) and "T... name" for a variadic last
argument. ByteString is a
string whose code units are at most U+00FF (a TypeError otherwise). For a
script implementation also: sequence<sequence<S>> (a new array of arrays
of strings) and record<K, S> (K a DOMString or ByteString; a new array of
[key, value] arrays in the object's key order), each at most
idl::kMaxSequenceLength strings or keys, and a union of these or of
[ScriptImpl] interfaces with a string, handed over as its member's value
(an object of such an interface as itself).
[Replaces] (on a member of a module's partial interface) the member is
defined over the DOM's of its name, which stays for worlds without the
module (the window's fetch).

Modules: a Web API area (the navigator, the screen...) declared in files of
its own is generated apart, into an include its layer compiles with the
C++ functions the declarations name:
  generate_dom_bindings.py --module OUTPUT HEADER DOM.idl... -- MODULE.idl...
(no DOM.idl at all for a module of its own global, a worker's, whose
dictionaries are then script::global_scope's, and which takes of files it
shares with the window only the interfaces [Exposed] on a worker and
their partials, a partial that says [Exposed=Window] left out) writes the glue and tables of MODULE's interfaces (checked with the DOM's,
whose interfaces they may inherit from and whose types they use) and the
table kModuleInterfaces the layer installs with
DomWorld::InstallModuleInterfaces ("partial interface I {...};" adds its
members to the prototype of I, the DOM's or the module's, and needs a
[This] unless I's will do; "partial interface Window" defines its
members on the global itself, and names its [This]); its dictionaries (and unions the DOM
has not) go to HEADER, which the layer's functions include.

Usage: generate_dom_bindings.py OUTPUT DICTIONARIES_HEADER INPUT.idl...
       generate_dom_bindings.py --module OUTPUT HEADER INPUT.idl... -- MODULE.idl...
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import idl_emitter  # noqa: E402
import idl_model  # noqa: E402
from idl_parser import ParseError  # noqa: E402


def write_if_changed(path, text):
    try:
        with open(path, encoding='utf-8') as existing:
            if existing.read() == text:
                return
    except OSError:
        pass
    with open(path, 'w', encoding='utf-8') as output:
        output.write(text)


def main_module(argv):
    """--module OUTPUT HEADER DOM.idl... -- MODULE.idl..."""
    if '--' not in argv or argv.index('--') < 4:
        sys.stderr.write(__doc__)
        return 2
    split = argv.index('--')
    base, modules = argv[4:split], argv[split + 1:]
    if not modules:
        sys.stderr.write(__doc__)
        return 2
    try:
        # A module of a worker's global (no DOM files) takes, of the
        # files it shares with the window, what a worker has.
        model = idl_model.Model(base + modules, global_scope_only=not base)
        types = idl_emitter.Types(model.dictionaries, model.callbacks, model.callback_interfaces,
                                  model.node_interfaces, model.element_interfaces,
                                  model.unwrappers, model.enums)
        ours = lambda declaration: declaration['source'] in modules
        # The DOM's unions are the DOM header's; the module's own new ones
        # are written into its include.
        idl_emitter.emit([i for i in model.interfaces if not ours(i)], types)
        text, header = idl_emitter.emit_module([i for i in model.interfaces if ours(i)],
                                               [d for d in model.dictionaries if ours(d)], types,
                                               os.path.basename(argv[3]),
                                               'script' if base else 'script::global_scope',
                                               [n for n in model.namespaces if ours(n)])
    except ParseError as error:
        sys.stderr.write('generate_dom_bindings: %s\n' % error)
        return 1
    write_if_changed(argv[2], text)
    write_if_changed(argv[3], header)
    return 0


def main(argv):
    if len(argv) > 1 and argv[1] == '--module':
        return main_module(argv)
    if len(argv) < 4:
        sys.stderr.write(__doc__)
        return 2
    try:
        model = idl_model.Model(argv[3:])
        if model.namespaces:
            raise ParseError('namespace %s: a namespace is a module\'s' %
                             model.namespaces[0]['name'])
        types = idl_emitter.Types(model.dictionaries, model.callbacks, model.callback_interfaces,
                                  model.node_interfaces, model.element_interfaces,
                                  model.unwrappers, model.enums)
        text = idl_emitter.emit(model.interfaces, types)
        header = idl_emitter.emit_dictionaries(types, model.dictionaries)
    except ParseError as error:
        sys.stderr.write('generate_dom_bindings: %s\n' % error)
        return 1
    write_if_changed(argv[1], text)
    write_if_changed(argv[2], header)
    return 0

if __name__ == '__main__':
    sys.exit(main(sys.argv))
