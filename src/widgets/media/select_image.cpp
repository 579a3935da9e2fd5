/*
 * Three controls that let the user choose, view and remove pictures: one picture in a slot, a
 * wrapping list of tiles, and one picture across the full width. They edit records owned by the
 * caller through a pointer, so those records must outlive the control. A tap starts a coroutine
 * that asks MediaPicker or a confirm dialog, writes the answer into the record and calls rebuild,
 * which replaces the child widgets. While such a task waits, m_busy turns further requests away,
 * and a QPointer taken beforehand tells whether the control still exists afterwards.
 */
#include "widgets/media/select_image.h"

#include "util/soft_assert.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/media/load_image.h"
#include "widgets/media/media_picker.h"
#include "widgets/theme/theme.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QUuid>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kAddGlyph = 0xE6A9;
constexpr int kChangeGlyph = 0xE70C;
constexpr int kMinWidthHint = 100;

QString deleteQuestion()
{
    return tt(QString::fromUtf8("确认删除图片吗？"));
}

// A box that answers a left click inside it; what it holds takes no mouse input of its own.
class Tap : public QWidget
{
public:
    // Takes ownership of the content and fixes its own size to it: the size hint when that is
    // valid, else the size the content already has. Content without a hint must therefore be sized
    // before it is handed in.
    Tap(QWidget *content, std::function<void()> onTap, QWidget *parent)
        : QWidget(parent), m_content(content), m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
        content->setParent(this);
        // Without this the content would receive the clicks itself and the box would not see them
        // first.
        content->setAttribute(Qt::WA_TransparentForMouseEvents);
        content->move(0, 0);
        // setParent hides a widget, so the content has to be shown again.
        content->show();
        const QSize hint = content->sizeHint();
        setFixedSize(hint.isValid() ? hint : content->size());
        content->resize(size());
    }
    QWidget *content() const { return m_content; }

protected:
    // Accepting the press keeps it from travelling on to the parent widget.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Qt sends the release to the widget that was pressed even when the pointer has left it,
        // so dragging off the box before letting go cancels the tap. The handler may discard this
        // very box, so nothing may follow the call.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    QWidget *m_content;
    std::function<void()> m_onTap;
};

QString newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Narrower than isNotEmpty, which decides whether a picture is drawn: this one decides about the
// delete badge and the change button.
bool hasPath(const ImgData &img)
{
    return img.path && !img.path->isEmpty();
}

// The path becomes an empty string, not an absent value. The other fields, fileKey and caption
// among them, stay, so the record can still be matched to its stored picture.
void clearPicture(ImgData &img)
{
    img.path = QString();
    img.bytes.reset();
}

ViewerImage viewerImage(const ImgData &img)
{
    ViewerImage v;
    v.source = img.source;
    v.path = img.path.value_or(QString());
    v.fileKey = img.fileKey;
    v.bytes = img.bytes.value_or(QByteArray());
    return v;
}

// The result has no parent; the Tap built around it takes it over. Without a radius, borderRadius
// stays unset and the corners are square.
LoadImage *pictureOf(const ImgData &img, std::optional<double> width, std::optional<double> height,
                     const QString &suffix, std::optional<qreal> radius, ImageFit fit = ImageFit::cover)
{
    LoadImageArgs a;
    a.path = img.path.value_or(QString());
    a.source = img.source;
    a.bytes = img.bytes;
    a.width = width;
    a.height = height;
    a.fit = fit;
    a.cosStyle = suffix;
    if (radius)
        a.borderRadius = CornerRadii::all(*radius);
    a.ext = QStringLiteral("png");
    return new LoadImage(std::move(a));
}

