#include "calcfixture.h"
#include "realhistory.h"
#include "httpserver.h"
#include "presses.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/messagebox.h"
#include "smart/windows/schemecalculatorwindow.h"
#include "testsupport.h"
#include "common/textcodec.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace calcfixture;

namespace {
QStringList Items(QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}
}  // namespace

TEST(CalculatorWindow, HiddenRunThroughItsButtons) {
    testsupport::ProgramDir dir;
    dir.write(QStringLiteral("HAO.TXT"), DrawFileBytes(MixedHistory(90)));
    const QString cond = smart::BuiltInConditions()[2];
    const QString lastCond = smart::BuiltInConditions()[5];
    const QString xml = QStringLiteral("<l><r a=\"%1\"/><r a=\"%2\"/></l>")
                            .arg(Record(cond, QStringLiteral("左0"), 8, 4).replace('<', '['),
                                 Record(lastCond, QStringLiteral("右9"), 7, 3).replace('<', '['));
    testsupport::HttpServer server;
    server.serve(QStringLiteral("/3d/3d.xml"), xml.toUtf8());
    ui::MessageRecorder messages;

    smart::SchemeCalculatorWindow w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("计算器"));
    EXPECT_EQ(w.findChild<QComboBox*>("Combo1")->count(), 90);
    EXPECT_EQ(w.findChild<QComboBox*>("Combo2")->currentIndex(), 89);
    w.clearSchemeList();
    w.loadSchemeList(server.url(QStringLiteral("/3d/3d.xml")));
    ASSERT_EQ(w.schemeList().size(), 2);
    EXPECT_EQ(Items(w.findChild<QListWidget*>("List4")), w.schemeList());

    w.setLeaveOut(5);
    testsupport::Press(&w, QStringLiteral("Option1"));
    EXPECT_EQ(w.calculator().lines().size(), 85);
    // 开始算号 starts from the draw file as it is now, not as the window loaded it.
    dir.write(QStringLiteral("HAO.TXT"), DrawFileBytes(MixedHistory(95)));
    testsupport::Press(&w, QStringLiteral("Command17"));
    EXPECT_EQ(w.calculator().lines().size(), 90);
    EXPECT_TRUE(messages.messages.isEmpty());  // hidden: nothing shown
    EXPECT_FALSE(w.summaryList().isEmpty());
    EXPECT_EQ(Items(w.findChild<QListWidget*>("List2")), w.summaryList());
    EXPECT_EQ(Items(w.findChild<QListWidget*>("List3")), w.reportLines());
    // Each record set the cycle count, periods, condition and place before its backtest: the
    // fields show the last record's.
    EXPECT_EQ(w.findChild<QLineEdit*>("Text5")->text(), QStringLiteral("7"));
    EXPECT_EQ(w.findChild<QLineEdit*>("Text2")->text(), QStringLiteral("3"));
    EXPECT_EQ(w.findChild<QComboBox*>("Combo5")->currentText(), lastCond);
    EXPECT_EQ(w.findChild<QLineEdit*>("Text10")->text(), QStringLiteral("右9"));
    EXPECT_EQ(w.calculator().settings().verification.positionText, QStringLiteral("右9"));
    EXPECT_EQ(w.calculator().runState(), smart::RunState::Running);

    // The stop mark set from outside (the verification window's cancel) ends the next run at once.
    testsupport::Press(&w, QStringLiteral("Command11"));
    EXPECT_EQ(w.findChild<QCheckBox*>("Check1")->text(), smart::kRunStop);
    w.calculator().setRunState(smart::RunState::Stopped);

    // Import of report lines through the file chooser hook; the clear button shows the count.
    dir.write(QStringLiteral("lines.txt"), common::EncodeAnsi(w.reportLines().join("\r\n")));
    const QStringList imported = w.reportLines();
    const int before = int(w.reportLines().size());
    QString startFolder;
    {
        ui::FileDialogAnswerScope chooser([&](const ui::FileDialogRequest& r) {
            startFolder = r.folder;
            return QStringList{dir.file(QStringLiteral("lines.txt"))};
        });
        testsupport::Press(&w, QStringLiteral("Command18"));
    }
    EXPECT_EQ(startFolder, QDir::cleanPath(dir.path()));  // where the calculator writes its reports
    EXPECT_EQ(w.reportLines(), imported + imported);
    EXPECT_EQ(w.findChild<QPushButton*>("Command19")->text(), QStringLiteral("清空%1").arg(2 * before));
    EXPECT_EQ(messages.lastText(), QStringLiteral("导入成功！"));
}

