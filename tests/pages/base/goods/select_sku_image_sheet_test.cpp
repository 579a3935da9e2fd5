/*
 * Drives the picture sheet of a goods through the shop section, from tapping the section's add
 * control to reading what lands in the model. A test prepares model->goodsInfo.id and
 * model->skuImageList first, because open() refreshes the section from the model before it taps.
 * Values are then tapped and a picture added; sheet->cards() shows the working list, whose index 0
 * is the blank card. save() writes that list back to the model without the blank card, while
 * close() leaves the model's list as it was. Two tests go on to save the goods itself and check
 * which stored pictures are sent or deleted.
 */
#include "pages/base/goods/select_sku_image_sheet.h"

#include "pages/base/goods/goods_mall_widget.h"
#include "pages/base/goods/mall_fixture.h"
#include "widgets/button/select_button.h"
#include "widgets/media/select_image.h"

namespace {

// A value without id but with stdId stands for a standard value the firm has not taken over;
// value(nullopt, "蓝", 900) is the case used here.
SkuGroupDataSkuList value(std::optional<qint64> id, const char *name, std::optional<qint64> stdId = std::nullopt)
{
    SkuGroupDataSkuList v;
    v.id = id;
    v.stdId = stdId;
    v.name = QString::fromUtf8(name);
    return v;
}

// The goodsId 31 is the id the tests give model->goodsInfo when the stored cards should appear. No
// size is set, so namesOf() ends in a slash for these cards.
GoodsSkuImageData storedCard(qint64 specId, const char *spec, qint64 colorId, const char *color, const char *image)
{
    GoodsSkuImageData c;
    c.goodsId = 31;
    c.specId = specId;
    c.specName = QString::fromUtf8(spec);
    c.colorId = colorId;
    c.colorName = QString::fromUtf8(color);
    c.image = QString::fromUtf8(image);
    return c;
}

// Missing parts keep their slashes, so a blank card reads "//" and a card with a package but no
// colour reads "箱//".
QString namesOf(const GoodsSkuImageData &c)
{
    return c.specName + "/" + c.colorName + "/" + c.sizeName;
}

} // namespace

// The sheet opened from the shop section, as the user opens it; the goods has the packages
// 100 "个" and 101 "箱" and, unless a test says otherwise, the colours 红 (id 1) and 蓝 (standard
// 900) and no sizes.
class SelectSkuImageSheetTest : public MallFixture
{
protected:
    // Marks both packages as used and gives the goods its two colours. The base SetUp has to run
    // first: it provides the model and the package at specList[0] that is marked here.
    void SetUp() override
    {
        MallFixture::SetUp();
        UnitDataSpecList box;
        box.id = 101;
        box.name = QStringLiteral("箱");
        box.unitRate = 12;
        box.select = true;
        model->selectUnit().specList[0].select = true;
        model->selectUnit().specList << box;
        model->setGoodsSku(2, {value(1, "红"), value(std::nullopt, "蓝", 900)});
    }

