#include "forms/bill/goods_bill_form.h"

#include "forms/bill/bill_form_fixture.h"
#include "forms/bill/goods/bill_select_color_size_form.h"
#include "forms/bill/goods/goods_picker_head.h"
#include "model/bill/goods_batch.h"
#include "model/bill/goods_sku.h"
#include "platform/sound_player.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/data_grid/ui/data_base_cell.h"
#include "widgets/grid/data_grid/ui/data_base_row.h"
#include "widgets/grid/data_grid/ui/data_body_rows.h"
#include "widgets/grid/data_grid/ui/data_grid.h"
#include "widgets/grid/form_grid.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <map>

namespace {

class RecordingPlayer : public SoundPlayer
{
public:
    bool play(const QString &filePath) override
    {
        played << QFileInfo(filePath).fileName();
        return true;
    }
    QStringList played;
};

// Goods `id` with 5 of its one package "盒" (id 10) at 60 in the warehouse.
Json goodsInfo(qint64 id)
{
    return boxGoodsInfo(id, 5);
}

// The goods a scanned code found, as "bill/goods/list" answers it: how the code matched (ft 1 a
// serial number, 2 a batch code, else the barcode) and the whole code matched.
Json scanned(Json info, qint64 ft = 0, const char *wholeCode = nullptr)
{
    info["ft"] = ft;
    if (wholeCode)
        info["whole_code"] = wholeCode;
    return info;
}

double cellNumber(const DataRowPtr &row, const char *field)
{
    const DataCell *cell = row ? row->cell(QString::fromLatin1(field)) : nullptr;
    return cell ? cell->value().toDouble() : -999;
}

QString cellText(const DataRowPtr &row, const char *field)
{
    const DataCell *cell = row ? row->cell(QString::fromLatin1(field)) : nullptr;
    return cell ? cell->value().toString() : QStringLiteral("<none>");
}

QStringList toastMessages()
{
    QStringList out;
    for (const QWidget *toast : ToastHost::toasts())
        out << ToastHost::messageOf(toast);
    return out;
}

} // namespace

class GoodsBillFormBarcodeTest : public BillFormFixture
{
protected:
    void SetUp() override
    {
        BillFormFixture::SetUp();
        SoundPlayer::setForTest(&sounds);
        for (const qint64 type : {1, 11}) {
            addBillConfig(type);
            addModule(400 + type, QStringLiteral("GoodsBillForm"), Json{{"typeId", type}});
        }
        server.on("GET", "bill/goods/list", [this](const StandinServer::Request &r) {
            const QString code = r.query.queryItemValue(QStringLiteral("barcode"));
            const auto it = byCode.find(code);
            auto reply = StandinServer::Reply::json(ok(it == byCode.end() ? Json::array() : Json::array({it->second})));
            reply.held = held.contains(code);
            return reply;
        });
        server.on("GET", "bill/goods/info", [this](const StandinServer::Request &r) {
            const auto it = infos.find(r.query.queryItemValue(QStringLiteral("id")).toLongLong());
            return StandinServer::Reply::json(ok(it == infos.end() ? Json::array() : Json::array({it->second})));
        });
        server.onJson("GET", "report/stock/goods_distribute", ok(Json::array()));
        server.onJson("GET", "report/stock/goods_detail", ok(Json::array()));
        server.onJson("GET", "stock/goods/batch_list", ok(Json::array()));
        server.onJson("GET", "base/cloud/goods", Json{{"retCode", -1}, {"msg", "无此条码"}});

        placeWorkAreaInNavigator();
    }

    void TearDown() override
    {
        SoundPlayer::setForTest(nullptr);
        BillFormFixture::TearDown();
    }

    // The code finds this goods; its bill data is known too.
    void know(const QString &code, const Json &found)
    {
        byCode[code] = found;
        infos[found["id"].get<qint64>()] = found;
    }

