/*
 * Draws the online-shop section of a goods from the model it is given and writes the user's
 * changes straight back into that model. Simple fields store their value as it changes; the other
 * actions change the model and then have build() replace the whole content, so what is shown comes
 * from the model again. The three pickers for detail pictures, video and SKU pictures share
 * m_busy, so one started while another waits returns at once. Coroutines hold a QPointer to the
 * widget and test it after a wait before touching the widget or the model. The detail pictures are
 * drawn by a small widget that works out its height from its width and the loaded image.
 */
#include "pages/base/goods/goods_mall_widget.h"

#include "model/firm.h"
#include "pages/base/goods/goods_video_page.h"
#include "pages/base/goods/select_sku_image_sheet.h"
#include "util/device_utils.h"
#include "util/env.h"
#include "util/picture_suffix.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/ex_icon.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/item_editor.h"
#include "widgets/layout/retire_layout.h"
#include "widgets/list/list_sheet.h"
#include "widgets/media/load_image.h"
#include "widgets/media/media_picker.h"
#include "widgets/media/select_image.h"
#include "widgets/module/module_icon.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/route/routes.h"
#include "widgets/switch/status_bar.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kAddGlyph = 0xE6A9;
constexpr int kPlayGlyph = 59201;
constexpr int kHelpModule = 101;
constexpr int kHelpItem = 3;
// Also the height of the empty state of the detail pictures, so changing it changes both parts.
constexpr int kVideoBoxHeight = 200;
constexpr int kDetailMinHeight = 40;
constexpr int kPadding = 15;

// Read from the theme on each call instead of being kept, so a redraw takes the colours of the
// theme current at that time.
QColor textColour()
{
    return currentTheme().page.text;
}

QColor hintColour()
{
    return currentTheme().page.secondaryText;
}

QWidget *divider()
{
    return makeDivider(Qt::Horizontal);
}

// A titled part of the section: the title with its grey hint under it and an action on the right.
QWidget *partTitle(const QString &title, const QString &hint, QWidget *action = nullptr)
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 10, 0, 6);
    row->setSpacing(8);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(3);
    // Title and hint arrive untranslated and are translated here; textButton and overlayButton
    // expect text that is ready to show.
    texts->addWidget(plainLabel(tt(title), 14.2, textColour()));
    QLabel *hintLabel = plainLabel(tt(hint), 12, hintColour());
    hintLabel->setWordWrap(true);
    texts->addWidget(hintLabel);
    row->addLayout(texts, 1);
    if (action)
        row->addWidget(action, 0, Qt::AlignVCenter);
    return box;
}

// name becomes the object name, by which the button can be found in the widget tree.
ExIconButton *textButton(const QString &text, const QString &name, std::function<void()> onTap)
{
    ExIconButton::Params p;
    p.text = plainLabel(text, 13, currentTheme().primary);
    p.padding = QMargins(6, 4, 6, 4);
    p.onPressed = std::move(onTap);
    auto *button = new ExIconButton(std::move(p));
    button->setObjectName(name);
    return button;
}

// A small button over a picture, readable on light and dark pictures alike.
ExIconButton *overlayButton(const QString &text, const QString &name, std::function<void()> onTap)
{
    ExIconButton::Params p;
    p.text = plainLabel(text, 12, Qt::white);
    p.padding = QMargins(8, 4, 8, 4);
    p.backgroundColor = QColor(0, 0, 0, 140);
    p.onPressed = std::move(onTap);
    auto *button = new ExIconButton(std::move(p));
    button->setObjectName(name);
    return button;
}

// The picture of a SKU image: the one picked and not yet saved, else the stored one.
LoadImageArgs skuPicture(const GoodsSkuImageData &entry)
{
    LoadImageArgs a;
    // A pick that is present but empty counts as none, so the stored image is shown in that case
    // too.
    const ImgData img = entry.imgData && entry.imgData->isNotEmpty() ? *entry.imgData : ImgData::net(entry.image);
    a.source = img.source;
    a.path = img.path.value_or(QString());
    a.bytes = img.bytes;
    a.width = 60;
    a.height = 60;
    a.fit = ImageFit::cover;
    a.cosStyle = kThumbSuffix;
    a.borderRadius = CornerRadii::all(6);
    return a;
}

