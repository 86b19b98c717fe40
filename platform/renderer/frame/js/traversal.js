// Tree walkers, node iterators and their filters, and document.createEvent():
// the DOM's older traversal and event-making interfaces, which sanitizers and
// older libraries still use.
// Run on first use (LazyPlatformScript): what it takes of the global comes
// from natives.originals, as it was before any page script.
const originals = natives.originals;
const nodeGetter = name => uncurry(originals['get Node.prototype.' + name]);
const parentOf = nodeGetter('parentNode'), firstChildOf = nodeGetter('firstChild');
const lastChildOf = nodeGetter('lastChild'), nextSiblingOf = nodeGetter('nextSibling');
const previousSiblingOf = nodeGetter('previousSibling'), nodeTypeOf = nodeGetter('nodeType');
const documentElementOf = uncurry(originals['get Document.prototype.documentElement']);

const FILTER_ACCEPT = 1, FILTER_REJECT = 2, FILTER_SKIP = 3;
// A callback interface's object: a function nobody may call or construct,
// with no prototype, holding the constants.
const kNodeFilterConstants = [
    ['FILTER_ACCEPT', 1], ['FILTER_REJECT', 2], ['FILTER_SKIP', 3], ['SHOW_ALL', 0xFFFFFFFF],
    ['SHOW_ELEMENT', 0x1], ['SHOW_ATTRIBUTE', 0x2], ['SHOW_TEXT', 0x4],
    ['SHOW_CDATA_SECTION', 0x8], ['SHOW_ENTITY_REFERENCE', 0x10], ['SHOW_ENTITY', 0x20],
    ['SHOW_PROCESSING_INSTRUCTION', 0x40], ['SHOW_COMMENT', 0x80], ['SHOW_DOCUMENT', 0x100],
    ['SHOW_DOCUMENT_TYPE', 0x200], ['SHOW_DOCUMENT_FRAGMENT', 0x400], ['SHOW_NOTATION', 0x800]];
function makeNodeFilter() {
  const NodeFilter = {NodeFilter() { throw new TypeErrorOf('Illegal constructor'); }}.NodeFilter;
  for (let i = 0; i < kNodeFilterConstants.length; ++i) {
    defineProperty(NodeFilter, kNodeFilterConstants[i][0],
                   {__proto__: null, value: kNodeFilterConstants[i][1], enumerable: true});
  }
  defineProperty(NodeFilter, toStringTagSymbol, {__proto__: null, value: 'NodeFilter', configurable: true});
  return NodeFilter;
}

// `value` as a Node, or a TypeError naming the call.
function checkedNode(value, what) {
  try {
    nodeTypeOf(value);
  } catch (e) {
    throw new TypeErrorOf('Failed to execute ' + what + ': parameter 1 is not of type \'Node\'.');
  }
  return value;
}
function checkedFilter(value, what) {
  if (value === undefined || value === null) { return null; }
  if (typeof value !== 'object' && typeof value !== 'function') {
    throw new TypeErrorOf('Failed to execute ' + what + ': The provided value is not of type \'NodeFilter\'.');
  }
  return value;
}
const toUint32 = value => NumberOf(value) >>> 0;

// The state of every walker and iterator, out of the page's reach.
const states = new WeakMapOf();
function stateOf(self, interfaceName) {
  const state = (self !== null && typeof self === 'object') ? weakMapGet(states, self) : undefined;
  if (!state || state.kind !== interfaceName) {
    throw new TypeErrorOf('Illegal invocation');
  }
  return state;
}

// Filters `node` for a walker or iterator: its whatToShow first, then its
// filter, which may not filter again while it runs.
function filterNode(state, node) {
  if (state.active) {
    throw domError('InvalidStateError', 'The filter is already running.');
  }
  const bit = nodeTypeOf(node) - 1;
  if (bit < 0 || bit > 31 || ((1 << bit) & state.whatToShow) === 0) { return FILTER_SKIP; }
  const filter = state.filter;
  if (filter === null) { return FILTER_ACCEPT; }
  state.active = true;
  try {
    const result = callUserObject(filter, 'acceptNode', "Failed to execute 'acceptNode' on 'NodeFilter': The provided callback is not callable.", node);
    return NumberOf(result) & 0xffff;
  } finally {
    state.active = false;
  }
}

