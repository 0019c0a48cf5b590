/*
 * Lets the first start for a data directory hold a local socket and later starts signal it. Claim
 * first tries to connect as a client; an answer means another instance runs, and only silence
 * leads to opening a server. The running instance then handles each knock through its event loop
 * and calls the raiser, if one is set.
 */
#include "shell/single_instance.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

#include <system_error>

namespace shell {
namespace {

constexpr int kConnectMs = 1000;
constexpr QByteArrayView kRaise = "raise\n";

}  // namespace

TSingleInstance::TSingleInstance(const std::filesystem::path& dataDirectory, QObject* parent)
    : QObject(parent), m_name(ServerName(dataDirectory)) {}

TSingleInstance::~TSingleInstance() {
  if (m_server != nullptr) m_server->close();
}

QString TSingleInstance::ServerName(const std::filesystem::path& dataDirectory) {
  std::error_code ec;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(dataDirectory, ec);
  // Falls back to the plain absolute path when links cannot be resolved.
  if (ec) canonical = std::filesystem::absolute(dataDirectory, ec);
  std::string path = canonical.lexically_normal().string();
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // Hashing gives a short name of fixed length without slashes, however long the path is.
  const QByteArray digest =
      QCryptographicHash::hash(QByteArray::fromStdString(path), QCryptographicHash::Sha1);
  return QStringLiteral("kassiopa-%1-%2")
      .arg(static_cast<qulonglong>(::getuid()))
      .arg(QString::fromLatin1(digest.toHex().left(20)));
}

bool TSingleInstance::Claim() {
  {
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (socket.waitForConnected(kConnectMs)) {
      socket.write(kRaise.data(), kRaise.size());
      socket.flush();
      // Waits for the message to leave before disconnecting, since this process is about to end.
      socket.waitForBytesWritten(kConnectMs);
      socket.disconnectFromServer();
      return false;
    }
  }
  // Nobody answers: a socket left by a program that died is removed and taken over.
  QLocalServer::removeServer(m_name);
  m_server = new QLocalServer(this);
  // Restricts the socket to the user who started the program.
  m_server->setSocketOptions(QLocalServer::UserAccessOption);
  connect(m_server, &QLocalServer::newConnection, this, &TSingleInstance::Knocked);
  if (!m_server->listen(m_name)) {
    // Without the socket the program still runs; a second start is then not noticed.
    qWarning("Kassiopa: the single-instance socket %s cannot be opened: %s", qPrintable(m_name),
             qPrintable(m_server->errorString()));
  }
  return true;
}

bool TSingleInstance::IsServing() const {
  return m_server != nullptr && m_server->isListening();
}

void TSingleInstance::Knocked() {
  // Takes every waiting connection, as several may have queued up.
  while (QLocalSocket* socket = m_server->nextPendingConnection()) {
    auto read = [this, socket] {
      if (socket->readAll().contains("raise") && m_raiser) m_raiser();
    };
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, read);
    // Data that arrived before readyRead was connected would raise no new signal, so it is read
    // here.
    if (socket->bytesAvailable() > 0) read();
  }
}

}  // namespace shell
