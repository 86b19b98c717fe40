/*
 * Encodes engine data as MessagePack in one of three record shapes: arrays by position, maps by
 * field name, or maps by field index. Top() walks the whole format in field order and calls
 * smaller writers for lists, filters and host rules, which all append to one shared packer. Counts
 * go out before contents and nothing is patched afterwards, so each count has to equal what is
 * then written. Finish() turns the filled buffer into bytes, with or without the header.
 */
#include "components/talvex_shields/engine/serialization/test/serialized_engine_writer.h"

#define MSGPACK_NO_BOOST
#include <msgpack.hpp>

#include <string>
#include <string_view>

namespace adblock::test {

namespace {

using Packer = msgpack::packer<msgpack::sbuffer>;

class Writer {
 public:
  Writer(Packer& packer, RecordForm form) : p_(packer), form_(form) {}

  // Starts a record of `fields`; then Field(i) before each present field's
  // value. Array records write every field (nil for absent ones, which the
  // caller writes itself).
  void BeginRecord(std::initializer_list<std::string_view> fields,
                   size_t present) {
    // An array's count covers the absent fields too, as their nils hold the places; a map counts
    // just the entries that follow.
    if (form_ == RecordForm::kArray) {
      p_.pack_array(static_cast<uint32_t>(fields.size()));
    } else {
      p_.pack_map(static_cast<uint32_t>(present));
    }
    // Replaces the names of the enclosing record, which are not restored afterwards, so a by-name
    // Field() must come before any nested record is begun. The views outlive the list because
    // callers pass string literals.
    names_.assign(fields.begin(), fields.end());
  }
  void Field(size_t index) {
    if (form_ == RecordForm::kMapByName) {
      String(names_[index]);
    } else if (form_ == RecordForm::kMapByIndex) {
      p_.pack_uint64(index);
    }
  }
  bool arrays() const { return form_ == RecordForm::kArray; }

  // Opens a map of one entry, so the caller must write exactly one value next. With array records
  // the variant is still keyed by its name.
  void Variant(size_t index, std::string_view name) {
    p_.pack_map(1);
    if (form_ == RecordForm::kMapByIndex) {
      p_.pack_uint64(index);
    } else {
      String(name);
    }
  }

  void String(std::string_view text) {
    p_.pack_str(static_cast<uint32_t>(text.size()));
    p_.pack_str_body(text.data(), static_cast<uint32_t>(text.size()));
  }
  template <typename TextRange>
  void Strings(const TextRange& texts) {
    p_.pack_array(static_cast<uint32_t>(texts.size()));
    for (std::string_view text : texts) String(text);
  }
  void StringSet(const adblock::StringSet& texts) {
    p_.pack_array(static_cast<uint32_t>(texts.size()));
    for (const std::string& text : texts) String(text);
  }
  void StringListMap(const adblock::StringListMap& map) {
    p_.pack_map(static_cast<uint32_t>(map.size()));
    for (const auto& [key, list] : map) {
      String(key);
      Strings(list);
    }
  }

