// Reads a request body back as a server would, with Node's own form parser
// (undici's Response.formData(), multipart/form-data and urlencoded), and
// prints its entries as JSON: [name, text] for a field, [name, {name, type,
// bytes}] for a file, bytes as a list of numbers.
//
// Usage: node read_form_body.mjs CONTENT-TYPE BODY-FILE
import {readFileSync} from 'node:fs';

const [contentType, path] = process.argv.slice(2);
const form = await new Response(readFileSync(path), {headers: {'content-type': contentType}}).formData();
const entries = [];
for (const [name, value] of form) {
  if (typeof value === 'string') {
    entries.push([name, value]);
  } else {
    entries.push([name, {name: value.name, type: value.type,
                         bytes: [...new Uint8Array(await value.arrayBuffer())]}]);
  }
}
process.stdout.write(JSON.stringify(entries));
