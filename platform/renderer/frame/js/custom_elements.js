// Custom elements and shadow roots, in script over the DOM: the registry
// (define, get, whenDefined, upgrade), the HTMLElement constructor that a
// defined class's super() reaches, and an element's shadow root.
//
// Elements a page creates with document.createElement are constructed at
// once; elements the parser or innerHTML made are upgraded when they are
// (or, at define(), already are) in the document. The lifecycle callbacks
// (connected, disconnected, attribute changes) are read from a mutation
// observer over the document, and run before the DOM call that caused them
// returns to the page, as custom element reactions do: the DOM's mutating
// methods and setters take the observer's records as they return (the
// outermost of them, so a callback's own changes are answered before its
// caller's next step); a change made another way is answered at the
// microtask checkpoint. Nothing is observed until a page defines its first
// element.
//
// A shadow root is a document fragment of its own kept with its host: what
// it holds is out of the document (the document's queries never see it,
// and it is not drawn); events inside it do not reach its host.
//
// Run on first use (LazyPlatformScript): when a page first reads
// customElements, constructs an HTMLElement (a defined class's super()),
// attaches a shadow root or asks for a root node or a slot; what it takes
// of the global comes from natives.originals, as it was before any page
// script.
const originals = natives.originals;
// The window's document (an unforgeable property of its own).
const theDocument = () => global.document;
const nativeCreateElement = uncurry(originals['Document.prototype.createElement']);
const createFragmentOf = uncurry(originals['Document.prototype.createDocumentFragment']);
const querySelectorAllOf = uncurry(originals['Document.prototype.querySelectorAll']);
const elementQuerySelectorAllOf = uncurry(originals['Element.prototype.querySelectorAll']);
const fragmentQuerySelectorAllOf = uncurry(originals['DocumentFragment.prototype.querySelectorAll']);
const localNameOf = uncurry(originals['get Element.prototype.localName']);
const getAttributeNow = uncurry(originals['Element.prototype.getAttribute']);
const getAttributeNamesOf = uncurry(originals['Element.prototype.getAttributeNames']);
// Shadow-including: a node of a shadow tree is connected while its host is.
const isConnectedNow = uncurry(originals['get Node.prototype.isConnected']);
const parentOfNode = uncurry(originals['get Node.prototype.parentNode']);
const nodeTypeNow = uncurry(originals['get Node.prototype.nodeType']);
const firstChildNow = uncurry(originals['get Node.prototype.firstChild']);
const nextSiblingNow = uncurry(originals['get Node.prototype.nextSibling']);
const appendChildNow = uncurry(originals['Node.prototype.appendChild']);
const removeChildNow = uncurry(originals['Node.prototype.removeChild']);
const cloneNodeNow = uncurry(originals['Node.prototype.cloneNode']);
const ownerDocumentNow = uncurry(originals['get Node.prototype.ownerDocument']);
const innerHTMLGet = uncurry(originals['get Element.prototype.innerHTML']);
const innerHTMLSet = uncurry(originals['set Element.prototype.innerHTML']);
const MutationObserverOf = originals.MutationObserver;
const observeOf = uncurry(originals['MutationObserver.prototype.observe']);
const takeRecordsOf = uncurry(originals['MutationObserver.prototype.takeRecords']);
const weakSetOf = originals.WeakSet, weakSetAdd = uncurry(originals['WeakSet.prototype.add']);
const weakSetHas = uncurry(originals['WeakSet.prototype.has']);
const report = e => { callFunction(consoleError, null, 'Uncaught ' + StringOf(e)); };
const isElementNode = node => {
  try { return nodeTypeNow(node) === 1; } catch (e) { return false; }
};
// Filled in below: a shadow root's state (its host) by root.
const shadowState = new WeakMapOf();
const shadowRoots = new WeakMapOf();
// Whether `node` is in the document, counting a shadow tree as in its
// host's tree.
const isComposedConnected = node => isConnectedNow(node);

// --- the registry ---------------------------------------------------------------

const kReservedNames = ['annotation-xml', 'color-profile', 'font-face', 'font-face-src',
                        'font-face-uri', 'font-face-format', 'font-face-name', 'missing-glyph'];
const kCustomName = /^[a-z][-.0-9_a-z\u00B7\u00C0-\u00D6\u00D8-\u00F6\u00F8-\u037D\u037F-\u1FFF\u200C\u200D\u203F\u2040\u2070-\u218F\u2C00-\u2FEF\u3001-\uD7FF\uF900-\uFDCF\uFDF0-\uFFFD]*$/;
const isValidCustomName = name =>
  regExpTest(kCustomName, name) && stringIncludes(name, '-') && !arrayIncludes(kReservedNames, name);

const kCallbackNames = ['connectedCallback', 'disconnectedCallback', 'adoptedCallback',
                        'attributeChangedCallback'];
// Read too when the class is form-associated.
const kFormCallbackNames = ['formAssociatedCallback', 'formResetCallback', 'formDisabledCallback',
                            'formStateRestoreCallback'];
const definitionsByName = new MapOf();
const definitionsByConstructor = new MapOf();
const pendingDefinitions = new MapOf();
// Elements whose constructor ran (created or upgraded), and whether each is
// connected as its callbacks last told it.
const constructed = new weakSetOf();
const connectedState = new WeakMapOf();
// The element being upgraded: super() in its class gives it back.
const upgrading = [];
let observer = null;
const kObserved = {__proto__: null, childList: true, subtree: true, attributes: true,
                   attributeOldValue: true};

// The definition an element is of: its is value's (a customized built-in
// element of its local name), else its local name's.
const definitionOf = element => {
  const is = natives.isValueOf(element);
  const definition = mapGet(definitionsByName, is === null ? localNameOf(element) : is);
  return definition !== undefined && definition.localName === localNameOf(element) ? definition : undefined;
};

// HTMLElement's constructor (dom.idl), and every HTML element interface's
// (which name themselves): what a defined class's super() reaches, with the
// class `new` was called on. The interface reached must be the one of the
// definition's element (HTMLElement for an autonomous one, the extended
// element's for a customized built-in).
natives.implement('HTMLElement', {
  constructor(newTarget, interfaceName) {
    const reached = interfaceName === undefined ? 'HTMLElement' : interfaceName;
    const definition = mapGet(definitionsByConstructor, newTarget);
    if (definition === undefined || natives.interfacePrototype(reached) !== definition.elementPrototype) {
      throw new TypeErrorOf("Failed to construct '" + reached + "': Illegal constructor");
    }
    if (upgrading.length) {
      const element = upgrading[upgrading.length - 1];
      setPrototypeOf(element, newTarget.prototype);
      becomeCustom(element, definition);
      return element;
    }
    const element = nativeCreateElement(theDocument(), definition.localName);
    if (definition.localName !== definition.name) { natives.setIsValue(element, definition.name); }
    setPrototypeOf(element, newTarget.prototype);
    becomeCustom(element, definition);
    return element;
  },
});

// The element is its definition's now (its constructor's super() returned
// it): a form-associated one is a form control from here on.
function becomeCustom(element, definition) {
  weakSetAdd(constructed, element);
  natives.setCustom(element, definition.formAssociated);
}

