#pragma once

#include <QObject>
#include <QString>

#include <filesystem>
#include <functional>

class QLocalServer;

namespace shell {

// One running program per data directory. The first start listens on a local socket
// named after the directory; a second start finds it, asks the first to raise its frame
// and ends without touching any file.
class TSingleInstance : public QObject {
  Q_OBJECT

public:
  explicit TSingleInstance(const std::filesystem::path& dataDirectory, QObject* parent = nullptr);
  ~TSingleInstance() override;

  // The socket name for a data directory: the same for every spelling of its path
  // (links and "." resolved), different per user.
  static QString ServerName(const std::filesystem::path& dataDirectory);

  // Becomes the one instance and answers true; answers false when another instance runs
  // for this directory (it has been asked to raise its window).
  bool Claim();
  bool IsServing() const;

  // Called in the first instance when a second start knocks.
  void SetRaiser(std::function<void()> raiser) { m_raiser = std::move(raiser); }

private:
  void Knocked();

  QString m_name;
  QLocalServer* m_server = nullptr;
  std::function<void()> m_raiser;
};

}  // namespace shell
