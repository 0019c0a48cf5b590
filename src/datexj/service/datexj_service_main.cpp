// datexj-service: the Datex-J stand-in on a loopback TCP port. It plays the modem (AT
// commands, CONNECT) and the videotex service (log-in, RALO gateway, demo bank) for any
// number of terminals one after the other or at once, and records what it received.
//
//   datexj-service [--port N] [--record FILE] [--no-answer] [--tans N]
//
// --port 0 (the default) takes a free port; the first line on standard output is
// "Port N". --no-answer: dial commands are never answered. --tans N: the demo bank's TAN
// list is 100001 ... 100000+N on every line (else its five TANs). The record gets one line per
// step ("AT ...", "DIAL ...", "LOGIN ...", "PAGE ...", "TRANSFER ...") and the bytes
// received as "RECV <hex>" with the bytes of a password, PIN or TAN field left out.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "datexj/service/videotex_connection.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Client {
  int fd = -1;
  std::unique_ptr<datexj::VideotexConnection> line;
  Clock::time_point accepted;
  bool sawInput = false;
  std::size_t recorded = 0;
  int number = 0;
};

void SendAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (put <= 0) return;
    done += static_cast<std::size_t>(put);
  }
}

int Usage() {
  std::cerr << "Aufruf: datexj-service [--port N] [--record DATEI] [--no-answer] [--tans N]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int port = 0;
  int tanCount = 0;
  std::string recordPath;
  datexj::VideotexConnection::Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--port" && i + 1 < argc) {
      port = std::atoi(argv[++i]);
    } else if (arg == "--record" && i + 1 < argc) {
      recordPath = argv[++i];
    } else if (arg == "--tans" && i + 1 < argc) {
      tanCount = std::atoi(argv[++i]);
      if (tanCount < 1 || tanCount > 899999) return Usage();
    } else if (arg == "--no-answer") {
      options.answersDial = false;
    } else {
      return Usage();
    }
  }
  std::signal(SIGPIPE, SIG_IGN);
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int yes = 1;
  ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // loopback only
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener, 8) != 0) {
    std::cerr << "datexj-service: Port " << port << " ist nicht frei: " << std::strerror(errno)
              << "\n";
    return 1;
  }
  socklen_t length = sizeof address;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  std::cout << "Port " << ntohs(address.sin_port) << std::endl;

  std::ofstream record;
  if (!recordPath.empty()) {
    record.open(recordPath, std::ios::app);
    if (!record) {
      std::cerr << "datexj-service: die Aufzeichnung " << recordPath
                << " lässt sich nicht schreiben.\n";
      return 1;
    }
  }
  auto note = [&](const Client& c, const std::string& text) {
    if (record) record << "[" << c.number << "] " << text << std::endl;
  };

  std::vector<Client> clients;
  int nextNumber = 1;
  for (;;) {
    std::vector<pollfd> fds{{listener, POLLIN, 0}};
    for (const Client& c : clients) fds.push_back({c.fd, POLLIN, 0});
    ::poll(fds.data(), fds.size(), 100);
    if (fds[0].revents & POLLIN) {
      const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd >= 0) {
        Client c;
        c.fd = fd;
        c.line = std::make_unique<datexj::VideotexConnection>(options);
        if (tanCount > 0) {
          c.line->bank.tans.clear();
          for (int t = 1; t <= tanCount; ++t) c.line->bank.tans.insert(std::to_string(100000 + t));
        }
        c.accepted = Clock::now();
        c.number = nextNumber++;
        note(c, "CONNECTED");
        clients.push_back(std::move(c));
      }
    }
    for (std::size_t i = 0; i < clients.size(); ++i) {
      Client& c = clients[i];
      bool gone = false;
      if (i + 1 < fds.size() && (fds[i + 1].revents & (POLLIN | POLLHUP | POLLERR))) {
        char buffer[4096];
        const ssize_t got = ::read(c.fd, buffer, sizeof buffer);
        if (got <= 0) {
          gone = true;
        } else {
          c.sawInput = true;
          std::string hex;
          static const char* digits = "0123456789abcdef";
          for (ssize_t k = 0; k < got; ++k) {
            hex += digits[static_cast<unsigned char>(buffer[k]) >> 4];
            hex += digits[static_cast<unsigned char>(buffer[k]) & 15];
          }
          // The bytes are recorded only in modem mode; online they may hold secrets,
          // whose steps the connection records without them.
          if (!c.line->Online()) note(c, "RECV " + hex);
          c.line->Receive(std::string_view(buffer, static_cast<std::size_t>(got)));
        }
      }
      if (!c.sawInput && !c.line->Online() &&
          Clock::now() - c.accepted > std::chrono::milliseconds(500)) {
        c.sawInput = true;
        c.line->ConnectDirect();
      }
      const auto& steps = c.line->Record();
      for (; c.recorded < steps.size(); ++c.recorded) note(c, steps[c.recorded]);
      const std::string out = c.line->TakeOutput();
      if (!out.empty()) SendAll(c.fd, out);
      if (gone || c.line->Closed()) {
        note(c, gone ? "LINE CLOSED BY TERMINAL" : "LINE CLOSED");
        ::close(c.fd);
        clients.erase(clients.begin() + static_cast<std::ptrdiff_t>(i));
        --i;
        fds.erase(fds.begin() + static_cast<std::ptrdiff_t>(i + 2));
      }
    }
  }
}
