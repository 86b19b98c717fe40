#!/usr/bin/env python3
"""Generates the DOM's script bindings from Web IDL declarations.

Reads a small subset of Web IDL (interfaces with single inheritance,
constants, attributes and operations, extended attributes) and writes a C++
include of property tables, one per interface, and the interface table the
DOM world builds its prototypes and interface objects from.

Members:
  [Reflect] / [Reflect=name]  a content attribute reflected as the IDL type
                              says (DOMString, USVString, boolean, long);
                              the generated getter and setter convert their
                              values as Web IDL does
  attribute EventHandler onX  an event handler attribute (the handler the
                              dispatch of X events calls before the
                              listeners)
  [Get=fn] / [Set=fn]         an attribute whose getter (and setter) is a
                              hand-written native of the world
  [Native=fn]                 an operation that is a hand-written native
  [Get=fn, SetImpl=fn]        a hand-written getter with a generated setter
                              (the value converted, then fn(cx, args, self,
                              value))
  [Impl=fn]                   a member whose glue is generated: `this` is
                              checked with the interface's [This] function,
                              the arguments are counted and converted as
                              Web IDL says (a TypeError names the argument),
                              then fn(cx, args, self, converted...) runs and
                              sets the result; an attribute's setter is
                              Set<fn>(cx, args, self, value)
  constructor(...)            with [Impl=fn]: `new I(...)` converts its
                              arguments and calls fn(cx, args, converted...);
                              calling I without new is a TypeError
  [CSSProperties=("a-b", ..)] (on an interface) the CSS property attributes:
                              each under its CSS name and its camelCase
                              name, through CssPropertyGetter<name> and a
                              [LegacyNullToEmptyString] setter
Interfaces (and "interface mixin M {...};" with "I includes M;"):
  [Tags=(a, b)]               the HTML elements whose wrappers take the
                              interface's prototype
  [Global]                    the window: its attributes and operations are
                              defined on the global object itself
                              (k<Name>Properties, k<Name>Methods), with no
                              interface object or prototype
  [This=fn]                   Self* fn(JSContext*, const JS::CallArgs&): the
                              object `this` is, or nullptr with a TypeError
                              thrown; needed by [Impl] members
  [LegacyNoInterfaceObject]   no interface object on the global
Dictionaries ("dictionary D : P { type member = default; };") become C++
structs with a converter; members are read in lexicographic order, as Web
IDL orders them. Argument types: DOMString (and USVString, CSSOMString),
boolean, the integer types ([EnforceRange], [Clamp]), double, float (and
unrestricted), any, object, sequence<DOMString>, the callback types declared
with "callback", the node interfaces (Node, Element), Event, dictionaries;
T? for nullable and "T... name" for a variadic last argument.

Usage: generate_dom_bindings.py OUTPUT DICTIONARIES_HEADER INPUT.idl...
"""

import re
import sys

TOKEN = re.compile(r'\s*(?:(//[^\n]*|/\*.*?\*/)|("[^"]*")|([A-Za-z_][A-Za-z0-9_]*|-?[0-9]+)|(.))',
                   re.S)


class ParseError(Exception):
    pass


def tokenize(text):
    tokens = []
    position = 0
    text = text.rstrip()
    while position < len(text):
        match = TOKEN.match(text, position)
        if not match:
            raise ParseError('cannot read at offset %d' % position)
        position = match.end()
        if match.group(1):
            continue
        tokens.append(match.group(2) or match.group(3) or match.group(4))
    return tokens