    static QWidget *fieldOf(GoodsBillForm *form, bool expand = false)
    {
        return form->findChild<QWidget *>(expand ? QStringLiteral("barcodeScanField2")
                                                 : QStringLiteral("barcodeScanField"));
    }
    static TextEditor *editorOf(GoodsBillForm *form, bool expand = false)
    {
        QWidget *field = fieldOf(form, expand);
        return field ? field->findChild<TextEditor *>(QStringLiteral("barcodeScanEditor")) : nullptr;
    }
    static QColor labelColor(GoodsBillForm *form, bool expand = false)
    {
        QWidget *field = fieldOf(form, expand);
        auto *label = field ? field->findChild<QLabel *>(QStringLiteral("barcodeScanLabel")) : nullptr;
        return label ? label->palette().color(QPalette::WindowText) : QColor();
    }

    // A click into the field, as the user does before the first scan.
    static void clickInto(GoodsBillForm *form, bool expand = false)
    {
        TextEditor *editor = editorOf(form, expand);
        ASSERT_NE(editor, nullptr);
        QTest::mouseClick(editor->field(), Qt::LeftButton);
        QApplication::processEvents();
    }

    // A scanner types the code into the widget that has the focus and presses Enter.
    static void scan(const QString &code)
    {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << "no widget holds the focus";
        QTest::keyClicks(focus, code);
        QTest::keyClick(focus, Qt::Key_Return);
        QApplication::processEvents();
    }

    static bool fieldHasFocus(GoodsBillForm *form, bool expand = false)
    {
        TextEditor *editor = editorOf(form, expand);
        return editor && QApplication::focusWidget() == editor->field();
    }

    // The rows of goods lines (the entry row left out).
    static std::vector<DataRowPtr> lineRows(FormGridController &ctrl)
    {
        std::vector<DataRowPtr> out;
        for (const DataRowPtr &row : ctrl.rows())
            if (cellNumber(row, "auto_id") != 0)
                out.push_back(row);
        return out;
    }

    // Waits until a scan has ended: its sound played and the field took the focus back.
    void waitScanned(GoodsBillForm *form, int sounds, bool expand = false)
    {
        EXPECT_EVENTUALLY_EQ(this->sounds.played.size(), sounds);
        EXPECT_EVENTUALLY(fieldHasFocus(form, expand));
    }

    static void clickCell(QWidget *window, FormGrid *grid, int rowIdx, const QString &field)
    {
        for (DataGridStackName side : {DataGridStackName::LeftFrozenRows, DataGridStackName::BodyRows}) {
            auto *part = dynamic_cast<DataRowsPart *>(grid->grid()->part(side));
            DataBaseRow *r = part ? part->rowPart(rowIdx) : nullptr;
            if (DataBaseCell *c = r ? r->cellByField(field) : nullptr) {
                const QPoint at = part->mapTo(window, c->rect().center().toPoint());
                QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, at);
                QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, at);
                QApplication::processEvents();
                return;
            }
        }
        ADD_FAILURE() << field.toStdString() << " of row " << rowIdx << " is not shown";
    }

    template <class T> static T *top() { return qobject_cast<T *>(Routes::inst().navigatorKey()->top()); }

    RecordingPlayer sounds;
    std::map<QString, Json> byCode;
    std::map<qint64, Json> infos;
    QStringList held;
};

