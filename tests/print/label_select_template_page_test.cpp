#include "print/label_select_template_page.h"

#include "print/label_template_page.h"
#include "print/phone_print_fixture.h"
#include "print/print_widgets.h"
#include "widgets/button/ex_icon_button.h"

#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <memory>

namespace {

Json element(const char *type, const char *title, const char *value, qint64 x, qint64 y)
{
    return Json{{"type", type}, {"title", title}, {"value", value}, {"x", x}, {"y", y}, {"width", 1}, {"height", 1}};
}

// Width, height and gap are in millimetres, and the fields default to an empty array, which gives
// a card with no elements on it.
Json labelTemplate(qint64 id, const char *name, qint64 width, qint64 height, Json fields = Json::array())
{
    return Json{{"id", id}, {"name", name}, {"width", width}, {"height", height}, {"gap", 2}, {"fields", fields}};
}

// The picker in a phone window whose body is 430 px wide, as the printing screens open it.
class LabelSelectTemplateTest : public PhonePrintFixture
{
protected:
    void SetUp() override
    {
        PhonePrintFixture::SetUp();
        // The expected scales and positions of the cards are worked out from this width of 430, so
        // changing it changes the numbers in the tests below.
        window->resize(430, 760);
        QApplication::processEvents();
    }

    // Opens the picker on the list answered; what it closes with lands in `closed`.
    LabelSelectTemplateWidget *open(const Json &list, int cards)
    {
        // The answer must be registered before the route opens, as the page asks for the list on
        // its own.
        server.onJson("GET", "other/template/label/list", ok(list));
        closed = std::make_shared<std::optional<QVariant>>();
        LabelGoods goods;
        goods.id = 7;
        goods.photo = QStringLiteral("goods/7.png");
        // Pointer and goods are passed as parameters, not captured, because the coroutine goes on
        // after this temporary lambda is gone.
        [](std::shared_ptr<std::optional<QVariant>> out, LabelGoods g) -> QCoro::Task<void> {
            *out = co_await Routes::inst().to<LabelSelectTemplateWidget>({.goods = g});
        }(closed, goods);
        EXPECT_EVENTUALLY(picker() && !server.requestsTo("other/template/label/list").isEmpty());
        // The request being sent doesn't mean the answer has been shown, so the cards are waited
        // for as well.
        EXPECT_EVENTUALLY(picker() && picker()->cards().size() == cards);
        if (picker())
            picker()->setLongPressMs(20);
        QApplication::processEvents();
        return picker();
    }

    LabelSelectTemplateWidget *picker() const { return qobject_cast<LabelSelectTemplateWidget *>(top()); }

    static QWidget *box(QWidget *card) { return card->findChild<QWidget *>(QStringLiteral("labelBox")); }
    static QList<LabelPrtWidget *> elements(QWidget *card)
    {
        return card->findChildren<LabelPrtWidget *>(QStringLiteral("labelElement"));
    }

    QPoint centre(QWidget *w) const { return w->mapTo(window.get(), w->rect().center()); }

    // A press held until the sheet shows, then a tap on entry (0 copy, 1 delete).
    void holdAndChoose(QWidget *card, int entry)
    {
        // The button stays down until the sheet appears; letting go earlier would make this a tap,
        // which closes the picker with the template.
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, centre(card));
        EXPECT_EVENTUALLY(find(QStringLiteral("templateSheetTitle")) != nullptr);
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, centre(card));
        QApplication::processEvents();
        // Looked up again after the release, to prove that letting go over the card doesn't close
        // the sheet.
        ASSERT_NE(find<QLabel>(QStringLiteral("templateSheetTitle")), nullptr);
        EXPECT_EQ(find<QLabel>(QStringLiteral("templateSheetTitle"))->text(), "模板处理");
        press(QStringLiteral("templateSheetEntry%1").arg(entry));
    }

    // Counts requests by path alone, whatever their method. A DELETE goes to the same path as the
    // load, so it would be counted too.
    int listLoads() const { return int(server.requestsTo("other/template/label/list").size()); }

    std::shared_ptr<std::optional<QVariant>> closed;
};

