/*
 * Lets the user adjust the prices, order and selection of some goods and share them as a mini
 * program or as a poster image. Opening the page starts two independent requests, one for the
 * prices and one for the code picture with its scene id, and each redraws when it answers. Edits
 * change only the list in memory; saving sends that list to the server, and sharing in either form
 * saves first. The dialogs and requests are coroutines that check whether the page still exists
 * after a wait. Since the list may be reloaded or reordered meanwhile, the ones that change a
 * goods remember its id and look it up again.
 */
#include "pages/base/goods/goods_share_page.h"

#include "model/bill/bill_math.h"
#include "model/common_model.h"
#include "model/firm.h"
#include "model/user_rights.h"
#include "network/api_request.h"
#include "network/server_area.h"
#include "services/image_utils.h"
#include "services/tencent_cos.h"
#include "util/env.h"
#include "util/json.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/logo_button.h"
#include "widgets/button/menu_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/goods/goods_price_widget.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/list/value_sheet.h"
#include "widgets/media/load_image.h"
#include "widgets/media/media_picker.h"
#include "widgets/mouse/mouse_moved_title.h"
#include "widgets/screen/page_parts.h"
#include "widgets/screen/page_pieces.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QAbstractButton>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStackedLayout>
#include <QUuid>
#include <QVBoxLayout>

#include <memory>

namespace {

// A record key the answer left out reads as its default.
template <class T> T valueOf(const Required<T> &field, T fallback = T{})
{
    return field.optional().value_or(std::move(fallback));
}

// Returns a copy. Whoever changes the entries has to assign the list back to goods.priceList, as
// the price dialogs below do.
QList<GoodsListPriceDataPriceList> priceListOf(const GoodsListPriceData &goods)
{
    return valueOf(goods.priceList);
}

QLabel *wrappedLabel(const QString &text, const TextStyle &style)
{
    QLabel *label = plainLabel(text, style.size, style.color);
    QFont f = label->font();
    f.setWeight(style.weight);
    label->setFont(f);
    label->setWordWrap(true);
    return label;
}

// A filled button has white text on the primary colour; the other kind has primary text and only
// the border.
ExButton *textButton(const QString &text, const QString &name, bool filled, std::function<void()> onPressed)
{
    ExButton::Params p;
    p.text = text;
    p.style = filled ? TextStyle{14.2, QFont::Normal, Qt::white} : TST::primary();
    p.borderColor = currentTheme().primary;
    if (filled)
        p.color = currentTheme().primary;
    p.height = 36;
    p.padding = QMargins(12, 0, 12, 0);
    p.onPressed = std::move(onPressed);
    auto *button = new ExButton(std::move(p));
    button->setObjectName(name);
    return button;
}

} // namespace

// Either all arguments are usable or an Error comes back; no partly filled Args leaves this
// method.
Result<GoodsSharePage::Args> GoodsSharePage::Args::fromVariant(const QVariant &arguments)
{
    const QVariantMap map = arguments.toMap();
    const QVariant list = map.value(QStringLiteral("idList"));
    if (!list.canConvert<QVariantList>())
        return Error{QStringLiteral("idList is no list")};
    Args args;
    for (const QVariant &v : list.toList()) {
        bool ok = false;
        // The conversion is tested, not the stored type, so the text "12" passes as 12. An empty
        // list passes too.
        const qint64 id = v.toLongLong(&ok);
        if (!ok)
            return Error{QStringLiteral("idList holds something other than integers")};
        args.idList << id;
    }
    // A missing or null scene id is allowed and means a new share; a value that is present but no
    // integer is an error. The code image below follows the same rule.
    if (const QVariant scene = map.value(QStringLiteral("sceneId")); scene.isValid() && !scene.isNull()) {
        bool ok = false;
        const qint64 id = scene.toLongLong(&ok);
        if (!ok)
            return Error{QStringLiteral("sceneId is no integer")};
        args.sceneId = id;
    }
    if (const QVariant code = map.value(QStringLiteral("codeImage")); code.isValid() && !code.isNull()) {
        if (!code.canConvert<QString>())
            return Error{QStringLiteral("codeImage is no text")};
        args.codeImage = code.toString();
    }
    return args;
}

