#include "widgets/grid/form_grid_config_dialog.h"

#include "util/env.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/button/dashed_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/calculate_column_page.h"
#include "widgets/grid/form_grid_controller.h"
#include "widgets/grid/form_grid_layout.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

constexpr int kTitleBandHeight = 45;
constexpr int kHeaderBandHeight = 36;
constexpr int kLineHeight = 40;
constexpr int kAddLineHeight = 48;
constexpr int kDialogWidth = 700;
constexpr int kMaxListHeight = 600;

// Glyphs of the icon font.
constexpr int kCloseGlyph = 0xE620;
constexpr int kRestoreGlyph = 0xE8BA;
constexpr int kSaveGlyph = 0xE161;
constexpr int kAlignLeftGlyph = 0xE236;
constexpr int kAlignCenterGlyph = 0xE234;
constexpr int kAlignRightGlyph = 0xE237;
constexpr int kNoFormulaGlyph = 0xE24A;
constexpr int kFormulaGlyph = 0xEA5F;

const QString kGoodsBillKey = QStringLiteral("goods_bill_form");
const QString kCalcFieldPrefix = QStringLiteral("data_column_field_calc_");

bool isCalcColumn(const DataColumn &column)
{
    return column.type && column.type->kind() == DataColumnKind::Calc;
}

bool isOperandType(const DataColumn &column)
{
    if (!column.type)
        return false;
    const DataColumnKind kind = column.type->kind();
    return kind == DataColumnKind::Double || kind == DataColumnKind::Int || kind == DataColumnKind::Text;
}

QColor lightGrey()
{
    return currentTheme().dialog.hint;
}

QString wholeNumber(double width)
{
    return QString::number(qRound64(width));
}

// A cell of the given share of the line's width, its content centred.
QWidget *flexCell(QWidget *content, Qt::Alignment alignment = Qt::AlignCenter)
{
    auto *cell = new QWidget;
    cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(3, 0, 3, 0);
    layout->setSpacing(0);
    if (content)
        layout->addWidget(content, 0, alignment);
    return cell;
}

} // namespace

// ---- the dialog ------------------------------------------------------------------------------

FormGridConfigDialog::FormGridConfigDialog(Params params, QWidget *parent)
    : QWidget(parent), m_params(std::move(params)), m_sm(m_params.stateManager)
{
    setObjectName(QStringLiteral("formGridConfigDialog"));
    m_goodsBill = m_params.saveConfigKey.contains(kGoodsBillKey);
    m_desktop = ENV::desktopMode;
    if (!m_params.columns)
        m_params.columns = std::make_shared<std::vector<DataColumnPtr>>();

    for (const DataColumnPtr &column : *m_params.columns) {
        if (isCalcColumn(*column) && !column->hide)
            m_appendCalcColumns.push_back(column);
        if (!column->sys && !column->hideCost)
            m_showColumn.push_back(column);
    }
    if (m_params.configMap && m_params.configMap->is_object()) {
        const Json &record = *m_params.configMap;
        const auto field = record.find("lock_sort_field");
        if (field != record.end() && field->is_string())
            m_lockSortField = QString::fromStdString(field->get<std::string>());
        const auto sort = record.find("lock_sort_field_sort");
        if (sort != record.end() && sort->is_number_integer())
            m_lockSortFieldSort = std::clamp(sort->get<int>(), 0, 2);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildTitleBand());
    layout->addWidget(buildHeaderBand());

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("configLines"));
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    m_linesLayout = new QVBoxLayout;
    m_linesLayout->setContentsMargins(0, 0, 0, 0);
    m_linesLayout->setSpacing(0);
    contentLayout->addLayout(m_linesLayout);
    m_list = new MousePanScrollView(content);
    m_list->setObjectName(QStringLiteral("configList"));
    // A scroll bar would narrow the lines under the header; drag, wheel and keys scroll instead.
    m_list->scrollArea()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_list, 1);

    if (!m_params.onlyPrintConfig) {
        auto *caption = plainLabel(tt(QStringLiteral("增加计算列")), 13.6, RGB::primary);
        auto *add = new DashedButton({.onPressed = [this] { addCalcColumn(); },
                                      .height = 30,
                                      .title = caption,
                                      .alignment = std::nullopt,
                                      .margin = QMargins(12, 9, 12, 9)});
        add->setObjectName(QStringLiteral("addCalcColumn"));
        m_addLine = add;
        contentLayout->addWidget(add);
    }
    contentLayout->addStretch(1);
    rebuildLines();

    // The grid goes with its form; a dialog left open over it must not reach it afterwards.
    if (m_sm)
        connect(m_sm, &QObject::destroyed, this, [this] { popDialog(this, 0); });
}

