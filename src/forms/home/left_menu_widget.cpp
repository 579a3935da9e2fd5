/*
 * Draws the menu strip at the left of the main window and pops out a panel of entries for the
 * group under the mouse. menuGroups() fixes the layout; buildPanel() looks its ids up in Firm's
 * lists each time a panel opens, so entries follow the current modules and powers. The path runs
 * from eventFilter() or a button press through showGroup() and buildPanel() to showMenu(), which
 * puts the panel in the one overlay, and closeMenu() takes it away. m_shownPanel names the panel
 * that counts as open. The group buttons are made anew by rebuild() when the strip is widened or
 * narrowed and when the home page is refreshed.
 */
#include "forms/home/left_menu_widget.h"

#include "forms/bill/bill_list_form.h"
#include "model/common_model.h"
#include "model/firm.h"
#include "model/module_model.h"
#include "network/server_area.h"
#include "pages/home/about_page.h"
#include "util/env.h"
#include "util/json_variant.h"
#include "util/seam_timer.h"
#include "util/state_notify.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/list/overlay_sheet.h"
#include "widgets/media/load_image.h"
#include "widgets/route/routes.h"
#include "widgets/theme/theme.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace leftmenu {

// One entry of a pop-out column.
struct MenuItem
{
    // Module and Bills entries are described by their data, the other kinds by fixedEntry(); a new
    // fixed kind needs a case there, or its entry is left out.
    enum class Kind
    {
        Module,   // a module of the list, by id
        Bills,    // the bill list, of one bill type or (no type) of all
        ShareMall,
        FeedBack,
        About,
    };
    Kind kind = Kind::Module;
    qint64 id = 0;
    bool window = false; // the module's form floats instead of opening as a tab
    std::optional<qint64> billType;
};

// The title is UTF-8 source text and is translated when the button is made, so the table itself
// does not depend on the language. The outer list runs from left to right, each inner one from top
// to bottom.
struct MenuGroup
{
    const char *title;
    int glyph;
    QList<QList<MenuItem>> columns;
};

namespace {

// Short builders that keep the table below readable: this one opens a module as a tab.
MenuItem m(qint64 id)
{
    return {MenuItem::Kind::Module, id, false, std::nullopt};
}
// As m(), but the module's form opens in a window of its own.
MenuItem w(qint64 id)
{
    return {MenuItem::Kind::Module, id, true, std::nullopt};
}
// An entry for the bill list; without a type it stands for all bills.
MenuItem t(std::optional<qint64> type)
{
    return {MenuItem::Kind::Bills, 0, false, type};
}
MenuItem fixed(MenuItem::Kind kind)
{
    return {kind, 0, false, std::nullopt};
}

// A column whose modules all open as tabs; a column that mixes in windows or fixed entries is
// written out item by item.
QList<MenuItem> modules(std::initializer_list<qint64> ids)
{
    QList<MenuItem> out;
    for (const qint64 id : ids)
        out << m(id);
    return out;
}

} // namespace

