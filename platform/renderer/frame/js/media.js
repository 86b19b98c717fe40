// <video> and <audio> members and picture-in-picture over the media
// natives (media_binding.cc), which keep each element's play state.
const mediaPrototype = global.HTMLMediaElement.prototype;
const videoPrototype = global.HTMLVideoElement.prototype;
const documentPrototype = global.Document.prototype;
const numberIsFinite = Number.isFinite;
const method = (target, name, value) =>
    defineProperty(target, name, {value, writable: true, configurable: true, enumerable: true});
const accessor = (target, name, get, set) =>
    defineProperty(target, name, {get, set, configurable: true, enumerable: true});
const illegal = () => new TypeErrorOf('Illegal invocation');
// The element's state; throws for a receiver that is no media element.
const stateOf = self => {
  const state = natives.state(self);
  if (state === undefined) { throw illegal(); }
  // Own members only: a page's Object.prototype adds nothing.
  return ownRecord(state);
};

method(mediaPrototype, 'play', function play() {
  if (natives.isMedia(this) === undefined) { return promiseReject(illegal()); }
  return natives.play(this)
      ? promiseResolve(undefined)
      : promiseReject(domError('NotSupportedError',
                               'The element has no supported sources.'));
});
method(mediaPrototype, 'pause', function pause() {
  if (natives.isMedia(this) === undefined) { throw illegal(); }
  natives.pause(this);
});
accessor(mediaPrototype, 'currentTime', function currentTime() { return stateOf(this).currentTime; },
         function currentTime(value) {
           stateOf(this);
           const seconds = NumberOf(value);
           if (!numberIsFinite(seconds)) {
             throw new TypeErrorOf("Failed to set the 'currentTime' property on " +
                                   "'HTMLMediaElement': The provided double value is non-finite.");
           }
           natives.seek(this, seconds);
         });
// NaN until there is media, as for an element whose metadata has not loaded.
accessor(mediaPrototype, 'duration', function duration() {
  const state = stateOf(this);
  return state.hasMedia ? state.duration : NaN;
});
accessor(mediaPrototype, 'paused', function paused() { return stateOf(this).paused; });
accessor(mediaPrototype, 'ended', function ended() { return stateOf(this).ended; });
// HAVE_NOTHING without a source, HAVE_ENOUGH_DATA with one.
accessor(mediaPrototype, 'readyState', function readyState() {
  return stateOf(this).hasMedia ? 4 : 0;
});

class PictureInPictureWindow extends PlatformEventTarget {
  #width;
  #height;
  constructor(width, height) { super(); this.#width = width; this.#height = height; }
  get width() { return this.#width; }
  get height() { return this.#height; }
}
const errorMessages = ownRecord({
  DisabledError: ['InvalidStateError', "'disablePictureInPicture' attribute is present."],
  InvalidStateError: ['InvalidStateError', 'Metadata for the video element are not loaded yet.'],
  NotAllowedError: ['NotAllowedError', "Must be handling a user gesture if there isn't already " +
                                       'an element in Picture-in-Picture.'],
  NotSupportedError: ['NotSupportedError', 'Picture-in-Picture is not available.'],
});
method(videoPrototype, 'requestPictureInPicture', function requestPictureInPicture() {
  if (natives.isVideo(this) !== true) { return promiseReject(illegal()); }
  const result = ownRecord(natives.requestPictureInPicture(this));
  if (result.error !== undefined) {
    const known = errorMessages[result.error];
    return promiseReject(domError(known[0], "Failed to execute 'requestPictureInPicture' on " +
                                            "'HTMLVideoElement': " + known[1]));
  }
  return promiseResolve(new PictureInPictureWindow(result.width, result.height));
});
accessor(documentPrototype, 'pictureInPictureElement',
         function pictureInPictureElement() { return natives.pictureInPictureElement(); });
accessor(documentPrototype, 'pictureInPictureEnabled', function pictureInPictureEnabled() {
  return true;
});
method(documentPrototype, 'exitPictureInPicture', function exitPictureInPicture() {
  return natives.exitPictureInPicture()
      ? promiseResolve(undefined)
      : promiseReject(domError('InvalidStateError',
                               "Failed to execute 'exitPictureInPicture' on 'Document': " +
                               'There is no Picture-in-Picture element in this document.'));
});
defineProperty(global, 'PictureInPictureWindow',
               {value: PictureInPictureWindow, writable: true, configurable: true});
