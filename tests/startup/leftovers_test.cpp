// The start's sweep: the temporaries of the program's own killed writes go, in the folders it
// writes and for the names it writes there; a user's files stay, however they are named and
// however old (a copy that kept its time, an unpacked archive).
#include "startup/leftovers.h"

#include "common/settings.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Writes a file aged 15 minutes, as a copy that kept its old time would be.
void WriteOld(const QString& path, const QByteArray& bytes = "x") {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
    f.close();
    const timespec old{::time(nullptr) - 15 * 60, 0};
    const timespec times[2] = {old, old};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

}  // namespace

TEST(StartSweep, RemovesOnlyTheProgramsOwnTemporaries) {
    testsupport::ProgramDir dir;
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString gone = QString::number(testsupport::GonePid());
    dir.write("HAO.TXT", "draws");
    // A user's folder linked in as 公式, and a note of theirs linked into the program folder.
    ASSERT_TRUE(QDir(elsewhere.path()).mkpath("ext"));
    WriteOld(elsewhere.filePath("ext/notes.txt"));
    ASSERT_TRUE(QFile::link(elsewhere.filePath("ext/notes.txt"), dir.file("notes.txt")));
    ASSERT_TRUE(QFile::link(elsewhere.filePath("ext"), dir.file("公式")));
    // The 排列三 draw file kept elsewhere through a link.
    WriteOld(elsewhere.filePath("ext/p3.dat"));
    ASSERT_TRUE(QFile::link(elsewhere.filePath("ext/p3.dat"), dir.file("HAOP3.TXT")));
    const struct {
        QString path;  // in the program folder, or "@" + a path elsewhere
        bool removed;
    } cases[] = {
        // The program's own, of a writer that is gone.
        {"HAO.TXT.tmp" + gone + "-123456", true},
        {"Web.htm.tmp" + gone + "-000001", true},
        {".update-old-program.tmp" + gone + "-000002", true},
        {"updatelog.txt.tmp123456", true},  // older builds' names for the files they wrote so
        {"HAO.TXT.tmp123456", true},
        {"HAO/导出.txt.tmp" + gone + "-000003", true},
        {"HAO/大底采集20231201.h.tmp654321", true},
        {"home/3d/HAO.txt.tmp" + gone + "-000004", true},
        {"@ext/p3.dat.tmp" + gone + "-000005", true},  // beside the linked draw file
        // Not the program's: their names, folders or links are not ones it writes.
        {"budget.tmp202312", false},
        {".x.tmp123456", false},
        {"Web.htm.tmp123456", false},  // older builds never wrote this one so
        {"mydocs/report.tmp123456", false},
        {"mydocs/report.txt.tmp" + gone + "-123456", false},
        {"HAO/notes.doc.tmp" + gone + "-123456", false},
        {"HAO/deep/a.txt.tmp" + gone + "-123456", false},
        {"@ext/notes.txt.tmp" + gone + "-123456", false},  // beside a linked file that is no draw file
        {"@ext/A.txt.tmp" + gone + "-123456", false},      // in a user's folder linked in as 公式
        {"@ext/p3.dat.tmp123456", false},
    };
    auto where = [&](const QString& path) {
        return path.startsWith('@') ? elsewhere.filePath(path.mid(1)) : dir.file(path);
    };
    for (const auto& c : cases) WriteOld(where(c.path));
    EXPECT_EQ(startup::RemoveStaleTemporaries(dir.path()), 9);
    for (const auto& c : cases) EXPECT_EQ(QFileInfo::exists(where(c.path)), !c.removed) << c.path.toStdString();
    EXPECT_EQ(dir.read("HAO.TXT"), QByteArray("draws"));
    EXPECT_TRUE(QFileInfo(dir.file("公式")).isSymLink());
}

