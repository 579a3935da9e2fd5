#include "model/excel_model.h"
#include "model/model_fixture.h"
#include "util/firm_config_scope.h"
#include "util/pub_function.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QVariantMap>

#include <optional>

namespace {

// Each sheet row as openpyxl reads it, up to its last cell in the file: the values as texts (""
// for an empty or blank cell) and the font of every cell.
struct ReadFont
{
    bool bold = false;
    double size = 0;
    QString color; // "FFRRGGBB", empty for the default
};
// The two lists run in parallel: the same index in both is the same cell. A row without cells
// leaves both empty.
struct ReadRow
{
    QStringList values;
    QList<ReadFont> fonts;
};

// Runs a Python script on the workbook and rebuilds its JSON output as rows. The result is nullopt
// when the run fails or the output isn't a JSON array, so callers assert it before indexing. The
// machine needs openpyxl installed for /usr/bin/python3.
std::optional<QList<ReadRow>> readWithOpenpyxl(const QString &path)
{
    // present is taken before iter_rows because openpyxl creates missing cells as it iterates;
    // taken later, it would make short rows look padded. With cells in columns 1 and 3 of a row,
    // last is 3 and column 2 comes out as ''; with none, last is 0 and the row gives two empty
    // lists.
    const QString script = QStringLiteral(
        "import json, sys, openpyxl\n"
        "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
        "present = set(ws._cells.keys())\n"
        "out = []\n"
        "for row in ws.iter_rows():\n"
        "    vals, fonts = [], []\n"
        "    last = max([c.column for c in row if (c.row, c.column) in present] or [0])\n"
        "    for c in row[:last]:\n"
        "        vals.append('' if c.value is None else str(c.value))\n"
        "        col = c.font.color.rgb if c.font.color is not None and isinstance(c.font.color.rgb, str) else ''\n"
        "        fonts.append([bool(c.font.bold), float(c.font.sz or 0), col])\n"
        "    out.append([vals, fonts])\n"
        "print(json.dumps(out))\n");
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
    // waitForFinished returns false both when Python can't be started and after 30 seconds; an
    // exception in the script ends in a nonzero exit code.
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        ADD_FAILURE() << "openpyxl: " << python.readAllStandardError().toStdString();
        return std::nullopt;
    }
    const Json rows = Json::parse(python.readAllStandardOutput().toStdString(), nullptr, false);
    if (!rows.is_array())
        return std::nullopt;
    QList<ReadRow> out;
    for (const Json &row : rows) {
        ReadRow r;
        for (const Json &v : row[0])
            r.values << QString::fromStdString(v.get<std::string>());
        for (const Json &f : row[1])
            r.fonts << ReadFont{f[0].get<bool>(), f[1].get<double>(), QString::fromStdString(f[2].get<std::string>())};
        out << r;
    }
    return out;
}

// Flattens a row built in memory for comparison with a list of titles. A cell that is neither text
// nor integer becomes a marker instead of being skipped, which keeps the later cells in their
// columns.
QStringList texts(const ExcelRow &row)
{
    QStringList out;
    for (const ExcelCell &cell : row) {
        if (const auto *text = std::get_if<QString>(&cell))
            out << *text;
        else if (const auto *number = std::get_if<qint64>(&cell))
            out << QString::number(*number);
        else
            out << QStringLiteral("<other>");
    }
    return out;
}

PriceLevelData level(qint64 id, const QString &name)
{
    PriceLevelData l;
    l.id = id;
    l.name = name;
    l.type = QStringLiteral("S");
    return l;
}

// The first 6 titles open the header; the 7 in the next list follow the price levels and
// attributes, and only the warehouses come after those.
const QStringList kFixedGoodsTitles{"编号", "品名", "所属分类", "基本单位", "规格", "换算比"};
const QStringList kSwitchTitles{"批次(1=开启)",   "保质期(1=开启)", "保质期天数", "提前预警天数",
                                "序列号(1=开启)", "库存上限",       "库存下限"};

