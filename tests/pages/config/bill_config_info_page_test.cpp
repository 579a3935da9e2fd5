#include "pages/config/bill_config_info_page.h"

#include "model/firm.h"
#include "network/http_fixture.h"
#include "support/eventually.h"
#include "support/scripted_ui_seam.h"
#include "util/env.h"
#include "widgets/editor/text_editor.h"
#include "widgets/route/routes.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {
BillConfigData saleConfig()
{
    BillConfigData c;
    c.typeId = 4;
    c.typeName = QStringLiteral("销售单");
    c.shortName = QStringLiteral("销售");
    c.statusName = QStringLiteral("草稿,已审核,已发货");
    c.prefix = QStringLiteral("XS");
    c.maxNumber = 12;
    return c;
}
} // namespace

class BillConfigInfoPageTest : public HttpFixture
{
protected:
    void SetUp() override
    {
        HttpFixture::SetUp();
        ui = std::make_unique<ScriptedUiSeam>();
        ENV::desktopMode = true;
        Routes::resetForTest();
        Firm::billConfigList.clear();
        Firm::billConfigList.insert(4, saleConfig());
        server.onJson("GET", "other/config/bill", ok(Json::array()));
        window = std::make_unique<QWidget>();
        (new QVBoxLayout(window.get()))->addWidget(Routes::inst().navigatorKey());
        window->resize(720, 640);
        Routes::inst().removeUntil(new QLabel(QStringLiteral("home")));
        page = new BillConfigInfoPage({saleConfig()});
        result = std::make_unique<QCoro::Task<QVariant>>(Routes::inst().to(page));
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override
    {
        result.reset();
        window.reset();
        Routes::resetForTest();
        Firm::billConfigList.clear();
        ui.reset();
        HttpFixture::TearDown();
    }

    void type(BillConfigInfoPage::Field f, const QString &text) const
    {
        auto *edit = qobject_cast<QLineEdit *>(page->field(f)->field());
        ASSERT_TRUE(edit);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        // QTest types only ASCII: each character goes as the key event of an input method would.
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(edit, &press);
        }
    }
    void altS() const { QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier); }

    std::unique_ptr<ScriptedUiSeam> ui;
    std::unique_ptr<QWidget> window;
    BillConfigInfoPage *page = nullptr;
    std::unique_ptr<QCoro::Task<QVariant>> result;
};

TEST_F(BillConfigInfoPageTest, ASavedRecordReplacesTheFirmsAndClosesWithTrue)
{
    server.onJson("POST", "other/config/bill", ok());
    ui->answerConfirm(true);
    type(BillConfigInfoPage::TypeName, QStringLiteral("零售单"));
    type(BillConfigInfoPage::StatusName, QString::fromUtf8("草稿，已审核,,已发货"));
    window->grab().save(QDir::temp().filePath("erp-bill-config-info-page.png"));
    altS();

    EXPECT_EVENTUALLY_EQ(server.requestsTo("other/config/bill").size(), 1);
    const auto sent = server.requestsTo("other/config/bill");
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(QString::fromStdString(writeJsonText(sent[0].bodyJson())),
              QString::fromUtf8("{\"type_id\":4,\"max_number\":12,\"prefix\":\"XS\",\"type_name\":\"零售单\","
                                "\"short_name\":\"销售\",\"status_name\":\"草稿,已审核,已发货\",\"show_debt\":true,"
                                "\"show_discount\":true,\"show_expenses\":true,\"show_pay\":true,\"show_send\":true,"
                                "\"show_attach\":true,\"show_other\":true,\"multi_stock\":false,\"show_rate_spec\":true}"));
    EXPECT_EQ(ui->confirms, QStringList{QString::fromUtf8("确认保存当前配置吗？")});
    EXPECT_EQ(QCoro::waitFor(std::move(*result)), QVariant(true));
    // The configuration is read again; its answer (the opening entry, type 0) is waited for here.
    EXPECT_EVENTUALLY(Firm::billConfigList.contains(0));
    EXPECT_EQ(Firm::billConfigList[4].typeName, QString::fromUtf8("零售单"));
}

struct RefusedCase
{
    const char *name;
    BillConfigInfoPage::Field field;
    const char *text;
    const char *tips;
};

class BillConfigRefusedTest : public BillConfigInfoPageTest, public ::testing::WithParamInterface<RefusedCase>
{
};

TEST_P(BillConfigRefusedTest, TheFirstFailedCheckStopsTheSave)
{
    const RefusedCase &c = GetParam();
    type(c.field, QString::fromUtf8(c.text));
    altS();
    EXPECT_EVENTUALLY_EQ(ui->tips, QStringList{QString::fromUtf8(c.tips)});
    EXPECT_TRUE(ui->confirms.isEmpty());
    EXPECT_TRUE(server.requestsTo("other/config/bill").isEmpty());
    EXPECT_EQ(Firm::billConfigList[4].typeName, QString::fromUtf8("销售单"));
    EXPECT_EQ(Routes::inst().navigatorKey()->top(), page);
}

INSTANTIATE_TEST_SUITE_P(
    Checks, BillConfigRefusedTest,
    ::testing::Values(RefusedCase{"TwoStatusNamesOfASale", BillConfigInfoPage::StatusName, "草稿, ,已审核",
                                  "销售单的流程命名不能为空，且必须为3个"},
                      RefusedCase{"LongPrefix", BillConfigInfoPage::Prefix, "ABCDEFGHIJK", "编号前缀不能超过10个字符长度"}),
    [](const auto &info) { return std::string(info.param.name); });
