/*
 * Uploads import workbooks through the client's HTTP code and checks the answer's code and
 * message, the workbook of refused rows it carries, and the records the demo database then holds.
 * A test lists its rows, workbook() turns them into xlsx bytes, upload() sends these and collects
 * what the handlers report, and refusedRows() decodes the rows sent back. The line numbers in the
 * expected reasons count from the sheet's first row, title and notes included, so adding or
 * removing a row shifts those after it. Uploads within a test share one database, so an earlier
 * one decides what a later one finds already kept.
 */
#include "demo/demo_admin_fixture.h"
#include "demo/demo_goods.h"
#include "demo/demo_parties.h"

#include "model/excel_model.h"
#include "model/xlsx_reader.h"
#include "network/http_utils.h"
#include "util/firm_config_scope.h"

#include <QFile>

namespace {

// The filled import templates, uploaded through the client's multipart upload as the import
// forms send them; what the service kept is read from its database.
class DemoExcelUploadTest : public DemoAdminFixture
{
protected:
    // What the two handlers of an upload reported. Both flags stay false when neither ran, and the
    // code stays empty when the handler was given none.
    struct Uploaded
    {
        bool refused = false; // the failure handler ran (code below 0)
        bool answered = false;
        std::optional<qint64> code;
        QString msg;
        std::optional<Json> data;
    };

    // The form part names a file on disk, so the bytes are first written to one, replacing that of
    // the previous upload. The handlers write into the local result by reference, which holds
    // because waitFor returns only once the upload has finished.
    Uploaded upload(const QString &path, const QByteArray &file, Json query = Json::object())
    {
        const QString name = dir.filePath(QStringLiteral("upload.xlsx"));
        QFile out(name);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(file);
        // Closing flushes the buffered bytes, so the upload reads the whole file.
        out.close();
        Uploaded u;
        QList<FormPart> form{FormPart{.name = QStringLiteral("file"),
                                      .filePath = name,
                                      .fileName = QStringLiteral("upload.xlsx")}};
        QCoro::waitFor(HttpUtils::instance().uploadFile<Json>(
            form,
            [&u](std::optional<qint64> code, const std::optional<QString> &msg) {
                u.refused = true;
                u.code = code;
                u.msg = msg.value_or(QString());
            },
            [&u](const std::optional<Json> &data, const std::optional<QString> &msg, std::optional<qint64> code) {
                u.answered = true;
                u.code = code;
                u.msg = msg.value_or(QString());
                u.data = data;
            },
            path, std::move(query)));
        return u;
    }

    // The writer works on a path, so the workbook goes through a file in the fixture's directory
    // and is read back as bytes. It has another name than the file upload() writes.
    QByteArray workbook(const QList<ExcelRow> &rows)
    {
        const QString path = dir.filePath(QStringLiteral("book.xlsx"));
        EXPECT_TRUE(ExcelModel::writeWorkbook(path, rows));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    // The refused rows' workbook of an answer, read back.
    static QList<QStringList> refusedRows(const Uploaded &u)
    {
        // Read as Json, the answer's data is the whole envelope.
        if (!u.data || !u.data->contains("data") || !(*u.data)["data"].is_string()) {
            // ASSERT macros return without a value and cannot be used in a function that returns
            // one, so the failure is added by hand and an empty list returned; the caller's size
            // check then stops the test.
            ADD_FAILURE() << "no workbook in the answer";
            return {};
        }
        // Decoding stops at the first invalid character instead of skipping it, so damaged text is
        // not quietly patched into other bytes.
        const QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString((*u.data)["data"].get<std::string>()),
                                                        QByteArray::AbortOnBase64DecodingErrors);
        const Result<XlsxSheet> sheet = XlsxReader::read(bytes);
        if (!sheet) {
            ADD_FAILURE() << sheet.error().message.toStdString();
            return {};
        }
        return sheet->rows;
    }

