// Smaller window APIs that sites call on every page and break without:
// AbortController, requestIdleCallback, element focus, insertAdjacent*, hit tests, the
// intersection and resize observers. Nothing is laid out, so what depends
// on geometry answers as for an undisplayed page: hit tests find nothing,
// observers report empty rectangles.
const setTimeoutOf = global.setTimeout, clearTimeoutOf = global.clearTimeout;
const EventOf = global.Event;
// For the dispatch of the platform's own event targets (the prelude's).
platformShared.eventAt = natives.eventAt;
platformShared.reportException = natives.reportException;
const nodeDispatchEvent = uncurry(global.EventTarget.prototype.dispatchEvent);
const isConnectedOf = uncurry(getOwnPropertyDescriptor(global.Node.prototype, 'isConnected').get);
const parentNodeOf = uncurry(getOwnPropertyDescriptor(global.Node.prototype, 'parentNode').get);
const ownerDocumentOf = uncurry(getOwnPropertyDescriptor(global.Node.prototype, 'ownerDocument').get);
const firstChildOfNode = uncurry(getOwnPropertyDescriptor(global.Node.prototype, 'firstChild').get);
const nodeTypeOfNode = uncurry(getOwnPropertyDescriptor(global.Node.prototype, 'nodeType').get);
const insertBeforeOf = uncurry(global.Node.prototype.insertBefore);
const appendChildOf = uncurry(global.Node.prototype.appendChild);
const nextSiblingOfNode = uncurry(getOwnPropertyDescriptor(global.Node.prototype, 'nextSibling').get);
const elementProto = global.Element.prototype;
const tagNameOf = uncurry(getOwnPropertyDescriptor(elementProto, 'tagName').get);
const hasAttributeOf = uncurry(elementProto.hasAttribute);
const getAttributeOf = uncurry(elementProto.getAttribute);
const documentProto = global.Document.prototype;
const createElementOf = uncurry(documentProto.createElement);
const createTextNodeOf = uncurry(documentProto.createTextNode);
const innerHTMLSetter = uncurry(getOwnPropertyDescriptor(elementProto, 'innerHTML').set);
const nativeActiveElement = uncurry(getOwnPropertyDescriptor(documentProto, 'activeElement').get);
const computedStyleOf = global.getComputedStyle;
const dateNow = Date.now;
const defineMissing = (target, name, value) => {
  if (target && target[name] === undefined) { define(target, name, value, true); }
};
const defineGlobal = (name, value) => {
  if (global[name] === undefined) { define(global, name, value); }
};
const illegal = () => { throw new TypeErrorOf('Illegal constructor'); };
// `build` run once, when first called.
const once = build => {
  let built = false;
  return () => {
    if (!built) { built = true; build(); }
  };
};
const requireArguments = (args, count, what) => {
  if (args.length < count) {
    throw new TypeErrorOf('Failed to execute ' + what + ': ' + count + ' argument' +
                          (count > 1 ? 's' : '') + ' required, but only ' + args.length + ' present.');
  }
};
const checkedElement = (value, what) => {
  if (value === null || typeof value !== 'object') {
    throw new TypeErrorOf('Failed to execute ' + what + ": parameter 1 is not of type 'Element'.");
  }
  try { tagNameOf(value); } catch (e) {
    throw new TypeErrorOf('Failed to execute ' + what + ": parameter 1 is not of type 'Element'.");
  }
  return value;
};

