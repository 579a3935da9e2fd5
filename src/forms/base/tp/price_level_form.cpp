/*
 * Lists the firm's price levels and lets the user add, edit and delete them. loadPage has the
 * model refresh Firm::priceLevelList and turns that shared list into rows. Adding and editing then
 * change single rows from the saved level, while a deletion loads the list again. Rows are built
 * by levelRow in each case, because deleteLevel decides from the row's own members whether a level
 * may go.
 */
#include "forms/base/tp/price_level_form.h"

#include "model/firm.h"
#include "model/price_level_model.h"
#include "util/json_variant.h"
#include "util/translate.h"
#include "widgets/dialog/dialog_function.h"

namespace {

// Titles hold Chinese text and are decoded as UTF-8 before translation; field names are plain
// ASCII. Each column is of text type, so flags and type codes depend on a formatter to be
// readable.
DataColumnPtr column(const char *title, const char *field)
{
    return DataColumn::make(tt(QString::fromUtf8(title)), QString::fromLatin1(field), DataColumnType::text());
}

// A flag column: "√" when true, else nothing.
DataColumnPtr flagColumn(const char *title, const char *field)
{
    DataColumnPtr c = column(title, field);
    c->skipCalc = true;
    c->formatter = [](const DataCell &cell) -> QVariant {
        return !cell.value().isNull() && cell.value().toBool() ? QStringLiteral("√") : QString();
    };
    return c;
}

// A level as a row; a member the server left out stays empty (null), which the delete rules read.
Json levelRow(const PriceLevelData &level)
{
    return Json{{"firm_id", jsonOf(level.firmId.optional())}, {"id", jsonOf(level.id.optional())},
                {"name", jsonOf(level.name.optional())},      {"sys", jsonOf(level.sys.optional())},
                {"type", jsonOf(level.type.optional())},      {"track", level.track}};
}

} // namespace

// trcheck: shown
std::vector<DataColumnPtr> PriceLevelForm::listColumns()
{
    std::vector<DataColumnPtr> cols;
    cols.push_back(column("报价类型", "name"));
    DataColumnPtr type = column("类型", "type");
    // Only "S" and "R" are told apart. Any other value, including null and an empty text, shows
    // the third title, so a new type code needs its own case here.
    type->formatter = [](const DataCell &cell) -> QVariant {
        const QString t = cell.value().isNull() ? QString() : cell.value().toString();
        if (t == u"S")
            return tt(QStringLiteral("批发价"));
        if (t == u"R")
            return tt(QStringLiteral("零售价"));
        return tt(QStringLiteral("进货价"));
    };
    cols.push_back(type);
    cols.push_back(flagColumn("开启价格跟踪", "track"));
    cols.push_back(flagColumn("系统", "sys"));
    return cols;
}
// trcheck: end

PriceLevelForm::PriceLevelForm()
    : ListFormBase({.prefix = QStringLiteral("priceLevel"),
                    .gridKey = kGridKey,
                    .pageSize = kPageSize,
                    .actionColumns = {ActionColumn::number, ActionColumn::modify, ActionColumn::del}})
{
    setObjectName(QStringLiteral("PriceLevelForm"));
    m_tabCols = listColumns();
    addToolbar({.id = kModule});
    addAddButton([this] { addLevel(); }); // not awaited
}

PriceLevelForm::~PriceLevelForm() = default;

void PriceLevelForm::setUpGrid(FormGrid::Params &p)
{
    // The whole list comes as page 1; columns sort the loaded rows in the grid.
    p.loadGridData = [this](int page, int, std::optional<QString>, std::optional<bool>) { return loadPage(page); };
    // Each callback moves its row into the coroutine's parameter, which then owns the shared
    // pointer for as long as a dialog or request is pending.
    setRowActions(
        p, [this](DataRowPtr row) { editLevel(std::move(row)); }, // not awaited
        [this](DataRowPtr row) { deleteLevel(std::move(row)); }); // not awaited
}

