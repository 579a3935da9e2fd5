/*
 * Runs the brochure editor as a list page: the settings form is the list's first widget, and the
 * rows below it are goods loaded page by page from the ids in m_goodsIds. Choices are kept in
 * members, from which redraw() has the form built anew. The two text tiles are the exception: they
 * outlive a rebuild and hold the typed text themselves. Edits stay local until saveAlbumInfo()
 * sends ids, form values and picture together. The page can be closed while a coroutine waits, so
 * the coroutines hold a QPointer to it and test that before touching members again.
 */
#include "pages/mall/widgets/album_view_page.h"

#include "model/firm.h"
#include "model/mall_album_model.h"
#include "pages/mall/mall_save_button.h"
#include "pages/mall/shop_goods_ids.h"
#include "services/image_utils.h"
#include "services/tencent_cos.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/dotted_add_widget.h"
#include "widgets/card/ex_icon.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/scope_int_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/goods/goods_image_widget.h"
#include "widgets/layout/box_decoration.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/media/load_image.h"
#include "widgets/media/media_picker.h"
#include "widgets/screen/page_pieces.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/price_text.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kDeletePictureGlyph = 59249;
constexpr int kPictureGlyph = 58901;
constexpr int kClearGlyph = 59051;
constexpr int kAddGlyph = 58914;
// Sizes the picture table, the strip of styles and the range chooseStyle() accepts. The stored
// style is the index into that table, so reordering the pictures would change what saved brochures
// show as chosen. A new style also needs a look at the checks for 0 and 1 in
// buildListFirstWidget().
constexpr int kStyleCount = 3;
constexpr int kStyleWidth = 96;
constexpr int kStyleHeight = 72;
constexpr int kBackgroundHeight = 150;
constexpr int kPhotoSize = 60;
// A processing query of the cloud storage that asks for the picture converted to WebP; it is
// handed to LoadImage as cosStyle.
const QString kBackgroundSuffix = QStringLiteral("?imageMogr2/format/webp");
const QString kMark = QStringLiteral("┋");
// The picture of style i, shipped under assets/images/.
const char *const kStylePictures[kStyleCount] = {"mall/album2", "mall/album3", "mall/album1"};

// A box with a 2 px frame around its content, in colour or invisible.
class FrameBox : public QWidget
{
public:
    FrameBox(QColor frame, QWidget *parent = nullptr) : QWidget(parent), m_frame(std::move(frame)) {}

protected:
    // Paints just the frame. Child widgets are drawn over their parent, so the content has to be
    // inset by the border's 2 px or it would cover the frame; albumStyleImages() does that with
    // its margins.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        BoxDecoration d;
        d.border = BoxBorder::all(m_frame, 2);
        d.radius = CornerRadii::all(4);
        paintBoxDecoration(painter, QRectF(rect()), d);
    }

private:
    QColor m_frame;
};

// Gives the base text weight 400 and the marked part weight 700. The marker style leaves size and
// colour unset, as those come from the base style. The translated texts must keep their marks for
// this to have an effect.
SuperRichText *markedText(const QString &text, qreal size, const QColor &color)
{
    SuperRichText::Options o;
    o.style = RichTextStyle{size, 400, color};
    return new SuperRichText({MarkerText(kMark, RichTextStyle{std::nullopt, 700, std::nullopt})}, text, o);
}

