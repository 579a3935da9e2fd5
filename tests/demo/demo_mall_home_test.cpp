// The shop home page's rows and the object store of the demo service, through the real client.
#include "demo_accounts_fixture.h"

#include "demo/demo_mall.h"
#include "entity/mall/mall_home_entity.h"
#include "model/firm.h"
#include "network/api_request.h"
#include "network/server_area.h"
#include "services/tencent_cos.h"
#include "support/eventually.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace {

class DemoMallHomeTest : public DemoAccountsFixture
{
protected:
    void SetUp() override
    {
        DemoAccountsFixture::SetUp();
        loginAndKeep(QLatin1String(DemoAccounts::kAdminAccount));
        m_cosUrl = ServerArea::list()[0].cosUrl;
        ServerArea::list()[0].cosUrl = server.root(QStringLiteral("cos"));
        ServerArea::changeArea(ServerArea::list()[0]);
        http().setBaseUrl(server.root(QStringLiteral("globle_zone/v1/")));
    }

    void TearDown() override
    {
        ServerArea::list()[0].cosUrl = m_cosUrl;
        DemoAccountsFixture::TearDown();
    }

    static QList<MallHomeData> rows()
    {
        const auto answer = QCoro::waitFor(apiRequest<MallHomeEntity>(Method::GET, QStringLiteral("mall/widget/list"),
                                                                      Json{{"page", 1}, {"page_size", 20}}));
        EXPECT_TRUE(answer.ok) << answer.msg.value_or(QString()).toStdString();
        return dataList(answer);
    }

    static QList<qint64> typesOf(const QList<MallHomeData> &list)
    {
        QList<qint64> out;
        for (const MallHomeData &r : list)
            out << r.typeId.value_or(0);
        return out;
    }

    static ApiAnswer<Json> setStatus(qint64 id, qint64 status)
    {
        return QCoro::waitFor(apiRequest<Json>(Method::PUT, QStringLiteral("mall/widget/status"), Json::object(),
                                               Json{{"id", id}, {"status", status}}));
    }

    static bool post(const char *path)
    {
        return QCoro::waitFor(apiRequest<Json>(Method::POST, QString::fromLatin1(path))).ok;
    }

    QString objectName(const char *file) const
    {
        return QStringLiteral("mall/%1/%2").arg(*Firm::data.firmId).arg(QLatin1String(file));
    }

    qint64 storedCount(const QString &name)
    {
        return db().scalar(QStringLiteral("SELECT count(*) FROM mall_object WHERE name = ?"), {name}).toLongLong();
    }

    QString m_cosUrl;
};

} // namespace

// Added rows come at the end, shown; the shop introduction carries the kept shop record; hiding
// keeps the row, to the top and to the end move it, deleting removes it; an unknown row or an
// unknown action is refused and changes nothing.
TEST_F(DemoMallHomeTest, RowsAreAddedMovedHiddenAndDeleted)
{
    db().putRecord(DemoMall::kShopKind, Json{{"id", 1}, {"name", "小店"}, {"tel", "123"}});
    ASSERT_TRUE(post("mall/search/info"));
    ASSERT_TRUE(post("mall/shop/add_widget"));
    ASSERT_TRUE(post("mall/search/info"));
    QList<MallHomeData> list = rows();
    ASSERT_EQ(typesOf(list), (QList<qint64>{1, 5, 1}));
    for (const MallHomeData &r : list)
        EXPECT_EQ(r.status.value_or(-1), 1);
    ASSERT_TRUE(list[1].widget.has_value());
    EXPECT_EQ(list[1].widget->value("name", std::string()), "小店");
    EXPECT_EQ(list[0].sourceTypeName.value_or(QString()), QStringLiteral("搜索栏"));
    const qint64 first = *list[0].id, shop = *list[1].id, last = *list[2].id;

    ASSERT_TRUE(setStatus(shop, 0).ok);
    EXPECT_EQ(rows()[1].status.value_or(-1), 0);
    ASSERT_TRUE(setStatus(shop, 1).ok);
    EXPECT_EQ(rows()[1].status.value_or(-1), 1);

    ASSERT_TRUE(setStatus(last, 3).ok);
    list = rows();
    EXPECT_EQ(list[0].id, last);
    ASSERT_TRUE(setStatus(last, 4).ok);
    EXPECT_EQ(rows()[2].id, last);
    ASSERT_TRUE(setStatus(first, 2).ok);
    list = rows();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].id, shop);

    const QString before = dumpTables(db());
    for (const auto &[id, status] : {std::pair<qint64, qint64>{9999, 0}, {shop, 5}, {shop, -1}}) {
        SCOPED_TRACE(status);
        EXPECT_FALSE(setStatus(id, status).ok);
    }
    EXPECT_EQ(dumpTables(db()), before);
}

