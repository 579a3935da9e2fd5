/*
 * Shows the two dialogs around importing bill goods from a workbook: instructions with a sample
 * grid, and a result with counts and failures. The functions at the end register both under
 * ExcelModel's route names, and their arguments arrive as a variant map. In the first dialog the
 * upload step picks a path, lets ExcelModel open and check the workbook, and closes the dialog
 * with the sheet as its answer. The second dialog gets the number of rows and the failures, and
 * offers the failures for download. Between them no state is shared here; what one import yields
 * travels through the routes' arguments and answers.
 */
#include "forms/base/excel/bill_import_dialogs.h"

#include "forms/base/excel/excel_dialogs.h"
#include "forms/base/excel/excel_forms.h"
#include "model/excel_model.h"
#include "model/firm.h"
#include "util/translate.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/ex_icon.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/click_item.h"
#include "widgets/grid/data_grid/model/data_column.h"
#include "widgets/grid/data_grid/model/data_column_type.h"
#include "widgets/grid/form_grid.h"
#include "widgets/grid/form_grid_controller.h"
#include "widgets/media/media_picker.h"
#include "widgets/route/dialog_registry.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace {

constexpr int kCloseGlyph = 0xE620;
constexpr int kHelpGlyph = 59202;
constexpr int kArrowGlyph = 0xE5C8;
constexpr int kColumns = 20;
// Sets the width of the result dialog and also the measuring of its failure list: less the side
// margins of 20 each, the texts wrap at 560. A change of those margins has to be carried into that
// calculation too.
constexpr int kResultWidth = 600;
constexpr int kButtonHeight = 36;
constexpr double kTextSize = 14;
const QColor kGreen = QColor::fromRgba(0xFF4CAF50);
const QColor kRed = QColor::fromRgba(0xFFF44336);
// The summary texts below carry this same character on both sides of a count. It has to match
// them, translations included, for the counts to be set off.
const QString kMark = QStringLiteral("┋");
const QString kHelpVideo = QStringLiteral("sys/help/desktop/bill_import.mp4");
// The file picker's filter, in the picker's own comma form.
const QString kWorkbookFilter = QStringLiteral("Excel (*.xls,*.xlsx)");

QLabel *wrappedText(const QString &name, const QString &text, const QColor &color)
{
    QLabel *label = plainLabel(text, kTextSize, color);
    label->setObjectName(name);
    // With wrapping on, the label's height follows from its width, which the height calculation of
    // the failure list relies on.
    label->setWordWrap(true);
    return label;
}

// A button filled with fill, or outlined in the primary colour without one.
ExButton *stepButton(const QString &name, const QString &text, std::optional<QColor> fill,
                     std::function<void()> onPressed)
{
    const DialogStyle &s = currentTheme().dialog;
    ExButton::Params p;
    p.text = text;
    // Text and border follow the fill: with one, the text takes the on-primary colour and the
    // border blends into the fill; without one, text and border are primary on the canvas colour.
    p.style = TextStyle{kTextSize, QFont::Bold, fill ? s.onPrimary : s.primary};
    p.color = fill.value_or(s.canvas);
    p.borderColor = fill.value_or(s.primary);
    p.radius = 6;
    p.height = kButtonHeight;
    p.padding = QMargins(16, 0, 16, 0);
    p.onPressed = std::move(onPressed);
    auto *button = new ExButton(std::move(p));
    button->setObjectName(name);
    return button;
}

// The picked paths: empty after cancel. Tests and the program's other pickers go through the same
// seam; without one the system's dialog is asked.
QCoro::Task<QStringList> pickWorkbook()
{
    // A seam that is set takes over completely, and the system dialog below is then not reached.
    if (const auto &openFiles = fileDialogSeam().openFiles)
        co_return co_await openFiles(QString(), kWorkbookFilter, false);
    // Qt separates the patterns of a filter with spaces, so kWorkbookFilter with its comma cannot
    // be used here. The call returns when the user has closed the dialog and runs an event loop
    // meanwhile, so other widgets can change or go during it.
    const QString one =
        QFileDialog::getOpenFileName(nullptr, QString(), QString(), QStringLiteral("Excel (*.xls *.xlsx)"));
    // Cancel gives an empty path, which is turned into an empty list so that callers have one sign
    // for cancel.
    co_return one.isEmpty() ? QStringList() : QStringList{one};
}

