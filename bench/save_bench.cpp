// What a save costs beyond the two commits that it cannot do without. Each round times one SaveAll of
// a late-game state and then two bare commits of the same rows, so both see the same disk.
#include <SQLiteCpp/SQLiteCpp.h>
#include <SQLiteCpp/VariadicBind.h>
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>

#include "core/game_services.h"
#include "core/save/save_service.h"
#include "ecs/meta.h"
#include "framework/persistence/database_service.h"
#include "framework/services/app_services.h"
#include "host/time.h"
#include "support/game/game_test.h"

namespace {

constexpr double kLargestRatio = 3;
// Set by SaveAll after its last round and read by main once the benchmarks have run. It stays true
// when a filter leaves SaveAll out, so such a run exits with 0.
bool isWithinBudget = true;

class LateGame : public GameTest {
 public:
  LateGame() {
    Start();
    MetaContext& meta = metaContext();
    meta.ReplacePlayerLevel(60);
    for (int i = 0; i < 12; ++i) (*meta.bag().ores)[fmt::format("ore_{}", i)] = 10'000 + i;
    for (int i = 0; i < 20; ++i) {
      MetaEntity& stat = meta.CreateEntity();
      stat.AddUniqueId(fmt::format("late_stat_{}", i));
      stat.SetStat(true);
      stat.SetHeroStat(true);
      stat.AddLevel(50);

      MetaEntity& product = meta.CreateEntity();
      product.AddUniqueId(fmt::format("late_product_{}", i));
      product.SetShopProduct(true);
      product.AddRefreshingShopProduct(0.5, Time::UtcNow());
      product.AddFreePurchaseCounter(2);
      (*meta.purchasedProducts().products)[product.uniqueId().id] = {300, std::vector(10, Time::UtcNow())};
    }
    // Puts the state built above into the database before any round is timed. SaveAll reads its
    // rows from there afterwards, and its lookup of "meta_data" throws if that row is absent.
    GameServices::Save().SaveAll();
  }

  std::filesystem::path Folder() const { return dataFolder.Path(); }

 private:
  void TestBody() override {}
};

void Commit(SQLite::Database& database, const DatabaseItems& rows, int version) {
  SQLite::Transaction transaction(database);
  // Key is the primary key, so a repeated commit replaces the rows of the one before, and the
  // table does not grow from round to round.
  SQLite::Statement insert(database, "insert or replace into Bare values (?, ?, '2025-03-10 12:00:00', ?)");
  for (const auto& [key, row] : rows) {
    SQLite::bind(insert, key, row.Data, version);
    insert.exec();
    // SQLite refuses new bindings on a statement that has been stepped and not reset, so the next
    // row's bind would fail without this.
    insert.reset();
  }
  // Without this the transaction's destructor rolls the rows back.
  transaction.commit();
}

template <class Work>
double Seconds(Work work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void SaveAll(benchmark::State& state) {
  const LateGame game;
  const DatabaseItems rows = dynamic_cast<DatabaseService&>(AppServices::Persistence()).GetAll();
  // The bare database lies in the game's own data folder, which puts both sets of writes on the
  // same disk.
  SQLite::Database bare((game.Folder() / "bare").string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
  bare.exec("create table Bare (Key varchar primary key not null, Data varchar, Date datetime, Version integer)");

  double saving = 0;
  double committing = 0;
  int version = 0;
  for (auto _ : state) {
    const double seconds = Seconds([] { GameServices::Save().SaveAll(); });
    state.SetIterationTime(seconds);
    saving += seconds;
    // The version rises with each commit, from 1 to 400 over 200 rounds, so no commit rewrites a
    // row with identical contents.
    for (int i = 0; i < 2; ++i) committing += Seconds([&] { Commit(bare, rows, ++version); });
  }

  state.counters["record_bytes"] = static_cast<double>(rows.at("meta_data").Data.size());
  state.counters["two_commits_ms"] = committing * 1000 / static_cast<double>(state.iterations());
  state.counters["ratio"] = saving / committing;
  // The committing total already holds two commits for each round, so the limit applies to the
  // pair. With 2.0 s of saving and 0.8 s of committing the ratio is 2.5, and 2.0 <= 2.4 passes.
  isWithinBudget = saving <= kLargestRatio * committing;
}
BENCHMARK(SaveAll)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  if (!isWithinBudget) fmt::print(stderr, "A save takes more than {} times its two commits\n", kLargestRatio);
  return isWithinBudget ? 0 : 1;
}
