#include "CopyData.h"

#include <QDir>
#include <QEventLoop>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QtEndian>
#include <cerrno>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvi {

namespace {

// A message is the data word and the byte count (both 32-bit little-endian), then the bytes.
// The receiver answers one byte once its handler has returned.
constexpr int kHeaderBytes = 8;
constexpr char kHandled = 0x06;
// Far above any record the programs exchange; a larger count is garbage, not a message.
constexpr quint32 kMaxMessageBytes = 1 << 20;

// A folder that only this user can enter: created with mode 0700 and refused when someone
// else owns it or it is not a plain folder (a planted symbolic link).
QString privateFolder() {
    const uid_t uid = getuid();
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QString folder = !runtime.isEmpty()
                               ? QString::fromLocal8Bit(runtime) + QStringLiteral("/orvi")
                               : QStringLiteral("/tmp/orvi-%1").arg(uid);
    const QByteArray native = QFile::encodeName(folder);
    if (mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    struct stat st {};
    if (lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != uid)
        return {};
    if ((st.st_mode & 0777) != 0700 && chmod(native.constData(), 0700) != 0)
        return {};
    return folder;
}

QString safeName(QString name) {
    return name.replace(QLatin1Char('/'), QLatin1Char('_'));
}

// A pooled connection whose partner has gone reads end-of-file; one with unexpected bytes
// waiting is out of step. Either is dropped instead of reused.
bool stillUsable(QLocalSocket* socket) {
    if (socket->state() != QLocalSocket::ConnectedState || socket->bytesAvailable() > 0)
        return false;
    char c;
    const auto n = ::recv(int(socket->socketDescriptor()), &c, 1, MSG_PEEK | MSG_DONTWAIT);
    return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
}

CopyData::Spy& spy() {
    static CopyData::Spy watcher;
    return watcher;
}

} // namespace

void CopyData::setSpy(Spy watcher) {
    spy() = std::move(watcher);
}

QString CopyData::serverPath(const QString& className, const QString& title) {
    const QString folder = privateFolder();
    if (folder.isEmpty())
        return {};
    const QString space = qEnvironmentVariable("ORVI_COPYDATA_NAMESPACE");
    return folder + QLatin1Char('/') + (space.isEmpty() ? QString() : safeName(space) + '-') +
           safeName(className) + QLatin1Char('.') + safeName(title);
}

CopyData::CopyData(const QString& className, const QString& title, Handler handler, QObject* parent)
    : QObject(parent), handler_(std::move(handler)) {
    const QString path = serverPath(className, title);
    if (path.isEmpty())
        return;
    // Listening replaces a socket file already there, so a live holder is asked first.
    if (findWindow(className, title))
        return;
    // Left behind by a program that was killed: nobody answers on it.
    QLocalServer::removeServer(path);
    auto* server = new QLocalServer(this);
    if (!server->listen(path)) {
        delete server;
        return;
    }
    server_ = server;
    connect(server_, &QLocalServer::newConnection, this, &CopyData::acceptConnections);
}

CopyData::~CopyData() {
    if (server_)
        server_->close();
}

bool CopyData::registered() const {
    return server_ != nullptr;
}

bool CopyData::findWindow(const QString& className, const QString& title) {
    const QString path = serverPath(className, title);
    if (path.isEmpty())
        return false;
    QLocalSocket probe;
    probe.connectToServer(path);
    // A local connection is made or refused at once; the wait covers only a full backlog.
    const bool there = probe.waitForConnected(1000);
    probe.abort();
    return there;
}

void CopyData::acceptConnections() {
    while (QLocalSocket* socket = server_->nextPendingConnection())
        serve(socket);
}

void CopyData::serve(QLocalSocket* socket) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    auto buffer = std::make_shared<QByteArray>();
    auto busy = std::make_shared<bool>(false);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer, busy] {
        buffer->append(socket->readAll());
        // The sender waits for the answer before its next message, so a handler running
        // nested waits never sees a second message on its own connection.
        if (*busy)
            return;
        while (buffer->size() >= kHeaderBytes) {
            const auto* head = reinterpret_cast<const uchar*>(buffer->constData());
            const quint32 dataWord = qFromLittleEndian<quint32>(head);
            const quint32 count = qFromLittleEndian<quint32>(head + 4);
            if (count > kMaxMessageBytes) {
                socket->abort();
                return;
            }
            if (quint32(buffer->size()) < kHeaderBytes + count)
                return;
            const QByteArray bytes = buffer->mid(kHeaderBytes, int(count));
            buffer->remove(0, kHeaderBytes + int(count));
            // The answer goes back even when the handler throws, so the sender never waits
            // for a handler that has already ended.
            QPointer<QLocalSocket> alive(socket);
            struct Answer {
                QPointer<QLocalSocket>& to;
                std::shared_ptr<bool> busy;
                ~Answer() {
                    *busy = false;
                    if (to && to->state() == QLocalSocket::ConnectedState) {
                        to->write(&kHandled, 1);
                        to->flush();
                    }
                }
            } answer{alive, busy};
            *busy = true;
            if (handler_)
                handler_(dataWord, bytes);
            if (!alive)
                return;
        }
    });
    if (socket->bytesAvailable() > 0)
        emit socket->readyRead();
}

QLocalSocket* CopyData::connection(const QString& path) {
    QList<QLocalSocket*>& pool = idle_[path];
    while (!pool.isEmpty()) {
        QLocalSocket* socket = pool.takeLast();
        if (stillUsable(socket))
            return socket;
        delete socket;
    }
    auto* socket = new QLocalSocket(this);
    socket->connectToServer(path);
    if (!socket->waitForConnected(1000)) {
        delete socket;
        return nullptr;
    }
    return socket;
}

bool CopyData::send(const QString& className, const QString& title, quint32 dataWord,
                    const QByteArray& bytes) {
    const QString path = serverPath(className, title);
    if (path.isEmpty())
        return false;
    QLocalSocket* socket = connection(path);
    if (!socket)
        return false;
    if (spy())
        spy()(className, title, dataWord, bytes);

    QByteArray message(kHeaderBytes, Qt::Uninitialized);
    qToLittleEndian<quint32>(dataWord, message.data());
    qToLittleEndian<quint32>(quint32(bytes.size()), message.data() + 4);
    message.append(bytes);

    bool handled = false;
    bool lost = false;
    QEventLoop loop;
    auto check = [&] {
        if (socket->bytesAvailable() > 0) {
            char answer = 0;
            socket->getChar(&answer);
            handled = answer == kHandled;
            lost = !handled;
            loop.quit();
        }
    };
    const auto onRead = connect(socket, &QLocalSocket::readyRead, &loop, check);
    const auto onGone = connect(socket, &QLocalSocket::disconnected, &loop, [&] {
        check();
        if (!handled) {
            lost = true;
            loop.quit();
        }
    });
    socket->write(message);
    socket->flush();
    if (!handled && !lost)
        loop.exec(); // ends early, with neither flag, when the application is quitting
    disconnect(onRead);
    disconnect(onGone);

    if (handled && socket->state() == QLocalSocket::ConnectedState)
        idle_[path].append(socket);
    else
        socket->deleteLater();
    return handled;
}

} // namespace orvi
