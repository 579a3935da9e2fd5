#pragma once

#include "forms/bill/common/screen_fixture.h"
#include "pages/mall/goods_class_standin.h"
#include "pages/mall/mall_selection_design_page.h"
#include "pages/mall/selection_class_page.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/list/list_sheet.h"
#include "widgets/picture_test_support.h"
#include "widgets/tab_bar/text_tab_bar.h"
#include "widgets/text/super_rich_text.h"

#include <QLabel>

#include <memory>

// The category page design and its class picker in the phone layout against the stand-in: two
// top goods classes ("服装" (1) with the child "衬衫" (11), "食品" (2) without), two attribute
// types ("季节" (1) with the values "春季" (5) and "夏季" (6), "尺码" (2) without any) and two
// system classes ("服装鞋帽" (1) and "食品饮料" (2), each with its tips). The design the server
// keeps is `stored`.
class SelectionFixture : public PhoneScreenFixture
{
protected:
    void SetUp() override
    {
        PhoneScreenFixture::SetUp();
        serveGoodsClasses(server);
        server.onJson("GET", "base/attr/type",
                      ok(Json::array({Json{{"id", 1}, {"name", "季节"}}, Json{{"id", 2}, {"name", "尺码"}}})));
        server.onJson("GET", "sys/firm/goods_class",
                      ok(Json::array({Json{{"id", 1}, {"name", "服装鞋帽"}, {"tips", "鞋、帽"}},
                                      Json{{"id", 2}, {"name", "食品饮料"}, {"tips", "零食"}}})));
        server.on("GET", "mall/selection/info",
                  [this](const StandinServer::Request &) { return StandinServer::Reply::json(ok(stored)); });
        server.onJson("POST", "mall/selection/info", ok());
    }

    static Json group(qint64 id, const char *name, qint64 type)
    {
        return Json{{"list_id", id}, {"list_name", name}, {"list_type", type}};
    }

    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    static QCoro::Task<void> run(QWidget *page, std::shared_ptr<QVariant> out, std::shared_ptr<bool> closed)
    {
        *out = co_await Routes::inst().to(page);
        *closed = true;
    }

    MallSelectionDesignPage *openDesign()
    {
        result = std::make_shared<QVariant>();
        closed = std::make_shared<bool>(false);
        run(new MallSelectionDesignPage, result, closed);
        MallSelectionDesignPage *page = nullptr;
        EXPECT_EVENTUALLY((page = qobject_cast<MallSelectionDesignPage *>(phoneTop())) != nullptr && page->loaded());
        settle();
        return page;
    }

    // Opens the picker from the design page's head.
    SelectionClassPage *openPicker()
    {
        // Each picker asks for the system classes once it shows its top rows.
        const qsizetype asked = server.requestsTo("sys/firm/goods_class").size() + 1;
        tapShown(QStringLiteral("selectionAdd"));
        SelectionClassPage *picker = nullptr;
        EXPECT_EVENTUALLY((picker = qobject_cast<SelectionClassPage *>(phoneTop())) != nullptr &&
                          !rows().isEmpty() && server.requestsTo("sys/firm/goods_class").size() == asked);
        settle();
        return picker;
    }

    // The picker's rows as shown: one "-" per level, the text (a suffix on its own line) and
    // " ✓" when the box is ticked; "*" marks a name drawn bold.
    QStringList rows() const
    {
        QStringList out;
        for (int i = 0;; ++i) {
            auto *row = visible(QStringLiteral("selectionClassRow%1").arg(i));
            if (!row)
                break;
            auto *indent = row->findChild<QLabel *>(QStringLiteral("selectionClassIndent"));
            auto *name = row->findChild<SuperRichText *>(QStringLiteral("selectionClassName"));
            auto *box = row->findChild<CustomCheckBox *>(QStringLiteral("selectionClassCheck"));
            const bool bold = !name->formats().isEmpty() ? name->formats().first().format.fontWeight() >= QFont::Bold
                                                         : false;
            out << QString(indent ? int(indent->text().size() / 9) : 0, u'-') + name->plainText() +
                       (bold ? QStringLiteral("*") : QString()) + (box->checked() ? QStringLiteral(" ✓") : QString());
        }
        return out;
    }

    // A tap on the widget of the name once it is shown (a redraw shows new widgets a moment later).
    void tapShown(const QString &name) const
    {
        QWidget *w = nullptr;
        EXPECT_EVENTUALLY((w = visible(name)) != nullptr);
        click(w);
        settle();
    }

    // A tap on the row, away from its box.
    void tapRow(int index) const
    {
        QWidget *row = nullptr;
        EXPECT_EVENTUALLY((row = visible(QStringLiteral("selectionClassRow%1").arg(index))) != nullptr);
        ASSERT_NE(row, nullptr);
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(3, row->height() / 2));
        settle();
    }

    void tapBox(int index) const
    {
        QWidget *row = nullptr;
        EXPECT_EVENTUALLY((row = visible(QStringLiteral("selectionClassRow%1").arg(index))) != nullptr);
        ASSERT_NE(row, nullptr);
        click(row->findChild<CustomCheckBox *>(QStringLiteral("selectionClassCheck")));
        settle();
    }

    void tapTab(int index) const
    {
        auto *tabs = visible<TextTabBar>(QStringLiteral("selectionClassTabs"));
        ASSERT_NE(tabs, nullptr);
        click(tabs->tab(index));
        settle();
    }

    // The groups the design page lists, in order.
    QStringList groups() const
    {
        QStringList out;
        for (int i = 0;; ++i) {
            auto *row = visible(QStringLiteral("selectionGroup%1").arg(i));
            if (!row)
                break;
            out << row->findChild<QLabel *>(QStringLiteral("selectionGroupName"))->text();
        }
        return out;
    }

    // Taps the group's row and the sheet's entry (0 "置顶", 1 "删除", 2 "改名"; -1: the dimmed
    // area, which closes the sheet).
    void chooseMenu(int groupIndex, int entry)
    {
        tapShown(QStringLiteral("selectionGroup%1").arg(groupIndex));
        ShowListWidget *sheet = nullptr;
        EXPECT_EVENTUALLY((sheet = visible<ShowListWidget>(QStringLiteral("listSheetPage"))) != nullptr &&
                          sheet->items().size() == 3);
        ASSERT_NE(sheet, nullptr);
        if (entry < 0)
            QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(sheet->width() / 2, 5));
        else
            click(sheet->items()[entry]);
        EXPECT_EVENTUALLY(visible<ShowListWidget>(QStringLiteral("listSheetPage")) == nullptr);
        settle();
    }

    void save() const
    {
        QTest::keyClick(phoneTop(), Qt::Key_S, Qt::AltModifier);
        settle();
    }

    Json stored = nullptr;
    std::shared_ptr<QVariant> result;
    std::shared_ptr<bool> closed;
};
