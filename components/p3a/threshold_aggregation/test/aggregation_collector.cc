/*
 * Stores clients' messages and, on request, peels them open layer by layer. Receive() only checks
 * that a message parses; Recover() parses the stored bytes again and hands the first layers to
 * Open(), which groups them, opens each large enough group and calls itself on the next layers
 * found inside. With threshold 2 and clients sending {a,b}, {a,b} and {a,c}, the result is {a}
 * with 3 reports and {a,b} with 2, while {a,c} stays closed.
 */
#include "components/p3a/threshold_aggregation/test/aggregation_collector.h"

#include <map>
#include <utility>

#include "components/p3a/threshold_aggregation/adss.h"
#include "components/p3a/threshold_aggregation/layer_message.h"

namespace threshold_aggregation::test {

// One client's message opened down to its current layer.
struct AggregationCollector::PendingLayer {
  uint8_t epoch = 0;
  LayerMessage message;
  // The client's later layers, still encrypted.
  std::span<const std::vector<uint8_t>> later_layers;
};

AggregationCollector::AggregationCollector(uint32_t threshold)
    : threshold_(threshold) {}

AggregationCollector::~AggregationCollector() = default;

bool AggregationCollector::Receive(std::span<const uint8_t> message) {
  if (!read_constellation_message(message)) {
    return false;
  }
  messages_.emplace_back(message.begin(), message.end());
  return true;
}

std::vector<AggregationCollector::Recovered> AggregationCollector::Recover()
    const {
  failed_groups_ = 0;
  // Read afresh: opening consumes the shares. `parts` outlives the walk,
  // whose pending layers point into it.
  std::vector<ConstellationMessageParts> parts;
  for (const std::vector<uint8_t>& message : messages_) {
    // The dereference holds because Receive() stores only messages that this same reader accepted.
    parts.push_back(*read_constellation_message(message));
  }
  std::vector<PendingLayer> first_layers;
  for (ConstellationMessageParts& message : parts) {
    PendingLayer pending;
    pending.epoch = message.epoch;
    pending.message = std::move(message.first_layer);
    pending.later_layers = message.encrypted_layers;
    first_layers.push_back(std::move(pending));
  }
  std::vector<Recovered> recovered;
  Open(std::move(first_layers), {}, recovered);
  return recovered;
}

void AggregationCollector::Open(std::vector<PendingLayer> layers,
                                const std::vector<std::string>& prefix,
                                std::vector<Recovered>& out) const {
  // Group by epoch and tag, keeping the order of first appearance.
  std::vector<std::vector<PendingLayer>> groups;
  // The map gives a position in `groups` rather than a pointer, as the vector may reallocate while
  // it grows. Tags A, B, A get positions 0, 1, 0; the map sorts by key, but the vector keeps
  // arrival order.
  std::map<std::pair<uint8_t, std::array<uint8_t, kTagSize>>, size_t> index;
  for (PendingLayer& layer : layers) {
    auto [entry, added] = index.try_emplace(
        std::make_pair(layer.epoch, layer.message.tag), groups.size());
    if (added) {
      groups.emplace_back();
    }
    groups[entry->second].push_back(std::move(layer));
  }

  for (std::vector<PendingLayer>& group : groups) {
    if (group.size() < threshold_) {
      continue;  // Not enough clients: the layer stays closed.
    }
    // The shares give the layer's secret r0, and r0 and the epoch its key.
    std::vector<SecretShare> shares;
    for (PendingLayer& layer : group) {
      // Only the share is moved out; the ciphertext stays in the layer for the decryption loop
      // below.
      shares.push_back(std::move(layer.message.share));
    }
    std::optional<RecoveredSharing> sharing = recover_secret(shares);
    if (!sharing) {
      ++failed_groups_;
      continue;
    }
    const uint8_t epoch = group.front().epoch;
    const SecretArray<kLayerKeySize> key =
        derive_layer_key(sharing->secret, std::span<const uint8_t>(&epoch, 1));

    std::optional<std::string> value;
    std::vector<PendingLayer> next_layers;
    bool group_opened = true;
    for (PendingLayer& layer : group) {
      const SecretBytes plaintext = decrypt_layer(
          key.span(), layer.message.ciphertext, kLayerCiphertextLabel);
      std::optional<LayerPlaintext> opened = read_layer_plaintext(plaintext);
      const std::string text =
          opened ? std::string(opened->layer.begin(), opened->layer.end())
                 : std::string();
      // All members must decrypt to the same text. One unreadable or differing layer fails the
      // whole group, and the next layers already gathered from its other members are dropped with
      // it.
      if (!opened || (value && *value != text)) {
        group_opened = false;
        break;
      }
      value = text;
      // This client's next layer opens with the key its layer carried.
      const auto& next_key = opened->associated_data.next_layer_key;
      // The client's measurement ends here. It still counts in this group's reports but takes no
      // part in deeper groups.
      if (!next_key || layer.later_layers.empty()) {
        continue;
      }
      const SecretBytes form = decrypt_layer(
          next_key->span(), layer.later_layers.front(), kNestedLayerLabel);
      std::optional<LayerMessage> next = read_layer_message(form);
      if (!next) {
        // An unreadable next layer removes only this client from the deeper levels and is not
        // counted as a failed group.
        continue;
      }
      PendingLayer pending;
      pending.epoch = layer.epoch;
      pending.message = std::move(*next);
      // Skips the layer just opened, so that front() at the next level is the one after it.
      pending.later_layers = layer.later_layers.subspan(1);
      next_layers.push_back(std::move(pending));
    }
    if (!group_opened) {
      ++failed_groups_;
      continue;
    }
    std::vector<std::string> layers_so_far = prefix;
    // The value is set by now: a group has at least one member, and each of them opened.
    layers_so_far.push_back(*value);
    out.push_back({epoch, layers_so_far, group.size()});
    Open(std::move(next_layers), layers_so_far, out);
  }
}

}  // namespace threshold_aggregation::test
