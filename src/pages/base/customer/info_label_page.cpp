/*
 * Lets the user pick labels and edit the label catalogue in one place. The loaded groups are kept
 * in m_groups, the picked labels in m_selection, and the chips of the current body in m_chips by
 * label id. A tap changes the selection and recolours one chip, while adding, renaming or deleting
 * changes m_groups and rebuilds the body. Those edits are posted as they happen; saving merely
 * closes the page with the selection. Dialogs and requests suspend the coroutines, and the groups
 * may change meanwhile, so labels are passed on by id and looked up again afterwards.
 */
#include "pages/base/customer/info_label_page.h"

#include "model/cust_label_model.h"
#include "util/json.h"
#include "util/translate.h"
#include "widgets/button/ex_button.h"
#include "widgets/card/painted_card.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/layout/wrap_layout.h"
#include "widgets/list/list_sheet.h"
#include "widgets/mouse/pointer_watch.h"
#include "widgets/paint/dashed_container.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kAddGlyph = 0xE6E0;
constexpr int kChipHeight = 30;
constexpr int kMaxName = 50;
// Written on each chip by buildGroupCard() and read back by labelUnder(); both must use the same
// key.
const char *const kLabelIdProperty = "labelId";

// Shared with chipBorder() by the first build and by markChip(), so a recoloured chip looks the
// same as a rebuilt one.
QColor chipColor(bool chosen)
{
    return chosen ? currentTheme().primary : currentTheme().page.secondaryText;
}

QColor chipBorder(bool chosen)
{
    return chosen ? currentTheme().primary : QColor::fromRgba(0xFFDDDDDD);
}

// The label whose chip holds the widget, walking up to the chip.
std::optional<qint64> labelUnder(QObject *target)
{
    // The event may hit a child inside the chip that has no such property. An unset property reads
    // as invalid, so the walk goes on to the parent, and a widget outside any chip ends with no
    // id.
    for (QObject *o = target; o; o = o->parent()) {
        const QVariant id = o->property(kLabelIdProperty);
        if (id.isValid())
            return id.toLongLong();
    }
    return std::nullopt;
}

} // namespace

// Refuses every variant, so the page has to be opened with a ready Args object.
Result<InfoLabelPage::Args> InfoLabelPage::Args::fromVariant(const QVariant &)
{
    return Error{QStringLiteral("opened typed only")};
}

InfoLabelPage::InfoLabelPage(const Args &args, QWidget *parent) : InfoPageState(parent), m_args(args)
{
    setObjectName(QStringLiteral("InfoLabelPage"));
    // The selection keeps the opener's order; a label named twice counts once.
    for (const CustomerLabelData &label : m_args.labels) {
        // isChosen() searches the selection as it grows, which is what drops repeats: ids 3, none,
        // 3, 5 give 3, 5. A label without an id is left out, as it could not be matched to a chip.
        if (!label.id || isChosen(*label.id))
            continue;
        m_selection << PubSelectItem{*label.id, label.name.value_or(QString())};
    }
}

bool InfoLabelPage::isChosen(qint64 labelId) const
{
    return std::any_of(m_selection.cbegin(), m_selection.cend(),
                       [labelId](const PubSelectItem &item) { return item.id.get() == labelId; });
}

// Gives the position as indexes: with groups [7, 8] and [9], label 9 is at {1, 0}. The result
// holds until m_groups next changes. Callers recognize a label that was not found by a negative
// group.
InfoLabelPage::Found InfoLabelPage::find(qint64 labelId) const
{
    for (int g = 0; g < m_groups.size(); ++g) {
        const QList<LabelGroupDataLabelList> &labels = m_groups[g].labelList;
        for (int l = 0; l < labels.size(); ++l)
            if (labels[l].id.get() == labelId)
                return {g, l};
    }
    return {};
}

