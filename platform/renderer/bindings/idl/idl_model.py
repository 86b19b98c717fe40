#!/usr/bin/env python3
"""The model the emitter works from: the interfaces of every IDL file
checked together (parents declared first, no member twice, every member
with what the glue needs: [Reflect], [Get], [Impl]...), each with the
`this` check its members use.
"""

from idl_parser import ParseError, Parser, tokenize


REFLECTED_TYPES = {
    'DOMString': 'ReflectedString',
    'USVString': 'ReflectedString',
    'boolean': 'ReflectedBoolean',
    'long': 'ReflectedLong',
    'unsigned long': 'ReflectedUnsignedLong',
}


# The `this` check of a [ScriptImpl] interface: an object the world's
# script branded as one of it.
SCRIPT_IMPL_THIS = 'ThisScriptImplemented'
# The `this` check a module's partial interface of a DOM node interface
# emits for itself when it names none (the DOM's own check is the DOM's
# glue's): a node (an element) of the interface, by name.
PARTIAL_NODE_THIS = 'ThisPartial%s'


def derives_from(interface, ancestor, by_name):
    while interface:
        if interface['name'] == ancestor:
            return True
        interface = by_name.get(interface['parent']) if interface['parent'] else None
    return False


# The element interfaces whose constructor a custom element class's super()
# reaches (HTML's [HTMLConstructor]): HTMLElement declares its own, and
# HTMLUnknownElement has none.
def add_html_constructor(interface, by_name):
    if ('Tags' not in interface['attributes'] or
            interface['name'] in ('HTMLElement', 'HTMLUnknownElement') or
            not derives_from(interface, 'HTMLElement', by_name) or
            any(member['kind'] == 'constructor' for member in interface['members'])):
        return
    interface['members'].append({'kind': 'constructor', 'name': 'constructor', 'arguments': [],
                                 'attributes': {'ScriptImpl': True, 'HTMLConstructor': True}})


def effective_this(interface, by_name):
    """The [This] function of an interface's members: its own, else a brand
    check of the interface for elements' interfaces below Element or for a
    [ScriptImpl] interface, else its parent's."""
    if 'ScriptImpl' in interface['attributes']:
        return SCRIPT_IMPL_THIS
    own = interface['attributes'].get('This')
    if own:
        return own
    if interface['name'] != 'Element' and derives_from(interface, 'Element', by_name):
        return 'ThisElementOf<k%sInterface>' % interface['name']
    parent = interface['parent']
    return effective_this(by_name[parent], by_name) if parent in by_name else None


def inherits_default_to_json(interface, by_name):
    """Whether an ancestor of the interface has a [Default] toJSON() (whose
    attributes a default toJSON() of the interface would collect too)."""
    parent = by_name.get(interface['parent']) if interface.get('parent') else None
    while parent:
        if any(member['kind'] == 'operation' and member.get('name') == 'toJSON' and
               'Default' in member.get('attributes', {}) for member in parent['members']):
            return True
        parent = by_name.get(parent['parent']) if parent.get('parent') else None
    return False


def partial_this(partial, by_name):
    """The `this` check of a partial interface's members: its own [This],
    else its interface's; for a DOM node interface whose check is the
    DOM's glue's own (its elements' brand check), one by name."""
    own = partial['attributes'].get('This')
    if own:
        return own
    target = by_name[partial['name']]
    this = target.get('this')
    if this == SCRIPT_IMPL_THIS or not derives_from(target, 'Node', by_name):
        return this
    partial['partial_node'] = 'Element' if derives_from(target, 'Element', by_name) else 'Node'
    return PARTIAL_NODE_THIS % partial['name']


def is_indexed_getter(member):
    """Whether the operation is an indexed property getter: "getter T
    item(unsigned long index)"."""
    return (member.get('special') == ['getter'] and len(member['arguments']) == 1 and
            member['arguments'][0]['type'] == ('unsigned long', False))


def supports_indexed_properties(interface, by_name):
    """Whether the interface or one it inherits from has an indexed
    property getter."""
    while interface:
        if any(member['kind'] == 'operation' and is_indexed_getter(member)
               for member in interface['members']):
            return True
        interface = by_name.get(interface['parent']) if interface['parent'] else None
    return False


def has_integer_length(interface, by_name):
    while interface:
        for member in interface['members']:
            if member['kind'] == 'attribute' and member['name'] == 'length':
                return member['type'] in ('unsigned long', 'long')
        interface = by_name.get(interface['parent']) if interface['parent'] else None
    return False


