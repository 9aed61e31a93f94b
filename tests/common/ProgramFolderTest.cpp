#include "ProgramFolder.h"

#include "TempFolder.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace orvi;

// The per-user folder follows the XDG rule: an unset, empty or relative data home means
// ~/.local/share.
TEST(ProgramFolder, userFolderIsBelowTheDataHome) {
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    const QString fallback = QDir::homePath() + "/.local/share/orvi";
    const struct {
        const char* dataHome;
        QString expected;
    } cases[] = {{"/srv/lab/data", "/srv/lab/data/orvi"},
                 {"/srv/lab/data/", "/srv/lab/data/orvi"},
                 {"", fallback},
                 {"relative/data", fallback}};
    for (const auto& c : cases) {
        qputenv("XDG_DATA_HOME", c.dataHome);
        EXPECT_EQ(ProgramFolder::userFolder(), c.expected) << c.dataHome;
    }
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(ProgramFolder::userFolder(), fallback);
    if (!saved.isNull())
        qputenv("XDG_DATA_HOME", saved);
}

// Only the first start copies the examples; a later one puts back a fixed subfolder that has
// gone and leaves every file as the user left it.
TEST(ProgramFolder, laterStartsKeepTheUsersFiles) {
    TempFolder temp;
    QDir().mkpath(temp.path("examples/Sequences"));
    temp.put("examples/Sequences/Example.asq", "example");
    temp.put("examples/chrom.ini", "[Settings]\r\n");
    const QString folder = temp.path("data/orvi");

    ASSERT_TRUE(ProgramFolder::prepareUserFolder(folder, temp.path("examples")));
    EXPECT_EQ(TempFolder::take(folder + "/Sequences/Example.asq"), "example");
    for (const QString& sub : ProgramFolder::fixedSubfolders())
        EXPECT_TRUE(QFileInfo(folder + '/' + sub).isDir()) << sub.toStdString();

    ASSERT_TRUE(QFile::remove(folder + "/Sequences/Example.asq"));
    temp.put("data/orvi/chrom.ini", "mine");
    ASSERT_TRUE(QDir(folder + "/Projects").removeRecursively());
    ASSERT_TRUE(ProgramFolder::prepareUserFolder(folder, temp.path("examples")));
    EXPECT_FALSE(QFileInfo::exists(folder + "/Sequences/Example.asq"));
    EXPECT_EQ(TempFolder::take(folder + "/chrom.ini"), "mine");
    EXPECT_TRUE(QFileInfo(folder + "/Projects").isDir());
}

// Installed means run from the configured bin folder, whatever the path's spelling; a build
// that names no bin folder is never installed.
TEST(ProgramFolder, installedIsTheConfiguredBinFolderOnly) {
    TempFolder temp;
    QDir().mkpath(temp.path("prefix/bin"));
    QDir().mkpath(temp.path("lab"));
    const QString bin = temp.path("prefix/bin");
    EXPECT_TRUE(ProgramFolder::isInstalled(bin, bin));
    EXPECT_TRUE(ProgramFolder::isInstalled(temp.path("prefix/bin/../bin"), bin));
    ASSERT_TRUE(QFile::link(bin, temp.path("linked")));
    EXPECT_TRUE(ProgramFolder::isInstalled(temp.path("linked"), bin));
    EXPECT_FALSE(ProgramFolder::isInstalled(temp.path("lab"), bin));
    EXPECT_FALSE(ProgramFolder::isInstalled(bin, QString()));
    EXPECT_FALSE(ProgramFolder::isInstalled(bin, temp.path("prefix/missing")));
}