// trcheck: shown
// Which module stands in which group, column and order; everything else comes from the module list.
static const QList<MenuGroup> &menuGroups()
{
    using K = MenuItem::Kind;
    // Built once, on first use. An id may stand in several groups, as 111 does in the first and
    // the fourth, and an id the module list does not hold simply yields no entry.
    static const QList<MenuGroup> groups{
        {"货品", 0xE779, {modules({101, 108, 109, 110}), modules({102, 103, 105, 106, 107}), modules({111})}},
        {"进货", 0xE80A, {modules({202, 204, 211, 203}), modules({201, 206}), modules({205, 207, 208, 209, 210, 212})}},
        {"销售",
         0xE691,
         {modules({303, 304, 318, 305}), modules({301, 302, 312}),
          modules({306, 307, 313, 314, 316, 315, 319, 308, 309, 310, 311, 317})}},
        {"库存",
         0xE7BD,
         {modules({406, 404, 405, 403, 407, 419, 111, 401}), modules({402, 408, 409, 410, 420, 421}),
          modules({411, 413, 414, 415, 416, 417, 418})}},
        {"资金",
         0xE65A,
         {modules({505, 506, 510, 511}), modules({501, 502, 503, 504}), modules({507, 513, 508, 509, 512})}},
        {"统计",
         0xE6DB,
         {modules({205, 207, 208, 209, 212}), modules({306, 307, 313, 308, 309, 310, 311, 313, 314, 315, 319}),
          modules({402, 408, 409, 410, 413, 414, 415, 416, 417, 418, 420, 421}),
          modules({507, 513, 508, 509, 512, 422, 411, 608})}},
        {"商城",
         0xE77F,
         {{m(704), m(702), w(703), w(705)},
          {w(707), w(708), w(709), w(706), fixed(K::ShareMall)},
          {m(710), m(711), m(712), m(713), w(714), w(715), m(716)}}},
        {"单据",
         0xE769,
         {{t(std::nullopt), t(1), t(2), t(3), t(4), t(5), t(6)},
          {t(7), t(10), t(9), t(8), t(11), t(12)},
          {t(13), t(14), t(16), t(15), t(17), t(18)},
          modules({422, 513})}},
        {"系统",
         0xE7AD,
         {{w(601), m(602), w(603), w(609), w(610), w(605), w(606)}, {w(604), fixed(K::FeedBack), fixed(K::About)}}},
    };
    return groups;
}
// trcheck: end

namespace {

constexpr double kEntryTextSize = 14.2;
constexpr double kGroupTextSize = 15;
constexpr double kGroupIconSize = 20;
constexpr double kVersionTextSize = 13;
constexpr int kCollapseIconSize = 23;
constexpr int kLogoWidth = 55;
constexpr double kPanelRadius = 8;
constexpr int kAnimationTickMs = 16;
const QColor kDisabledGrey = QColor::fromRgba(0xFFA5A5A5);

const QString kRefreshHomePage = QStringLiteral("refreshHomePage");
const QString kRefreshOftenModule = QStringLiteral("refreshOftenModule");
const QString kFeedBackPage = QStringLiteral("FeedBackPage");

QString notOpenYet()
{
    return tt(QStringLiteral("功能暂未开放"));
}

bool hasPower(const ModuleData &module)
{
    // A power that is not set counts as refused.
    return module.power.optional().value_or(false);
}

// The first desktop form a module names.
QString firstForm(const ModuleData &module)
{
    // "A, B" gives "A". Splitting an empty string still yields one empty part, so first() is valid
    // and the result is empty, which openModule() takes as not open yet.
    return module.formNames.split(QLatin1Char(',')).first().trimmed();
}

// Asks whether the module joins the home page's often-used modules and adds it when confirmed;
// the home page reloads its modules afterwards whether or not the server took it.
QCoro::Task<void> addToOften(qint64 id, QString name)
{
    // The coroutine takes the name by value because the caller's string may be gone by the time
    // the user answers.
    if (!co_await uiConfirm(ttArgs(QStringLiteral("确认将%s添加到首页常用模块？"), {name})))
        co_return;
    co_await ModuleModel::moveToOften(id, true);
    StateNotify::inst().publish(kRefreshOftenModule);
}

// Milliseconds on the clock the timers run on: the test clock while it is installed.
qint64 clockMs()
{
    // The timer starts at the first call, so the value means nothing by itself; callers use
    // differences between two readings.
    static QElapsedTimer wall = [] {
        QElapsedTimer e;
        e.start();
        return e;
    }();
    return ManualClock::installed() ? ManualClock::now() : wall.elapsed();
}

// The panel of a pop-out: a row of columns on a card with a border, square at the top left where
// it meets its group button.
class MenuPanel : public QWidget
{
public:
    // The handler receives the panel that was left, so that its owner can tell an outgoing panel
    // from the one now shown.
    MenuPanel(std::function<void(MenuPanel *)> onLeave) : m_onLeave(std::move(onLeave))
    {
        setObjectName(QStringLiteral("leftMenuPanel"));
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ThemeData &theme = currentTheme();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half a pixel inwards centres the 1-pixel border on whole pixels: a width of 100 runs
        // from 0.5 to 99.5. On the edge itself half the line would be cut off.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath path;
        // The path runs clockwise from the square corner. Each arc is a quarter of a circle in a
        // box of 16 by 16, twice the radius of 8; the start angle is where the line before it ends
        // (90 is the top, 0 the right, 270 the bottom) and -90 turns clockwise.
        path.moveTo(r.topLeft());
        path.lineTo(r.right() - kPanelRadius, r.top());
        path.arcTo(QRectF(r.right() - 2 * kPanelRadius, r.top(), 2 * kPanelRadius, 2 * kPanelRadius), 90, -90);
        path.lineTo(r.right(), r.bottom() - kPanelRadius);
        path.arcTo(QRectF(r.right() - 2 * kPanelRadius, r.bottom() - 2 * kPanelRadius, 2 * kPanelRadius,
                          2 * kPanelRadius),
                   0, -90);
        path.lineTo(r.left() + kPanelRadius, r.bottom());
        path.arcTo(QRectF(r.left(), r.bottom() - 2 * kPanelRadius, 2 * kPanelRadius, 2 * kPanelRadius), 270, -90);
        path.closeSubpath();
        p.fillPath(path, theme.general.card);
        p.setPen(QPen(theme.general.divider, 1));
        p.drawPath(path);
    }
    void leaveEvent(QEvent *) override { m_onLeave(this); }

private:
    std::function<void(MenuPanel *)> m_onLeave;
};

// The thin line between two columns of a pop-out.
class ColumnDivider : public QWidget
{
public:
    ColumnDivider() { setFixedWidth(1); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), currentTheme().general.divider);
    }
};

} // namespace

