// The table-body editor over the desktop window: catalogue buttons, taps on the sample table's
// cells and the tool bar, driven with real mouse and key events.
#include "print/template/print_edit_table_page.h"

#include "print/print_bill_pdf.h"
#include "print/print_widgets.h"
#include "support/test_paths.h"
#include "template_editor_fixture.h"
#include "util/device_utils.h"
#include "util/font_util.h"
#include "util/seam_timer.h"
#include "widgets/check/ex_check_box.h"

#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <memory>

// Fixture that drives the editor as a user would: useTable fills the shared PrintModel with a
// template, open shows the page, the tap and press helpers send events to its widgets, and the
// checks read the model back. A page opened on an existing row edits that row in place, so
// tableRow() shows changes before any save; a new table is held by the page alone, so those tests
// read page->printRow() until it is saved.
class PrintEditTableTest : public TemplateEditorFixture
{
protected:
    void SetUp() override
    {
        TemplateEditorFixture::SetUp();
        // A scale other than 1 is in force before a page opens, so a page that sets the scale to 1
        // and puts the old one back can be told from one that does nothing.
        PrintModel::setEnglishCharScale(1.2);
        // Built anew for each test because some tests append to the catalogue or clear it. The
        // page is handed this same pointer, so such changes are made before open.
        m_groups = std::make_shared<QList<PrtFieldData>>(tableGroups());
    }

    void TearDown() override
    {
        // Done here and not at the end of the test that installs the clock, because a failed
        // ASSERT returns early and would leave the manual clock in place for the tests after it.
        ManualClock::uninstall();
        TemplateEditorFixture::TearDown();
    }

    // Opens the editor on row (none: a new table) as the template page does on the desktop.
    PrintEditTablePage *open(PrintRow *row, qint64 order = 0)
    {
        // Each open gets a fresh slot. The outer optional is filled when the route answers, the
        // QVariant inside is the answer itself. A page opened earlier in the same test holds its
        // own slot and can't mark the new one as closed.
        m_result = std::make_shared<std::optional<QVariant>>();
        // The coroutine is started and not awaited, since it ends only when the page closes. Slot
        // and arguments go in as parameters, not captures: parameters are copied into the
        // coroutine frame, while captures would die with the temporary lambda at the end of this
        // statement, before the co_await resumes.
        [](std::shared_ptr<std::optional<QVariant>> out, PrintRowEditorArgs args) -> QCoro::Task<void> {
            *out = co_await Routes::inst().to<PrintEditTablePage>(args, {.width = PrintEditTablePage::kDesktopWidth});
        }(m_result, PrintRowEditorArgs{m_groups, row, order});
        PrintEditTablePage *page = nullptr;
        // The assignment sits inside the condition so that each try looks for the page again. On a
        // time-out page stays null, which is why the tests follow open with ASSERT_TRUE(page).
        EXPECT_EVENTUALLY((page = topScreen<PrintEditTablePage>()));
        QApplication::processEvents();
        return page;
    }

    bool closed() const { return m_result && m_result->has_value(); }
    // An invalid QVariant comes back both while the page is open and after it closed without an
    // answer, so a test must ask closed() as well to tell the two apart.
    QVariant result() const { return m_result && *m_result ? **m_result : QVariant(); }

    // A template with one table row of the given catalogue titles (the template's own form).
    void useTable(const QStringList &titles, const Json &extra = Json::object())
    {
        // The columns come from a fresh tableGroups(), not from m_groups, so entries a test adds
        // to m_groups can't be named here and must be tapped in on the page. Clearing m_groups
        // likewise leaves the table's columns intact.
        Json fields = Json::array();
        int order = 0;
        const QList<PrtFieldData> groups = tableGroups();
        // The titles are the outer loop, so the columns stand in the order asked for and not in
        // catalogue order. Only the first group is searched, and a title it does not have is
        // passed over without an error.
        for (const QString &title : titles)
            for (const PrtFieldDataFieldList &e : groups.first().fieldList)
                if (e.title == title) {
                    // The id and the style are dereferenced, so the entries named must have both.
                    // Each column starts centred (align 1) with width share 1; the tests count
                    // from these values, for example 1 to 2 after one press of the widen button.
                    Json f{{"type", "field"},       {"field_id", *e.id},    {"entity", "goods"},
                           {"key", e.key.toStdString()}, {"title", title.toStdString()},
                           {"ex_value", title.toStdString()}, {"style", e.style->toStdString()},
                           {"align", 1},            {"flex_value", 1},       {"col_order", order++}};
                    // The key is left out when the entry has no sub-entity, so that the parsed
                    // column has none either instead of an empty one.
                    if (e.subEntity)
                        f["sub_entity"] = e.subEntity->toStdString();
                    fields.push_back(f);
                }
        Json table{{"row_type", "table"},   {"row_order", 1},          {"first_row_height", 0},
                   {"row_table_style", 1}, {"row_table_border", 0}, {"row_table_hide_title", false},
                   {"field", fields}};
        // Applied last, so a key in extra replaces the default of the same name. Passing "total"
        // with an empty array gives a table with an empty total row; without the key the table has
        // no total row at all.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            table[it.key()] = it.value();
        // One text row goes above the table and one below it. They put the table at index 1, where
        // tableRow() looks, and let tests see that neighbouring rows keep their place or move
        // down.
        Json text{{"row_type", "text"},
                  {"first_row_height", 0},
                  {"field", Json::array({Json{{"type", "text"}, {"value", "销售单"}, {"col_order", 0}}})}};
        Json head = text;
        head["row_order"] = 0;
        Json tail = text;
        tail["row_order"] = 2;
        useTemplate(templateOf(Json{{"page_width", 80}, {"row", Json::array({head, table, tail})}}));
    }

    // Looks the row up by index on each call, so the result follows the list when rows are added
    // or a new template is loaded. It means the table only while a template from useTable still
    // has it at index 1; after the table is deleted, index 1 is the closing text row.
    static PrintRow *tableRow() { return &PrintModel::instance().templateRows[1]; }

    static QStringList titles(const PrintRow &row)
    {
        QStringList out;
        for (const PrtTemplateDataRowField &f : row.row.field)
            out << f.title.value_or(QString());
        return out;
    }

