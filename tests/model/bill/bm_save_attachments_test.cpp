/*
 * Saves a purchase bill with attachments and checks the order of the requests: sign, upload, bill,
 * delete. The same bill is built afresh for each of three outcomes, and the server is told
 * beforehand whether to refuse the upload or the bill. What is sent for deletion then tells the
 * outcomes apart, since it is the removed file after a success and the new file after a failure.
 */
#include "bill_fixture.h"

#include "network/server_area.h"
#include "support/object_store_standin.h"
#include "util/session.h"

namespace {

// A purchase bill whose attachments are one kept, one removed and one newly picked, saved through
// the real client against the stand-in, which also plays the object store.
class BmSaveAttachmentsTest : public BillFixture
{
protected:
    void SetUp() override
    {
        BillFixture::SetUp();
        Firm::billConfigList.insert(1, billConfig(1, QStringLiteral("保存,审核,入库")));
        serveObjectStore(server, m_signKey);
        ServerArea::list()[0].cosUrl = server.root(QStringLiteral("cos"));
        ServerArea::changeArea(ServerArea::list()[0]);
        http().setBaseUrl(server.root(QStringLiteral("globle_zone/v1/")));
        // The firm id becomes part of the stored key: with 88, a picked file ends up under
        // attach/88/.
        Session s = session();
        s.firmId = 88;
        setSession(std::move(s));
    }

    void TearDown() override
    {
        Session s = session();
        // The session outlives the test, so the firm id is taken out again before the base class
        // tears down.
        s.firmId.reset();
        setSession(std::move(s));
        BillFixture::TearDown();
    }

    static void makeBill(BM &bm)
    {
        bm.typeId = 1;
        bm.customer.id = 7;
        bm.customer.name = QStringLiteral("供应商甲");
        bm.setWarehouse(whse(1, QStringLiteral("主仓")));
        addLine(bm, 100, QStringLiteral("螺丝"), 2, 5);
        bm.refreshTotal();
        ImgData removed;
        removed.source = ImgSource::net;
        removed.fileKey = QStringLiteral("attach/88/gone.jpg");
        ImgData picked;
        picked.source = ImgSource::bytes;
        // The picked file has bytes and a bare name; the folder and firm are put before it on
        // saving, which gives the key called fresh in the test.
        picked.fileKey = QStringLiteral("44444444-4444-4444-8444-444444444444.jpg");
        picked.bytes = QByteArray("jpg");
        bm.imageFiles = {ImgData::net(QStringLiteral("attach/88/keep.jpg")), removed, picked};
    }

    // "METHOD path" of every request, the store's shortened to "cos".
    QStringList order() const
    {
        QStringList out;
        for (const auto &r : server.requests())
            out << r.method + ' ' + (r.path.startsWith(QLatin1String("cos/")) ? QStringLiteral("cos") : r.path);
        return out;
    }
};

} // namespace

// A new attachment is stored before the bill names it; the removed one goes only once the bill was
// taken. A refused bill takes its fresh attachment away again and keeps the removed one; a failed
// upload sends no bill at all and says so.
TEST_F(BmSaveAttachmentsTest, AttachmentsAreStoredBeforeTheBillNamesThem)
{
    const QString fresh = QStringLiteral("attach/88/44444444-4444-4444-8444-444444444444.jpg");
    enum class Outcome
    {
        Saved,
        BillRefused,
        UploadFailed
    };
    for (const Outcome outcome : {Outcome::Saved, Outcome::BillRefused, Outcome::UploadFailed}) {
        SCOPED_TRACE(int(outcome));
        // The server and the recorded tips are shared by all three rounds, so leftovers of one
        // would be counted in the next.
        server.clearRequests();
        ui->tips.clear();
        server.onJson("POST", QStringLiteral("bill/info"),
                      outcome == Outcome::BillRefused
                          ? Json{{"retCode", -1}, {"msg", "库存不足"}}
                          : Json{{"retCode", 0},
                                 {"msg", "ok"},
                                 {"data", Json{{"id", 501}, {"code", "CG-001"}, {"type_id", 1}, {"settle", 1}}}});
        const int putStatus = outcome == Outcome::UploadFailed ? 500 : 200;
        // The fallback plays the store's upload, and any other request that reaches it gets a 404.
        // The status is captured by value because the handler runs after this statement is done.
        server.setFallback([putStatus](const StandinServer::Request &r) {
            if (r.method == "PUT" && r.path.startsWith(QLatin1String("cos/")))
                return StandinServer::Reply::raw({}, putStatus);
            return StandinServer::Reply::json(Json{{"retCode", -404}, {"msg", "none"}}, 404);
        });
        BM bm;
        makeBill(bm);

        const bool saved = QCoro::waitFor(bm.saveBill(1, std::nullopt));
        EXPECT_EQ(saved, outcome == Outcome::Saved);
        const auto deletes = server.requestsTo(QStringLiteral("other/cos/delete"));
        // Each outcome sends exactly one delete, and the check keeps deletes[0] below from reading
        // an empty list.
        ASSERT_EQ(deletes.size(), 1);
        switch (outcome) {
        case Outcome::Saved:
            EXPECT_EQ(order(), (QStringList{"GET other/cos/sign_list", "PUT cos", "POST bill/info",
                                            "DELETE other/cos/delete"}));
            // The bill names the kept file and the new one; the removed file is already left out,
            // though it is deleted only afterwards.
            EXPECT_EQ(server.requestsTo(QStringLiteral("bill/info"))[0].bodyJson()["attach_info"],
                      (Json{"attach/88/keep.jpg", fresh.toStdString()}));
            EXPECT_EQ(deletes[0].bodyJson()["cos_name_list"], Json::array({"attach/88/gone.jpg"}));
            break;
        case Outcome::BillRefused:
            EXPECT_EQ(order(), (QStringList{"GET other/cos/sign_list", "PUT cos", "POST bill/info",
                                            "DELETE other/cos/delete"}));
            EXPECT_EQ(deletes[0].bodyJson()["cos_name_list"], Json::array({fresh.toStdString()}));
            break;
        case Outcome::UploadFailed:
            EXPECT_TRUE(server.requestsTo(QStringLiteral("bill/info")).isEmpty());
            // The key is sent for deletion even though its upload was answered with 500, so
            // nothing is left behind if the store kept a part.
            EXPECT_EQ(deletes[0].bodyJson()["cos_name_list"], Json::array({fresh.toStdString()}));
            EXPECT_EQ(ui->tips, QStringList{QStringLiteral("图片上传失败，请重试")});
            break;
        }
    }
}
