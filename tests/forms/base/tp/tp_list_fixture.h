/*
 * Sets up the customer and supplier list forms with a small in-memory catalogue and gives tests
 * the clicks and reads they need. SetUp registers the routes, replaces bill forms with blank
 * recorded widgets and installs handlers that read the fixture's vectors and its refusal switch at
 * each request, so a test can change the answers midway. The action helpers work on the real
 * widgets, while the reading helpers look straight at the grid's rows and columns. Preferences are
 * wiped before and after each test, so no saved layout or query passes from one to the next.
 */
#pragma once

#include "forms/list_form_fixture.h"

#include "forms/base/tp/customer_list_form.h"
#include "forms/base/tp/supplier_list_form.h"
#include "util/prefs.h"
#include "widgets/editor/search_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/data_grid/ui/data_body_columns.h"
#include "widgets/grid/data_grid/ui/data_grid.h"
#include "widgets/grid/form_grid.h"
#include "widgets/grid/form_grid_pointer.h"
#include "widgets/grid/form_grid_test_support.h"
#include "forms/form_grid_clicks.h"
#include "widgets/list/class_tree_view.h"
#include "widgets/list/tp_label_tree_panel.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

// The customer and supplier lists as tabs of the work area against the stand-in: each partner
// path serves its own catalogue, searched by "q", a page of "page_size" at a time. The bill
// forms are recorded as they are asked for; everything else is the real screen.
class TpListFixture : public ListFormFixture
{
protected:
    static constexpr int kCheckInset = 9;

    void SetUp() override
    {
        ListFormFixture::SetUp();
        placeWorkAreaInNavigator();
        m_window->resize(2600, 800);
        clearPrefs();
        Firm::data.modifyTp = true;
        Firm::config->decimalTotal = 2;
        Firm::config->decimalDiscount = 2;
        int module = 3000;
        // Module numbers just run on: the eight plain routes take 3000 to 3007, the two
        // ExcelTpForm entries 3008 and 3009, and the bill forms 3010 and 3011.
        for (const char *route :
             {"CustomerListForm", "SupplierListForm", "StatementDetailForm", "PriceTrackForm", "CustomerInfoPage",
              "SupplierInfoPage", "BatchEditCustomerPage", "BatchEditSupplierPage"})
            addModule(module++, QString::fromLatin1(route), std::nullopt);
        for (const char *title : {"客户", "供应商"})
            addModule(module++, QStringLiteral("ExcelTpForm"), Json{{"title", title}});
        addModule(module++, QStringLiteral("GoodsBillForm"), Json{{"typeId", 1}});
        addModule(module++, QStringLiteral("MoneyBillForm"), Json{{"typeId", 14}});
        // Both families share one recorder: it keeps the arguments in bills and hands back an
        // empty widget, so a test can check what was asked for without building a bill form.
        for (const char *family : {"GoodsBillForm", "MoneyBillForm"})
            FormRoutes::setBillFormFactory(QString::fromLatin1(family), [this](const BillFormArgs &a) -> QWidget * {
                bills.push_back(a);
                auto *w = new QWidget;
                w->setObjectName(QStringLiteral("recordedBill"));
                return w;
            });

        server.onJson("GET", "base/customer/label_group", ok(labelGroups()));
        // The handler captures this and builds its answer per request, which is why the catalogues
        // may be filled further down and why flipping refuseLists affects the very next load.
        server.on("GET", "base/customer/list", [this](const StandinServer::Request &r) {
            return StandinServer::Reply::json(refuseLists ? refusal() : ok(page(customers, r)));
        });
        server.on("GET", "base/supplier/list", [this](const StandinServer::Request &r) {
            return StandinServer::Reply::json(refuseLists ? refusal() : ok(page(suppliers, r)));
        });
        // Deletes and merges get a fixed success and leave the vectors untouched; a test that
        // wants a later load to miss a partner has to remove it from the vector itself.
        server.onJson("DELETE", "base/tp/list", ok());
        server.onJson("POST", "base/tp/merge", ok());
        // Customers get ids 1 to 3 and suppliers 101 to 103, so an id taken from the wrong list
        // stands out.
        for (qint64 id = 1; id <= 3; ++id) {
            customers.push_back(customer(id));
            suppliers.push_back(supplier(100 + id));
        }
    }