  void Filter(const NetworkFilter& f) {
    const bool is_redirect = f.mask & mask::kRedirect;
    std::optional<std::string_view> redirect;
    std::optional<std::string_view> csp;
    // One modifier value serves two stored fields: the redirect bit of the mask decides which, and
    // the other stays absent.
    if (f.modifier_value()) (is_redirect ? redirect : csp) = *f.modifier_value();
    // The 3 are mask, filter and id, which are always written. A filter with just a hostname and a
    // raw line gives 3 + 2 = 5 map entries.
    size_t present = 3 + f.opt_domains().has_value() +
                     f.opt_not_domains().has_value() + redirect.has_value() +
                     f.hostname.has_value() + csp.has_value() +
                     f.tag().has_value() + f.raw_line().has_value() +
                     f.opt_domains_union().has_value() +
                     f.opt_not_domains_union().has_value();
    // A map record without its nils; an array record with all thirteen.
    std::vector<std::string_view> names = {
        "mask",     "filter", "opt_domains", "opt_not_domains", "redirect",
        "hostname", "csp",    "_bug",        "tag",             "raw_line",
        "id",       "opt_domains_union",     "opt_not_domains_union"};
    if (arrays()) {
      p_.pack_array(13);
    } else {
      p_.pack_map(static_cast<uint32_t>(present));
    }
    names_.assign(names.begin(), names.end());
    auto optional_text = [&](size_t index, const auto& v) {
      if (v) {
        Field(index);
        String(*v);
      } else if (arrays()) {
        p_.pack_nil();
      }
    };
    // A list that is present but empty is still written, as an array of length 0, which keeps it
    // distinct from an absent one.
    auto optional_hashes = [&](size_t index, const auto& v) {
      if (v) {
        Field(index);
        p_.pack_array(static_cast<uint32_t>(v->size()));
        for (uint64_t h : *v) p_.pack_uint64(h);
      } else if (arrays()) {
        p_.pack_nil();
      }
    };
    auto optional_u64 = [&](size_t index, const auto& v) {
      if (v) {
        Field(index);
        p_.pack_uint64(*v);
      } else if (arrays()) {
        p_.pack_nil();
      }
    };
    Field(0);
    // The mask record.
    if (arrays()) {
      // The mask is a record nested in the filter: for a mask m it reads [m], {"bits": m} or {0:
      // m}.
      p_.pack_array(1);
    } else {
      p_.pack_map(1);
      if (form_ == RecordForm::kMapByName) {
        String("bits");
      } else {
        p_.pack_uint64(0);
      }
    }
    p_.pack_uint32(f.mask);
    names_.assign(names.begin(), names.end());
    Field(1);
    // The payload has to fit the variant: nil, one string, or an array of strings. The Simple case
    // reads texts[0], so such a pattern must hold at least one text.
    switch (f.filter.kind) {
      case FilterPattern::Kind::kEmpty:
        Variant(0, "Empty");
        p_.pack_nil();
        break;
      case FilterPattern::Kind::kSimple:
        Variant(1, "Simple");
        String(f.filter.texts[0]);
        break;
      case FilterPattern::Kind::kAnyOf:
        Variant(2, "AnyOf");
        Strings(f.filter.texts);
        break;
    }
    optional_hashes(2, f.opt_domains());
    optional_hashes(3, f.opt_not_domains());
    optional_text(4, redirect);
    optional_text(5, f.hostname);
    optional_text(6, csp);
    // Holds position 7 so that tag stays at 8. Maps leave the field out, and the count above
    // doesn't include it.
    if (arrays()) p_.pack_nil();  // _bug
    optional_text(8, f.tag());
    optional_text(9, f.raw_line());
    Field(10);
    p_.pack_uint64(f.id);
    optional_u64(11, f.opt_domains_union());
    optional_u64(12, f.opt_not_domains_union());
  }

  void FilterArray(const std::vector<NetworkFilter>& filters) {
    p_.pack_array(static_cast<uint32_t>(filters.size()));
    for (const NetworkFilter& f : filters) Filter(f);
  }

  void List(const StoredBuckets& buckets) {
    BeginRecord({"filter_map"}, 1);
    Field(0);
    p_.pack_map(static_cast<uint32_t>(buckets.size()));
    for (size_t b = 0; b < buckets.size(); ++b) {
      p_.pack_uint64(buckets.key(b));
      p_.pack_array(static_cast<uint32_t>(buckets.filters(b).size()));
      for (const NetworkFilter& f : buckets.filters(b)) Filter(f);
    }
  }

  void EmptyStorage() {
    BeginRecord({"resources"}, 1);
    Field(0);
    p_.pack_map(0);
  }

