// window.history: the tab's session history as the document sees it
// (history_binding.h), and the popstate events of its entries.
// Run on first use (LazyPlatformScript): what it takes of the global comes
// from natives.originals, as it was before any page script.
const originals = natives.originals;
const EventOfHistory = originals.Event;
const dispatchEventOfHistory = uncurry(originals['EventTarget.prototype.dispatchEvent']);

class PopStateEvent extends EventOfHistory {
  #state;
  constructor(type, init = undefined) {
    if (arguments.length < 1) {
      throw new TypeErrorOf("Failed to construct 'PopStateEvent': 1 argument required, but only 0 present.");
    }
    super(type, init);
    const record = ownRecord(init);
    this.#state = record.state === undefined ? null : record.state;
  }
  get state() { return this.#state; }
}

// The world's history object: its interface (idl/history.idl) and its
// members are the generated glue's, over the frame.
const theHistory = natives.history;
const historyState = uncurry(originals['get History.prototype.state']);

defineProperty(PopStateEvent.prototype, toStringTagSymbol,
               {__proto__: null, value: 'PopStateEvent', configurable: true});
define(global, 'PopStateEvent', PopStateEvent);
// The window's `history` is there from the start (InstallHistory) and
// reads this.
natives.implement('Window', {get history() { return theHistory; }});
natives.keep(() => {
  dispatchEventOfHistory(global, new PopStateEvent('popstate', {state: historyState(theHistory)}));
});
