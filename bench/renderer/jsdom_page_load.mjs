// Times jsdom on the page-load benchmark's pages and on the renderer's
// library pages (platform/renderer/test/library_pages; those jsdom can run,
// without canvas or module scripts): each load parses the page and runs its
// scripts (libraries from the renderer's reference packages, jQuery from
// the system's libjs-jquery) to its load event. Prints the mean
// milliseconds per load of each page.
//
//   node bench/renderer/jsdom_page_load.mjs [loads] [page.html ...]
// (the pages named, or all of them; with names, every page loads once
// first, untimed, so jsdom's own code is as warm as in a run of them all).
import {readFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const packages = join(here, '../../platform/renderer/test/js/node_modules');
const {JSDOM, ResourceLoader, VirtualConsole} = createRequire(join(packages, 'x.js'))('jsdom');
const loads = Number.parseInt(process.argv[2] ?? '20', 10) || 20;

class LibraryLoader extends ResourceLoader {
  fetch(url) {
    const path = new URL(url).pathname.slice('/lib/'.length);
    const root = path.startsWith('jquery/') ? '/usr/share/javascript' : packages;
    return Promise.resolve(readFileSync(join(root, path)));
  }
}

function load(html) {
  return new Promise(resolve => {
    const dom = new JSDOM(html, {url: 'https://site.test/page', runScripts: 'dangerously',
                                 resources: new LibraryLoader(), pretendToBeVisual: true,
                                 // What a page's timers do after the window closed is not timed.
                                 virtualConsole: new VirtualConsole()});
    // The load, and the tasks queued by then (jsdom fires load before the
    // zero-delay timers a page set while it loaded, where a library such
    // as Chartist draws; the renderer may run them first): one zero-delay
    // timer of its own runs after them, as page_load_bench waits for them.
    dom.window.addEventListener('load', () => {
      dom.window.setTimeout(() => {
        const done = dom.window.document.body.getAttribute('data-done');
        dom.window.close();
        resolve(done);
      }, 0);
    });
  });
}

const libraryPages = join(here, '../../platform/renderer/test/library_pages');
const pages = [
  ...['minimal.html', 'jquery.html', 'react.html'].map(page => join(here, 'pages', page)),
  ...['d3', 'handlebars', 'mustache', 'dompurify', 'dompurify-dangerous', 'marked', 'markdown-it',
      'dayjs', 'moment', 'mithril', 'alpine', 'axios', 'inferno', 'anime', 'validator', 'luxon',
      'morphdom', 'turndown', 'htm', 'sortable', 'stimulus', 'knockout', 'petite-vue', 'listjs',
      'tippy', 'focus-trap', 'highlight', 'i18next', 'showdown', 'rxjs', 'mobx', 'nunjucks',
      'xss', 'tree-edits', 'redom', 'cash', 'umbrella', 'linkify', 'mark',
      'prism', 'ejs', 'underscore', 'backbone', 'remarkable', 'date-fns',
      'js-cookie', 'flatpickr', 'hotkeys', 'katex', 'imask', 'choices', 'tom-select', 'papaparse',
      'signals', 'gridjs', 'pikaday', 'sweetalert2', 'quill', 'chartist', 'clipboard',
      'xstate', 'numeral', 'decimal', 'bowser', 'dagre', 'cytoscape', 'squire', 'bootstrap',
      'pristine', 'just-validate', 'squirrelly', 'art-template', 'notiflix', 'izitoast',
      'air-datepicker', 'a11y-dialog', 'driver', 'aos', 'split-type', 'tingle', 'js-datepicker',
      'noty'].map(page => join(libraryPages, page + '.html')),
];
// A page's promise jobs that fail once its window is closed (petite-vue's
// next tick reads the closed document) are after the load, not timed.
process.on('unhandledRejection', () => {});
const only = process.argv.slice(3);
if (only.length > 0) {
  for (const file of pages) { await load(readFileSync(file, 'utf8')); }
}
for (const file of pages.filter(file => only.length === 0 || only.includes(file.split('/').pop()))) {
  const page = file.split('/').pop();
  const html = readFileSync(file, 'utf8');
  await load(html);  // warm-up
  const start = process.hrtime.bigint();
  let done;
  for (let i = 0; i < loads; ++i) { done = await load(html); }
  const ms = Number(process.hrtime.bigint() - start) / 1e6 / loads;
  console.log(`${page}: ${ms.toFixed(2)} ms per load (data-done=${done})`);
}
