#!/usr/bin/env python3
"""The emitter: C++ from the checked model. The glue of every member
(`this` checked, arguments counted and converted as Web IDL says, the
result converted back), the property tables and the interface table the
DOM world builds its prototypes from, and the dictionaries' structs with
their converters.
"""

import re

from idl_model import (ITERABLE_OPERATIONS, PARTIAL_NODE_THIS, SCRIPT_IMPL_THIS, is_indexed_getter,
                       required_arguments)
from idl_parser import ParseError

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
# Interface types a getter returns as an array of node wrappers (a
# snapshot).
NODE_LIST_TYPES = ('NodeList', 'RadioNodeList', 'HTMLCollection', 'HTMLOptionsCollection',
                   'HTMLFormControlsCollection')
# Buffer source types: a typed array, DataView or ArrayBuffer of the kind,
# passed on as its (unwrapped) object; [AllowShared] also takes shared
# memory.
BUFFER_TYPES = {'ArrayBufferView': 'kView', 'BufferSource': 'kBufferSource',
                'AllowSharedBufferSource': 'kAllowSharedBufferSource'}
# Typed arrays of one kind an argument may be, and the engine's test of
# each (passed on as the object).
TYPED_ARRAY_TYPES = {'Uint8ClampedArray': 'JS_IsUint8ClampedArray',
                     'Uint8Array': 'JS_IsUint8Array'}
# A typed array of the kind or a sequence of its numbers, converted to a
# vector of them.
NUMBER_LIST_TYPES = {'Float32List': ('float', 'ToFloat32List'),
                     'Int32List': ('int32_t', 'ToInt32List'),
                     'Uint32List': ('uint32_t', 'ToUint32List'),
                     'sequence<unsigned long>': ('uint32_t', 'ToUnsignedLongSequence')}


# The kinds converted into a new value for a script implementation (held
# rooted, undefined until converted).
SCRIPT_VALUE_KINDS = ('record', 'string-lists', 'script-union')


def script_string(type_name):
    """The ScriptString a string type converts as."""
    return {'DOMString': 'script::ScriptString::kDomString', 'CSSOMString': 'script::ScriptString::kDomString',
            'USVString': 'script::ScriptString::kUsvString',
            'ByteString': 'script::ScriptString::kByteString'}[type_name]


def union_members(type_name):
    return type_name[1:-1].split(' or ')


def union_struct(type_name):
    # (sequence<DOMString> or DOMString): SequenceDOMStringOrDOMString.
    return 'Or'.join(re.sub(r'\W', '', ''.join(word[:1].upper() + word[1:]
                                                for word in member.split(' ')))
                     for member in union_members(type_name))


def union_field(member):
    words = re.sub(r'([a-z0-9])([A-Z])', r'\1_\2', member.replace(' ', '_'))
    return words.lower().replace('<', '_').replace('>', '') + '_value'


def union_kind_constant(member):
    return 'k' + re.sub(r'\W', '', ''.join(word[:1].upper() + word[1:] for word in member.split(' ')))