// The ids are held twice: m_goodsIdList is what the requests use, while m_args keeps the arguments
// as the page was opened, which miniProgramPath() and saveFromButton() look at later.
GoodsSharePage::GoodsSharePage(const Args &args) : m_args(args), m_goodsIdList(args.idList)
{
    setObjectName(QStringLiteral("GoodsSharePage"));
    // The page floats over the one it was opened from, which stays visible behind it.
    backgroundColor = QColor(0, 0, 0, 110);
    // Purchase prices are never shared.
    for (const PriceLevelData &level : std::as_const(Firm::priceLevelList))
        if (!UserRights::isCostLevel(level))
            m_levelList << level;
    // The first level left after the filter is preselected. With none left, m_priceLevel stays
    // unset, and the code below tests it before use.
    if (!m_levelList.isEmpty())
        m_priceLevel = m_levelList.front();
    m_sceneId = args.sceneId;
    m_codeImage = args.codeImage;
}

GoodsSharePage::~GoodsSharePage() = default;

QCoro::Task<void> GoodsSharePage::loadData()
{
    // Side by side; each answer redraws on its own.
    loadGoodsSharePrice();
    // Neither task is awaited: both run on after being started, so loadData() finishes before the
    // data is there.
    buildACode();
    co_return;
}

QCoro::Task<void> GoodsSharePage::loadGoodsSharePrice(std::optional<qint64> levelId)
{
    const Alive alive = m_life.watch();
    // Numbers the requests. If the user picks level A and then B, A's answer carries 1 less than
    // m_priceRequest and is dropped, whichever comes first.
    const int request = ++m_priceRequest;
    QStringList ids;
    for (const qint64 id : std::as_const(m_goodsIdList))
        ids << QString::number(id);
    // The ids travel as one text, so 3, 8 and 15 become "3,8,15".
    Json query{{"id_list", jsonOf(ids.join(u','))}};
    // A level passed by the caller comes first, then the scene, then the preselected level. A
    // reopened share thus loads by its scene until the user picks a level; a new one has no scene
    // id at the first load and asks by level.
    if (levelId)
        query["level_id"] = *levelId;
    else if (m_sceneId)
        query["scene_id"] = *m_sceneId;
    else if (m_priceLevel)
        query["level_id"] = valueOf(m_priceLevel->id);
    const auto answer =
        co_await apiRequest<GoodsListPriceEntity>(Method::GET, QStringLiteral("mina/share/price"), std::move(query));
    // An older request answering late would put another level's prices under the chosen one.
    if (!alive || request != m_priceRequest)
        co_return;
    // The whole list is replaced, so prices and order come from the answer again.
    m_shareList = dataList(answer);
    rebuild();
}

QCoro::Task<void> GoodsSharePage::buildACode()
{
    const Alive alive = m_life.watch();
    // Without a stored code image a code is requested together with its scene id; otherwise the
    // stored picture is only downloaded.
    if (!m_codeImage) {
        const std::optional<Json> code = co_await CommonModel::buildGoodsAcCode(m_goodsIdList, m_sceneId);
        if (!alive)
            co_return;
        if (!code) {
            uiToast(tt(QStringLiteral("分享场景码还未生成或生成失败！暂无法进行分享")));
            co_return;
        }
        // The picture comes as Base64 text, which is plain ASCII, so Latin-1 loses nothing.
        const QByteArray stream = jsonMemberText(*code, "stream").toLatin1();
        m_codePicture = QByteArray::fromBase64(stream);
        const qint64 scene = strToInt(jsonMemberText(*code, "id"));
        m_sceneId = scene;
        // Marks the code as made on this page and not yet saved; saveSharePrice() uploads the
        // picture while this is set.
        m_newScene = scene;
        rebuild();
        co_return;
    }
    const std::optional<QByteArray> bytes =
        co_await ImageUtils::getNetImageBytes(*m_codeImage, QStringLiteral("?imageMogr2/crop/400x400/gravity/center"));
    if (!alive)
        co_return;
    // A failed download leaves this empty, and buildPoster() then leaves the code out.
    m_codePicture = bytes;
    rebuild();
}

