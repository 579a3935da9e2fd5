// Print templates on the server, the catalogue of printable fields and the editor's example
// goods lines.
#include "model/print_model.h"

#include "model/firm.h"
#include "network/api_request.h"
#include "services/image_utils.h"
#include "services/tencent_cos.h"
#include "util/language.h"
#include "util/session.h"
#include "util/translate.h"
#include "util/ui_seam.h"


namespace {

// Listing, saving and deleting share this path and differ by method; a save uses POST for a
// template without an id and PUT for one that has it.
const QString kListPath = QStringLiteral("other/template/prt/list");
const QString kFloating = QStringLiteral("浮动图片");
const QString kWholeRow = QStringLiteral("整行图片");
// Marks a cell whose exValue is an object-store name instead of a path picked by the user.
// saveTemplate sets it, and putFieldBack looks for it when undoing that.
const QString kStored = QStringLiteral("网络图片");

// The two catalogue fields whose titles a firm may word itself; loadPrtFieldList matches them by
// id.
constexpr qint64 kColourFieldId = 42;
constexpr qint64 kSizeFieldId = 43;

QString objectKey(const QString &fileName)
{
    // For firm 7 and a.png this gives template/7/a.png; without a firm id the folder is 0. The
    // file name is filled in last, so a percent sequence inside it is not taken for a placeholder.
    return QStringLiteral("template/%1/%2").arg(session().firmId.value_or(0)).arg(fileName);
}

// The body of a save or an update, keys in the order the server reads them.
Json templateBody(const PrtTemplateData &t, const std::optional<Json> &rows)
{
    Json body = Json::object();
    body["id"] = jsonOf(t.id);
    body["name"] = jsonOf(t.name);
    body["page_width"] = t.pageWidth;
    body["page_div"] = t.pageDiv;
    body["print_type"] = t.printType;
    body["bill_type_id"] = jsonOf(t.billTypeId);
    body["page_type"] = t.pageType;
    body["comment"] = jsonOf(t.comment);
    body["margin_left"] = jsonOf(t.marginLeft);
    body["margin_right"] = jsonOf(t.marginRight);
    body["margin_top"] = jsonOf(t.marginTop);
    body["margin_bottom"] = jsonOf(t.marginBottom);
    body["landscape"] = t.landscape;
    body["page_no"] = t.pageNo;
    // updateTemplate passes no rows, and the key is then absent instead of null or an empty list.
    if (rows)
        body["row"] = *rows;
    return body;
}

// The id a save answers with, as a number or its text.
std::optional<qint64> idOf(const Json &data)
{
    if (data.is_number_integer())
        return data.get<qint64>();
    if (data.is_string()) {
        bool ok = false;
        // The whole text must be a number: "15" gives 15, while "15a" gives no id and the template
        // keeps the one it has.
        const qint64 id = QString::fromStdString(data.get<std::string>()).toLongLong(&ok);
        if (ok)
            return id;
    }
    return std::nullopt;
}

// A word made of blanks counts as not set. Trimming serves the test alone; a word that passes is
// returned with its spaces.
QString firmWord(const std::optional<QString> &word, const QString &otherwise)
{
    return word && !word->trimmed().isEmpty() ? *word : otherwise;
}

// An image cell written for the save: what its field held before, to put back after a refusal.
struct CellImage
{
    // The object name written into exValue, which is also how the cell is found again after the
    // request.
    QString key;
    QString exValue;
    std::optional<QString> style;
    QString value;
};

// An image row written for the save.
struct RowImage
{
    QString key;
    // Optional, so that a row which had no image path goes back to having none rather than an
    // empty one.
    std::optional<QString> rowImage;
};

// Restores a field only while it still holds exactly what saveTemplate wrote. If the user picked
// another picture during the request, the name or style differs and the newer choice is kept.
void putFieldBack(PrtTemplateDataRowField &field, const CellImage &img)
{
    if (field.exValue != img.key || field.style != kStored)
        return; // changed since, or not one written for this save
    field.exValue = img.exValue;
    field.style = img.style;
    field.value = img.value;
}

// Totals are not worked out here. The price is fixed at 10, so the caller has to pass 50 for 5
// pieces and keep the goods figures in step with the lines it hands over.
Json goodsLine(qint64 id, const QString &name, const QString &code, const QString &desc, const QString &unitName,
               Json qty, Json diffQty, Json discount, Json round, Json total, Json cartTotal, const QString &comment,
               Json items)
{
    Json g = Json::object();
    g["id"] = id;
    g["name"] = jsonOf(name);
    g["code"] = jsonOf(code);
    g["desc"] = jsonOf(desc);
    g["barcode"] = "112233";
    g["unit_name"] = jsonOf(unitName);
    g["qty"] = std::move(qty);
    g["diff_qty"] = std::move(diffQty);
    g["price"] = 10.0;
    g["cart_price"] = 10.0;
    g["discount"] = std::move(discount);
    g["round"] = std::move(round);
    g["total"] = std::move(total);
    g["cart_total"] = std::move(cartTotal);
    g["comment"] = jsonOf(comment);
    g["item_list"] = std::move(items);
    return g;
}

// Filled by position in initExampleData, so the order of these members is binding: swapping two
// Json members would still compile and silently exchange their values. specRateName comes last
// with a default so that most lines can omit it.
struct SkuLine
{
    int specId, sizeId, colorId;
    const char *spec, *size, *color;
    Json qty, total, cartTotal, diffQty, unitRate, discount, round;
    QStringList snList;
    const char *specRateName = nullptr;
};

// Empty texts skip the translation. The pointer is read at once and must not be null, which is why
// skuLine tests specRateName before passing it.
QString ttOrEmpty(const char *text)
{
    return *text ? tt(QString::fromUtf8(text)) : QString();
}

Json skuLine(const SkuLine &s)
{
    Json l = Json::object();
    l["spec_id"] = s.specId;
    l["size_id"] = s.sizeId;
    l["color_id"] = s.colorId;
    l["spec_name"] = jsonOf(ttOrEmpty(s.spec));
    l["size_name"] = jsonOf(ttOrEmpty(s.size));
    l["color_name"] = jsonOf(ttOrEmpty(s.color));
    l["qty"] = s.qty;
    l["price"] = 10.0;
    l["cart_price"] = 10.0;
    l["round"] = s.round;
    l["total"] = s.total;
    l["discount"] = s.discount;
    l["cart_total"] = s.cartTotal;
    l["diff_qty"] = s.diffQty;
    // All example lines share state 0, so the state alone never splits them into separate groups.
    l["cart_state"] = 0;
    l["unit_rate"] = s.unitRate;
    l["sn_list"] = jsonOf(s.snList);
    l["batchs"] = Json::array();
    if (s.specRateName)
        l["spec_rate_name"] = jsonOf(ttOrEmpty(s.specRateName));
    return l;
}

} // namespace