// The collapse button's icon: three lines with an arrow beside them that turns from pointing left
// (the strip can be narrowed) to pointing right (it can be widened) as the animation runs.
class CollapseIcon : public QWidget
{
public:
    CollapseIcon()
    {
        setFixedSize(kCollapseIconSize, kCollapseIconSize);
        // step() starts the timer again for each frame, so the animation ends by not being
        // restarted.
        m_tick.setSingleShot(true);
        QObject::connect(&m_tick, &SeamTimer::timeout, this, [this] { step(); });
    }

    double progress() const { return m_value; }

    // Runs to 1 (forward) or back to 0 over the animation's time, from where it stands.
    void runTo(double target)
    {
        // Starting from the current value lets a second press in mid-turn reverse the arrow
        // without a jump.
        m_from = m_value;
        m_target = target;
        m_startMs = clockMs();
        step();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(currentTheme().components.textColor, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const double s = kCollapseIconSize;
        for (const double y : {0.28, 0.5, 0.72})
            p.drawLine(QPointF(s * 0.14, s * y), QPointF(s * 0.56, s * y));
        // The arrow's tip swings from the left to the right of its centre.
        const double cx = s * 0.76;
        // The offset shrinks from 2.3 pixels at value 0 through 0 at one half, where the arrow is
        // a straight line, to -2.3 at value 1. The tip lies at cx - dx and so moves from left to
        // right.
        const double dx = s * 0.1 * (1 - 2 * m_value);
        p.drawLine(QPointF(cx + dx, s * 0.34), QPointF(cx - dx, s * 0.5));
        p.drawLine(QPointF(cx - dx, s * 0.5), QPointF(cx + dx, s * 0.66));
    }

private:
    void step()
    {
        // The time is proportional to the way left: turning back from 0.4 to 0 takes 0.4 of
        // kCollapseMs. With no way to go needMs is 0, the first branch is taken and the division
        // below is not reached.
        const double needMs = LeftMenuWidget::kCollapseMs * std::abs(m_target - m_from);
        const double elapsed = double(clockMs() - m_startMs);
        if (elapsed >= needMs) {
            m_value = m_target;
            m_tick.stop();
        } else {
            // With 100 ms needed and 90 elapsed, the value is 0.9 of the way and the next frame
            // comes in min(16, 10) = 10 ms.
            m_value = m_from + (m_target - m_from) * elapsed / needMs;
            // The last frame falls on the end itself, so the icon stops exactly at its end value.
            m_tick.start(int(std::min<double>(kAnimationTickMs, std::ceil(needMs - elapsed))));
        }
        update();
    }

    SeamTimer m_tick;
    double m_value = 0;
    double m_from = 0;
    double m_target = 0;
    qint64 m_startMs = 0;
};

} // namespace leftmenu

