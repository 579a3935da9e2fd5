// The table-body editor over the desktop window: catalogue buttons, taps on the sample table's
// cells and the tool bar, driven with real mouse and key events.
#include "print/template/print_edit_table_page.h"

#include "print/print_widgets.h"
#include "template_editor_fixture.h"
#include "util/seam_timer.h"
#include "widgets/check/ex_check_box.h"

#include <QLineEdit>

#include <memory>

class PrintEditTableTest : public TemplateEditorFixture
{
protected:
    void SetUp() override
    {
        TemplateEditorFixture::SetUp();
        PrintModel::setEnglishCharScale(1.2);
        m_groups = std::make_shared<QList<PrtFieldData>>(tableGroups());
    }

    void TearDown() override
    {
        ManualClock::uninstall();
        TemplateEditorFixture::TearDown();
    }

    // Opens the editor on row (none: a new table) as the template page does on the desktop.
    PrintEditTablePage *open(PrintRow *row, qint64 order = 0)
    {
        m_result = std::make_shared<std::optional<QVariant>>();
        [](std::shared_ptr<std::optional<QVariant>> out, PrintRowEditorArgs args) -> QCoro::Task<void> {
            *out = co_await Routes::inst().to<PrintEditTablePage>(args, {.width = PrintEditTablePage::kDesktopWidth});
        }(m_result, PrintRowEditorArgs{m_groups, row, order});
        PrintEditTablePage *page = nullptr;
        EXPECT_EVENTUALLY((page = topScreen<PrintEditTablePage>()));
        QApplication::processEvents();
        return page;
    }

    bool closed() const { return m_result && m_result->has_value(); }
    QVariant result() const { return m_result && *m_result ? **m_result : QVariant(); }

    // A template with one table row of the given catalogue titles (the template's own form).
    void useTable(const QStringList &titles, const Json &extra = Json::object())
    {
        Json fields = Json::array();
        int order = 0;
        const QList<PrtFieldData> groups = tableGroups();
        for (const QString &title : titles)
            for (const PrtFieldDataFieldList &e : groups.first().fieldList)
                if (e.title == title) {
                    Json f{{"type", "field"},       {"field_id", *e.id},    {"entity", "goods"},
                           {"key", e.key.toStdString()}, {"title", title.toStdString()},
                           {"ex_value", title.toStdString()}, {"style", e.style->toStdString()},
                           {"align", 1},            {"flex_value", 1},       {"col_order", order++}};
                    if (e.subEntity)
                        f["sub_entity"] = e.subEntity->toStdString();
                    fields.push_back(f);
                }
        Json table{{"row_type", "table"},   {"row_order", 1},          {"first_row_height", 0},
                   {"row_table_style", 1}, {"row_table_border", 0}, {"row_table_hide_title", false},
                   {"field", fields}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            table[it.key()] = it.value();
        Json text{{"row_type", "text"},
                  {"first_row_height", 0},
                  {"field", Json::array({Json{{"type", "text"}, {"value", "销售单"}, {"col_order", 0}}})}};
        Json head = text;
        head["row_order"] = 0;
        Json tail = text;
        tail["row_order"] = 2;
        useTemplate(templateOf(Json{{"page_width", 80}, {"row", Json::array({head, table, tail})}}));
    }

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
        for (ExButton *b : page->findChildren<ExButton *>(QStringLiteral("tableEntry")))
            if (b->text() == title && b->property("entryExKey").toString() == exKey && b->isVisibleTo(page))
                return b;
        return nullptr;
    }
    void tapEntry(PrintEditTablePage *page, const QString &title, const QString &exKey = {})
    {
        ExButton *b = entryButton(page, title, exKey);
        ASSERT_TRUE(b) << title.toStdString();
        click(b);
        QApplication::processEvents();
    }
    static QString entryState(PrintEditTablePage *page, const QString &title, const QString &exKey = {})
    {
        ExButton *b = entryButton(page, title, exKey);
        return b ? b->property("entryState").toString() : QStringLiteral("<none>");
    }

