#include "pages/base/goods/goods_sku_widget.h"

#include "pages/base/goods/sku_fixture.h"
#include "util/qstring_print.h"
#include "widgets/button/ex_button.h"
#include "widgets/text/super_rich_text.h"

#include <QLabel>

// One colour or size row on the host screen, drawing from the editor model of a goods.
class GoodsSkuWidgetTest : public SkuFixture
{
protected:
    GoodsSkuWidget *placeRow(qint64 type)
    {
        // The row works on the fixture's own model, so a test can change or read the same data the
        // row uses.
        auto *row = place(new GoodsSkuWidget(type, *model));
        row->setFixedWidth(700);
        QApplication::processEvents();
        return row;
    }

    QString rowText(const QString &name) const
    {
        auto *b = visible<ExButton>(name);
        // A missing button gives a text of its own, so a check for an empty value cannot pass just
        // because the row is gone.
        return b ? b->text() : QStringLiteral("<none>");
    }
    void tap(const QString &name) const
    {
        click(visible(name));
        QApplication::processEvents();
    }
    // The text of the question on screen, once it is there.
    void givenStock(double qty, bool withColours, bool withSizes)
    {
        model->goodsInfo.id = 31;
        model->goodsInfo.stockQty = qty;
        // Both lists are emptied first, so a case without colours or sizes does not inherit them
        // from the case before it.
        model->goodsInfo.color.clear();
        model->goodsInfo.size.clear();
        if (withColours) {
            GoodsInfoDataColor c;
            c.id = 1;
            c.name = QStringLiteral("红");
            model->goodsInfo.color = {c};
        }
        if (withSizes) {
            GoodsInfoDataSize s;
            s.id = 4;
            s.name = QStringLiteral("M");
            model->goodsInfo.size = {s};
        }
    }
};

TEST_F(GoodsSkuWidgetTest, TheRowShowsTheTypeAndTheChosenValues)
{
    model->setGoodsSku(2, {value(1, "红"), value(2, "蓝")});
    // The colour row is placed first, which is why index 0 below is colour and index 1 is size.
    placeRow(2);
    placeRow(1);
    EXPECT_EQ(shown<ExButton>(QStringLiteral("skuTypeName")).size(), 2);
    EXPECT_EQ(shown<ExButton>(QStringLiteral("skuTypeName"))[0]->text(), QStringLiteral("颜色"));
    EXPECT_EQ(shown<ExButton>(QStringLiteral("skuTypeName"))[1]->text(), QStringLiteral("尺码"));
    EXPECT_EQ(shown<ExButton>(QStringLiteral("skuValues"))[0]->text(), QStringLiteral("红,蓝"));
    EXPECT_EQ(shown<ExButton>(QStringLiteral("skuValues"))[1]->text(), QString());
    EXPECT_EQ(visible(QStringLiteral("skuTypeName"))->toolTip(), QStringLiteral("点击修改类型名"));
    saveShot(QStringLiteral("erp-sku-rows"));
}

