// The sample rendering of an OfflineAudioContext: a graph of oscillators,
// gains, dynamics compressors, analysers and buffer sources (which play no
// buffer: they are silent) feeding the destination,
// rendered ahead of time into a buffer of the context's length. One mono
// signal flows through the graph; every output channel gets it.
//
// No script here: the bindings build the graph. Lives on the renderer's
// main thread.
#ifndef RENDERER_AUDIO_OFFLINE_AUDIO_GRAPH_H_
#define RENDERER_AUDIO_OFFLINE_AUDIO_GRAPH_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace audio {

enum class NodeKind { kDestination, kOscillator, kGain, kCompressor, kAnalyser, kBufferSource };
enum class Waveform { kSine, kSquare, kSawtooth, kTriangle };

// What an analyser keeps of the signal: the time-domain ring buffer and
// the smoothed magnitudes of its latest frequency analysis.
class Analysis {
 public:
  static constexpr size_t kRingSize = 65536;

  Analysis();
  ~Analysis();

  // A power of two from 32 to 32768; other values are refused.
  bool SetFftSize(size_t size);
  size_t fft_size() const { return fft_size_; }
  size_t frequency_bin_count() const { return fft_size_ / 2; }
  double min_decibels = -100;
  double max_decibels = -30;
  double smoothing_time_constant = 0.8;

  void Write(float sample);
  // Runs the frequency analysis of the latest fftSize samples.
  void Analyse();
  const std::vector<float>& magnitudes() const { return magnitudes_; }
  const std::vector<float>& ring() const { return ring_; }
  size_t write_index() const { return write_index_; }

 private:
  size_t fft_size_ = 2048;
  std::vector<float> ring_;
  size_t write_index_ = 0;
  std::vector<float> magnitudes_;
};

class OfflineAudioGraph {
 public:
  static constexpr uint32_t kMaxLength = 44100 * 60;
  static constexpr size_t kMaxNodes = 1000;

  // A graph rendering `length` frames at `sample_rate`.
  OfflineAudioGraph(uint32_t length, float sample_rate);
  ~OfflineAudioGraph();

  uint32_t length() const { return length_; }
  float sample_rate() const { return sample_rate_; }
  int32_t destination() const { return 0; }

  // A new node; its id, or -1 when the graph is full.
  int32_t AddNode(NodeKind kind);
  NodeKind kind(int32_t node) const;
  bool IsValid(int32_t node) const;
  // False when it would make a cycle (or a node is unknown).
  bool Connect(int32_t from, int32_t to);
  void Disconnect(int32_t from);

  // Parameters (ignored for nodes of another kind).
  void SetWaveform(int32_t node, Waveform waveform);
  Waveform waveform(int32_t node) const;
  // Named parameters: "frequency", "detune" (oscillators), "gain" (gains),
  // "threshold", "knee", "ratio", "attack", "release" (compressors).
  void SetParam(int32_t node, const char* name, double value);
  double Param(int32_t node, const char* name) const;
  void SetStartStop(int32_t node, double start, double stop);
  // A compressor's latest gain reduction, in dB.
  double Reduction(int32_t node) const;
  Analysis* analysis(int32_t node);

  // Renders the whole length once; later calls give the same samples.
  const std::vector<float>& Render();
  bool rendered() const { return rendered_; }

 private:
  struct Node;
  float Pull(int32_t node, uint64_t frame);
  bool Reaches(int32_t from, int32_t to) const;

  const uint32_t length_;
  const float sample_rate_;
  std::vector<std::unique_ptr<Node>> nodes_;
  std::vector<float> output_;
  bool rendered_ = false;
};

}  // namespace audio

#endif  // RENDERER_AUDIO_OFFLINE_AUDIO_GRAPH_H_