class ExcelUploadTest : public ModelFixture
{
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        FirmDataConfig config;
        config.colorTypeName = QStringLiteral("花色");
        config.sizeTypeName = QStringLiteral("尺寸");
        Firm::config = config;
        // A goods upload that ends in the result dialog reads the price levels again, so that
        // request needs an answer even in tests that don't look at it.
        server.onJson("GET", "base/price/level", ok(Json::array()));
    }

    // A file of exactly size bytes.
    QString fileOf(qint64 size, const QString &name = QStringLiteral("goods.xlsx"))
    {
        // WriteOnly truncates, so a name can be used again with a smaller size. resize sets the
        // length without writing a workbook, as the content plays no part in these tests.
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_TRUE(f.resize(size));
        f.close();
        return f.fileName();
    }

    // Saves a template through the save dialog and reads it back with openpyxl.
    std::optional<QList<ReadRow>> saveTemplate(const std::function<QCoro::Task<void>()> &download, QString *suggested)
    {
        // The path is queued before the download starts, since the model asks for it while waitFor
        // is running. suggested is written only when exactly one route, the save dialog, was
        // opened; otherwise the caller gets nullopt.
        seam->answerRoute(dir.filePath("template.xlsx"));
        QCoro::waitFor(download());
        if (seam->routes.size() != 1 || seam->routes[0].name != ExcelModel::saveRoute)
            return std::nullopt;
        *suggested = seam->routes[0].arguments.toMap().value("fileName").toString();
        return readWithOpenpyxl(dir.filePath("template.xlsx"));
    }

    // Points the client at a port nobody listens on.
    void cutTheLine()
    {
        QString root;
        {
            // The server lives just long enough to yield a root address; leaving the block
            // destroys it before the client is pointed there. Kept alive, it would answer and no
            // transport failure would occur.
            StandinServer gone;
            ASSERT_TRUE(gone.start());
            root = gone.root(QStringLiteral("globle_zone/v1/"));
        }
        http().setBaseUrl(root);
    }

    QTemporaryDir dir;
};

TEST_F(ExcelUploadTest, SamplePricesDivideTheBaseByFiveThenByTheLevelsPosition)
{
    // The first level gets base / 5 and the one at position n, counted from 1, gets base / n,
    // rounded to whole numbers with halves going up. For 200: 200 / 5 = 40, 200 / 2 = 100, 200 / 3
    // = 66.67 gives 67, 200 / 4 = 50. For 10 the last is 2.5, which gives 3.
    const struct
    {
        double base;
        QList<qint64> prices;
    } cases[] = {{200, {40, 100, 67, 50}}, {10, {2, 5, 3, 3}}, {12.5, {3, 6, 4, 3}}, {500, {100, 250, 167, 125}}};
    for (qint64 id = 1; id <= 4; ++id)
        Firm::priceLevelList << level(id, QStringLiteral("价%1").arg(id));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.base);
        EXPECT_EQ(ExcelModel::getPriceCols(c.base), c.prices);
    }
    Firm::priceLevelList.clear();
    EXPECT_TRUE(ExcelModel::getPriceCols(200).isEmpty());
}

