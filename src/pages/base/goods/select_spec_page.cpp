/*
 * Lets the user mark which packages of the model's chosen unit are in use, working on that unit in
 * place. A tap on a chip, or a package added on the server, changes the unit's list, and redraw()
 * then rebuilds the info text and the chips from it. open() takes the marks before the page exists
 * and puts them back unless the dialog returns true. m_busy keeps a second tap out while a
 * question or a request is pending, and each coroutine checks a QPointer after waiting, because
 * the page may be gone by then.
 */
#include "pages/base/goods/select_spec_page.h"

#include "model/goods_info_model.h"
#include "model/stock_model.h"
#include "model/unit_model.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/dashed_button.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/dialog/select_dialogs.h"
#include "widgets/focus_keeper.h"
#include "widgets/layout/retire_layout.h"
#include "widgets/layout/wrap_layout.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr qreal kTitleSize = 15.6;
constexpr qreal kTextSize = 14.2;
constexpr int kChipHeight = 35;
constexpr int kAddWidth = 80;
constexpr int kGap = 10;
constexpr int kPadding = 15;

// A unit without a type counts as kind 0, so it behaves like the units whose tap confirms at once.
qint64 kindOf(const UnitData &unit)
{
    return unit.unitType.optional().value_or(0);
}

using Marks = QHash<qint64, bool>;

// Keyed by package id, so the marks can be put back even if the list has grown or been reordered.
// Packages without an id are left out, and restoreMarks() unmarks them.
Marks marksOf(const UnitData &unit)
{
    Marks marks;
    for (const UnitDataSpecList &spec : unit.specList)
        if (spec.id.isSet())
            marks.insert(spec.id.get(), spec.select);
    return marks;
}

// Every package's mark as it was; packages added since are left unmarked.
void restoreMarks(UnitData &unit, const Marks &marks)
{
    // Only the marks are undone. With 5 marked and 6 unmarked before, and 7 added since, the
    // result is 5 marked, 6 and 7 unmarked, and 7 still in the list.
    for (UnitDataSpecList &spec : unit.specList)
        spec.select = spec.id.isSet() && marks.value(spec.id.get(), false);
}

} // namespace

QString specChipText(const UnitDataSpecList &spec)
{
    if (spec.unitRate == 1)
        return spec.name;
    return spec.name + QLatin1Char(':') + numToStr(spec.unitRate);
}

// The mark is fixed when the chip is built, so a changed mark needs a new chip; both pickers get
// one by redrawing.
ExButton *specChip(const QString &text, bool marked, std::function<void()> onTap)
{
    const ThemeData &theme = currentTheme();
    ExButton::Params p;
    p.text = text;
    p.style = TextStyle{kTextSize, marked ? QFont::Bold : QFont::Normal, marked ? QColor(Qt::white) : theme.page.text};
    p.color = marked ? theme.primary : theme.general.canvas;
    p.borderColor = marked ? theme.primary : theme.general.divider;
    p.padding = QMargins(12, 0, 12, 0);
    p.height = kChipHeight;
    p.onPressed = std::move(onTap);
    auto *chip = new ExButton(std::move(p));
    // Keeps the state readable from the widget itself, without comparing colours.
    chip->setProperty("marked", marked);
    return chip;
}

SelectSpecPage::SelectSpecPage(GoodsInfoModel &model, QWidget *parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("selectSpecPage"));
    const ThemeData &theme = currentTheme();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, 0);
    column->setSpacing(kGap);
    QLabel *title =
        plainLabel(tt(QStringLiteral("请点选或增加或取消包含的规格")), kTitleSize, theme.page.text, QFont::Bold);
    column->addWidget(title);

    SuperRichText::Options o;
    o.style = RichTextStyle{kTextSize, QFont::Normal, theme.page.text};
    // Text between two ┋ signs gets the bold primary style, so redraw() must wrap each value in a
    // pair of the same sign.
    m_info = new SuperRichText(
        {MarkerText(QStringLiteral("┋"), RichTextStyle{std::nullopt, QFont::Bold, theme.primary})}, QString(), o);
    m_info->setObjectName(QStringLiteral("specUnitInfo"));
    column->addWidget(m_info);

    m_chipBox = new QWidget;
    new WrapLayout(kGap, kGap, m_chipBox);
    column->addWidget(m_chipBox);
    column->addStretch(1);

    SaveAndCancel::Params sp;
    // Closing without a value gives open() an invalid result, which it takes as not confirmed.
    sp.onCancel = [this] { popDialog(this); };
    sp.onSave = [this] { save(); };
    m_buttons = new SaveAndCancel(std::move(sp));
    column->addWidget(m_buttons);
    setFixedWidth(kWidth);
    redraw();
}

