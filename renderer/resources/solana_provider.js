// The page's Solana provider (window.talvexSolana), built from the natives
// before any page script runs, over the platform scripts' prelude (whose
// captured builtins it calls, never what a page put in their place). Byte
// strings cross to the natives as lists of numbers; the natives answer
// lists that become Uint8Arrays again; keys and signed transactions come
// back as objects of the wallet's Solana library. It answers the installer
// {provider, start, makeKey}: makeKey makes the key of an account event.
const config = natives.config;
const invalid = () => new TypeErrorOf(config.invalidParameters);
// The natives' promises settle with what the function given last makes of
// the browser's answer: no then() of a promise the page could reach.

// A list as a new Uint8Array, index by index (the constructor would run the
// list's iterator).
const toUint8Array = list => {
  const bytes = new Uint8ArrayOf(list.length);
  for (let i = 0; i < list.length; ++i) { bytes[i] = list[i]; }
  return bytes;
};
// The bytes a page value holds, as a list; null when it holds none.
const byteList = value => {
  const view = byteView(value);
  if (view === null) { return null; }
  const list = [];
  const length = typedArrayLength(view);
  for (let i = 0; i < length; ++i) { append(list, view[i]); }
  return list;
};
const isDictionary = value => value !== null && typeof value === 'object' &&
    !isArray(value) && !isBufferSource(value);
const keyText = value => {
  if (typeof value === 'string') { return value; }
  if (value === null || value === undefined || typeof value.toString !== 'function') { return null; }
  const text = value.toString();
  return typeof text === 'string' ? text : null;
};

// The wallet's Solana library (solana_library.js, put before this script),
// run the first time a reply, an event or an accessor makes one of its
// objects; undefined when it cannot run.
let solanaLibrary = null;
const ensureSolanaLibrary = () => {
  if (solanaLibrary === null) {
    try {
      solanaLibrary = loadSolanaLibrary((key, message, signature) =>
          natives.verifyEd25519(byteList(key), byteList(message), byteList(signature)));
    } catch (e) {
      solanaLibrary = undefined;
    }
  }
  return solanaLibrary;
};
// The library's PublicKey of an account's base58 text: a page's own
// `new PublicKey(key)` takes it, and its keys' `equals` compares with it
// both ways. Undefined when the library or the key cannot be made.
const makePublicKeyObject = text => {
  const library = ensureSolanaLibrary();
  if (library === undefined) { return undefined; }
  try { return new library.PublicKey(text); } catch (e) { return undefined; }
};

// [message bytes, [[signature bytes or null, public key], ...]], or null:
// also for a member that throws when read or is not the function it
// should be (the page then gets the provider's own TypeError).
const readTransaction = tx => {
  try { return readTransactionMembers(tx); } catch (e) { return null; }
};
const readTransactionMembers = tx => {
  if (tx === null || typeof tx !== 'object') { return null; }
  const message = tx.message;
  const versioned = message !== null && typeof message === 'object';
  const serialized = versioned ? message.serialize() : tx.serializeMessage();
  const bytes = byteList(serialized);
  const signatures = tx.signatures;
  if (bytes === null || !isArray(signatures)) { return null; }
  const pairs = [];
  if (versioned) {
    const keys = message.staticAccountKeys;
    if (!isArray(keys) || keys.length < signatures.length) { return null; }
    for (let i = 0; i < signatures.length; ++i) {
      const signature = byteList(signatures[i]);
      const key = keyText(keys[i]);
      if (signature === null || key === null) { return null; }
      append(pairs, [signature, key]);
    }
  } else {
    for (let i = 0; i < signatures.length; ++i) {
      const entry = signatures[i];
      if (entry === null || typeof entry !== 'object') { return null; }
      let signature = null;
      if (entry.signature !== null && entry.signature !== undefined) {
        signature = byteList(entry.signature);
        if (signature === null) { return null; }
      }
      const key = keyText(entry.publicKey);
      if (key === null) { return null; }
      append(pairs, [signature, key]);
    }
  }
  return {versioned, bytes, pairs};
};
// A signed transaction of the library, from its wire bytes: a
// VersionedTransaction for a v0 message (version 1 of the interface), a
// Transaction for a legacy one. Undefined when it cannot be made.
const makeTransactionObject = signed => {
  const library = ensureSolanaLibrary();
  if (library === undefined) { return undefined; }
  const bytes = toUint8Array(signed.bytes);
  try {
    return signed.version === 1 ? library.VersionedTransaction.deserialize(bytes)
                                : library.Transaction.from(bytes);
  } catch (e) {
    return undefined;
  }
};