    // The catalogue button of an entry, by its title (and extra key).
    static ExButton *entryButton(PrintEditTablePage *page, const QString &title, const QString &exKey = {})
    {
        // Title and extra key must both match. A button without the entryExKey property gives an
        // empty string, which fits the default argument, so ordinary entries need no key.
        // isVisibleTo skips buttons hidden inside the page without requiring the window itself to
        // be on screen.
        for (ExButton *b : page->findChildren<ExButton *>(QStringLiteral("tableEntry")))
            if (b->text() == title && b->property("entryExKey").toString() == exKey && b->isVisibleTo(page))
                return b;
        return nullptr;
    }
    void tapEntry(PrintEditTablePage *page, const QString &title, const QString &exKey = {})
    {
        // The button is looked up at each tap by its present title, so after a rename the new name
        // has to be used.
        ExButton *b = entryButton(page, title, exKey);
        ASSERT_TRUE(b) << title.toStdString();
        click(b);
        settle(page);
    }
    // How the catalogue shows an entry: the selected column's orange, a placed column's deep
    // primary colour, or free.
    static QString entryState(PrintEditTablePage *page, const QString &title, const QString &exKey = {})
    {
        ExButton *b = entryButton(page, title, exKey);
        if (!b)
            return QStringLiteral("<none>");
        const QColor fill = b->shownFill().value_or(QColor());
        if (fill == QColor::fromRgba(0xFFFB7135))
            return QStringLiteral("selected");
        return fill == currentTheme().deepPrimary ? QStringLiteral("placed") : QStringLiteral("free");
    }

    // The tool-bar button of a hint; none when it is not offered.
    static ExIconButton *tool(PrintEditTablePage *page, const QString &hint)
    {
        // A button counts as offered when it exists under the tool bar; its visibility is not
        // looked at. Null therefore means that the page did not put the tool there for the present
        // style, border and selection.
        QWidget *bar = page->findChild<QWidget *>(QStringLiteral("tableToolBar"));
        if (!bar)
            return nullptr;
        for (ExIconButton *b : bar->findChildren<ExIconButton *>())
            if (b->params().tooltip == hint)
                return b;
        return nullptr;
    }
    void press(PrintEditTablePage *page, const QString &hint)
    {
        ExIconButton *b = tool(page, hint);
        ASSERT_TRUE(b) << hint.toStdString();
        click(b);
        settle(page);
    }
    // Waits until the sample table of the last change is on show.
    static void settle(PrintEditTablePage *page)
    {
        // Pending events run first, so that a change just made can start its new preview before
        // previewSettled() is asked; otherwise the answer might still be about the preview before
        // the change. A null page passes at once.
        QApplication::processEvents();
        EXPECT_EVENTUALLY(!page || page->previewSettled());
    }
    static QStringList offered(PrintEditTablePage *page, const QStringList &hints)
    {
        // The result keeps the order of hints, not that of the bar, so an expected list is written
        // in the order of the argument.
        QStringList out;
        for (const QString &h : hints)
            if (tool(page, h))
                out << h;
        return out;
    }

    // Taps the preview cell of the given row (0 the header) whose text starts with text.
    void tapCell(PrintEditTablePage *page, int rowIndex, const QString &text)
    {
        settle(page);
        // The visible row widgets, in child order, stand for the preview's rows from top to
        // bottom. Hidden ones are left out so that they don't shift rowIndex.
        QList<PrintRowWidget *> rows;
        for (PrintRowWidget *w : page->findChildren<PrintRowWidget *>())
            if (w->isVisibleTo(page))
                rows << w;
        ASSERT_LT(rowIndex, rows.size());
        PrintRowWidget *w = rows.at(rowIndex);
        const int y = w->height() / 2;
        int first = -1;
        int last = -1;
        // The cells are not widgets of their own, so the cell's extent is found by asking cellAt
        // for each pixel along the middle of the row. If the text matches from x = 40 to 79, the
        // click lands at (40 + 79) / 2 = 59, well away from the neighbours.
        for (int x = 0; x < w->width(); ++x) {
            const PrintCellPtr cell = w->cellAt(QPointF(x, y));
            QString shown = cell ? cell->value : QString();
            // In a grid a cell's text can carry the vertical line, and "┃数量" would not start with
            // "数量". Only this one character is removed, so a test can still look for a corner such
            // as "┏".
            shown.remove(QChar(u'┃'));
            if (cell && shown.trimmed().startsWith(text)) {
                if (first < 0)
                    first = x;
                last = x;
            } else if (first >= 0) {
                // The first run of matching pixels has ended. Going on could find a later cell
                // with the same beginning and stretch last across the cells between them.
                break;
            }
        }
        ASSERT_GE(first, 0) << "no cell " << text.toStdString() << " in preview row " << rowIndex;
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint((first + last) / 2, y));
        QApplication::processEvents();
    }
    // The preview row index of the total row (the first that has total cells; a long total text
    // goes on in the rows under it).
    static int totalRowIndex(PrintEditTablePage *page)
    {
        // Counts visible rows only, the same filter the callers use to build their lists, so the
        // index fits those lists. It stays -1 when the preview has no total row, and callers check
        // for that before using at().
        int index = -1;
        int i = 0;
        for (PrintRowWidget *w : page->findChildren<PrintRowWidget *>()) {
            if (!w->isVisibleTo(page))
                continue;
            if (index < 0 && !w->row().cells.isEmpty() &&
                w->row().cells.first()->field.type == QStringLiteral("total"))
                index = i;
            ++i;
        }
        return index;
    }

    // Types text into the top input dialog and confirms it.
    void answerInput(const QString &text, const QString &expectedTitle = {})
    {
        // The dialog may open some event-loop turns after the press that asked for it, so its line
        // edit is waited for.
        EXPECT_EVENTUALLY(topRoute() && topRoute()->findChild<QLineEdit *>());
        if (!expectedTitle.isEmpty())
            EXPECT_TRUE(topDialogText().contains(expectedTitle)) << topDialogText().toStdString();
        auto *edit = topRoute()->findChild<QLineEdit *>();
        ASSERT_TRUE(edit);
        // The field may already hold the present name. Selecting it all makes insert replace it:
        // with "提成" in the field, typing "提成额" gives "提成额" and not "提成提成额".
        edit->selectAll();
        edit->insert(text);
        // Return confirms the dialog, but the page may act on the answer later. Callers therefore
        // wait for the effect, such as the new title, instead of checking it straight away.
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
    }

    // "保存" through its desktop key.
    static void save(PrintEditTablePage *page)
    {
        // Sends Alt+S to the page. Callers wait for closed() afterwards, because the route's
        // answer can arrive after this returns.
        QTest::keyClick(page, Qt::Key_S, Qt::AltModifier);
        QApplication::processEvents();
    }

    QStringList toastTexts() const
    {
        // The messages in the order they were shown since seam->toasts was last cleared, so
        // comparing the whole list also proves that no further toast came.
        QStringList out;
        for (const auto &t : seam->toasts)
            out << t.message;
        return out;
    }

    std::shared_ptr<QList<PrtFieldData>> m_groups;
    std::shared_ptr<std::optional<QVariant>> m_result;
};

// ---- tool bar by style, border and selection ----------------------------------------------------