class Parser:
    def __init__(self, tokens, source):
        self.tokens = tokens
        self.index = 0
        self.source = source

    def peek(self):
        return self.tokens[self.index] if self.index < len(self.tokens) else None

    def take(self, expected=None):
        token = self.peek()
        if token is None or (expected is not None and token != expected):
            raise ParseError('%s: expected %r, found %r' % (self.source, expected, token))
        self.index += 1
        return token

    def extended_attributes(self):
        attributes = {}
        if self.peek() != '[':
            return attributes
        self.take('[')
        while True:
            name = self.take()
            value = True
            if self.peek() == '=':
                self.take('=')
                if self.peek() == '(':
                    self.take('(')
                    value = []
                    while self.peek() != ')':
                        value.append(self.take())
                        if self.peek() == ',':
                            self.take(',')
                    self.take(')')
                else:
                    value = self.take().strip('"')
            attributes[name] = value
            if self.peek() == ',':
                self.take(',')
                continue
            self.take(']')
            return attributes

    def type(self):
        words = [self.take()]
        while words[-1] in ('unsigned', 'unrestricted', 'long') and self.peek() in (
                'long', 'short', 'double', 'float'):
            words.append(self.take())
        name = ' '.join(words)
        if self.peek() == '<':
            # sequence<T>, Promise<T>, record<K, V>
            depth = 0
            while True:
                token = self.take()
                name += token
                depth += {'<': 1, '>': -1}.get(token, 0)
                if depth == 0:
                    break
        nullable = False
        if self.peek() == '?':
            self.take('?')
            nullable = True
        return name, nullable

    def default_value(self):
        # A literal, or {} / [] (an empty dictionary or sequence).
        token = self.take()
        if token in ('{', '['):
            self.take({'{': '}', '[': ']'}[token])
            return token + {'{': '}', '[': ']'}[token]
        return token

    def interfaces(self):
        result = []
        mixins = {}
        self.dictionaries = []
        self.callbacks = set()
        while self.peek() is not None:
            attributes = self.extended_attributes()
            if self.peek() == 'callback':
                self.take('callback')
                if self.peek() == 'interface':
                    self.take('interface')
                self.callbacks.add(self.take())
                while self.take() != ';':
                    pass
                continue
            if self.peek() == 'dictionary':
                self.dictionaries.append(self.dictionary())
                continue
            if self.peek() != 'interface':
                # "A includes B;": the mixin's members join the interface.
                target = self.take()
                self.take('includes')
                mixin = self.take()
                self.take(';')
                found = [i for i in result if i['name'] == target]
                if not found or mixin not in mixins:
                    raise ParseError('%s: %s includes %s: both must be declared before' %
                                     (self.source, target, mixin))
                found[0]['members'].extend(dict(m) for m in mixins[mixin])
                continue
            self.take('interface')
            is_mixin = self.peek() == 'mixin'
            if is_mixin:
                self.take('mixin')
            name, parent = self.name_and_parent()
            members = []
            while self.peek() != '}':
                members.append(self.member())
            self.take('}')
            self.take(';')
            if is_mixin:
                mixins[name] = members
                continue
            result.append({'name': name, 'parent': parent, 'attributes': attributes,
                           'members': members})
        return result

    def name_and_parent(self):
        # "Name : Parent {" (the parent optional), up to the opening brace.
        name = self.take()
        parent = None
        if self.peek() == ':':
            self.take(':')
            parent = self.take()
        self.take('{')
        return name, parent

    def dictionary(self):
        self.take('dictionary')
        name, parent = self.name_and_parent()
        members = []
        while self.peek() != '}':
            attributes = self.extended_attributes()
            required = False
            if self.peek() == 'required':
                self.take('required')
                required = True
            member_type = self.type()
            member_name = self.take()
            default = None
            if self.peek() == '=':
                self.take('=')
                default = self.default_value()
            self.take(';')
            members.append({'name': member_name, 'type': member_type, 'default': default,
                            'required': required, 'attributes': attributes})
        self.take('}')
        self.take(';')
        return {'name': name, 'parent': parent, 'members': members}

    def arguments(self):
        self.take('(')
        arguments = []
        while self.peek() != ')':
            attributes = self.extended_attributes()
            optional = False
            if self.peek() == 'optional':
                self.take('optional')
                optional = True
                attributes.update(self.extended_attributes())
            argument_type = self.type()
            variadic = False
            if self.peek() == '.':
                for _ in range(3):
                    self.take('.')
                variadic = True
            argument_name = self.take()
            default = None
            if self.peek() == '=':
                self.take('=')
                default = self.default_value()
            arguments.append({'name': argument_name, 'type': argument_type,
                              'optional': optional, 'variadic': variadic,
                              'default': default, 'attributes': attributes})
            if self.peek() == ',':
                self.take(',')
        self.take(')')
        return arguments

    def member(self):
        attributes = self.extended_attributes()
        if self.peek() == 'const':
            self.take('const')
            type_name, _ = self.type()
            name = self.take()
            self.take('=')
            value = self.take()
            self.take(';')
            return {'kind': 'const', 'name': name, 'type': type_name, 'value': int(value)}
        if self.peek() == 'constructor':
            self.take('constructor')
            arguments = self.arguments()
            self.take(';')
            return {'kind': 'constructor', 'name': 'constructor', 'arguments': arguments,
                    'attributes': attributes}
        readonly = False
        if self.peek() == 'readonly':
            self.take('readonly')
            readonly = True
        if self.peek() == 'attribute':
            self.take('attribute')
            type_name, nullable = self.type()
            name = self.take()
            self.take(';')
            return {'kind': 'attribute', 'name': name, 'type': type_name, 'nullable': nullable,
                    'readonly': readonly, 'attributes': attributes}
        return_type = self.type()
        name = self.take()
        arguments = self.arguments()
        self.take(';')
        return {'kind': 'operation', 'name': name, 'return': return_type,
                'arguments': arguments, 'attributes': attributes}


REFLECTED_TYPES = {
    'DOMString': 'ReflectedString',
    'USVString': 'ReflectedString',
    'boolean': 'ReflectedBoolean',
    'long': 'ReflectedLong',
}


