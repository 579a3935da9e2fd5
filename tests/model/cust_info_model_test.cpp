/*
 * Checks how CustInfoModel and SupplierInfoModel fill their editable texts from a record and turn
 * them back into a save request. SetUp registers a good answer for the shared paths, and single
 * tests replace one to play a refusal. Requests are compared in sequence, because a save runs
 * through ordered steps: local checks, the duplicate test for the phone number, the picture
 * upload, the record, and last the deletion of a picture no longer needed. Customer texts are
 * partly cleaned before sending, whereas supplier texts go out as typed.
 */
#include "model/cust_info_model.h"
#include "model/supplier_info_model.h"
#include "partner_fixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class CustInfoModelTest : public PartnerFixture
{
protected:
    void SetUp() override
    {
        // The base set-up runs before the answers are registered, so it cannot overwrite them.
        PartnerFixture::SetUp();
        server.onJson("GET", "report/account/total", ok(Json{{"bill_count", 3}, {"debt", 80.0}}));
        server.onJson("GET", "base/customer/label",
                      list(Json::array({Json{{"id", 3}, {"name", "大客户"}}, Json{{"id", 5}, {"name", "老客户"}}})));
        server.onJson("GET", "base/customer/address",
                      list(Json::array({Json{{"id", 9}, {"address", "一路1号"}, {"tp_id", 7}}})));
        server.onJson("GET", "mall/points/total", ok(Json{{"total_points", 66}}));
        server.onJson("GET", "base/tp/duplicate_check", ok(""));
        // Both saves are answered with a list holding the stored record, reduced to id and name.
        // Anything else in the saved result must therefore come from the model.
        server.onJson("POST", "base/customer/list", list(Json::array({Json{{"id", 7}, {"name", "甲"}}})));
        server.onJson("POST", "base/supplier/list", list(Json::array({Json{{"id", 4}, {"name", "丙"}}})));
    }

    // Returns a new record on each call, so a test can alter its copy freely. The phone number
    // makes a later save run the duplicate test, and img names the picture already stored.
    static CustomerData customer()
    {
        CustomerData c;
        c.id = 7;
        c.name = "甲";
        c.tel = "138";
        c.email = "j@x.cn";
        c.iniDebt = 12.5;
        c.discount = 0.85;
        c.settleDays = 15;
        c.levelId = 2;
        c.ownerId = 4;
        c.ownerName = "小王";
        c.status = 1;
        c.img = "customer/42/old.jpg";
        c.birthday = "1990-03-04";
        return c;
    }
};

TEST_F(CustInfoModelTest, FillingLoadsTotalsLabelsAddressesAndPointsInOrder)
{
    CustInfoModel m;
    QCoro::waitFor(m.copyCustomerInfo(customer()));
    EXPECT_EQ(m.nameText, "甲");
    EXPECT_EQ(m.iniDebtText, "12.5");
    EXPECT_EQ(m.discountText, "0.85");
    EXPECT_EQ(m.settleDaysText, "15");
    EXPECT_EQ(m.birthday, "1990-03-04");
    EXPECT_EQ(m.image.fileKey, "customer/42/old.jpg");
    ASSERT_TRUE(m.priceLevel);
    // The level is looked up by the record's levelId, 2.
    EXPECT_EQ(m.priceLevel->name.get(), QStringLiteral("批发价"));
    EXPECT_EQ(m.ownerName, "小王");
    EXPECT_TRUE(m.status);
    ASSERT_TRUE(m.accountTotal);
    EXPECT_EQ(m.accountTotal->billCount, 3);
    EXPECT_EQ(m.labelList.size(), 2);
    EXPECT_EQ(m.addrList.size(), 1);
    EXPECT_EQ(m.points, 66);
    // The four requests go out one after another, each for the partner with id 7.
    EXPECT_EQ(sent(), (QStringList{"GET report/account/total tp_id=7", "GET base/customer/label tp_id=7",
                                   "GET base/customer/address tp_id=7", "GET mall/points/total tp_id=7"}));

    // A discount of 1 and a record without birthday or picture leave the texts empty.
    CustomerData plain = customer();
    // A discount of 1 means no reduction and is shown as no text. Saving turns the missing text
    // back into 1.0, as the next test shows, so the value survives the round trip.
    plain.discount = 1;
    plain.birthday.reset();
    plain.img.reset();
    CustInfoModel other;
    QCoro::waitFor(other.copyCustomerInfo(plain));
    EXPECT_EQ(other.discountText, QString());
    EXPECT_EQ(other.birthday, QString());
    EXPECT_EQ(other.image.fileKey, QString());

    server.clearRequests();
    // Without a record there is no id to ask for, so nothing is requested.
    QCoro::waitFor(other.copyCustomerInfo(std::nullopt));
    EXPECT_TRUE(server.requests().isEmpty());
}

