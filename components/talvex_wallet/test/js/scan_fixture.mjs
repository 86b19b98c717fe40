// Checks what the wallet sends to the transaction-scanning proxy with the
// outside libraries: each unsigned Solana transaction is rebuilt with
// @solana/web3.js from its parts (fee payer, transfers, blockhash) and
// serialized without signatures, and the sent one is read back; the
// ERC-20 call data of an Ethereum scan is encoded with ethers.
// Reads one JSON request (file path in argv[2]) and prints one JSON reply.
import { readFileSync } from 'node:fs';
import { PublicKey, SystemProgram, Transaction } from '@solana/web3.js';
import { ethers } from 'ethers';

const request = JSON.parse(readFileSync(process.argv[2], 'utf8'));

const solana = (request.solana || []).map((item) => {
  const expected = new Transaction({ feePayer: new PublicKey(item.fee_payer),
                                     recentBlockhash: item.blockhash });
  for (const t of item.transfers) {
    expected.add(SystemProgram.transfer({ fromPubkey: new PublicKey(t.from),
                                          toPubkey: new PublicKey(t.to), lamports: t.lamports }));
  }
  const expectedBase64 = Buffer.from(expected.serialize({ requireAllSignatures: false,
                                                          verifySignatures: false }))
      .toString('base64');
  const sent = Transaction.from(Buffer.from(item.sent, 'base64'));
  return {
    expected: expectedBase64,
    signers: sent.signatures.map((s) => s.publicKey.toBase58()),
    zero_signatures: sent.signatures.every((s) => !s.signature || s.signature.every((b) => b === 0)),
    blockhash: sent.recentBlockhash,
  };
});

const evm = (request.erc20_transfers || []).map((t) =>
  new ethers.Interface(['function transfer(address to, uint256 amount)'])
      .encodeFunctionData('transfer', [t.to, BigInt(t.amount)]));

process.stdout.write(JSON.stringify({ solana, evm }) + '\n');
