#pragma once

#include "network/http_fixture.h"
#include "util/firm_config_scope.h"
#include "widgets/grid/data_grid/helper/grid_scheduler.h"
#include "widgets/grid/data_grid/ui/data_base_cell.h"
#include "widgets/grid/data_grid/ui/data_base_row.h"
#include "widgets/grid/data_grid/ui/data_body_columns.h"
#include "widgets/grid/data_grid/ui/data_body_rows.h"
#include "widgets/grid/data_grid/ui/data_grid.h"
#include "widgets/grid/form_grid.h"
#include "widgets/picture_test_support.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include <memory>

// A form grid in a window of its own whose loader asks the stand-in server through the real
// client: "test/form_list" answers the records the test puts under each page, sorted by the
// query's "sort" when one is sent; a page listed in `hold` is answered only at releaseHeld().
class FormGridFixture : public HttpFixture
{
protected:
    struct Call
    {
        int page;
        int pageSize;
        std::optional<QString> sortField;
        std::optional<bool> ascending;
    };

    void SetUp() override
    {
        HttpFixture::SetUp();
        m_firm.emplace(numberConfig(0));
        Prefs::getInstance().remove(kSaveKey);
        Prefs::getInstance().remove(kSaveKey + QStringLiteral("_sort"));
        server.on("GET", "test/form_list", [this](const StandinServer::Request &r) {
            const int page = r.query.queryItemValue("page").toInt();
            Json records = Json::array();
            const auto it = pages.find(page);
            if (it != pages.end())
                records = it->second;
            const QString sort = r.query.queryItemValue("sort");
            if (!sort.isEmpty()) {
                const bool asc = r.query.queryItemValue("asc") == "true";
                std::vector<Json> list(records.begin(), records.end());
                std::stable_sort(list.begin(), list.end(), [&](const Json &a, const Json &b) {
                    return asc ? a[sort.toStdString()] < b[sort.toStdString()]
                               : b[sort.toStdString()] < a[sort.toStdString()];
                });
                records = Json(list);
            }
            StandinServer::Reply reply =
                failing ? StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", "读取失败"}, {"data", nullptr}})
                        : StandinServer::Reply::json(ok(records));
            reply.held = hold.contains(page) && sort.isEmpty();
            return reply;
        });
    }
    void TearDown() override
    {
        window.reset();
        m_controller.reset();
        m_firm.reset();
        QCoreApplication::processEvents();
        Prefs::getInstance().remove(kSaveKey);
        Prefs::getInstance().remove(kSaveKey + QStringLiteral("_sort"));
        HttpFixture::TearDown();
    }

    // Records {"id", "name", "qty", "cost"} numbered from `from`.
    static Json records(int count, int from = 1)
    {
        Json list = Json::array();
        for (int i = from; i < from + count; ++i)
            list.push_back(Json{{"id", i},
                                {"name", QStringLiteral("r%1").arg(i, 3, 10, QChar('0')).toStdString()},
                                {"qty", i},
                                {"cost", i * 2}});
        return list;
    }

    static std::vector<DataColumnPtr> formColumns()
    {
        auto name = DataColumn::make(QStringLiteral("名称"), QStringLiteral("name"), DataColumnType::text());
        name->width = 150;
        name->trueSort = true;
        auto qty = DataColumn::make(QStringLiteral("数量"), QStringLiteral("qty"), DataColumnType::intType());
        qty->width = 100;
        qty->showTotal = true;
        auto cost = DataColumn::make(QStringLiteral("成本"), QStringLiteral("cost"), DataColumnType::intType());
        cost->width = 100;
        cost->hideCost = true;
        return {name, qty, cost};
    }

    FormGrid::Params params(int pageSize = 50)
    {
        FormGrid::Params p;
        p.columns = std::make_shared<std::vector<DataColumnPtr>>(formColumns());
        p.controller = m_controller.get();
        p.saveConfigKey = kSaveKey;
        p.pageSize = pageSize;
        p.scheduler = &clock;
        p.actionColumns = {ActionColumn::number};
        p.loadGridData = [this](int page, int size, std::optional<QString> field,
                                std::optional<bool> asc) -> QCoro::Task<FormGridPage> {
            calls.push_back(Call{page, size, field, asc});
            Json query{{"page", page}, {"page_size", size}};
            if (field)
                query["sort"] = field->toStdString();
            if (asc)
                query["asc"] = *asc ? "true" : "false";
            const ApiAnswer<Json> answer =
                co_await apiRequest<Json>(Method::GET, QStringLiteral("test/form_list"), std::move(query));
            if (!answer.ok)
                co_return makeError(answer.msg.value_or(QString()));
            co_return dataRows(answer);
        };
        return p;
    }