SelectSpecPage::~SelectSpecPage() = default;

QCoro::Task<bool> SelectSpecPage::open(GoodsInfoModel &model)
{
    // Must be read before the dialog opens, since the chips write straight into this unit.
    const Marks before = marksOf(model.selectUnit());
    auto *page = new SelectSpecPage(model);
    ScaffoldDialogArgs args;
    args.width = kWidth;
    args.resizeToAvoidBottomInset = false;
    const QVariant result = co_await showScaffoldDialog(page, std::move(args));
    // Only an explicit true counts; a dialog closed without a result yields false.
    const bool confirmed = result.isValid() && result.toBool();
    // The unit is fetched from the model again here, because a reference taken before the wait
    // might no longer be the current one.
    if (!confirmed)
        restoreMarks(model.selectUnit(), before);
    co_return confirmed;
}

ExIconButton *SelectSpecPage::saveButton() const
{
    return m_buttons->saveButton();
}

ExIconButton *SelectSpecPage::cancelButton() const
{
    return m_buttons->cancelButton();
}

UnitData &SelectSpecPage::unit() const
{
    return m_model.selectUnit();
}

QString SelectSpecPage::defaultSpecName() const
{
    const UnitData &u = unit();
    // The first test matters: two unset ids compare equal, so without it a package with no id
    // would pass as the default of a unit that has none.
    for (const UnitDataSpecList &spec : u.specList)
        if (spec.id.optional() && spec.id.optional() == u.defaultSpecId.optional())
            return spec.name;
    return QString();
}

void SelectSpecPage::redraw()
{
    const UnitData &u = unit();
    m_info->setText(tt(QStringLiteral("单位名称")) + tt(QStringLiteral("：")) + QStringLiteral("┋") +
                    u.name.value_or(QString()) + QStringLiteral("┋，    ") + tt(QStringLiteral("类型")) +
                    tt(QStringLiteral("：")) + QStringLiteral("┋") + UnitType::getTypeName(kindOf(u)) +
                    QStringLiteral("┋\n") + tt(QStringLiteral("默认规格")) + tt(QStringLiteral("：")) +
                    QStringLiteral("┋") + defaultSpecName() + QStringLiteral("┋"));

    QLayout *wrap = m_chipBox->layout();
    // redraw() can run inside the press handler of one of these chips, through tapChip(), so the
    // old items are retired instead of being deleted on the spot.
    retireLayoutItems(wrap);
    m_chips.clear();
    for (int i = 0; i < u.specList.size(); ++i) {
        const UnitDataSpecList &spec = u.specList[i];
        // The handler holds a position, not an id. It fits the list as drawn, so any change to the
        // list must be followed by a redraw.
        ExButton *chip = specChip(specChipText(spec), spec.select, [this, i] { tapChip(i); });
        chip->setObjectName(QStringLiteral("specChip"));
        wrap->addWidget(chip);
        m_chips.append(chip);
    }
    DashedButton::Params dp;
    dp.title = plainLabel(QStringLiteral("+ ") + tt(QStringLiteral("增加")), kTextSize, currentTheme().page.text);
    dp.height = kChipHeight;
    dp.onPressed = [this] { addSpec(); };
    auto *add = new DashedButton(std::move(dp));
    add->setFixedSize(kAddWidth, kChipHeight);
    add->setObjectName(QStringLiteral("specAdd"));
    wrap->addWidget(add);
    m_add = add->button();
    m_chipBox->updateGeometry();
}

