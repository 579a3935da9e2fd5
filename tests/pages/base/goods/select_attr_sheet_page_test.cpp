#include "pages/base/goods/select_attr_sheet_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "support/test_paths.h"
#include "util/qstring_print.h"
#include "util/seam_timer.h"
#include "widgets/button/select_button.h"
#include "widgets/editor/text_editor.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

AttrTypeData attrType(qint64 id, const char *name, bool multi)
{
    AttrTypeData t;
    t.id = id;
    // Decoded as UTF-8 because the type names are Chinese; read as Latin-1, 颜色 would become six
    // unrelated characters.
    t.name = QString::fromUtf8(name);
    t.multi = multi;
    return t;
}

// Sets only the id, name and type; the remaining fields keep their defaults.
AttrData value(qint64 id, const QString &name, qint64 typeId)
{
    AttrData v;
    v.id = id;
    v.name = name;
    v.typeId = typeId;
    return v;
}

// Keeps the order of the list, so comparing the result checks the order handed back as well as the
// membership.
QList<qint64> idsOf(const QList<AttrData> &values)
{
    QList<qint64> out;
    for (const AttrData &v : values)
        out << v.id.get();
    return out;
}

} // namespace

// The sheet in its dialog over a desktop window; the stand-in answers the type's values from
// `stock` (narrowed by "q" on the name), adds values with ids from 900 and renames them.
class SelectAttrSheetTest : public BillScreenFixture
{
protected:
    // Tells three states apart: still open (`closed` false), closed without an answer (`closed`
    // true, `result` none), and confirmed, where `result` holds a list that may be empty.
    struct Outcome
    {
        bool closed = false;
        std::optional<QList<AttrData>> result;
    };

    void SetUp() override
    {
        BillScreenFixture::SetUp();
        Firm::data.tradeId = 7;
        // Reads `stock` at each request, so values set after SetUp are served. Among 色1 to 色35,
        // for example, the text "33" leaves only 色33.
        server.on("GET", "base/std/attr", [this](const StandinServer::Request &r) {
            const QString q = r.query.queryItemValue(QStringLiteral("q"));
            Json rows = Json::array();
            for (const AttrData &v : std::as_const(stock))
                if (q.isEmpty() || v.name.value_or(QString()).contains(q))
                    rows.push_back(v.toJson());
            return StandinServer::Reply::json(ok(rows));
        });
        server.on("POST", "base/attr/list", [this](const StandinServer::Request &) {
            // The counter rises before it is added, so the first value added in a test gets id
            // 901.
            return StandinServer::Reply::json(ok(Json{{"id", 900 + ++added}}));
        });
        // A rename is only acknowledged: `stock` stays as it was and the reply carries id 1
        // whichever value was renamed. A new name seen on a button therefore comes from the sheet
        // itself.
        server.onJson("PUT", "base/attr/list", ok(Json{{"id", 1}}));
    }

    void TearDown() override
    {
        // Done here and not at the end of a test, because a failed ASSERT leaves the test early
        // and the manual clock would stay in place for the next one. The check is needed as most
        // tests never install it.
        if (ManualClock::installed())
            ManualClock::uninstall();
        BillScreenFixture::TearDown();
    }

    // Values 1..count named "色1".."色<count>" of type 6.
    void stockValues(int count)
    {
        stock.clear();
        for (int i = 1; i <= count; ++i)
            stock << value(i, QStringLiteral("色%1").arg(i), 6);
    }

    // Opens the sheet with the given ids already chosen and returns it once loaded, or null if it
    // never appeared, so callers assert on the result. The chosen values get 色<id> as names even
    // where the stock uses others, as in the search test, so there a choice can be recognised only
    // by id.
    SelectAttrSheetPage *open(const AttrTypeData &type, const QList<qint64> &chosenIds)
    {
        QList<AttrData> chosen;
        for (qint64 id : chosenIds)
            chosen << value(id, QStringLiteral("色%1").arg(id), 6);
        // A fresh object for each opening: a coroutine left from an earlier sheet keeps writing to
        // its own one and cannot mark the new sheet as closed.
        outcome = std::make_shared<Outcome>();
        // The returned task is not kept. A QCoro task starts at once and goes on without its
        // handle, so the sheet's ending is seen only through `outcome`.
        run(type, chosen, outcome);
        return shownSheet();
    }

