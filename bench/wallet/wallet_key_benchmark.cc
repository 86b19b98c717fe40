// Key derivation and signing per second of the wallet's HD keys, each beside
// the libsecp256k1 operation that bounds it ("Limit" benchmarks call the
// library directly with the same kind of context and inputs).
#include <openssl/hmac.h>
#include <secp256k1.h>
#include <secp256k1_recovery.h>

#include <array>
#include <vector>

#include "benchmark/benchmark.h"
#include "components/talvex_wallet/browser/ethereum_keyring.h"
#include "components/talvex_wallet/browser/internal/hd_key.h"
#include "components/talvex_wallet/common/bip39.h"
#include "components/talvex_wallet/common/keccak.h"
#include "components/talvex_wallet/common/zelko_wallet_types.mojom.h"
#include "components/talvex_wallet/engine/bls/bls_signature.h"
#include "components/talvex_wallet/engine/bls/hash_to_curve.h"

namespace talvex_wallet {
namespace {

// Times key derivation, address making, signing, recovery and hashing, with the inputs made from
// one fixed phrase or from small counters so that runs are comparable. Wallet calls go through
// HDKey, EthereumKeyring and the BLS functions, while the limit benchmarks do the matching work
// with libsecp256k1 and OpenSSL directly. The seed and the library context are built on first use
// and then shared by later benchmarks. Results are reported as items per second, except for
// Keccak, which reports bytes.
constexpr char kPhrase[] =
    "abandon abandon abandon abandon abandon abandon abandon abandon abandon "
    "abandon abandon about";

// The phrase is turned into a seed once, on the first call, and later calls return the same bytes.
// It must stay a valid mnemonic, because the result is dereferenced at once.
const SecureByteVector& Seed() {
  static const SecureByteVector seed = *bip39::MnemonicToSeed(kPhrase, "");
  return seed;
}

// Writes the counter little-endian into the first eight bytes, so different counters give
// different digests: 258 gives bytes 2, 1, then zeros up to the last byte, 0x5a. Even counter 0 is
// not all zeros.
std::array<uint8_t, 32> Digest(uint64_t i) {
  std::array<uint8_t, 32> digest{};
  for (int b = 0; b < 8; ++b) digest[b] = static_cast<uint8_t>(i >> (8 * b));
  digest[31] = 0x5a;
  return digest;
}

// One context serves all the limit benchmarks and lives until the process ends, so creating it is
// not part of what they compare.
secp256k1_context* LimitContext() {
  static secp256k1_context* ctx = [] {
    secp256k1_context* c = secp256k1_context_create(SECP256K1_CONTEXT_SIGN |
                                                    SECP256K1_CONTEXT_VERIFY);
    // Randomising changes how the library blinds its secret multiplications, not the keys or
    // signatures that come out.
    std::array<uint8_t, 32> blind{1, 2, 3};
    if (!secp256k1_context_randomize(c, blind.data())) return c;
    return c;
  }();
  return ctx;
}

// --- Derivation --------------------------------------------------------

void BM_MasterKeyFromSeed(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(HDKey::GenerateFromSeed(Seed()));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MasterKeyFromSeed);

void BM_DeriveNonHardenedChild(benchmark::State& state) {
  auto root = HDKey::GenerateFromSeed(Seed())->DeriveChildFromPath(
      GetRootPath(zelko_wallet::mojom::KeyringId::kDefault));
  uint32_t index = 0;
  for (auto _ : state) {
    // BIP32 treats indices from 0x80000000 up as hardened. The mask clears that bit, so the index
    // after 0x7fffffff becomes 0 again and the step stays non-hardened.
    benchmark::DoNotOptimize(root->DeriveChild(index++ & 0x7fffffff));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DeriveNonHardenedChild);

// One private child step as libsecp256k1 and HMAC-SHA512 allow it: the
// HMAC, the scalar tweak, the public key and its serialisation.
void BM_DeriveChildLimit(benchmark::State& state) {
  auto root = HDKey::GenerateFromSeed(Seed());
  const auto chain_code = root->GetChainCode();
  const auto private_key = root->GetPrivateKeyBytes();
  const auto public_key = root->GetPublicKeyBytes();
  secp256k1_context* ctx = LimitContext();
  uint32_t index = 0;
  for (auto _ : state) {
    // BIP32's input for a non-hardened child is the parent's 33-byte compressed public key
    // followed by a 4-byte big-endian index, 37 bytes in all.
    std::array<uint8_t, 37> data{};
    std::copy(public_key.begin(), public_key.end(), data.begin());
    // Only the lowest index byte is filled, so the inputs repeat after 256 steps: 255 gives 255,
    // 256 gives 0. The HMAC costs the same for each.
    data[36] = static_cast<uint8_t>(index++);
    uint8_t hmac[64];
    unsigned int length = 0;
    HMAC(EVP_sha512(), chain_code.data(), 32, data.data(), data.size(), hmac,
         &length);
    // The tweak is added in place, so each step starts from a fresh copy of the parent key;
    // otherwise it would build on the previous child.
    std::array<uint8_t, 32> child;
    std::copy(private_key.begin(), private_key.end(), child.begin());
    secp256k1_pubkey pubkey;
    // The first 32 bytes of the HMAC are the tweak. The library rejects one that is not below the
    // curve order or that yields a zero key, which is vanishingly rare.
    if (!secp256k1_ec_seckey_tweak_add(ctx, child.data(), hmac) ||
        !secp256k1_ec_pubkey_create(ctx, &pubkey, child.data())) {
      state.SkipWithError("invalid child");
      // SkipWithError does not leave a range-for loop by itself, hence the break.
      break;
    }
    uint8_t out[33];
    // Holds the buffer size going in and the written length, 33, coming out.
    size_t out_length = sizeof(out);
    secp256k1_ec_pubkey_serialize(ctx, out, &out_length, &pubkey,
                                  SECP256K1_EC_COMPRESSED);
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DeriveChildLimit);

void BM_DeriveEthereumAccountPath(benchmark::State& state) {
  auto master = HDKey::GenerateFromSeed(Seed());
  for (auto _ : state) {
    // Five levels from the master key on each pass: 44', 60' and 0' are hardened, the last two are
    // not.
    benchmark::DoNotOptimize(master->DeriveChildFromPath("m/44'/60'/0'/0/0"));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DeriveEthereumAccountPath);

void BM_EthereumAddressOfKey(benchmark::State& state) {
  EthereumKeyring keyring(Seed());
  auto key = HDKey::GenerateFromSeed(Seed());
  for (auto _ : state) {
    // The key is ready before the loop, so no derivation is counted here.
    benchmark::DoNotOptimize(keyring.GetAddressInternal(*key));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EthereumAddressOfKey);

void BM_MnemonicToSeed(benchmark::State& state) {
  for (auto _ : state) {
    // Calls the conversion itself, since Seed() would only hand back its stored result. BIP39
    // stretches the phrase with 2,048 rounds of PBKDF2-HMAC-SHA512, which dominates the cost.
    benchmark::DoNotOptimize(bip39::MnemonicToSeed(kPhrase, ""));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MnemonicToSeed);

// --- Signing -----------------------------------------------------------

void BM_SignCompactRecoverable(benchmark::State& state) {
  auto key = HDKey::GenerateFromSeed(Seed());
  uint64_t i = 0;
  for (auto _ : state) {
    // The counter gives each signature a new digest, so the figure does not hang on one input.
    benchmark::DoNotOptimize(key->SignCompactRecoverable(Digest(i++)));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SignCompactRecoverable);

void BM_SignRecoverableLimit(benchmark::State& state) {
  auto key = HDKey::GenerateFromSeed(Seed());
  const auto private_key = key->GetPrivateKeyBytes();
  secp256k1_context* ctx = LimitContext();
  uint64_t i = 0;
  for (auto _ : state) {
    const auto digest = Digest(i++);
    secp256k1_ecdsa_recoverable_signature signature;
    if (!secp256k1_ecdsa_sign_recoverable(ctx, &signature, digest.data(),
                                          private_key.data(),
                                          secp256k1_nonce_function_rfc6979,
                                          nullptr)) {
      state.SkipWithError("signing failed");
      break;
    }
    uint8_t compact[64];
    int recovery_id = 0;
    // The compact form holds r and s in 64 bytes; the recovery id comes back separately, so both
    // outputs are needed to recover the key.
    secp256k1_ecdsa_recoverable_signature_serialize_compact(
        ctx, compact, &recovery_id, &signature);
    benchmark::DoNotOptimize(compact);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SignRecoverableLimit);

void BM_SignDerLowR(benchmark::State& state) {
  auto key = HDKey::GenerateFromSeed(Seed());
  uint64_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(key->SignDer(Digest(i++)));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SignDerLowR);

void BM_SignLimit(benchmark::State& state) {
  auto key = HDKey::GenerateFromSeed(Seed());
  const auto private_key = key->GetPrivateKeyBytes();
  secp256k1_context* ctx = LimitContext();
  uint64_t i = 0;
  for (auto _ : state) {
    const auto digest = Digest(i++);
    secp256k1_ecdsa_signature signature;
    // Makes the bare signature and leaves it in the library's own form; unlike the recoverable
    // limit, no serialisation is counted.
    if (!secp256k1_ecdsa_sign(ctx, &signature, digest.data(),
                              private_key.data(),
                              secp256k1_nonce_function_rfc6979, nullptr)) {
      state.SkipWithError("signing failed");
      break;
    }
    benchmark::DoNotOptimize(signature);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SignLimit);

void BM_PersonalSign(benchmark::State& state) {
  EthereumKeyring keyring(Seed());
  // The account is added before the loop, and its address then selects the signing key on each
  // call.
  const std::string address = keyring.AddNewHDAccount()->address;
  const std::vector<uint8_t> message(64, 0x61);
  for (auto _ : state) {
    benchmark::DoNotOptimize(keyring.SignMessage(
        address, message, Uint256(0), EthMessageKind::kPersonal));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PersonalSign);

void BM_RecoverCompact(benchmark::State& state) {
  auto key = HDKey::GenerateFromSeed(Seed());
  const auto digest = Digest(7);
  // Signed once up front. Recovery needs the same digest, compact bytes and recovery id together;
  // a different digest would lead to a different key.
  const auto signature = key->SignCompactRecoverable(digest);
  for (auto _ : state) {
    benchmark::DoNotOptimize(HDKey::RecoverCompact(
        PublicKeyForm::kUncompressed, digest, signature->compact,
        signature->recovery_id));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecoverCompact);

void BM_Keccak256(benchmark::State& state) {
  // The argument is the input length. Keccak-256 absorbs 136 bytes per permutation, so 32 bytes
  // take one and 1,024 take eight.
  const std::vector<uint8_t> data(static_cast<size_t>(state.range(0)), 0x42);
  for (auto _ : state) {
    benchmark::DoNotOptimize(Keccak256Digest(data));
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Keccak256)->Arg(32)->Arg(1024);

// --- BLS12-381 (Filecoin f3 accounts) -----------------------------------

std::array<uint8_t, 32> BlsKey(uint64_t i) {
  // Byte 31 is the most significant and stays zero, so the scalar is below 2^248, and byte 30
  // keeps it from being zero.
  std::array<uint8_t, 32> key{};
  for (int b = 0; b < 8; ++b) key[b] = static_cast<uint8_t>(i >> (8 * b));
  key[30] = 0x5a;  // Little-endian: a full-size scalar below the order.
  return key;
}

void BM_BlsPublicKey(benchmark::State& state) {
  uint64_t i = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(BlsPrivateKeyToPublicKey(BlsKey(i++)));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BlsPublicKey);

// A message the size of a Filecoin message's content identifier.
void BM_BlsSign38Bytes(benchmark::State& state) {
  const auto key = BlsKey(7);
  std::array<uint8_t, 38> message{};
  uint64_t i = 0;
  for (auto _ : state) {
    // Only the first byte varies, so there are 256 different messages before they repeat.
    message[0] = static_cast<uint8_t>(i++);
    benchmark::DoNotOptimize(BlsSign(key, message));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BlsSign38Bytes);

// The hashing part of a signature alone.
void BM_BlsHashToG2(benchmark::State& state) {
  // Same message shape as the signing benchmark above, so the gap between the two is mostly the
  // multiplication by the key.
  std::array<uint8_t, 38> message{};
  uint64_t i = 0;
  for (auto _ : state) {
    message[0] = static_cast<uint8_t>(i++);
    benchmark::DoNotOptimize(bls::HashToG2(message, kBlsSignatureDst));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BlsHashToG2);

}  // namespace
}  // namespace talvex_wallet

BENCHMARK_MAIN();
