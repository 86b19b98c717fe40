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

// navigator.mediaSession: the page's handlers for media actions. The ones
// the picture-in-picture window has buttons for are told to the browser
// while the document's video is in the window; a press comes back as an
// event on a node of the session's own, which runs the page's handler.
const windowActions = ['previoustrack', 'nexttrack', 'skipad', 'togglemicrophone', 'togglecamera',
                       'hangup', 'previousslide', 'nextslide'];
const sessionActions = ['play', 'pause', 'seekbackward', 'seekforward', 'stop', 'seekto',
                        'enterpictureinpicture', 'voiceactivity', ...windowActions];
const playbackStates = ['none', 'paused', 'playing'];
const addEventListenerOf = global.EventTarget.prototype.addEventListener;
class MediaSession {
  #handlers = new MapOf();
  #metadata = null;
  #playbackState = 'none';
  #microphoneActive = false;
  #cameraActive = false;
  #target = null;

  setActionHandler(action, handler) {
    const name = StringOf(action);
    if (!arrayIncludes(sessionActions, name)) {
      throw new TypeErrorOf("Failed to execute 'setActionHandler' on 'MediaSession': The " +
                            "provided value '" + name + "' is not a valid enum value of type " +
                            'MediaSessionAction.');
    }
    if (handler !== null && handler !== undefined && typeof handler !== 'function') {
      throw new TypeErrorOf("Failed to execute 'setActionHandler' on 'MediaSession': The " +
                            "callback provided as parameter 2 is not a function.");
    }
    if (handler === null || handler === undefined) {
      mapDelete(this.#handlers, name);
    } else {
      mapSet(this.#handlers, name, handler);
      if (arrayIncludes(windowActions, name)) { this.#listen(); }
    }
    this.#report();
  }
  setMicrophoneActive(active) { this.#microphoneActive = !!active; this.#report(); }
  setCameraActive(active) { this.#cameraActive = !!active; this.#report(); }
  setPositionState() {}
  get metadata() { return this.#metadata; }
  set metadata(value) { this.#metadata = value === undefined ? null : value; }
  get playbackState() { return this.#playbackState; }
  set playbackState(value) {
    const state = StringOf(value);
    // An unknown state is ignored, as for any enumeration attribute.
    if (arrayIncludes(playbackStates, state)) { this.#playbackState = state; }
  }

  // The session's node, listened to once for every window action.
  #listen() {
    if (this.#target !== null) { return; }
    this.#target = natives.mediaSessionTarget();
    if (this.#target === null) { return; }
    for (let i = 0; i < windowActions.length; ++i) {
      const name = windowActions[i];
      callFunction(addEventListenerOf, this.#target, 'mediasession-' + name, () => {
        const handler = mapGet(this.#handlers, name);
        if (handler === undefined) { return; }
        try {
          callFunction(handler, this, ownRecord({action: name}));
        } catch (error) {
          callFunction(consoleError, global.console, error);
        }
      });
    }
  }
  #report() {
    let names = '';
    for (let i = 0; i < windowActions.length; ++i) {
      if (mapHas(this.#handlers, windowActions[i])) { names += windowActions[i] + ','; }
    }
    natives.setMediaSession(names, this.#microphoneActive, this.#cameraActive);
  }
}
const mediaSession = new MediaSession();
natives.implement('Navigator', {get mediaSession() { return mediaSession; }});
defineProperty(global, 'MediaSession', {value: MediaSession, writable: true, configurable: true});
