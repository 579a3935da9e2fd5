/*
 * Finds the picture of a module or bill type, draws it, and builds the tiles, rows and help-video
 * buttons that use it. A lookup goes from the file names in the module's data through the picture
 * tables to a drawn letter tile, and two process-wide caches keep the decoded and drawn pixmaps.
 * The widgets read the module list once, in their constructors, and leave themselves empty when
 * the id is unknown. Their buttons pass plain ids to the ModuleActions coroutines, which look the
 * module up again at the time of the tap.
 */
#include "widgets/module/module_icon.h"

#include "model/firm.h"
#include "model/module_model.h"
#include "network/server_area.h"
#include "util/device_utils.h"
#include "util/env.h"
#include "util/json_variant.h"
#include "util/language.h"
#include "util/state_notify.h"
#include "util/translate.h"
#include "util/utils.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/layout/flex_list.h"
#include "widgets/media/load_image.h"
#include "widgets/media/media_picker.h"
#include "widgets/module/module_pictures.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/size_text.h"
#include "widgets/theme/theme.h"

#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantMap>

namespace {

const QString kImageFolder = QStringLiteral("assets/images/home/");
constexpr QRgb kNoPowerGrey = 0xFFA5A5A5;
constexpr QRgb kLighterGrey = 0xFFCCCCCC;
const QString kOftenChanged = QStringLiteral("refreshOftenModule");

// ModuleIcon's measures.
constexpr int kTilePicture = 40;
constexpr double kTilePicturePadding = 5.625;
constexpr int kTileGap = 5;
constexpr double kTileNameDesktop = 12;
constexpr double kTileNamePhone = 11;
constexpr double kTileNameMin = 9;

// ModuleHorzIcon's measures, the same at every use.
constexpr int kRowPicture = 20;
constexpr int kRowGap = 10;
constexpr int kRowPadding = 10;
constexpr double kRowNameSize = 13;
constexpr double kRowSubTitleSize = 11;

const ModuleData *moduleOf(qint64 id)
{
    return Firm::moduleList.find(id);
}

// The first of a comma-separated list of route names; empty when there is none.
QString firstRoute(const QString &names)
{
    // An index past the end would yield an empty string here rather than fail. For example "a, b"
    // gives "a", and an empty list gives an empty name, which callers take as "not supported".
    return names.split(u',').value(0).trimmed();
}

QMarginsF allSides(double m)
{
    return {m, m, m, m};
}

// Keeps the height of a normal tile, so an unknown module does not change the height of its row.
void emptyBox(QWidget *w, int height)
{
    w->setFixedHeight(height);
    w->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void nothing(QWidget *w)
{
    w->setFixedSize(0, 0);
}

// A module tile's button around `content`: a tap runs onPressed, a long press puts the module
// among the often used ones or takes it off.
ExIconButton::Params tileButton(QWidget *content, qint64 id, const QString &name, std::function<void()> onPressed)
{
    ExIconButton::Params p;
    p.text = content;
    p.padding = QMargins();
    p.onPressed = std::move(onPressed);
    // The id and name are captured by value because the press comes long after this function has
    // returned. The returned task is dropped; a QCoro coroutine starts at once and runs on without
    // it.
    p.onLongPress = [id, name] { ModuleActions::toggleOften(id, name); };
    return p;
}

// Lays `child` over the whole of `host`.
template <class W> W *fillWith(QWidget *host, W *child)
{
    // The layout makes host the parent of child, so host deletes it. The host must not have a
    // layout yet.
    auto *layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    return child;
}

} // namespace

ModulePicture::ModulePicture(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    // A ready pixmap wins over the path, so the file is not read again. With neither, the pixmap
    // stays null and just the fill is painted.
    if (!m_params.picture.isNull())
        m_pixmap = m_params.picture;
    else if (!m_params.assetPath.isEmpty())
        m_pixmap = QPixmap(Utils::assetFilePath(m_params.assetPath));
    setFixedSize(m_params.size);
}

// The lambda completes params before the other constructor runs, replacing any path or picture the
// caller had set. The asset stays readable through params() even though the pixmap is what gets
// shown.
ModulePicture::ModulePicture(const FoundPicture &found, Params params, QWidget *parent)
    : ModulePicture(
          [&] {
              params.assetPath = found.asset;
              params.picture = found.pixmap;
              return std::move(params);
          }(),
          parent)
{
}

QString ModulePicture::assetOf(const QString &fileName)
{
    return fileName.isEmpty() ? QString() : kImageFolder + fileName;
}

namespace {

// Decoded shipped pictures by file, null ones too: tiles of one module stand on many screens.
QPixmap shipped(const QString &asset)
{
    // Keyed by the resolved file path and kept until the program ends. A missing file is stored as
    // a null pixmap, so it is looked for once and a file added later is not noticed. QPixmap ties
    // this to the GUI thread.
    static QHash<QString, QPixmap> decoded;
    const QString file = Utils::assetFilePath(asset);
    auto it = decoded.constFind(file);
    // The insert returns an iterator to the new entry, so both paths end at a valid one.
    if (it == decoded.constEnd())
        it = decoded.insert(file, QFileInfo(file).isFile() ? QPixmap(file) : QPixmap());
    return *it;
}

// The asset of a file name as the theme in force shows it: its "_dark" twin in the dark theme
// when one ships.
QString themedAsset(const QString &fileName)
{
    const QString asset = ModulePicture::assetOf(fileName);
    if (!currentTheme().dark || asset.isEmpty())
        return asset;
    // The suffix goes before the extension: "goods.png" becomes "goods_dark.png", and a name
    // without a dot gets it at the end. The folder part has no dot, so the last dot found belongs
    // to the file name.
    const qsizetype dot = asset.lastIndexOf(u'.');
    const QString dark =
        dot < 0 ? asset + QStringLiteral("_dark") : asset.left(dot) + QStringLiteral("_dark") + asset.mid(dot);
    // Testing for the twin also decodes it into the cache, so the caller's next lookup of the same
    // asset costs no file access.
    return shipped(dark).isNull() ? asset : dark;
}

std::optional<FoundPicture> shippedOf(const QString &fileName)
{
    if (fileName.isEmpty())
        return std::nullopt;
    const QString asset = themedAsset(fileName);
    const QPixmap pixmap = shipped(asset);
    // A name whose file is not there counts as no picture, so callers can go on to their next
    // choice.
    if (pixmap.isNull())
        return std::nullopt;
    return FoundPicture{asset, pixmap};
}

// The tile the program draws for a row of the picture table.
std::optional<FoundPicture> drawnTile(const char *tile)
{
    // A null tile means the table has no row for the id.
    if (!tile)
        return std::nullopt;
    return shippedOf(QString::fromLatin1(tile) + QStringLiteral(".png"));
}

std::optional<FoundPicture> namedPicture(const ModuleData &module, IconOrder order)
{
    const QString first = order == IconOrder::IconFirst ? module.icon : module.newIcon;
    const QString second = order == IconOrder::IconFirst ? module.newIcon : module.icon;
    // An empty name and a name without a shipped file are treated alike, so either one moves on to
    // the second name.
    if (auto found = shippedOf(first))
        return found;
    return shippedOf(second);
}

} // namespace

QPixmap ModulePicture::load(const QString &fileName)
{
    return fileName.isEmpty() ? QPixmap() : shipped(themedAsset(fileName));
}

QPixmap ModulePicture::letterTile(const QString &name)
{
    constexpr int kSide = 96;
    // Spaces around the name are ignored: " goods" gives "G". A blank name gives "?", so there is
    // a letter to draw in each case.
    const QString letter = name.trimmed().isEmpty() ? QStringLiteral("?") : name.trimmed().left(1).toUpper();
    const QColor fill = currentTheme().primary;
    static QHash<QString, QPixmap> drawn;
    // The colour is part of the key because the tile is painted with it. After a change of theme
    // the same letter gets a new tile instead of one in the old colour.
    const QString key = letter + QLatin1Char('|') + fill.name(QColor::HexArgb);
    if (const auto it = drawn.constFind(key); it != drawn.constEnd())
        return *it;
    QPixmap tile(kSide, kSide);
    tile.fill(Qt::transparent);
    QPainter p(&tile);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QPainterPath square;
    square.addRoundedRect(QRectF(tile.rect()), kSide * 0.24, kSide * 0.24);
    p.fillPath(square, fill);
    QFont font = sysFont(kSide, QFont::Bold);
    // The pixel size replaces the size given to sysFont, which ties the letter to the tile: 96 *
    // 0.55 is 52.8, rounded to 53.
    font.setPixelSize(qRound(kSide * 0.55));
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(tile.rect(), Qt::AlignCenter, letter);
    // Painting has to end before the pixmap is copied into the cache and handed out.
    p.end();
    drawn.insert(key, tile);
    return tile;
}

// Tries each source in turn and stops at the first hit. The letter tile at the end needs no file,
// so there is a picture for any module; its empty asset tells callers that it was drawn.
FoundPicture ModulePicture::of(const ModuleData &module, IconOrder order)
{
    if (auto found = namedPicture(module, order))
        return *found;
    // A module without an id is looked up as 0.
    if (auto found = drawnTile(ModulePictures::tileOf(ModulePictures::kModules, module.id.value_or(0))))
        return *found;
    return {QString(), letterTile(module.name.value_or(QString()))};
}

FoundPicture ModulePicture::ofBillType(qint64 typeId, const QString &typeName, const ModuleData &module)
{
    if (auto found = namedPicture(module, IconOrder::NewIconFirst))
        return *found;
    // The type's own row is tried before the module's, so two bill types of one module can differ.
    // That holds just when the module names no shipped picture, since that one is taken first for
    // all its types.
    if (auto found = drawnTile(ModulePictures::tileOf(ModulePictures::kBillTypes, typeId)))
        return *found;
    if (auto found = drawnTile(ModulePictures::tileOf(ModulePictures::kModules, module.id.value_or(0))))
        return *found;
    // The module's name stands in for an empty type name, so "?" appears when both are blank.
    return {QString(), letterTile(typeName.isEmpty() ? module.name.value_or(QString()) : typeName)};
}

void ModulePicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(rect());
    // The radius is capped at half the shorter side: the default of 100 on a 40 x 40 box becomes
    // 20, a circle.
    const double r = qMin(m_params.radius, qMin(box.width(), box.height()) / 2);
    QPainterPath path;
    path.addRoundedRect(box, r, r);
    // The fill comes before the null check, so a box without a picture still shows its background.
    if (m_params.fill)
        p.fillPath(path, *m_params.fill);
    if (m_pixmap.isNull())
        return;
    // Clips the picture to the rounded shape; otherwise its corners would stick out when the
    // padding is small.
    p.setClipPath(path);
    const QRectF inner = box.marginsRemoved(m_params.padding);
    // Fits the whole picture into the padded box and centres it, enlarging it if needed. A 40 x 40
    // box with padding 5.625 leaves 28.75 each way, so a 96 x 48 picture is drawn 28.75 x 14.375.
    QSizeF fitted = QSizeF(m_pixmap.size()).scaled(inner.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(), fitted);
    target.moveCenter(inner.center());
    p.drawPixmap(target, m_pixmap, QRectF(m_pixmap.rect()));
}