// The body is compared as text, so the order of the keys and the form of numbers, such as 100.0,
// count as well. Name and comment are trimmed, but the email keeps its spaces. Fields left
// untouched go out with defaults: discount 1.0, level 1, status 1 and 30 settle days.
TEST_F(CustInfoModelTest, SavingANewCustomerSendsTheFifteenKeys)
{
    CustInfoModel m;
    m.nameText = "  新客户 ";
    m.emailText = " a@b.cn ";
    m.commentText = " 备注 ";
    m.iniDebtText = "100";
    m.birthday = "1990-03-04";
    m.labelList = {CustomerLabelData{3, QStringLiteral("大客户")}, CustomerLabelData{5, QStringLiteral("老客户")}};
    CustomerAddressData a;
    a.address = "一路1号";
    a.defAddress = true;
    m.addrList = {a};
    // Passing no id marks a new customer, and the body then carries a null id.
    const auto saved = QCoro::waitFor(m.saveCustomerInfo(std::nullopt));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->levelName, QStringLiteral("零售价"));
    // The result joins the label names with commas, while the request sends their ids as an array.
    EXPECT_EQ(saved->labels, QStringLiteral("大客户,老客户"));
    // No phone number: no duplicate test.
    EXPECT_EQ(sent(), QStringList{
                          R"(POST base/customer/list {"id":null,"name":"新客户","tel":"","ini_debt":100.0,"discount":1.0,)"
                          R"("level_id":1,"comment":"备注","birthday":"1990-03-04","status":1,"owner_id":null,"img":"",)"
                          R"("label_list":[3,5],"addr_list":[{"address":"一路1号","def_address":true,"firm_id":null,)"
                          R"("id":null,"linkman":null,"shop_name":null,"tel":null,"tp_id":null}],"settle_days":30,)"
                          R"("email":" a@b.cn "})"});
}

TEST_F(CustInfoModelTest, ChecksStopTheSaveBeforeAnythingIsSent)
{
    CustInfoModel m;
    m.nameText = "甲";
    Firm::data.modifyTp = false;
    EXPECT_EQ(QCoro::waitFor(m.saveCustomerInfo(7)), std::nullopt);
    EXPECT_EQ(ui->toasts.last().message, QStringLiteral("你没有权限修改往来单位"));
    Firm::data.modifyTp = true;

    // The size counts in both directions: minus 10000000000 is refused just like 10000000000.5,
    // while 9999999999 below passes.
    for (const char *debt : {"-10000000000", "10000000000.5"}) {
        m.iniDebtText = debt;
        EXPECT_EQ(QCoro::waitFor(m.saveCustomerInfo(7)), std::nullopt) << debt;
        EXPECT_EQ(ui->toasts.last().message, QStringLiteral("期初欠款金额过大，无法保存！"));
    }
    // Neither the missing right nor the two amounts led to a request.
    EXPECT_TRUE(server.requests().isEmpty());
    m.iniDebtText = "9999999999";
    EXPECT_TRUE(QCoro::waitFor(m.saveCustomerInfo(7)));

    // A phone number held by another partner asks; declining sends nothing more.
    server.clearRequests();
    server.onJson("GET", "base/tp/duplicate_check", ok("乙"));
    // The number is trimmed before use, so both the duplicate test and the saved record carry
    // "139".
    m.telText = " 139 ";
    ui->answerConfirm(false);
    EXPECT_EQ(QCoro::waitFor(m.saveCustomerInfo(7)), std::nullopt);
    // The customer's own id goes along with the number.
    EXPECT_EQ(sent(), QStringList{"GET base/tp/duplicate_check id=7&tel=139"});
    EXPECT_EQ(ui->confirms.last(), QStringLiteral("当前录入的客户电话与【乙】的电话重复，确认继续保存吗？"));
    ui->answerConfirm(true);
    EXPECT_TRUE(QCoro::waitFor(m.saveCustomerInfo(7)));
    EXPECT_EQ(server.requests().last().bodyJson()["tel"], "139");

    // A failed duplicate test ends the save; an answer without data counts as no holder.
    server.clearRequests();
    server.onJson("GET", "base/tp/duplicate_check", Json{{"retCode", -1}, {"msg", "错"}});
    EXPECT_EQ(QCoro::waitFor(m.saveCustomerInfo(7)), std::nullopt);
    // Only the duplicate test itself was sent; its failure kept the record back.
    EXPECT_EQ(server.requests().size(), 1);
    server.onJson("GET", "base/tp/duplicate_check", Json{{"retCode", 0}, {"msg", "ok"}});
    EXPECT_TRUE(QCoro::waitFor(m.saveCustomerInfo(7)));
    // The log was not cleared in between: one failed test, then a second test and the record make
    // three.
    EXPECT_EQ(server.requests().size(), 3);
}

