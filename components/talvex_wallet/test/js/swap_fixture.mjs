// Writes the Jupiter fixtures of the swap tests with @solana/web3.js: the
// fee account a swap body names (the referral program's address of
// "referral_ata", the referral account and the output mint) and a signed
// swap transaction as the proxy hands it out.
// Run: node swap_fixture.mjs > ../data/swap/jupiter.json
import { Keypair, PublicKey, SystemProgram, TransactionMessage, VersionedTransaction } from '@solana/web3.js';

const REFERRAL_PROGRAM = new PublicKey('REFER4ZgmyYx9c6He5XfaTMiGfdLwRnkV4RPp9t9iF3');
const REFERRAL_ACCOUNT = new PublicKey('8SWHBjPbKRxWDPfkp6QDRwHxt7pyhGBSA6yZgXXsSPw5');
const OUTPUT_MINT = new PublicKey('EPjFWdd5AufqSSqeM2qN1xzybapC8G4wEGGkZwyTDt1v');

const feeAccount = PublicKey.findProgramAddressSync(
    [Buffer.from('referral_ata'), REFERRAL_ACCOUNT.toBuffer(), OUTPUT_MINT.toBuffer()],
    REFERRAL_PROGRAM)[0];
const payer = Keypair.fromSeed(Uint8Array.from(Buffer.alloc(32, 9)));
const message = new TransactionMessage({
  payerKey: payer.publicKey,
  recentBlockhash: 'EkSnNWid2cvwEVnVx9aBqawnmiCNiDgp3gUdkDPTKN1N',
  instructions: [SystemProgram.transfer({ fromPubkey: payer.publicKey,
                                          toPubkey: OUTPUT_MINT, lamports: 1000 })],
}).compileToV0Message();
const transaction = new VersionedTransaction(message);
transaction.sign([payer]);
process.stdout.write(JSON.stringify({
  output_mint: OUTPUT_MINT.toBase58(),
  fee_account: feeAccount.toBase58(),
  payer: payer.publicKey.toBase58(),
  swap: { swapTransaction: Buffer.from(transaction.serialize()).toString('base64'),
          lastValidBlockHeight: 279632475 },
}, null, 1) + '\n');