// The field waits quietly under the grid: it takes no focus when the form opens, asks for a click
// until it has the focus, then asks for a scan on a warm tint. Enter on an empty field does
// nothing and keeps the focus there; coming back selects what was typed.
TEST_F(GoodsBillFormBarcodeTest, TheFieldShowsByItsFocusWhatToDo)
{
    GoodsBillForm *form = openGoodsDraft(4);
    ASSERT_NE(form, nullptr);
    QWidget *field = fieldOf(form);
    TextEditor *editor = editorOf(form);
    ASSERT_TRUE(field && editor);
    EXPECT_EVENTUALLY(field->isVisible());
    EXPECT_EQ(field->size(), QSize(420, 30));
    EXPECT_EQ(field->mapTo(form->mainGrid(), QPoint(0, 0)).x(), 0) << "at the left end of the sum row";
    EXPECT_EQ(field->mapTo(form->mainGrid(), QPoint(0, field->height())).y(), form->mainGrid()->height());
    EXPECT_FALSE(fieldHasFocus(form)) << "the field does not take the focus by itself";
    EXPECT_EQ(editor->hintText(), QStringLiteral("点击此处，准备扫条码录入"));
    EXPECT_EQ(editor->fillColor(), std::nullopt);
    EXPECT_EQ(labelColor(form), currentTheme().components.textColor) << "its grid is the focused one";
    shot(form->mainGrid(), QStringLiteral("barcode_field_unfocused"));

    clickInto(form);
    ASSERT_TRUE(fieldHasFocus(form));
    EXPECT_EQ(editor->hintText(), QStringLiteral("电脑连接扫码枪，然后扫码..."));
    ASSERT_TRUE(editor->fillColor().has_value());
    EXPECT_EQ(field->grab().toImage().pixelColor(field->width() - 20, field->height() / 2), *editor->fillColor())
        << "the tint is drawn";
    shot(form->mainGrid(), QStringLiteral("barcode_field_focused"));

    scan(QString());
    EXPECT_TRUE(fieldHasFocus(form)) << "Enter does not move the focus on";
    EXPECT_TRUE(server.requestsTo(QStringLiteral("bill/goods/list")).isEmpty());
    EXPECT_TRUE(ToastHost::toasts().isEmpty());
    EXPECT_TRUE(sounds.played.isEmpty());

    QTest::keyClicks(editor->field(), QStringLiteral("690"));
    shot(form->mainGrid(), QStringLiteral("barcode_field_typed"));
    clickCell(m_window.get(), form->mainGrid(), 0, QStringLiteral("sku_qty"));
    EXPECT_EVENTUALLY(!fieldHasFocus(form));
    EXPECT_EQ(editor->hintText(), QStringLiteral("点击此处，准备扫条码录入"));
    EXPECT_EQ(editor->fillColor(), std::nullopt);
    clickInto(form);
    auto *line = qobject_cast<QLineEdit *>(editor->field());
    ASSERT_NE(line, nullptr);
    EXPECT_EVENTUALLY_EQ(line->selectedText(), QStringLiteral("690")); // the whole text is selected
}

// The field's height follows the user's text scale.
TEST_F(GoodsBillFormBarcodeTest, TheFieldGrowsWithTheTextScale)
{
    ENV::fontScale = 1.5;
    GoodsBillForm *form = openGoodsDraft(9);
    ENV::fontScale = 1.0;
    ASSERT_NE(form, nullptr);
    ASSERT_NE(fieldOf(form), nullptr);
    EXPECT_EQ(fieldOf(form)->size(), QSize(420, 45));
}

// Goods of one SKU scanned twice: one row above the entry row, 1 and then 2 pieces, each scan
// ending with "ok.wav", the quantity cell of the entry row current in between and the field
// ready for the next scan. The lookup asks for one goods of the code in the bill's warehouse.
TEST_F(GoodsBillFormBarcodeTest, GoodsOfOneSkuScannedTwiceIsOneRowOfTwo)
{
    know(QStringLiteral("6901234567892"), scanned(goodsInfo(5)));
    GoodsBillForm *form = openGoodsDraft(4);
    ASSERT_NE(form, nullptr);
    FormGridController &ctrl = form->gridCtrl();
    clickInto(form);
    scan(QStringLiteral("6901234567892"));
    EXPECT_EQ(editorOf(form)->text(), QString()) << "the field is emptied at once";
    waitScanned(form, 1);

    ASSERT_EQ(ctrl.rows().size(), size_t(2));
    EXPECT_EQ(cellText(ctrl.rows()[0], "name"), QStringLiteral("货品5"));
    EXPECT_EQ(cellNumber(ctrl.rows()[0], "sku_qty"), 1.0);
    EXPECT_EQ(cellNumber(ctrl.rows()[1], "auto_id"), 0.0) << "the entry row stays last";
    ASSERT_NE(ctrl.stateManager, nullptr);
    EXPECT_EQ(ctrl.stateManager->cellState().currentColumnField(), std::optional<QString>(QStringLiteral("sku_qty")));
    EXPECT_EQ(ctrl.stateManager->cellState().currentRowIdx(), std::optional<int>(1));
    const auto asked = server.requestsTo(QStringLiteral("bill/goods/list"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].query.queryItemValue(QStringLiteral("barcode")), QStringLiteral("6901234567892"));
    EXPECT_EQ(asked[0].query.queryItemValue(QStringLiteral("page")), QStringLiteral("1"));
    EXPECT_EQ(asked[0].query.queryItemValue(QStringLiteral("page_size")), QStringLiteral("1"));
    EXPECT_EQ(asked[0].query.queryItemValue(QStringLiteral("whse_id")), QStringLiteral("1"));
    EXPECT_EQ(form->overlayGoodsList().size(), 1);

    scan(QStringLiteral("6901234567892"));
    waitScanned(form, 2);
    ASSERT_EQ(ctrl.rows().size(), size_t(2));
    EXPECT_EQ(cellNumber(ctrl.rows()[0], "sku_qty"), 2.0);
    ASSERT_EQ(form->bm().goodsList.size(), 1);
    ASSERT_EQ(form->bm().goodsList[0]->itemList.size(), 1);
    EXPECT_DOUBLE_EQ(form->bm().goodsList[0]->itemList[0]->qty, 2);
    EXPECT_EQ(sounds.played, (QStringList{"ok.wav", "ok.wav"}));
    shot(m_window.get(), QStringLiteral("barcode_scanned_twice"));
}

