// window.history: the tab's session history as the document sees it
// (history_binding.h), and the popstate events of its entries.
const EventOfHistory = global.Event;
const dispatchEventOfHistory = uncurry(global.EventTarget.prototype.dispatchEvent);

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
const historyState = uncurry(getOwnPropertyDescriptor(global.History.prototype, 'state').get);

define(global, 'PopStateEvent', PopStateEvent);
defineProperty(global, 'history', {get() { return theHistory; }, enumerable: true, configurable: true});
natives.keep(() => {
  dispatchEventOfHistory(global, new PopStateEvent('popstate', {state: historyState(theHistory)}));
});
