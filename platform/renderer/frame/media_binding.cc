/*
 * Simulates playback for the page's video and audio elements and shows one of them at a time in a
 * picture-in-picture window; no media is decoded, and a position is worked out from the clock and
 * a duration read from the source URL. InstallMedia gives the page's script a set of native
 * functions, and each finds its document's MediaElements through ElementsOf and changes or reads
 * the state there. A change queues DOM events as tasks of their own and, when the element is the
 * one in the window, reports the new state to the browser. The window's buttons come back through
 * the mojom::MediaPlayer overrides into the same Play, Pause and Seek the page uses. While
 * something plays, a timer queues timeupdate and notices the end.
 */
#include "renderer/frame/media_binding.h"

#include <js/Conversions.h>
#include <jsapi.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/strings/string_number_conversions.h"
#include "base/supports_user_data.h"
#include "base/task/single_thread_task_runner.h"
#include "base/timer/timer.h"
#include "base/values.h"
#include "content/common/media_player.mojom.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "renderer/bindings/generated_glue.h"
#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/script_context.h"
#include "renderer/dom/document.h"
#include "renderer/dom/element.h"
#include "renderer/frame/fullscreen_binding.h"
#include "renderer/frame/platform_script.h"
#include "renderer/frame/platform_scripts.h"
#include "renderer/frame/render_frame.h"

namespace content {
namespace {

constexpr char kMediaElementsKey[] = "content::MediaElements";
// The picture-in-picture window's size, as the page reads it.
constexpr int kPictureInPictureWidth = 400;
constexpr int kPictureInPictureHeight = 225;

// The source of `element`: its src, else its first <source> child's.
std::optional<std::string> SourceOf(const dom::Element& element) {
  // An empty src counts as no src, so the search goes on to the children, where the first <source>
  // with a non-empty src wins.
  if (const std::string* src = element.GetAttribute("src"); src && !src->empty()) {
    return *src;
  }
  // Only direct children are looked at; AsElement gives null for text and comments between them,
  // which are passed over.
  for (dom::Node* child = element.FirstChild(); child; child = child->NextSibling()) {
    const dom::Element* source = child->AsElement();
    if (source && source->HasTag("source")) {
      if (const std::string* src = source->GetAttribute("src"); src && !src->empty()) {
        return *src;
      }
    }
  }
  return std::nullopt;
}

// Gives null for a missing argument, a non-object, an object that is not a node, or an element
// other than video and audio, so callers need one check only.
dom::Element* MediaElementAt(script::ScriptArguments& args, size_t index) {
  if (args.size() <= index || !args.args()[index].isObject()) {
    return nullptr;
  }
  dom::Node* node = script::DomWorld::UnwrapNode(&args.args()[index].toObject());
  dom::Element* element = node ? node->AsElement() : nullptr;
  return element && (element->HasTag("video") || element->HasTag("audio")) ? element : nullptr;
}

// The page's names of the actions the window has buttons for.
constexpr std::pair<mojom::MediaSessionAction, const char*> kMediaSessionActionNames[] = {
    {mojom::MediaSessionAction::kPreviousTrack, "previoustrack"},
    {mojom::MediaSessionAction::kNextTrack, "nexttrack"},
    {mojom::MediaSessionAction::kSkipAd, "skipad"},
    {mojom::MediaSessionAction::kToggleMicrophone, "togglemicrophone"},
    {mojom::MediaSessionAction::kToggleCamera, "togglecamera"},
    {mojom::MediaSessionAction::kHangUp, "hangup"},
    {mojom::MediaSessionAction::kPreviousSlide, "previousslide"},
    {mojom::MediaSessionAction::kNextSlide, "nextslide"},
};

// The event media.js listens for on the session's node.
std::string MediaSessionEventType(mojom::MediaSessionAction action) {
  // The empty string for an unlisted action is not reached from PerformMediaSessionAction: the
  // actions it lets through were themselves picked from this table by setMediaSession.
  for (const auto& [known, name] : kMediaSessionActionNames) {
    if (known == action) {
      return std::string("mediasession-") + name;
    }
  }
  return std::string();
}

// The media elements of one document, and its picture-in-picture element.
class MediaElements : public base::SupportsUserData::Data,
                      public mojom::MediaPlayer,
                      public dom::DocumentObserver {
 public:
  // One element's playback state. The map is keyed by the raw pointer, and the reference held here
  // keeps that pointer valid for as long as the entry exists.
  struct Media {
    scoped_refptr<dom::Element> element;
    // Seconds, read from the source when the entry is made. A later change of src does not alter
    // it until Reset drops the entry and Find makes a new one.
    double duration = 0;
    // The position at `since`; it moves on from there while playing.
    double position = 0;
    // Means something only while `paused` is false; Play and Seek set it together with the
    // position it belongs to.
    base::TimeTicks since;
    bool paused = true;
    // Set by Tick when playback reaches the duration, along with `paused`; Play and Seek clear it.
    bool ended = false;
  };

  ~MediaElements() override {
    // The document can outlive this object, and would otherwise go on calling a destroyed
    // observer.
    if (document_) {
      document_->RemoveObserver(this);
    }
  }

  // Runs on each ElementsOf call, before any other method is used, because the object is built
  // without a frame. The observer is added once, at the first call that finds a document.
  void set_frame(RenderFrame* frame) {
    frame_ = frame;
    // Watches the tree for elements leaving it.
    if (!document_ && frame->document()) {
      document_ = frame->document();
      document_->AddObserver(this);
    }
  }

  // dom::DocumentObserver:
  void OnMutation(const dom::MutationRecord& record) override {
    // Most changes of the tree stop here: those that remove nothing, those in a document with no
    // known media, and those made while a check is already waiting, so many removals in one script
    // cost one task.
    if (record.type != dom::MutationRecord::Type::kChildList || !record.removed ||
        media_.empty() || check_pending_) {
      return;
    }
    // Once the script that moved things is done: an element taken out and
    // put back in the same task stays as it was.
    check_pending_ = true;
    // The weak pointer drops the check if this object goes away before the task runs.
    base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE,
        base::BindOnce(&MediaElements::OnElementsMaybeRemoved, weak_factory_.GetWeakPtr()));
  }