    // Polls until the sheet is visible and has finished loading, then runs a few event rounds for
    // work still queued. The expectation records a failure without returning, so the pointer may
    // still be null.
    SelectAttrSheetPage *shownSheet() const
    {
        SelectAttrSheetPage *sheet = nullptr;
        EXPECT_EVENTUALLY((sheet = visible<SelectAttrSheetPage>(QStringLiteral("selectAttrSheet"))) != nullptr &&
                          !sheet->isLoading());
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        return sheet;
    }

    // Takes its arguments by value because the coroutine outlives the call that started it;
    // references to the locals of open() would dangle at the first suspension. The shared pointer
    // likewise keeps the Outcome alive until the sheet ends.
    static QCoro::Task<void> run(AttrTypeData type, QList<AttrData> chosen, std::shared_ptr<Outcome> out)
    {
        out->result = co_await SelectAttrSheetPage::select(std::move(type), std::move(chosen));
        // Set after `result`, so a test that sees `closed` can read the final result.
        out->closed = true;
    }

    // Goes by the "attrId" property and not the text, which a rename changes. Gives null when the
    // value has no button, for instance while a search hides it.
    static SelectButton *buttonOf(SelectAttrSheetPage *sheet, qint64 id)
    {
        for (SelectButton *b : sheet->valueButtons())
            if (b->property("attrId").toLongLong() == id)
                return b;
        return nullptr;
    }

    void tapValue(SelectAttrSheetPage *sheet, qint64 id)
    {
        SelectButton *b = buttonOf(sheet, id);
        // A failed ASSERT leaves only this helper; the calling test carries on after it.
        ASSERT_NE(b, nullptr) << "no value " << id;
        click(b);
        QApplication::processEvents();
    }

    // Finds any widget below the sheet by its object name, so it also serves the add button among
    // the values.
    void tapHead(SelectAttrSheetPage *sheet, const char *name)
    {
        auto *b = sheet->findChild<QWidget *>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        click(b);
        QApplication::processEvents();
    }

    // The ids shown as chosen, read from the buttons' looks.
    static QList<qint64> shownChosen(SelectAttrSheetPage *sheet)
    {
        // Filled in the order of the buttons, not of the taps: choosing 33 and then 2 would read
        // as 2, 33.
        QList<qint64> out;
        for (SelectButton *b : sheet->valueButtons())
            if (b->params().backgroundColor == SelectButton::fillColor(true))
                out << b->property("attrId").toLongLong();
        return out;
    }

    static QStringList shownNames(SelectAttrSheetPage *sheet)
    {
        QStringList out;
        for (SelectButton *b : sheet->valueButtons())
            out << b->text();
        return out;
    }