// A serial number is taken once: scanned again it is refused with its toast and "error.wav";
// another serial number of the same goods is a line of its own.
TEST_F(GoodsBillFormBarcodeTest, ASerialNumberIsTakenOnce)
{
    Json goods = goodsInfo(6);
    goods["sn_state"] = true;
    know(QStringLiteral("SN001"), scanned(goods, 1, "SN001"));
    know(QStringLiteral("SN002"), scanned(goods, 1, "SN002"));
    GoodsBillForm *form = openGoodsDraft(9);
    ASSERT_NE(form, nullptr);
    FormGridController &ctrl = form->gridCtrl();
    clickInto(form);
    scan(QStringLiteral("SN001"));
    waitScanned(form, 1);
    ASSERT_EQ(lineRows(ctrl).size(), size_t(1));
    EXPECT_EQ(cellText(lineRows(ctrl)[0], "sku_sn_list"), QStringLiteral("SN001"));
    EXPECT_EQ(cellNumber(lineRows(ctrl)[0], "sku_qty"), 1.0);

    scan(QStringLiteral("SN001"));
    EXPECT_EVENTUALLY_EQ(sounds.played.size(), 2);
    EXPECT_EQ(sounds.played.last(), QStringLiteral("error.wav"));
    EXPECT_EQ(toastMessages(), QStringList{QStringLiteral("已经添加序列号为SN001的货品！不能重复添加")});
    EXPECT_EVENTUALLY(fieldHasFocus(form));
    ASSERT_EQ(lineRows(ctrl).size(), size_t(1)) << "nothing added";
    EXPECT_EQ(cellNumber(lineRows(ctrl)[0], "sku_qty"), 1.0);
    EXPECT_EQ(form->bm().goodsList[0]->itemList[0]->snList, QStringList{"SN001"});

    scan(QStringLiteral("SN002"));
    waitScanned(form, 3);
    EXPECT_EQ(sounds.played.last(), QStringLiteral("ok.wav"));
    ASSERT_EQ(lineRows(ctrl).size(), size_t(2));
    EXPECT_EQ(cellText(lineRows(ctrl)[1], "sku_sn_list"), QStringLiteral("SN002"));
    EXPECT_EQ(form->bm().goodsList.size(), 2);
}