namespace ModuleActions {

QCoro::Task<void> open(qint64 id, bool modol)
{
    const ModuleData *found = moduleOf(id);
    if (!found)
        co_return;
    // A copy, because the pointer leads into the login state's list, which may change while the
    // coroutine is suspended. The reference to the arguments below points into this copy, which
    // lives as long as the coroutine.
    const ModuleData module = *found;
    const bool desktop = ENV::desktopMode;
    const QString route = firstRoute(desktop ? module.formNames : module.pageNames);
    if (route.isEmpty()) {
        const QString tip = desktop ? tt(QStringLiteral("桌面版")) + tt(QStringLiteral("不支持此模块。"))
                                    : tt(QStringLiteral("手机版不支持此模块。"));
        co_await showTipsDialog({.content = tip});
        co_return;
    }
    const std::optional<Json> &arguments = desktop ? module.formArguments : module.arguments;
    const QVariant routeArguments = arguments ? jsonVariant(*arguments) : QVariant();
    if (!modol) {
        // The route table's screen makes its own rights check.
        co_await Routes::inst().toNamed(route, routeArguments);
        co_return;
    }
    if (!module.id)
        co_return;
    // The screen is built directly below and not through the named route, so the rights are
    // checked here. A refusal ends without a tip.
    if (!Firm::modulePower(route, arguments))
        co_return;
    Routes &routes = Routes::inst();
    QWidget *context = routes.navigatorKey();
    // The table's keys start with a slash while the module data names routes without one. An
    // unknown route gives an empty builder, which the next check catches.
    const RouteBuilder builder = Routes::routesList.value(QLatin1Char('/') + route);
    if (!context || !builder)
        co_return;
    // A builder may return null, in which case nothing is opened.
    if (QWidget *screen = builder(context, routeArguments))
        co_await routes.to(screen);
}

// Uses the phone page in either layout, unlike open(). The list entry is read just before the
// awaits and not after them, so no copy of the module is needed.
QCoro::Task<void> openPage(qint64 id)
{
    const ModuleData *found = moduleOf(id);
    if (!found)
        co_return;
    const QString route = firstRoute(found->pageNames);
    if (route.isEmpty()) {
        co_await showTipsDialog({.content = tt(QStringLiteral("手机版不支持此模块。"))});
        co_return;
    }
    const QVariant arguments = found->arguments ? jsonVariant(*found->arguments) : QVariant();
    co_await Routes::inst().toNamed(route, arguments);
}

// The name is taken by value so that the coroutine keeps its own copy across the dialog.
QCoro::Task<void> toggleOften(qint64 id, QString shownName)
{
    const ModuleData *found = moduleOf(id);
    if (!found)
        co_return;
    bool often = false;
    QString question;
    // A sort id marks a module that is among the often used ones now, so the offer is to remove
    // it, and its power is not asked. Adding one does need the power; without it the long press
    // ends silently.
    if (found->sortId) {
        question = tt(QStringLiteral("确认将")) + shownName + tt(QStringLiteral("从常用模块中删除？"));
    } else if (found->power.optional().value_or(false)) {
        often = true;
        question = tt(QStringLiteral("确认将")) + shownName + tt(QStringLiteral("添加到首页常用模块？"));
    } else {
        co_return;
    }
    if (!co_await showConfirmDialog(question))
        co_return;
    // From here on the id is used instead of the pointer, since the list may have changed while
    // the dialog was open.
    co_await ModuleModel::moveToOften(id, often);
    // Published after the move has been awaited, so listeners that refresh on it do not run ahead
    // of the change. A declined dialog publishes nothing.
    StateNotify::inst().publish(kOftenChanged);
}

} // namespace ModuleActions