using namespace leftmenu;

// Builds the parts that stay, the collapse button and the foot, and leaves the groups between them
// to rebuild().
LeftMenuWidget::LeftMenuWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("leftMenu"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 6, 0, 6);
    m_layout->setSpacing(0);

    m_collapseIcon = new CollapseIcon;
    ExIconButton::Params collapse;
    collapse.text = m_collapseIcon;
    collapse.padding = QMargins(8, 6, 8, 6);
    collapse.onPressed = [this] { toggleExpanded(); };
    m_collapse = new ExIconButton(std::move(collapse), this);
    m_collapse->setObjectName(QStringLiteral("collapseButton"));
    // The filter lets eventFilter() see the mouse enter this button, which closes an open panel.
    m_collapse->installEventFilter(this);
    m_layout->addWidget(m_collapse, 0, Qt::AlignLeft);

    m_groups = new QWidget(this);
    m_layout->addWidget(m_groups);

    m_foot = new QWidget(this);
    m_foot->setObjectName(QStringLiteral("leftMenuFoot"));
    m_foot->installEventFilter(this);
    auto *foot = new QVBoxLayout(m_foot);
    foot->setContentsMargins(8, 8, 8, 4);
    foot->setSpacing(4);
    foot->addStretch(1);
    ExIconButton::Params logo;
    logo.text = new LoadAssetImage(QStringLiteral("logo"), kLogoWidth, kLogoWidth);
    logo.padding = QMargins();
    logo.onPressed = [] { (void)Routes::inst().to<AboutPage>(); };
    auto *logoButton = new ExIconButton(std::move(logo), m_foot);
    logoButton->setObjectName(QStringLiteral("logoButton"));
    foot->addWidget(logoButton, 0, Qt::AlignHCenter);
    auto *version = buttonLabel(QStringLiteral("v ") + ENV::packageInfo.version,
                                TextStyle{kVersionTextSize, QFont::Normal, currentTheme().components.textColor});
    version->setObjectName(QStringLiteral("versionText"));
    foot->addWidget(version, 0, Qt::AlignHCenter);
    // The foot takes all spare height, which keeps the groups at the top and the logo and version
    // at the bottom.
    m_layout->addWidget(m_foot, 1);

    rebuild();
    StateNotify::inst().listen(kRefreshHomePage, this, [this](const QVariant &) { rebuild(); });
}

LeftMenuWidget::~LeftMenuWidget()
{
    // The listener calls into this object, so it must be withdrawn before the object goes. The
    // overlay is closed too, since its panel's handlers hold this pointer.
    StateNotify::inst().cancel(kRefreshHomePage, this);
    if (m_overlay)
        m_overlay->close();
}

double LeftMenuWidget::collapseProgress() const
{
    return m_collapseIcon->progress();
}

QWidget *LeftMenuWidget::shownPanel() const
{
    // Both must hold: the overlay still has a panel, and closeMenu() has not cleared the pointer.
    return m_overlay && m_overlay->panel() ? m_shownPanel.data() : nullptr;
}

void LeftMenuWidget::rebuild()
{
    // The old buttons may be in the middle of their own event: they go once it has ended.
    m_groups->hide();
    m_groups->deleteLater();
    // The old buttons live on until the event loop deletes them, but eventFilter() no longer finds
    // them in this list, so they can open nothing by hover.
    m_groupButtons.clear();
    m_groups = new QWidget(this);
    auto *column = new QVBoxLayout(m_groups);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    const auto &groups = menuGroups();
    for (int i = 0; i < groups.size(); ++i) {
        auto *button = menuButton(groups[i].glyph, i, tt(QString::fromUtf8(groups[i].title)));
        column->addWidget(button);
        m_groupButtons << button;
    }
    // Index 1 is the place between the collapse button and the foot; the old groups are hidden and
    // take up no room there.
    m_layout->insertWidget(1, m_groups);
    m_layout->setAlignment(m_collapse, m_expanded ? Qt::AlignLeft : Qt::AlignHCenter);
    updateGeometry();
    update();
}

