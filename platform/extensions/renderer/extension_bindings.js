// The `redoze` object of an extension's or the browser's own document,
// over the natives describe(name), request(name, args, reply) and
// listen(name, dispatch). It installs before any script of the document,
// over the platform scripts' prelude: what it calls later is what the
// prelude captured then, never what the document has put in the builtins'
// place since. Lists are walked by index and records have no prototype, so
// no setter or getter a page put on Array.prototype or Object.prototype
// runs.
let lastError;
const runtime = objectCreate(null);
defineProperty(runtime, 'lastError', {__proto__: null, get: () => lastError, enumerable: true});
freeze(runtime);
const describeOf = natives.describe, requestOf = natives.request, listenOf = natives.listen;

const makeFunction = full => function(...args) {
  let callback;
  if (args.length && typeof args[args.length - 1] === 'function') {
    callback = args[args.length - 1];
    args.length = args.length - 1;
  }
  const call = (resolve, reject) => callFunction(requestOf, natives, full, args, (ok, results, error) => {
    if (!callback) {
      if (ok) { resolve(results[0]); } else { reject(new ErrorOf(error)); }
      return;
    }
    lastError = ok ? undefined : freeze({message: error});
    try {
      ReflectApply(callback, undefined, results);
    } finally {
      lastError = undefined;
    }
  });
  if (callback) {
    call();
    return undefined;
  }
  return new PromiseOf(call);
};

const makeApiEvent = full => {
  const listeners = [];
  let listening = false;
  const dispatch = args => {
    const now = copyList(listeners);
    for (let i = 0; i < now.length; ++i) {
      try {
        ReflectApply(now[i], undefined, args);
      } catch (e) {
        callFunction(consoleError, null, 'Error in event handler for ' + full + ': ' + StringOf(e));
      }
    }
  };
  return freeze({
    addListener(listener) {
      if (typeof listener !== 'function') {
        throw new TypeErrorOf('A listener must be a function.');
      }
      if (arrayIndexOf(listeners, listener) < 0) { append(listeners, listener); }
      if (!listening) {
        listening = true;
        callFunction(listenOf, natives, full, dispatch);
      }
    },
    removeListener(listener) {
      const at = arrayIndexOf(listeners, listener);
      if (at >= 0) { removeAt(listeners, at); }
    },
    hasListener: listener => arrayIndexOf(listeners, listener) >= 0,
    hasListeners: () => listeners.length > 0,
  });
};

const namespaces = objectCreate(null);
const resolveNamespace = name => {
  if (name in namespaces) { return namespaces[name]; }
  const description = callFunction(describeOf, natives, name);
  let namespace;
  if (description) {
    namespace = objectCreate(null);
    const functions = description.functions, events = description.events;
    for (let i = 0; i < functions.length; ++i) {
      namespace[functions[i]] = makeFunction(name + '.' + functions[i]);
    }
    for (let i = 0; i < events.length; ++i) {
      namespace[events[i]] = makeApiEvent(name + '.' + events[i]);
    }
    freeze(namespace);
  }
  namespaces[name] = namespace;
  return namespace;
};

// An internal page's message sender (put there before) stays beside the
// namespaces.
const before = getOwnPropertyDescriptor(global, 'redoze');
const pageSend = before && before.value && typeof before.value.send === 'function'
    ? before.value.send : undefined;
const redoze = new ProxyOf(objectCreate(null), {__proto__: null,
  get: (target, name) => typeof name !== 'string' ? undefined
      : name === 'runtime' ? runtime
      : name === 'send' && pageSend ? pageSend : resolveNamespace(name),
  has: (target, name) => typeof name === 'string' &&
      (name === 'runtime' || (name === 'send' && pageSend !== undefined) ||
       resolveNamespace(name) !== undefined),
  set: () => false,
  defineProperty: () => false,
  deleteProperty: () => false,
});
defineProperty(global, 'redoze', {__proto__: null, value: redoze, enumerable: false,
                                  writable: false, configurable: false});