    // Answers the input dialog open now: its title, after typing `text` over the preset and
    // "确定" (or "取消" when text is none).
    QString answerInput(const std::optional<QString> &text, QString *preset = nullptr)
    {
        TextEditor *field = nullptr;
        EXPECT_EVENTUALLY((field = visible<TextEditor>(QStringLiteral("inputField"))) != nullptr);
        // The expectation above does not stop the function, so a missing dialog has to be left
        // here before `field` is used.
        if (!field)
            return {};
        auto *title = visible<QLabel>(QStringLiteral("inputTitle"));
        const QString shownTitle = title ? title->text() : QString();
        // Read before the typing below replaces it.
        if (preset)
            *preset = field->text();
        if (!text) {
            click(visible(QStringLiteral("inputCancel")));
        } else {
            // Select all and Backspace remove the preset first. An empty `text` thus submits an
            // empty field, unlike no text at all, which cancels.
            QTest::keyClick(field->field(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(field->field(), Qt::Key_Backspace);
            typeText(field->field(), *text);
            click(visible(QStringLiteral("inputOk")));
        }
        // Waits for the dialog to go, so that the next call cannot pick up the old field.
        EXPECT_EVENTUALLY(visible(QStringLiteral("inputField")) == nullptr);
        return shownTitle;
    }

    // Moves the manual clock by the long-press time between press and release instead of really
    // waiting, so the test must have installed ManualClock before.
    void longPress(QWidget *w) const
    {
        QTest::mousePress(w, Qt::LeftButton, {}, w->rect().center());
        ManualClock::advance(ExIconButton::kLongPressMs);
        QTest::mouseRelease(w, Qt::LeftButton, {}, w->rect().center());
        QApplication::processEvents();
    }

    static QList<qint64> idsUpTo(qint64 last)
    {
        QList<qint64> ids;
        for (qint64 id = 1; id <= last; ++id)
            ids << id;
        return ids;
    }

    // A confirm with more than 30 chosen only brings the warning with the type's name.
    void confirmOverTheLimit(SelectAttrSheetPage *sheet)
    {
        tapHead(sheet, "attrSheetConfirm");
        // Asserted because last() must not be called on an empty list.
        ASSERT_FALSE(ui->toasts.isEmpty());
        EXPECT_EQ(ui->toasts.last().message, QStringLiteral("一个货品不支持超过30个 颜色"));
        // Gives a wrongly started closing time to show before the checks that the sheet is still
        // open.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        EXPECT_FALSE(outcome->closed);
        EXPECT_TRUE(sheet->isVisible());
    }

    // What the server holds for the type; an added value is not put in here, so a reload would not
    // bring it.
    QList<AttrData> stock;
    int added = 0;
    // Belongs to the sheet opened last; open() replaces it.
    std::shared_ptr<Outcome> outcome;
};

// Covers both sides of the limit: 30 chosen plus value 33 makes 31 and is refused, and giving up
// value 1 brings it back to 30, which passes.
TEST_F(SelectAttrSheetTest, ConfirmHandsBackAtMostThirtyValuesAndOtherwiseOnlyWarns)
{
    stockValues(35);
    const QList<qint64> thirty = idsUpTo(30);
    SelectAttrSheetPage *sheet = open(attrType(6, "颜色", true), thirty);
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->valueButtons().size(), 35);
    EXPECT_EQ(shownChosen(sheet), thirty);

    // The 31st chosen value only brings the warning with the type's name.
    tapValue(sheet, 33);
    confirmOverTheLimit(sheet);

    // Back to 30 (the first one given up), the sheet closes with them in their order.
    tapValue(sheet, 1);
    tapHead(sheet, "attrSheetConfirm");
    EXPECT_EVENTUALLY(outcome->closed);
    ASSERT_TRUE(outcome->result.has_value());
    // mid(1) drops value 1, leaving 2 to 30, and 33 follows as the last in the sheet's order.
    EXPECT_EQ(idsOf(*outcome->result), thirty.mid(1) << 33);
    // Still the one warning from before: the accepted confirm adds no toast.
    EXPECT_EQ(ui->toasts.size(), 1);
}

TEST_F(SelectAttrSheetTest, ASingleChoiceTypeClosesOnTheFirstTapOrAddAndAnEmptyConfirmHandsBackNothingChosen)
{
    stockValues(4);
    struct Case
    {
        const char *name;
        std::function<void(SelectAttrSheetPage *)> act;
        std::optional<QList<qint64>> handedBack;
    };
    // Each case starts from a new sheet with value 2 chosen. Tapping 3 replaces it, so only 3
    // comes back. Clearing and confirming gives an empty list, while the close button gives no
    // list, which lets a caller tell "nothing chosen" from "left unchanged".
    const QList<Case> cases{
        {"tap", [this](SelectAttrSheetPage *s) { tapValue(s, 3); }, QList<qint64>{3}},
        {"add",
         [this](SelectAttrSheetPage *s) {
             tapHead(s, "attrValueAdd");
             EXPECT_EQ(answerInput(QStringLiteral("藏青")), QStringLiteral("请输入颜色名称"));
         },
         QList<qint64>{901}},
        {"confirm with none",
         [this](SelectAttrSheetPage *s) {
             tapHead(s, "attrSheetClear");
             tapHead(s, "attrSheetConfirm");
         },
         QList<qint64>{}},
        {"close button", [this](SelectAttrSheetPage *s) { tapHead(s, "attrSheetClose"); }, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SelectAttrSheetPage *sheet = open(attrType(6, "颜色", false), {2});
        ASSERT_NE(sheet, nullptr);
        // A single-choice type offers no "全选" and no "1个或多个".
        EXPECT_EQ(sheet->findChild<QWidget *>(QStringLiteral("attrSheetInvert")), nullptr);
        EXPECT_EQ(sheet->findChild<QLabel *>(QStringLiteral("attrSheetSubtitle"))->text(),
                  QStringLiteral("颜色（长按修改）"));
        c.act(sheet);
        EXPECT_EVENTUALLY(outcome->closed);
        // Must stop the test on a mismatch, since the next check dereferences the result.
        ASSERT_EQ(outcome->result.has_value(), c.handedBack.has_value());
        if (c.handedBack)
            EXPECT_EQ(idsOf(*outcome->result), *c.handedBack);
    }
    // The added value went to the server as a new value of the type and came back whole.
    const auto posts = server.requestsTo(QStringLiteral("base/attr/list"));
    // Only the "add" case posts, so one request is expected over all four sheets.
    ASSERT_EQ(posts.size(), 1);
    // A new value is sent with a null id; the rename test shows the same body with the real id.
    EXPECT_EQ(posts[0].bodyJson(), (Json{{"id", nullptr}, {"name", "藏青"}, {"type_id", 6}}));
}

TEST_F(SelectAttrSheetTest, AValueAddedToAMultiTypeIsShownChosenAndHandedBackWhileARefusedAddAddsNothing)
{
    stockValues(3);
    SelectAttrSheetPage *sheet = open(attrType(6, "颜色", true), {1});
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->findChild<QLabel *>(QStringLiteral("attrSheetSubtitle"))->text(),
              QStringLiteral("1个或多个颜色（长按修改）"));

    tapHead(sheet, "attrValueAdd");
    answerInput(QStringLiteral("藏青"));
    EXPECT_EVENTUALLY(sheet->values().size() == 4);
    EXPECT_FALSE(outcome->closed);
    const AttrData &made = sheet->values().last();
    EXPECT_EQ(made.id.get(), 901);
    // Three values were there before, and the new one is expected to carry 3.
    EXPECT_EQ(made.sortId, 3);
    EXPECT_EQ(made.typeId, 6);
    EXPECT_EQ(made.sys, false);
    EXPECT_EQ(shownChosen(sheet), (QList<qint64>{1, 901}));
    EXPECT_EQ(shownNames(sheet).last(), QStringLiteral("藏青"));

    // A refusal is told with the server's message; an empty name is not sent at all.
    server.onJson("POST", "base/attr/list", Json{{"retCode", -1}, {"msg", "名称重复"}});
    tapHead(sheet, "attrValueAdd");
    answerInput(QStringLiteral("藏青"));
    EXPECT_EVENTUALLY(!ui->toasts.isEmpty() && ui->toasts.last().message == QStringLiteral("名称重复"));
    tapHead(sheet, "attrValueAdd");
    answerInput(QStringLiteral("  "));
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    // Counts the accepted and the refused add. The blank name must not make a third, and the event
    // rounds above give such a request the chance to leave.
    EXPECT_EQ(server.requestsTo(QStringLiteral("base/attr/list")).size(), 2);
    EXPECT_EQ(sheet->values().size(), 4);

    tapHead(sheet, "attrSheetConfirm");
    EXPECT_EVENTUALLY(outcome->closed);
    ASSERT_TRUE(outcome->result.has_value());
    EXPECT_EQ(idsOf(*outcome->result), (QList<qint64>{1, 901}));
}

TEST_F(SelectAttrSheetTest, ALongPressRenamesAValueOnlyToAChangedNonEmptyName)
{
    stockValues(3);
    // In place before the sheet opens, as longPress() relies on it; TearDown removes it.
    ManualClock::install();
    SelectAttrSheetPage *sheet = open(attrType(6, "颜色", true), {});
    ASSERT_NE(sheet, nullptr);
    struct Case
    {
        const char *name;
        std::optional<QString> typed;
        bool sent;
        QString shown;
    };
    // Run in order on one sheet, with the real rename last because it changes the text the others
    // expect. "cancelled" has no text and presses the cancel button, while "empty" confirms an
    // empty field.
    const QList<Case> cases{
        {"cancelled", std::nullopt, false, QStringLiteral("色2")},
        {"unchanged", QStringLiteral("色2"), false, QStringLiteral("色2")},
        {"empty", QString(), false, QStringLiteral("色2")},
        {"blank", QStringLiteral("   "), false, QStringLiteral("色2")},
        {"renamed", QStringLiteral("米白"), true, QStringLiteral("米白")},
    };
    // Expected running total of requests: 0 through the first four cases and 1 after the rename.
    int puts = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = buttonOf(sheet, 2)->text();
        longPress(buttonOf(sheet, 2));
        QString preset;
        EXPECT_EQ(answerInput(c.typed, &preset), QStringLiteral("请输入"));
        EXPECT_EQ(preset, before);
        if (c.sent)
            ++puts;
        EXPECT_EVENTUALLY_EQ(server.requestsTo(QStringLiteral("base/attr/list")).size(), puts);
        // The button is looked up anew at each poll and checked for null, so no pointer is held
        // while the sheet updates.
        EXPECT_EVENTUALLY(buttonOf(sheet, 2) && buttonOf(sheet, 2)->text() == c.shown);
    }
    const auto sent = server.requestsTo(QStringLiteral("base/attr/list"));
    // Counted once more after the loop, so a request sent late by one of the earlier cases is
    // noticed too.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].method, QStringLiteral("PUT"));
    EXPECT_EQ(sent[0].bodyJson(), (Json{{"id", 2}, {"name", "米白"}, {"type_id", 6}}));
    // A long press is no tap: nothing was chosen.
    EXPECT_TRUE(shownChosen(sheet).isEmpty());

