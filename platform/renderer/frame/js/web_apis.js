// Smaller window APIs that sites call and break without:
// requestIdleCallback, the intersection and resize observers, DOMParser.
// The observers report the boxes the element geometry gives (sizes, at
// the origin: nothing is positioned).
//
// Made when a page first uses one of them (platform_script.cc): what it
// reads of the global is as it was before any page script
// (natives.originals).
const originals = natives.originals;
const setTimeoutOf = originals.setTimeout, clearTimeoutOf = originals.clearTimeout;
const EventOf = originals.Event, EventTargetOf = originals.EventTarget;
const nodeDispatchEvent = uncurry(originals['EventTarget.prototype.dispatchEvent']);
const removeListenerOf = uncurry(originals['EventTarget.prototype.removeEventListener']);
const isConnectedOf = uncurry(originals['get Node.prototype.isConnected']);
const computedStyleOf = originals.getComputedStyle;
const dateNow = originals['Date.now'];
const hasOwnOf = uncurry(originals['Object.prototype.hasOwnProperty']);
const boundingRectOf = uncurry(originals['Element.prototype.getBoundingClientRect']);
const propertyValueOf = uncurry(originals['CSSStyleDeclaration.prototype.getPropertyValue']);
const parseFloatOf = originals['Number.parseFloat'];
const DOMRectReadOnlyOf = originals.DOMRectReadOnly;
const MutationObserverOf = originals.MutationObserver;
const observeMutationsOf = uncurry(originals['MutationObserver.prototype.observe']);
const takeMutationsOf = uncurry(originals['MutationObserver.prototype.takeRecords']);
const disconnectMutationsOf = uncurry(originals['MutationObserver.prototype.disconnect']);
const ownerDocumentOf = uncurry(originals['get Node.prototype.ownerDocument']);
const implementationOf = platformShared.implementationOf;
// `build` run once, when first called.
const once = build => {
  let built = false;
  return () => {
    if (!built) { built = true; build(); }
  };
};
// An object that takes the prototype `new` was called with.
const constructed = (object, newTarget, fallback, name) => {
  const prototype = newTarget.prototype;
  setPrototypeOf(object, prototype !== null && typeof prototype === 'object' ? prototype : fallback);
  natives.brand(name, object);
  return object;
};

// --- requestIdleCallback ------------------------------------------------------------

// The page is idle between tasks: the callback runs from the task queue with
// a deadline of up to 50 ms. The glue (idle.idl) has checked the callback
// and converted the options and handle.
const kIdlePeriod = 50;
natives.implementOnUse(['IdleDeadline', 'Window.requestIdleCallback', 'Window.cancelIdleCallback'],
                       once(() => {
  const IdleDeadlinePrototype = natives.interfacePrototype('IdleDeadline');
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
        setPrototypeOf(deadline, IdleDeadlinePrototype);
        natives.brand('IdleDeadline', deadline);
        callFunction(callback, undefined, deadline);
      }, 1);
    },
    cancelIdleCallback(handle) { callFunction(clearTimeoutOf, global, handle); },
  }));
}));

// --- observers ------------------------------------------------------------------------

// observers.idl: the glue has checked the callback, `this` and the
// targets (elements) and converted the options. Each observation reports
// its target once, from the task queue; built when a page first makes an
// observer.
const emptyRect = () => freeze({__proto__: null, x: 0, y: 0, width: 0, height: 0, top: 0, right: 0,
                                bottom: 0, left: 0});
