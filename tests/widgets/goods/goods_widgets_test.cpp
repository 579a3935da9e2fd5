/*
 * Feeds the goods widgets small fixed records and checks the resulting texts, fonts, colours,
 * positions, picture addresses and painted pixels. The GoodsWidgets fixture pins everything the
 * output depends on outside the record: served pictures, number format, default price level and
 * warehouse, and the clock. A typical test loops over a table of cases, builds a widget, shows it
 * so that its layout is applied, and reads the parts through accessors, where a null part means it
 * was left out. Pictures load asynchronously, so pixel checks on them come after waitLoaded.
 */
#include "model/base_field.h"
#include "model/firm.h"
#include "network/http_fixture.h"
#include "util/env.h"
#include "util/firm_config_scope.h"
#include "util/qstring_print.h"
#include "util/time_utils.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/ex_icon.h"
#include "widgets/card/label_card.h"
#include "widgets/goods/class_line_node.h"
#include "widgets/goods/code_name_widget.h"
#include "widgets/goods/goods_caption_widget.h"
#include "widgets/goods/goods_column_widget.h"
#include "widgets/goods/goods_image_widget.h"
#include "widgets/goods/goods_price_widget.h"
#include "widgets/goods/goods_type_label.h"
#include "widgets/media/load_image.h"
#include "widgets/picture_test_support.h"
#include "widgets/text/super_rich_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {

// The signal is awaited only while the load is still open: after a finished or failed load it
// would not come again, and the wait would run its 5 seconds and fail. The ASSERT leaves just this
// helper, so the calling test carries on after a timeout.
void waitLoaded(LoadImage &img)
{
    if (img.image().isNull() && !img.netFailed()) {
        QSignalSpy spy(&img, &LoadImage::netLoadFinished);
        ASSERT_TRUE(spy.wait(5000));
    }
}

// The base record has no photo, remark or description, and leaves the type and shelf state at
// their defaults. Tests change single fields on their own copy.
GoodsListData goods()
{
    GoodsListData g;
    g.id = 7;
    g.code = QStringLiteral("A01");
    g.name = QStringLiteral("苹果");
    g.status = 1;
    g.createTime = QStringLiteral("2026-12-13 08:00:00");
    g.defPrice = 12.5;
    g.stockQty = 3;
    g.unitName = QStringLiteral("个");
    return g;
}

// The stand-in serves the pictures; the firm writes two decimals with "¥" before the amount.
class GoodsWidgets : public HttpFixture
{
protected:
    // The base SetUp runs first because the routes below are registered on its server.
    void SetUp() override
    {
        HttpFixture::SetUp();
        server.setGate({});
        servePicturesFromStandin();
        // A plain red picture makes pixel checks simple: red means picture, anything else means a
        // rounded corner or the surroundings.
        server.on("GET", "goods/red.png", [](const auto &) {
            return StandinServer::Reply::raw(solidPng(400, 400, Qt::red), 200, "image/png");
        });
        FirmConfigValues c = numberConfig(0, true);
        c.currency = QStringLiteral("¥");
        c.currencyPosition = 0;
        m_firm.emplace(c);
        PriceLevelData level;
        level.name = QStringLiteral("零售价");
        Firm::defaultPriceLevel = level;
        WhseData whse;
        whse.name = QStringLiteral("总仓");
        Firm::defaultWarehouse = whse;
        // Fixed at three days to the minute after the creation time in goods(), which makes the
        // age text predictable.
        TimeUtils::setClock([] { return QDateTime(QDate(2026, 12, 16), QTime(8, 0)); });
        ENV::darkMode = false;
    }

    // The clock, the Firm defaults and the BaseField order are static and outlive the fixture
    // object, so they are put back here. Otherwise the next test in the process would start with
    // them.
    void TearDown() override
    {
        TimeUtils::setClock({});
        Firm::defaultPriceLevel.reset();
        Firm::defaultWarehouse.reset();
        BaseField::resetForTest();
        m_firm.reset();
        HttpFixture::TearDown();
    }

    // Positions and sizes are dependable only once the window is exposed and its layout has run,
    // so tests call this before reading geometry.
    static void show(QWidget &w, QSize size)
    {
        w.resize(size);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    }

