#pragma once

#include "ChromatogramFile.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <span>
#include <thread>

// Writes a run's points into its chromatogram file while the run goes on, so that a crash or a
// power cut loses at most the points since the last write. The points go right after the
// header, slot after slot, with no end mark: a reader takes them up to the end of the file. The
// writes and their flushes to the disk happen on a thread of their own, so a slow or stuck disk
// never holds up the live chart. The end of the run still writes the whole slot area as before.
class RunJournal : public QObject {
    Q_OBJECT
public:
    explicit RunJournal(QObject* parent = nullptr);
    ~RunJournal() override;

    // The file of a run whose header has just been written: it and its folder are flushed to
    // the disk first, so that the file is still there after a power cut.
    void start(const QString& path);
    // Queues the points recorded since the last call, in recording order. Points beyond the
    // file's 28800 slots are not written.
    void append(std::span<const orvi::ChromatogramPoint> points);
    // Number of points handed to append() since start().
    qsizetype pointsQueued() const { return queued_; }
    // Waits until everything queued is written, then closes the file. Nothing after this.
    void finish();
    // The first write that failed during the run, naming the file; empty while all went well.
    QString error() const;

signals:
    // Once per run, at the first write that fails, delivered on the thread that owns the
    // journal. Later points are kept in memory only.
    void writeFailed(const QString& error);

private:
    struct Block {
        qint64 offset;
        QByteArray bytes;
    };
    void writeLoop();
    bool writeBlock(const Block& block);
    void fail(const QString& reason);

    QString path_;
    int fd_ = -1;
    qsizetype queued_ = 0;
    std::thread writer_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Block> pending_;
    bool finishing_ = false;
    QString error_;
};
