#include "widgets/date/date_scope_combo.h"

#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/date/date_selector.h"
#include "widgets/date/date_test_support.h"
#include "widgets/date/two_date_selector.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariantAnimation>
#include <QWheelEvent>

namespace {

struct Report
{
    std::optional<QDateTime> start;
    std::optional<QDateTime> end;
    TimeScopeType type;
    bool operator==(const Report &) const = default;
};

QDateTime at(int y, int m, int d, QTime t = QTime(0, 0, 0))
{
    return QDateTime(QDate(y, m, d), t);
}

const QTime kEnd(23, 59, 59);

QString labelText(ExButton *b)
{
    return qobject_cast<QLabel *>(b->label())->text();
}

} // namespace

class DateScopeComboTest : public DateFixture
{
protected:
    DateScopeCombo *make(int count, TimeScopeType type = TimeScopeType::scope)
    {
        DateScopeCombo::Params p;
        p.start = at(2025, 1, 1);
        p.end = at(2025, 1, 10, kEnd);
        p.count = count;
        p.type = type;
        p.onChange = [this](std::optional<QDateTime> s, std::optional<QDateTime> e, TimeScopeType t) {
            m_reports.append({s, e, t});
        };
        return place(new DateScopeCombo(std::move(p)), QPoint(100, 30));
    }

    // Opens the menu with the picker button and lets it finish growing.
    void openMenu(DateScopeCombo *c)
    {
        QTest::mouseClick(c->pickerButton(), Qt::LeftButton);
        ASSERT_NE(c->menuSheet().panel(), nullptr);
        if (QVariantAnimation *grow = c->menuSheet().growAnimation())
            grow->setCurrentTime(grow->duration());
        QApplication::processEvents();
    }

    void choose(DateScopeCombo *c, const QString &text)
    {
        openMenu(c);
        for (ExButton *entry : c->menuEntries())
            if (labelText(entry) == text) {
                QTest::mouseClick(entry, Qt::LeftButton);
                QApplication::processEvents();
                return;
            }
        FAIL() << "no menu entry " << text.toStdString();
    }

    QList<Report> m_reports;
};

// The menu hangs 10 px under the control's bottom-left corner and lists the seven presets, then
// "时间段" and "全部时间".
TEST_F(DateScopeComboTest, MenuListsThePresetsUnderTheControl)
{
    DateScopeCombo *c = make(20);
    EXPECT_EQ(c->size(), QSize(300, 40));
    ASSERT_NE(c->dateFields(), nullptr);
    openMenu(c);
    QStringList texts;
    for (ExButton *entry : c->menuEntries()) {
        texts.append(labelText(entry));
        EXPECT_EQ(entry->height(), DateScopeCombo::kMenuItemHeight);
    }
    EXPECT_EQ(texts, (QStringList{"今天", "昨天", "明天", "本周", "本月", "本季", "今年", "时间段", "全部时间"}));
    const QPoint panelAt = c->menuSheet().panel()->mapTo(root(), QPoint(0, 0));
    EXPECT_EQ(panelAt, c->mapTo(root(), QPoint(0, c->height() + DateScopeCombo::kMenuOffset)));
    shot(QStringLiteral("date_scope_combo_menu"));
}

// "本月" on 2025-01-15 with count 3: the strip shows 11月, 12月, 1月 with 1月 chosen and the month's
// bounds are reported as a section; a tap on 11月 reports its bounds as a scope while the type stays
// section; "昨天" then fills the days with the one before the last chosen.
TEST_F(DateScopeComboTest, PresetFillsTheStripAndATapReportsAScope)
{
    DateScopeCombo *c = make(3);
    choose(c, QStringLiteral("本月"));
    EXPECT_EQ(c->menuSheet().panel(), nullptr);
    EXPECT_EQ(c->timeType(), TimeScopeType::section);
    EXPECT_EQ(c->scopeIndex(), 2);
    ASSERT_EQ(m_reports, (QList<Report>{{at(2025, 1, 1), at(2025, 1, 31, kEnd), TimeScopeType::section}}));
    ASSERT_NE(c->strip(), nullptr);
    QStringList titles;
    for (ExButton *entry : c->stripEntries())
        titles.append(labelText(entry));
    EXPECT_EQ(titles, (QStringList{"11月", "12月", "1月"}));
    const auto colourOf = [&](int i) {
        return qobject_cast<QLabel *>(c->stripEntries().at(i)->label())->palette().color(QPalette::WindowText);
    };
    EXPECT_EQ(colourOf(2), TST::normalPrimaryBold().color);
    EXPECT_NE(colourOf(0), TST::normalPrimaryBold().color);
    shot(QStringLiteral("date_scope_combo_strip"));

    QTest::mouseClick(c->stripEntries().at(0), Qt::LeftButton);
    EXPECT_EQ(m_reports.last(), (Report{at(2024, 11, 1), at(2024, 11, 30, kEnd), TimeScopeType::scope}));
    EXPECT_EQ(c->timeType(), TimeScopeType::section);
    EXPECT_EQ(c->scopeIndex(), 0);
    EXPECT_EQ(colourOf(0), TST::normalPrimaryBold().color);
    EXPECT_NE(colourOf(2), TST::normalPrimaryBold().color);

    choose(c, QStringLiteral("昨天"));
    EXPECT_EQ(c->scopeIndex(), 1);
    EXPECT_EQ(c->stripEntries().size(), 3);
    EXPECT_EQ(m_reports.last(), (Report{at(2025, 1, 14), at(2025, 1, 14, kEnd), TimeScopeType::section}));
}