// A new picture is stored before the record that names it; the replaced one goes only after the
// record was accepted, and a refused record takes the fresh picture away again.
TEST_F(CustInfoModelTest, ANewPictureIsStoredBeforeTheRecordAndTheOldOneDeletedAfter)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("face.jpg");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("jpeg bytes");
    // Closing flushes the buffered bytes, so that the model finds the full content when it reads
    // the file by its path.
    f.close();

    CustInfoModel m;
    QCoro::waitFor(m.copyCustomerInfo(customer()));
    // Mimics picking a new picture. The fresh ImgData drops the stored key, so it is put back
    // below; the model needs it to know which picture is being replaced.
    m.image = ImgData();
    m.image.source = ImgSource::file;
    m.image.path = file;
    m.image.exName = "jpg";
    m.image.fileKey = "customer/42/old.jpg";
    // Refused and accepted saves share this sequence. What differs is the name given to the last
    // step: the fresh picture after a refusal, the old one after a success.
    const QStringList stored{"GET base/tp/duplicate_check", "GET other/cos/sign_list", "PUT cos",
                             "POST base/customer/list", "DELETE other/cos/delete"};
    // Reads the picture name from the latest record request, so call it after a save and before
    // the log is cleared.
    const auto sentName = [this] {
        return QString::fromStdString(server.requestsTo("base/customer/list").last().bodyJson()["img"].get<std::string>());
    };

    server.onJson("POST", "base/customer/list", Json{{"retCode", -5}, {"msg", "名称重复"}});
    server.clearRequests();
    EXPECT_EQ(QCoro::waitFor(m.saveCustomerInfo(7)), std::nullopt);
    // The server's refusal of the record is shown as a tip.
    EXPECT_EQ(ui->tips, QStringList{"名称重复"});
    EXPECT_EQ(order(), stored);
    EXPECT_EQ(server.requestsTo("other/cos/delete").last().bodyJson()["cos_name_list"],
              Json::array({sentName().toStdString()}))
        << "the refused record's fresh picture goes, the stored one stays";
    // The key still names the stored picture, so a second try starts from the same state.
    EXPECT_EQ(m.image.fileKey, "customer/42/old.jpg");

    // The same model is saved again without picking the picture anew; the upload runs once more
    // under the full sequence.
    server.onJson("POST", "base/customer/list", list(Json::array({Json{{"id", 7}, {"name", "甲"}}})));
    server.clearRequests();
    const auto saved = QCoro::waitFor(m.saveCustomerInfo(7));
    ASSERT_TRUE(saved);
    // The answer held only id and name, so the owner and level names are filled in from the model.
    EXPECT_EQ(saved->ownerName, QStringLiteral("小王"));
    EXPECT_EQ(saved->levelName, QStringLiteral("批发价"));
    const Json body = server.requestsTo("base/customer/list").last().bodyJson();
    const QString name = sentName();
    EXPECT_TRUE(name.startsWith("customer/42/") && name.endsWith(".jpg")) << name.toStdString();
    EXPECT_EQ(body["discount"], 0.85);
    EXPECT_EQ(body["level_id"], 2);
    EXPECT_EQ(body["owner_id"], 4);
    EXPECT_EQ(order(), stored);
    EXPECT_EQ(puts().last().path, "cos/" + name);
    EXPECT_EQ(server.requestsTo("other/cos/delete").last().bodyJson()["cos_name_list"],
              Json::array({"customer/42/old.jpg"}));
    // Only after the accepted save does the model take over the new name as its stored key.
    EXPECT_EQ(m.image.fileKey, name);
}

