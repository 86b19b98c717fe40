// What both providers' scripts start with: the events of a provider object
// as pages' libraries expect them. Listeners are kept by name in the order
// added; off() takes out the one named wherever it is (the first one too);
// emit() calls a copy of the list, each listener's exception reported and
// passed over.
const makeProviderEvents = provider => {
  const listeners = objectCreate(null);
  // A listener's exception as text (a thrown symbol has none of its own).
  const errorText = error => { try { return StringOf(error); } catch (e) { return typeof error; } };
  const on = (name, listener) => {
    if (typeof listener === 'function') { append(listeners[name] || (listeners[name] = []), listener); }
    return provider;
  };
  const off = (name, listener) => {
    const list = listeners[name];
    const index = list ? arrayIndexOf(list, listener) : -1;
    if (index >= 0) { removeAt(list, index); }
    return provider;
  };
  const emit = function emit(name) {
    const list = listeners[name];
    if (!list || list.length === 0) { return false; }
    const rest = [];
    for (let i = 1; i < arguments.length; ++i) { append(rest, arguments[i]); }
    const now = copyList(list);
    for (let i = 0; i < now.length; ++i) {
      try { ReflectApply(now[i], provider, rest); }
      catch (e) { consoleError('Uncaught ' + errorText(e)); }
    }
    return true;
  };
  return {listeners, on, off, emit};
};
