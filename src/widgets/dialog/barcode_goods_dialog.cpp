/*
 * Offers to add goods for a scanned barcode: a lookup fills a form, and a confirmed form is posted
 * as new goods. The coroutine at the end drives this and waits first for the lookup, then for the
 * dialog, then for the post. The form and the coroutine share one FormValues object, because the
 * form's editors are gone once the dialog has closed. The form therefore copies its texts there
 * before it closes with true; any other answer ends without a post.
 */
#include "widgets/dialog/barcode_goods_dialog.h"

#include "model/common_model.h"
#include "model/firm.h"
#include "model/goods_info_model.h"
#include "services/sound_util.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/layout/box_decoration.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/media/select_image.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QPainter>

#include <memory>

using namespace Layouting;

namespace {

constexpr int kLabelWidth = 55;
constexpr int kPictureLabelWidth = 50;
constexpr int kFieldHeight = 30;
constexpr int kFieldWidth = 240;
constexpr int kRowGap = 8;
constexpr int kButtonHeight = 34;
constexpr int kPriceMaxLength = 10;
constexpr int kNotFoundToastMs = 4000;
// The margin lies outside the painted box and the padding inside it, so the content starts 15 + 10
// = 25 from the widget's side.
constexpr int kBoxMargin = 15;
constexpr int kBoxPadding = 10;
constexpr qreal kBoxRadius = 10;

// What the form leaves behind when it closes with a save: the route deletes the form itself.
struct FormValues
{
    // The picture control works on this member directly, while the texts below are filled by
    // keep().
    ImgData image;
    QString barcode, name, remark, unit, price;
};

// An unknown type and a type without a short name both give an empty string, and the price label
// then shows only its fixed part.
QString billShortName(qint64 typeId)
{
    const auto it = Firm::billConfigList.constFind(typeId);
    if (it == Firm::billConfigList.constEnd())
        return QString();
    return it->shortName.value_or(QString());
}

// The fixed width makes the editors of all rows start at the same x.
QLabel *rowLabel(const QString &text, int width)
{
    auto *label = new QLabel(text);
    label->setFont(sysFont(14.2));
    label->setFixedWidth(width);
    return label;
}

// The form on its white box, 15 in from the dialog's sides.
class BarcodeGoodsForm : public QWidget
{
public:
    // Reads cloud and scanned only while building, so neither has to outlive the constructor.
    // values must not be null, as the picture is written to it right away.
    BarcodeGoodsForm(const GoodsListData &cloud, const QString &scanned, qint64 typeId,
                     std::shared_ptr<FormValues> values)
        : m_values(std::move(values))
    {
        setObjectName(QStringLiteral("barcodeGoodsForm"));
        const ThemeData &theme = currentTheme();
        // The library's own code wins; the scanned one stands in when the record carries none.
        const QString cloudCode = cloud.barcode.value_or(scanned);

        auto *question = new QLabel(QStringLiteral("  ") + tt(QStringLiteral("当前货品资料无此货品，是否立即添加？")));
        question->setObjectName(QStringLiteral("barcodeGoodsQuestion"));
        question->setFont(sysFont(14.2, QFont::Bold));

        m_values->image = cloud.photo.isEmpty() ? ImgData{} : ImgData::net(cloud.photo);
        SelectImage::Params picture;
        // A pointer into the shared values, not a copy. It stays valid after the form is deleted,
        // because the coroutine holds the same object.
        picture.imgData = &m_values->image;
        picture.title = rowLabel(tt(QStringLiteral("图片")), kPictureLabelWidth);
        picture.titleWidth = kPictureLabelWidth;
        picture.width = 70;
        picture.height = 70;
        picture.showDelete = true;
        picture.fileName = cloudCode + cloud.name;
        m_picture = new SelectImage(std::move(picture));
        m_picture->setObjectName(QStringLiteral("barcodeGoodsPicture"));

        const TextStyle bold = TST::smallPrimaryBold();
        // The settings common to all editors, returned by value so that each editor can change its
        // own copy. The barcode and the price below drop the bold font and the colour again.
        auto field = [&](const QString &text) {
            TextEditor::Params p;
            p.initialText = text;
            p.height = kFieldHeight;
            p.fillColor = theme.dialog.scaffoldBackground;
            p.textAlign = Qt::AlignLeft;
            p.maxLines = 1;
            p.textInputAction = TextInputAction::Next;
            p.selectAllOnFocus = true;
            p.showClear = true;
            p.font = bold.font();
            p.textColor = bold.color;
            return p;
        };

        TextEditor::Params code = field(cloudCode);
        code.font = TextStyle{}.font();
        code.textColor.reset();
        code.keyboardType = KeyboardType::number();
        m_barcode = new TextEditor(std::move(code));
        m_name = new TextEditor(field(cloud.name));
        m_remark = new TextEditor(field(cloud.description.value_or(QString())));
        m_unit = new TextEditor(field(cloud.unitName.value_or(QString())));

        TextEditor::Params price = field(numToStr(cloud.defPrice));
        price.font = TextStyle{}.font();
        price.textColor.reset();
        price.showClear = false;
        price.keyboardType = KeyboardType::number(true, false);
        // Decimal places come from the firm's settings, or are 2 when nothing is set there.
        price.decimalLength = int(Firm::cfg().decimalPrice.optional().value_or(2));
        price.maxLength = kPriceMaxLength;
        price.autofocus = true;
        // Enter here is the save; the focus stays so that an empty price can be typed at once.
        price.textInputAction = TextInputAction::Done;
        // Enter takes its own path, with a check of the price, while the save button goes through
        // saveTapped().
        price.onSubmit = [this](const QString &) { priceEntered(); };
        m_price = new TextEditor(std::move(price));

        m_barcode->setObjectName(QStringLiteral("barcodeGoodsCode"));
        m_name->setObjectName(QStringLiteral("barcodeGoodsName"));
        m_remark->setObjectName(QStringLiteral("barcodeGoodsRemark"));
        m_unit->setObjectName(QStringLiteral("barcodeGoodsUnit"));
        m_price->setObjectName(QStringLiteral("barcodeGoodsPrice"));
        for (TextEditor *e : {m_barcode, m_name, m_remark, m_unit, m_price})
            e->setMinimumWidth(kFieldWidth);

        SaveAndCancel::Params buttons;
        buttons.height = kButtonHeight;
        // False ends in the coroutine just as a dialog closed without an answer does.
        buttons.onCancel = [this] { popDialog(this, false); };
        buttons.onSave = [this] { saveTapped(); };
        m_buttons = new SaveAndCancel(std::move(buttons));

        QLabel *priceLabel =
            rowLabel(billShortName(typeId) + QStringLiteral(" ") + tt(QStringLiteral("价")), kLabelWidth);
        priceLabel->setObjectName(QStringLiteral("barcodeGoodsPriceLabel"));
        // The horizontal margins match paintEvent(): the box is painted 15 in from each side and
        // the content stands 10 further in.
        Column{
            Margins{kBoxMargin + kBoxPadding, 0, kBoxMargin + kBoxPadding, 0},
            Space{20},
            question,
            Space{10},
            m_picture,
            Space{kRowGap},
            Row{rowLabel(tt(QStringLiteral("条码")), kLabelWidth), m_barcode}.emerge(),
            Space{kRowGap},
            Row{rowLabel(tt(QStringLiteral("品名")), kLabelWidth), m_name}.emerge(),
            Space{kRowGap},
            Row{rowLabel(tt(QStringLiteral("说明")), kLabelWidth), m_remark}.emerge(),
            Space{kRowGap},
            Row{rowLabel(tt(QStringLiteral("单位")), kLabelWidth), m_unit}.emerge(),
            Space{kRowGap},
            Row{priceLabel, m_price}.emerge(),
            m_buttons,
        }
            .attachTo(this);
    }

