// <video> and <audio> over the media natives (media_binding.cc), which keep
// each element's stand-in clock, and picture-in-picture. The elements'
// members are declared in idl/media.idl: the generated glue checks `this`
// and converts the arguments, then calls the implementations registered
// below.
// Run on first use (LazyPlatformScript): what it takes of the global comes
// from natives.originals, as it was before any page script.
const originals = natives.originals;
const setTimeoutOf = originals.setTimeout, queueMicrotaskOf = originals.queueMicrotask;
const later = f => callFunction(setTimeoutOf, global, f, 0);
const getterOf = (I, name) => uncurry(originals['get ' + I + '.prototype.' + name]);
const mediaSrcOf = getterOf('HTMLMediaElement', 'src');
const sourceSrcOf = getterOf('HTMLSourceElement', 'src');
const localNameOf = getterOf('Element', 'localName');
const firstElementChildOf = getterOf('Element', 'firstElementChild');
const nextElementSiblingOf = getterOf('Element', 'nextElementSibling');
const hasAttributeOf = uncurry(originals['Element.prototype.hasAttribute']);
const getAttributeOf = uncurry(originals['Element.prototype.getAttribute']);
const illegal = () => new TypeErrorOf('Illegal invocation');
// The element's stand-in state (own members only: a page's
// Object.prototype adds nothing).
const standInOf = element => ownRecord(natives.state(element));

// The interfaces of their own (MediaError, TimeRanges, the tracks and
// their lists): objects of the classes below, branded and given the
// interface's prototype, whose glue calls the classes' members.
const make = (name, object) => {
  setPrototypeOf(object, originals[name].prototype);
  natives.brand(name, object);
  return object;
};
const implementFromClass = (name, cls, extra) => {
  const table = membersOf(cls.prototype);
  if (extra) {
    const keys = getOwnPropertyNames(extra);
    for (let i = 0; i < keys.length; ++i) { defineProperty(table, keys[i], ownDescriptor(extra, keys[i])); }
  }
  natives.implement(name, table);
};
// Event handler attributes of a script-implemented target, by type.
const handlers = new WeakMapOf();
const handlerAccessors = types => {
  const table = objectCreate(null);
  for (let i = 0; i < types.length; ++i) {
    const type = types[i];
    defineProperty(table, 'on' + type, {
      __proto__: null,
      get() {
        const own = weakMapGet(handlers, this);
        return own && own[type] !== undefined ? own[type] : null;
      },
      set(value) {
        let own = weakMapGet(handlers, this);
        if (!own) { own = objectCreate(null); weakMapSet(handlers, this, own); }
        own[type] = value;
      },
      enumerable: true});
  }
  return table;
};

const kErrorMessages = ['', 'The fetching of the media was aborted.',
                        'A network error stopped the fetching of the media.',
                        'The media could not be decoded.',
                        'This renderer decodes no media: the source cannot be played.'];
