// Builds, serializes and signs Solana messages with @solana/web3.js for the
// wallet's byte-identity tests. Reads one JSON request (file path in
// argv[2]) {mnemonic, cases: [...]} and prints one JSON reply: per case the
// message and the transaction signed by the phrase's first Solana account,
// both as hexadecimal.
//   legacy case: {kind: "legacy", blockhash, instructions}
//   v0 case:     {kind: "v0", blockhash, instructions, tables: [{key, addresses}]}
// An instruction is {programId, keys: [{pubkey, isSigner, isWritable}], data (hex)}.
// With {verify: [base64 signed transactions]} instead, it reads each and
// checks its signatures: [{signers, blockhash, instructions, signed: [bool]}].
// With {unsigned: {payer, blockhash, to, lamports, units}} it builds the
// version-0 transaction a swap aggregator hands a wallet to sign: a compute
// budget and a transfer from `payer`, who pays the fee; its signature left
// empty.
// Prints {transaction (base64)}.
import { readFileSync } from 'node:fs';
import { Mnemonic } from 'ethers';
import {
  AddressLookupTableAccount, ComputeBudgetProgram, Keypair, PublicKey, SystemProgram, TransactionInstruction,
  TransactionMessage, VersionedTransaction,
} from '@solana/web3.js';
import { ed25519 } from '@noble/curves/ed25519';
import { hmac } from '@noble/hashes/hmac.js';
import { sha512 } from '@noble/hashes/sha2.js';

const { mnemonic, cases, verify, unsigned } = JSON.parse(readFileSync(process.argv[2], 'utf8'));
if (unsigned) {
  const payer = new PublicKey(unsigned.payer);
  const budget = ComputeBudgetProgram.setComputeUnitLimit({ units: unsigned.units });
  const transfer = SystemProgram.transfer({ fromPubkey: payer, toPubkey: new PublicKey(unsigned.to),
                                            lamports: unsigned.lamports });
  const message = new TransactionMessage({
    payerKey: payer, recentBlockhash: unsigned.blockhash, instructions: [budget, transfer],
  }).compileToV0Message();
  const tx = new VersionedTransaction(message);
  process.stdout.write(JSON.stringify({
    transaction: Buffer.from(tx.serialize()).toString('base64'),
  }));
  process.exit(0);
}
if (verify) {
  process.stdout.write(JSON.stringify(verify.map((text) => {
    try {
      const tx = VersionedTransaction.deserialize(Buffer.from(text, 'base64'));
      const message = tx.message.serialize();
      const keys = tx.message.staticAccountKeys;
      return {
        signers: keys.slice(0, tx.message.header.numRequiredSignatures).map((k) => k.toBase58()),
        blockhash: tx.message.recentBlockhash,
        instructions: tx.message.compiledInstructions.map((ix) => ({
          programId: keys[ix.programIdIndex].toBase58(),
          data: Buffer.from(ix.data).toString('hex'),
        })),
        signed: tx.signatures.map((s, i) => ed25519.verify(s, message, keys[i].toBytes())),
      };
    } catch (e) {
      return { error: String(e) };
    }
  })));
  process.exit(0);
}
const seedBytes = Buffer.from(Mnemonic.fromPhrase(mnemonic).computeSeed().slice(2), 'hex');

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
const payer = Keypair.fromSeed(slip10([44, 501, 0, 0]));

const instruction = (ix) => new TransactionInstruction({
  programId: new PublicKey(ix.programId),
  keys: ix.keys.map((k) => ({ pubkey: new PublicKey(k.pubkey), isSigner: k.isSigner,
                               isWritable: k.isWritable })),
  data: Buffer.from(ix.data, 'hex'),
});

const results = cases.map((c) => {
  try {
    const message = new TransactionMessage({
      payerKey: payer.publicKey, recentBlockhash: c.blockhash,
      instructions: c.instructions.map(instruction),
    });
    const compiled = c.kind === 'v0'
      ? message.compileToV0Message((c.tables || []).map((t) => new AddressLookupTableAccount({
          key: new PublicKey(t.key),
          state: { deactivationSlot: BigInt('18446744073709551615'), lastExtendedSlot: 0,
                   lastExtendedSlotStartIndex: 0, authority: undefined,
                   addresses: t.addresses.map((a) => new PublicKey(a)) },
        })))
      : message.compileToLegacyMessage();
    const tx = new VersionedTransaction(compiled);
    tx.sign([payer]);
    return { payer: payer.publicKey.toBase58(),
             message: Buffer.from(compiled.serialize()).toString('hex'),
             transaction: Buffer.from(tx.serialize()).toString('hex') };
  } catch (e) {
    return { error: String(e) };
  }
});
process.stdout.write(JSON.stringify(results));
