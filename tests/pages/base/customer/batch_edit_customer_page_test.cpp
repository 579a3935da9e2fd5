#include "pages/base/customer/batch_edit_customer_page.h"

#include "pages/base/customer/partner_batch_fixture.h"
#include "widgets/editor/click_item.h"
#include "widgets/text/super_rich_text.h"

namespace {

const QString kPath = QStringLiteral("base/customer/batch_edit");

PriceLevelData level(qint64 id, const char *name, const char *type)
{
    PriceLevelData l;
    l.id = id;
    l.firmId = 88;
    l.sys = true;
    l.type = QString::fromLatin1(type);
    l.name = QString::fromUtf8(name);
    return l;
}

} // namespace

// The customer page opened by the customer list for the ticked customers 3 and 5; the firm has a
// retail, a wholesale and a purchase level and two employees.
class BatchEditCustomerPageTest : public PartnerBatchFixture
{
protected:
    void SetUp() override
    {
        PartnerBatchFixture::SetUp();
        Firm::priceLevelList = {level(1, "零售价", "S"), level(2, "批发价", "S"), level(3, "进货价", "P")};
        server.onJson("GET", "base/owner/list",
                      ok(Json::array({Json{{"id", 4}, {"name", "李四"}}, Json{{"id", 6}, {"name", "王五"}}})));
        page = open<BatchEditCustomerPage>({.ids = {3, 5}});
        ASSERT_NE(page, nullptr);
    }

    QWidget *saveButton() const { return visible(QStringLiteral("batchCustSave")); }

    // A labelled row reacts on its value area.
    void tapRow(const QString &name)
    {
        auto *row = visible<ClickItem>(name);
        ASSERT_NE(row, nullptr) << name.toStdString();
        click(row->valueArea());
        settle();
    }
    QString rowValue(const QString &name) const
    {
        auto *row = visible<ClickItem>(name);
        return row && row->params().value ? *row->params().value : QString();
    }

    // The sheet's tile that shows name (a price level's or an employee's).
    QWidget *tile(const QString &name) const
    {
        for (QWidget *t : shown<QWidget>(QStringLiteral("sheetTile"))) {
            for (QLabel *l : t->findChildren<QLabel *>())
                if (l->text() == name)
                    return t;
            for (SuperRichText *r : t->findChildren<SuperRichText *>())
                if (r->plainText() == name)
                    return t;
        }
        return nullptr;
    }
    void pickTile(const QString &name)
    {
        QWidget *t = nullptr;
        EXPECT_EVENTUALLY((t = tile(name)) != nullptr) << name.toStdString();
        click(t);
        EXPECT_EVENTUALLY(shown<QWidget>(QStringLiteral("sheetTile")).isEmpty());
        settle();
    }

    void pickBirthday(QDate day)
    {
        tapRow(QStringLiteral("batchCustBirthday"));
        QCalendarWidget *cal = nullptr;
        EXPECT_EVENTUALLY((cal = visible<QCalendarWidget>(QStringLiteral("dateSelectorCalendar"))) != nullptr);
        ASSERT_NE(cal, nullptr);
        EXPECT_EQ(cal->minimumDate(), QDate(1980, 1, 1));
        EXPECT_EQ(cal->maximumDate(), QDate(2100, 1, 1));
        cal->setCurrentPage(day.year(), day.month());
        auto *view = cal->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
        ASSERT_NE(view, nullptr);
        QAbstractItemModel *days = view->model();
        for (int r = 0; r < days->rowCount(); ++r)
            for (int c = 0; c < days->columnCount(); ++c) {
                const QModelIndex index = days->index(r, c);
                // Days up to 21 never stand among the previous month's days.
                if (days->data(index).toString() == QString::number(day.day())) {
                    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
                    EXPECT_EVENTUALLY(visible<QCalendarWidget>(QStringLiteral("dateSelectorCalendar")) == nullptr);
                    settle();
                    return;
                }
            }
        FAIL() << "day " << day.day() << " is not shown";
    }

    BatchEditCustomerPage *page = nullptr;
};

// Saved untouched, the body names the customers alone: every field starts empty, the settle days
// too, so nobody's period is reset; code 0 closes the page with true after the toast.
TEST_F(BatchEditCustomerPageTest, UntouchedItSendsTheIdsOnly)
{
    auto *settleDays = visible<ItemEditor>(QStringLiteral("batchCustSettleDays"));
    ASSERT_NE(settleDays, nullptr);
    EXPECT_EQ(settleDays->editor()->text(), QString());
    shot(QStringLiteral("erp-batch-edit-customer"));
    saveAndWait(saveButton(), kPath);
    EXPECT_EQ(lastBody(kPath), QStringLiteral(R"({"edit_all":false,"id_list":[3,5]})"));
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(outcome->result, QVariant(true));
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("客户资料批量修改成功！")});
}

