#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;
class QLocalSocket;

namespace orvi {

// Synchronous messages between the suite's programs, found by window class and title.
// Each program registers its main window as a local-socket server in a folder only its user can
// enter, so two users on one machine never see each other's programs. ORVI_COPYDATA_NAMESPACE,
// when set, keeps programs started by different test runs apart.
//
// send() returns when the receiver's handler has finished. While it waits it handles incoming
// messages, so a handler may send in turn and chains of messages nest and unwind in order.
class CopyData : public QObject {
public:
    // Called with the sender's data word and bytes; the bytes live only for the call, so the
    // handler copies what it keeps.
    using Handler = std::function<void(quint32 dataWord, const QByteArray& bytes)>;

    // Registers under className and title. A socket left behind by a program that was killed
    // is taken over; a live program already registered under the same names keeps them, and
    // this one stays unregistered (registered() is false).
    CopyData(const QString& className, const QString& title, Handler handler,
             QObject* parent = nullptr);
    ~CopyData() override;

    bool registered() const;

    // Whether a live program is registered under className and title.
    static bool findWindow(const QString& className, const QString& title);

    // Sends and waits until the receiver's handler has returned. False when the receiver is
    // absent or was lost before its handler finished (it crashed or quit), or when the
    // application began quitting during the wait.
    bool send(const QString& className, const QString& title, quint32 dataWord,
              const QByteArray& bytes);

    // The socket path a class and title register under (for this user and namespace).
    static QString serverPath(const QString& className, const QString& title);

    // Sees every message of this process as it goes out to a partner that is there, in the
    // order of the sends: a message spy for tracing a dialogue between programs. Empty: none.
    using Spy = std::function<void(const QString& className, const QString& title, quint32 dataWord,
                                   const QByteArray& bytes)>;
    static void setSpy(Spy spy);

private:
    void acceptConnections();
    void serve(QLocalSocket* socket);
    QLocalSocket* connection(const QString& path);

    Handler handler_;
    QLocalServer* server_ = nullptr;
    // Idle connections to partners, reused so a message costs one round trip. A nested send
    // to a partner whose connection is busy opens another.
    QHash<QString, QList<QLocalSocket*>> idle_;
};

} // namespace orvi