  void RuleDb(const std::unordered_map<uint64_t,
                                       std::vector<LegacySpecificFilter>>& db) {
    BeginRecord({"db"}, 1);
    Field(0);
    p_.pack_map(static_cast<uint32_t>(db.size()));
    // Indexed by the numeric value of Kind, which is also the key in index form, so the order must
    // follow the enumerators.
    static constexpr std::string_view kNames[] = {
        "Hide", "Unhide", "Style", "UnhideStyle", "ScriptInject",
        "UnhideScriptInject"};
    for (const auto& [key, rules] : db) {
      p_.pack_uint64(key);
      p_.pack_array(static_cast<uint32_t>(rules.size()));
      for (const LegacySpecificFilter& rule : rules) {
        size_t index = static_cast<size_t>(rule.kind);
        Variant(index, kNames[index]);
        // Both style kinds carry a pair, an array of two in every form; the other kinds carry a
        // lone string, and their style is not written.
        if (rule.kind == LegacySpecificFilter::Kind::kStyle ||
            rule.kind == LegacySpecificFilter::Kind::kUnhideStyle) {
          p_.pack_array(2);
          String(rule.selector);
          String(rule.style);
        } else {
          String(rule.selector);
        }
      }
    }
  }

  void Top(const DeserializeFormat& format) {
    static constexpr std::string_view kFields[] = {
        "csp", "exceptions", "importants", "redirects", "filters_tagged",
        "filters", "generic_hide", "tagged_filters_all",
        "enable_optimizations", "_resources", "simple_class_rules",
        "simple_id_rules", "complex_class_rules", "complex_id_rules",
        "specific_rules", "misc_generic_selectors", "_scriptlets"};
    auto begin_top = [&] {
      if (arrays()) {
        // No field is optional here, so arrays and maps have the same count; adding a field means
        // changing it along with kFields and the calls below.
        p_.pack_array(17);
      } else {
        p_.pack_map(17);
      }
    };
    // Looks names up in kFields rather than names_, which the nested writers overwrite: after the
    // first List() it holds the names of a list or filter record.
    auto field = [&](size_t index) {
      if (form_ == RecordForm::kMapByName) {
        String(kFields[index]);
      } else if (form_ == RecordForm::kMapByIndex) {
        p_.pack_uint64(index);
      }
    };
    begin_top();
    // List i goes out under kFields[i], so the first seven names must follow the order of
    // SerializedList, and field(7) relies on the loop ending at 6.
    for (size_t i = 0; i < kSerializedListCount; ++i) {
      field(i);
      List(format.lists[i]);
    }
    field(7);
    FilterArray(format.tagged_filters_all);
    field(8);
    p_.pack(format.enable_optimizations);
    field(9);
    EmptyStorage();
    field(10);
    StringSet(format.simple_class_rules);
    field(11);
    StringSet(format.simple_id_rules);
    field(12);
    StringListMap(format.complex_class_rules);
    field(13);
    StringListMap(format.complex_id_rules);
    field(14);
    RuleDb(format.specific_rules);
    field(15);
    StringSet(format.misc_generic_selectors);
    field(16);
    EmptyStorage();
  }

 private:
  // Borrowed: the packer and its buffer must outlive the writer.
  Packer& p_;
  RecordForm form_;
  std::vector<std::string_view> names_;
};

// Copies the bytes, so the result doesn't depend on the buffer's lifetime. The version byte comes
// straight after the magic.
std::vector<uint8_t> Finish(const msgpack::sbuffer& buffer, bool header) {
  std::vector<uint8_t> out;
  if (header) {
    out.assign(std::begin(kSerializedEngineMagic),
               std::end(kSerializedEngineMagic));
    out.push_back(kSerializedEngineVersion);
  }
  out.insert(out.end(), buffer.data(), buffer.data() + buffer.size());
  return out;
}

}  // namespace

std::vector<uint8_t> write_serialized_engine(const DeserializeFormat& format,
                                             RecordForm form) {
  msgpack::sbuffer buffer;
  Packer packer(buffer);
  Writer(packer, form).Top(format);
  return Finish(buffer, /*header=*/true);
}

std::vector<uint8_t> write_network_filter(const NetworkFilter& filter,
                                          RecordForm form) {
  msgpack::sbuffer buffer;
  Packer packer(buffer);
  // Filter() sets up its own names, so it needs no enclosing record.
  Writer(packer, form).Filter(filter);
  return Finish(buffer, /*header=*/false);
}

}  // namespace adblock::test