    // Goods are looked up by code and name together, the same pair by which the import tells a
    // repeated goods.
    std::optional<Json> goodsNamed(const QString &code, const QString &name)
    {
        for (const Json &g : db->records(QStringLiteral("goods")))
            if (jsonMemberText(g, "code") == code && jsonMemberText(g, "name") == name)
                return g;
        return std::nullopt;
    }
    std::optional<Json> recordNamed(const QString &kind, const QString &name)
    {
        for (const Json &r : db->records(kind))
            if (jsonMemberText(r, "name") == name)
                return r;
        return std::nullopt;
    }
    // Gives 0 when no record has the name.
    qint64 idNamed(const QString &kind, const QString &name)
    {
        const std::optional<Json> r = recordNamed(kind, name);
        return r ? (*r)["id"].get<qint64>() : 0;
    }
};

// Makes each cell a string, so a number given here reaches the sheet as text. A test that needs a
// true number cell replaces the cell afterwards.
ExcelRow texts(const QStringList &cells)
{
    ExcelRow row;
    for (const QString &c : cells)
        row << c;
    return row;
}

TEST_F(DemoExcelUploadTest, GoodsRowsBecomeGoodsAndTheRefusedOnesComeBackWithTheirReasons)
{
    // Numbers typed into the sheet come out with the firm's decimal mark.
    FirmConfigScope config(FirmConfigValues{});
    config.change([](FirmConfigValues &v) { v.currencyStyle = 3; });
    const Json existing = db->records(QStringLiteral("goods")).first();
    const QString oldCode = jsonMemberText(existing, "code"), oldName = jsonMemberText(existing, "name");
    const QString attrType = jsonMemberText(db->records(QStringLiteral("attr_type")).first(), "name");
    const QString store = jsonMemberText(db->records(QStringLiteral("warehouse")).first(), "name");
    const qint64 storeId = idNamed(QStringLiteral("warehouse"), store);
    // Taken before the upload, so that the classes made by the import can be counted exactly.
    const qint64 classesBefore = db->recordCount(QStringLiteral("goods_class"));

    // Title, heading and seven notes fill rows 1 to 9, which puts the header on row 10 and the
    // first goods on row 11.
    QList<ExcelRow> rows{{QStringLiteral("货品导入模板")}, {QStringLiteral("说明：")}};
    for (int note = 1; note <= 7; ++note)
        rows << ExcelRow{QStringLiteral("%1、…").arg(note)};
    // The last of these fifteen titles is the name of an attribute type the firm already has, and
    // the last title added below is the name of an existing warehouse: these two columns are
    // recognised by the firm's own records.
    QStringList header{"编号", "品名", "所属分类", "基本单位", "规格", "换算比", "颜色", "尺码", "条码", "备注",
                       "说明", "零售价", "批发价", "VIP价", attrType};
    header << QStringList{"批次(1=开启)", "保质期(1=开启)", "保质期天数", "提前预警天数", "序列号(1=开启)",
                          "库存上限", "库存下限", store};
    rows << texts(header);
    // Cells A to O, then the switches and the opening stock.
    const auto row = [](QStringList cells, QStringList tail = {}) {
        // Padding to fifteen cells makes the tail start under the batch switch however few cells a
        // row gives. The dress's tail thus puts 100 and 2 under the stock limits and 5 under the
        // warehouse.
        while (cells.size() < 15)
            cells << QString();
        return texts(cells + tail);
    };
    ExcelRow box = row({"1003", "酸菜牛肉面", "副食\\方便面", "袋", "箱", "", "", "", "", "", "", "240", "120"});
    // The packaging rate and the VIP price become true number cells here, while the other rows
    // carry theirs as text; both kinds have to be read.
    box[5] = qint64(24);
    box[13] = 80.5;
    rows << row({"1003", "酸菜牛肉面", "副食\\方便面", "袋", "袋", "1", "", "", "690000003", "", "", "10", "5", "3"})
         << box
         << row({"1004", "法式复古连衣裙", "女装\\裙装\\连衣裙", "件", "件", "1", "白色", "S", "690000004", "", "",
                 "500", "250", "", "新品牌"},
                {"1", "", "", "", "", "100", "2", "5"})
         << row({"", "", "生活用品"})                                           // neither code nor name
         << row({"1004", "法式复古连衣裙", "女装\\裙装\\连衣裙", "件", "件", "1", "白色", "X"})
         << row({"1005", "没有单位的货品"})                                     // no unit, no variant
         << row({oldCode, oldName, "", "个", "个"})                             // already kept
         << row({"1006", "价格有误", "新类\\新子类", "个", "个", "1", "", "", "", "", "", "abc"})
         << ExcelRow{QString()}                                                  // a blank row is no goods
         << row({"1004", "法式复古连衣裙", "女装\\裙装\\连衣裙", "件", "件", "1", "红色", "S"})
         << row({"1007", "批次序列号", "", "个", "个"}, {"1", "", "", "", "1"}); // batch with serial numbers

    const Uploaded u = upload(QStringLiteral("other/upload/goods_excel"), workbook(rows),
                              Json{{"owner_id", 1}, {"test_import", true}});
    ASSERT_TRUE(u.answered) << u.msg.toStdString();
    // The code is the number of refused rows, whereas the imported 2 counts goods: the noodles
    // take two rows and the dress three. The blank row counts as neither, so the eleven rows split
    // into five imported, five refused and one ignored.
    EXPECT_EQ(u.code, 5);
    EXPECT_EQ(u.msg, "成功导入2条，失败5条");

    const QList<QStringList> back = refusedRows(u);
    // The header and the five refused rows.
    ASSERT_EQ(back.size(), 6);
    EXPECT_EQ(back[0].first(), "编号");
    EXPECT_EQ(back[0].last(), "失败原因");
    const int reason = int(back[0].size()) - 1;
    const QList<std::pair<QString, QString>> expected{
        {"", "第14行：编号和品名不能都为空"},
        {"1005", "第16行：单位和规格至少要填写一项"},
        {oldCode, "第17行：系统中已存在同名货品（编号+品名），已跳过"},
        {"1006", "第18行：价格不正确：abc"},
        {"1007", "第21行：序列号不能和批次保质期同时开启"},
    };
    // Row i + 1 skips the header. The refused rows keep the order of the sheet, and value() gives
    // an empty string for a short row where an index would be out of range.
    for (int i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back[i + 1].value(0), expected[i].first);
        EXPECT_EQ(back[i + 1].value(reason), expected[i].second);
    }
    // A refused row comes back with its own cells, not only with its reason.
    EXPECT_EQ(back[2].value(1), "没有单位的货品");

