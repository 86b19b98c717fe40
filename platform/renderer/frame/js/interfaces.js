// The interfaces written in script over the generated ones: attributes as
// nodes (NamedNodeMap and Attr, live over the element's attributes), the
// node lists' iteration, the platform's scripts' door to trusted events,
// static ranges, mutation records, the style sheets' rule classes, and the
// interface objects of objects the window already had.
const NodeOf = global.Node, ElementOf = global.Element;
const MouseEventOf = global.MouseEvent;
const setPrototypeOf = Object.setPrototypeOf, ObjectPrototype = Object.prototype;
const getOwnPropertyNames = Object.getOwnPropertyNames, isExtensible = Object.isExtensible;
const toStringTag = Symbol.toStringTag;
const protoGetter = (proto, name) => uncurry(getOwnPropertyDescriptor(proto, name).get);
const attrElementGetAttribute = uncurry(ElementOf.prototype.getAttribute);
const attrElementSetAttribute = uncurry(ElementOf.prototype.setAttribute);
const attrElementRemoveAttribute = uncurry(ElementOf.prototype.removeAttribute);
const attrElementHasAttribute = uncurry(ElementOf.prototype.hasAttribute);
const attrElementNames = uncurry(ElementOf.prototype.getAttributeNames);
const nodeOwnerDocument = protoGetter(NodeOf.prototype, 'ownerDocument');
// Members for a prototype few pages use: added when it makes its own
// (dom.js), run while a page runs.
const afterMembers = platformShared.afterMembers, generated = platformShared.generated;
const arrayValues = Array.prototype.values;
// An indexed list's iterator, as Web IDL gives it (Array.prototype's).
const defineListIterator = proto => defineProperty(
    proto, iteratorSymbol, {__proto__: null, value: arrayValues, writable: true, configurable: true});

function illegalConstructor() { throw new TypeErrorOf('Illegal constructor'); }
// The prototype's tag, as Web IDL has it (Object.prototype.toString names
// the interface).
const tag = (I, name) =>
    defineProperty(I.prototype, toStringTag, {__proto__: null, value: name, configurable: true});
// An interface object that cannot be called or constructed, whose
// prototype inherits from `parent`'s (or Object.prototype), on the global.
function plainInterface(name, parent) {
  const I = function () { illegalConstructor(); };
  defineProperty(I, 'name', {__proto__: null, value: name, configurable: true});
  defineProperty(I, 'length', {__proto__: null, value: 0, configurable: true});
  const proto = objectCreate(parent ? parent.prototype : ObjectPrototype);
  define(proto, 'constructor', I);
  defineProperty(I, 'prototype',
                 {__proto__: null, value: proto, writable: false, enumerable: false, configurable: false});
  if (parent) { setPrototypeOf(I, parent); }
  tag(I, name);
  define(global, name, I);
  return I;
}
// A property's descriptor, without a prototype (where a page's `get` or
// `value` would be read too), enumerable as Web IDL's members are.
const memberDescriptor = (object, name) => {
  const descriptor = setPrototypeOf(getOwnPropertyDescriptor(object, name), null);
  descriptor.enumerable = true;
  return descriptor;
};
// Accessors and operations on a prototype, enumerable as Web IDL's are.
function members(proto, table) {
  const names = getOwnPropertyNames(table);
  for (let i = 0; i < names.length; ++i) { defineProperty(proto, names[i], memberDescriptor(table, names[i])); }
}
// A constructible class as an interface: members enumerable, its tag,
// on the global.
function classInterface(I, name) {
  const names = getOwnPropertyNames(I.prototype);
  for (let i = 0; i < names.length; ++i) {
    if (names[i] === 'constructor') { continue; }
    defineProperty(I.prototype, names[i], memberDescriptor(I.prototype, names[i]));
  }
  tag(I, name);
  define(global, name, I);
  return I;
}
function constants(I, table) {
  const names = objectKeys(table);
  for (let i = 0; i < names.length; ++i) {
    const descriptor =
        {__proto__: null, value: table[names[i]], writable: false, enumerable: true, configurable: false};
    defineProperty(I, names[i], descriptor);
    defineProperty(I.prototype, names[i], descriptor);
  }
}
// The state of objects made here, by object: a brand check and the
// object's slots in one lookup.
function stateOf(map, self, interfaceName) {
  const state = (self !== null && (typeof self === 'object' || typeof self === 'function'))
      ? weakMapGet(map, self) : undefined;
  if (state === undefined) {
    throw new TypeErrorOf("Illegal invocation: not a " + interfaceName);
  }
  return state;
}

// --- DOMException ---------------------------------------------------------
// The class is the prelude's (every platform script throws it); here it
// gets its tag and its place on the global.
classInterface(DOMExceptionOf, 'DOMException');

// --- Lists of nodes ---------------------------------------------------------
// The lists are the bindings' own objects (node_lists.h); their iteration
// is Array.prototype's, as Web IDL gives an indexed list (and NodeList's
// iterable declaration its forEach, entries, keys and values).
const arrayProto = Array.prototype;
const NodeListOf = global.NodeList, HTMLCollectionOf = global.HTMLCollection;
for (const name of ['forEach', 'entries', 'keys', 'values']) {
  defineProperty(NodeListOf.prototype, name, {__proto__: null, value: arrayProto[name], writable: true, enumerable: true, configurable: true});
}
defineProperty(NodeListOf.prototype, iteratorSymbol, {value: arrayProto.values, writable: true, configurable: true});
defineProperty(HTMLCollectionOf.prototype, iteratorSymbol, {value: arrayProto.values, writable: true, configurable: true});
const nodeChildNodes = protoGetter(NodeOf.prototype, 'childNodes');
const attrCreateTextNode = uncurry(global.Document.prototype.createTextNode);

// --- Attributes: NamedNodeMap and Attr ------------------------------------
// An element's attributes map is live: each read asks the element. An
// Attr is one per element and name while the attribute stays, so a
// library that compares attribute nodes sees the same one twice.
const attrState = new WeakMapOf();
const namedNodeMapState = new WeakMapOf();
// The interfaces are made with their names (attrInterfaces, below).
let Attr = null, NamedNodeMap = null;
const attrsByElement = new WeakMapOf();
function attrFor(element, name) {
  let byName = weakMapGet(attrsByElement, element);
  if (!byName) { byName = new MapOf(); weakMapSet(attrsByElement, element, byName); }
  let attr = mapGet(byName, name);
  if (!attr) {
    attr = objectCreate(attrInterfaces().Attr);
    weakMapSet(attrState, attr, {__proto__: null, element, name, detachedValue: ''});
    mapSet(byName, name, attr);
  }
  weakMapGet(attrState, attr).detachedValue = attrElementGetAttribute(element, name) || '';
  return attr;
}
// An Attr's state. One whose attribute its element no longer has (removed
// by removeAttribute, say) is detached here, keeping the last value seen.
function liveAttr(self) {
  const state = stateOf(attrState, self, 'Attr');
  if (state.element !== null) {
    const value = attrElementGetAttribute(state.element, state.name);
    if (value === null) {
      const byName = weakMapGet(attrsByElement, state.element);
      if (byName && mapGet(byName, state.name) === self) { mapDelete(byName, state.name); }
      state.element = null;
    } else {
      state.detachedValue = value;
    }
  }
  return state;
}
// An attribute removed from its element keeps its last value and no
// owner; the next attribute of that name is a new Attr.
function detachAttr(element, name) {
  const byName = weakMapGet(attrsByElement, element);
  const attr = byName && mapGet(byName, name);
  if (!attr) { return null; }
  const state = weakMapGet(attrState, attr);
  state.detachedValue = attrElementGetAttribute(element, name) || '';
  state.element = null;
  mapDelete(byName, name);
  return attr;
}
const attrValue = state => state.element === null ? state.detachedValue
                                                    : (attrElementGetAttribute(state.element, state.name) || '');
