// The outside JavaScript IPFS node (npm "ipfs", pinned in package.json) run
// as the browser's node program: the command line the browser gives its node
// is passed to the node's own command-line tool, with the few switches that
// tool lacks dropped, and the node kept to this machine — no bootstrap peers,
// no local discovery, no preloading, no swarm, no update check. Everything
// it serves listens on 127.0.0.1 (the browser sets the API and gateway
// addresses in the configuration).
//
// Started through a small program file the tests write (see
// test_node_program.cc), so the process's command line stays
// "node <program> daemon ...", which the launcher's stale-lock check reads.
import fs from 'node:fs';
import path from 'node:path';

const repo = process.env.IPFS_PATH || '';
const given = process.argv.slice(2);
const command = given[0] || '';

// The tool would ask the registry for a newer release of itself.
process.env.NO_UPDATE_NOTIFIER = '1';
// The tool renames its process; the launcher recognises its daemon by the
// command line, so the name stays as started.
const title = process.title;
Object.defineProperty(process, 'title', {get: () => title, set: () => {}, configurable: true});

// Changes the repository's configuration in place; a missing or unreadable
// one is left alone (the browser's launcher reports that itself).
function editConfig(edit) {
  const file = path.join(repo, 'config');
  let config;
  try {
    config = JSON.parse(fs.readFileSync(file, 'utf8'));
  } catch {
    return;
  }
  config.Addresses = config.Addresses || {};
  edit(config);
  fs.writeFileSync(file, JSON.stringify(config, null, 2));
}

// After "init": no remote-procedure server (a fixed port that a second node
// on the machine could not take), no delegates, no bootstrap peers, no
// local discovery.
function keepOnlyHttpServers(config) {
  delete config.Addresses.RPC;
  config.Addresses.Delegates = [];
  config.Bootstrap = [];
  config.Discovery = {MDNS: {Enabled: false, Interval: 10}, webRTCStar: {Enabled: false}};
}

let args;
switch (command) {
  case 'init':
    args = ['init', '--profile', 'test', '--emptyRepo'];
    process.on('exit', (code) => {
      if (code === 0) editConfig(keepOnlyHttpServers);
    });
    break;
  case 'shutdown':
    // Without a running daemon the tool would open the repository itself.
    if (!fs.existsSync(path.join(repo, 'api'))) process.exit(0);
    args = ['shutdown'];
    break;
  case 'daemon':
    // The daemon runs on the configuration exactly as the browser wrote it;
    // offline, it meets no peers (so it opens none of the swarm addresses).
    args = ['daemon', '--offline', '--enable-preload=false',
            ...given.slice(1).filter((a) => a !== '--enable-gc' &&
                                            !a.startsWith('--agent-version-suffix'))];
    break;
  default:
    args = given;
}

process.argv = [process.argv[0], process.argv[1], ...args];
await import(new URL('./node_modules/ipfs/src/cli.js', import.meta.url).href);
