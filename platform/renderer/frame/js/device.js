// The device interfaces of device.idl: objects of the platform's event
// targets (their listeners their own) that take the interfaces'
// prototypes and are branded for the glue, which has checked `this` and
// converted the arguments before any member here runs.
// Run on first use (LazyPlatformScript): what it takes of the global comes
// from natives.originals.
const {setTimeout: setTimeoutOf} = natives.originals;
function rejectWith(name, message) { return promiseReject(domError(name, message)); }
// An object of the interface `name`: a platform event target, or a plain
// object for one that is no event target.
function platformObject(name, eventTarget) {
  const object = eventTarget ? new PlatformEventTarget() : {};
  setPrototypeOf(object, natives.originals[name].prototype);
  natives.brand(name, object);
  return object;
}
// Each object's state, and its event handlers by type.
const state = new WeakMapOf();
const handlers = new WeakMapOf();
const handlerMembers = types => {
  const members = objectCreate(null);
  for (let i = 0; i < types.length; ++i) {
    const type = types[i];
    defineProperty(members, 'on' + type, {
      __proto__: null,
      get() { const own = weakMapGet(handlers, this); return own && own[type] ? own[type] : null; },
      set(handler) {
        let own = weakMapGet(handlers, this);
        if (!own) { own = objectCreate(null); weakMapSet(handlers, this, own); }
        own[type] = handler;
      },
      enumerable: true, configurable: true});
  }
  return members;
};
const withHandlers = (types, members) => {
  const all = handlerMembers(types);
  const names = objectKeys(members);
  for (let i = 0; i < names.length; ++i) {
    defineProperty(all, names[i], ownDescriptor(members, names[i]));
  }
  return all;
};

natives.implement('USBDevice', {
  get vendorId() { return weakMapGet(state, this).vendorId; },
  get productId() { return weakMapGet(state, this).productId; },
  get manufacturerName() { return weakMapGet(state, this).manufacturerName; },
  get productName() { return weakMapGet(state, this).productName; },
  get serialNumber() { return weakMapGet(state, this).serialNumber; },
  get opened() { return false; },
  open() { return rejectWith('SecurityError', 'Access denied.'); },
});
natives.implement('USB', withHandlers(['connect', 'disconnect'], {
  getDevices() {
    const infos = natives.usbDevices();
    const devices = [];
    for (let i = 0; i < infos.length; ++i) {
      const device = platformObject('USBDevice', false);
      weakMapSet(state, device, infos[i]);
      append(devices, device);
    }
    return promiseResolve(devices);
  },
  requestDevice(options) { return rejectWith('NotFoundError', 'No device selected.'); },
}));
// Made on first use, as serial and speechSynthesis are.
let usb = null;

// The browser decides whether the page may use Web Bluetooth; there is no
// adapter to find devices with.
natives.implement('Bluetooth', withHandlers(['availabilitychanged'], {
  getAvailability() { return promiseResolve(false); },
  // The options come converted: filters as given (undefined when left
  // out), acceptAllDevices a boolean.
  requestDevice(options) {
    if ((options.filters === undefined) === !options.acceptAllDevices) {
      return promiseReject(new TypeErrorOf("Either 'filters' should be present or " +
                                           "'acceptAllDevices' should be true, but not both."));
    }
    switch (natives.bluetoothRequestDevice()) {
      case 0: return rejectWith('NotFoundError', 'Bluetooth adapter not available.');
      case 1: return rejectWith('SecurityError', 'Web Bluetooth is blocked by policy.');
      default: return rejectWith('NotFoundError', 'Web Bluetooth API globally disabled.');
    }
  },
}));
let bluetooth = null;

natives.implement('Navigator', {
  get usb() { return usb || (usb = platformObject('USB', true)); },
  get bluetooth() { return bluetooth || (bluetooth = platformObject('Bluetooth', true)); },
});

natives.implement('SpeechSynthesisVoice', {
  get voiceURI() { return weakMapGet(state, this).voiceURI; },
  get name() { return weakMapGet(state, this).name; },
  get lang() { return weakMapGet(state, this).lang; },
  get localService() { return weakMapGet(state, this).localService; },
  get default() { return weakMapGet(state, this).default; },
});
natives.implement('SpeechSynthesis', withHandlers(['voiceschanged'], {
  getVoices() { return copyList(weakMapGet(state, this)); },
  get speaking() { return false; },
  get pending() { return false; },
  get paused() { return false; },
  speak(utterance) {},
  cancel() {},
  pause() {},
  resume() {},
}));
// Made when the page first asks for speech; the browser hands the voices
// over after that.
let synthesis = null;
function speechSynthesisOf() {
  if (synthesis) { return synthesis; }
  const made = platformObject('SpeechSynthesis', true);
  weakMapSet(state, made, []);
  setTimeoutOf(() => {
    const voices = natives.speechVoices();
    const list = [];
    for (let i = 0; i < voices.length; ++i) {
      const voice = platformObject('SpeechSynthesisVoice', false);
      weakMapSet(state, voice, voices[i]);
      append(list, voice);
    }
    weakMapSet(state, made, list);
    platformDispatch(made, makeEvent('voiceschanged', made));
  }, 0);
  synthesis = made;
  return made;
}
natives.implement('Window', {
  get speechSynthesis() { return speechSynthesisOf(); },
  // Behind their runtime features (the glue is only there while they are
  // on): no store, no chooser.
  getDigitalGoodsService(serviceProvider) {
    return rejectWith('OperationError', 'unsupported payment method');
  },
  showOpenFilePicker(options) { return rejectWith('AbortError', 'The user aborted a request.'); },
  showSaveFilePicker(options) { return rejectWith('AbortError', 'The user aborted a request.'); },
  showDirectoryPicker(options) { return rejectWith('AbortError', 'The user aborted a request.'); },
});

// Serial and NDEFReader exist only while their features are on (their
// glue is only there then).
const nfcRefusal = () => rejectWith('NotSupportedError', 'NFC is not supported.');
natives.implement('Serial', withHandlers(['connect', 'disconnect'], {
  getPorts() { return promiseResolve([]); },
  requestPort(options) { return rejectWith('NotFoundError', 'No port selected by the user.'); },
}));
let serial = null;
natives.implement('Navigator', {
  get serial() { return serial || (serial = platformObject('Serial', true)); },
});
natives.implement('NDEFReader', withHandlers(['reading', 'readingerror'], {
  constructor(newTarget) {
    const reader = new PlatformEventTarget();
    const prototype = newTarget.prototype;
    setPrototypeOf(reader, prototype !== null && typeof prototype === 'object'
                               ? prototype : natives.originals.NDEFReader.prototype);
    natives.brand('NDEFReader', reader);
    return reader;
  },
  scan(options) { return nfcRefusal(); },
  write(message, options) { return nfcRefusal(); },
  makeReadOnly(options) { return nfcRefusal(); },
}));
// Navigator's protected audience members (behind the Fledge feature, whose
// glue is only there while it is on).
natives.implement('Navigator', {
  joinAdInterestGroup() {
    return rejectWith('NotAllowedError', 'Feature join-ad-interest-group is not enabled.');
  },
  leaveAdInterestGroup() {
    return rejectWith('NotAllowedError', 'Feature join-ad-interest-group is not enabled.');
  },
  runAdAuction() { return promiseResolve(null); },
});