    // Optional, so that the scope can start in SetUp once its values are assembled and end in
    // TearDown before the base fixture goes.
    std::optional<FirmConfigScope> m_firm;
};

TEST_F(GoodsWidgets, TypeLabelTagsOnlyTheTaggedTypes)
{
    struct Case
    {
        qint64 type;
        QString text; // empty: no tag, no room
        QRgb color;
    };
    // Types 1 to 3 have a tag. 0, 4 and -1 stand for the values just outside that range and a
    // negative one.
    for (const Case &c : {Case{0, {}, 0}, Case{1, "服务", 0xFF2C9CFE}, Case{2, "套件", 0xFFEEA300},
                          Case{3, "订单", 0xFFF13D92}, Case{4, {}, 0}, Case{-1, {}, 0}}) {
        SCOPED_TRACE(c.type);
        QWidget row;
        auto *l = new QHBoxLayout(&row);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        // Created without a parent; addWidget hands both widgets to the row, which deletes them at
        // the end of each pass.
        auto *tag = new GoodsTypeLabel({.type = c.type});
        auto *after = new QLabel(QStringLiteral("名称"));
        l->addWidget(tag);
        l->addWidget(after);
        l->addStretch();
        show(row, QSize(200, 30));
        if (c.text.isEmpty()) {
            EXPECT_EQ(tag->card(), nullptr);
            // An untagged label must take no width at all, free room included, so the name behind
            // it starts at 0.
            EXPECT_EQ(tag->size(), QSize(0, 0));
            EXPECT_EQ(after->x(), 0);
            continue;
        }
        ASSERT_NE(tag->card(), nullptr);
        EXPECT_EQ(tag->card()->label()->text(), c.text);
        EXPECT_TRUE(tag->card()->hasOutline());
        EXPECT_EQ(tag->card()->label()->palette().color(QPalette::WindowText), QColor::fromRgba(c.color));
        // The outline is in the type's colour and the tag keeps 10 free on its right.
        const QImage img = tag->grab().toImage();
        // Sampled at half the height on the left edge, away from the corners.
        EXPECT_EQ(img.pixelColor(0, img.height() / 2), QColor::fromRgba(c.color));
        // QRect::right() is x + width - 1, so the first + 1 turns it into the true right edge. The
        // last 10 is the free room.
        EXPECT_EQ(after->x(), tag->card()->label()->geometry().right() + 1 + 3 + 1 + 10);
        keepGrab(row, QStringLiteral("type_label_%1").arg(c.type));
    }
}

TEST_F(GoodsWidgets, PriceLineStrikesTheListPriceOnlyBeforeALowerPrice)
{
    struct Case
    {
        const char *name;
        std::optional<double> origin;
        std::optional<double> price;
        std::optional<QString> originText; // none: no first text
        bool struck;
        QString priceText;
    };
    // The first label is dropped only when there is a price and the list price is missing or zero.
    // Without a price it stays, unstruck, even if it has no amount to show and is reduced to "¥".
    // The literals are decoded as UTF-8 by QString.
    for (const Case &c : {Case{"both", 12.0, 9.9, "¥12.00", true, "¥9.90"},
                          Case{"no list price", std::nullopt, 9.9, std::nullopt, false, "¥9.90"},
                          Case{"zero list price", 0.0, 9.9, std::nullopt, false, "¥9.90"},
                          Case{"no price", 12.0, std::nullopt, "¥12.00", false, "未定价"},
                          Case{"neither", std::nullopt, std::nullopt, "¥", false, "未定价"}}) {
        SCOPED_TRACE(c.name);
        GoodsPriceWidget w({.originPrice = c.origin, .price = c.price});
        show(w, w.sizeHint());
        EXPECT_EQ(w.priceLabel()->text(), c.priceText);
        EXPECT_EQ(w.priceLabel()->font(), TST::miniPrimary().font());
        EXPECT_EQ(w.priceLabel()->palette().color(QPalette::WindowText), TST::miniPrimary().color);
        if (!c.originText) {
            EXPECT_EQ(w.originLabel(), nullptr);
            continue;
        }
        ASSERT_NE(w.originLabel(), nullptr);
        QLabel *origin = w.originLabel();
        EXPECT_EQ(origin->text(), *c.originText);
        EXPECT_EQ(origin->font().strikeOut(), c.struck);
        const QColor originColor = origin->palette().color(QPalette::WindowText);
        // A struck list price is grey in size 11. An unstruck one stands in for the price and
        // takes its colour.
        if (c.struck) {
            EXPECT_EQ(originColor, QColor::fromRgba(0xFFA5A5A5));
            EXPECT_EQ(origin->font(), [] {
                QFont f = TextStyle{11}.font();
                f.setStrikeOut(true);
                return f;
            }());
        } else {
            EXPECT_EQ(originColor, TST::miniPrimary().color);
        }
        // First the list price, 5 before the price.
        EXPECT_EQ(origin->x(), 0);
        // The gap of 5 is the label's own right margin, so the price starts directly at the
        // label's edge, with no layout spacing between them.
        EXPECT_EQ(origin->contentsMargins().right(), 5);
        EXPECT_EQ(w.priceLabel()->x(), origin->geometry().right() + 1);
    }
    // A style passed in reaches the "未定价" text and, as there is no price, the list price as well.
    const TextStyle own{15.6, QFont::Bold, QColor::fromRgba(0xFFFF719F)};
    GoodsPriceWidget styled({.originPrice = 3.0, .price = std::nullopt, .style = own});
    EXPECT_EQ(styled.priceLabel()->font(), own.font());
    EXPECT_EQ(styled.originLabel()->font(), own.font()) << "without a price the list price takes the style";
    GoodsPriceWidget both({.originPrice = 12.0, .price = 9.9});
    keepGrab(both, QStringLiteral("price_both"));
}

