/*
 * Builds the section of a goods form that shows its unit and an editable price grid, and turns
 * taps on them into dialogs whose results go back into the goods model. Each dialog action is a
 * coroutine with the same course: leave if one is already running, raise m_busy, await the dialog,
 * check that the widget still exists, lower m_busy, then apply the answer. Applying means that the
 * model changes first, rebuildPrices() then refills the shared grid controller from it, and
 * refresh() replaces the drawn widgets. Changes to the unit or its packages also publish
 * kStockEvent, while changes to price levels do not.
 */
#include "pages/base/goods/select_unit_widget.h"

#include "model/firm.h"
#include "model/price_level_model.h"
#include "model/unit_model.h"
#include "pages/base/goods/select_spec_page.h"
#include "pages/base/goods/select_unit_page.h"
#include "util/pub_function.h"
#include "util/state_notify.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/card/corner_slash.h"
#include "widgets/dialog/select_dialogs.h"
#include "widgets/editor/click_item.h"
#include "widgets/focus_keeper.h"
#include "widgets/grid/grid_editor.h"
#include "widgets/layout/retire_layout.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QPointer>
#include <QSet>
#include <QVBoxLayout>

namespace {

const QString kStockEvent = QStringLiteral("updateInitStockWidget");
constexpr qreal kTextSize = 14.2;

// An unset type counts as 0, so it matches neither kind treated specially below: 1, which takes no
// more packages, and 3, whose prices are spread by rate.
qint64 kindOf(const UnitData &unit)
{
    return unit.unitType.optional().value_or(0);
}

// Finds the price level behind a grid column, whose key is the level's id written as decimal text.
// The title column has an empty key and so finds none, which makes a tap on it do nothing. The
// result is a copy, so callers can keep it across a co_await even if the shared list changes
// meanwhile.
std::optional<PriceLevelData> levelOf(const QString &key)
{
    for (const PriceLevelData &level : Firm::priceLevelList)
        if (level.id.isSet() && QString::number(level.id.get()) == key)
            return level;
    return std::nullopt;
}

} // namespace