ModuleIcon::ModuleIcon(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("moduleIcon"));
    const ModuleData *module = moduleOf(m_params.id);
    if (!module) {
        emptyBox(this, kHeight);
        return;
    }
    // An unset power counts as no power. The tile then turns its name grey but stays pressable.
    const bool power = module->power.optional().value_or(false);
    // A picture the program does not ship falls back to the newer one, then to the drawn ones.
    m_picture =
        new ModulePicture(ModulePicture::of(*module, IconOrder::IconFirst), {.size = QSize(kTilePicture, kTilePicture),
                                                                             .padding = allSides(kTilePicturePadding),
                                                                             .fill = currentTheme().general.card});
    // The replacement name is also the one the long-press question shows.
    const QString name = m_params.modName.value_or(module->name.value_or(QString()));
    const double size = ENV::desktopMode ? kTileNameDesktop : kTileNamePhone;
    const QColor color = power ? currentTheme().components.textColor : QColor::fromRgba(kNoPowerGrey);
    m_name = new SizeText({.data = name,
                           .style = TextStyle{size, QFont::Normal, color},
                           .minFontSize = kTileNameMin,
                           .textAlign = Qt::AlignHCenter,
                           .maxLines = 2});
    m_name->setObjectName(QStringLiteral("moduleName"));
    // A long name takes a second line in the room the tile has under its picture.
    m_name->setMaximumHeight(kHeight - kTilePicture - kTileGap);
    auto *gap = new QWidget;
    gap->setFixedHeight(kTileGap);
    auto *column = new FlexList({.children = {m_picture, gap, m_name},
                                 .axis = FlexAxis::column,
                                 .mainAxisAlignment = MainAxisAlignment::center,
                                 .crossAxisAlignment = CrossAxisAlignment::center,
                                 .margin = m_params.margin.value_or(QMargins()),
                                 .height = kHeight});
    const qint64 id = m_params.id;
    const bool modol = m_params.modol;
    // Captures two plain values and not the tile, so opening does not depend on the tile still
    // existing.
    const auto open = [id, modol] { ModuleActions::open(id, modol); };
    m_button = fillWith(this, new ExIconButton(tileButton(column, id, name, open)));
}