// A draw file that cannot be read when 开始算号 or 批量验证 is pressed runs nothing on the draws
// handed in before, and the calculator says why.
TEST(CalculatorWindow, UnreadableDrawFileRunsNothingAndSaysWhy) {
    testsupport::ProgramDir dir;
    dir.write(QStringLiteral("HAO.TXT"), DrawFileBytes(MixedHistory(40)));
    ui::MessageRecorder messages(ui::Answer::Yes);
    smart::SchemeCalculatorWindow w;
    ASSERT_EQ(w.calculator().lines().size(), 40);
    w.calculator().setSchemes({Record(smart::BuiltInConditions()[2], QStringLiteral("左0"), 8, 4)});
    ASSERT_TRUE(QFile::remove(dir.file(QStringLiteral("HAO.TXT"))));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("HAO.TXT")));
    for (const char* button : {"Command17", "Command13"}) {
        testsupport::Press(&w, QString::fromLatin1(button));
        EXPECT_FALSE(w.calculator().lastError().isEmpty()) << button;
        EXPECT_TRUE(w.reportLines().isEmpty()) << button;
        EXPECT_EQ(w.calculator().lines().size(), 40) << button;
    }
}

TEST(CalculatorWindow, ShownBatchCanBeStoppedFromItsStopButton) {
    testsupport::ProgramDir dir;
    dir.write(QStringLiteral("HAO.TXT"), DrawFileBytes(MixedHistory(40)));
    ui::MessageRecorder messages(ui::Answer::Yes);
    smart::SchemeCalculatorWindow w;
    w.show();
    auto setText = [&](const char* name, const QString& text) { w.findChild<QLineEdit*>(name)->setText(text); };
    setText("Text10", QStringLiteral("左0"));
    setText("Text5", QStringLiteral("1"));
    setText("Text9", QStringLiteral("1"));
    setText("Text8", QStringLiteral("0"));  // cycle step 0: the batch repeats until stopped
    setText("Text2", QStringLiteral("0"));
    setText("Text6", QStringLiteral("0"));
    w.findChild<QComboBox*>("Combo5")->setCurrentIndex(65);
    auto& hooks = w.calculator().runHost();
    const auto pumpBefore = hooks.processEvents;
    int pumps = 0;
    bool stopShown = false;
    hooks.processEvents = [&] {
        auto* stop = w.findChild<QPushButton*>("Command11");
        if (stop->isVisible()) {
            stopShown = true;
            stop->click();
        } else if (++pumps > 20) {
            w.calculator().stop();  // keeps the test from looping when the button is missing
        }
        pumpBefore();
    };
    testsupport::Press(&w, QStringLiteral("Command13"));
    hooks.processEvents = pumpBefore;
    EXPECT_TRUE(stopShown);
    EXPECT_EQ(w.calculator().runState(), smart::RunState::Stopped);
    EXPECT_FALSE(w.findChild<QPushButton*>("Command11")->isVisible());
    EXPECT_FALSE(w.findChild<QCheckBox*>("Check1")->isVisible());
}