QCoro::Task<FormGridPage> PriceLevelForm::loadPage(int page)
{
    // The first page already holds all levels. Without this an eager request for page 2 would
    // fetch and return the same levels again, and they would be listed twice.
    if (page > 1)
        co_return QList<Json>{};
    // A failed load leaves the firm's list as it was, and the grid shows that.
    co_await PriceLevelModel::loadPriceLevel();
    // Only the shared list and locals are used from here on, so the form needn't be alive and no
    // token is taken.
    QList<Json> rows;
    rows.reserve(Firm::priceLevelList.size());
    for (const PriceLevelData &level : Firm::priceLevelList)
        rows.append(levelRow(level));
    co_return rows;
}

QCoro::Task<void> PriceLevelForm::addLevel()
{
    const Alive alive = m_life.watch();
    const std::optional<PriceLevelData> saved = co_await PriceLevelModel::postLevel();
    if (!alive || !saved)
        co_return;
    // The saved level is put at the end of the grid without a request; its place in the server's
    // order shows at the next load.
    m_gridCtrl->appendRows({levelRow(*saved)});
}

QCoro::Task<void> PriceLevelForm::editLevel(DataRowPtr row)
{
    const Alive alive = m_life.watch();
    if (!row)
        co_return;
    Result<PriceLevelData> level = PriceLevelData::fromJson(gridRowMap(*row));
    if (!level)
        co_return;
    const std::optional<PriceLevelData> saved = co_await PriceLevelModel::postLevel(level.value());
    if (!alive || !saved)
        co_return;
    // Written through levelRow like a loaded row, so "sys" stays either a boolean or null, and a
    // deletion right after an edit is judged by the same rules.
    m_gridCtrl->updateRow(jsonVariant(levelRow(*saved)).toMap(), row);
}

// The refusals come before the question: first the firm's default level, then a built-in one, and
// only then is the user asked and the server called.
QCoro::Task<void> PriceLevelForm::deleteLevel(DataRowPtr row)
{
    const Alive alive = m_life.watch();
    if (!row)
        co_return;
    const Json map = gridRowMap(*row);
    const QString name = jsonMemberText(map, "name");
    const std::optional<qint64> id =
        map.contains("id") && map["id"].is_number_integer() ? std::optional(map["id"].get<qint64>()) : std::nullopt;
    const std::optional<qint64> defaultId =
        Firm::defaultPriceLevel ? Firm::defaultPriceLevel->id.optional() : std::nullopt;
    // The test for an id comes first because two empty optionals compare equal: a row without an
    // id would otherwise pass for the default level whenever the firm has none. With id 7 and
    // default 7 the deletion is refused here.
    if (id && id == defaultId) {
        TipsDialogArgs tips;
        tips.content = ttArgs(QStringLiteral("系统设置模块中，指定了【%s】为默认报价类型，不能删除，你可以先调整系统设置中的默认报价类型，再删除"),
                              {name});
        co_await showTipsDialog(std::move(tips));
        co_return;
    }
    // Only a level the server marks as not built in may go; a missing mark counts as built in.
    const bool deletable = map.contains("sys") && map["sys"].is_boolean() && !map["sys"].get<bool>();
    // A row without an id is refused along with the built-in levels, which is what allows *id to
    // be read further down.
    if (!deletable || !id) {
        TipsDialogArgs tips;
        tips.content = ttArgs(QStringLiteral("【%s】为系统内定报价类型，不能删除，可以修改名称"), {name});
        co_await showTipsDialog(std::move(tips));
        co_return;
    }
    ConfirmDialogArgs ask;
    ask.defOk = false;
    const bool yes = co_await showConfirmDialog(
        ttArgs(QStringLiteral("请谨慎操作！\n\n删除报价类型后，将删除其他所有商品输入的【%s】，并不可恢复，确认继续吗？"), {name}),
        std::move(ask));
    if (!alive || !yes)
        co_return;
    const bool deleted = co_await PriceLevelModel::deleteLevel(*id);
    // Rebuilding the grid runs loadPage again, so Firm::priceLevelList is refreshed too and not
    // just the rows on screen.
    if (alive && deleted)
        m_gridCtrl->buildGridData(true); // not awaited
}