// Every field filled goes out in the table's order; the birthday picked as 1990-05-17 is sent as
// month and day, the level and the employee as their ids, the labels as theirs.
TEST_F(BatchEditCustomerPageTest, FilledFieldsGoOutInOrderAndTheBirthdayWithoutItsYear)
{
    tapRow(QStringLiteral("batchCustLevel"));
    EXPECT_EQ(tile(QStringLiteral("进货价")), nullptr);
    pickTile(QStringLiteral("批发价"));
    EXPECT_EQ(rowValue(QStringLiteral("batchCustLevel")), QStringLiteral("批发价"));
    retype(QStringLiteral("batchCustDiscount"), QStringLiteral("0.855"));
    choose(QStringLiteral("batchCustStatus"), 1);
    answerLabelPage(QStringLiteral("batchCustLabels"), QList<PubSelectItem>{item(9, "VIP"), item(7, "批发")});
    EXPECT_EQ(chipNames(), (QStringList{QStringLiteral("VIP"), QStringLiteral("批发")}));
    retype(QStringLiteral("batchCustSettleDays"), QStringLiteral("15"));
    pickBirthday(QDate(1990, 5, 17));
    EXPECT_EQ(rowValue(QStringLiteral("batchCustBirthday")), QStringLiteral("05-17"));
    tapRow(QStringLiteral("batchCustOwner"));
    pickTile(QStringLiteral("王五"));
    EXPECT_EQ(rowValue(QStringLiteral("batchCustOwner")), QStringLiteral("王五"));
    retype(QStringLiteral("batchCustComment"), QStringLiteral("老客户"));
    shot(QStringLiteral("erp-batch-edit-customer-filled"));

    saveAndWait(saveButton(), kPath);
    // The discount field takes the firm's two decimals.
    EXPECT_EQ(lastBody(kPath), QStringLiteral(R"({"edit_all":false,"id_list":[3,5],"discount":"0.85",)"
                                              R"("comment":"老客户","birthday":"05-17","level_id":2,"owner_id":6,)"
                                              R"("status":1,"label_list":[9,7],"settle_days":"15"})"));
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(outcome->result, QVariant(true));
}

// A refused save keeps the page open as it was, so it can be changed and saved again: "不变"
// after "停用" takes "status" out, a settle-days field filled and emptied again sends none, and
// the label page left without a choice keeps the labels picked before.
TEST_F(BatchEditCustomerPageTest, ARefusalKeepsThePageAndUnchangedFieldsStayOut)
{
    server.onJson("POST", kPath, Json{{"retCode", -1}, {"msg", "客户不存在：5"}});
    answerLabelPage(QStringLiteral("batchCustLabels"), QList<PubSelectItem>{item(7, "批发")});
    choose(QStringLiteral("batchCustStatus"), 2);
    retype(QStringLiteral("batchCustSettleDays"), QStringLiteral("30"));
    saveAndWait(saveButton(), kPath);
    EXPECT_EQ(lastBody(kPath),
              QStringLiteral(R"({"edit_all":false,"id_list":[3,5],"status":0,"label_list":[7],"settle_days":"30"})"));
    // The client tells the refusal with the server's message once the answer is in.
    EXPECT_EVENTUALLY(toastTexts() == QStringList{QStringLiteral("客户不存在：5")});
    settle();
    EXPECT_FALSE(outcome->closed);

    choose(QStringLiteral("batchCustStatus"), 0);
    retype(QStringLiteral("batchCustSettleDays"), QString());
    answerLabelPage(QStringLiteral("batchCustLabels"), std::nullopt);
    EXPECT_EQ(chipNames(), QStringList{QStringLiteral("批发")});
    server.onJson("POST", kPath, ok());
    saveAndWait(saveButton(), kPath);
    EXPECT_EQ(lastBody(kPath), QStringLiteral(R"({"edit_all":false,"id_list":[3,5],"label_list":[7]})"));
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(outcome->result, QVariant(true));
}

// A user without the right to change partners is told so and nothing is sent; the page stays.
TEST_F(BatchEditCustomerPageTest, WithoutTheRightNothingIsSent)
{
    Firm::data.modifyTp = false;
    click(saveButton());
    QTest::keyClick(page, Qt::Key_S, Qt::AltModifier);
    settle();
    EXPECT_EQ(startedTo(kPath), 0);
    EXPECT_EQ(toastTexts(), (QStringList{QStringLiteral("你没有权限修改往来单位"), QStringLiteral("你没有权限修改往来单位")}));
    EXPECT_FALSE(outcome->closed);
}