QCoro::Task<QList<TemplateListData>> PrintModel::loadTemplateList(qint64 billTypeId)
{
    const auto answer =
        co_await apiRequest<TemplateListEntity>(Method::GET, kListPath, Json{{"bill_type_id", billTypeId}});
    co_return dataList(answer);
}

QCoro::Task<std::optional<PrtTemplateData>> PrintModel::loadTemplateDetail(qint64 templateId)
{
    const auto answer = co_await apiRequest<PrtTemplateEntity>(Method::GET, QStringLiteral("other/template/prt/detail"),
                                                               Json{{"template_id", templateId}});
    co_return dataRecord(answer);
}

QCoro::Task<QList<PrtFieldData>> PrintModel::loadPrtFieldList()
{
    const auto answer = co_await apiRequest<PrtFieldEntity>(Method::GET, QStringLiteral("other/template/prt/field"));
    QList<PrtFieldData> groups = dataList(answer);
    // The configuration may not be there yet; both special fields then fall back to their
    // translated titles.
    const std::optional<FirmDataConfig> &config = Firm::config;
    for (PrtFieldData &group : groups) {
        group.typeName = Language::trans(group.sourceTypeName.value_or(group.typeName.value_or(QString())));
        for (PrtFieldDataFieldList &field : group.fieldList) {
            const QString own = Language::trans(field.sourceTitle.value_or(field.title.value_or(QString())));
            if (field.id == kColourFieldId)
                field.title = firmWord(config ? config->colorTypeName.optional() : std::nullopt, own);
            else if (field.id == kSizeFieldId)
                field.title = firmWord(config ? config->sizeTypeName.optional() : std::nullopt, own);
            else
                field.title = own;
        }
    }
    co_return groups;
}