// The template as a spreadsheet program reads it: the styled title and notes, the bold header
// with the firm's own columns in their order, and sample prices from the price levels.
TEST_F(ExcelUploadTest, GoodsTemplateReadsBackWithItsStylesAndTheFirmsColumns)
{
    // Three levels give three price columns, and the sample's 40, 100 and 67 match getPriceCols
    // for a base of 200. The second attribute type has no name but still takes a column, titled
    // with an empty text.
    Firm::priceLevelList = {level(1, "进货价"), level(2, "零售价"), level(3, "批发价")};
    AttrTypeData brand;
    brand.name = QStringLiteral("品牌");
    Firm::attrTypeList = {brand, AttrTypeData{}};
    WhseData north, south;
    north.name = QStringLiteral("北仓");
    south.name = QStringLiteral("南仓");
    Firm::warehouseList = {north, south};

    QString suggested;
    const auto book = saveTemplate([] { return ExcelModel::downloadExcelGoods(); }, &suggested);
    ASSERT_TRUE(book);
    EXPECT_EQ(suggested, "货品导入模板.xlsx");
    // 1 title, 8 notes, 1 header and 10 samples make 20 rows. The check is fatal because the
    // indexes below go up to 19.
    ASSERT_EQ(book->size(), 20);

    const ReadRow &title = (*book)[0];
    EXPECT_EQ(title.values, QStringList{"货品导入模板"});
    EXPECT_TRUE(title.fonts[0].bold);
    EXPECT_EQ(title.fonts[0].size, 12);
    for (int row = 1; row <= 8; ++row) {
        SCOPED_TRACE(row + 1);
        // value(0) gives a default font when a row has no cells, so a missing note fails the
        // comparison instead of reading out of range.
        EXPECT_EQ((*book)[row].fonts.value(0).color, "FF1094E2");
        EXPECT_FALSE((*book)[row].fonts.value(0).bold);
    }
    EXPECT_EQ((*book)[1].values.value(0), "说明：");
    EXPECT_TRUE((*book)[5].values.value(0).contains("多规格或者 花色 尺寸 等"));

    // The expected width is 6 + 5 + 3 levels + 2 attribute types + 7 + 2 warehouses = 25 titles.
    const QStringList header = kFixedGoodsTitles + QStringList{"花色", "尺寸", "条码", "备注", "说明"} +
                               QStringList{"进货价", "零售价", "批发价", "品牌", ""} + kSwitchTitles +
                               QStringList{"北仓", "南仓"};
    EXPECT_EQ((*book)[9].values, header);
    for (qsizetype col = 0; col < header.size(); ++col) {
        SCOPED_TRACE(col);
        EXPECT_TRUE((*book)[9].fonts.value(col).bold);
    }
    // The sample rows stop after their prices, in the plain style.
    EXPECT_EQ((*book)[10].values.mid(0, 14),
              (QStringList{"1001", "多功能切菜器", "生活用品\\餐饮用具\\小工具", "个", "个", "1", "", "", "690000001",
                           "", "", "40", "100", "67"}));
    EXPECT_FALSE((*book)[10].fonts.value(0).bold);
    EXPECT_EQ((*book)[10].fonts.value(0).color, "");
    // Indexes count from 0 in the header's order: 6 to 8 are colour, size and barcode, 4 and 5 the
    // specification and conversion ratio, 3 the base unit.
    EXPECT_EQ((*book)[16].values.mid(6, 3), (QStringList{"白色", "S", "690000004"}));
    EXPECT_EQ((*book)[15].values.mid(4, 2), (QStringList{"箱", "24"}));
    EXPECT_EQ((*book)[19].values.value(3), "米，kg");
}

TEST_F(ExcelUploadTest, GoodsTemplateWithoutLevelsAttributesOrWarehouses)
{
    // Takes the rows straight from the model, with no dialog or file. With the three lists empty
    // the header is 6 + 5 + 7 = 18 titles, while a sample ends after 11 cells, where its prices
    // would begin.
    const QList<ExcelRow> rows = ExcelModel::goodsTemplateRows();
    ASSERT_EQ(rows.size(), 20);
    const QStringList header = kFixedGoodsTitles + QStringList{"花色", "尺寸", "条码", "备注", "说明"} + kSwitchTitles;
    EXPECT_EQ(texts(rows[9]), header);
    EXPECT_EQ(header.size(), 18);
    for (int row = 10; row < 20; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(rows[row].size(), 11);
    }
}

