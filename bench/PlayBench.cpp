// The game's own figures, measured on the real game: start-up, frame cost in the densest
// band of the spawner with the automatic player, allocations per frame, saves per round,
// peak memory headless and in a window, idle CPU in a window, and the installed size.
//   play_bench [--windowed]   --windowed: only the figures in a window (JK_BENCH_DISPLAY)
//   play_bench --callgrind-busy FRAMES   under callgrind (bench/callgrind-frame): only the
//     frames of play in the densest band are counted, and their number is printed
//   (--child-startup and --child-busy are the bench's own children)
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

#include "AllocCounter.h"
#include "app/App.h"
#include "app/Options.h"
#include "debug/AutoPlayer.h"
#include "game/SaveSeam.h"
#include "game/WorldController.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SdlMemory.h"

using namespace jk;
namespace fs = std::filesystem;

namespace {

using State = WorldController::GameStateType;
constexpr int kBand = 350;  // the spawner's densest band starts here
// The shipped build asks for a birth date first; the played runs skip it as a debug build.
constexpr const char* kDebugBuild = "GameController._buildType=DebugBuild";

// A clock every process on the machine shares, so a parent can time its child's start.
int64_t MonotonicNanos() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))];
}

std::string Self() { return fs::read_symlink("/proc/self/exe").string(); }
// JK_BENCH_GAME measures another build of the game (an older one, to compare).
std::string Game() {
  const char* other = std::getenv("JK_BENCH_GAME");
  if (other && *other) return other;
  return (fs::path(Self()).parent_path().parent_path() / "junction-keeper").string();
}

AppOptions Headless(const std::string& dataDir, char** argv) {
  AppOptions o;
  o.headless = true;
  o.dataDir = dataDir;
  o.assetsDir = FindAssetsDir("", argv[0]);
  o.sets.push_back(kDebugBuild);
  fs::remove_all(dataDir);
  return o;
}

// Child: prints the shared clock at the boot scene's first frame and when "Game" is in.
int ChildStartup(char** argv) {
  static int64_t bootFrame = 0, gameLoaded = 0;
  AddSceneRegistrar([] {
    Engine::Instance().AddStage(FrameStage::LateFrame, [] {
      Scene* s = SceneManager::Instance().ActiveScene();
      if (!s) return;
      // Read at the second frame's late stage, once the first frame has been drawn and shown;
      // from then on drawing is skipped, so the load is timed and not the logo's frames.
      if (!bootFrame && s->Name() == "Boot" && Engine::Instance().Frame() == 2) {
        bootFrame = MonotonicNanos();
        Engine::Instance().SetRenderEnabled(false);
      }
      if (!gameLoaded && s->Name() == "Game") {
        gameLoaded = MonotonicNanos();
        Engine::Instance().RequestQuit();
      }
    });
  });
  AppOptions o = Headless("/tmp/jk-play-bench-startup", argv);
  o.frames = 60 * 30;
  RunApp(o);
  std::printf("%lld %lld\n", static_cast<long long>(bootFrame), static_cast<long long>(gameLoaded));
  return 0;
}

struct Child {
  int status = 0;
  rusage usage{};
  std::string out;
};

// CPU seconds a process has used so far, all its threads (the GL driver's too).
double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t paren = stat.rfind(')');  // the command name may hold spaces
  if (paren == std::string::npos) return 0;
  std::istringstream fields(stat.substr(paren + 2));
  std::string field;
  long long ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i)  // fields 14 and 15: user and system time
    if (i == 14 || i == 15) ticks += std::atoll(field.c_str());
  return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// A windowed game left alone: once its trace shows the first screen pushed and that screen's
// opening has played, CPU is measured over ten seconds and the game is asked to quit.
struct IdleMeasure {
  std::string trace;
  double cpuPercent = -1;
};