QCoro::Task<void> SelectSpecPage::tapChip(int index)
{
    // A stock question is open for one chip at a time.
    if (m_busy)
        co_return;
    const QPointer<SelectSpecPage> self(this);
    UnitData &u = unit();
    if (index < 0 || index >= u.specList.size())
        co_return;
    const qint64 kind = kindOf(u);
    // A copy, since the list may change during the stock question and a reference into it would
    // dangle.
    const UnitDataSpecList spec = u.specList[index];
    const bool isDefault = spec.id.optional() == u.defaultSpecId.optional();
    // Only kind 2 may give up its default package; for other kinds a tap on the marked default
    // ends here.
    if (isDefault && spec.select && kind != 2) {
        uiToast(ttArgs(QStringLiteral("%s类型单位必须选择默认规格！"), {UnitType::getTypeName(kind)}));
        co_return;
    }
    // Kinds 0 and 1 have nothing to toggle: the tap confirms the page with the marks as they
    // stand.
    if (kind == 0 || kind == 1) {
        popDialog(this, true);
        co_return;
    }
    // Only taking a mark away asks about stock; setting one goes straight to the toggle.
    if (spec.select) {
        m_busy = true;
        const bool keep = co_await StockModel::checkGoodsSkuStockQuit(
            m_model.goodsInfo.id, m_model.goodsInfo.name.value_or(QString()), spec.name, u.name.value_or(QString()),
            spec.id.optional());
        if (!self)
            co_return;
        m_busy = false;
        if (keep)
            co_return;
    }
    // The list may have changed meanwhile; the chip's package is found again by its id.
    UnitData &now = unit();
    for (UnitDataSpecList &s : now.specList) {
        if (s.id.optional() != spec.id.optional())
            continue;
        s.select = !s.select;
        // Tested after the toggle. If A was the only mark and is tapped, nothing is left, so A is
        // marked again and the list ends as it began.
        const bool anyUsed =
            std::any_of(now.specList.cbegin(), now.specList.cend(), [](const UnitDataSpecList &x) { return x.select; });
        if (!anyUsed) {
            uiToast(tt(QStringLiteral("至少要选择一个规格!")));
            s.select = true;
        }
        break;
    }
    redraw();
}

QCoro::Task<void> SelectSpecPage::addSpec()
{
    if (m_busy)
        co_return;
    // Held over both the input dialog and the server request, so no chip can change in between;
    // each early return must release it.
    m_busy = true;
    const QPointer<SelectSpecPage> self(this);
    const qint64 kind = kindOf(unit());
    const std::optional<SpecInputAnswer> answer =
        co_await showSpecInputDialog(defaultSpecName(), QString(), 1, int(kind));
    if (!self)
        co_return;
    if (!answer || answer->name.isEmpty()) {
        m_busy = false;
        co_return;
    }
    // The package is appended to a unit known to the server, so a unit without an id ends here.
    const std::optional<qint64> unitId = unit().id.optional();
    if (!unitId) {
        m_busy = false;
        co_return;
    }
    const std::optional<Json> added = co_await UnitModel::appendSpec(answer->name, *unitId, answer->unitRate);
    if (!self)
        co_return;
    m_busy = false;
    // A refusal was shown by the model; an answer without an id names no package to use.
    if (!added || !added->is_object() || !added->contains("id") || !(*added)["id"].is_number_integer())
        co_return;
    const qint64 id = (*added)["id"].get<qint64>();
    UnitData &u = unit();
    bool known = false;
    // The server may answer with a package that is already listed; it is marked then, not listed
    // twice.
    for (UnitDataSpecList &s : u.specList)
        if (s.id.optional() == id) {
            s.select = true;
            known = true;
        }
    if (!known) {
        // With a further package the unit can no longer be of kind 0, whose chips confirm on tap;
        // as kind 2 its chips toggle.
        if (kindOf(u) == 0)
            u.unitType = 2;
        UnitDataSpecList spec;
        spec.id = id;
        spec.name = answer->name;
        spec.unitRate = answer->unitRate;
        spec.select = true;
        u.specList.append(spec);
    }
    redraw();
}

void SelectSpecPage::save()
{
    const UnitData &u = unit();
    QList<UnitDataSpecList> used;
    for (const UnitDataSpecList &s : u.specList)
        if (s.select)
            used.append(s);
    if (used.isEmpty()) {
        uiToast(tt(QStringLiteral("至少要选择一个规格!")));
        return;
    }
    const bool baseUsed =
        std::any_of(used.cbegin(), used.cend(), [](const UnitDataSpecList &s) { return s.unitRate == 1; });
    // Kind 3 needs the package with rate 1 among the marked ones. With rates 1 and 12 and only 12
    // marked, kind 3 is refused here while kind 2 passes.
    if (kindOf(u) == 3 && !baseUsed) {
        uiToast(ttArgs(QStringLiteral("%s类型单位必须选择默认规格！"), {UnitType::getTypeName(kindOf(u))}));
        return;
    }
    popDialog(this, true);
}
