#pragma once

// datexj-service as a child process of a test, on an ephemeral loopback port (from the
// first line it prints), recording into a file of its own; ended with the object.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace testsupport {

class DatexJServiceProcess {
public:
  DatexJServiceProcess(const std::string& program, std::vector<std::string> extra = {}) {
    static int count = 0;
    m_record =
        std::filesystem::temp_directory_path() /
        ("datexj_service_" + std::to_string(::getpid()) + "_" + std::to_string(++count) + ".txt");
    std::filesystem::remove(m_record);
    int out[2];
    if (::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> args = {program, "--port", "0", "--record", m_record.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (::posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string line;
    char c = 0;
    while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(out[0]);
    if (line.rfind("Port ", 0) == 0) m_port = std::stoi(line.substr(5));
  }
  ~DatexJServiceProcess() {
    if (m_pid > 0) {
      ::kill(m_pid, SIGTERM);
      ::waitpid(m_pid, nullptr, 0);
    }
    std::filesystem::remove(m_record);
  }
  DatexJServiceProcess(const DatexJServiceProcess&) = delete;
  DatexJServiceProcess& operator=(const DatexJServiceProcess&) = delete;

  std::string Line() const { return "tcp:127.0.0.1:" + std::to_string(m_port); }
  int Port() const { return m_port; }
  std::string Record() const {
    std::ifstream in(m_record);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

private:
  pid_t m_pid = -1;
  int m_port = 0;
  std::filesystem::path m_record;
};

}  // namespace testsupport
