/*
 * Builds the start guide as a title, a card of steps and a picture that floats over the card's
 * corner. Both the picture and the "更多" button end in setExpanded, which has rebuildSteps throw
 * away the whole body of the card and make it again for the new form. The picture is in no layout,
 * so placePicture works out its position from the card's geometry after each rebuild, on a resize
 * of the guide and when the card itself moves or resizes.
 */
#include "pages/home/block/block_start.h"

#include "util/translate.h"
#include "util/utils.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/click_item.h"
#include "widgets/layout/box_decoration.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/module/module_icon.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

// Put in front of the translated text and kept out of the key, so tt is asked for the bare key.
const QString kIndent = QStringLiteral("    ");
const QString kPicture = QStringLiteral("assets/images/other/how_start.png");
constexpr int kExpandGlyph = 0xE782;
constexpr QRgb kGrey = 0xFF999999;
constexpr double kTitleSize = 15;
constexpr double kStepSize = 14;
constexpr double kNoteSize = 12;
constexpr int kCardRadius = 10;
constexpr int kCardPadding = 12;
constexpr int kTitleGap = 10;
constexpr int kPictureSize = 64;
// How far the picture reaches above the card, and how far it stays from the card's right edge.
constexpr int kPictureRise = 28;
constexpr int kPictureInset = 8;
constexpr int kTileWidth = 80;
constexpr int kTileGap = 22;

// One part of a step: a note (a translation key) or a row of module tiles.
struct StepPart
{
    // Used only while modules is empty; a part that has modules is drawn as tiles and its note is
    // ignored.
    QString note;
    QList<qint64> modules;
};

struct Step
{
    QString title;
    QList<StepPart> parts;
};

// Steps 2 to 5, shown once the guide is expanded; step 1 and its module come before them.
const QList<Step> &laterSteps()
{
    // The texts are kept as untranslated keys and go through tt only when stepTitle and stepNote
    // build the labels, so this list can live as long as the program. A part written {{}, {111}}
    // has no note and one tile.
    static const QList<Step> steps{
        {QStringLiteral("第2步：盘点期初库存"), {{QStringLiteral("第2步：盘点期初库存-1"), {}}, {{}, {111}}}},
        {QStringLiteral("第3步：建立往来单位"),
         {{QStringLiteral("第3步：建立往来单位-1"), {}},
          {{}, {201}},
          {QStringLiteral("第3步：建立往来单位-2"), {}},
          {{}, {301}}}},
        {QStringLiteral("第4步：开展日常业务"),
         {{QStringLiteral("第4步：开展日常业务-1"), {}},
          {{}, {303}},
          {QStringLiteral("第4步：开展日常业务-2"), {}},
          {{}, {505}}}},
        {QStringLiteral("第5步：查询统计"), {{QStringLiteral("第5步：查询统计-1"), {}}, {{}, {402, 306}}}},
    };
    return steps;
}

QLabel *stepTitle(const QString &title)
{
    QLabel *label = plainLabel(kIndent + tt(title), kStepSize, currentTheme().components.textColor, QFont::Bold);
    label->setObjectName(QStringLiteral("startStepTitle"));
    label->setWordWrap(true);
    return label;
}

QLabel *stepNote(const QString &key)
{
    QLabel *label = plainLabel(kIndent + tt(key), kNoteSize, currentTheme().components.textColor);
    label->setObjectName(QStringLiteral("startStepNote"));
    label->setWordWrap(true);
    return label;
}

QWidget *tileRow(const QList<qint64> &modules)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("startTiles"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kTileGap);
    for (const qint64 id : modules) {
        auto *tile = new ModuleIcon({.id = id});
        // shownModules reads the id back from this property, so the name must be the same in both
        // places.
        tile->setProperty("moduleId", id);
        tile->setFixedWidth(kTileWidth);
        layout->addWidget(tile);
    }
    // Takes up the spare width, so a row of one or two tiles stays at the left. Two tiles need 80
    // + 22 + 80 = 182 pixels.
    layout->addStretch();
    return row;
}

} // namespace

