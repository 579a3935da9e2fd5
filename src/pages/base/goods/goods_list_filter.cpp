/*
 * Shows a panel of goods list filters (price ranges, stock range, status, shop state, attributes,
 * creation dates) and writes the choice into a GoodsListDrawerData record. Edits live in a working
 * copy: copyFromRecord fills it, redraw builds the widgets from it, collectTexts reads the typed
 * texts back, and apply writes it to the record. Since redraw throws the fields away, a handler
 * that changes a choice collects the texts first. Attribute sections arrive later through
 * loadAttrList. Closing goes through finish, whose true or empty result tells show whether to
 * return the record or nothing.
 */
#include "pages/base/goods/goods_list_filter.h"

#include "model/attr_model.h"
#include "model/firm.h"
#include "model/user_rights.h"
#include "util/env.h"
#include "util/prefs.h"
#include "util/translate.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/select_button.h"
#include "widgets/date/date_selector.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/dialog/select_dialogs.h"
#include "widgets/editor/scope_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/layout/wrap_layout.h"
#include "widgets/list/filter_panel_title.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// One price level of the working copy, with its range held as typed text, so an empty or
// half-typed bound survives a redraw.
struct PriceRow
{
    // The level's id in decimal, which is also its key in the record's priceMap: id 3 is stored
    // under "3".
    QString levelId;
    QString name;
    QString from;
    QString to;
};

QLabel *heading(const QString &text)
{
    auto *l = plainLabel(text, 14.2, currentTheme().page.text, QFont::Bold);
    l->setContentsMargins(0, 10, 0, 6);
    return l;
}

// A right press on the title strip closes the panel, as on a floating window's title.
class RightPressCloser : public QObject
{
public:
    // The strip is the parent, so the filter is deleted with the widget it watches and needs no
    // owner of its own.
    RightPressCloser(QWidget *strip, std::function<void()> close) : QObject(strip), m_close(std::move(close))
    {
        strip->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        // The type is checked first because the cast to QMouseEvent holds only for mouse events.
        if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(e)->button() == Qt::RightButton) {
            m_close();
            return true;
        }
        return false;
    }

private:
    std::function<void()> m_close;
};

} // namespace

// State of one panel: the record to write to, the working copy, and pointers to the widgets of the
// latest redraw.
struct GoodsListFilter::Impl
{
    // Not owned: a caller that constructs the panel directly must keep the record alive as long as
    // the panel. With show(), ownRecord does that.
    GoodsListDrawerData *record = nullptr;
    // The copy show() edits: the panel may outlive show()'s wait (its deletion is deferred, and an
    // attribute answer may arrive in between), so the two share it.
    std::shared_ptr<GoodsListDrawerData> ownRecord;
    // Preference key under which remember() stores the record and clearFilter() removes it.
    QString prefsKey;

    // The working copy; only applying writes it into the record.
    QList<PriceRow> priceRows;
    QString stockFrom;
    QString stockTo;
    // Index of the chosen button in redraw(): 0 disabled, 1 enabled, 2 all, so 2 means no
    // restriction. onShelves counts the same way: 0 not listed, 1 listed, 2 all.
    qint64 status = 2;
    qint64 onShelves = 2;
    std::optional<QDate> begDate;
    std::optional<QDate> endDate;
    QList<AttrPackageData> attrs;

    QScrollArea *area = nullptr;
    // Matches priceRows by index. The editors belong to the scroll area's content, so these
    // pointers and stockEditor are good until the next redraw replaces that content.
    QList<ScopeEditor *> priceEditors;
    ScopeEditor *stockEditor = nullptr;
    // Handed to closeScreenOnce by finish(), and read by loadAttrList() when its answer arrives.
    bool closing = false;
};

// The order matters: copyFromRecord() reads d->record, redraw() needs d->area, and loadAttrList()
// comes last because its answer redraws the panel.
GoodsListFilter::GoodsListFilter(GoodsListDrawerData *record, QString prefsKey, QWidget *parent)
    : QWidget(parent), d(std::make_unique<Impl>())
{
    setObjectName(QStringLiteral("goodsListFilter"));
    d->record = record;
    d->prefsKey = std::move(prefsKey);
    // The record's values show at once; the attribute answer copies them in again with its
    // sections.
    copyFromRecord();

    QWidget *strip = filterPanelTitle({.namePrefix = QStringLiteral("goodsFilter"),
                                       .onClose = [this] { finish(false); },
                                       .onReset = [this] { clearFilter(); },
                                       .onRemember = [this] { remember(); },
                                       .onApply = [this] { doFilter(); }});
    // No pointer is kept, as the strip owns the filter.
    new RightPressCloser(strip, [this] { finish(false); });

    d->area = new QScrollArea;
    d->area->setWidgetResizable(true);
    d->area->setFrameShape(QFrame::NoFrame);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(strip);
    column->addWidget(d->area, 1);
    setMinimumHeight(420);
    redraw();
    loadAttrList();
}

