#pragma once

#include <QDir>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <functional>

// A folder nothing can be written into: a read-only bind mount over a fresh folder (the tests
// run as root, whom file modes do not stop). mounted() is false where mounting is not allowed.
class ReadOnlyFolder {
public:
    ReadOnlyFolder() : ReadOnlyFolder([](const QString&) {}) {}
    // A folder holding what `fill` puts into it (given the folder, ending in '/') before it
    // turns read-only.
    explicit ReadOnlyFolder(const std::function<void(const QString&)>& fill) {
        fill(folder());
        const QString path = dir_.path();
        mounted_ = run({"--bind", path, path}) && run({"-o", "remount,ro,bind", path});
    }
    ~ReadOnlyFolder() {
        if (mounted_)
            QProcess::execute(QStringLiteral("umount"), {dir_.path()});
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool mounted() const { return mounted_; }
    QString path(const QString& name) const { return dir_.filePath(name); }
    QString folder() const { return dir_.path() + QLatin1Char('/'); }

private:
    static bool run(const QStringList& arguments) {
        return QProcess::execute(QStringLiteral("mount"), arguments) == 0;
    }
    QTemporaryDir dir_;
    bool mounted_ = false;
};