    // A refused rename is told, and the sheet shows the new name until the next load.
    server.onJson("PUT", "base/attr/list", Json{{"retCode", -1}, {"msg", "名称重复"}});
    longPress(buttonOf(sheet, 3));
    answerInput(QStringLiteral("米白"));
    EXPECT_EVENTUALLY(!ui->toasts.isEmpty() && ui->toasts.last().message == QStringLiteral("名称重复"));
    EXPECT_EVENTUALLY(buttonOf(sheet, 3) && buttonOf(sheet, 3)->text() == QStringLiteral("米白"));
    EXPECT_FALSE(outcome->closed);
}

TEST_F(SelectAttrSheetTest, ASearchReloadsWithTheTextAndKeepsEveryChoice)
{
    stock = {value(1, QStringLiteral("红"), 6), value(2, QStringLiteral("大红"), 6), value(3, QStringLiteral("蓝"), 6),
             value(4, QStringLiteral("深红"), 6), value(5, QStringLiteral("白"), 6)};
    SelectAttrSheetPage *sheet = open(attrType(6, "颜色", true), {1, 3, 5});
    ASSERT_NE(sheet, nullptr);
    // Fetches the request log anew at each call, so the count can be polled.
    auto loads = [this] { return server.requestsTo(QStringLiteral("base/std/attr")); };
    ASSERT_EQ(loads().size(), 1);
    for (const auto &[key, expected] :
         {std::pair{"type_id", "6"}, {"page", "1"}, {"page_size", "1000"}, {"trade_id", "7"}})
        EXPECT_EQ(loads()[0].query.queryItemValue(QString::fromLatin1(key)), QString::fromLatin1(expected)) << key;
    // Without a search the parameter is left out altogether, not sent empty.
    EXPECT_FALSE(loads()[0].query.hasQueryItem(QStringLiteral("q")));
    EXPECT_EQ(shownChosen(sheet), (QList<qint64>{1, 3, 5}));

    // Choices made before the search are kept, on show or not.
    tapValue(sheet, 1);
    // The choice is now 2, 3 and 5: value 1 was given up and 2 added.
    tapValue(sheet, 2);
    tapHead(sheet, "attrSheetSearch");
    EXPECT_EQ(answerInput(QStringLiteral("红")), QStringLiteral("请输入要查询的 颜色"));
    EXPECT_EVENTUALLY_EQ(loads().size(), 2);
    EXPECT_EQ(loads()[1].query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded), QStringLiteral("红"));
    EXPECT_EVENTUALLY(!sheet->isLoading());
    EXPECT_EQ(shownNames(sheet), (QStringList{QStringLiteral("红"), QStringLiteral("大红"), QStringLiteral("深红")}));
    // The search shows 1, 2 and 4; of these only 2 is chosen, while 3 and 5 stay chosen out of
    // sight.
    EXPECT_EQ(shownChosen(sheet), (QList<qint64>{2}));
    EXPECT_EQ(sheet->searchText(), QStringLiteral("红"));

    // Cancelling keeps everything; the dialog offers the current text.
    tapHead(sheet, "attrSheetSearch");
    QString preset;
    answerInput(std::nullopt, &preset);
    EXPECT_EQ(preset, QStringLiteral("红"));
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    // Still the opening load and the one search: cancelling must not reload.
    EXPECT_EQ(loads().size(), 2);

    // Chosen values the search hides are handed back after those on show; 红, given up, is not.
    tapHead(sheet, "attrSheetConfirm");
    EXPECT_EVENTUALLY(outcome->closed);
    ASSERT_TRUE(outcome->result.has_value());
    EXPECT_EQ(idsOf(*outcome->result), (QList<qint64>{2, 3, 5}));
}