QWidget *InfoLabelPage::title()
{
    auto *t = new QLabel(m_args.title);
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QCoro::Task<void> InfoLabelPage::loadData()
{
    QPointer<InfoLabelPage> self(this);
    QList<LabelGroupData> groups = co_await CustLabelModel::loadLabelGroupList();
    // The page may be gone by the time the list arrives, so this check has to come before the
    // members are written.
    if (!self)
        co_return;
    m_groups = std::move(groups);
    m_loaded = true;
    redraw();
}

void InfoLabelPage::redraw()
{
    rebuild();
}

QWidget *InfoLabelPage::buildBody()
{
    const ThemeData &theme = currentTheme();
    // The old chips belong to the body being replaced. Their pointers must not stay in the map,
    // which buildGroupCard() fills again.
    m_chips.clear();
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(15, 12, 15, 15);
    column->setSpacing(12);

    auto *note =
        plainLabel(QStringLiteral("    ") +
                       tt(QStringLiteral(
                           "属性（标签）可按你的需求任意设置，例如根据客户/供应商的个性，地域，消费特点进行设置，一个"
                           "往来单位可选择多个属性.")),
                   13, theme.page.secondaryText);
    note->setWordWrap(true);
    note->setObjectName(QStringLiteral("labelNote"));
    column->addWidget(note);

    for (int g = 0; g < m_groups.size(); ++g)
        column->addWidget(buildGroupCard(g));

    ExIconButton::Params big;
    big.icon = kAddGlyph;
    big.iconSize = 40;
    big.iconColor = theme.primary;
    big.onPressed = [this] {
        addGroup(); // not awaited
    };
    auto *plus = new ExIconButton(big);
    plus->setObjectName(QStringLiteral("addLabelGroup"));
    column->addWidget(plus, 0, Qt::AlignHCenter);
    column->addStretch(1);

    // A right click on a chip does what a long press does; one watch serves all chips.
    new PointerWatch(body, [this](QObject *target, QEvent *event) {
        // Acts on the release of the right button; presses and the other buttons are left to the
        // widgets.
        if (event->type() != QEvent::MouseButtonRelease ||
            static_cast<QMouseEvent *>(event)->button() != Qt::RightButton)
            return false;
        const std::optional<qint64> id = labelUnder(target);
        // The id must also be known to the current chip map, so a label that has left the page
        // opens no menu.
        if (!id || !m_chips.contains(*id))
            return false;
        labelMenu(*id); // not awaited
        return true;
    });
    return body;
}

QWidget *InfoLabelPage::buildGroupCard(int group)
{
    const ThemeData &theme = currentTheme();
    const LabelGroupData &data = m_groups[group];
    auto *card = new PaintedCard;
    card->setObjectName(QStringLiteral("labelGroup"));
    card->setProperty("typeName", data.typeName);
    auto *rows = new QVBoxLayout(card);
    rows->setContentsMargins(15, 12, 15, 15);
    rows->setSpacing(10);
    rows->addWidget(plainLabel(data.typeName, 14.2, theme.page.text, QFont::Bold));

    auto *flow = new QWidget;
    auto *wrap = new WrapLayout(10, 10, flow);
    for (const LabelGroupDataLabelList &label : data.labelList) {
        // The callbacks take the id by value. A reference to the label would dangle once m_groups
        // is changed.
        const qint64 id = label.id.get();
        const bool chosen = isChosen(id);
        ExButton::Params p;
        p.text = label.name;
        p.style = TextStyle{13, QFont::Normal, chipColor(chosen)};
        p.borderColor = chipBorder(chosen);
        // Half the height gives fully round ends: 15 for a chip 30 high.
        p.radius = kChipHeight / 2.0;
        p.padding = QMargins(10, 0, 10, 0);
        p.height = kChipHeight;
        p.onPressed = [this, id] { tapLabel(id); };
        p.onLongPress = [this, id] {
            labelMenu(id); // not awaited
        };
        auto *chip = new ExButton(std::move(p));
        chip->setObjectName(QStringLiteral("labelChip"));
        chip->setProperty(kLabelIdProperty, id);
        m_chips.insert(id, chip);
        wrap->addWidget(chip);
    }

    ExIconButton::Params add;
    add.icon = kAddGlyph;
    add.iconSize = 16;
    add.iconColor = theme.primary;
    add.padding = QMargins(12, 0, 12, 0);
    add.height = kChipHeight - 2;
    // Copied because neither the group's index nor a reference to it survives the removal of a
    // group, while new labels are matched to their group by type name.
    const QString typeName = data.typeName;
    add.onPressed = [this, typeName] {
        addToGroup(typeName); // not awaited
    };
    auto *plus = new ExIconButton(add);
    plus->setObjectName(QStringLiteral("addLabel"));
    DashedContainer::Options dash;
    dash.color = theme.primary;
    dash.radius = kChipHeight / 2.0;
    auto *box = new DashedContainer(plus, dash);
    // Gives the add box the height of the label chips, so it lines up with them as the last item
    // of the flow.
    box->setFixedHeight(kChipHeight);
    wrap->addWidget(box);
    rows->addWidget(flow);
    return card;
}

// Toggles the label. A newly ticked one goes to the end, so unticking 5 in 3, 5, 8 and ticking it
// again gives 3, 8, 5, the order in which the opener receives them.
void InfoLabelPage::tapLabel(qint64 labelId)
{
    const auto it = std::find_if(m_selection.begin(), m_selection.end(),
                                 [labelId](const PubSelectItem &item) { return item.id.get() == labelId; });
    if (it != m_selection.end()) {
        m_selection.erase(it);
    } else {
        // The chip shows the label's name; looking it up in the catalogue would cost a walk of it.
        const ExButton *chip = m_chips.value(labelId);
        if (!chip)
            return;
        m_selection << PubSelectItem{labelId, chip->text()};
    }
    markChip(labelId);
}

// Recolours the chip in place, which spares a rebuild of the whole body for each tap. The
// selection must be changed first, because the colours are taken from it.
void InfoLabelPage::markChip(qint64 labelId)
{
    ExButton *chip = m_chips.value(labelId);
    if (!chip)
        return;
    const bool chosen = isChosen(labelId);
    chip->setBorderColor(chipBorder(chosen));
    // If the chip's content is not a QLabel, just the border shows the choice.
    if (auto *label = qobject_cast<QLabel *>(chip->label())) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, chipColor(chosen));
        label->setPalette(pal);
    }
}