// The sample grid's columns: the row number, then A to T titled with their letter.
std::vector<DataColumnPtr> sampleColumns()
{
    const FirmDataConfig &cfg = Firm::cfg();
    // The titles are matched to the columns by position: 5 here, 2 for colour and size and 13 more
    // make the 20 of kColumns. A title added or removed shifts those after it and must go with a
    // change of kColumns.
    QStringList titles;
    for (const char16_t *t : {u"货号", u"品名", u"单位", u"规格", u"换算比"})
        titles << tt(QString::fromUtf16(t));
    // A name that is not configured still takes its place as an empty text; leaving it out would
    // move the quantity and all later titles one letter to the left.
    titles << cfg.colorTypeName.optional().value_or(QString()) << cfg.sizeTypeName.optional().value_or(QString());
    for (const char16_t *t : {u"数量", u"单价", u"副单位数", u"副单位名", u"批号", u"生产日期", u"保质期天数",
                              u"序列号", u"仓库", u"备注", u"自定义一", u"自定义二", u"自定义三"})
        titles << tt(QString::fromUtf16(t));
    // Without a configured number of decimals the price shows two.
    const int decimals = int(cfg.decimalPrice.optional().value_or(2));
    std::vector<DataColumnPtr> columns;
    for (int c = 0; c < kColumns; ++c) {
        // Index 0 gives title letter A and field "a", index 19 gives T and "t". The lower-case
        // letters are the keys that sampleRows fills.
        const QChar letter(u'A' + c);
        const QString field = QString(letter).toLower();
        // Index 8 is column I, the unit price, the one column whose sample value is a number; the
        // other samples are texts.
        DataColumnTypePtr type = c == 8 ? DataColumnTypePtr(DataColumnType::doubleType(decimals, true))
                                        : DataColumnTypePtr(DataColumnType::text());
        DataColumnPtr column = DataColumn::make(QString(letter) + u'-' + titles[c], field, std::move(type));
        column->readOnly = true;
        column->width = c == 1 ? 130 : 95;
        columns.push_back(std::move(column));
    }
    // The row numbers stand under an empty title: the sample's layout is not the user's to change.
    FormGrid::addActionColumns(columns, {ActionColumn::number});
    // The front column is the row number only after addActionColumns has put it there; set any
    // earlier, the blank title would land on column A.
    columns.front()->titleWidget = [](DataColumn &) -> QWidget * { return new QWidget; };
    return columns;
}

// The six sample lines; the Chinese words are shown translated, codes and sizes as they are.
QList<Json> sampleRows()
{
    // The members stand in the order of columns A to K, and the table below fills them by
    // position, so a new member needs a value at the same place in the rows. Columns L to T get no
    // sample value.
    struct Sample
    {
        const char16_t *code, *name, *unit, *spec;
        const char *rate;
        const char16_t *color, *size;
        const char *qty;
        double price;
        const char *dualQty, *dualUnit;
    };
    // The rows show the cases a user meets: one code with two specs, a goods with colour and size,
    // one goods in two pack units, and a second unit. In the pack example 12 pieces at 10 make the
    // price of 120 for the unit with rate 12.
    static const Sample samples[] = {
        {u"0001", u"商品名称1", u"张", u"80MM", "1", u"", u"", "1", 100, "", ""},
        {u"0001", u"商品名称1", u"张", u"120MM", "1", u"", u"", "2", 200, "", ""},
        {u"0002", u"示例商品", u"件", u"件", "1", u"红色", u"42", "1", 153, "", ""},
        {u"0003", u"多包装商品", u"个", u"个", "1", u"", u"", "1", 10, "", ""},
        {u"0003", u"多包装商品", u"个", u"件", "12", u"", u"", "1", 120, "", ""},
        {u"0004", u"主副单位商品", u"个", u"个", "1", u"", u"", "1", 10, "5.5", "kg"},
    };
    // An empty text is returned before its first character is looked at. "80MM" starts with a
    // digit and stays as it is, while a Chinese word is neither digit nor upper case and goes
    // through translation.
    const auto word = [](const char16_t *t) {
        const QString text = QString::fromUtf16(t);
        return text.isEmpty() || text.at(0).isDigit() || text.at(0).isUpper() ? text : tt(text);
    };
    QList<Json> rows;
    for (const Sample &s : samples) {
        Json row = Json::object();
        row["a"] = QString::fromUtf16(s.code).toStdString();
        // Name, unit, spec and colour go through word; code and size are taken over untouched.
        row["b"] = word(s.name).toStdString();
        row["c"] = word(s.unit).toStdString();
        row["d"] = word(s.spec).toStdString();
        row["e"] = s.rate;
        row["f"] = word(s.color).toStdString();
        row["g"] = QString::fromUtf16(s.size).toStdString();
        row["h"] = s.qty;
        row["i"] = s.price;
        row["j"] = s.dualQty;
        row["k"] = s.dualUnit;
        rows << row;
    }
    return rows;
}

