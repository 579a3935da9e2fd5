/*
 * Builds the filter panel's widgets from a working record, d->work, and carries that record into
 * the model when a button asks for it. redraw() makes the whole content anew from d->work, and
 * most choices on the panel write straight into that record. The two debt limits are the
 * exception: they live in their text editors until collectTexts() fetches them, so it has to run
 * before the editors are replaced and before apply() copies the record.
 */
#include "pages/report/statement/statement_filter.h"

#include "model/firm.h"
#include "pages/report/filter_sections.h"
#include "util/env.h"
#include "util/translate.h"
#include "widgets/date/two_date_selector.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/select_dialogs.h"
#include "widgets/editor/scope_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/mouse/mouse_moved_title.h"
#include "widgets/layout/wrap_layout.h"
#include "widgets/route/routes.h"
#include "widgets/theme/theme.h"
#include "widgets/toast/toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The toast in redraw() spells this limit out as text, so the two have to be changed together.
constexpr int kMaxLevels = 10;
constexpr QSize kChoiceSize(90, 40);

// A grey band that opens a part of the panel.
QLabel *divider(const QString &text, const FilterSections::Look &look)
{
    auto *label = new QLabel(text);
    label->setContentsMargins(look.sidePadding, 6, look.sidePadding, 6);
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, QColor(0xee, 0xee, 0xee));
    pal.setColor(QPalette::WindowText, QColor(0x66, 0x66, 0x66));
    label->setPalette(pal);
    label->setAutoFillBackground(true);
    return label;
}

} // namespace

struct StatementFilter::Impl
{
    // Not owned. It may be null: the panel then starts from the defaults and apply() writes
    // nothing.
    StatementListModel *model = nullptr;
    QString saveKey;
    // The order matters: the number the choice row hands back is stored unchanged as the status,
    // so moving a label changes what an already saved status means.
    QStringList statusLabels;
    TpDrawerData work;

    // Belongs to the content of the latest redraw. Null means there are no texts to collect, which
    // is the case before the first draw.
    ScopeEditor *debtEditor = nullptr;
};

StatementFilter::StatementFilter(StatementListModel *model, QString saveKey, QWidget *parent)
    : FilterPanel(parent), d(std::make_unique<Impl>())
{
    setObjectName(QStringLiteral("statementFilter"));
    d->model = model;
    d->saveKey = std::move(saveKey);
    d->statusLabels = {tt(QStringLiteral("停用")), tt(QStringLiteral("启用")), tt(QStringLiteral("全部"))};

    FilterSections::TopBar top{.prefix = QStringLiteral("statementFilter"),
                               .onClose = [this] { finish(false); },
                               .onReset =
                                   [this] {
                                       // The clearing has to come before apply(), because apply()
                                       // copies whatever the working record and the editors hold
                                       // at that moment.
                                       resetAndClose(
                                           [this] {
                                               clearFilter();
                                               apply();
                                           },
                                           d->saveKey);
                                   },
                               .onRemember = {},
                               .onApply = [this] { doFilter(); }};
    if (!d->saveKey.isEmpty())
        top.onRemember = [this] {
            // The second callback turns the model's record into JSON, not d->work, so it gives the
            // new choices only once apply() has run. Without a model or a record there is nothing
            // to save and it returns nullopt.
            applyAndClose([this] { apply(); }, d->saveKey,
                          [this]() -> std::optional<Json> {
                              if (!d->model || !d->model->drawerData)
                                  return std::nullopt;
                              return d->model->drawerData->toJson();
                          });
        };
    addFrame(top);
    // Draws the content for the first time. Called from a constructor, redraw() resolves to this
    // class's version, so an override in a subclass would not be reached here.
    initFilter();
}

StatementFilter::~StatementFilter() = default;

QCoro::Task<bool> StatementFilter::show(StatementListModel *model, QString saveKey, int width)
{
    co_return co_await FilterSections::openPanel(new StatementFilter(model, std::move(saveKey)), width);
}

void StatementFilter::initFilter()
{
    // Copied by value, so edits on the panel stay out of the list's record until apply().
    d->work = d->model && d->model->drawerData ? *d->model->drawerData : TpDrawerData();
    d->debtEditor = nullptr; // the record's texts win over what the old fields held
    redraw();
}

void StatementFilter::clearFilter()
{
    d->work = TpDrawerData();
    // The editors have to be blanked as well: with "100" still in the lower field, the
    // collectTexts() inside apply() would put "100" back into the fresh record.
    if (d->debtEditor) {
        d->debtEditor->minEditor()->setText(QString());
        d->debtEditor->maxEditor()->setText(QString());
    }
}

void StatementFilter::collectTexts()
{
    if (d->debtEditor) {
        d->work.minDebt = d->debtEditor->minEditor()->text();
        d->work.maxDebt = d->debtEditor->maxEditor()->text();
    }
}