void InfoLabelPage::onSaveInfo()
{
    Routes::inst().back(QVariant::fromValue(m_selection));
}

QCoro::Task<void> InfoLabelPage::labelMenu(qint64 labelId)
{
    QPointer<InfoLabelPage> self(this);
    const Found at = find(labelId);
    if (at.group < 0)
        co_return;
    // Taken before the sheet opens, as the position in at may be outdated once it closes. The
    // delete and rename steps look the label up themselves.
    const QString name = m_groups[at.group].labelList[at.label].name;
    const QColor divider = currentTheme().components.dividerLine;
    const QColor titleColor = currentTheme().page.secondaryText;
    const QColor textColor = currentTheme().page.text;
    // The row number is the command: 0 is the heading, 1 deletes, 2 is empty and drawn as a
    // divider, 3 renames. Rows 0 and 2 match no branch below. Adding or moving a row means
    // changing those numbers too.
    const QStringList texts{ttArgs(QStringLiteral("你要如何处理%s?"), {name}), tt(QStringLiteral("删除")), QString(),
                            tt(QStringLiteral("修改名称"))};
    ListSheetArgs args;
    args.itemCount = int(texts.size());
    // Captures copies, so the rows do not depend on locals of this coroutine or on the theme at
    // the time they are built.
    args.builder = [texts, divider, titleColor, textColor](int i) -> QWidget * {
        if (texts[i].isEmpty()) {
            auto *line = new QWidget;
            line->setFixedHeight(1);
            line->setAutoFillBackground(true);
            QPalette pal = line->palette();
            pal.setColor(QPalette::Window, divider);
            line->setPalette(pal);
            return line;
        }
        auto *label = plainLabel(texts[i], i == 0 ? 13 : 15, i == 0 ? titleColor : textColor);
        label->setAlignment(Qt::AlignCenter);
        label->setContentsMargins(15, 12, 15, 12);
        label->setObjectName(QStringLiteral("labelMenu%1").arg(i));
        return label;
    };
    const std::optional<int> picked = co_await showListSheet(SheetPosition::bottom, std::move(args));
    if (!self || !picked)
        co_return;
    if (*picked == 1)
        co_await deleteLabel(labelId);
    else if (*picked == 3)
        co_await renameLabel(labelId);
}

// Looks up who uses the label first, and asks for confirmation when the answer is an object
// describing that user. Then the label leaves the catalogue copy, the selection and the screen
// together.
QCoro::Task<void> InfoLabelPage::deleteLabel(qint64 labelId)
{
    QPointer<InfoLabelPage> self(this);
    const std::optional<Json> user = co_await CustLabelModel::searchCustLabel(labelId);
    if (!self)
        co_return;
    Found at = find(labelId);
    if (at.group < 0)
        co_return;
    if (user && user->is_object()) {
        const QString name = m_groups[at.group].labelList[at.label].name;
        const Json &type = (*user)["type"];
        // The number 0 stands for a supplier in the question's wording; another number, or a value
        // that is no number, is worded as a customer.
        const bool supplier = type.is_number() && type.get<double>() == 0;
        const bool confirmed =
            co_await showConfirmDialog(ttArgs(QStringLiteral("要删除的属性%s已经被【%s】等%s使用，确认继续删除吗？"),
                                              {name, jsonMemberText(*user, "tp_name"),
                                               supplier ? tt(QStringLiteral("供应商")) : tt(QStringLiteral("客户"))}));
        if (!self || !confirmed)
            co_return;
        // The dialog was a wait, so the position is looked up anew. Had group 0 vanished
        // meanwhile, a label at {2, 0} would now be at {1, 0}, and the old indexes would hit
        // another label or run past the end.
        at = find(labelId);
        if (at.group < 0)
            co_return;
    }
    CustLabelModel::deleteLabel(labelId); // not awaited: the page shows the change at once
    QList<LabelGroupDataLabelList> &labels = m_groups[at.group].labelList;
    labels.removeAt(at.label);
    // A group is shown for its labels, so it goes with the last one. The labels reference points
    // into that group and must not be used after this.
    if (labels.isEmpty())
        m_groups.removeAt(at.group);
    // Without this a save would return the id of a deleted label.
    m_selection.removeIf([labelId](const PubSelectItem &item) { return item.id.get() == labelId; });
    redraw();
}

