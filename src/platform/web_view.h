#pragma once

#include "util/result.h"

#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

// What the program's embedded web view shows of an address. No browser engine is shipped, so a
// page is fetched once and shown as its text: nothing in it runs and nothing it refers to is
// loaded.
struct WebContent
{
    QString text;
    bool html = false; // the text is HTML (else plain text)
};

class WebView
{
public:
    virtual ~WebView() = default;
    // The address as typed, read strictly; none when it cannot be parsed or is not a web address
    // (http or https), which leaves the view empty.
    static std::optional<QUrl> addressOf(const QString &address);
    // The page at url, following redirects; an error for a failed request.
    virtual QCoro::Task<Result<WebContent>> fetch(QUrl url) = 0;

    static WebView &instance();
    // Tests only: use this view (not owned) until called again with nullptr.
    static void setForTest(WebView *view);
};
