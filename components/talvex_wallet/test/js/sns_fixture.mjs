// Writes the Solana accounts of the SNS resolution tests: name accounts,
// records, tokenized-name mints and token accounts, derived and encoded by
// @solana/web3.js and signed by @noble/curves, with the answer each name
// must give. Run: node sns_fixture.mjs > ../data/sns_accounts.json
import { createHash } from 'node:crypto';
import { PublicKey } from '@solana/web3.js';
import { ed25519 } from '@noble/curves/ed25519';

const NAME_PROGRAM = new PublicKey('namesLPneVptA9Z5rqUDD9tMTWEJwofgaYwp8cawRkX');
const SOL_ROOT = new PublicKey('58PwtjSDuFHuUkYjH9BYnnQKHfwo9reZhC2zMJv9JPkx');
const TOKENIZER = new PublicKey('nftD3vbNkNqfj2Sd3HZwbpw4BxxKWr4AjGb9X38JeZk');
const RECORD_V2_CLASS = new PublicKey('2pMnqHvei2N5oDcVGCRdZx48gqti199wr5CsyTTafsbo');
const TOKEN_PROGRAM = 'TokenkegQfeZyiNwAJbNbGKPFXCWuBvf9Ss623VQ5DA';
const ZERO = Buffer.alloc(32);

const hashed = (prefix, name) =>
  createHash('sha256').update(Buffer.concat([Buffer.from('SPL Name Service'), prefix,
                                             Buffer.from(name)])).digest();
const nameKey = (hash, cls, parent) =>
  PublicKey.findProgramAddressSync([hash, cls, parent], NAME_PROGRAM)[0];
function domainKey(name) {
  if (name === 'sol') return SOL_ROOT;
  const dot = name.indexOf('.');
  const dots = name.split('.').length - 1;
  const prefix = dots === 2 ? Buffer.from([0]) : Buffer.alloc(0);
  return nameKey(hashed(prefix, name.slice(0, dot)), ZERO,
                 domainKey(name.slice(dot + 1)).toBuffer());
}
const recordKey = (domain, record, v2) =>
  nameKey(hashed(Buffer.from([v2 ? 2 : 1]), record), v2 ? RECORD_V2_CLASS.toBuffer() : ZERO,
          domainKey(domain).toBuffer());
const mintKey = (domain) =>
  PublicKey.findProgramAddressSync([Buffer.from('tokenized_name'), domainKey(domain).toBuffer()],
                                   TOKENIZER)[0];

const secret = (n) => Buffer.alloc(32, n);
const pub = (n) => Buffer.from(ed25519.getPublicKey(secret(n)));
const b58 = (bytes) => new PublicKey(bytes).toBase58();

const accounts = {};
const put = (key, owner, data) => {
  accounts[key.toBase58()] = { owner, data: Buffer.from(data).toString('base64') };
};
const registry = (parent, owner, cls, data) =>
  Buffer.concat([parent, owner, cls, Buffer.from(data)]);
const putDomain = (domain, owner) =>
  put(domainKey(domain), NAME_PROGRAM.toBase58(),
      registry(domainKey(domain.slice(domain.indexOf('.') + 1)).toBuffer(), owner, ZERO, []));
const putRecord = (domain, record, v2, data) =>
  put(recordKey(domain, record, v2), NAME_PROGRAM.toBase58(),
      registry(domainKey(domain).toBuffer(), ZERO, v2 ? RECORD_V2_CLASS.toBuffer() : ZERO, data));
// Version-2 record data with Solana staleness and right-of-association ids.
function recordV2(content, staleness, roa) {
  const head = Buffer.alloc(8);
  head.writeUInt16LE(staleness ? 1 : 0, 0);
  head.writeUInt16LE(roa ? 1 : 0, 2);
  head.writeUInt32LE(content.length, 4);
  return Buffer.concat([head, staleness ?? Buffer.alloc(0), roa ?? Buffer.alloc(0),
                        Buffer.from(content)]);
}
// A "SOL" version-1 record: the address and the owner's signature over the
// lower-case hex of address and record key.
function solRecordV1(domain, address, ownerSecret, upper) {
  let text = Buffer.concat([address, recordKey(domain, 'SOL', false).toBuffer()]).toString('hex');
  if (upper) text = text.toUpperCase();
  return Buffer.concat([address, Buffer.from(ed25519.sign(Buffer.from(text), ownerSecret))]);
}