    // Returns null, after a recorded failure, when the sheet does not appear in time, so callers
    // check the pointer before using it.
    SelectSkuImageSheet *open()
    {
        // The section is built on the first call and reused, which lets one test open the sheet
        // several times.
        if (!m_section) {
            m_section = new GoodsMallWidget(*model);
            m_section->setFixedWidth(600);
            place(m_section.data());
        }
        // Tests change the model between calls; the refresh brings the section in line before the
        // add control is looked up.
        m_section->refresh();
        settle();
        QWidget *add = nullptr;
        // The section can offer either of two controls for opening the sheet. The first visible
        // one wins, with mallSkuImageAdd looked at before mallSkuImageMore.
        for (const char *name : {"mallSkuImageAdd", "mallSkuImageMore"})
            for (QWidget *w : m_section->findChildren<QWidget *>(name))
                if (w->isVisible() && !add)
                    add = w;
        EXPECT_NE(add, nullptr);
        click(add);
        SelectSkuImageSheet *sheet = nullptr;
        EXPECT_EVENTUALLY((sheet = visible<SelectSkuImageSheet>("selectSkuImageSheet")) != nullptr);
        settle();
        return sheet;
    }
    // The value button of a dimension (0 spec, 1 colour, 2 size) with that text.
    WrapTextButton *valueButton(int dimension, const QString &text)
    {
        settle();
        // Matching the text together with the tag ends around it compares the whole label: looking
        // for "L" searches ">L<", which does not occur in ">XL<".
        for (auto *b : shown<WrapTextButton>(QStringLiteral("skuImageValue%1").arg(dimension)))
            if (b->label()->text().contains(QLatin1Char('>') + text + QLatin1Char('<'))) // the label is marked up
                return b;
        return nullptr;
    }
    void tapValue(int dimension, const QString &text)
    {
        // ASSERT in a helper leaves the helper but not the test, so a missing button is reported
        // here and the test goes on.
        WrapTextButton *b = valueButton(dimension, text);
        ASSERT_NE(b, nullptr) << text.toStdString();
        click(b);
        settle();
    }
    QList<QWidget *> cardWidgets()
    {
        settle();
        return shown<QWidget>(QStringLiteral("skuImageCard"));
    }
    // Taps the add slot of a card; the picker answers with `picture` (none: the picker must not open).
    void addPicture(int card, const QString &picture = QString())
    {
        // Cards are looked up afresh on every call, since adding a picture changes the list. Index
        // 0 is the blank card.
        const QList<QWidget *> cards = cardWidgets();
        ASSERT_LT(card, cards.size());
        auto *slot = cards[card]->findChild<SelectImage *>("skuImageSlot");
        ASSERT_NE(slot, nullptr);
        ASSERT_NE(slot->addButton(), nullptr);
        // Has to be set before the click, as the picker takes its answer from it. Without a
        // picture the list is emptied, so no earlier answer is left over.
        chosen = picture.isEmpty() ? QStringList() : QStringList{picture};
        click(slot->addButton());
        settle();
    }
    void close()
    {
        // Waits until the sheet is gone, so that a following open() cannot find the old one.
        click(visible("skuImageClose"));
        EXPECT_EVENTUALLY(visible<SelectSkuImageSheet>("selectSkuImageSheet") == nullptr);
        settle();
    }
    void save()
    {
        click(visible("skuImageSave"));
        EXPECT_EVENTUALLY(visible<SelectSkuImageSheet>("selectSkuImageSheet") == nullptr);
        settle();
    }

    // Becomes null by itself when the widget is destroyed, which makes the check in open()
    // reliable.
    QPointer<GoodsMallWidget> m_section;
};

// Walks through the selection in the order it is demanded: nothing chosen asks for the package, a
// package alone asks for the colour, and both together open the picker.
TEST_F(SelectSkuImageSheetTest, APictureNeedsASpecAndAColourWhenTheGoodsHasColoursButNoSizes)
{
    SelectSkuImageSheet *sheet = open();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(valueButton(2, "XL"), nullptr);
    const QString file = pictureFile("p.png");
    addPicture(0, file);
    // value() gives an empty string for index -1, so a missing toast fails the comparison instead
    // of reading outside the list, as last() would on an empty one.
    EXPECT_EQ(toastTexts().value(toastTexts().size() - 1), "请在上面先点先选规格,再添加图片");
    tapValue(0, "箱");
    addPicture(0, file);
    EXPECT_EQ(toastTexts().last(), "请在上面先点先选颜色,再添加图片");
    EXPECT_TRUE(dialogs.isEmpty()) << "the picker stays shut until the selection is complete";
    tapValue(1, "蓝");
    addPicture(0, file);
    EXPECT_EQ(dialogs.size(), 1);
    // The picture arrives asynchronously. Its card is put at index 1, behind the blank one.
    EXPECT_EVENTUALLY_EQ(sheet->cards().size(), 2);
    const GoodsSkuImageData made = sheet->cards()[1];
    EXPECT_EQ(made.specId, 101);
    // 蓝 has no id of its own, so the card carries the standard id 900, and stdColor tells which
    // kind of id it is.
    EXPECT_EQ(made.colorId, 900);
    EXPECT_TRUE(made.stdColor) << "蓝 is a standard colour";
    EXPECT_EQ(made.imgData->path, file);
    EXPECT_EQ(sheet->currentIndex(), 0);
    addPicture(0, file);
    EXPECT_EQ(toastTexts().last(), "请在上面先点先选规格,再添加图片") << "the choice is cleared for the next card";
    // Still one dialog, so the second attempt was refused before the picker opened.
    EXPECT_EQ(dialogs.size(), 1);
}