class Types:
    def __init__(self, dictionaries, callbacks, callback_interfaces=(), node_interfaces=(),
                 element_interfaces=(), unwrappers=None, enums=None):
        self.dictionaries = {d['name']: d for d in dictionaries}
        # Enumerations: name -> the strings a value may be.
        self.enums = dict(enums or {})
        self.callbacks = callbacks
        # Callback interfaces: any object is one (a function, or an object
        # with the operation, which the caller looks up when it calls).
        self.callback_interfaces = set(callback_interfaces)
        # The interfaces whose objects are node wrappers (returned by
        # getters).
        self.node_interfaces = set(node_interfaces)
        self.element_interfaces = set(element_interfaces)
        # Platform objects an argument may be: interface -> the function
        # that is an object's state, or null for another object.
        self.unwrappers = dict(unwrappers or {})
        # The unions the glue converts, in the order first met.
        self.unions = []
        # Whether a union of [ScriptImpl] interfaces and strings is a
        # script implementation's value (a module of script
        # implementations), not a C++ struct.
        self.script_unions_of_interfaces = True

    def kind(self, type_name):
        if self.string_lists_item(type_name):
            return 'string-lists'
        if self.record_types(type_name):
            return 'record'
        if type_name.startswith('sequence<(') and type_name.endswith(')>'):
            # A sequence of a union of buffers, [ScriptImpl] interfaces and
            # a string, for a script implementation: a new array of the
            # items, each converted as the union says (Blob's parts).
            for member in union_members(type_name[len('sequence<'):-1]):
                member_kind = self.kind(member)
                if not (member_kind in ('buffer', 'string') or
                        (member_kind == 'interface' and self.unwrappers.get(member, 1) is None)):
                    raise ParseError('%s: a sequence of a union of %s' % (type_name, member))
            return 'values'
        if type_name.startswith('('):
            if self.is_script_union(type_name):
                return 'script-union'
            if type_name not in self.unions:
                for member in union_members(type_name):
                    if self.kind(member) in ('any', 'union', 'objects', 'enum'):
                        raise ParseError('%s: a union of %s' % (type_name, member))
                self.unions.append(type_name)
            return 'union'
        if type_name in STRING_TYPES:
            return 'string'
        if type_name in self.enums:
            return 'enum'
        if type_name == 'boolean':
            return 'boolean'
        if type_name in INTEGER_TYPES:
            return 'integer'
        if type_name in ('double', 'unrestricted double', 'float', 'unrestricted float'):
            return 'number'
        if type_name in NODE_TYPES:
            return 'node'
        if type_name in self.node_interfaces or type_name in self.unwrappers:
            return 'interface'
        if type_name in BUFFER_TYPES:
            return 'buffer'
        if type_name in TYPED_ARRAY_TYPES:
            return 'typed-array'
        if type_name in NUMBER_LIST_TYPES:
            return 'numbers'
        if type_name == 'sequence<DOMString>':
            return 'strings'
        if type_name == 'sequence<object>' or self.script_sequence_item(type_name):
            return 'objects'
        if type_name == 'any':
            return 'any'
        if type_name == 'object' or type_name in self.callback_interfaces:
            return 'object'
        if type_name in self.callbacks or type_name == 'Function':
            return 'callback'
        if type_name == 'Event':
            return 'event'
        if type_name in self.dictionaries:
            return 'dictionary'
        raise ParseError('no conversion to %s' % type_name)

    def string_lists_item(self, type_name):
        """The string type of a sequence<sequence<S>>, else None: for a
        script implementation, a new array of new arrays of strings."""
        if not (type_name.startswith('sequence<sequence<') and type_name.endswith('>>')):
            return None
        item = type_name[len('sequence<sequence<'):-2]
        return item if item in STRING_TYPES else None

    def record_types(self, type_name):
        """record<K, V>'s (K, V), both string types, else None: for a
        script implementation, a new array of [key, value] arrays. A key
        is a DOMString or ByteString (which convert every key to itself,
        so no two collide)."""
        if not (type_name.startswith('record<') and type_name.endswith('>')):
            return None
        parts = type_name[len('record<'):-1].split(',')
        if len(parts) != 2 or parts[1].strip() not in STRING_TYPES:
            return None
        key, value = parts[0].strip(), parts[1].strip()
        if key not in ('DOMString', 'ByteString'):
            raise ParseError('%s: a record\'s key is a DOMString or a ByteString' % type_name)
        return key, value

    def is_script_union(self, type_name):
        """A union a script implementation takes as the value its member
        converts to: of a sequence<sequence<S>> or record<K, V> and strings,
        or of [ScriptImpl] interfaces and strings (an object of one is
        passed as itself)."""
        members = union_members(type_name)
        kinds = []
        for member in members:
            if self.string_lists_item(member):
                kinds.append('string-lists')
            elif self.record_types(member):
                kinds.append('record')
            elif member in STRING_TYPES:
                kinds.append('string')
            elif member in self.unwrappers and self.unwrappers[member] is None:
                kinds.append('interface')
            else:
                return False
        if 'string-lists' in kinds or 'record' in kinds:
            return True
        return 'interface' in kinds and self.script_unions_of_interfaces

    def script_sequence_item(self, type_name):
        """The [ScriptImpl] interface a sequence<I> holds objects of, or
        None: such a sequence is kept as sequence<object> is, each item
        then brand-checked."""
        if not (type_name.startswith('sequence<') and type_name.endswith('>')):
            return None
        item = type_name[len('sequence<'):-1]
        return item if item in self.unwrappers and self.unwrappers[item] is None else None

    def plain_type(self, type_name, nullable):
        """The C++ type of a converted value kept without rooting."""
        kind = self.kind(type_name)
        if kind in ('string', 'enum'):
            return 'std::optional<std::string>' if nullable else 'std::string'
        if kind == 'boolean':
            return 'bool'
        if kind == 'integer':
            return INTEGER_TYPES[type_name]
        if kind == 'number':
            return 'float' if 'float' in type_name else 'double'
        if kind == 'node':
            return NODE_TYPES[type_name][0] + '*'
        if kind == 'interface' and type_name in self.node_interfaces:
            return 'dom::Element*' if type_name in self.element_interfaces else 'dom::Node*'
        if kind == 'strings':
            return 'std::vector<std::string>'
        if kind == 'numbers':
            return 'std::vector<%s>' % NUMBER_LIST_TYPES[type_name][0]
        return None

    def interface_test(self, type_name, value):
        """A C++ condition: the HandleValue `value` is an object of the
        interface (a node of it, or an object its unwrapper knows)."""
        if type_name in self.unwrappers and self.unwrappers[type_name] is None:
            return '%s.isObject() && IsScriptImplementedAs(cx, &%s.toObject(), "%s")' % (
                value, value, type_name)
        if type_name in self.unwrappers:
            return '%s.isObject() && %s(&%s.toObject())' % (value, self.unwrappers[type_name],
                                                           value)
        if type_name in TYPED_ARRAY_TYPES:
            return '%s.isObject() && %s(&%s.toObject())' % (value, TYPED_ARRAY_TYPES[type_name],
                                                           value)
        if type_name in BUFFER_TYPES:
            # Shared memory counts here: the overload's own conversion
            # refuses it where the type does not allow it.
            return ('%s.isObject() && idl::UnwrapBufferSource(&%s.toObject(), '
                    'idl::BufferSourceKind::%s, true)' % (value, value, BUFFER_TYPES[type_name]))
        return ('%s.isObject() && NodeIsOfInterface(DomWorld::UnwrapNode(&%s.toObject()), "%s")' %
                (value, value, type_name))

    def convert_into(self, type_name, nullable, attributes, value, target, what):
        """Lines converting the HandleValue `value` into `target` (a plain
        lvalue, or a rooted one for the rooted kinds); `what` is a C++
        expression naming the value in messages."""
        kind = self.kind(type_name)
        lines = []
        if nullable and kind in ('string', 'enum', 'node', 'interface', 'object', 'callback',
                                 'event', 'buffer'):
            lines.append('if (%s.isNullOrUndefined()) {' % value)
            lines.append('  %s = %s;' % (target, 'std::nullopt' if kind in ('string', 'enum')
                                          else 'nullptr'))
            lines.append('} else {')
            inner = self.convert_into(type_name, False, attributes, value, target, what)
            lines.extend('  ' + line for line in inner)
            lines.append('}')
            return lines
        if nullable and kind in ('union', 'script-union'):
            # Null or undefined is the union's null (it holds no dictionary,
            # which would take them).
            if any(self.kind(member) == 'dictionary' for member in union_members(type_name)):
                raise ParseError('%s?: a nullable union of a dictionary' % type_name)
            lines.append('if (%s.isNullOrUndefined()) {' % value)
            lines.append('  %s;' % ('%s.is_null = true' % target if kind == 'union'
                                    else '%s.setNull()' % target))
            lines.append('} else {')
            if kind == 'union':
                # (It may hold the argument's default, null.)
                lines.append('  %s.is_null = false;' % target)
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
            if type_name == 'ByteString':
                lines.append('  std::optional<std::string> converted = idl::ToByteString(cx, %s, '
                             '%s);' % (value, what))
            else:
                function = 'ToUsvString' if type_name == 'USVString' else 'ToDomString'
                lines.append('  std::optional<std::string> converted = idl::%s(cx, %s);' %
                             (function, value))
            lines.append('  if (!converted) {')
            lines.append('    return false;')
            lines.append('  }')
            lines.append('  %s = std::move(*converted);' % target)
            lines.append('}')
        elif kind == 'enum':
            values = ''.join('"%s", ' % v for v in self.enums[type_name])
            lines.append('{')
            lines.append('  static constexpr const char* kValues[] = {%snullptr};' % values)
            lines.append('  std::optional<std::string> converted = idl::ToEnumValue(cx, %s, '
                         'kValues, "%s", %s);' % (value, type_name, what))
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
        elif kind in ('interface', 'typed-array'):
            lines.append('if (!(%s)) {' % self.interface_test(type_name, value))
            lines.append('  return idl::ThrowTypeError(cx, std::string(%s) + " is not of type '
                         '\'%s\'.");' % (what, type_name))
            lines.append('}')
            if type_name in self.unwrappers or kind == 'typed-array':
                lines.append('%s = &%s.toObject();' % (target, value))
            else:
                lines.append('%s = DomWorld::UnwrapNode(&%s.toObject())%s;' %
                             (target, value, '->AsElement()'
                              if type_name in self.element_interfaces else ''))
        elif kind == 'buffer':
            lines.append('%s = %s.isObject() ? idl::UnwrapBufferSource(&%s.toObject(), '
                         'idl::BufferSourceKind::%s, %s) : nullptr;' %
                         (target, value, value, BUFFER_TYPES[type_name],
                          'true' if 'AllowShared' in attributes else 'false'))
            lines.append('if (!%s) {' % target)
            lines.append('  return idl::ThrowTypeError(cx, std::string(%s) + " is not of type '
                         '\'%s\'.");' % (what, type_name))
            lines.append('}')
        elif kind == 'numbers':
            lines.append('if (!idl::%s(cx, %s, %s, &%s)) {' %
                         (NUMBER_LIST_TYPES[type_name][1], value, what, target))
            lines.append('  return false;')
            lines.append('}')
        elif kind == 'strings':
            lines.append('if (!idl::ToDomStringSequence(cx, %s, %s, &%s)) {' % (value, what, target))
            lines.append('  return false;')
            lines.append('}')
        elif kind == 'any':
            lines.append('%s.set(%s);' % (target, value))
        elif kind == 'objects':
            # Kept as a new array of the objects (what the engine's own
            # calls take, a transfer list).
            lines.append('if (!idl::ToObjectSequence(cx, %s, %s, &%s)) {' % (value, what, target))
            lines.append('  return false;')
            lines.append('}')
            item = self.script_sequence_item(type_name)
            if item:
                lines.append('if (!CheckScriptImplementedItems(cx, %s, "%s", %s)) {' %
                             (target, item, what))
                lines.append('  return false;')
                lines.append('}')
        elif kind == 'string-lists':
            lines.append('if (!script::ToScriptStringLists(cx, %s, JS::UndefinedHandleValue, %s, %s, &%s)) {'
                         % (value, script_string(self.string_lists_item(type_name)), what, target))
            lines.append('  return false;')
            lines.append('}')
        elif kind == 'record':
            key, item = self.record_types(type_name)
            lines.append('if (!script::ToScriptStringRecord(cx, %s, %s, %s, %s, &%s)) {' %
                         (value, script_string(key), script_string(item), what, target))
            lines.append('  return false;')
            lines.append('}')
        elif kind == 'script-union':
            lines.extend(self.convert_script_union(type_name, value, target, what))
        elif kind == 'values':
            lines.append('if (!ToScriptValueSequence(cx, %s, %s, [](JSContext* cx, JS::HandleValue '
                         'item, JS::MutableHandleValue out) -> bool {' % (value, what))
            lines.extend('  ' + line for line in self.union_item_lines(type_name))
            lines.append('}, &%s)) {' % target)
            lines.append('  return false;')
            lines.append('}')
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
        elif kind == 'union':
            lines.extend(self.convert_union(type_name, attributes, value, target, what))
        return lines

    def convert_script_union(self, type_name, value, target, what):
        """Web IDL's union conversion into a value for a script: an object
        of a [ScriptImpl] member as itself; another object with an
        @@iterator the sequence member's, else the record member's; then
        the string member's conversion; else a TypeError."""
        members = union_members(type_name)
        lists = next((m for m in members if self.kind(m) == 'string-lists'), None)
        record = next((m for m in members if self.kind(m) == 'record'), None)
        strings = [m for m in members if self.kind(m) == 'string']
        refuse = ['return idl::ThrowTypeError(cx, std::string(%s) + " is not of type \'%s\'.");'
                  % (what, type_name)]
        as_string = (['if (!script::ToScriptString(cx, %s, %s, %s, &%s)) {' %
                      (value, script_string(strings[0]), what, target), '  return false;', '}']
                     if strings else refuse)
        as_record = []
        if record:
            key, item = self.record_types(record)
            as_record = ['if (!script::ToScriptStringRecord(cx, %s, %s, %s, %s, &%s)) {' %
                         (value, script_string(key), script_string(item), what, target),
                         '  return false;', '}']
        if lists:
            as_object = ['JS::RootedObject object(cx, &%s.toObject());' % value,
                         'JS::RootedValue method(cx);',
                         'if (!script::GetIteratorMethod(cx, object, &method)) {', '  return false;', '}',
                         'if (!method.isUndefined()) {',
                         '  if (!script::ToScriptStringLists(cx, %s, method, %s, %s, &%s)) {' %
                         (value, script_string(self.string_lists_item(lists)), what, target),
                         '    return false;', '  }', '} else {']
            as_object += ['  ' + line for line in (as_record or as_string)] + ['}']
        else:
            as_object = as_record or as_string
        lines = []
        for member in members:
            if self.kind(member) == 'interface':
                lines += ['%sif (%s.isObject() && IsScriptImplementedAs(cx, &%s.toObject(), "%s")) {'
                          % ('} else ' if lines else '', value, value, member),
                          '  %s.set(%s);' % (target, value)]
        lines.append('%sif (%s.isObject()) {' % ('} else ' if lines else '', value))
        lines += ['  ' + line for line in as_object]
        lines.append('} else {')
        lines += ['  ' + line for line in as_string]
        lines.append('}')
        return lines

    def union_item_lines(self, type_name):
        """The body of a conversion of one item of a 'values' sequence into
        `out`: an object of a [ScriptImpl] member or a buffer as itself,
        else the string member's conversion (a TypeError without one)."""
        members = union_members(type_name[len('sequence<'):-1])
        lines = []
        for member in members:
            if self.kind(member) == 'interface':
                lines += ['if (item.isObject() && IsScriptImplementedAs(cx, &item.toObject(), '
                          '"%s")) {' % member, '  out.set(item);', '  return true;', '}']
        for member in members:
            if self.kind(member) == 'buffer':
                lines += ['if (item.isObject() && idl::UnwrapBufferSource(&item.toObject(), '
                          'idl::BufferSourceKind::%s, false)) {' % BUFFER_TYPES[member],
                          '  out.set(item);', '  return true;', '}']
        strings = [member for member in members if self.kind(member) == 'string']
        if not strings:
            return lines + ['return idl::ThrowTypeError(cx, "An item is not of type \'%s\'.");' %
                            type_name]
        convert = 'ToUsvString' if strings[0] == 'USVString' else 'ToDomString'
        return lines + ['std::optional<std::string> text = idl::%s(cx, item);' % convert,
                        'JSString* string = text ? NewString(cx, *text) : nullptr;',
                        'if (!string) {', '  return false;', '}',
                        'out.setString(string);', 'return true;']

    def convert_union(self, type_name, attributes, value, target, what):
        """Web IDL's union conversion: null or undefined to the dictionary
        member; an object to the first object member it is (a node, an
        event, a callable for a callback function, then a dictionary, a
        callback interface or object); a boolean or a number to that
        member; then a string, a number, a boolean member by conversion;
        else a TypeError."""
        struct = union_struct(type_name)
        members = [(member, self.kind(member)) for member in union_members(type_name)]

        def branch(member):
            inner = ['%s.kind = %s::Kind::%s;' % (target, struct, union_kind_constant(member))]
            inner.extend(self.convert_into(member, False, attributes, value,
                                           '%s.%s' % (target, union_field(member)), what))
            return inner

        def first(kinds):
            return next((member for member, kind in members if kind in kinds), None)

        chain = []
        dictionary = first(('dictionary',))
        if dictionary:
            chain.append(('%s.isNullOrUndefined()' % value, dictionary))
        for member, kind in members:
            if kind == 'node':
                cpp, predicate = NODE_TYPES[member]
                test = 'DomWorld::UnwrapNode(&%s.toObject())' % value
                if predicate:
                    test = '(%s && DomWorld::UnwrapNode(&%s.toObject())->%s())' % (test, value,
                                                                                   predicate)
                chain.append(('%s.isObject() && %s' % (value, test), member))
            elif kind == 'interface':
                chain.append((self.interface_test(member, value), member))
        for member, kind in members:
            if kind == 'buffer':
                chain.append(('%s.isObject() && idl::UnwrapBufferSource(&%s.toObject(), '
                              'idl::BufferSourceKind::%s, false)' %
                              (value, value, BUFFER_TYPES[member]), member))
        event = first(('event',))
        if event:
            chain.append(('%s.isObject() && EventStateOf(&%s.toObject())' % (value, value), event))
        callback = first(('callback',))
        if callback:
            chain.append(('%s.isObject() && JS::IsCallable(&%s.toObject())' % (value, value),
                          callback))
        # An object with an iterator is the sequence member (one that has
        # none goes on to the members after).
        sequence = first(('strings',))
        before = []
        if sequence:
            iterable = re.sub(r'\W', '_', target) + '_iterable'
            before = ['const std::optional<bool> %s = idl::IsIterable(cx, %s);' % (iterable, value),
                      'if (!%s) {' % iterable, '  return false;', '}']
            chain.append(('*%s' % iterable, sequence))
        any_object = dictionary or first(('object',))
        if any_object:
            chain.append(('%s.isObject()' % value, any_object))
        boolean = first(('boolean',))
        numeric = first(('integer', 'number'))
        string = first(('string',))
        if boolean:
            chain.append(('%s.isBoolean()' % value, boolean))
        if numeric:
            chain.append(('%s.isNumber()' % value, numeric))
        fallback = string or numeric or boolean
        lines = list(before)
        for index, (condition, member) in enumerate(chain):
            lines.append('%sif (%s) {' % ('' if index == 0 else '} else ', condition))
            lines.extend('  ' + line for line in branch(member))
        lines.append('} else {' if chain else '{')
        if fallback:
            lines.extend('  ' + line for line in branch(fallback))
        else:
            lines.append('  return idl::ThrowTypeError(cx, std::string(%s) + " is not of type '
                         '\'%s\'.");' % (what, type_name))
        lines.append('}')
        return lines

    def return_lines(self, type_name, nullable, expression):
        """Lines that set args.rval() to `expression` (the C++ value of the
        IDL type) and return."""
        if type_name in self.node_interfaces:
            return ['return ReturnNode(cx, args, %s);' % expression]
        if type_name in NODE_LIST_TYPES:
            return ['return ReturnStaticNodeList(cx, args, World(cx), %s, '
                    'NodeListInterface::k%s);' % (expression, type_name)]
        kind = self.kind(type_name)
        if kind in ('string', 'enum'):
            if nullable:
                return ['const std::optional<std::string> value = %s;' % expression,
                        'if (!value) {', '  args.rval().setNull();', '  return true;', '}',
                        'return ReturnString(cx, args, *value);']
            return ['return ReturnString(cx, args, %s);' % expression]
        if kind == 'boolean':
            return ['args.rval().setBoolean(%s);' % expression, 'return true;']
        if kind == 'integer':
            cpp = INTEGER_TYPES[type_name]
            setter = ('setInt32' if cpp in ('int8_t', 'uint8_t', 'int16_t', 'uint16_t', 'int32_t')
                      else 'setNumber')
            cast = 'static_cast<double>(value)' if cpp.endswith('64_t') else 'value'
            return ['const %s value = %s;' % (cpp, expression),
                    'args.rval().%s(%s);' % (setter, cast), 'return true;']
        if kind == 'number':
            return ['const double value = %s;' % expression, 'args.rval().setNumber(value);',
                    'return true;']
        if kind == 'strings':
            return ['return ReturnStringArray(cx, args, %s);' % expression]
        raise ParseError('a getter of type %s returns no value of its own: use [Impl]' %
                         type_name)

    def declare(self, type_name, nullable, var, default, optional):
        """The declaration of `var` for an argument or member, and whether it
        is rooted (converted whatever the value, missing or not)."""
        kind = self.kind(type_name)
        if kind == 'any':
            initial = 'JS::NullValue()' if default == 'null' else 'JS::UndefinedValue()'
            return 'JS::RootedValue %s(cx, %s);' % (var, initial), True
        if kind in ('objects', 'values') + SCRIPT_VALUE_KINDS:
            # Undefined until converted: an empty list (null for a nullable
            # union whose default is null).
            initial = 'JS::NullValue()' if default == 'null' else 'JS::UndefinedValue()'
            return 'JS::RootedValue %s(cx, %s);' % (var, initial), True
        if kind in ('object', 'callback', 'event', 'buffer', 'typed-array') or (
                kind == 'interface' and type_name in self.unwrappers):
            return 'JS::RootedObject %s(cx);' % var, True
        if kind == 'dictionary':
            return '%s %s(cx);' % (type_name, var), True
        if kind == 'union':
            return '%s %s(cx);' % (union_struct(type_name), var), True
        cpp = self.plain_type(type_name, nullable)
        if optional and default is None:
            return 'std::optional<%s> %s;' % (cpp, var), False
        return '%s %s = %s;' % (cpp, var, self.literal(type_name, nullable, default)), False

    def literal(self, type_name, nullable, default):
        kind = self.kind(type_name)
        if default is None:
            return {'string': '{}', 'enum': '{}', 'boolean': 'false', 'integer': '0',
                    'number': '0',
                    'node': 'nullptr', 'interface': 'nullptr', 'strings': '{}',
                    'numbers': '{}'}[kind]
        if default == 'null':
            return 'std::nullopt' if kind in ('string', 'enum') else 'nullptr'
        if default.startswith('"'):
            if kind == 'enum' and default.strip('"') not in self.enums[type_name]:
                raise ParseError('%s is no value of %s' % (default, type_name))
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
        if types.kind(type_name) == 'union' and nullable and argument['default'] == 'null':
            lines.append('%s.is_null = true;' % var)
        value = 'args.get(%d)' % index
        kind = types.kind(type_name)
        # An `any` with a default keeps it when the argument is missing or
        # undefined, as any other optional argument does.
        defaulted_any = kind == 'any' and argument['optional'] and argument['default'] is not None
        always = (kind == 'any' and not defaulted_any) or kind == 'dictionary' or (
            kind == 'union' and any(types.kind(member) == 'dictionary'
                                    for member in union_members(type_name)))
        if rooted and always:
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
    """The native of a member's role; an overload's own is numbered (the
    operation's native is the dispatcher that picks among them)."""
    name = 'Generated_%s_%s_%s' % (interface['name'], role, member['name'])
    if 'overload' in member and not member.get('dispatcher'):
        name += '_overload%d' % member['overload']
    return name