const expect = { address: {}, url: {}, address_without_holder: {} };
const programAccounts = {};

// alice.sol: a signed SOL v1 record.
putDomain('alice.sol', pub(1));
putRecord('alice.sol', 'SOL', false, solRecordV1('alice.sol', pub(11), secret(1), false));
expect.address['alice.sol'] = b58(pub(11));

// bob.sol: tokenized; its single holder wins over its SOL record.
putDomain('bob.sol', pub(2));
putRecord('bob.sol', 'SOL', false, solRecordV1('bob.sol', pub(12), secret(2), false));
const mint = Buffer.alloc(82);
mint.writeBigUInt64LE(1n, 36);
put(mintKey('bob.sol'), TOKEN_PROGRAM, mint);
const tokenAccount = Buffer.alloc(165);
mintKey('bob.sol').toBuffer().copy(tokenAccount, 0);
pub(22).copy(tokenAccount, 32);
tokenAccount.writeBigUInt64LE(1n, 64);
programAccounts[mintKey('bob.sol').toBase58()] = [
  { pubkey: b58(pub(23)), account: { owner: TOKEN_PROGRAM,
                                     data: tokenAccount.toString('base64') } }];
expect.address['bob.sol'] = b58(pub(22));
expect.address_without_holder['bob.sol'] = b58(pub(12));

// carol.sol: no SOL record, so its owner; a stale url v2 record, then a
// url v1 record padded with zero bytes.
putDomain('carol.sol', pub(3));
putRecord('carol.sol', 'url', true, recordV2('https://stale.example/', pub(99)));
putRecord('carol.sol', 'url', false,
          Buffer.concat([Buffer.from('https://carol.example/'), Buffer.alloc(10)]));
expect.address['carol.sol'] = b58(pub(3));
expect.url['carol.sol'] = 'https://carol.example/';

// dave.sol: a SOL v1 record signed over upper-case hex does not count; a
// current url v2 record.
putDomain('dave.sol', pub(4));
putRecord('dave.sol', 'SOL', false, solRecordV1('dave.sol', pub(14), secret(4), true));
putRecord('dave.sol', 'url', true, recordV2('https://dave.example/', pub(4)));
expect.address['dave.sol'] = b58(pub(4));
expect.url['dave.sol'] = 'https://dave.example/';

// frank.sol: a SOL v2 record bound to its owner and to itself.
putDomain('frank.sol', pub(6));
putRecord('frank.sol', 'SOL', true, recordV2(pub(16), pub(6), pub(16)));
expect.address['frank.sol'] = b58(pub(16));

// grace.sol: a SOL v2 record a previous owner left (stale), so its owner;
// heidi.sol: a current SOL v2 record whose right of association names
// another key than its content, so its owner too.
putDomain('grace.sol', pub(8));
putRecord('grace.sol', 'SOL', true, recordV2(pub(18), pub(98), pub(18)));
expect.address['grace.sol'] = b58(pub(8));
putDomain('heidi.sol', pub(9));
putRecord('heidi.sol', 'SOL', true, recordV2(pub(19), pub(9), pub(29)));
expect.address['heidi.sol'] = b58(pub(9));

// shop.alice.sol: a sub-domain with an IPFS v2 record.
putDomain('shop.alice.sol', pub(7));
putRecord('shop.alice.sol', 'IPFS', true,
          recordV2('ipfs://bafybeigdyrzt5sfp7udm7hu76uh7y26nf3efuylqabf3oclgtqy55fbzdi', pub(7)));
expect.address['shop.alice.sol'] = b58(pub(7));
expect.url['shop.alice.sol'] = 'ipfs://bafybeigdyrzt5sfp7udm7hu76uh7y26nf3efuylqabf3oclgtqy55fbzdi';

console.log(JSON.stringify({ accounts, program_accounts: programAccounts, expect }, null, 1));