const isDisplayed = element => {
  try {
    return propertyValueOf(callFunction(computedStyleOf, global, element), 'display') !== 'none';
  } catch (e) {
    return false;
  }
};
// An element's boxes as the element geometry has them: its border box's
// size, and its content box (the border box less its borders and padding)
// with where that starts inside the padding.
const boxesOf = element => {
  const boxes = {__proto__: null, borderWidth: 0, borderHeight: 0, x: 0, y: 0, width: 0, height: 0};
  try {
    const rect = boundingRectOf(element);
    boxes.borderWidth = rect.width;
    boxes.borderHeight = rect.height;
    const style = callFunction(computedStyleOf, global, element);
    const px = name => {
      const value = callFunction(parseFloatOf, undefined, propertyValueOf(style, name));
      return value > 0 ? value : 0;
    };
    boxes.x = px('padding-left');
    boxes.y = px('padding-top');
    const across = px('border-left-width') + px('border-right-width') + boxes.x + px('padding-right');
    const down = px('border-top-width') + px('border-bottom-width') + boxes.y + px('padding-bottom');
    boxes.width = rect.width > across ? rect.width - across : 0;
    boxes.height = rect.height > down ? rect.height - down : 0;
  } catch (e) {}
  return boxes;
};
// The interfaces' prototypes, as the world made them (taken when first
// used: a window that makes no observer makes none of them).
const observerPrototypes = objectCreate(null);
const observerPrototype = name => {
  if (!observerPrototypes[name]) { observerPrototypes[name] = natives.interfacePrototype(name); }
  return observerPrototypes[name];
};
const branded = (object, name) => {
  setPrototypeOf(object, observerPrototype(name));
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
    // `attach(requeue, targets)`, when given, is handed what puts an
    // observed target back in the queue and the list of targets.
    constructor(callback, makeEntry, attach) {
      this.#callback = callback;
      this.#makeEntry = makeEntry;
      if (attach) { attach(target => this.#requeue(target), () => this.#targets); }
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
    #requeue(target) {
      if (!arrayIncludes(this.#targets, target) || arrayIncludes(this.#pending, target)) { return; }
      append(this.#pending, target);
      if (!this.#timer) {
        this.#timer = callFunction(setTimeoutOf, global, () => this.#deliver(), 0);
      }
    }
    takeRecords() { return this.#take(); }
    #take() {
      const records = [];
      // (An entry may be none: a resize observer's target whose size is as
      // last reported.)
      for (let i = 0; i < this.#pending.length; ++i) {
        const entry = this.#makeEntry(this.#pending[i]);
        if (entry) { append(records, entry); }
      }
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
        const boxes = visible ? boxesOf(target) : null;
        const bounds = new DOMRectReadOnlyOf(0, 0, boxes ? boxes.borderWidth : 0, boxes ? boxes.borderHeight : 0);
        return branded(new IntersectionEntry(target, visible, bounds), 'IntersectionObserverEntry');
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
  // A displayed target is taken as wholly in the viewport (nothing is
  // positioned, so nothing is scrolled out of it).
  class IntersectionEntry {
    #target; #visible; #bounds; #time = dateNow();
    constructor(target, visible, bounds) {
      this.#target = target;
      this.#visible = visible;
      this.#bounds = bounds;
    }
    get time() { return this.#time; }
    get rootBounds() { return emptyRect(); }
    get boundingClientRect() { return this.#bounds; }
    get intersectionRect() { return this.#visible ? this.#bounds : emptyRect(); }
    get isIntersecting() { return this.#visible; }
    get isVisible() { return this.#visible; }
    get intersectionRatio() { return this.#visible ? 1 : 0; }
    get target() { return this.#target; }
  }
  class BoxSize {
    #inline; #block;
    constructor(inline, block) { this.#inline = inline; this.#block = block; }
    get inlineSize() { return this.#inline; }
    get blockSize() { return this.#block; }
  }
  const sizes = (inline, block) => freeze([branded(new BoxSize(inline, block), 'ResizeObserverSize')]);
  class ResizeEntry {
    #target; #contentRect; #borderBox; #contentBox;
    constructor(target, boxes) {
      this.#target = target;
      this.#contentRect = new DOMRectReadOnlyOf(boxes.x, boxes.y, boxes.width, boxes.height);
      this.#borderBox = sizes(boxes.borderWidth, boxes.borderHeight);
      // One device pixel a CSS pixel, as the window draws.
      this.#contentBox = sizes(boxes.width, boxes.height);
    }
    get target() { return this.#target; }
    get contentRect() { return this.#contentRect; }
    get borderBoxSize() { return this.#borderBox; }
    get contentBoxSize() { return this.#contentBox; }
    get devicePixelContentBoxSize() { return this.#contentBox; }
  }
  // A resize observer's sizes: what it last reported of each target (a
  // target starts at 0 x 0, so one with no box is not reported), and a
  // watch on the target's document that looks again a frame after its
  // tree or attributes change: a target whose observed box has another
  // size then is reported again.
  const kFrame = 16;
  // (Kept by target weakly: an element the page let go of is no record.)
  class SizeWatcher {
    #requeue = null; #targets = null; #boxOption = new WeakMapOf(); #reported = new WeakMapOf();
    #mutations = null; #timer = 0;
    attach(requeue, targets) { this.#requeue = requeue; this.#targets = targets; }
    setBox(target, box) { weakMapSet(this.#boxOption, target, box); }
    // An observation ended: observed again, the target starts at 0 x 0.
    forget(target) { weakMapDelete(this.#reported, target); }
    forgetAll() { this.#reported = new WeakMapOf(); }
    entry(target) {
      const boxes = boxesOf(target);
      const size = this.#observedSize(target, boxes);
      const last = weakMapGet(this.#reported, target);
      if (last ? last[0] === size[0] && last[1] === size[1] : size[0] === 0 && size[1] === 0) {
        return null;
      }
      weakMapSet(this.#reported, target, size);
      this.#watch(target);
      return branded(new ResizeEntry(target, boxes), 'ResizeObserverEntry');
    }
    #observedSize(target, boxes) {
      return weakMapGet(this.#boxOption, target) === 'border-box' ? [boxes.borderWidth, boxes.borderHeight]
                                                                  : [boxes.width, boxes.height];
    }
    #watch(target) {
      if (this.#mutations) { return; }
      this.#mutations = new MutationObserverOf(() => this.#changed());
      observeMutationsOf(this.#mutations, ownerDocumentOf(target) || target,
                         {subtree: true, childList: true, attributes: true, characterData: true});
    }
    #changed() {
      if (this.#timer) { return; }
      this.#timer = callFunction(setTimeoutOf, global, () => this.#check(), kFrame);
    }
    #check() {
      this.#timer = 0;
      takeMutationsOf(this.#mutations);
      const targets = this.#targets();
      if (targets.length === 0) {
        // Nothing observed: the document's changes need no look until a
        // target is reported again.
        disconnectMutationsOf(this.#mutations);
        this.#mutations = null;
        return;
      }
      for (let i = 0; i < targets.length; ++i) {
        const target = targets[i];
        const size = this.#observedSize(target, boxesOf(target));
        const last = weakMapGet(this.#reported, target) || [0, 0];
        if (size[0] !== last[0] || size[1] !== last[1]) { this.#requeue(target); }
      }
    }
  }
  const make = (object, newTarget, name) => {
    const prototype = newTarget.prototype;
    setPrototypeOf(object, prototype !== null && typeof prototype === 'object' ? prototype : observerPrototype(name));
    natives.brand(name, object);
    return object;
  };
  const observerMembers = implementationOf(Observer, {});
  const resizeWatchers = new WeakMapOf();
  natives.implement('IntersectionObserver', implementationOf(IntersectionImpl, {
    constructor(newTarget, callback, options) {
      return make(new IntersectionImpl(callback, options), newTarget, 'IntersectionObserver');
    },
  }));
  natives.implement('IntersectionObserver', observerMembers);
  natives.implement('ResizeObserver', observerMembers);
  natives.implement('ResizeObserver', {
    constructor(newTarget, callback) {
      const watcher = new SizeWatcher();
      const observer = new Observer(callback, target => watcher.entry(target),
                                    (requeue, targets) => watcher.attach(requeue, targets));
      weakMapSet(resizeWatchers, observer, watcher);
      return make(observer, newTarget, 'ResizeObserver');
    },
    observe(target, options) {
      const watcher = weakMapGet(resizeWatchers, this);
      if (watcher) { watcher.setBox(target, options.box); }
      callFunction(observerMembers.observe, this, target);
    },
    unobserve(target) {
      const watcher = weakMapGet(resizeWatchers, this);
      if (watcher) { watcher.forget(target); }
      callFunction(observerMembers.unobserve, this, target);
    },
    disconnect() {
      const watcher = weakMapGet(resizeWatchers, this);
      if (watcher) { watcher.forgetAll(); }
      callFunction(observerMembers.disconnect, this);
    },
  });
  natives.implement('IntersectionObserverEntry', implementationOf(IntersectionEntry, {}));
  natives.implement('ResizeObserverEntry', implementationOf(ResizeEntry, {}));
  natives.implement('ResizeObserverSize', implementationOf(BoxSize, {}));
});
natives.implementOnUse(['IntersectionObserver', 'ResizeObserver', 'IntersectionObserverEntry',
                        'ResizeObserverEntry', 'ResizeObserverSize'], buildObservers);

// --- DOMParser --------------------------------------------------------------------

// dom_parsing.idl: the glue has checked `this` and converted the markup
// and the type (one of DOMParserSupportedType). text/html is parsed as a
// document of its own, inert; the XML types as XML (dom/xml_parser.h),
// markup that is not well-formed giving a document of a parsererror
// element.
natives.implementOnUse(['DOMParser'], once(() => {
  const DOMParserPrototype = natives.interfacePrototype('DOMParser');
  natives.implement('DOMParser', {
    constructor(newTarget) { return constructed({}, newTarget, DOMParserPrototype, 'DOMParser'); },
    parseFromString(markup, type) {
      return type === 'text/html' ? natives.parseHtmlDocument(markup)
                                  : natives.parseXmlDocument(markup, type);
    },
  });
}));
