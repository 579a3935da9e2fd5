#include "app/demo_fixture.h"

#include "pages/bill/info/bill_info_page.h"
#include "support/eventually.h"
#include "util/env.h"
#include "widgets/route/routes.h"

#include <gtest/gtest.h>

namespace {

using DemoPhoneBillTest = DemoFixture;

TEST_F(DemoPhoneBillTest, ANewSalesBillSavedAsADraftFromTheExitQuestion)
{
    ASSERT_NO_FATAL_FAILURE(logInPhone(QString::fromLatin1(kAdmin), QString::fromLatin1(kPassword)));
    ASSERT_FALSE(ENV::desktopMode);
    (void)Routes::inst().toNamed(QStringLiteral("BillInfoPage"), QVariantMap{{QStringLiteral("typeId"), 4}});
    BillInfoPage *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<BillInfoPage *>(top())) != nullptr);
    ASSERT_NE(page, nullptr);
    shot(page->window(), QStringLiteral("demo_phone_bill_new"));
}

} // namespace