// Answers whether the server accepted the share. Apart from the missing code picture it reports
// nothing itself, so the callers tell the user.
QCoro::Task<bool> GoodsSharePage::saveSharePrice()
{
    const Alive alive = m_life.watch();
    const qint64 levelId = m_priceLevel ? valueOf(m_priceLevel->id) : 0;
    // One row per price entry, not per goods: two goods with three and one entries give four rows,
    // and a goods without entries gives none. The price sent is the entry's, not goods.price,
    // which is why the price dialogs have to update the entries.
    Json goodsList = Json::array();
    for (const GoodsListPriceData &goods : std::as_const(m_shareList))
        for (const GoodsListPriceDataPriceList &entry : priceListOf(goods))
            goodsList.push_back(Json{{"goods_id", valueOf(goods.id)},
                                     {"spec_id", valueOf(entry.specId)},
                                     {"price", valueOf(entry.price)},
                                     {"level_price", valueOf(entry.levelPrice)},
                                     {"price_level_id", levelId}});
    if (m_newScene) {
        if (!m_codePicture) {
            uiToast(tt(QStringLiteral("小程序二维码还未生成，暂无法分享")));
            co_return false;
        }
        const QString firmId = Firm::data.firmId ? QString::number(*Firm::data.firmId) : QString();
        // For firm 12 this gives "mall/12/" followed by a fresh UUID without braces and ".png".
        // While a save has not succeeded, m_newScene stays set, so the next attempt uploads under
        // a new name.
        m_codeImage = QStringLiteral("mall/%1/%2.png").arg(firmId, QUuid::createUuid().toString(QUuid::WithoutBraces));
        // The save does not wait for the picture.
        TencentCos::instance().upload(*m_codeImage, *m_codePicture);
    }
    Json body{{"share_type", 2},        {"owner_id", jsonOf(Firm::data.ownerId)}, {"scene_id", jsonOf(m_sceneId)},
              {"tips", jsonOf(m_tips)}, {"goods_list", std::move(goodsList)},     {"code_image", jsonOf(m_codeImage)}};
    const auto answer =
        co_await apiRequest<Json>(Method::POST, QStringLiteral("mina/share/save"), Json::object(), std::move(body));
    // The page is gone, so its members are off limits, but the caller still learns how the save
    // went.
    if (!alive)
        co_return answer.ok;
    if (answer.ok)
        m_newScene.reset();
    co_return answer.ok;
}

QString GoodsSharePage::miniProgramPath() const
{
    QString path =
        QStringLiteral("pages/home/index?firmId=%1&server=%2&ownerId=%3&sceneId=%4")
            .arg(Firm::data.firmId ? QString::number(*Firm::data.firmId) : QString(), ServerArea::currArea().server,
                 Firm::data.ownerId ? QString::number(*Firm::data.ownerId) : QString(),
                 m_sceneId ? QString::number(*m_sceneId) : QString());
    // Decided by the ids the page was opened with, not by what is left in the list: opened with
    // goods 40 alone, the path ends in "&goodsId=40"; opened with three goods of which two were
    // removed, it has no such part.
    if (m_args.idList.size() <= 1 && !m_shareList.isEmpty())
        path += QStringLiteral("&goodsId=") + QString::number(valueOf(m_shareList.front().id));
    return path;
}

// kind is "image" for the poster; any other value takes the mini program way.
QCoro::Task<void> GoodsSharePage::shareTo(QString kind)
{
    const Alive alive = m_life.watch();
    // The scene id goes into the path and into the name of the image file, so nothing can be
    // shared before buildACode() has answered.
    if (!m_sceneId) {
        uiToast(tt(QStringLiteral("分享场景码还未生成或生成失败！暂无法进行分享")));
        co_return;
    }
    // Saved before sharing, so that the server holds the prices now on the page by the time the
    // share goes out.
    const bool saved = co_await saveSharePrice();
    if (!alive)
        co_return;
    if (!saved) {
        co_await uiTips(QString(), {.title = tt(QStringLiteral("分享信息保存失败，将无法分享"))});
        co_return;
    }
    uiToast(tt(QStringLiteral("正在构建图片......")), 10000);
    if (kind == QStringLiteral("image")) {
        const std::optional<QByteArray> png = co_await m_poster.capture(6);
        if (!alive)
            co_return;
        std::optional<QString> failure;
        if (png && !png->isEmpty()) {
            // This saved is the result of handing over the file and hides the outer bool. For
            // scene 88 the name passed is "share_88".
            const Result<std::optional<QString>> saved = co_await MediaPicker::shareBytesFile(
                *png, QStringLiteral("share_") + QString::number(*m_sceneId), QStringLiteral("image/png"));
            if (!saved)
                failure = saved.error().message;
        }
        // The building toast goes; a failed write is told after it, so it is not dismissed with it.
        uiDismissToasts();
        if (failure)
            uiToast(*failure);
        co_return;
    }
    const QString path = miniProgramPath();
    qDebug().noquote() << "goods share page:" << path;
    // On the desktop the user is asked to scan with the phone; elsewhere shareToPhone() sends a
    // card.
    if (ENV::desktopMode) {
        co_await CommonModel::shareDesktopMiniProgram(path, tt(QStringLiteral("请打开手机微信扫码预览商品")));
        co_return;
    }
    co_await shareToPhone(path);
}

