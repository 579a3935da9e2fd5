#pragma once

#include "util/result.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

// What the text view shows of a fetched page.
struct WebContent
{
    QString text;
    bool html = false; // the text is HTML (else plain text)
};

// One embedded view of a web page: the widget that shows it and its loading. The view belongs to
// the widget it was made in; the page that made it lays its widget out.
class WebViewPage : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~WebViewPage() override = default;

    virtual QWidget *widget() const = 0;
    // Starts showing url; the loading signals follow.
    virtual void load(const QUrl &url) = 0;
    // Runs script in the page and hands its value to done on the event loop. A view that runs
    // no scripts answers with an invalid value.
    virtual void runJavaScript(const QString &script, std::function<void(const QVariant &)> done) = 0;

Q_SIGNALS:
    void loadStarted();
    void loadProgress(int percent);
    void loadFinished(bool ok);
    // The engine behind the view stopped (its page process ended): the view shows nothing more.
    void engineFailed(const QString &reason);
};

// Where the program's in-app web pages are shown. The browser engine shows a page with its
// pictures and scripts; links to other sites leave for the system browser. Where the engine
// cannot start, a text view takes its place: the page is fetched once and shown as its text,
// nothing in it runs and nothing it refers to is loaded.
class WebView
{
public:
    virtual ~WebView() = default;
    // The address as typed, read strictly; none when it cannot be parsed or is not a web address
    // (http or https), which leaves the view empty.
    static std::optional<QUrl> addressOf(const QString &address);

    // A view in parent, showing nothing yet.
    virtual WebViewPage *createView(QWidget *parent) = 0;
    // Shown above the view: why the page is not shown as it is; empty for the engine.
    virtual QString notice() const { return {}; }

    // The engine where it can start, else the text view with its notice.
    static WebView &instance();
    // The text view with its notice, for a page whose engine failed.
    static WebView &fallback();
    // Tests only: use this view (not owned) until called again with nullptr.
    static void setForTest(WebView *view);
};

// The text view. A test derives from it to answer fetches itself.
class TextWebView : public WebView
{
public:
    WebViewPage *createView(QWidget *parent) override;
    // The page at url, following redirects; an error for a failed request.
    virtual QCoro::Task<Result<WebContent>> fetch(QUrl url);
};