  // The element's media state; null while it has no source.
  Media* Find(dom::Element* element) {
    // Any lookup of an element with a source, even the "state" native's, creates its entry, paused
    // at 0. The pointer returned stays good while other entries come and go, since a std::map does
    // not move its nodes, but not past a Reset of the same element.
    auto it = media_.find(element);
    if (it != media_.end()) {
      return &it->second;
    }
    std::optional<std::string> source = SourceOf(*element);
    if (!source) {
      return nullptr;
    }
    Media& media = media_[element];
    media.element = element;
    media.duration = StandInDurationOf(*source);
    return &media;
  }

  // The position now, without storing it. From position 10 with 3 seconds gone since `since`, it
  // gives 13; with a duration of 12 it gives 12, which covers the time between reaching the end
  // and the tick that notices it.
  double CurrentTime(const Media& media) const {
    if (media.paused) {
      return media.position;
    }
    const double moved = (base::TimeTicks::Now() - media.since).InSecondsF();
    return std::clamp(media.position + moved, 0.0, media.duration);
  }

  // A load() of the element: its stand-in stops where it is, paused, and
  // forgets its media (events already queued still fire).
  void Reset(dom::Element* element) {
    auto it = media_.find(element);
    if (it == media_.end()) {
      return;
    }
    // The window is left while the element's entry still exists. Leaving does not touch the map,
    // so `it` is still valid for the erase.
    if (picture_in_picture_.get() == element) {
      LeavePictureInPicture(/*tell_browser=*/true);
    }
    // This may drop the last reference held here to the element; an event already queued for it
    // holds a reference of its own.
    media_.erase(it);
  }

