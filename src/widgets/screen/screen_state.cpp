#include "widgets/screen/screen_state.h"

#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/route/floating_window.h"
#include "widgets/route/routes.h"
#include "widgets/theme/theme.h"

#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

ScreenState::ScreenState(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
}

ScreenState::~ScreenState()
{
    m_disposed = true;
}

bool ScreenState::isMounted() const
{
    if (!m_mounted || m_disposed)
        return false;
    // A screen taken off the navigator waits for deletion; it is no longer in the tree.
    if (auto *stack = qobject_cast<QStackedWidget *>(parentWidget()))
        return stack->indexOf(const_cast<ScreenState *>(this)) >= 0;
    return true;
}

void ScreenState::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (!m_mounted)
        mount();
}

void ScreenState::mount()
{
    m_mounted = true;
    initData();
    const QPointer<ScreenState> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->onShow();
    });
    buildScreen();
}

void ScreenState::rebuild()
{
    if (m_built)
        buildScreen();
}

void ScreenState::buildScreen()
{
    const bool again = m_built;
    m_built = true;
    if (again) {
        delete m_appBar;
        m_appBar = nullptr;
        delete layout();
    }
    QPalette pal = palette();
    pal.setColor(QPalette::Window, backgroundColor.value_or(currentTheme().page.pageBackground));
    setPalette(pal);
    buildFrame(again);
}

void ScreenState::requestBack()
{
    Routes::inst().back();
}

namespace {
constexpr int kCloseGlyph = 0xE620;
constexpr double kCloseGlyphSize = 20;
} // namespace

QWidget *ScreenState::windowCloseButton()
{
    ExIconButton::Params params;
    params.icon = kCloseGlyph;
    params.iconSize = kCloseGlyphSize;
    params.color = currentTheme().page.text;
    params.padding = QMargins(8, 8, 8, 8);
    params.tooltip = tt(QStringLiteral("关闭"));
    params.onPressed = [self = QPointer<ScreenState>(this)] {
        if (self)
            requestWindowClose(self);
    };
    auto *button = new ExIconButton(std::move(params));
    button->setObjectName(QStringLiteral("windowCloseButton"));
    return button;
}

statepage::AppBar *ScreenState::makeAppBar(QWidget *title, bool centerTitle, int titleSpacing)
{
    m_appBar = new statepage::AppBar(this);
    QList<QWidget *> actions = buildHeaderActions();
    // A floating window has no other way out that every user finds: its close control ends the
    // bar, beside its drag strip rather than under it.
    if (isWindowForm(this))
        actions.append(windowCloseButton());
    m_appBar->setContent(title, actions, centerTitle, titleSpacing);
    if (auto *nav = qobject_cast<RouteNavigator *>(parentWidget()))
        m_appBar->setBackVisible(nav->depth() > 1);
    connect(m_appBar, &statepage::AppBar::backRequested, this, &ScreenState::requestBack);
    return m_appBar;
}

QVBoxLayout *ScreenState::makeRootColumn()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    return root;
}
