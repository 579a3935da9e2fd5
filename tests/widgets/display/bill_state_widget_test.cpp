/*
 * Checks the state tag's text, colour, outline and inner spacing for three combinations of status
 * and source, against a static bill configuration list that the test fills first and empties at
 * the end.
 */
#include "widgets/display/bill_state_widget.h"

#include "model/firm.h"
#include "util/qstring_print.h"
#include "util/theme_argb.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLayout>
#include <QTest>

TEST(BillStateWidget, TagTextAndOutlineFollowTheStateAndSource)
{
    Firm::billConfigList.clear();
    BillConfigData config;
    config.typeId = 4;
    // The status is the position in this list, and the tag puts 已 in front: status 1 takes 审核 and
    // reads 已审核. Source 2 in status 0 reads 商城订单 instead.
    config.statusName = QStringLiteral("保存,审核,发货");
    Firm::billConfigList.insert(4, config);
    struct Row
    {
        const char *name;
        BillStateWidget::Params params;
        QString text;
        QRgb color;
    };
    const Row rows[] = {
        {"an online-shop order in draft", {.status = 0, .source = 2, .billType = 4}, "商城订单", 0xFFF13D92},
        {"a draft", {.status = 0, .source = 0, .billType = 4}, "已保存", 0xFF59B21E},
        {"a placed bill", {.status = 1, .source = 0, .billType = 4}, "已审核", ThemeArgb::primary},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        BillStateWidget tag(r.params);
        EXPECT_EQ(tag.label()->text(), r.text);
        EXPECT_EQ(tag.label()->palette().color(QPalette::WindowText).rgba(), r.color);
        EXPECT_TRUE(tag.hasOutline());
        // The text sits inside the outline, the margin and the padding: 7 + 1 + 5 from the start.
        tag.resize(tag.sizeHint());
        // The tag is never shown, so its layout has to be activated by hand before the label's
        // geometry can be read.
        tag.layout()->activate();
        EXPECT_EQ(tag.label()->geometry().left(), 13);
        if (const QString dir = qEnvironmentVariable("ERP_SHOT_DIR"); !dir.isEmpty())
            tag.grab().save(dir + "/bill_state_" + QString::number(r.params.status) + ".png");
    }
    Firm::billConfigList.clear();
}