function callbackOf(definition, element, name) {
  const callback = definition.callbacks[name];
  return typeof callback === 'function' ? callback : null;
}
function runCallback(element, name, args) {
  const definition = definitionOf(element);
  if (!definition || !weakSetHas(constructed, element)) { return; }
  const callback = callbackOf(definition, element, name);
  if (!callback) { return; }
  try { ReflectApply(callback, element, args); } catch (e) { report(e); }
}
function noteConnection(element) {
  const now = isComposedConnected(element);
  const before = weakMapGet(connectedState, element) === true;
  if (now === before) { return; }
  weakMapSet(connectedState, element, now);
  runCallback(element, now ? 'connectedCallback' : 'disconnectedCallback', []);
}

function upgrade(element) {
  if (weakSetHas(constructed, element)) { return; }
  const definition = definitionOf(element);
  if (!definition) { return; }
  append(upgrading, element);
  let made;
  try {
    made = new definition.constructor();
  } catch (e) {
    report(e);
    return;
  } finally {
    removeAt(upgrading, upgrading.length - 1);
  }
  if (made !== element) {
    report(domError('InvalidStateError', "Failed to upgrade '" + definition.name + "': its constructor did not return the element."));
    return;
  }
  const observed = definition.observedAttributes;
  const names = getAttributeNamesOf(element);
  for (let i = 0; i < names.length; ++i) {
    if (arrayIncludes(observed, names[i])) {
      runCallback(element, 'attributeChangedCallback', [names[i], null, getAttributeNow(element, names[i])]);
    }
  }
  noteConnection(element);
  tellFormState(element);
}
// `root` and the elements under it, in tree order, with those of the shadow
// trees they host.
function elementsUnder(root, list = [], depth = 0) {
  if (depth > 64) { return list; }
  const type = nodeTypeNow(root);
  if (type === 1) { append(list, root); }
  const all = type === 1 ? elementQuerySelectorAllOf(root, '*')
            : type === 9 ? querySelectorAllOf(root, '*')
            : type === 11 ? fragmentQuerySelectorAllOf(root, '*') : [];
  const hosts = [];
  if (type === 1 && weakMapHas(shadowRoots, root)) { append(hosts, root); }
  for (let i = 0; i < all.length; ++i) {
    append(list, all[i]);
    if (weakMapHas(shadowRoots, all[i])) { append(hosts, all[i]); }
  }
  for (let i = 0; i < hosts.length; ++i) { elementsUnder(weakMapGet(shadowRoots, hosts[i]), list, depth + 1); }
  return list;
}
function onMutations(records) {
  for (let i = 0; i < records.length; ++i) {
    const record = records[i];
    if (record.type === 'attributes') {
      const target = record.target;
      if (weakSetHas(constructed, target)) { tellFormState(target); }
      const definition = weakSetHas(constructed, target) && definitionOf(target);
      if (definition && arrayIncludes(definition.observedAttributes, record.attributeName)) {
        runCallback(target, 'attributeChangedCallback',
                    [record.attributeName, record.oldValue, getAttributeNow(target, record.attributeName)]);
      }
      continue;
    }
    const lists = [record.removedNodes, record.addedNodes];
    for (let l = 0; l < 2; ++l) {
      const list = lists[l];
      for (let j = 0; j < list.length; ++j) {
        const elements = elementsUnder(list[j]);
        for (let k = 0; k < elements.length; ++k) {
          const element = elements[k];
          if (definitionOf(element) === undefined) { continue; }
          if (!weakSetHas(constructed, element)) {
            if (isComposedConnected(element)) { upgrade(element); }
          } else {
            tellFormState(element);
            noteConnection(element);
          }
        }
      }
    }
  }
  // A change elsewhere (a fieldset's disabled, a form's id, a legend) may
  // change a connected control's form or disabled state.
  if (setSize(connectedControls)) {
    const controls = [];
    setForEach(connectedControls, element => append(controls, element));
    for (let i = 0; i < controls.length; ++i) { tellFormState(controls[i]); }
  }
}
function startObserving() {
  if (observer) { return; }
  observer = new MutationObserverOf(onMutations);
  observeOf(observer, theDocument(), kObserved);
  // A defined element the page made and has not inserted (or took out)
  // still hears its attributes change.
  natives.hearUnconnectedAttributes(observer);
}

// Custom element reactions: what a DOM call changed is answered as it
// returns. `depth` counts the wrapped calls running, so only the outermost
// one answers (a callback's own calls answer theirs as they return).
let reactionDepth = 0;
function runReactions() {
  if (!observer) { return; }
  const records = takeRecordsOf(observer);
  if (records.length) { onMutations(records); }
}
function withReactions(native) {
  return function(...args) {
    ++reactionDepth;
    try {
      return ReflectApply(native, this, args);
    } finally {
      if (--reactionDepth === 0) { runReactions(); }
    }
  };
}
// The wrapper keeps the native's name and length, and is no constructor.
function reactingMethod(proto, name) {
  const descriptor = ownDescriptor(proto, name);
  if (!descriptor || typeof descriptor.value !== 'function') { return; }
  const native = descriptor.value;
  const run = withReactions(native);
  const wrapped = {[name](...args) { return ReflectApply(run, this, args); }}[name];
  defineProperty(wrapped, 'length', {__proto__: null, value: native.length, configurable: true});
  defineProperty(proto, name, {__proto__: null, value: wrapped, writable: descriptor.writable,
                               enumerable: descriptor.enumerable, configurable: true});
}
function reactingSetter(proto, name) {
  const descriptor = ownDescriptor(proto, name);
  if (!descriptor || typeof descriptor.set !== 'function') { return; }
  const set = withReactions(descriptor.set);
  const wrapped = getOwnPropertyDescriptor({set [name](value) { return ReflectApply(set, this, [value]); }}, name).set;
  defineProperty(proto, name, {__proto__: null, get: descriptor.get, set: wrapped, enumerable: descriptor.enumerable,
                               configurable: true});
}
// A copy (cloneNode, importNode) is made of the definitions it has: its
// defined elements are upgraded before it is returned, in the document or
// not.
function upgradingCopier(proto, name) {
  const descriptor = ownDescriptor(proto, name);
  if (!descriptor || typeof descriptor.value !== 'function') { return; }
  const native = descriptor.value;
  const wrapped = {[name](...args) {
    const copy = ReflectApply(native, this, args);
    const elements = elementsUnder(copy);
    for (let i = 0; i < elements.length; ++i) { upgrade(elements[i]); }
    return copy;
  }}[name];
  defineProperty(wrapped, 'length', {__proto__: null, value: native.length, configurable: true});
  defineProperty(proto, name, {__proto__: null, value: wrapped, writable: descriptor.writable,
                               enumerable: descriptor.enumerable, configurable: true});
}
function wrapMutatingMembers() {
  upgradingCopier(originals.Node.prototype, 'cloneNode');
  upgradingCopier(originals.Document.prototype, 'importNode');
  const protos = [originals.Node.prototype, originals.Element.prototype, originals.Document.prototype,
                  originals.DocumentFragment.prototype, originals.CharacterData.prototype,
                  originals.HTMLElement.prototype];
  const methods = ['appendChild', 'insertBefore', 'removeChild', 'replaceChild', 'setAttribute',
                   'setAttributeNS', 'removeAttribute', 'removeAttributeNS', 'toggleAttribute',
                   'setAttributeNode', 'setAttributeNodeNS', 'removeAttributeNode',
                   'insertAdjacentHTML', 'insertAdjacentElement', 'insertAdjacentText', 'before',
                   'after', 'replaceWith', 'remove', 'append', 'prepend', 'replaceChildren',
                   'normalize'];
  const setters = ['textContent', 'innerHTML', 'outerHTML', 'innerText', 'outerText', 'className',
                   'id', 'slot', 'title', 'lang', 'dir', 'hidden', 'nodeValue'];
  for (let p = 0; p < protos.length; ++p) {
    for (let i = 0; i < methods.length; ++i) { reactingMethod(protos[p], methods[i]); }
    for (let i = 0; i < setters.length; ++i) { reactingSetter(protos[p], setters[i]); }
  }
}