QCoro::Task<void> GoodsSharePage::shareToPhone(QString path)
{
    const Alive alive = m_life.watch();
    std::optional<QString> cover;
    // The first goods with a photo provides the cover, so moving a goods to the front can change
    // it.
    for (const GoodsListPriceData &goods : std::as_const(m_shareList))
        if (const QString photo = valueOf(goods.photo); !photo.isEmpty()) {
            cover = photo;
            break;
        }
    // Count and prompt are taken before the question below, so the card describes the list as it
    // was when sharing began.
    const int count = int(m_shareList.size());
    const QString tips = m_tips;
    if (!cover) {
        const bool go = co_await uiConfirm(tt(QStringLiteral("所选货品没有图片，系统将用默认图片分享，确认继续吗？")));
        if (!alive || !go)
            co_return;
        cover = QStringLiteral("sys/share/goods_share.jpg");
    }
    // The cover is cropped from its centre to a square of 640 by 640.
    const QString picture = ImageUtils::imageUrl(*cover, QStringLiteral("?imageMogr2/crop/640x640/gravity/center"));
    // The user's prompt serves as the card's title. When it is empty, a sentence with the firm's
    // name and the number of goods takes its place.
    co_await CommonModel::shareMiniProgramCard(
        tips.isEmpty() ? ttArgs(QStringLiteral("%s向你分享%s款货品"), {Firm::data.firmName, QString::number(count)})
                       : tips,
        tt(QStringLiteral("点击查看详情")), path, picture);
}

void GoodsSharePage::chooseLevel(int index)
{
    if (index < 0 || index >= m_levelList.size())
        return;
    m_priceLevel = m_levelList.at(index);
    // Passing the id makes the level win over the scene id in the request, which a reopened share
    // would otherwise use.
    loadGoodsSharePrice(valueOf(m_priceLevel->id)); // not awaited
}

// The prompt is used in three places: at the top of the poster, in the saved share, and as the
// title of the card sent from a phone.
QCoro::Task<void> GoodsSharePage::editTips()
{
    const Alive alive = m_life.watch();
    InputDialogArgs args;
    args.iniValue = m_tips;
    args.maxLines = 3;
    args.crossAxisAlignment = Qt::AlignLeft;
    args.textAlign = Qt::AlignLeft;
    const std::optional<QString> typed =
        co_await showInputDialog(tt(QStringLiteral("请输入分享提示语")), std::move(args));
    if (!alive)
        co_return;
    // Leaving the dialog clears the prompt too.
    m_tips = typed.value_or(QString());
    rebuild();
}

