#include "widgets/keyboard/barcode_keyboard_listener.h"

#include "util/qstring_print.h"
#include "widgets/mouse/input_with_keyboard_control.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

// One key of a scan: its key, the text it types and the time since the key before it.
struct Stroke
{
    int key;
    QString text;
    qint64 gapMs = 20;
};

Stroke ch(char c, qint64 gapMs = 20)
{
    return {Qt::Key(QChar(c).toUpper().unicode()), QString(QChar(c)), gapMs};
}
Stroke enter(qint64 gapMs = 20)
{
    return {Qt::Key_Return, QStringLiteral("\r"), gapMs};
}
Stroke other(Qt::Key key, qint64 gapMs = 20)
{
    return {key, QString(), gapMs};
}

struct ScanCase
{
    const char *name;
    QList<Stroke> strokes;
    QStringList scanned;
};
void PrintTo(const ScanCase &c, std::ostream *os)
{
    *os << c.name;
}

} // namespace

class BarcodeListenerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BarcodeKeyboardListener::clockUs = [this] { return nowUs; };
        window = std::make_unique<QWidget>();
        auto *column = new QVBoxLayout(window.get());
        other = new QLineEdit;
        other->setObjectName(QStringLiteral("other"));
        column->addWidget(other);
        listener =
            new BarcodeKeyboardListener({.child = new QLabel(QStringLiteral("商品列表")),
                                         .onBarcodeScanned = [this](const QString &code) { scanned.append(code); },
                                         .controller = &controller});
        column->addWidget(listener);
        window->resize(300, 120);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override
    {
        window.reset();
        BarcodeKeyboardListener::clockUs = {};
    }

    // The key goes down and up on the focused widget; its code is handled before the clock moves.
    void type(const Stroke &s, QWidget *target = nullptr)
    {
        nowUs += s.gapMs * 1000;
        QWidget *to = target ? target : QApplication::focusWidget();
        ASSERT_NE(to, nullptr);
        QTest::sendKeyEvent(QTest::Press, to, Qt::Key(s.key), s.text, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, to, Qt::Key(s.key), s.text, Qt::NoModifier);
        QCoreApplication::sendPostedEvents(listener, QEvent::MetaCall);
    }

    std::unique_ptr<QWidget> window;
    QLineEdit *other = nullptr;
    BarcodeKeyboardListener *listener = nullptr;
    ListenController controller;
    QStringList scanned;
    qint64 nowUs = 5'000'000;
};

class BarcodeScans : public BarcodeListenerTest, public ::testing::WithParamInterface<ScanCase>
{
};

