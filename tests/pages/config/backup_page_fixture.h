#pragma once

#include "forms/bill/common/screen_fixture.h"
#include "model/firm.h"
#include "widgets/dialog/progress_dialog.h"
#include "widgets/switch/f_switch.h"
#include "widgets/toast/toast.h"

#include <QTest>

// A settings page that deletes or replaces the firm's data, shown as the top screen of a desktop
// window with the program's route table; the server answers the main account "13800000001".
class DataPageFixture : public BillScreenFixture
{
protected:
    static constexpr const char *kMainAccount = "13800000001";

    void SetUp() override
    {
        BillScreenFixture::SetUp();
        Routes::setRoutes(appRouteTable());
        server.onJson("GET", "sys/login/main_code", Json{{"retCode", 0}, {"msg", "ok"}, {"data", kMainAccount}});
    }
    void TearDown() override
    {
        SimpleProgressDialog::dismiss();
        Firm::data = FirmData{};
        BillScreenFixture::TearDown();
    }

    template <class Page> Page *openPage()
    {
        auto *page = new Page;
        Routes::inst().to(page); // not awaited
        EXPECT_EVENTUALLY(Routes::inst().navigatorKey()->top() == page && page->isVisible());
        return page;
    }

    // The messages of the toasts on screen (the seam's toasts are in ui->toasts).
    static QStringList shownToasts()
    {
        QStringList out;
        for (QWidget *t : ToastHost::toasts())
            out << ToastHost::messageOf(t);
        return out;
    }

    static void clickSwitch(FSwitch *s)
    {
        ASSERT_NE(s, nullptr);
        QTest::mouseClick(s, Qt::LeftButton, {}, s->rect().center());
    }

    int requests(const char *path) const { return int(server.requestsTo(QString::fromLatin1(path)).size()); }
};
