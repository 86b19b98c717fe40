// fingerprintjs2 in a shared worker of the library page: loaded by fetch
// and run in the worker's global, then, for each document that asks (its
// message names the sources to leave out), run from a timer as a page
// would run it, its list of sources sent back through the asking port.
'use strict';
const loaded = fetch('/lib/fingerprintjs2/fingerprint2.js')
  .then(response => response.text())
  .then(text => { (0, eval)(text); });
onconnect = event => {
  const port = event.ports[0];
  port.onmessage = message => loaded.then(
    () => setTimeout(() => Fingerprint2.get({excludes: message.data.excludes},
                                            list => port.postMessage(list)), 1),
    error => port.postMessage({error: String(error)}));
};