GoodsListFilter::~GoodsListFilter() = default;

// Waits until the panel closes, then gives the edited copy, or nothing when it was closed without
// applying. The width counts in desktop mode only; otherwise the panel opens as a drawer.
QCoro::Task<std::optional<GoodsListDrawerData>> GoodsListFilter::show(GoodsListDrawerData current, QString prefsKey,
                                                                     int width)
{
    // The panel writes into this copy, which the coroutine keeps until the panel has closed.
    auto data = std::make_shared<GoodsListDrawerData>(std::move(current));
    auto *panel = new GoodsListFilter(data.get(), std::move(prefsKey));
    panel->d->ownRecord = data;
    QVariant result;
    if (ENV::desktopMode) {
        ScaffoldDialogArgs args;
        args.width = width;
        result = co_await showScaffoldDialog(panel, args);
    } else {
        result = co_await showDrawerDialog(panel);
    }
    // Closing without applying gives an invalid QVariant, which reads as false.
    if (!result.toBool())
        co_return std::nullopt;
    co_return *data;
}

// Overwrites the ranges, choices and dates of the working copy but leaves d->attrs alone. Widgets
// are untouched, so a redraw() has to follow for the values to show.
void GoodsListFilter::copyFromRecord()
{
    const GoodsListDrawerData &r = *d->record;
    d->stockFrom = r.minStock;
    d->stockTo = r.maxStock;
    d->status = r.status;
    d->onShelves = r.onShelves;
    d->begDate = r.begDate;
    d->endDate = r.endDate;
    d->priceRows.clear();
    // Purchase levels are cost data: without the right they are not offered, and a range on one
    // that was remembered goes at the next apply.
    for (const PriceLevelData &level : UserRights::visibleLevels(Firm::priceLevelList)) {
        // A level without an id has no key to look up or store a range under.
        if (!level.id.isSet())
            continue;
        PriceRow row;
        row.levelId = QString::number(level.id.get());
        row.name = level.name.optional().value_or(QString());
        // A level with no entry, or one that isn't an object, still gets a row, with both bounds
        // empty.
        const auto entry = r.priceMap.find(row.levelId.toStdString());
        if (entry != r.priceMap.end() && entry->is_object()) {
            row.from = jsonMemberText(*entry, "min");
            row.to = jsonMemberText(*entry, "max");
        }
        d->priceRows.append(row);
    }
}

void GoodsListFilter::loadAttrList()
{
    // The panel is passed as a parameter, not captured: parameters are copied into the coroutine's
    // frame, while captures would die with the temporary lambda at the first suspension. QPointer
    // turns null if the panel is deleted during the wait.
    [](QPointer<GoodsListFilter> self) -> QCoro::Task<void> {
        QList<AttrPackageData> attrs = co_await AttrModel::getAttrPackage();
        // A closed panel only waits for its deletion: nothing of it is shown or written any more.
        if (!self || self->d->closing)
            co_return;
        // The opening completes with the answer: the record's values are copied in again, over
        // what was changed meanwhile, and the record's chosen values are marked; a type the
        // record does not name keeps the marks of the answer.
        self->copyFromRecord();
        for (AttrPackageData &type : attrs) {
            for (const AttrPackageData &chosen : self->d->record->attrList) {
                if (chosen.typeId != type.typeId)
                    continue;
                // Every value of a matching type is set, to false too: if the record chose id 5
                // and the answer brings 4 and 5 with 4 marked, only 5 ends up marked.
                for (AttrPackageDataAttrList &value : type.attrList)
                    value.select = std::any_of(chosen.attrList.cbegin(), chosen.attrList.cend(),
                                               [&value](const AttrPackageDataAttrList &c) {
                                                   return c.select && c.id.get() == value.id.get();
                                               });
            }
        }
        self->d->attrs = std::move(attrs);
        self->redraw();
    }(this);
}

