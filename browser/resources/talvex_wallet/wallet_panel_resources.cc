/*
 * Builds the HTML document and the script of a wallet panel as two self-contained strings. The
 * document supplies empty elements and the script finds them by id, fills them and hangs the
 * listeners on them, so an id changed in one string has to change in the other. At run time
 * control starts in the block at the script's end, which binds the service pipes and then starts a
 * refresh that repeats on a timer. Each refresh reads the services, turns pending requests into
 * entry records and draws them, and a click sends an entry's answer back and refreshes again. A
 * single state object carries what is remembered between refreshes.
 */
#include "browser/resources/talvex_wallet/wallet_page_resources.h"

namespace talvex_wallet_resources {

// Returns the same text on each call, as a fresh string the caller owns. The order of the tags
// matters: strings.js loads in the head so that loadTimeData can exist before the panel script
// asks for labels, and the panel script comes last in the body because it looks up its elements as
// soon as it runs. The script's name is written out here rather than taken from
// kWalletPanelScriptPath, so the two have to be changed together or the page asks for a name the
// constant no longer gives.
std::string WalletPanelHtml() {
  // The document begins right after the opening delimiter, so the doctype is the first thing in
  // the string and no blank line precedes it. The connect-site section starts visible and the
  // script hides it unless the panel was opened to connect a site, while active-site starts hidden
  // until a web origin is known. The body's data-state goes from "starting" to "ready" or
  // "locked", and data-pending holds the number of requests last read; the script writes these
  // attributes and does not read them back.
  return R"html(<!doctype html>
<html><head><meta charset="utf-8"><title>Talvex Wallet</title>
<script src="strings.js"></script></head>
<body data-state="starting" data-pending="0">
<h1>Talvex Wallet</h1>
<p id="message"></p>
<section id="connect-site">
  <p id="site"></p>
  <ul id="site-accounts"></ul>
  <button id="connect">Connect</button>
  <button id="cancel-connect">Cancel</button>
</section>
<ol id="pending"></ol>
<section id="active-site" hidden>
  <h2 id="active-site-title">This site</h2>
  <p id="active-origin"></p>
  <p><span id="site-network-text">Network</span> <select id="site-network"></select></p>
  <ul id="active-accounts"></ul>
</section>
<label><input type="checkbox" id="keep-open"> Keep open</label>
<button id="close">Close</button>
<script src="talvex_wallet_panel.bundle.js"></script>
</body></html>
)html";
}