TEST_F(LabelSelectTemplateTest, CardsAreCaptionedAndDrawTheirElementsAtTheScaleOfTheColumn)
{
    const Json standard = labelTemplate(
        1, "标准", 40, 30, Json::array({element("field", "品名：", "", 2, 3), element("text", "", "特价", 10, 20)}));
    const Json list = Json::array({standard, labelTemplate(2, "吊牌", 20, 40), labelTemplate(3, "小号", 40, 20)});
    LabelSelectTemplateWidget *page = open(list, 3);
    ASSERT_TRUE(page);
    EXPECT_EQ(queryOf(server.requestsTo("other/template/label/list")[0]), QStringList{}) << "an empty query";

    const QList<QWidget *> cards = page->cards();
    EXPECT_EQ(cards[0]->findChild<QLabel *>(QStringLiteral("labelTemplateCaption"))->text(), "标准 40*30");
    EXPECT_EQ(cards[1]->findChild<QLabel *>(QStringLiteral("labelTemplateCaption"))->text(), "吊牌 20*40");
    // (430 − 30) / 2 / 40 = 5 px/mm; the 20 mm tag gets 10 px/mm.
    EXPECT_EQ(box(cards[0])->size(), QSize(200, 150));
    EXPECT_EQ(box(cards[1])->size(), QSize(200, 400));
    EXPECT_EQ(LabelSelectTemplateWidget::cardScale(430, 40), 5);
    EXPECT_EQ(LabelSelectTemplateWidget::cardScale(430, 0), 0) << "a template without a width draws no label";

    // Two side by side, the third under the shorter column.
    EXPECT_EQ(cards[0]->y(), cards[1]->y());
    // Columns start after a margin of 10, and the second one at 10 + 200 + 10 = 220. The first
    // card is the shorter one, 150 px of label against 400, so the third card goes below it.
    EXPECT_EQ(cards[0]->x(), 10);
    EXPECT_EQ(cards[1]->x(), 220);
    EXPECT_EQ(cards[2]->x(), 10);
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to reach the edge before
    // the gap of 10.
    EXPECT_EQ(cards[2]->y(), cards[0]->geometry().bottom() + 1 + 10);

    const QList<LabelPrtWidget *> drawn = elements(cards[0]);
    ASSERT_EQ(drawn.size(), 2);
    EXPECT_EQ(drawn[0]->draw().data, "品名：---------") << "an empty value shows its title and nine dashes";
    EXPECT_EQ(drawn[1]->draw().data, "特价");
    // Millimetres times the scale of 5: (2, 3) lands at (10, 15) and (10, 20) at (50, 100).
    EXPECT_EQ(drawn[0]->pos(), QPoint(10, 15));
    EXPECT_EQ(drawn[1]->pos(), QPoint(50, 100));
    for (const LabelPrtWidget *e : drawn) {
        EXPECT_EQ(e->draw().scale, 5);
        // Both elements get the box's 200 px less 5, wherever they start on the label.
        EXPECT_EQ(e->draw().width, 195);
        EXPECT_FALSE(e->draw().isSelect);
        EXPECT_FALSE(e->draw().showTitle);
    }
    shot(QStringLiteral("label_select_template"));
}

TEST_F(LabelSelectTemplateTest, ATapClosesWithTheTemplateAndBackWithNothing)
{
    const Json list = Json::array({labelTemplate(1, "标准", 40, 30), labelTemplate(2, "大号", 60, 40)});
    for (const bool tap : {true, false}) {
        SCOPED_TRACE(tap ? "tap" : "back");
        LabelSelectTemplateWidget *page = open(list, 2);
        ASSERT_TRUE(page);
        if (tap)
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, centre(page->cards()[1]));
        else
            page->requestBack();
        EXPECT_EVENTUALLY(closed->has_value());
        // The tap goes to the second card, so the result must be template 2. Going back leaves an
        // invalid QVariant, from which routeResult gives no template.
        const std::optional<LabelTemplateData> chosen = routeResult<LabelTemplateData>(**closed);
        EXPECT_EQ(chosen.has_value(), tap);
        if (chosen) {
            EXPECT_EQ(chosen->id, 2);
            EXPECT_EQ(chosen->name, "大号");
        }
    }
}

