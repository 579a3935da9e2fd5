/*
 * Builds and drives the page that edits one table row of a print template: style boxes, a sample
 * preview, a tool bar and a catalogue of columns, stacked in one layout. An edit changes the row
 * behind m_row first and then calls refreshPreview, which waits for its turn at the shared
 * PrintModel, lays out a sample from a copy of the row and swaps in newly built parts. The parts
 * are redrawn from m_row, m_previewRows, m_selectedCell and the provider rather than updated in
 * place. The page also changes the model's character scale while it is open, so closing goes
 * through leave, with the destructor as a second chance to restore it.
 */
#include "print/template/print_edit_table_page.h"

#include "print/print_widgets.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/layout/wrap_layout.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Layouting;

namespace {

constexpr int kPreviewHeight = 220;
constexpr int kEntryWidth = 100;
constexpr int kEntryHeight = 45;
constexpr int kGap = 10;
constexpr qreal kHintSize = 12;
// Shared by the selected catalogue entry and the wrap tool that is in force, so both read as
// "current" in the same colour.
const QColor kSelectedColor = QColor::fromRgba(0xFFFB7135);

// Tool-bar glyphs (code points of the shipped icon font).
constexpr int kIconDelete = 0xE872;
constexpr int kIconBorderNone = 0xE22A;
constexpr int kIconBorderLine = 0xE22C;
constexpr int kIconBorderHead = 0xE22F;
constexpr int kIconBorderFull = 0xE228;
constexpr int kIconHeader = 0xE264;
constexpr int kIconRepeat = 0xE040;
constexpr int kIconLeft = 0xE236;
constexpr int kIconCentre = 0xE234;
constexpr int kIconRight = 0xE237;
constexpr int kIconForward = 0xE5C4;
constexpr int kIconBack = 0xE5C8;
constexpr int kIconNarrow = 0xE900;
constexpr int kIconWide = 0xE8FF;
constexpr int kIconPhotoCut = 0xE3BE;
constexpr int kIconPhotoWhole = 0xE432;
constexpr int kIconPhotoSquare = 0xE3C6;
constexpr int kIconCut = 0xE14E;
constexpr int kIconWrap = 0xE25B;
constexpr int kIconAbove = 0xE25A;
constexpr int kIconBelow = 0xE258;
constexpr int kIconPivot = 0xE8D4;
constexpr int kIconTall = 0xE240;
constexpr int kIconRename = 0xE3C9;

// Decides which columns get the pivot tool in buildToolBar; a column with another key cannot be
// turned from there.
bool isLevelKey(const QString &key)
{
    return key == QLatin1String("spec_name") || key == QLatin1String("color_name") || key == QLatin1String("size_name");
}

// A null cell and a field without a type both give false, so callers may pass m_selectedCell
// before anything was tapped.
bool isTotal(const PrintCellPtr &cell)
{
    return cell && cell->field.type.value_or(QString()) == QLatin1String("total");
}

// A laid-out copy names its column by order, id and extra key; the values the builder writes
// into it (text, header, count) do not matter.
bool sameColumn(const PrtTemplateDataRowField &a, const PrtTemplateDataRowField &b)
{
    // The order keeps two columns of the same field apart. An unset type equals an empty one, so a
    // copy that lost its type still matches a column that has an empty one.
    return a.colOrder == b.colOrder && a.fieldId == b.fieldId && a.exKey == b.exKey &&
           a.type.value_or(QString()) == b.type.value_or(QString());
}

QLabel *hintLabel(const QString &text)
{
    QLabel *label = plainLabel(text, kHintSize, currentTheme().page.secondaryText);
    label->setWordWrap(true);
    return label;
}

} // namespace

// ---- provider ----------------------------------------------------------------------------------

void SelectFieldListProvider::setFieldList(QList<PrtTemplateDataRowField> detailFields,
                                           QList<PrtTemplateDataRowField> mainFields, bool refresh)
{
    // The main fields go first although they are the second parameter, and find returns the first
    // match: an entry present in both lists is answered with its main field.
    m_fields = std::move(mainFields);
    m_fields.append(std::move(detailFields));
    if (refresh)
        emit changed();
}

// The pointer leads into m_fields and is good only until the next setFieldList. An unset id
// matches only a field whose id is unset too.
const PrtTemplateDataRowField *SelectFieldListProvider::find(std::optional<qint64> fieldId, const QString &exKey) const
{
    for (const PrtTemplateDataRowField &f : m_fields)
        if (f.fieldId == fieldId && f.exKey == exKey)
            return &f;
    return nullptr;
}

// ---- page --------------------------------------------------------------------------------------