// A copy killed between making the file naming its endpoint and renaming it into place leaves that
// file under its temporary name: the start removes it once its maker is gone, and keeps a live
// copy's, a fresh one's and names that are not the program's.
TEST(StartSweep, RemovesTheLockNamingTemporariesOfKilledCopies) {
    testsupport::ProgramDir dir;
    const QString gone = QString::number(testsupport::GonePid());
    const QString live = QString::number(::getpid());
    const struct {
        QString name;
        bool removed;
    } cases[] = {
        {".Sifmora.lock.tmp" + gone + "-123456", true},
        {".update.lock.tmp" + gone + "-123456", true},  // the updater's own copy
        {".Sifmora.lock.tmp" + live + "-654321", false},  // a copy that runs
        {".Other.lock.tmp" + gone + "-123456", false},
        {".Sifmora.lock.backup", false},
        // Older builds' temporaries, without a pid: taken by what they hold.
        {".Sifmora.lock.1ab2cd3", true},
        {".update.lock.Xy12Zq", true},
        {".Sifmora.lock.notes1", false},  // holds something else
    };
    for (const auto& c : cases) WriteOld(dir.file(c.name));
    const QByteArray naming = "/run/user/0/Sifmora/Sifmora-0123456789ab\n2049:131\n";
    for (const char* name : {".Sifmora.lock.1ab2cd3", ".update.lock.Xy12Zq"}) WriteOld(dir.file(name), naming);
    const QString fresh = dir.file(".Sifmora.lock.tmp" + gone + "-111111");  // maybe under way
    {
        QFile f(fresh);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString freshOld = dir.file(".Sifmora.lock.fresh12");  // an older build's, maybe under way
    {
        QFile f(freshOld);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(naming);
    }
    EXPECT_EQ(startup::RemoveStaleTemporaries(dir.path()), 4);
    for (const auto& c : cases) EXPECT_EQ(QFileInfo::exists(dir.file(c.name)), !c.removed) << c.name.toStdString();
    EXPECT_TRUE(QFileInfo::exists(fresh));
    EXPECT_TRUE(QFileInfo::exists(freshOld));
}

// A settings save killed before its rename leaves its copy, sometimes with the lock and file Qt
// kept beside that copy: the start removes them when their writer is gone, beside the settings
// file or beside the file its link leads to; a live save's, a fresh one's and the user's own
// files there stay.
TEST(StartSweep, RemovesTheCopiesOfKilledSettingsSaves) {
    testsupport::ProgramDir dir;
    QTemporaryDir dotfiles;
    ASSERT_TRUE(dotfiles.isValid());
    const QString ini = common::SettingsFilePath();
    const QString folder = QFileInfo(ini).absolutePath();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString gone = QString::number(testsupport::GonePid());
    const QString live = QString::number(::getpid());
    const QString settingsBefore = [&] {
        QFile f(ini);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }();
    for (bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "settings kept elsewhere through a link" : "the settings file itself");
        const QString home = linked ? dotfiles.path() : folder;
        const QString name = linked ? QStringLiteral("lotvane.ini") : QStringLiteral("Lotvane.ini");
        if (linked) {
            WriteOld(dotfiles.filePath(name));
            QFile::remove(ini);
            ASSERT_TRUE(QFile::link(dotfiles.filePath(name), ini));
        }
        const struct {
            QString name;
            bool removed;
        } cases[] = {
            {name + ".tmp" + gone + "-123456", true},
            {name + ".tmp" + gone + "-123456.lock", true},    // Qt's lock on the copy
            {name + ".tmp" + gone + "-123456.Ab3xYz", true},  // Qt's own file for the copy
            {name + ".tmp" + live + "-654321", false},        // a live save's
            {name + ".tmp" + live + "-654321.lock", false},
            {name + ".backup", false},
            {name + ".tmp123456", false},
            {name + ".tmp" + gone + "-123456.old", false},
            {"other.ini.tmp" + gone + "-123456", false},
        };
        for (const auto& c : cases) WriteOld(QDir(home).filePath(c.name));
        const QString fresh = QDir(home).filePath(name + ".tmp" + gone + "-111111");  // maybe under way
        {
            QFile f(fresh);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        EXPECT_EQ(startup::RemoveStaleTemporaries(dir.path()), 3);
        for (const auto& c : cases)
            EXPECT_EQ(QFileInfo::exists(QDir(home).filePath(c.name)), !c.removed) << c.name.toStdString();
        EXPECT_TRUE(QFileInfo::exists(fresh));
        for (const auto& c : cases) QFile::remove(QDir(home).filePath(c.name));
        QFile::remove(fresh);
        if (linked) {
            EXPECT_TRUE(QFileInfo(ini).isSymLink());
            QFile::remove(ini);
        }
    }
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(settingsBefore.toUtf8());
}