QCoro::Task<void> GoodsSharePage::editPrice(int index)
{
    const Alive alive = m_life.watch();
    if (index < 0 || index >= m_shareList.size())
        co_return;
    // A goods with exactly one price entry gets the simple input dialog; any other number goes to
    // the dialog with one field per entry.
    if (priceListOf(m_shareList.at(index)).size() != 1) {
        co_await editSpecPrices(index);
        co_return;
    }
    // The position may be out of date once the dialog closes, so the id is what gets kept.
    const qint64 goodsId = valueOf(m_shareList.at(index).id);
    InputDialogArgs args;
    args.keyboardType = KeyboardType::number(true, false);
    args.decimalPlaces = BillMath::priceDecimals();
    args.maxLength = 10;
    args.iniValue = roundToPrice(m_shareList.at(index).price.value_or(0));
    const QString levelName = m_priceLevel ? valueOf(m_priceLevel->name) : QString();
    const std::optional<QString> typed =
        co_await showInputDialog(tt(QStringLiteral("请输入新的")) + u' ' + levelName, std::move(args));
    if (!alive || !typed)
        co_return;
    // The list may have been reloaded meanwhile: the goods is found again by its id.
    for (GoodsListPriceData &goods : m_shareList) {
        if (valueOf(goods.id) != goodsId)
            continue;
        const double price = strToDouble(*typed);
        // Both places are set: goods.price is what the poster shows, and the entry is what
        // saveSharePrice() sends. Setting one alone would make them differ.
        goods.price = price;
        QList<GoodsListPriceDataPriceList> entries = priceListOf(goods);
        if (!entries.isEmpty())
            entries.front().price = price;
        goods.priceList = entries;
        break;
    }
    rebuild();
}

QCoro::Task<void> GoodsSharePage::editSpecPrices(int index)
{
    const Alive alive = m_life.watch();
    // Copies, because the list may be replaced while the dialog is open. The index is valid here,
    // as editPrice() has checked it and nothing was awaited in between.
    const GoodsListPriceData goods = m_shareList.at(index);
    const QList<GoodsListPriceDataPriceList> entries = priceListOf(goods);
    const QString levelName = m_priceLevel ? valueOf(m_priceLevel->name) : QString();
    const TextStyle text{14.2, QFont::Normal, currentTheme().page.text};

    auto *header = new QWidget;
    auto *headRow = new QHBoxLayout(header);
    headRow->setContentsMargins(15, 10, 15, 5);
    headRow->addWidget(wrappedLabel(tt(QStringLiteral("请输入新的")) + u' ' + levelName,
                                    TextStyle{16, QFont::Bold, currentTheme().page.text}),
                       1);
    // The reset button is made before the fields exist, so its closure shares this list and sees
    // the fields added further down. The guarded pointers turn null when a field is destroyed.
    auto fields = std::make_shared<QList<QPointer<TextEditor>>>();
    headRow->addWidget(
        textButton(tt(QStringLiteral("重置")), QStringLiteral("specPriceReset"), false, [fields, entries] {
            // Puts the level's own price back into each field, or empties the field where the
            // entry has none. Only the text changes; the prices follow when the dialog is
            // confirmed.
            for (int i = 0; i < fields->size() && i < entries.size(); ++i)
                if (TextEditor *field = fields->at(i))
                    field->setText(entries.at(i).levelPrice.isSet() ? roundToPrice(*entries.at(i).levelPrice.optional())
                                                                    : QString());
        }));

    auto *body = new QWidget;
    auto *rows = new QVBoxLayout(body);
    rows->setContentsMargins(15, 0, 15, 0);
    for (const GoodsListPriceDataPriceList &entry : entries) {
        auto *row = new QHBoxLayout;
        row->addWidget(wrappedLabel(valueOf(entry.specName), text), 1);
        TextEditor::Params p;
        p.initialText = roundToPrice(valueOf(entry.price));
        p.keyboardType = KeyboardType::number(true, false);
        p.decimalLength = BillMath::priceDecimals();
        p.maxLength = 10;
        p.textAlign = Qt::AlignRight;
        p.width = 120;
        auto *field = new TextEditor(std::move(p));
        field->setObjectName(QStringLiteral("specPrice"));
        *fields << field;
        row->addWidget(field);
        rows->addLayout(row);
    }
    // Read when the dialog closes, while its fields still exist.
    auto typed = std::make_shared<QStringList>();
    ConfirmDialogArgs args;
    // Adds one text per field, in the order of the entries, so typed and entries can be matched by
    // position.
    args.onConfirm = [fields, typed] {
        for (const QPointer<TextEditor> &field : std::as_const(*fields))
            *typed << (field ? field->text() : QString());
    };
    const QVariant answer = co_await showConfirmContentDialog(header, body, std::move(args));
    // A dialog closed without confirming leaves typed empty, and the comparison of sizes makes
    // sure there is a text for each entry shown.
    if (!alive || answer != QVariant(true) || typed->size() != entries.size())
        co_return;
    for (GoodsListPriceData &shared : m_shareList) {
        if (valueOf(shared.id) != valueOf(goods.id))
            continue;
        QList<GoodsListPriceDataPriceList> changed = priceListOf(shared);
        // Entries are matched by position, and the loop ends with the shorter list should a reload
        // have changed their number.
        for (int i = 0; i < changed.size() && i < typed->size(); ++i) {
            // An emptied field means a price of 0. With "12.5" and "" typed for specs 7 and 9, the
            // entries become 12.5 and 0; if 9 is the default spec, the goods itself shows 0.
            const double price = typed->at(i).isEmpty() ? 0 : strToDouble(typed->at(i));
            changed[i].price = price;
            if (valueOf(changed[i].specId) == valueOf(shared.defSpecId))
                shared.price = price;
        }
        shared.priceList = changed;
        break;
    }
    rebuild();
}

