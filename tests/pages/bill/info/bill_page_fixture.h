#pragma once

#include "forms/bill/common/screen_fixture.h"
#include "model/bill/lost_bills.h"
#include "model/sent_request.h"
#include "pages/bill/info/bill_info_page.h"
#include "support/shown_toasts.h"
#include "support/test_paths.h"
#include "sys_routes.h"
#include "util/prefs.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/editor/text_editor.h"
#include "widgets/route/routes.h"

#include <QLabel>
#include <QTest>

// The phone bill page in a phone-sized window: the page stack over a home page, the program's
// route table, real dialogs and toasts, the real client against the stand-in. A sales type and an
// assembly type are configured; the stand-in knows the cash accounts and customer 55 with two
// delivery addresses.
class BillPageFixture : public PhoneScreenFixture
{
protected:
    void SetUp() override
    {
        PhoneScreenFixture::SetUp();

        BillConfigData sale = billConfig(4, QStringLiteral("保存,审核,发货"), QStringLiteral("销售"));
        sale.typeName = QStringLiteral("销售单");
        Firm::billConfigList.insert(4, sale);
        BillConfigData assembly = billConfig(11, QStringLiteral("保存,审核"));
        assembly.typeName = QStringLiteral("组装单");
        Firm::billConfigList.insert(11, assembly);
        server.onJson(
            "GET", QStringLiteral("base/subject/list"),
            ok(Json::array({Json{
                {"code", "1001"}, {"name", "现金"}, {"firm_id", 88}, {"sys", true}, {"type_id", 1}, {"id", 1}}})));
        server.onJson("GET", QStringLiteral("base/tp/list"),
                      ok(Json::array({Json{{"id", 55}, {"name", "客户乙"}, {"type", 1}}})));
        server.onJson("GET", QStringLiteral("report/account/total"), ok(Json{{"debt", 80.0}}));
        server.onJson("GET", QStringLiteral("base/customer/address"),
                      ok(Json::array({Json{{"id", 71}, {"def_address", true}, {"address", "南路1号"}},
                                      Json{{"id", 72}, {"address", "北路9号"}}})));
        Prefs::getInstance().remove(QStringLiteral("billLostCache"));
    }

    void TearDown() override
    {
        Prefs::getInstance().remove(QStringLiteral("billLostCache"));
        PhoneScreenFixture::TearDown();
    }

    // Opens the page and waits until its first load has ended.
    BillInfoPage *open(BillInfoPage::Args args)
    {
        (void)Routes::inst().to<BillInfoPage>(std::move(args));
        BillInfoPage *page = nullptr;
        EXPECT_EVENTUALLY((page = qobject_cast<BillInfoPage *>(phoneTop())) != nullptr && page->loaded());
        return page;
    }

    // A goods line added as the cart pages add one: the totals recomputed, the body told.
    static void addGoods(BillInfoPage *page, int goodsId, const QString &name, bool expand = false)
    {
        CartGoods &line = addLine(page->bm(), goodsId, name, 2, 5);
        line.code = QStringLiteral("C%1").arg(goodsId);
        line.expand = expand;
        page->bm().refreshTotal();
        page->bodyProvider().notifyListeners();
    }

    static void tap(QWidget *w)
    {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }

    // Types the text into the shown input dialog in place of what it holds, and confirms it.
    void enterInput(const QString &text)
    {
        TextEditor *field = nullptr;
        EXPECT_EVENTUALLY((field = visible<TextEditor>(QStringLiteral("inputField"))) != nullptr);
        if (!field)
            return;
        field->field()->setFocus();
        QTest::keyClick(field->field(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field->field(), Qt::Key_Backspace);
        typeText(field->field(), text);
        tap(visible(QStringLiteral("inputOk")));
    }

    // The newest bill the lost-bill cache keeps; empty when it keeps none.
    Json storedCache() const
    {
        const QList<Json> kept = LostBills::read();
        return kept.isEmpty() ? Json::object() : kept.first();
    }

    // Keeps a picture of the window among the test artefacts.
    void keepShot(const QString &name) const
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        root()->grab().save(artefactPath(name + QStringLiteral(".png")));
    }

    static Json okData(Json data) { return Json{{"retCode", 0}, {"msg", "ok"}, {"data", std::move(data)}}; }
};
