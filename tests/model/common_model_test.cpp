/*
 * Drives the static calls of CommonModel, ModuleModel and HomeModel against a scripted server and
 * checks what they return, send and show. A test registers an answer with server.onJson, runs the
 * coroutine to its end with QCoro::waitFor, then reads the recorded requests, toasts, routes and
 * choices. Registering the same path again replaces the answer but keeps the request log, so one
 * test can play a success and then a refusal. Several queries draw on the static Firm data and
 * config, which must be set before the call.
 */
#include "model_fixture.h"

#include "model/common_model.h"
#include "model/home_model.h"
#include "model/module_model.h"
#include "network/server_area.h"

namespace {

class CommonModelTest : public ModelFixture
{
};

TEST_F(CommonModelTest, CloudGoodsOnlyForChineseRetailBarcodes)
{
    server.onJson("GET", "base/cloud/goods",
                  ok(Json{{"code", "6901234567892"}, {"goodsName", "矿泉水"}, {"img", "a.png"}, {"price", "2.50"},
                          {"remark", "550ml"}, {"unitName", "瓶 (500ml)-x"}}));
    // Each code breaks one condition: the first has 12 digits, the second 14, and the third has 13
    // but starts with 680 instead of 690.
    for (const char *code : {"690123456789", "69012345678921", "6801234567892"})
        EXPECT_FALSE(QCoro::waitFor(CommonModel::getCloudGoods(QString::fromLatin1(code), true))) << code;
    // A good answer is already registered, so the empty log proves that the codes are turned away
    // before any request is made.
    EXPECT_TRUE(server.requests().isEmpty());

    const auto goods = QCoro::waitFor(CommonModel::getCloudGoods(QStringLiteral("6901234567892"), true));
    ASSERT_TRUE(goods);
    EXPECT_EQ(goods->barcode, "6901234567892");
    EXPECT_EQ(goods->name, "矿泉水");
    EXPECT_EQ(goods->photo, "a.png");
    // The price arrives as the text "2.50" and has to be converted to a number.
    EXPECT_DOUBLE_EQ(goods->defPrice, 2.5);
    EXPECT_EQ(goods->description, "550ml");
    // The unit "瓶 (500ml)-x" loses its space, brackets, digits and hyphen, while Chinese
    // characters and letters stay.
    EXPECT_EQ(goods->unitName, "瓶mlx");
    EXPECT_EQ(queryOf(onlyRequest("base/cloud/goods")), QStringList{"barcode=6901234567892"});

    // A refusal stays silent.
    server.onJson("GET", "base/cloud/goods", Json{{"retCode", -1}, {"msg", "没有"}});
    EXPECT_FALSE(QCoro::waitFor(CommonModel::getCloudGoods(QStringLiteral("6901234567892"), true)));
    EXPECT_TRUE(seam->toasts.isEmpty());
}

TEST_F(CommonModelTest, BlocksAreTranslatedAndNumbered)
{
    FirmData d;
    d.userId = 21;
    d.tradeId = 8;
    Firm::data = d;
    // Only block 2 carries a sort_id. The others take their position in the list as index, so the
    // three come out as 0, 0 and 2.
    server.onJson("GET", "home/block/list",
                  ok(Json::array({Json{{"id", 1}, {"title", "今日销售"}}, Json{{"id", 2}, {"title", "库存"}, {"sort_id", 0}},
                                  Json{{"id", 3}, {"title", "欠款"}}})));
    const QList<BlockData> blocks = QCoro::waitFor(CommonModel::loadBlockList());
    ASSERT_EQ(blocks.size(), 3);
    EXPECT_EQ(blocks[0].index, 0);
    EXPECT_EQ(blocks[1].index, 0) << "sort_id wins even when it collides";
    EXPECT_EQ(blocks[2].index, 2);
    EXPECT_EQ(blocks[0].title, "今日销售");
    EXPECT_EQ(queryOf(onlyRequest("home/block/list")), (QStringList{"user_id=21", "trade_id=8"}));

    server.onJson("GET", "home/block/list", ok());
    EXPECT_TRUE(QCoro::waitFor(CommonModel::loadBlockList()).isEmpty());
}

TEST_F(CommonModelTest, GoodsShareCodeQueryDependsOnTheNumberOfGoods)
{
    Firm::data.ownerId = 9;
    server.onJson("POST", "mina/share/goods", ok(Json{{"stream", "QUJD"}, {"id", "12"}}));
    const auto one = QCoro::waitFor(CommonModel::buildGoodsAcCode({5}, 3));
    ASSERT_TRUE(one);
    EXPECT_EQ((*one)["id"], "12");
    // More than one id switches share_type from 1 to 2 and goods_id to a comma-joined
    // goods_id_list.
    QCoro::waitFor(CommonModel::buildGoodsAcCode({5, 6, 7}, std::nullopt));
    const auto sent = server.requestsTo("mina/share/goods");
    ASSERT_EQ(sent.size(), 2);
    const QString area = ServerArea::currArea().server;
    EXPECT_EQ(queryOf(sent[0]), (QStringList{"owner_id=9", "scene_id=3", "server=" + area, "share_type=1", "goods_id=5"}));
    // A missing scene is still sent, as a bare "scene_id=", and is not dropped from the query.
    EXPECT_EQ(queryOf(sent[1]),
              (QStringList{"owner_id=9", "scene_id=", "server=" + area, "share_type=2", "goods_id_list=5,6,7"}));
    EXPECT_TRUE(sent[1].body.isEmpty());
}

TEST_F(CommonModelTest, PageCodeWithoutDataIsEmptyTextAndOpensTheDialog)
{
    server.onJson("POST", "mina/share/page", ok(nullptr));
    // The route's answer is laid down before the call, because waitFor does not return until the
    // coroutine has finished.
    seam->answerRoute(QVariant());
    QCoro::waitFor(CommonModel::shareDesktopMiniProgram(QStringLiteral("pages/home/index"), QStringLiteral("扫一扫")));
    EXPECT_EQ(onlyRequest("mina/share/page").bodyJson(), (Json{{"page_path", "pages/home/index"}}));
    ASSERT_EQ(seam->routes.size(), 1);
    EXPECT_EQ(seam->routes[0].name, "MiniProgramCodeDialog");
    const QVariantMap args = seam->routes[0].arguments.toMap();
    EXPECT_EQ(args.value("imageUrl").toString(), ServerArea::currArea().picRoot() + "/");
    EXPECT_EQ(args.value("caption").toString(), "扫一扫");

    // A refusal is told apart from a success without data: here the result itself is empty.
    server.onJson("POST", "mina/share/page", Json{{"retCode", -1}, {"msg", "x"}});
    EXPECT_FALSE(QCoro::waitFor(CommonModel::buildPageAcCode(QStringLiteral("p"), 4)));
    // The first request is still in the log, so this one has index 1. An owner_id appears in the
    // body because the caller passed 4; the dialog call above sent none.
    EXPECT_EQ(server.requestsTo("mina/share/page")[1].bodyJson(), (Json{{"page_path", "p"}, {"owner_id", 4}}));
}

TEST_F(CommonModelTest, BackupAndRestoreDismissTheProgressOnlyOnSuccess)
{
    // The backup suffix is made of the last four characters of this code, "5678".
    Firm::data.code = QStringLiteral("13812345678");
    server.onJson("POST", "sys/firm/backup", ok());
    EXPECT_TRUE(QCoro::waitFor(CommonModel::backupDb()));
    EXPECT_EQ(onlyRequest("sys/firm/backup").bodyJson(), (Json{{"suffix", "5678"}}));
    ASSERT_FALSE(seam->toasts.isEmpty());
    EXPECT_EQ(seam->toasts[0].message, "正在备份数据，请稍后...");
    // The notice would stand for 1000 seconds, so it has to be dismissed explicitly when the work
    // is done.
    EXPECT_EQ(seam->toasts[0].durationMs, 1000 * 1000);
    // One dismissal comes at the start and one after the success. The count runs on through the
    // test, so the failed restore below adds one and reaches 3; a success would have made it 4.
    EXPECT_EQ(seam->toastsDismissed, 2);

    server.onJson("POST", "sys/firm/restore", Json{{"retCode", -1}, {"msg", "无此备份"}});
    EXPECT_FALSE(QCoro::waitFor(CommonModel::RestoreDb(QStringLiteral("a.sql"))));
    EXPECT_EQ(onlyRequest("sys/firm/restore").bodyJson(), (Json{{"file_name", "a.sql"}}));
    EXPECT_EQ(seam->toastsDismissed, 3) << "only the opening dismissal";
    EXPECT_EQ(toastTexts().back(), "无此备份");

    server.onJson("GET", "sys/firm/get_backup", ok(Json::array({"a.sql", "b.sql"})));
    EXPECT_EQ(QCoro::waitFor(CommonModel::getBackupList()), (QStringList{"a.sql", "b.sql"}));
}

TEST_F(CommonModelTest, ListsAreEmptyOnFailure)
{
    // No path is registered in this test, so all six calls below receive this refusal.
    server.setFallback([](const StandinServer::Request &) {
        return StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", "坏了"}});
    });
    EXPECT_TRUE(QCoro::waitFor(CommonModel::getHelpList()).isEmpty());
    EXPECT_TRUE(QCoro::waitFor(CommonModel::loadAdList()).isEmpty());
    EXPECT_TRUE(QCoro::waitFor(CommonModel::getBackupList()).isEmpty());
    EXPECT_FALSE(QCoro::waitFor(CommonModel::loadLogistics(QStringLiteral("SF1"))));
    EXPECT_TRUE(QCoro::waitFor(ModuleModel::loadModuleList()).isEmpty());
    EXPECT_TRUE(QCoro::waitFor(ModuleModel::loadRoleList()).isEmpty());
    // Six failed calls give six toasts, one each.
    EXPECT_EQ(toastTexts().size(), 6);
    EXPECT_EQ(seam->toasts[0].durationMs, 8000);
    EXPECT_EQ(queryOf(server.requestsTo("base/cloud/logistics")[0]), QStringList{"code=SF1"});
}

TEST_F(CommonModelTest, ModulesAndRolesAreNamedForDisplay)
{
    FirmDataConfig config;
    config.colorTypeName = QStringLiteral("花色");
    config.sizeTypeName = QStringLiteral("尺寸");
    Firm::config = config;
    Firm::data.tradeId = 8;
    // The list holds an entry without an id and two entries with id 7, to pin down how the map is
    // keyed.
    server.onJson("GET", "sys/module/list",
                  ok(Json::array({Json{{"id", 105}, {"name", "颜色"}}, Json{{"id", 106}, {"name", "尺码"}},
                                  Json{{"name", "无编号"}}, Json{{"id", 7}, {"name", "甲"}},
                                  Json{{"id", 7}, {"name", "乙"}}, Json{{"id", 8}, {"name", "丙"}}})));
    const ModuleMap modules = QCoro::waitFor(ModuleModel::loadModuleList());
    QStringList shown;
    QList<qint64> ids;
    for (const auto &[id, module] : modules) {
        ids << id;
        shown << module.name.value_or("-");
    }
    // The map keeps the server's order and is not sorted by id. The entry without an id is filed
    // under 0, and the second 7 overwrites the first in its place, so "乙" is shown and "甲" is
    // gone.
    EXPECT_EQ(ids, (QList<qint64>{105, 106, 0, 7, 8}));
    EXPECT_EQ(shown, (QStringList{"花色", "尺寸", "无编号", "乙", "丙"}));
    // The configured name replaces only the displayed one; the server's own name survives in
    // sourceName.
    EXPECT_EQ(modules.find(105)->sourceName, "颜色");

    server.onJson("GET", "sys/module/role", ok(Json::array({Json{{"id", 1}, {"name", "店长"}, {"module_list", "1,2"}}})));
    const auto roles = QCoro::waitFor(ModuleModel::loadRoleList());
    ASSERT_EQ(roles.size(), 1);
    EXPECT_EQ(roles[0].name, "店长");
    EXPECT_EQ(queryOf(onlyRequest("sys/module/role")), QStringList{});

    server.onJson("POST", "sys/module/to_often", ok());
    server.onJson("POST", "sys/module/often", Json{{"retCode", -1}, {"msg", "no"}});
    EXPECT_TRUE(QCoro::waitFor(ModuleModel::moveToOften(7, false)));
    // The ids go out in the order given, 8 before 7, not sorted.
    EXPECT_FALSE(QCoro::waitFor(ModuleModel::saveOftenModule({8, 7})));
    EXPECT_EQ(onlyRequest("sys/module/to_often").bodyJson(), (Json{{"module_id", 7}, {"often", false}}));
    EXPECT_EQ(onlyRequest("sys/module/often").bodyJson(), (Json{{"module_id_list", Json::array({8, 7})}}));
}

TEST_F(CommonModelTest, HomeSearchSendsTheTextAsTypedAndNothingForBlanks)
{
    FirmDataConfig config;
    config.openSn = true;
    config.openBatch = false;
    Firm::config = config;
    EXPECT_FALSE(QCoro::waitFor(HomeModel::homeSearch(QStringLiteral("   "))));
    EXPECT_TRUE(server.requests().isEmpty());

    server.onJson("GET", "home/search/list", ok(Json{{"goods", Json::array({1})}, {"bill", Json::array()}}));
    // Blankness only decides whether to search at all. The leading space is kept in the query, as
    // "str= 衬衫" shows.
    const auto hits = QCoro::waitFor(HomeModel::homeSearch(QStringLiteral(" 衬衫")));
    ASSERT_TRUE(hits);
    // Sorting the keys by name would have put bill first.
    EXPECT_EQ(hits->begin().key(), "goods");
    EXPECT_EQ(queryOf(onlyRequest("home/search/list")), (QStringList{"str= 衬衫", "open_sn=true", "open_batch=false"}));

    server.onJson("GET", "home/block/sale", ok(Json{{"total", 12.5}}));
    const auto sale = QCoro::waitFor(HomeModel::homeBlockSale());
    ASSERT_TRUE(sale);
    EXPECT_EQ(sale->total, 12.5);
    EXPECT_FALSE(QCoro::waitFor(HomeModel::desktopTotal())) << "unanswered path fails";
}

} // namespace

