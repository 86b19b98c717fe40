"""Emits the C++ bindings (.mojom.h / .mojom.cc) of one mojom module."""

import mojom_model as model

NS = "::mojo::internal::"


def fnv1a(text):
    h = 0x811C9DC5
    for byte in text.encode("utf-8"):
        h = ((h ^ byte) * 0x01000193) & 0xFFFFFFFF
    return h


def camel(name):
    return "".join(p[:1].upper() + p[1:] for p in name.split("_") if p)


def guard_of(path):
    return "GEN_" + "".join(c.upper() if c.isalnum() else "_" for c in path) + "_H_"


def is_mapped(kind):
    return kind.tag in ("struct", "union") and kind.ref.typemap() is not None


def uses_optional_scalar(kind):
    return (kind.is_scalar or kind.tag == "enum") and kind.nullable


class Names:
    """C++ spellings of kinds."""

    @staticmethod
    def record(d):
        if isinstance(d, model.Struct) and d.internal:
            return f"::{d.module.namespace}::internal::{d.name}"
        return d.cpp_name

    @classmethod
    def native(cls, kind, nullable=None):
        nullable = kind.nullable if nullable is None else nullable
        t = kind.tag
        if kind.is_scalar:
            base = model.SCALARS[t][0]
        elif t == "enum":
            base = kind.ref.cpp_name
        elif t == "string":
            base = "std::string"
        elif t == "array":
            base = f"std::vector<{cls.native(kind.elem)}>"
        elif t == "map":
            base = f"std::map<{cls.native(kind.key)}, {cls.native(kind.value)}>"
        elif t in ("struct", "union"):
            tm = kind.ref.typemap()
            if tm:
                base = tm.native_type
            else:
                return f"{cls.record(kind.ref)}Ptr"
        elif t == "remote":
            return f"::mojo::PendingRemote<{kind.ref.cpp_name}>"
        elif t == "receiver":
            return f"::mojo::PendingReceiver<{kind.ref.cpp_name}>"
        elif t == "associated_remote":
            return f"::mojo::PendingAssociatedRemote<{kind.ref.cpp_name}>"
        elif t == "associated_receiver":
            return f"::mojo::PendingAssociatedReceiver<{kind.ref.cpp_name}>"
        elif t == "message_pipe":
            return "::mojo::ScopedMessagePipeHandle"
        else:
            raise model.ModelError(f"no native type for {t}")
        return f"std::optional<{base}>" if nullable else base

    @classmethod
    def kind(cls, kind, in_union=False):
        t = kind.tag
        if kind.is_scalar:
            return f"{NS}ScalarKind<{model.SCALARS[t][0]}>"
        if t == "enum":
            return f"{NS}EnumKind<{kind.ref.cpp_name}>"
        if t == "string":
            return f"{NS}StringKind"
        if t == "array":
            return (f"{NS}ArrayKind<{cls.kind(kind.elem)}, {cls.b(kind.elem.nullable)}, "
                    f"{kind.fixed_size or 0}>")
        if t == "map":
            return (f"{NS}MapKind<{cls.kind(kind.key)}, {cls.kind(kind.value)}, "
                    f"{cls.b(kind.value.nullable)}>")
        if t == "struct":
            tm = kind.ref.typemap()
            if tm:
                return f"{NS}MappedStructKind<{cls.record(kind.ref)}, {tm.native_type}>"
            return f"{NS}StructKind<{cls.record(kind.ref)}>"
        if t == "union":
            tm = kind.ref.typemap()
            if tm:
                return (f"{NS}MappedUnionKind<{kind.ref.cpp_name}, {tm.native_type}, "
                        f"{cls.b(in_union)}>")
            return f"{NS}UnionKind<{kind.ref.cpp_name}, {cls.b(in_union)}>"
        if t == "remote":
            return f"{NS}PendingRemoteKind<{kind.ref.cpp_name}>"
        if t == "receiver":
            return f"{NS}PendingReceiverKind<{kind.ref.cpp_name}>"
        if t == "associated_remote":
            return f"{NS}PendingAssociatedRemoteKind<{kind.ref.cpp_name}>"
        if t == "associated_receiver":
            return f"{NS}PendingAssociatedReceiverKind<{kind.ref.cpp_name}>"
        if t == "message_pipe":
            return f"{NS}MessagePipeKind"
        raise model.ModelError(f"no kind for {t}")

    @classmethod
    def serializer(cls, kind, in_union=False, nullable=None):
        nullable = kind.nullable if nullable is None else nullable
        return f"{NS}Serializer<{cls.kind(kind, in_union)}, {cls.b(nullable)}>"

    @staticmethod
    def b(value):
        return "true" if value else "false"


def param_type(kind):
    """How a field travels into a constructor or method."""
    return Names.native(kind)


def default_initializer(field):
    kind, default = field.kind, field.default
    if default is not None:
        what, text = default
        if what == "default":
            return f" = {Names.record(kind.ref)}::New()"
        if what == "string":
            return f" = {text}"
        return f" = {text}"
    if kind.nullable:
        return ""
    if kind.tag == "bool":
        return " = false"
    if kind.is_scalar:
        return " = 0"
    if kind.tag == "enum":
        return "{}"
    return ""


def copyable(kind):
    if kind.is_scalar or kind.tag in ("enum", "string"):
        return True
    if kind.tag == "array":
        return copyable(kind.elem)
    if kind.tag == "map":
        return copyable(kind.key) and copyable(kind.value)
    if kind.tag in ("struct", "union"):
        tm = kind.ref.typemap()
        return tm is not None and not kind.ref.attributes.get("NativeMoveOnly")
    return False


def method_param(kind):
    """How a parameter travels into an interface method or reply callback."""
    native = Names.native(kind)
    if kind.is_scalar or kind.tag == "enum" or not copyable(kind):
        return native
    return f"const {native}&"


def contains_handles(d):
    return any(f.kind.contains_handles() for f in d.fields)


