// MessageChannel and MessagePort (message_ports.idl) of a window's world or
// a worker's global, run after its host's script in the same scope. The host
// defines portHost: {
//   EventTarget, MessagePortPrototype, MessageChannelPrototype: as they
//     were before any page script;
//   implementOnUse(names, build), implement(name, table), brand(name, object);
//   messageEvent(type, data, ports): a trusted MessageEvent;
//   dispatch(target, event); later(f): f in a task of its own;
// }
// and `natives` has message_port_pipe.h's natives.
//
// Each pair of ports is one pipe's two ends. What one posts (serialised by
// its glue, with the pipes of the ports it transfers) waits at the other
// until that one is started (start(), or setting onmessage); then each
// message is an event in a task of its own, in order. A transferred port is
// detached here (what it posts goes nowhere, and it cannot be transferred
// again); its pipe, with what waits in it, becomes a new port where the
// message is read. A started port is kept while its pipe is open.
{
  const host = portHost;
  // A worker keeps handlers in its own tables; a window's dispatch reads
  // the on<type> property of the target.
  const handlerOfTarget = platformShared.eventHandlerOf, setHandlerOfTarget = platformShared.setEventHandler;
  const objectOrNull = value => (value !== null && typeof value === 'object') || typeof value === 'function'
      ? value : null;
  const portState = new WeakMapOf();
  const stateOf = port => weakMapGet(portState, port);
  // The started ports by the id their pipe hands back.
  const live = new MapOf();
  let nextId = 1;

  let PortObject = null;
  function newPort(state) {
    if (PortObject === null) { PortObject = class extends host.EventTarget {}; }
    const port = new PortObject();
    setPrototypeOf(port, host.MessagePortPrototype);
    host.brand('MessagePort', port);
    weakMapSet(portState, port, state);
    return port;
  }
  // `pipe`: the end this port holds (null once closed or moved); `sink`:
  // the shared worker this port talks to instead (network.js), whose
  // messages wait in `queue` until the port is started.
  const freshState = (pipe, sink = null) => ({__proto__: null, pipe, sink, id: 0, started: false,
                                              closed: false, detached: false, queue: [],
                                              flushing: false, onmessage: null, onmessageerror: null});

  const fire = (port, type, data, ports) => host.dispatch(port, host.messageEvent(type, data, ports));

  // A sink port's messages, each in a task.
  function flushSink(port) {
    const state = stateOf(port);
    if (state.flushing || !state.started || state.queue.length === 0) { return; }
    state.flushing = true;
    host.later(() => {
      state.flushing = false;
      if (state.closed || !state.started) { return; }
      const queue = state.queue;
      state.queue = [];
      for (let i = 0; i < queue.length; ++i) {
        fire(port, queue[i].failed ? 'messageerror' : 'message', queue[i].data, []);
      }
    });
  }

  // Setting onmessage starts the port as start() does (not through the
  // prototype's start, which a page may replace).
  function startPort(port) {
    const state = stateOf(port);
    if (state.detached || state.started) { return; }
    state.started = true;
    if (state.sink) {
      flushSink(port);
      return;
    }
    if (state.closed || state.pipe === null) { return; }
    state.id = nextId;
    nextId = nextId >= 0x7fffffff ? 1 : nextId + 1;
    mapSet(live, state.id, port);
    natives.startPortPipe(state.pipe, state.id);
  }
  function forget(state) {
    if (state.id) {
      mapDelete(live, state.id);
      state.id = 0;
    }
  }

  // (id, data, ports, failed) for a message, (id) once the other end is
  // gone and every message it sent was read.
  natives.keepPortReceiver((id, data, ports, failed) => {
    const port = mapGet(live, id);
    if (port === undefined) { return; }
    const state = stateOf(port);
    if (failed === undefined) {
      forget(state);
      return;
    }
    if (state.closed || state.detached) { return; }
    fire(port, failed ? 'messageerror' : 'message', failed ? null : data, ports === undefined ? [] : ports);
  });

  const handlerMember = type => ({
    get() {
      return handlerOfTarget ? handlerOfTarget(this, type) : stateOf(this)['on' + type];
    },
    set(value) {
      if (setHandlerOfTarget) {
        setHandlerOfTarget(this, type, value);
      } else {
        stateOf(this)['on' + type] = objectOrNull(value);
      }
      if (type === 'message') { startPort(this); }
    },
  });
  const build = () => {
    const portMembers = {
      start() { startPort(this); },
      close() {
        const state = stateOf(this);
        if (state.sink && !state.closed) { state.sink.close(); }
        state.closed = true;
        state.queue = [];
        forget(state);
        if (state.pipe !== null) { natives.closePortPipe(state.pipe); }
      },
    };
    defineProperty(portMembers, 'onmessage', {__proto__: null, ...handlerMember('message'),
                                              enumerable: true, configurable: true});
    defineProperty(portMembers, 'onmessageerror', {__proto__: null, ...handlerMember('messageerror'),
                                                   enumerable: true, configurable: true});
    host.implement('MessagePort', portMembers);
    host.implement('MessageChannel', {
      constructor(newTarget) {
        const prototype = newTarget.prototype;
        const channel = objectCreate(prototype !== null && typeof prototype === 'object'
                                         ? prototype : host.MessageChannelPrototype);
        const pipes = natives.newPortPipes();
        const port1 = newPort(freshState(pipes[0])), port2 = newPort(freshState(pipes[1]));
        host.brand('MessageChannel', channel);
        weakMapSet(portState, channel, freeze({__proto__: null, port1, port2}));
        return channel;
      },
      get port1() { return stateOf(this).port1; },
      get port2() { return stateOf(this).port2; },
    });
  };
  let built = false;
  const buildOnce = () => {
    if (!built) {
      built = true;
      build();
    }
  };
  host.implementOnUse(['MessageChannel', 'MessagePort'], buildOnce);

  // A port whose other end is a shared worker: what it posts (serialised
  // by the glue, held as PendingMessage objects) goes to `sink.post`, and
  // close() calls `sink.close`; what the worker sends comes through the
  // returned receive(data, failed), queued until the port is started, at
  // most kMaxQueuedMessages of them (later ones are dropped: a page that
  // never starts the port must not make the renderer hold the worker's
  // messages without end).
  const kMaxQueuedMessages = 1024;
  platformShared.workerPort = sink => {
    buildOnce();
    const state = freshState(null, sink);
    const port = newPort(state);
    const receive = (data, failed = false) => {
      if (state.closed || state.queue.length >= kMaxQueuedMessages) { return; }
      append(state.queue, {__proto__: null, data, failed});
      flushSink(port);
    };
    return freeze({__proto__: null, port, receive});
  };

  // For the natives (structured_serialization.h, message_binding.h).
  natives.keepPorts(freeze({
    __proto__: null,
    // Whether a port may be transferred: one not moved before, not a
    // shared worker's.
    canTransfer(port) {
      const state = stateOf(port);
      return state !== undefined && 'pipe' in state && !state.detached && !state.sink;
    },
    // Its pipe object, which leaves with the message (null when the port
    // was closed); the port stays, detached.
    detach(port) {
      const state = stateOf(port);
      const pipe = state.pipe;
      state.detached = true;
      state.pipe = null;
      state.queue = [];
      forget(state);
      return pipe;
    },
    // A port of a pipe that came with a message.
    adopt(pipe) {
      buildOnce();
      return newPort(freshState(pipe));
    },
    // Where the port's messages go: its pipe object, null when closed or
    // moved, undefined for a shared worker's port (deliver takes those).
    pipeOf(port) {
      const state = stateOf(port);
      return state.sink ? undefined : state.pipe;
    },
    deliver(port, message) {
      const state = stateOf(port);
      if (!state.closed) { state.sink.post(message); }
    },
  }));
}