const prefixOf = name => { const at = stringIndexOf(name, ':'); return at < 0 ? null : stringSlice(name, 0, at); };
const localOf = name => { const at = stringIndexOf(name, ':'); return at < 0 ? name : stringSlice(name, at + 1); };
// The namespace of an attribute the tree keeps under `name`: the xlink,
// xml and xmlns ones by their prefixes, none for others.
const attrNamespaceOf = name => {
  const prefix = prefixOf(name);
  return prefix === 'xlink' ? 'http://www.w3.org/1999/xlink' :
         prefix === 'xml' ? 'http://www.w3.org/XML/1998/namespace' :
         name === 'xmlns' || prefix === 'xmlns' ? 'http://www.w3.org/2000/xmlns/' : null;
};
const attrMembers = () => members(Attr.prototype, {
  get name() { return liveAttr(this).name; },
  get localName() { return localOf(liveAttr(this).name); },
  get prefix() { return prefixOf(liveAttr(this).name); },
  get namespaceURI() { return attrNamespaceOf(liveAttr(this).name); },
  get ownerElement() { return liveAttr(this).element; },
  get specified() { liveAttr(this); return true; },
  get value() { return attrValue(liveAttr(this)); },
  set value(value) {
    const state = liveAttr(this);
    value = StringOf(value);
    if (state.element === null) { state.detachedValue = value; } else { attrElementSetAttribute(state.element, state.name, value); }
  },
  // An Attr is a node of its own kind: these are Node's members as an
  // attribute answers them.
  get nodeType() { liveAttr(this); return 2; },
  get nodeName() { return liveAttr(this).name; },
  get nodeValue() { return attrValue(liveAttr(this)); },
  set nodeValue(value) { this.value = value; },
  get textContent() { return attrValue(liveAttr(this)); },
  set textContent(value) { this.value = value; },
  get ownerDocument() {
    const state = liveAttr(this);
    return state.element === null ? global.document : nodeOwnerDocument(state.element);
  },
  get parentNode() { liveAttr(this); return null; },
  get parentElement() { liveAttr(this); return null; },
  get firstChild() { liveAttr(this); return null; },
  get lastChild() { liveAttr(this); return null; },
  get previousSibling() { liveAttr(this); return null; },
  get nextSibling() { liveAttr(this); return null; },
  get isConnected() { const state = liveAttr(this); return state.element !== null && state.element.isConnected; },
  // An attribute has no children: an empty list of its own, as a text
  // node's is.
  get childNodes() {
    const state = liveAttr(this);
    if (state.childNodes === undefined) {
      state.childNodes = nodeChildNodes(attrCreateTextNode(global.document, ''));
    }
    return state.childNodes;
  },
  hasChildNodes() { liveAttr(this); return false; },
});
const mapElement = self => stateOf(namedNodeMapState, self, 'NamedNodeMap');
const mapNames = element => attrElementNames(element);
function attrArgument(attr, method) {
  const state = attr !== null && typeof attr === 'object' ? weakMapGet(attrState, attr) : undefined;
  if (state === undefined) {
    throw new TypeErrorOf("Failed to execute '" + method + "' on 'NamedNodeMap': parameter 1 is not of type 'Attr'.");
  }
  return state;
}
function setNamedItem(attr) {
  const element = mapElement(this);
  attrArgument(attr, 'setNamedItem');
  const state = liveAttr(attr);
  if (state.element !== null && state.element !== element) {
    throw domError('InUseAttributeError', "Failed to execute 'setNamedItem' on 'NamedNodeMap': The node provided is an attribute node that is already an attribute of another Element; attribute nodes must be explicitly cloned.");
  }
  if (state.element === element) { return attr; }
  const old = attrElementHasAttribute(element, state.name) ? detachAttr(element, state.name) : null;
  attrElementSetAttribute(element, state.name, state.detachedValue);
  let byName = weakMapGet(attrsByElement, element);
  if (!byName) { byName = new MapOf(); weakMapSet(attrsByElement, element, byName); }
  mapSet(byName, state.name, attr);
  state.element = element;
  return old;
}
function removeNamedItem(name) {
  const element = mapElement(this);
  name = stringToLowerCase(StringOf(name));
  if (!attrElementHasAttribute(element, name)) {
    throw domError('NotFoundError', "Failed to execute 'removeNamedItem' on 'NamedNodeMap': No item with name '" + name + "' was found.");
  }
  const attr = attrFor(element, name);
  detachAttr(element, name);
  attrElementRemoveAttribute(element, name);
  return attr;
}
function getNamedItem(name) {
  const element = mapElement(this);
  name = stringToLowerCase(StringOf(name));
  return attrElementHasAttribute(element, name) ? attrFor(element, name) : null;
}
const namedNodeMapMembers = () => members(NamedNodeMap.prototype, {
  get length() { return mapNames(mapElement(this)).length; },
  item(index) {
    const element = mapElement(this);
    const names = mapNames(element);
    index = index >>> 0;
    return index < names.length ? attrFor(element, names[index]) : null;
  },
  getNamedItem,
  getNamedItemNS(namespace, localName) {
    mapElement(this);
    return namespace === null || namespace === undefined || namespace === '' ? callFunction(getNamedItem, this, localName) : null;
  },
  setNamedItem,
  setNamedItemNS(attr) { return callFunction(setNamedItem, this, attr); },
  removeNamedItem,
  removeNamedItemNS(namespace, localName) { return callFunction(removeNamedItem, this, localName); },
});
const namedNodeMapIterator = () => defineProperty(NamedNodeMap.prototype, iteratorSymbol, {
  __proto__: null,
  value: function* values() {
    const element = mapElement(this);
    const names = mapNames(element);
    for (let i = 0; i < names.length; ++i) { yield attrFor(element, names[i]); }
  }, writable: true, configurable: true});
