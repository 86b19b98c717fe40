"""Resolved model of mojom modules: kinds, definitions and wire packing."""

import os

import mojom_parser

SCALARS = {
    # name: (c++ type, size, alignment)
    "bool": ("bool", 1, 1),
    "int8": ("int8_t", 1, 1),
    "uint8": ("uint8_t", 1, 1),
    "int16": ("int16_t", 2, 2),
    "uint16": ("uint16_t", 2, 2),
    "int32": ("int32_t", 4, 4),
    "uint32": ("uint32_t", 4, 4),
    "int64": ("int64_t", 8, 8),
    "uint64": ("uint64_t", 8, 8),
    "float": ("float", 4, 4),
    "double": ("double", 8, 8),
}

MAX_STRUCT_FIELDS = 1024

# Names that cannot be C++ identifiers get a trailing underscore.
CPP_KEYWORDS = frozenset("""
    alignas alignof and and_eq asm auto bitand bitor bool break case catch char
    char8_t char16_t char32_t class compl concept const consteval constexpr
    constinit const_cast continue co_await co_return co_yield decltype default
    delete do double dynamic_cast else enum explicit export extern false float
    for friend goto if inline int long mutable namespace new noexcept not not_eq
    nullptr operator or or_eq private protected public register reinterpret_cast
    requires return short signed sizeof static static_assert static_cast struct
    switch template this thread_local throw true try typedef typeid typename
    union unsigned using virtual void volatile wchar_t while xor xor_eq
    """.split())


def cpp_identifier(name):
    return name + "_" if name in CPP_KEYWORDS else name


class ModelError(Exception):
    pass


class Kind:
    """A resolved type. `tag` is one of the scalar names or: string, array,
    map, struct, union, enum, remote, receiver, associated_remote,
    associated_receiver, message_pipe."""

    def __init__(self, tag, nullable=False, **kw):
        self.tag, self.nullable = tag, nullable
        self.elem = kw.get("elem")
        self.key = kw.get("key")
        self.value = kw.get("value")
        self.fixed_size = kw.get("fixed_size")
        self.ref = kw.get("ref")  # definition for struct/union/enum/interfaces

    @property
    def is_scalar(self):
        return self.tag in SCALARS

    @property
    def is_pointer(self):
        """Travels as an 8-byte relative pointer to an out-of-line object."""
        return self.tag in ("string", "array", "map", "struct")

    @property
    def is_handle(self):
        return self.tag in ("remote", "receiver", "associated_remote",
                            "associated_receiver", "message_pipe")

    def contains_handles(self, seen=None):
        seen = seen if seen is not None else set()
        if self.is_handle:
            return True
        if self.tag == "array":
            return self.elem.contains_handles(seen)
        if self.tag == "map":
            return self.key.contains_handles(seen) or self.value.contains_handles(seen)
        if self.tag in ("struct", "union"):
            if id(self.ref) in seen:
                return False
            seen.add(id(self.ref))
            return any(f.kind.contains_handles(seen) for f in self.ref.fields)
        return False

    def wire_size(self):
        """(size, alignment) of the kind's slot in a struct or array."""
        if self.is_scalar:
            return SCALARS[self.tag][1:]
        if self.tag == "enum":
            return 4, 4
        if self.is_pointer:
            return 8, 8
        if self.tag == "union":
            return 16, 8
        if self.tag in ("remote", "associated_remote"):
            return 8, 4
        if self.tag in ("receiver", "associated_receiver", "message_pipe"):
            return 4, 4
        raise ModelError(f"no wire size for {self.tag}")


class Definition:
    def __init__(self, what, name, module, attributes, parent=None, line=0):
        self.what, self.name, self.module = what, name, module
        self.attributes = attributes or {}
        self.parent = parent  # enclosing struct or interface, for nested enums
        self.line = line

    @property
    def mojom_name(self):
        """Name within the module, "Outer.Inner" for nested definitions."""
        return f"{self.parent.mojom_name}.{self.name}" if self.parent else self.name

    @property
    def full_name(self):
        return f"{self.module.name}.{self.mojom_name}"

    @property
    def cpp_local_name(self):
        return f"{self.parent.cpp_local_name}_{self.name}" if self.parent else self.name

    @property
    def cpp_name(self):
        return f"::{self.module.namespace}::{self.cpp_local_name}"


class Field:
    def __init__(self, name, kind, ordinal, default, attributes, line):
        self.name, self.kind, self.ordinal = name, kind, ordinal
        self.default, self.attributes, self.line = default, attributes, line


