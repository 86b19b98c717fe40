const icon="data:image/svg+xml;base64,PHN2ZyB4bWxucz0iaHR0cDovL3d3dy53My5vcmcvMjAwMC9zdmciLz4=";
const global = globalThis;
const dispatch = global.dispatchEvent, listen = global.addEventListener;
const CustomEventOf = global.CustomEvent, Uint8ArrayOf = Uint8Array, ErrorOf = Error;
const TypeErrorOf = TypeError, isView = ArrayBuffer.isView, then = Promise.prototype.then;
const PromiseOf = Promise, consoleError = global.console.error;
const freeze = $Object.freeze;
const after = (promise, f) => $Function.call(then, promise, f);
// A feature answers with a promise, also when its input is refused.
const promising = f => (...args) => {
  try { return f(...args); } catch (e) { return PromiseOf.reject(e); }
};
const kChains = freeze(['solana:mainnet', 'solana:devnet', 'solana:testnet', 'solana:localnet']);
const kVersion = '1.0.0';
const kAlphabet = '123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz';

const kDigitOf = $Object.create(null);
for (let i = 0; i < kAlphabet.length; ++i) { kDigitOf[kAlphabet[i]] = i; }
// Base58 both ways, over little-endian digit lists.
const base58Encode = bytes => {
  const digits = [];
  for (let i = 0; i < bytes.length; ++i) {
    let carry = bytes[i];
    for (let j = 0; j < digits.length; ++j) {
      carry += digits[j] * 256;
      digits[j] = carry % 58;
      carry = (carry / 58) | 0;
    }
    while (carry > 0) { $Array.push(digits, carry % 58); carry = (carry / 58) | 0; }
  }
  let text = '';
  for (let i = 0; i < bytes.length && bytes[i] === 0; ++i) { text += '1'; }
  for (let i = digits.length - 1; i >= 0; --i) { text += kAlphabet[digits[i]]; }
  return text;
};
const base58Decode = text => {
  if (typeof text !== 'string') { throw new TypeErrorOf('Invalid base58 text'); }
  const bytes = [];
  for (let i = 0; i < text.length; ++i) {
    let carry = kDigitOf[text[i]];
    if (carry === undefined) { throw new TypeErrorOf('Invalid base58 text'); }
    for (let j = 0; j < bytes.length; ++j) {
      carry += bytes[j] * 58;
      bytes[j] = carry & 0xff;
      carry >>= 8;
    }
    while (carry > 0) { $Array.push(bytes, carry & 0xff); carry >>= 8; }
  }
  let zeros = 0;
  while (zeros < text.length && text[zeros] === '1') { ++zeros; }
  const out = new Uint8ArrayOf(zeros + bytes.length);
  for (let i = 0; i < bytes.length; ++i) { out[out.length - 1 - i] = bytes[i]; }
  return out;
};

// The bytes of a page value, copied; a TypeError for anything else.
const copyBytes = value => {
  if (!isView(value) && !(value instanceof ArrayBuffer)) {
    throw new TypeErrorOf('Expected bytes (a Uint8Array)');
  }
  const view = isView(value) ? new Uint8ArrayOf(value.buffer, value.byteOffset, value.byteLength)
                             : new Uint8ArrayOf(value);
  return new Uint8ArrayOf(view);
};
const readLength = (bytes, at) => {
  let value = 0;
  for (let shift = 0, i = 0; i < 3; ++i, shift += 7) {
    if (at.offset >= bytes.length) { throw new TypeErrorOf('Truncated transaction'); }
    const byte = bytes[at.offset++];
    value |= (byte & 0x7f) << shift;
    if ((byte & 0x80) === 0) { return value; }
  }
  throw new TypeErrorOf('Bad length in transaction');
};
// A serialized transaction as the provider reads one: its message and,
// per signature slot, the signature (null while unsigned) and the key.
const transactionOf = wire => {
  const bytes = copyBytes(wire);
  const at = {offset: 0};
  const count = readLength(bytes, at);
  const signaturesEnd = at.offset + count * 64;
  if (signaturesEnd > bytes.length) { throw new TypeErrorOf('Truncated transaction'); }
  const message = $Function.call(Uint8ArrayOf.prototype.slice, bytes, signaturesEnd);
  const versioned = message.length > 0 && (message[0] & 0x80) !== 0;
  const keysAt = {offset: versioned ? 4 : 3};
  if (keysAt.offset > message.length) { throw new TypeErrorOf('Truncated transaction'); }
  const keyCount = readLength(message, keysAt);
  if (keyCount < count || keysAt.offset + keyCount * 32 > message.length) {
    throw new TypeErrorOf('Truncated transaction');
  }
  const signatures = [];
  for (let i = 0; i < count; ++i) {
    const signature = $Function.call(Uint8ArrayOf.prototype.slice, bytes, 1 + i * 64, 1 + (i + 1) * 64);
    const key = base58Encode($Function.call(Uint8ArrayOf.prototype.slice, message,
                                            keysAt.offset + i * 32, keysAt.offset + (i + 1) * 32));
    let signed = false;
    for (let j = 0; j < 64 && !signed; ++j) { signed = signature[j] !== 0; }
    $Array.push(signatures, {signature: signed ? signature : null,
                             publicKey: freeze({toString: () => key})});
  }
  return {signatures, serializeMessage: () => message};
};

