#pragma once

#include <QFile>
#include <QProcess>
#include <QString>

// A tmpfs of the given size ("12k", "1m") mounted over a folder for the life of the object, to
// run out of disk space on purpose. mounted() is false where mounting is not allowed (the
// tests run as root); error() then says why.
class SmallTmpfs {
public:
    SmallTmpfs(const QString& folder, const QString& size) : folder_(folder) {
        QProcess mounting;
        mounting.start(QStringLiteral("mount"),
                       {"-t", "tmpfs", "-o", "size=" + size, "tmpfs", folder});
        mounted_ = mounting.waitForFinished() && mounting.exitCode() == 0;
        error_ = mounting.readAllStandardError().toStdString();
    }
    ~SmallTmpfs() {
        if (mounted_)
            QProcess::execute(QStringLiteral("umount"), {"-l", folder_});
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& error() const { return error_; }

    // Gives what space is left to a filler file; less than a page stays free.
    void fill() const {
        QFile filler(folder_ + QStringLiteral("/filler"));
        if (!filler.open(QIODevice::WriteOnly))
            return;
        const QByteArray page(4096, 'x');
        while (filler.write(page) == page.size() && filler.flush()) {
        }
    }

private:
    QString folder_;
    bool mounted_ = false;
    std::string error_;
};
