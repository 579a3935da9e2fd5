// A screen closed while its model waits for the server destroys the model; the answer that comes
// later must then do nothing: no write into the model, no further request, no dialog or toast.
#include "model/cust_info_model.h"
#include "model/finance_model.h"
#include "model/goods_info_model.h"
#include "model/goods_list_model.h"
#include "model/goods_model_fixture.h"
#include "model/statement_model.h"
#include "model/supplier_info_model.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

// One model operation under way. The test holds the only owner of the model.
struct Underway
{
    // The shared_ptr<void> keeps the deleter of the type it was made with, so resetting it runs
    // the real model's destructor.
    std::shared_ptr<void> model;
    // Kept apart from the model so that the end of the operation can still be observed after the
    // model has been destroyed.
    QCoro::Task<> task;
    std::function<bool()> completed; // reads the model, so only while it stays
};

// The model comes in as a raw pointer on purpose: a shared_ptr parameter would sit in the
// coroutine frame and keep the model alive, and the test's reset would then destroy nothing. The
// pointer is used only to start the operation, before the first suspension. The operation's own
// result is dropped, which lets operations with different result types share Task<>.
template <class M, class Op> QCoro::Task<> drive(M *model, Op op)
{
    co_await op(*model);
}

// Starts the operation and packs what the tests need to follow it. A QCoro task runs at once up to
// its first suspension, so server answers and model fields must be in place before this call. Both
// raw pointers are taken before the move, which leaves the local shared_ptr empty.
template <class M, class Op, class Done> Underway started(std::shared_ptr<M> model, Op op, Done done)
{
    Underway run;
    run.task = drive(model.get(), op);
    run.completed = [m = model.get(), done] { return done(*m); };
    run.model = std::move(model);
    return run;
}

// The using declarations make server and ui public, because the operations below are free
// functions that reach them through a fixture reference.
class ModelGoneFixture : public GoodsModelFixture
{
public:
    using GoodsModelFixture::server;
    using GoodsModelFixture::ui;

    // The answer to method and path waits until the test releases it.
    void hold(const char *method, const char *path, Json answer)
    {
        // The handler captures a copy of the reply, so it stays valid after this function returns
        // and serves any request to this method and path.
        StandinServer::Reply reply = StandinServer::Reply::json(answer);
        reply.held = true;
        server.on(method, path, [reply](const StandinServer::Request &) { return reply; });
    }

    // Polls for up to 5 seconds while running the event loop, which the client needs to get its
    // request out. The count must be exactly one: with two answers held at the same time the wait
    // fails.
    bool heldOne() const
    {
        return QTest::qWaitFor([this] { return server.heldCount() == 1; }, 5000);
    }

    // Looks only at the task, so it may be called after the model has gone.
    static bool finishes(const Underway &run)
    {
        return QTest::qWaitFor([&run] { return run.task.isReady(); }, 5000);
    }

protected:
    void SetUp() override
    {
        GoodsModelFixture::SetUp();
        // Set on the shared Firm state after the base set-up, so that no step there can overwrite
        // it.
        Firm::data.modifyTp = true;
    }

    // Everything the scripted dialogs and toasts recorded, one line each.
    QStringList uiLog() const
    {
        // Lines are grouped by kind and not by time, so a later toast lands in the middle of the
        // log. Two logs therefore can't be compared by cutting off the old length; uiSince takes
        // out matching lines instead.
        QStringList out;
        for (const auto &t : ui->toasts)
            out << "toast " + t.message;
        for (const QString &t : ui->tips)
            out << "tips " + t;
        for (const QString &c : ui->confirms)
            out << "confirm " + c;
        for (const QString &c : ui->certains)
            out << "certain " + c;
        for (const QString &i : ui->inputs)
            out << "input " + i;
        for (const auto &r : ui->routes)
            out << "route " + r.name;
        for (qsizetype i = 0; i < ui->selects.size(); ++i)
            out << QStringLiteral("select");
        for (const auto &p : ui->progress)
            out << "progress " + p.kind;
        for (const auto &c : ui->chooses)
            out << "choose " + c.title;
        // A counter becomes that many equal lines, so a second loading box shows up as one more
        // "loading".
        for (int i = 0; i < ui->loadingShown; ++i)
            out << QStringLiteral("loading");
        for (int i = 0; i < ui->toastsDismissed; ++i)
            out << QStringLiteral("dismiss");
        return out;
    }