void GoodsSharePage::moveToFront(int index)
{
    // Also catches the -1 that openOrderSheet() passes when the goods is no longer in the list;
    // moveToEnd() and removeGoods() do the same.
    if (index < 0 || index >= m_shareList.size())
        return;
    m_shareList.move(index, 0);
    rebuild();
}

void GoodsSharePage::moveToEnd(int index)
{
    if (index < 0 || index >= m_shareList.size())
        return;
    // The last position is size minus 1: with five goods, the one at 1 goes to 4 and those behind
    // it move up by one.
    m_shareList.move(index, m_shareList.size() - 1);
    rebuild();
}

void GoodsSharePage::removeGoods(int index)
{
    // The share keeps at least one goods.
    if (index < 0 || index >= m_shareList.size() || m_shareList.size() <= 1)
        return;
    m_shareList.removeAt(index);
    rebuild();
}

QCoro::Task<void> GoodsSharePage::openOrderSheet(int index)
{
    const Alive alive = m_life.watch();
    if (index < 0 || index >= m_shareList.size())
        co_return;
    // Kept because the list may change while the sheet is open; the position is looked up again by
    // this id afterwards.
    const qint64 goodsId = valueOf(m_shareList.at(index).id);
    ValueSheetArgs args;
    // This heading takes its colon from the locale.
    args.heading = chosenHeading(valueOf(m_shareList.at(index).name), true, tt(QStringLiteral("：")));
    args.look = ValueSheetLook::outlined;
    args.bottomMargin = 0;
    // Each entry answers its own name.
    const auto entry = [](const QString &text, const QString &name) { return ValueSheetEntry{text, name, name}; };
    args.entries = {entry(tt(QStringLiteral("置顶")), QStringLiteral("shareToFront")),
                    entry(tt(QStringLiteral("置尾")), QStringLiteral("shareToEnd")),
                    entry(tt(QStringLiteral("删除")), QStringLiteral("shareRemove"))};
    const QVariant chosen = co_await showValueSheet(std::move(args));
    // An invalid answer means that no entry was chosen.
    if (!alive || !chosen.isValid())
        co_return;
    const int at = [&] {
        for (int i = 0; i < m_shareList.size(); ++i)
            if (valueOf(m_shareList.at(i).id) == goodsId)
                return i;
        return -1;
    }();
    const QString key = chosen.toString();
    if (key == QStringLiteral("shareToFront"))
        moveToFront(at);
    else if (key == QStringLiteral("shareToEnd"))
        moveToEnd(at);
    else if (key == QStringLiteral("shareRemove"))
        removeGoods(at);
}

void GoodsSharePage::onSaveInfo()
{
    saveFromButton(); // not awaited
}

QCoro::Task<void> GoodsSharePage::saveFromButton()
{
    QPointer<GoodsSharePage> self(this);
    // Read before the wait, because m_args belongs to the page, which may be gone afterwards. The
    // success toast needs no page and is shown either way.
    const bool reopened = m_args.sceneId.has_value();
    const bool saved = co_await saveSharePrice();
    if (!saved)
        co_return;
    uiToast(tt(QStringLiteral("分享已成功保存到分享管理中")));
    // Leaves only a share that was reopened, and only while this page is on top; otherwise back()
    // would act on some other page opened meanwhile.
    if (self && reopened && Routes::inst().navigatorKey()->top() == self)
        Routes::inst().back();
}

