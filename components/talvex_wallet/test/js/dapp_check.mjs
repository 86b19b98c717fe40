// Checks what the wallet's page providers produced, with outside libraries:
// a balance read from the node with ethers, a personal signature (over
// text or bytes) and an EIP-712 signature recovered with ethers, a signed
// transaction read back with ethers, an ed25519 signature (hex, over
// a hex message, by a base58 key) verified with @noble/curves. Also moves
// the node for the page's subscriptions (blocks mined, a contract's log
// emitted, with anvil's own methods) and seals a message to a wallet's
// encryption key with tweetnacl's box, the form eth_decrypt takes. Reads one
// JSON request (file path in argv[2]) and prints one JSON reply.
import { readFileSync } from 'node:fs';
import { ethers } from 'ethers';
import { ed25519 } from '@noble/curves/ed25519';
import { base58 } from '@scure/base';
import nacl from 'tweetnacl';

const request = JSON.parse(readFileSync(process.argv[2], 'utf8'));
const reply = {};
if (request.action === 'balance') {
  const provider = new ethers.JsonRpcProvider(request.rpc, undefined, {staticNetwork: true});
  reply.balance = (await provider.getBalance(request.address)).toString();
} else if (request.action === 'verifyMessage') {
  // The message as text, or as bytes given in hex.
  const message = request.messageHex ? ethers.getBytes(request.messageHex) : request.message;
  reply.signer = ethers.verifyMessage(message, request.signature);
} else if (request.action === 'parseTransaction') {
  const tx = ethers.Transaction.from(request.raw);
  reply.from = tx.from;
  reply.to = tx.to;
  reply.value = tx.value.toString();
  reply.chainId = tx.chainId.toString();
  reply.type = tx.type;
  reply.hash = tx.hash;
} else if (request.action === 'verifyTypedData') {
  reply.signer = ethers.verifyTypedData(request.domain, request.types, request.value,
                                        request.signature);
} else if (request.action === 'verifyEd25519') {
  reply.valid = ed25519.verify(Buffer.from(request.signature, 'hex'),
                               Buffer.from(request.message, 'hex'),
                               base58.decode(request.publicKey));
} else if (request.action === 'mine') {
  const provider = new ethers.JsonRpcProvider(request.rpc, undefined, {staticNetwork: true});
  await provider.send('anvil_mine', [ethers.toQuantity(request.blocks)]);
  reply.block = await provider.getBlockNumber();
} else if (request.action === 'emitLog') {
  // A contract whose every call logs one topic: PUSH32 topic, PUSH1 0,
  // PUSH1 0, LOG1, STOP. Called from one of the node's own accounts.
  const provider = new ethers.JsonRpcProvider(request.rpc, undefined, {staticNetwork: true});
  const code = '0x7f' + request.topic.slice(2) + '60006000a100';
  await provider.send('anvil_setCode', [request.contract, code]);
  const from = (await provider.send('eth_accounts', []))[9];
  const hash = await provider.send('eth_sendTransaction', [{from, to: request.contract}]);
  const receipt = await provider.waitForTransaction(hash);
  reply.block = receipt.blockNumber;
  reply.logs = receipt.logs.length;
} else if (request.action === 'encrypt') {
  const ephemeral = nacl.box.keyPair();
  const nonce = nacl.randomBytes(nacl.box.nonceLength);
  const sealed = nacl.box(new TextEncoder().encode(request.message), nonce,
                          Buffer.from(request.publicKey, 'base64'), ephemeral.secretKey);
  const payload = JSON.stringify({
    version: 'x25519-xsalsa20-poly1305',
    nonce: Buffer.from(nonce).toString('base64'),
    ephemPublicKey: Buffer.from(ephemeral.publicKey).toString('base64'),
    ciphertext: Buffer.from(sealed).toString('base64'),
  });
  reply.payload = '0x' + Buffer.from(payload, 'utf8').toString('hex');
}
process.stdout.write(JSON.stringify(reply));