PrintEditTablePage::PrintEditTablePage(const Args &args, QWidget *parent) : InfoPageState(parent), m_args(args)
{
    setObjectName(QStringLiteral("PrintEditTablePage"));
    // The catalogue, the rename search and the rename itself dereference the groups without a
    // check, so a page opened without any gets an empty list.
    if (!m_args.groups)
        m_args.groups = std::make_shared<QList<PrtFieldData>>();
    // With a row given, m_row points at the caller's own entry and edits land there directly.
    // Otherwise m_newRow owns the row, and later code tests m_newRow to tell whether the template
    // knows the row yet.
    if (m_args.row) {
        m_row = m_args.row;
    } else {
        m_newRow = std::make_shared<PrintRow>();
        m_row = m_newRow.get();
    }
    m_row->row.rowOrder = m_args.rowOrder;
    settleColumns();

    // Widths are measured as printed on paper while the table is edited.
    m_charScale = PrintModel::englishCharScale();
    // The scale belongs to PrintModel and not to this page, so the earlier value must be read
    // before this line and put back by restoreCharScale.
    PrintModel::setEnglishCharScale(1.0);

    PrintModel &model = PrintModel::instance();
    // The page's own builds are left out because refreshPreview draws their result itself after it
    // has taken over the new rows; a redraw from here would still show the old m_previewRows.
    connect(&model, &PrintModel::changed, this, [this] {
        // Another's change: the catalogue too may have been refilled.
        if (!m_ownBuild && !m_closing)
            redraw();
    });
    connect(&m_provider, &SelectFieldListProvider::changed, this, [this] {
        if (m_catalogue && !m_closing)
            swapPart(m_catalogue, buildCatalogue());
    });
    // The first build may end before buildBody has run. Then redraw finds no m_column and returns,
    // but m_previewRows is already filled and buildPreview picks it up.
    refreshPreview(false);
}

PrintEditTablePage::~PrintEditTablePage()
{
    restoreCharScale();
}

// Runs from leave and again from the destructor. The flag makes the second call do nothing, so it
// cannot overwrite a scale that was set after the page closed.
void PrintEditTablePage::restoreCharScale()
{
    if (m_scaleRestored)
        return;
    m_scaleRestored = true;
    PrintModel::setEnglishCharScale(m_charScale);
}

// The one way out of the page, and it works once. m_closing is set first so that model signals and
// builds that end later no longer redraw. The opener gets true only for a save and no value
// otherwise.
void PrintEditTablePage::leave(bool saved)
{
    if (m_closing)
        return;
    m_closing = true;
    restoreCharScale();
    if (saved)
        Routes::inst().back(true);
    else
        Routes::inst().back();
}

void PrintEditTablePage::onCancelInfo()
{
    leave(false);
}

QWidget *PrintEditTablePage::title()
{
    const ThemeData &theme = currentTheme();
    auto *box = new QWidget;
    Column{align(Qt::AlignHCenter, plainLabel(tt(QStringLiteral("打印表格编辑")), theme.components.appBarTitle.size,
                                              theme.page.text, QFont::Bold)),
           Space{2},
           plainLabel(tt(QStringLiteral("下部点选【添加或取消】数据项, 顶部点选网格列编辑细节.")), kHintSize,
                      theme.page.secondaryText)}
        .attachTo(box);
    return box;
}

QWidget *PrintEditTablePage::buildBody()
{
    auto *body = new QWidget;
    m_column = new QVBoxLayout(body);
    m_column->setContentsMargins(kGap, kGap, kGap, kGap);
    m_column->setSpacing(kGap);
    m_styles = buildStyleBoxes();
    m_preview = buildPreview();
    m_toolBar = buildToolBar();
    m_catalogue = buildCatalogue();
    m_column->addWidget(m_styles);
    m_column->addWidget(m_preview);
    m_column->addWidget(m_toolBar);
    m_column->addWidget(m_catalogue);
    m_column->addStretch(1);
    return body;
}

// Takes over next in both cases: it is put into the layout at the place of part, or deleted when
// the body does not exist yet. part then names the new widget, so callers need not store anything.
void PrintEditTablePage::swapPart(QWidget *&part, QWidget *next)
{
    if (!m_column || !part) {
        delete next;
        return;
    }
    // The old part may hold the very button whose press asked for this; it goes once the press is
    // over.
    QWidget *old = part;
    // replaceWidget hands back the layout item of the old widget, which the caller owns; deleting
    // it frees the item and not the widget.
    delete m_column->replaceWidget(old, next);
    next->show();
    old->hide();
    old->setParent(nullptr);
    old->deleteLater();
    part = next;
}

