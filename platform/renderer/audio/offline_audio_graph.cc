/*
 * Renders by pulling: for each frame Render asks the destination for a sample, and Pull recurses
 * through the inputs, sums them and applies the node's own step. A node keeps its value for the
 * current frame, so one that feeds several others advances its phase or envelope once per frame.
 * The recursion ends because Connect refuses cycles. Nodes, connections and parameters have to be
 * in place before Render, whose samples are kept for later calls.
 */
#include "renderer/audio/offline_audio_graph.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <string_view>

namespace audio {
namespace {

constexpr double kPi = 3.14159265358979323846;
// The size of a render quantum: analysers analyse once per quantum.
constexpr uint32_t kQuantum = 128;

// Silence maps to -1000 dB instead of minus infinity, which keeps the compressor's arithmetic
// finite. 0.5 gives about -6 dB.
double DbFromLinear(double value) {
  return value > 0 ? 20 * std::log10(value) : -1000;
}

// In-place radix-2 transform, so the size must be a power of two; SetFftSize ensures that. The
// result is not scaled: Analyse divides by the size.
void Fft(std::vector<std::complex<double>>& data) {
  const size_t n = data.size();
  // Reorders by bit-reversed index, with j counting in reversed bits beside i. For 8 entries, 1
  // (001) swaps with 4 (100); the i < j test keeps a pair from being swapped back.
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) {
      j ^= bit;
    }
    j ^= bit;
    if (i < j) {
      std::swap(data[i], data[j]);
    }
  }
  // Merges neighbouring transforms of len / 2 into ones of len, with w as the running twiddle
  // factor.
  for (size_t len = 2; len <= n; len <<= 1) {
    const double angle = -2 * kPi / static_cast<double>(len);
    const std::complex<double> step(std::cos(angle), std::sin(angle));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> w(1);
      for (size_t k = 0; k < len / 2; ++k) {
        const std::complex<double> u = data[i + k];
        const std::complex<double> v = data[i + k + len / 2] * w;
        data[i + k] = u + v;
        data[i + k + len / 2] = u - v;
        w *= step;
      }
    }
  }
}

}  // namespace

Analysis::Analysis() : ring_(kRingSize, 0.0f), magnitudes_(fft_size_ / 2, 0.0f) {}
Analysis::~Analysis() = default;

bool Analysis::SetFftSize(size_t size) {
  // A power of two shares no bit with its predecessor: 2048 & 2047 is 0, while 3000 & 2999 is not.
  if (size < 32 || size > 32768 || (size & (size - 1)) != 0) {
    return false;
  }
  fft_size_ = size;
  // A new size drops the smoothed history, as its bins cover other frequencies; the ring's samples
  // stay.
  magnitudes_.assign(size / 2, 0.0f);
  return true;
}

void Analysis::Write(float sample) {
  ring_[write_index_] = sample;
  write_index_ = (write_index_ + 1) % kRingSize;
}

void Analysis::Analyse() {
  // The latest fftSize samples under a Blackman window.
  std::vector<std::complex<double>> data(fft_size_);
  for (size_t i = 0; i < fft_size_; ++i) {
    const double x = static_cast<double>(i) / static_cast<double>(fft_size_);
    const double window = 0.42 - 0.5 * std::cos(2 * kPi * x) + 0.08 * std::cos(4 * kPi * x);
    // Adding kRingSize first keeps the index from going below zero: at write index 10 with 2048
    // samples, reading starts at slot 63498. Slots not yet written hold silence.
    data[i] = ring_[(write_index_ + kRingSize - fft_size_ + i) % kRingSize] * window;
  }
  Fft(data);
  const double tau = std::clamp(smoothing_time_constant, 0.0, 1.0);
  for (size_t k = 0; k < magnitudes_.size(); ++k) {
    const double magnitude = std::abs(data[k]) / static_cast<double>(fft_size_);
    // With tau 0.8, a steady magnitude of 1 starting from 0 shows as 0.2, then 0.36, closing in on
    // 1.
    magnitudes_[k] = static_cast<float>(tau * magnitudes_[k] + (1 - tau) * magnitude);
  }
}

// One struct serves all kinds; Pull reads the fields that belong to the node's kind.
struct OfflineAudioGraph::Node {
  NodeKind kind;
  std::vector<int32_t> inputs;
  // Matches no rendered frame, so the first Pull computes a value.
  uint64_t last_frame = UINT64_MAX;
  float last_value = 0;
  // Oscillator.
  Waveform waveform = Waveform::kSine;
  double frequency = 440;
  double detune = 0;
  double phase = 0;
  // A negative start means never started, a negative stop means no end.
  double start = -1;
  double stop = -1;
  // Gain.
  double gain = 1;
  // Compressor.
  double threshold = -24;
  double knee = 30;
  double ratio = 12;
  double attack = 0.003;
  double release = 0.25;
  double envelope_db = -1000;
  double reduction_db = 0;
  // Analyser.
  std::unique_ptr<Analysis> analysis;
};