TEST_F(PrintEditTableTest, ToolBarFollowsTheStyleTheSelectionAndTheBorder)
{
    PrintEditTablePage *page = open(nullptr);
    ASSERT_TRUE(page);
    // The tools whose presence depends on the table's state. offered() filters this list, so each
    // check below covers what must be missing as well as what must be there.
    const QStringList byStyle{"显示/隐藏列头", "货号名称等是否重复显示在每行", "列转行，例如尺码横排显示",
                              "列内容放置到货品底部整行显示（例如备注，赠送等）", "层叠风格货品首行倍高"};
    EXPECT_EQ(page->printRow()->row.rowTableStyle, 1) << "a new table lays SKU lines out";
    tapEntry(page, "名称");
    EXPECT_EQ(offered(page, byStyle), QStringList({"显示/隐藏列头", "货号名称等是否重复显示在每行",
                                                   "列内容放置到货品底部整行显示（例如备注，赠送等）"}));
    tapEntry(page, "规格");
    EXPECT_TRUE(tool(page, "列转行，例如尺码横排显示")) << "offered while a SKU column is selected";
    press(page, "列转行，例如尺码横排显示");
    // 规格 was tapped second and stands at index 1, so this also shows that the press went to the
    // selected column and not to 名称.
    EXPECT_EQ(page->printRow()->row.field.at(1).style, QStringLiteral("横排展示"));

    click(page->findChild<ExCheckBox *>(QStringLiteral("tableStyle2")));
    QApplication::processEvents();
    EXPECT_EQ(page->printRow()->row.rowTableStyle, 2);
    EXPECT_EQ(offered(page, byStyle), QStringList({"层叠风格货品首行倍高"}));
    press(page, "层叠风格货品首行倍高");
    EXPECT_EQ(page->printRow()->row.firstRowHeight.optional(), 1);

    // Back to style 1, where the bottom-line tool exists. Style 2 does not offer it, so its
    // absence would prove nothing about the border; the ASSERT below makes sure it is there before
    // the grid is switched on.
    click(page->findChild<ExCheckBox *>(QStringLiteral("tableStyle1")));
    QApplication::processEvents();
    ASSERT_TRUE(tool(page, "列内容放置到货品底部整行显示（例如备注，赠送等）"));
    press(page, "网格横线边框");
    EXPECT_EQ(page->printRow()->row.rowTableBorder, 1);
    EXPECT_FALSE(tool(page, "列内容放置到货品底部整行显示（例如备注，赠送等）")) << "no bottom line inside a grid";
}

TEST_F(PrintEditTableTest, WithoutSelectionOneColumnIsTakenAndTwoAskForAChoice)
{
    useTable({"名称"});
    PrintEditTablePage *page = open(tableRow(), 1);
    ASSERT_TRUE(page);
    // Nothing has been selected since the page opened. The column starts centred, so align going
    // from 1 to 0 shows that the press reached it.
    press(page, "列文字居左");
    EXPECT_EQ(tableRow()->row.field.at(0).align, 0) << "the only column is the one meant";
    press(page, "所选列变宽");
    EXPECT_EQ(tableRow()->row.field.at(0).flexValue, 2);
    EXPECT_TRUE(toastTexts().isEmpty());

    // The selection is dropped in the model by hand, before and after the tap, because tapping an
    // entry in selects the new column. What is left is the state under test: two columns and none
    // chosen.
    tableRow()->row.selectField.reset();
    tapEntry(page, "数量");
    tableRow()->row.selectField.reset();
    // A copy of the whole column list, so the comparison in the loop notices a change of
    // alignment, width, order or wrapping in either column.
    const QList<PrtTemplateDataRowField> before = tableRow()->row.field;
    for (const char *hint : {"列文字居右", "所选列变宽", "所选列后移", "列文本超长截断和换行"}) {
        SCOPED_TRACE(hint);
        // Cleared in each round so that the check below means exactly one toast for this press,
        // not those of the earlier hints.
        seam->toasts.clear();
        press(page, QString::fromUtf8(hint));
        EXPECT_EQ(toastTexts(), QStringList({"请在上面先点选择列"}));
        EXPECT_EQ(tableRow()->row.field, before);
    }
}

TEST_F(PrintEditTableTest, AnEntryGoesRightAfterTheSelectedColumnAndTheOrdersRunFromZero)
{
    PrintEditTablePage *page = open(nullptr);
    ASSERT_TRUE(page);
    // Each new column is selected as it is placed and the next one goes after it, so three taps
    // give the columns in tapping order.
    for (const char *title : {"序号", "名称", "数量"})
        tapEntry(page, QString::fromUtf8(title));
    tapCell(page, 0, "名称");
    EXPECT_EQ(page->printRow()->row.selectField->title, QStringLiteral("名称"));
    EXPECT_EQ(entryState(page, "名称"), "selected");
    tapEntry(page, "单价");

    const PrintRow &row = *page->printRow();
    EXPECT_EQ(titles(row), QStringList({"序号", "名称", "单价", "数量"}));
    // 数量 had order 2 before the insertion and must have 3 now. Inserting without renumbering would
    // leave two columns with the same order.
    for (qsizetype i = 0; i < row.row.field.size(); ++i)
        EXPECT_EQ(row.row.field.at(i).colOrder, i);
    EXPECT_EQ(row.row.selectField->title, QStringLiteral("单价"));
    EXPECT_EQ(entryState(page, "单价"), "selected");
    EXPECT_EQ(entryState(page, "名称"), "placed");
    EXPECT_EQ(entryState(page, "金额"), "free");
    // A column is placed as the catalogue has it, centred, its title as header.
    const PrtTemplateDataRowField &price = row.row.field.at(2);
    EXPECT_EQ(price.type, QStringLiteral("field"));
    EXPECT_EQ(price.key, QStringLiteral("price"));
    EXPECT_EQ(price.align, 1);
    EXPECT_EQ(price.exValue, QStringLiteral("单价"));

    // Tapping a placed entry takes its column out again, even when another column (here 单价) is the
    // selected one.
    tapEntry(page, "名称");
    EXPECT_EQ(titles(*page->printRow()), QStringList({"序号", "单价", "数量"})) << "a placed entry goes again";
    EXPECT_EQ(entryState(page, "名称"), "free");

    // Inside a full grid the header is the second row; a grid line selects nothing.
    press(page, "网格全边框");
    tapCell(page, 1, "数量");
    EXPECT_EQ(page->printRow()->row.selectField->title, QStringLiteral("数量"));
    tapCell(page, 0, "┏");
    EXPECT_EQ(page->printRow()->row.selectField->title, QStringLiteral("数量"));
    // The taps on the grid line and on the header must leave the catalogue's colouring in step
    // with the model's selection.
    EXPECT_EQ(entryState(page, "数量"), "selected");
}