function illegalConstructor() { throw new TypeErrorOf('Illegal constructor'); }
function makeInterface(name, members) {
  const constructor = function() { illegalConstructor(); };
  defineProperty(constructor, 'name', {__proto__: null, value: name});
  const prototype = constructor.prototype;
  defineProperty(constructor, 'prototype', {__proto__: null, writable: false});
  defineProperty(prototype, toStringTagSymbol, {__proto__: null, value: name, configurable: true});
  const keys = objectKeys(members);
  for (let i = 0; i < keys.length; ++i) {
    const key = keys[i], member = members[key];
    if (typeof member === 'function') {
      defineProperty(prototype, key, {__proto__: null, value: member, writable: true, enumerable: true, configurable: true});
    } else {
      defineProperty(prototype, key, {__proto__: null, get: member.get, set: member.set, enumerable: true, configurable: true});
    }
  }
  return constructor;
}
const readOnly = (kind, field) => ({__proto__: null, get() { return stateOf(this, kind)[field]; }});

// --- TreeWalker ---
function traverseChildren(state, first) {
  let node = first ? firstChildOf(state.current) : lastChildOf(state.current);
  outer: while (node !== null) {
    const result = filterNode(state, node);
    if (result === FILTER_ACCEPT) {
      state.current = node;
      return node;
    }
    if (result === FILTER_SKIP) {
      const child = first ? firstChildOf(node) : lastChildOf(node);
      if (child !== null) {
        node = child;
        continue;
      }
    }
    while (node !== null) {
      const sibling = first ? nextSiblingOf(node) : previousSiblingOf(node);
      if (sibling !== null) {
        node = sibling;
        continue outer;
      }
      const parent = parentOf(node);
      if (parent === null || parent === state.root || parent === state.current) { return null; }
      node = parent;
    }
  }
  return null;
}

function traverseSiblings(state, next) {
  let node = state.current;
  if (node === state.root) { return null; }
  for (;;) {
    let sibling = next ? nextSiblingOf(node) : previousSiblingOf(node);
    while (sibling !== null) {
      node = sibling;
      const result = filterNode(state, node);
      if (result === FILTER_ACCEPT) {
        state.current = node;
        return node;
      }
      sibling = next ? firstChildOf(node) : lastChildOf(node);
      if (result === FILTER_REJECT || sibling === null) {
        sibling = next ? nextSiblingOf(node) : previousSiblingOf(node);
      }
    }
    node = parentOf(node);
    if (node === null || node === state.root) { return null; }
    if (filterNode(state, node) === FILTER_ACCEPT) { return null; }
  }
}

const makeTreeWalker = () => makeInterface('TreeWalker', {
  root: readOnly('TreeWalker', 'root'),
  whatToShow: readOnly('TreeWalker', 'whatToShow'),
  filter: readOnly('TreeWalker', 'filter'),
  currentNode: {
    get() { return stateOf(this, 'TreeWalker').current; },
    set(value) {
      const state = stateOf(this, 'TreeWalker');
      state.current = checkedNode(value, "'currentNode' on 'TreeWalker'");
    },
  },
  parentNode() {
    const state = stateOf(this, 'TreeWalker');
    let node = state.current;
    while (node !== null && node !== state.root) {
      node = parentOf(node);
      if (node !== null && filterNode(state, node) === FILTER_ACCEPT) {
        state.current = node;
        return node;
      }
    }
    return null;
  },
  firstChild() { return traverseChildren(stateOf(this, 'TreeWalker'), true); },
  lastChild() { return traverseChildren(stateOf(this, 'TreeWalker'), false); },
  previousSibling() { return traverseSiblings(stateOf(this, 'TreeWalker'), false); },
  nextSibling() { return traverseSiblings(stateOf(this, 'TreeWalker'), true); },
  previousNode() {
    const state = stateOf(this, 'TreeWalker');
    let node = state.current;
    while (node !== state.root) {
      let sibling = previousSiblingOf(node);
      while (sibling !== null) {
        node = sibling;
        let result = filterNode(state, node);
        while (result !== FILTER_REJECT && lastChildOf(node) !== null) {
          node = lastChildOf(node);
          result = filterNode(state, node);
        }
        if (result === FILTER_ACCEPT) {
          state.current = node;
          return node;
        }
        sibling = previousSiblingOf(node);
      }
      const parent = parentOf(node);
      if (parent === null) { return null; }
      node = parent;
      if (filterNode(state, node) === FILTER_ACCEPT) {
        state.current = node;
        return node;
      }
    }
    return null;
  },
  nextNode() {
    const state = stateOf(this, 'TreeWalker');
    let node = state.current;
    let result = FILTER_ACCEPT;
    for (;;) {
      while (result !== FILTER_REJECT && firstChildOf(node) !== null) {
        node = firstChildOf(node);
        result = filterNode(state, node);
        if (result === FILTER_ACCEPT) {
          state.current = node;
          return node;
        }
      }
      let temporary = node, sibling = null;
      while (temporary !== null) {
        if (temporary === state.root) { return null; }
        sibling = nextSiblingOf(temporary);
        if (sibling !== null) {
          node = sibling;
          break;
        }
        temporary = parentOf(temporary);
      }
      // A current node outside the root has nothing after it (and would
      // otherwise be filtered again for ever).
      if (sibling === null) { return null; }
      result = filterNode(state, node);
      if (result === FILTER_ACCEPT) {
        state.current = node;
        return node;
      }
    }
  },
});

