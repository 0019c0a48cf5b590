// What a login costs with the program's digest settings: every CheckLogin checks two
// digests (name, then password), every SaveUserRecord with new credentials makes two.
// The cost is deliberate (it slows down guessing); these figures show what the user
// waits at the login and how much memory one check takes (64 MiB with the defaults).

#include <benchmark/benchmark.h>

#include <string>

#include "safety/password_digest.h"
#include "safety/stored_credential.h"
#include "safety/user_record.h"

namespace {

void BM_MakeLoginDigest(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(safety::MakeLoginStoredForm("Erika Mustermann"));
  }
}
BENCHMARK(BM_MakeLoginDigest)->Unit(benchmark::kMillisecond);

void BM_MakeAccountPasswordDigest(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(safety::MakeAccountPasswordStoredForm("Tresor 7"));
  }
}
BENCHMARK(BM_MakeAccountPasswordDigest)->Unit(benchmark::kMillisecond);

void BM_CheckOneDigest(benchmark::State& state) {
  const std::string digest = *safety::MakeLoginStoredForm("Sonne 42");
  for (auto _ : state) {
    benchmark::DoNotOptimize(safety::LoginStoredFormMatches(digest, "Sonne 42"));
  }
}
BENCHMARK(BM_CheckOneDigest)->Unit(benchmark::kMillisecond);

void BM_CheckLegacyValue(benchmark::State& state) {
  const std::string legacy = safety::LegacyForm("Sonne 42", "Fernbluxem");
  for (auto _ : state) {
    benchmark::DoNotOptimize(safety::LoginStoredFormMatches(legacy, "Sonne 42"));
  }
}
BENCHMARK(BM_CheckLegacyValue);

}  // namespace