// The implementation table of a class's members (for natives.implement;
// none without a class), with `extra`'s too. Built when first used, after the page's scripts: only
// builtins taken before them, and descriptors of no prototype (a page's
// getters on Object.prototype are not read as their fields).
const ownNames = Object.getOwnPropertyNames;
const hasOwnOf = uncurry(Object.prototype.hasOwnProperty);
const copyMember = (table, source, name) => {
  const found = getOwnPropertyDescriptor(source, name);
  const copy = objectCreate(null);
  if (hasOwnOf(found, 'get')) {
    copy.get = found.get;
    copy.set = found.set;
  } else {
    copy.value = found.value;
    copy.writable = found.writable;
  }
  copy.enumerable = found.enumerable;
  copy.configurable = found.configurable;
  defineProperty(table, name, copy);
};
const implementationOf = (Class, extra) => {
  const table = objectCreate(null);
  const names = Class ? ownNames(Class.prototype) : [];
  for (let i = 0; i < names.length; ++i) {
    if (names[i] !== 'constructor') { copyMember(table, Class.prototype, names[i]); }
  }
  const more = ownNames(extra);
  for (let i = 0; i < more.length; ++i) { copyMember(table, extra, more[i]); }
  return table;
};
// The other scripts' builds use it too (they run after every script has
// installed).
platformShared.implementationOf = implementationOf;
// An object that takes the prototype `new` was called with.
const constructed = (object, newTarget, fallback, name) => {
  const prototype = newTarget.prototype;
  setPrototypeOfOf(object, prototype !== null && typeof prototype === 'object' ? prototype : fallback);
  natives.brand(name, object);
  return object;
};

// --- AbortController ---------------------------------------------------------

