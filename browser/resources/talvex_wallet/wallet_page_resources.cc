#include "browser/resources/talvex_wallet/wallet_page_resources.h"

namespace talvex_wallet_resources {

std::string WalletPageHtml() {
  return R"html(<!doctype html>
<html><head><meta charset="utf-8"><title>Talvex Wallet</title>
<script src="strings.js"></script>
<style>
  body:not([data-state="onboarding"]) #onboarding,
  body:not([data-state="locked"]) #locked,
  body:not([data-state="unlocked"]) #wallet { display: none; }
</style></head>
<body data-state="starting">
<h1 id="title">Talvex Wallet</h1>
<p id="message"></p>
<p id="account-state"></p>
<p id="phrase"></p>
<button id="sign-in">Sign in to your account</button>
<section id="onboarding">
  <input id="create-password" type="password">
  <button id="create">Create a new wallet</button>
  <textarea id="restore-phrase"></textarea>
  <input id="restore-password" type="password">
  <button id="restore">Restore from a recovery phrase</button>
</section>
<section id="locked">
  <input id="unlock-password" type="password">
  <button id="unlock">Unlock</button>
</section>
<section id="wallet">
  <section id="tx-details" hidden>
    <p id="tx-summary"></p>
    <button id="tx-speedup">Speed up</button>
    <button id="tx-cancel">Cancel the transaction</button>
    <button id="tx-retry">Retry</button>
    <div id="tx-edits">
      <input id="edit-gas-price"><input id="edit-gas-limit">
      <button id="edit-gas">Set the gas price and limit</button>
      <input id="edit-priority-fee"><input id="edit-max-fee"><input id="edit-fee-limit">
      <button id="edit-fees">Set the fees and limit</button>
      <input id="edit-data"><button id="edit-data-set">Set the data</button>
      <input id="edit-nonce"><button id="edit-nonce-set">Set the nonce</button>
    </div>
  </section>
  <p><img id="network-icon" alt="" width="16" height="16"> <span id="network"></span></p>
  <button id="lock">Lock</button>
  <ul id="accounts"></ul>
  <section id="portfolio"><p id="portfolio-total"></p><ul id="portfolio-assets"></ul></section>
  <select id="add-account-coin">
    <option value="btc">Bitcoin</option><option value="zec">Zcash</option>
    <option value="eth">Ethereum</option><option value="sol">Solana</option>
    <option value="fil">Filecoin</option>
  </select>
  <button id="add-account">Add an account</button>
  <input id="watch-token"><button id="watch">Show the token</button>
  <div id="import-form">
    <input id="import-name"><input id="import-password" type="password">
    <button id="import-choose">Import a keystore file</button>
    <input id="import-file" type="file" accept=".json,application/json" hidden>
  </div>
  <div id="send-form">
    <select id="send-coin">
      <option value="eth">ETH</option><option value="btc">BTC</option><option value="zec">ZEC</option>
      <option value="sol">SOL</option><option value="fil">FIL</option>
    </select>
    <input id="send-to"><input id="send-amount"><input id="send-token">
    <button id="send">Send</button>
  </div>
  <ul id="transactions"></ul>
</section>
<iframe id="chart" src="redoze-untrusted://line-chart-display/"></iframe>
<script src="talvex_wallet_page.bundle.js"></script>
</body></html>
)html";
}

