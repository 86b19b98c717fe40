"""Parser of the .mojom interface-definition language (the subset we use).

Produces a syntax tree of plain dictionaries-as-classes; names are resolved
later by mojom_model.
"""

import re


class ParseError(Exception):
    def __init__(self, path, line, message):
        super().__init__(f"{path}:{line}: {message}")


_TOKEN_RE = re.compile(r"""
    (?P<ws>[ \t\r\n]+)
  | (?P<line_comment>//[^\n]*)
  | (?P<block_comment>/\*.*?\*/)
  | (?P<string>"(?:[^"\\\n]|\\.)*")
  | (?P<number>-?(?:0[xX][0-9a-fA-F]+|[0-9]+(?:\.[0-9]+)?(?:[eE][+-]?[0-9]+)?))
  | (?P<name>[A-Za-z_][A-Za-z0-9_]*(?:\.[A-Za-z_][A-Za-z0-9_]*)*)
  | (?P<arrow>=>)
  | (?P<punct>[{}()\[\]<>;,=?@])
""", re.VERBOSE | re.DOTALL)


class Token:
    def __init__(self, kind, text, line):
        self.kind, self.text, self.line = kind, text, line

    def __repr__(self):
        return f"{self.kind}:{self.text}@{self.line}"


def tokenize(path, text):
    tokens, pos, line = [], 0, 1
    while pos < len(text):
        m = _TOKEN_RE.match(text, pos)
        if not m:
            raise ParseError(path, line, f"unexpected character {text[pos]!r}")
        kind = m.lastgroup
        value = m.group(kind)
        if kind not in ("ws", "line_comment", "block_comment"):
            if kind in ("arrow", "punct"):
                kind = "punct"
            tokens.append(Token(kind, value, line))
        line += value.count("\n")
        pos = m.end()
    tokens.append(Token("eof", "", line))
    return tokens


class Node:
    def __init__(self, **kw):
        self.__dict__.update(kw)


class TypeSpec:
    """An unresolved type as written: name plus arguments and nullability."""

    def __init__(self, name, args=(), nullable=False, fixed_size=None, line=0):
        self.name, self.args, self.nullable = name, list(args), nullable
        self.fixed_size, self.line = fixed_size, line

    def __repr__(self):
        inner = f"<{', '.join(map(repr, self.args))}>" if self.args else ""
        return f"{self.name}{inner}{'?' if self.nullable else ''}"