  // Fires an event of `type` at `element` now (the script queued it).
  void FireNow(dom::Element* element, const std::string& type) {
    // Unlike Queue, this runs the page's handlers before it returns, so it may only be called from
    // a task the script has already set aside for the event. The new reference keeps the element
    // alive through those handlers.
    Fire(scoped_refptr<dom::Element>(element), type);
  }

  // Gives false only when the element has no source. A call on an element already playing gives
  // true and queues no events.
  bool Play(dom::Element* element) {
    Media* media = Find(element);
    if (!media) {
      return false;
    }
    // Playing from the end starts over: at position 30 of 30 the position goes back to 0. Without
    // this the next tick would end playback again at once.
    if (media->ended || media->position >= media->duration) {
      media->position = 0;
      media->ended = false;
    }
    if (media->paused) {
      media->paused = false;
      // The clock restarts here so that time spent paused is not counted as played.
      media->since = base::TimeTicks::Now();
      Queue(element, "play");
      Queue(element, "playing");
      // The timer is shared by all the elements, so this does nothing when another one already has
      // it running.
      StartTicking();
      Report(element);
    }
    return true;
  }

  void Pause(dom::Element* element) {
    Media* media = Find(element);
    if (!media || media->paused) {
      return;
    }
    // The position has to be taken before `paused` is set: once paused, CurrentTime gives the
    // stored position, and the time played since `since` would be lost.
    media->position = CurrentTime(*media);
    media->paused = true;
    Queue(element, "timeupdate");
    Queue(element, "pause");
    Report(element);
  }

  void Seek(dom::Element* element, double seconds) {
    Media* media = Find(element);
    if (!media) {
      return;
    }
    // A time outside the media is moved to its nearest end: with a duration of 30, -5 becomes 0
    // and 99 becomes 30. NaN would pass through the clamp, so callers must give a finite number.
    media->position = std::clamp(seconds, 0.0, media->duration);
    // Restarting the clock keeps a playing element from adding the time played before the seek to
    // its new position. A paused one ignores it and stays paused.
    media->since = base::TimeTicks::Now();
    media->ended = false;
    Queue(element, "seeking");
    Queue(element, "timeupdate");
    Queue(element, "seeked");
    Report(element);
  }

  dom::Element* picture_in_picture() const { return picture_in_picture_.get(); }

  // What the page's request gets: "" when the window opened, else the
  // error's name.
  std::string EnterPictureInPicture(dom::Element* element) {
    Media* media = Find(element);
    if (!media) {
      return "InvalidStateError";
    }
    // Asking again for the element already shown succeeds without a new window or a second
    // enterpictureinpicture event.
    if (picture_in_picture_.get() == element) {
      return "";
    }
    // Another element may be in the window. It leaves first, which queues its
    // leavepictureinpicture ahead of the new element's enter event and unbinds the receiver, which
    // must be unbound for the next line to bind it again. The browser gets no separate exit call,
    // as the request below follows.
    LeavePictureInPicture(/*tell_browser=*/false);
    mojo::PendingRemote<mojom::MediaPlayer> player = receiver_.BindNewPipeAndPassRemote();
    // If the other end of the pipe closes, the window is gone and the element leaves. A close made
    // here goes through receiver_.reset(), which does not run this handler.
    receiver_.set_disconnect_handler(base::BindOnce(&MediaElements::OnWindowClosed,
                                                    weak_factory_.GetWeakPtr()));
    bool opened = false;
    // The call waits for the browser's answer in `opened`; a false return means that the call
    // itself failed. Both are treated as no window, and the receiver is unbound so that a later
    // request can bind it.
    if (!Host()->EnterPictureInPicture(std::move(player), StateOf(*media), &opened) || !opened) {
      receiver_.reset();
      return "NotSupportedError";
    }
    picture_in_picture_ = element;
    // Changes to the session made while nothing was shown were not sent, so a new window has to be
    // told the current one. This comes after picture_in_picture_ is set, since ReportMediaSession
    // does nothing without it.
    ReportMediaSession();
    Queue(element, "enterpictureinpicture");
    return "";
  }