// With 20 periods the strip overflows: a preset meaning the last period shows the strip's far end,
// "明天" (index 0) its beginning.
TEST_F(DateScopeComboTest, StripJumpsToTheChosenEnd)
{
    DateScopeCombo *c = make(20);
    choose(c, QStringLiteral("今天"));
    QScrollBar *bar = c->strip()->scrollArea()->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(c->stripEntries().size(), 20);
    // A plain mouse wheel scrolls the strip sideways, back towards the older periods.
    const int atEnd = bar->value();
    QWidget *viewport = c->strip()->viewport();
    const QPointF pos(viewport->width() / 2.0, viewport->height() / 2.0);
    QWheelEvent wheel(pos, viewport->mapToGlobal(pos), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
    EXPECT_LT(bar->value(), atEnd);

    choose(c, QStringLiteral("明天"));
    bar = c->strip()->scrollArea()->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(c->stripEntries().size(), 19);
    EXPECT_EQ(m_reports.last(), (Report{at(2025, 1, 16), at(2025, 1, 16, kEnd), TimeScopeType::section}));
}

// "全部时间" reports (none, none, all) and shows the words; "时间段" shows the two date fields with
// the current bounds and reports nothing until a date is picked.
TEST_F(DateScopeComboTest, AllTimeAndCustomRange)
{
    DateScopeCombo *c = make(20, TimeScopeType::all);
    ASSERT_NE(c->allLabel(), nullptr);
    choose(c, QStringLiteral("全部时间"));
    EXPECT_EQ(m_reports, (QList<Report>{{std::nullopt, std::nullopt, TimeScopeType::all}}));
    ASSERT_NE(c->allLabel(), nullptr);
    EXPECT_EQ(c->allLabel()->text(), QStringLiteral("全部时间   "));
    shot(QStringLiteral("date_scope_combo_all"));

    choose(c, QStringLiteral("时间段"));
    EXPECT_EQ(c->timeType(), TimeScopeType::scope);
    EXPECT_EQ(m_reports.size(), 1);
    ASSERT_NE(c->dateFields(), nullptr);
    EXPECT_EQ(c->dateFields()->startSelector()->value(), at(2025, 1, 1));
    QTest::mouseClick(c->dateFields()->endSelector()->button(), Qt::LeftButton);
    clickDay(12);
    EXPECT_EQ(m_reports.last(), (Report{at(2025, 1, 1), at(2025, 1, 12, kEnd), TimeScopeType::scope}));
    EXPECT_EQ(c->dateFields()->endSelector()->value(), at(2025, 1, 12, kEnd));

    // The owner's rebuild wins, none included.
    c->setRange(std::nullopt, at(2025, 1, 3, kEnd));
    EXPECT_EQ(c->start(), std::nullopt);
    EXPECT_EQ(c->dateFields()->startSelector()->value(), std::nullopt);
}

// A combo that goes while its menu is open takes the menu with it.
TEST_F(DateScopeComboTest, MenuGoesWithTheCombo)
{
    DateScopeCombo *c = make(20);
    openMenu(c);
    QPointer<QWidget> panel = c->menuSheet().panel();
    ASSERT_FALSE(panel.isNull());
    delete c;
    EXPECT_TRUE(panel.isNull() || !panel->isVisible());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(panel.isNull());
    EXPECT_TRUE(m_reports.isEmpty());
}