FormGridConfigDialog::~FormGridConfigDialog() = default;

QList<FormGridConfigDialog::CellWidth> FormGridConfigDialog::cellWidths(bool onlyPrintConfig, bool goodsBill,
                                                                        bool desktop)
{
    QList<CellWidth> widths{{Cell::Name, 6}};
    if (!onlyPrintConfig)
        widths.append({Cell::Show, 2});
    if (!goodsBill)
        widths.append({Cell::Print, 2});
    if (!onlyPrintConfig && !goodsBill && desktop)
        widths.append({Cell::Frozen, 3});
    widths.append({Cell::Align, desktop ? 3 : 4});
    if (desktop) {
        widths.append({Cell::Width, 3});
        widths.append({Cell::LockSort, 2});
    }
    if (!onlyPrintConfig)
        widths.append({Cell::Formula, 2});
    return widths;
}

QList<FormGridConfigDialog::CellWidth> FormGridConfigDialog::cellWidths() const
{
    return cellWidths(m_params.onlyPrintConfig, m_goodsBill, m_desktop);
}

QWidget *FormGridConfigDialog::buildTitleBand()
{
    const auto &s = currentTheme().dialog;
    auto *band = new QWidget;
    band->setObjectName(QStringLiteral("configTitleBand"));
    band->setFixedHeight(kTitleBandHeight);
    // Dragging the band moves the floating dialog, as a scaffold's own header does.
    makeScaffoldDragHandle(band);

    auto *close = new ExIconButton(
        {.icon = kCloseGlyph, .onPressed = [this] { popDialog(this, 0); }, .iconSize = 22, .iconColor = s.grey});
    close->setObjectName(QStringLiteral("configClose"));
    auto *title = plainLabel(tt(QStringLiteral("列配置")), 15.6, s.text, QFont::Bold);
    title->setObjectName(QStringLiteral("configTitle"));
    title->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto *restoreButton = new ExIconButton(
        {.icon = kRestoreGlyph,
         .text = buttonLabel(tt(QStringLiteral("恢复初始设置")), TextStyle{13.6, QFont::Normal, s.text}),
         .onPressed = [this] { this->restore(); },
         .padding = QMargins(6, 3, 6, 3),
         .iconSize = 18,
         .iconColor = s.grey,
         .infoStyle = ButtonInfoStyle::RIT,
         .tooltip = tt(QStringLiteral("恢复到本模块网格列配置的最初默认数据"))});
    restoreButton->setObjectName(QStringLiteral("configRestore"));
    auto *saveButton =
        new ExIconButton({.icon = kSaveGlyph,
                          .text = buttonLabel(tt(QStringLiteral("保存")), TextStyle{13.6, QFont::Bold, s.onPrimary}),
                          .onPressed = [this] { this->save(); },
                          .padding = QMargins(10, 3, 10, 3),
                          .iconSize = 18,
                          .iconColor = s.onPrimary,
                          .backgroundColor = RGB::primary,
                          .infoStyle = ButtonInfoStyle::RIT,
                          .height = 22});
    saveButton->setObjectName(QStringLiteral("configSave"));

    auto *layout = new QHBoxLayout(band);
    layout->setContentsMargins(8, 0, 12, 0);
    layout->setSpacing(6);
    layout->addWidget(close);
    layout->addWidget(title);
    layout->addStretch(1);
    layout->addWidget(restoreButton, 0, Qt::AlignVCenter);
    layout->addWidget(saveButton, 0, Qt::AlignVCenter);
    return band;
}

