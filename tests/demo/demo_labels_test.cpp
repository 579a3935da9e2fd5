/*
 * Tests listing, saving, copying and deleting label templates by sending client requests to a demo
 * service that runs on a database file in a temporary directory. The stored access token decides
 * which of two firms a request acts for. The tests change state through send(), which reports
 * acceptance and an id, and read it back through list(). The service works on the open database,
 * so the two are replaced together: the service goes first when closing, the database comes first
 * when opening.
 */
#include "demo/demo_service.h"
#include "entity/other/label_field_entity.h"
#include "entity/other/label_template_entity.h"
#include "model/model_fixture.h"
#include "network/api_request.h"
#include "util/prefs.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

#include <memory>

namespace {

const QString kList = QStringLiteral("other/template/label/list");

// The label template paths of the demo service through the real client, its database in a file
// that a test can open again. "t-one" signs in to firm 1, "t-two" to firm 2.
class DemoLabelsTest : public ModelFixture
{
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        server.setGate({});
        signIn("t-one");
        open();
    }

    // The order matters: the server lets go of its fallback first, then the service goes, and the
    // database it was built on goes last. The token is removed because the preferences are shared
    // and would carry it into later tests.
    void TearDown() override
    {
        server.setFallback({});
        service.reset();
        db.reset();
        Prefs::getInstance().remove(QStringLiteral("accessToken"));
        ModelFixture::TearDown();
    }

    void open()
    {
        auto opened = DemoDb::open(m_dir.filePath(QStringLiteral("demo.sqlite")));
        ASSERT_TRUE(opened.ok()) << opened.error().message.toStdString();
        db = std::move(opened).value();
        service = std::make_unique<DemoService>(*db, QString(), QByteArray(), QByteArray());
        // Tokens are matched against two fixed values instead of the database; another token gives
        // no user.
        service->userOfToken = [](DemoDb &, const QString &token) -> std::optional<DemoUser> {
            if (token == u"t-one")
                return DemoUser{1, 1, QStringLiteral("13800000001"), QStringLiteral("管理员"), true, Json::object()};
            if (token == u"t-two")
                return DemoUser{2, 2, QStringLiteral("13800000002"), QStringLiteral("另一家"), true, Json::object()};
            return std::nullopt;
        };
        service->install(server);
    }

    // Closes and opens the same file, so only what was written to it is still there. The stored
    // token stays, so the same firm goes on reading.
    void reopen()
    {
        server.setFallback({});
        service.reset();
        db.reset();
        open();
    }

    // Sends no request; it only changes the token that later requests are answered by.
    static void signIn(const char *token)
    {
        Prefs::getInstance().putString(QStringLiteral("accessToken"), QString::fromLatin1(token));
    }

    static QList<LabelTemplateData> list(Json query = Json::object())
    {
        const auto answer = QCoro::waitFor(apiRequest<LabelTemplateEntity>(Method::GET, kList, std::move(query)));
        // A fatal ASSERT cannot be used in a function that returns a value, so a failed request is
        // recorded and the list is returned anyway.
        EXPECT_TRUE(answer.ok) << answer.msg.value_or(QString()).toStdString();
        return dataList(answer);
    }

    static QStringList names(const QList<LabelTemplateData> &templates)
    {
        QStringList out;
        for (const LabelTemplateData &t : templates)
            out << t.name;
        return out;
    }

    // Sends a change; the id the answer carries, or none when refused.
    std::optional<qint64> send(Method method, const QString &path, const Json &body)
    {
        const auto answer = QCoro::waitFor(apiRequest<Json>(method, path, Json::object(), body));
        lastMessage = answer.msg.value_or(QString());
        if (!answer.ok)
            return std::nullopt;
        const std::optional<Json> data = dataValue(answer);
        // An accepted change without an integer in its data gives 0, which is still a set
        // optional: EXPECT_TRUE(send(...)) checks acceptance, not the id.
        return data && data->is_number_integer() ? data->get<qint64>() : 0;
    }

    // Declared before the database so that it is destroyed, and its directory removed, after it.
    QTemporaryDir m_dir;
    std::unique_ptr<DemoDb> db;
    std::unique_ptr<DemoService> service;
    QString lastMessage;
};