ExIconButton *glyphButton(int glyph, const QColor &color, const char *name, std::function<void()> onPressed)
{
    ExIconButton::Params p;
    p.icon = glyph;
    p.iconSize = 20;
    p.color = color;
    p.onPressed = std::move(onPressed);
    auto *b = new ExIconButton(p);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

// The grid's columns and rows come from the home page row, not from the album. Without a row, or
// with a row that lacks them, they are 2 and 1.
AlbumViewPage::AlbumViewPage(MallAlbumEntity album, std::optional<MallHomeData> row)
    : m_album(std::move(album)), m_row(std::move(row))
{
    setObjectName(QStringLiteral("albumViewPage"));
    // The base pages with the same constant that loadPageData() passes on; the two have to agree,
    // or rows would be skipped or repeated between pages.
    pageSize = kPageSize;
    // Starts as a file record with an empty path and no bytes, which backgroundPart() takes as "no
    // picture" and shows the placeholder for.
    m_image.source = ImgSource::file;
    m_image.path = QString();
    if (m_row) {
        m_cols = int(m_row->goodsCols.value_or(2));
        m_rows = int(m_row->goodsRows.value_or(1));
    }
}

// A new brochure has no id, so it returns before any request and keeps the empty goods list and
// picture set up by the constructor.
QCoro::Task<void> AlbumViewPage::initialData()
{
    emptyWidget = {};
    backgroundColor = QColor(Qt::white);
    if (!m_album.id)
        co_return;
    const QPointer<AlbumViewPage> self(this);
    const std::optional<QList<qint64>> ids = co_await MallAlbumModel::loadIdList(*m_album.id);
    if (!self)
        co_return;
    if (ids)
        m_goodsIds = *ids;
    m_image = ImgData::net(m_album.image);
    // The form reads m_image and m_goodsIds when it is built, so it has to be built again now that
    // they are filled.
    redraw();
}

QWidget *AlbumViewPage::title()
{
    return plainLabel(m_album.id ? tt(QStringLiteral("修改宣传册")) : tt(QStringLiteral("新增宣传册")),
                      currentTheme().page.titleSize, currentTheme().page.text, QFont::Bold);
}

QList<QWidget *> AlbumViewPage::buildHeaderActions()
{
    const QPointer<AlbumViewPage> self(this);
    auto *save = mallSaveButton(QStringLiteral("albumSave"), [self] {
        if (self)
            (void)self->saveAlbumInfo(); // not awaited
    });
    return {save};
}

// The form is part of the list, so notifying the list's provider is what rebuilds it. Members must
// hold their new values before this is called.
void AlbumViewPage::redraw()
{
    listProvider->notifyListeners();
}

void AlbumViewPage::reloadFromStart()
{
    (void)loadListData(true); // not awaited
}

// --- the settings form ---------------------------------------------------------------------------

QWidget *AlbumViewPage::albumStyleImages()
{
    const QPointer<AlbumViewPage> self(this);
    auto *strip = new QWidget;
    strip->setObjectName(QStringLiteral("albumStyles"));
    auto *line = new QHBoxLayout(strip);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    // An album without a style counts as style 0, here as well as in buildListFirstWidget() and in
    // the saved body.
    const int current = int(m_album.style.value_or(0));
    for (int i = 0; i < kStyleCount; ++i) {
        auto *area = new ClickArea([self, i] {
            if (self)
                self->chooseStyle(i);
        });
        area->setObjectName(QStringLiteral("albumStyle%1").arg(i));
        auto *frameLine = new QVBoxLayout(area);
        frameLine->setContentsMargins(0, 0, 0, 0);
        // The unchosen styles get an invisible frame instead of none: with the same box and
        // margins around each picture, choosing another style shifts nothing.
        auto *frame = new FrameBox(i == current ? currentTheme().primary : QColor(Qt::transparent));
        frame->setObjectName(i == current ? QStringLiteral("albumStyleChosen") : QString());
        auto *inside = new QVBoxLayout(frame);
        inside->setContentsMargins(2, 2, 2, 2);
        LoadImageArgs a;
        a.path = QString::fromLatin1(kStylePictures[i]);
        a.source = ImgSource::asset;
        a.ext = QStringLiteral("png");
        a.width = kStyleWidth;
        a.height = kStyleHeight;
        a.fit = ImageFit::contain;
        auto *picture = new LoadImage(std::move(a));
        // Lets a press on the picture fall through to the ClickArea around it, which does the
        // choosing.
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        inside->addWidget(picture);
        frameLine->addWidget(frame);
        line->addWidget(area);
    }
    line->addStretch(1);
    return strip;
}

// A value outside 0 to 2 is ignored. The redraw moves the frame and also swaps parts of the form,
// since the style decides whether steppers and background are offered.
void AlbumViewPage::chooseStyle(int style)
{
    if (style < 0 || style >= kStyleCount)
        return;
    m_album.style = style;
    redraw();
}

QWidget *AlbumViewPage::backgroundPart()
{
    const ThemeData &theme = currentTheme();
    const QPointer<AlbumViewPage> self(this);
    auto *part = new QWidget;
    part->setObjectName(QStringLiteral("albumBackground"));
    auto *column = new QVBoxLayout(part);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *head = new QHBoxLayout;
    head->addWidget(markedText(tt(QStringLiteral("┋背景图┋（选填）")), 14.2, theme.page.text), 1);
    // It follows the record's name, not the picture on screen, so that it stays after a removal.
    if (!m_album.image.isEmpty())
        head->addWidget(glyphButton(kDeletePictureGlyph, theme.page.secondaryText, "albumBackgroundDelete", [self] {
            if (!self)
                return;
            // Path and bytes must both go, as either one alone counts as a picture below. The
            // album's own image name is left as it is, so the removal takes effect in the record
            // only with a successful save.
            self->m_image.path = QString();
            self->m_image.bytes.reset();
            self->redraw();
        }));
    column->addLayout(head);

    auto *area = new ClickArea([self] {
        if (self)
            (void)self->pickImage(); // not awaited
    });
    area->setObjectName(QStringLiteral("albumBackgroundPicture"));
    area->setFixedHeight(kBackgroundHeight);
    auto *inside = new QVBoxLayout(area);
    inside->setContentsMargins(0, 0, 0, 0);
    // A picked picture may be held as bytes with no path, and a stored one as a path with no
    // bytes, so either is enough.
    const bool hasPicture = !m_image.path.value_or(QString()).isEmpty() || m_image.bytes;
    if (hasPicture) {
        LoadImageArgs a;
        a.path = m_image.path.value_or(QString());
        a.source = m_image.source;
        a.bytes = m_image.bytes;
        a.height = kBackgroundHeight;
        a.fit = ImageFit::cover;
        a.cosStyle = kBackgroundSuffix;
        auto *picture = new LoadImage(std::move(a));
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        inside->addWidget(picture);
    } else {
        auto *placeholder = new ExIcon(kPictureGlyph, 55, theme.page.secondaryText);
        placeholder->setObjectName(QStringLiteral("albumBackgroundPlaceholder"));
        placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);
        inside->addWidget(placeholder, 0, Qt::AlignCenter);
    }
    column->addWidget(area);
    return part;
}

