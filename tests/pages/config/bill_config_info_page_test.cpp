/*
 * Drives the editor of one bill type's configuration with synthetic clicks and keys and follows
 * each change to the page, to the firm's record and to the request sent on a save. SetUp puts
 * records for types 4 and 1 into Firm::billConfigList, open() pushes an editor on one of them,
 * edit() and flip() change it, and save() presses the shortcut. The list is static and shared with
 * the page, so an edit can be read there without a save. Answers to input and confirm dialogs are
 * queued before the action that raises the dialog.
 */
#include "pages/config/bill_config_info_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "model/firm.h"
#include "util/qstring_print.h"
#include "util/time_utils.h"
#include "widgets/editor/click_item.h"
#include "widgets/switch/f_switch.h"
#include "widgets/switch/item_switch.h"

#include <memory>

namespace {

// The switches keep the defaults of BillConfigData, and the expected body of the first test builds
// on them: multi_stock is off and the others start on. The short name is cut after decoding, so
// "进货单" gives the two characters "进货" and not two bytes.
BillConfigData configOf(qint64 type, const char *name, const char *status)
{
    BillConfigData c;
    c.typeId = type;
    c.typeName = QString::fromUtf8(name);
    c.shortName = QString::fromUtf8(name).left(2);
    c.statusName = QString::fromUtf8(status);
    c.prefix = QStringLiteral("XS");
    c.maxNumber = 12;
    return c;
}

} // namespace

// The editor floating over a desktop window, on the firm's own record, against the stand-in.
class BillConfigInfoPageTest : public BillScreenFixture
{
protected:
    void SetUp() override
    {
        BillScreenFixture::SetUp();
        // Three status names for type 4 and two for type 1 are the counts the save demands, so a
        // refused save is due to the field a test has edited.
        Firm::billConfigList.insert(4, configOf(4, "销售单", "草稿,已审核,已发货"));
        Firm::billConfigList.insert(1, configOf(1, "进货单", "草稿,已审核"));
        server.onJson("GET", "other/config/bill", ok(Json::array()));
    }

    BillConfigInfoPage *open(qint64 type)
    {
        // A fresh optional for each opening, so an answer left by an earlier editor cannot pass
        // for this one's.
        result = std::make_shared<std::optional<QVariant>>();
        page = new BillConfigInfoPage(BillConfigInfoPage::Args::forType(type));
        // Page and result are parameters, not captures: a coroutine copies its parameters into its
        // frame, while captures would go with the temporary lambda at the end of this statement,
        // long before the route closes.
        [](BillConfigInfoPage *p, std::shared_ptr<std::optional<QVariant>> out) -> QCoro::Task<void> {
            *out = co_await Routes::inst().to(p);
        }(page, result);
        EXPECT_EVENTUALLY(Routes::inst().navigatorKey()->top() == page);
        QApplication::processEvents();
        return page;
    }

    // Taps a data row and answers its input dialog with text.
    void edit(BillConfigInfoPage::Field field, const QString &text) const
    {
        ClickItem *row = page->row(field);
        // ASSERT leaves only this helper, which is why it returns void; the calling test goes on.
        ASSERT_NE(row, nullptr);
        ui->answerInput(text);
        // Earlier edits have left their prompts in the list, so the wait is for one more than now
        // and not for a list that isn't empty.
        const qsizetype asked = ui->inputs.size();
        click(row->valueArea());
        EXPECT_EVENTUALLY_EQ(ui->inputs.size(), asked + 1);
        QApplication::processEvents();
    }
    void flip(const char *key) const
    {
        ItemSwitch *item = page->featureSwitch(QString::fromLatin1(key));
        ASSERT_NE(item, nullptr) << key;
        // The click goes to the switch inside the row, not to the row itself.
        click(item->fswitch());
        QApplication::processEvents();
    }
    void save() const
    {
        // Alt+S starts the save but its end is not awaited here; callers wait for the result, a
        // tip or a toast.
        QTest::keyClick(page, Qt::Key_S, Qt::AltModifier);
        QApplication::processEvents();
    }
    // A row without a value reads as an empty string, so a comparison fails with a readable
    // difference.
    QString previewText() const { return page->previewRow()->params().value.value_or(QString()); }

