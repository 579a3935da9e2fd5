/*
 * Shows a window with two lists, goods by SKU and combos, and gathers a choice from both that
 * outlives reloading either list. Ticks go into m_goods and combo quantities into m_combos; the
 * loaders and onRowsLoaded put that choice back on freshly loaded rows. Search text, class and
 * filter live in m_model, so a handler changes the model first and then has the grid rebuilt.
 * After a change of choice or tab, redraw() brings the save button and hint up to date. Saving,
 * closing and Esc all leave through finish(), whose answer select() turns into a result or none.
 */
#include "forms/bill/goods/multi_select_goods_form.h"

#include "forms/bill/common/goods_bill_columns.h"
#include "model/base_field.h"
#include "model/bill/bill_math.h"
#include "model/bill/bm.h"
#include "model/bill/gt.h"
#include "model/firm.h"
#include "pages/base/combo/combo_goods_info_page.h"
#include "pages/base/goods/goods_edit_page.h"
#include "pages/base/goods/goods_list_filter.h"
#include "util/json_variant.h"
#include "util/prefs.h"
#include "util/pub_function.h"
#include "util/soft_assert.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/search_editor.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/data_grid/ui/data_grid.h"
#include "widgets/grid/form_grid.h"
#include "widgets/list/goods_class_tree_panel.h"
#include "widgets/mouse/mouse_moved_title.h"
#include "widgets/route/routes.h"
#include "widgets/tab_bar/text_tab_bar.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/icon_font.h"
#include "widgets/theme/theme.h"
#include "widgets/grid/data_grid/ui/data_grid_paint.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSet>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kCloseGlyph = 0xE7BA;
constexpr int kFilterGlyph = 0xE61F;
constexpr int kAddGlyph = 0xE6E0;
constexpr int kClearGlyph = 0xE798;
constexpr int kSaveGlyph = 0xE61A;
constexpr int kMinusGlyph = 0xE603;
constexpr int kPlusGlyph = 0xE622;
// The bill type on which addMultiGoods() refuses SKUs whose unit_rate is not 1.
constexpr int kStockTake = 10;
// The class panel leaves the grid at least this much of the window.
constexpr int kGridRoom = 400;
// The product is cut to whole pixels: a main window 1366 wide gives 1120.12, so the form opens
// 1120 wide.
constexpr double kWindowShare = 0.82;

// These names must equal the field names spelled out in comboColumns() and goodsColumns(). The tap
// and submit handlers recognise their column by them, so renaming a field in one place alone would
// leave its clicks or typed quantities ignored.
const QString kDec = QStringLiteral("dec");
const QString kAdd = QStringLiteral("add");
const QString kInputQty = QStringLiteral("input_qty");
const QString kCode = QStringLiteral("code");

// The keys that name a goods row's SKU: an edited goods record, which is no SKU row, leaves them.
const std::array<const char *, 7> kSkuKeys{"spec_id",   "spec_name", "color_id", "color_name",
                                           "size_id",   "size_name", "unit_rate"};

// The title is UTF-8 and goes through the translation. Titles that come from the firm's settings
// are not made here but with DataColumn::make directly, so that they show as configured.
DataColumnPtr column(const char *title, const char *field, DataColumnTypePtr type, double width)
{
    DataColumnPtr c = DataColumn::make(tt(QString::fromUtf8(title)), QString::fromLatin1(field), std::move(type));
    c->width = width;
    return c;
}

// A row without the field reads as 0, so callers need no test of their own. The cast is there
// because the cell is looked up through a non-const row; the value is only read.
double cellNumber(const DataRow &row, const QString &field)
{
    const DataCell *cell = const_cast<DataRow &>(row).cell(field);
    return cell ? DataColumnTypeDouble::toDouble(cell->value()) : 0;
}

// Every cell of the column shows one glyph of the icon font, centred.
DataColumnPtr glyphColumn(const char *title, const char *field, int glyph, double size)
{
    // Such a column serves as a button: with editing, sorting and the filter menu off, a click is
    // left to the grid's cell tap handler, which tells the columns apart by field.
    DataColumnPtr c = column(title, field, DataColumnType::text(), 45);
    c->readOnly = true;
    c->enableEditingMode = false;
    c->enableSorting = false;
    c->enableFilterMenuItem = false;
    c->textAlign = DataColumnTextAlign::Center;
    c->titleTextAlign = DataColumnTextAlign::Center;
    c->renderer = glyphCellRenderer(glyph, size);
    return c;
}