def check(interfaces, source):
    names = set()
    for interface in interfaces:
        if interface['name'] in names:
            raise ParseError('%s: %s declared twice' % (source, interface['name']))
        if interface['parent'] and interface['parent'] not in names:
            raise ParseError('%s: %s inherits from %s, which is not declared before it' %
                             (source, interface['name'], interface['parent']))
        names.add(interface['name'])
        members = set()
        needs_this = 'CSSProperties' in interface['attributes']
        for member in interface['members']:
            if member['name'] in members:
                raise ParseError('%s: %s.%s declared twice' %
                                 (source, interface['name'], member['name']))
            members.add(member['name'])
            attributes = member.get('attributes', {})
            where = '%s: %s.%s' % (source, interface['name'], member['name'])
            if 'Impl' in attributes and member['kind'] != 'constructor':
                needs_this = True
            if member['kind'] == 'attribute':
                if 'Reflect' in attributes:
                    if member['type'] not in REFLECTED_TYPES:
                        raise ParseError('%s: %s is not reflected' % (where, member['type']))
                elif member['type'] == 'EventHandler':
                    if not member['name'].startswith('on'):
                        raise ParseError('%s: an event handler is named on<type>' % where)
                elif 'Impl' in attributes:
                    pass
                elif 'SetImpl' in attributes:
                    needs_this = True
                elif 'Get' not in attributes:
                    raise ParseError('%s has neither [Reflect], [Impl] nor [Get]' % where)
                elif not member['readonly'] and 'Set' not in attributes:
                    raise ParseError('%s is writable but has no [Set]' % where)
            if member['kind'] in ('operation', 'constructor'):
                if 'Native' not in attributes and 'Impl' not in attributes:
                    raise ParseError('%s() has neither [Native] nor [Impl]' % where)
                for index, argument in enumerate(member['arguments']):
                    if argument['variadic'] and index != len(member['arguments']) - 1:
                        raise ParseError('%s(): only the last argument is variadic' % where)
        if needs_this and 'This' not in interface['attributes']:
            raise ParseError('%s: %s has generated members but no [This]' %
                             (source, interface['name']))


def required_arguments(operation):
    count = 0
    for argument in operation['arguments']:
        if argument['optional'] or argument['variadic']:
            break
        count += 1
    return count


# --- Argument conversions ----------------------------------------------------

INTEGER_TYPES = {
    'byte': 'int8_t', 'octet': 'uint8_t', 'short': 'int16_t', 'unsigned short': 'uint16_t',
    'long': 'int32_t', 'unsigned long': 'uint32_t', 'long long': 'int64_t',
    'unsigned long long': 'uint64_t',
}
STRING_TYPES = ('DOMString', 'USVString', 'CSSOMString', 'ByteString')
# Interface types whose values are node wrappers, and the C++ pointer each
# converts to.
NODE_TYPES = {'Node': ('dom::Node', None), 'Element': ('dom::Element', 'IsElement')}
# Callback interfaces: any object is one (a function, or an object with the
# operation, which the caller looks up when it calls).
CALLBACK_INTERFACES = ('EventListener',)