QWidget *FormGridConfigDialog::buildHeaderBand()
{
    const auto &s = currentTheme().dialog;
    auto *band = new QWidget;
    band->setObjectName(QStringLiteral("configHeader"));
    band->setFixedHeight(kHeaderBandHeight);
    band->setAutoFillBackground(true);
    QPalette pal = band->palette();
    pal.setColor(QPalette::Window, s.scaffoldBackground);
    band->setPalette(pal);
    auto *layout = new QHBoxLayout(band);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const CellWidth &part : cellWidths()) {
        QString caption;
        bool small = false;
        switch (part.cell) {
        case Cell::Name:
            caption = tt(QStringLiteral("列名"));
            break;
        case Cell::Show:
            caption = tt(QStringLiteral("显示"));
            break;
        case Cell::Print:
            caption = tt(QStringLiteral("打印"));
            break;
        case Cell::Frozen:
            caption = tt(QStringLiteral("锁定在左边"));
            break;
        case Cell::Align:
            caption = tt(QStringLiteral("文本位置"));
            break;
        case Cell::Width:
            caption = tt(QStringLiteral("列宽"));
            break;
        case Cell::LockSort:
            caption = tt(QStringLiteral("记住\n排序"));
            small = true;
            break;
        case Cell::Formula:
            caption = tt(QStringLiteral("计算\n公式"));
            small = true;
            break;
        }
        auto *label = plainLabel(caption, small ? 11 : 13, s.text, QFont::Bold);
        label->setObjectName(QStringLiteral("configCaption"));
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(flexCell(label), part.flex);
    }
    return band;
}

void FormGridConfigDialog::rebuildLines()
{
    for (FormGridConfigLine *line : std::as_const(m_lines)) {
        m_linesLayout->removeWidget(line);
        line->hide();
        line->setObjectName(QString());
        line->deleteLater();
    }
    m_lines.clear();
    for (const DataColumnPtr &column : m_showColumn) {
        auto *line = new FormGridConfigLine(*this, column);
        m_linesLayout->addWidget(line);
        m_lines.append(line);
    }
    updateGeometry();
    // The floating panel was sized when it opened; a new line makes it taller while it may grow.
    QWidget *panel = parentWidget();
    const int grow = sizeHint().height() - height();
    if (panel && isVisible() && grow > 0)
        panel->resize(panel->width(), std::min(panel->maximumHeight(), panel->height() + grow));
}

void FormGridConfigDialog::redraw()
{
    for (FormGridConfigLine *line : std::as_const(m_lines))
        line->sync();
}

FormGridConfigLine *FormGridConfigDialog::lineOf(const QString &field) const
{
    for (FormGridConfigLine *line : m_lines)
        if (line->column()->field == field)
            return line;
    return nullptr;
}

QSize FormGridConfigDialog::sizeHint() const
{
    const int lines = int(m_showColumn.size()) * kLineHeight + (m_addLine ? kAddLineHeight : 0);
    return QSize(kDialogWidth, kTitleBandHeight + kHeaderBandHeight + std::min(lines, kMaxListHeight) + 2);
}

void FormGridConfigDialog::markChanged(const DataColumnPtr &column)
{
    if (std::find(m_changed.begin(), m_changed.end(), column) == m_changed.end())
        m_changed.push_back(column);
}

void FormGridConfigDialog::notifyGrid()
{
    if (m_sm)
        m_sm->notifyListeners();
}