// The stock guard before the picker: only a goods with stock and none of the row's type asks.
TEST_F(GoodsSkuWidgetTest, AStockedGoodsWithoutValuesOfTheTypeAsksBeforeThePickerOpens)
{
    // The same single size is served whichever type asks, so the colour case can also pick M.
    server.onJson("GET", "base/sku/list", ok(Json::array({group(1, "常用", {{4, "M"}})})));
    const QString asked = QStringLiteral(
        "货品已有库存并没有归属任何【尺码】，现在添加【尺码】会导致已有库存成为垃圾库存，并无法与后续出入库进行匹配，"
        "建议先把此前货品库存清零再添加，强制添加吗？");
    // Stock 0 never asks. Stock 5 asks for type 1 even though the goods has a colour, because only
    // values of the row's own type count; with type 2 the same goods opens the picker at once.
    const struct
    {
        const char *name;
        qint64 type;
        double stock;
        bool colours, sizes;
        std::optional<bool> answer; // none: no question expected
        bool opens;
    } cases[] = {
        {"no stock", 1, 0, false, false, std::nullopt, true},
        {"stock, has colours", 2, 5, true, false, std::nullopt, true},
        {"stock, no sizes, declined", 1, 5, true, false, false, false},
        {"stock, no sizes, forced", 1, 5, true, false, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        givenStock(c.stock, c.colours, c.sizes);
        // An earlier case leaves M chosen for the size type, and the declined case expects an
        // empty row, so the choice is reset before the row is built.
        model->setGoodsSku(c.type, {});
        // The declined case expects no request at all, so those of earlier cases must be
        // forgotten.
        server.clearRequests();
        auto *row = placeRow(c.type);
        tap(QStringLiteral("skuSelect"));
        if (c.answer) {
            EXPECT_EQ(question(), asked);
            click(visible(*c.answer ? QStringLiteral("confirmButton") : QStringLiteral("cancelButton")));
        }
        if (c.opens) {
            EXPECT_EVENTUALLY(sheet() != nullptr && valueButtons().size() == 1);
            if (!c.answer)
                EXPECT_EQ(visible(QStringLiteral("confirmMessage")), nullptr) << "opened without a question";
            tapValue(QStringLiteral("M"));
            click(sheet()->findChild<QWidget *>(QStringLiteral("skuSheetConfirm")));
            EXPECT_EVENTUALLY(sheet() == nullptr);
            EXPECT_EVENTUALLY_EQ(rowText(QStringLiteral("skuValues")), QStringLiteral("M"));
        } else {
            // Something that must not happen cannot be waited for; several rounds of events give a
            // wrongly opened sheet or a stray request time to show up.
            for (int i = 0; i < 10; ++i)
                QApplication::processEvents();
            EXPECT_EQ(sheet(), nullptr);
            EXPECT_TRUE(server.requests().isEmpty());
            EXPECT_EQ(rowText(QStringLiteral("skuValues")), QString());
        }
        // The old row has to go before the next case, as its buttons carry the same object names
        // the lookups use.
        delete row;
    }
}

TEST_F(GoodsSkuWidgetTest, AConfirmedPickReplacesTheValuesAndTellsTheOpeningStock)
{
    server.onJson("GET", "base/sku/list", ok(Json::array({group(1, "常用", {{1, "红"}, {2, "蓝"}, {3, "黑"}})})));
    model->setGoodsSku(2, {value(1, "红")});
    placeRow(2);
    tap(QStringLiteral("skuValues"));
    EXPECT_EVENTUALLY(valueButtons().size() == 3);
    // Red starts out chosen, so these taps add black and take red away, leaving black alone.
    tapValue(QStringLiteral("黑"));
    tapValue(QStringLiteral("红"));
    click(sheet()->findChild<QWidget *>(QStringLiteral("skuSheetConfirm")));
    EXPECT_EVENTUALLY_EQ(rowText(QStringLiteral("skuValues")), QStringLiteral("黑"));
    EXPECT_EQ(names(model->skuMap[2]), QStringList{"黑"});
    EXPECT_EQ(model->skuNameMap[2], QStringLiteral("黑"));
    // Two values were tapped but the event comes once, for the confirm.
    EXPECT_EQ(stockEvents, 1);

    // Closing the sheet without a confirm changes nothing and tells nobody.
    tap(QStringLiteral("skuSelect"));
    EXPECT_EVENTUALLY(valueButtons().size() == 3);
    tapValue(QStringLiteral("蓝"));
    click(sheet()->findChild<QWidget *>(QStringLiteral("skuSheetClose")));
    EXPECT_EVENTUALLY(sheet() == nullptr);
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    EXPECT_EQ(names(model->skuMap[2]), QStringList{"黑"});
    EXPECT_EQ(stockEvents, 1);
}

TEST_F(GoodsSkuWidgetTest, DirectInputChoosesEachNewNameOnceAndAnEmptyEntryCloses)
{
    server.on("GET", "base/sku/search_add", [](const StandinServer::Request &r) {
        // The name travels percent-encoded in the query, so it is fully decoded before the
        // comparison.
        const QString name = r.query.queryItemValue(QStringLiteral("sku_name"), QUrl::FullyDecoded);
        // Red gets id 7 each time it is asked for, so the third entry returns a value the row
        // already holds.
        const qint64 id = name == QStringLiteral("红") ? 7 : 8;
        return StandinServer::Reply::json(ok(Json::array(
            {Json{{"id", id}, {"name", name.toStdString()}, {"group_id", 1}, {"firm_id", 1}, {"sort_id", 0}}})));
    });
    placeRow(2);
    tap(QStringLiteral("skuDirectInput"));
    auto *title = visible<QLabel>(QStringLiteral("inputTitle"));
    // The dialog may not be there at the first lookup, so the assignment is repeated inside the
    // wait.
    EXPECT_EVENTUALLY((title = visible<QLabel>(QStringLiteral("inputTitle"))) != nullptr);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("请输入颜色名称"));

    const struct
    {
        const char *entry;
        QString toast;
        QString shown;
        int events;
    } entries[] = {
        {"红", "已保存红，可继续输入...", "红", 1},
        {"绿", "已保存绿，可继续输入...", "红,绿", 2},
        {"红", "不能重复添加红！", "红,绿", 2},
    };
    for (const auto &e : entries) {
        SCOPED_TRACE(e.entry);
        // Toasts pile up over the loop, so each entry is expected to add exactly one.
        const qsizetype before = ui->toasts.size();
        enterLine(QString::fromUtf8(e.entry));
        EXPECT_EVENTUALLY(ui->toasts.size() == before + 1);
        EXPECT_EQ(ui->toasts.last().message, e.toast);
        EXPECT_EQ(rowText(QStringLiteral("skuValues")), e.shown);
        EXPECT_EQ(stockEvents, e.events);
    }
    const auto asked = sent("GET", "base/sku/search_add");
    // The repeated red is sent as well, so it is not refused before the request goes out.
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(sentQuery(asked[0]), QStringLiteral("type_id=2&sku_name=红&goods_id"));
    EXPECT_EQ(model->skuMap[2].at(1).id, 8);
    EXPECT_TRUE(model->skuMap[2].at(1).select);

    // An empty entry ends the input without asking the server: the request count stays at 3.
    enterLine(QString());
    EXPECT_EVENTUALLY(visible(QStringLiteral("inputField")) == nullptr);
    EXPECT_EQ(sent("GET", "base/sku/search_add").size(), 3);
}

