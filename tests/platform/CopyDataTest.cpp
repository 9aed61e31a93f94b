/*
 * Checks CopyData, which passes a data word and a byte payload to an endpoint named by a class and
 * a window name. It is tested within one process and against a partner process started from
 * COPYDATA_PARTNER. ChainNode endpoints bounce a falling counter back and forth and log an enter
 * and a leave line for each handler to a shared file, so the log shows how the calls nested. A
 * namespace taken from the process id keeps concurrent test runs apart, and TearDown kills any
 * partner still running.
 */
#include "CopyData.h"

#include "Clock.h"
#include "TempFolder.h"
#include "partner/ChainNode.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using orvi::CopyData;

namespace {

// The two endpoints: Near is always built in this process, and Far is either a second ChainNode
// here or the partner process.
const QString kNearClass = QStringLiteral("TNear");
const QString kNear = QStringLiteral("Near");
const QString kFarClass = QStringLiteral("TFar");
const QString kFar = QStringLiteral("Far");

// A chain started by Near with 3: four nested handlers that unwind in reverse order.
const QStringList kChainOfFour = {
    "Far enter 3",  "Near enter 2", "Far enter 1",  "Near enter 0",
    "Near leave 0", "Far leave 1",  "Near leave 2", "Far leave 3",
};

class CopyDataTest : public ::testing::Test {
protected:
    // Set before any CopyData object exists, so every endpoint in this test and in the partner it
    // starts inherits the same namespace.
    void SetUp() override {
        // Apart from other test programs running at the same time.
        qputenv("ORVI_COPYDATA_NAMESPACE",
                QByteArray("test_platform-") +
                    QByteArray::number(QCoreApplication::applicationPid()));
    }
    void TearDown() override {
        // The partner may still run after a failed assertion. It is killed and reaped so that the
        // next test starts with no Far registered.
        if (partner_.state() != QProcess::NotRunning) {
            partner_.kill();
            partner_.waitForFinished();
        }
    }

    // Both endpoints, in either process, append to this one file, so its line order is the order
    // in which the handlers ran.
    QString logPath() const { return folder_.path("chain.log"); }
    QStringList logLines() const {
        // Empty parts are dropped, so a final newline adds no empty entry.
        return QString::fromUtf8(TempFolder::take(logPath())).split('\n', Qt::SkipEmptyParts);
    }

    void startPartner() {
        partner_.setProcessChannelMode(QProcess::ForwardedChannels);
        // The arguments are the partner's own class and name, then its peer's, then the log.
        // Output is forwarded so the partner's messages show in the test log.
        partner_.start(COPYDATA_PARTNER, {kFarClass, kFar, kNearClass, kNear, logPath()});
        ASSERT_TRUE(partner_.waitForStarted());
        // Sends made before the partner registers would be lost, so this returns only once Far can
        // be found.
        ASSERT_TRUE(waitFor([] { return CopyData::findWindow(kFarClass, kFar); }));
    }
    void waitForPartnerEnd() {
        ASSERT_TRUE(waitFor([this] { return partner_.state() == QProcess::NotRunning; }));
    }
    // Registration in another process raises no event here: look again every few
    // milliseconds until it holds.
    static bool waitFor(const std::function<bool()>& done) {
        // The timer does nothing itself; its timeouts wake the event loop every 5 ms so that
        // waitUntil checks done again. 60000 ms is only the upper bound.
        QTimer poll;
        poll.start(5);
        return orvi::waitUntil(done, 60000);
    }