QCoro::Task<void> InfoLabelPage::renameLabel(qint64 labelId)
{
    QPointer<InfoLabelPage> self(this);
    Found at = find(labelId);
    if (at.group < 0)
        co_return;
    InputDialogArgs args;
    args.iniValue = m_groups[at.group].labelList[at.label].name;
    args.maxLength = kMaxName;
    const std::optional<QString> text = co_await showInputDialog(tt(QStringLiteral("请输入新的名称")), std::move(args));
    // A closed dialog and an empty name both leave the label as it was.
    if (!self || !text || text->isEmpty())
        co_return;
    at = find(labelId);
    if (at.group < 0)
        co_return;
    m_groups[at.group].labelList[at.label].name = *text;
    // The selection holds its own copy of the name, so it has to be changed along with the
    // catalogue or the opener would get the old one.
    for (PubSelectItem &item : m_selection)
        if (item.id.get() == labelId)
            item.name = *text;
    // Passing the id makes this a change to an existing label; postNewLabel() leaves it out to
    // create one.
    CustLabelModel::postLabel(*text, m_groups[at.group].typeName, labelId); // not awaited
    redraw();
}

QCoro::Task<void> InfoLabelPage::addToGroup(QString typeName)
{
    QPointer<InfoLabelPage> self(this);
    InputDialogArgs args;
    args.maxLength = kMaxName;
    args.continueInput = true;
    // Runs for each confirmed entry while the dialog stays open, which is why the dialog's final
    // result is ignored. It holds the guarded pointer instead of this, because the page may be
    // gone when an entry is confirmed.
    args.onOk = [self, typeName](const QString &text) {
        if (self && !text.isEmpty())
            self->postNewLabel(typeName, text); // not awaited: the dialog takes the next entry
    };
    co_await showInputDialog(tt(QStringLiteral("请输入分类名称")), std::move(args));
}

// The texts are taken by value: callers may return while the request is still running, and
// references to their strings would then dangle.
QCoro::Task<void> InfoLabelPage::postNewLabel(QString typeName, QString name)
{
    QPointer<InfoLabelPage> self(this);
    const std::optional<IdEntity> answer = co_await CustLabelModel::postLabel(name, typeName);
    if (!self)
        co_return;
    // The label joins the page only with an id from the server, since chips, selection and later
    // edits all work by id.
    if (answer && answer->data)
        append(typeName, answer->data->id.get(), name);
    redraw();
}

void InfoLabelPage::append(const QString &typeName, qint64 id, const QString &name)
{
    LabelGroupDataLabelList label;
    label.id = id;
    label.name = name;
    label.typeName = typeName;
    // A label of a type already shown joins that card, as the catalogue keeps it.
    const auto group = std::find_if(m_groups.begin(), m_groups.end(),
                                    [&typeName](const LabelGroupData &g) { return g.typeName == typeName; });
    // Searched at each call because several posts can be under way. For a new type "Region" the
    // first answer creates the card and the second finds it and joins it.
    if (group != m_groups.end()) {
        group->labelList << label;
    } else {
        LabelGroupData added;
        added.typeName = typeName;
        added.labelList << label;
        m_groups << added;
    }
    // A new label starts out ticked. The check keeps an id that is already selected from being
    // listed twice.
    if (!isChosen(id))
        m_selection << PubSelectItem{id, name};
}

// Typing "Region" posts a label "Region" of type "Region", as a group without labels has no place
// in the catalogue. If that type is already shown, append() adds the label to its card and no
// second one appears.
QCoro::Task<void> InfoLabelPage::addGroup()
{
    QPointer<InfoLabelPage> self(this);
    InputDialogArgs args;
    args.maxLength = kMaxName;
    const std::optional<QString> text = co_await showInputDialog(tt(QStringLiteral("输入属性类型")), std::move(args));
    if (!self || !text || text->isEmpty())
        co_return;
    // The group comes into being with its first label, named like it.
    co_await postNewLabel(*text, *text);
}