  // False when no element of the document is in picture-in-picture.
  bool ExitPictureInPicture() {
    if (!picture_in_picture_) {
      return false;
    }
    LeavePictureInPicture(/*tell_browser=*/true);
    return true;
  }

  // The page's media session (navigator.mediaSession): the node its
  // actions are dispatched to, the actions it handles, its microphone and
  // camera. The window hears of it while the document's element is shown.
  dom::Element* SessionTarget() {
    // Created on first use and kept, so the node the script listens on is the one
    // PerformMediaSessionAction dispatches to. It is not inserted into the tree here. Null if the
    // frame has no document.
    if (!session_target_ && frame_->document()) {
      session_target_ = frame_->document()->CreateElement("span");
    }
    return session_target_.get();
  }
  void SetMediaSession(std::vector<mojom::MediaSessionAction> actions, bool microphone_active,
                       bool camera_active) {
    // The new list replaces the old one whole; an action left out is no longer handled, and its
    // button does nothing from then on.
    session_actions_ = std::move(actions);
    microphone_active_ = microphone_active;
    camera_active_ = camera_active;
    ReportMediaSession();
  }

  // mojom::MediaPlayer: the window's buttons.
  void PerformMediaSessionAction(mojom::MediaSessionAction action) override {
    // The window can send an action the page has just stopped handling, as the two sides talk by
    // messages, so it is checked against the current list. Nothing is dispatched either before the
    // script has asked for the session's node.
    if (!session_target_ || !picture_in_picture_ ||
        std::find(session_actions_.begin(), session_actions_.end(), action) ==
            session_actions_.end()) {
      return;
    }
    Queue(session_target_.get(), MediaSessionEventType(action).c_str());
  }
  void Play() override {
    // A button's message may arrive when no element is shown any longer; the three playback
    // controls then do nothing.
    if (picture_in_picture_) {
      Play(picture_in_picture_.get());
    }
  }
  void Pause() override {
    if (picture_in_picture_) {
      Pause(picture_in_picture_.get());
    }
  }
  void SeekTo(double seconds) override {
    // This number comes from another process without the script's check, and Seek relies on a
    // finite one.
    if (picture_in_picture_ && std::isfinite(seconds)) {
      Seek(picture_in_picture_.get(), seconds);
    }
  }
  // The window's full-screen button: the video leaves the window for full
  // screen in its page.
  void RequestFullscreen() override {
    if (!picture_in_picture_) {
      return;
    }
    // Leaving empties picture_in_picture_, so a reference is kept here for the full-screen request
    // that follows.
    scoped_refptr<dom::Element> element = picture_in_picture_;
    LeavePictureInPicture(/*tell_browser=*/true);
    RequestFullscreenFromBrowser(frame_, element.get());
  }

 private:
  mojom::MediaPlayerHost* Host() {
    // The pipe is bound on the first request to enter picture-in-picture. The reporting methods
    // test host_ instead of calling this, so a page that only plays media opens no pipe.
    if (!host_) {
      frame_->GetBrowserInterface(host_.BindNewPipeAndPassReceiver());
    }
    return host_.get();
  }

  // A snapshot with the position worked out for this moment, not the stored one, which is out of
  // date while the media plays.
  mojom::MediaPlaybackStatePtr StateOf(const Media& media) const {
    auto state = mojom::MediaPlaybackState::New();
    state->playing = !media.paused;
    state->ended = media.ended;
    state->position = CurrentTime(media);
    state->duration = media.duration;
    return state;
  }

  void ReportMediaSession() {
    if (picture_in_picture_ && host_) {
      host_->OnMediaSessionChanged(session_actions_, microphone_active_, camera_active_);
    }
  }

  // Tells the window of the element's state, when it is the one shown.
  void Report(dom::Element* element) {
    auto it = media_.find(element);
    if (picture_in_picture_.get() == element && it != media_.end() && host_) {
      host_->OnPlaybackStateChanged(StateOf(it->second));
    }
  }