// The glue (custom_elements.idl) has checked `this`, converted the names
// and the options (an object of no prototype) and refused a constructor
// that is no function.
// Reflect.construct refuses a new target that is no constructor.
const noopConstructor = function () {};
const isConstructor = value => {
  try { ReflectConstruct(noopConstructor, [], value); return true; } catch (e) { return false; }
};
// The prototype's callbacks of `names` into `callbacks` (each a function
// or undefined).
function readCallbacks(prototype, names, callbacks) {
  for (let i = 0; i < names.length; ++i) {
    const callback = names[i];
    const value = prototype[callback];
    if (value !== undefined && typeof value !== 'function') {
      throw new TypeErrorOf("Failed to execute 'define' on 'CustomElementRegistry': The '" + callback + "' property on the prototype is not a function.");
    }
    callbacks[callback] = value;
  }
}
class RegistryImpl {
  define(name, constructor, options) {
    if (!isConstructor(constructor)) {
      throw new TypeErrorOf("Failed to execute 'define' on 'CustomElementRegistry': The provided value is not a constructor.");
    }
    if (!isValidCustomName(name)) {
      throw domError('SyntaxError', "Failed to execute 'define' on 'CustomElementRegistry': \"" + name + '" is not a valid custom element name');
    }
    if (mapHas(definitionsByName, name)) {
      throw domError('NotSupportedError', "Failed to execute 'define' on 'CustomElementRegistry': the name \"" + name + '" has already been used with this registry');
    }
    if (mapHas(definitionsByConstructor, constructor)) {
      throw domError('NotSupportedError', "Failed to execute 'define' on 'CustomElementRegistry': this constructor has already been used with this registry");
    }
    // A customized built-in element extends an HTML element of its own
    // interface (not a custom name, nor one HTML does not know).
    let localName = name;
    let elementPrototype = natives.interfacePrototype('HTMLElement');
    if (options.extends !== undefined) {
      const extended = options.extends;
      const refuse = () => domError('NotSupportedError', "Failed to execute 'define' on 'CustomElementRegistry': \"" + extended + '" is not an HTML element a customized built-in element can extend');
      if (isValidCustomName(extended)) { throw refuse(); }
      let made = null;
      try { made = nativeCreateElement(theDocument(), extended); } catch (e) { throw refuse(); }
      elementPrototype = getPrototypeOf(made);
      if (localNameOf(made) !== extended || elementPrototype === natives.interfacePrototype('HTMLUnknownElement')) {
        throw refuse();
      }
      localName = extended;
    }
    const prototype = constructor.prototype;
    if (prototype === null || (typeof prototype !== 'object' && typeof prototype !== 'function')) {
      throw new TypeErrorOf("Failed to execute 'define' on 'CustomElementRegistry': The prototype is not an object.");
    }
    const callbacks = objectCreate(null);
    readCallbacks(prototype, kCallbackNames, callbacks);
    const observedAttributes = [];
    if (callbacks.attributeChangedCallback) {
      const observed = constructor.observedAttributes;
      if (observed !== undefined) {
        for (const attribute of observed) { append(observedAttributes, StringOf(attribute)); }
      }
    }
    // static disabledFeatures: "internals" keeps attachInternals() from
    // the class's elements.
    let disableInternals = false;
    const disabled = constructor.disabledFeatures;
    if (disabled !== undefined && disabled !== null) {
      for (const feature of disabled) { disableInternals = disableInternals || StringOf(feature) === 'internals'; }
    }
    const formAssociated = !!constructor.formAssociated;
    if (formAssociated) { readCallbacks(prototype, kFormCallbackNames, callbacks); }
    const definition = {__proto__: null, name, localName, elementPrototype, constructor, callbacks,
                        observedAttributes, disableInternals, formAssociated};
    mapSet(definitionsByName, name, definition);
    mapSet(definitionsByConstructor, constructor, definition);
    const firstDefinition = observer === null;
    startObserving();
    if (firstDefinition) {
      wrapCreateElement();
      wrapMutatingMembers();
      // Shadow trees attached before the first definition.
      const hosts = elementsUnder(theDocument());
      for (let i = 0; i < hosts.length; ++i) {
        const root = weakMapGet(shadowRoots, hosts[i]);
        if (root) { observeOf(observer, root, kObserved); }
      }
    }
    // What the parser made before the definition is upgraded now.
    const list = elementsUnder(theDocument());
    for (let i = 0; i < list.length; ++i) {
      if (definitionOf(list[i]) === definition) { upgrade(list[i]); }
    }
    const pending = mapGet(pendingDefinitions, name);
    if (pending) {
      mapDelete(pendingDefinitions, name);
      pending.resolve(constructor);
    }
  }
  get(name) {
    const definition = mapGet(definitionsByName, name);
    return definition ? definition.constructor : undefined;
  }
  getName(constructor) {
    const definition = mapGet(definitionsByConstructor, constructor);
    return definition ? definition.name : null;
  }
  whenDefined(name) {
    if (!isValidCustomName(name)) {
      return promiseReject(domError('SyntaxError', "Failed to execute 'whenDefined' on 'CustomElementRegistry': \"" + name + '" is not a valid custom element name'));
    }
    const definition = mapGet(definitionsByName, name);
    if (definition) { return promiseResolve(definition.constructor); }
    let pending = mapGet(pendingDefinitions, name);
    if (!pending) {
      pending = {__proto__: null};
      pending.promise = new PromiseOf(resolve => { pending.resolve = resolve; });
      mapSet(pendingDefinitions, name, pending);
    }
    return pending.promise;
  }
  upgrade(root) {
    const elements = elementsUnder(root);
    for (let i = 0; i < elements.length; ++i) { upgrade(elements[i]); }
  }
}
natives.implement('CustomElementRegistry', platformShared.implementationOf(RegistryImpl, {}));
const registry = new RegistryImpl();
setPrototypeOf(registry, natives.interfacePrototype('CustomElementRegistry'));
natives.brand('CustomElementRegistry', registry);