// The small framed tag of service goods at the top right of the name cell.
void paintServiceTag(QPainter &p, const QRectF &box)
{
    // Type 1 is the same value the name column's renderer tests before it asks for this tag. The
    // fixed colour stands in when the type has none of its own.
    const QString tag = GT::tipOf(1);
    const QColor color = QColor::fromRgba(GT::colorOf(1).value_or(0xFF2C9CFE));
    const QFont font = sysFont(9);
    const QFontMetricsF fm(font);
    const QSizeF size(fm.horizontalAdvance(tag) + 4, fm.height());
    // The frame grows leftwards from the cell's right edge. With a text 20 wide and a box ending
    // at x = 180, the frame is 24 wide and runs from 156 to 180, leaving 2 px on either side of
    // the text.
    const QRectF frame(box.right() - size.width(), box.top() + 1, size.width(), size.height());
    // Pen, brush, font and antialiasing are put back afterwards, since the painter belongs to the
    // caller and goes on being used with its own settings.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(font);
    p.setPen(QPen(color, 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(frame, 2, 2);
    p.drawText(frame, Qt::AlignCenter, tag);
    p.restore();
}

// A map of a record's values as the grid's cells hold them.
QVariantMap cellValues(const Json &record)
{
    // A record that is not a JSON object gives an empty map, which leaves an updateRow() call with
    // no values to set.
    QVariantMap values;
    if (!record.is_object())
        return values;
    for (auto it = record.begin(); it != record.end(); ++it)
        values.insert(QString::fromStdString(it.key()), jsonVariant(it.value()));
    return values;
}

} // namespace

// The firm's field list decides whether picture, code and name appear and in which order; fields
// with a state other than 1 and keys other than these three add nothing. Unit, specification and
// the two stock columns follow in any case, colour and size when the firm has them open, and the
// attribute types come last. A list of name, then picture, both with state 1, therefore gives
// name, photo, unit_name, spec_name and so on.
std::vector<DataColumnPtr> MultiSelectGoodsForm::goodsColumns()
{
    std::vector<DataColumnPtr> cols;
    // Looks at the columns pushed so far, so a field listed twice gets one column. For the picture
    // this relies on goodsPhotoColumn() naming its field "photo".
    const auto has = [&cols](const QString &field) {
        return std::any_of(cols.begin(), cols.end(), [&](const DataColumnPtr &c) { return c->field == field; });
    };
    for (const BaseFieldConfigData &f : BaseField::goodsFieldList()) {
        if (f.state != 1)
            continue;
        if (f.fieldKey == QStringLiteral("主图") && !has(QStringLiteral("photo"))) {
            cols.push_back(goodsPhotoColumn());
        } else if (f.fieldKey == QStringLiteral("货号") && !has(kCode)) {
            DataColumnPtr c = column("货号", "code", DataColumnType::text(), 110);
            c->trueSort = true;
            cols.push_back(c);
        } else if (f.fieldKey == QStringLiteral("品名") && !has(QStringLiteral("name"))) {
            DataColumnPtr c = column("品名", "name", DataColumnType::text(), 180);
            c->trueSort = true;
            // The renderer builds the whole cell view, so it has to fill in the text itself as
            // well. The row's type is looked up at drawing time, which keeps the tag right after
            // the row has been edited.
            c->renderer = [](const DataColumnRendererContext &ctx) {
                DataCellView view;
                view.text = ctx.cell ? ctx.cell->value().toString() : QString();
                if (ctx.row && cellNumber(*ctx.row, QStringLiteral("type")) == 1) {
                    view.toolTip = tt(QStringLiteral("服务型商品，不参与库存管理"));
                    view.paint = paintServiceTag;
                }
                return view;
            };
            cols.push_back(c);
        }
    }

    DataColumnPtr unit = column("单位", "unit_name", DataColumnType::text(), 40);
    unit->trueSort = true;
    cols.push_back(unit);

    DataColumnPtr spec = column("规格", "spec_name", DataColumnType::text(), 100);
    spec->trueSort = true;
    // Adds the pack size to the displayed text and leaves the cell's value alone: a rate of 12
    // shows the name followed by "(12:1)", a rate of 1 shows the bare name. A cell without a row
    // counts as rate 1.
    spec->formatter = [](const DataCell &cell) -> QVariant {
        QString text = cell.value().toString();
        const double rate = cell.row() ? cellNumber(*cell.row(), QStringLiteral("unit_rate")) : 1;
        if (cell.row() && rate != 1)
            text += QStringLiteral("(") + numToStr(rate) + QStringLiteral(":1)");
        return text;
    };
    cols.push_back(spec);

    // Colour and size carry the names the firm gave them, which is why these two columns bypass
    // column() and its translation.
    const FirmDataConfig &cfg = Firm::cfg();
    if (cfg.colorTypeOpen) {
        DataColumnPtr c = DataColumn::make(cfg.colorTypeName, QStringLiteral("color_name"), DataColumnType::text());
        c->width = 60;
        cols.push_back(c);
    }
    if (cfg.sizeTypeOpen) {
        DataColumnPtr c = DataColumn::make(cfg.sizeTypeName, QStringLiteral("size_name"), DataColumnType::text());
        c->width = 60;
        cols.push_back(c);
    }
    for (const auto &[title, field] : {std::pair{"实物库存", "stock_qty"}, std::pair{"订单库存", "stock_order_qty"}}) {
        DataColumnPtr c =
            column(title, field, DataColumnType::doubleType(BillMath::qtyDecimals(), true, false, false), 80);
        c->enableSorting = false;
        cols.push_back(c);
    }
    const std::vector<DataColumnPtr> attrs = attrTypeColumns();
    cols.insert(cols.end(), attrs.begin(), attrs.end());
    return cols;
}

// The cells that describe a combo are marked read-only one by one; input_qty is left without that
// mark because the user types the number of sets there. The minus and plus columns stand on either
// side of it.
std::vector<DataColumnPtr> MultiSelectGoodsForm::comboColumns()
{
    std::vector<DataColumnPtr> cols;
    cols.push_back(goodsPhotoColumn());
    const auto readOnly = [](DataColumnPtr c) {
        c->readOnly = true;
        return c;
    };
    cols.push_back(readOnly(column("套件编号", "code", DataColumnType::text(), 80)));
    cols.push_back(readOnly(column("套件名称", "name", DataColumnType::text(), 120)));
    DataColumnPtr count = readOnly(column("说明", "combo_count", DataColumnType::text(), 120));
    // One cell shows two fields of the record: combo_count from the cell itself and qty from its
    // row. With 3 and 12 it reads as 3 kinds, 12 in total.
    count->formatter = [](const DataCell &cell) -> QVariant {
        const double qty = cell.row() ? cellNumber(*cell.row(), QStringLiteral("qty")) : 0;
        return ttArgs(QStringLiteral("共 %s 款，合计 %s"),
                      {toIntStr(DataColumnTypeDouble::toDouble(cell.value())), roundToQty(qty)});
    };
    cols.push_back(count);
    cols.push_back(readOnly(column("套件明细", "combo_names", DataColumnType::text(), 400)));
    cols.push_back(glyphColumn("减", "dec", kMinusGlyph, 16));

    DataColumnPtr qty =
        column("数量", "input_qty", DataColumnType::doubleType(BillMath::qtyDecimals(), true, false, false), 60);
    qty->textAlign = DataColumnTextAlign::Center;
    qty->titleTextAlign = DataColumnTextAlign::Center;
    // The text comes from the column's own formatting, so the quantity keeps the decimals set
    // through BillMath; the renderer adds only weight and colour.
    qty->renderer = [](const DataColumnRendererContext &ctx) {
        DataCellView view;
        view.text = ctx.column ? ctx.column->formattedValueForDisplay(ctx.cell) : QString();
        view.bold = true;
        view.color = currentTheme().primary;
        return view;
    };
    cols.push_back(qty);
    cols.push_back(glyphColumn("加", "add", kPlusGlyph, 14));
    return cols;
}

// Answers 0 when there is no navigator or it has no window. select() then leaves the width option
// unset, and buildGoodsTab() gives the class panel no room.
int MultiSelectGoodsForm::windowWidth()
{
    const RouteNavigator *navigator = Routes::inst().navigatorKey();
    const QWidget *main = navigator ? navigator->window() : nullptr;
    return main ? int(main->width() * kWindowShare) : 0;
}

// The bill is read here for its type and warehouse id and is not kept, so it need not outlive the
// form. The order below matters: the stored class width and filter are read before the grids are
// built from them, and redraw() comes last because it touches the hint, the buttons and both
// controllers.
MultiSelectGoodsForm::MultiSelectGoodsForm(const BM &bm, Params params, QWidget *parent)
    : QWidget(parent), m_params(std::move(params)), m_billType(bm.typeId), m_whseId(bm.warehouse().id)
{
    setObjectName(QStringLiteral("MultiSelectGoodsForm"));
    // A click on the form's own background or buttons gives the focus to the shown grid, where
    // the keys go on working, instead of to the window's layer, where Alt+S and Esc would not.
    setFocusPolicy(Qt::ClickFocus);
    m_classWidth = Prefs::getInstance().getDouble(kClassWidthKey, 200);
    m_model.drawerData = GoodsListDrawerData::remembered(kFilterKey);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(10, 0, 10, 10);
    root->setSpacing(0);
    root->addWidget(new MouseMovedTitle(buildTopRow(), MouseMovedTitleOptions{.padding = QMargins(0, 8, 0, 4)}));
    m_hint = plainLabel(QString(), 11, currentTheme().dialog.grey);
    m_hint->setObjectName(QStringLiteral("multiSelectHint"));
    root->addWidget(m_hint);
    root->addSpacing(4);
    m_stack = new QStackedWidget;
    m_stack->addWidget(buildGoodsTab());
    m_comboGrid = buildComboGrid();
    m_stack->addWidget(m_comboGrid);
    root->addWidget(m_stack, 1);
    // Focus given to the form is passed on to this grid; showTab() moves the proxy along with the
    // tab.
    setFocusProxy(m_goodsGrid->grid());

    // Alt+S comes ahead of the focused widget (a grid or the search field) and goes no further.
    auto *save = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_S), this);
    // With this context the key works while the focus is on the form or a widget inside it, and
    // stays silent while a separate window, such as an editor opened from here, has the focus.
    save->setContext(Qt::WidgetWithChildrenShortcut);
    connect(save, &QShortcut::activated, this, [this] { saveGoods(); });
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] { finish(std::nullopt); });

    // The form may be closed before the delay is over, and a caller's schedule function may hold
    // the callback longer than the form lives, so the callback tests a guarded pointer.
    const QPointer<MultiSelectGoodsForm> self(this);
    auto focusGrid = [self] {
        if (self)
            self->m_gridCtrl1->setFocus();
    };
    if (m_params.schedule)
        m_params.schedule(kFirstFocusMs, this, focusGrid);
    else
        QTimer::singleShot(kFirstFocusMs, this, focusGrid);
    redraw();
}