def constructor_entry(interface, constructors):
    """The interface object's native and length: its constructor's (the
    dispatcher of overloaded ones, as long as the shortest)."""
    if not constructors:
        return 'nullptr', 0
    first = constructors[0]
    if 'overloads' in first:
        return (glue_name(interface, dispatcher(first), 'new'),
                min(required_arguments(member) for member in first['overloads']))
    return glue_name(interface, first, 'new'), required_arguments(first)


def dispatcher(member):
    """The member standing for its operation's overloads together (its
    natives are the dispatcher's)."""
    return dict(member, dispatcher=True)


def overload_entries(overloads):
    """Web IDL's effective overload set: for each argument count, the
    overloads callable with exactly that many (an optional or variadic
    argument may be left out)."""
    entries = {}
    for index, member in enumerate(overloads):
        arguments = member['arguments']
        for count in range(required_arguments(member), len(arguments) + 1):
            entries.setdefault(count, []).append(index)
    return entries


def overload_categories(types, type_name, nullable, optional):
    """What values an argument of the type takes first, in the order
    overload resolution looks: 'undefined' (an optional argument),
    'nullish' (nullable or a dictionary), 'interface:T', 'callable',
    'object', 'boolean', 'number', then the conversions a value of
    another type takes ('string', 'to-number', 'to-boolean', 'any')."""
    kinds = []
    members = union_members(type_name) if type_name.startswith('(') else [type_name]
    if optional:
        kinds.append('undefined')
    for member in members:
        kind = types.kind(member)
        if nullable or kind == 'dictionary':
            kinds.append('nullish')
        if kind in ('node', 'interface', 'typed-array', 'buffer'):
            kinds.append('interface:' + member)
        elif kind == 'event':
            kinds.append('interface:Event')
        elif kind == 'callback':
            kinds.append('callable')
        elif kind in ('object', 'dictionary'):
            kinds.append('object')
        elif kind == 'boolean':
            kinds += ['boolean', 'to-boolean']
        elif kind in ('integer', 'number'):
            kinds += ['number', 'to-number']
        elif kind in ('string', 'enum'):
            kinds.append('string')
        elif kind == 'any':
            kinds.append('any')
        else:
            raise ParseError('%s: overloads are not told apart by a %s' % (type_name, kind))
    return kinds


def overload_test(types, category, value):
    if category == 'undefined':
        return '%s.isUndefined()' % value
    if category == 'nullish':
        return '%s.isNullOrUndefined()' % value
    if category.startswith('interface:'):
        member = category.split(':', 1)[1]
        if member == 'Event':
            return '%s.isObject() && EventStateOf(&%s.toObject())' % (value, value)
        if member in NODE_TYPES:
            cpp, predicate = NODE_TYPES[member]
            test = '%s.isObject() && DomWorld::UnwrapNode(&%s.toObject())' % (value, value)
            return test + (' && DomWorld::UnwrapNode(&%s.toObject())->%s()' %
                           (value, predicate) if predicate else '')
        return types.interface_test(member, value)
    if category == 'callable':
        return '%s.isObject() && JS::IsCallable(&%s.toObject())' % (value, value)
    if category == 'object':
        return '%s.isObject()' % value
    if category == 'boolean':
        return '%s.isBoolean()' % value
    if category == 'number':
        return '%s.isNumber()' % value
    return None


# The order overload resolution tries the categories in: a value of the
# type first, then the conversions.
OVERLOAD_ORDER = ['undefined', 'nullish', 'interface', 'callable', 'object', 'boolean',
                  'number', 'string', 'to-number', 'to-boolean', 'any']


def overload_role(member):
    return 'new' if member['kind'] == 'constructor' else 'call'


def overload_choice_lines(types, interface, overloads, candidates, count, prefix):
    """The lines that call the overload `count` arguments select among
    `candidates`: by the first argument their types tell apart."""
    call = lambda index: ['return %s(cx, argc, vp);' %
                          glue_name(interface, overloads[index], overload_role(overloads[index]))]
    if len(candidates) == 1:
        return call(candidates[0])
    signature = lambda index, position: (
        overloads[index]['arguments'][position]['type'],
        overloads[index]['arguments'][position]['optional'])
    position = next((p for p in range(count)
                     if len(set(signature(i, p) for i in candidates)) > 1), None)
    if position is None:
        raise ParseError('%s: overloads of %d arguments are not told apart' % (prefix, count))
    value = 'args.get(%d)' % position
    choices = []
    for index in candidates:
        argument = overloads[index]['arguments'][position]
        type_name, nullable = argument['type']
        for category in overload_categories(types, type_name, nullable, argument['optional']):
            choices.append((OVERLOAD_ORDER.index(category.split(':')[0]), category, index))
    choices.sort(key=lambda choice: choice[0])
    lines = []
    seen = set()
    for _, category, index in choices:
        if category in seen:
            continue
        seen.add(category)
        test = overload_test(types, category, value)
        if test is None:
            # A conversion: the value goes to this overload whatever it is.
            lines.extend(call(index))
            return lines
        lines.append('if (%s) {' % test)
        lines.extend('  ' + line for line in call(index))
        lines.append('}')
    lines.append('return idl::ThrowTypeError(cx, "%s: parameter %d is not of a type the '
                 'overloads take.");' % (prefix, position + 1))
    return lines


def emit_overload_dispatcher(types, interface, overloads, label, out):
    """An overloaded operation's native: `this` checked, then the overload
    the argument count (and, among overloads of one count, the first
    argument whose types differ) selects, as Web IDL resolves overloads."""
    first = overloads[0]
    name = first['name']
    constructor = first['kind'] == 'constructor'
    prefix = ("Failed to construct '%s'" % label if constructor else
              "Failed to execute '%s' on '%s'" % (name, label))
    this = first.get('attributes', {}).get('This', interface.get('this'))
    entries = overload_entries(overloads)
    most = max(entries)
    # A constructor has no `this`, and is called with new.
    body = (['if (!args.isConstructing()) {',
             '  return idl::ThrowTypeError(cx, "%s: Please use the \'new\' operator, this DOM '
             'object constructor cannot be called as a function.");' % prefix, '}']
            if constructor else this_lines(this) + ['static_cast<void>(self);'])
    body += ['const unsigned count = args.length() < %du ? args.length() : %du;' % (most, most),
             'switch (count) {']
    # Counts that choose alike share their lines.
    choices = []
    for count in sorted(entries):
        lines = overload_choice_lines(types, interface, overloads, entries[count], count, prefix)
        if choices and choices[-1][1] == lines:
            choices[-1][0].append(count)
        else:
            choices.append(([count], lines))
    for counts, lines in choices:
        body.extend('  case %d:' % count for count in counts[:-1])
        body.append('  case %d: {' % counts[-1])
        body.extend('    ' + line for line in lines)
        body.append('  }')
    body.append('  default:')
    body.append('    break;')
    body.append('}')
    fewest = min(entries)
    if fewest > 0:
        body.append('if (count < %d) {' % fewest)
        body.append('  return idl::ThrowNotEnoughArguments(cx, "%s", %d, args.length());' %
                    (prefix, fewest))
        body.append('}')
    body.append('return idl::ThrowTypeError(cx, "%s: Valid arities are: [%s], but " + '
                'std::to_string(args.length()) + " arguments provided.");' %
                (prefix, ', '.join(str(count) for count in sorted(entries))))
    stand_in = dispatcher(first)
    if constructor:
        emit_native(out, glue_name(interface, stand_in, 'new'), body)
    elif is_promise(first):
        emit_native(out, glue_name(interface, stand_in, 'run'), body)
        emit_native(out, glue_name(interface, stand_in, 'call'),
                    ['return ReturnRejectionOnFailure(cx, args, %s(cx, argc, vp));' %
                     glue_name(interface, stand_in, 'run')])
    else:
        emit_native(out, glue_name(interface, stand_in, 'call'), body)


# [Exposed=...]: the globals an interface's object is there on, as the
# bits of ModuleInterfaceSpec::exposure. Without it, the window's alone.
EXPOSURE_BITS = {
    'Window': ('kExposedWindow',),
    'DedicatedWorker': ('kExposedDedicatedWorker',),
    'SharedWorker': ('kExposedSharedWorker',),
    'ServiceWorker': ('kExposedServiceWorker',),
    'Worker': ('kExposedDedicatedWorker', 'kExposedSharedWorker', 'kExposedServiceWorker'),
    '*': ('kExposedWindow', 'kExposedDedicatedWorker', 'kExposedSharedWorker',
          'kExposedServiceWorker'),
}


def exposure(interface):
    """The bit names of the globals the interface is exposed on."""
    exposed = interface['attributes'].get('Exposed', 'Window')
    names = exposed if isinstance(exposed, list) else [exposed]
    bits = []
    for name in names:
        if name not in EXPOSURE_BITS:
            raise ParseError('%s: [Exposed=%s] names no global' % (interface['name'], name))
        bits.extend(bit for bit in EXPOSURE_BITS[name] if bit not in bits)
    return bits


def is_window_global(interface):
    """A [Global] interface of the window's (the DOM's Window), not a
    worker's global scope."""
    return 'Global' in interface['attributes'] and 'kExposedWindow' in exposure(interface)


def this_lines(this, interface_name=None):
    if this == SCRIPT_IMPL_THIS:
        return ['JS::RootedObject self(cx, %s(cx, args, "%s"));' % (this, interface_name),
                'if (!self) {', '  return false;', '}']
    return ['auto self = %s(cx, args);' % this, 'if (!self) {', '  return false;', '}']