    // What the log holds beyond `before`.
    QStringList uiSince(const QStringList &before) const
    {
        // Removes one match for each earlier line, so repeats still count: with one "loading"
        // before and two "loading" and a "dismiss" now, one "loading" and the "dismiss" remain.
        QStringList added = uiLog();
        for (const QString &line : before)
            added.removeOne(line);
        return added;
    }
};

CustomerData customer()
{
    CustomerData c;
    c.id = 7;
    c.name = "甲";
    c.tel = "138";
    c.iniDebt = 12.5;
    c.discount = 1;
    c.settleDays = 15;
    c.status = 1;
    return c;
}

Json customerRows()
{
    return okAnswer(Json::array({Json{{"id", 7}, {"name", "甲"}}}));
}

// The single colour is what makes emptyColor() false once goodsInfoLoad has finished.
Json goodsInfoRows()
{
    return okAnswer(Json::array({Json{{"id", 31},
                                      {"name", "保温杯"},
                                      {"code", "B-01"},
                                      {"unit_id", 10},
                                      {"unit_name", "个"},
                                      {"color", {{{"id", 1}, {"name", "红"}}}},
                                      {"spec", {{{"id", 100}, {"name", "个"}, {"unit_rate", 1.0}}}}}}));
}

// The figures agree with each other: the bill's 10 is 4 in cash plus 6 owed, and the previous debt
// of 5 plus 10 less the 4 paid gives the current debt of 11.
Json statementPage()
{
    return okAnswer(Json{{"bill_list", Json::array({Json{{"id", 1},
                                                         {"type_id", 7},
                                                         {"code", "XS1"},
                                                         {"date", "2024-03-05"},
                                                         {"final_total", 10.0},
                                                         {"cash_money", 4.0},
                                                         {"debt_money", 6.0},
                                                         {"detail", Json::array()}}})},
                         {"prev_debt", 5.0},
                         {"curr_total", 10.0},
                         {"curr_money", 4.0},
                         {"curr_debt", 11.0}});
}

GoodsListData goodsRow(qint64 id)
{
    GoodsListData row;
    row.id = id;
    row.status = 1;
    row.createTime = QStringLiteral("2026-01-01 10:00");
    return row;
}

// Serves the saves, whose completion is read from the arrival of their second request and not from
// a field of the model.
bool sentTo(const ModelGoneFixture &t, const char *path)
{
    return !t.server.requestsTo(QString::fromLatin1(path)).isEmpty();
}

// --- The operations ---------------------------------------------------------------------------

Underway customerInfoLoad(ModelGoneFixture &t)
{
    // Each operation holds exactly one answer, since the tests wait for one held reply and expect
    // to release one. The other paths answer at once.
    t.hold("GET", "report/account/total", okAnswer(Json{{"bill_count", 3}, {"debt", 80.0}}));
    t.server.onJson("GET", "base/customer/label", okAnswer(Json::array({Json{{"id", 3}, {"name", "大客户"}}})));
    t.server.onJson("GET", "base/customer/address", okAnswer(Json::array()));
    t.server.onJson("GET", "mall/points/total", okAnswer(Json{{"total_points", 66}}));
    // Completion is read from three answers, the account total, the labels and the points, so the
    // held one alone does not satisfy it.
    return started(
        std::make_shared<CustInfoModel>(), [](CustInfoModel &m) { return m.copyCustomerInfo(customer()); },
        [](const CustInfoModel &m) { return m.accountTotal && m.labelList.size() == 1 && m.points == 66; });
}

