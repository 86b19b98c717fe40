"""Describes a module's interfaces for the internal pages' script bridge.

The description is JSON: every interface of the module, and every struct,
union and enum their methods carry (imports included), with the wire layout
the C++ bindings use, so that the renderer can write and read the same
messages for page script without code of its own per interface:

  {"interfaces": {"<full name>": {"methods": [
       {"name": "<Name>", "ordinal": n, "params": "<struct>", "response": "<struct>"|null}]}},
   "structs": {"<full name>": {"size": <wire bytes>, "fields": [
       {"name": "<mojom name>", "kind": K, "offset": o, "bit": b,
        "flag_offset": o, "flag_bit": b}]}},       # flag_*: nullable scalars
   "unions": {"<full name>": {"fields": [{"name": "...", "tag": t, "kind": K}]}},
   "enums": {"<full name>": {"extensible": bool, "values": [ints], "default": int|null}}}

K is {"t": <tag>} with "n" (nullable) when set, "e" (element kind) and "f"
(fixed size) for arrays, "k" and "v" for maps, "r" (the full name) for
structs, unions, enums and the interface of handle kinds. Fields are listed
in ordinal order, which is the order the bindings write their objects in.
"""

import json
import os

import mojom_model as model


def _mojom_name(field):
    # The model gives C++ keywords a trailing underscore; script sees the name.
    if field.name.endswith("_") and field.name[:-1] in model.CPP_KEYWORDS:
        return field.name[:-1]
    return field.name


class _Collector:
    def __init__(self):
        self.structs, self.unions, self.enums, self.interfaces = {}, {}, {}, {}

    def kind(self, kind):
        out = {"t": kind.tag}
        if kind.nullable:
            out["n"] = True
        if kind.tag == "array":
            out["e"] = self.kind(kind.elem)
            if kind.fixed_size:
                out["f"] = int(kind.fixed_size)
        elif kind.tag == "map":
            out["k"] = self.kind(kind.key)
            out["v"] = self.kind(kind.value)
        elif kind.tag == "struct":
            out["r"] = self.struct(kind.ref)
        elif kind.tag == "union":
            out["r"] = self.union(kind.ref)
        elif kind.tag == "enum":
            out["r"] = self.enum(kind.ref)
        elif kind.is_handle and kind.tag != "message_pipe":
            out["r"] = kind.ref.full_name
        return out

    def struct(self, d, name=None):
        name = name or d.full_name
        if name in self.structs:
            return name
        entry = {"size": d.wire_size, "fields": []}
        self.structs[name] = entry  # before the fields: records may nest themselves
        by_field = {}
        for slot in d.slots:
            by_field.setdefault(id(slot.field), {})[slot.part] = slot
        for field in d.fields:  # ordinal order
            parts = by_field[id(field)]
            item = {"name": _mojom_name(field)}
            if "flag" in parts:
                item["flag_offset"] = 8 + parts["flag"].offset
                item["flag_bit"] = parts["flag"].bit
                value = parts["value"]
            else:
                value = parts["field"]
            item["offset"] = 8 + value.offset
            item["bit"] = value.bit
            entry["fields"].append(item)
            item["kind"] = self.kind(field.kind)
        return name

    def union(self, d):
        name = d.full_name
        if name in self.unions:
            return name
        entry = {"fields": []}
        self.unions[name] = entry
        for field in d.fields:
            entry["fields"].append({"name": _mojom_name(field), "tag": field.ordinal,
                                    "kind": self.kind(field.kind)})
        return name

    def enum(self, d):
        name = d.full_name
        if name not in self.enums:
            default = d.default_value()
            values = [v for _, v, _ in d.values]
            self.enums[name] = {
                "extensible": d.extensible,
                "values": sorted(set(values)),
                "default": next((v for n, v, _ in d.values if n == default), None),
            }
        return name

    def interface(self, iface):
        methods = []
        for m in iface.methods:
            params = self.struct(m.params, f"{iface.full_name}.{m.name}.params")
            response = (self.struct(m.response, f"{iface.full_name}.{m.name}.response")
                        if m.response is not None else None)
            methods.append({"name": m.name, "ordinal": m.ordinal, "params": params,
                            "response": response})
        self.interfaces[iface.full_name] = {"methods": methods}


def describe(module):
    c = _Collector()
    for iface in module.interfaces:
        c.interface(iface)
    return {"interfaces": c.interfaces, "structs": c.structs, "unions": c.unions,
            "enums": c.enums}


def _cpp_string(text):
    # Raw string pieces: a literal has a length limit in some compilers.
    pieces = [text[i:i + 12000] for i in range(0, len(text), 12000)] or [""]
    return "\n".join(f'R"mojom({p})mojom"' for p in pieces)


def function_name(module):
    """`<File>WebUIBridgeDescriptor`: files of one module share a namespace,
    so the name carries the file's ("zelko_wallet.mojom" gives
    ZelkoWalletWebUIBridgeDescriptor)."""
    stem = os.path.basename(module.path).split(".")[0]
    return "".join(p[:1].upper() + p[1:] for p in stem.split("_") if p) + "WebUIBridgeDescriptor"


def generate(module, header_path):
    """(header text, source text) of `<import path>-webui.h/.cc`."""
    text = json.dumps(describe(module), separators=(",", ":"), sort_keys=True)
    function = function_name(module)
    guard = "GEN_" + "".join(ch.upper() if ch.isalnum() else "_" for ch in header_path) + "_"
    ns = module.namespace
    header = f"""// Generated from {module.path}: its interfaces described for the internal
// pages' script bridge. Do not edit.
#ifndef {guard}
#define {guard}

#include <string_view>

namespace {ns} {{

// The JSON description of the module's interfaces and the records they carry.
std::string_view {function}();

}}  // namespace {ns}

#endif  // {guard}
"""
    source = f"""// Generated from {module.path}. Do not edit.
#include "{header_path}"

namespace {ns} {{

std::string_view {function}() {{
  static constexpr char kDescriptor[] =
{_cpp_string(text)};
  return std::string_view(kDescriptor, sizeof(kDescriptor) - 1);
}}

}}  // namespace {ns}
"""
    return header, source
