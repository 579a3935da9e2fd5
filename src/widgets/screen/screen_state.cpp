#include "widgets/screen/screen_state.h"

#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/route/floating_window.h"
#include "widgets/route/routes.h"
#include "widgets/theme/theme.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QPointer>
#include <QScrollBar>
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

void ScreenState::changeEvent(QEvent *e)
{
    // Every screen open follows, the ones beneath the top of a navigator and in floating windows
    // as much as the one in view; one not shown yet builds in the new language, one taken off
    // its navigator is gone.
    if (e->type() == QEvent::LanguageChange && m_built && isMounted())
        followLanguage();
    QWidget::changeEvent(e);
}

namespace {
// A scrolled area of a screen, told apart from its siblings of the same kind by its name and
// by its place among them in tree order, so that the same area of the new frame is found.
struct ScrollPlace
{
    QString key;
    int nth = 0;
    QPoint at;
};

QString scrollKey(const QAbstractScrollArea *area)
{
    return QString::fromLatin1(area->metaObject()->className()) + u'/' + area->objectName();
}

QList<ScrollPlace> scrollPlaces(const QWidget *screen)
{
    QList<ScrollPlace> out;
    QHash<QString, int> seen;
    for (const QAbstractScrollArea *area : screen->findChildren<QAbstractScrollArea *>()) {
        const QString key = scrollKey(area);
        const int nth = seen[key]++;
        const QPoint at(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value());
        if (!at.isNull())
            out.push_back({key, nth, at});
    }
    return out;
}

void restoreScrollPlaces(QWidget *screen, const QList<ScrollPlace> &places);

// Puts the scroll places back once the screen's new frame is laid out: on the next turn of the
// event loop for a screen in view, after its next show for one hidden beneath another (a hidden
// frame is laid out only when it shows). It goes once done.
class ScrollPlacesKeeper : public QObject
{
public:
    static constexpr const char *kName = "scrollPlacesKeeper";

    ScrollPlacesKeeper(QWidget *screen, QList<ScrollPlace> places)
        : QObject(screen), m_screen(screen), m_places(std::move(places))
    {
        setObjectName(QString::fromLatin1(kName));
        if (screen->isVisible())
            later();
        else
            screen->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_screen && event->type() == QEvent::Show) {
            m_screen->removeEventFilter(this);
            later();
        }
        return false;
    }

private:
    void later()
    {
        QTimer::singleShot(0, this, [this] {
            restoreScrollPlaces(m_screen, m_places);
            // Done: a later switch takes the places afresh.
            setObjectName(QString());
            deleteLater();
        });
    }

    QWidget *m_screen;
    QList<ScrollPlace> m_places;
};

void restoreScrollPlaces(QWidget *screen, const QList<ScrollPlace> &places)
{
    QHash<QString, int> seen;
    for (QAbstractScrollArea *area : screen->findChildren<QAbstractScrollArea *>()) {
        const QString key = scrollKey(area);
        const int nth = seen[key]++;
        for (const ScrollPlace &place : places)
            if (place.key == key && place.nth == nth) {
                area->horizontalScrollBar()->setValue(place.at.x());
                area->verticalScrollBar()->setValue(place.at.y());
            }
    }
}
} // namespace

void ScreenState::followLanguage()
{
    // A switch before an earlier one's places came back leaves those to come back.
    const bool pending =
        findChild<QObject *>(QString::fromLatin1(ScrollPlacesKeeper::kName), Qt::FindDirectChildrenOnly) != nullptr;
    QList<ScrollPlace> places = pending ? QList<ScrollPlace>() : scrollPlaces(this);
    rebuild();
    if (!places.isEmpty())
        new ScrollPlacesKeeper(this, std::move(places));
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
