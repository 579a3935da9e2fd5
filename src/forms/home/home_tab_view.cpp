/*
 * Shows the tabs held by the FormTabController and hands the user's choices back to it. A click, a
 * right press or a close button changes the controller, whose changed signal runs sync(), and
 * sync() brings strip, content stack and close-all button into line. m_keys mirrors the strip, so
 * m_keys[i] is the key of bar tab i, and both must be changed together. m_syncing marks changes
 * made by the code, which keeps the bar's currentChanged from being sent back to the controller as
 * a user's choice.
 */
#include "forms/home/home_tab_view.h"

#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/route/form_tab_controller.h"
#include "widgets/route/routes.h"
#include "widgets/theme/theme.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
constexpr int kCloseGlyph = 0xE6F3;
constexpr int kCloseAllGlyph = 0xE0B8;
constexpr char kKeyProperty[] = "tabKey";

QString closeAllTip()
{
    return tt(QStringLiteral("关闭所有打开的页面"));
}
} // namespace

HomeTabBar::HomeTabBar(QWidget *parent) : QTabBar(parent)
{
    setObjectName(QStringLiteral("homeTabBar"));
    setExpanding(false);
    setDrawBase(false);
    setUsesScrollButtons(true);
    setElideMode(Qt::ElideNone);
    setFocusPolicy(Qt::NoFocus);
}

void HomeTabBar::mousePressEvent(QMouseEvent *event)
{
    // A right press is not passed to QTabBar, so it cannot select a tab or start a drag. tabAt
    // gives -1 beside the tabs, and then nothing is emitted.
    if (event->button() == Qt::RightButton) {
        const int index = tabAt(event->position().toPoint());
        if (index >= 0)
            Q_EMIT rightPressed(index);
        event->accept();
        return;
    }
    QTabBar::mousePressEvent(event);
}

HomeTabView::HomeTabView(QWidget *parent) : QWidget(parent), m_controller(&FormRoutes::formTabController())
{
    setObjectName(QStringLiteral("homeTabView"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("homeTabStrip"));
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    m_bar = new HomeTabBar(strip);
    row->addWidget(m_bar, 1);
    const ThemeData &theme = currentTheme();
    m_closeAll = new ExIconButton({.icon = kCloseAllGlyph,
                                   .onPressed = [this] { closeAll(); },
                                   .iconSize = 18,
                                   .color = theme.general.hint,
                                   .tooltip = closeAllTip()},
                                  strip);
    m_closeAll->setObjectName(QStringLiteral("closeAllTabs"));
    row->addWidget(m_closeAll);
    column->addWidget(strip);

    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("homeTabContent"));
    column->addWidget(m_stack, 1);

    // The font must be set before the first sync(), because shownTitle() measures the titles with
    // the bar's font.
    applyTheme();
    connect(m_bar, &QTabBar::currentChanged, this, [this](int index) {
        // QTabBar also emits currentChanged while tabs are added or removed, and with -1 once it
        // is empty. Neither may reach the controller as a selection.
        if (m_syncing || !m_controller || index < 0 || index >= m_controller->count())
            return;
        m_controller->select(index);
    });
    // The bar reports a right press on any tab; whether that tab may close is decided here.
    connect(m_bar, &HomeTabBar::rightPressed, this, [this](int index) {
        if (m_controller && index < m_controller->count() && m_controller->tabs()[index].closable)
            closeTab(index);
    });
    if (m_controller)
        connect(m_controller, &FormTabController::changed, this, &HomeTabView::sync);
    // Takes over the tabs the controller held before this view was connected.
    sync();
}

HomeTabView::~HomeTabView() = default;

void HomeTabView::applyTheme()
{
    const ThemeData &theme = currentTheme();
    // HexArgb keeps the alpha channel, which the default colour name would drop.
    const auto rgba = [](const QColor &c) { return c.name(QColor::HexArgb); };
    m_bar->setFont(sysFont(13));
    m_bar->setStyleSheet(QStringLiteral("QTabBar::tab { background: transparent; color: %1; padding: 6px 10px;"
                                        " margin-right: 2px; border-top-left-radius: 6px;"
                                        " border-top-right-radius: 6px; }"
                                        "QTabBar::tab:selected { background: %2; color: %3; }"
                                        "QTabBar::tab:hover:!selected { background: %4; }")
                             .arg(rgba(theme.components.textColor), rgba(theme.general.card), rgba(theme.primary),
                                  rgba(theme.general.hover)));
}

void HomeTabView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange && m_controller) {
        m_closeAll->setToolTip(closeAllTip());
        // The interface font may change with the language, and the titles' cut with it.
        applyTheme();
        // sync() compares keys alone and would leave the old titles standing, so the strip is
        // built anew once the controller has followed the language. The sync() afterwards restores
        // the selected tab, which the rebuild lost.
        m_controller->followLanguage();
        m_syncing = true;
        rebuildStrip();
        m_syncing = false;
        sync();
    }
    QWidget::changeEvent(event);
}

