/*
 * Lets the user tick the modules a staff member may use, one by one, by group or by role, and
 * hands the ticked list back to the caller. Groups and buttons come from Firm::moduleList, the
 * modules the firm has now. The choice itself is held twice, as full records in m_ticked and as
 * ids in m_tickedIds, and tick and untick keep the two in step. Ticking restyles the existing
 * buttons through markButton and markAll; only the arrival of the roles rebuilds the body. Nothing
 * is stored here: onSaveInfo just closes the page with the list.
 */
#include "pages/base/owner/owner_module_page.h"

#include "model/firm.h"
#include "model/module_model.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/painted_card.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/editor/click_item.h"
#include "widgets/layout/wrap_layout.h"
#include "widgets/route/route_args.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kTickGlyph = 0xE61A;
constexpr double kTickSize = 16;
constexpr double kGroupTitleSize = 14.2;
constexpr double kModuleSize = 13;

// A module without an id counts as module 0.
qint64 idOf(const ModuleData &module)
{
    return module.id.value_or(0);
}

QString groupOf(const ModuleData &module)
{
    return module.typeName.value_or(QString());
}

// Ticked and unticked differ in weight and colour, so tickColor and this must be given the same
// flag for a button to look consistent.
TextStyle moduleStyle(bool ticked)
{
    return ticked ? TST::smallPrimaryBold() : TextStyle{kModuleSize, QFont::Normal, currentTheme().page.secondaryText};
}

// The tick after a ticked module's name; an unticked one keeps its room, drawn in no colour.
QColor tickColor(bool ticked)
{
    return ticked ? currentTheme().primary : QColor(Qt::transparent);
}

void styleLabel(QLabel *label, const TextStyle &style)
{
    label->setFont(style.font());
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, style.color);
    label->setPalette(pal);
}

} // namespace

// An absent list is read as an empty one, so the page can be opened with nothing chosen; a reading
// error goes back to the caller.
Result<OwnerModulePage::Args> OwnerModulePage::Args::fromVariant(const QVariant &arguments)
{
    const Result<std::optional<QList<ModuleData>>> chosen =
        routeOptionalValue<QList<ModuleData>>(arguments, "list of modules");
    if (!chosen)
        return chosen.error();
    return Args{.chosen = chosen->value_or(QList<ModuleData>())};
}

OwnerModulePage::OwnerModulePage(const Args &args, QWidget *parent) : InfoPageState(parent), m_args(args)
{
    setObjectName(QStringLiteral("OwnerModulePage"));
    // Groups appear in the order in which their first module is met. m_groupFlags grows together
    // with m_groups, so one index serves both.
    for (const auto &[id, module] : Firm::moduleList) {
        const QString group = groupOf(module);
        if (!m_groups.contains(group)) {
            m_groups << group;
            m_groupFlags << false;
        }
    }
    // A chosen module that the firm's list lacks is ticked as well. It has no button, but it goes
    // back to the caller unless a group or role choice removes it.
    for (const ModuleData &module : m_args.chosen)
        tick(module);
}