TEST_F(GoodsWidgets, CodeNameJoinsCodeAndNameAndShowsTheUnitBelow)
{
    struct Case
    {
        const char *name;
        std::optional<QString> goodsName;
        std::optional<QString> unit;
        QString shown;
        QString unitLine; // empty: none
    };
    // An empty unit and a missing unit are treated alike: neither leaves an empty line below the
    // name. A missing name leaves the code alone.
    for (const Case &c :
         {Case{"all", "苹果", "个", "A01苹果", "单位：个"}, Case{"no name", std::nullopt, "箱", "A01", "单位：箱"},
          Case{"empty unit", "苹果", "", "A01苹果", {}}, Case{"no unit", "苹果", std::nullopt, "A01苹果", {}}}) {
        SCOPED_TRACE(c.name);
        CodeNameWidget w({.code = QStringLiteral("A01"), .name = c.goodsName, .unit = c.unit});
        show(w, QSize(200, 60));
        EXPECT_EQ(w.codeName()->plainText(), c.shown);
        // The first format run covers the code. value(0) returns a default format if the list is
        // empty, so the check then fails instead of reading out of range.
        EXPECT_EQ(w.codeName()->formats().value(0).format.fontWeight(), QFont::Bold);
        if (c.unitLine.isEmpty()) {
            EXPECT_EQ(w.unitLine(), nullptr);
            continue;
        }
        ASSERT_NE(w.unitLine(), nullptr);
        EXPECT_EQ(w.unitLine()->plainText(), c.unitLine);
        EXPECT_GT(w.unitLine()->y(), w.codeName()->y());
    }
    // A long name stops at two lines.
    CodeNameWidget longName(
        {.code = QStringLiteral("A01"), .name = QString(80, QChar(u'长')), .unit = QStringLiteral("个")});
    show(longName, QSize(120, 200));
    const int line = QFontMetrics(TextStyle{13, QFont::Bold}.font()).lineSpacing();
    // The two bounds together pin the height to two lines, give or take 2 pixels. One line would
    // miss the lower bound and three would break the upper one.
    EXPECT_LE(longName.codeName()->heightForWidth(120), 2 * line + 2);
    EXPECT_GE(longName.codeName()->heightForWidth(120), 2 * line - 2);
    keepGrab(longName, QStringLiteral("code_name_long"));
}

