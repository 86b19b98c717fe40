// Makes ENS content hashes (a multicodec namespace, then a content id) of
// content ids of several versions, codecs and hashes, and damaged copies,
// and says of each what an outside reader makes of it: the multiformats
// library decodes the id after the ipfs-ns (0xe3) or ipns-ns (0xe5)
// namespace and prints it as a version-1 id in base32; any other
// namespace, or bytes that are not exactly one id, give null.
// Prints one JSON array of {hex, url}. Given a file (argv[2]) holding
// {hashes: [hex]}, reads those instead.
import { readFileSync } from 'node:fs';
import { CID, varint } from 'multiformats';
import { sha256, sha512 } from 'multiformats/hashes/sha2';
import { identity } from 'multiformats/hashes/identity';

const hex = (bytes) => Buffer.from(bytes).toString('hex');
const concat = (...parts) => Uint8Array.from(parts.flatMap((p) => [...p]));
const prefix = (code) => varint.encodeTo(code, new Uint8Array(varint.encodingLength(code)));

function read(bytes) {
  try {
    const [namespace, length] = varint.decode(bytes);
    if (namespace !== 0xe3 && namespace !== 0xe5) return null;
    const cid = CID.decode(bytes.subarray(length));
    return (namespace === 0xe3 ? 'ipfs://' : 'ipns://') + cid.toV1().toString();
  } catch {
    return null;
  }
}

if (process.argv[2]) {
  const { hashes } = JSON.parse(readFileSync(process.argv[2], 'utf8'));
  process.stdout.write(JSON.stringify(hashes.map((text) => {
    const digits = text.replace(/^0x/, '');
    return { hex: digits, url: read(Uint8Array.from(Buffer.from(digits, 'hex'))) };
  })));
  process.exit(0);
}
const ids = [];
for (const text of ['hello', 'Talvex', '']) {
  const data = new TextEncoder().encode(text);
  for (const hasher of [sha256, sha512, identity]) {
    const digest = await hasher.digest(data);
    for (const codec of [0x55, 0x70, 0x71, 0x72, 0x0129]) ids.push(CID.createV1(codec, digest).bytes);
    if (hasher === sha256) ids.push(CID.createV0(digest).bytes);
  }
}
const hashes = [];
for (const id of ids) {
  for (const namespace of [0xe3, 0xe5]) {
    const whole = concat(prefix(namespace), id);
    hashes.push(whole, whole.subarray(0, whole.length - 1), concat(whole, [0]));
  }
  // Swarm, Onion and an unassigned code are not IPFS content.
  for (const namespace of [0xe4, 0x01bc, 0x70]) hashes.push(concat(prefix(namespace), id));
}
hashes.push(new Uint8Array([]), new Uint8Array([0xe3]), new Uint8Array([0xe3, 0x01]),
            new Uint8Array([0xe3, 0x81]), new Uint8Array([0xe3, 0x01, 0x01]));
process.stdout.write(JSON.stringify(hashes.map((bytes) => ({ hex: hex(bytes), url: read(bytes) }))));
