/*
 * Checks the gallery of system templates: how its cards look, and the two ways to get a template
 * from it, copying a card or starting a blank one in the editor. Both ways end in the awaited
 * result of the page, which is the id of the new template, while an invalid QVariant means the
 * user left without one. The gallery stays open when a copy is declined or fails, or when the
 * editor is left unsaved. Each test first sets the server's answers and then opens the page,
 * because the list is requested on opening.
 */
#include "print/template/print_select_template_page.h"

#include "print/template/template_editor_fixture.h"
#include "support/test_paths.h"
#include "util/language.h"
#include "util/prefs.h"
#include "util/qstring_print.h"
#include "widgets/button/ex_button.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <qcoro/qcorotask.h>

namespace {

// Passed to the gallery on opening; it comes back as type_id in a copy request and as the bill
// type of an editor opened from there.
constexpr qint64 kSales = 4;

Json sysEntry(qint64 id, const char *name, qint64 width, qint64 printType)
{
    // The width and the print type end up in the caption. page_type is the same for all entries,
    // as no caption here depends on it.
    return Json{{"id", id}, {"name", name}, {"page_width", width}, {"print_type", printType}, {"page_type", 0}};
}

class PrintSelectTemplatePageTest : public TemplateEditorFixture
{
protected:
    void SetUp() override
    {
        TemplateEditorFixture::SetUp();
        // The editor opened by the add button asks for the catalogue too; an empty one is enough,
        // since no test here picks a field.
        server.onJson("GET", "other/template/prt/field", ok(Json::array()));
    }

    // Opens the gallery for the sales bill; what it closes with lands in `closed`.
    PrintSelectTemplatePage *open(const Json &list, int cards)
    {
        server.onJson("GET", "other/template/sys/list", ok(list));
        closed = std::make_shared<std::optional<QVariant>>();
        // The slot is a parameter and not a capture, because the coroutine outlives this temporary
        // lambda and its captures.
        [](std::shared_ptr<std::optional<QVariant>> out) -> QCoro::Task<void> {
            *out = co_await Routes::inst().to<PrintSelectTemplatePage>({.billTypeId = kSales});
        }(closed);
        // With no cards expected, the second wait would be met before the list was even asked for.
        // This one makes sure the request has gone out, provided that a test opening the gallery
        // repeatedly clears the requests in between.
        EXPECT_EVENTUALLY(topScreen<PrintSelectTemplatePage>() && topScreen<PrintSelectTemplatePage>()->addButton() &&
                          !sent("GET", "other/template/sys/list").isEmpty());
        EXPECT_EVENTUALLY(topScreen<PrintSelectTemplatePage>() &&
                          topScreen<PrintSelectTemplatePage>()->cards().size() == cards);
        // May be null after a failed wait, which is why callers assert the pointer first.
        return topScreen<PrintSelectTemplatePage>();
    }

    static QString caption(QWidget *card)
    {
        auto *label = card->findChild<QLabel *>(QStringLiteral("galleryCaption"));
        // A card without a caption gives an empty string, so the comparison fails in place of a
        // null access.
        return label ? label->text() : QString();
    }

