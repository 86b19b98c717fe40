// The page's Solana provider (window.talvexSolana), built from the natives
// before any page script runs, over the platform scripts' prelude (whose
// captured builtins it calls, never what a page put in their place). Byte
// strings cross to the natives as lists of numbers; the natives answer
// lists that become Uint8Arrays again. It answers the installer
// {provider, start}.
const config = natives.config;
const invalid = () => new TypeErrorOf(config.invalidParameters);
// The natives' promises settle with what the function given last makes of
// the browser's answer: no then() of a promise the page could reach.
const hidden = (object, name, value) =>
    defineProperty(object, name, {__proto__: null, value, enumerable: false});
const MathFloor = Math.floor, MathMax = Math.max, MathClz32 = Math.clz32;
const BigIntOf = BigInt, bigIntToString = BigInt.prototype.toString, ArrayOf = Array;
const kHexDigits = '0123456789abcdef';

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

// A key's number as the Solana library keeps one: 26-bit words, least
// significant first, with no zero words on top. A page's own PublicKey
// made from the provider's key takes this number over, and compares with
// it, through these fields; the methods are the ones its keys call.
const kWord = 0x4000000;
const makeKeyNumber = bytes => {
  const words = [];
  let carry = 0, bits = 0;
  for (let i = bytes.length - 1; i >= 0; --i) {
    carry += bytes[i] * 2 ** bits;
    bits += 8;
    if (bits >= 26) { append(words, carry % kWord); carry = MathFloor(carry / kWord); bits -= 26; }
  }
  append(words, carry);
  let length = words.length;
  while (length > 1 && words[length - 1] === 0) { --length; }
  words.length = length;
  let first = 0;
  while (first < bytes.length - 1 && bytes[first] === 0) { ++first; }
  const significant = [];
  for (let i = first; i < bytes.length; ++i) { append(significant, bytes[i]); }
  const byteLength = () => significant.length === 1 && significant[0] === 0 ? 0 : significant.length;
  const cmp = other => {
    if (other === null || typeof other !== 'object') { return NaN; }
    if (other.negative !== 0) { return 1; }
    if (length !== other.length) { return length > other.length ? 1 : -1; }
    for (let i = length - 1; i >= 0; --i) {
      const a = words[i] | 0, b = other.words[i] | 0;
      if (a !== b) { return a > b ? 1 : -1; }
    }
    return 0;
  };
  const toArrayLike = (ArrayType, endian, size) => {
    const used = byteLength();
    const count = size || MathMax(1, used);
    if (count < used) { throw new RangeErrorOf('byte array longer than desired length'); }
    const out = typeof ArrayType.allocUnsafe === 'function' ? ArrayType.allocUnsafe(count)
                                                             : new ArrayType(count);
    // A typed array's elements are its own; any other list gets own data
    // properties (an assignment would run a setter a page put on its
    // prototype).
    const typed = isTypedArray(out);
    const put = (index, value) => { if (typed) { out[index] = value; } else { defineData(out, index, value); } };
    for (let i = 0; i < count; ++i) { put(i, 0); }
    for (let i = 0; i < used; ++i) { put(endian === 'le' ? used - 1 - i : count - used + i, significant[i]); }
    return out;
  };
  const number = {negative: 0, words: freeze(words), length, red: null};
  hidden(number, 'cmp', cmp);
  hidden(number, 'eq', other => cmp(other) === 0);
  hidden(number, 'isZero', () => byteLength() === 0);
  hidden(number, 'byteLength', byteLength);
  hidden(number, 'bitLength', () => byteLength() === 0 ? 0
      : (byteLength() - 1) * 8 + (32 - MathClz32(significant[0])));
  hidden(number, 'toArrayLike', toArrayLike);
  hidden(number, 'toArray', (endian, size) => toArrayLike(ArrayOf, endian, size));
  hidden(number, 'toString', base => {
    let hex = '';
    for (let i = 0; i < significant.length; ++i) {
      const byte = significant[i];
      if (hex !== '' || byte >= 16) { hex += kHexDigits[byte >> 4]; }
      if (hex !== '' || byte > 0 || i === significant.length - 1) { hex += kHexDigits[byte & 15]; }
    }
    return base === 16 || base === 'hex' ? hex
        : callFunction(bigIntToString, BigIntOf('0x' + hex), base || 10);
  });
  return freeze(number);
};
// The public key of an account, as pages use one: the Solana library's
// `new PublicKey(key)` takes it, and its keys' `equals` compares with it
// both ways.
const makePublicKeyObject = text => {
  const key = {};
  const get = () => text;
  hidden(key, 'toBase58', get);
  hidden(key, 'toString', get);
  hidden(key, 'toJSON', get);
  const bytes = natives.base58Decode(text);
  hidden(key, '_bn', makeKeyNumber(bytes));
  hidden(key, 'toBytes', () => toUint8Array(bytes));
  hidden(key, 'toBuffer', () => toUint8Array(bytes));
  hidden(key, 'equals', other => keyText(other) === text);
  return freeze(key);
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
  return {versioned, bytes, pairs, kind: tx.constructor};
};
// A signed transaction as the page's library object: the class of the
// transaction the page handed in rebuilds it from the wire bytes.
const makeTransactionObject = (read, signed) => {
  const bytes = toUint8Array(signed.bytes);
  const kind = read.kind;
  if (signed.version === 1) { return kind && typeof kind.deserialize === 'function' ? kind.deserialize(bytes) : undefined; }
  return kind && typeof kind.from === 'function' ? kind.from(bytes) : undefined;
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
  return natives.signTransaction(read.bytes, read.pairs,
                                 signed => makeTransactionObject(read, signed));
}, false);
method('signAllTransactions', function signAllTransactions(txs) {
  if (!isArray(txs)) { throw invalid(); }
  const reads = [];
  const sent = [];
  for (let i = 0; i < txs.length; ++i) {
    const read = readTransaction(txs[i]);
    if (read === null) { throw invalid(); }
    append(reads, read);
    append(sent, [read.bytes, read.pairs]);
  }
  return natives.signAllTransactions(sent, signed => {
    const made = [];
    for (let i = 0; i < signed.length; ++i) { append(made, makeTransactionObject(reads[i], signed[i])); }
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
hidden(provider, '_makeKey', makePublicKeyObject);

// Run once the installer has put the provider on the window.
const addWindowListener = global.addEventListener;
const start = () => {
  if (typeof addWindowListener === 'function') {
    callFunction(addWindowListener, global, 'wallet-standard:app-ready',
                 () => provider.walletStandardInit());
  }
};
return {provider, start};