// A batch code adds to the row of that batch (without a production date); another batch code of
// the goods is a line of its own.
TEST_F(GoodsBillFormBarcodeTest, ABatchCodeAddsToTheRowOfItsBatch)
{
    Json goods = goodsInfo(7);
    goods["batch_state"] = true;
    know(QStringLiteral("B01"), scanned(goods, 2, "B01"));
    know(QStringLiteral("B02"), scanned(goods, 2, "B02"));
    GoodsBillForm *form = openGoodsDraft(9);
    ASSERT_NE(form, nullptr);
    FormGridController &ctrl = form->gridCtrl();
    clickInto(form);
    scan(QStringLiteral("B01"));
    waitScanned(form, 1);
    ASSERT_EQ(lineRows(ctrl).size(), size_t(1));
    EXPECT_EQ(cellText(lineRows(ctrl)[0], "batch_code"), QStringLiteral("B01"));
    EXPECT_EQ(cellNumber(lineRows(ctrl)[0], "sku_qty"), 1.0);
    ASSERT_EQ(form->bm().goodsList.size(), 1);
    const GoodsSku &sku = *form->bm().goodsList[0]->itemList[0];
    ASSERT_EQ(sku.batchs.size(), 1);
    EXPECT_EQ(sku.batchs[0]->prodDate, std::nullopt);

    scan(QStringLiteral("B01"));
    waitScanned(form, 2);
    ASSERT_EQ(lineRows(ctrl).size(), size_t(1));
    EXPECT_EQ(cellNumber(lineRows(ctrl)[0], "sku_qty"), 2.0);
    EXPECT_DOUBLE_EQ(sku.batchs[0]->qty, 2);
    EXPECT_DOUBLE_EQ(sku.qty, 2) << "the SKU line is the sum of its batches";

    scan(QStringLiteral("B02"));
    waitScanned(form, 3);
    ASSERT_EQ(lineRows(ctrl).size(), size_t(2));
    EXPECT_EQ(cellText(lineRows(ctrl)[1], "batch_code"), QStringLiteral("B02"));
    EXPECT_EQ(cellNumber(lineRows(ctrl)[0], "sku_qty"), 2.0);
    EXPECT_EQ(sounds.played, (QStringList{"ok.wav", "ok.wav", "ok.wav"}));
}

// Codes scanned while an earlier one is still being looked up wait their turn: the field is empty
// for each, nothing is asked before the earlier answer, and the goods come in scan order.
TEST_F(GoodsBillFormBarcodeTest, CodesScannedDuringALookupAreAllAddedInOrder)
{
    know(QStringLiteral("111"), scanned(goodsInfo(11)));
    know(QStringLiteral("222"), scanned(goodsInfo(22)));
    know(QStringLiteral("333"), scanned(goodsInfo(33)));
    held << QStringLiteral("111");
    GoodsBillForm *form = openGoodsDraft(9);
    ASSERT_NE(form, nullptr);
    clickInto(form);
    scan(QStringLiteral("111"));
    EXPECT_EVENTUALLY_EQ(server.heldCount(), 1);
    scan(QStringLiteral("222"));
    EXPECT_EQ(editorOf(form)->text(), QString());
    scan(QStringLiteral("333"));
    EXPECT_EQ(editorOf(form)->text(), QString());
    QApplication::processEvents();
    EXPECT_EQ(server.requestsTo(QStringLiteral("bill/goods/list")).size(), 1) << "one lookup at a time";

    held.clear();
    server.releaseHeld();
    waitScanned(form, 3);
    std::vector<QString> names;
    for (const DataRowPtr &row : lineRows(form->gridCtrl()))
        names.push_back(cellText(row, "name"));
    EXPECT_EQ(names,
              (std::vector<QString>{QStringLiteral("货品11"), QStringLiteral("货品22"), QStringLiteral("货品33")}));
    QStringList codes;
    for (const auto &request : server.requestsTo(QStringLiteral("bill/goods/list")))
        codes << request.query.queryItemValue(QStringLiteral("barcode"));
    EXPECT_EQ(codes, (QStringList{"111", "222", "333"}));
}

