// Lines of a UTF-8 text, as views into it: split at each line feed, with
// the line feed and one carriage return directly before it removed. A last
// line without a line feed is a line too; a final line feed adds no empty
// line. Allocates nothing.
#ifndef COMPONENTS_TALVEX_SHIELDS_ENGINE_LINE_ITERATOR_H_
#define COMPONENTS_TALVEX_SHIELDS_ENGINE_LINE_ITERATOR_H_

#include <optional>
#include <string_view>

namespace adblock {

class LineIterator {
 public:
  explicit LineIterator(std::string_view text) : rest_(text) {}

  // The next line, or nothing after the last one.
  std::optional<std::string_view> next() {
    if (done_ || rest_.empty()) return std::nullopt;
    const size_t feed = rest_.find('\n');
    std::string_view line;
    if (feed == std::string_view::npos) {
      line = rest_;
      done_ = true;
    } else {
      line = rest_.substr(0, feed);
      rest_.remove_prefix(feed + 1);
      if (line.size() && line.back() == '\r') line.remove_suffix(1);
      return line;
    }
    return line;
  }

 private:
  std::string_view rest_;
  bool done_ = false;
};

}  // namespace adblock

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_LINE_ITERATOR_H_