// Brings typed texts into the working copy. It must run before a redraw that should keep them,
// since redraw() fills new fields from the working copy. Dates and button choices aren't read
// here, as their handlers write them at once.
void GoodsListFilter::collectTexts()
{
    // Both bounds are checked so that the loop stays in range if the two lists differ in length.
    for (qsizetype i = 0; i < d->priceEditors.size() && i < d->priceRows.size(); ++i) {
        d->priceRows[i].from = d->priceEditors[i]->minEditor()->text();
        d->priceRows[i].to = d->priceEditors[i]->maxEditor()->text();
    }
    if (d->stockEditor) {
        d->stockFrom = d->stockEditor->minEditor()->text();
        d->stockTo = d->stockEditor->maxEditor()->text();
    }
}

// Builds the whole content anew from the working copy and doesn't read the old fields itself. The
// attribute answer relies on this: it redraws without collecting, so the record's values win over
// typed ones.
void GoodsListFilter::redraw()
{
    const PageStyle &st = currentTheme().page;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(15, 5, 15, 5);
    column->setSpacing(0);

    auto scope = [](const QString &title, const QString &from, const QString &to) {
        ScopeEditor::Params p;
        p.title = plainLabel(title, ScopeEditor::kTextSize, currentTheme().page.text);
        p.minText = from;
        p.maxText = to;
        return new ScopeEditor(std::move(p));
    };
    d->priceEditors.clear();
    for (const PriceRow &row : d->priceRows) {
        auto *e = scope(row.name, row.from, row.to);
        e->setObjectName(QStringLiteral("goodsFilterPrice_") + row.levelId);
        d->priceEditors << e;
        column->addWidget(e);
    }
    d->stockEditor = scope(tt(QStringLiteral("库存")), d->stockFrom, d->stockTo);
    d->stockEditor->setObjectName(QStringLiteral("goodsFilterStock"));
    column->addWidget(d->stockEditor);

    // Adds a titled row of buttons of which one is selected. The value pointer points into Impl,
    // which lives as long as the panel, so the buttons may keep it.
    auto choices = [this, column](const QString &title, const QStringList &labels, qint64 *value,
                                  const QString &name) {
        column->addWidget(heading(title));
        auto *box = new QWidget;
        auto *row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        for (int i = 0; i < labels.size(); ++i) {
            SelectButton::Params p;
            p.text = labels[i];
            // The button's position is the stored value, so the order of the labels must not
            // change.
            p.selected = *value == i;
            p.width = 80;
            p.height = 36;
            p.onTap = [this, value, i] {
                collectTexts();
                *value = i;
                redraw();
            };
            auto *b = new SelectButton(std::move(p));
            b->setObjectName(name + QString::number(i));
            row->addWidget(b);
        }
        row->addStretch(1);
        column->addWidget(box);
    };
    choices(tt(QStringLiteral("状态")),
            {tt(QStringLiteral("停用")), tt(QStringLiteral("启用")), tt(QStringLiteral("全部"))}, &d->status,
            QStringLiteral("goodsFilterStatus"));
    choices(tt(QStringLiteral("上架商城")),
            {tt(QStringLiteral("未上架")), tt(QStringLiteral("已上架")), tt(QStringLiteral("全部"))}, &d->onShelves,
            QStringLiteral("goodsFilterShelves"));

    for (qsizetype t = 0; t < d->attrs.size(); ++t) {
        column->addWidget(heading(d->attrs[t].typeName.value_or(QString())));
        auto *box = new QWidget;
        auto *wrap = new WrapLayout(10, 10, box);
        wrap->setContentsMargins(0, 0, 0, 0);
        for (qsizetype v = 0; v < d->attrs[t].attrList.size(); ++v) {
            const AttrPackageDataAttrList &value = d->attrs[t].attrList[v];
            SelectButton::Params p;
            p.text = value.name.value_or(QString());
            p.selected = value.select;
            // Text width plus 24 for padding, but at least 60: a text 20 wide gives 60, one 80
            // wide gives 104.
            p.width = qMax(60, QFontMetrics(sysFont(14.2)).horizontalAdvance(p.text) + 24);
            p.height = 36;
            // Captures positions, not references, and looks the value up in d->attrs at each tap.
            // Unlike the rows above, each tap toggles one value, so several of a type can be
            // selected.
            p.onTap = [this, t, v] {
                collectTexts();
                bool &select = d->attrs[t].attrList[v].select;
                select = !select;
                redraw();
            };
            auto *b = new SelectButton(std::move(p));
            b->setObjectName(QStringLiteral("goodsFilterAttr_%1_%2").arg(t).arg(v));
            wrap->addWidget(b);
        }
        column->addWidget(box);
    }

    column->addWidget(heading(tt(QStringLiteral("创建时间"))));
    auto date = [](const std::optional<QDate> &value, std::function<void(const QDateTime &)> onChange) {
        DateSelector::Params p;
        // Without a date the selector's value is left unset.
        if (value)
            p.value = value->startOfDay();
        p.onChange = std::move(onChange);
        return new DateSelector(std::move(p));
    };
    auto *dates = new QWidget;
    auto *dateRow = new QHBoxLayout(dates);
    dateRow->setContentsMargins(0, 0, 0, 0);
    // Written straight into the working copy, so a date survives a redraw without collectTexts().
    auto *beg = date(d->begDate, [this](const QDateTime &v) { d->begDate = v.date(); });
    beg->setObjectName(QStringLiteral("goodsFilterBegDate"));
    auto *end = date(d->endDate, [this](const QDateTime &v) { d->endDate = v.date(); });
    end->setObjectName(QStringLiteral("goodsFilterEndDate"));
    dateRow->addWidget(beg, 1);
    dateRow->addWidget(plainLabel(QStringLiteral("~"), 14.2, st.text));
    dateRow->addWidget(end, 1);
    column->addWidget(dates);
    column->addSpacing(50);
    column->addStretch(1);

    // The old content goes with its fields, whose texts were collected before.
    d->area->setWidget(content);
}

