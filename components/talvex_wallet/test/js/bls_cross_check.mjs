// Runs outside implementations for the BLS12-381 and Filecoin signing checks
// of the wallet's tests. Reads one JSON request (file path in argv[2]) and
// prints one JSON reply. BLS private keys arrive little-endian, as the
// wallet stores them; the BLS library wants them big-endian.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { bls12_381 } from '@noble/curves/bls12-381';

const require = createRequire(import.meta.url);
const filecoin = require('@zondax/filecoin-signing-tools');

const request = JSON.parse(readFileSync(process.argv[2], 'utf8'));
const reply = {};
const fromHex = (h) => Uint8Array.from(Buffer.from(h, 'hex'));
const toHex = (bytes) => Buffer.from(bytes).toString('hex');
const compressed = (point) =>
  toHex(point.toBytes ? point.toBytes(true) : point.toRawBytes(true));
const bigEndian = (le) => fromHex(le).reverse();
const sigs = bls12_381.longSignatures;

// [secret (hex, little-endian)] -> [compressed G1 public key, or null].
if (request.public_keys) {
  reply.public_keys = request.public_keys.map((secret) => {
    try {
      return compressed(sigs.getPublicKey(bigEndian(secret)));
    } catch (e) {
      return null;
    }
  });
}

// [{message, dst}] -> [compressed G2 point of hash_to_curve].
if (request.hash_to_g2) {
  reply.hash_to_g2 = request.hash_to_g2.map(({ message, dst }) =>
    compressed(sigs.hash(fromHex(message), dst)));
}

// [{signature, message, public_key}] -> [bool], with the NUL tag.
if (request.verify) {
  const dst = 'BLS_SIG_BLS12381G2_XMD:SHA-256_SSWU_RO_NUL_';
  reply.verify = request.verify.map(({ signature, message, public_key }) => {
    try {
      return sigs.verify(fromHex(signature), sigs.hash(fromHex(message), dst),
        fromHex(public_key));
    } catch (e) {
      return false;
    }
  });
}

// [{private_key (base64), bls, testnet}] -> [address].
if (request.fil_addresses) {
  reply.fil_addresses = request.fil_addresses.map(({ private_key, bls, testnet }) =>
    (bls ? filecoin.keyRecoverBLS(private_key, testnet)
         : filecoin.keyRecover(private_key, testnet)).address);
}

// [{message (object), private_key (base64)}] -> [{data, type, serialized}]:
// the signature of the signed message, its scheme and the CBOR bytes signed
// (hexadecimal).
if (request.fil_sign) {
  reply.fil_sign = request.fil_sign.map(({ message, private_key }) => {
    try {
      const signed = filecoin.transactionSign(message, private_key);
      return { data: signed.Signature.Data, type: signed.Signature.Type,
               serialized: filecoin.transactionSerialize(message) };
    } catch (e) {
      return { error: String(e) };
    }
  });
}

process.stdout.write(JSON.stringify(reply));