// Made when a page first names them or an element's attributes are read:
// the prototypes, as {Attr, NamedNodeMap}.
const attrInterfaces = lazyGlobal(['Attr', 'NamedNodeMap'], () => {
  Attr = plainInterface('Attr', NodeOf);
  NamedNodeMap = plainInterface('NamedNodeMap', null);
  attrMembers();
  namedNodeMapMembers();
  namedNodeMapIterator();
  return {__proto__: null, Attr: Attr.prototype, NamedNodeMap: NamedNodeMap.prototype};
});
// The map itself: indices and attribute names read through to the
// element, as a live map's supported properties are.
function attributesOf(element) {
  const mapPrototype = attrInterfaces().NamedNodeMap;
  const map = objectCreate(mapPrototype);
  weakMapSet(namedNodeMapState, map, element);
  const index = key => typeof key === 'string' && regExpTest(/^(0|[1-9][0-9]*)$/, key) ? NumberOf(key) : -1;
  const lookup = key => {
    if (typeof key !== 'string') { return undefined; }
    const names = mapNames(element);
    const at = index(key);
    if (at >= 0) { return at < names.length ? attrFor(element, names[at]) : undefined; }
    return arrayIncludes(names, key) && !(key in mapPrototype) ? attrFor(element, key) : undefined;
  };
  const proxy = new ProxyOf(map, {
    get(target, key, receiver) { const found = lookup(key); return found !== undefined ? found : ReflectGet(target, key, receiver); },
    has(target, key) { return lookup(key) !== undefined || key in target; },
    getOwnPropertyDescriptor(target, key) {
      const found = lookup(key);
      if (found !== undefined) { return {value: found, writable: false, enumerable: index(key) >= 0, configurable: true}; }
      return getOwnPropertyDescriptor(target, key);
    },
    ownKeys(target) {
      const names = mapNames(element);
      const keys = [];
      for (let i = 0; i < names.length; ++i) { append(keys, StringOf(i)); }
      for (let i = 0; i < names.length; ++i) { append(keys, names[i]); }
      return keys;
    },
    set() { return false; },
    defineProperty() { return false; },
    deleteProperty(target, key) { return lookup(key) === undefined; },
  });
  weakMapSet(namedNodeMapState, proxy, element);
  return proxy;
}
const attributeMaps = new WeakMapOf();
function attributeMapOf(element) {
  attrElementNames(element);  // a non-element throws here
  let map = weakMapGet(attributeMaps, element);
  if (!map) { map = attributesOf(element); weakMapSet(attributeMaps, element, map); }
  return map;
}
defineProperty(ElementOf.prototype, 'attributes', {__proto__: null,
  get() { return attributeMapOf(this); },
  enumerable: true, configurable: true});
members(ElementOf.prototype, {
  getAttributeNode(name) {
    name = stringToLowerCase(StringOf(name));
    return attrElementHasAttribute(this, name) ? attrFor(this, name) : null;
  },
  hasAttributes() { return attrElementNames(this).length > 0; },
  getAttributeNodeNS(namespace, localName) {
    requireArguments(arguments, 2, 'getAttributeNodeNS', 'Element');
    const names = attrElementNames(this);
    const ns = namespace === undefined || namespace === null || namespace === '' ? null : StringOf(namespace);
    const local = StringOf(localName);
    for (let i = 0; i < names.length; ++i) {
      const namespaceOfName = attrNamespaceOf(names[i]);
      if (namespaceOfName === ns && (ns === null ? names[i] === local : localOf(names[i]) === local)) {
        return attrFor(this, names[i]);
      }
    }
    return null;
  },
  setAttributeNode(attr) { return callFunction(setNamedItem, attributeMapOf(this), attr); },
  setAttributeNodeNS(attr) { return callFunction(setNamedItem, attributeMapOf(this), attr); },
  // The attribute `attr` is, removed from the element (a sanitiser removes
  // attributes so; an Attr of another element, or a detached one, is a
  // NotFoundError and removes nothing).
  removeAttributeNode(attr) {
    attrElementNames(this);
    const state = attr !== null && typeof attr === 'object' ? weakMapGet(attrState, attr) : undefined;
    if (state === undefined) {
      throw new TypeErrorOf("Failed to execute 'removeAttributeNode' on 'Element': parameter 1 is not of type 'Attr'.");
    }
    if (liveAttr(attr).element !== this) {
      throw domError('NotFoundError', "Failed to execute 'removeAttributeNode' on 'Element': The node provided is owned by another element.");
    }
    detachAttr(this, state.name);
    attrElementRemoveAttribute(this, state.name);
    return attr;
  },
});

// document.createAttribute(NS): an Attr of no element yet, its value "".
function detachedAttr(name) {
  const attr = objectCreate(attrInterfaces().Attr);
  weakMapSet(attrState, attr, {__proto__: null, element: null, name, detachedValue: ''});
  return attr;
}
const attrNameSplit = uncurry(String.prototype.split);
const isXmlName = name => regExpTest(/^[A-Za-z_:\u00C0-\uFFFF][A-Za-z0-9_:.\-\u00B7\u00C0-\uFFFF]*$/, name);
members(global.Document.prototype, {
  createAttribute(localName) {
    requireArguments(arguments, 1, 'createAttribute', 'Document');
    nodeOwnerDocument(this);
    const name = StringOf(localName);
    if (!isXmlName(name)) {
      throw domError('InvalidCharacterError', "Failed to execute 'createAttribute' on 'Document': The localName provided ('" + name + "') contains an invalid character.");
    }
    return detachedAttr(stringToLowerCase(name));
  },
  createAttributeNS(namespace, qualifiedName) {
    requireArguments(arguments, 2, 'createAttributeNS', 'Document');
    nodeOwnerDocument(this);
    const ns = namespace === null || namespace === undefined || namespace === '' ? null : StringOf(namespace);
    const name = StringOf(qualifiedName);
    const parts = attrNameSplit(name, ':');
    if (!isXmlName(name) || parts.length > 2 || parts[0] === '' || parts[parts.length - 1] === '') {
      throw domError('InvalidCharacterError', "Failed to execute 'createAttributeNS' on 'Document': The qualified name provided ('" + name + "') contains an invalid character.");
    }
    const prefix = parts.length === 2 ? parts[0] : null;
    const xmlnsName = name === 'xmlns' || prefix === 'xmlns';
    // The tree keeps the xlink, xml and xmlns namespaces by their prefixes
    // alone: an attribute of another namespace keeps its qualified name.
    if ((prefix !== null && ns === null) || (prefix === 'xml' && ns !== 'http://www.w3.org/XML/1998/namespace') ||
        (xmlnsName !== (ns === 'http://www.w3.org/2000/xmlns/'))) {
      throw domError('NamespaceError', "Failed to execute 'createAttributeNS' on 'Document': The namespace and the qualified name provided ('" + name + "') do not agree.");
    }
    return detachedAttr(name);
  },
});

function requireArguments(args, count, method, interfaceName) {
  if (args.length < count) {
    throw new TypeErrorOf("Failed to execute '" + method + "' on '" + interfaceName + "': " + count +
                          ' argument' + (count === 1 ? '' : 's') + ' required, but only ' + args.length + ' present.');
  }
}