  // The one way out of picture-in-picture. `tell_browser` is false when the window closed by
  // itself or another element is taking its place, and true when the page or its document ends it.
  void LeavePictureInPicture(bool tell_browser) {
    if (!picture_in_picture_) {
      return;
    }
    // The member is emptied first, so a report made from here on finds no element shown, while
    // `left` keeps the element alive until its event is queued.
    scoped_refptr<dom::Element> left = std::move(picture_in_picture_);
    receiver_.reset();
    if (tell_browser && host_) {
      host_->ExitPictureInPicture();
    }
    Queue(left.get(), "leavepictureinpicture");
  }

  void OnWindowClosed() { LeavePictureInPicture(/*tell_browser=*/false); }

  // A media element removed from its document pauses, and leaves
  // picture-in-picture.
  void OnElementsMaybeRemoved() {
    // Cleared before the work, so that a removal after this point posts a new check.
    check_pending_ = false;
    std::vector<dom::Element*> removed;
    for (auto& [element, media] : media_) {
      if (!element->IsConnected()) {
        removed.push_back(element);
      }
    }
    for (dom::Element* element : removed) {
      // Pause keeps the entry and its position, so the element can go on from there if it is put
      // back and played. One already paused gets no events.
      Pause(element);
    }
    if (picture_in_picture_ && !picture_in_picture_->IsConnected()) {
      LeavePictureInPicture(/*tell_browser=*/true);
    }
  }

  void StartTicking() {
    if (!timer_.IsRunning()) {
      // The timer is a member and stops when it is destroyed, so it cannot call Tick on an object
      // that is gone.
      timer_.Start(FROM_HERE, kMediaTimeUpdateInterval,
                   base::BindRepeating(&MediaElements::Tick, base::Unretained(this)));
    }
  }

  // Moves no position of its own: CurrentTime reads the clock, so a late tick makes events late
  // but does not slow playback. The end is noticed here only, up to one interval after it is
  // reached.
  void Tick() {
    bool any_playing = false;
    std::vector<dom::Element*> ended;
    for (auto& [element, media] : media_) {
      if (media.paused) {
        continue;
      }
      // Queue posts a task and runs no script, so no handler can call Reset and erase an entry
      // while this loop walks the map. The last tick sends timeupdate too, ahead of pause and
      // ended.
      Queue(element, "timeupdate");
      if (CurrentTime(media) >= media.duration) {
        // Stored exactly, as CurrentTime gives this value once `paused` is set and Play compares
        // it with the duration to start over.
        media.position = media.duration;
        media.paused = true;
        media.ended = true;
        ended.push_back(element);
      } else {
        any_playing = true;
      }
    }
    for (dom::Element* element : ended) {
      Queue(element, "pause");
      Queue(element, "ended");
      Report(element);
    }
    // Pause does not stop the timer; the first tick that finds nothing playing does.
    if (!any_playing) {
      timer_.Stop();
    }
  }

  // Events fire from a task of their own, as the media element queues
  // them, so a handler never runs inside the call that caused it.
  void Queue(dom::Element* element, const char* type) {
    // The task holds a reference to the element and a copy of the type, so both last until it
    // runs, even after a Reset. If this object is destroyed first, the event is dropped.
    base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(&MediaElements::Fire, weak_factory_.GetWeakPtr(),
                                  scoped_refptr<dom::Element>(element), std::string(type)));
  }

  void Fire(scoped_refptr<dom::Element> element, const std::string& type) {
    // Looked up when the event fires, since the context may have gone since it was queued; without
    // one, no event is dispatched.
    script::ScriptContext* context = frame_->MainWorldContext();
    if (script::DomWorld* world = context ? script::DomWorld::FromContext(context) : nullptr) {
      world->DispatchEvent(element.get(), type);
    }
  }

