// The cost of one run of the program, as a shell loop pays it: the one-shot
// (`weekday 2014 9 27`) started again and again, side by side with the
// `true` program (the floor: starting any process at all costs that much)
// and with `date -d 2014-09-27 +%A`; then a year's calendar, `weekday
// --year 2014`, beside `ncal -C -y 2014` (BSD cal's layout) where that is
// installed.
//
// Usage: startup path/to/weekday [--runs N] [--rounds R] [--cpu C]
//
// Each round starts each command N times in a row, waiting for each run to
// end, and the rounds interleave the commands, so that all of them see the
// same machine. Every run has standard input and output on /dev/null and a
// session of its own (no controlling terminal), and all run on one CPU
// (the lowest this process may use, unless --cpu says otherwise). The time
// of a round, divided by N, is one sample; the report gives each command's
// median and lowest sample, and the ratios of the medians.

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;  // NOLINT(readability-redundant-declaration): POSIX's, for posix_spawn

namespace {

struct Program {
  std::string name;
  std::vector<std::string> args;  // the path first
  std::vector<double> samples;    // microseconds per run, one per round
};

// Starts the program and waits for it to end; false if it could not start
// or did not exit with the status it should.
bool RunOnce(const Program& program, const posix_spawn_file_actions_t& files,
             const posix_spawnattr_t& attributes) {
  std::vector<std::string> words = program.args;
  std::vector<char*> argv;
  for (auto& word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &files, &attributes, argv.data(), environ) != 0) {
    return false;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t half = values.size() / 2;
  return values.size() % 2 == 1 ? values[half] : (values[half - 1] + values[half]) / 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::vector<std::string_view> args(argv, argv + argc);
  std::string binary = "build/bench/weekday";
  int runs = 200;
  int rounds = 21;
  int cpu = -1;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const bool more = i + 1 < args.size();
    if (args[i] == "--runs" && more) {
      runs = std::atoi(argv[++i]);
    } else if (args[i] == "--rounds" && more) {
      rounds = std::atoi(argv[++i]);
    } else if (args[i] == "--cpu" && more) {
      cpu = std::atoi(argv[++i]);
    } else {
      binary = args[i];
    }
  }
  if (runs < 1 || rounds < 1) {
    std::fputs("startup: --runs and --rounds take a count of at least 1\n", stderr);
    return 2;
  }

  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  sched_getaffinity(0, sizeof allowed, &allowed);
  for (std::size_t c = 0; cpu < 0 && c < CPU_SETSIZE; ++c) {
    if (CPU_ISSET(c, &allowed)) {
      cpu = static_cast<int>(c);
    }
  }
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(static_cast<std::size_t>(cpu), &one);
  sched_setaffinity(0, sizeof one, &one);  // the runs inherit it

  std::vector<Program> programs = {
      {"weekday 2014 9 27", {binary, "2014", "9", "27"}, {}},
      {"true", {"/bin/true"}, {}},
      {"date -d 2014-09-27 +%A", {"/bin/date", "-d", "2014-09-27", "+%A"}, {}},
      {"weekday --year 2014", {binary, "--year", "2014"}, {}},
  };
  const bool ncal = access("/usr/bin/ncal", X_OK) == 0;
  if (ncal) {
    programs.push_back({"ncal -C -y 2014", {"/usr/bin/ncal", "-C", "-y", "2014"}, {}});
  }

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);

  for (const auto& program : programs) {  // warm-up, and a check that each one works
    if (!RunOnce(program, files, attributes)) {
      std::fprintf(stderr, "startup: %s did not run\n", program.name.c_str());
      return 1;
    }
  }
  using Clock = std::chrono::steady_clock;
  for (int round = 0; round < rounds; ++round) {
    for (auto& program : programs) {
      const auto start = Clock::now();
      for (int run = 0; run < runs; ++run) {
        RunOnce(program, files, attributes);
      }
      const std::chrono::duration<double, std::micro> spent = Clock::now() - start;
      program.samples.push_back(spent.count() / runs);
    }
  }

  std::printf("%d rounds of %d runs each, on CPU %d; microseconds per run\n", rounds, runs, cpu);
  std::printf("| command | median (us) | min (us) |\n|---|---:|---:|\n");
  for (const auto& program : programs) {
    std::printf("| %s | %.0f | %.0f |\n", program.name.c_str(), Median(program.samples),
                *std::min_element(program.samples.begin(), program.samples.end()));
  }
  const double weekday = Median(programs[0].samples);
  std::printf("weekday takes %.2f times true (goal: at most 1.2)\n",
              weekday / Median(programs[1].samples));
  std::printf("weekday takes %.2f times date (goal: below 1)\n",
              weekday / Median(programs[2].samples));
  if (ncal) {
    std::printf("weekday --year takes %.2f times ncal -C -y (goal: at most 1)\n",
                Median(programs[3].samples) / Median(programs[4].samples));
  }
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&files);
  return 0;
}