class Generator:
    def __init__(self, module):
        self.m = module
        self.h, self.cc = [], []

    # -- helpers ---------------------------------------------------------------
    def all_records(self):
        out = []
        for s in self.m.structs:
            out.append(s)
        for i in self.m.interfaces:
            for meth in i.methods:
                out.append(meth.params)
                if meth.response is not None:
                    out.append(meth.response)
        return out

    def all_kinds(self):
        def walk(kind):
            yield kind
            for sub in (kind.elem, kind.key, kind.value):
                if sub is not None:
                    yield from walk(sub)
        for d in self.all_records() + self.m.unions:
            for f in d.fields:
                yield from walk(f.kind)
        for c in self.m.constants:
            yield c.kind

    def uses_handles(self):
        return any(k.is_handle for k in self.all_kinds())

    def ordered_structs(self):
        """Structs whose fields default to a new record come after it."""
        done, out = set(), []

        def visit(s, stack):
            if id(s) in done or id(s) in stack:
                return
            stack.add(id(s))
            for f in s.fields:
                if f.default is not None and f.default[0] == "default" and f.kind.ref.module is self.m:
                    visit(f.kind.ref, stack)
            done.add(id(s))
            out.append(s)

        for s in self.m.structs:
            visit(s, set())
        return out

    # -- headers -----------------------------------------------------------------
    # A module makes four kinds of header, so that a file includes only what
    # it uses:
    #   <path>-forward.h      enums, constants and forward declarations of the
    #                         records and interfaces (and their Ptr names)
    #   <path>-records.h      the records and unions, with their codecs
    #   <path>-<iface>.h      one interface: its class, proxy, stub, validators;
    #                         records are only forward-declared there
    #   <path>.h              all of the above (and the imports' headers)
    def open_header(self, path, *about):
        """Starts self.h as the header at `path`; returns its guard."""
        g = guard_of(path)
        self.h = [f"// Generated from {self.m.path} by the mojom bindings generator. Do not edit.",
                  *(f"// {line}" for line in about), f"#ifndef {g}", f"#define {g}", ""]
        return g

    def close_header(self, g):
        self.h += [f"#endif  // {g}", ""]
        return self.h

    def record_handles(self):
        """Whether any record or union of the module carries a handle."""
        def walk(kind):
            yield kind
            for sub in (kind.elem, kind.key, kind.value):
                if sub is not None:
                    yield from walk(sub)
        return any(k.is_handle for d in self.m.structs + self.m.unions
                   for f in d.fields for k in walk(f.kind))

    def emit_forward_header(self):
        m = self.m
        g = self.open_header(forward_header_path(m.path),
                             "Enums, constants and the names of the module's records and interfaces.")
        h = self.h
        h += ["#include <cstdint>", "#include <iosfwd>", "",
              '#include "mojo/public/cpp/bindings/struct_ptr.h"']
        for imp in m.imports:
            h.append(f'#include "{forward_header_path(imp.path)}"')
        h.append("")
        h.append(f"namespace {m.namespace} {{")
        h.append("")
        for i in m.interfaces:
            h.append(f"class {i.name};")
            h.append(f"class {i.name}Proxy;")
            h.append(f"class {i.name}Stub;")
            h.append(f"class {i.name}RequestValidator;")
            h.append(f"class {i.name}ResponseValidator;")
        for d in m.structs + m.unions:
            h.append(f"class {d.name};")
            h.append(f"using {d.name}Ptr = ::mojo::StructPtr<{d.name}>;")
        h.append("")
        for e in m.all_enums():
            self.emit_enum_decl(e)
        for c in m.constants:
            h.append(self.constant_decl(c, "inline constexpr"))
        if m.constants:
            h.append("")
        h.append(f"}}  // namespace {m.namespace}")
        h.append("")
        return self.close_header(g)

    def emit_records_header(self):
        m = self.m
        g = self.open_header(records_header_path(m.path), "The module's records and unions.")
        h = self.h
        h += ["#include <cstdint>", "#include <map>", "#include <optional>",
              "#include <string>", "#include <variant>", "#include <vector>", "",
              '#include "mojo/public/cpp/bindings/clone_traits.h"',
              '#include "mojo/public/cpp/bindings/lib/serialization.h"',
              '#include "mojo/public/cpp/bindings/struct_ptr.h"']
        if self.record_handles():
            h.append('#include "mojo/public/cpp/bindings/lib/handle_serialization.h"')
        h.append(f'#include "{forward_header_path(m.path)}"')
        for imp in m.imports:
            h.append(f'#include "{records_header_path(imp.path)}"')
        own_traits = []
        for d in m.structs + m.unions:
            tm = d.typemap()
            if tm:
                for hdr in tm.headers:
                    h.append(f'#include "{hdr}"')
                if tm.traits_header:
                    own_traits.append(tm.traits_header)
        h.append("")
        h.append(f"namespace {m.namespace} {{")
        h.append("")
        for u in m.unions:
            self.emit_union_decl(u)
        for s in self.ordered_structs():
            self.emit_struct_decl(s)
        h.append(f"}}  // namespace {m.namespace}")
        h.append("")
        h.append("namespace mojo {")
        h.append("namespace internal {")
        h.append("")
        for e in m.all_enums():
            self.emit_enum_codec(e)
        for u in m.unions:
            self.emit_union_codec_decl(u)
        for s in m.structs:
            self.emit_struct_codec_decl(s)
        h.append("}  // namespace internal")
        h.append("}  // namespace mojo")
        h.append("")
        for t in own_traits:
            h.append(f'#include "{t}"')
        if own_traits:
            h.append("")
        return self.close_header(g)

    def interface_natives(self, i):
        """Headers of the native types an interface's calls carry."""
        headers = []

        def walk(kind):
            if kind.tag in ("struct", "union"):
                tm = kind.ref.typemap()
                if tm:
                    for hdr in tm.headers:
                        if hdr not in headers:
                            headers.append(hdr)
            for sub in (kind.elem, kind.key, kind.value):
                if sub is not None:
                    walk(sub)
        for rec in interface_records(i):
            for f in rec.fields:
                walk(f.kind)
        return headers

    def emit_interface_header(self, i):
        m = self.m
        g = self.open_header(interface_header_path(m.path, i),
                             f"The {i.name} interface; the records it carries are only named here.")
        h = self.h
        h += ["#include <cstdint>", "#include <map>", "#include <memory>",
              "#include <optional>", "#include <string>", "#include <vector>", "",
              '#include "base/functional/callback.h"',
              '#include "mojo/public/cpp/bindings/message_receiver.h"']
        if any(f.kind.contains_handles() for rec in interface_records(i) for f in rec.fields):
            for hdr in ("pending_associated_receiver.h", "pending_associated_remote.h",
                        "pending_receiver.h", "pending_remote.h"):
                h.append(f'#include "mojo/public/cpp/bindings/{hdr}"')
            h.append('#include "mojo/public/cpp/system/message_pipe.h"')
        h.append(f'#include "{forward_header_path(m.path)}"')
        for hdr in self.interface_natives(i):
            h.append(f'#include "{hdr}"')
        h.append("")
        h.append("namespace mojo::internal {")
        h.append("class InterfaceEndpointClient;")
        h.append("}  // namespace mojo::internal")
        h.append("")
        h.append(f"namespace {m.namespace} {{")
        h.append("")
        self.emit_interface_decl(i)
        h.append(f"}}  // namespace {m.namespace}")
        h.append("")
        return self.close_header(g)

    def emit_header(self):
        """The module's aggregate header: everything the module declares."""
        m = self.m
        g = self.open_header(m.path,
                             "Everything the module declares; a file that needs less includes the",
                             "module's -forward.h, -records.h or one interface's header instead.")
        h = self.h
        h += ["#include <cstdint>", "#include <map>", "#include <optional>",
              "#include <ostream>", "#include <string>", "#include <variant>",
              "#include <vector>", "",
              '#include "mojo/public/cpp/bindings/clone_traits.h"',
              '#include "mojo/public/cpp/bindings/lib/serialization.h"',
              '#include "mojo/public/cpp/bindings/struct_ptr.h"']
        if self.uses_handles() or m.interfaces:
            h.append('#include "mojo/public/cpp/bindings/lib/handle_serialization.h"')
        if m.interfaces:
            h.append('#include "base/functional/callback.h"')
            h.append('#include "mojo/public/cpp/bindings/lib/interface_endpoint_client.h"')
            h.append('#include "mojo/public/cpp/bindings/message.h"')
            h.append('#include "mojo/public/cpp/bindings/message_receiver.h"')
        for imp in m.imports:
            h.append(f'#include "{imp.path}.h"')
        h.append(f'#include "{forward_header_path(m.path)}"')
        h.append(f'#include "{records_header_path(m.path)}"')
        for i in m.interfaces:
            h.append(f'#include "{interface_header_path(m.path, i)}"')
        h.append("")
        return self.close_header(g)

    def constant_decl(self, c, storage):
        what, text = c.value
        if c.kind.tag == "string":
            return f"{storage} char {c.name}[] = {text};"
        return f"{storage} {Names.native(c.kind)} {c.name} = {text};"

    def emit_enum_decl(self, e):
        h = self.h
        name = e.cpp_local_name
        h.append(f"enum class {name} : int32_t {{")
        for vname, value, _ in e.values:
            h.append(f"  {vname} = {value},")
        if e.values:
            values = [v for _, v, _ in e.values]
            h.append(f"  kMinValue = {min(values)},")
            h.append(f"  kMaxValue = {max(values)},")
        h.append("};")
        h.append("")
        h.append(f"std::ostream& operator<<(std::ostream& os, {name} value);")
        h.append(f"inline constexpr bool IsKnownEnumValue({name} value) {{")
        distinct = sorted({v for _, v, _ in e.values})
        if not distinct:
            h.append("  return false;")
        elif distinct == list(range(distinct[0], distinct[-1] + 1)):
            h.append(f"  return static_cast<int32_t>(value) >= {distinct[0]} && "
                     f"static_cast<int32_t>(value) <= {distinct[-1]};")
        else:
            h.append("  switch (static_cast<int32_t>(value)) {")
            for v in distinct:
                h.append(f"    case {v}:")
            h.append("      return true;")
            h.append("  }")
            h.append("  return false;")
        h.append("}")
        h.append("")

    def emit_enum_codec(self, e):
        h = self.h
        name = e.cpp_name
        default = e.default_value()
        h.append("template <>")
        h.append(f"struct EnumCodec<{name}> {{")
        h.append(f"  static constexpr bool kExtensible = {Names.b(e.extensible)};")
        h.append("  static bool IsKnownValue(int32_t value) {")
        h.append(f"    return ::{e.module.namespace}::IsKnownEnumValue(static_cast<{name}>(value));")
        h.append("  }")
        h.append(f"  static {name} Normalize(int32_t value) {{")
        if e.extensible and default:
            h.append(f"    if (!IsKnownValue(value))")
            h.append(f"      return {name}::{default};")
        h.append(f"    return static_cast<{name}>(value);")
        h.append("  }")
        h.append("};")
        h.append("")

    def emit_interface_decl(self, i):
        h = self.h
        h.append(f"class {i.name} {{")
        h.append(" public:")
        h.append(f'  static constexpr char Name_[] = "{i.full_name}";')
        h.append("  static constexpr uint32_t Version_ = 0;")
        for e in i.enums:
            h.append(f"  using {e.name} = {e.cpp_local_name};")
        for c in i.constants:
            h.append("  " + self.constant_decl(c, "static constexpr"))
        for meth in i.methods:
            h.append(f"  static constexpr uint32_t k{meth.name}_Ordinal = {meth.ordinal};")
        for meth in i.methods:
            # A stable hash of the method's name, for tracing only.
            h.append(f"  static constexpr uint32_t k{meth.name}_MethodHash = "
                     f"0x{fnv1a(i.full_name + '.' + meth.name):08x};")
        h.append(f"  using Proxy_ = {i.name}Proxy;")
        h.append(f"  using Stub_ = {i.name}Stub;")
        h.append(f"  using RequestValidator_ = {i.name}RequestValidator;")
        h.append(f"  using ResponseValidator_ = {i.name}ResponseValidator;")
        h.append("")
        h.append(f"  virtual ~{i.name}() = default;")
        for meth in i.methods:
            h.append("")
            if meth.response is not None:
                args = ", ".join(method_param(f.kind) for f in meth.response.fields)
                h.append(f"  using {meth.name}Callback = base::OnceCallback<void({args})>;")
            if meth.sync:
                h.append("  // Blocks until the reply; false when the connection broke first.")
                h.append(f"  virtual bool {meth.name}({self.sync_signature(meth)});")
            h.append(f"  virtual void {meth.name}({self.async_signature(meth)}) = 0;")
        h.append("};")
        h.append("")
        h.append(f"class {i.name}Proxy : public {i.name} {{")
        h.append(" public:")
        h.append(f"  explicit {i.name}Proxy(::mojo::internal::InterfaceEndpointClient* client);")
        for meth in i.methods:
            if meth.sync:
                h.append(f"  bool {meth.name}({self.sync_signature(meth)}) override;")
            h.append(f"  void {meth.name}({self.async_signature(meth)}) override;")
        h.append("")
        h.append(" private:")
        h.append("  ::mojo::internal::InterfaceEndpointClient* client_;")
        h.append("};")
        h.append("")
        h.append(f"class {i.name}Stub : public ::mojo::MessageReceiverWithResponderStatus {{")
        h.append(" public:")
        h.append(f"  void set_sink({i.name}* sink) {{ sink_ = sink; }}")
        h.append(f"  {i.name}* sink() const {{ return sink_; }}")
        h.append("  bool Accept(::mojo::Message* message) override;")
        h.append("  bool AcceptWithResponder(::mojo::Message* message,")
        h.append("                           std::unique_ptr<::mojo::MessageReceiverWithStatus> responder) override;")
        h.append("")
        h.append(" private:")
        h.append(f"  {i.name}* sink_ = nullptr;")
        h.append("};")
        h.append("")
        h.append(f"class {i.name}RequestValidator {{")
        h.append(" public:")
        h.append("  // Checks a call before it reaches the implementation; reports and")
        h.append("  // returns false when the message is malformed.")
        h.append("  static bool Accept(::mojo::Message* message);")
        h.append("};")
        h.append("")
        h.append(f"class {i.name}ResponseValidator {{")
        h.append(" public:")
        h.append("  static bool Accept(::mojo::Message* message);")
        h.append("};")
        h.append("")

    def async_signature(self, meth):
        parts = [f"{method_param(f.kind)} {f.name}" for f in meth.params.fields]
        if meth.response is not None:
            parts.append(f"{meth.name}Callback callback")
        return ", ".join(parts)

    def sync_signature(self, meth):
        parts = [f"{method_param(f.kind)} {f.name}" for f in meth.params.fields]
        parts += [f"{Names.native(f.kind)}* out_{f.name}" for f in meth.response.fields]
        return ", ".join(parts)

    def emit_union_decl(self, u):
        h = self.h
        n = u.name
        h.append(f"class {n} {{")
        h.append(" public:")
        h.append("  enum class Tag : uint32_t {")
        for f in u.fields:
            h.append(f"    k{camel(f.name)} = {f.ordinal},")
        h.append("  };")
        h.append("")
        for f in u.fields:
            h.append(f"  static {n}Ptr New{camel(f.name)}({param_type(f.kind)} value);")
        h.append("")
        h.append(f"  {n}();")
        h.append(f"  {n}({n}&&);")
        h.append(f"  {n}& operator=({n}&&);")
        h.append(f"  {n}(const {n}&) = delete;")
        h.append(f"  {n}& operator=(const {n}&) = delete;")
        h.append(f"  ~{n}();")
        h.append("")
        h.append("  Tag which() const { return static_cast<Tag>(data_.index()); }")
        for idx, f in enumerate(u.fields):
            c, t = camel(f.name), param_type(f.kind)
            h.append(f"  bool is_{f.name}() const {{ return which() == Tag::k{c}; }}")
            h.append(f"  {t}& get_{f.name}();")
            h.append(f"  const {t}& get_{f.name}() const;")
            h.append(f"  void set_{f.name}({t} value);")
        if not contains_handles(u):
            h.append("")
            h.append(f"  {n}Ptr Clone() const;")
            h.append(f"  bool Equals(const {n}& other) const;")
            h.append(f"  friend bool operator==(const {n}& a, const {n}& b) {{ return a.Equals(b); }}")
        h.append("")
        h.append(" private:")
        h.append(f"  std::variant<{', '.join(param_type(f.kind) for f in u.fields)}> data_;")
        h.append("};")
        h.append("")

    def emit_struct_decl(self, s):
        h = self.h
        n = s.name
        h.append(f"class {n} {{")
        h.append(" public:")
        for e in s.enums:
            h.append(f"  using {e.name} = {e.cpp_local_name};")
        for c in s.constants:
            h.append("  " + self.constant_decl(c, "static constexpr"))
        h.append("")
        h.append("  template <typename... Args>")
        h.append(f"  static {n}Ptr New(Args&&... args) {{")
        h.append(f"    return {n}Ptr(std::in_place, std::forward<Args>(args)...);")
        h.append("  }")
        h.append("")
        h.append(f"  {n}();")
        if s.fields:
            explicit = "explicit " if len(s.fields) == 1 else ""
            args = ", ".join(f"{param_type(f.kind)} {f.name}" for f in s.fields)
            h.append(f"  {explicit}{n}({args});")
        h.append(f"  {n}({n}&&);")
        h.append(f"  {n}& operator=({n}&&);")
        h.append(f"  {n}(const {n}&) = delete;")
        h.append(f"  {n}& operator=(const {n}&) = delete;")
        h.append(f"  ~{n}();")
        if not contains_handles(s):
            h.append("")
            h.append(f"  {n}Ptr Clone() const;")
            h.append(f"  bool Equals(const {n}& other) const;")
            h.append(f"  friend bool operator==(const {n}& a, const {n}& b) {{ return a.Equals(b); }}")
            h.append("")
            h.append("  // The record as a standalone serialized value, and back (validated).")
            h.append(f"  static std::vector<uint8_t> Serialize({n}Ptr* input);")
            h.append(f"  [[nodiscard]] static bool Deserialize(const void* data, size_t data_num_bytes,")
            h.append(f"                                        {n}Ptr* output);")
        h.append("")
        for f in s.fields:
            h.append(f"  {param_type(f.kind)} {f.name}{default_initializer(f)};")
        h.append("};")
        h.append("")

    def emit_union_codec_decl(self, u):
        h = self.h
        name = u.cpp_name
        h.append("template <>")
        h.append(f"struct UnionCodec<{name}> {{")
        h.append(f"  static void WriteInline({name}& in, Encoder& encoder, size_t slot);")
        h.append("  static bool ValidateInline(ValidationContext& context, size_t slot);")
        h.append(f"  static bool ReadInline(Decoder& decoder, size_t slot, {name}* out);")
        h.append("};")
        h.append("")

    def emit_struct_codec_decl(self, s):
        h = self.h
        name = Names.record(s)
        h.append("template <>")
        h.append(f"struct StructCodec<{name}> {{")
        h.append(f"  static constexpr uint32_t kWireSize = {s.wire_size};")
        h.append(f"  static size_t Write({name}& in, Encoder& encoder);")
        h.append("  static bool Validate(ValidationContext& context, size_t offset);")
        h.append(f"  static bool Read(Decoder& decoder, size_t offset, {name}* out);")
        h.append("};")
        h.append("")

    # -- one interface's parameter records --------------------------------------
    # The records that carry an interface's calls and replies are needed only
    # by that interface's own translation units (and by tests of the wire
    # format), so they live in a header of their own instead of in a header
    # every user of the module compiles.
    def emit_params_header(self, i):
        m = self.m
        g = self.open_header(params_header_path(m.path, i),
                             f"The wire records of {i.name}'s calls and replies.")
        h = self.h
        h += ["#include <memory>", "",
              f'#include "{interface_header_path(m.path, i)}"',
              f'#include "{records_header_path(m.path)}"', ""]
        h.append(f"namespace {m.namespace} {{")
        h.append("namespace internal {")
        h.append("")
        for meth in i.methods:
            for p in (meth.params, meth.response):
                if p is not None:
                    h.append(f"class {p.name};")
                    h.append(f"using {p.name}Ptr = ::mojo::StructPtr<{p.name}>;")
        h.append("")
        for meth in i.methods:
            self.emit_struct_decl(meth.params)
            if meth.response is not None:
                self.emit_struct_decl(meth.response)
        h.append("// Each reads one call and hands it to `sink` (when not null).")
        for meth in i.methods:
            h.append(f"{self.dispatch_decl(i, meth)};")
        h.append("")
        h.append("}  // namespace internal")
        h.append(f"}}  // namespace {m.namespace}")
        h.append("")
        h.append("namespace mojo {")
        h.append("namespace internal {")
        h.append("")
        for s in interface_records(i):
            self.emit_struct_codec_decl(s)
        h.append("}  // namespace internal")
        h.append("}  // namespace mojo")
        h.append("")
        return self.close_header(g)

    # -- one interface's translation units ----------------------------------------
    # The first unit holds the validators, the stub and the first group of
    # methods; a large interface spreads the rest of its methods over more
    # units (method_groups()), so that none of them compiles for long.
    def emit_interface_source(self, i, group=0):
        m = self.m
        cc = self.cc = []
        methods = method_groups(i)[group]
        cc += [f"// Generated from {m.path} by the mojom bindings generator. Do not edit.",
               f'#include "{params_header_path(m.path, i)}"', "",
               "#include <memory>", "#include <utility>", "",
               '#include "base/functional/bind.h"',
               '#include "base/logging.h"']
        if any(f.kind.contains_handles() for rec in interface_records(i) for f in rec.fields):
            cc.append('#include "mojo/public/cpp/bindings/lib/handle_serialization.h"')
        cc += ['#include "mojo/public/cpp/bindings/lib/interface_endpoint_client.h"',
               '#include "mojo/public/cpp/bindings/lib/validation_errors.h"',
               '#include "mojo/public/cpp/bindings/message.h"', ""]
        cc.append(f"namespace {m.namespace} {{")
        cc.append("")
        cc.append("namespace internal {")
        cc.append("")
        for meth in methods:
            self.emit_struct_def(meth.params)
            if meth.response is not None:
                self.emit_struct_def(meth.response)
        cc.append("}  // namespace internal")
        cc.append("")
        if group == 0:
            self.emit_validators(i)
            self.emit_stub_def(i)
        for meth in methods:
            self.emit_method_defs(i, meth)
        cc.append(f"}}  // namespace {m.namespace}")
        cc.append("")
        cc.append("namespace mojo {")
        cc.append("namespace internal {")
        cc.append("")
        for meth in methods:
            for rec in (meth.params, meth.response):
                if rec is not None:
                    self.emit_struct_codec_def(rec)
        cc.append("}  // namespace internal")
        cc.append("}  // namespace mojo")
        cc.append("")
        return cc

    # -- source ------------------------------------------------------------------
    def emit_source(self, structs, with_enums_and_unions=True):
        """The module's own translation unit (enums, unions and the first
        group of structs), or, without enums and unions, one of the units
        that hold the rest of a module with many structs."""
        m = self.m
        cc = self.cc = []
        cc += [f"// Generated from {m.path} by the mojom bindings generator. Do not edit.",
               f'#include "{records_header_path(m.path)}"', "",
               "#include <ostream>", "#include <utility>", "",
               '#include "base/functional/bind.h"',
               '#include "base/logging.h"',
               '#include "mojo/public/cpp/bindings/lib/validation_errors.h"', ""]
        unions = m.unions if with_enums_and_unions else []
        cc.append(f"namespace {m.namespace} {{")
        cc.append("")
        if with_enums_and_unions:
            for e in m.all_enums():
                self.emit_enum_def(e)
        for u in unions:
            self.emit_union_def(u)
        for s in structs:
            self.emit_struct_def(s)
        cc.append(f"}}  // namespace {m.namespace}")
        cc.append("")
        cc.append("namespace mojo {")
        cc.append("namespace internal {")
        cc.append("")
        for u in unions:
            self.emit_union_codec_def(u)
        for s in structs:
            self.emit_struct_codec_def(s)
        cc.append("}  // namespace internal")
        cc.append("}  // namespace mojo")
        cc.append("")
        return cc

    def emit_enum_def(self, e):
        cc = self.cc
        name = e.cpp_local_name
        cc.append(f"std::ostream& operator<<(std::ostream& os, {name} value) {{")
        cc.append("  switch (static_cast<int32_t>(value)) {")
        seen = set()
        for vname, v, _ in e.values:
            if v in seen:
                continue
            seen.add(v)
            cc.append(f"    case {v}:")
            cc.append(f'      return os << "{e.mojom_name}::{vname}";')
        cc.append("  }")
        cc.append(f'  return os << "Unknown {e.mojom_name} value " << static_cast<int32_t>(value);')
        cc.append("}")
        cc.append("")

    def emit_union_def(self, u):
        cc = self.cc
        n = u.name
        for idx, f in enumerate(u.fields):
            c, t = camel(f.name), param_type(f.kind)
            cc.append(f"{n}Ptr {n}::New{camel(f.name)}({t} value) {{")
            cc.append(f"  {n}Ptr out = {n}Ptr(std::in_place);")
            cc.append(f"  out->set_{f.name}(std::move(value));")
            cc.append("  return out;")
            cc.append("}")
            cc.append(f"{t}& {n}::get_{f.name}() {{")
            cc.append(f"  CHECK(is_{f.name}());")
            cc.append(f"  return *std::get_if<{idx}>(&data_);")
            cc.append("}")
            cc.append(f"const {t}& {n}::get_{f.name}() const {{")
            cc.append(f"  CHECK(is_{f.name}());")
            cc.append(f"  return *std::get_if<{idx}>(&data_);")
            cc.append("}")
            cc.append(f"void {n}::set_{f.name}({t} value) {{")
            cc.append(f"  data_.template emplace<{idx}>(std::move(value));")
            cc.append("}")
        cc.append(f"{n}::{n}() = default;")
        cc.append(f"{n}::{n}({n}&&) = default;")
        cc.append(f"{n}& {n}::operator=({n}&&) = default;")
        cc.append(f"{n}::~{n}() = default;")
        if not contains_handles(u):
            cc.append(f"{n}Ptr {n}::Clone() const {{")
            cc.append(f"  {n}Ptr out = {n}Ptr(std::in_place);")
            cc.append("  switch (which()) {")
            for idx, f in enumerate(u.fields):
                cc.append(f"    case Tag::k{camel(f.name)}:")
                cc.append(f"      out->set_{f.name}(::mojo::Clone(get_{f.name}()));")
                cc.append("      break;")
            cc.append("  }")
            cc.append("  return out;")
            cc.append("}")
            cc.append(f"bool {n}::Equals(const {n}& other) const {{")
            cc.append("  if (which() != other.which())")
            cc.append("    return false;")
            cc.append("  switch (which()) {")
            for f in u.fields:
                cc.append(f"    case Tag::k{camel(f.name)}:")
                cc.append(f"      return ::mojo::Equals(get_{f.name}(), other.get_{f.name}());")
            cc.append("  }")
            cc.append("  return false;")
            cc.append("}")
        cc.append("")

    def emit_struct_def(self, s):
        cc = self.cc
        n = s.name
        cc.append(f"{n}::{n}() = default;")
        if s.fields:
            args = ", ".join(f"{param_type(f.kind)} {f.name}_in" for f in s.fields)
            inits = ", ".join(f"{f.name}(std::move({f.name}_in))" for f in s.fields)
            cc.append(f"{n}::{n}({args})")
            cc.append(f"    : {inits} {{}}")
        cc.append(f"{n}::{n}({n}&&) = default;")
        cc.append(f"{n}& {n}::operator=({n}&&) = default;")
        cc.append(f"{n}::~{n}() = default;")
        if not contains_handles(s):
            cc.append(f"{n}Ptr {n}::Clone() const {{")
            if s.fields:
                args = ", ".join(f"::mojo::Clone({f.name})" for f in s.fields)
                cc.append(f"  return New({args});")
            else:
                cc.append("  return New();")
            cc.append("}")
            cc.append(f"bool {n}::Equals(const {n}& other) const {{")
            if s.fields:
                cond = " &&\n         ".join(f"::mojo::Equals({f.name}, other.{f.name})"
                                              for f in s.fields)
                cc.append(f"  return {cond};")
            else:
                cc.append("  return true;")
            cc.append("}")
            cc.append(f"std::vector<uint8_t> {n}::Serialize({n}Ptr* input) {{")
            cc.append(f"  {n}Ptr empty = New();")
            cc.append(f"  {n}& record = (input && *input) ? **input : *empty;")
            cc.append(f"  return ::mojo::internal::SerializeStandalone(record);")
            cc.append("}")
            cc.append(f"bool {n}::Deserialize(const void* data, size_t data_num_bytes, {n}Ptr* output) {{")
            cc.append(f"  return ::mojo::internal::DeserializeStandalone<{n}>(data, data_num_bytes, output);")
            cc.append("}")
        cc.append("")

    def emit_validators(self, i):
        cc = self.cc
        cc.append(f"bool {i.name}RequestValidator::Accept(::mojo::Message* message) {{")
        cc.append(f"  if ({NS}IsControlMessage(*message))")
        cc.append("    return true;")
        cc.append(f"  {NS}ValidationContext context = message->MakeValidationContext({i.name}::Name_);")
        cc.append("  switch (message->name()) {")
        for meth in i.methods:
            cc.append(f"    case {meth.ordinal}:")
            cc.append(f"      if (!{NS}ValidateRequestFlags(context, *message, "
                      f"{Names.b(meth.response is not None)}))")
            cc.append("        return false;")
            cc.append(f"      return {NS}ValidateParams<{Names.record(meth.params)}>(context, "
                      "message->payload_offset());")
        cc.append("  }")
        cc.append(f"  return context.Fail({NS}VALIDATION_ERROR_MESSAGE_HEADER_UNKNOWN_METHOD);")
        cc.append("}")
        cc.append("")
        cc.append(f"bool {i.name}ResponseValidator::Accept(::mojo::Message* message) {{")
        cc.append(f"  if ({NS}IsControlMessage(*message))")
        cc.append("    return true;")
        cc.append(f"  {NS}ValidationContext context = message->MakeValidationContext("
                  f"std::string({i.name}::Name_) + \" response\");")
        cc.append(f"  if (!{NS}ValidateResponseFlags(context, *message))")
        cc.append("    return false;")
        cc.append("  switch (message->name()) {")
        for meth in i.methods:
            if meth.response is None:
                continue
            cc.append(f"    case {meth.ordinal}:")
            cc.append(f"      return {NS}ValidateParams<{Names.record(meth.response)}>(context, "
                      "message->payload_offset());")
        cc.append("  }")
        cc.append(f"  return context.Fail({NS}VALIDATION_ERROR_MESSAGE_HEADER_UNKNOWN_METHOD);")
        cc.append("}")
        cc.append("")

    def read_params(self, cc, record, iface, meth, is_response, indent, on_fail):
        rec = Names.record(record)
        cc.append(f"{indent}{rec} params;")
        cc.append(f"{indent}{NS}Decoder decoder = message->MakeDecoder();")
        cc.append(f"{indent}if (!{NS}StructCodec<{rec}>::Read(decoder, message->payload_offset(), &params)) {{")
        cc.append(f"{indent}  {NS}ReportDeserializationFailure(message, {iface.name}::Name_, {meth.ordinal}, "
                  f"{Names.b(is_response)});")
        cc.append(f"{indent}  {on_fail}")
        cc.append(f"{indent}}}")

    def write_params(self, cc, record, names, indent):
        rec = Names.record(record)
        # Locals carry a prefix that no mojom name has, so parameters named
        # "message" or "params" cannot clash with them.
        cc.append(f"{indent}{rec} mojo_params;")
        for f, name in zip(record.fields, names):
            if method_param(f.kind).startswith("const "):
                cc.append(f"{indent}mojo_params.{f.name} = {name};")
            else:
                cc.append(f"{indent}mojo_params.{f.name} = std::move({name});")
        cc.append(f"{indent}{NS}StructCodec<{rec}>::Write(mojo_params, mojo_message.encoder());")

    def dispatch_decl(self, i, meth, qualified=False):
        n = i.name
        args = f"{n}* sink, ::mojo::Message* message"
        if meth.response is not None:
            args += ", std::unique_ptr<::mojo::MessageReceiverWithStatus> responder"
        scope = f"::{self.m.namespace}::internal::" if qualified else ""
        return f"bool {scope}{n}_{meth.name}_Dispatch({args})"

    def emit_method_defs(self, i, meth):
        """Everything one method needs on both ends: its reply forwarders and
        responder, its proxy call and the reader that hands a call to the
        implementation."""
        cc = self.cc
        n = i.name
        base = f"{n}_{meth.name}"
        if meth.response is not None:
            resp = meth.response
            args = ", ".join(f"std::move(params.{f.name})" for f in resp.fields)
            # Reply forwarder of the calling side.
            cc.append(f"class {base}_ForwardToCallback : public ::mojo::MessageReceiver {{")
            cc.append(" public:")
            cc.append(f"  explicit {base}_ForwardToCallback({n}::{meth.name}Callback callback)")
            cc.append("      : callback_(std::move(callback)) {}")
            cc.append("  bool Accept(::mojo::Message* message) override {")
            self.read_params(cc, resp, i, meth, True, "    ", "return false;")
            cc.append("    if (callback_)")
            cc.append(f"      std::move(callback_).Run({args});")
            cc.append("    return true;")
            cc.append("  }")
            cc.append("")
            cc.append(" private:")
            cc.append(f"  {n}::{meth.name}Callback callback_;")
            cc.append("};")
            cc.append("")
            if meth.sync:
                outs = ", ".join(f"{Names.native(f.kind)}* out_{f.name}" for f in resp.fields)
                cc.append(f"class {base}_HandleSyncResponse : public ::mojo::MessageReceiver {{")
                cc.append(" public:")
                sep = ", " if outs else ""
                cc.append(f"  {base}_HandleSyncResponse(bool* result{sep}{outs})")
                inits = "".join(f", out_{f.name}_(out_{f.name})" for f in resp.fields)
                cc.append(f"      : result_(result){inits} {{}}")
                cc.append("  bool Accept(::mojo::Message* message) override {")
                self.read_params(cc, resp, i, meth, True, "    ", "return false;")
                for f in resp.fields:
                    cc.append(f"    *out_{f.name}_ = std::move(params.{f.name});")
                cc.append("    *result_ = true;")
                cc.append("    return true;")
                cc.append("  }")
                cc.append("")
                cc.append(" private:")
                cc.append("  bool* result_;")
                for f in resp.fields:
                    cc.append(f"  {Names.native(f.kind)}* out_{f.name}_;")
                cc.append("};")
                cc.append("")
            # Responder handed to the implementation.
            run_params = ", ".join([f"std::unique_ptr<{base}_ProxyToResponder> mojo_self"] +
                                   [f"{method_param(f.kind)} {f.name}" for f in resp.fields])
            cc.append(f"class {base}_ProxyToResponder {{")
            cc.append(" public:")
            cc.append(f"  static {n}::{meth.name}Callback CreateCallback(")
            cc.append("      std::unique_ptr<::mojo::MessageReceiverWithStatus> responder) {")
            cc.append(f"    auto self = std::make_unique<{base}_ProxyToResponder>(std::move(responder));")
            cc.append(f"    return base::BindOnce(&{base}_ProxyToResponder::Run, std::move(self));")
            cc.append("  }")
            cc.append(f"  explicit {base}_ProxyToResponder(std::unique_ptr<::mojo::MessageReceiverWithStatus> responder)")
            cc.append("      : responder_(std::move(responder)) {}")
            cc.append(f"  static void Run({run_params}) {{")
            cc.append(f"    ::mojo::Message mojo_message({n}::k{meth.name}_Ordinal, ::mojo::Message::kFlagIsResponse);")
            self.write_params(cc, resp, [f.name for f in resp.fields], "    ")
            cc.append("    mojo_self->responder_->Accept(&mojo_message);")
            cc.append("  }")
            cc.append("")
            cc.append(" private:")
            cc.append("  // Destroyed unanswered, it closes the connection.")
            cc.append("  std::unique_ptr<::mojo::MessageReceiverWithStatus> responder_;")
            cc.append("};")
            cc.append("")
        # Sync overloads of implementations are never reached.
        if meth.sync:
            cc.append(f"bool {n}::{meth.name}({self.sync_signature(meth)}) {{")
            cc.append(f'  LOG(ERROR) << "NOTREACHED: {n}::{meth.name} sync overload on an implementation";')
            cc.append("  return false;")
            cc.append("}")
            cc.append("")
        # Proxy.
        names = [f.name for f in meth.params.fields]
        if meth.sync:
            cc.append(f"bool {n}Proxy::{meth.name}({self.sync_signature(meth)}) {{")
            cc.append(f'  VLOG(3) << "Sync call {n}::{meth.name}";')
            cc.append(f"  ::mojo::Message mojo_message({n}::k{meth.name}_Ordinal, "
                      "::mojo::Message::kFlagExpectsResponse | ::mojo::Message::kFlagIsSync);")
            self.write_params(cc, meth.params, names, "  ")
            cc.append("  bool mojo_result = false;")
            outs = "".join(f", out_{f.name}" for f in meth.response.fields)
            cc.append(f"  client_->SendMessageWithResponder(std::move(mojo_message), "
                      f"std::make_unique<{base}_HandleSyncResponse>(&mojo_result{outs}));")
            cc.append("  return mojo_result;")
            cc.append("}")
            cc.append("")
        cc.append(f"void {n}Proxy::{meth.name}({self.async_signature(meth)}) {{")
        flags = "::mojo::Message::kFlagExpectsResponse" if meth.response is not None else "0"
        cc.append(f"  ::mojo::Message mojo_message({n}::k{meth.name}_Ordinal, {flags});")
        self.write_params(cc, meth.params, names, "  ")
        if meth.response is not None:
            cc.append(f"  client_->SendMessageWithResponder(std::move(mojo_message), "
                      f"std::make_unique<{base}_ForwardToCallback>(std::move(callback)));")
        else:
            cc.append("  client_->SendMessage(std::move(mojo_message));")
        cc.append("}")
        cc.append("")
        # The stub's reader for this method.
        cc.append(f"{self.dispatch_decl(i, meth, qualified=True)} {{")
        self.read_params(cc, meth.params, i, meth, False, "  ", "return false;")
        cc.append("  if (!sink)")
        cc.append("    return false;  // Read only (fuzzing the readers).")
        args = [f"std::move(params.{f.name})" for f in meth.params.fields]
        if meth.response is not None:
            args.append(f"{base}_ProxyToResponder::CreateCallback(std::move(responder))")
        cc.append(f"  sink->{meth.name}({', '.join(args)});")
        cc.append("  return true;")
        cc.append("}")
        cc.append("")

    def emit_stub_def(self, i):
        cc = self.cc
        n = i.name
        cc.append(f"{n}Proxy::{n}Proxy(::mojo::internal::InterfaceEndpointClient* client) : client_(client) {{}}")
        cc.append("")
        for with_reply in (False, True):
            if with_reply:
                cc.append(f"bool {n}Stub::AcceptWithResponder(::mojo::Message* message,")
                cc.append("                                 std::unique_ptr<::mojo::MessageReceiverWithStatus> responder) {")
            else:
                cc.append(f"bool {n}Stub::Accept(::mojo::Message* message) {{")
            cc.append("  switch (message->name()) {")
            for meth in i.methods:
                if (meth.response is not None) != with_reply:
                    continue
                extra = ", std::move(responder)" if with_reply else ""
                cc.append(f"    case {n}::k{meth.name}_Ordinal:")
                cc.append(f"      return ::{self.m.namespace}::internal::{n}_{meth.name}_Dispatch("
                          f"sink_, message{extra});")
            cc.append("  }")
            if with_reply:
                cc.append("  (void)responder;")
            cc.append("  // An ordinal offered to the wrong dispatcher is refused.")
            cc.append("  return false;")
            cc.append("}")
            cc.append("")

    def emit_union_codec_def(self, u):
        cc = self.cc
        name = u.cpp_name
        cc.append(f"void UnionCodec<{name}>::WriteInline({name}& in, Encoder& encoder, size_t slot) {{")
        cc.append(f"  encoder.Put<uint32_t>(slot, kUnionSize);")
        cc.append("  encoder.Put<uint32_t>(slot + 4, static_cast<uint32_t>(in.which()));")
        cc.append("  switch (in.which()) {")
        for f in u.fields:
            cc.append(f"    case {name}::Tag::k{camel(f.name)}:")
            cc.append(f"      {Names.serializer(f.kind, True)}::Write(in.get_{f.name}(), encoder, slot + 8);")
            cc.append("      break;")
        cc.append("  }")
        cc.append("}")
        cc.append("")
        cc.append(f"bool UnionCodec<{name}>::ValidateInline(ValidationContext& context, size_t slot) {{")
        cc.append("  switch (context.Get<uint32_t>(slot + 4)) {")
        for f in u.fields:
            cc.append(f"    case {f.ordinal}:")
            cc.append(f"      return {Names.serializer(f.kind, True)}::Validate(context, slot + 8, "
                      f"NullContext::Field({f.ordinal}));")
        cc.append("  }")
        if u.extensible:
            cc.append("  return true;  // Unknown tags of an extensible union read as its default.")
        else:
            cc.append(f'  return context.Fail(VALIDATION_ERROR_UNKNOWN_UNION_TAG, "unknown tag in {u.name}");')
        cc.append("}")
        cc.append("")
        cc.append(f"bool UnionCodec<{name}>::ReadInline(Decoder& decoder, size_t slot, {name}* out) {{")
        cc.append("  switch (decoder.Get<uint32_t>(slot + 4)) {")
        for f in u.fields:
            ser = Names.serializer(f.kind, True)
            cc.append(f"    case {f.ordinal}: {{")
            cc.append(f"      {ser}::Native value{{}};")
            cc.append(f"      if (!{ser}::Read(decoder, slot + 8, &value))")
            cc.append("        return false;")
            cc.append(f"      out->set_{f.name}(std::move(value));")
            cc.append("      return true;")
            cc.append("    }")
        cc.append("  }")
        if u.extensible:
            d = u.default_field()
            cc.append(f"  out->set_{d.name}({Names.serializer(d.kind, True)}::Native{{}});")
            cc.append("  return true;")
        else:
            cc.append("  return false;")
        cc.append("}")
        cc.append("")

    def emit_struct_codec_def(self, s):
        cc = self.cc
        name = Names.record(s)
        by_field = {}
        for slot in s.slots:
            by_field.setdefault(id(slot.field), {})[slot.part] = slot
        fields = sorted(s.fields, key=lambda f: f.ordinal)

        def at(slot):
            return f"offset + {8 + slot.offset}"

        # Write
        cc.append(f"size_t StructCodec<{name}>::Write({name}& in, Encoder& encoder) {{")
        cc.append("  size_t offset = encoder.Allocate(kWireSize);")
        cc.append("  encoder.Put<uint32_t>(offset, kWireSize);")
        cc.append("  encoder.Put<uint32_t>(offset + 4, 0);")
        for f in fields:
            parts = by_field[id(f)]
            if "flag" in parts:
                flag, value = parts["flag"], parts["value"]
                cc.append(f"  encoder.SetBit({at(flag)}, {flag.bit}, in.{f.name}.has_value());")
                if f.kind.tag == "bool":
                    cc.append(f"  encoder.SetBit({at(value)}, {value.bit}, in.{f.name}.value_or(false));")
                else:
                    cc.append(f"  if (in.{f.name})")
                    cc.append(f"    {Names.serializer(f.kind, nullable=False)}::Write(*in.{f.name}, encoder, {at(value)});")
            elif f.kind.tag == "bool":
                slot = parts["field"]
                cc.append(f"  encoder.SetBit({at(slot)}, {slot.bit}, in.{f.name});")
            else:
                slot = parts["field"]
                cc.append(f"  {Names.serializer(f.kind)}::Write(in.{f.name}, encoder, {at(slot)});")
        cc.append("  return offset;")
        cc.append("}")
        cc.append("")
        # Validate
        cc.append(f"bool StructCodec<{name}>::Validate(ValidationContext& context, size_t offset) {{")
        cc.append("  if (!context.ValidateStructHeader(offset, kWireSize))")
        cc.append("    return false;")
        for f in fields:
            parts = by_field[id(f)]
            if "flag" in parts:
                if f.kind.tag == "enum":
                    flag, value = parts["flag"], parts["value"]
                    cc.append(f"  if (((context.Get<uint8_t>({at(flag)}) >> {flag.bit}) & 1) &&")
                    cc.append(f"      !{Names.serializer(f.kind, nullable=False)}::Validate(context, {at(value)}, NullContext::Field({f.ordinal})))")
                    cc.append("    return false;")
                continue
            if f.kind.is_scalar:
                continue
            slot = parts["field"]
            cc.append(f"  if (!{Names.serializer(f.kind)}::Validate(context, {at(slot)}, NullContext::Field({f.ordinal})))")
            cc.append("    return false;")
        cc.append("  return true;")
        cc.append("}")
        cc.append("")
        # Read
        cc.append(f"bool StructCodec<{name}>::Read(Decoder& decoder, size_t offset, {name}* out) {{")
        if not fields:
            cc.append("  (void)decoder;")
            cc.append("  (void)offset;")
            cc.append("  (void)out;")
        for f in fields:
            parts = by_field[id(f)]
            if "flag" in parts:
                flag, value = parts["flag"], parts["value"]
                ser = Names.serializer(f.kind, nullable=False)
                cc.append(f"  if (decoder.GetBit({at(flag)}, {flag.bit})) {{")
                if f.kind.tag == "bool":
                    cc.append(f"    out->{f.name} = decoder.GetBit({at(value)}, {value.bit});")
                else:
                    cc.append(f"    {ser}::Native value{{}};")
                    cc.append(f"    {ser}::Read(decoder, {at(value)}, &value);")
                    cc.append(f"    out->{f.name} = value;")
                cc.append("  } else {")
                cc.append(f"    out->{f.name}.reset();")
                cc.append("  }")
            elif f.kind.tag == "bool":
                slot = parts["field"]
                cc.append(f"  out->{f.name} = decoder.GetBit({at(slot)}, {slot.bit});")
            else:
                slot = parts["field"]
                cc.append(f"  if (!{Names.serializer(f.kind)}::Read(decoder, {at(slot)}, &out->{f.name}))")
                cc.append("    return false;")
        cc.append("  return true;")
        cc.append("}")
        cc.append("")
        # The packing above must agree with the runtime's slot sizes.
        if s.slots:
            last = max(s.slots, key=lambda sl: sl.offset + sl.size)
            if last.is_bool:
                size_expr = "1"
            else:
                size_expr = f"{Names.serializer(last.field.kind, nullable=False if last.part == 'value' else None)}::kSlotSize"
            cc.append(f"static_assert(8 + ({last.offset} + {size_expr} + 7) / 8 * 8 == "
                      f"StructCodec<{name}>::kWireSize, \"{s.name} packing\");")
        stated = s.attributes.get("BodySize")
        if stated is not None:
            cc.append(f"static_assert(StructCodec<{name}>::kWireSize == {int(stated)}, "
                      f"\"{s.name} must be {int(stated)} bytes on the wire\");")
        cc.append("")