TEST_F(GoodsWidgets, ImageWidgetShowsThePlaceholderOrTheCroppedPictureAndOpensTheViewerWithACaption)
{
    GoodsImageWidget empty({.url = QString(), .size = 60});
    EXPECT_EQ(empty.size(), QSize(60, 60));
    EXPECT_EQ(empty.picture()->kind(), LoadImage::Kind::Asset);
    EXPECT_EQ(empty.picture()->assetName(), "none_goods");
    EXPECT_EQ(empty.picture()->args().borderRadius, CornerRadii::all(5));
    // The placeholder is an asset, so an empty address must not cause a request.
    EXPECT_TRUE(server.requests().isEmpty());

    for (const bool captioned : {false, true}) {
        SCOPED_TRACE(captioned ? "with caption" : "without caption");
        QWidget window;
        window.resize(400, 400);
        GoodsImageWidget::Params p{.url = QStringLiteral("goods/red.png"), .size = 80};
        if (captioned)
            p.caption = QStringLiteral("A01苹果");
        auto *w = new GoodsImageWidget(p, &window);
        w->move(10, 10);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Until the load ends the widget has no red pixels to compare.
        waitLoaded(*w->picture());
        // At size 80 the widget asks the server for a 200x200 crop, not for the full picture.
        EXPECT_TRUE(w->picture()->netUrl().endsWith("goods/red.png?imageMogr2/crop/200x200/gravity/center"));
        const QImage img = w->grab().toImage();
        EXPECT_EQ(img.pixelColor(40, 40), QColor(Qt::red));
        EXPECT_NE(img.pixelColor(0, 0), QColor(Qt::red)) << "rounded corner";
        QTest::mouseClick(w->picture(), Qt::LeftButton, {}, QPoint(40, 40));
        // Without a caption the click opens nothing. With one, the viewer appears in the window's
        // object tree, which is why it is searched for there.
        EXPECT_EQ(window.findChildren<FullImageView *>().size(), captioned ? 1 : 0);
    }
}

TEST_F(GoodsWidgets, CaptionShowsShelfStateStockAndDisabledMark)
{
    struct Case
    {
        const char *name;
        bool onShelves;
        qint64 status;
        bool codeFirst;
    };
    for (const Case &c : {Case{"listed", true, 1, true}, Case{"not listed, disabled", false, 0, true},
                          Case{"name first", true, 1, false}}) {
        SCOPED_TRACE(c.name);
        // The field order is shared static state and the last case swaps it, so each pass starts
        // again from the defaults.
        BaseField::resetForTest();
        if (!c.codeFirst) {
            auto &fields = BaseField::goodsFieldList();
            // Gives the index of a key, or -1 if it is absent. swapItemsAt needs valid indexes, so
            // both keys must be in the default list.
            const auto at = [&](const char *key) {
                for (qsizetype i = 0; i < fields.size(); ++i)
                    if (fields[i].fieldKey == QString::fromUtf8(key))
                        return i;
                return qsizetype(-1);
            };
            fields.swapItemsAt(at("货号"), at("品名"));
            // codeBeforeName() follows the swapped list only after this update; the assertion
            // below confirms that the case is really set up.
            BaseField::updateState();
            ASSERT_FALSE(BaseField::codeBeforeName());
        }
        GoodsListData g = goods();
        g.onShelves = c.onShelves;
        g.status = c.status;
        g.type = 2;
        // The box has no parent here. The mapTo calls below need the caption to be its ancestor,
        // so the caption has to adopt it, and then deletes it too.
        auto *box = new QWidget;
        GoodsCaptionWidget w({.goods = g, .checkBox = box});
        show(w, QSize(360, 140));
        EXPECT_EQ(w.title()->plainText(), c.codeFirst ? "A01苹果" : "苹果A01");
        EXPECT_EQ(w.shelfTag()->text(), c.onShelves ? "已上架" : "未上架");
        const QColor titleColor = w.title()->formats().value(0).format.foreground().color();
        // The shelf state alone decides this colour, shared by the title and the shelf tag. The
        // disabled status shows up only in the info lines.
        EXPECT_EQ(titleColor, QColor::fromRgba(c.onShelves ? 0xFFEEA300 : 0xFFA5A5A5));
        EXPECT_EQ(w.shelfTag()->palette().color(QPalette::WindowText), titleColor);
        EXPECT_EQ(w.shelfTag()->font().bold(), c.onShelves);
        ASSERT_NE(w.typeLabel()->card(), nullptr);
        EXPECT_EQ(w.typeLabel()->card()->label()->text(), "套件");
        EXPECT_EQ(w.picture(), nullptr) << "no photo, no picture";
        QStringList lines;
        for (SuperRichText *line : w.infoLines())
            lines << line->plainText();
        // Price and stock form one entry with a line break inside, labelled with the default price
        // level and warehouse from SetUp. 12.5 becomes 12.50 and 3 becomes 3.00, without the
        // currency sign.
        QStringList want{"零售价：12.50\n总仓：3.00个"};
        if (c.status != 1)
            want << "已停用";
        EXPECT_EQ(lines, want);
        ASSERT_NE(w.ageButton(), nullptr);
        // From 13 December 08:00 to the fixed clock at 16 December 08:00 is 3 days.
        EXPECT_EQ(qobject_cast<QLabel *>(w.ageButton()->textWidget())->text(), "3天前");
        // Type tag, title and shelf tag in one row; the check box at the right end of the next.
        EXPECT_LT(w.typeLabel()->mapTo(&w, QPoint()).x(), w.title()->mapTo(&w, QPoint()).x());
        EXPECT_LT(w.title()->mapTo(&w, QPoint()).x(), w.shelfTag()->mapTo(&w, QPoint()).x());
        EXPECT_GT(box->mapTo(&w, QPoint()).x(), w.infoLines()[0]->mapTo(&w, QPoint()).x());
        EXPECT_GT(box->mapTo(&w, QPoint()).y(), w.title()->mapTo(&w, QPoint()).y());
        keepGrab(w, QStringLiteral("caption_%1").arg(c.name));
    }
}

