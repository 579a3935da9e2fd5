#pragma once

#include "support/eventually.h"
#include "support/standin_server.h"
#include "support/test_paths.h"
#include "util/json.h"
#include "widgets/button/ex_button.h"
#include "widgets/date/date_scope_page_selector.h"
#include "widgets/date/two_date_selector.h"

#include <QApplication>
#include <QPoint>
#include <QString>
#include <QStringView>
#include <QTest>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

// What the phone report pages' tests share: the stand-in's answers, reading a request, touches on
// the page and its pictures.
namespace ReportPageSupport {

inline Json okAnswer(Json data)
{
    return Json{{"retCode", 0}, {"msg", "ok"}, {"data", std::move(data)}};
}

// A query item of a request, decoded.
inline QString query(const StandinServer::Request &r, const char *key)
{
    return QUrl::fromPercentEncoding(r.query.queryItemValue(QString::fromLatin1(key)).toUtf8());
}

// A touch: press and release on the middle of the widget.
inline void tap(QWidget *w)
{
    ASSERT_NE(w, nullptr);
    QTest::mousePress(w, Qt::LeftButton, {}, w->rect().center());
    QTest::mouseRelease(w, Qt::LeftButton, {}, w->rect().center());
}

// A horizontal swipe of dx over the middle of view, with the button down all the way.
inline void swipe(QWidget *view, int dx)
{
    const QPoint from = view->rect().center() - QPoint(dx / 2, 0);
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 5; ++step)
        QTest::mouseMove(view, from + QPoint(dx * step / 5, 0));
    QTest::mouseRelease(view, Qt::LeftButton, {}, from + QPoint(dx, 0));
}

// Opens the period picker's menu and gives its preset of that text once it shows (none if never).
inline ExButton *presetOf(DateScopePageSelector *picker, QStringView text)
{
    picker->openMenu(); // not awaited
    ExButton *preset = nullptr;
    EXPECT_EVENTUALLY([&] {
        for (ExButton *b : picker->sheetPresets())
            if (b->text() == text && b->isVisible())
                preset = b;
        return preset != nullptr;
    }());
    return preset;
}

// Opens the period picker's menu and gives its all-time entry once it shows (none if never).
inline ExButton *allTimeOf(DateScopePageSelector *picker)
{
    picker->openMenu(); // not awaited
    ExButton *all = nullptr;
    EXPECT_EVENTUALLY((all = picker->sheetAll()) && all->isVisible());
    return all;
}

// Keeps a picture of the window among the test artefacts.
inline void keepPicture(QWidget *window, const QString &name)
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    window->grab().save(artefactPath(name + QStringLiteral(".png")));
}

} // namespace ReportPageSupport