class Types:
    def __init__(self, dictionaries, callbacks):
        self.dictionaries = {d['name']: d for d in dictionaries}
        self.callbacks = callbacks

    def kind(self, type_name):
        if type_name in STRING_TYPES:
            return 'string'
        if type_name == 'boolean':
            return 'boolean'
        if type_name in INTEGER_TYPES:
            return 'integer'
        if type_name in ('double', 'unrestricted double', 'float', 'unrestricted float'):
            return 'number'
        if type_name in NODE_TYPES:
            return 'node'
        if type_name == 'sequence<DOMString>':
            return 'strings'
        if type_name == 'any':
            return 'any'
        if type_name == 'object' or type_name in CALLBACK_INTERFACES:
            return 'object'
        if type_name in self.callbacks:
            return 'callback'
        if type_name == 'Event':
            return 'event'
        if type_name in self.dictionaries:
            return 'dictionary'
        raise ParseError('no conversion to %s' % type_name)

    def plain_type(self, type_name, nullable):
        """The C++ type of a converted value kept without rooting."""
        kind = self.kind(type_name)
        if kind == 'string':
            return 'std::optional<std::string>' if nullable else 'std::string'
        if kind == 'boolean':
            return 'bool'
        if kind == 'integer':
            return INTEGER_TYPES[type_name]
        if kind == 'number':
            return 'float' if 'float' in type_name else 'double'
        if kind == 'node':
            return NODE_TYPES[type_name][0] + '*'
        if kind == 'strings':
            return 'std::vector<std::string>'
        return None

    def convert_into(self, type_name, nullable, attributes, value, target, what):
        """Lines converting the HandleValue `value` into `target` (a plain
        lvalue, or a rooted one for the rooted kinds); `what` is a C++
        expression naming the value in messages."""
        kind = self.kind(type_name)
        lines = []
        if nullable and kind in ('string', 'node', 'object', 'callback', 'event'):
            lines.append('if (%s.isNullOrUndefined()) {' % value)
            lines.append('  %s = %s;' % (target, 'std::nullopt' if kind == 'string' else 'nullptr'))
            lines.append('} else {')
            inner = self.convert_into(type_name, False, attributes, value, target, what)
            lines.extend('  ' + line for line in inner)
            lines.append('}')
            return lines
        if kind == 'string':
            if 'LegacyNullToEmptyString' in attributes:
                lines.append('if (%s.isNull()) {' % value)
                lines.append('  %s = std::string();' % target)
                lines.append('} else {')
                inner = self.convert_into(type_name, False, {}, value, target, what)
                lines.extend('  ' + line for line in inner)
                lines.append('}')
                return lines
            lines.append('{')
            lines.append('  std::optional<std::string> converted = idl::ToDomString(cx, %s);' % value)
            lines.append('  if (!converted) {')
            lines.append('    return false;')
            lines.append('  }')
            lines.append('  %s = std::move(*converted);' % target)
            lines.append('}')
        elif kind == 'boolean':
            lines.append('%s = JS::ToBoolean(%s);' % (target, value))
        elif kind == 'integer':
            conversion = ('kEnforceRange' if 'EnforceRange' in attributes else
                          'kClamp' if 'Clamp' in attributes else 'kWrap')
            lines.append('{')
            lines.append('  std::optional<%s> converted = idl::ToInteger<%s>(cx, %s, '
                         'idl::IntegerConversion::%s, %s);' %
                         (INTEGER_TYPES[type_name], INTEGER_TYPES[type_name], value, conversion,
                          what))
            lines.append('  if (!converted) {')
            lines.append('    return false;')
            lines.append('  }')
            lines.append('  %s = *converted;' % target)
            lines.append('}')
        elif kind == 'number':
            function = {'double': 'ToDouble(cx, %s, %s)',
                        'unrestricted double': 'ToUnrestrictedDouble(cx, %s)',
                        'float': 'ToFloat(cx, %s, %s)',
                        'unrestricted float': 'ToUnrestrictedFloat(cx, %s)'}[type_name]
            call = function % ((value, what) if '%s, %s' in function else (value,))
            lines.append('{')
            lines.append('  auto converted = idl::%s;' % call)
            lines.append('  if (!converted) {')
            lines.append('    return false;')
            lines.append('  }')
            lines.append('  %s = *converted;' % target)
            lines.append('}')
        elif kind == 'node':
            cpp, predicate = NODE_TYPES[type_name]
            lines.append('{')
            lines.append('  dom::Node* node = %s.isObject() ? DomWorld::UnwrapNode(&%s.toObject()) '
                         ': nullptr;' % (value, value))
            condition = '!node' + (' || !node->%s()' % predicate if predicate else '')
            lines.append('  if (%s) {' % condition)
            lines.append('    return idl::ThrowTypeError(cx, std::string(%s) + " is not of type '
                         '\'%s\'.");' % (what, type_name))
            lines.append('  }')
            lines.append('  %s = %s;' % (target, 'node->AsElement()' if predicate else 'node'))
            lines.append('}')
        elif kind == 'strings':
            lines.append('if (!idl::ToDomStringSequence(cx, %s, %s, &%s)) {' % (value, what, target))
            lines.append('  return false;')
            lines.append('}')
        elif kind == 'any':
            lines.append('%s.set(%s);' % (target, value))
        elif kind in ('object', 'callback', 'event'):
            test = {'object': '!%s.isObject()' % value,
                    'callback': '!%s.isObject() || !JS::IsCallable(&%s.toObject())' % (value, value),
                    'event': '!%s.isObject() || !EventStateOf(&%s.toObject())' % (value, value)}[kind]
            lines.append('if (%s) {' % test)
            lines.append('  return idl::ThrowTypeError(cx, std::string(%s) + " is not of type '
                         '\'%s\'.");' % (what, type_name))
            lines.append('}')
            lines.append('%s = &%s.toObject();' % (target, value))
        elif kind == 'dictionary':
            lines.append('if (!Convert%s(cx, %s, %s, &%s)) {' % (type_name, value, what, target))
            lines.append('  return false;')
            lines.append('}')
        return lines

    def declare(self, type_name, nullable, var, default, optional):
        """The declaration of `var` for an argument or member, and whether it
        is rooted (converted whatever the value, missing or not)."""
        kind = self.kind(type_name)
        if kind == 'any':
            initial = 'JS::NullValue()' if default == 'null' else 'JS::UndefinedValue()'
            return 'JS::RootedValue %s(cx, %s);' % (var, initial), True
        if kind in ('object', 'callback', 'event'):
            return 'JS::RootedObject %s(cx);' % var, True
        if kind == 'dictionary':
            return '%s %s(cx);' % (type_name, var), True
        cpp = self.plain_type(type_name, nullable)
        if optional and default is None:
            return 'std::optional<%s> %s;' % (cpp, var), False
        return '%s %s = %s;' % (cpp, var, self.literal(type_name, nullable, default)), False

    def literal(self, type_name, nullable, default):
        kind = self.kind(type_name)
        if default is None:
            return {'string': '{}', 'boolean': 'false', 'integer': '0', 'number': '0',
                    'node': 'nullptr', 'strings': '{}'}[kind]
        if default == 'null':
            return 'std::nullopt' if kind == 'string' else 'nullptr'
        if default.startswith('"'):
            return 'std::string(%s)' % default
        if default == '[]':
            return '{}'
        return default


