// Turns the data of System, SPL Token and Token-2022 instructions into what
// the approval pages show: which instruction it is, its parameters as
// named, labelled texts and the names of its account positions. Other
// programs are not decoded. Pure apart from the label tables, which are
// built once per process; any thread.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_SOLANA_INSTRUCTION_DECODER_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_SOLANA_INSTRUCTION_DECODER_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/values.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"

namespace talvex_wallet {

inline constexpr char kSolanaSystemProgramId[] = "11111111111111111111111111111111";

enum class SolanaSystemInstruction : uint32_t {
  kCreateAccount = 0,
  kAssign = 1,
  kTransfer = 2,
  kCreateAccountWithSeed = 3,
  kAdvanceNonceAccount = 4,
  kWithdrawNonceAccount = 5,
  kInitializeNonceAccount = 6,
  kAuthorizeNonceAccount = 7,
  kAllocate = 8,
  kAllocateWithSeed = 9,
  kAssignWithSeed = 10,
  kTransferWithSeed = 11,
  kUpgradeNonceAccount = 12,
};

enum class SolanaTokenInstruction : uint8_t {
  kInitializeMint = 0,
  kInitializeAccount = 1,
  kInitializeMultisig = 2,
  kTransfer = 3,
  kApprove = 4,
  kRevoke = 5,
  kSetAuthority = 6,
  kMintTo = 7,
  kBurn = 8,
  kCloseAccount = 9,
  kFreezeAccount = 10,
  kThawAccount = 11,
  kTransferChecked = 12,
  kApproveChecked = 13,
  kMintToChecked = 14,
  kBurnChecked = 15,
  kInitializeAccount2 = 16,
  kSyncNative = 17,
  kInitializeAccount3 = 18,
  kInitializeMultisig2 = 19,
  kInitializeMint2 = 20,
};

using SolanaInstructionParamType = zelko_wallet::mojom::SolanaInstructionParamType;

struct SolanaInstructionParam {
  std::string name;
  std::string localized_name;
  std::string value;
  SolanaInstructionParamType type = SolanaInstructionParamType::kUnknown;
  bool operator==(const SolanaInstructionParam&) const = default;
};

struct SolanaInstructionAccountParam {
  std::string name;
  std::string localized_name;
  bool operator==(const SolanaInstructionAccountParam&) const = default;
};

struct DecodedSolanaInstructionData {
  DecodedSolanaInstructionData();
  DecodedSolanaInstructionData(const DecodedSolanaInstructionData&);
  DecodedSolanaInstructionData(DecodedSolanaInstructionData&&);
  DecodedSolanaInstructionData& operator=(const DecodedSolanaInstructionData&);
  DecodedSolanaInstructionData& operator=(DecodedSolanaInstructionData&&);
  ~DecodedSolanaInstructionData();

  // None unless exactly one of the two kinds is set.
  std::optional<base::Value::Dict> ToValue() const;
  static std::optional<DecodedSolanaInstructionData> FromValue(const base::Value::Dict& value);
  zelko_wallet::mojom::DecodedSolanaInstructionDataPtr ToRecord() const;
  static std::optional<DecodedSolanaInstructionData> FromRecord(
      std::string_view program_id,
      const zelko_wallet::mojom::DecodedSolanaInstructionDataPtr& record);

  bool operator==(const DecodedSolanaInstructionData&) const = default;

  std::optional<SolanaSystemInstruction> sys_ins_type;
  std::optional<SolanaTokenInstruction> token_ins_type;
  std::vector<SolanaInstructionParam> params;
  std::vector<SolanaInstructionAccountParam> account_params;
};

std::optional<DecodedSolanaInstructionData> DecodeSolanaInstructionData(
    std::span<const uint8_t> data, std::string_view program_id);

// The System instruction kind of raw data; none for other programs, short
// data or an unknown kind.
std::optional<SolanaSystemInstruction> GetSystemInstructionType(std::span<const uint8_t> data,
                                                                std::string_view program_id);

// The base58 text of the 32 bytes at `*position`, moving it past them;
// none (position unchanged) when fewer remain.
std::optional<std::string> DecodePublicKeyAt(std::span<const uint8_t> data, size_t* position);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_SOLANA_INSTRUCTION_DECODER_H_