// The size rules come before anything is sent; a big file is sent only once confirmed.
TEST_F(ExcelUploadTest, GoodsFileSizeDecidesWhetherItIsRefusedAskedForOrSent)
{
    const FirmConfigScope firmConfig(FirmConfigValues{}); // the limit is written in the firm's number format
    server.onJson("POST", "other/upload/goods_excel", Json{{"retCode", 0}, {"msg", "导入1个"}});
    // Built after firmConfig, since toIntStr formats with it. The check after the loop compares
    // the message with plain text, so the expectation doesn't rest on the formatter alone.
    const QString tooBig = ttArgs(QStringLiteral("excel文件大小不能超过 %s KB，请调整后重新导入"), {toIntStr(1000)});
    // The cases stand on both sides of each border: 1000000 bytes, counted as 1000 KB, still pass
    // and 1000001 are refused; 79999 go out unasked and 80000 bring the question. confirm stays
    // unset where no question is expected.
    const struct
    {
        const char *name;
        qint64 size;
        std::optional<bool> confirm; // the answer given when asked
        QString tips;                // the tips shown instead of sending
        QString question;
        bool sent;
    } cases[] = {
        {"empty", 0, std::nullopt, "文件为空，无法导入", "", false},
        {"over the limit", 1000001, std::nullopt, tooBig, "", false},
        {"at the limit", 1000000, true, "", "上传商品大约需要8~12分钟，确认继续吗？", true},
        {"just small", 79999, std::nullopt, "", "", true},
        {"asked and refused", 80000, false, "", "上传商品大约需要0~1分钟，确认继续吗？", false},
        {"asked and confirmed", 100000, true, "", "上传商品大约需要0~1分钟，确认继续吗？", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        seam.reset(); // the old script hands the seam back before the new one takes it
        seam = std::make_unique<ScriptedUiSeam>();
        server.clearRequests();
        seam->answerPickFile(fileOf(c.size));
        if (c.confirm)
            seam->answerConfirm(*c.confirm);
        QCoro::waitFor(ExcelModel::uploadExcelGoods());
        EXPECT_EQ(seam->picks, QList<QStringList>{QStringList({"xls", "xlsx"})});
        EXPECT_EQ(seam->confirms, c.question.isEmpty() ? QStringList() : QStringList{c.question});
        EXPECT_EQ(server.requestsTo("other/upload/goods_excel").size(), c.sent ? 1 : 0);
        if (!c.tips.isEmpty())
            EXPECT_EQ(seam->tips, QStringList{c.tips});
        // The progress box belongs to sending: a refused size or a declined question must not open
        // it.
        EXPECT_EQ(seam->progress.isEmpty(), !c.sent);
        EXPECT_FALSE(seam->progressOpen);
    }
    EXPECT_EQ(tooBig, "excel文件大小不能超过 1000 KB，请调整后重新导入");
}

TEST_F(ExcelUploadTest, CancelledPickSendsNothingAndSaysNothing)
{
    QCoro::waitFor(ExcelModel::uploadExcelGoods());
    QCoro::waitFor(ExcelModel::uploadExcelTp(QStringLiteral("客户")));
    EXPECT_EQ(seam->picks.size(), 2);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(seam->tips.isEmpty());
    EXPECT_TRUE(seam->routes.isEmpty());
    // The partner upload's waiting box came and went.
    EXPECT_EQ(seam->loadingShown, 1);
    EXPECT_EQ(seam->toastsDismissed, 1);
}

TEST_F(ExcelUploadTest, GoodsUploadSendsTheFileWithTheOwnerAndTheTestFlag)
{
    Firm::data.ownerId = 77;
    server.onJson("POST", "other/upload/goods_excel", Json{{"retCode", 0}, {"msg", "导入2个"}});
    QFile f(dir.filePath("新货品.xlsx"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("PK-workbook-bytes");
    f.close();
    seam->answerPickFile(f.fileName());
    QCoro::waitFor(ExcelModel::uploadExcelGoods());

    const StandinServer::Request sent = onlyRequest("other/upload/goods_excel");
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(queryOf(sent), (QStringList{"owner_id=77", "test_import=true"}));
    EXPECT_TRUE(sent.header("Content-Type").startsWith("multipart/form-data"));
    EXPECT_TRUE(sent.body.contains("name=\"file\""));
    // The quote right before the name shows that no directory is sent, and the name goes as raw
    // UTF-8.
    EXPECT_TRUE(sent.body.contains(QStringLiteral("filename=\"新货品.xlsx\"").toUtf8()));
    EXPECT_TRUE(sent.body.contains("PK-workbook-bytes"));
}

// What each answer leads to, the progress box closed before the toasts are dismissed whatever it was.
TEST_F(ExcelUploadTest, GoodsAnswersLeadToTheirDialogs)
{
    // The sign of retCode decides: -2 shows the message as a failure and opens no dialog, while 0
    // and 3 open it with the code passed on. A missing retCode counts as 0.
    const struct
    {
        const char *name;
        Json answer;
        QString tips;               // the failure shown, empty for none
        std::optional<qint64> code; // the result dialog's code, none when there is no dialog
    } cases[] = {
        {"refused", Json{{"retCode", -2}, {"msg", "模板不对"}}, "货品导入失败！\n模板不对", std::nullopt},
        {"all imported", Json{{"retCode", 0}, {"msg", "成功导入5个"}}, "", 0},
        {"no code", Json{{"msg", "成功导入5个"}}, "", 0},
        {"some refused", Json{{"retCode", 3}, {"msg", "成功导入2个"}, {"data", "UEsDBA=="}}, "", 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        seam.reset(); // the old script hands the seam back before the new one takes it
        seam = std::make_unique<ScriptedUiSeam>();
        server.clearRequests();
        server.onJson("POST", "other/upload/goods_excel", c.answer);
        // 1000 bytes stay under the 80000 from which the upload asks, so no confirmation has to be
        // queued.
        seam->answerPickFile(fileOf(1000));
        QCoro::waitFor(ExcelModel::uploadExcelGoods());

        ASSERT_EQ(seam->progress.size(), 2);
        EXPECT_EQ(seam->progress[0].kind, "open");
        EXPECT_EQ(seam->progress[0].message, "正在导入数据，请稍后...");
        EXPECT_EQ(seam->progress[1].kind, "close");
        EXPECT_EQ(seam->toastsDismissed, 1);
        EXPECT_EQ(seam->tips, c.tips.isEmpty() ? QStringList() : QStringList{c.tips});
        EXPECT_EQ(seam->routes.size(), c.code ? 1 : 0);
        if (!c.code) {
            EXPECT_TRUE(server.requestsTo("base/price/level").isEmpty());
            continue;
        }
        // The price levels are read again before the result shows.
        EXPECT_EQ(server.requestsTo("base/price/level").size(), 1);
        EXPECT_EQ(seam->routes[0].name, ExcelModel::goodsUploadResultRoute);
        const QVariantMap args = seam->routes[0].arguments.toMap();
        EXPECT_EQ(args.value("code").toLongLong(), *c.code);
        EXPECT_EQ(args.value("msg").toString(), QString::fromStdString(c.answer["msg"].get<std::string>()));
        EXPECT_EQ(args.value("data").toString(), *c.code == 3 ? "UEsDBA==" : "");
    }
}

// The client's own toast of a transport failure would go with the dismissal at the end, so it is
// shown again after it.
TEST_F(ExcelUploadTest, TransportFailureClosesTheBoxAndLeavesItsMessageReadable)
{
    const QString file = fileOf(1000);
    // The empty title selects the goods upload, the other the partner upload; both must keep the
    // same order of toast and dismissal.
    for (const char *title : {"", "供应商"}) {
        SCOPED_TRACE(title);
        seam.reset(); // the old script hands the seam back before the new one takes it
        seam = std::make_unique<ScriptedUiSeam>();
        cutTheLine();
        seam->answerPickFile(file);
        if (QString::fromUtf8(title).isEmpty())
            QCoro::waitFor(ExcelModel::uploadExcelGoods());
        else
            QCoro::waitFor(ExcelModel::uploadExcelTp(QString::fromUtf8(title)));
        ASSERT_EQ(seam->toasts.size(), 2);
        EXPECT_FALSE(seam->toasts[0].message.isEmpty());
        EXPECT_EQ(seam->toasts[1].message, seam->toasts[0].message);
        // One entry of value 1 means a single dismissal, made when one toast had been shown. The
        // first toast went with it; the second, with the same text, came after.
        EXPECT_EQ(seam->toastsBeforeDismissal, QList<qsizetype>{1});
        EXPECT_FALSE(seam->progressOpen);
        EXPECT_TRUE(seam->tips.isEmpty());
        EXPECT_TRUE(seam->routes.isEmpty());
    }
}

TEST_F(ExcelUploadTest, PartnerTemplatesFollowTheKind)
{
    // samples counts the example rows under the header: 2 make a customer file of 9 rows, 1 makes
    // a supplier file of 8.
    const struct
    {
        const char *title;
        QStringList header;
        int samples;
        QString note3;
    } cases[] = {
        {"客户",
         {"名称(必填)", "电话", "期初欠款", "报价类型", "享受折扣", "收货地址", "联系人", "备注", "电子邮箱"},
         2,
         "3、报价类型主要用于给客户分类，设置不同报价类型，例如零售，批发，老客，新客，1级批发商，2级批发商等，输入名称即可"},
        {"供应商", {"名称(必填)", "电话", "期初应付", "备注", "电子邮箱"}, 1, "3、期初应付指当前你欠供货商的钱"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        seam.reset(); // the old script hands the seam back before the new one takes it
        seam = std::make_unique<ScriptedUiSeam>();
        const QString title = QString::fromUtf8(c.title);
        QString suggested;
        const auto book = saveTemplate([title] { return ExcelModel::shareExcelTp(title); }, &suggested);
        ASSERT_TRUE(book);
        EXPECT_EQ(suggested, title + " 导入模板.xlsx");
        ASSERT_EQ(book->size(), 7 + c.samples);
        EXPECT_EQ((*book)[0].values, QStringList{title + " 导入模板"});
        EXPECT_TRUE((*book)[0].fonts[0].bold);
        EXPECT_EQ((*book)[0].fonts[0].size, 12);
        EXPECT_EQ((*book)[2].values.value(0),
                  "1、模板中的数据列不能删除，不能调整位置，模板中会存在几个示例 " + title +
                      "，你可以删除，或在这个基础上参照修改或追加更多");
        EXPECT_EQ((*book)[4].values, QStringList{c.note3});
        for (int row = 1; row <= 5; ++row)
            EXPECT_EQ((*book)[row].fonts.value(0).color, "FF1094E2") << row + 1;
        // Row 6 is there and blank; the header is row 7.
        EXPECT_EQ((*book)[5].values, QStringList{""});
        EXPECT_EQ((*book)[6].values, c.header);
        for (const ReadFont &font : (*book)[6].fonts)
            EXPECT_TRUE(font.bold);
        // Only the shape of the samples is checked: as many cells as titles, an opening balance of
        // 0 and a phone number of 11 characters.
        for (int row = 7; row < book->size(); ++row) {
            EXPECT_EQ((*book)[row].values.size(), c.header.size()) << row + 1;
            EXPECT_EQ((*book)[row].values.value(2), "0");
            EXPECT_EQ((*book)[row].values.value(1).size(), 11);
        }
    }
}

// Any size goes to the kind's path without a query; the waiting box goes before the result shows.
TEST_F(ExcelUploadTest, PartnerUploadGoesToTheKindsPathAndLeadsToItsDialog)
{
    // Each kind has its own path, and the failure text starts with the kind. Codes 2 and 0 open
    // the dialog and -1 doesn't, as for goods.
    const struct
    {
        const char *title;
        const char *path;
        Json answer;
        QString tips;
        std::optional<qint64> code;
    } cases[] = {
        {"客户", "other/upload/customer_excel", Json{{"retCode", 2}, {"msg", "导入8个"}, {"data", "UEsDBA=="}}, "", 2},
        {"供应商", "other/upload/supplier_excel", Json{{"retCode", 0}, {"msg", "导入8个"}}, "", 0},
        {"供应商", "other/upload/supplier_excel", Json{{"retCode", -1}, {"msg", "文件损坏"}}, "供应商导入失败！\n文件损坏",
         std::nullopt},
    };
    // Three times the goods limit of 1000000 bytes: neither the refusal nor the question of the
    // goods upload applies here.
    const QString big = fileOf(3000000, QStringLiteral("partners.xlsx"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        seam.reset(); // the old script hands the seam back before the new one takes it
        seam = std::make_unique<ScriptedUiSeam>();
        server.clearRequests();
        server.onJson("POST", QString::fromUtf8(c.path), c.answer);
        seam->answerPickFile(big);
        QCoro::waitFor(ExcelModel::uploadExcelTp(QString::fromUtf8(c.title)));

        const StandinServer::Request sent = onlyRequest(QString::fromUtf8(c.path));
        EXPECT_TRUE(queryOf(sent).isEmpty());
        EXPECT_TRUE(sent.body.contains("filename=\"partners.xlsx\""));
        EXPECT_TRUE(seam->confirms.isEmpty());
        EXPECT_EQ(seam->loadingMessages, QStringList{"正在导入数据，请稍后"});
        EXPECT_EQ(seam->toastsDismissed, 1);
        EXPECT_EQ(seam->tips, c.tips.isEmpty() ? QStringList() : QStringList{c.tips});
        ASSERT_EQ(seam->routes.size(), c.code ? 1 : 0);
        if (!c.code)
            continue;
        EXPECT_EQ(seam->routes[0].name, ExcelModel::tpUploadResultRoute);
        const QVariantMap args = seam->routes[0].arguments.toMap();
        EXPECT_EQ(args.value("title").toString(), QString::fromUtf8(c.title));
        EXPECT_EQ(args.value("code").toLongLong(), *c.code);
        EXPECT_EQ(args.value("msg").toString(), "导入8个");
    }
}

} // namespace
