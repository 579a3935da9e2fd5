/*
 * Lets the user build an ordered choice of modules and stores it on the server. Taps change the
 * choice through removeChosen and addChosen, and each change queues a rebuild that redraws the
 * strip and the groups from m_chosen. An added module first waits in m_waiting while a copy flies
 * to the strip, and landFirst moves it into m_chosen. Saving sends the ids in strip order, then
 * refreshes Firm::moduleList and closes the page.
 */
#include "pages/home/home_select_module_page.h"

#include "model/firm.h"
#include "model/module_model.h"
#include "util/language.h"
#include "util/seam_timer.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_module_button.h"
#include "widgets/layout/wrap_layout.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace {

constexpr QRgb kGrey = 0xFFA5A5A5;
// The 80 high button box plus the row's margins of 15 above and below: 80 + 15 + 15 = 110. Change
// these together, or the buttons are cut off or sit loosely.
constexpr int kStripHeight = 110;
const QSize kButtonBox(90, 80);


// Both flags must be present and true; an absent one counts as no.
bool mayChoose(const ModuleData &m)
{
    return m.power.optional().value_or(false) && m.namedRoutes.optional().value_or(false);
}

// A module in its 90 x 80 box; onTap is handed the box, where a flight starts.
QWidget *moduleButton(const ModuleData &module, bool enabled, std::function<void(QWidget *box)> onTap)
{
    auto *box = new QWidget;
    box->setFixedSize(kButtonBox);
    auto *lay = new QVBoxLayout(box);
    lay->setContentsMargins(0, 0, 0, 0);
    const QPointer<QWidget> self(box);
    auto *button = new ExModuleButton({.module = module,
                                       .onTap =
                                           [self, onTap = std::move(onTap)] {
                                               if (self && onTap)
                                                   onTap(self);
                                           },
                                       .enabled = enabled});
    button->setObjectName(QStringLiteral("module%1").arg(module.id.value_or(0)));
    lay->addWidget(button, 0, Qt::AlignCenter);
    return box;
}

} // namespace

// The argument is ignored and no error is returned: whatever is passed, the page starts from the
// stored choice.
Result<HomeSelectModulePage::Args> HomeSelectModulePage::Args::fromVariant(const QVariant &)
{
    return Args{.modules = ModuleModel::oftenModules()};
}

QList<HomeSelectModulePage::ModuleGroup> HomeSelectModulePage::groupedModuleList(const QList<ModuleData> &modules)
{
    QList<ModuleGroup> groups;
    for (const ModuleData &m : modules) {
        const QString kind = m.typeName.value_or(QString());
        auto group = std::find_if(groups.begin(), groups.end(), [&kind](const ModuleGroup &g) { return g.typeName == kind; });
        if (group == groups.end())
            group = groups.insert(groups.end(), ModuleGroup{kind, {}});
        // Tested after the group is made, so a module without an icon still fixes the place of its
        // kind. Kinds A, B, A give two groups, A with up to two modules and then B.
        if (!m.icon.isEmpty())
            group->list.append(m);
    }
    return groups;
}

// The given modules are taken as they are, without the mayChoose test. One that fails it still
// shows in the strip, but once removed it has no button below to bring it back. The selectable
// list and its groups are copies made here, so a later reload of Firm::moduleList does not change
// them.
HomeSelectModulePage::HomeSelectModulePage(const Args &args) : m_chosen(args.modules)
{
    setObjectName(QStringLiteral("HomeSelectModulePage"));
    for (const auto &[id, module] : Firm::moduleList)
        if (mayChoose(module))
            m_selectable.append(module);
    m_groups = groupedModuleList(m_selectable);
    m_flight = new QVariantAnimation(this);
    m_flight->setDuration(kFlightMs);
    connect(m_flight, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        if (m_flyer)
            m_flyer->setGeometry(value.toRect());
    });
    connect(m_flight, &QVariantAnimation::finished, this, &HomeSelectModulePage::landFirst);
}

HomeSelectModulePage::~HomeSelectModulePage()
{
    // Stopped without its listeners: nothing lands on a page going away.
    m_flight->disconnect(this);
    m_flight->stop();
}

// The order is that of the strip, and it is the order save sends. A module without an id counts as
// 0.
QList<qint64> HomeSelectModulePage::chosenIds() const
{
    QList<qint64> ids;
    for (const ModuleData &m : m_chosen)
        ids.append(m.id.value_or(0));
    return ids;
}