  RenderFrame* frame_ = nullptr;
  scoped_refptr<dom::Document> document_;
  bool check_pending_ = false;
  std::map<dom::Element*, Media> media_;
  scoped_refptr<dom::Element> picture_in_picture_;
  scoped_refptr<dom::Element> session_target_;
  std::vector<mojom::MediaSessionAction> session_actions_;
  bool microphone_active_ = false;
  bool camera_active_ = false;
  base::RepeatingTimer timer_;
  mojo::Remote<mojom::MediaPlayerHost> host_;
  mojo::Receiver<mojom::MediaPlayer> receiver_{this};
  // Declared last so that it is destroyed first, which voids the posted tasks' pointers before the
  // other members go.
  base::WeakPtrFactory<MediaElements> weak_factory_{this};
};

// The way every native reaches its document's state: it is created on first use, and set_frame
// gives it its frame before anyone uses it.
MediaElements& ElementsOf(RenderFrame* frame) {
  MediaElements& elements = frame->GetOrCreateDocumentData<MediaElements>(kMediaElementsKey);
  elements.set_frame(frame);
  return elements;
}

using MediaNative = bool (*)(RenderFrame*, dom::Element*, script::ScriptArguments&);

// Defines the natives one after another; the && chain stops at the first that fails and gives
// false.
bool InstallMediaNatives(RenderFrame* frame, script::ScriptContext* context,
                         JS::HandleObject natives) {
  // Every native but the document's takes the element first; `undefined`
  // comes back for anything else.
  auto define = [&](const char* name, unsigned nargs, MediaNative run) {
    // `run` is a plain function pointer, so the lambdas passed to `define` cannot capture anything
    // and get their frame as an argument.
    return context->DefineFunction(
        natives, name, nargs,
        base::BindRepeating(
            [](RenderFrame* frame, MediaNative run, script::ScriptArguments& args) {
              dom::Element* element = MediaElementAt(args, 0);
              if (!element) {
                args.args().rval().setUndefined();
                return true;
              }
              return run(frame, element, args);
            },
            frame, run));
  };
  return define("state", 1,
                [](RenderFrame* frame, dom::Element* element, script::ScriptArguments& args) {
                  MediaElements& elements = ElementsOf(frame);
                  base::Value::Dict state;
                  // Null for an element without a source. The script then sees hasMedia false,
                  // paused true, time 0 and no duration at all, not a duration of 0.
                  const MediaElements::Media* media = elements.Find(element);
                  state.Set("hasMedia", media != nullptr);
                  state.Set("currentTime", media ? elements.CurrentTime(*media) : 0.0);
                  if (media) {
                    state.Set("duration", media->duration);
                  }
                  state.Set("paused", !media || media->paused);
                  state.Set("ended", media && media->ended);
                  return args.ReturnValue(base::Value(std::move(state)));
                }) &&
         define("reset", 1,
                [](RenderFrame* frame, dom::Element* element, script::ScriptArguments& args) {
                  ElementsOf(frame).Reset(element);
                  return true;
                }) &&
         // (element, type): a media element or one of its <source>
         // children, and the event the script's queued task fires.
         context->DefineFunction(
             natives, "fire", 2,
             base::BindRepeating(
                 [](RenderFrame* frame, script::ScriptArguments& args) {
                   args.args().rval().setUndefined();
                   // Requiring a string beforehand means the conversion below cannot call a
                   // toString of the page's.
                   if (args.size() < 2 || !args.args()[0].isObject() ||
                       !args.args()[1].isString()) {
                     return true;
                   }
                   dom::Node* node = script::DomWorld::UnwrapNode(&args.args()[0].toObject());
                   dom::Element* element = node ? node->AsElement() : nullptr;
                   if (!element || !(element->HasTag("video") || element->HasTag("audio") ||
                                     element->HasTag("source"))) {
                     return true;
                   }
                   std::optional<std::string> type = args.DomStringAt(1);
                   if (!type) {
                     // In these natives false means that a script exception is pending; a wrong
                     // argument is ignored by returning true with undefined.
                     return false;
                   }
                   ElementsOf(frame).FireNow(element, *type);
                   return true;
                 },
                 frame)) &&
         define("play", 1,
                [](RenderFrame* frame, dom::Element* element, script::ScriptArguments& args) {
                  args.Return(ElementsOf(frame).Play(element));
                  return true;
                }) &&
         define("pause", 1,
                [](RenderFrame* frame, dom::Element* element, script::ScriptArguments& args) {
                  ElementsOf(frame).Pause(element);
                  return true;
                }) &&
         define("seek", 2,
                [](RenderFrame* frame, dom::Element* element, script::ScriptArguments& args) {
                  // The script checked the number is finite: a number
                  // converts without running script.
                  std::optional<double> time =
                      args.DoubleAt(1, "Failed to set the 'currentTime' property on "
                                       "'HTMLMediaElement'");
                  if (!time) {
                    return false;
                  }
                  ElementsOf(frame).Seek(element, *time);
                  return true;
                }) &&
         define("requestPictureInPicture", 1,
                [](RenderFrame* frame, dom::Element* element, script::ScriptArguments& args) {
                  MediaElements& elements = ElementsOf(frame);
                  std::string error;
                  // The order decides which error a request with several problems gets: a <video>
                  // with disablepictureinpicture and no source gives DisabledError, not
                  // InvalidStateError. A user gesture is asked for only when nothing is shown yet,
                  // so a page may switch the window from one video to another without one.
                  if (!element->HasTag("video")) {
                    error = "TypeError";
                  } else if (element->HasAttribute("disablepictureinpicture")) {
                    error = "DisabledError";
                  } else if (!elements.Find(element)) {
                    error = "InvalidStateError";
                  } else if (!elements.picture_in_picture() &&
                             !frame->HasTransientUserActivation()) {
                    error = "NotAllowedError";
                  } else {
                    error = elements.EnterPictureInPicture(element);
                  }
                  base::Value::Dict result;
                  // The script gets either a size or an error name, never both; an empty error
                  // stands for success.
                  if (error.empty()) {
                    result.Set("width", kPictureInPictureWidth);
                    result.Set("height", kPictureInPictureHeight);
                  } else {
                    result.Set("error", error);
                  }
                  return args.ReturnValue(base::Value(std::move(result)));
                }) &&
         context->DefineFunction(
             natives, "pictureInPictureElement", 0,
             base::BindRepeating(
                 [](RenderFrame* frame, script::ScriptArguments& args) {
                   dom::Element* element = ElementsOf(frame).picture_in_picture();
                   script::DomWorld* world = script::DomWorld::FromContext(args.context());
                   // The page gets null when nothing is shown.
                   args.ReturnObject(element && world ? world->Wrap(element) : nullptr);
                   return true;
                 },
                 frame)) &&
         context->DefineFunction(
             natives, "mediaSessionTarget", 0,
             base::BindRepeating(
                 [](RenderFrame* frame, script::ScriptArguments& args) {
                   dom::Element* target = ElementsOf(frame).SessionTarget();
                   script::DomWorld* world = script::DomWorld::FromContext(args.context());
                   args.ReturnObject(target && world ? world->Wrap(target) : nullptr);
                   return true;
                 },
                 frame)) &&
         // (names joined by ",", microphone active, camera active); the
         // script checked the names.
         context->DefineFunction(
             natives, "setMediaSession", 3,
             base::BindRepeating(
                 [](RenderFrame* frame, script::ScriptArguments& args) {
                   std::optional<std::string> converted = args.DomStringAt(0);
                   if (!converted) {
                     return false;
                   }
                   const std::string& names = *converted;
                   std::vector<mojom::MediaSessionAction> actions;
                   // Walking the table, not the string, drops unknown names and gives each action
                   // once, in the table's order. With commas put around both, "nexttrack,hangup"
                   // becomes ",nexttrack,hangup,", which contains ",hangup,", while a part such as
                   // "track" matches nothing.
                   for (const auto& [action, name] : kMediaSessionActionNames) {
                     if (("," + names + ",").find(std::string(",") + name + ",") !=
                         std::string::npos) {
                       actions.push_back(action);
                     }
                   }
                   // get() gives undefined for an argument not passed, which converts to false.
                   ElementsOf(frame).SetMediaSession(std::move(actions),
                                                     JS::ToBoolean(args.args().get(1)),
                                                     JS::ToBoolean(args.args().get(2)));
                   return true;
                 },
                 frame)) &&
         context->DefineFunction(natives, "exitPictureInPicture", 0,
                                 base::BindRepeating(
                                     [](RenderFrame* frame, script::ScriptArguments& args) {
                                       args.Return(ElementsOf(frame).ExitPictureInPicture());
                                       return true;
                                     },
                                     frame));
}

}  // namespace

