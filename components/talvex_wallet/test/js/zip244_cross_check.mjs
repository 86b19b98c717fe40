// ZIP 244 digests of a transparent version-5 Zcash transaction, written
// from ZIP 244 and ZIP 225 over outside building blocks (BLAKE2b with a
// personalisation from @noble/hashes, ECDSA over secp256k1 from
// @noble/curves), for the wallet's Zcash cross-check. Reads one JSON request
// (file path in argv[2]):
//   {raw: hex of the wire form, coins: [{value, script_pub_key (hex)}]}
// where coins are the outputs the inputs spend, and prints
//   {txid (display order hex), sighashes: [hex per input],
//    signatures: [true when the input's scriptSig signs its sighash]}.
import { readFileSync } from 'node:fs';
import { blake2b } from '@noble/hashes/blake2.js';
import { secp256k1 } from '@noble/curves/secp256k1';

const request = JSON.parse(readFileSync(process.argv[2], 'utf8'));
const hex = (bytes) => Buffer.from(bytes).toString('hex');
const ascii = (text) => new TextEncoder().encode(text);
const H = (personal, ...parts) =>
  blake2b(Buffer.concat(parts.map((p) => Buffer.from(p))), { dkLen: 32, personalization: personal });
const u32 = (v) => { const b = Buffer.alloc(4); b.writeUInt32LE(v >>> 0); return b; };
const u64 = (v) => { const b = Buffer.alloc(8); b.writeBigUInt64LE(BigInt(v)); return b; };
const compact = (n) => {
  if (n < 253) return Buffer.from([n]);
  if (n <= 0xffff) { const b = Buffer.alloc(3); b[0] = 253; b.writeUInt16LE(n, 1); return b; }
  const b = Buffer.alloc(5); b[0] = 254; b.writeUInt32LE(n, 1); return b;
};

// Parse the wire form (ZIP 225, transparent parts only).
const raw = Buffer.from(request.raw, 'hex');
let at = 0;
const take = (n) => { const out = raw.subarray(at, at + n); at += n; return out; };
const readCompact = () => {
  const first = raw[at++];
  if (first < 253) return first;
  if (first === 253) { const v = raw.readUInt16LE(at); at += 2; return v; }
  const v = raw.readUInt32LE(at); at += 4; return v;
};
const header = take(4), groupId = take(4), branchId = take(4), lockTime = take(4), expiry = take(4);
const inputs = [];
for (let n = readCompact(); n > 0; --n) {
  const prevout = take(36);
  const scriptSig = take(readCompact());
  const sequence = take(4);
  inputs.push({ prevout, scriptSig, sequence });
}
const outputs = [];
for (let n = readCompact(); n > 0; --n) {
  const value = take(8);
  const script = take(readCompact());
  outputs.push({ value, script });
}

const headerDigest = H(ascii('ZTxIdHeadersHash'), header, groupId, branchId, lockTime, expiry);
const prevouts = H(ascii('ZTxIdPrevoutHash'), ...inputs.map((i) => i.prevout));
const sequences = H(ascii('ZTxIdSequencHash'), ...inputs.map((i) => i.sequence));
const outputsDigest = H(ascii('ZTxIdOutputsHash'),
  ...outputs.flatMap((o) => [o.value, compact(o.script.length), o.script]));
const sapling = H(ascii('ZTxIdSaplingHash'));
const orchard = H(ascii('ZTxIdOrchardHash'));
const personal = Buffer.concat([Buffer.from(ascii('ZcashTxHash_')), branchId]);

const transparent = H(ascii('ZTxIdTranspaHash'), prevouts, sequences, outputsDigest);
const txid = Buffer.from(H(personal, headerDigest, transparent, sapling, orchard)).reverse();

const coins = request.coins.map((c) => ({ value: c.value, script: Buffer.from(c.script_pub_key, 'hex') }));
const amounts = H(ascii('ZTxTrAmountsHash'), ...coins.map((c) => u64(c.value)));
const scripts = H(ascii('ZTxTrScriptsHash'), ...coins.flatMap((c) => [compact(c.script.length), c.script]));
const sighashes = [];
const signatures = [];
inputs.forEach((input, i) => {
  const txin = H(ascii('Zcash___TxInHash'), input.prevout, u64(coins[i].value),
    compact(coins[i].script.length), coins[i].script, input.sequence);
  const sigTransparent = H(ascii('ZTxIdTranspaHash'), Buffer.from([1]), prevouts, amounts, scripts,
    sequences, outputsDigest, txin);
  const sighash = H(personal, headerDigest, sigTransparent, sapling, orchard);
  sighashes.push(hex(sighash));
  // scriptSig: <DER || 0x01> <33-byte key>.
  const s = input.scriptSig;
  let ok = false;
  if (s.length > 0) {
    const sigLength = s[0];
    const der = s.subarray(1, sigLength);  // without the sighash byte
    const hashType = s[sigLength];
    const pubkey = s.subarray(sigLength + 2, sigLength + 2 + s[sigLength + 1]);
    try {
      ok = hashType === 1 && secp256k1.verify(der, sighash, pubkey, { lowS: false });
    } catch (e) {
      ok = false;
    }
  }
  signatures.push(ok);
});
process.stdout.write(JSON.stringify({ txid: hex(txid), sighashes, signatures }));
