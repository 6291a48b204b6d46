// The scheme-list generator's selection: per side and rank the line with the fewest errors among
// the ranks that named a digit in at least 90% of the verified periods, ties to fewer NULL, the
// earlier built-in scheme, the smaller cycle count; the runner-up goes into the test list.
#include "smart/calculator.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

QString Line(int errors, int nulls, int scheme, const char* sideRank, int cycle) {
    return QStringLiteral("3D错误：%1  NULL：%2|公式：").arg(errors, 2, 10, QLatin1Char('0')).arg(nulls, 2, 10, QLatin1Char('0')) +
           smart::BuiltInConditions().at(scheme) + QLatin1Char('|') + QString::fromUtf8(sideRank) +
           QStringLiteral("|码7|第2026268期，验证100期，周期%1.txt").arg(cycle, 3, 10, QLatin1Char('0'));
}

QStringList Records(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("(missing)")};
    return smart::ParseSchemeListXml(f.readAll()).records;
}

}  // namespace

TEST(SchemeListTool, PicksTheBestLineOfEverySideAndRank) {
    const QString right3 = Line(40, 0, 0, "右3", 10);
    const QString best = Line(30, 0, 2, "左0", 10);
    const QString second = Line(30, 0, 2, "左0", 20);  // same scheme, longer cycle
    const QStringList lines = {
        right3,
        Line(30, 0, 5, "左0", 10),   // later scheme
        second,
        Line(20, 11, 0, "左0", 10),  // fewest errors, but silent in 11% of the periods
        Line(30, 1, 0, "左0", 10),   // one NULL more
        best,
    };
    testsupport::ProgramDir dir;
    dir.write(QStringLiteral("lines.txt"), lines.join(QLatin1Char('\n')).toUtf8() + '\n');
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(SIFMORA_SCHEMELISTS_TOOL),
            {QStringLiteral("select"), dir.file(QStringLiteral("3d.xml")), dir.file(QStringLiteral("T_3d.xml")),
             dir.file(QStringLiteral("lines.txt"))});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
    EXPECT_EQ(Records(dir.file(QStringLiteral("3d.xml"))), (QStringList{best, right3}));
    EXPECT_EQ(Records(dir.file(QStringLiteral("T_3d.xml"))), QStringList{second});

    // Something that is no report line is refused and no list is written.
    dir.write(QStringLiteral("bad.txt"), "3D错误：xx\n");
    p.start(QStringLiteral(SIFMORA_SCHEMELISTS_TOOL),
            {QStringLiteral("select"), dir.file(QStringLiteral("p3.xml")), dir.file(QStringLiteral("T_p3.xml")),
             dir.file(QStringLiteral("bad.txt"))});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_NE(p.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("p3.xml"))));
}

// Under a file-size limit below the list's size, the tool (started with the kernel's default for
// SIGXFSZ) is not ended by the write: it says why in Chinese, fails, and leaves no list and no
// temporary behind.
TEST(SchemeListTool, FileSizeLimitIsSaidAndLeavesNothing) {
    testsupport::ProgramDir dir;
    QStringList lines;
    for (const char* sideRank : {"左0", "左1", "左2", "右0", "右1", "右2"}) lines << Line(30, 0, 2, sideRank, 10);
    dir.write(QStringLiteral("lines.txt"), lines.join(QLatin1Char('\n')).toUtf8() + '\n');
    QProcess p;
    p.setChildProcessModifier([] {
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{300, 300};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    p.start(QStringLiteral(SIFMORA_SCHEMELISTS_TOOL),
            {QStringLiteral("select"), dir.file(QStringLiteral("3d.xml")), dir.file(QStringLiteral("T_3d.xml")),
             dir.file(QStringLiteral("lines.txt"))});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString said = QString::fromLocal8Bit(p.readAllStandardError());
    ASSERT_EQ(p.exitStatus(), QProcess::NormalExit) << said.toStdString();
    EXPECT_EQ(p.exitCode(), 1) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("磁盘空间不足"))) << said.toStdString();
    EXPECT_EQ(testsupport::FilesIn(dir.path()), QStringList{QStringLiteral("lines.txt")});
}

// A batch under a file-size limit below the draw file: what fails is the copy of the draws into
// the tool's own folder, and that write is said (a full disk), not a read; nothing is left in the
// temporary folder.
TEST(SchemeListTool, BatchUnderAFileSizeLimitSaysTheWriteAndLeavesNothing) {
    SKIP_WITHOUT_SHARED("data/HAO.TXT");
    testsupport::ProgramDir dir;
    const QString temporaries = dir.file(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(temporaries));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), temporaries);
    p.setProcessEnvironment(env);
    p.setChildProcessModifier([] {
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    p.start(QStringLiteral(SIFMORA_SCHEMELISTS_TOOL),
            {QStringLiteral("batch"), QStringLiteral("3d"), testsupport::SharedFile(QStringLiteral("data/HAO.TXT")),
             QStringLiteral("左3"), QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("5")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString said = QString::fromLocal8Bit(p.readAllStandardError());
    ASSERT_EQ(p.exitStatus(), QProcess::NormalExit) << said.toStdString();
    EXPECT_EQ(p.exitCode(), 1) << said.toStdString();
    EXPECT_TRUE(said.startsWith(QStringLiteral("开奖数据无法复制到临时文件夹：无法写入 "))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("磁盘空间不足"))) << said.toStdString();
    EXPECT_EQ(QDir(temporaries).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList());
}
