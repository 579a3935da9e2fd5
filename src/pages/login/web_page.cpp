/*
 * Shows one web address with a loading bar, and changes over once to a text view if the browser
 * engine fails. The constructor makes the view and its connections, buildFrame lays the parts out,
 * and initData settles the address and starts the load. fallBack puts in a new view through
 * useView, lays out a built frame again and repeats the load from m_url. The bar and the notice
 * belong to the page and outlive the view.
 */
#include "pages/login/web_page.h"

#include "platform/web_view.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/dialog/number_progress.h"
#include "widgets/mouse/mouse_moved_title.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QDebug>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kBarHeight = 3;
constexpr qreal kNoticeSize = 12;
} // namespace

Result<WebPage::Args> WebPage::Args::fromVariant(const QVariant &arguments)
{
    // No argument at all is accepted and gives an empty title and address, as does a map without
    // the keys; only a value that cannot become a map is an error.
    if (arguments.isValid() && !arguments.canConvert<QVariantMap>())
        return makeError(QStringLiteral("the web page takes a map of title and url"));
    const QVariantMap map = arguments.toMap();
    return Args{map.value(QStringLiteral("title")).toString(), map.value(QStringLiteral("url")).toString()};
}

WebPage::WebPage(Args args, QWidget *parent) : ScreenState(parent), m_args(std::move(args))
{
    setObjectName(QStringLiteral("webPage"));
    NumberProgress::Params bar;
    bar.height = kBarHeight;
    bar.paddingV = 0;
    bar.showText = false;
    bar.trackColor = Qt::transparent;
    bar.fillColor = currentTheme().primary;
    m_progress = new NumberProgress(bar, this);
    m_progress->setObjectName(QStringLiteral("webProgress"));
    m_progress->hide();
    m_notice = plainLabel(QString(), kNoticeSize, currentTheme().page.secondaryText);
    m_notice->setParent(this);
    m_notice->setObjectName(QStringLiteral("webNotice"));
    m_notice->setWordWrap(true);
    m_notice->setContentsMargins(12, 6, 12, 6);
    // Made here: the first load may answer before the frame is built.
    useView(WebView::instance());
}

void WebPage::useView(WebView &kind)
{
    if (m_view) {
        // What the old view still tells is no longer the page's.
        m_view->disconnect(this);
        // Deferred, because fallBack runs inside a signal of this very view: deleting it here
        // would destroy the sender while it is still emitting.
        m_view->widget()->deleteLater();
        m_view->deleteLater();
    }
    m_view = kind.createView(this);
    m_notice->setText(kind.notice());
    m_notice->setVisible(!kind.notice().isEmpty());
    WebViewPage *view = m_view;
    connect(view, &WebViewPage::loadStarted, this, [this] {
        m_progress->setValue(0);
        m_progress->show();
    });
    // The percentage becomes a fraction, 45 giving 0.45; dividing by the integer 100 would give 0
    // until the very end.
    connect(view, &WebViewPage::loadProgress, this, [this](int percent) { m_progress->setValue(percent / 100.0); });
    connect(view, &WebViewPage::loadFinished, this, [this] {
        m_progress->hide();
        m_loaded = true;
    });
    connect(view, &WebViewPage::engineFailed, this, &WebPage::fallBack);
}

void WebPage::fallBack(const QString &reason)
{
    // Once: the text view has no engine to fail.
    if (m_fellBack)
        return;
    m_fellBack = true;
    qWarning().noquote() << "web page: the browser engine failed, showing the page as text:" << reason;
    m_loaded = false;
    useView(WebView::fallback());
    // A built frame was laid out with the old view's widget and has to take the new one. Before
    // the first build nothing needs replacing, since buildFrame uses whatever m_view then holds.
    if (frameBuilt())
        rebuild();
    if (m_url)
        m_view->load(*m_url);
    else
        m_loaded = true;
}

QWidget *WebPage::title()
{
    return buttonLabel(tt(m_args.title), currentTheme().components.appBarTitle);
}

QCoro::Task<void> WebPage::showOver(Args args)
{
    auto *page = new WebPage(std::move(args));
    DialogRoute *route = DialogRoute::open(page, page, DialogRoute::Options{});
    if (route)
        co_await route->result();
}

void WebPage::buildFrame(bool)
{
    auto *root = makeRootColumn();
    root->addWidget(makeAppBar(new MouseMovedTitle(title(), {.alignment = Qt::AlignCenter}), true, 0));
    // In a layer of its own the page always has a way back.
    if (DialogRoute::of(this))
        appBar()->setBackVisible(true);
    root->addWidget(m_notice);
    root->addWidget(m_progress);
    root->addWidget(m_view->widget(), 1);
}

void WebPage::requestBack()
{
    // The counterpart of showOver: a page in a layer of its own is left by closing that layer, not
    // by a step back in the routes.
    if (DialogRoute::of(this))
        popDialog(this);
    else
        ScreenState::requestBack();
}

QCoro::Task<void> WebPage::initData()
{
    // Kept in the member before loading, so that fallBack can load the same address in the text
    // view.
    m_url = WebView::addressOf(m_args.url);
    if (!m_url) {
        qDebug().noquote() << "web page: not a web address:" << m_args.url;
        m_loaded = true;
        co_return;
    }
    m_view->load(*m_url);
}