// The body runs while the members still exist, so the width can be stored and the grids deleted
// here. Left to QWidget's destructor, the grids would go after the unique_ptr controllers they
// were given as raw pointers.
MultiSelectGoodsForm::~MultiSelectGoodsForm()
{
    Prefs::getInstance().putDouble(kClassWidthKey, m_classWidth);
    // The grids point at the controllers, which go with the members.
    delete m_goodsGrid;
    delete m_comboGrid;
}

// The choice travels through the navigator as a QVariant: an invalid one means the window was
// closed without saving, and an answer of another type counts as none too. The bill is a
// reference, but it is used up by the constructor before the first wait.
QCoro::Task<std::optional<MultiSelectResult>> MultiSelectGoodsForm::select(const BM &bm)
{
    ToOptions options;
    options.barrierDismissible = false;
    if (const int width = windowWidth(); width > 0)
        options.width = width;
    const QVariant answer = co_await Routes::inst().to(new MultiSelectGoodsForm(bm), options);
    if (!answer.isValid() || !answer.canConvert<MultiSelectResult>())
        co_return std::nullopt;
    co_return answer.value<MultiSelectResult>();
}

// The handlers that open a dialog or save are coroutines whose task is dropped here. A QCoro task
// starts at once and runs on without its owner, so each of them has to check for itself, after a
// wait, that the form still lives.
QWidget *MultiSelectGoodsForm::buildTopRow()
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    const auto button = [](int glyph, const QString &name, const QString &tooltip, std::function<void()> onPressed) {
        ExIconButton::Params p;
        p.icon = glyph;
        p.iconSize = 22;
        p.color = currentTheme().primary;
        p.tooltip = tooltip;
        p.onPressed = std::move(onPressed);
        auto *b = new ExIconButton(std::move(p));
        b->setObjectName(name);
        return b;
    };
    const QPointer<MultiSelectGoodsForm> self(this);

    ExIconButton *closeButton = button(kCloseGlyph, QStringLiteral("multiSelectClose"), QString(), [self] {
        if (self)
            self->finish(std::nullopt);
    });
    line->addWidget(closeButton);

    TextTabBar::Params tabs;
    tabs.titles = QStringList{tt(QStringLiteral("货品")), tt(QStringLiteral("套件"))};
    tabs.onChange = [self](int index) {
        if (self)
            self->showTab(index);
    };
    m_tabs = new TextTabBar(std::move(tabs));
    m_tabs->setObjectName(QStringLiteral("multiSelectTabs"));
    line->addWidget(m_tabs);

    SearchEditor::Params search;
    search.width = 220;
    search.height = 32;
    search.hint = ttArgs(QStringLiteral("输入%s%s等找"), {tt(QStringLiteral("货号")), tt(QStringLiteral("品名"))});
    search.onSearch = [self](const QString &text) {
        if (self)
            self->search(text);
    };
    m_search = new SearchEditor(std::move(search));
    m_search->setObjectName(QStringLiteral("multiSelectSearch"));
    line->addWidget(m_search);

    m_filterButton = button(kFilterGlyph, QStringLiteral("multiSelectFilter"), tt(QStringLiteral("筛选货品")), [self] {
        if (self)
            self->openFilter();
    });
    line->addWidget(m_filterButton);
    // The tooltip stays empty here because its wording depends on the tab; redraw() sets it.
    m_addButton = button(kAddGlyph, QStringLiteral("multiSelectAdd"), QString(), [self] {
        if (self)
            self->addNew();
    });
    line->addWidget(m_addButton);
    m_clearButton = button(kClearGlyph, QStringLiteral("multiSelectClear"), tt(QStringLiteral("清除已选的货品")), [self] {
        if (self)
            self->clearChoice();
    });
    line->addWidget(m_clearButton);
    line->addStretch(1);

    // Label, count and enabled state are left out on purpose: redraw() supplies them, and the
    // constructor calls it once everything is built.
    ExIconButton::Params save;
    save.icon = kSaveGlyph;
    save.iconSize = 18;
    save.infoStyle = ButtonInfoStyle::RIT;
    save.color = currentTheme().primary;
    save.padding = QMargins(5, 3, 5, 3);
    save.onPressed = [self] {
        if (self)
            self->saveGoods();
    };
    m_saveButton = new ExIconButton(std::move(save));
    m_saveButton->setObjectName(QStringLiteral("multiSelectSave"));
    line->addWidget(m_saveButton);
    return row;
}