// The limit of 30 counts the chosen values a search hides; clearing gives them up too.
TEST_F(SelectAttrSheetTest, TheLimitCountsTheChosenValuesASearchHides)
{
    stockValues(35);
    SelectAttrSheetPage *sheet = open(attrType(6, "颜色", true), idsUpTo(30));
    ASSERT_NE(sheet, nullptr);
    tapHead(sheet, "attrSheetSearch");
    answerInput(QStringLiteral("33"));
    EXPECT_EVENTUALLY(!sheet->isLoading() && sheet->values().size() == 1);
    // The 30 hidden choices and this one make 31, though a single button is on show.
    tapValue(sheet, 33);
    confirmOverTheLimit(sheet);

    tapHead(sheet, "attrSheetClear");
    // Clearing dropped 33 along with the hidden ones, so this tap chooses it again and it is the
    // only value left.
    tapValue(sheet, 33);
    tapHead(sheet, "attrSheetConfirm");
    EXPECT_EVENTUALLY(outcome->closed);
    ASSERT_TRUE(outcome->result.has_value());
    EXPECT_EQ(idsOf(*outcome->result), QList<qint64>{33});
}

TEST_F(SelectAttrSheetTest, AnEmptySearchLoadsEveryValueAgainWithoutTheText)
{
    stockValues(3);
    SelectAttrSheetPage *sheet = open(attrType(6, "颜色", true), {2});
    ASSERT_NE(sheet, nullptr);
    tapHead(sheet, "attrSheetSearch");
    // Matches 色3 alone, so the chosen value 2 is hidden and its choice has to survive both
    // reloads.
    answerInput(QStringLiteral("3"));
    EXPECT_EVENTUALLY(!sheet->isLoading() && sheet->values().size() == 1);
    tapHead(sheet, "attrSheetSearch");
    answerInput(QString());
    EXPECT_EVENTUALLY(!sheet->isLoading() && sheet->values().size() == 3);
    const auto loads = server.requestsTo(QStringLiteral("base/std/attr"));
    // The opening, the search for "3" and the emptied search.
    ASSERT_EQ(loads.size(), 3);
    EXPECT_FALSE(loads[2].query.hasQueryItem(QStringLiteral("q")));
    EXPECT_EQ(shownChosen(sheet), (QList<qint64>{2}));
}