OfflineAudioGraph::OfflineAudioGraph(uint32_t length, float sample_rate)
    : length_(std::min(length, kMaxLength)), sample_rate_(sample_rate) {
  // Must be the first node added, since destination() is fixed at id 0.
  AddNode(NodeKind::kDestination);
}

OfflineAudioGraph::~OfflineAudioGraph() = default;

int32_t OfflineAudioGraph::AddNode(NodeKind kind) {
  if (nodes_.size() >= kMaxNodes) {
    return -1;
  }
  auto node = std::make_unique<Node>();
  node->kind = kind;
  if (kind == NodeKind::kAnalyser) {
    node->analysis = std::make_unique<Analysis>();
  }
  nodes_.push_back(std::move(node));
  return static_cast<int32_t>(nodes_.size() - 1);
}

bool OfflineAudioGraph::IsValid(int32_t node) const {
  return node >= 0 && static_cast<size_t>(node) < nodes_.size();
}

NodeKind OfflineAudioGraph::kind(int32_t node) const {
  return nodes_[node]->kind;
}

// Walks upstream from `to`; it ends because the graph has no cycles.
bool OfflineAudioGraph::Reaches(int32_t from, int32_t to) const {
  if (from == to) {
    return true;
  }
  // `from` reaches `to` when `to` pulls from it, directly or not.
  for (int32_t input : nodes_[to]->inputs) {
    if (Reaches(from, input)) {
      return true;
    }
  }
  return false;
}

bool OfflineAudioGraph::Connect(int32_t from, int32_t to) {
  // The new edge closes a loop if `to` already reaches `from`. A node reaches itself, so
  // self-connections are refused too. The ids are checked first because Reaches indexes without
  // checking.
  if (!IsValid(from) || !IsValid(to) || from == destination() || Reaches(to, from)) {
    return false;
  }
  std::vector<int32_t>& inputs = nodes_[to]->inputs;
  // Connecting twice succeeds but adds one edge, so the signal is not summed twice.
  if (std::find(inputs.begin(), inputs.end(), from) == inputs.end()) {
    inputs.push_back(from);
  }
  return true;
}

// Removes the node's outgoing edges; its own inputs stay.
void OfflineAudioGraph::Disconnect(int32_t from) {
  for (auto& node : nodes_) {
    std::erase(node->inputs, from);
  }
}

void OfflineAudioGraph::SetWaveform(int32_t node, Waveform waveform) {
  if (IsValid(node)) {
    nodes_[node]->waveform = waveform;
  }
}

Waveform OfflineAudioGraph::waveform(int32_t node) const {
  return IsValid(node) ? nodes_[node]->waveform : Waveform::kSine;
}

void OfflineAudioGraph::SetParam(int32_t node, const char* name, double value) {
  // Infinities and NaN are dropped here, since one would spread through the samples that follow.
  if (!IsValid(node) || !std::isfinite(value)) {
    return;
  }
  Node& n = *nodes_[node];
  const std::string_view param(name);
  if (param == "frequency") {
    // Limited to half the sample rate either way: 22050 Hz at 44100.
    n.frequency = std::clamp(value, -sample_rate_ / 2.0, sample_rate_ / 2.0);
  } else if (param == "detune") {
    n.detune = value;
  } else if (param == "gain") {
    n.gain = value;
  } else if (param == "threshold") {
    n.threshold = std::clamp(value, -100.0, 0.0);
  } else if (param == "knee") {
    n.knee = std::clamp(value, 0.0, 40.0);
  } else if (param == "ratio") {
    n.ratio = std::clamp(value, 1.0, 20.0);
  } else if (param == "attack") {
    n.attack = std::clamp(value, 0.0, 1.0);
  } else if (param == "release") {
    n.release = std::clamp(value, 0.0, 1.0);
  }
}

double OfflineAudioGraph::Param(int32_t node, const char* name) const {
  if (!IsValid(node)) {
    return 0;
  }
  const Node& n = *nodes_[node];
  const std::string_view param(name);
  if (param == "frequency") return n.frequency;
  if (param == "detune") return n.detune;
  if (param == "gain") return n.gain;
  if (param == "threshold") return n.threshold;
  if (param == "knee") return n.knee;
  if (param == "ratio") return n.ratio;
  if (param == "attack") return n.attack;
  if (param == "release") return n.release;
  return 0;
}

void OfflineAudioGraph::SetStartStop(int32_t node, double start, double stop) {
  if (IsValid(node)) {
    nodes_[node]->start = start;
    nodes_[node]->stop = stop;
  }
}