    TempFolder folder_;
    QProcess partner_;
};

TEST_F(CopyDataTest, NestedChainBetweenTwoProcessesUnwindsInOrder) {
    ChainNode near(kNear, kFarClass, kFar, logPath());
    near.attach(kNearClass);
    ASSERT_TRUE(near.copyData().registered());
    startPartner();

    // Starting from 3 gives the four nested handlers of kChainOfFour, and the send returns only
    // after all of them have unwound.
    EXPECT_TRUE(near.sendToPeer(3));
    EXPECT_EQ(logLines(), kChainOfFour);

    // Told to quit, the partner unregisters and counts as absent.
    EXPECT_TRUE(near.sendToPeer(-1));
    // After quitting, the partner's end is checked for a normal exit with code 0, and sending to
    // it must then fail.
    waitForPartnerEnd();
    EXPECT_EQ(partner_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(partner_.exitCode(), 0);
    EXPECT_FALSE(CopyData::findWindow(kFarClass, kFar));
    EXPECT_FALSE(near.sendToPeer(0));
}

TEST_F(CopyDataTest, NestedChainWithinOneProcessUnwindsInOrder) {
    ChainNode near(kNear, kFarClass, kFar, logPath());
    ChainNode far(kFar, kNearClass, kNear, logPath());
    near.attach(kNearClass);
    far.attach(kFarClass);

    EXPECT_TRUE(near.sendToPeer(3));
    EXPECT_EQ(logLines(), kChainOfFour);
    // Again over the kept connections.
    QFile::remove(logPath());
    EXPECT_TRUE(near.sendToPeer(3));
    EXPECT_EQ(logLines(), kChainOfFour);
}

TEST_F(CopyDataTest, SpySeesTheMessagesThatGoOutInTheOrderOfTheirSends) {
    QStringList seen;
    CopyData::setSpy([&](const QString& className, const QString&, quint32, const QByteArray& b) {
        seen << className + ' ' + QString::fromLatin1(b);
    });
    ChainNode near(kNear, kFarClass, kFar, logPath());
    // Far is not built yet, so this send fails, and the spy must record nothing for it.
    EXPECT_FALSE(CopyData(kNearClass, kNear, {}).send(kFarClass, kFar, 0, "lost"));
    ChainNode far(kFar, kNearClass, kNear, logPath());
    near.attach(kNearClass);
    far.attach(kFarClass);
    EXPECT_TRUE(near.sendToPeer(3));
    // The spy is cleared here, so none of the messages of the second chain may appear in seen.
    CopyData::setSpy({});
    EXPECT_TRUE(near.sendToPeer(1));
    // The outer send is seen before the sends its handler makes; an absent partner gets none.
    EXPECT_EQ(seen, (QStringList{"TFar 3", "TNear 2", "TFar 1", "TNear 0"}));
}

TEST_F(CopyDataTest, DataWordAndBytesArriveWholeAndTheReceiverKeepsItsCopy) {
    QList<QPair<quint32, QByteArray>> got;
    CopyData receiver(kFarClass, kFar, [&](quint32 word, const QByteArray& bytes) {
        got.append({word, bytes});
    });
    CopyData sender(kNearClass, kNear, {});
    // 306 bytes that are mostly zero, with 0xff in the middle, check that embedded nulls and high
    // bytes pass unchanged and that the length survives.
    QByteArray record(306, '\0');
    record[0] = 1;
    record[305] = char(30);
    record[152] = char(0xff);

    ASSERT_TRUE(sender.send(kFarClass, kFar, 1, record));
    // A word with high bits set and an empty payload must both arrive unchanged.
    ASSERT_TRUE(sender.send(kFarClass, kFar, 0x12345600, QByteArray()));
    // The handler has already run when send returns. Overwriting the record after that must not
    // change the bytes the receiver stored.
    record.fill('x');
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0].first, 1u);
    ASSERT_EQ(got[0].second.size(), 306);
    EXPECT_EQ(got[0].second[0], 1);
    EXPECT_EQ(uchar(got[0].second[152]), 0xff);
    EXPECT_EQ(got[0].second[305], 30);
    EXPECT_EQ(got[1].first, 0x12345600u);
    EXPECT_TRUE(got[1].second.isEmpty());
}

TEST_F(CopyDataTest, KilledPartnerCountsAsAbsentAndARestartedOneIsFoundAgain) {
    ChainNode near(kNear, kFarClass, kFar, logPath());
    near.attach(kNearClass);
    startPartner();
    ASSERT_TRUE(near.sendToPeer(0)); // leaves a kept connection to the partner

    partner_.kill(); // SIGKILL: no chance to remove its socket
    waitForPartnerEnd();
    // The socket file is left behind, yet findWindow reports Far absent, so presence depends on
    // more than the file existing.
    EXPECT_TRUE(QFileInfo::exists(CopyData::serverPath(kFarClass, kFar)));
    EXPECT_FALSE(CopyData::findWindow(kFarClass, kFar));
    EXPECT_FALSE(near.sendToPeer(0));

    // The stale socket does not block the next start, and the dead kept connection is not
    // mistaken for the new partner.
    startPartner();
    QFile::remove(logPath());
    EXPECT_TRUE(near.sendToPeer(1));
    EXPECT_EQ(logLines(),
              (QStringList{"Far enter 1", "Near enter 0", "Near leave 0", "Far leave 1"}));
}

TEST_F(CopyDataTest, PartnerCrashingInsideItsHandlerEndsTheSendAsLost) {
    ChainNode near(kNear, kFarClass, kFar, logPath());
    near.attach(kNearClass);
    startPartner();

    // -2 makes the partner crash inside its handler. The send must then return false instead of
    // waiting for a reply that never comes.
    EXPECT_FALSE(near.sendToPeer(-2));
    EXPECT_EQ(logLines(), QStringList{"Far crash"});
    waitForPartnerEnd();
    EXPECT_FALSE(CopyData::findWindow(kFarClass, kFar));
}

TEST_F(CopyDataTest, AbsentPartnerGetsNothingAndALiveRegistrationIsNotTakenOver) {
    CopyData sender(kNearClass, kNear, {});
    EXPECT_FALSE(CopyData::findWindow(kFarClass, kFar));
    EXPECT_FALSE(sender.send(kFarClass, kFar, 0, "x"));

    int firstGot = 0;
    CopyData first(kFarClass, kFar, [&](quint32, const QByteArray&) { ++firstGot; });
    // The second endpoint asks for names already held by a live one. It must not register, and its
    // handler fails the test if it is ever called.
    CopyData second(kFarClass, kFar, [](quint32, const QByteArray&) { FAIL(); });
    EXPECT_TRUE(first.registered());
    EXPECT_FALSE(second.registered());
    EXPECT_TRUE(sender.send(kFarClass, kFar, 0, "x"));
    EXPECT_EQ(firstGot, 1);
}

TEST_F(CopyDataTest, SocketsLiveInAFolderOnlyThisUserCanEnter) {
    const QString folder = QFileInfo(CopyData::serverPath(kFarClass, kFar)).path();
    ASSERT_FALSE(folder.isEmpty());
    struct stat st {};
    // lstat does not follow a link, so a symbolic link to someone else's directory fails the
    // S_ISDIR check.
    ASSERT_EQ(lstat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_uid, getuid());
    // Owner-only access: neither group nor others may enter the folder that holds the sockets.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

} // namespace
