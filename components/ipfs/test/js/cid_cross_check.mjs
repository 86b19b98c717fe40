// Makes content identifiers of every text form the browser reads, and
// damaged copies of them, and says of each whether multiformats parses it
// as a CID ("valid"), and what the browser's rules make of it ("expected"):
// they ignore bytes after the digest, which multiformats refuses, and want
// a padded base's "=" exactly, where multiformats lets one be missing.
// Prints one JSON array of {text, valid, expected}.
import { CID } from 'multiformats/cid';
import { sha256 } from 'multiformats/hashes/sha2';
import { identity } from 'multiformats/hashes/identity';
import { bases } from 'multiformats/basics';

const decoder = Object.values(bases).map((base) => base.decoder).reduce((a, b) => a.or(b));

function verdict(text) {
  try {
    CID.parse(text, text.startsWith('Qm') && text.length === 46 ? undefined : decoder);
    return true;
  } catch {
    return false;
  }
}

const padded = { c: 8, C: 8, t: 8, T: 8, M: 4, U: 4 };

function expected(text) {
  if (padded[text[0]] && (text.length - 1) % padded[text[0]] !== 0) return false;
  try {
    const bytes = text.startsWith('Qm') && text.length === 46
        ? bases.base58btc.baseDecode(text)
        : decoder.decode(text);
    CID.decodeFirst(bytes);  // What follows the digest is not looked at.
    return true;
  } catch {
    return false;
  }
}

// The bases both sides name the same way, by their multibase prefix.
const names = ['base16', 'base32', 'base32upper', 'base32pad', 'base32hex', 'base32hexpad',
               'base36', 'base58btc', 'base58flickr', 'base64', 'base64pad', 'base64url',
               'base64urlpad', 'base10', 'base8', 'base2'];
const cases = [];
let seed = 1;
for (let i = 0; i < 12; ++i) {
  const bytes = new Uint8Array(20 + i);
  for (let j = 0; j < bytes.length; ++j) bytes[j] = (seed = (Math.imul(seed, 1103515245) + 12345) >>> 0) >>> 24;
  const digest = i % 3 === 2 ? identity.digest(bytes) : await sha256.digest(bytes);
  const v1 = CID.create(1, i % 2 ? 0x55 : 0x70, digest);
  for (const name of names) {
    const base = bases[name];
    if (!base) continue;
    const text = v1.toString(base.encoder);
    cases.push(text);
    // Damaged: a character dropped, and the last character replaced.
    cases.push(text.slice(0, -1));
    cases.push(text.slice(0, 6) + text.slice(8));
  }
  if (digest.code === sha256.code) {
    const v0 = CID.createV0(digest).toString();
    cases.push(v0, v0.slice(0, -1) + '0', v0.replace(/^Qm/, 'Qn'));
  }
}
process.stdout.write(JSON.stringify(cases.map((text) => ({ text, valid: verdict(text), expected: expected(text) }))));
