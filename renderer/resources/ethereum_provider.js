// The page's Ethereum provider (window.talvexEthereum), built from the
// natives before any page script runs. It runs over the platform scripts'
// prelude, whose captured builtins it calls: a page that later replaces
// Object, Function, Array or their prototypes' members changes nothing it
// does. Its own state (the listeners, the natives) lives in this closure
// only. It answers the installer {provider, start}: the installer puts the
// object on the window and fixes its attributes, then runs start() to
// announce it.
const config = natives.config;
const conversionError = (index, value) => new TypeErrorOf(
    'Error processing argument at index ' + index + ', conversion failure from ' +
    (value === null ? 'null' : typeof value));
const provider = {};
const method = (name, value, writable) => defineProperty(
    provider, name, {__proto__: null, value, writable, enumerable: true, configurable: true});
const getter = (name, get) => defineProperty(
    provider, name, {__proto__: null, get, enumerable: true, configurable: true});

getter('isTalvexWallet', () => true);
defineProperty(provider, 'isMetaMask',
               {__proto__: null, value: true, writable: true, enumerable: true, configurable: true});
getter('_metamask', () => {
  const metamask = {};
  defineProperty(metamask, 'isUnlocked', {__proto__: null, value: () => natives.isUnlocked(),
                                          writable: false, enumerable: true, configurable: true});
  return metamask;
});
getter('chainId', () => natives.chainId());
getter('networkVersion', () => natives.networkVersion());
getter('selectedAddress', () => natives.selectedAddress());
method('request', function request(args) {
  if (arguments.length < 1) { throw new TypeErrorOf('Insufficient number of arguments.'); }
  if (args === null || (typeof args !== 'object' && typeof args !== 'function')) { return undefined; }
  return natives.request(args);
}, true);
method('isConnected', () => natives.isConnected(), true);
method('enable', () => natives.enable(), true);
const sendAsync = function sendAsync(payload, callback) {
  if (arguments.length < 2) { throw new TypeErrorOf('Insufficient number of arguments.'); }
  if (typeof callback !== 'function') { throw conversionError(1, callback); }
  natives.sendAsync(payload, callback);
  return undefined;
};
method('sendAsync', sendAsync, true);
const parameterless = ['net_listening', 'net_peerCount', 'net_version', 'eth_chainId',
                       'eth_syncing', 'eth_coinbase', 'eth_mining', 'eth_hashrate',
                       'eth_accounts', 'eth_newBlockFilter', 'eth_newPendingTransactionFilter'];
method('send', function send(first, second) {
  if (arguments.length < 1) { throw new TypeErrorOf('Insufficient number of arguments.'); }
  if (first !== null && typeof first === 'object') {
    return ReflectApply(sendAsync, provider, arguments);
  }
  if (typeof first !== 'string') { throw conversionError(0, first); }
  if (arguments.length === 1) {
    if (arrayIndexOf(parameterless, first) < 0) { throw conversionError(0, first); }
    return natives.send(first, []);
  }
  if (!isArray(second)) { throw conversionError(1, second); }
  return natives.send(first, second);
}, true);

// Events, as the page's libraries expect them of an EIP-1193 provider.
const events = makeProviderEvents(provider);
const {listeners, on, off} = events;
method('on', on, true);
method('addListener', on, true);
method('once', (name, listener) => {
  const wrapper = function() { off(name, wrapper); return ReflectApply(listener, this, arguments); };
  return on(name, wrapper);
}, true);
method('removeListener', off, true);
method('off', off, true);
method('removeAllListeners', name => {
  if (name === undefined) {
    const names = objectKeys(listeners);
    for (let i = 0; i < names.length; ++i) { delete listeners[names[i]]; }
  } else { delete listeners[name]; }
  return provider;
}, true);
method('listenerCount', name => (listeners[name] || []).length, true);
method('emit', events.emit, false);

// EIP-6963: announced now, and again whenever the page asks, each time
// with the window's CustomEvent and dispatchEvent of that moment.
const addWindowListener = global.addEventListener;
const announceProvider = () => {
  const CustomEventOf = global.CustomEvent, dispatch = global.dispatchEvent;
  if (typeof CustomEventOf !== 'function' || typeof dispatch !== 'function') { return; }
  try {
    const info = freeze({icon: config.icon, name: natives.walletName(), rdns: config.rdns,
                         uuid: config.uuid});
    const detail = freeze({info, provider: global.talvexEthereum});
    callFunction(dispatch, global, new CustomEventOf('eip6963:announceProvider', {detail}));
  } catch (e) {
    // A page that broke its events gives up this announcement only.
  }
};
// Run once the installer has put the provider on the window.
const start = () => {
  if (typeof addWindowListener === 'function') {
    callFunction(addWindowListener, global, 'eip6963:requestProvider', () => announceProvider());
  }
  announceProvider();
};
return {provider, start};