def argument_lines(types, member, first_index, what_prefix):
    """The conversions of an operation's or constructor's arguments, and the
    expressions passed on."""
    lines = []
    passed = []
    for offset, argument in enumerate(member['arguments']):
        index = first_index + offset
        var = 'arg_' + argument['name']
        what = '"%s: parameter %d"' % (what_prefix, offset + 1)
        type_name, nullable = argument['type']
        attributes = argument['attributes']
        if argument['variadic']:
            kind = types.kind(type_name)
            if kind == 'any':
                lines.append('JS::RootedValueVector %s(cx);' % var)
                lines.append('for (unsigned i = %d; i < args.length(); ++i) {' % index)
                lines.append('  if (!%s.append(args[i])) {' % var)
                lines.append('    return false;')
                lines.append('  }')
                lines.append('}')
            else:
                cpp = types.plain_type(type_name, nullable)
                if cpp is None:
                    raise ParseError('%s: a variadic %s' % (what_prefix, type_name))
                lines.append('std::vector<%s> %s;' % (cpp, var))
                lines.append('for (unsigned i = %d; i < args.length(); ++i) {' % index)
                lines.append('  %s item{};' % cpp)
                item_what = ('(std::string("%s: parameter ") + std::to_string(i + 1))' %
                             what_prefix)
                for line in types.convert_into(type_name, nullable, attributes, 'args[i]',
                                               'item', item_what):
                    lines.append('  ' + line)
                lines.append('  %s.push_back(std::move(item));' % var)
                lines.append('}')
            passed.append(var)
            continue
        declaration, rooted = types.declare(type_name, nullable, var, argument['default'],
                                            argument['optional'])
        lines.append(declaration)
        value = 'args.get(%d)' % index
        if rooted and types.kind(type_name) in ('any', 'dictionary'):
            lines.extend(types.convert_into(type_name, nullable, attributes, value, var, what))
        elif argument['optional']:
            lines.append('if (!%s.isUndefined()) {' % value)
            if argument['default'] is None and not rooted:
                cpp = types.plain_type(type_name, nullable)
                lines.append('  %s converted_value{};' % cpp)
                for line in types.convert_into(type_name, nullable, attributes, value,
                                               'converted_value', what):
                    lines.append('  ' + line)
                lines.append('  %s = std::move(converted_value);' % var)
            else:
                for line in types.convert_into(type_name, nullable, attributes, value, var,
                                               what):
                    lines.append('  ' + line)
            lines.append('}')
        else:
            lines.extend(types.convert_into(type_name, nullable, attributes, value, var, what))
        passed.append(var)
    return lines, passed


def count_check(member, what_prefix):
    required = required_arguments(member)
    if required == 0:
        return []
    return ['if (args.length() < %d) {' % required,
            '  return idl::ThrowNotEnoughArguments(cx, "%s", %d, args.length());' %
            (what_prefix, required),
            '}']


def glue_name(interface, member, role):
    return 'Generated_%s_%s_%s' % (interface['name'], role, member['name'])


