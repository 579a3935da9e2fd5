#include "widgets/dialog/select_dialogs.h"

#include "model/firm.h"
#include "util/env.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/editor/text_editor.h"
#include "widgets/route/routes.h"
#include "widgets/ui_root_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

BillConfigData billType(qint64 id, const QString &name, const QString &className)
{
    BillConfigData c;
    c.typeId = id;
    c.typeName = name;
    c.className = className;
    return c;
}

// ---- bill type chips

class SelectBillTypes : public UiRootFixture
{
protected:
    void SetUp() override
    {
        UiRootFixture::SetUp();
        m_saved = Firm::billConfigList;
        Firm::billConfigList = {{0, billType(0, QStringLiteral("期初"), QStringLiteral("其他"))},
                                {1, billType(1, QStringLiteral("采购单"), QStringLiteral("采购"))},
                                {2, billType(2, QStringLiteral("采购退货单"), QStringLiteral("采购"))},
                                {4, billType(4, QStringLiteral("销售单"), QStringLiteral("销售"))},
                                {5, billType(5, QStringLiteral("销售退货单"), QStringLiteral("销售"))}};
    }
    void TearDown() override
    {
        UiRootFixture::TearDown();
        Firm::billConfigList = m_saved;
    }

    ExButton *chip(qint64 typeId) const { return find<ExButton>(QStringLiteral("billTypeChip%1").arg(typeId)); }
    void tapChip(qint64 typeId) const
    {
        ExButton *c = chip(typeId);
        ASSERT_NE(c, nullptr) << typeId;
        QTest::mouseClick(c, Qt::LeftButton);
        QApplication::processEvents();
    }
    void press(bool save) const
    {
        auto *buttons = find<SaveAndCancel>("billTypeButtons");
        ASSERT_NE(buttons, nullptr);
        QTest::mouseClick(save ? buttons->saveButton() : buttons->cancelButton(), Qt::LeftButton);
    }

private:
    QMap<qint64, BillConfigData> m_saved;
};

TEST_F(SelectBillTypes, KeptTypesComeFirstThenTheTappedOnesInTapOrder)
{
    const QList<qint64> callers{5, 2, 4};
    auto task = showSelectBillTypeDialog(callers);
    QApplication::processEvents();
    shot("select_bill_type");
    EXPECT_EQ(chip(0), nullptr);
    ASSERT_TRUE(chip(1) && chip(2) && chip(4) && chip(5));
    EXPECT_EQ(chip(1)->text(), QStringLiteral("采购单"));
    EXPECT_EQ(chip(1)->width(), 90);
    tapChip(2);
    tapChip(1);
    tapChip(2);
    EXPECT_TRUE(chip(2)->property("chosen").toBool());
    EXPECT_TRUE(chip(1)->property("chosen").toBool());
    tapChip(4);
    EXPECT_FALSE(chip(4)->property("chosen").toBool());
    press(true);
    const auto answer = finish(task);
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, (QList<qint64>{5, 1, 2}));
    EXPECT_EQ(callers, (QList<qint64>{5, 2, 4}));
}

TEST_F(SelectBillTypes, NothingChosenAndSaveIsAnEmptyListWhileGivingUpIsNone)
{
    auto saved = showSelectBillTypeDialog({});
    press(true);
    const auto empty = finish(saved);
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->isEmpty());

    auto cancelled = showSelectBillTypeDialog({1});
    press(false);
    EXPECT_EQ(finish(cancelled), std::nullopt);

    auto dismissed = showSelectBillTypeDialog({1});
    tapBarrier();
    EXPECT_EQ(finish(dismissed), std::nullopt);
}

// ---- specification input

enum class Confirm
{
    Button,
    Enter,
};

struct SpecCase
{
    const char *name;
    int unitType;
    bool defSpec;
    const char *typedName; // replaces the shown name; nullptr keeps it
    const char *typedRate; // nullptr keeps it
    Confirm confirm;
    SpecInputAnswer answer;
};

void PrintTo(const SpecCase &c, std::ostream *os)
{
    *os << c.name;
}

class SpecInput : public UiRootFixture, public ::testing::WithParamInterface<SpecCase>
{
};

