#include "pages/mall/widgets/album_view_page.h"

#include "mall_goods_fixture.h"
#include "pages/mall/multi_select_goods_page.h"
#include "support/object_store_standin.h"
#include "util/qstring_print.h"
#include "widgets/text/super_rich_text.h"

#include <QScrollArea>

namespace {

// A failed parse is reported by the EXPECT and yields a default album, so the caller goes on
// without dereferencing an empty result.
MallAlbumEntity albumOf(const Json &json)
{
    Result<MallAlbumEntity> r = MallAlbumEntity::fromJson(json);
    EXPECT_TRUE(r.ok());
    return r ? *r : MallAlbumEntity{};
}

// The id 7 makes this a stored album: its goods ids are asked for and its save goes out by PUT.
// Style 0 shows both the background and the column setting.
MallAlbumEntity storedAlbum(const char *image = "")
{
    return albumOf(Json{{"id", 7}, {"name", "夏季"}, {"caption", "新品"}, {"image", image}, {"style", 0}});
}

// The counts 3 and 2 differ from the 2 and 1 sent for an album without a row, so a body shows
// which source they came from.
MallHomeData homeRow()
{
    MallHomeData row;
    row.id = 31;
    row.goodsCols = 3;
    row.goodsRows = 2;
    return row;
}

Json idsJson(const QList<qint64> &ids)
{
    Json out = Json::array();
    for (qint64 id : ids)
        out.push_back(id);
    return out;
}

} // namespace

class AlbumViewPageTest : public MallGoodsFixture
{
protected:
    // The base fixture is set up first. The 30 goods exceed one page of 20, which lets a long
    // album fill its first page.
    void SetUp() override
    {
        MallGoodsFixture::SetUp();
        serveObjectStore(server, m_signKey);
        addGoods(30);
        // With false the save goes straight on; true brings up the question about shelving first.
        server.onJson("POST", "mall/album/un_shelves_goods", ok(false));
        server.onJson("POST", "mall/album/info", ok());
        server.onJson("PUT", "mall/album/info", ok());
    }

    // The id list has to be registered before the page is created, as the page asks for it on
    // opening. The rows argument is the number of rows after the first page, not the number of
    // ids: 999 ids still wait for 20 rows. Null is returned if the page did not open, so callers
    // check it with ASSERT_NE.
    AlbumViewPage *openAlbum(MallAlbumEntity album, std::optional<MallHomeData> row, QList<qint64> ids, int rows)
    {
        server.onJson("GET", "mall/album/id_list", ok(idsJson(ids)));
        page = open(new AlbumViewPage(std::move(album), std::move(row)));
        if (page)
            EXPECT_EVENTUALLY(!page->loading && page->rowWidgets().size() == rows);
        settle();
        return page;
    }

    void save() { click(visible(QStringLiteral("albumSave"))); }

    // Expects exactly one request by this method, so a second save, or one sent by the other
    // method, fails here. Without a request it returns a null Json instead of reading from an
    // empty list.
    Json savedBody(const char *method) const
    {
        const QList<Json> sent = server.bodiesTo(QString::fromLatin1(method), QStringLiteral("mall/album/info"));
        EXPECT_EQ(sent.size(), 1);
        return sent.isEmpty() ? Json() : sent.last();
    }

    // Takes the first line of each row's text, which holds the short name such as "G3".
    QStringList rowTexts() const
    {
        QStringList out;
        for (auto *text : shown<SuperRichText>(QStringLiteral("albumGoodsName")))
            out << text->plainText().section(QLatin1Char('\n'), 0, 0);
        return out;
    }

    AlbumViewPage *page = nullptr;
};

