// Writes the Solana metadata accounts of the NFT metadata tests: the
// metadata account of each mint derived by @solana/web3.js under the token
// metadata program, and account data in that program's layout (key,
// update authority, mint, then length-prefixed name, symbol and URI, and
// what follows). Run: node nft_metadata_fixture.mjs > ../data/sol_nft_metadata.json
import { PublicKey, Keypair } from '@solana/web3.js';

const METADATA_PROGRAM = new PublicKey('metaqbxxUerdq28cj1RbAWkYQm3ybzjb6a8bt518x1s');

const text = (s) => {
  const bytes = Buffer.from(s, 'utf8');
  const length = Buffer.alloc(4);
  length.writeUInt32LE(bytes.length);
  return Buffer.concat([length, bytes]);
};

function metadataAccount(mint) {
  return PublicKey.findProgramAddressSync(
      [Buffer.from('metadata'), METADATA_PROGRAM.toBuffer(), mint.toBuffer()], METADATA_PROGRAM)[0];
}

function layout(mint, name, symbol, uri, tail) {
  return Buffer.concat([Buffer.from([4]), Buffer.alloc(32, 7), mint.toBuffer(), text(name),
                        text(symbol), text(uri), tail]).toString('base64');
}

const cases = {};
const add = (label, seed, build) => {
  const mint = Keypair.fromSeed(Uint8Array.from(Buffer.alloc(32, seed))).publicKey;
  cases[label] = { mint: mint.toBase58(), metadata_account: metadataAccount(mint).toBase58(),
                   data: build(mint) };
};
// The document is read through the profile's NFT gateway.
add('ipfs', 1, (m) => layout(m, 'Talvex NFT', 'TNFT',
                             'ipfs://bafybeigdyrzt5sfp7udm7hu76uh7y26nf3efuylqabf3oclgtqy55fbzdi/sol.json',
                             Buffer.from([1, 0, 0])));
add('data', 2, (m) => layout(m, 'Inline', 'INL',
                             'data:application/json;base64,' +
                                 Buffer.from('{"name": "Inline",  "a": 1}').toString('base64'),
                             Buffer.alloc(8)));
add('uri_at_end', 3, (m) => layout(m, 'End', 'END', 'https://nft.test/end.json', Buffer.alloc(0)));
add('short', 4, (m) => Buffer.concat([Buffer.from([4]), Buffer.alloc(32), m.toBuffer(),
                                      Buffer.from([5, 0, 0])]).toString('base64'));
add('huge_length', 5, (m) => Buffer.concat([Buffer.from([4]), Buffer.alloc(32), m.toBuffer(),
                                            Buffer.from([0xff, 0xff, 0xff, 0xff]),
                                            Buffer.alloc(16)]).toString('base64'));
add('missing', 6, () => null);
process.stdout.write(JSON.stringify(cases, null, 1) + '\n');
