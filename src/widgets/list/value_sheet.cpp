/*
 * Builds a bottom sheet with a heading and one entry per action, and completes with the answer of
 * the entry pressed. For the listed look the rows go to the shared list sheet and the picked index
 * is mapped back to an answer. For the other looks a widget is filled with labels and buttons, and
 * a button closes the sheet with its own answer, which showValueSheet then returns.
 */
#include "widgets/list/value_sheet.h"

#include "util/translate.h"
#include "widgets/button/ex_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/list/list_sheet.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QVBoxLayout>

#include <optional>
#include <utility>

namespace {

ExButton *entryButton(const ValueSheetEntry &entry, ValueSheetLook look, QWidget *sheet)
{
    const ThemeData &theme = currentTheme();
    ExButton::Params p;
    p.text = entry.text;
    switch (look) {
    case ValueSheetLook::outlined:
        p.style = TST::primary();
        p.borderColor = theme.primary;
        p.height = 36;
        p.padding = QMargins(12, 0, 12, 0);
        break;
    case ValueSheetLook::divided:
        p.style = TextStyle{15, QFont::Normal, theme.page.text};
        p.borderColor = Qt::transparent;
        p.height = 48;
        break;
    // Serves the plain look; the listed one never gets here, as showValueSheet branches off before
    // any button is made.
    default:
        p.style = TextStyle{14.2, QFont::Normal, theme.page.text};
        p.height = 44;
        break;
    }
    const QPointer<QWidget> sheetRef(sheet);
    // The answer is copied into the handler because entry is a reference that the button may
    // outlive. The sheet is held weakly, so a press after it is gone does nothing.
    p.onPressed = [sheetRef, answer = entry.answer] {
        if (sheetRef)
            popDialog(sheetRef, answer);
    };
    auto *button = new ExButton(std::move(p));
    button->setObjectName(entry.name);
    return button;
}

QWidget *dividerLine()
{
    auto *w = new QWidget;
    w->setFixedHeight(1);
    // Without this the child widget would not paint its Window colour and the line would stay
    // invisible.
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, currentTheme().components.dividerLine);
    w->setPalette(pal);
    return w;
}

QLabel *headingLabel(const ValueSheetArgs &args)
{
    const PageStyle &st = currentTheme().page;
    QLabel *label = nullptr;
    if (args.look == ValueSheetLook::outlined) {
        label = plainLabel(args.heading, 14.2, st.text);
        QFont f = label->font();
        f.setWeight(QFont::Normal);
        label->setFont(f);
        label->setWordWrap(true);
    } else {
        label = plainLabel(args.heading, 13, st.secondaryText);
    }
    if (args.look == ValueSheetLook::divided) {
        // The column of this look has no spacing, so the heading brings its own 6 pixels above and
        // below.
        label->setAlignment(Qt::AlignCenter);
        label->setContentsMargins(0, 6, 0, 6);
    }
    if (!args.headingName.isEmpty())
        label->setObjectName(args.headingName);
    return label;
}

QCoro::Task<QVariant> showListed(ValueSheetArgs args)
{
    const PageStyle &st = currentTheme().page;
    // Row 0 is the heading, so entry k sits in row k + 1. Texts and names must stay in step, as
    // the builder reads both by the same index.
    QStringList texts{args.heading};
    QStringList names{args.headingName};
    for (const ValueSheetEntry &entry : args.entries) {
        texts << entry.text;
        names << entry.name;
    }
    // Colours and lists are captured by value: the builder is handed to the list sheet and must
    // not depend on the references held here.
    const QColor titleColor = st.secondaryText;
    const QColor textColor = st.text;
    ListSheetArgs list;
    list.itemCount = int(texts.size());
    list.builder = [texts, names, titleColor, textColor](int i) -> QWidget * {
        auto *label = plainLabel(texts[i], i == 0 ? 13 : 15, i == 0 ? titleColor : textColor);
        label->setAlignment(Qt::AlignCenter);
        label->setContentsMargins(15, 12, 15, 12);
        label->setObjectName(names[i]);
        return label;
    };
    const QList<ValueSheetEntry> entries = args.entries;
    const std::optional<int> picked = co_await showListSheet(SheetPosition::bottom, std::move(list));
    // With two entries the rows are 0 to 2: picking 2 returns entries[1], while picking the
    // heading or closing the sheet gives an invalid QVariant.
    if (!picked || *picked < 1 || *picked > entries.size())
        co_return QVariant();
    co_return entries[*picked - 1].answer;
}

} // namespace

QString chosenHeading(const QString &name, bool trailingDots, const QString &colon)
{
    // With the name "A", the separator "：" and trailing dots this gives "你选择了：A...".
    QString text = tt(QStringLiteral("你选择了")) + colon + name;
    if (trailingDots)
        text += QStringLiteral("...");
    return text;
}

QCoro::Task<QVariant> showValueSheet(ValueSheetArgs args)
{
    if (args.look == ValueSheetLook::listed)
        co_return co_await showListed(std::move(args));
    auto *sheet = new QWidget;
    if (!args.sheetName.isEmpty())
        sheet->setObjectName(args.sheetName);
    // The layout makes the sheet the parent of the heading, lines and buttons added below, which
    // are created without one.
    auto *column = new QVBoxLayout(sheet);
    column->setContentsMargins(15, 10, 15, args.bottomMargin);
    const bool divided = args.look == ValueSheetLook::divided;
    if (divided)
        column->setSpacing(0);
    column->addWidget(headingLabel(args));
    for (const ValueSheetEntry &entry : args.entries) {
        // A line comes before each entry, the first included, so three entries give three lines
        // and none follows the last.
        if (divided)
            column->addWidget(dividerLine());
        column->addWidget(entryButton(entry, args.look, sheet));
    }
    if (divided)
        co_return co_await showBottomWidget(sheet);
    co_return co_await showBottomScrollSheet(sheet);
}