class Parser:
    def __init__(self, path, text):
        self.path = path
        self.tokens = tokenize(path, text)
        self.i = 0

    # -- token helpers --------------------------------------------------
    def peek(self, offset=0):
        return self.tokens[self.i + offset]

    def next(self):
        t = self.tokens[self.i]
        self.i += 1
        return t

    def error(self, message, token=None):
        token = token or self.peek()
        raise ParseError(self.path, token.line, message)

    def accept(self, text):
        if self.peek().text == text and self.peek().kind in ("punct", "name"):
            return self.next()
        return None

    def expect(self, text):
        t = self.accept(text)
        if not t:
            self.error(f"expected {text!r}, found {self.peek().text!r}")
        return t

    def expect_name(self):
        t = self.next()
        if t.kind != "name":
            self.error(f"expected a name, found {t.text!r}", t)
        return t.text

    # -- grammar -----------------------------------------------------------
    def parse(self):
        module = Node(name=None, imports=[], definitions=[], attributes={})
        attrs = self.parse_attributes()
        if self.accept("module"):
            module.name = self.expect_name()
            module.attributes = attrs
            self.expect(";")
            attrs = None
        while self.peek().kind != "eof":
            if attrs is None:
                attrs = self.parse_attributes()
            if self.accept("import"):
                t = self.next()
                if t.kind != "string":
                    self.error("import needs a quoted path", t)
                module.imports.append(t.text[1:-1])
                self.expect(";")
            else:
                module.definitions.append(self.parse_definition(attrs))
            attrs = None
        if module.name is None:
            self.error("missing module statement")
        return module

    def parse_attributes(self):
        attrs = {}
        if not self.accept("["):
            return attrs
        while not self.accept("]"):
            key = self.expect_name()
            value = True
            if self.accept("="):
                t = self.next()
                if t.kind == "string":
                    value = t.text[1:-1]
                elif t.kind == "number":
                    value = int(t.text, 0)
                else:
                    value = t.text
            attrs[key] = value
            if not self.accept(","):
                self.expect("]")
                break
        return attrs

    def parse_definition(self, attrs):
        t = self.peek()
        if self.accept("struct"):
            return self.parse_struct(attrs, t.line)
        if self.accept("union"):
            return self.parse_union(attrs, t.line)
        if self.accept("enum"):
            return self.parse_enum(attrs, t.line)
        if self.accept("interface"):
            return self.parse_interface(attrs, t.line)
        if self.accept("const"):
            return self.parse_const(attrs, t.line)
        self.error(f"unexpected {t.text!r}")

    def parse_type(self):
        line = self.peek().line
        name = self.expect_name()
        args, fixed = [], None
        if name in ("array", "map", "pending_remote", "pending_receiver",
                    "pending_associated_remote", "pending_associated_receiver",
                    "handle"):
            if self.accept("<"):
                if name == "handle":
                    args.append(TypeSpec(self.expect_name(), line=line))
                else:
                    args.append(self.parse_type())
                    if name == "map":
                        self.expect(",")
                        args.append(self.parse_type())
                    elif name == "array" and self.accept(","):
                        t = self.next()
                        if t.kind != "number":
                            self.error("fixed array size must be a number", t)
                        fixed = int(t.text, 0)
                self.expect(">")
            elif name != "handle":
                self.error(f"{name} needs a type argument")
        nullable = bool(self.accept("?"))
        return TypeSpec(name, args, nullable, fixed, line)

    def parse_ordinal(self):
        if self.accept("@"):
            t = self.next()
            if t.kind != "number":
                self.error("ordinal must be a number", t)
            return int(t.text, 0)
        return None

    def parse_value(self):
        t = self.next()
        if t.kind == "string":
            return Node(kind="string", text=t.text, line=t.line)
        if t.kind == "number":
            return Node(kind="number", text=t.text, line=t.line)
        if t.kind == "name":
            if t.text in ("true", "false"):
                return Node(kind="bool", value=t.text == "true", line=t.line)
            if t.text == "default":
                return Node(kind="default", line=t.line)
            return Node(kind="name", name=t.text, line=t.line)
        self.error(f"unexpected value {t.text!r}", t)

    def parse_struct(self, attrs, line):
        name = self.expect_name()
        node = Node(what="struct", name=name, attributes=attrs, fields=[],
                    enums=[], constants=[], line=line, native_only=False)
        if self.accept(";"):
            node.native_only = True
            return node
        self.expect("{")
        while not self.accept("}"):
            member_attrs = self.parse_attributes()
            t = self.peek()
            if self.accept("enum"):
                node.enums.append(self.parse_enum(member_attrs, t.line))
                continue
            if self.accept("const"):
                node.constants.append(self.parse_const(member_attrs, t.line))
                continue
            type_spec = self.parse_type()
            field_name = self.expect_name()
            ordinal = self.parse_ordinal()
            default = self.parse_value() if self.accept("=") else None
            self.expect(";")
            node.fields.append(Node(name=field_name, type=type_spec, ordinal=ordinal,
                                    default=default, attributes=member_attrs,
                                    line=t.line))
        self.expect(";")
        return node

    def parse_union(self, attrs, line):
        name = self.expect_name()
        node = Node(what="union", name=name, attributes=attrs, fields=[], line=line)
        self.expect("{")
        while not self.accept("}"):
            member_attrs = self.parse_attributes()
            t = self.peek()
            type_spec = self.parse_type()
            field_name = self.expect_name()
            ordinal = self.parse_ordinal()
            self.expect(";")
            node.fields.append(Node(name=field_name, type=type_spec, ordinal=ordinal,
                                    attributes=member_attrs, line=t.line))
        self.expect(";")
        return node

    def parse_enum(self, attrs, line):
        name = self.expect_name()
        node = Node(what="enum", name=name, attributes=attrs, values=[], line=line)
        if self.accept(";"):
            node.native_only = True
            return node
        self.expect("{")
        while not self.accept("}"):
            value_attrs = self.parse_attributes()
            t = self.peek()
            value_name = self.expect_name()
            value = self.parse_value() if self.accept("=") else None
            node.values.append(Node(name=value_name, value=value,
                                    attributes=value_attrs, line=t.line))
            if not self.accept(","):
                self.expect("}")
                break
        self.expect(";")
        return node

    def parse_params(self):
        params = []
        self.expect("(")
        if self.accept(")"):
            return params
        while True:
            attrs = self.parse_attributes()
            t = self.peek()
            type_spec = self.parse_type()
            name = self.expect_name()
            ordinal = self.parse_ordinal()
            params.append(Node(name=name, type=type_spec, ordinal=ordinal,
                               attributes=attrs, default=None, line=t.line))
            if self.accept(")"):
                return params
            self.expect(",")

    def parse_interface(self, attrs, line):
        name = self.expect_name()
        node = Node(what="interface", name=name, attributes=attrs, methods=[],
                    enums=[], constants=[], line=line)
        self.expect("{")
        while not self.accept("}"):
            member_attrs = self.parse_attributes()
            t = self.peek()
            if self.accept("enum"):
                node.enums.append(self.parse_enum(member_attrs, t.line))
                continue
            if self.accept("const"):
                node.constants.append(self.parse_const(member_attrs, t.line))
                continue
            method_name = self.expect_name()
            ordinal = self.parse_ordinal()
            params = self.parse_params()
            response = self.parse_params() if self.accept("=>") else None
            self.expect(";")
            node.methods.append(Node(name=method_name, ordinal=ordinal, params=params,
                                     response=response, attributes=member_attrs,
                                     line=t.line))
        self.expect(";")
        return node

    def parse_const(self, attrs, line):
        type_spec = self.parse_type()
        name = self.expect_name()
        self.expect("=")
        value = self.parse_value()
        self.expect(";")
        return Node(what="const", name=name, type=type_spec, value=value,
                    attributes=attrs, line=line)


def parse_file(path, display_path=None):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    return Parser(display_path or path, text).parse()