Underway supplierInfoLoad(ModelGoneFixture &t)
{
    t.hold("GET", "report/account/total", okAnswer(Json{{"bill_count", 1}, {"debt", 9.0}}));
    t.server.onJson("GET", "base/customer/label", okAnswer(Json::array({Json{{"id", 3}, {"name", "大客户"}}})));
    return started(
        std::make_shared<SupplierInfoModel>(),
        [](SupplierInfoModel &m) {
            SupplierData s;
            s.id = 4;
            s.name = QStringLiteral("丙");
            s.status = 1;
            return m.loadSupplierInfo(s);
        },
        [](const SupplierInfoModel &m) { return m.accountTotal && m.labelList.size() == 1; });
}

Underway goodsInfoLoad(ModelGoneFixture &t)
{
    t.hold("GET", "base/goods/info", goodsInfoRows());
    return started(
        std::make_shared<GoodsInfoModel>(), [](GoodsInfoModel &m) { return m.loadGoodsInfo(31); },
        [](const GoodsInfoModel &m) { return m.nameCtrl == QStringLiteral("保温杯") && !m.emptyColor(); });
}

Underway goodsSaveAfterItsCheck(ModelGoneFixture &t)
{
    // Holding the check puts the model's end between the check and the write. The write has an
    // answer too: a model that stays needs it to finish, and a save that went on without its model
    // would be counted as a further request.
    t.hold("GET", "base/goods/duplicate_check", okAnswer());
    t.server.onJson("POST", "base/goods/info",
                    okAnswer(Json{{"id", 55}, {"status", 1}, {"create_time", "2026-01-01"}}));
    auto model = std::make_shared<GoodsInfoModel>();
    // Filled in before started(), because the save begins running inside that call.
    model->nameCtrl = QStringLiteral("杯");
    return started(
        std::move(model), [](GoodsInfoModel &m) { return m.saveGoodsInfo(std::nullopt, Json::object()); },
        [&t](const GoodsInfoModel &) { return sentTo(t, "base/goods/info"); });
}

Underway customerSaveAfterItsCheck(ModelGoneFixture &t)
{
    t.hold("GET", "base/tp/duplicate_check", okAnswer(""));
    t.server.onJson("POST", "base/customer/list", customerRows());
    auto model = std::make_shared<CustInfoModel>();
    model->nameText = QStringLiteral("甲");
    model->telText = QStringLiteral("138");
    return started(
        std::move(model), [](CustInfoModel &m) { return m.saveCustomerInfo(7); },
        [&t](const CustInfoModel &) { return sentTo(t, "base/customer/list"); });
}

Underway goodsSelectAll(ModelGoneFixture &t)
{
    // The count of 12 differs from the two rows loaded below, so selectedCount == 12 can't come
    // from counting the loaded rows.
    t.hold("GET", "base/goods/count", okAnswer(Json{{"count", 12}}));
    auto model = std::make_shared<GoodsListModel>();
    model->goodsList = {goodsRow(1), goodsRow(2)};
    return started(
        std::move(model), [](GoodsListModel &m) { return m.selectAllGoods(true); },
        [](const GoodsListModel &m) { return m.selectedCount == 12; });
}

Underway goodsShelves(ModelGoneFixture &t)
{
    // The selected row's onShelves flag must still be false while this answer is held and true
    // after it, so the row changes only once the server has accepted.
    t.hold("POST", "base/goods/batch_edit_mall", okAnswer());
    auto model = std::make_shared<GoodsListModel>();
    model->selectedGoods = {goodsRow(1)};
    return started(
        std::move(model), [](GoodsListModel &m) { return m.batchEditShelves(true); },
        [](const GoodsListModel &m) { return m.selectedGoods.first().onShelves; });
}

Underway statementWithGoodsLines(ModelGoneFixture &t)
{
    // The waiting box is opened before the request is held, so its line is already in the earlier
    // log and only its closing counts as new.
    t.hold("GET", "report/statement/detail", statementPage());
    return started(
        std::make_shared<StatementModel>(7, QStringLiteral("甲")),
        [](StatementModel &m) {
            StatementModel::LoadOptions options;
            options.containDetail = true;
            return m.loadList(true, options);
        },
        [](const StatementModel &m) { return m.billList.size() == 1 && m.currDebt == 11.0; });
}

