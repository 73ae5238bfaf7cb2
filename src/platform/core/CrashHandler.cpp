/*
 * Logs a fatal signal on Linux and then passes it on to the handling that was there before.
 * Install copies the path, label, clock offset and module ranges into one static State, and only
 * then hooks the signals. When one arrives, OnFatalSignal builds its text in fixed buffers on the
 * stack and appends it with plain write calls, reading nothing but that State and the signal's
 * context. On other platforms the same three functions do nothing.
 */
#include "platform/core/CrashHandler.h"

#if !defined(__EMSCRIPTEN__) && defined(__linux__)
#define JK_CRASH_SIGNALS 1
#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#endif

namespace jk::CrashHandler {

#ifdef JK_CRASH_SIGNALS
namespace {

// The position here is also the index into State::previous. A new signal needs a larger previous
// array, a new bound in the three loops that count to 3, and a text in Describe.
constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGFPE};
constexpr size_t kMaxModules = 64;

// The address range [start, end) spans the module's loaded segments; base is what gets subtracted
// from an address to log an offset.
struct Module {
  uintptr_t start = 0, end = 0, base = 0;
  char name[64] = {};
};

// Everything the handler reads, filled in before it can run.
struct State {
  bool installed = false;
  char path[4096] = {};
  char label[48] = {};
  long utcOffset = 0;  // seconds east of UTC when installed
  Module modules[kMaxModules];
  size_t moduleCount = 0;
  struct sigaction previous[3];
  alignas(16) char altStack[64 * 1024];
};
// Static storage, so the handler needs no allocation and unused text bytes start as zero. The
// strncpy calls stop one byte short of each buffer and rely on that last zero.
State g;

// ---- formatting into a fixed buffer, nothing else ----
struct Line {
  // Not terminated: n alone says how much is valid. Text that does not fit is dropped, never
  // written past the end.
  char text[512];
  size_t n = 0;
  void Add(const char* s) {
    while (*s && n < sizeof text - 1) text[n++] = *s++;
  }
  // Digits come out lowest first, so they are gathered in tmp and copied backwards. Width is a
  // minimum: 7 at width 2 gives "07", while 1970 at width 2 would still give all four digits.
  void Digits(unsigned long v, int width) {
    char tmp[24];
    int k = 0;
    do { tmp[k++] = static_cast<char>('0' + v % 10); v /= 10; } while (v && k < 20);
    while (k < width) tmp[k++] = '0';
    while (k > 0 && n < sizeof text - 1) text[n++] = tmp[--k];
  }
  void Hex(uintptr_t v) {
    Add("0x");
    char tmp[20];
    int k = 0;
    do { tmp[k++] = "0123456789abcdef"[v & 15]; v >>= 4; } while (v && k < 18);
    while (k > 0 && n < sizeof text - 1) text[n++] = tmp[--k];
  }
};

// The date the file's other lines carry, from the clock and the offset taken at install.
void AddLocalTime(Line& line) {
  // The calendar is worked out by hand because localtime_r is not async-signal-safe.
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  long long t = static_cast<long long>(ts.tv_sec) + g.utcOffset;
  // Rounds down for times before 1970 too: t = -1 gives day -1 and second 86399, where plain
  // division would give day 0 and a negative second.
  long long days = t >= 0 ? t / 86400 : (t - 86399) / 86400;
  long secs = static_cast<long>(t - days * 86400);
  // Days since 1970-01-01 to a civil date (Howard Hinnant's algorithm).
  long long z = days + 719468;
  // An era is 400 years, or 146097 days, and years are counted from March so that a leap day falls
  // last. For day 0, era is 4, yoe 369 and doy 306; mp is then 10, which gives day 1, month 1 and
  // year 369 + 1600 + 1 = 1970.
  long long era = (z >= 0 ? z : z - 146096) / 146097;
  long long doe = z - era * 146097;
  long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  long long mp = (5 * doy + 2) / 153;
  long long day = doy - (153 * mp + 2) / 5 + 1;
  long long month = mp < 10 ? mp + 3 : mp - 9;
  long long year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  long hour = secs / 3600, minute = secs / 60 % 60, second = secs % 60;
  line.Digits(static_cast<unsigned long>(month), 2);
  line.Add("/");
  line.Digits(static_cast<unsigned long>(day), 2);
  line.Add("/");
  line.Digits(static_cast<unsigned long>(year), 4);
  line.Add(" ");
  // Twelve-hour clock: hour 0 and hour 12 both print as 12, and 13 prints as 01.
  line.Digits(static_cast<unsigned long>(hour % 12 == 0 ? 12 : hour % 12), 2);
  line.Add(":");
  line.Digits(static_cast<unsigned long>(minute), 2);
  line.Add(":");
  line.Digits(static_cast<unsigned long>(second), 2);
  line.Add(hour < 12 ? " AM" : " PM");
}

const char* Describe(int sig) {
  switch (sig) {
    case SIGSEGV: return "Fatal signal SIGSEGV (segmentation fault)";
    case SIGABRT: return "Fatal signal SIGABRT (abort)";
    case SIGFPE: return "Fatal signal SIGFPE (arithmetic error)";
    default: return "Fatal signal";
  }
}

// Gives the address of the interrupted instruction, not of the memory it touched. It is 0 without
// a context or on a processor not listed here.
uintptr_t FaultingAddress(void* context) {
  auto* uc = static_cast<ucontext_t*>(context);
  if (!uc) return 0;
#if defined(__x86_64__)
  return static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__i386__)
  return static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_EIP]);
