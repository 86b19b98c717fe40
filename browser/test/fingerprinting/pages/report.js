// Runs the fingerprinting libraries a page loaded, one after another, and
// hands the browser's fingerprint check what each found: its id, a digest
// and a sample of each source's value (so a change of one source shows),
// the sources that reported an error, the time each took as the library
// reports it, and, in the top document, the same from a frame of the same
// site (another host of it).
//
// window.fingerprintReport: a promise of {<library>: {id, sources, samples,
// errors, durations, frame: {id, sources, errors}}}; window.fingerprintReadings
// the same without the frame's (settled before the frame runs).
'use strict';
(() => {
  // What fingerprintjs2 reads in a worker: the worker's own navigator and
  // clock (every other source is the page's).
  const workerKept = ['userAgent', 'language', 'deviceMemory', 'hardwareConcurrency',
                      'timezoneOffset'];
  const workerExcludes = {};
  for (const key of ['webdriver', 'colorDepth', 'pixelRatio', 'screenResolution',
      'availableScreenResolution', 'timezone', 'sessionStorage', 'localStorage',
      'indexedDb', 'addBehavior', 'openDatabase', 'cpuClass', 'platform', 'doNotTrack',
      'plugins', 'canvas', 'webgl', 'webglVendorAndRenderer', 'adBlock',
      'hasLiedLanguages', 'hasLiedResolution', 'hasLiedOs', 'hasLiedBrowser',
      'touchSupport', 'fonts', 'fontsFlash', 'audio', 'enumerateDevices']) {
    workerExcludes[key] = true;
  }
  // A worker's list of {key, value}, as a reading: with the sources the
  // worker read otherwise than its page does ("unlikeThePage").
  const workerReading = (list, started) => {
    const components = {}, errors = [];
    for (const {key, value} of list) {
      components[key] = value;
    }
    for (const key of workerKept) {
      if (!(key in components)) { errors.push(key + ': missing'); }
    }
    const page = {
      userAgent: navigator.userAgent, language: navigator.language,
      deviceMemory: navigator.deviceMemory || 'not available',
      hardwareConcurrency: navigator.hardwareConcurrency || 'not available',
      timezoneOffset: new Date().getTimezoneOffset(),
    };
    components.unlikeThePage = workerKept.filter(key => page[key] !== components[key]);
    const id = Fingerprint2.x64hash128(list.map(c => JSON.stringify(c.value)).join(), 31);
    return {id, components, errors, durations: {all: performance.now() - started}};
  };

  // Each library as its own documentation runs it, by the global it
  // defines: {id, components: {name: value}, errors: [text], durations:
  // {name: ms}}.
  const libraries = {
    fingerprintjs: () => typeof FingerprintJS === 'object' &&
      FingerprintJS.load({monitoring: false}).then(agent => agent.get()).then(result => {
        const components = {}, durations = {}, errors = [];
        for (const [name, component] of Object.entries(result.components)) {
          durations[name] = component.duration;
          if ('error' in component) {
            errors.push(name + ': ' + component.error);
          } else {
            components[name] = component.value;
          }
        }
        return {id: result.visitorId, components, errors, durations};
      }),
    thumbmark: () => typeof ThumbmarkJS === 'object' &&
      new ThumbmarkJS.Thumbmark({logging: false, performance: true}).get().then(result => {
        const durations = {};
        for (const [name, ms] of Object.entries(result.elapsed || {})) {
          if (!name.startsWith('_')) { durations[name] = ms; }
        }
        const errors = (result.error || []).map(e => (e.component || e.type) + ': ' + e.message);
        return {id: result.thumbmark, components: result.components, errors, durations};
      }),
    // The library hands each source's value to its preprocessor as the
    // source ends, one after another: the time since the previous one is
    // the source's.
    fingerprintjs2: () => typeof Fingerprint2 === 'function' && new Promise(resolve => {
      const durations = {};
      let last = performance.now();
      const preprocessor = (key, value) => {
        const now = performance.now();
        durations[key] = now - last;
        last = now;
        return value;
      };
      Fingerprint2.get({preprocessor}, list => {
        const components = {}, errors = [];
        for (const {key, value} of list) {
          // The library writes its failures in place of the value: its
          // markers, or the text of what a source threw.
          if (value === 'error' || value === 'audioTimeout' ||
              (typeof value === 'string' && /^[A-Za-z]*Error: /.test(value))) {
            errors.push(key + ': ' + value);
          } else {
            components[key] = value;
          }
        }
        const id = Fingerprint2.x64hash128(list.map(c => JSON.stringify(c.value)).join(), 31);
        resolve({id, components, errors, durations});
      });
    }),
    // fingerprintjs2 again, in a dedicated worker of the page (where the
    // page asks for it), on what a worker has of its own: the navigator
    // and the clock. A worker is farbled as its page: these sources read
    // as the page's own fingerprintjs2 reads them.
    'fingerprintjs2-worker': () => window.fingerprintInWorker && typeof Worker === 'function' &&
      fetch('/lib/fingerprintjs2/fingerprint2.js').then(response => response.text()).then(text => {
        const runner = `
          // From a timer, as a page would run it.
          setTimeout(() => Fingerprint2.get({excludes: ${JSON.stringify(workerExcludes)}},
                                            list => postMessage(list)), 1);`;
        const url = URL.createObjectURL(new Blob([text, runner], {type: 'text/javascript'}));
        const started = performance.now();
        return new Promise((resolve, reject) => {
          const worker = new Worker(url);
          const timeout = setTimeout(() => reject(new Error('the worker did not answer')), 20000);
          worker.onerror = event => {
            clearTimeout(timeout);
            reject(new Error('worker: ' + (event.message || 'error')));
          };
          worker.onmessage = event => {
            clearTimeout(timeout);
            worker.terminate();
            URL.revokeObjectURL(url);
            resolve(workerReading(event.data, started));
          };
        });
      }),
    // And in a shared worker of the page's origin, which has no frame: the
    // browser decides its protection for the worker's own script.
    'fingerprintjs2-shared-worker': () => window.fingerprintInWorker &&
      typeof SharedWorker === 'function' && new Promise((resolve, reject) => {
        const started = performance.now();
        const worker = new SharedWorker('/fingerprinting/shared_worker.js', 'fingerprintjs2');
        const timeout = setTimeout(() => reject(new Error('the worker did not answer')), 20000);
        worker.onerror = event => {
          clearTimeout(timeout);
          reject(new Error('shared worker: ' + (event.message || 'error')));
        };
        worker.port.onmessage = event => {
          clearTimeout(timeout);
          worker.port.close();
          if (event.data && event.data.error) {
            reject(new Error('shared worker: ' + event.data.error));
            return;
          }
          resolve(workerReading(event.data, started));
        };
        worker.port.postMessage({excludes: workerExcludes});
      }),
  };

  // 32-bit FNV-1a over a value's JSON, as 8 hex digits.
  const digest = value => {
    const text = JSON.stringify(value === undefined ? null : value) || 'null';
    let hash = 0x811c9dc5;
    for (let i = 0; i < text.length; ++i) {
      hash = Math.imul(hash ^ text.charCodeAt(i), 0x01000193) >>> 0;
    }
    return ('0000000' + hash.toString(16)).slice(-8);
  };
  const sample = value => {
    const text = JSON.stringify(value === undefined ? null : value) || 'null';
    return text.length > 96 ? text.slice(0, 96) + '...' : text;
  };

  const readingOf = result => {
    const sources = {}, samples = {};
    for (const name of Object.keys(result.components || {}).sort()) {
      sources[name] = digest(result.components[name]);
      samples[name] = sample(result.components[name]);
    }
    return {id: String(result.id || ''), sources, samples, errors: result.errors || [],
            durations: result.durations || {}};
  };

  const runAll = async () => {
    const readings = {};
    for (const [name, run] of Object.entries(libraries)) {
      let started;
      try {
        started = run();
      } catch (error) {
        readings[name] = {id: '', sources: {}, samples: {}, errors: ['run: ' + error],
                          durations: {}};
        continue;
      }
      if (!started) { continue; }  // not on this page
      readings[name] = await started.then(readingOf, error => (
          {id: '', sources: {}, samples: {}, errors: ['run: ' + error], durations: {}}));
    }
    return readings;
  };

  // The same page in a frame of another host of the site; its readings
  // come back by message.
  const frameReadings = () => new Promise(resolve => {
    window.addEventListener('message', event => {
      if (event.data && event.data.fingerprintFrameReport) {
        resolve(event.data.fingerprintFrameReport);
      }
    });
    const frame = document.createElement('iframe');
    frame.src = location.protocol + '//frame.' + location.host + location.pathname + '?frame';
    document.body.appendChild(frame);
  });

  window.reportFingerprint = () => {
    const own = window.fingerprintReadings = runAll();
    if (window !== window.top) {
      window.fingerprintReport = own.then(readings => {
        const brief = {};
        for (const [name, r] of Object.entries(readings)) {
          brief[name] = {id: r.id, sources: r.sources, errors: r.errors};
        }
        window.parent.postMessage({fingerprintFrameReport: brief}, '*');
        return readings;
      });
      return;
    }
    window.fingerprintReport = own.then(async readings => {
      const frame = await frameReadings();
      for (const name of Object.keys(readings)) {
        readings[name].frame = frame[name] || {id: '', sources: {}, errors: ['no frame']};
      }
      return readings;
    });
  };
})();