// A page's createElement of a defined name runs its constructor at once.
const createElementWrapped = function createElement(name, options = undefined) {
  const element = arguments.length > 1 ? nativeCreateElement(this, name, options)
                                       : nativeCreateElement(this, name);
  const definition = definitionOf(element);
  if (!definition || ownerDocumentNow(element) !== theDocument()) { return element; }
  const made = new definition.constructor();
  return made;
};
// Put in place with the first definition: until then createElement stays the
// native one (what a page graph sees calling it is the page's own script).
function wrapCreateElement() {
  defineProperty(originals.Document.prototype, 'createElement',
                 {__proto__: null, value: createElementWrapped, writable: true, enumerable: true, configurable: true});
}

// --- adopted style sheets ------------------------------------------------------------

// adoptedStyleSheets of a document or a shadow root: Web IDL's observable
// array of CSSStyleSheet, a proxy over an empty array whose indices and
// length are the owner's list (the DOM's, natives.adoptedSheets): an index
// set, a push, a splice or a shortened length change what styles the tree
// at once. The same proxy for an owner each time.
const kArrayIndex = /^(?:0|[1-9][0-9]*)$/;
const sheetIndexOf = key => {
  if (typeof key !== 'string' || !regExpTest(kArrayIndex, key)) { return -1; }
  const index = NumberOf(key);
  return index < 4294967295 ? index : -1;
};
const sheetsNow = owner => natives.adoptedSheets(owner);
// Web IDL's "set the length": only shorter.
function setSheetsLength(owner, value) {
  const length = NumberOf(value);
  const uint32 = length >>> 0;
  if (uint32 !== length) { throw new RangeErrorOf('Invalid array length'); }
  const old = sheetsNow(owner).length;
  if (uint32 > old) { return false; }
  natives.editAdoptedSheets(owner, uint32, old - uint32, []);
  return true;
}
// "Set the indexed value": at most one past the end; the value converted
// (TypeError) and allowed (NotAllowedError) by the native.
function setSheetAt(owner, index, value) {
  const old = sheetsNow(owner).length;
  if (index > old) { return false; }
  natives.editAdoptedSheets(owner, index, index < old ? 1 : 0, [value]);
  return true;
}
// An own property's descriptor as one whose fields nothing inherited
// answers for.
const ownField = (descriptor, name) => getOwnPropertyDescriptor(descriptor, name);
const sheetsHandler = owner => ({
  __proto__: null,
  defineProperty(target, key, descriptor) {
    const value = ownField(descriptor, 'value');
    if (key === 'length') {
      if (ownField(descriptor, 'get') || ownField(descriptor, 'set')) { return false; }
      const configurable = ownField(descriptor, 'configurable');
      const enumerable = ownField(descriptor, 'enumerable');
      const writable = ownField(descriptor, 'writable');
      if ((configurable && configurable.value) || (enumerable && enumerable.value) ||
          (writable && !writable.value)) {
        return false;
      }
      return value ? setSheetsLength(owner, value.value) : true;
    }
    const index = sheetIndexOf(key);
    if (index >= 0) {
      if (ownField(descriptor, 'get') || ownField(descriptor, 'set')) { return false; }
      const configurable = ownField(descriptor, 'configurable');
      const enumerable = ownField(descriptor, 'enumerable');
      const writable = ownField(descriptor, 'writable');
      if ((configurable && !configurable.value) || (enumerable && !enumerable.value) ||
          (writable && !writable.value)) {
        return false;
      }
      return value ? setSheetAt(owner, index, value.value) : true;
    }
    return ReflectDefineProperty(target, key, descriptor);
  },
  deleteProperty(target, key) {
    if (key === 'length') { return false; }
    const index = sheetIndexOf(key);
    if (index >= 0) {
      const old = sheetsNow(owner).length;
      if (index !== old - 1) { return false; }
      natives.editAdoptedSheets(owner, index, 1, []);
      return true;
    }
    return ReflectDeleteProperty(target, key);
  },
  get(target, key, receiver) {
    if (key === 'length') { return sheetsNow(owner).length; }
    const index = sheetIndexOf(key);
    if (index >= 0) {
      const sheets = sheetsNow(owner);
      return index < sheets.length ? sheets[index] : undefined;
    }
    return ReflectGet(target, key, receiver);
  },
  getOwnPropertyDescriptor(target, key) {
    if (key === 'length') {
      return {__proto__: null, value: sheetsNow(owner).length, writable: true, enumerable: false,
              configurable: false};
    }
    const index = sheetIndexOf(key);
    if (index >= 0) {
      const sheets = sheetsNow(owner);
      return index < sheets.length ? dataDescriptor(sheets[index]) : undefined;
    }
    return ReflectGetOwnPropertyDescriptor(target, key);
  },
  has(target, key) {
    if (key === 'length') { return true; }
    const index = sheetIndexOf(key);
    if (index >= 0) { return index < sheetsNow(owner).length; }
    return ReflectHas(target, key);
  },
  ownKeys(target) {
    const keys = [];
    const count = sheetsNow(owner).length;
    for (let i = 0; i < count; ++i) { append(keys, StringOf(i)); }
    const own = ReflectOwnKeys(target);
    for (let i = 0; i < own.length; ++i) { append(keys, own[i]); }
    return keys;
  },
  preventExtensions() { return false; },
  set(target, key, value, receiver) {
    if (key === 'length') { return setSheetsLength(owner, value); }
    const index = sheetIndexOf(key);
    if (index >= 0) { return setSheetAt(owner, index, value); }
    return ReflectSet(target, key, value, receiver);
  },
});
const adoptedSheetArrays = new WeakMapOf();
function adoptedSheetsOf(owner) {
  let array = weakMapGet(adoptedSheetArrays, owner);
  if (!array) {
    array = new ProxyOf([], sheetsHandler(owner));
    weakMapSet(adoptedSheetArrays, owner, array);
  }
  return array;
}
// The attribute's setter: the value as a sequence (through its own
// iterator), then the list replaced by it as one change.
function setAdoptedSheets(owner, value, interfaceName) {
  if (value === null || (typeof value !== 'object' && typeof value !== 'function')) {
    throw new TypeErrorOf("Failed to set the 'adoptedStyleSheets' property on '" + interfaceName +
                          "': The provided value cannot be converted to a sequence.");
  }
  const list = [];
  for (const sheet of value) { append(list, sheet); }
  natives.editAdoptedSheets(owner, 0, sheetsNow(owner).length, list);
}
// (The glue has checked that `this` is a document.)
natives.implement('Document', {
  get adoptedStyleSheets() { return adoptedSheetsOf(this); },
  set adoptedStyleSheets(value) { setAdoptedSheets(this, value, 'Document'); },
});

// --- shadow roots -----------------------------------------------------------------

const kShadowHostNames = ['article', 'aside', 'blockquote', 'body', 'div', 'footer', 'h1', 'h2', 'h3',
                      'h4', 'h5', 'h6', 'header', 'main', 'nav', 'p', 'section', 'span'];
