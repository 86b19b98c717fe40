// Unified addresses (ZIP 316) computed with outside building blocks, for the
// wallet's Zcash cross-check test: BLAKE2b with personalisation from
// @noble/hashes, bech32m and Base58Check from @scure/base. Reads one JSON
// request (file path in argv[2]) and prints one JSON reply.
import { readFileSync } from 'node:fs';
import { blake2b } from '@noble/hashes/blake2.js';
import { sha256 } from '@noble/hashes/sha2.js';
import { bech32m, createBase58check, hex } from '@scure/base';

const request = JSON.parse(readFileSync(process.argv[2], 'utf8'));
const reply = {};
const base58check = createBase58check(sha256);
const ascii = (text) => new TextEncoder().encode(text);

function personal(tag, tail) {
  const p = new Uint8Array(16);
  p.set(ascii(tag));
  p.set(tail, tag.length);
  return p;
}

function xor(a, b) {
  return a.map((v, i) => v ^ b[i]);
}

// The two round functions of F4Jumble.
function H(i, u, lengthL) {
  return blake2b(u, { dkLen: lengthL, personalization: personal('UA_F4Jumble_H', [i, 0, 0]) });
}
function G(i, u, lengthR) {
  const out = new Uint8Array(Math.ceil(lengthR / 64) * 64);
  for (let j = 0; j * 64 < lengthR; ++j) {
    out.set(blake2b(u, { dkLen: 64, personalization: personal('UA_F4Jumble_G', [i, j & 0xff, j >> 8]) }), j * 64);
  }
  return out.slice(0, lengthR);
}

function split(m) {
  const lengthL = Math.min(64, Math.floor(m.length / 2));
  return [m.slice(0, lengthL), m.slice(lengthL), lengthL, m.length - lengthL];
}

function f4jumble(m) {
  const [a, b, lengthL, lengthR] = split(m);
  const x = xor(b, G(0, a, lengthR));
  const y = xor(a, H(0, x, lengthL));
  const d = xor(x, G(1, y, lengthR));
  const c = xor(y, H(1, d, lengthL));
  return new Uint8Array([...c, ...d]);
}

function f4jumbleInverse(m) {
  const [c, d, lengthL, lengthR] = split(m);
  const y = xor(c, H(1, d, lengthL));
  const x = xor(d, G(1, y, lengthR));
  const a = xor(y, H(0, x, lengthL));
  const b = xor(x, G(0, a, lengthR));
  return new Uint8Array([...a, ...b]);
}

function compactSize(n) {
  if (n < 253) return [n];
  if (n <= 0xffff) return [0xfd, n & 0xff, n >> 8];
  return [0xfe, n & 0xff, (n >> 8) & 0xff, (n >> 16) & 0xff, n >>> 24];
}

function trailer(hrp) {
  const t = new Uint8Array(16);
  t.set(ascii(hrp));
  return t;
}

function encodeUnified(hrp, receivers) {
  const raw = [];
  for (const r of receivers) {
    const data = hex.decode(r.data);
    raw.push(...compactSize(r.typecode), ...compactSize(data.length), ...data);
  }
  raw.push(...trailer(hrp));
  return bech32m.encode(hrp, bech32m.toWords(f4jumble(new Uint8Array(raw))), false);
}

function decodeUnified(text) {
  const { prefix, words } = bech32m.decode(text, false);
  const m = f4jumbleInverse(bech32m.fromWords(words));
  const body = m.slice(0, m.length - 16);
  if (hex.encode(m.slice(m.length - 16)) !== hex.encode(trailer(prefix))) throw new Error('trailer');
  const receivers = [];
  for (let pos = 0; pos < body.length;) {
    const typecode = body[pos++];  // Below 253 in every request.
    const length = body[pos++];
    receivers.push({ typecode, data: hex.encode(body.slice(pos, pos + length)) });
    pos += length;
  }
  return { hrp: prefix, receivers };
}

reply.jumbled = (request.jumble ?? []).map((m) => hex.encode(f4jumble(hex.decode(m))));
reply.unified = (request.unified ?? []).map((u) => encodeUnified(u.hrp, u.receivers));
reply.transparent = (request.transparent ?? []).map((t) =>
  base58check.encode(new Uint8Array([...(t.testnet ? [0x1d, 0x25] : [0x1c, 0xb8]), ...hex.decode(t.hash)])));
reply.decoded = (request.decode ?? []).map(decodeUnified);
process.stdout.write(JSON.stringify(reply));
