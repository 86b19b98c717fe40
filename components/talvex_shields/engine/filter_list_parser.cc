/*
 * Turns list text into filters line by line and holds the process-wide cosmetic module.
 * parse_filters reads each raw line for metadata, trims it, and then either rewrites it as a host
 * filter (hosts syntax) or sorts it into a class (ad-block syntax). Network lines go through the
 * network parser into a local vector that joins the collection at the end, while cosmetic lines go
 * straight to the collection's sink. A line that yields no filter ends in a counter if the caller
 * asked for statistics, and parsing goes on.
 */
#include "components/talvex_shields/engine/filter_list_parser.h"

#include <atomic>
#include <mutex>

#include "components/talvex_shields/engine/fixed_expressions.h"
#include "components/talvex_shields/engine/line_iterator.h"
#include "components/talvex_shields/engine/unicode_text.h"

namespace adblock {
namespace {

enum class LineClass { kDropped, kComment, kHtml, kNetwork, kCosmetic };

// Decodes a whole code point, so white space of several bytes, such as U+3000, counts too.
bool StartsWithWhiteSpace(std::string_view text) {
  if (text.empty()) return false;
  size_t pos = 0;
  return is_unicode_white_space(decode_utf8(text, &pos));
}

// The first matching rule wins, so the order of the steps is part of the syntax:
// "||example.com##.ad" is a network line because step 5 runs before step 6. The line must be
// trimmed and not empty, since front() is read without a check.
LineClass ClassifyAdblockLine(std::string_view line) {
  // 1. One byte.
  if (line.size() == 1) return LineClass::kDropped;
  // 2. "!" comments.
  if (line.front() == '!') return LineClass::kComment;
  // 3. "#" followed by white space.
  if (line.front() == '#' && StartsWithWhiteSpace(line.substr(1))) {
    return LineClass::kComment;
  }
  // 4. The list's syntax header.
  if (line.substr(0, 8) == "[Adblock") return LineClass::kComment;
  // 5. Anchored network lines, also when they hold "##".
  if (line.front() == '|' || line.substr(0, 3) == "@@|") return LineClass::kNetwork;
  // 6. A second "#" within the four bytes after the first.
  const size_t hash = line.find('#');
  if (hash != std::string_view::npos) {
    // Four bytes are enough for the longest marker in use here: after the first "#" of
    // "example.com#@?#.ad" come "@?#.", which hold the second one. In "a.com#abcde#x" they are
    // "abcd", so the line stays a network line.
    const std::string_view after = line.substr(hash + 1, 4);
    if (after.find('#') != std::string_view::npos) return LineClass::kCosmetic;
  }
  // 7. HTML filters.
  if (line.find("$$") != std::string_view::npos) return LineClass::kHtml;
  // 8. Everything else.
  return LineClass::kNetwork;
}

// The "||host^" text of a hosts-file line, or nothing.
std::optional<std::string> HostsLineFilter(std::string_view line) {
  // 2. "!" comments.
  if (!line.empty() && line.front() == '!') return std::nullopt;
  // 3. "#" starts a comment.
  const size_t hash = line.find('#');
  if (hash != std::string_view::npos) {
    if (hash == 0) return std::nullopt;
    // Trimmed again because the cut leaves the white space that stood before the "#".
    line = trim_white_space(line.substr(0, hash));
    if (line.empty()) return std::nullopt;
  }
  // 4. One or two fields; the host is the last.
  std::string_view fields[2];
  size_t field_count = 0;
  size_t pos = 0;
  // Splits by code point: `pos` skips white space, then `end` runs to the next white space or the
  // end of the line. The fields are views into `line`.
  while (pos < line.size()) {
    size_t next = pos;
    const char32_t c = decode_utf8(line, &next);
    if (is_unicode_white_space(c)) {
      pos = next;
      continue;
    }
    size_t end = pos;
    while (end < line.size()) {
      size_t after = end;
      if (is_unicode_white_space(decode_utf8(line, &after))) break;
      end = after;
    }
    if (field_count == 2) return std::nullopt;
    fields[field_count++] = line.substr(pos, end - pos);
    pos = end;
  }
  if (field_count == 0) return std::nullopt;
  const std::string_view host = fields[field_count - 1];
  // 5. localhost.
  if (host == "localhost") return std::nullopt;
  // 6. Characters and dots that no host name has.
  if (contains_match(hosts_forbidden_char_expression(), host)) return std::nullopt;
  if (host.find('.') == std::string_view::npos) return std::nullopt;
  // A leading dot is accepted only if another dot follows: ".com" is refused, ".example.com"
  // passes and keeps its dot.
  if (host.front() == '.' && host.find('.', 1) == std::string_view::npos) {
    return std::nullopt;
  }
  if (host.back() == '.') return std::nullopt;
  // 7. Lowercased, "www." prefixes removed.
  std::string lowered = unicode_lowercase(host);
  std::string_view rest = lowered;
  while (rest.substr(0, 4) == "www.") rest.remove_prefix(4);
  // 8. ASCII form.
  std::string ascii;
  if (is_ascii(rest)) {
    ascii = std::string(rest);
  } else {
    // A host that has no ASCII form drops the line; one that has is written in it, as "bücher.de"
    // becomes "xn--bcher-kva.de".
    std::optional<std::string> converted = idna_to_ascii(rest);
    if (!converted) return std::nullopt;
    ascii = std::move(*converted);
  }
  // 9. The host-anchored filter text.
  return "||" + ascii + "^";
}

// `stats` may be null. The error's numeric value is the index into network_refused, so the array
// must have a slot for each kind of error.
void AddNetworkLine(std::string_view line, bool debug,
                    std::vector<NetworkFilter>* filters, ParseStats* stats) {
  NetworkFilterResult result = parse_network_filter(
      line, debug ? LineRetention::kKeep : LineRetention::kDrop);
  if (result.ok()) {
    filters->push_back(std::move(result.filter()));
    if (stats) ++stats->network_filters;
  } else if (stats) {
    ++stats->network_refused[static_cast<size_t>(result.error())];
  }
}

}  // namespace

size_t ParseStats::network_refused_total() const {
  size_t total = 0;
  for (size_t count : network_refused) total += count;
  return total;
}

ListMetadata parse_filters(FilterCollection* collection, std::string_view text,
                           LineParseOptions options, ParseStats* stats) {
  ListMetadata metadata;
  std::vector<NetworkFilter> network_filters;
  const bool hosts = options.list_syntax & 1;
  // At least one of the two flags is true: 0 sets both, 1 only the first, and any other value only
  // the second.
  const bool network_wanted = options.wanted_kinds == 0 || options.wanted_kinds == 1;
  const bool cosmetic_wanted = options.wanted_kinds != 1;
  const bool debug = collection->debug;

  LineIterator lines(text);
  while (auto raw = lines.next()) {
    if (stats) ++stats->lines;
    // 1. Every raw line is read for metadata.
    read_metadata_line(*raw, &metadata);
    // 2. Trimmed; empty lines are dropped.
    const std::string_view line = trim_white_space(*raw);
    // Blank lines count as comments, which lets the counters add up to the number of lines.
    if (line.empty()) {
      if (stats) ++stats->comments;
      continue;
    }
    // 3. Classified by the list's syntax.
    if (hosts) {
      // Hosts files hold network rules only, so with cosmetic-only options every line that is not
      // blank counts as unwanted, comments included.
      if (!network_wanted) {
        if (stats) ++stats->unwanted;
        continue;
      }
      std::optional<std::string> filter_text = HostsLineFilter(line);
      // Comment lines of a hosts file end here too and are counted as refused, not as comments.
      if (!filter_text) {
        if (stats) ++stats->hosts_refused;
        continue;
      }
      // The network parser sees the built "||host^" text, not the line of the file, so that text
      // is also what it is told to keep in debug mode.
      AddNetworkLine(*filter_text, debug, &network_filters, stats);
      continue;
    }
    switch (ClassifyAdblockLine(line)) {
      case LineClass::kDropped:
      case LineClass::kComment:
        if (stats) ++stats->comments;
        break;
      case LineClass::kHtml:
        if (stats) ++stats->html_filters;
        break;
      case LineClass::kNetwork:
        if (!network_wanted) {
          if (stats) ++stats->unwanted;
          break;
        }
        AddNetworkLine(line, debug, &network_filters, stats);
        break;
      case LineClass::kCosmetic:
        if (!cosmetic_wanted) {
          if (stats) ++stats->unwanted;
          break;
        }
        // Tested after the wanted kinds, so a line the options leave out counts as unwanted even
        // when there is no sink.
        if (!collection->cosmetic) {
          if (stats) ++stats->cosmetic_without_module;
          break;
        }
        if (collection->cosmetic->AddLine(line, debug,
                                          options.scriptlet_permission) ==
            CosmeticLineOutcome::kAccepted) {
          if (stats) ++stats->cosmetic_filters;
        } else if (stats) {
          ++stats->cosmetic_refused;
        }
        break;
    }
  }
  // 4. The network filters go behind what the collection held.
  if (collection->network_filters.empty()) {
    collection->network_filters = std::move(network_filters);
  } else {
    collection->network_filters.insert(
        collection->network_filters.end(),
        std::make_move_iterator(network_filters.begin()),
        std::make_move_iterator(network_filters.end()));
  }
  return metadata;
}

// ---------------------------------------------------------------------------
// The installed cosmetic module.

namespace {
// Readers use the atomic pointer without the lock; the lock only puts installers in order.
std::atomic<CosmeticModule*> g_cosmetic_module{nullptr};
std::mutex g_cosmetic_module_lock;
}  // namespace

std::unique_ptr<CosmeticModule> install_cosmetic_module(
    std::unique_ptr<CosmeticModule> module) {
  std::lock_guard<std::mutex> lock(g_cosmetic_module_lock);
  // Test and store happen under one lock, so two installers cannot both find the slot empty. The
  // later one gets its own module back and still owns it.
  if (g_cosmetic_module.load(std::memory_order_acquire)) return module;
  // Kept for the life of the process, like the domain resolver.
  g_cosmetic_module.store(module.release(), std::memory_order_release);
  return nullptr;
}

const CosmeticModule* installed_cosmetic_module() {
  // Pairs with the release store above: a thread that sees the pointer also sees the finished
  // module behind it.
  return g_cosmetic_module.load(std::memory_order_acquire);
}

}  // namespace adblock