// Leaving the picker without a choice keeps the current picture. A picked one is merely held in
// m_image; saveAlbumInfo() is what hands it on to be stored.
QCoro::Task<void> AlbumViewPage::pickImage()
{
    const QPointer<AlbumViewPage> self(this);
    const std::optional<ImgData> picked = co_await MediaPicker::selectImageRecord(m_image);
    if (!self || !picked)
        co_return;
    m_image = *picked;
    redraw();
}

QWidget *AlbumViewPage::goodsHead()
{
    const ThemeData &theme = currentTheme();
    const QPointer<AlbumViewPage> self(this);
    auto *head = new QWidget;
    head->setObjectName(QStringLiteral("albumGoodsHead"));
    auto *column = new QVBoxLayout(head);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *line = new QHBoxLayout;
    line->addWidget(markedText(tt(QStringLiteral("┋添加商品┋（0~999）\n长按商品可置顶或删除")), 14.2, theme.page.text), 1);
    // With goods present the head offers clear and add buttons; with none it shows a dotted add
    // box instead, as there is nothing to clear. Both ways of adding end in pickGoods().
    if (!m_goodsIds.isEmpty()) {
        line->addWidget(glyphButton(kClearGlyph, theme.page.secondaryText, "albumGoodsClear", [self] {
            if (self)
                (void)self->clearGoods(); // not awaited
        }));
        line->addWidget(glyphButton(kAddGlyph, theme.primary, "albumGoodsAdd", [self] {
            if (self)
                (void)self->pickGoods(); // not awaited
        }));
    }
    column->addLayout(line);
    if (m_goodsIds.isEmpty()) {
        auto *add = new ClickArea([self] {
            if (self)
                (void)self->pickGoods(); // not awaited
        });
        add->setObjectName(QStringLiteral("albumGoodsAddBox"));
        auto *addLine = new QHBoxLayout(add);
        addLine->setContentsMargins(0, 0, 0, 0);
        auto *dotted = new DottedAddWidget(55);
        dotted->setAttribute(Qt::WA_TransparentForMouseEvents);
        addLine->addWidget(dotted);
        addLine->addStretch(1);
        column->addWidget(add);
    }
    return head;
}

