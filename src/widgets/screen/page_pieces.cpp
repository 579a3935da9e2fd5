/*
 * Builds small widgets for pages and holds the rules for choosing a sort order and wording a scan
 * filter. Nothing is remembered between calls, and new widgets come back without a parent set
 * here, so the caller places them. Sort sheets combine choiceText, sortSheetArrow and pickSortKey,
 * which agree that a key starts out descending.
 */
#include "widgets/screen/page_pieces.h"

#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/keyboard/barcode_keyboard_listener.h"
#include "widgets/media/load_image.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kDescGlyph = 0xE7F1;
constexpr int kAscGlyph = 0xE7F2;
constexpr int kCloseGlyph = 0xE6F3;

} // namespace

QWidget *holderOf(QWidget *content)
{
    auto *holder = new QWidget;
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(content);
    // Moving a widget to another parent hides it, so it is shown again, even if it had been hidden
    // on purpose before.
    content->show();
    return holder;
}

void fillBackground(QWidget *widget, const QColor &colour)
{
    // A plain child widget doesn't paint its palette's Window colour without this flag.
    widget->setAutoFillBackground(true);
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, colour);
    widget->setPalette(pal);
}

ExIconButton *appBarAction(int glyph, const QString &objectName, std::function<void()> run)
{
    ExIconButton::Params p;
    p.icon = glyph;
    p.iconSize = 22;
    p.color = currentTheme().components.appBarTitle.color;
    p.onPressed = std::move(run);
    auto *b = new ExIconButton(std::move(p));
    b->setObjectName(objectName);
    return b;
}

QWidget *thumbImage(const QString &path, int size, const QString &objectName)
{
    LoadImageArgs a;
    a.path = path;
    a.width = size;
    a.height = size;
    a.borderRadius = CornerRadii::all(5);
    auto *image = new LoadImage(std::move(a));
    image->setObjectName(objectName);
    image->setFixedSize(size, size);
    return image;
}

ExIconButton *sortSheetArrow(bool chosen, bool asc, const QColor &colour, const QString &objectName, int size)
{
    ExIconButton::Params p;
    // An unchosen row points down even while asc is true, matching the order pickSortKey would
    // give it.
    p.icon = chosen && asc ? kAscGlyph : kDescGlyph;
    p.iconSize = size;
    p.color = colour;
    auto *arrow = new ExIconButton(p);
    arrow->setObjectName(objectName);
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    return arrow;
}

// With index 2 descending, picking 2 gives 2 ascending, while picking 0 gives 0 descending.
void pickSortKey(int picked, int &index, bool &asc)
{
    if (picked == index) {
        asc = !asc;
    } else {
        index = picked;
        asc = false;
    }
}

QString choiceText(std::span<const QStringView> texts, int index)
{
    // A table of three texts takes 0 to 2; -1 and 3 both give the empty string.
    if (index < 0 || std::size_t(index) >= texts.size())
        return QString();
    return tt(texts[std::size_t(index)].toString());
}

ScanBanner buildScanBanner(ScanBannerParams params)
{
    ScanBanner out;
    out.label = plainLabel(QString(), 13, params.colour);
    ExIconButton::Params p;
    p.icon = kCloseGlyph;
    p.iconSize = 16;
    p.color = params.colour;
    p.text = out.label;
    p.infoStyle = ButtonInfoStyle::RTI;
    p.backgroundColor = params.background;
    p.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    p.padding = QMargins(10, 6, 10, 6);
    p.borderRadius = CornerRadii::all(0);
    // params is this function's own copy, so its callbacks can be moved out; the fields read later
    // are untouched by that.
    p.onPressed = std::move(params.onClose);
    out.banner = new ExIconButton(p);
    // The band starts hidden with an empty label, so the caller has to set the text and show it.
    out.banner->hide();
    BarcodeKeyboardListener::Params lp;
    lp.child = out.banner;
    lp.onBarcodeScanned = std::move(params.onScanned);
    lp.bufferDurationMs = 100;
    lp.controller = params.controller;
    out.listener = new BarcodeKeyboardListener(lp);
    return out;
}

// Code 123 gives "筛选：123", or "筛选：123，没有找到" when nothing is found, before translation; the code
// itself is not translated.
QString scanFilterText(const QString &code, bool nothingFound)
{
    QString text = tt(QStringLiteral("筛选")) + tt(QStringLiteral("：")) + code;
    if (nothingFound)
        text += QStringLiteral("，") + tt(QStringLiteral("没有找到"));
    return text;
}
