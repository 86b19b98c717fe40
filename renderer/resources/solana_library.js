// The wallet's own small Solana library: the public keys and transactions
// the Solana provider hands a page, made the way the Solana web3 library
// makes its objects, so that a page's own copy of that library takes them.
//  - A PublicKey's `_bn` has the fields of the big-number library that web3
//    keeps a key's number in (26-bit words, least significant first, a sign
//    and a length): the page's `new PublicKey(key)` takes the number over,
//    and the page's `equals` and ours compare those words both ways.
//  - A Transaction or VersionedTransaction is read from signed wire bytes
//    and keeps those exact message bytes while its fields are unchanged:
//    the signatures are over them. Changed fields are compiled anew.
// Signing is not here (the wallet signs); signatures are checked by the
// browser.
//
// Put before the provider's script, over the platform scripts' prelude:
// the builtins below are captured as the provider installs, before any
// page script, while loadSolanaLibrary() runs only when a reply first
// needs a key or a transaction (a page that never connects never pays for
// it). It calls the prelude's captures and these, never what a page may
// since have put in their place; the lengths of byte arrays are read from
// their internal slots.
const MathFloor = Math.floor, MathMax = Math.max, MathClz32 = Math.clz32;
const BigIntOf = BigInt, bigIntToString = BigInt.prototype.toString, ArrayOf = Array;
const toStringTagSymbol = Symbol.toStringTag;
const byteCount = typedArrayLength;
// `verifyEd25519(key, message, signature)` (byte arrays) is the browser's
// check of one signature.
const loadSolanaLibrary = verifyEd25519 => {
const hidden = (object, name, value) =>
    defineProperty(object, name, {__proto__: null, value, enumerable: false});
const kPublicKeyLength = 32;
const kSignatureLength = 64;
const kHexDigits = '0123456789abcdef';

// Base58 with Bitcoin's alphabet, leading zero bytes as leading '1's.
const kAlphabet = '123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz';
const kDigitOf = objectCreate(null);
for (let i = 0; i < kAlphabet.length; ++i) { kDigitOf[kAlphabet[i]] = i; }
const encodeBase58 = bytes => {
  let zeros = 0;
  while (zeros < byteCount(bytes) && bytes[zeros] === 0) { ++zeros; }
  const digits = [];  // least significant first
  for (let i = zeros; i < byteCount(bytes); ++i) {
    let carry = bytes[i];
    for (let j = 0; j < digits.length; ++j) {
      carry += digits[j] * 256;
      digits[j] = carry % 58;
      carry = MathFloor(carry / 58);
    }
    while (carry > 0) { append(digits, carry % 58); carry = MathFloor(carry / 58); }
  }
  let text = '';
  for (let i = 0; i < zeros; ++i) { text += '1'; }
  for (let j = digits.length - 1; j >= 0; --j) { text += kAlphabet[digits[j]]; }
  return text;
};
// The bytes of base58 text; null for a character outside the alphabet.
const decodeBase58 = text => {
  let zeros = 0;
  while (zeros < text.length && text[zeros] === '1') { ++zeros; }
  const bytes = [];  // least significant first
  for (let i = zeros; i < text.length; ++i) {
    let carry = kDigitOf[text[i]];
    if (carry === undefined) { return null; }
    for (let j = 0; j < bytes.length; ++j) {
      carry += bytes[j] * 58;
      bytes[j] = carry & 0xff;
      carry >>= 8;
    }
    while (carry > 0) { append(bytes, carry & 0xff); carry >>= 8; }
  }
  const out = new Uint8ArrayOf(zeros + bytes.length);
  for (let j = 0; j < bytes.length; ++j) { out[zeros + bytes.length - 1 - j] = bytes[j]; }
  return out;
};

// A copy of the bytes a page value holds (an ArrayBuffer, a view, or a list
// of byte numbers); null when it holds none.
const copyBytes = value => {
  const view = byteView(value);
  if (view !== null) {
    const length = typedArrayLength(view);
    const out = new Uint8ArrayOf(length);
    for (let i = 0; i < length; ++i) { out[i] = view[i]; }
    return out;
  }
  if (!isArray(value)) { return null; }
  const out = new Uint8ArrayOf(value.length);
  for (let i = 0; i < value.length; ++i) {
    const byte = value[i];
    if (typeof byte !== 'number' || byte !== MathFloor(byte) || byte < 0 || byte > 255) { return null; }
    out[i] = byte;
  }
  return out;
};
// A list of the byte numbers a value holds (empty when it holds none).
const numberList = value => {
  const bytes = copyBytes(value);
  const list = [];
  for (let i = 0; bytes !== null && i < byteCount(bytes); ++i) { append(list, bytes[i]); }
  return list;
};
const hexOf = bytes => {
  let text = '';
  for (let i = 0; i < byteCount(bytes); ++i) { text += kHexDigits[bytes[i] >> 4] + kHexDigits[bytes[i] & 15]; }
  return text;
};

// A key's number as the big-number library keeps one: 26-bit words, least
// significant first, no zero words on top; its methods are the ones web3's
// keys call on it.
const kWord = 0x4000000;
const makeKeyNumber = bytes => {
  const words = [];
  let carry = 0, bits = 0;
  for (let i = byteCount(bytes) - 1; i >= 0; --i) {
    carry += bytes[i] * 2 ** bits;
    bits += 8;
    if (bits >= 26) { append(words, carry % kWord); carry = MathFloor(carry / kWord); bits -= 26; }
  }
  append(words, carry);
  let length = words.length;
  while (length > 1 && words[length - 1] === 0) { --length; }
  words.length = length;
  let first = 0;
  while (first < byteCount(bytes) - 1 && bytes[first] === 0) { ++first; }
  const significant = [];
  for (let i = first; i < byteCount(bytes); ++i) { append(significant, bytes[i]); }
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
  hidden(number, 'ucmp', cmp);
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

// The 32 bytes a key value stands for, as web3's PublicKey reads one:
// base58 text of 32 bytes, another key (anything with a `_bn`), or the
// key's bytes (at most 32, big-endian, padded on the left). Null otherwise.
const keyBytesOf = value => {
  if (typeof value === 'string') {
    const bytes = decodeBase58(value);
    return bytes !== null && byteCount(bytes) === kPublicKeyLength ? bytes : null;
  }
  if (value === null || typeof value !== 'object') { return null; }
  if (value instanceof PublicKey) { return value.toBytes(); }
  let bytes = null;
  if (value._bn !== undefined) {
    bytes = typeof value.toBytes === 'function' ? copyBytes(value.toBytes())
                                                : copyBytes(value._bn.toArrayLike(Uint8ArrayOf, 'be', 32));
  } else {
    bytes = copyBytes(value);
  }
  if (bytes === null || byteCount(bytes) > kPublicKeyLength) { return null; }
  const padded = new Uint8ArrayOf(kPublicKeyLength);
  for (let i = 0; i < byteCount(bytes); ++i) { padded[kPublicKeyLength - byteCount(bytes) + i] = bytes[i]; }
  return padded;
};

class PublicKey {
  #bytes;
  #text;
  constructor(value) {
    const bytes = keyBytesOf(value);
    if (bytes === null) { throw new ErrorOf('Invalid public key input'); }
    this.#bytes = bytes;
    this.#text = encodeBase58(bytes);
    defineProperty(this, '_bn', {__proto__: null, value: makeKeyNumber(bytes), enumerable: true});
  }
  // Another key of either library, compared by its number.
  equals(other) {
    return other !== null && typeof other === 'object' && other._bn !== undefined &&
           this._bn.cmp(other._bn) === 0;
  }
  toBase58() { return this.#text; }
  toString() { return this.#text; }
  toJSON() { return this.#text; }
  toBytes() { return copyBytes(this.#bytes); }
  toBuffer() { return copyBytes(this.#bytes); }
  get [toStringTagSymbol]() { return 'PublicKey(' + this.#text + ')'; }
}
PublicKey.default = new PublicKey(new Uint8ArrayOf(kPublicKeyLength));

// The wire forms: compact lengths (7 bits a byte, low first, at most three
// bytes) and the reads and writes of a message.
class Reader {
  #bytes;
  #at = 0;
  constructor(bytes) { this.#bytes = bytes; }
  get left() { return byteCount(this.#bytes) - this.#at; }
  byte() {
    if (this.#at >= byteCount(this.#bytes)) { throw new RangeErrorOf('Reached end of buffer'); }
    return this.#bytes[this.#at++];
  }
  length() {
    let value = 0;
    for (let shift = 0; shift < 21; shift += 7) {
      const byte = this.byte();
      value |= (byte & 0x7f) << shift;
      if ((byte & 0x80) === 0) { return value; }
    }
    throw new RangeErrorOf('Invalid compact length');
  }
  take(count) {
    if (count > this.left) { throw new RangeErrorOf('Reached end of buffer'); }
    const out = new Uint8ArrayOf(count);
    for (let i = 0; i < count; ++i) { out[i] = this.#bytes[this.#at + i]; }
    this.#at += count;
    return out;
  }
  rest() { return this.take(this.left); }
}
class Writer {
  #list = [];
  byte(value) { append(this.#list, value & 0xff); }
  length(value) {
    for (;;) {
      if (value < 0x80) { this.byte(value); return; }
      this.byte((value & 0x7f) | 0x80);
      value >>= 7;
    }
  }
  bytes(bytes) { for (let i = 0; i < byteCount(bytes); ++i) { this.byte(bytes[i]); } }
  done() {
    const out = new Uint8ArrayOf(this.#list.length);
    for (let i = 0; i < this.#list.length; ++i) { out[i] = this.#list[i]; }
    return out;
  }
}
const readHeader = reader => ({numRequiredSignatures: reader.byte(),
                               numReadonlySignedAccounts: reader.byte(),
                               numReadonlyUnsignedAccounts: reader.byte()});
const readKeys = reader => {
  const keys = [];
  const count = reader.length();
  for (let i = 0; i < count; ++i) { append(keys, new PublicKey(reader.take(kPublicKeyLength))); }
  return keys;
};
const readIndexes = reader => {
  const indexes = [];
  const count = reader.length();
  for (let i = 0; i < count; ++i) { append(indexes, reader.byte()); }
  return indexes;
};
const writeHeaderAndKeys = (writer, header, keys) => {
  writer.byte(header.numRequiredSignatures);
  writer.byte(header.numReadonlySignedAccounts);
  writer.byte(header.numReadonlyUnsignedAccounts);
  writer.length(keys.length);
  for (let i = 0; i < keys.length; ++i) { writer.bytes(new PublicKey(keys[i]).toBytes()); }
};
const writeIndexes = (writer, indexes) => {
  writer.length(indexes.length);
  for (let i = 0; i < indexes.length; ++i) { writer.byte(indexes[i]); }
};
const blockhashBytes = text => {
  const bytes = typeof text === 'string' ? decodeBase58(text) : null;
  if (bytes === null || byteCount(bytes) !== kPublicKeyLength) { throw new ErrorOf('Invalid recent blockhash'); }
  return bytes;
};
const keyText = key => (key === null || key === undefined ? '' : StringOf(key));
const isSignerIn = (header, index) => index < header.numRequiredSignatures;
const isWritableIn = (header, keyCount, index) => {
  const signed = header.numRequiredSignatures;
  if (index < signed) { return index < signed - header.numReadonlySignedAccounts; }
  return index - signed < keyCount - signed - header.numReadonlyUnsignedAccounts;
};

// A legacy message: its instructions name accounts by index, their data
// in base58, as web3's Message does. Serialized back to the bytes it was
// read from while its fields are unchanged.
class Message {
  #wire = null;
  #snapshot = null;
  constructor({header, accountKeys, recentBlockhash, instructions}) {
    this.header = header;
    this.accountKeys = accountKeys;
    this.recentBlockhash = recentBlockhash;
    this.instructions = instructions;
  }
  get version() { return 'legacy'; }
  get staticAccountKeys() { return this.accountKeys; }
  get compiledInstructions() {
    const list = [];
    for (let i = 0; i < this.instructions.length; ++i) {
      const ins = this.instructions[i];
      append(list, {programIdIndex: ins.programIdIndex, accountKeyIndexes: ins.accounts,
                    data: decodeBase58(ins.data)});
    }
    return list;
  }
  get addressTableLookups() { return []; }
  isAccountSigner(index) { return isSignerIn(this.header, index); }
  isAccountWritable(index) { return isWritableIn(this.header, this.accountKeys.length, index); }
  #describe() {
    let text = this.header.numRequiredSignatures + ',' + this.header.numReadonlySignedAccounts + ',' +
               this.header.numReadonlyUnsignedAccounts + '|' + this.recentBlockhash;
    for (let i = 0; i < this.accountKeys.length; ++i) { text += '|' + keyText(this.accountKeys[i]); }
    for (let i = 0; i < this.instructions.length; ++i) {
      const ins = this.instructions[i];
      text += '|' + ins.programIdIndex + ':' + ins.accounts.length + ':' + ins.data;
      for (let j = 0; j < ins.accounts.length; ++j) { text += ',' + ins.accounts[j]; }
    }
    return text;
  }
  serialize() {
    if (this.#wire !== null && this.#snapshot === this.#describe()) { return copyBytes(this.#wire); }
    const writer = new Writer();
    writeHeaderAndKeys(writer, this.header, this.accountKeys);
    writer.bytes(blockhashBytes(this.recentBlockhash));
    writer.length(this.instructions.length);
    for (let i = 0; i < this.instructions.length; ++i) {
      const ins = this.instructions[i];
      const data = decodeBase58(ins.data);
      if (data === null) { throw new ErrorOf('Invalid instruction data'); }
      writer.byte(ins.programIdIndex);
      writeIndexes(writer, ins.accounts);
      writer.length(byteCount(data));
      writer.bytes(data);
    }
    return writer.done();
  }
  static from(bytes) {
    const wire = copyBytes(bytes);
    if (wire === null) { throw new TypeErrorOf('Message bytes expected'); }
    const reader = new Reader(wire);
    const header = readHeader(reader);
    if (header.numRequiredSignatures & 0x80) { throw new ErrorOf('Versioned messages must be deserialized with VersionedMessage.deserialize()'); }
    const accountKeys = readKeys(reader);
    const recentBlockhash = encodeBase58(reader.take(kPublicKeyLength));
    const instructions = [];
    const count = reader.length();
    for (let i = 0; i < count; ++i) {
      const programIdIndex = reader.byte();
      const accounts = readIndexes(reader);
      const data = encodeBase58(reader.take(reader.length()));
      append(instructions, {programIdIndex, accounts, data});
    }
    const message = new Message({header, accountKeys, recentBlockhash, instructions});
    message.#wire = wire;
    message.#snapshot = message.#describe();
    return message;
  }
}

// A v0 message: static keys, instructions by index with their data as
// bytes, and the address-table lookups.
class MessageV0 {
  #wire = null;
  #snapshot = null;
  constructor({header, staticAccountKeys, recentBlockhash, compiledInstructions, addressTableLookups}) {
    this.header = header;
    this.staticAccountKeys = staticAccountKeys;
    this.recentBlockhash = recentBlockhash;
    this.compiledInstructions = compiledInstructions;
    this.addressTableLookups = addressTableLookups;
  }
  get version() { return 0; }
  isAccountSigner(index) { return isSignerIn(this.header, index); }
  isAccountWritable(index) {
    return isWritableIn(this.header, this.staticAccountKeys.length, index);
  }
  #describe() {
    let text = this.header.numRequiredSignatures + ',' + this.header.numReadonlySignedAccounts + ',' +
               this.header.numReadonlyUnsignedAccounts + '|' + this.recentBlockhash;
    for (let i = 0; i < this.staticAccountKeys.length; ++i) { text += '|' + keyText(this.staticAccountKeys[i]); }
    for (let i = 0; i < this.compiledInstructions.length; ++i) {
      const ins = this.compiledInstructions[i];
      const data = copyBytes(ins.data);
      text += '|' + ins.programIdIndex + ':' + (data === null ? '' : hexOf(data));
      for (let j = 0; j < ins.accountKeyIndexes.length; ++j) { text += ',' + ins.accountKeyIndexes[j]; }
    }
    for (let i = 0; i < this.addressTableLookups.length; ++i) {
      const lookup = this.addressTableLookups[i];
      text += '|' + keyText(lookup.accountKey);
      for (let j = 0; j < lookup.writableIndexes.length; ++j) { text += ',w' + lookup.writableIndexes[j]; }
      for (let j = 0; j < lookup.readonlyIndexes.length; ++j) { text += ',r' + lookup.readonlyIndexes[j]; }
    }
    return text;
  }
  serialize() {
    if (this.#wire !== null && this.#snapshot === this.#describe()) { return copyBytes(this.#wire); }
    const writer = new Writer();
    writer.byte(0x80);
    writeHeaderAndKeys(writer, this.header, this.staticAccountKeys);
    writer.bytes(blockhashBytes(this.recentBlockhash));
    writer.length(this.compiledInstructions.length);
    for (let i = 0; i < this.compiledInstructions.length; ++i) {
      const ins = this.compiledInstructions[i];
      const data = copyBytes(ins.data);
      if (data === null) { throw new ErrorOf('Invalid instruction data'); }
      writer.byte(ins.programIdIndex);
      writeIndexes(writer, ins.accountKeyIndexes);
      writer.length(byteCount(data));
      writer.bytes(data);
    }
    writer.length(this.addressTableLookups.length);
    for (let i = 0; i < this.addressTableLookups.length; ++i) {
      const lookup = this.addressTableLookups[i];
      writer.bytes(new PublicKey(lookup.accountKey).toBytes());
      writeIndexes(writer, lookup.writableIndexes);
      writeIndexes(writer, lookup.readonlyIndexes);
    }
    return writer.done();
  }
  static deserialize(bytes) {
    const wire = copyBytes(bytes);
    if (wire === null) { throw new TypeErrorOf('Message bytes expected'); }
    const reader = new Reader(wire);
    const prefix = reader.byte();
    if ((prefix & 0x80) === 0 || (prefix & 0x7f) !== 0) {
      throw new ErrorOf('Expected a v0 message, found ' +
                        ((prefix & 0x80) === 0 ? 'a legacy one' : 'version ' + (prefix & 0x7f)));
    }
    const header = readHeader(reader);
    const staticAccountKeys = readKeys(reader);
    const recentBlockhash = encodeBase58(reader.take(kPublicKeyLength));
    const compiledInstructions = [];
    const count = reader.length();
    for (let i = 0; i < count; ++i) {
      const programIdIndex = reader.byte();
      const accountKeyIndexes = readIndexes(reader);
      const data = reader.take(reader.length());
      append(compiledInstructions, {programIdIndex, accountKeyIndexes, data});
    }
    const addressTableLookups = [];
    const lookups = reader.length();
    for (let i = 0; i < lookups; ++i) {
      const accountKey = new PublicKey(reader.take(kPublicKeyLength));
      const writableIndexes = readIndexes(reader);
      const readonlyIndexes = readIndexes(reader);
      append(addressTableLookups, {accountKey, writableIndexes, readonlyIndexes});
    }
    const message = new MessageV0({header, staticAccountKeys, recentBlockhash, compiledInstructions,
                                   addressTableLookups});
    message.#wire = wire;
    message.#snapshot = message.#describe();
    return message;
  }
}
const VersionedMessage = freeze({
  __proto__: null,
  deserializeMessageVersion: bytes => {
    const view = copyBytes(bytes);
    return view !== null && byteCount(view) > 0 && (view[0] & 0x80) ? view[0] & 0x7f : 'legacy';
  },
  deserialize: bytes => {
    const view = copyBytes(bytes);
    return view !== null && byteCount(view) > 0 && (view[0] & 0x80) ? MessageV0.deserialize(view)
                                                               : Message.from(view);
  },
});

class TransactionInstruction {
  constructor({keys, programId, data}) {
    this.keys = keys;
    this.programId = programId;
    this.data = data === undefined ? new Uint8ArrayOf(0) : data;
  }
}

// Signatures of a wire transaction: their count, then each 64 bytes; an
// all-zero one is a signature still missing.
const readSignatures = reader => {
  const signatures = [];
  const count = reader.length();
  for (let i = 0; i < count; ++i) { append(signatures, reader.take(kSignatureLength)); }
  return signatures;
};
const isMissing = signature => {
  for (let i = 0; i < byteCount(signature); ++i) { if (signature[i] !== 0) { return false; } }
  return true;
};
const wireOf = (signatures, message) => {
  const writer = new Writer();
  writer.length(signatures.length);
  for (let i = 0; i < signatures.length; ++i) { writer.bytes(signatures[i]); }
  writer.bytes(message);
  return writer.done();
};

// A legacy transaction as web3's Transaction: fee payer, recent blockhash,
// instructions with their account metas, and {signature, publicKey}
// pairs in signer order.
class Transaction {
  #message = null;
  #snapshot = null;
  constructor(options) {
    this.signatures = [];
    this.feePayer = undefined;
    this.instructions = [];
    this.recentBlockhash = undefined;
    this.lastValidBlockHeight = undefined;
    this.nonceInfo = undefined;
    if (options !== null && typeof options === 'object') {
      if (options.feePayer !== undefined) { this.feePayer = options.feePayer; }
      if (options.signatures !== undefined) { this.signatures = options.signatures; }
      if (options.blockhash !== undefined) {
        this.recentBlockhash = options.blockhash;
        this.lastValidBlockHeight = options.lastValidBlockHeight;
      } else if (options.recentBlockhash !== undefined) {
        this.recentBlockhash = options.recentBlockhash;
      }
      if (options.nonceInfo !== undefined) { this.nonceInfo = options.nonceInfo; }
    }
  }
  get signature() { return this.signatures.length > 0 ? this.signatures[0].signature : null; }
  add(...items) {
    for (let i = 0; i < items.length; ++i) {
      const item = items[i];
      if (item !== null && typeof item === 'object' && isArray(item.instructions)) {
        for (let j = 0; j < item.instructions.length; ++j) { append(this.instructions, item.instructions[j]); }
      } else if (item instanceof TransactionInstruction) {
        append(this.instructions, item);
      } else {
        append(this.instructions, new TransactionInstruction(item));
      }
    }
    return this;
  }
  #describe() {
    let text = keyText(this.feePayer) + '|' + this.recentBlockhash;
    for (let i = 0; i < this.instructions.length; ++i) {
      const ins = this.instructions[i];
      const data = copyBytes(ins.data);
      text += '|' + keyText(ins.programId) + ':' + (data === null ? '' : hexOf(data));
      for (let j = 0; j < ins.keys.length; ++j) {
        const meta = ins.keys[j];
        text += ',' + keyText(meta.pubkey) + (meta.isSigner ? 's' : '') + (meta.isWritable ? 'w' : '');
      }
    }
    for (let i = 0; i < this.signatures.length; ++i) { text += '|' + keyText(this.signatures[i].publicKey); }
    return text;
  }
  // The message of the fields as they are now: the one read from the wire
  // while nothing changed, else compiled (the fee payer first, then
  // writable signers, read-only signers, writable and read-only others,
  // each in the order first named).
  compileMessage() {
    if (this.#message !== null && this.#snapshot === this.#describe()) { return this.#message; }
    if (!this.recentBlockhash) { throw new ErrorOf('Transaction recentBlockhash required'); }
    const payer = this.feePayer || (this.signatures.length > 0 ? this.signatures[0].publicKey : null);
    if (!payer) { throw new ErrorOf('Transaction fee payer required'); }
    const metas = [];
    const metaOf = objectCreate(null);
    const note = (pubkey, isSigner, isWritable) => {
      const text = new PublicKey(pubkey).toBase58();
      const known = metaOf[text];
      if (known) {
        known.isSigner = known.isSigner || isSigner;
        known.isWritable = known.isWritable || isWritable;
        return;
      }
      const meta = {text, isSigner, isWritable};
      metaOf[text] = meta;
      append(metas, meta);
    };
    note(payer, true, true);
    for (let i = 0; i < this.instructions.length; ++i) {
      const ins = this.instructions[i];
      if (ins.programId === undefined) { throw new ErrorOf('Transaction instruction index ' + i + ' has undefined program id'); }
      for (let j = 0; j < ins.keys.length; ++j) {
        note(ins.keys[j].pubkey, !!ins.keys[j].isSigner, !!ins.keys[j].isWritable);
      }
    }
    for (let i = 0; i < this.instructions.length; ++i) { note(this.instructions[i].programId, false, false); }
    for (let i = 0; i < this.signatures.length; ++i) {
      const known = metaOf[new PublicKey(this.signatures[i].publicKey).toBase58()];
      if (!known) { throw new ErrorOf('unknown signer: ' + keyText(this.signatures[i].publicKey)); }
      known.isSigner = true;
    }
    const ordered = [];
    const header = {numRequiredSignatures: 0, numReadonlySignedAccounts: 0, numReadonlyUnsignedAccounts: 0};
    const kOrder = [[true, true], [true, false], [false, true], [false, false]];
    for (let k = 0; k < kOrder.length; ++k) {
      const signer = kOrder[k][0], writable = kOrder[k][1];
      for (let i = 0; i < metas.length; ++i) {
        const meta = metas[i];
        if (meta.isSigner !== signer || meta.isWritable !== writable) { continue; }
        append(ordered, meta.text);
        if (signer) { ++header.numRequiredSignatures; }
        if (signer && !writable) { ++header.numReadonlySignedAccounts; }
        if (!signer && !writable) { ++header.numReadonlyUnsignedAccounts; }
      }
    }
    const indexOf = objectCreate(null);
    const accountKeys = [];
    for (let i = 0; i < ordered.length; ++i) {
      indexOf[ordered[i]] = i;
      append(accountKeys, new PublicKey(ordered[i]));
    }
    const instructions = [];
    for (let i = 0; i < this.instructions.length; ++i) {
      const ins = this.instructions[i];
      const accounts = [];
      for (let j = 0; j < ins.keys.length; ++j) {
        append(accounts, indexOf[new PublicKey(ins.keys[j].pubkey).toBase58()]);
      }
      const data = copyBytes(ins.data);
      if (data === null) { throw new ErrorOf('Invalid instruction data'); }
      append(instructions, {programIdIndex: indexOf[new PublicKey(ins.programId).toBase58()],
                            accounts, data: encodeBase58(data)});
    }
    return new Message({header, accountKeys, recentBlockhash: this.recentBlockhash, instructions});
  }
  // The message, with the signature list put in its signer order (emptied
  // of signatures when its keys no longer are the message's signers).
  #compile() {
    const message = this.compileMessage();
    const count = message.header.numRequiredSignatures;
    let matches = this.signatures.length === count;
    for (let i = 0; matches && i < count; ++i) {
      matches = message.accountKeys[i].equals(this.signatures[i].publicKey);
    }
    if (!matches) {
      const pairs = [];
      for (let i = 0; i < count; ++i) { append(pairs, {signature: null, publicKey: message.accountKeys[i]}); }
      this.signatures = pairs;
    }
    return message;
  }
  serializeMessage() { return this.#compile().serialize(); }
  addSignature(pubkey, signature) {
    const bytes = copyBytes(signature);
    if (bytes === null || byteCount(bytes) !== kSignatureLength) { throw new ErrorOf('Invalid signature'); }
    this.#compile();
    for (let i = 0; i < this.signatures.length; ++i) {
      if (new PublicKey(pubkey).equals(this.signatures[i].publicKey)) {
        this.signatures[i].signature = bytes;
        return;
      }
    }
    throw new ErrorOf('unknown signer: ' + keyText(pubkey));
  }
  // The signers whose signature is there but does not verify over
  // `message`, and those whose signature is missing (when all are asked
  // for); null when there are none of either.
  #signatureErrors(message, requireAll) {
    const invalid = [], missing = [];
    for (let i = 0; i < this.signatures.length; ++i) {
      const {signature, publicKey} = this.signatures[i];
      if (signature === null || signature === undefined) {
        if (requireAll) { append(missing, publicKey); }
        continue;
      }
      const bytes = copyBytes(signature);
      if (bytes === null || byteCount(bytes) !== kSignatureLength ||
          !verifyEd25519(new PublicKey(publicKey).toBytes(), message, bytes)) {
        append(invalid, publicKey);
      }
    }
    return invalid.length === 0 && missing.length === 0 ? null : {invalid, missing};
  }
  // Whether every signature there verifies (and, unless told otherwise,
  // every signer's is there).
  verifySignatures(requireAllSignatures) {
    return this.#signatureErrors(this.serializeMessage(), requireAllSignatures !== false) === null;
  }
  // The wire form. Unless the caller says otherwise the signatures are
  // checked first, every signer's required; a missing one is sent as zeros.
  serialize(config) {
    const options = config !== null && typeof config === 'object' ? config : {};
    const message = this.#compile().serialize();
    if (options.verifySignatures !== false) {
      const errors = this.#signatureErrors(message, options.requireAllSignatures !== false);
      if (errors !== null) {
        const names = list => {
          let text = '';
          for (let i = 0; i < list.length; ++i) { text += (i > 0 ? '`, `' : '') + keyText(list[i]); }
          return text;
        };
        let text = 'Signature verification failed.';
        if (errors.invalid.length > 0) { text += '\nInvalid signature for public key(s) [`' + names(errors.invalid) + '`].'; }
        if (errors.missing.length > 0) { text += '\nMissing signature for public key(s) [`' + names(errors.missing) + '`].'; }
        throw new ErrorOf(text);
      }
    }
    const signatures = [];
    for (let i = 0; i < this.signatures.length; ++i) {
      const signature = this.signatures[i].signature;
      if (signature === null || signature === undefined) {
        append(signatures, new Uint8ArrayOf(kSignatureLength));
        continue;
      }
      const bytes = copyBytes(signature);
      if (bytes === null || byteCount(bytes) !== kSignatureLength) { throw new ErrorOf('Signature has invalid length'); }
      append(signatures, bytes);
    }
    return wireOf(signatures, message);
  }
  toJSON() {
    const instructions = [];
    for (let i = 0; i < this.instructions.length; ++i) {
      const ins = this.instructions[i];
      const keys = [];
      for (let j = 0; j < ins.keys.length; ++j) {
        const meta = ins.keys[j];
        append(keys, {pubkey: meta.pubkey.toJSON(), isSigner: meta.isSigner, isWritable: meta.isWritable});
      }
      append(instructions, {keys, programId: ins.programId.toJSON(), data: numberList(ins.data)});
    }
    const signers = [];
    for (let i = 0; i < this.signatures.length; ++i) { append(signers, this.signatures[i].publicKey.toJSON()); }
    return {recentBlockhash: this.recentBlockhash || null,
            feePayer: this.feePayer ? this.feePayer.toJSON() : null,
            nonceInfo: null, instructions, signers};
  }
  static populate(message, signatures) {
    const transaction = new Transaction();
    transaction.recentBlockhash = message.recentBlockhash;
    if (message.header.numRequiredSignatures > 0) { transaction.feePayer = message.accountKeys[0]; }
    const given = signatures || [];
    for (let i = 0; i < given.length; ++i) {
      const bytes = typeof given[i] === 'string' ? decodeBase58(given[i]) : copyBytes(given[i]);
      append(transaction.signatures, {signature: bytes === null || isMissing(bytes) ? null : bytes,
                                      publicKey: message.accountKeys[i]});
    }
    for (let i = 0; i < message.instructions.length; ++i) {
      const ins = message.instructions[i];
      const keys = [];
      for (let j = 0; j < ins.accounts.length; ++j) {
        const index = ins.accounts[j];
        append(keys, {pubkey: message.accountKeys[index], isSigner: message.isAccountSigner(index),
                      isWritable: message.isAccountWritable(index)});
      }
      append(transaction.instructions, new TransactionInstruction({
        keys, programId: message.accountKeys[ins.programIdIndex], data: decodeBase58(ins.data)}));
    }
    transaction.#message = message;
    transaction.#snapshot = transaction.#describe();
    return transaction;
  }
  static from(buffer) {
    const wire = copyBytes(buffer);
    if (wire === null) { throw new TypeErrorOf('Transaction bytes expected'); }
    const reader = new Reader(wire);
    const signatures = readSignatures(reader);
    return Transaction.populate(Message.from(reader.rest()), signatures);
  }
}

// A versioned transaction as web3's: its message and the signatures as
// 64-byte arrays, in the order of the message's signers.
class VersionedTransaction {
  constructor(message, signatures) {
    this.message = message;
    if (signatures !== undefined) {
      this.signatures = signatures;
    } else {
      this.signatures = [];
      for (let i = 0; i < message.header.numRequiredSignatures; ++i) {
        append(this.signatures, new Uint8ArrayOf(kSignatureLength));
      }
    }
  }
  get version() { return this.message.version; }
  serialize() {
    const signatures = [];
    for (let i = 0; i < this.signatures.length; ++i) {
      const bytes = copyBytes(this.signatures[i]);
      if (bytes === null || byteCount(bytes) !== kSignatureLength) { throw new ErrorOf('Signature has invalid length'); }
      append(signatures, bytes);
    }
    return wireOf(signatures, this.message.serialize());
  }
  addSignature(publicKey, signature) {
    const bytes = copyBytes(signature);
    if (bytes === null || byteCount(bytes) !== kSignatureLength) { throw new ErrorOf('Signature must be 64 bytes long'); }
    const signers = this.message.staticAccountKeys;
    for (let i = 0; i < this.message.header.numRequiredSignatures && i < signers.length; ++i) {
      if (signers[i].equals(publicKey)) {
        this.signatures[i] = bytes;
        return;
      }
    }
    throw new ErrorOf('Cannot sign with non signer key ' + keyText(publicKey));
  }
  static deserialize(bytes) {
    const wire = copyBytes(bytes);
    if (wire === null) { throw new TypeErrorOf('Transaction bytes expected'); }
    const reader = new Reader(wire);
    const signatures = readSignatures(reader);
    return new VersionedTransaction(VersionedMessage.deserialize(reader.rest()), signatures);
  }
}

return freeze({__proto__: null, PublicKey, Message, MessageV0, VersionedMessage,
               TransactionInstruction, Transaction, VersionedTransaction,
               PUBLIC_KEY_LENGTH: kPublicKeyLength});
};
