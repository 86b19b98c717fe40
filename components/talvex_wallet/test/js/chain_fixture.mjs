// Sets up and reads a local anvil node for the wallet's JSON-RPC tests,
// through outside implementations: solc-js compiles the test contracts of
// ../contracts, ethers deploys them, names them in ENS and answers the same
// queries the wallet's service makes, so the tests compare the two.
// Reads one JSON request (file path in argv[2]) and prints one JSON reply.
//
// {"rpc", "action": "deploy", "gateway"}  -> the deployed addresses
// {"rpc", "action": "query", "ens", "calls": [...]} -> one answer per call
import { readFileSync, readdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { ethers } from 'ethers';
import { ens_normalize } from '@adraffy/ens-normalize';

const request = JSON.parse(readFileSync(process.argv[2], 'utf8'));
const kContractsDir = join(dirname(fileURLToPath(import.meta.url)), '..', 'contracts');
// The fixed address the wallet asks for the ENS registry.
const kEnsRegistry = '0x00000000000C2E074eC69A0dFb2997BA6C7d2e1e';

// solc-js takes seconds to load; only the deploy action needs it, the many
// queries a test makes do not.
async function compile() {
  const { default: solc } = await import('solc');
  const sources = {};
  for (const file of readdirSync(kContractsDir).filter((f) => f.endsWith('.sol'))) {
    sources[file] = { content: readFileSync(join(kContractsDir, file), 'utf8') };
  }
  const input = {
    language: 'Solidity',
    sources,
    settings: { outputSelection: { '*': { '*': ['abi', 'evm.bytecode.object',
                                                 'evm.deployedBytecode.object'] } } },
  };
  const output = JSON.parse(solc.compile(JSON.stringify(input)));
  const errors = (output.errors || []).filter((e) => e.severity === 'error');
  if (errors.length) throw new Error(errors.map((e) => e.formattedMessage).join('\n'));
  const contracts = {};
  for (const file of Object.keys(output.contracts)) {
    for (const [name, c] of Object.entries(output.contracts[file])) {
      contracts[name] = { abi: c.abi, bytecode: '0x' + c.evm.bytecode.object,
                          deployed: '0x' + c.evm.deployedBytecode.object };
    }
  }
  return contracts;
}

function provider(rpc, ens) {
  const network = new ethers.Network('anvil', request.chainId);
  if (ens) network.attachPlugin(new ethers.EnsPlugin(kEnsRegistry, request.chainId));
  return new ethers.JsonRpcProvider(rpc, network, { staticNetwork: network, cacheTimeout: -1 });
}

async function deploy() {
  const contracts = await compile();
  const rpc = provider(request.rpc, false);
  // Account 1 deploys, so account 0 (the wallet's) keeps nonce 0 for its
  // own transfer.
  const deployer = await rpc.getSigner(1);
  const holder = await (await rpc.getSigner(0)).getAddress();
  const spender = await (await rpc.getSigner(2)).getAddress();
  const make = async (name, ...args) => {
    const factory = new ethers.ContractFactory(contracts[name].abi, contracts[name].bytecode,
                                               deployer);
    const contract = await factory.deploy(...args);
    await contract.waitForDeployment();
    return contract;
  };
  const reply = {};

  const token = await make('TestToken', 'Talvex Test Token', 'TTT', 18,
                           ethers.parseUnits('1000000', 18));
  await (await token.transfer(holder, ethers.parseUnits('1234.5', 18))).wait();
  const holderToken = token.connect(await rpc.getSigner(0));
  await (await holderToken.approve(spender, 777n)).wait();
  reply.erc20 = await token.getAddress();

  const nft = await make('TestNft');
  await (await nft.mint(holder, 7n, 'https://nft.test/7.json')).wait();
  await (await nft.mint(spender, 8n, 'data:application/json,{"name":"Eight"}')).wait();
  reply.erc721 = await nft.getAddress();

  const multi = await make('TestMultiToken', 'https://multi.test/{id}.json');
  await (await multi.mint(holder, 3n, 42n)).wait();
  reply.erc1155 = await multi.getAddress();

  // ENS: the registry's code at its fixed address, then the names.
  await rpc.send('anvil_setCode', [kEnsRegistry, contracts.EnsRegistry.deployed]);
  const registry = new ethers.Contract(kEnsRegistry, contracts.EnsRegistry.abi, deployer);
  await (await registry.claimRoot()).wait();
  const me = await deployer.getAddress();
  const label = (l) => ethers.id(l);
  await (await registry.setSubnodeOwner(ethers.ZeroHash, label('eth'), me)).wait();
  await (await registry.setSubnodeOwner(ethers.ZeroHash, label('reverse'), me)).wait();
  const reverse = await make('ReverseRegistrar', kEnsRegistry);
  await (await registry.setSubnodeOwner(ethers.namehash('reverse'), label('addr'),
                                        await reverse.getAddress())).wait();
  const resolver = await make('PublicResolver', kEnsRegistry, await reverse.getAddress());
  const eth = ethers.namehash('eth');
  for (const name of ['talvex', 'wild', 'offchain', 'loop']) {
    await (await registry.setSubnodeOwner(eth, label(name), me)).wait();
  }
  const talvex = ethers.namehash('talvex.eth');
  await (await registry.setResolver(talvex, await resolver.getAddress())).wait();
  await (await resolver.setAddr(talvex, holder)).wait();
  // An IPFS CIDv1 content hash (0xe3 0x01 ...).
  reply.contenthash = '0xe30101701220' + 'ab'.repeat(32);
  await (await resolver.setContenthash(talvex, reply.contenthash)).wait();
  const reverseForHolder = reverse.connect(await rpc.getSigner(0));
  await (await reverseForHolder.setName('talvex.eth', await resolver.getAddress())).wait();

  const wildcard = await make('WildcardResolver', spender);
  await (await registry.setResolver(ethers.namehash('wild.eth'),
                                    await wildcard.getAddress())).wait();
  const offchain = await make('OffchainResolver', request.gateway || 'https://gateway.test/{sender}/{data}.json');
  await (await registry.setResolver(ethers.namehash('offchain.eth'),
                                    await offchain.getAddress())).wait();
  reply.offchain_resolver = await offchain.getAddress();
  const looping = await make('LoopingOffchainResolver',
                             request.gateway || 'https://gateway.test/{sender}/{data}.json');
  await (await registry.setResolver(ethers.namehash('loop.eth'),
                                    await looping.getAddress())).wait();
  // A swap venue paying 1000 wei a token unit, with ether to pay out;
  // deployed last, so the addresses of everything above stay as they were.
  const router = await make('TestSwapRouter', 1000n);
  reply.swap_router = await router.getAddress();
  await rpc.send('anvil_setBalance', [reply.swap_router, '0x3635c9adc5dea00000']);

  // Names whose content is on IPFS, named last for the same reason: a page
  // whose content id is a raw-block CID of its bytes, an IPNS name (an
  // ed25519 key's CID), and a Swarm hash, which is no IPFS content.
  reply.site_page = '<html><body><h1>Talvex on IPFS</h1></body></html>';
  const contents = {
    site: '0xe3010155' + '1220' + ethers.sha256(ethers.toUtf8Bytes(reply.site_page)).slice(2),
    pages: '0xe50101720024080112' + '20' + 'cd'.repeat(32),
    swarm: '0xe40101fa011b20' + 'ef'.repeat(32),
  };
  for (const [name, hash] of Object.entries(contents)) {
    const node = ethers.namehash(name + '.eth');
    await (await registry.setSubnodeOwner(eth, label(name), me)).wait();
    await (await registry.setResolver(node, await resolver.getAddress())).wait();
    await (await resolver.setContenthash(node, hash)).wait();
    reply[name + '_contenthash'] = hash;
  }

  reply.holder = holder;
  reply.spender = spender;
  return reply;
}

async function answer(rpc, call) {
  switch (call.kind) {
    case 'balance': return ethers.toQuantity(await rpc.getBalance(call.address));
    case 'nonce': return await rpc.getTransactionCount(call.address, 'latest');
    case 'block_number': return await rpc.getBlockNumber();
    case 'gas_price': return await rpc.send('eth_gasPrice', []);
    case 'fee_history': return await rpc.send('eth_feeHistory', ['0x28', call.block, [20, 50, 80]]);
    case 'code': return await rpc.getCode(call.address);
    case 'call': return await rpc.call({ to: call.to, data: call.data });
    case 'logs': {
      const logs = await rpc.getLogs({ address: call.address, fromBlock: 0, toBlock: 'latest' });
      return logs.map((l) => ({ address: l.address, blockNumber: l.blockNumber, data: l.data,
                                index: l.index, topics: l.topics, transactionHash: l.transactionHash }));
    }
    case 'receipt': {
      const r = await rpc.getTransactionReceipt(call.hash);
      return { blockHash: r.blockHash, blockNumber: r.blockNumber, gasUsed: r.gasUsed.toString(),
               cumulativeGasUsed: r.cumulativeGasUsed.toString(), status: r.status,
               from: r.from, to: r.to, index: r.index };
    }
    case 'transaction': {
      const tx = await rpc.getTransaction(call.hash);
      return { from: tx.from, to: tx.to, value: tx.value.toString(), nonce: tx.nonce,
               type: tx.type, data: tx.data, gasLimit: ethers.toQuantity(tx.gasLimit),
               gasPrice: tx.gasPrice === null ? null : ethers.toQuantity(tx.gasPrice),
               maxFeePerGas: tx.maxFeePerGas === null ? null : ethers.toQuantity(tx.maxFeePerGas),
               maxPriorityFeePerGas: tx.maxPriorityFeePerGas === null
                   ? null : ethers.toQuantity(tx.maxPriorityFeePerGas) };
    }
    // A hardware signer's answer: the key signs the Keccak-256 digest of
    // the message given, as v (the y parity), r and s.
    case 'sign': {
      const signature = new ethers.SigningKey(call.key).sign(ethers.keccak256(call.message));
      return { v: ethers.toQuantity(signature.yParity), r: signature.r, s: signature.s };
    }
    case 'erc20': {
      const c = new ethers.Contract(call.contract, [
        'function balanceOf(address) view returns (uint256)',
        'function allowance(address,address) view returns (uint256)'], rpc);
      return { balance: (await c.balanceOf(call.owner)).toString(),
               allowance: (await c.allowance(call.owner, call.spender)).toString() };
    }
    case 'erc721': {
      const c = new ethers.Contract(call.contract, [
        'function ownerOf(uint256) view returns (address)',
        'function tokenURI(uint256) view returns (string)',
        'function balanceOf(address) view returns (uint256)'], rpc);
      return { owner: await c.ownerOf(call.token_id), uri: await c.tokenURI(call.token_id) };
    }
    case 'erc1155': {
      const c = new ethers.Contract(call.contract, [
        'function balanceOf(address,uint256) view returns (uint256)'], rpc);
      return { balance: (await c.balanceOf(call.owner, call.token_id)).toString() };
    }
    // The deployer mints an ERC-721 token with the given URI to account 0.
    case 'mint_nft': {
      const deployer = await rpc.getSigner(1);
      const holder = await (await rpc.getSigner(0)).getAddress();
      const c = new ethers.Contract(call.contract, [
        'function mint(address,uint256,string)'], deployer);
      await (await c.mint(holder, call.token_id, call.uri)).wait();
      return true;
    }
    // A raw request, for the node's own methods (evm_mine, evm_setAutomine).
    case 'rpc': return await rpc.send(call.method, call.params || []);
    case 'resolve_name': return await rpc.resolveName(call.name);
    case 'abi_encode':
      return ethers.AbiCoder.defaultAbiCoder().encode(call.types, call.values);
    case 'normalize': {
      try { return ens_normalize(call.name); } catch (e) { return null; }
    }
    case 'lookup_address': return await rpc.lookupAddress(call.address);
    case 'content_hash': {
      const resolver = await rpc.getResolver(call.name);
      return resolver ? await resolver.supportsWildcard() ? null
                      : await rpc.call({ to: resolver.address,
                                         data: ethers.concat(['0xbc1c58d1', ethers.namehash(call.name)]) })
                      : null;
    }
  }
  throw new Error('unknown call ' + call.kind);
}

async function query() {
  const rpc = request.rpc ? provider(request.rpc, request.ens) : null;
  const answers = [];
  for (const call of request.calls) {
    try {
      answers.push({ value: await answer(rpc, call) });
    } catch (e) {
      answers.push({ error: String(e.shortMessage || e.message) });
    }
  }
  return answers;
}

const reply = request.action === 'deploy' ? await deploy() : await query();
process.stdout.write(JSON.stringify(reply, (k, v) => (typeof v === 'bigint' ? v.toString() : v)));