TEST_F(LabelSelectTemplateTest, ALongPressCopiesOrDeletesAfterAskingAndLoadsTheListAgain)
{
    struct Case
    {
        const char *name;
        int entry; // 0 copy, 1 delete
        int templates;
        std::optional<bool> confirm; // none: nothing is asked
        const char *question;
        const char *method;
        const char *path;
        bool refused = false;
    };
    // The target is the template with the id 2 in every case. A null question means that nothing
    // is asked, and a null path that nothing is sent. The last template can't be deleted, so that
    // case has neither.
    const Case cases[] = {
        {"copied", 0, 2, true, "确认复制大号模板及内容到一个新模板吗？", "POST", "other/template/label/copy"},
        {"copy declined", 0, 2, false, "确认复制大号模板及内容到一个新模板吗？", nullptr, nullptr},
        {"copy refused", 0, 2, true, "确认复制大号模板及内容到一个新模板吗？", "POST", "other/template/label/copy",
         true},
        {"deleted", 1, 2, true, "确认删除大号模板吗？", "DELETE", "other/template/label/list"},
        {"the only one", 1, 1, std::nullopt, nullptr, nullptr, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        seam->confirms.clear();
        seam->toasts.clear();
        const Json both = Json::array({labelTemplate(1, "标准", 40, 30), labelTemplate(2, "大号", 60, 40)});
        // The single list keeps the second template, so the card pressed below, the last one, has
        // the id 2 in either list.
        const Json list = c.templates == 2 ? both : Json::array({both[1]});
        const Json answer = c.refused ? Json{{"retCode", -1}, {"msg", "模板不存在"}} : ok(nullptr);
        server.onJson("POST", "other/template/label/copy", answer);
        server.onJson("DELETE", "other/template/label/list", answer);
        LabelSelectTemplateWidget *page = open(list, c.templates);
        ASSERT_TRUE(page);
        if (c.confirm)
            seam->answerConfirm(*c.confirm);
        holdAndChoose(page->cards()[c.templates - 1], c.entry);
        if (c.question) {
            EXPECT_EVENTUALLY(!seam->confirms.isEmpty());
            EXPECT_EQ(seam->confirms.value(0), c.question);
        }
        if (c.path) {
            // Loading and deleting share a path: one GET from opening plus the DELETE makes 2. The
            // copy has a path of its own and shows up once.
            EXPECT_EVENTUALLY_EQ(int(server.requestsTo(c.path).size()), c.method == QStringLiteral("DELETE") ? 2 : 1);
            StandinServer::Request sent;
            // Picks the request by method, since a GET to the same path would have no id in its
            // body.
            for (const auto &r : server.requestsTo(c.path))
                if (r.method == c.method)
                    sent = r;
            EXPECT_EQ(sent.bodyJson(), (Json{{"id", 2}}));
        }
        if (c.path && !c.refused) {
            // After a copy the list path has seen two loads. After a delete it has seen two loads
            // and the DELETE, so 3.
            EXPECT_EVENTUALLY_EQ(int(server.requestsTo("other/template/label/list").size()), c.entry == 1 ? 3 : 2);
        } else {
            // There is no event to wait for when nothing should happen, so pending events are run
            // before the count is checked.
            QApplication::processEvents();
            QApplication::processEvents();
            EXPECT_EQ(listLoads(), 1) << "the list stays";
            EXPECT_EQ(page->templateList().size(), c.templates);
        }
        if (!c.question)
            EXPECT_TRUE(seam->confirms.isEmpty());
        if (c.refused)
            EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("模板不存在")));
        EXPECT_FALSE(closed->has_value()) << "the picker stays open";
        page->requestBack();
        EXPECT_EVENTUALLY(closed->has_value());
    }
}

TEST_F(LabelSelectTemplateTest, AddOpensTheEditorOnANewTemplateAndASaveLoadsTheListAgain)
{
    for (const bool saved : {false, true}) {
        SCOPED_TRACE(saved ? "saved" : "left");
        server.clearRequests();
        LabelSelectTemplateWidget *page = open(Json::array({labelTemplate(1, "标准", 40, 30)}), 1);
        ASSERT_TRUE(page);
        press(QStringLiteral("addLabelTemplate"));
        EXPECT_EVENTUALLY(qobject_cast<LabelTemplatePage *>(top()) != nullptr);
        auto *editor = qobject_cast<LabelTemplatePage *>(top());
        ASSERT_TRUE(editor);
        const LabelTemplateData &blank = editor->templateData();
        EXPECT_EQ(blank.width, 40);
        EXPECT_EQ(blank.height, 30);
        EXPECT_EQ(blank.gap, 3);
        EXPECT_EQ(blank.name, "自定义");
        EXPECT_FALSE(blank.id.has_value());
        EXPECT_TRUE(blank.fields.isEmpty());
        // Closes the editor from outside with the result it would give: true stands for a save,
        // nothing for leaving. Only true makes the picker load its list again.
        Routes::inst().back(saved ? QVariant(true) : QVariant());
        EXPECT_EVENTUALLY(top() == page);
        if (saved) {
            EXPECT_EVENTUALLY_EQ(listLoads(), 2);
        } else {
            QApplication::processEvents();
            QApplication::processEvents();
            EXPECT_EQ(listLoads(), 1);
        }
        EXPECT_FALSE(closed->has_value());
        page->requestBack();
        EXPECT_EVENTUALLY(closed->has_value());
    }
}

} // namespace