TEST_F(DemoLabelsTest, EachFirmStartsWithTheStandardTemplateAndReadsTheCatalogue)
{
    const QList<LabelTemplateData> first = list();
    ASSERT_EQ(first.size(), 1);
    const LabelTemplateData &standard = first[0];
    EXPECT_EQ(standard.name, "标准");
    EXPECT_EQ(QList<qint64>({standard.width, standard.height, standard.gap}), QList<qint64>({40, 30, 2}));
    ASSERT_TRUE(standard.id.has_value());
    QStringList kinds;
    for (const LabelTemplateDataFields &f : standard.fields) {
        // A field of type qrcode with the entity "name,code" reads "qrcode:name,code"; comparing
        // whole lists also fixes the order of the fields.
        kinds << f.type.value_or(QString()) + u':' + f.entity.value_or(QString());
        EXPECT_EQ(f.templateId, standard.id);
    }
    EXPECT_EQ(kinds, (QStringList{"field:name", "field:price", "qrcode:name,code", "barcode:barcode"}));
    EXPECT_EQ(standard.fields[0].title, "品名：");
    EXPECT_EQ(standard.fields[1].fieldTitle, "零售价");

    const auto fields =
        QCoro::waitFor(apiRequest<LabelFieldEntity>(Method::GET, QStringLiteral("other/template/label/field")));
    ASSERT_TRUE(fields.ok);
    QStringList catalogue;
    for (const LabelFieldData &f : dataList(fields))
        catalogue << f.sourceTitle + u'=' + f.entity.value_or(QString());
    EXPECT_EQ(catalogue,
              (QStringList{"品名=name", "货号=code", "条码=barcode", "规格=spec_name", "颜色=color_name",
                           "尺码=size_name", "单位=unit_name", "零售价=price", "批次=batch_code", "生产日期=prod_date",
                           "保质期=exp_days", "到期日期=exp_date", "备注=comment", "描述=description"}));

    // The other firm has its own standard template; what one firm does the other does not see.
    ASSERT_TRUE(send(Method::POST, QStringLiteral("other/template/label/copy"), Json{{"id", *standard.id}}));
    signIn("t-two");
    const QList<LabelTemplateData> second = list();
    ASSERT_EQ(names(second), QStringList{"标准"});
    EXPECT_NE(second[0].id, standard.id);
    // Reading another firm's id is no error but finds nothing, while deleting it is refused.
    EXPECT_TRUE(list(Json{{"id", *standard.id}}).isEmpty());
    EXPECT_FALSE(send(Method::DELETE, kList, Json{{"id", *standard.id}}));
    EXPECT_EQ(lastMessage, "标签模板不存在");
    signIn("t-one");
    EXPECT_EQ(names(list()), (QStringList{"标准", "标准-副本"}));
}

TEST_F(DemoLabelsTest, TemplatesArePutListedByIdCopiedAndDeletedAndOutliveARestart)
{
    LabelTemplateData tmpl;
    tmpl.name = QStringLiteral("吊牌");
    tmpl.width = 30;
    tmpl.height = 50;
    tmpl.gap = 3;
    LabelTemplateDataFields text;
    text.type = QStringLiteral("text");
    text.value = QStringLiteral("新品");
    text.x = 4;
    text.y = 6;
    tmpl.fields << text;

    // Without an id the save creates a template; the check for more than 0 rules out the 0 that
    // send() gives when no id comes back.
    const std::optional<qint64> id = send(Method::PUT, kList, tmpl.toJson());
    ASSERT_TRUE(id && *id > 0);
    const QList<LabelTemplateData> byId = list(Json{{"id", *id}});
    ASSERT_EQ(names(byId), QStringList{"吊牌"});
    EXPECT_EQ(byId[0].height, 50);
    ASSERT_EQ(byId[0].fields.size(), 1);
    EXPECT_EQ(byId[0].fields[0].value, "新品");
    EXPECT_EQ(byId[0].fields[0].templateId, id);
    EXPECT_TRUE(list(Json{{"id", *id + 100}}).isEmpty()) << "an unknown id lists nothing";

    // With its id a save replaces the template.
    tmpl = byId[0];
    tmpl.name = QStringLiteral("吊牌（大）");
    tmpl.fields.clear();
    EXPECT_EQ(send(Method::PUT, kList, tmpl.toJson()), id);
    EXPECT_EQ(names(list()), (QStringList{"标准", "吊牌（大）"}));
    EXPECT_TRUE(list(Json{{"id", *id}})[0].fields.isEmpty());
    tmpl.id = *id + 100;
    EXPECT_FALSE(send(Method::PUT, kList, tmpl.toJson())) << "no template of that id to replace";
    Json negative = tmpl.toJson();
    // With the id cleared this is a new template again, so the refusal comes from the width and
    // not from the unknown id.
    negative["id"] = nullptr;
    negative["width"] = -1;
    EXPECT_FALSE(send(Method::PUT, kList, negative));

    const std::optional<qint64> copy =
        send(Method::POST, QStringLiteral("other/template/label/copy"), Json{{"id", *id}});
    ASSERT_TRUE(copy && *copy != *id);
    EXPECT_EQ(names(list(Json{{"id", *copy}})), QStringList{"吊牌（大）-副本"});

    EXPECT_TRUE(send(Method::DELETE, kList, Json{{"id", *id}}));
    EXPECT_FALSE(send(Method::DELETE, kList, Json{{"id", *id}}));
    EXPECT_FALSE(send(Method::DELETE, kList, Json::object()));
    // After the restart the deleted template must stay gone, and the copy must remain although the
    // template it came from was deleted.
    reopen();
    EXPECT_EQ(names(list()), (QStringList{"标准", "吊牌（大）-副本"}));
}

} // namespace