// 批量验证 selects each scheme in turn from the one selected: the last one stays selected.
TEST(CalculatorWindow, BatchLeavesItsLastSchemeSelected) {
    testsupport::ProgramDir dir;
    dir.write(QStringLiteral("HAO.TXT"), DrawFileBytes(MixedHistory(40)));
    ui::MessageRecorder messages(ui::Answer::Yes);
    smart::SchemeCalculatorWindow w;
    auto setText = [&](const char* name, const QString& text) { w.findChild<QLineEdit*>(name)->setText(text); };
    setText("Text10", QStringLiteral("左0"));
    // Cycles 1 and 2, periods 0 and 1: the batch's last step is cycle 2 over 1 period.
    for (const char* name : {"Text5", "Text8", "Text7", "Text6"}) setText(name, QStringLiteral("1"));
    setText("Text9", QStringLiteral("2"));
    setText("Text2", QStringLiteral("0"));
    auto* schemes = w.findChild<QComboBox*>("Combo5");
    schemes->setCurrentIndex(schemes->count() - 2);
    testsupport::Press(&w, QStringLiteral("Command13"));
    EXPECT_TRUE(w.calculator().lastError().isEmpty()) << w.calculator().lastError().toStdString();
    EXPECT_EQ(schemes->currentIndex(), schemes->count() - 1);
    EXPECT_EQ(schemes->currentText(), smart::BuiltInConditions().last());
    EXPECT_EQ(w.findChild<QLineEdit*>("Text5")->text(), QStringLiteral("2"));
    EXPECT_EQ(w.findChild<QLineEdit*>("Text2")->text(), QStringLiteral("1"));
    EXPECT_EQ(w.findChild<QLineEdit*>("Text10")->text(), QStringLiteral("左0"));  // the batch keeps the place
}

// 开奖 (Label1), double-clicked, reads the draw file again and selects its whole range.
TEST(CalculatorWindow, DoubleClickOnTheDrawsCaptionReloadsTheWholeRange) {
    testsupport::ProgramDir dir;
    dir.write(QStringLiteral("HAO.TXT"), DrawFileBytes(MixedHistory(40)));
    smart::SchemeCalculatorWindow w;
    auto* first = w.findChild<QComboBox*>("Combo1");
    auto* last = w.findChild<QComboBox*>("Combo2");
    first->setCurrentIndex(5);
    last->setCurrentIndex(20);
    dir.write(QStringLiteral("HAO.TXT"), DrawFileBytes(MixedHistory(50)));
    testsupport::DoubleClickOn(testsupport::Find<QLabel>(&w, QStringLiteral("Label1")));
    EXPECT_EQ(w.calculator().lines().size(), 50);
    EXPECT_EQ(first->count(), 50);
    EXPECT_EQ(first->currentIndex(), 0);
    EXPECT_EQ(last->currentIndex(), 49);
}

// A condition's MsgBox is the program's message box (answered here by the recorder).
TEST(CalculatorWindow, ConditionMsgBoxGoesThroughTheMessageLayer) {
    testsupport::ProgramDir dir;
    dir.write(QStringLiteral("HAO.TXT"), DrawFileBytes(MixedHistory(40)));
    ui::MessageRecorder messages(ui::Answer::No);
    smart::SchemeCalculatorWindow w;
    messages.messages.clear();
    smart::CalculatorSettings settings = w.calculator().settings();
    settings.mode.condition = QStringLiteral("MsgBox(\"继续?\", 4, \"条件\") = 7");
    w.calculator().setSettings(settings);
    EXPECT_EQ(w.calculator().evaluateCondition(), 1);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].text, QStringLiteral("继续?"));
    EXPECT_EQ(messages.messages[0].title, QStringLiteral("条件"));
    EXPECT_EQ(messages.messages[0].buttons, ui::Buttons::YesNo);
}