// ShadowRoot is custom_elements.idl's: its glue has checked that `this` is
// a host's shadow root (so one of shadowState's) and converted the values.
const shadowRootPrototype = natives.interfacePrototype('ShadowRoot');
// (A root another world attached has no state here.)
const stateOfRoot = root => {
  const state = weakMapGet(shadowState, root);
  if (!state) { throw new TypeErrorOf('Illegal invocation'); }
  return state;
};
natives.implement('ShadowRoot', {
  get host() { return stateOfRoot(this).host; },
  get mode() { return stateOfRoot(this).mode; },
  get delegatesFocus() { return stateOfRoot(this).delegatesFocus; },
  get slotAssignment() { return stateOfRoot(this).slotAssignment; },
  get activeElement() { return natives.activeElementOf(this); },
  get adoptedStyleSheets() { stateOfRoot(this); return adoptedSheetsOf(this); },
  set adoptedStyleSheets(value) { stateOfRoot(this); setAdoptedSheets(this, value, 'ShadowRoot'); },
  get styleSheets() { return natives.shadowStyleSheets(this); },
  // The root's markup, read and written through a holder element of its
  // document (a fragment has no innerHTML of its own).
  get innerHTML() {
    const holder = nativeCreateElement(ownerDocumentNow(this), 'div');
    for (let child = firstChildNow(this); child; child = nextSiblingNow(child)) {
      appendChildNow(holder, cloneNodeNow(child, true));
    }
    return innerHTMLGet(holder);
  },
  // (Parsed in a holder of the root's own document, as the host is: nodes
  // made in a template's inert document would come over without their
  // event handler attributes taken up.)
  set innerHTML(value) {
    while (firstChildNow(this)) { removeChildNow(this, firstChildNow(this)); }
    const holder = nativeCreateElement(ownerDocumentNow(this), 'div');
    innerHTMLSet(holder, value);
    while (firstChildNow(holder)) { appendChildNow(this, firstChildNow(holder)); }
  },
});

// The members the elements and nodes have from the start
// (InstallCustomElements) call these.
// The glue has checked that `this` is an element and converted the init
// (a mode of the enum, delegatesFocus a boolean).
natives.implement('Element', {
  attachShadow(init) {
    const name = localNameOf(this);
    if (!arrayIncludes(kShadowHostNames, name) && !isValidCustomName(name)) {
      throw domError('NotSupportedError', "Failed to execute 'attachShadow' on 'Element': This element does not support attachShadow");
    }
    if (weakMapHas(shadowRoots, this)) {
      throw domError('NotSupportedError', "Failed to execute 'attachShadow' on 'Element': Shadow root cannot be created on a host which already hosts a shadow tree.");
    }
    const mode = init.mode;
    const root = createFragmentOf(ownerDocumentNow(this));
    natives.attachShadowRoot(this, root, mode === 'closed', init.slotAssignment === 'manual');
    setPrototypeOf(root, shadowRootPrototype);
    weakMapSet(shadowState, root, {__proto__: null, host: this, mode, delegatesFocus: init.delegatesFocus,
                                     slotAssignment: init.slotAssignment});
    weakMapSet(shadowRoots, this, root);
    // Custom elements inside the tree are upgraded and told of connections
    // as the document's are.
    if (observer) { observeOf(observer, root, kObserved); }
    watchSlots(this, root);
    return root;
  },
  get shadowRoot() {
    const root = weakMapGet(shadowRoots, this);
    return root && weakMapGet(shadowState, root).mode === 'open' ? root : null;
  },
});

// getRootNode: the top of the node's tree (a shadow root's host's tree with
// {composed: true}).
natives.implement('Node', {
  getRootNode(options) {
    const composed = options.composed;
    let node = this;
    for (;;) {
      const parent = parentOfNode(node);
      if (parent) { node = parent; continue; }
      const state = composed && weakMapGet(shadowState, node);
      if (state) { node = state.host; continue; }
      return node;
    }
  },
});

// --- element internals ----------------------------------------------------------
// attachInternals(): a custom element's one ElementInternals
// (element_internals.idl), with ARIA's attributes kept on the internals
// (not on the element's attributes), its open or closed shadow root and its
// custom states. The form members are a form-associated element's (its
// class's static formAssociated): its form, its value in the form's
// entries, its validity (kept with the element, where the tree's
// constraint validation and :valid read it) and its labels; for another
// element they refuse. The glue has checked `this` and converted the
// values.
const internalsState = new WeakMapOf();
const attachedInternals = new WeakMapOf();
// The ARIA names are Element's own as the glue made them.
const elementOwnNames = getOwnPropertyNames(originals.Element.prototype);
const isFormAssociated = element => {
  const definition = weakSetHas(constructed, element) && definitionOf(element);
  return !!definition && definition.formAssociated;
};
// A form-associated element's value in its form's entries: null, a string,
// a File, or a list of [name, value] (a FormData's, copied).
const submissionValue = new WeakMapOf();
platformShared.customElementEntries = element => {
  if (!isFormAssociated(element)) { return undefined; }
  const value = weakMapGet(submissionValue, element);
  if (value === undefined || value === null) { return []; }
  if (isArray(value)) { return value; }
  const name = getAttributeNow(element, 'name');
  return name ? [[name, value]] : [];
};
// setFormValue's (File or USVString or FormData)?: a File as it is, a
// FormData as a copy of its entries.
function submissionOf(value) {
  if (value === null || value === undefined) { return null; }
  if (typeof value === 'object') {
    if (platformShared.blobBytes(value) !== null && platformShared.fileName(value) !== null) { return value; }
    const list = platformShared.formDataList(value);
    if (list !== null) { return list; }
  }
  return StringOf(value);
}
const kFlagNames = ['valueMissing', 'typeMismatch', 'patternMismatch', 'tooLong', 'tooShort',
                    'rangeUnderflow', 'rangeOverflow', 'stepMismatch', 'badInput', 'customError'];