QString FormGridConfigDialog::shownTitle(const DataColumn &column) const
{
    if (m_sm) {
        for (const DataColumnGroupPtr &group : m_sm->columnGroupState().columnGroups())
            if (group && group->fields.contains(column.field))
                return group->title + column.title;
    }
    return column.title;
}

std::vector<DataColumnPtr> FormGridConfigDialog::operandColumns() const
{
    std::vector<DataColumnPtr> operands;
    for (const DataColumnPtr &column : m_showColumn)
        if (isOperandType(*column))
            operands.push_back(column);
    return operands;
}

QString FormGridConfigDialog::newCalcField() const
{
    QSet<QString> taken;
    for (const DataColumnPtr &column : *m_params.columns)
        taken.insert(column->field);
    for (const DataColumnPtr &column : m_showColumn)
        taken.insert(column->field);
    if (m_params.configMap && m_params.configMap->is_object()) {
        const auto list = m_params.configMap->find(form_grid_layout::appendedKey(m_params.saveConfigKey).toStdString());
        if (list != m_params.configMap->end() && list->is_array())
            for (const Json &entry : *list)
                if (entry.is_object())
                    taken.insert(jsonMemberText(entry, "field"));
    }
    int number = int(std::count_if(m_showColumn.begin(), m_showColumn.end(),
                                   [](const DataColumnPtr &c) { return isCalcColumn(*c); }));
    while (taken.contains(kCalcFieldPrefix + QString::number(number)))
        ++number;
    return kCalcFieldPrefix + QString::number(number);
}

void FormGridConfigDialog::dropField(const QString &field)
{
    const auto sameField = [&](const DataColumnPtr &c) { return c->field == field; };
    std::erase_if(m_changed, sameField);
    std::erase_if(m_appendCalcColumns, sameField);
    std::erase_if(m_showColumn, sameField);
    if (!m_deletedFields.contains(field))
        m_deletedFields.append(field);
}

// ---- what a line changes

void FormGridConfigDialog::setShown(const DataColumnPtr &column, bool show)
{
    if (!m_sm)
        return;
    if (column->hide && show) {
        // Rows that lack a cell for the column get one; a cell that is there keeps its value
        // (the rows were built with every column, and a bill's values must not be blanked).
        for (const DataRowPtr &row : m_sm->rowState().refRows().originalList()) {
            if (row->cellById(column->fieldId))
                continue;
            DataCell &cell = row->setCell(DataCell(column->fieldId, column->type->defaultValue()));
            cell.link(column.get(), row.get());
        }
    }
    m_sm->columnState().hideColumn(column, !show);
    column->print = show;
    markChanged(column);
    redraw();
    notifyGrid();
}

void FormGridConfigDialog::setPrinted(const DataColumnPtr &column, bool print)
{
    column->print = print;
    markChanged(column);
}

void FormGridConfigDialog::toggleFrozen(const DataColumnPtr &column)
{
    if (m_sm)
        m_sm->columnState().toggleFrozenColumn(column, DataColumnFrozen::Start);
    markChanged(column);
    redraw();
}

void FormGridConfigDialog::setAlign(const DataColumnPtr &column, DataColumnTextAlign align)
{
    if (column->hide)
        return;
    column->textAlign = align;
    column->titleTextAlign = align;
    markChanged(column);
    redraw();
    notifyGrid();
}

void FormGridConfigDialog::setTitle(const DataColumnPtr &column, const QString &text)
{
    column->title = text;
    markChanged(column);
    notifyGrid();
}

void FormGridConfigDialog::setWidth(const DataColumnPtr &column, const QString &text)
{
    if (m_sm)
        m_sm->columnState().resizeColumn(column, strToDouble(text) - column->width);
    markChanged(column);
}