def script_value_lines(types, argument, var, target):
    """Lines setting the rooted value `target` to the converted argument
    `var`, for a script implementation."""
    type_name, nullable = argument['type']
    kind = types.kind(type_name)
    rooted_object = kind == 'interface' and type_name in types.unwrappers
    optional = argument['optional'] and argument['default'] is None and not rooted_object and (
        kind not in ('any', 'objects', 'values', 'object', 'callback', 'dictionary', 'buffer',
                     'record', 'string-lists', 'script-union',
                     'typed-array', 'union'))
    value = '*' + var if optional else var
    if kind in ('string', 'enum'):
        inner = ['JSString* text = NewString(cx, %s);' % ('*' + value if nullable else value),
                 'if (!text) {', '  return false;', '}', '%s.setString(text);' % target]
        if nullable:
            inner = (['if (!%s) {' % value, '  %s.setNull();' % target, '} else {'] +
                     ['  ' + line for line in inner] + ['}'])
        lines = ['{'] + ['  ' + line for line in inner] + ['}']
    elif kind == 'boolean':
        lines = ['%s.setBoolean(%s);' % (target, value)]
    elif kind in ('integer', 'number'):
        lines = ['%s.set(JS::NumberValue(static_cast<double>(%s)));' % (target, value)]
    elif kind in ('any', 'objects', 'values') + SCRIPT_VALUE_KINDS:
        lines = ['%s.set(%s);' % (target, var)]
    elif kind in ('object', 'callback', 'buffer', 'typed-array') or rooted_object:
        # (A buffer or typed array left out is null.)
        lines = ['%s.setObjectOrNull(%s);' % (target, var)]
    elif kind == 'dictionary':
        lines = script_dictionary_lines(types, type_name, var, target)
    elif kind == 'strings':
        # A new array of the strings.
        lines = ['{', '  JS::RootedValueVector items(cx);',
                 '  for (const std::string& item : %s) {' % value,
                 '    JSString* text = NewString(cx, item);',
                 '    if (!text || !items.append(JS::StringValue(text))) {', '      return false;',
                 '    }', '  }',
                 '  JSObject* array = JS::NewArrayObject(cx, items);',
                 '  if (!array) {', '    return false;', '  }',
                 '  %s.setObject(*array);' % target, '}']
    elif kind == 'union':
        # The member the conversion picked, as the script takes one of its
        # type.
        struct = union_struct(type_name)
        lines = ['if (%s.is_null) {' % var, '  %s.setNull();' % target] if nullable else []
        for index, member in enumerate(union_members(type_name)):
            inner = script_value_lines(
                types, {'name': argument['name'], 'type': (member, False), 'optional': False,
                        'default': None}, '%s.%s' % (var, union_field(member)), target)
            lines.append('%sif (%s.kind == %s::Kind::%s) {' % (
                '' if not lines else '} else ', var, struct, union_kind_constant(member)))
            lines.extend('  ' + line for line in inner)
        lines.append('}')
    elif (kind == 'node' or (kind == 'interface' and type_name in types.node_interfaces)) and (
            not optional):
        # The node's wrapper (null for a nullable one's null).
        # A realm whose document went has no world to wrap it in.
        lines = ['{',
                 '  script::DomWorld* world = %s ? script::DomWorld::FromCurrentRealm(cx) : nullptr;'
                 % var,
                 '  if (%s && !world) {' % var,
                 '    return idl::ThrowTypeError(cx, "The document is gone");', '  }',
                 '  JSObject* wrapper = world ? world->Wrap(%s) : nullptr;' % var,
                 '  if (%s && !wrapper) {' % var, '    return false;', '  }',
                 '  %s.setObjectOrNull(wrapper);' % target, '}']
    else:
        raise ParseError('%s: a script implementation takes no %s (take any)' %
                         (argument['name'], type_name))
    if optional:
        return ['if (%s) {' % var] + ['  ' + line for line in lines] + ['}']
    return lines


def script_dictionary_lines(types, type_name, var, target):
    """Lines setting `target` to a new plain object of the converted
    dictionary `var`'s members (its parents' too), each as the script
    takes an argument of its type; a member without a default that was
    not given is left out."""
    members = []
    dictionary = types.dictionaries[type_name]
    while dictionary:
        members = dictionary_members(types, dictionary) + members
        dictionary = types.dictionaries.get(dictionary['parent']) if dictionary['parent'] else None
    depth = var.count('.')
    object_var = 'dictionary%d' % depth
    value_var = 'member%d' % depth
    # Of no prototype: a member not given is not read from the page's
    # Object.prototype.
    lines = ['{',
             '  JS::RootedObject %s(cx, JS_NewObjectWithGivenProto(cx, nullptr, nullptr));' %
             object_var,
             '  JS::RootedValue %s(cx);' % value_var,
             '  if (!%s) {' % object_var, '    return false;', '  }']
    for member in members:
        field = '%s.%s' % (var, cpp_field(member['name']))
        # A member without a default is an optional in its struct, a
        # required one too (always there once converted).
        as_argument = {'name': member['name'], 'type': member['type'],
                       'optional': member['default'] is None,
                       'default': member['default']}
        inner = script_value_lines(types, as_argument, field, value_var)
        inner.append('if (!JS_DefineProperty(cx, %s, "%s", %s, JSPROP_ENUMERATE)) {' %
                     (object_var, member['name'], value_var))
        inner.append('  return false;')
        inner.append('}')
        kind = types.kind(member['type'][0])
        if as_argument['optional'] and kind in ('any', 'objects') + SCRIPT_VALUE_KINDS:
            # Left out when it was not given.
            inner = ['if (!%s.isUndefined()) {' % field] + ['  ' + line for line in inner] + ['}']
        elif as_argument['optional'] and kind not in ('object', 'callback', 'dictionary'):
            inner = ['if (%s) {' % field] + ['  ' + line for line in inner[:-3]] + [
                '  if (!JS_DefineProperty(cx, %s, "%s", %s, JSPROP_ENUMERATE)) {' %
                (object_var, member['name'], value_var), '    return false;', '  }', '}']
        lines.extend('  ' + line for line in inner)
    lines.append('  %s.setObject(*%s);' % (target, object_var))
    lines.append('}')
    return lines


def script_call_lines(key, values):
    if not values:
        return ['return CallScriptImplementation(cx, args, "%s", '
                'JS::HandleValueArray::empty());' % key]
    return ['return CallScriptImplementation(cx, args, "%s", %s);' % (key, values)]


def emit_script_impl_member(types, interface, member, label, out, this_check):
    """The glue of a [ScriptImpl] member (or a [ScriptImpl] interface's):
    `this` checked (branded, for a [ScriptImpl] interface), arguments
    counted and converted, then the script's implementation called with
    them (undefined for a missing optional one)."""
    name = interface['name']
    this = this_lines(this_check, name)
    if member['kind'] == 'constructor':
        # The implementation makes the object (and brands it), told the
        # constructor `new` was called on first.
        prefix = "Failed to construct '%s'" % name
        body = ['if (!args.isConstructing()) {',
                '  return idl::ThrowTypeError(cx, "%s: Please use the \'new\' operator, this DOM '
                'object constructor cannot be called as a function.");' % prefix, '}']
        body.extend(count_check(member, prefix))
        lines, passed = argument_lines(types, member, 0, prefix)
        body.extend(lines)
        # An element interface's [HTMLConstructor] is HTMLElement's, told
        # which interface super() reached.
        html = 'HTMLConstructor' in member['attributes']
        first = 2 if html else 1
        body.append('JS::RootedValueArray<%d> values(cx);' % (len(passed) + first))
        body.append('values[0].set(args.newTarget());')
        if html:
            body.extend(['JSString* interface_name = JS_NewStringCopyZ(cx, "%s");' % name,
                         'if (!interface_name) {', '  return false;', '}',
                         'values[1].setString(interface_name);'])
        for index, (argument, var) in enumerate(zip(member['arguments'], passed)):
            body.extend(script_value_lines(types, argument, var, 'values[%d]' % (index + first)))
        body.append('if (!CallScriptImplementation(cx, args, "%s.constructor", values)) {' %
                    ('HTMLElement' if html else name))
        body.append('  return false;')
        body.append('}')
        body.append('if (!args.rval().isObject()) {')
        body.append('  return idl::ThrowTypeError(cx, "%s: no object was made.");' % prefix)
        body.append('}')
        body.append('return true;')
        emit_native(out, glue_name(interface, member, 'new'), body)
        return
    if member['kind'] == 'operation' and 'Default' in member['attributes']:
        emit_default_to_json(types, interface, member, label, out, this)
        return
    if member['kind'] == 'operation':
        arguments = member['arguments']
        # A variadic `any...` last argument is passed on as the rest of
        # the values; no other variadic one is.
        variadic = bool(arguments) and arguments[-1]['variadic']
        if any(argument['variadic'] for argument in arguments[:-1]) or (
                variadic and types.kind(arguments[-1]['type'][0]) != 'any'):
            raise ParseError('%s.%s: a script implementation takes no variadic argument but '
                             'any...' % (name, member['name']))
        prefix = "Failed to execute '%s' on '%s'" % (member['name'], label)
        body = list(this)
        body.extend(count_check(member, prefix))
        lines, passed = argument_lines(types, member, 0, prefix)
        body.extend(lines)
        count = len(passed) - (1 if variadic else 0)
        if count:
            body.append('JS::RootedValueArray<%d> values(cx);' % count)
            for index, (argument, var) in enumerate(zip(arguments[:count], passed)):
                body.extend(script_value_lines(types, argument, var, 'values[%d]' % index))
        if variadic:
            body.append('JS::RootedValueVector all(cx);')
            if count:
                body.append('for (size_t i = 0; i < %d; ++i) {' % count)
                body.append('  if (!all.append(values[i])) {')
                body.append('    return false;')
                body.append('  }')
                body.append('}')
            body.append('for (size_t i = 0; i < %s.length(); ++i) {' % passed[-1])
            body.append('  if (!all.append(%s[i])) {' % passed[-1])
            body.append('    return false;')
            body.append('  }')
            body.append('}')
        body.extend(script_call_lines('%s.%s' % (name, member['name']),
                                      'all' if variadic else 'values' if count else None))
        if is_promise(member):
            emit_native(out, glue_name(interface, member, 'run'), body)
            emit_native(out, glue_name(interface, member, 'call'),
                        ['return ReturnRejectionOnFailure(cx, args, %s(cx, argc, vp));' %
                         glue_name(interface, member, 'run')])
        else:
            emit_native(out, glue_name(interface, member, 'call'), body)
        return
    if member['kind'] != 'attribute':
        return
    key = '%s.%s' % (name, member['name'])
    if member['type'] == 'EventHandler' and 'StandaloneTarget' in interface['attributes']:
        # Kept by the target itself, in its place among its listeners.
        event_type = member['name'][2:]
        emit_native(out, glue_name(interface, member, 'get'),
                    this + ['return script::GetStandaloneEventHandler(cx, self, "%s", '
                            'args.rval());' % event_type])
        if not member['readonly']:
            emit_native(out, glue_name(interface, member, 'set'),
                        this + ['args.rval().setUndefined();',
                                'return script::SetStandaloneEventHandler(cx, self, "%s", '
                                'args.get(0));' % event_type])
        return
    emit_native(out, glue_name(interface, member, 'get'),
                this + script_call_lines(key + '.get', None))
    if member.get('stringifier'):
        # toString() is the attribute's getter.
        emit_native(out, 'Generated_%s_call_toString' % name,
                    ['return %s(cx, argc, vp);' % glue_name(interface, member, 'get')],
                    with_args=False)
    if member['readonly']:
        if 'PutForwards' in member['attributes']:
            emit_native(out, glue_name(interface, member, 'set'),
                        put_forwards_lines(this_check, member['name'],
                                           member['attributes']['PutForwards'], name))
        elif 'Replaceable' in member['attributes']:
            emit_native(out, glue_name(interface, member, 'set'),
                        replaceable_lines(this_check, member['name'], name))
        return
    prefix = "Failed to set the '%s' property on '%s'" % (member['name'], label)
    body = list(this)
    body.append('JS::RootedValueArray<1> values(cx);')
    if member['type'] == 'EventHandler':
        # A handler is a function or an object; anything else is null.
        body.append('if (args.get(0).isObject()) {')
        body.append('  values[0].set(args.get(0));')
        body.append('} else {')
        body.append('  values[0].setNull();')
        body.append('}')
    else:
        declaration, _ = types.declare(member['type'], member['nullable'], 'value', None, False)
        body.append(declaration)
        body.extend(types.convert_into(member['type'], member['nullable'], member['attributes'],
                                       'args.get(0)', 'value', '"%s"' % prefix))
        body.extend(script_value_lines(
            types, {'name': member['name'], 'type': (member['type'], member['nullable']),
                    'optional': False, 'default': None}, 'value', 'values[0]'))
    body.append('if (!CallScriptImplementation(cx, args, "%s.set", values)) {' % key)
    body.append('  return false;')
    body.append('}')
    body.append('args.rval().setUndefined();')
    body.append('return true;')
    emit_native(out, glue_name(interface, member, 'set'), body)


# The kinds of attribute a default toJSON() copies (Web IDL's JSON types
# a script implementation returns as they are).
JSON_KINDS = ('string', 'enum', 'boolean', 'integer', 'number')


def emit_default_to_json(types, interface, member, label, out, this):
    """A [Default] toJSON() of a [ScriptImpl] interface: a new plain object
    of the interface's own attributes of JSON types, each read through its
    implementation (not the page's prototype), in declaration order. No
    ancestor may have a [Default] toJSON() (whose attributes would come
    first)."""
    name = interface['name']
    if (member['name'] != 'toJSON' or member['arguments'] or
            interface.get('inherits_default_to_json')):
        raise ParseError('%s: [Default] is a toJSON() of no arguments, on an interface none of '
                         'whose ancestors has one' % name)
    body = list(this)
    body.append('JS::RootedObject result(cx, JS_NewPlainObject(cx));')
    body.append('JS::RootedValue value(cx);')
    body.append('JS::RootedValue receiver(cx, args.thisv());')
    body.append('if (!result) {')
    body.append('  return false;')
    body.append('}')
    for attribute in interface['members']:
        # An event handler is no JSON type.
        if (attribute['kind'] != 'attribute' or attribute.get('static') or
                attribute['type'] == 'EventHandler' or
                types.kind(attribute['type']) not in JSON_KINDS):
            continue
        body.append('if (!CallScriptImplementationOn(cx, receiver, "%s.%s.get", '
                    'JS::HandleValueArray::empty(), &value) ||' % (name, attribute['name']))
        body.append('    !JS_DefineProperty(cx, result, "%s", value, JSPROP_ENUMERATE)) {' %
                    attribute['name'])
        body.append('  return false;')
        body.append('}')
    body.append('args.rval().setObject(*result);')
    body.append('return true;')
    emit_native(out, glue_name(interface, member, 'call'), body)


