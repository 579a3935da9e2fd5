/*
 * Drives the statement filter panel with simulated clicks and typing, against canned server
 * replies, and checks what each way of closing it leaves behind. A test prepares the model's
 * record, calls open(), taps widgets by object name and ends with closeWith(), which waits for the
 * coroutine started by open() to report its answer. The effects are then read in three places: the
 * model's record, the value stored in Prefs under the save key, and the query of the totals
 * request. Prefs and the firm's price level list outlive a single test, so the fixture resets both
 * around each one.
 */
#include "pages/report/statement/statement_filter.h"

#include "forms/bill/common/screen_fixture.h"
#include "model/firm.h"
#include "util/prefs.h"
#include "util/qstring_print.h"
#include "widgets/button/select_button.h"
#include "widgets/date/date_selector.h"
#include "widgets/date/date_test_support.h"
#include "widgets/date/two_date_selector.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/scope_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "support/shown_toasts.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QScrollArea>

namespace {

const QString kKey = QStringLiteral("statementListFilter1");

// The name follows the id, so level(3) is called "价3"; the other fields are the same for all
// levels.
PriceLevelData level(qint64 id)
{
    PriceLevelData l;
    l.firmId = 1;
    l.id = id;
    l.name = QStringLiteral("价%1").arg(id);
    l.sys = false;
    l.type = QStringLiteral("sale");
    return l;
}

} // namespace

// The panel as the desktop customer list opens it, over a model's record, in a firm of eleven
// price levels (ids 1 to 11).
class StatementFilterTest : public BillScreenFixture
{
protected:
    // A separate closed flag is needed because answer is false both before the panel closes and
    // after the close button.
    struct Outcome
    {
        bool closed = false;
        bool answer = false;
    };

    void SetUp() override
    {
        BillScreenFixture::SetUp();
        // The list is static and shared by the whole process, so it is kept here and put back in
        // TearDown.
        m_levels = Firm::priceLevelList;
        Firm::priceLevelList.clear();
        for (qint64 id = 1; id <= 11; ++id)
            Firm::priceLevelList.append(level(id));
        server.onJson("GET", "report/statement/list/sum", ok(Json::object()));
        // Two staff members, so the picker must show two tiles, the second being id 8.
        server.onJson("GET", "base/owner/list",
                      ok(Json::array({Json{{"id", 7}, {"name", "张三"}}, Json{{"id", 8}, {"name", "李四"}}})));
        Prefs::getInstance().remove(kKey);
        model = std::make_shared<StatementListModel>();
    }

    void TearDown() override
    {
        Prefs::getInstance().remove(kKey);
        Firm::priceLevelList = m_levels;
        BillScreenFixture::TearDown();
    }