QWidget *MultiSelectGoodsForm::buildGoodsTab()
{
    auto *tab = new QWidget;
    auto *line = new QHBoxLayout(tab);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    const QPointer<MultiSelectGoodsForm> self(this);

    // Of a window 1230 wide the panel may take up to 830, so a stored width of 200 fits. At 500
    // only 100 is left and the panel opens at 100; at 400 or less it gets 0. m_classWidth itself
    // is not cut down, so a narrow window alone does not overwrite the remembered width.
    const double room = std::max(0, m_params.width.value_or(windowWidth()) - kGridRoom);
    GoodsClassTreePanel::Params panel;
    panel.initWidth = std::min(m_classWidth, room);
    panel.maxWidth = room;
    // Ticks outlast the change of class: the chosen SKUs are kept in m_goods, and onRowsLoaded
    // ticks them again when they are listed.
    panel.onClassChanged = [self](qint64 classId) {
        if (!self)
            return;
        self->m_model.classId = classId;
        self->m_gridCtrl1->buildGridData(true);
    };
    panel.onWidthChanged = [self](double width) {
        if (self)
            self->m_classWidth = width;
    };
    m_classPanel = new GoodsClassTreePanel(std::move(panel));
    m_classPanel->setObjectName(QStringLiteral("multiSelectClasses"));
    line->addWidget(m_classPanel);

    FormGrid::Params p;
    p.columns = std::make_shared<std::vector<DataColumnPtr>>(goodsColumns());
    p.controller = m_gridCtrl1.get();
    p.saveConfigKey = kGoodsGridKey;
    p.pageSize = kPageSize;
    p.mode = DataGridMode::Select;
    p.actionColumns = {ActionColumn::number, ActionColumn::modify, ActionColumn::check};
    // Plain this is enough for the callback, as the form's destructor deletes the grid that holds
    // it. A load still waiting at that moment is covered by the check inside loadGoods().
    p.loadGridData = [this](int page, int size, std::optional<QString> field, std::optional<bool> asc) {
        return loadGoods(page, size, std::move(field), asc);
    };
    p.onRowChecked = [self](const DataGridOnRowCheckedEvent &event) {
        if (self)
            self->onGoodsChecked(event.row, event.isChecked);
    };
    p.onRowDoubleTap = [self](const DataRowPtr &row, int) {
        if (self && row && self->m_goodsGrid->stateManager())
            self->m_goodsGrid->stateManager()->rowState().setRowChecked(*row, !row->checked);
    };
    p.onRowsLoaded = [self](const std::vector<DataRowPtr> &rows) {
        if (self)
            self->retickLoaded(rows);
    };
    p.onModifyRow = [self](const DataRowPtr &row, int) {
        if (self)
            self->editGoods(row);
    };
    m_goodsGrid = new FormGrid(std::move(p));
    m_goodsGrid->setObjectName(QStringLiteral("multiSelectGoodsGrid"));
    line->addWidget(m_goodsGrid, 1);
    return tab;
}