TEST_F(SelectAttrSheetTest, SelectAllInvertsTheChoiceAndClearUnchoosesEverything)
{
    stockValues(5);
    SelectAttrSheetPage *sheet = open(attrType(6, "颜色", true), {2, 4});
    ASSERT_NE(sheet, nullptr);
    tapHead(sheet, "attrSheetInvert");
    EXPECT_EQ(shownChosen(sheet), (QList<qint64>{1, 3, 5}));
    // Inverting twice leads back to the start: 2 and 4 become 1, 3 and 5, then 2 and 4 again.
    tapHead(sheet, "attrSheetInvert");
    EXPECT_EQ(shownChosen(sheet), (QList<qint64>{2, 4}));
    tapHead(sheet, "attrSheetClear");
    EXPECT_TRUE(shownChosen(sheet).isEmpty());
    EXPECT_FALSE(outcome->closed);
    tapHead(sheet, "attrSheetConfirm");
    EXPECT_EVENTUALLY(outcome->closed);
    // Confirming nothing is still an answer: the result is present and empty.
    ASSERT_TRUE(outcome->result.has_value());
    EXPECT_TRUE(outcome->result->isEmpty());
}

TEST_F(SelectAttrSheetTest, AFailedLoadShowsNoValuesButTheAddButton)
{
    // Registered before the sheet opens, so its first load is the one that fails. open() still
    // waits for loading to end, which a failure must bring about as well.
    server.onJson("GET", "base/std/attr", Json{{"retCode", -1}, {"msg", "服务繁忙"}});
    SelectAttrSheetPage *sheet = open(attrType(6, "颜色", true), {1});
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->values().isEmpty());
    EXPECT_TRUE(sheet->valueButtons().isEmpty());
    auto *add = sheet->findChild<QWidget *>(QStringLiteral("attrValueAdd"));
    ASSERT_NE(add, nullptr);
    EXPECT_TRUE(add->isVisible());
}