void FormGridConfigDialog::setLockSort(const DataColumnPtr &column, bool ticked)
{
    m_lockSortField.clear();
    if (ticked) {
        m_lockSortField = column->field;
        m_lockSortFieldSort = int(column->sort);
    }
    markChanged(column);
    redraw();
}

QCoro::Task<std::optional<int>> FormGridConfigDialog::calculate(DataColumnPtr column)
{
    if (m_params.calculatePage)
        co_return co_await m_params.calculatePage(std::move(column), operandColumns());
    co_return co_await showCalculateColumnPage(std::move(column), operandColumns());
}

QCoro::Task<void> FormGridConfigDialog::openFormula(DataColumnPtr column)
{
    const Alive alive = m_life.watch();
    if (column->skipCalc) {
        TipsDialogArgs args;
        args.content = tt(QStringLiteral("内部控制，不能设置计算公式"));
        co_await showTipsDialog(args);
        co_return;
    }
    const std::optional<int> result = co_await calculate(column);
    if (!alive || !result)
        co_return;
    if (*result == 1) {
        markChanged(column);
        redraw();
        notifyGrid();
    } else if (*result == 2) {
        dropField(column->field);
        rebuildLines();
    }
}

QCoro::Task<void> FormGridConfigDialog::addCalcColumn()
{
    const Alive alive = m_life.watch();
    DataColumnPtr column = DataColumn::make(QString(), newCalcField(), DataColumnType::calc(2));
    const std::optional<int> result = co_await calculate(column);
    if (!alive || !result)
        co_return;
    if (*result == 1) {
        m_appendCalcColumns.push_back(column);
        m_showColumn.push_back(column);
        rebuildLines();
    } else if (*result == 2) {
        dropField(column->field);
        rebuildLines();
    }
}

// ---- save and restore

Json FormGridConfigDialog::appendedList(std::vector<DataColumnPtr> &inOrder) const
{
    const QString key = form_grid_layout::appendedKey(m_params.saveConfigKey);
    const Json &record = *m_params.configMap;
    const auto stored = record.find(key.toStdString());
    QHash<QString, DataColumnPtr> appended;
    for (const DataColumnPtr &c : m_appendCalcColumns)
        appended.insert(c->field, c);
    QHash<QString, DataColumnPtr> gridCalc;
    for (const DataColumnPtr &c : *m_params.columns)
        if (isCalcColumn(*c))
            gridCalc.insert(c->field, c);

    // The dialog's own list takes the places its columns had in the stored list, in its order;
    // a stored calculated column the grid did not show when the dialog opened keeps its place,
    // so a save never loses a hidden one.
    Json list = Json::array();
    size_t next = 0;
    const auto takeNext = [&] {
        const DataColumnPtr &c = m_appendCalcColumns[next++];
        list.push_back(form_grid_layout::appendedEntry(*c));
        inOrder.push_back(c);
    };
    if (stored != record.end() && stored->is_array()) {
        for (const Json &entry : *stored) {
            const QString field = entry.is_object() ? jsonMemberText(entry, "field") : QString();
            if (m_deletedFields.contains(field))
                continue;
            if (appended.contains(field)) {
                if (next < m_appendCalcColumns.size())
                    takeNext();
                continue;
            }
            if (const DataColumnPtr live = gridCalc.value(field)) {
                list.push_back(form_grid_layout::appendedEntry(*live));
                inOrder.push_back(live);
            } else {
                list.push_back(entry);
            }
        }
    }
    while (next < m_appendCalcColumns.size())
        takeNext();
    return list;
}