def emit_script_or_native_member(types, interface, member, label, out, this_check):
    """A [ScriptImpl, Impl=fn] member of a DOM interface: the world's
    script's implementation where its script gave one (the script keeps a
    view of the objects the member hands out), else fn, as the member
    would be without [ScriptImpl]. Each way checks `this` and converts the
    arguments itself."""
    name = interface['name']
    if 'PageGraphReported' in member['attributes'] or 'overload' in member:
        raise ParseError('%s.%s: a member with a script and a C++ implementation is neither '
                         'reported nor overloaded' % (name, member['name']))
    if member['kind'] == 'attribute':
        roles = {'get': '%s.%s.get' % (name, member['name'])}
        if not member['readonly']:
            roles['set'] = '%s.%s.set' % (name, member['name'])
    elif member['kind'] == 'operation':
        roles = {'call': '%s.%s' % (name, member['name'])}
    else:
        raise ParseError('%s: a constructor is C++\'s or the script\'s' % name)
    script = []
    emit_script_impl_member(types, interface, member, label, script, this_check)
    # The member as C++ alone makes it: the interface with it only, and
    # none of the interface's own extras (property attributes, factory).
    plain = dict(member, attributes={key: value for key, value in member['attributes'].items()
                                     if key != 'ScriptImpl'})
    alone = dict(interface, members=[plain], iterable=None,
                 attributes={key: value for key, value in interface['attributes'].items()
                             if key not in ('CSSProperties', 'CSSWebkitAliases',
                                            'LegacyFactoryFunction')})
    reported = dict(REPORTED_NATIVES)
    native = []
    emit_glue(types, alone, native)
    REPORTED_NATIVES.clear()
    REPORTED_NATIVES.update(reported)
    names = [glue_name(interface, member, role) for role in ('get', 'set', 'call', 'run')]
    for suffix, lines in (('_script', script), ('_native', native)):
        for line in lines:
            for native_name in names:
                line = re.sub(r'\b%s\b' % native_name, native_name + suffix, line)
            out.append(line)
    for role, key in roles.items():
        native_name = glue_name(interface, member, role)
        out.append('bool %s(JSContext* cx, unsigned argc, JS::Value* vp) {' % native_name)
        out.append('  return HasScriptImplementation(cx, "%s") ? %s_script(cx, argc, vp)' %
                   (key, native_name))
        out.append('                                     : %s_native(cx, argc, vp);' %
                   native_name)
        out.append('}')
        out.append('')


def put_forwards_lines(this, name, forward, interface_name=None):
    """A [PutForwards] setter: the value is set on the attribute's object
    (o.name = v is o.name.forward = v)."""
    return this_lines(this, interface_name) + [
        'JS::RootedObject receiver(cx, args.thisv().isObject() ? &args.thisv().toObject() '
        ': JS::CurrentGlobalOrNull(cx));',
        'JS::RootedValue forwarded(cx);',
        'if (!JS_GetProperty(cx, receiver, "%s", &forwarded)) {' % name,
        '  return false;',
        '}',
        'if (!forwarded.isObject()) {',
        '  return idl::ThrowTypeError(cx, "The \'%s\' property is not an object.");' % name,
        '}',
        'JS::RootedObject target(cx, &forwarded.toObject());',
        'args.rval().setUndefined();',
        'return JS_SetProperty(cx, target, "%s", args.get(0));' % forward]


def replaceable_lines(this, name, interface_name=None):
    """A [Replaceable] setter: `this` (the global for undefined) takes the
    value as a data property of its own, which shadows the attribute."""
    return this_lines(this, interface_name) + [
        'JS::RootedObject receiver(cx, args.thisv().isObject() ? &args.thisv().toObject() '
        ': JS::CurrentGlobalOrNull(cx));',
        'args.rval().setUndefined();',
        'return JS_DefineProperty(cx, receiver, "%s", args.get(0), JSPROP_ENUMERATE);' % name]


def has_setter(member):
    """Whether an attribute's property has a setter: it is writable, or a
    readonly one that forwards or is replaced by what is set."""
    return (not member['readonly'] or 'PutForwards' in member['attributes'] or
            'Replaceable' in member['attributes'])


def is_promise(member):
    return member['return'][0].startswith('Promise<')


def reflect_keywords(member):
    """A [ReflectEnum=(a, b)] attribute's keywords, its missing value default
    ([ReflectMissing], "" unless given; null for a nullable one) and its
    invalid value default ([ReflectInvalid], the missing one unless given)."""
    attributes = member['attributes']
    keywords = [keyword.strip('"') for keyword in attributes['ReflectEnum']]
    missing = attributes.get('ReflectMissing')
    invalid = attributes.get('ReflectInvalid', missing)
    literal = lambda value: 'nullptr' if value is None else '"%s"' % value
    if missing is None and not member['nullable']:
        missing = ''
        invalid = attributes.get('ReflectInvalid', '')
    table = '{' + ''.join('"%s", ' % keyword for keyword in keywords) + 'nullptr}'
    return table, literal(missing), literal(invalid)


def reflect_getter_lines(member, content):
    attributes = member['attributes']
    if 'ReflectURL' in attributes:
        return ['return ReturnString(cx, args, ReflectedUrl(self, "%s"));' % content]
    if 'ReflectEnum' in attributes:
        table, missing, invalid = reflect_keywords(member)
        return ['static constexpr const char* kKeywords[] = %s;' % table,
                'const char* keyword = ReflectedKeyword(self, "%s", kKeywords, %s, %s);' %
                (content, missing, invalid),
                'if (!keyword) {', '  args.rval().setNull();', '  return true;', '}',
                'return ReturnString(cx, args, keyword);']
    if member['type'] in ('DOMString', 'USVString'):
        if member['nullable']:
            return ['const std::string* value = ReflectedAttribute(self, "%s");' % content,
                    'if (!value) {', '  args.rval().setNull();', '  return true;', '}',
                    'return ReturnString(cx, args, *value);']
        return ['return ReturnString(cx, args, ReflectedString(self, "%s"));' % content]
    if member['type'] == 'boolean':
        return ['args.rval().setBoolean(ReflectedAttribute(self, "%s") != nullptr);' % content,
                'return true;']
    default = attributes.get('ReflectDefault', '-1' if 'ReflectNonNegative' in attributes
                             else '0')
    if member['type'] == 'unsigned long':
        return ['args.rval().setNumber(ReflectedUnsignedLong(self, "%s", %s, %s));' %
                (content, default, 'true' if 'ReflectPositive' in attributes else 'false'),
                'return true;']
    return ['args.rval().setInt32(ReflectedLong(self, "%s", %s, %s));' %
            (content, default, 'true' if 'ReflectNonNegative' in attributes else 'false'),
            'return true;']


def reflect_setter_call(member, content):
    """The lines that set a reflected attribute's content attribute from
    `value`: a number out of its range is refused with an IndexSizeError
    where the reflection is limited ([ReflectPositive],
    [ReflectNonNegative]), else written as the default."""
    attributes = member['attributes']
    if member['type'] in ('DOMString', 'USVString'):
        if member['nullable']:
            return ['if (!value) {', '  self->RemoveAttributeByQualifiedName("%s");' % content, '} else {',
                    '  self->SetAttribute("%s", *value);' % content, '}']
        return ['self->SetAttribute("%s", value);' % content]
    if member['type'] == 'boolean':
        return ['SetReflectedBoolean(self, "%s", value);' % content]
    refuse = ('  return script::idl::ThrowDomException(cx, script::idl::DomExceptionName::'
              'kIndexSizeError, "%s: the value is out of range");' % member['name'])
    if member['type'] == 'unsigned long':
        default = attributes.get('ReflectDefault', '0')
        lines = []
        if 'ReflectPositive' in attributes:
            lines += ['if (value == 0) {', refuse, '}']
        return lines + ['self->SetAttribute("%s", std::to_string(value <= 2147483647u ? value : '
                        '%s));' % (content, default)]
    if 'ReflectNonNegative' in attributes:
        return ['if (value < 0) {', refuse, '}',
                'self->SetAttribute("%s", std::to_string(value));' % content]
    return ['self->SetAttribute("%s", std::to_string(value));' % content]


def emit_glue(types, interface, out):
    """The natives of an interface's members: every attribute's getter and
    setter, every operation, the constructor and a legacy factory
    function. Each checks `this` (the interface's [This], or a member's
    own), counts and converts its arguments, then calls the named C++
    function."""
    name = interface['name']
    interface_this = interface.get('this')
    global_ = is_window_global(interface)
    label = 'Window' if global_ else name
    REPORTED_NATIVES.clear()
    REPORTED_NATIVES.update(reported_natives(interface))
    overloaded = []
    factory = interface['attributes'].get('LegacyFactoryFunction')
    if isinstance(factory, dict):
        prefix = "Failed to construct '%s'" % factory['name']
        body = ['if (!args.isConstructing()) {',
                '  return idl::ThrowTypeError(cx, "%s: Please use the \'new\' operator, this DOM '
                'object constructor cannot be called as a function.");' % prefix, '}']
        body.extend(count_check(factory, prefix))
        lines, passed = argument_lines(types, factory, 0, prefix)
        body.extend(lines)
        body.append('return Construct%s(%s);' % (factory['name'],
                                                 ', '.join(['cx', 'args'] + passed)))
        emit_native(out, 'Generated_%s_factory' % name, body)
    for member in interface['members']:
        attributes = member.get('attributes', {})
        this = attributes.get('This', interface_this)
        if member.get('static'):
            emit_static_member(types, interface, member, label, out)
            continue
        if 'ScriptImpl' in attributes and 'Impl' in attributes:
            emit_script_or_native_member(types, interface, member, label, out, this)
            continue
        if (interface_this == SCRIPT_IMPL_THIS or 'ScriptImpl' in attributes or
                (interface.get('partial') and 'ScriptImpl' in interface['attributes'])):
            emit_script_impl_member(types, interface, member, label, out, this)
            continue
        if member['kind'] == 'constructor':
            impl = attributes['Impl']
            prefix = "Failed to construct '%s'" % name
            body = ['if (!args.isConstructing()) {',
                    '  return idl::ThrowTypeError(cx, "%s: Please use the \'new\' operator, '
                    'this DOM object constructor cannot be called as a function.");' % prefix,
                    '}']
            body.extend(count_check(member, prefix))
            lines, passed = argument_lines(types, member, 0, prefix)
            body.extend(lines)
            body.append('return %s(%s);' % (impl, ', '.join(['cx', 'args'] + passed)))
            emit_native(out, glue_name(interface, member, 'new'), body)
            if 'overloads' in member:
                overloaded.append(member['overloads'])
            continue
        if member['kind'] == 'operation':
            impl = attributes.get('Impl')
            prefix = "Failed to execute '%s' on '%s'" % (member['name'], label)
            body = this_lines(this)
            body.extend(count_check(member, prefix))
            lines, passed = argument_lines(types, member, 0, prefix)
            body.extend(lines)
            if 'Call' in attributes:
                # A method of `this`'s C++ class, its result converted back;
                # an [Unwrap] interface's argument passed as its state.
                method = attributes['Call']
                if method is True:
                    method = member['name'][:1].upper() + member['name'][1:]
                values = []
                for argument, var in zip(member['arguments'], passed):
                    unwrap = types.unwrappers.get(argument['type'][0])
                    values.append('(%s ? %s(%s) : nullptr)' % (var, unwrap, var) if unwrap
                                  else var)
                call = 'self->%s(%s)' % (method, ', '.join(values))
                return_type, nullable = member['return']
                if return_type == 'undefined':
                    body.extend(['%s;' % call, 'args.rval().setUndefined();', 'return true;'])
                else:
                    body.extend(types.return_lines(return_type, nullable, call))
                emit_native(out, glue_name(interface, member, 'call'), body)
                continue
            body.append('args.rval().setUndefined();')
            body.append('return %s(%s);' % (impl, ', '.join(['cx', 'args', 'self'] + passed)))
            if 'overload' in member:
                # The dispatcher (emitted after the members) picks it, and
                # turns a promise's refusal into its rejection.
                emit_native(out, glue_name(interface, member, 'call'), body)
                if 'overloads' in member:
                    overloaded.append(member['overloads'])
            elif is_promise(member):
                # A promise-returning operation throws nothing: a refusal
                # (of `this` or an argument too) is the promise's rejection.
                emit_native(out, glue_name(interface, member, 'run'), body)
                emit_native(out, glue_name(interface, member, 'call'),
                            ['return ReturnRejectionOnFailure(cx, args, %s(cx, argc, vp));' %
                             glue_name(interface, member, 'run')])
            else:
                emit_native(out, glue_name(interface, member, 'call'), body)
            continue
        if member['kind'] != 'attribute':
            continue
        getter = this_lines(this)
        setter_call = None
        if member['type'] == 'EventHandler' and 'Impl' not in attributes:
            event_type = member['name'][2:]
            if global_:
                getter.append('return GetEventHandler(cx, self, nullptr, "%s", args.rval());' %
                              event_type)
                setter_call = ('return SetEventHandler(cx, self, nullptr, "%s", args.get(0));' %
                               event_type)
            else:
                getter.append('return GetEventHandler(cx, World(cx), EventHandlerTarget(self, '
                              '"%s"), "%s", args.rval());' % (event_type, event_type))
                setter_call = ('return SetEventHandler(cx, World(cx), EventHandlerTarget(self, '
                               '"%s"), "%s", args.get(0));' % (event_type, event_type))
            emit_native(out, glue_name(interface, member, 'get'), getter)
            if not member['readonly']:
                emit_native(out, glue_name(interface, member, 'set'),
                            this_lines(this) + ['args.rval().setUndefined();', setter_call])
            continue
        if 'Reflect' in attributes or 'ReflectURL' in attributes:
            content = attributes.get('Reflect', attributes.get('ReflectURL'))
            content = member['name'].lower() if content is True else content
            getter.extend(reflect_getter_lines(member, content))
            emit_native(out, glue_name(interface, member, 'get'), getter)
            if member.get('stringifier'):
                emit_native(out, 'Generated_%s_call_toString' % name,
                            ['return %s(cx, argc, vp);' % glue_name(interface, member, 'get')],
                            with_args=False)
            emit_setter(types, interface, member, label, this,
                        reflect_setter_call(member, content) + ['return true;'], out)
            continue
        if 'PutForwards' in attributes:
            emit_native(out, glue_name(interface, member, 'set'),
                        put_forwards_lines(this, member['name'], attributes['PutForwards']))
        elif 'Replaceable' in attributes and member['readonly']:
            emit_native(out, glue_name(interface, member, 'set'),
                        replaceable_lines(this, member['name']))
        if 'Impl' in attributes:
            getter.append('return %s(cx, args, self);' % attributes['Impl'])
            setter = 'Set' + attributes['Impl']
        elif member['type'] in NODE_LIST_TYPES:
            # A list attribute is live, the same list each time.
            getter.append('return ReturnLiveNodeList(cx, args, World(cx), self, &%s, '
                          'NodeListInterface::k%s);' % (attributes['Get'], member['type']))
            setter = attributes.get('SetImpl')
        else:
            getter.extend(types.return_lines(member['type'], member['nullable'],
                                             '%s(self)' % attributes['Get']))
            setter = attributes.get('SetImpl')
        emit_native(out, glue_name(interface, member, 'get'), getter)
        if member.get('stringifier'):
            # The href getter's own glue: toString is reported as itself.
            emit_native(out, 'Generated_%s_call_toString' % name,
                        ['return %s(cx, argc, vp);' % unreported(glue_name(interface, member,
                                                                           'get'))],
                        with_args=False)
        if not member['readonly']:
            emit_setter(types, interface, member, label, this,
                        ['return %s(cx, args, self, value);' % setter], out)
    for overloads in overloaded:
        emit_overload_dispatcher(types, interface, overloads, label, out)
    if interface.get('iterable') and interface['iterable']['key'] is not None:
        emit_pair_iterable(types, interface, out)
    if 'CSSProperties' in interface['attributes']:
        impl = interface['attributes'].get('CSSPropertyImpl', 'CssProperty')
        out.append('template <const char* kName>')
        emit_native(out, 'Generated_%s_CssGetter' % name,
                    this_lines(interface_this) + ['return %s(cx, args, self, kName);' % impl])
        setter = this_lines(interface_this) + ['std::string value;']
        setter.extend(types.convert_into('CSSOMString', False, {'LegacyNullToEmptyString': True},
                                         'args.get(0)', 'value',
                                         "\"Failed to set a property on '%s'\"" % name))
        setter.append('args.rval().setUndefined();')
        setter.append('return Set%s(cx, args, self, kName, value);' % impl)
        out.append('template <const char* kName>')
        emit_native(out, 'Generated_%s_CssSetter' % name, setter)


