// window.history: the tab's session history as the document sees it
// (history_binding.h), and the popstate events of its entries.
const EventOfHistory = global.Event;
const dispatchEventOfHistory = uncurry(global.EventTarget.prototype.dispatchEvent);

class PopStateEvent extends EventOfHistory {
  #state;
  constructor(type, init) {
    if (arguments.length < 1) {
      throw new TypeErrorOf("Failed to construct 'PopStateEvent': 1 argument required, but only 0 present.");
    }
    super(type, init);
    const record = ownRecord(init);
    this.#state = record.state === undefined ? null : record.state;
  }
  get state() { return this.#state; }
}

// The page's copy of the entry's state: read once per state the frame
// holds, so that history.state === history.state.
let cachedVersion = -1;
let cachedState = null;
function currentState() {
  const version = natives.stateVersion();
  if (version !== cachedVersion) {
    cachedState = natives.readState();
    cachedVersion = version;
  }
  return cachedState;
}

const historyBrand = new WeakMapOf();
function checkHistory(self, what) {
  if (self === null || typeof self !== 'object' || !weakMapHas(historyBrand, self)) {
    throw new TypeErrorOf("Failed to execute '" + what + "' on 'History': Illegal invocation");
  }
}
let scrollRestoration = 'auto';

function History() { throw new TypeErrorOf('Illegal constructor'); }
defineProperty(History, 'prototype', {writable: false});
const historyPrototype = History.prototype;
defineProperty(historyPrototype, Symbol.toStringTag, {value: 'History', configurable: true});
const method = (name, f) => defineProperty(historyPrototype, name,
    {value: f, writable: true, enumerable: true, configurable: true});
const attribute = (name, get, set) => defineProperty(historyPrototype, name,
    {get, set, enumerable: true, configurable: true});

attribute('length', function() { checkHistory(this, 'length'); return natives.length(); });
attribute('state', function() { checkHistory(this, 'state'); return currentState(); });
attribute('scrollRestoration', function() {
  checkHistory(this, 'scrollRestoration');
  return scrollRestoration;
}, function(value) {
  checkHistory(this, 'scrollRestoration');
  // An enumeration: other values are ignored.
  const text = StringOf(value);
  if (text === 'auto' || text === 'manual') { scrollRestoration = text; }
});
function changeState(self, args, replace) {
  const what = replace ? 'replaceState' : 'pushState';
  checkHistory(self, what);
  if (args.length < 2) {
    throw new TypeErrorOf("Failed to execute '" + what + "' on 'History': 2 arguments required, but only " +
                          args.length + ' present.');
  }
  const url = args.length > 2 && args[2] !== undefined && args[2] !== null ? StringOf(args[2]) : null;
  natives.change(args[0], url, replace);
  // The state the page just set is the one it reads back.
  cachedVersion = -1;
}
method('pushState', function pushState(...args) { changeState(this, args, false); });
method('replaceState', function replaceState(...args) { changeState(this, args, true); });
method('go', function go(delta = 0) {
  checkHistory(this, 'go');
  natives.go(NumberOf(delta) | 0);
});
method('back', function back() { checkHistory(this, 'back'); natives.go(-1); });
method('forward', function forward() { checkHistory(this, 'forward'); natives.go(1); });

const history = objectCreate(historyPrototype);
weakMapSet(historyBrand, history, true);
define(global, 'History', History);
define(global, 'PopStateEvent', PopStateEvent);
defineProperty(global, 'history', {get() { return history; }, enumerable: true, configurable: true});
natives.keep(() => {
  cachedVersion = -1;
  dispatchEventOfHistory(global, new PopStateEvent('popstate', {state: currentState()}));
});