// --- Documents --------------------------------------------------------------
// Every document is one of Document's: XMLDocument exists for the
// instanceof tests libraries make.
const DocumentOf = global.Document;
lazyGlobal(['XMLDocument'], () => plainInterface('XMLDocument', DocumentOf));
define(global, 'HTMLDocument', DocumentOf);

// --- Events -----------------------------------------------------------------
// The event interfaces are generated (events.idl). The platform's scripts
// fire theirs as the browser does (isTrusted), of the interfaces as they
// were before any page script.
const initOf = init => init === undefined || init === null ? objectCreate(null) : init;
// A dictionary argument of the interfaces written here: null or undefined
// is an empty one, another value that is no object a TypeError.
function checkInit(init, interfaceName) {
  if (init !== undefined && init !== null && typeof init !== 'object' && typeof init !== 'function') {
    throw new TypeErrorOf("Failed to construct '" + interfaceName + "': The provided value is not of type '" + interfaceName + "Init'.");
  }
  return initOf(init);
}
{
  const eventInterfaces = objectCreate(null);
  for (const name of ['Event', 'ProgressEvent', 'CloseEvent', 'ErrorEvent', 'FocusEvent', 'SubmitEvent',
                      'StorageEvent', 'InputEvent', 'PageTransitionEvent']) {
    eventInterfaces[name] = global[name];
  }
  const trustEvent = natives.trustEvent;
  // trustedEvent(name, type, init): a new event of the interface `name`
  // fired by the browser; `init` is an object of no prototype (its
  // conversion reads nothing a page put on Object.prototype).
  platformShared.trustedEvent = (name, type, init) => trustEvent(new eventInterfaces[name](type, init));
  // dispatchTrusted(target, event): at a target of the DOM's (a node, the
  // window, a target that is no node), the event's isTrusted kept.
  platformShared.dispatchTrusted = natives.dispatchTrusted;
}

// --- Ranges ---------------------------------------------------------------
// Range (range.js, made on first use) derives from AbstractRange, whose
// getters read a Range through the ones it lends.
const staticRangeState = new WeakMapOf();
const AbstractRange = plainInterface('AbstractRange', null);
platformShared.AbstractRange = AbstractRange;
const isRangeObject = self => weakMapHas(staticRangeState, self);
for (const name of ['startContainer', 'startOffset', 'endContainer', 'endOffset', 'collapsed']) {
  defineProperty(AbstractRange.prototype, name, {__proto__: null,
    get() {
      if (isRangeObject(this)) {
        const state = weakMapGet(staticRangeState, this);
        return name === 'collapsed' ? state.startContainer === state.endContainer && state.startOffset === state.endOffset
                                    : state[name];
      }
      const ofRange = platformShared.rangeGetter;
      if (ofRange === undefined) { throw new TypeErrorOf('Illegal invocation'); }
      return ofRange(this, name);
    },
    enumerable: true, configurable: true});
}
const isNodeValue = value => value !== null && typeof value === 'object' && value instanceof NodeOf;
class StaticRange extends AbstractRange {
  constructor(init) {
    if (arguments.length < 1) {
      throw new TypeErrorOf("Failed to construct 'StaticRange': 1 argument required, but only 0 present.");
    }
    init = checkInit(init, 'StaticRange');
    for (const name of ['endContainer', 'endOffset', 'startContainer', 'startOffset']) {
      if (init[name] === undefined) {
        throw new TypeErrorOf("Failed to construct 'StaticRange': required member " + name + " is undefined.");
      }
    }
    const state = {__proto__: null, endContainer: init.endContainer, endOffset: NumberOf(init.endOffset) >>> 0,
                   startContainer: init.startContainer, startOffset: NumberOf(init.startOffset) >>> 0};
    if (!isNodeValue(state.startContainer) || !isNodeValue(state.endContainer)) {
      throw new TypeErrorOf("Failed to construct 'StaticRange': a container is not of type 'Node'.");
    }
    if (state.startContainer.nodeType === 10 || state.endContainer.nodeType === 10 ||
        state.startContainer.nodeType === 2 || state.endContainer.nodeType === 2) {
      throw domError('InvalidNodeTypeError', "Failed to construct 'StaticRange': a container is a doctype or an attribute.");
    }
    // AbstractRange cannot be constructed: the object is made here.
    const self = objectCreate(new.target.prototype);
    weakMapSet(staticRangeState, self, state);
    return self;
  }
}
defineProperty(StaticRange, 'name', {__proto__: null, value: 'StaticRange', configurable: true});
tag(StaticRange, 'StaticRange');
define(global, 'StaticRange', StaticRange);

// --- Mutation records -----------------------------------------------------
// The records the observers hand out take this prototype; their fields
// are their own (these accessors answer for an object that is no record).
lazyGlobal(['MutationRecord'], () => {
  const MutationRecord = plainInterface('MutationRecord', null);
  const notARecord = () => { throw new TypeErrorOf('Illegal invocation: not a MutationRecord'); };
  const recordMembers = objectCreate(null);
  const names = ['type', 'target', 'addedNodes', 'removedNodes', 'previousSibling', 'nextSibling',
                 'attributeName', 'attributeNamespace', 'oldValue'];
  for (let i = 0; i < names.length; ++i) {
    defineProperty(recordMembers, names[i], {__proto__: null, get: notARecord, configurable: true});
  }
  members(MutationRecord.prototype, recordMembers);
});

// --- Style sheets ---------------------------------------------------------
// The CSSOM's rule objects (cssom_rules.idl) over a sheet's tree of rules
// (the native keeps the tree; ruleVersion tells when this script's view of
// it is stale). A rule is the same object for as long as it is in its
// sheet; a rule taken out keeps what it last was, with no parent and no
// sheet. The glue has checked `this` (an object branded here as one of the
// member's interface, or a sheet) and converted the arguments before any
// of this runs. The implementations are built when a page first calls a
// sheet's member here (no object of the rule interfaces exists before).
const sheetRuleNames = ['CSSStyleRule', 'CSSImportRule', 'CSSMediaRule', 'CSSSupportsRule',
                        'CSSContainerRule', 'CSSFontFaceRule', 'CSSPageRule', 'CSSKeyframesRule',
                        'CSSKeyframeRule', 'CSSNamespaceRule', 'CSSLayerBlockRule',
                        'CSSLayerStatementRule'];
// The prototypes, taken before a page can replace the interface objects.
const ruleProtos = {__proto__: null};
for (let i = 0; i < sheetRuleNames.length; ++i) { ruleProtos[sheetRuleNames[i]] = global[sheetRuleNames[i]].prototype; }
const CSSRuleListProto = global.CSSRuleList.prototype, MediaListProto = global.MediaList.prototype;
const ruleTypes = {__proto__: null, CSSStyleRule: 1, CSSImportRule: 3, CSSMediaRule: 4, CSSFontFaceRule: 5,
                   CSSPageRule: 6, CSSKeyframesRule: 7, CSSKeyframeRule: 8, CSSNamespaceRule: 10,
                   CSSSupportsRule: 12};