double OfflineAudioGraph::Reduction(int32_t node) const {
  return IsValid(node) ? nodes_[node]->reduction_db : 0;
}

Analysis* OfflineAudioGraph::analysis(int32_t node) {
  return IsValid(node) ? nodes_[node]->analysis.get() : nullptr;
}

float OfflineAudioGraph::Pull(int32_t id, uint64_t frame) {
  Node& node = *nodes_[id];
  // Without this, a node with two consumers would advance its phase or envelope twice in a frame.
  if (node.last_frame == frame) {
    return node.last_value;
  }
  double input = 0;
  for (int32_t source : node.inputs) {
    input += Pull(source, frame);
  }
  double out = 0;
  const double time = static_cast<double>(frame) / sample_rate_;
  switch (node.kind) {
    case NodeKind::kDestination:
    case NodeKind::kAnalyser:
      out = input;
      break;
    case NodeKind::kGain:
      out = input * node.gain;
      break;
    case NodeKind::kBufferSource:
      // No buffer to play.
      break;
    case NodeKind::kOscillator: {
      const bool playing = node.start >= 0 && time >= node.start &&
                           (node.stop < 0 || time < node.stop);
      if (!playing) {
        break;
      }
      const double p = node.phase;
      switch (node.waveform) {
        case Waveform::kSine:
          out = std::sin(2 * kPi * p);
          break;
        case Waveform::kSquare:
          out = p < 0.5 ? 1 : -1;
          break;
        case Waveform::kSawtooth:
          out = 2 * p - 1;
          break;
        case Waveform::kTriangle:
          // Rises from -1 at phase 0 to 1 at 0.5, then falls back.
          out = 1 - 4 * std::abs(p - 0.5);
          break;
      }
      // Detune is in cents: 1200 doubles the frequency, so 440 Hz becomes 880.
      const double hz = node.frequency * std::pow(2.0, node.detune / 1200);
      node.phase = p + hz / sample_rate_;
      // Keeps the phase from 0 up to 1, also for negative frequencies: -0.01 becomes 0.99.
      node.phase -= std::floor(node.phase);
      break;
    }
    case NodeKind::kCompressor: {
      // A feed-forward compressor: an envelope follower of the level in dB
      // (attack when rising, release when falling) and a soft-kneed gain
      // computer.
      const double level_db = DbFromLinear(std::abs(input));
      const double time_constant = level_db > node.envelope_db ? node.attack : node.release;
      // The share of the old envelope kept per frame. The 0.003 s attack at 44100 Hz keeps about
      // 0.9925; a time of 0 follows the level at once.
      const double coefficient =
          time_constant > 0 ? std::exp(-1.0 / (time_constant * sample_rate_)) : 0;
      node.envelope_db = std::max(-1000.0, coefficient * node.envelope_db +
                                               (1 - coefficient) * level_db);
      const double over = node.envelope_db - node.threshold;
      // Reduction in dB per dB over the threshold, zero or negative. Ratio 12 gives -11/12, so 24
      // dB over is cut by 22 dB.
      const double slope = 1 / node.ratio - 1;
      double reduction = 0;
      if (2 * over > node.knee) {
        reduction = slope * over;
      } else if (node.knee > 0 && 2 * over > -node.knee) {
        // The quadratic starts at 0 half a knee below the threshold and meets the straight line
        // half a knee above it. With knee 30 and ratio 12, a level right at the threshold is cut
        // by about 3.4 dB.
        const double x = over + node.knee / 2;
        reduction = slope * x * x / (2 * node.knee);
      }
      node.reduction_db = reduction;
      out = input * std::pow(10.0, reduction / 20);
      break;
    }
  }
  node.last_frame = frame;
  node.last_value = static_cast<float>(out);
  if (node.analysis) {
    // Reached once per frame thanks to the early return above, so the ring gets no duplicate
    // samples.
    node.analysis->Write(node.last_value);
  }
  return node.last_value;
}

const std::vector<float>& OfflineAudioGraph::Render() {
  // Rendering has moved phases and envelopes on, so a second pass could give other samples.
  if (rendered_) {
    return output_;
  }
  output_.assign(length_, 0.0f);
  for (uint32_t frame = 0; frame < length_; ++frame) {
    output_[frame] = Pull(destination(), frame);
    // Analysers of nodes the destination does not pull still run.
    for (size_t id = 1; id < nodes_.size(); ++id) {
      if (nodes_[id]->analysis) {
        Pull(static_cast<int32_t>(id), frame);
      }
    }
    // A last, partial quantum is not analysed: 300 frames give analyses after 128 and 256.
    if ((frame + 1) % kQuantum == 0) {
      for (auto& node : nodes_) {
        if (node->analysis) {
          node->analysis->Analyse();
        }
      }
    }
  }
  rendered_ = true;
  return output_;
}

}  // namespace audio