def emit_static_member(types, interface, member, label, out):
    """The glue of a static operation or attribute (the interface
    object's): no `this`; an operation's arguments counted and converted,
    then fn(cx, args, converted...) (a promise's refusal its rejection); an
    attribute read by [Impl=fn] fn(cx, args) or [Get=fn] `T fn(cx)`."""
    attributes = member.get('attributes', {})
    if member['kind'] == 'attribute':
        if not member['readonly']:
            raise ParseError('%s.%s: a static attribute is readonly' %
                             (interface['name'], member['name']))
        if 'Impl' in attributes:
            body = ['return %s(cx, args);' % attributes['Impl']]
        elif 'Get' in attributes:
            body = types.return_lines(member['type'], member['nullable'],
                                      '%s(cx)' % attributes['Get'])
        else:
            raise ParseError('%s.%s: a static attribute has [Impl] or [Get]' %
                             (interface['name'], member['name']))
        emit_native(out, glue_name(interface, member, 'static_get'), body)
        return
    impl = attributes.get('Impl')
    prefix = "Failed to execute '%s' on '%s'" % (member['name'], label)
    if not impl and (interface.get('this') == SCRIPT_IMPL_THIS or
                     'ScriptImpl' in interface['attributes'] or 'ScriptImpl' in attributes):
        emit_script_impl_static(types, interface, member, prefix, out)
        return
    if 'overload' in member or not impl:
        raise ParseError('%s: a static operation is not overloaded and names its [Impl]' %
                         prefix)
    body = count_check(member, prefix)
    lines, passed = argument_lines(types, member, 0, prefix)
    body.extend(lines)
    body.append('args.rval().setUndefined();')
    body.append('return %s(%s);' % (impl, ', '.join(['cx', 'args'] + passed)))
    emit_static_native(interface, member, body, out)


def emit_static_native(interface, member, body, out):
    """A static operation's native of `body`; a promise's refusal (of an
    argument too) becomes its rejection."""
    if is_promise(member):
        emit_native(out, glue_name(interface, member, 'static_run'), body)
        emit_native(out, glue_name(interface, member, 'static'),
                    ['return ReturnRejectionOnFailure(cx, args, %s(cx, argc, vp));' %
                     glue_name(interface, member, 'static_run')])
    else:
        emit_native(out, glue_name(interface, member, 'static'), body)


def emit_script_impl_static(types, interface, member, prefix, out):
    """A static operation of a [ScriptImpl] interface: its arguments
    counted and converted, then the script's "static <name>" called on the
    interface object."""
    if 'overload' in member or any(argument['variadic'] for argument in member['arguments']):
        raise ParseError('%s: a script\'s static operation is not overloaded or variadic' %
                         prefix)
    body = count_check(member, prefix)
    lines, passed = argument_lines(types, member, 0, prefix)
    body.extend(lines)
    if passed:
        body.append('JS::RootedValueArray<%d> values(cx);' % len(passed))
        for index, (argument, var) in enumerate(zip(member['arguments'], passed)):
            body.extend(script_value_lines(types, argument, var, 'values[%d]' % index))
    body.extend(script_call_lines('%s.static %s' % (interface['name'], member['name']),
                                  'values' if passed else None))
    emit_static_native(interface, member, body, out)


def emit_setter(types, interface, member, label, this, call, out):
    """The setter of an attribute: `this` checked, the value converted,
    then `call` (lines that may use self and value)."""
    prefix = "Failed to set the '%s' property on '%s'" % (member['name'], label)
    body = this_lines(this)
    if member['type'] == 'EventHandler':
        # An [Impl] handler's holder takes it as Web IDL converts one: an
        # object (a function or not) is kept, anything else is null.
        body.append('JS::RootedValue value(cx, args.get(0).isObject() ? args.get(0) : '
                    'JS::NullValue());')
    else:
        declaration, _ = types.declare(member['type'], member['nullable'], 'value', None, False)
        body.append(declaration)
        body.extend(types.convert_into(member['type'], member['nullable'], member['attributes'],
                                       'args.get(0)', 'value', '"%s"' % prefix))
    body.append('args.rval().setUndefined();')
    body.extend(call)
    emit_native(out, glue_name(interface, member, 'set'), body)


# The natives of [PageGraphReported] members being emitted: native name ->
# (the name the page graph reports, the use). Filled per interface by
# emit_glue.
REPORTED_NATIVES = {}
REPORTED_USES = {'get': 'kGetter', 'set': 'kSetter', 'call': 'kMethod', 'new': 'kConstructor'}


def reported_natives(interface):
    """The natives of an interface's members that the page graph reports
    ([PageGraphReported] on the member or on the interface), with the name
    each is reported under ("Location.href.get")."""
    label = 'Window' if is_window_global(interface) else interface['name']
    everything = 'PageGraphReported' in interface['attributes']
    natives = {}
    for member in interface['members']:
        if not (everything or 'PageGraphReported' in member.get('attributes', {})):
            continue
        if member.get('static'):
            role = 'static_get' if member['kind'] == 'attribute' else 'static'
            natives[glue_name(interface, member, role)] = (
                '%s.%s%s' % (label, member['name'], '.get' if role == 'static_get' else ''),
                'kGetter' if role == 'static_get' else 'kMethod')
        elif member['kind'] == 'attribute':
            natives[glue_name(interface, member, 'get')] = ('%s.%s.get' % (label, member['name']),
                                                            'kGetter')
            if has_setter(member):
                natives[glue_name(interface, member, 'set')] = (
                    '%s.%s.set' % (label, member['name']), 'kSetter')
            if member.get('stringifier'):
                natives['Generated_%s_call_toString' % interface['name']] = (
                    '%s.toString' % label, 'kMethod')
        elif member['kind'] == 'operation':
            natives[glue_name(interface, dispatcher(member), 'call')] = (
                '%s.%s' % (label, member['name']), 'kMethod')
        elif member['kind'] == 'constructor':
            natives[glue_name(interface, member, 'new')] = ('%s.constructor' % label,
                                                            'kConstructor')
    return natives


def unreported(native):
    """The name of a native's own glue when the page graph reports it."""
    return native + '_unreported' if native in REPORTED_NATIVES else native


def emit_native(out, native, body, with_args=True):
    reported = REPORTED_NATIVES.get(native)
    if reported:
        # The glue runs as it would, then its use is reported (nothing
        # while no page graph is recorded).
        REPORTED_NATIVES.pop(native)
        emit_native(out, native + '_unreported', body, with_args)
        REPORTED_NATIVES[native] = reported
        out.append('bool %s(JSContext* cx, unsigned argc, JS::Value* vp) {' % native)
        out.append('  const bool ok = %s_unreported(cx, argc, vp);' % native)
        out.append('  ReportGeneratedWebApiUse(cx, "%s", WebApiUse::%s, '
                   'JS::CallArgsFromVp(argc, vp), ok);' % reported)
        out.append('  return ok;')
        out.append('}')
        out.append('')
        return
    out.append('bool %s(JSContext* cx, unsigned argc, JS::Value* vp) {' % native)
    if with_args:
        out.append('  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);')
    out.extend('  ' + line for line in body)
    out.append('}')
    out.append('')


def camel_case(css_name):
    if css_name == 'float':
        return 'cssFloat'
    parts = css_name.split('-')
    return parts[0] + ''.join(part[:1].upper() + part[1:] for part in parts[1:])


def runtime_enabled(member):
    """The runtime feature a member exists behind ([RuntimeEnabled=F]), or
    None."""
    feature = member.get('attributes', {}).get('RuntimeEnabled')
    if feature and member['kind'] != 'operation':
        raise ParseError('%s: only an operation exists behind a runtime feature' %
                         member['name'])
    return feature


def unforgeable(member):
    return 'LegacyUnforgeable' in member.get('attributes', {})


def accessor_entries(interface, on_instance=False):
    """The JSPropertySpec entries of an interface's attributes: those of the
    prototype, or (`on_instance`) the [LegacyUnforgeable] ones each object
    holds itself, which a page can neither delete nor redefine."""
    name = interface['name']
    flags = 'JSPROP_ENUMERATE | JSPROP_PERMANENT' if on_instance else 'JSPROP_ENUMERATE'
    entries = []
    for member in interface['members']:
        if (member['kind'] != 'attribute' or unforgeable(member) != on_instance or
                member.get('static')):
            continue
        getter = glue_name(interface, member, 'get')
        if not has_setter(member):
            entries.append('    JS_PSG("%s", %s, %s),' % (member['name'], getter, flags))
        else:
            entries.append('    JS_PSGS("%s", %s, %s, %s),' %
                           (member['name'], getter, glue_name(interface, member, 'set'), flags))
    if on_instance:
        return entries
    seen = set(m['name'] for m in interface['members'])
    properties = interface['attributes'].get('CSSProperties', [])
    aliased = interface['attributes'].get('CSSWebkitAliases', [])
    named = [(css_name.strip('"'), (css_name.strip('"'), camel_case(css_name.strip('"'))))
             for css_name in properties]
    # A -webkit- alias reads and writes its property: under its dashed,
    # camel-cased ("WebkitTransform") and webkit-cased ("webkitTransform")
    # names.
    for css_name in aliased:
        css_name = css_name.strip('"')
        if '"%s"' % css_name not in properties and css_name not in properties:
            raise ParseError('%s: the -webkit- alias of %s, which is not a property' %
                             (name, css_name))
        prefixed = '-webkit-' + css_name
        webkit_cased = camel_case(prefixed)
        named.append((css_name, (prefixed, webkit_cased, 'w' + webkit_cased[1:])))
    for css_name, property_names in named:
        constant = 'kCss_%s' % css_name.replace('-', '_')
        for property_name in property_names:
            if property_name in seen:
                continue
            seen.add(property_name)
            entries.append('    JS_PSGS("%s", Generated_%s_CssGetter<%s>, '
                           'Generated_%s_CssSetter<%s>, JSPROP_ENUMERATE),' %
                           (property_name, name, constant, name, constant))
    return entries


