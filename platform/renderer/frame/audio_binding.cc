/*
 * Implements the offline Web Audio interfaces for a page on top of audio::OfflineAudioGraph, with
 * SpiderMonkey objects that carry only integer ids in reserved slots. InstallAudio stores the
 * frame in the script world and registers the interfaces. Calls then turn `this` into an AudioSelf
 * through ThisOf, and GraphOf finds the graph in the document's AudioDocumentData. Building a
 * context adds a graph and its destination node, and the create methods add further nodes.
 * startRendering renders synchronously, resolves its promise with a buffer, and queues a task that
 * closes the context and calls oncomplete. Sample read-back goes through AudioJitter when the
 * document has one.
 */
#include "renderer/frame/audio_binding.h"

#include <jsapi.h>
#include <jsfriendapi.h>
#include <js/Array.h>
#include <js/Promise.h>
#include <js/experimental/TypedData.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/memory/weak_ptr.h"
#include "base/task/single_thread_task_runner.h"
#include "base/strings/string_number_conversions.h"
#include "base/supports_user_data.h"
#include "renderer/audio/offline_audio_graph.h"
#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/generated_glue.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/page_graph_hooks.h"
#include "renderer/frame/audio_dictionaries.h"
#include "renderer/bindings/script_context.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/web_api_hooks.h"

namespace content {
namespace {

// The variable holds its own address, which gives a key that no other variable in the process can
// share; the value itself is not used for anything else.
const void* const kAudioDataKey = &kAudioDataKey;

// Slot 0: the graph's id; slot 1: the node's id (nodes and parameters);
// slot 2: the parameter's name index (parameters). A node keeps its
// parameters' objects in slots 2 to 6, a context its destination in slot
// 1 and its oncomplete handler in slot 2.
constexpr int kFirstParamSlot = 2;
// The compressor has the most parameters, five, and this constant sizes the slots of every node
// object. A node kind with more parameters in NewNode's table needs a larger value, or its last
// parameters would land outside the reserved slots.
constexpr int kMaxParams = 5;
constexpr JSClass kContextClass = {"OfflineAudioContext", JSCLASS_HAS_RESERVED_SLOTS(3)};
// Seven slots, 0 to 6: two ids followed by five parameter objects. Kinds with fewer parameters
// leave the remaining slots undefined, which NodeParam reads back as null.
constexpr JSClass kNodeClass = {"AudioNode", JSCLASS_HAS_RESERVED_SLOTS(kFirstParamSlot + kMaxParams)};
constexpr JSClass kParamClass = {"AudioParam", JSCLASS_HAS_RESERVED_SLOTS(3)};
constexpr JSClass kBufferClass = {"AudioBuffer", JSCLASS_HAS_RESERVED_SLOTS(1)};
// The world's frame, for the generated glue's `this` checks.
constexpr JSClass kFrameHolderClass = {"AudioFrame", JSCLASS_HAS_RESERVED_SLOTS(1)};
// Name of the private value that holds the frame holder object. InstallAudio writes it and FrameOf
// reads it, once per script world.
constexpr char kFrameKey[] = "audio.frame";

// The order is part of the object layout: a parameter object stores an index into this array, and
// NewNode's table describes a node's parameters as a run of it. An oscillator uses 0 and 1, a gain
// node 2, and a compressor 3 to 7, so inserting a name in the middle means changing that table
// too.
constexpr const char* kParamNames[] = {"frequency", "detune", "gain",   "threshold",
                                       "knee",      "ratio",  "attack", "release"};
// Graphs stay in the list after they complete, so this bounds the contexts a document can
// construct in total, not the number alive at one time.
constexpr size_t kMaxContexts = 64;

// A context's state as its page reads it: "suspended" until rendering
// starts, "running" while it renders, "closed" once it has completed.
enum class RenderingState { kSuspended, kRunning, kClosed };

// The audio graphs of one document, and the changes its analysers keep.
class AudioDocumentData : public base::SupportsUserData::Data {
 public:
  // One context's native state. Its position in `graphs` is the graph id that the script objects
  // hold.
  struct Graph {
    // Held on the heap, so the graph's own address stays the same when the vector grows and moves
    // its Graph entries.
    std::unique_ptr<audio::OfflineAudioGraph> graph;
    // Kept beside the graph, which is built from length and rate alone. It bounds the channel
    // index of the rendered buffer and is the destination's channelCount.
    uint32_t channels = 1;
    // Keyed by node id. An analyser has an entry only if the document supplied a jitter when the
    // node was created; AnalyserRead takes a missing entry to mean plain conversion.
    std::map<int32_t, std::unique_ptr<AudioJitter>> analyser_jitter;
    RenderingState state = RenderingState::kSuspended;
  };

  // Finds or creates the document's data and refreshes its frame pointer on each call. Complete()
  // runs later from a task and depends on that pointer, so callers get the data through here.
  static AudioDocumentData& From(RenderFrame* frame) {
    AudioDocumentData& data = frame->GetOrCreateDocumentData<AudioDocumentData>(kAudioDataKey);
    data.frame_ = frame;
    return data;
  }

  // Completes graph `graph_id`'s rendering, started in world `world_id`,
  // from a task of its own (so that a page setting oncomplete after
  // startRendering() still hears it): the context closes and its
  // oncomplete runs with the rendered buffer. (The samples are rendered
  // ahead, at once: the rendering's promise is already resolved.)
  void QueueCompletion(int32_t world_id, int32_t graph_id) {
    // The weak pointer turns the task into a no-op if the document's data is destroyed before it
    // runs. Only ids are bound, because a Graph pointer could go stale when the vector grows in
    // the meantime.
    base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(&AudioDocumentData::Complete, weak_factory_.GetWeakPtr(),
                                  world_id, graph_id));
  }

  // Graph ids are indexes into this vector, so removing or reordering entries would make existing
  // script objects refer to the wrong graph. Appending may move the entries, which invalidates any
  // Graph pointer taken earlier.
  std::vector<Graph> graphs;

 private:
  void Complete(int32_t world_id, int32_t graph_id);

