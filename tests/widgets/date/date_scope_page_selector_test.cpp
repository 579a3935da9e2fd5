#include "widgets/date/date_scope_page_selector.h"

#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/date/date_selector.h"
#include "widgets/date/date_test_support.h"
#include "widgets/date/two_date_selector.h"
#include "widgets/list/list_sheet.h"
#include "widgets/tab_bar/page_label_bar/page_controller.h"
#include "widgets/tab_bar/page_label_bar/scroll_page_bar.h"

#include <QLabel>
#include <QScrollArea>

namespace {

constexpr int kCount = 20;
constexpr int kPageWidth = 400;

struct Report
{
    DateScopeList list;
    int index;
    TimeScopeType type;
};

QString labelText(ExButton *b)
{
    return qobject_cast<QLabel *>(b->label())->text();
}

} // namespace

// A phone report page: the period picker over a paged view of twenty pages, one per period,
// empty ones at first.
class DateScopePageSelectorTest : public DateFixture
{
protected:
    void SetUp() override
    {
        DateFixture::SetUp();
        DialogEnv::setDesktopMode(false);
    }

    DateScopePageSelector *make(bool attached, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter,
                                TimeScopeType type = TimeScopeType::section)
    {
        m_view = new QScrollArea(root());
        m_view->setFrameShape(QFrame::NoFrame);
        m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_view->setGeometry(0, 100, kPageWidth, 300);
        auto *pages = new QWidget;
        pages->setFixedSize(kCount * kPageWidth, 300);
        m_view->setWidget(pages);
        m_view->show();
        m_controller = new PageController(kCount - 1, root());

        DateScopePageSelector::Params p;
        p.controller = m_controller;
        p.start = QDateTime(QDate(2025, 1, 1), QTime(0, 0, 0));
        p.end = QDateTime(QDate(2025, 1, 10), QTime(23, 59, 59));
        p.alignment = alignment;
        p.count = kCount;
        p.type = type;
        p.list = singleScopeList({}, kCount);
        p.onChange = [this](const DateScopeList &list, int index, TimeScopeType t) {
            m_reports.append({list, index, t});
        };
        auto *s = new DateScopePageSelector(std::move(p), root());
        s->setGeometry(0, 50, kPageWidth, DateScopePageSelector::kHeight);
        s->show();
        if (attached)
            m_controller->attach(m_view);
        QApplication::processEvents();
        return s;
    }

    // The open sheet (a closed one hides at once and goes later).
    ShowListWidget *sheet() const
    {
        for (ShowListWidget *w : root()->findChildren<ShowListWidget *>(QStringLiteral("listSheetPage")))
            if (w->isVisible())
                return w;
        return nullptr;
    }

    void openSheet(DateScopePageSelector *s)
    {
        QTest::mouseClick(s->pickerButton(), Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_NE(sheet(), nullptr);
    }

    void choosePreset(DateScopePageSelector *s, const QString &preset)
    {
        openSheet(s);
        for (ExButton *b : s->sheetPresets())
            if (labelText(b) == preset) {
                QTest::mouseClick(b, Qt::LeftButton);
                QApplication::processEvents(); // the frame after the choice
                return;
            }
        FAIL() << "no preset " << preset.toStdString();
    }

    QScrollArea *m_view = nullptr;
    PageController *m_controller = nullptr;
    QList<Report> m_reports;
};

// The sheet hangs from 4 px above the control's bottom edge and offers the eleven presets in
// their order, the custom range and "全部时间"; a preset closes it, fills the periods, moves the
// paged view to the meant page and reports it.
TEST_F(DateScopePageSelectorTest, PresetFillsThePagesAndJumpsToTheMeantOne)
{
    DateScopePageSelector *s = make(true);
    ASSERT_NE(s->pageBar(), nullptr);
    EXPECT_EQ(s->selectedIndex(), kCount - 1);
    openSheet(s);
    EXPECT_EQ(sheet()->offset(), 50 + DateScopePageSelector::kHeight - DateScopePageSelector::kHeaderOverlap);
    QStringList texts;
    for (ExButton *b : s->sheetPresets())
        texts.append(labelText(b));
    EXPECT_EQ(texts,
              (QStringList{"去年", "今年", "上季", "本季", "上月", "本月", "上周", "本周", "昨天", "今天", "明天"}));
    ASSERT_NE(s->sheetDates(), nullptr);
    ASSERT_NE(s->sheetAll(), nullptr);
    shot(QStringLiteral("date_scope_page_sheet"));
    popDialog(sheet());
    QApplication::processEvents();

    choosePreset(s, QStringLiteral("上月"));
    EXPECT_EQ(sheet(), nullptr);
    // The page bar reports the view's move to the page too; every report names the same page.
    ASSERT_FALSE(m_reports.isEmpty());
    EXPECT_LE(m_reports.size(), 2);
    for (const Report &r : m_reports) {
        EXPECT_EQ(r.index, kCount - 2);
        EXPECT_EQ(r.type, TimeScopeType::section);
        ASSERT_EQ(r.list.size(), kCount);
        EXPECT_EQ(r.list[kCount - 2].title, QStringLiteral("12月"));
        EXPECT_EQ(r.list[kCount - 2].end, QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)));
    }
    const qsizetype reported = m_reports.size();
    EXPECT_EQ(m_controller->page(), qreal(kCount - 2));
    ASSERT_NE(s->pageBar(), nullptr);
    EXPECT_EQ(s->pageBar()->count(), kCount);
    shot(QStringLiteral("date_scope_page_bar"));

    // The same preset while its page is shown asks for nothing more.
    choosePreset(s, QStringLiteral("上月"));
    EXPECT_EQ(sheet(), nullptr);
    EXPECT_EQ(m_reports.size(), reported);
}

