/*
 * Decodes the data of System and SPL Token instructions into named, labelled parameters, and
 * converts the result to and from a base::Value dictionary and a mojom record. Static tables,
 * built on first use, describe for each instruction kind which parameters follow in the bytes and
 * what its accounts are called. DecodeSolanaInstructionData picks a row by program id and kind
 * number, then walks the bytes with a shared position that ReadParam advances. A decoded value is
 * meant to carry exactly one kind, system or token; the converters refuse one with both or
 * neither. Numbers are kept as decimal text throughout.
 */
#include "components/talvex_wallet/browser/solana_instruction_decoder.h"

#include <algorithm>
#include <map>
#include <utility>

#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "components/talvex_wallet/browser/solana_keyring.h"
#include "components/talvex_wallet/common/base58.h"
#include "ui/base/resource/resource_bundle.h"

namespace talvex_wallet {

namespace {

using ParamType = SolanaInstructionParamType;

// These counts bound the kind numbers before they are used as table indexes or cast to an enum.
// They must equal the number of rows in the two tables in GetTables: a larger count would let an
// index run past the end, a smaller one would hide the last rows.
constexpr uint32_t kSystemKinds = 13;
constexpr uint32_t kTokenKinds = 21;

// The labels of the decoded names, one localized string each. A name has
// one label wherever it is used, except the three that read differently as
// a parameter and as an account, or in transfers and in burns.
struct LabelText {
  // Lookup key only, not shown to anyone. A suffix after '#' marks a second label for the same
  // name, as in "owner" and "owner#account".
  const char* key;
  // English fallback, used when no localized string can be had.
  const char* text;
};
// An entry's position is also its message id offset: "lamports" is 58400, "space" 58401 and the
// last entry 58443. Inserting or reordering entries therefore shifts the ids of those after them,
// and the string resources have to follow.
constexpr LabelText kLabels[] = {
    {"lamports", "Lamports"},
    {"space", "Space"},
    {"owner_program", "Owner program"},
    {"base", "Base"},
    {"seed", "Seed"},
    {"new_authority", "New authority"},
    {"from_seed", "From seed"},
    {"from_owner_program", "From owner program"},
    {"decimals", "Decimals"},
    {"mint_authority", "Mint authority"},
    {"freeze_authority", "Freeze authority"},
    {"authority_type", "Authority type"},
    {"num_of_signers", "Number of signers"},
    {"amount", "Amount"},
    {"from_account", "From account"},
    {"to_account", "To account"},
    {"new_account", "New account"},
    {"assigned_account", "Assigned account"},
    {"created_account", "Created account"},
    {"base_account", "Base account"},
    {"nonce_account", "Nonce account"},
    {"nonce_authority", "Nonce authority"},
    {"allocated_account", "Allocated account"},
    {"rent_sysvar", "Rent sysvar"},
    {"recentblockhashes_sysvar", "Recent blockhashes sysvar"},
    {"account", "Account"},
    {"initialized_mint", "Initialized mint"},
    {"initialized_account", "Initialized account"},
    {"initialized_multisig_account", "Initialized multisignature account"},
    {"burned_account", "Burned account"},
    {"closed_account", "Closed account"},
    {"frozen_account", "Frozen account"},
    {"native_token_account", "Native token account"},
    {"token_mint", "Token mint"},
    {"mint", "Mint"},
    {"signers", "Signers"},
    {"delegate", "Delegate"},
    {"changed_mint_or_account", "Changed mint or account"},
    {"authority", "Authority"},
    {"authority#account", "Authority account"},
    {"owner", "Owner"},
    {"owner#account", "Owner account"},
    {"owner_delegate", "Owner or delegate"},
    {"owner_delegate#burn", "Owner or delegate of the burned account"},
};
// Catches an added or removed entry at compile time, but not a reordering, which changes the ids
// just as much.
static_assert(std::size(kLabels) == 44);
constexpr int kFirstLabelMessageId = 58400;

// Finds the key by linear search, which is cheap enough because the tables are labelled just once.
// An unknown key gives an empty label, so a misspelt key in a spec shows up as a blank and not as
// an error.
std::string LocalizedLabel(std::string_view key) {
  for (size_t i = 0; i < std::size(kLabels); ++i) {
    if (key != kLabels[i].key) continue;
    // Without a resource bundle, or with no text for the id, the English text below is used, so
    // decoding works in processes that have not loaded resources.
    if (ui::ResourceBundle::HasSharedInstance()) {
      std::u16string text = ui::ResourceBundle::GetSharedInstance().GetLocalizedString(
          kFirstLabelMessageId + static_cast<int>(i));
      if (!text.empty()) return base::UTF16ToUTF8(text);
    }
    return kLabels[i].text;
  }
  return std::string();
}

// One parameter as it stands in the table. `name` is the identifier passed on in the decoded
// result, while `label` is a key into kLabels; the two differ where one name needs several labels.
// Rows fill these fields by position.
struct ParamSpec {
  const char* name;
  const char* label;
  ParamType type;
};
// Same split of name and label key, without a type: accounts are listed beside the data and not
// read from it.
struct AccountSpec {
  const char* name;
  const char* label;
};
// The order of `params` is the order of the fields in the instruction's bytes, because decoding
// reads them one after another with no offsets. The order of `accounts` is that of the
// instruction's account list.
struct KindSpec {
  std::vector<ParamSpec> params;
  std::vector<AccountSpec> accounts;
};

// In both lists the outer index is the kind number, and each pair holds parameter templates and
// account names.
struct Tables {
  std::vector<std::pair<std::vector<SolanaInstructionParam>,
                        std::vector<SolanaInstructionAccountParam>>>
      system;
  std::vector<std::pair<std::vector<SolanaInstructionParam>,
                        std::vector<SolanaInstructionAccountParam>>>
      token;
};

std::pair<std::vector<SolanaInstructionParam>, std::vector<SolanaInstructionAccountParam>>
Localize(const KindSpec& spec) {
  std::pair<std::vector<SolanaInstructionParam>, std::vector<SolanaInstructionAccountParam>>
      out;
  for (const ParamSpec& param : spec.params) {
    // The value stays empty here; these entries are templates, and ReadParam fills in a copy.
    out.first.push_back({param.name, LocalizedLabel(param.label), "", param.type});
  }
  for (const AccountSpec& account : spec.accounts) {
    out.second.push_back({account.name, LocalizedLabel(account.label)});
  }
  return out;
}

// Labels are looked up while the tables are built, so the first call fixes their text for the life
// of the process. A later change of the loaded resources does not reach them.
const Tables& GetTables() {
  // Built once (thread-safe static initialisation) and kept for the process.
  static const Tables* const tables = new Tables([] {
    constexpr ParamType kU8 = ParamType::kUint8;
    constexpr ParamType kU64 = ParamType::kUint64;
    constexpr ParamType kKey = ParamType::kPublicKey;
    constexpr ParamType kOptKey = ParamType::kOptionalPublicKey;
    constexpr ParamType kStr = ParamType::kString;
    // Specs used by several rows are named once, so that their name, label and type cannot drift
    // apart between rows.
    const ParamSpec lamports{"lamports", "lamports", kU64};
    const ParamSpec space{"space", "space", kU64};
    const ParamSpec owner_program{"owner_program", "owner_program", kKey};
    const ParamSpec base{"base", "base", kKey};
    const ParamSpec seed{"seed", "seed", kStr};
    const AccountSpec from_account{"from_account", "from_account"};
    const AccountSpec to_account{"to_account", "to_account"};
    const AccountSpec base_account{"base_account", "base_account"};
    const AccountSpec nonce_account{"nonce_account", "nonce_account"};
    const AccountSpec nonce_authority{"nonce_authority", "nonce_authority"};
    const AccountSpec recent{"recentblockhashes_sysvar", "recentblockhashes_sysvar"};
    const AccountSpec rent{"rent_sysvar", "rent_sysvar"};
    // Row number is kind number. Row 0 reads lamports, space and the owner program, 8 + 8 + 32
    // bytes after the 4-byte kind; row 2 is the plain transfer and reads only lamports. A row may
    // have no parameters, but it must still be present to keep the later ones in place.
    const std::vector<KindSpec> system = {
        {{lamports, space, owner_program}, {from_account, {"new_account", "new_account"}}},
        {{owner_program}, {{"assigned_account", "assigned_account"}}},
        {{lamports}, {from_account, to_account}},
        {{base, seed, lamports, space, owner_program},
         {from_account, {"created_account", "created_account"}, base_account}},
        {{}, {nonce_account, recent, nonce_authority}},
        {{lamports}, {nonce_account, to_account, recent, rent, nonce_authority}},
        {{{"authority", "authority", kKey}}, {nonce_account, recent, rent}},
        {{{"new_authority", "new_authority", kKey}}, {nonce_account, nonce_authority}},
        {{space}, {{"allocated_account", "allocated_account"}}},
        {{base, seed, space, owner_program},
         {{"allocated_account", "allocated_account"}, base_account}},
        {{base, seed, owner_program}, {{"assigned_account", "assigned_account"}, base_account}},
        {{lamports, {"from_seed", "from_seed", kStr},
          {"from_owner_program", "from_owner_program", kKey}},
         {from_account, base_account, to_account}},
        {{}, {nonce_account}},
    };
    const ParamSpec amount{"amount", "amount", kU64};
    const ParamSpec decimals{"decimals", "decimals", kU8};
    const std::vector<ParamSpec> init_mint = {
        decimals, {"mint_authority", "mint_authority", kKey},
        {"freeze_authority", "freeze_authority", kOptKey}};
    const std::vector<ParamSpec> multisig = {{"num_of_signers", "num_of_signers", kU8}};
    const std::vector<ParamSpec> owner_param = {{"owner", "owner", kKey}};
    const AccountSpec signers{"signers", "signers"};
    const AccountSpec mint{"mint", "mint"};
    const AccountSpec token_mint{"token_mint", "token_mint"};
    // As an account "owner" takes the '#account' label, while the parameter of the same name above
    // takes the plain one.
    const AccountSpec owner{"owner", "owner#account"};
    const AccountSpec authority{"authority", "authority#account"};
    const AccountSpec account{"account", "account"};
    const AccountSpec delegate{"delegate", "delegate"};
    const AccountSpec owner_delegate{"owner_delegate", "owner_delegate"};
    // Same name as the entry above, so consumers of the names see no difference; only the label
    // tells a burn from a transfer.
    const AccountSpec owner_delegate_burn{"owner_delegate", "owner_delegate#burn"};
    const AccountSpec initialized_mint{"initialized_mint", "initialized_mint"};
    const AccountSpec initialized_account{"initialized_account", "initialized_account"};
    const AccountSpec multisig_account{"initialized_multisig_account",
                                       "initialized_multisig_account"};
    const AccountSpec burned{"burned_account", "burned_account"};
    const AccountSpec frozen{"frozen_account", "frozen_account"};
    // Indexed by the first data byte. Row 3 is the transfer with just an amount, row 12 the
    // checked one with decimals as well. Rows 10 and 11 are equal in content, but both are needed
    // since the kind number selects them. Where `signers` appears it comes last, because it stands
    // for a variable number of accounts.
    const std::vector<KindSpec> token = {
        {init_mint, {initialized_mint, rent}},
        {{}, {initialized_account, mint, owner, rent}},
        {multisig, {multisig_account, rent, signers}},
        {{amount}, {from_account, to_account, owner_delegate, signers}},
        {{amount}, {account, delegate, owner, signers}},
        {{}, {account, owner, signers}},
        {{{"authority_type", "authority_type", ParamType::kAuthorityType},
          {"new_authority", "new_authority", kOptKey}},
         {{"changed_mint_or_account", "changed_mint_or_account"}, authority, signers}},
        {{amount}, {mint, to_account, authority, signers}},
        {{amount}, {burned, token_mint, owner_delegate_burn, signers}},
        {{}, {{"closed_account", "closed_account"}, to_account, owner, signers}},
        {{}, {frozen, token_mint, authority, signers}},
        {{}, {frozen, token_mint, authority, signers}},
        {{amount, decimals}, {from_account, token_mint, to_account, owner_delegate, signers}},
        {{amount, decimals}, {account, token_mint, delegate, owner, signers}},
        {{amount, decimals}, {mint, to_account, authority, signers}},
        {{amount, decimals}, {burned, token_mint, owner_delegate_burn, signers}},
        {owner_param, {initialized_account, mint, rent}},
        {{}, {{"native_token_account", "native_token_account"}}},
        {owner_param, {initialized_account, mint}},
        {multisig, {multisig_account, signers}},
        {init_mint, {initialized_mint}},
    };
    Tables built;
    // Appending in order keeps each row at the index of its kind.
    for (const KindSpec& spec : system) built.system.push_back(Localize(spec));
    for (const KindSpec& spec : token) built.token.push_back(Localize(spec));
    return built;
  }());
  return *tables;
}

// Subtracting instead of adding `count` to `position` keeps a huge length from wrapping past the
// check. With 12 bytes and position 4, a count of 8 passes and 9 fails. A position at the very end
// fails even for a count of 0, so callers with nothing to read must not ask.
bool Remains(std::span<const uint8_t> data, size_t position, size_t count) {
  return position < data.size() && data.size() - position >= count;
}

// Does no bounds check; callers test the length or call Remains first. `size` is at most 8, as
// larger shifts would exceed the 64-bit type.
uint64_t ReadLittleEndian(std::span<const uint8_t> data, size_t position, size_t size) {
  uint64_t value = 0;
  for (size_t i = 0; i < size; ++i) value |= uint64_t{data[position + i]} << (8 * i);
  return value;
}

// Appends the parameter read at `*position` (or nothing for an absent
// optional key); false on malformed data.
bool ReadParam(std::span<const uint8_t> data, size_t* position, SolanaInstructionParam param,
               std::vector<SolanaInstructionParam>* out) {
  // Each case checks the remaining length before it touches the bytes, and moves the position by
  // exactly what it used, so that the next parameter starts in the right place.
  switch (param.type) {
    case ParamType::kUint8:
    case ParamType::kAuthorityType:
      if (!Remains(data, *position, 1)) return false;
      // Only authority types 0 to 3 are accepted; other values make the whole instruction
      // undecodable rather than showing an unknown number.
      if (param.type == ParamType::kAuthorityType && data[*position] > 3) return false;
      param.value = base::NumberToString(data[*position]);
      *position += 1;
      break;
    case ParamType::kUint32:
      if (!Remains(data, *position, 4)) return false;
      param.value = base::NumberToString(ReadLittleEndian(data, *position, 4));
      *position += 4;
      break;
    case ParamType::kUint64:
      if (!Remains(data, *position, 8)) return false;
      // Kept as decimal text because a 64-bit amount does not fit every consumer's number type; a
      // double, for one, is exact only up to 2^53.
      param.value = base::NumberToString(ReadLittleEndian(data, *position, 8));
      *position += 8;
      break;
    case ParamType::kPublicKey: {
      // DecodePublicKeyAt checks the 32 bytes and advances the position itself, so nothing is
      // added here.
      std::optional<std::string> key = DecodePublicKeyAt(data, position);
      if (!key) return false;
      param.value = *key;
      break;
    }
    case ParamType::kOptionalPublicKey: {
      if (!Remains(data, *position, 1)) return false;
      const uint8_t tag = data[*position];
      // The tag byte may only be 0 for absent or 1 for present; anything else means the bytes are
      // not what the table expects.
      if (tag > 1) return false;
      *position += 1;
      // An absent key takes one byte and appends nothing, so the decoded list can be shorter than
      // the table row. Consumers should go by a parameter's name and not by its index.
      if (tag == 0) return true;
      std::optional<std::string> key = DecodePublicKeyAt(data, position);
      if (!key) return false;
      param.value = *key;
      break;
    }
    case ParamType::kString: {
      if (!Remains(data, *position, 8)) return false;
      const uint64_t length = ReadLittleEndian(data, *position, 4);
      // The length field is 8 bytes wide, but only its low half is used and the high half must be
      // zero. 05 00 00 00 00 00 00 00 gives 5; a bit set in the last four bytes is refused, which
      // caps the length below 2^32.
      if (ReadLittleEndian(data, *position + 4, 4) != 0) return false;
      *position += 8;
      // An empty string at the very end of the data is valid, yet Remains would be false there
      // even for 0 bytes; skipping the check keeps it accepted.
      if (length > 0) {
        if (!Remains(data, *position, length)) return false;
        param.value.assign(data.begin() + *position, data.begin() + *position + length);
        *position += length;
      }
      break;
    }
    case ParamType::kUnknown:
      // No table row uses this type. It can stand in a value restored by FromValue, and there is
      // no way to know how many bytes it would take.
      return false;
  }
  // `param` was passed by value, so moving it out leaves the shared template in the table
  // untouched.
  out->push_back(std::move(param));
  return true;
}

// Both token programs are decoded with the same table, so a kind number means the same for either.
bool IsTokenProgram(std::string_view program_id) {
  return program_id == kSplTokenProgramId || program_id == kSplToken2022ProgramId;
}

// The range is checked before the cast, so a stored number outside -1 to 6 never becomes an enum
// value. A missing number is treated in the same way.
std::optional<SolanaInstructionParamType> ParamTypeFromInt(std::optional<int> type) {
  if (!type || *type < -1 || *type > 6) return std::nullopt;
  return static_cast<SolanaInstructionParamType>(*type);
}

}  // namespace

DecodedSolanaInstructionData::DecodedSolanaInstructionData() = default;
DecodedSolanaInstructionData::DecodedSolanaInstructionData(const DecodedSolanaInstructionData&) =
    default;
DecodedSolanaInstructionData::DecodedSolanaInstructionData(DecodedSolanaInstructionData&&) =
    default;
DecodedSolanaInstructionData& DecodedSolanaInstructionData::operator=(
    const DecodedSolanaInstructionData&) = default;
DecodedSolanaInstructionData& DecodedSolanaInstructionData::operator=(
    DecodedSolanaInstructionData&&) = default;
DecodedSolanaInstructionData::~DecodedSolanaInstructionData() = default;

// The program id decides how wide the kind field is and which table applies; other programs give
// nullopt. A System transfer of 1000000 lamports starts with 02 00 00 00, so row 2 is chosen and
// position becomes 4; its single parameter reads eight bytes to the value "1000000", and position
// ends at 12.
std::optional<DecodedSolanaInstructionData> DecodeSolanaInstructionData(
    std::span<const uint8_t> data, std::string_view program_id) {
  const Tables& tables = GetTables();
  DecodedSolanaInstructionData decoded;
  size_t position = 0;
  const std::pair<std::vector<SolanaInstructionParam>,
                  std::vector<SolanaInstructionAccountParam>>* kind = nullptr;
  if (program_id == kSolanaSystemProgramId) {
    if (data.size() < 4) return std::nullopt;
    const uint64_t type = ReadLittleEndian(data, 0, 4);
    // Must come before the cast and the table lookup below, since the number is taken straight
    // from the instruction data.
    if (type >= kSystemKinds) return std::nullopt;
    decoded.sys_ins_type = static_cast<SolanaSystemInstruction>(type);
    kind = &tables.system[type];
    position = 4;
  } else if (IsTokenProgram(program_id)) {
    // The emptiness test has to come first, because data[0] does not exist in empty data.
    if (data.empty() || data[0] >= kTokenKinds) return std::nullopt;
    decoded.token_ins_type = static_cast<SolanaTokenInstruction>(data[0]);
    kind = &tables.token[data[0]];
    position = 1;
  } else {
    return std::nullopt;
  }
  // These are the names the kind defines, copied from the table. The instruction's actual accounts
  // are not passed in, so the two lists may differ in length, for instance when there are no
  // separate signers.
  decoded.account_params = kind->second;
  for (const SolanaInstructionParam& param : kind->first) {
    // One malformed parameter discards everything decoded so far, so callers never see half a
    // list.
    if (!ReadParam(data, &position, param, &decoded.params)) return std::nullopt;
  }
  return decoded;
}

// Reads only the kind and skips the parameters, so it can name a type for data whose parameters
// are cut short, where the full decoder returns nullopt.
std::optional<SolanaSystemInstruction> GetSystemInstructionType(std::span<const uint8_t> data,
                                                                std::string_view program_id) {
  if (program_id != kSolanaSystemProgramId || data.size() < 4) return std::nullopt;
  const uint64_t type = ReadLittleEndian(data, 0, 4);
  if (type >= kSystemKinds) return std::nullopt;
  return static_cast<SolanaSystemInstruction>(type);
}

// On success the position moves on by 32; on failure it stays where it was.
std::optional<std::string> DecodePublicKeyAt(std::span<const uint8_t> data, size_t* position) {
  if (!Remains(data, *position, 32)) return std::nullopt;
  std::string key = EncodeBase58(data.subspan(*position, 32));
  *position += 32;
  return key;
}

std::optional<base::Value::Dict> DecodedSolanaInstructionData::ToValue() const {
  // Equal means both kinds are set or neither is; either way there is no single kind to write.
  if (sys_ins_type.has_value() == token_ins_type.has_value()) return std::nullopt;
  base::Value::Dict value;
  if (sys_ins_type) {
    // Written as a string under a key that tells the program family. FromValue looks for strings,
    // so storing a plain integer here would make saved values unreadable.
    value.Set("sys_ins_type", base::NumberToString(static_cast<uint32_t>(*sys_ins_type)));
  } else {
    value.Set("token_ins_type", base::NumberToString(static_cast<uint32_t>(*token_ins_type)));
  }
  base::Value::List params_value;
  for (const SolanaInstructionParam& param : params) {
    base::Value::Dict item;
    item.Set("name", param.name);
    item.Set("localized_name", param.localized_name);
    item.Set("value", param.value);
    item.Set("type", static_cast<int>(param.type));
    params_value.Append(std::move(item));
  }
  value.Set("params", std::move(params_value));
  base::Value::List accounts_value;
  for (const SolanaInstructionAccountParam& account : account_params) {
    base::Value::Dict item;
    item.Set("name", account.name);
    item.Set("localized_name", account.localized_name);
    accounts_value.Append(std::move(item));
  }
  value.Set("account_params", std::move(accounts_value));
  return value;
}

// Reverses ToValue and checks the shape on the way: exactly one kind key, a kind number within its
// table, and both lists present, though either may be empty. Names, labels and values are taken as
// stored, so the labels keep the language they were saved in.
std::optional<DecodedSolanaInstructionData> DecodedSolanaInstructionData::FromValue(
    const base::Value::Dict& value) {
  const std::string* sys = value.FindString("sys_ins_type");
  const std::string* token = value.FindString("token_ins_type");
  if ((sys != nullptr) == (token != nullptr)) return std::nullopt;
  DecodedSolanaInstructionData decoded;
  unsigned kind = 0;
  // Text that is not a plain unsigned number fails here, and the bounds below then keep the cast
  // within the known kinds.
  if (!base::StringToUint(sys ? *sys : *token, &kind)) return std::nullopt;
  if (sys) {
    if (kind >= kSystemKinds) return std::nullopt;
    decoded.sys_ins_type = static_cast<SolanaSystemInstruction>(kind);
  } else {
    if (kind >= kTokenKinds) return std::nullopt;
    decoded.token_ins_type = static_cast<SolanaTokenInstruction>(kind);
  }
  const base::Value::List* params = value.FindList("params");
  const base::Value::List* accounts = value.FindList("account_params");
  if (!params || !accounts) return std::nullopt;
  for (const base::Value& item : *params) {
    if (!item.is_dict()) return std::nullopt;
    const std::string* name = item.GetDict().FindString("name");
    const std::string* label = item.GetDict().FindString("localized_name");
    const std::string* text = item.GetDict().FindString("value");
    if (!name || !label || !text) return std::nullopt;
    // A missing or out-of-range type does not reject the entry: with type 9 the parameter keeps
    // its name and value and becomes kUnknown. Missing text fields, by contrast, fail the whole
    // value.
    decoded.params.push_back(
        {*name, *label, *text,
         ParamTypeFromInt(item.GetDict().FindInt("type")).value_or(ParamType::kUnknown)});
  }
  for (const base::Value& item : *accounts) {
    if (!item.is_dict()) return std::nullopt;
    const std::string* name = item.GetDict().FindString("name");
    const std::string* label = item.GetDict().FindString("localized_name");
    if (!name || !label) return std::nullopt;
    decoded.account_params.push_back({*name, *label});
  }
  return decoded;
}

// The record holds a bare kind number and does not say which program it belongs to. 3 is a token
// transfer but, for the System program, an account created with a seed, so FromRecord needs the
// program id to undo this.
zelko_wallet::mojom::DecodedSolanaInstructionDataPtr DecodedSolanaInstructionData::ToRecord()
    const {
  // Same rule as in ToValue, with a null record as the failure result.
  if (sys_ins_type.has_value() == token_ins_type.has_value()) return nullptr;
  auto record = zelko_wallet::mojom::DecodedSolanaInstructionData::New();
  record->instruction_type = sys_ins_type ? static_cast<uint32_t>(*sys_ins_type)
                                          : static_cast<uint32_t>(*token_ins_type);
  for (const SolanaInstructionAccountParam& account : account_params) {
    record->account_params.push_back(zelko_wallet::mojom::SolanaInstructionAccountParam::New(
        account.name, account.localized_name));
  }
  for (const SolanaInstructionParam& param : params) {
    record->params.push_back(zelko_wallet::mojom::SolanaInstructionParam::New(
        param.name, param.localized_name, param.value, param.type));
  }
  return record;
}

// The program id chooses which kind is set, and the number is checked against that program's
// count. 15 is thus valid for a token program and refused for the System program.
std::optional<DecodedSolanaInstructionData> DecodedSolanaInstructionData::FromRecord(
    std::string_view program_id,
    const zelko_wallet::mojom::DecodedSolanaInstructionDataPtr& record) {
  if (!record) return std::nullopt;
  DecodedSolanaInstructionData decoded;
  if (program_id == kSolanaSystemProgramId) {
    if (record->instruction_type >= kSystemKinds) return std::nullopt;
    decoded.sys_ins_type = static_cast<SolanaSystemInstruction>(record->instruction_type);
  } else if (IsTokenProgram(program_id)) {
    if (record->instruction_type >= kTokenKinds) return std::nullopt;
    decoded.token_ins_type = static_cast<SolanaTokenInstruction>(record->instruction_type);
  } else {
    return std::nullopt;
  }
  for (const auto& account : record->account_params) {
    decoded.account_params.push_back({account->name, account->localized_name});
  }
  for (const auto& param : record->params) {
    // The type is copied as it stands, with no range check like that of FromValue, because the
    // record field already has the enum's type.
    decoded.params.push_back({param->name, param->localized_name, param->value, param->type});
  }
  return decoded;
}

}  // namespace talvex_wallet
