/*
 * Turns the node's JSON replies into plain records, and edits the peer list inside the node's
 * configuration text. The reply readers check the shape first and write to the caller's record
 * only once the required keys are found. They differ in strictness: one bad element fails a pin
 * reply, while swarm peers, swarm addresses and keys skip it. The configuration edits share one
 * path: ReadConfig() parses the text, FindPeeringEntry() finds the peer, the tree is changed in
 * place and WriteConfig() turns it back into text.
 */
#include "components/ipfs/ipfs_json_parser.h"

#include "base/strings/string_number_conversions.h"

#include <cstdlib>

#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "components/ipfs/ipfs_utils.h"
#include "base/logging.h"

namespace ipfs {
namespace {

constexpr char kNotADict[] = "Invalid response, could not parse JSON, JSON is not a dict";
constexpr char kMissingKeys[] = "Invalid response, missing required keys in value dictionary.";
constexpr char kWrongFormat[] = "Invalid response, wrong format.";

// Reads a leading decimal integer ("  -12abc" -> -12); absent without one.
std::optional<int64_t> LeadingInteger(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  // strtoll() sets errno on failure but never clears it, so a stale ERANGE from an earlier call
  // would reject a good number.
  errno = 0;
  const long long value = std::strtoll(begin, &end, 10);
  // `end` stays at `begin` when no digits were read, as for "abc" or an empty text. A number too
  // large for long long gives ERANGE and counts as absent too, rather than as the clamped value.
  if (end == begin || errno == ERANGE) {
    return std::nullopt;
  }
  return static_cast<int64_t>(value);
}

// For replies that arrive as text. A failure logs the whole text, so the node configuration must
// go through ReadConfig() instead.
std::optional<base::Value> ParseText(std::string_view text) {
  base::JSONReader::Result result =
      base::JSONReader::ReadAndReturnValueWithError(text);
  if (!result.has_value()) {
    VLOG(1) << "Invalid response, could not parse JSON, JSON is: " << text
            << " error is:" << result.error().message;
    return std::nullopt;
  }
  return std::move(*result);
}

// The "Pins" list of a pin/add or pin/rm reply.
const base::Value::List* FindPins(const base::Value& value) {
  // GetDict() on any other type ends the process, so the type is tested first. Callers rely on
  // this: a list that came back proves that `value` is an object. The list still belongs to
  // `value`.
  if (!value.is_dict()) {
    VLOG(1) << kWrongFormat;
    return nullptr;
  }
  const base::Value::List* pins = value.GetDict().FindList("Pins");
  if (!pins) {
    VLOG(1) << "Invalid response, can not find Pins array.";
  }
  return pins;
}

// The texts of a list of identifiers; none when any element is no text.
std::optional<std::vector<std::string>> StringsOf(const base::Value::List& list) {
  std::vector<std::string> out;
  out.reserve(list.size());
  for (const base::Value& item : list) {
    // One bad element drops the whole list: ["a", 1] gives none, not ["a"].
    if (!item.is_string()) {
      VLOG(1) << kWrongFormat;
      return std::nullopt;
    }
    out.push_back(item.GetString());
  }
  return out;
}

}  // namespace

// static
std::optional<AddPinResult> IpfsJsonParser::ParseAddPinReply(const base::Value& value) {
  const base::Value::List* pins = FindPins(value);
  if (!pins) {
    return std::nullopt;
  }
  std::optional<std::vector<std::string>> identifiers = StringsOf(*pins);
  if (!identifiers) {
    return std::nullopt;
  }
  AddPinResult result;
  // A missing "Progress", or one that is no integer, becomes -1, so it can be told from a real 0.
  result.progress = value.GetDict().FindInt("Progress").value_or(-1);
  result.pins = std::move(*identifiers);
  return result;
}

// static
std::optional<RemovePinResult> IpfsJsonParser::ParseRemovePinReply(const base::Value& value) {
  const base::Value::List* pins = FindPins(value);
  if (!pins) {
    return std::nullopt;
  }
  // An empty "Pins" list is a good reply with an empty result; only a reply that does not read is
  // absent.
  return StringsOf(*pins);
}

// static
std::optional<GetPinsResult> IpfsJsonParser::ParsePinListReply(const base::Value& value) {
  if (!value.is_dict()) {
    VLOG(1) << kWrongFormat;
    return std::nullopt;
  }
  const base::Value::Dict* keys = value.GetDict().FindDict("Keys");
  if (!keys) {
    VLOG(1) << "Invalid response, can not find Keys in PinLsList dict.";
    return std::nullopt;
  }
  GetPinsResult result;
  for (const auto [cid, entry] : *keys) {
    // An entry that is no object and one without a text "Type" both end up as null here, and
    // either makes the whole reply absent instead of giving a partial map.
    const std::string* type = entry.is_dict() ? entry.GetDict().FindString("Type") : nullptr;
    if (!type) {
      VLOG(1) << "Missing Type for " << cid;
      return std::nullopt;
    }
    result[cid] = *type;
  }
  return result;
}

// static
bool IpfsJsonParser::ParseSwarmPeersReply(const base::Value& value,
                                          std::vector<std::string>* peers) {
  if (!value.is_dict()) {
    VLOG(1) << kNotADict;
    return false;
  }
  // Find() instead of FindList() keeps a null value apart from a missing key: null is a success
  // without peers, a missing key is a failure.
  const base::Value* list = value.GetDict().Find("Peers");
  // A node without peers answers {"Peers": null}.
  if (list && list->is_none()) {
    return true;
  }
  if (!list || !list->is_list()) {
    VLOG(1) << "Invalid response, can not find Peers array.";
    return false;
  }
  for (const base::Value& peer : list->GetList()) {
    if (!peer.is_dict()) {
      continue;
    }
    const std::string* address = peer.GetDict().FindString("Addr");
    const std::string* id = peer.GetDict().FindString("Peer");
    if (address && id) {
      peers->push_back(*address + "/p2p/" + *id);
    }
  }
  return true;
}

// static
bool IpfsJsonParser::ParseAddressesConfigReply(const base::Value& value,
                                               AddressesConfig* config) {
  const base::Value::Dict* addresses =
      value.is_dict() ? value.GetDict().FindDict("Value") : nullptr;
  if (!addresses) {
    return false;
  }
  const std::string* api = addresses->FindString("API");
  const std::string* gateway = addresses->FindString("Gateway");
  const base::Value::List* swarm = addresses->FindList("Swarm");
  // All three are looked up before the first write, so a refused reply leaves `config` as it was.
  if (!api || !gateway || !swarm) {
    VLOG(1) << kMissingKeys;
    return false;
  }
  config->api = *api;
  config->gateway = *gateway;
  // Addresses are appended, so a `config` that was filled before keeps its old ones in front.
  for (const base::Value& address : *swarm) {
    if (address.is_string()) {
      config->swarm.push_back(address.GetString());
    }
  }
  return true;
}

// Counts travel as doubles because an integer in base::Value has 32 bits and larger JSON numbers
// are held as doubles. Counts above 2^53 may therefore be rounded.
bool IpfsJsonParser::ParseRepoStatReply(const base::Value& value, RepoStats* stats) {
  if (!value.is_dict()) {
    VLOG(1) << kNotADict;
    return false;
  }
  const base::Value::Dict& dict = value.GetDict();
  // A number, or (as the JavaScript node writes its counts) a text of one.
  auto count = [&dict](std::string_view key) -> std::optional<double> {
    // FindDouble() also accepts values stored as integers, so 3 and 1e10 both pass here.
    if (std::optional<double> number = dict.FindDouble(key)) {
      return number;
    }
    const std::string* text = dict.FindString(key);
    uint64_t parsed = 0;
    // The whole text must be a number: "2048" gives 2048, while "7 blocks" gives none and fails
    // the reply.
    if (text && base::StringToUint64(*text, &parsed)) {
      return static_cast<double>(parsed);
    }
    return std::nullopt;
  };
  std::optional<double> objects = count("NumObjects");
  std::optional<double> size = count("RepoSize");
  std::optional<double> storage_max = count("StorageMax");
  const std::string* path = dict.FindString("RepoPath");
  const std::string* version = dict.FindString("Version");
  if (!objects || !size || !storage_max || !path || !version) {
    VLOG(1) << kMissingKeys;
    return false;
  }
  auto to_unsigned = [](double d) {
    // Casting a double that uint64_t can't hold is undefined, so both ends are clamped. The text
    // "18446744073709551615" rounds up to 2^64 as a double and comes out as UINT64_MAX; a negative
    // count becomes 0. The bound lies a little below 2^64, so counts between the two saturate as
    // well.
    return d <= 0 ? 0 : d >= 1.8e19 ? UINT64_MAX : static_cast<uint64_t>(d);
  };
  stats->objects = to_unsigned(*objects);
  stats->size = to_unsigned(*size);
  stats->storage_max = to_unsigned(*storage_max);
  stats->path = *path;
  stats->version = *version;
  return true;
}

// static
bool IpfsJsonParser::ParseNodeIdReply(const base::Value& value, NodeInfo* info) {
  if (!value.is_dict()) {
    VLOG(1) << kNotADict;
    return false;
  }
  const std::string* id = value.GetDict().FindString("ID");
  const std::string* version = value.GetDict().FindString("AgentVersion");
  if (!id || !version) {
    VLOG(1) << kMissingKeys;
    return false;
  }
  info->id = *id;
  info->version = *version;
  return true;
}

// static
bool IpfsJsonParser::ParseRepoGcReply(const base::Value& value, std::string* error) {
  if (!value.is_dict()) {
    VLOG(1) << kNotADict;
    return false;
  }
  // A reply that carries an "Error" text still reads, so the result is true and the caller has to
  // look at `error`. Without the key `error` keeps its old content; start with an empty one.
  if (const std::string* text = value.GetDict().FindString("Error")) {
    *error = *text;
  }
  return true;
}

// static
bool IpfsJsonParser::ParseAddReply(std::string_view text, ImportedData* data) {
  std::optional<base::Value> value = ParseText(text);
  if (!value) {
    return false;
  }
  if (!value->is_dict()) {
    VLOG(1) << "Invalid response, could not parse JSON, JSON is: " << text;
    return false;
  }
  const base::Value::Dict& dict = value->GetDict();
  // Each key is optional and a missing one leaves its field alone, so several lines of one reply
  // can be read into the same record. An object with none of these keys succeeds too.
  if (const std::string* name = dict.FindString("Name")) {
    data->filename = *name;
  }
  if (const std::string* hash = dict.FindString("Hash")) {
    data->hash = *hash;
  }
  if (const std::string* size = dict.FindString("Size")) {
    // The size is expected as text. One without a leading number keeps the former size, which is
    // -1 in a new record.
    if (std::optional<int64_t> number = LeadingInteger(*size)) {
      data->size = *number;
    }
  }
  return true;
}

// static
bool IpfsJsonParser::ParseKeyListReply(const base::Value& value,
                                       std::unordered_map<std::string, std::string>* keys) {
  if (!value.is_dict()) {
    VLOG(1) << kNotADict;
    return false;
  }
  const base::Value::List* list = value.GetDict().FindList("Keys");
  if (!list) {
    VLOG(1) << kMissingKeys;
    return false;
  }
  for (const base::Value& entry : *list) {
    std::string name;
    std::string id;
    // Entries that do not read are skipped. Names already in `keys` stay, and a name that comes
    // again takes the later id: "k1" then "k2" for "self" leaves "k2".
    if (entry.is_dict() && ParseKeyReply(entry, &name, &id)) {
      (*keys)[name] = id;
    }
  }
  return true;
}

// static
bool IpfsJsonParser::ParseKeyReply(const base::Value& value, std::string* name,
                                   std::string* id) {
  if (!value.is_dict()) {
    VLOG(1) << kNotADict;
    return false;
  }
  const std::string* key_name = value.GetDict().FindString("Name");
  const std::string* key_id = value.GetDict().FindString("Id");
  // Checked before either output is written, so a caller never gets a new name paired with an old
  // id.
  if (!key_name || !key_id) {
    return false;
  }
  *name = *key_name;
  *id = *key_id;
  return true;
}

// static
bool IpfsJsonParser::ParseKeyReplyText(std::string_view text, std::string* name,
                                       std::string* id) {
  std::optional<base::Value> value = ParseText(text);
  // The reader runs only when the text parsed; in both failures `name` and `id` stay untouched.
  return value && ParseKeyReply(*value, name, id);
}

namespace {

// The configuration as an object; none (logged without its text: it holds
// the node's private key) when it does not read as one.
std::optional<base::Value::Dict> ReadConfig(std::string_view config) {
  // ReadDict() also refuses valid JSON of another type, such as [1,2].
  std::optional<base::Value::Dict> dict = base::JSONReader::ReadDict(config);
  if (!dict) {
    VLOG(1) << "Could not parse JSON, the node configuration is not a JSON object";
  }
  return dict;
}

// Removes every element `matches`; how many went.
template <typename Predicate>
size_t EraseMatching(base::Value::List& list, Predicate matches) {
  size_t removed = 0;
  for (auto it = list.begin(); it != list.end();) {
    if (matches(*it)) {
      // erase() moves the later elements down and returns the one after the gap; advancing here as
      // well would skip it.
      it = list.erase(it);
      ++removed;
    } else {
      ++it;
    }
  }
  return removed;
}

// A tree that can't be written gives an empty text, the same sign the edits use for input that
// does not read.
std::string WriteConfig(const base::Value::Dict& config) {
  return base::WriteJson(config).value_or(std::string());
}

}  // namespace

// static
base::Value::Dict* IpfsJsonParser::FindPeeringEntry(base::Value::List& peers,
                                                    std::string_view peer_id) {
  // The result points into `peers`, so it must not be used after elements are added to or erased
  // from that list. Ids are compared exactly, case included.
  for (base::Value& entry : peers) {
    if (!entry.is_dict()) {
      continue;
    }
    const std::string* id = entry.GetDict().FindString("ID");
    if (id && *id == peer_id) {
      return &entry.GetDict();
    }
  }
  return nullptr;
}

// static
std::string IpfsJsonParser::AddPeerToConfigText(std::string_view config, std::string_view peer) {
  std::string peer_id, address;
  // `peer_id` and `address` are filled from `peer`; a bare id leaves `address` empty, which the
  // code below takes as "no address to add".
  if (!SplitPeerAddress(peer, &peer_id, &address)) {
    return std::string();
  }
  std::optional<base::Value::Dict> dict = ReadConfig(config);
  if (!dict) {
    return std::string();
  }
  base::Value::Dict* peering = dict->FindDict("Peering");
  if (!peering) {
    // Set() replaces whatever stood there, so a "Peering" that is null or of another type gives
    // way to an empty object. "Peers" is treated alike below: {} grows to {"Peering":{"Peers":[]}}
    // before the peer goes in.
    peering = dict->Set("Peering", base::Value::Dict())->GetIfDict();
  }
  base::Value::List* peers = peering->FindList("Peers");
  if (!peers) {
    peers = peering->Set("Peers", base::Value::List())->GetIfList();
  }
  base::Value::Dict* entry = FindPeeringEntry(*peers, peer_id);
  if (!entry) {
    base::Value::Dict fresh;
    fresh.Set("ID", peer_id);
    peers->Append(std::move(fresh));
    // Taken from the list after the append, because `fresh` has been moved from and the list now
    // holds the entry.
    entry = &peers->back().GetDict();
  }
  // With a bare id, an entry that exists already is left as it is.
  if (!address.empty()) {
    // An "Addrs" that is missing or no list is replaced by a list holding just this address.
    if (base::Value::List* addrs = entry->FindList("Addrs")) {
      addrs->Append(address);
    } else {
      base::Value::List list;
      list.Append(address);
      entry->Set("Addrs", std::move(list));
    }
  }
  return WriteConfig(*dict);
}

// static
bool IpfsJsonParser::ListPeersInConfigText(std::string_view config,
                                           std::vector<std::string>* peers) {
  std::optional<base::Value::Dict> dict = ReadConfig(config);
  if (!dict) {
    return false;
  }
  const base::Value* found_list = dict->FindByDottedPath("Peering.Peers");
  // Null both when the path is missing and when "Peers" is there but is no list, for example null.
  const base::Value::List* list = found_list ? found_list->GetIfList() : nullptr;
  if (!list) {
    VLOG(1) << "Invalid json, can not find Peers array.";
    return false;
  }
  for (const base::Value& entry : *list) {
    if (!entry.is_dict()) {
      continue;
    }
    const std::string* id = entry.GetDict().FindString("ID");
    if (!id) {
      continue;
    }
    const base::Value::List* addrs = entry.GetDict().FindList("Addrs");
    // The bare id stands in only for a missing or empty "Addrs". A list such as [""] is not empty,
    // so its peer yields no line at all.
    if (!addrs || addrs->empty()) {
      peers->push_back(*id);
      continue;
    }
    for (const base::Value& address : *addrs) {
      if (address.is_string() && !address.GetString().empty()) {
        peers->push_back(address.GetString() + "/p2p/" + *id);
      }
    }
  }
  return true;
}

// static
std::string IpfsJsonParser::RemovePeerFromConfigText(std::string_view config,
                                                     std::string_view peer_id,
                                                     std::string_view address) {
  std::optional<base::Value::Dict> dict = ReadConfig(config);
  if (!dict) {
    return std::string();
  }
  base::Value* found_peers = dict->FindByDottedPath("Peering.Peers");
  base::Value::List* peers = found_peers ? found_peers->GetIfList() : nullptr;
  base::Value::Dict* entry = peers ? FindPeeringEntry(*peers, peer_id) : nullptr;
  // Returning the input itself, not a rewritten tree, keeps its spacing and key order, so a caller
  // can compare texts to see whether anything changed.
  if (!entry) {
    return std::string(config);
  }
  if (!address.empty()) {
    base::Value::List* addrs = entry->FindList("Addrs");
    if (!addrs) {
      return std::string(config);
    }
    // Takes out every copy of the address: after adding the same one twice, a single removal
    // clears both.
    const size_t removed = EraseMatching(*addrs, [address](const base::Value& value) {
      return value.is_string() && value.GetString() == address;
    });
    if (removed == 0) {
      return std::string(config);
    }
    // Other addresses remain, so the peer stays. Otherwise control falls through to the removal of
    // the whole entry, the same step that an empty `address` reaches directly.
    if (!addrs->empty()) {
      return WriteConfig(*dict);
    }
  }
  // A copy is needed because `entry` points into `peers`, whose elements shift during the erasing.
  // The comparison takes the whole entry, so exact duplicates go too, while an entry with the same
  // "ID" but other content stays.
  const base::Value::Dict found = entry->Clone();
  EraseMatching(*peers, [&found](const base::Value& value) {
    return value.is_dict() && value.GetDict() == found;
  });
  return WriteConfig(*dict);
}

}  // namespace ipfs