  // Not owned. It is null until From() sets it.
  RenderFrame* frame_ = nullptr;
  // Declared last so that it is destroyed first, which invalidates the weak pointers before the
  // other members go away.
  base::WeakPtrFactory<AudioDocumentData> weak_factory_{this};
};

// Where a rendering keeps its context object and buffer between
// startRendering() and its completion.
std::string PendingRenderingKey(int32_t graph_id) {
  return "audio.rendering." + base::NumberToString(graph_id);
}

// Reads a context's oncomplete inside the budget (the page may make it a
// getter).
constexpr char kCompletionHandlerScript[] = "(context => context.oncomplete)";
// Name of the private value that holds the compiled function above. InstallAudio stores it and
// Complete() calls it with the context object as its argument.
constexpr char kCompletionHandlerKey[] = "audio.oncomplete";

// What `this` names for the generated glue: the world's frame and the
// graph, node and parameter of the object. The graph is looked up again
// (GraphOf) after the arguments' conversions, which may run page script
// that makes another context.
struct AudioSelf {
  // Doubles as the validity flag: null means that the check of `this` failed. The ids below are -1
  // when the object's class does not carry them.
  RenderFrame* frame = nullptr;
  int32_t graph_id = -1;
  int32_t node = -1;
  int32_t param = -1;
  explicit operator bool() const { return frame != nullptr; }
};

// Returns the frame of the current realm's world, or null without a pending exception, so that
// callers can throw an error of their own. The class is compared before the slot is read because
// only a holder object has a frame pointer in slot 0.
RenderFrame* FrameOf(JSContext* cx) {
  script::ScriptContext* context = script::ScriptContext::FromCurrentRealm(cx);
  JS::RootedValue holder(cx);
  if (!context || !context->GetPrivate(kFrameKey, &holder) || !holder.isObject() ||
      JS::GetClass(&holder.toObject()) != &kFrameHolderClass) {
    JS_ClearPendingException(cx);
    return nullptr;
  }
  return JS::GetMaybePtrFromReservedSlot<RenderFrame>(&holder.toObject(), 0);
}

// Returns null for an id outside the list. The pointer is good only until another context is
// constructed, since that appends to the vector; look it up again after anything that may run page
// script.
AudioDocumentData::Graph* GraphOf(const AudioSelf& self) {
  AudioDocumentData& data = AudioDocumentData::From(self.frame);
  if (self.graph_id < 0 || static_cast<size_t>(self.graph_id) >= data.graphs.size()) {
    return nullptr;
  }
  return &data.graphs[self.graph_id];
}

// `this` as an object of `clasp` with a graph of the document (a node of
// one of `kinds`, when given), else a TypeError.
AudioSelf ThisOf(JSContext* cx, const JS::CallArgs& args, const JSClass* clasp,
                 std::initializer_list<audio::NodeKind> kinds = {}) {
  AudioSelf self;
  JSObject* object = args.thisv().isObject() ? &args.thisv().toObject() : nullptr;
  // The class test comes first: the slot numbers below have their meaning only on objects of these
  // classes, and a page can call a method with any value as `this`.
  RenderFrame* frame = object && JS::GetClass(object) == clasp ? FrameOf(cx) : nullptr;
  if (frame) {
    self.frame = frame;
    // Slots that were never filled hold undefined. They turn into -1 here, which GraphOf rejects
    // for the graph id.
    const JS::Value graph = JS::GetReservedSlot(object, 0);
    self.graph_id = graph.isInt32() ? graph.toInt32() : -1;
    if (clasp == &kNodeClass || clasp == &kParamClass) {
      const JS::Value node = JS::GetReservedSlot(object, 1);
      self.node = node.isInt32() ? node.toInt32() : -1;
    }
    if (clasp == &kParamClass) {
      const JS::Value param = JS::GetReservedSlot(object, 2);
      self.param = param.isInt32() ? param.toInt32() : -1;
    }
    // The ids are checked against the live graph as well as the object. A node must exist in its
    // graph, and when `kinds` is given its kind must be listed, so calling start() on a gain node
    // fails here even though all nodes share one JSClass.
    AudioDocumentData::Graph* g = GraphOf(self);
    if (!g || (clasp == &kNodeClass && !g->graph->IsValid(self.node)) ||
        (kinds.size() && std::find(kinds.begin(), kinds.end(), g->graph->kind(self.node)) ==
                             kinds.end())) {
      // Clearing the frame makes `self` false, so this failure and a wrong class both end in the
      // single throw below.
      self.frame = nullptr;
    }
  }
  if (!self) {
    script::idl::ThrowTypeError(cx, "Illegal invocation");
  }
  return self;
}

AudioSelf ThisAudioParam(JSContext* cx, const JS::CallArgs& args) {
  return ThisOf(cx, args, &kParamClass);
}
AudioSelf ThisAudioNode(JSContext* cx, const JS::CallArgs& args) {
  return ThisOf(cx, args, &kNodeClass);
}
// start() and stop() belong to both source kinds, so either one is accepted. The per-interface
// checks below accept one kind each.
AudioSelf ThisAudioScheduledSourceNode(JSContext* cx, const JS::CallArgs& args) {
  return ThisOf(cx, args, &kNodeClass,
                {audio::NodeKind::kOscillator, audio::NodeKind::kBufferSource});
}
AudioSelf ThisOscillatorNode(JSContext* cx, const JS::CallArgs& args) {
  return ThisOf(cx, args, &kNodeClass, {audio::NodeKind::kOscillator});
}
AudioSelf ThisGainNode(JSContext* cx, const JS::CallArgs& args) {
  return ThisOf(cx, args, &kNodeClass, {audio::NodeKind::kGain});
}
AudioSelf ThisDynamicsCompressorNode(JSContext* cx, const JS::CallArgs& args) {
  return ThisOf(cx, args, &kNodeClass, {audio::NodeKind::kCompressor});
}
AudioSelf ThisAnalyserNode(JSContext* cx, const JS::CallArgs& args) {
  return ThisOf(cx, args, &kNodeClass, {audio::NodeKind::kAnalyser});
}
AudioSelf ThisAudioBufferSourceNode(JSContext* cx, const JS::CallArgs& args) {
  return ThisOf(cx, args, &kNodeClass, {audio::NodeKind::kBufferSource});
}
AudioSelf ThisAudioDestinationNode(JSContext* cx, const JS::CallArgs& args) {
  return ThisOf(cx, args, &kNodeClass, {audio::NodeKind::kDestination});
}
// A buffer object carries only its graph id, so `node` and `param` stay -1 and the buffer's
// methods work from the graph alone.
AudioSelf ThisAudioBuffer(JSContext* cx, const JS::CallArgs& args) {
  return ThisOf(cx, args, &kBufferClass);
}
AudioSelf ThisBaseAudioContext(JSContext* cx, const JS::CallArgs& args) {
  return ThisOf(cx, args, &kContextClass);
}

// --- AudioParam ---------------------------------------------------------------

double AudioParamValue(AudioSelf self) {
  // The value lives in the graph, keyed by node id and parameter name. The script object caches
  // nothing, so a read sees the latest value set through any path.
  AudioDocumentData::Graph* g = GraphOf(self);
  return g ? g->graph->Param(self.node, kParamNames[self.param]) : 0;
}

// Succeeds without doing anything when the graph cannot be found, so the setter raises no
// exception in that case.
bool SetAudioParamValue(JSContext*, JS::CallArgs&, AudioSelf self, float value) {
  if (AudioDocumentData::Graph* g = GraphOf(self)) {
    g->graph->SetParam(self.node, kParamNames[self.param], value);
  }
  return true;
}

bool AudioParamSetValueAtTime(JSContext* cx, JS::CallArgs& args, AudioSelf self, float value,
                              double start_time) {
  if (start_time < 0) {
    return script::idl::ThrowRangeError(
        cx, "Failed to execute 'setValueAtTime' on 'AudioParam': The start time provided is "
            "negative.");
  }
  // The value goes into the graph immediately; the start time takes part only in the range check
  // above. Returning `this` lets a page chain the call.
  SetAudioParamValue(cx, args, self, value);
  args.rval().set(args.thisv());
  return true;
}

// Makes the script object for one parameter. It holds three ids and no native pointer, so it has
// no lifetime tie to the graph. Returns null if the platform object cannot be created; NewNode
// then fails as a whole.
JSObject* NewParam(script::DomWorld* world, JSContext* cx, int32_t graph, int32_t node,
                   int32_t param) {
  JS::RootedObject object(cx, world->NewPlatformObject("AudioParam", &kParamClass));
  if (!object) {
    return nullptr;
  }
  JS::SetReservedSlot(object, 0, JS::Int32Value(graph));
  JS::SetReservedSlot(object, 1, JS::Int32Value(node));
  JS::SetReservedSlot(object, 2, JS::Int32Value(param));
  return object;
}

// --- AudioNode ----------------------------------------------------------------

bool AudioNodeConnect(JSContext* cx, JS::CallArgs& args, AudioSelf self,
                      JS::HandleObject destination, uint32_t output, uint32_t input) {
  constexpr char kWhat[] = "Failed to execute 'connect' on 'AudioNode'";
  // The glue guarantees only that the argument is an object. Its slots can be read as graph and
  // node ids once the class matches.
  if (JS::GetClass(destination) != &kNodeClass) {
    return script::idl::ThrowTypeError(
        cx, std::string(kWhat) + ": parameter 1 is not of type 'AudioNode'.");
  }
  const JS::Value graph = JS::GetReservedSlot(destination, 0);
  const JS::Value node = JS::GetReservedSlot(destination, 1);
  AudioDocumentData::Graph* g = GraphOf(self);
  // Node ids are meaningful only within their own graph. Node 1 of context 0 and node 1 of context
  // 1 are different nodes, so the graph ids must match before the destination's id is handed to
  // Connect.
  if (!g || !graph.isInt32() || graph.toInt32() != self.graph_id || !node.isInt32()) {
    return script::idl::ThrowDomException(
        cx, script::idl::DomExceptionName::kInvalidAccessError,
        std::string(kWhat) + ": cannot connect to an AudioNode belonging to a different "
                             "audio context.");
  }
  // Every node has one output and at most one input.
  if (output > 0 || input > 0) {
    return script::idl::ThrowDomException(
        cx, script::idl::DomExceptionName::kIndexSizeError,
        std::string(kWhat) + ": the output or input index is out of range.");
  }
  // The graph itself refuses the edge, and a refusal is reported to the page as a cycle.
  if (!g->graph->Connect(self.node, node.toInt32())) {
    return script::idl::ThrowTypeError(
        cx, std::string(kWhat) + ": the connection would make a cycle.");
  }
  // Returning the destination is what makes a.connect(b).connect(c) link b to c.
  args.rval().setObject(*destination);
  return true;
}

bool AudioNodeDisconnect(JSContext*, JS::CallArgs&, AudioSelf self, JS::HandleValue) {
  if (AudioDocumentData::Graph* g = GraphOf(self)) {
    g->graph->Disconnect(self.node);
  }
  return true;
}

// A missing graph is reported as a destination. Callers that go on to use the graph must therefore
// test the pointer separately, as AudioNodeChannelCount does.
audio::NodeKind KindOf(const AudioSelf& self) {
  AudioDocumentData::Graph* g = GraphOf(self);
  return g ? g->graph->kind(self.node) : audio::NodeKind::kDestination;
}

// Source nodes generate sound and take no input; the other kinds have exactly one.
uint32_t AudioNodeNumberOfInputs(AudioSelf self) {
  const audio::NodeKind kind = KindOf(self);
  return kind == audio::NodeKind::kOscillator || kind == audio::NodeKind::kBufferSource ? 0 : 1;
}

uint32_t AudioNodeNumberOfOutputs(AudioSelf self) {
  return KindOf(self) == audio::NodeKind::kDestination ? 0 : 1;
}

// The destination's count is its context's.
uint32_t AudioNodeChannelCount(AudioSelf self) {
  // Looked up besides KindOf because KindOf also answers kDestination when there is no graph, and
  // `channels` could not be read then. Nodes other than the destination report 2.
  AudioDocumentData::Graph* g = GraphOf(self);
  return KindOf(self) == audio::NodeKind::kDestination && g ? g->channels : 2;
}

std::string AudioNodeChannelCountMode(AudioSelf self) {
  return KindOf(self) == audio::NodeKind::kDestination ? "explicit" : "max";
}

std::string AudioNodeChannelInterpretation(AudioSelf) {
  return "speakers";
}

// The node's parameter `index`, made with the node.
bool NodeParam(JS::CallArgs& args, int index) {
  // `this` has already passed the node check, so the cast to object and the slot number are valid.
  // The object stored at creation is returned each time, which keeps node.gain === node.gain true.
  // Index 4 reads slot 6, the compressor's release.
  const JS::Value param = JS::GetReservedSlot(&args.thisv().toObject(), kFirstParamSlot + index);
  args.rval().set(param.isObject() ? param : JS::NullValue());
  return true;
}
// These five accessors are positional, so their meaning depends on the node's kind. Index 0 is an
// oscillator's frequency, a gain node's gain or a compressor's threshold, following the runs in
// NewNode's table.
bool AudioNodeParam0(JSContext*, JS::CallArgs& args, AudioSelf) { return NodeParam(args, 0); }
bool AudioNodeParam1(JSContext*, JS::CallArgs& args, AudioSelf) { return NodeParam(args, 1); }
bool AudioNodeParam2(JSContext*, JS::CallArgs& args, AudioSelf) { return NodeParam(args, 2); }
bool AudioNodeParam3(JSContext*, JS::CallArgs& args, AudioSelf) { return NodeParam(args, 3); }
bool AudioNodeParam4(JSContext*, JS::CallArgs& args, AudioSelf) { return NodeParam(args, 4); }

// --- Source nodes -------------------------------------------------------------

// `when` of start() and stop(): a RangeError for a negative time. A buffer
// source plays nothing: its times are kept by no one.
bool ScheduleSource(JSContext* cx, AudioSelf self, double when, bool start) {
  // Tested before the node's kind is looked at, so a negative time throws for buffer sources as
  // well.
  if (when < 0) {
    return script::idl::ThrowRangeError(
        cx, std::string("Failed to execute '") + (start ? "start" : "stop") +
                "' on 'AudioScheduledSourceNode': The time provided is negative.");
  }
  AudioDocumentData::Graph* g = GraphOf(self);
  // Only oscillators pass their times on to the graph. start(1) hands it a start of 1 and a stop
  // of -1, while stop(2) hands it a start of 0 and a stop of 2.
  if (g && g->graph->kind(self.node) == audio::NodeKind::kOscillator) {
    // stop(): started nodes only; the start time stays.
    g->graph->SetStartStop(self.node, start ? when : 0, start ? -1 : when);
  }
  return true;
}

bool AudioScheduledSourceStart(JSContext* cx, JS::CallArgs&, AudioSelf self, double when) {
  return ScheduleSource(cx, self, when, /*start=*/true);
}

bool AudioScheduledSourceStop(JSContext* cx, JS::CallArgs&, AudioSelf self, double when) {
  return ScheduleSource(cx, self, when, /*start=*/false);
}

std::string OscillatorType(AudioSelf self) {
  // Indexed by the numeric value of audio::Waveform, so the names must stay in that enumeration's
  // order. A missing graph reads as "sine".
  static constexpr const char* kNames[] = {"sine", "square", "sawtooth", "triangle"};
  AudioDocumentData::Graph* g = GraphOf(self);
  return kNames[g ? static_cast<int>(g->graph->waveform(self.node)) : 0];
}

bool SetOscillatorType(JSContext*, JS::CallArgs&, AudioSelf self, const std::string& type) {
  const std::pair<const char*, audio::Waveform> kTypes[] = {
      {"sine", audio::Waveform::kSine},
      {"square", audio::Waveform::kSquare},
      {"sawtooth", audio::Waveform::kSawtooth},
      {"triangle", audio::Waveform::kTriangle}};
  AudioDocumentData::Graph* g = GraphOf(self);
  // Other names are ignored, as enumeration setters do.
  for (const auto& [name, waveform] : kTypes) {
    if (g && type == name) {
      g->graph->SetWaveform(self.node, waveform);
    }
  }
  return true;
}

bool AudioBufferSourceBuffer(JSContext*, JS::CallArgs& args, AudioSelf) {
  // Reads as null because the setter below refuses to store a buffer, so there is never one to
  // return.
  args.rval().setNull();
  return true;
}

// It plays no buffer: a page handing it one is told so rather than
// hearing silence.
bool SetAudioBufferSourceBuffer(JSContext* cx, JS::CallArgs&, AudioSelf, JS::HandleValue) {
  return script::idl::ThrowDomException(
      cx, script::idl::DomExceptionName::kNotSupportedError,
      "Failed to set the 'buffer' property on 'AudioBufferSourceNode': playing buffers is not "
      "supported.");
}

double CompressorReduction(AudioSelf self) {
  AudioDocumentData::Graph* g = GraphOf(self);
  return g ? g->graph->Reduction(self.node) : 0.0;
}

// --- AnalyserNode -------------------------------------------------------------

// The read-back of an analyser: the platform's conversion, or the
// document's changes when the analyser was made with some.
bool AnalyserRead(const AudioSelf& self, bool frequency, bool bytes, JSContext* cx,
                  JS::CallArgs& args, JS::HandleObject array, const char* what) {
  // Backs all four analyser getters. `frequency` selects the spectrum or the waveform, `bytes`
  // selects the output type, and `what` is the prefix for error messages. The steps are the same
  // for all: check the array's type, limit the count, then write through the jitter or the plain
  // conversion.
  AudioDocumentData::Graph* g = GraphOf(self);
  audio::Analysis* analysis = g ? g->graph->analysis(self.node) : nullptr;
  if (!analysis) {
    return script::idl::ThrowTypeError(cx, "Illegal invocation");
  }
  // The element type has to match exactly, since the raw data pointer taken below is written as
  // uint8_t or float.
  if (bytes ? !JS_IsUint8Array(array) : !JS_IsFloat32Array(array)) {
    return script::idl::ThrowTypeError(
        cx, std::string(what) + (bytes ? ": parameter 1 is not of type 'Uint8Array'."
                                       : ": parameter 1 is not of type 'Float32Array'."));
  }
  // The spectrum has frequency_bin_count() values and the waveform fft_size(). The page's array
  // may be shorter, which cuts the output, or longer, in which case its tail is left untouched.
  const size_t available = frequency ? analysis->frequency_bin_count() : analysis->fft_size();
  const size_t count = std::min(available, JS_GetTypedArrayLength(array));
  args.rval().setUndefined();
  // Also covers a detached array, whose length is 0, so no data pointer is requested for it.
  if (count == 0) {
    return true;
  }
  auto it = g->analyser_jitter.find(self.node);
  const AudioJitter* jitter = it == g->analyser_jitter.end() ? nullptr : it->second.get();
  const std::vector<float>& magnitudes = analysis->magnitudes();
  const std::vector<float>& ring = analysis->ring();
  const size_t ring_size = audio::Analysis::kRingSize;
  // First sample of the window that ends just before the write position. Adding the ring size
  // first keeps the unsigned subtraction from wrapping below zero. With a write index of 10 and an
  // fft size of 32, the start is ring_size - 22; the modulo on reading then takes the last 22
  // entries of the ring followed by entries 0 to 9.
  const size_t start = analysis->write_index() + ring_size - analysis->fft_size();
  const double range = analysis->max_decibels - analysis->min_decibels;
  // Equal decibel bounds would divide by zero, so the scale falls back to 1.
  const double range_scale = range == 0 ? 1 : 1 / range;
  // The raw array pointers below stay valid only while no garbage collection can move the array,
  // so nothing in the rest of the function may allocate on the JS heap.
  JS::AutoCheckCannotGC nogc;
  bool shared = false;
  if (bytes) {
    uint8_t* out = JS_GetUint8ArrayData(array, &shared, nogc);
    if (frequency && jitter) {
      jitter->JitterByteFrequencyData(magnitudes.data(), out, count, analysis->min_decibels,
                                      range_scale);
    } else if (jitter) {
      jitter->JitterByteTimeDomainData(ring.data(), out, count, analysis->write_index(),
                                       analysis->fft_size(), ring_size);
    } else {
      for (size_t i = 0; i < count; ++i) {
        double value;
        if (frequency) {
          // The floor keeps the logarithm finite for a silent bin: 1e-30 gives -600 dB. With
          // bounds of -100 and -30 dB, a bin at -65 dB becomes 35 * 255 / 70 = 127.5 and is stored
          // as 127.
          const double db = 20 * std::log10(std::max(magnitudes[i], 1e-30f));
          value = (db - analysis->min_decibels) * 255 * range_scale;
        } else {
          // Maps -1..1 onto the byte range with silence at 128. A sample of 1 gives 256, which the
          // clamp below brings to 255 before the cast.
          value = (ring[(start + i) % ring_size] + 1) * 128;
        }
        out[i] = static_cast<uint8_t>(std::clamp(value, 0.0, 255.0));
      }
    }
  } else {
    float* out = JS_GetFloat32ArrayData(array, &shared, nogc);
    if (frequency && jitter) {
      jitter->JitterFloatFrequencyData(magnitudes.data(), out, count);
    } else if (jitter) {
      jitter->JitterFloatTimeDomainData(ring.data(), out, count, analysis->write_index(),
                                        analysis->fft_size(), ring_size);
    } else {
      for (size_t i = 0; i < count; ++i) {
        // There is no floor on this path: a magnitude of zero is written as negative infinity,
        // which a float array can hold.
        out[i] = frequency ? static_cast<float>(20 * std::log10(magnitudes[i]))
                           : ring[(start + i) % ring_size];
      }
    }
  }
  return true;
}

bool AnalyserGetFloatFrequencyData(JSContext* cx, JS::CallArgs& args, AudioSelf self,
                                   JS::HandleObject array) {
  return AnalyserRead(self, /*frequency=*/true, /*bytes=*/false, cx, args, array,
                      "Failed to execute 'getFloatFrequencyData' on 'AnalyserNode'");
}
bool AnalyserGetByteFrequencyData(JSContext* cx, JS::CallArgs& args, AudioSelf self,
                                  JS::HandleObject array) {
  return AnalyserRead(self, /*frequency=*/true, /*bytes=*/true, cx, args, array,
                      "Failed to execute 'getByteFrequencyData' on 'AnalyserNode'");
}
bool AnalyserGetFloatTimeDomainData(JSContext* cx, JS::CallArgs& args, AudioSelf self,
                                    JS::HandleObject array) {
  return AnalyserRead(self, /*frequency=*/false, /*bytes=*/false, cx, args, array,
                      "Failed to execute 'getFloatTimeDomainData' on 'AnalyserNode'");
}
bool AnalyserGetByteTimeDomainData(JSContext* cx, JS::CallArgs& args, AudioSelf self,
                                   JS::HandleObject array) {
  return AnalyserRead(self, /*frequency=*/false, /*bytes=*/true, cx, args, array,
                      "Failed to execute 'getByteTimeDomainData' on 'AnalyserNode'");
}

// Null when the graph is missing or has no analysis for the node. The numeric getters below turn
// that into 0 and the fftSize setter into an exception.
audio::Analysis* AnalysisOf(const AudioSelf& self) {
  AudioDocumentData::Graph* g = GraphOf(self);
  return g ? g->graph->analysis(self.node) : nullptr;
}

uint32_t AnalyserFftSize(AudioSelf self) {
  audio::Analysis* analysis = AnalysisOf(self);
  return analysis ? static_cast<uint32_t>(analysis->fft_size()) : 0;
}

bool SetAnalyserFftSize(JSContext* cx, JS::CallArgs&, AudioSelf self, uint32_t size) {
  audio::Analysis* analysis = AnalysisOf(self);
  // SetFftSize does the validation and reports whether it accepted the size, so the limits named
  // in the message have to be kept in step with it.
  if (!analysis || !analysis->SetFftSize(size)) {
    return script::idl::ThrowDomException(
        cx, script::idl::DomExceptionName::kIndexSizeError,
        "Failed to set the 'fftSize' property on 'AnalyserNode': The value provided is not a "
        "power of two from 32 to 32768.");
  }
  return true;
}

uint32_t AnalyserFrequencyBinCount(AudioSelf self) {
  audio::Analysis* analysis = AnalysisOf(self);
  return analysis ? static_cast<uint32_t>(analysis->frequency_bin_count()) : 0;
}

// --- AudioBuffer --------------------------------------------------------------

// The rendered buffer's channel arrays, one per channel, kept where only
// natives reach them: getChannelData hands out the buffer's own storage.
// `channel` is argument `index` (unsigned long, modulo 2^32: 1e10 asks for
// channel 1410065408); an IndexSizeError when the buffer has no such
// channel.
bool ChannelArray(const AudioSelf& self, JSContext* cx, uint32_t channel_index,
                  const char* what, JS::MutableHandleObject out) {
  // The conversions ran page script: the graph is looked up now.
  AudioDocumentData::Graph* g = GraphOf(self);
  const std::optional<uint32_t> channel = channel_index;
  if (!g || *channel >= g->channels) {
    return script::idl::ThrowDomException(
        cx, script::idl::DomExceptionName::kIndexSizeError,
        std::string(what) + ": The channel index (" + base::NumberToString(*channel) +
            ") exceeds the number of channels.");
  }
  script::ScriptContext* context = script::ScriptContext::FromCurrentRealm(cx);
  // Graph id and channel together name the array, for example "audio.buffer.3.0". Private values
  // belong to one script context, so each world builds its own array for the same graph.
  const std::string key = "audio.buffer." + base::NumberToString(self.graph_id) + "." +
                          base::NumberToString(*channel);
  JS::RootedValue existing(cx);
  if (!context || !context->GetPrivate(key, &existing)) {
    return false;
  }
  // Reusing the stored array is what makes getChannelData return the same object each time and
  // lets copyToChannel's writes show up in it.
  if (existing.isObject()) {
    out.set(&existing.toObject());
    return true;
  }
  // Render() takes no channel, so each channel's array starts as a separate copy of the same
  // rendered samples.
  const std::vector<float>& samples = g->graph->Render();
  JS::RootedObject array(cx, JS_NewFloat32Array(cx, samples.size()));
  if (!array) {
    return false;
  }
  {
    // This scope ends before SetPrivate, because the raw data pointer must not be held across a
    // call that may allocate on the JS heap.
    JS::AutoCheckCannotGC nogc;
    bool shared = false;
    float* data = JS_GetFloat32ArrayData(array, &shared, nogc);
    if (!samples.empty()) {
      std::memcpy(data, samples.data(), samples.size() * sizeof(float));
    }
  }
  JS::RootedValue value(cx, JS::ObjectValue(*array));
  // The array is handed out only after it has been stored. Otherwise a page could write into an
  // array that the next call would not find.
  if (!context->SetPrivate(key, value)) {
    return false;
  }
  out.set(array);
  return true;
}

bool AudioBufferGetChannelData(JSContext* cx, JS::CallArgs& args, AudioSelf self,
                               uint32_t channel) {
  JS::RootedObject array(cx);
  if (!ChannelArray(self, cx, channel, "Failed to execute 'getChannelData' on 'AudioBuffer'",
                    &array)) {
    return false;
  }
  RenderFrame* frame = self.frame;
  const size_t length = JS_GetTypedArrayLength(array);
  if (length > 0) {
    // The changes are made in place, in the stored array that the page receives and that later
    // reads of this channel use. With no jitter the samples are handed over as rendered.
    if (std::unique_ptr<AudioJitter> jitter = AudioHooks::For(frame).AudioJitterFor(frame)) {
      JS::AutoCheckCannotGC nogc;
      bool shared = false;
      jitter->JitterChannelSamples(JS_GetFloat32ArrayData(array, &shared, nogc), length);
    }
  }
  args.rval().setObject(*array);
  return true;
}

enum class CopyDirection { kFromChannel, kToChannel };

// copyFromChannel(destination, channelNumber, bufferOffset) and
// copyToChannel(source, channelNumber, bufferOffset): Float32Array,
// unsigned long, optional unsigned long. The page's array may be the
// channel's own (getChannelData hands it out), so the copy is a memmove.
bool CopyChannel(const AudioSelf& self, CopyDirection direction, JSContext* cx,
                 JS::CallArgs& args, JS::HandleObject page_array, uint32_t channel_number,
                 uint32_t buffer_offset) {
  const char* what = direction == CopyDirection::kFromChannel
                         ? "Failed to execute 'copyFromChannel' on 'AudioBuffer'"
                         : "Failed to execute 'copyToChannel' on 'AudioBuffer'";
  if (!JS_IsFloat32Array(page_array)) {
    return script::idl::ThrowTypeError(cx, std::string(what) +
                                               ": parameter 1 is not of type 'Float32Array'.");
  }
  JS::RootedObject channel_array(cx);
  if (!ChannelArray(self, cx, channel_number, what, &channel_array)) {
    return false;
  }
  const std::optional<uint32_t> offset = buffer_offset;
  RenderFrame* frame = self.frame;
  args.rval().setUndefined();
  // Lengths after every conversion: page script may have detached a
  // buffer (its length is then 0).
  const size_t channel_length = JS_GetTypedArrayLength(channel_array);
  const size_t page_length = JS_GetTypedArrayLength(page_array);
  // Testing the offset first avoids an unsigned underflow in the subtraction. For a channel of
  // 5000 samples, an offset of 4990 and a page array of 100, ten samples are copied; an offset of
  // 5000 or more copies none and is not an error.
  const size_t count =
      *offset < channel_length ? std::min<size_t>(channel_length - *offset, page_length) : 0;
  if (count == 0) {
    return true;
  }
  // Only reading out is subject to the jitter; copyToChannel stores the page's samples exactly as
  // given. The object is obtained before the raw pointers are taken.
  std::unique_ptr<AudioJitter> jitter = direction == CopyDirection::kFromChannel
                                            ? AudioHooks::For(frame).AudioJitterFor(frame)
                                            : nullptr;
  JS::AutoCheckCannotGC nogc;
  bool shared = false;
  float* page = JS_GetFloat32ArrayData(page_array, &shared, nogc);
  // The offset is below the channel's length here, because a larger one would have given a count
  // of 0 and returned above.
  float* channel = JS_GetFloat32ArrayData(channel_array, &shared, nogc) + *offset;
  if (direction == CopyDirection::kFromChannel) {
    std::memmove(page, channel, count * sizeof(float));
    // Applied to the page's copy after the move. The channel's stored samples change only if the
    // page passed that very storage as its destination.
    if (jitter) {
      jitter->JitterChannelSamples(page, count);
    }
  } else {
    std::memmove(channel, page, count * sizeof(float));
  }
  return true;
}

bool AudioBufferCopyFromChannel(JSContext* cx, JS::CallArgs& args, AudioSelf self,
                                JS::HandleObject destination, uint32_t channel,
                                uint32_t offset) {
  return CopyChannel(self, CopyDirection::kFromChannel, cx, args, destination, channel, offset);
}

bool AudioBufferCopyToChannel(JSContext* cx, JS::CallArgs& args, AudioSelf self,
                              JS::HandleObject source, uint32_t channel, uint32_t offset) {
  return CopyChannel(self, CopyDirection::kToChannel, cx, args, source, channel, offset);
}

// The buffer's properties are read from its graph, since the script object stores nothing but the
// graph id.
double AudioBufferSampleRate(AudioSelf self) {
  AudioDocumentData::Graph* g = GraphOf(self);
  return g ? g->graph->sample_rate() : 0;
}

uint32_t AudioBufferLength(AudioSelf self) {
  AudioDocumentData::Graph* g = GraphOf(self);
  return g ? g->graph->length() : 0;
}

double AudioBufferDuration(AudioSelf self) {
  AudioDocumentData::Graph* g = GraphOf(self);
  // Length in frames over frames per second: 5000 frames at 44100 Hz last about 0.113 seconds.
  return g ? static_cast<double>(g->graph->length()) / g->graph->sample_rate() : 0;
}

uint32_t AudioBufferNumberOfChannels(AudioSelf self) {
  AudioDocumentData::Graph* g = GraphOf(self);
  return g ? g->channels : 0;
}

// --- Contexts -----------------------------------------------------------------

void AudioDocumentData::Complete(int32_t world_id, int32_t graph_id) {
  // World 0 is the main world; other ids name isolated worlds. Either context may be gone by the
  // time the task runs, and then there is nobody left to notify.
  script::ScriptContext* context =
      world_id == 0 ? frame_->MainWorldContext() : frame_->IsolatedWorldContext(world_id);
  if (!context || graph_id < 0 || static_cast<size_t>(graph_id) >= graphs.size()) {
    return;
  }
  // Closed before any page script runs, so an oncomplete handler reads "closed" from
  // context.state. This also happens when no handler is set.
  graphs[graph_id].state = RenderingState::kClosed;
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  const std::string key = PendingRenderingKey(graph_id);
  JS::RootedValue pending(cx);
  if (!context->GetPrivate(key, &pending) || !pending.isObject()) {
    return;
  }
  // The record is dropped before the handler is called, so the private store no longer keeps the
  // context and buffer alive. The rooted `pending` value holds them for the rest of this function.
  JS::RootedValue none(cx, JS::UndefinedValue());
  (void)context->SetPrivate(key, none);
  // The record is the two-element array built by startRendering: the context object first, the
  // buffer second.
  JS::RootedObject record(cx, &pending.toObject());
  JS::RootedValue target(cx), buffer(cx);
  if (!JS_GetElement(cx, record, 0, &target) || !JS_GetElement(cx, record, 1, &buffer) ||
      !target.isObject()) {
    JS_ClearPendingException(cx);
    return;
  }
  // The page's oncomplete, with an OfflineAudioCompletionEvent.
  JS::RootedValue lookup(cx), handler(cx);
  // The handler is fetched by calling the stored function with the context as its argument, which
  // lets a page-defined getter run under the same call path as other script.
  if (context->GetPrivate(kCompletionHandlerKey, &lookup) && lookup.isObject()) {
    JS::RootedValue no_receiver(cx, JS::UndefinedValue());
    JS::RootedValueArray<1> lookup_args(cx);
    lookup_args[0].set(target);
    // Call() yields an error on failure, so the negation means that it succeeded. A value that is
    // not callable is skipped silently, since the setter accepts any object.
    if (!context->Call(lookup, no_receiver, lookup_args, &handler) && handler.isObject() &&
        JS::IsCallable(&handler.toObject())) {
      // The event is a plain object with four enumerable properties, not an instance of an event
      // interface. The handler runs with the context as its `this`.
      JS::RootedObject event(cx, JS_NewPlainObject(cx));
      JS::RootedString type(cx, JS_NewStringCopyZ(cx, "complete"));
      JS::RootedValue type_value(cx, JS::StringValue(type));
      if (event && type &&
          JS_DefineProperty(cx, event, "type", type_value, JSPROP_ENUMERATE) &&
          JS_DefineProperty(cx, event, "renderedBuffer", buffer, JSPROP_ENUMERATE) &&
          JS_DefineProperty(cx, event, "target", target, JSPROP_ENUMERATE) &&
          JS_DefineProperty(cx, event, "currentTarget", target, JSPROP_ENUMERATE)) {
        JS::RootedValueArray<1> event_args(cx);
        event_args[0].setObject(*event);
        JS::RootedValue ignored(cx);
        (void)context->Call(handler, target, event_args, &ignored);
      } else {
        JS_ClearPendingException(cx);
      }
    }
  }
}

// A new node of `kind` in the context's graph, with its parameters'
// objects.
bool NewNode(JSContext* cx, JS::CallArgs& args, AudioSelf self, audio::NodeKind kind) {
  // Shared by the create methods and by the context's constructor. It adds the native node, wraps
  // it in a platform object, attaches one object for each parameter and leaves the result in
  // args.rval().
  AudioDocumentData::Graph* g = GraphOf(self);
  script::ScriptContext* context = script::ScriptContext::FromCurrentRealm(cx);
  script::DomWorld* world = context ? script::DomWorld::FromContext(context) : nullptr;
  if (!g || !world) {
    return script::idl::ThrowTypeError(cx, "Illegal invocation");
  }
  // A graph already has its destination, so that kind wraps the existing node and the others add
  // one. A negative id from AddNode means that the node was refused.
  const int32_t node = kind == audio::NodeKind::kDestination ? g->graph->destination()
                                                             : g->graph->AddNode(kind);
  if (node < 0) {
    return script::idl::ThrowTypeError(cx, "Too many audio nodes.");
  }
  // `first_param` and `params` select a run of kParamNames. The compressor's 3 and 5 give
  // threshold, knee, ratio, attack and release, stored in slots 2 to 6.
  static constexpr struct {
    audio::NodeKind kind;
    const char* interface_name;
    int first_param;
    int params;
  } kNodes[] = {{audio::NodeKind::kDestination, "AudioDestinationNode", 0, 0},
                {audio::NodeKind::kOscillator, "OscillatorNode", 0, 2},
                {audio::NodeKind::kGain, "GainNode", 2, 1},
                {audio::NodeKind::kCompressor, "DynamicsCompressorNode", 3, 5},
                {audio::NodeKind::kAnalyser, "AnalyserNode", 0, 0},
                {audio::NodeKind::kBufferSource, "AudioBufferSourceNode", 0, 0}};
  // The result is dereferenced without a test against the end, so each node kind passed in must
  // have a row in the table.
  const auto* spec = std::find_if(std::begin(kNodes), std::end(kNodes),
                                  [kind](const auto& entry) { return entry.kind == kind; });
  JS::RootedObject object(cx, world->NewPlatformObject(spec->interface_name, &kNodeClass));
  if (!object) {
    return false;
  }
  JS::SetReservedSlot(object, 0, JS::Int32Value(self.graph_id));
  JS::SetReservedSlot(object, 1, JS::Int32Value(node));
  for (int i = 0; i < spec->params; ++i) {
    // The raw pointer is not rooted. That works because it goes straight into a slot of the rooted
    // node object, with no allocation in between; keep it that way or root it.
    JSObject* param = NewParam(world, cx, self.graph_id, node, spec->first_param + i);
    if (!param) {
      return false;
    }
    JS::SetReservedSlot(object, kFirstParamSlot + i, JS::ObjectValue(*param));
  }
  if (kind == audio::NodeKind::kAnalyser) {
    // The document's changes as they are now stay with the node.
    if (std::unique_ptr<AudioJitter> jitter =
            AudioHooks::For(self.frame).AudioJitterFor(self.frame)) {
      // Later reads of this analyser use the jitter stored here and do not ask the document again.
      // A node created while there is none keeps the plain conversion.
      g->analyser_jitter[node] = std::move(jitter);
    }
  }
  // The constructor relies on the result being here: it moves the destination node from
  // args.rval() into the context's slot.
  args.rval().setObject(*object);
  return true;
}

bool ContextCreateOscillator(JSContext* cx, JS::CallArgs& args, AudioSelf self) {
  return NewNode(cx, args, self, audio::NodeKind::kOscillator);
}
bool ContextCreateGain(JSContext* cx, JS::CallArgs& args, AudioSelf self) {
  return NewNode(cx, args, self, audio::NodeKind::kGain);
}
bool ContextCreateDynamicsCompressor(JSContext* cx, JS::CallArgs& args, AudioSelf self) {
  return NewNode(cx, args, self, audio::NodeKind::kCompressor);
}
bool ContextCreateAnalyser(JSContext* cx, JS::CallArgs& args, AudioSelf self) {
  return NewNode(cx, args, self, audio::NodeKind::kAnalyser);
}
bool ContextCreateBufferSource(JSContext* cx, JS::CallArgs& args, AudioSelf self) {
  return NewNode(cx, args, self, audio::NodeKind::kBufferSource);
}

// The destination node, made with the context.
bool ContextDestination(JSContext*, JS::CallArgs& args, AudioSelf) {
  // Filled at the end of the constructor, so reads of context.destination return one and the same
  // object.
  const JS::Value destination = JS::GetReservedSlot(&args.thisv().toObject(), 1);
  args.rval().set(destination.isObject() ? destination : JS::NullValue());
  return true;
}

double ContextSampleRate(AudioSelf self) {
  AudioDocumentData::Graph* g = GraphOf(self);
  return g ? g->graph->sample_rate() : 0;
}

double ContextCurrentTime(AudioSelf) {
  return 0;
}

std::string ContextState(AudioSelf self) {
  // Indexed by RenderingState, so the names must follow the enumeration's order. A context whose
  // graph cannot be found reads as "closed".
  static constexpr const char* kStates[] = {"suspended", "running", "closed"};
  AudioDocumentData::Graph* g = GraphOf(self);
  return kStates[g ? static_cast<int>(g->state) : 2];
}

uint32_t OfflineContextLength(AudioSelf self) {
  AudioDocumentData::Graph* g = GraphOf(self);
  return g ? g->graph->length() : 0;
}

bool OfflineContextOncomplete(JSContext*, JS::CallArgs& args, AudioSelf) {
  const JS::Value handler = JS::GetReservedSlot(&args.thisv().toObject(), 2);
  args.rval().set(handler.isObject() ? handler : JS::NullValue());
  return true;
}

bool SetOfflineContextOncomplete(JSContext*, JS::CallArgs& args, AudioSelf,
                                 JS::HandleValue handler) {
  // Anything that is not an object clears the handler. Objects are stored without a callable
  // check, which Complete() makes when the event is due. The reserved slot is traced by the
  // collector, so the handler lives as long as the context object.
  JS::SetReservedSlot(&args.thisv().toObject(), 2,
                      handler.isObject() ? handler.get() : JS::NullValue());
  return true;
}

bool OfflineContextStartRendering(JSContext* cx, JS::CallArgs& args, AudioSelf self) {
  AudioDocumentData::Graph* g = GraphOf(self);
  script::ScriptContext* context = script::ScriptContext::FromCurrentRealm(cx);
  script::DomWorld* world = context ? script::DomWorld::FromContext(context) : nullptr;
  if (!g || !world) {
    return script::idl::ThrowTypeError(cx, "Illegal invocation");
  }
  RenderFrame* frame = self.frame;
  JS::RootedObject receiver(cx, &args.thisv().toObject());
  // Created before the state is tested, because a repeated call also has to return a promise, one
  // that is rejected instead of a synchronous throw.
  JS::RootedObject promise(cx, context->NewPromise());
  if (!promise) {
    return false;
  }
  // A context renders once: a second call's promise is rejected.
  if (g->state != RenderingState::kSuspended) {
    JS::RootedValue error(cx);
    // Throwing is used here to build the exception object. ThrowDomException returns false with
    // the error pending; the error is then taken off the context and becomes the rejection reason.
    if (!script::idl::ThrowDomException(
            cx, script::idl::DomExceptionName::kInvalidStateError,
            "Failed to execute 'startRendering' on 'OfflineAudioContext': cannot call "
            "startRendering more than once") &&
        JS_GetPendingException(cx, &error)) {
      JS_ClearPendingException(cx);
      if (!JS::RejectPromise(cx, promise, error)) {
        return false;
      }
    }
    args.rval().setObject(*promise);
    return true;
  }
  JS::RootedObject buffer(cx, world->NewPlatformObject("AudioBuffer", &kBufferClass));
  if (!buffer) {
    return false;
  }
  // The buffer shares the context's graph id and holds no samples. ChannelArray makes the sample
  // arrays when a page first asks for them.
  const int32_t graph_id = self.graph_id;
  JS::SetReservedSlot(buffer, 0, JS::Int32Value(graph_id));
  g->graph->Render();
  // The samples are ready now: the promise resolves at once, and the
  // complete event comes from a task.
  JS::RootedValueArray<2> pending_items(cx);
  // Keeps both objects alive until the completion task. Complete() reads them by position, so the
  // order context, buffer must match there.
  pending_items[0].setObject(*receiver);
  pending_items[1].setObject(*buffer);
  JS::RootedObject pending(cx, JS::NewArrayObject(cx, pending_items));
  JS::RootedValue pending_value(cx, JS::ObjectOrNullValue(pending));
  JS::RootedValue value(cx, JS::ObjectValue(*buffer));
  if (!pending || !context->SetPrivate(PendingRenderingKey(graph_id), pending_value) ||
      !script::ScriptContext::ResolvePromise(cx, promise, value)) {
    return false;
  }
  // Set only after the earlier steps have succeeded. If one of them fails, the context stays
  // suspended and startRendering can be called again.
  g->state = RenderingState::kRunning;
  AudioDocumentData::From(frame).QueueCompletion(context->world_id(), graph_id);
  args.rval().setObject(*promise);
  return true;
}

bool ConstructOfflineAudioContext(JSContext* cx, JS::CallArgs& args,
                                  const script::OfflineAudioContextOptionsOrUnsignedLong& first,
                                  std::optional<uint32_t> length_argument,
                                  std::optional<float> rate_argument) {
  constexpr char kWhat[] = "Failed to construct 'OfflineAudioContext'";
  RenderFrame* frame = FrameOf(cx);
  script::ScriptContext* context = script::ScriptContext::FromCurrentRealm(cx);
  script::DomWorld* world = context ? script::DomWorld::FromContext(context) : nullptr;
  if (!frame || !world) {
    return script::idl::ThrowTypeError(cx, std::string(kWhat) + ": no audio here.");
  }
  // (OfflineAudioContextOptions), or (numberOfChannels, length,
  // sampleRate).
  uint32_t channels = 0, length = 0;
  float rate = 0;
  if (first.kind ==
      script::OfflineAudioContextOptionsOrUnsignedLong::Kind::kOfflineAudioContextOptions) {
    const script::OfflineAudioContextOptions& options =
        first.offline_audio_context_options_value;
    // Both members are optional at the type level but needed to build a graph, so their absence is
    // reported here. The channel count needs no such test.
    if (!options.length || !options.sampleRate) {
      return script::idl::ThrowTypeError(
          cx, std::string(kWhat) + ": The length and sampleRate members are required.");
    }
    channels = options.numberOfChannels;
    length = *options.length;
    rate = *options.sampleRate;
  } else {
    // The form with separate numbers needs all three arguments, so a lone number ends in the
    // not-enough-arguments error.
    if (!length_argument || !rate_argument) {
      return script::idl::ThrowNotEnoughArguments(cx, kWhat, 3, args.length());
    }
    channels = first.unsigned_long_value;
    length = *length_argument;
    rate = *rate_argument;
  }
  // The rate test is written as a negated range so that NaN, for which every comparison is false,
  // is rejected too. One to 32 channels and rates from 3000 to 768000 pass, both ends included.
  if (channels < 1 || channels > 32 || length < 1 ||
      length > audio::OfflineAudioGraph::kMaxLength || !(rate >= 3000 && rate <= 768000)) {
    return script::idl::ThrowDomException(
        cx, script::idl::DomExceptionName::kNotSupportedError,
        std::string(kWhat) + ": The number of channels, length or sample rate is out of range.");
  }
  AudioDocumentData& data = AudioDocumentData::From(frame);
  // Checked before anything is added, so a refused construction leaves the list unchanged.
  if (data.graphs.size() >= kMaxContexts) {
    return script::idl::ThrowTypeError(cx, std::string(kWhat) + ": Too many contexts.");
  }
  // Appending may move the existing entries, so code that holds a Graph pointer across a
  // constructor call must look it up again. The new entry has no analyser jitter and starts as
  // suspended.
  data.graphs.push_back(AudioDocumentData::Graph{
      std::make_unique<audio::OfflineAudioGraph>(length, rate), channels, {}});
  // Assembled by hand because the script object does not exist yet. NewNode needs only the frame
  // and the graph id from it.
  AudioSelf self;
  self.frame = frame;
  self.graph_id = static_cast<int32_t>(data.graphs.size() - 1);
  JS::RootedObject object(cx, world->NewPlatformObject("OfflineAudioContext", &kContextClass));
  if (!object) {
    return false;
  }
  JS::SetReservedSlot(object, 0, JS::Int32Value(self.graph_id));
  JS::SetReservedSlot(object, 2, JS::NullValue());
  if (!script::AdoptNewTargetPrototype(cx, args, object)) {
    return false;
  }
  // NewNode writes the destination node into args.rval(). It has to be copied into slot 1 before
  // the return value is replaced with the context itself, so these last steps cannot be reordered.
  if (!NewNode(cx, args, self, audio::NodeKind::kDestination)) {
    return false;
  }
  JS::SetReservedSlot(object, 1, args.rval());
  args.rval().setObject(*object);
  return true;
}

namespace idl = script::idl;
using script::InterfaceConstant;
using script::ModuleInterfaceSpec;
using script::ReportGeneratedWebApiUse;
using script::ReturnRejectionOnFailure;
using script::ReturnString;
using script::WebApiUse;

#include "renderer/frame/audio_interfaces.inc"

}  // namespace