const ruleVersion = natives.ruleVersion, insertRuleInto = natives.insertRuleInto;
const deleteRuleFrom = natives.deleteRuleFrom, deleteKeyframe = natives.deleteKeyframe;
const setRulePrelude = natives.setRulePrelude, setRuleMedia = natives.setRuleMedia;
const ruleStyle = natives.ruleStyle, detachRuleStyle = natives.detachRuleStyle;
const ruleText = natives.ruleText, ruleAt = natives.ruleAt, ruleTree = natives.ruleTree;
const replaceRules = natives.replaceRules, sheetMedia = natives.sheetMedia, setSheetMedia = natives.setSheetMedia;
const brand = natives.brand;
const sheetState = new WeakMapOf();
const ruleState = new WeakMapOf();

// A live list: its indices are redefined whenever the rules it shows change.
const ruleListState = new WeakMapOf();
function newRuleList(sheet) {
  const list = objectCreate(CSSRuleListProto);
  brand('CSSRuleList', list);
  weakMapSet(ruleListState, list, {__proto__: null, sheet, items: []});
  return list;
}
const defineItem = (list, i, item) =>
  defineProperty(list, i, {__proto__: null, value: item, writable: false, enumerable: true, configurable: true});
// The list shows `items` from index `from` on (the indices before it are
// as they were).
function setListItems(list, items, from = 0) {
  const state = weakMapGet(ruleListState, list);
  for (let i = items.length; i < state.items.length; ++i) { delete list[i]; }
  for (let i = from; i < items.length; ++i) { defineItem(list, i, items[i]); }
  state.items = items;
}
const listItems = list => {
  const state = weakMapGet(ruleListState, list);
  if (state.sheet) { refresh(state.sheet); }
  return state.items;
};

const holdsRules = kind => kind !== 'CSSStyleRule' && kind !== 'CSSImportRule' && kind !== 'CSSNamespaceRule' &&
                           kind !== 'CSSFontFaceRule' && kind !== 'CSSKeyframeRule' && kind !== 'CSSLayerStatementRule';
// The rule object of `node` (the one it already has, when it is still in
// the sheet), its rules' objects made too; into `seen` by id.
function ruleObject(view, sheet, node, parent, seen) {
  let made = mapGet(view.byId, node.id);
  if (made === undefined) {
    made = objectCreate(ruleProtos[node.kind]);
    brand(node.kind, made);
    weakMapSet(ruleState, made, {__proto__: null, node, sheet, parent, list: null, media: null, style: null, text: ''});
  }
  const state = weakMapGet(ruleState, made);
  state.node = node;
  state.parent = parent;
  mapSet(seen, node.id, made);
  if (holdsRules(node.kind)) {
    if (!state.list) { state.list = newRuleList(sheet); }
    const items = [];
    for (let i = 0; i < node.rules.length; ++i) { append(items, ruleObject(view, sheet, node.rules[i], made, seen)); }
    setListItems(state.list, items);
  }
  return made;
}
// A rule taken out keeps its text, and has no sheet or parent (its own
// rules keep it as their parent).
function detach(made, top) {
  const state = weakMapGet(ruleState, made);
  if (!state.sheet) { return; }
  const text = ruleText(state.sheet, state.node.id);
  if (text !== null) { state.text = text; }
  if (state.list) {
    const items = weakMapGet(ruleListState, state.list).items;
    for (let i = 0; i < items.length; ++i) { detach(items[i], false); }
    weakMapGet(ruleListState, state.list).sheet = null;
  }
  state.sheet = null;
  if (top) { state.parent = null; }
}

// The sheet's view: its list, and its rules by id. Brought up to date
// from the native tree when the sheet's version moved.
function viewOf(sheet) {
  let view = weakMapGet(sheetState, sheet);
  if (!view) {
    view = {__proto__: null, version: -1, byId: new MapOf(), list: null, media: null};
    view.list = newRuleList(sheet);
    weakMapSet(sheetState, sheet, view);
  }
  return view;
}
function refresh(sheet) {
  const view = viewOf(sheet);
  const version = ruleVersion(sheet);
  if (view.version === version) { return view; }
  const tree = ruleTree(sheet);
  const seen = new MapOf();
  const items = [];
  for (let i = 0; i < tree.rules.length; ++i) { append(items, ruleObject(view, sheet, tree.rules[i], null, seen)); }
  mapForEach(view.byId, (made, id) => { if (!mapHas(seen, id)) { detach(made, true); } });
  setListItems(view.list, items);
  view.byId = seen;
  view.version = tree.version;
  return view;
}
// An edit of the rules of `parent` (null: the sheet's own), made by
// `edit`; the view follows it at once when it was up to date before,
// else it is read again.
function editRules(sheet, parent, edit, inserted) {
  const view = viewOf(sheet);
  const current = view.version === ruleVersion(sheet);
  const list = parent ? weakMapGet(ruleState, parent).list : view.list;
  const before = current ? weakMapGet(ruleListState, list).items : null;
  const result = edit();
  if (!current) { refresh(sheet); return result; }
  const items = [];
  for (let i = 0; i < before.length; ++i) { append(items, before[i]); }
  const index = result.index;
  if (inserted) {
    const node = ruleAt(sheet, parent ? weakMapGet(ruleState, parent).node.id : 0, index);
    const seen = new MapOf();
    const made = ruleObject(view, sheet, node, parent, seen);
    mapForEach(seen, (rule, id) => { mapSet(view.byId, id, rule); });
    for (let i = items.length; i > index; --i) { items[i] = items[i - 1]; }
    items[index] = made;
  } else {
    removeAt(items, index);
  }
  setListItems(list, items, index);
  view.version = ruleVersion(sheet);
  return result;
}
// Taking out a rule: the texts of its object (and of its rules' objects)
// kept while the native still has them; after the native took it out,
// the objects leave the view.
function keepTexts(made) {
  const state = weakMapGet(ruleState, made);
  if (!state.sheet) { return; }
  const text = ruleText(state.sheet, state.node.id);
  if (text !== null) { state.text = text; }
  if (state.style) { detachRuleStyle(state.style); }
  if (state.list) { const items = weakMapGet(ruleListState, state.list).items; for (let i = 0; i < items.length; ++i) { keepTexts(items[i]); } }
}
function leaveView(view, made) {
  const state = weakMapGet(ruleState, made);
  mapDelete(view.byId, state.node.id);
  if (state.list) { const items = weakMapGet(ruleListState, state.list).items; for (let i = 0; i < items.length; ++i) { leaveView(view, items[i]); } }
}
// Deletes rule `index` of `parent`'s rules (null: the sheet's) through
// `native`, which throws when it refuses.
function deleteThrough(sheet, parent, index, native) {
  return editRules(sheet, parent, () => {
    const view = viewOf(sheet);
    const list = parent ? weakMapGet(ruleState, parent).list : view.list;
    const made = view.version === ruleVersion(sheet) ? weakMapGet(ruleListState, list).items[index] : undefined;
    if (made !== undefined) { keepTexts(made); }
    native();
    if (made !== undefined) { leaveView(view, made); detach(made, true); }
    return {index};
  }, false);
}
// A rule's state, its sheet's view brought up to date first.
const rule = self => {
  const state = weakMapGet(ruleState, self);
  if (state.sheet) { refresh(state.sheet); }
  return state;
};
// The edits of a rule whose own rules they change.
const gone = what => domError('InvalidStateError', 'Failed to execute ' + what + ': the rule is no longer in a sheet.');
function insertInto(self, state, text, index, what) {
  if (!state.sheet) { throw gone(what); }
  const sheet = state.sheet, id = state.node.id;
  return editRules(sheet, self, () => ({index: insertRuleInto(sheet, id, text, index, what)}), true).index;
}
function deleteFrom(self, state, index, what) {
  if (!state.sheet) { throw gone(what); }
  const sheet = state.sheet, id = state.node.id;
  deleteThrough(sheet, self, index, () => deleteRuleFrom(sheet, id, index, what));
}