TEST_P(BarcodeScans, GapsAndKeysDecideTheCode)
{
    const ScanCase &c = GetParam();
    EXPECT_TRUE(listener->field()->hasFocus()) << "the hidden field takes the focus when shown";
    for (const Stroke &s : c.strokes)
        type(s);
    EXPECT_EQ(scanned, c.scanned);
    EXPECT_TRUE(listener->scannedCharCodes().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BarcodeScans,
    ::testing::Values(
        ScanCase{"DigitsTwentyMsApart", {ch('6', 0), ch('9'), ch('0'), enter()}, {QStringLiteral("690")}},
        ScanCase{
            "PauseBeforeLastDigitKeepsItAlone", {ch('6', 0), ch('9'), ch('0', 150), enter()}, {QStringLiteral("0")}},
        ScanCase{"ExactlyHundredMsKeepsTheBuffer", {ch('6', 0), ch('9', 100), enter(100)}, {QStringLiteral("69")}},
        ScanCase{"HundredAndOneMsBeforeEnterGivesEmpty", {ch('6', 0), ch('9'), enter(101)}, {QString()}},
        ScanCase{
            "KeypadEnterEndsACode", {ch('4', 0), Stroke{Qt::Key_Enter, QStringLiteral("\r")}}, {QStringLiteral("4")}},
        ScanCase{"KeysAboveTheByteNeverReachTheBuffer",
                 {ch('1', 0), other(Qt::Key_Shift), other(Qt::Key_Left), other(Qt::Key_F1), ch('2'), enter()},
                 {QStringLiteral("12")}},
        ScanCase{"LettersKeepTheirCase", {ch('a', 0), ch('B'), ch('-'), enter()}, {QStringLiteral("aB-")}},
        ScanCase{"EnterAloneGivesAnEmptyText", {enter(0)}, {QString()}},
        ScanCase{"TwoCodesInARow",
                 {ch('1', 0), ch('2'), enter(), ch('3'), enter()},
                 {QStringLiteral("12"), QStringLiteral("3")}}),
    [](const auto &info) { return std::string(info.param.name); });

// Whatever holds the focus, the listener sees the keys and the focused field still gets them.
TEST_F(BarcodeListenerTest, ListensWithoutTakingKeysFromTheFocusedField)
{
    other->setFocus();
    for (const Stroke &s : {ch('7', 0), ch('8'), enter()})
        type(s);
    EXPECT_EQ(other->text(), QStringLiteral("78"));
    EXPECT_EQ(scanned, QStringList{QStringLiteral("78")});

    // A key the focused widget leaves goes on to its parents; it still counts once.
    auto *button = new QPushButton(QStringLiteral("确定"), window.get());
    button->show();
    button->setFocus();
    for (const Stroke &s : {ch('5'), ch('6'), enter()})
        type(s, button);
    EXPECT_EQ(scanned.last(), QStringLiteral("56"));
}

// A held key repeats presses and releases; only the real release counts.
TEST_F(BarcodeListenerTest, HeldEnterCountsOnlyWhenReleased)
{
    QWidget *to = QApplication::focusWidget();
    ASSERT_NE(to, nullptr);
    QTest::sendKeyEvent(QTest::Press, to, Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier);
    QKeyEvent repeatUp(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
    QKeyEvent repeatDown(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
    QApplication::sendEvent(to, &repeatUp);
    QApplication::sendEvent(to, &repeatDown);
    QCoreApplication::sendPostedEvents(listener, QEvent::MetaCall);
    EXPECT_TRUE(scanned.isEmpty());
    QTest::sendKeyEvent(QTest::Release, to, Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier);
    QCoreApplication::sendPostedEvents(listener, QEvent::MetaCall);
    EXPECT_EQ(scanned, QStringList{QString()});
}

TEST_F(BarcodeListenerTest, StopAndOpen)
{
    ASSERT_TRUE(controller.stop && controller.open);
    QWidget *field = listener->field();
    // Keys released before the stop are still handled after it.
    for (const Stroke &s : {ch('6', 0), ch('9'), enter()}) {
        QTest::sendKeyEvent(QTest::Press, field, Qt::Key(s.key), s.text, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, field, Qt::Key(s.key), s.text, Qt::NoModifier);
    }
    controller.stop();
    EXPECT_FALSE(field->hasFocus());
    EXPECT_FALSE(listener->listening());
    QCoreApplication::sendPostedEvents(listener, QEvent::MetaCall);
    EXPECT_EQ(scanned, QStringList{QStringLiteral("69")});

    scanned.clear();
    for (const Stroke &s : {ch('1'), enter()})
        type(s, other);
    EXPECT_TRUE(scanned.isEmpty()) << "stopped, the listener hears nothing";
    EXPECT_TRUE(listener->scannedCharCodes().isEmpty());

    controller.open();
    EXPECT_TRUE(field->hasFocus());
    // A second open registers nothing twice.
    controller.open();
    for (const Stroke &s : {ch('2'), ch('3'), enter()})
        type(s);
    EXPECT_EQ(scanned, QStringList{QStringLiteral("23")});
}

// Gone, the listener neither hears keys nor handles what was queued; the handle does nothing.
TEST_F(BarcodeListenerTest, DisposedListenerHearsNothing)
{
    QTest::sendKeyEvent(QTest::Release, other, Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier);
    delete listener;
    listener = nullptr;
    QCoreApplication::processEvents();
    QTest::keyClick(other, Qt::Key_5);
    QTest::keyClick(other, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(scanned.isEmpty());
    controller.open();
    controller.stop();
}
