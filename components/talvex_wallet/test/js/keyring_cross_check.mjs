// Runs outside implementations for the keyring service's address checks:
// the first account of each coin for one recovery phrase. Reads one JSON
// request (file path in argv[2]) {mnemonic} and prints one JSON reply.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { HDNodeWallet, Mnemonic } from 'ethers';
import { Keypair } from '@solana/web3.js';
import { HDKey } from '@scure/bip32';
import { hmac } from '@noble/hashes/hmac.js';
import { sha512 } from '@noble/hashes/sha2.js';
import * as bitcoin from 'bitcoinjs-lib';

const require = createRequire(import.meta.url);
const filecoin = require('@zondax/filecoin-signing-tools');

const { mnemonic } = JSON.parse(readFileSync(process.argv[2], 'utf8'));
const seed = Mnemonic.fromPhrase(mnemonic).computeSeed();
const seedBytes = Buffer.from(seed.slice(2), 'hex');

// SLIP-10 for ed25519: every step hardened.
function slip10(path) {
  let digest = hmac(sha512, new TextEncoder().encode('ed25519 seed'), seedBytes);
  for (const step of path) {
    const data = Buffer.alloc(37);
    Buffer.from(digest.slice(0, 32)).copy(data, 1);
    data.writeUInt32BE((step | 0x80000000) >>> 0, 33);
    digest = hmac(sha512, digest.slice(32), data);
  }
  return digest.slice(0, 32);
}

const root = HDKey.fromMasterSeed(seedBytes);
const segwit = (path, network) =>
  bitcoin.payments.p2wpkh({ pubkey: Buffer.from(root.derive(path).publicKey), network }).address;

const reply = {
  ethereum: HDNodeWallet.fromPhrase(mnemonic, undefined, "m/44'/60'/0'/0/0").address,
  solana: Keypair.fromSeed(slip10([44, 501, 0, 0])).publicKey.toBase58(),
  bitcoin: segwit("m/84'/0'/0'/0/0", bitcoin.networks.bitcoin),
  bitcoin_testnet: segwit("m/84'/1'/0'/0/0", bitcoin.networks.testnet),
  filecoin: filecoin.keyDerive(mnemonic, "m/44'/461'/0'/0/0", '').address,
  filecoin_testnet: filecoin.keyDerive(mnemonic, "m/44'/1'/0'/0/0", '').address,
};
process.stdout.write(JSON.stringify(reply));