// Works in four steps: write object names into the rows, upload the pictures, send the template,
// then either confirm the new names or put the old values back. The result is the answer's code,
// or -1 when the upload failed and nothing was sent. The name is taken by value because it is
// still compared after the suspensions.
QCoro::Task<std::optional<qint64>> PrintModel::saveTemplate(QString name, QList<qint64> billTypeIds)
{
    QList<ImgData> uploads;
    QStringList deletes;
    QList<CellImage> cellImages;
    QList<RowImage> rowImages;

    // The body carries the object-store names, so they are written into the rows first.
    for (PrintRow &printRow : templateRows) {
        for (const PrintCellPtr &cell : printRow.cells) {
            if (!cell || cell->field.type != QStringLiteral("image"))
                continue;
            const QString style = cell->field.style.value_or(QString());
            if (style != kFloating && style != kWholeRow)
                continue;
            // Only a picture picked in this editing session carries its upload name; any other
            // path (one a stored template holds) is no file of this user's to read and send.
            if (cell->fileKey.isEmpty())
                continue;
            // The old values, the field's place in the row and whether it is selected must all be
            // read before the field is changed. The lookups compare whole fields, so afterwards
            // the cell would no longer match its copy in the row.
            const CellImage img{objectKey(cell->fileKey), cell->field.exValue, cell->field.style, cell->field.value};
            const qsizetype i = printRow.row.field.indexOf(cell->field);
            const bool selected = printRow.row.selectField == cell->field;
            ImgData upload;
            upload.path = cell->field.exValue;
            upload.bytes = cell->bytes;
            upload.fileKey = img.key;
            uploads.append(std::move(upload));
            cell->field.exValue = img.key;
            // This style also makes the next save pass over the cell, although its fileKey is
            // still set.
            cell->field.style = kStored;
            cell->field.value.clear();
            // The body is made from the row, not from its cells, so the row's copy of the field
            // has to receive the object name as well.
            if (i >= 0)
                printRow.row.field[i] = cell->field;
            if (selected)
                printRow.row.selectField = cell->field;
            cellImages.append(img);
        }

        // A new image was made for the row in this editing session: it carries its upload name
        // (bytes alone may be the stored image, fetched to be shown). A path that came with the
        // stored template is left as it is.
        const QString path = printRow.row.rowImage.value_or(QString());
        // An upload name alone is not enough: there must also be a path that differs from the
        // stored image, or bytes to send. The row must further be marked as changed.
        const bool newImage = !printRow.imageFile.isEmpty() && ((!path.isEmpty() && path != printRow.rowImage) ||
                                                               printRow.imageBytes);
        if (!printRow.changed || !newImage)
            continue;
        // The replaced image is merely noted here; it has to survive if the save is refused, since
        // the rows then return to it.
        if (!printRow.rowImage.isEmpty())
            deletes << printRow.rowImage;
        const RowImage img{objectKey(printRow.imageFile), printRow.row.rowImage};
        ImgData upload;
        upload.path = path;
        upload.bytes = printRow.imageBytes;
        upload.fileKey = img.key;
        uploads.append(std::move(upload));
        printRow.row.rowImage = img.key;
        rowImages.append(img);
    }

    PrtTemplateData &t = printTemplate();
    t.name = name;
    QStringList ids;
    for (const qint64 id : billTypeIds)
        ids << QString::number(id);
    // Ids 3 and 8 become "3,8"; an empty list gives an empty text.
    t.billTypeId = ids.join(QLatin1Char(','));
    // Both copies are taken before the first suspension, so edits made while the request is under
    // way enter neither the body nor the rows kept after a success.
    QList<PrtTemplateDataRow> rows;
    Json rowsJson = Json::array();
    for (const PrintRow &printRow : templateRows) {
        rows.append(printRow.row);
        rowsJson.push_back(printRow.row.toJson());
    }

    RequestOptions options;
    options.failure = FailureShown::ByCaller;
    // Decides between creating and updating, and later tells whether the open template is still
    // the one that was sent.
    const std::optional<qint64> sentId = t.id;
    const QString sentBillTypes = t.billTypeId;
    // The images are stored before the template names them; the replaced ones go after it. A
    // failed upload sends nothing and counts as a refusal, so the editor stays with its changes.
    UploadMap uploadMap = ImageUtils::uploadsOf(uploads);
    // Read before the map is moved into the upload, as the names are needed again to settle the
    // pictures.
    const QStringList fresh = uploadMap.names();
    const bool stored = co_await ImageUtils::storePictures(std::move(uploadMap));
    ApiAnswer<Json> answer;
    // Stands until a request is answered, so a failed upload enters the refusal branch below
    // through its code.
    answer.code = -1;
    if (stored)
        answer = co_await apiRequest<Json>(sentId ? Method::PUT : Method::POST, kListPath, Json::object(),
                                           templateBody(t, rowsJson), options);
    // Another template may have been opened meanwhile; only the one sent takes the answer.
    PrtTemplateData &current = printTemplate();
    // For a template that was never saved the id is empty on both sides, so the name and the bill
    // types are compared too.
    const bool same = current.id == sentId && current.name == name && current.billTypeId == sentBillTypes;
    if (answer.ok) {
        uiToast(tt(QStringLiteral("模板保存成功!")));
        // With the id taken over, the next save of a new template becomes an update instead of
        // creating a second one.
        if (const std::optional<Json> id = dataValue(answer); same && id)
            if (const std::optional<qint64> newId = idOf(*id))
                current.id = newId;
    }
    if (!answer.ok || answer.code != 0) {
        // The rows take their images back, so that the next save sends them again.
        for (PrintRow &printRow : templateRows) {
            // No positions were remembered, so each image is looked for by its name in all rows. A
            // field lives in up to three places, the cell, the row's list and the selection, and
            // each copy has to be restored.
            for (const CellImage &img : cellImages) {
                for (const PrintCellPtr &cell : printRow.cells)
                    if (cell)
                        putFieldBack(cell->field, img);
                for (PrtTemplateDataRowField &field : printRow.row.field)
                    putFieldBack(field, img);
                if (printRow.row.selectField)
                    putFieldBack(*printRow.row.selectField, img);
            }
            // A row given another image in the meantime no longer holds this name and is left
            // alone.
            for (const RowImage &img : rowImages)
                if (printRow.row.rowImage == img.key)
                    printRow.row.rowImage = img.rowImage;
        }
        // A refused template names none of the fresh images; one taken with another code may.
        if (stored && !answer.ok)
            co_await ImageUtils::settlePictures(false, QStringList(), fresh);
        co_return answer.code;
    }

    // The template takes the rows as they were sent, not as they may have been edited since.
    if (same)
        current.row = rows;
    for (PrintRow &printRow : templateRows) {
        for (const RowImage &img : rowImages) {
            if (printRow.row.rowImage != img.key)
                continue;
            // The row now shows the stored image; a later save sends it only when it is replaced.
            printRow.rowImage = img.key;
            // An empty upload name keeps the next save from sending this image again, even if its
            // bytes are still held. With the stored name set above, a later replacement will also
            // list this image for removal.
            printRow.imageFile.clear();
            printRow.changed = false;
        }
    }
    // Replaced images are handed over on this path alone, once the saved template no longer needs
    // them.
    co_await ImageUtils::settlePictures(true, deletes, fresh);
    co_return answer.code;
}

