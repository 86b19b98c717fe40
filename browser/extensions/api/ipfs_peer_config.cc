#include "browser/extensions/api/ipfs_peer_config.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/values.h"
#include "components/ipfs/ipfs_utils.h"

namespace ipfs {
namespace {

std::optional<base::Value::Dict> ReadConfig(std::string_view config) {
  std::optional<base::Value> root = base::JSONReader::Read(config);
  if (!root || !root->is_dict()) {
    return std::nullopt;
  }
  return std::move(root->GetDict());
}

std::string WriteConfig(const base::Value::Dict& config) {
  std::string text;
  if (!base::JSONWriter::WriteWithOptions(config, base::JSONWriter::OPTIONS_PRETTY_PRINT, &text)) {
    return std::string();
  }
  return text;
}

base::Value::List* PeerList(base::Value::Dict& config) {
  base::Value::Dict* peering = config.EnsureDict("Peering");
  if (!peering->FindList("Peers")) {
    peering->Set("Peers", base::Value::List());
  }
  return peering->FindList("Peers");
}

}  // namespace

bool GetPeersFromConfigJSON(std::string_view config, std::vector<std::string>* peers) {
  std::optional<base::Value::Dict> root = ReadConfig(config);
  if (!root) {
    return false;
  }
  const base::Value::Dict* peering = root->FindDict("Peering");
  const base::Value* list = peering ? peering->Find("Peers") : nullptr;
  if (!list || list->is_none()) {
    return true;
  }
  if (!list->is_list()) {
    return false;
  }
  bool well_formed = true;
  for (const base::Value& item : list->GetList()) {
    const std::string* id = item.is_dict() ? item.GetDict().FindString("ID") : nullptr;
    if (!id) {
      well_formed = false;
      continue;
    }
    const base::Value::List* addresses = item.GetDict().FindList("Addrs");
    if (!addresses || addresses->empty()) {
      peers->push_back(*id);
      continue;
    }
    for (const base::Value& address : *addresses) {
      if (address.is_string()) {
        peers->push_back(address.GetString() + "/p2p/" + *id);
      }
    }
  }
  return well_formed;
}

std::string AddPeerToConfigJSON(std::string_view config, std::string_view peer) {
  std::optional<base::Value::Dict> root = ReadConfig(config);
  std::string id;
  std::string address;
  if (!root || !SplitPeerAddress(peer, &id, &address)) {
    return std::string();
  }
  base::Value::List* peers = PeerList(*root);
  if (!peers) {
    return std::string();
  }
  for (base::Value& item : *peers) {
    base::Value::Dict* entry = item.GetIfDict();
    const std::string* entry_id = entry ? entry->FindString("ID") : nullptr;
    if (!entry_id || *entry_id != id) {
      continue;
    }
    if (!address.empty()) {
      if (!entry->FindList("Addrs")) {
        entry->Set("Addrs", base::Value::List());
      }
      base::Value::List* addresses = entry->FindList("Addrs");
      if (std::find(addresses->begin(), addresses->end(), base::Value(address)) ==
          addresses->end()) {
        addresses->Append(address);
      }
    }
    return WriteConfig(*root);
  }
  base::Value::Dict entry;
  entry.Set("ID", id);
  base::Value::List addresses;
  if (!address.empty()) {
    addresses.Append(address);
  }
  entry.Set("Addrs", std::move(addresses));
  peers->Append(std::move(entry));
  return WriteConfig(*root);
}

std::string RemovePeerFromConfigJSON(std::string_view config, std::string_view id,
                                     std::string_view address) {
  std::optional<base::Value::Dict> root = ReadConfig(config);
  if (!root) {
    return std::string();
  }
  base::Value::Dict* peering = root->FindDict("Peering");
  base::Value::List* peers = peering ? peering->FindList("Peers") : nullptr;
  if (!peers) {
    return WriteConfig(*root);
  }
  for (size_t i = 0; i < peers->size(); ++i) {
    base::Value::Dict* entry = (*peers)[i].GetIfDict();
    const std::string* entry_id = entry ? entry->FindString("ID") : nullptr;
    if (!entry_id || *entry_id != id) {
      continue;
    }
    base::Value::List* addresses = entry->FindList("Addrs");
    if (!address.empty() && addresses) {
      addresses->EraseValue(base::Value(std::string(address)));
    }
    if (address.empty() || !addresses || addresses->empty()) {
      peers->erase(peers->begin() + static_cast<std::ptrdiff_t>(i));
    }
    break;
  }
  return WriteConfig(*root);
}

}  // namespace ipfs