QWidget *AlbumViewPage::buildListFirstWidget()
{
    const ThemeData &theme = currentTheme();
    const QPointer<AlbumViewPage> self(this);
    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("albumForm"));
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(10);
    column->addWidget(plainLabel(tt(QStringLiteral("样式")), 14.2, theme.page.text, QFont::Bold));
    column->addWidget(albumStyleImages());

    // The style decides which settings appear: 0 has the steppers and the background, 1 has
    // neither, 2 has the background alone. Hidden settings keep their values and are still saved,
    // so switching from 0 to 1 and back loses nothing.
    const int style = int(m_album.style.value_or(0));
    if (style == 0) {
        // The helper captures locals by reference and is therefore called just within this
        // function. The onChange callbacks run long after it, so they capture the QPointer by
        // value.
        auto stepper = [&](const QString &caption, int value, int maximum, const char *name,
                           std::function<void(int)> onChange) {
            auto *line = new QHBoxLayout;
            line->addWidget(plainLabel(caption, 14.2, theme.page.text), 1);
            auto *editor = new ScopeIntEditor({.value = value, .onChange = std::move(onChange), .minimum = 1,
                                               .maximum = maximum});
            editor->setObjectName(QString::fromLatin1(name));
            line->addWidget(editor);
            column->addLayout(line);
        };
        stepper(tt(QStringLiteral("货品显示列数")), m_cols, 3, "albumCols", [self](int v) {
            // No redraw is needed, as nothing else in the form depends on the number. The next
            // rebuild starts the editor from the stored value.
            if (self)
                self->m_cols = v;
        });
        stepper(tt(QStringLiteral("货品显示行数")), m_rows, 6, "albumRows", [self](int v) {
            if (self)
                self->m_rows = v;
        });
    }
    if (style != 1)
        column->addWidget(backgroundPart());

    // The tiles are created from the album once and reused afterwards; recreating them on each
    // rebuild would throw away what was typed. Typing does not change m_album, so saveAlbumInfo()
    // has to read the tiles. If a tile was deleted, its QPointer is null and a new one starts from
    // the album again.
    if (!m_titleTile) {
        m_titleTile = new TextInputTile(
            {.title = tt(QStringLiteral("宣传册标题")), .note = tt(QStringLiteral("（选填）")), .value = m_album.name});
        m_titleTile->setObjectName(QStringLiteral("albumTitle"));
        m_remarkTile = new TextInputTile(
            {.title = tt(QStringLiteral("备注说明")), .note = tt(QStringLiteral("（选填）")), .value = m_album.caption});
        m_remarkTile->setObjectName(QStringLiteral("albumRemark"));
    }
    // The kept tiles move into the new form; the base deletes the old one afterwards.
    column->addWidget(m_titleTile);
    column->addWidget(m_remarkTile);
    column->addWidget(goodsHead());
    return form;
}

// --- goods ---------------------------------------------------------------------------------------

void AlbumViewPage::appendGoodsList(const QList<qint64> &ids)
{
    // With 1, 2, 3 held and 3, 4 picked, the result is 3, 4, 1, 2. The limit of 999 is not applied
    // here but when saving.
    m_goodsIds = prependGoodsIds(ids, m_goodsIds);
}

// Rows follow the order of m_goodsIds as edited so far, not the order last saved. If the page was
// closed during the wait, nothing is answered rather than rows for a list that is gone.
QCoro::Task<std::optional<QList<RawGoodsData>>> AlbumViewPage::loadPageData(int page)
{
    const QPointer<AlbumViewPage> self(this);
    QList<RawGoodsData> rows = co_await rawGoodsPage(m_goodsIds, page, kPageSize);
    if (!self)
        co_return std::nullopt;
    co_return rows;
}

QCoro::Task<void> AlbumViewPage::pickGoods()
{
    const QPointer<AlbumViewPage> self(this);
    const std::optional<QList<qint64>> ids = co_await pickShopGoods();
    if (!self || !ids)
        co_return;
    appendGoodsList(*ids);
    // New ids go in front and shift the place of those already loaded, so the rows are loaded
    // again from the first page instead of being extended.
    reloadFromStart();
}

QCoro::Task<void> AlbumViewPage::clearGoods()
{
    const QPointer<AlbumViewPage> self(this);
    const bool yes = co_await uiConfirm(tt(QStringLiteral("确认清空当前所有货品吗?")));
    if (!self || !yes)
        co_return;
    m_goodsIds.clear();
    listData.clear();
    reloadFromStart();
}