// A signed upload is kept and served back by its name for the picture host; the signature of one
// name does not store another; names outside the firm's folders get no signature; a removal
// drops the object.
TEST_F(DemoMallHomeTest, ObjectsAreSignedStoredServedAndRemoved)
{
    const QString name = objectName("0f8fad5b-d9cb-469f-a165-70867728950e.png");
    const QByteArray bytes("\x89PNG demo bytes", 15);
    UploadMap map;
    map.insert(name, CosContent{bytes});
    ASSERT_TRUE(QCoro::waitFor(TencentCos::instance().uploadList(map)));
    EXPECT_EQ(storedCount(name), 1);

    QNetworkAccessManager net;
    QNetworkReply *reply = net.get(QNetworkRequest(QUrl(server.root(QStringLiteral("cos/")) + name +
                                                        QStringLiteral("?imageMogr2/crop/640x640/gravity/center"))));
    EXPECT_EVENTUALLY(reply->isFinished());
    EXPECT_EQ(reply->readAll(), bytes);
    EXPECT_EQ(reply->header(QNetworkRequest::ContentTypeHeader).toString(), QStringLiteral("image/png"));
    reply->deleteLater();

    // A signature is bound to its name.
    const std::optional<QHash<QString, QString>> signs =
        QCoro::waitFor(TencentCos::instance().getCosSignList({name}));
    ASSERT_TRUE(signs && signs->contains(name));
    const QString other = objectName("other.png");
    StandinServer::Request put;
    put.method = QStringLiteral("PUT");
    put.path = QStringLiteral("cos/") + other;
    put.body = bytes;
    put.headers.append({QByteArrayLiteral("Authorization"), signs->value(name).toUtf8()});
    EXPECT_EQ(service().answer(put).status, 403);
    EXPECT_EQ(storedCount(other), 0);

    for (const QString &bad : {QStringLiteral("mall/%1/../x.png").arg(*Firm::data.firmId),
                               QStringLiteral("mall/%1/x.png").arg(*Firm::data.firmId + 1), QStringLiteral("x.png")}) {
        SCOPED_TRACE(bad.toStdString());
        const std::optional<QHash<QString, QString>> refused = QCoro::waitFor(TencentCos::instance().getCosSignList({bad}));
        EXPECT_TRUE(!refused || refused->isEmpty());
    }

    ASSERT_TRUE(QCoro::waitFor(TencentCos::instance().remove({name})));
    EXPECT_EQ(storedCount(name), 0);

    // A picture uploaded by itself is signed alone; the merchant pictures have a folder of their own.
    const QString scan = QStringLiteral("license/%1/scan.jpg").arg(*Firm::data.firmId);
    ASSERT_TRUE(QCoro::waitFor(TencentCos::instance().upload(scan, bytes)));
    EXPECT_EQ(storedCount(scan), 1);
    EXPECT_TRUE(QCoro::waitFor(TencentCos::instance().getCosSign(QStringLiteral("license/%1/x.jpg").arg(*Firm::data.firmId + 1)))
                    .isEmpty());
}