BlockStart::BlockStart(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("homeBlock105"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QLabel *title =
        plainLabel(tt(QStringLiteral("怎么开始业务")), kTitleSize, currentTheme().components.textColor, QFont::Bold);
    title->setObjectName(QStringLiteral("startTitle"));
    column->addWidget(title);
    // The picture reaches above the card; the gap keeps it off the title's line.
    column->addSpacing(std::max(kTitleGap, kPictureRise - title->sizeHint().height() + kTitleGap));

    m_card = new RoundedBox([] { return currentTheme().general.card; }, kCardRadius);
    m_card->setObjectName(QStringLiteral("startCard"));
    m_steps = new QVBoxLayout(m_card);
    m_steps->setContentsMargins(kCardPadding, kCardPadding, kCardPadding, kCardPadding);
    m_steps->setSpacing(0);
    // The layout sets the card's geometry and may change it while the guide keeps its size; the
    // filter lets the picture follow then too.
    m_card->installEventFilter(this);
    column->addWidget(m_card);

    // A child of the guide and not of the card, so it can reach above the card's edge and outlives
    // the steps that a switch deletes.
    auto *picture = new ClickArea([this] { setExpanded(!m_expanded); }, this);
    picture->setObjectName(QStringLiteral("startPicture"));
    picture->setCursor(Qt::PointingHandCursor);
    picture->setFixedSize(kPictureSize, kPictureSize);
    auto *image = new QLabel(picture);
    image->setPixmap(QPixmap(Utils::assetFilePath(kPicture))
                         .scaled(kPictureSize, kPictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    image->setAlignment(Qt::AlignCenter);
    image->setGeometry(0, 0, kPictureSize, kPictureSize);
    // The image fills the whole click area; without this it would lie between the pointer and the
    // area that handles the tap.
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_picture = picture;

    // Has to come last: it fills m_steps, raises m_picture and reads the geometry of m_card, so
    // all three must exist.
    rebuildSteps();
}

QList<qint64> BlockStart::shownModules() const
{
    // The search goes through all levels below the card and follows the order in which the tiles
    // were added. Collapsed it gives an empty list; expanded it gives 101, 111, 201, 301, 303,
    // 505, 402, 306.
    QList<qint64> ids;
    for (const ModuleIcon *tile : m_card->findChildren<ModuleIcon *>())
        ids << tile->property("moduleId").toLongLong();
    return ids;
}

void BlockStart::setExpanded(bool expanded)
{
    // Asking for the form already shown must not rebuild: that would delete and remake every step
    // for nothing.
    if (m_expanded == expanded)
        return;
    m_expanded = expanded;
    rebuildSteps();
}

void BlockStart::rebuildSteps()
{
    // Deleting the body takes its labels, tiles and "更多" button along and removes it from the
    // card's layout. On the first call the pointer is null and nothing happens. m_more pointed
    // into the old body, so it is cleared at once.
    delete m_stepsBody;
    m_more = nullptr;
    m_stepsBody = new QWidget;
    auto *body = new QVBoxLayout(m_stepsBody);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(6);
    body->addWidget(stepTitle(QStringLiteral("第1步：建立货品资料")));
    body->addWidget(stepNote(QStringLiteral("第1步：建立货品资料-1")));
    if (!m_expanded) {
        ExIconButton::Params more;
        more.icon = kExpandGlyph;
        more.iconSize = 16;
        more.color = QColor::fromRgba(kGrey);
        more.text = buttonLabel(tt(QStringLiteral("更多")), TextStyle{13, QFont::Normal, QColor::fromRgba(kGrey)});
        more.infoStyle = ButtonInfoStyle::RTI;
        // The button goes with the steps it stands among: they are made anew once its press is over.
        more.onPressed = [this] {
            // Because the guide is the context object, the queued call is dropped if the guide is
            // destroyed before it runs.
            QMetaObject::invokeMethod(this, [this] { setExpanded(true); }, Qt::QueuedConnection);
        };
        m_more = new ExIconButton(more);
        m_more->setObjectName(QStringLiteral("startMore"));
        body->addWidget(m_more, 0, Qt::AlignHCenter);
    } else {
        // Step 1's own tile belongs to the expanded form only; collapsed, the "更多" button stands
        // in its place.
        body->addWidget(tileRow({101}));
        for (const Step &step : laterSteps()) {
            body->addSpacing(4);
            body->addWidget(stepTitle(step.title));
            for (const StepPart &part : step.parts)
                body->addWidget(part.modules.isEmpty() ? stepNote(part.note) : tileRow(part.modules));
        }
    }
    m_steps->addWidget(m_stepsBody);
    // Card and picture are siblings that overlap, and the one on top is the one seen and pressed
    // there.
    m_picture->raise();
    placePicture();
}

void BlockStart::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placePicture();
}

bool BlockStart::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_card && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        placePicture();
    // The base gives back false, so the card still handles the events watched here.
    return QWidget::eventFilter(watched, event);
}

void BlockStart::placePicture()
{
    // QRect::right() is the last column inside the card, hence the + 1. With a card at left 0, 300
    // wide, x is 299 + 1 - 8 - 64 = 228, which leaves 8 pixels to the edge. A card top of 40 puts
    // the picture at 12; a card top under 28 would give a negative y and is held at 0.
    const QRect card = m_card->geometry();
    m_picture->move(card.right() + 1 - kPictureInset - kPictureSize, std::max(0, card.top() - kPictureRise));
}