// Turns the arguments of a drawn picture into an entry for the full-size viewer, so the tile and
// the viewer show the same source. The file key is filled for network pictures only, where the
// path doubles as the key.
ViewerImage viewerImage(const LoadImageArgs &a)
{
    ViewerImage v;
    v.source = a.source;
    v.path = a.path;
    if (a.source == ImgSource::net)
        v.fileKey = a.path;
    v.bytes = a.bytes.value_or(QByteArray());
    return v;
}

} // namespace

const QString GoodsMallWidget::kDetailSuffix = QStringLiteral("?imageMogr2/format/webp");

// The model is kept by reference and must outlive the widget. The column stays for the widget's
// whole life; build() swaps the one content widget inside it.
GoodsMallWidget::GoodsMallWidget(GoodsInfoModel &model, QWidget *parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("goodsMallWidget"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    build();
}

GoodsMallWidget::~GoodsMallWidget() = default;

void GoodsMallWidget::refresh()
{
    build();
}

// trcheck: shown
void GoodsMallWidget::build()
{
    // The old content goes as a whole; the button whose action asked for the redraw is inside it.
    retireLayoutWidget(m_column, m_content);
    // The new content is put together apart from the column and added at the end, when all its
    // parts are in place.
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(kPadding, 0, kPadding, 0);
    col->setSpacing(0);

    col->addWidget(heading());

    StatusBar::Params sp;
    sp.title = plainLabel(tt(QStringLiteral("上架状态")), 14.2, textColour());
    sp.titleWidth = 80;
    sp.captions = QStringList{QStringLiteral("已下架"), QStringLiteral("已上架")};
    sp.status = m_model.shelves;
    // No redraw follows, as nothing else drawn here depends on the shelf state.
    sp.onChanged = [this](bool on) { m_model.shelves = on; };
    auto *shelves = new StatusBar(std::move(sp));
    shelves->setObjectName(QStringLiteral("mallShelves"));
    col->addWidget(shelves);
    col->addWidget(divider());

    ItemEditor::Params ep;
    ep.title = plainLabel(tt(QStringLiteral("起订量")), 14.2, textColour());
    ep.subTitle = plainLabel(tt(QStringLiteral("0代表不限制")), 12, hintColour());
    ep.textAlign = Qt::AlignRight;
    ep.keyboardType = KeyboardType::number(true);
    ep.maxLength = 10;
    // The number of decimals comes from the firm's settings, with 2 when none is set.
    ep.decimal = int(Firm::cfg().decimalQty.optional().value_or(2));
    ep.textInputAction = TextInputAction::Next;
    ep.iniValue = m_model.moqCtrl;
    // Stored with each change, so text typed here survives when another action redraws the section
    // and the field is filled from the model again.
    ep.onChanged = [this](const QString &text) { m_model.moqCtrl = text; };
    auto *moq = new ItemEditor(std::move(ep));
    moq->setObjectName(QStringLiteral("mallMoq"));
    col->addWidget(moq);
    col->addWidget(divider());

    col->addWidget(
        partTitle(QStringLiteral("其它主图"), QStringLiteral("商城商品详情顶部显示的其它轮播图（最多5张）")));
    // The list widget gets the address of the model's own list, not a copy, so that list must stay
    // in place while this content exists.
    auto *extra = new SelectImageList({.imgList = &m_model.extraImgList, .size = 60, .maxCount = 5});
    extra->setObjectName(QStringLiteral("mallExtraPhotos"));
    col->addWidget(extra);
    col->addSpacing(8);
    col->addWidget(divider());

    col->addWidget(skuImages());
    col->addWidget(divider());
    col->addWidget(videoPart());
    col->addWidget(divider());
    col->addWidget(detailImages());
    col->addSpacing(10);

    // Remembered so that the next build() knows what to retire.
    m_content = content;
    m_column->addWidget(content);
}
// trcheck: end

QWidget *GoodsMallWidget::heading()
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 12, 0, 8);
    row->setSpacing(4);
    row->addWidget(plainLabel(tt(QStringLiteral("商城资料")), 15, textColour(), QFont::Bold));
    row->addWidget(new ModuleVideoIcon({.id = kHelpModule, .exId = kHelpItem}));
    row->addStretch(1);
    return box;
}

