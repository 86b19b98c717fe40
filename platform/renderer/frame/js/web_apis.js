// Smaller window APIs that sites call and break without:
// requestIdleCallback, the intersection and resize observers, DOMParser.
// Nothing is laid out, so what depends on geometry answers as for an
// undisplayed page: observers report empty rectangles.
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
  try { return callFunction(computedStyleOf, global, element).display !== 'none'; } catch (e) { return false; }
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
    setPrototypeOf(object, prototype !== null && typeof prototype === 'object' ? prototype : observerPrototype(name));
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