// Sends the template's own settings without its rows. The answer's success is the whole result;
// nothing held by the model is changed here.
QCoro::Task<bool> PrintModel::updateTemplate(PrtTemplateData tmpl)
{
    const auto answer = co_await apiRequest<Json>(Method::PUT, QStringLiteral("other/template/prt/update"),
                                                  Json::object(), templateBody(tmpl, std::nullopt));
    co_return answer.ok;
}

QCoro::Task<bool> PrintModel::deleteTemplate(qint64 id)
{
    // A right that is not known counts as not granted. The caller gets false both for this and for
    // a refusal by the server, but the message here appears before anything is sent.
    if (!Firm::data.modifyTemplate.optional().value_or(false)) {
        uiToast(tt(QStringLiteral("你没有权限删除打印模板")));
        co_return false;
    }
    const auto answer = co_await apiRequest<Json>(Method::DELETE, kListPath, Json::object(), Json{{"id", id}});
    co_return answer.ok;
}

QCoro::Task<bool> PrintModel::topTemplate(qint64 id)
{
    // Which template comes first is the firm's, as changing one is.
    if (!Firm::data.modifyTemplate.optional().value_or(false)) {
        uiToast(tt(QStringLiteral("你没有权限修改打印模板")));
        co_return false;
    }
    const auto answer = co_await apiRequest<Json>(Method::POST, QStringLiteral("other/template/prt/top"),
                                                  Json::object(), Json{{"id", id}});
    co_return answer.ok;
}