    TextEditor *price() const { return m_price; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        BoxDecoration box;
        box.color = currentTheme().dialog.card;
        box.radius = CornerRadii::all(kBoxRadius);
        // Only the sides are inset: a form 340 wide gets a box from x 15 to 325 over its full
        // height.
        paintBoxDecoration(p, QRectF(rect()).adjusted(kBoxMargin, 0, -kBoxMargin, 0), box);
    }

private:
    // Has to run before popDialog(), since the texts are read from editors that go with the form.
    // The image is left out because it already lives in the shared values.
    void keep()
    {
        m_values->barcode = m_barcode->text();
        m_values->name = m_name->text();
        m_values->remark = m_remark->text();
        m_values->unit = m_unit->text();
        m_values->price = m_price->text();
    }

    // An empty name shows a toast and leaves the form open with everything typed so far.
    void saveTapped()
    {
        if (m_name->text().isEmpty()) {
            uiToast(tt(QStringLiteral("货品名称不能为空")));
            return;
        }
        keep();
        popDialog(this, true);
    }

    // The same close as by the save button, reached from the price editor. An empty price keeps
    // the form open.
    void priceEntered()
    {
        if (m_price->text().isEmpty()) {
            uiToast(tt(QStringLiteral("价格不能为空")));
            return;
        }
        keep();
        popDialog(this, true);
    }

    std::shared_ptr<FormValues> m_values;
    SelectImage *m_picture = nullptr;
    TextEditor *m_barcode = nullptr;
    TextEditor *m_name = nullptr;
    TextEditor *m_remark = nullptr;
    TextEditor *m_unit = nullptr;
    TextEditor *m_price = nullptr;
    SaveAndCancel *m_buttons = nullptr;
};

} // namespace

// The barcode is taken by value so that it lives in the coroutine's frame across the waits. typeId
// only affects the price label of the form, and levelId is only passed on to the post.
QCoro::Task<std::optional<BillGoodsData>> appendDesktopBarcodeGoodsDialog(QString barcode, qint64 typeId,
                                                                          qint64 levelId)
{
    // Played before the lookup starts, so the user hears it without waiting for the answer.
    AudioUtil::playAssetSound(QStringLiteral("error.wav"));
    // Quiet: the sound above already told the user.
    const std::optional<GoodsListData> cloud = co_await CommonModel::getCloudGoods(barcode, true);
    if (!cloud) {
        uiToast(ttArgs(QStringLiteral("无条码【%s】的货品！"), {barcode}), kNotFoundToastMs);
        co_return std::nullopt;
    }
    // Shared ownership: the form is already deleted when the coroutine reads the values after the
    // dialog.
    auto values = std::make_shared<FormValues>();
    auto *form = new BarcodeGoodsForm(*cloud, barcode, typeId, values);
    ScaffoldDialogArgs args;
    args.barrierDismissible = true;
    const QVariant answer = co_await showScaffoldDialog(form, std::move(args));
    // An invalid answer means that the dialog closed without one, and false that it was cancelled.
    // Nothing is posted in either case.
    if (!answer.isValid() || !answer.toBool())
        co_return std::nullopt;
    // The remark goes before the name here, unlike the order in the form. Both are strings, so a
    // swap would compile unnoticed.
    co_return co_await GoodsInfoModel::postBarCodeGoods(values->barcode, values->remark, values->name, values->image,
                                                        strToDouble(values->price), levelId, values->unit);
}