void LeftMenuWidget::toggleExpanded()
{
    // The icon stands at its start while expanded and at its end while collapsed.
    m_collapseIcon->runTo(m_expanded ? 1.0 : 0.0);
    // Must be switched before rebuild(), which reads it for the button texts and for the alignment
    // of the collapse button.
    m_expanded = !m_expanded;
    rebuild();
}

ExIconButton *LeftMenuWidget::menuButton(int glyph, int group, const QString &title)
{
    ExIconButton::Params p;
    p.icon = glyph;
    p.iconSize = kGroupIconSize;
    // In the narrow strip a button has its glyph alone, so the title shows in the wide strip only.
    if (m_expanded) {
        p.text = buttonLabel(QStringLiteral(" ") + title,
                             TextStyle{kGroupTextSize, QFont::Normal, currentTheme().components.textColor});
        p.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    }
    p.infoStyle = ButtonInfoStyle::RIT;
    p.padding = QMargins(10, 8, 14, 8);
    p.borderRadius = CornerRadii{0, 0, 0, 0};
    // The index is the group's place in menuGroups() and in m_groupButtons alike, as rebuild()
    // fills the buttons in table order.
    p.onPressed = [this, group] { showGroup(group, kClickGap); };
    auto *button = new ExIconButton(std::move(p), m_groups);
    button->setObjectName(QStringLiteral("menuGroup"));
    button->setProperty("group", group);
    button->installEventFilter(this);
    return button;
}

void LeftMenuWidget::showGroup(int group, int gap)
{
    if (group < 0 || group >= m_groupButtons.size())
        return;
    ExIconButton *button = m_groupButtons[group];
    // The panel's top left corner is set level with the button's top, gap pixels beyond its right
    // edge: a button 50 wide with a gap of 4 gives the local point (54, 0).
    showMenu(buildPanel(menuGroups()[group]), button->mapToGlobal(QPoint(button->width() + gap, 0)));
}

QWidget *LeftMenuWidget::buildPanel(const MenuGroup &group)
{
    // The panel has no parent yet; showMenu() hands it to the overlay.
    auto *panel = new MenuPanel([this](MenuPanel *left) {
        // Hiding the panel may report a leave too; only a leave of the panel that is shown closes it.
        if (m_shownPanel.data() == left && left->isVisible())
            closeMenu();
    });
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(6, 8, 6, 8);
    row->setSpacing(6);
    bool first = true;
    for (const QList<MenuItem> &items : group.columns) {
        // The entries are gathered before the column is made, so an empty column creates neither a
        // widget nor a divider.
        QList<QWidget *> entries;
        for (const MenuItem &item : items) {
            QWidget *entry = nullptr;
            switch (item.kind) {
            case MenuItem::Kind::Module:
                // For these two the title is the firm's own name for the property, not the one in
                // the module list, and a closed switch leaves the entry out altogether.
                if (item.id == 105 || item.id == 106) {
                    // The colour and size modules stand only while the system uses them, under its names.
                    const FirmDataConfig &cfg = Firm::cfg();
                    const bool open = item.id == 105 ? cfg.colorTypeOpen : cfg.sizeTypeOpen;
                    const auto &name = item.id == 105 ? cfg.colorTypeName : cfg.sizeTypeName;
                    if (open)
                        entry = menuText(item.id, name.optional().value_or(QString()));
                } else {
                    // Without a name of its own the entry takes the module's name from the list.
                    entry = menuText(item.id, std::nullopt, item.window);
                }
                break;
            case MenuItem::Kind::Bills:
                entry = billText(item.billType);
                break;
            default:
                entry = fixedEntry(item);
                break;
            }
            if (entry)
                entries.push_back(entry);
        }
        // A column none of whose modules the firm has is left out with its divider.
        if (entries.isEmpty())
            continue;
        // The divider goes before every shown column but the first. If the middle one of three
        // columns is empty, the other two are still parted by a single line.
        if (!first)
            row->addWidget(new ColumnDivider);
        first = false;
        auto *column = new QWidget;
        column->setObjectName(QStringLiteral("menuColumn"));
        auto *list = new QVBoxLayout(column);
        list->setContentsMargins(0, 0, 0, 0);
        list->setSpacing(0);
        for (QWidget *entry : entries)
            list->addWidget(entry);
        // The columns differ in length; the stretch keeps the entries of a shorter one together at
        // the top.
        list->addStretch(1);
        row->addWidget(column);
    }
    return panel;
}

