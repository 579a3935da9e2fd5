/*
 * Puts a spinner over the whole window and keeps one shared flag and one route pointer for it.
 * Showing sets both once the route has opened; dismissing, or the route's own closed signal,
 * clears them so that the next spinner can open.
 */
#include "widgets/dialog/progress_dialog.h"

#include "util/translate.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/paint/spinner.h"
#include "widgets/theme/theme.h"

#include <QGridLayout>

namespace {
constexpr int kSpinnerSize = 36;
constexpr qreal kSpinnerStroke = 2.5;
constexpr int kFadeInMs = 300;
} // namespace

void SimpleProgressDialog::showProgress(QWidget *)
{
    if (s_shown)
        return;
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("progressDialog"));
    page->setAttribute(Qt::WA_TranslucentBackground);
    page->setAccessibleName(tt(QStringLiteral("加载中...")));
    auto *grid = new QGridLayout(page);
    grid->addWidget(new Spinner(kSpinnerSize, kSpinnerStroke, currentTheme().dialog.spinner), 0, 0, Qt::AlignCenter);
    // The whole window is the spinner's: the operation's end is the only way out.
    DialogRoute::Options options{false, Qt::transparent};
    options.fadeInMs = kFadeInMs;
    DialogRoute *route = DialogRoute::open(page, page, options);
    if (!route)
        return;
    s_shown = true;
    s_route = route;
    QObject::connect(route, &DialogRoute::closed, route, [route] {
        // A late signal from an earlier route must not clear the state of a spinner opened since.
        if (s_route == route || !s_route) {
            s_shown = false;
            s_route = nullptr;
        }
    });
}

void SimpleProgressDialog::dismiss(QWidget *)
{
    if (!s_shown)
        return;
    DialogRoute *route = s_route;
    // Cleared before closing, so a showProgress called during the close is not refused.
    s_shown = false;
    s_route = nullptr;
    if (route)
        route->close();
}