    // Shows the grid in a w x h window and runs its first frame, which binds the controller and
    // asks for the first page.
    FormGrid *show(FormGrid::Params p, int w = 700, int h = 400)
    {
        window = std::make_unique<QWidget>();
        window->resize(w, h);
        formGrid = new FormGrid(std::move(p), window.get());
        formGrid->setGeometry(0, 0, w, h);
        window->show();
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        settle();
        return formGrid;
    }
    // The window, the grid and the controller go; the next params() and show() make new ones.
    void resetGrid()
    {
        window.reset();
        QCoreApplication::processEvents();
        m_controller = std::make_unique<FormGridController>();
        calls.clear();
    }
    void settle()
    {
        for (int i = 0; i < 3; ++i) {
            clock.endFrame();
            QCoreApplication::processEvents();
        }
    }
    // Waits until no page is in flight (the answers come over the loopback).
    void waitLoaded()
    {
        EXPECT_TRUE(QTest::qWaitFor([this] { return controller().isInit && !controller().isLoading(); }, 5000));
        settle();
    }

    DataGridStateManager *sm() const { return formGrid->stateManager(); }
    DataGrid *grid() const { return formGrid->grid(); }
    DataBodyRows *body() const { return static_cast<DataBodyRows *>(grid()->part(DataGridStackName::BodyRows)); }
    QWidget *leftRows() const { return grid()->part(DataGridStackName::LeftFrozenRows); }
    DataColumnsStrip *titles() const
    {
        return dynamic_cast<DataColumnsStrip *>(grid()->part(DataGridStackName::BodyColumns));
    }
    DataRowPtr row(int i) const { return sm()->rowState().refRows()[i]; }
    QVariant value(int rowIdx, const QString &field) const { return row(rowIdx)->cell(field)->value(); }
    // The centre of a shown cell in the rows part that holds it.
    QPoint cellCentre(QWidget *part, int rowIdx, const QString &field) const
    {
        auto *rows = static_cast<DataRowsPart *>(part);
        DataBaseRow *r = rows->rowPart(rowIdx);
        DataBaseCell *c = r ? r->cellByField(field) : nullptr;
        EXPECT_NE(c, nullptr) << field.toStdString() << " of row " << rowIdx;
        return c ? c->rect().center().toPoint() : QPoint();
    }

    // The pointer, as the window system delivers it.
    void press(QWidget *w, QPoint at, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mousePress(window->windowHandle(), b, {}, w->mapTo(window.get(), at));
    }
    void release(QWidget *w, QPoint at, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mouseRelease(window->windowHandle(), b, {}, w->mapTo(window.get(), at));
    }
    void click(QWidget *w, QPoint at, Qt::MouseButton b = Qt::LeftButton)
    {
        press(w, at, b);
        release(w, at, b);
        clock.advance(400); // past the double-click time
        settle();
    }
    void doubleClick(QWidget *w, QPoint at)
    {
        press(w, at);
        release(w, at);
        clock.advance(100);
        press(w, at);
        release(w, at);
        settle();
        clock.advance(400);
        settle();
    }
    void wheel(QWidget *w, QPoint at, int angleY)
    {
        QWheelEvent e(QPointF(at), QPointF(w->mapToGlobal(at)), QPoint(), QPoint(0, angleY), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
        settle();
    }
    // Turns the wheel down over the body until the rows stop moving.
    void scrollToEnd()
    {
        for (int i = 0; i < 200; ++i) {
            const double before = sm()->scrollState().scroll()->verticalOffset();
            wheel(body(), QPoint(100, 100), -360);
            if (sm()->scrollState().scroll()->verticalOffset() == before)
                break;
        }
    }

    // The firm's number format: the grid writes its numbers with it.
    std::optional<FirmConfigScope> m_firm;
    static inline const QString kSaveKey = QStringLiteral("form_grid_test_grid");
    ManualGridScheduler clock;
    // Made anew by resetGrid(), as a form makes its controller with the grid.
    std::unique_ptr<FormGridController> m_controller = std::make_unique<FormGridController>();
    FormGridController &controller() const { return *m_controller; }
    std::unique_ptr<QWidget> window;
    FormGrid *formGrid = nullptr;
    std::map<int, Json> pages;
    QSet<int> hold;
    bool failing = false;
    std::vector<Call> calls;
};