def snake(name):
    out = []
    for k, c in enumerate(name):
        if c.isupper() and k and (name[k - 1].islower() or
                                  (name[k - 1].isupper() and k + 1 < len(name) and
                                   name[k + 1].islower())):
            out.append("_")
        out.append(c.lower())
    return "".join(out)


def interface_unit_name(module_path, iface):
    """The path, without extension, of one interface's generated files."""
    return f"{module_path}-{snake(iface.name)}"


def params_header_path(module_path, iface):
    return interface_unit_name(module_path, iface) + "-params.h"


def interface_header_path(module_path, iface):
    return interface_unit_name(module_path, iface) + ".h"


def forward_header_path(module_path):
    return module_path + "-forward.h"


def records_header_path(module_path):
    return module_path + "-records.h"


def interface_records(iface):
    out = []
    for meth in iface.methods:
        out.append(meth.params)
        if meth.response is not None:
            out.append(meth.response)
    return out


# Structs per translation unit: a module of many structs (the wallet's
# shared records) compiles in parallel instead of as one long unit.
STRUCTS_PER_UNIT = 24

# What the methods of one interface unit may weigh: a method costs
# METHOD_WEIGHT plus one per field of its call and reply records. An
# interface of many methods spreads them over several units.
METHOD_WEIGHT = 4
METHODS_UNIT_WEIGHT = 96