TEST_F(SelectSkuImageSheetTest, AGoodsWithoutColoursOrSizesNeedsOnlyASpec)
{
    // Replaces the two colours from SetUp with none, which removes the colour row and its demand.
    model->setGoodsSku(2, {});
    SelectSkuImageSheet *sheet = open();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(valueButton(1, "红"), nullptr);
    tapValue(0, "个");
    addPicture(0, pictureFile("p.png"));
    EXPECT_EVENTUALLY_EQ(sheet->cards().size(), 2);
}

TEST_F(SelectSkuImageSheetTest, ThreePicturesLeaveTheBlankCardFirstThenTheNewestAndSaveHandsThemBack)
{
    // Without this id the sheet would start with the blank card alone, as in
    // SavingAGoodsWithoutIdHandsBackAnEmptyList.
    model->goodsInfo.id = 31;
    model->skuImageList = {storedCard(100, "个", 1, "红", "goods/42/s1.jpg")};
    SelectSkuImageSheet *sheet = open();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->cards().size(), 2) << "the blank card, then the stored one";
    const struct
    {
        const char *spec;
        const char *color;
    } picks[] = {{"个", "蓝"}, {"箱", "红"}, {"箱", "蓝"}};
    int n = 0;
    for (const auto &p : picks) {
        tapValue(0, QString::fromUtf8(p.spec));
        tapValue(1, QString::fromUtf8(p.color));
        // n is raised within this call, so the check below counts the new card: the first pass
        // uses p0.png, makes n 1 and expects 3 cards; the third expects 5.
        addPicture(0, pictureFile(QStringLiteral("p%1.png").arg(n++)));
        EXPECT_EVENTUALLY_EQ(sheet->cards().size(), 2 + n);
    }
    QStringList order;
    for (const GoodsSkuImageData &c : sheet->cards())
        order << namesOf(c);
    // Each new card goes in directly behind the blank one, so the picks come out in reverse and
    // the stored card ends up last.
    EXPECT_EQ(order, (QStringList{"//", "箱/蓝/", "箱/红/", "个/蓝/", "个/红/"}));
    EXPECT_TRUE(sheet->cards()[0].imgData->isEmpty());
    // Makes a card in the middle current before the screenshot and the save; the saved order does
    // not depend on it.
    click(cardWidgets().value(2));
    grabTo(sheet, "sku_image_sheet");
    save();
    QStringList saved;
    for (const GoodsSkuImageData &c : model->skuImageList)
        saved << namesOf(c);
    // mid(1) drops the blank card, which leaves the three new cards and the stored one.
    EXPECT_EQ(saved, order.mid(1));
    EXPECT_EQ(model->skuImageList.last().image, "goods/42/s1.jpg");
    EXPECT_EQ(shown<QWidget>("mallSkuImage").size(), 4) << "the section shows the new list";
}

// Without a goods id the stored card is not taken into the sheet, so saving replaces the model's
// list with an empty one.
TEST_F(SelectSkuImageSheetTest, SavingAGoodsWithoutIdHandsBackAnEmptyList)
{
    model->skuImageList = {storedCard(100, "个", 1, "红", "goods/42/s1.jpg")};
    SelectSkuImageSheet *sheet = open();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->cards().size(), 1) << "only the blank card";
    save();
    EXPECT_TRUE(model->skuImageList.isEmpty());
}