// trcheck: shown
QWidget *GoodsMallWidget::skuImages()
{
    auto *box = new QWidget;
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 10);
    col->setSpacing(0);
    col->addWidget(partTitle(QStringLiteral("规格图"), QStringLiteral("设置商城商品选中某些SKU下对应展示图片"),
                             textButton(QStringLiteral("+ ") + tt(QStringLiteral("添加更多")),
                                        QStringLiteral("mallSkuImageMore"), [this] { selectSkuImage(); })));
    // With no pictures a large add icon stands in for the strip. It starts the same selection as
    // the button in the title.
    if (m_model.skuImageList.isEmpty()) {
        ExIconButton::Params p;
        p.icon = kAddGlyph;
        p.iconSize = 80;
        p.color = SelectImageStyle::current().addIcon;
        p.padding = QMargins();
        p.iconPadding = QMargins();
        p.overlayColor = QColor(Qt::transparent);
        p.onPressed = [this] { selectSkuImage(); };
        auto *add = new ExIconButton(std::move(p));
        add->setObjectName(QStringLiteral("mallSkuImageAdd"));
        col->addWidget(add, 0, Qt::AlignLeft);
        return box;
    }
    auto *strip = new QWidget;
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // One file name serves all tiles: code "A01" and name "Cup" give "A01Cup.png".
    const QString fileName = m_model.codeCtrl + m_model.nameCtrl + QStringLiteral(".png");
    for (const GoodsSkuImageData &entry : m_model.skuImageList) {
        const LoadImageArgs args = skuPicture(entry);
        // The closure holds its own copy of the arguments, so a tap does not depend on an entry of
        // the model's list that may have been replaced.
        auto *tile =
            new ClickArea([this, args, fileName] { MediaPicker::viewFullImage(this, {viewerImage(args)}, fileName); });
        tile->setObjectName(QStringLiteral("mallSkuImage"));
        auto *tc = new QVBoxLayout(tile);
        tc->setContentsMargins(0, 0, 0, 0);
        tc->setSpacing(2);
        auto *picture = new LoadImage(args);
        // Mouse events pass through the picture to the tile; otherwise the picture could take the
        // tap meant for the tile.
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        tc->addWidget(picture, 0, Qt::AlignHCenter);
        // Empty names get no line: a SKU with only the colour "Red" and the size "M" shows two
        // lines under its picture.
        for (const QString &name : {entry.specName, entry.colorName, entry.sizeName})
            if (!name.isEmpty())
                tc->addWidget(plainLabel(name, 11, textColour()), 0, Qt::AlignHCenter);
        tc->addStretch(1);
        row->addWidget(tile, 0, Qt::AlignTop);
    }
    row->addStretch(1);
    auto *scroll = new MousePanScrollView(strip, {.scrollDirection = Qt::Horizontal, .shrinkWrap = true});
    scroll->setObjectName(QStringLiteral("mallSkuImages"));
    col->addWidget(scroll);
    return box;
}
// trcheck: end

QWidget *GoodsMallWidget::videoBox(const VideoData &video, std::function<void()> onTap)
{
    // Thumbnail and play mark share grid cell 0,0 and so lie on top of each other. videoPart()
    // adds its delete button to the same cell and counts on this layout being a QGridLayout.
    auto *box = new ClickArea(std::move(onTap));
    box->setObjectName(QStringLiteral("mallVideoBox"));
    // A minimum rather than a hint, so the box keeps its size when there is no thumbnail.
    box->setMinimumHeight(kVideoBoxHeight);
    // Without this the palette's window colour set below would not be painted on a plain child
    // widget.
    box->setAutoFillBackground(true);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Window, currentTheme().general.canvas);
    box->setPalette(pal);
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    if (!video.thumbnailPath.isEmpty()) {
        LoadImageArgs a;
        a.path = video.thumbnailPath;
        a.source = video.source;
        a.height = kVideoBoxHeight;
        a.fit = ImageFit::fitHeight;
        a.cosStyle = kLargeSuffix;
        a.showDefault = false;
        auto *thumb = new LoadImage(a);
        thumb->setObjectName(QStringLiteral("mallVideoThumbnail"));
        thumb->setAttribute(Qt::WA_TransparentForMouseEvents);
        grid->addWidget(thumb, 0, 0, Qt::AlignCenter);
    }
    // Added after the thumbnail, which puts it above the thumbnail in the stacking order.
    auto *play = new ExIcon(kPlayGlyph, 50, QColor(255, 255, 255, 220));
    play->setAttribute(Qt::WA_TransparentForMouseEvents);
    grid->addWidget(play, 0, 0, Qt::AlignCenter);
    return box;
}

