/*
 * Builds the read-only column of a goods' shop data from a const model. The constructor and
 * refresh both go through build, which retires the previous content and makes each row anew, so a
 * change of the model shows only after a refresh. The picture lists are copied into members before
 * their widgets are made, because those widgets are handed the lists' addresses. A section without
 * pictures or video gets a short line saying so in their place.
 */
#include "pages/base/goods/mall_panel_widget.h"

#include "pages/base/goods/goods_mall_widget.h"
#include "util/translate.h"
#include "widgets/card/field_card.h"
#include "widgets/card/grey_divider.h"
#include "widgets/layout/retire_layout.h"
#include "widgets/media/select_image.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr double kTextSize = 14.2;

// Only the title is translated here, so a value made of fixed words must come in translated. With
// an empty value the line ends in its colon and serves as the heading of the rows below it.
QLabel *line(const QString &title, const QString &value, const QString &name)
{
    QLabel *label = plainLabel(tt(title) + tt(QStringLiteral("：")) + value, kTextSize, currentTheme().page.text);
    label->setWordWrap(true);
    label->setObjectName(name);
    label->setContentsMargins(0, 6, 0, 6);
    return label;
}

QLabel *none(const QString &name)
{
    QLabel *label = plainLabel(tt(QStringLiteral("无")), kTextSize, currentTheme().page.text);
    label->setObjectName(name);
    label->setContentsMargins(0, 2, 0, 6);
    return label;
}

} // namespace

MallPanelWidget::MallPanelWidget(const GoodsInfoModel &model, QWidget *parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("mallPanelWidget"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    build();
}

MallPanelWidget::~MallPanelWidget() = default;

void MallPanelWidget::refresh()
{
    build();
}

// trcheck: shown
void MallPanelWidget::build()
{
    // Must come before m_content is pointed at the new widget at the end, or the previous column
    // would stay in the layout. On the first build m_content is still null.
    retireLayoutWidget(m_column, m_content);
    const GoodsInfoModel &m = m_model;
    QList<QWidget *> rows;
    rows << line(QStringLiteral("上架状态"), tt(m.shelves ? QStringLiteral("已上架") : QStringLiteral("未上架")),
                 QStringLiteral("mallPanelShelves"));
    // The quantity is text: only exactly "0" reads as no limit, and other values are shown as they
    // stand.
    rows << line(QStringLiteral("起订量"), m.moqCtrl == QLatin1String("0") ? tt(QStringLiteral("不限制")) : m.moqCtrl,
                 QStringLiteral("mallPanelMoq"));
    // Off the shelves the line says none, whatever names the model holds; on the shelves an empty
    // name list means no restriction, not that nobody may buy.
    QString customers = tt(QStringLiteral("无"));
    if (m.shelves)
        customers = m.shelvesTpNames.isEmpty() ? tt(QStringLiteral("不限制，全部客户")) : m.shelvesTpNames;
    rows << line(QStringLiteral("限定客户"), customers, QStringLiteral("mallPanelCustomers"));

    rows << line(QStringLiteral("其它主图"), QString(), QStringLiteral("mallPanelExtraTitle"));
    // The member is filled, not a local list: the widget below keeps working with its address
    // after build has returned.
    m_extraShown = m.extraImgList;
    if (m_extraShown.isEmpty()) {
        rows << none(QStringLiteral("mallPanelExtraNone"));
    } else {
        auto *photos = new SelectImageList({.imgList = &m_extraShown, .size = 70, .readOnly = true});
        photos->setObjectName(QStringLiteral("mallPanelExtra"));
        rows << photos;
    }

    rows << line(QStringLiteral("规格明细图"), QString(), QStringLiteral("mallPanelSkuTitle"));
    m_skuShown.clear();
    for (const GoodsSkuImageData &entry : m.skuImageList) {
        // The caption puts package, colour and size on lines of their own and skips an empty
        // colour or size: "Box", "Red" and no size give "Box" above "Red".
        ImgData img = ImgData::net(entry.image);
        img.caption = entry.specName;
        if (!entry.colorName.isEmpty())
            img.caption += QLatin1Char('\n') + entry.colorName;
        if (!entry.sizeName.isEmpty())
            img.caption += QLatin1Char('\n') + entry.sizeName;
        m_skuShown << img;
    }
    if (m_skuShown.isEmpty()) {
        rows << none(QStringLiteral("mallPanelSkuNone"));
    } else {
        auto *photos = new SelectImageList(
            {.imgList = &m_skuShown, .size = 70, .maxCount = int(m_skuShown.size()), .readOnly = true});
        photos->setObjectName(QStringLiteral("mallPanelSku"));
        rows << photos;
    }

    rows << line(QStringLiteral("商品视频"), QString(), QStringLiteral("mallPanelVideoTitle"));
    if (m.videoData.path.isEmpty()) {
        rows << none(QStringLiteral("mallPanelVideoNone"));
    } else {
        // Copied and captured by value: the click comes after build has returned, when the model
        // may already hold another video.
        const VideoData video = m.videoData;
        QWidget *box = GoodsMallWidget::videoBox(video, [video] { GoodsMallWidget::openVideo(video); });
        box->setFixedHeight(200);
        rows << box;
    }

    rows << line(QStringLiteral("底部详情图"), QString(), QStringLiteral("mallPanelDetailTitle"));
    if (m.detailImgList.isEmpty()) {
        rows << none(QStringLiteral("mallPanelDetailNone"));
    } else {
        for (const ImgData &img : m.detailImgList) {
            auto *picture = new MallDetailPicture(img);
            picture->setObjectName(QStringLiteral("mallPanelDetail"));
            rows << picture;
        }
    }

    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    GreyDivider::Params band;
    band.title = tt(QStringLiteral("商城资料"));
    band.padding = QMargins(15, 8, 15, 8);
    col->addWidget(new GreyDivider(std::move(band)));
    col->addWidget(FieldCard::column(rows));
    col->addSpacing(100);
    m_content = content;
    m_column->addWidget(content);
}
// trcheck: end