// Takes the goods out of the ids and out of the loaded rows by hand, which spares a reload and
// keeps the two lists in step.
void AlbumViewPage::removeGoods(qint64 id)
{
    m_goodsIds.removeAll(id);
    listData.removeIf([id](const RawGoodsData &row) { return row.id.get() == id; });
    // The count has to match listData before the redraw, or the list would ask for a row that no
    // longer exists.
    listProvider->itemCount = int(listData.size());
    redraw();
}

void AlbumViewPage::moveToTop(qint64 id)
{
    // An id that is not in the brochure is not added by this. With 5, 7, 9 and id 9 the order
    // becomes 9, 5, 7.
    if (m_goodsIds.removeAll(id) > 0)
        m_goodsIds.prepend(id);
    // Gives the loaded rows the same new order without a request; their number stays the same, so
    // itemCount needs no change.
    for (qsizetype i = 0; i < listData.size(); ++i)
        if (listData[i].id.get() == id) {
            listData.move(i, 0);
            break;
        }
    redraw();
}

QWidget *AlbumViewPage::buildListItem(int, const RawGoodsData &row)
{
    const ThemeData &theme = currentTheme();
    auto *item = new QWidget;
    item->setObjectName(QStringLiteral("albumGoodsRow"));
    auto *line = new QHBoxLayout(item);
    line->setContentsMargins(10, 6, 10, 6);
    line->setSpacing(8);
    auto *photo =
        new GoodsImageWidget({.url = row.photo.value_or(QString()), .size = kPhotoSize, .suffix = kThumbSuffix});
    line->addWidget(photo, 0, Qt::AlignTop);
    auto *textBox = new QWidget;
    auto *texts = new QVBoxLayout(textBox);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(4);
    SuperRichText::Options o;
    o.style = RichTextStyle{13.6, 400, theme.page.text};
    o.maxLines = 2;
    o.overflow = TextOverflow::Ellipsis;
    // The code takes the first line and the name the second. With at most two lines, a long name
    // ends in an ellipsis instead of making the row higher.
    auto *name = new SuperRichText({}, row.code.value_or(QString()) + QStringLiteral("\n") + row.name.value_or(QString()),
                                   o);
    name->setObjectName(QStringLiteral("albumGoodsName"));
    name->setMinimumWidth(1);
    // Ignoring the text's preferred width lets a long name shrink to the space beside the photo;
    // otherwise it could push the row wider than the list.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(name);
    PriceText::Params pp;
    // The default price level may be unset; the title is then just the colon.
    const QString level = Firm::defaultPriceLevel ? Firm::defaultPriceLevel->name.get() : QString();
    pp.title = level + tt(QStringLiteral("："));
    pp.titleStyle = TextStyle{12, QFont::Normal, theme.page.secondaryText};
    pp.price = row.price;
    pp.priceStyle = TextStyle{12, QFont::Normal, theme.page.secondaryText};
    pp.def = tt(QStringLiteral("未定价"));
    auto *price = new PriceText(std::move(pp));
    price->setObjectName(QStringLiteral("albumGoodsPrice"));
    texts->addWidget(price);
    line->addWidget(textBox, 1);
    return item;
}

