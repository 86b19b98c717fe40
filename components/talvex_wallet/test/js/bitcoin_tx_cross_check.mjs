// Builds and signs a native segwit (P2WPKH) transaction with outside
// implementations, for the wallet's Bitcoin cross-check: bitcoinjs-lib for
// the transaction, its BIP-143 digests and its wire form, @scure/bip32 for
// the BIP-84 keys of a recovery phrase, @noble/curves for RFC 6979 ECDSA
// with low-R grinding.
// Reads one JSON request (file path in argv[2]):
//   {mnemonic, testnet, account, locktime,
//    inputs: [{txid (display hex), vout, value, change, index}],
//    outputs: [{address, amount}]}
// and prints {hex, digests: [hex per input], addresses: [hex per input]}.
import { readFileSync } from 'node:fs';
import { HDKey } from '@scure/bip32';
import { mnemonicToSeedSync } from '@scure/bip39';
import { secp256k1 } from '@noble/curves/secp256k1';
import * as bitcoin from 'bitcoinjs-lib';
import * as ecc from 'tiny-secp256k1';

bitcoin.initEccLib(ecc);

const request = JSON.parse(readFileSync(process.argv[2], 'utf8'));
const network = request.testnet ? bitcoin.networks.testnet : bitcoin.networks.bitcoin;
const root = HDKey.fromMasterSeed(mnemonicToSeedSync(request.mnemonic));
const coin = request.testnet ? 1 : 0;
const accountKey = root.derive(`m/84'/${coin}'/${request.account}'`);

const tx = new bitcoin.Transaction();
tx.version = 2;
tx.locktime = request.locktime;
const keys = request.inputs.map((input) => accountKey.deriveChild(input.change).deriveChild(input.index));
for (const input of request.inputs) {
  tx.addInput(Buffer.from(input.txid, 'hex').reverse(), input.vout, 0xfffffffd);
}
for (const output of request.outputs) {
  tx.addOutput(bitcoin.address.toOutputScript(output.address, network), output.amount);
}
const digests = [];
const addresses = [];
request.inputs.forEach((input, i) => {
  const pubkey = Buffer.from(keys[i].publicKey);
  const payment = bitcoin.payments.p2wpkh({ pubkey, network });
  addresses.push(payment.address);
  const scriptCode = bitcoin.payments.p2pkh({ hash: payment.hash }).output;
  const digest = tx.hashForWitnessV0(i, scriptCode, input.value, bitcoin.Transaction.SIGHASH_ALL);
  digests.push(Buffer.from(digest).toString('hex'));
  // Low-R grinding as wallets that produce 70-byte signatures do: extra
  // entropy of a little-endian counter until r's top bit is clear.
  let signature = secp256k1.sign(digest, keys[i].privateKey, { lowS: true });
  for (let counter = 1; signature.toCompactRawBytes()[0] >= 0x80; ++counter) {
    const extraEntropy = new Uint8Array(32);
    new DataView(extraEntropy.buffer).setUint32(0, counter, true);
    signature = secp256k1.sign(digest, keys[i].privateKey, { lowS: true, extraEntropy });
  }
  const der = Buffer.concat([Buffer.from(signature.toDERRawBytes()), Buffer.from([1])]);
  tx.setWitness(i, [der, pubkey]);
});
process.stdout.write(JSON.stringify({ hex: tx.toHex(), digests, addresses }));