    // The noodles: a new class path and a unit of two packagings, priced per packaging.
    const std::optional<Json> noodles = goodsNamed("1003", "酸菜牛肉面");
    ASSERT_TRUE(noodles);
    // The goods belongs to the last part of the path 副食\方便面, and the part before it is that
    // class's parent.
    EXPECT_EQ(jsonMemberText(*noodles, "class_name"), "方便面");
    EXPECT_EQ(jsonMemberText(*db->record(QStringLiteral("goods_class"), (*noodles)["class_par_id"].get<qint64>()),
                             "name"),
              "副食");
    EXPECT_EQ(jsonMemberText(*noodles, "barcode"), "690000003");
    const std::optional<Json> unit = db->record(QStringLiteral("unit"), (*noodles)["unit_id"].get<qint64>());
    ASSERT_TRUE(unit);
    EXPECT_EQ(jsonMemberText(*unit, "name"), "袋");
    EXPECT_EQ((*unit)["unit_type"], 3);
    ASSERT_EQ((*noodles)["spec"].size(), 2u);
    // The packagings follow the order of the rows: 袋 from row 11 comes first and 箱 from row 12
    // second, with 24 to the box.
    const qint64 boxSpec = (*noodles)["spec"][1]["id"].get<qint64>();
    EXPECT_EQ(jsonMemberText((*noodles)["spec"][1], "name"), "箱");
    EXPECT_EQ((*noodles)["spec"][1]["unit_rate"].get<double>(), 24);
    const qint64 retail = idNamed(QStringLiteral("price_level"), "零售价");
    const qint64 vip = idNamed(QStringLiteral("price_level"), "VIP价");
    // A price is found by packaging and price level together. The fallback of -1 cannot equal an
    // expected price, so a missing one fails.
    const auto priceOf = [](const Json &goods, qint64 spec, qint64 level) {
        for (const Json &p : goods["price"])
            if (p["spec_id"] == spec && p["price_level_id"] == level)
                return p["price"].get<double>();
        return -1.0;
    };
    EXPECT_EQ(priceOf(*noodles, boxSpec, retail), 240);
    EXPECT_EQ(priceOf(*noodles, boxSpec, vip), 80.5);