// The instructions: what the import does, the sample grid, the notes and the three steps. The
// third step picks and checks the workbook and closes the dialog with its sheet.
class BillImportInstructions : public QWidget
{
public:
    // The controller is made before the body runs, because the grid is given a plain pointer to
    // it. The type id is not kept as a member; the download button's handler holds its own copy.
    BillImportInstructions(int typeId, int width) : m_ctrl(std::make_unique<FormGridController>())
    {
        const DialogStyle &s = currentTheme().dialog;
        setObjectName(QStringLiteral("billImportDialog"));
        setFixedWidth(width);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(20, 12, 20, 20);
        column->setSpacing(10);

        auto *head = new QHBoxLayout;
        head->setContentsMargins(0, 0, 0, 0);
        head->setSpacing(6);
        ExIconButton::Params close;
        close.icon = kCloseGlyph;
        close.iconSize = 20;
        close.color = s.grey;
        // Closes without a sheet, so the opener has nothing to import.
        close.onPressed = [this] { popDialog(this); };
        auto *closeButton = new ExIconButton(std::move(close));
        closeButton->setObjectName(QStringLiteral("billImportClose"));
        head->addWidget(closeButton);
        auto *title = plainLabel(tt(QStringLiteral("导入说明")), 15.6, s.text, QFont::Bold);
        title->setObjectName(QStringLiteral("billImportTitle"));
        head->addWidget(title);
        ExIconButton::Params help;
        help.icon = kHelpGlyph;
        help.iconSize = 20;
        help.color = s.primary;
        help.tooltip = tt(QStringLiteral("讲述怎么快速将类似盘点出的货品库存数据导入一张单据中。实现快速单据录入"));
        help.onPressed = [] { MediaPicker::openHttpUrl(kHelpVideo); };
        auto *helpButton = new ExIconButton(std::move(help));
        helpButton->setObjectName(QStringLiteral("billImportHelp"));
        head->addWidget(helpButton);
        head->addStretch();
        column->addLayout(head);

        auto *first = new QHBoxLayout;
        first->setContentsMargins(0, 0, 0, 0);
        first->setSpacing(0);
        auto *before = plainLabel(tt(QStringLiteral("1、本导入用于批量录单，如果仅导入货品，可以直接去 货品->")),
                                  kTextSize, s.text);
        before->setObjectName(QStringLiteral("billImportText1"));
        first->addWidget(before);
        auto *link = new ClickArea([this] { openGoodsImport(); });
        link->setObjectName(QStringLiteral("billImportGoodsLink"));
        link->setCursor(Qt::PointingHandCursor);
        auto *linkRow = new QHBoxLayout(link);
        linkRow->setContentsMargins(0, 0, 0, 0);
        // The spaces are added outside the translated text, so they set the link off from its
        // neighbours in every language and the translation key stays free of them.
        auto *linkText = plainLabel(u' ' + tt(QStringLiteral("货品导入")) + u' ', kTextSize, kGreen, QFont::Bold);
        linkText->setObjectName(QStringLiteral("billImportGoodsLinkText"));
        linkRow->addWidget(linkText);
        first->addWidget(link);
        auto *after = plainLabel(u' ' + tt(QStringLiteral("模块进行excel导入。")), kTextSize, s.text);
        after->setObjectName(QStringLiteral("billImportText1End"));
        first->addWidget(after);
        first->addStretch();
        column->addLayout(first);

        column->addWidget(wrappedText(
            QStringLiteral("billImportText2"),
            tt(QStringLiteral(
                "2、可以先点击下部【下载示例模板】按钮，下载后打开录入您的货品，也可新建文件直接按下图示例填"
                "写您的货品数据，第A列货号，B列名称，D列规格等。不能错乱。")),
            s.text));

        FormGrid::Params grid;
        grid.columns = std::make_shared<std::vector<DataColumnPtr>>(sampleColumns());
        grid.controller = m_ctrl.get();
        grid.pageSize = 0;
        grid.mode = DataGridMode::Select;
        // The loader ignores page, size and sort and answers the same six rows each time. It
        // captures nothing, so its coroutine does not depend on the lambda object.
        grid.loadGridData = [](int, int, std::optional<QString>, std::optional<bool>) -> QCoro::Task<FormGridPage> {
            co_return FormGridPage(sampleRows());
        };
        m_grid = new FormGrid(std::move(grid));
        m_grid->setObjectName(QStringLiteral("billImportSampleGrid"));
        // The title and the six rows, with room for the sideways scroll bar.
        m_grid->setFixedHeight(7 * 30 + 16);
        column->addWidget(m_grid);

        const FirmDataConfig &cfg = Firm::cfg();
        // A name that is not set becomes an empty text and leaves a gap in note 5, as it does in
        // the sample's titles.
        const QString colorName = cfg.colorTypeName.optional().value_or(QString());
        const QString sizeName = cfg.sizeTypeName.optional().value_or(QString());
        // Only note 5 has placeholders and goes through ttArgs. The first %s takes the colour name
        // and the second the size name, so a translation has to keep that order.
        const QStringList notes{
            tt(QStringLiteral(
                "4、货号或名称列必填写内容，如果货号或名称此前已添加到货品资料，软件会查找关联带入，找不到，"
                "作为新商品在单据保存后自动写入。")),
            ttArgs(
                QStringLiteral("5、新商品单位名必填，规格不填则用单位名、%s和%s选填。如果是多规格颜色等，则分多行填写，"
                               "单价不输入，软件会自动带出。"),
                {colorName, sizeName}),
            tt(QStringLiteral(
                "6、仓库可以不输入，默认用单据所选仓库，输入则判断是否存在并增加，生产日期如果输入则按照excel"
                "通用格式输入，序列号单元格可以逗号拼接输入多个。")),
            tt(QStringLiteral("7、受单据限制，excel一次导入不超过500行记录，超过分多张单据导入。"))};
        column->addWidget(wrappedText(QStringLiteral("billImportNotes"), notes.join(u'\n'), s.text));

        auto *steps = new QHBoxLayout;
        steps->setContentsMargins(0, 6, 0, 0);
        steps->setSpacing(12);
        // The handler copies typeId because the constructor's parameter is gone by the time the
        // button is pressed.
        steps->addWidget(stepButton(QStringLiteral("billImportDownload"),
                                    QStringLiteral("1、") + tt(QStringLiteral("下载Excel示例模板")), std::nullopt,
                                    [typeId] { ExcelModel::downloadBillExcelGoods(typeId); }));
        // Each call makes a new icon, since one widget cannot stand at two places in a layout. The
        // style is captured by reference, which is enough because the lambda is used only inside
        // this constructor.
        auto arrow = [&s] {
            auto *icon = new ExIcon(kArrowGlyph, 22, s.grey);
            icon->setObjectName(QStringLiteral("billImportArrow"));
            return icon;
        };
        steps->addWidget(arrow());
        auto *fill = plainLabel(QStringLiteral("2、") + tt(QStringLiteral("添加商品到excel模板文件")), kTextSize,
                                s.text, QFont::Bold);
        fill->setObjectName(QStringLiteral("billImportFill"));
        steps->addWidget(fill);
        steps->addWidget(arrow());
        steps->addWidget(stepButton(QStringLiteral("billImportUpload"),
                                    QStringLiteral("3、") + tt(QStringLiteral("上传添加商品后的Excel文件")), kGreen,
                                    [this] { upload(); }));
        steps->addStretch();
        column->addLayout(steps);
    }