def method_groups(iface):
    """The interface's methods in unit order: at least one (maybe empty)
    group, each within METHODS_UNIT_WEIGHT unless one method alone is
    heavier."""
    groups, weight = [[]], 0
    for meth in iface.methods:
        w = METHOD_WEIGHT + len(meth.params.fields) + (
            len(meth.response.fields) if meth.response is not None else 0)
        if groups[-1] and weight + w > METHODS_UNIT_WEIGHT:
            groups.append([])
            weight = 0
        groups[-1].append(meth)
        weight += w
    return groups


def methods_unit_name(module_path, iface, k):
    return f"{interface_unit_name(module_path, iface)}-methods{k}"


def struct_groups(module):
    structs = module.structs
    return [structs[k:k + STRUCTS_PER_UNIT]
            for k in range(0, max(len(structs), 1), STRUCTS_PER_UNIT)]


def records_unit_name(module_path, k):
    return f"{module_path}-records{k}"


def unit_files(module):
    """Every generated file besides <path>.h and <path>.cc, relative to the
    output directory: the build reads this list when it is configured."""
    out = [forward_header_path(module.path), records_header_path(module.path)]
    for k in range(1, len(struct_groups(module))):
        out.append(records_unit_name(module.path, k) + ".cc")
    for i in module.interfaces:
        out.append(interface_header_path(module.path, i))
        out.append(params_header_path(module.path, i))
        out.append(interface_unit_name(module.path, i) + ".cc")
        for k in range(1, len(method_groups(i))):
            out.append(methods_unit_name(module.path, i, k) + ".cc")
    return out