    BillConfigInfoPage *page = nullptr;
    // Empty while the editor is open, an invalid QVariant after it closed without a save, and true
    // after a save.
    std::shared_ptr<std::optional<QVariant>> result;
};

// Every edit lands in the firm's record at once; a save sends the fifteen keys in the server's
// order, reloads the configuration without waiting and closes with true.
TEST_F(BillConfigInfoPageTest, EditsLandInTheFirmsRecordAndASaveSendsThemInOrder)
{
    server.onJson("POST", "other/config/bill", ok());
    open(1);
    edit(BillConfigInfoPage::TypeName, QStringLiteral("采购单"));
    // The full-width comma counts as a separator and the empty and blank pieces drop out, which
    // leaves the two names that type 1 needs.
    edit(BillConfigInfoPage::StatusName, QString::fromUtf8("草稿，已审核,, "));
    // Ten characters, the longest prefix that is accepted; the refused cases below use eleven.
    edit(BillConfigInfoPage::Prefix, QStringLiteral("ABCDEFGHIJ"));
    edit(BillConfigInfoPage::MaxNumber, QStringLiteral("x7"));
    flip("show_debt");
    EXPECT_EQ(ui->inputs, (QStringList{"输入类型名称 ", "输入状态名称，用英文逗号分割", "编号前缀", "请输入起始流水号"}));
    // Read before the save only, since the reload that follows a save can put another record in
    // the list.
    const BillConfigData &live = Firm::billConfigList[1];
    EXPECT_EQ(live.typeName, QStringLiteral("采购单"));
    EXPECT_EQ(live.statusName, QStringLiteral("草稿,已审核"));
    EXPECT_EQ(live.prefix, QStringLiteral("ABCDEFGHIJ"));
    EXPECT_EQ(live.maxNumber, 0) << "a text that is no number gives 0";
    EXPECT_FALSE(live.showDebt);
    EXPECT_EQ(page->row(BillConfigInfoPage::StatusName)->params().value, QStringLiteral("草稿,已审核"));
    shot(QStringLiteral("erp-bill-config-editor"));

    ui->answerConfirm(true);
    save();
    EXPECT_EVENTUALLY(result->has_value());
    EXPECT_EQ(**result, QVariant(true));
    EXPECT_EQ(ui->confirms, QStringList{QStringLiteral("确认保存当前配置吗？")});
    QList<StandinServer::Request> sent;
    // The reload's GET goes to the same path, so the requests are sorted out by method.
    for (const auto &request : server.requestsTo("other/config/bill"))
        if (request.method == "POST")
            sent << request;
    ASSERT_EQ(sent.size(), 1);
    // Compared as text because the order of the keys matters. The short name is still "进货": a new
    // type name does not derive it again.
    EXPECT_EQ(QString::fromStdString(writeJsonText(sent[0].bodyJson())),
              QString::fromUtf8("{\"type_id\":1,\"max_number\":0,\"prefix\":\"ABCDEFGHIJ\",\"type_name\":\"采购单\","
                                "\"short_name\":\"进货\",\"status_name\":\"草稿,已审核\",\"show_debt\":false,"
                                "\"show_discount\":true,\"show_expenses\":true,\"show_pay\":true,\"show_send\":true,"
                                "\"show_attach\":true,\"show_other\":true,\"multi_stock\":false,\"show_rate_spec\":true}"));
    // The POST counts as one, the reload as the second.
    EXPECT_EVENTUALLY(startedTo(QStringLiteral("other/config/bill")) >= 2);
    EXPECT_TRUE(toastTexts().isEmpty()) << "the multi-warehouse switch did not change";
}

struct RefusedCase
{
    const char *name;
    qint64 type;
    BillConfigInfoPage::Field field;
    QString text;
    const char *tips;
};

// WithParamInterface adds the parameter to the existing fixture; TestWithParam would bring in a
// second ::testing::Test base.
class BillConfigRefusedTest : public BillConfigInfoPageTest, public ::testing::WithParamInterface<RefusedCase>
{
};