class PackedSlot:
    """One placed piece of a struct: a field, or the presence flag / value of
    a nullable scalar field."""

    def __init__(self, field, part, size, alignment):
        self.field, self.part = field, part  # part: "field", "flag", "value"
        self.size, self.alignment = size, alignment
        self.offset, self.bit = 0, 0

    @property
    def is_bool(self):
        return self.part == "flag" or (self.field.kind.tag == "bool" and self.part != "flag")


def _next_position(slot, last):
    if slot.is_bool and last.is_bool and last.bit < 7:
        return last.offset, last.bit + 1
    offset = last.offset + last.size
    pad = (slot.alignment - offset % slot.alignment) % slot.alignment
    return offset + pad, 0


def pack_fields(fields):
    """Places fields in ordinal order into the first hole that fits them at
    their natural alignment; bools share bytes. Returns (slots sorted by
    offset, payload size after the 8-byte header, rounded to 8)."""
    slots = []
    for f in sorted(fields, key=lambda f: f.ordinal):
        if (f.kind.is_scalar or f.kind.tag == "enum") and f.kind.nullable:
            size, align = f.kind.wire_size()
            pieces = [PackedSlot(f, "flag", 1, 1), PackedSlot(f, "value", size, align)]
        else:
            size, align = f.kind.wire_size()
            pieces = [PackedSlot(f, "field", size, align)]
        for piece in pieces:
            if not slots:
                slots.append(piece)
                continue
            for i, last in enumerate(slots):
                following = slots[i + 1] if i + 1 < len(slots) else None
                offset, bit = _next_position(piece, last)
                if following is None or offset + piece.size <= following.offset:
                    piece.offset, piece.bit = offset, bit
                    slots.insert(i + 1, piece)
                    break
    end = max((s.offset + s.size for s in slots), default=0)
    return slots, (end + 7) // 8 * 8


class Struct(Definition):
    def __init__(self, *a, **kw):
        super().__init__("struct", *a, **kw)
        self.fields, self.enums, self.constants = [], [], []
        self.slots, self.payload_size = [], 0
        self.internal = False  # parameter records of interface methods

    @property
    def wire_size(self):
        return 8 + self.payload_size

    def typemap(self):
        return typemap_of(self)


class Union(Definition):
    def __init__(self, *a, **kw):
        super().__init__("union", *a, **kw)
        self.fields = []

    @property
    def extensible(self):
        return bool(self.attributes.get("Extensible"))

    def default_field(self):
        for f in self.fields:
            if f.attributes.get("Default"):
                return f
        return None

    def typemap(self):
        return typemap_of(self)


class Enum(Definition):
    def __init__(self, *a, **kw):
        super().__init__("enum", *a, **kw)
        self.values = []  # list of (name, int value, attributes)

    @property
    def extensible(self):
        return bool(self.attributes.get("Extensible"))

    def default_value(self):
        for name, value, attrs in self.values:
            if attrs.get("Default"):
                return name
        return None


class Method:
    def __init__(self, name, ordinal, attributes, line):
        self.name, self.ordinal, self.attributes, self.line = name, ordinal, attributes, line
        self.params = None  # Struct
        self.response = None  # Struct or None

    @property
    def sync(self):
        return bool(self.attributes.get("Sync"))


class Interface(Definition):
    def __init__(self, *a, **kw):
        super().__init__("interface", *a, **kw)
        self.methods, self.enums, self.constants = [], [], []


class Constant(Definition):
    def __init__(self, *a, kind=None, value=None, **kw):
        super().__init__("const", *a, **kw)
        self.kind, self.value = kind, value


class Typemap:
    def __init__(self, native_type, headers, traits_header, nullable_is_same):
        self.native_type, self.headers = native_type, headers
        self.traits_header = traits_header
        # For natives that have their own null state (none yet); nullable
        # fields otherwise wrap the native in std::optional.
        self.nullable_is_same = nullable_is_same


def typemap_of(definition):
    native = definition.attributes.get("NativeType")
    if not native:
        return None
    if "::" in native and not native.startswith("::"):
        native = "::" + native
    headers = [h for h in str(definition.attributes.get("NativeHeader", "")).split(";") if h]
    return Typemap(native, headers, definition.attributes.get("TraitsHeader"), False)


class Module:
    def __init__(self, name, path):
        self.name, self.path = name, path  # path: import path ("a/b/x.mojom")
        self.namespace = name.replace(".", "::")
        self.imports = []
        self.structs, self.unions, self.enums = [], [], []
        self.interfaces, self.constants = [], []
        self.by_name = {}  # mojom_name -> definition

    def all_enums(self):
        out = list(self.enums)
        for d in self.structs + self.interfaces:
            out.extend(d.enums)
        return out