class Output:
    """What one module generates: the module header and source, and the
    extra translation units (groups of structs; per interface, a header of
    its wire records and a unit of its own), so that a large module
    compiles in parallel."""

    def __init__(self, module_path, header, source, extra_files):
        self.module_path = module_path
        self.header = header
        self.source = source
        # [(path relative to the output directory, text)], in unit_files order.
        self.extra_files = extra_files

    def files(self):
        return [(self.module_path + ".h", self.header),
                (self.module_path + ".cc", self.source)] + self.extra_files


def generate(module):
    g = Generator(module)
    header = "\n".join(g.emit_header())
    extra = [(forward_header_path(module.path), "\n".join(g.emit_forward_header())),
             (records_header_path(module.path), "\n".join(g.emit_records_header()))]
    groups = struct_groups(module)
    source = "\n".join(g.emit_source(groups[0]))
    for k in range(1, len(groups)):
        extra.append((records_unit_name(module.path, k) + ".cc",
                      "\n".join(g.emit_source(groups[k], with_enums_and_unions=False))))
    for i in module.interfaces:
        extra.append((interface_header_path(module.path, i), "\n".join(g.emit_interface_header(i))))
        extra.append((params_header_path(module.path, i), "\n".join(g.emit_params_header(i))))
        extra.append((interface_unit_name(module.path, i) + ".cc",
                      "\n".join(g.emit_interface_source(i))))
        for k in range(1, len(method_groups(i))):
            extra.append((methods_unit_name(module.path, i, k) + ".cc",
                          "\n".join(g.emit_interface_source(i, k))))
    return Output(module.path, header, source, extra)