// A media list: of a rule (@media, @import: the rule's state) or of a
// sheet (its element's media attribute, or a constructed sheet's own).
// Its items are its own indices too, brought up to date whenever one of
// its members reads the list.
const mediaListState = new WeakMapOf();
function newMediaList(state) {
  const list = objectCreate(MediaListProto);
  brand('MediaList', list);
  weakMapSet(mediaListState, list, state);
  syncMediaItems(list, mediaItems(list));
  return list;
}
function mediaListOf(state) {
  if (!state.media) { state.media = newMediaList({__proto__: null, rule: state, sheet: null, shown: 0}); }
  return state.media;
}
const mediaText = list => {
  const state = weakMapGet(mediaListState, list);
  if (state.sheet) { return sheetMedia(state.sheet); }
  const owner = state.rule;
  if (owner.sheet) { refresh(owner.sheet); }
  return owner.node.kind === 'CSSImportRule' ? owner.node.extra : owner.node.prelude;
};
function syncMediaItems(list, items) {
  const state = weakMapGet(mediaListState, list);
  for (let i = items.length; i < state.shown; ++i) { delete list[i]; }
  for (let i = 0; i < items.length; ++i) { defineItem(list, i, items[i]); }
  state.shown = items.length;
}
const mediaItems = list => {
  const text = mediaText(list);
  const items = [];
  let depth = 0, start = 0;
  for (let i = 0; i <= text.length; ++i) {
    const c = text[i];
    if (c === '(') { ++depth; } else if (c === ')') { --depth; }
    if (i === text.length || (c === ',' && depth === 0)) {
      const item = stringTrim(stringSlice(text, start, i));
      if (item !== '') { append(items, item); }
      start = i + 1;
    }
  }
  return items;
};
const liveMediaItems = list => {
  const items = mediaItems(list);
  syncMediaItems(list, items);
  return items;
};
// Writes the list's text (or its items, comma-joined) to its rule, while
// the rule is in a sheet, or to its sheet.
const writeMedia = (list, text) => {
  if (typeof text !== 'string') {
    let joined = '';
    for (let i = 0; i < text.length; ++i) { joined += (i ? ', ' : '') + text[i]; }
    text = joined;
  }
  const state = weakMapGet(mediaListState, list);
  if (state.sheet) {
    setSheetMedia(state.sheet, text);
  } else if (state.rule.sheet && setRuleMedia(state.rule.sheet, state.rule.node.id, text)) {
    refresh(state.rule.sheet);
  }
  liveMediaItems(list);
};

// The block of a rule that has one, as a CSSStyleDeclaration over the
// rule in its sheet (the same object for as long as the rule lives).
function ruleStyleOf(self) {
  const state = rule(self);
  if (!state.style) { state.style = ruleStyle(state.sheet, state.node.id); }
  return state.style;
}
const styleMember = {get style() { return ruleStyleOf(this); }};
const prelude = self => rule(self).node.prelude;
const keyframes = self => rule(self);
function splitNames(text) {
  const names = [];
  let start = 0;
  for (let i = 0; i <= text.length; ++i) {
    if (i === text.length || text[i] === ',') { append(names, stringTrim(stringSlice(text, start, i))); start = i + 1; }
  }
  return names;
}