QWidget *OwnerModulePage::title()
{
    auto *t = new QLabel(tt(QStringLiteral("请勾选能使用的模块")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QCoro::Task<void> OwnerModulePage::loadData()
{
    // The page can be closed while the roles load; the pointer is tested before the members are
    // written.
    const QPointer<OwnerModulePage> self(this);
    QList<RoleData> roles = co_await ModuleModel::loadRoleList();
    if (!self)
        co_return;
    m_roles = std::move(roles);
    m_rolesLoaded = true;
    // The role card takes its names while the body is built, so it needs a new body to offer the
    // loaded roles.
    rebuild();
}

QWidget *OwnerModulePage::buildBody()
{
    // Both hold widgets of the previous body. m_groupBoxes is refilled by appending, so without
    // the clear its positions would no longer match the group indexes.
    m_buttons.clear();
    m_groupBoxes.clear();
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(15, 12, 15, 15);
    column->setSpacing(10);
    column->addWidget(buildRoleCard());
    for (int g = 0; g < m_groups.size(); ++g)
        column->addWidget(buildGroup(g));
    column->addStretch(1);
    return body;
}

QWidget *OwnerModulePage::buildRoleCard()
{
    QList<QString> names;
    for (const RoleData &role : m_roles)
        names << role.name.value_or(QString());
    ClickSelectItem<QString>::Params p;
    p.title = tt(QStringLiteral("按角色自动选择"));
    p.titleWidth = 130;
    p.items = names;
    p.hint = QString();
    // A position outside the names, as before any role is chosen, shows an empty value and marks
    // nothing.
    if (m_rolePosition >= 0 && m_rolePosition < names.size()) {
        p.selectedIndex = m_rolePosition;
        p.value = names.at(m_rolePosition);
    } else {
        p.value = QString();
    }
    const QPointer<OwnerModulePage> self(this);
    p.onSelected = [self](int index) {
        if (self)
            self->chooseRole(index);
    };
    auto *row = new ClickSelectItem<QString>(std::move(p));
    row->setObjectName(QStringLiteral("ownerModuleRole"));
    m_roleRow = row;
    auto *card = new PaintedCard;
    auto *inner = new QVBoxLayout(card);
    inner->setContentsMargins(15, 0, 5, 0);
    inner->addWidget(row);
    return card;
}

QWidget *OwnerModulePage::buildGroup(int group)
{
    const ThemeData &theme = currentTheme();
    // A copy of the name is enough to find the modules below; the group's index goes into the
    // callback for setGroup.
    const QString name = m_groups.at(group);
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("ownerModuleGroup"));
    box->setProperty("typeName", name);
    auto *rows = new QVBoxLayout(box);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(6);

    auto *head = new QHBoxLayout;
    head->setContentsMargins(5, 0, 0, 0);
    auto *heading = plainLabel(Language::trans(name), kGroupTitleSize, theme.page.text, QFont::Bold);
    heading->setObjectName(QStringLiteral("ownerModuleGroupName"));
    head->addWidget(heading, 1);
    const QPointer<OwnerModulePage> self(this);
    ExCheckBox::Params cp;
    cp.title = plainLabel(tt(QStringLiteral("全选")), kModuleSize, theme.page.text);
    // value() gives false for an index the list does not hold, where at() would assert.
    cp.value = m_groupFlags.value(group);
    cp.onChanged = [self, group](bool on) {
        if (self)
            self->setGroup(group, on);
    };
    auto *all = new ExCheckBox(std::move(cp));
    all->setObjectName(QStringLiteral("ownerModuleAll"));
    m_groupBoxes << all;
    head->addWidget(all);
    rows->addLayout(head);

    auto *card = new PaintedCard;
    auto *inner = new QVBoxLayout(card);
    inner->setContentsMargins(12, 12, 12, 12);
    auto *flow = new QWidget;
    auto *wrap = new WrapLayout(10, 10, flow);
    // Walks the whole list for each group, which keeps the modules in the order of
    // Firm::moduleList.
    for (const auto &[key, module] : Firm::moduleList) {
        if (groupOf(module) != name)
            continue;
        const qint64 id = idOf(module);
        const bool on = isTicked(id);
        ExIconButton::Params p;
        auto *label = plainLabel(module.name.value_or(QString()), kModuleSize);
        styleLabel(label, moduleStyle(on));
        p.text = label;
        p.icon = kTickGlyph;
        p.iconSize = kTickSize;
        p.iconColor = tickColor(on);
        p.iconPadding = QMargins(2, 0, 0, 0);
        p.infoStyle = ButtonInfoStyle::RTI;
        p.padding = QMargins(2, 2, 2, 2);
        // Captures the id rather than the record, so the module is looked up again at the time of
        // the tap.
        p.onPressed = [self, id] {
            if (self)
                self->tapModule(id);
        };
        auto *button = new ExIconButton(std::move(p));
        button->setObjectName(QStringLiteral("ownerModule"));
        button->setProperty("moduleId", id);
        // Keyed by id so that markButton can restyle one button without a rebuild.
        m_buttons.insert(id, button);
        wrap->addWidget(button);
    }
    inner->addWidget(flow);
    rows->addWidget(card);
    return box;
}

// A second tick of the same id does nothing. Modules without an id share id 0, so of two such
// modules only the first is kept.
void OwnerModulePage::tick(const ModuleData &module)
{
    const qint64 id = idOf(module);
    if (m_tickedIds.contains(id))
        return;
    m_tickedIds.insert(id);
    m_ticked << module;
}

void OwnerModulePage::untick(qint64 moduleId)
{
    // remove() tells whether the id was there, which spares the search through m_ticked when it
    // was not.
    if (!m_tickedIds.remove(moduleId))
        return;
    m_ticked.removeIf([moduleId](const ModuleData &m) { return idOf(m) == moduleId; });
}

void OwnerModulePage::tapModule(qint64 moduleId)
{
    if (isTicked(moduleId)) {
        untick(moduleId);
    } else {
        // Only ticking needs the record, as the caller gets full records back. Unticking works by
        // id alone, so it does not depend on the module being in the firm's list.
        const ModuleData *module = Firm::moduleList.find(moduleId);
        if (!module)
            return;
        tick(*module);
    }
    markButton(moduleId);
}

void OwnerModulePage::setGroup(int group, bool on)
{
    if (group < 0 || group >= m_groups.size())
        return;
    m_groupFlags[group] = on;
    const QString name = m_groups.at(group);
    if (on) {
        // Modules of the group that are ticked already are passed over by tick, so none is listed
        // twice.
        for (const auto &[key, module] : Firm::moduleList)
            if (groupOf(module) == name)
                tick(module);
    } else {
        // The ids are gathered first because untick removes from m_ticked, which must not change
        // while it is being walked. Going through m_ticked also catches chosen modules of this
        // group that the firm's list lacks.
        QList<qint64> gone;
        for (const ModuleData &module : std::as_const(m_ticked))
            if (groupOf(module) == name)
                gone << idOf(module);
        for (const qint64 id : gone)
            untick(id);
    }
    if (ExCheckBox *box = m_groupBoxes.value(group))
        box->setValue(on);
    // Restyles every button, not just this group's; those whose state did not change get the same
    // look again.
    markAll();
}

void OwnerModulePage::chooseRole(int position)
{
    if (position < 0 || position >= m_roles.size())
        return;
    // A role replaces the choice instead of adding to it, so ticks made by hand are dropped as
    // well.
    m_rolePosition = position;
    m_ticked.clear();
    m_tickedIds.clear();
    // Choosing the applied role again takes it back: the first choice of role 2 ticks its modules,
    // the second leaves nothing ticked, and a third ticks them again.
    if (m_appliedRole == position) {
        m_appliedRole.reset();
    } else {
        m_appliedRole = position;
        QSet<qint64> ids;
        const QString list = m_roles.at(position).moduleList.value_or(QString());
        // split on an empty text would still give one empty piece, so a role without modules is
        // kept away from it.
        if (!list.isEmpty())
            for (const QString &piece : list.split(u','))
                ids.insert(strToInt(piece));
        // Only modules the firm has are ticked: a role listing 5,8,9 in a firm with 5 and 9 gives
        // those two.
        for (const auto &[key, module] : Firm::moduleList)
            if (ids.contains(idOf(module)))
                tick(module);
    }
    // Keeps the role's name in the row even when the choice was just taken back.
    if (auto *row = static_cast<ClickSelectItem<QString> *>(m_roleRow))
        row->setSelected(position, m_roles.at(position).name.value_or(QString()));
    markAll();
}

void OwnerModulePage::markButton(qint64 moduleId)
{
    // An id without a button, such as a chosen module outside the firm's list, gives a null
    // pointer and is skipped.
    ExIconButton *button = m_buttons.value(moduleId);
    if (!button)
        return;
    const bool on = isTicked(moduleId);
    if (auto *label = qobject_cast<QLabel *>(button->textWidget()))
        styleLabel(label, moduleStyle(on));
    button->setIconColor(tickColor(on));
}

void OwnerModulePage::markAll()
{
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it)
        markButton(it.key());
}

void OwnerModulePage::onSaveInfo()
{
    // Sends the full records in the order they were ticked, not only their ids. With nothing
    // ticked the list is empty, yet the answer is still a valid value.
    Routes::inst().back(QVariant::fromValue(m_ticked));
}
