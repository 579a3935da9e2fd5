#pragma once

#include "platform/web_view.h"
#include "support/run_until.h"
#include "support/standin_server.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QTextBrowser>
#include <QWidget>

#include <memory>
#include <optional>

// A stand-in of the maker's web site for the in-app web pages: its pages have a title of their
// own, text, a picture and a script that writes a line into the page once it runs.

// The colour of the page's picture: found in a grab of the window, the picture is on screen.
inline const QColor kPictureColour = QColor::fromRgb(0x12, 0xA4, 0xE8);

inline QImage picture()
{
    QImage image(240, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRect(0, 0, 240, 120), kPictureColour);
    p.setBrush(QColor::fromRgb(0xFF, 0xC1, 0x07));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPoint(60, 60), 36, 36);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRect(112, 40, 104, 40), 8, 8);
    return image;
}

// A page of the maker's site: a title of its own, text, the picture, and a script that writes a
// line into the page once it runs.
inline QByteArray sitePage(const QString &heading, const QString &body)
{
    return QStringLiteral("<html><head><meta charset=\"utf-8\"><title>Another title</title>"
                          "<style>body{font-family:sans-serif;margin:16px;color:#333}img{width:100%;"
                          "border-radius:8px}</style></head><body><h2>%1</h2>%2<img src=\"pic.png\">"
                          "<p id=\"out\">the script did not run</p>"
                          "<script>document.getElementById('out').textContent = 'ran';</script>"
                          "</body></html>")
        .arg(heading, body)
        .toUtf8();
}

inline bool grabShows(QWidget &w, const QColor &colour)
{
    const QImage shot = w.grab().toImage();
    for (int y = 0; y < shot.height(); y += 4)
        for (int x = 0; x < shot.width(); x += 4)
            if (shot.pixelColor(x, y) == colour)
                return true;
    return false;
}

// What a view shows as text: the text view's text, or the engine's page text.
inline QString shownText(WebViewPage *view)
{
    if (auto *text = qobject_cast<QTextBrowser *>(view->widget()))
        return text->toPlainText();
    auto answer = std::make_shared<std::optional<QVariant>>();
    view->runJavaScript(QStringLiteral("document.body ? document.body.innerText : ''"),
                        [answer](const QVariant &value) { *answer = value; });
    EXPECT_RUNNING_UNTIL(answer->has_value());
    return answer->value_or(QVariant()).toString();
}

inline QVariant runScript(WebViewPage *view, const QString &source)
{
    auto answer = std::make_shared<std::optional<QVariant>>();
    view->runJavaScript(source, [answer](const QVariant &value) { *answer = value; });
    EXPECT_RUNNING_UNTIL(answer->has_value());
    return answer->value_or(QVariant());
}

// Serves page at path on site, with its picture.
inline void servePage(StandinServer &site, const QString &path, const QString &heading, const QString &body)
{
    site.onPicture(QStringLiteral("pic.png"), picture());
    const QByteArray page = sitePage(heading, body);
    site.on("GET", path, [page](const StandinServer::Request &) {
        return StandinServer::Reply::raw(page, 200, "text/html; charset=utf-8");
    });
}
