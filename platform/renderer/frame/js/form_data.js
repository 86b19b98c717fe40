// FormData (idl/form_data.idl) of a window's world and a worker's global: a
// list of entries, a string or a File each. The glue has checked `this` and
// converted the names; built when a script first uses it. The File and
// Blob members are blob.js's (platformShared); a form's own entries are
// the window's (platformShared.formEntries, dom.js's).
const FormDataPrototypeOf = global.FormData.prototype;
const isBlob = value => value !== null && typeof value === 'object' && !!platformShared.blobBytes &&
                        platformShared.blobBytes(value) !== null;
const fileNameOf = value => platformShared.fileName ? platformShared.fileName(value) : null;
// The entry's value: a string, or a File (a Blob that is not one becomes
// one, named "blob" or `filename`; a File given a filename, a copy so named).
function entryValue(value, filename, method) {
  if (!isBlob(value)) {
    if (filename !== undefined) {
      throw new TypeErrorOf("Failed to execute '" + method + "' on 'FormData': parameter 2 is not of type 'Blob'.");
    }
    return StringOf(value);
  }
  const name = fileNameOf(value);
  // (A world without File keeps the blob.)
  if ((name !== null && filename === undefined) || !platformShared.makeFile) { return value; }
  const options = objectCreate(null);
  defineData(options, 'type', platformShared.blobType(value));
  if (name !== null) { defineData(options, 'lastModified', platformShared.fileModified(value)); }
  return platformShared.makeFile(platformShared.blobBytes(value), filename !== undefined ? StringOf(filename) : name !== null ? name : 'blob',
                                 options);
}
// A new FormData of `entries` ([name, value, filename or null, type], a
// file's value its bytes), through the interface as it was before any page
// script: what a body's formData() gives, in a window and in a worker.
const FormDataOf = global.FormData, formDataAppendOf = FormDataPrototypeOf.append;
platformShared.makeFormData = entries => {
  const data = new FormDataOf();
  for (let i = 0; i < entries.length; ++i) {
    const name = entries[i][0], value = entries[i][1], filename = entries[i][2], type = entries[i][3];
    if (filename === null) {
      callFunction(formDataAppendOf, data, name, value);
    } else {
      const options = objectCreate(null);
      options.type = type;
      callFunction(formDataAppendOf, data, name, platformShared.makeFile(value, filename, options));
    }
  }
  return data;
};
let formDataEntriesOf = null, formDataListOf = null;
natives.implementOnUse(['FormData'], () => {
  const formDataPrototype = FormDataPrototypeOf;
  const newFormData = () => {
    const data = new FormDataImpl();
    setPrototypeOf(data, formDataPrototype);
    natives.brand('FormData', data);
    return data;
  };
  class FormDataImpl {
    #list = [];
    constructor(form, submitter) {
      if (form === undefined && (submitter === undefined || submitter === null)) { return; }
      // A form's entries (and its formdata listeners' additions): a
      // window's (dom.js); a worker has no forms.
      if (!platformShared.formEntries) {
        throw new TypeErrorOf("Failed to construct 'FormData': parameter 1 is not of type 'HTMLFormElement'.");
      }
      this.#list = platformShared.formEntries(form, submitter === undefined ? null : submitter, list => {
        const data = newFormData();
        data.#list = list;
        return data;
      }, data => data.#list);
    }
    static {
      // [name, value, file] entries for the encoder, `file` {name, type,
      // bytes} without the bytes of a picked file (`picked` gets it);
      // null for anything but a FormData.
      formDataListOf = value => {
        if (value === null || typeof value !== 'object' || !(#list in value)) { return null; }
        const list = [];
        for (let i = 0; i < value.#list.length; ++i) { append(list, [value.#list[i][0], value.#list[i][1]]); }
        return list;
      };
      formDataEntriesOf = (value, picked) => {
        if (value === null || typeof value !== 'object' || !(#list in value)) { return null; }
        const entries = [];
        for (let i = 0; i < value.#list.length; ++i) {
          const name = value.#list[i][0], item = value.#list[i][1];
          if (typeof item === 'string') { append(entries, [name, item]); continue; }
          const file = {__proto__: null, name: fileNameOf(item) === null ? 'blob' : fileNameOf(item),
                        type: platformShared.blobType(item), bytes: platformShared.blobBytes(item)};
          if (platformShared.readPicked) {
            const reading = platformShared.readPicked(item);
            if (reading !== null) { append(picked, [file, reading]); }
          }
          append(entries, [name, '', file]);
        }
        return entries;
      };
      natives.implement('FormData', {
        __proto__: null,
        constructor(newTarget, form, submitter) {
          const data = new FormDataImpl(form, submitter);
          const prototype = newTarget.prototype;
          setPrototypeOf(data, prototype !== null && typeof prototype === 'object' ? prototype : formDataPrototype);
          natives.brand('FormData', data);
          return data;
        },
        append(name, value, filename) { append(this.#list, [name, entryValue(value, filename, 'append')]); },
        set(name, value, filename) {
          const item = entryValue(value, filename, 'set');
          const out = [];
          let found = false;
          for (let i = 0; i < this.#list.length; ++i) {
            if (this.#list[i][0] !== name) { append(out, this.#list[i]); }
            else if (!found) { found = true; append(out, [name, item]); }
          }
          if (!found) { append(out, [name, item]); }
          this.#list = out;
        },
        delete(name) {
          const keep = [];
          for (let i = 0; i < this.#list.length; ++i) {
            if (this.#list[i][0] !== name) { append(keep, this.#list[i]); }
          }
          this.#list = keep;
        },
        get(name) {
          for (let i = 0; i < this.#list.length; ++i) { if (this.#list[i][0] === name) { return this.#list[i][1]; } }
          return null;
        },
        getAll(name) {
          const out = [];
          for (let i = 0; i < this.#list.length; ++i) { if (this.#list[i][0] === name) { append(out, this.#list[i][1]); } }
          return out;
        },
        has(name) {
          for (let i = 0; i < this.#list.length; ++i) { if (this.#list[i][0] === name) { return true; } }
          return false;
        },
        // The pair iterator's (and forEach's) entry at `index`, read at
        // each step; undefined past the end.
        iterable(index) {
          return index < this.#list.length ? [this.#list[index][0], this.#list[index][1]] : undefined;
        },
      });
    }
  }
});
platformShared.formDataEntries = (value, picked) => formDataEntriesOf ? formDataEntriesOf(value, picked) : null;
// A copy of a FormData's [name, value] entries; null for anything else.
platformShared.formDataList = value => formDataListOf ? formDataListOf(value) : null;