TEST_F(PrintEditTableTest, TheCalculatedColumnsSharingAnIdStayApartByTheirExtraKey)
{
    PrtFieldData &goods = m_groups->first();
    // Both entries get id 117 and an empty key, so nothing but exKey and the title tells them
    // apart. They are added before open, as the page builds its buttons from this catalogue.
    for (const auto &[key, title] : {std::pair{"data_column_field_calc_1", "毛利"}, {"data_column_field_calc_2", "提成"}}) {
        PrtFieldDataFieldList calc = entry(117, title, "goods", "", "二级明细", "item_list");
        calc.exKey = QString::fromLatin1(key);
        goods.fieldList.append(calc);
    }
    PrintEditTablePage *page = open(nullptr);
    ASSERT_TRUE(page);
    tapEntry(page, "名称");
    tapEntry(page, "毛利", "data_column_field_calc_1");
    EXPECT_EQ(entryState(page, "毛利", "data_column_field_calc_1"), "selected");
    EXPECT_EQ(entryState(page, "提成", "data_column_field_calc_2"), "free");
    tapEntry(page, "提成", "data_column_field_calc_2");
    EXPECT_EQ(entryState(page, "毛利", "data_column_field_calc_1"), "placed");
    EXPECT_EQ(entryState(page, "提成", "data_column_field_calc_2"), "selected");

    // 提成 was tapped last and is the selected column, so the rename must reach it and leave 毛利
    // alone, although the two share an id.
    press(page, "修改列头名称或字段标题");
    answerInput("提成额", "请输入新的名称");
    EXPECT_EVENTUALLY_EQ(titles(*page->printRow()), QStringList({"名称", "毛利", "提成额"}));
    EXPECT_TRUE(entryButton(page, "提成额", "data_column_field_calc_2"));
    EXPECT_TRUE(entryButton(page, "毛利", "data_column_field_calc_1"));

    // The tap must take out the column with the same extra key. Matching by id 117 alone could
    // just as well remove 提成额, which the checks below would show.
    tapEntry(page, "毛利", "data_column_field_calc_1");
    EXPECT_EQ(titles(*page->printRow()), QStringList({"名称", "提成额"}));
    EXPECT_EQ(page->printRow()->row.field.at(1).exKey, QStringLiteral("data_column_field_calc_2"));
    EXPECT_EQ(page->printRow()->cells.size(), 2) << "the cells follow the columns";
}

// ---- deleting, renaming and saving --------------------------------------------------------------

TEST_F(PrintEditTableTest, ALongPressRenamesAnEntryAndItsColumn)
{
    // Installed before the page exists, so the press timer runs on this clock and the long press
    // needs no real waiting.
    ManualClock::install();
    useTable({"名称", "数量"});
    PrintEditTablePage *page = open(tableRow(), 1);
    ASSERT_TRUE(page);
    const auto longPress = [&](const QString &title) {
        ExButton *b = entryButton(page, title);
        ASSERT_TRUE(b) << title.toStdString();
        // Press, hold time and release are sent one by one. The release that ends a long press
        // must not count as a tap as well: a tap would place 单价, and would remove 名称 from the
        // table, and the title lists below rule out both.
        QTest::mousePress(b, Qt::LeftButton, {}, b->rect().center());
        ManualClock::advance(ExIconButton::kLongPressMs);
        QTest::mouseRelease(b, Qt::LeftButton, {}, b->rect().center());
        QApplication::processEvents();
    };
    // An entry not in the table only takes the name; placed, its column is headed by it.
    longPress("单价");
    answerInput("售价", "请输入新的名称");
    EXPECT_EVENTUALLY(entryButton(page, "售价"));
    EXPECT_EQ(titles(*tableRow()), QStringList({"名称", "数量"}));
    // Placing the entry after its rename shows that the catalogue kept the name: the new column
    // takes it both as its title and as its printed header.
    tapEntry(page, "售价");
    EXPECT_EQ(titles(*tableRow()), QStringList({"名称", "数量", "售价"}));
    EXPECT_EQ(tableRow()->row.field.at(2).exValue, QStringLiteral("售价"));

    longPress("名称");
    answerInput("品名", "请输入新的名称");
    EXPECT_EVENTUALLY_EQ(titles(*tableRow()), QStringList({"品名", "数量", "售价"}));
    EXPECT_EQ(tableRow()->row.field.at(0).exValue, QStringLiteral("品名"));
    EXPECT_FALSE(closed());
}

TEST_F(PrintEditTableTest, RenamingAColumnTheCatalogueDoesNotHaveTellsToChooseOne)
{
    useTable({"名称"});
    // Only the page's catalogue is emptied; the table keeps the column useTable gave it. The
    // single column would be taken without a selection, so the toast comes from the entry missing
    // in the catalogue.
    m_groups->clear(); // the catalogue request failed
    PrintEditTablePage *page = open(tableRow(), 1);
    ASSERT_TRUE(page);
    press(page, "修改列头名称或字段标题");
    EXPECT_EQ(toastTexts(), QStringList({"请先点选择列！"}));
    EXPECT_FALSE(topDialogText().contains(QStringLiteral("请输入新的名称")));
}

TEST_F(PrintEditTableTest, DeletingTheOnlyColumnAfterTheQuestionRemovesTheTable)
{
    useTable({"名称"});
    PrintEditTablePage *page = open(tableRow(), 1);
    ASSERT_TRUE(page);
    // No column is selected first: with a single one, the delete button takes it as meant. Since
    // the table would be left empty, the page asks before removing the whole row.
    press(page, "删除选中列");
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("确认删除表格吗？")));
    confirmTop();
    EXPECT_EVENTUALLY(closed());
    EXPECT_FALSE(result().isValid()) << "closed with no result";
    // The template had three rows (text, table, text). The two left must both be text, which shows
    // that the table went and not a neighbour.
    ASSERT_EQ(PrintModel::instance().templateRows.size(), 2);
    for (const PrintRow &r : PrintModel::instance().templateRows)
        EXPECT_EQ(r.row.rowType, QStringLiteral("text"));
}

TEST_F(PrintEditTableTest, DeletingOneOfSeveralColumnsAsksNothing)
{
    useTable({"名称", "数量", "金额"});
    PrintEditTablePage *page = open(tableRow(), 1);
    ASSERT_TRUE(page);
    // With three columns and none selected there is no column to take as meant, unlike in a table
    // of one, so the press must change nothing.
    press(page, "删除选中列");
    EXPECT_EQ(titles(*tableRow()), QStringList({"名称", "数量", "金额"})) << "nothing selected, nothing deleted";
    tapCell(page, 0, "数量");
    press(page, "删除选中列");
    EXPECT_FALSE(topDialogText().contains(QStringLiteral("确认删除表格吗？")));
    EXPECT_EQ(titles(*tableRow()), QStringList({"名称", "金额"}));
    EXPECT_EQ(tableRow()->row.selectField->title, QStringLiteral("金额")) << "the last column is selected";
    EXPECT_FALSE(closed());
}