// Returns the button without a parent, so the caller must place it in a box with setParent and
// show it when needed.
ExIconButton *addGlyphButton(double size, std::function<void()> onPressed)
{
    ExIconButton::Params p;
    p.icon = kAddGlyph;
    p.iconSize = size;
    p.color = SelectImageStyle::current().addIcon;
    p.padding = QMargins();
    p.iconPadding = QMargins();
    p.overlayColor = QColor(Qt::transparent);
    p.onPressed = std::move(onPressed);
    auto *button = new ExIconButton(std::move(p));
    button->setObjectName(QStringLiteral("selectImageAdd"));
    return button;
}

QWidget *makeDeleteBadge(double size, std::function<void()> onTap, QWidget *parent)
{
    auto *badge = new Tap(new LoadAssetImage(QStringLiteral("delete"), size, size), std::move(onTap), parent);
    badge->setObjectName(QStringLiteral("selectImageDelete"));
    return badge;
}

// One line of the phone's picture menu.
class MenuEntry : public QLabel
{
public:
    // Colours, font and padding are read once here, as the menu is built anew each time it opens.
    MenuEntry(const QString &text, std::function<void()> onTap) : QLabel(text), m_onTap(std::move(onTap))
    {
        const SelectImageStyle style = SelectImageStyle::current();
        setFont(sysFont(style.sheetTextSize, QFont::Bold));
        setAlignment(Qt::AlignCenter);
        setContentsMargins(0, style.sheetEntryPadding, 0, style.sheetEntryPadding);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

// The phone's choice between the camera and the album, in a bottom sheet. Each entry is told the
// menu it sits in, so that it can close the sheet when it is done.
void showPhotoMenu(std::function<void(QPointer<QWidget>)> onCamera, std::function<void(QPointer<QWidget>)> onAlbum)
{
    auto *menu = new QWidget;
    menu->setObjectName(QStringLiteral("selectImageMenu"));
    // Made before the entries so that their handlers can carry it; it turns null when the sheet is
    // closed, and a late tap result then finds nothing to close.
    QPointer<QWidget> self(menu);
    auto *camera = new MenuEntry(tt(QString::fromUtf8("拍照")), [self, onCamera] { onCamera(self); });
    camera->setObjectName(QStringLiteral("selectImageCamera"));
    auto *album = new MenuEntry(tt(QString::fromUtf8("从相册选择照片")), [self, onAlbum] { onAlbum(self); });
    album->setObjectName(QStringLiteral("selectImageAlbum"));
    auto *column = new QVBoxLayout(menu);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(camera);
    column->addWidget(makeDivider(Qt::Horizontal));
    column->addWidget(album);
    BottomScrollSheetArgs args;
    args.padding = SelectImageStyle::current().sheetPadding;
    showBottomScrollSheet(menu, std::move(args)); // not awaited: the entries close it
}

// The user may have dismissed the sheet while a picture was being chosen, so a null menu is
// normal.
void closeMenu(const QPointer<QWidget> &menu)
{
    if (menu)
        popDialog(menu);
}

// Rebuilding may start from a tap on the very widget it replaces, so replaced widgets go once the
// event that started it is over.
void discard(QWidget *widget)
{
    if (!widget)
        return;
    // Hidden at once, so that the old widget is not seen beside its replacement until the event
    // loop deletes it.
    widget->hide();
    widget->deleteLater();
}

// The room a badge needs beyond a box's margin so that the whole badge can be seen and tapped.
int overhangRoom(int overhang, int margin)
{
    // With an overhang of 8 and a margin of 5, 3 more pixels are needed; a margin of 10 already
    // holds the badge, giving 0.
    return std::max(0, overhang - margin);
}

} // namespace

// Only the three colours come from the theme; the sizes keep the type's own defaults. The controls
// ask again at each rebuild instead of storing the result.
SelectImageStyle SelectImageStyle::current()
{
    const ThemeData &t = currentTheme();
    SelectImageStyle s;
    s.addIcon = t.dialog.grey;
    s.changeText = t.dialog.grey;
    s.changeIcon = t.general.hint;
    return s;
}

// --- SelectImage ------------------------------------------------------------------------------

SelectImage::SelectImage(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    // Points a null record at the control's own m_fallback, since the methods below dereference
    // imgData without a test.
    ERP_ASSERT(m_params.imgData, m_params.imgData = &m_fallback);
    const SelectImageStyle style = SelectImageStyle::current();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (m_params.title) {
        auto *titleBox = new QWidget;
        auto *inTitle = new QHBoxLayout(titleBox);
        inTitle->setContentsMargins(0, 0, 0, 0);
        inTitle->addWidget(m_params.title);
        if (m_params.titleWidth)
            titleBox->setFixedWidth(*m_params.titleWidth);
        row->addWidget(titleBox);
    }
    m_slot = new QWidget;
    m_slot->setObjectName(QStringLiteral("selectImageSlot"));
    const int m = style.slotMargin;
    // The extra room is added once to each dimension, above and to the right of the picture, where
    // the badge sticks out. For example, width 80, margin 5 and overhang 8 give a slot 80 + 10 + 3
    // = 93 wide.
    const int room = m_params.showDelete ? overhangRoom(style.badgeOverhang, m) : 0;
    m_slot->setFixedSize(int(std::ceil(m_params.width)) + 2 * m + room, int(std::ceil(m_params.height)) + 2 * m + room);
    row->addWidget(m_slot);

    QWidget *add = m_params.addButton;
    // A caller's own widget is wrapped so that a tap on it reaches tapAdd, just as the built-in
    // glyph button does.
    if (add)
        m_addBox = new Tap(
            add, [this] { tapAdd(); }, m_slot);
    else
        m_addBox = addGlyphButton(m_params.width, [this] { tapAdd(); });
    // The glyph button was made without a parent and needs this. Whether the box is seen is left
    // to rebuild.
    m_addBox->setParent(m_slot);
    m_addBox->move(m, room + m);

    // The change button calls openPicker directly, so beforeSelect is asked only for the add box.
    // With this button the stretch takes spare width; without it the control keeps a fixed size.
    if (m_params.showChange) {
        row->addStretch(1);
        ExIconButton::Params p;
        p.icon = kChangeGlyph;
        p.iconColor = style.changeIcon;
        p.iconSize = style.changeTextSize;
        p.text = buttonLabel(tt(QString::fromUtf8("更换")),
                             TextStyle{style.changeTextSize, QFont::Normal, style.changeText});
        p.onPressed = [this] { openPicker(); };
        auto *change = new ExIconButton(std::move(p));
        change->setObjectName(QStringLiteral("selectImageChange"));
        m_change = change;
        row->addWidget(m_change);
    } else {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    // Has to come last: rebuild uses m_slot, m_addBox and m_change.
    rebuild();
}

QWidget *SelectImage::addButton() const
{
    // isHidden, unlike isVisible, tells whether the box itself was hidden, so the answer is right
    // even before the window is shown.
    return m_addBox && !m_addBox->isHidden() ? m_addBox : nullptr;
}

void SelectImage::rebuild()
{
    const SelectImageStyle style = SelectImageStyle::current();
    const ImgData &img = *m_params.imgData;
    const int m = style.slotMargin;
    const int room = m_params.showDelete ? overhangRoom(style.badgeOverhang, m) : 0;
    if (m_picture) {
        // The picture's parent is its Tap, and discarding that takes the picture with it.
        discard(m_picture->parentWidget());
        m_picture = nullptr;
    }
    discard(m_badge);
    m_badge = nullptr;

    if (img.isNotEmpty()) {
        m_addBox->hide();
        m_picture = pictureOf(img, m_params.width, m_params.height, m_params.urlSuffix, style.pictureRadius);
        m_picture->setFixedSize(int(std::ceil(m_params.width)), int(std::ceil(m_params.height)));
        auto *box = new Tap(
            m_picture,
            [this] {
                // Worked out at the tap, so without a given file name each viewing proposes a
                // fresh UUID.
                const QString name = m_params.fileName.value_or(newUuid()) + QStringLiteral(".png");
                MediaPicker::viewFullImage(this, {viewerImage(*m_params.imgData)}, name);
            },
            m_slot);
        box->setObjectName(QStringLiteral("selectImagePicture"));
        box->move(m, room + m);
        box->show();
    } else {
        m_addBox->show();
    }
    if (m_params.showDelete && hasPath(img)) {
        // Its top right corner sits the overhang beyond the picture's.
        const int size = int(style.badgeSize);
        m_badge = makeDeleteBadge(
            style.badgeSize, [this] { askDelete(); }, m_slot);
        // With margin 5, width 80, overhang 8, room 3 and a badge of 20, x is 5 + 80 + 8 - 20 =
        // 73, so the badge ends at 93, the slot's right edge, and y is 3 + 5 - 8 = 0.
        m_badge->move(m + int(std::ceil(m_params.width)) + style.badgeOverhang - size, room + m - style.badgeOverhang);
        m_badge->show();
        m_badge->raise();
    }
    if (m_change)
        m_change->setVisible(hasPath(img));
}

void SelectImage::tapAdd()
{
    // Tested before beforeSelect, so the caller's check does not run while a dialog is already
    // open.
    if (m_busy)
        return;
    if (m_params.beforeSelect && !m_params.beforeSelect())
        return;
    openPicker();
}

void SelectImage::openPicker()
{
    if (m_busy)
        return;
    if (DialogEnv::desktopMode()) {
        selectImage(); // not awaited: it ends when the user has chosen
        return;
    }
    // Without a camera of its own, the program takes a photo the same way as one from the album.
    QPointer<SelectImage> self(this);
    // The pick is started, not awaited: the menu closes as soon as selectImage first waits or has
    // finished, whatever the user chooses. Both pointers are guarded, since control and menu can
    // each go first.
    auto pick = [self](QPointer<QWidget> menu) {
        if (self)
            self->selectImage();
        closeMenu(menu);
    };
    showPhotoMenu(pick, pick);
}

QCoro::Task<void> SelectImage::selectImage()
{
    QPointer<SelectImage> self(this);
    m_busy = true;
    std::optional<ImgData> picked = co_await MediaPicker::selectImageRecord(*m_params.imgData);
    // The control may have been destroyed while the dialog was open; from here on no member may be
    // touched without this test. The same holds after each co_await in the methods below that use
    // members again.
    if (!self)
        co_return;
    m_busy = false;
    if (!picked)
        co_return;
    *m_params.imgData = std::move(*picked);
    if (m_params.onChanged)
        m_params.onChanged(*m_params.imgData);
    rebuild();
}

QCoro::Task<void> SelectImage::askDelete()
{
    if (m_busy)
        co_return;
    QPointer<SelectImage> self(this);
    m_busy = true;
    const bool yes = co_await showConfirmDialog(deleteQuestion());
    if (!self)
        co_return;
    m_busy = false;
    if (!yes)
        co_return;
    clearPicture(*m_params.imgData);
    // Record and display agree again before the owner hears of the deletion.
    rebuild();
    if (m_params.onDelete)
        m_params.onDelete();
}

// --- SelectImageList --------------------------------------------------------------------------

SelectImageList::SelectImageList(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    ERP_ASSERT(m_params.imgList, m_params.imgList = &m_fallback);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The height depends on how many rows the tiles need, so a layout has to ask heightForWidth.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    rebuild();
}

// Size of a tile without its caption. With margins of 5, size 80, inset 6 and overhang 8 it is 99
// by 99: 5 + 80 + 6 + 5 and 3 of room for the badge. Read-only lists have no badge and get 96 by
// 96.
QSize SelectImageList::tileSize() const
{
    const SelectImageStyle style = SelectImageStyle::current();
    const QMargins &m = m_params.margin;
    const int size = int(std::ceil(m_params.size));
    const int roomTop = m_params.readOnly ? 0 : overhangRoom(style.badgeOverhang, m.top());
    const int roomRight = m_params.readOnly ? 0 : overhangRoom(style.badgeOverhang, m.right());
    return QSize(m.left() + size + style.listInset + m.right() + roomRight,
                 roomTop + m.top() + style.listInset + size + m.bottom());
}

void SelectImageList::rebuild()
{
    const SelectImageStyle style = SelectImageStyle::current();
    for (QWidget *tile : std::as_const(m_tiles))
        discard(tile);
    m_tiles.clear();
    // m_add is the button itself; its holder is the box that is laid out and has to go.
    if (m_add)
        discard(m_add->parentWidget());
    m_add = nullptr;
    // Maps tile numbers to list positions. Cleared records stay in the list but get no tile: for a
    // list of A, a cleared record and C it holds 0 and 2, so tile 1 shows record 2.
    m_shown.clear();
    for (qsizetype i = 0; i < m_params.imgList->size(); ++i)
        if (m_params.imgList->at(i).isNotEmpty())
            m_shown << i;

    const QMargins &m = m_params.margin;
    const int size = int(std::ceil(m_params.size));
    const QSize tile = tileSize();
    // Takes the badge's room back out of the tile height, so that the rule for it stands in
    // tileSize alone: 99 - (5 + 6 + 80 + 5) = 3.
    const int roomTop = tile.height() - (m.top() + style.listInset + size + m.bottom());
    const int top = roomTop + m.top();
    for (int t = 0; t < m_shown.size(); ++t) {
        const qsizetype index = m_shown[t];
        const ImgData &img = m_params.imgList->at(index);
        auto *box = new QWidget(this);
        box->setObjectName(QStringLiteral("selectImageTile"));
        int height = tile.height();
        auto *picture = pictureOf(img, m_params.size, m_params.size, kThumbSuffix, style.pictureRadius);
        picture->setFixedSize(size, size);
        auto *tap = new Tap(
            picture,
            [this, t] {
                // The viewer gets the shown pictures only, in tile order, so the tile number t is
                // the right starting index while the delete badge below needs the list position.
                QList<ViewerImage> images;
                for (const qsizetype i : m_shown)
                    images << viewerImage(m_params.imgList->at(i));
                MediaPicker::viewFullImage(this, std::move(images), newUuid(), t);
            },
            box);
        tap->setObjectName(QStringLiteral("selectImagePicture"));
        tap->move(m.left(), top + style.listInset);
        if (!img.caption.isEmpty()) {
            auto *caption = new QLabel(img.caption, box);
            caption->setObjectName(QStringLiteral("selectImageCaption"));
            caption->setFont(sysFont(style.captionSize));
            caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            // A caption may hold several lines (a SKU's spec, colour and size).
            const int h = QFontMetrics(caption->font()).height() * int(img.caption.count(QLatin1Char('\n')) + 1);
            caption->setGeometry(m.left(), top + style.listInset + size, size + style.listInset, h);
            height += h;
        }
        if (!m_params.readOnly) {
            const int badgeSize = int(style.listBadgeSize);
            auto *badge = makeDeleteBadge(
                style.listBadgeSize, [this, index] { askDelete(index); }, box);
            // With the numbers used for tileSize and a badge of 20, x is 5 + 80 + 6 + 8 - 20 = 79,
            // which ends at the tile's right edge of 99, and y is 8 - 8 = 0.
            badge->move(m.left() + size + style.listInset + style.badgeOverhang - badgeSize, top - style.badgeOverhang);
            badge->raise();
        }
        box->setFixedSize(tile.width(), height);
        box->show();
        m_tiles << box;
    }
    // Counts tiles, not records, so deleting a picture makes the add box available again although
    // its cleared record is still in the list.
    if (m_shown.size() < m_params.maxCount && !m_params.readOnly) {
        // The add box lines up with the pictures beside it.
        auto *holder = new QWidget(this);
        holder->setObjectName(QStringLiteral("selectImageAddTile"));
        auto *button = addGlyphButton(m_params.size, [this] { tapAdd(); });
        button->setParent(holder);
        button->setFixedSize(size, size);
        button->move(m.left(), top + style.listInset);
        holder->setFixedSize(tile);
        holder->show();
        m_add = button;
    }
    placeTiles();
    // The number of rows may have changed, so the parent layout has to ask for the height again.
    updateGeometry();
}

LoadImage *SelectImageList::tilePicture(int tile) const
{
    if (tile < 0 || tile >= m_tiles.size())
        return nullptr;
    // The cast below relies on rebuild giving this object name only to a Tap that holds a
    // LoadImage from pictureOf; keep the name for that use.
    auto *tap = m_tiles[tile]->findChild<Tap *>(QStringLiteral("selectImagePicture"));
    return tap ? static_cast<LoadImage *>(tap->content()) : nullptr;
}

QWidget *SelectImageList::tileBadge(int tile) const
{
    if (tile < 0 || tile >= m_tiles.size())
        return nullptr;
    return m_tiles[tile]->findChild<QWidget *>(QStringLiteral("selectImageDelete"));
}

// Flows the boxes from left to right and answers the total height, moving them only when place is
// set. With size 80 the spacing is 8, so tiles 99 wide in a width of 320 start at 0, 107 and 214;
// the fourth would end at 420 and opens a row at y 107, giving a height of 206.
int SelectImageList::layoutHeight(int width, bool place)
{
    QList<QWidget *> boxes = m_tiles;
    if (m_add)
        boxes << m_add->parentWidget();
    const int spacing = int(std::lround(m_params.size / 10));
    int x = 0, y = 0, rowHeight = 0;
    for (QWidget *box : boxes) {
        // Testing x keeps a box wider than the control in the row it starts, instead of leaving an
        // empty row above it.
        if (x > 0 && x + box->width() > width) {
            x = 0;
            y += rowHeight + spacing;
            rowHeight = 0;
        }
        if (place)
            box->move(x, y);
        x += box->width() + spacing;
        rowHeight = std::max(rowHeight, box->height());
    }
    return y + rowHeight;
}

int SelectImageList::heightForWidth(int width) const
{
    // The cast changes nothing in the object: without place, the boxes are only measured.
    return const_cast<SelectImageList *>(this)->layoutHeight(width, false);
}

QSize SelectImageList::sizeHint() const
{
    // Asks for a single row holding every box; three tiles of 99 with a spacing of 8 give 313. A
    // narrower layout falls back on heightForWidth.
    int width = 0, height = 0;
    const int spacing = int(std::lround(m_params.size / 10));
    QList<QWidget *> boxes = m_tiles;
    if (m_add)
        boxes << m_add->parentWidget();
    for (QWidget *box : boxes) {
        width += (width > 0 ? spacing : 0) + box->width();
        height = std::max(height, box->height());
    }
    return QSize(width, height);
}

QSize SelectImageList::minimumSizeHint() const
{
    // One tile has to fit across; the height is left to heightForWidth.
    return QSize(tileSize().width(), 0);
}

void SelectImageList::placeTiles()
{
    layoutHeight(width(), true);
}

void SelectImageList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeTiles();
}

void SelectImageList::tapAdd()
{
    if (m_busy)
        return;
    if (DialogEnv::desktopMode()) {
        selectImageList(); // not awaited
        return;
    }
    QPointer<SelectImageList> self(this);
    showPhotoMenu(
        [self](QPointer<QWidget> menu) {
            if (self)
                self->fromMenu(menu, true);
        },
        [self](QPointer<QWidget> menu) {
            if (self)
                self->fromMenu(menu, false);
        });
}

QCoro::Task<void> SelectImageList::fromMenu(QPointer<QWidget> menu, bool camera)
{
    // The camera entry can leave the menu open, so it may be tapped again while an earlier choice
    // is still running.
    if (m_busy)
        co_return;
    // A photo that was not taken leaves the menu open; the album closes it whatever was chosen.
    bool close = true;
    if (camera)
        close = co_await takePhoto();
    else
        co_await selectImageList();
    // Only the local flag and the menu pointer are used here, because the control may have been
    // deleted during the wait.
    if (close)
        closeMenu(menu);
}

QCoro::Task<void> SelectImageList::selectImageList()
{
    QPointer<SelectImageList> self(this);
    m_busy = true;
    QList<ImgData> picked = co_await MediaPicker::selectMultiImageRecords();
    if (!self)
        co_return;
    m_busy = false;
    // The shown pictures, then the new ones up to the limit; the list keeps only these, so
    // records cleared before leave it here.
    QList<ImgData> result;
    for (const ImgData &img : std::as_const(*m_params.imgList))
        if (img.isNotEmpty())
            result << img;
    // New pictures go to the end and are the first to be cut: 8 shown and 5 picked with a limit of
    // 10 keep the first 2 new ones.
    result += picked;
    if (result.size() > m_params.maxCount)
        result.resize(std::max(0, m_params.maxCount));
    *m_params.imgList = std::move(result);
    // Even after a cancel the list may have lost cleared records, which shifts positions, so the
    // tiles must be rebuilt. onChanged is told only when something was picked.
    if (!picked.isEmpty())
        changed();
    else
        rebuild();
}

QCoro::Task<bool> SelectImageList::takePhoto()
{
    QPointer<SelectImageList> self(this);
    m_busy = true;
    ImgData fresh;
    fresh.source = ImgSource::file;
    std::optional<ImgData> picked = co_await MediaPicker::selectImageRecord(std::move(fresh));
    if (!self)
        co_return false;
    m_busy = false;
    // False tells fromMenu to keep the menu open for another try.
    if (!picked || !hasPath(*picked))
        co_return false;
    // Refers into picked, so the key has to be built before the record is moved into the list.
    const QString &path = *picked->path;
    picked->fileKey = newUuid() + QLatin1Char('.') + path.mid(path.lastIndexOf(QLatin1Char('.')) + 1);
    m_params.imgList->append(std::move(*picked));
    changed();
    co_return true;
}

QCoro::Task<void> SelectImageList::askDelete(qsizetype index)
{
    if (m_busy)
        co_return;
    QPointer<SelectImageList> self(this);
    m_busy = true;
    // A copy to compare with later; value() gives an empty record, not a failure, for a position
    // outside the list.
    const ImgData before = m_params.imgList->value(index);
    const bool yes = co_await showConfirmDialog(deleteQuestion());
    if (!self)
        co_return;
    m_busy = false;
    // The owner may have changed its list while the question was open.
    if (!yes || index >= m_params.imgList->size() || m_params.imgList->at(index) != before)
        co_return;
    // Cleared in place rather than removed, so the positions held by the other records do not
    // shift.
    clearPicture((*m_params.imgList)[index]);
    changed();
}

void SelectImageList::changed()
{
    rebuild();
    // A copy: the owner's redraw may delete this control and its parameters with it.
    const std::function<void()> told = m_params.onChanged;
    if (told)
        told();
}

// --- SelectFullWidthImage ---------------------------------------------------------------------

const QString SelectFullWidthImage::kSuffix = QStringLiteral("?imageMogr2/format/webp");

SelectFullWidthImage::SelectFullWidthImage(Params params, QWidget *parent)
    : QWidget(parent), m_params(std::move(params))
{
    ERP_ASSERT(m_params.imgData, m_params.imgData = &m_fallback);
    // The layout decides the width; place() then fixes the height to match.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    rebuild();
}

int SelectFullWidthImage::pictureWidth(int width) const
{
    // Leaves the badge's overhang free on the right: a control 300 wide with an overhang of 8
    // draws the picture 292 wide. At least 1, so a control with no width yet does not ask for an
    // empty or negative one.
    return std::max(1, width - SelectImageStyle::current().fullWidthOverhang);
}

void SelectFullWidthImage::rebuild()
{
    const SelectImageStyle style = SelectImageStyle::current();
    const ImgData &img = *m_params.imgData;
    discard(m_pictureBox);
    m_pictureBox = nullptr;
    // Not discarded on its own, since it is a child of m_pictureBox and goes with it.
    m_picture = nullptr;
    discard(m_add);
    m_add = nullptr;
    discard(m_badge);
    m_badge = nullptr;
    // Remembered for resizeEvent, which rebuilds only when the width differs from this.
    m_builtWidth = width();

    if (img.isNotEmpty()) {
        m_picture = pictureOf(img, pictureWidth(m_builtWidth), std::nullopt, kSuffix, std::nullopt, ImageFit::fitWidth);
        // The picture's size hint may change once it has loaded, so the layout is done again.
        // place() reads the current members, so a late signal from a discarded picture only
        // repeats the present layout.
        connect(m_picture, &LoadImage::netLoadFinished, this, [this] { place(); });
        auto *tap = new Tap(
            m_picture, [this] { selectPhoto(); }, this);
        tap->setObjectName(QStringLiteral("selectImagePicture"));
        m_pictureBox = tap;
        m_pictureBox->show();
        if (hasPath(img)) {
            m_badge = makeDeleteBadge(
                style.fullWidthBadge,
                [this] {
                    // Clears at once, without the question the other two controls ask. The badge
                    // discards itself in rebuild, which works because deletion waits for the event
                    // to end.
                    clearPicture(*m_params.imgData);
                    rebuild();
                },
                this);
            m_badge->show();
        }
    } else {
        auto *button = addGlyphButton(style.fullWidthAddSize, [this] { selectPhoto(); });
        button->setParent(this);
        button->show();
        m_add = button;
    }
    place();
}

void SelectFullWidthImage::place()
{
    const SelectImageStyle style = SelectImageStyle::current();
    const int room = style.fullWidthOverhang;
    int height = 0;
    if (m_picture) {
        const QSize picture = m_picture->sizeHint();
        // A low picture still gets a box of the minimum height to tap: a picture 40 high with a
        // minimum of 60 has a box of 60, and the overhang is added above it.
        const int h = std::max(style.fullWidthMinHeight, picture.height());
        m_picture->setFixedSize(picture.width(), picture.height());
        m_pictureBox->setFixedSize(picture.width(), h);
        m_pictureBox->move(0, room);
        height = room + h;
        // Ends the overhang beyond the picture: 292 + 8 - 20 = 280 for a badge of 20, so its right
        // edge meets the control's 300.
        if (m_badge)
            m_badge->move(m_pictureBox->width() + room - m_badge->width(), 0);
    } else if (m_add) {
        m_add->adjustSize();
        m_add->move(0, 0);
        height = m_add->height();
    }
    setFixedHeight(height);
}

QSize SelectFullWidthImage::sizeHint() const
{
    // Any width will do: the picture is built for the width the layout gives.
    return QSize(m_add ? m_add->sizeHint().width() : kMinWidthHint, height());
}

void SelectFullWidthImage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // place() sets the height and so causes a resize event itself; comparing widths keeps that
    // from rebuilding again and again.
    if (width() != m_builtWidth)
        rebuild();
}

QCoro::Task<void> SelectFullWidthImage::selectPhoto()
{
    if (m_busy)
        co_return;
    QPointer<SelectFullWidthImage> self(this);
    m_busy = true;
    std::optional<ImgData> picked = co_await MediaPicker::selectImageRecord(*m_params.imgData);
    if (!self)
        co_return;
    m_busy = false;
    if (picked)
        *m_params.imgData = std::move(*picked);
    // Runs after a cancel too; the record is then unchanged and the same picture is built again.
    rebuild();
}