    // Members are destroyed before the QWidget base deletes its children, so without this the
    // controller would go first and leave the grid with a dangling pointer. Deleting the grid here
    // also takes it out of the child list, so it is not deleted twice.
    ~BillImportInstructions() override
    {
        // The grid points at the controller, which goes with the members.
        delete m_grid;
    }

private:
    void openGoodsImport()
    {
        // The dialog is closed first, without a sheet, and nothing of this object is used
        // afterwards, so it does not matter how soon the close destroys it.
        popDialog(this);
        FormRoutes::inst().newTab([] { return new ExcelGoodsForm; }, QStringView(ExcelGoodsForm::routeName).toString());
    }

    QCoro::Task<void> upload()
    {
        // One pick at a time: a second press while the picker or a tips dialog is open does nothing.
        if (m_picking)
            co_return;
        // The flag is cleared again after a cancel and after a retry message. The paths that close
        // the dialog leave it set, which keeps further presses out while it goes away.
        m_picking = true;
        // Becomes null if the dialog is destroyed during a wait. It has to be tested after a
        // co_await before any member is used, since this would then point at freed memory.
        const QPointer<BillImportInstructions> self(this);
        const QStringList chosen = co_await pickWorkbook();
        if (!self)
            co_return;
        // A cancelled pick leaves the instructions open for another try, whereas a chosen entry
        // with an empty path, tested next, closes them.
        if (chosen.isEmpty()) {
            m_picking = false;
            co_return;
        }
        const QString path = chosen.first();
        if (path.isEmpty()) {
            popDialog(this);
            co_return;
        }
        // There is no wait between the test of self and this call or the closing below, so this is
        // still valid on the accepted path.
        const ExcelModel::BillWorkbook workbook = ExcelModel::openBillWorkbook(path);
        switch (workbook.outcome) {
        case ExcelModel::BillWorkbook::Outcome::Accepted:
            // The sheet is the dialog's answer; showCustomDialog passes it to billImportDialog,
            // which returns it to the opener of the route.
            popDialog(this, QVariant::fromValue(workbook.sheet));
            co_return;
        case ExcelModel::BillWorkbook::Outcome::Retry:
            // The flag stays set while the message is open, so the upload button does not start a
            // second pick behind it.
            co_await showTipsDialog({.content = workbook.message});
            if (self)
                m_picking = false;
            co_return;
        case ExcelModel::BillWorkbook::Outcome::Failed:
            // Here the message is followed by closing the instructions without a sheet, in
            // contrast to a retry, which keeps them open.
            co_await showTipsDialog({.content = workbook.message});
            if (self)
                popDialog(self);
            co_return;
        }
    }

