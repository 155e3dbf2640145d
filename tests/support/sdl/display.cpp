#include "support/sdl/display.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "engine/render/sdl/window.h"

extern char** environ;

namespace fl::testing {

namespace {

// The private X server of this test program, stopped at exit.
struct PrivateServer {
  pid_t pid = 0;
  ~PrivateServer() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
};
PrivateServer server;

std::string start_xvfb() {
  int fds[2];
  if (pipe(fds) != 0) return "no pipe for Xvfb";
  pid_t pid = fork();
  if (pid < 0) return "cannot fork for Xvfb";
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);  // a test program that dies takes its server with it
    close(fds[0]);
    int null_fd = open("/dev/null", O_WRONLY);
    dup2(null_fd, STDOUT_FILENO);
    dup2(null_fd, STDERR_FILENO);
    std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp", nullptr);
    _exit(127);
  }
  close(fds[1]);
  std::string number;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty()) {
    waitpid(pid, nullptr, 0);
    return "no display, and Xvfb could not be started";
  }
  server.pid = pid;
  setenv("DISPLAY", (":" + number).c_str(), 1);
  return "";
}

}  // namespace

std::string ensure_display() {
  if (server.pid > 0) return "";
  // A private server even when $DISPLAY is set: windowed tests running side by side on one display
  // take each other's focus, and a lost focus pauses the game.
  std::string why = start_xvfb();
  const char* display = std::getenv("DISPLAY");
  return why.empty() || (display && *display) ? "" : why;
}

std::unique_ptr<Window> open_hidden_window(std::string& why) {
  why = ensure_display();
  if (!why.empty()) return nullptr;
  try {
    return std::make_unique<Window>("test", Window::kDefaultWidth, Window::kDefaultHeight, true);
  } catch (const WindowError& e) {
    why = e.what();
    return nullptr;
  }
}

int run_program(const std::vector<std::string>& args, const std::string& log_file) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace fl::testing