# The operations an iterable declaration makes (none may be declared
# beside it).
ITERABLE_OPERATIONS = ('entries', 'keys', 'values', 'forEach')


def lift_iterable(interface, by_name, source):
    """Takes the interface's iterable declaration out of its members
    into interface['iterable'] (None without one), as Web IDL allows it:
    one per interface, none on an interface it inherits from, none beside
    members named as the operations it makes; a value iterator on an
    interface that supports indexed properties and has an integer length,
    a pair iterator on one that does not; a pair iterator of a C++
    interface has [Impl=fn] (the pair at an index) and [Unwrap]."""
    declared = [m for m in interface['members'] if m['kind'] == 'iterable']
    interface['members'] = [m for m in interface['members'] if m['kind'] != 'iterable']
    interface['iterable'] = declared[0] if declared else None
    if not declared:
        return
    where = '%s: %s' % (source, interface['name'])
    if len(declared) > 1:
        raise ParseError('%s declares two iterables' % where)
    if interface.get('partial'):
        raise ParseError('%s: a partial interface declares no iterable' % where)
    ancestor = by_name.get(interface['parent']) if interface['parent'] else None
    while ancestor:
        if ancestor.get('iterable'):
            raise ParseError('%s is iterable as %s is' % (where, ancestor['name']))
        ancestor = by_name.get(ancestor['parent']) if ancestor['parent'] else None
    for member in interface['members']:
        if member['name'] in ITERABLE_OPERATIONS or 'Iterator' in member.get('attributes', {}):
            raise ParseError('%s.%s: the iterable declaration makes it' %
                             (where, member['name']))
    iterable = declared[0]
    indexed = supports_indexed_properties(interface, by_name)
    if iterable['key'] is None:
        if not indexed or not has_integer_length(interface, by_name):
            raise ParseError('%s: a value iterator is an indexed list\'s (a getter and a '
                             'length)' % where)
        if iterable['attributes']:
            raise ParseError('%s: a value iterator is Array.prototype\'s' % where)
        return
    if indexed:
        raise ParseError('%s: an indexed list iterates its values' % where)
    if 'ScriptImpl' not in interface['attributes'] and (
            'Impl' not in iterable['attributes'] or 'Unwrap' not in interface['attributes']):
        raise ParseError('%s: a pair iterator of C++ has [Impl=fn] and its interface '
                         '[Unwrap]' % where)