    // Each call makes a new Outcome, so a test that opens the panel twice does not take the first
    // close for the second.
    void open(const QString &key = kKey)
    {
        outcome = std::make_shared<Outcome>();
        run(model, key, outcome);
        EXPECT_EVENTUALLY(visible(QStringLiteral("statementFilter")) != nullptr);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    // The parameters are taken by value because the coroutine outlives the call in open(): its
    // frame keeps the model, the key and the outcome alive while it is suspended. Being static, it
    // does not depend on the fixture object either.
    static QCoro::Task<void> run(std::shared_ptr<StatementListModel> model, QString key, std::shared_ptr<Outcome> out)
    {
        out->answer = co_await StatementFilter::show(model.get(), std::move(key));
        // Set last, so whoever sees closed as true can already read the final answer.
        out->closed = true;
    }

    void tap(const QString &name)
    {
        // The lookup is repeated on each try, so a widget that appears late is still found; if
        // none appears, the failure is recorded and nothing is clicked.
        QWidget *w = nullptr;
        EXPECT_EVENTUALLY((w = visible(name)) != nullptr) << name.toStdString();
        if (!w)
            return;
        // A widget inside the scroll area is brought into view first, with a 40 pixel vertical
        // margin; one outside it is clicked where it stands.
        if (auto *scroll = visible<MousePanScrollView>(QStringLiteral("statementFilterScroll"));
            scroll && scroll->isAncestorOf(w))
            scroll->scrollArea()->ensureWidgetVisible(w, 0, 40);
        QApplication::processEvents();
        // For a ClickItem row the click goes to its value area, not to the row widget itself.
        if (auto *row = qobject_cast<ClickItem *>(w))
            w = row->valueArea();
        click(w);
        QApplication::processEvents();
    }

    // Needs an earlier open() in the same test, since outcome is null until then.
    void closeWith(const QString &button)
    {
        tap(button);
        EXPECT_EVENTUALLY(outcome->closed);
        QApplication::processEvents();
    }

    // Judged by the fill colour actually shown; a button that is not visible counts as unmarked.
    bool marked(const QString &name) const
    {
        auto *b = visible<SelectButton>(name);
        return b && b->shownFill() == SelectButton::fillColor(true);
    }

    QString rowValue(const QString &name) const
    {
        auto *row = visible<ClickItem>(name);
        return row ? row->params().value.value_or(QString()) : QStringLiteral("<none>");
    }

    // The day number carries no month, so the result depends on the month the calendar shows; the
    // ASSERT leaves only this helper, not the calling test.
    void clickDay(int day)
    {
        QCalendarWidget *cal = nullptr;
        EXPECT_EVENTUALLY((cal = visible<QCalendarWidget>(QStringLiteral("dateSelectorCalendar"))) != nullptr);
        ASSERT_NE(cal, nullptr);
        clickCalendarDay(cal, day);
    }

    // The query the model sends for its record, as the list's totals request carries it.
    QUrlQuery sentQuery()
    {
        // Blocks until the request has finished, then the latest one is read, since earlier rounds
        // of a test may have sent their own.
        QCoro::waitFor(model->loadListSum(1));
        const auto asked = server.requestsTo(QStringLiteral("report/statement/list/sum"));
        return asked.isEmpty() ? QUrlQuery() : asked.last().query;
    }

    std::shared_ptr<StatementListModel> model;
    std::shared_ptr<Outcome> outcome;
    QList<PriceLevelData> m_levels;
};

// At most ten price levels: the eleventh is refused with its toast; a chosen one still toggles off
// and so makes room.
TEST_F(StatementFilterTest, TenPriceLevelsAtMost)
{
    open();
    for (int id = 1; id <= 10; ++id)
        tap(QStringLiteral("statementFilterLevel_%1").arg(id));
    tap(QStringLiteral("statementFilterLevel_11"));
    EXPECT_FALSE(marked(QStringLiteral("statementFilterLevel_11")));
    EXPECT_EVENTUALLY(shownToasts().contains(QStringLiteral("最多选择10个")));
    // Ten are chosen at this point; dropping level 3 leaves nine, so level 11 now fits as the
    // tenth.
    tap(QStringLiteral("statementFilterLevel_3"));
    EXPECT_FALSE(marked(QStringLiteral("statementFilterLevel_3")));
    tap(QStringLiteral("statementFilterLevel_11"));
    EXPECT_TRUE(marked(QStringLiteral("statementFilterLevel_11")));
    EXPECT_TRUE(model->drawerData->levelList.isEmpty()) << "a copy until a button writes it";
    closeWith(QStringLiteral("statementFilterApply"));
    EXPECT_TRUE(outcome->answer);
    EXPECT_EQ(model->drawerData->levelList, (QList<qint64>{1, 2, 4, 5, 6, 7, 8, 9, 10, 11}));
    // Decoded in full so that the comparison holds whether or not the commas were percent-encoded.
    EXPECT_EQ(sentQuery().queryItemValue(QStringLiteral("level_list"), QUrl::FullyDecoded), QStringLiteral("1,2,4,5,6,7,8,9,10,11"));
}

// How the panel closes decides the answer, the record and what is remembered: apply writes the
// record and leaves the stored value; remember stores the applied record; reset applies the
// defaults (no "status" sent) and forgets the key; the close button changes nothing. Status 0
// and 1 are sent, 2 is not.
TEST_F(StatementFilterTest, EachButtonWritesAndStoresAsItShould)
{
    // What Prefs should hold after closing: the JSON of the applied record, nothing at all, or the
    // value put there before opening.
    enum class Stored
    {
        Record,
        Gone,
        Kept,
    };
    struct Case
    {
        const char *button;
        bool answer;
        Stored stored;
        const char *status; // the "status" sent afterwards; null when none
    };
    const Case cases[] = {
        {"statementFilterApply", true, Stored::Kept, "0"},
        {"statementFilterRemember", true, Stored::Record, "0"},
        {"statementFilterReset", true, Stored::Gone, nullptr},
        {"statementFilterClose", false, Stored::Kept, "1"},
    };
    // Its status is 1 while the applied record has status 0, so a kept value cannot be mistaken
    // for a newly stored one.
    const Json before{{"status", 1}, {"level_list", Json::array()}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(Prefs::getInstance().putObject(kKey, before));
        // The record is reset in place, not replaced, so each case starts from defaults and the
        // pointer can later be compared with the model's.
        const std::shared_ptr<TpDrawerData> held = model->drawerData;
        *held = TpDrawerData();
        held->status = 1;
        // The stored JSON has no such bound, so seeing 5 in the panel shows that it was filled
        // from the record.
        held->minDebt = QStringLiteral("5");
        open();
        EXPECT_TRUE(marked(QStringLiteral("statementFilterStatus1")));
        EXPECT_EQ(visible<ScopeEditor>(QStringLiteral("statementFilterDebt"))->minEditor()->text(),
                  QStringLiteral("5"));
        tap(QStringLiteral("statementFilterStatus0"));
        TextEditor *maxDebt = visible<ScopeEditor>(QStringLiteral("statementFilterDebt"))->maxEditor();
        click(maxDebt->field());
        typeText(maxDebt->field(), QStringLiteral("100"));
        tap(QStringLiteral("statementFilterLevel_2")); // rebuilds; the typed bound stays
        // The editor is looked up again by name, since the pointer taken before the rebuild may no
        // longer be the one on screen.
        EXPECT_EQ(visible<ScopeEditor>(QStringLiteral("statementFilterDebt"))->maxEditor()->text(),
                  QStringLiteral("100"));
        // Status 0 has been tapped, yet the record still says 1: edits stay in the panel until a
        // button applies them.
        EXPECT_EQ(held->status, 1);
        closeWith(QString::fromLatin1(c.button));
        EXPECT_EQ(outcome->answer, c.answer);
        ASSERT_EQ(model->drawerData, held) << "the model's own record";
        const TpDrawerData &r = *held;
        const std::optional<Json> stored = Prefs::getInstance().getObject(kKey);
        if (c.stored == Stored::Gone) {
            EXPECT_EQ(r.toJson(), TpDrawerData().toJson());
            EXPECT_FALSE(stored.has_value());
        } else if (QByteArray(c.button) == "statementFilterClose") {
            // The typed 100 and the tapped level 2 are both dropped.
            EXPECT_EQ(r.maxDebt, QString());
            EXPECT_TRUE(r.levelList.isEmpty());
            EXPECT_EQ(stored, before);
        } else {
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.minDebt, QStringLiteral("5"));
            EXPECT_EQ(r.maxDebt, QStringLiteral("100"));
            EXPECT_EQ(r.levelList, QList<qint64>{2});
            // Both branches are wrapped as optional so that the conditional has one type; apply
            // expects the old JSON, remember the new one.
            EXPECT_EQ(stored, c.stored == Stored::Record ? std::optional<Json>(r.toJson()) : std::optional<Json>(before));
        }
        const QUrlQuery sent = sentQuery();
        EXPECT_EQ(sent.hasQueryItem(QStringLiteral("status")), c.status != nullptr);
        if (c.status)
            EXPECT_EQ(sent.queryItemValue(QStringLiteral("status")), QString::fromLatin1(c.status));
    }

