// Times programs from their start to their first window on the X display,
// taking turns so that both see the same machine, and reports each one's peak
// memory. Run it on an X server without a window manager (xvfb-run does).
//
//   startup_harness RUNS FOLDER PROGRAM... [-- KEYS]
//
// Each program is started RUNS times in FOLDER. With KEYS (xdotool key names,
// e.g. Return), they are typed into the first window once it is mapped, and
// the program is measured once the next window is mapped too.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
  double secondsToFirstWindow = 0;
  double secondsToLastWindow = 0;
  long peakKiB = 0;
};

// Waits for the next top-level window to be mapped; returns it, or None after
// the timeout.
Window WaitForMap(Display* display, double timeoutSeconds) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(timeoutSeconds);
  while (Clock::now() < deadline) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && !event.xmap.override_redirect) return event.xmap.window;
    }
    usleep(200);
  }
  return None;
}

Run Measure(Display* display, const std::string& program, const std::string& folder,
            const std::vector<std::string>& keys) {
  XSync(display, True);
  const auto start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(folder.c_str()) != 0) _exit(127);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  Run run;
  const Window first = WaitForMap(display, 30);
  run.secondsToFirstWindow = std::chrono::duration<double>(Clock::now() - start).count();
  run.secondsToLastWindow = run.secondsToFirstWindow;
  if (first != None && !keys.empty()) {
    usleep(300000);  // let the window take its first focus
    std::string command = "xdotool windowfocus --sync " + std::to_string(first) + " key";
    for (const auto& key : keys) command += " " + key;
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "xdotool failed\n");
    WaitForMap(display, 60);
    run.secondsToLastWindow = std::chrono::duration<double>(Clock::now() - start).count();
    usleep(500000);  // let the window paint before the memory is read
  }
  kill(child, SIGKILL);
  int status = 0;
  struct rusage usage {};
  wait4(child, &status, 0, &usage);
  run.peakKiB = usage.ru_maxrss;
  if (first == None) std::fprintf(stderr, "%s showed no window\n", program.c_str());
  return run;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s RUNS FOLDER PROGRAM... [-- KEYS]\n", argv[0]);
    return 2;
  }
  const int runs = std::atoi(argv[1]);
  const std::string folder = argv[2];
  std::vector<std::string> programs, keys;
  bool inKeys = false;
  for (int i = 3; i < argc; ++i) {
    if (std::string(argv[i]) == "--") {
      inKeys = true;
    } else {
      if (inKeys) {
        keys.push_back(argv[i]);
      } else {
        // The programs start in FOLDER, so a relative path would name nothing.
        char* absolute = realpath(argv[i], nullptr);
        programs.push_back(absolute != nullptr ? absolute : argv[i]);
        std::free(absolute);
      }
    }
  }

  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "no X display\n");
    return 1;
  }
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);

  std::vector<std::vector<Run>> results(programs.size());
  for (int r = 0; r < runs; ++r) {
    for (std::size_t p = 0; p < programs.size(); ++p) {
      results[p].push_back(Measure(display, programs[p], folder, keys));
    }
  }

  for (std::size_t p = 0; p < programs.size(); ++p) {
    std::vector<double> first, last, peak;
    for (const Run& run : results[p]) {
      first.push_back(run.secondsToFirstWindow);
      last.push_back(run.secondsToLastWindow);
      peak.push_back(static_cast<double>(run.peakKiB));
    }
    std::printf("%s: first window %.1f ms, last window %.1f ms, peak memory %.0f KiB (medians of %d)\n",
                programs[p].c_str(), Median(first) * 1000, Median(last) * 1000, Median(peak), runs);
  }
  XCloseDisplay(display);
  return 0;
}