def check(interfaces, source):
    names = set()
    by_name = {}
    for interface in interfaces:
        lift_iterable(interface, by_name, source)
        if interface.get('partial'):
            # Its members join an interface declared before (whose own
            # members they must not repeat); `this` is its own [This]'s or
            # the interface's.
            if interface['name'] not in by_name:
                raise ParseError('%s: partial interface %s: %s is not declared before it' %
                                 (source, interface['name'], interface['name']))
            base = by_name[interface['name']]
            own = set(member['name'] for member in base['members'])
            for member in interface['members']:
                # [Replaces]: a module's member defined over the DOM's of
                # that name, which stays for worlds without the module.
                if member['name'] in own and not (
                        'Replaces' in member.get('attributes', {}) and
                        base.get('source') != interface.get('source')):
                    raise ParseError('%s: %s.%s declared twice' %
                                     (source, interface['name'], member['name']))
        elif interface['name'] in names:
            raise ParseError('%s: %s declared twice' % (source, interface['name']))
        if interface['parent'] and interface['parent'] not in names:
            raise ParseError('%s: %s inherits from %s, which is not declared before it' %
                             (source, interface['name'], interface['parent']))
        if not interface.get('partial'):
            names.add(interface['name'])
            by_name[interface['name']] = interface
            add_html_constructor(interface, by_name)
        members = set()
        needs_this = 'CSSProperties' in interface['attributes']
        # Its members are the world's script's, behind the glue.
        script_impl = 'ScriptImpl' in interface['attributes']
        if 'StandaloneTarget' in interface['attributes'] and not script_impl:
            raise ParseError('%s: %s: a [StandaloneTarget] is a [ScriptImpl] interface\'s' %
                             (source, interface['name']))
        overloads = overloaded_operations(interface, source)
        for member in interface['members']:
            key = (bool(member.get('static')), member['name'])
            if key in members and key not in overloads:
                raise ParseError('%s: %s.%s declared twice' %
                                 (source, interface['name'], member['name']))
            members.add(key)
            attributes = member.get('attributes', {})
            where = '%s: %s.%s' % (source, interface['name'], member['name'])
            if (member['kind'] in ('attribute', 'operation') and 'This' not in attributes and
                    not member.get('static')):
                needs_this = True
            if member.get('special') and not script_impl and not is_indexed_getter(member):
                # The object's own exotic behaviour is its script's (an
                # indexed one's items may be the object's own, an array's).
                raise ParseError('%s: named properties are a [ScriptImpl] interface\'s' % where)
            # [ScriptImpl, Impl=fn] on a member of a DOM interface: the
            # script's where the world's script implements it, else fn's.
            with_native = (not script_impl and not interface.get('partial') and
                           'ScriptImpl' in attributes and 'Impl' in attributes)
            if (script_impl or 'ScriptImpl' in attributes) and not with_native:
                if 'Impl' in attributes or 'Get' in attributes or 'Reflect' in attributes:
                    raise ParseError('%s: a [ScriptImpl] member is its script\'s' % where)
                continue
            if member['kind'] == 'attribute':
                if 'ReflectURL' in attributes and member['type'] != 'USVString':
                    raise ParseError('%s: a URL is reflected as USVString' % where)
                if 'Reflect' in attributes or 'ReflectURL' in attributes:
                    if member['type'] not in REFLECTED_TYPES:
                        raise ParseError('%s: %s is not reflected' % (where, member['type']))
                    if member['nullable'] and member['type'] not in ('DOMString', 'USVString'):
                        raise ParseError('%s: only a string is reflected as nullable' % where)
                    if 'ReflectEnum' in attributes and member['type'] != 'DOMString':
                        raise ParseError('%s: a keyword is reflected as DOMString' % where)
                elif member['type'] == 'EventHandler':
                    if not member['name'].startswith('on'):
                        raise ParseError('%s: an event handler is named on<type>' % where)
                elif 'Impl' in attributes:
                    pass
                elif 'Get' not in attributes:
                    raise ParseError('%s has neither [Reflect], [Impl] nor [Get]' % where)
                elif not member['readonly'] and 'SetImpl' not in attributes:
                    raise ParseError('%s is writable but has no [SetImpl]' % where)
            if member['kind'] in ('operation', 'constructor'):
                if 'Impl' not in attributes and (member['kind'] == 'constructor' or
                                                 'Call' not in attributes):
                    raise ParseError('%s() has neither [Impl] nor [Call]' % where)
                for index, argument in enumerate(member['arguments']):
                    if argument['variadic'] and index != len(member['arguments']) - 1:
                        raise ParseError('%s(): only the last argument is variadic' % where)
        interface['this'] = (partial_this(interface, by_name) if interface.get('partial')
                             else effective_this(interface, by_name))
        interface['inherits_default_to_json'] = inherits_default_to_json(interface, by_name)
        if needs_this and not interface['this']:
            raise ParseError('%s: %s has generated members but no [This]' %
                             (source, interface['name']))


def check_namespaces(namespaces, interfaces, source):
    """A namespace's name is no interface's and its members are plain: each
    named once, an operation with its [Impl], an attribute with [Impl] or
    [Get]."""
    names = set(interface['name'] for interface in interfaces)
    for namespace in namespaces:
        name = namespace['name']
        if name in names:
            raise ParseError('%s: %s declared twice' % (source, name))
        names.add(name)
        members = set()
        for member in namespace['members']:
            where = '%s: %s.%s' % (source, name, member['name'])
            if member['name'] in members:
                raise ParseError('%s declared twice (a namespace has no overloads)' % where)
            members.add(member['name'])
            attributes = member.get('attributes', {})
            if member['kind'] == 'operation' and 'Impl' not in attributes:
                raise ParseError('%s() has no [Impl]' % where)
            if member['kind'] == 'attribute' and not ('Impl' in attributes or 'Get' in attributes):
                raise ParseError('%s has neither [Impl] nor [Get]' % where)