namespace {

// The first count records of the shipped 福彩3D scheme list, as the home server serves them.
QByteArray ShippedRecords(int count) {
    QFile file(QStringLiteral(SIFMORA_SOURCE_DIR "/home/3d/3d.xml"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    QStringList records;
    for (const QString& line : lines)
        if (line.trimmed().startsWith(QStringLiteral("<gs ")) && records.size() < count) records << line;
    return (QStringLiteral("<fangan>\n") + records.join(QLatin1Char('\n')) + QStringLiteral("\n</fangan>\n")).toUtf8();
}

struct CalculatorFields {
    QString cycleCount, periods, condition, position, cycleLength, digit;  // Text5 Text2 Combo5 Text10 Text1 Combo4
    int conditionItem = -1, rangeFirst = -1, rangeLast = -1;             // Combo5's item, Combo1 and Combo2
};

CalculatorFields FieldsOf(QWidget& w) {
    auto text = [&](const char* name) { return w.findChild<QLineEdit*>(name)->text(); };
    auto* condition = w.findChild<QComboBox*>("Combo5");
    return {text("Text5"), text("Text2"), condition->currentText(), text("Text10"), text("Text1"),
            w.findChild<QComboBox*>("Combo4")->currentText(), condition->currentIndex(),
            w.findChild<QComboBox*>("Combo1")->currentIndex(), w.findChild<QComboBox*>("Combo2")->currentIndex()};
}

void ExpectFields(QWidget& w, const CalculatorFields& want) {
    const CalculatorFields got = FieldsOf(w);
    EXPECT_EQ(got.cycleCount, want.cycleCount) << "Text5";
    EXPECT_EQ(got.periods, want.periods) << "Text2";
    EXPECT_EQ(got.condition, want.condition) << "Combo5";
    EXPECT_EQ(got.conditionItem, want.conditionItem) << "Combo5's item";
    EXPECT_EQ(got.position, want.position) << "Text10";
    EXPECT_EQ(got.cycleLength, want.cycleLength) << "Text1";
    EXPECT_EQ(got.digit, want.digit) << "Combo4";
    EXPECT_EQ(got.rangeFirst, want.rangeFirst) << "Combo1";
    EXPECT_EQ(got.rangeLast, want.rangeLast) << "Combo2";
}

// The player's own values in the fields a run moves, so that a field the run leaves shows them.
void SetPlayersValues(QWidget& w) {
    w.findChild<QLineEdit*>("Text1")->setText(QStringLiteral("7"));
    w.findChild<QComboBox*>("Combo4")->setCurrentIndex(4);
    w.findChild<QComboBox*>("Combo5")->setCurrentIndex(0);
}

}  // namespace

// After 开始算号 every field shows where the run left it: the last record's cycle count, periods,
// condition (its item selected) and place, the last ranking's digit 9 and cycle length, and no
// range selected after the last reload. A 批量验证 pressed next starts from the scheme shown and
// leaves its last step's fields, the whole range selected by its closing save.
TEST(CalculatorWindow, FieldsAfterARunAndABatchAreWhereTheyEnded) {
    smartwin::RealDrawsFixture real;
    ASSERT_TRUE(real.ok);
    testsupport::HttpServer server;
    // 方案03 左0, 方案60 左1, then 方案64 左2 (100 periods, cycle count 20) last.
    server.serve(QStringLiteral("/3d/3d.xml"), ShippedRecords(3));
    ui::MessageRecorder messages(ui::Answer::Yes);
    smart::SchemeCalculatorWindow w;
    const int draws = w.findChild<QComboBox*>("Combo1")->count();
    ASSERT_GT(draws, 600);
    w.loadSchemeList(server.url(QStringLiteral("/3d/3d.xml")));
    ASSERT_EQ(w.schemeList().size(), 3);
    const QStringList& builtIn = smart::BuiltInConditions();
    ASSERT_TRUE(w.schemeList().last().contains(builtIn[63]));

    SetPlayersValues(w);
    testsupport::Press(&w, QStringLiteral("Command17"));
    ASSERT_TRUE(w.calculator().lastError().isEmpty()) << w.calculator().lastError().toStdString();
    ExpectFields(w, {QStringLiteral("20"), QStringLiteral("100"), builtIn[63], QStringLiteral("左2"), QStringLiteral("20"),
                     QStringLiteral("9"), 63, -1, -1});
    EXPECT_EQ(w.findChild<QComboBox*>("Combo1")->count(), draws);
    EXPECT_EQ(w.findChild<QLineEdit*>("Text11")->text(), QStringLiteral("0"));
    EXPECT_EQ(w.findChild<QComboBox*>("Combo3")->currentText(), QStringLiteral("胆码"));
    EXPECT_TRUE(w.findChild<QPlainTextEdit*>("Text3")->toPlainText().isEmpty());  // the 百位 mode's only
    EXPECT_EQ(w.findChild<QTreeWidget*>("ListView1")->topLevelItemCount(), 0);     // each evaluation empties it
    EXPECT_EQ(Items(w.findChild<QListWidget*>("List1")), w.calculator().digitRanking());
    EXPECT_FALSE(w.calculator().digitRanking().isEmpty());
    EXPECT_EQ(Items(w.findChild<QListWidget*>("List3")), w.reportLines());
    EXPECT_EQ(Items(w.findChild<QListWidget*>("List2")), w.summaryList());
    EXPECT_FALSE(w.summaryList().isEmpty());
    EXPECT_EQ(w.findChild<QCheckBox*>("Check1")->text(), smart::kRunRunning);

    // Cycle counts 2 to 3, periods 1 to 2: four steps, each over the schemes from 方案64 on.
    auto setText = [&](const char* name, const char* text) { w.findChild<QLineEdit*>(name)->setText(QString::fromLatin1(text)); };
    for (auto [name, text] : {std::pair{"Text5", "2"}, {"Text9", "3"}, {"Text8", "1"}, {"Text2", "1"}, {"Text6", "2"}, {"Text7", "1"}})
        setText(name, text);
    w.findChild<QLineEdit*>("Text1")->setText(QStringLiteral("7"));
    w.findChild<QComboBox*>("Combo4")->setCurrentIndex(4);
    testsupport::Press(&w, QStringLiteral("Command13"));
    ASSERT_TRUE(w.calculator().lastError().isEmpty()) << w.calculator().lastError().toStdString();
    const QStringList reports = QDir(real.dir.path()).entryList({QStringLiteral("第*期，验证*.txt")}, QDir::Files, QDir::Name);
    ASSERT_EQ(reports.size(), 4);
    for (const QString& name : reports) {
        const QString text = common::DecodeAnsi(real.dir.read(name));
        EXPECT_EQ(text.count(QStringLiteral("条件：")), 3) << name.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("条件：") + builtIn[63])) << name.toStdString();
    }
    ExpectFields(w, {QStringLiteral("3"), QStringLiteral("2"), builtIn[65], QStringLiteral("左2"), QStringLiteral("3"),
                     QStringLiteral("9"), 65, 0, draws - 1});
    EXPECT_EQ(Items(w.findChild<QListWidget*>("List3")), w.reportLines());
    EXPECT_TRUE(Items(w.findChild<QListWidget*>("List2")).isEmpty());  // each step empties it
    EXPECT_EQ(w.findChild<QCheckBox*>("Check1")->text(), smart::kRunRunning);
    EXPECT_EQ(messages.lastText(), QStringLiteral("保存成功！"));
}

// A last record whose condition is no built-in item selects none (the player's item would
// otherwise start the next batch); the text shows the condition.
TEST(CalculatorWindow, RunEndingOnAConditionOfNoItemSelectsNone) {
    smartwin::RealDrawsFixture real;
    ASSERT_TRUE(real.ok);
    ui::MessageRecorder messages(ui::Answer::Yes);
    smart::SchemeCalculatorWindow w;
    const QString own = Condition(QStringLiteral("a(1) = a(2) then '方案99"));
    w.calculator().setSchemes({Record(own, QStringLiteral("右9"), 3, 1)});
    w.findChild<QComboBox*>("Combo5")->setCurrentIndex(5);
    testsupport::Press(&w, QStringLiteral("Command17"));
    ASSERT_TRUE(w.calculator().lastError().isEmpty()) << w.calculator().lastError().toStdString();
    auto* condition = w.findChild<QComboBox*>("Combo5");
    EXPECT_EQ(condition->currentText(), own);
    EXPECT_EQ(condition->currentIndex(), -1);
}
