/*
 * Drives the print model and plain API requests against a demo service running inside the test,
 * and checks what the service lists, stores and refuses. The fixture opens the database, builds
 * the service on it and installs that on the server; the token kept in the preferences then
 * decides which user a request counts as. Tests switch the token to try the same action with and
 * without the template right. Where a change must last, they reopen the database before reading it
 * again, so that the answer comes from the file and not from something the old service held.
 */
#include "demo/demo_service.h"
#include "model/firm.h"
#include "model/model_fixture.h"
#include "model/print_model.h"
#include "network/api_request.h"
#include "util/prefs.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

#include <memory>

namespace {

// The print model's template store against the demo service on 127.0.0.1, its database in a
// file that a test can open again. "t-admin" is the administrator, "t-clerk" a user without the
// template right.
class DemoTemplatesTest : public ModelFixture
{
protected:
    // The base goes first, since the server used here belongs to it. Firm::data.modifyTemplate is
    // switched on for each test and stays on when a test changes to the clerk's token, so the two
    // users differ by the token alone.
    void SetUp() override
    {
        ModelFixture::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        server.setGate({});
        Firm::data.modifyTemplate = true;
        Prefs::getInstance().putString(QStringLiteral("accessToken"), QStringLiteral("t-admin"));
        open();
    }

    // Takes things down in the reverse order of their use: the server drops its fallback before
    // the service goes, and the service goes before the database it was built on. The token is
    // removed because the preferences are shared and would carry it into later tests.
    void TearDown() override
    {
        server.setFallback({});
        service.reset();
        db.reset();
        Prefs::getInstance().remove(QStringLiteral("accessToken"));
        ModelFixture::TearDown();
    }

    // The file name is the same at each call, so a later call finds what an earlier one left. The
    // database must be open before the service is built, because the service is given a reference
    // to it.
    void open()
    {
        auto opened = DemoDb::open(m_dir.filePath(QStringLiteral("demo.sqlite")));
        ASSERT_TRUE(opened.ok()) << opened.error().message.toStdString();
        db = std::move(opened).value();
        service = std::make_unique<DemoService>(*db, QString(), QByteArray(), QByteArray());
        // Stands in for the lookup of tokens with two fixed users. A token other than these two
        // belongs to nobody.
        service->userOfToken = [](DemoDb &, const QString &token) -> std::optional<DemoUser> {
            if (token == u"t-admin")
                return DemoUser{1, 1, QStringLiteral("13800000001"), QStringLiteral("管理员"), true, Json::object()};
            if (token == u"t-clerk")
                return DemoUser{2, 1, QStringLiteral("13800000002"), QStringLiteral("店员"), false,
                                Json{{"modify_template", false}}};
            return std::nullopt;
        };
        service->install(server);
    }

    // Imitates a restart: the same order of removal as in TearDown, then the same file opened by a
    // new service. The preferences and the print model are not touched, so the token and the
    // model's current template stay.
    void reopen()
    {
        server.setFallback({});
        service.reset();
        db.reset();
        open();
    }

    // One shared instance, so what a test leaves in the model is still there for the next; a test
    // that builds a template starts with initTemplate.
    static PrintModel &model() { return PrintModel::instance(); }

    QList<TemplateListData> templatesOf(qint64 type) { return QCoro::waitFor(model().loadTemplateList(type)); }

    // A missing template is recorded as a failure with its id, and a blank record is returned so
    // that the caller can go on. An ASSERT is not possible here, since it needs a function that
    // returns nothing.
    PrtTemplateData detail(qint64 id)
    {
        const std::optional<PrtTemplateData> t = QCoro::waitFor(model().loadTemplateDetail(id));
        EXPECT_TRUE(t.has_value()) << id;
        return t.value_or(PrtTemplateData{});
    }

    static QStringList names(const QList<TemplateListData> &list)
    {
        QStringList out;
        for (const TemplateListData &t : list)
            out << t.name.value_or(QString());
        return out;
    }