TEST_F(GoodsWidgets, CaptionAddsPictureRemarkAndDescriptionOnlyWhenGiven)
{
    GoodsListData g = goods();
    g.photo = QStringLiteral("goods/red.png");
    g.comment = QStringLiteral("易碎");
    g.description = QStringLiteral("进口");
    // A missing stock is shown as a bare 0 with the unit, not as 0.00.
    g.stockQty.reset();
    g.createTime = QStringLiteral("不是时间");
    GoodsCaptionWidget w({.goods = g, .checkBox = nullptr});
    show(w, QSize(360, 160));
    ASSERT_NE(w.picture(), nullptr);
    EXPECT_EQ(w.picture()->size(), QSize(70, 70));
    // The suggested file name is the code followed by the name, the same text as the title.
    EXPECT_EQ(w.picture()->picture()->args().saveFileName, "A01苹果");
    waitLoaded(*w.picture()->picture());
    QStringList lines;
    for (SuperRichText *line : w.infoLines())
        lines << line->plainText();
    // Remark and description each add an entry of their own, in this order, after the price and
    // stock entry.
    EXPECT_EQ(lines, QStringList({"零售价：12.50\n总仓：0个", "备注：易碎", "说明：进口"}));
    EXPECT_EQ(w.ageButton(), nullptr) << "an unreadable creation time shows no age";
    // The grey lines start 5 after the picture.
    EXPECT_EQ(w.infoLines()[0]->mapTo(&w, QPoint()).x(), w.picture()->mapTo(&w, QPoint()).x() + 70 + 5);
    keepGrab(w, QStringLiteral("caption_photo"));
}