class MediaErrorImpl {
  #code;
  constructor(code) { this.#code = code; }
  get code() { return this.#code; }
  get message() { return kErrorMessages[this.#code]; }
}
implementFromClass('MediaError', MediaErrorImpl);

class TimeRangesImpl {
  #ranges;
  constructor(ranges) { this.#ranges = ranges; }
  get length() { return this.#ranges.length; }
  #at(index, end) {
    if (index >= this.#ranges.length) {
      throw domError('IndexSizeError', "Failed to execute '" + (end ? 'end' : 'start') +
                                       "' on 'TimeRanges': The index provided (" + index +
                                       ') is greater than or equal to the maximum bound (' +
                                       this.#ranges.length + ').');
    }
    return this.#ranges[index][end ? 1 : 0];
  }
  start(index) { return this.#at(index, false); }
  end(index) { return this.#at(index, true); }
}
implementFromClass('TimeRanges', TimeRangesImpl);
// A new TimeRanges of [start, end] pairs (each read makes a new one).
const timeRanges = ranges => make('TimeRanges', new TimeRangesImpl(ranges));

const kTrackKinds = ['subtitles', 'captions', 'descriptions', 'chapters', 'metadata'];
const kTrackModes = ['disabled', 'hidden', 'showing'];
class TextTrackImpl extends PlatformEventTarget {
  #kind; #label; #language; #mode = 'hidden';
  constructor(kind, label, language) {
    super();
    this.#kind = kind; this.#label = label; this.#language = language;
  }
  get kind() { return this.#kind; }
  get label() { return this.#label; }
  get language() { return this.#language; }
  get id() { return ''; }
  get inBandMetadataTrackDispatchType() { return ''; }
  get mode() { return this.#mode; }
  set mode(value) {
    // An unknown mode is ignored, as for any enumeration attribute.
    if (arrayIncludes(kTrackModes, value)) { this.#mode = value; }
  }
}
implementFromClass('TextTrack', TextTrackImpl, handlerAccessors(['cuechange']));

// A list of tracks: its tracks are its indexed properties too.
class TrackListImpl extends PlatformEventTarget {
  #tracks = [];
  get length() { return this.#tracks.length; }
  // No track has an id: the tracks a page adds have none, and no resource
  // is decoded for its own.
  getTrackById(id) { return null; }
  get selectedIndex() { return -1; }
  static add(list, track) {
    defineProperty(list, list.#tracks.length,
                   {__proto__: null, value: track, writable: false, enumerable: true, configurable: true});
    append(list.#tracks, track);
  }
}
const listHandlers = handlerAccessors(['change', 'addtrack', 'removetrack']);
implementFromClass('TextTrackList', TrackListImpl, listHandlers);
implementFromClass('AudioTrackList', TrackListImpl, listHandlers);
implementFromClass('VideoTrackList', TrackListImpl, listHandlers);

// What this world keeps of an element beyond its stand-in clock: the
// state of its last load(), its volume and rates, its track lists. Tasks
// it queues carry the generation they were queued in: a load() drops the
// ones queued before it, as it removes the element's pending tasks.
const kEmpty = 0, kIdle = 1, kLoading = 2, kNoSource = 3;
const records = new WeakMapOf();
const recordOf = element => {
  let record = weakMapGet(records, element);
  if (record === undefined) {
    record = {__proto__: null, generation: 0, loaded: false, networkState: kEmpty, error: null,
              currentSrc: '', volume: 1, muted: hasAttributeOf(element, 'muted'),
              playbackRate: 1, defaultPlaybackRate: 1, pendingPlays: [],
              textTracks: null, audioTracks: null, videoTracks: null};
    weakMapSet(records, element, record);
  }
  return record;
};
// Runs `step` in a task of the element's, unless a load() came between.
const queueTask = (element, record, step) => {
  const generation = record.generation;
  later(() => { if (record.generation === generation) { step(); } });
};
const queueEvent = (element, record, type, target = element) =>
    queueTask(element, record, () => natives.fire(target, type));
const rejectPendingPlays = (record, error) => {
  const pending = record.pendingPlays;
  record.pendingPlays = [];
  for (let i = 0; i < pending.length; ++i) { pending[i](error); }
};
const notSupported = () => domError('NotSupportedError', 'The element has no supported sources.');

// The element's first <source> children, in order.
const sourcesOf = element => {
  const sources = [];
  for (let child = firstElementChildOf(element); child !== null;
       child = nextElementSiblingOf(child)) {
    if (localNameOf(child) === 'source') { append(sources, child); }
  }
  return sources;
};
// The stand-in's source, resolved: the src attribute's, else the first
// <source> child's with one.
const standInSourceOf = element => {
  if (hasAttributeOf(element, 'src') && getAttributeOf(element, 'src') !== '') {
    return mediaSrcOf(element);
  }
  const sources = sourcesOf(element);
  for (let i = 0; i < sources.length; ++i) {
    if (hasAttributeOf(sources[i], 'src') && getAttributeOf(sources[i], 'src') !== '') {
      return sourceSrcOf(sources[i]);
    }
  }
  return '';
};
// Whether `url` (as an attribute wrote it) parses against the document.
const parses = url => {
  try { new global.URL(url, global.document.baseURI); return true; } catch (e) { return false; }
};

// The media element load algorithm, as far as it shows without a decoder:
// whatever the source, fetching it ends in the failure of a resource that
// cannot be played.
function load(element) {
  const record = recordOf(element);
  const wasState = record.loaded ? record.networkState
                                 : (standInOf(element).hasMedia ? kIdle : kEmpty);
  ++record.generation;
  record.loaded = true;
  rejectPendingPlays(record, domError('AbortError', 'The play() request was interrupted by a ' +
                                                    'new load request.'));
  if (wasState === kLoading || wasState === kIdle) { queueEvent(element, record, 'abort'); }
  if (wasState !== kEmpty) {
    queueEvent(element, record, 'emptied');
    // Stops the stand-in: paused, at 0, nothing loaded.
    natives.reset(element);
  }
  record.playbackRate = record.defaultPlaybackRate;
  record.error = null;
  record.currentSrc = '';
  // The resource selection algorithm.
  record.networkState = kNoSource;
  const generation = record.generation;
  callFunction(queueMicrotaskOf, global, () => {
    if (record.generation !== generation) { return; }
    const hasSrc = hasAttributeOf(element, 'src');
    const sources = hasSrc ? [] : sourcesOf(element);
    if (!hasSrc && sources.length === 0) {
      record.networkState = kEmpty;
      return;
    }
    record.networkState = kLoading;
    queueEvent(element, record, 'loadstart');
    if (hasSrc) {
      const src = getAttributeOf(element, 'src');
      if (src !== '' && parses(src)) { record.currentSrc = mediaSrcOf(element); }
      // No decoder: an empty src, a URL that does not parse and a fetched
      // resource all fail the same way.
      queueTask(element, record, () => {
        record.error = make('MediaError', new MediaErrorImpl(4));
        record.networkState = kNoSource;
        rejectPendingPlays(record, notSupported());
        natives.fire(element, 'error');
      });
      return;
    }
    // Each <source> fails in turn (an error event at it), then the element
    // waits for another with no source. One that would be fetched (a URL,
    // no type: every type is one that cannot be played) is the current
    // source while it fails.
    for (let i = 0; i < sources.length; ++i) {
      const source = sources[i];
      const src = hasAttributeOf(source, 'src') ? getAttributeOf(source, 'src') : '';
      const fetched = src !== '' && parses(src) && !hasAttributeOf(source, 'type');
      queueTask(element, record, () => {
        if (fetched) { record.currentSrc = sourceSrcOf(source); }
        natives.fire(source, 'error');
      });
    }
    queueTask(element, record, () => {
      record.networkState = kNoSource;
    });
  });
}

// Where the element stands: the last load()'s state once there was one,
// else the stand-in's.
const standingOf = element => {
  const record = recordOf(element);
  if (record.loaded) {
    return {__proto__: null, record, hasMedia: false, currentTime: 0, duration: NaN, paused: true,
            ended: false};
  }
  const state = standInOf(element);
  return {__proto__: null, record, hasMedia: state.hasMedia === true,
          currentTime: state.currentTime, duration: state.hasMedia ? state.duration : NaN,
          paused: state.paused, ended: state.ended};
};
const setRate = (element, record, key, value) => {
  if (record[key] !== value) {
    record[key] = value;
    queueEvent(element, record, 'ratechange');
  }
};
const trackList = (element, key, name) => {
  const record = recordOf(element);
  if (record[key] === null) { record[key] = make(name, new TrackListImpl()); }
  return record[key];
};

natives.implement('HTMLMediaElement', {
  get error() { return recordOf(this).error; },
  get currentSrc() {
    const record = recordOf(this);
    return record.loaded ? record.currentSrc : standInSourceOf(this);
  },
  get networkState() {
    const record = recordOf(this);
    return record.loaded ? record.networkState : (standInOf(this).hasMedia ? kIdle : kEmpty);
  },
  // Nothing is fetched: nothing is buffered.
  get buffered() { return timeRanges([]); },
  load() { load(this); },
  canPlayType(type) { return ''; },
  // HAVE_NOTHING without media, HAVE_ENOUGH_DATA with the stand-in's.
  get readyState() { return standingOf(this).hasMedia ? 4 : 0; },
  // The stand-in seeks at once.
  get seeking() { return false; },
  get currentTime() { return standingOf(this).currentTime; },
  set currentTime(seconds) {
    if (!recordOf(this).loaded) { natives.seek(this, seconds); }
  },
  get duration() { return standingOf(this).duration; },
  get paused() { return standingOf(this).paused; },
  get ended() { return standingOf(this).ended; },
  get defaultPlaybackRate() { return recordOf(this).defaultPlaybackRate; },
  set defaultPlaybackRate(value) { setRate(this, recordOf(this), 'defaultPlaybackRate', value); },
  get playbackRate() { return recordOf(this).playbackRate; },
  set playbackRate(value) { setRate(this, recordOf(this), 'playbackRate', value); },
  get played() {
    const state = standingOf(this);
    return timeRanges(state.hasMedia && state.currentTime > 0 ? [[0, state.currentTime]] : []);
  },
  get seekable() {
    const state = standingOf(this);
    return timeRanges(state.hasMedia ? [[0, state.duration]] : []);
  },
  play() {
    const record = recordOf(this);
    if (record.error !== null && record.error.code === 4) { return promiseReject(notSupported()); }
    if (record.loaded) {
      if (record.networkState === kEmpty) { return promiseReject(notSupported()); }
      // Settles when the load that is under way fails.
      return new PromiseOf((resolve, reject) => { append(record.pendingPlays, reject); });
    }
    return natives.play(this) ? promiseResolve(undefined) : promiseReject(notSupported());
  },
  pause() { natives.pause(this); },
  get volume() { return recordOf(this).volume; },
  set volume(value) {
    if (value < 0 || value > 1) {
      throw domError('IndexSizeError', "Failed to set the 'volume' property on " +
                                       "'HTMLMediaElement': The volume provided (" + value +
                                       ') is outside the range [0, 1].');
    }
    const record = recordOf(this);
    if (record.volume !== value) {
      record.volume = value;
      queueEvent(this, record, 'volumechange');
    }
  },
  get muted() { return recordOf(this).muted; },
  set muted(value) {
    const record = recordOf(this);
    if (record.muted !== value) {
      record.muted = value;
      queueEvent(this, record, 'volumechange');
    }
  },
  get audioTracks() { return trackList(this, 'audioTracks', 'AudioTrackList'); },
  get videoTracks() { return trackList(this, 'videoTracks', 'VideoTrackList'); },
  get textTracks() { return trackList(this, 'textTracks', 'TextTrackList'); },
  addTextTrack(kind, label, language) {
    if (!arrayIncludes(kTrackKinds, kind)) {
      throw new TypeErrorOf("Failed to execute 'addTextTrack' on 'HTMLMediaElement': The " +
                            "provided value '" + kind + "' is not a valid enum value of type " +
                            'TextTrackKind.');
    }
    const track = make('TextTrack', new TextTrackImpl(kind, label, language));
    const list = trackList(this, 'textTracks', 'TextTrackList');
    TrackListImpl.add(list, track);
    const record = recordOf(this);
    queueTask(this, record, () => platformDispatch(list, makeEvent('addtrack', list, {track})));
    return track;
  },
});

class PictureInPictureWindowImpl extends PlatformEventTarget {
  #width;
  #height;
  constructor(width, height) { super(); this.#width = width; this.#height = height; }
  get width() { return this.#width; }
  get height() { return this.#height; }
}
implementFromClass('PictureInPictureWindow', PictureInPictureWindowImpl,
                   handlerAccessors(['resize']));
const errorMessages = ownRecord({
  DisabledError: ['InvalidStateError', "'disablePictureInPicture' attribute is present."],
  InvalidStateError: ['InvalidStateError', 'Metadata for the video element are not loaded yet.'],
  NotAllowedError: ['NotAllowedError', "Must be handling a user gesture if there isn't already " +
                                       'an element in Picture-in-Picture.'],
  NotSupportedError: ['NotSupportedError', 'Picture-in-Picture is not available.'],
});
natives.implement('HTMLVideoElement', {
  requestPictureInPicture() {
    const result = ownRecord(natives.requestPictureInPicture(this));
    if (result.error !== undefined) {
      const known = errorMessages[result.error];
      return promiseReject(domError(known[0], "Failed to execute 'requestPictureInPicture' on " +
                                              "'HTMLVideoElement': " + known[1]));
    }
    return promiseResolve(make('PictureInPictureWindow',
                               new PictureInPictureWindowImpl(result.width, result.height)));
  },
});
natives.implement('Document', {
  get pictureInPictureElement() { return natives.pictureInPictureElement(); },
  get pictureInPictureEnabled() { return true; },
  exitPictureInPicture() {
    return natives.exitPictureInPicture()
        ? promiseResolve(undefined)
        : promiseReject(domError('InvalidStateError',
                                 "Failed to execute 'exitPictureInPicture' on 'Document': " +
                                 'There is no Picture-in-Picture element in this document.'));
  },
});

// MediaMetadata: what the page says is playing.
const objectFreeze = freeze, arrayFromOf = arrayFrom;
const artworkOf = value => {
  if (value === null || (typeof value !== 'object' && typeof value !== 'function')) {
    throw new TypeErrorOf("Failed to read the 'artwork' property from 'MediaMetadataInit': The " +
                          'provided value cannot be converted to a sequence.');
  }
  // A sequence<MediaImage>, through the page's own iterator.
  const images = arrayFromOf(value);
  const artwork = [];
  for (let i = 0; i < images.length; ++i) {
    const image = images[i];
    if (image === null || (typeof image !== 'object' && typeof image !== 'function')) {
      throw new TypeErrorOf("Failed to read the 'artwork' property from 'MediaMetadataInit': " +
                            "The provided value is not of type 'MediaImage'.");
    }
    // Members in lexicographic order: sizes, src, type.
    const sizes = image.sizes === undefined ? '' : StringOf(image.sizes);
    if (image.src === undefined) {
      throw new TypeErrorOf("Failed to read the 'src' property from 'MediaImage': Required " +
                            'member is undefined.');
    }
    const given = StringOf(image.src);
    const type = image.type === undefined ? '' : StringOf(image.type);
    let src;
    try {
      src = new global.URL(given, global.document.baseURI).href;
    } catch (e) {
      throw new TypeErrorOf("Failed to construct 'MediaMetadata': '" + given +
                            "' can't be resolved to a valid URL.");
    }
    append(artwork, objectFreeze({src, sizes, type}));
  }
  return objectFreeze(artwork);
};
class MediaMetadataImpl {
  #title = ''; #artist = ''; #album = ''; #artwork = objectFreeze([]);
  constructor(init) {
    if (init !== undefined && init !== null && typeof init !== 'object' &&
        typeof init !== 'function') {
      throw new TypeErrorOf("Failed to construct 'MediaMetadata': The provided value is not of " +
                            "type 'MediaMetadataInit'.");
    }
    if (init === undefined || init === null) { return; }
    // Members in lexicographic order: album, artist, artwork, title.
    if (init.album !== undefined) { this.#album = StringOf(init.album); }
    if (init.artist !== undefined) { this.#artist = StringOf(init.artist); }
    if (init.artwork !== undefined) { this.#artwork = artworkOf(init.artwork); }
    if (init.title !== undefined) { this.#title = StringOf(init.title); }
  }
  get title() { return this.#title; }
  set title(value) { this.#title = value; }
  get artist() { return this.#artist; }
  set artist(value) { this.#artist = value; }
  get album() { return this.#album; }
  set album(value) { this.#album = value; }
  get artwork() { return this.#artwork; }
  set artwork(value) { this.#artwork = artworkOf(value); }
  static isMetadata(value) {
    return value !== null && typeof value === 'object' && #title in value;
  }
}
const metadataTable = membersOf(MediaMetadataImpl.prototype);
metadataTable.constructor = (newTarget, init) => {
  const proto = newTarget.prototype;
  const metadata = new MediaMetadataImpl(init);
  setPrototypeOf(metadata, proto !== null && typeof proto === 'object'
                               ? proto : originals.MediaMetadata.prototype);
  natives.brand('MediaMetadata', metadata);
  return metadata;
};
natives.implement('MediaMetadata', metadataTable);

// navigator.mediaSession: the page's handlers for media actions. The ones
// the picture-in-picture window has buttons for are told to the browser
// while the document's video is in the window; a press comes back as an
// event on a node of the session's own, which runs the page's handler.
const windowActions = ['previoustrack', 'nexttrack', 'skipad', 'togglemicrophone', 'togglecamera',
                       'hangup', 'previousslide', 'nextslide'];
const sessionActions = ['play', 'pause', 'seekbackward', 'seekforward', 'stop', 'seekto',
                        'enterpictureinpicture', 'voiceactivity'];
for (let i = 0; i < windowActions.length; ++i) { append(sessionActions, windowActions[i]); }
const playbackStates = ['none', 'paused', 'playing'];
const addEventListenerOf = originals['EventTarget.prototype.addEventListener'];
class MediaSession {
  #handlers = new MapOf();
  #metadata = null;
  #playbackState = 'none';
  #microphoneActive = false;
  #cameraActive = false;
  #target = null;

  setActionHandler(action, handler) {
    const name = action;
    if (!arrayIncludes(sessionActions, name)) {
      throw new TypeErrorOf("Failed to execute 'setActionHandler' on 'MediaSession': The " +
                            "provided value '" + name + "' is not a valid enum value of type " +
                            'MediaSessionAction.');
    }
    if (handler === null || handler === undefined) {
      mapDelete(this.#handlers, name);
    } else {
      mapSet(this.#handlers, name, handler);
      if (arrayIncludes(windowActions, name)) { this.#listen(); }
    }
    this.#report();
  }
  setMicrophoneActive(active) { this.#microphoneActive = active; this.#report(); }
  setCameraActive(active) { this.#cameraActive = active; this.#report(); }
  setPositionState() {}
  get metadata() { return this.#metadata; }
  set metadata(value) {
    if (value !== null && value !== undefined && !MediaMetadataImpl.isMetadata(value)) {
      throw new TypeErrorOf("Failed to set the 'metadata' property on 'MediaSession': The " +
                            "provided value is not of type 'MediaMetadata'.");
    }
    this.#metadata = value === undefined ? null : value;
  }
  get playbackState() { return this.#playbackState; }
  set playbackState(value) {
    // An unknown state is ignored, as for any enumeration attribute.
    if (arrayIncludes(playbackStates, value)) { this.#playbackState = value; }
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
implementFromClass('MediaSession', MediaSession);
const mediaSession = make('MediaSession', new MediaSession());
natives.implement('Navigator', {get mediaSession() { return mediaSession; }});
