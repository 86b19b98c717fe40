// The interfaces written in script over the generated ones: the
// platform's scripts' door to trusted events, and the interface objects of
// objects the window already had.
// Members for a prototype few pages use: added when it makes its own
// (dom.js), run while a page runs.
const afterMembers = platformShared.afterMembers;

// --- Documents --------------------------------------------------------------
// HTMLDocument is Document itself (createDocument's are XMLDocuments).
const DocumentOf = global.Document;
define(global, 'HTMLDocument', DocumentOf);

// --- Events -----------------------------------------------------------------
// The event interfaces are generated (events.idl). The platform's scripts
// fire theirs as the browser does (isTrusted), of the interfaces as they
// were before any page script.
// interfaceObject(name): the world's own interface object of `name` (made
// then, if nothing made it yet), whatever the page put on the global.
platformShared.interfaceObject = natives.interfaceObject;
{
  const eventInterfaces = objectCreate(null);
  const eventInterfaceOf = name =>
      eventInterfaces[name] || (eventInterfaces[name] = natives.interfaceObject(name));
  const trustEvent = natives.trustEvent;
  // trustedEvent(name, type, init): a new event of the interface `name`
  // fired by the browser; `init` is an object of no prototype (its
  // conversion reads nothing a page put on Object.prototype).
  platformShared.trustedEvent = (name, type, init) => trustEvent(new (eventInterfaceOf(name))(type, init));
  // dispatchTrusted(target, event): at a target of the DOM's (a node, the
  // window, a target that is no node), the event's isTrusted kept.
  platformShared.dispatchTrusted = natives.dispatchTrusted;
}

// --- Event targets of the platform's scripts --------------------------------
// Their listener lists are their own, but they are EventTargets to a page;
// their dispatch (the prelude's) reads an event's state and reports a
// listener's exception through these.
const EventTargetOf = global.EventTarget;
setPrototypeOf(PlatformEventTarget.prototype, EventTargetOf.prototype);
setPrototypeOf(PlatformEventTarget, EventTargetOf);
platformShared.eventAt = natives.eventAt;
platformShared.reportException = natives.reportException;

// A request's signal (network.js) is AbortSignal's (abort.js, made on
// first use): no signal exists before that script has run, and the first
// request runs it.
if (!platformShared.signalFollowing) {
  platformShared.isAbortSignal = value => false;
  platformShared.signalFollowing = source => {
    natives.runAbort();
    return platformShared.signalFollowing(source);
  };
  platformShared.newAbortController = () => {
    natives.runAbort();
    return platformShared.newAbortController();
  };
}


// --- class strings ----------------------------------------------------------------

// Web IDL's class strings: Object.prototype.toString of a node, an event or
// a collection names its interface ("[object HTMLDivElement]"), as
// libraries that tell objects apart by it expect.
{
  const eventTargetPrototype = global.EventTarget.prototype;
  const eventPrototype = global.Event.prototype;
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
      defineProperty(prototype, toStringTagSymbol, {__proto__: null, value: name, configurable: true});
    }
  }
}