namespace {

// An entry without power is still shown, but greyed and disabled, while a module missing from the
// list gets no entry at all.
ExIconButton *entryButton(const QString &title, bool enabled, std::function<void()> onPressed,
                          std::function<void()> onLongPress = {})
{
    ExIconButton::Params p;
    p.text = buttonLabel(title, TextStyle{kEntryTextSize, QFont::Normal,
                                          enabled ? currentTheme().components.textColor : kDisabledGrey});
    p.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    p.padding = QMargins(8, 5, 8, 5);
    p.enabled = enabled;
    p.onPressed = std::move(onPressed);
    p.onLongPress = std::move(onLongPress);
    return new ExIconButton(std::move(p));
}

} // namespace

QWidget *LeftMenuWidget::menuText(qint64 id, std::optional<QString> modName, bool modol)
{
    // This pointer is used just while the entry is built. The handlers keep the id and look the
    // module up again, because the list may have changed before the press.
    const ModuleData *module = Firm::moduleList.find(id);
    if (!module)
        return nullptr;
    const QString title = modName.value_or(module->name.value_or(QString()));
    auto *entry = entryButton(
        title, hasPower(*module), [this, id, modol] { openModule(id, modol); },
        [id] {
            // A long press offers the module for the often-used ones, unless it has a sort id
            // already or the user lacks the power for it.
            const ModuleData *now = Firm::moduleList.find(id);
            if (now && !now->sortId && hasPower(*now))
                addToOften(id, now->name.value_or(QString()));
        });
    entry->setObjectName(QStringLiteral("module_%1").arg(id));
    return entry;
}

QWidget *LeftMenuWidget::billText(std::optional<qint64> typeId)
{
    QString title;
    // A type without a configuration leaves the title empty; the entry is made all the same and
    // still filters by that type.
    if (!typeId)
        title = tt(QStringLiteral("全部"));
    else if (const auto config = Firm::billConfigList.constFind(*typeId); config != Firm::billConfigList.cend())
        title = config->typeName.value_or(QString());
    auto *entry = entryButton(title, true, [this, typeId] {
        BillListForm::Args args;
        if (typeId)
            args.typeIdList = {*typeId};
        closeMenu();
        // The factory holds its own copy of args, so it does not depend on this handler's locals.
        FormRoutes::inst().newTab([args] { return new BillListForm(args); }, QStringLiteral("BillListForm"));
    });
    entry->setObjectName(typeId ? QStringLiteral("bill_%1").arg(*typeId) : QStringLiteral("bill_all"));
    return entry;
}

QWidget *LeftMenuWidget::fixedEntry(const MenuItem &item)
{
    switch (item.kind) {
    case MenuItem::Kind::ShareMall: {
        // Module 701 decides over the entry: not in the list means no entry, in the list without
        // power means a greyed one.
        const ModuleData *mall = Firm::moduleList.find(701);
        if (!mall)
            return nullptr;
        auto *entry = entryButton(tt(QStringLiteral("分享商城")), hasPower(*mall), [] {
            // Put together at the press, so it carries the firm and server of that moment: firm 12
            // gives firmId=12, an unset firm id gives firmId=0.
            const QString path = QStringLiteral("pages/home/index?firmId=") +
                                 QString::number(Firm::data.firmId.value_or(0)) + QStringLiteral("&server=") +
                                 ServerArea::currArea().server;
            CommonModel::shareDesktopMiniProgram(path, tt(QStringLiteral("请打开手机微信扫一扫预览商城")));
        });
        entry->setObjectName(QStringLiteral("shareMall"));
        return entry;
    }
    case MenuItem::Kind::FeedBack: {
        auto *entry = entryButton(tt(QStringLiteral("意见反馈")), true, [this] {
            closeMenu();
            openWindowRoute(kFeedBackPage, QVariant());
        });
        entry->setObjectName(QStringLiteral("feedBack"));
        return entry;
    }
    case MenuItem::Kind::About: {
        auto *entry = entryButton(tt(QStringLiteral("关于我们")), true, [this] {
            closeMenu();
            (void)Routes::inst().to<AboutPage>();
        });
        entry->setObjectName(QStringLiteral("aboutUs"));
        return entry;
    }
    // buildPanel() handles modules and bills itself, and it skips an entry that is null.
    default:
        return nullptr;
    }
}