std::string WalletPageScript() {
  return R"js((function () {
  'use strict';
  const M = 'zelko_wallet.mojom.';
  const kEth = 60;
  const kUnapproved = 0;
  // The coins the page holds accounts of: their coin type, the keyrings of
  // their main and test networks (an account's network follows its
  // keyring), and the unit balances are shown in.
  const kCoins = {
    eth: {coin: 60, unit: 'wei'},
    btc: {coin: 0, unit: 'sat', keyrings: {4: 'bitcoin_mainnet', 5: 'bitcoin_testnet'}},
    zec: {coin: 133, unit: 'zatoshi', keyrings: {6: 'zcash_mainnet', 7: 'zcash_testnet'}},
    sol: {coin: 501, unit: 'lamports', keyrings: {1: '0x65'}},
    fil: {coin: 461, unit: 'attoFIL', keyrings: {2: 'f', 3: 't'}},
  };
  const kStatusNames = ['unapproved', 'approved', 'rejected', 'submitted', 'confirmed', 'error',
                        'dropped', 'signed'];
  const $ = (id) => document.getElementById(id);
  const text = (key, fallback) =>
      (window.loadTimeData && loadTimeData.getString(key)) || fallback;

  // The page's own assets by file name (their paths are content-hashed).
  const assets = (() => {
    try { return JSON.parse(text('walletAssets', '{}')); } catch (e) { return {}; }
  })();
  const asset = (name) => assets[name] || '';
  const face = document.createElement('style');
  face.textContent = "@font-face { font-family: 'Inter'; src: url('" + asset('Inter-Regular.otf') +
                     "') format('opentype'); } body { font-family: Inter, sans-serif; }";
  document.head.appendChild(face);

  const services = {};
  const state = {network: null, ethAccounts: [], accounts: {eth: [], btc: [], zec: [], sol: [], fil: []},
                 tokens: [], refreshes: 0, sends: 0};
  const coinName = (coin) => Object.keys(kCoins).find((name) => kCoins[name].coin === coin);
  // The network a transaction of `account` goes to.
  function chainOf(account) {
    const name = coinName(account.accountId.coin);
    if (name === 'eth') return state.network ? state.network.chainId : '';
    return kCoins[name].keyrings[account.accountId.keyringId] || '';
  }

  function setState(name) { document.body.setAttribute('data-state', name); }
  function note(message) { $('message').textContent = message; }
  function item(listId, attributes, content) {
    const li = document.createElement('li');
    for (const [name, value] of Object.entries(attributes)) li.setAttribute(name, String(value));
    li.textContent = content;
    $(listId).appendChild(li);
    return li;
  }
  function clear(listId) {
    const list = $(listId);
    while (list.firstChild) list.removeChild(list.firstChild);
  }
  const decimal = (hex) => { try { return BigInt(hex || '0x0').toString(); } catch (e) { return '?'; } };
  const hexOf = (amount) => '0x' + BigInt(amount).toString(16);

  // The page's handlers and one connection to each wallet service, asked
  // for in one call.
  function connect() {
    const factory = mojoBridge.getInterface(M + 'PageHandlerFactory');
    const names = ['PageHandler', 'WalletHandler', 'JsonRpcService', 'BitcoinWalletService',
                   'ZCashWalletService', 'SwapService', 'AssetRatioService', 'KeyringService',
                   'BlockchainRegistry', 'TxService', 'EthTxManagerProxy', 'SolanaTxManagerProxy',
                   'FilTxManagerProxy', 'ZelkoWalletService', 'ZelkoWalletP3A', 'WalletPinService',
                   'WalletAutoPinService', 'IpfsService'];
    const receivers = [];
    for (const name of names) {
      const pipe = mojoBridge.newPipe(M + name);
      services[name] = pipe.remote;
      receivers.push(pipe.receiver);
    }
    const page = mojoBridge.newReceiver(M + 'Page', {
      onAccountSignedIn(email) { $('account-state').textContent = 'signed in ' + email; },
      onAccountSignedOut() { $('account-state').textContent = 'signed out'; },
    });
    factory.createPageHandler(page, ...receivers);
    const again = () => { refresh(); };
    services.KeyringService.addObserver(mojoBridge.newReceiver(M + 'KeyringServiceObserver', {
      walletCreated: again, walletRestored: again, walletReset: again, locked: again,
      unlocked: again, accountsChanged: again, accountsAdded: again,
    }));
    const transactions = () => { refreshTransactions(); };
    services.TxService.addObserver(mojoBridge.newReceiver(M + 'TxServiceObserver', {
      onNewUnapprovedTx: transactions, onTransactionStatusChanged: transactions,
      onTxServiceReset: transactions,
    }));
  }

  // Rows are gathered first and drawn at once, so that two refreshes that
  // overlap never interleave their rows.
  async function refreshBalances() {
    const chainId = state.network.chainId;
    const rows = [];
    for (const account of state.ethAccounts) {
      const {balance, errorMessage} =
          await services.JsonRpcService.getBalance(account.address, kEth, chainId);
      rows.push([{'data-address': account.address.toLowerCase(), 'data-balance': decimal(balance)},
                 account.name + ' ' + account.address + ' ' + decimal(balance) + ' wei' +
                     (errorMessage ? ' (' + errorMessage + ')' : '')]);
      for (const token of state.tokens) {
        const reply =
            await services.JsonRpcService.getERC20TokenBalance(token, account.address, chainId);
        rows.push([{'data-address': account.address.toLowerCase(),
                    'data-token': token.toLowerCase(), 'data-balance': decimal(reply.balance)},
                   '  ' + token + ' ' + decimal(reply.balance)]);
      }
    }
    // Bitcoin: the next unused receive and change addresses are found
    // first, so that the balance covers every address used so far.
    for (const account of state.accounts.btc) {
      const id = account.accountId;
      await services.BitcoinWalletService.discoverNextUnusedAddress(id, false);
      await services.BitcoinWalletService.discoverNextUnusedAddress(id, true);
      const {balance, errorMessage} = await services.BitcoinWalletService.getBalance(id);
      rows.push(coinRow('btc', account, balance ? balance.totalBalance : null, errorMessage));
    }
    for (const account of state.accounts.zec) {
      const {balance, errorMessage} =
          await services.ZCashWalletService.getBalance(chainOf(account), account.accountId);
      rows.push(coinRow('zec', account, balance ? balance.totalBalance : null, errorMessage));
    }
    for (const account of state.accounts.sol) {
      const {balance, error, errorMessage} =
          await services.JsonRpcService.getSolanaBalance(account.address, chainOf(account));
      rows.push(coinRow('sol', account, error === 0 ? balance : null, errorMessage));
    }
    for (const account of state.accounts.fil) {
      const {balance, error, errorMessage} = await services.JsonRpcService.getBalance(
          account.address, kCoins.fil.coin, chainOf(account));
      rows.push(coinRow('fil', account, error === 0 ? decimal(balance) : null, errorMessage));
    }
    clear('accounts');
    for (const [attributes, content] of rows) item('accounts', attributes, content);
    drawChart();
    await refreshPortfolio(rows);
  }

  // The portfolio: what the Ethereum accounts' ether is worth, from the
  // price service (its live price and the change over a day), summed. A
  // price that does not come is shown as unknown, never as zero.
  const kLivePrice = 0;
  const kOneDay = 1;
  async function refreshPortfolio(rows) {
    clear('portfolio-assets');
    const symbol = ((state.network && state.network.symbol) || 'ETH').toLowerCase();
    let wei = 0n;
    for (const [attributes] of rows) {
      if (attributes['data-address'] && !attributes['data-token']) {
        try { wei += BigInt(attributes['data-balance']); } catch (e) {}
      }
    }
    const live = await services.AssetRatioService.getPrice([symbol], ['usd'], kLivePrice);
    const day = await services.AssetRatioService.getPriceHistory(symbol, 'usd', kOneDay);
    const price = live.success && live.values.length ? Number(live.values[0].price) : NaN;
    const portfolio = $('portfolio');
    if (!Number.isFinite(price)) {
      portfolio.setAttribute('data-value', 'unknown');
      $('portfolio-total').textContent = symbol.toUpperCase() + ' ?';
      return;
    }
    // Whole micro-units of the coin keep the sum exact enough for cents.
    const coins = Number(wei / 10n ** 12n) / 1e6;
    const value = (coins * price).toFixed(2);
    portfolio.setAttribute('data-value', value);
    portfolio.setAttribute('data-price', String(price));
    const change = live.values[0].assetTimeframeChange;
    $('portfolio-total').textContent = value + ' USD';
    const points = day.success ? day.values.length : 0;
    item('portfolio-assets', {'data-asset': symbol, 'data-change': change, 'data-points': points},
         symbol.toUpperCase() + ' ' + price + ' USD (' + change + '% over the timeframe, ' +
             points + ' points over a day)');
  }

  // The balances go to the chart frame, which draws outside data away from
  // this page: only by frame messages, and only to the chart's own origin.
  const kChartOrigin = 'redoze-untrusted://line-chart-display';
  let chartReady = false;
  function drawChart() {
    const frame = $('chart');
    if (!chartReady || !frame || !frame.contentWindow) return;
    const points = [];
    for (const li of $('accounts').children) {
      const value = Number(li.getAttribute('data-balance'));
      if (Number.isFinite(value)) points.push(value);
    }
    frame.contentWindow.postMessage({type: 'points', points}, kChartOrigin);
  }
  window.addEventListener('message', (event) => {
    if (event.origin !== kChartOrigin || !$('chart') || event.source !== $('chart').contentWindow) {
      return;
    }
    const data = event.data || {};
    if (data.type === 'ready') {
      chartReady = true;
      drawChart();
    } else if (data.type === 'drawn') {
      document.body.setAttribute('data-chart', 'drawn ' + data.count);
    }
  });

  function coinRow(name, account, total, errorMessage) {
    const shown = total === null || total === undefined ? '?' : String(total);
    return [{'data-coin': name, 'data-account': account.accountId.uniqueKey, 'data-balance': shown},
            account.name + ' ' + shown + ' ' + kCoins[name].unit +
                (errorMessage ? ' (' + errorMessage + ')' : '')];
  }

  // The transactions of every coin the wallet holds accounts of, on the
  // networks of those accounts.
  async function refreshTransactions() {
    if (!state.network) return;
    const chains = [[kEth, state.network.chainId]];
    for (const name of ['btc', 'zec', 'sol', 'fil']) {
      for (const account of state.accounts[name]) {
        const chain = chainOf(account);
        if (chain && !chains.some(([c, id]) => c === kCoins[name].coin && id === chain)) {
          chains.push([kCoins[name].coin, chain]);
        }
      }
    }
    const transactionInfos = [];
    for (const [coin, chainId] of chains) {
      const reply = await services.TxService.getAllTransactionInfo(coin, chainId, null);
      for (const info of reply.transactionInfos) transactionInfos.push([coin, chainId, info]);
    }
    // Oldest first, so the newest is at the bottom of the list.
    const created = ([, , info]) =>
        Number((info.createdTime && info.createdTime.microseconds) || 0);
    transactionInfos.sort((a, b) => created(a) - created(b));
    clear('transactions');
    for (const [coin, chainId, info] of transactionInfos) {
      const li = item('transactions', {'data-id': info.id, 'data-status': kStatusNames[info.txStatus],
                                       'data-hash': info.txHash, 'data-coin': coinName(coin)},
                      coinName(coin) + ' ' + kStatusNames[info.txStatus] + ' ' + info.txHash);
      const details = document.createElement('button');
      details.className = 'details';
      details.textContent = text('zelkoWalletTransactionDetails', 'Details');
      details.addEventListener('click', guarded(() => showDetails(coin, chainId, info.id)));
      li.appendChild(details);
      if (info.txStatus === kUnapproved) {
        const confirm = document.createElement('button');
        confirm.className = 'confirm';
        confirm.textContent = text('zelkoWalletConfirm', 'Confirm');
        confirm.addEventListener('click', () => approve(coin, chainId, info.id)
                                                    .catch((e) => note('failed: ' + e.message)));
        li.appendChild(confirm);
      }
    }
    document.body.setAttribute('data-transactions', String(transactionInfos.length));
    if (state.details) await showDetails(...state.details);
  }

  // One transaction's details, and what can be done to it in its state: a
  // submitted Ethereum transaction is sped up or cancelled by a replacement,
  // a failed or dropped one retried as a new record, and an unapproved one
  // edited (gas price and limit, the EIP-1559 fees and limit, its data, its
  // nonce) before the user confirms it.
  const kSubmitted = 3;
  async function showDetails(coin, chainId, id) {
    state.details = [coin, chainId, id];
    const {transactionInfo: info} = await services.TxService.getTransactionInfo(coin, chainId, id);
    const section = $('tx-details');
    if (!info) {
      section.hidden = true;
      state.details = null;
      return;
    }
    section.hidden = false;
    const eth = coin === kEth;
    const union = info.txDataUnion || {};
    const data = union.ethTxData1559 || (union.ethTxData ? {baseData: union.ethTxData} : null);
    const base = data ? data.baseData : null;
    section.setAttribute('data-id', info.id);
    section.setAttribute('data-status', kStatusNames[info.txStatus]);
    const fields = [coinName(coin), kStatusNames[info.txStatus], info.txHash || ''];
    if (base) {
      const kind = data.maxFeePerGas ? 'fees ' + data.maxPriorityFeePerGas + '/' + data.maxFeePerGas
                                     : 'gas price ' + base.gasPrice;
      fields.push('to ' + base.to, 'value ' + base.value, 'nonce ' + (base.nonce || '?'),
                  kind, 'gas limit ' + base.gasLimit,
                  'data 0x' + base.data.map((b) => b.toString(16).padStart(2, '0')).join(''));
    }
    $('tx-summary').textContent = fields.join(' · ');
    $('tx-speedup').hidden = $('tx-cancel').hidden = !(eth && info.txStatus === kSubmitted);
    $('tx-retry').hidden = !info.isRetriable;
    $('tx-edits').hidden = !(eth && info.txStatus === kUnapproved);
  }

  async function replaceTransaction(cancel) {
    const [coin, chainId, id] = state.details;
    const reply = await services.TxService.speedupOrCancelTransaction(coin, chainId, id, cancel);
    note(reply.success ? (cancel ? 'cancelled by ' : 'sped up by ') + reply.txMetaId
                       : 'not replaced: ' + reply.errorMessage);
    if (reply.success) state.details = [coin, chainId, reply.txMetaId];
    await refreshTransactions();
  }

  async function retryTransaction() {
    const [coin, chainId, id] = state.details;
    const reply = await services.TxService.retryTransaction(coin, chainId, id);
    note(reply.success ? 'retried as ' + reply.txMetaId : 'not retried: ' + reply.errorMessage);
    if (reply.success) state.details = [coin, chainId, reply.txMetaId];
    await refreshTransactions();
  }

  // The four edits; numbers are typed in decimal and sent as hexadecimal,
  // data as hexadecimal bytes.
  function hexField(id) {
    const typed = $(id).value.trim();
    if (typed === '') return '';
    if (!/^[0-9]+$/.test(typed)) throw new Error('not a number: ' + typed);
    return hexOf(typed);
  }
  async function edit(what) {
    const [, chainId, id] = state.details;
    const proxy = services.EthTxManagerProxy;
    let reply;
    if (what === 'gas') {
      reply = await proxy.setGasPriceAndLimitForUnapprovedTransaction(
          chainId, id, hexField('edit-gas-price'), hexField('edit-gas-limit'));
    } else if (what === 'fees') {
      reply = await proxy.setGasFeeAndLimitForUnapprovedTransaction(
          chainId, id, hexField('edit-priority-fee'), hexField('edit-max-fee'),
          hexField('edit-fee-limit'));
    } else if (what === 'data') {
      const typed = $('edit-data').value.trim().replace(/^0x/, '');
      if (!/^([0-9a-fA-F]{2})*$/.test(typed)) throw new Error('not hexadecimal bytes');
      const bytes = [];
      for (let i = 0; i < typed.length; i += 2) bytes.push(parseInt(typed.substr(i, 2), 16));
      reply = await proxy.setDataForUnapprovedTransaction(chainId, id, bytes);
    } else {
      reply = await proxy.setNonceForUnapprovedTransaction(chainId, id, hexField('edit-nonce'));
    }
    note(reply.success ? 'edited ' + what : 'not edited: ' + what);
    await refreshTransactions();
  }

  async function refresh() {
    const {synced: created} = await services.KeyringService.isWalletCreated();
    if (!created) { setState('onboarding'); return; }
    const {locked} = await services.KeyringService.isLocked();
    if (locked) { setState('locked'); return; }
    const {network} = await services.JsonRpcService.getNetwork(kEth, null);
    state.network = network;
    $('network').textContent = network.chainName + ' ' + network.chainId;
    $('network-icon').src = asset('network-' + (network.symbol || 'eth').toLowerCase() + '.svg') ||
                            asset('network-testnet.svg');
    const {allAccounts} = await services.KeyringService.getAllAccounts();
    for (const name of Object.keys(kCoins)) {
      state.accounts[name] = allAccounts.accounts.filter(
          (a) => a.accountId.coin === kCoins[name].coin &&
                 (name === 'eth' || a.accountId.keyringId in kCoins[name].keyrings));
    }
    state.ethAccounts = state.accounts.eth;
    await refreshBalances();
    await refreshTransactions();
    setState('unlocked');
    document.body.setAttribute('data-refreshed', String(++state.refreshes));
  }

  async function createWallet() {
    const password = $('create-password').value;
    const {mnemonic} = await services.KeyringService.createWallet(password);
    $('phrase').textContent = mnemonic;
    note(mnemonic ? 'created' : 'not created');
    await refresh();
  }

  async function restoreWallet() {
    const phrase = $('restore-phrase').value.trim().split(/\s+/).join(' ');
    const {isValidMnemonic} =
        await services.KeyringService.restoreWallet(phrase, $('restore-password').value, false);
    note(isValidMnemonic ? 'restored' : text('zelkoWalletInvalidMnemonic', 'The recovery phrase is not valid'));
    await refresh();
  }

  // A new account of the chosen coin on its main network.
  async function addAccount() {
    const name = $('add-account-coin').value;
    const coin = kCoins[name];
    if (!coin) { note('no such coin'); return; }
    const keyring = coin.keyrings ? Number(Object.keys(coin.keyrings)[0]) : 0;
    const count = state.accounts[name].length + 1;
    const label = {eth: 'Ethereum', btc: 'Bitcoin', zec: 'Zcash', sol: 'Solana',
                   fil: 'Filecoin'}[name] + ' ' + count;
    const {account} = await services.KeyringService.addAccount(coin.coin, keyring, label);
    note(account ? 'added ' + label : 'not added');
    await refresh();
  }

  async function unlock() {
    const {success} = await services.KeyringService.unlock($('unlock-password').value);
    note(success ? 'unlocked' : text('zelkoWalletWrongPassword', 'The password is wrong'));
    await refresh();
  }

  // A send of ETH, or of a token when a contract is given, left for the
  // user to confirm in the list.
  async function send() {
    const coin = $('send-coin').value || 'eth';
    if (coin !== 'eth') return sendCoin(coin);
    const to = $('send-to').value.trim();
    const token = $('send-token').value.trim();
    const from = state.ethAccounts[0];
    if (!from || !state.network) { note('no account'); return; }
    let amount;
    try { amount = hexOf($('send-amount').value.trim()); } catch (e) { note('bad amount'); return; }
    let base = {nonce: '', gasPrice: '', gasLimit: '', to, value: amount, data: [], signOnly: false,
                signedTransaction: null};
    if (token) {
      const {success, data} = await services.EthTxManagerProxy.makeERC20TransferData(to, amount);
      if (!success) { note('bad transfer'); return; }
      base = Object.assign(base, {to: token, value: '0x0', data});
    }
    const union = state.network.isEip1559
        ? {ethTxData1559: {baseData: base, chainId: state.network.chainId, maxPriorityFeePerGas: '',
                           maxFeePerGas: '', gasEstimation: null}}
        : {ethTxData: base};
    const reply = await services.TxService.addUnapprovedTransaction(union, state.network.chainId,
                                                                    from.accountId);
    note(reply.success ? 'queued ' + reply.txMetaId : 'refused: ' + reply.errorMessage);
    document.body.setAttribute('data-sends', String(++state.sends));
    await refreshTransactions();
  }

  // A send of another coin from its first account: Bitcoin and Zcash pick
  // the coins to spend and the fee, Solana builds a system transfer,
  // Filecoin asks its node for the gas; the user confirms it in the list.
  async function sendCoin(name) {
    const from = state.accounts[name][0];
    if (!from) { note('no account'); return; }
    const to = $('send-to').value.trim();
    const typed = $('send-amount').value.trim();
    if (!/^[0-9]+$/.test(typed) || BigInt(typed) === 0n || BigInt(typed) >= 2n ** 64n) {
      note('bad amount');
      return;
    }
    let union;
    if (name === 'btc') {
      union = {btcTxData: {to, amount: typed, sendingMaxAmount: false, fee: 0, inputs: [],
                           outputs: []}};
    } else if (name === 'zec') {
      union = {zecTxData: {to, amount: typed, fee: 0, inputs: [], outputs: []}};
    } else if (name === 'sol') {
      const {txData, errorMessage} =
          await services.SolanaTxManagerProxy.makeSystemProgramTransferTxData(from.address, to,
                                                                              typed);
      if (!txData) { note('refused: ' + errorMessage); return; }
      union = {solanaTxData: txData};
    } else {
      union = {filTxData: {nonce: '', gasPremium: '', gasFeeCap: '', gasLimit: '', maxFee: '', to,
                           value: typed}};
    }
    const reply = await services.TxService.addUnapprovedTransaction(union, chainOf(from),
                                                                    from.accountId);
    note(reply.success ? 'queued ' + reply.txMetaId : 'refused: ' + reply.errorMessage);
    document.body.setAttribute('data-sends', String(++state.sends));
    await refreshTransactions();
  }

  async function approve(coin, chainId, id) {
    const reply = await services.TxService.approveTransaction(coin, chainId, id);
    note(reply.status ? 'approved' : 'not approved: ' + reply.errorMessage);
    await refreshTransactions();
  }

  // An Ethereum account from a keystore file the user picks: the file is
  // read only once the user chose it, and at most a small one.
  const kMaxKeystoreSize = 64 * 1024;
  async function importKeystore() {
    const input = $('import-file');
    const file = input.files[0];
    if (!file) return;
    input.value = '';
    if (file.size > kMaxKeystoreSize) { note('the keystore file is too large'); return; }
    const json = await file.text();
    const name = $('import-name').value.trim() || file.name.replace(/\.json$/i, '');
    const {account} = await services.KeyringService.importAccountFromJson(
        name, $('import-password').value, json);
    note(account ? 'imported ' + account.address
                 : text('zelkoWalletImportFromJsonFailed', 'The keystore file was not imported'));
    document.body.setAttribute('data-imported', account ? account.address.toLowerCase() : 'none');
    await refresh();
  }

  function watchToken() {
    const token = $('watch-token').value.trim();
    if (token && !state.tokens.includes(token)) state.tokens.push(token);
    return refresh();
  }

  // Every action reports its failure on the page rather than dropping it.
  const guarded = (action) => () => action().catch((e) => note('failed: ' + e.message));
  $('create').addEventListener('click', guarded(createWallet));
  $('unlock').addEventListener('click', guarded(unlock));
  $('restore').addEventListener('click', guarded(restoreWallet));
  $('add-account').addEventListener('click', guarded(addAccount));
  $('lock').addEventListener('click', guarded(() => services.KeyringService.lock() || refresh()));
  $('send').addEventListener('click', guarded(send));
  $('watch').addEventListener('click', guarded(watchToken));
  $('tx-speedup').addEventListener('click', guarded(() => replaceTransaction(false)));
  $('tx-cancel').addEventListener('click', guarded(() => replaceTransaction(true)));
  $('tx-retry').addEventListener('click', guarded(retryTransaction));
  $('edit-gas').addEventListener('click', guarded(() => edit('gas')));
  $('edit-fees').addEventListener('click', guarded(() => edit('fees')));
  $('edit-data-set').addEventListener('click', guarded(() => edit('data')));
  $('edit-nonce-set').addEventListener('click', guarded(() => edit('nonce')));
  // The browser's sign-in page opens in a tab of the profile's window.
  $('sign-in').addEventListener('click', () => { services.KeyringService.openSignIn(); });
  // The button asks for the file (the click is the user's act the chooser
  // needs); the pick imports it.
  $('import-choose').addEventListener('click', () => $('import-file').click());
  $('import-file').addEventListener('change', guarded(importKeystore));
  // The buttons' labels in the browser's language.
  const kLabels = {
    'sign-in': 'zelkoWalletSignIn', 'create': 'zelkoWalletWelcomeNewWalletTitle',
    'restore': 'zelkoWalletWelcomeRestoreButton', 'unlock': 'zelkoWalletLockScreenButton',
    'lock': 'zelkoWalletWalletPopupLock', 'add-account': 'zelkoWalletAddAccount',
    'watch': 'zelkoWalletWatchListAdd', 'import-choose': 'zelkoWalletImportAccountFile',
    'send': 'zelkoWalletSend', 'tx-speedup': 'zelkoWalletTransactionSpeedup',
    'tx-cancel': 'zelkoWalletTransactionCancel', 'tx-retry': 'zelkoWalletTransactionRetry',
    'edit-gas': 'zelkoWalletEditGasSetCustom', 'edit-fees': 'zelkoWalletEditGasSetCustom',
    'edit-data-set': 'zelkoWalletEditData', 'edit-nonce-set': 'zelkoWalletEditNonce',
  };
  for (const [id, key] of Object.entries(kLabels)) {
    const label = text(key, '');
    if (label) $(id).textContent = label;
  }
  window.talvexWallet = {refresh: guarded(refresh)};
  try {
    connect();
    refresh().catch((e) => note('failed: ' + e.message));
  } catch (e) {
    note('failed: ' + e.message);
  }
})();
)js";
}

std::string WalletPageScriptLicense() {
  return "The wallet page's script is part of Talvex Browser and shares its licence.\n";
}

}  // namespace talvex_wallet_resources
