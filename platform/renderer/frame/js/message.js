// Cross-document messaging: the windows of the page's other frames
// (parent, top, an <iframe>'s contentWindow), their postMessage(), and the
// message events this window receives (see message_binding.h), then the
// window's message channels (message_port.js, run after it). It runs
// when its page first uses one of them (LazyPlatformScript): what it takes
// of the global comes from natives.originals, as it was before any page
// script.
const originals = natives.originals;
// The message events are the browser's (isTrusted), dispatched as it does.
const dispatchTrusted = (target, event) => platformShared.dispatchTrusted(target, event);
const kSelf = 0, kParent = 1, kTop = 2, kChild = 3, kContentWindow = 4;

// Another frame's window: only what crosses frames here. Its postMessage
// is the window's own (idl/messaging.idl), whose glue knows it.
const remoteWindows = new MapOf();
const windowPostMessage = originals.postMessage;
const remoteWindowPrototype = {
  postMessage: windowPostMessage,
  get window() { return this; },
  get self() { return this; },
  get closed() { return natives.windowId(kSelf) < 0; },
};
const selfId = natives.windowId(kSelf);
function windowFor(id) {
  if (id < 0) { return null; }
  if (id === selfId) { return global; }
  // A child the page made is its own window, as contentWindow gives it.
  const made = natives.madeFrameWindow(id);
  if (made) { return made; }
  let remote = mapGet(remoteWindows, id);
  if (!remote) {
    remote = natives.remoteWindow(id, remoteWindowPrototype);
    mapSet(remoteWindows, id, remote);
  }
  return remote;
}

// The frames above this one (window.idl's glue; its own frame when it
// has none above).
natives.implement('Window', {
  get parent() { return windowFor(natives.windowId(kParent)); },
  get top() { return windowFor(natives.windowId(kTop)); },
});
// An iframe's or a frame's window and document (their glue is dom.idl's).
// A frame the page made itself (about:blank, srcdoc) is reached whole, its
// document too; any other only for messages.
{
  const madeWindow = frame => {
    const id = natives.windowId(kContentWindow, frame);
    return id < 0 || id === selfId ? null : natives.madeFrameWindow(id);
  };
  const contentWindow = frame => madeWindow(frame) || windowFor(natives.windowId(kContentWindow, frame));
  // The window's indices and frame names (window_named_properties.h) are
  // these windows too.
  natives.keepContentWindow(contentWindow);
  const frameMembers = {
    get contentWindow() { return contentWindow(this); },
    get contentDocument() {
      const window = madeWindow(this);
      return window ? window.document : null;
    },
  };
  natives.implement('HTMLIFrameElement', frameMembers);
  natives.implement('HTMLFrameElement', frameMembers);
}
// A message this document could not read is a messageerror, of no data.
natives.keep((data, origin, sourceId, failed, ports) => {
  dispatchTrusted(global, natives.messageEvent(failed ? 'messageerror' : 'message', data, origin, '',
                                               windowFor(sourceId), ports === undefined ? [] : ports));
});

// --- message channels ---------------------------------------------------------

// The window's host of message_port.js, which runs after this file.
const portHost = freeze({
  __proto__: null,
  EventTarget: originals.EventTarget,
  MessagePortPrototype: originals['MessagePort.prototype'],
  MessageChannelPrototype: originals['MessageChannel.prototype'],
  implementOnUse: (names, build) => natives.implementOnUse(names, build),
  implement: (name, table) => natives.implement(name, table),
  brand: (name, object) => natives.brand(name, object),
  messageEvent: (type, data, ports) => natives.messageEvent(type, data, '', '', null, ports),
  dispatch: dispatchTrusted,
  later: f => callFunction(originals.setTimeout, global, f, 0),
});
