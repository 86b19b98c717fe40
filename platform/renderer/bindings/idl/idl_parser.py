#!/usr/bin/env python3
"""The Web IDL dialect's parser: text to interfaces, mixins, namespaces,
dictionaries and callbacks, as plain dictionaries (see generate_dom_bindings.py for the
dialect). A ParseError names the file and what it expected.
"""

import re

TOKEN = re.compile(r'\s*(?:(//[^\n]*|/\*.*?\*/)|("[^"]*")|'
                   r'([A-Za-z_][A-Za-z0-9_]*|-?0[xX][0-9A-Fa-f]+|-?[0-9]+)|(.))',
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


# The extended attributes that say how a member is implemented natively.
IMPLEMENTATION_ATTRIBUTES = ('Reflect', 'ReflectURL', 'ReflectDefault', 'ReflectPositive',
                             'ReflectNonNegative', 'ReflectEnum', 'ReflectInvalid',
                             'ReflectMissing', 'Get', 'Impl', 'SetImpl', 'Call')


class Parser:
    def __init__(self, tokens, source, mixins=None):
        self.tokens = tokens
        self.index = 0
        self.source = source
        # The mixins declared so far, earlier files' among them (a module's
        # interface may include the DOM's); this file's join them.
        self.mixins = mixins if mixins is not None else {}
        # "typedef T Name;": Name stands for T in what follows.
        self.typedefs = {}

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
                    if self.peek() == '(':
                        # Name(arguments): a legacy factory function.
                        value = {'name': value, 'arguments': self.arguments()}
            attributes[name] = value
            if self.peek() == ',':
                self.take(',')
                continue
            self.take(']')
            return attributes

    def type(self):
        if self.peek() == '(':
            # (A or B or ...): a union of types, none of them nullable; a
            # member that is a union (a typedef of one) stands for its own
            # members. The union itself may be nullable.
            self.take('(')
            members = [self.type()]
            while self.peek() == 'or':
                self.take('or')
                members.append(self.type())
            self.take(')')
            if any(nullable for _, nullable in members):
                raise ParseError('%s: a nullable member of a union' % self.source)
            flat = []
            for name, _ in members:
                flat.extend(name[1:-1].split(' or ') if name.startswith('(') else [name])
            if len(set(flat)) != len(flat):
                raise ParseError('%s: a union of a type twice' % self.source)
            nullable = False
            if self.peek() == '?':
                self.take('?')
                nullable = True
            return '(' + ' or '.join(flat) + ')', nullable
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
                if token in self.typedefs and not self.typedefs[token][1]:
                    # A typedef inside: the type it stands for.
                    token = self.typedefs[token][0]
                if name[-1:].isalnum() and token[:1].isalnum():
                    name += ' '
                name += token
                depth += {'<': 1, '>': -1}.get(token, 0)
                if depth == 0:
                    break
        nullable = False
        if self.peek() == '?':
            self.take('?')
            nullable = True
        if name in self.typedefs:
            aliased, aliased_nullable = self.typedefs[name]
            return aliased, nullable or aliased_nullable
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
        mixins = self.mixins
        self.dictionaries = []
        self.callbacks = set()
        self.callback_interfaces = set()
        self.enums = {}
        self.namespaces = []
        while self.peek() is not None:
            attributes = self.extended_attributes()
            if self.peek() == 'namespace':
                self.namespaces.append(self.namespace(attributes))
                continue
            if self.peek() == 'enum':
                # "enum Name { "a", "b" };": the strings a value may be.
                self.take('enum')
                name = self.take()
                self.take('{')
                values = []
                while self.peek() != '}':
                    value = self.take()
                    if not value.startswith('"'):
                        raise ParseError('%s: enum %s: %r is not a string' %
                                         (self.source, name, value))
                    values.append(value.strip('"'))
                    if self.peek() == ',':
                        self.take(',')
                self.take('}')
                self.take(';')
                if not values:
                    raise ParseError('%s: enum %s has no value' % (self.source, name))
                self.enums[name] = values
                continue
            if self.peek() == 'callback':
                self.take('callback')
                if self.peek() == 'interface':
                    # "callback interface I { ... };": its operation is
                    # what the caller looks up (handleEvent); one with
                    # constants also has an object on the global that
                    # holds them (NodeFilter), and nothing else.
                    self.take('interface')
                    name = self.take()
                    self.callback_interfaces.add(name)
                    self.take('{')
                    members = []
                    while self.peek() != '}':
                        members.append(self.member())
                    self.take('}')
                    self.take(';')
                    constants = [m for m in members if m['kind'] == 'const']
                    if [m for m in members if m['kind'] not in ('const', 'operation')]:
                        raise ParseError('%s: callback interface %s holds operations and '
                                         'constants only' % (self.source, name))
                    if constants:
                        result.append({'name': name, 'parent': None, 'attributes': attributes,
                                       'members': constants, 'partial': False,
                                       'callback': True})
                    continue
                self.callbacks.add(self.take())
                while self.take() != ';':
                    pass
                continue
            if self.peek() == 'dictionary':
                self.dictionaries.append(self.dictionary())
                continue
            if self.peek() == 'typedef':
                self.take('typedef')
                aliased = self.type()
                self.typedefs[self.take()] = aliased
                self.take(';')
                continue
            # "partial interface I { ... };": more members of an interface
            # declared elsewhere (a module's members of the DOM's).
            partial = self.peek() == 'partial'
            if partial:
                self.take('partial')
            elif self.peek() != 'interface':
                # "A includes B;": the mixin's members join the interface.
                target = self.take()
                self.take('includes')
                mixin = self.take()
                self.take(';')
                found = [i for i in result if i['name'] == target and not i['partial']]
                if mixin not in mixins:
                    raise ParseError('%s: %s includes %s: the mixin must be declared before' %
                                     (self.source, target, mixin))
                if found and 'ScriptImpl' in found[0]['attributes']:
                    # Members a script implements: how another includer
                    # implements them (reflecting its element's
                    # attributes) is not theirs.
                    found[0]['members'].extend(
                        dict(m, attributes={key: value for key, value in
                                            m.get('attributes', {}).items()
                                            if key not in IMPLEMENTATION_ATTRIBUTES})
                        for m in mixins[mixin])
                elif found:
                    found[0]['members'].extend(dict(m) for m in mixins[mixin])
                else:
                    # An interface of another file (a module's mixin of the
                    # DOM's elements): a partial interface of the members.
                    result.append({'name': target, 'parent': None, 'attributes': {},
                                   'members': [dict(m) for m in mixins[mixin]],
                                   'partial': True})
                continue
            self.take('interface')
            is_mixin = not partial and self.peek() == 'mixin'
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
            if partial and parent:
                raise ParseError('%s: partial interface %s names no parent' % (self.source, name))
            result.append({'name': name, 'parent': parent, 'attributes': attributes,
                           'members': members, 'partial': partial})
        return result

    def namespace(self, attributes):
        """"namespace N { ... };": operations and readonly attributes of an
        object on the global (CSS), each a static member's."""
        self.take('namespace')
        name = self.take()
        self.take('{')
        members = []
        while self.peek() != '}':
            member = self.member()
            if member['kind'] not in ('operation', 'attribute') or member.get('static'):
                raise ParseError('%s: namespace %s holds operations and attributes only' %
                                 (self.source, name))
            if member['kind'] == 'attribute' and not member['readonly']:
                raise ParseError('%s: %s.%s: a namespace\'s attribute is readonly' %
                                 (self.source, name, member['name']))
            member['static'] = True
            members.append(member)
        self.take('}')
        self.take(';')
        return {'name': name, 'attributes': attributes, 'members': members, 'namespace': True}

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

    def member_attribute(self, attributes, stringifier):
        readonly = False
        if self.peek() == 'readonly':
            self.take('readonly')
            readonly = True
        self.take('attribute')
        type_name, nullable = self.type()
        name = self.take()
        self.take(';')
        return {'kind': 'attribute', 'name': name, 'type': type_name, 'nullable': nullable,
                'readonly': readonly, 'attributes': attributes, 'stringifier': stringifier}

    def member(self):
        attributes = self.extended_attributes()
        if self.peek() == 'const':
            self.take('const')
            type_name, _ = self.type()
            name = self.take()
            self.take('=')
            value = self.take()
            self.take(';')
            return {'kind': 'const', 'name': name, 'type': type_name, 'value': int(value, 0)}
        if self.peek() == 'constructor':
            self.take('constructor')
            arguments = self.arguments()
            self.take(';')
            return {'kind': 'constructor', 'name': 'constructor', 'arguments': arguments,
                    'attributes': attributes}
        if self.peek() == 'static':
            # An operation or attribute of the interface object
            # (DOMMatrix.fromMatrix, Notification.permission).
            self.take('static')
            if self.peek() in ('readonly', 'attribute'):
                member = self.member_attribute(attributes, False)
                member['static'] = True
                return member
            return_type = self.type()
            name = self.take()
            arguments = self.arguments()
            self.take(';')
            return {'kind': 'operation', 'name': name, 'return': return_type,
                    'arguments': arguments, 'attributes': attributes, 'special': [],
                    'static': True}
        if self.peek() == 'iterable':
            return self.iterable(attributes)
        stringifier = False
        if self.peek() == 'stringifier':
            self.take('stringifier')
            stringifier = True
            if self.peek() == ';':
                # "stringifier;": the interface's toString(), whose text its
                # implementation makes.
                self.take(';')
                return {'kind': 'operation', 'name': 'toString', 'return': ('DOMString', False),
                        'arguments': [], 'attributes': attributes, 'special': [],
                        'stringifier': True}
        if self.peek() in ('readonly', 'attribute'):
            return self.member_attribute(attributes, stringifier)
        # "getter T name(...)": the operation is also the interface's named
        # property getter (setter, deleter).
        special = []
        while self.peek() in ('getter', 'setter', 'deleter'):
            special.append(self.take())
        return_type = self.type()
        name = self.take()
        arguments = self.arguments()
        self.take(';')
        return {'kind': 'operation', 'name': name, 'return': return_type,
                'arguments': arguments, 'attributes': attributes, 'special': special}

    def iterable(self, attributes):
        """"iterable<V>;" (a value iterator) or "iterable<K, V>;" (a pair
        iterator): `key` is None for a value iterator."""
        self.take('iterable')
        self.take('<')
        first = self.type()
        second = None
        if self.peek() == ',':
            self.take(',')
            second = self.type()
        self.take('>')
        self.take(';')
        return {'kind': 'iterable', 'name': 'iterable', 'key': first if second else None,
                'value': second or first, 'attributes': attributes}