// The glue (abort.idl) has checked `this` and converted the arguments. A
// signal is an event target the DOM's constructor made (its listeners the
// DOM's), with the signal's state; what follows it (a fetch, a signal of
// any()) runs before its abort event fires.
const EventTargetOf = global.EventTarget;
const setPrototypeOfOf = Object.setPrototypeOf;
const AbortSignalPrototype = global.AbortSignal.prototype;
const AbortControllerPrototype = global.AbortController.prototype;
const kLongestTimerDelay = 2147483647;
let abortSignal, followSignal, followingSignal, isAbortSignal = value => false;
// Built when a page first uses a signal or controller (or a request
// takes one).
const buildAbort = once(() => {
  class SignalImpl extends EventTargetOf {
    #aborted = false;
    #reason = undefined;
    #followers = [];
    #onabort = null;
    get aborted() { return this.#aborted; }
    get reason() { return this.#reason; }
    throwIfAborted() { if (this.#aborted) { throw this.#reason; } }
    get onabort() { return this.#onabort; }
    set onabort(handler) { this.#onabort = handler; }
    static {
      abortSignal = (signal, reason) => {
        if (signal.#aborted) { return; }
        signal.#aborted = true;
        signal.#reason = reason === undefined ? domError('AbortError', 'signal is aborted without reason') : reason;
        const followers = signal.#followers;
        signal.#followers = [];
        for (let i = 0; i < followers.length; ++i) { followers[i](signal.#reason); }
        nodeDispatchEvent(signal, new EventOf('abort'));
      };
      // `follower(reason)` runs when `signal` aborts (at once if it has).
      followSignal = (signal, follower) => {
        if (signal.#aborted) { follower(signal.#reason); } else { append(signal.#followers, follower); }
      };
      isAbortSignal = value => value !== null && typeof value === 'object' && #aborted in value;
    }
  }
  const newSignal = () => {
    const signal = new SignalImpl();
    setPrototypeOfOf(signal, AbortSignalPrototype);
    natives.brand('AbortSignal', signal);
    return signal;
  };
  // A new signal that aborts when any of `sources` does.
  followingSignal = sources => {
    const signal = newSignal();
    for (let i = 0; i < sources.length; ++i) {
      followSignal(sources[i], reason => abortSignal(signal, reason));
    }
    return signal;
  };
  natives.implement('AbortSignal', implementationOf(SignalImpl, {
    'static abort'(reason) {
      const signal = newSignal();
      abortSignal(signal, reason);
      return signal;
    },
    'static timeout'(milliseconds) {
      const signal = newSignal();
      // Past a timer's longest delay the signal never times out (a timer
      // would fire at once).
      if (milliseconds <= kLongestTimerDelay) {
        callFunction(setTimeoutOf, global, () => {
          abortSignal(signal, domError('TimeoutError', 'signal timed out'));
        }, milliseconds);
      }
      return signal;
    },
    // `signals` is the glue's array of signals.
    'static any'(signals) { return followingSignal(signals); },
  }));
  class ControllerImpl {
    #signal = newSignal();
    get signal() { return this.#signal; }
    abort(reason) { abortSignal(this.#signal, reason); }
  }
  natives.implement('AbortController', implementationOf(ControllerImpl, {
    constructor(newTarget) {
      return constructed(new ControllerImpl(), newTarget, AbortControllerPrototype, 'AbortController');
    },
  }));
});
natives.implementOnUse(['AbortSignal', 'AbortController'], buildAbort);
// A request's own signal: it aborts when `source` (a signal or null) does.
platformShared.isAbortSignal = value => isAbortSignal(value);
platformShared.signalFollowing = source => {
  buildAbort();
  return followingSignal(source ? [source] : []);
};

// --- requestIdleCallback ------------------------------------------------------------

// The page is idle between tasks: the callback runs from the task queue with
// a deadline of up to 50 ms. The glue (idle.idl) has checked the callback
// and converted the options and handle.
const kIdlePeriod = 50;
const IdleDeadlinePrototype = global.IdleDeadline.prototype;
natives.implementOnUse(['IdleDeadline', 'Window.requestIdleCallback', 'Window.cancelIdleCallback'],
                       once(() => {
  class Deadline {
    #end;
    #didTimeout;
    constructor(end, didTimeout) {
      this.#end = end;
      this.#didTimeout = didTimeout;
    }
    get didTimeout() { return this.#didTimeout; }
    timeRemaining() { const left = this.#end - dateNow(); return left > 0 ? left : 0; }
  }
  natives.implement('IdleDeadline', implementationOf(Deadline, {}));
  natives.implement('Window', implementationOf(null, {
    requestIdleCallback(callback, options) {
      return callFunction(setTimeoutOf, global, () => {
        const deadline = new Deadline(dateNow() + kIdlePeriod, false);
        setPrototypeOfOf(deadline, IdleDeadlinePrototype);
        natives.brand('IdleDeadline', deadline);
        callFunction(callback, undefined, deadline);
      }, 1);
    },
    cancelIdleCallback(handle) { callFunction(clearTimeoutOf, global, handle); },
  }));
}));

// --- focus ----------------------------------------------------------------------

// The element each document has focused, while it stays in that document.
const focusedElements = new WeakMapOf();
const kFocusableTags = ['A', 'AREA', 'BUTTON', 'INPUT', 'SELECT', 'TEXTAREA', 'IFRAME', 'SUMMARY'];
function isFocusable(element) {
  const tag = tagNameOf(element);
  if (hasAttributeOf(element, 'disabled') && tag !== 'A' && tag !== 'AREA') { return false; }
  if (tag === 'INPUT' && toLowerCaseOf(getAttributeOf(element, 'type') || '') === 'hidden') { return false; }
  if ((tag === 'A' || tag === 'AREA') && !hasAttributeOf(element, 'href')) {
    return hasAttributeOf(element, 'tabindex');
  }
  return arrayIncludes(kFocusableTags, tag) || hasAttributeOf(element, 'tabindex') ||
         (hasAttributeOf(element, 'contenteditable') &&
          getAttributeOf(element, 'contenteditable') !== 'false');
}
const toLowerCaseOf = stringToLowerCase;
function focusedOf(document) {
  const element = weakMapGet(focusedElements, document);
  if (!element || !isConnectedOf(element) || ownerDocumentOf(element) !== document) { return null; }
  return element;
}
// The focus events are the browser's (isTrusted), at the element, of
// the view of its window.
function fireFocusEvent(target, type, bubbles, related) {
  const init = objectCreate(null);
  init.bubbles = bubbles;
  init.relatedTarget = related;
  init.view = global;
  natives.dispatchTrusted(target, platformShared.trustedEvent('FocusEvent', type, init));
}
function moveFocus(document, next) {
  const previous = focusedOf(document);
  if (previous === next) { return; }
  if (next) { weakMapSet(focusedElements, document, next); } else { weakMapDelete(focusedElements, document); }
  if (previous) {
    fireFocusEvent(previous, 'blur', false, next);
    fireFocusEvent(previous, 'focusout', true, next);
  }
  if (next) {
    fireFocusEvent(next, 'focus', false, previous);
    fireFocusEvent(next, 'focusin', true, previous);
  }
}
const weakMapDelete = uncurry(WeakMap.prototype.delete);
// focus.idl's members: the glue has checked that `this` is an element of
// the interface (or a document) and converted the options.
const elementFocus = {
  focus(options) {
    if (!isConnectedOf(this) || !isFocusable(this)) { return; }
    moveFocus(ownerDocumentOf(this), this);
  },
  blur() {
    const document = ownerDocumentOf(this);
    if (focusedOf(document) === this) { moveFocus(document, null); }
  },
};
natives.implement('HTMLElement', elementFocus);
natives.implement('SVGElement', elementFocus);
natives.implement('Document', {hasFocus() { return true; }});
defineProperty(documentProto, 'activeElement', {
  get() { return focusedOf(this) || nativeActiveElement(this); },
  enumerable: true, configurable: true});

// --- insertAdjacent* --------------------------------------------------------------

function adjacentInsert(element, where, node, what) {
  const position = toLowerCaseOf(StringOf(where));
  const parent = parentNodeOf(element);
  if (position === 'beforebegin' || position === 'afterend') {
    if (!parent || nodeTypeOfNode(parent) !== 1) { return null; }
    insertBeforeOf(parent, node, position === 'beforebegin' ? element : nextSiblingOfNode(element));
    return node;
  }
  if (position === 'afterbegin') { insertBeforeOf(element, node, firstChildOfNode(element)); return node; }
  if (position === 'beforeend') { appendChildOf(element, node); return node; }
  throw domError('SyntaxError', 'Failed to execute ' + what + ": The value provided ('" + position +
                 "') is not one of 'beforeBegin', 'afterBegin', 'beforeEnd', or 'afterEnd'.");
}
defineMissing(elementProto, 'insertAdjacentElement', function insertAdjacentElement(where, element) {
  requireArguments(arguments, 2, "'insertAdjacentElement' on 'Element'");
  checkedElement(element, "'insertAdjacentElement' on 'Element'");
  return adjacentInsert(this, where, element, "'insertAdjacentElement' on 'Element'");
});
defineMissing(elementProto, 'insertAdjacentText', function insertAdjacentText(where, text) {
  requireArguments(arguments, 2, "'insertAdjacentText' on 'Element'");
  const node = createTextNodeOf(ownerDocumentOf(this), StringOf(text));
  adjacentInsert(this, where, node, "'insertAdjacentText' on 'Element'");
});
defineMissing(elementProto, 'insertAdjacentHTML', function insertAdjacentHTML(where, markup) {
  requireArguments(arguments, 2, "'insertAdjacentHTML' on 'Element'");
  const position = toLowerCaseOf(StringOf(where));
  const what = "'insertAdjacentHTML' on 'Element'";
  if (position !== 'beforebegin' && position !== 'afterend' && position !== 'afterbegin' &&
      position !== 'beforeend') {
    adjacentInsert(this, position, null, what);
  }
  const parent = parentNodeOf(this);
  if ((position === 'beforebegin' || position === 'afterend') &&
      (!parent || nodeTypeOfNode(parent) !== 1)) {
    throw domError('NoModificationAllowedError', 'Failed to execute ' + what + ': The element has no parent.');
  }
  // The markup is parsed in a template's content, then moved in order.
  const holder = createElementOf(ownerDocumentOf(this), 'template');
  innerHTMLSetter(holder, StringOf(markup));
  // The parsed fragment goes in whole: one edit, one mutation record.
  adjacentInsert(this, position, holder.content, what);
});

// --- hit tests ----------------------------------------------------------------------

defineMissing(documentProto, 'elementFromPoint', function elementFromPoint(x, y) {
  requireArguments(arguments, 2, "'elementFromPoint' on 'Document'");
  NumberOf(x); NumberOf(y);
  return null;
});
defineMissing(documentProto, 'elementsFromPoint', function elementsFromPoint(x, y) {
  requireArguments(arguments, 2, "'elementsFromPoint' on 'Document'");
  NumberOf(x); NumberOf(y);
  return [];
});

// --- observers ------------------------------------------------------------------------

// observers.idl: the glue has checked the callback, `this` and the
// targets (elements) and converted the options. Each observation reports
// its target once, from the task queue; built when a page first makes an
// observer.
const emptyRect = () => freeze({__proto__: null, x: 0, y: 0, width: 0, height: 0, top: 0, right: 0,
                                bottom: 0, left: 0});
const isDisplayed = element => {
  try { return callFunction(computedStyleOf, global, element).display !== 'none'; } catch (e) { return false; }
};
const observerPrototypes = {
  __proto__: null,
  IntersectionObserver: global.IntersectionObserver.prototype,
  IntersectionObserverEntry: global.IntersectionObserverEntry.prototype,
  ResizeObserver: global.ResizeObserver.prototype,
  ResizeObserverEntry: global.ResizeObserverEntry.prototype,
  ResizeObserverSize: global.ResizeObserverSize.prototype,
};
const branded = (object, name) => {
  setPrototypeOfOf(object, observerPrototypes[name]);
  natives.brand(name, object);
  return object;
};
// A margin as its four sides ("5px" is "5px 5px 5px 5px"), as CSS
// writes a margin of one to four values out.
const fourSides = margin => {
  const sides = [];
  let side = '';
  for (let i = 0; i <= margin.length; ++i) {
    const c = i < margin.length ? margin[i] : ' ';
    if (c === ' ' || c === '\t' || c === '\n' || c === '\f' || c === '\r') {
      if (side !== '') { append(sides, side); }
      side = '';
    } else {
      side += c;
    }
  }
  if (sides.length === 0 || sides.length > 4) { return margin; }
  const top = sides[0], right = sides.length > 1 ? sides[1] : top;
  const bottom = sides.length > 2 ? sides[2] : top, left = sides.length > 3 ? sides[3] : right;
  return top + ' ' + right + ' ' + bottom + ' ' + left;
};
const buildObservers = once(() => {
  // What both observers do with their targets; `makeEntry(target)` is an
  // observation's record.
  class Observer {
    #callback;
    #makeEntry;
    #targets = [];
    #pending = [];
    #timer = 0;
    constructor(callback, makeEntry) {
      this.#callback = callback;
      this.#makeEntry = makeEntry;
    }
    observe(target) {
      if (arrayIncludes(this.#targets, target)) { return; }
      append(this.#targets, target);
      append(this.#pending, target);
      if (!this.#timer) {
        this.#timer = callFunction(setTimeoutOf, global, () => this.#deliver(), 0);
      }
    }
    unobserve(target) {
      let index = arrayIndexOf(this.#targets, target);
      if (index >= 0) { removeAt(this.#targets, index); }
      index = arrayIndexOf(this.#pending, target);
      if (index >= 0) { removeAt(this.#pending, index); }
    }
    disconnect() { this.#targets = []; this.#pending = []; }
    takeRecords() { return this.#take(); }
    #take() {
      const records = [];
      for (let i = 0; i < this.#pending.length; ++i) { append(records, this.#makeEntry(this.#pending[i])); }
      this.#pending = [];
      return records;
    }
    #deliver() {
      this.#timer = 0;
      // Not through takeRecords, which a page may replace (and
      // ResizeObserver has none).
      const records = this.#take();
      if (records.length) { callFunction(this.#callback, this, records, this); }
    }
  }
  class IntersectionImpl extends Observer {
    #root; #rootMargin; #scrollMargin; #thresholds;
    constructor(callback, options) {
      const threshold = hasOwnOf(options, 'threshold') ? options.threshold : 0;
      // (double or sequence<double>): an object is a sequence.
      const list = threshold !== null && typeof threshold === 'object' ? arrayFrom(threshold) : [threshold];
      for (let i = 0; i < list.length; ++i) {
        list[i] = NumberOf(list[i]);
        if (!(list[i] >= 0 && list[i] <= 1)) {
          throw new RangeErrorOf("Failed to construct 'IntersectionObserver': Threshold values must be numbers between 0 and 1");
        }
      }
      super(callback, target => {
        const visible = isConnectedOf(target) && isDisplayed(target);
        return branded(new IntersectionEntry(target, visible), 'IntersectionObserverEntry');
      });
      this.#root = options.root;
      this.#rootMargin = fourSides(options.rootMargin);
      this.#scrollMargin = fourSides(options.scrollMargin);
      this.#thresholds = freeze(list.length ? list : [0]);
    }
    get root() { return this.#root; }
    get rootMargin() { return this.#rootMargin; }
    get scrollMargin() { return this.#scrollMargin; }
    get thresholds() { return this.#thresholds; }
  }
  class IntersectionEntry {
    #target; #visible; #time = dateNow();
    constructor(target, visible) { this.#target = target; this.#visible = visible; }
    get time() { return this.#time; }
    get rootBounds() { return emptyRect(); }
    get boundingClientRect() { return emptyRect(); }
    get intersectionRect() { return emptyRect(); }
    get isIntersecting() { return this.#visible; }
    get isVisible() { return this.#visible; }
    get intersectionRatio() { return this.#visible ? 1 : 0; }
    get target() { return this.#target; }
  }
  class BoxSize {
    get inlineSize() { return 0; }
    get blockSize() { return 0; }
  }
  class ResizeEntry {
    #target;
    #box = freeze([branded(new BoxSize(), 'ResizeObserverSize')]);
    constructor(target) { this.#target = target; }
    get target() { return this.#target; }
    get contentRect() { return emptyRect(); }
    get borderBoxSize() { return this.#box; }
    get contentBoxSize() { return this.#box; }
    get devicePixelContentBoxSize() { return this.#box; }
  }
  const make = (object, newTarget, name) => {
    const prototype = newTarget.prototype;
    setPrototypeOfOf(object, prototype !== null && typeof prototype === 'object' ? prototype : observerPrototypes[name]);
    natives.brand(name, object);
    return object;
  };
  const observerMembers = implementationOf(Observer, {});
  natives.implement('IntersectionObserver', implementationOf(IntersectionImpl, {
    constructor(newTarget, callback, options) {
      return make(new IntersectionImpl(callback, options), newTarget, 'IntersectionObserver');
    },
  }));
  natives.implement('IntersectionObserver', observerMembers);
  natives.implement('ResizeObserver', observerMembers);
  natives.implement('ResizeObserver', {
    constructor(newTarget, callback) {
      const observer = new Observer(callback,
          target => branded(new ResizeEntry(target), 'ResizeObserverEntry'));
      return make(observer, newTarget, 'ResizeObserver');
    },
    observe(target, options) { callFunction(observerMembers.observe, this, target); },
  });
  natives.implement('IntersectionObserverEntry', implementationOf(IntersectionEntry, {}));
  natives.implement('ResizeObserverEntry', implementationOf(ResizeEntry, {}));
  natives.implement('ResizeObserverSize', implementationOf(BoxSize, {}));
});
natives.implementOnUse(['IntersectionObserver', 'ResizeObserver', 'IntersectionObserverEntry',
                        'ResizeObserverEntry', 'ResizeObserverSize'], buildObservers);

// --- importNode and adoptNode ------------------------------------------------------

// A node joins a document by being inserted into one of its trees: through a
// fragment of the document, inserted and taken out again. A fragment itself
// cannot be inserted, so its children move to a new fragment of the document.
const createFragmentOfDocument = uncurry(documentProto.createDocumentFragment);
const cloneNodeOf = uncurry(global.Node.prototype.cloneNode);
const removeChildOf = uncurry(global.Node.prototype.removeChild);
function adoptInto(document, node) {
  if (ownerDocumentOf(node) === document) { return node; }
  if (nodeTypeOfNode(node) === 11) {
    const fresh = createFragmentOfDocument(document);
    while (firstChildOfNode(node)) { appendChildOf(fresh, firstChildOfNode(node)); }
    return fresh;
  }
  const holder = createFragmentOfDocument(document);
  appendChildOf(holder, node);
  removeChildOf(holder, node);
  return node;
}
function checkedNodeOf(node, what) {
  let type;
  try { type = nodeTypeOfNode(node); } catch (e) {
    throw new TypeErrorOf('Failed to execute ' + what + ": parameter 1 is not of type 'Node'.");
  }
  if (type === 9) {
    throw domError('NotSupportedError', 'Failed to execute ' + what + ': The node provided is a document, which may not be ' + (what === "'importNode' on 'Document'" ? 'imported.' : 'adopted.'));
  }
  return node;
}
defineMissing(documentProto, 'importNode', function importNode(node, deep = false) {
  requireArguments(arguments, 1, "'importNode' on 'Document'");
  checkedNodeOf(node, "'importNode' on 'Document'");
  return adoptInto(this, cloneNodeOf(node, !!deep));
});
defineMissing(documentProto, 'adoptNode', function adoptNode(node) {
  requireArguments(arguments, 1, "'adoptNode' on 'Document'");
  checkedNodeOf(node, "'adoptNode' on 'Document'");
  const parent = parentNodeOf(node);
  if (parent) { removeChildOf(parent, node); }
  return adoptInto(this, node);
});

// --- DOMParser --------------------------------------------------------------------

// text/html is parsed as a document of its own, inert; the XML types as XML
// (dom/xml_parser.h), markup that is not well-formed giving a document of a
// parsererror element.
const kParserTypes = ['text/html', 'text/xml', 'application/xml', 'application/xhtml+xml',
                      'image/svg+xml'];
class DOMParser {
  parseFromString(markup, type) {
    requireArguments(arguments, 2, "'parseFromString' on 'DOMParser'");
    markup = StringOf(markup);
    type = StringOf(type);
    if (!arrayIncludes(kParserTypes, type)) {
      throw new TypeErrorOf("Failed to execute 'parseFromString' on 'DOMParser': The provided value '" + type + "' is not a valid enum value of type DOMParserSupportedType.");
    }
    if (type === 'text/html') { return natives.parseHtmlDocument(markup); }
    return natives.parseXmlDocument(markup, type);
  }
}
defineProperty(DOMParser.prototype, Symbol.toStringTag, {value: 'DOMParser', configurable: true});
defineGlobal('DOMParser', DOMParser);

// --- class strings ----------------------------------------------------------------

// Web IDL's class strings: Object.prototype.toString of a node, an event or
// a collection names its interface ("[object HTMLDivElement]"), as
// libraries that tell objects apart by it expect.
{
  const eventTargetPrototype = global.EventTarget.prototype;
  const eventPrototype = EventOf.prototype;
  const isPrototypeOfOf = uncurry(Object.prototype.isPrototypeOf);
  const kCollections = ['NodeList', 'HTMLCollection', 'DOMTokenList', 'NamedNodeMap',
                        'CSSStyleDeclaration', 'DOMStringMap', 'CSSRuleList', 'StyleSheetList',
                        'MediaList', 'DOMImplementation'];
  // A generated interface's prototype has its tag once it makes its
  // members: left untouched, it makes them only when a page uses them.
  const names = natives.untaggedInterfaces();
  for (let i = 0; i < names.length; ++i) {
    const name = names[i];
    const prototype = global[name].prototype;
    if (prototype === eventTargetPrototype || isPrototypeOfOf(eventTargetPrototype, prototype) ||
        prototype === eventPrototype || isPrototypeOfOf(eventPrototype, prototype) ||
        arrayIncludes(kCollections, name)) {
      defineProperty(prototype, Symbol.toStringTag, {value: name, configurable: true});
    }
  }
}