    // Members are destroyed in reverse order, so the directory, which deletes itself with its
    // contents, goes after the database that has a file open in it, and the service goes before
    // both.
    QTemporaryDir m_dir;
    std::unique_ptr<DemoDb> db;
    std::unique_ptr<DemoService> service;
};

TEST_F(DemoTemplatesTest, EachBillTypeListsItsTemplatesWhichLoadWithTheirRows)
{
    const QList<TemplateListData> sales = templatesOf(4);
    EXPECT_EQ(names(sales), (QStringList{"销售单（A4）", "小票（80mm）"}));
    ASSERT_EQ(sales.size(), 2);
    EXPECT_EQ(sales[0].pageType, std::optional<qint64>(4));
    EXPECT_EQ(sales[0].marginTop, std::optional<double>(20));
    EXPECT_EQ(names(templatesOf(14)), QStringList{"收付款单（A5）"});
    // A bill type without templates gives an empty list.
    EXPECT_TRUE(templatesOf(99).isEmpty());

    const PrtTemplateData a4 = detail(sales[0].id);
    EXPECT_EQ(a4.id, std::optional<qint64>(sales[0].id.get()));
    EXPECT_EQ(a4.pageType, 4);
    EXPECT_EQ(a4.printType, 2);
    ASSERT_FALSE(a4.row.isEmpty());
    const auto table = std::find_if(a4.row.begin(), a4.row.end(), [](const PrtTemplateDataRow &r) {
        return r.rowType == std::optional<QString>(QStringLiteral("table"));
    });
    // The search may end without a hit, and the lines below dereference the iterator, so the test
    // stops here in that case.
    ASSERT_NE(table, a4.row.end());
    EXPECT_EQ(table->field.size(), 7);
    ASSERT_TRUE(table->total.has_value());
    EXPECT_EQ(table->total->size(), 2);

    seam->toasts.clear();
    EXPECT_FALSE(QCoro::waitFor(model().loadTemplateDetail(999)).has_value());
}

TEST_F(DemoTemplatesTest, AnUpdateKeepsThePageSetupAndNameAndLeavesTheRows)
{
    const qint64 id = templatesOf(4)[0].id;
    PrtTemplateData t = detail(id);
    // Counted before the rows are cleared below, as the number the service must still have after
    // the update.
    const qsizetype rows = t.row.size();
    t.name = QStringLiteral("销售单（横向）");
    t.landscape = true;
    t.marginLeft = 33;
    t.pageDiv = 2;
    t.row.clear(); // an update carries no rows; the kept ones stay
    ASSERT_TRUE(QCoro::waitFor(model().updateTemplate(t)));
    reopen();
    const PrtTemplateData kept = detail(id);
    EXPECT_EQ(kept.name, "销售单（横向）");
    EXPECT_TRUE(kept.landscape);
    EXPECT_EQ(kept.marginLeft, std::optional<double>(33));
    EXPECT_EQ(kept.pageDiv, 2);
    EXPECT_EQ(kept.row.size(), rows);

    // Refused without the right, and for a paper the table has not.
    Prefs::getInstance().putString(QStringLiteral("accessToken"), QStringLiteral("t-clerk"));
    t.name = QStringLiteral("店员改的");
    EXPECT_FALSE(QCoro::waitFor(model().updateTemplate(t)));
    Prefs::getInstance().putString(QStringLiteral("accessToken"), QStringLiteral("t-admin"));
    // The record still carries the clerk's name from above, so the unchanged name checked below
    // covers this refusal too: a request with a bad paper must not be applied in part.
    t.pageType = 9;
    EXPECT_FALSE(QCoro::waitFor(model().updateTemplate(t)));
    EXPECT_EQ(detail(id).name, "销售单（横向）");
    EXPECT_EQ(detail(id).pageType, 4);
}

TEST_F(DemoTemplatesTest, TheGalleryCopiesATemplateForOneBillTypeAndADeletedOneIsGone)
{
    const auto gallery =
        QCoro::waitFor(apiRequest<TemplateListEntity>(Method::GET, QStringLiteral("other/template/sys/list"),
                                                      Json{{"type_id", 4}}));
    ASSERT_TRUE(gallery.ok);
    const QList<TemplateListData> offered = dataList(gallery);
    ASSERT_EQ(offered.size(), 3);
    // The empty object is the query and the object after it the body: the gallery template to copy
    // and the bill type to copy it for. The answer's "data" is the bare id of the new template,
    // not a record.
    const auto added = QCoro::waitFor(apiRequest<Json>(Method::POST, QStringLiteral("other/template/sys/list"),
                                                       Json::object(), Json{{"id", offered[0].id.get()}, {"type_id", 5}}));
    ASSERT_TRUE(added.ok);
    ASSERT_TRUE(added.data && (*added.data)["data"].is_number_integer());
    const qint64 id = (*added.data)["data"].get<qint64>();
    EXPECT_EQ(names(templatesOf(5)).last(), offered[0].name.value_or(QString()));
    EXPECT_EQ(names(templatesOf(4)).size(), 2) << "only the bill type it was added for";
    const PrtTemplateData copy = detail(id);
    EXPECT_EQ(copy.billTypeId, "5");
    EXPECT_FALSE(copy.row.isEmpty());

    ASSERT_TRUE(QCoro::waitFor(model().deleteTemplate(id)));
    // The copy was last in this list; without it the two others of bill type 5 remain.
    EXPECT_EQ(names(templatesOf(5)).size(), 2);
    EXPECT_FALSE(QCoro::waitFor(model().loadTemplateDetail(id)).has_value());
}

TEST_F(DemoTemplatesTest, ADatabaseKeptFromBeforeTheTemplatesGetsThemOnItsNextStart)
{
    // Makes the file look as if templates had never been in it: the records of both kinds go, and
    // so does the mark that they were seeded. The running service does not bring them back, which
    // the empty list confirms; the next start does.
    db->exec(QStringLiteral("DELETE FROM record WHERE kind IN ('prt_template', 'prt_template_sys')"));
    db->exec(QStringLiteral("DELETE FROM meta WHERE key = 'templates_seeded'"));
    EXPECT_TRUE(templatesOf(4).isEmpty());
    reopen();
    EXPECT_EQ(templatesOf(4).size(), 2);
    reopen();
    EXPECT_EQ(templatesOf(4).size(), 2) << "seeded once";
}

TEST_F(DemoTemplatesTest, TheCatalogueNamesTheTotalsAndTheGoodsTable)
{
    const QList<PrtFieldData> groups = QCoro::waitFor(model().loadPrtFieldList());
    ASSERT_FALSE(groups.isEmpty());
    QList<qint64> textIds;
    // Points into the list of groups, which therefore has to stay alive and unchanged to the end
    // of the test.
    const PrtFieldData *goods = nullptr;
    for (const PrtFieldData &g : groups) {
        if (g.tabField.value_or(false))
            goods = &g;
        else
            for (const PrtFieldDataFieldList &f : g.fieldList)
                textIds << f.id.value_or(0);
    }
    // These ids must be among the text fields; further ones and their order are left open, unlike
    // the goods keys below, which are compared exactly.
    for (const qint64 id : {30, 6, 102, 7, 11, 12, 105, 106, 107})
        EXPECT_TRUE(textIds.contains(id)) << id;
    ASSERT_TRUE(goods);
    QStringList keys;
    for (const PrtFieldDataFieldList &f : goods->fieldList) {
        keys << f.key;
        EXPECT_EQ(f.entity, "goods");
        EXPECT_EQ(f.tabField, std::optional<bool>(true));
    }
    EXPECT_EQ(keys, (QStringList{"row_no", "code", "name", "spec_name", "color_name", "size_name", "qty", "price",
                                 "total", "photo"}));
    // In the order just checked, index 4 is color_name and index 5 is size_name.
    const PrtFieldDataFieldList &colour = goods->fieldList[4];
    EXPECT_EQ(colour.id, std::optional<qint64>(42));
    EXPECT_EQ(colour.subEntity, "item_list");
    EXPECT_EQ(colour.style, "二级明细");
    EXPECT_EQ(goods->fieldList[5].id, std::optional<qint64>(43));
}

TEST_F(DemoTemplatesTest, ASavedTemplateIsKeptWithItsRowsAndASecondSaveReplacesIt)
{
    // The template is built as the client would do it: a blank one 80 wide, then one text row with
    // one field.
    PrtTemplateData blank;
    blank.pageWidth = 80;
    model().initTemplate(blank);
    model().buildTemplateRowList();
    PrintRow row;
    row.row.rowOrder = 0;
    row.row.firstRowHeight = 0;
    row.row.rowType = QStringLiteral("text");
    row.addField(QStringLiteral("text"), {.value = QStringLiteral("欢迎光临")});
    model().insertTemplateRow(row.cells, row);

    const std::optional<qint64> code = QCoro::waitFor(model().saveTemplate(QStringLiteral("新小票"), {4, 9}));
    ASSERT_EQ(code, std::optional<qint64>(0));
    ASSERT_TRUE(model().printTemplate().id);
    // The first save leaves the id in the model. The second save below relies on it to change the
    // same template, and the check after it wants the id unchanged.
    const qint64 id = *model().printTemplate().id;
    reopen();
    EXPECT_EQ(names(templatesOf(9)).last(), "新小票");
    PrtTemplateData kept = detail(id);
    // The bill types come back as one text joined by commas, so {4, 9} reads "4,9".
    EXPECT_EQ(kept.billTypeId, "4,9");
    EXPECT_EQ(kept.pageType, 1);
    ASSERT_EQ(kept.row.size(), 1);
    ASSERT_EQ(kept.row[0].field.size(), 1);
    EXPECT_EQ(kept.row[0].field[0].value, "欢迎光临");

    // The second save replaces the rows and keeps the template's place.
    const qsizetype listed = templatesOf(4).size();
    model().templateRows[0].row.field[0].value = QStringLiteral("谢谢惠顾");
    // Saved for bill type 4 alone this time, so the template has to leave the list of type 9 while
    // the length of the list of type 4 stays the same.
    ASSERT_EQ(QCoro::waitFor(model().saveTemplate(QStringLiteral("新小票"), {4})), std::optional<qint64>(0));
    EXPECT_EQ(model().printTemplate().id, std::optional<qint64>(id));
    EXPECT_EQ(templatesOf(4).size(), listed);
    kept = detail(id);
    ASSERT_EQ(kept.row.size(), 1);
    EXPECT_EQ(kept.row[0].field[0].value, "谢谢惠顾");
    EXPECT_TRUE(templatesOf(9).isEmpty() || names(templatesOf(9)).last() != "新小票");

    // Refused: without the right, without a name, with a row of no known kind, for a lost id.
    struct Case
    {
        const char *name;
        const char *token;
        Json body;
    };
    // A body the refusals below are derived from, each spoiling one thing. The first case spoils
    // nothing but the user; the blank name is a single space, which has to count as no name.
    const Json good = Json{{"id", id}, {"name", "x"}, {"page_type", 1}, {"row", Json::array()}};
    Json badRow = good;
    badRow["row"] = Json::array({Json{{"row_type", "chart"}}});
    Json noName = good;
    noName["name"] = " ";
    Json lost = good;
    lost["id"] = 9999;
    const Case refused[] = {{"no right", "t-clerk", good}, {"no name", "t-admin", noName},
                            {"unknown row", "t-admin", badRow}, {"lost id", "t-admin", lost}};
    for (const Case &c : refused) {
        SCOPED_TRACE(c.name);
        Prefs::getInstance().putString(QStringLiteral("accessToken"), QString::fromLatin1(c.token));
        const auto answer = QCoro::waitFor(
            apiRequest<Json>(Method::PUT, QStringLiteral("other/template/prt/list"), Json::object(), c.body));
        EXPECT_FALSE(answer.ok);
    }
    Prefs::getInstance().putString(QStringLiteral("accessToken"), QStringLiteral("t-clerk"));
    Json fresh = good;
    // A new template is posted without an id, and creating one needs the right just as changing
    // one does.
    fresh.erase("id");
    EXPECT_FALSE(QCoro::waitFor(apiRequest<Json>(Method::POST, QStringLiteral("other/template/prt/list"),
                                                 Json::object(), fresh))
                     .ok);
    Prefs::getInstance().putString(QStringLiteral("accessToken"), QStringLiteral("t-admin"));
    // The bodies above carry an empty row list or an unknown row, so an accepted one would have
    // replaced the single row kept here.
    EXPECT_EQ(detail(id).row.size(), 1) << "nothing refused was kept";
}

// The preferred template comes first in the lists of its bill types from then on. A clerk without
// the template right may neither prefer one nor copy one from the gallery; nothing changes.
TEST_F(DemoTemplatesTest, APreferredTemplateComesFirstAndOnlyWithTheRight)
{
    QList<TemplateListData> sales = templatesOf(4);
    ASSERT_EQ(sales.size(), 2);
    const qint64 second = sales[1].id.get();
    const QStringList before = names(sales);

    Prefs::getInstance().putString(QStringLiteral("accessToken"), QStringLiteral("t-clerk"));
    seam->toasts.clear();
    EXPECT_FALSE(QCoro::waitFor(model().topTemplate(second)));
    // value(0) gives a default toast when none was shown, so a missing message fails the check and
    // does not read past the list. The message has to name the right that the clerk lacks.
    EXPECT_TRUE(seam->toasts.value(0).message.contains(QStringLiteral("删改打印模板")))
        << seam->toasts.value(0).message.toStdString();
    const auto gallery = QCoro::waitFor(
        apiRequest<TemplateListEntity>(Method::GET, QStringLiteral("other/template/sys/list"), Json{{"type_id", 4}}));
    // The clerk may read the gallery; the refusal concerns the copying alone.
    ASSERT_TRUE(gallery.ok);
    ASSERT_FALSE(dataList(gallery).isEmpty());
    const auto copied =
        QCoro::waitFor(apiRequest<Json>(Method::POST, QStringLiteral("other/template/sys/list"), Json::object(),
                                        Json{{"id", dataList(gallery)[0].id.get()}, {"type_id", 4}}));
    EXPECT_FALSE(copied.ok);
    EXPECT_EQ(names(templatesOf(4)), before);

    Prefs::getInstance().putString(QStringLiteral("accessToken"), QStringLiteral("t-admin"));
    ASSERT_TRUE(QCoro::waitFor(model().topTemplate(second)));
    reopen();
    sales = templatesOf(4);
    ASSERT_EQ(sales.size(), 2);
    EXPECT_EQ(sales[0].id.get(), second);
    // With two templates, preferring the second swaps them, and the order holds after a restart.
    EXPECT_EQ(names(sales), (QStringList{before[1], before[0]}));
    EXPECT_FALSE(QCoro::waitFor(model().topTemplate(9999))) << "a lost id";
}

TEST_F(DemoTemplatesTest, TheWholeGalleryIsListedWhenNoBillTypeIsAsked)
{
    // The query is empty, with no "type_id" in it.
    const auto all = QCoro::waitFor(
        apiRequest<TemplateListEntity>(Method::GET, QStringLiteral("other/template/sys/list"), Json::object()));
    ASSERT_TRUE(all.ok);
    EXPECT_EQ(dataList(all).size(), 3);
}

} // namespace