void FormGridConfigDialog::save()
{
    if (!m_params.configMap)
        return;
    Json &record = *m_params.configMap;
    if (!record.is_object())
        record = Json::object();
    record["lock_sort_field"] = m_lockSortField.toStdString();
    record["lock_sort_field_sort"] = m_lockSortFieldSort;
    for (const DataColumnPtr &column : m_changed)
        record[column->field.toStdString()] = form_grid_layout::fullEntry(*column);
    std::vector<DataColumnPtr> inOrder;
    Json list = appendedList(inOrder);
    record[form_grid_layout::appendedKey(m_params.saveConfigKey).toStdString()] = std::move(list);
    form_grid_layout::storeRecord(m_params.saveConfigKey, record);

    if (m_sm) {
        // The user's calculated columns leave the grid and the shown ones come back at its right
        // end, in the stored order; a deleted one leaves it even when it was hidden.
        ColumnState &columns = m_sm->columnState();
        std::vector<DataColumnPtr> remove;
        for (const DataColumnPtr &column : *m_params.columns) {
            if (!isCalcColumn(*column))
                continue;
            const bool listed = std::find(inOrder.begin(), inOrder.end(), column) != inOrder.end();
            if ((listed && !column->hide) || m_deletedFields.contains(column->field))
                remove.push_back(column);
        }
        columns.removeColumns(remove, false);
        std::vector<DataColumnPtr> insert;
        for (const DataColumnPtr &column : inOrder)
            if (!column->hide &&
                std::find(m_params.columns->begin(), m_params.columns->end(), column) == m_params.columns->end())
                insert.push_back(column);
        columns.insertColumns(m_sm->shownColumnCount(), insert, false);
        m_sm->notifyListeners();
    }
    popDialog(this, 1);
}

QCoro::Task<void> FormGridConfigDialog::restore()
{
    const Alive alive = m_life.watch();
    const bool confirmed = co_await showConfirmDialog(
        tt(QStringLiteral("还原后，将删除所有列配置信息，并且只有重新打开模块后才能生效，确认进行吗？")));
    if (!alive || !confirmed)
        co_return;
    form_grid_layout::removeLayout(m_params.saveConfigKey);
    // The working copy follows the store, so a later resize or sort does not write the removed
    // layout back.
    if (m_params.configMap)
        *m_params.configMap = Json::object();
    popDialog(this, 2);
}

// ---- a line ----------------------------------------------------------------------------------

FormGridConfigLine::FormGridConfigLine(FormGridConfigDialog &dialog, DataColumnPtr column)
    : m_dialog(dialog), m_column(std::move(column)), m_boxesHidden(m_column->hide)
{
    setObjectName(QStringLiteral("configLine_") + m_column->field);
    setFixedHeight(kLineHeight);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const auto &part : m_dialog.cellWidths())
        layout->addWidget(buildCell(part.cell), part.flex);
    sync();
}

