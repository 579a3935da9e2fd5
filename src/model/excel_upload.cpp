/*
 * Builds the goods and partner import templates from the firm's settings and sends filled
 * workbooks to the server. Template rows are produced as plain lists by one method and saved by
 * another through exportExcelFile, with styles addressed by row position, so rows and style
 * numbers must change together. An upload runs pick, send, dismiss toasts, then report, and both
 * kinds share sendWorkbook, which folds the HTTP callbacks into one UploadOutcome. The price level
 * list is read once for the header and again for the sample prices, which keeps those columns
 * aligned.
 */
#include "model/excel_model.h"

#include "model/firm.h"
#include "model/price_level_model.h"

#include "network/http_utils.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "util/translate_fix.h"
#include "util/ui_seam.h"

#include <QFileInfo>
#include <QVariantMap>

#include <cmath>
#include <memory>

// The goods and partner imports: templates built from the firm's settings, filled ones uploaded.

namespace {

const QString kNoteColor = QStringLiteral("FF1094E2");
const QStringList kWorkbookExtensions{QStringLiteral("xls"), QStringLiteral("xlsx")};
// Inclusive: a file of exactly 1000000 bytes still passes, one byte more is refused.
constexpr qint64 kMaxGoodsBytes = 1000000;
constexpr qint64 kAskGoodsBytes = 80000;
constexpr int kClientToastMs = 5000; // what the HTTP client shows its failures for

QString str(const char16_t *text)
{
    // Takes a pointer, which QStringLiteral cannot, so tables and loops of u"" texts can use it.
    // The text must end in a null character, as no length is passed.
    return QString::fromUtf16(text);
}

ExcelRow textRow(const QString &text)
{
    return ExcelRow{text};
}

// Rows 0 (the title), first to last notes, header.
ExcelRowStyles templateStyles(int lastNote, int header)
{
    // Positions count from 0 in the row list, one less than the sheet row number. Rows without an
    // entry, such as the samples, get no style.
    ExcelRowStyles styles;
    styles[0] = ExcelCellStyle{.bold = true, .fontSize = 12};
    for (int row = 1; row <= lastNote; ++row)
        styles[row] = ExcelCellStyle{.fontColor = kNoteColor};
    styles[header] = ExcelCellStyle{.bold = true};
    return styles;
}

bool isCustomer(const QString &title)
{
    // Compares the untranslated title, so callers pass the title as it came and translate it only
    // for display.
    return title == QStringLiteral("客户");
}

// What an upload came back with. Neither handler runs on a transport failure; its message is then
// the toast the HTTP client showed.
struct UploadOutcome
{
    // Transport is the starting value and no handler sets it, so finding it after the upload means
    // that neither handler ran.
    enum class Kind
    {
        Transport,
        Refused,
        Accepted,
    };
    Kind kind = Kind::Transport;
    qint64 code = 0;
    QString msg;
    QString data;
    // Filled only for Transport; a refusal carries its text in msg instead.
    QString failure;
};

// Remembers the last toast shown while it lives, passing every toast on. The upload's end
// dismisses every toast, the HTTP client's failure toast with them, so that one is shown again.
class ToastRecorder
{
public:
    ToastRecorder() : m_last(std::make_shared<QString>()), m_previous(uiSeam().toast)
    {
        // The handler captures copies, not this, so a copy of it that outlives the recorder still
        // has valid data to write to.
        uiSeam().toast = [previous = m_previous, last = m_last](const QString &message, int durationMs) {
            *last = message;
            // An empty std::function throws when called, so a seam without a toast handler is
            // skipped while the message is still recorded.
            if (previous)
                previous(message, durationMs);
        };
    }
    // Puts back the handler found at construction, which suits recorders whose lifetimes nest. A
    // copied recorder would do this twice, hence the deleted copy operations.
    ~ToastRecorder() { uiSeam().toast = m_previous; }
    ToastRecorder(const ToastRecorder &) = delete;
    ToastRecorder &operator=(const ToastRecorder &) = delete;