// A form closed while a lookup is out and codes wait adds nothing when the answer comes.
TEST_F(GoodsBillFormBarcodeTest, ClosingTheFormDuringALookupEndsTheScans)
{
    know(QStringLiteral("111"), scanned(goodsInfo(11)));
    know(QStringLiteral("222"), scanned(goodsInfo(22)));
    held << QStringLiteral("111");
    GoodsBillForm *form = openGoodsDraft(9);
    ASSERT_NE(form, nullptr);
    clickInto(form);
    scan(QStringLiteral("111"));
    scan(QStringLiteral("222"));
    EXPECT_EVENTUALLY_EQ(server.heldCount(), 1);
    QPointer<GoodsBillForm> watched(form);
    tabs().removeAt(tabs().indexOfContent(form));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EVENTUALLY(watched.isNull());

    held.clear();
    server.releaseHeld();
    // A scan in a new form, answered after the released one, is the only one that adds.
    GoodsBillForm *next = openGoodsDraft(9);
    ASSERT_NE(next, nullptr);
    clickInto(next);
    scan(QStringLiteral("222"));
    waitScanned(next, 1);
    EXPECT_EQ(sounds.played, QStringList{"ok.wav"});
    EXPECT_EQ(server.requestsTo(QStringLiteral("bill/goods/list")).size(), 2);
    EXPECT_EQ(server.requestsTo(QStringLiteral("bill/goods/info")).size(), 1);
    EXPECT_EQ(lineRows(next->gridCtrl()).size(), size_t(1));
}

// Without the partner whose prices the goods would take, any code is refused with its toast for
// 4 s and the field is emptied; nothing is looked up and nothing sounds.
TEST_F(GoodsBillFormBarcodeTest, WithoutThePartnerACodeIsRefusedAndTheFieldEmptied)
{
    struct Case
    {
        qint64 type;
        const char *toast;
    };
    for (const Case &c :
         {Case{4, "为了确定货品价格，请先在上部选择客户！"}, Case{1, "为了确定货品价格，请先在上部选择供应商！"}}) {
        SCOPED_TRACE(c.type);
        know(QStringLiteral("6901234567892"), scanned(goodsInfo(5)));
        GoodsBillForm *form = openGoodsDraft(c.type);
        ASSERT_NE(form, nullptr);
        form->bm().customer = TpData{};
        ToastHost::dismissAll();
        clickInto(form);
        scan(QStringLiteral("6901234567892"));
        ASSERT_EQ(ToastHost::toasts().size(), 1);
        EXPECT_EQ(ToastHost::messageOf(ToastHost::toasts().first()), QString::fromUtf8(c.toast));
        EXPECT_EQ(ToastHost::durationOf(ToastHost::toasts().first()), 4000);
        EXPECT_EQ(editorOf(form)->text(), QString());
        QApplication::processEvents();
        EXPECT_TRUE(server.requestsTo(QStringLiteral("bill/goods/list")).isEmpty());
        EXPECT_TRUE(sounds.played.isEmpty());
        EXPECT_EQ(form->gridCtrl().rows().size(), size_t(1));
        ToastHost::dismissAll();
    }
}

// A code that finds nothing goes to the unknown-code dialog (its "error.wav" and toast), and goods
// whose bill data cannot be had add nothing and sound "error.wav"; either way no "ok.wav", and the
// field is empty and has the focus for the next scan.
TEST_F(GoodsBillFormBarcodeTest, ACodeThatAddsNothingSoundsAnErrorAndTheFieldWaits)
{
    struct Case
    {
        const char *name;
        bool listed;
    };
    for (const Case &c : {Case{"UnknownCode", false}, Case{"NoGoodsData", true}}) {
        SCOPED_TRACE(c.name);
        byCode.clear();
        infos.clear();
        seam->toasts.clear();
        sounds.played.clear();
        if (c.listed)
            byCode[QStringLiteral("6909999999999")] = scanned(goodsInfo(8));
        GoodsBillForm *form = openGoodsDraft(9);
        ASSERT_NE(form, nullptr);
        clickInto(form);
        scan(QStringLiteral("6909999999999"));
        // The dialog sounds first and tells of the unknown code last; goods without their data
        // sound when the add gives up.
        if (c.listed) {
            EXPECT_EVENTUALLY_EQ(sounds.played.size(), 1);
        } else {
            EXPECT_EVENTUALLY_EQ(seam->toasts.size(), 1);
            EXPECT_EQ(seam->toasts[0].message, QStringLiteral("无条码【6909999999999】的货品！"));
        }
        EXPECT_EVENTUALLY(fieldHasFocus(form));
        QApplication::processEvents();
        EXPECT_EQ(sounds.played, QStringList{"error.wav"});
        EXPECT_EQ(editorOf(form)->text(), QString());
        EXPECT_TRUE(form->bm().goodsList.isEmpty());
        EXPECT_EQ(form->gridCtrl().rows().size(), size_t(1));
    }
}