    std::shared_ptr<std::optional<QVariant>> closed;
};

TEST_F(PrintSelectTemplatePageTest, CardsAreCaptionedByNameWidthAndPaging)
{
    // Print type 0 reads 连续 and the types 1, 2 and 3 all read 分页. The parts are joined without a
    // space, so the name A4 at 210 mm becomes "A4210mm分页".
    const Json list = Json::array({sysEntry(12, "小票", 58, 0), sysEntry(13, "标准单据", 241, 1),
                                   sysEntry(14, "A4", 210, 2), sysEntry(15, "A5", 148, 3)});
    PrintSelectTemplatePage *gallery = open(list, 4);
    ASSERT_TRUE(gallery);
    EXPECT_EQ(queryOf(sent("GET", "other/template/sys/list")[0]), QStringList{}) << "an empty query";
    const QStringList expected{"小票58mm连续", "标准单据241mm分页", "A4210mm分页", "A5148mm分页"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(caption(gallery->cards()[i]), expected[i]);
    // Two cards to a row, the picture path by the language, a card of ours where none is shipped.
    EXPECT_EQ(gallery->cards()[0]->y(), gallery->cards()[1]->y());
    // The first two cards share a y position and the third lies lower, which fixes the layout at
    // two columns.
    EXPECT_GT(gallery->cards()[2]->y(), gallery->cards()[0]->y());
    EXPECT_EQ(gallery->cards()[0]->property("picturePath").toString(), "assets/images/other/temp12.webp");
    // Only the language code decides: "en" puts an e behind the number, and zh_TW uses the plain
    // picture.
    EXPECT_EQ(PrintSelectTemplatePage::picturePath(12, QStringLiteral("en")), "assets/images/other/temp12e.webp");
    EXPECT_EQ(PrintSelectTemplatePage::picturePath(12, QStringLiteral("zh_TW")), "assets/images/other/temp12.webp");

    // The frame follows the pointer.
    EXPECT_EQ(gallery->hoverIndex(), -1);
    // The pointer goes to the middle of a card, and hoverIndex() follows with the card's position
    // in the list; -1 means that it is over none.
    QTest::mouseMove(gallery->cards()[1], gallery->cards()[1]->rect().center());
    EXPECT_EVENTUALLY_EQ(gallery->hoverIndex(), 1);
    QTest::mouseMove(gallery->cards()[2], gallery->cards()[2]->rect().center());
    EXPECT_EVENTUALLY_EQ(gallery->hoverIndex(), 2);
    gallery->window()->grab().save(artefactPath(QStringLiteral("template_gallery.png")));
    // The pointer leaves the cards: a gallery opened later must not find it over one.
    QTest::mouseMove(gallery->window(), QPoint(1, 1));
    EXPECT_EVENTUALLY_EQ(gallery->hoverIndex(), -1);
}

TEST_F(PrintSelectTemplatePageTest, EnglishShowsTheEVariantOfThePictures)
{
    // The loaded language is dropped and the preference written before init(), so that init()
    // starts from "en".
    Language::resetForTest();
    Prefs::getInstance().putString(QStringLiteral("currLanguage"), QStringLiteral("en"));
    // Blocks until the language is in place, because a card takes its picture path from the
    // current language.
    QCoro::waitFor(Language::init());
    QCoro::waitFor(Language::changeLan());
    ASSERT_EQ(Language::currLan().code, "en");
    PrintSelectTemplatePage *gallery = open(Json::array({sysEntry(12, "小票", 58, 0)}), 1);
    ASSERT_TRUE(gallery);
    EXPECT_EQ(gallery->cards()[0]->property("picturePath").toString(), "assets/images/other/temp12e.webp");
    // The gallery is left while English still applies; after that the language and the stored
    // preference are put back, as both outlast this test.
    Routes::inst().back();
    EXPECT_EVENTUALLY(topScreen<PrintSelectTemplatePage>() == nullptr);
    Language::resetForTest();
    Prefs::getInstance().remove(QStringLiteral("currLanguage"));
}

TEST_F(PrintSelectTemplatePageTest, AnEmptyOrMissingListShowsNoCards)
{
    // A null in place of the list counts as an empty one: no cards and no error toast.
    for (const Json &answer : {Json::array(), Json(nullptr)}) {
        server.clearRequests();
        seam->toasts.clear();
        PrintSelectTemplatePage *gallery = open(answer, 0);
        ASSERT_TRUE(gallery);
        QApplication::processEvents();
        EXPECT_TRUE(gallery->cards().isEmpty());
        EXPECT_TRUE(seam->toasts.isEmpty());
        Routes::inst().back();
        EXPECT_EVENTUALLY(closed->has_value());
        // Going back closes the page with an invalid QVariant, which tells the caller that nothing
        // was made.
        EXPECT_FALSE((*closed)->isValid());
    }
}

TEST_F(PrintSelectTemplatePageTest, ACopyIsAskedForAndClosesWithTheNewIdOnly)
{
    // closesWith has a value only where the gallery is expected to close; in the other cases it
    // must still be on top.
    struct Case
    {
        const char *name;
        bool confirm;
        std::optional<Json> answer; // none: nothing is sent
        std::optional<qint64> closesWith;
    };
    // Being accepted is not enough: the second case succeeds but brings no id, and the gallery
    // stays just as it does for a refusal. Only the last one, with id 88, closes it.
    const Case cases[] = {{"declined", false, std::nullopt, std::nullopt},
                          {"no id in the answer", true, ok(nullptr), std::nullopt},
                          {"refused", true, Json{{"retCode", -1}, {"msg", "模板不存在"}}, std::nullopt},
                          {"copied", true, ok(Json(88)), 88}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        if (c.answer)
            server.onJson("POST", "other/template/sys/list", *c.answer);
        PrintSelectTemplatePage *gallery = open(Json::array({sysEntry(12, "小票", 58, 0)}), 1);
        ASSERT_TRUE(gallery);
        // The answer is set before the click, since the seam gives it as soon as the question
        // comes up. Clearing the recorded questions makes the first entry the one from this pass.
        seam->answerConfirm(c.confirm);
        seam->confirms.clear();
        click(gallery->cards()[0]);
        EXPECT_EVENTUALLY(!seam->confirms.isEmpty());
        EXPECT_EQ(seam->confirms.value(0), "确认添加此打印模板？");
        if (c.answer)
            EXPECT_EVENTUALLY_EQ(int(sent("POST", "other/template/sys/list").size()), 1);
        // Gives the page a chance to act on the answer, so that a wrong close or a request after
        // declining is seen below.
        QApplication::processEvents();
        if (!c.answer)
            EXPECT_TRUE(sent("POST", "other/template/sys/list").isEmpty());
        else
            EXPECT_EQ(sent("POST", "other/template/sys/list")[0].bodyJson(), (Json{{"id", 12}, {"type_id", 4}}));
        if (c.closesWith) {
            EXPECT_EVENTUALLY(closed->has_value());
            EXPECT_EQ(**closed, QVariant::fromValue(*c.closesWith));
        } else {
            EXPECT_FALSE(closed->has_value());
            EXPECT_EQ(topScreen<PrintSelectTemplatePage>(), gallery);
            // Leaves the gallery by hand, so that the next pass opens on a clean stack and its
            // waits cannot find this page.
            Routes::inst().back();
            EXPECT_EVENTUALLY(closed->has_value());
        }
    }
}

TEST_F(PrintSelectTemplatePageTest, AddStartsABlankTemplateAndASaveClosesWithItsId)
{
    server.onJson("POST", "other/template/prt/list", ok(Json(91)));
    // An older template with an id, 210 mm paper and page type 4 is in the model first. Any of
    // these values surviving the click would show that the blank template was not started afresh.
    useTemplate(templateOf(Json{{"id", 5}, {"name", "旧的"}, {"page_type", 4}, {"page_width", 210}}));
    PrintSelectTemplatePage *gallery = open(Json::array({sysEntry(12, "小票", 58, 0)}), 1);
    ASSERT_TRUE(gallery);

    // Left without saving, the gallery stays.
    click(gallery->addButton());
    EXPECT_EVENTUALLY(topScreen<PrintEditTemplatePage>() != nullptr);
    // A reference into the model, read while the editor is open and before anything has been
    // added.
    const PrtTemplateData &blank = PrintModel::instance().printTemplate();
    EXPECT_FALSE(blank.id.has_value());
    EXPECT_EQ(blank.pageWidth, 80);
    EXPECT_EQ(blank.pageType, 1);
    EXPECT_TRUE(blank.row.isEmpty());
    EXPECT_EQ(topScreen<PrintEditTemplatePage>()->args().billTypeId, kSales);
    Routes::inst().back();
    EXPECT_EVENTUALLY(topScreen<PrintSelectTemplatePage>() == gallery);
    QApplication::processEvents();
    // Leaving the editor without a save returns to the same gallery, whose own result is still
    // pending.
    EXPECT_FALSE(closed->has_value());

    click(gallery->addButton());
    EXPECT_EVENTUALLY(topScreen<PrintEditTemplatePage>() && topScreen<PrintEditTemplatePage>()->saveAction());
    PrintEditTemplatePage *editor = topScreen<PrintEditTemplatePage>();
    // The editor refuses to save a template without rows, so one is put into the model before the
    // save.
    PrintRow row;
    row.row.rowOrder = 0;
    row.row.firstRowHeight = 0;
    row.addField(QStringLiteral("text"), {.value = QStringLiteral("抬头")});
    PrintModel::instance().insertTemplateRow(row.cells, row);
    EXPECT_EVENTUALLY_EQ(int(editor->rowTiles().size()), 1);
    click(editor->saveAction());
    EXPECT_EVENTUALLY(closed->has_value());
    // One save closes both screens. The editor's own result is a plain 0, but the gallery hands
    // its caller the id 91 from the server's answer.
    EXPECT_EQ(**closed, QVariant::fromValue(qint64(91)));
    const Json body = sent("POST", "other/template/prt/list").value(0).bodyJson();
    EXPECT_EQ(body["page_width"], 80);
    EXPECT_EQ(body["row"].size(), 1u);
}

// Without the template right neither a blank template nor a copy of a system one is made.
TEST_F(PrintSelectTemplatePageTest, WithoutTheRightNoTemplateIsAddedOrCopied)
{
    // The gallery itself can still be opened and looked at without the right; it is adding and
    // copying that are refused.
    Firm::data.modifyTemplate = false;
    PrintSelectTemplatePage *gallery = open(Json::array({sysEntry(12, "小票", 58, 0)}), 1);
    ASSERT_TRUE(gallery);
    click(gallery->addButton());
    // Exactly one message: the user must not be told twice, once by the gallery and once by the
    // editor.
    EXPECT_EVENTUALLY(seam->toasts.size() == 1);
    EXPECT_EQ(seam->toasts.value(0).message, "你没有权限修改打印模板");
    EXPECT_EVENTUALLY(topScreen<PrintSelectTemplatePage>() == gallery);
    QApplication::processEvents();
    EXPECT_FALSE(closed->has_value());
    EXPECT_TRUE(sent("POST", "other/template/prt/list").isEmpty());

    // Nor is a system template copied: the user is told before being asked.
    server.onJson("POST", "other/template/sys/list", ok(Json(88)));
    // The question would be answered with yes and the server would accept the copy, so nothing but
    // the missing right can stop it.
    seam->answerConfirm(true);
    seam->toasts.clear();
    seam->confirms.clear();
    click(gallery->cards()[0]);
    EXPECT_EVENTUALLY(seam->toasts.size() == 1);
    EXPECT_EQ(seam->toasts.value(0).message, "你没有权限修改打印模板");
    QApplication::processEvents();
    // No question was raised, so the right is checked before the user is asked to confirm.
    EXPECT_TRUE(seam->confirms.isEmpty());
    EXPECT_TRUE(sent("POST", "other/template/sys/list").isEmpty());
    EXPECT_FALSE(closed->has_value());
    EXPECT_EQ(topScreen<PrintSelectTemplatePage>(), gallery);
}

} // namespace