void PrintEditTablePage::redraw()
{
    if (!m_column || !m_row)
        return;
    redrawTable();
    swapPart(m_catalogue, buildCatalogue());
}

// Leaves the catalogue alone. After a build with refresh set, the provider's signal has already
// replaced it, and redraw would build it a second time.
void PrintEditTablePage::redrawTable()
{
    if (!m_column || !m_row)
        return;
    swapPart(m_styles, buildStyleBoxes());
    swapPart(m_preview, buildPreview());
    swapPart(m_toolBar, buildToolBar());
}

// Lays out the sample table and shows it. Page, row and ticket are checked again after the waits,
// because the user can close the page, delete the table or change a setting in the meantime.
QCoro::Task<void> PrintEditTablePage::refreshPreview(bool refresh)
{
    QPointer<PrintEditTablePage> self(this);
    // Only the newest request gets drawn. If three quick presses take tickets 5, 6 and 7 while the
    // turn is held elsewhere, 5 and 6 give up when they resume because m_buildTicket is 7, and 7
    // lays out all three changes.
    const int ticket = ++m_buildTicket;
    PrintModel &model = PrintModel::instance();
    PrintLayoutTurn turn = co_await model.takeLayoutTurn();
    // A later change asked for its own build, which shows it.
    if (!self || !m_row || ticket != m_buildTicket)
        co_return;
    // Done after the wait and before the copy, since columns may have been added while this call
    // was queued and the copy must carry their final keys.
    settleColumns();
    // The layout runs on a copy, so columns added to or removed from m_row during the await do not
    // change the list being laid out.
    auto copy = std::make_shared<PrintRow>(*m_row);
    // Raised only around the build and lowered before the ticket test below; an outdated build
    // that returned with it still raised would make the page deaf to other changes of the model.
    m_ownBuild = true;
    co_await model.buildExampleTable(*copy, refresh);
    if (!self)
        co_return;
    m_ownBuild = false;
    if (ticket != m_buildTicket)
        co_return;
    // The results lie in the shared model, so they are taken out before the turn is released; the
    // next holder of the turn may replace them.
    m_previewRows = model.tableRows;
    const QList<PrtTemplateDataRowField> mainFields = model.tableFields;
    const QList<PrtTemplateDataRowField> detailFields = model.levelFields;
    turn.release();
    if (!m_row || m_closing)
        co_return;
    // A notifying build redraws the table and, through the provider, the catalogue; the others
    // redraw the whole page.
    m_provider.setFieldList(detailFields, mainFields, refresh);
    if (refresh)
        redrawTable();
    else
        redraw();
    // Equal to m_buildTicket when the page shows the newest build, and behind it while one is
    // pending or was dropped.
    m_shownTicket = ticket;
}

// Gives columns that have an extra key that same key as their key, and carries it to the matching
// cells and the selection. Columns without an extra key stay as they are, and a second run changes
// nothing.
void PrintEditTablePage::settleColumns()
{
    if (!m_row)
        return;
    for (PrtTemplateDataRowField &f : m_row->row.field) {
        if (f.exKey.isEmpty() || f.key == f.exKey)
            continue;
        const PrtTemplateDataRowField before = f;
        f.key = f.exKey;
        for (const PrintCellPtr &cell : std::as_const(m_row->cells))
            if (cell && sameColumn(cell->field, before))
                cell->field.key = f.key;
        if (m_row->row.selectField && sameColumn(*m_row->row.selectField, before))
            m_row->row.selectField->key = f.key;
    }
}

// Finds the row's own column for a copy that came from a laid-out cell, the provider or the
// selection. The first match wins; -1 means the column is no longer in the row.
qsizetype PrintEditTablePage::columnIndex(const PrtTemplateDataRowField &field) const
{
    if (!m_row)
        return -1;
    const QList<PrtTemplateDataRowField> &fields = m_row->row.field;
    for (qsizetype i = 0; i < fields.size(); ++i)
        if (sameColumn(fields.at(i), field))
            return i;
    return -1;
}

// The selection counts only while its column still exists; after that, a row with exactly one
// column falls back to that one. The pointer leads into the row's field list, so copy the field
// before changing the list or waiting.
const PrtTemplateDataRowField *PrintEditTablePage::shownColumn() const
{
    if (!m_row)
        return nullptr;
    const QList<PrtTemplateDataRowField> &fields = m_row->row.field;
    if (m_row->row.selectField) {
        const qsizetype i = columnIndex(*m_row->row.selectField);
        if (i >= 0)
            return &fields.at(i);
    }
    return fields.size() == 1 ? &fields.first() : nullptr;
}