    QString last() const { return *m_last; }

private:
    std::shared_ptr<QString> m_last;
    std::function<void(const QString &, int)> m_previous;
};

// Sends the file as one form part and waits for the end of the upload. The parameters are values
// because the coroutine may suspend, and references could then point to objects already gone.
QCoro::Task<UploadOutcome> sendWorkbook(QString path, QString apiPath, Json query)
{
    // Shared with both handlers, which hold their own reference to it; the result is copied out at
    // the end.
    auto outcome = std::make_shared<UploadOutcome>();
    QList<FormPart> form{FormPart{.name = QStringLiteral("file"),
                                  .data = {},
                                  .filePath = path,
                                  .fileName = QFileInfo(path).fileName(),
                                  .contentType = {}}};
    // Must exist before the upload starts and until last() is read below, or the failure toast is
    // missed.
    ToastRecorder recorder;
    co_await HttpUtils::instance().uploadFile<Json>(
        std::move(form),
        [outcome](std::optional<qint64> code, const std::optional<QString> &msg) {
            outcome->kind = UploadOutcome::Kind::Refused;
            // A refusal without a code becomes -1, whereas an accepted answer without one becomes
            // 0.
            outcome->code = code.value_or(-1);
            outcome->msg = msg.value_or(QString());
        },
        // Read as Json, the data is the whole answer; the workbook is its "data" text.
        [outcome](const std::optional<Json> &answer, const std::optional<QString> &msg, std::optional<qint64> code) {
            outcome->kind = UploadOutcome::Kind::Accepted;
            outcome->code = code.value_or(0);
            outcome->msg = msg.value_or(QString());
            if (answer && answer->is_object()) {
                const auto data = answer->find("data");
                // The type is checked first because get<std::string>() throws on any other type.
                // Without a text the outcome stays Accepted and data stays empty.
                if (data != answer->end() && data->is_string())
                    outcome->data = QString::fromStdString(data->get<std::string>());
            }
        },
        std::move(apiPath), std::move(query));
    if (outcome->kind == UploadOutcome::Kind::Transport)
        outcome->failure = recorder.last();
    co_return *outcome;
}

// After the toasts were dismissed: a transport failure's message, so that it stays readable.
void showTransportFailure(const UploadOutcome &outcome)
{
    // Refused and accepted uploads pass through silently, as their callers report them in a
    // dialog.
    if (outcome.kind == UploadOutcome::Kind::Transport && !outcome.failure.isEmpty())
        uiToast(outcome.failure, kClientToastMs);
}

QVariantMap resultArguments(const UploadOutcome &outcome)
{
    return QVariantMap{{QStringLiteral("code"), outcome.code},
                       {QStringLiteral("msg"), outcome.msg},
                       {QStringLiteral("data"), outcome.data}};
}

} // namespace

QList<qint64> ExcelModel::getPriceCols(double base)
{
    QList<qint64> prices;
    // The first level is a fifth of the base, level k after it the base divided by k. With base 10
    // and four levels: 10/5 = 2, 10/2 = 5, 10/3 gives 3, and 10/4 = 2.5 gives 3. Without price
    // levels the list is empty.
    for (qsizetype k = 1; k <= Firm::priceLevelList.size(); ++k)
        prices << qint64(std::llround(base / (k == 1 ? 5.0 : double(k)))); // halves away from zero
    return prices;
}