// The first failed check shows its message and stops: no question, nothing sent, the page stays.
TEST_P(BillConfigRefusedTest, TheFirstFailedCheckStopsTheSave)
{
    const RefusedCase &c = GetParam();
    open(c.type);
    edit(c.field, c.text);
    save();
    EXPECT_EVENTUALLY_EQ(ui->tips, QStringList{QString::fromUtf8(c.tips)});
    EXPECT_TRUE(ui->confirms.isEmpty());
    // This covers GET as well, so opening the editor must not load the configuration either.
    EXPECT_TRUE(server.requestsTo("other/config/bill").isEmpty());
    EXPECT_EQ(Routes::inst().navigatorKey()->top(), page);
    EXPECT_FALSE(result->has_value());
}

// Each text misses its rule narrowly. "草稿, ,已审核" has three pieces, but the blank one does not
// count and two remain where type 4 needs three; the lengths 11 and 51 are one above their limits.
INSTANTIATE_TEST_SUITE_P(
    Checks, BillConfigRefusedTest,
    ::testing::Values(
        RefusedCase{"SaleWithTwoStatusNames", 4, BillConfigInfoPage::StatusName, QString::fromUtf8("草稿, ,已审核"),
                    "销售单的流程命名不能为空，且必须为3个"},
        RefusedCase{"PurchaseWithThreeStatusNames", 1, BillConfigInfoPage::StatusName,
                    QString::fromUtf8("草稿,已审核,已入库"), "进货单的流程命名不能为空，且必须为2个"},
        RefusedCase{"PrefixOfElevenCharacters", 4, BillConfigInfoPage::Prefix, QStringLiteral("ABCDEFGHIJK"),
                    "编号前缀不能超过10个字符长度"},
        RefusedCase{"TypeNameOfFiftyOneCharacters", 4, BillConfigInfoPage::TypeName, QString(51, QLatin1Char('N')),
                    "单据类型名称不能超过50个字符长度"}),
    [](const auto &info) { return std::string(info.param.name); });

// The preview: prefix, month and day, the serial padded to five digits (a longer one whole).
TEST_F(BillConfigInfoPageTest, ThePreviewFollowsThePrefixAndSerial)
{
    // The fixed date gives "0315", so XS with serial 12 reads XS + 0315 + 00012.
    TimeUtils::setClock([] { return QDateTime(QDate(2026, 3, 15), QTime(10, 0)); });
    open(4);
    EXPECT_EQ(previewText(), QStringLiteral("XS031500012"));
    struct Case
    {
        const char *serial;
        const char *preview;
    };
    for (const Case &c : {Case{"0", "XS031500000"}, Case{"123456", "XS0315123456"}, Case{"7", "XS031500007"}}) {
        SCOPED_TRACE(c.serial);
        edit(BillConfigInfoPage::MaxNumber, QString::fromLatin1(c.serial));
        EXPECT_EQ(previewText(), QString::fromLatin1(c.preview));
    }
    // The serial is still 7 from the last round of the loop.
    edit(BillConfigInfoPage::Prefix, QStringLiteral("PO"));
    EXPECT_EQ(previewText(), QStringLiteral("PO031500007"));
}

// Which switches a bill type shows, in their order on the page.
TEST_F(BillConfigInfoPageTest, EachBillTypeShowsItsSwitches)
{
    const QStringList all{"multi_stock", "show_rate_spec", "show_debt", "show_discount", "show_expenses",
                          "show_pay",    "show_send",      "show_attach", "show_other"};
    struct Case
    {
        qint64 type;
        QStringList keys;
    };
    const QList<Case> cases{
        {15, {"show_attach", "show_other"}},
        {18, {"show_attach", "show_other"}},
        {13, {"show_debt", "show_discount", "show_attach", "show_other"}},
        {14, {"show_debt", "show_discount", "show_attach", "show_other"}},
        {19, {"multi_stock", "show_rate_spec", "show_attach", "show_other"}},
        {1, {"multi_stock", "show_rate_spec", "show_debt", "show_discount", "show_expenses", "show_pay", "show_attach",
             "show_other"}},
        {4, all},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        // Types such as 15 have no record from SetUp, and those for 1 and 4 are replaced. Two
        // status names do for every type here, as nothing is saved.
        Firm::billConfigList.insert(c.type, configOf(c.type, "单据", "a,b"));
        open(c.type);
        QStringList shownKeys;
        // A switch that is absent and one that is hidden both count as not shown. The keys are
        // gathered in the order of "all"; switchKeys below is compared in its own order.
        for (const QString &key : all)
            if (ItemSwitch *s = page->featureSwitch(key); s && s->isVisible())
                shownKeys << key;
        EXPECT_EQ(shownKeys, c.keys);
        EXPECT_EQ(BillConfigInfoPage::switchKeys(c.type), c.keys);
        if (c.type == 4)
            shot(QStringLiteral("erp-bill-config-info-switches"));
        QTest::keyClick(page, Qt::Key_Escape);
        EXPECT_EVENTUALLY(result->has_value());
    }
}