def method_entries(interface, on_instance=False):
    flags = ('JSPROP_ENUMERATE | JSPROP_PERMANENT | JSPROP_READONLY' if on_instance else
             'JSPROP_ENUMERATE')
    entries = []
    for member in interface['members']:
        if unforgeable(member) != on_instance or runtime_enabled(member) or member.get('static'):
            continue
        if member['kind'] == 'operation':
            if 'overload' in member and 'overloads' not in member:
                continue
            length = required_arguments(member)
            if 'overloads' in member:
                # The dispatcher's, whose length is the fewest arguments an
                # overload takes.
                length = min(required_arguments(o) for o in member['overloads'])
                member = dispatcher(member)
            entries.append('    JS_FN("%s", %s, %d, %s),' %
                           (member['name'], glue_name(interface, member, 'call'),
                            length, flags))
        elif member['kind'] == 'attribute' and member.get('stringifier'):
            entries.append('    JS_FN("toString", Generated_%s_call_toString, 0, %s),' %
                           (interface['name'], flags))
    iterable = interface.get('iterable')
    if not on_instance and iterable and iterable['key'] is not None:
        # A pair iterator's operations (its @@iterator is entries itself:
        # the prototype's iteration, see iteration_entry).
        for operation in ITERABLE_OPERATIONS:
            entries.append('    JS_FN("%s", Generated_%s_call_%s, %d, %s),' %
                           (operation, interface['name'], operation,
                            1 if operation == 'forEach' else 0, flags))
    return entries


def iteration_entry(interface):
    """How the interface's prototype iterates, for its table: the
    script::Iteration and the operation its @@iterator (an [AsyncIterator]
    one's @@asyncIterator) is (or nullptr). A value iterator's operations and an indexed list's @@iterator are
    %Array.prototype%'s own functions (as the world had them before any
    page script), which no function table can name."""
    iterable = interface.get('iterable')
    if iterable and iterable['key'] is None:
        return 'script::Iteration::kArrayMethods, nullptr'
    if iterable:
        return 'script::Iteration::kOwnOperation, "entries"'
    for member in interface['members']:
        if member['kind'] == 'operation' and 'Iterator' in member.get('attributes', {}):
            return 'script::Iteration::kOwnOperation, "%s"' % member['name']
        if member['kind'] == 'operation' and 'AsyncIterator' in member.get('attributes', {}):
            return 'script::Iteration::kOwnAsyncOperation, "%s"' % member['name']
    if any(member['kind'] == 'operation' and is_indexed_getter(member)
           for member in interface['members']):
        return 'script::Iteration::kArrayValues, nullptr'
    return 'script::Iteration::kNone, nullptr'


def emit_pair_iterable(types, interface, out):
    """A pair iterator's glue: the source of its pairs (the [Impl=fn]
    of its declaration, fn(cx, self, index, key, value) of the
    [Unwrap]ped object, or the script's `iterable(index)`), its iterator
    prototype's next, and entries, keys, values and forEach, each
    checking `this` as the interface's members do."""
    name = interface['name']
    iterable = interface['iterable']
    this = interface.get('this')
    pair = 'Generated_%s_pair' % name
    spec = 'k%sPairIterable' % name
    out.append('script::PairLookup %s(JSContext* cx, JS::HandleObject target, uint32_t index,'
               % pair)
    out.append('    JS::MutableHandleValue key, JS::MutableHandleValue value) {')
    if this == SCRIPT_IMPL_THIS:
        out.append('  return script::ScriptImplementedPair(cx, target, "%s.iterable", index, '
                   'key, value);' % name)
    else:
        out.append('  auto* self = %s(target);' % interface['attributes']['Unwrap'])
        out.append('  if (!self) {')
        out.append('    return script::PairLookup::kPastEnd;')
        out.append('  }')
        out.append('  return %s(cx, self, index, key, value);' % iterable['attributes']['Impl'])
    out.append('}')
    out.append('')
    out.append('bool Generated_%s_iterator_next(JSContext* cx, unsigned argc, JS::Value* vp);' %
               name)
    out.append('const script::PairIterableSpec %s = {"%s Iterator", Generated_%s_iterator_next, '
               '%s};' % (spec, name, name, pair))
    emit_native(out, 'Generated_%s_iterator_next' % name,
                ['return script::PairIteratorNext(cx, args, %s);' % spec])
    for operation, kind in (('entries', 'kEntries'), ('keys', 'kKeys'), ('values', 'kValues')):
        emit_native(out, 'Generated_%s_call_%s' % (name, operation),
                    this_lines(this, name) +
                    ['return script::ReturnPairIterator(cx, args, %s, '
                     'script::PairIterationKind::%s);' % (spec, kind)])
    for_each = {'kind': 'operation', 'name': 'forEach', 'attributes': {},
                'arguments': [{'name': 'callback', 'type': ('Function', False),
                               'optional': False, 'variadic': False, 'default': None,
                               'attributes': {}},
                              {'name': 'thisArg', 'type': ('any', False), 'optional': True,
                               'variadic': False, 'default': None, 'attributes': {}}]}
    prefix = "Failed to execute 'forEach' on '%s'" % name
    body = this_lines(this, name) + count_check(for_each, prefix)
    lines, passed = argument_lines(types, for_each, 0, prefix)
    body.extend(lines)
    body.append('return script::ForEachPair(cx, args, %s, %s);' % (spec, ', '.join(passed)))
    emit_native(out, 'Generated_%s_call_forEach' % name, body)


def static_entries(interface):
    return ['    JS_FN("%s", %s, %d, JSPROP_ENUMERATE),' %
            (member['name'], glue_name(interface, member, 'static'), required_arguments(member))
            for member in interface['members']
            if member.get('static') and member['kind'] == 'operation']


def static_property_entries(interface):
    return ['    JS_PSG("%s", %s, JSPROP_ENUMERATE),' %
            (member['name'], glue_name(interface, member, 'static_get'))
            for member in interface['members']
            if member.get('static') and member['kind'] == 'attribute']


def emit_tables(interface, out):
    name = interface.get('table', interface['name'])
    out.append('const JSPropertySpec k%sProperties[] = {' % name)
    out.extend(accessor_entries(interface))
    out.append('    JS_PS_END};')
    out.append('const JSFunctionSpec k%sMethods[] = {' % name)
    out.extend(method_entries(interface))
    out.append('    JS_FS_END};')
    out.append('const JSPropertySpec k%sUnforgeableProperties[] = {' % name)
    out.extend(accessor_entries(interface, on_instance=True))
    out.append('    JS_PS_END};')
    out.append('const JSFunctionSpec k%sUnforgeableMethods[] = {' % name)
    out.extend(method_entries(interface, on_instance=True))
    out.append('    JS_FS_END};')


def emit(interfaces, types):
    out = []
    out.append('// Generated by generate_dom_bindings.py from the DOM\'s IDL files. Do not edit.')
    out.append('// Included by dom_world.cc after its natives.')
    out.append('')
    for interface in interfaces:
        if interface.get('partial'):
            raise ParseError('partial interface %s: a module\'s members of the DOM\'s '
                             'interface are declared in the module' % interface['name'])
        if static_entries(interface) or static_property_entries(interface):
            raise ParseError('%s: static members are a module interface\'s' %
                             interface['name'])
    is_global = lambda interface: 'Global' in interface['attributes']
    globals_ = [interface for interface in interfaces if is_global(interface)]
    interfaces = [interface for interface in interfaces if not is_global(interface)]
    index_of = {interface['name']: i for i, interface in enumerate(interfaces)}
    for interface in interfaces:
        out.append('constexpr int k%sInterface = %d;' % (interface['name'],
                                                          index_of[interface['name']]))
    out.append('')
    for interface in interfaces:
        name = interface['name']
        for css_name in interface['attributes'].get('CSSProperties', []):
            css_name = css_name.strip('"')
            out.append('constexpr char kCss_%s[] = "%s";' % (css_name.replace('-', '_'),
                                                             css_name))
        emit_glue(types, interface, out)
        emit_tables(interface, out)
        out.append('const InterfaceConstant k%sConstants[] = {' % name)
        for member in interface['members']:
            if member['kind'] == 'const':
                out.append('    {"%s", %d},' % (member['name'], member['value']))
        out.append('    {nullptr, 0}};')
        tags = interface['attributes'].get('Tags', [])
        out.append('const char* const k%sTags[] = {%s};' %
                   (name, ''.join('"%s", ' % tag for tag in tags) + 'nullptr'))
        out.append('')
    for interface in globals_:
        name = interface['name']
        emit_glue(types, interface, out)
        emit_tables(interface, out)
        # The window is its parent interface's object too: its members are
        # the parent prototype's own functions, defined on the global.
        out.append('constexpr int k%sParentInterface = %s;' %
                   (name, 'k%sInterface' % interface['parent'] if interface['parent'] else '-1'))
        out.append('')
    out.append('const InterfaceSpec kInterfaces[] = {')
    for interface in interfaces:
        name = interface['name']
        parent = index_of[interface['parent']] if interface['parent'] else -1
        constructors = [m for m in interface['members'] if m['kind'] == 'constructor']
        constructor, length = constructor_entry(interface, constructors)
        exposed = 'false' if 'LegacyNoInterfaceObject' in interface['attributes'] else 'true'
        factory = interface['attributes'].get('LegacyFactoryFunction')
        factory_entry = ('"%s", Generated_%s_factory, %d' %
                         (factory['name'], name, required_arguments(factory))
                         if isinstance(factory, dict) else 'nullptr, nullptr, 0')
        out.append('    {"%s", %d, k%sProperties, k%sMethods, k%sUnforgeableProperties, '
                   'k%sUnforgeableMethods, k%sConstants, k%sTags, %s, %d, %s, %s, %s},' %
                   (name, parent, name, name, name, name, name, name, constructor, length,
                    exposed, factory_entry, iteration_entry(interface)))
    out.append('};')
    out.append('')
    return '\n'.join(out)


# Dictionary members whose names are C++ keywords take a trailing
# underscore as fields (ScrollIntoViewOptions.inline is `inline_`).
CPP_KEYWORDS = {'inline', 'default', 'delete', 'new', 'class', 'private', 'public', 'register',
                'template', 'this', 'union', 'auto', 'operator', 'explicit', 'namespace'}


def cpp_field(name):
    return name + '_' if name in CPP_KEYWORDS else name


def dictionary_members(types, dictionary):
    return sorted(dictionary['members'], key=lambda member: member['name'])


def named_property_spec(types, interface):
    """The NamedPropertySpec fields of a [ScriptImpl] interface's named
    getter, setter and deleter (operations of a string name, the glue of
    each), or None when it has no named getter."""
    if interface.get('partial'):
        return None
    specials = {}
    for member in interface['members']:
        for special in member.get('special') or []:
            arguments = member['arguments']
            if not arguments or types.kind(arguments[0]['type'][0]) != 'string':
                continue
            if special in specials:
                raise ParseError('%s: two named %ss' % (interface['name'], special))
            specials[special] = glue_name(interface, member, 'call')
    if not specials:
        return None
    if 'getter' not in specials:
        raise ParseError('%s: a named setter or deleter without a named getter' %
                         interface['name'])
    return ', '.join(specials.get(role, 'nullptr') for role in ('getter', 'setter', 'deleter'))


