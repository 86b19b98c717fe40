// Unlocking the wallet: one PBKDF2-HMAC-SHA256 key of 310,000 rounds per
// keyring plus opening the sealed phrases and rebuilding the keyrings, all
// off the UI sequence. While an unlock runs, a heartbeat task on the UI
// sequence measures the longest gap between its runs ("max_ui_block_ms"):
// the longest the UI sequence was kept from its other work. The "Limit"
// benchmark derives the same keys with OpenSSL directly, one after another,
// the bound the unlock's derivation cannot beat.
#include <openssl/evp.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/thread_pool.h"
#include "base/test/task_environment.h"
#include "base/time/time.h"
#include "benchmark/benchmark.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_wallet/browser/keyring_service.h"
#include "components/talvex_wallet/common/pref_names.h"

namespace talvex_wallet {
namespace {

constexpr char kPassword[] = "benchmark password";

// Posts itself again and again on the current sequence, keeping the
// longest gap between two of its runs.
class Heartbeat {
 public:
  void Start() {
    last_ = base::TimeTicks::Now();
    running_ = true;
    Post();
  }
  void Stop() { running_ = false; }
  base::TimeDelta longest_gap() const { return longest_gap_; }

 private:
  void Post() {
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(&Heartbeat::Beat, weak_factory_.GetWeakPtr()));
  }
  void Beat() {
    const base::TimeTicks now = base::TimeTicks::Now();
    longest_gap_ = std::max(longest_gap_, now - last_);
    last_ = now;
    if (running_) {
      Post();
    }
  }

  bool running_ = false;
  base::TimeTicks last_;
  base::TimeDelta longest_gap_;
  base::WeakPtrFactory<Heartbeat> weak_factory_{this};
};

void BM_KeyringServiceUnlock(benchmark::State& state) {
  base::test::TaskEnvironment task_environment;
  TestingPrefServiceSimple profile_prefs;
  TestingPrefServiceSimple local_state;
  RegisterKeyringServiceProfilePrefs(profile_prefs.registry());
  RegisterKeyringServiceLocalStatePrefs(local_state.registry());
  KeyringService service(&profile_prefs, &local_state);
  {
    base::RunLoop created;
    service.CreateWallet(kPassword, base::BindOnce([](base::OnceClosure quit,
                                                      const std::string&) { std::move(quit).Run(); },
                                                   created.QuitClosure()));
    created.Run();
  }
  const size_t keyrings = profile_prefs.GetDict(prefs::kZelkoWalletKeyrings).size();
  base::TimeDelta longest_gap;
  bool all_unlocked = true;
  for (auto _ : state) {
    state.PauseTiming();
    service.Lock();
    state.ResumeTiming();
    Heartbeat heartbeat;
    base::RunLoop unlocked;
    heartbeat.Start();
    service.Unlock(kPassword, base::BindOnce(
                                  [](bool* all, base::OnceClosure quit, bool success) {
                                    *all = *all && success;
                                    std::move(quit).Run();
                                  },
                                  &all_unlocked, unlocked.QuitClosure()));
    unlocked.Run();
    heartbeat.Stop();
    longest_gap = std::max(longest_gap, heartbeat.longest_gap());
  }
  if (!all_unlocked) {
    state.SkipWithError("an unlock failed");
  }
  state.counters["keyrings"] = static_cast<double>(keyrings);
  state.counters["max_ui_block_ms"] = longest_gap.InMicroseconds() / 1000.0;
}
BENCHMARK(BM_KeyringServiceUnlock)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The heartbeat's own floor on this machine: the same keys derived on the
// thread pool by a bare task, with nothing of the wallet on the UI
// sequence. What the UI sequence loses here is the scheduler's, not ours.
void BM_UiHeartbeatDuringBareDerivation(benchmark::State& state) {
  base::test::TaskEnvironment task_environment;
  base::TimeDelta longest_gap;
  for (auto _ : state) {
    Heartbeat heartbeat;
    base::RunLoop derived;
    heartbeat.Start();
    base::ThreadPool::PostTaskAndReply(FROM_HERE, base::BindOnce([] {
                                         std::vector<uint8_t> salt(32, 5), key(32);
                                         for (int i = 0; i < 8; ++i) {
                                           PKCS5_PBKDF2_HMAC(kPassword, sizeof(kPassword) - 1,
                                                             salt.data(), salt.size(), 310000,
                                                             EVP_sha256(), key.size(),
                                                             key.data());
                                         }
                                       }),
                                       derived.QuitClosure());
    derived.Run();
    heartbeat.Stop();
    longest_gap = std::max(longest_gap, heartbeat.longest_gap());
  }
  state.counters["max_ui_block_ms"] = longest_gap.InMicroseconds() / 1000.0;
}
BENCHMARK(BM_UiHeartbeatDuringBareDerivation)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

// The same number of 310,000-round keys, derived back to back.
void BM_KeyringKeysLimit(benchmark::State& state) {
  const int keyrings = static_cast<int>(state.range(0));
  std::vector<uint8_t> salt(32, 5);
  std::vector<uint8_t> key(32);
  for (auto _ : state) {
    for (int i = 0; i < keyrings; ++i) {
      PKCS5_PBKDF2_HMAC(kPassword, sizeof(kPassword) - 1, salt.data(), salt.size(), 310000,
                        EVP_sha256(), key.size(), key.data());
    }
    benchmark::DoNotOptimize(key.data());
  }
}
BENCHMARK(BM_KeyringKeysLimit)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
}  // namespace talvex_wallet

BENCHMARK_MAIN();