TEST_F(PrintEditTableTest, ARenamedColumnPrintsItsNameAfterSave)
{
    useTable({"名称", "数量"});
    PrintEditTablePage *page = open(tableRow(), 1);
    ASSERT_TRUE(page);
    tapCell(page, 0, "数量");
    press(page, "修改列头名称或字段标题");
    answerInput("件数", "请输入新的名称");
    // Waited for before saving, because the dialog's answer may reach the page some turns later
    // and an early save could store the old name.
    EXPECT_EVENTUALLY(entryButton(page, "件数")); // the catalogue entry takes the name
    save(page);
    EXPECT_EVENTUALLY(closed());
    EXPECT_EQ(result(), QVariant(true));
    // Read from the template and not through the page, which has closed by now.
    const PrtTemplateDataRowField &qty = PrintModel::instance().templateRows[1].row.field.at(1);
    EXPECT_EQ(qty.title, QStringLiteral("件数"));
    EXPECT_EQ(qty.exValue, QStringLiteral("件数"));
}

TEST_F(PrintEditTableTest, ANewTableJoinsTheTemplateAtSaveOnlyWithColumns)
{
    for (const bool withColumns : {true, false}) {
        SCOPED_TRACE(withColumns);
        // Reloads the template for each round, so the second one does not start with the table the
        // first one added.
        useTable({"名称"});
        // The order 1 is the place the new table shall take, which the old table holds at this
        // point.
        PrintEditTablePage *page = open(nullptr, 1);
        ASSERT_TRUE(page);
        if (withColumns) {
            tapEntry(page, "名称");
            tapEntry(page, "数量");
        }
        EXPECT_EQ(PrintModel::instance().templateRows.size(), 3) << "nothing joins before save";
        save(page);
        EXPECT_EVENTUALLY(closed());
        // Saving answers true even when the table has no columns and nothing was added.
        EXPECT_EQ(result(), QVariant(true));
        const QList<PrintRow> &rows = PrintModel::instance().templateRows;
        if (!withColumns) {
            ASSERT_EQ(rows.size(), 3);
            EXPECT_EQ(rows.at(1).row.rowOrder, 1) << "the rows keep their places";
            continue;
        }
        ASSERT_EQ(rows.size(), 4);
        QList<qint64> orders;
        for (const PrintRow &r : rows)
            orders << r.row.rowOrder.value_or(-1);
        // Worked through: the rows had 0, 1, 2. The new table takes 1, the old table goes from 1
        // to 2 and the closing text from 2 to 3. A row without an order would show up as -1.
        EXPECT_EQ(orders, QList<qint64>({0, 1, 2, 3})) << "the rows from the new one's place on move down";
        const PrintRow &added = rows.at(1);
        EXPECT_EQ(added.row.rowType, QStringLiteral("table"));
        EXPECT_EQ(titles(added), QStringList({"名称", "数量"}));
        EXPECT_EQ(added.cells.size(), 2);
        EXPECT_EQ(titles(rows.at(2)), QStringList({"名称"})) << "the old table is below it";
    }
}

// Every way out puts back the character scale found when the page was made; while it is open
// the table is measured as on paper.
TEST_F(PrintEditTableTest, TheCharacterScaleIsOneWhileOpenAndComesBackOnEveryWayOut)
{
    const QStringList ways{"save", "esc", "delete table", "destroyed"};
    for (const QString &way : ways) {
        SCOPED_TRACE(way.toStdString());
        useTable({"名称"});
        // Set again in each round, so that a way out that failed to restore the scale does not
        // spoil the next round's start.
        PrintModel::setEnglishCharScale(1.2);
        PrintEditTablePage *page = open(tableRow(), 1);
        ASSERT_TRUE(page);
        EXPECT_EQ(PrintModel::englishCharScale(), 1.0);
        if (way == "save") {
            save(page);
        } else if (way == "esc") {
            QTest::keyClick(page, Qt::Key_Escape);
        } else if (way == "delete table") {
            // The table has one column, so deleting it deletes the table and brings up the
            // question that confirmTop answers.
            press(page, "删除选中列");
            confirmTop();
        } else {
            // The page is destroyed without the route being answered, so closed() is not waited
            // for. The scale is checked at once, which means the destructor itself must restore
            // it.
            delete page;
            EXPECT_EQ(PrintModel::englishCharScale(), 1.2);
            continue;
        }
        EXPECT_EVENTUALLY(closed());
        EXPECT_EQ(PrintModel::englishCharScale(), 1.2);
        // Only a save gives the caller a value. Escape and deleting the table both close with an
        // invalid QVariant.
        EXPECT_EQ(result().isValid(), way == "save");
    }
}

// ---- the total row -----------------------------------------------------------------------------

class PrintEditTableTotalTest : public PrintEditTableTest
{
protected:
    // Opens a table of the four columns 名称, 单价, 数量, 金额 with an empty total row.
    PrintEditTablePage *openWithTotalRow(const Json &totals = Json::array())
    {
        // The "total" key is passed even when the list is empty: its presence is what gives the
        // table a total row.
        useTable({"名称", "单价", "数量", "金额"}, Json{{"total", totals}});
        return open(tableRow(), 1);
    }
    // Returns a copy, and an empty list both for no total row and for an empty one. Tests that
    // must tell these apart look at row.total itself.
    static QList<TmpDataRowTotal> totals() { return tableRow()->row.total.value_or(QList<TmpDataRowTotal>()); }
    static QStringList cols()
    {
        // The columns each total stands under, in the order the totals are stored. One total over
        // two columns is a single string such as "2,3".
        QStringList out;
        for (const TmpDataRowTotal &t : totals())
            out << t.cols;
        return out;
    }

