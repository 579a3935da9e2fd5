#pragma once

#include "forms/bill/bill_form_fixture.h"
#include "forms/form_grid_clicks.h"
#include "model/sent_request.h"
#include "util/prefs.h"
#include "widgets/editor/search_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/form_grid_pointer.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

// A list form as a tab of the work area against the stand-in: opened under its route's name, its
// rows waited for and read as shown, the mouse on its cells, tools and row menu through the
// window, and the requests it sent.
class ListFormFixture : public BillFormFixture
{
protected:
    void TearDown() override
    {
        BillFormFixture::TearDown();
        if (!m_gridKey.isEmpty())
            Prefs::getInstance().remove(m_gridKey);
    }

    // Puts the work area in the navigator over a window of the width, and forgets the layout the
    // grid keeps under gridKey, now and when the test ends.
    void placeList(int width, const QString &gridKey)
    {
        placeWorkAreaInNavigator();
        m_window->resize(width, 800);
        m_gridKey = gridKey;
        Prefs::getInstance().remove(gridKey);
    }

    // Opens a new form as a tab named after the route and waits until it shows the rows.
    template <class Form> Form *openTab(const QString &route, size_t rows)
    {
        auto *form = new Form;
        FormRoutes::inst().newTab(form, route);
        EXPECT_EQ(tabs().selectedContent(), form);
        waitRows(form, rows);
        return form;
    }

    template <class Form> static void waitRows(Form *form, size_t rows)
    {
        EXPECT_EVENTUALLY(form->grid() && form->gridCtrl().isInit && !form->gridCtrl().isLoading() &&
                          form->gridCtrl().rows().size() == rows);
        QApplication::processEvents();
    }

    // The text the field's column shows for the row.
    template <class Form> static QString cell(Form *form, int row, const char *field)
    {
        return formgrid::shownText(form->gridCtrl(), form->gridCtrl().rows()[size_t(row)], QString::fromLatin1(field));
    }

    // What a cell is expected to show.
    struct ShownCell
    {
        int row;
        const char *field;
        const char *text;
    };
    // Expects each cell to show its text, each failure naming the cell.
    template <class Form> static void expectCells(Form *form, std::initializer_list<ShownCell> cells)
    {
        for (const ShownCell &c : cells) {
            SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.row));
            EXPECT_EQ(cell(form, c.row, c.field), QString::fromUtf8(c.text));
        }
    }

    QList<StandinServer::Request> sent(const char *method, const QString &path) const
    {
        return sentTo(server, method, path);
    }

    // The query of a request as "key=value" items in their order, without the signature's.
    static QStringList items(const StandinServer::Request &r) { return sentItems(r); }

    // Clicks the cell through the window: a check cell on its box, any other in its centre.
    template <class Form>
    void clickCell(Form *form, int row, const QString &field, Qt::MouseButton button = Qt::LeftButton)
    {
        clickInWindow(m_window.get(), formgrid::cellOrCheckPoint(form->grid(), row, field), button);
    }

    template <class Form> void tick(Form *form, int row) { clickCell(form, row, FormGridController::checkField); }

    // Right-clicks the row's name and taps the menu entry.
    template <class Form> void rowMenu(Form *form, int row, const char *entry)
    {
        clickCell(form, row, QStringLiteral("name"), Qt::RightButton);
        formgrid::tapMenu(form->gridCtrl(), entry);
    }

    // Presses the form's widget of the name through the window.
    void pressButton(QWidget *form, const QString &name)
    {
        auto *button = form->findChild<QWidget *>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        clickInWindow(m_window.get(), button->mapTo(m_window.get(), button->rect().center()));
    }

    // Types into the search box, each character as the key event an input method sends.
    template <class Form> static void search(Form *form, const QString &text)
    {
        QWidget *field = form->searchEditor()->editor()->field();
        field->setFocus();
        typeAsInputMethod(field, text);
    }

    // Sends each character to the field as the key event an input method sends.
    static void typeAsInputMethod(QWidget *field, const QString &text)
    {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &release);
        }
        QApplication::processEvents();
    }

private:
    QString m_gridKey;
};