QWidget *FormGridConfigLine::buildCell(FormGridConfigDialog::Cell cell)
{
    const auto &s = currentTheme().dialog;
    using Cell = FormGridConfigDialog::Cell;
    switch (cell) {
    case Cell::Name: {
        auto *box = new QWidget;
        auto *stack = new QHBoxLayout(box);
        stack->setContentsMargins(0, 0, 0, 0);
        const QString text = m_dialog.shownTitle(*m_column);
        m_nameEditor = new TextEditor({.initialText = text,
                                       .font = sysFont(13.6),
                                       .borderColor = s.divider,
                                       .height = 30,
                                       .onChange = [this](const QString &t) { m_dialog.setTitle(m_column, t); }});
        m_nameEditor->setObjectName(QStringLiteral("nameEditor"));
        m_nameText = plainLabel(text, 13.6, s.grey);
        m_nameText->setObjectName(QStringLiteral("nameText"));
        m_nameText->setContentsMargins(9, 0, 0, 0);
        stack->addWidget(m_nameEditor);
        stack->addWidget(m_nameText);
        auto *c = flexCell(box);
        box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        c->layout()->setAlignment(box, Qt::Alignment());
        c->layout()->setContentsMargins(8, 0, 3, 0);
        return c;
    }
    case Cell::Show:
        m_showBox =
            new ExCheckBox({.enabled = !m_column->fixedConfig, .value = !m_column->hide, .onChanged = [this](bool v) {
                                m_dialog.setShown(m_column, v);
                            }});
        m_showBox->setObjectName(QStringLiteral("showBox"));
        return flexCell(m_showBox);
    case Cell::Print:
        m_printBox = makePrintBox();
        return flexCell(m_printBox);
    case Cell::Frozen:
        m_frozenBox = makeFrozenBox();
        return flexCell(m_frozenBox);
    case Cell::Align: {
        auto *row = new QWidget;
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(2);
        const auto make = [&](int glyph, DataColumnTextAlign align, const char *name) {
            auto *b = new ExIconButton({.icon = glyph,
                                        .onPressed = [this, align] { m_dialog.setAlign(m_column, align); },
                                        .padding = QMargins(1, 1, 1, 1),
                                        .iconPadding = QMargins(1, 1, 1, 1),
                                        .iconSize = 18});
            b->setObjectName(QString::fromLatin1(name));
            layout->addWidget(b);
            return b;
        };
        m_alignLeft = make(kAlignLeftGlyph, DataColumnTextAlign::Left, "alignLeft");
        m_alignCenter = make(kAlignCenterGlyph, DataColumnTextAlign::Center, "alignCenter");
        m_alignRight = make(kAlignRightGlyph, DataColumnTextAlign::Right, "alignRight");
        return flexCell(row);
    }
    case Cell::Width: {
        auto *box = new QWidget;
        auto *stack = new QHBoxLayout(box);
        stack->setContentsMargins(0, 0, 0, 0);
        m_widthEditor = new TextEditor({.initialText = wholeNumber(m_column->width),
                                        .font = sysFont(13.6),
                                        .keyboardType = KeyboardType::number(),
                                        .textAlign = Qt::AlignCenter,
                                        .borderColor = s.divider,
                                        .height = 30,
                                        .onChange = [this](const QString &t) { m_dialog.setWidth(m_column, t); }});
        m_widthEditor->setObjectName(QStringLiteral("widthEditor"));
        m_widthText = plainLabel(wholeNumber(m_column->width), 13.6, s.grey);
        m_widthText->setObjectName(QStringLiteral("widthText"));
        m_widthText->setAlignment(Qt::AlignCenter);
        stack->addWidget(m_widthEditor);
        stack->addWidget(m_widthText);
        box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        auto *c = flexCell(box);
        c->layout()->setAlignment(box, Qt::Alignment());
        return c;
    }
    case Cell::LockSort:
        m_lockSortBox = new ExCheckBox({.value = m_column->field == m_dialog.m_lockSortField,
                                        .onChanged = [this](bool v) { m_dialog.setLockSort(m_column, v); }});
        m_lockSortBox->setObjectName(QStringLiteral("lockSortBox"));
        return flexCell(m_lockSortBox);
    case Cell::Formula:
        m_formula = new ExIconButton({.icon = kNoFormulaGlyph,
                                      .onPressed = [this] { m_dialog.openFormula(m_column); },
                                      .iconSize = 20,
                                      .tooltip = tt(QStringLiteral("添加计算公式"))});
        m_formula->setObjectName(QStringLiteral("formulaButton"));
        return flexCell(m_formula);
    }
    return flexCell(nullptr);
}

ExCheckBox *FormGridConfigLine::makePrintBox()
{
    const bool hidden = m_column->hide;
    ExCheckBox::Params p{.enabled = !m_column->fixedConfig && !hidden,
                         .value = m_column->print,
                         .onChanged = [this](bool v) { m_dialog.setPrinted(m_column, v); }};
    if (hidden) {
        p.checkedColor = currentTheme().dialog.hint;
        p.borderColor = currentTheme().dialog.hint;
    }
    auto *box = new ExCheckBox(std::move(p));
    box->setObjectName(QStringLiteral("printBox"));
    return box;
}

