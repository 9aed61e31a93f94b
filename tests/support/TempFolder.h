/*
 * Gives each test a fresh temporary folder, removed with the object, and writes or reads whole
 * files in it by name.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A fresh folder per test with small helpers to put and take whole files.
class TempFolder {
public:
    QString path(const QString& name) const { return dir_.filePath(name); }
    // Ends in a slash so a file name can be appended directly.
    QString folder() const { return dir_.path() + QLatin1Char('/'); }

    QString put(const QString& name, const QByteArray& bytes) const {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
        f.write(bytes);
        return path(name);
    }
    static QByteArray take(const QString& file) {
        QFile f(file);
        // A missing or unreadable file gives an empty array, the same as an empty file.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.readAll();
    }

private:
    QTemporaryDir dir_;
};
