/*
 * Renders small node graphs offline and checks single samples, a compressor's reported reduction,
 * refused connections and an analyser's spectrum. Each test adds its nodes, sets their parameters
 * and connections, and calls Render before it reads any result.
 */
#include "renderer/audio/offline_audio_graph.h"

#include <cmath>

#include "gtest/gtest.h"

namespace audio {
namespace {

TEST(OfflineAudioGraphTest, OscillatorsThroughGainsAndCompressorsRenderRealSamples) {
  OfflineAudioGraph graph(4410, 44100);
  const int32_t oscillator = graph.AddNode(NodeKind::kOscillator);
  const int32_t gain = graph.AddNode(NodeKind::kGain);
  // At 44100 frames a second a 441 Hz tone has a period of 100 frames, so frames 0, 25 and 75 are
  // a zero crossing, the peak and the trough.
  graph.SetParam(oscillator, "frequency", 441);
  graph.SetParam(gain, "gain", 0.5);
  graph.SetStartStop(oscillator, 0, -1);
  ASSERT_TRUE(graph.Connect(oscillator, gain));
  ASSERT_TRUE(graph.Connect(gain, graph.destination()));
  const std::vector<float>& samples = graph.Render();
  ASSERT_EQ(samples.size(), 4410u);
  // A 441 Hz sine at half gain: a quarter period (25 frames) in, its peak.
  EXPECT_NEAR(samples[25], 0.5, 1e-3);
  EXPECT_NEAR(samples[0], 0, 1e-6);
  EXPECT_NEAR(samples[75], -0.5, 1e-3);

  // A compressor reduces a loud signal, and says by how much.
  OfflineAudioGraph loud(4410, 44100);
  const int32_t tone = loud.AddNode(NodeKind::kOscillator);
  const int32_t compressor = loud.AddNode(NodeKind::kCompressor);
  loud.SetWaveform(tone, Waveform::kSquare);
  loud.SetStartStop(tone, 0, -1);
  ASSERT_TRUE(loud.Connect(tone, compressor));
  ASSERT_TRUE(loud.Connect(compressor, loud.destination()));
  // Held by reference, because the last check compares its address with what a second Render
  // returns, not the samples one by one.
  const std::vector<float>& compressed = loud.Render();
  // The reduction is reported as a negative number, so a stronger one is a smaller value.
  EXPECT_LT(loud.Reduction(compressor), -10);
  EXPECT_LT(std::abs(compressed.back()), 0.5);
  // The same graph renders the same samples again.
  EXPECT_EQ(&loud.Render(), &compressed);
}

TEST(OfflineAudioGraphTest, CyclesAndUnknownNodesAreRefused) {
  OfflineAudioGraph graph(128, 44100);
  const int32_t a = graph.AddNode(NodeKind::kGain);
  const int32_t b = graph.AddNode(NodeKind::kGain);
  EXPECT_TRUE(graph.Connect(a, b));
  // With a feeding b, this edge would close a loop; the next one is a loop of a single node.
  EXPECT_FALSE(graph.Connect(b, a));
  EXPECT_FALSE(graph.Connect(a, a));
  EXPECT_FALSE(graph.Connect(graph.destination(), a));
  EXPECT_FALSE(graph.Connect(a, 99));
  // Silence when nothing plays.
  for (float sample : graph.Render()) {
    EXPECT_EQ(sample, 0);
  }
}

TEST(OfflineAudioGraphTest, AnalysersSeeTheSpectrumOfTheirInput) {
  OfflineAudioGraph graph(8192, 44100);
  const int32_t tone = graph.AddNode(NodeKind::kOscillator);
  const int32_t analyser = graph.AddNode(NodeKind::kAnalyser);
  // Bin 100 of a 2048-point analysis at 44.1 kHz.
  graph.SetParam(tone, "frequency", 100 * 44100.0 / 2048);
  graph.SetStartStop(tone, 0, -1);
  // The analyser is not connected to the destination, and is still expected to have analysed its
  // input after Render.
  ASSERT_TRUE(graph.Connect(tone, analyser));
  graph.Render();
  const std::vector<float>& magnitudes = graph.analysis(analyser)->magnitudes();
  ASSERT_EQ(magnitudes.size(), 1024u);
  // A bin is 44100 / 2048, about 21.5 Hz, wide, so the tone of about 2153 Hz falls exactly on bin
  // 100.
  EXPECT_EQ(std::max_element(magnitudes.begin(), magnitudes.end()) - magnitudes.begin(), 100);
  // 1000 is not a power of two and is refused; 256 is one and is accepted.
  EXPECT_FALSE(graph.analysis(analyser)->SetFftSize(1000));
  EXPECT_TRUE(graph.analysis(analyser)->SetFftSize(256));
}

}  // namespace
}  // namespace audio