ExCheckBox *FormGridConfigLine::makeFrozenBox()
{
    auto *box = new ExCheckBox({.enabled = !m_column->fixedConfig && !m_column->hide,
                                .value = m_column->frozen == DataColumnFrozen::Start,
                                .onChanged = [this](bool) { m_dialog.toggleFrozen(m_column); }});
    box->setObjectName(QStringLiteral("frozenBox"));
    return box;
}

void FormGridConfigLine::replaceBox(ExCheckBox *&box, ExCheckBox *next)
{
    QLayout *cell = box->parentWidget()->layout();
    // The layout hands back the item that held the old box; it is ours to delete.
    delete cell->replaceWidget(box, next);
    box->hide();
    box->setObjectName(QString());
    box->deleteLater();
    box = next;
}

ExIconButton *FormGridConfigLine::alignButton(DataColumnTextAlign align) const
{
    switch (align) {
    case DataColumnTextAlign::Left:
        return m_alignLeft;
    case DataColumnTextAlign::Center:
        return m_alignCenter;
    case DataColumnTextAlign::Right:
        return m_alignRight;
    default:
        return nullptr;
    }
}

void FormGridConfigLine::sync()
{
    const bool hidden = m_column->hide;
    if (m_nameEditor) {
        m_nameEditor->setVisible(!hidden);
        m_nameText->setVisible(hidden);
        m_nameText->setText(m_dialog.shownTitle(*m_column));
    }
    if (m_showBox)
        m_showBox->setValue(!hidden);
    if (hidden != m_boxesHidden) {
        if (m_printBox)
            replaceBox(m_printBox, makePrintBox());
        if (m_frozenBox)
            replaceBox(m_frozenBox, makeFrozenBox());
        m_boxesHidden = hidden;
    }
    if (m_printBox)
        m_printBox->setValue(m_column->print);
    if (m_frozenBox)
        m_frozenBox->setValue(m_column->frozen == DataColumnFrozen::Start);
    for (DataColumnTextAlign align :
         {DataColumnTextAlign::Left, DataColumnTextAlign::Center, DataColumnTextAlign::Right}) {
        if (ExIconButton *b = alignButton(align))
            b->setIconColor(m_column->textAlign == align ? RGB::primary : lightGrey());
    }
    if (m_widthEditor) {
        m_widthEditor->setVisible(!hidden);
        m_widthText->setVisible(hidden);
        m_widthText->setText(wholeNumber(m_column->width));
        // What the user is typing stays as typed, even where the grid kept another width.
        if (!m_widthEditor->field()->hasFocus())
            m_widthEditor->setText(wholeNumber(m_column->width));
    }
    if (m_lockSortBox)
        m_lockSortBox->setValue(m_column->field == m_dialog.m_lockSortField);
    if (m_formula) {
        m_formula->setIcon(m_column->calcList.isEmpty() ? kNoFormulaGlyph : kFormulaGlyph);
        m_formula->setIconColor(m_column->skipCalc ? currentTheme().dialog.grey : RGB::primary);
    }
}

void FormGridConfigLine::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(currentTheme().dialog.divider);
    p.drawLine(0, height() - 1, width(), height() - 1);
}

// ---- the controller's entry --------------------------------------------------------------------

QCoro::Task<int> FormGridController::configGridColumnData(bool onlyPrintConfig)
{
    if (!stateManager)
        co_return 0;
    const Alive alive = m_life.watch();
    auto *dialog = new FormGridConfigDialog({.columns = columns,
                                             .stateManager = stateManager,
                                             .onlyPrintConfig = onlyPrintConfig,
                                             .saveConfigKey = saveConfigKey,
                                             .configMap = &configMap});
    ScaffoldDialogArgs args;
    args.width = 700;
    const QVariant result = co_await showScaffoldDialog(dialog, args);
    if (!alive)
        co_return 0;
    bool ok = false;
    const int answer = result.toInt(&ok);
    co_return ok ? answer : 0;
}
