import {JSDOM, VirtualConsole} from 'jsdom';
import {readFileSync} from 'node:fs';
const file = process.argv[2];
const vc = new VirtualConsole();
vc.on('jsdomError', e => console.error('jsdomError', e.message));
const dom = new JSDOM(readFileSync(file, 'utf8'), {runScripts: 'dangerously', url: 'http://127.0.0.1:8860/cmp/x.html', pretendToBeVisual: true, virtualConsole: vc});
dom.window.addEventListener('load', () => setTimeout(() => { console.log(dom.window.document.title); process.exit(0); }, 1500));