void LeftMenuWidget::openModule(qint64 id, bool modol)
{
    // Checked again at the press: the module or its power may have gone since the panel was built.
    const ModuleData *module = Firm::moduleList.find(id);
    if (!module || !hasPower(*module))
        return;
    const QString name = firstForm(*module);
    // A module without a form just shows the message; the menu stays open, as closeMenu() comes
    // further down.
    if (name.isEmpty()) {
        uiToast(notOpenYet());
        return;
    }
    // Turned into a value of its own before the menu closes; a module without arguments passes an
    // invalid QVariant.
    const QVariant arguments = module->formArguments ? jsonVariant(*module->formArguments) : QVariant();
    closeMenu();
    // A window goes through the route table in openWindowRoute(), a tab through FormRoutes.
    if (modol)
        openWindowRoute(name, arguments);
    else
        (void)FormRoutes::inst().toNamed(name, arguments);
}

void LeftMenuWidget::openWindowRoute(const QString &name, const QVariant &arguments)
{
    // Route names are stored with a leading slash, so FeedBackPage is looked up as /FeedBackPage.
    // An unknown name yields an empty builder, which is answered with a message.
    const RouteBuilder builder = Routes::routesList.value(QLatin1Char('/') + name);
    if (!builder) {
        uiToast(notOpenYet());
        return;
    }
    Routes &routes = Routes::inst();
    QWidget *context = routes.navigatorKey();
    // Without a visible main window there is nothing to open the route over, and the call ends
    // silently.
    if (!context || !context->window()->isVisible())
        return;
    // The builder may return no widget, and then no route is opened. The arguments go both to the
    // builder and to the route.
    if (QWidget *screen = builder(context, arguments))
        (void)routes.to(screen, {.arguments = arguments});
}

void LeftMenuWidget::showMenu(QWidget *panel, QPoint globalPoint)
{
    // Made at the first use and then kept, so that all groups share one overlay.
    if (!m_overlay)
        m_overlay = std::make_unique<OverlayEntrySheet>();
    OverlayEntrySheet::Options options;
    options.height = kPanelHeight;
    options.borderRadius = kPanelRadius;
    // Under the test clock the panel is there at once, so that no test waits for it to grow.
    options.durationMs = ManualClock::installed() ? 0 : kPanelGrowMs;
    // Set before show(), so that a leave reported by the panel being replaced no longer matches
    // and cannot close the new one.
    m_shownPanel = panel;
    m_overlay->show(panel, this, globalPoint, options);
}

void LeftMenuWidget::closeMenu()
{
    // Cleared before the overlay closes: hiding the panel may report a leave, which would
    // otherwise call closeMenu() again from within.
    m_shownPanel = nullptr;
    if (m_overlay)
        m_overlay->close();
}

bool LeftMenuWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Enter) {
        if (watched == m_collapse || watched == m_foot) {
            // These two border the groups above and below, so moving onto them means the mouse has
            // left the groups.
            closeMenu();
        } else if (auto *button = qobject_cast<ExIconButton *>(watched); button && m_groupButtons.contains(button)) {
            // The panel of the group left behind goes first, then the new one opens at the hover
            // gap; a press uses the click gap instead.
            closeMenu();
            showGroup(int(m_groupButtons.indexOf(button)), kHoverGap);
        }
    }
    // The event is watched, not consumed, so the buttons still get their own hover handling.
    return QWidget::eventFilter(watched, event);
}

void LeftMenuWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), currentTheme().general.card);
}