TEST_F(GoodsWidgets, ColumnCardPicksTheCropBySizeAndRoundsOnlyThePictureTop)
{
    struct Case
    {
        double size;
        const char *suffix;
    };
    // 200 is the last size served by the small crop. Anything above it, here 201, asks for the
    // 1000x1000 crop in webp.
    for (const Case &c : {Case{200, "?imageMogr2/crop/200x200/gravity/center"},
                          Case{201, "?imageMogr2/crop/1000x1000/gravity/center/format/webp"}}) {
        SCOPED_TRACE(c.size);
        GoodsColumnWidget w({.photo = QStringLiteral("goods/red.png"),
                             .name = QStringLiteral("苹果"),
                             .imageSize = c.size,
                             .radius = 8});
        EXPECT_TRUE(w.picture()->picture()->netUrl().endsWith(QString::fromUtf8(c.suffix)));
        EXPECT_EQ(w.picture()->picture()->args().borderRadius, CornerRadii::top(8));
        // No defPrice was given, so the price part is left out entirely.
        EXPECT_EQ(w.price(), nullptr);
    }
    const TextStyle nameStyle{12};
    GoodsColumnWidget w({.photo = QStringLiteral("goods/red.png"),
                         .name = QString(40, QChar(u'梨')),
                         .defPrice = 9.9,
                         .imageSize = 120,
                         .nameStyle = nameStyle,
                         .margin = QMargins(4, 4, 4, 4),
                         .radius = 6});
    show(w, w.sizeHint());
    waitLoaded(*w.picture()->picture());
    // The margins of 4 on both sides add to the picture's 120, giving 128.
    EXPECT_EQ(w.width(), 120 + 8);
    // Forty characters do not fit on one line at this width, yet the box keeps its height of 54.
    EXPECT_EQ(w.nameBox()->height(), 54);
    EXPECT_EQ(w.nameBox()->width(), 120);
    ASSERT_NE(w.price(), nullptr);
    EXPECT_EQ(w.price()->priceLabel()->text(), "¥9.90");
    EXPECT_EQ(w.price()->priceLabel()->font(), (TextStyle{15.6, QFont::Bold}.font()));
    EXPECT_EQ(w.price()->priceLabel()->palette().color(QPalette::WindowText), QColor::fromRgba(0xFFFF719F));
    EXPECT_EQ(w.price()->mapTo(&w, QPoint()).x(), 4 + 5);
    // From top to bottom: margin 4, picture 120, name 54, the price, 10 below it and margin 4, so
    // 192 plus the height of the price.
    EXPECT_EQ(w.height(), 4 + 120 + 54 + w.price()->height() + 10 + 4);
    QPalette pal = w.palette();
    // Blue behind the card differs from the red picture, so the cut-off corner cannot pass for a
    // part of it.
    pal.setColor(QPalette::Window, Qt::blue);
    w.setPalette(pal);
    w.setAutoFillBackground(true);
    const QImage img = w.grab().toImage();
    EXPECT_NE(img.pixelColor(4, 4), QColor(Qt::red)) << "rounded top corner";
    // The picture starts at y = 4 and is 120 high, so 4 + 119 is its last row.
    EXPECT_EQ(img.pixelColor(4, 4 + 119), QColor(Qt::red)) << "square bottom corner of the picture";
    // The name box ends at 4 + 120 + 54 = 178, so this point at y = 184 lies 6 below it and must
    // show the card colour, not the blue.
    EXPECT_EQ(img.pixelColor(4 + 60, 4 + 124 + 54 + 2), currentTheme().general.card);
    keepGrab(w, QStringLiteral("column_card"));
}

TEST_F(GoodsWidgets, ClassNodeIndentsAndShrinksByDepth)
{
    struct Case
    {
        const char *name;
        QString space;
        bool selected;
        qint64 sons;
        int padding;
        double size;
    };
    const QColor chosen = QColor::fromRgba(0xFF00AA00);
    // The depth is the number of spaces in the class's space string. The padding is 4 + 4 per
    // level, so depth 3 gives 16. The size is 13 less a third per level, so depth 3 gives 12.
    // Dividing by 3.0 matters, as 1 / 3 would be 0.
    for (const Case &c : {Case{"top, selected", "", true, 2, 4, 13}, Case{"depth 3", "   ", false, 0, 16, 12},
                          Case{"depth 1 with children", " ", false, 1, 8, 13 - 1 / 3.0}}) {
        SCOPED_TRACE(c.name);
        GoodsClassData cls;
        cls.id = 1;
        cls.name = QStringLiteral("水果");
        cls.space = c.space;
        cls.sonCount = c.sons;
        ClassLineNode node({.goodsClass = cls, .selected = c.selected, .selectedColor = chosen});
        show(node, QSize(ClassLineNode::kWidth, node.sizeHint().height()));
        EXPECT_EQ(node.width(), 90);
        EXPECT_EQ(node.nameText()->x(), c.padding);
        EXPECT_EQ(node.nameText()->y(), 12);
        const QTextCharFormat f = node.nameText()->formats().value(0).format;
        EXPECT_DOUBLE_EQ(f.font().pointSizeF(), sysFont(c.size).pointSizeF());
        EXPECT_EQ(f.fontWeight(), c.selected ? 700 : 400);
        if (c.selected)
            EXPECT_EQ(f.foreground().color(), chosen);
        // The mark at the right appears only for a class that has children.
        if (c.sons == 0) {
            EXPECT_EQ(node.childMark(), nullptr);
            continue;
        }
        keepGrab(node, QStringLiteral("class_node_%1").arg(c.sons));
        ASSERT_NE(node.childMark(), nullptr);
        EXPECT_EQ(node.childMark()->codePoint(), 58951);
        EXPECT_EQ(node.childMark()->shownColor(), c.selected ? chosen : QColor::fromRgba(0xFFA5A5A5));
        // right() is the last pixel inside the rectangle, so 85 means that the mark stops 4 before
        // the edge of the 90 wide node.
        EXPECT_EQ(node.childMark()->geometry().right(), 90 - 4 - 1);
    }
    // Without a colour of its own a selected name takes the primary colour.
    GoodsClassData cls;
    cls.id = 1;
    cls.name = QStringLiteral("水果");
    ClassLineNode plain({.goodsClass = cls, .selected = true});
    EXPECT_EQ(plain.nameText()->formats().value(0).format.foreground().color(), currentTheme().primary);
}