    // The dress: its three rows are one goods of two colours and two sizes (X made new), with its
    // attribute, switches and opening stock.
    const std::optional<Json> dress = goodsNamed("1004", "法式复古连衣裙");
    ASSERT_TRUE(dress);
    QStringList colours, sizes;
    // Colours and sizes are listed in the order they first appear: rows 13, 15 and 20 give white
    // S, white X and red S, hence white, red and S, X without repeats.
    for (const Json &c : (*dress)["color"])
        colours << jsonMemberText(c, "name");
    for (const Json &s : (*dress)["size"])
        sizes << jsonMemberText(s, "name");
    EXPECT_EQ(colours, (QStringList{"白色", "红色"}));
    EXPECT_EQ(sizes, (QStringList{"S", "X"}));
    ASSERT_EQ((*dress)["attr"].size(), 1u);
    EXPECT_EQ(jsonMemberText((*dress)["attr"][0]["attr_list"][0], "name"), "新品牌");
    EXPECT_EQ((*dress)["batch_state"], true);
    EXPECT_EQ((*dress)["upper_limit"], 100);
    EXPECT_EQ((*dress)["lower_limit"], 2);
    // The opening stock of 5 stood on the row of white and S, the first colour and the first size,
    // so it must lie on that variant in the named warehouse.
    const qint64 white = (*dress)["color"][0]["id"].get<qint64>(), small = (*dress)["size"][0]["id"].get<qint64>();
    EXPECT_EQ(db->stockQty((*dress)["id"].get<qint64>(), DemoGoods::skuId(white, small), storeId), 5);

    // A refused goods leaves nothing behind: not the goods, not the class path it named.
    EXPECT_FALSE(goodsNamed("1006", "价格有误"));
    EXPECT_FALSE(recordNamed(QStringLiteral("goods_class"), "新类"));
    EXPECT_FALSE(goodsNamed("1007", "批次序列号"));
    // The five new classes are 副食 and 方便面 for the noodles and 女装, 裙装 and 连衣裙 for the dress. This
    // also rules out 生活用品, named by the row without code and name.
    EXPECT_EQ(db->recordCount(QStringLiteral("goods_class")), classesBefore + 5);

    // The same file again: both goods exist now and are skipped.
    const Uploaded again = upload(QStringLiteral("other/upload/goods_excel"), workbook(rows),
                                  Json{{"owner_id", 1}, {"test_import", true}});
    // The five rows refused before are refused again, and the two goods now kept add one each, not
    // one for each of their rows: 5 + 2 = 7.
    EXPECT_EQ(again.code, 7);
    EXPECT_EQ(again.msg, "成功导入0条，失败7条");
}