TEST_P(SpecInput, AnswersTheNameAndRate)
{
    const SpecCase &c = GetParam();
    auto task = showSpecInputDialog(QStringLiteral("瓶"), QStringLiteral("箱"), 6, c.unitType, {.defSpec = c.defSpec});
    QApplication::processEvents();
    QApplication::processEvents();
    auto *name = find<TextEditor>("specName");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("箱"));
    EXPECT_TRUE(name->field()->hasFocus());
    const bool rateMode = c.unitType == 3 && !c.defSpec;
    auto *rate = find<TextEditor>("specRate");
    EXPECT_EQ(rate != nullptr, rateMode);
    if (c.typedName) {
        // The name is selected at opening: typing replaces it; an empty text clears it.
        key(Qt::Key_Backspace);
        QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(c.typedName));
    }
    if (rate && c.typedRate) {
        key(Qt::Key_Return); // moves on to the rate
        QApplication::processEvents();
        ASSERT_TRUE(rate->field()->hasFocus());
        EXPECT_FALSE(task.isReady());
        key(Qt::Key_A, Qt::ControlModifier);
        key(Qt::Key_Backspace);
        QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(c.typedRate));
    }
    if (c.confirm == Confirm::Enter)
        key(Qt::Key_Return);
    else
        QTest::mouseClick(find<ExIconButton>("specConfirm"), Qt::LeftButton);
    const auto answer = finish(task);
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, c.answer);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpecInput,
    ::testing::Values(
        SpecCase{"RateModeEmptyNameBecomesOne", 3, false, "", "12", Confirm::Button, {"1", 12}},
        SpecCase{"RateModeTrimsTheName", 3, false, " box ", "2.5", Confirm::Button, {"box", 2.5}},
        SpecCase{"EnterOutsideRateModeKeepsAnEmptyName", 2, false, "", nullptr, Confirm::Enter, {"", 6}},
        SpecCase{"ButtonOutsideRateModeFillsTheEmptyName", 2, false, "", nullptr, Confirm::Button, {"1", 6}},
        SpecCase{"DefaultSpecOfPackagesHasNoRate", 3, true, "500ml", nullptr, Confirm::Enter, {"500ml", 6}}),
    [](const auto &info) { return std::string(info.param.name); });

class SpecInputChecks : public UiRootFixture
{
protected:
    void SetUp() override
    {
        UiRootFixture::SetUp();
        m_savedToast = uiSeam().toast;
        uiSeam().toast = [this](const QString &message, int) { toasts << message; };
    }
    void TearDown() override
    {
        uiSeam().toast = m_savedToast;
        UiRootFixture::TearDown();
    }

    QStringList toasts;

private:
    std::function<void(const QString &, int)> m_savedToast;
};

TEST_F(SpecInputChecks, ABlankRateKeepsTheDialogAndClosingAnswersNone)
{
    auto task = showSpecInputDialog(QStringLiteral("瓶"), QString(), 12, 3);
    QApplication::processEvents();
    shot("spec_input");
    auto *rate = find<TextEditor>("specRate");
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->text(), QStringLiteral("12"));
    QTest::mouseClick(rate->field(), Qt::LeftButton);
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_Backspace);
    EXPECT_EQ(rate->text(), QString());
    QTest::mouseClick(find<ExIconButton>("specConfirm"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(task.isReady());
    EXPECT_EQ(toasts, QStringList{QStringLiteral("换算倍数不能为空！")});
    QTest::mouseClick(find<ExIconButton>("specClose"), Qt::LeftButton);
    EXPECT_EQ(finish(task), std::nullopt);
}

// ---- drawer

class Drawer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ENV::desktopMode = false;
        Routes::resetForTest();
        m_nav = Routes::inst().navigatorKey();
        m_nav->resize(400, 600);
        m_nav->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_nav));
        Routes::inst().to(new QLabel(QStringLiteral("列表")));
    }
    void TearDown() override
    {
        Routes::resetForTest();
        ENV::desktopMode = true;
    }

    template <class T> static T finish(QCoro::Task<T> &task)
    {
        if (!QTest::qWaitFor([&] { return task.isReady(); }, 3000))
            ADD_FAILURE() << "the drawer did not answer";
        return QCoro::waitFor(std::move(task));
    }

    RouteNavigator *m_nav = nullptr;
};

TEST_F(Drawer, ItsContentGetsTapsAndTheLeftStripGoesBackWithNothing)
{
    auto *content = new QWidget;
    auto *button = new QPushButton(QStringLiteral("筛选"), content);
    auto *lay = new QVBoxLayout(content);
    lay->addWidget(button);
    lay->addStretch();
    int taps = 0;
    QObject::connect(button, &QPushButton::clicked, button, [&taps] { ++taps; });
    auto task = showDrawerDialog(content);
    QApplication::processEvents();
    ASSERT_EQ(m_nav->depth(), 2);
    QWidget *page = m_nav->top();
    if (const QByteArray dir = qgetenv("ERP_SHOT_DIR"); !dir.isEmpty())
        page->grab().save(QString::fromUtf8(dir) + "/drawer.png");
    EXPECT_EQ(content->mapTo(page, QPoint(0, 0)).x(), 60);
    EXPECT_EQ(content->width(), 400 - 60);

    QTest::mouseClick(button, Qt::LeftButton);
    // A press on the drawer beside its controls closes nothing.
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(200, 500));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(m_nav->depth(), 2);

    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(30, 300));
    EXPECT_FALSE(finish(task).isValid());
    EXPECT_EQ(m_nav->depth(), 1);
}

TEST_F(Drawer, AnswersWhatItsContentGoesBackWith)
{
    auto *content = new QPushButton(QStringLiteral("确定"));
    QObject::connect(content, &QPushButton::clicked, content, [] { Routes::inst().back(QStringLiteral("本月")); });
    auto task = showDrawerDialog(content);
    QApplication::processEvents();
    QTest::mouseClick(content, Qt::LeftButton);
    EXPECT_EQ(finish(task), QVariant(QStringLiteral("本月")));
}

} // namespace