def emit_glue(types, interface, out):
    """The natives of an interface's [Impl] members and constructor."""
    name = interface['name']
    this = interface['attributes'].get('This')
    global_ = 'Global' in interface['attributes']
    label = 'Window' if global_ else name
    for member in interface['members']:
        attributes = member.get('attributes', {})
        if 'SetImpl' in attributes:
            emit_setter(types, interface, member, label, this, attributes['SetImpl'], out)
        if 'Impl' not in attributes:
            continue
        impl = attributes['Impl']
        body = []
        if member['kind'] == 'constructor':
            prefix = "Failed to construct '%s'" % name
            body.append('if (!args.isConstructing()) {')
            body.append('  return idl::ThrowTypeError(cx, "%s: Please use the \'new\' operator, '
                        'this DOM object constructor cannot be called as a function.");' % prefix)
            body.append('}')
            body.extend(count_check(member, prefix))
            lines, passed = argument_lines(types, member, 0, prefix)
            body.extend(lines)
            body.append('return %s(%s);' % (impl, ', '.join(['cx', 'args'] + passed)))
            emit_native(out, glue_name(interface, member, 'new'), body)
            continue
        self_lines = ['auto* self = %s(cx, args);' % this, 'if (!self) {', '  return false;', '}']
        if member['kind'] == 'operation':
            prefix = "Failed to execute '%s' on '%s'" % (member['name'], label)
            body.extend(self_lines)
            body.extend(count_check(member, prefix))
            lines, passed = argument_lines(types, member, 0, prefix)
            body.extend(lines)
            body.append('args.rval().setUndefined();')
            body.append('return %s(%s);' % (impl, ', '.join(['cx', 'args', 'self'] + passed)))
            emit_native(out, glue_name(interface, member, 'call'), body)
            continue
        body.extend(self_lines)
        body.append('return %s(cx, args, self);' % impl)
        emit_native(out, glue_name(interface, member, 'get'), body)
        if not member['readonly']:
            emit_setter(types, interface, member, label, this, 'Set' + impl, out)
    if 'CSSProperties' in interface['attributes']:
        impl = interface['attributes'].get('CSSPropertyImpl', 'CssProperty')
        out.append('template <const char* kName>')
        emit_native(out, 'Generated_%s_CssGetter' % name,
                    ['auto* self = %s(cx, args);' % this, 'if (!self) {', '  return false;', '}',
                     'return %s(cx, args, self, kName);' % impl])
        setter = ['auto* self = %s(cx, args);' % this, 'if (!self) {', '  return false;', '}',
                  'std::string value;']
        setter.extend(types.convert_into('CSSOMString', False, {'LegacyNullToEmptyString': True},
                                         'args.get(0)', 'value',
                                         "\"Failed to set a property on '%s'\"" % name))
        setter.append('args.rval().setUndefined();')
        setter.append('return Set%s(cx, args, self, kName, value);' % impl)
        out.append('template <const char* kName>')
        emit_native(out, 'Generated_%s_CssSetter' % name, setter)


def emit_setter(types, interface, member, label, this, function, out):
    """The setter of an attribute: `this` checked, the value converted."""
    prefix = "Failed to set the '%s' property on '%s'" % (member['name'], label)
    body = ['auto* self = %s(cx, args);' % this, 'if (!self) {', '  return false;', '}']
    declaration, _ = types.declare(member['type'], member['nullable'], 'value', None, False)
    body.append(declaration)
    body.extend(types.convert_into(member['type'], member['nullable'], member['attributes'],
                                   'args.get(0)', 'value', '"%s"' % prefix))
    body.append('args.rval().setUndefined();')
    body.append('return %s(cx, args, self, value);' % function)
    emit_native(out, glue_name(interface, member, 'set'), body)


def emit_native(out, native, body):
    out.append('bool %s(JSContext* cx, unsigned argc, JS::Value* vp) {' % native)
    out.append('  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);')
    out.extend('  ' + line for line in body)
    out.append('}')
    out.append('')


def camel_case(css_name):
    if css_name == 'float':
        return 'cssFloat'
    parts = css_name.split('-')
    return parts[0] + ''.join(part[:1].upper() + part[1:] for part in parts[1:])


def accessor_entries(interface):
    """The JSPropertySpec entries of an interface's attributes."""
    name = interface['name']
    global_ = 'Global' in interface['attributes']
    entries = []
    for member in interface['members']:
        if member['kind'] != 'attribute':
            continue
        attributes = member['attributes']
        if member['type'] == 'EventHandler':
            if global_:
                getter = 'WindowEventHandlerGetter<kHandler_%s>' % member['name']
                setter = 'WindowEventHandlerSetter<kHandler_%s>' % member['name']
            else:
                getter = 'EventHandlerGetter<k%s_%s_Content>' % (name, member['name'])
                setter = 'EventHandlerSetter<k%s_%s_Content>' % (name, member['name'])
        elif 'Reflect' in attributes:
            template = REFLECTED_TYPES[member['type']]
            getter = '%sGetter<k%s_%s_Content>' % (template, name, member['name'])
            setter = '%sSetter<k%s_%s_Content>' % (template, name, member['name'])
        elif 'Impl' in attributes:
            getter = glue_name(interface, member, 'get')
            setter = glue_name(interface, member, 'set')
        elif 'SetImpl' in attributes:
            getter = attributes['Get']
            setter = glue_name(interface, member, 'set')
        else:
            getter = attributes['Get']
            setter = attributes.get('Set')
        if member['readonly']:
            entries.append('    JS_PSG("%s", %s, JSPROP_ENUMERATE),' % (member['name'], getter))
        else:
            entries.append('    JS_PSGS("%s", %s, %s, JSPROP_ENUMERATE),' %
                           (member['name'], getter, setter))
    seen = set(m['name'] for m in interface['members'])
    for css_name in interface['attributes'].get('CSSProperties', []):
        css_name = css_name.strip('"')
        constant = 'kCss_%s' % css_name.replace('-', '_')
        for property_name in (css_name, camel_case(css_name)):
            if property_name in seen:
                continue
            seen.add(property_name)
            entries.append('    JS_PSGS("%s", Generated_%s_CssGetter<%s>, '
                           'Generated_%s_CssSetter<%s>, JSPROP_ENUMERATE),' %
                           (property_name, name, constant, name, constant))
    return entries


