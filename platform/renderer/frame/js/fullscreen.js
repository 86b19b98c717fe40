// The Fullscreen API over the full-screen natives (fullscreen_binding.cc),
// which keep the document's full-screen element and ask the browser.
const elementPrototype = global.Element.prototype;
const fullscreenDocumentPrototype = global.Document.prototype;
const getter = (target, name, get) =>
    defineProperty(target, name, {get, configurable: true, enumerable: true});
const requestFailures = ownRecord({
  NotConnected: 'The element is not connected to its document.',
  NotAllowed: 'Permissions check failed: API can only be initiated by a user gesture.',
  DisallowedFrame: 'Disallowed by permissions policy.',
  Refused: 'The browser refused to enter full screen.',
});

define(elementPrototype, 'requestFullscreen', function requestFullscreen(options) {
  // The options dictionary ("navigationUI") changes nothing here, but a
  // value that is no dictionary is refused as Web IDL refuses it.
  if (options !== undefined && options !== null && typeof options !== 'object' &&
      typeof options !== 'function') {
    return promiseReject(new TypeErrorOf("Failed to execute 'requestFullscreen' on 'Element': " +
                                         "The provided value is not of type 'FullscreenOptions'."));
  }
  const result = natives.request(this);
  if (result === undefined) {
    return promiseReject(new TypeErrorOf('Illegal invocation'));
  }
  if (result !== '') {
    return promiseReject(new TypeErrorOf("Failed to execute 'requestFullscreen' on 'Element': " +
                                         requestFailures[result]));
  }
  return promiseResolve(undefined);
}, true);
define(fullscreenDocumentPrototype, 'exitFullscreen', function exitFullscreen() {
  return natives.exit()
      ? promiseResolve(undefined)
      : promiseReject(new TypeErrorOf("Failed to execute 'exitFullscreen' on 'Document': " +
                                      'Document not active'));
}, true);
getter(fullscreenDocumentPrototype, 'fullscreenElement',
       function fullscreenElement() { return natives.element(); });
getter(fullscreenDocumentPrototype, 'fullscreenEnabled',
       function fullscreenEnabled() { return natives.enabled(); });
getter(fullscreenDocumentPrototype, 'fullscreen',
       function fullscreen() { return natives.element() !== null; });