// The end time in the URL's fragment serves as the duration: "a.mp4#t=5,20" gives 20, and the
// start is not read. Without a usable end, as in "a.mp4#t=5" or a URL with no fragment, the
// default is given.
double StandInDurationOf(std::string_view source_url) {
  const size_t hash = source_url.find('#');
  if (hash == std::string_view::npos) {
    return kStandInMediaDurationSeconds;
  }
  std::string_view fragment = source_url.substr(hash + 1);
  // "t=[start],end" among "&"-separated fragment parts.
  while (!fragment.empty()) {
    const size_t amp = fragment.find('&');
    std::string_view part = fragment.substr(0, amp);
    // Moving on before the part is examined lets each `continue` below go to the next part. When
    // no "&" is left the fragment becomes empty and the loop ends.
    fragment = amp == std::string_view::npos ? std::string_view() : fragment.substr(amp + 1);
    if (part.substr(0, 2) != "t=") {
      continue;
    }
    part.remove_prefix(2);
    const size_t comma = part.find(',');
    if (comma == std::string_view::npos) {
      continue;
    }
    double end = 0;
    // An end that is not a number, not finite, or not above 0 is passed over and the search goes
    // on: "#t=0,0&t=0,8" gives 8. The first usable end wins. The result is always positive here,
    // which gives the clamps in CurrentTime and Seek a valid upper bound.
    if (base::StringToDouble(part.substr(comma + 1), &end) && std::isfinite(end) && end > 0) {
      return end;
    }
  }
  return kStandInMediaDurationSeconds;
}