TEST_F(AlbumViewPageTest, ANewAlbumIsPostedWithoutIdsAndItsKeysInOrder)
{
    // Replaces the fixture's reply, so this save has to ask before it posts.
    server.onJson("POST", "mall/album/un_shelves_goods", ok(true));
    ASSERT_NE(openAlbum(albumOf(Json{{"name", ""}, {"caption", ""}, {"image", ""}, {"style", 0}}), std::nullopt, {}, 0),
              nullptr);
    EXPECT_TRUE(server.requestsTo(QStringLiteral("mall/album/id_list")).isEmpty());
    EXPECT_NE(visible(QStringLiteral("albumGoodsAddBox")), nullptr);
    phoneShot(QStringLiteral("album_view_page_new"));
    // The answer is queued before the save, since the question comes up while the save is running.
    ui->answerConfirm(true);
    save();
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(outcome->result, QVariant(true));
    EXPECT_EQ(ui->confirms,
              QStringList{QStringLiteral("所选货品存在未上架商品，不上架将无法显示在商城，是否立即上架相关货品？")});
    const Json body = savedBody("POST");
    // The key sequence is compared separately: "home_id" ahead of "caption" is not alphabetical,
    // so sorted keys would fail here.
    QStringList keys;
    for (auto it = body.begin(); it != body.end(); ++it)
        keys << QString::fromStdString(it.key());
    EXPECT_EQ(keys, (QStringList{"home_id", "id", "name", "caption", "image", "style", "goods_cols", "goods_rows",
                                 "goods_id_list", "force_shelves"}));
    // Without a row and a stored id both ids go out as null, and the counts are 2 and 1. The
    // confirmed question turns force_shelves to true.
    EXPECT_EQ(body, (Json{{"home_id", nullptr},
                          {"id", nullptr},
                          {"name", ""},
                          {"caption", ""},
                          {"image", ""},
                          {"style", 0},
                          {"goods_cols", 2},
                          {"goods_rows", 1},
                          {"goods_id_list", Json::array()},
                          {"force_shelves", true}}));
    EXPECT_TRUE(toastTexts().contains(QStringLiteral("保存成功！")));
}

TEST_F(AlbumViewPageTest, AtMost999GoodsAreSaved)
{
    struct Case
    {
        const char *name;
        qint64 count;
        bool sent;
    };
    for (const Case &c : {Case{"999", 999, true}, Case{"1000", 1000, false}}) {
        SCOPED_TRACE(c.name);
        // Both rounds share one fixture. Without clearing, requests and toasts of the first round
        // would count in the second, where none may have been sent.
        server.clearRequests();
        ui->toasts.clear();
        QList<qint64> ids;
        for (qint64 id = 1; id <= c.count; ++id)
            ids << id;
        ASSERT_NE(openAlbum(storedAlbum(), homeRow(), ids, 20), nullptr);
        save();
        if (c.sent) {
            EXPECT_EVENTUALLY(outcome->closed);
            const Json body = savedBody("PUT");
            EXPECT_EQ(body["goods_id_list"].size(), 999u);
            EXPECT_EQ(body["home_id"], 31);
            EXPECT_EQ(body["goods_cols"], 3);
            EXPECT_EQ(body["goods_rows"], 2);
            EXPECT_EQ(body["force_shelves"], false);
        } else {
            EXPECT_EVENTUALLY(!ui->toasts.isEmpty());
            EXPECT_EQ(toastTexts().last(), QStringLiteral("每个宣传册商品不能超过999个"));
            // The count is checked before the server is asked about the shelves, so a refused save
            // sends neither request.
            EXPECT_TRUE(server.requestsTo(QStringLiteral("mall/album/un_shelves_goods")).isEmpty());
            EXPECT_TRUE(server.requestsTo(QStringLiteral("mall/album/info")).isEmpty());
            EXPECT_FALSE(outcome->closed);
        }
    }
}