Underway statementExport(ModelGoneFixture &t)
{
    t.hold("GET", "report/statement/detail", statementPage());
    return started(
        std::make_shared<StatementModel>(7, QStringLiteral("甲")), [](StatementModel &m) { return m.exportExcel(); },
        [&t](const StatementModel &) {
            // This also runs before the answer is released, when there may be no route yet, and
            // last() must not be called on an empty list.
            return !t.ui->routes.isEmpty() && t.ui->routes.last().name == ExcelModel::saveRoute;
        });
}

Underway financeReport(ModelGoneFixture &t)
{
    t.hold("GET", "report/finance/total",
           okAnswer(Json::array({Json{{"subject_code", "6001"}, {"subject_name", "收入"}, {"total", 5.0}}})));
    return started(
        std::make_shared<FinanceModel>(), [](FinanceModel &m) { return m.getFinanceTotal(); },
        [](const FinanceModel &m) { return m.incomeList().size() == 1; });
}

// start is a function and not a ready Underway, because the table is built before any test runs,
// while an operation needs the fixture and server of its own test.
struct GoneCase
{
    const char *name;
    Underway (*start)(ModelGoneFixture &);
    QStringList uiWhenGone; // what the window is still told once the model has gone
};

const GoneCase kCases[] = {
    {"CustomerInfoLoad", customerInfoLoad, {}},
    {"SupplierInfoLoad", supplierInfoLoad, {}},
    {"GoodsInfoLoad", goodsInfoLoad, {}},
    {"GoodsSaveAfterItsCheck", goodsSaveAfterItsCheck, {}},
    {"CustomerSaveAfterItsCheck", customerSaveAfterItsCheck, {}},
    {"GoodsSelectAll", goodsSelectAll, {}},
    {"GoodsShelves", goodsShelves, {}},
    // The waiting box the load opened belongs to the window and goes with the answer.
    {"StatementWithGoodsLines", statementWithGoodsLines, {"dismiss"}},
    {"StatementExport", statementExport, {}},
    {"FinanceReport", financeReport, {}},
};

class ModelGone : public ModelGoneFixture, public ::testing::WithParamInterface<GoneCase>
{
};

TEST_P(ModelGone, TheLateAnswerDoesNothing)
{
    Underway run = GetParam().start(*this);
    // A fatal check, as everything after it relies on the operation being suspended at the held
    // answer.
    ASSERT_TRUE(heldOne());
    // Both snapshots are taken once the operation is waiting, so what it sent and showed up to
    // then is not counted against it.
    const qsizetype sentBefore = server.requests().size();
    const QStringList uiBefore = uiLog();

    // This was the only owner, so the model is destroyed here, in the middle of its operation.
    // From now on run.completed holds a dangling pointer and must not be called.
    run.model.reset();
    ASSERT_EQ(server.releaseHeld(), 1);
    // Every further request the operation would send is awaited by it, so it would have arrived
    // before the operation ends.
    ASSERT_TRUE(finishes(run));
    EXPECT_EQ(server.requests().size(), sentBefore);
    EXPECT_EQ(uiSince(uiBefore), GetParam().uiWhenGone);
}

// The counterpart to the test above: it runs the same operations with the model kept. Without it,
// an operation that never did anything would pass as having stopped correctly.
TEST_P(ModelGone, AModelThatStaysFinishesTheOperation)
{
    Underway run = GetParam().start(*this);
    ASSERT_TRUE(heldOne());
    // Shows that the completion check is not already met by the initial fields or by the answers
    // that were not held.
    EXPECT_FALSE(run.completed());
    ASSERT_EQ(server.releaseHeld(), 1);
    ASSERT_TRUE(finishes(run));
    EXPECT_TRUE(run.completed());
}

INSTANTIATE_TEST_SUITE_P(Operations, ModelGone, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GoneCase> &i) { return std::string(i.param.name); });

// The new picture is stored before the record that names it: the editor going while the record is
// written leaves it stored and shows nothing more, and the firm's switches the goods turned on are
// set once the record is accepted.
class SaveGoneAtTheRecord : public ModelGoneFixture
{
protected:
    void SetUp() override
    {
        ModelGoneFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        // The local QFile closes at the end of this function, which flushes the bytes to disk
        // before a save reads the picture.
        QFile f(picture());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("jpeg bytes");
    }

