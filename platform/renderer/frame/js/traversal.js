// Tree walkers, node iterators and their filters, and document.createEvent():
// the DOM's older traversal and event-making interfaces, which sanitizers and
// older libraries still use. traversal.idl's glue has checked `this` (a
// document, or an object branded as the interface) and converted the
// arguments (the root a node, whatToShow an unsigned long, the filter an
// object or null) before these run.
// Run on first use (LazyPlatformScript): what it takes of the global comes
// from natives.originals, as it was before any page script.
const originals = natives.originals;
const nodeGetter = name => uncurry(originals['get Node.prototype.' + name]);
const parentOf = nodeGetter('parentNode'), firstChildOf = nodeGetter('firstChild');
const lastChildOf = nodeGetter('lastChild'), nextSiblingOf = nodeGetter('nextSibling');
const previousSiblingOf = nodeGetter('previousSibling'), nodeTypeOf = nodeGetter('nodeType');

const FILTER_ACCEPT = 1, FILTER_REJECT = 2, FILTER_SKIP = 3;

// The state of every walker and iterator, out of the page's reach; the
// glue lets through only objects branded here.
const states = new WeakMapOf();
const stateOf = self => weakMapGet(states, self);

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

const walkerMembers = {
  get root() { return stateOf(this).root; },
  get whatToShow() { return stateOf(this).whatToShow; },
  get filter() { return stateOf(this).filter; },
  get currentNode() { return stateOf(this).current; },
  set currentNode(node) { stateOf(this).current = node; },
  parentNode() {
    const state = stateOf(this);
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
  firstChild() { return traverseChildren(stateOf(this), true); },
  lastChild() { return traverseChildren(stateOf(this), false); },
  previousSibling() { return traverseSiblings(stateOf(this), false); },
  nextSibling() { return traverseSiblings(stateOf(this), true); },
  previousNode() {
    const state = stateOf(this);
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
    const state = stateOf(this);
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
};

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

const iteratorMembers = {
  get root() { return stateOf(this).root; },
  get referenceNode() { return stateOf(this).reference; },
  get pointerBeforeReferenceNode() { return stateOf(this).pointerBeforeReference; },
  get whatToShow() { return stateOf(this).whatToShow; },
  get filter() { return stateOf(this).filter; },
  nextNode() { return traverseIterator(stateOf(this), true); },
  previousNode() { return traverseIterator(stateOf(this), false); },
  // Does nothing, as the DOM now has it.
  detach() {},
};

const walkerPrototype = natives.interfacePrototype('TreeWalker');
const iteratorPrototype = natives.interfacePrototype('NodeIterator');
function makeTraverser(kind, prototype, root, whatToShow, filter) {
  const traverser = objectCreate(prototype);
  natives.brand(kind, traverser);
  weakMapSet(states, traverser, {
    __proto__: null, root, whatToShow, filter, active: false, current: root,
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
const uninitialized = natives.uninitialized;
const eventConstructors = objectCreate(null);
{
  const keys = objectKeys(kEventInterfaces);
  for (let i = 0; i < keys.length; ++i) {
    const constructor = originals[kEventInterfaces[keys[i]]];
    if (typeof constructor === 'function') { eventConstructors[keys[i]] = constructor; }
  }
}

natives.implement('TreeWalker', walkerMembers);
natives.implement('NodeIterator', iteratorMembers);
natives.implement('Document', {
  createTreeWalker(root, whatToShow, filter) {
    return makeTraverser('TreeWalker', walkerPrototype, root, whatToShow, filter);
  },
  createNodeIterator(root, whatToShow, filter) {
    return makeTraverser('NodeIterator', iteratorPrototype, root, whatToShow, filter);
  },
  createEvent(name) {
    const constructor = eventConstructors[asciiLower(name)];
    if (!constructor) {
      throw domError('NotSupportedError', "Failed to execute 'createEvent' on 'Document': The provided event type ('" +
                     name + "') is invalid.");
    }
    // Sent only once its init method has set it up.
    return uninitialized(new constructor(''));
  },
});