// The album holds 1, 2, 3 and the picker returns 3 and 5. The picked ids go first in picking order
// and 3 loses its old place, giving 3, 5, 1, 2.
TEST_F(AlbumViewPageTest, ReAddedGoodsMoveToTheFrontWithoutRepeats)
{
    ASSERT_NE(openAlbum(storedAlbum(), homeRow(), {1, 2, 3}, 3), nullptr);
    EXPECT_EQ(server.requestsTo(QStringLiteral("mall/album/id_list")).first().query.queryItemValue("id"),
              QStringLiteral("7"));
    phoneShot(QStringLiteral("album_view_page"));
    click(visible(QStringLiteral("albumGoodsAdd")));
    // A fatal assertion inside the helper would leave just the helper; the wrapper ends the test
    // as well.
    ASSERT_NO_FATAL_FAILURE(pickInPicker(20, {2, 4})); // goods 3 and 5
    EXPECT_EVENTUALLY(phoneTop() == page && !page->loading && page->rowWidgets().size() == 4);
    settle();
    EXPECT_EQ(page->goodsIds(), (QList<qint64>{3, 5, 1, 2}));
    EXPECT_EQ(rowTexts(), (QStringList{"G3", "G5", "G1", "G2"}));
}

// The first 20 ids are 1 to 10, 99 and 11 to 19. As 99 has no goods, 19 rows appear, while the
// save still sends the 21 ids in their order.
TEST_F(AlbumViewPageTest, AnIdWithoutGoodsIsHiddenButSent)
{
    QList<qint64> ids;
    for (qint64 id = 1; id <= 10; ++id)
        ids << id;
    ids << 99; // no such goods
    for (qint64 id = 11; id <= 20; ++id)
        ids << id;
    ASSERT_EQ(ids.size(), 21);
    ASSERT_NE(openAlbum(storedAlbum(), homeRow(), ids, 19), nullptr);
    // The short first page ends the paging: goods 20 is not asked for.
    EXPECT_TRUE(page->noMore);
    EXPECT_EQ(server.requestsTo(QStringLiteral("base/goods/raw_goods_list")).size(), 1);
    save();
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(savedBody("PUT")["goods_id_list"], idsJson(ids));
}

TEST_F(AlbumViewPageTest, ARemovedBackgroundIsSentEmptyAndDeletedAfterTheSave)
{
    ASSERT_NE(openAlbum(storedAlbum("mall/1/old.png"), homeRow(), {1}, 1), nullptr);
    EXPECT_EQ(visible(QStringLiteral("albumBackgroundPlaceholder")), nullptr);
    click(visible(QStringLiteral("albumBackgroundDelete")));
    EXPECT_EVENTUALLY(visible(QStringLiteral("albumBackgroundPlaceholder")) != nullptr);
    // The delete button follows the stored name, which is still there until the save.
    EXPECT_NE(visible(QStringLiteral("albumBackgroundDelete")), nullptr);
    save();
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(savedBody("PUT")["image"], "");
    // Waited for separately, because the page may close before the delete request arrives.
    EXPECT_EVENTUALLY(server.requestsTo(QStringLiteral("other/cos/delete")).size() == 1);
    EXPECT_EQ(server.requestsTo(QStringLiteral("other/cos/delete")).last().bodyJson()["cos_name_list"],
              Json::array({"mall/1/old.png"}));
}

TEST_F(AlbumViewPageTest, AFailedSaveKeepsThePageAndDeletesNothing)
{
    server.onJson("PUT", "mall/album/info", Json{{"retCode", 1}, {"msg", "不行"}});
    ASSERT_NE(openAlbum(storedAlbum("mall/1/old.png"), homeRow(), {1}, 1), nullptr);
    click(visible(QStringLiteral("albumBackgroundDelete")));
    save();
    // The request is awaited first and the events are then run, so the refusal can reach the page
    // before the checks that nothing further happened.
    EXPECT_EVENTUALLY(server.requestsTo(QStringLiteral("mall/album/info")).size() == 1);
    settle();
    EXPECT_FALSE(outcome->closed);
    EXPECT_TRUE(server.requestsTo(QStringLiteral("other/cos/delete")).isEmpty());
    EXPECT_FALSE(toastTexts().contains(QStringLiteral("保存成功！")));
}