// Before the paged view is attached the row shows the preset's name; the picker goes last with
// centre-right.
TEST_F(DateScopePageSelectorTest, UnattachedRowShowsThePresetName)
{
    DateScopePageSelector *s = make(false, Qt::AlignRight | Qt::AlignVCenter);
    ASSERT_NE(s->presetLabel(), nullptr);
    EXPECT_GT(s->pickerButton()->x(), s->presetLabel()->x());
    choosePreset(s, QStringLiteral("本周"));
    ASSERT_NE(s->presetLabel(), nullptr);
    EXPECT_EQ(s->presetLabel()->text(), QStringLiteral("本周"));
    ASSERT_EQ(m_reports.size(), 1);
    EXPECT_EQ(m_reports[0].index, kCount - 1);
    m_controller->attach(m_view);
    QApplication::processEvents();
    EXPECT_NE(s->pageBar(), nullptr);
}

// A custom start keeps the sheet open; a custom end closes it; each reports one page of the range
// (followed by empty ones) as a scope. Clearing empties both bounds and reports nothing.
TEST_F(DateScopePageSelectorTest, CustomRangeAndClear)
{
    DateScopePageSelector *s = make(true);
    openSheet(s);
    QTest::mouseClick(s->sheetDates()->startSelector()->button(), Qt::LeftButton);
    clickDay(3);
    ASSERT_NE(sheet(), nullptr);
    ASSERT_EQ(m_reports.size(), 1);
    EXPECT_EQ(m_reports[0].type, TimeScopeType::scope);
    EXPECT_EQ(m_reports[0].index, 0);
    ASSERT_EQ(m_reports[0].list.size(), kCount);
    EXPECT_EQ(m_reports[0].list[0], (DateScopeEntry{QString(), QDateTime(QDate(2025, 1, 3), QTime(0, 0, 0)),
                                                    QDateTime(QDate(2025, 1, 10), QTime(23, 59, 59))}));
    EXPECT_EQ(m_reports[0].list[1], DateScopeEntry{});
    EXPECT_EQ(s->sheetDates()->startSelector()->value(), QDateTime(QDate(2025, 1, 3), QTime(0, 0, 0)));
    ASSERT_NE(s->dateFields(), nullptr);

    QTest::mouseClick(s->sheetDates()->clearButton(), Qt::LeftButton);
    EXPECT_EQ(m_reports.size(), 1);
    EXPECT_EQ(s->start(), std::nullopt);
    EXPECT_EQ(s->end(), std::nullopt);
    EXPECT_EQ(s->sheetDates()->endSelector()->value(), std::nullopt);

    QTest::mouseClick(s->sheetDates()->endSelector()->button(), Qt::LeftButton);
    clickDay(20);
    EXPECT_EQ(sheet(), nullptr);
    ASSERT_EQ(m_reports.size(), 2);
    EXPECT_EQ(m_reports[1].list[0],
              (DateScopeEntry{QString(), std::nullopt, QDateTime(QDate(2025, 1, 20), QTime(23, 59, 59))}));
    shot(QStringLiteral("date_scope_page_fields"));
}

// "全部时间" closes the sheet and reports one open page followed by empty ones; the row's button
// then opens the sheet again.
TEST_F(DateScopePageSelectorTest, AllTime)
{
    DateScopePageSelector *s = make(true);
    openSheet(s);
    QTest::mouseClick(s->sheetAll(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(sheet(), nullptr);
    ASSERT_EQ(m_reports.size(), 1);
    EXPECT_EQ(m_reports[0].type, TimeScopeType::all);
    EXPECT_EQ(m_reports[0].index, 0);
    EXPECT_EQ(m_reports[0].list, singleScopeList({}, kCount));
    EXPECT_EQ(s->presetText(), QStringLiteral("全部时间"));
    ASSERT_NE(s->allButton(), nullptr);
    QTest::mouseClick(s->allButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_NE(sheet(), nullptr);
}

// A selector that goes while its sheet is open closes the sheet, so no preset reaches it later.
TEST_F(DateScopePageSelectorTest, SheetGoesWithTheSelector)
{
    DateScopePageSelector *s = make(true);
    openSheet(s);
    delete s;
    QApplication::processEvents();
    EXPECT_EQ(sheet(), nullptr);
    EXPECT_EQ(topRoute(), nullptr);
    EXPECT_TRUE(m_reports.isEmpty());
}