    QString picture() const { return dir.filePath(QStringLiteral("p.jpg")); }

    ImgData newPicture() const
    {
        ImgData img;
        img.source = ImgSource::file;
        img.path = picture();
        img.exName = QStringLiteral("jpg");
        return img;
    }

    // Runs the save until its record is held, drops the model, then lets the record be accepted.
    void dropWhileTheRecordIsWritten(Underway run, const char *recordPath)
    {
        // A failed ASSERT leaves only this helper, so the lines after the call in the test body
        // still run.
        ASSERT_TRUE(heldOne());
        ASSERT_EQ(server.requestsTo(QString::fromLatin1(recordPath)).size(), 1);
        // With the record still unanswered, one stored picture proves that the upload does not
        // wait for the record to be accepted.
        ASSERT_EQ(puts().size(), 1) << "stored before the record names it";
        const QStringList uiBefore = uiLog();
        run.model.reset();
        ASSERT_EQ(server.releaseHeld(), 1);
        ASSERT_TRUE(finishes(run));
        // The count is unchanged, so the late answer caused no second upload.
        ASSERT_EQ(puts().size(), 1);
        const Json body = server.requestsTo(QString::fromLatin1(recordPath)).first().bodyJson();
        // The helper serves two kinds of record, which name their picture under either "photo" or
        // "img".
        const char *key = body.contains("photo") ? "photo" : "img";
        // The record must name exactly the stored object: a value of "a/b.jpg" calls for an upload
        // to "cos/a/b.jpg".
        EXPECT_EQ(puts().first().path, "cos/" + QString::fromStdString(body[key].get<std::string>()));
        // The editor's messages are not shown, and nothing is deleted.
        EXPECT_EQ(uiSince(uiBefore), QStringList());
        // The accepted record refers to the picture, so deleting it would leave the record
        // pointing at nothing.
        EXPECT_TRUE(server.requestsTo(QStringLiteral("other/cos/delete")).isEmpty());
    }

    // Belongs to the fixture so that the file lasts for the whole test; the directory is removed
    // when the fixture is destroyed.
    QTemporaryDir dir;
};

TEST_F(SaveGoneAtTheRecord, AGoodsPictureIsStillStored)
{
    // Here the check answers at once and the record is held, the reverse of
    // goodsSaveAfterItsCheck, so the model goes one step later in the same save.
    server.onJson("GET", "base/goods/duplicate_check", okAnswer());
    hold("POST", "base/goods/info", okAnswer(Json{{"id", 55}, {"status", 1}, {"create_time", "2026-01-01"}}));
    auto model = std::make_shared<GoodsInfoModel>();
    model->nameCtrl = QStringLiteral("杯");
    model->batchState = true;
    model->mainImg = newPicture();
    // The completion check is a constant because the helper drops the model and never calls it.
    Underway run = started(
        std::move(model), [](GoodsInfoModel &m) { return m.saveGoodsInfo(std::nullopt, Json::object()); },
        [](const GoodsInfoModel &) { return true; });
    dropWhileTheRecordIsWritten(std::move(run), "base/goods/info");
    // Firm's state is static and outlives the editor, so the switch can be set without the model.
    // An unset value reads as false and fails the check.
    EXPECT_TRUE(Firm::config->openBatch.optional().value_or(false));
}

TEST_F(SaveGoneAtTheRecord, ACustomerPictureIsStillStored)
{
    // Same order as in the goods test: the check passes straight away and the held answer is the
    // customer record's.
    server.onJson("GET", "base/tp/duplicate_check", okAnswer(""));
    hold("POST", "base/customer/list", customerRows());
    auto model = std::make_shared<CustInfoModel>();
    model->nameText = QStringLiteral("甲");
    model->telText = QStringLiteral("138");
    model->image = newPicture();
    Underway run = started(
        std::move(model), [](CustInfoModel &m) { return m.saveCustomerInfo(7); },
        [](const CustInfoModel &) { return true; });
    dropWhileTheRecordIsWritten(std::move(run), "base/customer/list");
}

} // namespace