void GoodsMallWidget::openVideo(const VideoData &video)
{
    // No path means no video, so there is nothing to open.
    if (video.path.isEmpty())
        return;
    if (!DeviceUtils::isDesktop()) {
        Routes::inst().to<GoodsVideoPage>({video});
        return;
    }
    if (video.source == ImgSource::net) {
        MediaPicker::openHttpUrl(video.path);
        return;
    }
    // Only opening a local file reports a result here; its failure is shown as a toast.
    if (const Result<void> opened = MediaPicker::openFileUrl(video.path); !opened.ok())
        uiToast(opened.error().message);
}

// trcheck: shown
QWidget *GoodsMallWidget::videoPart()
{
    const VideoData &video = m_model.videoData;
    // The path alone decides whether there is a video. deleteVideo() relies on this: it clears the
    // path and leaves the file name in place.
    const bool has = !video.path.isEmpty();
    auto *box = new QWidget;
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 10);
    col->setSpacing(0);
    const QString caption = has ? QStringLiteral("∽ ") + tt(QStringLiteral("切换视频"))
                                : QStringLiteral("+ ") + tt(QStringLiteral("添加视频"));
    col->addWidget(partTitle(QStringLiteral("商品视频"),
                             QStringLiteral("上传后将在商城商品详情页顶部展示\n文件大小不超过10M"),
                             textButton(caption, QStringLiteral("mallVideoSelect"), [this] { chooseVideo(); })));
    // The handler reads the model when tapped, not the reference taken above, so it acts on the
    // video of that moment: play it, or choose one when there is none.
    QWidget *shown = videoBox(video, [this] {
        if (!m_model.videoData.path.isEmpty())
            openVideo(m_model.videoData);
        else
            chooseVideo();
    });
    if (has) {
        // The cast is unchecked and holds only while videoBox() installs a QGridLayout; another
        // layout there would make this undefined behaviour.
        auto *grid = static_cast<QGridLayout *>(shown->layout());
        auto *remove =
            overlayButton(tt(QStringLiteral("删除视频")), QStringLiteral("mallVideoDelete"), [this] { deleteVideo(); });
        grid->addWidget(remove, 0, 0, Qt::AlignLeft | Qt::AlignBottom);
    }
    col->addWidget(shown);
    return box;
}
// trcheck: end

// trcheck: shown
QWidget *GoodsMallWidget::detailImages()
{
    auto *box = new QWidget;
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    col->addWidget(partTitle(QStringLiteral("底部图文详情"),
                             QStringLiteral("用于微信商城商品详情页下部多图展示\n最多6张图片"),
                             textButton(QStringLiteral("+ ") + tt(QStringLiteral("添加多图")),
                                        QStringLiteral("mallDetailAddMany"), [this] { addDetailImages(); })));
    QList<ImgData> &list = m_model.detailImgList;
    if (list.isEmpty()) {
        auto *empty = new ClickArea([this] { addDetailImages(); });
        empty->setObjectName(QStringLiteral("mallDetailEmpty"));
        empty->setFixedHeight(kVideoBoxHeight);
        auto *ec = new QVBoxLayout(empty);
        ec->setContentsMargins(0, 0, 0, 0);
        auto *picture = new LoadAssetImage(QStringLiteral("mall/empty"), std::nullopt, kVideoBoxHeight);
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        ec->addWidget(picture);
        col->addWidget(empty);
        return box;
    }
    for (qsizetype i = 0; i < list.size(); ++i) {
        const ImgData &img = list.at(i);
        // A skipped entry still takes up its position. In a list of three whose middle entry has
        // no key, the two pictures shown pass 0 and 2 to moveDetail(), which are their true
        // positions.
        if (img.fileKey.isEmpty())
            continue;
        // Fixed at the time of drawing. The actions here that change the list redraw it, which
        // gives the buttons fresh positions, and moveDetail() checks the range as well.
        const qsizetype last = list.size() - 1;
        QList<QWidget *> buttons{
            overlayButton(tt(QStringLiteral("置顶")), QStringLiteral("mallDetailTop"), [this, i] { moveDetail(i, 0); }),
            overlayButton(tt(QStringLiteral("置尾")), QStringLiteral("mallDetailEnd"),
                          [this, i, last] { moveDetail(i, last); }),
            overlayButton(tt(QStringLiteral("删除")), QStringLiteral("mallDetailDelete"),
                          [this, img] {
                              // img is the closure's own copy, so the argument stays intact while
                              // the list it came from changes.
                              m_model.removePhoto(img);
                              build();
                          }),
        };
        auto *entry = new MallDetailPicture(img, buttons);
        entry->setObjectName(QStringLiteral("mallDetailImage"));
        col->addWidget(entry);
    }
    // Counts the whole list, skipped entries included: with five entries the button is shown, with
    // six it is not.
    if (list.size() < kDetailAddBelow)
        col->addWidget(textButton(QStringLiteral("+ ") + tt(QStringLiteral("添加更多")),
                                  QStringLiteral("mallDetailAddMore"), [this] { addDetailImages(); }),
                       0, Qt::AlignHCenter);
    return box;
}
// trcheck: end