// --- NodeIterator ---
// The node after `node` in tree order among the root's inclusive
// descendants, or null.
function followingNode(root, node) {
  const child = firstChildOf(node);
  if (child !== null) { return child; }
  for (let at = node; at !== null && at !== root; at = parentOf(at)) {
    const sibling = nextSiblingOf(at);
    if (sibling !== null) { return sibling; }
  }
  return null;
}
function precedingNode(root, node) {
  if (node === root) { return null; }
  let sibling = previousSiblingOf(node);
  if (sibling === null) { return parentOf(node); }
  for (let last = lastChildOf(sibling); last !== null; last = lastChildOf(sibling)) {
    sibling = last;
  }
  return sibling;
}
// Whether `node` is still among the root's inclusive descendants.
function isUnder(root, node) {
  for (let at = node; at !== null; at = parentOf(at)) {
    if (at === root) { return true; }
  }
  return false;
}
// Where the reference stood: each of its inclusive ancestors below the
// root with the sibling before it, as traversal left them. A reference
// the page has since removed (a sanitiser removes the node it was just
// given) moves as the DOM's removing steps move it: to the node the removed
// subtree was followed by while the pointer was before it, else to the
// node before that subtree. Without this the iterator would walk into the
// removed subtree and end there, never reaching the nodes after it.
function noteReferencePlace(state) {
  const place = [];
  for (let at = state.reference; at !== null && at !== state.root; at = parentOf(at)) {
    append(place, [at, previousSiblingOf(at), parentOf(at), nextSiblingOf(at)]);
  }
  state.place = place;
}
function lastInclusiveDescendant(node) {
  for (let last = lastChildOf(node); last !== null; last = lastChildOf(node)) { node = last; }
  return node;
}
function repairReference(state) {
  const place = state.place;
  if (!place || isUnder(state.root, state.reference)) { return; }
  // The outermost removed ancestor: the last of the place whose old
  // parent still holds the root below it.
  for (let i = place.length - 1; i >= 0; --i) {
    // By index: a page may have replaced the array iterator.
    const entry = place[i];
    const node = entry[0], previous = entry[1], parent = entry[2], following = entry[3];
    if (parentOf(node) === parent || !isUnder(state.root, parent)) { continue; }
    if (state.pointerBeforeReference) {
      let next = following !== null && parentOf(following) === parent ? following : null;
      for (let at = parent; next === null && at !== null && at !== state.root; at = parentOf(at)) {
        next = nextSiblingOf(at);
      }
      if (next !== null) {
        state.reference = next;
        noteReferencePlace(state);
        return;
      }
      state.pointerBeforeReference = false;
    }
    state.reference = previous !== null && parentOf(previous) === parent
                          ? lastInclusiveDescendant(previous) : parent;
    noteReferencePlace(state);
    return;
  }
  // Moved in ways the place does not tell: start again from the root
  // rather than end early.
  state.reference = state.root;
  state.pointerBeforeReference = true;
  noteReferencePlace(state);
}
function traverseIterator(state, next) {
  repairReference(state);
  let node = state.reference;
  let beforeNode = state.pointerBeforeReference;
  for (;;) {
    if (next) {
      if (!beforeNode) {
        node = followingNode(state.root, node);
        if (node === null) { return null; }
      } else {
        beforeNode = false;
      }
    } else if (beforeNode) {
      node = precedingNode(state.root, node);
      if (node === null) { return null; }
    } else {
      beforeNode = true;
    }
    if (filterNode(state, node) === FILTER_ACCEPT) { break; }
  }
  state.reference = node;
  state.pointerBeforeReference = beforeNode;
  noteReferencePlace(state);
  return node;
}