void HomeSelectModulePage::removeChosen(qint64 id)
{
    // 0 means that no removal is running. A second tap within the delay is ignored, since
    // m_removing can hide just one module at a time.
    if (m_removing != 0)
        return;
    // Hidden at once; it leaves the choice (and turns tappable in its group) a moment later.
    m_removing = id;
    redrawLater();
    const QPointer<HomeSelectModulePage> self(this);
    SeamTimer::singleShot(kRemoveDelayMs, this, [self, id] {
        if (!self)
            return;
        self->m_chosen.removeIf([id](const ModuleData &m) { return m.id.value_or(0) == id; });
        self->m_removing = 0;
        self->redrawLater();
    });
}

void HomeSelectModulePage::addChosen(qint64 id, QWidget *from)
{
    if (chosenIds().contains(id) || m_waiting.contains(id))
        return;
    // The modules still in flight count too: quick taps never take the choice past the limit.
    if (m_chosen.size() + m_waiting.size() >= kMaxChosen) {
        uiTips(tt(QStringLiteral("这么多功能都要常用？最多选择15个常用哦？点击顶部图标取消后再添加嘛。")));
        return;
    }
    // Looked up before the running flight is touched, so an unknown id leaves that flight alone.
    const auto found = std::find_if(m_selectable.cbegin(), m_selectable.cend(),
                                    [id](const ModuleData &m) { return m.id.value_or(0) == id; });
    if (found == m_selectable.cend())
        return;
    // A flight still running ends here: its module joins before this one.
    if (m_flight->state() == QAbstractAnimation::Running)
        m_flight->stop();
    // Stopping an animation before its end does not emit finished, so the landing is called by
    // hand. When no flight was running, m_waiting is empty and this does nothing. At most one
    // module is therefore waiting after any tap.
    landFirst();

    const QSize box = kButtonBox;
    // The flight starts 15 to the right of the tapped box and one box height above it: a box at
    // (100, 400) in the page gives (115, 320). The redraw asked for by landFirst is queued, so the
    // tapped box still exists here.
    const QPoint start = from ? from->mapTo(this, QPoint(15, -from->height())) : QPoint(10, 30);
    // The target is the next free place in the strip, capped at the fifth: with 2 chosen x is 2 *
    // 90 + 10 = 190, with 4 or more it stays at 370. The earlier module must have landed by now,
    // or the count would be one short.
    const QRect to(QPoint(int(std::min<qsizetype>(m_chosen.size(), 4)) * box.width() + 10, 30), box);
    // Parented to the page, because start and target are both in page coordinates.
    auto *flyer = new ExModuleButton(
        {.module = *found, .style = TextStyle{14.2, QFont::Normal, currentTheme().components.textColor}}, this);
    flyer->setObjectName(QStringLiteral("moduleFlyer"));
    // Taps go through the flying copy to the buttons beneath it.
    flyer->setAttribute(Qt::WA_TransparentForMouseEvents);
    flyer->setGeometry(QRect(start, box));
    flyer->show();
    flyer->raise();
    m_flyer = flyer;
    m_waiting.append(id);
    m_flight->setStartValue(QRect(start, box));
    m_flight->setEndValue(to);
    m_flight->start();
    const QPointer<HomeSelectModulePage> self(this);
    // Longer than the flight (300 against 200 ms), so the module has normally landed and the strip
    // been redrawn with it before the scroll to the end.
    SeamTimer::singleShot(kScrollDelayMs, this, [self] {
        if (self)
            self->scrollStripToEnd();
    });
}

// Reached from the finished signal and from addChosen, which cuts a flight short. The copy is
// removed even when no module is waiting.
void HomeSelectModulePage::landFirst()
{
    if (m_flyer) {
        m_flyer->hide();
        m_flyer->deleteLater();
        m_flyer = nullptr;
    }
    if (m_waiting.isEmpty())
        return;
    const qint64 id = m_waiting.takeFirst();
    if (chosenIds().contains(id))
        return;
    const auto found = std::find_if(m_selectable.cbegin(), m_selectable.cend(),
                                    [id](const ModuleData &m) { return m.id.value_or(0) == id; });
    if (found == m_selectable.cend())
        return;
    m_chosen.append(*found);
    redrawLater();
}

void HomeSelectModulePage::scrollStripToEnd()
{
    if (!m_strip)
        return;
    QScrollBar *bar = m_strip->scrollArea()->horizontalScrollBar();
    bar->setValue(bar->maximum());
}

void HomeSelectModulePage::redrawLater()
{
    // The tap that changed the choice is still being handled by a button of the frame.
    QMetaObject::invokeMethod(this, &HomeSelectModulePage::rebuild, Qt::QueuedConnection);
}