const provider = {};
const getter = (name, get) => defineProperty(
    provider, name, {__proto__: null, get, enumerable: true, configurable: true});
const method = (name, value, writable) => defineProperty(
    provider, name, {__proto__: null, value, writable, enumerable: true, configurable: true});
getter('isPhantom', () => true);
getter('isTalvexWallet', () => true);
getter('isConnected', () => natives.isConnected());
getter('publicKey', () => {
  const text = natives.publicKey();
  return text ? makePublicKeyObject(text) : null;
});
method('connect', function connect(options) {
  let sent = null;
  if (arguments.length > 0 && options !== null && options !== undefined) {
    if (!isDictionary(options)) { throw invalid(); }
    sent = options;
  }
  return natives.connect(sent, text => {
    const key = makePublicKeyObject(text);
    provider.emit('connect', key);
    return {publicKey: key};
  });
}, false);
method('disconnect', () => natives.disconnect(), false);
method('signMessage', function signMessage(message, display) {
  if (arguments.length < 1) { throw invalid(); }
  const bytes = byteList(message);
  if (bytes === null) { throw invalid(); }
  return natives.signMessage(bytes, typeof display === 'string' ? display : null,
                             result => ({publicKey: makePublicKeyObject(result.publicKey),
                                         signature: toUint8Array(result.signature)}));
}, false);
method('signTransaction', function signTransaction(tx) {
  const read = arguments.length < 1 ? null : readTransaction(tx);
  if (read === null) { throw invalid(); }
  return natives.signTransaction(read.bytes, read.pairs, makeTransactionObject);
}, false);
method('signAllTransactions', function signAllTransactions(txs) {
  if (!isArray(txs)) { throw invalid(); }
  const sent = [];
  for (let i = 0; i < txs.length; ++i) {
    const read = readTransaction(txs[i]);
    if (read === null) { throw invalid(); }
    append(sent, [read.bytes, read.pairs]);
  }
  return natives.signAllTransactions(sent, signed => {
    const made = [];
    for (let i = 0; i < signed.length; ++i) { append(made, makeTransactionObject(signed[i])); }
    return made;
  });
}, false);
method('signAndSendTransaction', function signAndSendTransaction(tx, options) {
  const read = arguments.length < 1 ? null : readTransaction(tx);
  if (read === null) { throw invalid(); }
  let sent = null;
  if (options !== null && options !== undefined) {
    if (!isDictionary(options)) { throw invalid(); }
    sent = options;
  }
  return natives.signAndSendTransaction(read.bytes, read.pairs, sent);
}, false);
method('request', function request(args) {
  if (arguments.length < 1 || !isDictionary(args) || typeof args.method !== 'string') {
    throw invalid();
  }
  let sent = args;
  const params = args.params;
  if (args.method === 'signMessage' && isDictionary(params)) {
    const bytes = byteList(params.message);
    // Copies of the page's records (own keys, no setter of the page's run).
    const copied = ownRecord(params);
    if (bytes !== null) { copied.message = {bytes}; }
    sent = ownRecord(args);
    sent.params = copied;
  }
  return natives.request(sent, result =>
      args.method === 'connect' ? {publicKey: makePublicKeyObject(result.publicKey)} : result);
}, false);
method('walletStandardInit', function walletStandardInit() { natives.walletStandardInit(); },
       false);

const events = makeProviderEvents(provider);
const {on, off} = events;
method('on', on, true);
method('addListener', on, true);
method('removeListener', off, true);
method('off', off, true);
method('emit', events.emit, false);

// Run once the installer has put the provider on the window.
const addWindowListener = global.addEventListener;
const start = () => {
  if (typeof addWindowListener === 'function') {
    callFunction(addWindowListener, global, 'wallet-standard:app-ready',
                 () => provider.walletStandardInit());
  }
};
return {provider, start, makeKey: makePublicKeyObject};