void GoodsMallWidget::moveDetail(qsizetype from, qsizetype to)
{
    QList<ImgData> &list = m_model.detailImgList;
    // Positions come from buttons drawn earlier, so they are checked against the list as it is
    // now.
    if (from < 0 || from >= list.size() || to < 0 || to >= list.size())
        return;
    // Takes the entry out and inserts it again, shifting those between: moving 2 to 0 turns a, b,
    // c, d into c, a, b, d.
    list.move(from, to);
    build();
}

QCoro::Task<void> GoodsMallWidget::addDetailImages()
{
    if (m_busy)
        co_return;
    // Taken before the first wait, because the page may be closed while the picker is open. When
    // the widget is gone, m_busy is gone with it and must not be reset.
    QPointer<GoodsMallWidget> self(this);
    m_busy = true;
    QList<ImgData> picked = co_await MediaPicker::selectMultiImageRecords();
    if (!self)
        co_return;
    // Cleared before looking at the result, so a cancelled pick does not block the next one.
    m_busy = false;
    if (picked.isEmpty())
        co_return;
    m_model.detailImgList.append(std::move(picked));
    build();
}

QCoro::Task<void> GoodsMallWidget::deleteVideo()
{
    QPointer<GoodsMallWidget> self(this);
    const bool yes = co_await showConfirmDialog(tt(QStringLiteral("确认删除视频吗？")));
    if (!self || !yes)
        co_return;
    // The stored names stay, so that the save deletes the stored files.
    m_model.videoData.path.clear();
    m_model.videoData.thumbnailPath.clear();
    // With the path gone the section offers adding a video again, and a tap on the box opens the
    // choice instead of playing.
    build();
}

QCoro::Task<void> GoodsMallWidget::chooseVideo()
{
    if (m_busy)
        co_return;
    QPointer<GoodsMallWidget> self(this);
    m_busy = true;
    // selectVideoMenu() returns nothing and comes back early on a cancel, so the redraw below also
    // runs when the video is unchanged. It runs under the m_busy set here and does not touch the
    // flag itself.
    co_await selectVideoMenu();
    if (!self)
        co_return;
    m_busy = false;
    build();
}

QCoro::Task<void> GoodsMallWidget::selectVideoMenu()
{
    QPointer<GoodsMallWidget> self(this);
    // This asks for the layout mode, while openVideo() asks about the device.
    if (!ENV::desktopMode) {
        // The phone layout asks where the video comes from; this build has no camera, so both
        // ways take a video file.
        ListSheetArgs args;
        const QStringList entries{tt(QStringLiteral("录像")), tt(QStringLiteral("从相册选择视频"))};
        args.itemCount = int(entries.size());
        args.builder = [entries](int i) {
            auto *label = plainLabel(entries.at(i), 14.2, textColour());
            label->setAlignment(Qt::AlignCenter);
            label->setMinimumHeight(44);
            return label;
        };
        // Only whether something was chosen matters; closing the sheet without a choice ends the
        // selection.
        const std::optional<int> chosen = co_await showListSheet(SheetPosition::bottom, std::move(args));
        if (!self || !chosen)
            co_return;
    }
    const std::optional<PickedVideo> picked = co_await MediaPicker::selectVideoFile(kMaxVideoBytes);
    if (!self || !picked)
        co_return;
    VideoData &video = m_model.videoData;
    // The model is first written here, after the last exit, so a cancel at any step leaves the
    // former video untouched. The source must change along with the path, since openVideo() and
    // the thumbnail go by it.
    video.source = ImgSource::file;
    video.path = picked->path;
    video.fileName = picked->name;
    // A thumbnail the decoders could not write is left out, so that the save has nothing
    // missing to upload.
    video.thumbnailPath = QFile::exists(picked->thumbPath) ? picked->thumbPath : QString();
}

