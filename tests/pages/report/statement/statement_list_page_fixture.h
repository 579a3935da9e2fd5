#pragma once

#include "forms/bill/common/screen_fixture.h"
#include "model/sent_request.h"
#include "support/test_paths.h"
#include "sys_routes.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/editor/text_editor.h"
#include "widgets/route/routes.h"

#include <QLabel>
#include <QTest>

// The phone fixture with what the statement pages' tests ask of it.
class StatementPhoneFixture : public PhoneScreenFixture
{
protected:
    // The shown widget of the name once it is shown (a rebuilt part shows on the next turn).
    template <class T = QWidget> T *shownSoon(const QString &name) const
    {
        T *w = nullptr;
        EXPECT_EVENTUALLY((w = visible<T>(name)) != nullptr) << name.toStdString();
        return w;
    }

    // The query items of every request to the path, one list per request, in the order sent.
    QList<QStringList> queries(const char *path) const
    {
        QList<QStringList> out;
        for (const auto &r : sentTo(server, "GET", QString::fromLatin1(path)))
            out << sentItems(r);
        return out;
    }

    // Types the text into the shown input dialog in place of what it holds, and confirms it.
    void enterInput(const QString &text)
    {
        TextEditor *field = nullptr;
        EXPECT_EVENTUALLY((field = visible<TextEditor>(QStringLiteral("inputField"))) != nullptr);
        if (!field)
            return;
        field->field()->setFocus();
        QTest::keyClick(field->field(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field->field(), Qt::Key_Backspace);
        typeText(field->field(), text);
        click(visible(QStringLiteral("inputOk")));
    }

    // Keeps a picture of the window among the test artefacts.
    void keepShot(const QString &name) const
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        root()->grab().save(artefactPath(name + QStringLiteral(".png")));
    }

    static Json okData(Json data) { return Json{{"retCode", 0}, {"msg", "ok"}, {"data", std::move(data)}}; }
};