bool InstallMedia(RenderFrame* frame, script::ScriptContext* context) {
  // Other worlds get no media natives, and that counts as success, so their setup goes on.
  if (!context->is_main_world()) {
    return true;
  }
  JSContext* cx = context->cx();
  // Entered before the object is made, as a new object belongs to the realm current at the time.
  script::ContextScope scope(context);
  JS::RootedObject natives(cx, JS_NewPlainObject(cx));
  // The natives must all be in place before the script is registered with them. A null object or
  // any failed step gives false.
  return natives && InstallMediaNatives(frame, context, natives) &&
         script::DefineScriptImplementationNatives(context, natives) &&
         AddLazyPlatformScript(
             context,
             {.body = platform_scripts::kMediaScript,
              .name = "media",
              .implements = {"MediaError", "TimeRanges", "TextTrack", "TextTrackList",
                             "AudioTrackList", "VideoTrackList", "HTMLMediaElement",
                             "PictureInPictureWindow", "HTMLVideoElement",
                             "Document.pictureInPictureElement", "Document.pictureInPictureEnabled",
                             "Document.exitPictureInPicture", "MediaMetadata", "MediaSession",
                             "Navigator.mediaSession"},
              .originals = {"setTimeout", "queueMicrotask", "get HTMLMediaElement.prototype.src",
                            "get HTMLSourceElement.prototype.src",
                            "get Element.prototype.localName",
                            "get Element.prototype.firstElementChild",
                            "get Element.prototype.nextElementSibling",
                            "Element.prototype.hasAttribute", "Element.prototype.getAttribute",
                            "EventTarget.prototype.addEventListener", "MediaError", "TimeRanges",
                            "TextTrack", "TextTrackList", "AudioTrackList", "VideoTrackList",
                            "PictureInPictureWindow", "MediaSession", "MediaMetadata"},
              .platform_event_targets = {"TextTrack", "TextTrackList", "AudioTrackList",
                                         "VideoTrackList", "PictureInPictureWindow"}},
             natives);
}

}  // namespace content