void StatementFilter::redraw()
{
    using namespace FilterSections;
    // Saves what was typed before new editors take the place of the old ones; they are filled from
    // w.minDebt and w.maxDebt below.
    collectTexts();
    Look look = Look::fromTheme();
    look.gap = 5;
    look.runGap = 10;
    TpDrawerData &w = d->work;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 5);
    column->setSpacing(0);
    auto *inner = new QVBoxLayout;
    inner->setContentsMargins(look.sidePadding, 5, look.sidePadding, 5);
    inner->setSpacing(0);
    // The this-> is needed: the local variable of the same name already hides the method inside
    // its own initialiser.
    const Change change = this->change();

    column->addWidget(divider(tt(QStringLiteral("往来单位")), look));
    column->addLayout(inner);
    // Kept so that the next collectTexts() reads the editor now on screen.
    d->debtEditor = addScope(inner, look, tt(QStringLiteral("欠款范围")), w.minDebt, w.maxDebt,
                             QStringLiteral("statementFilterDebt"));
    addSingleChoice(inner, look, tt(QStringLiteral("状态")), d->statusLabels, w.status,
                    [this](qint64 i) { d->work.status = i; }, kChoiceSize, change,
                    QStringLiteral("statementFilterStatus"));

    inner->addWidget(heading(tt(QStringLiteral("报价类型")), look));
    auto [box, wrap] = wrapBox(look);
    for (const PriceLevelData &level : Firm::priceLevelList) {
        const qint64 id = level.id.get();
        wrap->addWidget(choiceButton(
            level.name.get(), w.levelList.contains(id), kChoiceSize,
            [this, id] {
                // Works as a toggle. With ten levels chosen, a tap on one of them leaves nine,
                // while a tap on an eleventh changes nothing and shows the toast.
                QList<qint64> &chosen = d->work.levelList;
                if (chosen.contains(id))
                    chosen.removeAll(id);
                else if (chosen.size() < kMaxLevels)
                    chosen.append(id);
                else
                    Toast::show(tt(QStringLiteral("最多选择10个")));
            },
            change, QStringLiteral("statementFilterLevel_%1").arg(id)));
    }
    inner->addWidget(box);

    inner->addWidget(heading(tt(QStringLiteral("创建时间")), look));
    // The selector gets the addresses of fields inside d->work. They stay valid across
    // clearFilter() and initFilter(), which assign a new value to the record but do not move it.
    auto *created = TwoDateSelector::overRange(
        this, &w.begDate, &w.endDate, true, [this] { collectTexts(); }, [this] { redraw(); });
    created->setObjectName(QStringLiteral("statementFilterCreated"));
    inner->addWidget(created);
    inner->addSpacing(8);

    column->addWidget(divider(tt(QStringLiteral("单据")), look));
    auto *bills = new QVBoxLayout;
    bills->setContentsMargins(look.sidePadding, 5, look.sidePadding, 5);
    bills->setSpacing(0);
    column->addLayout(bills);
    bills->addWidget(heading(tt(QStringLiteral("日期")), look));
    auto *billDates = TwoDateSelector::overRange(
        this, &w.billBegDate, &w.billEndDate, true, [this] { collectTexts(); }, [this] { redraw(); });
    billDates->setObjectName(QStringLiteral("statementFilterBillDate"));
    bills->addWidget(billDates);
    bills->addSpacing(8);

    addRecordRow<OwnerData>(bills, tt(QStringLiteral("业务员")), &w.owner, &chooseOwner,
                            QStringLiteral("statementFilterOwner"));
    addRecordRow<WhseData>(bills, tt(QStringLiteral("仓库")), &w.warehouse, &chooseWarehouse,
                           QStringLiteral("statementFilterWarehouse"));
    addRecordRow<ShopListData>(bills, tt(QStringLiteral("机构")), &w.shopData, &chooseShop,
                               QStringLiteral("statementFilterShop"));
    bills->addSpacing(look.endSpace);
    column->addStretch(1);

    showContent(content);
}

void StatementFilter::doFilter()
{
    // No save key is passed here, unlike for reset and remember.
    applyAndClose([this] { apply(); });
}

void StatementFilter::apply()
{
    // Typed limits reach d->work only here or in a redraw, so text entered just before the button
    // was pressed would otherwise be lost.
    collectTexts();
    // Into the model's own record: the list reads it as soon as the panel returns.
    if (!d->model)
        return;
    if (!d->model->drawerData)
        d->model->drawerData = std::make_shared<TpDrawerData>();
    // The existing object is updated field by field, so whoever shares the pointer sees the new
    // values. A field added to the panel needs a line here too, or the choice would never reach
    // the list.
    TpDrawerData &r = *d->model->drawerData;
    const TpDrawerData &w = d->work;
    r.minDebt = w.minDebt;
    r.maxDebt = w.maxDebt;
    r.status = w.status;
    r.levelList = w.levelList;
    r.begDate = w.begDate;
    r.endDate = w.endDate;
    r.billBegDate = w.billBegDate;
    r.billEndDate = w.billEndDate;
    r.shopData = w.shopData;
    r.warehouse = w.warehouse;
    r.owner = w.owner;
}