class TalvexStandardAccount {
  #address;
  #publicKey;
  constructor(address) {
    this.#address = address;
    this.#publicKey = base58Decode(address);
    freeze(this);
  }
  get address() { return this.#address; }
  get publicKey() { return new Uint8ArrayOf(this.#publicKey); }
  get chains() { return $Array.slice(kChains); }
  get features() {
    return ['solana:signAndSendTransaction', 'solana:signTransaction', 'solana:signMessage'];
  }
}

class TalvexStandardWallet {
  #name="Zelko Wallet";
  #icon = icon;
  #provider;
  #account = null;
  #listeners = [];

  constructor(provider) {
    this.#provider = provider;
    for (const event of ['connect', 'disconnect', 'accountChanged']) {
      provider.on(event, () => this.#update());
    }
    this.#update();
    freeze(this);
  }

  get version() { return kVersion; }
  get name() { return this.#name; }
  get icon() { return this.#icon; }
  get chains() { return $Array.slice(kChains); }
  get accounts() { return this.#account ? [this.#account] : []; }
  get features() {
    return {
      'standard:connect': {version: kVersion, connect: this.#connect},
      'standard:disconnect': {version: kVersion, disconnect: this.#disconnect},
      'standard:events': {version: kVersion, on: this.#on},
      'solana:signAndSendTransaction': {version: kVersion,
                                        supportedTransactionVersions: ['legacy', 0],
                                        signAndSendTransaction: this.#signAndSendTransaction},
      'solana:signTransaction': {version: kVersion, supportedTransactionVersions: ['legacy', 0],
                                 signTransaction: this.#signTransaction},
      'solana:signMessage': {version: kVersion, signMessage: this.#signMessage},
    };
  }

  // The provider's account now; a change is told to the listeners.
  #update() {
    const key = this.#provider.publicKey;
    const address = key ? key.toString() : null;
    const current = this.#account ? this.#account.address : null;
    if (address === current) { return; }
    this.#account = address ? new TalvexStandardAccount(address) : null;
    const accounts = this.accounts;
    for (const listener of $Array.slice(this.#listeners)) {
      try { $Function.call(listener, undefined, {accounts}); }
      catch (e) { consoleError('Uncaught ' + String(e)); }
    }
  }
  #checkAccount(input) {
    if (input === null || typeof input !== 'object' || !this.#account ||
        input.account === null || typeof input.account !== 'object' ||
        input.account.address !== this.#account.address) {
      throw new ErrorOf('The account is not connected');
    }
  }

  #on = (event, listener) => {
    if (event !== 'change' || typeof listener !== 'function') { return () => {}; }
    $Array.push(this.#listeners, listener);
    return () => {
      const index = $Array.indexOf(this.#listeners, listener);
      if (index >= 0) { $Array.splice(this.#listeners, index, 1); }
    };
  };
  #connect = promising(input => {
    const silent = input !== null && typeof input === 'object' && input.silent === true;
    if (this.#account) { return PromiseOf.resolve({accounts: this.accounts}); }
    return after(this.#provider.connect(silent ? {onlyIfTrusted: true} : undefined), () => {
      this.#update();
      return {accounts: this.accounts};
    });
  });
  #disconnect = promising(() => after(this.#provider.disconnect(), () => { this.#update(); }));
  #signMessage = promising((...inputs) => {
    const results = [];
    let chain = PromiseOf.resolve();
    for (const input of inputs) {
      this.#checkAccount(input);
      const message = copyBytes(input.message);
      chain = after(chain, () => after(this.#provider.signMessage(message), signed => {
        $Array.push(results, {signedMessage: message, signature: signed.signature});
      }));
    }
    return after(chain, () => results);
  });
  #signTransaction = promising((...inputs) => {
    for (const input of inputs) { this.#checkAccount(input); }
    const transactions = $Array.map(inputs, input => transactionOf(input.transaction));
    const signing = transactions.length === 1
        ? after(this.#provider.signTransaction(transactions[0]), signed => [signed])
        : this.#provider.signAllTransactions(transactions);
    // The provider answers the wallet library's transactions; the app gets
    // their wire bytes, with any signature slot that others are still to
    // fill left empty.
    return after(signing, signed => $Array.map(signed, transaction => ({
      signedTransaction: transaction.serialize({requireAllSignatures: false, verifySignatures: false}),
    })));
  });
  #signAndSendTransaction = promising((...inputs) => {
    const results = [];
    let chain = PromiseOf.resolve();
    for (const input of inputs) {
      this.#checkAccount(input);
      const transaction = transactionOf(input.transaction);
      const options = input.options !== null && typeof input.options === 'object'
          ? {skipPreflight: input.options.skipPreflight,
             preflightCommitment: input.options.preflightCommitment,
             maxRetries: input.options.maxRetries}
          : undefined;
      chain = after(chain, () => after(this.#provider.signAndSendTransaction(transaction, options),
                                       sent => {
        $Array.push(results, {signature: base58Decode(sent.signature)});
      }));
    }
    return after(chain, () => results);
  });
}

const walletStandardZelko = freeze({
  initialize(provider) {
    const wallet = new TalvexStandardWallet(provider);
    const callback = api => {
      if (api !== null && typeof api === 'object' && typeof api.register === 'function') {
        $Function.call(api.register, api, wallet);
      }
    };
    try {
      $Function.call(dispatch, global, new CustomEventOf('wallet-standard:register-wallet',
                                                         {detail: callback}));
    } catch (e) { consoleError('wallet-standard:register-wallet event could not be sent: ' + String(e)); }
    try {
      $Function.call(listen, global, 'wallet-standard:app-ready', event => callback(event.detail));
    } catch (e) { consoleError('wallet-standard:app-ready listener could not be added: ' + String(e)); }
  },
});