    // The tool-bar button of a hint; none when it is not offered.
    static ExIconButton *tool(PrintEditTablePage *page, const QString &hint)
    {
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
        QApplication::processEvents();
    }
    static QStringList offered(PrintEditTablePage *page, const QStringList &hints)
    {
        QStringList out;
        for (const QString &h : hints)
            if (tool(page, h))
                out << h;
        return out;
    }

    // Taps the preview cell of the given row (0 the header) whose text starts with text.
    void tapCell(PrintEditTablePage *page, int rowIndex, const QString &text)
    {
        QList<PrintRowWidget *> rows;
        for (PrintRowWidget *w : page->findChildren<PrintRowWidget *>())
            if (w->isVisibleTo(page))
                rows << w;
        ASSERT_LT(rowIndex, rows.size());
        PrintRowWidget *w = rows.at(rowIndex);
        const int y = w->height() / 2;
        int first = -1;
        int last = -1;
        for (int x = 0; x < w->width(); ++x) {
            const PrintCellPtr cell = w->cellAt(QPointF(x, y));
            QString shown = cell ? cell->value : QString();
            shown.remove(QChar(u'┃'));
            if (cell && shown.trimmed().startsWith(text)) {
                if (first < 0)
                    first = x;
                last = x;
            } else if (first >= 0) {
                break;
            }
        }
        ASSERT_GE(first, 0) << "no cell " << text.toStdString() << " in preview row " << rowIndex;
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint((first + last) / 2, y));
        QApplication::processEvents();
    }
    // The preview row index of the total row (the last that has total cells).
    static int totalRowIndex(PrintEditTablePage *page)
    {
        int index = -1;
        int i = 0;
        for (PrintRowWidget *w : page->findChildren<PrintRowWidget *>()) {
            if (!w->isVisibleTo(page))
                continue;
            if (!w->row().cells.isEmpty() && w->row().cells.first()->field.type == QStringLiteral("total"))
                index = i;
            ++i;
        }
        return index;
    }

    // Types text into the top input dialog and confirms it.
    void answerInput(const QString &text, const QString &expectedTitle = {})
    {
        EXPECT_EVENTUALLY(topRoute() && topRoute()->findChild<QLineEdit *>());
        if (!expectedTitle.isEmpty())
            EXPECT_TRUE(topDialogText().contains(expectedTitle)) << topDialogText().toStdString();
        auto *edit = topRoute()->findChild<QLineEdit *>();
        ASSERT_TRUE(edit);
        edit->selectAll();
        edit->insert(text);
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
    }

    // "保存" through its desktop key.
    static void save(PrintEditTablePage *page)
    {
        QTest::keyClick(page, Qt::Key_S, Qt::AltModifier);
        QApplication::processEvents();
    }

    QStringList toastTexts() const
    {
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
    const QStringList byStyle{"显示/隐藏列头", "货号名称等是否重复显示在每行", "列转行，例如尺码横排显示",
                              "列内容放置到货品底部整行显示（例如备注，赠送等）", "层叠风格货品首行倍高"};
    EXPECT_EQ(page->printRow()->row.rowTableStyle, 1) << "a new table lays SKU lines out";
    tapEntry(page, "名称");
    EXPECT_EQ(offered(page, byStyle), QStringList({"显示/隐藏列头", "货号名称等是否重复显示在每行",
                                                   "列内容放置到货品底部整行显示（例如备注，赠送等）"}));
    tapEntry(page, "规格");
    EXPECT_TRUE(tool(page, "列转行，例如尺码横排显示")) << "offered while a SKU column is selected";
    press(page, "列转行，例如尺码横排显示");
    EXPECT_EQ(page->printRow()->row.field.at(1).style, QStringLiteral("横排展示"));

    click(page->findChild<ExCheckBox *>(QStringLiteral("tableStyle2")));
    QApplication::processEvents();
    EXPECT_EQ(page->printRow()->row.rowTableStyle, 2);
    EXPECT_EQ(offered(page, byStyle), QStringList({"层叠风格货品首行倍高"}));
    press(page, "层叠风格货品首行倍高");
    EXPECT_EQ(page->printRow()->row.firstRowHeight.optional(), 1);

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
    press(page, "列文字居左");
    EXPECT_EQ(tableRow()->row.field.at(0).align, 0) << "the only column is the one meant";
    press(page, "所选列变宽");
    EXPECT_EQ(tableRow()->row.field.at(0).flexValue, 2);
    EXPECT_TRUE(toastTexts().isEmpty());

    tableRow()->row.selectField.reset();
    tapEntry(page, "数量");
    tableRow()->row.selectField.reset();
    const QList<PrtTemplateDataRowField> before = tableRow()->row.field;
    for (const char *hint : {"列文字居右", "所选列变宽", "所选列后移", "列文本超长截断和换行"}) {
        SCOPED_TRACE(hint);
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
    for (const char *title : {"序号", "名称", "数量"})
        tapEntry(page, QString::fromUtf8(title));
    tapCell(page, 0, "名称");
    EXPECT_EQ(page->printRow()->row.selectField->title, QStringLiteral("名称"));
    EXPECT_EQ(entryState(page, "名称"), "selected");
    tapEntry(page, "单价");

    const PrintRow &row = *page->printRow();
    EXPECT_EQ(titles(row), QStringList({"序号", "名称", "单价", "数量"}));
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

    tapEntry(page, "名称");
    EXPECT_EQ(titles(*page->printRow()), QStringList({"序号", "单价", "数量"})) << "a placed entry goes again";
    EXPECT_EQ(entryState(page, "名称"), "free");
}

TEST_F(PrintEditTableTest, TheCalculatedColumnsSharingAnIdStayApartByTheirExtraKey)
{
    PrtFieldData &goods = m_groups->first();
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

    press(page, "修改列头名称或字段标题");
    answerInput("提成额", "请输入新的名称");
    EXPECT_EQ(titles(*page->printRow()), QStringList({"名称", "毛利", "提成额"}));
    EXPECT_TRUE(entryButton(page, "提成额", "data_column_field_calc_2"));
    EXPECT_TRUE(entryButton(page, "毛利", "data_column_field_calc_1"));

    tapEntry(page, "毛利", "data_column_field_calc_1");
    EXPECT_EQ(titles(*page->printRow()), QStringList({"名称", "提成额"}));
    EXPECT_EQ(page->printRow()->row.field.at(1).exKey, QStringLiteral("data_column_field_calc_2"));
    EXPECT_EQ(page->printRow()->cells.size(), 2) << "the cells follow the columns";
}

// ---- deleting, renaming and saving --------------------------------------------------------------

TEST_F(PrintEditTableTest, DeletingTheOnlyColumnAfterTheQuestionRemovesTheTable)
{
    useTable({"名称"});
    PrintEditTablePage *page = open(tableRow(), 1);
    ASSERT_TRUE(page);
    press(page, "删除选中列");
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("确认删除表格吗？")));
    confirmTop();
    EXPECT_EVENTUALLY(closed());
    EXPECT_FALSE(result().isValid()) << "closed with no result";
    ASSERT_EQ(PrintModel::instance().templateRows.size(), 2);
    for (const PrintRow &r : PrintModel::instance().templateRows)
        EXPECT_EQ(r.row.rowType, QStringLiteral("text"));
}

TEST_F(PrintEditTableTest, DeletingOneOfSeveralColumnsAsksNothing)
{
    useTable({"名称", "数量", "金额"});
    PrintEditTablePage *page = open(tableRow(), 1);
    ASSERT_TRUE(page);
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
    EXPECT_TRUE(entryButton(page, "件数")) << "the catalogue entry takes the name" ;
    save(page);
    EXPECT_EVENTUALLY(closed());
    EXPECT_EQ(result(), QVariant(true));
    const PrtTemplateDataRowField &qty = PrintModel::instance().templateRows[1].row.field.at(1);
    EXPECT_EQ(qty.title, QStringLiteral("件数"));
    EXPECT_EQ(qty.exValue, QStringLiteral("件数"));
}