// There is no tick column and no Select mode here: a combo counts as chosen through a quantity
// other than 0. The grid's sort request is dropped, since loadCombos() takes just the page.
FormGrid *MultiSelectGoodsForm::buildComboGrid()
{
    const QPointer<MultiSelectGoodsForm> self(this);
    FormGrid::Params p;
    p.columns = std::make_shared<std::vector<DataColumnPtr>>(comboColumns());
    p.controller = m_gridCtrl2.get();
    p.saveConfigKey = kComboGridKey;
    p.pageSize = kPageSize;
    p.mode = DataGridMode::Normal;
    p.actionColumns = {ActionColumn::number, ActionColumn::modify};
    p.loadGridData = [this](int page, int size, std::optional<QString>, std::optional<bool>) {
        return loadCombos(page, size);
    };
    p.onCellTap = [self](const DataGridOnCellTapEvent &event) {
        if (self)
            self->onComboTap(event);
    };
    p.onCellSubmitted = [self](const DataGridOnCellSubmittedEvent &event) {
        // Submits from other columns are passed over. Typed quantities thus take the same way as
        // the minus and plus clicks, through setComboQty().
        if (!self || !event.column || event.column->field != kInputQty || !event.row)
            return;
        // An empty cell counts as no set.
        self->setComboQty(event.row, DataColumnTypeDouble::toDouble(event.value));
    };
    // A quantity being typed already counts on the save button.
    p.onChanged = [self](const DataGridOnChangedEvent &) {
        if (self)
            self->redraw();
    };
    p.onModifyRow = [self](const DataRowPtr &row, int) {
        if (self)
            self->editCombo(row);
    };
    auto *grid = new FormGrid(std::move(p));
    grid->setObjectName(QStringLiteral("multiSelectComboGrid"));
    return grid;
}

// Index 1 is the combo tab and any other index shows the goods. Neither grid is reloaded, so both
// keep their rows while hidden.
void MultiSelectGoodsForm::showTab(int index)
{
    m_comboShown = index == 1;
    m_stack->setCurrentIndex(m_comboShown ? 1 : 0);
    setFocusProxy((m_comboShown ? m_comboGrid : m_goodsGrid)->grid());
    redraw();
}

// Listed combos are counted from their rows, so that a quantity still being typed is included, and
// unlisted ones from m_combos; the id set keeps a combo from counting twice. With 3 ticked SKUs,
// rows holding 2 and 0, and an unlisted combo with 4 sets, the result is 3 + 2 + 0 + 4 = 9.
double MultiSelectGoodsForm::selectedCount() const
{
    double n = m_goods.skuCount();
    QSet<qint64> shown;
    for (const DataRowPtr &row : m_gridCtrl2->rows()) {
        const Json map = gridRowMap(*row);
        shown.insert(rowInt(map, "id"));
        n += cellNumber(*row, kInputQty);
    }
    // A chosen combo that the current search does not list still goes with the save.
    for (const GoodsComboData &combo : m_combos)
        if (!shown.contains(combo.id))
            n += combo.inputQty;
    return n;
}