QList<ExcelRow> ExcelModel::goodsTemplateRows()
{
    const FirmDataConfig &cfg = Firm::cfg();
    const QString colorName = cfg.colorTypeName.optional().value_or(QString());
    const QString sizeName = cfg.sizeTypeName.optional().value_or(QString());

    QList<ExcelRow> rows;
    rows << textRow(tFix(QStringLiteral("货品导入模板")));
    rows << textRow(tt(QStringLiteral("说明")) + QStringLiteral("："));
    rows << textRow(tt(str(u"1、模板中1-10行数据不能删除，列不能删除，调整位置，11-19行会存在几个示例货品，你可以在这个基础上参照修改，或删除后，按示例添加您的货品")));
    rows << textRow(tt(str(u"2、编号或名称至少要填写一项，不能都为空，单位和规格至少填一项，其他列可以选填，导入时如果系统中已经存在同名的（编号+名称）货品，则跳过，不会导入")));
    rows << textRow(tt(str(u"3、货品所属分类如果存在多级分类（最多三级），按照\\进行间隔，导入时会判断系统中是否已经存在同名的记录，存在则使用，不存在则新增")));
    rows << textRow(ttArgs(str(u"4、普通单位输入单位及规格名即可，如果一个货品存在多规格或者 %s %s 等，则复制多行货品，输入不同规格名及价格等，如果规格存在固定换算比则输入相对第一个规格的换算倍数，默认输入1，如果是特殊双单位则主单位输入1，副单位输入0，具体参考下列示例商品。"),
                           {colorName, sizeName}));
    rows << textRow(tt(str(u"5、零售价、批发价等列是根据系统中报价类型自动生成，第1列必须是进货价或成本价，第2列为零售价等，后面其他列为批发价等，列名和列数必须和软件里面的【销售->报价类型】一一对应")));
    rows << textRow(tt(str(u"6、辅助属性列可输入品牌、产地、等辅助属性内容，但列名和列数必须和软件里面的【货品->辅助属性类型】一一对应，最后几列批次输入1代表启用批次，不输入则为不启用，其他类似。")));
    rows << textRow(tt(str(u"7、最后几列可以输入货品对应仓库的期初库存")));

    // Eleven fixed columns, then one per price level, one per attribute type, seven for batch,
    // expiry, serial number and stock limits, and one per warehouse. Three levels, two attributes
    // and two warehouses make 11 + 3 + 2 + 7 + 2 = 25 columns.
    ExcelRow header;
    for (const char16_t *t : {u"编号", u"品名", u"所属分类", u"基本单位", u"规格", u"换算比"})
        header << tFix(str(t));
    header << colorName << sizeName << tt(QStringLiteral("条码")) << tFix(QStringLiteral("备注"))
           << tFix(QStringLiteral("说明"));
    for (const PriceLevelData &level : Firm::priceLevelList)
        header << level.name.optional().value_or(QString());
    for (const AttrTypeData &attr : Firm::attrTypeList)
        header << attr.name.value_or(QString());
    for (const char16_t *t : {u"批次(1=开启)", u"保质期(1=开启)", u"保质期天数", u"提前预警天数", u"序列号(1=开启)",
                              u"库存上限", u"库存下限"})
        header << tt(str(t));
    for (const WhseData &warehouse : Firm::warehouseList)
        header << warehouse.name;
    rows << header;

    struct Sample
    {
        // Raw literals, because the table is static and built once, while the translation runs on
        // each call.
        const char16_t *code, *name, *goodsClass, *unit, *spec;
        qint64 ratio;
        const char16_t *color, *size, *barcode;
        double priceBase;
    };
    static const Sample samples[] = {
        {u"1001", u"多功能切菜器", u"生活用品\\餐饮用具\\小工具", u"个", u"个", 1, u"", u"", u"690000001", 200},
        {u"1002", u"学生考试文具套装", u"文具\\书写工具", u"套", u"4件套", 1, u"", u"", u"690000002", 100},
        {u"1002", u"学生考试文具套装", u"文具\\书写工具", u"套", u"6件套", 1, u"", u"", u"", 180},
        {u"1002", u"学生考试文具套装", u"文具\\书写工具", u"套", u"12件套", 1, u"", u"", u"", 200},
        {u"1003", u"酸菜牛肉面", u"副食\\方便面", u"袋", u"袋", 1, u"", u"", u"690000003", 10},
        {u"1003", u"酸菜牛肉面", u"副食\\方便面", u"袋", u"箱", 24, u"", u"", u"", 240},
        {u"1004", u"法式复古连衣裙", u"女装\\裙装\\连衣裙", u"件", u"件", 1, u"白色", u"S", u"690000004", 500},
        {u"1004", u"法式复古连衣裙", u"女装\\裙装\\连衣裙", u"件", u"件", 1, u"白色", u"X", u"", 500},
        {u"1004", u"法式复古连衣裙", u"女装\\裙装\\连衣裙", u"件", u"件", 1, u"红色", u"S", u"", 500},
        {u"1005", u"主副单位商品示例", u"建材", u"米，kg", u"米", 1, u"", u"", u"690000005", 38},
    };
    // An empty sample text stays empty: it is no word to translate.
    const auto translated = [](const char16_t *text) {
        const QString plain = str(text);
        return plain.isEmpty() ? plain : tt(plain);
    };
    for (const Sample &s : samples) {
        // Eleven cells to match the fixed header columns; the two empty ones hold the places of 备注
        // and 说明, so that prices start in column L. Codes, sizes and barcodes are not translated.
        ExcelRow row{str(s.code),         translated(s.name),  translated(s.goodsClass), translated(s.unit),
                     translated(s.spec),  s.ratio,             translated(s.color),      str(s.size),
                     str(s.barcode),      QString(),           QString()};
        for (qint64 price : getPriceCols(s.priceBase))
            row << price;
        // The row ends after its prices, leaving the attribute, batch and warehouse columns
        // without cells.
        rows << row;
    }
    return rows;
}

