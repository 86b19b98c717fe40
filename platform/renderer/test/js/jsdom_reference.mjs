// Loads each corpus page in jsdom, the reference DOM, as the renderer's
// corpus test loads it in the renderer: at https://site.test/page, scripts
// run, /lib/<path> served from this directory's node_modules (jQuery
// from the system's packages), /corpus/<file> from the corpus. Waits for the
// load event (and, on a page that sets window.__pending, for window.__done),
// then prints, per page, the serialised document element and the values
// the page put in window.__results, as one JSON object keyed by file name.
//
// Usage: node jsdom_reference.mjs PAGE.html...
import {readFileSync} from 'node:fs';
import {basename, dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';
import {JSDOM, ResourceLoader, VirtualConsole} from 'jsdom';

const here = dirname(fileURLToPath(import.meta.url));

class LibraryLoader extends ResourceLoader {
  fetch(url, options) {
    const parsed = new URL(url);
    if (parsed.origin === 'https://site.test' && parsed.pathname.startsWith('/corpus/')) {
      // The corpus pages' own files (their style sheets).
      const root = join(here, '..', 'corpus');
      const path = join(root, parsed.pathname.slice('/corpus/'.length));
      if (!path.startsWith(root + '/')) {
        return Promise.reject(new Error('outside the corpus'));
      }
      try {
        return Promise.resolve(readFileSync(path));
      } catch (error) {
        return Promise.reject(error);
      }
    }
    if (parsed.origin === 'https://site.test' && parsed.pathname.startsWith('/lib/')) {
      const rest = parsed.pathname.slice('/lib/'.length);
      // The corpus's jQuery is the system's (Debian's libjs-jquery), as the
      // renderer's tests serve it; the pinned package's files are its dist/.
      const root = rest.startsWith('jquery/') && !rest.startsWith('jquery/dist/')
          ? '/usr/share/javascript' : join(here, 'node_modules');
      const path = join(root, rest);
      if (!path.startsWith(root)) {
        return Promise.reject(new Error('outside the packages'));
      }
      return Promise.resolve(readFileSync(path));
    }
    return Promise.reject(new Error('not served: ' + url));
  }
}

function load(file) {
  return new Promise(resolve => {
    const errors = [];
    const virtualConsole = new VirtualConsole();
    virtualConsole.on('jsdomError', error => errors.push(String(error.message || error)));
    const dom = new JSDOM(readFileSync(file, 'utf8'), {
      url: 'https://site.test/page',
      runScripts: 'dangerously',
      resources: new LibraryLoader(),
      pretendToBeVisual: true,
      virtualConsole,
    });
    const window = dom.window;
    const finish = () => {
      const result = {
        dom: window.document.documentElement.outerHTML,
        results: (window.__results || []).map(String),
        errors: errors.slice(),
      };
      window.close();
      resolve(result);
    };
    window.addEventListener('load', () => {
      const started = Date.now();
      const poll = () => {
        if (!window.__pending || window.__done || Date.now() - started > 5000) {
          finish();
        } else {
          setTimeout(poll, 5);
        }
      };
      setTimeout(poll, 0);
    });
  });
}

const out = {};
for (const file of process.argv.slice(2)) {
  out[basename(file)] = await load(file);
}
process.stdout.write(JSON.stringify(out));
