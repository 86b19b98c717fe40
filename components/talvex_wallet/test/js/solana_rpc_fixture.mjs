// Writes test/data/solana_rpc_fixture.json, the canned chain state the
// wallet's loopback Solana node answers from: the first Solana account of
// the test phrase, two recipients and two mints with their associated token
// accounts derived by @solana/web3.js, the accounts that exist on the
// chain, and blockhashes. Run once by hand: node solana_rpc_fixture.mjs
import { writeFileSync } from 'node:fs';
import { Mnemonic } from 'ethers';
import { Keypair, PublicKey } from '@solana/web3.js';
import { hmac } from '@noble/hashes/hmac.js';
import { sha512 } from '@noble/hashes/sha2.js';
import { sha256 } from '@noble/hashes/sha2.js';

const mnemonic = 'test test test test test test test test test test test junk';
const seedBytes = Buffer.from(Mnemonic.fromPhrase(mnemonic).computeSeed().slice(2), 'hex');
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
// Keys that are the same on every run.
const keyOf = (label) => new PublicKey(sha256(new TextEncoder().encode(label)));

const TOKEN = new PublicKey('TokenkegQfeZyiNwAJbNbGKPFXCWuBvf9Ss623VQ5DA');
const TOKEN_2022 = new PublicKey('TokenzQdBNbLqP5VEhdkAS6EPFLC1PHnBqCXEpPxuEb');
const ATA = new PublicKey('ATokenGPvbdGVxr1b2hvZbsiqW5xWH25efTNsLJA8knL');
const ata = (wallet, mint, program) => PublicKey.findProgramAddressSync(
  [wallet.toBuffer(), program.toBuffer(), mint.toBuffer()], ATA)[0].toBase58();

const payer = Keypair.fromSeed(slip10([44, 501, 0, 0])).publicKey;
const holder = keyOf('recipient holding the token');
const newcomer = keyOf('recipient without a token account');
const mint = keyOf('classic token mint');
const mint2022 = keyOf('token-2022 mint');
const account = (owner, data = '') => ({
  data: [data, 'base64'], executable: false, lamports: 2039280, owner: owner.toBase58(),
  rentEpoch: 18446744073709551615n.toString(), space: 165,
});

const fixture = {
  payer: payer.toBase58(),
  holder: holder.toBase58(),
  newcomer: newcomer.toBase58(),
  mint: mint.toBase58(),
  mint2022: mint2022.toBase58(),
  associated: {
    payer_mint: ata(payer, mint, TOKEN),
    holder_mint: ata(holder, mint, TOKEN),
    newcomer_mint: ata(newcomer, mint, TOKEN),
    payer_mint2022: ata(payer, mint2022, TOKEN_2022),
    holder_mint2022: ata(holder, mint2022, TOKEN_2022),
  },
  blockhashes: [1, 2, 3].map((i) => ({
    blockhash: keyOf(`blockhash ${i}`).toBase58(), lastValidBlockHeight: 1000 + i * 10,
  })),
  blockHeight: 990,
  feeForMessage: 5000,
  // What getAccountInfo finds; every other address has no account.
  accounts: {
    [ata(holder, mint, TOKEN)]: account(TOKEN),
    [ata(holder, mint2022, TOKEN_2022)]: account(TOKEN_2022),
    [mint.toBase58()]: account(TOKEN),
    [mint2022.toBase58()]: account(TOKEN_2022),
  },
};
writeFileSync(new URL('../data/solana_rpc_fixture.json', import.meta.url),
              JSON.stringify(fixture, null, 2) + '\n');