const kInvalidInit = {__proto__: null, cancelable: true};
// The set of state names behind each CustomStateSet, and each one's element
// (told of every change, for :state()).
const stateNames = new WeakMapOf();
const stateOwner = new WeakMapOf();
const tellStates = set => {
  const names = [];
  setForEach(weakMapGet(stateNames, set), name => append(names, name));
  natives.setCustomStates(weakMapGet(stateOwner, set), names);
};
const stateValues = set => {
  const all = [];
  setForEach(weakMapGet(stateNames, set), name => append(all, name));
  return arrayValues(all);
};
class CustomStateSetImpl {
  get size() { return setSize(weakMapGet(stateNames, this)); }
  add(state) {
    setAdd(weakMapGet(stateNames, this), state);
    tellStates(this);
    return this;
  }
  delete(state) {
    const had = setDelete(weakMapGet(stateNames, this), state);
    tellStates(this);
    return had;
  }
  has(state) { return setHas(weakMapGet(stateNames, this), state); }
  clear() {
    const names = weakMapGet(stateNames, this);
    const all = [];
    setForEach(names, name => append(all, name));
    for (let i = 0; i < all.length; ++i) { setDelete(names, all[i]); }
    tellStates(this);
  }
  forEach(callback, thisArg) {
    const all = [];
    setForEach(weakMapGet(stateNames, this), name => append(all, name));
    for (let i = 0; i < all.length; ++i) { callFunction(callback, thisArg, all[i], all[i], this); }
  }
  values() { return stateValues(this); }
  keys() { return stateValues(this); }
  entries() {
    const pairs = [];
    setForEach(weakMapGet(stateNames, this), name => append(pairs, [name, name]));
    return arrayValues(pairs);
  }
}
function buildElementInternals() {
  const internalsOf = self => weakMapGet(internalsState, self);
  // The internals' element, which must be form-associated for `member`.
  const controlOf = (self, member) => {
    const element = internalsOf(self).element;
    if (!isFormAssociated(element)) {
      throw domError('NotSupportedError', "Failed to execute '" + member + "' on 'ElementInternals': The target element is not a form-associated custom element.");
    }
    return element;
  };
  const table = objectCreate(null);
  const ariaNames = ['role'];
  for (let i = 0; i < elementOwnNames.length; ++i) {
    const key = elementOwnNames[i];
    if (stringStartsWith(key, 'aria') && key.length > 4) { append(ariaNames, key); }
  }
  for (let i = 0; i < ariaNames.length; ++i) {
    const name = ariaNames[i];
    defineProperty(table, name, {
      __proto__: null,
      get() { const value = internalsOf(this).aria[name]; return value === undefined ? null : value; },
      set(value) { internalsOf(this).aria[name] = value; },
      configurable: true});
  }
  const getters = {
    shadowRoot() {
      const root = weakMapGet(shadowRoots, internalsOf(this).element);
      return root === undefined ? null : root;
    },
    form() { return natives.formOwnerOf(controlOf(this, 'form')); },
    willValidate() { return natives.controlStateOf(controlOf(this, 'willValidate'))[0]; },
    validity() { return natives.validityOf(controlOf(this, 'validity')); },
    validationMessage() {
      controlOf(this, 'validationMessage');
      return internalsOf(this).message;
    },
    labels() { return natives.labelsOf(controlOf(this, 'labels')); },
    states() {
      const state = internalsOf(this);
      if (state.states === null) {
        const set = new CustomStateSetImpl();
        setPrototypeOf(set, natives.interfacePrototype('CustomStateSet'));
        natives.brand('CustomStateSet', set);
        weakMapSet(stateNames, set, new SetOf());
        weakMapSet(stateOwner, set, state.element);
        state.states = set;
      }
      return state.states;
    },
  };
  const getterNames = objectKeys(getters);
  for (let i = 0; i < getterNames.length; ++i) {
    defineProperty(table, getterNames[i], {__proto__: null, get: getters[getterNames[i]], configurable: true});
  }
  // checkValidity and reportValidity (which has no message to show): an
  // invalid element hears a cancelable invalid event.
  const check = (self, member) => {
    const element = controlOf(self, member);
    const facts = natives.controlStateOf(element);
    if (!facts[0] || facts[1]) { return true; }
    platformShared.dispatchTrusted(element, platformShared.trustedEvent('Event', 'invalid', kInvalidInit));
    return false;
  };
  const operations = {
    setFormValue(value, state) {
      const element = controlOf(this, 'setFormValue');
      weakMapSet(submissionValue, element, submissionOf(value));
      internalsOf(this).state = arguments.length > 1 ? submissionOf(state) : submissionOf(value);
    },
    setValidity(flags, message, anchor) {
      const element = controlOf(this, 'setValidity');
      let bits = 0;
      for (let i = 0; i < kFlagNames.length; ++i) {
        if (flags[kFlagNames[i]]) { bits |= 1 << i; }
      }
      if (bits !== 0 && (message === undefined || message === '')) {
        throw new TypeErrorOf("Failed to execute 'setValidity' on 'ElementInternals': The second argument should not be empty if one or more flags are true.");
      }
      const text = bits === 0 || message === undefined ? '' : message;
      internalsOf(this).message = text;
      natives.setInternalsValidity(element, bits, text);
      if (anchor === undefined) { internalsOf(this).anchor = null; return; }
      let inside = false;
      for (let node = anchor; node && !inside; ) {
        node = parentOfNode(node) || (weakMapHas(shadowState, node) ? weakMapGet(shadowState, node).host : null);
        inside = node === element;
      }
      if (!inside) {
        throw domError('NotFoundError', "Failed to execute 'setValidity' on 'ElementInternals': The validation anchor is not a shadow-including descendant of the target element.");
      }
      internalsOf(this).anchor = anchor;
    },
    checkValidity() { return check(this, 'checkValidity'); },
    reportValidity() { return check(this, 'reportValidity'); },
  };
  const operationNames = objectKeys(operations);
  for (let i = 0; i < operationNames.length; ++i) {
    defineProperty(table, operationNames[i], {__proto__: null, value: operations[operationNames[i]],
                                              writable: true, configurable: true});
  }
  natives.implement('ElementInternals', table);
  natives.implement('CustomStateSet', platformShared.implementationOf(CustomStateSetImpl, {}));
}
// The interface's prototype, as the world made it (natives.internalsPrototype
// is null where the world has none).
const internalsPrototype = natives.internalsPrototype();
if (internalsPrototype !== null) {
  natives.implementOnUse(['ElementInternals', 'CustomStateSet'], buildElementInternals);
  natives.implement('HTMLElement', {
    attachInternals() {
      if (!isElementNode(this)) { throw new TypeErrorOf('Illegal invocation'); }
      const refuse = why => domError('NotSupportedError', "Failed to execute 'attachInternals' on 'HTMLElement': " + why);
      if (natives.isValueOf(this) !== null) { throw refuse('Unable to attach ElementInternals to a customized built-in element.'); }
      const definition = definitionOf(this);
      if (!definition || !(this instanceof definition.constructor)) {
        throw refuse('Unable to attach ElementInternals to non-custom elements.');
      }
      if (definition.disableInternals) { throw refuse('ElementInternals is disabled by disabledFeature static field.'); }
      if (weakMapHas(attachedInternals, this)) { throw refuse('ElementInternals for the specified element was already attached.'); }
      const internals = objectCreate(internalsPrototype);
      natives.brand('ElementInternals', internals);
      weakMapSet(internalsState, internals, {__proto__: null, element: this, aria: objectCreate(null),
                                             message: '', state: null, anchor: null, states: null});
      weakMapSet(attachedInternals, this, internals);
      return internals;
    },
  });
}

// A form-associated element's form owner and disabled state as its
// callbacks last told it: looked at again as it or its attributes change,
// and, while it is connected, after each batch of changes anywhere (a
// fieldset's disabled, a form's id).
const formState = new WeakMapOf();
const connectedControls = new SetOf();
function tellFormState(element) {
  if (!isFormAssociated(element)) { return; }
  let state = weakMapGet(formState, element);
  if (!state) {
    state = {__proto__: null, form: null, disabled: false};
    weakMapSet(formState, element, state);
  }
  if (isConnectedNow(element)) { setAdd(connectedControls, element); }
  else { setDelete(connectedControls, element); }
  const form = natives.formOwnerOf(element);
  if (form !== state.form) {
    state.form = form;
    runCallback(element, 'formAssociatedCallback', [form]);
  }
  const disabled = natives.controlStateOf(element)[3];
  if (disabled !== state.disabled) {
    state.disabled = disabled;
    runCallback(element, 'formDisabledCallback', [disabled]);
  }
}
// A form's reset reaches its form-associated elements through this.
natives.setCustomElementReactions((element, name) => { runCallback(element, name, []); });