QWidget *GoodsSharePage::title()
{
    auto *t = new QLabel(tt(QStringLiteral("货品分享")));
    t->setAlignment(Qt::AlignCenter);
    return new MouseMovedTitle(t, {.alignment = Qt::AlignCenter, .padding = QMargins(0, 0, 0, 0)});
}

QList<QWidget *> GoodsSharePage::buildHeaderActions()
{
    return {saveButton()};
}

QWidget *GoodsSharePage::buildBody()
{
    const auto &page = currentTheme().page;
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("shareBody"));
    fillBackground(body, page.card);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(12, 10, 12, 12);
    column->setSpacing(10);

    auto *tools = new QHBoxLayout;
    // The button closures hold this guarded pointer and do nothing once the page has been
    // destroyed.
    QPointer<GoodsSharePage> self(this);
    tools->addWidget(textButton(tt(QStringLiteral("提示语")), QStringLiteral("shareTipsButton"), false, [self] {
        if (self)
            self->editTips(); // not awaited
    }));
    tools->addStretch(1);
    MenuButton::Params menu;
    // The items follow the order of m_levelList, because the menu reports an index that
    // chooseLevel() applies to that list.
    for (const PriceLevelData &level : std::as_const(m_levelList))
        menu.items << valueOf(level.name);
    menu.selectedIndex = -1;
    // Levels are compared by id. Without a chosen level the loop does not run, and -1 leaves
    // nothing selected.
    for (int i = 0; m_priceLevel && i < m_levelList.size(); ++i)
        if (valueOf(m_levelList.at(i).id) == valueOf(m_priceLevel->id))
            menu.selectedIndex = i;
    menu.menuTextStyle = TextStyle{14.2, QFont::Normal, page.text};
    menu.selectedTextStyle = TST::primary();
    menu.onSelected = [self](int index) {
        if (self)
            self->chooseLevel(index);
    };
    auto *levels = new MenuButton(std::move(menu));
    levels->setObjectName(QStringLiteral("shareLevelMenu"));
    tools->addWidget(levels);
    column->addLayout(tools);

    // Ties the poster to m_poster, which shareTo() asks for the image. The tools above and the
    // buttons below lie outside this widget and so stay out of the picture.
    auto *poster = new WidgetsToImage(buildPoster(), m_poster);
    poster->setObjectName(QStringLiteral("sharePoster"));
    column->addWidget(poster);
    column->addStretch(1);

    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(12);
    bottom->addWidget(textButton(tt(QStringLiteral("分享小程序")), QStringLiteral("shareMiniProgram"), true,
                                 [self] {
                                     if (self)
                                         self->shareTo(QStringLiteral("miniProg")); // not awaited
                                 }),
                      1);
    bottom->addWidget(textButton(tt(QStringLiteral("分享图片")), QStringLiteral("shareImage"), true,
                                 [self] {
                                     if (self)
                                         self->shareTo(QStringLiteral("image")); // not awaited
                                 }),
                      1);
    column->addLayout(bottom);
    return body;
}

QWidget *GoodsSharePage::buildPoster()
{
    const auto &page = currentTheme().page;
    auto *poster = new QWidget;
    fillBackground(poster, page.card);
    auto *column = new QVBoxLayout(poster);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(10);
    if (!m_tips.isEmpty()) {
        auto *tips = wrappedLabel(m_tips, TextStyle{15, QFont::Bold, page.text});
        tips->setObjectName(QStringLiteral("shareTips"));
        column->addWidget(tips);
    }
    // kPosterGoods limits the poster alone; saving and the number on the card cover the whole
    // list.
    for (int i = 0; i < m_shareList.size() && i < kPosterGoods; ++i)
        column->addWidget(buildGoodsItem(i));
    if (m_codePicture)
        column->addWidget(buildCode(), 0, Qt::AlignHCenter);
    column->addStretch(1);
    // The fixed vertical policy keeps the poster at the height of its content, and the stretch in
    // the body takes up the rest.
    poster->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return poster;
}