QWidget *HomeSelectModulePage::title()
{
    auto *w = new QWidget;
    auto *lay = new QVBoxLayout(w);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    auto *head =
        plainLabel(tt(QStringLiteral("常用模块设置")), currentTheme().components.appBarTitle.size, {}, QFont::Bold);
    auto *hint = plainLabel(tt(QStringLiteral("请在下部点选，右上角 √ 保存")), 11, QColor::fromRgba(kGrey));
    for (QLabel *l : {head, hint}) {
        l->setAlignment(Qt::AlignCenter);
        lay->addWidget(l);
    }
    return w;
}

QWidget *HomeSelectModulePage::chosenStrip()
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("chosenRow"));
    auto *lay = new QHBoxLayout(row);
    lay->setContentsMargins(10, 15, 10, 15);
    lay->setSpacing(0);
    for (const ModuleData &m : m_chosen) {
        const qint64 id = m.id.value_or(0);
        // Still in m_chosen until the delay ends, so it is skipped here just to hide it.
        if (id == m_removing)
            continue;
        lay->addWidget(moduleButton(m, true, [this, id](QWidget *) { removeChosen(id); }));
    }
    lay->addStretch(1);
    auto *strip = new MousePanScrollView(row, {.scrollDirection = Qt::Horizontal});
    // A redraw keeps the strip where the user left it.
    if (m_strip)
        m_stripOffset = m_strip->scrollArea()->horizontalScrollBar()->value();
    m_strip = strip;
    const int offset = m_stripOffset;
    // Queued because the new strip has not been laid out yet: its scroll range is still empty and
    // would clamp the offset to 0. With the strip as context, the call is dropped if the strip is
    // deleted first.
    QMetaObject::invokeMethod(
        strip, [strip, offset] { strip->scrollArea()->horizontalScrollBar()->setValue(offset); },
        Qt::QueuedConnection);
    strip->scrollArea()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setFixedHeight(kStripHeight);
    strip->setAutoFillBackground(true);
    QPalette pal = strip->palette();
    pal.setColor(QPalette::Window, currentTheme().general.card);
    strip->setPalette(pal);
    return strip;
}

QWidget *HomeSelectModulePage::groups()
{
    const QList<qint64> chosen = chosenIds();
    auto *w = new QWidget;
    auto *lay = new QVBoxLayout(w);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    for (const ModuleGroup &group : std::as_const(m_groups)) {
        auto *title = plainLabel(Language::trans(group.typeName), 13.6, currentTheme().components.textColor, QFont::Bold);
        title->setContentsMargins(15, 10, 15, 6);
        lay->addWidget(title);
        auto *block = new QWidget;
        block->setAutoFillBackground(true);
        QPalette pal = block->palette();
        pal.setColor(QPalette::Window, currentTheme().general.card);
        block->setPalette(pal);
        auto *wrap = new WrapLayout(0, 0, block);
        wrap->setContentsMargins(5, 5, 5, 5);
        for (const ModuleData &m : group.list) {
            const qint64 id = m.id.value_or(0);
            // A module in flight is not in the choice yet, so its button stays enabled until it
            // lands; addChosen turns down a second tap through m_waiting. One being removed stays
            // disabled until its delay ends.
            const bool free = !chosen.contains(id);
            wrap->addWidget(moduleButton(m, free, [this, id](QWidget *box) { addChosen(id, box); }));
        }
        lay->addWidget(block);
    }
    return w;
}

QWidget *HomeSelectModulePage::buildBody()
{
    auto *w = new QWidget;
    auto *lay = new QVBoxLayout(w);
    lay->setContentsMargins(0, 0, 0, 15);
    lay->setSpacing(0);
    lay->addWidget(chosenStrip());
    lay->addWidget(groups());
    lay->addStretch(1);
    return w;
}

void HomeSelectModulePage::onSaveInfo()
{
    // The returned task is dropped; the coroutine has already started and runs on without it.
    save();
}

QCoro::Task<void> HomeSelectModulePage::save()
{
    // One save at a time: a second success would close the screen beneath this one too.
    if (m_saving)
        co_return;
    m_saving = true;
    // The page may be closed during either wait, so members are touched only after self is
    // checked.
    QPointer<HomeSelectModulePage> self(this);
    // The ids are gathered before the wait, so taps made while the request runs are not part of
    // this save.
    const bool saved = co_await ModuleModel::saveOftenModule(chosenIds());
    if (!saved) {
        if (self)
            m_saving = false;
        co_return; // the request layer has told the user; the page stays as it was
    }
    // The new sort ids come with the list; a failed read keeps the list there was.
    if (std::optional<ModuleMap> modules = co_await ModuleModel::tryModuleList())
        Firm::moduleList = std::move(*modules);
    if (!self)
        co_return;
    m_saving = false;
    // back closes the top screen, so it is called only while that is this page; otherwise another
    // screen opened meanwhile would be closed.
    if (Routes::inst().navigatorKey()->top() == this)
        Routes::inst().back(true);
}