    // Owned here and only pointed at by the grid, so it has to outlive m_grid; the destructor sees
    // to that.
    std::unique_ptr<FormGridController> m_ctrl;
    FormGrid *m_grid = nullptr;
    bool m_picking = false;
};

int argInt(const QVariantMap &map, const char *key)
{
    // A missing key or a value that is no number gives 0.
    return map.value(QString::fromLatin1(key)).toInt();
}

QList<ExcelImportFailure> failuresOf(const QVariant &value)
{
    QList<ExcelImportFailure> out;
    // Route arguments are variants, so the failures are rebuilt from maps with the keys "title"
    // and "row". A missing key gives an empty title or row, and a value that is not a list gives
    // no failures.
    for (const QVariant &entry : value.toList()) {
        const QVariantMap map = entry.toMap();
        out << ExcelImportFailure{map.value(QStringLiteral("title")).toString(),
                                  map.value(QStringLiteral("row")).toStringList()};
    }
    return out;
}

} // namespace

QCoro::Task<QVariant> billImportDialog(QVariant arguments)
{
    const int typeId = argInt(arguments.toMap(), "typeId");
    const QWidget *root = DialogEnv::root();
    // Takes 70 percent of the root's width, rounded down: a root of 1366 gives 956. Without a root
    // the width is 800.
    const int width = root ? int(root->width() * 0.7) : 800;
    auto *content = new BillImportInstructions(typeId, width);
    // The dialog cannot be dismissed through its barrier, so it ends by its own buttons and steps.
    // Whatever it was closed with is returned unchanged.
    co_return co_await showCustomDialog(content, {.barrierDismissible = false});
}

