#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Readers of our output written by others, from Debian's packages: poppler-utils for PDF,
// libwmf-bin for Windows metafiles, python3-xlrd for spreadsheets.
struct ToolOutput {
    bool ok = false; // ran and exited 0
    QByteArray out;
    QByteArray err;
};

inline ToolOutput runTool(const QString& program, const QStringList& arguments,
                          const QByteArray& input = {}) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted())
        return {false, {}, "could not start " + program.toUtf8()};
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

// The text of a PDF in reading order, pages separated by form feeds.
inline QString pdfText(const QString& path) {
    return QString::fromUtf8(runTool("pdftotext", {"-layout", path, "-"}).out);
}

// The text of each page of a PDF.
inline QStringList pdfPages(const QString& path) {
    QStringList pages = pdfText(path).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Debian's python, which has python3-xlrd, whatever python3 comes first on the path.
inline QString debianPython() {
    return QStringLiteral("/usr/bin/python3");
}