def union_struct_lines(types, union):
    """A union's C++ form: which member it holds, and that member's value
    (the others keep their defaults)."""
    struct = union_struct(union)
    members = union_members(union)
    lines = ['// %s, as converted from a page\'s value.' % union,
             'struct %s {' % struct,
             '  enum class Kind { %s };' % ', '.join(union_kind_constant(m) for m in members)]
    rooted = []
    fields = []
    for member in members:
        kind = types.kind(member)
        field = union_field(member)
        if kind == 'dictionary':
            rooted.append('%s(cx)' % field)
            fields.append('  %s %s;' % (member, field))
        elif kind in ('object', 'callback', 'event', 'buffer') or (kind == 'interface' and
                                                         member in types.unwrappers):
            rooted.append('%s(cx)' % field)
            fields.append('  JS::Rooted<JSObject*> %s;' % field)
        else:
            cpp = types.plain_type(member, False)
            fields.append('  %s %s%s;' % (cpp, field, ' = %s' % types.literal(member, False, None)
                                          if kind != 'string' and kind != 'strings' else ''))
    lines.append('  explicit %s(JSContext* cx)%s {%s}' %
                 (struct, ' : ' + ', '.join(rooted) if rooted else '',
                  '' if rooted else ' static_cast<void>(cx); '))
    lines.append('  Kind kind = Kind::%s;' % union_kind_constant(members[0]))
    # Set for a nullable union's null (then no member is held).
    lines.append('  bool is_null = false;')
    lines.extend(fields)
    lines.append('};')
    lines.append('')
    return lines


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
    definitions = dictionary_definitions(types, dictionaries, types.unions)
    if any('scoped_refptr<dom::' in line for line in definitions):
        # Dictionaries that hold nodes, unwrapped from their wrappers.
        out.append('#include "renderer/bindings/dom_world.h"')
        out.append('#include "renderer/dom/element.h"')
    out.append('')
    out.append('namespace dom {')
    out.append('class Element;')
    out.append('class Node;')
    out.append('}  // namespace dom')
    out.append('')
    out.append('namespace script {')
    out.append('')
    out.extend(definitions)
    out.append('}  // namespace script')
    out.append('')
    out.append('#endif  // RENDERER_BINDINGS_DOM_DICTIONARIES_H_')
    out.append('')
    return '\n'.join(out)


def dictionary_definitions(types, dictionaries, unions):
    """The structs of `dictionaries`, each with its converter, and of
    `unions`."""
    out = []
    for dictionary in dictionaries:
        name = dictionary['name']
        parent = dictionary['parent']
        out.append('struct %s%s {' % (name, ' : %s' % parent if parent else ''))
        rooted = []
        fields = []
        for member in dictionary['members']:
            type_name, nullable = member['type']
            kind = types.kind(type_name)
            if kind in ('any', 'objects') + SCRIPT_VALUE_KINDS:
                # A sequence<object> is undefined until converted (empty).
                rooted.append('%s(cx, %s)' % (cpp_field(member['name']), 'JS::NullValue()'
                                               if member['default'] == 'null' else
                                               'JS::UndefinedValue()'))
                fields.append('  JS::Rooted<JS::Value> %s;' % cpp_field(member['name']))
            elif kind in ('object', 'callback', 'event', 'dictionary'):
                raise ParseError('%s.%s: a member of type %s' % (name, member['name'], type_name))
            else:
                cpp = types.plain_type(type_name, nullable)
                if kind in ('node', 'interface') and cpp in ('dom::Node*', 'dom::Element*'):
                    # The node is held: a later member's getter may drop
                    # the page's last hold on it.
                    cpp = 'scoped_refptr<%s>' % cpp[:-1]
                if member['default'] is None:
                    fields.append('  std::optional<%s> %s;' % (cpp, cpp_field(member['name'])))
                else:
                    fields.append('  %s %s = %s;' % (cpp, cpp_field(member['name']),
                                                     types.literal(type_name, nullable,
                                                                   member['default'])))
        initializers = ([parent + '(cx)'] if parent else []) + rooted
        out.append('  explicit %s(JSContext* cx)%s {%s}' %
                   (name, ' : ' + ', '.join(initializers) if initializers else '',
                    '' if rooted or parent else ' static_cast<void>(cx); '))
        out.extend(fields)
        out.append('};')
        out.append('')
        out.append('// Undefined and null give the defaults (a TypeError when a member is')
        out.append('// required); another value that is not an object is a TypeError.')
        out.append('[[nodiscard]] inline bool Convert%s(JSContext* cx, JS::HandleValue value, '
                   'std::string_view what, %s* out) {' % (name, name))
        if parent:
            out.append('  if (!Convert%s(cx, value, what, out)) {' % parent)
            out.append('    return false;')
            out.append('  }')
        # Undefined and null hold no member: the first required one (in
        # the order members are read) is missing.
        required = [m['name'] for m in dictionary_members(types, dictionary) if m['required']]
        out.append('  if (value.isNullOrUndefined()) {')
        if required:
            out.append('    return idl::ThrowTypeError(cx, std::string(what) + ": required '
                       'member %s is undefined.");' % required[0])
        else:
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
            field = 'out->' + cpp_field(member['name'])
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
            if kind not in ('any', 'objects') + SCRIPT_VALUE_KINDS and member['default'] is None:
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
    for union in unions:
        out.extend(union_struct_lines(types, union))
    return out


def emit_namespaces(types, namespaces, out):
    """The glue of each namespace's members (as static members are: no
    `this`, fn(cx, args, converted...)), their tables, and
    kModuleNamespaces, the table script::InstallNamespaces makes the
    global's namespace objects from."""
    for namespace in namespaces:
        if namespace['attributes'].get('Exposed', 'Window') != 'Window':
            raise ParseError('namespace %s: on the window only' % namespace['name'])
        for member in namespace['members']:
            emit_static_member(types, namespace, member, namespace['name'], out)
        out.append('const JSFunctionSpec k%sNamespaceMethods[] = {' % namespace['name'])
        out.extend(static_entries(namespace))
        out.append('    JS_FS_END};')
        out.append('const JSPropertySpec k%sNamespaceProperties[] = {' % namespace['name'])
        out.extend(static_property_entries(namespace))
        out.append('    JS_PS_END};')
        out.append('')
    out.append('const script::NamespaceSpec kModuleNamespaces[] = {')
    for namespace in namespaces:
        out.append('    {"%s", k%sNamespaceMethods, k%sNamespaceProperties},' %
                   ((namespace['name'],) * 3))
    out.append('    {nullptr, nullptr, nullptr}};')
    out.append('')


def emit_module(interfaces, dictionaries, types, header_name, namespace='script',
                namespaces=()):
    """A module's include (the glue and tables of its interfaces, and
    kModuleInterfaces, whose parents are named: an interface of the DOM's
    or of the module, declared before) and its header (its dictionaries
    and the unions the DOM's header has not, in `namespace`: a module of
    its own global, checked without the DOM's, names them apart from the
    DOM's)."""
    known_unions = len(types.unions)
    glue = []
    partials = {}
    for interface in interfaces:
        if is_window_global(interface) or interface['attributes'].get('Tags'):
            raise ParseError('%s: a module declares no window or element interface' %
                             interface['name'])
        name = interface['name']
        if 'Global' in interface['attributes'] and (interface['this'] != SCRIPT_IMPL_THIS or
                                                    interface.get('partial')):
            # A worker's global scope: its members are the global's own,
            # `this` checked as a [ScriptImpl] interface's is.
            raise ParseError('%s: a worker\'s global interface is a whole [ScriptImpl] one' %
                             name)
        if interface.get('partial') and name == 'Window' and \
                'This' not in interface['attributes']:
            # The DOM's window check is its own; a module's members of the
            # window name theirs.
            raise ParseError('partial interface Window: a module\'s window members need a '
                             '[This]')
        if interface.get('partial'):
            # Its tables are named apart from its interface's (and from
            # another partial's of it).
            partials[name] = partials.get(name, 0) + 1
            interface['table'] = '%sPartial%d' % (name, partials[name])
            if interface['this'] == PARTIAL_NODE_THIS % name and partials[name] == 1:
                node = interface['partial_node']
                glue.append('dom::%s* %s(JSContext* cx, const JS::CallArgs& args) {' %
                            (node, interface['this']))
                glue.append('  return This%sOfInterface(cx, args, "%s");' % (node, name))
                glue.append('}')
                glue.append('')
        emit_glue(types, interface, glue)
        emit_tables(interface, glue)
        glue.append('const JSFunctionSpec k%sStaticMethods[] = {' % interface.get('table', name))
        glue.extend(static_entries(interface))
        glue.append('    JS_FS_END};')
        glue.append('const JSPropertySpec k%sStaticProperties[] = {' %
                    interface.get('table', name))
        glue.extend(static_property_entries(interface))
        glue.append('    JS_PS_END};')
        glue.append('const InterfaceConstant k%sConstants[] = {' % interface.get('table', name))
        for member in interface['members']:
            if member['kind'] == 'const':
                glue.append('    {"%s", %d},' % (member['name'], member['value']))
        glue.append('    {nullptr, 0}};')
        glue.append('const script::ModuleRuntimeMethod k%sRuntimeMethods[] = {' %
                    interface.get('table', name))
        for member in interface['members']:
            if runtime_enabled(member):
                glue.append('    {"%s", "%s", %s, %d},' %
                            (runtime_enabled(member), member['name'],
                             glue_name(interface, member, 'call'), required_arguments(member)))
        glue.append('    {nullptr, nullptr, nullptr, 0}};')
        glue.append('')
    unions = types.unions[known_unions:]
    guard = 'RENDERER_GENERATED_%s_' % re.sub(r'[^A-Za-z0-9]', '_', header_name).upper()
    header = ['// Generated by generate_dom_bindings.py from a Web API module\'s IDL files. '
              'Do not edit.',
              '// The dictionaries its operations take, each with its converter.',
              '#ifndef ' + guard, '#define ' + guard, '',
              '#include "renderer/bindings/dom_dictionaries.h"',
              '#include "renderer/bindings/generated_glue.h"', '', 'namespace %s {' % namespace,
              '']
    header.extend(dictionary_definitions(types, dictionaries, unions))
    header.extend(['}  // namespace %s' % namespace, '', '#endif  // ' + guard, ''])
    out = ['// Generated by generate_dom_bindings.py from a Web API module\'s IDL files. '
           'Do not edit.',
           '// Included by the module\'s layer after the functions its declarations name.',
           '']
    for dictionary in dictionaries:
        out.append('using %s::%s;' % (namespace, dictionary['name']))
        out.append('using %s::Convert%s;' % (namespace, dictionary['name']))
    for union in unions:
        out.append('using %s::%s;' % (namespace, union_struct(union)))
    out.append('')
    out.extend(glue)
    if namespaces:
        emit_namespaces(types, namespaces, out)
    named_properties = {}
    for interface in interfaces:
        spec = named_property_spec(types, interface)
        if spec:
            named_properties[interface['name']] = 'k%sNamedProperties' % interface['name']
            out.append('const script::NamedPropertySpec k%sNamedProperties = {%s};' %
                       (interface['name'], spec))
    out.append('const ModuleInterfaceSpec kModuleInterfaces[] = {')
    for interface in interfaces:
        name = interface['name']
        constructors = [m for m in interface['members'] if m['kind'] == 'constructor']
        constructor, length = constructor_entry(interface, constructors)
        exposed = 'false' if 'LegacyNoInterfaceObject' in interface['attributes'] else 'true'
        parent = '"%s"' % interface['parent'] if interface['parent'] else 'nullptr'
        partial = 'true' if interface.get('partial') else 'false'
        if interface.get('partial') and constructors:
            raise ParseError('partial interface %s: no constructor' % name)
        table = interface.get('table', name)
        # [RuntimeEnabled=F] on the interface (or a partial): installed
        # only while the renderer's feature F is on.
        runtime = interface['attributes'].get('RuntimeEnabled')
        # [SecureContext]: only in a secure context, which the window's
        # check answers as the feature "SecureContext".
        if 'SecureContext' in interface['attributes']:
            if runtime:
                raise ParseError('%s: [SecureContext] or [RuntimeEnabled], not both' % name)
            runtime = 'SecureContext'
        feature = '"%s"' % runtime if runtime else 'nullptr'
        # [Exposed]: on which globals; [Global]: its members the global's.
        bits = ' | '.join('script::' + bit for bit in exposure(interface))
        global_scope = 'true' if 'Global' in interface['attributes'] else 'false'
        # [ErrorPrototype]: its prototype inherits from Error.prototype.
        if 'ErrorPrototype' in interface['attributes'] and (interface['parent'] or partial == 'true'):
            raise ParseError('%s: [ErrorPrototype] is an interface\'s that inherits from none' %
                             name)
        error_prototype = 'true' if 'ErrorPrototype' in interface['attributes'] else 'false'
        # A callback interface's object: its constants alone, on a function
        # that cannot be called or constructed, of no prototype.
        callback = 'true' if interface.get('callback') else 'false'
        out.append('    {"%s", %s, k%sProperties, k%sMethods, k%sUnforgeableProperties, '
                   'k%sUnforgeableMethods, k%sConstants, %s, %d, %s, %s, k%sRuntimeMethods, '
                   'k%sStaticMethods, k%sStaticProperties, %s, %s, %s, %s, %s, %s, %s},' %
                   (name, parent, table, table, table, table, table, constructor, length,
                    exposed, partial, table, table, table, feature, bits, global_scope,
                    error_prototype, iteration_entry(interface), callback,
                    '&' + named_properties[name] if name in named_properties and
                    not interface.get('partial') else 'nullptr'))
    out.append('};')
    out.append('')
    return '\n'.join(out), '\n'.join(header)