TEST_F(AlbumViewPageTest, ALongPressPutsAGoodsOnTopOrDeletesIt)
{
    ASSERT_NE(openAlbum(storedAlbum(), homeRow(), {1, 2, 3}, 3), nullptr);
    // Held until the sheet is up, then released on the same point; then the sheet's entry.
    auto choose = [this](int row, const QString &entry) {
        // Looked up by index on each call, since the previous choice has reordered or removed
        // rows.
        QWidget *w = page->rowWidgets().at(row);
        // The rows stand under the long form: scrolled into view first.
        for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
            if (auto *area = qobject_cast<QScrollArea *>(p)) {
                area->ensureWidgetVisible(w);
                break;
            }
        settle();
        // Computed after the scrolling has settled; a point taken earlier would miss the row.
        const QPoint at = w->mapTo(root(), w->rect().center());
        QTest::mousePress(root()->windowHandle(), Qt::LeftButton, {}, at);
        EXPECT_EVENTUALLY(visible(QStringLiteral("albumGoodsSheet")) != nullptr);
        QTest::mouseRelease(root()->windowHandle(), Qt::LeftButton, {}, at);
        settle();
        click(visible(entry));
        EXPECT_EVENTUALLY(visible(QStringLiteral("albumGoodsSheet")) == nullptr);
        settle();
    };
    // Row 2 holds goods 3, which moves to the front: 1, 2, 3 becomes 3, 1, 2. Row 1 then holds
    // goods 1, so the delete below leaves 3, 2.
    choose(2, QStringLiteral("albumGoodsTop"));
    EXPECT_EQ(page->goodsIds(), (QList<qint64>{3, 1, 2}));
    EXPECT_EQ(rowTexts(), (QStringList{"G3", "G1", "G2"}));
    choose(1, QStringLiteral("albumGoodsDelete"));
    EXPECT_EQ(page->goodsIds(), (QList<qint64>{3, 2}));
    EXPECT_EQ(rowTexts(), (QStringList{"G3", "G2"}));
    // Still the one request from opening: moving and deleting work on the loaded rows.
    EXPECT_EQ(server.requestsTo(QStringLiteral("base/goods/raw_goods_list")).size(), 1);
}

// Style 0 shows background and columns, style 1 neither, style 2 the background alone. The save
// under style 1 must still carry the image and the counts 3 and 2, and a hidden background must
// not be deleted as a removed one would be.
TEST_F(AlbumViewPageTest, AStyleHidesItsPartsButKeepsWhatTheyHold)
{
    ASSERT_NE(openAlbum(storedAlbum("mall/1/bg.png"), homeRow(), {1}, 1), nullptr);
    ASSERT_NE(visible(QStringLiteral("albumCols")), nullptr);
    click(visible(QStringLiteral("albumStyle1")));
    EXPECT_EVENTUALLY(visible(QStringLiteral("albumBackground")) == nullptr && visible(QStringLiteral("albumCols")) == nullptr);
    settle();
    click(visible(QStringLiteral("albumStyle2")));
    EXPECT_EVENTUALLY(visible(QStringLiteral("albumBackground")) != nullptr);
    EXPECT_EQ(visible(QStringLiteral("albumCols")), nullptr);
    settle();
    click(visible(QStringLiteral("albumStyle1")));
    EXPECT_EVENTUALLY(visible(QStringLiteral("albumBackground")) == nullptr);
    settle();
    save();
    EXPECT_EVENTUALLY(outcome->closed);
    const Json body = savedBody("PUT");
    EXPECT_EQ(body["style"], 1);
    EXPECT_EQ(body["image"], "mall/1/bg.png");
    EXPECT_EQ(body["goods_cols"], 3);
    EXPECT_EQ(body["goods_rows"], 2);
    EXPECT_TRUE(server.requestsTo(QStringLiteral("other/cos/delete")).isEmpty());
}
