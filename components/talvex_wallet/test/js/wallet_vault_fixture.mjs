// Makes the stored vault of another wallet extension from outside building
// blocks, for the wallet's import tests: PBKDF2-HMAC-SHA256 and AES-256-GCM
// from Node's WebCrypto, or the vault writer the other wallet itself uses
// (@metamask/browser-passworder, with "writer": "browser-passworder"), and
// for vaults of the former wallet extension the password derivation from
// @noble/hashes (Argon2id, then HKDF-SHA512 with the info
// "metamask-encryptor", the output read as UTF-8 with every ill-formed
// sequence replaced). Reads one JSON request (file path in argv[2]):
//   {password, keyrings: [the vault's plaintext list], iterations,
//    writer?, drop_metadata?, legacy?: {time, mem, hash_len, salt}}
// (the writer's own rounds when "iterations" is null; "drop_metadata"
// leaves out the rounds the writer records, as its earlier versions did)
// and prints the extension's local storage area:
//   {data: {KeyringController: {vault, argonParams?, salt?}}}
import { readFileSync } from 'node:fs';
import { webcrypto } from 'node:crypto';
import { argon2id } from '@noble/hashes/argon2.js';
import { hkdf } from '@noble/hashes/hkdf.js';
import { sha512 } from '@noble/hashes/sha2.js';

const request = JSON.parse(readFileSync(process.argv[2], 'utf8'));
const utf8 = (text) => new TextEncoder().encode(text);
const b64 = (bytes) => Buffer.from(bytes).toString('base64');

let password = request.password;
const controller = {};
if (request.legacy) {
  const { time, mem, hash_len: hashLen, salt } = request.legacy;
  const stretched = argon2id(utf8(password), utf8(salt), { t: time, m: mem, p: 1, dkLen: hashLen });
  const material = hkdf(sha512, stretched, new Uint8Array(0), utf8('metamask-encryptor'), hashLen);
  password = new TextDecoder('utf-8').decode(material);
  controller.argonParams = { hashLen, mem, time, type: 2 };
  controller.salt = salt;
}

if (request.writer === 'browser-passworder') {
  const { encrypt } = await import('@metamask/browser-passworder');
  const rounds = request.iterations
    ? { algorithm: 'PBKDF2', params: { iterations: request.iterations } } : undefined;
  const vault = JSON.parse(await encrypt(password, request.keyrings, undefined, undefined, rounds));
  if (request.drop_metadata) delete vault.keyMetadata;
  controller.vault = JSON.stringify(vault);
} else {
  const salt = webcrypto.getRandomValues(new Uint8Array(32));
  const iv = webcrypto.getRandomValues(new Uint8Array(16));
  const base = await webcrypto.subtle.importKey('raw', utf8(password), 'PBKDF2', false, ['deriveKey']);
  const key = await webcrypto.subtle.deriveKey(
    { name: 'PBKDF2', salt, iterations: request.iterations, hash: 'SHA-256' },
    base, { name: 'AES-GCM', length: 256 }, false, ['encrypt']);
  const sealed = await webcrypto.subtle.encrypt(
    { name: 'AES-GCM', iv }, key, utf8(JSON.stringify(request.keyrings)));
  controller.vault = JSON.stringify({ data: b64(new Uint8Array(sealed)), iv: b64(iv), salt: b64(salt) });
}
console.log(JSON.stringify({ data: { KeyringController: controller } }));