TEST_F(SelectAttrSheetTest, TheSheetLooksAsDrawn)
{
    stockValues(9);
    // Index 6 is value 7. The long name puts the width limit checked below to use.
    stock[6].name = QStringLiteral("一个很长很长的颜色名称");
    SelectAttrSheetPage *sheet = open(attrType(6, "颜色", true), {2, 5});
    ASSERT_NE(sheet, nullptr);
    for (SelectButton *b : sheet->valueButtons())
        EXPECT_LE(b->width(), SelectAttrSheetPage::kValueMaxWidth);
    // Every value is on show, beside the others in rows of four, the add button in the last cell.
    const QWidget *add = sheet->findChild<QWidget *>(QStringLiteral("attrValueAdd"));
    ASSERT_NE(add, nullptr);
    const QWidget *first = sheet->valueButtons().first();
    // With four to a row the fifth button starts the second one: same left edge, further down.
    const QWidget *fifth = sheet->valueButtons().at(4);
    EXPECT_EQ(first->x(), fifth->x());
    EXPECT_GT(fifth->y(), first->y());
    const QWidget *last = sheet->valueButtons().last();
    // Both centres are mapped to the sheet, as x() and y() are relative to each widget's own
    // parent. Nine values fill two rows and one cell, so the add button comes right after the
    // ninth.
    const QPoint lastAt = last->mapTo(sheet, last->rect().center());
    const QPoint addAt = add->mapTo(sheet, add->rect().center());
    EXPECT_NEAR(addAt.y(), lastAt.y(), 2);
    EXPECT_GT(addAt.x(), lastAt.x());
    shot(QStringLiteral("select_attr_sheet"));
    root()->grab().save(artefactPath(QStringLiteral("select_attr_sheet.png")));
}

TEST_F(SelectAttrSheetTest, AConfirmBeforeTheValuesCameInHandsNothingBack)
{
    stockValues(3);
    server.on("GET", "base/std/attr", [this](const StandinServer::Request &) {
        Json rows = Json::array();
        for (const AttrData &v : std::as_const(stock))
            rows.push_back(v.toJson());
        StandinServer::Reply reply = StandinServer::Reply::json(ok(rows));
        // The reply is kept back until releaseHeld(), which holds the sheet in its loading state.
        reply.held = true;
        return reply;
    });
    outcome = std::make_shared<Outcome>();
    // Started directly because open() waits for the loading to end, which cannot happen while the
    // reply is held.
    run(attrType(6, "颜色", true), {value(2, QStringLiteral("色2"), 6)}, outcome);
    SelectAttrSheetPage *sheet = nullptr;
    EXPECT_EVENTUALLY((sheet = visible<SelectAttrSheetPage>(QStringLiteral("selectAttrSheet"))) != nullptr &&
                      server.heldCount() == 1);
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isLoading());
    // Confirming now must do nothing: the sheet stays open and value 2, chosen beforehand, is not
    // lost.
    tapHead(sheet, "attrSheetConfirm");
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_FALSE(outcome->closed);

    server.releaseHeld();
    EXPECT_EVENTUALLY(!sheet->isLoading());
    EXPECT_EQ(shownChosen(sheet), (QList<qint64>{2}));
    tapHead(sheet, "attrSheetConfirm");
    EXPECT_EVENTUALLY(outcome->closed);
    ASSERT_TRUE(outcome->result.has_value());
    EXPECT_EQ(idsOf(*outcome->result), (QList<qint64>{2}));
}

TEST_F(SelectAttrSheetTest, ManyValuesScrollWithTheWheelAndThePageKeys)
{
    stockValues(80);
    SelectAttrSheetPage *sheet = open(attrType(6, "颜色", true), {});
    ASSERT_NE(sheet, nullptr);
    auto *view = sheet->findChild<MousePanScrollView *>(QStringLiteral("attrValueView"));
    ASSERT_NE(view, nullptr);
    QScrollBar *bar = view->verticalScrollBar();
    // The values must overflow the view, or there would be nothing to scroll and the checks below
    // could not pass.
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), 0);

    QWidget *target = sheet->valueButtons().first();
    const QPointF at = QRectF(target->rect()).center();
    // An angle delta of -120 is one notch of a usual wheel turned towards the user, which scrolls
    // down.
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &wheel);
    EXPECT_EVENTUALLY(bar->value() > 0);
    const int afterWheel = bar->value();

    QTest::keyClick(view->scrollArea(), Qt::Key_PageDown);
    EXPECT_EVENTUALLY(bar->value() > afterWheel);
}