    // The totals card of the empty place under column (0-based) is opened by a tap on its "+".
    void openPlace(PrintEditTablePage *page, int column)
    {
        const int row = totalRowIndex(page);
        ASSERT_GE(row, 0) << "the preview has a total row";
        QList<PrintRowWidget *> rows;
        for (PrintRowWidget *w : page->findChildren<PrintRowWidget *>())
            if (w->isVisibleTo(page))
                rows << w;
        PrintRowWidget *w = rows.at(row);
        const int y = w->height() / 2;
        PrintCellPtr last;
        for (int x = 0; x < w->width(); ++x) {
            const PrintCellPtr cell = w->cellAt(QPointF(x, y));
            // The match is on exactly this one column. A merged total standing for {2, 3} does not
            // match 2 or 3, so asking for a place it covers ends in the failure below.
            if (cell && cell->tCols == QList<int>{column}) {
                // A placed total under a single column matches as well, so the style is checked to
                // make sure that this is still an empty place.
                ASSERT_EQ(cell->field.style, QStringLiteral("添加合计")) << "column " << column << " is free";
                // x is the first pixel of the cell; two pixels further in keeps the click off the
                // border to the cell before it.
                QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(x + 2, y));
                EXPECT_EVENTUALLY(topRoute() && topRoute()->findChild<QWidget *>(QStringLiteral("totalChoiceCard")));
                return;
            }
        }
        FAIL() << "no place under column " << column;
    }
    // Presses the card's choice whose text starts with text.
    void choose(const QString &text)
    {
        ASSERT_TRUE(topRoute());
        // Compared by the beginning of the text, because the choice for the column's own sum goes
        // on with the column's title, as in "当前列(发货数)".
        for (ExButton *b : topRoute()->findChildren<ExButton *>(QStringLiteral("totalChoice")))
            if (b->text().startsWith(text)) {
                click(b);
                QApplication::processEvents();
                return;
            }
        FAIL() << "no choice " << text.toStdString();
    }
    // Places a total by its choice; the card answers once it has closed.
    void place(PrintEditTablePage *page, int column, const QString &choice)
    {
        // The column strings are compared, not the number of totals. Placing a total beside an
        // equal one merges them: {"0", "2"} becomes {"0", "2,3"}, where the count stays 2 but the
        // list changes.
        const QStringList before = cols();
        openPlace(page, column);
        choose(choice);
        EXPECT_EVENTUALLY(cols() != before);
    }
    // Taps the placed total cell standing for cols.
    void tapTotal(PrintEditTablePage *page, const QList<int> &tCols)
    {
        QList<PrintRowWidget *> rows;
        for (PrintRowWidget *w : page->findChildren<PrintRowWidget *>())
            if (w->isVisibleTo(page))
                rows << w;
        // value() gives null for the index -1 of a preview without a total row, which the ASSERT
        // below catches.
        PrintRowWidget *w = rows.value(totalRowIndex(page));
        ASSERT_TRUE(w);
        const int y = w->height() / 2;
        for (int x = 0; x < w->width(); ++x) {
            const PrintCellPtr cell = w->cellAt(QPointF(x, y));
            if (cell && cell->tCols == tCols) {
                QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(x + 2, y));
                QApplication::processEvents();
                return;
            }
        }
        FAIL() << "no total cell";
    }
};

TEST_F(PrintEditTableTotalTest, TheTotalButtonSwitchesTheRowAndAsksOnlyWhenEntriesWouldGo)
{
    useTable({"名称", "数量"});
    PrintEditTablePage *page = open(tableRow(), 1);
    ASSERT_TRUE(page);
    press(page, "在表格底部添加/删除合计行");
    // The optional now has a value and the list in it is empty. That is the difference between an
    // empty total row and none, and the next press clears it again.
    ASSERT_TRUE(tableRow()->row.total);
    EXPECT_TRUE(tableRow()->row.total->isEmpty());
    const int row = totalRowIndex(page);
    ASSERT_GE(row, 0);
    QList<PrintRowWidget *> rows;
    for (PrintRowWidget *w : page->findChildren<PrintRowWidget *>())
        if (w->isVisibleTo(page))
            rows << w;
    QStringList places;
    for (const PrintCellPtr &cell : rows.at(row)->row().cells)
        places << cell->field.value;
    EXPECT_EQ(places, QStringList({"+", "+"})) << "one place per column";

    press(page, "在表格底部添加/删除合计行");
    EXPECT_FALSE(tableRow()->row.total) << "an empty total row goes without a question";

    press(page, "在表格底部添加/删除合计行");
    place(page, 1, "合计数量");
    ASSERT_EQ(totals().size(), 1);
    // Refusing comes first, because it must leave the total in place for the second round to ask
    // about. Escape keeps the row, confirming removes it with its entry, and the page stays open
    // in both cases.
    for (const bool sure : {false, true}) {
        press(page, "在表格底部添加/删除合计行");
        EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("确认删除合计行吗？")));
        if (sure) {
            confirmTop();
        } else {
            QTest::keyClick(topRoute(), Qt::Key_Escape);
        }
        QApplication::processEvents();
        EXPECT_EVENTUALLY(!topDialogText().contains(QStringLiteral("确认删除合计行吗？")));
        EXPECT_EVENTUALLY_EQ(tableRow()->row.total.has_value(), !sure);
        EXPECT_FALSE(closed());
    }
}

TEST_F(PrintEditTableTotalTest, BillTotalsKeepTheirPrefixOnlyInTheFirstColumnAndAdjacentOnesMerge)
{
    PrintEditTablePage *page = openWithTotalRow();
    ASSERT_TRUE(page);
    place(page, 0, "合计数量");
    ASSERT_EQ(totals().size(), 1);
    const TmpDataRowTotal first = totals().first();
    EXPECT_EQ(first.cols, QStringLiteral("0"));
    EXPECT_EQ(first.exValue, QStringLiteral("合计数量："));
    EXPECT_EQ(first.title, QStringLiteral("合计数量"));
    EXPECT_EQ(first.entity, QStringLiteral("bill"));
    EXPECT_EQ(first.key, QStringLiteral("sum_qty"));
    EXPECT_EQ(first.fieldId, 6);
    EXPECT_EQ(first.align, 1) << "the column's alignment";

    // Columns 2 and 3 are neighbours and get the same total, so they become one entry "2,3". The
    // equal total in column 0 stays apart, since column 1 lies between.
    place(page, 2, "合计数量");
    place(page, 3, "合计数量");
    ASSERT_EQ(cols(), QStringList({"0", "2,3"}));
    EXPECT_EQ(totals().at(1).exValue, QString()) << "no prefix outside column 0";

    // A different total beside it stays apart. A plain text keeps what was typed in any column and
    // shows it there; another text beside it stays a cell of its own.
    PrintEditTablePage *again = openWithTotalRow();
    ASSERT_TRUE(again);
    place(again, 2, "合计数量");
    place(again, 3, "合计金额");
    const auto plainText = [&](int column, const char *text) {
        // The typed text is asked for in a second dialog after the card, so this can't use
        // place(), which waits for the total directly after the choice.
        const QStringList before = cols();
        openPlace(again, column);
        choose("纯文本");
        answerInput(text, "请输入");
        EXPECT_EVENTUALLY(cols() != before);
    };
    plainText(1, "备注");
    // The totals are stored in the order they were placed, not by column, so the text placed last
    // under column 1 comes third.
    EXPECT_EQ(cols(), QStringList({"2", "3", "1"}));
    ASSERT_EQ(totals().size(), 3);
    EXPECT_EQ(totals().at(1).key, QStringLiteral("sum_final_total"));
    EXPECT_EQ(totals().at(2).fieldId, 108);
    EXPECT_EQ(totals().at(2).exValue, QStringLiteral("备注"));
    plainText(0, "签收");
    // The texts under columns 0 and 1 are neighbours of the same kind, yet they are not merged as
    // equal sums are; otherwise one of the typed texts would be lost.
    EXPECT_EQ(cols(), QStringList({"2", "3", "1", "0"}));
    EXPECT_EQ(totals().at(3).exValue, QStringLiteral("签收"));

    // The preview's total row prints each text in its own place.
    QList<PrintRowWidget *> rows;
    for (PrintRowWidget *w : again->findChildren<PrintRowWidget *>())
        if (w->isVisibleTo(again))
            rows << w;
    const int row = totalRowIndex(again);
    ASSERT_GE(row, 0);
    // Cells are looked up by their columns because the stored order (2, 3, 1, 0) differs from the
    // order on paper. A cell standing for columns 2 and 3 would have the key "2,3".
    QMap<QString, QString> printed; // by the columns a cell stands for
    for (const PrintCellPtr &cell : rows.at(row)->row().cells) {
        QStringList at;
        for (const int c : cell->tCols)
            at << QString::number(c);
        printed.insert(at.join(u','), cell->field.exValue);
    }
    EXPECT_EQ(printed.value(QStringLiteral("0")), QStringLiteral("签收"));
    EXPECT_EQ(printed.value(QStringLiteral("1")), QStringLiteral("备注"));
}