// Sets up one script world: it stores the frame holder, installs the interfaces and compiles the
// oncomplete reader. Returns false if any of these fails, with no attempt to undo the steps
// already done.
bool InstallAudio(RenderFrame* frame, script::ScriptContext* context) {
  script::DomWorld* world = script::DomWorld::FromContext(context);
  if (!world) {
    return false;
  }
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  JS::RootedObject holder(cx, JS_NewObject(cx, &kFrameHolderClass));
  if (!holder) {
    JS_ClearPendingException(cx);
    return false;
  }
  // The slot holds a bare pointer and the holder does not own the frame. FrameOf returns it
  // unchecked, so the frame has to outlive script use of these interfaces in this world.
  JS::SetReservedSlot(holder, 0, JS::PrivateValue(frame));
  JS::RootedValue holder_value(cx, JS::ObjectValue(*holder));
  // The holder is stored before the interfaces are installed, because their methods find the frame
  // through it.
  if (!context->SetPrivate(kFrameKey, holder_value) ||
      !world->InstallModuleInterfaces(kModuleInterfaces, std::size(kModuleInterfaces))) {
    JS_ClearPendingException(cx);
    return false;
  }
  // Compiled before any page script runs, so nothing the page replaces
  // reaches it; the platform's own, so no page script id or page-graph
  // script is made for it.
  bool kept = false;
  // The callback receives the compiled function and stores it. It writes through a pointer to the
  // local `kept`, so it has to run before this call returns. Success needs both no script error
  // and a completed store, hence the two conditions at the end.
  const std::optional<script::ScriptError> error = context->ExecuteWithValue(
      kCompletionHandlerScript, "audio",
      base::BindOnce(
          [](script::ScriptContext* context, bool* kept, JS::HandleValue value) {
            *kept = context->SetPrivate(kCompletionHandlerKey, value);
          },
          context, &kept),
      script::ScriptOrigin{.internal = true});
  return !error && kept;
}

}  // namespace content