TEST_F(CustInfoModelTest, ALevelTheFirmNoLongerListsIsKept)
{
    CustomerData c = customer();
    // No price level of the firm has this id, so the lookup finds nothing.
    c.levelId = 99;
    CustInfoModel m;
    QCoro::waitFor(m.copyCustomerInfo(c));
    EXPECT_EQ(m.priceLevel, std::nullopt);
    EXPECT_EQ(m.points, 66); // the rest is filled all the same
    m.telText.clear();
    server.clearRequests();
    const auto saved = QCoro::waitFor(m.saveCustomerInfo(7));
    ASSERT_TRUE(saved);
    // The model holds on to the record's own id. Falling back to level 1, as for a new customer,
    // would silently change the customer's prices.
    EXPECT_EQ(server.requests().last().bodyJson()["level_id"], 99);
}

TEST_F(CustInfoModelTest, SupplierFillsAndSavesItsTextsAsTyped)
{
    SupplierData s;
    s.id = 4;
    s.name = "丙";
    s.status = 0;
    SupplierInfoModel m;
    QCoro::waitFor(m.loadSupplierInfo(s));
    EXPECT_EQ(m.iniDebtText, "0");
    EXPECT_FALSE(m.status);
    EXPECT_EQ(m.labelList.size(), 2);
    // A supplier loads only totals and labels; addresses and points are not requested.
    EXPECT_EQ(sent(), (QStringList{"GET report/account/total tp_id=4", "GET base/customer/label tp_id=4"}));

    server.clearRequests();
    // Without an id the texts are still filled, but there is nothing to ask the server for.
    SupplierData noId;
    noId.name = "丁";
    SupplierInfoModel fresh;
    QCoro::waitFor(fresh.loadSupplierInfo(noId));
    EXPECT_EQ(fresh.nameText, "丁");
    EXPECT_TRUE(server.requests().isEmpty());

    m.nameText = " 丙 ";
    // The amount is sent as the text "12.50", with its trailing zero, not as a number.
    m.iniDebtText = "12.50";
    m.discountText = "0.9";
    auto saved = QCoro::waitFor(m.saveSupplierInfo(4));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->labels, QStringLiteral("大客户,老客户"));
    // Cleared texts are replaced by the numbers 0 and 1.0, so debt and discount change their JSON
    // type between the two saves.
    m.iniDebtText.clear();
    m.discountText.clear();
    m.labelList.clear();
    (void)QCoro::waitFor(m.saveSupplierInfo(std::nullopt));
    // Both saves are in the log. The label ids travel as one comma-joined text, unlike the array
    // in a customer record.
    EXPECT_EQ(sent(), (QStringList{
                          R"(POST base/supplier/list {"id":4,"name":" 丙 ","tel":"","email":"","debt":"12.50",)"
                          R"("discount":"0.9","comment":"","status":0,"label_id_str":"3,5"})",
                          R"(POST base/supplier/list {"id":null,"name":" 丙 ","tel":"","email":"","debt":0,)"
                          R"("discount":1.0,"comment":"","status":0,"label_id_str":""})"}));

    server.clearRequests();
    // The supplier's limit is lower than the customer's: this amount is refused here, although a
    // customer save accepts 9999999999.
    m.iniDebtText = "1000000000";
    EXPECT_EQ(QCoro::waitFor(m.saveSupplierInfo(4)), std::nullopt);
    EXPECT_EQ(ui->toasts.last().message, QStringLiteral("期初应付 金额过大，无法保存！"));
    EXPECT_TRUE(server.requests().isEmpty());
}

// Without the right to change trading partners the supplier save says so and sends nothing, before
// any other check.
TEST_F(CustInfoModelTest, SupplierSaveNeedsTheRightToChangePartners)
{
    Firm::data.modifyTp = false;
    SupplierInfoModel m;
    m.nameText = QStringLiteral("丙");
    // This amount would be refused by itself. A single toast about the missing right therefore
    // proves that the right is checked first and ends the save.
    m.iniDebtText = QStringLiteral("1000000000");
    server.clearRequests();
    EXPECT_EQ(QCoro::waitFor(m.saveSupplierInfo(4)), std::nullopt);
    ASSERT_FALSE(ui->toasts.isEmpty());
    EXPECT_EQ(ui->toasts.last().message, QStringLiteral("你没有权限修改往来单位"));
    EXPECT_EQ(ui->toasts.size(), 1);
    EXPECT_TRUE(server.requests().isEmpty());
}

} // namespace
