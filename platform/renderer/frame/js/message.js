// Cross-document messaging: the windows of the page's other frames
// (parent, top, an <iframe>'s contentWindow), their postMessage(), and the
// message events this window receives (see message_binding.h). It runs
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
natives.keep((data, origin, sourceId, failed) => {
  dispatchTrusted(global, natives.messageEvent(failed ? 'messageerror' : 'message', data, origin, '',
                                               windowFor(sourceId), undefined));
});

// --- message channels ---------------------------------------------------------

// Two entangled ports of this world (idl/messaging.idl). What one posts
// (copied by the glue, which hands on the ports it transfers) waits in the
// other's queue until that one is started (start(), or setting onmessage);
// then a task makes each an event, in order. A queue holds at
// most kMaxQueuedMessages (a page that never starts a port must not make
// the renderer hold its messages without end): past it, postMessage throws.
const kMaxQueuedMessages = 1024;
const setTimeoutOf = originals.setTimeout;
const MessagePortPrototype = originals['MessagePort.prototype'];
const MessageChannelPrototype = originals['MessageChannel.prototype'];
const EventTargetOfPorts = originals.EventTarget;
// Made when a page first makes a channel (ports come only from one).
natives.implementOnUse(['MessageChannel', 'MessagePort'], () => {
  const portState = new WeakMapOf();
  class PortObject extends EventTargetOfPorts {}
  function newPort(state) {
    const port = new PortObject();
    setPrototypeOf(port, MessagePortPrototype);
    natives.brand('MessagePort', port);
    weakMapSet(portState, port, state);
    return port;
  }
  const freshState = () => ({__proto__: null, other: null, started: false, closed: false,
                             detached: false, queue: [], flushing: false, onmessage: null,
                             onmessageerror: null, sink: null});
  const stateOf = port => weakMapGet(portState, port);

  function flushPort(port) {
    const state = stateOf(port);
    if (state.flushing || !state.started || state.queue.length === 0) { return; }
    state.flushing = true;
    callFunction(setTimeoutOf, global, () => {
      state.flushing = false;
      if (state.closed || state.detached || !state.started) { return; }
      const queue = state.queue;
      state.queue = [];
      for (let i = 0; i < queue.length; ++i) {
        dispatchTrusted(port, natives.messageEvent('message', queue[i].data, '', '', null, queue[i].ports));
      }
    }, 0);
  }

  const handlerOf = value => (value !== null && typeof value === 'object') || typeof value === 'function'
      ? value : null;
  // Setting onmessage starts the port as start() does (not through the
  // prototype's start, which a page may replace).
  function startPort(port) {
    const state = stateOf(port);
    if (state.detached || state.started) { return; }
    state.started = true;
    flushPort(port);
  }
  natives.implement('MessagePort', {
    start() { startPort(this); },
    close() {
      const state = stateOf(this);
      if (state.sink && !state.closed) { state.sink.close(); }
      state.closed = true;
      state.queue = [];
      const other = state.other;
      state.other = null;
      if (other) { stateOf(other).other = null; }
    },
    get onmessage() { return stateOf(this).onmessage; },
    set onmessage(value) {
      stateOf(this).onmessage = handlerOf(value);
      startPort(this);
    },
    get onmessageerror() { return stateOf(this).onmessageerror; },
    set onmessageerror(value) { stateOf(this).onmessageerror = handlerOf(value); },
  });

  natives.implement('MessageChannel', {
    constructor(newTarget) {
      const prototype = newTarget.prototype;
      const channel = objectCreate(prototype !== null && typeof prototype === 'object'
                                       ? prototype : MessageChannelPrototype);
      const first = freshState(), second = freshState();
      const port1 = newPort(first), port2 = newPort(second);
      first.other = port2;
      second.other = port1;
      natives.brand('MessageChannel', channel);
      weakMapSet(portState, channel, freeze({__proto__: null, port1, port2}));
      return channel;
    },
    get port1() { return stateOf(this).port1; },
    get port2() { return stateOf(this).port2; },
  });

  // A port whose other end is a shared worker (network.js): what it posts
  // (serialised by the glue, its bytes) goes to `sink.post`, and close() calls
  // `sink.close`; what the worker sends comes through the returned
  // receive(data), queued as a channel's messages are until the port is
  // started, at most kMaxQueuedMessages of them (later ones are dropped:
  // a page that never starts the port must not make the renderer hold the
  // worker's messages without end).
  platformShared.workerPort = sink => {
    const state = freshState();
    state.sink = sink;
    const port = newPort(state);
    const receive = data => {
      if (state.closed || state.queue.length >= kMaxQueuedMessages) { return; }
      append(state.queue, {__proto__: null, data, ports: []});
      flushPort(port);
    };
    return freeze({__proto__: null, port, receive});
  };

  // For the natives: whether a port may be transferred, the port that takes
  // its place once it is, and a copied message's delivery to a port's other
  // end. A shared worker's port stays with its document.
  natives.keepPorts(freeze({
    __proto__: null,
    canTransfer(port) {
      const state = stateOf(port);
      return state !== undefined && !state.detached && 'queue' in state && !state.sink;
    },
    // Whether what the port posts goes to a worker, to which nothing can
    // be transferred.
    crossesContexts(port) {
      const state = stateOf(port);
      return state !== undefined && !!state.sink;
    },
    succeed(port) {
      const state = stateOf(port);
      const moved = freshState();
      moved.other = state.other;
      moved.queue = state.queue;
      moved.closed = state.closed;
      state.detached = true;
      state.other = null;
      state.queue = [];
      const successor = newPort(moved);
      if (moved.other) { stateOf(moved.other).other = successor; }
      return successor;
    },
    deliver(port, data, ports) {
      const state = stateOf(port);
      if (state.sink) {
        if (!state.closed) { state.sink.post(data, ports); }
        return;
      }
      const other = state.other;
      if (state.closed || state.detached || !other) { return; }
      const target = stateOf(other);
      if (target.closed) { return; }
      if (target.queue.length >= kMaxQueuedMessages) {
        throw domError('QuotaExceededError', "Failed to execute 'postMessage' on 'MessagePort': " +
                       'the other port holds ' + kMaxQueuedMessages + ' messages it has not read.');
      }
      append(target.queue, {__proto__: null, data, ports});
      flushPort(other);
    },
  }));
});
