// Runs outside implementations over the wallet's outputs and prints what
// they compute, for the wallet's cross-check tests. Reads one JSON request
// (file path in argv[2]) and prints one JSON reply.
import { readFileSync } from 'node:fs';
import { ethers } from 'ethers';
import { HDKey } from '@scure/bip32';
import { mnemonicToSeedSync, validateMnemonic } from '@scure/bip39';
import { wordlist } from '@scure/bip39/wordlists/english';
import { secp256k1 } from '@noble/curves/secp256k1';
import { Common, Mainnet, Hardfork, createCustomCommon } from '@ethereumjs/common';
import {
  createLegacyTx,
  createAccessList2930Tx,
  createFeeMarket1559Tx,
} from '@ethereumjs/tx';

const request = JSON.parse(readFileSync(process.argv[2], 'utf8'));
const reply = {};
const hex = (bytes) => ethers.hexlify(bytes);
const bytes = (h) => ethers.getBytes(h);

// Typed data samples: the caller signs their digests.
const kTypedSamples = [
  {
    domain: {
      name: 'Ether Mail', version: '1', chainId: 1,
      verifyingContract: '0xCcCCccccCCCCcCCCCCCcCcCccCcCCCcCcccccccC',
    },
    types: {
      Person: [{ name: 'name', type: 'string' }, { name: 'wallet', type: 'address' }],
      Mail: [
        { name: 'from', type: 'Person' }, { name: 'to', type: 'Person' },
        { name: 'contents', type: 'string' },
      ],
    },
    value: {
      from: { name: 'Cow', wallet: '0xCD2a3d9F938E13CD947Ec05AbC7FE734Df8DD826' },
      to: { name: 'Bob', wallet: '0xbBbBBBBbbBBBbbbBbbBbbbbBBbBbbbbBbBbbBBbB' },
      contents: 'Hello, Bob!',
    },
  },
  {
    domain: { name: 'Talvex Test', version: '2', chainId: 137 },
    types: {
      Order: [
        { name: 'amount', type: 'uint256' }, { name: 'memo', type: 'bytes' },
        { name: 'flags', type: 'bool[]' },
      ],
    },
    value: { amount: 123456789n, memo: '0xdeadbeef', flags: [true, false] },
  },
];

if (request.keccak) {
  reply.keccak = request.keccak.map((h) => ethers.keccak256(bytes(h)));
}

if (request.typed_digests) {
  reply.typed_digests = kTypedSamples.map((s) =>
    ethers.TypedDataEncoder.hash(s.domain, s.types, s.value));
}

if (request.typed_data) {
  // The wallet's own samples: ethers derives the domain's type from the
  // domain's members, so the samples' "EIP712Domain" is left out here.
  reply.typed_data = request.typed_data.map(({ types, primaryType, domain, message }) => {
    const structs = { ...types };
    delete structs.EIP712Domain;
    const encoder = ethers.TypedDataEncoder.from(structs);
    return {
      primary: encoder.primaryType,
      type_hash: ethers.id(encoder.encodeType(primaryType)),
      domain_hash: ethers.TypedDataEncoder.hashDomain(domain),
      struct_hash: encoder.hashStruct(primaryType, message),
      digest: ethers.TypedDataEncoder.hash(domain, structs, message),
    };
  });
}

if (request.typed_signatures) {
  reply.typed_signers = request.typed_signatures.map(({ sample, signature }) => {
    const s = kTypedSamples[sample];
    return ethers.verifyTypedData(s.domain, s.types, s.value, signature);
  });
}

if (request.mnemonics) {
  reply.mnemonics = request.mnemonics.map(({ phrase, count }) => {
    const seed = mnemonicToSeedSync(phrase);
    const root = HDKey.fromMasterSeed(seed);
    const out = { valid: validateMnemonic(phrase, wordlist), seed: hex(seed),
                  ethers: [], scure: [] };
    for (let i = 0; i < count; i++) {
      const path = `m/44'/60'/0'/0/${i}`;
      out.ethers.push(ethers.HDNodeWallet.fromPhrase(phrase, '', path).address);
      out.scure.push(ethers.computeAddress(hex(root.derive(path).publicKey)));
    }
    return out;
  });
}

if (request.hd_paths) {
  // Extended private keys along paths below random seeds.
  reply.hd_paths = request.hd_paths.map(({ seed, paths }) => {
    const root = HDKey.fromMasterSeed(bytes(seed));
    return paths.map((path) => root.derive(path).privateExtendedKey);
  });
}

if (request.der) {
  // Our DER signatures, parsed strictly and verified with @noble/curves.
  reply.der = request.der.map(({ digest, signature, public_key }) => {
    const sig = secp256k1.Signature.fromDER(signature.slice(2));
    return secp256k1.verify(sig, digest.slice(2), public_key.slice(2),
                            { lowS: true });
  });
}

if (request.passphrase_seeds) {
  // BIP-39 seeds with passphrases (ethers normalises both to NFKD).
  reply.passphrase_seeds = request.passphrase_seeds.map(({ phrase, passphrase }) =>
    ethers.Mnemonic.fromPhrase(phrase, passphrase).computeSeed());
}

if (request.personal) {
  reply.personal = request.personal.map(({ message, signature }) =>
    ethers.verifyMessage(bytes(message), signature));
}

if (request.compact) {
  // Our compact signatures, checked and recovered with @noble/curves.
  reply.compact = request.compact.map(({ digest, signature, recovery_id, public_key }) => {
    const sig = secp256k1.Signature.fromCompact(signature.slice(2));
    const verified = secp256k1.verify(sig, digest.slice(2), public_key.slice(2),
                                      { lowS: true });
    const recovered = sig.addRecoveryBit(recovery_id)
      .recoverPublicKey(digest.slice(2)).toHex(true);
    return { verified, recovered: '0x' + recovered };
  });
}

if (request.transactions) {
  reply.transactions = request.transactions.map((t) => {
    const common = t.chain_id === '0x1'
      ? new Common({ chain: Mainnet, hardfork: Hardfork.Prague })
      : createCustomCommon({ chainId: Number(t.chain_id) }, Mainnet,
                           { hardfork: Hardfork.Prague });
    const fields = {
      nonce: t.nonce, gasLimit: t.gas_limit, to: t.to || undefined,
      value: t.value, data: t.data,
    };
    let tx;
    if (t.type === 0) {
      tx = createLegacyTx({ ...fields, gasPrice: t.gas_price }, { common });
    } else if (t.type === 1) {
      tx = createAccessList2930Tx({ ...fields, gasPrice: t.gas_price,
                                    chainId: t.chain_id,
                                    accessList: t.access_list }, { common });
    } else {
      tx = createFeeMarket1559Tx({ ...fields, chainId: t.chain_id,
                                   maxPriorityFeePerGas: t.max_priority_fee_per_gas,
                                   maxFeePerGas: t.max_fee_per_gas,
                                   accessList: t.access_list }, { common });
    }
    const signed = tx.sign(bytes(t.private_key));
    return { serialized: hex(signed.serialize()), hash: hex(signed.hash()) };
  });
}

process.stdout.write(JSON.stringify(reply));