TEST_F(GoodsWidgets, ClassLinesFollowParentSiblingsAndOpening)
{
    const double h = 40;
    // Each space of indentation moves the line by 3.6, so two spaces put it at 7.2.
    const double x = 2 * 3.6;
    struct Case
    {
        const char *name;
        bool hasParent, expanded, notLast, parentLink;
        QList<QLineF> lines;
    };
    // With h = 40 and x = 7.2, down runs from 0 to 20, stub goes right to 10.8 at mid-height, and
    // on continues from 20 to 40. The parent's line is at 3.6 over the full height, and the branch
    // towards the children is at 18, from 27.04 to the bottom.
    const QLineF down(x, 0, x, h / 2), stub(x, h / 2, x + 3.6, h / 2), on(x, h / 2, x, h), parent(x / 2, 0, x / 2, h),
        branch(x + 10.8, h - 12.96, x + 10.8, h);
    // Without a parent the notLast and parentLink flags have no effect, as the first case shows.
    // With one, down and stub are always there, notLast adds on, parentLink adds the parent's line
    // and an opened class adds the branch. The order in the list counts for the comparison.
    for (const Case &c :
         {Case{"top level, closed", false, false, true, true, {}},
          Case{"top level, opened", false, true, false, false, {branch}},
          Case{"last child", true, false, false, false, {down, stub}},
          Case{"middle child", true, false, true, false, {down, stub, on}},
          Case{"under a continuing parent, opened", true, true, true, true, {down, stub, on, parent, branch}}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            ClassLine(QStringLiteral("  "), c.hasParent, c.expanded, c.notLast, c.parentLink).lines(QSizeF(90, h)),
            c.lines);
    }

    // The node reads its flags from the class, a missing parent counting as none, and paints them.
    GoodsClassData cls;
    cls.id = 5;
    cls.name = QStringLiteral("苹果");
    // Five spaces put the line at 5 * 3.6 = 18, a whole number, so it falls exactly between pixel
    // columns 17 and 18.
    cls.space = QStringLiteral("     ");
    cls.parId = 2;
    cls.lastChild = false;
    ClassLineNode node({.goodsClass = cls});
    // A parent and lastChild = false give down, stub and on; the class is not opened, so there is
    // no branch.
    EXPECT_EQ(node.classLine().lines(QSizeF(90, h)).size(), 3);
    show(node, QSize(90, 44));
    const QImage img = node.grab().toImage();
    // The line at x = 18 covers the pixels on both sides of it; the background stays beside it.
    const QRgb background = img.pixel(30, 40);
    // Row 40 is below the middle of the 44 high node, so only the continuing line can be seen
    // there. Each column may be a blend of line and background: darker than the background, but no
    // darker than the line's full colour.
    for (const int x : {17, 18}) {
        SCOPED_TRACE(x);
        const QRgb shown = img.pixel(x, 40);
        EXPECT_LT(qGray(shown), qGray(background));
        EXPECT_GE(qGray(shown), qGray(ClassLine::color().rgb()));
    }
    EXPECT_EQ(img.pixel(16, 40), background);
    // lastChild is still false, so the empty result comes from the missing parent alone.
    cls.parId.reset();
    ClassLineNode orphan({.goodsClass = cls});
    EXPECT_TRUE(orphan.classLine().lines(QSizeF(90, h)).isEmpty());
    keepGrab(node, QStringLiteral("class_node"));
}

} // namespace
