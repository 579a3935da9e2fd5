#include "pages/login/web_page.h"

#include "platform/web_view.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/mouse/mouse_moved_title.h"
#include "widgets/theme/theme.h"

#include <QDebug>
#include <QLabel>
#include <QPointer>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {
// Shows a fetched page as it is: links stay text to read, and nothing the page refers to (pictures,
// style sheets) is fetched, from the network or from local files.
class TextWebView : public QTextBrowser
{
public:
    explicit TextWebView(QWidget *parent = nullptr) : QTextBrowser(parent)
    {
        setOpenLinks(false);
        setOpenExternalLinks(false);
        setFrameShape(QFrame::NoFrame);
        document()->setDocumentMargin(12);
    }

    QVariant loadResource(int, const QUrl &) override { return {}; }
};
} // namespace

Result<WebPage::Args> WebPage::Args::fromVariant(const QVariant &arguments)
{
    if (arguments.isValid() && !arguments.canConvert<QVariantMap>())
        return makeError(QStringLiteral("the web page takes a map of title and url"));
    const QVariantMap map = arguments.toMap();
    return Args{map.value(QStringLiteral("title")).toString(), map.value(QStringLiteral("url")).toString()};
}

WebPage::WebPage(Args args, QWidget *parent) : ScreenState(parent), m_args(std::move(args))
{
    setObjectName(QStringLiteral("webPage"));
    // Made here: the first load may answer before the frame is built.
    m_view = new TextWebView(this);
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
    root->addWidget(m_view, 1);
}

void WebPage::requestBack()
{
    if (DialogRoute::of(this))
        popDialog(this);
    else
        ScreenState::requestBack();
}

QCoro::Task<void> WebPage::initData()
{
    const std::optional<QUrl> url = WebView::addressOf(m_args.url);
    if (!url) {
        qDebug().noquote() << "web page: not a web address:" << m_args.url;
        m_loaded = true;
        co_return;
    }
    QPointer<WebPage> self(this);
    const Result<WebContent> content = co_await WebView::instance().fetch(*url);
    if (!self)
        co_return;
    if (!content) {
        qDebug().noquote() << "web page: could not load" << url->toString() << "-" << content.error().message;
    } else if (content->html) {
        m_view->setHtml(content->text);
    } else {
        m_view->setPlainText(content->text);
    }
    m_loaded = true;
}
