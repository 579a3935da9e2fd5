/*
 * Opens the courier page through the real navigation and checks its labels, the clipboard and the
 * opened links. A page given a tracking number asks `base/cloud/logistics` for the record; a page
 * given the record itself sends no request. The fixture puts a recorder in the place of the file
 * opener before a page opens and withdraws it afterwards. Answers arrive while events run, so the
 * tests wait for a state before they read the labels that depend on it.
 */
#include "pages/bill/courier_info_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "platform/file_opener.h"
#include "support/recording_opener.h"
#include "util/qstring_print.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/click_item.h"

#include <QClipboard>

namespace {
// A record with two steps, the latest first. A null `status` leaves `deliverystatus` out
// altogether, which is not the same as sending an empty value.
Json trackingRecord(const char *status)
{
    Json r{{"expName", "顺丰速运"},
           {"number", "SF1234567890"},
           {"courier", "小王"},
           {"courierPhone", "13912345678"},
           {"updateTime", "2026-03-04 09:00"},
           {"list", Json::array({Json{{"status", "已签收，签收人：本人"}, {"time", "2026-03-04 08:59"}},
                                 Json{{"status", "派件中"}, {"time", "2026-03-04 07:10"}}})}};
    if (status)
        r["deliverystatus"] = status;
    return r;
}
} // namespace

class CourierInfoPageTest : public BillScreenFixture
{
protected:
    void SetUp() override
    {
        BillScreenFixture::SetUp();
        // Opening a link now ends in `opener.opened`, so a test can read the `tel:` address and
        // nothing is dialled.
        FileOpener::setForTest(&opener);
    }
    void TearDown() override
    {
        // `opener` dies with the fixture, so its address is withdrawn while it still exists.
        FileOpener::setForTest(nullptr);
        BillScreenFixture::TearDown();
    }

    CourierInfoPage *open(CourierInfoPage::Args args)
    {
        Routes::inst().to<CourierInfoPage>(std::move(args)); // not awaited
        QApplication::processEvents();
        return qobject_cast<CourierInfoPage *>(Routes::inst().navigatorKey()->top());
    }

    // Text of the first shown label of that name, or an empty string when none is shown: a missing
    // label then fails the comparison instead of crashing the test.
    QString labelText(const QString &name) const
    {
        const auto labels = shown<QLabel>(name);
        return labels.isEmpty() ? QString() : labels.first()->text();
    }

    RecordingOpener opener;
};

// Every status code has its name; a missing or unreadable code counts as 0, and a code without a
// name shows as it came.
TEST_F(CourierInfoPageTest, StatusCodesHaveTheirNames)
{
    // The last three rows are the fallbacks: no code and `x` both give the name of 0, while `9` is
    // a number without a name and comes back as `9`.
    const std::vector<std::pair<std::optional<QString>, QString>> rows{
        {QStringLiteral("0"), QStringLiteral("快递揽件")}, {QStringLiteral("1"), QStringLiteral("在途中")},
        {QStringLiteral("2"), QStringLiteral("正在派件")}, {QStringLiteral("3"), QStringLiteral("已签收")},
        {QStringLiteral("4"), QStringLiteral("派送失败")}, {QStringLiteral("5"), QStringLiteral("疑难减")},
        {QStringLiteral("6"), QStringLiteral("退件签收")}, {std::nullopt, QStringLiteral("快递揽件")},
        {QStringLiteral("x"), QStringLiteral("快递揽件")}, {QStringLiteral("9"), QStringLiteral("9")},
    };
    for (const auto &[code, name] : rows) {
        SCOPED_TRACE(code.value_or(QStringLiteral("<none>")).toStdString());
        EXPECT_EQ(CourierInfoPage::statusText(code), name);
    }
}