// Runs argv to its end (or, measuring idle, until the measure is taken), stdout captured.
Child Run(std::vector<std::string> args, IdleMeasure* idle = nullptr, const std::vector<std::string>& env = {},
          int64_t* started = nullptr) {
  if (idle) {
    fs::remove(idle->trace);
    args.insert(args.end(), {"--trace", idle->trace});
  }
  int pipefd[2];
  if (pipe(pipefd) != 0) return {};
  if (started) *started = MonotonicNanos();
  pid_t pid = fork();
  if (pid == 0) {
    dup2(pipefd[1], 1);
    close(pipefd[0]);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> v;
    for (auto& a : args) v.push_back(a.data());
    v.push_back(nullptr);
    execv(v[0], v.data());
    _exit(127);
  }
  close(pipefd[1]);
  Child c;
  if (idle) {
    // Start-up and the logo are not idle: wait for the first screen (a minute at most).
    auto shown = [&] {
      std::ifstream t(idle->trace);
      for (std::string line; std::getline(t, line);)
        if (line.find("\"event\":\"push\"") != std::string::npos) return true;
      return false;
    };
    for (int i = 0; i < 600 && !shown() && waitpid(pid, nullptr, WNOHANG) == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (shown()) {
      std::this_thread::sleep_for(std::chrono::seconds(3));
      double c0 = CpuSeconds(pid);
      auto w0 = std::chrono::steady_clock::now();
      std::this_thread::sleep_for(std::chrono::seconds(10));
      double c1 = CpuSeconds(pid);
      double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
      idle->cpuPercent = 100.0 * (c1 - c0) / wall;
    }
    kill(pid, SIGTERM);
  }
  char buf[4096];
  for (ssize_t n; (n = read(pipefd[0], buf, sizeof buf)) > 0;) c.out.append(buf, static_cast<size_t>(n));
  close(pipefd[0]);
  wait4(pid, &c.status, 0, &c.usage);
  return c;
}

void Startup() {
  std::vector<double> boot, game;
  for (int i = 0; i < 7; ++i) {
    int64_t t0 = 0;
    Child c = Run({Self(), "--child-startup"}, nullptr, {}, &t0);
    long long b = 0, g = 0;
    if (std::sscanf(c.out.c_str(), "%lld %lld", &b, &g) != 2 || !b || !g) continue;
    boot.push_back(static_cast<double>(b - t0) / 1e6);
    game.push_back(static_cast<double>(g - t0) / 1e6);
  }
  std::printf("startup_to_boot_frame_ms: %.1f ms\n", Percentile(boot, 0.5));
  std::printf("startup_to_game_loaded_ms: %.1f ms\n", Percentile(game, 0.5));
}

// In process: the automatic player in the densest band. Every round is lifted to the band's
// score as it starts, so the figures describe the busiest crossing, not the warm-up.
void BusyRound(char** argv) {
  static std::vector<double> update, drawn;
  // Steady frames, undrawn [0] and drawn [1]: every allocation, the bytes, those through new.
  static uint64_t allocs[2] = {}, bytes[2] = {}, news[2] = {}, steadyFrames[2] = {};
  static uint64_t a0 = 0, b0 = 0, n0 = 0;
  // SDL's small blocks, served from its own pool without a heap call: shown all the same.
  static uint64_t pooled[2] = {}, p0 = 0;
  static std::chrono::steady_clock::time_point t0;
  static bool measuring = false, wasPlaying = false;
  static long frame = 0;
  static int sites = 0;
  if (const char* v = std::getenv("JK_ALLOC_SITES")) sites = std::atoi(v);
  update.reserve(40000);
  drawn.reserve(4000);
  AddSceneRegistrar([] {
    Engine& e = Engine::Instance();
    e.AddStage(FrameStage::LateFrame, [] {
      WorldController* w = WorldController::Instance();
      bool playing = w && w->CurrentGameState() == State::GamePlaying;
      if (playing && !wasPlaying && Save::Data().Score < kBand) Save::Data().Score = kBand;
      wasPlaying = playing;
    });
  });
  AppOptions o = Headless("/tmp/jk-play-bench-busy", argv);
  o.autoplay = true;
  o.noRender = true;
  o.frames = 60 * 60 * 12;
  // The driver owns the frame loop, so a frame is timed from one late stage to the next: the
  // interval holds one frame's drawing (when it was drawn) and the next frame's update.
  AddSceneRegistrar([] {
    Engine::Instance().AddStage(FrameStage::LateFrame, [] {
      ++frame;
      auto now = std::chrono::steady_clock::now();
      WorldController* w = WorldController::Instance();
      bool inBand = w && w->CurrentGameState() == State::GamePlaying && Save::Data().Score >= kBand;
      if (measuring && inBand) {
        double us = std::chrono::duration<double, std::micro>(now - t0).count();
        (frame % 10 == 1 ? drawn : update).push_back(us);
        if (frame > 60 * 60 * 2) {  // steady: pools and caches at size
          int k = frame % 10 == 1 ? 1 : 0;
          allocs[k] += bench::AllocationCount() - a0;
          bytes[k] += bench::AllocatedBytes() - b0;
          news[k] += bench::NewCount() - n0;
          pooled[k] += SdlMemory::Read().served - p0;
          ++steadyFrames[k];
        }
      }
      measuring = inBand;
      // Every tenth frame is drawn offscreen, so both costs come from the same round.
      Engine::Instance().SetRenderEnabled(frame % 10 == 0);
      // JK_ALLOC_SITES=N: where the counted frames allocate (slow; the timings are then void).
      if (sites > 0) bench::RecordSites(inBand && frame + 1 > 60 * 60 * 2);
      a0 = bench::AllocationCount();
      b0 = bench::AllocatedBytes();
      n0 = bench::NewCount();
      p0 = SdlMemory::Read().served;
      t0 = std::chrono::steady_clock::now();
    });
  });
  if (!std::freopen("/dev/null", "w", stdout)) return;  // the player's summary is not a figure
  RunApp(o);
  FILE* f = fdopen(3, "w");
  if (!f) return;
  std::fprintf(f, "frame_update_us_p50: %.1f us\n", Percentile(update, 0.5));
  std::fprintf(f, "frame_update_us_p99: %.1f us\n", Percentile(update, 0.99));
  std::fprintf(f, "frame_render_us_p50: %.1f us\n", Percentile(drawn, 0.5));
  std::fprintf(f, "frame_render_us_p99: %.1f us\n", Percentile(drawn, 0.99));
  std::fprintf(f, "busy_frames_measured: %zu count\n", update.size() + drawn.size());
  // Every allocation counts, from any library: operator new and malloc, calloc, realloc.
  const char* kinds[2] = {"undrawn", "drawn"};
  for (int k = 0; k < 2; ++k) {
    double n = steadyFrames[k] ? static_cast<double>(steadyFrames[k]) : 1.0;
    std::fprintf(f, "steady_allocs_per_%s_frame: %.3f count\n", kinds[k], static_cast<double>(allocs[k]) / n);
    std::fprintf(f, "steady_new_per_%s_frame: %.3f count\n", kinds[k], static_cast<double>(news[k]) / n);
    std::fprintf(f, "steady_alloc_bytes_per_%s_frame: %.1f bytes\n", kinds[k], static_cast<double>(bytes[k]) / n);
    // Near zero the rate hides how many there were; the count over all steady frames does not.
    std::fprintf(f, "steady_allocs_total_%s: %llu count over %llu frames\n", kinds[k],
                 static_cast<unsigned long long>(allocs[k]), static_cast<unsigned long long>(steadyFrames[k]));
    std::fprintf(f, "steady_sdl_pooled_blocks_per_%s_frame: %.3f count%s\n", kinds[k],
                 static_cast<double>(pooled[k]) / n, SdlMemory::Installed() ? "" : " (SDL on the heap)");
  }
  std::fclose(f);
  if (sites > 0) bench::PrintSites(stderr, sites);
}

// Under callgrind started with collection off: collection is switched on from one frame's
// late stage to the next while the round is in the band, so the count is of busy frames
// alone (an update each, undrawn), whatever the screens between rounds cost.
void CallgrindBusy(char** argv, long frames) {
  static long counted = 0;
  static bool collecting = false, wasPlaying = false;
  AddSceneRegistrar([] {
    Engine::Instance().AddStage(FrameStage::LateFrame, [] {
      WorldController* w = WorldController::Instance();
      bool playing = w && w->CurrentGameState() == State::GamePlaying;
      if (playing && !wasPlaying && Save::Data().Score < kBand) Save::Data().Score = kBand;
      wasPlaying = playing;
      bool inBand = playing && Save::Data().Score >= kBand;
      if (collecting != inBand) {
        CALLGRIND_TOGGLE_COLLECT;
        collecting = inBand;
      }
      if (collecting) ++counted;
    });
  });
  AppOptions o = Headless("/tmp/jk-play-bench-callgrind", argv);
  o.autoplay = true;
  o.noRender = true;
  o.frames = frames;
  if (!std::freopen("/dev/null", "w", stdout)) return;
  RunApp(o);
  if (collecting) CALLGRIND_TOGGLE_COLLECT;
  std::fprintf(stderr, "busy_frames_counted: %ld\n", counted);
}

// In a window under Xvfb, when the machine has it: peak memory, and idle CPU on the first
// screen a new player sees (the shipped build's age gate) and on the main menu (an adult of
// a debug build), each left alone.
void Windowed(const std::string& data) {
  const char* display = std::getenv("JK_BENCH_DISPLAY");
  if (display && *display) {
    std::vector<std::string> env{std::string("DISPLAY=") + display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"};
    IdleMeasure gate{data + "-idle-trace.jsonl"};
    fs::remove_all(data);
    Child window = Run({Game(), "--data-dir", data}, &gate, env);
    std::printf("peak_rss_windowed_mb: %.1f MB\n", static_cast<double>(window.usage.ru_maxrss) / 1024.0);
    std::printf("idle_first_screen_cpu_percent: %.1f %%\n", gate.cpuPercent);
    IdleMeasure menu{gate.trace};
    fs::remove_all(data);
    Run({Game(), "--data-dir", data, "--set", kDebugBuild}, &menu, env);
    std::printf("idle_main_menu_cpu_percent: %.1f %%\n", menu.cpuPercent);
  } else {
    std::printf("# peak_rss_windowed_mb, idle_*_cpu_percent: no Xvfb display (JK_BENCH_DISPLAY unset)\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (argc > 1 && std::string(argv[1]) == "--child-startup") return ChildStartup(argv);
  if (argc > 1 && std::string(argv[1]) == "--child-busy") {
    BusyRound(argv);
    return 0;
  }
  if (argc > 2 && std::string(argv[1]) == "--callgrind-busy") {
    CallgrindBusy(argv, std::atol(argv[2]));
    return 0;
  }
  if (argc > 1 && std::string(argv[1]) == "--windowed") {  // the window figures alone
    Windowed("/tmp/jk-play-bench-window");
    return 0;
  }
  Startup();

  {  // the busy round runs in a child of its own so its figures are not disturbed by ours
    int fds[2];
    if (pipe(fds) == 0) {
      pid_t pid = fork();
      if (pid == 0) {
        int w = dup(fds[1]);  // the pipe may itself sit on fd 3
        close(fds[0]);
        dup2(w, 3);
        execl(Self().c_str(), Self().c_str(), "--child-busy", static_cast<char*>(nullptr));
        _exit(127);
      }
      close(fds[1]);
      std::string out;
      char buf[4096];
      for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
      close(fds[0]);
      waitpid(pid, nullptr, 0);
      std::fputs(out.c_str(), stdout);
    }
  }

  // Saves per round and peak memory: ten minutes of autoplay with a trace of every save.
  std::string data = "/tmp/jk-play-bench-rounds", trace = data + "-trace.jsonl";
  fs::remove_all(data);
  Child play = Run({Game(), "--headless", "--autoplay", "--no-render", "--seconds", "600", "--seed", "5", "--data-dir",
                    data, "--trace", trace, "--set", kDebugBuild});
  int rounds = 0;
  std::sscanf(play.out.c_str(), "autoplay: rounds %d", &rounds);
  long saves = 0;
  std::ifstream t(trace);
  for (std::string line; std::getline(t, line);)
    if (line.find("\"event\":\"save\"") != std::string::npos) ++saves;
  std::printf("saves_per_round: %.1f count\n", rounds ? static_cast<double>(saves) / rounds : 0.0);
  // The ten minutes above draw nothing (--no-render); the run below draws every frame offscreen.
  std::printf("peak_rss_headless_undrawn_mb: %.1f MB\n", static_cast<double>(play.usage.ru_maxrss) / 1024.0);
  Child drawnRun = Run({Game(), "--headless", "--autoplay", "--seconds", "30", "--seed", "5", "--data-dir", data,
                        "--set", kDebugBuild});
  std::printf("peak_rss_headless_mb: %.1f MB\n", static_cast<double>(drawnRun.usage.ru_maxrss) / 1024.0);

  Windowed(data);

  // Installed: the game binary and the assets it ships with.
  auto size = [](const fs::path& p) {
    uintmax_t total = 0;
    std::error_code ec;
    if (fs::is_regular_file(p, ec)) return static_cast<double>(fs::file_size(p, ec));
    for (auto& e : fs::recursive_directory_iterator(p, ec))
      if (e.is_regular_file(ec)) total += e.file_size(ec);
    return static_cast<double>(total);
  };
  double binary = size(Game()), assets = size(FindAssetsDir("", argv[0]));
  std::printf("installed_binary_mb: %.2f MB\n", binary / 1048576.0);
  std::printf("installed_assets_mb: %.2f MB\n", assets / 1048576.0);
  std::printf("installed_total_mb: %.2f MB\n", (binary + assets) / 1048576.0);
  return 0;
}