// May be called as often as needed, since it derives everything from the current tab and choice.
// Whatever changes m_goods, m_combos or a quantity cell has to be followed by it, or the save
// button shows a stale number.
void MultiSelectGoodsForm::redraw()
{
    m_hint->setText(
        m_comboShown ? tt(QStringLiteral("  请在网格右边输入套件数量后保存"))
                     : tt(QStringLiteral("  请在网格方框列勾选一个或多个保存，顶部方框全选，shift/ctrl+空格多选。")));
    m_filterButton->setVisible(!m_comboShown);
    m_addButton->setToolTip(m_comboShown ? tt(QStringLiteral("新增套件")) : tt(QStringLiteral("新增货品")));
    const double n = selectedCount();
    const bool enabled = n != 0;
    const QString text = tt(QStringLiteral("保存所选")) + QStringLiteral("（") + numToStr(n) + QStringLiteral("）");
    // The label is made again only when it reads or looks otherwise.
    const QString shown = text + (enabled ? QStringLiteral("+") : QStringLiteral("-"));
    // The property remembers the last label with "+" or "-" for enabled or grey, so a change of
    // state alone also renews the label. The test for a missing text widget covers the first call.
    if (!m_saveButton->textWidget() || m_saveButton->property("shownText").toString() != shown) {
        const TextStyle style = enabled ? TST::normalPrimaryBold()
                                        : TST::normalPrimaryBold().withColor(currentTheme().dialog.grey);
        m_saveButton->setText(buttonLabel(text, style));
        m_saveButton->setIconColor(style.color);
        m_saveButton->setProperty("shownText", shown);
    }
    m_saveButton->setButtonEnabled(enabled);
}

// ---- loaders

QCoro::Task<FormGridPage> MultiSelectGoodsForm::loadGoods(int page, int pageSize, std::optional<QString> sortField,
                                                          std::optional<bool> ascending)
{
    // The watch is taken before the wait. If the form is destroyed while the page loads, the empty
    // page is returned without touching any member again.
    const Alive alive = m_life.watch();
    GoodsPageOptions options;
    options.showClass = false;
    options.getPrice = false;
    options.showAttr = true;
    // Gives one row per SKU rather than per goods, which the ticking relies on: a row's record is
    // what m_goods adds, finds and removes.
    options.expandSku = true;
    options.whseId = m_whseId;
    options.gridSortField = std::move(sortField);
    options.gridSortAsc = ascending;
    const QList<GoodsListData> goods = co_await m_model.loadPageData(page, pageSize, std::move(options));
    QList<Json> rows;
    if (!alive)
        co_return rows;
    // The grid row needs a value for each attribute type column, so the ids are passed along;
    // types without an id are skipped. updateGoodsRow() builds the same list, so that an edited
    // row has the same fields as a loaded one.
    GoodsGridColumns extra;
    for (const AttrTypeData &attr : Firm::attrTypeList)
        if (attr.id)
            extra.attrTypeIds << *attr.id;
    rows.reserve(goods.size());
    for (const GoodsListData &g : goods)
        rows << g.toGridRow(extra);
    co_return rows;
}

QCoro::Task<FormGridPage> MultiSelectGoodsForm::loadCombos(int page, int pageSize)
{
    const Alive alive = m_life.watch();
    QList<GoodsComboData> combos = co_await GoodsListModel::loadComboGoodsList(page, pageSize, m_model.searchText, 1);
    QList<Json> rows;
    if (!alive)
        co_return rows;
    // The server's record knows nothing of this window's choice, so the quantities entered earlier
    // are copied in by id. Without this, a search or the next page would show a chosen combo as
    // not chosen.
    for (GoodsComboData &combo : combos) {
        for (const GoodsComboData &chosen : m_combos)
            if (chosen.id == combo.id)
                combo.inputQty = chosen.inputQty;
        rows << combo.toJson();
    }
    co_return rows;
}

// ---- the goods tab

void MultiSelectGoodsForm::onGoodsChecked(const DataRowPtr &row, bool checked)
{
    // A given row is a single tick; the choice follows it at once and the rest of the method is
    // skipped.
    if (row) {
        if (checked)
            addMultiGoods(row);
        else
            removeMultiGoods(row);
        redraw();
        return;
    }
    // The title's tick: only the rows loaded so far.
    const std::vector<DataRowPtr> rows = m_gridCtrl1->rows();
    // Each row passes the same check as a single tick, so on a stock-take bill the large packs
    // lose their tick again while the others stay. SKUs chosen earlier but not loaded now are left
    // as they are in both directions.
    for (const DataRowPtr &r : rows) {
        if (checked)
            addMultiGoods(r);
        else
            removeMultiGoods(r);
    }
    // The focus goes to the last loaded row and the scroll to its index, for example 49 with 50
    // rows. The test for an empty list is what makes rows.back() valid.
    if (DataGridStateManager *grid = m_goodsGrid->stateManager(); grid && !rows.empty()) {
        m_gridCtrl1->setFocusCell(FormGridController::checkField, rows.back());
        grid->scrollState().moveScrollByRow(DataMoveDirection::Down, int(rows.size()) - 1);
        grid->notifyListeners();
    }
    redraw();
}