    void TearDown() override
    {
        // The preferences go last, so that whatever is written while the base fixture tears down
        // is removed as well.
        ListFormFixture::TearDown();
        clearPrefs();
    }

    static void clearPrefs()
    {
        for (const QString &key :
             {TpListForm::kClassWidthKey, CustomerListForm::kFilterKey, CustomerListForm::kGridKey,
              SupplierListForm::kGridKey, QStringLiteral("custListQuery"), QStringLiteral("splListQuery")})
            Prefs::getInstance().remove(key);
    }

    static Json labelGroups()
    {
        // Each label repeats the type_name of its group: 3 and 4 carry 等级, 5 carries 地区.
        const auto group = [](const char *type, std::initializer_list<std::pair<int, const char *>> labels) {
            Json list = Json::array();
            for (const auto &[id, name] : labels)
                list.push_back(Json{{"id", id}, {"name", name}, {"type_name", type}});
            return Json{{"type_name", type}, {"label_list", list}};
        };
        return Json::array({group("等级", {{3, "大客户"}, {4, "小客户"}}), group("地区", {{5, "华东"}})});
    }

    static Json customer(qint64 id)
    {
        // The id is worked into name, phone and labels, so customer 2 has the phone 13900002 and a
        // search for it finds that one alone.
        return Json{{"id", id},
                    {"name", QStringLiteral("客户%1").arg(id).toStdString()},
                    {"tel", QStringLiteral("1390000%1").arg(id).toStdString()},
                    {"type", 1},
                    {"status", 1},
                    {"discount", 1},
                    {"settle_days", 0},
                    {"debt", 0},
                    {"labels", QStringLiteral("标签%1").arg(id).toStdString()},
                    {"create_time", "2026-03-01 10:00:00"}};
    }

    static Json supplier(qint64 id)
    {
        // All suppliers share one phone, so a search for "021" finds every one of them and only
        // the name tells them apart. The type is 0 here and 1 for customers.
        return Json{{"id", id},       {"name", QStringLiteral("供应商%1").arg(id).toStdString()},
                    {"tel", "021-1"}, {"type", 0},
                    {"status", 1},    {"create_time", "2026-03-01 10:00:00"}};
    }

    // One page of rows whose name or phone holds "q".
    static Json page(const std::vector<Json> &rows, const StandinServer::Request &r)
    {
        const QString q = r.query.queryItemValue(QStringLiteral("q"));
        // A missing or unreadable number turns into 0 and is raised to 1. For page_size this means
        // that a request without it gets a single row.
        const int number = std::max(1, r.query.queryItemValue(QStringLiteral("page")).toInt());
        const int size = std::max(1, r.query.queryItemValue(QStringLiteral("page_size")).toInt());
        std::vector<Json> hits;
        // The rows keep the order of the vector; a sort such as desc=create_time is accepted but
        // has no effect on the answer.
        for (const Json &row : rows)
            if (q.isEmpty() || QString::fromStdString(row.value("name", std::string())).contains(q) ||
                QString::fromStdString(row.value("tel", std::string())).contains(q))
                hits.push_back(row);
        Json out = Json::array();
        // With 3 hits and a size of 50, page 1 gives indexes 0 to 2, while page 2 starts at 50 and
        // gives an empty array.
        for (size_t i = size_t((number - 1) * size); i < hits.size() && i < size_t(number * size); ++i)
            out.push_back(hits[i]);
        return out;
    }

    template <class Form> Form *open(size_t rows)
    {
        // The route name comes from the form class, so a new form needs a static routeName and a
        // matching addModule in SetUp.
        return openTab<Form>(QStringView(Form::routeName).toString(), rows);
    }