QCoro::Task<QVariant> billImportResultDialog(QVariant arguments)
{
    const QVariantMap given = arguments.toMap();
    const int typeId = argInt(given, "typeId");
    // This is the total, failed rows included, from which the number of imported rows is worked
    // out below.
    const int counted = argInt(given, "counted");
    const QList<ExcelImportFailure> failures = failuresOf(given.value(QStringLiteral("failures")));
    const DialogStyle &s = currentTheme().dialog;

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("billImportResult"));
    content->setFixedWidth(kResultWidth);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 14, 20, 20);
    column->setSpacing(12);

    auto *title = plainLabel(tt(QStringLiteral("单据货品excel导入")), 15.6, s.text, QFont::Bold);
    title->setObjectName(QStringLiteral("billImportResultTitle"));
    column->addWidget(title);

    const int failed = int(failures.size());
    // With 50 rows counted and 3 failures the summary says 50 in all, 47 imported and 3 failed.
    // One entry in the list stands for one failed row, so the opener has to keep the two numbers
    // in step.
    QString summary = ttArgs(QStringLiteral("导入完成，一共 %s 行，导入 ┋%s┋ 行，"),
                             {QString::number(counted), QString::number(counted - failed)});
    summary += failed > 0 ? ttArgs(QStringLiteral("失败 ┋%s┋ 行。"), {QString::number(failed)})
                          : tt(QStringLiteral("全部成功！"));
    SuperRichText::Options options;
    options.style = RichTextStyle{kTextSize, QFont::Normal, s.text};
    // The mark applies to both counts, so the imported number is bold in the failMark colour just
    // like the failed one.
    auto *text =
        new SuperRichText({MarkerText(kMark, RichTextStyle{std::nullopt, QFont::Bold, s.failMark})}, summary, options);
    text->setObjectName(QStringLiteral("billImportResultSummary"));
    column->addWidget(text);

    // Without failures the dialog has neither this list nor the download button.
    if (failed > 0) {
        auto *list = new QWidget;
        list->setObjectName(QStringLiteral("billImportResultFailures"));
        auto *lines = new QVBoxLayout(list);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(4);
        for (const ExcelImportFailure &f : failures)
            lines->addWidget(wrappedText(QStringLiteral("billImportResultFailure"), f.title, kRed));
        // Takes up spare height, so that a few short lines stay together at the top.
        lines->addStretch();
        auto *scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("billImportResultScroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        // The list follows the viewport's width, which makes long titles wrap; with the sideways
        // bar off, a wider list would be cut.
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(list);
        // On the dialog's own background, not the scroll area's.
        scroll->viewport()->setAutoFillBackground(false);
        // Has to come after setWidget, which turns the background filling of the widget it is
        // given on.
        list->setAutoFillBackground(false);
        // As tall as the wrapped lines at the dialog's inner width, up to a scrolling 300.
        scroll->setFixedHeight(qMin(300, lines->totalHeightForWidth(kResultWidth - 40)));
        column->addWidget(scroll);
    }

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 6, 0, 0);
    buttons->setSpacing(12);
    buttons->addStretch();
    // The handler holds copies of the type and the failures, so a press needs nothing from this
    // coroutine's own variables.
    if (failed > 0)
        buttons->addWidget(
            stepButton(QStringLiteral("billImportResultDownload"), tt(QStringLiteral("下载未导入明细")), std::nullopt,
                       [typeId, failures] { ExcelModel::downloadErrorBillImportGoods(typeId, failures); }));
    // The view button's handler goes through this pointer, so a press after the content is gone
    // does nothing.
    QPointer<QWidget> inside(content);
    buttons->addWidget(
        stepButton(QStringLiteral("billImportResultView"), tt(QStringLiteral("查看单据")), s.primary, [inside] {
            if (inside)
                popDialog(inside);
        }));
    column->addLayout(buttons);

    // Waits until the dialog is closed and drops its answer; the opener gets an empty variant,
    // which tells it no more than that the user is done.
    co_await showCustomDialog(content, {.barrierDismissible = false});
    co_return QVariant();
}

void installBillImportDialogs()
{
    // Has to run before either route is opened through the registry. The names come from
    // ExcelModel, so both sides use the same constants.
    DialogRegistry::add(ExcelModel::importDialogRoute, billImportDialog);
    DialogRegistry::add(ExcelModel::importResultRoute, billImportResultDialog);
}
