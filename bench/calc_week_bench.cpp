// CalcWeek against the standard library's calendar on the same dates: the
// standard library inlined from its header, and behind a call like CalcWeek.

#include <benchmark/benchmark.h>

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

using Week = std::int32_t (*)(std::int32_t, std::int32_t, std::int32_t);

// The weekday of every date by `week`, called as the loop's own code would.
template <Week week>
void OnDates(benchmark::State& state) {
  const auto& dates = Dates();
  for (auto _ : state) {
    for (const auto& date : dates) {
      benchmark::DoNotOptimize(week(date.year, date.month, date.day));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(dates.size()));
}

// The weekday in the calendar a reform gives each date, as the dialogue and
// the one-shot find it: Gregorian everywhere (the default), and Julian for
// every date.
std::int32_t GregorianReformed(std::int32_t year, std::int32_t month, std::int32_t day) {
  return CalcWeekReformed(gregorian, year, month, day);
}
std::int32_t JulianReformed(std::int32_t year, std::int32_t month, std::int32_t day) {
  return CalcWeekReformed(julian, year, month, day);
}

BENCHMARK(OnDates<CalcWeek>)->Name("CalcWeekOnDates");
BENCHMARK(OnDates<GregorianReformed>)->Name("GregorianReformedOnDates");
BENCHMARK(OnDates<JulianReformed>)->Name("JulianReformedOnDates");
// The standard library inlined from its header.
BENCHMARK(OnDates<InlineChronoWeek>)->Name("ChronoOnDates");
// The standard library behind a call, as CalcWeek is: the cost of the
// computation alone, without the inlining that the header gives it above.
BENCHMARK(OnDates<ChronoWeek>)->Name("ChronoCalledOnDates");

}  // namespace

BENCHMARK_MAIN();