QCoro::Task<void> AlbumViewPage::onLongPressItem(const RawGoodsData &row)
{
    const QPointer<AlbumViewPage> self(this);
    const ThemeData &theme = currentTheme();
    // Copied before the wait: row is a reference, and the list may be reloaded or changed while
    // the sheet is open.
    const qint64 id = row.id.get();
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("albumGoodsSheet"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(15, 10, 15, 10);
    column->setSpacing(0);
    column->addWidget(
        plainLabel(tt(QStringLiteral("你选择了")) + tt(QStringLiteral("：")) + row.name.value_or(QString()), 14.2,
                   theme.page.secondaryText));
    const QPointer<QWidget> sheet(content);
    // Adds a divider and a button that closes the sheet with its choice. The button captures the
    // sheet weakly and the number by value, since it is pressed after this helper's locals have
    // gone out of use.
    auto entry = [&](const QString &text, int choice, const char *name) {
        ExButton::Params p;
        p.text = text;
        p.style = TextStyle{15, QFont::Bold, theme.page.text};
        p.height = 48;
        p.borderColor = QColor(Qt::transparent);
        p.onPressed = [sheet, choice] {
            if (sheet)
                popDialog(sheet, choice);
        };
        auto *b = new ExButton(p);
        b->setObjectName(QString::fromLatin1(name));
        auto *divider = new QWidget;
        divider->setFixedHeight(1);
        fillBackground(divider, theme.general.divider);
        column->addWidget(divider);
        column->addWidget(b);
    };
    entry(tt(QStringLiteral("删除")), 1, "albumGoodsDelete");
    entry(tt(QStringLiteral("置顶")), 2, "albumGoodsTop");
    const QVariant choice = co_await showBottomScrollSheet(content);
    if (!self)
        co_return;
    // A sheet dismissed without a choice gives an empty QVariant, whose toInt() is 0. That is why
    // the choices start at 1: 0 matches neither branch and changes nothing.
    if (choice.toInt() == 1)
        removeGoods(id);
    else if (choice.toInt() == 2)
        moveToTop(id);
}

// --- saving --------------------------------------------------------------------------------------

QCoro::Task<void> AlbumViewPage::saveAlbumInfo()
{
    // A second press while a save is under way is dropped, so one edit cannot be sent twice.
    if (m_saving)
        co_return;
    // Checked before m_saving is set, so a refusal leaves the page ready for another try. 999
    // goods pass, 1000 are refused.
    if (m_goodsIds.size() > kMaxGoods) {
        uiToast(tt(QStringLiteral("每个宣传册商品不能超过999个")));
        co_return;
    }
    const QPointer<AlbumViewPage> self(this);
    m_saving = true;
    // A snapshot, so that the goods checked for being unshelved are the same ones that are saved,
    // even if the list changes during the waits below.
    const QList<qint64> ids = m_goodsIds;
    bool forceShelves = false;
    const bool unshelved = co_await MallAlbumModel::hasUnshelvedGoods(ids);
    if (!self)
        co_return;
    if (unshelved) {
        // Declining does not stop the save; it goes on with force_shelves false.
        forceShelves = co_await uiConfirm(
            tt(QStringLiteral("所选货品存在未上架商品，不上架将无法显示在商城，是否立即上架相关货品？")));
        if (!self)
            co_return;
    }
    // Prepared on a copy: a save that did not go through leaves the picture as the user sees it.
    QStringList deleteList;
    UploadMap uploads;
    ImgData image = m_image;
    // Has to run before the body is put together, because the body names the picture by the
    // fileKey of this prepared copy.
    ImageUtils::getCosData(deleteList, image, QStringLiteral("mall"), uploads);
    // The tiles hold the current text. The album's own values serve only when the form, and with
    // it the tiles, does not exist.
    const QString name = m_titleTile ? m_titleTile->text() : m_album.name;
    const QString caption = m_remarkTile ? m_remarkTile->text() : m_album.caption.value_or(QString());
    Json body = Json::object();
    body["home_id"] = jsonOf(m_row ? m_row->id : std::nullopt);
    body["id"] = jsonOf(m_album.id);
    body["name"] = jsonOf(name);
    body["caption"] = jsonOf(caption);
    body["image"] = jsonOf(image.fileKey);
    body["style"] = m_album.style.value_or(0);
    body["goods_cols"] = m_cols;
    body["goods_rows"] = m_rows;
    body["goods_id_list"] = jsonOf(ids);
    body["force_shelves"] = forceShelves;
    // The picture is stored before the album names it; the replaced one goes after both.
    const bool isNew = !m_album.id;
    // Passed on as a callback so that saveWithPictures() can place the album's write between
    // storing and deleting pictures. It refers to the local body, which stays alive while this
    // coroutine waits, and moves it out, so it should run just once.
    auto write = [&body, isNew]() -> QCoro::Task<bool> {
        co_return co_await MallAlbumModel::saveAlbum(isNew, std::move(body));
    };
    const ImageUtils::PictureSave stored =
        co_await ImageUtils::saveWithPictures(write, std::move(deleteList), std::move(uploads));
    if (!self)
        co_return;
    // Released whether or not the save went through, so that a failed one can be repeated with the
    // form unchanged.
    m_saving = false;
    if (!stored.saved())
        co_return;
    // The prepared copy becomes the page's picture only now that the album names it.
    m_image = image;
    m_album.image = image.fileKey;
    uiToast(tt(QStringLiteral("保存成功！")));
    // The true tells whoever opened the page that the brochure was saved; the other ways out of
    // this method leave the page open.
    Routes::inst().back(QVariant(true));
}