bool PrintEditTablePage::totalSelected() const
{
    return isTotal(m_selectedCell);
}

// ---- style boxes -------------------------------------------------------------------------------

QWidget *PrintEditTablePage::buildStyleBoxes()
{
    const ThemeData &theme = currentTheme();
    struct Style
    {
        TableStyle style;
        const char *name;
        const char *hint;
    };
    static const Style styles[] = {
        {TableStyle::TOTAL, "汇总风格", "一款货品就只占据一行，货品的SKU明细等不显示，数量金额为汇总值"},
        {TableStyle::DETAIL, "明细风格", "货品SKU明细占据多行，每行显示规格的具体数量，金额等"},
        {TableStyle::LEVEL, "层叠风格", "货号、名称及合计数量等占据首部整行，下面几行显示货品的规格明细"},
    };
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kGap * 2);
    // A row without a style counts as DETAIL here, and buildToolBar uses the same default; the two
    // must agree, or the checked box and the offered tools would not match.
    const qint64 current = m_row ? m_row->row.rowTableStyle.value_or(qint64(TableStyle::DETAIL)) : -1;
    for (const Style &s : styles) {
        const bool checked = current == qint64(s.style);
        ExCheckBox::Params p;
        p.title = plainLabel(tt(QString::fromUtf8(s.name)), theme.components.listTileText.size,
                             checked ? theme.primary : theme.page.text, checked ? QFont::Bold : QFont::Normal);
        p.value = checked;
        p.keepChecked = true;
        const TableStyle style = s.style;
        // The flag is ignored because a tap on a style always means choosing it. The style is
        // captured by value, as the loop variable is gone when the box is pressed.
        p.onChanged = [this, style](bool) { setTableStyle(style); };
        auto *check = new ExCheckBox(std::move(p));
        check->setObjectName(QStringLiteral("tableStyle%1").arg(int(s.style)));
        auto *cell = new QWidget;
        Column{check, hintLabel(tt(QString::fromUtf8(s.hint)))}.attachTo(cell);
        row->addWidget(cell, 1, Qt::AlignTop);
    }
    return box;
}

void PrintEditTablePage::setTableStyle(TableStyle style)
{
    if (!m_row)
        return;
    m_row->row.rowTableStyle = qint64(style);
    refreshPreview(true);
}

// ---- preview -----------------------------------------------------------------------------------