// The history entry's part of the form state (form_state.h): each
// connected form-associated element of the document, in tree order, keyed
// by its local name and name and its place among those of that key; only
// a string state (setFormValue's) is kept. Restoring gives each element
// found again its own through formStateRestoreCallback(state, 'restore').
function eachFormAssociated(visit) {
  const elements = querySelectorAllOf(theDocument(), '*');
  const seen = objectCreate(null);
  for (let i = 0; i < elements.length; ++i) {
    const element = elements[i];
    if (!isFormAssociated(element)) { continue; }
    const name = getAttributeNow(element, 'name');
    const key = 'face|' + localNameOf(element) + '|' + (name === null ? '' : name);
    const ordinal = seen[key] === undefined ? 0 : seen[key];
    seen[key] = ordinal + 1;
    visit(element, key, ordinal);
  }
}
natives.keepFormStateHooks(() => {
  const records = [];
  eachFormAssociated((element, key, ordinal) => {
    const internals = weakMapGet(attachedInternals, element);
    const state = internals === undefined ? undefined : weakMapGet(internalsState, internals).state;
    if (typeof state === 'string') { append(records, [key, ordinal, state]); }
  });
  return records;
}, records => {
  const byKey = objectCreate(null);
  for (let i = 0; i < records.length; ++i) { byKey[records[i][0] + '#' + records[i][1]] = records[i][2]; }
  eachFormAssociated((element, key, ordinal) => {
    const state = byKey[key + '#' + ordinal];
    if (state !== undefined) { runCallback(element, 'formStateRestoreCallback', [state, 'restore']); }
  });
});