// The grid has already ticked the row when this runs, so a refusal has to take the tick back and
// have the grid repaint. On a bill of type 10 a SKU with unit_rate 12 is refused and one with 1 is
// added.
bool MultiSelectGoodsForm::addMultiGoods(const DataRowPtr &row)
{
    const Json map = gridRowMap(*row);
    if (m_billType == kStockTake && MultiSku::fromRow(map).unitRate != 1) {
        uiToast(tt(QStringLiteral("盘点单不能添加大包装规格")));
        row->checked = false;
        if (DataGridStateManager *grid = m_goodsGrid->stateManager())
            grid->notifyListeners();
        return false;
    }
    m_goods.add(map);
    return true;
}

void MultiSelectGoodsForm::removeMultiGoods(const DataRowPtr &row)
{
    m_goods.remove(gridRowMap(*row));
}

// Sets the flag on the row directly instead of going through setRowChecked(), because the SKU is
// already in the choice and only its display has to catch up.
void MultiSelectGoodsForm::retickLoaded(const std::vector<DataRowPtr> &rows)
{
    if (m_goods.isEmpty())
        return;
    for (const DataRowPtr &row : rows)
        if (m_goods.contains(gridRowMap(*row)))
            row->checked = true;
}

void MultiSelectGoodsForm::updateGoodsRow(const GoodsListData &goods, const DataRowPtr &row)
{
    GoodsGridColumns extra;
    for (const AttrTypeData &attr : Firm::attrTypeList)
        if (attr.id)
            extra.attrTypeIds << *attr.id;
    Json record = goods.toGridRow(extra);
    // The row stays the SKU it was: its ticks are matched by these keys.
    for (const char *key : kSkuKeys)
        record.erase(std::string(key));
    // updateRow() changes the cells named in the map, so the SKU cells erased above keep their
    // values: a row with unit_rate 12 stays that pack after its goods was edited.
    m_gridCtrl1->updateRow(cellValues(record), row);
}

// The row pointer is taken by value so that the coroutine holds the row itself during the wait,
// even if the grid is rebuilt meanwhile. A cancelled edit returns none and leaves the row
// untouched.
QCoro::Task<void> MultiSelectGoodsForm::editGoods(DataRowPtr row)
{
    const Alive alive = m_life.watch();
    const qint64 id = rowInt(gridRowMap(*row), "id");
    const std::optional<GoodsListData> saved = co_await GoodsEditPage::edit({.goodsId = id});
    if (!alive || !saved)
        co_return;
    updateGoodsRow(*saved, row);
    redraw();
}

// ---- the combo tab

void MultiSelectGoodsForm::setComboQty(const DataRowPtr &row, double qty)
{
    // This is the floor for the minus button: at 0 it asks for -1, and nothing happens.
    if (qty < 0)
        return;
    // The row is updated first because the record for the choice is read back from it just below.
    m_gridCtrl2->updateRow(QVariantMap{{kInputQty, qty}}, row);
    Json map = gridRowMap(*row);
    const qint64 id = rowInt(map, "id");
    // Removing before appending keeps one entry per combo id, however often the quantity changes.
    // A quantity of 0 stops after the removal, which takes the combo out of the choice; any other
    // puts it at the end of the list.
    m_combos.removeIf([id](const GoodsComboData &c) { return c.id.get() == id; });
    if (qty != 0) {
        map["input_qty"] = qty;
        Result<GoodsComboData> combo = GoodsComboData::fromJson(map);
        ERP_ASSERT(combo.ok(), redraw(); return );
        m_combos.append(*combo);
    }
    redraw();
}

void MultiSelectGoodsForm::onComboTap(const DataGridOnCellTapEvent &event)
{
    DataColumn *c = event.cell ? event.cell->column() : nullptr;
    DataRow *r = event.cell ? event.cell->row() : nullptr;
    if (!c || !r || (c->field != kDec && c->field != kAdd))
        return;
    // An empty cell reads as 0, so the first plus gives 1; from 3 the buttons lead to 4 or 2.
    const double qty = cellNumber(*r, kInputQty) + (c->field == kAdd ? 1 : -1);
    setComboQty(r->shared_from_this(), qty);
}

QCoro::Task<void> MultiSelectGoodsForm::editCombo(DataRowPtr row)
{
    const Alive alive = m_life.watch();
    Json map = gridRowMap(*row);
    Result<GoodsComboData> combo = GoodsComboData::fromJson(map);
    if (!combo.ok())
        co_return;
    // Taken from the row before the editor opens, since the record that comes back replaces the
    // whole combo. A row that cannot be read as a combo ends the method before any editor is
    // shown.
    const double sets = combo->inputQty;
    const std::optional<GoodsComboData> saved = co_await ComboGoodsInfoPage::edit(*combo);
    if (!alive || !saved)
        co_return;
    // The number of sets is this window's, not the combo's: it stays, and the chosen combo
    // takes the saved record.
    GoodsComboData shown = *saved;
    shown.inputQty = sets;
    m_gridCtrl2->updateRow(cellValues(shown.toJson()), row);
    for (GoodsComboData &chosen : m_combos)
        if (chosen.id == shown.id)
            chosen = shown;
    redraw();
}

