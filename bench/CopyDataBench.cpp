// One synchronous message between two processes and a nested chain of three, against a bare
// local-socket echo of the same record between the same two processes. The program starts a
// copy of itself as the far end.
#include "CopyData.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QThread>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRecordBytes = 306;
const QString kNearClass = QStringLiteral("TBenchNear");
const QString kFarClass = QStringLiteral("TBenchFar");
const QString kTitle = QStringLiteral("CopyDataBench");

QString echoPath() {
    return orvi::CopyData::serverPath(QStringLiteral("TBenchEcho"), kTitle);
}

// A handler that sends n - 1 back to the peer while the first byte n is above 0.
orvi::CopyData::Handler passOn(orvi::CopyData** self, const QString& peerClass) {
    return [self, peerClass](quint32, const QByteArray& bytes) {
        if (!bytes.isEmpty() && bytes[0] > 0) {
            QByteArray next = bytes;
            --next[0];
            (*self)->send(peerClass, kTitle, 0, next);
        }
    };
}

// The far end: answers every message, passing chains on, and echoes one byte for every record that
// reaches its bare socket.
int runFarEnd() {
    orvi::CopyData* self = nullptr;
    orvi::CopyData far(kFarClass, kTitle, passOn(&self, kNearClass));
    self = &far;
    QLocalServer::removeServer(echoPath());
    QLocalServer echo;
    echo.listen(echoPath());
    QObject::connect(&echo, &QLocalServer::newConnection, [&echo] {
        QLocalSocket* socket = echo.nextPendingConnection();
        auto pending = std::make_shared<int>(0);
        QObject::connect(socket, &QLocalSocket::readyRead, [socket, pending] {
            *pending += int(socket->readAll().size());
            for (; *pending >= kRecordBytes; *pending -= kRecordBytes)
                socket->write("\x06", 1);
        });
    });
    return QCoreApplication::exec();
}

struct NearEnd {
    orvi::CopyData* self = nullptr;
    orvi::CopyData near{kNearClass, kTitle, passOn(&self, kFarClass)};
    NearEnd() { self = &near; }
};

void BareLocalSocketEcho(benchmark::State& state) {
    QLocalSocket socket;
    socket.connectToServer(echoPath());
    if (!socket.waitForConnected(5000)) {
        state.SkipWithError("no echo");
        return;
    }
    const QByteArray record(kRecordBytes, '\0');
    for (auto _ : state) {
        socket.write(record);
        socket.waitForBytesWritten(-1);
        while (socket.bytesAvailable() < 1)
            socket.waitForReadyRead(-1);
        socket.read(1);
    }
}

void CopyDataRoundTrip(benchmark::State& state, NearEnd& end, char depth) {
    QByteArray record(kRecordBytes, '\0');
    record[0] = depth;
    for (auto _ : state) {
        if (!end.near.send(kFarClass, kTitle, 0, record)) {
            state.SkipWithError("far end lost");
            return;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "--far-end")
        return runFarEnd();
    qputenv("ORVI_COPYDATA_NAMESPACE",
            QByteArray("CopyDataBench-") + QByteArray::number(QCoreApplication::applicationPid()));

    QProcess far;
    far.start(QCoreApplication::applicationFilePath(), {"--far-end"});
    far.waitForStarted();
    while (!orvi::CopyData::findWindow(kFarClass, kTitle) && far.state() == QProcess::Running)
        QThread::msleep(10);

    NearEnd end;
    benchmark::RegisterBenchmark("BareLocalSocketEcho", BareLocalSocketEcho);
    benchmark::RegisterBenchmark("CopyDataRoundTrip",
                                 [&end](benchmark::State& s) { CopyDataRoundTrip(s, end, 0); });
    // Three messages in all, each answered only after the one it set off.
    benchmark::RegisterBenchmark("CopyDataNestedChainOfThree",
                                 [&end](benchmark::State& s) { CopyDataRoundTrip(s, end, 2); });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    far.kill();
    far.waitForFinished();
    return 0;
}