// A tracking number alone asks the cloud for its record and shows it: the company, the number with
// its copy button, the status, the steps in the order received (the latest first) and the courier.
TEST_F(CourierInfoPageTest, AsksForTheRecordOfANumberAndShowsIt)
{
    // Set before the page opens, as opening it is what sends the request.
    server.onJson("GET", "base/cloud/logistics", ok(trackingRecord("3")));
    CourierInfoPage::Args args;
    args.code = QStringLiteral("SF1234567890");
    CourierInfoPage *page = open(args);
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(page->logistics().has_value());
    const auto sent = server.requestsTo(QStringLiteral("base/cloud/logistics"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().method, QStringLiteral("GET"));
    EXPECT_EQ(sent.first().query.queryItemValue(QStringLiteral("code")), QStringLiteral("SF1234567890"));
    // The record can be there before its labels are, so one label is awaited before the others are
    // read at once.
    EXPECT_EVENTUALLY(!shown<QLabel>(QStringLiteral("courierStatus")).isEmpty());
    EXPECT_EQ(labelText(QStringLiteral("courierCompany")), QStringLiteral("顺丰速运"));
    EXPECT_EQ(labelText(QStringLiteral("courierNumber")), QStringLiteral("快递单号：SF1234567890"));
    EXPECT_EQ(labelText(QStringLiteral("courierStatus")), QStringLiteral("已签收"));
    const auto steps = shown<QLabel>(QStringLiteral("courierStep"));
    ASSERT_EQ(steps.size(), 2);
    EXPECT_EQ(steps.at(0)->text(), QStringLiteral("已签收，签收人：本人"));
    EXPECT_EQ(steps.at(1)->text(), QStringLiteral("派件中"));
    // Compares the two colours with each other, not with fixed values: the latest step has to
    // stand out from the older one.
    EXPECT_NE(steps.at(0)->palette().color(QPalette::WindowText), steps.at(1)->palette().color(QPalette::WindowText));
    EXPECT_EQ(labelText(QStringLiteral("courierContactText")), QStringLiteral("快递员：小王 联系方式："));
    EXPECT_EQ(labelText(QStringLiteral("courierPhone")), QStringLiteral("13912345678"));
    EXPECT_EQ(labelText(QStringLiteral("courierUpdateTime")), QStringLiteral("更新时间：2026-03-04 09:00"));
    EXPECT_EQ(page->appBar() ? page->appBar()->findChildren<QLabel *>().value(0)->text() : QString(),
              QStringLiteral("快递单查询"));
    shot(QStringLiteral("erp-courier-info-page"));
}

// The copy button puts the number on the clipboard and says so; the courier's line dials the phone.
TEST_F(CourierInfoPageTest, CopiesTheNumberAndDialsTheCourier)
{
    CourierInfoPage::Args args;
    auto record = LogisticsData::fromJson(trackingRecord(nullptr));
    ASSERT_TRUE(record.ok());
    // The record goes in and `code` stays unset, so the page has nothing to ask; the empty request
    // list at the end proves it.
    args.logistics = *record;
    CourierInfoPage *page = open(args);
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(!shown<ExIconButton>(QStringLiteral("courierCopy")).isEmpty());
    // A record without a status counts as picked up.
    EXPECT_EQ(labelText(QStringLiteral("courierStatus")), QStringLiteral("快递揽件"));
    // Another text first, so a number left over from an earlier copy can't pass for this one.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    click(shown<ExIconButton>(QStringLiteral("courierCopy")).first());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("SF1234567890"));
    EXPECT_TRUE(toastTexts().contains(QStringLiteral("已复制到剪贴板")));

    click(shown<ClickArea>(QStringLiteral("courierContact")).value(0));
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(opener.opened.first().toString(), QStringLiteral("tel:13912345678"));
    EXPECT_TRUE(server.requests().isEmpty());
}

// An answer without a record, or a refusal, shows a clear line instead of an empty page.
TEST_F(CourierInfoPageTest, AnAnswerWithoutARecordSaysSo)
{
    // A refusal, a success without `data`, and a success whose `data` is a string instead of an
    // object; all three must end in the same line.
    const std::vector<std::pair<const char *, Json>> answers{
        {"refused", Json{{"retCode", -1}, {"msg", "单号不存在"}}},
        {"no_data", Json{{"retCode", 0}, {"msg", "ok"}}},
        {"data_of_another_kind", Json{{"retCode", 0}, {"msg", "ok"}, {"data", "SF"}}},
    };
    for (const auto &[name, answer] : answers) {
        SCOPED_TRACE(name);
        server.onJson("GET", "base/cloud/logistics", answer);
        CourierInfoPage::Args args;
        args.code = QStringLiteral("SF0");
        CourierInfoPage *page = open(args);
        ASSERT_NE(page, nullptr);
        EXPECT_EVENTUALLY(page->failed());
        EXPECT_EVENTUALLY_EQ(labelText(QStringLiteral("courierError")), QStringLiteral("物流信息查询失败"));
        EXPECT_TRUE(shown<QLabel>(QStringLiteral("courierStatus")).isEmpty());
        // Leaves the page before the next turn, or its error label could still be found and answer
        // for the next case.
        Routes::inst().back();
        QApplication::processEvents();
    }
}