    // Without a save key there is no remember button.
    open(QString());
    // Finding the apply button first proves the panel is up, so the missing remember button is not
    // just a panel that has not appeared.
    EXPECT_NE(visible(QStringLiteral("statementFilterApply")), nullptr);
    EXPECT_EQ(visible(QStringLiteral("statementFilterRemember")), nullptr);
    closeWith(QStringLiteral("statementFilterClose"));
}

// A creation "to" date picked as 31 May is sent as 31 May 23:59:59, the "from" date at 00:00:00;
// remembered, it is stored as the date only and reads back at 23:59:59, so the list still keeps
// that day. The staff picker's row replaces the choice and its clear action removes it.
TEST_F(StatementFilterTest, DatesTakeTheirDaysEdgesAndStaffIsPicked)
{
    // Both dates lie in May 2026, which makes the later picks of day 1 and day 31 mean 1 May and
    // 31 May.
    model->drawerData->begDate = QDateTime(QDate(2026, 5, 10), QTime(0, 0));
    model->drawerData->endDate = QDateTime(QDate(2026, 5, 20), QTime(23, 59, 59));
    open();
    auto *created = visible<TwoDateSelector>(QStringLiteral("statementFilterCreated"));
    ASSERT_NE(created, nullptr);
    tap(QStringLiteral("statementFilterCreated"));
    click(created->startSelector()->button());
    clickDay(1);
    // The selector is found anew on each try, so the check does not rely on the earlier pointer
    // surviving the pick.
    EXPECT_EVENTUALLY(visible<TwoDateSelector>(QStringLiteral("statementFilterCreated"))->startSelector()->value() ==
                      std::optional(QDateTime(QDate(2026, 5, 1), QTime(0, 0))));
    click(visible<TwoDateSelector>(QStringLiteral("statementFilterCreated"))->endSelector()->button());
    clickDay(31);
    EXPECT_EVENTUALLY(visible<TwoDateSelector>(QStringLiteral("statementFilterCreated"))->endSelector()->value() ==
                      std::optional(QDateTime(QDate(2026, 5, 31), QTime(23, 59, 59))));

    tap(QStringLiteral("statementFilterOwner"));
    BottomDataSheet *sheet = nullptr;
    EXPECT_EVENTUALLY((sheet = visible<BottomDataSheet>(QStringLiteral("bottomDataSheet"))) != nullptr &&
                      sheet->tiles().size() == 2);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(visible<QLabel>(QStringLiteral("sheetTitle"))->text(), QStringLiteral("请选择员工"));
    QWidget *second = sheet->tileWidget(1);
    // Clicks 8 pixels from the right edge at mid-height, so a tile 300 wide and 40 high is hit at
    // (292, 20): the whole row has to respond, not only its text.
    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(second->width() - 8, second->height() / 2));
    EXPECT_EVENTUALLY(rowValue(QStringLiteral("statementFilterOwner")) == QStringLiteral("李四"));
    EXPECT_FALSE(model->drawerData->owner) << "a copy until a button writes it";
    shot(QStringLiteral("erp-statement-filter"));

    closeWith(QStringLiteral("statementFilterRemember"));
    const TpDrawerData &r = *model->drawerData;
    EXPECT_EQ(r.begDate, QDateTime(QDate(2026, 5, 1), QTime(0, 0)));
    EXPECT_EQ(r.endDate, QDateTime(QDate(2026, 5, 31), QTime(23, 59, 59)));
    ASSERT_TRUE(r.owner);
    EXPECT_EQ(r.owner->id, 8);
    const QUrlQuery sent = sentQuery();
    // Only the beginning is compared, which leaves room for anything that follows the seconds.
    EXPECT_TRUE(sent.queryItemValue(QStringLiteral("max_date"), QUrl::FullyDecoded).startsWith(QStringLiteral("2026-05-31 23:59:59")));
    EXPECT_TRUE(sent.queryItemValue(QStringLiteral("min_date"), QUrl::FullyDecoded).startsWith(QStringLiteral("2026-05-01 00:00:00")));
    EXPECT_EQ(sent.queryItemValue(QStringLiteral("owner_id")), QStringLiteral("8"));

    const std::optional<Json> stored = Prefs::getInstance().getObject(kKey);
    ASSERT_TRUE(stored);
    // The stored text has no time of day, so the 23:59:59 checked below must be added again by
    // fromJson.
    EXPECT_EQ((*stored)["end_date"], timeToDate(r.endDate).toStdString());
    auto read = TpDrawerData::fromJson(*stored);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value().endDate, QDateTime(QDate(2026, 5, 31), QTime(23, 59, 59)));
    EXPECT_EQ(read.value().begDate, QDateTime(QDate(2026, 5, 1), QTime(0, 0)));

    // Clearing the staff row removes the choice.
    open();
    // The panel opens on the record just written, with staff id 8 chosen, so there is a choice to
    // clear.
    auto *row = visible<ClickItem>(QStringLiteral("statementFilterOwner"));
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->clearButton(), nullptr);
    click(row->clearButton());
    EXPECT_EVENTUALLY(rowValue(QStringLiteral("statementFilterOwner")).isEmpty());
    closeWith(QStringLiteral("statementFilterApply"));
    EXPECT_FALSE(model->drawerData->owner);
    // The parameter must be absent altogether, not sent with an empty value.
    EXPECT_FALSE(sentQuery().hasQueryItem(QStringLiteral("owner_id")));
}