const makeNodeIterator = () => makeInterface('NodeIterator', {
  root: readOnly('NodeIterator', 'root'),
  referenceNode: readOnly('NodeIterator', 'reference'),
  pointerBeforeReferenceNode: readOnly('NodeIterator', 'pointerBeforeReference'),
  whatToShow: readOnly('NodeIterator', 'whatToShow'),
  filter: readOnly('NodeIterator', 'filter'),
  nextNode() { return traverseIterator(stateOf(this, 'NodeIterator'), true); },
  previousNode() { return traverseIterator(stateOf(this, 'NodeIterator'), false); },
  detach() { stateOf(this, 'NodeIterator'); },
});

function checkedDocument(self, what) {
  try {
    documentElementOf(self);
  } catch (e) {
    throw new TypeErrorOf("Failed to execute '" + what + "' on 'Document': Illegal invocation");
  }
}
function makeTraverser(kind, constructor, self, args) {
  const what = kind === 'TreeWalker' ? 'createTreeWalker' : 'createNodeIterator';
  checkedDocument(self, what);
  if (args.length < 1) {
    throw new TypeErrorOf("Failed to execute '" + what + "' on 'Document': 1 argument required, but only 0 present.");
  }
  const label = "'" + what + "' on 'Document'";
  const root = checkedNode(args[0], label);
  const whatToShow = args.length > 1 && args[1] !== undefined ? toUint32(args[1]) : 0xFFFFFFFF;
  const filter = checkedFilter(args.length > 2 ? args[2] : undefined, label);
  const traverser = objectCreate(constructor.prototype);
  weakMapSet(states, traverser, {
    __proto__: null, kind, root, whatToShow, filter, active: false, current: root,
    reference: root, pointerBeforeReference: true,
  });
  return traverser;
}

// --- document.createEvent(): an event of the named interface, to be set
// up with its init method before it is sent.
const kEventInterfaces = {
  __proto__: null,
  beforeunloadevent: 'BeforeUnloadEvent', compositionevent: 'CompositionEvent',
  customevent: 'CustomEvent', devicemotionevent: 'DeviceMotionEvent',
  deviceorientationevent: 'DeviceOrientationEvent', dragevent: 'DragEvent', event: 'Event',
  events: 'Event', focusevent: 'FocusEvent', hashchangeevent: 'HashChangeEvent',
  htmlevents: 'Event', keyboardevent: 'KeyboardEvent', messageevent: 'MessageEvent',
  mouseevent: 'MouseEvent', mouseevents: 'MouseEvent', storageevent: 'StorageEvent',
  svgevents: 'Event', textevent: 'TextEvent', touchevent: 'TouchEvent', uievent: 'UIEvent',
  uievents: 'UIEvent',
};
// ASCII lower case only, as interface names are matched.
function asciiLower(text) {
  let out = '';
  for (let i = 0; i < text.length; ++i) {
    const c = stringCharCodeAt(text, i);
    out += c >= 65 && c <= 90 ? fromCharCode(c + 32) : text[i];
  }
  return out;
}
const eventConstructors = objectCreate(null);
{
  const keys = objectKeys(kEventInterfaces);
  for (let i = 0; i < keys.length; ++i) {
    const constructor = originals[kEventInterfaces[keys[i]]];
    if (typeof constructor === 'function') { eventConstructors[keys[i]] = constructor; }
  }
}

const NodeFilter = makeNodeFilter(), TreeWalker = makeTreeWalker();
const NodeIterator = makeNodeIterator();
// The document's members are the world's from the start (InstallDomScripts),
// and call these.
natives.implement('Document', {
  createTreeWalker(...args) { return makeTraverser('TreeWalker', TreeWalker, this, args); },
  createNodeIterator(...args) { return makeTraverser('NodeIterator', NodeIterator, this, args); },
  createEvent(...args) {
    checkedDocument(this, 'createEvent');
    if (args.length < 1) {
      throw new TypeErrorOf("Failed to execute 'createEvent' on 'Document': 1 argument required, but only 0 present.");
    }
    const name = StringOf(args[0]);
    const constructor = eventConstructors[asciiLower(name)];
    if (!constructor) {
      throw domError('NotSupportedError', "Failed to execute 'createEvent' on 'Document': The provided event type ('" +
                     name + "') is invalid.");
    }
    return new constructor('');
  },
});
define(global, 'NodeFilter', NodeFilter);
define(global, 'TreeWalker', TreeWalker);
define(global, 'NodeIterator', NodeIterator);