ModuleHorzIcon::ModuleHorzIcon(Params params, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("moduleHorzIcon"));
    const ModuleData *module = moduleOf(params.id);
    if (!module) {
        nothing(this);
        return;
    }
    const bool power = module->power.optional().value_or(false);
    auto *picture = new ModulePicture(ModulePicture::of(*module, IconOrder::NewIconFirst),
                                      {.size = QSize(kRowPicture, kRowPicture), .radius = 0});
    const QString name = module->name.value_or(QString());
    // Without the power both texts go one step paler: the name takes the grey the subtitle has
    // otherwise, and the subtitle a lighter one.
    m_name = power ? plainLabel(name, kRowNameSize, currentTheme().components.textColor, QFont::Bold)
                   : plainLabel(name, kRowNameSize, QColor::fromRgba(kNoPowerGrey));
    m_name->setObjectName(QStringLiteral("moduleName"));
    m_subTitle = plainLabel(params.subTitle, kRowSubTitleSize, QColor::fromRgba(power ? kNoPowerGrey : kLighterGrey));
    m_subTitle->setObjectName(QStringLiteral("moduleSubTitle"));
    auto *texts = new FlexList(
        {.children = {m_name, m_subTitle}, .axis = FlexAxis::column, .crossAxisAlignment = CrossAxisAlignment::start});
    auto *gap = new QWidget;
    gap->setFixedWidth(kRowGap);
    auto *row = new FlexList({.children = {picture, gap, texts},
                              .mainAxisSize = MainAxisSize::min,
                              .padding = QMargins(0, kRowPadding, 0, kRowPadding)});
    const qint64 id = params.id;
    // A tap uses openPage, so this row leads to the phone page on a desktop layout too.
    ExIconButton::Params p = tileButton(row, id, name, [id] { ModuleActions::openPage(id); });
    p.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    m_button = fillWith(this, new ExIconButton(p));
}

