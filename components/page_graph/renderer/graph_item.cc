/*
 * Holds the construction step shared by nodes and edges, along with the default description and
 * the time arithmetic behind their timestamps.
 */
#include "components/page_graph/renderer/graph_item.h"

#include <limits>

#include "base/strings/string_number_conversions.h"

namespace page_graph {

GraphItem::GraphItem(GraphItemContext* context)
    : context_(context), id_(context->GetNextGraphItemId()), time_(base::TimeTicks::Now()) {}

GraphItem::~GraphItem() = default;

std::string GraphItem::GetItemDesc() const {
  return GetItemName() + " #" + base::NumberToString(id_);
}

int64_t GraphItem::GetTimestamp() const {
  return WholeMilliseconds(time_ - context_->GetGraphStartTime());
}

std::string Bracketed(const std::string& detail) {
  return " [" + detail + "]";
}

int64_t WholeMilliseconds(base::TimeDelta delta) {
  // The difference saturates at the limits of a signed 64-bit count.
  const int64_t us = delta.InMicroseconds();
  if (us == std::numeric_limits<int64_t>::max() || us == std::numeric_limits<int64_t>::min()) {
    return us;
  }
  // Integer division drops the fraction: 1999 microseconds give 1 and -1999 give -1. Saturated
  // counts return earlier, so the limits stay recognizable.
  return us / 1000;
}

}  // namespace page_graph