// Goods in colours and sizes open the colour-and-size picker; "ok.wav" sounds once it is closed,
// here without a choice.
TEST_F(GoodsBillFormBarcodeTest, GoodsInColoursOpenTheColourAndSizePickerAndSoundWhenItCloses)
{
    Firm::data.tradeId = 1;
    Json goods = goodsInfo(7);
    goods["color"] = Json::array({Json{{"id", 21}, {"name", "红"}}, Json{{"id", 22}, {"name", "蓝"}}});
    goods["color_count"] = 2;
    goods["size"] = Json::array({Json{{"id", 31}, {"name", "S"}}, Json{{"id", 32}, {"name", "M"}}});
    goods["size_count"] = 2;
    know(QStringLiteral("6907777777777"), scanned(goods));
    GoodsBillForm *form = openGoodsDraft(9);
    ASSERT_NE(form, nullptr);
    clickInto(form);
    scan(QStringLiteral("6907777777777"));
    EXPECT_EVENTUALLY(top<BillSelectColorSizeForm>() != nullptr);
    BillSelectColorSizeForm *picker = top<BillSelectColorSizeForm>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EVENTUALLY(picker->controller().isInit && !picker->controller().rows().empty());
    EXPECT_TRUE(sounds.played.isEmpty()) << "nothing sounds while the picker is open";

    click(picker->head()->closeButton());
    EXPECT_EVENTUALLY(top<BillSelectColorSizeForm>() == nullptr);
    waitScanned(form, 1);
    EXPECT_EQ(sounds.played, QStringList{"ok.wav"});
    EXPECT_EQ(form->gridCtrl().rows().size(), size_t(1));
}

// An assembly bill has a field under each grid; its label is greyed while the other grid is the
// one the user works in. A code scanned under the finished goods is a finished-goods line in that
// grid only, looked up in the bill's own warehouse.
TEST_F(GoodsBillFormBarcodeTest, UnderTheFinishedGoodsACodeIsAFinishedGoodsLine)
{
    know(QStringLiteral("6901234567892"), scanned(goodsInfo(5)));
    GoodsBillForm *form = openGoodsDraft(11);
    ASSERT_NE(form, nullptr);
    form->bm().setWarehouseEx(BillFixture::whse(2, QStringLiteral("北仓")));
    EXPECT_EVENTUALLY(form->gridCtrl2().isInit && form->gridCtrl2().rows().size() == 1);
    ASSERT_TRUE(fieldOf(form, false) && fieldOf(form, true));
    const QColor normal = currentTheme().components.textColor;
    EXPECT_EQ(labelColor(form, false), normal);
    EXPECT_NE(labelColor(form, true), normal);

    clickInto(form, true);
    EXPECT_EQ(&form->focusCtrl(), &form->gridCtrl2()) << "the field's grid is the focused one";
    EXPECT_NE(labelColor(form, false), normal);
    EXPECT_EQ(labelColor(form, true), normal);
    shot(m_window.get(), QStringLiteral("barcode_assembly_fields"));

    scan(QStringLiteral("6901234567892"));
    waitScanned(form, 1, true);
    ASSERT_EQ(form->bm().goodsList.size(), 1);
    EXPECT_TRUE(form->bm().goodsList[0]->expand);
    EXPECT_EQ(lineRows(form->gridCtrl2()).size(), size_t(1));
    EXPECT_EQ(form->gridCtrl().rows().size(), size_t(1)) << "the materials grid keeps its entry row alone";
    const auto asked = server.requestsTo(QStringLiteral("bill/goods/list"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].query.queryItemValue(QStringLiteral("whse_id")), QStringLiteral("1"));

    // A cell of the materials grid makes that grid the focused one again.
    clickCell(m_window.get(), form->mainGrid(), 0, QStringLiteral("sku_qty"));
    EXPECT_EVENTUALLY_EQ(&form->focusCtrl(), &form->gridCtrl());
    EXPECT_EQ(labelColor(form, false), normal);
    EXPECT_NE(labelColor(form, true), normal);
}