// Turning the multi-warehouse switch on reaches the firm's record at once, and after the save the
// user is told to open the bill again; a refused save keeps the page and its values.
TEST_F(BillConfigInfoPageTest, AChangedMultiWarehouseSwitchIsToldAfterTheSave)
{
    server.onJson("POST", "other/config/bill", Json{{"retCode", -1}, {"msg", "不能保存"}, {"data", nullptr}});
    open(4);
    flip("multi_stock");
    EXPECT_TRUE(Firm::billConfigList[4].multiStock);
    EXPECT_TRUE(page->featureSwitch(QStringLiteral("multi_stock"))->fswitch()->value()) << "after the redraw";
    ui->answerConfirm(true);
    save();
    // Waiting for the refusal's toast comes first, because the checks that nothing closed or
    // reloaded mean something only once the answer is in.
    EXPECT_EVENTUALLY_EQ(toastTexts(), QStringList{"不能保存"}); // the refusal is in
    EXPECT_FALSE(result->has_value());
    EXPECT_EQ(Routes::inst().navigatorKey()->top(), page);
    EXPECT_FALSE(toastTexts().contains(QStringLiteral("多仓库出入库需要重新进入单据才能生效")));
    EXPECT_EQ(startedTo(QStringLiteral("other/config/bill")), 1) << "nothing reloaded";
    EXPECT_FALSE(page->featureSwitch(QStringLiteral("multi_stock")) == nullptr);

    // The switch is not touched again: its change outlives the refused save, so this second save
    // still brings the notice.
    server.onJson("POST", "other/config/bill", ok());
    ui->answerConfirm(true);
    save();
    EXPECT_EVENTUALLY_EQ(ui->confirms.size(), 2);
    EXPECT_EVENTUALLY(result->has_value());
    EXPECT_EQ(**result, QVariant(true));
    EXPECT_EQ(toastTexts(), (QStringList{"不能保存", "多仓库出入库需要重新进入单据才能生效"}));
    Json lastSaved;
    // Both saves are in the list; the last POST overwrites the refused one.
    for (const auto &request : server.requestsTo("other/config/bill"))
        if (request.method == "POST")
            lastSaved = request.bodyJson();
    EXPECT_EQ(lastSaved["multi_stock"], true);
}

// Leaving without a save answers nothing and keeps the edits in the firm's record until the
// configuration is read again; an editor whose record a reload replaced edits its own, still valid.
TEST_F(BillConfigInfoPageTest, AnUnsavedEditStaysLiveUntilTheNextLoad)
{
    open(4);
    edit(BillConfigInfoPage::TypeName, QStringLiteral("零售单"));
    QTest::keyClick(page, Qt::Key_Escape);
    EXPECT_EVENTUALLY(result->has_value());
    // The route has closed, but with an invalid value, unlike the true of a save.
    EXPECT_FALSE((*result)->isValid());
    EXPECT_EQ(Firm::billConfigList[4].typeName, QStringLiteral("零售单"));

    open(4);
    server.onJson("GET", "other/config/bill",
                  ok(Json::array({Json{{"type_id", 4}, {"type_name", "销售单"}, {"status_name", "a,b,c"}}})));
    // Loads while the editor is open. The list gets a new record for type 4, and the editor goes
    // on holding the one it was opened with.
    EXPECT_TRUE(QCoro::waitFor(Firm::loadBillConfig()));
    EXPECT_EQ(Firm::billConfigList[4].typeName, QStringLiteral("销售单"));
    edit(BillConfigInfoPage::ShortName, QStringLiteral("售"));
    EXPECT_EQ(page->config().shortName, QStringLiteral("售"));
    EXPECT_NE(Firm::billConfigList[4].shortName, QStringLiteral("售")) << "the reloaded record is another one";
}