TEST_F(PrintEditTableTotalTest, AColumnSumAsksAboutColumnsThatAreNoNumbers)
{
    PrtFieldDataFieldList calc = entry(117, "毛利", "goods", "", "二级明细", "item_list");
    calc.exKey = QStringLiteral("data_column_field_calc_1");
    m_groups->first().fieldList.append(calc);
    useTable({"名称", "单价", "数量"}, Json{{"total", Json::array()}});
    PrintEditTablePage *page = open(tableRow(), 1);
    ASSERT_TRUE(page);
    // The entry exists only in m_groups, so it can't come from useTable. With nothing selected it
    // is placed at the end, which makes it column 3 of the cases below.
    tapEntry(page, "毛利", "data_column_field_calc_1");

    struct Case
    {
        int column;
        const char *key;
        bool asks;
    };
    // The rounds build on each other: each adds one total under the next column, and the totals
    // stay apart because their keys differ. 单价 is the case that asks first. The calculated column
    // has no key of its own, so its sum carries the extra key instead.
    for (const Case &c : {Case{1, "price", true}, Case{2, "qty", false}, Case{3, "data_column_field_calc_1", false}}) {
        SCOPED_TRACE(c.key);
        const qsizetype before = totals().size();
        openPlace(page, c.column);
        choose("当前列");
        if (c.asks) {
            EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("当前列不是数值型列，不能计算合计，确认继续吗?")));
            confirmTop();
        }
        EXPECT_EVENTUALLY_EQ(totals().size(), before + 1);
        // Ends the test here if no total was added, because last() must not be called on an empty
        // list.
        ASSERT_EQ(totals().size(), before + 1);
        const TmpDataRowTotal t = totals().last();
        EXPECT_EQ(t.key, QString::fromUtf8(c.key));
        EXPECT_EQ(t.cols, QString::number(c.column));
        // The sum reads where its column reads.
        EXPECT_EQ(t.entity, QStringLiteral("goods"));
    }
    EXPECT_EQ(totals().at(2).exKey, QStringLiteral("data_column_field_calc_1"));
    EXPECT_EQ(totals().at(2).subEntity, QStringLiteral("item_list"));
}

TEST_F(PrintEditTableTotalTest, ASelectedTotalCellTakesTheAlignWrapCapitalPrefixAndDelete)
{
    PrintEditTablePage *page = openWithTotalRow();
    ASSERT_TRUE(page);
    place(page, 2, "合计数量");
    place(page, 3, "合计数量");
    // The two equal totals have merged into one cell, so totals().first() below is the single
    // entry, and it is found by both of its columns.
    tapTotal(page, {2, 3});
    EXPECT_TRUE(tool(page, "常用于金额显示为中文大写"));
    // Moving and resizing belong to columns and not to a total, so these tools must go while a
    // total cell is selected.
    EXPECT_EQ(offered(page, {"所选列前移", "所选列后移", "所选列变窄", "所选列变宽",
                             "列内容放置货品上部整行显示（例如货品名称很长时）"}),
              QStringList());

    press(page, "列文字居右");
    EXPECT_EQ(totals().first().align, 2);
    press(page, "列文本超长截断和换行");
    EXPECT_EQ(totals().first().wrap, 1);
    // The button switches between 1 and 0. Three presses show that it works both ways and leave
    // the capital form on.
    for (const int capital : {1, 0, 1}) {
        press(page, "常用于金额显示为中文大写");
        EXPECT_EQ(totals().first().capital, capital);
    }
    press(page, "修改列头名称或字段标题");
    answerInput("数量合计", "输入前缀名称");
    EXPECT_EVENTUALLY_EQ(totals().first().exValue, QStringLiteral("数量合计"));
    EXPECT_EQ(tableRow()->row.field.at(2).title, QStringLiteral("数量")) << "the column keeps its name";

    // Rename and delete are the same buttons that act on a column; with a total cell selected they
    // must act on the total. Here the merged entry goes whole and the four columns remain.
    press(page, "删除选中列");
    EXPECT_TRUE(totals().isEmpty());
    EXPECT_EQ(tableRow()->row.field.size(), 4) << "the columns stay";
}

// Deleting a column takes its place out of the totals and moves the later ones up, so that each
// total stays under the column it was placed on.
TEST_F(PrintEditTableTotalTest, DeletingAColumnMovesTheLaterTotalsWithTheirColumns)
{
    // The totals stand under columns 2 and 3 together and under column 1. Deleting 单价, which is
    // column 1, drops the second total and lowers the first one's columns from 2 and 3 to 1 and 2,
    // so it still stands under 数量 and 金额.
    PrintEditTablePage *page =
        openWithTotalRow(Json::array({Json{{"cols", "2,3"}, {"field_id", 6}, {"entity", "bill"}, {"key", "sum_qty"}},
                                      Json{{"cols", "1"}, {"field_id", 108}, {"ex_value", ""}}}));
    ASSERT_TRUE(page);
    tapCell(page, 0, "单价");
    press(page, "删除选中列");
    EXPECT_EQ(titles(*tableRow()), QStringList({"名称", "数量", "金额"}));
    EXPECT_EQ(cols(), QStringList({"1,2"})) << "the total of the deleted column went";
}

// ---- the table printed ---------------------------------------------------------------------------