TEST_F(DemoExcelUploadTest, PartnerRowsBecomeCustomersOrSuppliers)
{
    // One upload and what should come of it. The code is the number of refused rows, 0 when there
    // are none, and so equals the number of reasons.
    struct Case
    {
        const char *path;
        int side;
        QStringList header;
        QList<QStringList> rows;
        qint64 code;
        QStringList reasons;  // of the refused rows, in order
        QStringList imported; // names kept
    };
    const QString oldCustomer = jsonMemberText(DemoParties::partnersOf(*db, DemoParties::kCustomerSide).first(), "name");
    const QString oldSupplier = jsonMemberText(DemoParties::partnersOf(*db, DemoParties::kSupplierSide).first(), "name");
    // The cases run in order on one database. In the customer sheet 澄小助 appears twice: its first
    // row is imported, so its last is refused as already existing, although the name was not there
    // before the upload.
    const QList<Case> cases{
        {"other/upload/customer_excel",
         DemoParties::kCustomerSide,
         {"名称(必填)", "电话", "期初欠款", "报价类型", "享受折扣", "收货地址", "联系人", "备注", "电子邮箱"},
         {{"澄小助", "13900000001", "12.5", "批发价", "90", "上海市长宁路 1 号", "张三", "老客", "a@b.cn"},
          {"某分销商", "13900000002", "0", "", "0.95"},
          {oldCustomer, "13900000003"},
          {"", "13900000004", "5"},
          {"报价不明", "", "", "不存在的价"},
          {"欠款有误", "", "很多"},
          {"澄小助", "13900000005"}},
         5,
         {"第10行：客户名称【" + oldCustomer + "】已存在，已跳过", "第11行：名称不能为空",
          "第12行：报价类型【不存在的价】不存在", "第13行：期初欠款不正确：很多", "第14行：客户名称【澄小助】已存在，已跳过"},
         {"澄小助", "某分销商"}},
        {"other/upload/supplier_excel",
         DemoParties::kSupplierSide,
         {"名称(必填)", "电话", "期初应付", "备注", "电子邮箱"},
         {{"成都供货商", "13900000011", "300", "月结", "s@b.cn"}, {oldSupplier}},
         1,
         {"第9行：供应商名称【" + oldSupplier + "】已存在，已跳过"},
         {"成都供货商"}},
        // A template written in another language: its fixed titles are known in their words.
        {"other/upload/supplier_excel",
         DemoParties::kSupplierSide,
         {"Name (required)", "Telephone", "Opening payable", "Remarks", "E-mail"},
         {{"Chengdu supplies", "13900000012"}},
         0,
         {},
         {"Chengdu supplies"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        // Six rows stand above the header here, so the header is row 7 and the first partner row
        // 8; the reasons' line numbers follow from this.
        QList<ExcelRow> rows{{QStringLiteral("导入模板")}, {QStringLiteral("说明")}, {QStringLiteral("1")},
                             {QStringLiteral("2")},     {QStringLiteral("3")},    {QString()}};
        rows << texts(c.header);
        for (const QStringList &r : c.rows)
            rows << texts(r);
        const Uploaded u = upload(QString::fromLatin1(c.path), workbook(rows));
        ASSERT_TRUE(u.answered) << u.msg.toStdString();
        EXPECT_EQ(u.code, c.code);
        if (c.code == 0) {
            EXPECT_EQ(u.msg, QStringLiteral("成功导入%1条").arg(c.imported.size()));
            // With nothing refused, the answer carries no workbook at all.
            EXPECT_FALSE(u.data && u.data->contains("data"));
        } else {
            EXPECT_EQ(u.msg, QStringLiteral("成功导入%1条，失败%2条").arg(c.imported.size()).arg(c.code));
            const QList<QStringList> back = refusedRows(u);
            ASSERT_EQ(back.size(), c.reasons.size() + 1);
            // The refused rows come back under the uploaded header with one column added, so the
            // reason's index equals the header's length.
            EXPECT_EQ(back[0], c.header + QStringList{"失败原因"});
            for (int i = 0; i < c.reasons.size(); ++i)
                EXPECT_EQ(back[i + 1].value(int(c.header.size())), c.reasons[i]);
        }
        for (const QString &name : c.imported) {
            int found = 0;
            // Each match adds 1, and exactly one is expected: 0 would mean the name was not
            // imported, 2 that a repeated row was kept as well.
            for (const Json &tp : DemoParties::partnersOf(*db, c.side))
                found += jsonMemberText(tp, "name") == name;
            EXPECT_EQ(found, 1) << name.toStdString();
        }
    }

    // Gives a null Json for an unknown name, so it is meant for the names the loop above has
    // found.
    const auto partner = [this](int side, const QString &name) {
        for (const Json &tp : DemoParties::partnersOf(*db, side))
            if (jsonMemberText(tp, "name") == name)
                return tp;
        return Json();
    };
    const Json customer = partner(DemoParties::kCustomerSide, "澄小助");
    EXPECT_EQ(jsonMemberText(customer, "tel"), "13900000001");
    EXPECT_EQ(customer["ini_debt"].get<double>(), 12.5);
    // With no bills yet, what the customer owes is just the opening debt.
    EXPECT_EQ(customer["debt"].get<double>(), 12.5);
    EXPECT_EQ(customer["level_id"], idNamed(QStringLiteral("price_level"), "批发价"));
    // The sheet may give a discount as a percentage or as a fraction: 90 is kept as 0.9, and the
    // other customer's 0.95 stays 0.95.
    EXPECT_DOUBLE_EQ(customer["discount"].get<double>(), 0.9);
    EXPECT_EQ(jsonMemberText(customer, "comment"), "老客");
    EXPECT_EQ(jsonMemberText(customer, "email"), "a@b.cn");
    EXPECT_DOUBLE_EQ(partner(DemoParties::kCustomerSide, "某分销商")["discount"].get<double>(), 0.95);
    // The address is a record of its own that points to the customer by tp_id, so the contact and
    // the address must both match in one record.
    bool addressKept = false;
    for (const Json &a : db->records(QStringLiteral("tp_address")))
        addressKept = addressKept || (a["tp_id"] == customer["id"] && jsonMemberText(a, "linkman") == "张三" &&
                                      jsonMemberText(a, "address") == "上海市长宁路 1 号");
    EXPECT_TRUE(addressKept);
    const Json supplier = partner(DemoParties::kSupplierSide, "成都供货商");
    EXPECT_EQ(supplier["ini_debt"].get<double>(), 300);
    EXPECT_EQ(jsonMemberText(supplier, "comment"), "月结");
    EXPECT_EQ(jsonMemberText(supplier, "email"), "s@b.cn");
}

// Here the failure handler must run with a code below 0, unlike the sheets with some bad rows,
// which are answered with the count of refused ones.
TEST_F(DemoExcelUploadTest, AFileThatIsNoTemplateIsRefusedAsAWhole)
{
    // A proper workbook of a single row without template titles: it passes the format check and is
    // refused for its content, with a message that names the template the path expects.
    const QByteArray noTemplate = workbook({{QStringLiteral("a"), QStringLiteral("b")}});
    struct Case
    {
        const char *path;
        QByteArray file;
        QString message;
    };
    const QList<Case> cases{
        {"other/upload/goods_excel", "编号,品名\n1001,面\n", "文件不是xlsx格式的excel文件"},
        {"other/upload/customer_excel", QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(600, '\0'),
         "文件不是xlsx格式的excel文件"},
        {"other/upload/goods_excel", noTemplate, "上传文件内容有误，请先下载货品导入模板"},
        {"other/upload/supplier_excel", noTemplate, "上传文件内容有误，请先下载供应商导入模板"},
    };
    // Counted once before the loop, so the checks at the end cover the four uploads together.
    const qint64 goods = db->recordCount(QStringLiteral("goods")), partners = db->recordCount(DemoParties::kPartnerKind);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        const Uploaded u = upload(QString::fromLatin1(c.path), c.file);
        EXPECT_TRUE(u.refused);
        // A missing code falls back to 0 and fails the check.
        EXPECT_LT(u.code.value_or(0), 0);
        // Only the beginning is compared, so the message may go on after it.
        EXPECT_TRUE(u.msg.startsWith(c.message)) << u.msg.toStdString();
    }
    EXPECT_EQ(db->recordCount(QStringLiteral("goods")), goods);
    EXPECT_EQ(db->recordCount(DemoParties::kPartnerKind), partners);
}

} // namespace
