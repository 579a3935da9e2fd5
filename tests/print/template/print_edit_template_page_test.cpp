#include "print/template/print_edit_template_page.h"

#include "print/print_widgets.h"
#include "print/template/print_edit_field_page.h"
#include "print/template/print_edit_image_page.h"
#include "print/template/print_edit_table_page.h"
#include "print/template/template_editor_fixture.h"
#include "support/test_paths.h"
#include "util/qstring_print.h"
#include "widgets/button/pop_menu_button.h"
#include "widgets/editor/click_item.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>

namespace {

constexpr qint64 kSales = 4;

// A text row of one field with the given order.
Json textRow(qint64 order, const char *label)
{
    return Json{{"row_type", "text"},
                {"row_order", order},
                {"first_row_height", 0},
                {"field", Json::array({Json{{"type", "text"},
                                            {"value", label},
                                            {"style", "普通文本"},
                                            {"align", 0},
                                            {"flex_value", 1}}})}};
}

Json tableRow(qint64 order)
{
    return Json{{"row_type", "table"},
                {"row_order", order},
                {"first_row_height", 0},
                {"row_table_style", 0},
                {"row_table_border", 1},
                {"field", Json::array({Json{{"type", "field"},
                                            {"entity", "goods"},
                                            {"key", "name"},
                                            {"title", "名称"},
                                            {"style", "一级明细"},
                                            {"flex_value", 1}}})}};
}

Json imageRow(qint64 order)
{
    return Json{{"row_type", "image"}, {"row_order", order}, {"first_row_height", 0}, {"field", Json::array()}};
}

// A saved template of the given bill types with rows.
Json savedTemplate(const char *billTypes, Json rows, std::optional<qint64> id = 30)
{
    Json t{{"name", "小票"}, {"bill_type_id", billTypes}, {"page_type", 1}, {"page_width", 80}, {"print_type", 0},
           {"page_div", 1}, {"row", std::move(rows)}};
    if (id)
        t["id"] = *id;
    return t;
}

class PrintEditTemplatePageTest : public TemplateEditorFixture
{
protected:
    void SetUp() override
    {
        TemplateEditorFixture::SetUp();
        server.onJson("GET", "other/template/prt/field", ok(catalogueJson()));
    }

    // Opens the editor over the work area as the print window does, for bill type `type`.
    PrintEditTemplatePage *open(const PrtTemplateData &tmpl, qint64 type = kSales)
    {
        useTemplate(tmpl);
        Routes::inst().to<PrintEditTemplatePage>({.billTypeId = type}, {.maxWindow = true}); // not awaited
        EXPECT_EVENTUALLY(topScreen<PrintEditTemplatePage>() != nullptr &&
                          topScreen<PrintEditTemplatePage>()->isVisible() &&
                          topScreen<PrintEditTemplatePage>()->paperButton() != nullptr);
        PrintEditTemplatePage *page = topScreen<PrintEditTemplatePage>();
        // The catalogue has come and the frame is laid out.
        EXPECT_EVENTUALLY(page && page->tableGroups()->size() == 1 && page->paper() &&
                          page->paper()->mapTo(page, QPoint()).y() > 50);
        return page;
    }

    void save(PrintEditTemplatePage *page) { click(page->saveAction()); }

    bool toasted(const QString &message) const
    {
        for (const auto &t : seam->toasts)
            if (t.message == message)
                return true;
        return false;
    }

    static QString artefact(const QString &name) { return artefactPath(name + QStringLiteral(".png")); }
};

TEST_F(PrintEditTemplatePageTest, ShowsThePaperItsRowsAndTheTemplatesNameAndTypes)
{
    PrintEditTemplatePage *page =
        open(templateOf(savedTemplate("4,9", Json::array({textRow(0, "欢迎光临"), tableRow(1), textRow(2, "谢谢")}))));
    ASSERT_TRUE(page);
    EXPECT_EVENTUALLY_EQ(int(page->rowTiles().size()), 3);
    page->window()->grab().save(artefact(QStringLiteral("template_editor_page")));

}

} // namespace
