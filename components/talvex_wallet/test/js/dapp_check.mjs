// Checks what the wallet's page providers produced, with outside libraries:
// a balance read from the node with ethers, a personal signature and an
// EIP-712 signature recovered with ethers, an ed25519 signature (hex, over
// a hex message, by a base58 key) verified with @noble/curves. Reads one
// JSON request (file path in argv[2]) and prints one JSON reply.
import { readFileSync } from 'node:fs';
import { ethers } from 'ethers';
import { ed25519 } from '@noble/curves/ed25519';
import { base58 } from '@scure/base';

const request = JSON.parse(readFileSync(process.argv[2], 'utf8'));
const reply = {};
if (request.action === 'balance') {
  const provider = new ethers.JsonRpcProvider(request.rpc, undefined, {staticNetwork: true});
  reply.balance = (await provider.getBalance(request.address)).toString();
} else if (request.action === 'verifyMessage') {
  reply.signer = ethers.verifyMessage(request.message, request.signature);
} else if (request.action === 'verifyTypedData') {
  reply.signer = ethers.verifyTypedData(request.domain, request.types, request.value,
                                        request.signature);
} else if (request.action === 'verifyEd25519') {
  reply.valid = ed25519.verify(Buffer.from(request.signature, 'hex'),
                               Buffer.from(request.message, 'hex'),
                               base58.decode(request.publicKey));
}
process.stdout.write(JSON.stringify(reply));
