// CalcWeek against the standard library's calendar on the same dates: the
// standard library inlined from its header, and behind a call like CalcWeek.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

#include "calc_week.h"
#include "chrono_week.h"

namespace {

struct Date {
  std::int32_t year, month, day;
};

// 4096 real dates of the years 1..9999, the same for both benchmarks.
const std::vector<Date>& Dates() {
  static const std::vector<Date> dates = [] {
    std::mt19937 random(20141927);
    std::uniform_int_distribution<std::int32_t> year(1, 9999);
    std::uniform_int_distribution<std::int32_t> month(1, 12);
    std::uniform_int_distribution<std::int32_t> day(1, 28);
    std::vector<Date> made(4096);
    for (auto& date : made) {
      date = {year(random), month(random), day(random)};
    }
    return made;
  }();
  return dates;
}

void CalcWeekOnDates(benchmark::State& state) {
  const auto& dates = Dates();
  for (auto _ : state) {
    for (const auto& date : dates) {
      benchmark::DoNotOptimize(CalcWeek(date.year, date.month, date.day));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(dates.size()));
}
BENCHMARK(CalcWeekOnDates);

void ChronoOnDates(benchmark::State& state) {
  using namespace std::chrono;
  const auto& dates = Dates();
  for (auto _ : state) {
    for (const auto& date : dates) {
      const year_month_day ymd{year{date.year}, month{static_cast<unsigned>(date.month)},
                               day{static_cast<unsigned>(date.day)}};
      benchmark::DoNotOptimize(weekday{sys_days{ymd}}.c_encoding());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(dates.size()));
}
BENCHMARK(ChronoOnDates);

// The standard library behind a call, as CalcWeek is: the cost of the
// computation alone, without the inlining that the header gives it above.
void ChronoCalledOnDates(benchmark::State& state) {
  const auto& dates = Dates();
  for (auto _ : state) {
    for (const auto& date : dates) {
      benchmark::DoNotOptimize(ChronoWeek(date.year, date.month, date.day));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(dates.size()));
}
BENCHMARK(ChronoCalledOnDates);

}  // namespace

BENCHMARK_MAIN();