function buildCssom() {
  natives.implement('CSSRuleList', {
    item(index) { const found = listItems(this)[index]; return found === undefined ? null : found; },
    get length() { return listItems(this).length; },
  });
  natives.implement('MediaList', {
    get mediaText() { return mediaText(this); },
    set mediaText(value) { writeMedia(this, value); },
    get length() { return liveMediaItems(this).length; },
    item(index) { const found = liveMediaItems(this)[index]; return found === undefined ? null : found; },
    appendMedium(medium) {
      const items = liveMediaItems(this), text = stringTrim(medium);
      if (text === '' || arrayIncludes(items, text)) { return; }
      append(items, text);
      writeMedia(this, items);
    },
    deleteMedium(medium) {
      const items = liveMediaItems(this), index = arrayIndexOf(items, stringTrim(medium));
      if (index < 0) { throw domError('NotFoundError', "Failed to execute 'deleteMedium' on 'MediaList': The medium is not in the list."); }
      removeAt(items, index);
      writeMedia(this, items);
    },
  });
  natives.implement('CSSRule', {
    get cssText() {
      const state = rule(this);
      if (!state.sheet) { return state.text; }
      const text = ruleText(state.sheet, state.node.id);
      return text === null ? state.text : text;
    },
    // Setting a rule's text does nothing, as CSSOM has it.
    set cssText(value) {},
    get parentRule() { return rule(this).parent; },
    get parentStyleSheet() { return rule(this).sheet; },
    get type() { const found = ruleTypes[rule(this).node.kind]; return found === undefined ? 0 : found; },
  });
  natives.implement('CSSStyleRule', {
    get selectorText() { return prelude(this); },
    set selectorText(value) {
      const state = rule(this);
      // A selector that does not parse leaves the rule as it was.
      if (state.sheet && setRulePrelude(state.sheet, state.node.id, value)) { refresh(state.sheet); }
    },
  });
  natives.implement('CSSStyleRule', styleMember);
  natives.implement('CSSGroupingRule', {
    get cssRules() { return rule(this).list; },
    insertRule(text, index) { return insertInto(this, rule(this), text, index, "'insertRule' on 'CSSGroupingRule'"); },
    deleteRule(index) { deleteFrom(this, rule(this), index, "'deleteRule' on 'CSSGroupingRule'"); },
  });
  natives.implement('CSSConditionRule', { get conditionText() { return prelude(this); } });
  natives.implement('CSSMediaRule', { get media() { return mediaListOf(rule(this)); } });
  natives.implement('CSSContainerRule', {
    get containerName() {
      const text = prelude(this), open = stringIndexOf(text, '(');
      return open > 0 ? stringTrim(stringSlice(text, 0, open)) : '';
    },
    get containerQuery() {
      const text = prelude(this), open = stringIndexOf(text, '(');
      return open >= 0 ? stringSlice(text, open) : text;
    },
  });
  natives.implement('CSSImportRule', {
    get href() { return prelude(this); },
    get media() { return mediaListOf(rule(this)); },
    get styleSheet() { return null; },
    get layerName() { return null; },
    get supportsText() { return null; },
  });
  natives.implement('CSSFontFaceRule', styleMember);
  natives.implement('CSSPageRule', {
    get selectorText() { return prelude(this); },
    set selectorText(value) {},
  });
  natives.implement('CSSPageRule', styleMember);
  natives.implement('CSSKeyframeRule', styleMember);
  natives.implement('CSSNamespaceRule', {
    get namespaceURI() { return rule(this).node.extra; },
    get prefix() { return prelude(this); },
  });
  natives.implement('CSSLayerBlockRule', { get name() { return prelude(this); } });
  natives.implement('CSSLayerStatementRule', { get nameList() { return freeze(splitNames(prelude(this))); } });
  // @keyframes: its keyframes by key text.
  natives.implement('CSSKeyframesRule', {
    get name() { return prelude(this); },
    set name(value) {},
    get cssRules() { return keyframes(this).list; },
    get length() { return listItems(keyframes(this).list).length; },
    appendRule(text) {
      const state = keyframes(this);
      // A text that is not one keyframe is ignored.
      try { insertInto(this, state, text, listItems(state.list).length, "'appendRule' on 'CSSKeyframesRule'"); } catch (e) {
        if (!(e instanceof DOMExceptionOf) || e.name !== 'SyntaxError') { throw e; }
      }
    },
    deleteRule(key) {
      const state = keyframes(this);
      if (!state.sheet) { return; }
      const sheet = state.sheet;
      const view = refresh(sheet);
      if (deleteKeyframe(sheet, state.node.id, key)) {
        // Its object goes out of the view as any rule taken out does.
        view.version = -1;
        refresh(sheet);
      }
    },
    findRule(key) {
      const items = listItems(keyframes(this).list);
      const wanted = stringToLowerCase(stringTrim(key));
      const normal = wanted === 'from' ? '0%' : wanted === 'to' ? '100%' : wanted;
      for (let i = items.length - 1; i >= 0; --i) {
        if (weakMapGet(ruleState, items[i]).node.prelude === normal) { return items[i]; }
      }
      return null;
    },
  });
  natives.implement('CSSKeyframeRule', {
    get keyText() { return prelude(this); },
    set keyText(value) {
      const state = rule(this);
      if (!state.sheet) { return; }
      if (!setRulePrelude(state.sheet, state.node.id, value)) {
        throw domError('SyntaxError', "Failed to set the 'keyText' property on 'CSSKeyframeRule': The key '" +
                       value + "' is invalid and cannot be parsed");
      }
      refresh(state.sheet);
    },
  });

  // The sheet's own list and edits: the native's, the view following them.
  // (A world without this script gets the glue's C++ ones.)
  natives.implement('CSSStyleSheet', {
    get cssRules() { return refresh(this).list; },
    get rules() { return refresh(this).list; },
    insertRule(text, index) {
      return editRules(this, null, () => ({index: insertRuleInto(this, 0, text, index, "'insertRule' on 'CSSStyleSheet'")}),
                       true).index;
    },
    deleteRule(index) {
      deleteThrough(this, null, index, () => deleteRuleFrom(this, 0, index, "'deleteRule' on 'CSSStyleSheet'"));
    },
    replaceSync(text) {
      replaceRules(this, text, "'replaceSync' on 'CSSStyleSheet'");
      refresh(this);
    },
    // The rules replaced at once: a constructed sheet imports nothing, so
    // there is nothing to wait for (a refusal is the promise's rejection).
    replace(text) {
      replaceRules(this, text, "'replace' on 'CSSStyleSheet'");
      refresh(this);
      return promiseResolve(this);
    },
  });
  natives.implement('StyleSheet', {
    get media() {
      const view = viewOf(this);
      if (!view.media) { view.media = newMediaList({__proto__: null, rule: null, sheet: this, shown: 0}); }
      return view.media;
    },
  });
}
natives.implementOnUse(['CSSStyleSheet', 'StyleSheet'], buildCssom);

// --- The window's objects of interfaces written here -----------------------
// The object takes the interface's prototype; its members move to the
// prototype, where Web IDL puts them.
function adopt(object, name, parent) {
  if (object === null || typeof object !== 'object') { return null; }
  const I = global[name] || plainInterface(name, parent);
  // A frozen object (the plugin lists) keeps what it is.
  if (!isExtensible(object)) { return I; }
  const proto = I.prototype;
  const keys = getOwnPropertyNames(object);
  for (let i = 0; i < keys.length; ++i) {
    const descriptor = getOwnPropertyDescriptor(object, keys[i]);
    if (!descriptor.configurable) { continue; }
    const current = getOwnPropertyDescriptor(proto, keys[i]);
    // A member moves to the prototype only when it is the same for every
    // object of the interface: the first one's, or one equal to what the
    // prototype has. Another object's own value of it (the second plugin's
    // name) stays its own, or every object would answer with the first's.
    if (!current) {
      defineProperty(proto, keys[i], descriptor);
      delete object[keys[i]];
    } else if (current.value === descriptor.value && current.get === descriptor.get &&
               current.set === descriptor.set) {
      delete object[keys[i]];
    }
  }
  if (getPrototypeOf(object) !== proto) {
    const old = getPrototypeOf(object);
    if (old !== ObjectOf.prototype && old !== null && old !== proto) {
      // A class the platform wrote: its members join the interface's.
      const inherited = getOwnPropertyNames(old);
      for (let i = 0; i < inherited.length; ++i) {
        if (inherited[i] === 'constructor' || getOwnPropertyDescriptor(proto, inherited[i])) { continue; }
        defineProperty(proto, inherited[i], getOwnPropertyDescriptor(old, inherited[i]));
      }
    }
    setPrototypeOf(object, proto);
  }
  return I;
}
adopt(global.external, 'External', null);
// window.external: its two methods do nothing, as HTML has them.
if (!global.external) {
  const External = global.External || plainInterface('External', null);
  const externalState = new WeakMapOf();
  members(External.prototype, {
    AddSearchProvider() { stateOf(externalState, this, 'External'); },
    IsSearchProviderInstalled() { stateOf(externalState, this, 'External'); },
  });
  const external = objectCreate(External.prototype);
  weakMapSet(externalState, external, true);
  defineProperty(global, 'external', {__proto__: null, value: external, writable: true, enumerable: true, configurable: true});
}
// The window's bars (bar_prop.idl): a tab shows all of them.
if (global.BarProp) {
  natives.implement('BarProp', {get visible() { return true; }});
  for (const name of ['locationbar', 'menubar', 'personalbar', 'scrollbars', 'statusbar', 'toolbar']) {
    const bar = objectCreate(global.BarProp.prototype);
    natives.brand('BarProp', bar);
    defineProperty(global, name, {__proto__: null, value: bar, writable: true, enumerable: true, configurable: true});
  }
}
if (!global.External) { plainInterface('External', null); }
// The plugin lists are plugins.idl's: their items are made when a page
// first asks for them. They are iterated as arrays are.
for (const name of ['PluginArray', 'MimeTypeArray', 'Plugin']) {
  if (global[name]) {
    const proto = global[name].prototype;
    afterMembers(proto, () => defineListIterator(proto));
  }
}