QCoro::Task<void> ExcelModel::downloadExcelGoods()
{
    // Row 0 is the title, row 1 the heading of the notes, rows 2 to 8 the seven notes and row 9
    // the header. Adding a note shifts both numbers by one.
    co_await exportExcelFile(tt(QStringLiteral("货品导入模板")), goodsTemplateRows(), templateStyles(8, 9));
}

QCoro::Task<void> ExcelModel::uploadExcelGoods()
{
    // No value ends the import without a message; an empty path goes on and is reported as an
    // empty file.
    const std::optional<QString> picked = co_await uiPickFile(QString(), kWorkbookExtensions);
    if (!picked)
        co_return;
    // QFileInfo gives size 0 for a file that does not exist, so that case gets the same tip.
    const qint64 size = picked->isEmpty() ? 0 : QFileInfo(*picked).size();
    if (size <= 0) {
        co_await uiTips(tt(QStringLiteral("文件为空，无法导入")));
        co_return;
    }
    if (size > kMaxGoodsBytes) {
        co_await uiTips(ttArgs(QStringLiteral("excel文件大小不能超过 %s KB，请调整后重新导入"), {toIntStr(1000)}));
        co_return;
    }
    if (size >= kAskGoodsBytes) {
        // Whole-number division: 240000 bytes give 2~3. The upper figure is at least 1, since the
        // question appears only from 80000 bytes, its own divisor.
        const QString question = ttArgs(QStringLiteral("上传商品大约需要%s~%s分钟，确认继续吗？"),
                                        {QString::number(size / 120000), QString::number(size / 80000)});
        if (!co_await uiConfirm(question))
            co_return;
    }

    // Declared outside the block so that it outlives the progress object, which is destroyed
    // before any result is shown.
    UploadOutcome outcome;
    {
        UiProgress progress(UiProgressOptions{.message = tt(QStringLiteral("正在导入数据，请稍后..."))});
        const Json query{{"owner_id", jsonOf(Firm::data.ownerId)}, {"test_import", true}};
        outcome = co_await sendWorkbook(*picked, QStringLiteral("other/upload/goods_excel"), query);
    }
    // Dismiss first, then repeat the failure; the other way round the repeated toast would vanish
    // too.
    uiDismissToasts();
    showTransportFailure(outcome);

    if (outcome.kind == UploadOutcome::Kind::Refused) {
        co_await uiTips(tt(QStringLiteral("货品导入失败！")) + u'\n' + outcome.msg);
    } else if (outcome.kind == UploadOutcome::Kind::Accepted) {
        // Awaited, so the reload is over before the result dialog opens.
        co_await PriceLevelModel::loadPriceLevel();
        co_await uiOpenRoute(goodsUploadResultRoute, resultArguments(outcome));
    }
}

