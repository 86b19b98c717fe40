// Outside implementations for the keyring service's key uses: for one
// recovery phrase, the compressed public key at each asked-for path, whether
// a DER signature of a digest verifies under it (@noble/curves, low S), the
// Zcash transparent address of that key, and the x25519 encryption key of
// the first Ethereum account. Reads one JSON request (file path in argv[2])
// {mnemonic, keys: [{path, digest, der, zcash_prefix}]} (hex texts) and
// prints one JSON reply.
import { readFileSync } from 'node:fs';
import { HDKey } from '@scure/bip32';
import { mnemonicToSeedSync } from '@scure/bip39';
import { secp256k1 } from '@noble/curves/secp256k1';
import { x25519 } from '@noble/curves/ed25519';
import { sha256 } from '@noble/hashes/sha2.js';
import { ripemd160 } from '@noble/hashes/legacy.js';
import { createBase58check, hex, base64 } from '@scure/base';

const request = JSON.parse(readFileSync(process.argv[2], 'utf8'));
const root = HDKey.fromMasterSeed(mnemonicToSeedSync(request.mnemonic));
const base58check = createBase58check(sha256);

const keys = request.keys.map(({ path, digest, der, zcash_prefix }) => {
  const key = root.derive(path);
  let verifies = false;
  try {
    const signature = secp256k1.Signature.fromDER(der);
    verifies = secp256k1.verify(signature, hex.decode(digest), key.publicKey);
  } catch (e) {
    verifies = false;
  }
  const prefix = hex.decode(zcash_prefix);
  const payload = new Uint8Array(prefix.length + 20);
  payload.set(prefix);
  payload.set(ripemd160(sha256(key.publicKey)), prefix.length);
  return {
    pubkey: hex.encode(key.publicKey),
    verifies,
    zcash_address: base58check.encode(payload),
  };
});

const ethereum = root.derive("m/44'/60'/0'/0/0");
process.stdout.write(JSON.stringify({
  keys,
  eth_encryption_public_key: base64.encode(x25519.getPublicKey(ethereum.privateKey)),
}));