ModIcon::ModIcon(Params params, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("modIcon"));
    const ModuleData *module = moduleOf(params.id);
    if (!module) {
        nothing(this);
        return;
    }
    const int side = qRound(params.size);
    // No radius is given, so the default of 100 applies and the box is round. With the default
    // padding of 10 a size of 50 leaves 30 for the picture; the size has to exceed 20 for anything
    // to show.
    m_picture = new ModulePicture(
        ModulePicture::of(*module, IconOrder::NewIconFirst),
        {.size = QSize(side, side), .padding = QMarginsF(params.padding.value_or(QMargins(10, 10, 10, 10)))});
    fillWith(this, m_picture);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

std::optional<HelpDataItems> findHelpVideo(qint64 moduleId, std::optional<qint64> exId)
{
    for (const HelpData &group : Firm::helpList) {
        const QList<HelpDataItems> &items = group.items.get();
        // One group may hold items of several modules, so a single match is enough to choose it,
        // and the loop below tests the module again.
        const bool explains =
            std::any_of(items.begin(), items.end(), [&](const HelpDataItems &i) { return i.modId == moduleId; });
        if (!explains)
            continue;
        // Only the first group that explains the module is searched.
        for (const HelpDataItems &item : items) {
            // Without an exId the module's first item wins. With items 1 and 2 for the module,
            // exId 2 gives the second and exId 3 gives none, with no fallback to the first.
            if (item.modId == moduleId && (!exId || item.exId == exId))
                return item;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

void openHelpVideo(const HelpDataItems &item, bool desktopDevice)
{
    if (desktopDevice) {
        // The browser gets a path under the help folder, while the page below gets the bare video
        // name and the title.
        MediaPicker::openHttpUrl(QStringLiteral("sys/help/") + item.video);
        return;
    }
    Routes::inst().toNamed(QStringLiteral("HelpVideoPage"),
                           QVariantMap{{QStringLiteral("video"), item.video}, {QStringLiteral("title"), item.title}});
}

// The widget is returned without a parent, so the caller has to put it into a layout or give it
// one.
QWidget *helpThumbnail(const HelpDataItems &item, int size, int radius, qreal opacity)
{
    LoadImageArgs thumb;
    thumb.path = ServerArea::currArea().picRoot() + QStringLiteral("/sys/help/") + item.videoThumbnail;
    thumb.cosStyle = kThumbSuffix;
    thumb.width = size;
    thumb.height = size;
    thumb.borderRadius = CornerRadii::all(radius);
    auto *image = new LoadImage(thumb);
    image->setObjectName(QStringLiteral("helpThumbnail"));
    image->setFixedSize(size, size);
    // At full opacity no effect is set, which spares the extra offscreen drawing a graphics effect
    // brings. The image takes ownership of the effect.
    if (opacity < 1.0) {
        auto *fade = new QGraphicsOpacityEffect(image);
        fade->setOpacity(opacity);
        image->setGraphicsEffect(fade);
    }
    return image;
}

ModuleVideoIcon::ModuleVideoIcon(Params params, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("moduleVideoIcon"));
    // Stored before the early return, so item() tells callers whether a video was found.
    m_item = findHelpVideo(params.id, params.exId);
    if (!m_item) {
        nothing(this);
        return;
    }
    ExIconButton::Params p;
    p.icon = kGlyph;
    p.iconColor = currentTheme().primary;
    p.iconSize = params.size;
    p.padding = params.padding.value_or(QMargins(3, 3, 3, 3));
    p.iconPadding = QMargins();
    p.margin = QMargins();
    // The tooltip's translation key is built from the video's id: id 12 gives "help-12".
    p.tooltip = Language::trans(QStringLiteral("help-") + QString::number(m_item->id.get()));
    // The press handler gets its own copy of the item, so it does not reach back into this widget.
    const HelpDataItems item = *m_item;
    p.onPressed = [item] { openHelpVideo(item, DeviceUtils::isDesktop()); };
    m_button = fillWith(this, new ExIconButton(p));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QWidget *videoTitle(const QString &text, ModuleVideoIcon::Params video, int spacing, const QString &titleName,
                    const QString &videoName)
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    // Equal stretches before and after keep the title and button together in the middle. The box
    // has no parent yet, so the caller takes it over.
    row->addStretch(1);
    auto *title = new QLabel(text);
    if (!titleName.isEmpty())
        title->setObjectName(titleName);
    row->addWidget(title);
    auto *icon = new ModuleVideoIcon(std::move(video));
    // Replaces the name the button's constructor has set; with an empty videoName it stays
    // "moduleVideoIcon".
    if (!videoName.isEmpty())
        icon->setObjectName(videoName);
    row->addWidget(icon);
    row->addStretch(1);
    return box;
}