// Each case starts from the same two stored cards: index 1 is 个/红 and index 2 is 箱 without a
// colour. The tips name the card that already holds the combination, not the one being edited.
TEST_F(SelectSkuImageSheetTest, ASkuThatHasAPictureIsRefusedWithTheTips)
{
    struct Case
    {
        const char *name;
        std::function<void()> steps;
        QString tips;
    };
    const QList<Case> cases{
        {"a stored card without colour blocks every colour of its spec",
         [this] {
             // The blank card is current here. 蓝 alone is accepted; adding 箱 completes a choice
             // that the colourless 箱 card already covers.
             tapValue(1, "蓝");
             tapValue(0, "箱");
         },
         "箱//已经设置了图片！"},
        {"with that card current any colour is blocked",
         [this] {
             // 箱/蓝 exists nowhere else, yet the card's own colourless entry counts as covering it.
             click(cardWidgets().value(2));
             tapValue(1, "蓝");
         },
         "箱//已经设置了图片！"},
        {"a current stored card finds itself",
         [this] {
             // Tapping the colour the card already has is refused too, as the search does not
             // leave out the current card.
             click(cardWidgets().value(1));
             tapValue(1, "红");
         },
         "个/红/已经设置了图片！"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The model is set again for every case, so no case depends on the one before.
        model->goodsInfo.id = 31;
        model->skuImageList = {storedCard(100, "个", 1, "红", "goods/42/s1.jpg"),
                               storedCard(101, "箱", 0, "", "goods/42/s2.jpg")};
        SelectSkuImageSheet *sheet = open();
        ASSERT_NE(sheet, nullptr);
        const QList<GoodsSkuImageData> before = sheet->cards();
        c.steps();
        EXPECT_EQ(takeTips(), c.tips);
        const QList<GoodsSkuImageData> after = sheet->cards();
        ASSERT_EQ(after.size(), before.size());
        // Starts at 1 because the blank card may keep a value tapped before the refusal, such as 蓝
        // in the first case.
        for (qsizetype i = 1; i < after.size(); ++i)
            EXPECT_EQ(namesOf(after[i]), namesOf(before[i])) << "no card changed";
        close();
    }
}

// Deleting in the sheet empties the card's picture but keeps its fileKey. savedCards() leaves such
// a card out, but closing discards that, so the goods is still saved with the stored picture.
TEST_F(SelectSkuImageSheetTest, DeletingAStoredPictureAndClosingLeavesTheGoodsAsItWas)
{
    model->goodsInfo.id = 31;
    model->skuImageList = {storedCard(100, "个", 1, "红", "goods/42/s1.jpg")};
    const QList<GoodsSkuImageData> before = model->skuImageList;
    SelectSkuImageSheet *sheet = open();
    ASSERT_NE(sheet, nullptr);
    click(cardWidgets().value(1));
    settle();
    QWidget *remove = visible("skuImageDelete");
    ASSERT_NE(remove, nullptr);
    click(remove);
    answerConfirm("确认删除图片吗？", true);
    ASSERT_EQ(sheet->cards().size(), 2) << "the card stays, without picture";
    EXPECT_TRUE(sheet->cards()[1].imgData->isEmpty());
    EXPECT_EQ(sheet->cards()[1].imgData->fileKey, "goods/42/s1.jpg");
    EXPECT_TRUE(sheet->savedCards().isEmpty());
    close();
    EXPECT_EQ(model->skuImageList, before);

    ASSERT_TRUE(saveGoods(31).has_value());
    const Json sent = savedBody()["sku_image_list"];
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["image"], "goods/42/s1.jpg");
    // Gives a deletion time to start, so that the negative check below means something.
    settle();
    EXPECT_FALSE(deletedNames().contains("goods/42/s1.jpg"));
}

// The stored file may go only after the goods was saved without it; until then the server's goods
// still refers to it.
TEST_F(SelectSkuImageSheetTest, ASavedSheetWithoutAStoredPictureDeletesItOnceTheGoodsIsSaved)
{
    model->goodsInfo.id = 31;
    model->skuImageList = {storedCard(100, "个", 1, "红", "goods/42/s1.jpg"),
                           storedCard(101, "箱", 1, "红", "goods/42/s2.jpg")};
    // As the loader records them.
    server.onJson("GET", "base/goods/sku/image",
                  Json{{"retCode", 0},
                       {"msg", "ok"},
                       {"data", {model->skuImageList[0].toJson(), model->skuImageList[1].toJson()}}});
    server.onJson("GET", "base/unit/spec_list", Json{{"retCode", 0}, {"msg", "ok"}, {"data", Json::array()}});
    QCoro::waitFor(model->loadGoodsOtherInfo());
    // Set after the load, for which the server answers an empty package list; the sheet needs a
    // package marked as used.
    model->selectUnit().specList = Firm::defaultUnit->specList;
    model->selectUnit().specList[0].select = true;
    ASSERT_EQ(model->skuImageList.size(), 2);
    SelectSkuImageSheet *sheet = open();
    ASSERT_NE(sheet, nullptr);
    // Card 2 is 箱/红 with s2.jpg, as the blank card takes index 0.
    click(cardWidgets().value(2));
    settle();
    click(visible("skuImageDelete"));
    answerConfirm("确认删除图片吗？", true);
    save();
    ASSERT_EQ(model->skuImageList.size(), 1);
    // Saving the sheet changes the model alone; no deletion is requested before saveGoods().
    EXPECT_EQ(startedTo("other/cos/delete"), 0);
    ASSERT_TRUE(saveGoods(31).has_value());
    EXPECT_EVENTUALLY(!server.requestsTo("other/cos/delete").isEmpty());
    EXPECT_EQ(deletedNames(), QStringList{"goods/42/s2.jpg"});
}