// Builds two goods that between them cover the usual shapes: one with colours, sizes and serial
// numbers in a single spec, and one with two specs but no colour or size. Names are translated on
// each call, so the result follows the current language.
Json PrintModel::initExampleData()
{
    const QStringList none;
    Json first = Json::array();
    first.push_back(skuLine({1,
                             1,
                             1,
                             "件",
                             "大",
                             "红色",
                             1,
                             10.0,
                             10.0,
                             1,
                             1,
                             1.0,
                             0.0,
                             {QStringLiteral("12345"), QStringLiteral("443433313"), QStringLiteral("10413411"),
                              QStringLiteral("ad11233")}}));
    first.push_back(skuLine({1, 2, 1, "件", "中", "红色", 1, 10.0, 10.0, 1, 1, 1.0, 0.0, {QStringLiteral("11111")}}));
    first.push_back(skuLine({1, 3, 1, "件", "小", "红色", 1, 10.0, 10.0, 1, 1, 1.0, 0.0, none}));
    // The differences 1, 1, 1 and -10 add up to the -7 given for the goods below, just as the
    // quantities 1, 1, 1 and 2 make its 5.
    first.push_back(skuLine({1, 3, 2, "件", "小", "白色", 2, 20.0, 20.0, -10, 1, 1.0, 0.0, none}));
    Json second = Json::array();
    // Here 10 at a discount of 0.8 is 8, and taking off the round of 1 leaves the cart total of 7.
    second.push_back(skuLine({4, 0, 0, "包", "", "", 1, 10.0, 7.0, -2, 1, 0.8, 1.0, none, "包"}));
    second.push_back(skuLine({5, 0, 0, "箱", "", "", 2, 20.0, 20.0, 3, 3, 0.0, 1.0, none, "箱=3包"}));

    Json lines = Json::array();
    lines.push_back(goodsLine(1, tt(QStringLiteral("货品名称（打印示例）特别长的测试")), QStringLiteral("0101"),
                              QStringLiteral("A"), tt(QStringLiteral("件")), 5, -7, 1, 0.0, 50.0, 50.0,
                              QStringLiteral("备注1"), std::move(first)));
    // These figures are the sums of the two lines above, worked out by hand: quantity 1 + 2 = 3,
    // difference -2 + 3 = 1, total 10 + 20 = 30 and cart total 7 + 20 = 27. A change to a line has
    // to be carried over here.
    lines.push_back(goodsLine(2, tt(QStringLiteral("B货品")), QStringLiteral("0102"), QStringLiteral("B"),
                              tt(QStringLiteral("个")), 3, 1, 0.8, 1.0, 30.0, 27.0, tt(QStringLiteral("备注2")),
                              std::move(second)));
    return lines;
}