QCoro::Task<void> GoodsMallWidget::selectSkuImage()
{
    if (m_busy)
        co_return;
    QPointer<GoodsMallWidget> self(this);
    m_busy = true;
    std::optional<QList<GoodsSkuImageData>> list = co_await SelectSkuImageSheet::show(m_model);
    if (!self)
        co_return;
    m_busy = false;
    // No value means nothing to take over. A list that is present but empty is a result, and
    // replaces the stored one.
    if (!list)
        co_return;
    m_model.skuImageList = std::move(*list);
    build();
}

MallDetailPicture::MallDetailPicture(ImgData img, QList<QWidget *> buttons, QWidget *parent)
    : QWidget(parent), m_img(std::move(img))
{
    // The height-for-width flag makes layouts ask heightForWidth(). No picture is loaded yet, as
    // the width is unknown; m_builtWidth starts at -1, so the first resize loads it.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    if (!buttons.isEmpty()) {
        // The strip belongs to no layout: it floats over the picture and placeButtons() positions
        // it. It stays null when there are no buttons.
        m_buttons = new QWidget(this);
        auto *row = new QHBoxLayout(m_buttons);
        row->setContentsMargins(0, 4, 4, 0);
        row->setSpacing(4);
        for (QWidget *b : buttons)
            row->addWidget(b);
        m_buttons->adjustSize();
    }
}

QSize MallDetailPicture::sizeHint() const
{
    // Before the first layout the width can be 0, so 100 is assumed to give a usable hint.
    const int w = width() > 0 ? width() : 100;
    return QSize(w, heightForWidth(w));
}

int MallDetailPicture::heightForWidth(int width) const
{
    int h = kDetailMinHeight;
    if (m_picture && !m_picture->image().isNull()) {
        const QSize natural = m_picture->image().size();
        // Scales the height in proportion: an 800 by 1200 image at width 400 gives 600, and a 400
        // by 20 one gives 20, which the floor lifts to 40. The division is done in double to keep
        // fractions, and the divisor is at least 1.
        h = std::max(h, int(std::lround(double(width) * natural.height() / std::max(1, natural.width()))));
    }
    if (m_buttons)
        h = std::max(h, m_buttons->sizeHint().height());
    return h;
}

void MallDetailPicture::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only a new width loads the picture again. A change of height is what the loaded picture
    // itself brings about, and reacting to it would load without end.
    if (width() != m_builtWidth)
        rebuild();
    placeButtons();
}

void MallDetailPicture::rebuild()
{
    m_builtWidth = width();
    if (m_picture)
        m_picture->deleteLater();
    LoadImageArgs a;
    a.source = m_img.source;
    a.path = m_img.path.value_or(QString());
    a.bytes = m_img.bytes;
    a.width = std::max(1, m_builtWidth);
    a.fit = ImageFit::fitWidth;
    a.cosStyle = GoodsMallWidget::kDetailSuffix;
    m_picture = new LoadImage(a, this);
    m_picture->setObjectName(QStringLiteral("mallDetailPicture"));
    // The height follows the picture once it is known; the layout asks again.
    connect(m_picture, &LoadImage::netLoadFinished, this, [this] { updateGeometry(); });
    m_picture->move(0, 0);
    // A child created after its parent is already visible stays hidden until it is shown
    // explicitly.
    m_picture->show();
    // The new picture is the youngest child and would otherwise cover the buttons.
    if (m_buttons)
        m_buttons->raise();
    // This runs inside a resize, so asking for a new height waits until control is back in the
    // event loop. With this widget as the context object, the call is dropped if the widget is
    // destroyed first.
    QMetaObject::invokeMethod(
        this, [this] { updateGeometry(); }, Qt::QueuedConnection);
}

void MallDetailPicture::placeButtons()
{
    if (!m_buttons)
        return;
    // The size must be settled before the width is read: a strip 130 wide in a widget 400 wide
    // goes to x = 270.
    m_buttons->adjustSize();
    m_buttons->move(width() - m_buttons->width(), 0);
    m_buttons->raise();
}
