/*
 * Loads the shop's record into a form and writes it back together with its picture. loadData
 * splits the record into m_shop, m_texts and m_picture; buildBody makes the editors from the
 * latter two, and the editors write each change back to m_texts. save() asks for confirmation,
 * prepares copies of the picture and the record, and closes the page with true once the save has
 * succeeded. m_saving covers that whole path, the confirmation included.
 */
#include "pages/mall/mall_shop_info_page.h"

#include "model/mall_model.h"
#include "network/api_request.h"
#include "services/image_utils.h"
#include "services/tencent_cos.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/card/field_card.h"
#include "widgets/editor/item_editor.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/media/select_image.h"
#include "widgets/module/module_icon.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

namespace {

constexpr int kTitleWidth = 80;
constexpr qint64 kHelpModule = 706;

struct FieldSetup
{
    QString title;
    int maxLength;
    int maxLines;
    int height; // 0: one line's own height
};

FieldSetup fieldSetup(MallShopInfoPage::Field f)
{
    switch (f) {
    case MallShopInfoPage::Name: return {tt(QStringLiteral("网店名称")), 200, 1, 0};
    case MallShopInfoPage::Tel: return {tt(QStringLiteral("联系电话")), 100, 1, 0};
    case MallShopInfoPage::Profile: return {tt(QStringLiteral("网店简介")), 500, 14, 250};
    case MallShopInfoPage::Address: return {tt(QStringLiteral("地址")), 200, 4, 0};
    }
    // The switch handles each Field and has no default, so this is reached only by a value outside
    // the enum.
    return {};
}

QLabel *rowTitle(const QString &text)
{
    auto *l = plainLabel(text, 14.2, currentTheme().page.text);
    l->setFixedWidth(kTitleWidth);
    return l;
}

// The picture as the page shows it after loading: stored under "shop_image", or empty.
ImgData storedPicture(const std::optional<QString> &name)
{
    ImgData img;
    img.source = ImgSource::net;
    // An empty name is treated like a missing one. Otherwise path and fileKey both take the stored
    // name, and fileKey is the one save() puts into the record.
    if (name && !name->isEmpty()) {
        img.path = *name;
        img.fileKey = *name;
    }
    return img;
}

} // namespace

MallShopInfoPage::MallShopInfoPage(std::optional<MallHomeData> row) : m_row(std::move(row))
{
    setObjectName(QStringLiteral("MallShopInfoPage"));
    // Until the record arrives: an empty picture of a file yet to be picked.
    m_picture.source = ImgSource::file;
    m_picture.exName = QString();
}

QWidget *MallShopInfoPage::title()
{
    return videoTitle(tt(QStringLiteral("网店展示信息")), {.id = kHelpModule}, 0, QStringLiteral("shopInfoTitle"),
                      QStringLiteral("shopInfoVideo"));
}

QWidget *MallShopInfoPage::buildBody()
{
    using namespace Layouting;
    const PageStyle &st = currentTheme().page;

    auto *note = plainLabel(tt(QStringLiteral("此处添加网店展示信息，可在商城->首页设计->添加店铺介绍组件栏目，然后小程序首页显示。")),
                            11, st.secondaryText);
    note->setWordWrap(true);
    note->setObjectName(QStringLiteral("shopInfoNote"));

    // Each build makes new editors and overwrites m_fields, so a pointer taken from field() before
    // a rebuild is not the editor now in the form. onChanged outlives this call and therefore
    // captures f by value; st is used only while building.
    auto editorFor = [this, &st](Field f) {
        const FieldSetup setup = fieldSetup(f);
        ItemEditor::Params p;
        p.title = rowTitle(setup.title);
        p.titleWidth = kTitleWidth;
        p.iniValue = m_texts[size_t(f)];
        p.maxLength = setup.maxLength;
        p.maxLines = setup.maxLines;
        p.height = setup.height;
        p.fillColor = st.pageBackground;
        p.margin = QMargins(0, 5, 0, 5);
        p.onChanged = [this, f](const QString &text) { m_texts[size_t(f)] = text; };
        auto *editor = new ItemEditor(std::move(p));
        editor->setObjectName(QStringLiteral("shopInfoField%1").arg(int(f)));
        m_fields[size_t(f)] = editor;
        return editor;
    };

    auto *pictureRow = new QWidget;
    pictureRow->setObjectName(QStringLiteral("shopInfoPictureRow"));
    auto *pictureLine = new QHBoxLayout(pictureRow);
    pictureLine->setContentsMargins(0, 5, 0, 5);
    pictureLine->setSpacing(0);
    auto *pictureTitle = rowTitle(tt(QStringLiteral("网店图片")));
    pictureLine->addWidget(pictureTitle, 0, Qt::AlignTop);
    // The slot gets the address of m_picture and not a copy, so loadData assigns to that same
    // member and save() reads from it.
    m_pictureSlot = new SelectFullWidthImage({.imgData = &m_picture});
    m_pictureSlot->setObjectName(QStringLiteral("shopInfoPicture"));
    pictureLine->addWidget(m_pictureSlot, 1);

    // The rows need not follow the enum: the picture stands between Tel and Profile, and a Field
    // value serves only to pick the setup, text and editor.
    auto *card = FieldCard::column({editorFor(Name), editorFor(Tel), pictureRow, editorFor(Profile), editorFor(Address)});
    card->setObjectName(QStringLiteral("shopInfoCard"));
    return Column{Margins{10, 10, 10, 10}, note, Space{10}, card, Stretch{}}.emerge();
}