#elif defined(__aarch64__)
  return static_cast<uintptr_t>(uc->uc_mcontext.pc);
#elif defined(__arm__)
  return static_cast<uintptr_t>(uc->uc_mcontext.arm_pc);
#else
  return 0;
#endif
}

// write may take only part of the line, so the rest is sent again; an error ends the attempt, as
// the handler has nowhere to report it.
void WriteAll(int fd, const Line& line) {
  size_t done = 0;
  while (done < line.n) {
    ssize_t w = write(fd, line.text + done, line.n - done);
    if (w <= 0) return;
    done += static_cast<size_t>(w);
  }
}

void OnFatalSignal(int sig, siginfo_t*, void* context) {
  int saved = errno;
  // The log's own rule: never through a planted link, never blocked by a FIFO.
  int fd = open(g.path, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd >= 0) {
    Line message;
    AddLocalTime(message);
    message.Add(g.label);
    message.Add(Describe(sig));
    message.Add("\n");
    WriteAll(fd, message);

    Line frame;
    AddLocalTime(frame);
    frame.Add(g.label);
    uintptr_t pc = FaultingAddress(context);
    frame.Add("at ");
    // An address outside the recorded ranges, such as one in a library loaded after Install, is
    // logged bare, without a module name.
    const Module* in = nullptr;
    for (size_t i = 0; i < g.moduleCount; ++i)
      if (pc >= g.modules[i].start && pc < g.modules[i].end) in = &g.modules[i];
    if (in) {
      frame.Add(in->name);
      frame.Add("+");
      // With base 0x7f0000000000 and pc 0x7f0000001234 this prints 0x1234, which stays the same
      // wherever the module is loaded.
      frame.Hex(pc - in->base);
      frame.Add(" (");
      frame.Hex(pc);
      frame.Add(")");
    } else {
      frame.Hex(pc);
    }
    frame.Add("\n");
    WriteAll(fd, frame);
    close(fd);
  }
  errno = saved;
  // Hand the signal to whoever had it before (the default: end the process). A fault
  // re-raises itself when the instruction runs again; an abort or a raise is sent anew.
  for (size_t i = 0; i < 3; ++i)
    if (kSignals[i] == sig) sigaction(sig, &g.previous[i], nullptr);
  // The signal is blocked while its own handler runs, so this one stays pending until the return
  // and then meets the restored action.
  raise(sig);
}

int CollectModule(dl_phdr_info* info, size_t, void*) {
  // A nonzero result ends dl_iterate_phdr's walk, so modules past the table's size are left out.
  if (g.moduleCount >= kMaxModules) return 1;
  uintptr_t lo = UINTPTR_MAX, hi = 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const auto& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_LOAD) continue;
    // Segment addresses are relative to the load address. The lowest start and highest end are
    // kept, so gaps between segments count as part of the module.
    uintptr_t a = info->dlpi_addr + ph.p_vaddr;
    if (a < lo) lo = a;
    if (a + ph.p_memsz > hi) hi = a + ph.p_memsz;
  }
  if (hi <= lo) return 0;
  Module& m = g.modules[g.moduleCount++];
  m.start = lo;
  m.end = hi;
  m.base = info->dlpi_addr;  // an offset from the load base is what addr2line takes
  // The program itself comes first, without a name of its own.
  const char* name = info->dlpi_name && *info->dlpi_name ? info->dlpi_name : program_invocation_short_name;
  const char* slash = std::strrchr(name, '/');
  std::strncpy(m.name, slash ? slash + 1 : name, sizeof m.name - 1);
  return 0;
}

}  // namespace

void Install(const std::string& path, const std::string& label) {
  std::strncpy(g.path, path.c_str(), sizeof g.path - 1);
  std::strncpy(g.label, label.c_str(), sizeof g.label - 1);
  time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  g.utcOffset = local.tm_gmtoff;
  g.moduleCount = 0;
  dl_iterate_phdr(CollectModule, nullptr);
  // A second call has refreshed the texts and modules by now and must stop here: hooking again
  // would save OnFatalSignal as its own predecessor, and the signal would never reach the earlier
  // handling.
  if (g.installed) return;
  stack_t ss{};
  ss.ss_sp = g.altStack;
  ss.ss_size = sizeof g.altStack;
  sigaltstack(&ss, nullptr);  // a stack overflow still has room to report itself
  struct sigaction sa{};
  sa.sa_sigaction = OnFatalSignal;
  sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&sa.sa_mask);
  for (size_t i = 0; i < 3; ++i) sigaction(kSignals[i], &sa, &g.previous[i]);
  g.installed = true;
}

void Uninstall() {
  if (!g.installed) return;
  for (size_t i = 0; i < 3; ++i) sigaction(kSignals[i], &g.previous[i], nullptr);
  g.installed = false;
}

bool Installed() { return g.installed; }

#else

void Install(const std::string&, const std::string&) {}
void Uninstall() {}
bool Installed() { return false; }

#endif

}  // namespace jk::CrashHandler