// The model and the price controller are held by reference, so both must outlive this widget.
SelectUnitWidget::SelectUnitWidget(GoodsInfoModel &model, GridEditorController &prices,
                                   std::function<std::optional<qint64>()> currentGoodsId, QWidget *parent)
    : QWidget(parent), m_model(model), m_prices(prices), m_currentGoodsId(std::move(currentGoodsId))
{
    setObjectName(QStringLiteral("selectUnitWidget"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // The section keeps its own height wherever it is placed.
    m_column->addStretch(1);
    refresh();
}

SelectUnitWidget::~SelectUnitWidget() = default;

// Builds a whole new content widget instead of updating the old one, so m_unitRow, m_corner and
// m_grid point to new objects after each call. Pointers taken from the getters earlier must not be
// kept across it.
void SelectUnitWidget::refresh()
{
    const ThemeData &theme = currentTheme();
    const UnitData &unit = m_model.selectUnit();

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    SuperRichText::Options o;
    o.style = RichTextStyle{kTextSize, QFont::Normal, theme.page.text};
    o.maxLines = 2;
    o.overflow = TextOverflow::Ellipsis;
    // Two lines, matching maxLines: the unit's name between markers that make it bold, then the
    // type name with the package names in brackets. Unset names become empty text, so the brackets
    // stay.
    const QString text = QStringLiteral("┋") + unit.name.value_or(QString()) + QStringLiteral("┋\n") +
                         UnitType::getTypeName(kindOf(unit)) + QLatin1Char('[') + unit.specNames.value_or(QString()) +
                         QLatin1Char(']');
    auto *value = new SuperRichText(
        {MarkerText(QStringLiteral("┋"), RichTextStyle{std::nullopt, QFont::Bold, std::nullopt})}, text, o);
    value->setObjectName(QStringLiteral("goodsUnitText"));
    ClickItem::Params cp;
    cp.title = tt(QStringLiteral("单位")) + QLatin1Char('\n') + tt(QStringLiteral("规格"));
    cp.titleWidth = 75;
    cp.valueWidget = value;
    cp.padding = QMargins(15, 0, 15, 0);
    // The returned task is dropped on purpose in these handlers: a QCoro task starts at once and
    // runs on without its handle.
    cp.onTap = [this] { _selectUnitDialog(); };
    m_unitRow = new ClickItem(std::move(cp));
    m_unitRow->setObjectName(QStringLiteral("goodsUnit"));
    column->addWidget(m_unitRow);

    CornerSlash::Params sp;
    sp.lineColor = theme.components.dividerLine;
    sp.onAddPriceType = [this] { addLevel(); };
    sp.onAddSpec = [this] { addSpecs(); };
    m_corner = new CornerSlash(std::move(sp));
    m_corner->setObjectName(QStringLiteral("goodsPriceCorner"));

    GridEditor::Params gp;
    gp.controller = &m_prices;
    gp.valueStyle = TextStyle{kTextSize, QFont::Bold, theme.page.text};
    gp.lineColor = theme.components.dividerLine;
    gp.corner = m_corner;
    gp.inputDecimals = int(Firm::cfg().decimalPrice.optional().value_or(2));
    gp.onTitleTap = [this](int c) { editLevel(c); };
    gp.onTitleIconTap = [this](int c) { deleteLevel(c); };
    gp.onRowTitleTap = [this](const GridRow &row, const GridColumn &) { editSpec(row.key); };
    gp.onChanged = [this](const QString &columnKey, const QString &, int row, const QString &typed, GridValues &values,
                          const std::function<void()> &redrawGrid) {
        spreadPrice(columnKey, row, typed, values, redrawGrid);
    };
    m_grid = new GridEditor(std::move(gp));
    m_grid->setObjectName(QStringLiteral("goodsPrices"));
    column->addWidget(m_grid);

    // The old frame may be the sender of the action that redraws: it goes once the event is over.
    retireLayoutWidget(m_column, m_content);
    m_content = content;
    // Index 0 puts the content above the stretch added in the constructor, which takes up the
    // spare height below it.
    m_column->insertWidget(0, content);
}

void SelectUnitWidget::rebuildPrices()
{
    // A copy is needed because the rebuild works on this same controller.
    const GridValues typed = m_prices.values;
    m_prices.buildPriceData(m_model);
    // Typed prices survive the rebuild in the cells that still exist; the title row and column
    // (empty keys) hold no price.
    QSet<QString> rows, columns;
    for (const GridRow &r : std::as_const(m_prices.rows))
        if (!r.key.isEmpty())
            rows.insert(r.key);
    for (const GridColumn &c : std::as_const(m_prices.columns))
        if (!c.key.isEmpty())
            columns.insert(c.key);
    // Old values win over freshly built ones wherever row and column both remain. If packages 5
    // and 7 become 7 and 9, the cells of 7 get their old values back, those of 5 are dropped, and
    // those of 9 keep what buildPriceData() gave them.
    for (auto row = typed.cbegin(); row != typed.cend(); ++row) {
        if (!rows.contains(row.key()))
            continue;
        for (auto cell = row->cbegin(); cell != row->cend(); ++cell)
            if (columns.contains(cell.key()))
                m_prices.values[row.key()][cell.key()] = cell.value();
    }
}

// Call this after the model holds the new unit, since both the matrix and the drawing are read
// from it.
void SelectUnitWidget::unitChanged()
{
    rebuildPrices();
    StateNotify::inst().publish(kStockEvent);
    refresh();
}

QCoro::Task<void> SelectUnitWidget::_selectUnitDialog()
{
    if (m_busy)
        co_return;
    m_busy = true;
    const QPointer<SelectUnitWidget> self(this);
    const std::optional<UnitData> unit = co_await SelectUnitPage::open(m_model.selectUnit(), m_model);
    // The widget may be destroyed while the dialog is open, but the coroutine's frame lives on. No
    // member may be touched before this check.
    if (!self)
        co_return;
    // Lowered before the answer is looked at, so that closing the picker without a choice also
    // frees the other actions.
    m_busy = false;
    if (!unit)
        co_return;
    m_model.setSelectUnit(*unit);
    unitChanged();
}

QCoro::Task<void> SelectUnitWidget::addLevel()
{
    if (m_busy)
        co_return;
    m_busy = true;
    const QPointer<SelectUnitWidget> self(this);
    co_await PriceLevelModel::postLevel();
    if (!self)
        co_return;
    m_busy = false;
    rebuildPrices();
    refresh();
}

QCoro::Task<void> SelectUnitWidget::editLevel(int column)
{
    // The range is checked before the key is read, and the column index is not used after the
    // await, when the matrix may have changed.
    if (m_busy || column < 0 || column >= m_prices.columns.size())
        co_return;
    const std::optional<PriceLevelData> level = levelOf(m_prices.columns[column].key);
    if (!level)
        co_return;
    m_busy = true;
    const QPointer<SelectUnitWidget> self(this);
    const std::optional<PriceLevelData> saved = co_await PriceLevelModel::postLevel(*level);
    if (!self)
        co_return;
    m_busy = false;
    if (!saved)
        co_return;
    rebuildPrices();
    refresh();
}

QCoro::Task<void> SelectUnitWidget::deleteLevel(int column)
{
    if (m_busy || column < 0 || column >= m_prices.columns.size())
        co_return;
    const std::optional<PriceLevelData> level = levelOf(m_prices.columns[column].key);
    if (!level)
        co_return;
    m_busy = true;
    const QPointer<SelectUnitWidget> self(this);
    UiConfirmOptions options;
    options.defOk = false;
    const bool confirmed = co_await uiConfirm(
        ttArgs(
            QStringLiteral("请谨慎操作！\n\n删除报价类型后，将删除其他所有商品输入的【%s】，并不可恢复，确认继续吗？"),
            {level->name.optional().value_or(QString())}),
        options);
    if (!self)
        co_return;
    if (!confirmed) {
        m_busy = false;
        co_return;
    }
    // m_busy stays raised from the question through the deletion, so no other action can start
    // between the two.
    const bool deleted = co_await PriceLevelModel::deleteLevel(level->id.get());
    if (!self)
        co_return;
    m_busy = false;
    if (!deleted)
        co_return;
    rebuildPrices();
    refresh();
}

QCoro::Task<void> SelectUnitWidget::addSpecs()
{
    if (m_busy)
        co_return;
    takeFocusAway();
    // Units of kind 1 get an explanation instead of the package picker. The message counts as an
    // open dialog too, hence m_busy around it.
    if (kindOf(m_model.selectUnit()) == 1) {
        m_busy = true;
        const QPointer<SelectUnitWidget> self(this);
        co_await uiTips(tt(QStringLiteral("主副单位的双单位，不能添加更多单位。可在【单位规格】模块修改名称。")));
        if (self)
            m_busy = false;
        co_return;
    }
    m_busy = true;
    const QPointer<SelectUnitWidget> self(this);
    // The picker is given the model itself and answers just yes or no, so there is no result to
    // store here before the redraw.
    const bool confirmed = co_await SelectSpecPage::open(m_model);
    if (!self)
        co_return;
    m_busy = false;
    if (confirmed)
        unitChanged();
}

QCoro::Task<void> SelectUnitWidget::editSpec(QString specKey)
{
    if (m_busy)
        co_return;
    UnitData &unit = m_model.selectUnit();
    const UnitDataSpecList *found = nullptr;
    for (const UnitDataSpecList &spec : unit.specList)
        if (spec.id.isSet() && QString::number(spec.id.get()) == specKey)
            found = &spec;
    if (!found)
        co_return;
    // Copied before the await, because the pointer leads into the unit's package list and would
    // dangle if that list were replaced while the dialog is open.
    const UnitDataSpecList old = *found;
    m_busy = true;
    const QPointer<SelectUnitWidget> self(this);
    SpecInputArgs args;
    args.defSpec = old.id.optional() == unit.defaultSpecId.optional();
    const std::optional<SpecInputAnswer> answer =
        co_await showSpecInputDialog(unit.name.value_or(QString()), old.name, old.unitRate, int(kindOf(unit)), args);
    if (!self)
        co_return;
    m_busy = false;
    if (!answer)
        co_return;
    // An emptied name keeps the old one: a package must keep a name to be told apart.
    const QString name = answer->name.isEmpty() ? old.name : answer->name;
    // Compared after the empty name was replaced, so clearing the name without changing the rate
    // counts as no change and nothing is written or redrawn.
    if (name == old.name && answer->unitRate == old.unitRate)
        co_return;
    // The unit may have been replaced while the dialog was open; the package is found again.
    for (UnitDataSpecList &spec : m_model.selectUnit().specList) {
        if (spec.id.optional() != old.id.optional())
            continue;
        spec.name = name;
        spec.unitRate = answer->unitRate;
    }
    // The goods id is asked for after the dialog closes. Without one, or without a callback, the
    // change stays in the model.
    if (const std::optional<qint64> goodsId = m_currentGoodsId ? m_currentGoodsId() : std::nullopt)
        GoodsInfoModel::updateGoodsSpec(*goodsId, old.id.get(), name, answer->unitRate);
    rebuildPrices();
    refresh();
    StateNotify::inst().publish(kStockEvent);
}

void SelectUnitWidget::spreadPrice(const QString &columnKey, int row, const QString &text, GridValues &values,
                                   const std::function<void()> &redrawGrid)
{
    // In a unit of packages of one base, the first package's price sets the others' by their rates.
    const UnitData &unit = m_model.selectUnit();
    // Row 0 is the title row, so row 1 is the first package. Prices typed in other rows, or for
    // other kinds of unit, stay independent.
    if (kindOf(unit) != 3 || row != 1)
        return;
    const double typed = strToDouble(text);
    // Rows are matched to packages by id, not by position, and the edited row is included. With
    // rates 1 and 12, typing 2.5 in the first row gives 2.5 and 30 in that column; other price
    // levels keep their values.
    for (int r = 1; r < m_prices.rows.size(); ++r) {
        const QString &key = m_prices.rows[r].key;
        for (const UnitDataSpecList &spec : unit.specList)
            if (spec.id.isSet() && QString::number(spec.id.get()) == key)
                values[key][columnKey] = typed * spec.unitRate;
    }
    // The values were written straight into the grid's map, so the grid has to be told to show
    // them.
    redrawGrid();
}