QList<ExcelRow> ExcelModel::tpTemplateRows(const QString &title)
{
    const bool customer = isCustomer(title);
    const QString kind = tt(title);
    QList<ExcelRow> rows;
    rows << textRow(kind + u' ' + tt(QStringLiteral("导入模板")));
    rows << textRow(tt(QStringLiteral("说明")));
    rows << textRow(ttArgs(str(u"1、模板中的数据列不能删除，不能调整位置，模板中会存在几个示例 %s，你可以删除，或在这个基础上参照修改或追加更多"),
                           {kind}));
    rows << textRow(tt(str(u"2、名称要填，不能为空，其他列可以选填，重复的名称则跳过，不会导入")));
    // Both variants are one row, which keeps the header at position 6 for customers and suppliers
    // alike.
    rows << textRow(customer ? tt(str(u"3、报价类型主要用于给客户分类，设置不同报价类型，例如零售，批发，老客，新客，1级批发商，2级批发商等，输入名称即可"))
                             : tt(str(u"3、期初应付指当前你欠供货商的钱")));
    rows << textRow(QString()); // a blank line between the notes and the header

    ExcelRow header{tFix(QStringLiteral("名称(必填)")), tFix(QStringLiteral("电话"))};
    // Customers get nine columns, suppliers five; the sample rows below have the same number of
    // cells, with empty texts holding unused places.
    if (customer) {
        for (const char16_t *t : {u"期初欠款", u"报价类型", u"享受折扣", u"收货地址", u"联系人", u"备注", u"电子邮箱"})
            header << tt(str(t));
    } else {
        for (const char16_t *t : {u"期初应付", u"备注", u"电子邮箱"})
            header << tt(str(t));
    }
    rows << header;

    if (customer) {
        // The phone is a text cell, while qint64(0) selects the integer alternative of ExcelCell
        // for the opening balance.
        rows << ExcelRow{tt(QStringLiteral("澄小助")),
                         QStringLiteral("13800000001"),
                         qint64(0),
                         tt(QStringLiteral("零售价")),
                         QString(),
                         tt(QStringLiteral("四川省成都市高新区天府大道100号")),
                         tt(QStringLiteral("张先生")),
                         QString(),
                         QString()};
        rows << ExcelRow{tt(QStringLiteral("某分销商")),
                         QStringLiteral("13800000002"),
                         qint64(0),
                         tt(QStringLiteral("批发价")),
                         QString(),
                         QString(),
                         QString(),
                         QString(),
                         QString()};
    } else {
        rows << ExcelRow{tt(QStringLiteral("成都供货商")), QStringLiteral("13800000003"), qint64(0), QString(),
                         QString()};
    }
    return rows;
}

QCoro::Task<void> ExcelModel::shareExcelTp(QString title)
{
    // Rows 1 to 5 take the note style, the blank row 5 included, and row 6 is the header.
    co_await exportExcelFile(tt(title) + u' ' + tt(QStringLiteral("导入模板")), tpTemplateRows(title),
                             templateStyles(5, 6));
}

QCoro::Task<void> ExcelModel::uploadExcelTp(QString title)
{
    const std::optional<QString> picked = co_await uiPickFile(QString(), kWorkbookExtensions);
    // Shown before the pick is examined, so a cancelled pick also has to reach uiDismissToasts
    // below before returning.
    uiShowLoading(tt(QStringLiteral("正在导入数据，请稍后")));
    UploadOutcome outcome;
    if (picked && !picked->isEmpty()) {
        const QString path = isCustomer(title) ? QStringLiteral("other/upload/customer_excel")
                                               : QStringLiteral("other/upload/supplier_excel");
        // An empty object rather than a default Json, which would be null: this upload has no
        // query values.
        outcome = co_await sendWorkbook(*picked, path, Json::object());
    }
    uiDismissToasts();
    if (!picked || picked->isEmpty())
        co_return;
    showTransportFailure(outcome);

    if (outcome.kind == UploadOutcome::Kind::Refused) {
        co_await uiTips(tt(title) + tt(QStringLiteral("导入失败！")) + u'\n' + outcome.msg);
    } else if (outcome.kind == UploadOutcome::Kind::Accepted) {
        QVariantMap arguments = resultArguments(outcome);
        // The untranslated title, as received from the caller.
        arguments.insert(QStringLiteral("title"), title);
        co_await uiOpenRoute(tpUploadResultRoute, arguments);
    }
}