// ---- the top row

void MultiSelectGoodsForm::search(const QString &text)
{
    // Both tabs share this text, but only the grid in view is rebuilt; the other one uses it at
    // its next load.
    m_model.searchText = text;
    if (m_comboShown)
        m_gridCtrl2->buildGridData(true);
    else
        m_gridCtrl1->buildGridData(true);
}

QCoro::Task<void> MultiSelectGoodsForm::openFilter()
{
    const Alive alive = m_life.watch();
    const std::optional<GoodsListDrawerData> filter = co_await GoodsListFilter::show(m_model.drawerData, kFilterKey, 400);
    if (!alive || !filter)
        co_return;
    // The filter is replaced only after the user confirmed, so a dismissed panel leaves both the
    // old filter and the loaded rows in place.
    m_model.drawerData = *filter;
    m_gridCtrl1->buildGridData(true);
}

QCoro::Task<void> MultiSelectGoodsForm::addNew()
{
    const Alive alive = m_life.watch();
    if (m_comboShown) {
        const std::optional<GoodsComboData> made = co_await ComboGoodsInfoPage::edit(std::nullopt);
        if (alive && made)
            m_gridCtrl2->buildGridData(true);
        co_return;
    }
    // A class is preset for the new goods only when one is selected in the tree; an id of 0 or
    // below passes none.
    const std::optional<qint64> classId = m_model.classId > 0 ? std::optional<qint64>(m_model.classId) : std::nullopt;
    const std::optional<GoodsListData> made = co_await GoodsEditPage::edit({.isAdd = true, .classId = classId});
    if (!alive || !made)
        co_return;
    // The rebuild is awaited because rows() is read right after it and must hold the new list.
    // This second wait needs its own life check, as the form can close during either one.
    static_cast<void>(co_await m_gridCtrl1->buildGridData(true));
    if (!alive)
        co_return;
    const std::vector<DataRowPtr> rows = m_gridCtrl1->rows();
    DataGridStateManager *grid = m_goodsGrid->stateManager();
    if (rows.empty() || !grid)
        co_return;
    m_gridCtrl1->setFocusCell(kCode, rows.front());
    grid->rowState().setRowChecked(*rows.front(), true);
}

// Clears the choice of the tab in view and keeps that of the other. Emptying the stored list also
// drops items that are not loaded at present, which going over the rows alone would miss.
void MultiSelectGoodsForm::clearChoice()
{
    if (m_comboShown) {
        m_combos.clear();
        for (const DataRowPtr &row : m_gridCtrl2->rows())
            if (cellNumber(*row, kInputQty) != 0)
                m_gridCtrl2->updateRow(QVariantMap{{kInputQty, 0.0}}, row);
    } else {
        m_goods.clear();
        if (DataGridStateManager *grid = m_goodsGrid->stateManager()) {
            grid->rowState().toggleAllRowChecked(false);
            const std::vector<DataRowPtr> rows = m_gridCtrl1->rows();
            if (!rows.empty())
                m_gridCtrl1->setFocusCell(kCode, rows.front());
        }
    }
    redraw();
}

// The cell being edited is submitted before the limits are checked, because submitting may add a
// combo to the choice. When a limit is exceeded, the form stays open with the choice intact, so
// the user can reduce it and save again.
QCoro::Task<void> MultiSelectGoodsForm::saveGoods()
{
    const Alive alive = m_life.watch();
    if (m_closed)
        co_return;
    // A quantity still being typed counts.
    if (m_gridCtrl2->isInit && m_comboGrid->stateManager() && m_comboGrid->stateManager()->editingState().isEditing())
        m_gridCtrl2->forceCurrentCellSubmit();
    // The list is grouped by goods, so several SKUs of one goods count once: 100 goods pass, 101
    // do not.
    if (m_goods.goods().size() > kMaxGoods) {
        co_await uiTips(tt(QStringLiteral("批量添加一次最多100个货品，请分批添加")));
        co_return;
    }
    // Counts the kinds of combos, not their sets: one combo with 50 sets is a single entry.
    if (m_combos.size() > kMaxCombos) {
        co_await uiTips(tt(QStringLiteral("批量添加一次最多10种套件，请分批添加")));
        co_return;
    }
    if (!alive)
        co_return;
    finish(MultiSelectResult{m_goods.goods(), m_combos});
}

void MultiSelectGoodsForm::finish(const std::optional<MultiSelectResult> &result)
{
    // A second Alt+S or Esc before the window is gone would close what lies beneath.
    if (m_closed)
        return;
    // The flag is set before going back, so that a call arriving while the window closes already
    // finds it.
    m_closed = true;
    // The empty QVariant stands for "nothing saved"; select() recognises it by its being invalid.
    Routes::inst().back(result ? QVariant::fromValue(*result) : QVariant());
}
