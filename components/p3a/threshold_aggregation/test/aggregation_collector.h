// The collector's side of threshold aggregation, for tests: takes clients'
// `ConstellationMessage` bytes and opens a measurement layer by layer, only
// as far as at least `threshold` clients sent the same layers. Messages of
// one epoch are grouped by the first layer's tag; a group of `threshold`
// or more gives the layer key through the shares, the layer and the key of
// each client's next layer; the opened next layers are grouped again.
//
// Lives on the test's sequence; not thread-safe.
#ifndef COMPONENTS_P3A_THRESHOLD_AGGREGATION_TEST_AGGREGATION_COLLECTOR_H_
#define COMPONENTS_P3A_THRESHOLD_AGGREGATION_TEST_AGGREGATION_COLLECTOR_H_

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "components/p3a/threshold_aggregation/constellation_message.h"

namespace threshold_aggregation::test {

class AggregationCollector {
 public:
  // A measurement prefix that enough clients sent, with how many sent it.
  struct Recovered {
    uint8_t epoch = 0;
    std::vector<std::string> layers;
    size_t reports = 0;

    bool operator==(const Recovered&) const = default;
  };

  explicit AggregationCollector(uint32_t threshold);
  AggregationCollector(const AggregationCollector&) = delete;
  AggregationCollector& operator=(const AggregationCollector&) = delete;
  ~AggregationCollector();

  // Keeps one client's message; false when it does not read.
  [[nodiscard]] bool Receive(std::span<const uint8_t> message);

  // Every prefix that at least `threshold` clients sent, shortest first
  // within each group, groups in the order of their first message.
  std::vector<Recovered> Recover() const;

  // Groups that had enough messages but whose shares did not give a key
  // that opens them, in the last Recover().
  size_t failed_groups() const { return failed_groups_; }

 private:
  struct PendingLayer;
  void Open(std::vector<PendingLayer> layers,
            const std::vector<std::string>& prefix,
            std::vector<Recovered>& out) const;

  const uint32_t threshold_;
  std::vector<std::vector<uint8_t>> messages_;
  mutable size_t failed_groups_ = 0;
};

}  // namespace threshold_aggregation::test

#endif  // COMPONENTS_P3A_THRESHOLD_AGGREGATION_TEST_AGGREGATION_COLLECTOR_H_