namespace {

// A printing service with two label printers, installed for one test.
class TwoLabelPrinters : public PrintService
{
public:
    TwoLabelPrinters() { PrintService::install(this); }
    // Uninstalls the service, so that no pointer to a destroyed object stays behind. This also
    // happens when an ASSERT leaves the test early.
    ~TwoLabelPrinters() override { PrintService::install(nullptr); }
    // With no system printers, the choices shown can only come from usbPrinters.
    QList<SystemPrinter> printers() override { return {}; }
    QList<UsbPrinter> usbPrinters() override { return {{QStringLiteral("XP-80")}, {QStringLiteral("TSC 244")}}; }
    QCoro::Task<Result<void>> printDirect(SystemPrinter, PrintJob) override { co_return {}; }
    QCoro::Task<Result<void>> printWithDialog(PrintJob, QPointer<QObject>) override { co_return {}; }
};

TEST_F(CommonModelTest, ALabelPrinterIsChosenFromTheServicesPrintersWithTheCurrentOneMarked)
{
    TwoLabelPrinters service;
    // A plain QObject has no "visible" property and still counts as a shown screen; only the
    // explicit false set further down hides one.
    QObject screen;
    seam->answerChoose(1);
    const auto chosen = QCoro::waitFor(CommonModel::selectWindowsUsbPrinter(&screen, QStringLiteral("TSC 244")));
    ASSERT_TRUE(chosen);
    // Only a name was supplied, so both numeric ids are 0 and sId repeats the name. The position
    // is 0 even though the second entry was picked.
    EXPECT_EQ(chosen->toJson(),
              (Json{{"productName", "TSC 244"}, {"vId", 0}, {"pId", 0}, {"sId", "TSC 244"}, {"position", 0}}));
    ASSERT_EQ(seam->chooses.size(), 1);
    EXPECT_EQ(seam->chooses[0].title, "请选择打印机");
    // This refers into the recorded list, so read it before the next selection adds an entry.
    const QList<UiChoice> &shown = seam->chooses[0].choices;
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].text, "XP-80");
    EXPECT_FALSE(shown[0].markIcon);
    EXPECT_EQ(shown[1].text, "TSC 244");
    EXPECT_TRUE(shown[1].markIcon);

    // Dismissed, or the screen gone or hidden: none, and a gone or hidden screen gets no dialog.
    EXPECT_FALSE(QCoro::waitFor(CommonModel::selectWindowsUsbPrinter(&screen)));
    // No answer was queued, yet the dialog did open: the count rises to 2 and the result is empty.
    EXPECT_EQ(seam->chooses.size(), 2);
    // An answer is queued on purpose: if a dialog opened after all, it would yield a printer and
    // the check would fail.
    seam->answerChoose(0);
    EXPECT_FALSE(QCoro::waitFor(CommonModel::selectWindowsUsbPrinter(nullptr)));
    QObject hidden;
    hidden.setProperty("visible", false);
    seam->answerChoose(0);
    EXPECT_FALSE(QCoro::waitFor(CommonModel::selectWindowsUsbPrinter(&hidden)));
    EXPECT_EQ(seam->chooses.size(), 2);
}

} // namespace
