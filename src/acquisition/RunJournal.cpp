/*
 * The owner thread calls start, then append for each batch of points, then finish. append turns
 * each batch into a Block whose file offset follows from the points already queued. A writer
 * thread started by start takes blocks from pending_ under mutex_, writes each with pwrite at its
 * offset and fsyncs after it. A failure records the error, drops the pending blocks and posts
 * writeFailed to the owner's thread; finish wakes the writer, joins it and closes the file.
 */
#include "RunJournal.h"

#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

RunJournal::RunJournal(QObject* parent) : QObject(parent) {}

RunJournal::~RunJournal() {
    finish();
}

void RunJournal::start(const QString& path) {
    // finish first ends any earlier run's writer and file, so the same journal can start again.
    finish();
    path_ = path;
    queued_ = 0;
    finishing_ = false;
    error_.clear();
    // Opened without O_CREAT: the file must already exist, with its header written.
    fd_ = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    if (fd_ < 0) {
        // No writer starts after a failed open; append then drops every block, because fd_ is
        // negative.
        fail(systemError());
        return;
    }
    writer_ = std::thread([this] { writeLoop(); });
}

void RunJournal::append(std::span<const orvi::ChromatogramPoint> points) {
    // Example: with MaxPoints at 28800 and 28790 points queued, a batch of 20 keeps its first 10
    // and drops the rest.
    const qsizetype room = std::max<qsizetype>(0, orvi::sgf::MaxPoints - queued_);
    const auto taken = points.first(std::min<size_t>(points.size(), size_t(room)));
    if (taken.empty())
        return;
    // The offset is the header plus one slot per point already queued, so consecutive blocks land
    // back to back in the slot area.
    Block block{orvi::sgf::HeaderSize + qint64(queued_) * orvi::sgf::SlotSize,
                orvi::chromatogramSlots(taken)};
    queued_ += qsizetype(taken.size());
    {
        const std::lock_guard lock(mutex_);
        // After a failure the points are still counted in queued_ but are not kept.
        if (!error_.isEmpty() || fd_ < 0)
            return;
        pending_.push_back(std::move(block));
    }
    wake_.notify_one();
}

void RunJournal::finish() {
    {
        const std::lock_guard lock(mutex_);
        // finishing_ is set under the lock, so the writer cannot miss it between checking its
        // condition and waiting.
        finishing_ = true;
    }
    wake_.notify_one();
    // The writer drains every pending block before it finds the queue empty and returns, so the
    // join waits until the queue is written.
    if (writer_.joinable())
        writer_.join();
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    // Cleared so that a later start begins with an empty queue.
    pending_.clear();
}

QString RunJournal::error() const {
    const std::lock_guard lock(mutex_);
    return error_;
}

void RunJournal::writeLoop() {
    // The new file's name is only on the disk once its folder is.
    const QByteArray folder = QFile::encodeName(QFileInfo(path_).absolutePath());
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (::fsync(fd_) != 0 || dir < 0 || ::fsync(dir) != 0) {
        fail(systemError());
        if (dir >= 0)
            ::close(dir);
        return;
    }
    ::close(dir);
    for (;;) {
        Block block;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return finishing_ || !pending_.empty(); });
            // The queue is checked rather than finishing_, so blocks still pending are written
            // after finish has been asked for.
            if (pending_.empty())
                return;
            block = std::move(pending_.front());
            pending_.pop_front();
        }
        // A failed write ends the thread; fail has already emptied the queue.
        if (!writeBlock(block))
            return;
    }
}

bool RunJournal::writeBlock(const Block& block) {
    const char* data = block.bytes.constData();
    qint64 offset = block.offset;
    qsizetype left = block.bytes.size();
    while (left > 0) {
        const ssize_t n = ::pwrite(fd_, data, size_t(left), offset);
        // A write interrupted by a signal is retried, and a short write carries on with the rest
        // at the advanced offset.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            fail(n == 0 ? QStringLiteral("Nothing could be written") : systemError());
            return false;
        }
        data += n;
        offset += n;
        left -= n;
    }
    // One fsync per block limits what a power cut can lose to the block being written.
    if (::fsync(fd_) != 0) {
        fail(systemError());
        return false;
    }
    return true;
}

void RunJournal::fail(const QString& reason) {
    const QString error = orvi::chromatogramWriteError(path_, reason);
    {
        const std::lock_guard lock(mutex_);
        error_ = error;
        pending_.clear();
    }
    // fail runs on the writer thread or in start; the queued call delivers the signal on the
    // thread that owns the journal.
    QMetaObject::invokeMethod(
        this, [this, error] { emit writeFailed(error); }, Qt::QueuedConnection);
}
