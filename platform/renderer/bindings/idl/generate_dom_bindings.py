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
Interfaces (and "interface mixin M {...};" with "I includes M;"):
  [Tags=(a, b)]               the HTML elements whose wrappers take the
                              interface's prototype
  [Global]                    the window: its attributes are defined on the
                              global object itself (k<Name>Properties), with
                              no interface object or prototype; only event
                              handlers and [Get]/[Set] attributes

Usage: generate_dom_bindings.py OUTPUT INPUT.idl...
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

    def interfaces(self):
        result = []
        mixins = {}
        while self.peek() is not None:
            attributes = self.extended_attributes()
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
            name = self.take()
            parent = None
            if self.peek() == ':':
                self.take(':')
                parent = self.take()
            self.take('{')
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
        self.take('(')
        arguments = []
        while self.peek() != ')':
            self.extended_attributes()
            optional = False
            if self.peek() == 'optional':
                self.take('optional')
                optional = True
            argument_type = self.type()
            argument_name = self.take()
            if self.peek() == '=':
                self.take('=')
                self.take()
            arguments.append({'name': argument_name, 'type': argument_type,
                              'optional': optional})
            if self.peek() == ',':
                self.take(',')
        self.take(')')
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
        for member in interface['members']:
            if member['name'] in members:
                raise ParseError('%s: %s.%s declared twice' %
                                 (source, interface['name'], member['name']))
            members.add(member['name'])
            attributes = member.get('attributes', {})
            if member['kind'] == 'attribute':
                if 'Reflect' in attributes:
                    if member['type'] not in REFLECTED_TYPES:
                        raise ParseError('%s: %s.%s: %s is not reflected' %
                                         (source, interface['name'], member['name'],
                                          member['type']))
                elif member['type'] == 'EventHandler':
                    if not member['name'].startswith('on'):
                        raise ParseError('%s: %s.%s: an event handler is named on<type>' %
                                         (source, interface['name'], member['name']))
                elif 'Get' not in attributes:
                    raise ParseError('%s: %s.%s has neither [Reflect] nor [Get]' %
                                     (source, interface['name'], member['name']))
                elif not member['readonly'] and 'Set' not in attributes:
                    raise ParseError('%s: %s.%s is writable but has no [Set]' %
                                     (source, interface['name'], member['name']))
            if member['kind'] == 'operation' and 'Native' not in attributes:
                raise ParseError('%s: %s.%s() has no [Native]' %
                                 (source, interface['name'], member['name']))


def required_arguments(operation):
    count = 0
    for argument in operation['arguments']:
        if argument['optional']:
            break
        count += 1
    return count


def emit(interfaces):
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
        out.append('const JSPropertySpec k%sProperties[] = {' % name)
        for member in interface['members']:
            if member['kind'] != 'attribute':
                raise ParseError('%s.%s: a global has attributes only' % (name, member['name']))
            if member['type'] == 'EventHandler':
                out.append('    JS_PSGS("%s", WindowEventHandlerGetter<kHandler_%s>, '
                           'WindowEventHandlerSetter<kHandler_%s>, JSPROP_ENUMERATE),' %
                           (member['name'], member['name'], member['name']))
            elif member['readonly']:
                out.append('    JS_PSG("%s", %s, JSPROP_ENUMERATE),' %
                           (member['name'], member['attributes']['Get']))
            else:
                out.append('    JS_PSGS("%s", %s, %s, JSPROP_ENUMERATE),' %
                           (member['name'], member['attributes']['Get'],
                            member['attributes']['Set']))
        out.append('    JS_PS_END};')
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
        out.append('const JSPropertySpec k%sProperties[] = {' % name)
        for member in interface['members']:
            if member['kind'] != 'attribute':
                continue
            attributes = member['attributes']
            if member['type'] == 'EventHandler':
                getter = 'EventHandlerGetter<k%s_%s_Content>' % (name, member['name'])
                setter = 'EventHandlerSetter<k%s_%s_Content>' % (name, member['name'])
            elif 'Reflect' in attributes:
                template = REFLECTED_TYPES[member['type']]
                getter = '%sGetter<k%s_%s_Content>' % (template, name, member['name'])
                setter = '%sSetter<k%s_%s_Content>' % (template, name, member['name'])
            else:
                getter = attributes['Get']
                setter = attributes.get('Set')
            if member['readonly']:
                out.append('    JS_PSG("%s", %s, JSPROP_ENUMERATE),' % (member['name'], getter))
            else:
                out.append('    JS_PSGS("%s", %s, %s, JSPROP_ENUMERATE),' %
                           (member['name'], getter, setter))
        out.append('    JS_PS_END};')
        out.append('const JSFunctionSpec k%sMethods[] = {' % name)
        for member in interface['members']:
            if member['kind'] == 'operation':
                out.append('    JS_FN("%s", %s, %d, JSPROP_ENUMERATE),' %
                           (member['name'], member['attributes']['Native'],
                            required_arguments(member)))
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
        out.append('    {"%s", %d, k%sProperties, k%sMethods, k%sConstants, k%sTags},' %
                   (name, parent, name, name, name, name))
    out.append('};')
    for interface in interfaces:
        out.append('constexpr int k%sInterface = %d;' % (interface['name'],
                                                          index_of[interface['name']]))
    out.append('')
    return '\n'.join(out)


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    interfaces = []
    try:
        for path in argv[2:]:
            with open(path, encoding='utf-8') as source:
                interfaces.extend(Parser(tokenize(source.read()), path).interfaces())
        check(interfaces, ' '.join(argv[2:]))
        text = emit(interfaces)
    except ParseError as error:
        sys.stderr.write('generate_dom_bindings: %s\n' % error)
        return 1
    try:
        with open(argv[1], encoding='utf-8') as existing:
            if existing.read() == text:
                return 0
    except OSError:
        pass
    with open(argv[1], 'w', encoding='utf-8') as output:
        output.write(text)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
