// Decodes documents as jsdom, the reference DOM, does: for each case, the
// bytes served with a Content-Type, read through its encoding sniffing (a
// byte order mark, the Content-Type's charset, a <meta> in the first 1024
// bytes, else windows-1252). Prints, per case in order, the document's
// characterSet, charset, inputEncoding and its body's textContent, as one
// JSON array.
//
// Usage: node encoding_reference.mjs CASES.json
// (CASES.json: [{"bytes": base64, "contentType": "text/html; charset=..."}])
import {readFileSync} from 'node:fs';
import {JSDOM} from 'jsdom';

const cases = JSON.parse(readFileSync(process.argv[2], 'utf8'));
const out = cases.map(({bytes, contentType}) => {
  const {document} = new JSDOM(Buffer.from(bytes, 'base64'), {contentType}).window;
  return {
    characterSet: document.characterSet,
    charset: document.charset,
    inputEncoding: document.inputEncoding,
    text: document.body ? document.body.textContent : '',
  };
});
process.stdout.write(JSON.stringify(out));
