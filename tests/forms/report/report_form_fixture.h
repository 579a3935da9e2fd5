#pragma once

#include "forms/list_form_fixture.h"
#include "support/test_paths.h"
#include "widgets/button/ex_button.h"
#include "widgets/date/date_scope_combo.h"
#include "widgets/grid/data_grid/ui/data_grid.h"
#include "widgets/grid/data_grid/ui/data_sum_footer.h"
#include "widgets/grid/form_grid.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <gtest/gtest.h>

// A report form as a tab of the work area against the stand-in: the requests of its page path
// and of the totals path beside it, their query keys, its columns, rendered cells and footer,
// its search boxes typed into as an input method does, its rows scrolled with the wheel, and
// pictures of it kept as artefacts.
class ReportFormFixture : public ListFormFixture
{
protected:
    // The report's page path; its totals are asked at that path with "/sum".
    void setReportPath(const QString &path) { m_reportPath = path; }
    // Answers the page path with the rows as they are when asked, so a test may change them
    // before the form asks.
    void serveRows(const Json &rows)
    {
        server.on("GET", m_reportPath,
                  [&rows](const StandinServer::Request &) { return StandinServer::Reply::json(ok(rows)); });
    }

    QList<StandinServer::Request> pages() const { return sent("GET", m_reportPath); }
    QList<StandinServer::Request> sums() const { return sent("GET", m_reportPath + QStringLiteral("/sum")); }

    // Opens the period picker's menu with a click, its growth finished, and gives its entry
    // showing text; none when the menu did not open or has no such entry.
    static ExButton *periodEntry(DateScopeCombo *combo, const QString &text)
    {
        QTest::mouseClick(combo->pickerButton(), Qt::LeftButton);
        if (!combo->menuSheet().panel()) {
            ADD_FAILURE() << "the period menu did not open";
            return nullptr;
        }
        if (QVariantAnimation *grow = combo->menuSheet().growAnimation())
            grow->setCurrentTime(grow->duration());
        QApplication::processEvents();
        ExButton *found = nullptr;
        for (ExButton *entry : combo->menuEntries())
            if (qobject_cast<QLabel *>(entry->label())->text() == text)
                found = entry;
        return found;
    }

    static QString value(const StandinServer::Request &r, const char *key)
    {
        return r.query.queryItemValue(QString::fromLatin1(key));
    }
    static bool has(const StandinServer::Request &r, const char *key)
    {
        return r.query.hasQueryItem(QString::fromLatin1(key));
    }

    // The form's own column of the field (not one the grid made from the rows' keys).
    template <class Form> static DataColumnPtr column(Form *form, const QString &field)
    {
        for (const DataColumnPtr &c : *form->gridCtrl().columns)
            if (!c->sys && c->field == field)
                return c;
        return nullptr;
    }

    // The footer's text of the field, "<none>" where the footer has no such cell.
    template <class Form> static QString footer(Form *form, const char *field)
    {
        auto *f = dynamic_cast<DataSumFooter *>(form->grid()->grid()->part(DataGridStackName::Footer));
        const DataSumColumn *c = f ? f->cell(QString::fromLatin1(field)) : nullptr;
        return c ? c->text() : QStringLiteral("<none>");
    }

    // How the renderer of the field's shown column paints the row's cell; empty without one.
    template <class Form> static DataCellView view(Form *form, int row, const char *field)
    {
        for (const DataColumnPtr &c : form->gridCtrl().stateManager->columnState().columns())
            if (c->field == QLatin1String(field) && c->renderer) {
                const DataRowPtr r = form->gridCtrl().rows()[size_t(row)];
                DataColumnRendererContext ctx;
                ctx.cell = r->cell(c->field);
                ctx.row = r.get();
                ctx.column = c.get();
                return c->renderer(ctx);
            }
        return {};
    }

    // Types into the box as an input method does; an empty text clears it with select-all and
    // backspace.
    static void typeInto(SearchEditor *box, const QString &text)
    {
        QWidget *field = box->editor()->field();
        field->setFocus();
        if (text.isEmpty()) {
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(field, Qt::Key_Backspace);
        }
        typeAsInputMethod(field, text);
    }

    // Clicks the widget's centre through the window.
    void clickCentre(QWidget *w)
    {
        ASSERT_NE(w, nullptr);
        clickInWindow(m_window.get(), w->mapTo(m_window.get(), w->rect().center()));
    }

    // Turns the wheel down over the rows until the grid has asked for its last page.
    template <class Form> static void wheelToLastPage(Form *form)
    {
        QWidget *body = form->grid()->grid()->part(DataGridStackName::BodyRows);
        ASSERT_NE(body, nullptr);
        for (int i = 0; i < 100 && !form->gridCtrl().isLastPage(); ++i) {
            const QPoint at(body->width() / 2, body->height() / 2);
            QWheelEvent e(QPointF(at), QPointF(body->mapToGlobal(at)), QPoint(), QPoint(0, -360), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(body, &e);
            QApplication::processEvents();
        }
    }

    // Keeps a picture of the widget as a test artefact, whether or not pictures are asked for.
    static void artefactShot(QWidget *w, const QString &name)
    {
        QApplication::processEvents();
        EXPECT_TRUE(w->grab().save(artefactPath(name + QStringLiteral(".png"))));
    }

private:
    QString m_reportPath;
};