// --- slots ------------------------------------------------------------------------
// A shadow tree's slots take the host's children whose slot name is
// theirs ("" for the default slot; text goes there too), or, where its
// slots are assigned by script (slotAssignment 'manual'), the nodes
// assign() gave them: each slot's manually assigned nodes in order, and
// each node's one slot, kept as assign() left them wherever the nodes and
// slots go. A node is assigned while it is a child of the host and its
// slot is in the host's tree.
const manualNodesOf = new WeakMapOf();
const manualSlotOf = new WeakMapOf();
const isManual = state => state.slotAssignment === 'manual';
const slotNameOf = node => nodeTypeNow(node) === 1 ? (getAttributeNow(node, 'slot') || '') : '';
const isSlottable = node => { const type = nodeTypeNow(node); return type === 1 || type === 3; };
const rootOfNode = node => { for (let parent = parentOfNode(node); parent; parent = parentOfNode(node)) { node = parent; } return node; };
// The host's first slot (tree order) named `name`, or null.
function slotFor(root, name) {
  const slots = elementQuerySelectorAllOfFragment(root);
  for (let i = 0; i < slots.length; ++i) {
    if ((getAttributeNow(slots[i], 'name') || '') === name) { return slots[i]; }
  }
  return null;
}
const elementQuerySelectorAllOfFragment = root => fragmentQuerySelectorAllOf(root, 'slot');
function assignedSlotOf(node, openOnly) {
  const parent = parentOfNode(node);
  const root = parent && weakMapGet(shadowRoots, parent);
  if (!root || !isSlottable(node)) { return null; }
  const state = weakMapGet(shadowState, root);
  if (openOnly && state.mode !== 'open') { return null; }
  if (isManual(state)) {
    const slot = weakMapGet(manualSlotOf, node);
    return slot !== undefined && rootOfNode(slot) === root ? slot : null;
  }
  return slotFor(root, slotNameOf(node));
}
function assignedNodesOf(slot) {
  const root = rootOfNode(slot);
  const state = weakMapGet(shadowState, root);
  const nodes = [];
  if (!state) { return nodes; }
  if (isManual(state)) {
    const manual = weakMapGet(manualNodesOf, slot) || [];
    for (let i = 0; i < manual.length; ++i) {
      if (parentOfNode(manual[i]) === state.host) { append(nodes, manual[i]); }
    }
    return nodes;
  }
  for (let child = firstChildNow(state.host); child; child = nextSiblingNow(child)) {
    if (isSlottable(child) && assignedSlotOf(child, false) === slot) { append(nodes, child); }
  }
  return nodes;
}
// With {flatten: true}: a slot among them gives its own (or, with none,
// its children), as far down as they go.
function flattened(slot, depth) {
  let nodes = assignedNodesOf(slot);
  if (nodes.length === 0) {
    for (let child = firstChildNow(slot); child; child = nextSiblingNow(child)) {
      if (isSlottable(child)) { append(nodes, child); }
    }
  }
  const out = [];
  for (let i = 0; i < nodes.length; ++i) {
    const node = nodes[i];
    if (depth < 100 && nodeTypeNow(node) === 1 && localNameOf(node) === 'slot' && weakMapHas(shadowState, rootOfNode(node))) {
      const inner = flattened(node, depth + 1);
      for (let j = 0; j < inner.length; ++j) { append(out, inner[j]); }
    } else {
      append(out, node);
    }
  }
  return out;
}
// A slot's members and a slottable's assignedSlot (custom_elements.idl's
// glue, which has checked `this` and converted the options) call these.
const nodesFor = (slot, options) => options.flatten ? flattened(slot, 0) : assignedNodesOf(slot);
const assignedOf = (slot, options, elementsOnly) => {
  const nodes = nodesFor(slot, options);
  const out = [];
  for (let i = 0; i < nodes.length; ++i) {
    if (!elementsOnly || nodeTypeNow(nodes[i]) === 1) { append(out, nodes[i]); }
  }
  return out;
};
natives.implement('HTMLSlotElement', {
  assignedNodes(options) { return assignedOf(this, options, false); },
  assignedElements(options) { return assignedOf(this, options, true); },
  assign(...nodes) {
    for (let i = 0; i < nodes.length; ++i) {
      let type = 0;
      try { type = nodeTypeNow(nodes[i]); } catch (e) {}
      if (type !== 1 && type !== 3) {
        throw new TypeErrorOf("Failed to execute 'assign' on 'HTMLSlotElement': The provided value is not of type '(Element or Text)'.");
      }
    }
    const roots = [];
    const touch = slot => {
      const root = rootOfNode(slot);
      if (weakMapHas(shadowState, root) && !arrayIncludes(roots, root)) { append(roots, root); }
    };
    const previous = weakMapGet(manualNodesOf, this) || [];
    for (let i = 0; i < previous.length; ++i) {
      if (weakMapGet(manualSlotOf, previous[i]) === this) { weakMapSet(manualSlotOf, previous[i], undefined); }
    }
    const list = [];
    const seen = new SetOf();
    for (let i = 0; i < nodes.length; ++i) {
      const node = nodes[i];
      if (setHas(seen, node)) { continue; }
      setAdd(seen, node);
      const old = weakMapGet(manualSlotOf, node);
      if (old !== undefined && old !== this) {
        const oldList = weakMapGet(manualNodesOf, old);
        const at = arrayIndexOf(oldList, node);
        if (at >= 0) { removeAt(oldList, at); }
        touch(old);
      }
      weakMapSet(manualSlotOf, node, this);
      append(list, node);
    }
    weakMapSet(manualNodesOf, this, list);
    touch(this);
    for (let i = 0; i < roots.length; ++i) { tellManualSlots(roots[i]); }
    // Their slots hear of it in a microtask, as after a change of the tree.
    promiseThen(promiseResolve(undefined), () => signalSlotChanges(roots, []));
  },
});
// What the cascade and event paths read of a manual tree's slots: its
// slots' assigned nodes now, as pairs of node and slot.
function tellManualSlots(root) {
  if (!isManual(weakMapGet(shadowState, root))) { return; }
  const pairs = [];
  const slots = fragmentQuerySelectorAllOf(root, 'slot');
  for (let i = 0; i < slots.length; ++i) {
    const nodes = assignedNodesOf(slots[i]);
    for (let j = 0; j < nodes.length; ++j) { append(pairs, nodes[j]); append(pairs, slots[i]); }
  }
  natives.setManualSlots(root, pairs);
}
// A slot whose assigned nodes change hears of it (slotchange, bubbling) in
// the mutation observers' microtask: what each slot was last given is
// kept, and the slots of a shadow tree whose host's children, their slot
// names, or whose own slots changed are compared again.
const kSlotsWatched = {__proto__: null, childList: true, subtree: true, attributes: true};
const kSlotChangeInit = {__proto__: null, bubbles: true};
const lastAssigned = new WeakMapOf();
let slotObserver = null;
function sameNodes(a, b) {
  if (a.length !== b.length) { return false; }
  for (let i = 0; i < a.length; ++i) { if (a[i] !== b[i]) { return false; } }
  return true;
}
// Records `slot` in `changed` when what it is given now differs from what
// it was last told of, in the pass its change belongs to: a slot that lost
// a node hears first (a node that moves leaves its old slot before it
// joins the new one).
function compareSlot(slot, now, changed, losing) {
  const before = weakMapGet(lastAssigned, slot) || [];
  if (sameNodes(before, now) || arrayIncludes(changed, slot)) { return; }
  let lost = false;
  for (let i = 0; i < before.length && !lost; ++i) { lost = !arrayIncludes(now, before[i]); }
  if (lost !== losing) { return; }
  weakMapSet(lastAssigned, slot, now);
  append(changed, slot);
}
// Each slot of `root` with the host's children it is given now, appended to
// `entries`: one walk of the children, each going to the first slot (in
// tree order) of its slot name.
function assignmentsOf(root, entries) {
  const slots = fragmentQuerySelectorAllOf(root, 'slot');
  if (isManual(weakMapGet(shadowState, root))) {
    for (let i = 0; i < slots.length; ++i) {
      append(entries, {__proto__: null, slot: slots[i], now: assignedNodesOf(slots[i])});
    }
    return;
  }
  const firstByName = new MapOf();
  const nodesOf = new MapOf();
  for (let i = 0; i < slots.length; ++i) {
    const name = getAttributeNow(slots[i], 'name') || '';
    if (!mapHas(firstByName, name)) { mapSet(firstByName, name, slots[i]); }
    const nodes = [];
    mapSet(nodesOf, slots[i], nodes);
    append(entries, {__proto__: null, slot: slots[i], now: nodes});
  }
  for (let child = firstChildNow(weakMapGet(shadowState, root).host); child; child = nextSiblingNow(child)) {
    if (!isSlottable(child)) { continue; }
    const slot = mapGet(firstByName, slotNameOf(child));
    if (slot !== undefined) { append(mapGet(nodesOf, slot), child); }
  }
}
function slotsUnder(node, list) {
  const type = nodeTypeNow(node);
  if (type !== 1 && type !== 11) { return list; }
  if (type === 1 && localNameOf(node) === 'slot') { append(list, node); }
  const found = type === 1 ? elementQuerySelectorAllOf(node, 'slot') : fragmentQuerySelectorAllOf(node, 'slot');
  for (let i = 0; i < found.length; ++i) { append(list, found[i]); }
  return list;
}
function onSlotMutations(records) {
  const roots = [];
  const leftSlots = [];
  const touch = root => { if (root && weakMapHas(shadowState, root) && !arrayIncludes(roots, root)) { append(roots, root); } };
  for (let i = 0; i < records.length; ++i) {
    const record = records[i];
    const target = record.target;
    if (record.type === 'attributes') {
      const name = record.attributeName;
      if (name === 'slot') { const parent = parentOfNode(target); touch(parent && weakMapGet(shadowRoots, parent)); }
      if (name === 'name') { touch(rootOfNode(target)); }
      continue;
    }
    touch(weakMapGet(shadowRoots, target));
    touch(rootOfNode(target));
    const removed = record.removedNodes;
    for (let j = 0; j < removed.length; ++j) { slotsUnder(removed[j], leftSlots); }
  }
  signalSlotChanges(roots, leftSlots);
}
// Compares the slots of the shadow trees of `roots`, and `leftSlots` (slots
// that left a tree), with what each was last given, and fires slotchange
// at those whose nodes changed.
function signalSlotChanges(roots, leftSlots) {
  const touch = root => { if (root && weakMapHas(shadowState, root) && !arrayIncludes(roots, root)) { append(roots, root); } };
  // A slot that left its tree is given nothing now, unless it went into
  // another shadow tree, whose slots are compared too.
  const entries = [];
  for (let i = 0; i < leftSlots.length; ++i) {
    const root = rootOfNode(leftSlots[i]);
    if (weakMapHas(shadowState, root)) { touch(root); }
    else { append(entries, {__proto__: null, slot: leftSlots[i], now: []}); }
  }
  for (let i = 0; i < roots.length; ++i) {
    tellManualSlots(roots[i]);
    assignmentsOf(roots[i], entries);
  }
  const changed = [];
  for (let pass = 0; pass < 2; ++pass) {
    for (let i = 0; i < entries.length; ++i) { compareSlot(entries[i].slot, entries[i].now, changed, pass === 0); }
  }
  for (let i = 0; i < changed.length; ++i) {
    platformShared.dispatchTrusted(changed[i], platformShared.trustedEvent('Event', 'slotchange', kSlotChangeInit));
  }
}
function watchSlots(host, root) {
  if (!slotObserver) { slotObserver = new MutationObserverOf(onSlotMutations); }
  observeOf(slotObserver, host, kSlotsWatched);
  observeOf(slotObserver, root, kSlotsWatched);
}
const slottable = {get assignedSlot() { nodeTypeNow(this); return assignedSlotOf(this, true); }};
natives.implement('Element', slottable);
natives.implement('Text', slottable);
// The registry, for the window's member.
natives.implement('Window', {get customElements() { return registry; }});