    // The refusal travels as an ordinary JSON reply: the failure lies in retCode, and msg is the
    // text the toast is expected to show.
    static Json refusal() { return Json{{"retCode", -1}, {"msg", "服务器忙"}, {"data", nullptr}}; }

    // A reload that fails (a search for `typed` here) keeps the rows shown, their ticks and their
    // paging, with the client's toast; the next reload that is answered (for typed + more, which
    // names one partner) shows its own rows.
    template <class Form>
    void expectAFailedReloadKeepsTheRows(const QString &path, const QString &typed, const QString &more)
    {
        Form *form = open<Form>(3);
        ASSERT_NE(form, nullptr);
        const QStringList shown = names(form);
        tick(form, 1);
        EXPECT_EVENTUALLY_EQ(form->tickedIds().size(), 1);
        const QList<qint64> ticked = form->tickedIds();
        // Taken before the search, so that the refused request can be told from the load that
        // opened the form.
        const qsizetype asked = server.requestsTo(path).size();
        refuseLists = true;
        search(form, typed);
        // The request being received is not enough: the grid must also have finished loading, or
        // the rows would be compared before the refusal was handled.
        EXPECT_EVENTUALLY(server.requestsTo(path).size() == asked + 1 && !form->gridCtrl().isLoading());
        EXPECT_EVENTUALLY(!seam->toasts.isEmpty() && seam->toasts.last().message == QStringLiteral("服务器忙"));
        EXPECT_EQ(names(form), shown);
        EXPECT_EQ(form->tickedIds(), ticked);
        // The first load brought 3 rows for a page size of 50, so it was the last page and page()
        // moved on to 2. A refused reload may change neither.
        EXPECT_TRUE(form->gridCtrl().isLastPage());
        EXPECT_EQ(form->gridCtrl().page(), 2);

        // Must be switched off before typing, or the second search would be refused too.
        refuseLists = false;
        search(form, more);
        waitRows(form, 1);
        EXPECT_EQ(names(form).size(), 1);
        EXPECT_TRUE(form->tickedIds().isEmpty());
    }

    // While set, both partner lists answer with a refusal.
    bool refuseLists = false;

