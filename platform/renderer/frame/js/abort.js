// AbortController and AbortSignal (idl/abort.idl), a window's and a
// worker's: a signal aborts once, with its reason, runs what follows it (a
// fetch, a stream's pipe, a signal of any()) and then fires abort. Made
// when a script first uses one of them (or a request takes a signal):
// what it reads of the global is as it was before any page script
// (natives.originals).
const originals = natives.originals;
const setTimeoutOf = originals.setTimeout;
const EventOf = originals.Event, EventTargetOf = originals.EventTarget;
const dispatchEventOf = uncurry(originals['EventTarget.prototype.dispatchEvent']);
const removeListenerOf = uncurry(originals['EventTarget.prototype.removeEventListener']);
const AbortSignalPrototype = originals.AbortSignal.prototype;
const AbortControllerPrototype = originals.AbortController.prototype;
const implementationOf = platformShared.implementationOf;
// An object that takes the prototype `new` was called with.
const constructed = (object, newTarget, fallback, name) => {
  const prototype = newTarget.prototype;
  setPrototypeOf(object, prototype !== null && typeof prototype === 'object' ? prototype : fallback);
  natives.brand(name, object);
  return object;
};

// The glue has checked `this` and converted the arguments. A signal is an
// event target of the global's own EventTarget (its listeners the
// global's), with the signal's state.
const kLongestTimerDelay = 2147483647;
let abortSignal, followSignal, isAbortSignal;
class SignalImpl extends EventTargetOf {
  #aborted = false;
  #reason = undefined;
  #followers = [];
  #onabort = null;
  get aborted() { return this.#aborted; }
  get reason() { return this.#reason; }
  throwIfAborted() { if (this.#aborted) { throw this.#reason; } }
  // A window's standalone targets read the property as they dispatch; a
  // worker's keep their handlers in its tables.
  get onabort() {
    return platformShared.eventHandlerOf ? platformShared.eventHandlerOf(this, 'abort') : this.#onabort;
  }
  set onabort(handler) {
    if (platformShared.setEventHandler) {
      platformShared.setEventHandler(this, 'abort', handler);
    } else {
      this.#onabort = handler;
    }
  }
  static {
    abortSignal = (signal, reason) => {
      if (signal.#aborted) { return; }
      signal.#aborted = true;
      signal.#reason = reason === undefined ? domError('AbortError', 'signal is aborted without reason') : reason;
      const followers = signal.#followers;
      signal.#followers = [];
      for (let i = 0; i < followers.length; ++i) { followers[i](signal.#reason); }
      dispatchEventOf(signal, new EventOf('abort'));
    };
    // `follower(reason)` runs when `signal` aborts (at once if it has).
    followSignal = (signal, follower) => {
      if (signal.#aborted) { follower(signal.#reason); } else { append(signal.#followers, follower); }
    };
    // As followSignal, answering a function that stops the following (a
    // pipe done with a signal that lives on no longer holds its step).
    platformShared.followAbort = (signal, follower) => {
      followSignal(signal, follower);
      return () => {
        const at = arrayIndexOf(signal.#followers, follower);
        if (at >= 0) { removeAt(signal.#followers, at); }
      };
    };
    platformShared.signalReason = signal => signal.#reason;
    isAbortSignal = value => value !== null && typeof value === 'object' && #aborted in value;
    // A listener's signal: 0 for a value that is no AbortSignal, 1 for
    // one that has aborted, else 2.
    platformShared.signalState = value => !isAbortSignal(value) ? 0 : value.#aborted ? 1 : 2;
  }
}
const newSignal = () => {
  const signal = new SignalImpl();
  setPrototypeOf(signal, AbortSignalPrototype);
  natives.brand('AbortSignal', signal);
  return signal;
};
// `remove` runs when `signal` aborts: a listener added with it goes.
platformShared.removeOnAbort = (signal, remove) => followSignal(signal, remove);
// A window's DOM targets (event_target.cc): asked with the signal alone
// for its state, then with the listener added, which goes once it aborts.
// (A worker's targets ask platformShared.signalState and removeOnAbort.)
if (natives.setListenerSignals) {
  natives.setListenerSignals((signal, target, type, callback, capture) => {
    const state = platformShared.signalState(signal);
    if (target !== undefined && state === 2) {
      followSignal(signal, () => removeListenerOf(target, type, callback, capture));
    }
    return state;
  });
}
// A new signal that aborts when any of `sources` does.
const followingSignal = sources => {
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
// A new signal and what aborts it, for a platform object that owns one (a
// writable stream's controller).
platformShared.newAbortController = () => {
  const signal = newSignal();
  return {__proto__: null, signal, abort: reason => abortSignal(signal, reason)};
};
// A request's own signal: it aborts when `source` (a signal or null) does.
platformShared.isAbortSignal = value => isAbortSignal(value);
platformShared.signalFollowing = source => followingSignal(source ? [source] : []);

