// Runs outside implementations for the Solana, Bitcoin and key-file checks
// of the wallet's tests. Reads one JSON request (file path in argv[2]) and
// prints one JSON reply.
import { readFileSync } from 'node:fs';
import { PublicKey } from '@solana/web3.js';
import { ed25519 } from '@noble/curves/ed25519';
import { secp256k1 } from '@noble/curves/secp256k1';
import * as bitcoin from 'bitcoinjs-lib';
import { encryptKeystoreJsonSync } from 'ethers';

const request = JSON.parse(readFileSync(process.argv[2], 'utf8'));
const reply = {};
const fromHex = (h) => Buffer.from(h, 'hex');

// [{seeds: [hex...], program: base58}] -> [{address, bump}] or null.
if (request.pdas) {
  reply.pdas = request.pdas.map(({ seeds, program }) => {
    try {
      const [key, bump] = PublicKey.findProgramAddressSync(
        seeds.map(fromHex), new PublicKey(program));
      return { address: key.toBase58(), bump };
    } catch (e) {
      return null;
    }
  });
}

// [hex] -> [bool]: whether each 32-byte encoding is on the curve.
if (request.on_curve) {
  reply.on_curve = request.on_curve.map((h) => PublicKey.isOnCurve(fromHex(h)));
}

// [{secret, message}] -> [{public_key, signature}]
if (request.ed25519) {
  reply.ed25519 = request.ed25519.map(({ secret, message }) => ({
    public_key: Buffer.from(ed25519.getPublicKey(fromHex(secret))).toString('hex'),
    signature: Buffer.from(ed25519.sign(fromHex(message), fromHex(secret))).toString('hex'),
  }));
}

// [{public_key, testnet}] -> [address]: P2WPKH of a compressed key.
if (request.p2wpkh) {
  reply.p2wpkh = request.p2wpkh.map(({ public_key, testnet }) =>
    bitcoin.payments.p2wpkh({
      pubkey: fromHex(public_key),
      network: testnet ? bitcoin.networks.testnet : bitcoin.networks.bitcoin,
    }).address);
}

// [{public_key, digest, der}] -> [bool]: strict (low-S) DER verification.
if (request.der_verify) {
  reply.der_verify = request.der_verify.map(({ public_key, digest, der }) =>
    secp256k1.verify(fromHex(der), fromHex(digest), fromHex(public_key),
      { format: 'der', lowS: true, prehash: false }));
}

// [{private_key, password}] -> [key file text] written with scrypt N 1024.
if (request.keystores) {
  reply.keystores = request.keystores.map(({ private_key, password }) =>
    encryptKeystoreJsonSync(
      { address: '0x' + '00'.repeat(20), privateKey: '0x' + private_key },
      password, { scrypt: { N: 1024 } }));
}

process.stdout.write(JSON.stringify(reply));