    void closeForm(TpListForm *form)
    {
        FormRoutes::inst().closeTabOf(form);
        // processEvents alone does not deliver deferred deletes, so they are sent explicitly.
        // Treat the form pointer as dangling once this returns.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    QPoint cellPoint(TpListForm *form, int rowIdx, const QString &field)
    {
        // The point is fed to the window-wide click helpers, so it is meant relative to the window
        // and not to the grid.
        return formgrid::cellOrCheckPoint(form->grid(), rowIdx, field);
    }

    void clickAt(QPoint p, Qt::MouseButton button = Qt::LeftButton) { clickInWindow(m_window.get(), p, button); }

    void doubleClick(TpListForm *form, int rowIdx)
    {
        doubleClickInWindow(m_window.get(), cellPoint(form, rowIdx, QStringLiteral("name")));
    }

    void clickTitle(TpListForm *form, DataGridStackName part, const QString &field)
    {
        formgrid::clickTitle(form->grid(), m_window.get(), part, field);
    }

    void tapMenu(TpListForm *form, const char *name)
    {
        formgrid::tapMenu(form->gridCtrl(), name);
    }

    // The form's own entries of a row's menu, in their order.
    QStringList menuEntries(TpListForm *form)
    {
        QStringList out;
        EXPECT_EVENTUALLY(form->gridCtrl().menuSheet.panel() != nullptr);
        // The wait above records a failure but does not stop, so a menu that never opened gives an
        // empty list here and not a null access.
        if (QWidget *panel = form->gridCtrl().menuSheet.panel())
            for (ExIconButton *b : panel->findChildren<ExIconButton *>())
                if (b->objectName().endsWith(QLatin1String("Entry")) &&
                    !b->objectName().startsWith(QLatin1String("formGrid")))
                    out << b->objectName();
        return out;
    }

    // Taps a node of the label tree (a type is expanded by its expander first when asked).
    void tapLabel(TpListForm *form, const QString &key)
    {
        TpLabelTreePanel *panel = form->labelPanel();
        ASSERT_TRUE(panel);
        // The nodes come with the label request, so looking up a key before it is answered would
        // find nothing.
        EXPECT_EVENTUALLY(!panel->isLoading());
        // An empty rectangle means the row is not laid out, as for a label under a closed type.
        // For label 5 the loops find its parent 地区 and click that type's expander.
        if (panel->rowRect(key).isEmpty()) {
            for (const TpLabelNodeRef &type : panel->nodes())
                for (const TpLabelNodeRef &label : type->children)
                    if (label->key == key) {
                        const QRect r = panel->tree()->expanderRect(type->key);
                        // A failed ASSERT leaves only this helper; the calling test goes on.
                        ASSERT_FALSE(r.isEmpty());
                        QTest::mouseClick(panel->tree()->viewport(), Qt::LeftButton, {}, r.center());
                    }
        }
        // Expanding may take a moment, so the rectangle is awaited and then read afresh; the one
        // used for the expander belongs to the type's row.
        EXPECT_EVENTUALLY(!panel->rowRect(key).isEmpty()) << key.toStdString();
        const QRect r = panel->rowRect(key);
        QTest::mouseClick(panel->tree()->viewport(), Qt::LeftButton, {}, QPoint(r.right() - 10, r.center().y()));
        QApplication::processEvents();
    }

    void dragLabelPanel(TpListForm *form, int dx)
    {
        auto *handle = form->labelPanel()->findChild<QWidget *>(QStringLiteral("labelPanelHandle"));
        ASSERT_NE(handle, nullptr);
        const QPoint at = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, at);
        const QPointF local(at + QPoint(dx, 0));
        // A move has no button of its own, so the first button argument is NoButton, and the held
        // left button goes into the second one to make it a drag.
        QMouseEvent move(QEvent::MouseMove, local, handle->mapToGlobal(local), Qt::NoButton, Qt::LeftButton, {});
        // sendEvent returns after the handler has run, so the move is dealt with before the
        // release ends the drag.
        QApplication::sendEvent(handle, &move);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, at + QPoint(dx, 0));
    }

    static QString shown(TpListForm *form, const DataRowPtr &row, const char *field)
    {
        // Goes through the column's formatter to get the text a user sees, unlike cell(), which
        // returns the raw value. For a supplier's id that is the default mark or nothing, not the
        // number.
        for (const DataColumnPtr &c : form->gridCtrl().stateManager->columnState().columns())
            if (c->field == QString::fromLatin1(field))
                return c->formattedValueForDisplay(row->cell(c->field));
        // A distinct text, so that a missing column cannot pass for a cell that is rightly blank.
        return QStringLiteral("<no column>");
    }

    static QVariant cell(const DataRowPtr &row, const QString &field)
    {
        // A null row or an unknown field gives an invalid QVariant, which callers read as an empty
        // string or 0.
        const DataCell *c = row ? row->cell(field) : nullptr;
        return c ? c->value() : QVariant();
    }

    static QStringList names(TpListForm *form)
    {
        QStringList out;
        for (const DataRowPtr &row : form->gridCtrl().rows())
            out << cell(row, QStringLiteral("name")).toString();
        return out;
    }

    // The page on top of the navigator; callers narrow it with qobject_cast, which gives null as
    // long as another page is on top.
    QWidget *top() const { return Routes::inst().navigatorKey()->top(); }

    std::vector<Json> customers;
    std::vector<Json> suppliers;
    // In the order the bills were opened, the newest at back(); check that it is not empty before
    // calling back().
    std::vector<BillFormArgs> bills;
};
