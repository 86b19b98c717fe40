/*
 * Checks both modes of the audio changes with parameters derived from one fixed site and session
 * key, so results repeat from run to run. Constant inputs are used so that what remains in the
 * output comes from the factor or the noise alone.
 */
#include "components/talvex_shields/renderer/audio_farbling.h"

#include <set>
#include <vector>

#include "gtest/gtest.h"

namespace talvex_shields {
namespace {

AudioJitterParameters Parameters(bool maximum) {
  // The record of "example.com" under session key 12345.
  return *ZelkoSessionCache::CreateForSite(
              "example.com", 12345, maximum ? FarblingLevel::kMaximum : FarblingLevel::kBalanced)
              ->audio_parameters();
}

TEST(AudioFarblingTest, BalancedScalesEverySampleByTheSitesFactor) {
  const AudioFarbling farbling(Parameters(false));
  std::vector<float> samples(64, 1.0f);
  farbling.JitterChannelSamples(samples.data(), samples.size());
  // With inputs of 1.0, each output is the factor itself, so a single distinct value shows that
  // all samples got the same one.
  EXPECT_EQ(std::set<float>(samples.begin(), samples.end()).size(), 1u);
  EXPECT_GE(samples[0], 0.99f);
  EXPECT_LT(samples[0], 1.0f);
  const float once = samples[0];
  // Read again: scaled once more.
  farbling.JitterChannelSamples(samples.data(), samples.size());
  EXPECT_FLOAT_EQ(samples[0], static_cast<float>(once * Parameters(false).scale_factor));
}

TEST(AudioFarblingTest, StrictReplacesSamplesWithTheSitesNoise) {
  const AudioFarbling farbling(Parameters(true));
  std::vector<float> a(256, 0.5f);
  std::vector<float> b(256, -0.7f);
  farbling.JitterChannelSamples(a.data(), a.size());
  farbling.JitterChannelSamples(b.data(), b.size());
  // Two different signals give equal output only if the input is ignored and the noise restarts on
  // each call.
  EXPECT_EQ(a, b);
  for (float sample : a) {
    EXPECT_GE(sample, 0.0f);
    EXPECT_LE(sample, 0.1f);
  }
  // Time-domain bytes of noise lie from 128 to 140, whatever the signal.
  std::vector<float> ring(65536, 0.9f);
  std::vector<uint8_t> bytes(2048);
  farbling.JitterByteTimeDomainData(ring.data(), bytes.data(), bytes.size(), 100, 2048,
                                    ring.size());
  for (uint8_t byte : bytes) {
    EXPECT_GE(byte, 128);
    EXPECT_LE(byte, 140);
  }
  std::vector<float> decibels(1024);
  farbling.JitterFloatFrequencyData(ring.data(), decibels.data(), decibels.size());
  for (float db : decibels) {
    // Noise is at most 0.1, and 20 * log10(0.1) is -20. There is no lower bound to check, since
    // values near zero go far below that.
    EXPECT_LE(db, -20.0f);
  }
}

}  // namespace
}  // namespace talvex_shields