// Every request a site waits on is one entry of the list, in the order the
// user answers them: the first is the current one, whose buttons answer
// the service that queued it; the others wait below it. The list is read
// again whenever a transaction changes and once a second while the panel
// is open, and drawn anew only when the requests themselves changed.
std::string WalletPanelScript() {
  // The js delimiter lets the script contain a parenthesis followed by a double quote; only the
  // closing parenthesis, js and a double quote together end the literal. Comments inside it are
  // part of the served text. The outer function keeps its names out of the page's global scope,
  // and what it expects from outside is the mojoBridge global, with loadTimeData optional: text()
  // uses the fallback label when that object is missing or gives an empty string.
  return R"js((function () {
  'use strict';
  const M = 'zelko_wallet.mojom.';
  const kEth = 60;
  const kSol = 501;
  const kUnapproved = 0;
  // What a typed-data view draws at most: nesting, and entries overall.
  const kMaxTreeDepth = 8;
  const kMaxTreeEntries = 400;
  const $ = (id) => document.getElementById(id);
  const services = {};
  const state = {refreshes: 0, shown: null, networks: {}, names: {}, busy: false, again: false,
                 answers: [], scans: {}, accounts: [], site: null};
  const note = (message) => { $('message').textContent = message; };
  const text = (key, fallback) => (window.loadTimeData && loadTimeData.getString(key)) || fallback;

  // What the panel was opened for: "#connectWithSite" with the accounts
  // and the site in the query, "#approveTransaction", or nothing.
  function request() {
    const href = String((window.location && window.location.href) || document.URL || '');
    const hash = href.indexOf('#') >= 0 ? href.slice(href.indexOf('#') + 1) : '';
    const query = href.indexOf('?') >= 0 ? href.slice(href.indexOf('?') + 1).split('#')[0] : '';
    const accounts = [];
    let origin = '';
    for (const part of query.split('&')) {
      const [name, value] = part.split('=');
      if (name === 'addr' && value) accounts.push(decodeURIComponent(value));
      if (name === 'origin-spec' && value) origin = decodeURIComponent(value);
    }
    return {hash, accounts, origin};
  }

  function connect() {
    const factory = mojoBridge.getInterface(M + 'PanelHandlerFactory');
    const names = ['PanelHandler', 'WalletHandler', 'JsonRpcService', 'BitcoinWalletService',
                   'ZCashWalletService', 'SwapService', 'SimulationService', 'AssetRatioService',
                   'KeyringService', 'BlockchainRegistry', 'TxService', 'EthTxManagerProxy',
                   'SolanaTxManagerProxy', 'FilTxManagerProxy', 'ZelkoWalletService',
                   'ZelkoWalletP3A', 'WalletPinService', 'WalletAutoPinService', 'IpfsService'];
    const receivers = [];
    for (const name of names) {
      const pipe = mojoBridge.newPipe(M + name);
      services[name] = pipe.remote;
      receivers.push(pipe.receiver);
    }
    factory.createPanelHandler(mojoBridge.newReceiver(M + 'Page', {}), ...receivers);
    services.TxService.addObserver(mojoBridge.newReceiver(M + 'TxServiceObserver', {
      onNewUnapprovedTx: refreshSoon, onTransactionStatusChanged: refreshSoon,
      onTxServiceReset: refreshSoon,
    }));
  }

  // ---- Drawing. Everything a site sent is shown as text, never as markup.
  function el(tag, attributes, content) {
    const node = document.createElement(tag);
    for (const name of Object.keys(attributes || {})) node.setAttribute(name, attributes[name]);
    if (content !== undefined && content !== null) node.textContent = String(content);
    return node;
  }
  const urlText = (url) => typeof url === 'string' ? url : (url && typeof url.url === 'string' ? url.url : '');
  const hexOf = (bytes) => Array.from(bytes || [], (b) => (b & 0xff).toString(16).padStart(2, '0')).join('');
  function originText(origin) {
    if (!origin || typeof origin !== 'object') return String(origin || '');
    const port = origin.port && origin.port !== 443 && origin.port !== 80 ? ':' + origin.port : '';
    return origin.scheme + '://' + origin.host + port;
  }
  const networkOf = (coin, chainId) => state.networks[coin + ':' + String(chainId).toLowerCase()];
  function networkText(coin, chainId) {
    const network = networkOf(coin, chainId);
    return network ? network.chainName + ' (' + chainId + ')' : String(chainId);
  }
  function accountText(address) {
    const name = state.names[String(address).toLowerCase()];
    return name ? name + ' ' + address : String(address);
  }
  function urlList(title, key, urls) {
    const box = el('div', {'data-field': key});
    box.appendChild(el('h3', {}, title));
    const list = el('ul');
    for (const url of urls || []) list.appendChild(el('li', {}, urlText(url)));
    box.appendChild(list);
    return box;
  }
  // A JSON value as nested lists, bounded in depth and size.
  function tree(value, depth, budget) {
    if (value === null || typeof value !== 'object') return el('span', {}, JSON.stringify(value));
    if (depth >= kMaxTreeDepth) return el('span', {}, '…');
    const list = el('ul');
    for (const key of Object.keys(value)) {
      if (--budget.left < 0) { list.appendChild(el('li', {}, '…')); break; }
      const item = el('li', {'data-key': key});
      item.appendChild(el('span', {'class': 'key'}, key + ': '));
      item.appendChild(tree(value[key], depth + 1, budget));
      list.appendChild(item);
    }
    return list;
  }
  function jsonTree(title, key, json) {
    const box = el('div', {'data-field': key});
    box.appendChild(el('h3', {}, title));
    let value;
    try { value = JSON.parse(json); } catch (e) { box.appendChild(el('pre', {}, json)); return box; }
    box.appendChild(tree(value, 0, {left: kMaxTreeEntries}));
    return box;
  }
  function transactionView(data, index, count) {
    const box = el('div', {'class': 'transaction', 'data-index': String(index)});
    if (count > 1) box.appendChild(el('h3', {}, 'Transaction ' + (index + 1) + ' of ' + count));
    const fields = el('dl');
    addField(fields, 'Fee payer', data.feePayer, 'fee-payer');
    addField(fields, 'Recent blockhash', data.recentBlockhash, 'blockhash');
    box.appendChild(fields);
    const instructions = el('ol', {'class': 'instructions'});
    for (const instruction of data.instructions || []) {
      const item = el('li', {'data-program': instruction.programId});
      item.appendChild(el('p', {}, 'Program ' + instruction.programId));
      const keys = el('ul');
      for (const meta of instruction.accountMetas || []) {
        keys.appendChild(el('li', {}, meta.pubkey + (meta.isSigner ? ' (signer)' : '') +
                                        (meta.isWritable ? ' (writable)' : '')));
      }
      item.appendChild(keys);
      const bytes = instruction.data || [];
      item.appendChild(el('p', {'class': 'data'}, bytes.length + ' bytes: 0x' + hexOf(bytes.slice(0, 64)) +
                                                    (bytes.length > 64 ? '…' : '')));
      instructions.appendChild(item);
    }
    box.appendChild(instructions);
    return box;
  }
  function addField(list, label, value, key) {
    if (value === undefined || value === null || value === '') return;
    list.appendChild(el('dt', {}, label));
    list.appendChild(el('dd', {'data-field': key}, value));
  }

  // ---- The requests, one record each: what the view shows and how the
  // user's answer reaches the service that holds it.
  const site = (info) => (info && info.originInfo ? info.originInfo.originSpec : '');
  function signMessageEntry(r) {
    const data = r.signData || {};
    const fields = [['Site', site(r), 'site'], ['Account', accountText(r.accountId.address), 'account'],
                    ['Network', networkText(r.coin, r.chainId), 'network']];
    const body = [];
    let kind = 'signMessage';
    if (data.ethSignTypedData) {
      kind = 'signTypedData';
      body.push(jsonTree('Domain', 'domain', data.ethSignTypedData.domainJson));
      body.push(jsonTree('Message', 'typed-message', data.ethSignTypedData.messageJson));
    } else if (data.ethSiweData) {
      kind = 'signIn';
      const siwe = data.ethSiweData;
      fields.push(['Sign-in for', originText(siwe.origin), 'siwe-origin'], ['Address', siwe.address, 'siwe-address'],
                  ['Statement', siwe.statement, 'siwe-statement'], ['URI', urlText(siwe.uri), 'siwe-uri'],
                  ['Chain ID', String(siwe.chainId), 'siwe-chain'], ['Nonce', siwe.nonce, 'siwe-nonce'],
                  ['Issued at', siwe.issuedAt, 'siwe-issued'], ['Expires', siwe.expirationTime, 'siwe-expires']);
    } else {
      const message = data.ethStandardSignData ? data.ethStandardSignData.message
                                               : data.solanaSignData ? data.solanaSignData.message : '';
      body.push(el('pre', {'data-field': 'message'}, message));
    }
    return {kind, id: String(r.id), key: 'sign:' + r.id, title: 'Signature request', fields, body,
            answer: (approved) => services.ZelkoWalletService.notifySignMessageRequestProcessed(
                approved, r.id, null, null)};
  }
  function signTransactionEntry(r) {
    const data = r.txData && r.txData.solanaTxData;
    return {kind: 'signTransaction', id: String(r.id), key: 'signtx:' + r.id, title: 'Sign a transaction',
            fields: [['Site', site(r), 'site'], ['Account', accountText(r.fromAddress), 'account'],
                     ['Network', networkText(r.coin, r.chainId), 'network']],
            body: data ? [transactionView(data, 0, 1),
                          solanaScanView(r.chainId, 'signtx:' + r.id, {signTransactionRequest: r})] : [],
            answer: (approved) => services.ZelkoWalletService.notifySignTransactionRequestProcessed(
                approved, r.id, null, null)};
  }
  function signAllEntry(r) {
    const datas = (r.txDatas || []).map((union) => union.solanaTxData).filter((data) => data);
    return {kind: 'signAllTransactions', id: String(r.id), key: 'signall:' + r.id,
            title: 'Sign ' + datas.length + ' transactions',
            fields: [['Site', site(r), 'site'], ['Account', accountText(r.fromAddress), 'account'],
                     ['Network', networkText(r.coin, r.chainId), 'network']],
            body: datas.map((data, index) => transactionView(data, index, datas.length))
                      .concat(datas.length ? [solanaScanView(r.chainId, 'signall:' + r.id,
                                                             {signAllTransactionsRequest: r})] : []),
            answer: (approved) => services.ZelkoWalletService.notifySignAllTransactionsRequestProcessed(
                approved, r.id, null, null)};
  }
  function tokenEntry(r) {
    const token = r.token;
    return {kind: 'watchAsset', id: token.contractAddress, key: 'token:' + token.contractAddress,
            title: 'Add a token',
            fields: [['Site', site(r), 'site'], ['Symbol', token.symbol, 'symbol'], ['Name', token.name, 'name'],
                     ['Contract', token.contractAddress, 'contract'], ['Decimals', String(token.decimals), 'decimals'],
                     ['Network', networkText(token.coin, token.chainId), 'network'], ['Logo', token.logo, 'logo']],
            body: [],
            answer: (approved) => services.ZelkoWalletService.notifyAddSuggestTokenRequestsProcessed(
                approved, [token.contractAddress])};
  }
  function encryptionKeyEntry(r) {
    return {kind: 'getEncryptionPublicKey', id: r.requestId, key: 'key:' + r.requestId,
            title: 'Share your public encryption key',
            fields: [['Site', site(r), 'site'], ['Account', accountText(r.accountId.address), 'account']],
            body: [],
            answer: (approved) => services.ZelkoWalletService.notifyGetEncryptionPublicKeyRequestProcessed(
                r.requestId, approved)};
  }
  function decryptEntry(r) {
    return {kind: 'decrypt', id: r.requestId, key: 'decrypt:' + r.requestId, title: 'Decrypt a message',
            fields: [['Site', site(r), 'site'], ['Account', accountText(r.accountId.address), 'account']],
            body: [el('pre', {'data-field': 'message'}, r.unsafeMessage)],
            answer: (approved) => services.ZelkoWalletService.notifyDecryptRequestProcessed(r.requestId, approved)};
  }
  function addChainEntry(r) {
    const network = r.networkInfo;
    return {kind: 'addChain', id: network.chainId, key: 'addchain:' + network.chainId, title: 'Add a network',
            fields: [['Site', site(r), 'site'], ['Network', network.chainName, 'chain-name'],
                     ['Chain ID', network.chainId, 'chain-id'],
                     ['Currency', network.symbol + ' (' + network.symbolName + '), ' + network.decimals + ' decimals',
                      'currency']],
            body: [urlList('RPC URLs', 'rpc-urls', network.rpcEndpoints),
                   urlList('Block explorers', 'explorer-urls', network.blockExplorerUrls),
                   urlList('Icons', 'icon-urls', network.iconUrls)],
            answer: (approved) => services.JsonRpcService.addEthereumChainRequestCompleted(network.chainId, approved)};
  }
  function switchChainEntry(r) {
    return {kind: 'switchChain', id: r.requestId, key: 'switch:' + r.requestId, title: 'Switch the network',
            fields: [['Site', site(r), 'site'], ['To', networkText(kEth, r.chainId), 'network']],
            body: [],
            answer: (approved) => services.JsonRpcService.notifySwitchChainRequestProcessed(r.requestId, approved)};
  }
  function signErrorEntry(r) {
    return {kind: 'signMessageError', id: r.id, key: 'signerror:' + r.id, title: 'A site\'s request was refused',
            fields: [['Site', site(r), 'site'], ['Reason', r.localizedError, 'reason'],
                     ['Network', r.chainId ? networkText(kEth, r.chainId) : '', 'network']],
            body: [], dismiss: true,
            answer: () => services.ZelkoWalletService.notifySignMessageErrorProcessed(r.id)};
  }
  // What a transaction (or a site's Solana signing request) would do, from
  // the simulation service where its feature is on and the network has
  // scans: the advice, each expected change of the account's assets and
  // each warning, beside the approve button. A refused scan says so (and is
  // not asked again on every refresh); approving stays open either way.
  const kScanActions = ['block', 'warn', 'none'];
  function simulationView(info) {
    return scanView(kEth, info.chainId, 'tx:' + info.id,
                    () => services.SimulationService.scanEVMTransaction(info, navigator.language || 'en'));
  }
  function solanaScanView(chainId, key, request) {
    return scanView(kSol, chainId, key,
                    () => services.SimulationService.scanSolanaTransaction(request, navigator.language || 'en'));
  }
  function scanView(coin, chainId, key, scan) {
    const box = el('div', {'class': 'simulation', 'hidden': ''});
    simulate(coin, chainId, key, scan, box).catch((e) => {
      box.removeAttribute('hidden');
      box.setAttribute('data-action', 'failed');
      box.appendChild(el('p', {'class': 'summary'}, e.message));
    });
    return box;
  }
  async function simulate(coin, chainId, key, scan, box) {
    const simulation = services.SimulationService;
    const {result: supported} = await simulation.hasTransactionScanSupport(chainId, coin);
    if (!supported) return;
    // Where the scans cover Ethereum itself, not only its other networks.
    const {result: ethereum} = await simulation.hasEthereumOnlyScanSupport(chainId, coin);
    box.setAttribute('data-scans', coin === kSol ? 'solana' : ethereum ? 'ethereum' : 'evm');
    const scanned = state.scans[key] || (state.scans[key] = scan());
    const {response, errorResponse, errorString} = await scanned;
    box.removeAttribute('hidden');
    if (!response) {
      box.setAttribute('data-action', 'failed');
      box.appendChild(el('p', {'class': 'summary'}, errorResponse || errorString));
      return;
    }
    box.setAttribute('data-action', kScanActions[response.action] || 'none');
    box.appendChild(el('p', {'class': 'summary'},
                       text('zelkoWalletTransactionSimulationSeeEstimates', 'Estimated changes') +
                           (response.error ? ' · ' + response.error.humanReadableError : '')));
    const changes = el('ul', {'class': 'changes'});
    for (const change of response.expectedStateChanges) {
      changes.appendChild(el('li', {'data-kind': String(change.rawInfo.kind)}, change.humanReadableDiff));
    }
    const warnings = el('ul', {'class': 'warnings'});
    for (const warning of response.warnings) {
      warnings.appendChild(el('li', {'data-severity': String(warning.severity),
                                     'data-kind': String(warning.kind)}, warning.message));
    }
    box.appendChild(changes);
    box.appendChild(warnings);
  }

  function transactionEntry(info) {
    const union = info.txDataUnion;
    const base = union.ethTxData1559 ? union.ethTxData1559.baseData : union.ethTxData;
    const fields = [['Site', site(info), 'site'], ['From', accountText(info.fromAddress || ''), 'account']];
    const coin = base ? kEth : kSol;
    fields.push(['Network', networkText(coin, info.chainId), 'network']);
    const body = [];
    if (base) {
      fields.push(['To', base.to, 'to'], ['Value', BigInt(base.value || '0x0').toString() + ' wei', 'value']);
      if (base.data && base.data.length) fields.push(['Data', '0x' + hexOf(base.data.slice(0, 64)), 'data']);
      body.push(simulationView(info));
    } else if (union.solanaTxData) {
      body.push(transactionView(union.solanaTxData, 0, 1));
      body.push(solanaScanView(info.chainId, 'tx:' + info.id, {transactionInfo: info}));
    }
    return {kind: 'transaction', id: info.id, key: 'tx:' + info.id, title: 'Approve a transaction', fields, body,
            transaction: true,
            answer: async (approved) => {
              if (!approved) {
                const {status} = await services.TxService.rejectTransaction(coin, info.chainId, info.id);
                note(status ? 'rejected ' + info.id : 'not rejected');
                return;
              }
              const reply = await services.TxService.approveTransaction(coin, info.chainId, info.id);
              note(reply.status ? 'approved ' + info.id : 'not approved: ' + reply.errorMessage);
              if (reply.status) document.body.setAttribute('data-approved', info.id);
            }};
  }

  async function readContext() {
    for (const coin of [kEth, kSol]) {
      const {networks} = await services.JsonRpcService.getAllNetworks(coin);
      for (const network of networks) state.networks[coin + ':' + network.chainId.toLowerCase()] = network;
    }
    const {allAccounts} = await services.KeyringService.getAllAccounts();
    state.accounts = (allAccounts && allAccounts.accounts) || [];
    for (const account of state.accounts) {
      state.names[account.address.toLowerCase()] = account.name;
    }
  }

  // The site of the tab under the panel, as the hub sees it: which of the
  // wallet's Ethereum and Solana accounts it may use (each connected or
  // disconnected here), and the network its selected account is on there.
  // Drawn anew only when one of them changed.
  async function refreshSite() {
    const hub = services.ZelkoWalletService;
    const {originInfo} = await hub.getActiveOrigin();
    const origin = originInfo ? originInfo.originSpec : '';
    const box = $('active-site');
    if (!/^https?:\/\//.test(origin)) {
      box.setAttribute('hidden', '');
      state.site = null;
      return;
    }
    const accounts = state.accounts.filter(
        (account) => account.accountId.coin === kEth || account.accountId.coin === kSol);
    const {grantedAccountIds} = await hub.hasPermission(accounts.map((a) => a.accountId));
    const granted = new Set((grantedAccountIds || []).map((id) => id.uniqueKey));
    // The network of the selected account's coin: the site may be on
    // another network of each coin than the wallet is.
    const {network} = await hub.getNetworkForSelectedAccountOnActiveOrigin();
    const chainId = network ? network.chainId : '';
    const chosen = network ? network.coin + ':' + network.chainId.toLowerCase() : '';
    const key = [origin, chosen, ...[...granted].sort()].join('|');
    if (key === state.site) return;
    state.site = key;
    box.removeAttribute('hidden');
    box.setAttribute('data-origin', origin);
    box.setAttribute('data-chain-id', chainId);
    box.setAttribute('data-coin', network ? String(network.coin) : '');
    box.setAttribute('data-connected', String(granted.size));
    $('active-origin').textContent = origin;
    const select = $('site-network');
    while (select.firstChild) select.removeChild(select.firstChild);
    for (const id of Object.keys(state.networks)) {
      select.appendChild(el('option', {'value': id}, state.networks[id].chainName));
    }
    select.value = chosen;
    const list = $('active-accounts');
    while (list.firstChild) list.removeChild(list.firstChild);
    for (const account of accounts) {
      const connected = granted.has(account.accountId.uniqueKey);
      const item = el('li', {'data-address': account.address, 'data-connected': String(connected)},
                      accountText(account.address) + ' ');
      const button = el('button', {'class': connected ? 'disconnect' : 'connect'},
                        connected ? text('zelkoWalletSiteDisconnect', 'Disconnect')
                                  : text('zelkoWalletSiteConnect', 'Connect'));
      button.addEventListener('click', () => siteAccount(account, connected)
                                                 .catch((e) => note('failed: ' + e.message)));
      item.appendChild(button);
      list.appendChild(item);
    }
  }
  async function siteAccount(account, connected) {
    const hub = services.ZelkoWalletService;
    if (connected) {
      const {success} = await hub.resetPermission(account.accountId);
      note(success ? 'disconnected ' + account.address : 'not disconnected');
    } else {
      const {success, grantedAccountIds} = await hub.addPermissions([account.accountId]);
      note(success && grantedAccountIds.length ? 'connected ' + account.address : 'not connected');
    }
    await refreshSite();
  }
  // The site's network: the selected account made one of the network's
  // coin that can use it first.
  async function chooseSiteNetwork() {
    const hub = services.ZelkoWalletService;
    const [coin, chainId] = $('site-network').value.split(':');
    const network = state.networks[coin + ':' + chainId];
    if (!network) return;
    await hub.ensureSelectedAccountForChain(Number(coin), network.chainId);
    const {success} = await hub.setNetworkForSelectedAccountOnActiveOrigin(network.chainId);
    note(success ? 'network ' + chainId : 'network not changed');
    await refreshSite();
  }

  async function collect() {
    const hub = services.ZelkoWalletService;
    const rpc = services.JsonRpcService;
    const entries = [];
    for (const r of (await rpc.getPendingAddChainRequests()).requests) entries.push(addChainEntry(r));
    for (const r of (await rpc.getPendingSwitchChainRequests()).requests) entries.push(switchChainEntry(r));
    for (const coin of [kEth, kSol]) {
      const {network} = await rpc.getNetwork(coin, null);
      if (!network) continue;
      const {transactionInfos} = await services.TxService.getAllTransactionInfo(coin, network.chainId, null);
      for (const info of transactionInfos) {
        if (info.txStatus === kUnapproved) entries.push(transactionEntry(info));
      }
    }
    for (const r of (await hub.getPendingSignMessageErrors()).errors) entries.push(signErrorEntry(r));
    for (const r of (await hub.getPendingSignMessageRequests()).requests) entries.push(signMessageEntry(r));
    for (const r of (await hub.getPendingSignTransactionRequests()).requests) entries.push(signTransactionEntry(r));
    for (const r of (await hub.getPendingSignAllTransactionsRequests()).requests) entries.push(signAllEntry(r));
    for (const r of (await hub.getPendingAddSuggestTokenRequests()).requests) entries.push(tokenEntry(r));
    for (const r of (await hub.getPendingGetEncryptionPublicKeyRequests()).requests) {
      entries.push(encryptionKeyEntry(r));
    }
    for (const r of (await hub.getPendingDecryptRequests()).requests) entries.push(decryptEntry(r));
    return entries;
  }

  function draw(entries) {
    const list = $('pending');
    while (list.firstChild) list.removeChild(list.firstChild);
    entries.forEach((entry, index) => {
      const current = index === 0;
      const item = el('li', {'data-kind': entry.kind, 'data-id': entry.id, 'class': current ? 'current' : 'waiting'});
      item.appendChild(el('h2', {}, entry.title));
      item.appendChild(el('p', {'class': 'position'}, (index + 1) + ' of ' + entries.length));
      const fields = el('dl');
      for (const [label, value, key] of entry.fields) addField(fields, label, value, key);
      item.appendChild(fields);
      // The waiting ones show what and who only; their details come when
      // they are the current request.
      if (current) for (const node of entry.body) item.appendChild(node);
      const buttons = entry.dismiss ? [['OK', true, 'approve']]
                                    : [[text('zelkoWalletApprove', 'Approve'), true, 'approve'],
                                       [text('zelkoWalletReject', 'Reject'), false, 'reject']];
      for (const [label, approved, name] of buttons) {
        const button = el('button', {'class': name}, label);
        if (!current) button.setAttribute('disabled', '');
        button.addEventListener('click', () => answer(entry, approved).catch((e) => note('failed: ' + e.message)));
        item.appendChild(button);
      }
      list.appendChild(item);
    });
  }

  async function answer(entry, approved) {
    if (entry.answering) return;
    entry.answering = true;
    const answered = entry.kind + ':' + entry.id + ':' + (approved ? 'approved' : 'rejected');
    state.answers.push(answered);
    document.body.setAttribute('data-answers', state.answers.join(' '));
    await entry.answer(approved);
    document.body.setAttribute('data-answered', answered);
    if (!entry.transaction) note((approved ? 'approved ' : 'rejected ') + entry.kind);
    state.shown = null;
    await refresh();
  }

  async function refresh() {
    // One read at a time; a change during a read reads again after it.
    if (state.busy) { state.again = true; return; }
    state.busy = true;
    try {
      do {
        state.again = false;
        const {locked} = await services.KeyringService.isLocked();
        if (locked) { document.body.setAttribute('data-state', 'locked'); return; }
        await readContext();
        await refreshSite();
        const entries = await collect();
        const shown = entries.map((entry) => entry.key).join('|');
        if (shown !== state.shown) {
          state.shown = shown;
          draw(entries);
        }
        if (!entries.length) note(text('zelkoWalletNothingToApprove', 'Nothing waits for your approval'));
        document.body.setAttribute('data-pending', String(entries.length));
        document.body.setAttribute('data-state', 'ready');
        document.body.setAttribute('data-refreshed', String(++state.refreshes));
      } while (state.again);
    } finally {
      state.busy = false;
    }
  }
  function refreshSoon() { refresh().catch((e) => note('failed: ' + e.message)); }

  try {
    const opened = request();
    if (opened.hash === 'connectWithSite') {
      $('site').textContent = opened.origin;
      for (const account of opened.accounts) {
        const li = document.createElement('li');
        li.textContent = account;
        $('site-accounts').appendChild(li);
      }
    } else {
      $('connect-site').setAttribute('hidden', '');
    }
    $('connect').addEventListener('click', () => {
      services.PanelHandler.grantSitePermission(opened.accounts, 0);
      services.PanelHandler.closePanel();
    });
    $('cancel-connect').addEventListener('click', () => services.PanelHandler.cancelSitePermission());
    $('close').addEventListener('click', () => services.PanelHandler.closePanel());
    $('site-network').addEventListener('change', () =>
        chooseSiteNetwork().catch((e) => note('failed: ' + e.message)));
    for (const [id, key] of [['active-site-title', 'zelkoWalletThisSite'],
                             ['site-network-text', 'zelkoWalletSiteNetwork']]) {
      const label = text(key, '');
      if (label) $(id).textContent = label;
    }
    $('keep-open').addEventListener('change', () =>
        services.PanelHandler.setCloseWhenDeactivated(!$('keep-open').checked));
    connect();
    // Keys typed next go to the panel, not to the page under it.
    services.PanelHandler.focusPanel();
    refreshSoon();
    // The services tell the panel of new transactions only: the other
    // queues are read again while the panel is open.
    setInterval(refreshSoon, 1000);
  } catch (e) {
    note('failed: ' + e.message);
  }
})();
)js";
}

}  // namespace talvex_wallet_resources