def method_entries(interface):
    entries = []
    for member in interface['members']:
        if member['kind'] == 'operation':
            native = (member['attributes']['Native'] if 'Native' in member['attributes'] else
                      glue_name(interface, member, 'call'))
            entries.append('    JS_FN("%s", %s, %d, JSPROP_ENUMERATE),' %
                           (member['name'], native, required_arguments(member)))
    return entries


def emit(interfaces, types):
    out = []
    out.append('// Generated by generate_dom_bindings.py from the DOM\'s IDL files. Do not edit.')
    out.append('// Included by dom_world.cc after its natives.')
    out.append('')
    is_global = lambda interface: 'Global' in interface['attributes']
    globals_ = [interface for interface in interfaces if is_global(interface)]
    interfaces = [interface for interface in interfaces if not is_global(interface)]
    index_of = {interface['name']: i for i, interface in enumerate(interfaces)}
    for interface in globals_:
        name = interface['name']
        for member in interface['members']:
            if member.get('type') == 'EventHandler':
                out.append('constexpr char kHandler_%s[] = "%s";' % (member['name'],
                                                                     member['name'][2:]))
        emit_glue(types, interface, out)
        out.append('const JSPropertySpec k%sProperties[] = {' % name)
        out.extend(accessor_entries(interface))
        out.append('    JS_PS_END};')
        out.append('const JSFunctionSpec k%sMethods[] = {' % name)
        out.extend(method_entries(interface))
        out.append('    JS_FS_END};')
        out.append('')
    for interface in interfaces:
        name = interface['name']
        for member in interface['members']:
            if member['kind'] == 'attribute' and member['type'] == 'EventHandler':
                out.append('constexpr char k%s_%s_Content[] = "%s";' % (name, member['name'],
                                                                        member['name'][2:]))
            elif member['kind'] == 'attribute' and 'Reflect' in member['attributes']:
                content = member['attributes']['Reflect']
                content = member['name'].lower() if content is True else content
                out.append('constexpr char k%s_%s_Content[] = "%s";' % (name, member['name'],
                                                                        content))
        for css_name in interface['attributes'].get('CSSProperties', []):
            css_name = css_name.strip('"')
            out.append('constexpr char kCss_%s[] = "%s";' % (css_name.replace('-', '_'),
                                                             css_name))
        emit_glue(types, interface, out)
        out.append('const JSPropertySpec k%sProperties[] = {' % name)
        out.extend(accessor_entries(interface))
        out.append('    JS_PS_END};')
        out.append('const JSFunctionSpec k%sMethods[] = {' % name)
        out.extend(method_entries(interface))
        out.append('    JS_FS_END};')
        out.append('const InterfaceConstant k%sConstants[] = {' % name)
        for member in interface['members']:
            if member['kind'] == 'const':
                out.append('    {"%s", %d},' % (member['name'], member['value']))
        out.append('    {nullptr, 0}};')
        tags = interface['attributes'].get('Tags', [])
        out.append('const char* const k%sTags[] = {%s};' %
                   (name, ''.join('"%s", ' % tag for tag in tags) + 'nullptr'))
        out.append('')
    out.append('const InterfaceSpec kInterfaces[] = {')
    for interface in interfaces:
        name = interface['name']
        parent = index_of[interface['parent']] if interface['parent'] else -1
        constructors = [m for m in interface['members'] if m['kind'] == 'constructor']
        constructor = (glue_name(interface, constructors[0], 'new')
                       if constructors and 'Impl' in constructors[0]['attributes'] else
                       constructors[0]['attributes']['Native'] if constructors else 'nullptr')
        length = required_arguments(constructors[0]) if constructors else 0
        exposed = 'false' if 'LegacyNoInterfaceObject' in interface['attributes'] else 'true'
        out.append('    {"%s", %d, k%sProperties, k%sMethods, k%sConstants, k%sTags, %s, %d, %s},' %
                   (name, parent, name, name, name, name, constructor, length, exposed))
    out.append('};')
    for interface in interfaces:
        out.append('constexpr int k%sInterface = %d;' % (interface['name'],
                                                          index_of[interface['name']]))
    out.append('')
    return '\n'.join(out)


def dictionary_members(types, dictionary):
    return sorted(dictionary['members'], key=lambda member: member['name'])