QWidget *GoodsSharePage::buildGoodsItem(int index)
{
    const GoodsListPriceData &goods = m_shareList.at(index);
    const auto &page = currentTheme().page;
    auto *item = new QWidget;
    item->setObjectName(QStringLiteral("shareGoods"));
    auto *column = new QVBoxLayout(item);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    const QString photo = valueOf(goods.photo);
    QWidget *picture = nullptr;
    if (!photo.isEmpty()) {
        LoadImageArgs args;
        args.path = photo;
        args.source = ImgSource::net;
        args.cosStyle = QStringLiteral("?imageMogr2/crop/640x640/gravity/center");
        args.fit = ImageFit::cover;
        picture = new LoadImage(std::move(args));
        // Keeps room for the photo before it has loaded.
        picture->setMinimumHeight(200);
    } else {
        picture = new LoadAssetImage(ENV::darkMode ? QStringLiteral("none_goods_dark") : QStringLiteral("none_goods"),
                                     std::nullopt, 60);
        picture->setFixedHeight(60);
    }
    auto *photoButton = new statepage::RowButton(picture, page.rowOverlay);
    photoButton->setObjectName(QStringLiteral("shareGoodsPhoto"));
    QPointer<GoodsSharePage> self(this);
    // A long press opens the order sheet. The index is that of this drawing; changes to the list
    // are followed by a redraw, and openOrderSheet() checks the range again.
    connect(photoButton, &statepage::RowButton::longPressed, this, [self, index] {
        if (self)
            self->openOrderSheet(index); // not awaited
    });
    column->addWidget(photoButton);

    auto *name = wrappedLabel(valueOf(goods.name), TextStyle{14.2, QFont::Normal, page.text});
    name->setObjectName(QStringLiteral("shareGoodsName"));
    column->addWidget(name);

    GoodsPriceWidget::Params price;
    price.price = goods.price;
    const double defPrice = valueOf(goods.defPrice);
    // The default price appears as the original price only when it is higher: 20 against a shared
    // 15 shows both, 15 against 15 shows just one. A missing shared price counts as 0 in this
    // comparison.
    if (defPrice > goods.price.value_or(0))
        price.originPrice = defPrice;
    auto *priceLine = new statepage::RowButton(new GoodsPriceWidget(std::move(price)), page.rowOverlay);
    priceLine->setObjectName(QStringLiteral("shareGoodsPrice"));
    // Keeps the line no wider than its content, so only the price reacts to a click and not the
    // empty space beside it.
    priceLine->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    connect(priceLine, &statepage::RowButton::clicked, this, [self, index] {
        if (self)
            self->editPrice(index); // not awaited
    });
    column->addWidget(priceLine, 0, Qt::AlignLeft);
    return item;
}

// Call it only when m_codePicture has a value, as buildPoster() does; it is dereferenced below
// without a test.
QWidget *GoodsSharePage::buildCode()
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("shareCode"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 10, 0, 0);
    column->setSpacing(6);

    auto *stack = new QWidget;
    stack->setFixedSize(100, 100);
    auto *layers = new QStackedLayout(stack);
    // Shows all layers at once instead of only the current one.
    layers->setStackingMode(QStackedLayout::StackAll);
    LoadImageArgs args;
    args.source = ImgSource::bytes;
    args.bytes = *m_codePicture;
    args.width = 100;
    args.height = 100;
    args.fit = ImageFit::contain;
    auto *code = new LoadImage(std::move(args));
    code->setObjectName(QStringLiteral("shareCodeImage"));
    auto *logoBox = new QWidget;
    auto *logoRow = new QVBoxLayout(logoBox);
    logoRow->setContentsMargins(0, 0, 0, 0);
    logoRow->addWidget(new LogoButton(45, 45, false), 0, Qt::AlignCenter);
    // The first widget added becomes the current one, which this mode keeps on top, so the logo
    // lies over the code. Adding the code first would hide the logo behind it.
    layers->addWidget(logoBox);
    layers->addWidget(code);
    column->addWidget(stack, 0, Qt::AlignHCenter);

    auto *caption = wrappedLabel(tt(QStringLiteral("长按识图扫码查看详情")),
                                 TextStyle{12, QFont::Normal, currentTheme().page.secondaryText});
    caption->setAlignment(Qt::AlignCenter);
    column->addWidget(caption);
    return box;
}