namespace {

// A goods line of one SKU with its quantity, already in the bill.
void addGoodsLine(BM &bm, qint64 goodsId, const QString &name, double qty)
{
    auto goods = std::make_shared<CartGoods>(&bm);
    goods->id = goodsId;
    goods->name = name;
    goods->whseId = 1;
    goods->defaultSpecId = 10;
    auto sku = std::make_shared<GoodsSku>(goods.get());
    sku->skuIds = {{0, 10}, {1, 0}, {2, 0}};
    sku->price = 10;
    sku->cartPrice = 10;
    sku->setQty(qty);
    goods->itemList.append(sku);
    // Called once the SKU is in itemList, so that the goods' total takes its quantity into
    // account.
    goods->refreshTotal();
    bm.goodsList.append(goods);
}

QString pdfText(const QString &path)
{
    QProcess p;
    // Needs the pdftotext program on the machine. -layout keeps the cells of a table row on one
    // text line, and "-" sends the text to standard output. If the program can't start, the result
    // is empty and the caller's search for the header fails.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), QStringLiteral("-layout"),
                                          path, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// A table made on the page prints through the layout engine and the PDF writer: the renamed
// header, and the sum of the column's goods lines under it.
TEST_F(PrintEditTableTest, ATableMadeHerePrintsItsRenamedHeaderAndItsColumnSum)
{
    DeviceUtils::setDesktopForTest(true);
    // A guard and not a last statement, because a failed ASSERT returns early and the desktop
    // setting would otherwise stay on for later tests.
    const auto desktopBack = qScopeGuard([] { DeviceUtils::setDesktopForTest(std::nullopt); });
    // Run to its end before the page is opened, as the PDF written further down needs the font
    // data that the next line checks for.
    QCoro::waitFor(FontUtil::setFontPath());
    ASSERT_TRUE(FontUtil::printFontBytes());
    useTemplate(blankTemplate(80));
    PrintEditTablePage *page = open(nullptr, 0);
    ASSERT_TRUE(page);
    tapEntry(page, "名称");
    tapEntry(page, "数量");
    press(page, "修改列头名称或字段标题");
    answerInput("发货数", "请输入新的名称");
    EXPECT_EVENTUALLY_EQ(titles(*page->printRow()), QStringList({"名称", "发货数"}));
    press(page, "在表格底部添加/删除合计行");
    const int totalRow = totalRowIndex(page);
    ASSERT_GE(totalRow, 0);
    QList<PrintRowWidget *> rows;
    for (PrintRowWidget *w : page->findChildren<PrintRowWidget *>())
        if (w->isVisibleTo(page))
            rows << w;
    PrintRowWidget *w = rows.at(totalRow);
    const int y = w->height() / 2;
    // Searched from the right edge because column 1 is the last one. The first hit is the cell's
    // last pixel, so the click goes two pixels to the left to land inside.
    for (int x = w->width() - 1; x >= 0; --x)
        if (const PrintCellPtr cell = w->cellAt(QPointF(x, y)); cell && cell->tCols == QList<int>{1}) {
            QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(x - 2, y));
            break;
        }
    EXPECT_EVENTUALLY(topRoute() && topRoute()->findChild<QWidget *>(QStringLiteral("totalChoiceCard")));
    shot(topRoute(), QStringLiteral("print_edit_table_totals_card"));
    for (ExButton *b : topRoute()->findChildren<ExButton *>(QStringLiteral("totalChoice")))
        if (b->text().startsWith(QStringLiteral("当前列"))) {
            EXPECT_EQ(b->text(), QStringLiteral("当前列(发货数)"));
            click(b);
            break;
        }
    // The card's answer reaches the page after the click, so the total is waited for; saving
    // earlier could store the table without it.
    EXPECT_EVENTUALLY(page->printRow()->row.total && !page->printRow()->row.total->isEmpty());
    save(page);
    EXPECT_EVENTUALLY(closed());

    PrintModel &m = PrintModel::instance();
    PrtTemplateData tmpl = m.printTemplate();
    tmpl.id = 1;
    tmpl.row.clear();
    // The saved rows live in templateRows, so the template to print is put together from there. It
    // began blank, hence the single row expected below.
    for (const PrintRow &r : std::as_const(m.templateRows))
        tmpl.row.append(r.row);
    ASSERT_EQ(tmpl.row.size(), 1);

    BM bill;
    bill.id = 7;
    bill.typeId = 4;
    bill.code = QStringLiteral("XS-7");
    // The quantities 5 and 3 must come out as one line each and as 8 in the total row.
    addGoodsLine(bill, 100, QStringLiteral("螺丝"), 5);
    addGoodsLine(bill, 101, QStringLiteral("螺母"), 3);
    // The template is loaded before buildPrintData, which lays out the bill's data by the template
    // the model holds.
    m.initTemplate(tmpl);
    QCoro::waitFor(m.buildPrintData(bill));
    // A reference, as buildPdfBytes gets the address of this entry and not of a copy.
    PrintPageType &paper = PAGE_TYPES()[tmpl.pageType];
    const QByteArray pdf = QCoro::waitFor(PrintBillPdf::buildPdfBytes(tmpl, &paper, bill.id));
    ASSERT_FALSE(pdf.isEmpty());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("table.pdf"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(pdf);
    // Closing flushes the buffered bytes to the disk; pdftotext is a process of its own and would
    // otherwise read an incomplete file.
    f.close();
    // QFile::copy does not overwrite, so the file of an earlier run is removed first. The copy is
    // what remains for looking at, since the temporary directory goes with the test.
    QFile::remove(artefactPath(QStringLiteral("print_edit_table.pdf")));
    QFile::copy(path, artefactPath(QStringLiteral("print_edit_table.pdf")));

    const QStringList lines = pdfText(path).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList shown;
    // simplified() folds the runs of spaces that -layout puts between columns into one, so a row
    // reads "螺丝 5" whatever the column widths are.
    for (const QString &line : lines)
        if (!line.simplified().isEmpty())
            shown << line.simplified();
    const qsizetype header = shown.indexOf(QStringLiteral("名称 发货数"));
    ASSERT_GE(header, 0) << shown.join(QLatin1Char('|')).toStdString();
    // Everything after the header is compared, so an extra line, such as a second total, would
    // fail too.
    EXPECT_EQ(shown.mid(header + 1), QStringList({"螺丝 5", "螺母 3", "8"})) << shown.join(QLatin1Char('|')).toStdString();
}

// A picture of the page with a few columns, a total row and the tool bar of a selected column.
TEST_F(PrintEditTableTest, PictureOfThePage)
{
    useTable({"序号", "名称", "颜色", "数量", "金额"},
             Json{{"total", Json::array({Json{{"cols", "0"},
                                              {"field_id", 30},
                                              {"entity", "bill"},
                                              {"key", "count"},
                                              {"title", "合计款数"},
                                              {"ex_value", "合计款数："}},
                                         Json{{"cols", "3,4"},
                                              {"field_id", 12},
                                              {"entity", "bill"},
                                              {"key", "sum_final_total"},
                                              {"title", "合计金额"},
                                              {"capital", 1}}})}});
    PrintEditTablePage *page = open(tableRow(), 1);
    ASSERT_TRUE(page);
    // Tapped before the grid is switched on, while the header is still preview row 0; inside a
    // full grid it would be row 1.
    tapCell(page, 0, "颜色");
    press(page, "网格全边框");
    shot(m_window.get(), QStringLiteral("print_edit_table_page"));
    m_window->grab().save(artefactPath(QStringLiteral("print_edit_table_page.png")));
}