def emit_dictionaries(types, dictionaries):
    out = []
    out.append('// Generated by generate_dom_bindings.py from the DOM\'s IDL files. Do not edit.')
    out.append('// The dictionaries the DOM\'s operations take, each with its converter.')
    out.append('#ifndef RENDERER_BINDINGS_DOM_DICTIONARIES_H_')
    out.append('#define RENDERER_BINDINGS_DOM_DICTIONARIES_H_')
    out.append('')
    out.append('#include <jsapi.h>')
    out.append('#include <js/Conversions.h>')
    out.append('')
    out.append('#include <optional>')
    out.append('#include <string>')
    out.append('#include <string_view>')
    out.append('#include <vector>')
    out.append('')
    out.append('#include "renderer/bindings/idl_conversions.h"')
    out.append('')
    out.append('namespace script {')
    out.append('')
    for dictionary in dictionaries:
        name = dictionary['name']
        parent = dictionary['parent']
        out.append('struct %s%s {' % (name, ' : %s' % parent if parent else ''))
        rooted = []
        fields = []
        for member in dictionary['members']:
            type_name, nullable = member['type']
            kind = types.kind(type_name)
            if kind == 'any':
                rooted.append('%s(cx, %s)' % (member['name'], 'JS::NullValue()'
                                               if member['default'] == 'null' else
                                               'JS::UndefinedValue()'))
                fields.append('  JS::Rooted<JS::Value> %s;' % member['name'])
            elif kind in ('object', 'callback', 'event', 'dictionary'):
                raise ParseError('%s.%s: a member of type %s' % (name, member['name'], type_name))
            else:
                cpp = types.plain_type(type_name, nullable)
                if member['default'] is None:
                    fields.append('  std::optional<%s> %s;' % (cpp, member['name']))
                else:
                    fields.append('  %s %s = %s;' % (cpp, member['name'],
                                                     types.literal(type_name, nullable,
                                                                   member['default'])))
        initializers = ([parent + '(cx)'] if parent else []) + rooted
        out.append('  explicit %s(JSContext* cx)%s {%s}' %
                   (name, ' : ' + ', '.join(initializers) if initializers else '',
                    '' if rooted or parent else ' static_cast<void>(cx); '))
        out.extend(fields)
        out.append('};')
        out.append('')
        out.append('// Undefined and null give the defaults; another value that is not an')
        out.append('// object is a TypeError.')
        out.append('[[nodiscard]] inline bool Convert%s(JSContext* cx, JS::HandleValue value, '
                   'std::string_view what, %s* out) {' % (name, name))
        if parent:
            out.append('  if (!Convert%s(cx, value, what, out)) {' % parent)
            out.append('    return false;')
            out.append('  }')
        out.append('  if (value.isNullOrUndefined()) {')
        out.append('    return true;')
        out.append('  }')
        out.append('  if (!value.isObject()) {')
        out.append('    return idl::ThrowTypeError(cx, std::string(what) + " is not of type '
                   '\'%s\'.");' % name)
        out.append('  }')
        out.append('  JS::RootedObject object(cx, &value.toObject());')
        out.append('  JS::RootedValue member(cx);')
        for member in dictionary_members(types, dictionary):
            type_name, nullable = member['type']
            kind = types.kind(type_name)
            field = 'out->' + member['name']
            what = '(std::string(what) + ": member %s")' % member['name']
            out.append('  if (!JS_GetProperty(cx, object, "%s", &member)) {' % member['name'])
            out.append('    return false;')
            out.append('  }')
            if member['required']:
                out.append('  if (member.isUndefined()) {')
                out.append('    return idl::ThrowTypeError(cx, std::string(what) + ": required '
                           'member %s is undefined.");' % member['name'])
                out.append('  }')
            out.append('  if (!member.isUndefined()) {')
            if kind != 'any' and member['default'] is None:
                cpp = types.plain_type(type_name, nullable)
                out.append('    %s converted_member{};' % cpp)
                for line in types.convert_into(type_name, nullable, member['attributes'],
                                               'member', 'converted_member', what):
                    out.append('    ' + line)
                out.append('    %s = std::move(converted_member);' % field)
            else:
                for line in types.convert_into(type_name, nullable, member['attributes'],
                                               'member', field, what):
                    out.append('    ' + line)
            out.append('  }')
        out.append('  return true;')
        out.append('}')
        out.append('')
    out.append('}  // namespace script')
    out.append('')
    out.append('#endif  // RENDERER_BINDINGS_DOM_DICTIONARIES_H_')
    out.append('')
    return '\n'.join(out)


def write_if_changed(path, text):
    try:
        with open(path, encoding='utf-8') as existing:
            if existing.read() == text:
                return
    except OSError:
        pass
    with open(path, 'w', encoding='utf-8') as output:
        output.write(text)


def main(argv):
    if len(argv) < 4:
        sys.stderr.write(__doc__)
        return 2
    interfaces = []
    dictionaries = []
    callbacks = set()
    try:
        for path in argv[3:]:
            with open(path, encoding='utf-8') as source:
                parser = Parser(tokenize(source.read()), path)
                interfaces.extend(parser.interfaces())
                dictionaries.extend(parser.dictionaries)
                callbacks |= parser.callbacks
        check(interfaces, ' '.join(argv[3:]))
        types = Types(dictionaries, callbacks)
        text = emit(interfaces, types)
        header = emit_dictionaries(types, dictionaries)
    except ParseError as error:
        sys.stderr.write('generate_dom_bindings: %s\n' % error)
        return 1
    write_if_changed(argv[1], text)
    write_if_changed(argv[2], header)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