QString HomeTabView::shownTitle(const QString &title) const
{
    // Cuts by pixel width in the bar's current font, so the same title may be cut differently
    // after a font change. The full title stays in the tab's tooltip.
    return QFontMetrics(m_bar->font()).elidedText(title, Qt::ElideRight, kMaxTitleWidth);
}

ExIconButton *HomeTabView::makeCloseButton(quint64 key)
{
    // The handler holds the key, not the index, since indexes shift: once tab 1 is closed, the tab
    // at 3 stands at 2. A key that is already gone gives -1 and the press does nothing.
    auto *button = new ExIconButton({.icon = kCloseGlyph,
                                     .onPressed =
                                         [this, key] {
                                             const int index = indexOfKey(key);
                                             if (index >= 0)
                                                 closeTab(index);
                                         },
                                     .padding = QMargins(1, 1, 1, 1),
                                     .iconPadding = QMargins(1, 1, 1, 1),
                                     .iconSize = 13,
                                     .color = currentTheme().general.hint,
                                     .tooltip = tt(QStringLiteral("鼠标右键关闭"))});
    button->setObjectName(QStringLiteral("closeTab"));
    button->setProperty(kKeyProperty, key);
    return button;
}

int HomeTabView::indexOfKey(quint64 key) const
{
    return m_controller ? m_controller->indexOfKey(key) : -1;
}

ExIconButton *HomeTabView::closeButtonAt(int index) const
{
    return qobject_cast<ExIconButton *>(m_bar->tabButton(index, QTabBar::RightSide));
}

void HomeTabView::closeTab(int index)
{
    if (!m_controller || index < 0 || index >= m_controller->count())
        return;
    // The bounds are checked again after the removal because the count has changed. Closing tab 3
    // of 0 to 4 selects 2; closing tab 0 selects nothing here.
    m_controller->removeAt(index);
    if (index >= 1 && index - 1 < m_controller->count())
        m_controller->select(index - 1);
}

QCoro::Task<void> HomeTabView::closeAll()
{
    // The view may be destroyed while the dialog is open, so no member may be touched after the
    // co_await until self is checked.
    QPointer<HomeTabView> self(this);
    const bool yes = co_await showConfirmDialog(tt(QStringLiteral("确认关闭所有打开的页面？")));
    if (!self)
        co_return;
    if (yes && m_controller)
        m_controller->removeClosable();
}

void HomeTabView::rebuildStrip()
{
    // Leaves the bar on whatever tab Qt picks; the caller must hold m_syncing during the rebuild
    // and set the selected tab afterwards.
    while (m_bar->count() > 0)
        m_bar->removeTab(m_bar->count() - 1);
    m_keys.clear();
    for (const FormTab &tab : m_controller->tabs()) {
        const int index = m_bar->addTab(shownTitle(tab.title));
        m_bar->setTabToolTip(index, tab.title);
        if (tab.closable)
            m_bar->setTabButton(index, QTabBar::RightSide, makeCloseButton(tab.key));
        m_keys.append(tab.key);
    }
}

void HomeTabView::sync()
{
    if (!m_controller)
        return;
    m_syncing = true;
    const QList<FormTab> &tabs = m_controller->tabs();
    // The controller only appends and removes, so the strip follows by dropping the tabs that
    // went and appending the new ones; a selection change touches nothing else.
    for (int i = int(m_keys.size()) - 1; i >= 0; --i) {
        // Running from the back keeps the lower indexes valid while bar and m_keys shrink
        // together.
        if (m_controller->indexOfKey(m_keys[i]) < 0) {
            m_bar->removeTab(i);
            m_keys.removeAt(i);
        }
    }
    // What is left must be the beginning of the controller's list. Keys {1, 2} against tabs {1, 2,
    // 5} just append 5; against {2, 1} the whole strip is rebuilt.
    bool sameOrder = m_keys.size() <= tabs.size();
    for (int i = 0; sameOrder && i < m_keys.size(); ++i)
        sameOrder = m_keys[i] == tabs[i].key;
    if (!sameOrder) {
        rebuildStrip();
    } else {
        for (qsizetype i = m_keys.size(); i < tabs.size(); ++i) {
            const FormTab &tab = tabs[i];
            const int index = m_bar->addTab(shownTitle(tab.title));
            m_bar->setTabToolTip(index, tab.title);
            if (tab.closable)
                m_bar->setTabButton(index, QTabBar::RightSide, makeCloseButton(tab.key));
            m_keys.append(tab.key);
        }
    }

    bool anyClosable = false;
    for (const FormTab &tab : tabs) {
        anyClosable = anyClosable || tab.closable;
        // The stack takes a form over when its tab is first seen; later runs find it there and do
        // not add it twice.
        if (tab.content && m_stack->indexOf(tab.content) < 0)
            m_stack->addWidget(tab.content);
    }
    m_closeAll->setVisible(anyClosable);
    // Set while m_syncing still holds, so that moving the bar to the controller's selection is not
    // answered with another select().
    if (const auto selected = m_controller->selectedIndex()) {
        m_bar->setCurrentIndex(*selected);
        if (QWidget *content = m_controller->selectedContent())
            m_stack->setCurrentWidget(content);
    }
    m_syncing = false;
}