// Replaces every filter field of the record with the working copy, after taking in the texts still
// in the fields. It doesn't close the panel.
void GoodsListFilter::apply()
{
    collectTexts();
    GoodsListDrawerData &r = *d->record;
    // Starts from an empty object, so a range that was blanked leaves no old entry. A row with one
    // bound filled is stored with both members: from "10" and an empty to keeps an empty max.
    r.priceMap = Json::object();
    for (const PriceRow &row : d->priceRows)
        if (!row.from.isEmpty() || !row.to.isEmpty())
            r.priceMap[row.levelId.toStdString()] = Json{{"min", jsonOf(row.from)}, {"max", jsonOf(row.to)}};
    r.minStock = d->stockFrom;
    r.maxStock = d->stockTo;
    r.status = d->status;
    r.onShelves = d->onShelves;
    r.begDate = d->begDate;
    r.endDate = d->endDate;
    // Rebuilt with the selected values only; a type with none selected is left out entirely.
    r.attrList.clear();
    for (const AttrPackageData &type : d->attrs) {
        AttrPackageData chosen;
        chosen.typeId = type.typeId;
        chosen.typeName = type.typeName;
        for (const AttrPackageDataAttrList &value : type.attrList)
            if (value.select)
                chosen.attrList.append(value);
        if (!chosen.attrList.isEmpty())
            r.attrList.append(chosen);
    }
}

void GoodsListFilter::doFilter()
{
    apply();
    finish(true);
}

// Applies first, because what gets stored is the record, not the working copy. It then closes as
// applied, like doFilter().
void GoodsListFilter::remember()
{
    apply();
    Prefs::getInstance().putObject(d->prefsKey, d->record->toJson());
    finish(true);
}

// Resets the working copy to no restriction, applies that, forgets the stored filter and closes as
// applied, so the opener receives the cleared record. With no price rows left, apply() writes an
// empty priceMap.
void GoodsListFilter::clearFilter()
{
    d->priceRows.clear();
    d->priceEditors.clear();
    d->stockEditor = nullptr;
    d->stockFrom.clear();
    d->stockTo.clear();
    d->status = 2;
    d->onShelves = 2;
    for (AttrPackageData &type : d->attrs)
        for (AttrPackageDataAttrList &value : type.attrList)
            value.select = false;
    d->begDate.reset();
    d->endDate.reset();
    // Gives a new stock field with empty texts before apply() collects from it; collecting from
    // the old one would bring back the cleared range.
    redraw();
    apply();
    Prefs::getInstance().remove(d->prefsKey);
    finish(true);
}

// Common exit of all closing actions. True means the record was written by apply(); the empty
// QVariant means it was left as it was.
void GoodsListFilter::finish(bool applied)
{
    closeScreenOnce(this, d->closing, applied ? QVariant(true) : QVariant());
}