// --- Interfaces of objects nothing here makes yet ---------------------------
// Element internals: their
// interface objects exist for the tests libraries make; no object of them
// is ever handed out, so each member refuses any `this`.
const kept = new WeakMapOf();
// `attributes` as getters and `operations` as functions, each refusing.
function refusingMembers(I, attributes, interfaceName, operations = []) {
  const table = objectCreate(null);
  const refuse = function () { return stateOf(kept, this, interfaceName); };
  for (let i = 0; i < attributes.length; ++i) {
    defineProperty(table, attributes[i], {__proto__: null, get: refuse, configurable: true});
  }
  for (let i = 0; i < operations.length; ++i) {
    defineProperty(table, operations[i], {__proto__: null, value: refuse, writable: true, configurable: true});
  }
  members(I.prototype, table);
}
// Made on first use: custom_elements.js gives the main world's its members
// (platformShared.internalsMembers) and makes its objects.
platformShared.elementInternals = lazyGlobal(['ElementInternals'], () => {
  const I = plainInterface('ElementInternals', null);
  refusingMembers(I,
                  ['shadowRoot', 'form', 'willValidate', 'validity', 'validationMessage', 'labels', 'states', 'role'],
                  'ElementInternals', ['setFormValue', 'setValidity', 'checkValidity', 'reportValidity']);
  if (platformShared.internalsMembers !== undefined) { platformShared.internalsMembers(I.prototype); }
  return I;
});

// --- Event targets of the platform's scripts --------------------------------
// Their listener lists are their own, but they are EventTargets to a page.
const EventTargetOf = global.EventTarget;
setPrototypeOf(PlatformEventTarget.prototype, EventTargetOf.prototype);
setPrototypeOf(PlatformEventTarget, EventTargetOf);

// Tags of the interfaces written in script before this one.
for (const name of ['URL', 'URLSearchParams', 'FileList', 'XMLHttpRequestEventTarget',
                    'XMLHttpRequestUpload', 'XMLHttpRequest', 'WebSocket', 'Storage', 'Performance',
                    'EventSource', 'Worker', 'SharedWorker', 'ServiceWorker',
                    'ServiceWorkerRegistration', 'ServiceWorkerContainer',
                    'ValidityState']) {
  const I = global[name];
  // A generated prototype has its tag when it makes its members.
  if (typeof I === 'function' && I.prototype) {
    afterMembers(I.prototype, () => {
      if (!getOwnPropertyDescriptor(I.prototype, toStringTag)) { tag(I, name); }
    });
  }
}

// --- Event handler attributes of the platform's event targets -------------
// on<type> accessors on the interface's prototype (a page's handler is
// the target's own: platformDispatch calls what target['on' + type]
// reads before the listeners).
function handlerAttributes(I, types) {
  if (typeof I !== 'function' || !I.prototype) { return; }
  afterMembers(I.prototype, () => handlerAccessors(I, types));
}
function handlerAccessors(I, types) {
  for (let i = 0; i < types.length; ++i) {
    const handlers = new WeakMapOf();
    const name = 'on' + types[i];
    if (getOwnPropertyDescriptor(I.prototype, name)) { continue; }
    defineProperty(I.prototype, name, {
      __proto__: null,
      get() {
        if (!(this instanceof I)) { throw new TypeErrorOf('Illegal invocation'); }
        const handler = weakMapGet(handlers, this);
        return handler === undefined ? null : handler;
      },
      set(value) {
        if (!(this instanceof I)) { throw new TypeErrorOf('Illegal invocation'); }
        weakMapSet(handlers, this, typeof value === 'function' || (value !== null && typeof value === 'object') ? value : null);
      },
      enumerable: true, configurable: true});
  }
}
handlerAttributes(global.WebSocket, ['open', 'error', 'close', 'message']);
handlerAttributes(global.XMLHttpRequestEventTarget, ['loadstart', 'progress', 'abort', 'error', 'load', 'timeout', 'loadend']);
handlerAttributes(global.XMLHttpRequest, ['readystatechange']);

// --- A mouse event's place on the page ---------------------------------------
// Its client position plus how far the document is scrolled (the frame's
// scroll accessors, as they were before any page script).
{
  const scrollOf = name => {
    const descriptor = getOwnPropertyDescriptor(global, name);
    return descriptor && descriptor.get ? uncurry(descriptor.get) : () => 0;
  };
  const scrollXOf = scrollOf('scrollX'), scrollYOf = scrollOf('scrollY');
  const proto = MouseEventOf.prototype;
  const clientXOf = generated(proto, 'clientX', 'get'), clientYOf = generated(proto, 'clientY', 'get');
  afterMembers(proto, () => members(proto, {
    get pageX() { return clientXOf(this) + scrollXOf(global); },
    get pageY() { return clientYOf(this) + scrollYOf(global); },
  }));
}

// --- DOMTokenList's iteration ------------------------------------------------
// An indexed list of strings: its tokens through item(), read live.
{
  const DOMTokenListOf = global.DOMTokenList;
  const tokenItem = generated(DOMTokenListOf.prototype, 'item', 'value');
  const tokenLength = generated(DOMTokenListOf.prototype, 'length', 'get');
  function* tokens(list, kind) {
    for (let i = 0; i < tokenLength(list); ++i) {
      const token = tokenItem(list, i);
      yield kind === 'keys' ? i : kind === 'values' ? token : [i, token];
    }
  }
  const iteratorOf = kind => ({[kind]() { tokenLength(this); return tokens(this, kind); }})[kind];
  const values = iteratorOf('values');
  afterMembers(DOMTokenListOf.prototype, () => members(DOMTokenListOf.prototype, {
    entries: iteratorOf('entries'),
    keys: iteratorOf('keys'),
    values,
    forEach(callback, thisArg = undefined) {
      tokenLength(this);
      if (typeof callback !== 'function') {
        throw new TypeErrorOf("Failed to execute 'forEach' on 'DOMTokenList': The callback provided as parameter 1 is not a function.");
      }
      for (let i = 0; i < tokenLength(this); ++i) { callFunction(callback, thisArg, tokenItem(this, i), i, this); }
    },
  }));
  afterMembers(DOMTokenListOf.prototype, () => defineProperty(
      DOMTokenListOf.prototype, iteratorSymbol, {__proto__: null, value: values, writable: true, configurable: true}));
}