def overloaded_operations(interface, source):
    """The names of the interface's overloaded operations (declared more
    than once, operations each time), each overload marked with its place
    among them ('overload': 0, 1...) and the first holding the list of
    them all ('overloads')."""
    # A static member is the interface object's: it overloads none of the
    # prototype's (Response.json() beside a response's json()).
    by_name = {}
    for member in interface['members']:
        by_name.setdefault((bool(member.get('static')), member['name']), []).append(member)
    overloaded = set()
    for (static, name), declared in by_name.items():
        if len(declared) < 2:
            continue
        where = '%s: %s.%s' % (source, interface['name'], name)
        kinds = set(member['kind'] for member in declared)
        if len(kinds) != 1 or kinds.pop() not in ('operation', 'constructor'):
            raise ParseError('%s declared twice' % where)
        for member in declared:
            attributes = member.get('attributes', {})
            if ('ScriptImpl' in attributes or 'ScriptImpl' in interface['attributes'] or
                    'RuntimeEnabled' in attributes or member.get('special')):
                raise ParseError('%s: an overloaded operation is C++\'s, named and plain' % where)
        if len(set(member.get('return', ('',))[0].startswith('Promise<')
                   for member in declared)) > 1:
            raise ParseError('%s: overloads all return promises or none does' % where)
        for index, member in enumerate(declared):
            member['overload'] = index
        declared[0]['overloads'] = declared
        overloaded.add((static, name))
    return overloaded


def required_arguments(operation):
    count = 0
    for argument in operation['arguments']:
        if argument['optional'] or argument['variadic']:
            break
        count += 1
    return count



def exposed_on_a_worker(interfaces):
    """The interfaces a worker's global has, of files the window shares:
    those whose [Exposed] names a worker, and the partials of them (a
    partial of the window's, or of an element's, is the window's alone)."""
    worker_globals = ('Worker', 'DedicatedWorker', 'SharedWorker', 'ServiceWorker', '*')
    kept = set()
    out = []
    for interface in interfaces:
        exposed = interface['attributes'].get('Exposed', 'Window')
        names = exposed if isinstance(exposed, list) else [exposed]
        on_a_worker = any(name in worker_globals for name in names)
        if interface.get('partial'):
            # A partial is where its interface is, unless it names less.
            if interface['name'] in kept and (on_a_worker or
                                              'Exposed' not in interface['attributes']):
                out.append(interface)
            continue
        if on_a_worker:
            kept.add(interface['name'])
            out.append(interface)
    return out


class Model:
    """Every declaration of the IDL files, checked."""

    def __init__(self, paths, global_scope_only=False):
        self.interfaces = []
        self.dictionaries = []
        self.callbacks = set()
        self.callback_interfaces = set()
        self.enums = {}
        mixins = {}
        self.namespaces = []
        for path in paths:
            with open(path, encoding='utf-8') as source:
                parser = Parser(tokenize(source.read()), path, mixins)
                interfaces = parser.interfaces()
                # Which file declared what (a module's glue is generated
                # apart from the DOM's).
                for declaration in interfaces + parser.dictionaries + parser.namespaces:
                    declaration['source'] = path
                self.interfaces.extend(interfaces)
                self.namespaces.extend(parser.namespaces)
                self.dictionaries.extend(parser.dictionaries)
                self.callbacks |= parser.callbacks
                self.callback_interfaces |= parser.callback_interfaces
                for name, values in parser.enums.items():
                    if name in self.enums:
                        raise ParseError('%s: enum %s declared twice' % (path, name))
                    self.enums[name] = values
        if global_scope_only:
            self.interfaces = exposed_on_a_worker(self.interfaces)
        check(self.interfaces, ' '.join(paths))
        check_namespaces(self.namespaces, self.interfaces, ' '.join(paths))
        by_name = {interface['name']: interface for interface in self.interfaces
                   if not interface.get('partial')}
        # The interfaces whose objects are node wrappers.
        self.node_interfaces = [interface['name'] for interface in self.interfaces
                                if not interface.get('partial') and
                                derives_from(interface, 'Node', by_name)]
        self.element_interfaces = [name for name in self.node_interfaces
                                   if derives_from(by_name[name], 'Element', by_name)]
        # The platform objects an argument may be ([Unwrap=fn] interfaces:
        # fn(JSObject*) is the object's own state, or null for another
        # object).
        self.unwrappers = {interface['name']: interface['attributes']['Unwrap']
                           for interface in self.interfaces
                           if not interface.get('partial') and
                           'Unwrap' in interface['attributes']}
        # A [ScriptImpl] interface's objects are the ones its script
        # branded (None: the glue tests the brand, IsScriptImplementedAs).
        for interface in self.interfaces:
            if (not interface.get('partial') and 'ScriptImpl' in interface['attributes'] and
                    'Unwrap' not in interface['attributes']):
                self.unwrappers[interface['name']] = None