TEST_F(GoodsSkuWidgetTest, RenamingTheTypeChangesItEverywhereOnlyForANewName)
{
    server.onJson("PUT", "base/sku/type", ok());
    server.onJson("GET", "sys/module/list", ok(Json::array({Json{{"id", 105}, {"name", "颜色"}, {"power", true}}})));
    placeRow(2);
    // The renaming case comes last because it changes the stored name, while the two before it
    // expect the old one. Typing the same name or nothing neither asks nor sends.
    const struct
    {
        const char *typed; // replaces the name in the dialog
        bool confirms;
    } cases[] = {{"颜色", false}, {"", false}, {"色彩", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        server.clearRequests();
        ui->confirms.clear();
        // The answer is set before the tap, so it is ready when the confirmation comes.
        ui->answerConfirm(true);
        tap(QStringLiteral("skuTypeName"));
        TextEditor *field = inputField();
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->text(), Firm::cfg().colorTypeName.get());
        // The field opens with the current name. It is cleared by key presses because typing an
        // empty text would leave that name standing.
        QTest::keyClick(field->field(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field->field(), Qt::Key_Backspace);
        typeText(field->field(), QString::fromUtf8(c.typed));
        QTest::keyClick(field->field(), Qt::Key_Return);
        if (!c.confirms) {
            for (int i = 0; i < 10; ++i)
                QApplication::processEvents();
            EXPECT_TRUE(ui->confirms.isEmpty());
            EXPECT_TRUE(server.requests().isEmpty());
            EXPECT_EQ(rowText(QStringLiteral("skuTypeName")), QStringLiteral("颜色"));
            continue;
        }
        EXPECT_EVENTUALLY_EQ(rowText(QStringLiteral("skuTypeName")), QStringLiteral("色彩"));
        ASSERT_EQ(ui->confirms.size(), 1);
        EXPECT_EQ(ui->confirms[0], QStringLiteral("系统所有涉及该SKU的类型名称都将改为【色彩】，确认进行吗？"));
        EXPECT_EQ(Firm::cfg().colorTypeName.get(), QStringLiteral("色彩"));
        EXPECT_EQ(model->skuTypeList.first().name, QStringLiteral("色彩"));
        QStringList lines = sentLines(server);
        // The rename is sent first and the module list is fetched after it; module 105 being found
        // below shows that the reply was taken in.
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(lines[0], QStringLiteral(R"(PUT base/sku/type {"type_id":2,"type_name":"色彩"})"));
        EXPECT_TRUE(lines[1].startsWith(QStringLiteral("GET sys/module/list"))) << lines[1].toStdString();
        EXPECT_NE(Firm::moduleList.find(105), nullptr);
    }
}