def _literal_int(text):
    return int(text, 0)


class Loader:
    """Parses modules and their imports, resolving names."""

    def __init__(self, import_roots):
        self.import_roots = import_roots
        self.modules = {}  # import path -> Module

    def find(self, import_path):
        for root in self.import_roots:
            candidate = os.path.join(root, import_path)
            if os.path.exists(candidate):
                return candidate
        raise ModelError(f"import not found: {import_path} (roots {self.import_roots})")

    def load(self, import_path, file_path=None):
        if import_path in self.modules:
            module = self.modules[import_path]
            if module is None:
                raise ModelError(f"import cycle through {import_path}")
            return module
        self.modules[import_path] = None
        tree = mojom_parser.parse_file(file_path or self.find(import_path), import_path)
        module = Module(tree.name, import_path)
        for imp in tree.imports:
            module.imports.append(self.load(imp))
        _Resolver(module, tree).run()
        self.modules[import_path] = module
        return module


class _Resolver:
    def __init__(self, module, tree):
        self.module, self.tree = module, tree

    def fail(self, line, message):
        raise ModelError(f"{self.module.path}:{line}: {message}")

    def run(self):
        m = self.module
        pending = []
        # 1. Declare every name so that definitions can refer to later ones.
        for node in self.tree.definitions:
            if node.what == "struct":
                d = Struct(node.name, m, node.attributes, line=node.line)
                m.structs.append(d)
                for e in node.enums:
                    self.declare(Enum(e.name, m, e.attributes, parent=d, line=e.line), e, pending)
                    d.enums.append(m.by_name[f"{d.name}.{e.name}"])
            elif node.what == "union":
                d = Union(node.name, m, node.attributes, line=node.line)
                m.unions.append(d)
            elif node.what == "enum":
                d = Enum(node.name, m, node.attributes, line=node.line)
                m.enums.append(d)
            elif node.what == "interface":
                d = Interface(node.name, m, node.attributes, line=node.line)
                m.interfaces.append(d)
                for e in node.enums:
                    self.declare(Enum(e.name, m, e.attributes, parent=d, line=e.line), e, pending)
                    d.enums.append(m.by_name[f"{d.name}.{e.name}"])
            elif node.what == "const":
                d = Constant(node.name, m, node.attributes, line=node.line)
                m.constants.append(d)
            else:
                self.fail(node.line, f"unknown definition {node.what}")
            self.declare(d, node, pending)
        # 2. Enums first (values may be used by defaults and constants).
        for d, node in pending:
            if isinstance(d, Enum):
                self.resolve_enum(d, node)
        for d, node in pending:
            if isinstance(d, Constant):
                d.kind = self.resolve_type(node.type, None)
                d.value = self.resolve_value(node.value, d.kind, None)
        for d, node in pending:
            if isinstance(d, Struct):
                for c in node.constants:
                    const = Constant(c.name, m, c.attributes, parent=d, line=c.line)
                    const.kind = self.resolve_type(c.type, d)
                    const.value = self.resolve_value(c.value, const.kind, d)
                    d.constants.append(const)
                d.fields = self.resolve_fields(node.fields, d)
                d.slots, d.payload_size = pack_fields(d.fields)
                self.check_body_size(d)
            elif isinstance(d, Union):
                d.fields = self.resolve_fields(node.fields, d, union=True)
                if d.extensible and d.default_field() is None:
                    self.fail(node.line, f"extensible union {d.name} needs a [Default] field")
            elif isinstance(d, Interface):
                for c in node.constants:
                    const = Constant(c.name, m, c.attributes, parent=d, line=c.line)
                    const.kind = self.resolve_type(c.type, d)
                    const.value = self.resolve_value(c.value, const.kind, d)
                    d.constants.append(const)
                self.resolve_interface(d, node)

    def declare(self, d, node, pending):
        key = d.mojom_name
        if key in self.module.by_name:
            self.fail(node.line, f"{key} is defined twice")
        self.module.by_name[key] = d
        pending.append((d, node))

    def check_body_size(self, d):
        stated = d.attributes.get("BodySize")
        if stated is not None and int(stated) != d.wire_size:
            self.fail(d.line, f"struct {d.name} packs to {d.wire_size} bytes, "
                      f"[BodySize={stated}] states otherwise")

    # -- lookup ------------------------------------------------------------
    def lookup(self, name, scope, line):
        m = self.module
        candidates = []
        if scope is not None:
            candidates.append((m, f"{scope.mojom_name}.{name}"))
        candidates.append((m, name))
        for imp in m.imports:
            if imp.name == m.name:
                # A module split over several files sees its other files' names.
                candidates.append((imp, name))
            if name.startswith(imp.name + "."):
                candidates.append((imp, name[len(imp.name) + 1:]))
        if name.startswith(m.name + "."):
            candidates.append((m, name[len(m.name) + 1:]))
        for module, local in candidates:
            if local in module.by_name:
                return module.by_name[local]
        self.fail(line, f"unknown name {name}")

    def resolve_type(self, spec, scope):
        n = spec.name
        if n in SCALARS:
            return Kind(n, spec.nullable)
        if n == "string":
            return Kind("string", spec.nullable)
        if n == "array":
            elem = self.resolve_type(spec.args[0], scope)
            if elem.is_scalar and elem.nullable:
                self.fail(spec.line, "arrays of nullable scalars are not supported")
            return Kind("array", spec.nullable, elem=elem, fixed_size=spec.fixed_size)
        if n == "map":
            key = self.resolve_type(spec.args[0], scope)
            value = self.resolve_type(spec.args[1], scope)
            if key.nullable or not (key.is_scalar or key.tag in ("string", "enum")):
                self.fail(spec.line, "map keys must be non-nullable scalars, enums or strings")
            if value.is_scalar and value.nullable:
                self.fail(spec.line, "maps of nullable scalars are not supported")
            return Kind("map", spec.nullable, key=key, value=value)
        if n == "handle":
            sub = spec.args[0].name if spec.args else None
            if sub != "message_pipe":
                self.fail(spec.line, "only handle<message_pipe> is supported")
            return Kind("message_pipe", spec.nullable)
        tags = {"pending_remote": "remote", "pending_receiver": "receiver",
                "pending_associated_remote": "associated_remote",
                "pending_associated_receiver": "associated_receiver"}
        if n in tags:
            iface = self.lookup(spec.args[0].name, scope, spec.line)
            if not isinstance(iface, Interface):
                self.fail(spec.line, f"{spec.args[0].name} is not an interface")
            return Kind(tags[n], spec.nullable, ref=iface)
        d = self.lookup(n, scope, spec.line)
        if isinstance(d, Struct):
            return Kind("struct", spec.nullable, ref=d)
        if isinstance(d, Union):
            return Kind("union", spec.nullable, ref=d)
        if isinstance(d, Enum):
            return Kind("enum", spec.nullable, ref=d)
        if isinstance(d, Interface):
            self.fail(spec.line, f"use pending_remote<{n}> or pending_receiver<{n}>")
        self.fail(spec.line, f"{n} is not a type")

    def resolve_fields(self, nodes, scope, union=False):
        fields, used = [], set()
        next_ordinal = 0
        for node in nodes:
            ordinal = node.ordinal if node.ordinal is not None else next_ordinal
            if ordinal in used:
                self.fail(node.line, f"ordinal {ordinal} is used twice")
            used.add(ordinal)
            next_ordinal = ordinal + 1
            if node.name.startswith("mojo_"):
                self.fail(node.line, "names beginning with mojo_ are reserved for generated code")
            kind = self.resolve_type(node.type, scope)
            if union and (kind.is_scalar or kind.tag == "enum") and kind.nullable:
                self.fail(node.line, "union fields cannot be nullable scalars")
            default = None
            if getattr(node, "default", None) is not None:
                default = self.resolve_value(node.default, kind, scope)
            fields.append(Field(cpp_identifier(node.name), kind, ordinal, default, node.attributes,
                                node.line))
        if sorted(used) != list(range(len(used))):
            self.fail(nodes[0].line if nodes else 0, "ordinals must run from 0 without gaps")
        if len(fields) > MAX_STRUCT_FIELDS:
            self.fail(nodes[0].line, "too many fields")
        return sorted(fields, key=lambda f: f.ordinal)

    def resolve_enum(self, d, node):
        values, by_name = [], {}
        next_value = 0
        for v in node.values:
            if v.value is None:
                value = next_value
            elif v.value.kind == "number":
                value = _literal_int(v.value.text)
            elif v.value.kind == "name":
                ref = v.value.name.split(".")[-1]
                if ref not in by_name:
                    self.fail(v.line, f"unknown enum value {v.value.name}")
                value = by_name[ref]
            else:
                self.fail(v.line, "enum values must be integers")
            if not -2**31 <= value < 2**31:
                self.fail(v.line, "enum value out of 32-bit range")
            by_name[v.name] = value
            values.append((cpp_identifier(v.name), value, v.attributes))
            next_value = value + 1
        d.values = values
        if d.extensible and not any(a.get("Default") for _, _, a in values):
            pass  # an extensible enum without [Default] keeps unknown values as sent
        if sum(1 for _, _, a in values if a.get("Default")) > 1:
            self.fail(node.line, "only one [Default] value")

    def resolve_value(self, node, kind, scope):
        """Returns a C++ expression for a default or constant value."""
        if node.kind == "default":
            if kind.tag != "struct":
                self.fail(node.line, "'default' only initialises struct fields")
            return ("default", None)
        if node.kind == "bool":
            if kind.tag != "bool":
                self.fail(node.line, "boolean value for a non-bool")
            return ("literal", "true" if node.value else "false")
        if node.kind == "string":
            if kind.tag != "string":
                self.fail(node.line, "string value for a non-string")
            return ("string", node.text)
        if node.kind == "number":
            if not (kind.is_scalar and kind.tag != "bool"):
                self.fail(node.line, "numeric value for a non-number")
            text = node.text
            if kind.tag in ("float", "double"):
                if "." not in text and "e" not in text.lower() and not text.lower().startswith(("0x", "-0x")):
                    text += ".0"
                if kind.tag == "float":
                    text += "f"
            else:
                v = _literal_int(text)
                lo, hi = _int_range(kind.tag)
                if not lo <= v <= hi:
                    self.fail(node.line, f"{text} does not fit {kind.tag}")
                if kind.tag == "int64" and v == -2**63:
                    text = "(-9223372036854775807LL - 1)"
                elif kind.tag in ("int64",):
                    text = f"INT64_C({v})"
                elif kind.tag == "uint64":
                    text = f"UINT64_C({v})"
                elif kind.tag == "uint32":
                    text = f"{v}u"
                elif kind.tag == "int32" and v == -2**31:
                    text = "(-2147483647 - 1)"
                else:
                    text = str(v)
            return ("literal", text)
        if node.kind == "name":
            if kind.tag == "enum":
                enum = kind.ref
                short = cpp_identifier(node.name.split(".")[-1])
                for name, _, _ in enum.values:
                    if name == short:
                        return ("enum", f"{enum.cpp_name}::{name}")
                self.fail(node.line, f"{node.name} is not a value of {enum.name}")
            d = self.lookup(node.name, scope, node.line)
            if isinstance(d, Constant):
                return ("const", f"{d.cpp_name}")
            self.fail(node.line, f"{node.name} is not a constant")
        self.fail(node.line, "unsupported value")

    def resolve_interface(self, d, node):
        used, next_ordinal = set(), 0
        for mnode in node.methods:
            ordinal = mnode.ordinal if mnode.ordinal is not None else next_ordinal
            if ordinal in used:
                self.fail(mnode.line, f"method ordinal {ordinal} is used twice")
            if ordinal >= 0xFFFFFFF0:
                self.fail(mnode.line, "ordinals at the top of the range are reserved")
            used.add(ordinal)
            next_ordinal = ordinal + 1
            method = Method(mnode.name, ordinal, mnode.attributes, mnode.line)
            method.params = self.param_struct(d, method, mnode.params, "Params")
            if mnode.response is not None:
                method.response = self.param_struct(d, method, mnode.response, "ResponseParams")
            elif method.sync:
                self.fail(mnode.line, "[Sync] methods need a reply")
            d.methods.append(method)
        d.methods.sort(key=lambda meth: meth.ordinal)

    def param_struct(self, iface, method, params, suffix):
        # [RequestBodySize=N] and [ResponseBodySize=N] on a method check its
        # parameter records as [BodySize=N] checks a struct.
        stated = method.attributes.get(
            "RequestBodySize" if suffix == "Params" else "ResponseBodySize")
        attrs = {"BodySize": stated} if stated is not None else {}
        s = Struct(f"{iface.name}_{method.name}_{suffix}", self.module, attrs, line=method.line)
        s.internal = True
        s.fields = self.resolve_fields(params, iface)
        s.slots, s.payload_size = pack_fields(s.fields)
        self.check_body_size(s)
        return s


def _int_range(tag):
    bits = int(tag.lstrip("uint")) if tag.startswith("u") else int(tag[3:])
    if tag.startswith("u"):
        return 0, 2**bits - 1
    return -2**(bits - 1), 2**(bits - 1) - 1