QCoro::Task<void> MallShopInfoPage::loadData()
{
    QPointer<MallShopInfoPage> self(this);
    std::optional<MallShopData> shop = co_await MallModel::getShopInfo();
    if (!self)
        co_return;
    // Set even when no record came; the form then keeps its empty texts and the picture set in the
    // constructor.
    m_loaded = true;
    if (!shop)
        co_return;
    m_shop = std::move(*shop);
    m_picture = storedPicture(m_shop.shopImage);
    // The order must match Field, which indexes this array: Tel is 1 and so reads the second text.
    m_texts = {m_shop.name.value_or(QString()), m_shop.tel.value_or(QString()), m_shop.profile.value_or(QString()),
               m_shop.address.value_or(QString())};
    // The editors take their text as an initial value when they are made, so the loaded texts need
    // new editors.
    rebuild();
}

void MallShopInfoPage::onSaveInfo()
{
    save(); // not awaited: it ends with the user's answer and the server's
}

QCoro::Task<void> MallShopInfoPage::save()
{
    // One save at a time: a second success would go back a second time.
    if (m_saving)
        co_return;
    m_saving = true;
    setFocus(Qt::OtherFocusReason);
    QPointer<MallShopInfoPage> self(this);
    const bool yes = co_await uiConfirm(tt(QStringLiteral("确认保存吗？")));
    if (!self)
        co_return;
    if (!yes) {
        // Without this reset a declined confirmation would block each later save at the test
        // above.
        m_saving = false;
        co_return;
    }

    // Prepared on a copy: a refused save leaves the picture as the user sees it, and the next
    // save names a new picture afresh.
    QStringList deleteList;
    UploadMap uploads;
    ImgData picture = m_picture;
    ImageUtils::getCosData(deleteList, picture, QStringLiteral("mall"), uploads);
    // Starting from the loaded record sends back unchanged what this form does not edit.
    MallShopData shop = m_shop;
    // Read only after getCosData has worked on the copy, since a new picture gets its name there.
    shop.shopImage = picture.fileKey;
    shop.name = m_texts[Name];
    shop.profile = m_texts[Profile];
    shop.address = m_texts[Address];
    shop.tel = m_texts[Tel];

    // A row with id 7 gives a PUT with home_id 7; no row, or a row without an id, gives a POST.
    const std::optional<qint64> homeId = m_row ? m_row->id : std::nullopt;
    Json body = Json::object();
    body["home_id"] = jsonOf(homeId);
    body["shop_info"] = shop.toJson();
    // The picture is stored before the shop names it; the replaced one goes after both.
    auto write = [&body, homeId]() -> QCoro::Task<bool> {
        // body is moved out here, so write can send it only once; it lives in save()'s frame,
        // which is suspended meanwhile.
        const auto answer = co_await apiRequest<Json>(homeId ? Method::PUT : Method::POST,
                                                      QStringLiteral("mall/shop/info"), Json::object(), std::move(body));
        co_return answer.ok;
    };
    const ImageUtils::PictureSave stored =
        co_await ImageUtils::saveWithPictures(write, std::move(deleteList), std::move(uploads));
    if (!stored.saved()) {
        // Released only on failure, for another try; after a success the flag stays set while the
        // page closes.
        if (self)
            m_saving = false;
        co_return; // the client or the upload has shown why
    }
    // The message needs no page, so it appears even if the page was closed during the save; only
    // the closing depends on self.
    uiToast(tt(QStringLiteral("店铺信息保存成功!")));
    if (self)
        closeWithResult(QVariant(true));
}