QWidget *PrintEditTablePage::buildPreview()
{
    const PrintModel &model = PrintModel::instance();
    auto *rows = new QWidget;
    rows->setObjectName(QStringLiteral("tablePreviewRows"));
    QPalette pal = rows->palette();
    pal.setColor(QPalette::Window, Qt::white);
    rows->setPalette(pal);
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Rounded up so that a fractional paper width does not lose its last pixel: 302.4 gives 303.
    const int width = int(std::ceil(model.previewWidth));
    // The paper's column stands in the middle of the white box.
    for (const PrintRow &printRow : std::as_const(m_previewRows)) {
        PrintRow shown = printRow;
        // The preview's rows carry the row as it was laid out; the selection is the row's now.
        if (m_row)
            shown.row.selectField = m_row->row.selectField;
        auto *w = new PrintRowWidget(std::move(shown), [this](const PrintCellPtr &cell) { onPreviewTap(cell); });
        w->setFixedWidth(width);
        column->addWidget(w, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    // Keeps the paper width when the page is narrower, so the view scrolls sideways instead of
    // squeezing the rows.
    rows->setMinimumWidth(width);

    auto *view = new MousePanScrollView(rows);
    view->setObjectName(QStringLiteral("tablePreview"));
    view->scrollArea()->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view->setFixedHeight(kPreviewHeight);
    QPalette vp = view->palette();
    vp.setColor(QPalette::Window, Qt::white);
    view->setPalette(vp);
    view->setAutoFillBackground(true);
    return view;
}

void PrintEditTablePage::onPreviewTap(const PrintCellPtr &cell)
{
    if (!cell || !m_row)
        return;
    // A total is never looked up as a column. Its own field becomes the selection below, which
    // columnIndex will not find among ordinary columns, and m_selectedCell is what makes
    // totalSelected true.
    const qsizetype i = isTotal(cell) ? -1 : columnIndex(cell->field);
    // A grid line stands for no column.
    if (i < 0 && !isTotal(cell))
        return;
    m_selectedCell = cell;
    m_row->row.selectField = i >= 0 ? m_row->row.field.at(i) : cell->field;
    // Replaces the preview that holds the tapped widget while its tap is still being handled,
    // which works because swapPart deletes the old part later.
    redraw();
    if (cell->field.style.value_or(QString()) == QStringLiteral("添加合计"))
        totalTextTap(cell);
}

// ---- tool bar ----------------------------------------------------------------------------------

QWidget *PrintEditTablePage::buildToolBar()
{
    const ThemeData &theme = currentTheme();
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("tableToolBar"));
    auto *wrap = new WrapLayout(4, 4, bar);
    wrap->setContentsMargins(0, 0, 0, 0);
    if (!m_row)
        return bar;

    const PrtTemplateDataRow &tRow = m_row->row;
    const qint64 style = tRow.rowTableStyle.value_or(qint64(TableStyle::DETAIL));
    const bool total = totalSelected();
    // Used only while the bar is being built. The buttons must not capture this pointer, since
    // their own actions can change the list it leads into.
    const PrtTemplateDataRowField *column = shownColumn();
    const TmpDataRowTotal *entry = total ? selectedTotal() : nullptr;
    // A selected total answers with its own wrap, otherwise the shown column does. With neither,
    // -1 is compared with the wrap types below to decide which tool is marked.
    const qint64 currentWrap = entry ? entry->wrap : column ? column->wrap : -1;

    // Captures local variables by reference, as textTool does, so both may run only inside this
    // call. The action handed over outlives it and has to hold its values itself.
    const auto tool = [&](int icon, const char *hint, std::function<void()> action, bool marked = false) {
        ExIconButton::Params p;
        p.icon = icon;
        p.iconSize = 22;
        p.padding = QMargins(4, 4, 4, 4);
        p.tooltip = tt(QString::fromUtf8(hint));
        p.color = marked ? kSelectedColor : theme.primary;
        p.borderColor = theme.general.divider;
        p.onPressed = std::move(action);
        wrap->addWidget(new ExIconButton(std::move(p)));
    };
    const auto textTool = [&](QWidget *label, const char *hint, const QString &name, std::function<void()> action) {
        ExIconButton::Params p;
        p.text = label;
        p.padding = QMargins(4, 2, 4, 2);
        p.tooltip = tt(QString::fromUtf8(hint));
        p.borderColor = theme.general.divider;
        p.onPressed = std::move(action);
        auto *b = new ExIconButton(std::move(p));
        b->setObjectName(name);
        wrap->addWidget(b);
    };
    // Every setting ends with the sample table laid out again.
    const auto setting = [this](std::function<void(PrintRow &)> change) {
        // m_row is read at the press and not when the bar is built, because deleting the table
        // clears it while the old buttons may still exist.
        return [this, change = std::move(change)] {
            if (!m_row)
                return;
            change(*m_row);
            refreshPreview(true);
        };
    };

    tool(kIconDelete, "删除选中列", [this] { deleteSelected(); });
    tool(kIconBorderNone, "网格无边框", setting([](PrintRow &r) { r.setTableBorder(TableBorderStyle::NONE); }));
    tool(kIconBorderLine, "网格横线边框", setting([](PrintRow &r) { r.setTableBorder(TableBorderStyle::LINE); }));
    tool(kIconBorderHead, "网格部分边框", setting([](PrintRow &r) { r.setTableBorder(TableBorderStyle::HEAD); }));
    tool(kIconBorderFull, "网格全边框", setting([](PrintRow &r) { r.setTableBorder(TableBorderStyle::FULL); }));
    // An unset flag means the header is shown, so the first press sets it to true and hides the
    // header. LEVEL tables do not get the tool.
    if (style != qint64(TableStyle::LEVEL))
        tool(kIconHeader, "显示/隐藏列头",
             setting([](PrintRow &r) { r.row.rowTableHideTitle = !r.row.rowTableHideTitle.value_or(false); }));
    if (style == qint64(TableStyle::DETAIL))
        tool(kIconRepeat, "货号名称等是否重复显示在每行", setting([](PrintRow &r) { r.toggleRowTableShowRepeat(); }));
    textTool(plainLabel(tt(QStringLiteral("合计")), theme.components.listTileText.size, theme.primary, QFont::Bold),
             "在表格底部添加/删除合计行", QStringLiteral("tableTotalButton"), [this] { toggleTotalRow(); });

    // Chooses between total and column when the bar is built, not at the press. That holds because
    // a tap in the preview redraws the bar along with the selection.
    const auto alignTo = [this, setting](int value) {
        if (totalSelected())
            return std::function<void()>([this, value] { setTotalAlign(value); });
        return std::function<void()>(setting([value](PrintRow &r) { r.setSelectFieldAlign(value); }));
    };
    tool(kIconLeft, "列文字居左", alignTo(0));
    tool(kIconCentre, "列文字居中", alignTo(1));
    tool(kIconRight, "列文字居右", alignTo(2));
    if (!total) {
        tool(kIconForward, "所选列前移", setting([](PrintRow &r) { r.moveSelectField(true); }));
        tool(kIconBack, "所选列后移", setting([](PrintRow &r) { r.moveSelectField(false); }));
        tool(kIconNarrow, "所选列变窄", setting([](PrintRow &r) { r.setSelectFiledWide(false); }));
        tool(kIconWide, "所选列变宽", setting([](PrintRow &r) { r.setSelectFiledWide(true); }));
    }

    const auto wrapTo = [this, setting](WrapType value) {
        if (totalSelected())
            return std::function<void()>([this, value] { setTotalWrap(value); });
        return std::function<void()>(setting([value](PrintRow &r) { r.setSelectFieldWrap(value); }));
    };
    // Pictures use the same three wrap types with other meanings: expand gives a square picture
    // here, but for text it moves the content to a full line above the goods.
    const bool photo = !total && column && column->key == QLatin1String("photo");
    if (photo) {
        tool(kIconPhotoCut, "图片受限于行高", wrapTo(WrapType::cut), currentWrap == qint64(WrapType::cut));
        tool(kIconPhotoWhole, "显示完整图片，动态调整行高", wrapTo(WrapType::wrap),
             currentWrap == qint64(WrapType::wrap));
        tool(kIconPhotoSquare, "显示正方形区域的图片", wrapTo(WrapType::expand), currentWrap == qint64(WrapType::expand));
    } else {
        tool(kIconCut, "列文本超长截断和换行", wrapTo(WrapType::cut), currentWrap == qint64(WrapType::cut));
        tool(kIconWrap, "列文本超长换行", wrapTo(WrapType::wrap), currentWrap == qint64(WrapType::wrap));
        // The tool that moves content above the goods is withheld from columns with a sub-entity
        // and from totals; cut and wrap stay available to both.
        const bool subEntity = column && !column->subEntity.value_or(QString()).isEmpty();
        if (!subEntity && !total)
            tool(kIconAbove, "列内容放置货品上部整行显示（例如货品名称很长时）", wrapTo(WrapType::expand),
                 currentWrap == qint64(WrapType::expand));
    }
    // Unlike the other wrap tools this one goes straight to the column setter even when a total is
    // selected, and it is never marked as current.
    if (style != qint64(TableStyle::LEVEL) && tRow.rowTableBorder == 0)
        tool(kIconBelow, "列内容放置到货品底部整行显示（例如备注，赠送等）",
             setting([](PrintRow &r) { r.setSelectFieldWrap(WrapType::bottom); }));
    if (style == qint64(TableStyle::DETAIL) && !total && column && isLevelKey(column->key))
        tool(kIconPivot, "列转行，例如尺码横排显示", setting([](PrintRow &r) {
                 // The pivot is toggled only when setSelectField reports a selected column.
                 if (r.setSelectField())
                     r.toggleSelectFiledPivot();
             }));
    if (style == qint64(TableStyle::LEVEL))
        tool(kIconTall, "层叠风格货品首行倍高", setting([](PrintRow &r) { r.toggleFirstRowHeight(); }));
    tool(kIconRename, "修改列头名称或字段标题", [this] { renameSelected(); });
    if (total) {
        auto *label = new QWidget;
        const QColor c = theme.primary;
        Column{align(Qt::AlignHCenter, plainLabel(tt(QStringLiteral("中文")), kHintSize, c, QFont::Bold)),
               align(Qt::AlignHCenter, plainLabel(tt(QStringLiteral("大写")), kHintSize, c, QFont::Bold))}
            .attachTo(label);
        textTool(label, "常用于金额显示为中文大写", QStringLiteral("tableCapitalButton"),
                 [this] { toggleTotalCapital(); });
    }
    return bar;
}

QCoro::Task<void> PrintEditTablePage::deleteSelected()
{
    if (!m_row)
        co_return;
    if (totalSelected()) {
        deleteSelectedTotal();
        co_return;
    }
    // The column asked for: the selected one, or the only one.
    const PrtTemplateDataRowField *column = shownColumn();
    if (!column)
        co_return;
    // Copied because the pointer may not survive the dialog below, during which the row's columns
    // can change.
    const PrtTemplateDataRowField field = *column;
    QPointer<PrintEditTablePage> self(this);
    // Only the last column is asked about, since removing it removes the whole table; other
    // columns go at once.
    if (m_row->row.field.size() == 1) {
        const bool sure = co_await showConfirmDialog(tt(QStringLiteral("确认删除表格吗？")));
        if (!self || !sure || !m_row || m_closing)
            co_return;
    }
    // Looked up again by value after the possible wait. A column that has vanished meanwhile ends
    // the action without a change.
    const qsizetype i = columnIndex(field);
    if (i < 0)
        co_return;
    m_row->removeField(m_row->row.field.at(i));
    if (!m_row->row.field.isEmpty()) {
        refreshPreview(true);
        co_return;
    }
    // The last column takes the table with it.
    m_row->cells.clear();
    m_row->row.field.clear();
    PrintRow *gone = m_row;
    // Cleared before the model deletes the row, so that a redraw caused by that deletion finds no
    // row. The raised ticket likewise makes a build still under way drop its result.
    m_row = nullptr;
    ++m_buildTicket;
    // A new row was never put into the template, so there is nothing to delete there; it stays
    // owned by m_newRow.
    if (!m_newRow)
        PrintModel::instance().deletePrintRow(*gone);
    leave(false);
}

QCoro::Task<void> PrintEditTablePage::renameSelected()
{
    if (!m_row)
        co_return;
    if (totalSelected()) {
        co_await editTotalPrefix();
        co_return;
    }
    if (!m_row->setSelectField())
        co_return;
    const PrtTemplateDataRowField *column = shownColumn();
    if (!column)
        co_return;
    // A column is renamed through its catalogue entry, found by id and extra key, so both get the
    // same name. The toast below is reached only when no group holds such an entry.
    for (const PrtFieldData &group : std::as_const(*m_args.groups))
        for (const PrtFieldDataFieldList &entry : group.fieldList)
            if (entry.id == column->fieldId && entry.exKey == column->exKey) {
                co_await updateTableTitleName(entry);
                co_return;
            }
    uiToast(tt(QStringLiteral("请先点选择列！")));
}

// ---- catalogue ---------------------------------------------------------------------------------

QWidget *PrintEditTablePage::buildCatalogue()
{
    const ThemeData &theme = currentTheme();
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("tableCatalogue"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kGap);
    for (const PrtFieldData &group : std::as_const(*m_args.groups)) {
        column->addWidget(plainLabel(group.typeName.value_or(QString()), theme.components.listTileText.size,
                                     theme.page.text, QFont::Bold));
        auto *entries = new QWidget;
        auto *wrap = new WrapLayout(kGap, kGap, entries);
        wrap->setContentsMargins(0, 0, 0, 0);
        for (const PrtFieldDataFieldList &entry : group.fieldList)
            wrap->addWidget(getTitleButton(entry));
        column->addWidget(entries);
    }
    return box;
}

QWidget *PrintEditTablePage::getTitleButton(const PrtFieldDataFieldList &entry)
{
    const ThemeData &theme = currentTheme();
    // Taken from the last finished build and not from the row, so an entry changes its colour when
    // the new sample arrives and not at the tap.
    const bool placed = m_provider.find(entry.id, entry.exKey) != nullptr;
    const std::optional<PrtTemplateDataRowField> &sel = m_row ? m_row->row.selectField : std::nullopt;
    const bool selected = placed && sel && sel->fieldId == entry.id && sel->exKey == entry.exKey;
    ExButton::Params p;
    p.text = entry.title.value_or(QString());
    p.width = kEntryWidth;
    p.height = kEntryHeight;
    p.radius = 6;
    p.autoSize = true;
    if (selected) {
        p.color = kSelectedColor;
        p.borderColor = kSelectedColor;
        p.style = theme.components.listTileText.withColor(Qt::white);
    } else if (placed) {
        p.color = theme.deepPrimary;
        p.borderColor = theme.deepPrimary;
        p.style = theme.components.listTileText.withColor(theme.dark ? theme.page.text : QColor(Qt::white));
    } else {
        p.color = theme.general.canvas;
        p.borderColor = theme.general.divider;
        p.style = theme.components.listTileText.withColor(theme.page.text);
    }
    // Both actions keep a copy of the entry, because the press may lead to the catalogue being
    // rebuilt.
    p.onPressed = [this, entry] { onEntryTap(entry); };
    p.onLongPress = [this, entry] { updateTableTitleName(entry); };
    auto *b = new ExButton(std::move(p));
    b->setObjectName(QStringLiteral("tableEntry"));
    b->setProperty("entryId", entry.id ? QVariant(*entry.id) : QVariant());
    b->setProperty("entryExKey", entry.exKey);
    return b;
}

// Toggles a column. It is removed only if the last build knew it and the row still has it; a
// second quick tap after a removal therefore adds it again. Removing the last column here leaves
// the page open with an empty table, unlike deleteSelected.
void PrintEditTablePage::onEntryTap(const PrtFieldDataFieldList &entry)
{
    if (!m_row || m_closing)
        return;
    const PrtTemplateDataRowField *placed = m_provider.find(entry.id, entry.exKey);
    const qsizetype i = placed ? columnIndex(*placed) : -1;
    if (i >= 0 && !m_row->row.field.isEmpty()) {
        m_row->removeField(m_row->row.field.at(i));
    } else {
        const QString title = entry.title.value_or(QString());
        PrintRow::AddFieldOpts opts;
        // Centred, in the numbering of the alignment tools: 0 left, 1 centre, 2 right.
        opts.align = 1;
        opts.field = entry;
        opts.value = title;
        opts.exValue = title;
        m_row->addField(QStringLiteral("field"), std::move(opts));
        // The new column is the selection from now on, not a total cell tapped earlier.
        m_selectedCell.reset();
    }
    refreshPreview(true);
}

// The entry is passed by value because the coroutine waits for the dialog, and a reference into a
// button or the groups could be gone by then. A cancelled dialog changes nothing.
QCoro::Task<void> PrintEditTablePage::updateTableTitleName(PrtFieldDataFieldList entry)
{
    QPointer<PrintEditTablePage> self(this);
    InputDialogArgs args;
    args.iniValue = entry.title.value_or(QString());
    args.maxLength = 50;
    const std::optional<QString> name = co_await showInputDialog(tt(QStringLiteral("请输入新的名称")), args);
    if (!self || !name || m_closing)
        co_return;
    // The entry is the page's own copy in the groups: it keeps the new name.
    for (PrtFieldData &group : *m_args.groups)
        for (PrtFieldDataFieldList &e : group.fieldList)
            if (e.id == entry.id && e.exKey == entry.exKey)
                e.title = *name;
    if (!m_row)
        co_return;
    // The same field may stand in several columns, so the loop does not stop at the first. Title
    // and header text are set together, and the matching cells and the selection receive the whole
    // updated field.
    for (qsizetype i = 0; i < m_row->row.field.size(); ++i) {
        PrtTemplateDataRowField &f = m_row->row.field[i];
        if (f.fieldId != entry.id || f.exKey != entry.exKey)
            continue;
        const PrtTemplateDataRowField before = f;
        f.title = *name;
        f.exValue = *name;
        for (const PrintCellPtr &cell : std::as_const(m_row->cells))
            if (cell && sameColumn(cell->field, before))
                cell->field = f;
        if (m_row->row.selectField && sameColumn(*m_row->row.selectField, before))
            m_row->row.selectField = f;
    }
    // Without refresh the provider stays silent, so refreshPreview takes the path that redraws the
    // catalogue as well and the button shows its new name.
    co_await refreshPreview(false);
}

// ---- save --------------------------------------------------------------------------------------

void PrintEditTablePage::onSaveInfo()
{
    if (m_closing)
        return;
    if (!m_row) {
        leave(false);
        return;
    }
    PrintModel &model = PrintModel::instance();
    // A change made just before saving may not have reached its build yet, so the keys are settled
    // here once more before the cells copy the fields.
    settleColumns();
    // The header printed for a column is its title.
    for (PrtTemplateDataRowField &f : m_row->row.field)
        f.exValue = f.title.value_or(QString());
    QList<PrintCellPtr> cells;
    // The template stores one header cell per column, in column order, with the title as its text.
    // The sample rows of the preview are not saved.
    for (const PrtTemplateDataRowField &f : std::as_const(m_row->row.field))
        cells.append(std::make_shared<PrintCell>(f.title.value_or(QString()), f));
    if (m_newRow) {
        if (!cells.isEmpty()) {
            m_newRow->row.rowType = QStringLiteral("table");
            // Makes room before inserting: for a new row of order 3, template rows 1, 2, 3, 4
            // become 1, 2, 4, 5. Rows without an order are left alone, and a new row without one
            // counts as 0. With no columns nothing is moved or inserted.
            const qint64 order = m_newRow->row.rowOrder.value_or(0);
            for (PrintRow &other : model.templateRows)
                if (other.row.rowOrder && *other.row.rowOrder >= order)
                    other.row.rowOrder = *other.row.rowOrder + 1;
            model.insertTemplateRow(cells, *m_newRow);
        }
    } else {
        m_row->cells = cells;
        // Noted before the call, because m_row may no longer be read once an empty table has been
        // handed to editTemplateRow.
        const bool goes = cells.isEmpty();
        model.editTemplateRow(*m_row);
        // A table without columns left the template.
        if (goes)
            m_row = nullptr;
    }
    leave(true);
}
